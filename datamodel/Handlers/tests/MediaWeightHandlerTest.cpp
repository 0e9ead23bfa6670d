// The paper weight and its named option follow each other in every media
// collection; the configured products choose weights by group, and a
// professional output delivery unit bounds the job's weight.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "../../datamodeldll/tests/CapabilitiesTestModel.h"
#include "ConfiguredProductCodes.h"
#include "DataModelVocabulary.h"
#include "EventNotification.h"
#include "ExceptionClasses.h"
#include "FeatureIdList.h"
#include "FreshPlatformRoot.h"
#include "ICapabilitiesIntegrator.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "MediaWeightHandler.h"
#include "OptionFeatureRef.h"
#include "PortionTestIntegrator.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "RangeOfInteger.h"
#include "RecordedReports.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"

namespace {

namespace DM = DataModelIds;
using capabilitiestests::CapabilitiesTestModel;

// Cuts the first four characters from the configured weight-group codes, so the group tests follow
// the configuration instead of a literal code. The string is a static local: it is built on the
// first call, and the returned reference stays valid for the rest of the run.
const CXString& GroupsProduct() {
  static const CXString kcs = ConfiguredProductCodes::GetCodes(ConfiguredProductCodes::MEDIA_WEIGHT_GROUPS).Left(4);
  return kcs;
}

// A model whose job and front cover hold a media collection with a weight,
// the product's installed options, and the weight handler started on it.
template <class Model = CapabilitiesTestModel>
class WeightRigOf {
 public:
  // Builds the state in the order the handler needs it: supported features, the weight ranges, the
  // installed options, then the handler. No capability is added for the weight option itself, so
  // tests that read it depend on the handler having made it supported. The product is left unset
  // too; tests call SetProduct afterwards.
  WeightRigOf(std::vector<RangeOfInteger> vWeights, DM::tagValueEnum ePack, DM::tagValueEnum eDeliveryUnit) {
    ICapabilitiesIntegrator& ro = m_oModel.m_oCapabilities;
    ro.AddListOfFeaturesSupportedCapability(
        SettingIdentifier(),
        FeatureIdList({DM::FEAT_MEDIA_COL, DM::FEAT_COVER_FRONT, DM::FEAT_PRINTER_PRODUCT_UID,
                       DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL}),
        true);
    ro.AddListOfFeaturesSupportedCapability(SettingIdentifier(DM::FEAT_COVER_FRONT),
                                            FeatureIdList({DM::FEAT_MEDIA_COL}), true);
    ro.AddListOfFeaturesSupportedCapability(SettingIdentifier(DM::FEAT_MEDIA_COL),
                                            FeatureIdList({DM::FEAT_MEDIA_WEIGHT_METRIC}), true);
    ro.AddListOfFeaturesSupportedCapability(SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_COL),
                                            FeatureIdList({DM::FEAT_MEDIA_WEIGHT_METRIC}), true);
    ro.AddListOfFeaturesSupportedCapability(SettingIdentifier(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL),
                                            FeatureIdList({DM::FEAT_INSTALLABLE_PRODUCTIVITY_PACK_ACTUAL,
                                                           DM::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL}),
                                            true);
    // The ranges go to the job's media collection alone. The front cover's weight gets none, which
    // is why a test can give the cover a weight that the job refuses.
    ro.AddListOfRangesCapability(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_WEIGHT_METRIC),
                                 vWeights, false);
    m_oModel.m_oFeatureChanges.NotifyObservers();
    // Both installed options are in place before the handler registers, so it meets them as its
    // starting state and not as later changes.
    Set(SettingIdentifier(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                          DM::FEAT_INSTALLABLE_PRODUCTIVITY_PACK_ACTUAL),
        ePack);
    Set(SettingIdentifier(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                          DM::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL),
        eDeliveryUnit);

