// The perfect-binding trim size: the user-interface features the handler
// adds once the finished size is supported, and the two ways the trim size
// goes between the user-interface choice and the finishing collection.
#include <gtest/gtest.h>

#include <vector>

#include "ApplicationFeatureServicesDouble.h"
#include "Dimension.h"
#include "DimensionFeatureRef.h"
#include "FreshPlatformRoot.h"
#include "OptionFeatureRef.h"
#include "PerfectBindingHandler.h"
#include "PlatformVersion.h"
#include "PortionTestIntegrator.h"
#include "RecordedReports.h"

namespace {

namespace DM = DataModelIds;
using capabilitiestests::CapabilitiesTestModel;

// Micrometres of a dimension; -1 for an unspecified setting.
int Micrometres(const Dimension& kro) { return kro.GetValue(Dimension::UNITS_THOUSANDTHS_OF_MMS).GetIntValue(0.499999); }
Dimension Mm(double d) { return Dimension(d, Dimension::UNITS_MMS); }

// The model as it integrates, with the supplemental defaults the test model
// keeps beside the standard ones.
class TrimTestIntegrator : public portiontests::PortionTestIntegrator {
 public:
  // The base class and this class each take the same model. The reference kept here lets the
  // override below read the model's defaults, so the model must outlive the integrator.
  explicit TrimTestIntegrator(CapabilitiesTestModel& roModel)
      : PortionTestIntegrator(roModel), m_roTrimModel(roModel) {}
  // Returns the model's own supplemental list, so a default that the handler writes through the
  // integrator can be read back the same way, as the first test does for the custom units.
  ListOfFeaturesRef GetSupplementalDefaultSettings() override {
    return m_roTrimModel.m_oDefaults.GetDefaultSettingsOfType(IDefaultSettings::DEFAULT_SETTINGS_SUPPLEMENTAL);
  }

 private:
  CapabilitiesTestModel& m_roTrimModel;
};

// One model with the handler, started as the data-model manager starts it.
struct TrimRig {
  explicit TrimRig(ApplicationFeatureServicesBase* pServices) : m_oHandler(pServices) {}

