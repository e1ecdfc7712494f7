#include "prj/ParsePrj.h"

#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/StdioFileEx.h"
#include "platform/TextWriter.h"

namespace {

constexpr std::size_t npos = std::string_view::npos;

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// A keyword (a letter, then letters, digits or '_') at `at` followed by an
// opening bracket before `limit`.
bool BareKeywordAt(std::string_view s, std::size_t at, std::size_t limit) {
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  while (at < s.size() && IsWhite(s[at])) ++at;
  if (at >= s.size() || !letter(s[at])) return false;
  std::size_t i = at + 1;
  while (i < s.size() && (letter(s[i]) || (s[i] >= '0' && s[i] <= '9') || s[i] == '_')) ++i;
  return i < s.size() && i < limit && (s[i] == '[' || s[i] == '{');
}

std::string_view Trimmed(std::string_view text) {
  std::size_t b = 0;
  std::size_t e = text.size();
  while (b < e && IsWhite(text[b])) ++b;
  while (e > b && IsWhite(text[e - 1])) --e;
  return text.substr(b, e - b);
}

// The first position of one character at or after a given position. The
// positions asked for only grow, so each character of the text is looked at
// once however many tokens the text holds.
class NextOf {
 public:
  NextOf(std::string_view text, char c) : text_(text), c_(c) {}

  std::size_t Find(std::size_t from) {
    if (known_ && (found_ == npos || found_ >= from)) return found_;
    known_ = true;
    found_ = npos;
    if (from < text_.size()) {
      const void* p = std::memchr(text_.data() + from, c_, text_.size() - from);
      if (p) found_ = static_cast<std::size_t>(static_cast<const char*>(p) - text_.data());
    }
    return found_;
  }

 private:
  std::string_view text_;
  char c_;
  bool known_ = false;
  std::size_t found_ = npos;
};

int Depth(const CNodeElementPrj* node) {
  int depth = 0;
  for (; node; node = node->GetParent()) ++depth;
  return depth;
}

}  // namespace

CParsePrj::~CParsePrj() { Clear(); }

int CParsePrj::IsBefore(std::int64_t a, std::int64_t b) {
  if (a == -1) return 2;
  if (b == -1) return 1;
  return a < b ? 1 : 2;
}

int CParsePrj::ClassifyToken(std::int64_t open, std::int64_t comma, std::int64_t close) {
  if (IsBefore(open, close) == 1) {
    if (IsBefore(open, comma) != 1) return 2;
    return IsBefore(comma, close) == 2 ? 4 : 1;
  }
  return IsBefore(comma, close) == 1 ? 2 : 3;
}

void CParsePrj::Clear() {
  CNodeElementPrj* root = firstRoot_;
  while (root) {
    CNodeElementPrj* next = root->GetNext();
    delete root;
    root = next;
  }
  firstRoot_ = nullptr;
  currentNode_ = nullptr;
  droppedLevels_ = 0;
}

bool CParsePrj::AddNode(CNodeElementPrj* node) {
  if (!node) return false;
  if (!firstRoot_) {
    firstRoot_ = node;
    currentNode_ = node;
    return true;
  }
  // Climb over nodes that are both done and closed; past the root the
  // current node stays.
  CNodeElementPrj* examined = currentNode_;
  while (examined && examined->IsDone() && examined->IsClosed()) examined = examined->GetParent();
  if (examined) currentNode_ = examined;

  if (currentNode_->IsClosed()) {
    CNodeElementPrj* parent = currentNode_->GetParent();
    node->SetParent(parent);
    node->SetPrevSibling(currentNode_);
    currentNode_->SetNextSibling(node);
    if (parent) parent->AddChild(node);  // without a parent: another root
  } else {
    if (Depth(currentNode_) >= kMaxDepth) {
      delete node;
      return false;
    }
    node->SetParent(currentNode_);
    currentNode_->AddChild(node);
  }
  currentNode_ = node;
  return true;
}

