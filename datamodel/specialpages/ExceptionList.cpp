/*
 * Turns dialog edits into changes of the list and the settings together, then rereads the list.
 * Page changes go to an item's range list, are written back through the item, and leave a
 * processing status that later decides which stored entries are deleted. Stored entries are
 * addressed by index, so the indexes must hold still during an edit: new entries go to the end,
 * deletion comes last and ReinitializeFromSettings follows it. Editing a single row ends in
 * AddExceptions, while several rows are stored one by one.
 */
#include "ExceptionList.h"

#include "DataModelVocabulary.h"
#include "ExceptionClasses.h"
#include "ExceptionSummaryItem.h"
#include "FeatureId.h"
#include "ListOfValuesItemId.h"
#include "OrdanAssert.h"
#include "RangeOfInteger.h"
#include "SelectedSpecialPageItems.h"
#include "Settings.h"

ExceptionList::ExceptionList(FeatureServices& roFeatureServices, Settings& roSettings)
    : SpecialPageItemList(roFeatureServices, roSettings) {
  RegisterForChangeNotifications();
}

ExceptionList::~ExceptionList() = default;

// Serves as the copy filter in EditAndCreateExceptions too: a copied entry gets everything but the
// source's pages, which are written separately.
std::vector<OdqSharedPtr<SettingId>> ExceptionList::GetExceptionFeaturesToIgnoreWhenComparing() {
  return {OdqSharedPtr<SettingId>(new FeatureId(DataModelIds::FEAT_PAGES))};
}

// The item is built before push_back runs, so one that throws leaves the list as it was. List
// positions and settings indexes can therefore differ: if entry 1 of three is left out, position 1
// holds the item with index 2. Use GetIndexInSettings to reach the stored entry.
void ExceptionList::CreateAndAddSpecialPageItemFromSettings(uint32_t uiIndex) {
  try {
    m_vItems.push_back(OdqSharedPtr<ExceptionItem>(new ExceptionItem(GetSettings(), uiIndex)));
  } catch (const ExceptionFeatureNotFound&) {
    // An exception without pages stays in the settings and out of the list.
  } catch (const ExceptionFromGreaterThanToRange&) {
    X_VERIFY(false, u"The pages of exception %lu cannot be read; it is left out of the list.", uiIndex);
  } catch (const ExceptionPageNumberTooSmall&) {
    X_VERIFY(false, u"The pages of exception %lu cannot be read; it is left out of the list.", uiIndex);
  }
}

// uiIndex names a stored entry and uiPosition a place in m_vItems; they are not interchangeable.
// The item at uiPosition gains the pages of the stored entry, which itself stays in the settings
// here.
void ExceptionList::AddLocationFeaturesForItemInSettingsToThisSpecialPageItem(uint32_t uiIndex,
                                                                              uint32_t uiPosition) {
  // The operator[] below does no bounds check, so the position is tested first.
  CheckDestinationPosition(uiPosition);
  std::vector<PageRange> vRanges;
  // Read before the target is touched: if this throws, the target keeps its ranges.
  ExceptionItem::GetPagesFromSettingsItem(GetSettings(), uiIndex, vRanges);
  ExceptionItem& roItem = *m_vItems[uiPosition];
  roItem.m_oPageRangeList.AddPageRanges(vRanges);
  roItem.UpdatePageRangesInSettings();
  roItem.SetProcessingStatus(SpecialPageItem::PROCESSING_STATUS_MODIFIED);
}

void ExceptionList::EnsurePaperSizeIsSpecified(const Dimension& kroWidth, const Dimension& kroHeight) {
  for (const OdqSharedPtr<ExceptionItem>& kshpo : m_vItems)
    kshpo->EnsurePaperSizeIsSpecified(kroWidth, kroHeight);
}

