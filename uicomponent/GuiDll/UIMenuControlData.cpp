/*
 * Builds one UIMenuSectionData for each section record of a menu and keeps a parallel list of
 * plain pointers to them; both stay empty without section records.
 */
#include "UIMenuControlData.h"

#include "UIMenuItemData.h"

UIMenuControlData::UIMenuControlData(const UIControlRecord* pRecord)
    : UIControlData(pRecord), m_pKind(static_cast<const UIMenuRecord*>(pRecord->pKindRecord)) {
  if (m_pKind->pSections == nullptr) return;
  for (int32_t i = 0; i < m_pKind->iSectionCount; ++i) {
    m_vapoSections.push_back(std::make_unique<UIMenuSectionData>(&m_pKind->pSections[i]));
    m_vpSections.push_back(m_vapoSections.back().get());
  }
}

UIMenuControlData::~UIMenuControlData() = default;
