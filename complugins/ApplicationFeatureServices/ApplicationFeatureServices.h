#pragma once
// What a plug-in tells the model about the platform side of one printer and
// DEVMODE: page sizes (the model's page-size dictionary completed from the
// device-capability paper cache and the printer's forms), platform tray ids
// and the user's tray mapping (through its tray handler), margins,
// resolutions and the switches of the printer's device-capabilities object.
// One object per printer and DEVMODE, reused: re-pointing it goes through
// ResetCaches. Members are made on first use and owned here; the model's
// services are only borrowed while a model is bound.
//
// Without a model the paper and resolution caches are read once and kept;
// with one (feature services bound) they are read only when forced. Letter
// and A4 are answered from a small dictionary of their own, so that the
// commonest questions touch neither the full table nor the caches. Failed
// checks report and go on; nothing here throws for a missing printer.
#include <memory>
#include <vector>

#include "ApplicationFeatureServicesBase.h"
#include "PlatformTypes.h"
#include "ValueId.h"

class CForms;
class MSDeviceCapabilities;
class ProductStringLoader;
class XDevmode;
struct _tag_FormsInfoRec;
struct _tag_ResolutionRec;
struct _devicemodeW;

class ApplicationFeatureServices : public ApplicationFeatureServicesBase {
 public:
  // Over a DEVMODE (may be null): the object builds its own XDevmode. The
  // device capabilities, when given, stay the caller's.
  ApplicationFeatureServices(ProductData* pProductData, ProductStringLoader* pProductStringLoader,
                             _devicemodeW* pDevmode, HANDLE hPrinter, MSDeviceCapabilities* pDeviceCapabilities);
  // Over another object's DEVMODE reader (not owned); no product data,
  // string loader or device capabilities.
  ApplicationFeatureServices(AttributeBytesReader* pDevmodeReader, HANDLE hPrinter);
  ~ApplicationFeatureServices() override;
  ApplicationFeatureServices(const ApplicationFeatureServices&) = delete;
  ApplicationFeatureServices& operator=(const ApplicationFeatureServices&) = delete;

  // ---- binding and dictionaries ----
  TrayHandler* SetDatamodelServices(FeatureServices* pFeatureServices, CapabilitiesManager* pCapabilities,
                                    SourceDataIntegratorInterfaces* pSourceDataIntegratorInterfaces,
                                    DataModelFeatureServices* pDataModelFeatureServices) override;
  PageSizeDictionary* GetPageSizeDictionary(bool fWithDisplayStrings) override;
  // Made on first need (and again when asked) over the printer, its device
  // capabilities and the DEVMODE reader.
  TrayHandler* GetTrayHandler(bool fRecreate) override;

  // ---- page sizes ----
  bool AnyExist(const Dimension& kroWidth, const Dimension& kroLength) override;
  bool Exists(const ValueId& kroPageSize) override;
  // The entries under the maker's name or the form name.
  void GetPageSizes(PageSizeDictionary* pPageSizeDictionary, const CXString& krcsName,
                    PageSizeVector& rvPageSizes) override;
  // The entries of the id, else the paper record of the id, else (unless
  // told not to) the printer's form of that number matched by its sides.
  void GetPageSizes(PageSizeDictionary* pPageSizeDictionary, int iMsPaperId, bool fNoFormsLookup,
                    PageSizeVector& rvPageSizes) override;
  // Appends the entries of these sides (either orientation, to the
  // millimetre); only supported ones when asked; a transient size (25007)
  // when none is found and creation is asked.
  void GetPageSizes(PageSizeDictionary* pPageSizeDictionary, const Dimension& kroWidth, const Dimension& kroLength,
                    bool fOnlySupported, bool fCreateWhenNone, PageSizeVector& rvPageSizes) override;
  PageSizeVector GetPageSizes(const CXString& krcsName) override;
  PageSizeVector GetPageSizes(int iMsPaperId, bool fNoFormsLookup) override;
  PageSizeVector GetPageSizes(DataModelIds::PageSizeTypeEnum eType) override;
  PageSizeVector GetPageSizes(const Dimension& kroWidth, const Dimension& kroLength, bool fOnlySupported,
                              bool fCreateWhenNone) override;
  // An entry flagged for deletion comes back as a transient size.
  PageSize GetPageSize(PageSizeDictionary* pPageSizeDictionary, const ValueId& kroPageSize) override;
  PageSize GetPageSize(const ValueId& kroPageSize) override;
  // One candidate wins outright; then the units' home size (by units), the
  // first envelope for envelope media, the model's effective size, else the
  // first standard size walked past envelopes and private sizes.
  PageSize GetBestMatchPageSize(const Dimension& kroWidth, const Dimension& kroLength, ValueId oMediaType,
                                bool fByUnits, PageSizeVector* pvCandidates) override;

