#pragma once
// The order of the inserts of one insert list: for every page after which
// inserts stand (ascending), their page entries in the order the printer
// puts them in, each entry's position kept equal to its place once
// rationalized. Whenever it moves an entry that is placed, the entry's
// insert writes the new position to the settings. A page stays in the map
// with an empty list after its last entry is deleted. Failed checks are
// reported and leave the map as it was.
#include <cstdint>
#include <list>
#include <map>

#include "CXString.h"
#include "HubmodelExport.h"
#include "InsertPageMappingItem.h"
#include "OdqSharedPtr.h"

class HUBMODEL_API InsertPageMapper {
 public:
  typedef OdqSharedPtr<InsertPageMappingItem> EntryPtr;
  typedef std::list<EntryPtr> EntryList;

  InsertPageMapper();
  ~InsertPageMapper();
  InsertPageMapper(const InsertPageMapper&) = delete;
  InsertPageMapper& operator=(const InsertPageMapper&) = delete;

  uint32_t GetTotalInsertsAfterPage(uint32_t uiAfterPage) const;
  // An unplaced entry goes last after its page; a placed one before the
  // first entry there whose position is equal or greater. Its position.
  int32_t AddInsert(EntryPtr shpoInsert);
  // The first entry equal to this one; without keep, the entries behind it
  // move up one position and are written.
  void DeleteInsert(EntryPtr shpoInsert, bool fKeepOrderPositions);
  void DeleteAllInserts() { m_oInsertPageOrderMap.clear(); }
  // Exchanges the entry with the one in front of it, or behind it.
  void PromoteInsert(EntryPtr shpoInsert);
  void DemoteInsert(EntryPtr shpoInsert);
  // Positions 0, 1, 2 ... in list order after every page; only the entries
  // whose position changed are written. True when any changed.
  bool RationalizeOrderPositionsForAllEntries();
  // Takes this very entry out without writing anything (a read that failed).
  void ForgetInsert(const InsertPageMappingItem* kpoInsert);
  // True when an entry after page 0 is held.
  bool HasInsertsBeforePageOne() const { return GetTotalInsertsAfterPage(0) > 0; }
  const std::map<uint32_t, EntryList>& GetMap() const { return m_oInsertPageOrderMap; }

  CXString GetDumpDisplayString(bool fVerbose) const;

 private:
  std::map<uint32_t, EntryList> m_oInsertPageOrderMap;
};
