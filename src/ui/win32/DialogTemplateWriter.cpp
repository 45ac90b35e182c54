#include "ui/win32/DialogTemplateWriter.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "ui/win32/WideText.h"

namespace fendrel::ui::win32 {
namespace {

constexpr std::uint16_t kButtonAtom = 0x0080;
constexpr std::uint16_t kEditAtom = 0x0081;
constexpr std::uint16_t kStaticAtom = 0x0082;
constexpr std::uint16_t kListBoxAtom = 0x0083;
constexpr std::uint16_t kComboBoxAtom = 0x0085;

class Writer {
public:
    void Word(std::uint16_t value) { Raw(&value, sizeof value); }
    void DWord(std::uint32_t value) { Raw(&value, sizeof value); }
    void Short(int value) { Word(static_cast<std::uint16_t>(static_cast<std::int16_t>(value))); }
    void Byte(std::uint8_t value) { bytes_.push_back(value); }
    /// A zero-terminated UTF-16 string.
    void String(const std::wstring& text) {
        Raw(text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    }
    /// The "ordinal" form of a name: 0xFFFF, then the number.
    void Ordinal(std::uint16_t value) {
        Word(0xFFFF);
        Word(value);
    }
    void AlignToDWord() {
        while (bytes_.size() % 4 != 0) bytes_.push_back(0);
    }
    std::vector<std::uint32_t> TakeWords() {
        AlignToDWord();
        std::vector<std::uint32_t> words(bytes_.size() / 4);
        std::memcpy(words.data(), bytes_.data(), bytes_.size());
        return words;
    }

private:
    void Raw(const void* data, std::size_t size) {
        const auto* p = static_cast<const std::uint8_t*>(data);
        bytes_.insert(bytes_.end(), p, p + size);
    }
    std::vector<std::uint8_t> bytes_;
};

}  // namespace

ControlStyle StyleOf(const ControlTemplate& control) {
    constexpr std::uint32_t kEdit = ES_AUTOHSCROLL | WS_TABSTOP;
    constexpr std::uint32_t kMultiLine = ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_TABSTOP;
    // Lines from outside (user names, server replies) may hold "&"; it is shown, never taken for
    // a mnemonic.
    constexpr std::uint32_t kStatic = SS_NOPREFIX;
    switch (control.kind) {
    case ControlKind::GroupBox: return {kButtonAtom, BS_GROUPBOX, 0};
    case ControlKind::Button: return {kButtonAtom, BS_PUSHBUTTON | WS_TABSTOP, 0};
    case ControlKind::DefaultButton: return {kButtonAtom, BS_DEFPUSHBUTTON | WS_TABSTOP, 0};
    case ControlKind::Static:
    case ControlKind::StaticRight: {
        std::uint32_t style = kStatic | (control.kind == ControlKind::StaticRight ? SS_RIGHT : SS_LEFT);
        // The one-line fields sit centred in their height; the vertical caption (no id) keeps
        // its lines from the top.
        if (control.id >= 0) style |= SS_CENTERIMAGE;
        return {kStaticAtom, style, 0};
    }
    case ControlKind::Edit: return {kEditAtom, kEdit, WS_EX_CLIENTEDGE};
    case ControlKind::EditReadOnly: return {kEditAtom, kEdit | ES_READONLY, WS_EX_CLIENTEDGE};
    case ControlKind::EditDigits: return {kEditAtom, kEdit | ES_NUMBER, WS_EX_CLIENTEDGE};
    case ControlKind::EditMultiLine: return {kEditAtom, kMultiLine, WS_EX_CLIENTEDGE};
    case ControlKind::EditMultiLineReadOnly: return {kEditAtom, kMultiLine | ES_READONLY, WS_EX_CLIENTEDGE};
    case ControlKind::ListBox: {
        // Every list shows whole lines and scrolls sideways: the operation labels are wider than
        // their list in some fonts, and what tells two of them apart is often at their end.
        constexpr std::uint32_t style = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP;
        return {kListBoxAtom, style, WS_EX_CLIENTEDGE};
    }
    case ControlKind::DropDownList: return {kComboBoxAtom, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0};
    }
    return {kStaticAtom, kStatic, 0};
}

DialogTemplateBytes WriteDialogTemplate(std::span<const ControlTemplate> controls) {
    Writer w;
    // The header of the extended template.
    w.Word(1);       // version
    w.Word(0xFFFF);  // signature: extended
    w.DWord(0);      // help id
    w.DWord(WS_EX_APPWINDOW);
    w.DWord(DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
    w.Word(static_cast<std::uint16_t>(controls.size()));
    w.Short(0);
    w.Short(0);
    w.Short(kDialogWidth);
    w.Short(kDialogHeight);
    w.Word(0);  // no menu
    w.Word(0);  // the standard dialog class
    w.String(Widen(kDialogCaption));
    w.Word(kDialogFontPoints);
    w.Word(FW_NORMAL);
    w.Byte(0);  // not italic
    w.Byte(GB2312_CHARSET);
    w.String(kDialogFontName);

    for (const ControlTemplate& control : controls) {
        const ControlStyle style = StyleOf(control);
        w.AlignToDWord();
        w.DWord(0);  // help id
        w.DWord(style.exStyle);
        w.DWord(WS_CHILD | (control.visible ? WS_VISIBLE : 0) | style.style);
        w.Short(control.x);
        w.Short(control.y);
        w.Short(control.width);
        w.Short(control.height);
        // The vertical caption has no id of its own; the system's "no id" is the all-ones value.
        w.DWord(control.id >= 0 ? static_cast<std::uint32_t>(control.id) : 0xFFFFFFFFu);
        w.Ordinal(style.classAtom);
        w.String(WidenLines(control.initialText ? control.initialText : ""));
        w.Word(0);  // no creation data
    }
    DialogTemplateBytes bytes;
    bytes.words_ = w.TakeWords();
    return bytes;
}

}  // namespace fendrel::ui::win32
