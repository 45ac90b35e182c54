/*
 * Builds the bracketed text a failure line quotes from the client's connection state.
 */
#include "ops/common/ServerCause.h"

namespace fendrel::ops {

std::string ServerCause(const nsFTP::CFTPClient& client) {
    if (!client.IsConnected()) return "【连接已断开】";
    return "【" + client.LastReply().Text() + "】";
}

}  // namespace fendrel::ops
