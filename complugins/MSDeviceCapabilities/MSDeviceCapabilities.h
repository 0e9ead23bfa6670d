#pragma once
// The device capabilities of one printer, with two faces. As a data source
// of a model it computes one flat record per capability group and keeps them
// current as the model changes; as a query object it answers the platform's
// and the system's capability indexes from those records or, without a
// model, from the copies stored in the printer's data cache. Stored copies
// are written only when their content checksum changed, and only when the
// force-write flag is set or the read-only flag is clear. One thread at a
// time; no lock. Record layouts: DeviceCapabilityRecords.h.
#include <memory>
#include <vector>

#include "ApplicationFeatureServicesBase.h"
#include "CXString.h"
#include "DataModelIds.h"
#include "DataSource.h"
#include "FormsInfoRec.h"
#include "IObserver.h"
#include "OperatingSystem.h"
#include "PlatformTypes.h"
#include "ProductData.h"

class ByteBuffer;
class CForms;
class DataCache;
class Dimension;
class FeatureServices;
class ICapabilitiesIntegrator;
class INotification;
class SourceDataIntegratorInterfaces;
struct _devicemodeW;

// A bin number and the tray value it stands for (8 bytes).
struct _tag_BinEnumPair {
  WORD wBinId;
  WORD wReserved;
  DWORD eTrayValue;
};
static_assert(sizeof(_tag_BinEnumPair) == 8, "bin pair is 8 bytes");

// One resolution record (80 bytes): kind 0 the default, 1 an ordinary one,
// 2 the 200 x 200 entry.
struct _tag_ResolutionRec {
  DWORD dwKind;
  LONG lXResolution;
  LONG lYResolution;
  WCHAR szName[32];
  BYTE bPlatformResolution;
  BYTE abReserved[3];
};
static_assert(sizeof(_tag_ResolutionRec) == 80, "resolution record is 80 bytes");

// An entry of the media type and media colour lists.
struct _tag_MediaIdName {
  WORD wId;
  CXString csName;
};

// An entry of the print-quality and finishing option lists.
struct _tag_OptionValueName {
  WORD wId;
  DWORD dwValue;
  CXString csName;
};

class MSDeviceCapabilities : public IObserver, public DataSource {
 public:
  // ValidateCache modes: 0 only loads; 1 also re-verifies the paper cache
  // against the forms database once the reload throttle has expired; 2 in
  // addition re-verifies on every call when seeded with workflow type 1.
  enum ValidateCacheModeEnum : DWORD { LoadOnly = 0, LoadAndVerify = 1, LoadVerifyAndKeep = 2 };

  MSDeviceCapabilities();
  ~MSDeviceCapabilities() override;
  MSDeviceCapabilities(const MSDeviceCapabilities&) = delete;
  MSDeviceCapabilities& operator=(const MSDeviceCapabilities&) = delete;

  // ---- observer face ----
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  // ---- data-source face ----
  // Watches the support of "sheet-collate" and "pcl-paper-source-col".
  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  // Validates the caches and ties the model's page sizes to the forms.
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  // Computes the pending groups, then watches the settings that feed them.
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  // Computes almost every group and watches the model's events.
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
  void Dump() const override;
  using IObserver::Dump;

  // Runs the step of every group whose bit is set, in a fixed order; nothing
  // before IntegrateSourceData.
  void UpdateCapabilities(DWORD dwGroups);

  // ---- binding to a printer ----
  void Initialize(HANDLE hPrinter, DWORD dwCallerMode, bool fReadOnly);
  void InitializeWithSeeding(HANDLE hPrinter, DWORD dwWorkflowType);
  bool FinalizeInitialization(bool fCompleteAnyway);
  // For a printer whose port or model changed: the seed goes back to the
  // fixed base seed, the handle and printer name are forgotten, and the
  // steps that derive from port and model (seed, data cache, forms in the
  // forms database) are due again.
  void ResetPrinterBinding();
  DWORD ReturnValueAppropriateToBaseDriver(WORD wCapability);
  bool IsFeatureSupported(DataModelIds::tagFeatureEnum eFeature);
  DWORD ComputeFormsDatabaseCrc();
  DWORD GetFormsDBCRC(CForms* poForms);
  DWORD ComputeCustomPaperSizesCrc();
  bool IsValueInFeatureCapabilities(DataModelIds::tagFeatureEnum eFeature, DataModelIds::tagValueEnum eValue);
  LONG GetIntegerFeatureValue(DataModelIds::tagFeatureEnum eFeature);
  CXString FormatPaperSizeText(const Dimension& kroWidth, const Dimension& kroLength,
                               DataModelIds::tagValueEnum eUnits);

