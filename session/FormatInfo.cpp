#include "session/FormatInfo.h"

#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Types.h"
#include "platform/Cp1251.h"
#include "platform/Texts.h"

// A shapefile output is a set of files under one stem; a MIF output carries
// its MID table.
const char* const kShapefileSet[] = {"shp", "shx", "dbf", "prj", "cpg", "qix", "sbn", "sbx", "shp.xml", nullptr};
const char* const kMifSet[] = {"mid", nullptr};

namespace {

const char* const kTextExtensions[] = {"txt", nullptr};
const char* const kDxfExtensions[] = {"dxf", nullptr};
const char* const kMifExtensions[] = {"mif", nullptr};
const char* const kRtfExtensions[] = {"rtf", nullptr};
const char* const kCadExtensions[] = {"cad", nullptr};
const char* const kZemExtensions[] = {"zem", nullptr};
const char* const kDbfExtensions[] = {"dbf", nullptr};
const char* const kShpExtensions[] = {"shp", nullptr};

using kx::TextId;

const std::array<FormatInfo, kFormatCodeCount> kFormats = {{
    {FF_UNKNOWN, "", nullptr, "", "", -1, nullptr, false, nullptr, TextId::NotOfKindPointText},
    {FF_ASCII, "ASCII (*.txt)|*.txt", kTextExtensions, "txt", "txt", FF_ASCII, nullptr, true, LooksLikeText,
     TextId::NotOfKindPointText},
    {FF_DXF, "DXF Files (*.dxf)|*.dxf", kDxfExtensions, "dxf", "dxf", FF_DXF, nullptr, true, LooksLikeDxf,
     TextId::NotOfKindDxf},
    {FF_MIF, "MIF Files (*.mif)|*.mif", kMifExtensions, "mif", "mif", FF_MIF, kMifSet, false, LooksLikeMif,
     TextId::NotOfKindMif},
    {FF_ASHTECK, "THALES (*.rtf)|*.rtf", kRtfExtensions, "", "", FF_ASCII, nullptr, false, LooksLikeRtf,
     TextId::NotOfKindGpsReport},
    {FF_CAD, "CAD (*.cad)|*.cad", kCadExtensions, "cad", "cad", FF_CAD, nullptr, true, LooksLikeCad,
     TextId::NotOfKindCad},
    {FF_ZEM, "ZEM (*.zem)|*.zem", kZemExtensions, "zem", "zem", FF_ZEM, nullptr, true, LooksLikeCad,
     TextId::NotOfKindZem},
    // ASSET outputs keep the chosen name in the save dialog; the batch
    // command names them as point text.
    {FF_ASSET, "Asset files (*.*)|*.*", nullptr, "", "txt", FF_ASSET, nullptr, false, LooksLikeText,
     TextId::NotOfKindAsset},
    {FF_DBF, "DBF Files (*.dbf)|*.dbf", kDbfExtensions, "", "", FF_DBF, nullptr, false, nullptr,
     TextId::NotOfKindPointText},
    {FF_SHP, "ESRI Shape (*.shp)|*.shp", kShpExtensions, "shp", "shp", FF_SHP, kShapefileSet, false, LooksLikeShapefile,
     TextId::NotOfKindShapefile},
}};

std::string_view WithoutByteOrderMark(std::string_view head) {
  if (head.starts_with("\xEF\xBB\xBF")) head.remove_prefix(3);
  return head;
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool StartsNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != prefix[i]) return false;
  }
  return true;
}

// The head's lines; the last one is dropped when the head was cut inside it.
template <typename F>
void ForEachLine(std::string_view head, bool cut, F&& f) {
  std::size_t at = 0;
  while (at < head.size()) {
    const std::size_t end = head.find('\n', at);
    if (end == std::string_view::npos) {
      if (!cut) f(Trimmed(head.substr(at)));
      return;
    }
    if (!f(Trimmed(head.substr(at, end - at)))) return;
    at = end + 1;
  }
}

bool IsInteger(std::string_view s) {
  if (!s.empty() && s.front() == '-') s.remove_prefix(1);
  if (s.empty() || s.size() > 6) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// UTF-16 little-endian text: its mark, or mostly ASCII units without control
// characters (as the text reader tells it).
bool IsUtf16Le(std::string_view head) {
  if (head.starts_with("\xFF\xFE")) return true;
  const std::size_t units = head.size() / 2;
  if (units < 2) return false;
  std::size_t ascii = 0;
  for (std::size_t i = 0; i < units; ++i) {
    const auto lo = static_cast<unsigned char>(head[2 * i]), hi = static_cast<unsigned char>(head[2 * i + 1]);
    if (lo == 0 && hi == 0) return false;
    if (hi == 0) {
      if (lo < 0x09 || (lo > 0x0D && lo < 0x20)) return false;
      if (lo < 0x80) ++ascii;
    }
  }
  return ascii >= 2 && ascii * 2 >= units;
}

// The head as 8-bit text: of UTF-16 text the low byte of each unit (enough
// for the ASCII keywords the checks look for), without its mark.
std::string_view Narrowed(std::string_view head, std::string& buffer) {
  if (!IsUtf16Le(head)) return head;
  if (head.starts_with("\xFF\xFE")) head.remove_prefix(2);
  buffer.clear();
  for (std::size_t i = 0; i + 1 < head.size(); i += 2) buffer.push_back(head[i]);
  return buffer;
}

}  // namespace

