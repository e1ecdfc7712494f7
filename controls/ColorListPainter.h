// Paints the colour grid's cells (see ColorListPainter.cpp).
#pragma once

#include <functional>

#include <QAbstractItemDelegate>
#include <QString>

class CColorListCtrl;

class CColorListPainter : public QAbstractItemDelegate {
 public:
  explicit CColorListPainter(CColorListCtrl* grid);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // A text that fits `width` by `extent`: unchanged when it fits, else its
  // longest fitting prefix less three characters followed by "...", or empty.
  static QString FitText(const QString& text, int width, const std::function<int(const QString&)>& extent);
  // A path that fits `width`: unchanged when it fits, else the start of its
  // folder, "..." and the separator before the whole file name; the file
  // name alone when even that does not fit.
  static QString FitPathText(const QString& text, int width, const std::function<int(const QString&)>& extent);
  // Right for 1 and 0x4001, centred for exactly 2, else left.
  static Qt::Alignment AlignmentOfFormat(int format);

 private:
  CColorListCtrl* grid_;
};
