#pragma once
// One page entry of an insert: its insert, the page after which its sheets
// go (0: before the first page), the number of sheets, its index in the
// insert's stored page list, and its position among all inserts after the
// same page (-1 while unplaced). Shared by the insert, the insert page
// mapper and summary rows; the insert must outlive every use of it.
#include <cstdint>

#include "CXString.h"
#include "HubmodelExport.h"

class InsertItem;

class HUBMODEL_API InsertPageMappingItem {
 public:
  static constexpr int32_t kUnplaced = -1;

  InsertPageMappingItem(InsertItem& roItem, uint32_t uiAfterPage, uint32_t uiQuantity,
                        uint32_t uiSettingsIndex, int32_t iOrder);

  InsertItem& GetInsertItem() const { return m_roItem; }
  uint32_t GetAfterPage() const { return m_uiAfterPage; }
  uint32_t GetQuantity() const { return m_uiQuantity; }
  uint32_t GetSettingsIndex() const { return m_uiSettingsIndex; }
  void SetSettingsIndex(uint32_t uiSettingsIndex) { m_uiSettingsIndex = uiSettingsIndex; }
  int32_t GetOrder() const { return m_iOrder; }
  void SetOrder(int32_t iOrder) { m_iOrder = iOrder; }

  // After page, quantity and position; the insert and the index do not count.
  bool operator==(const InsertPageMappingItem& kroOther) const;
  // By after page, then by position.
  bool operator<(const InsertPageMappingItem& kroOther) const;
  CXString GetDumpDisplayString(bool fVerbose) const;

 private:
  InsertItem& m_roItem;
  uint32_t m_uiAfterPage;
  uint32_t m_uiQuantity;
  uint32_t m_uiSettingsIndex;
  int32_t m_iOrder;
};
