#pragma once
// The registry key names of the installed printers, each with its
// low-rights flag, in the order of enumeration; key names are unique,
// compared ignoring case. Built afresh for every clean-up run.
#include <utility>
#include <vector>

#include "CXString.h"
#include "ToolbaseExport.h"

class TOOLBASE_API InstalledPrinterKeyList : public std::vector<std::pair<CXString, bool>> {
 public:
  // The first entry of that key name (ignoring case); null when none.
  const value_type* Find(const CXString& krcsKeyName) const;
  bool Contains(const CXString& krcsKeyName) const { return Find(krcsKeyName) != nullptr; }
  // Takes the first entry of that key name out; false when there was none.
  bool Remove(const CXString& krcsKeyName);
};
