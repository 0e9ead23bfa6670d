#pragma once
// The driver settings programming interface of the UI plug-in, as client
// applications include it: they get the object from dlgplug's class factory
// (CLSID_OEMUI) with IID_IOrdanDriverSettingsHelper, open one session with
// their access key, read and change settings by attribute name and Apply.
// Every operation answers a result code; strings are NUL-terminated UTF-16,
// Booleans one byte; texts and lists handed out stay owned by the object.
#include <cstdint>

#include "ComBase.h"

struct _devicemodeW;

inline constexpr IID IID_IOrdanDriverSettingsHelper = {0xBEE17DE8, 0x5059, 0x47CA,
                                                       {0xAD, 0x0C, 0xB9, 0xA0, 0x37, 0x2F, 0x0E, 0xD9}};

// Result codes of the interface besides the platform's standard ones.
namespace OrdanSettingsApiResult {
inline constexpr HRESULT kBadAccessKey = HRESULT(0x80580003);
inline constexpr HRESULT kException = HRESULT(0x80580004);
inline constexpr HRESULT kNoSession = HRESULT(0x80580005);
inline constexpr HRESULT kReadOnlySession = HRESULT(0x80580006);
inline constexpr HRESULT kNoModel = HRESULT(0x80580007);
inline constexpr HRESULT kUnknownAttribute = HRESULT(0x80580008);
inline constexpr HRESULT kUnsupportedFeature = HRESULT(0x80580009);
inline constexpr HRESULT kUnknownValue = HRESULT(0x8058000A);
inline constexpr HRESULT kUnsupportedValue = HRESULT(0x8058000B);
inline constexpr HRESULT kOutOfRange = HRESULT(0x8058000C);
inline constexpr HRESULT kCustomColorOutput = HRESULT(0x8058000D);
inline constexpr HRESULT kWrongValueType = HRESULT(0x8058000E);
inline constexpr HRESULT kWriteOnly = HRESULT(0x80580010);
inline constexpr HRESULT kMobileDriver = HRESULT(0x80580011);
inline constexpr HRESULT kBadSysObjectId = HRESULT(0x80580012);   // or no known PDL for the identity
inline constexpr HRESULT kNotFound = HRESULT(0x80580013);         // no sysObjectId, model or colour mode
inline constexpr HRESULT kNotPrinterProperties = HRESULT(0x80580016);
inline constexpr HRESULT kNoController = HRESULT(0x80580018);     // or no models of the family
}  // namespace OrdanSettingsApiResult

#pragma pack(push, 1)
// What GetVersionInformation hands out (30 bytes, little-endian).
struct OrdanDriverSettingsVersionInformation {
  uint32_t dwStructVersion;
  uint32_t dwReserved;
  uint16_t wInterfaceMajor;
  uint16_t wInterfaceMinor;
  uint16_t wReserved1;
  uint16_t wReserved2;
  uint16_t awDriverVersion[7];
};
#pragma pack(pop)
static_assert(sizeof(OrdanDriverSettingsVersionInformation) == 30);

