#pragma once
// The special pages of one settings instance, in the portion that the job
// ticket needs: the exception page entries ("page-overrides", one row per
// page range) and the inserts ("insert-sheet", one row per page of an
// insert, from its page list or, in the older form, from the entry's own
// after page and count), each kept as an item that summary rows refer to.
#include <cstdint>
#include <memory>
#include <vector>

#include "FeatureRefComponents.h"
#include "HubmodelExport.h"
#include "SpecialPageSummaryItem.h"

class ExceptionList;
class ListValue;
class Settings;
class SpecialPageItem;
class SpecialPagesSummaryItemList;

class HUBMODEL_API SpecialPagesServices {
 public:
  // The features of exception pages and inserts.
  static constexpr int32_t kFeaturePages = 188;
  static constexpr int32_t kFeatureInsertAfterPageNumber = 189;
  static constexpr int32_t kFeatureInsertCount = 190;
  static constexpr int32_t kFeaturePageOverrides = 199;
  static constexpr int32_t kFeatureInsertSheet = 200;

  // The special pages of the components' settings.
  explicit SpecialPagesServices(const FeatureRefComponents& kroComponents);
  // The special pages of other settings, reached through the components' model.
  SpecialPagesServices(const FeatureRefComponents& kroComponents, Settings& roSettings);
  ~SpecialPagesServices();

  // Fills the summary with the exception rows (ORDER_EXCEPTION) or the
  // insert rows (ORDER_INSERT) of these settings; any other order is
  // reported and leaves it as it was. The rows refer into the returned
  // services, which must outlive them.
  static std::unique_ptr<const SpecialPagesServices> PopulateSummaryList(
      const SpecialPagesServices& kroServices, const Settings& kroSettings,
      SpecialPageSummaryItem::OrderEnum eOrder, SpecialPagesSummaryItemList& roSummary);

  const Settings& GetSettings() const { return *m_pSettings; }
  // Made on first use and filled from the settings.
  ExceptionList& GetExceptions() const { return GetOrCreateExceptions(); }
  // The rows of each kind in settings order, unsorted. An insert entry
  // without pages is reported and left out.
  void AddExceptionSummaryItems(SpecialPagesSummaryItemList& roSummary) const;
  void AddInsertSummaryItems(SpecialPagesSummaryItemList& roSummary) const;

  SpecialPagesServices(const SpecialPagesServices&) = delete;
  SpecialPagesServices& operator=(const SpecialPagesServices&) = delete;

 private:
  ExceptionList& GetOrCreateExceptions() const;
  const ListValue* FindTopLevelList(int32_t iFeature) const;
  const SpecialPageItem& GetOrCreateItem(std::vector<std::unique_ptr<SpecialPageItem>>& rvItems,
                                         unsigned int uiIndex) const;

  FeatureRefComponents m_oFeatureRefComponents;
  Settings* m_pSettings;
  mutable std::unique_ptr<ExceptionList> m_apoExceptionList;
  mutable std::vector<std::unique_ptr<SpecialPageItem>> m_vInsertItems;
};
