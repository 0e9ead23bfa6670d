/*
 * Keeps the page entries of one stored insert in step in three places: the settings,
 * m_vPageEntries and the mapper, which handles their order. An entry is placed with the mapper
 * first and written to the settings afterwards, so that the order stored is the one it has once
 * placed. Pages are read from a page list or, failing that, from an older form with one page and
 * count directly under the insert, which is converted on reading. Deletions change memory and the
 * status first; UpdatePagesInSettings then rewrites the list.
 */
#include "InsertItem.h"

#include <algorithm>

#include "CoreDllPerThreadStorage.h"
#include "DataModelVocabulary.h"
#include "ExceptionClasses.h"
#include "FeatureId.h"
#include "InsertPageMapper.h"
#include "InsertSummaryItem.h"
#include "IntegerValue.h"
#include "ListOfValuesItemId.h"
#include "OrdanAssert.h"
#include "SelectedSpecialPageItems.h"
#include "SettingId.h"
#include "Settings.h"
#include "SpecialPagesSummaryItemList.h"

namespace {

CoreDllPerThreadStorage& InsertConstants() {
  return *CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObjectWorker();
}

}  // namespace

const SettingIdentifier& InsertItem::GetRootFeatureIdWithContextRef() {
  return InsertConstants().GetConstantSettingIdWithContext(DataModelIds::FEAT_PAGE_INSERT);
}

const FeatureId& InsertItem::GetRootFeatureIdRef() {
  return InsertConstants().GetConstantFeatureId(DataModelIds::FEAT_PAGE_INSERT);
}

const FeatureId* InsertItem::GetLocationFeatureIdPtrRef() { return &GetAfterPageFeatureIdRef(); }

const FeatureId& InsertItem::GetAfterPageFeatureIdRef() {
  return InsertConstants().GetConstantFeatureId(DataModelIds::FEAT_INSERT_AFTER_PAGE_NUMBER);
}

const SettingIdentifier& InsertItem::GetLocationFeatureRelativeIdWithContextRef() {
  return InsertConstants().GetConstantSettingIdWithContext(DataModelIds::FEAT_INSERT_AFTER_PAGE_NUMBER);
}

// Replaces whatever the caller's vector held. The root id is copied before features are pushed
// onto it, because the original is a shared constant.
void InsertItem::GetFeaturesToObserveRef(std::vector<SettingIdentifier>& rvFeatures) {
  rvFeatures.clear();
  rvFeatures.push_back(SettingIdentifier(GetRootFeatureIdWithContextRef())
                           .PushFeature(DataModelIds::FEAT_ANY)
                           .PushFeature(DataModelIds::FEAT_INSERT_AFTER_PAGE_NUMBER));
}

// Accepts an id from outside, so its leaf is checked before any settings are read. The index is
// taken from the id itself.
InsertItem::InsertItem(Settings& roSettings, const SettingIdentifier& kroFeatureIdWithContext,
                       InsertPageMapper& roMapper)
    : SpecialPageItem(roSettings, kroFeatureIdWithContext,
                      DeriveIndexInSettingsFromFeatureIdWithContext(kroFeatureIdWithContext)),
      m_roMapper(roMapper) {
  if (kroFeatureIdWithContext.IsFeatJob() ||
      kroFeatureIdWithContext.GetLeafFeatureEnum() != DataModelIds::FEAT_PAGE_INSERT)
    X_THROW(ExceptionInappropriateAttributeId,
            u"Expecting a leaf FeatureId of '%s', but received '%s'. Cannot construct the InsertItem.",
            GetRootFeatureIdRef().GetDumpDisplayString(true).GetLpcwstr(),
            kroFeatureIdWithContext.GetDumpDisplayString().GetLpcwstr());
  ReinitializeFromSettings();
}

// Builds the id from the index, so the leaf check of the constructor above is not needed.
InsertItem::InsertItem(Settings& roSettings, uint32_t uiIndex, InsertPageMapper& roMapper)
    : SpecialPageItem(roSettings, SettingIdentifier(GetRootFeatureIdRef(), ListOfValuesItemId(uiIndex)),
                      uiIndex),
      m_roMapper(roMapper) {
  ReinitializeFromSettings();
}

