#pragma once
// A launch context for the launchers of the document operations: the parameter check answers
// as the test says, the inputs are the test's, and the launcher's lines are recorded.
#include "ops/common/OperationRow.h"
#include "support/RecordingLogSink.h"

namespace fendrel::test {

class LaunchRecorder : public ops::ILaunchContext {
public:
    explicit LaunchRecorder(ops::OperationInputs inputs, bool parametersValid = true)
        : inputs_(std::move(inputs)), parametersValid_(parametersValid) {}

    bool CheckParameters() override {
        ++checks;
        return parametersValid_;
    }
    ops::OperationInputs Inputs() const override { return inputs_; }
    ops::ILogSink& Log() override { return log; }

    RecordingRunContext log;
    int checks = 0;

private:
    ops::OperationInputs inputs_;
    bool parametersValid_;
};

}  // namespace fendrel::test
