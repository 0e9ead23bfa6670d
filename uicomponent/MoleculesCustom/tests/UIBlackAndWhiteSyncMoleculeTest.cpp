/*
 * Tests the molecule that offers to switch the driver to black and white when the application asks
 * for grey scale. Each test builds a model from product map data and option defaults, creates the
 * molecule on it and sends it the offer message. Depending on the product, the offer switches the
 * colour setting at once or waits for an answer, which arrives as a boolean setting followed by an
 * event. The outcome is read from the colour setting: 6012 before the switch, 6018 after it.
 */
#include <gtest/gtest.h>

#include "../../Handlers/tests/HandlerDialogLauncher.h"
#include "../../Handlers/tests/HandlerTestModel.h"
#include "BooleanFeatureRef.h"
#include "EventNotification.h"
#include "UIBlackAndWhiteSyncMolecule.h"
#include "UIControlIdGenerator.h"
#include "UIDefinitionRecords.h"
#include "UIDescriptors.h"
#include "UIEventProcessor.h"
#include "UIServices.h"

namespace {

// The facts that decide whether the molecule exists: the product's map data, the colour mode the
// application asks for, the job type, and whether application and driver are already kept in step.
struct BsCase {
  const char16_t* pszMap;
  int iAppMode;
  int iJobType;
  bool fSyncOn;
};

// The sync molecule on a model of the case; fn runs with it.
template <class Fn>
void BsWith(const BsCase& k, Fn fn) {
  using namespace handlertest;
  // The model, the records, the services and the molecule are all locals, so they live just as
  // long as the call to fn; nothing fn receives may be kept after it returns.
  HandlerModel oModel(k.pszMap);
  DataModelManager& ro = oModel.Build([&k](SourceDataIntegratorInterfaces& r) {
    Supported(r, u"", {u"color-adjustment-set", u"kvnd-ms-color-mode", u"kvnd-job-type",
                       u"kvnd-priv-ui-use-ordan-black-and-white"});
    NumOptions(r, u"color-adjustment-set",
               {DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SRGB, DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_MONOCHROME_GRAYSCALE}, DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SRGB);
    NumOptions(r, u"kvnd-ms-color-mode",
               {DataModelIds::VAL_MS_COLOR_MODE_COLOR, DataModelIds::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE}, k.iAppMode);
    NumOptions(r, u"kvnd-job-type", {DataModelIds::VAL_JOB_TYPE_NORMAL_PRINT, DataModelIds::VAL_JOB_TYPE_FAX}, k.iJobType);
    // The off state is modelled by leaving the feature unsupported, not by giving it an off value.
    if (k.fSyncOn) {
      Supported(r, u"", {u"kvnd-sync-app-and-driver-black-and-white"});
      NumOptions(r, u"kvnd-sync-app-and-driver-black-and-white", {DataModelIds::VAL_DEV_SYNC_APP_AND_DRIVER_BLACK_AND_WHITE_SYNC_BW_ON},
                 DataModelIds::VAL_DEV_SYNC_APP_AND_DRIVER_BLACK_AND_WHITE_SYNC_BW_ON);
    }
  });
  UIMoleculeRecord oRecord{96, 6, 0, 1, 0, 0, 0, nullptr, 0, nullptr, 0, nullptr};
  UIMoleculeData oData(&oRecord);
  UIControlIdGenerator oIds;
  UIServices oServices;
  UIEventProcessor oEvents(nullptr, &ro, &oModel.Product(), nullptr);
  UIBlackAndWhiteSyncMolecule o(_UIMoleculeInitStruct{&oData, &oIds, &oEvents, &oServices, nullptr, &ro, nullptr,
                                                      &oModel.Product(), ro.GetFeatures(), nullptr});
  fn(oModel, ro, o);
}

constexpr const char16_t* kpszBsColor = u"COLORCAPABLE=Color;VTKQ_SUPPORT=2.0;FAMPATH=Z9Z9;";
// Differs from the map above in FAMPATH alone, so a different reaction to the offer can come only
// from the product being listed.
constexpr const char16_t* kpszBsListed = u"COLORCAPABLE=Color;VTKQ_SUPPORT=2.0;FAMPATH=B1W0;";

// The offer is recognized by its message number; the other fields stay at their defaults.
_UIWindowsMessage BsOffer() {
  _UIWindowsMessage o{};
  o.message = UIBlackAndWhiteSyncMolecule::kuiOfferMessage;
  return o;
}

}  // namespace

// The first row meets all conditions and each later row breaks one: the job type, the sync, the
// application's mode, the colour capability, or a VTKQ_SUPPORT of 0.5 in place of 2.0. The last
// two rows also carry no FAMPATH.
TEST(UIBlackAndWhiteSyncMoleculeTest, ExistsOnlyForAColourPrinterAskedForGreyScaleOutsideFax) {
  const struct {
    BsCase k;
    int iExpected;
  } kaCases[] = {
      {{kpszBsColor, 5971, 7890, false}, 1},
      {{kpszBsColor, 5971, 7894, false}, 0},  // a fax job
      {{kpszBsColor, 5971, 7890, true}, 0},   // the application and the driver already in step
      {{kpszBsColor, 5970, 7890, false}, 0},  // the application asks for colour
      {{u"COLORCAPABLE=Mono;VTKQ_SUPPORT=2.0;", 5971, 7890, false}, 0},
      {{u"COLORCAPABLE=Color;VTKQ_SUPPORT=0.5;", 5971, 7890, false}, 0},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(testing::Message() << c.k.iJobType << " " << c.k.fSyncOn << " " << c.k.iAppMode);
    BsWith(c.k, [&c](handlertest::HandlerModel&, DataModelManager&, UIBlackAndWhiteSyncMolecule& o) {
      EXPECT_EQ(o.needsToExist(), c.iExpected);
      // The size is zero whether or not the molecule exists, so it takes no room on the page.
      EXPECT_EQ(o.getSize().cx, 0);
      EXPECT_EQ(o.getSize().cy, 0);
    });
  }
}

