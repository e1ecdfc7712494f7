// Angles: the numeric forms of the angle formats, radians, printing and
// reading of degree-minute-second texts, and the direction between two
// plane points. Inside the engine every angle is in radians.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/PlainString.h"

// A value in the given AngleFormat to radians. Formats 0, 1 and 5 read packed
// DDDMMSS.s, 2 DDD.MMSSs, 3 decimal degrees, 4 DDDMM.m, 6 arc-seconds; any
// other format (metres) passes the value through unconverted.
double AngleToRadians(double value, int format);

// Whether a value of the format is a whole angle: its minutes and seconds,
// where the format has them (DDDMMSS.*, DDD.MMSS*, DDDMM.*, marked DMS), are
// below 60 as the format reads them. A value within the carry of printing
// below 60 (seconds from 59.9999995, DDDMM.* minutes from 59.999999995)
// counts as 60: no printed angle holds it. Other formats are always whole.
bool IsWholeAngleValue(double value, int format);

// Radians to the numeric value of the format (0 to 6); -999 for any other
// format.
double RadiansToAngle(double radians, int format);

// Prints a value given in the format's own numeric form (radians for format
// 8) with the given number of decimals; the sign is dropped. Formats 7 and
// unknown formats give "".
CPlainString FormatAngle(double value, int format, int decimals);

// The same text written into buf without allocating (no NUL is appended);
// returns its length, 0 when the text is empty or does not fit.
std::size_t FormatAngleTo(char* buf, std::size_t size, double value, int format, int decimals);

// The decimals of an angle format that keep the precision chosen in metres:
// the fewest decimals such that one unit of the last decimal, on the ground,
// is at most 10^-metreDecimals m. A degree is taken as 111320 m (any degree on
// the earth, at most 111.7 km, needs the same places), a minute as a sixtieth of it
// and a second as a sixtieth of that; so degrees take 6 decimals more than
// metres, minutes 4 and seconds 2. The decimals are those FormatAngle takes:
// of the degrees (DDD.*, radians printed as degrees), of the minutes
// (DDDMM.*) and of the seconds (DDDMMSS.*, DDD.MMSS*, marked DMS, seconds).
// Metres and unknown formats keep the metre decimals; a negative count is 0.
int AngleDecimals(int metreDecimals, int format);

// The same rule for the format's numeric value written as a plain number
// ("%.*f", as relative offsets are): a DDD.MMSS* number holds its seconds
// four places after its point, every other format as AngleDecimals.
int AngleValueDecimals(int metreDecimals, int format);

// Reads up to three groups of digits (degrees, minutes, seconds) from a free
// text such as 42°30'15,5" and returns the angle in radians; fewer groups are
// read from the right (42 30 is 42 minutes 30 seconds). The flag is kept for
// callers and does not change the result.
double ParseAngleText(const CPlainString& text, int flag = 0);

// Reads a degree text in the shape of the marked DMS format whole: three
// groups of digits, degrees (1 to 3 digits), minutes (1 or 2) and seconds (1
// or 2, with a decimal point or comma and decimals), each followed by blanks
// or by its own mark (degree sign, apostrophe, quote), blanks around them
// allowed. A mark in the wrong place, fewer or more groups, or anything else
// refuses the text (false, packed unchanged). packed gets the value as packed
// DDDMMSS.s; minutes and seconds are not judged here (IsWholeAngleValue).
bool ReadDmsText(std::string_view text, double* packed);

// Direction (radians, clockwise from north, 0 to 2 pi) and distance from
// (x1, y1) to (x2, y2); x is the northing, y the easting.
void PlaneDirectionDistance(double x1, double y1, double x2, double y2, double* azimuth, double* distance);
