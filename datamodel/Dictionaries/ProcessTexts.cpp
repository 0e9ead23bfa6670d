#include "ProcessTexts.h"

#include "CapabilityTableRows.h"
#include "FeatureTableRows.h"
#include "ValueTableRows.h"

ProcessTexts::ProcessTexts(size_t cTexts, LPCWSTR (*pfnText)(size_t iText)) {
  m_vTexts.reserve(cTexts);
  for (size_t i = 0; i < cTexts; ++i) m_vTexts.emplace_back(pfnText(i));
}

const ProcessTexts& ProcessTexts::FeatureKeywords() {
  static const ProcessTexts koTexts(GetFeatureTableRowCount(), [](size_t i) { return GetFeatureTableRows()[i].pszKeyword; });
  return koTexts;
}

const ProcessTexts& ProcessTexts::FeatureNames() {
  static const ProcessTexts koTexts(GetFeatureTableRowCount(), [](size_t i) { return GetFeatureTableRows()[i].pszName; });
  return koTexts;
}

const ProcessTexts& ProcessTexts::ValueKeywords() {
  static const ProcessTexts koTexts(GetValueTableRowCount(), [](size_t i) { return GetValueTableRows()[i].pszKeyword; });
  return koTexts;
}

const ProcessTexts& ProcessTexts::CapabilityNames() {
  static const ProcessTexts koTexts(GetCapabilityTableRowCount(),
                                    [](size_t i) { return GetCapabilityTableRows()[i].pszName; });
  return koTexts;
}
