#pragma once
// The LAN fax job feature of the shared plug-in code. Bound to a printer by
// Initialize, it keeps the user's per-printer fax data file (recipients,
// cover sheet note, confirmation e-mail; an INI file written with the
// platform's private-profile functions), the user's fax preferences and the
// fax watermark INI path, and writes the data it read into a model's
// "fax-out-col".
//
// The data file is outside input: a value that is not a whole structure of
// the size its section states (note, e-mail, 504-byte recipient) is dropped,
// a recipient text field without its terminator is dropped, and the
// recipient count is bounded by the "Recipient_n" keys present. A file above
// 16 MiB is not read.
#include <memory>
#include <string>
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "DataModelIds.h"
#include "DataSource.h"
#include "GdiTypes.h"
#include "IObserver.h"
#include "PlatformTypes.h"

class ApplicationFeatureServices;
class CExtEscape;
class AttributeBytesIndexedList;
class DataModelObserverInterfaces;
struct _PDLMACRO;
struct _devicemodeW;
class ListOfFeaturesRef;
class ProductData;
class SourceDataIntegratorInterfaces;
class IPrintOemDriverPS;
class XDevmode;
class XOemPdev;
class XPdlInsertionData;
struct _DEVOBJ;
typedef struct _DEVOBJ* PDEVOBJ;
struct _SURFOBJ;
typedef struct _SURFOBJ SURFOBJ;
struct _DEVINFO;
typedef struct _DEVINFO DEVINFO;

class ZevOzeVerticalFeature : public DataSource, public IObserver {
 public:
  // Recipient record of the data file (little-endian, UTF-16 texts).
  static constexpr DWORD kcbRecipientRecord = 504;
  // The driver capability bits the feature asks for, and the PDL bits of the
  // LAN fax path (PostScript 0x200, PCL 5 0x80, PCL XL 0x40).
  static constexpr ULONGLONG kullDriverCapabilityMask = 0x807C0;
  static constexpr ULONGLONG kullFaxPdlMask = 0x2C0;

  // One recipient as read; the kind is the option value (the file holds its index).
  struct Recipient {
    LONG lId = 0;
    CXString csName;
    CXString csFaxNumber;
    CXString csOrganization;
    CXString csVoiceNumber;
    CXString csEmailAddress;
    LONG lMailboxNumber = 0;
    DataModelIds::tagValueEnum eKind = DataModelIds::VAL_UNSPECIFIED;
  };

  // The device's mailbox field holds three digits: a number outside 0 to 999
  // is refused with a report (no mailbox, 0), never cut to other digits.
  static LONG AdmittedMailboxNumber(LONG lMailboxNumber);

  ZevOzeVerticalFeature();
  ~ZevOzeVerticalFeature() override;
  ZevOzeVerticalFeature(const ZevOzeVerticalFeature&) = delete;
  ZevOzeVerticalFeature& operator=(const ZevOzeVerticalFeature&) = delete;

  // DataSource: the interfaces are kept for later use (never owned).
  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  // Keeps the integrator, reads the product's "VTKQ_SUPPORT" flag and adds the common constraints.
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
  void UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  // IObserver: no notification of the shared part has an effect yet.
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  // The property sheets drop both model references when a sheet closes.
  void ClearDataModelReferences();

  // Binds the printer: its name and port, the fax preferences key, the
  // driver's capability word and name, the controller family of the product
  // data (kept, not owned; may be null), the data file name, and the three
  // persist preferences.
  void Initialize(HANDLE hPrinter, ProductData* pProductData = nullptr, bool fWithFaxConstraints = true,
                  bool fStartDocumentPost = false);
  // "<user application directory>\Ordan\xfd<CRC-32 of the name's UTF-16 bytes>.fax".
  void GenerateDataFileName(const CXString& krcsPrinterName);

