/*
 * Keeps, for each after page, a list of the page entries that the insert items share, and changes
 * their positions. Moves use an entry's position as its index in the list, so they rely on
 * positions running 0, 1, 2 without gaps or repeats. Adding, and deleting with positions kept, may
 * break that for a while; RationalizeOrderPositionsForAllEntries restores it. The mapper does not
 * write settings itself: when it moves or renumbers an entry it sets the position first and then
 * calls UpdatePageIndex on the item that owns it.
 */
#include "InsertPageMapper.h"

#include <algorithm>
#include <deque>
#include <iterator>
#include <vector>

#include "InsertItem.h"
#include "OrdanAssert.h"

InsertPageMapper::InsertPageMapper() = default;

InsertPageMapper::~InsertPageMapper() = default;

uint32_t InsertPageMapper::GetTotalInsertsAfterPage(uint32_t uiAfterPage) const {
  auto itMap = m_oInsertPageOrderMap.find(uiAfterPage);
  return itMap == m_oInsertPageOrderMap.end() ? 0 : static_cast<uint32_t>(itMap->second.size());
}

// A negative position asks for the last place; another one is kept as given, even if it leaves a
// gap. Nothing is written to the settings and no other entry is renumbered, so the caller has to
// rationalize when positions may clash.
int32_t InsertPageMapper::AddInsert(EntryPtr shpoInsert) {
  auto itMap = m_oInsertPageOrderMap.find(shpoInsert->GetAfterPage());
  if (itMap == m_oInsertPageOrderMap.end()) {
    if (shpoInsert->GetOrder() < 0) shpoInsert->SetOrder(0);
    m_oInsertPageOrderMap[shpoInsert->GetAfterPage()].push_back(shpoInsert);
    return shpoInsert->GetOrder();
  }
  EntryList& rlst = itMap->second;
  if (shpoInsert->GetOrder() < 0) {
    shpoInsert->SetOrder(static_cast<int32_t>(rlst.size()));
    rlst.push_back(shpoInsert);
    return shpoInsert->GetOrder();
  }
  // The new entry goes in front of one with the same position. Adding position 1 to 0, 1, 2 gives
  // 0, 1 (new), 1, 2, which rationalizing turns into 0, 1, 2, 3 with the new entry still second.
  auto it = std::find_if(rlst.begin(), rlst.end(),
                         [&](const EntryPtr& kshpo) { return kshpo->GetOrder() >= shpoInsert->GetOrder(); });
  rlst.insert(it, shpoInsert);
  return shpoInsert->GetOrder();
}

void InsertPageMapper::DeleteInsert(EntryPtr shpoInsert, bool fKeepOrderPositions) {
  auto itMap = m_oInsertPageOrderMap.find(shpoInsert->GetAfterPage());
  if (itMap == m_oInsertPageOrderMap.end()) {
    ORDAN_CHECK_FAIL_(Assert, "( itMap != m_oInsertPageOrderMap.end() )", true);
    return;
  }
  EntryList& rlst = itMap->second;
  // Entries are compared by value here, not by address as in ForgetInsert. The lookup starts from
  // the entry's after page, which must still be the one it was added under.
  auto itFound =
      std::find_if(rlst.begin(), rlst.end(), [&](const EntryPtr& kshpo) { return *kshpo == *shpoInsert; });
  const bool bFoundItemToDelete = itFound != rlst.end();
  if (!bFoundItemToDelete) {
    ORDAN_CHECK_FAIL_(Assert, "( bFoundItemToDelete )", true);
    return;
  }
  if (!fKeepOrderPositions) {
    // The entries behind take their new positions while the deleted one is still in the list.
    // Deleting B from A 0, B 1, C 2, D 3 starts at 1: C gets 1 and D gets 2, and both are written.
    int32_t iPosition = static_cast<int32_t>(std::distance(rlst.begin(), itFound));
    for (auto it = std::next(itFound); it != rlst.end(); ++it, ++iPosition) {
      (*it)->SetOrder(iPosition);
      (*it)->GetInsertItem().UpdatePageIndex(*it);
    }
  }
  // The list stays in the map even when it becomes empty, so finding a page there does not mean
  // that it has inserts.
  rlst.erase(itFound);
}

