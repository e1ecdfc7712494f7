// The program's bilingual texts: every message and label a user reads that
// exists in English and in Bulgarian, in one table keyed by an id, both
// languages side by side. The table is kept in platform/texts/*.def, one file
// per area of the program, each line
//
//     KX_TEXT(Id, "English", u8"Български")
//
// Texts come back in code page 1251; printf conversions of the two languages
// match (a test checks it), so either can be the format of one call.
#pragma once

#include <string>
#include <string_view>

namespace kx {

enum class TextId : int {
#define KX_TEXT(id, en, bg) id,
#include "platform/texts/All.def"
#undef KX_TEXT
  Count
};

// The text in the language of `engbul` (1 English, otherwise Bulgarian).
const char* Text(TextId id, int engbul);

// The id's name as written in the table (for tests and messages about texts).
const char* TextName(TextId id);

// A typed text as a message quotes it: whole up to kQuotedTextLength
// characters, else its first ones with "…" and its length ("… (40000
// characters)"), so that a pasted page never fills a message box. In code
// page 1251, and in UTF-8 (counting characters, not bytes).
constexpr int kQuotedTextLength = 80;
std::string QuotedInput(std::string_view cp1251, int engbul);
std::string QuotedInputUtf8(std::string_view utf8, int engbul);

}  // namespace kx
