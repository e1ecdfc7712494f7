#include "session/ViewCommands.h"

#include <algorithm>
#include <vector>

#include "engine/Types.h"
#include "platform/FilePath.h"
#include "platform/Texts.h"
#include "session/FileRowRecord.h"
#include "session/FormatInfo.h"
#include "session/PageRules.h"
#include "session/RowCheck.h"
#include "session/ShellHelpers.h"
#include "session/ViewCore.h"

namespace {

void Message(COrbiqViewCore& view, kx::TextId id, int english) {
  if (view.Prompts())
    view.Prompts()->ShowMessage(CPlainString(kx::Text(id, english)),
                                CPlainString(kx::Text(kx::TextId::PageAttention, english)));
}

}  // namespace

CPlainString BuildOutputPath(const COrbiqViewCore& view, const CPlainString& input) {
  const bool single = view.FileCount == 1;
  if (single && !view.ExplicitOutputName.IsEmpty()) return view.ExplicitOutputName;
  const int mode = single ? 0 : view.FolderMode;
  // Without a chosen folder there is no place for the output.
  if (mode != 0 && view.ChosenFolder.IsEmpty()) return CPlainString("");
  return OutputPathOf(input, view.ChosenFolder, mode, view.SuffixText, FormatOfCode(view.OutputFormat).batchExtension);
}

int TransformChosenFiles(COrbiqViewCore& view, int* failed) {
  const int english = view.App() ? view.App()->engbul : 1;
  const int count = std::min<int>(view.FileCount, static_cast<int>(view.Files.size()));
  std::vector<FileRowRecord> rows;
  for (int i = 0; i < count; ++i) {
    FileRowRecord row;
    row.InputFormat = view.InputFormat;
    row.OutputFormat = view.OutputFormat;
    const CPlainString& input = view.Files[static_cast<std::size_t>(i)];
    const CPlainString output = BuildOutputPath(view, input);
    if (output.IsEmpty()) {
      // No folder was chosen: nothing is written anywhere.
      Message(view, kx::TextId::ViewChooseOutputFolder, english);
      if (failed) *failed = count;
      return 0;
    }
    row.InputPath = kx::PathFromText(input.View());
    row.OutputPath = kx::PathFromText(output.View());
    if (view.InputFormat == FF_ASCII) {
      row.InputSwap = view.Settings().source.swap;
      row.OutputSwap = view.Settings().target.swap;
    }
    // The run keeps the write-map-sheet flag as it is.
    if (view.App()) row.WriteMapSheet = view.App()->WriteTile;
    rows.push_back(row);
  }

  // Rows that would overwrite inputs or each other's files are refused
  // before any of them runs.
  const RowsRun run = RunRows(view, rows, english, [&](const CPlainString& message) {
    if (view.Prompts())
      view.Prompts()->ShowMessage(message, CPlainString(kx::Text(kx::TextId::PageAttention, english)));
  });
  if (failed) *failed = run.failed;
  return run.lastResult;
}