void CParsePrj::AddAttribute(CAttributeElementPrj* attribute) {
  if (!attribute) return;
  if (!currentNode_) {
    delete attribute;
    return;
  }
  currentNode_->AddAttribute(attribute);
}

void CParsePrj::MarkNodeDone() {
  if (currentNode_ && !currentNode_->IsDone()) currentNode_->SetDone();
}

void CParsePrj::CloseNode() {
  if (!currentNode_) return;
  if (!currentNode_->IsClosed()) {
    currentNode_->SetClosed();
    return;
  }
  for (CNodeElementPrj* n = currentNode_->GetParent(); n; n = n->GetParent()) {
    if (!n->IsClosed()) {
      n->SetClosed();
      currentNode_ = n;
      MarkNodeDone();
      return;
    }
  }
}

int CParsePrj::ParseFile(const std::filesystem::path& fileName) {
  fileName_ = fileName;
  CStdioFileEx file;
  if (!file.Open(fileName, CStdioFileEx::modeRead | CStdioFileEx::typeText)) return 0;
  const long long size = file.Seek(0, SEEK_END);
  if (size < 0 || static_cast<unsigned long long>(size) > kMaxTextBytes || file.Seek(0, SEEK_SET) != 0) return 0;
  std::string text;
  std::string line;
  while (file.ReadString(line)) {
    if (!text.empty()) text.push_back('\n');
    text.append(line);
    if (text.size() > kMaxTextBytes) return 0;  // grew while being read
  }
  file.Close();
  return ParseText(text);
}

int CParsePrj::ParseText(std::string_view text) {
  if (text.size() > kMaxTextBytes) return 0;
  // Lines are trimmed and blank ones skipped. A line that does not end with
  // a closing bracket continues on the next one.
  std::string segment;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    std::size_t nul = line.find('\0');  // a line ends at its first NUL, as files read
    if (nul != npos) line = line.substr(0, nul);
    line = Trimmed(line);
    if (!line.empty()) {
      segment.append(line);
      if (line.back() == ']' || line.back() == '}') {
        ParseSegment(segment);
        segment.clear();
      }
    }
    start = end + 1;
  }
  if (!segment.empty()) ParseSegment(segment);
  parsed_ = 1;
  return 1;
}

// Complexity: one pass of the tokenizer; every kind of token works on the same
// position, open node and dropped levels, so the kinds stay together.
void CParsePrj::ParseSegment(std::string_view s) {
  const std::size_t n = s.size();
  NextOf squareOpen(s, '['), braceOpen(s, '{'), commas(s, ','), squareClose(s, ']'), braceClose(s, '}');
  std::size_t pos = 0;
  while (pos < n && IsWhite(s[pos])) ++pos;
  while (pos < n) {
    std::size_t o = squareOpen.Find(pos);
    if (o == npos) o = braceOpen.Find(pos);
    std::size_t c = commas.Find(pos);
    std::size_t cl = squareClose.Find(pos);
    if (cl == npos) cl = braceClose.Find(pos);
    auto relative = [pos](std::size_t p) -> std::int64_t {
      return p == npos ? -1 : static_cast<std::int64_t>(p - pos);
    };
    const std::int64_t open = relative(o);
    const std::int64_t comma = relative(c);
    const std::int64_t close = relative(cl);
    const int kind = ClassifyToken(open, comma, close);

    if (kind == 1 || kind == 4) {
      // KEY[name, or KEY[name]. At the very end of the text KEY[name may have
      // neither: the node opens, named by the rest, and the text is done.
      const bool unterminated = kind == 4 && close < 0;
      std::size_t end = unterminated ? n : (kind == 1 ? c : cl);
      // WKT2 nests a keyword in one without a name (USAGE[SCOPE[...]]): a
      // bare keyword and its bracket right after the bracket open a node
      // with no name, and the keyword is read next.
      const bool nameless = BareKeywordAt(s, o + 1, end);
      if (nameless) end = o;
      const bool staysOpen = kind == 1 || unterminated || nameless;
      if (droppedLevels_ > 0) {
        if (staysOpen) ++droppedLevels_;
      } else {
        auto* node = new CNodeElementPrj();
        node->SetKeyword(CPlainString(s.substr(pos, o - pos)));
        node->SetName(nameless ? CPlainString("") : CPlainString(s.substr(o + 1, end - o - 1)));
        node->SetKind(CElementPrj::KIND_NODE);
        if (!AddNode(node)) {
          if (staysOpen) droppedLevels_ = 1;
        } else if (!staysOpen) {
          MarkNodeDone();
          CloseNode();
        }
      }
      pos = nameless ? o + 1 : unterminated ? n : end + 1;
    } else if (close == 0) {
      // A closing bracket first: it closes the current node.
      ++pos;
      if (droppedLevels_ > 0) {
        --droppedLevels_;
      } else {
        CloseNode();
      }
    } else {
      // value, or value]; at the very end of the text a value may have
      // neither and runs to the end.
      std::size_t end;
      if (comma >= 0 && (close < 0 || comma < close)) {
        end = c;
      } else if (close >= 0) {
        end = cl;
      } else {
        end = n;
      }
      if (end > pos && droppedLevels_ == 0) {
        auto* attribute = new CAttributeElementPrj();
        attribute->SetValue(CPlainString(s.substr(pos, end - pos)));
        AddAttribute(attribute);
      }
      const bool closes = kind == 3 && close >= 0;
      pos = end == n ? n : end + 1;
      if (closes) {
        if (droppedLevels_ > 0) {
          --droppedLevels_;
        } else {
          MarkNodeDone();
          CloseNode();
        }
      }
    }
    while (pos < n && IsWhite(s[pos])) ++pos;
  }
}