  // ---- queries ----
  HRESULT DeviceCapabilitiesHandler(void* pPlugin, HANDLE hPrinter, LPCWSTR pszDeviceName, WORD wCapability,
                                    void* pOutput, const _devicemodeW* kpPublicDevmode, void* pPrivateDevmode,
                                    DWORD dwOldResult, DWORD* pdwResult);
  HRESULT GetCachedDeviceCapabilities(void* pPlugin, HANDLE hPrinter, LPCWSTR pszDeviceName, WORD wCapability,
                                      void* pOutput, const _devicemodeW* kpPublicDevmode, void* pPrivateDevmode,
                                      DWORD dwOldResult, DWORD* pdwResult);

  // ---- the UI plug-in's queries (defined in dlgplug only) ----
  // The form its DeviceCapabilities entry point calls: the result starts as
  // the old value; E_FAIL where the data is missing or the capability is
  // not one of the caches'.
  HRESULT DeviceCapabilitiesHandler(HANDLE hPrinter, LPCWSTR pszDeviceName, WORD wCapability, void* pOutput,
                                    const _devicemodeW* kpPublicDevmode, void* pPrivateDevmode, DWORD dwOldResult,
                                    DWORD* pdwResult);
  // Single values and counts only (no output buffer); E_FAIL after showing
  // any exception.
  HRESULT GetCachedDeviceCapabilities(HANDLE hPrinter, LPCWSTR pszDeviceName, WORD wCapability, void* pOutput,
                                      const _devicemodeW* kpPublicDevmode, void* pPrivateDevmode, DWORD dwOldResult,
                                      DWORD* pdwResult);
  // The directory values under "DsDriver"; a value that cannot be had is
  // skipped.
  void PublishCapabilities();
  // Zero-filled lists of fixed slots (bins 25, papers 65 units), each name
  // cut to its slot less the terminator; empty on failure.
  HRESULT GetInputBinNamesMultiSZCachedDeviceCapabilitiesByteBuffer(HANDLE hPrinter, ByteBuffer& roBuffer);
  HRESULT GetPaperNamesMultiSZCachedDeviceCapabilitiesByteBuffer(HANDLE hPrinter, ByteBuffer& roBuffer);
  HRESULT GetMediaReadyMultiSZCachedDeviceCapabilitiesByteBuffer(HANDLE hPrinter, ByteBuffer& roBuffer);
  // Works on this object's printer whatever handle is given.
  HRESULT GetDefaultMediaReadyMultiSZByteBuffer(HANDLE hPrinter, ByteBuffer& roBuffer);
  // Exactly the bins the stored "XBinCaps" holds (a header count past its
  // bytes is cut); unchanged with E_FAIL when there is no bin data.
  HRESULT GetInputBinIdCachedDeviceCapabilitiesVector(HANDLE hPrinter, std::vector<WORD>& rvBinIds);

  // ---- the stored caches ----
  // The stored value; null when missing, empty or damaged, or before the
  // data cache exists.
  std::unique_ptr<ByteBuffer> GetCache(LPCWSTR pszValueName, bool fAlternateLocation);
  // Writes a non-empty buffer; otherwise writes nothing and answers whether
  // writing is allowed.
  bool SetCache(LPCWSTR pszValueName, const ByteBuffer* kpobbValue);
  // S_OK loaded and valid; E_FAIL missing, short or stale; E_NOTIMPL while
  // the instance is not completely initialised.
  HRESULT ValidateCache(WORD wCapability, DWORD dwMode);
  HRESULT ValidateCachesForMostCommonCapabilities(DWORD dwMode, bool fIncludeMediaReady, bool fStopAtFirstFailure);
  // False when a write failed; the saved checksums move on all the same.
  bool SaveModifiedCaches();
  void FlushCacheSettings();
  // Nothing while writing is not allowed.
  void DeleteCaches();
  void ClearInMemoryCaches();
  bool DoesCacheExistForCapability(WORD wCapability);
  // 0 when absent or not exactly 4 bytes.
  DWORD GetStoredCapsFlags();
  LPCWSTR GetCacheNameForCapability(WORD wCapability) const;

