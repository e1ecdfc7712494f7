// The MIF library: reads and writes the graphic objects of MapInfo
// interchange (".mif") files for the MIF transformer, which loads it by name
// at run time. C entry points, exported from the shared library.
//
// Records as MIFExtractLine hands them out, one per call:
//   0 None                      (no coordinates)
//   1 Point x y                 (first point)
//   2 Line x1 y1 x2 y2          (first and second point)
//   3 Rect x1 y1 x2 y2          (two corners)
//   4 Pline, 5 Region, 6 Text, 7 Arc, 8 Ellipse, 9 Roundrect, 10 Multipoint,
//   11 Collection: the start of the object, x1 = the number of its
//   coordinate pairs, y1 = the number of its angles (an arc's two, a text's
//   "Angle"); then each pair as a record of type 1 with an empty name, in
//   reading order: vertices of every section and part, corners, the text's
//   anchor corners, its "Label Line" end and a "Center" point.
// x is the easting (or longitude), y the northing (or latitude), as in the
// file. The name text of an object is what follows its coordinates (its
// style clauses: Pen, Brush, Symbol, ...) verbatim, lines joined by '\n',
// at most 303 bytes, cut only between whole lines.
//
// A file created after one was opened writes that file's objects back: the
// records are exported in the order they were read (a start record with x1
// = the rotation in degrees for the object's angles, then its pairs), and
// each object is written when its last pair is in, with its text as read
// and only its numbers replaced (line ends CR LF). A file created without
// one writes objects of type 0 to 3 from the name and coordinates alone.
#pragma once

#if defined(__GNUC__)
#define MIFEXTRACT_API __attribute__((visibility("default")))
#else
#define MIFEXTRACT_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Size of the name buffer MIFExtractLine fills, the terminating NUL included.
#define MIFEXTRACT_NAME_SIZE 304

// Opens a ".mif" file for reading and reads its header up to "Data". The
// header is kept as the one the next MIFCreate writes. A handle, -1 when the
// file cannot be read or is not a MIF file.
MIFEXTRACT_API int MIFOpen(const char* path);

// Creates a ".mif" file with the header of the file opened last (a plain
// header without columns when none was), ready for objects. A handle, -1 when
// it cannot be created or names a file open for reading.
MIFEXTRACT_API int MIFCreate(const char* path);

// Reads the next object: its type, its name text (a buffer of
// MIFEXTRACT_NAME_SIZE bytes, zero-terminated) and the coordinates of its
// first and second point. 0 when an object was read, 1 at the end of the
// objects, -1 for a body that cannot be read (or a bad handle or argument).
MIFEXTRACT_API int MIFExtractLine(int handle, int* type, char* name, double* x1, double* y1, double* x2, double* y2);

// Exports a record (see above). 0 when taken, -1 for a record that does not
// match the object read, a type the file cannot write, a coordinate that is
// not finite, a bad handle or a write error.
MIFEXTRACT_API int MIFExportLine(int handle, int type, const char* name, double x1, double y1, double x2, double y2);

// Closes a handle. 0, or -1 for a bad handle or when the written file could
// not be completed.
MIFEXTRACT_API int MIFClose(int handle);

#ifdef __cplusplus
}
#endif
