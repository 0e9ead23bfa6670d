#include "NamedPaperItemList.h"

#include <algorithm>

#include "DataModelFeatureServices.h"
#include "DataModelVocabulary.h"
#include "ListOfValuesItemId.h"
#include "OrdanAssert.h"
#include "SelectedNamedPaperItems.h"
#include "Settings.h"
#include "ValueId.h"

namespace {

// The sequence and cursor as they stood before a store change; put back when
// the store refuses it.
class NamedPaperListRollback {
 public:
  NamedPaperListRollback(NamedPaperItemList::ItemSequence& rvshpoItems, size_t& ruiCursor)
      : m_rvshpoItems(rvshpoItems), m_ruiCursor(ruiCursor), m_vshpoSaved(rvshpoItems), m_uiSavedCursor(ruiCursor) {}
  void Restore() {
    m_rvshpoItems.swap(m_vshpoSaved);
    m_ruiCursor = m_uiSavedCursor;
  }

 private:
  NamedPaperItemList::ItemSequence& m_rvshpoItems;
  size_t& m_ruiCursor;
  NamedPaperItemList::ItemSequence m_vshpoSaved;
  size_t m_uiSavedCursor;
};

}  // namespace

NamedPaperItemList::NamedPaperItemList(DataModelFeatureServices& roFeatureServices, Settings& roSettings,
                                       bool fUserPapers)
    : m_roFeatureServices(roFeatureServices),
      m_roSettings(roSettings),
      m_fUserPapers(fUserPapers),
      m_oListFeatureIdWithContext(NamedPaperItem::GetListFeatureIdWithContext(fUserPapers)) {}

NamedPaperItemList::NamedPaperItemList(const NamedPaperItemList& kroOther)
    : m_roFeatureServices(kroOther.m_roFeatureServices),
      m_roSettings(kroOther.m_roSettings),
      m_fUserPapers(kroOther.m_fUserPapers),
      m_oListFeatureIdWithContext(kroOther.m_oListFeatureIdWithContext) {
  AssignNamedPaperItems(kroOther);
  m_uiCursor = 0;
}

NamedPaperItemList& NamedPaperItemList::operator=(const NamedPaperItemList& kroOther) {
  if (this == &kroOther) return *this;
  AssignNamedPaperItems(kroOther);
  m_uiCursor = 0;
  return *this;
}

NamedPaperItemList::~NamedPaperItemList() = default;

NamedPaperItem* NamedPaperItemList::GetNextItemPtr() {
  if (m_uiCursor >= m_vshpoItems.size()) return nullptr;
  return m_vshpoItems[m_uiCursor++].get();
}

const NamedPaperItem* NamedPaperItemList::GetNextItemPtr() const {
  if (m_uiCursor >= m_vshpoItems.size()) return nullptr;
  return m_vshpoItems[m_uiCursor++].get();
}

void NamedPaperItemList::ReinitializeFromSettings() {
  RemoveAllListItems();
  if (!m_roSettings.IsSpecified(m_oListFeatureIdWithContext)) return;
  const unsigned int uiEntries = m_roSettings.GetNumberOfChildren(m_oListFeatureIdWithContext);
  m_vshpoItems.reserve(uiEntries);
  for (unsigned int ui = 0; ui < uiEntries; ++ui)
    AddItemToEndOfList(OdqUniquePtr<NamedPaperItem>(new NamedPaperItem(m_roSettings, ui, m_fUserPapers)));
  // A device's paper catalog comes in the device's own order.
  if (m_fUserPapers || !m_roFeatureServices.IsFeatureSupported(
                           SettingIdentifier(DataModelIds::FEAT_PRIV_UI_PAPER_CATALOG), true))
    SortList();
}

void NamedPaperItemList::SortList() {
  // The order of LessPaper, with each name's display string looked up once
  // rather than at every comparison.
  struct Keyed {
    const CXString* kpcsName;
    OdqSharedPtr<NamedPaperItem> shpoItem;
  };
  std::vector<Keyed> vKeyed;
  vKeyed.reserve(m_vshpoItems.size());
  for (OdqSharedPtr<NamedPaperItem>& rshpo : m_vshpoItems)
    vKeyed.push_back(Keyed{&rshpo->GetName().GetDisplayString(), std::move(rshpo)});
  std::stable_sort(vKeyed.begin(), vKeyed.end(), [](const Keyed& kroFirst, const Keyed& kroSecond) {
    return kroFirst.kpcsName->CompareNoCase(kroSecond.kpcsName->GetLpcwstr()) < 0;
  });
  for (size_t ui = 0; ui < vKeyed.size(); ++ui) m_vshpoItems[ui] = std::move(vKeyed[ui].shpoItem);
}

void NamedPaperItemList::AddNamedPaper(const NamedPaperItem& kroItem) {
  InsertItemInSortedOrder(OdqUniquePtr<NamedPaperItem>(new NamedPaperItem(kroItem)));
}

