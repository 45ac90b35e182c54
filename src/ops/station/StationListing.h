#pragma once
// Reading the station folder of a project: the listing, and what each of its entries is.
#include <string>
#include <string_view>
#include <vector>

#include "ftp/FTPClient.h"
#include "ops/common/FileNameRules.h"

namespace fendrel::ops::station {

/// An upload goes to the drawing's name with this suffix and is renamed once complete, so a
/// station name that ends in it is a cut upload, never a drawing.
inline constexpr std::string_view kPartialUploadSuffix = ".tmp";

bool IsPartialUpload(std::string_view name);

enum class ListingResult {
    Listed,
    NoFolder,  ///< the server answered that the folder does not exist (550)
    Failed,    ///< any other failure; the client's last reply, or its lost connection, says why
};

/// LIST of `folder`. A line the client could not read is one unreadable entry, not a failure.
ListingResult ListStationFolder(nsFTP::CFTPClient& client, const std::string& folder,
                                std::vector<nsFTP::ListedLine>& entries);

/// What one listed entry holds; a line not in the server's character set names nothing.
ListingEntry ReadStationEntry(const nsFTP::ListedLine& line);

}  // namespace fendrel::ops::station
