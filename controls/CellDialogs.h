// The dialogs a grid's cells open: the colour dialog and the folder chooser.
// They are part of the program's one dialog service: the application's
// CAppDialogs implements them with real dialogs and hands itself to the
// grids; tests hand a grid a fake that answers without a modal loop. A grid
// without one opens neither.
#pragma once

#include "controls/WinDefs.h"
#include "platform/PlainString.h"

class QWidget;

class CellDialogs {
 public:
  virtual ~CellDialogs() = default;

  // The colour dialog from `initial`: true on OK, with the chosen colour.
  virtual bool ChooseColor(QWidget* owner, COLORREF initial, COLORREF* chosen) = 0;
  // The folder chooser from `start` in the language (1 English): the chosen
  // folder, or `start` when cancelled.
  virtual CPlainString ChooseFolder(QWidget* owner, const CPlainString& start, int language) = 0;
};