void NamedPaperItemList::DeleteItem(const NamedPaperItem* kpoItem) {
  if (kpoItem == nullptr) return;
  // The item may go with its removal.
  const SettingIdentifier oDeleted(kpoItem->GetFeatureIdWithContext());
  NamedPaperListRollback oRollback(m_vshpoItems, m_uiCursor);
  RemoveItemFromList(kpoItem);
  try {
    m_roSettings.DeleteValue(oDeleted);
  } catch (...) {
    oRollback.Restore();
    throw;
  }
  FixItemMappingsDueToDelete(GetItemIndex(oDeleted));
}

void NamedPaperItemList::DeleteItems(const SelectedNamedPaperItems& kroSelectedItems) {
  std::vector<SettingIdentifier> voDeleted;
  NamedPaperListRollback oRollback(m_vshpoItems, m_uiCursor);
  RemoveItemsFromList(kroSelectedItems, voDeleted);
  if (voDeleted.empty()) return;
  try {
    DeleteItemsFromSettings(voDeleted);
  } catch (...) {
    oRollback.Restore();
    throw;
  }
  FixItemMappingsDueToDeletes(voDeleted);
}

void NamedPaperItemList::DeleteAllItems() {
  RemoveAllListItems();
  DeleteAllItemsFromSettings();
}

void NamedPaperItemList::EditAndCreateNamedPaper(const SelectedNamedPaperItems& roSelectedItems,
                                                 const ValueId& kroName, OdqUniquePtr<NamedPaperItem> apoNewItem) {
  X_ASSERT(roSelectedItems.AreAnySelected(),
           u"NamedPaperItemList::EditAndCreateNamedPaper: This method should never be called when there are no "
           u"items selected!");
  if (roSelectedItems.GetNumberSelected() != 1) {
    X_UNREACHABLE(u"Currently not allowing multiple NamedPapers to be edited simultaneously.");
    return;
  }
  std::vector<SettingIdentifier> voDeleted;
  NamedPaperListRollback oRollback(m_vshpoItems, m_uiCursor);
  RemoveItemsFromList(roSelectedItems, voDeleted);
  try {
    apoNewItem->SetNameInSettings(kroName);
    // The copy owns the new entry from here on; the caller's item goes.
    InsertItemInSortedOrder(OdqUniquePtr<NamedPaperItem>(new NamedPaperItem(*apoNewItem)));
    if (!voDeleted.empty()) DeleteItemsFromSettings(voDeleted);
  } catch (...) {
    oRollback.Restore();
    throw;
  }
  if (!voDeleted.empty()) FixItemMappingsDueToDeletes(voDeleted);
}

bool NamedPaperItemList::operator==(const NamedPaperItemList& kroOther) const {
  if (m_vshpoItems.size() != kroOther.m_vshpoItems.size()) return false;
  for (size_t ui = 0; ui < m_vshpoItems.size(); ++ui)
    if (!(*m_vshpoItems[ui] == *kroOther.m_vshpoItems[ui])) return false;
  return true;
}

bool NamedPaperItemList::LessPaper(const OdqSharedPtr<NamedPaperItem>& krshpoFirst,
                                   const OdqSharedPtr<NamedPaperItem>& krshpoSecond) {
  return *krshpoFirst < *krshpoSecond;
}

unsigned int NamedPaperItemList::GetItemIndex(const SettingIdentifier& kroFeatureIdWithContext) {
  if (!kroFeatureIdWithContext.IsLeafAListOfValuesItemId()) {
    X_VERIFY((kroFeatureIdWithContext.IsLeafAListOfValuesItemId()),
             u"The specified FeatureIdWithContext does not contain a ListOfValuesItemId as its leaf AttributeId! %s",
             kroFeatureIdWithContext.GetDumpDisplayString().GetLpcwstr());
    return 0;
  }
  return kroFeatureIdWithContext.GetLeafListOfValuesItemIdIndex();
}

NamedPaperItem& NamedPaperItemList::AddItemToEndOfList(OdqUniquePtr<NamedPaperItem> apoItem) {
  m_vshpoItems.emplace_back(apoItem.release());
  return *m_vshpoItems.back();
}

NamedPaperItem& NamedPaperItemList::InsertItemInSortedOrder(OdqUniquePtr<NamedPaperItem> apoItem) {
  const NamedPaperItem& kroNew = *apoItem;
  const auto it = std::find_if(m_vshpoItems.begin(), m_vshpoItems.end(), [&](const OdqSharedPtr<NamedPaperItem>& kr) {
    return !kr->IsTemporary() && kroNew < *kr;
  });
  if (it == m_vshpoItems.end()) return AddItemToEndOfList(std::move(apoItem));
  const size_t uiPosition = static_cast<size_t>(it - m_vshpoItems.begin());
  // A cursor behind the place keeps standing on its item.
  if (m_uiCursor > uiPosition) ++m_uiCursor;
  return **m_vshpoItems.emplace(it, apoItem.release());
}

size_t NamedPaperItemList::RemoveItemFromList(const NamedPaperItem* kpoItem) {
  const size_t uiPosition = FindItem(kpoItem);
  if (uiPosition == m_vshpoItems.size()) return uiPosition;
  m_vshpoItems.erase(m_vshpoItems.begin() + static_cast<std::ptrdiff_t>(uiPosition));
  m_uiCursor = uiPosition;
  return uiPosition;
}

