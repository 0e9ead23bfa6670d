#include "ProcessTexts.h"

#include <new>

#include "CapabilityTableRows.h"
#include "FeatureTableRows.h"
#include "ValueTableRows.h"

ProcessTexts::ProcessTexts(size_t cTexts, LPCWSTR (*pfnText)(size_t iText))
    : m_pfnText(pfnText), m_cTexts(cTexts), m_aoTexts(new Slot[cTexts]), m_afMade(new std::atomic<bool>[cTexts]()) {}

ProcessTexts::~ProcessTexts() {
  for (const uint32_t kuRow : m_vuMade) m_aoTexts[kuRow].cs.~CXString();
}

void ProcessTexts::Make(size_t iRow) const {
  std::lock_guard<std::mutex> oLock(m_oLock);
  if (m_afMade[iRow].load(std::memory_order_relaxed)) return;
  // A text that cannot be made (or recorded) leaves its slot unmade.
  m_vuMade.push_back(static_cast<uint32_t>(iRow));
  try {
    new (&m_aoTexts[iRow].cs) CXString(m_pfnText(iRow));
  } catch (...) {
    m_vuMade.pop_back();
    throw;
  }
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
