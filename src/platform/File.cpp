#include "platform/File.h"

#include <utility>

// The parts of File that do not depend on the system: moving, buffering writes, reading a whole
// file. The system calls are in posix/ and win32/.
namespace fendrel::platform {
namespace {

// Big enough that a list of thousands of lines costs a handful of system calls.
constexpr std::size_t kWriteBuffer = 1 << 16;

}  // namespace

File::~File() { Close(); }

File::File(File&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)),
      pending_(std::move(other.pending_)),
      firstError_(std::exchange(other.firstError_, {})) {}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        Close();
        handle_ = std::exchange(other.handle_, -1);
        pending_ = std::move(other.pending_);
        firstError_ = std::exchange(other.firstError_, {});
    }
    return *this;
}

std::error_code File::Write(std::string_view bytes) {
    if (!IsOpen()) return std::make_error_code(std::errc::bad_file_descriptor);
    if (firstError_) return firstError_;
    pending_.append(bytes);
    return pending_.size() >= kWriteBuffer ? Flush() : std::error_code{};
}

std::error_code ReadWholeFile(std::string_view path, std::string& bytes) {
    bytes.clear();
    File file;
    if (std::error_code error = file.Open(path, OpenMode::Read)) return error;
    char buffer[1 << 14];
    while (true) {
        std::size_t got = 0;
        if (std::error_code error = file.Read(buffer, sizeof buffer, got)) return error;
        if (got == 0) return {};
        bytes.append(buffer, got);
    }
}

}  // namespace fendrel::platform
