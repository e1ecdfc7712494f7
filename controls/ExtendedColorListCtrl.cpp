#include "controls/ExtendedColorListCtrl.h"

#include <algorithm>

#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>

CExtendedColorListCtrl::CExtendedColorListCtrl(QWidget* parent) : QWidget(parent) {
  grid_ = new CColorListCtrl(this);
  grid_->setObjectName(QStringLiteral("grid"));
  connect(grid_, &CColorListCtrl::CellChanged, this, [this](const CColorListCtrlChangeInfo& info) {
    CColorListCtrlChangeInfo forwarded = info;
    forwarded.window = this;
    emit CellChanged(forwarded);
  });
  connect(grid_, &CColorListCtrl::LButtonDown, this, &CExtendedColorListCtrl::LButtonDown);
  connect(grid_, &CColorListCtrl::ItemChanged, this, [this](int row, unsigned oldState, unsigned newState) {
    CColorListItemChangeInfo info;
    info.window = this;
    info.row = row;
    info.oldState = oldState;
    info.newState = newState;
    emit ItemChanged(info);
    emit ItemChangedDone();
  });
  connect(grid_, &CColorListCtrl::ColumnsCollapsed, this, [this] { UpdateScrollRange(); });
  connect(grid_, &CColorListCtrl::HeaderRClick, this, [this](int column, QPoint point) {
    CColorListHeaderRClickInfo info;
    info.column = column;
    info.point = point;
    emit HeaderRClick(info);
  });
}

CExtendedColorListCtrl::~CExtendedColorListCtrl() = default;

void CExtendedColorListCtrl::SetFrozenColumns(int count) {
  frozenColumns_ = count;
  grid_->SetFrozenColumns(count);
}

bool CExtendedColorListCtrl::Create(QWidget* parent, const QRect& rect) {
  if (parent) setParent(parent);
  if (frozenColumns_ > 0 && !bar_) {
    bar_ = new QScrollBar(Qt::Horizontal, this);
    bar_->setObjectName(QStringLiteral("frozenScrollBar"));
    bar_->setSingleStep(1);
    bar_->setPageStep(2);
    bar_->setRange(0, 0);
    connect(bar_, &QScrollBar::valueChanged, grid_, &CColorListCtrl::SetFirstScrollColumn);
  }
  if (rect.isValid()) setGeometry(rect);
  LayoutChildren();
  show();
  return true;
}

void CExtendedColorListCtrl::LayoutChildren() {
  const QRect client = rect();
  QRect gridRect = client;
  if (bar_) {
    const int barHeight = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar_);
    gridRect.setBottom(client.bottom() - barHeight);
    const int right = client.width() - barHeight - 4;
    bar_->setGeometry(0, gridRect.bottom() + 2, std::max(right, 0),
                      std::max(client.bottom() - gridRect.bottom() - 1, 0));
  }
  grid_->setGeometry(gridRect);
}

void CExtendedColorListCtrl::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutChildren();
}

int CExtendedColorListCtrl::AddColumn(int column, int width, int format, int type, const char* title) {
  return grid_->InsertColumn(column, width, format, type, title ? title : "");
}

int CExtendedColorListCtrl::SetFirstColumnWidths(int width0, int width1, int width2) {
  grid_->SetColumnWidth(0, width0);
  grid_->SetColumnWidth(1, width1);
  grid_->SetColumnWidth(2, width2);
  return 0;
}

void CExtendedColorListCtrl::UpdateScrollRange(int position) {
  const int count = grid_->CountScrollableColumns();
  if (!bar_) return;
  bar_->setRange(0, count);
  bar_->setValue(position);
  grid_->SetFirstScrollColumn(bar_->value());
}

void CExtendedColorListCtrl::UpdateScrollRange() {
  if (bar_) UpdateScrollRange(bar_->value());
}

void CExtendedColorListCtrl::Redraw() {
  update();
  grid_->viewport()->update();
  grid_->horizontalHeader()->viewport()->update();
}
