// The scale value handler: while automatic scaling is chosen, the scale
// percentage that fits the application's page on the printed page, limited
// by the largest scale allowed, recalculated once per bundle.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../../datamodeldll/tests/CapabilitiesTestModel.h"
#include "ApplicationFeatureServicesDouble.h"
#include "DataModelVocabulary.h"
#include "FreshPlatformRoot.h"
#include "IntegerFeatureRef.h"
#include "OptionFeatureRef.h"
#include "PortionTestIntegrator.h"
#include "RecordedReports.h"
#include "UpdateScaleValueHandler.h"

namespace {

namespace DM = DataModelIds;
using capabilitiestests::CapabilitiesTestModel;

// None of the scales expected from a calculation in this fixture's tests (90, 94, 97, 100, 400)
// equals 55, so finding 55 afterwards shows that nothing was stored.
constexpr int kSvUntouched = 55;  // the scale before each case

// Drives a real handler against a test model and a services double. A test changes settings
// through the model, the model notifies the handler, and the handler writes the scale back into
// the same model. The tests then look at the stored scale, the calls the double logged and the
// reports that were recorded.
class UpdateScaleValueHandlerTest : public recordedreports::RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    // A fatal failure here keeps the test body from running, but gtest still calls TearDown, where
    // resetting the empty pointers does nothing.
    ASSERT_TRUE(m_oRoot.Enter("ordan-scale", u"scale-user", false));
    m_apoServices = std::make_unique<portiontests::ApplicationFeatureServicesDouble>();
    // The handler is built on a plain pointer to the double, so the double must outlive it.
    // TearDown therefore resets the handler first.
    m_apoHandler = std::make_unique<UpdateScaleValueHandler>(m_apoServices.get());
    capabilitiestests::Support(m_oModel.Capabilities(), SettingIdentifier(),
                               {DM::FEAT_SCALING_FIT_TO, DM::FEAT_FIT_FORCE_TO_PAGE});
    // The handler is brought up in three steps: it takes in its source data, registers with the
    // model and then does a first update. Changes set by a test before the registration would not
    // reach it as notifications.
    m_apoHandler->IntegrateSourceData(m_oIntegrator);
    m_apoHandler->RegisterForCurrentSettingsChanges(m_oModel);
    m_apoHandler->UpdateCurrentSettings(m_oModel);
  }
  void TearDown() override {
    m_apoHandler.reset();
    m_apoServices.reset();
    m_oRoot.Leave();
  }
  void Set(const SettingIdentifier& kro, DM::tagValueEnum e) {
    m_oModel.GetOptionFeature(kro).SetValue(ValueId(e), true, false);
  }
  // The variable starts at 0, so the result is defined even if no value is written to it.
  int Scale() {
    int i = 0;
    m_oModel.GetIntegerFeature(m_oScale).GetValue(i, DM::E_UNSUPPORTED_OK);
    return i;
  }
  void SetScale(int i) { m_oModel.GetIntegerFeature(m_oScale).SetValue(i); }
  // Sets the three settings in one bundle.
  void SetAll(DM::tagValueEnum eFitForce, DM::tagValueEnum eApplication, DM::tagValueEnum eEffective) {
    // The bracket makes the three changes arrive as one bundle. Without it the handler could
    // calculate after the first or second change, with a mixture of old and new pages.
    m_oModel.BeginMassSet();
    Set(m_oFitForce, eFitForce);
    Set(m_oApplication, eApplication);
    Set(m_oEffective, eEffective);
    m_oModel.EndMassSet();
  }
  // The double logs its calls as text, and one request for the full page dictionary stands for one
  // calculation. The match is exact, so a change in the logged text would make this return 0. The
  // cast turns the signed result of std::count into the unsigned type the cases use.
  size_t Recalculations() {
    const auto& krvCalls = m_apoServices->Calls();
    return static_cast<size_t>(std::count(krvCalls.begin(), krvCalls.end(), "GetPageSizeDictionary(true)"));
  }
  // A page of the full dictionary, in thousandths of a millimetre.
  DM::tagValueEnum CustomPage(int iWidth, int iLength) {
    // Returns the value under which the new page is filed, so that it can be used like a
    // predefined media size. For example, 50000 by 70000 is a page of 50 mm by 70 mm.
    return m_apoServices
        ->AddCustomPageSize(Dimension(iWidth, Dimension::UNITS_THOUSANDTHS_OF_MMS),
                            Dimension(iLength, Dimension::UNITS_THOUSANDTHS_OF_MMS), CXString(), 0,
                            DM::PAGE_SIZE_TYPE_TRANSIENT, false)
        .GetValueId()
        .GetValueEnum();
  }

  ordantest::FreshPlatformRoot m_oRoot;
  CapabilitiesTestModel m_oModel;
  // The integrator is initialised with the model, so the model has to stay declared above it.
  portiontests::PortionTestIntegrator m_oIntegrator{m_oModel};
  std::unique_ptr<portiontests::ApplicationFeatureServicesDouble> m_apoServices;
  std::unique_ptr<UpdateScaleValueHandler> m_apoHandler;
  const SettingIdentifier m_oScale{DM::FEAT_SCALING_FIT_TO};
  const SettingIdentifier m_oFitForce{DM::FEAT_FIT_FORCE_TO_PAGE};
  // The page printed on and the application's page end in the same two features. Only the first
  // part of the path tells them apart.
  const SettingIdentifier m_oEffective{DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL,
                                       DM::FEAT_MEDIA_SIZE_OPTION};
  const SettingIdentifier m_oApplication{DM::FEAT_APPLICATION_COL, DM::FEAT_MEDIA_COL,
                                         DM::FEAT_MEDIA_SIZE_OPTION};
};

