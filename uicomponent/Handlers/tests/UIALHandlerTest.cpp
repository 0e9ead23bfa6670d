#include <gtest/gtest.h>

#include "../../../testsupport/RecordedReports.h"
#include "../../../testsupport/TestPrinter.h"
#include <map>

#include "Dimension.h"
#include "DimensionFeatureRef.h"
#include "HandlerTestModel.h"
#include "Identity.h"
#include "PrintDriver.h"
#include "Spooler.h"
#include "UIALHandler.h"

using namespace handlertest;

TEST(UIALHandler, TheKeyWaitsForACompleteInstallationAndTheFileThreadStartsAnyway) {
  struct Case {
    unsigned short usState;
    bool fKey;
  } const kaCases[] = {{32, true}, {4, false}, {1, false}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.usState);
    HandlerModel oModel;
    plat::Identity::SetProcess(plat::Identity::Account(u"tester", true));
    ASSERT_TRUE(ordantest::AddTestPrinterDriver(u"Ordan Driver", u"C:\\D\\xTSTQ06Z.ppd", u"C:\\D\\libtoolbase.so"));
    const HANDLE h = ordantest::AddTestPrinter(u"AL Printer");
    ASSERT_NE(h, nullptr);
    PrintDriver::SetInstallationState(h, k.usState);
    {
      UIALHandler oHandler(oModel.Product(), h);
      EXPECT_EQ(oHandler.getTrackedFeatures().size(), 35u);
      EXPECT_EQ(static_cast<int>(oHandler.getTrackedFeatures().front()), 36);
      EXPECT_EQ(static_cast<int>(oHandler.getTrackedFeatures().back()), 144);
      EXPECT_EQ(oHandler.hasAdaptiveLearningKey(), k.fKey);
      if (k.fKey) {
        EXPECT_EQ(oHandler.getAdaptiveLearningKeyAccess(),
                  oHandler.isWriteAllowed() ? UIALHandler::kdwReadWrite : UIALHandler::kdwReadOnly);
      }
      EXPECT_TRUE(oHandler.getAdaptiveLearningFile().m_mapDriver.empty()) << "the thread ran and was joined";
    }
    ClosePrinter(h);
  }
}

namespace {

void AlFacts(SourceDataIntegratorInterfaces& ro) {
  Supported(ro, u"", {u"kvnd-job-type", u"kvnd-ui-saved-watermark-setting", u"kvnd-watermark", u"x-side1-image-shift",
                      u"kvnd-effective-col", u"kvnd-page-layout"});
  Supported(ro, u"kvnd-effective-col", {u"media-col"});
  Supported(ro, u"kvnd-effective-col/media-col", {u"kvnd-media-size-option"});
  NumOptions(ro, u"kvnd-job-type", {7891, 7893}, 7891);
  Options(ro, u"kvnd-page-layout", {u"1-up", u"2-up"});
  ro.GetCapabilitiesIntegrator().AddDimensionRangeCapability(Path(u"x-side1-image-shift"), Dimension(-100.0, Dimension::UNITS_MMS),
                                                              Dimension(100.0, Dimension::UNITS_MMS));
}

class AlRig {
 public:
  AlRig() : m_oHandler(m_oModel.Product(), nullptr) { m_oModel.Build(AlFacts, {&m_oHandler}); }
  HandlerModel m_oModel;
  UIALHandler m_oHandler;
  std::map<int, std::u16string> Changed() {
    std::map<int, std::u16string> m;
    for (const auto& kr : m_oHandler.getChangedSettings()) m[kr.first] = recordedreports::Str(kr.second);
    return m;
  }
};

}  // namespace

TEST(UIALHandler, AWildcardOptionIsUnchangedForTheSheetAndChangedForTheDefaults) {
  AlRig o;
  o.m_oModel.SetOptionNum(u"kvnd-job-type", 7893);
  o.m_oHandler.ProcessCurrentSettingNotifications(Path(u"kvnd-job-type"));
  EXPECT_EQ(o.Changed(), (std::map<int, std::u16string>{{36, u"7893"}}));
  o.m_oModel.SetOptionNum(u"kvnd-job-type", DM::VAL_UNSPECIFIED);
  o.m_oHandler.ProcessCurrentSettingNotifications(Path(u"kvnd-job-type"));
  EXPECT_TRUE(o.Changed().empty()) << "the current routine erases a wildcard value";
  o.m_oHandler.ProcessDefaultSettingNotifications(Path(u"kvnd-job-type"));
  EXPECT_EQ(o.Changed(), (std::map<int, std::u16string>{{36, u"5001"}}));
}

