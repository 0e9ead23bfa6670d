// Required members of collections: the walk over a model whose job level
// requires a front cover, a plain list and a status feature, whose cover
// requires its media and whose media requires a type and a colour; with and
// without a source collection, with writing allowed or not, and as the
// handler starts it from a bundle of created or specified collections.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Attribute.h"
#include "DataModelManager.h"
#include "DataModelVocabulary.h"
#include "DataSource.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureIdList.h"
#include "FreshPlatformRoot.h"
#include "ICapabilitiesIntegrator.h"
#include "IntegerValue.h"
#include "ListOfAttributes.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValues.h"
#include "ListValue.h"
#include "NotificationBundle.h"
#include "OptionFeatureRef.h"
#include "OptionValue.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "RecordedReports.h"
#include "RequiredFeatureHandler.h"
#include "Settings.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "TestIds.h"
#include "TextResourceLoader.h"

namespace requiredfeaturetests {

namespace DM = DataModelIds;
using ordantest::F;
using ordantest::V;

// Features are given from the outermost to the leaf: {DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE} is
// the type within the media collection. An empty list gives the job level.
SettingIdentifier Path(std::initializer_list<int32_t> kFeatures) {
  SettingIdentifier o;
  for (int32_t i : kFeatures) o.PushFeature(F(i));
  return o;
}

// The capabilities and defaults described above.
class RequiringSource : public DataSource {
 public:
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    // Writes one list of members for a parent, as required or as supported, so the same call can
    // serve both kinds.
    auto List = [&roCaps](const SettingIdentifier& kroParent, std::initializer_list<int32_t> kFeatures,
                          bool fRequired) {
      FeatureIdList oList;
      for (int32_t i : kFeatures) oList.AddFeature(F(i));
      if (fRequired)
        roCaps.AddListOfFeaturesRequiredCapability(kroParent, oList, true);
      else
        roCaps.AddListOfFeaturesSupportedCapability(kroParent, oList, true);
    };
    // Runs the same lists twice, first as supported and then as required, so each required member
    // is a supported one too.
    for (bool fRequired : {false, true}) {
      List(SettingIdentifier(), {DM::FEAT_COVER_FRONT, DM::FEAT_PAGES_PER_SUBSET, DM::FEAT_COLORANT_LEVEL},
           fRequired);
      List(Path({DM::FEAT_COVER_FRONT}), {DM::FEAT_MEDIA_COL}, fRequired);
      List(Path({DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_COL}), {DM::FEAT_MEDIA_TYPE, DM::FEAT_MEDIA_COLOR},
           fRequired);
      // The job's media collection requires its type and colour, although the job does not require
      // the collection itself.
      List(Path({DM::FEAT_MEDIA_COL}), {DM::FEAT_MEDIA_TYPE, DM::FEAT_MEDIA_COLOR}, fRequired);
    }
    // Supported but not required, which is why the call stands outside the loop. A walk from the
    // job level is not asked to create this collection; tests that want its members name it as the
    // parent.
    List(SettingIdentifier(), {DM::FEAT_MEDIA_COL}, false);
    // Both media collections offer the same types and colours and differ just in their defaults.
    for (const SettingIdentifier& kroMedia :
         {Path({DM::FEAT_MEDIA_COL}), Path({DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_COL})}) {
      roCaps.AddOptionsCapability(SettingIdentifier(kroMedia, DM::FEAT_MEDIA_TYPE),
                                  {ValueId(DM::VAL_MEDIA_TYPE_STATIONERY), ValueId(DM::VAL_MEDIA_TYPE_TRANSPARENCY)},
                                  false);
      roCaps.AddOptionsCapability(SettingIdentifier(kroMedia, DM::FEAT_MEDIA_COLOR),
                                  {ValueId(DM::VAL_MEDIA_COLOR_WHITE), ValueId(DM::VAL_MEDIA_COLOR_PINK)}, false);
    }
    // Four options get defaults here. FEAT_PAGES_PER_SUBSET and FEAT_COLORANT_LEVEL get none, and
    // the tests look at their number of entries and their state, not at a value.
    const ListOfFeaturesRef oDefaults = ro.GetDefaultSettings();
    oDefaults.GetOptionFeatureFromContext(Path({DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE}))
        .SetValue(ValueId(DM::VAL_MEDIA_TYPE_STATIONERY), true, false);
    oDefaults.GetOptionFeatureFromContext(Path({DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR}))
        .SetValue(ValueId(DM::VAL_MEDIA_COLOR_WHITE), true, false);
    oDefaults
        .GetOptionFeatureFromContext(Path({DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE}))
        .SetValue(ValueId(DM::VAL_MEDIA_TYPE_STATIONERY), true, false);
    // Pink here and white for the job's media, so a test can tell from the colour which context a
    // default was taken from.
    oDefaults
        .GetOptionFeatureFromContext(Path({DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR}))
        .SetValue(ValueId(DM::VAL_MEDIA_COLOR_PINK), true, false);
  }
  void UpdateCurrentSettings(FeatureServices&) override {}
};

