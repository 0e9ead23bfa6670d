/*
 * Declares application feature services whose answers a test controls and whose use it can read
 * back. A test fills in the state through the setters, AddTray and AddMappingEntry, hands the
 * object to the code under test through its base class, and then reads Calls and the Bound
 * accessors. The overridden operations share that state: two owned dictionaries, a tray map, a
 * separate mapping and one call log. The loader and the bound services are held as plain pointers,
 * so they must stay alive for as long as this object uses them.
 */
#pragma once
// Application feature services for the handler tests: the page-size
// operations answer from real page-size dictionaries (the full table with
// the user's saved custom sizes, and Letter and A4 alone), without device
// caches or a forms database; trays come from an in-memory tray map and
// mapping that the test fills. Every operation is logged as its name and
// arguments ("GetPageSizes(25009)"), so that a test can see what a caller
// forwarded. The dictionaries read the per-user registry: a test needs a
// platform root of its own.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ApplicationFeatureServicesBase.h"
#include "CXString.h"
#include "Dimension.h"
#include "PageSize.h"
#include "Resolution.h"
#include "ValueId.h"

// A forward declaration is enough, because this header handles the loader only through a pointer.
class ProductStringLoader;

namespace portiontests {

// The unique_ptr members make objects of this class non-copyable, so pass it by reference or
// pointer. The override marks make the compiler reject a signature that no longer matches the base
// class.
class ApplicationFeatureServicesDouble : public ApplicationFeatureServicesBase {
 public:
  // The loader (may be null) gives the dictionaries their display strings.
  explicit ApplicationFeatureServicesDouble(ProductStringLoader* poLoader = nullptr);
  ~ApplicationFeatureServicesDouble() override;

  // What the test sets.
  void SetPrinterHandle(HANDLE h) { m_hPrinter = h; }
  // Writes the inherited member directly and leaves no entry in the log, like the setters around
  // it; an assertion on Calls needs no allowance for this set-up.
  void SetProductData(ProductData* p) { m_pProductData = p; }
  // The units are held by value, so the caller's ValueId may go away after the call.
  void SetDefaultUnits(const ValueId& kroUnits) { m_oDefaultUnits = kroUnits; }
  // A tray of the tray map (as the bin cache would give it) with the media type it stands for.
  void AddTray(unsigned int uiBin, DataModelIds::tagValueEnum eTray, const CXString& krcsName,
               DataModelIds::tagValueEnum eMediaType = DataModelIds::VAL_UNSPECIFIED);
  // The mapping has a container of its own, m_vMapping, apart from the tray map m_mTrays. A test
  // that needs a bin in both has to think of both.
  void AddMappingEntry(WORD wBin, DataModelIds::tagValueEnum eTray, const char16_t* pszName);

  // The operations called, in order, and what the model bound.
  const std::vector<std::string>& Calls() const { return m_vCalls; }
  // Empties the log only. Trays, mapping, units and bound pointers stay, so a test can finish its
  // set-up, clear, and then check just the calls that follow.
  void ClearCalls() { m_vCalls.clear(); }
  // Null until a service has been bound, as the member starts as nullptr; the same holds for the
  // two accessors below.
  FeatureServices* BoundFeatureServices() const { return m_pFeatureServices; }
  SourceDataIntegratorInterfaces* BoundIntegratorInterfaces() const { return m_pSourceDataIntegratorInterfaces; }
  DataModelFeatureServices* BoundDataModelFeatureServices() const { return m_pDataModelFeatureServices; }

