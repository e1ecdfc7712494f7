#include "controls/ColorListHeaderCtrl.h"

#include <algorithm>
#include <cstdlib>

#include <qdrawutil.h>
#include <QMouseEvent>
#include <QPainter>

#include "controls/ColorListCtrl.h"
#include "platform/Cp1251.h"

CColorListHeaderCtrl::CColorListHeaderCtrl(CColorListCtrl* grid) : QHeaderView(Qt::Horizontal, grid), grid_(grid) {
  // The header handles clicks and drags itself; the list never tracks a divider.
  setSectionsClickable(false);
  setSectionsMovable(false);
  setHighlightSections(false);
  setStretchLastSection(false);
  setMinimumSectionSize(0);
  setSectionResizeMode(QHeaderView::Fixed);
  setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setMouseTracking(true);
}

int CColorListHeaderCtrl::DividerHit(const std::vector<Span>& spans, int x, int y, int h) {
  if (y <= h / 3 - 2) return -1;
  int best = -1;
  int bestDistance = 3;
  for (const Span& s : spans) {
    const int distance = std::abs(x - (s.left + s.width));
    if (distance <= 2 && distance <= bestDistance) {
      best = s.column;
      bestDistance = distance;
    }
  }
  return best;
}

int CColorListHeaderCtrl::TitleHit(const std::vector<Span>& spans, int x, int y, int topLimit) {
  if (y < topLimit) return -1;
  for (const Span& s : spans)
    if (x >= s.left && x <= s.left + s.width) return s.column;
  return -1;
}

std::vector<CColorListHeaderCtrl::Span> CColorListHeaderCtrl::VisibleSpans() const {
  std::vector<Span> spans;
  for (int c = 0; c < count(); ++c) {
    const int left = grid_->ColumnLeft(c);
    if (left >= 0) spans.push_back({c, left, grid_->GetColumnWidth(c)});
  }
  return spans;
}

int CColorListHeaderCtrl::TitleTopLimit() const { return style_ == 2 ? 2 * height() / 3 - 2 : 0; }

int CColorListHeaderCtrl::FrozenWidth() const {
  int width = 0;
  for (int c = 0; c < std::min(frozenColumns_, count()); ++c) width += grid_->GetColumnWidth(c);
  return width;
}

int CColorListHeaderCtrl::GroupBoxHit(const QPoint& point) const {
  const int f = height() / 6;
  for (const Span& s : VisibleSpans()) {
    const CColorListCtrlColumnInfo* info = grid_->GetColumnInfo(s.column);
    if (!info || (info->groupRole != 3 && info->groupRole != 4)) continue;
    const int centre = s.left + s.width / 2;
    if (point.x() >= centre - 5 && point.x() < centre + 4 && point.y() >= f - 7 && point.y() < f + 2) return s.column;
  }
  return -1;
}

bool CColorListHeaderCtrl::ToggleGroupBefore(int n, bool expand) {
  bool changed = false;
  for (int c = n - 1; c >= 0; --c) {
    const CColorListCtrlColumnInfo* info = grid_->GetColumnInfo(c);
    if (!info || (info->groupRole != 1 && info->groupRole != 5)) break;
    if (info->collapsed == expand) {
      grid_->SetColumnCollapsed(c, !expand);
      changed = true;
    }
  }
  return changed;
}

void CColorListHeaderCtrl::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_) return;
  const QPoint pos = event->position().toPoint();
  QHeaderView::mouseMoveEvent(event);
  if (DividerHit(VisibleSpans(), pos.x(), pos.y(), height()) >= 0)
    setCursor(Qt::SplitHCursor);
  else
    setCursor(Qt::ArrowCursor);
}

void CColorListHeaderCtrl::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QHeaderView::mousePressEvent(event);
    return;
  }
  const QPoint pos = event->position().toPoint();
  buttonDown_ = true;
  downPoint_ = pos;
  const int divider = DividerHit(VisibleSpans(), pos.x(), pos.y(), height());
  if (divider >= 0) {
    dragColumn_ = divider;
    dragging_ = true;
    grabMouse();
    return;
  }
  QHeaderView::mousePressEvent(event);
}

