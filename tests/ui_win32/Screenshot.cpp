/*
 * Captures what the screen shows inside a window's rectangle into a 32-bit top-down DIB section,
 * copies those pixels out, and passes them to the WIC PNG encoder, which writes the file. Each COM
 * interface sits in a non-copyable holder that releases it at scope exit, so any early return
 * frees whatever was already created. A failing step returns a message naming the step, with its
 * HRESULT added by Failed, and an empty string means the file was written. COM must already be
 * initialized on the calling thread for the factory to be created.
 */
#include "Screenshot.h"

#include <wincodec.h>

#include <vector>

#include <fmt/format.h>

namespace fendrel::ui::win32::test {
namespace {

// Holds one interface pointer and releases it once, in the destructor; Out hands its address to a
// creation call to fill. Copying is deleted so two holders never release the same pointer.
template <typename T>
class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr() {
        if (p_) p_->Release();
    }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    T** Out() { return &p_; }
    T* operator->() const { return p_; }
    T* Get() const { return p_; }

private:
    T* p_ = nullptr;
};

// The HRESULT is cast to unsigned so failure codes print as their bit pattern in eight uppercase
// hex digits: step "SetSize" with code 0x1234 gives "SetSize failed: 0x00001234".
std::string Failed(const char* step, HRESULT result) {
    return fmt::format("{} failed: 0x{:08X}", step, static_cast<unsigned long>(result));
}

}  // namespace

std::string SaveWindowPng(HWND window, const std::wstring& path) {
    RECT rect{};
    if (!GetWindowRect(window, &rect)) return "GetWindowRect failed";
    // GetWindowRect gives the whole window in screen coordinates, so the size includes the frame.
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the DIB top-down, so its first row is the top row, the order in
    // which WritePixels takes rows.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    // At 32 bits a row is exactly width * 4 bytes with no padding, which the stride below relies
    // on.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    if (!bitmap) return "CreateDIBSection failed";
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // What the screen shows of the window, frame included; the window is on top in the tests.
    HDC screen = GetDC(nullptr);
    // The copy comes from screen coordinates, so anything covering the window is captured too. The
    // result is checked only after the GDI objects are freed, so both paths clean up.
    const bool copied = BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY) != FALSE;
    ReleaseDC(nullptr, screen);
    // Makes sure batched GDI work has reached the DIB bits before they are read.
    GdiFlush();
    SelectObject(memory, old);
    DeleteDC(memory);
    // The pixels are copied before DeleteObject frees the memory they point to; an 800 x 600
    // window gives 1,920,000 bytes.
    std::vector<BYTE> copy(static_cast<const BYTE*>(pixels), static_cast<const BYTE*>(pixels) + width * height * 4);
    DeleteObject(bitmap);
    if (!copied) return "BitBlt failed";

    ComPtr<IWICImagingFactory> factory;
    HRESULT hr = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                  reinterpret_cast<void**>(factory.Out()));
    if (FAILED(hr)) return Failed("WIC factory", hr);
    ComPtr<IWICStream> stream;
    if (FAILED(hr = factory->CreateStream(stream.Out()))) return Failed("CreateStream", hr);
    if (FAILED(hr = stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE))) return Failed("open the file", hr);
    ComPtr<IWICBitmapEncoder> encoder;
    if (FAILED(hr = factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.Out())))
        return Failed("CreateEncoder", hr);
    if (FAILED(hr = encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache))) return Failed("Initialize", hr);
    ComPtr<IWICBitmapFrameEncode> frame;
    if (FAILED(hr = encoder->CreateNewFrame(frame.Out(), nullptr))) return Failed("CreateNewFrame", hr);
    if (FAILED(hr = frame->Initialize(nullptr))) return Failed("frame Initialize", hr);
    if (FAILED(hr = frame->SetSize(static_cast<UINT>(width), static_cast<UINT>(height)))) return Failed("SetSize", hr);
    // SetPixelFormat may replace the GUID with the nearest format the encoder accepts, which is
    // why it is checked afterwards.
    WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGR;
    if (FAILED(hr = frame->SetPixelFormat(&format))) return Failed("SetPixelFormat", hr);
    if (format != GUID_WICPixelFormat32bppBGR) return "the PNG encoder does not take 32-bit BGR pixels";
    // For a width of 800 the stride is 3200, and the buffer passed is 3200 * height bytes.
    const UINT stride = static_cast<UINT>(width) * 4;
    if (FAILED(hr = frame->WritePixels(static_cast<UINT>(height), stride, stride * static_cast<UINT>(height), copy.data())))
        return Failed("WritePixels", hr);
    // The frame is committed before the encoder, and the file is complete only after the encoder's
    // commit.
    if (FAILED(hr = frame->Commit())) return Failed("frame Commit", hr);
    if (FAILED(hr = encoder->Commit())) return Failed("encoder Commit", hr);
    return {};
}

}  // namespace fendrel::ui::win32::test