void InsertPageMapper::PromoteInsert(EntryPtr shpoInsert) {
  const int32_t iOrderOfItemToBePromoted = shpoInsert->GetOrder();
  if (iOrderOfItemToBePromoted <= 0) {
    ORDAN_CHECK_FAIL_(Assert, "( iOrderOfItemToBePromoted > 0 )", true);
    return;
  }
  auto itMap = m_oInsertPageOrderMap.find(shpoInsert->GetAfterPage());
  if (itMap == m_oInsertPageOrderMap.end()) {
    ORDAN_CHECK_FAIL_(Assert, "( itMap != m_oInsertPageOrderMap.end() )", true);
    return;
  }
  EntryList& rlst = itMap->second;
  // With gaps in the positions an entry's position can lie beyond the end of its list; it is then
  // left where it is, without a report.
  if (static_cast<size_t>(iOrderOfItemToBePromoted) >= rlst.size()) return;
  auto itPromoted = std::next(rlst.begin(), iOrderOfItemToBePromoted);
  auto itInFront = std::prev(itPromoted);
  const EntryPtr shpoItemToBePromoted = *itPromoted;
  const EntryPtr shpoItemInFront = *itInFront;
  if (shpoItemToBePromoted->GetOrder() != shpoInsert->GetOrder())
    ORDAN_CHECK_FAIL_(Assert, "( shpoItemToBePromoted->GetOrder() == shpoInsert->GetOrder() )", true);
  shpoItemToBePromoted->SetOrder(iOrderOfItemToBePromoted - 1);
  shpoItemInFront->SetOrder(iOrderOfItemToBePromoted);
  // Splicing relinks the node, so the iterators stay valid. For A 0, B 1, C 2, promoting C leaves
  // A 0, C 1, B 2. Both entries changed position, so both are written below, which may involve two
  // different items.
  rlst.splice(itInFront, rlst, itPromoted);
  shpoItemToBePromoted->GetInsertItem().UpdatePageIndex(shpoItemToBePromoted);
  shpoItemInFront->GetInsertItem().UpdatePageIndex(shpoItemInFront);
}

void InsertPageMapper::DemoteInsert(EntryPtr shpoInsert) {
  auto itMap = m_oInsertPageOrderMap.find(shpoInsert->GetAfterPage());
  if (itMap == m_oInsertPageOrderMap.end()) {
    ORDAN_CHECK_FAIL_(Assert, "( itMap != m_oInsertPageOrderMap.end() )", true);
    return;
  }
  EntryList& rlst = itMap->second;
  const int32_t iOrderOfItemToBeDemoted = shpoInsert->GetOrder();
  // The size is cast before 1 is taken off, so an empty list gives -1 and is refused like the last
  // position.
  if (iOrderOfItemToBeDemoted < 0 || iOrderOfItemToBeDemoted >= static_cast<int32_t>(rlst.size()) - 1) {
    ORDAN_CHECK_FAIL_(Assert, "( iOrderOfItemToBeDemoted < (int)(itMap->second.size()-1) )", true);
    return;
  }
  auto itDemoted = std::next(rlst.begin(), iOrderOfItemToBeDemoted);
  auto itBehind = std::next(itDemoted);
  const EntryPtr shpoItemToBeDemoted = *itDemoted;
  const EntryPtr shpoItemBehind = *itBehind;
  if (shpoItemToBeDemoted->GetOrder() != shpoInsert->GetOrder())
    ORDAN_CHECK_FAIL_(Assert, "( shpoItemToBeDemoted->GetOrder() == shpoInsert->GetOrder() )", true);
  shpoItemToBeDemoted->SetOrder(iOrderOfItemToBeDemoted + 1);
  shpoItemBehind->SetOrder(iOrderOfItemToBeDemoted);
  // Moving the entry behind to the front of the demoted one gives the same exchange: demoting A in
  // A 0, B 1 leaves B 0, A 1.
  rlst.splice(itDemoted, rlst, itBehind);
  shpoItemToBeDemoted->GetInsertItem().UpdatePageIndex(shpoItemToBeDemoted);
  shpoItemBehind->GetInsertItem().UpdatePageIndex(shpoItemBehind);
}

