#include "controls/ColorListHeaderCtrl.h"

#include "controls/ColorListCtrl.h"

CColorListHeaderCtrl::CColorListHeaderCtrl(CColorListCtrl* grid) : QHeaderView(Qt::Horizontal, grid), grid_(grid) {
  setSectionsClickable(true);
  setSectionsMovable(false);
  setHighlightSections(false);
  setStretchLastSection(false);
  setMinimumSectionSize(0);
  setSectionResizeMode(QHeaderView::Fixed);
  setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  connect(this, &QHeaderView::sectionClicked, grid_, [this](int column) { grid_->SortByColumn(column); });
}
