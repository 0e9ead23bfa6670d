/*
 * Builds molecules from local records and a modelled printer, then checks their reaction to the
 * colour mode and to the device's colour capability. One test takes a molecule with two groups
 * through construction, placement, initialize, activate and deactivate, and feeds it mode events
 * through the data model in between. The other asks a freshly constructed molecule whether it
 * needs to exist, with no window involved. The records are linked by raw pointers, so they have to
 * outlive the molecules built over them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "../../Handlers/tests/HandlerTestModel.h"
#include "../../MoleculesGeneric/tests/PickOneTestPage.h"
#include "EventNotification.h"
#include "RecordedReports.h"
#include "UIColorAdjustmentsMolecule.h"
#include "UIDefinitionRecords.h"
#include "UIDescriptors.h"
#include "UINaturalLanguageColorHandler.h"

namespace {

// Two stacked groups of one text each, the first 20 high, the second 30.
struct CmGroups {
  // The links run from the texts up to the outer record and point into this object's own arrays. A
  // copy would still point at the members of the original.
  CmGroups() {
    for (int i = 0; i < 2; ++i) {
      aTexts[i] = UITextRecord{0, 0, 20 + 10 * i, 0, reinterpret_cast<UITextField>(u"Slider"), 0, 0};
      aControls[i] = UIControlRecord{12, 1, &aTexts[i]};
      aTextMolecules[i] = UIMoleculeRecord{16, 6, 0, 2, 0, 0, 0, &aControls[i], 1, nullptr, 0, nullptr};
      aGroups[i] = UIMoleculeRecord{1, 6, 0, 2, 0, 0, 0, nullptr, 0, &aTextMolecules[i], 1, nullptr};
    }
    // Stacked children (kind 1 data); the pages give kind 79 its groups in columns.
    oRecord = UIMoleculeRecord{1, 6, 0, 2, 0, 0, 0, nullptr, 0, aGroups, 2, nullptr};
  }
  UITextRecord aTexts[2]{};
  UIControlRecord aControls[2]{};
  UIMoleculeRecord aTextMolecules[2]{};
  UIMoleculeRecord aGroups[2]{};
  UIMoleculeRecord oRecord{};
};

}  // namespace

TEST(UIColorAdjustmentsMoleculeTest, TheColourModeShowsOneGroupAndItsEventToggles) {
  using namespace handlertest;
  HandlerModel oModel;
  UINaturalLanguageColorHandler oHandler(oModel.Product());
  // Just the adjustment collection is declared as supported here. The colour mode read in the loop
  // below is not in that list; the handler is the other thing given to Build.
  DataModelManager& ro = oModel.Build([](SourceDataIntegratorInterfaces& r) { Supported(r, u"", {u"natural-language-adjustment-col"}); },
                                      {&oHandler});
  CmGroups oGroups;
  UIMoleculeData oData(&oGroups.oRecord);
  UIControlIdGenerator oIds;
  UIServices oServices;
  pickonetest::TestPage oPage;
  UIColorAdjustmentsMolecule o(_UIMoleculeInitStruct{&oData, &oIds, nullptr, &oServices, nullptr, &ro, nullptr,
                                                     &oModel.Product(), ro.GetFeatures(), nullptr});
  ASSERT_NE(o.getFirstChild(), nullptr);
  ASSERT_NE(o.getSecondChild(), nullptr);
  // The groups are 20 and 30 high; a height of 30 rather than 50 means they share one area instead
  // of being stacked.
  EXPECT_EQ(o.getSize().cy, 30);
  o.setLocationAndWidth(POINT{5, 5}, 100);
  EXPECT_EQ(o.getFirstChild()->getLocation().y, o.getSecondChild()->getLocation().y);
  o.initialize(oPage.hwnd(), oPage.font(), oPage.font(), nullptr);
  o.activate();
  struct Step {
    int iMode;
    bool fFirstShown;
  };
  EXPECT_TRUE(o.getFirstChild()->isShown());
  EXPECT_FALSE(o.getSecondChild()->isShown());
  // The steps depend on each other: the same event is sent twice, and the second one has to undo
  // the first, 10566 and then back to 10565.
  for (const Step& k : {Step{10566, false}, Step{10565, true}}) {
    ro.ProcessEvent(EventNotification(EventId(DataModelIds::EVENT_CHANGE_COLOR_MODE)));
    EXPECT_EQ(oModel.Option(u"kvnd-priv-nl-color-mode"), k.iMode);
    EXPECT_EQ(o.getFirstChild()->isShown(), k.fFirstShown);
    EXPECT_EQ(o.getSecondChild()->isShown(), !k.fFirstShown);
  }
  o.deactivate();
  // One composite child only: reported.
  recordedreports::ClearReports();
  // The first molecule was built over this same record, so the count is cut to one only after that
  // molecule is deactivated.
  oGroups.oRecord.iChildCount = 1;
  UIMoleculeData oOne(&oGroups.oRecord);
  UIColorAdjustmentsMolecule oShort(_UIMoleculeInitStruct{&oOne, &oIds, nullptr, &oServices, nullptr, &ro, nullptr,
                                                          &oModel.Product(), ro.GetFeatures(), nullptr});
  EXPECT_EQ(recordedreports::CountReports(u"(iCount == 2)"), 1u);
}

TEST(UIColorAdjustmentsMoleculeTest, BlackAndWhiteSlidersExistWithLightnessOrDarknessOnAMonoDevice) {
  using namespace handlertest;
  // On a mono device either slider alone is enough, and no slider gives 0. On a colour device a
  // supported slider still gives 0.
  const struct {
    bool fColorDevice;
    const char16_t* pszSlider;
    int iExpected;
  } kaCases[] = {{false, u"adjust-lightness", 1}, {false, u"adjust-bw-darkness-value", 1}, {false, nullptr, 0},
                 {true, u"adjust-lightness", 0}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.iExpected);
    HandlerModel oModel;
    DataModelManager& ro = oModel.Build([&k](SourceDataIntegratorInterfaces& r) {
      Supported(r, u"", {u"kvnd-colorcapability"});
      if (k.pszSlider != nullptr) Supported(r, u"", {k.pszSlider});
      // Both capabilities are on offer in all cases; the last argument alone tells a colour device
      // from a mono one.
      NumOptions(r, u"kvnd-colorcapability",
                 {DataModelIds::VAL_COLORCAPABILITY_COLORCAP_COLOR, DataModelIds::VAL_COLORCAPABILITY_COLORCAP_MONO},
                 k.fColorDevice ? DataModelIds::VAL_COLORCAPABILITY_COLORCAP_COLOR : DataModelIds::VAL_COLORCAPABILITY_COLORCAP_MONO);
    });
    UIMoleculeRecord oRecord{70, 6, 0, 1, 0, 0, 0, nullptr, 0, nullptr, 0, nullptr};
    UIMoleculeData oData(&oRecord);
    UIControlIdGenerator oIds;
    UIServices oServices;
    UIBWSlidersMolecule o(_UIMoleculeInitStruct{&oData, &oIds, nullptr, &oServices, nullptr, &ro, nullptr,
                                                &oModel.Product(), ro.GetFeatures(), nullptr});
    EXPECT_EQ(o.needsToExist(), k.iExpected);
  }
}