// Replaces each position by its rank after the page: 0, 2, 5 becomes 0, 1, 2. Equal positions take
// their ranks in list order, and only entries whose position really changes are written. The
// result tells whether there was such a change.
bool InsertPageMapper::RationalizeOrderPositionsForAllEntries() {
  bool fChanged = false;
  for (auto& rPage : m_oInsertPageOrderMap) {
    EntryList& rlst = rPage.second;
    std::vector<int32_t> viPositions;
    for (const EntryPtr& kshpo : rlst) viPositions.push_back(kshpo->GetOrder());
    std::sort(viPositions.begin(), viPositions.end());
    bool fInPlace = true;
    for (size_t i = 0; i < viPositions.size() && fInPlace; ++i)
      fInPlace = viPositions[i] == static_cast<int32_t>(i);
    if (fInPlace) continue;
    // Each position's ranks, lowest first: equal positions rank one after another.
    std::map<int32_t, std::deque<int32_t>> mapReorderingMap;
    for (size_t i = 0; i < viPositions.size(); ++i)
      mapReorderingMap[viPositions[i]].push_back(static_cast<int32_t>(i));
    for (const EntryPtr& kshpo : rlst) {
      auto iterReorderingEntry = mapReorderingMap.find(kshpo->GetOrder());
      if (iterReorderingEntry != mapReorderingMap.end() && iterReorderingEntry->second.empty())
        iterReorderingEntry = mapReorderingMap.end();
      X_VERIFY((iterReorderingEntry != mapReorderingMap.end()),
               u"Something badly wrong with the algorithm. Can't find a match for this order value (%ld) in "
               u"the map!",
               static_cast<LONG>(kshpo->GetOrder()));
      if (iterReorderingEntry == mapReorderingMap.end()) continue;
      // An entry gets its new position only after its old one was looked up, so the entries still
      // to come are found by the positions counted above. Taking the rank out keeps two entries
      // from sharing one.
      const int32_t iRank = iterReorderingEntry->second.front();
      iterReorderingEntry->second.pop_front();
      if (iRank == kshpo->GetOrder()) continue;
      kshpo->SetOrder(iRank);
      kshpo->GetInsertItem().UpdatePageIndex(kshpo);
      fChanged = true;
    }
  }
  return fChanged;
}

void InsertPageMapper::ForgetInsert(const InsertPageMappingItem* kpoInsert) {
  // Searches the lists of all pages by address, so it needs nothing from the entry itself. The
  // positions of the others are neither closed up nor written.
  for (auto& rPage : m_oInsertPageOrderMap)
    rPage.second.remove_if([kpoInsert](const EntryPtr& kshpo) { return kshpo.get() == kpoInsert; });
}

CXString InsertPageMapper::GetDumpDisplayString(bool fVerbose) const {
  CXString cs(u"InsertPageMapper contents:\n");
  for (const auto& krPage : m_oInsertPageOrderMap) {
    // A page whose inserts were all deleted still prints its heading, with no lines under it.
    cs += CXString::FormatString(u"\tAfter Page %ld:\n", static_cast<LONG>(krPage.first));
    for (const EntryPtr& kshpo : krPage.second)
      cs += CXString::FormatString(u"\t\t%s\n", kshpo->GetDumpDisplayString(fVerbose).GetLpcwstr());
  }
  return cs;
}