// The indexes go out in one call because they all describe the settings as they are now. Deleting
// entry 1 on its own would move entry 3 to index 2, and a second call with 3 would miss it. The
// items stay in m_vItems, so callers rebuild the list next.
void ExceptionList::DeleteItemsToBeDeleted() {
  std::vector<ListOfValuesItemId> vDeleted;
  for (const OdqSharedPtr<ExceptionItem>& kshpo : m_vItems)
    if (kshpo->GetProcessingStatus() == SpecialPageItem::PROCESSING_STATUS_TO_BE_DELETED)
      vDeleted.emplace_back(kshpo->GetIndexInSettings());
  if (!vDeleted.empty()) GetSettings().DeleteSpecificValues(GetRootFeatureIdWithContext(), vDeleted);
}

// Compares addresses, not settings, and so turns a row's const reference into the list's own item,
// which may be changed.
ExceptionItem* ExceptionList::FindItem(const ExceptionItem& kroItem) {
  for (const OdqSharedPtr<ExceptionItem>& kshpo : m_vItems)
    if (kshpo.get() == &kroItem) return kshpo.get();
  X_ASSERT(false, u"The selected row does not belong to this list of exceptions; it is skipped.");
  return nullptr;
}

// For example, with an exception for 1-10 and different settings added for 4-6, the old exception
// keeps 1-3 and 7-10 and a new one holds 4-6.
void ExceptionList::AddExceptions(const std::vector<PageRange>& krvRanges) {
  // An exception without pages would be stored, then left out of the list
  // read back, and every later exception with its settings would join it
  // unseen.
  if (krvRanges.empty()) {
    X_ASSERT(false, u"An exception page was added without pages; nothing is stored.");
    return;
  }
  const SettingIdentifier koTemp(DataModelIds::FEAT_UI_PAGE_EXCEPTION_TEMP_COL);
  bool fMatched = false;
  for (const OdqSharedPtr<ExceptionItem>& kshpo : m_vItems) {
    if (!kshpo->AreSettingsTheSameExceptFor(koTemp, m_vFeaturesToExcludeFromUICopy)) continue;
    kshpo->AddPageRanges(krvRanges);
    fMatched = true;
    break;
  }
  if (!fMatched) {
    m_vItems.push_back(ExceptionItem::CreateCopyButWithDifferentRanges(koTemp, GetSettings(), krvRanges,
                                                                       m_vFeaturesToExcludeFromUICopy));
    // Keeps the loop below from taking the pages away again from the item just made for them.
    m_vItems.back()->SetProcessingStatus(SpecialPageItem::PROCESSING_STATUS_NEW);
  }
  // Items with another status are passed over. When EditAndCreateExceptions calls this for one
  // row, it has already taken the pages from that row's item.
  for (const OdqSharedPtr<ExceptionItem>& kshpo : m_vItems)
    if (kshpo->GetProcessingStatus() == SpecialPageItem::PROCESSING_STATUS_UNCHANGED)
      kshpo->RemovePages(krvRanges);
  DeleteItemsToBeDeleted();
  ReinitializeFromSettings();
}

