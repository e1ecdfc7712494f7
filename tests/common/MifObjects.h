// The objects of a MIF/MID pair as the MIF reader sees them.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/mifextract/MifBody.h"

namespace kxtest {

// Every object of the file, in order; `header`, when given, gets its header
// lines. An unreadable file has none.
inline std::vector<mifx::MifObject> ReadMifObjects(const std::filesystem::path& path,
                                                   std::vector<std::string>* header = nullptr) {
  std::vector<mifx::MifObject> objects;
  mifx::MifReader r;
  if (!r.Open(std::fopen(path.c_str(), "rb"))) return objects;
  if (header) *header = r.Header();
  mifx::MifObject o;
  while (r.Next(o) == 0) objects.push_back(o);
  return objects;
}

}  // namespace kxtest
