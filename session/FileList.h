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

#include <cstddef>
#include <functional>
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

// What a run of rows did.
struct RowsRun {
  int failed = 0;      // rows without an output, the refused ones among them
  int lastResult = 1;  // the last row's result; 1 without rows
};

// The one run loop of the page and the batch command: the rows are checked
// together, each message goes to `show`, and every row that is not refused
// runs through the view's driver; `finished` hears each row's result.
RowsRun RunRows(COrbiqViewCore& view, std::vector<FileRowRecord>& rows, int english,
                const std::function<void(const CPlainString&)>& show,
                const std::function<void(std::size_t row, int result)>& finished = {});
