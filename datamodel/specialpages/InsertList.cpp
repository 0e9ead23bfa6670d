/*
 * Turns the edits of the insert dialog into changes of items, page entries and settings. An edit
 * of selected rows first resolves them to page entries sorted by position, then works on those
 * entries through their items, which share them with the one mapper of the list. Stored pages are
 * rewritten before emptied inserts are deleted by index, and the rebuild comes last, because it
 * replaces the items and leaves earlier rows without an entry here. An item's place in m_vItems
 * can differ from its index in the settings, since unreadable inserts are skipped, so deletions go
 * by GetIndexInSettings.
 */
#include "InsertList.h"

#include <algorithm>

#include "DataModelVocabulary.h"
#include "ExceptionClasses.h"
#include "FeatureId.h"
#include "InsertSummaryItem.h"
#include "IntegerValue.h"
#include "ListOfValuesItemId.h"
#include "OrdanAssert.h"
#include "SelectedSpecialPageItems.h"
#include "Settings.h"

InsertList::InsertList(FeatureServices& roFeatureServices, Settings& roSettings)
    : SpecialPageItemList(roFeatureServices, roSettings) {
  RegisterForChangeNotifications();
}

InsertList::~InsertList() {
  // The entries the items still share name them: drop them first.
  m_oMapper.DeleteAllInserts();
}

// These features say where an insert goes and how many sheets it has, in the older form and in the
// page list, not what the insert is. EditAndCreateInserts also leaves them out when it copies a
// row's insert, so that the copy starts without pages.
std::vector<OdqSharedPtr<SettingId>> InsertList::GetInsertFeaturesToIgnoreWhenComparing() {
  return {OdqSharedPtr<SettingId>(new FeatureId(DataModelIds::FEAT_INSERT_AFTER_PAGE_NUMBER)),
          OdqSharedPtr<SettingId>(new FeatureId(DataModelIds::FEAT_INSERT_COUNT)),
          OdqSharedPtr<SettingId>(new FeatureId(DataModelIds::FEAT_PAGE_INSERTS_PAGES_COL))};
}

void InsertList::CreateAndAddSpecialPageItemFromSettings(uint32_t uiIndex) {
  // Only the two exceptions of an unreadable insert are caught; any other one leaves this method.
  // The item is built before push_back, so a failed read adds nothing to m_vItems, and the items
  // after it stand one place lower than their settings index: with insert 1 unreadable, insert 2
  // becomes m_vItems[1].
  try {
    m_vItems.push_back(OdqSharedPtr<InsertItem>(new InsertItem(GetSettings(), uiIndex, m_oMapper)));
  } catch (const ExceptionFeatureNotFound&) {
    X_VERIFY(false,
             u"Insert %lu has neither a page list nor an after page and count; it is left out of the list.",
             uiIndex);
  } catch (const ExceptionPageNumberTooSmall&) {
    X_VERIFY(false, u"Insert %lu has a negative after page or count; it is left out of the list.", uiIndex);
  }
}

void InsertList::AddLocationFeaturesForItemInSettingsToThisSpecialPageItem(uint32_t uiIndex,
                                                                           uint32_t uiPosition) {
  // The position counts items of this list while uiIndex counts stored inserts; the check has to
  // come before the position is used as a subscript.
  CheckDestinationPosition(uiPosition);
  m_vItems[uiPosition]->AddLocationFeaturesForItemInSettings(uiIndex);
}

void InsertList::RemoveAllListItems() {
  // The mapper's entries lead back to their items through GetInsertItem, so they go before the
  // items do.
  m_oMapper.DeleteAllInserts();
  m_vItems.clear();
}

void InsertList::EnsurePaperSizeIsSpecified(const Dimension& kroWidth, const Dimension& kroHeight) {
  for (const OdqSharedPtr<InsertItem>& kshpo : m_vItems)
    kshpo->EnsurePaperSizeIsSpecified(kroWidth, kroHeight);
}