  // Empties recipients, note and e-mail, then reads the data file: the note
  // (version 5 or more), the recipients when asked (for the fennick family
  // with the comma rule "," becomes "-" in fax numbers) and the e-mail
  // (version above 5). Without a usable file it clears the file and answers
  // false.
  bool LoadDataFile(bool fLoadRecipients, bool fCommaRule);
  // The job ticket's read of the job's data file: LoadDataFile with the
  // recipients and comma rule flags, keeping the note and the e-mail only
  // when asked for. False (nothing kept) as LoadDataFile.
  bool ReadFaxDataFile(bool fLoadRecipients, bool fLoadCoverSheetNote, bool fCommaRule,
                       bool fLoadConfirmationEmail);
  // With a data file: reloads the persist preferences, then deletes or trims
  // the file by them. A failed delete leaves the file as it was.
  void ClearDataFile();
  // The persist preferences and the data file (recipients included) read again.
  void ReloadPreferencesAndDataFile();
  // Deletes or trims the data file by the persist flags as they stand.
  void UpdateFaxDataFileAfterUse();
  // Writes note, recipients and (with fWithConfirmationEmail) e-mail into
  // "fax-out-col" of the current settings; fNoteOnly leaves the recipients
  // alone. False when the model has no "fax-out-col".
  bool ApplyFaxDataToSettings(FeatureServices& roFeatureServices, bool fNoteOnly, bool fWithConfirmationEmail);

  // The user's Boolean preference of a fax feature under the printer's fax
  // preferences key; the default when absent. Another feature is reported.
  void LoadFaxPreferences(DataModelIds::tagFeatureEnum eFeature, bool& rfValue, bool fDefault = false);
  // "<user application directory>\Ordan\OdqFaxWmV5.ini", computed once.
  const CXString& GetINIPath();
  // "XFaxPasscode" of the printer's fax preferences, unprotected, into the
  // model's "kvnd-priv-ui-zevoze-passcode"; false when none is stored or it
  // cannot be unprotected or written.
  bool GetFaxPasscodeFromRegistry();
  void SetCoverSheetWatermarkValue(const ListOfFeaturesRef& kroFeatures, DataModelIds::tagValueEnum eValue);
  // The option values of "kvnd-zevoze-coversheet-watermark": the value for
  // no watermark (number 0) and one value per watermark of the fax
  // watermark INI file, named by its number. False without the integrator.
  bool RebuildWatermarkValues();
  // The LAN fax directory's state as the interface shows it
  // ("kvnd-priv-ui-zevoze-ldap-status"): enabled or disabled by the LDAP
  // collection's events. False when the model has no such feature or no
  // feature services were handed over.
  bool UpdateLDAPSettings(DataModelIds::tagValueEnum eStatus);
  // The value that stands for no watermark (after a rebuild; else unspecified).
  DataModelIds::tagValueEnum GetNoWatermarkValue() const { return m_eNoWatermarkValue; }
  // The watermark list events: the new or changed watermark's number; the
  // values are rebuilt and that watermark is selected.
  void OnWatermarkListChanged(int iNumber);
  // VAL_UNSPECIFIED without feature services.
  DataModelIds::tagValueEnum GetCoverSheetWatermarkValue() const;

  const CXString& GetLanFaxDataFileName() const { return m_csLanFaxDataFileName; }
  void SetLanFaxDataFileName(const CXString& krcsFileName) { m_csLanFaxDataFileName = krcsFileName; }
  const CXString& GetCoverSheetNote() const { return m_csCoverSheetNote; }
  const CXString& GetConfirmationEmail() const { return m_csConfirmationEmail; }
  const std::vector<Recipient>& GetRecipients() const { return m_vRecipients; }
  HANDLE GetPrinterHandle() const { return m_hPrinter; }
  const CXString& GetPrinterName() const { return m_csPrinterName; }
  const CXString& GetPortName() const { return m_csPortName; }
  const CXString& GetDriverName() const { return m_csDriverName; }
  const CXString& GetFaxPreferencesKey() const { return m_csFaxPreferencesKey; }
  ULONGLONG GetDriverCapability() const { return m_ullDriverCapability; }
  DataModelIds::tagValueEnum GetControllerFamily() const { return m_eControllerFamily; }
  bool IsVtkqSupported() const { return m_fVtkqSupport; }
  bool IsStartDocumentPost() const { return m_fStartDocumentPost; }