TEST(UIBlackAndWhiteSyncMoleculeTest, TheListedProductSwitchesWithoutAskingOthersWaitForTheAnswer) {
  BsWith({kpszBsListed, 5971, 7890, false}, [](handlertest::HandlerModel& oModel, DataModelManager&, UIBlackAndWhiteSyncMolecule& o) {
    // The listed product is switched inside the message call, without an activated molecule or an
    // answer event.
    EXPECT_TRUE(o.handleMessage(BsOffer()));
    EXPECT_EQ(oModel.Option(u"color-adjustment-set"), 6018);
  });
  BsWith({kpszBsColor, 5971, 7890, false}, [](handlertest::HandlerModel& oModel, DataModelManager& ro, UIBlackAndWhiteSyncMolecule& o) {
    // The answer comes as a model event, so this molecule is activated before the offer, unlike
    // the one above.
    o.activate();
    EXPECT_TRUE(o.handleMessage(BsOffer()));
    EXPECT_EQ(oModel.Option(u"color-adjustment-set"), 6012);  // the offer is the dialog's
    _UIWindowsMessage oOther{};
    // A message other than the offer is reported as not handled, which leaves it to others.
    oOther.message = 0x8009;
    EXPECT_FALSE(o.handleMessage(oOther));
    // The answer: "no" changes nothing, "yes" switches.
    ro.GetBooleanFeature(handlertest::Path(u"kvnd-priv-ui-use-ordan-black-and-white")).SetValue(false);
    // The event carries no answer itself; the molecule reads the boolean when it arrives, so the
    // value has to be written first. The same event therefore leaves 6012 after false and gives
    // 6018 after true.
    ro.ProcessEvent(EventNotification(EventId(static_cast<DataModelIds::EventEnum>(21175))));
    EXPECT_EQ(oModel.Option(u"color-adjustment-set"), 6012);
    ro.GetBooleanFeature(handlertest::Path(u"kvnd-priv-ui-use-ordan-black-and-white")).SetValue(true);
    ro.ProcessEvent(EventNotification(EventId(static_cast<DataModelIds::EventEnum>(21175))));
    EXPECT_EQ(oModel.Option(u"color-adjustment-set"), 6018);
    o.deactivate();
  });
}

// Dialog 282 of the definition records, shown by the launcher for a
// printer that asks: the user checks the box and Apply raises the answer
// event; OK keeps the switch and Cancel rolls it back.
TEST(UIBlackAndWhiteSyncMoleculeTest, TheOfferShowsDialog282WhoseApplyButtonSwitches) {
  // Both passes check the box and press Apply; they differ only in how the dialog is closed, so
  // the final value shows whether the switch survives.
  for (bool fOk : {true, false}) {
    SCOPED_TRACE(fOk);
    handlertest::HandlerModel oModel(kpszBsColor);
    DataModelManager& ro = oModel.Build([](SourceDataIntegratorInterfaces& r) {
      handlertest::Supported(r, u"", {u"color-adjustment-set", u"kvnd-ms-color-mode", u"kvnd-job-type",
                                      u"kvnd-priv-ui-use-ordan-black-and-white"});
      handlertest::NumOptions(r, u"color-adjustment-set",
                              {DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SRGB, DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_MONOCHROME_GRAYSCALE},
                              DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SRGB);
      handlertest::NumOptions(r, u"kvnd-ms-color-mode",
                              {DataModelIds::VAL_MS_COLOR_MODE_COLOR, DataModelIds::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE},
                              DataModelIds::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE);
      handlertest::NumOptions(r, u"kvnd-job-type",
                              {DataModelIds::VAL_JOB_TYPE_NORMAL_PRINT, DataModelIds::VAL_JOB_TYPE_FAX},
                              DataModelIds::VAL_JOB_TYPE_NORMAL_PRINT);
    });
    // The launcher supplies the event processor for the molecule, so that the dialog it asks for
    // is really shown and answered. BsWith makes a processor of its own, which is why this test
    // builds its model and molecule by hand.
    handlertest::DialogLauncher oDialogs(ro, oModel.Product());
    UIMoleculeRecord oRecord{96, 6, 0, 1, 0, 0, 0, nullptr, 0, nullptr, 0, nullptr};
    UIMoleculeData oData(&oRecord);
    UIControlIdGenerator oIds;
    UIServices oServices;
    UIBlackAndWhiteSyncMolecule o(_UIMoleculeInitStruct{&oData, &oIds, oDialogs.Events(), &oServices, nullptr, &ro, nullptr,
                                                        &oModel.Product(), ro.GetFeatures(), nullptr});
    ASSERT_EQ(o.needsToExist(), 1);
    o.activate();
    // The answers are prepared before the offer is sent, because the dialog opens and closes
    // within handleMessage; the checks after it can read the result straight away.
    oDialogs.Answer({u"Use the driver's black and white", u"Apply"}, fOk);
    EXPECT_TRUE(o.handleMessage(BsOffer()));
    EXPECT_EQ(oDialogs.m_vCaptions, std::vector<std::u16string>{u"Black and White"});
    // Confirms that the check box and the button were both found by their captions; otherwise the
    // unchanged 6012 of the Cancel pass would prove nothing.
    EXPECT_TRUE(oDialogs.m_fAllFound);
    EXPECT_EQ(oModel.Option(u"color-adjustment-set"), fOk ? 6018 : 6012);
    o.deactivate();
  }
}
