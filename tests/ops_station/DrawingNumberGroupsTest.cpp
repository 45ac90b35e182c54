/*
 * Checks the grouping of drawing numbers. PairsWithEqualNumbers is compared with a plain double
 * loop on fixed and seeded random inputs, and StationFilesReplacedByLocal is checked on a
 * hand-worked case. DrawingNumberReader must log each name without a number only once, however
 * often that name is read.
 */
#include "ops/station/DrawingNumberGroups.h"

#include <random>

#include <gtest/gtest.h>

#include "support/RecordingLogSink.h"

namespace fendrel::ops::station {
namespace {

// The double loop the grouped forms must agree with.
std::vector<IndexPair> PairsByDoubleLoop(const std::vector<std::string>& numbers, const std::vector<bool>& leads) {
    std::vector<IndexPair> pairs;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        // An empty leads vector lets every index lead; leads filters only the first index of a
        // pair, never the second.
        if (!leads.empty() && !leads[i]) continue;
        for (std::size_t j = i + 1; j < numbers.size(); ++j)
            if (numbers[i] == numbers[j]) pairs.push_back({i, j});
    }
    return pairs;
}

// Values are drawn from 0 to distinct inclusive, and 0 gives an empty string, so both empties and
// repeats occur.
std::vector<std::string> RandomNumbers(std::mt19937& random, std::size_t count, int distinct) {
    std::uniform_int_distribution<int> pick(0, distinct);
    std::vector<std::string> numbers;
    for (std::size_t i = 0; i < count; ++i) {
        int n = pick(random);
        numbers.push_back(n == 0 ? std::string() : "ZX-" + std::to_string(n));  // 0: no number
    }
    return numbers;
}

TEST(PairsWithEqualNumbers, ReportsThePairsOfTheDoubleLoopInItsOrder) {
    EXPECT_EQ(PairsWithEqualNumbers({"ZX-0815", "ZX-0815", "ZX-0816"}), (std::vector<IndexPair>{{0, 1}}));
    EXPECT_EQ(PairsWithEqualNumbers({"A", "B", "A", "A"}), (std::vector<IndexPair>{{0, 2}, {0, 3}, {2, 3}}));
    EXPECT_EQ(PairsWithEqualNumbers({"", "X", ""}), (std::vector<IndexPair>{{0, 2}}));  // empty pairs with empty
    EXPECT_TRUE(PairsWithEqualNumbers({}).empty());

    // The fixed seed keeps all 50 rounds the same on every run; sizes grow from 1 to 148 and
    // distinct numbers from 1 to 13.
    std::mt19937 random(7);
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::string> numbers = RandomNumbers(random, 1 + round * 3, 1 + round / 4);
        std::vector<bool> leads;
        // Odd rounds add a leads mask in which about two in three indices lead.
        if (round % 2)
            for (std::size_t i = 0; i < numbers.size(); ++i) leads.push_back(random() % 3 != 0);
        EXPECT_EQ(PairsWithEqualNumbers(numbers, leads), PairsByDoubleLoop(numbers, leads));
    }
}

TEST(StationFilesReplacedByLocal, MatchesEqualNumbersButNeverTwoEmptyOnes) {
    const std::vector<std::string> station = {"ZX-1", "", "ZX-2", "ZX-1", "ZX-9"};
    const std::vector<std::string> local = {"ZX-2", "", "ZX-1", "ZX-1"};
    // Pairs are ordered by station index, then local. Station 0 and 3 (ZX-1) meet local 2 and 3,
    // and station 2 (ZX-2) meets local 0. The empty station 1 meets nothing, though local 1 is
    // empty too.
    EXPECT_EQ(StationFilesReplacedByLocal(station, local),
              (std::vector<IndexPair>{{0, 2}, {0, 3}, {2, 0}, {3, 2}, {3, 3}}));
    EXPECT_TRUE(StationFilesReplacedByLocal({""}, {""}).empty());
}

TEST(DrawingNumberReader, LogsANameWithoutNumberOncePerRun) {
    test::RecordingLogSink log;
    DrawingNumberReader numberOf(log);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(numberOf("ZX-0815.DXF"), "");
        EXPECT_EQ(numberOf("P12345___Q235_3.DXF"), "");
        EXPECT_EQ(numberOf("P12345_7_ZX-0815_Q235_3.DXF"), "ZX-0815");
    }
    EXPECT_EQ(log.log, (std::vector<std::string>{"-无效2【ZX-0815.DXF】", "-无效1【P12345___Q235_3.DXF】"}));
}

}  // namespace
}  // namespace fendrel::ops::station
