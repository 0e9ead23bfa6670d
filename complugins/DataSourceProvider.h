#pragma once
// The base of every object that hands a data model its data sources. It
// also keeps, per printer, two opaque blobs of a model so that the next
// model of the same printer can start from them: the info nuggets and the
// state. Both live in a data cache bound to the printer's port and current
// model, beside the configuration checksum ("XInstallableOptionsState")
// under which they were stored; a blob stored under another configuration
// is reported stale (0), one that cannot be judged is -1. Nothing here
// throws on missing data. The cache is made once per object: a later change
// of port or model is seen after ReleaseDataCache.
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "PlatformTypes.h"

class ByteBuffer;
class DataCache;
class DataSource;
class LearningLock;

class DataSourceProvider {
 public:
  // The kinds a provider tags its data sources with.
  enum DataSourceKindEnum : LONG {
    DSK_WATERMARK = 0,
    DSK_MS_FEATURE_MANAGER = 1,
    DSK_LAYOUT = 2,
    DSK_JOB_ACCOUNTING = 3,
    DSK_DEVICE_CAPABILITIES = 4,
    DSK_USER_PREFERENCES = 5,
    DSK_LAN_FAX = 6,
    DSK_SAVED_SETTINGS = 7,
    DSK_FINISHING = 9,
    DSK_SECURE_PRINT = 10,
    DSK_LDAP_PRINT = 11,
    DSK_DRIVER_JOB_FEATURES = 12
  };
  // A kind and the DataSource part of an object the provider keeps owning.
  typedef std::pair<LONG, DataSource*> DataSourceEntry;
  typedef std::vector<DataSourceEntry> DataSourceVector;

  DataSourceProvider();
  virtual ~DataSourceProvider();
  DataSourceProvider(const DataSourceProvider&) = delete;
  DataSourceProvider& operator=(const DataSourceProvider&) = delete;

  // Appends the sources for a new model to the caller's list.
  virtual void ProvideDataSources(DataSourceVector& rvDataSources) = 0;
  // The live link to the printer's device, which joins a model also when
  // the model starts from a stored state (that state knows nothing of the
  // calling user's restrictions); null unless one was made.
  virtual DataSource* PeekDeviceDataSource() { return nullptr; }
  // The printer's installed options as its stored device settings hold
  // them, which join every model the sheets or a job's settings build last
  // (StoredInstalledOptions.h); null for a provider without them.
  virtual DataSource* GetStoredInstalledOptionsSource(HANDLE /*hPrinter*/) { return nullptr; }
  // The rules of the printer's product constraint file, for a model that
  // has no device interface to bring them (ProductConstraintFile.h); null
  // for a provider without them.
  virtual DataSource* GetProductConstraintsSource(HANDLE /*hPrinter*/) { return nullptr; }

  // The configuration checksum is read with the printer data's device
  // settings; when none can be computed the blob is stored alone.
  virtual void SetDataModelInfoNuggetsCache(HANDLE hPrinter, const ByteBuffer& krbufInfoNuggets);
  // 1 current, 0 stored under another configuration, -1 cannot tell.
  virtual LONG IsValidDataModelInfoNuggetsCache(HANDLE hPrinter);
  // Deletes the blob and the configuration checksum.
  virtual void DeleteDataModelInfoNuggetsCache(HANDLE hPrinter);
  // Empty when absent.
  virtual void GetDataModelInfoNuggetsCache(HANDLE hPrinter, ByteBuffer& rbufInfoNuggets);
  // The same for the state blob, whose device settings are read through the
  // per-user copy first.
  virtual void SetDataModelStateCache(HANDLE hPrinter, const ByteBuffer& krbufState);
  virtual LONG IsValidDataModelStateCache(HANDLE hPrinter);
  virtual void DeleteDataModelStateCache(HANDLE hPrinter);
  virtual void GetDataModelStateCache(HANDLE hPrinter, ByteBuffer& rbufState);
  // Drops the cache object; the stored values stay with the printer.
  virtual void ReleaseDataCache();

  // A model of the printer is about to be built from the sources, with its
  // device, because the state is not valid. True when the account's other
  // process that was building it has stored it meanwhile (waited for, a
  // bounded while): the caller starts from it. False when the caller builds
  // it: roLearning then holds the account's lock on it, let go once the
  // state is stored (or given up), so that its other processes wait.
  bool StateStoredByAnotherProcess(HANDLE hPrinter, LearningLock& roLearning);

  // Makes the cache for the printer's port and current model once.
  void InitializeDataCache(HANDLE hPrinter);

  // While one lives, the state blob's validity is read once per printer and
  // that answer given again: a model build asks before it picks its sources
  // and again as it starts the model. Storing or deleting a blob, dropping
  // the cache or Forget lets the next question read it again.
  class HeldStateValidity {
   public:
    explicit HeldStateValidity(DataSourceProvider& roProvider);
    ~HeldStateValidity();
    HeldStateValidity(const HeldStateValidity&) = delete;
    HeldStateValidity& operator=(const HeldStateValidity&) = delete;
    void Forget() { m_roProvider.m_oHeldStateValidity.reset(); }

   private:
    DataSourceProvider& m_roProvider;
    bool m_fOutermost;
  };

 private:
  // The checksum of the device settings and "XAutoConfig"; false when the
  // device settings cannot be read or are empty. The installed options and
  // the device's stapling are left out (every model takes them from the
  // stored settings), and the settings count in the order of their
  // identifiers.
  bool ComputeInstallableOptionsState(HANDLE hPrinter, bool fForce, LONG& rlState);
  void SetBlob(HANDLE hPrinter, LPCWSTR pszValueName, const ByteBuffer& krbufBlob, bool fForce);
  LONG IsValidBlob(HANDLE hPrinter, LPCWSTR pszValueName, bool fForce, bool fReport);
  void DeleteBlob(HANDLE hPrinter, LPCWSTR pszValueName);
  void GetBlob(HANDLE hPrinter, LPCWSTR pszValueName, ByteBuffer& rbufBlob);

  std::unique_ptr<DataCache> m_apoDataCache;
  // The held answer, with the printer it is of.
  bool m_fHoldStateValidity = false;
  std::optional<std::pair<HANDLE, LONG>> m_oHeldStateValidity;
};
