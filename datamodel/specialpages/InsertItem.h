#pragma once
// One stored insert: an entry of "insert-sheet" whose collection holds the
// insert's settings and its page list "kvnd-page-inserts-pages-col", one
// entry per page after which sheets of this kind go (after page, quantity
// and position among the inserts after that page). The older form, still
// read, keeps one after page and count at the root of the entry; reading it
// writes entry 0 of the page list. The item and its list's insert page
// mapper share the page entries.
// Reading: a page entry without its position goes last after its page,
// without its count has quantity 1, and without its after page (or with a
// negative after page or count) is left out, reported. An older-form entry
// without a specified after page or count cannot be read
// (ExceptionFeatureNotFound), nor one with a negative value
// (ExceptionPageNumberTooSmall); nothing has then been written.
#include <cstdint>
#include <vector>

#include "HubmodelExport.h"
#include "InsertPageMappingItem.h"
#include "OdqSharedPtr.h"
#include "SpecialPageItem.h"

class InsertPageMapper;
class SelectedSpecialPageItems;
class SettingId;
class SpecialPagesSummaryItemList;

class HUBMODEL_API InsertItem : public SpecialPageItem {
 public:
  typedef OdqSharedPtr<InsertPageMappingItem> EntryPtr;

  // The identifier names an entry of "insert-sheet" (else
  // ExceptionInappropriateAttributeId).
  InsertItem(Settings& roSettings, const SettingIdentifier& kroFeatureIdWithContext,
             InsertPageMapper& roMapper);
  InsertItem(Settings& roSettings, uint32_t uiIndex, InsertPageMapper& roMapper);
  // Shares the page entries.
  InsertItem(const InsertItem& kroOther);
  ~InsertItem() override;

  // A new entry at the end of "insert-sheet": the template collection
  // without the features left out, and a page entry per page (or per
  // selected insert row, keeping its after page and position).
  static OdqSharedPtr<InsertItem> CreateCopyButWithDifferentPages(
      SettingIdentifier oTemplate, Settings& roSettings, const std::vector<uint32_t>& krvPages,
      int32_t iQuantity, InsertPageMapper& roMapper, const std::vector<OdqSharedPtr<SettingId>>& krvLeftOut);
  static OdqSharedPtr<InsertItem> CreateCopyButWithDifferentPages(
      SettingIdentifier oTemplate, Settings& roSettings, const SelectedSpecialPageItems* kpoSelection,
      int32_t iQuantity, InsertPageMapper& roMapper, const std::vector<OdqSharedPtr<SettingId>>& krvLeftOut);

  uint32_t GetPageCount() const { return static_cast<uint32_t>(m_vPageEntries.size()); }
  const std::vector<EntryPtr>& GetPageEntries() const { return m_vPageEntries; }
  // One new entry per page, last among the inserts after it, written.
  void AddPages(const std::vector<uint32_t>& krvPages, int32_t iQuantity);
  // One new entry per selected insert row, at the row's after page and position.
  void AddPages(const SelectedSpecialPageItems* kpoSelection, int32_t iQuantity);
  // Takes over the pages of another stored entry (merged on upgrade), each
  // last among the inserts after its page.
  void AddLocationFeaturesForItemInSettings(uint32_t uiIndex);
  // Writes the entry's position; the item becomes modified.
  void UpdatePageIndex(EntryPtr shpoEntry);
  // Out of the mapper (closing the gap unless kept) and out of this item;
  // the settings are not touched.
  void DeletePageEntry(EntryPtr shpoEntry, bool fKeepOrderPositions);
  void PromoteInsert(EntryPtr shpoEntry);
  void DemoteInsert(EntryPtr shpoEntry);
  // Rewrites the stored page list when the item is modified; false otherwise.
  bool UpdatePagesInSettings();
  void AddSummaryItemsToSummaryItemList(SpecialPagesSummaryItemList& roSummary) const;
  // Equal settings but for the given features, the pages and the quantities.
  bool AreSettingsTheSameExceptFor(SettingIdentifier oOther,
                                   const std::vector<OdqSharedPtr<SettingId>>& krvFeatures) const;

  CXString GetDumpDisplayString(bool fVerbose) const override;
  void Dump(bool) const override {}
  const SettingIdentifier& GetRootFeatureIdWithContext() const override {
    return GetRootFeatureIdWithContextRef();
  }
  const FeatureId& GetRootFeatureId() const override { return GetRootFeatureIdRef(); }
  const FeatureId* GetLocationFeatureIdPtr() const override { return GetLocationFeatureIdPtrRef(); }
  const SettingIdentifier& GetLocationFeatureRelativeIdWithContext() const override {
    return GetLocationFeatureRelativeIdWithContextRef();
  }

  static const SettingIdentifier& GetRootFeatureIdWithContextRef();
  static const FeatureId& GetRootFeatureIdRef();
  static const FeatureId* GetLocationFeatureIdPtrRef();
  static const FeatureId& GetAfterPageFeatureIdRef();
  static const SettingIdentifier& GetLocationFeatureRelativeIdWithContextRef();
  // Any after page of any insert.
  static void GetFeaturesToObserveRef(std::vector<SettingIdentifier>& rvFeatures);

 protected:
  void ReinitializeFromSettings() override;

 private:
  InsertItem(SettingIdentifier oTemplate, Settings& roSettings, InsertPageMapper& roMapper,
             const std::vector<OdqSharedPtr<SettingId>>& krvLeftOut);
  // The item's page list, and its entry j.
  SettingIdentifier GetPageListId() const;
  SettingIdentifier GetPageListEntryId(uint32_t uiEntry) const;
  // Reads after page, quantity and position of page-list entry j of the
  // stored entry; false (reported) for an entry that cannot be used.
  bool ReadPageListEntry(const SettingIdentifier& kroPageList, uint32_t uiInsert, uint32_t uiEntry,
                         uint32_t& ruiAfterPage, uint32_t& ruiQuantity, int32_t& riOrder) const;
  // The root after page and count of an older-form entry; throws when they
  // cannot be read.
  void ReadOlderForm(const SettingIdentifier& kroEntry, uint32_t& ruiAfterPage, uint32_t& ruiQuantity) const;
  // Places a new entry and keeps it.
  EntryPtr PlaceEntry(uint32_t uiAfterPage, uint32_t uiQuantity, uint32_t uiSettingsIndex, int32_t iOrder);
  void WritePageListEntry(uint32_t uiEntry, const InsertPageMappingItem& kroEntry);
  void AddPageDataToSettings();
  void AddPageDataToSettings(EntryPtr shpoEntry);
  // A failed read leaves no entry of this item in the mapper.
  void ForgetEntries();

  InsertPageMapper& m_roMapper;
  std::vector<EntryPtr> m_vPageEntries;
};