  // Three of the four arguments have a member in this class and an accessor above. The
  // capabilities manager has neither, so a test can't read it back from here.
  TrayHandler* SetDatamodelServices(FeatureServices* pFeatureServices, CapabilitiesManager* pCapabilities,
                                    SourceDataIntegratorInterfaces* pSourceDataIntegratorInterfaces,
                                    DataModelFeatureServices* pDataModelFeatureServices) override;
  PageSizeDictionary* GetPageSizeDictionary(bool fWithDisplayStrings) override;
  TrayHandler* GetTrayHandler(bool fRecreate) override;
  bool AnyExist(const Dimension& kroWidth, const Dimension& kroLength) override;
  bool Exists(const ValueId& kroPageSize) override;
  // In the overloads that take a dictionary, the caller chooses where to look and receives the
  // sizes through rvPageSizes. The overloads without one return a vector by value.
  void GetPageSizes(PageSizeDictionary* pDictionary, const CXString& krcsName, PageSizeVector& rvPageSizes) override;
  void GetPageSizes(PageSizeDictionary* pDictionary, int iMsPaperId, bool fNoFormsLookup,
                    PageSizeVector& rvPageSizes) override;
  void GetPageSizes(PageSizeDictionary* pDictionary, const Dimension& kroWidth, const Dimension& kroLength,
                    bool fOnlySupported, bool fCreateWhenNone, PageSizeVector& rvPageSizes) override;
  PageSizeVector GetPageSizes(const CXString& krcsName) override;
  PageSizeVector GetPageSizes(int iMsPaperId, bool fNoFormsLookup) override;
  PageSizeVector GetPageSizes(DataModelIds::PageSizeTypeEnum eType) override;
  PageSizeVector GetPageSizes(const Dimension& kroWidth, const Dimension& kroLength, bool fOnlySupported,
                              bool fCreateWhenNone) override;
  PageSize GetPageSize(PageSizeDictionary* pDictionary, const ValueId& kroPageSize) override;
  PageSize GetPageSize(const ValueId& kroPageSize) override;
  PageSize GetBestMatchPageSize(const Dimension& kroWidth, const Dimension& kroLength, ValueId oMediaType,
                                bool fByUnits, PageSizeVector* pvCandidates) override;
  unsigned int GetMsTrayId(const ValueId& kroTray, bool fIgnoreMapping) override;
  ValueId GetTrayValueId(unsigned int uiMsTrayId) override;
  DataModelIds::tagValueEnum GetTrayMediaType(const ValueId& kroTray) override;
  DataModelIds::tagValueEnum GetTrayEnum(unsigned int uiMsTrayId) override;
  CXString GetTrayName(unsigned int uiMsTrayId) override;
  CXString GetTrayName(const ValueId& kroTray, bool fIgnoreMapping) override;
  void GetDefaultMargins(Dimension& ro1, Dimension& ro2, Dimension& ro3, Dimension& ro4) override;
  Resolution GetDefaultResolution() override;
  ValueId GetDefaultUnits() override;
  HRESULT DeviceCapabilities(WORD wCapability, LPWSTR pOutput, DWORD* pdwResult) override;
  AttributeBytesReader* GetDevmodeReader(bool fRefresh) override;
  bool IsTrayMediaType(const ValueId& kroTray) override;
  bool IsTrayMappingEnabled() override;
  void GetMappedTrays(InputBinVector& rvMappedTrays) override;
  bool PersistMappedTrayInformation(const CXString& krcsDriverEmulation, InputBinVector& rvMappedTrays) override;
  bool PersistMappedTrayInformation(const CXString& krcsDriverEmulation) override;
  PageSize AddNewMsForm(const Dimension& kroWidth, const Dimension& kroLength, const ValueId& kroUnits, bool fMsCustom,
                        int iMsPaperId, const CXString& krcsFormName) override;
  void SetMsTrayId(const ValueId& kroTray, unsigned int uiMsTrayId) override;
  void SetMsTrayId(const ValueId& kroTray, unsigned int uiMsTrayId, const CXString& krcsName) override;
  void SetMsTrayId(DataModelIds::tagValueEnum eTray, unsigned int uiMsTrayId, const CXString& krcsName) override;
  void SetDefaultMargins(const Dimension& kro1, const Dimension& kro2, const Dimension& kro3,
                         const Dimension& kro4) override;
  PageSize AddCustomPageSize(const Dimension& kroWidth, const Dimension& kroLength, const CXString& krcsName,
                             int iMsPaperId, DataModelIds::PageSizeTypeEnum eType, bool fAddToCapabilities) override;
  void UpdateTraysWithMediaTypes() override;
  bool SetDeviceCapabilitiesReadOnly(bool fReadOnly) override;
  void SetReloadFormsDatabase(bool fReload) override;
  void ResetDeviceCapabilities() override;
  bool SetDeviceCapabilitiesForceWrite(bool fForceWrite) override;
  void SetDeviceCapabilitiesProductData(const ProductData& kroProductData) override;
  void SetFormsChanged(bool fChanged) override;
  void ResetCaches() override;
  void ReloadPageSizes() override;
  void PopulatePageSizeDictonaryFromCache(bool fForce, bool fWithDisplayStrings) override;
  void PopulateResolutionsFromCache() override;
  bool IsResolutionSupported(Resolution oResolution) override;
  bool IsTraySupported(unsigned int uiMsTrayId) override;
  bool IsTraySupported(const ValueId& kroTray) override;
  bool HasPageSizeOfType(const PageSizeVector& krvPageSizes, DataModelIds::PageSizeTypeEnum eType) override;
  bool HasCustomPageSize(const PageSizeVector& krvPageSizes, int iMsPaperId) override;
  bool IsCustomMsId(int iMsPaperId) override;
  void ClearCaches() override;
  void ClearPageSizeData() override;
  void ClearResolutionMapping() override;
  void ClearTrayMappings(bool fRecreate) override;
  CXString GetMappingDriverEmulation() override;
  CXString GetMappingEntriesDebug(unsigned int uiMsTrayId) override;
  void DoNothing() override;
  bool GetResolutionFlag(Resolution oResolution) override;
  PageSizeDictionary* GetLetterA4PageSizeDictionary(bool fWithDisplayStrings) override;

