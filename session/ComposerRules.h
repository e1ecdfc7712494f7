// The rules of the field-format composer without any window: splitting a
// preview line with the text qualifier, the kind of a piece, the layout guess
// over the preview rows, the adjustment of a row for coordinate pieces and
// parts of a previous field, and the test that a layout can be accepted.
// Texts are code page 1251.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "formats/FieldFormat.h"

namespace kx {

// One preview row: its pieces in line order.
using PreviewRow = std::vector<FieldValue>;

// A plain decimal number: digits, at most one '.', the letters E and e, a
// sign first or right after an E that no sign has followed yet; not empty,
// and one character alone may not be a sign. "E" and "1e" count.
bool IsNumberText(std::string_view text);

// FT_DATE_TIME, FT_DATE, FT_TIME, or FT_UNKNOWN when the text is none of them.
FieldType DateTimeKind(std::string_view text);
// FT_X for a whole angle (two markers), FT_PART_OF_PREVIOUS for a piece of
// one (a single marker), FT_UNKNOWN without a marker after the first character.
FieldType AngleKind(std::string_view text);
// The kind of a piece of a text line; `quoted` when it stood in qualifiers.
FieldType PieceKind(std::string_view text, bool quoted);

// Splits a line into pieces at any character of `delimiters`. A piece that
// starts with `qualifier` (0: none) and whose closing qualifier is followed
// by a delimiter or the end of the line is taken without its qualifiers;
// otherwise a piece ends at the next delimiter with its characters as they
// stand. A delimiter at the end of the line leaves an empty last piece.
// Empty pieces are FT_NOT_USED and vanish when the blank is a delimiter.
// Every piece has its start and end positions and its own text and end.
PreviewRow SplitPreviewLine(std::string_view line, std::string_view delimiters, char qualifier);

// Restores the pieces' texts and ends, keeps the first FT_X, turns the second
// into FT_Y and any further one into FT_UNKNOWN, then handles the parts of a
// previous field. `column` 0 or below: the first part of a run becomes X,
// else Y, while the row lacks them, and the following parts extend its end.
// Above 0: every part joins its text to the nearest piece before it that is
// neither a part nor unused; a part with no such piece becomes text.
void AdjustRow(PreviewRow& row, int column);

// Short names ("x", "y", "h" ...) of the coordinate type, naming guessed fields.
struct CoordNames {
  CPlainString x, y, h;
};
CoordNames ShortCoordNames(int coordType);
// The name of a column whose kind the field dialog changed from `startKind`
// (named `startName`) to `kind`: the kind's own name where it has one (x, y,
// h by the coordinate type, Date, Time ...), the start name back for the
// start kind, else the start name.
CPlainString FieldNameForKind(FieldType kind, FieldType startKind, const CPlainString& startName, int coordType);
// Long names of the kinds in the field dialog ("Coordinate x" ...).
CoordNames LongCoordNames(int coordType, int engbul);

// A column's title on screen: the names the composer gives ("Date", "Time",
// "DateTime", "PointNumber", "Field<n>") in the window's language (`engbul`
// 1 English, otherwise Bulgarian); any other name as it is. The format keeps
// the given names.
CPlainString ShownFieldName(const CPlainString& name, int engbul);

// The layout of the most frequent pattern of pieces among the rows (ties
// go to the pattern that reached its count first). Names from the first
// row with `firstRowNames`, else the kind's default name, else "Field%d".
// No rows, or no pieces in the winning pattern: no fields.
std::vector<FieldDef> GuessLayout(const std::vector<PreviewRow>& rows, bool firstRowNames, const CoordNames& names);

// A part of a previous field with no field before it to belong to becomes a
// text field of its own.
void GiveEveryPartAnOwner(std::vector<FieldDef>& fields);

// The coordinate layout of a list of fields (as GetCoordinateLayout).
CoordinateLayout LayoutOfFields(const std::vector<FieldDef>& fields);
// The layout may be accepted: X, Y and H; H alone; X and Y unless the data
// is geocentric (then H is needed too).
bool CanAcceptLayout(const std::vector<FieldDef>& fields, int coordType);

}  // namespace kx
