/*
 * Set stores a reply and keeps its first three characters as the code only when IsValidCode
 * accepts them. ReplyValue maps the code's first digit to a result.
 */
#include "ftp/ServerReply.h"

#include <utility>

namespace nsFTP {

bool ServerReply::IsValidCode(const std::string& text) {
    // Only the first two characters are checked; the third is kept as it comes.
    return text.size() >= 3 && text[0] >= '1' && text[0] <= '5' && text[1] >= '0' && text[1] <= '5';
}

bool ServerReply::Set(std::string text) {
    text_ = std::move(text);
    code_ = IsValidCode(text_) ? text_.substr(0, 3) : std::string();
    return HasCode();
}

int ReplyValue(bool replyRead, const ServerReply& reply) {
    if (!replyRead) return -1;
    if (reply.CodeBeginsWith('2')) return 0;
    if (reply.CodeBeginsWith('4') || reply.CodeBeginsWith('5')) return 1;
    return -1;
}

}  // namespace nsFTP
