// The effective media collection mirrors what a media collection supports
// and requires, and a required size option gets its default page size.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "ApplicationFeatureServicesDouble.h"
#include "DataModelVocabulary.h"
#include "DimensionFeatureRef.h"
#include "EffectiveCapabilitiesHandler.h"
#include "EffectiveColRequiredFeatureCapabilitiesHandler.h"
#include "FeatureIdList.h"
#include "MediaHandlerFixture.h"
#include "PageSizeDictionary.h"
#include "PageSizeDictionaryEntry.h"

namespace {

namespace DM = DataModelIds;
using capabilitiestests::CapabilitiesTestModel;
using portiontests::SupportedFeatures;

// The expected lists are written in reading order while the model's answers are compared by
// enumerator number, so both sides are brought into the same order before a comparison with ==.
std::vector<int32_t> Sorted(std::initializer_list<int32_t> ka) {
  std::vector<int32_t> v(ka);
  std::sort(v.begin(), v.end());
  return v;
}

// A model with both handlers started on it; capabilities of one context
// answer for its like elsewhere until they are written there, so each case
// takes a model of its own.
class EffectiveRig {
 public:
  // With false the required-features handler stays unregistered and without an integrator, so a
  // test can drive an instance of its own with no second handler writing the same defaults.
  explicit EffectiveRig(bool fStartRequiredHandler = true) {
    m_oSupported.RegisterForIntegrateSourceDataChanges(m_oModel);
    m_oSupported.IntegrateSourceData(m_oIntegrator);
    if (!fStartRequiredHandler) return;
    m_oRequired.RegisterForIntegrateSourceDataChanges(m_oModel);
    m_oRequired.IntegrateSourceData(m_oIntegrator);
  }
  // The context supports a media collection with these members.
  void SupportMediaCol(const SettingIdentifier& kroContext, std::initializer_list<DM::tagFeatureEnum> kaMembers) {
    // Writes from the inside out: first the collection's members, then the place in its parent,
    // then the collection in the place. The single notification comes last, so the handlers find
    // the whole path when they run.
    ICapabilitiesIntegrator& ro = m_oModel.m_oCapabilities;
    FeatureIdList oMembers;
    for (DM::tagFeatureEnum e : kaMembers) oMembers.AddFeature(e);
    ro.AddListOfFeaturesSupportedCapability(SettingIdentifier(kroContext, DM::FEAT_MEDIA_COL), oMembers,
                                            true);
    // The job is the root and has no parent to be supported in. For the front cover this step adds
    // the cover to the job.
    if (!kroContext.IsFeatJob()) {
      ro.AddListOfFeaturesSupportedCapability(kroContext.GetContextCopy(), FeatureIdList(kroContext.GetLeafFeatureEnum()),
                                              true);
    }
    ro.AddListOfFeaturesSupportedCapability(kroContext, FeatureIdList(DM::FEAT_MEDIA_COL), true);
    m_oModel.m_oFeatureChanges.NotifyObservers();
  }
  // Reads the supplemental defaults, which is where the handler's default size is expected, and
  // not the current settings. An option that was never written is expected to read as
  // VAL_UNSPECIFIED.
  ValueId DefaultOption(const SettingIdentifier& kro) {
    return m_oIntegrator.GetSupplementalDefaultSettings().GetOptionFeatureFromContext(kro).GetValue();
  }
  Dimension DefaultDimension(const SettingIdentifier& kro) {
    Dimension o;
    m_oIntegrator.GetSupplementalDefaultSettings().GetDimensionFeatureFromContext(kro).GetValue(o, DM::E_UNSUPPORTED_OK);
    return o;
  }

  // Returns plain enumerator numbers in ascending order, ready to be compared with the result of
  // Sorted.
  std::vector<int32_t> Required(const SettingIdentifier& kroContext) {
    std::vector<FeatureId> vFeatures;
    m_oModel.m_oCapabilities.GetRequiredFeaturesCapability(kroContext).GetVectorOfFeatures(vFeatures);
    std::vector<int32_t> v;
    for (const FeatureId& kro : vFeatures) v.push_back(kro.GetFeatureEnum());
    std::sort(v.begin(), v.end());
    return v;
  }