// The manager's current settings and capabilities, as the model's own
// handler and the settings validator reach them.
class RequiringManager : public DataModelManager {
 public:
  using DataModelManager::DataModelManager;
  using DataModelManager::GetCapabilitiesRef;
  using DataModelManager::GetCurrentSettingsRef;
};

// Holds everything a model is built from. Model() must be called in the test itself, because SetUp
// prepares just the platform root and the text resources.
class RequiredFeatureHandlerTest : public recordedreports::RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    // A fatal failure here keeps the test body from running, so no model is built without its
    // platform root.
    ASSERT_TRUE(m_oRoot.Enter("required-features", u"tester", false));
    ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
  }
  void TearDown() override {
    // The manager goes first, while the loader, the source and the platform root it was built with
    // are still there; leaving the root comes last.
    m_apoManager.reset();
    TextResourceLoader::ForgetThreadsForTesting();
    m_oRoot.Leave();
  }
  // A model without constraints: nothing enforces its required members
  // while it starts, so the current settings are the defaults as they stand.
  RequiringManager& Model() {
    // Replaces the model of an earlier call. The new manager is built before the old one is
    // destroyed, and references into the old one are invalid from then on, so each case must fetch
    // its settings and capabilities anew.
    m_apoManager = std::make_unique<RequiringManager>(DM::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"),
                                                      m_oLoader, nullptr, false, true);
    // The source is a member of the fixture and is used again for each model, so every model
    // starts with the same capabilities and defaults.
    std::vector<DataSource*> vpoSources{&m_oSource};
    m_apoManager->PopulateFromSourceData(vpoSources, false);
    return *m_apoManager;
  }
  // The stored option and its state.
  static std::pair<int32_t, Settings::SettingsStateEnum> Stored(Settings& ro, const SettingIdentifier& kro) {
    // Just a starting value. When the state comes back as absent the number means nothing, and the
    // tests below do not compare it.
    ValueId o(DM::VAL_UNSPECIFIED);
    const Settings::SettingsStateEnum keState = ro.GetOptionValue(kro, o);
    return {o.GetValueEnum(), keState};
  }

  // The order of these members matters: the loader is built from m_oProductData and must follow
  // it, and the manager stands last so that it is destroyed before the things it uses.
  ordantest::FreshPlatformRoot m_oRoot;
  ProductData m_oProductData;
  ProductStringLoader m_oLoader{m_oProductData};
  RequiringSource m_oSource;
  std::unique_ptr<RequiringManager> m_apoManager;
};

// The same pair that Stored returns, with the value first and the state second.
typedef std::pair<int32_t, Settings::SettingsStateEnum> Held;

