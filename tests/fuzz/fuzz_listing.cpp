// The listing-line readers: the station's entries (a listed path, then one line of the server)
// and the document server's view of which names a folder holds.
//
// Input: listing lines, one per "\n". Each is read as it stands, and is also used as a name that
// a well-formed Unix and DOS line carry, so the properties hold for names of every shape.
#include "FuzzCheck.h"
#include "ops/common/FileNameRules.h"
#include "ops/documents/FolderNames.h"
#include "ops/station/StationListing.h"
#include "text/Gbk.h"
#include "text/StringHelpers.h"

namespace {

using fendrel::ops::ListingEntry;
using fendrel::ops::ListingEntryKind;
using fendrel::ops::ReadListingEntry;

// What may be used as a file name in the folder it was listed in, on either side.
bool IsOneName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c < 0x20) return false;
    return true;
}

ListingEntry CheckEntry(const std::string& entry) {
    const ListingEntry read = ReadListingEntry(entry);
    if (read.kind == ListingEntryKind::File) {
        FUZZ_CHECK(IsOneName(read.name), "a name read from a listing is one name inside its folder");
        FUZZ_CHECK(entry.find(read.name) != std::string::npos, "the name comes from the line");
        if (fendrel::text::IsValidUtf8(entry))
            FUZZ_CHECK(fendrel::text::IsValidUtf8(read.name), "a name cut from UTF-8 text is UTF-8");
    } else {
        FUZZ_CHECK(read.name.empty(), "only a file has a name");
    }
    FUZZ_CHECK(fendrel::ops::FileNameFromListingLine(entry) == read.name, "the file name is the entry's name");

    const ListingEntry unreadable = fendrel::ops::station::ReadStationEntry({entry, false});
    FUZZ_CHECK(unreadable.kind == ListingEntryKind::Unreadable, "a line not in the server's set names nothing");
    const ListingEntry station = fendrel::ops::station::ReadStationEntry({entry, true});
    FUZZ_CHECK(station.kind == read.kind && station.name == read.name, "the station reads a line as the rule does");
    return read;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> documentLines;
    std::vector<std::string> names;
    for (std::string_view piece : fendrel::fuzz::Split(fendrel::fuzz::AsText(data, size), '\n')) {
        std::string line(piece);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        CheckEntry("/P12345/" + line);
        documentLines.push_back(line);

        // The line as a name that well-formed lines carry: read back exactly, or refused.
        const std::string unix = "-rw-r--r--    1 ftp      ftp         40960 Mar 05 14:07 " + line;
        const std::string iso = "-rw-r--r-- 1 0 0 40960 2025-03-05 14:07 " + line;
        const std::string dos = "03-05-25  02:07PM                40960 " + line;
        for (const std::string& shaped : {unix, iso, dos}) {
            const ListingEntry read = CheckEntry("/P12345/" + shaped);
            if (IsOneName(line)) {
                FUZZ_CHECK(read.kind == ListingEntryKind::File && read.name == line,
                           "a well-formed line gives its name, blanks and colons kept");
            } else {
                FUZZ_CHECK(read.kind == ListingEntryKind::Unreadable, "a name that could leave its folder is unreadable");
            }
            documentLines.push_back(shaped);
        }
        if (IsOneName(line)) names.push_back(line);
    }

    // A name the listing holds must never be taken for absent: the upload would then rename
    // onto it without deleting it first, which some servers refuse.
    using fendrel::ops::documents::FolderNames;
    FolderNames folder = FolderNames::FromListing(documentLines);
    std::vector<std::string> upperLines;
    for (const std::string& line : documentLines) upperLines.push_back(fendrel::text::AsciiUpper(line));
    for (const std::string& name : names) {
        FUZZ_CHECK(folder.MayExist(name), "a listed name may exist");
        FUZZ_CHECK(folder.MayExist(fendrel::text::AsciiLower(name)), "case does not hide a listed name");
        const std::string other = name + "~x";
        bool listed = false;
        const std::string upperOther = fendrel::text::AsciiUpper(other);
        for (const std::string& line : upperLines) listed = listed || line.ends_with(upperOther);
        if (!listed) FUZZ_CHECK(!folder.MayExist(other), "a name no line ends with is not there");
        folder.Removed(name);
        FUZZ_CHECK(!folder.MayExist(name), "a name the run removed is gone");
        folder.Made(name);
        FUZZ_CHECK(folder.MayExist(name), "a name the run made is there");
    }
    FUZZ_CHECK(FolderNames().MayExist("a.zip"), "without a listing every name may exist");
    return 0;
}
