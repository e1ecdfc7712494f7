// The rows of the transformation page and of the batch command: each chosen
// input with its output, format codes, swaps and "Save nomenclature" flag,
// held by value. The grid shows the list; the list's rules are its own:
// rows are added with their output names, removed, renamed, checked against
// each other and run.
//
// The check: a row whose output is its input, whose input is not of the
// row's format, or whose output, log or projection file is a file of another
// row is refused; the others run. Names are compared as IsSameFileName does:
// one file on disk, or one absolute path letter case aside (folders shared
// with Windows, and names that differ only in case are one file there). A
// file set (a shapefile's .shp .shx .dbf .prj ..., a MIF file's .mid) is one
// name for each of its members.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/PlainString.h"
#include "session/FileRowRecord.h"

class COrbiqViewCore;

struct RowCheck {
  std::vector<char> refused;          // per row: not to be run
  std::vector<std::string> messages;  // what the user is told, in order; UTF-8, files named whole
};

// What a run of rows did.
struct RowsRun {
  int failed = 0;      // rows without an output, the refused ones among them
  int partial = 0;     // rows whose output is short of what was asked (kRowPartial)
  int lastResult = 1;  // the last row's result (a RowOutcome); 1 without rows
  int notRun = 0;      // rows after a stop (COrbiqViewCore::StopAfterRow): not run, not heard of
  // Why each row that ran left no log (so that nothing else says why), in
  // row order: no output name, a log that cannot be written, a refusal.
  // UTF-8, the files named whole.
  std::vector<std::string> notLogged;
};

// How the outputs of added inputs are named (see BuildRowOutputPath).
struct OutputNaming {
  std::filesystem::path folder;  // the output folder of folder modes 1 and 2
  int folderMode = 0;
  CPlainString suffix;
};

class FileList {
 public:
  FileList() = default;
  explicit FileList(std::vector<FileRowRecord> rows) : rows_(std::move(rows)) {}

  std::size_t Size() const { return rows_.size(); }
  bool Empty() const { return rows_.empty(); }
  // Row i; i below Size().
  const FileRowRecord& operator[](std::size_t i) const { return rows_[i]; }
  // Row i, or null past the end.
  const FileRowRecord* Find(std::size_t i) const { return i < rows_.size() ? &rows_[i] : nullptr; }
  const std::vector<FileRowRecord>& Rows() const { return rows_; }

  // Appends the row; its index.
  std::size_t Add(const FileRowRecord& row);
  // Appends a row of the input with the given codes, its output named by
  // `naming`; a non-zero `swap` swaps both sides. Its index.
  std::size_t AddInput(const std::filesystem::path& input, int inputFormat, int outputFormat, int swap,
                       const OutputNaming& naming);
  // Removes row i (nothing past the end).
  void Remove(std::size_t i);
  void Clear() { rows_.clear(); }
  // Names row i's output; true when the name changed, so that its last
  // outcome is no outcome of this output. Nothing past the end.
  bool SetOutput(std::size_t i, const std::filesystem::path& output);
  // Row i's output swap (nothing past the end).
  void SetOutputSwap(std::size_t i, int swap);
  // "Save nomenclature" of every row.
  void SetWriteMapSheet(int flag);

  // The rows checked together. `english` 1 English texts, otherwise
  // Bulgarian. A row without an output name is left to the run, which
  // refuses it.
  RowCheck Check(const COrbiqViewCore& view, int english) const;
  // The one run loop of the page and the batch command: the rows are checked
  // together, each message goes to `show`, and every row that is not refused
  // runs through the view's driver; `finished` hears each row's result. A
  // row that ran without leaving its log is named in `notLogged`. A stop
  // the view is asked for while a row runs ends the run after that row.
  RowsRun Run(COrbiqViewCore& view, int english, const std::function<void(const std::string&)>& show,
              const std::function<void(std::size_t row, int result)>& finished = {});

 private:
  std::vector<FileRowRecord> rows_;
};
