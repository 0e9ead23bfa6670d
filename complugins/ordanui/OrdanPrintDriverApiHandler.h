#pragma once
// The object through which other applications reach the driver's settings of
// one printer (IOrdanDriverSettingsHelper): a session on the printer's
// per-user or system default DEVMODE, its device settings or the caller's
// DEVMODE, over the same complete model the property sheets build, so that
// settings changed here obey the same constraints. No lock: one session's
// operations come on the thread that built its model.
#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "IOrdanDriverSettingsHelper.h"
#include "Printer.h"
#include "WorkflowObjectWithReusableDataModel.h"
#include "XDevmode.h"

class DataModelFeatureServices;
class LearningLock;
class ProductData;
class SettingIdentifier;
class ValueId;

class OrdanPrintDriverApiHandler : public IOrdanDriverSettingsHelper {
 public:
  enum SessionKind : DWORD {
    kNoSession = 0,
    kPrintingPreferences = 1,
    kPrintingDefaults = 2,
    kPrinterProperties = 3,
    kDevmodeSession = 4,
  };

  // One reference; the last Release deletes it.
  OrdanPrintDriverApiHandler();

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override;
  ULONG Release() override;

  HRESULT CreatePrintingPreferencesSessionObject(LONG lAccessKey, LPCWSTR pszPrinterName) override;
  HRESULT CreatePrintingDefaultsSessionObject(LONG lAccessKey, LPCWSTR pszPrinterName) override;
  HRESULT CreatePrinterPropertiesSessionObject(LONG lAccessKey, LPCWSTR pszPrinterName) override;
  HRESULT CreateDevmodeSessionObject(LONG lAccessKey, LPCWSTR pszPrinterName, DEVMODEW* pDevmode) override;
  HRESULT GetStringOrKeywordValue(LPCWSTR pszName, LPCWSTR* ppszValue, BOOLEAN* pfSpecified) override;
  HRESULT SetStringOrKeywordValue(LPCWSTR pszName, LPCWSTR pszValue) override;
  HRESULT GetIntValue(LPCWSTR pszName, LONG* plValue, BOOLEAN* pfSpecified) override;
  HRESULT SetIntValue(LPCWSTR pszName, LONG lValue) override;
  HRESULT GetBooleanValue(LPCWSTR pszName, BOOLEAN* pfValue, BOOLEAN* pfSpecified) override;
  HRESULT SetBooleanValue(LPCWSTR pszName, BOOLEAN fValue) override;
  HRESULT UnspecifyAttribute(LPCWSTR pszName) override;
  HRESULT Apply() override;
  HRESULT StartMassFeatureSetOperation() override;
  HRESULT CompleteMassFeatureSetOperation() override;
  HRESULT RestoreDefaults() override;
  HRESULT GetVersionInformation(const OrdanDriverSettingsVersionInformation** ppInfo) override;
  HRESULT IsFeatureSupported(LPCWSTR pszName, BOOLEAN* pfSupported) override;
  HRESULT GetSupportedKeywordValues(LPCWSTR pszName, LPCWSTR** pppszValues, LONG* plCount) override;
  HRESULT GetDevmode(DEVMODEW** ppDevmode) override;
  HRESULT GetSupportedIntValues(LPCWSTR pszName, LONG* plMinimum, LONG* plMaximum) override;
  HRESULT GetSupportedFeatures(LPCWSTR pszKey, LPCWSTR** pppszNames, LONG* plCount) override;
  HRESULT GetSupportedStaplingFinishers(LPCWSTR pszKey, LPCWSTR** pppszNames, LONG* plCount) override;
  HRESULT GetSysObjectIdsFromPrinterModel(LPCWSTR pszModel, LPCWSTR** pppszIds, LONG* plCount) override;
  HRESULT GetPrinterModelFromSysObjectId(LPCWSTR pszSysObjectId, LPCWSTR* ppszModel) override;
  HRESULT UpdateDCPs(LPCWSTR pszFolder) override;
  HRESULT GetPrinterControllerFromSysObjectId(LPCWSTR pszSysObjectId, LPCWSTR* ppszController) override;
  HRESULT GetPrinterControllerFromModel(LPCWSTR pszModel, LPCWSTR* ppszController) override;
  HRESULT GetPrinterColorModeSupportedFromSysObjectId(LPCWSTR pszSysObjectId, LPCWSTR* ppszColorMode) override;
  HRESULT GetPrinterColorModeSupportedFromModel(LPCWSTR pszModel, LPCWSTR* ppszColorMode) override;
  HRESULT GetSupportedModelsFromController(LPCWSTR pszController, LPCWSTR** pppszModels, LONG* plCount) override;
  HRESULT GetSupportedPDLsFromSysObjectId(LPCWSTR pszSysObjectId, LPCWSTR** pppszPdls, LONG* plCount) override;
  HRESULT GetSupportedPDLsFromModel(LPCWSTR pszModel, LPCWSTR** pppszPdls, LONG* plCount) override;
  HRESULT GetSupportedCharacters(LPCWSTR pszName, LPCWSTR* ppszCharacters) override;
  // Not of the interface (OrdanSettingsValueLeftToUser reaches it): the
  // value the model leaves the user of a setting whose values the device's
  // restrictions take in part, the one a held restricted value gives way
  // to; kNotFound where they take none of its values, or every one.
  HRESULT GetValueLeftToUser(LPCWSTR pszName, LPCWSTR* ppszValue);
  HRESULT Reserved1() override;
  HRESULT Reserved2() override;
  HRESULT Reserved3() override;
  HRESULT Reserved4() override;
  HRESULT Reserved5() override;
  HRESULT Reserved6() override;
  HRESULT Reserved7() override;
  HRESULT Reserved8() override;
  HRESULT Reserved9() override;
  HRESULT Reserved10() override;
  HRESULT Reserved11() override;
  HRESULT Reserved12() override;
  HRESULT Reserved13() override;
  HRESULT Reserved14() override;
  HRESULT Reserved15() override;
  HRESULT Reserved16() override;
  HRESULT Reserved17() override;
  HRESULT Reserved18() override;
  HRESULT Reserved19() override;
  HRESULT Reserved20() override;
  HRESULT Reserved21() override;
  HRESULT Reserved22() override;

