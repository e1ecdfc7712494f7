// The frame the small dialogs share: their main column and their buttons' size.
#pragma once

#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/DialogUnits.h"

// The dialog's main column, 7 dialog units from its edges and never smaller
// than what the texts of the language need.
inline QVBoxLayout* NewDialogColumn(QDialog* dialog, const CDialogUnits& du) {
  auto* layout = new QVBoxLayout(dialog);
  layout->setSizeConstraint(QLayout::SetMinimumSize);
  layout->setContentsMargins(du.X(7), du.Y(7), du.X(7), du.Y(7));
  return layout;
}

// A push button at least 50 x 14 dialog units.
inline void SetButtonSize(QPushButton* button, const CDialogUnits& du) { button->setMinimumSize(du.X(50), du.Y(14)); }
