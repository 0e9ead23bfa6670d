#pragma once
// The capability dictionary's name index: the unique capability name.
#include "CapabilityDictionaryEntry.h"
#include "DictionaryIndexWithUnique.h"

class HUBMODEL_API CapabilityNameIndex : public DictionaryIndexWithUnique<CXString, CapabilityDictionaryEntry> {
 public:
  CXString GetKeyFromEntry(const CapabilityDictionaryEntry& kroEntry, unsigned, bool&) const override {
    return kroEntry.GetUniqueCapabilityName();
  }
  CXString GetKeyAsString(const CXString& krcsKey) const override { return krcsKey; }
};
