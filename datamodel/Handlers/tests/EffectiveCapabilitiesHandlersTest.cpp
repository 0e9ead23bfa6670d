// The effective media collection mirrors what a media collection supports
// and requires, and a required size option gets its default page size.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "ApplicationFeatureServicesDouble.h"
#include "DimensionFeatureRef.h"
#include "EffectiveCapabilitiesHandler.h"
#include "EffectiveColRequiredFeatureCapabilitiesHandler.h"
#include "FeatureIdList.h"
#include "HandlerFeatureNumbers.h"
#include "MediaHandlerFixture.h"
#include "PageSizeDictionary.h"
#include "PageSizeDictionaryEntry.h"

namespace {

namespace DM = DataModelIds;
namespace MV = MediaHandlerVocabulary;
namespace HFN = HandlerFeatureNumbers;
using capabilitiestests::CapabilitiesTestModel;
using portiontests::SupportedFeatures;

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
  explicit EffectiveRig(bool fStartRequiredHandler = true) {
    m_oSupported.RegisterForIntegrateSourceDataChanges(m_oModel);
    m_oSupported.IntegrateSourceData(m_oIntegrator);
    if (!fStartRequiredHandler) return;
    m_oRequired.RegisterForIntegrateSourceDataChanges(m_oModel);
    m_oRequired.IntegrateSourceData(m_oIntegrator);
  }
  // The context supports a media collection with these members.
  void SupportMediaCol(const SettingIdentifier& kroContext, std::initializer_list<DM::tagFeatureEnum> kaMembers) {
    ICapabilitiesIntegrator& ro = m_oModel.m_oCapabilities;
    FeatureIdList oMembers;
    for (DM::tagFeatureEnum e : kaMembers) oMembers.AddFeature(e);
    ro.AddListOfFeaturesSupportedCapability(SettingIdentifier(kroContext, MV::kMediaCol), oMembers, true);
    if (!kroContext.IsFeatJob()) {
      ro.AddListOfFeaturesSupportedCapability(kroContext.GetContextCopy(), FeatureIdList(kroContext.GetLeafFeatureEnum()),
                                              true);
    }
    ro.AddListOfFeaturesSupportedCapability(kroContext, FeatureIdList(MV::kMediaCol), true);
    m_oModel.m_oFeatureChanges.NotifyObservers();
  }
  ValueId DefaultOption(const SettingIdentifier& kro) {
    return m_oIntegrator.GetSupplementalDefaultSettings().GetOptionFeatureFromContext(kro).GetValue();
  }
  Dimension DefaultDimension(const SettingIdentifier& kro) {
    Dimension o;
    m_oIntegrator.GetSupplementalDefaultSettings().GetDimensionFeatureFromContext(kro).GetValue(o, DM::E_UNSUPPORTED_OK);
    return o;
  }

  std::vector<int32_t> Required(const SettingIdentifier& kroContext) {
    std::vector<FeatureId> vFeatures;
    m_oModel.m_oCapabilities.GetRequiredFeaturesCapability(kroContext).GetVectorOfFeatures(vFeatures);
    std::vector<int32_t> v;
    for (const FeatureId& kro : vFeatures) v.push_back(kro.GetFeatureEnum());
    std::sort(v.begin(), v.end());
    return v;
  }

  CapabilitiesTestModel m_oModel;
  mediatests::MediaTestIntegrator m_oIntegrator{m_oModel};
  portiontests::ApplicationFeatureServicesDouble m_oServices;
  EffectiveCapabilitiesHandler m_oSupported;
  EffectiveColRequiredFeatureCapabilitiesHandler m_oRequired{&m_oServices};
};

// The page sizes read the user's saved sizes: a platform root of its own.
using EffectiveHandlersTest = mediatests::MediaHandlerFixture;