uint32_t InsertList::GetTotalInserts() const {
  uint32_t uiTotal = 0;
  // An insert after three pages with quantity 5 counts 3 here, not 15.
  for (const OdqSharedPtr<InsertItem>& kshpo : m_vItems) uiTotal += kshpo->GetPageCount();
  return uiTotal;
}

int32_t InsertList::GetTemplateQuantity() const {
  int32_t iQuantity = 1;
  const Settings::SettingsStateEnum eState = GetSettings().GetIntegerValue(
      SettingIdentifier(DataModelIds::FEAT_UI_PAGE_INSERT_TEMP_COL, DataModelIds::FEAT_INSERT_COUNT),
      iQuantity);
  // The value read is taken when the feature is specified or unspecified; in any other state the
  // result is 1, whatever the read left in iQuantity.
  return eState == Settings::SSET_SPECIFIED || eState == Settings::SSET_UNSPECIFIED ? iQuantity : 1;
}

// The first item whose settings equal the template's takes the new pages, and a new insert is
// stored only when there is none, so equal inserts share one settings entry. A selection, when
// given, wins over krvPages and keeps each row's page and position. Without fRebuild the caller
// has to finish the edit itself, as EditAndCreateInserts does.
void InsertList::AddInserts(const std::vector<uint32_t>& krvPages,
                            const SelectedSpecialPageItems* kpoSelection, bool fRebuild) {
  const SettingIdentifier koTemplate(DataModelIds::FEAT_UI_PAGE_INSERT_TEMP_COL);
  const int32_t iQuantity = GetTemplateQuantity();
  bool fMatched = false;
  for (const OdqSharedPtr<InsertItem>& kshpo : m_vItems) {
    // The excluded features are passed both here and to the copy below: a feature that is not
    // copied must not prevent a match either, or the same template would add another insert each
    // time.
    if (!kshpo->AreSettingsTheSameExceptFor(koTemplate, m_vFeaturesToExcludeFromUICopy)) continue;
    if (kpoSelection != nullptr)
      kshpo->AddPages(kpoSelection, iQuantity);
    else
      kshpo->AddPages(krvPages, iQuantity);
    // The status matters when an edit has just taken the last page from this item: the closing
    // loop of EditAndCreateInserts rewrites a modified item but deletes one still marked for
    // deletion.
    kshpo->SetProcessingStatus(SpecialPageItem::PROCESSING_STATUS_MODIFIED);
    fMatched = true;
    break;
  }
  if (!fMatched) {
    m_vItems.push_back(
        kpoSelection != nullptr
            ? InsertItem::CreateCopyButWithDifferentPages(koTemplate, GetSettings(), kpoSelection, iQuantity,
                                                          m_oMapper, m_vFeaturesToExcludeFromUICopy)
            : InsertItem::CreateCopyButWithDifferentPages(koTemplate, GetSettings(), krvPages, iQuantity,
                                                          m_oMapper, m_vFeaturesToExcludeFromUICopy));
    m_vItems.back()->SetProcessingStatus(SpecialPageItem::PROCESSING_STATUS_NEW);
  }
  if (fRebuild) ReinitializeFromSettings();
}

// A row of another kind gives null without a report; an insert row whose entry is not in this list
// gives null with one. Callers have to test the result before use.
InsertList::EntryPtr InsertList::FindEntry(const SpecialPageSummaryItem& kroRow) const {
  const auto* kpoRow = dynamic_cast<const InsertSummaryItem*>(&kroRow);
  if (kpoRow == nullptr) return EntryPtr();
  const EntryPtr& kshpoEntry = kpoRow->GetInsertPageMappingItem();
  // Compared by address only: a row of an earlier build names an item that is gone.
  for (const OdqSharedPtr<InsertItem>& kshpo : m_vItems)
    for (const EntryPtr& kshpoOwn : kshpo->GetPageEntries())
      if (kshpoOwn.get() == kshpoEntry.get()) return kshpoEntry;
  X_ASSERT(false, u"The selected row does not belong to this list of inserts; it is skipped.");
  return EntryPtr();
}

