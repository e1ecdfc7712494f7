// The record of the projection file (".prj") beside a data file: which
// national system, coordinate type, zone and height system it names, and the
// writing of an output's ".prj" from the program's ids.
//
//     PrjFileInfo info;
//     PrjFileInfoInit(&info);
//     if (LoadCompanionPrj(&info, inputPath) && info.recognised) ...  // offer info.system etc.
//     PrjFileInfoReset(&info);
//     info.wktFlavour = 1;
//     PrjFileInfoSetSystem(&info, CS_BGS2005, CT_UTM, ZW_6DEGREE, HS_EVRF2007, 35, AF_DDDMMSS);
//     int written = WriteCompanionPrj(&info, outputPath);  // "<output stem>.prj"
#pragma once

#include <filesystem>

#include "engine/MapProjection.h"
#include "engine/Types.h"
#include "platform/PlainString.h"
#include "prj/ParsePrj.h"

struct PrjFileInfo {
  int system = NO_VALUE;        // CoordSystem
  int coordType = NO_VALUE;     // CoordType
  int zoneWidth = NO_VALUE;     // ZoneWidth
  int heightSystem = NO_VALUE;  // HeightSystem
  int zone = NO_VALUE;          // central meridian, 1970 zone or UTM zone
  int angleFormat = NO_VALUE;   // AngleFormat; assigned only
  int other = 0;                // 1 when the file named the system OTHER (9)
  bool found = false;           // a projection file was found, or ids were assigned
  bool read = false;            // LoadCompanionPrj found a file and ran the parser on it
  // The file was read and names a system and coordinate type the program
  // can take as its source; only then may its ids be offered.
  bool recognised = false;
  // What it names is WGS 84, taken as ETRS89 (the same frame in Bulgaria at
  // the program's accuracy).
  bool wgs84 = false;
  // Its projection as it states it (method, parameters, unit), whatever it
  // names: a file the program cannot name is compared with the source by it.
  MapProjection projection;
  std::filesystem::path projectionPath;  // the ".prj" last looked for or written
  CParsePrj parser;                      // tree of the last file read, and the description
  int wktFlavour = -1;                   // flavour of descriptions built from ids; -1 none
};

// Results of WriteCompanionPrj.
enum CompanionPrjResult : int {
  PRJ_WRITTEN = 0,
  PRJ_EMPTY = -1,           // the description writes as nothing (or no flavour is set)
  PRJ_CANNOT_CREATE = -2,   // the file cannot be created or written
  PRJ_WOULD_MISPLACE = -3,  // the ids describe no placement other programs would read right
};

// Empties the record: ids -999, flags off, no path, empty parser, flavour -1.
void PrjFileInfoInit(PrjFileInfo* info);
// Frees the parser's tree and description.
void PrjFileInfoFree(PrjFileInfo* info);
// Empties the tree and turns found, read and recognised off; the path
// becomes empty. The ids and the description stay.
void PrjFileInfoReset(PrjFileInfo* info);

// Looks for "<data path without extension>.prj", also when the case of its
// name differs; true when one exists. It is then parsed and its system,
// coordinate type, zone, zone width and height system are set
// (MapPrjToSystem), found and read are set, and recognised tells whether the
// ids can be used. With `dumpTree` the parsed tree is written to
// "<name>.ttt" in `workFolder`. False when there is none: found, read and
// recognised off, the ids unchanged.
// "<stem>.prj" beside a data file, the stem cut at the last '.' of the file
// name, never of a folder.
std::filesystem::path CompanionPrjPath(const std::filesystem::path& dataFile);

bool LoadCompanionPrj(PrjFileInfo* info, const std::filesystem::path& dataPath, bool dumpTree = false,
                      const std::filesystem::path& workFolder = {});

// Name of the description's top record, or of the tree's first record when
// no description was built of it (WKT2); "" when there is none.
CPlainString GetPrjCsName(const PrjFileInfo* info);

// Stores the six ids, sets found and builds the description from them in the
// record's WKT flavour. The OTHER flag stays. Returns 0.
int PrjFileInfoSetSystem(PrjFileInfo* info, int system, int coordType, int zoneWidth, int heightSystem, int zone,
                         int angleFormat);

// Writes the description as one line of WKT (no line end) to the file name
// with its extension replaced by "prj", replacing an existing file as a
// whole. When a flavour is set but nothing is written, an earlier
// "<stem>.prj" of exactly that name is removed, so no description of other
// data stays beside the file; without a flavour nothing is touched. Returns
// a CompanionPrjResult.
int WriteCompanionPrj(PrjFileInfo* info, const std::filesystem::path& fileName);

// Removes "<stem>.prj" of a file, of exactly that name: a projection file
// whose name differs in letter case belongs to other data and stays. True
// when none remains.
bool RemoveCompanionPrj(const std::filesystem::path& fileName);

// Fills the record's ids from the parsed file: the horizontal system's name
// through LookupCsName, then its EPSG code and its datum, ellipsoid and
// projection (PrjIdentify.h), in WKT1 or WKT2; a name, code and contents
// that disagree name nothing. The record's kind decides geographic or
// geocentric. A description with a vertical part gives the height system
// the system fixes, else the vertical name's; one without a vertical part
// says nothing of heights (-999). Sets recognised when the system is one
// the options offer and the coordinate type is known and fits the record's
// kind. Returns 0.
int MapPrjToSystem(PrjFileInfo* info);

// True when the projection file written for geographic output reads values
// written in the angle format as they are. Its unit is the degree, so only
// decimal degrees: packed minutes and seconds (DDDMMSS.*, DDD.MMSS*,
// DDDMM.*), texts with marks and seconds would be taken for decimal degrees.
bool PrjUnitReadsAngleFormat(int angleFormat);
