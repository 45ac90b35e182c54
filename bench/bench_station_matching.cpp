// The drawing-number matching of the station operations on folders of the size the archive
// holds: the duplicate check over 20,000 names (about 5% sharing a drawing number with another)
// and the incremental clean-up's match of a 20,000-entry station listing against 5,000 local
// files. Each grouped form is timed beside the plain double loop on the same numbers; the
// double loop here already has its numbers read, so it is the cheapest quadratic form.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "ops/common/FileNameRules.h"
#include "ops/station/DrawingNumberGroups.h"

namespace {

using Clock = std::chrono::steady_clock;
using fendrel::ops::station::IndexPair;

constexpr int kNames = 20000;
constexpr int kListing = 20000;
constexpr int kLocal = 5000;
constexpr int kRounds = 5;

class CountingSink : public fendrel::ops::ILogSink {
public:
    void AppendLog(std::string_view) override { ++lines; }
    void AppendErrorLog(std::string_view) override {}
    void WriteStartBanner() override {}
    void WriteEndBanner() override {}
    void WriteSeparator() override {}
    void MarkFailed() override {}
    int lines = 0;
};

// Every 20th name repeats the drawing number of the name before it: 5% share a number.
std::string DrawingNumber(int i) { return fmt::format("ZX-{:05}", i % 20 == 19 ? i - 1 : i); }
std::string FileName(int i) { return fmt::format("P12345_{}_{}_Q235_{}.DXF", i % 40, DrawingNumber(i), i % 9); }

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

template <class Body>
double BestOf(Body&& body) {
    double best = 1e300;
    for (int round = 0; round < kRounds; ++round) {
        auto start = Clock::now();
        body();
        best = std::min(best, Milliseconds(Clock::now() - start));
    }
    return best;
}

std::vector<IndexPair> PairsByDoubleLoop(const std::vector<std::string>& numbers) {
    std::vector<IndexPair> pairs;
    for (std::size_t i = 0; i < numbers.size(); ++i)
        for (std::size_t j = i + 1; j < numbers.size(); ++j)
            if (numbers[i] == numbers[j]) pairs.push_back({i, j});
    return pairs;
}

std::vector<IndexPair> MatchesByDoubleLoop(const std::vector<std::string>& station, const std::vector<std::string>& local) {
    std::vector<IndexPair> matches;
    for (std::size_t i = 0; i < station.size(); ++i)
        for (std::size_t j = 0; j < local.size(); ++j)
            if (!station[i].empty() && station[i] == local[j]) matches.push_back({i, j});
    return matches;
}

}  // namespace

int main() {
    using namespace fendrel::ops;

    std::vector<std::string> names;
    for (int i = 0; i < kNames; ++i) names.push_back(FileName(i));

    std::vector<IndexPair> grouped;
    double groupedMs = BestOf([&] {
        CountingSink sink;
        station::DrawingNumberReader numberOf(sink);
        std::vector<std::string> numbers;
        numbers.reserve(names.size());
        for (const std::string& name : names) numbers.push_back(numberOf(name));
        grouped = station::PairsWithEqualNumbers(numbers);
    });
    CountingSink sink;
    std::vector<std::string> numbers;
    for (const std::string& name : names) numbers.push_back(DrawingNumberFromFileName(name, sink));
    std::vector<IndexPair> looped;
    double loopMs = BestOf([&] { looped = PairsByDoubleLoop(numbers); });
    std::printf("duplicate check, %d names, %zu pairs: grouped (numbers read) %.2f ms, double loop (numbers given) %.2f ms%s\n",
                kNames, grouped.size(), groupedMs, loopMs, grouped == looped ? "" : "  MISMATCH");

    // A station listing as the client hands it over, and the local files of a partial upload:
    // every fourth station file has a local counterpart.
    std::vector<std::string> listing;
    for (int i = 0; i < kListing; ++i)
        listing.push_back(fmt::format("/P12345/-rw-r--r--    1 ftp ftp    40960 Mar 05 14:07 {}", FileName(i)));
    std::vector<std::string> localNumbers;
    for (int i = 0; i < kLocal; ++i) localNumbers.push_back(DrawingNumber(i * 4));

    std::vector<IndexPair> matched;
    double matchMs = BestOf([&] {
        CountingSink quiet;
        station::DrawingNumberReader numberOf(quiet);
        std::vector<std::string> stationNumbers;
        stationNumbers.reserve(listing.size());
        for (const std::string& entry : listing) stationNumbers.push_back(numberOf(FileNameFromListingLine(entry)));
        matched = station::StationFilesReplacedByLocal(stationNumbers, localNumbers);
    });
    std::vector<std::string> stationNumbers;
    for (const std::string& entry : listing) stationNumbers.push_back(DrawingNumberFromFileName(FileNameFromListingLine(entry), sink));
    std::vector<IndexPair> matchedByLoop;
    double matchLoopMs = BestOf([&] { matchedByLoop = MatchesByDoubleLoop(stationNumbers, localNumbers); });
    std::printf("incremental clean-up, %d listing entries x %d local files, %zu matches: grouped (names and numbers read) %.2f ms, double loop (numbers given) %.2f ms%s\n",
                kListing, kLocal, matched.size(), matchMs, matchLoopMs, matched == matchedByLoop ? "" : "  MISMATCH");
    return grouped == looped && matched == matchedByLoop ? 0 : 1;
}