// Stores a copy of the template as a new insert but places no entries; the
// CreateCopyButWithDifferentPages functions add them next. The base starts with an empty id
// because the real one depends on the number of inserts stored: with 0 to 2 in use, the copy
// becomes 3.
InsertItem::InsertItem(SettingIdentifier oTemplate, Settings& roSettings, InsertPageMapper& roMapper,
                       const std::vector<OdqSharedPtr<SettingId>>& krvLeftOut)
    : SpecialPageItem(roSettings, SettingIdentifier(), 0), m_roMapper(roMapper) {
  const uint32_t uiNext = roSettings.GetNumberOfChildren(GetRootFeatureIdWithContextRef());
  SetFeatureIdWithContext(SettingIdentifier(GetRootFeatureIdRef(), ListOfValuesItemId(uiNext)));
  roSettings.CopyFilteredListOfAttributes(oTemplate, m_oFeatureIdWithContext, krvLeftOut);
}

// Copies the entry pointers, not the entries, and adds nothing to the mapper.
InsertItem::InsertItem(const InsertItem& kroOther) = default;

InsertItem::~InsertItem() = default;

// The settings are copied first, because AddPages writes its entries below the new insert's id.
OdqSharedPtr<InsertItem> InsertItem::CreateCopyButWithDifferentPages(
    SettingIdentifier oTemplate, Settings& roSettings, const std::vector<uint32_t>& krvPages,
    int32_t iQuantity, InsertPageMapper& roMapper, const std::vector<OdqSharedPtr<SettingId>>& krvLeftOut) {
  OdqSharedPtr<InsertItem> shpoItem(new InsertItem(std::move(oTemplate), roSettings, roMapper, krvLeftOut));
  shpoItem->AddPages(krvPages, iQuantity);
  return shpoItem;
}

// As above, but the after pages and orders come from the selected rows; a null selection gives an
// insert without entries.
OdqSharedPtr<InsertItem> InsertItem::CreateCopyButWithDifferentPages(
    SettingIdentifier oTemplate, Settings& roSettings, const SelectedSpecialPageItems* kpoSelection,
    int32_t iQuantity, InsertPageMapper& roMapper, const std::vector<OdqSharedPtr<SettingId>>& krvLeftOut) {
  OdqSharedPtr<InsertItem> shpoItem(new InsertItem(std::move(oTemplate), roSettings, roMapper, krvLeftOut));
  shpoItem->AddPages(kpoSelection, iQuantity);
  return shpoItem;
}

SettingIdentifier InsertItem::GetPageListId() const {
  return SettingIdentifier(m_oFeatureIdWithContext)
      .PushFeature(DataModelIds::FEAT_PAGE_INSERTS_PAGES_COL);
}

SettingIdentifier InsertItem::GetPageListEntryId(uint32_t uiEntry) const {
  return GetPageListId().PushListOfValuesItemId(uiEntry);
}

// Fills the three results only on success. The after page is required and may be 0; a missing
// count means 1, and a missing or negative order means unplaced, since the mapper can still place
// the entry. After page 4 with no count and order -2 thus gives 4, 1 and kUnplaced. A negative
// after page or count drops this entry alone, not the insert.
bool InsertItem::ReadPageListEntry(const SettingIdentifier& kroPageList, uint32_t uiInsert, uint32_t uiEntry,
                                   uint32_t& ruiAfterPage, uint32_t& ruiQuantity, int32_t& riOrder) const {
  const SettingIdentifier koEntry = SettingIdentifier(kroPageList).PushListOfValuesItemId(uiEntry);
  const Settings& kroSettings = GetSettings();
  int32_t iAfterPage = 0;
  int32_t iQuantity = 1;
  int32_t iOrder = InsertPageMappingItem::kUnplaced;
  if (kroSettings.GetIntegerValue(
          SettingIdentifier(koEntry).PushFeature(DataModelIds::FEAT_INSERT_AFTER_PAGE_NUMBER), iAfterPage) !=
          Settings::SSET_SPECIFIED ||
      iAfterPage < 0) {
    X_VERIFY(false, u"Page entry %lu of insert %lu has no after page; it is left out.", uiEntry, uiInsert);
    return false;
  }
  // Set again on failure, whatever the call left in iQuantity.
  if (kroSettings.GetIntegerValue(SettingIdentifier(koEntry).PushFeature(DataModelIds::FEAT_INSERT_COUNT),
                                  iQuantity) != Settings::SSET_SPECIFIED)
    iQuantity = 1;
  if (iQuantity < 0) {
    X_VERIFY(false, u"Page entry %lu of insert %lu has a negative count; it is left out.", uiEntry, uiInsert);
    return false;
  }
  if (kroSettings.GetIntegerValue(
          SettingIdentifier(koEntry).PushFeature(DataModelIds::FEAT_PAGE_INSERTS_AFTER_INDEX), iOrder) !=
          Settings::SSET_SPECIFIED ||
      iOrder < 0)
    iOrder = InsertPageMappingItem::kUnplaced;
  ruiAfterPage = static_cast<uint32_t>(iAfterPage);
  ruiQuantity = static_cast<uint32_t>(iQuantity);
  riOrder = iOrder;
  return true;
}