TEST(UIALHandler, TheSavedWatermarkSettingCountsAsTheDraftWatermark) {
  AlRig o;
  const SettingIdentifier koAt = Path(u"kvnd-ui-saved-watermark-setting");
  const ValueId koNone = ValueId::CreateNewValue(Feat(u"kvnd-ui-saved-watermark-setting"), CXString(u"None"), DM::VAL_UNSPECIFIED);
  const ValueId koOther = ValueId::CreateNewValue(Feat(u"kvnd-ui-saved-watermark-setting"), CXString(u"Confidential"), DM::VAL_UNSPECIFIED);
  o.m_oModel.Model().GetCapabilitiesIntegrator().AddOptionsCapability(koAt, {koNone, koOther}, false);
  o.m_oModel.Interfaces().GetDefaultSettings().GetOptionFeatureFromContext(koAt).SetValue(koNone, true, false);
  o.m_oModel.Model().GetOptionFeature(koAt).SetValue(koOther, true, false);
  o.m_oHandler.ProcessCurrentSettingNotifications(koAt);
  EXPECT_EQ(o.Changed(), (std::map<int, std::u16string>{{155, u"Draft"}}));
  // Back to the default: no kvnd-watermark entry is erased.
  o.m_oModel.Model().GetOptionFeature(koAt).SetValue(koNone, true, false);
  o.m_oHandler.ProcessCurrentSettingNotifications(koAt);
  EXPECT_EQ(o.Changed(), (std::map<int, std::u16string>{{155, u"Draft"}}));
}

TEST(UIALHandler, DimensionsCompareInWholeTenthsOfAMillimetre) {
  struct Case {
    double dCurrent, dDefault;
    bool fChanged;
  } const kaCases[] = {{10.02, 10.04, false}, {10.04, 10.06, true}, {0.0, 0.0, false}};
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.dCurrent);
    AlRig o;
    o.m_oModel.Interfaces().GetDefaultSettings().GetDimensionFeatureFromContext(Path(u"x-side1-image-shift"))
        .SetValue(Dimension(k.dDefault, Dimension::UNITS_MMS));
    o.m_oModel.Model().GetDimensionFeature(Path(u"x-side1-image-shift")).SetValue(Dimension(k.dCurrent, Dimension::UNITS_MMS));
    o.m_oHandler.ProcessCurrentSettingNotifications(Path(u"x-side1-image-shift"));
    EXPECT_EQ(o.Changed().count(95), k.fChanged ? 1u : 0u);
  }
}

TEST(UIALHandler, ARunTimeMediaSizeIsRecordedByTheTextBeforeItsSeparator) {
  AlRig o;
  const SettingIdentifier koAt = Path(u"kvnd-effective-col/media-col/kvnd-media-size-option");
  const ValueId koSize = ValueId::CreateNewValue(Feat(u"kvnd-media-size-option"), CXString(u"A4\\|x"), CXString(u"A4\\|x"),
                                                 DM::VAL_UNSPECIFIED);
  const ValueId koLetter = ValueId::CreateNewValue(Feat(u"kvnd-media-size-option"), CXString(u"Letter"), DM::VAL_UNSPECIFIED);
  o.m_oModel.Model().GetCapabilitiesIntegrator().AddOptionsCapability(koAt, {koLetter, koSize}, false);
  o.m_oModel.Interfaces().GetDefaultSettings().GetOptionFeatureFromContext(koAt).SetValue(koLetter, true, false);
  o.m_oModel.Model().GetOptionFeature(koAt).SetValue(koSize, true, false);
  o.m_oHandler.ProcessCurrentSettingNotifications(koAt);
  EXPECT_EQ(o.Changed(), (std::map<int, std::u16string>{{168, u"A4"}}));
}
