/*
 * Searches from the front without regard to case, so look-up and removal both act on the earliest
 * match.
 */
#include "InstalledPrinterKeyList.h"

// The result points into the vector; adding or removing entries can invalidate it.
const InstalledPrinterKeyList::value_type* InstalledPrinterKeyList::Find(const CXString& krcsKeyName) const {
  for (const value_type& kroEntry : *this) {
    if (kroEntry.first.CompareNoCase(krcsKeyName) == 0) return &kroEntry;
  }
  return nullptr;
}

bool InstalledPrinterKeyList::Remove(const CXString& krcsKeyName) {
  for (auto it = begin(); it != end(); ++it) {
    if (it->first.CompareNoCase(krcsKeyName) == 0) {
      erase(it);
      return true;
    }
  }
  return false;
}
