// A platform whose folders, environment, user and version answers a test
// sets. Full paths and folder tests stay the real ones.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "platform/Platform.h"

namespace kxtest {

class FakePlatform : public kx::Platform {
 public:
  std::filesystem::path documents;  // empty: the system has no documents folder
  std::filesystem::path userData;
  std::filesystem::path temp;
  std::filesystem::path program;
  std::map<std::string, std::filesystem::path> associations;  // ".txt" -> program
  std::map<std::string, std::string> environment;
  kx::OsQuery system;
  unsigned userId = kx::Platform::UserId();
  std::string userName = "surveyor";

  // The folders of a program started on this machine: `documents` (left to
  // the program to make), `temp` (made here) and the program's own.
  void PlaceFolders(const std::filesystem::path& documentsFolder, const std::filesystem::path& tempFolder,
                    const std::filesystem::path& programFolder) {
    documents = documentsFolder;
    temp = tempFolder;
    program = programFolder;
    std::filesystem::create_directories(temp);
  }

  std::filesystem::path KnownFolder(int kind) override {
    if (kind == kx::KF_DOCUMENTS) return documents;
    if (kind == kx::KF_USER_DATA) return userData;
    return {};
  }
  std::filesystem::path TempFolder() override { return temp; }
  std::filesystem::path ProgramFolder() override { return program; }
  std::filesystem::path AssociatedProgram(std::string_view extension) override {
    auto it = associations.find(std::string(extension));
    return it == associations.end() ? std::filesystem::path() : it->second;
  }
  kx::OsQuery QuerySystem() override { return system; }
  std::optional<std::string> Environment(std::string_view name) override {
    auto it = environment.find(std::string(name));
    if (it == environment.end()) return std::nullopt;
    return it->second;
  }
  unsigned UserId() override { return userId; }
  std::string UserName() override { return userName; }
};

}  // namespace kxtest
