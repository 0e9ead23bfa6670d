#pragma once
// The one way in to the covers, inserts and exception pages of one settings
// object. It owns an exception list, an insert list and the covers, each
// made on first use, and wraps every change so that the lists do not react
// to the notifications the change itself causes; it then notifies the
// model's observers once. The maximum number of rows is the caller's: an
// add or edit of exceptions checks it after the change (the caller's
// transaction undoes it), one of inserts before (nothing changes).
// Rows and selections refer to the lists' items and are valid until the
// lists are rebuilt.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "DataModelVocabulary.h"
#include "FeatureRefComponents.h"
#include "HubmodelExport.h"
#include "OdqSharedPtr.h"
#include "SpecialPageSummaryItem.h"

class CoverItem;
class Covers;
class ExceptionList;
class InsertList;
class ListOfFeaturesRef;
class PageRange;
class SelectedSpecialPageItems;
class SettingId;
class SettingIdentifier;
class Settings;
class SpecialPageItem;
class SpecialPagesSummaryItemList;

class HUBMODEL_API SpecialPagesServices {
 public:
  // The special pages of the components' settings: the exception list and
  // the insert list (each filled from the settings) and the covers are made.
  explicit SpecialPagesServices(const FeatureRefComponents& kroComponents);
  // The special pages of other settings of the model; nothing is made yet.
  SpecialPagesServices(const FeatureRefComponents& kroComponents, Settings& roSettings);
  ~SpecialPagesServices();
  SpecialPagesServices(const SpecialPagesServices&) = delete;
  SpecialPagesServices& operator=(const SpecialPagesServices&) = delete;

  ExceptionList& GetExceptions() const { return GetOrCreateExceptions(); }
  InsertList& GetInserts() const { return GetOrCreateInserts(); }
  Covers& GetCovers() const { return GetOrCreateCovers(); }
  const Settings& GetSettings() const { return *m_pSettings; }

  // A list-of-features reference on the item's own collection.
  ListOfFeaturesRef GetSpecialPageFeatureRef(const SpecialPageItem& kroItem);
  ListOfFeaturesRef GetSpecialPageFeatureRef(const SpecialPageSummaryItem& kroItem);
  bool AreSelectedInsertsPromotable(const SelectedSpecialPageItems& kroSelection) const;
  bool AreSelectedInsertsDemotable(const SelectedSpecialPageItems& kroSelection) const;

  // The dialogs' temporary collections: the defaults (empty selection) or
  // what the selected rows' special pages share.
  void InitializeTempExceptionCollectionForAddOrEdit(SelectedSpecialPageItems& roSelection);
  void InitializeTempInsertCollectionForAddOrEdit(SelectedSpecialPageItems& roSelection);
  // ExceptionMaximumSpecialPageItemsExceeded after the change when the rows
  // exceed the maximum.
  void AddExceptions(const std::vector<PageRange>& krvRanges, uint32_t uiMaximum);
  void EditAndCreateExceptions(SelectedSpecialPageItems& roSelection, const std::vector<PageRange>& krvRanges,
                               uint32_t uiMaximum);
  // ExceptionMaximumSpecialPageItemsExceeded, and nothing changed, when the
  // result would exceed the maximum.
  void AddInserts(const std::vector<uint32_t>& krvPages, uint32_t uiMaximum);
  void EditAndCreateInserts(SelectedSpecialPageItems& roSelection, const std::vector<uint32_t>& krvPages,
                            uint32_t uiMaximum);
  void PromoteInserts(SelectedSpecialPageItems& roSelection);
  void DemoteInserts(SelectedSpecialPageItems& roSelection);
  void DeleteCover(const CoverItem& kroCover);
  // Exceptions, then inserts, then covers; one notification.
  void DeleteItems(SelectedSpecialPageItems& roSelection);
  void DeleteAllItems();
  // Undoes the model's last transaction and rebuilds the lists; no notification.
  void ProcessUndo();
  void ReinitializeFromSettings();

  // Fills the summary with the exception rows (ORDER_EXCEPTION) or the
  // insert rows (ORDER_INSERT) of the settings, through temporary services
  // that the rows refer into; any other order is reported and fills nothing.
  // The services read a silent copy of the settings: reading an insert of
  // the older form writes its page list, and an export changes nothing.
  static std::unique_ptr<const SpecialPagesServices> PopulateSummaryList(
      const SpecialPagesServices& kroServices, const Settings& kroSettings,
      SpecialPageSummaryItem::OrderEnum eOrder, SpecialPagesSummaryItemList& roSummary);

  void AddInsertFeaturesToExcludeFromUICopy(const std::vector<OdqSharedPtr<SettingId>>& krvFeatures);
  void AddExceptionFeaturesToExcludeFromUICopy(const std::vector<OdqSharedPtr<SettingId>>& krvFeatures);

  // Before a job ticket is written: a booklet loses its back cover, and the
  // special pages get the job's paper size when it has one.
  void MakePrintInstructionAdjustments();
  // Rewrite older-form data in the settings; nothing is notified.
  void UpgradeExceptionsInSettingsAndDoNotNotify();
  void UpgradeInsertsInSettingsAndDoNotNotify();

 private:
  friend class SpecialPagesSummaryItemList;
  ExceptionList& GetOrCreateExceptions() const;
  InsertList& GetOrCreateInserts() const;
  Covers& GetOrCreateCovers() const;
  Settings& GetSettingsRef() const { return *m_pSettings; }
  // The existing lists stop (resume) observing, in the order exception
  // list, insert list, covers.
  void UnregisterForChangeNotifications();
  void RegisterForChangeNotifications();
  void NotifySpecialPagesChanges();
  // Runs the change with the lists paused and the model's notifications
  // held, so that they go out once when it is complete; the lists resume
  // also when it throws.
  void RunPaused(const std::function<void()>& krfnChange);
  bool IsBookletJob() const;
  // A dialog's temporary collection: restored to its default for no
  // selection, else the first own row's special page copied (as given) and
  // each further one's intersected into it.
  void InitializeTempCollection(
      SelectedSpecialPageItems& roSelection, const SettingIdentifier& kroTemp,
      const std::function<const SpecialPageItem*(const SpecialPageSummaryItem&)>& krfnOwnItem,
      const std::function<void(const SpecialPageSummaryItem&)>& krfnCopyFirst);

  FeatureRefComponents m_oFeatureRefComponents;
  // The copy the summary of an export is read from (see PopulateSummaryList).
  std::unique_ptr<Settings> m_apoOwnedSettings;
  Settings* m_pSettings;
  mutable std::unique_ptr<ExceptionList> m_apoExceptionList;
  mutable std::unique_ptr<InsertList> m_apoInsertList;
  mutable std::unique_ptr<Covers> m_apoCovers;
};
