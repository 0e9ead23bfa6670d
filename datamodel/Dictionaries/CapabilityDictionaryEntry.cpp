#include "CapabilityDictionaryEntry.h"

#include "CapabilityId.h"

const CapabilityId& CapabilityDictionaryEntry::GetUniqueCapabilityId() const {
  return static_cast<const CapabilityId&>(GetUniqueAttributeId());
}