    // Source data is integrated before the current settings are read, and each registration comes
    // just before the call that brings the handler up to date, so no change falls between the two.
    m_oHandler.RegisterForIntegrateSourceDataChanges(m_oModel);
    m_oHandler.IntegrateSourceData(m_oIntegrator);
    m_oHandler.RegisterForCurrentSettingsChanges(m_oModel);
    m_oHandler.UpdateCurrentSettings(m_oModel);
  }
  // The handler is already running when a test calls this, so the product reaches it as a change
  // of a current setting. Tests call it before they ask about groups or offered names.
  void SetProduct(const CXString& krcsCode) {
    m_oModel.GetStringFeature(SettingIdentifier(DM::FEAT_PRINTER_PRODUCT_UID)).SetValue(krcsCode);
  }
  // An empty context gives the job's own weight. With FEAT_COVER_FRONT as context, the same call
  // gives the weight in the cover's media collection.
  static SettingIdentifier Weight(const SettingIdentifier& kroContext = SettingIdentifier()) {
    return SettingIdentifier(kroContext, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_WEIGHT_METRIC);
  }
  static SettingIdentifier Option(const SettingIdentifier& kroContext = SettingIdentifier()) {
    return SettingIdentifier(kroContext, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_WEIGHT_OPTION);
  }
  void Set(const SettingIdentifier& kro, DM::tagValueEnum e) {
    m_oModel.GetOptionFeature(kro).SetValue(ValueId(e), true, false);
  }
  void SetWeight(int i, const SettingIdentifier& kroContext = SettingIdentifier()) {
    m_oModel.GetIntegerFeature(Weight(kroContext)).SetValue(i);
  }
  // The weight, or -1 when it is not specified.
  int GetWeight(const SettingIdentifier& kroContext = SettingIdentifier()) {
    int i = -1;
    return m_oModel.GetIntegerFeature(Weight(kroContext)).GetValue(i, DM::E_UNSUPPORTED_OK) ? i : -1;
  }
  ValueId GetOption(const SettingIdentifier& kroContext = SettingIdentifier()) {
    return m_oModel.GetOptionFeature(Option(kroContext)).GetValue();
  }
  // Names are returned in the order the capabilities hold them, and the tests compare whole
  // vectors, so a change in the order of the offered options fails them as well.
  std::vector<std::u16string> OfferedOptionNames() {
    std::vector<ValueId> vValues;
    m_oModel.m_oCapabilities.GetSupportedValues(Option(), vValues);
    std::vector<std::u16string> v;
    for (const ValueId& kro : vValues) v.push_back(recordedreports::Str(kro.GetValueName()));
    return v;
  }

  // The order of these members matters. The integrator is built from the model, the loader from
  // the product and the handler from the loader. Destruction runs backwards, so the handler goes
  // first, while the model it registered with still exists.
  Model m_oModel;
  portiontests::PortionTestIntegrator m_oIntegrator{m_oModel};
  ProductData m_oProduct;
  ProductStringLoader m_oLoader{m_oProduct};
  MediaWeightHandler m_oHandler{m_oLoader};
};

using WeightRig = WeightRigOf<>;

// A model that, once told to, gives no reference for the weight option.
class RefusingWeightOptionModel : public CapabilitiesTestModel {
 public:
  // Looks at the leaf feature alone, so once armed it refuses the weight option in every context,
  // the cover's as well as the job's. The rig's own GetOption passes through here too, so a test
  // must disarm the model before it reads the option.
  OptionFeatureRef GetOptionFeature(const SettingIdentifier& kroSetting) override {
    if (m_fRefuse &&
        static_cast<int32_t>(kroSetting.GetLeafFeatureEnum()) == DM::FEAT_MEDIA_WEIGHT_OPTION)
      X_THROW(ExceptionFeatureIsOfADifferentType, u"No reference for the weight option");
    return CapabilitiesTestModel::GetOptionFeature(kroSetting);
  }
  // Starts off because the rig's constructor and the first weight a test sets need real
  // references.
  bool m_fRefuse = false;
};