  // The order matters: the integrator is built from the model, and the last handler keeps a
  // pointer to the services, which are declared before it and so are destroyed after it.
  CapabilitiesTestModel m_oModel;
  mediatests::MediaTestIntegrator m_oIntegrator{m_oModel};
  portiontests::ApplicationFeatureServicesDouble m_oServices;
  EffectiveCapabilitiesHandler m_oSupported;
  EffectiveColRequiredFeatureCapabilitiesHandler m_oRequired{&m_oServices};
};

// The page sizes read the user's saved sizes: a platform root of its own.
using EffectiveHandlersTest = mediatests::MediaHandlerFixture;

// A media collection with a size or a type gets a copy under the place's effective collection. A
// size brings its option and units along: the job case lists the size alone and expects three
// members.
TEST_F(EffectiveHandlersTest, ASupportedSizeOrTypeGivesTheEffectiveCopyItsMembers) {
  const struct Case {
    const char* pszName;
    SettingIdentifier oContext;
    std::initializer_list<DM::tagFeatureEnum> kaMembers;
    // For the type alone this holds one member, because no size is there to bring the option and
    // units.
    std::vector<int32_t> vEffectiveMembers;  // empty: no effective copy
  } kaCases[] = {
      {"job size",
       SettingIdentifier(),
       {DM::FEAT_MEDIA_SIZE},
       Sorted({DM::FEAT_MEDIA_SIZE, DM::FEAT_MEDIA_SIZE_OPTION, DM::FEAT_MEDIA_SIZE_UNITS})},
      {"front cover size and type",
       SettingIdentifier(DM::FEAT_COVER_FRONT),
       {DM::FEAT_MEDIA_SIZE, DM::FEAT_MEDIA_SIZE_OPTION, DM::FEAT_MEDIA_TYPE},
       Sorted({DM::FEAT_MEDIA_SIZE, DM::FEAT_MEDIA_SIZE_OPTION, DM::FEAT_MEDIA_SIZE_UNITS,
               DM::FEAT_MEDIA_TYPE})},
      {"type alone",
       SettingIdentifier(DM::FEAT_COVER_BACK),
       {DM::FEAT_MEDIA_TYPE},
       Sorted({DM::FEAT_MEDIA_TYPE})},
      {"neither", SettingIdentifier(DM::FEAT_PAD_PRINTING), {DM::FEAT_MEDIA_COLOR}, {}},
      {"inside the application collection",
       SettingIdentifier(DM::FEAT_APPLICATION_COL),
       {DM::FEAT_MEDIA_SIZE},
       {}},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    EffectiveRig oRig;
    oRig.SupportMediaCol(c.oContext, c.kaMembers);
    // The effective collection lies inside the place and holds a media collection of its own: for
    // the front cover the path is cover, effective collection, media collection.
    const SettingIdentifier koEffective(c.oContext, DM::FEAT_EFFECTIVE_COL);
    const SettingIdentifier koEffectiveMediaCol(koEffective, DM::FEAT_MEDIA_COL);
    // One check serves both kinds of case: the effective collection must be supported exactly when
    // members are expected in it.
    EXPECT_EQ(oRig.m_oModel.m_oCapabilities.IsSupported(koEffective, true, true), !c.vEffectiveMembers.empty());
    // Without an effective copy there is nothing further to look into.
    if (c.vEffectiveMembers.empty()) continue;
    // The media collection must be the sole member of the effective one, so nothing else from the
    // place is mirrored beside it.
    EXPECT_EQ(SupportedFeatures(oRig.m_oModel, koEffective), std::vector<int32_t>{DM::FEAT_MEDIA_COL});
    // Members the effective copy already answers for (from the collection it
    // copies) are not written again.
    for (int32_t iMember : {DM::FEAT_MEDIA_SIZE, DM::FEAT_MEDIA_SIZE_OPTION,
                            DM::FEAT_MEDIA_SIZE_UNITS, DM::FEAT_MEDIA_TYPE}) {
      SCOPED_TRACE(iMember);
      // All four members are asked for, not just the expected ones, so a member too many fails as
      // well. With the type alone, the size, its option and its units must all be unsupported.
      EXPECT_EQ(
          oRig.m_oModel.m_oCapabilities.IsSupported(
              SettingIdentifier(koEffectiveMediaCol, static_cast<DM::tagFeatureEnum>(iMember)), true, true),
          std::find(c.vEffectiveMembers.begin(), c.vEffectiveMembers.end(), iMember) !=
              c.vEffectiveMembers.end());
    }
    // The dimensions come with every pass, the type alone too.
    EXPECT_EQ(SupportedFeatures(oRig.m_oModel, SettingIdentifier(koEffectiveMediaCol, DM::FEAT_MEDIA_SIZE)),
              Sorted({DM::FEAT_X_DIMENSION, DM::FEAT_Y_DIMENSION}));
  }
}

// Requiring the size option in a collection must write a default option, width and length both
// there and in the effective copy. Which page size is chosen depends on the country and on the
// place that holds the collection.
TEST_F(EffectiveHandlersTest, ARequiredSizeOptionGetsItsDefaultPageSizeAndARequiredEffectiveSize) {
  // The wrap cover takes a larger sheet than the other places: ledger instead of letter for
  // country "1", and A3 instead of A4 for country "49".
  const struct Case {
    const char16_t* pszCountry;  // "1": English paper sizes
    SettingIdentifier oHolder;
    DM::tagValueEnum ePageSize;
  } kaCases[] = {
      {u"1", SettingIdentifier(), DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER},
      {u"1", SettingIdentifier(DM::FEAT_WRAP_COVER_COL), DM::VAL_MEDIA_SIZE_OPTION_LEDGER},
      {u"49", SettingIdentifier(DM::FEAT_WRAP_COVER_COL), DM::VAL_MEDIA_SIZE_OPTION_ISO_A3},
      {u"49", SettingIdentifier(DM::FEAT_COVER_FRONT), DM::VAL_MEDIA_SIZE_OPTION_ISO_A4},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(capabilitiestests::FeaturePath(c.oHolder) + " country " + recordedreports::Narrow(c.pszCountry));
    // The country has to be in force before the rig and its services exist, because the dictionary
    // and the default size are taken from them afterwards.
    mediatests::UseCountry(c.pszCountry);
    EffectiveRig oRig;
    PageSizeDictionary* pDictionary = oRig.m_oServices.GetPageSizeDictionary(true);
    // The dictionary is dereferenced below, so a null pointer must end the test here.
    ASSERT_NE(pDictionary, nullptr);
    oRig.SupportMediaCol(c.oHolder,
                         {DM::FEAT_MEDIA_SIZE, DM::FEAT_MEDIA_SIZE_OPTION, DM::FEAT_MEDIA_TYPE});
    const SettingIdentifier koMediaCol(c.oHolder, DM::FEAT_MEDIA_COL);
    const SettingIdentifier koEffectiveMediaCol(c.oHolder, DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL);
    // The requirement is added after the collection and its effective copy are in place, and takes
    // effect with its own notification.
    oRig.m_oModel.m_oCapabilities.AddListOfFeaturesRequiredCapability(
        koMediaCol, FeatureIdList(DM::FEAT_MEDIA_SIZE_OPTION), true);
    oRig.m_oModel.m_oFeatureChanges.NotifyObservers();
    // The expected width and length come from the dictionary entry of the expected size, so the
    // test holds no measurements of its own.
    const PageSizeDictionaryEntry& kroEntry = pDictionary->GetPageSizeEntryRef(ValueId(c.ePageSize));
    // The same three defaults are checked in the collection and in its effective copy; writing
    // just one of them would leave the two disagreeing.
    for (const SettingIdentifier& kroMediaCol : {koMediaCol, koEffectiveMediaCol}) {
      SCOPED_TRACE(capabilitiestests::FeaturePath(kroMediaCol));
      EXPECT_EQ(
          oRig.DefaultOption(SettingIdentifier(kroMediaCol, DM::FEAT_MEDIA_SIZE_OPTION)).GetValueEnum(),
          c.ePageSize);
      EXPECT_EQ(
          oRig.DefaultDimension(SettingIdentifier(kroMediaCol, DM::FEAT_MEDIA_SIZE, DM::FEAT_X_DIMENSION)),
          kroEntry.GetWidth());
      EXPECT_EQ(
          oRig.DefaultDimension(SettingIdentifier(kroMediaCol, DM::FEAT_MEDIA_SIZE, DM::FEAT_Y_DIMENSION)),
          kroEntry.GetLength());
    }
    // Only the option was required, yet the effective copy must require the size along with it.
    // The media type is supported but not required, so it must be absent.
    EXPECT_EQ(oRig.Required(koEffectiveMediaCol),
              Sorted({DM::FEAT_MEDIA_SIZE, DM::FEAT_MEDIA_SIZE_OPTION}));
  }
}

// Requirements travel from a collection to its effective copy. The second half requires a size
// option directly in the job's effective collection and expects no default to follow from it.
TEST_F(EffectiveHandlersTest, ARequiredMediaTypeIsRequiredInTheEffectiveCopyButNotTheOtherWayRound) {
  EffectiveRig oRig;
  oRig.SupportMediaCol(SettingIdentifier(DM::FEAT_COVER_BACK), {DM::FEAT_MEDIA_TYPE});
  // Here the requirement is on the type, so the effective copy must require the type alone,
  // without the size that accompanies a required size option.
  oRig.m_oModel.m_oCapabilities.AddListOfFeaturesRequiredCapability(
      SettingIdentifier(DM::FEAT_COVER_BACK, DM::FEAT_MEDIA_COL), FeatureIdList(DM::FEAT_MEDIA_TYPE), true);
  // A size option required in an effective collection writes no defaults.
  oRig.m_oModel.m_oCapabilities.AddListOfFeaturesRequiredCapability(
      SettingIdentifier(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL),
      FeatureIdList(DM::FEAT_MEDIA_SIZE_OPTION), true);
  oRig.m_oModel.m_oFeatureChanges.NotifyObservers();
  // Both requirements share one notification, and this list shows that the size option required in
  // the job's effective collection does not spill over to the back cover.
  EXPECT_EQ(
      oRig.Required(SettingIdentifier(DM::FEAT_COVER_BACK, DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL)),
      std::vector<int32_t>{DM::FEAT_MEDIA_TYPE});
  EXPECT_EQ(oRig.DefaultOption(SettingIdentifier(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL,
                                                 DM::FEAT_MEDIA_SIZE_OPTION))
                .GetValueEnum(),
            DM::VAL_UNSPECIFIED);
}

// Calls the handler's method directly on an instance without services. The page size can't be
// looked up then, so the method must report the missing pointer and return without writing a
// default.
TEST_F(EffectiveHandlersTest, WithoutThePlugInsServicesARequiredSizeIsReportedAndNothingWritten) {
  // The rig's own handler has services and would write the defaults, which would hide what the
  // other instance does, so it is not started.
  EffectiveRig oRig(false);
  EffectiveColRequiredFeatureCapabilitiesHandler oWithout(nullptr);
  // This instance receives the integrator but is not registered for changes, so notifications do
  // not reach it and the direct call below is the one thing that sets it to work.
  oWithout.IntegrateSourceData(oRig.m_oIntegrator);
  oRig.SupportMediaCol(SettingIdentifier(), {DM::FEAT_MEDIA_SIZE_OPTION});
  // No notification follows this capability; the method under test is called by hand instead.
  oRig.m_oModel.m_oCapabilities.AddListOfFeaturesRequiredCapability(
      SettingIdentifier(DM::FEAT_MEDIA_COL), FeatureIdList(DM::FEAT_MEDIA_SIZE_OPTION), false);
  // Cleared right before the call, so the report checked below must come from it.
  recordedreports::ClearReports();
  oWithout.SetDefaultValuesForRequiredMediaSizeFeatures(
      SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION));
  EXPECT_EQ(oRig.DefaultOption(SettingIdentifier(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL,
                                                 DM::FEAT_MEDIA_SIZE_OPTION))
                .GetValueEnum(),
            DM::VAL_UNSPECIFIED);
  // The report must name both the missing member and the method that found it missing.
  EXPECT_TRUE(Reported(u"m_pApplicationFeatureServicesBase",
                       u"EffectiveColRequiredFeatureCapabilitiesHandler::SetDefaultValuesForRequiredMediaSizeFeatures"));
}

}  // namespace