CPlainString CParsePrj::DumpText() const {
  std::string out;
  auto head = [&out](const CNodeElementPrj* node) {
    out.append(node->Keyword().View());
    out.push_back('[');
    out.append(node->Name().View());
    for (int i = 0; i < node->GetAttributeCount(); ++i) {
      out.push_back(',');
      out.append(node->GetAttribute(i)->Value().View());
    }
  };
  // Depth first without recursion: each entry is a node and its next child.
  std::vector<std::pair<const CNodeElementPrj*, int>> stack;
  for (const CNodeElementPrj* root = firstRoot_; root; root = root->GetNext()) {
    head(root);
    stack.emplace_back(root, 0);
    while (!stack.empty()) {
      auto& [node, next] = stack.back();
      if (next < node->GetChildCount()) {
        const CNodeElementPrj* child = node->GetChild(next++);
        out.push_back(',');
        head(child);
        stack.emplace_back(child, 0);
      } else {
        out.push_back(']');
        stack.pop_back();
      }
    }
  }
  return CPlainString(std::string_view(out));
}

int CParsePrj::DumpTree(const std::filesystem::path& path) const {
  kx::TextModeWriter writer;
  if (!writer.Open(path, false)) return 0;
  const CPlainString text = DumpText();
  const bool written = writer.Write(text.View());
  if (!writer.Close() || !written) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    return 0;
  }
  return 1;
}

int CParsePrj::BuildDescription() {
  description_.BuildFromTree(firstRoot_);
  descriptionKind_ = description_.kind;
  return 0;
}

int CParsePrj::BuildFromSystem(int flavour, int system, int coordType, int zoneWidth, int zone, int angleFormat) {
  description_.BuildFromSystem(flavour, system, coordType, zoneWidth, zone, angleFormat);
  descriptionKind_ = description_.kind;
  return 0;
}

CPlainString CParsePrj::GetCsName() const {
  if (const WktCompdCs* compound = description_.CompdCs()) return compound->HorizontalName();
  return description_.GetTopName();
}

CPlainString CParsePrj::GetVerticalName() const {
  if (const WktCompdCs* compound = description_.CompdCs()) {
    return compound->vertCs ? compound->vertCs->name : CPlainString("");
  }
  return description_.GetTopName();
}
