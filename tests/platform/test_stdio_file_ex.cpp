#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "common/TestUtil.h"
#include "platform/StdioFileEx.h"

namespace {

using Lines = std::vector<std::string>;

const unsigned kRead = CStdioFileEx::modeRead | CStdioFileEx::typeText;                                // 0x4000
const unsigned kCreate = CStdioFileEx::modeCreate | CStdioFileEx::typeText | CStdioFileEx::modeWrite;  // 0x5001
const unsigned kAppend = kCreate | CStdioFileEx::modeNoTruncate;                                       // 0x7001

std::string Utf16(std::u16string_view s, bool mark = true) {
  std::string out = mark ? std::string("\xFF\xFE") : std::string();
  for (char16_t u : s) {
    out.push_back(static_cast<char>(u & 0xFF));
    out.push_back(static_cast<char>(u >> 8));
  }
  return out;
}

Lines ReadAll(CStdioFileEx& f) {
  Lines lines;
  std::string line = "garbage";
  while (f.ReadString(line)) lines.push_back(line);
  EXPECT_EQ(line, "");  // the end leaves an empty string
  return lines;
}

struct LineCase {
  const char* name;
  std::string bytes;
  Lines lines;
  const char* encoding;
};

// Bytes on disk to the lines the reader hands out (code page 1251 text).
// A lone CR ended no line, UTF-16 without a mark went unrecognised, odd-length UTF-16 lost its end.
TEST(StdioFileEx, BytesToLines) {
  const std::string longLine(10000, 'x');
  const std::string longCyr(10000, '\xC6');  // "Ж" in code page 1251
  const std::vector<LineCase> cases = {
      {"empty file", "", {}, "No unicode"},
      {"CR LF and LF", "a\r\nb\n", {"a", "b"}, "No unicode"},
      {"a lone CR, then CR LF", "a\r\r\n", {"a", ""}, "No unicode"},
      {"a lone CR ends a line", "a\rb\n", {"a", "b"}, "No unicode"},
      {"CR-only line ends", "P1 1 2\rP2 3 4\rP3 5 6\r", {"P1 1 2", "P2 3 4", "P3 5 6"}, "No unicode"},
      {"CR-only, last line without one", "a\r\rb", {"a", "", "b"}, "No unicode"},
      {"all three line ends mixed", "a\nb\r\nc\rd", {"a", "b", "c", "d"}, "No unicode"},
      {"last line without newline", "one\ntwo", {"one", "two"}, "No unicode"},
      {"empty lines", "\n\r\n\n", {"", "", ""}, "No unicode"},
      {"NUL cuts the line", std::string("a\0b\nc\n", 6), {"a", "c"}, "No unicode"},
      {"10,000 characters", longLine + "\nz", {longLine, "z"}, "No unicode"},
      {"code page bytes unchanged", "\xCF\xEE\xE8\xED\xF2 1\n", {"\xCF\xEE\xE8\xED\xF2 1"}, "No unicode"},
      {"UTF-8 mark skipped, bytes kept", "\xEF\xBB\xBF\xD0\x96x\r\ny", {"\xD0\x96x", "y"}, "UTF8"},
      {"UTF-8 mark alone", "\xEF\xBB\xBF", {}, "UTF8"},
      {"two bytes of a UTF-8 mark are data", "\xEF\xBBz\n", {"\xEF\xBBz"}, "No unicode"},
      {"UTF-16 big-endian mark is not recognised",
       "\xFE\xFF\x00"
       "a",
       {std::string("\xFE\xFF", 2)},
       "No unicode"},
      {"FE 00 is not a mark", std::string("\xFE\x00q\n", 4), {std::string("\xFE")}, "No unicode"},
      {"UTF-16 mark alone", "\xFF\xFE", {}, "UTF16"},
      {"UTF-16 CR LF", Utf16(u"a\r\nb\n"), {"a", "b"}, "UTF16"},
      {"UTF-16 to code page 1251", Utf16(u"Жълт 1\n"), {"\xC6\xFA\xEB\xF2 1"}, "UTF16"},
      {"UTF-16 unmappable becomes #", Utf16(u"a\u4E2Db\U0001F600c\n"), {"a#b#c"}, "UTF16"},
      {"UTF-16 accents composed where the code page has the letter",
       Utf16(u"и\u0306 Е\u0308 x\u0301 \u0306"),
       {"\xE9 \xA8 x# #"},
       "UTF16"},
      {"UTF-16 lone surrogates become #", Utf16(u"x\xD800y\xDC00z"), {"x#y#z"}, "UTF16"},
      {"UTF-16 odd length: half unit becomes #", Utf16(u"ab") + "c", {"ab#"}, "UTF16"},
      {"UTF-16 odd length after newline", Utf16(u"ab\n") + "c", {"ab", "#"}, "UTF16"},
      {"UTF-16 NUL cuts the line", Utf16(std::u16string(u"a\0b\nc", 5)), {"a", "c"}, "UTF16"},
      {"UTF-16 byte 0A inside a unit is no newline", Utf16(u"\u010A\u0A41\n"), {"##"}, "UTF16"},
      {"UTF-16 10,000 characters", Utf16(std::u16string(10000, u'Ж') + u"\r\nz"), {longCyr, "z"}, "UTF16"},
      {"UTF-16 without newline at the end", Utf16(u"end"), {"end"}, "UTF16"},
      {"UTF-16 lone CR", Utf16(u"a\rb\r\nc\r"), {"a", "b", "c"}, "UTF16"},
      {"UTF-16 without a mark, known by its zero bytes",
       Utf16(u"P1 100.5 200\r\nP2 1 2\n", false),
       {"P1 100.5 200", "P2 1 2"},
       "UTF16"},
      {"UTF-16 without a mark, Cyrillic name", Utf16(u"Точка 1 2\r\n", false), {"\xD2\xEE\xF7\xEA\xE0 1 2"}, "UTF16"},
      {"a NUL byte alone is no UTF-16", std::string("1\0\x01\0", 4), {"1"}, "No unicode"},
  };
  kxtest::TempDir dir;
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto path = dir / "in.txt";
    kxtest::WriteBytes(path, c.bytes);
    CStdioFileEx f;
    ASSERT_TRUE(f.Open(path, kRead));
    EXPECT_STREQ(f.GetEncodingName(), c.encoding);
    EXPECT_EQ(ReadAll(f), c.lines);
    std::string more = "x";
    EXPECT_FALSE(f.ReadString(more));  // stays at the end
  }
}

