#pragma once
// Invisible: when an application asks a colour printer for grey scale, it
// offers to switch the driver's colour correction to monochrome-grayscale
// (dialog 282) once the pending window messages are handled; for the one
// listed product it switches without asking. The dialog's answer arrives as
// EVENT_USE_ORDAN_BLACK_AND_WHITE.
#include "UIMolecule.h"

class PANELKIT_API UIBlackAndWhiteSyncMolecule : public UIMolecule {
 public:
  static constexpr UINT kuiOfferMessage = 0x8008;
  static constexpr int kiOfferDialog = 282;

  explicit UIBlackAndWhiteSyncMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIBlackAndWhiteSyncMolecule() override;

  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  void activate() override;
  void deactivate() override;
  int needsToExist() override;
  void doConstruction() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

 private:
  void useGreyScale();

  HWND m_hwndParent = nullptr;
};
