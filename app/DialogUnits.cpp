#include "app/DialogUnits.h"

#include <algorithm>

#include <QFontMetrics>

namespace {

// a * b / c rounded to the nearest integer, halves away from zero.
int MulDivRound(int a, int b, int c) {
  const long long p = static_cast<long long>(a) * b;
  const long long q = p >= 0 ? (p + c / 2) / c : -((-p + c / 2) / c);
  return static_cast<int>(q);
}

}  // namespace

CDialogUnits::CDialogUnits(const QFont& font) {
  const QFontMetrics metrics(font);
  const int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  baseX_ = std::max(1, (letters / 26 + 1) / 2);
  baseY_ = std::max(1, metrics.height());
}

int CDialogUnits::X(int dluX) const { return MulDivRound(dluX, baseX_, 4); }
int CDialogUnits::Y(int dluY) const { return MulDivRound(dluY, baseY_, 8); }

QRect CDialogUnits::Rect(int left, int top, int width, int height) const {
  const int x = X(left), y = Y(top);
  return QRect(x, y, X(left + width) - x, Y(top + height) - y);
}
