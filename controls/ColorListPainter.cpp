// How the colour grid paints its cells: the plain painter (no frozen
// columns: row colours, blue selection) and the frozen painter (cell
// colours, bold frozen cells, the selection fill, grey grid lines).
#include "controls/ColorListPainter.h"

#include <algorithm>
#include <cmath>

#include <qdrawutil.h>
#include <QPainter>
#include <QStyleOptionButton>

#include "controls/ColorListCtrl.h"

namespace {

constexpr COLORREF kPlainSelectionFill = 0xFF0000;  // blue
constexpr COLORREF kWhite = 0xFFFFFF;

void DrawCheckBox(QPainter* painter, QWidget* widget, const QRect& box, bool checked, bool radio) {
  QStyleOptionButton opt;
  opt.initFrom(widget);
  opt.rect = box;
  opt.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
  opt.palette.setColor(QPalette::Base, Qt::white);
  widget->style()->drawPrimitive(radio ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox, &opt, painter,
                                 widget);
}

// A flat button face in the box; pushed ones look pressed in.
void DrawFlatButton(QPainter* painter, const QPalette& palette, const QRect& box, bool pushed) {
  if (box.width() <= 0 || box.height() <= 0) return;
  if (pushed) {
    qDrawShadePanel(painter, box, palette, true, 1, &palette.brush(QPalette::Button));
  } else {
    painter->fillRect(box, palette.button());
    qDrawPlainRect(painter, box, palette.color(QPalette::Dark), 1);
  }
}

}  // namespace

QString CColorListPainter::FitText(const QString& text, int width, const std::function<int(const QString&)>& extent) {
  if (text.isEmpty() || extent(text) <= width) return text;
  for (int n = static_cast<int>(text.size()) - 1; n >= 1; --n) {
    if (extent(text.left(n)) <= width) return (n >= 3 ? text.left(n - 3) : QString()) + QStringLiteral("...");
  }
  return QString();
}

QString CColorListPainter::FitPathText(const QString& text, int width,
                                       const std::function<int(const QString&)>& extent) {
  if (text.isEmpty() || extent(text) <= width) return text;
  const qsizetype cut = std::max(text.lastIndexOf(QLatin1Char('/')), text.lastIndexOf(QLatin1Char('\\')));
  if (cut < 0) return text;
  QString tail = QStringLiteral("...") + text.mid(cut);
  for (qsizetype n = cut - 1; n >= 1; --n) {
    QString shortened = text.left(n) + tail;
    if (extent(shortened) <= width) return shortened;
  }
  if (extent(tail) <= width) return tail;
  return text.mid(cut + 1);
}

Qt::Alignment CColorListPainter::AlignmentOfFormat(int format) {
  if (format == LVCFMT_RIGHT || format == (LVCFMT_RIGHT | HDF_STRING)) return Qt::AlignRight;
  if (format == LVCFMT_CENTER) return Qt::AlignHCenter;
  return Qt::AlignLeft;
}

CColorListPainter::CColorListPainter(CColorListCtrl* grid) : QAbstractItemDelegate(grid), grid_(grid) {}

QSize CColorListPainter::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QFontMetrics fm(option.font);
  return QSize(fm.horizontalAdvance(index.data().toString()) + 12, fm.height());
}

