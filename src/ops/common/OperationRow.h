#pragma once
// TEMPORARY stand-in until the framework lands; not committed.
#include <functional>
#include "ops/common/OperationContext.h"
#include "ops/common/RunContext.h"
namespace fendrel::ops {
using OperationWork = std::function<void(const OperationInputs&, RunContext&)>;
class ILaunchContext {
public:
    virtual ~ILaunchContext() = default;
    virtual bool CheckParameters() = 0;
    virtual OperationInputs Inputs() const = 0;
    virtual ILogSink& Log() = 0;
};
using Launcher = std::function<OperationWork(ILaunchContext&)>;
}