  // The machine's accepted access keys: DWORD values of the key "SettingsApi"
  // below the driver's machine-wide key, which only administrators can
  // write. There is no built-in key: a missing value accepts nothing.
  static constexpr const char16_t* kszAccessKeysKey = u"Software\\Ordan\\PrinterDriver\\V5.0\\SettingsApi";
  static constexpr const char16_t* kszFullAccessKey1 = u"FullAccessKey1";
  static constexpr const char16_t* kszFullAccessKey2 = u"FullAccessKey2";
  static constexpr const char16_t* kszReadAccessKey = u"ReadAccessKey";

 protected:
  ~OrdanPrintDriverApiHandler() override;

 private:
  enum class NameOperation { Get, Set, Unspecify, Support, Values };
  // The helpers served by routines of their own.
  enum class HelperKind { None, OutputColor, AccountingSelection, BannerPage, NUp, AdaptiveLearning, Stapling };
  // How an attribute name resolved for one operation.
  struct Resolved {
    HRESULT hr = S_OK;       // a failure ends the operation with it
    bool fAnswered = false;  // a dedicated routine gave the operation's result
    bool fNoneAlias = false; // "none" stands for an unspecified value
    bool fNeedsSecurePrint = false;  // supported only where secure print is
    CXString csPath;         // the model attribute path
    HelperKind eHelper = HelperKind::None;  // a helper with routines of its own
    bool fInstallableOption = false;  // a query the installable option answers
    CXString csOption;                // its member name or path
  };

  HRESULT ValidateAccessKey(LONG lAccessKey);
  HRESULT OpenPrinterHandle(LPCWSTR pszPrinterName);
  HRESULT CreateSession(SessionKind eKind, LONG lAccessKey, LPCWSTR pszPrinterName, DEVMODEW* pDevmode);
  HRESULT CreateFeatureServicesOnFirstUse(DataModelFeatureServices** ppServices);
  // Opens or closes a mass feature set on the model, made on first use.
  HRESULT MassFeatureSetStep(const char16_t* kpszOperation, void (DataModelFeatureServices::*pfnStep)());
  // roLearning holds the account's lock on the printer's model state when
  // this session builds it (the model is then built from the sources).
  HRESULT InitializeDataSources(LearningLock& roLearning);
  void PopulateVersionInformationStruct();