// Stricter than ReadPageListEntry: both values must be specified and a bad one throws, because
// there is no other entry to fall back on. kroEntry is the insert itself, which may be another one
// than this item.
void InsertItem::ReadOlderForm(const SettingIdentifier& kroEntry, uint32_t& ruiAfterPage,
                               uint32_t& ruiQuantity) const {
  int32_t iAfterPage = 0;
  int32_t iQuantity = 0;
  const Settings& kroSettings = GetSettings();
  if (kroSettings.GetIntegerValue(
          SettingIdentifier(kroEntry).PushFeature(DataModelIds::FEAT_INSERT_AFTER_PAGE_NUMBER), iAfterPage) !=
          Settings::SSET_SPECIFIED ||
      kroSettings.GetIntegerValue(SettingIdentifier(kroEntry).PushFeature(DataModelIds::FEAT_INSERT_COUNT),
                                  iQuantity) != Settings::SSET_SPECIFIED)
    X_THROW(
        ExceptionFeatureNotFound,
        u"The specified page feature, '%s', can't be found. Can't find the root level after-page and count "
        u"features as a backup, either. Cannot construct the InsertItem.",
        SettingIdentifier(kroEntry)
            .PushFeature(DataModelIds::FEAT_PAGE_INSERTS_PAGES_COL)
            .GetDumpDisplayString()
            .GetLpcwstr());
  if (iAfterPage < 0 || iQuantity < 0)
    X_THROW(ExceptionPageNumberTooSmall, u"The insert's after page (%ld) or count (%ld) is negative.",
            static_cast<LONG>(iAfterPage), static_cast<LONG>(iQuantity));
  ruiAfterPage = static_cast<uint32_t>(iAfterPage);
  ruiQuantity = static_cast<uint32_t>(iQuantity);
}

// Hands the entry to the mapper before keeping it here, so if AddInsert throws, m_vPageEntries
// does not list it. With kUnplaced the caller leaves the order open. The settings are not written
// here.
InsertItem::EntryPtr InsertItem::PlaceEntry(uint32_t uiAfterPage, uint32_t uiQuantity,
                                            uint32_t uiSettingsIndex, int32_t iOrder) {
  EntryPtr shpoEntry(new InsertPageMappingItem(*this, uiAfterPage, uiQuantity, uiSettingsIndex, iOrder));
  m_roMapper.AddInsert(shpoEntry);
  m_vPageEntries.push_back(shpoEntry);
  return shpoEntry;
}

// The mapper is given raw pointers taken from m_vPageEntries, so the vector is cleared only after
// the loop.
void InsertItem::ForgetEntries() {
  for (const EntryPtr& kshpo : m_vPageEntries) m_roMapper.ForgetInsert(kshpo.get());
  m_vPageEntries.clear();
}

