/*
 * Gives a run one call that checks the stop request and logs why it ends.
 */
#include "ops/common/RunContext.h"

namespace fendrel::ops {

bool StoppedHere(RunContext& run) {
    if (!run.StopRequested()) return false;
    run.AppendLog(kStoppedLine);
    return true;
}

}  // namespace fendrel::ops
