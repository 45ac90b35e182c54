// The pieces of the link evaluation, on the argument text a browser hands over.
#include "FuzzCheck.h"
#include "app/LinkLaunch.h"
#include "text/Gbk.h"

namespace {

using namespace fendrel::app;

void CheckValue(const std::string& value) {
    // The text verdict is kept so the file-name-part verdict can be compared with it below.
    const LinkValueFault text = CheckLinkText(value);
    if (text == LinkValueFault::None) {
        FUZZ_CHECK(value.find('\0') == std::string::npos, "a field value holds no NUL");
        FUZZ_CHECK(fendrel::text::Utf8ToGbk(value).has_value(), "a field value has a GBK form");
    }
    const LinkValueFault part = CheckLinkFileNamePart(value);
    // An accepted file-name part must also pass the text check, hold no folder name, path
    // separator, drive colon or control byte.
    if (part == LinkValueFault::None) {
        FUZZ_CHECK(text == LinkValueFault::None, "a file-name part is field text too");
        FUZZ_CHECK(value != "." && value != "..", "a file-name part names no folder");
        FUZZ_CHECK(value.find_first_of("/\\:") == std::string::npos, "a file-name part leads nowhere else");
        FUZZ_CHECK(fendrel::fuzz::HasNoControlBytes(value), "a file-name part has no control byte");
    } else if (text != LinkValueFault::None) {
        FUZZ_CHECK(part == text, "what is not text is refused as not text");
    }

    // An escape such as "%41" is three bytes that decode to one, so decoding may shorten but never
    // lengthen; only '%' and '+' may change anything.
    const std::string decoded = PercentDecode(value);
    FUZZ_CHECK(decoded.size() <= value.size(), "decoding never lengthens");
    if (value.find_first_of("%+") == std::string::npos) FUZZ_CHECK(decoded == value, "plain text decodes as itself");
    // The name is judged after decoding, so "%2E%2E" decodes to "..", is no file-name part, and
    // must give no name.
    const std::optional<std::string> name = DecodeLinkName(value);
    FUZZ_CHECK(name.has_value() == (CheckLinkFileNamePart(decoded) == LinkValueFault::None),
               "a link name is taken exactly when its decoded bytes are a file-name part");
    if (name) FUZZ_CHECK(*name == decoded, "the link name is the decoded value");

    // Only a non-empty run of ASCII digits may give an index.
    const auto index = LinkIndex(value);
    if (index) FUZZ_CHECK(!value.empty() && value.find_first_not_of("0123456789") == std::string::npos,
                          "an index is made of digits only");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view argument = fendrel::fuzz::AsText(data, size);
    const std::string cleaned = CleanLinkArgument(argument);
    // Cleaning may only drop bytes, and must leave no slash or double quote.
    FUZZ_CHECK(cleaned.find_first_of("/\"") == std::string::npos, "a cleaned link holds no slash or quote");
    FUZZ_CHECK(cleaned.size() <= argument.size(), "cleaning never lengthens");

    // Empty pieces are dropped: "a,,b," gives "a" and "b", whose join "ab" equals the cleaned text
    // without its commas.
    const std::vector<std::string> parameters = SplitLinkParameters(cleaned);
    std::string joined;
    for (const std::string& p : parameters) {
        FUZZ_CHECK(!p.empty(), "no parameter is empty");
        FUZZ_CHECK(p.find(',') == std::string::npos, "a parameter holds no comma");
        joined += p;
        CheckValue(p);
    }
    std::string withoutCommas;
    for (char c : cleaned)
        if (c != ',') withoutCommas += c;
    FUZZ_CHECK(joined == withoutCommas, "the parameters are the cleaned link between its commas, in order");
    return 0;
}
