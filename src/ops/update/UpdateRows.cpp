#include "ops/update/UpdateRows.h"

#include "ops/update/VersionCheck.h"

namespace fendrel::ops::update {

std::vector<OperationRow> Rows() {
    // Both run the one version check; Execute prepares the forced update by emptying the
    // installed version first.
    return {
        {.index = 7,
         .label = "★【公用】版本检查●",
         .runs = RunsOn::VersionCheck,
         .fieldGroups = 0,
         .allowed = rules::Always,
         .work = RunVersionCheck},
        {.index = 8,
         .label = "★【公用】强制更新●",
         .runs = RunsOn::VersionCheck,
         .fieldGroups = 0,
         .allowed = rules::Always,
         .work = RunVersionCheck},
    };
}

}  // namespace fendrel::ops::update
