/*
 * Turns the device's tray collection into a display order by giving each tray value a fixed number
 * and sorting on it. A rebuild reads the controller family and the trays from the feature
 * services, sorts temporary entries, and keeps only each tray's index in the collection. The
 * lookups work on that kept list, so it must be built once with a resort before they find
 * anything.
 */
#include "UITraySorter.h"

#include <vector>

#include "DataModelFeatureServices.h"
#include "FeatureId.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "OptionFeatureRef.h"
#include "OrdanDebugMsg.h"
#include "SettingIdentifier.h"
#include "ValueId.h"

namespace {

namespace DM = DataModelIds;

// The feeds of trays 1 to 4, feed 1 to 8 each.
constexpr int32_t kaaTraySorterFeeds[4][8] = {
    {DM::VAL_MEDIA_TRAY1_FEED1, DM::VAL_MEDIA_TRAY1_FEED2, DM::VAL_MEDIA_TRAY1_FEED3, DM::VAL_MEDIA_TRAY1_FEED4,
     DM::VAL_MEDIA_TRAY1_FEED5, DM::VAL_MEDIA_TRAY1_FEED6, DM::VAL_MEDIA_TRAY1_FEED7, DM::VAL_MEDIA_TRAY1_FEED8},
    {DM::VAL_MEDIA_TRAY2_FEED1, DM::VAL_MEDIA_TRAY2_FEED2, DM::VAL_MEDIA_TRAY2_FEED3, DM::VAL_MEDIA_TRAY2_FEED4,
     DM::VAL_MEDIA_TRAY2_FEED5, DM::VAL_MEDIA_TRAY2_FEED6, DM::VAL_MEDIA_TRAY2_FEED7, DM::VAL_MEDIA_TRAY2_FEED8},
    {DM::VAL_MEDIA_TRAY3_FEED1, DM::VAL_MEDIA_TRAY3_FEED2, DM::VAL_MEDIA_TRAY3_FEED3, DM::VAL_MEDIA_TRAY3_FEED4,
     DM::VAL_MEDIA_TRAY3_FEED5, DM::VAL_MEDIA_TRAY3_FEED6, DM::VAL_MEDIA_TRAY3_FEED7, DM::VAL_MEDIA_TRAY3_FEED8},
    {DM::VAL_MEDIA_TRAY4_FEED1, DM::VAL_MEDIA_TRAY4_FEED2, DM::VAL_MEDIA_TRAY4_FEED3, DM::VAL_MEDIA_TRAY4_FEED4,
     DM::VAL_MEDIA_TRAY4_FEED5, DM::VAL_MEDIA_TRAY4_FEED6, DM::VAL_MEDIA_TRAY4_FEED7, DM::VAL_MEDIA_TRAY4_FEED8},
};

// One tray during a sort. The index is the tray's place in the device's collection and is all that
// outlives the sort; the family is the same in each entry of one run.
struct TraySorterEntry {
  int32_t iIndex;
  DM::tagValueEnum eTray;
  DM::tagValueEnum eFamily;
};

}  // namespace

