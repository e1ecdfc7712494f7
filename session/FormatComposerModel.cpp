#include "session/FormatComposerModel.h"

#include <algorithm>
#include <string>

#include "formats/SHPFormat.h"
#include "platform/FileOps.h"
#include "platform/NumberText.h"
#include "platform/StdioFileEx.h"

using kx::PreviewRow;

namespace {

std::vector<FieldDef> FieldsOf(const FieldFormat& format) {
  std::vector<FieldDef> fields;
  for (std::uint64_t i = 0; i < format.fields.GetCount(); ++i)
    if (const FieldDef* def = GetFieldDef(format, i)) fields.push_back(*def);
  return fields;
}

char QualifierOf(const FieldFormat& format) {
  return format.textQualifier.IsEmpty() ? '\0' : format.textQualifier.GetAt(0);
}

FieldValue TablePiece(std::string text, FieldType kind) {
  FieldValue piece;
  piece.type = kind;
  piece.start = -1;
  piece.end = -1;
  piece.ownEnd = -1;
  piece.text = std::move(text);
  piece.ownText = piece.text;
  return piece;
}

}  // namespace

void CFormatComposerModel::Start(const FieldFormat& source, const std::vector<std::filesystem::path>& paths,
                                 int definedFlag) {
  CopyFieldFormat(format, source);
  files = paths;
  defined = definedFlag;
  selected = files.empty() ? -1 : 0;
  names = kx::ShortCoordNames(format.coordType);
  if (IsTable()) format.firstRowNames = 1;  // the names come from the table
}

const std::filesystem::path* CFormatComposerModel::SelectedPath() const {
  if (selected < 0 || static_cast<std::size_t>(selected) >= files.size()) return nullptr;
  return &files[static_cast<std::size_t>(selected)];
}

std::filesystem::path CFormatComposerModel::DefinitionPath() const {
  const std::filesystem::path* path = SelectedPath();
  if (!path) return {};
  std::filesystem::path found = kx::FindCompanion(*path, "fmt");
  if (!found.empty()) return found;
  return std::filesystem::path(*path).replace_extension("fmt");
}

void CFormatComposerModel::SelectFile(int index) {
  selected = index;
  editMode = false;
  ClearFieldDefs(format);
  Load();
}

void CFormatComposerModel::Load() {
  rows.clear();
  shown.clear();
  fromFormat = false;
  optionsRead = false;
  const std::filesystem::path* path = SelectedPath();
  if (!path) return;
  if (IsTable())
    LoadTable(*path);
  else
    LoadText(*path);
}

bool CFormatComposerModel::ReadDefinition() {
  const std::filesystem::path path = kx::FindCompanion(*SelectedPath(), "fmt");
  // The file describes fields and delimiters; what the data is stays the caller's.
  const int fileKind = format.fileKind;
  const int coordType = format.coordType;
  const bool read = !path.empty() && ReadFieldFormatFile(format, path) == 0;
  format.fileKind = fileKind;
  format.coordType = coordType;
  if (IsTable()) format.firstRowNames = 1;
  definition = read ? DS_READ : DS_NOT_FOUND;
  if (read) {
    changed = false;
    optionsRead = true;
  }
  return read;
}

void CFormatComposerModel::UseFormatOrGuess(bool useFormat) {
  if (useFormat) {
    shown = FieldsOf(format);
    fromFormat = true;
    return;
  }
  shown = kx::GuessLayout(rows, format.firstRowNames != 0, names);
  SetFormatFields(shown);
  SetFieldFormatDefined(format, 1);
}

void CFormatComposerModel::LoadText(const std::filesystem::path& path) {
  CStdioFileEx file;
  if (!file.Open(path, CStdioFileEx::modeRead | CStdioFileEx::typeText)) return;
  bool useFormat = false;
  if (!editMode) useFormat = ReadDefinition() || format.defined != 0;
  const CPlainString delimiters = GetDelimiterSet(format);
  const char qualifier = QualifierOf(format);
  FieldValueArray values;
  std::string line;
  while (rows.size() < kPreviewRows && file.ReadString(line)) {
    if (useFormat) {
      values.RemoveAll();
      SplitFieldLine(format, line, values);
      PreviewRow row;
      for (std::uint64_t i = 0; i < values.GetCount(); ++i) row.push_back(*values.GetAt(i));
      rows.push_back(std::move(row));
    } else {
      PreviewRow row = kx::SplitPreviewLine(line, delimiters.View(), qualifier);
      kx::AdjustRow(row, 0);
      rows.push_back(std::move(row));
    }
  }
  UseFormatOrGuess(useFormat);
}

