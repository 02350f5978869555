// Owned components and lookup by name.
#include <algorithm>

#include "Classes.h"
#include "SysUtils.h"

TComponent::TComponent(TComponent* owner, std::string name)
    : owner_(owner), name_(std::move(name)) {
  if (owner_) {
    owner_->components_.push_back(this);
  }
}

TComponent::~TComponent() {
  if (owner_) {
    auto& siblings = owner_->components_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  // Components owned by value are destroyed by their owner's members; any
  // still listed here only forget their owner.
  for (TComponent* child : components_) {
    child->owner_ = nullptr;
  }
}

TComponent* TComponent::FindComponent(const std::string& name) const {
  const std::string wanted = UpperCase(name);
  for (TComponent* child : components_) {
    if (UpperCase(child->Name()) == wanted) {
      return child;
    }
  }
  return nullptr;
}
