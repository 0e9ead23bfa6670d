#include "ProcessTexts.h"

#include <new>

#include "CapabilityTableRows.h"
#include "FeatureTableRows.h"
#include "ValueTableRows.h"

ProcessTexts::ProcessTexts(size_t cTexts, LPCWSTR (*pfnText)(size_t iText))
    : m_pfnText(pfnText), m_cTexts(cTexts), m_aoTexts(new Slot[cTexts]), m_afMade(new std::atomic<bool>[cTexts]) {
  for (size_t i = 0; i < cTexts; ++i) m_afMade[i].store(false, std::memory_order_relaxed);
}

ProcessTexts::~ProcessTexts() {
  for (size_t i = 0; i < m_cTexts; ++i)
    if (m_afMade[i].load(std::memory_order_relaxed)) m_aoTexts[i].cs.~CXString();
}

void ProcessTexts::Make(size_t iRow) const {
  std::lock_guard<std::mutex> oLock(m_oLock);
  if (m_afMade[iRow].load(std::memory_order_relaxed)) return;
  // A text that cannot be made leaves its slot unmade.
  new (&m_aoTexts[iRow].cs) CXString(m_pfnText(iRow));
  m_afMade[iRow].store(true, std::memory_order_release);
}

const ProcessTexts& ProcessTexts::FeatureKeywords() {
  static const ProcessTexts koTexts(GetFeatureTableRowCount(), [](size_t i) { return GetFeatureTableRow(i).pszKeyword; });
  return koTexts;
}

const ProcessTexts& ProcessTexts::FeatureNames() {
  static const ProcessTexts koTexts(GetFeatureTableRowCount(), [](size_t i) { return GetFeatureTableRow(i).pszName; });
  return koTexts;
}

const ProcessTexts& ProcessTexts::ValueKeywords() {
  static const ProcessTexts koTexts(GetValueTableRowCount(), [](size_t i) { return GetValueTableRow(i).pszKeyword; });
  return koTexts;
}

const ProcessTexts& ProcessTexts::CapabilityNames() {
  static const ProcessTexts koTexts(GetCapabilityTableRowCount(),
                                    [](size_t i) { return GetCapabilityTableRow(i).pszName; });
  return koTexts;
}
