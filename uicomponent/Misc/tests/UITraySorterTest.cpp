// The display order of the device's input trays.
#include <gtest/gtest.h>

#include <list>

#include "../../Handlers/tests/HandlerTestModel.h"
#include "ListOfValuesRef.h"
#include "RecordedReports.h"
#include "UITraySorter.h"
#include "ValueId.h"

namespace {

using namespace handlertest;
namespace DM = DataModelIds;

// The table uses plain numbers, so the casts to the enum are kept here.
int32_t TrayPosition(int iTray, int iFamily = DM::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR) {
  return UITraySorter::getSortPosition(static_cast<DM::tagValueEnum>(iTray), static_cast<DM::tagValueEnum>(iFamily));
}

// The family can change a tray's place: 7151 comes at 0 for family 8434 but at 9 for 8431, behind
// 7153 at 1.
TEST(UITraySorterTest, SortPositionsFollowTheTable) {
  const struct {
    int iTray, iFamily, iPosition;
  } kaCases[] = {{7151, 8434, 0}, {7151, 8431, 9},   {7153, 8431, 1},   {7160, 8431, 8},   {8260, 8431, 10},
                 {7161, 8431, 11}, {11007, 8431, 12}, {9480, 8431, 13},  {9487, 8431, 20},  {9450, 8431, 21},
                 {11083, 8431, 28}, {9451, 8431, 29}, {11086, 8431, 52}, {9458, 8431, 53},  {9462, 8431, 54},
                 {9461, 8431, 59}, {9465, 8431, 60},  {9488, 8431, 61},  {9489, 8431, 62},  {11135, 8431, 63},
                 {11138, 8431, 66}, {9490, 8431, 67}, {9163, 8431, 68},  {5001, 8431, 69}};
  recordedreports::ClearReports();
  for (const auto& k : kaCases) EXPECT_EQ(TrayPosition(k.iTray, k.iFamily), k.iPosition) << k.iTray;
  // No row may raise the report, not even 5001 at position 69. That position alone therefore does
  // not mean an unknown tray.
  EXPECT_EQ(recordedreports::CountReports(u"Unknown tray"), 0u);
  // This tray shares position 69 but is reported, with its number in decimal and hexadecimal: 7162
  // is 0x1bfa.
  EXPECT_EQ(TrayPosition(DM::VAL_MEDIA_HIGH_CAPACITY_FEEDER), 69);
  EXPECT_EQ(recordedreports::CountReports(u"Unknown tray (7162, 0x1bfa)"), 1u);
  // A run-time number that no value of this thread holds keeps the report's text.
  constexpr int kiUnheld = DM::VAL_FIRST_DYNAMIC_ENUM_VALUE + 900000;
  // The check below depends on this number being unheld, so the test stops here if some value
  // already has it.
  ASSERT_FALSE(ValueId::DoesValueIdExist(static_cast<DM::tagValueEnum>(kiUnheld)));
  EXPECT_EQ(TrayPosition(kiUnheld), 69);
  EXPECT_EQ(recordedreports::CountReports(
                CXString::FormatString(u"Unknown tray (%d, 0x%x)", kiUnheld, kiUnheld).GetLpcwstr()),
            1u);
}

// Both families get the same five trays in the same device order, so a difference in the result
// comes from the family alone.
TEST(UITraySorterTest, TheDevicesTraysAreListedInDisplayOrderAndUnknownOnesKeepTheirOrderAtTheEnd) {
  for (int iFamily : {8434, 8431}) {
    SCOPED_TRACE(iFamily);
    // A new model for each family starts with an empty tray collection, which the first checks
    // need.
    HandlerModel o;
    o.Build([](SourceDataIntegratorInterfaces& ro) {
      Supported(ro, u"", {u"input-trays-col", u"kvnd-printer-controller-family"});
      Supported(ro, u"input-trays-col", {u"tray-name"});
      NumOptions(ro, u"kvnd-printer-controller-family", {DM::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR, DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE},
                 DM::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR);
      NumOptions(ro, u"input-trays-col/tray-name",
                 {DM::VAL_MEDIA_LARGE_FORMAT, DM::VAL_MEDIA_MANUAL, DM::VAL_MEDIA_TRAY_1, DM::VAL_MEDIA_BYPASS_TRAY,
                  DM::VAL_MEDIA_HIGH_CAPACITY_FEEDER},
                 0);
    });
    o.SetOptionNum(u"kvnd-printer-controller-family", iFamily);
    UITraySorter oSorter(o.Model());
    EXPECT_TRUE(oSorter.getSortedTrayList(false).empty());
    recordedreports::ClearReports();
    // With no trays, even index 0 is past the end: the answer is -1 and one report is made.
    EXPECT_EQ(oSorter.getNthItemFromList(0), -1);
    EXPECT_EQ(recordedreports::CountReports(u"Asking for element beyond end of list!"), 1u);
    const ListOfValuesRef koTrays = o.Model().GetListOfValues(Path(u"input-trays-col"));
    // The order of creation is the device order, and the sorted list holds these indexes, not tray
    // numbers.
    for (int i : {7163, 9163, 7153, 7151, 7162})
      koTrays.CreateListOfFeatures().GetOptionFeature(Feat(u"tray-name")).SetValue(ValueId(static_cast<DM::tagValueEnum>(i)),
                                                                                  true, false);
    // Device order: 0 large-format, 1 manual, 2 tray-1, 3 bypass, 4 high-capacity-feeder.
    const std::list<int32_t> klExpected = iFamily == 8434 ? std::list<int32_t>{3, 2, 1, 0, 4} : std::list<int32_t>{2, 3, 1, 0, 4};
    // The same sorter was asked while the collection was empty, so this call must pick up the
    // trays added since then.
    EXPECT_EQ(oSorter.getSortedTrayList(true), klExpected);
    EXPECT_EQ(oSorter.getNthItemFromList(1), iFamily == 8434 ? 2 : 3);
    // This lookup runs the other way, from device index to display position; an index that is not
    // in the list gives -1.
    EXPECT_EQ(oSorter.getListPositionOfItemN(4), 4);
    EXPECT_EQ(oSorter.getListPositionOfItemN(7), -1);
    recordedreports::ClearReports();
    // Valid positions are 0 to 4. One past the end and a negative one are both refused, and both
    // are reported.
    EXPECT_EQ(oSorter.getNthItemFromList(5), -1);
    EXPECT_EQ(oSorter.getNthItemFromList(-1), -1);
    EXPECT_EQ(recordedreports::CountReports(u"Asking for element beyond end of list!"), 2u);
  }
}

}  // namespace