  Resolved ResolveName(const CXString& krcsName, NameOperation eOperation) const;
  static bool ConvertPath(const CXString& krcsPath, SettingIdentifier& roSetting);
  static bool IncludesNeverReadFeature(const CXString& krcsPath);
  // "media-size-name" where no data source offers it: the page size
  // ("kvnd-media-size-option", whose values it shares) of the same media
  // collection, the application's for the job's own, which is the size the
  // DEVMODE's paper follows.
  static void UseSizeOptionForUnofferedSizeName(DataModelFeatureServices& roServices, SettingIdentifier& roSetting);
  // The path's setting when the model supports it: kUnknownAttribute for a
  // path that names none, else kUnsupportedFeature when unsupported.
  static HRESULT FindSupportedSetting(DataModelFeatureServices& roServices, const CXString& krcsPath,
                                      SettingIdentifier& roSetting);
  // The same after the model, whose failure comes first.
  HRESULT OpenSupportedSetting(const CXString& krcsPath, DataModelFeatureServices*& rpoServices,
                               SettingIdentifier& roSetting);
  bool GetInstallableOptionFromAlias(const CXString& krcsName, CXString& rcsOption) const;
  static bool GetInstallableOptionFromAttribute(const CXString& krcsName, CXString& rcsOption);
  // An installed option of the printer (a member of the installed options
  // whose name ends in "-actual") named outside a printer-properties
  // session: a job's DEVMODE does not carry it, so a set would change nothing.
  bool IsPrinterOnlyOutsidePrinterProperties(const CXString& krcsPath) const;
  HRESULT OpenInstallableOption(const CXString& krcsOption, DataModelFeatureServices*& rpoServices,
                                SettingIdentifier& roSetting);
  HRESULT IsInstallableOptionSupported(const CXString& krcsOption, BOOLEAN* pfSupported);
  HRESULT GetSupportedInstallableOptionValues(const CXString& krcsOption, std::vector<CXString>& rvValues);
  bool IsSecurePrintAllowed();
  // The supported setting whose limits or characters a query gives: a path,
  // or the job PIN helper for the job password.
  HRESULT OpenLimitedSetting(LPCWSTR pszName, DataModelFeatureServices*& rpoServices, SettingIdentifier& roSetting);
  LPCWSTR SaveSharedString(const CXString& krcsText);
  // The product look-ups (OrdanPrintDriverApiHandlerProducts.cpp).
  HRESULT OpenProductData(ProductData*& rpoProduct);
  HRESULT AnswerValue(const ValueId& kroValue, HRESULT hrUnspecified, LPCWSTR* ppszAnswer);
  HRESULT AnswerPdls(ULONGLONG ullPdls, const CXString& krcsKey, LPCWSTR** pppszPdls, LONG* plCount);

