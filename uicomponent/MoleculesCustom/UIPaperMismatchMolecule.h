#pragma once
// The warning that no tray holds the paper the job asks for: static texts
// naming the requested paper and what is wrong, shown or hidden as the
// requested paper and the trays the device reports change. The base keeps
// the texts, the observation and the paper description; the two variants
// compare against all trays (size, type, colour) or against the selected
// tray with a choice of how a type mismatch is resolved.
#include "UICompositeMolecule.h"

class UIControlData;
class UIRadioButtonMolecule;
class UITextControl;

class PANELKIT_API UIPaperMismatchMolecule : public UICompositeMolecule {
 public:
  explicit UIPaperMismatchMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIPaperMismatchMolecule() override;
  void dump() const override;
  void setLocation(POINT ptLocation) override;
  void setLocationAndWidth(POINT ptLocation, int iWidth) override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  void activate() override;
  void deactivate() override;
  void doConstruction() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  virtual void updateMismatchDisplay() = 0;

  // The requested paper's description followed by a blank and the message.
  CXString buildMismatchText(bool fWithColor, int iSize, int iType, int iColor, const CXString& krcsMessage);
  CXString getValueDisplayString(const SettingIdentifier& kroSetting, int iValue);
  // Text 1 to 4 (index 0 to 3); null when the descriptor has fewer.
  UITextControl* getText(int i) const { return i >= 0 && i < 4 ? m_apTexts[i] : nullptr; }

 protected:
  void showText(int i, bool fShow);
  void setText(int i, const CXString& krcs);
  CXString descriptorText(int i) const;
  void observe(bool fRegister);
  UITextControl* m_apTexts[4] = {nullptr, nullptr, nullptr, nullptr};
  const UIControlData* m_apTextData[4] = {nullptr, nullptr, nullptr, nullptr};
  const UIControlData* m_pSummaryData = nullptr;
};

// Size, type and colour against every tray; one message.
class PANELKIT_API UIPellorPaperMismatchMolecule : public UIPaperMismatchMolecule {
 public:
  explicit UIPellorPaperMismatchMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIPellorPaperMismatchMolecule() override;
  void updateMismatchDisplay() override;
};

// Size and type against the selected tray (every tray for the automatic
// choice); three messages and the type-mismatch resolution radio buttons.
class PANELKIT_API UIGlinterNoPushPaperMismatchMolecule : public UIPaperMismatchMolecule {
 public:
  explicit UIGlinterNoPushPaperMismatchMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIGlinterNoPushPaperMismatchMolecule() override;
  void setLocation(POINT ptLocation) override;
  void setLocationAndWidth(POINT ptLocation, int iWidth) override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  void activate() override;
  void deactivate() override;
  void doConstruction() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  void updateMismatchDisplay() override;
  UIRadioButtonMolecule* getResolutionMolecule() const { return m_pTypeMismatchResolutionMolecule; }

 private:
  void showBlock(bool fShow);
  UIRadioButtonMolecule* m_pTypeMismatchResolutionMolecule = nullptr;
};
