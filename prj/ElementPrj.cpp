#include "prj/ElementPrj.h"

#include <string>

void CElementPrj::SetName(const CPlainString& name) {
  std::string text;
  text.reserve(name.View().size());
  for (char c : name.View()) {
    if (c != '"') text.push_back(c);
  }
  name_ = CPlainString(std::string_view(text));
}

void CElementPrj::SetValue(const CPlainString& value) {
  value_ = value;
  valueSet_ = 1;
}

CNodeElementPrj::~CNodeElementPrj() { DeleteChildren(); }

void CNodeElementPrj::AddChild(CNodeElementPrj* child) {
  if (child) children_.emplace_back(child);
}

void CNodeElementPrj::AddAttribute(CAttributeElementPrj* attribute) {
  if (attribute) attributes_.emplace_back(attribute);
}

CNodeElementPrj* CNodeElementPrj::GetChild(int index) const {
  if (index < 0 || index >= GetChildCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)].get();
}

CAttributeElementPrj* CNodeElementPrj::GetAttribute(int index) const {
  if (index < 0 || index >= GetAttributeCount()) return nullptr;
  return attributes_[static_cast<std::size_t>(index)].get();
}

void CNodeElementPrj::DeleteChildren() {
  attributes_.clear();
  // Move every descendant onto a list before it is destroyed, so that no
  // destructor has children left to recurse into.
  std::vector<std::unique_ptr<CNodeElementPrj>> pending = std::move(children_);
  children_.clear();
  while (!pending.empty()) {
    std::unique_ptr<CNodeElementPrj> node = std::move(pending.back());
    pending.pop_back();
    for (auto& child : node->children_) pending.push_back(std::move(child));
    node->children_.clear();
    // node (now childless) is destroyed here
  }
}