  // Readers for the print ticket handlers: bind the handle, load the stored
  // value, convert. E_FAIL when the value cannot be had.
  HRESULT GetPaperDatabaseCachedDeviceCapabilitiesVector(HANDLE hPrinter, std::vector<_tag_FormsInfoRec>& rvData);
  HRESULT GetInputBinNamesCachedDeviceCapabilitiesVector(HANDLE hPrinter, std::vector<CXString>& rvData);
  HRESULT GetInputBinEnumPairsCachedDeviceCapabilitiesVector(HANDLE hPrinter, std::vector<_tag_BinEnumPair>& rvData);
  HRESULT GetInputBinDataCachedDeviceCapabilitiesVector(HANDLE hPrinter, std::vector<_tag_InputBinRec>& rvData);
  HRESULT GetResolutionEnumsCachedDeviceCapabilitiesVector(HANDLE hPrinter,
                                                           std::vector<_tag_ResolutionRec>& rvData);
  HRESULT GetMediaTypeCachedDeviceCapabilitiesVector(HANDLE hPrinter, std::vector<_tag_MediaIdName>& rvData);
  HRESULT GetMediaColorCachedDeviceCapabilitiesVector(HANDLE hPrinter, std::vector<_tag_MediaIdName>& rvData);
  HRESULT GetPrintQualityLevelCachedDeviceCapabilitiesVector(HANDLE hPrinter,
                                                             std::vector<_tag_OptionValueName>& rvData);
  HRESULT GetStaplingOptionsCachedDeviceCapabilitiesVector(HANDLE hPrinter,
                                                           std::vector<_tag_OptionValueName>& rvData);
  HRESULT GetHolePunchOptionsCachedDeviceCapabilitiesVector(HANDLE hPrinter,
                                                            std::vector<_tag_OptionValueName>& rvData);
  HRESULT GetBindFoldOptionsCachedDeviceCapabilitiesVector(HANDLE hPrinter,
                                                           std::vector<_tag_OptionValueName>& rvData);
  // Converters of the in-memory lists; E_FAIL for a missing, short or empty
  // list, which leaves the vector empty.
  HRESULT GetMediaTypeCachedDeviceCapabilitiesVectorFromMemory(std::vector<_tag_MediaIdName>& rvData);
  HRESULT GetMediaColorCachedDeviceCapabilitiesVectorFromMemory(std::vector<_tag_MediaIdName>& rvData);
  HRESULT GetPrintQualityLevelCachedDeviceCapabilitiesVectorFromMemory(std::vector<_tag_OptionValueName>& rvData);
  HRESULT GetStaplingOptionsCachedDeviceCapabilitiesVectorFromMemory(std::vector<_tag_OptionValueName>& rvData);
  HRESULT GetHolePunchOptionsCachedDeviceCapabilitiesVectorFromMemory(std::vector<_tag_OptionValueName>& rvData);
  HRESULT GetBindFoldOptionsCachedDeviceCapabilitiesVectorFromMemory(std::vector<_tag_OptionValueName>& rvData);

  // ---- the refresh when a sheet closes or a query rebuilt the caches ----
  // Whether a model was integrated into this object (the update steps need
  // one).
  bool HasModel() const { return m_poSourceDataIntegratorInterfaces != nullptr; }
  // The model this object was integrated into, or null.
  SourceDataIntegratorInterfaces* GetSourceDataIntegratorInterfaces() const { return m_poSourceDataIntegratorInterfaces; }
  // Media ready is refreshed once per object, after which only a completed
  // device update refreshes it again.
  bool IsMediaReadyRefreshed() const { return m_fMediaReadyUpdated; }
  void SetMediaReadyRefreshed(bool fRefreshed) { m_fMediaReadyUpdated = fRefreshed; }
  void UpdateMediasReady();
  // The stapling lists and the staple capability as the finisher now
  // reports them.
  void UpdateStaplingFromFinisher();
  // Writes the caches marked changed (true when nothing was marked).
  bool SaveChangedCaches() { return m_dwChangedGroups == 0 || SaveModifiedCaches(); }

