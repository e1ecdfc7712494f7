#include "session/ViewCommands.h"

#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

#include "engine/Types.h"
#include "platform/FilePath.h"
#include "platform/Texts.h"
#include "session/FileList.h"
#include "session/FileRowRecord.h"
#include "session/FormatInfo.h"
#include "session/PageRules.h"
#include "session/ShellHelpers.h"
#include "session/ViewCore.h"

namespace {

void Message(COrbiqViewCore& view, kx::TextId id, int english) {
  if (view.Dialogs())
    view.Dialogs()->ShowMessage(CPlainString(kx::Text(id, english)),
                                CPlainString(kx::Text(kx::TextId::PageAttention, english)));
}

}  // namespace

std::filesystem::path BuildOutputPath(const COrbiqViewCore& view, const std::filesystem::path& input) {
  const InputChoice& choice = view.Choice();
  const bool single = choice.count == 1;
  if (single && !choice.explicitOutputName.empty()) return choice.explicitOutputName;
  const int mode = single ? 0 : view.NameOptions().folderMode;
  const std::filesystem::path& folder = view.Folders().chosen;
  // Without a chosen folder there is no place for the output.
  if (mode != 0 && folder.empty()) return {};
  return OutputPathOf(input, folder, mode, view.NameOptions().suffix, FormatOfCode(choice.outputFormat).batchExtension);
}

int TransformChosenFiles(COrbiqViewCore& view, int* failed, int writeMapSheet) {
  const int english = view.App() ? view.App()->engbul : 1;
  const InputChoice& choice = view.Choice();
  const int count = std::min<int>(choice.count, static_cast<int>(view.Rows().Size()));
  FileList rows;
  for (int i = 0; i < count; ++i) {
    FileRowRecord row;
    row.InputFormat = choice.inputFormat;
    row.OutputFormat = choice.outputFormat;
    const std::filesystem::path& input = view.Rows()[static_cast<std::size_t>(i)].InputPath;
    std::filesystem::path output = BuildOutputPath(view, input);
    if (output.empty()) {
      // No folder was chosen: nothing is written anywhere.
      Message(view, kx::TextId::ViewChooseOutputFolder, english);
      if (failed) *failed = count;
      return 0;
    }
    row.InputPath = input;
    row.OutputPath = std::move(output);
    if (choice.inputFormat == FF_ASCII) {
      row.InputSwap = view.Settings().source.swap;
      row.OutputSwap = view.Settings().target.swap;
    }
    row.WriteMapSheet = writeMapSheet;
    rows.Add(row);
  }

  // Rows that would overwrite inputs or each other's files are refused
  // before any of them runs.
  const auto show = [&](const std::string& message) {
    if (view.Dialogs())
      view.Dialogs()->ShowMessageUtf8(message, CPlainString(kx::Text(kx::TextId::PageAttention, english)));
  };
  const RowsRun run = rows.Run(view, english, show);
  // Rows that left no log to say why, or failed for a full disk, are named
  // together.
  if (!run.rowMessages.empty()) {
    std::string said = run.rowMessages.front();
    for (std::size_t i = 1; i < run.rowMessages.size(); ++i) said += "\n" + run.rowMessages[i];
    show(said);
  }
  if (failed) *failed = run.failed;
  return run.lastResult;
}
