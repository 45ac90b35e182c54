#include "ops/update/UpdateRows.h"

#include <array>


namespace fendrel::ops::update {
namespace {



}  // namespace

std::vector<OperationRow> Rows() {
    return {
        {.index = 7,
         .label = "★【公用】版本检查●",
         .runs = RunsOn::VersionCheck,
         .fieldGroups = 0,
         .allowed = rules::Always},
        {.index = 8,
         .label = "★【公用】强制更新●",
         .runs = RunsOn::VersionCheck,
         .fieldGroups = 0,
         .allowed = rules::Always},
    };
}

}  // namespace fendrel::ops::update
