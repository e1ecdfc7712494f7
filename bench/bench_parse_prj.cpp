// Parsing projection text: a typical one-line file, and texts of growing
// size whose time per byte should stay flat (the scan is linear).
#include <benchmark/benchmark.h>

#include <string>

#include "prj/ParsePrj.h"

namespace {

const char* kUtm34 =
    "PROJCS[\"BGS2005 / UTM zone 34N\",GEOGCS[\"BGS2005\",DATUM[\"Bulgaria_Geodetic_System_2005\",SPHEROID[\"GRS "
    "1980\",6378137,298.257222101,AUTHORITY[\"EPSG\",\"7019\"]],AUTHORITY[\"EPSG\",\"1167\"]],PRIMEM[\"Greenwich\",0,"
    "AUTHORITY[\"EPSG\",\"8901\"]],UNIT[\"degree\",0.0174532925199433,AUTHORITY[\"EPSG\",\"9122\"]],AUTHORITY[\"EPSG\","
    "\"7798\"]],PROJECTION[\"Transverse_Mercator\"],PARAMETER[\"latitude_of_origin\",0],PARAMETER[\"central_meridian\","
    "21],PARAMETER[\"scale_factor\",0.9996],PARAMETER[\"false_easting\",500000],PARAMETER[\"false_northing\",0],UNIT["
    "\"metre\",1,AUTHORITY[\"EPSG\",\"9001\"]],AXIS[\"Easting\",EAST],AXIS[\"Northing\",NORTH],AUTHORITY[\"EPSG\","
    "\"7803\"]]";

void BM_ParseAndBuildUtm34(benchmark::State& state) {
  for (auto _ : state) {
    CParsePrj parser;
    parser.ParseText(kUtm34);
    parser.BuildDescription();
    benchmark::DoNotOptimize(parser.GetCsName());
  }
}
BENCHMARK(BM_ParseAndBuildUtm34);

// One node holding many values and children on one long line.
void BM_ParseLongLine(benchmark::State& state) {
  std::string text = "R[r";
  while (text.size() < static_cast<std::size_t>(state.range(0))) text += ",1.5,B[b,2]";
  text += "]";
  for (auto _ : state) {
    CParsePrj parser;
    parser.ParseText(text);
    benchmark::DoNotOptimize(parser.GetFirstRoot());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseLongLine)->Range(1 << 10, 1 << 19);

}  // namespace