  // ---- switches of the application feature services and the tray handler ----
  bool IsReadOnly() const { return m_fReadOnly; }
  void SetReadOnly(bool fReadOnly) { m_fReadOnly = fReadOnly; }
  bool IsForceWrite() const { return m_fForceWrite; }
  void SetForceWrite(bool fForceWrite) { m_fForceWrite = fForceWrite; }
  bool IsFormsChanged() const { return m_fFormsChanged; }
  void SetFormsChanged(bool fFormsChanged) { m_fFormsChanged = fFormsChanged; }
  void SetReloadFormsDatabase(bool fReload) { m_fReloadFormsDatabase = fReload; }
  bool IsSpoolerContext() const { return m_fSpoolerContext; }
  INT GetCallerState() const { return m_iCallerState; }
  void SetCallerState(INT iCallerState) { m_iCallerState = iCallerState; }
  DWORD GetPendingUpdateGroups() const { return m_dwPendingUpdateGroups; }
  DWORD GetChangedGroups() const { return m_dwChangedGroups; }
  bool IsWritingAllowed() const { return m_fForceWrite || !m_fReadOnly; }
  // Takes a copy of another object's product data (its printer handle
  // borrowed, not reopened).
  void SetProductData(const ProductData& kroProductData);
  ProductData& GetProductData() { return m_oProductData; }
  // The model's feature services this source was last given to update its
  // settings; null before that and after the next integration.
  FeatureServices* GetFeatureServices() const { return m_poFeatureServices; }
  HANDLE GetPrinterHandle() const { return m_hPrinter; }

 protected:
  // The shared end of every update step: the new record replaces the group's
  // buffer; its checksum (seeded, over the record with the checksum field
  // zero) is written in, and a checksum unlike the current one marks the group.
  void StoreComputedRecord(DWORD dwGroup, std::unique_ptr<ByteBuffer> apobbRecord);
  // A step that cannot build its record: no buffer, group marked.
  void ReleaseRecordOfGroup(DWORD dwGroup);

  // ---- the update steps ----
  void UpdatePaperSizes();
  void UpdateInputBins();
  void CollectInputBins(std::vector<_tag_InputBinRec>& rvBins, bool fAddAllTrays);
  void MakeInputBinNamesUnique(std::vector<_tag_InputBinRec>& rvBins);
  void UpdateResolutionCapabilities();
  void UpdateMediaTypes();
  void UpdateMediaColors();
  void UpdatePrintQualityLevels();
  void UpdateStaplingOptions();
  void UpdateHolePunchOptions();
  void UpdateBindFoldOptions();
  void UpdateDependentFiles();
  void UpdateScalarCapabilities();
  void UpdateStaple();

  // ---- the answers ----
  HRESULT PaperDeviceCapabilitiesHandler(const ByteBuffer* kpobbCache, WORD wCapability, void* pOutput,
                                         DWORD dwCallerCount, DWORD* pdwResult);
  HRESULT CommonInputBinDeviceCapabilitiesHandler(const ByteBuffer* kpobbCache, WORD wCapability, void* pOutput,
                                                  DWORD dwCallerCount, DWORD* pdwResult);
  HRESULT HandleInputBinQuery(WORD wCapability, void* pOutput, DWORD dwCallerCount, DWORD* pdwResult);
  HRESULT CommonMediaTypeDeviceCapabilitiesHandler(const ByteBuffer* kpobbCache, WORD wCapability, void* pOutput,
                                                   DWORD dwCallerCount, DWORD* pdwResult);
  HRESULT CommonMediaColorDeviceCapabilitiesHandler(const ByteBuffer* kpobbCache, WORD wCapability, void* pOutput,
                                                    DWORD dwCallerCount, DWORD* pdwResult);
  HRESULT MediaReadyDeviceCapabilitiesHandler(const ByteBuffer* kpobbCache, WORD wCapability, void* pOutput,
                                              DWORD dwCallerCount, DWORD* pdwResult);
  HRESULT DevCapsDeviceCapabilitiesHandler(const ByteBuffer* kpobbCache, WORD wCapability, DWORD dwIncoming,
                                           DWORD* pdwResult);
  HRESULT CommonOdqAppResolutionDeviceCapabilitiesHandler(const ByteBuffer* kpobbCache, WORD wCapability,
                                                          void* pOutput, DWORD dwCallerCount, DWORD* pdwResult);
  HRESULT ResolutionEnumsDeviceCapabilitiesHandler(const ByteBuffer* kpobbCache, void* pOutput, DWORD* pdwResult);
  // The dependent files, each a 64-character slot of the caller's buffer.
  static HRESULT DependentFilesDeviceCapabilitiesHandler(const ByteBuffer* kpobbCache, void* pOutput, DWORD* pdwResult);