// Lower numbers are shown earlier. The bands follow one another without overlap, so a new kind of
// tray needs a free number or a shift of all the bands after it.
int32_t UITraySorter::getSortPosition(DM::tagValueEnum eTray, DM::tagValueEnum eControllerFamily) {
  const int32_t ki = static_cast<int32_t>(eTray);
  // The bypass tray is the one whose place depends on the controller: 0 puts it before tray 1, 9
  // puts it right after tray 8.
  if (ki == DM::VAL_MEDIA_BYPASS_TRAY) return static_cast<int32_t>(eControllerFamily) == DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE ? 0 : 9;
  if (ki >= DM::VAL_MEDIA_TRAY_1 && ki <= DM::VAL_MEDIA_TRAY_8) return ki - DM::VAL_MEDIA_TRAY_1 + 1;
  if (ki == DM::VAL_MEDIA_POST_FUSER_INSERTER) return 10;
  if (ki == DM::VAL_MEDIA_TRAY_9) return 11;
  if (ki == DM::VAL_MEDIA_WRAP_COVER_INSERTER) return 12;
  if (ki >= DM::VAL_MEDIA_FEEDER_1 && ki <= DM::VAL_MEDIA_FEEDER_8) return 13 + (ki - DM::VAL_MEDIA_FEEDER_1);
  // The feeds take 21 to 52, eight to a tray. Feed 3 of tray 2 is found at n = 1, m = 2 and gets
  // 21 + 8 + 2 = 31.
  for (int n = 0; n < 4; ++n)
    for (int m = 0; m < 8; ++m)
      if (kaaTraySorterFeeds[n][m] == ki) return 21 + 8 * n + m;
  // Inserts a of trays 1 to 4 are 9458 to 9461, inserts b 9462 to 9465.
  if (ki >= DM::VAL_MEDIA_TRAY1_INSERT_A && ki <= DM::VAL_MEDIA_TRAY4_INSERT_A) return 53 + 2 * (ki - DM::VAL_MEDIA_TRAY1_INSERT_A);
  // The factor 2 interleaves the two kinds, so both inserts of a tray stand together: for tray 2,
  // insert a (9459) gets 55 and insert b (9463) gets 56.
  if (ki >= DM::VAL_MEDIA_TRAY1_INSERT_B && ki <= DM::VAL_MEDIA_TRAY4_INSERT_B) return 54 + 2 * (ki - DM::VAL_MEDIA_TRAY1_INSERT_B);
  if (ki == DM::VAL_MEDIA_INSERTER_A || ki == DM::VAL_MEDIA_INSERTER_B) return 61 + (ki - DM::VAL_MEDIA_INSERTER_A);
  // The numbers up to 66 are free for this range; a span of more than four values would run into
  // the finisher tray at 67.
  if (ki >= DM::VAL_MEDIA_TRAY_A1_1 && ki <= DM::VAL_MEDIA_TRAY_T2) return 63 + (ki - DM::VAL_MEDIA_TRAY_A1_1);
  if (ki == DM::VAL_MEDIA_TRAY1_FINISHER_A) return 67;
  if (ki == DM::VAL_MEDIA_MANUAL) return 68;
  if (ki == DM::VAL_UNSPECIFIED) return 69;
  // The dump of a run-time number that no value holds would throw inside the
  // check's arguments and cost the report its text.
  const CXString kcsDump = ki <= DM::VAL_FIRST_DYNAMIC_ENUM_VALUE || ValueId::DoesValueIdExist(eTray)
                               ? ValueId(eTray).GetDumpDisplayString(false)
                               : CXString::FormatString(u"<no value> %ld (0x%lx)", static_cast<long>(ki),
                                                        static_cast<unsigned long>(ki));
  X_ASSERT((false), u"Unknown tray (%ld, 0x%lx) %s", static_cast<long>(ki), static_cast<unsigned long>(ki),
           kcsDump.GetLpcwstr());
  return 69;
}

// The new order is built in a local list and copied over at the end. Whatever was sorted before is
// dropped first, so an empty tray collection leaves an empty list.
void UITraySorter::sortTrayList() {
  m_liSorted.clear();
  const auto keFamily =
      m_roServices.GetOptionFeature(SettingIdentifier(DM::FEAT_PRINTER_CONTROLLER_FAMILY)).GetValue().GetValueEnum();
  const ListOfValuesRef koTrays = m_roServices.GetListOfValues(SettingIdentifier(DM::FEAT_INPUT_TRAYS_COL));
  const FeatureId koName(DM::FEAT_TRAY_NAME);
  std::list<TraySorterEntry> lWorking;
  for (unsigned int i = 0; i < koTrays.GetNumItems(); ++i) {
    const DM::tagValueEnum keTray = koTrays.GetListOfFeatures(i).GetOptionFeature(koName).GetValue().GetValueEnum();
    lWorking.push_back(TraySorterEntry{static_cast<int32_t>(i), keTray, keFamily});
  }
  // std::list::sort is a stable merge sort: trays of one position keep the
  // device's order.
  lWorking.sort([](const TraySorterEntry& kroA, const TraySorterEntry& kroB) {
    // The comparison must stay strictly less: two trays with equal numbers have to compare false
    // both ways, or the sort's ordering rule is broken.
    return getSortPosition(kroA.eTray, kroA.eFamily) < getSortPosition(kroB.eTray, kroB.eFamily);
  });
  for (const TraySorterEntry& kro : lWorking) m_liSorted.push_back(kro.iIndex);
}

// The reference is to the member itself, so a later resort changes what an earlier caller holds
// and invalidates its iterators. Without a resort before it, false gives an empty list.
const std::list<int32_t>& UITraySorter::getSortedTrayList(bool fResort) {
  if (fResort) sortTrayList();
  return m_liSorted;
}

int UITraySorter::getNthItemFromList(int n) {
  if (n >= 0 && static_cast<size_t>(n) < m_liSorted.size()) {
    auto it = m_liSorted.begin();
    std::advance(it, n);
    return *it;
  }
  X_ASSERT((false), u"Asking for element beyond end of list!");
  return -1;
}

// The reverse of getNthItemFromList: with the sorted list 2, 0, 1, position 0 is found at index 1,
// and item 1 is 0 again. A miss is an ordinary answer here and is not reported.
int UITraySorter::getListPositionOfItemN(int iPosition) {
  int i = 0;
  for (int32_t k : m_liSorted) {
    if (k == iPosition) return i;
    ++i;
  }
  return -1;
}
