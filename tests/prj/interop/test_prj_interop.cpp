// The projection files the program writes, read by other software: PROJ's
// projinfo and cs2cs and GDAL's gdalsrsinfo (Debian proj-bin 9.1.1 and
// gdal-bin). Every file must parse, and points transformed from it with cs2cs
// must land within 1 mm of the same points transformed from the EPSG
// definition of the system (for Sofia: the 1950 zone of meridian 24, EPSG
// 3332, less the Sofia shift of 4,680,000 m north and 8,400,000 m east).
// Files of Gauss-Krüger and UTM systems are also checked against the
// program's own projection of the points: the file must describe where the
// program puts them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "common/RunCommand.h"
#include "common/TestUtil.h"
#include "engine/CoordinateTypes.h"
#include "engine/Types.h"
#include "platform/NumberText.h"
#include "prj/PrjFileInfo.h"

namespace fs = std::filesystem;

namespace {

constexpr double kMetreTol = 0.001;
constexpr double kDegreeTol = 1e-8;  // about 1 mm
constexpr double kPi = 3.14159265358979323846;

using kxtest::RunCommand;

bool HaveTool(const char* tool) {
  std::string out;
  return RunCommand(std::string("command -v ") + tool, &out) == 0;
}

using Triple = std::vector<double>;

// A projected file whose axes come northing first (as the register has the
// 1942 and 1942/83 zones and CCS2005): cs2cs then writes northing first.
bool NorthFirst(const std::string& wkt) { return wkt.find("AXIS[\"X\",NORTH],AXIS[\"Y\",EAST]") != std::string::npos; }

// The numbers of cs2cs's output lines, three per line.
std::vector<Triple> ParseTriples(const std::string& text) {
  std::vector<Triple> rows;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + pos, end - pos);
    Triple row;
    std::size_t i = 0;
    while (i < line.size()) {
      while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
      if (i >= line.size()) break;
      double value = 0;
      const std::size_t used = kx::ParseDouble(line.substr(i), &value);
      if (used == 0) break;
      row.push_back(value);
      i += used;
    }
    if (!row.empty()) rows.push_back(row);
    pos = end + 1;
  }
  return rows;
}

class PrjInterop : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"projinfo", "gdalsrsinfo", "cs2cs"}) {
      ASSERT_TRUE(HaveTool(tool)) << tool << " is missing (Debian proj-bin, gdal-bin; tools/install-deps.sh)";
    }
  }

  // Writes the output's projection file for the ids; its path.
  fs::path Write(int flavour, int system, int type, int width, int zone, const std::string& stem) {
    PrjFileInfo info;
    PrjFileInfoInit(&info);
    info.wktFlavour = flavour;
    PrjFileInfoSetSystem(&info, system, type, width, NO_VALUE, zone, AF_DDDMMSS);
    const fs::path data = dir / (stem + ".txt");
    EXPECT_EQ(WriteCompanionPrj(&info, data), PRJ_WRITTEN) << stem;
    return dir / (stem + ".prj");
  }

  // cs2cs from a source CRS to a target CRS (an EPSG code or WKT text).
  std::vector<Triple> Transform(const std::string& source, const std::string& target,
                                const std::vector<Triple>& points) {
    std::string input;
    for (const Triple& p : points) input += kx::StrFormat("%.10f %.10f %.10f\n", p[0], p[1], p[2]);
    kxtest::WriteBytes(dir / "points.txt", input);
    std::string out;
    const int status =
        RunCommand("cs2cs -d 10 " + source + " '" + target + "' < " + (dir / "points.txt").string(), &out);
    EXPECT_EQ(status, 0) << out;
    std::vector<Triple> rows = ParseTriples(out);
    EXPECT_EQ(rows.size(), points.size()) << out;
    return rows;
  }

  kxtest::TempDir dir;
};

// Three points inside Bulgaria: latitude, longitude, ellipsoidal height.
const std::vector<Triple> kPoints = {{42.6977, 23.3219, 550.0}, {43.2141, 27.9147, 80.0}, {41.5763, 24.7120, 1200.0}};

