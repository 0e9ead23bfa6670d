#pragma once
// What the colour and the black-and-white previews share: the sample picture
// control with its info button, placed, shown and existing together, and the
// sample the user stepped to.
#include "SettingIdentifier.h"
#include "UIMolecule.h"

class UIColorAdjustmentImageControl;
class UIControlData;
class UIImageControl;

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
  // A command from a preview that carries an extra id is the page's; the
  // rest is the molecule's standard handling.
  bool handleMessage(const _UIWindowsMessage& krMessage) override;

  UIColorAdjustmentImageControl* getPreview() const { return m_pPreview; }
  UIImageControl* getStaticImage() const { return m_pStaticImage; }
  int getMimicIndex() const { return m_iMimicIndex; }

 protected:
  // The sizes the definition gives the preview (type 29) and the picture
  // around it (type 18); records without sizes keep the defaults.
  void readControlSizes();
  // The picture under the preview, when the definition has one.
  void createStaticImage(HWND hwndParent, HFONT hFont, int iId);
  // The tips the definition names for the preview and the picture.
  void addToolTips(HWND hwndParent, UIToolTips* pToolTips);
  // Both controls get their definition's extra ids, then their tips.
  void finishControls(HWND hwndParent, UIToolTips* pToolTips);

  SettingIdentifier m_oPreviewFeature;
  const UIControlData* m_pImageControlData = nullptr;
  SIZE m_sizeStaticImage{120, 90};
  SIZE m_sizePreview{120, 90};
  const UIControlData* m_pStaticImageData = nullptr;
  UIColorAdjustmentImageControl* m_pPreview = nullptr;
  UIImageControl* m_pStaticImage = nullptr;
  int m_iMimicIndex = 0;
};