// Inserts each entry before the first one with a greater position, which keeps equal positions in
// selection order: positions 2, 0, 2 come out as 0, 2, 2 with the first 2 still ahead. Only the
// position is compared, not the page, so entries after different pages may be mixed.
void InsertList::GenerateSortedMappingItemList(SelectedSpecialPageItems& roSelection,
                                               std::list<EntryPtr>& rlstEntries) {
  for (roSelection.ResetIndex(); roSelection.HasMoreSelectedItems();) {
    const EntryPtr shpoEntry = FindEntry(roSelection.GetNextSelectedItem());
    if (!shpoEntry) continue;
    auto it = std::find_if(rlstEntries.begin(), rlstEntries.end(),
                           [&](const EntryPtr& kshpo) { return kshpo->GetOrder() > shpoEntry->GetOrder(); });
    rlstEntries.insert(it, shpoEntry);
  }
}

bool InsertList::AreSelectedInsertsPromotable(const SelectedSpecialPageItems& kroSelection) const {
  if (!kroSelection.AreAnySelected()) return false;
  bool fFirst = true;
  uint32_t uiPage = 0;
  for (kroSelection.ResetIndex(); kroSelection.HasMoreSelectedItems();) {
    const auto* kpoRow = dynamic_cast<const InsertSummaryItem*>(&kroSelection.GetNextSelectedItem());
    // Position 0 has nothing in front to change places with, so one such row makes the whole
    // selection not promotable.
    if (kpoRow == nullptr || kpoRow->GetOrder() == 0) return false;
    if (!fFirst && kpoRow->GetAfterPage() != uiPage) return false;
    uiPage = kpoRow->GetAfterPage();
    fFirst = false;
  }
  return true;
}

bool InsertList::AreSelectedInsertsDemotable(const SelectedSpecialPageItems& kroSelection) const {
  if (!kroSelection.AreAnySelected()) return false;
  bool fFirst = true;
  uint32_t uiPage = 0;
  for (kroSelection.ResetIndex(); kroSelection.HasMoreSelectedItems();) {
    const auto* kpoRow = dynamic_cast<const InsertSummaryItem*>(&kroSelection.GetNextSelectedItem());
    if (kpoRow == nullptr) return false;
    if (!fFirst && kpoRow->GetAfterPage() != uiPage) return false;
    uiPage = kpoRow->GetAfterPage();
    fFirst = false;
    // With three inserts after the page, position 2 is the last and cannot move back. The count is
    // cast before 1 is taken off, so that a count of 0 gives -1 and not a huge unsigned number.
    if (kpoRow->GetOrder() == static_cast<int32_t>(m_oMapper.GetTotalInsertsAfterPage(uiPage)) - 1)
      return false;
  }
  return true;
}

void InsertList::PromoteInserts(SelectedSpecialPageItems& roSelection) {
  if (!AreSelectedInsertsPromotable(roSelection))
    ORDAN_CHECK_FAIL_(Assert, "(AreSelectedInsertsPromotable( roSelectedItems ))", true,
                      u"Attempting to promote inserts that are not promotable!");
  std::list<EntryPtr> lstEntries;
  GenerateSortedMappingItemList(roSelection, lstEntries);
  // Lowest position first, so that a block keeps its inner order. With A, B, C and the rows B and
  // C, B passes A (B, A, C), then C passes A (B, C, A). Starting with C would give A, C, B and
  // then A, B, C again, no move at all.
  for (const EntryPtr& kshpo : lstEntries) kshpo->GetInsertItem().PromoteInsert(kshpo);
  ReinitializeFromSettings();
}

