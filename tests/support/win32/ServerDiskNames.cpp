// Under Wine, in the GBK locale of the Windows pass, the GBK names the server writes on its Linux
// disk are Unicode names to a Windows program: the test names them as the Chinese they are.
#include "support/RealFtpServer.h"
#include "support/Utf8Path.h"
#include "text/Gbk.h"

namespace fendrel::test {

std::string RealFtpServer::DiskName(std::string_view utf8) {
    return text::Utf8ToGbk(utf8) ? std::string(utf8) : std::string();
}

std::optional<std::string> RealFtpServer::NameOnDisk(const std::filesystem::path& entryName) {
    std::string utf8 = U8String(entryName);
    if (!text::Utf8ToGbk(utf8)) return std::nullopt;
    return utf8;
}

}  // namespace fendrel::test