// Takes a member out of a collection of the settings, as if it had never
// been set.
void Remove(Settings& ro, const SettingIdentifier& kroMember) {
  // A member of the job itself, such as the front cover, lies directly in the root list. For a
  // deeper one, such as the colour in the media collection, the list of its parent must be found
  // first.
  ListValue* poParent = &ro.GetRootList();
  const SettingIdentifier koParent = kroMember.GetContextCopy();
  if (!koParent.IsFeatJob()) {
    bool fInUnspecifiedList = false;
    AttributeValue* poValue = ro.GetAttributeValuePtr(poParent, koParent, fInUnspecifiedList);
    // Without the parent collection there is nothing to remove, so the call does nothing.
    if (poValue == nullptr) return;
    poParent = &poValue->GetListValue();
  }
  // A member that is not there is passed over. Removing a collection takes its members along, so
  // removing the front cover removes its media, type and colour too.
  if (Attribute* poMember = poParent->FindAttribute(FeatureId(kroMember.GetLeafFeatureEnum())))
    poParent->DeleteAttributeInstance(poMember);
}
const Settings::SettingsStateEnum kSpecified = Settings::SSET_SPECIFIED,
                                  kUnspecified = Settings::SSET_UNSPECIFIED,
                                  kAbsent = Settings::SSET_NONEXISTENT;

