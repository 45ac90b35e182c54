#include "ops/common/TransferCause.h"

#include <fmt/printf.h>

#include "app/LinkLaunch.h"

namespace fendrel::ops {
namespace {

constexpr const char* kConnectionGone = "连接已断开";

std::string Bracketed(const std::string& text) { return "【" + app::PrintableForLog(text) + "】"; }

}  // namespace

std::string ServerCause(const nsFTP::CFTPClient& client) {
    if (!client.IsConnected()) return Bracketed(kConnectionGone);
    return Bracketed(client.LastReply().Text());
}

std::string TransferCause(const nsFTP::CFTPClient& client, const ClientErrors& errors, std::error_code local) {
    if (local) return LocalCause("本地文件写入失败", local);
    if (!client.IsConnected())
        return Bracketed(errors.First().empty() ? std::string(kConnectionGone)
                                                : fmt::sprintf("%s：%s", kConnectionGone, errors.First()));
    // The client's own report names a failure the server's reply does not (a data connection
    // that never came); a refusal of the server comes with no such report.
    if (!errors.First().empty() && !client.LastReply().CodeBeginsWith('4') && !client.LastReply().CodeBeginsWith('5'))
        return Bracketed(errors.First());
    return Bracketed(client.LastReply().Text());
}

std::string LocalCause(const char* what, std::error_code error) {
    return Bracketed(fmt::sprintf("%s：%s", what, error.message()));
}

}  // namespace fendrel::ops
