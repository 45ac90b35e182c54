// The naming rules: drawing fields of a file name, and the names this program and the web
// platform agree on for the typed documents.
//
// Input: four bytes (operation, type index, rights), then "\n"-separated texts: the code, the
// UID (its digits are used: the roster holds decimal UIDs only), the link extension, the link
// name, a local file name and a line of the number list.
#include <algorithm>

#include "FuzzCheck.h"
#include "FuzzLogSink.h"
#include "app/LinkLaunch.h"
#include "ops/common/FileNameRules.h"
#include "ops/documents/DocumentNaming.h"
#include "text/StringHelpers.h"

namespace {

using fendrel::fuzz::LogLines;
using namespace fendrel::ops;
using namespace fendrel::ops::documents;

bool HasSeparator(std::string_view text) { return text.find_first_of("/\\") != std::string_view::npos; }

void CheckFields(std::string_view name) {
    const std::vector<std::string> fields = SplitFileNameFields(name);
    const std::size_t hashes = name.find("##");
    const std::string separator = hashes != std::string_view::npos && hashes > 0 ? "##" : "_";
    std::string joined;
    for (std::size_t i = 0; i < fields.size(); ++i) joined += (i ? separator : "") + fields[i];
    FUZZ_CHECK(joined == name || joined + separator == name, "the fields put together give the name again");

    LogLines log;
    const std::string number = DrawingNumberFromFileName(name, log);
    if (fields.size() <= 4) FUZZ_CHECK(number.empty(), "a name with too few fields carries no number");
    if (!number.empty())
        FUZZ_CHECK(number == fendrel::text::Trim(fields[1]) || number == fendrel::text::Trim(fields[2]),
                   "the drawing number is the position field or the number field");
    else
        FUZZ_CHECK(!log.lines.empty() || fields.size() > 4, "a name without a number says why");
}

// "<digits>" and nothing else.
bool AllDigits(std::string_view s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    std::vector<std::string_view> texts = fendrel::fuzz::Split(fendrel::fuzz::AsText(data + 4, size - 4), '\n');
    texts.resize(std::max<std::size_t>(texts.size(), 6));
    std::string uid;
    for (char c : texts[1])
        if (c >= '0' && c <= '9') uid += c;

    NamingInputs in;
    in.operation = data[0] % 36;
    in.typeIndex = static_cast<int>(data[1] % 24) - 1;
    in.rights = static_cast<std::uint32_t>(data[2]) << 9 | static_cast<std::uint32_t>(data[3]) << 17;
    // The parameter check hands the code over upper-cased and trimmed.
    in.code = fendrel::text::Trim(fendrel::text::AsciiUpper(texts[0]));
    in.uid = uid;
    in.linkExtension = texts[2];
    in.linkName = texts[3];
    const std::string_view fileName = texts[4];
    const std::string_view listLine = texts[5];

    for (std::size_t i = 0; i < 6; ++i) CheckFields(texts[i]);

    LogLines log;
    std::string localName;
    const std::string remote = MakeRemoteName(in, fileName, log, &localName);
    const bool upload = in.operation == 13 || in.operation == 15 || in.operation == 17 || in.operation == 19 ||
                        in.operation == 21 || in.operation == 24 || in.operation == 26;
    if (!remote.empty()) {
        FUZZ_CHECK(!uid.empty() && uid != "0", "only a logged-in user gets a name");
        if (upload) {
            // What the platform reads back: the rest of the name, then "_<UID>.<extension>".
            FUZZ_CHECK(remote.ends_with("_" + uid + ".zip") || remote.ends_with("_" + uid + ".docx"),
                       "an upload ends with the user's UID and a known extension");
            if (!HasSeparator(fileName)) FUZZ_CHECK(!HasSeparator(remote), "a local name gives one remote name");
        }
        if (in.operation == 17 || in.operation == 21 || in.operation == 24 || in.operation == 26) {
            const std::string id = remote.substr(0, remote.find('_'));
            FUZZ_CHECK(AllDigits(id) && id[0] != '0', "a record upload is named by its positive ID");
        }
        if (!upload && !HasSeparator(in.code) && !HasSeparator(in.linkExtension))
            FUZZ_CHECK(!HasSeparator(remote), "a download's prepared file is one name in /temp");
    }
    if (in.operation == 28 && !remote.empty() && !HasSeparator(in.code) && !HasSeparator(in.linkExtension) &&
        fendrel::app::CheckLinkFileNamePart(in.linkName) == fendrel::app::LinkValueFault::None)
        FUZZ_CHECK(!HasSeparator(localName), "the single-file download saves under one name");

    // A line of the number list fetches the very file the code entry would.
    if (DownloadsByRecordId(in.operation) && !uid.empty() && uid != "0") {
        LogLines listLog;
        const std::optional<std::string> byLine = NameForListLine(in, listLine, listLog);
        NamingInputs asCode = in;
        asCode.code = std::string(listLine);
        LogLines codeLog;
        const std::string byCode = MakeRemoteName(asCode, "", codeLog);
        if (byLine) FUZZ_CHECK(*byLine == byCode, "a list line and the code entry name the same file");
        if (!byLine) FUZZ_CHECK(byCode.empty(), "a list line that is no ID is no ID in the code entry either");
        if (!byLine) FUZZ_CHECK(!listLog.lines.empty(), "a list line that is no ID is logged");
        if (byLine) FUZZ_CHECK(!HasSeparator(*byLine), "a record's prepared file is one name");
    }
    return 0;
}
