#pragma once
// What the device last reported into the model, on a property-sheet tab: an
// alert picture, one level picture per colorant and per input tray (each
// with its tip), a caption and the button that starts the job-status
// monitor. It reads the current settings only and never asks the device;
// its controls are made at the first update that finds device data.
#include <memory>
#include <vector>

#include "UIMolecule.h"

class UIBitmapButtonControl;
class UIControlData;
class UIImageControl;
class UISummaryControlData;
class UITextControl;
class UITraySorter;
struct UIImageRecord;

class PANELKIT_API UIStatusMolecule : public UIMolecule {
 public:
  explicit UIStatusMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIStatusMolecule() override;
  UIStatusMolecule(const UIStatusMolecule&) = delete;
  UIStatusMolecule& operator=(const UIStatusMolecule&) = delete;

  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void dump() const override;
  void setLocation(POINT ptLocation) override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  void activate() override;
  void deactivate() override;
  int needsToExist() override { return 1; }
  void doConstruction() override;
  virtual void delayedInitialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips);
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  void updateStatus();
  bool isPrintingRestricted(CXString& rcsMessage);
  void hideAllControls();
  // Shows every control made so far (one-touch mode has ended).
  void showAllControls();

  // The level bucket of a reported level (0 empty ... 5 full, 6 none valid,
  // 7 an open tray).
  static int levelBucket(int iLevel, int iState);
  // A colorant's tip for its level; the product code picks the alternative
  // black texts. Reads no molecule state (the printer-selection panel uses it).
  static CXString buildColorantToolTipText(int iLevel, int iTextId, const CXString& krcsProductCode);
  // The picture group base (8 x group) of a tray by its name and paper path.
  static int trayGroupBase(int iTrayName, int iPaperPath, const CXString& krcsProductCode);
  // One tray's line; empty without a name, size or type.
  static CXString buildTrayToolTipText(bool fImage, const CXString& krcsTrayName, int iLevel, const CXString& krcsSize,
                                       const CXString& krcsType, int iFormatId, int iStatus, const CXString& krcsColour,
                                       bool fAssumedFull, int iFamily);

  // For the tests and the dump: what a control shows.
  struct LevelImage {
    UIImageControl* pControl = nullptr;
    int64_t iShownImage = 0;
    CXString csTip;
  };
  static constexpr int kiCyan = 0, kiMagenta = 1, kiYellow = 2, kiBlack = 3;
  const LevelImage& statusImage() const { return m_oStatus; }
  const LevelImage& colorantImage(int i) const { return m_aoColorants[i]; }
  const std::vector<LevelImage>& trayImages() const { return m_vTrays; }
  int trayImageCount() const { return m_iTrayImageCount; }
  UIBitmapButtonControl* jobStatusButton() const { return m_pButton; }
  UITextControl* textLabel() const { return m_pText; }
  bool isDelayedInitialized() const { return m_fDelayedInitialized; }
  POINT layoutEnd() const { return m_ptLayoutEnd; }

  static constexpr UINT kuiRestrictedMessage = 0x8004;  // WM_APP + 4
  static constexpr int kiRestrictedDialog = 237;

 private:
  void createLevelImage(LevelImage& roImage, const UIControlData& kroRecord, POINT ptLocation, int iId);
  void setLevelImage(LevelImage& roImage, const UIControlData* kpRecord, int iLevel, int iState, int iBase);
  void showImage(LevelImage& roImage, const UIControlData* kpRecord, int iIndex);
  void setTip(LevelImage& roImage, const CXString& krcsText);
  void updateColorantToolTip(LevelImage& roImage, int iLevel, int iTextId);
  void updateTrays();
  bool manualTrayIsSkipped();
  CXString productCode();
  int family();
  SettingIdentifier current(std::initializer_list<int> il) const;

  UIBitmapButtonControl* m_pButton = nullptr;
  LevelImage m_oStatus;
  LevelImage m_aoColorants[4];
  std::vector<LevelImage> m_vTrays;
  UITextControl* m_pText = nullptr;
  const UIControlData* m_pStatusRecord = nullptr;
  const UIControlData* m_apColorantRecords[4] = {nullptr, nullptr, nullptr, nullptr};
  const UIControlData* m_pTrayRecord = nullptr;
  const UISummaryControlData* m_pSummaryData = nullptr;
  const UIControlData* m_pTextRecord = nullptr;
  bool m_fDelayedInitialized = false;
  HWND m_hwndParent = nullptr;
  HFONT m_hFont = nullptr;
  HFONT m_hBoldFont = nullptr;
  std::unique_ptr<UITraySorter> m_apoTraySorter;
  int m_iTrayImageCount = 0;
  POINT m_ptLayoutEnd{};
};