// Each case prepares a new model, runs the walk directly without a handler, and compares the
// settings afterwards. Options are checked through vExpected and the plain list through its number
// of entries.
TEST_F(RequiredFeatureHandlerTest, EveryRequiredMemberEndsSpecifiedWithItsValueOrItsDefault) {
  // One option to look at after the walk, with the value and the state it must have.
  struct Expect {
    SettingIdentifier oSetting;
    Held oHeld;  // for an option; the value is not compared when absent
  };
  // fnPrepare brings the settings out of their defaults, oParent is where the walk starts, and
  // fApply says whether it may write.
  struct Case {
    const char* pszWhat;
    std::function<void(Settings&)> fnPrepare;
    SettingIdentifier oParent;
    bool fApply;
    // A function and not a list, because the list has a single owner and the captured helpers
    // build it when the case runs. Left null, the walk gets no source at all.
    std::function<OdqUniquePtr<ListOfAttributes>()> fnSource;
    std::vector<Expect> vExpected;
    // Entries expected under FEAT_PAGES_PER_SUBSET after the walk.
    int iFrontSideEntries;  // -1: the list is absent
  };
  // Stores a value but marks it unspecified. The tests use the transparency for this, which
  // differs from the stationery default, so it stays visible whether the value was kept or
  // replaced.
  auto Unspecify = [](Settings& ro, const SettingIdentifier& kro, int32_t iValue) {
    ro.SetOptionValue(kro, ValueId(V(iValue)), false);
  };
  // Builds a source collection with a single member. Ownership of the value moves into the
  // attribute and that of the attribute into the list, so the caller holds just the list.
  auto SourceWith = [](int32_t iFeature, OdqUniquePtr<AttributeValue> apoValue) {
    OdqUniquePtr<ListOfAttributes> apo(new ListOfAttributes());
    apo->AddAttribute(OdqUniquePtr<Attribute>(new Attribute(FeatureId(F(iFeature)), std::move(apoValue))));
    return apo;
  };
  // Builds a plain list, empty for {}. The two cases at the end of the table rest on this
  // difference: an empty list in the source still lets the walk add a first entry to the settings,
  // while a list with the entry 3 satisfies the requirement and nothing is written.
  auto Subsets = [](std::initializer_list<int32_t> kEntries) {
    OdqUniquePtr<ListOfValues> apo(new ListOfValues());
    // The list takes over each value, hence a new object for every entry.
    for (int32_t i : kEntries) apo->AddAttributeValue(OdqUniquePtr<AttributeValue>(new IntegerValue(i)));
    // Hands the list on as its base type, giving up ownership in one pointer and taking it up in
    // the other.
    return OdqUniquePtr<AttributeValue>(apo.release());
  };
  const SettingIdentifier koType = Path({DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE}),
                          koColor = Path({DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR});
  const SettingIdentifier koCoverType = Path({DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE}),
                          koCoverColor =
                              Path({DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR});
  const Case kaCases[] = {
      {"a value is kept, a missing member takes its default",
       [&](Settings& ro) {
         // The type is there but unspecified: the walk must mark it specified and leave the
         // transparency, not put the stationery default in its place.
         Unspecify(ro, koType, DM::VAL_MEDIA_TYPE_TRANSPARENCY);
         // The colour is gone altogether, so it must come back with the white default of the job's
         // media.
         Remove(ro, koColor);
       },
       Path({DM::FEAT_MEDIA_COL}),
       true,
       nullptr,
       {{koType, {DM::VAL_MEDIA_TYPE_TRANSPARENCY, kSpecified}}, {koColor, {DM::VAL_MEDIA_COLOR_WHITE, kSpecified}}},
       -1},
      {"nested required collections in one walk",
       [](Settings& ro) {
         // With the cover gone, the walk must create the cover, then its media, then type and
         // colour. The colour comes back pink, the default of the cover's context, not the white
         // of the job's media.
         Remove(ro, Path({DM::FEAT_COVER_FRONT}));
         Remove(ro, Path({DM::FEAT_PAGES_PER_SUBSET}));
       },
       SettingIdentifier(),
       true,
       nullptr,
       {{koCoverType, {DM::VAL_MEDIA_TYPE_STATIONERY, kSpecified}}, {koCoverColor, {DM::VAL_MEDIA_COLOR_PINK, kSpecified}}},
       1},
      {"writing not allowed",
       [&](Settings& ro) {
         // The same gaps as in the case before, but with fApply false: the cover's type stays
         // absent, the plain list stays empty and the unspecified type is not touched.
         Remove(ro, Path({DM::FEAT_COVER_FRONT}));
         Remove(ro, Path({DM::FEAT_PAGES_PER_SUBSET}));
         Unspecify(ro, koType, DM::VAL_MEDIA_TYPE_TRANSPARENCY);
       },
       SettingIdentifier(),
       false,
       nullptr,
       {{koCoverType, {0, kAbsent}}, {koType, {DM::VAL_MEDIA_TYPE_TRANSPARENCY, kUnspecified}}},
       -1},
      {"a member the source holds specified is satisfied",
       [&](Settings& ro) {
         // The source supplies the type, so the settings keep theirs unspecified. The colour is
         // missing from the source as well as from the settings and therefore still gets its
         // default.
         Unspecify(ro, koType, DM::VAL_MEDIA_TYPE_TRANSPARENCY);
         Remove(ro, koColor);
       },
       Path({DM::FEAT_MEDIA_COL}),
       true,
       [&] {
         return SourceWith(DM::FEAT_MEDIA_TYPE,
                           OdqUniquePtr<AttributeValue>(new OptionValue(ValueId(DM::VAL_MEDIA_TYPE_TRANSPARENCY))));
       },
       {{koType, {DM::VAL_MEDIA_TYPE_TRANSPARENCY, kUnspecified}}, {koColor, {DM::VAL_MEDIA_COLOR_WHITE, kSpecified}}},
       -1},
      {"a plain list the source holds without entries gets its first",
       [](Settings& ro) { Remove(ro, Path({DM::FEAT_PAGES_PER_SUBSET})); },
       SettingIdentifier(),
       true,
       [&] { return SourceWith(DM::FEAT_PAGES_PER_SUBSET, Subsets({})); },
       {},
       1},
      {"a plain list the source holds with an entry is satisfied",
       [](Settings& ro) { Remove(ro, Path({DM::FEAT_PAGES_PER_SUBSET})); },
       SettingIdentifier(),
       true,
       [&] { return SourceWith(DM::FEAT_PAGES_PER_SUBSET, Subsets({3})); },
       {},
       -1},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    // A new model for each case, since fnPrepare and the walk both change the settings.
    RequiringManager& ro = Model();
    Settings& roCurrent = ro.GetCurrentSettingsRef();
    c.fnPrepare(roCurrent);
    // Owns the source for the length of the walk, which gets a plain pointer to it; that pointer
    // is null in the cases without a source.
    const OdqUniquePtr<ListOfAttributes> kapoSource =
        c.fnSource ? c.fnSource() : OdqUniquePtr<ListOfAttributes>();
    RequiredFeatureHandler::RequiredFeaturesSettingsValidation(roCurrent, ro.GetCapabilitiesRef(), c.oParent,
                                                               c.oParent, c.fApply, kapoSource.get());
    for (const Expect& e : c.vExpected) {
      // Shows the depth of the setting that failed: 2 for a member of the job's media, 3 for a
      // member of the cover's media.
      SCOPED_TRACE(e.oSetting.GetFeatIndexPairs().size());
      const Held koHeld = Stored(roCurrent, e.oSetting);
      EXPECT_EQ(koHeld.second, e.oHeld.second);
      // An absent option has no value to compare, so the 0 in such a case is a filler.
      if (e.oHeld.second != kAbsent) {
        EXPECT_EQ(koHeld.first, e.oHeld.first);
      }
    }
    // An absent list and one without entries look the same here, as both have no children.
    if (c.iFrontSideEntries < 0) {
      EXPECT_EQ(roCurrent.GetNumberOfChildren(Path({DM::FEAT_PAGES_PER_SUBSET})), 0u);
    } else {
      EXPECT_EQ(roCurrent.GetNumberOfChildren(Path({DM::FEAT_PAGES_PER_SUBSET})),
                static_cast<unsigned>(c.iFrontSideEntries));
      // Counting is not enough: the first entry must also be specified.
      EXPECT_TRUE(roCurrent.IsSpecified(SettingIdentifier(DM::FEAT_PAGES_PER_SUBSET, 0u)));
    }
    // Status features are never written.
    EXPECT_FALSE(roCurrent.IsSpecified(Path({DM::FEAT_COLORANT_LEVEL})));
    EXPECT_EQ(roCurrent.GetNumberOfChildren(Path({DM::FEAT_COLORANT_LEVEL})), 0u);
  }
}

