#pragma once
// One reply of the server: its text (all lines joined with "\r\n") and its three-character code.
#include <string>

namespace nsFTP {

class ServerReply {
public:
    /// Stores the text and takes the code from its first three characters. False when the text
    /// has no valid code (the code is then empty).
    bool Set(std::string text);

    const std::string& Text() const { return text_; }
    const std::string& Code() const { return code_; }
    bool HasCode() const { return !code_.empty(); }
    /// True when the code's first digit is `digit`.
    bool CodeBeginsWith(char digit) const { return HasCode() && code_[0] == digit; }

    /// A code is valid when the first digit is 1-5 and the second 0-5.
    static bool IsValidCode(const std::string& text);

private:
    std::string text_;
    std::string code_;
};

/// The result of a single-command operation: 0 for 2xx; 1 for 4xx and 5xx; -1 when no usable
/// reply came back (nothing read, no valid code, or a 1xx/3xx reply).
int ReplyValue(bool replyRead, const ServerReply& reply);

}  // namespace nsFTP
