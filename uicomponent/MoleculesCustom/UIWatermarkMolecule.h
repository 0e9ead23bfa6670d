#pragma once
// The watermark pages' molecule. This part keeps the user's own watermarks
// in the per-user INI file that the printing side reads too: one section per
// watermark named by its id, "General" with the id counter. Ids, section
// removal, attributes and locking are the drawing library's (CWaterMark),
// so the printing side and the pages never disagree about the file.
#include <algorithm>
#include <cstdint>
#include <memory>

#include "GdiDib.h"
#include "GdiTypes.h"
#include "UIMolecule.h"

class UIControlData;
class UIWatermarkPreviewImageControl;

class PANELKIT_API UIWatermarkMolecule : public UIMolecule {
 public:
  explicit UIWatermarkMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIWatermarkMolecule() override;
  UIWatermarkMolecule(const UIWatermarkMolecule&) = delete;
  UIWatermarkMolecule& operator=(const UIWatermarkMolecule&) = delete;

  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void dump() const override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  void doConstruction() override;
  void setLocation(POINT ptLocation) override;
  void setShow(bool fShow) override;
  // The watermark may be kept or left: a name, and a text or a picture by
  // its type; a refusal says why in a message box over the dialog.
  bool validateData() override;
  void activate() override;
  void deactivate() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  // ---- Switching and the page's settings ---------------------------------
  // The id of the watermark selected in the model; -1 without a selection.
  int selectedId();
  // Edits the watermark selected in the model, keeping the current one
  // first when asked.
  void loadSelectedWatermark(bool fSaveFirst);
  void applyWatermarkToSettings();
  void resetWatermarkSettings();
  void centerWatermark();
  void updateTextPreview();
  void updateVisibility();
  // The offsets between the millimetre features and the inch dimensions
  // when the units change.
  void convertOffsetsToInches();
  void convertOffsetsToMillimeters();
  // The preview control onto the page of the paper's proportions.
  void UpdatePreviewRect();
  UIWatermarkPreviewImageControl* getPreview() const { return m_apoPreview.get(); }
  bool isSwitchGuarded() const { return m_fSwitchGuard; }
  int getPreviousId() const { return m_iPreviousId; }

  // Kept for the tests of a molecule built without its page.
  void setPreviewContext(HDC hdc) { m_hdcPreview = hdc; }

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

  // ---- Pictures and the preview's geometry --------------------------------
  // A picture file as a packed 32-bit DIB (no colour table); null when the
  // file cannot be read or decoded. The caller frees it.
  static HGLOBAL OpenDIB2(const CXString& krcsPath);
  bool LoadDIB();
  // A packed DIB taken as the loaded picture (the molecule frees it); one
  // whose header does not fit its block is freed and leaves none.
  bool adoptSourceDib(HGLOBAL hDib);
  bool MakePalette();
  void AdjustBitmap();
  // The pixels of a packed DIB lightened by the density, in colour or grey;
  // a DIB whose header does not fit its block is left alone.
  static void Change32bppDensity(HGLOBAL hDib, BOOL fColour, int iDensity);
  static void Change24bppDensity(HGLOBAL hDib, BOOL fColour, int iDensity);
  static void Change16bppDensity(HGLOBAL hDib, BOOL fColour, int iDensity);
  static void Change8bppDensity(HGLOBAL hDib, BOOL fColour, int iDensity);
  // One channel at a density, and the grey of a colour.
  static int densityOf(int iValue, int iDensity, int iMax = 255) { return iValue + (iMax - iValue) * (100 - iDensity) / 100; }
  static int greyOf(int iRed, int iGreen, int iBlue) { return (5 * iRed + 9 * iGreen + 2 * iBlue) >> 4; }
  // Half a paper edge (hundredths of an inch) cut to a tenth of an inch, in
  // whole millimetres: the offset limit along it.
  static int offsetLimit(int iHundredths) { return static_cast<int>(((iHundredths / 20) * 10) * 0.254); }
  // The paper (tenths of a millimetre) in hundredths of an inch, its limits.
  void setPaper(int iWidth, int iLength);
  int getXMax() const { return m_iXMax; }
  int getYMax() const { return m_iYMax; }
  // The paper and the offset limits from the watermark's page size in the
  // model (a print store without a matched size first finds one).
  void updatePaperSize();
  // The page size of the stored paper's width and length (US letter for a
  // watermark not yet stored); letter when the watermark's sizes lack it.
  void findPaperSizeValue(int& riValue);
  // The offsets kept at the same share of the half-ranges when the paper
  // changes; the paper they refer to becomes the current one.
  void rescaleOffsets();
  bool isPaperMatched() const { return m_fPaperMatched; }
  // The paper (hundredths of an inch) the offsets refer to.
  int getOffsetPaperWidth() const { return m_iOffsetPaperWidth; }
  int getOffsetPaperLength() const { return m_iOffsetPaperLength; }
  // A picture watermark painted onto its page straight into the dialog.
  void updatePicturePreview();
  // The page inside the control's rectangle at the paper's proportions; a
  // paper without width or length leaves the rectangle as it is.
  static RECT pageRectangle(const RECT& krcControl, int iPaperWidth, int iPaperLength);
  // The text watermark on a page of the paper's size at the context's
  // resolution, filled with the density's colour (blue while dragged);
  // false when the font cannot be made.
  bool drawTextWatermark(HDC hdc, int iRop2, const CXString& krcsText);
  // The picture (the adjusted bits when there are, else the source) on the
  // preview page, at its scale and offsets.
  void drawPictureWatermark(HDC hdc, DWORD dwRop);
  // The preview's page (client pixels of the dialog) that drags measure on.
  void setPageRectangle(const RECT& krc) { m_rcPage = krc; }
  bool isDragging() const { return m_fDragging; }
  // The offset a drag of the mouse along one edge gives: pixels turned into
  // tenths of a millimetre of the paper, then millimetres, within the limit.
  static int draggedOffset(int iOffset, int iPixels, int iPaperTenths, int iPagePixels, int iLimit);
  HGLOBAL sourceDib() const { return m_hSourceDib; }
  HGLOBAL adjustedDib() const { return m_hAdjustedDib; }
  HGLOBAL headerCopy() const { return m_hHeaderCopy; }
  HPALETTE palette() const { return m_hPalette; }
  bool isLoaded() const { return m_fLoaded; }
  void setColourFlags(bool fColourPrinter, bool fColourPreview) {
    m_fColourPrinter = fColourPrinter;
    m_fColourPreview = fColourPreview;
  }

