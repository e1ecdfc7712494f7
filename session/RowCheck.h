// The rows of a run checked together before any of them runs: a row whose
// output is its input, whose input is not of the row's format, or whose
// output, log or projection file is a file of another row is refused; the
// others run. The page's Transform and the batch command use it.
//
// Names are compared as IsSameFileName does: one file on disk, or one
// absolute path letter case aside (folders shared with Windows, and names
// that differ only in case are one file there). A file set (a shapefile's
// .shp .shx .dbf .prj ..., a MIF file's .mid) is one name for each of its
// members.
#pragma once

#include <vector>

#include "platform/PlainString.h"
#include "session/FileRowRecord.h"

class COrbiqViewCore;

struct RowCheck {
  std::vector<char> refused;           // per row: not to be run
  std::vector<CPlainString> messages;  // what the user is told, in order
};

// `english` 1 English texts, otherwise Bulgarian. A row without an output
// name is left to the run, which refuses it.
RowCheck CheckRows(const COrbiqViewCore& view, const std::vector<FileRowRecord>& rows, int english);
