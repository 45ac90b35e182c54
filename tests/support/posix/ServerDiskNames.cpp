// On Linux the test reads the server's disk as the server wrote it: GBK bytes.
#include "support/RealFtpServer.h"
#include "text/Gbk.h"

namespace fendrel::test {

std::string RealFtpServer::DiskName(std::string_view utf8) { return text::Utf8ToGbk(utf8).value_or(std::string()); }

std::optional<std::string> RealFtpServer::NameOnDisk(const std::filesystem::path& entryName) {
    return text::GbkToUtf8(entryName.string());
}

}  // namespace fendrel::test