const FormatInfo& FormatOfCode(int code) {
  return code >= 0 && code < static_cast<int>(kFormats.size()) ? kFormats[static_cast<std::size_t>(code)] : kFormats[0];
}

std::filesystem::path WrittenOutputPath(int inputCode, const std::filesystem::path& given) {
  const FormatInfo& format = FormatOfCode(inputCode);
  if (!format.companions || !*format.outputExtension || given.empty() || !given.has_filename()) return given;
  const std::string lower = std::string(".") + format.outputExtension;
  std::string upper = lower;
  for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  const std::string extension = given.extension().string();
  if (extension == lower || extension == upper) return given;
  std::filesystem::path written = given;
  return written.replace_extension(lower);
}

bool LooksLikeText(std::string_view head) {
  // UTF-16 text is read as such; otherwise NUL bytes beyond a stray one mark a
  // binary file, as the text reader judges it.
  if (IsUtf16Le(head)) return true;
  std::size_t nuls = 0;
  for (char c : head) nuls += c == '\0' ? 1 : 0;
  return nuls < 2 || nuls * 64 <= head.size();
}

bool LooksLikeDxf(std::string_view head) {
  std::string buffer;
  head = Narrowed(head, buffer);
  head = WithoutByteOrderMark(head);
  if (head.starts_with("AutoCAD Binary DXF")) return true;  // the driver says it cannot read it
  if (!LooksLikeText(head)) return false;
  // Pairs of lines, a group code and its value: comments (999) first, then
  // 0 starting a SECTION (or the EOF of an empty drawing).
  std::vector<std::string_view> lines;
  ForEachLine(head, head.size() >= kFormatHeadBytes, [&](std::string_view text) {
    lines.push_back(text);
    return lines.size() < 16;
  });
  if (lines.size() < 2) return false;
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
    if (!IsInteger(lines[i])) return false;
    if (lines[i] == "999") continue;
    return lines[i] == "0" &&
           (kx::EqualsNoCaseAscii(lines[i + 1], "SECTION") || kx::EqualsNoCaseAscii(lines[i + 1], "EOF"));
  }
  return true;  // comments only, so far
}

bool LooksLikeMif(std::string_view head) {
  std::string buffer;
  head = Narrowed(head, buffer);
  head = WithoutByteOrderMark(head);
  if (!LooksLikeText(head)) return false;
  bool ok = false;
  ForEachLine(head, false, [&](std::string_view text) {
    if (text.empty()) return true;
    ok = StartsNoCase(text, "VERSION") && (text.size() == 7 || text[7] == ' ' || text[7] == '\t');
    return false;
  });
  return ok;
}

bool LooksLikeRtf(std::string_view head) {
  std::string buffer;
  head = Narrowed(head, buffer);
  head = WithoutByteOrderMark(head);
  while (!head.empty() && (head.front() == ' ' || head.front() == '\r' || head.front() == '\n' || head.front() == '\t'))
    head.remove_prefix(1);
  return head.starts_with("{\\rtf");
}

bool LooksLikeCad(std::string_view head) {
  std::string buffer;
  head = Narrowed(head, buffer);
  head = WithoutByteOrderMark(head);
  // A drawing has a HEADER line too, as a section's name.
  if (!LooksLikeText(head) || LooksLikeDxf(head)) return false;
  // The header, or a layer before it (ZEM files may start with their layers).
  bool ok = false;
  ForEachLine(head, head.size() >= kFormatHeadBytes, [&](std::string_view text) {
    if (kx::EqualsNoCaseAscii(text, "HEADER") || StartsNoCase(text, "LAYER")) ok = true;
    return !ok;
  });
  return ok;
}

bool LooksLikeShapefile(std::string_view head) {
  // The main file's header: file code 9994 (big-endian) and version 1000
  // (little-endian) in a 100-byte header.
  if (head.size() < 100) return false;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(head[i]); };
  const bool code = byte(0) == 0 && byte(1) == 0 && byte(2) == 0x27 && byte(3) == 0x0A;
  const bool version = byte(28) == 0xE8 && byte(29) == 0x03 && byte(30) == 0 && byte(31) == 0;
  return code && version;
}

bool IsOfKind(const FormatInfo& format, const std::filesystem::path& file) {
  if (!format.isOfThisKind) return true;
  std::ifstream in(file, std::ios::binary);
  if (!in) return true;  // the run says the input cannot be opened
  std::string head(kFormatHeadBytes, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  return format.isOfThisKind(head);
}
