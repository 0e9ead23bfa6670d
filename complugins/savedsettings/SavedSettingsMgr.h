#pragma once
// The saved and enforced settings of one printer for the calling
// application: the application defaults the user saved for it (REG_BINARY
// named by the application under "ApplicationDefaults\" + the product's
// unique id in the user's driver area, with its "_hash" DWORD beside it),
// the user's named settings ("NamedSettings\" + the id; shared ones in the
// printer data under the same key), the one-touch presets, and the
// administrator's enforced settings. As a data source it lists the named
// settings in kvnd-saved-settings (personal) and kvnd-shared-saved-settings
// (shared), applies the application defaults once to the current settings
// unless bypassed, and serves the load, remove, one-touch and share events
// of the settings pages. Whatever it stores goes without passwords,
// passcodes or credentials. One model, one thread.
#include <vector>

#include "Application.h"
#include "CXString.h"
#include "DataModelIds.h"
#include "DataSource.h"
#include "IObserver.h"
#include "PlatformTypes.h"

class AttributeBytesIndexedList;
class ByteBuffer;
class DataModelFeatureServices;
class MsFeatureManager;
class XDevmode;
struct ConfigSettingEntry;

class SavedSettingsMgr : public DataSource, public IObserver {
 public:
  // Where a named setting lives.
  enum NamedSettingStoreEnum : int32_t {
    NSS_PERSONAL = 0,   // the user's "NamedSettings\" key; listed in kvnd-saved-settings
    NSS_SHARED = 1,     // the printer data under the same key; kvnd-shared-saved-settings
    NSS_ONE_TOUCH = 2,  // the user's one-touch presets; kvnd-priv-1Vodor-settings
  };

  // The calling application's name, the printer, the workflow type and a
  // flag its owner passes on. Throws ExceptionUserFailure when the current
  // user's driver area of the registry cannot be opened: nothing of the
  // manager could be kept then.
  SavedSettingsMgr(const CXString& krcsApplicationName, HANDLE hPrinter, LONG lWorkflowType, bool fFlag);
  ~SavedSettingsMgr() override;
  SavedSettingsMgr(const SavedSettingsMgr&) = delete;
  SavedSettingsMgr& operator=(const SavedSettingsMgr&) = delete;

  // ---- data-source face ----
  // Lists the stored named settings and one-touch presets as the values of
  // their features.
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  // Keeps the services and watches the settings pages' events through them;
  // applies the application defaults the first time, unless
  // BypassUpdateCurrentSettings came first.
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;

  // ---- observer face: the events of the settings pages ----
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  using IObserver::Dump;

  // The administrator's enforced settings (state 2) of the XML
  // pre-configuration into a DEVMODE: features with a DEVMODE counterpart
  // (the platform features, sides, margins, the input tray) through the
  // feature manager, the others into the data-model list. The cache is filled
  // first when empty. True when the DEVMODE or the list changed; secrets
  // never reach the list.
  static bool ApplyPublicDevmodeSettingsToDevmodeForEnforcedSettings(
      XDevmode& roDevmode, MsFeatureManager& roFeatureManager, HANDLE hPrinter, const CXString& krcsModelName,
      const CXString& krcsPrinterName, int iWorkflowType, std::vector<ConfigSettingEntry>& rvCache,
      AttributeBytesIndexedList& roDataModelList);
  // True when the configuration enforces color-effects-type; false (after a
  // report) when reading it throws.
  static bool DoesColorEffectsEnforcedSettingsInXML(HANDLE hPrinter, const CXString& krcsModelName,
                                                    const CXString& krcsPrinterName, int iWorkflowType);