// After a seek to the start the byte-order mark was read as text.
TEST(StdioFileEx, SeekToStartSkipsTheMarkAgain) {
  kxtest::TempDir dir;
  for (const std::string& bytes : {Utf16(u"Ab\nc\n"), std::string("\xEF\xBB\xBF"
                                                                  "Ab\nc\n")}) {
    kxtest::WriteBytes(dir / "in.txt", bytes);
    CStdioFileEx f;
    ASSERT_TRUE(f.Open(dir / "in.txt", kRead));
    std::string line;
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_EQ(line, "Ab");
    EXPECT_EQ(f.Seek(0, SEEK_SET), 0);
    EXPECT_EQ(ReadAll(f), (Lines{"Ab", "c"}));
  }
}

TEST(StdioFileEx, EncodingNames) {
  EXPECT_STREQ(CStdioFileEx::EncodingName(0), "No unicode");
  EXPECT_STREQ(CStdioFileEx::EncodingName(1), "UTF8");
  EXPECT_STREQ(CStdioFileEx::EncodingName(2), "UTF16");
  EXPECT_STREQ(CStdioFileEx::EncodingName(3), "UTF32");
  EXPECT_STREQ(CStdioFileEx::EncodingName(4), "Undefined");
  EXPECT_STREQ(CStdioFileEx::EncodingName(-1), "Undefined");
}

// Opening a folder as a file succeeded.
TEST(StdioFileEx, OpenFailures) {
  kxtest::TempDir dir;
  CStdioFileEx f;
  std::error_code ec;
  EXPECT_FALSE(f.Open(dir / "missing.txt", kRead, &ec));
  EXPECT_TRUE(ec);
  EXPECT_FALSE(f.Open(dir.path(), kRead, &ec));  // a folder
  EXPECT_TRUE(ec);
  EXPECT_FALSE(f.Open(dir / "no" / "such" / "folder.txt", kCreate, &ec));
  EXPECT_FALSE(f.IsOpen());
  std::string line = "x";
  EXPECT_FALSE(f.ReadString(line));
  EXPECT_EQ(line, "");
  EXPECT_FALSE(f.WriteString("x"));
}

