// A stand-in for the engine's point callback in transformer tests and
// fuzzers: a fixed shift, and a deterministic failure for x in a range.
#pragma once

#include <cmath>

#include "common/FailedPoint.h"

namespace kxtest {

struct FakeShift {
  double dx = 1000.75;
  double dy = 2000.25;
  double dh = 10;
  // x in [failFrom, failTo] is rejected with failCode, as the engine does:
  // x and y become -1, and h too unless it is 0.
  double failFrom = INFINITY;
  double failTo = INFINITY;
  int failCode = 14;
  int calls = 0;
  int failures = 0;
};

inline int FakeShiftCallback(double* x, double* y, double* h, void* data) {
  auto* f = static_cast<FakeShift*>(data);
  ++f->calls;
  if (*x >= f->failFrom && *x <= f->failTo) {
    ++f->failures;
    return FailedPoint(x, y, h, f->failCode);
  }
  *x += f->dx;
  *y += f->dy;
  *h += f->dh;
  return 0;
}

}  // namespace kxtest
