#pragma once
// Texts that live as long as the process (the keywords and names of the
// generated tables) as counted strings, made once on first use. Every
// thread's dictionary then holds a counted copy of one block instead of a
// copy of the characters; the count is atomic, so threads share the blocks.
#include <cstddef>
#include <vector>

#include "CXString.h"

class ProcessTexts {
 public:
  // Text i is pfnText(i), for i below cTexts.
  ProcessTexts(size_t cTexts, LPCWSTR (*pfnText)(size_t iText));

  const CXString& operator[](size_t iText) const { return m_vTexts[iText]; }

 private:
  std::vector<CXString> m_vTexts;
};