// The thread shows the English texts, as a plug-in's thread would.
class MediaWeightHandlerTest : public recordedreports::RecordingTest {
 protected:
  // The texts are loaded after the platform root is entered, and whatever this thread loaded
  // earlier is forgotten first. A failed ASSERT here makes gtest skip the test body, though
  // TearDown still runs.
  void SetUp() override {
    ASSERT_TRUE(m_oRoot.Enter("ordan-weight", u"weight-user", false));
    RecordingTest::SetUp();
    TextResourceLoader::ForgetThreadsForTesting();
    ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
  }
  void TearDown() override {
    TextResourceLoader::ForgetThreadsForTesting();
    m_oRoot.Leave();
  }

  ordantest::FreshPlatformRoot m_oRoot;
};

// Each weight set is replaced by the weight that stands for its group: 90 lies in the medium group
// and becomes 100, 84 is still light and becomes 75, 106 is already heavy and becomes 199. The
// groups decide, not the offered range of 60 to 300: 52 lies below that range and is accepted as
// light, while 230 lies inside it and falls back to the defaults.
TEST_F(MediaWeightHandlerTest, InWeightGroupsAWeightTakesItsGroupsWeightAndName) {
  const struct Case {
    int iSet;
    int iWeight;
    DM::tagValueEnum eOption;
  } kaCases[] = {
      {90, 100, DM::VAL_MEDIA_WEIGHT_OPTION_WEIGHT_MEDIUM},
      {52, 75, DM::VAL_MEDIA_WEIGHT_OPTION_WEIGHT_LIGHT},
      {84, 75, DM::VAL_MEDIA_WEIGHT_OPTION_WEIGHT_LIGHT},
      {200, 199, DM::VAL_MEDIA_WEIGHT_OPTION_WEIGHT_HEAVY},
      {106, 199, DM::VAL_MEDIA_WEIGHT_OPTION_WEIGHT_HEAVY},
      // Outside every group: the weight's and the option's defaults.
      {230, 100, DM::VAL_MEDIA_WEIGHT_OPTION_WEIGHT_MEDIUM},
      {20, 100, DM::VAL_MEDIA_WEIGHT_OPTION_WEIGHT_MEDIUM},
  };
  // A new rig for each case keeps the weight and defaults of one case out of the next.
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.iSet);
    WeightRig oRig({RangeOfInteger(60, 300)}, DM::VAL_INSTALLABLE_PRODUCTIVITY_PACK_ACTUAL_NOT_INSTALLED, DM::VAL_UNSPECIFIED);
    // The defaults are given a known pair, 100 and medium, so that the two cases outside the
    // groups have a definite result to fall back to.
    const ListOfFeaturesRef oDefaults = oRig.m_oIntegrator.GetDefaultSettings();
    oDefaults.GetIntegerFeatureFromContext(WeightRig::Weight()).SetValue(100);
    oDefaults.GetOptionFeatureFromContext(WeightRig::Option())
        .SetValue(ValueId(DM::VAL_MEDIA_WEIGHT_OPTION_WEIGHT_MEDIUM), true, false);
    oRig.SetProduct(GroupsProduct());
    // Fatal on purpose of meaning: the expectations below hold only while groups are in use.
    ASSERT_TRUE(oRig.m_oHandler.IsUsingWeightGroups());
    EXPECT_EQ(oRig.OfferedOptionNames(), (std::vector<std::u16string>{u"weight-light", u"weight-medium",
                                                                       u"weight-heavy"}));
    oRig.SetWeight(c.iSet);
    EXPECT_EQ(oRig.GetWeight(), c.iWeight);
    EXPECT_EQ(oRig.GetOption().GetValueEnum(), c.eOption);
  }
}

