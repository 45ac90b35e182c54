/*
 * Builds an FTP script as an ordered list of steps: each builder appends one Step and returns the
 * script, so calls chain and play in the order written. Players read the list through Steps and
 * check received commands with Matches.
 */
#include "support/FtpScript.h"

#include <utility>

namespace fendrel::test {

bool FtpScript::Matches(const std::string& line, const std::string& expected) {
    // A trailing '*' makes the rest a prefix: "USER *" matches "USER fendrel" because only the
    // first 5 characters are compared, and "*" alone matches any line. Otherwise the whole line
    // must be equal.
    if (!expected.empty() && expected.back() == '*') return line.compare(0, expected.size() - 1, expected, 0, expected.size() - 1) == 0;
    return line == expected;
}

FtpScript& FtpScript::Send(std::string bytes) {
    steps_.push_back({Step::Kind::Send, std::move(bytes)});
    return *this;
}
FtpScript& FtpScript::SendBytewise(std::string bytes) {
    steps_.push_back({Step::Kind::SendBytewise, std::move(bytes)});
    return *this;
}
FtpScript& FtpScript::SendUntilHungUp(std::string bytes) {
    steps_.push_back({Step::Kind::SendUntilHungUp, std::move(bytes)});
    return *this;
}
FtpScript& FtpScript::Expect(std::string line) {
    steps_.push_back({Step::Kind::Expect, std::move(line)});
    return *this;
}
FtpScript& FtpScript::ExpectHangUp() {
    steps_.push_back({Step::Kind::ExpectHangUp, {}});
    return *this;
}
FtpScript& FtpScript::DataSend(std::string bytes) {
    steps_.push_back({Step::Kind::DataSend, std::move(bytes)});
    return *this;
}
FtpScript& FtpScript::DataSendFrom(std::uint32_t sourceAddress, std::string bytes) {
    Step step{Step::Kind::DataSend, std::move(bytes)};
    step.source = sourceAddress;
    steps_.push_back(std::move(step));
    return *this;
}
FtpScript& FtpScript::DataReceive(std::size_t limit) {
    Step step{Step::Kind::DataReceive, {}};
    // The limit goes in the shared bytes field; 0 means read until the client closes.
    step.bytes = limit;
    steps_.push_back(std::move(step));
    return *this;
}
FtpScript& FtpScript::DataFlood(std::size_t bytes) {
    Step step{Step::Kind::DataFlood, {}};
    step.bytes = bytes;
    steps_.push_back(std::move(step));
    return *this;
}
FtpScript& FtpScript::DataHold(int milliseconds) {
    // The third member of the aggregate is milliseconds.
    steps_.push_back({Step::Kind::DataHold, {}, milliseconds});
    return *this;
}
FtpScript& FtpScript::DataTrickle(int milliseconds) {
    steps_.push_back({Step::Kind::DataTrickle, {}, milliseconds});
    return *this;
}
FtpScript& FtpScript::Pause(int milliseconds) {
    steps_.push_back({Step::Kind::Pause, {}, milliseconds});
    return *this;
}
FtpScript& FtpScript::Close() {
    steps_.push_back({Step::Kind::Close, {}});
    return *this;
}
FtpScript& FtpScript::LoggedOn() {
    // The greeting, then three command and reply pairs in the order a client logs on.
    return Reply("220 ready").On("USER fendrel", "331 password please").On("PASS secret", "230 in").On("CWD /", "250 ok");
}

}  // namespace fendrel::test
