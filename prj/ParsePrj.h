// Reads a projection file (WKT) into a tree of elements and builds the
// coordinate-system description from the tree's first root.
//
// The parser is a character scanner, not a grammar: it looks for the first
// opening bracket, comma and closing bracket of what remains and decides from
// their order what the next token is. It does not know about quotes and never
// reports a syntax error; malformed text gives whatever tree the rules give.
// A line that does not end with a closing bracket continues on the next one
// (the lines are trimmed and joined without a separator).
//
//     CParsePrj parser;
//     parser.ParseFile(path);
//     parser.BuildDescription();
//     CPlainString name = parser.GetCsName();
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/PlainString.h"
#include "prj/CrsDescription.h"
#include "prj/ElementPrj.h"

class CParsePrj {
 public:
  // Limits on untrusted input: deeper nodes are dropped with everything
  // inside them; a larger file is not read.
  static constexpr int kMaxDepth = 64;
  static constexpr std::size_t kMaxTextBytes = 1 << 20;

  CParsePrj() = default;
  virtual ~CParsePrj();
  CParsePrj(const CParsePrj&) = delete;
  CParsePrj& operator=(const CParsePrj&) = delete;

  // Reads the file (any encoding the text files know) and adds its elements
  // to the tree. 1 when it was read; 0 when it cannot be opened or is larger
  // than kMaxTextBytes, and then only the stored file name changes.
  int ParseFile(const std::filesystem::path& fileName);
  // The same for a text (lines separated by LF or CR LF): 0 (nothing read)
  // when it is larger than kMaxTextBytes, else 1.
  int ParseText(std::string_view text);

  // Empties the tree; the parsed flag, the file name and the description stay.
  void Clear();

  // The tree written back as text: every root in turn, keyword[name, then
  // the attributes and the children, each after a comma, then ']'.
  CPlainString DumpText() const;
  // Writes DumpText() to the file; 1 when written, 0 when it cannot be.
  int DumpTree(const std::filesystem::path& fileName) const;

  // Builds the description from the first root; returns 0.
  int BuildDescription();
  // Builds the description from the program's ids in a WKT flavour
  // (CrsDescription::BuildFromSystem); returns 0.
  int BuildFromSystem(int flavour, int system, int coordType, int zoneWidth, int zone, int angleFormat);

  // Name of the horizontal system: the top record's name, or for a compound
  // the name of its horizontal part.
  CPlainString GetCsName() const;
  // Name of the vertical system: the top record's name, or for a compound
  // the name of its vertical part.
  CPlainString GetVerticalName() const;

  // Tree building. AddNode takes ownership; it returns false (and deletes
  // the node) when the node would lie deeper than kMaxDepth.
  bool AddNode(CNodeElementPrj* node);
  // Appended to the current node; takes ownership (deleted when there is no
  // current node).
  void AddAttribute(CAttributeElementPrj* attribute);
  void MarkNodeDone();
  void CloseNode();

  // 1 when a exists (not -1) and comes before b (or b is -1), else 2.
  static int IsBefore(std::int64_t a, std::int64_t b);
  // Token kind from the positions of the first opening bracket, comma and
  // closing bracket of the rest (-1 when absent): 1 KEY[name, ...  2 value,
  // 3 value]  4 KEY[name]
  static int ClassifyToken(std::int64_t open, std::int64_t comma, std::int64_t close);

  CNodeElementPrj* GetFirstRoot() const { return firstRoot_; }
  CNodeElementPrj* GetCurrentNode() const { return currentNode_; }
  bool IsParsed() const { return parsed_ != 0; }
  const std::filesystem::path& GetFileName() const { return fileName_; }
  const CrsDescription& GetDescription() const { return description_; }
  CrsDescription& Description() { return description_; }
  int GetDescriptionKind() const { return descriptionKind_; }
  void SetDescriptionKind(int kind) { descriptionKind_ = kind; }

 protected:
  void ParseSegment(std::string_view segment);

  CNodeElementPrj* firstRoot_ = nullptr;
  std::filesystem::path fileName_;
  CNodeElementPrj* currentNode_ = nullptr;
  int parsed_ = 0;
  CrsDescription description_;
  int descriptionKind_ = WKT_CS_NONE;
  // Levels opened below the depth limit and not yet closed again.
  std::int64_t droppedLevels_ = 0;
};
