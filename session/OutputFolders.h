// Where the outputs of the chosen files go: the file-name options and the
// chosen and output folders, with the rules between them that decide which
// folder becomes the output folder when inputs are chosen or the options
// change, and when it is forgotten.
#pragma once

#include <filesystem>

#include "platform/PlainString.h"

// The options of the file-name dialog.
struct FileNameOptions {
  int folderMode = 0;   // 0 beside the input, 1 the chosen folder with the suffix, 2 the chosen folder
  int suffixMode = 0;   // 0 the standard suffix, 1 the user's
  CPlainString suffix;  // the suffix the outputs carry
};

// The suffix of the suffix mode: the standard "_tr" in mode 0, the user's
// text otherwise.
CPlainString SuffixOfMode(int suffixMode, const CPlainString& userSuffix);

struct OutputFolders {
  std::filesystem::path chosen;  // last chosen in a folder dialog; the inputs' folder in mode 0
  std::filesystem::path output;  // of the outputs; empty asks for one in modes 1 and 2
};

// The folder of an input: its path up to the last '/', empty for a name
// without a folder (FolderOfPath).
std::filesystem::path InputsFolder(const std::filesystem::path& input);

// True when a choice of inputs first asks for the output folder: modes 1 and
// 2 without one.
bool AsksOutputFolder(const OutputFolders& folders, int folderMode);
// A folder the user chose: it is the chosen and the output folder.
void TakeChosenFolder(OutputFolders& folders, const std::filesystem::path& folder);
// The folder of newly chosen inputs. Mode 0: it becomes the chosen and the
// output folder. Modes 1 and 2: when it is the chosen folder (one file by
// IsSameFileName) the outputs would land on the inputs, so the choice is
// refused and the output folder forgotten, that the next choice asks again:
// false.
bool TakeInputsFolder(OutputFolders& folders, int folderMode, const std::filesystem::path& inputsFolder);
// The file-name options changed. With inputs (their folder given), mode 0
// takes their folder as the chosen one and modes 1 and 2 forget a chosen
// folder that is theirs. The output folder then is the chosen one.
void FollowFolderMode(OutputFolders& folders, int folderMode, const std::filesystem::path* inputsFolder);
