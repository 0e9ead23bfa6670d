#pragma once
// The texts of the generated vocabulary tables (keywords and names, one per
// row) as counted strings, made once per process on first use. They live as
// long as the process, so every thread's dictionary holds a counted copy of
// one block instead of a copy of the characters; the count is atomic, so
// threads share the blocks.
#include <cstddef>
#include <vector>

#include "CXString.h"

class ProcessTexts {
 public:
  static const ProcessTexts& FeatureKeywords();
  static const ProcessTexts& FeatureNames();
  static const ProcessTexts& ValueKeywords();
  static const ProcessTexts& CapabilityNames();

  const CXString& operator[](size_t iRow) const { return m_vTexts[iRow]; }

 private:
  // Text i is pfnText(i), for i below cTexts.
  ProcessTexts(size_t cTexts, LPCWSTR (*pfnText)(size_t iText));

  std::vector<CXString> m_vTexts;
};
