// User-defined layouts of point text files: the fields of a line with their
// kinds, the delimiters between them and the text qualifier around a field
// that holds a delimiter; splitting a line into typed values, finding and
// replacing its coordinates and joining it again; and the definition file
// (".fmt") kept beside the data.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/PlainString.h"

// The kind of a field; the value is its place in the composer's list. Only
// X, Y, H and the part of the previous field change what the transformers do.
enum FieldType : int {
  FT_UNKNOWN = 0,  // a quoted piece of this type is split as text
  FT_NUMBER = 1,
  FT_TEXT = 2,
  FT_X = 3,                 // first coordinate: northing, latitude or X
  FT_Y = 4,                 // second coordinate: easting, longitude or Y
  FT_H = 5,                 // height, or third coordinate
  FT_PART_OF_PREVIOUS = 6,  // the piece belongs to the field before it (a name with a blank)
  FT_NOT_USED = 7,
  FT_DATE = 8,
  FT_TIME = 9,
  FT_DATE_TIME = 10,
  FT_POINT_NUMBER = 11,
};

enum CoordinateLayout : int {
  CL_NONE = 0,
  CL_XY = 1,      // X and Y, no height
  CL_XYH = 2,     // X, Y and H
  CL_H_ONLY = 3,  // a height without both X and Y
};

struct FieldDef {
  FieldType type = FT_UNKNOWN;
  CPlainString name;
  int columnWidth = 0;  // width of the composer's column
  int spare1 = 0;       // carried through copies and files, never interpreted
  int spare2 = 0;
};

// A format owns its FieldDef records; copies go through CopyFieldFormat.
struct FieldFormat {
  FieldFormat() = default;
  ~FieldFormat();
  FieldFormat(const FieldFormat&) = delete;
  FieldFormat& operator=(const FieldFormat&) = delete;

  int english = 1;        // language of the composer while it edits this format
  int firstRowNames = 0;  // the data's first line names the fields (kept, not acted on)
  CPlainString textQualifier{"\""};
  int tab = 1;  // delimiter flags
  int semicolon = 0;
  int comma = 0;
  int space = 1;  // also makes empty pieces vanish
  int other = 0;
  CPlainString otherChars;
  CPointerArray fields;  // FieldDef*, in file order
  int defined = 0;       // a definition is in force
  int fileKind = 0;      // FileFormatCode of the data: 1 point text, 9 a shapefile's table
  int coordType = 0;     // CoordType of the data
};

// One piece of a split line.
struct FieldValue {
  FieldType type = FT_UNKNOWN;
  long long start = 0;   // first character in the line (a quoted piece: its opening qualifier)
  long long end = 0;     // last character; grows when later pieces join this value
  std::string text;      // without qualifiers; the transformers replace it
  std::string ownText;   // the text as the split made it
  long long ownEnd = 0;  // the end of the value's own piece
};

// The values of a split line. The array owns its records. Emptying it
// (InitPtrArray) keeps them for the next line, so a file split line after
// line allocates nothing once its longest line has been seen.
class FieldValueArray {
 public:
  FieldValueArray() = default;
  FieldValueArray(const FieldValueArray&) = delete;
  FieldValueArray& operator=(const FieldValueArray&) = delete;

  std::uint64_t GetCount() const { return count_; }
  // Null past the count.
  FieldValue* GetAt(std::uint64_t index) const { return index < count_ ? items_[index].get() : nullptr; }
  // A value with empty texts and zero positions at the end.
  FieldValue* AddNew();
  // Appends a record the array then owns.
  void Add(std::unique_ptr<FieldValue> value);
  // Count 0; the records stay for reuse.
  void RemoveAll() { count_ = 0; }
  // Deletes every record, the last first.
  void FreeAll();

 private:
  std::vector<std::unique_ptr<FieldValue>> items_;
  std::uint64_t count_ = 0;
};

void FieldFormatInit(FieldFormat& format);
void FieldFormatFree(FieldFormat& format);
// Deletes every field (the last first) and clears the defined flag.
void ClearFieldDefs(FieldFormat& format);
// Non-zero: defined when the format has a field. Zero: fields deleted, undefined.
void SetFieldFormatDefined(FieldFormat& format, int flag);
// The field record at the index, null past the count.
FieldDef* GetFieldDef(const FieldFormat& format, std::uint64_t index);
// Appends a copy of the record.
void AddFieldDef(FieldFormat& format, const FieldDef& def);
// Replaces the fields with copies of the source's FieldDef records.
void CopyFieldDefs(FieldFormat& format, const CPointerArray& source);
// Copies everything; the target is defined when it has fields. 0.
int CopyFieldFormatTo(const FieldFormat& source, FieldFormat& target);
// Copies everything; the target takes the source's defined flag (an
// undefined source leaves the target without fields). 0.
int CopyFieldFormat(FieldFormat& target, const FieldFormat& source);

// Default name of a new field of the type; X, Y and H take the names given.
CPlainString GetFieldTypeName(int type, const CPlainString& xName, const CPlainString& yName,
                              const CPlainString& hName);
CoordinateLayout GetCoordinateLayout(const FieldFormat& format);
// Index of the first height field, -1 when there is none.
int FindHeightField(const FieldFormat& format);
// Tab, ";", ",", blank, then the other characters, each when its flag is set.
CPlainString GetDelimiterSet(const FieldFormat& format);

// Appends one value per field the line uses (see the .cpp for the rules). 0.
int SplitFieldLine(const FieldFormat& format, std::string_view line, FieldValueArray& values);
// The texts of the values that are not parts of a previous field, tab-separated.
void JoinFieldValues(const FieldValueArray& values, std::string& row);
std::string JoinFieldValues(const FieldValueArray& values);
// The texts of the pair's X and Y (the system asks for pair 0) and of the last
// height of the line. -1: neither a complete pair nor a height (the outputs
// are untouched); 0: a height only; 1: a pair. X and Y are set only with a
// pair, H only when the line has a height value.
int GetCoordinatePair(const FieldValueArray& values, std::string& x, std::string& y, std::string& h,
                      int pairNumber = 0);
// The indexes (fields of the line, from 0) of the values GetCoordinatePair
// reads; -1 for one it does not.
struct CoordinateFieldIndexes {
  long long x = -1, y = -1, h = -1;
};
CoordinateFieldIndexes FindCoordinateFields(const FieldValueArray& values, int pairNumber = 0);
// Writes new texts into the values GetCoordinatePair reads; creates none.
int PutCoordinatePair(FieldValueArray& values, std::string_view x, std::string_view y, std::string_view h,
                      int pairNumber = 0);

void InitPtrArray(FieldValueArray& values);
void FreeFieldValues(FieldValueArray& values);
void AddPtrArrayItem(FieldValueArray& values, std::unique_ptr<FieldValue> value);

// Reads a definition file (plain, UTF-8 or UTF-16) into the format: 0, or -1
// (the format unchanged) when the file cannot be opened.
int ReadFieldFormatFile(FieldFormat& format, const std::filesystem::path& path);
// Writes the format as a definition file (CR LF line ends): 0, or -1 when it
// cannot be written, in which case no file is left (an old one stays).
int WriteFieldFormatFile(const FieldFormat& format, const std::filesystem::path& path);
