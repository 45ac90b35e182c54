// The GBK conversion and the server-text readers built on it. Input: any bytes, read both as
// UTF-8 (the program's text) and as GBK (what servers, settings files and exports hold).
#include "FuzzCheck.h"
#include "app/LinkLaunch.h"
#include "ftp/ServerText.h"
#include "text/Gbk.h"

namespace {

using fendrel::text::GbkToUtf8;
using fendrel::text::IsValidUtf8;
using fendrel::text::Utf8ToGbk;

// No byte that a terminal or a list would obey: C0, DEL, and the C1 controls as UTF-8.
bool Showable(std::string_view text) {
    // Showable first refuses invalid UTF-8 and whatever HasNoControlBytes refuses, so the loop
    // below only has to catch the C1 controls.
    if (!IsValidUtf8(text) || !fendrel::fuzz::HasNoControlBytes(text)) return false;
    // A C1 control U+0080 to U+009F is 0xC2 followed by 0x80 to 0x9F (U+0085 is C2 85); in valid
    // UTF-8 the byte after 0xC2 is at least 0x80, so "< 0xA0" picks exactly these.
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) return false;
    return true;
}

void CheckAsUtf8(std::string_view bytes) {
    const std::optional<std::string> gbk = Utf8ToGbk(bytes);
    // Only one direction is required: text that is not UTF-8 must have no GBK form, but valid
    // UTF-8 may lack one too.
    if (!IsValidUtf8(bytes)) FUZZ_CHECK(!gbk, "text that is not UTF-8 has no GBK form");
    if (gbk) {
        const std::optional<std::string> back = GbkToUtf8(*gbk);
        FUZZ_CHECK(back && *back == bytes, "UTF-8 to GBK and back gives the same text");
        FUZZ_CHECK(fendrel::text::GbkLength(bytes) == gbk->size(), "the GBK length is the length of the GBK form");
        // Half the GBK size, rounded down (five GBK bytes give a cut of 2); the cut may fall
        // inside a two-byte character, and the prefix must still match the GBK form byte for byte.
        const std::size_t cut = gbk->size() / 2;
        FUZZ_CHECK(fendrel::text::GbkBytePrefix(bytes, cut) == gbk->substr(0, cut), "a byte prefix is of the GBK form");
    } else {
        FUZZ_CHECK(fendrel::text::GbkLength(bytes) == bytes.size(), "text without a GBK form counts its own bytes");
    }
    const std::string printable = fendrel::app::PrintableForLog(bytes);
    // Whatever the input, PrintableForLog must give showable text; text that is already showable
    // must pass through unchanged.
    FUZZ_CHECK(Showable(printable), "a log line carries no broken or control bytes");
    if (Showable(bytes)) FUZZ_CHECK(printable == bytes, "showable text is logged as it is");
}

void CheckAsGbk(std::string_view bytes) {
    const std::optional<std::string> utf8 = GbkToUtf8(bytes);
    if (utf8) {
        FUZZ_CHECK(IsValidUtf8(*utf8), "GBK converts to valid UTF-8");
        const std::optional<std::string> back = Utf8ToGbk(*utf8);
        FUZZ_CHECK(back && *back == bytes, "GBK to UTF-8 and back gives the same bytes");
    }
    // Both charsets are tried on the same bytes, but only the GBK one is tied to GbkToUtf8's
    // result.
    for (const auto charset : {nsFTP::ServerCharset::Gbk, nsFTP::ServerCharset::Utf8}) {
        const std::optional<std::string> read = nsFTP::FromServerText(bytes, charset);
        if (charset == nsFTP::ServerCharset::Gbk) FUZZ_CHECK(read == utf8, "a GBK server's text is its GBK conversion");
        const std::string shown = nsFTP::ShownServerText(bytes, charset);
        FUZZ_CHECK(IsValidUtf8(shown) && fendrel::fuzz::HasNoControlBytes(shown),
                   "server text that cannot be read is shown without broken or control bytes");
        // Control bytes in the raw line may be changed for display, so shown text must equal the
        // read text only when there are none.
        if (read && fendrel::fuzz::HasNoControlBytes(bytes)) FUZZ_CHECK(shown == *read, "readable text is shown as read");
        if (read) {
            // Whatever was read must be sent back as the exact bytes the server gave.
            const std::optional<std::string> sent = nsFTP::ToServerText(*read, charset);
            FUZZ_CHECK(sent && *sent == bytes, "text read from a server goes back as the same bytes");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fendrel::fuzz::AsText(data, size);
    // Every input is checked both as the program's UTF-8 text and as a server's GBK bytes; the
    // entry point returns 0 as libFuzzer expects.
    CheckAsUtf8(bytes);
    CheckAsGbk(bytes);
    return 0;
}
