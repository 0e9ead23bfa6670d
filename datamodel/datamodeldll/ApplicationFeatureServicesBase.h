#pragma once
// What a driver plug-in offers the model about the platform side of one
// printer: page sizes (a full page-size dictionary filled from the device
// caches on demand, and a small one holding only Letter and A4), platform
// forms, trays and the user's tray mapping, margins, resolutions and a few
// switches of the platform device-capabilities object. The model declares
// the interface and calls it (its media handler forwards most page-size and
// tray questions one to one); the plug-ins implement it. While a model
// exists it binds its services to the object and it unbinds them before it
// goes. Every operation is pure but GetCapabilitiesManager, whose body
// answers the member below; the slot order is fixed, peers rely on it.
#include <vector>

#include "DataModelIds.h"
#include "HubmodelExport.h"
#include "PlatformTypes.h"

class AttributeBytesReader;
class CapabilitiesManager;
class CXString;
class DataModelFeatureServices;
class Dimension;
class FeatureServices;
class PageSize;
class PageSizeDictionary;
class ProductData;
class Resolution;
class SourceDataIntegratorInterfaces;
class TrayHandler;
class ValueId;

// One mapped input bin as the tray mapping keeps it (56 bytes in memory).
struct _tag_InputBinRec {
  WORD wBinId;                          // the platform bin number (DC_BINS)
  DataModelIds::tagValueEnum eTrayValue;  // the model's tray value
  WCHAR szBinName[24];                  // at most 23 units and a terminating zero
};

class HUBMODEL_API ApplicationFeatureServicesBase {
 public:
  typedef std::vector<PageSize> PageSizeVector;
  typedef std::vector<_tag_InputBinRec> InputBinVector;

  // Slot 0.
  virtual ~ApplicationFeatureServicesBase();

