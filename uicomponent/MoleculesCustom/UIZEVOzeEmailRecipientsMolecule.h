#pragma once
// The one-line edit of the e-mail addresses that receive the LAN fax
// confirmation sheet: typed (printable ASCII only), or added from the phone
// book dialog; enabled while the sheet goes by e-mail, checked address by
// address before the dialog closes.
#include <memory>

#include "UIMolecule.h"

class UIControlData;
class UIEditControl;

class PANELKIT_API UIZEVOzeEmailRecipientsMolecule : public UIMolecule {
 public:
  // The characters an address may hold, in the order the check walks them.
  static const char16_t kszAllowedCharacters[];

  explicit UIZEVOzeEmailRecipientsMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIZEVOzeEmailRecipientsMolecule() override;

  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void dump() const override;
  void setLocation(POINT ptLocation) override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  bool validateData() override;
  void commitData() override;
  void activate() override;
  void deactivate() override;
  int needsToExist() override;
  void doConstruction() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  void ProcessAddFromPhonebookEvent();

  UIEditControl* getEdit() const { return m_apoEdit.get(); }
  const CXString& getAddressText() const { return m_csAddresses; }
  bool isTextPresent() const { return m_fTextPresent; }

 private:
  bool sentByEmail() const;
  void observe(bool fRegister);

  HWND m_hwndParent = nullptr;
  std::unique_ptr<UIEditControl> m_apoEdit;
  const UIControlData* m_pEditData = nullptr;
  int m_iControlId = 0;
  CXString m_csAddresses;
  CXString m_csLastAccepted;
  bool m_fInitialized = false;
  bool m_fSupported = false;
  bool m_fTextPresent = false;
};
