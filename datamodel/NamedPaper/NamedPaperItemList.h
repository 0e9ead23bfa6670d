#pragma once
// The in-memory view of one named-paper list of the current settings (the
// printer's or the user's): one shared item per store entry, in the order of
// the paper names (display strings without regard to letter case, stable),
// except the printer's list of a device with a paper catalog, which keeps
// store order. A cursor walks the items; every walk, read-only ones too,
// moves it. Adding, editing and deleting change the store and keep each
// item's path on its own entry: a deletion moves an item's index down by
// the number of deleted entries before its own. A deletion the store
// refuses leaves the list as it was and passes the store's exception on.
#include <cstddef>
#include <vector>

#include "HubmodelExport.h"
#include "NamedPaperItem.h"
#include "OdqSharedPtr.h"
#include "OdqUniquePtr.h"
#include "SettingIdentifier.h"

class DataModelFeatureServices;
class NamedPaperServices;
class SelectedNamedPaperItems;
class Settings;
class ValueId;

class HUBMODEL_API NamedPaperItemList {
 public:
  typedef std::vector<OdqSharedPtr<NamedPaperItem>> ItemSequence;

  // An empty list of the user's or the printer's papers.
  NamedPaperItemList(DataModelFeatureServices& roFeatureServices, Settings& roSettings, bool fUserPapers);
  // Copies of the other's items (not in a job, without device findings);
  // the cursor is on the first.
  NamedPaperItemList(const NamedPaperItemList& kroOther);
  // The items become copies of the other's; services, store and kind stay.
  NamedPaperItemList& operator=(const NamedPaperItemList& kroOther);
  virtual ~NamedPaperItemList();

  Settings& GetSettings() const { return m_roSettings; }
  bool IsUserPaperList() const { return m_fUserPapers; }
  const SettingIdentifier& GetListFeatureIdWithContext() const { return m_oListFeatureIdWithContext; }

  bool IsEmpty() const { return m_vshpoItems.empty(); }
  unsigned long GetSize() const { return m_vshpoItems.size(); }
  // By identity.
  bool ContainsItem(const NamedPaperItem* kpoItem) const { return FindItem(kpoItem) != m_vshpoItems.size(); }

  void ResetIndex() const { m_uiCursor = 0; }
  bool HasMoreItems() const { return m_uiCursor < m_vshpoItems.size(); }
  // Only while HasMoreItems.
  NamedPaperItem& GetNextItem() { return *m_vshpoItems[m_uiCursor++]; }
  const NamedPaperItem& GetNextItem() const { return *m_vshpoItems[m_uiCursor++]; }
  // Null, without moving, past the end.
  NamedPaperItem* GetNextItemPtr();
  const NamedPaperItem* GetNextItemPtr() const;

  // Rebuilds the items from the store and orders them.
  void ReinitializeFromSettings();
  // Orders the items by name, stably; paths and store stay.
  void SortList();
  // Inserts a copy of the item in name order; the store is not touched.
  void AddNamedPaper(const NamedPaperItem& kroItem);
  // Deletes the item's entry (also of an item of another list) and moves
  // the items behind it in this list down one index. Null does nothing.
  void DeleteItem(const NamedPaperItem* kpoItem);
  // Removes the selected items and deletes their entries in one step.
  void DeleteItems(const SelectedNamedPaperItems& kroSelectedItems);
  // Every item and every entry.
  void DeleteAllItems();
  // Replaces the one selected paper by the new item under the name: the new
  // item's entry (made by the caller) takes the name, a copy of the item
  // joins the list in name order, and the selected entry is deleted. Any
  // other number selected is reported and changes nothing.
  void EditAndCreateNamedPaper(const SelectedNamedPaperItems& roSelectedItems, const ValueId& kroName,
                               OdqUniquePtr<NamedPaperItem> apoNewItem);

  bool IsEqual(const NamedPaperItemList& kroOther) const { return *this == kroOther; }
  // Same number of items with equal names, position by position.
  bool operator==(const NamedPaperItemList& kroOther) const;
  void Dump(bool) const {}

  // The first item's name sorts before the second's.
  static bool LessPaper(const OdqSharedPtr<NamedPaperItem>& krshpoFirst,
                        const OdqSharedPtr<NamedPaperItem>& krshpoSecond);
  // The index on the path's leaf; a leaf without one is reported and gives 0.
  static unsigned int GetItemIndex(const SettingIdentifier& kroFeatureIdWithContext);

 protected:
  friend class NamedPaperServices;

  // Positions are indexes into the sequence; the end position is its size.
  NamedPaperItem& AddItemToEndOfList(OdqUniquePtr<NamedPaperItem> apoItem);
  // Before the first non-temporary item whose name follows the new one's,
  // else at the end; temporary items never decide the place.
  NamedPaperItem& InsertItemInSortedOrder(OdqUniquePtr<NamedPaperItem> apoItem);
  // The position the item stood at (the cursor goes there), or the end.
  size_t RemoveItemFromList(const NamedPaperItem* kpoItem);
  size_t FindItem(const NamedPaperItem* kpoItem) const;
  // Walks the selection with its own cursor; each selected item's path is
  // collected and the item removed.
  void RemoveItemsFromList(const SelectedNamedPaperItems& kroSelectedItems,
                           std::vector<SettingIdentifier>& rvoFeatureIdsWithContext);
  // The items go; the store is not touched.
  void RemoveAllListItems();
  // The entries at the paths' indexes under the list path, in one call.
  void DeleteItemsFromSettings(const std::vector<SettingIdentifier>& krvoFeatureIdsWithContext);
  // The entries go; the items stay.
  void DeleteAllItemsFromSettings();
  // The items in [first, end) get indexes uiFirstIndex, uiFirstIndex + 1, ...
  void FixItemMappings(unsigned int uiFirstIndex, size_t uiFirstPosition, size_t uiEndPosition);
  void FixItemMappingsDueToDelete(unsigned int uiDeletedIndex);
  // Each item moves down by the number of deleted entries before its own.
  void FixItemMappingsDueToDeletes(const std::vector<SettingIdentifier>& krvoDeleted);
  void FixAllItemMappings();
  void AssignNamedPaperItems(const NamedPaperItemList& kroOther);

 private:
  // The item with the list path and the index.
  void MapItemToIndex(NamedPaperItem& roItem, unsigned int uiIndex) const;

  DataModelFeatureServices& m_roFeatureServices;
  Settings& m_roSettings;
  ItemSequence m_vshpoItems;
  mutable size_t m_uiCursor = 0;
  bool m_fUserPapers;
  SettingIdentifier m_oListFeatureIdWithContext;
};