// Complexity: one button release; the drag end, the group toggle and the
// expand and collapse boxes share the hit positions worked out once.
void CColorListHeaderCtrl::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (event->button() == Qt::RightButton) {
    const int column = TitleHit(VisibleSpans(), pos.x(), pos.y(), TitleTopLimit());
    if (column >= 0) emit grid_->HeaderRClick(column, viewport()->mapToGlobal(pos));
    QHeaderView::mouseReleaseEvent(event);
    return;
  }
  if (event->button() != Qt::LeftButton) {
    QHeaderView::mouseReleaseEvent(event);
    return;
  }
  if (dragging_) {
    const int width = std::max(grid_->GetColumnWidth(dragColumn_) + pos.x() - downPoint_.x(), 0);
    grid_->SetColumnWidth(dragColumn_, width);
    emit grid_->ColumnTrack(dragColumn_, width);
    grid_->viewport()->repaint();
  } else {
    const int toggle = GroupBoxHit(pos);
    const CColorListCtrlColumnInfo* info = toggle >= 0 ? grid_->GetColumnInfo(toggle) : nullptr;
    const int g = FrozenWidth() / 2;
    const int f = height() / 6;
    const bool inRows = pos.y() >= f - 7 && pos.y() < f + 2;
    const bool expandBox = inRows && pos.x() >= g - 16 && pos.x() < g - 7;
    const bool collapseBox = inRows && pos.x() >= g + 6 && pos.x() < g + 15;
    if (info) {
      if (info->groupRole == 4 && toggle > 0 && ToggleGroupBefore(toggle, grid_->IsColumnCollapsed(toggle - 1))) {
        emit grid_->ColumnsCollapsed();
        grid_->viewport()->update();
      }
    } else if (expandBox || collapseBox) {
      bool changed = false;
      for (int j = std::max(frozenColumns_, 1); j < count(); ++j) {
        const CColorListCtrlColumnInfo* c = grid_->GetColumnInfo(j);
        if (!c || c->groupRole != 4) continue;
        const bool collapsed = grid_->IsColumnCollapsed(j - 1);
        if (collapsed && expandBox) changed = ToggleGroupBefore(j, true) || changed;
        if (!collapsed && collapseBox) changed = ToggleGroupBefore(j, false) || changed;
      }
      if (changed) {
        emit grid_->ColumnsCollapsed();
        grid_->viewport()->update();
      }
    } else if (!afterDividerDoubleClick_) {
      const int column = TitleHit(VisibleSpans(), pos.x(), pos.y(), TitleTopLimit());
      if (column >= 0) grid_->SortByColumn(column);
    }
  }
  viewport()->update();
  buttonDown_ = false;
  afterDividerDoubleClick_ = false;
  if (dragging_) {
    releaseMouse();
    dragging_ = false;
    return;
  }
  QHeaderView::mouseReleaseEvent(event);
}

void CColorListHeaderCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (event->button() == Qt::LeftButton) {
    const int divider = DividerHit(VisibleSpans(), pos.x(), pos.y(), height());
    if (divider >= 0) {
      grid_->AutoSizeColumn(divider);
      afterDividerDoubleClick_ = true;
      viewport()->update();
    }
  }
  QHeaderView::mouseDoubleClickEvent(event);
}

void CColorListHeaderCtrl::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  const QRect client = viewport()->rect();
  const int h = client.height();
  painter.fillRect(client, palette().button());
  QFont f = font();
  if (style_ == 2 && f.pixelSize() > 0) f.setPixelSize(std::max(static_cast<int>(f.pixelSize() / 3.5), 1));
  painter.setFont(f);
  const int frameTop = style_ == 2 ? 2 * h / 3 - 2 : -1;
  const int textTop = style_ == 2 ? 2 * h / 3 : 1;
  auto paintTitle = [&](const Span& s) {
    const QRect frame(QPoint(s.left, frameTop), QPoint(s.left + s.width - 1, client.bottom()));
    qDrawWinButton(&painter, frame, palette(), false, &palette().brush(QPalette::Button));
    const QRect text(QPoint(s.left + 5, textTop), QPoint(s.left + s.width - 3 - 1, client.bottom()));
    painter.setPen(Qt::black);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     model() ? model()->headerData(s.column, Qt::Horizontal).toString() : QString());
  };
  // Scrolled columns first, then the frozen ones over them.
  const std::vector<Span> spans = VisibleSpans();
  for (const Span& s : spans)
    if (s.column >= frozenColumns_) paintTitle(s);
  for (const Span& s : spans)
    if (s.column < frozenColumns_) paintTitle(s);
  if (style_ == 2) PaintGroups(painter, spans);
}

