// Dialog units to pixels with the real font's metrics. A dialog unit is a
// quarter of the font's average character width across and an eighth of its
// height down, the average width being that of the 52 Latin letters.
#pragma once

#include <QFont>
#include <QRect>

class CDialogUnits {
 public:
  explicit CDialogUnits(const QFont& font);

  int BaseX() const { return baseX_; }
  int BaseY() const { return baseY_; }

  // Rounded to the nearest pixel, halves away from zero.
  int X(int dluX) const;
  int Y(int dluY) const;
  // A rectangle given by its left, top, width and height in dialog units.
  QRect Rect(int left, int top, int width, int height) const;

 private:
  int baseX_ = 1;
  int baseY_ = 1;
};
