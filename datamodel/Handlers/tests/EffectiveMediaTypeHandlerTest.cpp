// Media types derived from a collection's attributes, and a collection's
// offered and default media types copied to the effective media type of its
// place, without "stationery2".
#include <algorithm>
#include <vector>

#include "EffectiveMediaTypeHandler.h"
#include "ICapabilitiesIntegrator.h"
#include "MediaHandlerFixture.h"
#include "MediaSyncTestSupport.h"
#include "MediaSyncVocabulary.h"

namespace mediatests {
namespace effectivemediatype {

namespace SV = MediaSyncVocabulary;
using capabilitiestests::Support;

SettingIdentifier MediaColOf(const SettingIdentifier& kroPlace) {
  return SettingIdentifier(kroPlace, SV::kMediaCol);
}
SettingIdentifier TypeOf(const SettingIdentifier& kroPlace) {
  return SettingIdentifier(kroPlace, SV::kMediaCol, SV::kMediaType);
}
SettingIdentifier EffectiveTypeOf(const SettingIdentifier& kroPlace) {
  return SettingIdentifier(kroPlace, SV::kEffectiveCol, SV::kMediaCol, SV::kMediaType);
}

// A model with the handler integrated on it.
struct EffectiveRig {
  EffectiveRig() {
    m_oHandler.RegisterForIntegrateSourceDataChanges(m_oModel);
    m_oHandler.IntegrateSourceData(m_oIntegrator);
  }
  // The place, its collection and its effective collection supported, with
  // the media types of both when asked.
  void SupportPlace(const SettingIdentifier& kroPlace, bool fMediaTypes) {
    Support(m_oModel.Capabilities(), SettingIdentifier(),
            {SV::kMediaCol, SV::kEffectiveCol, SV::kApplicationCol, SV::kCoverFront, SV::kCoverBack,
             SV::kPaperCatalog});
    if (!kroPlace.IsFeatJob()) Support(m_oModel.Capabilities(), kroPlace, {SV::kMediaCol, SV::kEffectiveCol});
    Support(m_oModel.Capabilities(), SettingIdentifier(kroPlace, SV::kEffectiveCol), {SV::kMediaCol});
    if (!fMediaTypes) return;
    m_oModel.m_oCapabilities.AddSupportedFeatureCapability(MediaColOf(kroPlace), FeatureId(SV::kMediaType),
                                                           true);
    m_oModel.m_oCapabilities.AddSupportedFeatureCapability(
        SettingIdentifier(kroPlace, SV::kEffectiveCol, SV::kMediaCol), FeatureId(SV::kMediaType), true);
    m_oModel.m_oFeatureChanges.NotifyObservers();
  }
  // Sorted.
  std::vector<int32_t> Offered(const SettingIdentifier& kro) {
    std::vector<int32_t> v = mediasynctests::OfferedValues(m_oModel, kro);
    std::sort(v.begin(), v.end());
    return v;
  }
  void Offer(const SettingIdentifier& kro, std::initializer_list<int32_t> ka) {
    m_oModel.m_oCapabilities.AddOptionsCapability(kro, capabilitiestests::Values(ka), false);
    m_oModel.m_oFeatureChanges.NotifyObservers();
  }
  ListOfFeaturesRef Defaults() { return m_oIntegrator.GetDefaultSettings(); }