TEST_F(EffectiveHandlersTest, ASupportedSizeOrTypeGivesTheEffectiveCopyItsMembers) {
  const struct Case {
    const char* pszName;
    SettingIdentifier oContext;
    std::initializer_list<DM::tagFeatureEnum> kaMembers;
    std::vector<int32_t> vEffectiveMembers;  // empty: no effective copy
  } kaCases[] = {
      {"job size", SettingIdentifier(), {MV::kMediaSize}, Sorted({MV::kMediaSize, MV::kMediaSizeOption, MV::kMediaSizeUnits})},
      {"front cover size and type",
       SettingIdentifier(HFN::kCoverFront),
       {MV::kMediaSize, MV::kMediaSizeOption, MV::kMediaType},
       Sorted({MV::kMediaSize, MV::kMediaSizeOption, MV::kMediaSizeUnits, MV::kMediaType})},
      {"type alone", SettingIdentifier(HFN::kCoverBack), {MV::kMediaType}, Sorted({MV::kMediaType})},
      {"neither", SettingIdentifier(HFN::kPadPrinting), {MV::kMediaColor}, {}},
      {"inside the application collection", SettingIdentifier(MV::kApplicationCol), {MV::kMediaSize}, {}},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    EffectiveRig oRig;
    oRig.SupportMediaCol(c.oContext, c.kaMembers);
    const SettingIdentifier koEffective(c.oContext, MV::kEffectiveCol);
    const SettingIdentifier koEffectiveMediaCol(koEffective, MV::kMediaCol);
    EXPECT_EQ(oRig.m_oModel.m_oCapabilities.IsSupported(koEffective, true, true), !c.vEffectiveMembers.empty());
    if (c.vEffectiveMembers.empty()) continue;
    EXPECT_EQ(SupportedFeatures(oRig.m_oModel, koEffective), std::vector<int32_t>{MV::kMediaCol});
    // Members the effective copy already answers for (from the collection it
    // copies) are not written again.
    for (int32_t iMember : {MV::kMediaSize, MV::kMediaSizeOption, MV::kMediaSizeUnits, MV::kMediaType}) {
      SCOPED_TRACE(iMember);
      EXPECT_EQ(oRig.m_oModel.m_oCapabilities.IsSupported(SettingIdentifier(koEffectiveMediaCol, MV::F(iMember)),
                                                          true, true),
                std::find(c.vEffectiveMembers.begin(), c.vEffectiveMembers.end(), iMember) !=
                    c.vEffectiveMembers.end());
    }
    // The dimensions come with every pass, the type alone too.
    EXPECT_EQ(SupportedFeatures(oRig.m_oModel, SettingIdentifier(koEffectiveMediaCol, MV::kMediaSize)),
              Sorted({MV::kXDimension, MV::kYDimension}));
  }
}

TEST_F(EffectiveHandlersTest, ARequiredSizeOptionGetsItsDefaultPageSizeAndARequiredEffectiveSize) {
  const struct Case {
    const char16_t* pszCountry;  // "1": English paper sizes
    SettingIdentifier oHolder;
    DM::tagValueEnum ePageSize;
  } kaCases[] = {
      {u"1", SettingIdentifier(), MV::kNaLetter},
      {u"1", SettingIdentifier(MV::kWrapCoverCol), HFN::kLedger},
      {u"49", SettingIdentifier(MV::kWrapCoverCol), HFN::kIsoA3},
      {u"49", SettingIdentifier(HFN::kCoverFront), MV::kIsoA4},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(capabilitiestests::FeaturePath(c.oHolder) + " country " + recordedreports::Narrow(c.pszCountry));
    mediatests::UseCountry(c.pszCountry);
    EffectiveRig oRig;
    PageSizeDictionary* pDictionary = oRig.m_oServices.GetPageSizeDictionary(true);
    ASSERT_NE(pDictionary, nullptr);
    oRig.SupportMediaCol(c.oHolder, {MV::kMediaSize, MV::kMediaSizeOption, MV::kMediaType});
    const SettingIdentifier koMediaCol(c.oHolder, MV::kMediaCol);
    const SettingIdentifier koEffectiveMediaCol(c.oHolder, MV::kEffectiveCol, MV::kMediaCol);
    oRig.m_oModel.m_oCapabilities.AddListOfFeaturesRequiredCapability(koMediaCol, FeatureIdList(MV::kMediaSizeOption),
                                                                      true);
    oRig.m_oModel.m_oFeatureChanges.NotifyObservers();
    const PageSizeDictionaryEntry& kroEntry = pDictionary->GetPageSizeEntryRef(ValueId(c.ePageSize));
    for (const SettingIdentifier& kroMediaCol : {koMediaCol, koEffectiveMediaCol}) {
      SCOPED_TRACE(capabilitiestests::FeaturePath(kroMediaCol));
      EXPECT_EQ(oRig.DefaultOption(SettingIdentifier(kroMediaCol, MV::kMediaSizeOption)).GetValueEnum(), c.ePageSize);
      EXPECT_EQ(oRig.DefaultDimension(SettingIdentifier(kroMediaCol, MV::kMediaSize, MV::kXDimension)),
                kroEntry.GetWidth());
      EXPECT_EQ(oRig.DefaultDimension(SettingIdentifier(kroMediaCol, MV::kMediaSize, MV::kYDimension)),
                kroEntry.GetLength());
    }
    EXPECT_EQ(oRig.Required(koEffectiveMediaCol), Sorted({MV::kMediaSize, MV::kMediaSizeOption}));
  }
}

