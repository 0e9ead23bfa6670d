// Collections over a small model with the real settings store, default
// settings and capabilities manager: the supported members and job-ticket
// sets of a collection's capability node, and the references a collection
// hands out for its members at any depth.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "DataModelVocabulary.h"
#include "ExceptionClasses.h"
#include "FeatureId.h"
#include "FeatureRefTestModel.h"
#include "IntegerFeatureRef.h"
#include "IntegerValue.h"
#include "ListOfFeaturesCapability.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "ListValue.h"
#include "OptionFeatureRef.h"
#include "OptionValue.h"
#include "RangeFeatureRef.h"
#include "RecordedReports.h"
#include "StringFeatureRef.h"
#include "StringValue.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace listoffeaturestest {

using namespace featurereftests;
using namespace recordedreports;

namespace {

// Each test gets its own model, so nothing stored or planted in one test reaches another.
class ListOfFeaturesTest : public RecordingTest {
 protected:
  const FeatureRefComponents& Components() { return m_oModel.GetFeatureRefComponents(); }
  // The node is built straight from the capabilities manager, which fills two parameters, and not
  // through a collection reference, so these tests see the node alone.
  ListOfFeaturesCapability Node(const SettingIdentifier& kroCollection) {
    return ListOfFeaturesCapability(kroCollection, m_oModel.m_oCapabilities, m_oModel.m_oCapabilities, nullptr);
  }
  // Supported members of a collection are a capability setting below that collection, whereas
  // Support on the model writes the list of the job level. A test may change one and leave the
  // other as it was.
  void SupportIn(const SettingIdentifier& kroCollection, std::initializer_list<int32_t> kFeatures) {
    std::vector<FeatureId> vFeatures;
    for (int32_t i : kFeatures) vFeatures.emplace_back(F(i));
    m_oModel.Capabilities().SetListOfFeatureValues(SettingIdentifier(kroCollection, DM::CAPTYPE_SUPPORTED_FEATURES),
                                                   vFeatures);
  }