TEST_F(PrjInterop, FilesParseAndPlacePointsLikeTheEpsgDefinitions) {
  struct Case {
    const char* what;
    int system, type, width, zone;
    const char* source;  // EPSG code of the points' CRS
    const char* reference;
    bool referenceNorthFirst;  // axis order of the EPSG definition
    bool sofia;
    bool geographic;
  };
  const Case cases[] = {
      {"BGS2005 UTM 34", CS_BGS2005, CT_UTM, ZW_6DEGREE, 34, "EPSG:7798", "EPSG:7803", false, false, false},
      {"BGS2005 UTM 35", CS_BGS2005, CT_UTM, ZW_6DEGREE, 35, "EPSG:7798", "EPSG:9391", false, false, false},
      {"BGS2005 CCS2005", CS_BGS2005, CT_CAD, NO_VALUE, NO_VALUE, "EPSG:7798", "EPSG:7801", true, false, false},
      {"ETRS89 UTM 35", CS_ETRS89, CT_UTM, ZW_6DEGREE, 35, "EPSG:4258", "EPSG:25835", false, false, false},
      {"ETRS89 geographic", CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, "EPSG:4936", "EPSG:4258", true, false, true},
      {"1942 GK 3-degree zone 8", CS_1942, CT_XY, ZW_3DEGREE, 24, "EPSG:4179", "EPSG:3332", true, false, false},
      {"1942 GK 3-degree zone 9", CS_1942, CT_XY, ZW_3DEGREE, 27, "EPSG:4179", "EPSG:3839", true, false, false},
      {"1942 GK zone 4", CS_1942, CT_XY, ZW_6DEGREE, 21, "EPSG:4179", "EPSG:3334", true, false, false},
      {"1942 GK zone 5", CS_1942, CT_XY, ZW_6DEGREE, 27, "EPSG:4179", "EPSG:3335", true, false, false},
      {"Sofia", CS_SOFIA, CT_XY, ZW_3DEGREE, NO_VALUE, "EPSG:4179", "EPSG:3332", true, true, false},
      {"ETRS89 geocentric", CS_ETRS89, CT_XYZ, NO_VALUE, NO_VALUE, "EPSG:4258", "EPSG:4936", false, false, false},
      {"BGS2005 geocentric", CS_BGS2005, CT_XYZ, NO_VALUE, NO_VALUE, "EPSG:7798", "EPSG:7796", false, false, false},
  };
  // Geocentric positions (X, Y, Z) in Bulgaria as input of the geographic case.
  const std::vector<Triple> geocentric = {{4237540.355, 1994130.312, 4314030.108},
                                          {4232496.704, 1993413.221, 4316918.266},
                                          {4378129.667, 1813402.048, 4256254.395}};

  for (const Case& c : cases) {
    for (int flavour = 0; flavour <= 3; ++flavour) {
      const std::string stem = std::string("case") + std::to_string(&c - cases) + "_" + std::to_string(flavour);
      SCOPED_TRACE(std::string(c.what) + ", flavour " + std::to_string(flavour));
      const fs::path prj = Write(flavour, c.system, c.type, c.width, c.zone, stem);
      const std::string wkt = kxtest::ReadBytes(prj);
      ASSERT_FALSE(wkt.empty());

      std::string out;
      EXPECT_EQ(RunCommand("projinfo -q -o PROJ @" + prj.string(), &out), 0) << out;
      EXPECT_NE(out.find("+proj="), std::string::npos) << out;
      EXPECT_EQ(RunCommand("gdalsrsinfo -o proj4 " + prj.string(), &out), 0) << out;
      EXPECT_NE(out.find("+proj="), std::string::npos) << out;

      const std::vector<Triple>& input = c.geographic ? geocentric : kPoints;
      std::vector<Triple> ours = Transform(c.source, wkt, input);
      if (NorthFirst(wkt))
        for (Triple& t : ours) std::swap(t[0], t[1]);  // to easting, northing
      std::vector<Triple> reference = Transform(c.source, c.reference, input);
      ASSERT_EQ(ours.size(), input.size());
      ASSERT_EQ(reference.size(), input.size());
      for (std::size_t i = 0; i < input.size(); ++i) {
        SCOPED_TRACE("point " + std::to_string(i));
        Triple ref = reference[i];
        Triple got = ours[i];
        ASSERT_GE(ref.size(), 2u);
        ASSERT_GE(got.size(), 2u);
        if (c.geographic) {
          // A WKT1 geographic system without AXIS items has no fixed axis
          // order; GIS software reads longitude first. Compare either way.
          if (std::fabs(got[0] - ref[0]) > 1.0) std::swap(got[0], got[1]);
          EXPECT_NEAR(got[0], ref[0], kDegreeTol);
          EXPECT_NEAR(got[1], ref[1], kDegreeTol);
          continue;
        }
        if (c.referenceNorthFirst) std::swap(ref[0], ref[1]);  // to easting, northing
        if (c.sofia) {
          ref[0] -= 8400000.0;
          ref[1] -= 4680000.0;
        }
        EXPECT_NEAR(got[0], ref[0], kMetreTol);
        EXPECT_NEAR(got[1], ref[1], kMetreTol);
        if (c.type == CT_XYZ) {
          ASSERT_GE(ref.size(), 3u);
          ASSERT_GE(got.size(), 3u);
          EXPECT_NEAR(got[2], ref[2], kMetreTol);
        }
      }
    }
  }
}

