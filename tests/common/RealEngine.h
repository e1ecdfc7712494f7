// What the suites with the real engine share: the engine as the program sets
// it up, the cases of the PROJ table tests/data/route/end_to_end_proj.csv
// (each block with its cct command), and readers of the texts a run writes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/CsvRows.h"
#include "engine/RouteTable.h"
#include "engine/Transform.h"
#include "platform/NumberText.h"
#include "session/AppState.h"

namespace kxtest {

// An engine with the shipped parameter file, initialised (which loads EGM96).
inline std::unique_ptr<Transform> NewInitialisedEngine() {
  auto engine = std::make_unique<Transform>();
  engine->SetParamFolder((std::string(KX_BIN_DIR) + "/").c_str());
  engine->Initialize();
  return engine;
}

// Application state holding such an engine.
inline COrbiqAppState* NewAppWithEngine() {
  auto* app = new COrbiqAppState;
  app->Engine = NewInitialisedEngine();
  return app;
}

// The application state as the suites of file runs start from: the route
// tables reset, English texts, the ESRI flavour of WKT, no defined field
// format.
inline void ResetForFileRuns(COrbiqAppState& app) {
  ResetRouteTables();
  app.engbul = 1;
  app.WKTFormat = 1;
  app.UseDefinedFormat = 0;
}

// Rows of one case of the PROJ table: x_in, y_in, h_in, x_out, y_out, h_out.
inline std::vector<std::vector<double>> ProjCase(int number) {
  std::vector<std::vector<double>> rows;
  for (const auto& r : ReadCsvRows("route/end_to_end_proj.csv"))
    if (static_cast<int>(r[0]) == number) rows.push_back({r.begin() + 1, r.end()});
  return rows;
}

// A written number; the whole text must read.
inline double Number(const std::string& s) {
  double v = 0;
  EXPECT_EQ(kx::ParseDouble(s, &v), s.size()) << s;
  return v;
}

// The tab-separated cells of each CR LF line.
inline std::vector<std::vector<std::string>> TabRows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find("\r\n", at);
    const std::string line = text.substr(at, end - at);
    at = end == std::string::npos ? text.size() : end + 2;
    std::vector<std::string> cells;
    std::size_t c = 0;
    while (true) {
      const std::size_t tab = line.find('\t', c);
      cells.push_back(line.substr(c, tab - c));
      if (tab == std::string::npos) break;
      c = tab + 1;
    }
    rows.push_back(cells);
  }
  return rows;
}

}  // namespace kxtest