  // ---- the UI plug-in's build (dlgplug only) ----
  // Fax job record (104 bytes), the part of it the rendering plug-in gets
  // (bytes 16 to 103), one recipient entry of the recipient list message and
  // the cover sheet record (584 bytes).
  static constexpr DWORD kcbFaxJobRecord = 104;
  static constexpr DWORD kcbFaxOptionRecord = 88;
  static constexpr DWORD kcbRecipientEntry = 102;
  static constexpr DWORD kcbCoverSheetRecord = 584;
  static constexpr DWORD kdwEscapeRecipients = 0xF43575CC;
  static constexpr DWORD kdwEscapeCoverSheet = 0xF43575CD;
  static constexpr DWORD kdwEscapeFaxOptions = 0xF43575CF;
  static constexpr DWORD kdwEscapeConfirmationEmail = 0xF43575D0;

  // Writes the data file from the model's current "fax-out-col"; false always.
  bool SaveDataFile();
  // True when the data file exists and "General"/"Recipients" is not 0.
  bool CheckForRecipients();

  // Document markers of the job's shared data (item 19).
  static int DrvDocumentEventHandler_STARTDOCPRE(HANDLE hPrinter, HANDLE hDc);
  static int DrvDocumentEventHandler_ENDDOCPOST(HANDLE hPrinter, HANDLE hDc);
  // True for a fax main job; then whether the data file lists recipients.
  bool VerifyFaxJobAndRecipients(HANDLE hDc, _devicemodeW* pDevmode, bool& rfHasRecipients);
  // The fax job of the application's start-document-post; 0.
  int DrvDocumentEventHandler_STARTDOCPOST(ApplicationFeatureServices* poServices, HANDLE hPrinter, HANDLE hDc,
                                           void* pCoreHelper);
  // Recipients, options and e-mail to the rendering plug-in, the cover
  // sheet with the main job paused; 0.
  HRESULT FaxJob(HANDLE hDc, _devicemodeW* pDevmode, ApplicationFeatureServices* poServices, void* pCoreHelper);
  void AbortJob(_devicemodeW* pDevmode, void* pCoreHelper);
  // The job and cover sheet records from the DEVMODE; true for a fax job.
  bool LoadFaxJobData(_devicemodeW* pDevmode, bool fWithCollections, void* pCoreHelper);
  bool SendRecipientsToDriver(HANDLE hDc);
  bool SendConfirmationEmailToDriver(HANDLE hDc);
  // int32 count (the recipients held), then 102-byte entries; zero-filled
  // to count x 102 + 108 bytes.
  ByteBuffer BuildRecipientListMessage() const;
  const ByteBuffer& GetFaxJobRecord() const { return m_bufFaxJobRecord; }
  const ByteBuffer& GetCoverSheetRecord() const { return m_bufCoverSheetRecord; }
  const ByteBuffer& GetCoverSheetPdl() const { return m_bufCoverSheetPdl; }
  DataModelIds::tagValueEnum GetJobType() const { return m_eJobType; }
  bool IsJobDataValid() const { return m_fJobDataValid; }
  void SetRecipients(std::vector<Recipient> vRecipients) { m_vRecipients = std::move(vRecipients); }
  void SetCoverSheetNote(const CXString& krcs) { m_csCoverSheetNote = krcs; }

  // The cover sheet watermark: the preview draw option word, and the macro
  // for the side job (freed with Gen5xGenerateWmPDLCleanup), or null.
  int GetDrawOptions();
  _PDLMACRO* CreateWatermark(HANDLE hDc, _devicemodeW* pDevmode, void* pCoreHelper);
  // The fax dialog's preview (a DC handle followed by a RECT) and deletion.
  void DrawCoverSheetWatermarkPreview(const void* pvParameter);
  // The draw option word of the cover sheet macro for the record's draw mode.
  DWORD GetMacroDrawOptions(LONG lDrawMode) const;

  // The cover sheet as a side job of the same driver; E_NOTIMPL without a
  // cover sheet, E_FAIL when it cannot be made.
  HRESULT CreateCoverSheet(HANDLE hDc, _devicemodeW* pDevmode, ApplicationFeatureServices* poServices,
                           void* pCoreHelper);
  // Cuts the page out of the side job's file and puts the macro's blocks
  // around it; a macro whose blocks lie outside it gives E_FAIL.
  HRESULT GetZevOzeCoversheet(const _PDLMACRO* kpMacro, const CXString& krcsFile, LONG lDrawMode);
  // The page in the main job's device units: its resolution (dots per inch)
  // and colour are the job's settings'; the side job's DEVMODE gives the
  // orientation its copy was set to.
  bool WritePostScriptCoverSheet(HDC hdc, _devicemodeW* pDevmode, int iResolution, bool fColour,
                                 const _PDLMACRO* kpMacro);
  bool DrawPclCoverSheet(HDC hdc, _devicemodeW* pDevmode, int iResolution);
  // A temporary file name whose file this call created new (never one that
  // existed); empty when none could be made.
  static CXString CreateExclusiveTempFile(LPCWSTR pszPrefix);