// Works in two passes: the first takes the given pages and the rows' own ranges from the selected
// items, the second stores the ranges again with the edited settings. For a single row
// AddExceptions replaces the second pass and stores krvRanges.
void ExceptionList::EditAndCreateExceptions(SelectedSpecialPageItems& roSelection,
                                            const std::vector<PageRange>& krvRanges) {
  // The rows' ranges and items, checked once.
  struct Row {
    PageRange oRange;
    // Stays valid while the loop below adds to m_vItems: the vector may move its shared pointers,
    // but not the items they own.
    ExceptionItem* poItem;
  };
  std::vector<Row> vRows;
  for (roSelection.ResetIndex(); roSelection.HasMoreSelectedItems();) {
    const SpecialPageSummaryItem& kroSummaryItem = roSelection.GetNextSelectedItem();
    if (kroSummaryItem.GetSamePageOrderEnum() != SpecialPageSummaryItem::ORDER_EXCEPTION)
      ORDAN_CHECK_FAIL_(Assert,
                        "( kroSummaryItem.GetSamePageOrderEnum() == SpecialPageSummaryItem::ORDER_EXCEPTION )", true,
                        u"Attempting to edit as an Exception a special page item that is not an Exception");
    const auto* kpoRow = dynamic_cast<const ExceptionSummaryItem*>(&kroSummaryItem);
    if (kpoRow == nullptr) continue;
    ExceptionItem* poItem = FindItem(kpoRow->GetExceptionItem());
    if (poItem == nullptr) continue;
    // Recorded before the removal, so a row that loses nothing still gets its new settings in the
    // second pass.
    vRows.push_back({kpoRow->GetPageRange(), poItem});
    bool fRemoved = poItem->m_oPageRangeList.RemovePages(krvRanges);
    // The call stands left of || so that it runs even when the first removal succeeded.
    fRemoved = poItem->m_oPageRangeList.RemovePageRange(kpoRow->GetPageRange()) || fRemoved;
    if (!fRemoved) continue;
    poItem->UpdatePageRangesInSettings();
    // An emptied item is only marked here. Its stored entry must last until the end, since the
    // second pass copies settings from it.
    poItem->SetProcessingStatus(poItem->m_oPageRangeList.IsEmpty()
                                    ? SpecialPageItem::PROCESSING_STATUS_TO_BE_DELETED
                                    : SpecialPageItem::PROCESSING_STATUS_MODIFIED);
  }
  if (roSelection.GetNumberSelected() == 1) {
    AddExceptions(krvRanges);
    return;
  }
  const SettingIdentifier koTemp(DataModelIds::FEAT_UI_PAGE_EXCEPTION_TEMP_COL);
  Settings& roSettings = GetSettings();
  for (const Row& kroRow : vRows) {
    // The count is the next free index: with entries 0 to 3 stored, the new one becomes 4.
    const uint32_t uiNew = roSettings.GetNumberOfChildren(GetRootFeatureIdWithContext());
    const SettingIdentifier koNew(GetRootFeatureId(), ListOfValuesItemId(uiNew));
    const SettingIdentifier& kroSource = kroRow.poItem->GetFeatureIdWithContext();
    roSettings.CopyFilteredListOfAttributes(kroSource, koNew, GetExceptionFeaturesToIgnoreWhenComparing());
    roSettings.ApplyFilteredListOfSpecifiedSettings(koTemp, koNew, m_vFeaturesToExcludeFromUICopy);
    const bool fUnspecified = false;
    // A value missing from the temporary collection cannot replace the one copied from the source,
    // so media the edit leaves out is cleared explicitly.
    if (roSettings.IsSpecified(SettingIdentifier(kroSource).PushFeature(DataModelIds::FEAT_MEDIA)) &&
        !roSettings.IsSpecified(SettingIdentifier(koTemp).PushFeature(DataModelIds::FEAT_MEDIA)))
      roSettings.SetValueHelper(SettingIdentifier(koNew).PushFeature(DataModelIds::FEAT_MEDIA),
                                OdqUniquePtr<AttributeValue>(), &fUnspecified, false, false, nullptr);
    // The same for the tray, which the temporary collection keeps under a different feature than a
    // stored exception does.
    if (roSettings.IsSpecified(SettingIdentifier(kroSource).PushFeatures(DataModelIds::FEAT_MEDIA_COL,
                                                                         DataModelIds::FEAT_INPUT_TRAY)) &&
        !roSettings.IsSpecified(SettingIdentifier(koTemp).PushFeature(DataModelIds::FEAT_PRIV_UI_TRAY)))
      roSettings.SetValueHelper(
          SettingIdentifier(koNew).PushFeatures(DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_INPUT_TRAY),
          OdqUniquePtr<AttributeValue>(), &fUnspecified, false, false, nullptr);
    bool fMatched = false;
    for (const OdqSharedPtr<ExceptionItem>& kshpo : m_vItems) {
      // Nothing more is excluded, as koNew already holds the merged settings. The match may be an
      // item emptied in the first pass; the MODIFIED status below then saves it from deletion, for
      // instance when the edit changes no setting.
      if (!kshpo->AreSettingsTheSameExceptFor(koNew, {})) continue;
      kshpo->m_oPageRangeList.AddPageRange(kroRow.oRange);
      kshpo->UpdatePageRangesInSettings();
      kshpo->SetProcessingStatus(SpecialPageItem::PROCESSING_STATUS_MODIFIED);
      // The copy has served its purpose. It is the last entry, so deleting it shifts no other
      // index, and the next row can use the same number.
      roSettings.DeleteValue(koNew);
      fMatched = true;
      break;
    }
    if (fMatched) continue;
    // Must come before the item is built, which needs pages in the settings; the copy was made
    // without them.
    roSettings.SetListOfRangeValues(
        SettingIdentifier(koNew).PushFeature(DataModelIds::FEAT_PAGES),
        {RangeOfInteger(static_cast<int>(kroRow.oRange.GetFrom()), static_cast<int>(kroRow.oRange.GetTo()))});
    m_vItems.push_back(OdqSharedPtr<ExceptionItem>(new ExceptionItem(roSettings, uiNew)));
    m_vItems.back()->SetProcessingStatus(SpecialPageItem::PROCESSING_STATUS_NEW);
  }
  DeleteItemsToBeDeleted();
  ReinitializeFromSettings();
}