  // ---- the forms database ----
  void AddModelPageSizesToFormsDatabase();
  void PopulateDataModelWithFormsDatabase(ICapabilitiesIntegrator& roCapabilities);
  bool ApplyPaperCacheToModel(ICapabilitiesIntegrator& roCapabilities);

  // The in-memory copy, current and saved checksum of a record value.
  struct RecordSlot {
    std::unique_ptr<ByteBuffer>* papobbRecord;
    DWORD* pdwCurrentCrc;
    DWORD* pdwSavedCrc;
  };
  RecordSlot GetRecordSlot(DWORD dwGroup);
  RecordSlot GetRecordSlotForValue(LPCWSTR pszValueName);
  // The in-memory copy of a value, loaded from the store when missing; null
  // for a value without a record.
  const ByteBuffer* GetLoadedRecord(LPCWSTR pszValueName);
  // Brings the stored value of a changed group in line with its copy: writes
  // a copy whose checksums differ (when `fMayWrite`), or removes the stored
  // value of a released record (when writing is allowed) and zeroes its
  // checksum pair. `rfStoreChanged` tells whether a save must flush; false
  // when a write failed.
  bool StoreChangedRecord(LPCWSTR pszValueName, DWORD dwGroup, bool fMayWrite, bool& rfStoreChanged);
  // The bytes behind a value: loads the stored copy when none is in memory.
  bool LoadRecordForReader(HANDLE hPrinter, LPCWSTR pszValueName, std::unique_ptr<ByteBuffer>& rapobbRecord);

  // Fields, in the order of the class's description.
  bool m_fReadOnly;
  HANDLE m_hPrinter;
  CXString m_csPrinterName;
  CXString m_csPortName;
  SourceDataIntegratorInterfaces* m_poSourceDataIntegratorInterfaces;
  FeatureServices* m_poFeatureServices;
  std::unique_ptr<CForms> m_apoFormsDatabase;
  std::unique_ptr<ByteBuffer> m_apobbCachedPaperData;
  std::unique_ptr<ByteBuffer> m_apobbCachedMediaTypeData;
  std::unique_ptr<ByteBuffer> m_apobbCachedMediaColorData;
  std::unique_ptr<ByteBuffer> m_apobbCachedPrintQualityLevelData;
  std::unique_ptr<ByteBuffer> m_apobbCachedStaplingOptionsData;
  std::unique_ptr<ByteBuffer> m_apobbCachedHolePunchOptionsData;
  std::unique_ptr<ByteBuffer> m_apobbCachedBindFoldOptionsData;
  std::unique_ptr<ByteBuffer> m_apobbCachedMediaReadyData;
  std::unique_ptr<ByteBuffer> m_apobbCachedInputBinData;
  std::unique_ptr<ByteBuffer> m_apobbCachedDependentFilesData;
  std::unique_ptr<ByteBuffer> m_apobbCachedDevCapsData;
  std::unique_ptr<ByteBuffer> m_apobbCachedStapleData;
  std::unique_ptr<ByteBuffer> m_apobbCachedResolutionData;
  std::unique_ptr<DataCache> m_apoDataCache;
  DWORD m_dwChangedGroups;
  DWORD m_dwStoredGroups;
  DWORD m_MSFormsCRC;
  // Current and saved content checksums, one pair per record buffer, in the
  // order of the buffers above.
  DWORD m_adwCurrentCrc[13];
  DWORD m_adwSavedCrc[13];
  DWORD m_dwCustomPaperSizesCRC;
  ULONG64 m_uiPDL;
  OperatingSystem m_oOperatingSystem;
  ProductData m_oProductData;
  bool m_fSpoolerContext;
  DWORD m_dwInitializationState;
  DWORD m_dwLastFormsDatabaseState;
  WORD m_wDataCacheRegistryArea;
  bool m_fFormsChanged;
  bool m_fMediaReadyUpdated;
  BYTE m_bSheetCollateSupported;
  BYTE m_bPclPaperSourceSupported;
  DWORD m_dwPendingUpdateGroups;
  DWORD m_dwSeededWorkflowType;
  DWORD m_dwCallerMode;
  INT m_iCallerState;
  DWORD m_dwCrcSeed;
  bool m_fForceWrite;
  bool m_fReloadFormsDatabase;

  friend class MSDeviceCapabilitiesTestAccess;
};
