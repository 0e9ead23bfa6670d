#pragma once
// Walks a context set in order; it must not outlive the set, and changing
// the set invalidates it. Reading past the end throws
// ExceptionIteratorOutOfBounds and leaves the position.
#include <vector>

#include "HubmodelExport.h"
#include "SettingIdentifier.h"

class ContextSet;

class HUBMODEL_API ContextSetIterator {
 public:
  explicit ContextSetIterator(const ContextSet& kroSet);
  bool IsAtEnd() const;
  const SettingIdentifier& GetItemThenIncrement();

 private:
  const ContextSet* m_poSet;
  std::vector<SettingIdentifier>::const_iterator m_itPosition;
};
