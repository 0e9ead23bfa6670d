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

using capabilitiestests::Support;

// An empty place stands for the job, so the same helper gives the job's own media collection as
// well as that of a cover.
SettingIdentifier MediaColOf(const SettingIdentifier& kroPlace) {
  return SettingIdentifier(kroPlace, DM::FEAT_MEDIA_COL);
}
SettingIdentifier TypeOf(const SettingIdentifier& kroPlace) {
  return SettingIdentifier(kroPlace, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE);
}
// The effective collection sits inside the place, not beside it: for the front cover the path is
// cover, effective collection, media collection, media type.
SettingIdentifier EffectiveTypeOf(const SettingIdentifier& kroPlace) {
  return SettingIdentifier(kroPlace, DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE);
}

// A model with the handler integrated on it.
struct EffectiveRig {
  // The handler is listening before a test adds its first capability, so what the tests add
  // reaches it as changes.
  EffectiveRig() {
    m_oHandler.RegisterForIntegrateSourceDataChanges(m_oModel);
    m_oHandler.IntegrateSourceData(m_oIntegrator);
  }
  // The place, its collection and its effective collection supported, with
  // the media types of both when asked.
  void SupportPlace(const SettingIdentifier& kroPlace, bool fMediaTypes) {
    // The job's list names all the places used in the tests along with the paper catalogue. A test
    // that wants no catalogue has to write the list again without it.
    Support(m_oModel.Capabilities(), SettingIdentifier(),
            {DM::FEAT_MEDIA_COL, DM::FEAT_EFFECTIVE_COL, DM::FEAT_APPLICATION_COL,
             DM::FEAT_COVER_FRONT, DM::FEAT_COVER_BACK, DM::FEAT_PRIV_UI_PAPER_CATALOG});
    // The job already received both collections in the list above; other places need them in a
    // list of their own.
    if (!kroPlace.IsFeatJob())
      Support(m_oModel.Capabilities(), kroPlace, {DM::FEAT_MEDIA_COL, DM::FEAT_EFFECTIVE_COL});
    Support(m_oModel.Capabilities(), SettingIdentifier(kroPlace, DM::FEAT_EFFECTIVE_COL),
            {DM::FEAT_MEDIA_COL});
    // Stopping here leaves the media type unsupported, so that a test can prepare the collection
    // first and use the arrival of the type as the trigger.
    if (!fMediaTypes) return;
    m_oModel.m_oCapabilities.AddSupportedFeatureCapability(MediaColOf(kroPlace),
                                                           FeatureId(DM::FEAT_MEDIA_TYPE), true);
    m_oModel.m_oCapabilities.AddSupportedFeatureCapability(
        SettingIdentifier(kroPlace, DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL),
        FeatureId(DM::FEAT_MEDIA_TYPE), true);
    // Both media types are supported before the observers are told, so the handler finds source
    // and target together.
    m_oModel.m_oFeatureChanges.NotifyObservers();
  }
  // Sorted.
  std::vector<int32_t> Offered(const SettingIdentifier& kro) {
    // The order of the offered values is not under test, so they are sorted and the expected
    // vectors are written in ascending order.
    std::vector<int32_t> v = mediasynctests::OfferedValues(m_oModel, kro);
    std::sort(v.begin(), v.end());
    return v;
  }
  // Replaces the values offered at this path and lets the handler react before returning, so a
  // test can check the outcome on the next line.
  void Offer(const SettingIdentifier& kro, std::initializer_list<int32_t> ka) {
    m_oModel.m_oCapabilities.AddOptionsCapability(kro, capabilitiestests::Values(ka), false);
    m_oModel.m_oFeatureChanges.NotifyObservers();
  }
  // Gives access to the integrator's default settings, through which the tests set a collection's
  // default and read back what the handler made of it.
  ListOfFeaturesRef Defaults() { return m_oIntegrator.GetDefaultSettings(); }

  // The integrator takes the model in its initializer, so the model has to be declared before it.
  capabilitiestests::CapabilitiesTestModel m_oModel;
  MediaTestIntegrator m_oIntegrator{m_oModel};
  EffectiveMediaTypeHandler m_oHandler;
};

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class EffectiveMediaTypeHandlerTest : public MediaHandlerFixture {};

