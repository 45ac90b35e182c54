/*
 * Matches files by drawing number. Indexes are grouped in hash maps keyed by views into the
 * caller's strings, which are used only during the call. DrawingNumberReader caches each name's
 * number.
 */
#include "ops/station/DrawingNumberGroups.h"

#include "ops/common/FileNameRules.h"

namespace fendrel::ops::station {

const std::string& DrawingNumberReader::operator()(const std::string& name) {
    auto found = numbers_.find(name);
    if (found != numbers_.end()) return found->second;
    // References to unordered_map values survive rehashing, so a returned number stays valid as
    // long as the reader lives.
    return numbers_.emplace(name, DrawingNumberFromFileName(name, log_)).first->second;
}

std::vector<IndexPair> PairsWithEqualNumbers(const std::vector<std::string>& numbers,
                                             const std::vector<bool>& leads) {
    // Members of each number in index order, and each index's place among them: the pairs
    // led by i are i with the members after its place.
    std::unordered_map<std::string_view, std::vector<std::size_t>> groups;
    std::vector<std::size_t> place(numbers.size());
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        std::vector<std::size_t>& members = groups[numbers[i]];
        place[i] = members.size();
        members.push_back(i);
    }
    std::vector<IndexPair> pairs;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (!leads.empty() && !leads[i]) continue;
        const std::vector<std::size_t>& members = groups[numbers[i]];
        // For numbers {A,B,A,A}, group A is [0,2,3] and place is [0,0,1,2]. Index 0 gives (0,2)
        // and (0,3), and index 2 gives (2,3): the order of the double loop.
        for (std::size_t k = place[i] + 1; k < members.size(); ++k) pairs.push_back({i, members[k]});
    }
    return pairs;
}

std::vector<IndexPair> StationFilesReplacedByLocal(const std::vector<std::string>& stationNumbers,
                                                   const std::vector<std::string>& localNumbers) {
    std::unordered_map<std::string_view, std::vector<std::size_t>> locals;
    for (std::size_t j = 0; j < localNumbers.size(); ++j)
        if (!localNumbers[j].empty()) locals[localNumbers[j]].push_back(j);
    std::vector<IndexPair> matches;
    for (std::size_t i = 0; i < stationNumbers.size(); ++i) {
        if (stationNumbers[i].empty()) continue;
        auto found = locals.find(stationNumbers[i]);
        if (found == locals.end()) continue;
        // A station file's matches are consecutive, which lets the caller delete it once, after
        // its last match.
        for (std::size_t j : found->second) matches.push_back({i, j});
    }
    return matches;
}

}  // namespace fendrel::ops::station
