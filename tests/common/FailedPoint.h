// How the engine marks a point it could not transform, for the fakes that
// stand in for its point callback.
#pragma once

namespace kxtest {

// x and y become -1, and h too unless it is 0; returns the code.
inline int FailedPoint(double* x, double* y, double* h, int code) {
  *x = -1;
  *y = -1;
  if (*h != 0) *h = -1;
  return code;
}

}  // namespace kxtest
