#include "session/FileList.h"

#include "formats/RunSummary.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "platform/Cp1251.h"
#include "platform/FileOps.h"
#include "platform/FilePath.h"
#include "platform/Texts.h"
#include "prj/PrjFileInfo.h"
#include "session/OutputFiles.h"
#include "session/PageRules.h"
#include "session/ShellHelpers.h"
#include "session/ViewCore.h"

namespace fs = std::filesystem;

namespace {

// A file a row reads or writes; `members` names the other files of its set.
struct RowFile {
  fs::path path;
  const char* const* members = nullptr;
};

bool IsMember(const fs::path& path, const char* const* members) {
  if (!members) return false;
  const std::string ext = kx::TextFromPath(path.extension());
  if (ext.size() < 2) return false;
  for (const char* const* m = members; *m; ++m)
    if (CPlainString(ext.substr(1).c_str()).CompareNoCase(*m) == 0) return true;
  return false;
}

bool SameFile(const RowFile& a, const RowFile& b) {
  if (IsSameFileName(a.path, b.path)) return true;
  if (!a.members && !b.members) return false;
  if (!IsSameFileStem(a.path, b.path)) return false;
  return (a.members && b.members) || IsMember(b.path, a.members) || IsMember(a.path, b.members);
}

struct RowFiles {
  std::vector<RowFile> reads;
  std::vector<RowFile> writes;
};

RowFiles FilesOf(const COrbiqViewCore& view, const FileRowRecord& row, bool runs) {
  RowFiles files;
  const FileDriver* driver = view.FindFileDriver(row.InputFormat);
  const char* const* set = driver ? driver->Companions() : nullptr;
  files.reads.push_back({row.InputPath, set});
  if (!runs) return files;
  files.writes.push_back({row.OutputPath, set});
  files.writes.push_back({RunLogPath(row.InputPath, row.OutputPath), nullptr});
  if (driver && driver->WritesPrj()) files.writes.push_back({CompanionPrjPath(row.OutputPath), nullptr});
  return files;
}

bool HitsAny(const RowFile& mine, const std::vector<RowFile>& theirs) {
  for (const RowFile& other : theirs)
    if (SameFile(mine, other)) return true;
  return false;
}

// The first file row i writes that is a file of another row, and that row.
bool FindClash(const std::vector<RowFiles>& files, std::size_t i, const RowFile** mine, std::size_t* other) {
  for (const RowFile& file : files[i].writes)
    for (std::size_t j = 0; j < files.size(); ++j) {
      if (j == i || !(HitsAny(file, files[j].reads) || HitsAny(file, files[j].writes))) continue;
      *mine = &file;
      *other = j;
      return true;
    }
  return false;
}

// Why the file could not be written (UTF-8): a full disk, its folder, or the
// system's word for the error.
std::string WhyNotWritten(const fs::path& file, const std::error_code& error, int english) {
  if (IsDiskFullError(error)) return kx::Cp1251ToUtf8(kx::Text(kx::TextId::ReasonDiskFull, english));
  if (const CPlainString why = WhyFileCannotBeWritten(file, english); !why.IsEmpty())
    return kx::Cp1251ToUtf8(why.View());
  return error ? error.message() : std::string();
}

// Why a row that ran left no log, the files named whole (UTF-8); "" when
// its log is there to say why.
std::string WhyNoRowLog(const COrbiqViewCore& view, const FileRowRecord& row, int english) {
  const char* input = row.InputPath.c_str();
  if (row.OutputPath.empty()) return TextNamingFiles(kx::TextId::RowNoOutputName, english, input);
  const fs::path log = RunLogPath(row.InputPath, row.OutputPath);
  if (view.RowLog().written) return {};
  if (const std::string why = WhyNotWritten(log, view.RowLog().error, english); !why.empty())
    return TextNamingFiles(kx::TextId::PageRowLogNotWritten, english, log.c_str(), why.c_str());
  // The driver's refusals before its log.
  const FileDriver* driver = view.FindFileDriver(row.InputFormat);
  if (driver && !IsOfKind(driver->Format(), row.InputPath))
    return TextNamingFiles(driver->Format().notOfThisKind, english, input);
  return TextNamingFiles(kx::TextId::RowOutputIsInput, english, input);
}

}  // namespace

FileList::FileList(std::vector<FileRowRecord> rows) : rows_(std::move(rows)) {
  for (FileRowRecord& row : rows_) row.OutputPath = WrittenOutputPath(row.InputFormat, row.OutputPath);
}

