#pragma once
// The watermark job feature: the user's watermark store file, the current
// and the selected watermark of the model, and the value changes and UI
// events of the watermark pages it watches once the model's current
// settings exist. Every watermark of the file is a run-time value of
// kvnd-watermark whose keyword is its number in decimal (0 none, 65537 the
// fixed entry) and whose display text is its name; bitmap watermarks are
// allowed only with XPS and without booklet.
#include <map>
#include "ByteBuffer.h"

#include "CXString.h"
#include "DataModelIds.h"
#include "DataSource.h"
#include "IObserver.h"
#include "OdqSharedPtr.h"
#include "PlatformTypes.h"
#include "ValueId.h"

class ProductData;
struct _devicemodeW;
typedef struct _devicemodeW DEVMODEW;
class ValSet;
class WatermarkTypeCondition;
class IPrintOemDriverPS;
class XDevmode;
class XOemPdev;
struct _DEVOBJ;
typedef struct _DEVOBJ* PDEVOBJ;
struct _SURFOBJ;
typedef struct _SURFOBJ SURFOBJ;
struct _DEVINFO;
typedef struct _DEVINFO DEVINFO;

class WatermarkVerticalFeature : public DataSource, public IObserver {
 public:
  WatermarkVerticalFeature();
  ~WatermarkVerticalFeature() override;
  WatermarkVerticalFeature(const WatermarkVerticalFeature&) = delete;
  WatermarkVerticalFeature& operator=(const WatermarkVerticalFeature&) = delete;

  // Binds the feature to a printer; a null or -1 handle throws
  // ExceptionInvalidPrinterHandle. With the restriction flag (the default) a
  // driver that is neither XPS nor PDF keeps kvnd-watermark at the none
  // entry unless the job is 1-up PostScript.
  void Initialize(HANDLE hPrinter, bool fRestriction);
  // The product data the collation rule reads at integration (not owned;
  // may stay null, and then the flags stay as set).
  void SetProductData(ProductData* pProductData) { m_pProductData = pProductData; }
  // What the product data says: the model requires driver collation, the
  // driver supports it.
  void SetDriverCollation(bool fModelRequires, bool fSupported) {
    m_fModelRequiresDriverCollation = fModelRequires;
    m_fDriverCollationSupported = fSupported;
  }
  // Creates the per-user "Ordan" folder on printer events 1, 3, 9, 10500 and 10501.
  static void HandlePrinterEvent(int iEvent);

  // Print time, in the printing application. Item 12 of the job's shared
  // data marks the document started (0x474B5321) and ended (its complement):
  // a watermark is made only in between, never for a side job (item 11).
  static int DrvDocumentEventHandler_STARTDOCPRE(HANDLE hPrinter, HANDLE hDc);
  static int DrvDocumentEventHandler_ENDDOCPRE(HANDLE hPrinter, HANDLE hDc);
  int DrvDocumentEventHandler_STARTDOCPOST(HANDLE hPrinter, HANDLE hDc, void* pCoreHelper);
  // The job's watermark macro to the rendering plug-in (escape 0xF4357504):
  // 0 when sent or none is needed, E_FAIL when one was needed and could not
  // be made. The DEVMODE's paper fields come back as they were.
  HRESULT CreateWatermark(HANDLE hPrinter, HANDLE hDc, DEVMODEW* pDevmode, void* pCoreHelper);
  // True when it read a watermark's settings to their end, the orientation
  // the job's settings give with them.
  bool ReadWatermarkSettingsFromDevmode(HANDLE hPrinter, DEVMODEW* pDevmode, void* pCoreHelper);

  // What the option word of a watermark depends on beside the members.
  struct OptionInputs {
    bool fMirrored = false;           // PostScript kvnd-ms-ps-mirrored-image ms-on
    bool fSubsequentRotation = false;
    bool fIntelligentRotation = false;
    bool fRaw = false;                // the job's spooled data type
    DataModelIds::tagValueEnum eEffectiveOrientation = DataModelIds::VAL_UNSPECIFIED;
  };
  DWORD GetWatermarkOptionBits(const OptionInputs& kroInputs) const;

