// The WKT scanner: what tree a text gives (checked through the dump and a
// few node facts), the limits on untrusted input, the dump file and real
// projection files printed by PROJ.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/TestUtil.h"
#include "prj/ParsePrj.h"

namespace {

// The node at a path of indexes: the first names a root in the chain, each
// further one a child. Null when there is none.
const CNodeElementPrj* NodeAt(const CParsePrj& parser, std::vector<int> path) {
  const CNodeElementPrj* node = parser.GetFirstRoot();
  for (int i = 0; node && i < path.front(); ++i) node = node->GetNext();
  for (std::size_t k = 1; node && k < path.size(); ++k) node = node->GetChild(path[k]);
  return node;
}

std::string Dump(const CParsePrj& parser) { return std::string(parser.DumpText().View()); }

std::string Attr(const CNodeElementPrj* node, int i) {
  const CAttributeElementPrj* a = node ? node->GetAttribute(i) : nullptr;
  return a ? std::string(a->Value().View()) : std::string("<none>");
}

struct NodeFact {
  std::vector<int> path;
  const char* keyword;
  const char* name;
  int attributes;
  int children;
  const char* firstAttribute;  // null: not checked
  bool closed;
};

struct TextCase {
  const char* what;
  const char* text;
  const char* dump;
  std::vector<NodeFact> facts;
};

const std::vector<TextCase> kTextCases = {
    {"one line nests and dumps as written",
     "PROJCS[P,PROJECTION[Q],PARAMETER[R,1.5]]",
     "PROJCS[P,PROJECTION[Q],PARAMETER[R,1.5]]",
     {{{0}, "PROJCS", "P", 0, 2, nullptr, true},
      {{0, 0}, "PROJECTION", "Q", 0, 0, nullptr, true},
      {{0, 1}, "PARAMETER", "R", 1, 0, "1.5", true}}},
    {"quoted name loses its quotes, quoted value keeps them",
     "AUTHORITY[\"EPSG\",\"4258\"]",
     "AUTHORITY[EPSG,\"4258\"]",
     {{{0}, "AUTHORITY", "EPSG", 1, 0, "\"4258\"", true}}},
    {"bare word value", "AXIS[Lat,NORTH]", "AXIS[Lat,NORTH]", {{{0}, "AXIS", "Lat", 1, 0, "NORTH", true}}},
    {"comma inside a quoted name splits it",
     "UNIT[\"a,b\",1]",
     "UNIT[a,b\",1]",
     {{{0}, "UNIT", "a", 2, 0, "b\"", true}}},
    {"second bracket closes the datum by climbing",
     "GEOGCS[G,DATUM[D,SPHEROID[S,1,2]],PRIMEM[G,0]]",
     "GEOGCS[G,DATUM[D,SPHEROID[S,1,2]],PRIMEM[G,0]]",
     {{{0}, "GEOGCS", "G", 0, 2, nullptr, true},
      {{0, 0}, "DATUM", "D", 0, 1, nullptr, true},
      {{0, 0, 0}, "SPHEROID", "S", 2, 0, "1", true},
      {{0, 1}, "PRIMEM", "G", 1, 0, "0", true}}},
    {"braces read like brackets", "UNIT{metre,1}", "UNIT[metre,1]", {{{0}, "UNIT", "metre", 1, 0, "1", true}}},
    {"two lines, two roots, no separator",
     "GEOGCS[A]\nVERT_CS[B,VERT_DATUM[V,2005]]",
     "GEOGCS[A]VERT_CS[B,VERT_DATUM[V,2005]]",
     {{{0}, "GEOGCS", "A", 0, 0, nullptr, true}, {{1}, "VERT_CS", "B", 0, 1, nullptr, true}}},
    {"blanks around lines and after tokens, blank lines",
     "\n  \t AXIS[Lat,  NORTH]  \r\n\r\n",
     "AXIS[Lat,NORTH]",
     {{{0}, "AXIS", "Lat", 1, 0, "NORTH", true}}},
    {"closing bracket before any node", "]],AXIS[Lat,NORTH]", "AXIS[Lat,NORTH]", {}},
    {"surplus closing brackets are dropped", "A[x]]]\nB[y]", "A[x]B[y]", {{{1}, "B", "y", 0, 0, nullptr, true}}},
    {"attributes dump before children", "A[n,B[m]],5]", "A[n,5,B[m]]", {{{0}, "A", "n", 1, 1, "5", true}}},
    {"a value after a closed child goes to that child",
     "A[n,B[m],1]",
     "A[n,B[m,1]]",
     {{{0, 0}, "B", "m", 1, 0, "1", true}}},
    {"empty name and empty keyword", "[,x]", "[,x]", {{{0}, "", "", 1, 0, "x", true}}},
    // Text over several lines is read as one text.
    {"multi-line text nests as written",
     "PROJCS[\"P\",\n    GEOGCS[\"G\",\n        DATUM[\"D\",\n            SPHEROID[\"S\",6378137,\n"
     "                298.257222101]],\n        UNIT[\"degree\",0.0174532925199433]],\n"
     "    UNIT[\"metre\",1],\n    AXIS[\"E\",EAST]]",
     "PROJCS[P,GEOGCS[G,DATUM[D,SPHEROID[S,6378137,298.257222101]],UNIT[degree,0.0174532925199433]],"
     "UNIT[metre,1],AXIS[E,EAST]]",
     {{{0}, "PROJCS", "P", 0, 3, nullptr, true},
      {{0, 0, 0, 0}, "SPHEROID", "S", 2, 0, "6378137", true},
      {{0, 2}, "AXIS", "E", 1, 0, "EAST", true}}},
    {"a value at a line end is kept", "A[n,1,\n2]", "A[n,1,2]", {{{0}, "A", "n", 2, 0, "1", true}}},
    // Unfinished text at the end: nodes stay open, nothing repeats.
    {"KEY[name with nothing after it opens a node",
     "PROJCS[P",
     "PROJCS[P]",
     {{{0}, "PROJCS", "P", 0, 0, nullptr, false}}},
    {"unfinished nesting",
     "PROJCS[P,GEOGCS[G,DATUM[D",
     "PROJCS[P,GEOGCS[G,DATUM[D]]]",
     {{{0, 0, 0}, "DATUM", "D", 0, 0, nullptr, false}}},
    {"unfinished value", "PROJCS[P,12", "PROJCS[P,12]", {{{0}, "PROJCS", "P", 1, 0, "12", false}}},
    {"values without any node", "a,b\nc", "", {}},
};

// A final "KEY[name" could keep the parser turning without consuming a character.
TEST(ParsePrj, TextToTree) {
  for (const auto& tc : kTextCases) {
    SCOPED_TRACE(tc.what);
    CParsePrj parser;
    ASSERT_EQ(parser.ParseText(tc.text), 1);
    EXPECT_TRUE(parser.IsParsed());
    EXPECT_EQ(Dump(parser), tc.dump);
    for (const auto& f : tc.facts) {
      const CNodeElementPrj* node = NodeAt(parser, f.path);
      ASSERT_NE(node, nullptr) << f.keyword;
      EXPECT_EQ(node->Keyword().View(), f.keyword);
      EXPECT_EQ(node->Name().View(), f.name);
      EXPECT_EQ(node->GetKind(), CElementPrj::KIND_NODE);
      EXPECT_EQ(node->GetAttributeCount(), f.attributes) << f.keyword;
      EXPECT_EQ(node->GetChildCount(), f.children) << f.keyword;
      if (f.firstAttribute) {
        EXPECT_EQ(Attr(node, 0), f.firstAttribute);
      }
      EXPECT_EQ(node->IsClosed(), f.closed) << f.keyword;
    }
  }
}

TEST(ParsePrj, ChildLinksAndOutOfRangeAccess) {
  CParsePrj parser;
  parser.ParseText("GEOGCS[G,DATUM[D],PRIMEM[P,0],UNIT[U,1]]");
  const CNodeElementPrj* root = parser.GetFirstRoot();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetParent(), nullptr);
  EXPECT_EQ(root->GetNext(), nullptr);
  const CNodeElementPrj* datum = root->GetChild(0);
  EXPECT_EQ(datum->GetParent(), root);
  EXPECT_EQ(root->GetChild(2)->GetParent(), root);
  EXPECT_EQ(root->GetChild(3), nullptr);
  EXPECT_EQ(root->GetChild(-1), nullptr);
  EXPECT_EQ(root->GetAttribute(0), nullptr);
  EXPECT_EQ(datum->GetAttribute(-1), nullptr);
}