  // ---- trays: 0, 5001 or empty text without a tray handler ----
  unsigned int GetMsTrayId(const ValueId& kroTray, bool fIgnoreMapping) override;
  ValueId GetTrayValueId(unsigned int uiMsTrayId) override;
  DataModelIds::tagValueEnum GetTrayMediaType(const ValueId& kroTray) override;
  DataModelIds::tagValueEnum GetTrayEnum(unsigned int uiMsTrayId) override;
  CXString GetTrayName(unsigned int uiMsTrayId) override;
  CXString GetTrayName(const ValueId& kroTray, bool fIgnoreMapping) override;

  // The full dictionary's margins; it must exist already.
  void GetDefaultMargins(Dimension& ro1, Dimension& ro2, Dimension& ro3, Dimension& ro4) override;
  // The model's default resolution, else the cache's default record, else 600 x 600.
  Resolution GetDefaultResolution() override;
  ValueId GetDefaultUnits() override;
  HRESULT DeviceCapabilities(WORD wCapability, LPWSTR pOutput, DWORD* pdwResult) override;
  // A new XDevmode over the DEVMODE (and the page sizes reloaded) only when
  // there is no reader yet and a refresh is asked or the DEVMODE changed.
  AttributeBytesReader* GetDevmodeReader(bool fRefresh) override;
  bool IsTrayMediaType(const ValueId& kroTray) override;
  bool IsTrayMappingEnabled() override;
  void GetMappedTrays(InputBinVector& rvMappedTrays) override;
  bool PersistMappedTrayInformation(const CXString& krcsDriverEmulation, InputBinVector& rvMappedTrays) override;
  bool PersistMappedTrayInformation(const CXString& krcsDriverEmulation) override;
  PageSize AddNewMsForm(const Dimension& kroWidth, const Dimension& kroLength, const ValueId& kroUnits,
                        bool fMsCustom, int iMsPaperId, const CXString& krcsFormName) override;
  // The name defaults to the value's display string.
  void SetMsTrayId(const ValueId& kroTray, unsigned int uiMsTrayId) override;
  void SetMsTrayId(const ValueId& kroTray, unsigned int uiMsTrayId, const CXString& krcsName) override;
  void SetMsTrayId(DataModelIds::tagValueEnum eTray, unsigned int uiMsTrayId, const CXString& krcsName) override;
  void SetDefaultMargins(const Dimension& kro1, const Dimension& kro2, const Dimension& kro3,
                         const Dimension& kro4) override;
  PageSize AddCustomPageSize(const Dimension& kroWidth, const Dimension& kroLength, const CXString& krcsName,
                             int iMsPaperId, DataModelIds::PageSizeTypeEnum eType, bool fAddToCapabilities) override;
  void UpdateTraysWithMediaTypes() override;

  // ---- switches of the device capabilities: no effect without them ----
  // Each answers the previous value (the argument when there is no object).
  bool SetDeviceCapabilitiesReadOnly(bool fReadOnly) override;
  void SetReloadFormsDatabase(bool fReload) override;
  // For a printer whose port or model changed: the caches go and the stored
  // group mask becomes zero.
  void ResetDeviceCapabilities() override;
  bool SetDeviceCapabilitiesForceWrite(bool fForceWrite) override;
  void SetDeviceCapabilitiesProductData(const ProductData& kroProductData) override;
  void SetFormsChanged(bool fChanged) override;

