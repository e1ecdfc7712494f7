// Runs a shell command from a test (the interop tests call PROJ and GDAL).
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace kxtest {

// Runs a shell command; its exit status (-1: it did not run or end normally),
// with stdout and stderr in *out.
inline int RunCommand(const std::string& command, std::string* out) {
  out->clear();
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return -1;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out->append(buffer, n);
  const int status = ::pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace kxtest