// A node attached after one that a bare bracket closed (closed, not done)
// becomes its linked sibling.
TEST(ParsePrj, SiblingAfterBareClosingBracket) {
  CParsePrj parser;
  parser.ParseText("A[n,B[m,],C[k]]");
  EXPECT_EQ(Dump(parser), "A[n,B[m],C[k]]");
  const CNodeElementPrj* b = NodeAt(parser, {0, 0});
  const CNodeElementPrj* c = NodeAt(parser, {0, 1});
  ASSERT_NE(b, nullptr);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(b->GetNext(), c);
  EXPECT_EQ(c->GetPrevious(), b);
  EXPECT_EQ(c->GetParent(), parser.GetFirstRoot());
  EXPECT_TRUE(parser.GetFirstRoot()->IsClosed());
}

TEST(ParsePrj, TokenKinds) {
  // Positions of the first '[', ',' and ']' of the rest (-1 absent).
  struct {
    int open, comma, close, kind;
  } cases[] = {
      {6, 8, 12, 1},   // KEY[name, ...]
      {6, -1, 8, 4},   // KEY[name]
      {6, 12, 8, 4},   // KEY[name], ...
      {-1, 3, 5, 2},   // value, ...]
      {9, 3, 5, 2},    // value, ...] KEY[
      {5, 2, 8, 2},    // value, KEY[...]
      {-1, 7, 3, 3},   // value], ...
      {-1, -1, 3, 3},  // value]
      {-1, -1, 0, 3},  // ]
      {-1, 0, -1, 2},  // ,
      {-1, -1, -1, 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CParsePrj::ClassifyToken(c.open, c.comma, c.close), c.kind) << c.open << " " << c.comma << " " << c.close;
  }
}

