#pragma once
// The inserts of one settings object ("insert-sheet") with the edits behind
// the insert dialog: add the template's insert ("kvnd-ui-insert-sheet-temp-col")
// after pages, edit selected rows, move them forward or back among the
// inserts after the same page, delete them. It owns the insert page mapper
// that orders the inserts after each page. Every edit ends with a rebuild
// from the settings (but an add the services ask without one). The list
// registers itself when built; its owner fills it.
// A stored insert that cannot be read is left out of the list, reported,
// and stays in the settings. Rows of another list (or of this list before
// its last rebuild) are reported and skipped.
#include <cstdint>
#include <list>
#include <vector>

#include "HubmodelExport.h"
#include "InsertItem.h"
#include "InsertPageMapper.h"
#include "OdqSharedPtr.h"
#include "SpecialPageItemList.h"

class SelectedSpecialPageItems;
class SpecialPageSummaryItem;
class SpecialPagesServices;
class SpecialPagesSummaryItemList;

class HUBMODEL_API InsertList : public SpecialPageItemList {
 public:
  typedef OdqSharedPtr<InsertPageMappingItem> EntryPtr;

  InsertList(FeatureServices& roFeatureServices, Settings& roSettings);
  ~InsertList() override;

  void Dump(bool) const override {}
  uint64_t GetSize() const override { return m_vItems.size(); }
  const SettingIdentifier& GetRootFeatureIdWithContext() const override {
    return InsertItem::GetRootFeatureIdWithContextRef();
  }
  std::vector<OdqSharedPtr<SettingId>> GetFeaturesToIgnoreWhenComparing() override {
    return GetInsertFeaturesToIgnoreWhenComparing();
  }
  void EnsurePaperSizeIsSpecified(const Dimension& kroWidth, const Dimension& kroHeight) override;
  const FeatureId& GetRootFeatureId() const override { return InsertItem::GetRootFeatureIdRef(); }
  const FeatureId* GetLocationFeatureIdPtr() const override {
    return InsertItem::GetLocationFeatureIdPtrRef();
  }
  const SettingIdentifier& GetLocationFeatureRelativeIdWithContext() const override {
    return InsertItem::GetLocationFeatureRelativeIdWithContextRef();
  }
  void GetFeaturesToObserve(std::vector<SettingIdentifier>& rvFeatures) const override {
    InsertItem::GetFeaturesToObserveRef(rvFeatures);
  }
  void CreateAndAddSpecialPageItemFromSettings(uint32_t uiIndex) override;
  void AddLocationFeaturesForItemInSettingsToThisSpecialPageItem(uint32_t uiIndex,
                                                                 uint32_t uiPosition) override;
  void RemoveAllListItems() override;

  // "insert-after-page-number", "insert-count", "kvnd-page-inserts-pages-col".
  static std::vector<OdqSharedPtr<SettingId>> GetInsertFeaturesToIgnoreWhenComparing();

  // The number of page entries (not of sheets).
  uint32_t GetTotalInserts() const;
  // The template's insert after each page, rebuilt.
  void AddInserts(const std::vector<uint32_t>& krvPages) { AddInserts(krvPages, nullptr, true); }
  // Applies the template to the selected rows.
  void EditAndCreateInserts(SelectedSpecialPageItems& roSelection, const std::vector<uint32_t>& krvPages);
  // Some rows, all after one page, none first (or last) there.
  bool AreSelectedInsertsPromotable(const SelectedSpecialPageItems& kroSelection) const;
  bool AreSelectedInsertsDemotable(const SelectedSpecialPageItems& kroSelection) const;
  // Each selected row one place forward (back); a block moves together.
  void PromoteInserts(SelectedSpecialPageItems& roSelection);
  void DemoteInserts(SelectedSpecialPageItems& roSelection);
  // True when a row was selected.
  bool DeleteItems(SelectedSpecialPageItems& roSelection);
  void DeleteAllItems();
  void AddSummaryItemsToSummaryItemList(SpecialPagesSummaryItemList& roSummary) const;
  void AddFeaturesToExcludeFromUICopy(const std::vector<OdqSharedPtr<SettingId>>& krvFeatures);
  // An insert stands after page 0.
  bool ArePagesInsertedBeforePageOne() const { return m_oMapper.HasInsertsBeforePageOne(); }

  const std::vector<OdqSharedPtr<InsertItem>>& GetItems() const { return m_vItems; }
  const InsertPageMapper& GetMapper() const { return m_oMapper; }

 protected:
  // The page entries of the selected rows, by position (equal positions in
  // selection order), appended.
  void GenerateSortedMappingItemList(SelectedSpecialPageItems& roSelection, std::list<EntryPtr>& rlstEntries);

 private:
  friend class SpecialPagesServices;
  void AddInserts(const std::vector<uint32_t>& krvPages, const SelectedSpecialPageItems* kpoSelection,
                  bool fRebuild);
  // The template's "insert-count" when it has one, else 1.
  int32_t GetTemplateQuantity() const;
  // The row's entry when it is an entry of this list, else null (reported).
  EntryPtr FindEntry(const SpecialPageSummaryItem& kroRow) const;

  InsertPageMapper m_oMapper;
  std::vector<OdqSharedPtr<InsertItem>> m_vItems;
  std::vector<OdqSharedPtr<SettingId>> m_vFeaturesToExcludeFromUICopy;
};