  // The common feature settings of the XML pre-configuration into a DEVMODE
  // being merged: the enforced settings as above (the pre-configured
  // defaults are the workflow's to apply when the model is built, whatever
  // fApplyAppDefaultsAfterPreConfig says); rfColorChanged is set when a
  // colour-capable product has color-effects-type enforced. True when the
  // DEVMODE or the list changed; a configuration that cannot be read is
  // reported and changes nothing.
  static bool ApplyCommonFeatureSettingsToDevmode(XDevmode& roDevmode, AttributeBytesIndexedList& roDataModelList,
                                                  MsFeatureManager& roFeatureManager, HANDLE hPrinter,
                                                  const CXString& krcsModelName, const CXString& krcsPrinterName,
                                                  bool fApplyAppDefaultsAfterPreConfig, int iWorkflowType,
                                                  bool& rfColorChanged, bool fColorCapable);
  // ---- the UI plug-in's build (defined in dlgplug only) ----
  // The REG_BINARY value of that name below "ApplicationDefaults\<model key
  // name>" of the user's driver root; empty when the key does not open.
  static ByteBuffer GetAppSavedSettingsAttributeBytes(const CXString& krcsValueName, const CXString& krcsModelKeyName);
  // The same bytes; a stored "<name>_hash" other than rdwHash (what the
  // caller believes is stored) is rewritten with the bytes' hash, which
  // rdwHash then holds. A registry failure is logged and leaves rdwHash.
  static ByteBuffer GetAppSavedSettingsPersistedAttributeBytes(const CXString& krcsValueName,
                                                               const CXString& krcsModelKeyName, DWORD& rdwHash);
  // The administrator's configured document settings into a DEVMODE being
  // merged, feature by feature: the platform features through the feature
  // manager, the others into the private list (fetched from roDevmode into
  // rpPrivateList on first use); with fOnlyEnforced only enforced settings,
  // except the secure-print-only rule and the black-and-white entry, which
  // act always (the latter kept per printer in the low-rights cache).
  // rfColorEffectsEnforced is set, never cleared. True when the private
  // list changed; a family exception is shown and the mark returned as it
  // stood, the cache unwritten.
  static bool ApplyCommonFeatureSettingsToDevmode(XDevmode& roDevmode, AttributeBytesIndexedList*& rpPrivateList,
                                                  MsFeatureManager& roFeatureManager, HANDLE hPrinter,
                                                  const CXString& krcsConfiguration1,
                                                  const CXString& krcsConfiguration2, bool fOnlyEnforced,
                                                  int iWorkflowType, bool& rfColorEffectsEnforced,
                                                  bool fColorCapable);
  // The application's saved defaults for the product (empty when none).
  static ByteBuffer ReadApplicationDefaults(const CXString& krcsApplicationName, const CXString& krcsProductUniqueId);
  // Deletes the application's persisted "_hash" value and reads its saved
  // defaults: their bytes and fresh hash (0 without defaults), which is
  // persisted in its place.
  static DWORD RefreshAppSavedSettingsPersistedHash(const CXString& krcsApplicationName,
                                                    const CXString& krcsProductUniqueId, ByteBuffer& rbufDefaults);
  // The persisted "_hash" of the application's defaults: 0 when the key holds
  // no defaults of the application, 0xFFFFFFFF when only the hash is missing.
  static DWORD ReadAppSavedSettingsPersistedHash(const CXString& krcsApplicationName,
                                                 const CXString& krcsProductUniqueId);

  // The model's document settings, without secrets, as the application's
  // defaults, with their "_hash". False when there is nothing to store or the
  // registry refuses; a refused write leaves the stored pair as it was.
  bool SaveAsApplicationDefaults(DataModelFeatureServices& roServices);
  // The stored application defaults of this application (empty when none).
  ByteBuffer GetApplicationDefaultsBytes() const;

  // The application defaults count as applied: the model's update leaves
  // the current settings alone. The XML pre-configuration defaults are the
  // workflow's to apply; the flag tells it they count as applied.
  void BypassUpdateCurrentSettings() { m_fApplicationDefaultsApplied = true; }
  void BypassUpdateXmlPreConfigToCurrentSettings() { m_fXmlPreConfigApplied = true; }
  bool IsApplicationDefaultsApplied() const { return m_fApplicationDefaultsApplied; }
  bool IsXmlPreConfigApplied() const { return m_fXmlPreConfigApplied; }

  // Which defaults the settings interface edits (set after creation).
  void SetDefaultsContext(Application::ExplorerContext eContext) { m_eDefaultsContext = eContext; }
  Application::ExplorerContext GetDefaultsContext() const { return m_eDefaultsContext; }

