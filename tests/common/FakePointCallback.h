// A stand-in for the program's point callback: a fixed rotation about the
// origin followed by a fixed shift, with failures that follow simple rules,
// so that every coordinate a transformer writes can be worked out by hand.
#pragma once

#include <cmath>

#include "common/FailedPoint.h"

namespace kxtest {

struct FakePointParams {
  double dx = 100.5;             // added to x (the DXF X, east)
  double dy = 200.25;            // added to y
  double dh = 0.0;               // added to h
  double rotationDegrees = 0.0;  // counter-clockwise about (0, 0), before the shift
  double scale = 1.0;            // about (0, 0), before the shift
  // x or y outside [low, high): 14, as for a point outside the country.
  double low = 1000.0;
  double high = 1.0e7;
  // x whose whole part is this value: 1, as for a failed step.
  double failX = 7777.0;
  int calls = 0;
};

inline int FakePointCallback(double* x, double* y, double* h, void* data) {
  auto* p = static_cast<FakePointParams*>(data);
  ++p->calls;
  int result = 0;
  if (*x < p->low || *x >= p->high || *y < p->low || *y >= p->high)
    result = 14;
  else if (std::floor(*x) == p->failX)
    result = 1;
  if (result != 0) return FailedPoint(x, y, h, result);
  const double a = p->rotationDegrees * 3.14159265358979323846 / 180.0;
  const double rx = *x * std::cos(a) - *y * std::sin(a);
  const double ry = *x * std::sin(a) + *y * std::cos(a);
  *x = p->scale * rx + p->dx;
  *y = p->scale * ry + p->dy;
  *h += p->dh;
  return 0;
}

}  // namespace kxtest