  // The finished size supported, with the trim ranges and the media sizes
  // the user-interface choice offers.
  void SupportFinishedSize() {
    // Lists are supported from the top down: the two root collections first, then their children.
    // The finished-size list is the exception, as its two dimensions go in here while the list
    // itself is marked supported at the very end.
    capabilitiestests::Support(m_oModel.Capabilities(), SettingIdentifier(),
                               {DM::FEAT_FINISHINGS_COL, DM::FEAT_MEDIA_COL});
    capabilitiestests::Support(m_oModel.Capabilities(), SettingIdentifier(DM::FEAT_FINISHINGS_COL),
                               {DM::FEAT_PERFECT_BINDING});
    capabilitiestests::Support(m_oModel.Capabilities(), SettingIdentifier(DM::FEAT_MEDIA_COL),
                               {DM::FEAT_MEDIA_SIZE_OPTION});
    capabilitiestests::Support(m_oModel.Capabilities(),
                               SettingIdentifier(DM::FEAT_FINISHINGS_COL, DM::FEAT_PERFECT_BINDING,
                                                 DM::FEAT_PERFECT_BIND_FINISHED_SIZE_COL),
                               {DM::FEAT_PERFECT_BIND_TRIM_WIDTH, DM::FEAT_PERFECT_BIND_TRIM_HEIGHT});
    // Only Letter and A4 are offered. The tests rely on that: these two are expected in the trim
    // size choice, while A5 has a name but is not on offer and so has to end up as the custom
    // choice.
    m_oModel.m_oCapabilities.AddOptionsCapability(
        SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION),
        {ValueId(DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER), ValueId(DM::VAL_MEDIA_SIZE_OPTION_ISO_A4)}, false);
    // The four limits all differ, so a handler that swapped width with height, or least with
    // greatest, would fail the range checks. The 320 mm maximum is also the expected default of
    // the custom width.
    m_oModel.m_oCapabilities.AddDimensionRangeCapability(m_oTrimWidth, Mm(100), Mm(320));
    m_oModel.m_oCapabilities.AddDimensionRangeCapability(m_oTrimHeight, Mm(150), Mm(450));
    m_oModel.m_oCapabilities.AddSupportedFeatureCapability(
        SettingIdentifier(DM::FEAT_FINISHINGS_COL, DM::FEAT_PERFECT_BINDING),
        FeatureId(DM::FEAT_PERFECT_BIND_FINISHED_SIZE_COL), true);
  }
  // The order matters. The finished size becomes supported only after IntegrateSourceData has run,
  // so the handler has to pick it up from the notification. Current settings are registered and
  // updated last, when the trim features are expected to exist.
  void StartUp() {
    m_oHandler.RegisterForIntegrateSourceDataChanges(m_oModel);
    m_oHandler.IntegrateSourceData(m_oIntegrator);
    SupportFinishedSize();
    Notify();
    m_oHandler.RegisterForCurrentSettingsChanges(m_oModel);
    m_oHandler.UpdateCurrentSettings(m_oModel);
  }
  void SetOption(const SettingIdentifier& kroSetting, DM::tagValueEnum eValue) {
    m_oModel.GetOptionFeature(kroSetting).SetValue(ValueId(eValue), true, false);
  }
  void SetDimension(const SettingIdentifier& kroSetting, const Dimension& kroValue) {
    m_oModel.GetDimensionFeature(kroSetting).SetValue(kroValue);
  }
  void Unspecify(const SettingIdentifier& kroSetting) {
    m_oModel.GetFeature(kroSetting)->SetIsSpecified(false, false);
  }
  DM::tagValueEnum Option(const SettingIdentifier& kroSetting) {
    return m_oModel.GetOptionFeature(kroSetting).GetValue().GetValueEnum();
  }
  // Micrometres; -1 when the setting is not specified.
  int Dim(const SettingIdentifier& kroSetting) {
    // GetValue tells by its result whether it filled in the dimension, so the local is converted
    // only on success. The -1 cannot be mistaken for a real trim size.
    const DimensionFeatureRef oRef = m_oModel.GetDimensionFeature(kroSetting);
    Dimension o;
    return oRef.GetValue(o, DM::E_UNSUPPORTED_OK) ? Micrometres(o) : -1;
  }
  // The tests make a group of writes, call this once and then read the results. What is written
  // before one call reaches the handler as one set of changes, which matters where the choice and
  // the trim size could each drive the other.
  void Notify() { m_oModel.m_oFeatureChanges.NotifyObservers(); }

  // Declaration order is construction order: the integrator binds to the model and so has to
  // follow it. Destruction runs backwards, so the handler goes before the model it registered
  // with.
  CapabilitiesTestModel m_oModel;
  TrimTestIntegrator m_oIntegrator{m_oModel};
  PerfectBindingHandler m_oHandler;
  // These paths are built after the handler, so the constructor must not use them. The trim width,
  // height and control lie in the finishing collection, the trim size choice in a list of its own,
  // and the custom width and height at the root.
  const SettingIdentifier m_oTrimWidth{DM::FEAT_FINISHINGS_COL, DM::FEAT_PERFECT_BINDING,
                                       DM::FEAT_PERFECT_BIND_FINISHED_SIZE_COL,
                                       DM::FEAT_PERFECT_BIND_TRIM_WIDTH};
  const SettingIdentifier m_oTrimHeight{DM::FEAT_FINISHINGS_COL, DM::FEAT_PERFECT_BINDING,
                                        DM::FEAT_PERFECT_BIND_FINISHED_SIZE_COL,
                                        DM::FEAT_PERFECT_BIND_TRIM_HEIGHT};
  const SettingIdentifier m_oTrimControl{DM::FEAT_FINISHINGS_COL, DM::FEAT_PERFECT_BINDING,
                                         DM::FEAT_PERFECT_BIND_TRIM_CONTROL};
  const SettingIdentifier m_oTrimSize{DM::FEAT_PB_TRIM_SIZE_COL, DM::FEAT_PB_TRIM_SIZE_CUSTOM};
  const SettingIdentifier m_oUiWidth{DM::FEAT_UI_PB_TRIM_WIDTH_CUSTOM};
  const SettingIdentifier m_oUiHeight{DM::FEAT_UI_PB_TRIM_HEIGHT_CUSTOM};
};

