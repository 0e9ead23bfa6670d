#pragma once
// Control kind 11 (a pop-up menu): the feature it shows and sets, the
// feature whose launch-menu events open it, its optional context path and
// the descriptors of its sections.
#include <memory>
#include <vector>

#include "UIDescriptors.h"

class UIMenuSectionData;

class PANELKIT_API UIMenuControlData : public UIControlData {
 public:
  explicit UIMenuControlData(const UIControlRecord* pRecord);
  ~UIMenuControlData() override;
  const UIMenuRecord& kind() const { return *m_pKind; }
  UIFeatureReference getMenuFeature() const { return m_pKind->menuFeature; }
  UIFeatureReference getLaunchFeature() const { return m_pKind->launchFeature; }
  const int32_t* getContextPath() const { return m_pKind->piContext; }
  int getContextCount() const { return m_pKind->piContext != nullptr ? m_pKind->iContextCount : 0; }
  // The sections as the menu takes them.
  const std::vector<const UIMenuSectionData*>& getSections() const { return m_vpSections; }

 private:
  const UIMenuRecord* m_pKind;
  std::vector<std::unique_ptr<UIMenuSectionData>> m_vapoSections;
  std::vector<const UIMenuSectionData*> m_vpSections;
};
