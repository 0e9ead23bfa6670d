#pragma once
// One stored exception: an item of "page-overrides" whose collection holds
// the exception's own settings and "pages", the page ranges they apply to.
// The item mirrors the ranges; the exception list edits them and writes
// them back. An item whose "pages" is not specified cannot be built
// (ExceptionFeatureNotFound); a stored range that is no page range (a
// negative bound) cannot be read either (ExceptionPageNumberTooSmall).
#include <cstdint>
#include <vector>

#include "ExceptionItemPageRangeList.h"
#include "HubmodelExport.h"
#include "OdqSharedPtr.h"
#include "PageRange.h"
#include "SpecialPageItem.h"

class RangeOfInteger;
class SettingId;
class SpecialPagesSummaryItemList;

class HUBMODEL_API ExceptionItem : public SpecialPageItem {
 public:
  // The identifier names an item of "page-overrides" (else
  // ExceptionInappropriateAttributeId).
  ExceptionItem(Settings& roSettings, const SettingIdentifier& kroFeatureIdWithContext);
  ExceptionItem(Settings& roSettings, uint32_t uiIndex);
  ExceptionItem(const ExceptionItem& kroOther);
  ~ExceptionItem() override;

  // A new stored exception at the end of "page-overrides": the source
  // collection without the excluded features, with the given ranges.
  static OdqSharedPtr<ExceptionItem> CreateCopyButWithDifferentRanges(
      SettingIdentifier oSource, Settings& roSettings, const std::vector<PageRange>& krvRanges,
      const std::vector<OdqSharedPtr<SettingId>>& krvExcluded);
  // The ranges of a stored item; empty when its "pages" is not specified.
  static void GetPagesFromSettingsItem(const Settings& kroSettings, uint32_t uiIndex,
                                       std::vector<PageRange>& rvRanges);

  // Writes the ranges and marks the item modified, also when nothing changed.
  void AddPageRanges(const std::vector<PageRange>& krvRanges);
  // False, and nothing changed, when no page was removed; else the ranges
  // are written and the item is modified, or to be deleted when none is left.
  bool RemovePages(const std::vector<PageRange>& krvRanges);
  // Equal settings but for the excluded features and "pages".
  bool AreSettingsTheSameExceptFor(SettingIdentifier oOther,
                                   const std::vector<OdqSharedPtr<SettingId>>& krvExcluded) const;
  // One row per range.
  void AddSummaryItemsToSummaryItemList(SpecialPagesSummaryItemList& roSummary) const;
  const ExceptionItemPageRangeList& GetPageRangeList() const { return m_oPageRangeList; }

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

  // The per-thread constants of exception pages.
  static const SettingIdentifier& GetRootFeatureIdWithContextRef();
  static const FeatureId& GetRootFeatureIdRef();
  static const FeatureId* GetLocationFeatureIdPtrRef();
  static const FeatureId& GetPageRangeFeatureIdRef();
  static const SettingIdentifier& GetLocationFeatureRelativeIdWithContextRef();
  // The pages of any exception.
  static void GetFeaturesToObserveRef(std::vector<SettingIdentifier>& rvFeatures);

 protected:
  void ReinitializeFromSettings() override;
  // Appended; the vector is not emptied.
  void GetPageRangesAsRangeOfInteger(std::vector<RangeOfInteger>& rvRanges) const;
  void UpdatePageRangesInSettings();

 private:
  friend class ExceptionList;
  ExceptionItem(Settings& roSettings, const std::vector<PageRange>& krvRanges);
  // The item's "pages".
  SettingIdentifier GetPagesId() const;
  void StorePageRanges();

  ExceptionItemPageRangeList m_oPageRangeList;
};