  // ---- Editing: fonts, pictures, units, time stamps, alignment -----------
  // The parameter of the alignment event: offsets in millimetres that put
  // the watermark against each edge, and which of them to fill (0 all, 1
  // top, 2 bottom, 3 left, 4 right).
  struct JustificationRecord {
    int32_t iLeft, iRight, iTop, iBottom, iEdge;
  };
  // The alignment offsets of the current watermark into the record (only
  // its edge's); nothing before a draw request gave a device context.
  void fillJustification(JustificationRecord& r);
  // The font dialog's size (tenths of a point) as the point size kept.
  static int pointSizeFromDialog(int iTenths) { return std::clamp(iTenths, 0, 30000) / 10; }
  // The scale that fits a picture (its header's size and resolution) on the
  // paper (tenths of a millimetre) with an 8 mm margin, 1 to 1000.
  static int fitScale(const BITMAPINFOHEADER& krHeader, int iPaperWidth, int iPaperLength);
  // An offset in millimetres as tenths of an inch (rounded to one decimal)
  // and back, truncated.
  static int inchTenthsFromMillimetres(int iMillimetres);
  static int millimetresFromInchTenths(int iTenths);
  // The stamp of a format code from its parts; empty parts drop out with
  // their blank, except each format's last.
  static CXString timeStampText(int iCode, const CXString& krcsDate, const CXString& krcsTime,
                                const CXString& krcsWeekday, const CXString& krcsZone);
  // The stamp of the code now, in the user's formats and time zone.
  static CXString currentTimeStampText(int iCode);
  // The time-stamp watermark's text and name from the model.
  void updateTimeStampPreview();
  // The alignment offsets of a text of cx x cy (hundredths of an inch) at
  // the escapement, or of a picture of pw x ph (preview pixels times the
  // scale), within the limits; only the record's edge is written.
  static void justifyText(int iCx, int iCy, int iEscapement, int iXMin, int iXMax, int iYMin, int iYMax,
                          JustificationRecord& r);
  static void justifyPicture(int iPw, int iPh, int iScale, int iXMin, int iXMax, int iYMin, int iYMax,
                             JustificationRecord& r);
  // The font and colour dialogs over the dialog window: a confirmed choice
  // becomes the watermark's and repaints its preview; false after Cancel,
  // which changes nothing.
  bool chooseFont();
  bool chooseColour();
  // The picture-file dialog; the picture path (chosen or kept) then goes to
  // the picture-file feature, whose change loads the picture.
  bool choosePictureFile();
  // The custom colours the colour dialog keeps for the whole process.
  static COLORREF* customColours();

 private:
  void freePicture();
  bool refreshColourPreview();
  bool readStoreFlag();
  SettingIdentifier feature(int iPrint, int iFax) const;
  CXString stringFeature(int iPrint, int iFax);
  void setStringFeature(int iPrint, int iFax, const CXString& krcs);
  void setOptionFeature(int iFeature, int iValue);
  int typeOption();
  void refreshEscapement();

  bool m_fPrintStore = true;
  int m_iCurrentId = -1;
  bool m_fStored = false;
  CXString m_csIniPath;
  Values m_oValues;
  HWND m_hwndParent = nullptr;
  HGLOBAL m_hSourceDib = nullptr;
  HGLOBAL m_hHeaderCopy = nullptr;
  HGLOBAL m_hAdjustedDib = nullptr;
  HPALETTE m_hPalette = nullptr;
  bool m_fLoaded = false;
  bool m_fColourPrinter = false;
  bool m_fColourPreview = false;
  int m_iXMax = 0, m_iYMax = 0;
  bool m_fPaperMatched = false;
  int m_iOffsetPaperWidth = 0, m_iOffsetPaperLength = 0;
  RECT m_rcPage{};
  bool m_fDragging = false;
  POINT m_ptLast{};
  // The preview, its descriptor entry and size; the observation state.
  const UIControlData* m_pImageControlData = nullptr;
  SIZE m_sizeImage{};
  std::unique_ptr<UIWatermarkPreviewImageControl> m_apoPreview;
  RECT m_rcControl{};
  bool m_fObserving = false;
  bool m_fObservingOk = false;
  bool m_fSwitchGuard = false;
  bool m_fIgnoreText = false;
  bool m_fAutoFit = true;
  int m_iPreviousId = 0;
  HDC m_hdcPreview = nullptr;
  void registerFeatures(bool fRegister);
  void processEvent(int iEvent, const void* kpParam);
  void processFeatureChange(int iLeaf);
  void writeOffsets();
  void clampOffsets();
  void redrawByType();
  void redrawByTypeOption();
  void postEvent(int iEvent, const void* kpParam);
  void showMessage(int iText);
  int readInteger(int iPrint, int iFax, int iDefault);
  void writeInteger(int iPrint, int iFax, int iValue);
  void readOrientation();
  void setDensityFromFeature();
};
