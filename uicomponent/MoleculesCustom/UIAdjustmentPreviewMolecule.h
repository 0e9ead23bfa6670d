#pragma once
// What the colour and the black-and-white previews share: the sample picture
// control with its info button, placed, shown and existing together, and the
// sample the user stepped to.
#include "SettingIdentifier.h"
#include "UIMolecule.h"

class UIColorAdjustmentImageControl;
class UIControlData;

class PANELKIT_API UIAdjustmentPreviewMolecule : public UIMolecule {
 public:
  UIAdjustmentPreviewMolecule(const _UIMoleculeInitStruct& krInit, const SettingIdentifier& kroPreviewFeature);
  ~UIAdjustmentPreviewMolecule() override;
  UIAdjustmentPreviewMolecule(const UIAdjustmentPreviewMolecule&) = delete;
  UIAdjustmentPreviewMolecule& operator=(const UIAdjustmentPreviewMolecule&) = delete;

  void setLocation(POINT ptLocation) override;
  void setShow(bool fShow) override;
  // Exists where the model supports the preview's feature.
  int needsToExist() override;

  UIColorAdjustmentImageControl* getPreview() const { return m_pPreview; }
  int getMimicIndex() const { return m_iMimicIndex; }

 protected:
  SettingIdentifier m_oPreviewFeature;
  const UIControlData* m_pImageControlData = nullptr;
  SIZE m_sizeStaticImage{120, 90};
  UIColorAdjustmentImageControl* m_pPreview = nullptr;
  int m_iMimicIndex = 0;
};
