#include "ops/common/TransferProgress.h"

#include <cmath>

#include <fmt/printf.h>

#include "app/LinkLaunch.h"

namespace fendrel::ops {
namespace {

// The status field is narrow; a long name would push the figures out of sight.
constexpr std::size_t kMaxNameCharacters = 24;

// The first `count` characters of UTF-8 text and "…", when it has more.
std::string Shortened(const std::string& text, std::size_t count) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (characters == count) return text.substr(0, i) + "…";
        ++characters;
    }
    return text;
}

std::string Scaled(double value, const char* unit) {
    static const char* const kPrefixes[] = {"", "K", "M", "G", "T"};
    std::size_t step = 0;
    while (value >= 1024.0 && step + 1 < std::size(kPrefixes)) {
        value /= 1024.0;
        ++step;
    }
    if (step == 0) return fmt::sprintf("%d %s", static_cast<int>(value), unit);
    return fmt::sprintf("%.1f %s%s", value, kPrefixes[step], unit);
}

}  // namespace

int ProgressPercent(const TransferProgress& progress) {
    if (progress.total < 0) return -1;
    if (progress.total == 0 || progress.done >= progress.total) return 100;
    if (progress.done <= 0) return 0;
    // Rounded down: 100 % only when the last byte is there.
    return static_cast<int>(static_cast<double>(progress.done) * 100.0 / static_cast<double>(progress.total));
}

std::string RateText(double bytesPerSecond) { return Scaled(bytesPerSecond, "B/s"); }

std::string SizeText(std::int64_t bytes) { return Scaled(static_cast<double>(bytes), "B"); }

std::string DurationText(std::int64_t seconds) {
    if (seconds < 3600) return fmt::sprintf("%02d:%02d", static_cast<int>(seconds / 60), static_cast<int>(seconds % 60));
    return fmt::sprintf("%d:%02d:%02d", static_cast<long long>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                        static_cast<int>(seconds % 60));
}

std::string ProgressText(const TransferProgress& progress) {
    std::string text;
    if (progress.fileCount > 1 && progress.fileNumber >= 1 && progress.fileNumber <= progress.fileCount)
        text = fmt::sprintf("%d/%d ", progress.fileNumber, progress.fileCount);
    // Names come from listings and links too: escaped like every other text from outside.
    text += Shortened(app::PrintableForLog(progress.name), kMaxNameCharacters);
    const int percent = ProgressPercent(progress);
    text += percent >= 0 ? fmt::sprintf(" %d%%", percent) : " " + SizeText(progress.done);
    if (progress.bytesPerSecond <= 0) return text;
    text += " " + RateText(progress.bytesPerSecond);
    if (percent < 0 || percent == 100) return text;
    const double left = static_cast<double>(progress.total - progress.done) / progress.bytesPerSecond;
    text += " 剩余 " + DurationText(static_cast<std::int64_t>(std::ceil(left)));
    return text;
}

}  // namespace fendrel::ops
