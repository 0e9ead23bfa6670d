#include "ProcessTexts.h"

ProcessTexts::ProcessTexts(size_t cTexts, LPCWSTR (*pfnText)(size_t iText)) {
  m_vTexts.reserve(cTexts);
  for (size_t i = 0; i < cTexts; ++i) m_vTexts.emplace_back(pfnText(i));
}