void InsertList::DemoteInserts(SelectedSpecialPageItems& roSelection) {
  if (!AreSelectedInsertsDemotable(roSelection))
    ORDAN_CHECK_FAIL_(Assert, "(AreSelectedInsertsDemotable( roSelectedItems ))", true,
                      u"Attempting to demote inserts that are not demotable!");
  std::list<EntryPtr> lstEntries;
  GenerateSortedMappingItemList(roSelection, lstEntries);
  // Highest position first, the mirror of promoting. With A, B, C and the rows A and B, B passes C
  // (A, C, B), then A passes C (C, A, B); starting with A would end where it began.
  for (auto it = lstEntries.rbegin(); it != lstEntries.rend(); ++it) (*it)->GetInsertItem().DemoteInsert(*it);
  ReinitializeFromSettings();
}

bool InsertList::DeleteItems(SelectedSpecialPageItems& roSelection) {
  std::list<EntryPtr> lstEntries;
  GenerateSortedMappingItemList(roSelection, lstEntries);
  bool fDeleted = false;
  std::vector<ListOfValuesItemId> vEmptied;
  // Goes from the highest position down, so closing a gap does not renumber a selected entry after
  // the same page that is still to be deleted. An item reaches zero pages once, so its index is
  // collected once.
  for (auto it = lstEntries.rbegin(); it != lstEntries.rend(); ++it) {
    InsertItem& roItem = (*it)->GetInsertItem();
    roItem.DeletePageEntry(*it, false);
    if (roItem.GetPageCount() == 0) vEmptied.emplace_back(roItem.GetIndexInSettings());
    fDeleted = true;
  }
  // The page lists are rewritten while the items' settings indexes still hold; only then are the
  // emptied inserts removed, all in one call, so that no index collected above is used after an
  // earlier removal.
  for (const OdqSharedPtr<InsertItem>& kshpo : m_vItems) kshpo->UpdatePagesInSettings();
  if (!vEmptied.empty()) GetSettings().DeleteSpecificValues(GetRootFeatureIdWithContext(), vEmptied);
  ReinitializeFromSettings();
  return fDeleted;
}

