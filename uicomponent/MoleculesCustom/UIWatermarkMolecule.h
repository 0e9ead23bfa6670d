#pragma once
// The watermark pages' molecule. This part keeps the user's own watermarks
// in the per-user INI file that the printing side reads too: one section per
// watermark named by its id, "General" with the id counter. Ids, section
// removal, attributes and locking are the drawing library's (CWaterMark),
// so the printing side and the pages never disagree about the file.
#include "GdiTypes.h"
#include "UIMolecule.h"

class PANELKIT_API UIWatermarkMolecule : public UIMolecule {
 public:
  explicit UIWatermarkMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIWatermarkMolecule() override;
  UIWatermarkMolecule(const UIWatermarkMolecule&) = delete;
  UIWatermarkMolecule& operator=(const UIWatermarkMolecule&) = delete;

  void dump() const override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  void doConstruction() override;

  // ---- The store ----------------------------------------------------------
  static constexpr int kiNewWatermarkId = 65537;
  static constexpr const char16_t* kpszMarker = u"!@*^%&$#";
  enum WatermarkType { WM_TEXT = 0, WM_TIME_STAMP = 1, WM_PICTURE = 2 };

  // The store of the page (print or LAN fax), computed once.
  CXString getWatermarkIniPath();
  static void SetWmIniFileReadonlyHidden(const CXString& krcsPath, bool fSet);
  void SetWmIniFileReadonlyHidden(bool fSet) { SetWmIniFileReadonlyHidden(getWatermarkIniPath(), fSet); }
  // Entries of the current id's section.
  bool SaveInt(const CXString& krcsKey, int iValue);
  bool SaveStr(const CXString& krcsKey, const CXString& krcsValue);
  int RestoreInt(const CXString& krcsKey);
  CXString RestoreStr(const CXString& krcsKey);
  // A new id from "NextID"; -2 when none is left (ids stay below 65536) or
  // the counter could not be written.
  int GetNewWM_IDFromIni();
  void DeleteFromINI();
  bool isNewWatermarkStored();
  void saveGeneralProperties();
  int saveWatermark();
  int saveToIni();
  void restoreGeneralProperties();
  int restoreWatermark();

  // ---- What a watermark holds --------------------------------------------
  struct Values {
    int iType = WM_TEXT;
    CXString csText, csTextName, csTimeStampName, csPictureName, csPicturePath;
    int iXOffset = 0, iYOffset = 0;  // millimetres
    int iXOffsetRead = 0, iYOffsetRead = 0, iXOffsetRaw = 0, iYOffsetRaw = 0;
    bool fOffsetsRead = false;
    int iDensity = 100, iScale = 100;
    int iPaperId = 1, iPaperWidth = 2159, iPaperLength = 2794;  // tenths of a millimetre
    int iPaperWidthHundredths = 0, iPaperLengthHundredths = 0;
    int iPortrait = 1;
    COLORREF crColor = 0;
    int iRed = 0, iGreen = 0, iBlue = 0;
    LOGFONTW lf{};
    int iPointSize = 72;
    BYTE byTimeStampFormat = 0;
    int iAutoUpdate = 0;
  };
  Values& values() { return m_oValues; }
  int getCurrentId() const { return m_iCurrentId; }
  void setCurrentId(int iId) { m_iCurrentId = iId; }
  bool isStored() const { return m_fStored; }
  void setStored(bool f) { m_fStored = f; }
  bool isPrintStore() const { return m_fPrintStore; }
  // The value of the time-stamp option for a format code, and the label id
  // a time stamp takes as its name.
  static int timeStampValue(int iCode);
  static int timeStampCode(int iValue);
  static int timeStampLabel(int iCode);

 private:
  bool readStoreFlag();
  SettingIdentifier feature(int iPrint, int iFax) const;
  CXString stringFeature(int iPrint, int iFax);
  void setStringFeature(int iPrint, int iFax, const CXString& krcs);
  void setOptionFeature(int iFeature, int iValue);

  bool m_fPrintStore = true;
  int m_iCurrentId = -1;
  bool m_fStored = false;
  CXString m_csIniPath;
  Values m_oValues;
  HWND m_hwndParent = nullptr;
};
