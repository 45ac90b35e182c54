#pragma once
// Matching files by drawing number. The station operations compare every file of a folder with
// every other (or every station file with every local one); grouping by the number keeps that
// proportional to the number of files in folders of tens of thousands while reporting the pairs
// in the order the plain double loop would.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ops/common/OperationContext.h"

namespace fendrel::ops::station {

/// The drawing numbers of one run. Each name is read once, so a name without a drawing number
/// leaves its "-无效" line once per run, not once per comparison.
class DrawingNumberReader {
public:
    explicit DrawingNumberReader(ILogSink& log) : log_(log) {}
    const std::string& operator()(const std::string& name);

private:
    ILogSink& log_;
    std::unordered_map<std::string, std::string> numbers_;
};

struct IndexPair {
    std::size_t first;
    std::size_t second;
    bool operator==(const IndexPair&) const = default;
};

/// Every pair (i, j), i < j, of equal numbers, in the order of a loop over i and, inside it,
/// over j. Only indexes with `leads[i]` set start a pair (all when `leads` is empty); any index
/// can end one. An empty number is a number like any other here.
std::vector<IndexPair> PairsWithEqualNumbers(const std::vector<std::string>& numbers,
                                             const std::vector<bool>& leads = {});

/// The incremental clean-up: (station index, local index) for every station file whose number
/// is also the number of a local file, station files in order and, for each, the local files in
/// order. An empty number matches nothing: a station file without a drawing number is not
/// replaced by a local file that lacks one too.
std::vector<IndexPair> StationFilesReplacedByLocal(const std::vector<std::string>& stationNumbers,
                                                   const std::vector<std::string>& localNumbers);

}  // namespace fendrel::ops::station