  // Text drawn as filled PostScript outlines through the escape buffer
  // (DT_CALCRECT only measures).
  void DrawTextAsPostScriptPath(HDC hdc, LPCWSTR pszText, int cch, RECT* pRect, UINT uFormat);

  // Printer events (install, refresh and the plug-in's own 10500 and 10501
  // prepare the user's folder, the phone book associations and help path;
  // the deletions clean up); never fails.
  void HandlePrinterEvent(int iEvent);
  // The fax dialog's buttons: 0 saves the data file of a fax job, 5 deletes
  // the selected cover sheet watermark.
  void OnUiButton(int iButton);
  void DeleteCoverSheetWatermark();
  // The fax passcode into the job (ordan-simple-1) and, protected for the
  // user, into the printer's fax preferences as "XFaxPasscode".
  void StoreFaxPasscodeInRegistry();
  // The event notifications the UI plug-in's build reacts to.
  void ProcessUiNotification(const INotification& kroNotification);
  // Set by the UI plug-in's build when it is loaded: its part of ProcessNotification.
  using UiNotificationHandler = void (*)(ZevOzeVerticalFeature&, const INotification&);
  static UiNotificationHandler s_pfnUiNotification;
  HWND GetWindowHandle() const { return m_hWnd; }
  void SetWindowHandle(HWND hWnd) { m_hWnd = hWnd; }
  // The capability word as Initialize reads it from the driver.
  void SetDriverCapability(ULONGLONG ull) { m_ullDriverCapability = ull; }
  void SetGraphicsMode(DataModelIds::tagValueEnum e) { m_eGraphicsMode = e; }
  void SetControllerFamily(DataModelIds::tagValueEnum e) { m_eControllerFamily = e; }

  // ---- the rendering plug-in's build (inkpath only) ----
  // The fax data of a job arrive by the private escapes while the
  // application prints; the cover sheet goes into the stream at the prolog
  // (or at once when it comes later), the job attribute lines into the
  // insertion list. Escapes whose sizes do not fit their records are refused
  // and store nothing.
  // Keeps the writer and the capability word; a fax job turns EMF spooling
  // off (GCAPS_DONTJOURNAL in the DEVINFO's graphics caps).
  HRESULT EnablePDEVHandler(PDEVOBJ pdevobj, XDevmode* poXDevmode, IPrintOemDriverPS* pWriter,
                            ULONGLONG ullDriverCapability, LONG lControllerFamily, DEVINFO* pDevInfo);
  // S_OK, E_FAIL (bad sizes, data already held) or E_NOTIMPL (not a fax escape).
  HRESULT EscapeHandler(SURFOBJ* pso, PDEVOBJ pdevobj, XOemPdev* poPdev, ULONG ulEscape, ULONG cjIn, const void* pvIn,
                        ULONG cjOut, void* pvOut);
  // The prolog of the main job: binds the printer, loads the persist
  // preferences, marks the prolog reached and writes the cover sheet.
  HRESULT CommandHandler_PSINJECT_BEGINPROLOG(PDEVOBJ pdevobj, XOemPdev* poPdev, ProductData* pProductData);
  HRESULT WriteCoverSheet(PDEVOBJ pdevobj, XOemPdev* poPdev);
  // The job attribute lines of a fax job with recipients and options.
  bool AddJobAttributes(XOemPdev* poPdev, XDevmode& roXDevmode, XPdlInsertionData& roList, ProductData* pProductData);
  void AddFennickJobAttributes(XDevmode& roXDevmode, XPdlInsertionData& roList);
  void AddOidJobAttributes(XPdlInsertionData& roList);
  static CXString NormalizeEmailList(const CXString& krcsText);
  // A reset PDEV's feature takes over the fax data; its flags start cleared.
  void TakeOverFaxDataFrom(const ZevOzeVerticalFeature& kroOld);
  // Drops the fax data and forgets the DEVOBJ.
  void ReleaseFaxData();
  bool IsPrologReached() const { return m_fRdrReady; }
  bool IsCoverSheetDone() const { return m_fRdrCoverSheetDone; }
  bool HasCoverSheetToWrite() const { return m_fRdrHasCoverSheet; }
  bool HasRenderingRecipients() const { return m_fRdrHasRecipients; }
  const std::string& GetNotificationEmail() const { return m_strRdrNotificationEmail; }