void InsertList::EditAndCreateInserts(SelectedSpecialPageItems& roSelection,
                                      const std::vector<uint32_t>& krvPages) {
  if (!roSelection.AreAnySelected())
    ORDAN_CHECK_FAIL_(Assert, "roSelectedItems.AreAnySelected()", true,
                      u"InsertList::EditAndCreateInserts: This method should never be called when there are no "
                      u"items selected!");
  if (krvPages.empty())
    ORDAN_CHECK_FAIL_(Assert, "krvulPages.size() > 0", true,
                      u"InsertList::EditAndCreateInserts: This method should never be called with no pages!");
  if (!roSelection.AreAnySelected()) return;
  // One row without pages has no page to compare with the row's own.
  if (roSelection.GetNumberSelected() == 1 && krvPages.empty()) return;

  // The sorted list holds a share of each entry, so after page and position can still be read
  // below when the items and the mapper have let the entries go. Positions are kept, leaving gaps
  // into which the edited inserts go back.
  std::list<EntryPtr> lstEntries;
  GenerateSortedMappingItemList(roSelection, lstEntries);
  for (auto it = lstEntries.rbegin(); it != lstEntries.rend(); ++it)
    (*it)->GetInsertItem().DeletePageEntry(*it, true);

  Settings& roSettings = GetSettings();
  const SettingIdentifier koTemplate(DataModelIds::FEAT_UI_PAGE_INSERT_TEMP_COL);
  if (roSelection.GetNumberSelected() == 1) {
    const EntryPtr shpoRow = lstEntries.empty() ? EntryPtr() : lstEntries.front();
    // A row edited without changing its page goes through the selection, which keeps its position.
    // With other or more pages the old position means nothing, and the inserts go last after each
    // page.
    if (shpoRow && krvPages.size() == 1 && krvPages.front() == shpoRow->GetAfterPage())
      AddInserts(krvPages, &roSelection, false);
    else
      AddInserts(krvPages, nullptr, false);
  } else {
    // With several rows krvPages is not used: each row keeps its own after page and position, and
    // only its settings change.
    const std::vector<OdqSharedPtr<SettingId>> kvLeftOut = GetInsertFeaturesToIgnoreWhenComparing();
    const bool fUnspecified = false;
    for (roSelection.ResetIndex(); roSelection.HasMoreSelectedItems();) {
      const SpecialPageSummaryItem& kroRow = roSelection.GetNextSelectedItem();
      // The entry left its item above; it is found among the sorted ones.
      const auto* kpoRow = dynamic_cast<const InsertSummaryItem*>(&kroRow);
      if (kpoRow == nullptr) continue;
      const EntryPtr& kshpoEntry = kpoRow->GetInsertPageMappingItem();
      if (std::none_of(lstEntries.begin(), lstEntries.end(),
                       [&](const EntryPtr& kshpo) { return kshpo.get() == kshpoEntry.get(); }))
        continue;
      // The source item may have no pages left by now, but it stays in m_vItems and its stored
      // settings stay readable, because emptied inserts are deleted only at the end.
      const SettingIdentifier& kroSource = kshpoEntry->GetInsertItem().GetFeatureIdWithContext();
      const uint32_t uiNew = roSettings.GetNumberOfChildren(GetRootFeatureIdWithContext());
      const SettingIdentifier koNew(GetRootFeatureId(), ListOfValuesItemId(uiNew));
      // The new entry is the row's insert without pages, with the template's specified settings
      // laid over it, so what the template leaves open stays as the row had it, except for the
      // media and tray below.
      roSettings.CopyFilteredListOfAttributes(kroSource, koNew, kvLeftOut);
      roSettings.ApplyFilteredListOfSpecifiedSettings(koTemplate, koNew, m_vFeaturesToExcludeFromUICopy);
      // Media specified by the row but not by the template would survive the overlay; it is
      // overwritten here with a null value instead of being kept from the source.
      if (roSettings.IsSpecified(SettingIdentifier(kroSource).PushFeature(DataModelIds::FEAT_MEDIA)) &&
          !roSettings.IsSpecified(SettingIdentifier(koTemplate).PushFeature(DataModelIds::FEAT_MEDIA)))
        roSettings.SetValueHelper(SettingIdentifier(koNew).PushFeature(DataModelIds::FEAT_MEDIA),
                                  OdqUniquePtr<AttributeValue>(), &fUnspecified, false, false, nullptr);
      // The same for the tray, except that the template holds its choice under another feature
      // than the stored insert does.
      if (roSettings.IsSpecified(SettingIdentifier(kroSource).PushFeatures(DataModelIds::FEAT_MEDIA_COL,
                                                                           DataModelIds::FEAT_INPUT_TRAY)) &&
          !roSettings.IsSpecified(
              SettingIdentifier(koTemplate).PushFeature(DataModelIds::FEAT_PRIV_UI_TRAY)))
        roSettings.SetValueHelper(SettingIdentifier(koNew).PushFeatures(DataModelIds::FEAT_MEDIA_COL,
                                                                        DataModelIds::FEAT_INPUT_TRAY),
                                  OdqUniquePtr<AttributeValue>(), &fUnspecified, false, false, nullptr);
      int32_t iQuantity = 1;
      if (roSettings.GetIntegerValue(
              SettingIdentifier(koTemplate).PushFeature(DataModelIds::FEAT_INSERT_COUNT), iQuantity) ==
          Settings::SSET_NONEXISTENT)
        iQuantity = 1;
      bool fMatched = false;
      for (const OdqSharedPtr<InsertItem>& kshpo : m_vItems) {
        // The new entry has no page features yet, so no exceptions are needed. Items made for
        // earlier rows are compared too: two rows that end up with equal settings become one
        // insert with two page entries.
        if (!kshpo->AreSettingsTheSameExceptFor(koNew, {})) continue;
        SelectedSpecialPageItems oThisRow;
        oThisRow.AddSelectedItem(kroRow);
        kshpo->AddPages(&oThisRow, iQuantity);
        kshpo->SetProcessingStatus(SpecialPageItem::PROCESSING_STATUS_MODIFIED);
        // The pages went to the matching item, so the trial entry is removed; the next row then
        // counts the children afresh and can use the same index.
        roSettings.DeleteValue(koNew);
        fMatched = true;
        break;
      }
      if (fMatched) continue;
      const SettingIdentifier koFirst = SettingIdentifier(koNew)
                                            .PushFeature(DataModelIds::FEAT_PAGE_INSERTS_PAGES_COL)
                                            .PushListOfValuesItemId(0u);
      // The page list has to be written before the item is built, because the constructor reads
      // after page, quantity and position from the settings and places the entry in the mapper
      // accordingly.
      roSettings.SetValue(
          SettingIdentifier(koFirst).PushFeature(DataModelIds::FEAT_INSERT_AFTER_PAGE_NUMBER),
          OdqUniquePtr<AttributeValue>(new IntegerValue(static_cast<int>(kshpoEntry->GetAfterPage()))));
      roSettings.SetValue(SettingIdentifier(koFirst).PushFeature(DataModelIds::FEAT_INSERT_COUNT),
                          OdqUniquePtr<AttributeValue>(new IntegerValue(iQuantity)));
      roSettings.SetValue(
          SettingIdentifier(koFirst).PushFeature(DataModelIds::FEAT_PAGE_INSERTS_AFTER_INDEX),
          OdqUniquePtr<AttributeValue>(new IntegerValue(kshpoEntry->GetOrder())));
      m_vItems.push_back(OdqSharedPtr<InsertItem>(new InsertItem(roSettings, uiNew, m_oMapper)));
      m_vItems.back()->SetProcessingStatus(SpecialPageItem::PROCESSING_STATUS_NEW);
    }
  }

  // New items need no rewrite, as their pages were stored when they were made. Emptied ones are
  // only collected here, since deleting at once could shift the indexes the remaining items write
  // to.
  std::vector<ListOfValuesItemId> vEmptied;
  for (const OdqSharedPtr<InsertItem>& kshpo : m_vItems) {
    if (kshpo->GetProcessingStatus() == SpecialPageItem::PROCESSING_STATUS_MODIFIED)
      kshpo->UpdatePagesInSettings();
    else if (kshpo->GetProcessingStatus() == SpecialPageItem::PROCESSING_STATUS_TO_BE_DELETED)
      vEmptied.emplace_back(kshpo->GetIndexInSettings());
  }
  // Closes the gaps and separates the equal positions this edit left. It runs after the page lists
  // are rewritten, because it writes single positions into them, and before the deletion, while
  // the items' indexes hold.
  m_oMapper.RationalizeOrderPositionsForAllEntries();
  if (!vEmptied.empty()) roSettings.DeleteSpecificValues(GetRootFeatureIdWithContext(), vEmptied);
  ReinitializeFromSettings();
}

void InsertList::DeleteAllItems() {
  m_oMapper.DeleteAllInserts();
  m_vItems.clear();
  GetSettings().DeleteAllValues(GetRootFeatureIdWithContext());
  ReinitializeFromSettings();
}

void InsertList::AddSummaryItemsToSummaryItemList(SpecialPagesSummaryItemList& roSummary) const {
  for (const OdqSharedPtr<InsertItem>& kshpo : m_vItems) kshpo->AddSummaryItemsToSummaryItemList(roSummary);
}

void InsertList::AddFeaturesToExcludeFromUICopy(const std::vector<OdqSharedPtr<SettingId>>& krvFeatures) {
  // Appends without looking for duplicates; features from earlier calls stay excluded.
  m_vFeaturesToExcludeFromUICopy.insert(m_vFeaturesToExcludeFromUICopy.end(), krvFeatures.begin(),
                                        krvFeatures.end());
}
