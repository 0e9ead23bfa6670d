#pragma once
// The rows of the special-pages summary of one job in page order, and a
// cursor to walk them (a walk begins with ResetIndex). The list owns its
// rows; the rows refer into the special pages services they were made from.
#include <cstdint>
#include <memory>
#include <vector>

#include "HubmodelExport.h"
#include "OdqSharedPtr.h"
#include "SpecialPageSummaryItem.h"

class SpecialPagesServices;

class HUBMODEL_API SpecialPagesSummaryItemList {
 public:
  typedef OdqSharedPtr<SpecialPageSummaryItem, SpecialPageSummaryItemCompare> ItemPtr;
  typedef std::vector<ItemPtr> ItemVector;

  SpecialPagesSummaryItemList();
  ~SpecialPagesSummaryItemList();

  // Replaces the rows by those of the chosen kinds (covers, then exception
  // ranges, then inserts, each in its list's order), stably sorted into page
  // order. A kind not asked for is not created in the services.
  void PopulateFromSpecialPages(const SpecialPagesServices& kroServices, bool fCovers, bool fExceptions,
                                bool fInserts);
  // Takes the row over and appends it, unsorted.
  void AddSummaryItem(std::unique_ptr<SpecialPageSummaryItem> apoItem);
  static bool LessPage(ItemPtr shpoA, ItemPtr shpoB);

  bool IsEmpty() const { return m_vItems.empty(); }
  uint32_t GetSize() const { return static_cast<uint32_t>(m_vItems.size()); }
  const ItemVector& GetItemList() const { return m_vItems; }
  ItemVector& GetItemList() { return m_vItems; }
  void ResetIndex() const { m_stCursor = 0; }
  bool HasMoreItems() const { return m_stCursor < m_vItems.size(); }
  // The row at the cursor, which moves on; ask HasMoreItems first.
  const SpecialPageSummaryItem& GetNextItem() const;
  SpecialPageSummaryItem& GetNextItem();
  void Dump(bool) const {}

  SpecialPagesSummaryItemList(const SpecialPagesSummaryItemList&) = delete;
  SpecialPagesSummaryItemList& operator=(const SpecialPagesSummaryItemList&) = delete;

 private:
  ItemVector m_vItems;
  mutable size_t m_stCursor = 0;
};