  // ---- caches ----
  void ResetCaches() override;
  void ReloadPageSizes() override;
  // Completes the full dictionary from the paper cache; once, unless forced.
  void PopulatePageSizeDictonaryFromCache(bool fForce, bool fWithDisplayStrings) override;
  void PopulateResolutionsFromCache() override;
  bool IsResolutionSupported(Resolution oResolution) override;
  // Automatic (bin 15, value 7165) is always supported.
  bool IsTraySupported(unsigned int uiMsTrayId) override;
  bool IsTraySupported(const ValueId& kroTray) override;
  // A single envelope type is answered by its first size alone, and the
  // B5 envelope does not count as one.
  bool HasPageSizeOfType(const PageSizeVector& krvPageSizes, DataModelIds::PageSizeTypeEnum eType) override;
  bool HasCustomPageSize(const PageSizeVector& krvPageSizes, int iMsPaperId) override;
  // Ids above 9999 without a look-up.
  bool IsCustomMsId(int iMsPaperId) override;
  // Slot 55 keeps the base body: the member, filled here from the
  // data-model feature services when they are bound.
  CapabilitiesManager* GetCapabilitiesManager() override;
  void ClearCaches() override;
  void ClearPageSizeData() override;
  void ClearResolutionMapping() override;
  // The tray map goes; the user's mapping entries stay.
  void ClearTrayMappings(bool fRecreate) override;
  CXString GetMappingDriverEmulation() override;
  CXString GetMappingEntriesDebug(unsigned int uiMsTrayId) override;
  void DoNothing() override;
  bool GetResolutionFlag(Resolution oResolution) override;
  PageSizeDictionary* GetLetterA4PageSizeDictionary(bool fWithDisplayStrings) override;

  // The printer's device capabilities, made and owned here on first need
  // when none was given.
  MSDeviceCapabilities* GetMSDeviceCapabilities();

  // ---- what the object answers for ----
  // An owner re-points a reused object with these setters (and then
  // ResetCaches, unless a model is bound); the printer handle and the
  // product data are read through the base's accessors.
  _devicemodeW* GetDevmode() const { return m_pDevmode; }
  ProductStringLoader* GetProductStringLoader() const { return m_pProductStringLoader; }
  // The object's own XDevmode is bound to the new DEVMODE in place, so that
  // the reader the tray handler borrows never answers for a DEVMODE that is
  // gone; a borrowed reader is its owner's to re-point.
  void SetDevmode(_devicemodeW* pDevmode);
  void SetPrinterHandle(HANDLE hPrinter) { m_hPrinter = hPrinter; }
  void SetProductData(ProductData* pProductData) { m_pProductData = pProductData; }
  void SetProductStringLoader(ProductStringLoader* pLoader) { m_pProductStringLoader = pLoader; }
  // True when the DEVMODE was replaced and the next reader request must
  // rebuild what hangs on it.
  bool IsDevmodeChanged() const { return m_fDevmodeChanged; }
  void SetDevmodeChanged(bool fChanged) { m_fDevmodeChanged = fChanged; }

  // What the caches hold, for the callers that look.
  bool IsPaperListLoaded() const { return m_fPaperListLoaded; }
  bool IsResolutionListLoaded() const { return m_fResolutionListLoaded; }
  const std::vector<_tag_FormsInfoRec>& GetPaperList() const { return m_vPaperList; }
  const std::vector<_tag_ResolutionRec>& GetResolutionList() const { return m_vResolutionList; }

 private:
  // The transient query object of the cache readers, primed from ours.
  std::unique_ptr<MSDeviceCapabilities> MakeCacheQueryObject();
  void AppendPageSizesOfType(DataModelIds::PageSizeTypeEnum eType, PageSizeVector& rvPageSizes);
  // The search by sides with their dimension key made once by the caller.
  void AppendPageSizesBySides(PageSizeDictionary* pPageSizeDictionary, int iDimensionKey, const Dimension& kroWidth,
                              const Dimension& kroLength, bool fOnlySupported, bool fCreateWhenNone,
                              PageSizeVector& rvPageSizes);
  PageSizeDictionary* MakeDictionary(bool fWithDisplayStrings, bool fAllNamedSizes);

  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces;
  DataModelFeatureServices* m_pDataModelFeatureServices;
  FeatureServices* m_pFeatureServices;
  _devicemodeW* m_pDevmode;
  ProductStringLoader* m_pProductStringLoader;
  bool m_fDevmodeChanged;
  std::vector<_tag_FormsInfoRec> m_vPaperList;
  std::vector<_tag_ResolutionRec> m_vResolutionList;
  MSDeviceCapabilities* m_pDeviceCapabilities;
  std::unique_ptr<MSDeviceCapabilities> m_apoOwnedDeviceCapabilities;
  std::unique_ptr<TrayHandler> m_apoTrayHandler;
  std::unique_ptr<PageSizeDictionary> m_PageSizeDictionary;
  std::unique_ptr<PageSizeDictionary> m_LetterA4PageSizeDictionary;
  std::unique_ptr<XDevmode> m_apoXDevmode;
  bool m_fPaperListLoaded;
  bool m_fResolutionListLoaded;
  ValueId m_oDefaultUnits;
  AttributeBytesReader* m_pDevmodeReader;
  std::unique_ptr<CForms> m_apoFormsDatabase;
};
