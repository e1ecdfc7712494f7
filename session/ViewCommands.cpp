#include "session/ViewCommands.h"

#include <algorithm>

#include "engine/Types.h"
#include "platform/Texts.h"
#include "session/FileRowRecord.h"
#include "session/ShellHelpers.h"
#include "session/ViewCore.h"

namespace {

const char* BatchExtension(int code) {
  switch (code) {
    case FF_ASCII:
    case FF_ASSET:
      return ".txt";
    case FF_DXF:
      return ".dxf";
    case FF_MIF:
      return ".mif";
    case FF_CAD:
      return ".cad";
    case FF_ZEM:
      return ".zem";
    case FF_SHP:
      return ".shp";
    default:
      return nullptr;
  }
}

// The file name without its extension and the extension with its dot.
void SplitName(const CPlainString& name, CPlainString* stem, CPlainString* extension) {
  const int dot = name.ReverseFind('.');
  if (dot <= 0) {
    *stem = name;
    *extension = "";
  } else {
    *stem = name.Left(dot);
    *extension = name.Mid(dot);
  }
}

CPlainString InFolder(const CPlainString& folder, const CPlainString& name) {
  CPlainString path = folder;
  if (path.IsEmpty() || path.View().back() != '/') path.AppendChar('/');
  path.Append(name);
  return path;
}

void Message(COrbiqViewCore& view, kx::TextId id, int english) {
  if (view.Prompts())
    view.Prompts()->ShowMessage(CPlainString(kx::Text(id, english)),
                                CPlainString(kx::Text(kx::TextId::PageAttention, english)));
}

}  // namespace

CPlainString BuildOutputPath(const COrbiqViewCore& view, const CPlainString& input) {
  const bool single = view.FileCount == 1;
  if (single && !view.ExplicitOutputName.IsEmpty()) return view.ExplicitOutputName;
  CPlainString stem, extension;
  SplitName(FileNameOfPath(input), &stem, &extension);
  if (const char* ext = BatchExtension(view.OutputFormat)) extension = ext;
  int mode = single ? 0 : view.FolderMode;
  if (mode == 0) {
    const CPlainString folder = FolderOfPath(input);
    const CPlainString name = stem + view.SuffixText + extension;
    return folder.IsEmpty() ? name : InFolder(folder, name);
  }
  if (view.ChosenFolder.IsEmpty()) return CPlainString("");
  return InFolder(view.ChosenFolder, mode == 1 ? stem + view.SuffixText + extension : stem + extension);
}

int TransformChosenFiles(COrbiqViewCore& view, int* failed) {
  const int english = view.App() ? view.App()->engbul : 1;
  int result = 1;
  int failures = 0;
  const int count = std::min<int>(view.FileCount, static_cast<int>(view.Files.size()));
  for (int i = 0; i < count; ++i) {
    FileRowRecord row;
    row.InputFormat = view.InputFormat;
    row.OutputFormat = view.OutputFormat;
    row.InputPath = view.Files[static_cast<std::size_t>(i)];
    row.OutputPath = BuildOutputPath(view, row.InputPath);
    if (view.InputFormat == FF_ASCII) {
      row.InputSwap = view.InputSwap;
      row.OutputSwap = view.OutputSwap;
    }
    // The run keeps the write-map-sheet flag as it is.
    if (view.App()) row.WriteMapSheet = view.App()->WriteTile;
    if (row.OutputPath.IsEmpty()) {
      // No folder was chosen: nothing is written anywhere.
      Message(view, kx::TextId::ViewChooseOutputFolder, english);
      if (failed) *failed = count;
      return 0;
    }
    if (view.OutputIsInput(row)) {
      Message(view, kx::TextId::PageDifferentOutputName, english);
      result = 0;
    } else {
      result = view.TransformFileRow(&row);
    }
    if (!result) ++failures;
  }
  if (failed) *failed = failures;
  return result;
}
