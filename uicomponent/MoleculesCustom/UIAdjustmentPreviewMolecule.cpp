#include "UIAdjustmentPreviewMolecule.h"

#include "DataModelFeatureServices.h"
#include "InfoButton.h"
#include "UIColorAdjustmentImageControl.h"

UIAdjustmentPreviewMolecule::UIAdjustmentPreviewMolecule(const _UIMoleculeInitStruct& krInit,
                                                         const SettingIdentifier& kroPreviewFeature)
    : UIMolecule(krInit), m_oPreviewFeature(kroPreviewFeature) {}

UIAdjustmentPreviewMolecule::~UIAdjustmentPreviewMolecule() {
  delete m_pInfoButton;
  m_pInfoButton = nullptr;
  delete m_pPreview;
  m_pPreview = nullptr;
}

void UIAdjustmentPreviewMolecule::setLocation(POINT ptLocation) {
  const POINT kptOffset{ptLocation.x - m_location.x, ptLocation.y - m_location.y};
  m_location = ptLocation;
  if (m_pPreview != nullptr) m_pPreview->move(kptOffset, false);
  if (m_pInfoButton != nullptr) m_pInfoButton->move(kptOffset, false);
}

void UIAdjustmentPreviewMolecule::setShow(bool fShow) {
  m_bShown = fShow;
  if (m_pPreview != nullptr) m_pPreview->setShow(fShow);
  if (m_pInfoButton != nullptr) m_pInfoButton->setShow(fShow);
}

int UIAdjustmentPreviewMolecule::needsToExist() {
  return m_pFeatureServices != nullptr && m_pFeatureServices->IsFeatureSupported(m_oPreviewFeature, true) ? 2 : 0;
}
