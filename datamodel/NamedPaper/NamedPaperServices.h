#pragma once
// Keeps the named papers (stocks) of one model: the printer's list, read from
// a per-printer stock file the device interface fills, and the user's list,
// read from and written to a per-user stock file; both live in the current
// settings as lists of media collections. The data-model manager makes it on
// first use and hands it the two stock-file translators.
//
// The members are spread over several sources: the object, the stock-file
// paths and the editing operations (NamedPaperServices.cpp), the copy of one
// paper's settings (NamedPaperCopy.cpp), the capability declarations
// (NamedPaperCapabilities.cpp), the notifications
// (NamedPaperNotifications.cpp) and the import and checks against the device
// and the job (NamedPaperValidation.cpp).
#include <memory>

#include "CXString.h"
#include "DataModelIds.h"
#include "FeatureRefComponents.h"
#include "HubmodelExport.h"
#include "IObserver.h"
#include "OdqUniquePtr.h"

class DvcfTranslator;
class FeatureServices;
class ListOfFeaturesRef;
class NamedPaperItem;
class NamedPaperItemList;
class OptionCapability;
class SelectedNamedPaperItems;
class SettingIdentifier;
class Settings;
class ValueId;

class HUBMODEL_API NamedPaperServices : public IObserver {
 public:
  // Takes over both translators (printer stocks, user stocks).
  NamedPaperServices(const FeatureRefComponents& kroFeatureRefComponents,
                     std::unique_ptr<DvcfTranslator> apoPrinterStocksTranslator,
                     std::unique_ptr<DvcfTranslator> apoUserStocksTranslator);
  ~NamedPaperServices() override;
  NamedPaperServices(const NamedPaperServices&) = delete;
  NamedPaperServices& operator=(const NamedPaperServices&) = delete;

  // IObserver
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  void Dump(bool) const override {}

  const FeatureRefComponents& GetFeatureRefComponents() const { return m_oFeatureRefComponents; }
  DvcfTranslator* GetPrinterStocksTranslator() const { return m_apoPrinterStocksTranslator.get(); }
  DvcfTranslator* GetUserStocksTranslator() const { return m_apoUserStocksTranslator.get(); }
  const CXString& GetPrinterStocksPath() const { return m_csPrinterStocksPath; }
  const CXString& GetUserStocksPath() const { return m_csUserStocksPath; }

  // The active list, the stock files read first when this loading period has
  // not read them yet.
  const NamedPaperItemList& GetNamedPaperItemList() const;
  // The user's paper with the name, or null.
  NamedPaperItem* FindUserDefinedPaper(const ValueId& kroName);
  // The user's paper stored at the entry (its path with its index), or null.
  NamedPaperItem* FindUserDefinedPaperAt(const SettingIdentifier& kroFeatureIdWithContext);
  // False starts a new loading period: the next list access reads the files.
  void SetPaperLoadedValue(bool fPaperLoaded);
  bool DeviceNeedsToBeQueried() const { return m_fDeviceNeedsToBeQueried; }
  ListOfFeaturesRef GetNamedPaperFeatureRef(const NamedPaperItem& kroItem);

  // Puts the paper into the destination collection (the job root, a special
  // page's or a tray's media collection) in one transaction.
  void UseInJob(const NamedPaperItem& kroItem, const SettingIdentifier& kroDestination);
  // The edit area from the paper, or back to its default without one.
  void InitializeNewEditNamedPaper(const NamedPaperItem* kpoItem);
  // The edit area into the paper, or into a new user paper without one.
  void SaveNewEditNamedPaper(const NamedPaperItem* kpoItem);
  // Appends copies of the selected printer papers to the user list.
  void CopyPrinterPapersToUserList(const SelectedNamedPaperItems& kroSelectedItems);
  void ReinitializeFromSettings();
  OdqUniquePtr<NamedPaperItem> CreateTemporaryNamedPaperItem(const SelectedNamedPaperItems& kroSelectedItems);
  void DeleteItem(const NamedPaperItem* kpoItem);
  void DeleteItems(const SelectedNamedPaperItems& kroSelectedItems);
  void DeleteAllItems();
  void AddNamedPaper(OdqUniquePtr<NamedPaperItem> apoItem);
  void EditAndCreateNamedPaper(const SelectedNamedPaperItems& kroSelectedItems, const ValueId& kroName,
                               OdqUniquePtr<NamedPaperItem> apoItem);
  // Writes the user stock file when the user list changed since the last write.
  void ExportUserPaperChanges();

  // Has the device interface write the printer stock file anew (the event
  // names what it fetches) and reads it.
  void RefreshPrinterPapers(DataModelIds::EventEnum eEvent);
  // Marks the papers the job's collections use.
  void UpdateFlagForNamedPapersCurrentlyUsedInJob();

 private:
  friend class NamedPaperSummaryItemList;
  friend class NamedPaperServicesTestAccess;

  Settings& GetSettings() const;

  void CopyNamedPaperSettings(const SettingIdentifier& kroSource, const SettingIdentifier& kroDestination);
  void UpdateNamedPaperCapabilities();
  void RegisterForChangeNotifications();
  void UnregisterForChangeNotifications();
  void InitializeNamedPaperDvcfPaths();
  NamedPaperItemList& GetOrCreateNamedPaperItemList();
  const NamedPaperItemList& GetOrCreateNamedPaperItemList() const;
  void NotifyNamedPaperChanges();
  // Follows a change of the shown list.
  void SwitchActivePaperList();
  // The user-list object made anew while the printer list stays shown.
  void RebuildUserPaperListObject();

  void ValidateNamedPapersImported();
  void ValidateUserPapersAgainstCurrentDevice();
  void ValidateUserPaperOptionFeature(FeatureServices& roFeatureServices, NamedPaperItem& roItem,
                                      const SettingIdentifier& kroFeatureIdWithContext,
                                      const OptionCapability* kpoCapability);

  FeatureRefComponents m_oFeatureRefComponents;
  std::unique_ptr<DvcfTranslator> m_apoPrinterStocksTranslator;
  std::unique_ptr<DvcfTranslator> m_apoUserStocksTranslator;
  OdqUniquePtr<NamedPaperItemList> m_apoPrinterPaperList;
  OdqUniquePtr<NamedPaperItemList> m_apoUserPaperList;
  CXString m_csPrinterStocksPath;
  CXString m_csUserStocksPath;
  bool m_fUserPaperListActive = false;
  NamedPaperItemList* m_poActivePaperList = nullptr;
  bool m_fMediaSupported = false;
  bool m_fUserPapersChanged = false;
  bool m_fPaperLoaded = false;
  bool m_fPaperListStale = true;
  bool m_fDeviceNeedsToBeQueried = false;
};