// Adds to the entries held, so it expects an item that has none yet. A page list that is specified
// but empty gives an insert without entries and no error.
void InsertItem::ReinitializeFromSettings() {
  try {
    const SettingIdentifier koPageList = GetPageListId();
    if (GetSettings().IsSpecified(koPageList)) {
      const uint32_t uiEntries = GetSettings().GetNumberOfChildren(koPageList);
      for (uint32_t j = 0; j < uiEntries; ++j) {
        uint32_t uiAfterPage = 0, uiQuantity = 1;
        int32_t iOrder = InsertPageMappingItem::kUnplaced;
        // Keeps j as the settings index even after a gap: if entry 1 of three cannot be read, the
        // entries held have indexes 0 and 2.
        if (ReadPageListEntry(koPageList, GetIndexInSettings(), j, uiAfterPage, uiQuantity, iOrder))
          PlaceEntry(uiAfterPage, uiQuantity, j, iOrder);
      }
    } else {
      uint32_t uiAfterPage = 0, uiQuantity = 0;
      ReadOlderForm(m_oFeatureIdWithContext, uiAfterPage, uiQuantity);
      const EntryPtr shpoEntry = PlaceEntry(uiAfterPage, uiQuantity, 0, InsertPageMappingItem::kUnplaced);
      // Converts the older form: the next read finds a page list and takes the branch above. The
      // values under the insert itself are left in place.
      WritePageListEntry(0, *shpoEntry);
    }
  } catch (...) {
    // The entries are built with a reference to this item. When a constructor calls this and it
    // throws, no destructor of InsertItem runs, so the mapper must drop them here.
    ForgetEntries();
    throw;
  }
  // Holds after a conversion too, as the page list has just been written.
  SetProcessingStatus(PROCESSING_STATUS_UNCHANGED);
}

// Writes the values but does not tell the entry where it now lies; callers set the settings index
// themselves.
void InsertItem::WritePageListEntry(uint32_t uiEntry, const InsertPageMappingItem& kroEntry) {
  const SettingIdentifier koEntry = GetPageListEntryId(uiEntry);
  Settings& roSettings = GetSettings();
  roSettings.SetValue(
      SettingIdentifier(koEntry).PushFeature(DataModelIds::FEAT_INSERT_AFTER_PAGE_NUMBER),
      OdqUniquePtr<AttributeValue>(new IntegerValue(static_cast<int>(kroEntry.GetAfterPage()))));
  roSettings.SetValue(
      SettingIdentifier(koEntry).PushFeature(DataModelIds::FEAT_INSERT_COUNT),
      OdqUniquePtr<AttributeValue>(new IntegerValue(static_cast<int>(kroEntry.GetQuantity()))));
  roSettings.SetValue(
      SettingIdentifier(koEntry).PushFeature(DataModelIds::FEAT_PAGE_INSERTS_AFTER_INDEX),
      OdqUniquePtr<AttributeValue>(new IntegerValue(kroEntry.GetOrder())));
}

// Appends after the last stored entry: with two entries present it writes number 2. The index is
// then kept in the entry, because UpdatePageIndex later writes to that place.
void InsertItem::AddPageDataToSettings(EntryPtr shpoEntry) {
  const uint32_t uiNext = GetSettings().GetNumberOfChildren(GetPageListId());
  WritePageListEntry(uiNext, *shpoEntry);
  shpoEntry->SetSettingsIndex(uiNext);
}

// Appends all entries in their order in memory, so the stored list must be empty beforehand or
// they would be stored twice.
void InsertItem::AddPageDataToSettings() {
  for (const EntryPtr& kshpo : m_vPageEntries) AddPageDataToSettings(kshpo);
}

// A page listed twice gets two entries. iQuantity must not be negative, as the cast would turn -1
// into 4294967295. The 0 is a placeholder that AddPageDataToSettings replaces with the real
// settings index.
void InsertItem::AddPages(const std::vector<uint32_t>& krvPages, int32_t iQuantity) {
  for (uint32_t uiPage : krvPages)
    AddPageDataToSettings(
        PlaceEntry(uiPage, static_cast<uint32_t>(iQuantity), 0, InsertPageMappingItem::kUnplaced));
}