TEST_F(UpdateScaleValueHandlerTest, AutomaticScalingStoresTheSmallerRatioOfTheTwoPages) {
  m_oModel.m_oCapabilities.AddIntegerRangeCapability(m_oScale, 25, 400);
  // Passes the new range on before the first case runs, so that the limit of 400 is in place for
  // the small page.
  m_oModel.m_oFeatureChanges.NotifyObservers();
  // A3 is 297 mm by 420 mm, so this page would need 594 percent across and 600 percent along. The
  // smaller, 594, is still above 400 and is cut to it.
  const DM::tagValueEnum keSmall = CustomPage(50000, 70000);
  // Each side gives printed length times 100 divided by application length, and the smaller result
  // wins so that the whole page fits. Letter (215.9 by 279.4 mm) on A4 (210 by 297 mm) gives 97.27
  // and 106.30, stored as 97.
  struct Case {
    const char* pszWhat;
    DM::tagValueEnum eFitForce;
    DM::tagValueEnum eApplication;
    DM::tagValueEnum eEffective;
    int iScale;
  } kaCases[] = {
      {"Letter on A4: 97.27 and 106.30", DM::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, 97},
      {"A4 on Letter: 102.81 and 94.06", DM::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, 94},
      {"the same page", DM::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, 100},
      {"a small page on A3 is capped at the range's end", DM::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE, keSmall, DM::VAL_MEDIA_SIZE_OPTION_ISO_A3,
       400},
      {"no automatic scaling", DM::VAL_FIT_FORCE_TO_PAGE_NO_SCALE, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, kSvUntouched},
      {"an unspecified printed page", DM::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, DM::VAL_UNSPECIFIED,
       kSvUntouched},
      {"an unspecified application page", DM::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE, DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4,
       kSvUntouched},
      {"mixed printed sizes", DM::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES, kSvUntouched},
      {"mixed application sizes", DM::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE, DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, kSvUntouched},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    // Automatic scaling is switched off before the scale is put back to 55. The SetAll that
    // follows is then a real change and starts from a known value.
    SetAll(DM::VAL_FIT_FORCE_TO_PAGE_NO_SCALE, DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED);
    SetScale(kSvUntouched);
    SetAll(c.eFitForce, c.eApplication, c.eEffective);
    EXPECT_EQ(Scale(), c.iScale);
  }
  // Unspecified and mixed sizes are skipped silently, unlike the pages with a side of 0 in the
  // last test.
  EXPECT_EQ(recordedreports::CountReports(u"keeps its value"), 0u);
}