TEST(ParsePrj, ParsingAddsToTheTreeAndClearEmptiesIt) {
  CParsePrj parser;
  parser.ParseText("GEOGCS[A]");
  parser.ParseText("GEOGCS[B]");
  EXPECT_EQ(Dump(parser), "GEOGCS[A]GEOGCS[B]");
  parser.Clear();
  EXPECT_EQ(parser.GetFirstRoot(), nullptr);
  EXPECT_EQ(parser.GetCurrentNode(), nullptr);
  EXPECT_TRUE(parser.IsParsed());
  EXPECT_EQ(Dump(parser), "");
  parser.ParseText("GEOGCS[C]");
  EXPECT_EQ(Dump(parser), "GEOGCS[C]");
}

// Nesting far beyond the limit: the tree keeps the first levels, the rest is
// dropped with its brackets, and building, dumping and tearing down the tree
// do not recurse.
// Deep nesting recursed without a cap and ran out of stack.
TEST(ParsePrj, DeepNestingIsCapped) {
  const int levels = 100000;
  std::string text;
  for (int i = 0; i < levels; ++i) text += "A[x,";
  text += "1";
  text.append(levels, ']');
  text += "\nB[y]";

  CParsePrj parser;
  ASSERT_EQ(parser.ParseText(text), 1);
  std::string expected;
  for (int i = 0; i < CParsePrj::kMaxDepth; ++i) expected += i ? ",A[x" : "A[x";
  expected.append(CParsePrj::kMaxDepth, ']');
  expected += "B[y]";
  EXPECT_EQ(Dump(parser), expected);
  const CNodeElementPrj* root = parser.GetFirstRoot();
  ASSERT_NE(root->GetNext(), nullptr);
  EXPECT_EQ(root->GetNext()->Name().View(), "y");
}

// Deep unclosed nesting ran out of stack when the tree was torn down.
TEST(ParsePrj, DeepUnclosedNestingTearsDown) {
  std::string text;
  for (int i = 0; i < 100000; ++i) text += "A[x,\n";
  CParsePrj parser;
  ASSERT_EQ(parser.ParseText(text), 1);
  int depth = 0;
  for (const CNodeElementPrj* n = parser.GetFirstRoot(); n; n = n->GetChild(0)) ++depth;
  EXPECT_EQ(depth, CParsePrj::kMaxDepth);
  // The same again on top, then everything goes with the parser.
  parser.ParseText(text);
}

// A .prj of any size was read whole.
TEST(ParsePrj, TextOverTheSizeLimitIsNotRead) {
  std::string text = "GEOGCS[A]";
  text.resize(CParsePrj::kMaxTextBytes + 1, ' ');
  CParsePrj parser;
  EXPECT_EQ(parser.ParseText(text), 0);
  EXPECT_FALSE(parser.IsParsed());
  EXPECT_EQ(parser.GetFirstRoot(), nullptr);
  text.resize(CParsePrj::kMaxTextBytes);
  EXPECT_EQ(parser.ParseText(text), 1);
  EXPECT_EQ(Dump(parser), "GEOGCS[A]");
}