// Takes the after page and order from each insert row, so the new entry asks for the position the
// row had, while the count comes from the argument. Rows of other types are skipped.
void InsertItem::AddPages(const SelectedSpecialPageItems* kpoSelection, int32_t iQuantity) {
  if (kpoSelection == nullptr) return;
  for (kpoSelection->ResetIndex(); kpoSelection->HasMoreSelectedItems();) {
    const auto* kpoRow = dynamic_cast<const InsertSummaryItem*>(&kpoSelection->GetNextSelectedItem());
    if (kpoRow == nullptr) continue;
    AddPageDataToSettings(PlaceEntry(kpoRow->GetAfterPage(), static_cast<uint32_t>(iQuantity), 0,
                                     kpoRow->GetInsertPageMappingItem()->GetOrder()));
  }
}

// Joins the pages of another stored insert to this one, in memory and in the settings. The other
// insert is not deleted here.
void InsertItem::AddLocationFeaturesForItemInSettings(uint32_t uiIndex) {
  const SettingIdentifier koOther(GetRootFeatureIdRef(), ListOfValuesItemId(uiIndex));
  const SettingIdentifier koOtherPageList =
      SettingIdentifier(koOther).PushFeature(DataModelIds::FEAT_PAGE_INSERTS_PAGES_COL);
  Settings& roSettings = GetSettings();
  // The loop below reads page lists only, so an insert in the older form first gets a list with a
  // single entry. Its order is not used, because the loop places entries anew.
  if (!roSettings.IsSpecified(koOtherPageList)) {
    uint32_t uiAfterPage = 0, uiQuantity = 0;
    ReadOlderForm(koOther, uiAfterPage, uiQuantity);
    const SettingIdentifier koFirst = SettingIdentifier(koOtherPageList).PushListOfValuesItemId(0u);
    roSettings.SetValue(SettingIdentifier(koFirst).PushFeature(DataModelIds::FEAT_INSERT_AFTER_PAGE_NUMBER),
                        OdqUniquePtr<AttributeValue>(new IntegerValue(static_cast<int>(uiAfterPage))));
    roSettings.SetValue(SettingIdentifier(koFirst).PushFeature(DataModelIds::FEAT_INSERT_COUNT),
                        OdqUniquePtr<AttributeValue>(new IntegerValue(static_cast<int>(uiQuantity))));
    roSettings.SetValue(
        SettingIdentifier(koFirst).PushFeature(DataModelIds::FEAT_PAGE_INSERTS_AFTER_INDEX),
        OdqUniquePtr<AttributeValue>(new IntegerValue(0)));
  }
  const uint32_t uiEntries = roSettings.GetNumberOfChildren(koOtherPageList);
  // Counted once and then advanced by hand for entries that were read, so skipped ones leave no
  // gap: with 2 entries here and the middle one of 3 unreadable, the new ones become 2 and 3.
  uint32_t uiNext = roSettings.GetNumberOfChildren(GetPageListId());
  for (uint32_t j = 0; j < uiEntries; ++j) {
    uint32_t uiAfterPage = 0, uiQuantity = 1;
    int32_t iUnused = 0;
    if (!ReadPageListEntry(koOtherPageList, uiIndex, j, uiAfterPage, uiQuantity, iUnused)) continue;
    // The order stored with the other insert is dropped, and the mapper places the entry again.
    const EntryPtr shpoEntry = PlaceEntry(uiAfterPage, uiQuantity, uiNext, InsertPageMappingItem::kUnplaced);
    WritePageListEntry(uiNext, *shpoEntry);
    ++uiNext;
  }
  // The new entries are already stored, so UpdatePagesInSettings has nothing to rewrite.
  SetProcessingStatus(PROCESSING_STATUS_UNCHANGED);
}

// Writes the order alone, at the entry's settings index, which must therefore match the stored
// list.
void InsertItem::UpdatePageIndex(EntryPtr shpoEntry) {
  GetSettings().SetValue(SettingIdentifier(GetPageListEntryId(shpoEntry->GetSettingsIndex()))
                             .PushFeature(DataModelIds::FEAT_PAGE_INSERTS_AFTER_INDEX),
                         OdqUniquePtr<AttributeValue>(new IntegerValue(shpoEntry->GetOrder())));
  SetProcessingStatus(PROCESSING_STATUS_MODIFIED);
}

