#include "platform/Texts.h"

#include "platform/Cp1251.h"

namespace kx {
namespace {

struct TextRow {
  const char* name;
  const char* english;
  const char* bulgarian;
};

constexpr TextRow kTexts[] = {
#define KX_TEXT(id, en, bg) {#id, en, bg##_cp},
#include "platform/texts/All.def"
#undef KX_TEXT
};
static_assert(sizeof(kTexts) / sizeof(kTexts[0]) == static_cast<int>(TextId::Count));

}  // namespace

const char* Text(TextId id, int engbul) {
  const int i = static_cast<int>(id);
  if (i < 0 || i >= static_cast<int>(TextId::Count)) return "";
  return engbul == 1 ? kTexts[i].english : kTexts[i].bulgarian;
}

namespace {

// The quote of a cut text: the format ("%s… (%s characters)") with its head
// and its length in characters.
std::string Quote(std::string format, std::string_view head, std::size_t characters) {
  const std::size_t first = format.find("%s");
  if (first == std::string::npos) return format;
  format.replace(first, 2, head);
  const std::size_t second = format.find("%s", first + head.size());
  if (second != std::string::npos) format.replace(second, 2, std::to_string(characters));
  return format;
}

}  // namespace

std::string QuotedInput(std::string_view cp1251, int engbul) {
  const auto limit = static_cast<std::size_t>(kQuotedTextLength);
  if (cp1251.size() <= limit) return std::string(cp1251);
  return Quote(Text(TextId::QuotedTextCut, engbul), cp1251.substr(0, limit), cp1251.size());
}

std::string QuotedInputUtf8(std::string_view utf8, int engbul) {
  // A character begins at every byte that is not a continuation byte.
  const auto limit = static_cast<std::size_t>(kQuotedTextLength);
  std::size_t characters = 0, cut = utf8.size();
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) continue;
    if (characters == limit) cut = i;
    ++characters;
  }
  if (characters <= limit) return std::string(utf8);
  return Quote(Cp1251ToUtf8(Text(TextId::QuotedTextCut, engbul)), utf8.substr(0, cut), characters);
}

const char* TextName(TextId id) {
  const int i = static_cast<int>(id);
  if (i < 0 || i >= static_cast<int>(TextId::Count)) return "";
  return kTexts[i].name;
}

}  // namespace kx