TEST(ParsePrj, LineEndsAtNul) {
  CParsePrj parser;
  parser.ParseText(std::string("AXIS[Lat,NORTH]\0AXIS[Long,EAST]\nUNIT[m,1]", 41));
  EXPECT_EQ(Dump(parser), "AXIS[Lat,NORTH]UNIT[m,1]");
}

TEST(ParsePrj, ParseFileReadsEveryEncoding) {
  kxtest::TempDir dir;
  const std::string expected = "PROJCS[P,GEOGCS[G,UNIT[degree,0.0174532925199433]],UNIT[metre,1]]";
  // CR LF lines, a UTF-8 mark, and UTF-16LE with its mark.
  const std::string crlf =
      "PROJCS[\"P\",\r\n  GEOGCS[\"G\",UNIT[\"degree\",0.0174532925199433]],\r\n  UNIT[\"metre\",1]]\r\n";
  std::string utf16 = "\xFF\xFE";
  for (char c : crlf) {
    utf16.push_back(c);
    utf16.push_back('\0');
  }
  const std::pair<const char*, std::string> files[] = {
      {"crlf.prj", crlf}, {"utf8.prj", "\xEF\xBB\xBF" + crlf}, {"utf16.prj", utf16}};
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    const std::string path = (dir / name).string();
    kxtest::WriteBytes(path, bytes);
    CParsePrj parser;
    ASSERT_EQ(parser.ParseFile(path.c_str()), 1);
    EXPECT_TRUE(parser.IsParsed());
    EXPECT_EQ(parser.GetFileName().string(), path);
    EXPECT_EQ(Dump(parser), expected);
  }
}

// A .prj over the size limit was read whole instead of leaving the parser as it was.
TEST(ParsePrj, UnreadableFilesChangeNothingButTheName) {
  kxtest::TempDir dir;
  const std::string big = (dir / "big.prj").string();
  kxtest::WriteBytes(big, "GEOGCS[A]" + std::string(CParsePrj::kMaxTextBytes, ' '));
  const std::string paths[] = {(dir / "missing.prj").string(), dir.path().string(), big};
  for (const auto& path : paths) {
    SCOPED_TRACE(path);
    CParsePrj parser;
    parser.ParseText("GEOGCS[Kept]");
    parser.BuildDescription();
    CParsePrj fresh;
    EXPECT_EQ(fresh.ParseFile(path.c_str()), 0);
    EXPECT_FALSE(fresh.IsParsed());
    EXPECT_EQ(parser.ParseFile(path.c_str()), 0);
    EXPECT_EQ(parser.GetFileName().string(), path);
    EXPECT_EQ(Dump(parser), "GEOGCS[Kept]");
    EXPECT_EQ(std::string(parser.GetCsName().View()), "Kept");
  }
}

// A file nested 100,000 levels deep reads, dumps and tears down.
// A deeply nested file ran out of stack while read, dumped or torn down.
TEST(ParsePrj, DeeplyNestedFile) {
  kxtest::TempDir dir;
  std::string text;
  for (int i = 0; i < 100000; ++i) text += "PROJCS[P,";
  text += "0";
  text.append(100000, ']');
  const std::string path = (dir / "deep.prj").string();
  kxtest::WriteBytes(path, text);
  CParsePrj parser;
  ASSERT_EQ(parser.ParseFile(path.c_str()), 1);
  parser.BuildDescription();
  EXPECT_EQ(parser.GetDescription().kind, WKT_PROJCS);
  EXPECT_EQ(std::string(parser.GetCsName().View()), "P");
  EXPECT_EQ(parser.DumpText().GetLength(),
            CParsePrj::kMaxDepth * static_cast<int>(std::string("PROJCS[P,]").size()) - 1);
}

TEST(ParsePrj, DumpTreeWritesOneLine) {
  kxtest::TempDir dir;
  CParsePrj parser;
  parser.ParseText("GEOGCS[\"G\",\nUNIT[\"degree\",0.0174532925199433]]\nAXIS[Lat,NORTH]");
  const std::string path = (dir / "pts.ttt").string();
  ASSERT_EQ(parser.DumpTree(path.c_str()), 1);
  EXPECT_EQ(kxtest::ReadBytes(path), "GEOGCS[G,UNIT[degree,0.0174532925199433]]AXIS[Lat,NORTH]");
  // An existing dump is replaced.
  parser.Clear();
  ASSERT_EQ(parser.DumpTree(path.c_str()), 1);
  EXPECT_EQ(kxtest::ReadBytes(path), "");

  const std::string missing = (dir / "no-such-folder" / "pts.ttt").string();
  EXPECT_EQ(parser.DumpTree(missing.c_str()), 0);
}

}  // namespace