// The page-size dictionaries read the per-user registry: each test has a
// platform root of its own.
class PerfectBindingHandlerTest : public recordedreports::RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    // A failure here is fatal, so the test body is skipped and no page-size dictionary is read
    // outside the test's own root.
    ASSERT_TRUE(m_oRoot.Enter("ordan-perfectbinding", u"binding-user", false));
  }
  void TearDown() override {
    // Drops the country that the first test sets, so that it cannot decide the default units of a
    // test that runs later in the same process.
    plat::ResetLocaleInfoForTesting();
    m_oRoot.Leave();
  }

  ordantest::FreshPlatformRoot m_oRoot;
  // Shared by the rigs of one test. Each rig is local to a loop pass, so it is gone before the
  // fixture destroys this object.
  portiontests::ApplicationFeatureServicesDouble m_oServices;
};

std::vector<int32_t> Numbers(const std::vector<ValueId>& krv) {
  std::vector<int32_t> v;
  for (const ValueId& kro : krv) v.push_back(kro.GetValueEnum());
  return v;
}

TEST_F(PerfectBindingHandlerTest, ASupportedFinishedSizeOffersTheTrimSizeChoiceWithItsRangesAndDefaults) {
  // The country decides only the default units: code 1 gives inches and 49 gives millimetres.
  // Features, values, ranges and the other defaults are expected to be the same in both passes.
  struct Case {
    const char* pszWhat;
    const char16_t* pszCountry;
    DM::tagValueEnum eUnits;
  } kaCases[] = {
      {"English paper sizes", u"1", DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES},
      {"metric paper sizes", u"49", DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    // Set before the rig exists, so the handler finds this country whenever it asks for it.
    plat::SetLocaleInfoForTesting(LOCALE_ICOUNTRY, c.pszCountry);
    TrimRig r(&m_oServices);
    // These are the first steps of StartUp without the current-settings part, so whatever is found
    // below comes from the integration and the capability notification alone.
    r.m_oHandler.RegisterForIntegrateSourceDataChanges(r.m_oModel);
    r.m_oHandler.IntegrateSourceData(r.m_oIntegrator);
    r.SupportFinishedSize();
    r.Notify();

    ICapabilitiesIntegrator& roCapabilities = r.m_oModel.m_oCapabilities;
    for (DM::tagFeatureEnum e : {DM::FEAT_PB_TRIM_SIZE_COL, DM::FEAT_UI_PB_TRIM_WIDTH_CUSTOM,
                                 DM::FEAT_UI_PB_TRIM_HEIGHT_CUSTOM, DM::FEAT_TRIM_SIZE_CUSTOM_UNITS,
                                 DM::FEAT_PB_TRIM_SIZE_CUSTOM})
      EXPECT_TRUE(roCapabilities.IsSupported(SettingIdentifier(e), true, true)) << e;
    // The custom trim size is expected twice: at the root, checked in the loop above, and here
    // inside its list, which is the path the other tests set.
    EXPECT_TRUE(roCapabilities.IsSupported(r.m_oTrimSize, true, true));
    std::vector<ValueId> vValues;
    roCapabilities.GetSupportedValues(SettingIdentifier(DM::FEAT_TRIM_SIZE_CUSTOM_UNITS), vValues);
    EXPECT_EQ(Numbers(vValues),
              (std::vector<int32_t>{DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES, DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS}));
    // The vector still holds the two units from the call above. The comparison below passes only
    // if this call replaces them, and it checks the order too: the media sizes as offered, then
    // the custom entry.
    roCapabilities.GetSupportedValues(SettingIdentifier(DM::FEAT_PB_TRIM_SIZE_CUSTOM), vValues);
    EXPECT_EQ(Numbers(vValues),
              (std::vector<int32_t>{DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, DM::VAL_MEDIA_SIZE_OPTION_PB_TRIM_CUSTOM}));

    Dimension oLeast, oGreatest;
    ASSERT_TRUE(roCapabilities.GetDimensionRange(r.m_oUiWidth, oLeast, oGreatest, true));
    EXPECT_EQ(Micrometres(oLeast), 100000);
    EXPECT_EQ(Micrometres(oGreatest), 320000);
    ASSERT_TRUE(roCapabilities.GetDimensionRange(r.m_oUiHeight, oLeast, oGreatest, true));
    EXPECT_EQ(Micrometres(oLeast), 150000);
    EXPECT_EQ(Micrometres(oGreatest), 450000);

    const ListOfFeaturesRef oDefaults = r.m_oIntegrator.GetDefaultSettings();
    Dimension oDefault;
    oDefaults.GetDimensionFeature(FeatureId(DM::FEAT_UI_PB_TRIM_WIDTH_CUSTOM))
        .GetDefaultValue(oDefault, DM::E_UNSUPPORTED_OK);
    // The width default follows the supported range: its maximum of 320 mm gives 320000.
    EXPECT_EQ(Micrometres(oDefault), 320000) << "the widest trim";
    oDefaults.GetDimensionFeature(FeatureId(DM::FEAT_UI_PB_TRIM_HEIGHT_CUSTOM))
        .GetDefaultValue(oDefault, DM::E_UNSUPPORTED_OK);
    // The height default does not follow the range, whose maximum would give 450000. It is 11
    // inches, 11 x 25.4 = 279.4 mm. Had the second read left the variable alone, it would still
    // hold 320000 and fail here.
    EXPECT_EQ(Micrometres(oDefault), 279400) << "always 279.4 mm";
    EXPECT_EQ(r.m_oIntegrator.GetSupplementalDefaultSettings()
                  .GetOptionFeature(FeatureId(DM::FEAT_TRIM_SIZE_CUSTOM_UNITS))
                  .GetDefaultValue()
                  .GetValueEnum(),
              c.eUnits);
  }
}

// The user-interface choice goes into the finishing collection as the trim
// control allows.
TEST_F(PerfectBindingHandlerTest, TheTrimSizeChoiceSetsTheTrimWidthAndHeightTheTrimControlAllows) {
  constexpr int kUnset = -1;
  // Letter is 8.5 x 11 inches, so 215900 x 279400. Face trimming keeps the width and clears the
  // height, full bleed sets both, and no trimming or no control clears both. The custom choice
  // takes its numbers from the user-interface width and height, 200 x 250 mm.
  struct Case {
    const char* pszWhat;
    DM::tagValueEnum eChoice;  // VAL_UNSPECIFIED: not specified
    DM::tagValueEnum eControl;
    int iWidth, iHeight;  // micrometres afterwards
  } kaCases[] = {
      {"letter, face: only the width", DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, DM::VAL_PERFECT_BIND_TRIM_CONTROL_FACE, 215900, kUnset},
      {"letter, full bleed", DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, DM::VAL_PERFECT_BIND_TRIM_CONTROL_FULL_BLEED, 215900, 279400},
      {"A4, full bleed", DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, DM::VAL_PERFECT_BIND_TRIM_CONTROL_FULL_BLEED, 210000, 297000},
      {"custom, full bleed", DM::VAL_MEDIA_SIZE_OPTION_PB_TRIM_CUSTOM, DM::VAL_PERFECT_BIND_TRIM_CONTROL_FULL_BLEED, 200000, 250000},
      {"custom, face", DM::VAL_MEDIA_SIZE_OPTION_PB_TRIM_CUSTOM, DM::VAL_PERFECT_BIND_TRIM_CONTROL_FACE, 200000, kUnset},
      {"no trimming", DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, DM::VAL_PERFECT_BIND_TRIM_CONTROL_NONE, kUnset, kUnset},
      {"no trim control", DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, DM::VAL_UNSPECIFIED, kUnset, kUnset},
      {"no choice changes nothing", DM::VAL_UNSPECIFIED, DM::VAL_PERFECT_BIND_TRIM_CONTROL_FACE, 123000, 234000},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    TrimRig r(&m_oServices);
    r.StartUp();
    // Every case starts with 123 x 234 mm in the finishing collection, values no choice produces.
    // The result therefore shows whether the handler wrote a side, cleared it (-1) or left it
    // alone (123000 and 234000 in the last case).
    r.SetDimension(r.m_oTrimWidth, Mm(123));
    r.SetDimension(r.m_oTrimHeight, Mm(234));
    r.SetDimension(r.m_oUiWidth, Mm(200));
    r.SetDimension(r.m_oUiHeight, Mm(250));
    r.SetOption(r.m_oTrimControl, c.eControl);
    r.SetOption(r.m_oTrimSize, c.eChoice);
    r.Notify();
    EXPECT_EQ(r.Dim(r.m_oTrimWidth), c.iWidth);
    EXPECT_EQ(r.Dim(r.m_oTrimHeight), c.iHeight);
    EXPECT_EQ(recordedreports::CountReports(u"Failure!"), 0u);
  }
}

// Without a trim control, the finishing collection's trim size names the
// user-interface choice.
TEST_F(PerfectBindingHandlerTest, TheTrimWidthAndHeightNameTheTrimSizeChoice) {
  // A size that is on offer becomes the choice itself. A5 is recognised but not offered, so the
  // choice turns custom and the custom width becomes 148000. 123.4 x 234.5 mm matches no named
  // size, so both the choice and the 200000 stay.
  struct Case {
    const char* pszWhat;
    double dWidth, dHeight;  // millimetres
    DM::tagValueEnum eChoice;
    int iUiWidth;  // micrometres of the custom width afterwards
  } kaCases[] = {
      {"letter", 215.9, 279.4, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, 200000},
      {"A4", 210, 297, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, 200000},
      {"another named size (A5): custom", 148, 210, DM::VAL_MEDIA_SIZE_OPTION_PB_TRIM_CUSTOM, 148000},
      {"no named size: unchanged", 123.4, 234.5, DM::VAL_MEDIA_SIZE_OPTION_EXECUTIVE, 200000},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    TrimRig r(&m_oServices);
    r.StartUp();
    r.SetDimension(r.m_oUiWidth, Mm(200));
    // Executive is not among the offered sizes, so it can remain only if the handler leaves the
    // choice alone, as the last case expects.
    r.SetOption(r.m_oTrimSize, DM::VAL_MEDIA_SIZE_OPTION_EXECUTIVE);
    // Delivers the starting choice by itself, so that the next notification carries only the trim
    // width and height. When the choice changes along with them and there is no trim control, the
    // test above expects both sides to be cleared instead.
    r.Notify();
    r.SetDimension(r.m_oTrimWidth, Mm(c.dWidth));
    r.SetDimension(r.m_oTrimHeight, Mm(c.dHeight));
    r.Notify();
    EXPECT_EQ(r.Option(r.m_oTrimSize), c.eChoice);
    EXPECT_EQ(r.Dim(r.m_oUiWidth), c.iUiWidth);
    EXPECT_EQ(recordedreports::CountReports(u"Failure!"), 0u);
  }
}

}  // namespace
