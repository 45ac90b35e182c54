// A stand-in for the program the updater replaces: it runs until asked to close. It notes its
// start and its end in "standin.log" beside itself, named by the last line of its own file, so
// a test tells the old program from the new one by appending a different line to each copy.
// Tagged "HUNG", it ignores the request, as a program that has stopped answering would.
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string OwnPath() {
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

std::string TagOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::string text = bytes.str();
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text.substr(text.rfind('\n') + 1);
}

void Note(const std::string& folder, const std::string& line) {
    std::ofstream(folder + "/standin.log", std::ios::app) << line << '\n';
}

}  // namespace

int main() {
    sigset_t requests;
    sigemptyset(&requests);
    sigaddset(&requests, SIGTERM);
    sigprocmask(SIG_BLOCK, &requests, nullptr);

    std::string self = OwnPath();
    std::string folder = self.substr(0, self.rfind('/'));
    std::string tag = TagOf(self);
    Note(folder, "started " + tag);
    int received = 0;
    do sigwait(&requests, &received);
    while (tag == "HUNG");
    Note(folder, "stopped " + tag);
    return 0;
}
