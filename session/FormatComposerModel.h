// What the field-format composer holds and does, without its window: the
// working format, the preview rows of the selected file (a point text file or
// a shapefile's table), the shown fields, and the definition file (".fmt")
// beside the data, saved and deleted at once.
#pragma once

#include <filesystem>
#include <vector>

#include "formats/FieldFormat.h"
#include "session/ComposerRules.h"

class CFormatComposerModel {
 public:
  // What is known of the definition file beside the selected data file.
  enum DefinitionState { DS_UNKNOWN, DS_NOT_FOUND, DS_READ };

  static constexpr int kPreviewRows = 10;

  // A working copy of the format (its defined flag included), the files
  // offered and the caller's defined flag.
  void Start(const FieldFormat& source, const std::vector<std::filesystem::path>& paths, int definedFlag);

  bool IsTable() const { return format.fileKind == 9; }
  const std::filesystem::path* SelectedPath() const;

  // Previews the selected file with the format's options: the rows, then the
  // shown fields, from the definition file beside it (outside edit mode) or
  // the format's own fields when it is defined, else guessed from the rows.
  // A file that cannot be opened leaves no rows and no fields.
  void Load();
  // A new file chosen: edit mode off, the format's fields cleared, loaded.
  void SelectFile(int index);

  // The definition file of the selected file: the one beside it in any
  // letter case, else "<stem>.fmt". Empty without a selected file.
  std::filesystem::path DefinitionPath() const;

  // Writes the format as the definition file; false (nothing else changed)
  // when it cannot be written.
  bool Save();
  // Deletes the definition file; false when it stays.
  bool Delete();
  // Takes the shown fields when they hold the coordinates the data needs;
  // the defined flag says whether it did.
  void Accept();
  // No fields, not defined.
  void Reset();

  // Gives a column a new kind and name, in the shown fields, the format and
  // every preview row (the names row aside), each row adjusted again. The
  // first column cannot be a part of a previous field: it becomes text.
  void ChangeColumn(int column, FieldType kind, const CPlainString& name);

  FieldFormat format;
  std::vector<std::filesystem::path> files;
  int selected = -1;
  std::vector<kx::PreviewRow> rows;
  std::vector<FieldDef> shown;
  kx::CoordNames names;
  bool editMode = false;
  bool changed = false;      // the layout changed since it was read or saved
  bool fromFormat = false;   // the shown fields are the format's, not guessed
  bool optionsRead = false;  // the last load read options from a definition file
  int defined = 0;           // the flag handed back to the caller
  DefinitionState definition = DS_UNKNOWN;

 private:
  bool ReadDefinition();
  void UseFormatOrGuess(bool useFormat);
  void LoadText(const std::filesystem::path& path);
  void LoadTable(const std::filesystem::path& path);
  void SetFormatFields(const std::vector<FieldDef>& fields);
};
