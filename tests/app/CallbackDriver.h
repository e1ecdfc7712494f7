// A point text driver whose run is the test's: `during` runs while the row
// does, then the row writes its output with one point, or fails.
#pragma once

#include <functional>
#include <utility>

#include "common/TestUtil.h"
#include "engine/Types.h"
#include "session/FileDriver.h"

namespace kxtest {

class CallbackDriver : public FileDriver {
 public:
  // `during` says whether the row succeeds.
  explicit CallbackDriver(std::function<bool(const RunContext&)> during) : during_(std::move(during)) {}
  int InputCode() const override { return FF_ASCII; }
  int Run(RunContext& run) const override {
    if (!during_(run)) return 0;
    WriteBytes(run.output, "P1 4700000.000 8500000.000 100.000\r\n");
    run.result.pointsTransformed = 1;
    return 1;
  }

 private:
  std::function<bool(const RunContext&)> during_;
};

}  // namespace kxtest
