#include "ops/station/StationListing.h"

namespace fendrel::ops::station {

bool IsPartialUpload(std::string_view name) { return name.ends_with(kPartialUploadSuffix); }

ListingResult ListStationFolder(nsFTP::CFTPClient& client, const std::string& folder,
                                std::vector<nsFTP::ListedLine>& entries) {
    if (client.ListEntries(folder, entries)) return ListingResult::Listed;
    // Only this reply says the folder is not there; a busy or refusing server (450, 425, a
    // dropped connection) says nothing about what the folder holds.
    if (client.IsConnected() && client.LastReply().Code() == "550") return ListingResult::NoFolder;
    return ListingResult::Failed;
}

ListingEntry ReadStationEntry(const nsFTP::ListedLine& line) {
    if (!line.readable) return {};
    return ReadListingEntry(line.text);
}

}  // namespace fendrel::ops::station
