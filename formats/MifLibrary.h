// The MIF library behind the MIF transformer: loaded by name at run time
// from the program folder, its five entry points looked up by name. The
// wrapper turns the library's easting-northing order into the program's
// (x northing, y easting) and back, copies the attribute file (.mid) and,
// when the output is closed, gives it the target system's "CoordSys" clause
// and bounds.
//
//     MifLibrary mif;
//     mif.Init(programDir / kMifLibraryFileName);
//     if (!mif.IsLoaded()) ...                    // the library is missing
//     if (!mif.OpenInput(in) || !mif.CreateOutput(out)) ...
//     while (mif.ReadObject(&x1, &y1, &x2, &y2, &name, &type)) ... WriteObject(...)
//     mif.CopyMid(in, out);
//     mif.Close(system, type, width, zone, minX, minY, maxX, maxY, decimals);
//     mif.Free();
#pragma once

#include <filesystem>
#include <string_view>

#include "engine/MapProjection.h"
#include "engine/Types.h"
#include "platform/LogWriter.h"
#include "platform/PlainString.h"
#include "platform/TextWriter.h"

// File name of the library in the program folder.
inline constexpr const char* kMifLibraryFileName = "libmifextract.so";

// The library's entry points. Coordinates: easting, northing of the first
// point, then of the second.
using MIFOpenFunc = int (*)(const char* path);
using MIFCreateFunc = int (*)(const char* path);
using MIFExtractLineFunc = int (*)(int handle, int* type, char* name, double* x1, double* y1, double* x2, double* y2);
using MIFExportLineFunc = int (*)(int handle, int type, const char* name, double x1, double y1, double x2, double y2);
using MIFCloseFunc = int (*)(int handle);

// Size of the name buffer the library fills.
inline constexpr int kMifNameBufferSize = 304;
// Object types: 0 none, 1 point, 2 line, 3 rectangle; above 3 the start of
// an object whose coordinate pairs follow as type-1 records: 4 polyline,
// 5 region, 6 text, 7 arc, 8 ellipse, 9 rounded rectangle, 10 multipoint,
// 11 collection.
inline constexpr int kMifTypeNone = 0;
inline constexpr int kMifTypePoint = 1;
inline constexpr int kMifTypeRect = 3;
inline constexpr int kMifLastPointType = 3;
inline constexpr int kMifTypeText = 6;
inline constexpr int kMifTypeArc = 7;
inline constexpr int kMifTypeEllipse = 8;
inline constexpr int kMifTypeRoundRect = 9;

// A header's "Transform Xmultiplier, Ymultiplier, Xdisplacement,
// Ydisplacement": the file's values are the coordinates in these units, the
// easting x * Xmultiplier + Xdisplacement, the northing
// y * Ymultiplier + Ydisplacement. A multiplier of 0 stands for 1, as
// MapInfo and GDAL read it.
struct MifTransform {
  double xMultiplier = 1, yMultiplier = 1, xDisplacement = 0, yDisplacement = 0;
};
// Reads a "Transform" line: the keyword and four numbers separated by
// commas or blanks. False when it holds anything else.
bool ParseMifTransform(std::string_view line, MifTransform* transform);

class MifLibrary {
 public:
  MifLibrary() = default;
  ~MifLibrary() { Free(); }
  MifLibrary(const MifLibrary&) = delete;
  MifLibrary& operator=(const MifLibrary&) = delete;

  // Loads the library (full path) and looks up its entry points; they stay
  // null when it cannot be loaded. Both files closed.
  void Init(const std::filesystem::path& libraryPath);
  // Closes what is open, unloads the library when no other wrapper uses it.
  void Free();
  bool IsLoaded() const { return module_ != nullptr; }

  // False when the input is already open, the entry point is missing or the
  // library refuses the file.
  bool OpenInput(const std::filesystem::path& path);
  bool CreateOutput(const std::filesystem::path& path);

  // The next record: x northing, y easting of its first (and for types 2
  // and 3 its second) point; other types leave the coordinates alone and
  // tell how many pairs (ObjectPairs) and angles (ObjectAngles) the object
  // has, its pairs following as type-1 records. False at the end and when
  // the body cannot be read (ReadError() tells which).
  bool ReadObject(double* x1, double* y1, double* x2, double* y2, CPlainString* name, int* type);
  // The name text of the record read last (empty for a pair).
  const char* Name() const { return nameBuffer_; }
  long long ObjectPairs() const { return objectPairs_; }
  int ObjectAngles() const { return objectAngles_; }
  // True when the last ReadObject stopped at a body the library could not
  // read rather than at its end.
  bool ReadError() const { return readError_; }
  // The units of the file's "Transform" clause: coordinates read are taken
  // out of them, coordinates written are put back into them, so that the
  // clause stays true of the output, whose header keeps it. Identity until
  // set.
  void SetTransform(const MifTransform& transform) { transform_ = transform; }

  // Writes a record of type 0 to 3 (a pair of a started object is type 1);
  // false for another type, or when the library refuses it or fails to
  // write. True without writing when no output is open or the entry point is
  // missing.
  bool WriteObject(int type, const CPlainString& name, double x1, double y1, double x2, double y2);
  bool WriteObject(int type, const char* name, double x1, double y1, double x2, double y2);
  // Starts writing an object of type above 3 whose pairs follow through
  // WriteObject; its angles are turned by rotation degrees. The same
  // results as WriteObject.
  bool BeginObject(int type, const char* name, double rotation);

