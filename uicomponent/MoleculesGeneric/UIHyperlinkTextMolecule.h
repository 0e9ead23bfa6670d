#pragma once
// A link of a page (control kind 13, molecule type 17): a click, a double
// click or the space key opens its address in the browser. The address is
// the bound string feature's value (link source non-zero) or the text of
// string 4316, read once at initialisation; it is also the link's tooltip.
#include "UITextBaseMolecule.h"

class UIHyperlinkTextControl;
class UIHyperlinkTextControlData;

class PANELKIT_API UIHyperlinkTextMolecule : public UITextBaseMolecule {
 public:
  explicit UIHyperlinkTextMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIHyperlinkTextMolecule() override;
  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void dump() const override;
  void doConstruction() override;
  void createTextControl(HWND hwndParent, HFONT hFont, HFONT hBoldFont, const UIControlData& krDefinition,
                         int iControlId, UIToolTips* pToolTips) override;
  void updateText() override;
  void updateState() override;
  UIHyperlinkTextControl* getHyperlinkControl() const { return m_pHyperlink; }
  SettingIdentifier getFeatureId() const { return m_featureId; }
  const CXString& getLinkTarget() const { return m_linkTarget; }

 private:
  UIHyperlinkTextControl* m_pHyperlink = nullptr;
  const UIHyperlinkTextControlData* m_pHyperlinkControlData = nullptr;
  int m_linkFromFeature = 0;
  CXString m_linkTarget;
  HWND m_hParent = nullptr;
};