  // Helpers with a vocabulary of their own (OrdanPrintDriverApiHandlerHelpers.cpp).
  static HelperKind DedicatedHelper(const CXString& krcsName);
  HRESULT GetHelperValue(HelperKind eHelper, CXString& rcsAnswer, bool& rfSpecified);
  HRESULT SetHelperValue(HelperKind eHelper, const CXString& krcsKeyword);
  HRESULT UnspecifyHelper(HelperKind eHelper);
  HRESULT IsHelperSupported(HelperKind eHelper, BOOLEAN* pfSupported);
  HRESULT GetHelperValues(HelperKind eHelper, std::vector<CXString>& rvValues);
  static bool SupportedHelperSetting(DataModelFeatureServices& roServices, const char16_t* kpszPath,
                                     SettingIdentifier& roSetting);
  static HRESULT GetKeywordValueHelper(DataModelFeatureServices& roServices, const SettingIdentifier& kroSetting,
                                       ValueId& roValue, bool& rfSpecified);
  static HRESULT SetKeywordValueHelper(DataModelFeatureServices& roServices, const SettingIdentifier& kroSetting,
                                       const ValueId& kroValue);
  static HRESULT SetKeywordByName(DataModelFeatureServices& roServices, const SettingIdentifier& kroSetting,
                                  const char16_t* kpszKeyword);
  HRESULT ChooseOutputColorFeature(DataModelFeatureServices*& rpoServices, SettingIdentifier& roSetting,
                                   bool& rfAdjustmentSet);
  HRESULT GetOutputColorHelperValue(CXString& rcsAnswer, bool& rfSpecified);
  HRESULT SetOutputColorHelperValue(const CXString& krcsKeyword);
  HRESULT IsOutputColorHelperSupported(bool& rfSupported);
  HRESULT GetSuportedOutputColorHelperValues(std::vector<CXString>& rvValues);
  HRESULT GetAccountingSystemSelectionValue(CXString& rcsAnswer, bool& rfSpecified);
  HRESULT SetAccountingSystemSelectionValue(const CXString& krcsKeyword);
  HRESULT UnspecifyAccountingSystemSelectionValue();
  HRESULT IsAccountingSystemSelectionHelperSupported(BOOLEAN* pfSupported);
  HRESULT GetSupportedAccountingSystemSelectionValues(std::vector<CXString>& rvValues);
  HRESULT GetBannerPageHelper(CXString& rcsAnswer, bool& rfSpecified);
  HRESULT SetBannerPageHelper(const CXString& krcsKeyword);
  HRESULT UnspecifyBannerPageHelper();
  HRESULT IsBannerPageSupportedHelper(bool& rfSupported);
  HRESULT GetBannerPageSupportedValuesHelper(std::vector<CXString>& rvValues);
  HRESULT GetNUpHelperValue(CXString& rcsAnswer, bool& rfSpecified);
  HRESULT SetNUpHelperValue(const CXString& krcsKeyword);
  HRESULT IsNUpHelperSupported(bool& rfSupported);
  HRESULT GetSupportedNUpHelperValues(std::vector<CXString>& rvValues);
  bool IsAdaptiveLearningHelperSupported();
  HKEY OpenAdaptiveLearningKey(bool fWrite);
  HRESULT GetAdaptiveLearningHelperValue(CXString& rcsAnswer, bool& rfSpecified);
  HRESULT SetAdaptiveLearningHelperValue(const CXString& krcsKeyword);
  void GetSupportedAdaptiveLearningHelperValues(std::vector<CXString>& rvValues);
  const char16_t* StaplingKeywordOf(int iFeature, const CXString& krcsValue);
  HRESULT GetStaplingHelperValue(CXString& rcsAnswer, bool& rfSpecified);
  HRESULT SetStaplingHelperValue(const CXString& krcsKeyword);
  HRESULT GetSupportedStaplingHelperValues(std::vector<CXString>& rvValues);
  HRESULT IsStaplingHelperSupported(bool& rfSupported);
  LPCWSTR* StoreList(const CXString& krcsKey, const std::vector<CXString>& krvTexts, LONG* plCount);

  HRESULT SetOptionKeyword(DataModelFeatureServices& roServices, const SettingIdentifier& kroSetting,
                           const CXString& krcsKeyword);
  HRESULT SetJobPasswordOverrideValue(const CXString& krcsPin);
  HRESULT UnspecifyJobPasswordOverrideValue();
  // Apply by session kind; the two default DEVMODE kinds share ApplyDevmodeToPrinter.
  HRESULT ApplyPrintingPreferences();
  HRESULT ApplyPrintingDefaults();
  HRESULT ApplyPrinterProperties();
  HRESULT ApplyDevmodePreferences();
  HRESULT ApplyDevmodeToPrinter(DWORD dwLevel, const char16_t* kpszMessage);

  void ReportException(const std::exception* kpoException, int iLine, const char16_t* kpszOperation);

  OrdanDriverSettingsVersionInformation m_oVersionInformation{};
  std::atomic<LONG> m_cRef;
  SessionKind m_eSessionKind = kNoSession;
  Printer m_oPrinter;
  HANDLE m_hPrinter = INVALID_HANDLE_VALUE;
  bool m_fRestrictedAccess = true;
  XDevmode m_oXDevmode;
  // A DEVMODE session's caller's bytes as given or as last applied: a
  // failed Apply puts them back.
  std::vector<BYTE> m_vDevmodeAsAccepted;
  std::set<std::u16string> m_setSharedStrings;
  std::map<std::u16string, std::vector<LPCWSTR>> m_mapReturnedLists;
  std::map<std::u16string, std::u16string> m_mapInstallableOptionAliases;
  std::vector<std::u16string> m_vAdvertisedAttributes;
  WorkflowObjectWithReusableDataModel m_oWorkflow;
  DataModelFeatureServices* m_poFeatureServices = nullptr;
  bool m_fSessionOpen = false;
};