  // Copies "<input stem>.mid" (found whatever its case) to "<output stem>.mid",
  // replacing it. False when there is no source or it cannot be copied.
  bool CopyMid(const std::filesystem::path& input, const std::filesystem::path& output);

  // Closes the input, then the output, whose header is rewritten for the
  // target (unless targetSystem is -1): its "CoordSys" line gets the target's
  // clause and the bounds (minimum and maximum x northing, y easting) with
  // the decimals. False when the output could not be completed or rewritten.
  bool Close(int targetSystem, int targetType, int zoneWidth, int zone, double minX, double minY, double maxX,
             double maxY, int decimals);

  std::filesystem::path LibraryPath;
  int InputHandle = -1;
  int OutputHandle = -1;
  std::filesystem::path InputPath;
  std::filesystem::path OutputPath;
  MIFOpenFunc MIFOpen = nullptr;
  MIFCloseFunc MIFClose = nullptr;
  MIFCreateFunc MIFCreate = nullptr;
  MIFExtractLineFunc MIFExtractLine = nullptr;
  MIFExportLineFunc MIFExportLine = nullptr;
  int InputOpen = 0;
  int OutputOpen = 0;

 private:
  void* module_ = nullptr;  // this wrapper's reference to the library
  MifTransform transform_;
  kx::AtomicFile outputFile_;  // what the library writes, until Close
  bool readError_ = false;
  long long objectPairs_ = 0;
  int objectAngles_ = 0;
  char nameBuffer_[kMifNameBufferSize] = {};
};

// The target's "CoordSys" clause (without bounds): Earth projections for the
// 1950, 1942 and 1942/83 plane and geographic systems, ETRS89 and BGS2005
// UTM and geographic (ETRS89 datum) and the BGS2005 cadastral Lambert
// projection, "CoordSys NonEarth Units \"m\"" for every other target.
CPlainString MifCoordSysClause(int targetSystem, int targetType, int zoneWidth, int zone);

// The first header line (before the "Data" line) whose first word is the
// keyword, letter case aside, as written; "" when there is none or the file
// cannot be read. The lines of the "Columns" section name fields and are
// passed over.
CPlainString ReadMifHeaderLine(const std::filesystem::path& mif, std::string_view keyword);
// The "CoordSys" line of a MIF file's header.
CPlainString ReadMifCoordSys(const std::filesystem::path& mif);

// What a "CoordSys" clause says of the program's systems.
enum MifSystemKind : int {
  MIF_SYSTEM_NONE = 0,     // no clause, or a NonEarth one: it names no system
  MIF_SYSTEM_KNOWN = 1,    // `ids` and the systems of `alike` (a bit per CoordSystem)
  MIF_SYSTEM_UNKNOWN = 2,  // an Earth system the program does not know
};
struct MifSystem {
  int kind = MIF_SYSTEM_NONE;
  int system = NO_VALUE, type = NO_VALUE, zoneWidth = NO_VALUE, zone = NO_VALUE;
  // Systems the clause fits as well as `system`: one MapInfo datum serves
  // 1950, 1942 and 1942/83, another ETRS89 and BGS2005.
  unsigned alike = 0;
  // A known system on WGS 84 (datum 104), taken as ETRS89: the same frame
  // in Bulgaria at the program's accuracy.
  bool wgs84 = false;
  // The projection the clause states, whatever its datum: a clause the
  // program does not know is compared with the source by it.
  MapProjection projection;
};
// Reads the clauses MifCoordSysClause writes and their equivalents: datum
// 1001 (Pulkovo 1942), 115 (ETRS89) and 104 (WGS 84, taken as ETRS89),
// Transverse Mercator in metres with the zones' parameters (1 mm, 1e-8
// degrees, scale 1e-9), the cadastral Lambert conic, geographic. Anything
// else of the Earth is unknown.
MifSystem IdentifyMifCoordSys(std::string_view clause);
// "Bounds (minY, minX) (maxY, maxX)" with the decimals, easting first,
// rounded outward so that the bounds enclose every value between them.
CPlainString MifBoundsText(double minX, double minY, double maxX, double maxY, int decimals);

// Replaces the first "CoordSys" line of the header (and a "Bounds" line that
// continues it) with the given line; a header without one gets the line
// before its "Transform", "Columns" or "Data" line. Objects are copied as
// they are. The file is replaced as a whole, or the result written to
// `into` when it is given; false (file untouched) when it cannot be read or
// written.
bool RewriteMifHeader(const std::filesystem::path& path, const CPlainString& coordSysLine,
                      const std::filesystem::path& into = {});

// The error log of the MIF and GPS-report drivers. With the program log's
// name holding '*', the log is a new file named after the output (its name
// up to the first '.') with the part of the name after the '*'; otherwise it
// is the program log, appended to. Either gets "_1" when it would be the
// output. An empty log is removed when it is closed.
class MifErrorLog {
 public:
  MifErrorLog() = default;
  ~MifErrorLog() { Close(); }
  MifErrorLog(const MifErrorLog&) = delete;
  MifErrorLog& operator=(const MifErrorLog&) = delete;

  static std::filesystem::path NameFor(const std::filesystem::path& programLog, const std::filesystem::path& output);
  bool Open(const std::filesystem::path& programLog, const std::filesystem::path& output);
  bool IsOpen() const;
  void Write(const CPlainString& text);
  void Close();
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
  kx::LogWriter file_;  // UTF-8, CR LF line ends
};
