#include "session/OutputFolders.h"

#include "session/OutputFiles.h"
#include "session/ShellHelpers.h"

CPlainString SuffixOfMode(int suffixMode, const CPlainString& userSuffix) {
  return suffixMode == 0 ? CPlainString("_tr") : userSuffix;
}

std::filesystem::path InputsFolder(const std::filesystem::path& input) { return FolderOfPath(input); }

bool AsksOutputFolder(const OutputFolders& folders, int folderMode) {
  return (folderMode == 1 || folderMode == 2) && folders.output.empty();
}

void TakeChosenFolder(OutputFolders& folders, const std::filesystem::path& folder) {
  folders.chosen = folder;
  folders.output = folder;
}

bool TakeInputsFolder(OutputFolders& folders, int folderMode, const std::filesystem::path& inputsFolder) {
  if (folderMode == 0) {
    TakeChosenFolder(folders, inputsFolder);
    return true;
  }
  if (!folders.chosen.empty() && IsSameFileName(inputsFolder, folders.chosen)) {
    folders.output.clear();
    return false;
  }
  return true;
}

void FollowFolderMode(OutputFolders& folders, int folderMode, const std::filesystem::path* inputsFolder) {
  if (inputsFolder) {
    if (folderMode == 0)
      folders.chosen = *inputsFolder;
    else if (IsSameFileName(*inputsFolder, folders.chosen))
      folders.chosen.clear();
  }
  folders.output = folders.chosen;
}