  // ---- named settings and one-touch presets ----
  // Stores the model's document settings (without secrets) under the name,
  // with the description value (icon id, a tab, the text), and lists it.
  bool SaveNamedSetting(DataModelFeatureServices& roServices, NamedSettingStoreEnum eStore,
                        const CXString& krcsName, DWORD dwIconId, const CXString& krcsDescription);
  // Imports the named setting into the current settings; false when it is
  // not stored or cannot be decoded (the settings then stay as they were).
  bool LoadNamedSetting(DataModelFeatureServices& roServices, NamedSettingStoreEnum eStore,
                        const CXString& krcsName);
  // Deletes the setting and its description and takes it off the list;
  // false, with the setting stored and listed, when it is not stored or its
  // store refuses.
  bool RemoveNamedSetting(DataModelFeatureServices* poServices, NamedSettingStoreEnum eStore,
                          const CXString& krcsName);
  // Shares (fShare) a personal setting, or takes a shared one back: data and
  // description move between the user's key and the printer data, the value
  // between kvnd-saved-settings and kvnd-shared-saved-settings. False, with
  // both stores as they were, when the source holds no such setting, the
  // target refuses the write or (unsharing) the printer data refuses to let
  // the setting go.
  bool ShareNamedSetting(DataModelFeatureServices* poServices, const CXString& krcsName, bool fShare);
  // The names stored in a store, in the store's order.
  std::vector<CXString> GetNamedSettingNames(NamedSettingStoreEnum eStore) const;
  bool GetNamedSettingBytes(NamedSettingStoreEnum eStore, const CXString& krcsName, ByteBuffer& rbufData) const;
  // The description value of a setting: false when none is stored.
  bool GetNamedSettingDescription(NamedSettingStoreEnum eStore, const CXString& krcsName, DWORD& rdwIconId,
                                  CXString& rcsDescription) const;

  const CXString& GetApplicationName() const { return m_csApplicationName; }
  HANDLE GetPrinterHandle() const { return m_hPrinter; }
  LONG GetWorkflowType() const { return m_lWorkflowType; }
  bool GetFlag() const { return m_fFlag; }
  const CXString& GetProductUniqueId() const { return m_csProductUniqueId; }

 private:
  // The raw stores: the user's driver area or the printer data.
  bool ReadValue(bool fPrinterData, const CXString& krcsKey, const CXString& krcsName, ByteBuffer& rbufData) const;
  bool WriteValue(bool fPrinterData, const CXString& krcsKey, const CXString& krcsName, const ByteBuffer& kbufData);
  // True when the value is gone (or was never there).
  bool DeleteValue(bool fPrinterData, const CXString& krcsKey, const CXString& krcsName);
  std::vector<CXString> ValueNames(bool fPrinterData, const CXString& krcsKey) const;
  CXString DataKey(NamedSettingStoreEnum eStore) const;
  CXString DescriptionKey(NamedSettingStoreEnum eStore) const;

  // The document settings as stored bytes, and back into the model.
  static ByteBuffer ExportDocumentSettings(DataModelFeatureServices& roServices);
  static bool ImportDocumentSettings(DataModelFeatureServices& roServices, const ByteBuffer& kbufData);
  void RestoreDriverDefaults(DataModelFeatureServices& roServices);
  // Adds or removes a name among the values of the store's feature.
  void ListName(DataModelFeatureServices* poServices, NamedSettingStoreEnum eStore, const CXString& krcsName,
                bool fAdd);

  void HandleLoad(DataModelFeatureServices& roServices, DataModelIds::tagFeatureEnum eFeature, void* pvParam);
  void HandleRemove(DataModelFeatureServices& roServices, DataModelIds::tagFeatureEnum eFeature);

  CXString m_csApplicationName;
  HANDLE m_hPrinter;
  LONG m_lWorkflowType;
  bool m_fFlag;
  CXString m_csProductUniqueId;
  Application::ExplorerContext m_eDefaultsContext = Application::USER_DEFAULTS_CONTEXT;
  bool m_fApplicationDefaultsApplied = false;
  bool m_fXmlPreConfigApplied = false;
  DataModelFeatureServices* m_poFeatureServices = nullptr;
};