// Takes the entry from the mapper and from memory, not from the settings. The status carries the
// rest: without entries the whole insert is to be deleted, otherwise UpdatePagesInSettings
// rewrites the list. Passing the pointer by value keeps the entry alive after the erase.
void InsertItem::DeletePageEntry(EntryPtr shpoEntry, bool fKeepOrderPositions) {
  m_roMapper.DeleteInsert(shpoEntry, fKeepOrderPositions);
  // The entry itself when this item holds it, else the first equal one.
  auto it = std::find_if(m_vPageEntries.begin(), m_vPageEntries.end(),
                         [&](const EntryPtr& kshpo) { return kshpo.get() == shpoEntry.get(); });
  // Reached when the caller holds a different object with the same values, so the search by
  // address finds nothing.
  if (it == m_vPageEntries.end())
    it = std::find_if(m_vPageEntries.begin(), m_vPageEntries.end(),
                      [&](const EntryPtr& kshpo) { return *kshpo == *shpoEntry; });
  if (it != m_vPageEntries.end()) m_vPageEntries.erase(it);
  SetProcessingStatus(m_vPageEntries.empty() ? PROCESSING_STATUS_TO_BE_DELETED : PROCESSING_STATUS_MODIFIED);
}

// Orders are changed by the mapper, not by the item, here and in DemoteInsert.
void InsertItem::PromoteInsert(EntryPtr shpoEntry) { m_roMapper.PromoteInsert(std::move(shpoEntry)); }

void InsertItem::DemoteInsert(EntryPtr shpoEntry) { m_roMapper.DemoteInsert(std::move(shpoEntry)); }

// Acts on MODIFIED alone; an insert to be deleted is left as it is. The list is emptied and
// written anew because entries may have gone from the middle: after deleting number 1 of 0 to 2,
// the remaining two become 0 and 1. Stored entries that could not be read disappear as well.
bool InsertItem::UpdatePagesInSettings() {
  if (GetProcessingStatus() != PROCESSING_STATUS_MODIFIED) return false;
  GetSettings().DeleteAllValues(GetPageListId());
  AddPageDataToSettings();
  return true;
}

// The rows share the entries through their pointers instead of copying them.
void InsertItem::AddSummaryItemsToSummaryItemList(SpecialPagesSummaryItemList& roSummary) const {
  for (const EntryPtr& kshpo : m_vPageEntries)
    roSummary.AddSummaryItem(std::make_unique<InsertSummaryItem>(kshpo));
}

// Ignores where and how many pages are inserted, in both stored forms, besides the features given.
// Two inserts that differ only in that, one after page 2 and five after page 9, count as the same.
bool InsertItem::AreSettingsTheSameExceptFor(SettingIdentifier oOther,
                                             const std::vector<OdqSharedPtr<SettingId>>& krvFeatures) const {
  std::vector<OdqSharedPtr<SettingId>> vIgnored;
  vIgnored.reserve(krvFeatures.size() + 3);
  // The features are copied as FeatureId; a setting of another type in krvFeatures makes the cast
  // to a reference throw std::bad_cast.
  for (const OdqSharedPtr<SettingId>& kshpo : krvFeatures)
    vIgnored.push_back(OdqSharedPtr<SettingId>(new FeatureId(dynamic_cast<const FeatureId&>(*kshpo))));
  for (DataModelIds::tagFeatureEnum e :
       {DataModelIds::FEAT_INSERT_AFTER_PAGE_NUMBER, DataModelIds::FEAT_INSERT_COUNT,
        DataModelIds::FEAT_PAGE_INSERTS_PAGES_COL})
    vIgnored.push_back(OdqSharedPtr<SettingId>(new FeatureId(e)));
  return GetSettings().AreEqualValuesExcept(m_oFeatureIdWithContext, oOther, vIgnored);
}

// Gives a heading for the insert, then one indented line per page entry.
CXString InsertItem::GetDumpDisplayString(bool fVerbose) const {
  CXString cs = CXString::FormatString(u"InsertItem page data for %s:\n",
                                       SpecialPageItem::GetDumpDisplayString(fVerbose).GetLpcwstr());
  for (const EntryPtr& kshpo : m_vPageEntries)
    cs += CXString::FormatString(u"\t%s\n", kshpo->GetDumpDisplayString(fVerbose).GetLpcwstr());
  return cs;
}
