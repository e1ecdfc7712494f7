// Reads the PROJ oracle tables of tests/data/proj (written by
// tools/make-proj-oracle.sh): comment lines start with '#', the first other
// line names the columns, the rest are comma-separated rows.
#pragma once

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "common/TestUtil.h"
#include "platform/NumberText.h"

namespace kxtest {

struct OracleRow {
  std::map<std::string, std::string> text;
  double operator[](const std::string& column) const { return kx::TextToDouble(text.at(column)); }
};

inline std::vector<OracleRow> ReadOracle(const std::string& name) {
  std::ifstream in(DataPath("proj/" + name));
  std::vector<OracleRow> rows;
  std::vector<std::string> columns;
  std::string line;
  auto split = [](const std::string& s) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
      std::size_t comma = s.find(',', start);
      out.push_back(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    return out;
  };
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> cells = split(line);
    if (columns.empty()) {
      columns = cells;
      continue;
    }
    OracleRow row;
    for (std::size_t i = 0; i < columns.size() && i < cells.size(); ++i) row.text[columns[i]] = cells[i];
    rows.push_back(row);
  }
  return rows;
}

}  // namespace kxtest
