// What the program's grids share with a report-style list view.
#pragma once

#include <QAbstractItemView>
#include <QHeaderView>
#include <QTableView>

// Whole rows selected, several at once; no editing through Qt's triggers, no
// tab moves between cells and no word wrap; no corner button, smooth
// sideways scrolling and no row header.
inline void SetReportListLook(QTableView* view) {
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setTabKeyNavigation(false);
  view->setWordWrap(false);
  view->setCornerButtonEnabled(false);
  view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  view->verticalHeader()->hide();
}