// Writing puts the bytes down as they stand: no mark, no newline translation.
TEST(StdioFileEx, WritesBytesAsTheyStand) {
  kxtest::TempDir dir;
  auto path = dir / "out.txt";
  kxtest::WriteBytes(path, "old content that is longer");
  CStdioFileEx f;
  ASSERT_TRUE(f.Open(path, kCreate));
  EXPECT_TRUE(f.WriteString("a\n"));
  EXPECT_TRUE(f.WriteString("\xC6\r\n"));
  EXPECT_TRUE(f.WriteString(std::string_view("z\0", 2)));
  EXPECT_TRUE(f.Close());
  EXPECT_EQ(kxtest::ReadBytes(path), std::string("a\n\xC6\r\nz\0", 7));
}

TEST(StdioFileEx, AppendKeepsContentAndWritesNoMark) {
  kxtest::TempDir dir;
  auto path = dir / "out.txt";
  kxtest::WriteBytes(path, "first\r\n");
  CStdioFileEx f;
  ASSERT_TRUE(f.Open(path, kAppend | CStdioFileEx::modeWriteUnicode));
  EXPECT_EQ(f.Seek(0, SEEK_END), 7);
  EXPECT_TRUE(f.WriteString("x"));
  EXPECT_TRUE(f.Close());
  EXPECT_EQ(kxtest::ReadBytes(path), std::string("first\r\nx\0", 9));
  // Append to a file that is not there creates it.
  ASSERT_TRUE(f.Open(dir / "new.txt", kAppend));
  EXPECT_TRUE(f.WriteString("n"));
  EXPECT_TRUE(f.Close());
  EXPECT_EQ(kxtest::ReadBytes(dir / "new.txt"), "n");
}

TEST(StdioFileEx, Utf16WritingRoundTrips) {
  kxtest::TempDir dir;
  auto path = dir / "wide.txt";
  // Every byte of the code page but NUL, and text with line ends.
  std::string all;
  for (int b = 1; b < 256; ++b)
    if (b != '\n' && b != '\r') all.push_back(static_cast<char>(b));
  CStdioFileEx f;
  ASSERT_TRUE(f.Open(path, kCreate | CStdioFileEx::modeWriteUnicode));
  EXPECT_TRUE(f.WriteString("\xC6\xFA\xEB\xF2\r\n"));
  EXPECT_TRUE(f.WriteString(all));
  EXPECT_TRUE(f.WriteString("\r\n"));
  EXPECT_TRUE(f.Close());

  std::string bytes = kxtest::ReadBytes(path);
  EXPECT_EQ(bytes.substr(0, 14), Utf16(u"Жълт\r\n"));
  EXPECT_EQ(bytes.size(), 2 + 2 * (6 + all.size() + 2));

  ASSERT_TRUE(f.Open(path, kRead));
  EXPECT_TRUE(f.IsUnicode());
  Lines lines = ReadAll(f);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "\xC6\xFA\xEB\xF2");
  // 0x98, the one byte the code page leaves unassigned, is the only loss.
  std::string expected = all;
  for (char& c : expected)
    if (c == '\x98') c = '#';
  EXPECT_EQ(lines[1], expected);
}

// UTF-16 text read in UTF-8 and written back from it loses nothing: letters
// beyond the code page, a pair of surrogates; a lone surrogate becomes U+FFFD.
// With modeKeepNul a NUL stays in its line.
TEST(StdioFileEx, Utf16ThroughUtf8KeepsEveryCharacter) {
  kxtest::TempDir dir;
  const auto in = dir / "in.txt";
  const std::u16string text(u"Т\u03A9\u0151\U0001D49C\r\nb\0c\r\n", 12);
  kxtest::WriteBytes(in, Utf16(text) + std::string("\x00\xD8x\0", 4));
  CStdioFileEx f;
  ASSERT_TRUE(f.Open(in, kRead | CStdioFileEx::modeReadUtf8 | CStdioFileEx::modeKeepNul));
  EXPECT_TRUE(f.IsUnicode());
  EXPECT_TRUE(f.IsUtf8Text());
  const Lines lines = ReadAll(f);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], reinterpret_cast<const char*>(u8"Т\u03A9\u0151\U0001D49C"));
  EXPECT_EQ(lines[1], std::string("b\0c", 3));
  EXPECT_EQ(lines[2], reinterpret_cast<const char*>(u8"\uFFFDx"));
  f.Close();

  const auto out = dir / "out.txt";
  ASSERT_TRUE(f.Open(out, kCreate | CStdioFileEx::modeWriteUnicode | CStdioFileEx::modeWriteFromUtf8));
  for (const std::string& line : lines) EXPECT_TRUE(f.WriteString(line + "\r\n"));
  EXPECT_TRUE(f.WriteString("\xFF\r\n"));  // no UTF-8: U+FFFD
  EXPECT_TRUE(f.Close());
  EXPECT_EQ(kxtest::ReadBytes(out), Utf16(text + u"\uFFFDx\r\n\uFFFD\r\n"));

  // Without the flags: code page 1251 and the line cut at its NUL.
  ASSERT_TRUE(f.Open(in, kRead));
  EXPECT_FALSE(f.IsUtf8Text());
  const Lines narrow = ReadAll(f);
  ASSERT_EQ(narrow.size(), 3u);
  EXPECT_EQ(narrow[0], "\xD2###");
  EXPECT_EQ(narrow[1], "b");
}