// The source holds FEAT_PAGES_PER_SUBSET as a single number where a list of values is expected.
// The walk must report this once and go on without writing the member, although it is required and
// missing from the settings.
TEST_F(RequiredFeatureHandlerTest, ASourcePlainListOfAnotherKindIsReportedAndSkipped) {
  RequiringManager& ro = Model();
  Settings& roCurrent = ro.GetCurrentSettingsRef();
  // Taken out first, so that an entry found at the end could come just from the walk.
  Remove(roCurrent, Path({DM::FEAT_PAGES_PER_SUBSET}));
  ListOfAttributes oSource;
  oSource.AddAttribute(OdqUniquePtr<Attribute>(new Attribute(
      FeatureId(DM::FEAT_PAGES_PER_SUBSET), OdqUniquePtr<AttributeValue>(new IntegerValue(2)))));
  // Comes after the model is built, so reports from its start are not counted.
  recordedreports::ClearReports();
  RequiredFeatureHandler::RequiredFeaturesSettingsValidation(
      roCurrent, ro.GetCapabilitiesRef(), SettingIdentifier(), SettingIdentifier(), true, &oSource);
  EXPECT_EQ(
      recordedreports::CountReports(u"We've already established that the unique syntax for this feature is "
                                    u"AVTE_LISTOFVALUES"),
      1u);
  // The wrong kind is not treated like an empty list, for which the walk would have added a first
  // entry.
  EXPECT_EQ(roCurrent.GetNumberOfChildren(Path({DM::FEAT_PAGES_PER_SUBSET})), 0u);
}