std::size_t FileList::Add(const FileRowRecord& row) {
  rows_.push_back(row);
  rows_.back().OutputPath = WrittenOutputPath(row.InputFormat, row.OutputPath);
  return rows_.size() - 1;
}

std::size_t FileList::AddInput(const fs::path& input, int inputFormat, int outputFormat, int swap,
                               const OutputNaming& naming) {
  FileRowRecord row;
  row.InputFormat = inputFormat;
  row.OutputFormat = outputFormat;
  row.InputPath = input;
  row.OutputPath = BuildRowOutputPath(input, naming.folder, naming.folderMode, naming.suffix);
  if (swap) row.InputSwap = row.OutputSwap = swap;
  return Add(row);
}

void FileList::Remove(std::size_t i) {
  if (i < rows_.size()) rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(i));
}

bool FileList::SetOutput(std::size_t i, const fs::path& output) {
  if (i >= rows_.size()) return false;
  const fs::path written = WrittenOutputPath(rows_[i].InputFormat, output);
  const bool renamed = rows_[i].OutputPath != written;
  rows_[i].OutputPath = written;
  return renamed;
}

void FileList::SetOutputSwap(std::size_t i, int swap) {
  if (i < rows_.size()) rows_[i].OutputSwap = swap;
}

void FileList::SetWriteMapSheet(int flag) {
  for (FileRowRecord& row : rows_) row.WriteMapSheet = flag;
}

RowCheck FileList::Check(const COrbiqViewCore& view, int english) const {
  const std::vector<FileRowRecord>& rows = rows_;
  RowCheck check;
  check.refused.assign(rows.size(), 0);
  std::vector<char> runs(rows.size(), 0);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const FileRowRecord& row = rows[i];
    if (row.OutputPath.empty()) continue;  // the run says there is no output name
    if (view.OutputIsInput(row)) {
      check.refused[i] = 1;
      check.messages.push_back(kx::Cp1251ToUtf8(kx::Text(kx::TextId::PageDifferentOutputName, english)));
      continue;
    }
    const FileDriver* driver = view.FindFileDriver(row.InputFormat);
    if (driver && !IsOfKind(driver->Format(), row.InputPath)) {
      check.refused[i] = 1;
      check.messages.push_back(TextNamingFiles(driver->Format().notOfThisKind, english, row.InputPath.c_str()));
      continue;
    }
    runs[i] = 1;
  }

  std::vector<RowFiles> files;
  files.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) files.push_back(FilesOf(view, rows[i], runs[i] != 0));

  std::string clashes;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!runs[i]) continue;
    const RowFile* mine = nullptr;
    std::size_t other = 0;
    if (!FindClash(files, i, &mine, &other)) continue;
    check.refused[i] = 1;
    clashes += "\n";
    clashes += TextNamingFiles(kx::TextId::RowSharesFile, english, static_cast<int>(i) + 1,
                               mine->path.filename().c_str(), static_cast<int>(other) + 1);
  }
  if (!clashes.empty())
    check.messages.push_back(kx::Cp1251ToUtf8(kx::Text(kx::TextId::RowsShareFiles, english)) + clashes);
  return check;
}

RowsRun FileList::Run(COrbiqViewCore& view, int english, const std::function<void(const std::string&)>& show,
                      const std::function<void(std::size_t row, int result, bool logged)>& finished) {
  std::vector<FileRowRecord>& rows = rows_;
  const RowCheck check = Check(view, english);
  if (show)
    for (const std::string& message : check.messages) show(message);
  RowsRun run;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (view.StopsAfterRow()) {
      run.notRun = static_cast<int>(rows.size() - i);
      break;
    }
    const bool runs = !check.refused[i];
    run.lastResult = runs ? view.TransformFileRow(&rows[i]) : 0;
    if (!run.lastResult) ++run.failed;
    if (run.lastResult == kRowPartial) ++run.partial;
    if (runs) {
      if (std::string why = WhyNoRowLog(view, rows[i], english); !why.empty())
        run.rowMessages.push_back(why);
      else if (!run.lastResult && view.RunResult().reason == RunReason::DiskFull)
        run.rowMessages.push_back(TextNamingFiles(kx::TextId::RowDiskFull, english, rows[i].OutputPath.c_str()));
    }
    if (finished) finished(i, run.lastResult, runs && view.RowLog().written);
  }
  return run;
}