  // DataSource: offers the file's watermarks (outside the spooler) and adds
  // the shared watermark constraints.
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  // Value changes of kvnd-watermark, kvnd-ui-saved-watermark-setting,
  // kvnd-ms-copies, kvnd-ms-collation and the media-size options under
  // kvnd-effective-col and kvnd-application-col; the watermark pages' events.
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
  void UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;

  // IObserver: the sheet's events and the watermark, copies, collation and
  // media-size changes.
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  // 0 OK, 1 Apply, 2 Cancel (drop the model references), 5 remove the
  // current watermark from the file; other numbers do nothing.
  void OnUiButton(int iButton);
  // Builds (or, single, extends by the current watermark number) the values
  // of kvnd-watermark from the file and records their types.
  void RefreshWatermarkValues(bool fSingle, bool fEnumerate, bool fAddConstraint);
  // kvnd-watermark of the model := the selected value.
  void ApplySelectedWatermark();
  // The watermarks of this user as the values of kvnd-watermark in a model
  // made from a stored state, which holds those of the account that stored
  // it (for a printer set up in the spooler, the spooler's: none). Adds no
  // constraint; the feature's own model stays its model.
  void RefreshWatermarkValuesOf(SourceDataIntegratorInterfaces& roModel);

  // "<user application directory>\Ordan\OdqWmV5.ini" of the user store
  // "PrinterDriver", computed on the first call and kept; while the file is
  // missing its folder is created and the three default watermarks written.
  const CXString& GetWatermarkINIPath();
  // kvnd-watermark of the current settings; unspecified without the model.
  ValueId GetCurrentWatermarkValue() const;
  void SetSelectedWatermarkValue(const ValueId& kroValue) { m_oSelectedWatermarkValue = kroValue; }
  const ValueId& GetSelectedWatermarkValue() const { return m_oSelectedWatermarkValue; }
  // Sets kvnd-watermark of the model's current settings to the selected value.
  void SetWatermarkFeatureToSelectedValue(FeatureServices& roFeatureServices);

  // The property sheets drop both model references when a sheet closes.
  void ClearDataModelReferences();

  SourceDataIntegratorInterfaces* GetSourceDataIntegratorInterfaces() const { return m_pSourceDataIntegrator; }
  FeatureServices* GetFeatureServices() const { return m_pFeatureServices; }

  // Gives every specialised type condition the shared set of the watermark
  // values of its type.
  void RegisterWatermarkTypeCondition(WatermarkTypeCondition& roCondition);
  void UpdateWatermarkTypeConstraints();
  // kvnd-watermark-type from the type of the current watermark number.
  void UpdateWatermarkTypeFeature(FeatureServices& roFeatureServices);

  int GetWatermarkNumber() const { return m_iWatermarkNumber; }
  void SetWatermarkNumber(int iNumber) { m_iWatermarkNumber = iNumber; }
  const ValueId& GetNoneValue() const { return m_oNoneValue; }
  const ValueId& GetFixedEntryValue() const { return m_oFixedEntryValue; }
  const ValueId& GetDraftValue() const { return m_oDraftValue; }
  HANDLE GetPrinterHandle() const { return m_hPrinter; }
  bool GetRestriction() const { return m_fRestriction; }
  // 1 bitmap, 2 text (XWMTYPE_ENUM) of each listed value.
  const std::map<ValueId, int>& GetWatermarkTypes() const { return m_mapWatermarkTypes; }