// Tests the opposite direction, from option to weight. Heavy comes first and light second, so the
// weight has to move from 199 to 75 and a value left over from the first step cannot satisfy the
// second.
TEST_F(MediaWeightHandlerTest, InWeightGroupsAChosenGroupSetsItsWeightAndTheGroupsAreNamedWithTheirBounds) {
  WeightRig oRig({RangeOfInteger(60, 300)}, DM::VAL_INSTALLABLE_PRODUCTIVITY_PACK_ACTUAL_NOT_INSTALLED, DM::VAL_UNSPECIFIED);
  oRig.SetProduct(GroupsProduct());
  for (const auto& kr :
       {std::make_pair(DM::VAL_MEDIA_WEIGHT_OPTION_WEIGHT_HEAVY, 199), std::make_pair(DM::VAL_MEDIA_WEIGHT_OPTION_WEIGHT_LIGHT, 75)}) {
    SCOPED_TRACE(kr.second);
    oRig.Set(WeightRig::Option(), kr.first);
    EXPECT_EQ(oRig.GetWeight(), kr.second);
  }
  // The bounds in the text agree with the grouping of single weights in the test above, where 84
  // is light and 106 is heavy. Moving a group's limits therefore touches both tests.
  EXPECT_EQ(recordedreports::Str(oRig.m_oLoader.GetStringForValue(DM::VAL_MEDIA_WEIGHT_OPTION_WEIGHT_MEDIUM)),
            u"Medium (85-105 g/m²)");
}

// A range whose ends are equal is a single weight and becomes a named option: 75-75 gives "75" and
// 90-90 gives "90". The open range 60-300 adds no name; weights in it are covered by support for
// user-defined values.
TEST_F(MediaWeightHandlerTest, WithoutGroupsTheOptionNamesTheWeight) {
  WeightRig oRig({RangeOfInteger(75, 75), RangeOfInteger(90, 90), RangeOfInteger(60, 300)}, DM::VAL_UNSPECIFIED,
                 DM::VAL_UNSPECIFIED);
  oRig.SetProduct(CXString(u"S5K0"));
  EXPECT_FALSE(oRig.m_oHandler.IsUsingWeightGroups());
  EXPECT_EQ(oRig.OfferedOptionNames(), (std::vector<std::u16string>{u"75", u"90"}));
  for (const SettingIdentifier& kroContext : {SettingIdentifier(), SettingIdentifier(DM::FEAT_COVER_FRONT)}) {
    SCOPED_TRACE(capabilitiestests::FeaturePath(kroContext));
    EXPECT_TRUE(oRig.m_oModel.m_oCapabilities.AreUserDefinedValuesSupportedInContext(
        SettingIdentifier(kroContext, DM::FEAT_MEDIA_COL), FeatureId(DM::FEAT_MEDIA_WEIGHT_OPTION),
        true));
    // 120 is not among the offered names, so the option has to take a value made for it, named
    // "120" and shown with its unit. This also has to work in the front cover, for which the rig
    // gave no ranges.
    oRig.SetWeight(120, kroContext);
    EXPECT_EQ(recordedreports::Str(oRig.GetOption(kroContext).GetValueName()), u"120");
    EXPECT_EQ(recordedreports::Str(oRig.GetOption(kroContext).GetDisplayString()), u"120 g/m²");
    // Now the option leads. The handler supplies the value for 90, and setting it must pull the
    // weight down from 120.
    oRig.Set(WeightRig::Option(kroContext), oRig.m_oHandler.CreateMediaWeightOptionValue(90).GetValueEnum());
    EXPECT_EQ(oRig.GetWeight(kroContext), 90);
  }
}