// Complexity: one cell painted; the geometry and colours worked out at the top
// are used by every kind of cell, which would otherwise all be passed them.
void CColorListPainter::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  CColorListCtrlRowInfo* info = grid_->GetRowInfo(index.row());
  if (!info) return;
  const int column = index.column();
  const bool selected = option.state & QStyle::State_Selected;
  const bool frozenPainter = grid_->GetFrozenColumns() > 0;
  const CColorListCtrlCellInfo* cell = info->FindCell(column);
  const int kind = cell ? cell->kind : CLK_TEXT;
  const bool flag = cell && cell->flag;

  // Cell geometry: the row rectangle is T..B, the cell x0..x1.
  const QRect& r = option.rect;
  const int top = r.top();
  const int bottom = r.top() + grid_->RowHeight();
  const int cellLeft = r.left();
  const int cellRight = r.left() + grid_->GetColumnWidth(column);
  const int side = bottom - top + 1;
  const int w = cellRight - cellLeft;
  const QRect cellRect(cellLeft, top, w, bottom - top);
  const int boxLeft = cellLeft + w / 2 - side / 2;
  const QRect box(boxLeft, top + 1, side, (bottom - 1) - (top + 1));
  const bool markBox = grid_->HasCheckBoxes() && column == 0;

  // Colours of this painter.
  QColor fill;
  QColor textColor;
  bool doFill = true;
  const QColor rowText = QColorFromColorRef(info->textColor);
  if (!frozenPainter) {
    fill = QColorFromColorRef(selected ? kPlainSelectionFill : info->background);
    textColor = selected ? QColorFromColorRef(kWhite) : rowText;
  } else {
    fill = QColorFromColorRef(cell ? cell->background : info->background);
    textColor = QColorFromColorRef(cell ? cell->textColor : info->textColor);
    if (selected) {
      if (grid_->GetHighlightMode() == CLH_ROW) {
        fill = QColorFromColorRef(grid_->GetSelectionFill());
        textColor = QColorFromColorRef(kWhite);
      } else if (grid_->GetHighlightMode() != CLH_CELL) {
        doFill = false;
      }
    }
  }

  painter->save();
  const int p = static_cast<int>(std::trunc(2 + grid_->PixelsPerMm()));
  const int q = static_cast<int>(std::trunc(1 + grid_->PixelsPerMm()));

  // The row's mark box leads column 0 when the list shows check boxes.
  int contentLeft = cellLeft;
  if (markBox) {
    const QRect mark = frozenPainter ? QRect(cellLeft, top, side, bottom - top)
                                     : QRect(cellLeft + 3, top + 1, side - 3, (bottom - 2) - (top + 1));
    DrawCheckBox(painter, grid_, mark, info->mark != 0, !frozenPainter && grid_->IsSingleMark());
    contentLeft = cellLeft + side;
  }
  QRect textRect = frozenPainter
                       ? QRect(QPoint(contentLeft + p + 2, top + q), QPoint(cellRight + p - 8 - 1, bottom - 1))
                       : QRect(QPoint(contentLeft + 4, top), QPoint(cellRight - 2 - 1, bottom - 1));
  const QRect fillRect = markBox ? QRect(QPoint(contentLeft, top), QPoint(cellRight - 1, bottom - 1)) : cellRect;

  const bool skipInColumn0 =
      !frozenPainter && column == 0 && (kind == CLK_CHECKBOX || kind == CLK_CHECKMARK || kind == CLK_BUTTON);
  if (!skipInColumn0) {
    if (kind == CLK_CHECKBOX || kind == CLK_CHECKMARK) {
      if (doFill) painter->fillRect(fillRect, fill);
      DrawCheckBox(painter, grid_, box, flag, false);
    } else if (kind == CLK_BUTTON) {
      if (flag) {
        if (doFill) painter->fillRect(fillRect, fill);
        const bool pushed = !frozenPainter && !selected;
        DrawFlatButton(painter, grid_->palette(), box, pushed);
        const QString text = index.data().toString();
        if (!text.isEmpty()) {
          painter->setFont(grid_->font());
          const QFontMetrics fm(grid_->font());
          painter->setPen(rowText);
          painter->drawText(cellRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                            FitText(text, w, [&](const QString& s) { return fm.horizontalAdvance(s); }));
        }
      }
    } else {
      if (doFill) painter->fillRect(fillRect, fill);
      QFont font = grid_->font();
      if (frozenPainter && !selected && column < grid_->GetFrozenColumns() && cell) font.setWeight(QFont::Bold);
      painter->setFont(font);
      const QFontMetrics fm(font);
      painter->setPen(textColor);
      const QString text = index.data().toString();
      const CColorListCtrlColumnInfo* columnInfo = grid_->GetColumnInfo(column);
      const auto extent = [&](const QString& s) { return fm.horizontalAdvance(s); };
      painter->drawText(textRect, AlignmentOfFormat(grid_->GetColumnFormat(column)) | Qt::AlignTop | Qt::TextSingleLine,
                        columnInfo && columnInfo->paths ? FitPathText(text, textRect.width(), extent)
                                                        : FitText(text, textRect.width(), extent));
    }
  }

  // Colour columns show the row's colour for the column; selected, framed in its inverse.
  if (grid_->GetColumnType(column) == CLT_COLOR) {
    COLORREF swatch = kWhite;
    info->GetColumnColor(column, &swatch);
    const bool keepKindDrawing = kind == CLK_CHECKBOX || kind == CLK_CHECKMARK || kind == CLK_BUTTON;
    if (!selected || !keepKindDrawing) painter->fillRect(cellRect, QColorFromColorRef(swatch));
    if (selected) {
      const COLORREF inverse = RGB(255 - GetRValue(swatch), 255 - GetGValue(swatch), 255 - GetBValue(swatch));
      painter->setPen(QPen(QColorFromColorRef(inverse), 1));
      painter->setBrush(Qt::NoBrush);
      painter->drawRect(QRect(QPoint(cellLeft + 1, top), QPoint(cellRight - 1, bottom - 2)));
    }
  }
  painter->restore();
}