  // ---- built into the PostScript plug-in only (WatermarkVerticalFeatureRenderingPsPlugin.cpp) ----
  // The rendering end of the watermark: the macro that came by escape
  // 0xF4357504, its definition written once per document after the setup,
  // its per-page part at the start or end of each page and its closing part
  // at the end of the document. A record holds the macro's layout: size,
  // flags, then offset and length of the per-page, closing and definition
  // parts.
  enum RecordPart { PART_PER_PAGE = 0, PART_DEFINITION = 1, PART_CLOSING = 2, PART_PARITY = 3 };
  // The writer, the PDL bits and the job's kvnd-watermark; a selected
  // watermark sets bit 0x2000 of the graphics capabilities.
  void EnablePDEVHandler(PDEVOBJ pdevobj, XDevmode* poXDevmode, DEVINFO* pDevInfo, IPrintOemDriverPS* pWriter,
                         ULONGLONG ullPdlBits);
  // 1 for a stored macro, E_FAIL for a refused one (nothing stored: every
  // part must lie inside cjIn), E_NOTIMPL for another code; a one-byte
  // output receives 0.
  ULONG EscapeHandler(SURFOBJ* pso, PDEVOBJ pdevobj, XOemPdev* poPdev, ULONG ulEscape, ULONG cjIn, const void* pvIn,
                      ULONG cjOut, void* pvOut);
  bool SendToPrinter(PDEVOBJ pdevobj, const ByteBuffer& krRecord, int iPart);
  bool DoWatermark(PDEVOBJ pdevobj, XOemPdev* poPdev, bool fAtPageStart);
  // The injection and page hooks' steps.
  void OnEndSetup(PDEVOBJ pdevobj);
  void OnEndPageSetup(PDEVOBJ pdevobj, XOemPdev* poPdev);
  void OnEndDocument(PDEVOBJ pdevobj);
  bool IsDefinitionSent() const { return m_fDefinitionSent; }
  LONG GetWatermarkSelection() const { return m_lWatermarkSelection; }
  const ByteBuffer& GetPerPageRecord() const { return m_bbPerPageRecord; }
  const ByteBuffer& GetDefinitionRecord() const { return m_bbDefinitionRecord; }

 private:
  void RegisterOrUnregister(DataModelObserverInterfaces& roObserverInterfaces, bool fRegister);
  void ProcessFeatureChange(const INotification& kroNotification);
  void ProcessWatermarkChange();
  void ApplyCollationRule();
  void UpdateSelectEnabledFromMediaSizes();
  void AddSharedWatermarkConstraints();
  void AddBitmapWatermarkConstraint();
  // The value of watermark iNumber with that display name, made or found.
  ValueId WatermarkValue(int iNumber, const CXString& krcsName);
  // -1 for unspecified, else the keyword read as a decimal number.
  static int WatermarkNumberOf(const ValueId& kroValue);

  SourceDataIntegratorInterfaces* m_pSourceDataIntegrator;
  FeatureServices* m_pFeatureServices;
  CXString m_csWatermarkINIPath;
  ValueId m_oSelectedWatermarkValue;
  HANDLE m_hPrinter = nullptr;
  bool m_fRestriction = true;
  ProductData* m_pProductData = nullptr;
  int m_iWatermarkNumber = 0;
  ValueId m_oNoneValue;
  ValueId m_oFixedEntryValue;
  ValueId m_oDraftValue;
  HWND m_hwndOwner = nullptr;
  // The rendering end's state.
  bool m_fDefinitionSent = false;
  bool m_fPageSetupReached = false;
  LONG m_lWatermarkSelection = 0;
  ULONGLONG m_ullRenderingPdlBits = 0;
  ByteBuffer m_bbPerPageRecord;
  ByteBuffer m_bbDefinitionRecord;
  IPrintOemDriverPS* m_pWriter = nullptr;
 public:
  // The job's watermark settings, last read by CreateWatermark; they stay
  // across documents.
  ULONGLONG m_ullPdlType = 0;
  DataModelIds::tagValueEnum m_eGraphicsMode = DataModelIds::VAL_UNSPECIFIED;
  DataModelIds::tagValueEnum m_eDrawMode = DataModelIds::VAL_WATERMARK_DRAWMODE_BLENDED;
  DataModelIds::tagValueEnum m_eFirstPageOnly = DataModelIds::VAL_WATERMARK_FIRSTPAGE_WM_FIRST_PAGE_ONLY_OFF;
  DataModelIds::tagValueEnum m_eControllerFamily = DataModelIds::VAL_UNSPECIFIED;
  DataModelIds::tagValueEnum m_ePageLayout = DataModelIds::VAL_PAGE_LAYOUT_1_UP;
  DataModelIds::tagValueEnum m_eOrientation = DataModelIds::VAL_MS_ORIENTATION_LANDSCAPE;
  bool m_fDriverBooklet = false;
  bool m_fRightHandFold = false;
  CXString m_csApplicationName;

 private:
  bool m_fModelRequiresDriverCollation = false;
  bool m_fDriverCollationSupported = false;
  // Watermark type -> the value set its specialised conditions share.
  std::map<int, OdqSharedPtr<ValSet>> m_mapTypeConditions;
  std::map<ValueId, int> m_mapWatermarkTypes;
};