// The Bessel .prj's scale differed from the engine's, placing data about 470 m off.
TEST_F(PrjInterop, FilesDescribeWhereTheProgramProjects) {
  struct Case {
    const char* what;
    int system, type, width, zone;
    const char* source;  // EPSG geographic system on the same ellipsoid
  };
  const Case cases[] = {
      {"1930 zone 8", CS_1930, CT_XY, ZW_3DEGREE, 24, "EPSG:4022"},
      {"1930 zone 9", CS_1930, CT_XY, ZW_3DEGREE, 27, "EPSG:4022"},
      {"1950 3-degree zone 8", CS_1950, CT_XY, ZW_3DEGREE, 24, "EPSG:4179"},
      {"1950 zone 5", CS_1950, CT_XY, ZW_6DEGREE, 27, "EPSG:4179"},
      {"1942/83 3-degree zone 9", CS_1942_83, CT_XY, ZW_3DEGREE, 27, "EPSG:4178"},
      {"1942/83 zone 4", CS_1942_83, CT_XY, ZW_6DEGREE, 21, "EPSG:4178"},
      {"1942 3-degree zone 8", CS_1942, CT_XY, ZW_3DEGREE, 24, "EPSG:4179"},
      {"Bessel 3-degree zone 7", CS_BESSEL, CT_XY, ZW_3DEGREE, 21, "EPSG:4004"},
      {"Bessel 3-degree zone 8", CS_BESSEL, CT_XY, ZW_3DEGREE, 24, "EPSG:4004"},
      {"Bessel zone 4", CS_BESSEL, CT_XY, ZW_6DEGREE, 21, "EPSG:4004"},
      {"ETRS89 UTM 34", CS_ETRS89, CT_UTM, ZW_6DEGREE, 34, "EPSG:4258"},
      {"BGS2005 UTM 35", CS_BGS2005, CT_UTM, ZW_6DEGREE, 35, "EPSG:7798"},
      {"BGS2005 CCS2005", CS_BGS2005, CT_CAD, NO_VALUE, NO_VALUE, "EPSG:7798"},
  };
  for (const Case& c : cases) {
    // Points within 1.5 degrees of the zone's meridian (the cadastral
    // projection has the meridian 25.5).
    const double meridian = c.type == CT_UTM ? c.zone * 6.0 - 183.0 : (c.type == CT_CAD ? 25.5 : c.zone);
    const std::vector<Triple> points = {
        {41.71, meridian - 1.2, 0.0}, {42.64, meridian + 0.3, 0.0}, {43.82, meridian + 1.4, 0.0}};
    for (int flavour = 0; flavour <= 3; ++flavour) {
      SCOPED_TRACE(std::string(c.what) + ", flavour " + std::to_string(flavour));
      const fs::path prj = Write(flavour, c.system, c.type, c.width, c.zone, "own" + std::to_string(flavour));
      const std::string wkt = kxtest::ReadBytes(prj);
      std::vector<Triple> ours = Transform(c.source, wkt, points);
      ASSERT_EQ(ours.size(), points.size());
      if (NorthFirst(wkt))
        for (Triple& t : ours) std::swap(t[0], t[1]);  // to easting, northing
      for (std::size_t i = 0; i < points.size(); ++i) {
        int type = CT_BL, width = NO_VALUE, zone = NO_VALUE;
        double x = points[i][0] * kPi / 180.0, y = points[i][1] * kPi / 180.0, h = 0.0;
        ASSERT_EQ(ConvertCoordinateType(c.system, &type, &width, c.type, c.width, &zone, c.zone, &x, &y, &h), 0);
        // The program's x is the northing, y the easting.
        EXPECT_NEAR(ours[i][0], y, kMetreTol) << "point " << i;
        EXPECT_NEAR(ours[i][1], x, kMetreTol) << "point " << i;
      }
    }
  }
}