class IOrdanDriverSettingsHelper : public IUnknown {
 public:
  virtual HRESULT CreatePrintingPreferencesSessionObject(LONG lAccessKey, LPCWSTR pszPrinterName) = 0;
  virtual HRESULT CreatePrintingDefaultsSessionObject(LONG lAccessKey, LPCWSTR pszPrinterName) = 0;
  virtual HRESULT CreatePrinterPropertiesSessionObject(LONG lAccessKey, LPCWSTR pszPrinterName) = 0;
  // The DEVMODE is worked on in place and must outlive the object.
  virtual HRESULT CreateDevmodeSessionObject(LONG lAccessKey, LPCWSTR pszPrinterName, _devicemodeW* pDevmode) = 0;
  virtual HRESULT GetStringOrKeywordValue(LPCWSTR pszName, LPCWSTR* ppszValue, BOOLEAN* pfSpecified) = 0;
  virtual HRESULT SetStringOrKeywordValue(LPCWSTR pszName, LPCWSTR pszValue) = 0;
  virtual HRESULT GetIntValue(LPCWSTR pszName, LONG* plValue, BOOLEAN* pfSpecified) = 0;
  virtual HRESULT SetIntValue(LPCWSTR pszName, LONG lValue) = 0;
  virtual HRESULT GetBooleanValue(LPCWSTR pszName, BOOLEAN* pfValue, BOOLEAN* pfSpecified) = 0;
  virtual HRESULT SetBooleanValue(LPCWSTR pszName, BOOLEAN fValue) = 0;
  virtual HRESULT UnspecifyAttribute(LPCWSTR pszName) = 0;
  virtual HRESULT Apply() = 0;
  virtual HRESULT StartMassFeatureSetOperation() = 0;
  virtual HRESULT CompleteMassFeatureSetOperation() = 0;
  virtual HRESULT RestoreDefaults() = 0;
  virtual HRESULT GetVersionInformation(const OrdanDriverSettingsVersionInformation** ppInfo) = 0;
  virtual HRESULT IsFeatureSupported(LPCWSTR pszName, BOOLEAN* pfSupported) = 0;
  // The array ends with a null pointer; the count leaves it out.
  virtual HRESULT GetSupportedKeywordValues(LPCWSTR pszName, LPCWSTR** pppszValues, LONG* plCount) = 0;
  virtual HRESULT GetDevmode(_devicemodeW** ppDevmode) = 0;
  virtual HRESULT GetSupportedIntValues(LPCWSTR pszName, LONG* plMinimum, LONG* plMaximum) = 0;
  virtual HRESULT GetSupportedFeatures(LPCWSTR pszKey, LPCWSTR** pppszNames, LONG* plCount) = 0;
  virtual HRESULT GetSupportedStaplingFinishers(LPCWSTR pszKey, LPCWSTR** pppszNames, LONG* plCount) = 0;
  virtual HRESULT GetSysObjectIdsFromPrinterModel(LPCWSTR pszModel, LPCWSTR** pppszIds, LONG* plCount) = 0;
  virtual HRESULT GetPrinterModelFromSysObjectId(LPCWSTR pszSysObjectId, LPCWSTR* ppszModel) = 0;
  virtual HRESULT UpdateDCPs(LPCWSTR pszFolder) = 0;
  virtual HRESULT GetPrinterControllerFromSysObjectId(LPCWSTR pszSysObjectId, LPCWSTR* ppszController) = 0;
  virtual HRESULT GetPrinterControllerFromModel(LPCWSTR pszModel, LPCWSTR* ppszController) = 0;
  virtual HRESULT GetPrinterColorModeSupportedFromSysObjectId(LPCWSTR pszSysObjectId, LPCWSTR* ppszColorMode) = 0;
  virtual HRESULT GetPrinterColorModeSupportedFromModel(LPCWSTR pszModel, LPCWSTR* ppszColorMode) = 0;
  virtual HRESULT GetSupportedModelsFromController(LPCWSTR pszController, LPCWSTR** pppszModels, LONG* plCount) = 0;
  virtual HRESULT GetSupportedPDLsFromSysObjectId(LPCWSTR pszSysObjectId, LPCWSTR** pppszPdls, LONG* plCount) = 0;
  virtual HRESULT GetSupportedPDLsFromModel(LPCWSTR pszModel, LPCWSTR** pppszPdls, LONG* plCount) = 0;
  virtual HRESULT GetSupportedCharacters(LPCWSTR pszName, LPCWSTR* ppszCharacters) = 0;
  // Reserved places; each answers E_NOTIMPL.
  virtual HRESULT Reserved1() = 0;
  virtual HRESULT Reserved2() = 0;
  virtual HRESULT Reserved3() = 0;
  virtual HRESULT Reserved4() = 0;
  virtual HRESULT Reserved5() = 0;
  virtual HRESULT Reserved6() = 0;
  virtual HRESULT Reserved7() = 0;
  virtual HRESULT Reserved8() = 0;
  virtual HRESULT Reserved9() = 0;
  virtual HRESULT Reserved10() = 0;
  virtual HRESULT Reserved11() = 0;
  virtual HRESULT Reserved12() = 0;
  virtual HRESULT Reserved13() = 0;
  virtual HRESULT Reserved14() = 0;
  virtual HRESULT Reserved15() = 0;
  virtual HRESULT Reserved16() = 0;
  virtual HRESULT Reserved17() = 0;
  virtual HRESULT Reserved18() = 0;
  virtual HRESULT Reserved19() = 0;
  virtual HRESULT Reserved20() = 0;
  virtual HRESULT Reserved21() = 0;
  virtual HRESULT Reserved22() = 0;

 protected:
  ~IOrdanDriverSettingsHelper() override = default;
};
