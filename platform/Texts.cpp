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

const char* TextName(TextId id) {
  const int i = static_cast<int>(id);
  if (i < 0 || i >= static_cast<int>(TextId::Count)) return "";
  return kTexts[i].name;
}

}  // namespace kx
