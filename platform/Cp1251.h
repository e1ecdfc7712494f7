// Code page 1251, the program's internal text encoding: conversion to and from
// UTF-8 at the boundaries (widgets, file names, UTF-8 files) and readable
// Bulgarian literals in the source:
//
//     const char* name = u8"Координатна система"_cp;   // CP1251 bytes
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kx {

// Unicode code point of a CP1251 byte (0 for the one unassigned byte, 0x98).
char32_t Cp1251ToUnicode(unsigned char c);

// CP1251 byte of a code point, or -1 when the code page cannot hold it.
int UnicodeToCp1251(char32_t cp);

std::string Cp1251ToUtf8(std::string_view text);

// The character at the start of UTF-8 text and its length; 0 when the bytes
// start no valid character (overlong forms, surrogates and values beyond
// Unicode are none).
std::size_t DecodeUtf8(std::string_view text, char32_t* u);

// Characters the code page cannot hold (and invalid UTF-8) become `replacement`.
std::string Utf8ToCp1251(std::string_view text, char replacement = '?');

// Case folding of letters of the code page (Latin and Cyrillic).
unsigned char Cp1251ToLower(unsigned char c);
unsigned char Cp1251ToUpper(unsigned char c);

// Equal but for the case of the Latin letters A to Z.
inline bool EqualsNoCaseAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char p = a[i], q = b[i];
    if (p >= 'A' && p <= 'Z') p = static_cast<char>(p - 'A' + 'a');
    if (q >= 'A' && q <= 'Z') q = static_cast<char>(q - 'A' + 'a');
    if (p != q) return false;
  }
  return true;
}

namespace detail {

constexpr char32_t kCp1251High[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C,
    0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0000, 0x2122, 0x0459, 0x203A,
    0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9,
    0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    // 0xC0 to 0xFF: А..я
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D,
    0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B,
    0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439,
    0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F};

constexpr int ConstUnicodeToCp1251(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  for (int i = 0; i < 128; ++i)
    if (kCp1251High[i] == cp && cp != 0) return 0x80 + i;
  return -1;
}

// A UTF-8 literal turned into CP1251 bytes at compile time. An unmappable
// character stops the compilation.
template <std::size_t N>
struct Cp1251Literal {
  char text[N]{};
  consteval Cp1251Literal(const char8_t (&s)[N]) {
    std::size_t o = 0;
    for (std::size_t i = 0; i < N && s[i] != 0;) {
      unsigned c = s[i];
      char32_t cp = 0;
      std::size_t len = 1;
      if (c < 0x80) {
        cp = c;
      } else if ((c & 0xE0) == 0xC0) {
        cp = ((c & 0x1F) << 6) | (s[i + 1] & 0x3F);
        len = 2;
      } else if ((c & 0xF0) == 0xE0) {
        cp = ((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
        len = 3;
      } else {
        throw "character outside code page 1251";
      }
      int b = ConstUnicodeToCp1251(cp);
      if (b < 0) throw "character outside code page 1251";
      text[o++] = static_cast<char>(b);
      i += len;
    }
    text[o] = 0;
  }
};

}  // namespace detail

}  // namespace kx

template <kx::detail::Cp1251Literal L>
consteval const char* operator""_cp() {
  return L.text;
}
