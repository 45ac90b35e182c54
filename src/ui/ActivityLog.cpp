#include "ui/ActivityLog.h"

#include <fmt/printf.h>

#include "text/Gbk.h"

namespace fendrel::ui {
namespace {

constexpr std::string_view kFetchedMarker = "获取文件成功【";

// Length of the UTF-8 sequence that starts with byte `lead`.
std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

// Drops characters from the end until `bytes` bytes of the GBK form are gone (or the text is).
std::string DropLastGbkBytes(std::string_view text, std::size_t bytes) {
    std::size_t end = text.size();
    std::size_t dropped = 0;
    while (end > 0 && dropped < bytes) {
        std::size_t start = end - 1;
        while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
        if (SequenceLength(static_cast<unsigned char>(text[start])) != end - start) start = end - 1;
        dropped += text::GbkLength(text.substr(start, end - start));
        end = start;
    }
    return std::string(text.substr(0, end));
}

}  // namespace

std::string FormatLogLine(const platform::LocalTime& time, std::string_view text) {
    return fmt::sprintf("[%02d:%02d:%02d.%03d]%s", time.hour, time.minute, time.second, time.millisecond,
                        std::string(text));
}

std::string StartBannerText(std::string_view label) {
    return fmt::sprintf("●%s←＃＃＃＃＃＃＃＃＃＃＃＃＃＃＃开始", std::string(label));
}

std::string EndBannerText(std::string_view label) {
    return fmt::sprintf("●%s←＃＃＃＃＃＃＃＃＃＃＃＃＃＃＃结束", std::string(label));
}

std::string SeparatorText() {
    std::string line;
    for (int i = 0; i < 40; ++i) line += "※";
    return line;
}

std::optional<std::string> FetchedFilePath(std::string_view line) {
    std::size_t at = line.find(kFetchedMarker);
    if (at == std::string_view::npos) return std::nullopt;
    return DropLastGbkBytes(line.substr(at + kFetchedMarker.size()), 2);
}

}  // namespace fendrel::ui
