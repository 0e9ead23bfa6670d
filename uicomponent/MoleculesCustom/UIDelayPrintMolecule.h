#pragma once
// The time of day of delayed printing (kind 51) or of a fax's sending
// (kind 52): hour, colon, minutes, AM/PM in the locale's 12-hour clock, and a
// spin, inside one frame, with an optional image and caption. It edits the
// private hour, minute and AM/PM features, written at commit; for a fax the
// controls work only while the fax is sent at a given time.
#include "SettingIdentifier.h"
#include "UICompositeMolecule.h"

class UIImageMolecule;
class UITextMolecule;

class PANELKIT_API UIDelayPrintMolecule : public UICompositeMolecule {
 public:
  explicit UIDelayPrintMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIDelayPrintMolecule() override;

  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void dump() const override;
  void setLocationAndWidth(POINT ptLocation, int iWidth) override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  void commitData() override;
  void activate() override;
  void deactivate() override;
  void collectReachableTargets(SetOfSettingIds& roFeatures) override;
  void doConstruction() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  void updateFaxSendState();
  bool isTwentyFourHour() const { return m_fTwentyFourHour; }
  HWND getHourEdit() const { return m_hwndHour; }
  UIImageMolecule* getImage() const { return m_pImage; }
  HWND getMinuteEdit() const { return m_hwndMinute; }
  HWND getHalfOfDayBox() const { return m_hwndHalfOfDay; }
  HWND getSpin() const { return m_hwndSpin; }
  HWND getColon() const { return m_hwndColon; }

 private:
  void buildControls(HWND hwndParent, HFONT hFont);
  void completeControls();
  void setSpin(HWND hwndBuddy, int iLow, int iHigh);
  SettingIdentifier faxSend();

  bool m_fFax;
  bool m_fTwentyFourHour = false;
  SettingIdentifier m_oHour;
  SettingIdentifier m_oMinute;
  SettingIdentifier m_oHalfOfDay;
  UIImageMolecule* m_pImage = nullptr;
  UITextMolecule* m_pCaption = nullptr;
  HWND m_hwndFrame = nullptr;
  HWND m_hwndHour = nullptr;
  HWND m_hwndColon = nullptr;
  HWND m_hwndMinute = nullptr;
  HWND m_hwndHalfOfDay = nullptr;
  HWND m_hwndSpin = nullptr;
  int m_iHalfOfDay = 0;
  bool m_fHalfOfDaySeen = false;
};
