#pragma once
// The rows of the special-pages summary of one job in page order, and a
// cursor to walk them. Rows refer into the services they were made from.
#include <memory>
#include <vector>

#include "HubmodelExport.h"

class SpecialPageSummaryItem;
class SpecialPagesServices;

class HUBMODEL_API SpecialPagesSummaryItemList {
 public:
  typedef std::vector<std::shared_ptr<SpecialPageSummaryItem>> ItemVector;

  SpecialPagesSummaryItemList();
  ~SpecialPagesSummaryItemList();

  // Replaces the rows by those of the chosen kinds, stably sorted into page
  // order. This portion of the services has no covers.
  void PopulateFromSpecialPages(const SpecialPagesServices& kroServices, bool fCovers, bool fExceptions,
                                bool fInserts);
  // Appends, unsorted.
  void AddSummaryItem(std::unique_ptr<SpecialPageSummaryItem> apoItem);
  static bool LessPage(const std::shared_ptr<SpecialPageSummaryItem>& kshpoA,
                       const std::shared_ptr<SpecialPageSummaryItem>& kshpoB);

  bool IsEmpty() const { return m_vItems.empty(); }
  uint32_t GetSize() const { return static_cast<uint32_t>(m_vItems.size()); }
  const ItemVector& GetItemList() const { return m_vItems; }
  ItemVector& GetItemList() { return m_vItems; }
  void ResetIndex() const { m_stCursor = 0; }
  bool HasMoreItems() const { return m_stCursor < m_vItems.size(); }
  // The row at the cursor, which moves on; ask HasMoreItems first.
  const SpecialPageSummaryItem& GetNextItem() const;

  SpecialPagesSummaryItemList(const SpecialPagesSummaryItemList&) = delete;
  SpecialPagesSummaryItemList& operator=(const SpecialPagesSummaryItemList&) = delete;

 private:
  ItemVector m_vItems;
  mutable size_t m_stCursor = 0;
};