  FeatureRefTestModel m_oModel;
  const SettingIdentifier m_koMediaCol{DM::FEAT_MEDIA_COL};
};

// The node numbers its members across both sets in one run of indexes. In the first case indexes 0
// and 1 are the supported members, sorted although they were given in the opposite order, and
// index 2 is the status feature. In the second case the status feature is also a supported member,
// so it appears at index 2 and again at index 3, and the count is 4.
TEST_F(ListOfFeaturesTest, TheSupportedMembersAreCountedSetAfterSetEachInFeatureOrder) {
  // Set 0: the supported members; set 1: the status features specified there.
  struct Case {
    const char* kpszName;
    // In the order written to the settings, deliberately not the order in which the node must
    // return them.
    std::vector<int32_t> vSupported;
    std::vector<int32_t> vExpected;
  };
  const Case cases[] = {
      {"two sets",
       {DM::FEAT_JOB_NAME, DM::FEAT_MS_ORIENTATION},
       {DM::FEAT_MS_ORIENTATION, DM::FEAT_JOB_NAME, DM::FEAT_ADMINISTRATOR_NAME}},
      {"a member of both sets counts twice",
       {DM::FEAT_ADMINISTRATOR_NAME, DM::FEAT_JOB_NAME, DM::FEAT_MS_ORIENTATION},
       {DM::FEAT_MS_ORIENTATION, DM::FEAT_JOB_NAME, DM::FEAT_ADMINISTRATOR_NAME,
        DM::FEAT_ADMINISTRATOR_NAME}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kpszName);
    // A fresh model for each case, used instead of the fixture's, so no default or supported list
    // carries over from the case before.
    FeatureRefTestModel oModel;
    // A status feature as the device reported it (into the active defaults).
    oModel.PlantDefault(DM::FEAT_ADMINISTRATOR_NAME,
                        OdqUniquePtr<AttributeValue>(new StringValue(CXString(u"ops"))));
    std::vector<FeatureId> vSupported;
    for (int32_t i : c.vSupported) vSupported.emplace_back(F(i));
    oModel.Capabilities().SetListOfFeatureValues(SettingIdentifier(SettingIdentifier(), DM::CAPTYPE_SUPPORTED_FEATURES),
                                                 vSupported);
    const ListOfFeaturesCapability koNode(SettingIdentifier(), oModel.m_oCapabilities, oModel.m_oCapabilities, nullptr);
    EXPECT_EQ(koNode.GetCapabilityType(), CAPABILITY_LIST_OF_FEATURES);
    // Fatal on a mismatch, since the loop below asks the node for each expected index and would
    // throw if the node held fewer.
    ASSERT_EQ(koNode.GetNumberOfFeatures(), c.vExpected.size());
    for (unsigned int ui = 0; ui < c.vExpected.size(); ++ui) EXPECT_EQ(koNode.GetFeatureId(ui).GetFeatureEnum(), c.vExpected[ui]);
    // Membership is answered from both sets: the job name comes from the supported list, and the
    // administrator name counts even in the first case, where only its planted value brings it in.
    EXPECT_TRUE(koNode.IsSupported(FeatureId(DM::FEAT_JOB_NAME)));
    EXPECT_TRUE(koNode.IsSupported(FeatureId(DM::FEAT_ADMINISTRATOR_NAME)));
    EXPECT_FALSE(koNode.IsSupported(FeatureId(DM::FEAT_MEDIA_TYPE)));
    // The first invalid index equals the count, so the message below carries the same number
    // twice, as index and as number of features.
    const unsigned int kuiPastEnd = static_cast<unsigned int>(c.vExpected.size());
    EXPECT_THROW(koNode.GetFeatureId(kuiPastEnd), ExceptionIndexOutOfBounds);
    // The number is written as one character counted up from '0', which works up to 9; the cases
    // here give 3 and 4. A case with ten or more members would need a real conversion.
    const std::u16string kExpected = u"The supplied index, " + std::u16string(1, u'0' + kuiPastEnd) +
                                     u", is invalid given the number of supported features there are (" +
                                     std::u16string(1, u'0' + kuiPastEnd) + u")!";
    EXPECT_EQ(MessageOf([&] { koNode.GetFeatureId(kuiPastEnd); }), kExpected);
  }
}

// The same three members are asked about twice, first without and then with the job-ticket feature
// at the job level. Without it each answer must be false although the members stay supported; with
// it each member follows its own row of the table.
TEST_F(ListOfFeaturesTest, TheJobTicketSetsFollowTheMembersPoliciesWhileTheJobTicketFeatureIsSupported) {
  // Written once for both passes, because the calls to Support below change only the list of the
  // job level.
  SupportIn(m_koMediaCol, {DM::FEAT_MEDIA_KEY, DM::FEAT_MEDIA_SIZE_OPTION, DM::FEAT_MEDIA_TYPE});
  struct Expected {
    int32_t iMember;
    bool fLoaded, fSaved, fPrinted;
  };
  // The rows are chosen to tell the three sets apart: one member is in none, one is in all, and
  // the media key is loaded and saved but not printed. A node that answered one question from
  // another's set would fail on the key.
  const Expected expected[] = {{DM::FEAT_MEDIA_KEY, true, true, false},
                               {DM::FEAT_MEDIA_SIZE_OPTION, false, false, false},
                               {DM::FEAT_MEDIA_TYPE, true, true, true}};
  for (bool fJtkfSupported : {false, true}) {
    SCOPED_TRACE(fJtkfSupported);
    if (fJtkfSupported) {
      m_oModel.Support({DM::FEAT_MEDIA_COL, DM::FEAT_PRINT_Jtkf});
    } else {
      m_oModel.Support({DM::FEAT_MEDIA_COL});
    }
    // Built inside the loop, after the job level has been set, so each pass has a node made under
    // its own settings.
    const ListOfFeaturesCapability koNode = Node(m_koMediaCol);
    EXPECT_EQ(koNode.GetNumberOfFeatures(), 3u);
    for (const Expected& e : expected) {
      SCOPED_TRACE(e.iMember);
      const FeatureId koMember(F(e.iMember));
      EXPECT_TRUE(koNode.IsSupported(koMember));
      // The key, for example, gives false in the first pass and true in the second; its printed
      // answer is false in both.
      EXPECT_EQ(koNode.IsLoadedFromJtkf(koMember), fJtkfSupported && e.fLoaded);
      EXPECT_EQ(koNode.IsSavedInJtkf(koMember), fJtkfSupported && e.fSaved);
      EXPECT_EQ(koNode.IsPrintedInJtkf(koMember), fJtkfSupported && e.fPrinted);
    }
  }
}

// The components (feature, item index) after the collection's own.
std::vector<std::pair<int, int>> Tail(const FeatureRef& kroRef, size_t cSkip) {
  // Returns plain pairs so that a failed comparison is easy to read. An index of -1 stands for a
  // component that names no item, and a skip beyond the end gives an empty result.
  std::vector<std::pair<int, int>> v;
  const auto& krvPairs = kroRef.GetFeatureIdWithContextRef().GetFeatIndexPairs();
  for (size_t i = cSkip; i < krvPairs.size(); ++i) v.emplace_back(krvPairs[i].first, krvPairs[i].second);
  return v;
}

using Pairs = std::vector<std::pair<int, int>>;

// Compares the paths that the getters build from one collection. The first component, the
// collection itself, is skipped in each comparison, so the expected pairs show just what a getter
// added.
TEST_F(ListOfFeaturesTest, MembersAreAddressedByFeatureOrByContextAndMediaMembersUnderMediaCol) {
  const ListOfFeaturesRef koCollection(Components(),
                                       SettingIdentifier(DM::FEAT_CLIENT_DEFAULT_ATTRIBUTES_COL));
  const FeatureId koMediaType(DM::FEAT_MEDIA_TYPE);

  // The general getter puts the media collection in between: asked for the media type it yields
  // two components. The typed getter and the context form below take the feature as given and
  // yield one. The job name, which is no media member, gets one component from the general getter
  // as well.
  const OdqUniquePtr<FeatureRef> kapoMediaType = koCollection.GetFeature(koMediaType);
  EXPECT_EQ(kapoMediaType->GetFeatureRefType(), FEATURE_REF_OPTION_FEATURE);
  EXPECT_EQ(Tail(*kapoMediaType, 1), (Pairs{{DM::FEAT_MEDIA_COL, -1}, {DM::FEAT_MEDIA_TYPE, -1}}));
  EXPECT_EQ(Tail(koCollection.GetOptionFeature(koMediaType), 1), (Pairs{{DM::FEAT_MEDIA_TYPE, -1}}));
  EXPECT_EQ(Tail(*koCollection.GetFeatureFromContext(SettingIdentifier(DM::FEAT_MEDIA_TYPE)), 1),
            (Pairs{{DM::FEAT_MEDIA_TYPE, -1}}));
  EXPECT_EQ(Tail(*koCollection.GetFeature(FeatureId(DM::FEAT_JOB_NAME)), 1),
            (Pairs{{DM::FEAT_JOB_NAME, -1}}));

  // A context reaches a member of one item of a nested list in one call.
  const OdqUniquePtr<FeatureRef> kapoTray = koCollection.GetFeatureFromContext(
      SettingIdentifier(DM::FEAT_INPUT_TRAYS_COL, 1u, DM::FEAT_INPUT_TRAY));
  // The item index belongs to the list component and the member after it has none, hence (trays,
  // 1) followed by (tray, -1). The type is that of the member at the end of the path, not that of
  // the list.
  EXPECT_EQ(kapoTray->GetFeatureRefType(), FEATURE_REF_OPTION_FEATURE);
  EXPECT_EQ(Tail(*kapoTray, 1), (Pairs{{DM::FEAT_INPUT_TRAYS_COL, 1}, {DM::FEAT_INPUT_TRAY, -1}}));
  EXPECT_EQ(Tail(koCollection.GetOptionFeatureFromContext(
                     SettingIdentifier(DM::FEAT_INPUT_TRAYS_COL, 1u, DM::FEAT_INPUT_TRAY)),
                 1),
            (Pairs{{DM::FEAT_INPUT_TRAYS_COL, 1}, {DM::FEAT_INPUT_TRAY, -1}}));

  // Lists: the whole list without an item index, an item with one.
  const FeatureId koTrays(DM::FEAT_INPUT_TRAYS_COL);
  // This test stores no trays, so these references are addresses that can be made before any item
  // exists. The same feature gives a list reference without an index and a collection reference
  // with index 2.
  EXPECT_EQ(koCollection.GetFeature(koTrays)->GetFeatureRefType(), FEATURE_REF_LIST_OF_VALUES);
  EXPECT_EQ(Tail(koCollection.GetListOfValues(koTrays), 1), (Pairs{{DM::FEAT_INPUT_TRAYS_COL, -1}}));
  EXPECT_EQ(koCollection.GetFeatureFromContext(SettingIdentifier(DM::FEAT_INPUT_TRAYS_COL, 2u))
                ->GetFeatureRefType(),
            FEATURE_REF_LIST_OF_FEATURES);
  EXPECT_EQ(Tail(koCollection.GetListOfValuesFromContext(SettingIdentifier(koTrays)), 1),
            (Pairs{{DM::FEAT_INPUT_TRAYS_COL, -1}}));
  EXPECT_EQ(Tail(koCollection.GetListOfFeatures(FeatureId(DM::FEAT_MEDIA_COL)), 1),
            (Pairs{{DM::FEAT_MEDIA_COL, -1}}));
  // None of the lookups above may succeed while reporting a failure on the side.
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

// A string member is requested as each other syntax, and every request must throw before a
// reference of the wrong class is handed out. The message is checked as well, because it shows
// which getter refused.
TEST_F(ListOfFeaturesTest, TypedMemberGettersRefuseAnotherSyntaxWithTheirOwnMessages) {
  const ListOfFeaturesRef koCollection(Components(),
                                       SettingIdentifier(DM::FEAT_CLIENT_DEFAULT_ATTRIBUTES_COL));
  const FeatureId koJobName(DM::FEAT_JOB_NAME);
  const SettingIdentifier koJobNameContext(koJobName);
  // The getter is held as a function because each case runs it more than once, first for the
  // exception type and then for its text. It must therefore leave nothing changed behind.
  struct Case {
    const char* kpszName;
    std::function<void()> fnGet;
    const char16_t* kpszMessage;
  };
  // The first two messages differ only in "an" and "a", which is what separates the direct getter
  // from the one taking a context. The prefixes must be kept letter for letter.
  const Case cases[] = {
      {"integer", [&] { koCollection.GetIntegerFeature(koJobName); }, u"Requested an IntegerFeatureRef for "},
      {"integer from context", [&] { koCollection.GetIntegerFeatureFromContext(koJobNameContext); },
       u"Requested a IntegerFeatureRef for "},
      {"option", [&] { koCollection.GetOptionFeature(koJobName); }, u"Requested an OptionFeatureRef for "},
      {"range", [&] { koCollection.GetRangeFeature(koJobName); }, u"Requested a RangeFeatureRef for "},
      {"collection", [&] { koCollection.GetListOfFeatures(koJobName); },
       u"Requested a ListOfFeaturesRef for "},
      {"list", [&] { koCollection.GetListOfValues(koJobName); }, u"Requested a ListOfValuesRef for "},
      // A context naming one item of a list names that item, not the list.
      {"item 2 as a list",
       [&] { koCollection.GetListOfValuesFromContext(SettingIdentifier(DM::FEAT_INPUT_TRAYS_COL, 2u)); },
       u"Requested a ListOfValuesRef for "},
      {"string as a collection", [&] { ListOfFeaturesRef(Components(), koJobNameContext); },
       u"A FeatureRef of type FEATURE_REF_LIST_OF_FEATURES is being constructed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kpszName);
    EXPECT_THROW(c.fnGet(), ExceptionFeatureIsOfADifferentType);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // the message begins with the expected text. The full message is added to the output when it
    // does not.
    EXPECT_EQ(MessageOf(c.fnGet).rfind(c.kpszMessage, 0), 0u) << Narrow(MessageOf(c.fnGet));
  }
  // The counterpart to the refusals: the matching getter accepts the same member.
  EXPECT_EQ(koCollection.GetStringFeature(koJobName).GetFeatureRefType(), FEATURE_REF_STRING_FEATURE);
}

// Goes through the three kinds of default in turn: none, a collection, and a value of another
// syntax. The steps build on each other, since the transparency stored after the first is what the
// undo and the refused restore must both leave in place.
TEST_F(ListOfFeaturesTest, RestoringTheDefaultStoresTheDefaultCollection) {
  const SettingIdentifier koMediaCol(DM::FEAT_MEDIA_COL);
  const SettingIdentifier koMediaType(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE);
  ListOfFeaturesRef oCollection(Components(), koMediaCol);

  // No default: an empty collection, specified.
  const OdqUniquePtr<AttributeValue> kapoNone = oCollection.GetDefaultAttributeValue(DM::E_UNSUPPORTED_OK);
  ASSERT_EQ(kapoNone->GetAttributeValueType(), AttributeValue::AVTE_LISTOFATTRIBUTES);
  EXPECT_EQ(kapoNone->GetListValue().GetSize(), 0u);
  EXPECT_TRUE(kapoNone->IsSpecified());
  // Restoring with no default still writes something: the empty collection is stored, which is why
  // the setting is specified afterwards.
  oCollection.RestoreToDefaultValue();
  EXPECT_TRUE(m_oModel.Current().IsSpecified(koMediaCol));
  // A transaction of its own, so that the undo further down takes back the restore and not this
  // value.
  m_oModel.Store(koMediaType,
                 OdqUniquePtr<AttributeValue>(new OptionValue(ValueId(DM::VAL_MEDIA_TYPE_TRANSPARENCY))));

  // A default collection is stored, in one change.
  m_oModel.Defaults().SetValue(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_ORDER_COUNT),
                               OdqUniquePtr<AttributeValue>(new IntegerValue(2)));
  // The default collection now has two members, one of which, the order count, is absent from the
  // current settings. The restore has to replace the media type and bring in the count.
  m_oModel.Defaults().SetValue(
      koMediaType, OdqUniquePtr<AttributeValue>(new OptionValue(ValueId(DM::VAL_MEDIA_TYPE_STATIONERY))));
  oCollection.RestoreToDefaultValue();
  // The reference is made once and read three times. It holds an address and not a value, so it
  // shows stationery now and transparency after the undo.
  const OptionFeatureRef koType = oCollection.GetOptionFeature(FeatureId(DM::FEAT_MEDIA_TYPE));
  EXPECT_EQ(koType.GetValue(), ValueId(DM::VAL_MEDIA_TYPE_STATIONERY));
  // Starts at 0, so the 2 checked below can only come from the stored default.
  int iCount = 0;
  EXPECT_TRUE(oCollection.GetIntegerFeature(FeatureId(DM::FEAT_MEDIA_ORDER_COUNT))
                  .GetValue(iCount, DM::E_UNSUPPORTED_OK));
  EXPECT_EQ(iCount, 2);
  // One undo has to bring back the whole earlier collection; a restore that used a transaction for
  // each member would need more than one.
  m_oModel.UndoLastTransaction();
  EXPECT_EQ(koType.GetValue(), ValueId(DM::VAL_MEDIA_TYPE_TRANSPARENCY));

  // A default of another syntax is refused before anything is stored.
  m_oModel.PlantDefault(DM::FEAT_MEDIA_COL, OdqUniquePtr<AttributeValue>(new StringValue(CXString(u"col"))));
  // The planted string replaces the default collection. The restore must throw while it fetches
  // the default, before it writes.
  EXPECT_THROW(oCollection.RestoreToDefaultValue(), ExceptionFeatureIsOfADifferentType);
  EXPECT_NE(MessageOf([&] { oCollection.GetDefaultAttributeValue(DM::E_UNSUPPORTED_OK); })
                .find(u"but this class expects AVTE_LISTOFATTRIBUTES!"),
            std::u16string::npos);
  // Still the value from before the refused restore, so no part of the change got through.
  EXPECT_EQ(koType.GetValue(), ValueId(DM::VAL_MEDIA_TYPE_TRANSPARENCY));
  EXPECT_EQ(oCollection.Clone()->GetFeatureRefType(), FEATURE_REF_LIST_OF_FEATURES);
  EXPECT_EQ(oCollection.GetCapabilities()->GetCapabilityType(), CAPABILITY_LIST_OF_FEATURES);
}

}  // namespace

}  // namespace listoffeaturestest