// A status can change twice here: for an exception with 3-5 and 8, deleting both rows marks it
// MODIFIED, then TO_BE_DELETED. Null rows and ranges not found are skipped, and the list is reread
// even if nothing was removed.
bool ExceptionList::DeleteItems(const std::vector<const ExceptionSummaryItem*>& krvRows) {
  bool fRemoved = false;
  for (const ExceptionSummaryItem* kpoRow : krvRows) {
    if (kpoRow == nullptr) continue;
    ExceptionItem* poItem = FindItem(kpoRow->GetExceptionItem());
    if (poItem == nullptr || !poItem->m_oPageRangeList.RemovePageRange(kpoRow->GetPageRange())) continue;
    poItem->UpdatePageRangesInSettings();
    poItem->SetProcessingStatus(poItem->m_oPageRangeList.IsEmpty()
                                    ? SpecialPageItem::PROCESSING_STATUS_TO_BE_DELETED
                                    : SpecialPageItem::PROCESSING_STATUS_MODIFIED);
    fRemoved = true;
  }
  DeleteItemsToBeDeleted();
  ReinitializeFromSettings();
  return fRemoved;
}

// Clears both sides directly, so no rebuild is needed.
void ExceptionList::DeleteAllItems() {
  m_vItems.clear();
  GetSettings().DeleteAllValues(GetRootFeatureIdWithContext());
}

// An exception for pages 1-3 and 7 counts as 2.
uint32_t ExceptionList::GetTotalPageRanges() const {
  uint32_t uiTotal = 0;
  for (const OdqSharedPtr<ExceptionItem>& kshpo : m_vItems)
    uiTotal += static_cast<uint32_t>(kshpo->GetPageRangeList().GetNumberOfPageRanges());
  return uiTotal;
}

void ExceptionList::AddSummaryItemsToSummaryItemList(SpecialPagesSummaryItemList& roSummary) const {
  for (const OdqSharedPtr<ExceptionItem>& kshpo : m_vItems)
    kshpo->AddSummaryItemsToSummaryItemList(roSummary);
}

// Appends without looking for duplicates. AddExceptions uses the result for comparing and copying,
// EditAndCreateExceptions for applying the edited settings.
void ExceptionList::AddFeaturesToExcludeFromUICopy(const std::vector<OdqSharedPtr<SettingId>>& krvFeatures) {
  m_vFeaturesToExcludeFromUICopy.insert(m_vFeaturesToExcludeFromUICopy.end(), krvFeatures.begin(),
                                        krvFeatures.end());
}