// Stationery is offered from the start in each case, so an expected list holding stationery alone
// means that the handler added nothing. That is the outcome for the effective and application
// collections, although they support the recycled attribute.
TEST_F(EffectiveMediaTypeHandlerTest, MediaAttributesACollectionSupportsAddTheirMediaTypes) {
  struct Case {
    const char* pszWhat;
    SettingIdentifier oPlace;
    std::vector<int32_t> vAttributes;
    // The pre-printed attribute adds a type per offered value: letterhead alone adds the
    // letterhead type, and both values add the letterhead and pre-printed types.
    std::vector<int32_t> vPrePrinted;
    // Ordered stock needs three things together: a supported order count, user-defined media types
    // and no paper catalogue. The three order count cases change one of the last two at a time.
    bool fUserDefined;
    bool fPaperCatalog;
    std::vector<int32_t> vExpected;  // sorted
  } const kaCases[] = {
      {"recycled, job",
       SettingIdentifier(),
       {DM::FEAT_MEDIA_RECYCLED},
       {},
       false,
       false,
       {DM::VAL_MEDIA_TYPE_STATIONERY, DM::VAL_MEDIA_TYPE_STATIONERY_RECYCLED}},
      {"letterhead only, front cover",
       SettingIdentifier(DM::FEAT_COVER_FRONT),
       {DM::FEAT_MEDIA_PRE_PRINTED},
       {DM::VAL_MEDIA_PRE_PRINTED_LETTER_HEAD},
       false,
       false,
       {DM::VAL_MEDIA_TYPE_STATIONERY, DM::VAL_MEDIA_TYPE_STATIONERY_LETTERHEAD}},
      {"both pre-printed kinds",
       SettingIdentifier(DM::FEAT_COVER_BACK),
       {DM::FEAT_MEDIA_PRE_PRINTED},
       {DM::VAL_MEDIA_PRE_PRINTED_PRE_PRINTED, DM::VAL_MEDIA_PRE_PRINTED_LETTER_HEAD},
       false,
       false,
       {DM::VAL_MEDIA_TYPE_STATIONERY, DM::VAL_MEDIA_TYPE_STATIONERY_LETTERHEAD, DM::VAL_MEDIA_TYPE_STATIONERY_PRE_PRINTED}},
      {"ordered stock",
       SettingIdentifier(),
       {DM::FEAT_MEDIA_ORDER_COUNT},
       {},
       true,
       false,
       {DM::VAL_MEDIA_TYPE_STATIONERY, DM::VAL_MEDIA_TYPE_ORDERED_STOCK}},
      {"ordered stock with the paper catalogue",
       SettingIdentifier(),
       {DM::FEAT_MEDIA_ORDER_COUNT},
       {},
       true,
       true,
       {DM::VAL_MEDIA_TYPE_STATIONERY}},
      {"order count without user-defined types",
       SettingIdentifier(),
       {DM::FEAT_MEDIA_ORDER_COUNT},
       {},
       false,
       false,
       {DM::VAL_MEDIA_TYPE_STATIONERY}},
      {"effective collection",
       SettingIdentifier(DM::FEAT_EFFECTIVE_COL),
       {DM::FEAT_MEDIA_RECYCLED},
       {},
       false,
       false,
       {DM::VAL_MEDIA_TYPE_STATIONERY}},
      {"application collection",
       SettingIdentifier(DM::FEAT_APPLICATION_COL),
       {DM::FEAT_MEDIA_RECYCLED},
       {},
       false,
       false,
       {DM::VAL_MEDIA_TYPE_STATIONERY}},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    // A new model for each case, so types added by one case are not offered in the next.
    EffectiveRig r;
    const SettingIdentifier koMediaCol = MediaColOf(c.oPlace);
    const SettingIdentifier koType = TypeOf(c.oPlace);
    // The media type is held back on purpose, because its arrival at the end of the setup is what
    // makes the handler look at the attributes.
    r.SupportPlace(c.oPlace, false);
    // Writes the job's list again without the paper catalogue, which the call above had included.
    // Only the case that asks for the catalogue keeps it.
    if (!c.fPaperCatalog)
      Support(r.m_oModel.Capabilities(), SettingIdentifier(),
              {DM::FEAT_MEDIA_COL, DM::FEAT_EFFECTIVE_COL, DM::FEAT_APPLICATION_COL,
               DM::FEAT_COVER_FRONT, DM::FEAT_COVER_BACK});
    std::vector<ValueId> vPrePrinted;
    for (int32_t i : c.vPrePrinted) vPrePrinted.emplace_back(static_cast<DM::tagValueEnum>(i));
    // Written even when the list is empty, as for the recycled case, where no pre-printed type may
    // appear.
    r.m_oModel.m_oCapabilities.AddOptionsCapability(SettingIdentifier(koMediaCol, DM::FEAT_MEDIA_PRE_PRINTED),
                                                    vPrePrinted, false);
    // Marks the media type as open to the user's own values; the flag belongs to the collection
    // and names the type within it.
    if (c.fUserDefined)
      r.m_oModel.m_oCapabilities.AddFeatureSupportingUserDefinedValuesCapability(
          koMediaCol, FeatureId(DM::FEAT_MEDIA_TYPE), true);
    // The offered list exists before the handler acts, so the check shows that derived types join
    // the stationery and do not replace it.
    r.Offer(koType, {DM::VAL_MEDIA_TYPE_STATIONERY});
    for (int32_t iAttribute : c.vAttributes)
      r.m_oModel.m_oCapabilities.AddSupportedFeatureCapability(
          koMediaCol, FeatureId(static_cast<DM::tagFeatureEnum>(iAttribute)), true);
    // The attributes are there when "media-type" becomes supported.
    r.m_oModel.m_oCapabilities.AddSupportedFeatureCapability(koMediaCol, FeatureId(DM::FEAT_MEDIA_TYPE),
                                                             true);
    r.m_oModel.m_oFeatureChanges.NotifyObservers();
    // Checks the collection's own media type, the place where derived types are added, and not its
    // effective copy.
    EXPECT_EQ(r.Offered(koType), c.vExpected);
  }
}