  capabilitiestests::CapabilitiesTestModel m_oModel;
  MediaTestIntegrator m_oIntegrator{m_oModel};
  EffectiveMediaTypeHandler m_oHandler;
};

class EffectiveMediaTypeHandlerTest : public MediaHandlerFixture {};

TEST_F(EffectiveMediaTypeHandlerTest, MediaAttributesACollectionSupportsAddTheirMediaTypes) {
  struct Case {
    const char* pszWhat;
    SettingIdentifier oPlace;
    std::vector<int32_t> vAttributes;
    std::vector<int32_t> vPrePrinted;
    bool fUserDefined;
    bool fPaperCatalog;
    std::vector<int32_t> vExpected;  // sorted
  } const kaCases[] = {
      {"recycled, job",
       SettingIdentifier(),
       {SV::kMediaRecycled},
       {},
       false,
       false,
       {SV::kStationery, SV::kStationeryRecycled}},
      {"letterhead only, front cover",
       SettingIdentifier(SV::kCoverFront),
       {SV::kMediaPrePrinted},
       {SV::kLetterHead},
       false,
       false,
       {SV::kStationery, SV::kStationeryLetterhead}},
      {"both pre-printed kinds",
       SettingIdentifier(SV::kCoverBack),
       {SV::kMediaPrePrinted},
       {SV::kPrePrinted, SV::kLetterHead},
       false,
       false,
       {SV::kStationery, SV::kStationeryLetterhead, SV::kStationeryPrePrinted}},
      {"ordered stock",
       SettingIdentifier(),
       {SV::kMediaOrderCount},
       {},
       true,
       false,
       {SV::kStationery, SV::kOrderedStock}},
      {"ordered stock with the paper catalogue",
       SettingIdentifier(),
       {SV::kMediaOrderCount},
       {},
       true,
       true,
       {SV::kStationery}},
      {"order count without user-defined types",
       SettingIdentifier(),
       {SV::kMediaOrderCount},
       {},
       false,
       false,
       {SV::kStationery}},
      {"effective collection",
       SettingIdentifier(SV::kEffectiveCol),
       {SV::kMediaRecycled},
       {},
       false,
       false,
       {SV::kStationery}},
      {"application collection",
       SettingIdentifier(SV::kApplicationCol),
       {SV::kMediaRecycled},
       {},
       false,
       false,
       {SV::kStationery}},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    EffectiveRig r;
    const SettingIdentifier koMediaCol = MediaColOf(c.oPlace);
    const SettingIdentifier koType = TypeOf(c.oPlace);
    r.SupportPlace(c.oPlace, false);
    if (!c.fPaperCatalog)
      Support(r.m_oModel.Capabilities(), SettingIdentifier(),
              {SV::kMediaCol, SV::kEffectiveCol, SV::kApplicationCol, SV::kCoverFront, SV::kCoverBack});
    std::vector<ValueId> vPrePrinted;
    for (int32_t i : c.vPrePrinted) vPrePrinted.emplace_back(static_cast<DM::tagValueEnum>(i));
    r.m_oModel.m_oCapabilities.AddOptionsCapability(SettingIdentifier(koMediaCol, SV::kMediaPrePrinted),
                                                    vPrePrinted, false);
    if (c.fUserDefined)
      r.m_oModel.m_oCapabilities.AddFeatureSupportingUserDefinedValuesCapability(
          koMediaCol, FeatureId(SV::kMediaType), true);
    r.Offer(koType, {SV::kStationery});
    for (int32_t iAttribute : c.vAttributes)
      r.m_oModel.m_oCapabilities.AddSupportedFeatureCapability(
          koMediaCol, FeatureId(static_cast<DM::tagFeatureEnum>(iAttribute)), true);
    // The attributes are there when "media-type" becomes supported.
    r.m_oModel.m_oCapabilities.AddSupportedFeatureCapability(koMediaCol, FeatureId(SV::kMediaType), true);
    r.m_oModel.m_oFeatureChanges.NotifyObservers();
    EXPECT_EQ(r.Offered(koType), c.vExpected);
  }
}

TEST_F(EffectiveMediaTypeHandlerTest, EffectiveMediaTypesAreTheCollectionsWithoutStationery2) {
  EffectiveRig r;
  for (const SettingIdentifier& kroPlace : {SettingIdentifier(), SettingIdentifier(SV::kCoverFront)}) {
    SCOPED_TRACE(capabilitiestests::FeaturePath(kroPlace));
    r.SupportPlace(kroPlace, true);
    r.Offer(EffectiveTypeOf(kroPlace), {SV::kLabels});
    r.Offer(TypeOf(kroPlace), {SV::kStationery, SV::kStationery2, SV::kEnvelope});
    EXPECT_EQ(r.Offered(EffectiveTypeOf(kroPlace)), (std::vector<int32_t>{SV::kStationery, SV::kEnvelope}));
    // Whoever gives the effective type "stationery2" sees it go.
    r.Offer(EffectiveTypeOf(kroPlace), {SV::kStationery2, SV::kLabels});
    EXPECT_EQ(r.Offered(EffectiveTypeOf(kroPlace)), (std::vector<int32_t>{SV::kLabels}));
  }
}

TEST_F(EffectiveMediaTypeHandlerTest, ACollectionsDefaultMediaTypeBecomesItsEffectiveDefault) {
  EffectiveRig r;
  const SettingIdentifier koCover(SV::kCoverBack);
  r.Defaults().GetOptionFeatureFromContext(TypeOf(koCover)).SetValue(ValueId(SV::kStationery), true, false);
  r.m_oModel.m_oFeatureChanges.NotifyObservers();
  ValueId oDefault;
  EXPECT_TRUE(r.Defaults()
                  .GetOptionFeatureFromContext(EffectiveTypeOf(koCover))
                  .GetDefaultValue(oDefault, DM::E_UNSUPPORTED_OK));
  EXPECT_EQ(oDefault.GetValueEnum(), SV::kStationery);

  // A default set inside the effective collection goes nowhere.
  r.Defaults()
      .GetOptionFeatureFromContext(EffectiveTypeOf(koCover))
      .SetValue(ValueId(SV::kLabels), true, false);
  r.m_oModel.m_oFeatureChanges.NotifyObservers();
  EXPECT_EQ(r.Defaults().GetOptionFeatureFromContext(TypeOf(koCover)).GetDefaultValue().GetValueEnum(),
            SV::kStationery);

  // An unspecified default is copied as an unspecified value.
  r.Defaults()
      .GetOptionFeatureFromContext(TypeOf(koCover))
      .SetValue(ValueId(DM::VAL_UNSPECIFIED), false, false);
  r.m_oModel.m_oFeatureChanges.NotifyObservers();
  EXPECT_FALSE(r.Defaults()
                   .GetOptionFeatureFromContext(EffectiveTypeOf(koCover))
                   .GetDefaultValue(oDefault, DM::E_UNSUPPORTED_OK));
}

TEST_F(EffectiveMediaTypeHandlerTest, AMissingChangedSettingIsReportedAndNotUsable) {
  EffectiveRig r;
  EXPECT_FALSE(r.m_oHandler.IsChangedFeatureUsable(nullptr));
  EXPECT_TRUE(Reported(u"kpoChangedFeature", u"EffectiveMediaTypeHandler::IsChangedFeatureUsable"));
}

}  // namespace effectivemediatype
}  // namespace mediatests