TEST(StdioFileEx, MarkIsWrittenOnlyAtTheStart) {
  kxtest::TempDir dir;
  auto path = dir / "mark.txt";
  CStdioFileEx f;
  ASSERT_TRUE(f.Open(path, kCreate | CStdioFileEx::modeWriteUtf8Mark));
  EXPECT_TRUE(f.WriteString("\xD0\x96\n"));
  EXPECT_TRUE(f.WriteString("b\n"));
  EXPECT_TRUE(f.Close());
  EXPECT_EQ(kxtest::ReadBytes(path), "\xEF\xBB\xBF\xD0\x96\nb\n");

  ASSERT_TRUE(f.Open(path, kRead));
  EXPECT_TRUE(f.HasUtf8Mark());
  EXPECT_EQ(ReadAll(f), (Lines{"\xD0\x96", "b"}));

  // An empty first write still puts the mark down, once.
  ASSERT_TRUE(f.Open(path, kCreate | CStdioFileEx::modeWriteUnicode));
  EXPECT_TRUE(f.WriteString(""));
  EXPECT_TRUE(f.WriteString("a"));
  EXPECT_TRUE(f.Close());
  EXPECT_EQ(kxtest::ReadBytes(path), std::string("\xFF\xFE"
                                                 "a\0",
                                                 4));
}

// Lines as the reader must hand them out: split at LF, one CR before it
// removed, cut at the first NUL; no line after a final LF.
// The lines of the bytes, each ended by LF, CR LF or a lone CR, and the
// position after each line end.
Lines ExpectedLines(const std::string& bytes, std::vector<std::size_t>* after = nullptr) {
  Lines lines;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", at);
    std::size_t next;
    if (end == std::string::npos) {
      end = next = bytes.size();
    } else {
      next = end + 1;
      if (bytes[end] == '\r' && next < bytes.size() && bytes[next] == '\n') ++next;
    }
    std::string line = bytes.substr(at, end - at);
    line = line.substr(0, line.find('\0'));
    lines.push_back(line);
    if (after) after->push_back(next);
    at = next;
  }
  return lines;
}

// Files several times the size of the reading buffer: lines that cross its
// end, a line longer than the buffer, NULs and CRs at every kind of place.
// Each line and each position after it must be what a line-by-line reading
// of the bytes gives.
// A lone CR ended no line, also where it fell at the end of the reading buffer.
TEST(StdioFileEx, LinesAcrossTheReadingBuffer) {
  std::mt19937 random(7);
  std::string bytes;
  while (bytes.size() < 3 * 1024 * 1024) {
    const int kind = static_cast<int>(random() % 100);
    std::size_t length = random() % 90;
    if (kind == 0) length = 600000 + random() % 1000;  // beyond the buffer
    std::string line(length, 'a');
    for (char& c : line) c = static_cast<char>('!' + random() % 90);
    if (kind < 5 && !line.empty()) line[random() % line.size()] = '\0';
    if (kind >= 5 && kind < 8 && !line.empty()) line.back() = '\0';
    if (kind >= 90) line += '\r';
    if (kind == 95) line += "\r\r";
    bytes += line;
    bytes += kind >= 8 && kind < 12 ? '\r' : '\n';  // some lines end with a lone CR
  }
  bytes += "last\r";  // no newline at the end
  kxtest::TempDir dir;
  for (const std::string& mark : {std::string(), std::string("\xEF\xBB\xBF")}) {
    kxtest::WriteBytes(dir / "big.txt", mark + bytes);
    std::vector<std::size_t> after;
    const Lines expected = ExpectedLines(bytes, &after);
    CStdioFileEx f;
    ASSERT_TRUE(f.Open(dir / "big.txt", kRead));
    std::string_view line;
    std::size_t n = 0, position = mark.size();
    bool same = true;
    while (f.ReadLine(&line)) {
      position = (n < after.size() ? after[n] : bytes.size()) + mark.size();
      if (n >= expected.size() || line != expected[n] || f.GetPosition() != static_cast<long long>(position)) {
        ADD_FAILURE() << "line " << n << " at " << position << ": " << line.size() << " bytes, position "
                      << f.GetPosition();
        same = false;
        break;
      }
      ++n;
    }
    EXPECT_TRUE(same);
    EXPECT_EQ(n, expected.size());
    EXPECT_FALSE(f.ReadLine(&line));
    // Moving back reads the same lines again.
    ASSERT_EQ(f.Seek(0, SEEK_SET), 0);
    std::string copy;
    ASSERT_TRUE(f.ReadString(copy));
    EXPECT_EQ(copy, expected[0]);
    EXPECT_EQ(f.Seek(0, SEEK_CUR), static_cast<long long>(mark.size() + after[0]));
    ASSERT_TRUE(f.ReadString(copy));
    EXPECT_EQ(copy, expected[1]);
  }
}