// The effective types follow the collection's offer as a replacement, not as an addition. Both
// places run on one rig, so the copying has to work for a second place after the first.
TEST_F(EffectiveMediaTypeHandlerTest, EffectiveMediaTypesAreTheCollectionsWithoutStationery2) {
  EffectiveRig r;
  for (const SettingIdentifier& kroPlace : {SettingIdentifier(), SettingIdentifier(DM::FEAT_COVER_FRONT)}) {
    SCOPED_TRACE(capabilitiestests::FeaturePath(kroPlace));
    r.SupportPlace(kroPlace, true);
    // A value the collection does not offer is put there beforehand. Labels must be gone after the
    // next offer, which shows that the effective list is overwritten.
    r.Offer(EffectiveTypeOf(kroPlace), {DM::VAL_MEDIA_TYPE_LABELS});
    r.Offer(TypeOf(kroPlace), {DM::VAL_MEDIA_TYPE_STATIONERY, DM::VAL_MEDIA_TYPE_STATIONERY2, DM::VAL_MEDIA_TYPE_ENVELOPE});
    // Of the three values offered, stationery and envelope arrive and "stationery2" is dropped.
    EXPECT_EQ(r.Offered(EffectiveTypeOf(kroPlace)),
              (std::vector<int32_t>{DM::VAL_MEDIA_TYPE_STATIONERY, DM::VAL_MEDIA_TYPE_ENVELOPE}));
    // Whoever gives the effective type "stationery2" sees it go.
    r.Offer(EffectiveTypeOf(kroPlace), {DM::VAL_MEDIA_TYPE_STATIONERY2, DM::VAL_MEDIA_TYPE_LABELS});
    // The filter also applies to values written straight into the effective type: of "stationery2"
    // and labels, only labels remain.
    EXPECT_EQ(r.Offered(EffectiveTypeOf(kroPlace)), (std::vector<int32_t>{DM::VAL_MEDIA_TYPE_LABELS}));
  }
}

// Follows one default through three steps on the same rig: copied to the effective collection, not
// copied back from it, and finally cleared. The later steps build on the values left by the
// earlier ones.
TEST_F(EffectiveMediaTypeHandlerTest, ACollectionsDefaultMediaTypeBecomesItsEffectiveDefault) {
  EffectiveRig r;
  const SettingIdentifier koCover(DM::FEAT_COVER_BACK);
  // No place has been made supported in this test, so the copy must not depend on that, and the
  // effective default is read with E_UNSUPPORTED_OK.
  r.Defaults()
      .GetOptionFeatureFromContext(TypeOf(koCover))
      .SetValue(ValueId(DM::VAL_MEDIA_TYPE_STATIONERY), true, false);
  r.m_oModel.m_oFeatureChanges.NotifyObservers();
  ValueId oDefault;
  EXPECT_TRUE(r.Defaults()
                  .GetOptionFeatureFromContext(EffectiveTypeOf(koCover))
                  .GetDefaultValue(oDefault, DM::E_UNSUPPORTED_OK));
  EXPECT_EQ(oDefault.GetValueEnum(), DM::VAL_MEDIA_TYPE_STATIONERY);

  // A default set inside the effective collection goes nowhere.
  r.Defaults()
      .GetOptionFeatureFromContext(EffectiveTypeOf(koCover))
      .SetValue(ValueId(DM::VAL_MEDIA_TYPE_LABELS), true, false);
  r.m_oModel.m_oFeatureChanges.NotifyObservers();
  // The effective default is labels now, while the collection must still have the stationery from
  // the first step.
  EXPECT_EQ(r.Defaults().GetOptionFeatureFromContext(TypeOf(koCover)).GetDefaultValue().GetValueEnum(),
            DM::VAL_MEDIA_TYPE_STATIONERY);

  // An unspecified default is copied as an unspecified value.
  r.Defaults()
      .GetOptionFeatureFromContext(TypeOf(koCover))
      .SetValue(ValueId(DM::VAL_UNSPECIFIED), false, false);
  r.m_oModel.m_oFeatureChanges.NotifyObservers();
  // The effective default was labels just before, so finding none here shows that the cleared
  // default was carried over and did not leave the old one standing.
  EXPECT_FALSE(r.Defaults()
                   .GetOptionFeatureFromContext(EffectiveTypeOf(koCover))
                   .GetDefaultValue(oDefault, DM::E_UNSUPPORTED_OK));
}

TEST_F(EffectiveMediaTypeHandlerTest, AMissingChangedSettingIsReportedAndNotUsable) {
  EffectiveRig r;
  // A null setting must be answered with false before anything is read through the pointer.
  EXPECT_FALSE(r.m_oHandler.IsChangedFeatureUsable(nullptr));
  // The refusal is not silent: the report names the missing argument and the method that received
  // it.
  EXPECT_TRUE(Reported(u"kpoChangedFeature", u"EffectiveMediaTypeHandler::IsChangedFeatureUsable"));
}

}  // namespace effectivemediatype
}  // namespace mediatests
