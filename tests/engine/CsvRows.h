// Numeric rows of a CSV fixture, comment lines ('#') skipped.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/TestUtil.h"
#include "platform/NumberText.h"

namespace kxtest {

inline std::vector<std::vector<double>> ReadCsvRows(const std::string& relativePath) {
  std::ifstream in(DataPath(relativePath));
  EXPECT_TRUE(in) << relativePath;
  std::vector<std::vector<double>> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<double> row;
    std::size_t start = 0;
    while (start <= line.size()) {
      std::size_t end = line.find(',', start);
      if (end == std::string::npos) end = line.size();
      row.push_back(kx::TextToDouble(line.substr(start, end - start)));
      start = end + 1;
    }
    rows.push_back(row);
  }
  return rows;
}

}  // namespace kxtest