  bool m_fPersistRecipients;
  bool m_fPersistCoverSheetNotes;
  bool m_fPersistConfirmationEmail;

 private:
  // The built-in constraints of the feature, only with the with-fax-constraints flag.
  void AddCommonConstraints(SourceDataIntegratorInterfaces& roIntegratorInterfaces);
  void LoadPersistPreferences();
  static LONG RecordInt32(const ByteBuffer& krbuf, size_t at);
  // The cover sheet's page, drawn with DrawText or as PostScript outlines.
  void LayOutCoverSheet(HDC hdc, int iResolution, int iWidth, int iHeight, bool fPostScript);
  void CoverSheetText(HDC hdc, const CXString& krcs, RECT* pRect, UINT uFormat, bool fPostScript);
  std::unique_ptr<CExtEscape> m_apoEscape;
  // Deletes the file when nothing persists, else trims what does not.
  void TrimOrDeleteDataFile();

  CXString m_csLanFaxDataFileName;
  CXString m_csIniPath;
  CXString m_csPrinterName;
  CXString m_csPortName;
  CXString m_csDriverName;
  CXString m_csProductUniqueId;
  CXString m_csFaxPreferencesKey;
  CXString m_csCoverSheetNote;
  CXString m_csConfirmationEmail;
  std::vector<Recipient> m_vRecipients;
  HANDLE m_hPrinter;
  ProductData* m_pProductData;
  ULONGLONG m_ullDriverCapability;
  DataModelIds::tagValueEnum m_eControllerFamily;
  bool m_fWithFaxConstraints;
  bool m_fStartDocumentPost;
  bool m_fVtkqSupport;
  DataModelObserverInterfaces* m_poIntegrateObserverInterfaces;
  SourceDataIntegratorInterfaces* m_poSourceDataIntegratorInterfaces;
  DataModelObserverInterfaces* m_poCurrentSettingsObserverInterfaces;
  FeatureServices* m_poFeatureServices;
  DataModelIds::tagValueEnum m_eNoWatermarkValue = DataModelIds::VAL_UNSPECIFIED;
  // The UI plug-in's print-time state.
  ByteBuffer m_bufFaxJobRecord;
  ByteBuffer m_bufCoverSheetRecord;
  ByteBuffer m_bufCoverSheetPdl;
  std::unique_ptr<AttributeBytesIndexedList> m_apoFaxOutCollection;
  DataModelIds::tagValueEnum m_eJobType = DataModelIds::VAL_UNSPECIFIED;
  DataModelIds::tagValueEnum m_eGraphicsMode = DataModelIds::VAL_UNSPECIFIED;
  LONG m_lWatermarkKind = 0;
  bool m_fJobDataValid = false;
  bool m_fCoverSheetHasWatermark = false;
  HWND m_hWnd = nullptr;
  // The rendering plug-in's job state (inkpath only).
  PDEVOBJ m_pRdrDevobj = nullptr;
  IPrintOemDriverPS* m_pRdrWriter = nullptr;
  ULONGLONG m_ullRdrCapability = 0;
  ByteBuffer m_bufRdrCoverSheet;
  ByteBuffer m_bufRdrRecipients;
  ByteBuffer m_bufRdrFaxOptions;
  std::string m_strRdrNotificationEmail;
  bool m_fRdrHasCoverSheet = false;
  bool m_fRdrHasRecipients = false;
  bool m_fRdrHasFaxOptions = false;
  bool m_fRdrCoverSheetReceived = false;
  bool m_fRdrReady = false;
  bool m_fRdrCoverSheetDone = false;
};