TEST_F(UpdateScaleValueHandlerTest, TheLimitIsTheLargestBoundOfTheRanges) {
  // The pages are Letter on A4 throughout, so the unlimited result is 97. The upper bound 90 cuts
  // it, while the lower bound 98 does not raise it.
  struct Case {
    const char* pszWhat;
    int iLower;
    int iUpper;
    int iScale;
  } kaCases[] = {
      {"a range ending below the ratio", 25, 90, 90},
      {"a range ending above it", 25, 400, 97},
      {"a lower bound above the ratio is no floor", 98, 400, 97},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    // The model is shared by the cases and no earlier range is removed here, so the range ending
    // at 90 comes first. From the second case on, 400 is the largest bound whether ranges add up
    // or replace one another.
    m_oModel.m_oCapabilities.AddIntegerRangeCapability(m_oScale, c.iLower, c.iUpper);
    m_oModel.m_oFeatureChanges.NotifyObservers();
    SetAll(DM::VAL_FIT_FORCE_TO_PAGE_NO_SCALE, DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED);
    SetAll(DM::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4);
    EXPECT_EQ(Scale(), c.iScale);
  }
}

TEST_F(UpdateScaleValueHandlerTest, OneBundleRecalculatesOnceAndOnlyForTheSettingsThatCount) {
  SetAll(DM::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4);
  // The last two cases change a media size that ends in the same features but lies under another
  // parent, and they must cause no calculation.
  struct Case {
    const char* pszWhat;
    DM::tagValueEnum eFitForceBefore;
    SettingIdentifier oChanged;
    DM::tagValueEnum eValue;
    size_t cRecalculations;
  } kaCases[] = {
      {"the printed page", DM::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE, m_oEffective, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, 1},
      {"the application's page", DM::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE, m_oApplication, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, 1},
      {"the scaling choice", DM::VAL_FIT_FORCE_TO_PAGE_NO_SCALE, m_oFitForce, DM::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE, 1},
      {"the job's own media size", DM::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE,
       SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION), DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, 0},
      {"a media size in the database", DM::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE,
       SettingIdentifier(DM::FEAT_MEDIA_COL_DATABASE, 0u, DM::FEAT_MEDIA_COL,
                         DM::FEAT_MEDIA_SIZE_OPTION),
       DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, 0},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    // Calculations caused by this preparation must not count, so the log is cleared after it. The
    // case for the scaling choice starts without scaling, because switching it on is the change
    // under test.
    SetAll(c.eFitForceBefore, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4);
    m_apoServices->ClearCalls();
    Set(c.oChanged, c.eValue);
    EXPECT_EQ(Recalculations(), c.cRecalculations);
  }
  // All three in one bundle.
  SetAll(DM::VAL_FIT_FORCE_TO_PAGE_NO_SCALE, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4);
  m_apoServices->ClearCalls();
  // The count of 1 shows that the bundle is handled as a whole, and the 97 shows that the
  // calculation used the final values of all three settings.
  SetAll(DM::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4);
  EXPECT_EQ(Recalculations(), 1u);
  EXPECT_EQ(Scale(), 97);
}

// A page side of 0 gives no usable percentage (MulDiv answers -1 for a zero
// divisor): nothing is stored and the scale keeps its value.
TEST_F(UpdateScaleValueHandlerTest, AScaleOfZeroOrLessIsNeverStored) {
  // An application side of 0 is the divisor and gives -1. A printed width of 0 gives 0 percent,
  // which is smaller than the 106 of the other side. Both kinds of result must be refused.
  struct Case {
    const char* pszWhat;
    int iApplicationWidth;
    int iApplicationLength;
    int iEffectiveWidth;
    int iEffectiveLength;
  } kaCases[] = {
      {"an application page of no width", 0, 279400, 210000, 297000},
      {"an application page of no length", 215900, 0, 210000, 297000},
      {"a printed page of no width", 215900, 279400, 0, 297000},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    const DM::tagValueEnum keApplication = CustomPage(c.iApplicationWidth, c.iApplicationLength);
    const DM::tagValueEnum keEffective = CustomPage(c.iEffectiveWidth, c.iEffectiveLength);
    SetAll(DM::VAL_FIT_FORCE_TO_PAGE_NO_SCALE, DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED);
    SetScale(kSvUntouched);
    // Clearing after the reset leaves only what the next SetAll reports.
    recordedreports::ClearReports();
    SetAll(DM::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE, keApplication, keEffective);
    EXPECT_EQ(Scale(), kSvUntouched);
    // The refusal is reported exactly once for the bundle.
    EXPECT_EQ(recordedreports::CountReports(u"keeps its value"), 1u);
  }
}

}  // namespace
