// Results of the program's modal dialogs.
#pragma once

enum DialogResult : int {
  IDOK = 1,
  IDCANCEL = 2,
};
