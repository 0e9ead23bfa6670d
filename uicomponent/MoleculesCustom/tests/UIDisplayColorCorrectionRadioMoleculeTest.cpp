/*
 * Builds the radio group for six pairs of driver language and controller family and checks that
 * choice 6017 is there only for 7360 or 7361 together with 8431. The model and the records offer
 * all three choices in each case, so a missing one was left out by the molecule itself. The
 * records point to one another and are declared before the molecule, so they outlive it. Only the
 * full height is carried from case to case, for the last check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../../Handlers/tests/HandlerTestModel.h"
#include "DataModelVocabulary.h"
#include "UIControlIdGenerator.h"
#include "UIDefinitionRecords.h"
#include "UIDescriptors.h"
#include "UIDisplayColorCorrectionRadioMolecule.h"
#include "UIOptionEntry.h"
#include "UIServices.h"

TEST(UIDisplayColorCorrectionRadioMoleculeTest, NoneOnlyWhereTheDeviceHonoursIt) {
  using namespace handlertest;
  const struct {
    int iPdl;
    int iFamily;
    bool fNone;
  } kaCases[] = {{7363, 8431, false}, {7363, 8430, false}, {7360, 8430, false}, {7361, 8430, false},
                 {7360, 8431, true},  {7361, 8431, true}};
  // Stays 0 unless some case offers the third choice, so the check after the loop cannot pass
  // without one.
  int iFullHeight = 0;
  for (const auto& k : kaCases) {
    SCOPED_TRACE(testing::Message() << k.iPdl << " " << k.iFamily);
    HandlerModel oModel;
    DataModelManager& ro = oModel.Build([&k](SourceDataIntegratorInterfaces& r) {
      Supported(r, u"", {u"color-adjustment-set", u"kvnd-driver-pdl", u"kvnd-printer-controller-family"});
      NumOptions(r, u"color-adjustment-set",
                 {DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SRGB, DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_NONE, DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SWOP},
                 DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SRGB);
      NumOptions(r, u"kvnd-driver-pdl",
                 {DataModelIds::VAL_DRIVER_PDL_PS, DataModelIds::VAL_DRIVER_PDL_PCLXL, DataModelIds::VAL_DRIVER_PDL_PCL5}, k.iPdl);
      NumOptions(r, u"kvnd-printer-controller-family",
                 {DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS, DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR}, k.iFamily);
    });
    std::vector<UIOptionDataRecord> vOptions;
    for (int32_t i : {6012, 6017, 6061}) vOptions.push_back(UIOptionDataRecord{i, reinterpret_cast<UITextField>(u"Choice"), 0, 0, 0, 0, 0});
    UIRadioRecord oRadio{vOptions.data(), 3, 10, 2, 0, 0, 0, 0};
    UIControlRecord oControl{3, 673, &oRadio};
    UIMoleculeRecord oRecord{299, 6, 0, 1, 0, 0, 0, &oControl, 1, nullptr, 0, nullptr};
    UIMoleculeData oData(&oRecord);
    UIControlIdGenerator oIds;
    UIServices oServices;
    UIDisplayColorCorrectionRadioMolecule o(_UIMoleculeInitStruct{&oData, &oIds, nullptr, &oServices, nullptr, &ro, nullptr,
                                                                  &oModel.Product(), ro.GetFeatures(), nullptr});
    const UIOptionEntryList& kl = o.getOptionEntries();
    const bool kfNone = std::any_of(kl.begin(), kl.end(), [](const UIOptionEntry* p) { return p->valueEnum == 6017; });
    EXPECT_EQ(kfNone, k.fNone);
    if (k.fNone) iFullHeight = o.getSize().cy;
    EXPECT_EQ(kl.size(), k.fNone ? 3u : 2u);
    // Two rows with one gap are 2 × 10 + 2 = 22 high, so the group closes up and leaves no hole
    // where the third row was.
    EXPECT_EQ(o.getSize().cy, k.fNone ? 34 : 22);
  }
  // A row shorter without it: the full group of three rows is 3 × 10 + 2 × 2 high.
  EXPECT_EQ(iFullHeight, 34);
}
