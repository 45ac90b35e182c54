// The catalogue as a whole: one walk over all rows checks what every operation must hold.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ops/Catalogue.h"
#include "support/TempDir.h"

namespace fendrel::test {
namespace {

using ops::RunsOn;

// Operations whose work is not in this build yet; Execute says so for them. Remove an index
// when its work lands.
const std::set<int> kNotBuilt = {};

TEST(Catalogue, EveryRowHoldsWhatItsOperationNeeds) {
    const auto& rows = ops::BuiltInCatalogue();
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(ops::kOperationCount));
    std::set<std::string> labels;
    TempDir dir;
    for (int i = 0; i < ops::kOperationCount; ++i) {
        const ops::OperationRow& row = rows[static_cast<std::size_t>(i)];
        SCOPED_TRACE(testing::Message() << "operation " << i << " " << row.label);
        EXPECT_EQ(row.index, i) << "rows in list order";
        EXPECT_TRUE(labels.insert(row.label).second) << "labels are unique";
        EXPECT_EQ(std::string(row.label).rfind("★【", 0), 0u);
        EXPECT_NE(row.allowed, nullptr) << "every operation has a rights rule";

        // Every field a check reads must be one the user can fill in.
        ops::ParameterFields filled{dir.path(), dir.path(), "1234567890", "1\r\n2", "5", "104"};
        ops::ParameterCheck check = ops::RunParameterCheck(row.checks, filled);
        EXPECT_TRUE(check.passed) << "well-filled fields pass";
        EXPECT_EQ(check.fieldsRead & ~row.fieldGroups, 0u) << "a check reads a field the selection leaves disabled";

        const bool built = row.runs == RunsOn::Launcher ? static_cast<bool>(row.launcher) : static_cast<bool>(row.work);
        const bool window = row.runs == RunsOn::ClearLog || row.runs == RunsOn::ClearNumbers;
        if (!window) {
            EXPECT_EQ(built, kNotBuilt.count(i) == 0) << "work present exactly when the operation is built";
        }
        if (row.fieldGroups & ops::fields::kTypeSelector) {
            EXPECT_FALSE(row.typeItems.empty()) << "an enabled type selector has items";
        }
        if (row.linkFields == app::LinkFields::TypeAndCode) {
            EXPECT_NE(row.fieldGroups & ops::fields::kTypeSelector, 0u);
        }
        if (row.linkFields != app::LinkFields::None) {
            EXPECT_NE(row.fieldGroups & ops::fields::kCode, 0u);
        }
    }
}

}  // namespace
}  // namespace fendrel::test
