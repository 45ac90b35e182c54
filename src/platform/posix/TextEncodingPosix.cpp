#include "platform/TextEncoding.h"

#include <cerrno>
#include <iconv.h>

namespace fendrel::platform {
namespace {

// One converter per direction and thread: iconv descriptors keep shift state and must not be
// shared between threads, and opening one per call would dominate the cost of short names.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    std::optional<std::string> Convert(std::string_view in) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::string out;
        out.resize(in.size() * 2 + 8);
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        std::size_t used = 0;
        while (true) {
            char* dst = out.data() + used;
            std::size_t dstLeft = out.size() - used;
            std::size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            used = out.size() - dstLeft;
            if (r != static_cast<std::size_t>(-1)) break;
            if (errno != E2BIG) return std::nullopt;  // EILSEQ or EINVAL: not convertible
            out.resize(out.size() * 2);
        }
        out.resize(used);
        return out;
    }

private:
    iconv_t cd_;
};

Converter& ToGbk() {
    thread_local Converter c("CP936", "UTF-8");
    return c;
}

Converter& FromGbk() {
    thread_local Converter c("UTF-8", "CP936");
    return c;
}

// glibc's converter skips the tag characters U+E0000 to U+E007F instead of refusing them as it
// refuses every other character GBK lacks: their GBK form would lose them without a word, and
// a name holding one would reach a server or a folder as another name. In UTF-8 they are
// F3 A0 80 80 to F3 A0 81 BF.
bool HoldsTagCharacter(std::string_view utf8) {
    for (std::size_t at = utf8.find("\xF3\xA0"); at != std::string_view::npos; at = utf8.find("\xF3\xA0", at + 1))
        if (at + 2 < utf8.size() && (utf8[at + 2] == '\x80' || utf8[at + 2] == '\x81')) return true;
    return false;
}

}  // namespace

std::optional<std::string> ConvertText(std::string_view text, Charset from, Charset to) {
    if (from == to) return std::string(text);
    if (to == Charset::Gbk && HoldsTagCharacter(text)) return std::nullopt;
    return to == Charset::Gbk ? ToGbk().Convert(text) : FromGbk().Convert(text);
}

}  // namespace fendrel::platform