  // Argument texts of the log.
  static std::string Text(const Dimension& kro);
  static std::string Text(const ValueId& kro);
  static std::string Text(const CXString& kro);

 protected:
  // Appends at the end, so the order of the log is the order of the calls. It is protected, which
  // lets a derived class write its own entries into the same list.
  void Log(const std::string& krsCall) { m_vCalls.push_back(krsCall); }

 private:
  // One entry of m_mTrays; the bin number is the map's key and so isn't repeated here. eMediaType
  // has no initialiser, so code that builds an entry must give it a value.
  struct Tray {
    ValueId oValue;
    CXString csName;
    DataModelIds::tagValueEnum eMediaType;
  };
  // Returns a reference although the owner is a pointer, so the dictionary must exist by the time
  // this returns.
  PageSizeDictionary& Full();
  PageSizeDictionary& LetterA4();
  void AppendOfType(DataModelIds::PageSizeTypeEnum eType, PageSizeVector& rvPageSizes);

  // Has no initialiser, unlike the service pointers below, so the constructor has to set it, also
  // when it is null.
  ProductStringLoader* m_poLoader;
  // Owned here: a raw pointer or reference to either dictionary is valid only while this object
  // lives and keeps that dictionary.
  std::unique_ptr<PageSizeDictionary> m_apoFull;
  std::unique_ptr<PageSizeDictionary> m_apoLetterA4;
  FeatureServices* m_pFeatureServices = nullptr;
  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  DataModelFeatureServices* m_pDataModelFeatureServices = nullptr;
  ValueId m_oDefaultUnits;
  // Keyed by bin number, so a bin has at most one tray, and iteration runs in rising order of the
  // bins whatever the order of adding.
  std::map<unsigned int, Tray> m_mTrays;
  InputBinVector m_vMapping;
  CXString m_csDriverEmulation;
  bool m_fReadOnly = false;
  bool m_fForceWrite = false;
  // Grows with each logged call until ClearCalls empties it.
  std::vector<std::string> m_vCalls;
};

}  // namespace portiontests
