/*
 * Compares a custom summary molecule with the plain summary it derives from, both running over the
 * same data and model. While the correction is the custom one their texts must agree; with another
 * correction the custom molecule must be blank. The model is changed after both are active, so the
 * texts have to follow it without a further call to the molecules.
 */
#include <gtest/gtest.h>

#include <string>

#include "../../Handlers/tests/HandlerTestModel.h"
#include "../../MoleculesGeneric/tests/PickOneTestPage.h"
#include "DataModelVocabulary.h"
#include "UIColorAdjustmentsSummaryMolecule.h"
#include "UIControlIdGenerator.h"
#include "UIDefinitionRecords.h"
#include "UIDescriptors.h"
#include "UIEditControl.h"
#include "UIEntryDefinitionRecords.h"
#include "UIServices.h"

TEST(UIColorAdjustmentsSummaryMoleculeTest, BlankUnlessTheCorrectionIsTheCustomOne) {
  using namespace handlertest;
  HandlerModel oModel;
  DataModelManager& ro = oModel.Build([](SourceDataIntegratorInterfaces& r) {
    Supported(r, u"", {u"color-adjustment-set", u"kvnd-color-output-correction"});
    NumOptions(r, u"color-adjustment-set",
               {DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SRGB, DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_CUSTOM_COLOR_CORRECTION},
               DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_CUSTOM_COLOR_CORRECTION);
    NumOptions(r, u"kvnd-color-output-correction", {DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SRGB, DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SWOP},
               DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SWOP);
  });
  UISummaryItemRecord aItems[1] = {UISummaryItemRecord{143, 0}};
  UISummaryRecord oSummary{40, 0, 0, nullptr, 0, aItems, 1};
  UIControlRecord aControls[1] = {UIControlRecord{10, 143, &oSummary}};
  UIMoleculeRecord oRecord{77, 6, 0, 1, 0, 0, 0, aControls, 1, nullptr, 0, nullptr};
  UIMoleculeData oData(&oRecord);
  UIControlIdGenerator oIds;
  UIServices oServices;
  pickonetest::TestPage oPage;
  // Both molecules are built from this one struct, so a difference in their texts can come only
  // from their classes.
  const _UIMoleculeInitStruct koInit{&oData, &oIds, nullptr, &oServices, nullptr, &ro, nullptr, &oModel.Product(),
                                     ro.GetFeatures(), nullptr};
  UIColorAdjustmentsSummaryMolecule o(koInit);
  UISummaryMolecule oPlain(koInit);
  for (UISummaryMolecule* p : {static_cast<UISummaryMolecule*>(&o), &oPlain}) {
    p->setLocationAndWidth(POINT{5, 5}, 150);
    p->initialize(oPage.hwnd(), oPage.font(), oPage.font(), nullptr);
    p->activate();
  }
  // Reads the edit control anew at each call, so the checks see the text as it stands after the
  // latest option change.
  auto text = [](UISummaryMolecule& r) { return std::u16string(static_cast<LPCWSTR>(r.getEditControl()->getText())); };
  // Checked first because two blank texts would also pass the comparison that follows.
  EXPECT_FALSE(text(oPlain).empty());
  EXPECT_EQ(text(o), text(oPlain));  // the custom correction: the summary's own text
  oModel.SetOptionNum(u"color-adjustment-set", DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SRGB);
  EXPECT_TRUE(text(o).empty());
  oModel.SetOptionNum(u"color-adjustment-set", DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_CUSTOM_COLOR_CORRECTION);
  // Changes the output correction while the custom correction is back in force; the two texts must
  // still agree, whatever the new wording is.
  oModel.SetOptionNum(u"kvnd-color-output-correction", DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SRGB);
  EXPECT_EQ(text(o), text(oPlain));
  o.deactivate();
  oPlain.deactivate();
}
