// The file driver's table: one entry per input format that has a driver.
// A format's driver is a method of COrbiqViewCore entered here with the
// files it writes beside its output; a code without an entry fails its row.
#include "session/ViewCore.h"

// A shapefile output is a set of files under one stem.
const char* const kShapefileSet[] = {"shp", "shx", "dbf", "prj", "cpg", "qix", "sbn", "sbx", "shp.xml", nullptr};
// A MIF output carries its MID table.
const char* const kMifSet[] = {"mid", nullptr};

int TextFileDriver(COrbiqViewCore& view, const FileRowRecord& row);
int AssetFileDriver(COrbiqViewCore& view, const FileRowRecord& row);
int MifFileDriver(COrbiqViewCore& view, const FileRowRecord& row);
int GpsReportFileDriver(COrbiqViewCore& view, const FileRowRecord& row);
int DxfFileDriver(COrbiqViewCore& view, const FileRowRecord& row);
int ShapeFileDriver(COrbiqViewCore& view, const FileRowRecord& row);
int CadFileDriver(COrbiqViewCore& view, const FileRowRecord& row);

const std::vector<FileDriverEntry>& DefaultFileDrivers() {
  static const std::vector<FileDriverEntry> drivers = {
      {FF_ASCII, TextFileDriver, nullptr, false, true},
      {FF_ASSET, AssetFileDriver, nullptr, false},
      {FF_MIF, MifFileDriver, kMifSet, true},
      {FF_ASHTECK, GpsReportFileDriver, nullptr, false},
      {FF_DXF, DxfFileDriver, nullptr, false, true},
      {FF_CAD, CadFileDriver, nullptr, false, true},
      {FF_ZEM, CadFileDriver, nullptr, false, true},
      {FF_SHP, ShapeFileDriver, kShapefileSet, true},
  };
  return drivers;
}
