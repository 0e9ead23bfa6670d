#pragma once
// The in-memory list of the stored exceptions ("page-overrides"), with the
// edits behind the exception dialog. Adding and editing fold the temporary
// collection "kvnd-ui-page-overrides-temp-col" into the stored list and
// keep three rules: pages given to one exception leave all the others;
// pages whose settings equal an existing exception's (but for the pages)
// join it; an exception left without pages is deleted. Every edit ends with
// a rebuild from the settings. The list registers itself when built; its
// owner fills it with ReinitializeFromSettings.
// A stored exception that cannot be read (no pages, a range with a negative
// bound) is left out of the list, reported, and stays in the settings.
#include <cstdint>
#include <vector>

#include "ExceptionItem.h"
#include "HubmodelExport.h"
#include "OdqSharedPtr.h"
#include "SettingId.h"
#include "SpecialPageItemList.h"

class ExceptionSummaryItem;
class SelectedSpecialPageItems;
class SpecialPagesSummaryItemList;

class HUBMODEL_API ExceptionList : public SpecialPageItemList {
 public:
  ExceptionList(FeatureServices& roFeatureServices, Settings& roSettings);
  ~ExceptionList() override;

  void Dump(bool) const override {}
  uint64_t GetSize() const override { return m_vItems.size(); }
  const SettingIdentifier& GetRootFeatureIdWithContext() const override {
    return ExceptionItem::GetRootFeatureIdWithContextRef();
  }
  std::vector<OdqSharedPtr<SettingId>> GetFeaturesToIgnoreWhenComparing() override {
    return GetExceptionFeaturesToIgnoreWhenComparing();
  }
  void EnsurePaperSizeIsSpecified(const Dimension& kroWidth, const Dimension& kroHeight) override;
  const FeatureId& GetRootFeatureId() const override { return ExceptionItem::GetRootFeatureIdRef(); }
  const FeatureId* GetLocationFeatureIdPtr() const override {
    return ExceptionItem::GetLocationFeatureIdPtrRef();
  }
  const SettingIdentifier& GetLocationFeatureRelativeIdWithContext() const override {
    return ExceptionItem::GetLocationFeatureRelativeIdWithContextRef();
  }
  void GetFeaturesToObserve(std::vector<SettingIdentifier>& rvFeatures) const override {
    ExceptionItem::GetFeaturesToObserveRef(rvFeatures);
  }
  void CreateAndAddSpecialPageItemFromSettings(uint32_t uiIndex) override;
  void AddLocationFeaturesForItemInSettingsToThisSpecialPageItem(uint32_t uiIndex,
                                                                 uint32_t uiPosition) override;
  void RemoveAllListItems() override { m_vItems.clear(); }

  // "pages" alone.
  static std::vector<OdqSharedPtr<SettingId>> GetExceptionFeaturesToIgnoreWhenComparing();
  static const SettingIdentifier& GetRootFeatureIdWithContextRef() {
    return ExceptionItem::GetRootFeatureIdWithContextRef();
  }

  // The temporary collection with these pages.
  void AddExceptions(const std::vector<PageRange>& krvRanges);
  // One row: the row's exception takes the edited settings and these pages
  // in place of the row's range. Several rows: each keeps its range and gets
  // the edited settings on top of its exception's; the pages given are only
  // taken away from the selected exceptions.
  void EditAndCreateExceptions(SelectedSpecialPageItems& roSelection,
                               const std::vector<PageRange>& krvRanges);
  // True when any row removed a range.
  bool DeleteItems(const std::vector<const ExceptionSummaryItem*>& krvRows);
  void DeleteAllItems();

  // The number of summary rows of the exceptions.
  uint32_t GetTotalPageRanges() const;
  void AddSummaryItemsToSummaryItemList(SpecialPagesSummaryItemList& roSummary) const;
  // Features never copied from the temporary collection and ignored when it
  // is compared; they stay for the life of the list.
  void AddFeaturesToExcludeFromUICopy(const std::vector<OdqSharedPtr<SettingId>>& krvFeatures);

  const std::vector<OdqSharedPtr<ExceptionItem>>& GetItems() const { return m_vItems; }

 private:
  // The list's own item a row names, or null (reported) for a row of
  // another list.
  ExceptionItem* FindItem(const ExceptionItem& kroItem);
  // Deletes the stored items of every item to be deleted, in one change.
  void DeleteItemsToBeDeleted();

  std::vector<OdqSharedPtr<ExceptionItem>> m_vItems;
  std::vector<OdqSharedPtr<SettingId>> m_vFeaturesToExcludeFromUICopy;
};