// Every target the register (EPSG) has, in every flavour: GDAL names the
// written file by that code and nothing else (a match below full confidence
// prints a "Confidence in this match" line before the code).
// GDAL could not name our .prj files by their EPSG codes.
TEST_F(PrjInterop, EveryFileIsIdentifiedAsTheSystemItDescribes) {
  struct Case {
    const char* what;
    int system, type, width, zone;
    int code;
  } cases[] = {
      {"1930 geographic (deprecated code)", CS_1930, CT_BL, NO_VALUE, NO_VALUE, 4022},
      {"1950 geographic", CS_1950, CT_BL, NO_VALUE, NO_VALUE, 4179},
      {"1942 geographic", CS_1942, CT_BL, NO_VALUE, NO_VALUE, 4179},
      {"Sofia geographic", CS_SOFIA, CT_BL, NO_VALUE, NO_VALUE, 4179},
      {"1942/83 geographic", CS_1942_83, CT_BL, NO_VALUE, NO_VALUE, 4178},
      {"Bessel geographic (deprecated code)", CS_BESSEL, CT_BL, NO_VALUE, NO_VALUE, 4004},
      {"ETRS89 geographic", CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, 4258},
      {"BGS2005 geographic", CS_BGS2005, CT_BL, NO_VALUE, NO_VALUE, 7798},
      {"ETRS89 geocentric", CS_ETRS89, CT_XYZ, NO_VALUE, NO_VALUE, 4936},
      {"BGS2005 geocentric", CS_BGS2005, CT_XYZ, NO_VALUE, NO_VALUE, 7796},
      {"1942 GK 3-degree zone 8", CS_1942, CT_XY, ZW_3DEGREE, 24, 3332},
      {"1942 GK 3-degree zone 9", CS_1942, CT_XY, ZW_3DEGREE, 27, 3839},
      {"1942 GK zone 4", CS_1942, CT_XY, ZW_6DEGREE, 21, 3334},
      {"1942 GK zone 5", CS_1942, CT_XY, ZW_6DEGREE, 27, 3335},
      {"1942/83 GK 3-degree zone 8", CS_1942_83, CT_XY, ZW_3DEGREE, 24, 4434},
      {"1942/83 GK zone 4", CS_1942_83, CT_XY, ZW_6DEGREE, 21, 3836},
      {"ETRS89 UTM 34", CS_ETRS89, CT_UTM, ZW_6DEGREE, 34, 25834},
      {"ETRS89 UTM 35 (not the Finnish 3067)", CS_ETRS89, CT_UTM, ZW_6DEGREE, 35, 25835},
      {"BGS2005 UTM 34", CS_BGS2005, CT_UTM, ZW_6DEGREE, 34, 7803},
      {"BGS2005 UTM 35", CS_BGS2005, CT_UTM, ZW_6DEGREE, 35, 9391},
      {"BGS2005 CCS2005", CS_BGS2005, CT_CAD, NO_VALUE, NO_VALUE, 7801},
  };
  for (const Case& c : cases) {
    for (int flavour = 0; flavour <= 3; ++flavour) {
      SCOPED_TRACE(std::string(c.what) + ", flavour " + std::to_string(flavour));
      const fs::path prj = Write(flavour, c.system, c.type, c.width, c.zone, "id" + std::to_string(flavour));
      std::string out;
      ASSERT_EQ(RunCommand("gdalsrsinfo -o epsg " + prj.string(), &out), 0) << out;
      while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
      while (!out.empty() && (out.front() == '\n' || out.front() == ' ')) out.erase(0, 1);
      EXPECT_EQ(out, "EPSG:" + std::to_string(c.code)) << kxtest::ReadBytes(prj);
    }
  }
}

}  // namespace
