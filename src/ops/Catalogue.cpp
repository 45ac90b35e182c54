/*
 * Builds the table of operations once from the four areas' row lists and answers lookups by index.
 * Gather merges the rows, sorts them by index, and checks that they run 0, 1, 2 and so on up to
 * kOperationCount − 1. BuiltInCatalogue keeps the result in a function-local static.
 * FindOperation, OperationLabel and CheckParameters then index it directly, relying on each row's
 * position equalling its index.
 */
#include "ops/Catalogue.h"

#include <algorithm>
#include <stdexcept>

#include "ops/documents/DocumentRows.h"
#include "ops/local/LocalRows.h"
#include "ops/station/StationRows.h"
#include "ops/update/UpdateRows.h"

namespace fendrel::ops {
namespace {

std::vector<OperationRow> Gather() {
    std::vector<OperationRow> rows;
    for (auto area : {local::Rows, station::Rows, documents::Rows, update::Rows})
        for (OperationRow& row : area()) rows.push_back(std::move(row));
    std::sort(rows.begin(), rows.end(), [](const OperationRow& a, const OperationRow& b) { return a.index < b.index; });
    // A gap or a duplicate would shift every later operation; refuse to start with one.
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        if (rows[static_cast<std::size_t>(i)].index != i) throw std::logic_error("operation rows out of order");
    // The order test cannot catch a short table: rows 0 to n−1 all present, with n below
    // kOperationCount, pass the loop and fail here.
    if (rows.size() != static_cast<std::size_t>(kOperationCount)) throw std::logic_error("operation rows missing");
    return rows;
}

}  // namespace

const std::vector<OperationRow>& BuiltInCatalogue() {
    // The first call builds and checks the table, and any logic_error thrown during that build
    // reaches that first caller.
    static const std::vector<OperationRow> rows = Gather();
    return rows;
}

const OperationRow* FindOperation(int index) {
    // An out-of-range index yields null; OperationLabel then returns the empty text and
    // CheckParameters runs with null checks.
    if (index < 0 || index >= kOperationCount) return nullptr;
    return &BuiltInCatalogue()[static_cast<std::size_t>(index)];
}

std::string OperationLabel(int index) {
    const OperationRow* row = FindOperation(index);
    return row ? row->label : std::string();
}

ParameterCheck CheckParameters(int operationIndex, const ParameterFields& fields) {
    const OperationRow* row = FindOperation(operationIndex);
    return RunParameterCheck(row ? row->checks : nullptr, fields);
}

std::vector<std::string> FileTypeItems() { return {"PDF文件", "DXF文件", "ZIP文件"}; }

std::vector<std::string> ModeItems() { return {"全量上传", "增量上传"}; }

}  // namespace fendrel::ops