void CFormatComposerModel::LoadTable(const std::filesystem::path& path) {
  CSHPFormat shp;
  // Read-only: the preview never opens user data for writing.
  DBFHandle table = shp.OpenDbf(path, "rb");
  if (!table) return;
  bool useFormat = false;
  if (!editMode) useFormat = ReadDefinition() || format.defined != 0;
  const int fieldCount = std::max(shp.GetFieldCount(table), 0);
  const int recordCount = std::min(std::max(shp.GetRecordCount(table), 0), kPreviewRows);
  std::vector<PreviewRow> records;
  for (int r = 0; r < recordCount; ++r) {
    PreviewRow row;
    for (int f = 0; f < fieldCount; ++f) {
      switch (shp.GetFieldInfo(table, f, nullptr, nullptr, nullptr)) {
        case FTString: {
          CPlainString text = shp.ReadStringAttribute(table, r, f);
          FieldType kind = kx::DateTimeKind(text.View());
          row.push_back(TablePiece(std::string(text.View()), kind == FT_UNKNOWN ? FT_TEXT : kind));
          break;
        }
        case FTInteger:
          row.push_back(TablePiece(std::to_string(shp.ReadIntegerAttribute(table, r, f)), FT_NUMBER));
          break;
        case FTDouble:
          row.push_back(TablePiece(kx::FixedText(shp.ReadDoubleAttribute(table, r, f), 6), FT_NUMBER));
          break;
        default:  // logical and the rest: nothing the preview can show
          row.push_back(TablePiece(std::string(), FT_UNKNOWN));
          break;
      }
    }
    records.push_back(std::move(row));
  }
  PreviewRow header;
  for (int f = 0; f < fieldCount; ++f) {
    CPlainString name;
    const DBFFieldType type = shp.GetFieldInfo(table, f, &name, nullptr, nullptr);
    FieldType kind = FT_UNKNOWN;
    if (!records.empty())
      kind = records.front()[static_cast<std::size_t>(f)].type;
    else if (type == FTString)
      kind = FT_TEXT;
    else if (type == FTInteger || type == FTDouble)
      kind = FT_NUMBER;
    header.push_back(TablePiece(std::string(name.View()), kind));
  }
  shp.CloseDbf(table);
  rows.push_back(std::move(header));
  for (PreviewRow& row : records) rows.push_back(std::move(row));
  UseFormatOrGuess(useFormat);
}

void CFormatComposerModel::SetFormatFields(const std::vector<FieldDef>& fields) {
  const int wasDefined = format.defined;
  ClearFieldDefs(format);
  for (const FieldDef& def : fields) AddFieldDef(format, def);
  format.defined = wasDefined && !fields.empty() ? 1 : 0;
}

bool CFormatComposerModel::Save() {
  const std::filesystem::path path = DefinitionPath();
  if (path.empty() || WriteFieldFormatFile(format, path) != 0) return false;
  changed = false;
  definition = DS_READ;
  defined = 1;
  return true;
}

bool CFormatComposerModel::Delete() {
  if (!SelectedPath()) return false;
  const std::filesystem::path path = kx::FindCompanion(*SelectedPath(), "fmt");
  if (!path.empty() && !kx::RemoveFile(path)) return false;
  if (path.empty()) {
    // A folder in the way of the name is no file to delete, and stays.
    const std::filesystem::path plain = DefinitionPath();
    std::error_code ec;
    if (std::filesystem::exists(plain, ec)) return false;
  }
  changed = true;
  definition = DS_NOT_FOUND;
  defined = 0;
  return true;
}

void CFormatComposerModel::Accept() {
  if (kx::CanAcceptLayout(shown, format.coordType)) {
    SetFormatFields(shown);
    SetFieldFormatDefined(format, 1);
    defined = 1;
  } else {
    defined = 0;
  }
}

void CFormatComposerModel::Reset() {
  SetFieldFormatDefined(format, 0);
  defined = 0;
}

void CFormatComposerModel::ChangeColumn(int column, FieldType kind, const CPlainString& name) {
  if (column < 0 || static_cast<std::size_t>(column) >= shown.size()) return;
  if (column == 0 && kind == FT_PART_OF_PREVIOUS) kind = FT_TEXT;  // nothing before it to belong to
  shown[static_cast<std::size_t>(column)].type = kind;
  shown[static_cast<std::size_t>(column)].name = name;
  SetFormatFields(shown);
  for (std::size_t r = format.firstRowNames ? 1 : 0; r < rows.size(); ++r) {
    PreviewRow& row = rows[r];
    if (static_cast<std::size_t>(column) >= row.size()) continue;
    row[static_cast<std::size_t>(column)].type = kind;
    kx::AdjustRow(row, column);
  }
  changed = true;
}