// The product is the one used for groups, but with the productivity pack installed groups are off.
// The delivery unit then changes the wide range from 60-300 to 52-220 and leaves the single weight
// 75 alone.
TEST_F(MediaWeightHandlerTest, AProfessionalDeliveryUnitBoundsTheJobsOwnWeight) {
  WeightRig oRig({RangeOfInteger(75, 75), RangeOfInteger(60, 300)},
                 DM::VAL_INSTALLABLE_PRODUCTIVITY_PACK_ACTUAL_INSTALLED /* installed */, DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_PROFESSIONAL_MFF);
  oRig.SetProduct(GroupsProduct());
  EXPECT_FALSE(oRig.m_oHandler.IsUsingWeightGroups());
  std::vector<RangeOfInteger> vRanges;
  oRig.m_oModel.m_oCapabilities.GetListOfRanges(WeightRig::Weight(), vRanges, true);
  EXPECT_EQ(vRanges, (std::vector<RangeOfInteger>{RangeOfInteger(75, 75), RangeOfInteger(52, 220)}));
  // The cases sit on and beyond the limits: 52 and 220 are accepted as they are, while 40 and 230
  // leave the job's weight unspecified instead of being moved to the nearest limit.
  const struct Case {
    int iSet;
    int iJob;                // -1: unspecified
    const char16_t* pszJob;  // the option's name; empty: unspecified
  } kaCases[] = {{230, -1, u""}, {40, -1, u""}, {220, 220, u"220"}, {52, 52, u"52"}};
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.iSet);
    // Without this step the case of 40 would start from the unspecified pair that 230 left behind,
    // and would pass even if nothing were cleared.
    oRig.SetWeight(100);  // a specified option first
    oRig.SetWeight(c.iSet);
    EXPECT_EQ(oRig.GetWeight(), c.iJob);
    EXPECT_EQ(recordedreports::Str(oRig.GetOption().GetValueName()), c.iJob < 0 ? u"unspecified" : c.pszJob);
    // A nested collection keeps any weight.
    oRig.SetWeight(c.iSet, SettingIdentifier(DM::FEAT_COVER_FRONT));
    EXPECT_EQ(oRig.GetWeight(SettingIdentifier(DM::FEAT_COVER_FRONT)), c.iSet);
  }
}

// Checks both directions. The collection must itself be specified for the rule to apply, hence the
// ASSERT before the first step.
TEST_F(MediaWeightHandlerTest, UnspecifyingOneUnspecifiesTheOtherInASpecifiedCollection) {
  WeightRig oRig({RangeOfInteger(60, 300)}, DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED);
  oRig.SetProduct(CXString(u"S5K0"));
  oRig.SetWeight(120);
  ASSERT_TRUE(oRig.m_oModel.GetListOfFeatures(SettingIdentifier(DM::FEAT_MEDIA_COL)).IsSpecified());
  oRig.m_oModel.GetOptionFeature(WeightRig::Option()).SetIsSpecified(false, false);
  EXPECT_EQ(oRig.GetWeight(), -1);
  // Brings both members back to a specified value, since the first half left them unspecified and
  // the second half would otherwise prove nothing.
  oRig.SetWeight(130);
  oRig.m_oModel.GetIntegerFeature(WeightRig::Weight()).SetIsSpecified(false, false);
  EXPECT_EQ(oRig.GetOption().GetValueEnum(), DM::VAL_UNSPECIFIED);
}

// The mass set delivers both changes together. The option is set last, to 90, and still ends as
// "150", so the result comes from the weight's precedence and not from the order of the calls.
TEST_F(MediaWeightHandlerTest, WeightAndOptionChangedTogetherLetTheWeightLead) {
  WeightRig oRig({RangeOfInteger(60, 300)}, DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED);
  oRig.SetProduct(CXString(u"S5K0"));
  const ValueId ko90 = oRig.m_oHandler.CreateMediaWeightOptionValue(90);
  oRig.m_oModel.BeginMassSet();
  oRig.SetWeight(150);
  oRig.Set(WeightRig::Option(), ko90.GetValueEnum());
  oRig.m_oModel.EndMassSet();
  EXPECT_EQ(oRig.GetWeight(), 150);
  EXPECT_EQ(recordedreports::Str(oRig.GetOption().GetValueName()), u"150");
}

// The rig supports no back cover, so its media collection, its weight and the value 170 all arrive
// in one mass set. The test adds support for the weight alone; the option's support and its name
// "170" must come from the handler.
TEST_F(MediaWeightHandlerTest, ANewlySupportedWeightGetsItsOptionInStep) {
  WeightRig oRig({RangeOfInteger(60, 300)}, DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED);
  oRig.SetProduct(CXString(u"S5K0"));
  const SettingIdentifier koBack(DM::FEAT_COVER_BACK);
  ICapabilitiesIntegrator& ro = oRig.m_oModel.m_oCapabilities;
  oRig.m_oModel.BeginMassSet();
  ro.AddListOfFeaturesSupportedCapability(SettingIdentifier(), FeatureIdList({DM::FEAT_COVER_BACK}), true);
  ro.AddListOfFeaturesSupportedCapability(koBack, FeatureIdList({DM::FEAT_MEDIA_COL}), true);
  ro.AddListOfFeaturesSupportedCapability(SettingIdentifier(koBack, DM::FEAT_MEDIA_COL),
                                          FeatureIdList({DM::FEAT_MEDIA_WEIGHT_METRIC}), true);
  oRig.SetWeight(170, koBack);
  oRig.m_oModel.EndMassSet();
  EXPECT_TRUE(ro.IsSupported(WeightRig::Option(koBack), true, true));
  EXPECT_EQ(recordedreports::Str(oRig.GetOption(koBack).GetValueName()), u"170");
}

