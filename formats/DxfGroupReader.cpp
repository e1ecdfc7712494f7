#include "formats/DxfGroupReader.h"

#include <cstdio>

#include "platform/NumberText.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

constexpr std::string_view kBinarySentinel = "AutoCAD Binary DXF";

}  // namespace

std::string_view TrimDxfText(std::string_view text) {
  std::size_t b = 0;
  std::size_t e = text.size();
  while (b < e && IsSpace(text[b])) ++b;
  while (e > b && IsSpace(text[e - 1])) --e;
  return text.substr(b, e - b);
}

bool DxfNameIs(std::string_view text, std::string_view upper) {
  if (text.size() != upper.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (AsciiUpper(text[i]) != upper[i]) return false;
  }
  return true;
}

bool DxfGroup::ValueIs(std::string_view upper) const { return DxfNameIs(Value(), upper); }

int ParseDxfGroupCode(std::string_view codeLine) {
  const std::string_view t = TrimDxfText(codeLine);
  long long value = 0;
  bool overflow = false;
  const std::size_t used = kx::ParseInteger(t, &value, &overflow);
  if (used == 0 || used != t.size() || overflow || value < INT_MIN + 1LL || value > INT_MAX) return kDxfBadCode;
  return static_cast<int>(value);
}

bool DxfGroupReader::Open(const std::filesystem::path& path, std::error_code* error) {
  Close();
  if (!file_.Open(path, CStdioFileEx::modeRead | CStdioFileEx::typeText, error)) return false;
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  length_ = ec ? 0 : static_cast<long long>(size);
  return true;
}

void DxfGroupReader::Close() {
  file_.Close();
  hasPeeked_ = false;
  pushedBack_ = false;
  dangling_ = false;
  danglingLine_.clear();
  lines_ = 0;
  progress_ = 0;
  length_ = 0;
}

bool DxfGroupReader::ReadLine(std::string& line) {
  if (hasPeeked_) {
    hasPeeked_ = false;
    line.swap(peeked_);
    return true;
  }
  return file_.ReadString(line);
}

bool DxfGroupReader::IsBinary() {
  if (!hasPeeked_ && lines_ == 0) {
    if (!file_.ReadString(peeked_)) return false;
    hasPeeked_ = true;
  }
  return hasPeeked_ && peeked_.compare(0, kBinarySentinel.size(), kBinarySentinel) == 0;
}

const DxfGroup* DxfGroupReader::Next() {
  if (pushedBack_) {
    pushedBack_ = false;
    return &group_;
  }
  if (dangling_) return nullptr;
  if (!ReadLine(group_.codeLine)) return nullptr;
  if (!ReadLine(group_.valueLine)) {
    dangling_ = true;
    danglingLine_ = group_.codeLine;
    if (lines_ < INT_MAX) ++lines_;
    return nullptr;
  }
  lines_ = lines_ < INT_MAX - 2 ? lines_ + 2 : INT_MAX;
  progress_ += static_cast<long long>(group_.codeLine.size() + group_.valueLine.size() + 1);
  group_.code = ParseDxfGroupCode(group_.codeLine);
  const std::string_view v = TrimDxfText(group_.valueLine);
  group_.valueStart = v.empty() ? 0 : static_cast<std::size_t>(v.data() - group_.valueLine.data());
  group_.valueLength = v.size();
  return &group_;
}