TEST_F(EffectiveHandlersTest, ARequiredMediaTypeIsRequiredInTheEffectiveCopyButNotTheOtherWayRound) {
  EffectiveRig oRig;
  oRig.SupportMediaCol(SettingIdentifier(HFN::kCoverBack), {MV::kMediaType});
  oRig.m_oModel.m_oCapabilities.AddListOfFeaturesRequiredCapability(SettingIdentifier(HFN::kCoverBack, MV::kMediaCol),
                                                                    FeatureIdList(MV::kMediaType), true);
  // A size option required in an effective collection writes no defaults.
  oRig.m_oModel.m_oCapabilities.AddListOfFeaturesRequiredCapability(
      SettingIdentifier(MV::kEffectiveCol, MV::kMediaCol), FeatureIdList(MV::kMediaSizeOption), true);
  oRig.m_oModel.m_oFeatureChanges.NotifyObservers();
  EXPECT_EQ(oRig.Required(SettingIdentifier(HFN::kCoverBack, MV::kEffectiveCol, MV::kMediaCol)),
            std::vector<int32_t>{MV::kMediaType});
  EXPECT_EQ(oRig.DefaultOption(SettingIdentifier(MV::kEffectiveCol, MV::kMediaCol, MV::kMediaSizeOption)).GetValueEnum(),
            DM::VAL_UNSPECIFIED);
}

TEST_F(EffectiveHandlersTest, WithoutThePlugInsServicesARequiredSizeIsReportedAndNothingWritten) {
  EffectiveRig oRig(false);
  EffectiveColRequiredFeatureCapabilitiesHandler oWithout(nullptr);
  oWithout.IntegrateSourceData(oRig.m_oIntegrator);
  oRig.SupportMediaCol(SettingIdentifier(), {MV::kMediaSizeOption});
  oRig.m_oModel.m_oCapabilities.AddListOfFeaturesRequiredCapability(SettingIdentifier(MV::kMediaCol),
                                                                    FeatureIdList(MV::kMediaSizeOption), false);
  recordedreports::ClearReports();
  oWithout.SetDefaultValuesForRequiredMediaSizeFeatures(SettingIdentifier(MV::kMediaCol, MV::kMediaSizeOption));
  EXPECT_EQ(oRig.DefaultOption(SettingIdentifier(MV::kEffectiveCol, MV::kMediaCol, MV::kMediaSizeOption)).GetValueEnum(),
            DM::VAL_UNSPECIFIED);
  EXPECT_TRUE(Reported(u"m_pApplicationFeatureServicesBase",
                       u"EffectiveColRequiredFeatureCapabilitiesHandler::SetDefaultValuesForRequiredMediaSizeFeatures"));
}

}  // namespace
