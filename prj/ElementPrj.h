// The elements of a parsed WKT text: nodes (a keyword with a name, values and
// nested nodes) and attributes (one plain value of a node).
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/PlainString.h"

class CNodeElementPrj;

class CElementPrj {
 public:
  enum Kind : int { KIND_UNSET = 0, KIND_NODE = 1, KIND_ATTRIBUTE = 2 };

  CElementPrj() = default;
  virtual ~CElementPrj() = default;
  CElementPrj(const CElementPrj&) = delete;
  CElementPrj& operator=(const CElementPrj&) = delete;

  CPlainString GetKeyword() const { return keyword_; }
  CPlainString GetName() const { return name_; }
  // Cheap views for readers that only compare.
  const CPlainString& Keyword() const { return keyword_; }
  const CPlainString& Name() const { return name_; }

  void SetKeyword(const CPlainString& keyword) { keyword_ = keyword; }
  // Every '"' of the text is removed.
  void SetName(const CPlainString& name);
  void SetKind(int kind) { kind_ = kind; }
  int GetKind() const { return kind_; }
  void SetValue(const CPlainString& value);

  bool IsDone() const { return done_ != 0; }
  bool IsClosed() const { return closed_ != 0; }
  void SetDone() { done_ = 1; }
  void SetClosed() { closed_ = 1; }

  // Plain links between nodes; they own nothing.
  void SetNextSibling(CNodeElementPrj* next) { next_ = next; }
  void SetPrevSibling(CNodeElementPrj* previous) { previous_ = previous; }
  void SetParent(CNodeElementPrj* parent) { parent_ = parent; }
  CNodeElementPrj* GetParent() const { return parent_; }
  CNodeElementPrj* GetNext() const { return next_; }
  CNodeElementPrj* GetPrevious() const { return previous_; }

 protected:
  CPlainString name_;
  CPlainString value_;  // attributes: the value as written, quotes kept
  CPlainString keyword_;
  CNodeElementPrj* next_ = nullptr;
  CNodeElementPrj* previous_ = nullptr;
  CNodeElementPrj* parent_ = nullptr;
  int kind_ = KIND_UNSET;
  int valueSet_ = 0;
  // Only nodes use these.
  int closed_ = 0;
  int done_ = 0;
};

class CAttributeElementPrj : public CElementPrj {
 public:
  CAttributeElementPrj() { kind_ = KIND_ATTRIBUTE; }
  CPlainString GetValue() const { return value_; }
  const CPlainString& Value() const { return value_; }
};

class CNodeElementPrj : public CElementPrj {
 public:
  CNodeElementPrj() { kind_ = KIND_NODE; }
  // Deletes the whole subtree without recursion, however deep it is.
  ~CNodeElementPrj() override;

  // The node takes ownership.
  void AddChild(CNodeElementPrj* child);
  void AddAttribute(CAttributeElementPrj* attribute);

  int GetChildCount() const { return static_cast<int>(children_.size()); }
  int GetAttributeCount() const { return static_cast<int>(attributes_.size()); }
  // Null for an index outside the array.
  CNodeElementPrj* GetChild(int index) const;
  CAttributeElementPrj* GetAttribute(int index) const;

  // Deletes every child with its subtree and every attribute.
  void DeleteChildren();

 private:
  std::vector<std::unique_ptr<CNodeElementPrj>> children_;
  std::vector<std::unique_ptr<CAttributeElementPrj>> attributes_;
};
