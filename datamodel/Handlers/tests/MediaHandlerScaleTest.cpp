// The automatic scale that fits the application's page onto the output
// paper, and the scaling it sets under automatic fitting.
#include <string>

#include "DataModelVocabulary.h"
#include "IntegerFeatureRef.h"
#include "MediaHandlerFixture.h"

namespace mediatests {
namespace {

using capabilitiestests::Support;

// The scaling update, which nothing in the system calls, made callable.
class ScaleProbe : public MediaHandler {
 public:
  using MediaHandler::MediaHandler;
  using MediaHandler::UpdateScaleToValue;
};

class ScaleTest : public MediaHandlerFixture {
 protected:
  // The size options must be supported before the handler takes in the current settings, so
  // UpdateCurrentSettings() comes last.
  void SetUp() override {
    MediaHandlerFixture::SetUp();
    Support(m_oModel.Capabilities(), SettingIdentifier(),
            {DM::FEAT_EFFECTIVE_COL, DM::FEAT_APPLICATION_COL, DM::FEAT_FIT_FORCE_TO_PAGE,
             DM::FEAT_SCALING_FIT_TO});
    // The effective collection holds the output paper and the application collection the page;
    // both need the same path down to the size option.
    for (const DM::tagFeatureEnum eCollection :
         {DM::FEAT_EFFECTIVE_COL, DM::FEAT_APPLICATION_COL}) {
      Support(m_oModel.Capabilities(), SettingIdentifier(eCollection), {DM::FEAT_MEDIA_COL});
      Support(m_oModel.Capabilities(), SettingIdentifier(eCollection, DM::FEAT_MEDIA_COL),
              {DM::FEAT_MEDIA_SIZE_OPTION});
    }
    m_oHandler.UpdateCurrentSettings(m_oModel);
  }
  // A custom size of these sides (thousandths of a millimetre) in the services' dictionary.
  DM::tagValueEnum CustomSize(double dWidth, double dLength) {
    // The value returned can be used like a built-in size option, which lets the tests choose
    // sides that no standard paper has, such as a width of 0.
    return m_oServices
        .AddCustomPageSize(Dimension(dWidth, Dimension::UNITS_THOUSANDTHS_OF_MMS),
                           Dimension(dLength, Dimension::UNITS_THOUSANDTHS_OF_MMS), CXString(), 10001,
                           DM::PAGE_SIZE_TYPE_TRANSIENT, false)
        .GetValueId()
        .GetValueEnum();
  }
  void Sizes(DM::tagValueEnum eEffective, DM::tagValueEnum eApplication) {
    Set(m_oEffectiveSize, eEffective);
    Set(m_oApplicationSize, eApplication);
  }
  int Scaling() {
    // Starts at -2, which no case expects, so a value that was not read cannot pass for a scale,
    // nor for the 0 or -1 of the failing calculations.
    int i = -2;
    m_oModel.GetIntegerFeature(SettingIdentifier(DM::FEAT_SCALING_FIT_TO))
        .GetValue(i, DM::E_UNSUPPORTED_OK);
    return i;
  }