// The type in the job's media is the probe: it starts as an unspecified transparency and turns
// specified just when the handler has run the walk on that collection.
TEST_F(RequiredFeatureHandlerTest, TheHandlerEnforcesOnlySpecifiedCollectionsNamedInABundle) {
  const SettingIdentifier koType = Path({DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE});
  // The last three cases each change one thing of the first: the state of the collection, the
  // setting named, or the form in which the notification arrives.
  struct Case {
    const char* pszWhat;
    SettingIdentifier oNamed;
    bool fBundle;
    bool fCollectionSpecified;
    Settings::SettingsStateEnum eTypeAfter;
  } kaCases[] = {
      {"a specified collection in a bundle", Path({DM::FEAT_MEDIA_COL}), true, true, kSpecified},
      {"an unspecified collection in a bundle", Path({DM::FEAT_MEDIA_COL}), true, false, kUnspecified},
      {"a member that is no collection", koType, true, true, kUnspecified},
      {"not a bundle", Path({DM::FEAT_MEDIA_COL}), false, true, kUnspecified},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    RequiringManager& ro = Model();
    Settings& roCurrent = ro.GetCurrentSettingsRef();
    // Set to unspecified without a default in its place, so an untouched type can be told from an
    // enforced one.
    roCurrent.SetOptionValue(koType, ValueId(DM::VAL_MEDIA_TYPE_TRANSPARENCY), false);
    if (!c.fCollectionSpecified) {
      const bool kfSpecified = false;
      // No new value is given, just the state false. The members stay in the collection, as the
      // last check of the loop still finds the transparency there.
      roCurrent.SetValueHelper(Path({DM::FEAT_MEDIA_COL}), OdqUniquePtr<AttributeValue>(), &kfSpecified,
                               false, false, nullptr);
    }
    // Built and registered after the settings have been prepared, so it is not yet registered
    // while they are written.
    RequiredFeatureHandler oHandler(ro, ro.GetCapabilitiesRef(), roCurrent);
    oHandler.RegisterForChangeNotifications();
    const FeatureChangeNotification koNamed(SettingsInstanceId(DM::SETTINGS_CURRENT), c.oNamed,
                                            FeatureChangeId(DM::FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED));
    // The bundle is built in each case, also in the one that sends the notification by itself.
    NotificationBundle oBundle;
    oBundle.AddNotification(koNamed);
    // The cast gives both branches the common type INotification; without it the bundle and the
    // single notification would have no type in common.
    oHandler.ProcessNotification(c.fBundle ? static_cast<const INotification&>(oBundle) : koNamed,
                                 DM::OBSERVER_PRIORITY_REQUIRED_FEATURE_ENFORCEMENT);
    EXPECT_EQ(Stored(roCurrent, koType).second, c.eTypeAfter);
    // Holds in all cases: enforcing a member that has a value changes its state and does not bring
    // in the default.
    EXPECT_EQ(Stored(roCurrent, koType).first, DM::VAL_MEDIA_TYPE_TRANSPARENCY);
  }
}

// A context collection of the job ticket ("cover-front-context") has the
// capabilities of the feature it is the context of: its required members
// are those of the front cover.
TEST_F(RequiredFeatureHandlerTest, AContextCollectionGetsTheRequiredMembersOfItsFeature) {
  // The capabilities of the model name just the front cover, not its context collection, so the
  // required media can be found only by going from the context to its feature.
  RequiringManager& ro = Model();
  Settings& roCurrent = ro.GetCurrentSettingsRef();
  const SettingIdentifier koContext = Path({DM::FEAT_COVER_FRONT_CONTEXT});
  const bool kfSpecified = true;
  // Creates the context collection as specified and without members, so the media found at the end
  // can come just from the handler.
  roCurrent.SetValueHelper(koContext, OdqUniquePtr<AttributeValue>(), &kfSpecified, false, false, nullptr);
  // Fatal, because the handler passes over collections that are not specified and the rest of the
  // test would then say nothing.
  ASSERT_TRUE(roCurrent.IsSpecified(koContext));
  RequiredFeatureHandler oHandler(ro, ro.GetCapabilitiesRef(), roCurrent);
  oHandler.RegisterForChangeNotifications();
  const FeatureChangeNotification koNamed(SettingsInstanceId(DM::SETTINGS_CURRENT), koContext,
                                          FeatureChangeId(DM::FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED));
  NotificationBundle oBundle;
  oBundle.AddNotification(koNamed);
  // MessageOf runs the call and gives back this text when nothing is thrown, so an exception shows
  // up as its message in the failed comparison.
  EXPECT_EQ(recordedreports::MessageOf([&] {
              oHandler.ProcessNotification(oBundle, DM::OBSERVER_PRIORITY_REQUIRED_FEATURE_ENFORCEMENT);
            }),
            u"<no exception>");
  // The media must appear under the context collection that was named, not under the front cover
  // whose requirements were used.
  EXPECT_TRUE(roCurrent.IsSpecified(Path({DM::FEAT_COVER_FRONT_CONTEXT, DM::FEAT_MEDIA_COL})));
}

}  // namespace requiredfeaturetests
