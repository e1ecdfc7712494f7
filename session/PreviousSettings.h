// The previous-settings file: the working settings of both sides and the
// chosen files with their rows, one record per line, ';' separated, code
// page 1251; a file name the code page cannot hold is written in UTF-8 behind
// a mark (EF BB BF), so that it is read back whole. Both functions do
// nothing with an empty path.
#pragma once

#include "platform/PlainString.h"

class COrbiqViewCore;

// Writes the two side lines and one line per row of the view; an output
// path ending in a blank or a tab is closed by a ';' so that the reader's
// trim leaves it whole. True when the file was written.
bool WritePreviousSettings(const CPlainString& path, const COrbiqViewCore& view);

// Reads the side lines into the view (a line of other than nine fields ends
// the reading with false; values already read stay), then empties the view's
// rows and, for every further line of exactly six fields, adds its record to
// them. True when both side lines were read.
bool ReadPreviousSettings(const CPlainString& path, COrbiqViewCore& view);