  const SettingIdentifier m_oEffectiveSize{DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL,
                                           DM::FEAT_MEDIA_SIZE_OPTION};
  const SettingIdentifier m_oApplicationSize{DM::FEAT_APPLICATION_COL, DM::FEAT_MEDIA_COL,
                                             DM::FEAT_MEDIA_SIZE_OPTION};
  // Constructed before SetUp() runs; the fixture's members it refers to are in the base class and
  // so exist already.
  ScaleProbe m_oHandler{m_oLoader, m_oModel, m_oModel.m_oFeatureChanges, &m_oServices};
};

TEST_F(ScaleTest, TheAutomaticScaleIsTheSmallerRoundedRatioOfTheSides) {
  // Width 101 on 200 is 50.5 percent and has to become 51, not 50; the lengths are equal and give
  // 100, so the width decides.
  const DM::tagValueEnum kHalf = CustomSize(101, 1000);
  const DM::tagValueEnum kWhole = CustomSize(200, 1000);
  const DM::tagValueEnum kZero = CustomSize(0, 1000);
  // A missing or mixed output size gives 100 without a calculation. The two zero cases differ: a
  // page side of 0 cannot be divided by and gives -1 without this report, while an output side of
  // 0 gives 0 with one.
  const struct Case {
    const char* pszWhat;
    DM::tagValueEnum eEffective, eApplication;
    int iScale;
    size_t cZeroReports;
  } kaCases[] = {
      {"Letter on A4", DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, 97, 0},
      {"A4 on Letter", DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, 94, 0},
      {"A4 on A4", DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, 100, 0},
      {"an unspecified application size is Letter", DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, DM::VAL_UNSPECIFIED, 97, 0},
      {"onto Mixed_Sizes", DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, 100, 0},
      {"onto no output size", DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, 100, 0},
      {"from Mixed_Sizes", DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES, 100, 0},
      {"a half rounds away from zero", kHalf, kWhole, 51, 0},
      {"an application side of zero", DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, kZero, -1, 0},
      {"an output side of zero", kZero, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, 0, 1},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    recordedreports::ClearReports();
    Sizes(c.eEffective, c.eApplication);
    EXPECT_EQ(m_oHandler.CalculateAutoScale(), c.iScale);
    EXPECT_EQ(recordedreports::CountReports(u"( iEffectiveWidth != 0 )"), c.cZeroReports);
  }
}

// The update is stricter than the calculation: an unspecified page counts as Letter in
// CalculateAutoScale(), giving 97, and Mixed_Sizes gives 100, yet in both cases the scaling stays
// at 55.
TEST_F(ScaleTest, AutomaticFittingSetsTheScalingButNeverToZeroOrMinusOne) {
  const DM::tagValueEnum kZero = CustomSize(0, 1000);
  const struct Case {
    const char* pszWhat;
    DM::tagValueEnum eFit;
    DM::tagValueEnum eEffective, eApplication;
    int iScaling;  // 55: left as it was
  } kaCases[] = {
      {"automatic, Letter on A4", DM::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, 97},
      {"no scaling", DM::VAL_FIT_FORCE_TO_PAGE_NO_SCALE, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, 55},
      {"manual scaling", DM::VAL_FIT_FORCE_TO_PAGE_MANUAL_SCALE, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, 55},
      {"automatic, no application size", DM::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, DM::VAL_UNSPECIFIED, 55},
      {"automatic, onto Mixed_Sizes", DM::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE, DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, 55},
      {"automatic, an application side of zero", DM::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, kZero, 55},
      {"automatic, an output side of zero", DM::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE, kZero, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, 55},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    // Written again for each case, since the first one leaves 97. None of the sizes used here
    // gives 55 as a scale, so finding it means nothing was written.
    m_oModel.GetIntegerFeature(SettingIdentifier(DM::FEAT_SCALING_FIT_TO)).SetValue(55);
    Set(SettingIdentifier(DM::FEAT_FIT_FORCE_TO_PAGE), c.eFit);
    Sizes(c.eEffective, c.eApplication);
    // Names the effective size as the changed setting; fitting mode and both sizes must be in the
    // model before the call.
    m_oHandler.UpdateScaleToValue(m_oEffectiveSize);
    EXPECT_EQ(Scaling(), c.iScaling);
  }
}

// The sizes would give 97 with services, so 100 shows that the calculation was given up and not
// carried out.
TEST_F(ScaleTest, WithoutServicesTheScaleIsReportedAndOneToOne) {
  ScaleProbe oHandler(m_oLoader, m_oModel, m_oModel.m_oFeatureChanges, nullptr);
  oHandler.UpdateCurrentSettings(m_oModel);
  Sizes(DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER);
  EXPECT_EQ(oHandler.CalculateAutoScale(), 100);
  EXPECT_TRUE(Reported(u"m_pApplicationFeatureServicesBase", u"MediaHandler::CalculateAutoScale"));
}

}  // namespace
}  // namespace mediatests