// Writes are buffered: positions, seeks and the bytes on disk are those of
// writing straight through, also when a file is read and then written.
TEST(StdioFileEx, BufferedWritesKeepPositionsAndOrder) {
  kxtest::TempDir dir;
  const auto path = dir / "out.txt";
  std::string expected;
  CStdioFileEx f;
  ASSERT_TRUE(f.Open(path, kCreate));
  for (int i = 0; i < 200000; ++i) {
    const std::string piece = "line " + std::to_string(i) + (i % 1000 == 0 ? std::string(300000, 'w') : "") + "\r\n";
    ASSERT_TRUE(f.WriteString(piece));
    expected += piece;
    if (i % 5000 == 0) {
      EXPECT_EQ(f.GetPosition(), static_cast<long long>(expected.size()));
    }
  }
  EXPECT_EQ(f.Seek(0, SEEK_CUR), static_cast<long long>(expected.size()));
  EXPECT_EQ(f.Seek(0, SEEK_SET), 0);
  EXPECT_TRUE(f.WriteString("LINE"));
  expected.replace(0, 4, "LINE");
  EXPECT_TRUE(f.Close());
  EXPECT_TRUE(kxtest::ReadBytes(path) == expected);

  // Read a line, then write: the text goes where the reading stopped.
  kxtest::WriteBytes(path, "one\ntwo\nthree\n");
  ASSERT_TRUE(f.Open(path, CStdioFileEx::modeReadWrite));
  std::string line;
  ASSERT_TRUE(f.ReadString(line));
  EXPECT_EQ(line, "one");
  EXPECT_TRUE(f.WriteString("TWO"));
  EXPECT_EQ(f.GetPosition(), 7);
  ASSERT_TRUE(f.ReadString(line));
  EXPECT_EQ(line, "");
  ASSERT_TRUE(f.ReadString(line));
  EXPECT_EQ(line, "three");
  EXPECT_TRUE(f.Close());
  EXPECT_EQ(kxtest::ReadBytes(path), "one\nTWO\nthree\n");
}

}  // namespace

// What the first bytes of a file say besides its mark: UTF-8 text without a
// mark, a binary file, and the write error that a full disk gives.
TEST(StdioFileEx, TextKindAndWriteErrors) {
  struct Case {
    const char* name;
    std::string bytes;
    bool utf8, binary;
  };
  const Case cases[] = {
      {"ASCII", "P1 1 2\n", false, false},
      {"UTF-8 without a mark",
       "P1 42\xC2\xB0"
       "30' 1\n",
       true, false},
      {"UTF-8 mark", "\xEF\xBB\xBFP1 1 2\n", true, false},
      {"code page 1251 Cyrillic", "\xD2\xEE\xF7\xEA\xE0 1 2\n", false, false},
      {"a cut UTF-8 lead byte alone is no UTF-8", "P1 1 2\xC3", false, false},
      {"NUL bytes", std::string("PK\x03\x04\0\0\x14\0", 8), false, true},
  };
  kxtest::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kxtest::WriteBytes(dir / "in.txt", c.bytes);
    CStdioFileEx f;
    ASSERT_TRUE(f.Open(dir / "in.txt", kRead));
    EXPECT_EQ(f.IsUtf8Text(), c.utf8);
    EXPECT_EQ(f.LooksBinary(), c.binary);
  }
  CStdioFileEx full;
  if (full.Open("/dev/full", CStdioFileEx::modeWrite | CStdioFileEx::typeText)) {
    full.WriteString("x");
    EXPECT_FALSE(full.Close());
    EXPECT_EQ(full.WriteError(), std::errc::no_space_on_device);
  }
}