void CColorListHeaderCtrl::PaintGroups(QPainter& painter, const std::vector<Span>& spans) {
  const int h = viewport()->height();
  const int d = 2 * h / 3;
  const int l = h / 6;
  const int m = l - 2;
  const QPen thick(Qt::black, 2);
  const QPen thin(Qt::black, 1);
  auto spanOf = [&](int column) -> const Span* {
    for (const Span& s : spans)
      if (s.column == column) return &s;
    return nullptr;
  };
  // Group titles over their columns, collapsed columns not counted.
  for (const Span& s : spans) {
    const CColorListCtrlColumnInfo* info = grid_->GetColumnInfo(s.column);
    if (!info || info->groupTitleShown != 1) continue;
    int left = s.left;
    int right = s.left + s.width;
    const int step = info->groupDirection == 1 ? -1 : 1;
    for (int c = s.column + step, taken = 1; taken < info->groupSpan && c >= 0 && c < count(); c += step) {
      if (grid_->IsColumnCollapsed(c)) continue;
      ++taken;
      if (const Span* other = spanOf(c)) {
        left = std::min(left, other->left);
        right = std::max(right, other->left + other->width);
      }
    }
    const QRect frame(QPoint(left, 2 * d - h - 5), QPoint(right - 1, d - 3 - 1));
    qDrawWinButton(&painter, frame, palette(), false, &palette().brush(QPalette::Button));
    painter.setPen(Qt::black);
    painter.drawText(QRect(QPoint(left + 5, 2 * d - h - 3), QPoint(right - 8 - 1, d - 3 - 1)),
                     Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine,
                     QString::fromUtf8(kx::Cp1251ToUtf8(info->groupTitle.View())));
  }
  // Brackets of the members and the toggle boxes.
  for (const Span& s : spans) {
    const CColorListCtrlColumnInfo* info = grid_->GetColumnInfo(s.column);
    if (!info || s.column < frozenColumns_) continue;
    const int centre = s.left + s.width / 2;
    const int right = s.left + s.width;
    if (info->groupRole == 1) {
      painter.setPen(thick);
      painter.drawLine(centre, m, right, m);
      painter.drawLine(centre, l - 6, centre, l + 1);
    } else if (info->groupRole == 5) {
      painter.setPen(thick);
      painter.drawLine(s.left, m, right, m);
    } else if (info->groupRole == 4 && s.column > 0) {
      painter.setPen(thin);
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(QRect(QPoint(centre - 5, l - 7), QPoint(centre + 4 - 1, l + 2 - 1)));
      painter.drawLine(centre - 3, l - 3, centre + 2 - 1, l - 3);
      if (grid_->IsColumnCollapsed(s.column - 1)) {
        painter.drawLine(centre - 1, l - 5, centre - 1, l - 1);
      } else {
        painter.setPen(thick);
        painter.drawLine(s.left, m, centre - 9, m);
      }
    }
  }
  // The boxes that expand and collapse every group.
  const int g = FrozenWidth() / 2;
  const int f = h / 6;
  painter.setPen(thin);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRect(QPoint(g - 16, f - 7), QPoint(g - 7 - 1, f + 2 - 1)));
  painter.drawLine(g - 14, f - 3, g - 9 - 1, f - 3);
  painter.drawLine(g - 12, f - 5, g - 12, f - 1);
  painter.drawRect(QRect(QPoint(g + 6, f - 7), QPoint(g + 15 - 1, f + 2 - 1)));
  painter.drawLine(g + 8, f - 3, g + 13 - 1, f - 3);
}