// The notification is handed straight to the handler, past the model's own event dispatch, so the
// single report counted is for this one call.
TEST_F(MediaWeightHandlerTest, AnEventIsReportedAndIgnored) {
  WeightRig oRig({RangeOfInteger(60, 300)}, DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED);
  oRig.m_oHandler.ProcessNotification(EventNotification(EventId(DM::EVENT_CURRENT_SETTINGS_FULLY_INITIALIZED)),
                                      DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  EXPECT_EQ(recordedreports::CountReports(u"MediaWeightHandler received an event (EventId: "), 1u);
}

// The value made for 90 names a plain weight and is none of light, medium or heavy, so the lookup
// fails even though 90 itself would belong to medium. With no default weight set the result is 75;
// with a default of 180 it is 180, taken as it stands and not fitted to a group.
TEST_F(MediaWeightHandlerTest, AnOptionOutsideTheGroupsIsReportedAndGivesTheDefaultWeight) {
  WeightRig oRig({RangeOfInteger(60, 300)}, DM::VAL_INSTALLABLE_PRODUCTIVITY_PACK_ACTUAL_NOT_INSTALLED, DM::VAL_UNSPECIFIED);
  oRig.SetProduct(GroupsProduct());
  const ListOfFeaturesRef oDefaults = oRig.m_oIntegrator.GetDefaultSettings();
  for (int iDefault : {0, 180}) {
    SCOPED_TRACE(iDefault);
    // Zero means that the default weight is left unset for this pass.
    if (iDefault != 0) oDefaults.GetIntegerFeatureFromContext(WeightRig::Weight()).SetValue(iDefault);
    recordedreports::ClearReports();
    EXPECT_EQ(oRig.m_oHandler.CreateProductionMediaWeightNumeric(oRig.m_oHandler.CreateMediaWeightOptionValue(90)),
              iDefault != 0 ? iDefault : 75);
    EXPECT_EQ(recordedreports::CountReports(u"wasn't found in the weight depictions"), 1u);
  }
}

// A weight and option pair the model gives no references for is reported
// with the guard's condition and left as it is.
TEST_F(MediaWeightHandlerTest, APairWithoutReferencesIsReportedAndLeftAsItIs) {
  WeightRigOf<RefusingWeightOptionModel> oRig({RangeOfInteger(75, 75), RangeOfInteger(90, 90), RangeOfInteger(60, 300)},
                                              DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED);
  oRig.SetProduct(CXString(u"S5K0"));
  oRig.SetWeight(90);
  // The option now stands for 90. Its enum is kept because the value is expected to survive the
  // refused update unchanged.
  const DM::tagValueEnum keOption = oRig.GetOption().GetValueEnum();
  recordedreports::ClearReports();
  // Armed for this one change only. The weight moves to 120 while the option stays at 90, so the
  // pair ends out of step, with one report to show for it.
  oRig.m_oModel.m_fRefuse = true;
  oRig.SetWeight(120);
  oRig.m_oModel.m_fRefuse = false;
  EXPECT_EQ(oRig.GetWeight(), 120);
  EXPECT_EQ(oRig.GetOption().GetValueEnum(), keOption);
  // The report quotes the guard's source text, so renaming either pointer in the handler breaks
  // this expectation.
  EXPECT_EQ(recordedreports::CountReports(
                u"Failed Condition:\tshpoMediaWeightFeature.get() && shpoMediaWeightOptionFeature.get()\r\n"),
            1u);
}

}  // namespace