  // Binds (or, with four nulls, unbinds) the model's services here and in
  // the tray handler; the media handler binds only the data-model feature
  // services when it is made and all four once the current settings exist.
  // Answers the tray handler, null (after a failed check) when there is none.
  virtual TrayHandler* SetDatamodelServices(FeatureServices* pFeatureServices, CapabilitiesManager* pCapabilities,
                                            SourceDataIntegratorInterfaces* pSourceDataIntegratorInterfaces,
                                            DataModelFeatureServices* pDataModelFeatureServices) = 0;
  // The full dictionary, built on the first call (with display strings when
  // asked and the printer handle is valid) and answered from then on.
  virtual PageSizeDictionary* GetPageSizeDictionary(bool fWithDisplayStrings) = 0;
  virtual TrayHandler* GetTrayHandler(bool fRecreate) = 0;
  // Letter and A4 first, then the full dictionary after filling it.
  virtual bool AnyExist(const Dimension& kroWidth, const Dimension& kroLength) = 0;
  // A page size of the value that is not flagged for deletion.
  virtual bool Exists(const ValueId& kroPageSize) = 0;
  // The searches of one dictionary (a null dictionary is a failed check).
  virtual void GetPageSizes(PageSizeDictionary* pPageSizeDictionary, const CXString& krcsName,
                            PageSizeVector& rvPageSizes) = 0;
  virtual void GetPageSizes(PageSizeDictionary* pPageSizeDictionary, int iMsPaperId, bool fNoFormsLookup,
                            PageSizeVector& rvPageSizes) = 0;
  virtual void GetPageSizes(PageSizeDictionary* pPageSizeDictionary, const Dimension& kroWidth,
                            const Dimension& kroLength, bool fOnlySupported, bool fCreateWhenNone,
                            PageSizeVector& rvPageSizes) = 0;
  // The searches of Letter and A4 first, then of the filled full dictionary.
  virtual PageSizeVector GetPageSizes(const CXString& krcsName) = 0;
  virtual PageSizeVector GetPageSizes(int iMsPaperId, bool fNoFormsLookup) = 0;
  // Group types answer their member types one after another.
  virtual PageSizeVector GetPageSizes(DataModelIds::PageSizeTypeEnum eType) = 0;
  virtual PageSizeVector GetPageSizes(const Dimension& kroWidth, const Dimension& kroLength, bool fOnlySupported,
                                      bool fCreateWhenNone) = 0;
  virtual PageSize GetPageSize(PageSizeDictionary* pPageSizeDictionary, const ValueId& kroPageSize) = 0;
  virtual PageSize GetPageSize(const ValueId& kroPageSize) = 0;
  // The candidates given (when not empty) or those of the dimensions; the
  // rules that choose among several belong to the implementation.
  virtual PageSize GetBestMatchPageSize(const Dimension& kroWidth, const Dimension& kroLength, ValueId oMediaType,
                                        bool fByUnits, PageSizeVector* pvCandidates) = 0;
  // Slots 16 to 21: trays; 0, unspecified (5001) or empty text when there is
  // no tray handler.
  virtual unsigned int GetMsTrayId(const ValueId& kroTray, bool fIgnoreMapping) = 0;
  virtual ValueId GetTrayValueId(unsigned int uiMsTrayId) = 0;
  virtual DataModelIds::tagValueEnum GetTrayMediaType(const ValueId& kroTray) = 0;
  virtual DataModelIds::tagValueEnum GetTrayEnum(unsigned int uiMsTrayId) = 0;
  virtual CXString GetTrayName(unsigned int uiMsTrayId) = 0;
  virtual CXString GetTrayName(const ValueId& kroTray, bool fIgnoreMapping) = 0;
  virtual void GetDefaultMargins(Dimension& ro1, Dimension& ro2, Dimension& ro3, Dimension& ro4) = 0;
  virtual Resolution GetDefaultResolution() = 0;
  // The units of new custom sizes: inches or millimetres by the region.
  virtual ValueId GetDefaultUnits() = 0;
  // The platform's DeviceCapabilities answered from the caches; E_FAIL
  // without a DEVMODE reader, device capabilities, printer or result.
  virtual HRESULT DeviceCapabilities(WORD wCapability, LPWSTR pOutput, DWORD* pdwResult) = 0;
  virtual AttributeBytesReader* GetDevmodeReader(bool fRefresh) = 0;
  virtual bool IsTrayMediaType(const ValueId& kroTray) = 0;
  virtual bool IsTrayMappingEnabled() = 0;
  virtual void GetMappedTrays(InputBinVector& rvMappedTrays) = 0;
  virtual bool PersistMappedTrayInformation(const CXString& krcsDriverEmulation, InputBinVector& rvMappedTrays) = 0;
  virtual bool PersistMappedTrayInformation(const CXString& krcsDriverEmulation) = 0;
  // A platform form of these sides in the full dictionary: a platform custom
  // form (25005) when the flag is set, else a standard form (25004). The
  // units are a units value (the callers pass the system default, 7490).
  virtual PageSize AddNewMsForm(const Dimension& kroWidth, const Dimension& kroLength, const ValueId& kroUnits,
                                bool fMsCustom, int iMsPaperId, const CXString& krcsFormName) = 0;
  virtual void SetMsTrayId(const ValueId& kroTray, unsigned int uiMsTrayId) = 0;
  virtual void SetMsTrayId(const ValueId& kroTray, unsigned int uiMsTrayId, const CXString& krcsName) = 0;
  virtual void SetMsTrayId(DataModelIds::tagValueEnum eTray, unsigned int uiMsTrayId, const CXString& krcsName) = 0;
  virtual void SetDefaultMargins(const Dimension& kro1, const Dimension& kro2, const Dimension& kro3,
                                 const Dimension& kro4) = 0;
  // A new entry of the given type in the full dictionary; an empty name is
  // made from the sides, an id below 1 is the name's custom form id. With
  // the flag and a model it joins the supported media sizes.
  virtual PageSize AddCustomPageSize(const Dimension& kroWidth, const Dimension& kroLength, const CXString& krcsName,
                                     int iMsPaperId, DataModelIds::PageSizeTypeEnum eType,
                                     bool fAddToCapabilities) = 0;
  virtual void UpdateTraysWithMediaTypes() = 0;
  // Slots 39 to 44: switches of the platform device-capabilities object.
  virtual bool SetDeviceCapabilitiesReadOnly(bool fReadOnly) = 0;
  virtual void SetReloadFormsDatabase(bool fReload) = 0;
  virtual void ResetDeviceCapabilities() = 0;
  virtual bool SetDeviceCapabilitiesForceWrite(bool fForceWrite) = 0;
  virtual void SetDeviceCapabilitiesProductData(const ProductData& kroProductData) = 0;
  virtual void SetFormsChanged(bool fChanged) = 0;
  // Drops the cached page sizes, forms, resolutions and tray mappings and
  // unbinds the model's services; the model calls it before it makes its
  // media handler, so that nothing cached from an earlier model is used.
  virtual void ResetCaches() = 0;
  virtual void ReloadPageSizes() = 0;
  virtual void PopulatePageSizeDictonaryFromCache(bool fForce, bool fWithDisplayStrings) = 0;
  virtual void PopulateResolutionsFromCache() = 0;
  virtual bool IsResolutionSupported(Resolution oResolution) = 0;
  virtual bool IsTraySupported(unsigned int uiMsTrayId) = 0;
  virtual bool IsTraySupported(const ValueId& kroTray) = 0;
  virtual bool HasPageSizeOfType(const PageSizeVector& krvPageSizes, DataModelIds::PageSizeTypeEnum eType) = 0;
  virtual bool HasCustomPageSize(const PageSizeVector& krvPageSizes, int iMsPaperId) = 0;
  virtual bool IsCustomMsId(int iMsPaperId) = 0;
  // Slot 55: the capabilities manager kept here (null without a model).
  virtual CapabilitiesManager* GetCapabilitiesManager();
  virtual void ClearCaches() = 0;
  virtual void ClearPageSizeData() = 0;
  virtual void ClearResolutionMapping() = 0;
  virtual void ClearTrayMappings(bool fRecreate) = 0;
  virtual CXString GetMappingDriverEmulation() = 0;
  virtual CXString GetMappingEntriesDebug(unsigned int uiMsTrayId) = 0;
  // Slot 62 does nothing.
  virtual void DoNothing() = 0;
  virtual bool GetResolutionFlag(Resolution oResolution) = 0;
  // Letter and A4 alone, so that they are answered without the device caches.
  virtual PageSizeDictionary* GetLetterA4PageSizeDictionary(bool fWithDisplayStrings) = 0;

  // The printer the services answer for; the invalid handle value when none.
  HANDLE GetPrinterHandle() const { return m_hPrinter; }
  // The printer's product data; null when the services were given none.
  ProductData* GetProductData() const { return m_pProductData; }

 protected:
  ApplicationFeatureServicesBase() = default;
  ApplicationFeatureServicesBase(const ApplicationFeatureServicesBase&) = default;
  ApplicationFeatureServicesBase& operator=(const ApplicationFeatureServicesBase&) = default;

  CapabilitiesManager* m_pCapabilitiesManager = nullptr;
  HANDLE m_hPrinter = INVALID_HANDLE_VALUE;
  ProductData* m_pProductData = nullptr;
};