size_t NamedPaperItemList::FindItem(const NamedPaperItem* kpoItem) const {
  const auto it = std::find_if(m_vshpoItems.begin(), m_vshpoItems.end(),
                               [&](const OdqSharedPtr<NamedPaperItem>& kr) { return kr.get() == kpoItem; });
  return static_cast<size_t>(it - m_vshpoItems.begin());
}

void NamedPaperItemList::RemoveItemsFromList(const SelectedNamedPaperItems& kroSelectedItems,
                                             std::vector<SettingIdentifier>& rvoFeatureIdsWithContext) {
  // A paper selected twice is read again after its removal: the removed
  // items live until the walk is over.
  ItemSequence vshpoRemoved;
  kroSelectedItems.ResetIndex();
  while (kroSelectedItems.HasMoreSelectedItems()) {
    const NamedPaperItem& kroItem = kroSelectedItems.GetNextSelectedItem();
    rvoFeatureIdsWithContext.push_back(kroItem.GetFeatureIdWithContext());
    const size_t uiPosition = FindItem(&kroItem);
    if (uiPosition == m_vshpoItems.size()) continue;
    vshpoRemoved.push_back(m_vshpoItems[uiPosition]);
    RemoveItemFromList(&kroItem);
  }
}

void NamedPaperItemList::RemoveAllListItems() {
  m_vshpoItems.clear();
  m_uiCursor = 0;
}

void NamedPaperItemList::DeleteItemsFromSettings(const std::vector<SettingIdentifier>& krvoFeatureIdsWithContext) {
  std::vector<ListOfValuesItemId> voItems;
  voItems.reserve(krvoFeatureIdsWithContext.size());
  for (const SettingIdentifier& kro : krvoFeatureIdsWithContext) voItems.emplace_back(GetItemIndex(kro));
  m_roSettings.DeleteSpecificValues(m_oListFeatureIdWithContext, voItems);
}

void NamedPaperItemList::DeleteAllItemsFromSettings() { m_roSettings.DeleteAllValues(m_oListFeatureIdWithContext); }

void NamedPaperItemList::MapItemToIndex(NamedPaperItem& roItem, unsigned int uiIndex) const {
  SettingIdentifier oPath(m_oListFeatureIdWithContext);
  oPath.PushListOfValuesItemId(uiIndex);
  roItem.SetFeatureIdWithContext(oPath);
}

void NamedPaperItemList::FixItemMappings(unsigned int uiFirstIndex, size_t uiFirstPosition, size_t uiEndPosition) {
  for (size_t ui = uiFirstPosition; ui < uiEndPosition && ui < m_vshpoItems.size(); ++ui)
    MapItemToIndex(*m_vshpoItems[ui], uiFirstIndex + static_cast<unsigned int>(ui - uiFirstPosition));
}

void NamedPaperItemList::FixItemMappingsDueToDelete(unsigned int uiDeletedIndex) {
  for (const OdqSharedPtr<NamedPaperItem>& kr : m_vshpoItems) {
    const unsigned int uiIndex = GetItemIndex(kr->GetFeatureIdWithContext());
    if (uiIndex > uiDeletedIndex) MapItemToIndex(*kr, uiIndex - 1);
  }
}

void NamedPaperItemList::FixItemMappingsDueToDeletes(const std::vector<SettingIdentifier>& krvoDeleted) {
  // The store deletes an index named twice once.
  std::vector<unsigned int> vuiDeleted;
  vuiDeleted.reserve(krvoDeleted.size());
  for (const SettingIdentifier& kro : krvoDeleted) vuiDeleted.push_back(GetItemIndex(kro));
  std::sort(vuiDeleted.begin(), vuiDeleted.end());
  vuiDeleted.erase(std::unique(vuiDeleted.begin(), vuiDeleted.end()), vuiDeleted.end());
  for (const OdqSharedPtr<NamedPaperItem>& kr : m_vshpoItems) {
    const unsigned int uiIndex = GetItemIndex(kr->GetFeatureIdWithContext());
    const auto uiBefore =
        static_cast<unsigned int>(std::lower_bound(vuiDeleted.begin(), vuiDeleted.end(), uiIndex) - vuiDeleted.begin());
    if (uiBefore != 0) MapItemToIndex(*kr, uiIndex - uiBefore);
  }
}

void NamedPaperItemList::FixAllItemMappings() { FixItemMappings(0, 0, m_vshpoItems.size()); }

void NamedPaperItemList::AssignNamedPaperItems(const NamedPaperItemList& kroOther) {
  RemoveAllListItems();
  m_vshpoItems.reserve(kroOther.m_vshpoItems.size());
  for (const OdqSharedPtr<NamedPaperItem>& kr : kroOther.m_vshpoItems)
    AddItemToEndOfList(OdqUniquePtr<NamedPaperItem>(new NamedPaperItem(*kr)));
}
