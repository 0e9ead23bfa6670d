// Attribute-bytes lists read back into settings: the preparation that
// clears what the data does not bring, the landing by action, the reports in
// their order, the renamed features, the tolerant skips, the dates stamped
// with the imported time zone, and the round trip to a thread of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "../../datamodeldll/tests/SettingsTestSupport.h"
#include "../../datamodeldll/tests/TestFeaturePolicies.h"
#include "AllFeaturesAttributeFilter.h"
#include "Attribute.h"
#include "AttributeBytes.h"
#include "AttributeBytesBooleanValue.h"
#include "AttributeBytesCapabilityId.h"
#include "AttributeBytesDateTimeValue.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesIntegerValue.h"
#include "AttributeBytesListIterator.h"
#include "AttributeBytesListOfValuesItemId.h"
#include "AttributeBytesListTranslator.h"
#include "AttributeBytesListValue.h"
#include "AttributeBytesNewValueId.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesStringValue.h"
#include "AttributeBytesValueId.h"
#include "BooleanValue.h"
#include "ByteBuffer.h"
#include "DataModelVocabulary.h"
#include "DateTimeValue.h"
#include "DriverVersionAttributes.h"
#include "ExecutionContextStack.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "IListOfFeaturesNotifier.h"
#include "IntegerValue.h"
#include "ListOfValues.h"
#include "OptionValue.h"
#include "OrdanException.h"
#include "QtsySyntax.h"
#include "SharedFeatureIdSet.h"
#include "StringValue.h"
#include "TestIds.h"
#include "TestText.h"
#include "TranslatorUpgradeServices.h"
#include "UtcTime.h"
#include "UtilitiesDllPerThreadStorage.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace attributebytesimporttest {

using namespace settingstests;
using namespace recordedreports;
// The same numbers and helpers as the test model's, found here before the names
// that other files of a unity batch bring in.
using ordantest::F;
using ordantest::Narrow;
using ordantest::Str;

namespace {

// A feature number the import drops without a report, whether it comes as a feature or inside a
// capability identifier.
constexpr int32_t kDeprecated = 194;
// A number without a feature in the dictionary. The tests that count reports for it depend on
// that, and one of them asserts it first.
constexpr int32_t kUnknown = 1500;

typedef AttributeTranslator AT;

// One record of a list, identified by a feature number. The number is not checked here, so the
// tests can also build records for unknown and deprecated features.
AttributeBytes Feature(int32_t n, const AttributeBytesValue& kroValue) {
  return AttributeBytes(std::unique_ptr<AttributeBytesId>(new AttributeBytesFeatureId(n)), kroValue);
}
// One record of a list of values, identified by its position instead of a feature.
AttributeBytes Item(int32_t i, const AttributeBytesValue& kroValue) {
  return AttributeBytes(std::unique_ptr<AttributeBytesId>(new AttributeBytesListOfValuesItemId(i)), kroValue);
}
// The second argument is the specified flag. Tests that need an unspecified number construct the
// value themselves.
AttributeBytesIntegerValue Int(LONG l) { return AttributeBytesIntegerValue(l, true); }
// A choice that travels by its name and not by a value number, which lets a test send a keyword
// the dictionary has never seen.
AttributeBytesOptionValue Keyword(const char16_t* kpsz) {
  return AttributeBytesOptionValue(std::unique_ptr<AttributeBytesId>(new AttributeBytesNewValueId(CXString(kpsz))),
                                   true);
}
// Wraps records as a nested list. Kind 0 marks a list of values and kind 1 a collection of
// features; sending the wrong kind for a feature is one of the mistakes tested below.
AttributeBytesListValue List(BYTE bKind, const std::vector<AttributeBytes>& kv) {
  AttributeBytesRawList oRaw;
  for (const AttributeBytes& kro : kv) oRaw.AddAttributeBytes(kro);
  return AttributeBytesListValue(bKind, oRaw);
}
// The outermost list, as an import takes it: the same records as in List(), but without a kind or
// a specified flag around them.
AttributeBytesRawList Raw(const std::vector<AttributeBytes>& kv) {
  AttributeBytesRawList oRaw;
  for (const AttributeBytes& kro : kv) oRaw.AddAttributeBytes(kro);
  return oRaw;
}
OdqUniquePtr<AttributeValue> IntValue(int i) { return OdqUniquePtr<AttributeValue>(new IntegerValue(i)); }

// Two trees hold the same links: each attribute is parented to the one that
// holds its list (the root to nothing), its value is linked back to it, and
// its transactor state is the same on both sides.
void ExpectSameLinks(const Attribute& kroA, const Attribute& kroB, const Transactor* kpoParentA,
                     const Transactor* kpoParentB, const std::string& kstrPath) {
  // The path grows by one index at each level, so a failure under "root/0/1" lies in the second
  // attribute of the first attribute's list.
  SCOPED_TRACE(kstrPath);
  EXPECT_EQ(kroA.GetParentTransactorPtr(), kpoParentA);
  EXPECT_EQ(kroB.GetParentTransactorPtr(), kpoParentB);
  EXPECT_TRUE(kroA.GetAttributeId().IsEqual(kroB.GetAttributeId()));
  EXPECT_EQ(kroA.GetTransactableState(), kroB.GetTransactableState());
  EXPECT_EQ(kroA.GetFeaturePoliciesPtr(), kroB.GetFeaturePoliciesPtr());
  EXPECT_EQ(kroA.GetTransactionManagerPtr(), kroB.GetTransactionManagerPtr());
  // Only whether each side has an identifier with context is compared, not what it says.
  EXPECT_EQ(kroA.GetSettingIdWithContext() == nullptr, kroB.GetSettingIdWithContext() == nullptr);
  EXPECT_EQ(kroA.GetChangeNesting(), kroB.GetChangeNesting());
  EXPECT_EQ(kroA.GetNumberOfPreviousVersionsRecorded(), kroB.GetNumberOfPreviousVersionsRecorded());
  const AttributeValue* kpoA = kroA.GetAttributeValuePtr();
  const AttributeValue* kpoB = kroB.GetAttributeValuePtr();
  // A fatal assertion leaves this one call only; the caller goes on with the next attribute. It
  // has to come before the values are dereferenced.
  ASSERT_TRUE(kpoA != nullptr && kpoB != nullptr);
  EXPECT_EQ(kpoA->GetTransactor(), &kroA);
  EXPECT_EQ(kpoB->GetTransactor(), &kroB);
  // Both sides must be lists, and below of equal size, before one index is used to walk the two
  // together.
  ASSERT_EQ(kpoA->IsList(), kpoB->IsList());
  if (!kpoA->IsList()) return;
  const ListValue& kroListA = kpoA->GetListValue();
  const ListValue& kroListB = kpoB->GetListValue();
  ASSERT_EQ(kroListA.GetSize(), kroListB.GetSize());
  // Each child is expected to name the attribute compared here as its parent, so the recursion
  // passes on the two attributes and not their lists.
  for (unsigned int i = 0; i < kroListA.GetSize(); ++i)
    ExpectSameLinks(kroListA.GetAttributeByIndex(i), kroListB.GetAttributeByIndex(i), &kroA, &kroB,
                    kstrPath + "/" + std::to_string(i));
}

// Runs every import through a translator of its own, so nothing a translator might keep carries
// over from one import to the next. The tests call Seen() both to read the reported changes and to
// throw away those of their own setup, as a call also empties the record.
class AttributeBytesImportTest : public SettingsTest {
 protected:
  // A new filter for each translator, which takes ownership of it. The test of lists of features
  // builds its own, with true as the last argument.
  OdqUniquePtr<AttributeFilter> Filter() {
    return OdqUniquePtr<AttributeFilter>(new AllFeaturesAttributeFilter(m_oPolicies, DM::IOECONTEXT_INCLUSIVE, false));
  }
  // The defaults are replacement and data of the current version. Upgrade observers hear nothing
  // from such an import, so a test about them has to name the outside source.
  void Import(Settings& ro, const AttributeBytesList& kroList, AT::ImportListOfValuesActionEnum eAction = AT::E_ACTION_REPLACE,
              AT::SourceOfTranslatorDataEnum eSource = AT::E_INTERNAL_DATA_CURRENT_VERSION) {
    AttributeBytesListTranslator oTranslator(Filter(), ro);
    oTranslator.ImportSettings(kroList, eSource, eAction);
  }
  // The returned state is ignored: where no integer is delivered, the -1 set beforehand comes
  // back. Tests that read -1 as "did not land" must therefore not import that value.
  static int32_t IntOf(const Settings& kro, const SettingIdentifier& krsid) {
    int32_t i = -1;
    kro.GetIntegerValue(krsid, i);
    return i;
  }
  // A member of the fixture, so it outlives the filters and translators made inside a test.
  TestFeaturePolicies m_oPolicies;
};

TEST_F(AttributeBytesImportTest, ListsOfValuesAreReplacedAddedOrMergedByTheAction) {
  const SettingIdentifier oList(DM::FEAT_FORCE_FRONT_SIDE);
  struct Case {
    AT::ImportListOfValuesActionEnum eAction;
    std::vector<int> vExpected;
  };
  // The destination holds 1, 2, 3 and the data brings 7. Replacing leaves 7 alone; adding and
  // merging agree here, because 7 is not in the list yet. The next test shows what merging does
  // with a value already held.
  const Case cases[] = {
      {AT::E_ACTION_REPLACE, {7}},
      {AT::E_ACTION_ADD, {1, 2, 3, 7}},
      {AT::E_ACTION_MERGE, {1, 2, 3, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.eAction));
    Settings oSettings(Context());
    ListOfValues oThree;
    for (int i : {1, 2, 3}) oThree.AddAttributeValue(IntValue(i));
    oSettings.SetValue(oList, oThree.Clone());
    Seen();
    // The incoming item is numbered 0, yet under adding and merging it ends behind the three held
    // ones. Its index is no position in the destination.
    Import(oSettings, Raw({Feature(DM::FEAT_FORCE_FRONT_SIDE, List(0, {Item(0, Int(7))}))}), c.eAction);
    Settings::SettingsStateEnum eState;
    // The state is not looked at; the assertion on the value itself guards the list access that
    // follows.
    OdqUniquePtr<AttributeValue> apo = oSettings.GetValue(oList, eState);
    ASSERT_TRUE(apo && apo->IsList());
    std::vector<int> vGot;
    const ListValue& kroList = apo->GetListValue();
    // The cast holds because the list was filled with integers above and the import brings one
    // more.
    for (unsigned int i = 0; i < kroList.GetSize(); ++i)
      vGot.push_back(static_cast<const IntegerValue&>(kroList.GetAttributeByIndex(i).GetAttributeValue()).GetValue());
    EXPECT_EQ(vGot, c.vExpected);
    EXPECT_EQ(CountReports(u"Failure!"), 0u);
  }
}

TEST_F(AttributeBytesImportTest, MergingReportsOnlyTheNewItemAndAnUnchangedImportReportsNothing) {
  const SettingIdentifier oList(DM::FEAT_FORCE_FRONT_SIDE), oCopies(DM::FEAT_COPIES);
  Settings oSettings(Context());
  // The destination holds 2 and the data brings 1 and 2. A merge gives two items, where plain
  // appending would give three.
  ListOfValues oB;
  oB.AddAttributeValue(IntValue(2));
  oSettings.SetValue(oList, oB.Clone());
  // Set to the number the data will bring, so that landing it again can be shown to report
  // nothing.
  oSettings.SetValue(oCopies, IntValue(4));
  Seen();
  // A and B into a list holding B: only A is appended, and reported.
  Import(oSettings,
         Raw({Feature(DM::FEAT_COPIES, Int(4)),
              Feature(DM::FEAT_FORCE_FRONT_SIDE, List(0, {Item(0, Int(1)), Item(1, Int(2))}))}),
         AT::E_ACTION_MERGE);
  Settings::SettingsStateEnum eState;
  EXPECT_EQ(oSettings.GetValue(oList, eState)->GetListValue().GetSize(), 2u);
  // Read before the second import: the check after that import expects an empty record and would
  // otherwise see these changes too.
  std::vector<SeenChange> vSeen = Seen();
  bool fListReported = false, fCopiesReported = false;
  // The loop only asks whether a report came, not where, so the test does not depend on the order
  // of delivery.
  for (const SeenChange& kr : vSeen) {
    fListReported |= kr.first == oList && kr.second == DM::FEAT_CHANGE_VALUE_CHANGED;
    fCopiesReported |= kr.first == oCopies;
  }
  EXPECT_TRUE(fListReported);
  EXPECT_FALSE(fCopiesReported) << "an equal value landed again is no change";
  // The same data once more changes nothing.
  Import(oSettings,
         Raw({Feature(DM::FEAT_COPIES, Int(4)),
              Feature(DM::FEAT_FORCE_FRONT_SIDE, List(0, {Item(0, Int(1)), Item(1, Int(2))}))}),
         AT::E_ACTION_MERGE);
  EXPECT_TRUE(Seen().empty());
}

// A replacement may build a list of collections again in its former items'
// objects, but only in objects no one else holds: a destination whose items
// are also held by a shallow copy builds every item anew, one whose first
// item's members are held so builds that item's members anew. The
// destinations must land the same settings, linked alike, and send the same
// reports, whatever the incoming items bring against what the former ones
// held: more, fewer, other members, a list of integers among them, booleans,
// and numbers that come unspecified where they were specified and back.
TEST_F(AttributeBytesImportTest, AReplacedListOfCollectionsLandsAndReportsAlikeWhetherItsFormerItemsAreHeldElsewhere) {
  // The setting all three destinations are compared on: a list of values whose items are
  // collections, each holding one media-col.
  const SettingIdentifier oList(DM::FEAT_PAGE_INSERT);
  // A media-col member: the list of integers holds the value and the next
  // one, the boolean is whether the value is odd. Feature 0 stands for no
  // member but the media-col coming unspecified.
  struct Member {
    int32_t iFeature;
    int iValue;
    bool fSpecified = true;
    // Compares feature, value and specified flag in this order, which lets whole member lists be
    // checked with one EXPECT_EQ.
    bool operator==(const Member&) const = default;
  };
  typedef std::vector<std::vector<Member>> Items;
  // Turns the short notation of a case into records. {43, 1} becomes the integer 1 for feature 43;
  // the list feature with 20 becomes the list 20, 21; the boolean feature with 2 becomes false and
  // with 3 true.
  auto Incoming = [](const Items& kv) {
    std::vector<AttributeBytes> vItems;
    for (size_t i = 0; i < kv.size(); ++i) {
      std::vector<AttributeBytes> vMembers;
      bool fUnspecified = false;
      for (const Member& kr : kv[i])
        if (kr.iFeature == 0)
          fUnspecified = true;
        else
          vMembers.push_back(
              kr.iFeature == DM::FEAT_FORCE_FRONT_SIDE
                  ? Feature(kr.iFeature, List(0, {Item(0, Int(kr.iValue)), Item(1, Int(kr.iValue + 1))}))
              : kr.iFeature == DM::FEAT_MY_JOBS
                  ? Feature(kr.iFeature, AttributeBytesBooleanValue(kr.iValue % 2 == 1, kr.fSpecified))
                  : Feature(kr.iFeature, AttributeBytesIntegerValue(kr.iValue, kr.fSpecified)));
      // The marker only changes the flag of the collection. In {{0, 0}, {43, 29}} the member 43
      // still travels inside a media-col that comes unspecified.
      AttributeBytesListValue oMediaCol = List(1, vMembers);
      if (fUnspecified) oMediaCol.SetIsSpecified(false);
      vItems.push_back(Item(static_cast<int32_t>(i), List(1, {Feature(DM::FEAT_MEDIA_COL, oMediaCol)})));
    }
    return Raw({Feature(DM::FEAT_PAGE_INSERT, List(0, vItems))});
  };
  // The cases build on each other: each is imported over what the one before left in the same
  // three settings. Moving or removing one changes which former items the next can reuse, for
  // instance "items again after none" needs the empty list before it.
  const struct {
    const char* kpszCase;
    Items vItems;
  } cases[] = {
      {"the former shape", {{{43, 1}, {120, 2}}, {{43, 3}, {120, 4}}, {{43, 5}, {120, 6}}}},
      {"the same again", {{{43, 1}, {120, 2}}, {{43, 3}, {120, 4}}, {{43, 5}, {120, 6}}}},
      {"fewer items, other and fewer members", {{{121, 7}}}},
      {"more items and members, in another order",
       {{{122, 8}, {43, 9}, {121, 10}}, {{120, 11}}, {}, {{43, 12}}}},
      {"no item", {}},
      {"items again after none", {{{43, 13}}, {{43, 14}, {120, 15}}}},
      {"a list of integers among the members",
       {{{43, 16}, {DM::FEAT_FORCE_FRONT_SIDE, 20}}, {{DM::FEAT_FORCE_FRONT_SIDE, 30}}}},
      {"the list again, elsewhere",
       {{{DM::FEAT_FORCE_FRONT_SIDE, 40}, {43, 17}}, {{43, 18}}, {{DM::FEAT_FORCE_FRONT_SIDE, 50}}}},
      {"the list again, alone",
       {{{DM::FEAT_FORCE_FRONT_SIDE, 60}},
        {{DM::FEAT_FORCE_FRONT_SIDE, 70}},
        {{DM::FEAT_FORCE_FRONT_SIDE, 80}}}},
      {"booleans where lists were",
       {{{DM::FEAT_MY_JOBS, 1}, {43, 19}}, {{DM::FEAT_MY_JOBS, 2}}, {{43, 20}, {DM::FEAT_MY_JOBS, 3}}}},
      {"booleans and numbers turned over",
       {{{DM::FEAT_MY_JOBS, 2}, {43, 21}}, {{DM::FEAT_MY_JOBS, 3}}, {{43, 22}, {DM::FEAT_MY_JOBS, 4}}}},
      {"numbers and booleans unspecified",
       {{{DM::FEAT_MY_JOBS, 2, false}, {43, 23, false}},
        {{DM::FEAT_MY_JOBS, 3}, {120, 24, false}},
        {{43, 25, false}}}},
      {"specified again",
       {{{DM::FEAT_MY_JOBS, 3}, {43, 26}}, {{DM::FEAT_MY_JOBS, 3, false}, {120, 27}}, {{43, 28}}}},
      {"collections unspecified", {{{0, 0}, {43, 29}}, {{43, 30}}, {{0, 0}}}},
      {"collections specified again", {{{43, 31}}, {{0, 0}, {43, 32}}, {{120, 33}}}},
  };
  // Three destinations with one history. Nothing extra holds the items of the first, a shallow
  // copy holds the items of the second, and for the third the members of the first item are held.
  Settings oReusing(Context()), oShared(Context()), oMembersHeld(Context());
  for (Settings* po : {&oReusing, &oShared, &oMembersHeld})
    for (int i = 0; i < 2; ++i)
      for (int32_t n : {43, 140})
        po->SetValue(
            SettingIdentifier(DM::FEAT_PAGE_INSERT, static_cast<unsigned>(i), DM::FEAT_MEDIA_COL, F(n)),
            IntValue(i + n));
  // Drops the changes made by the setup, where item 0 received 43 and 140 and item 1 received 44
  // and 141.
  Seen();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kpszCase);
    // Built once and imported three times, so a difference between the destinations cannot come
    // from the data.
    const AttributeBytesRawList oIncoming = Incoming(c.vItems);
    Import(oReusing, oIncoming);
    // The first destination's reports are the yardstick for the other two. They have to be taken
    // before the next import adds its own.
    const std::vector<SeenChange> vReusing = Seen();
    const std::vector<int32_t> vReusingEvents = std::move(m_oEventRecorder.vEvents);
    // A moved-from vector is valid but its content is not specified, so it is emptied explicitly
    // before the next import records into it.
    m_oEventRecorder.vEvents.clear();
    {
      // Looked up again for each case, as the import before may have replaced what was found then.
      Attribute* poList = oShared.GetRootList().FindAttribute(ordantest::FI(DM::FEAT_PAGE_INSERT));
      ASSERT_NE(poList, nullptr);
      // The shallow copy shares the items, and that second holder is what rules out reusing them.
      // It must live until the import is done, hence the block around the two lines.
      const OdqUniquePtr<AttributeValue> apoHolder = poList->GetAttributeValue().ShallowClone();
      Import(oShared, oIncoming);
    }
    // Compares the order of the reports as well as their content.
    EXPECT_EQ(Seen(), vReusing);
    EXPECT_EQ(m_oEventRecorder.vEvents, vReusingEvents);
    m_oEventRecorder.vEvents.clear();
    {
      // This reference is used only up to the import, which replaces the list behind it.
      const ListValue& kroList = oMembersHeld.GetRootList()
                                     .FindAttribute(ordantest::FI(DM::FEAT_PAGE_INSERT))
                                     ->GetAttributeValue()
                                     .GetListValue();
      // After the case without items there is no first item to hold. The holder then stays null
      // and this destination is imported into like the first one.
      const OdqUniquePtr<AttributeValue> apoHolder =
          kroList.IsEmpty() ? OdqUniquePtr<AttributeValue>() : kroList.GetAttributeByIndex(0).GetAttributeValue().ShallowClone();
      // The first member of the held item, which is its media-col. The pointer is good as long as
      // the holder lives, so it can still be looked at after the import.
      const Attribute* kpoHeld =
          apoHolder && !apoHolder->GetListValue().IsEmpty() ? &apoHolder->GetListValue().GetAttributeByIndex(0) : nullptr;
      Import(oMembersHeld, oIncoming);
      // The held member stays with its holder, detached.
      if (kpoHeld != nullptr) {
        // An item that took the held member along, or left it linked to the old parent, would show
        // here as a parent that is not null.
        EXPECT_EQ(kpoHeld->GetParentTransactorPtr(), nullptr);
      }
    }
    EXPECT_EQ(Seen(), vReusing);
    EXPECT_EQ(m_oEventRecorder.vEvents, vReusingEvents);
    m_oEventRecorder.vEvents.clear();
    // Comparing two destinations with the third covers all pairs. It would not notice three equal
    // but wrong results, nor differing specified flags, so the content is read back below.
    EXPECT_TRUE(oReusing.GetRootList().IsEqual(oShared.GetRootList()));
    EXPECT_TRUE(oMembersHeld.GetRootList().IsEqual(oShared.GetRootList()));
    // The objects built again are linked as the new ones are.
    ExpectSameLinks(oReusing.GetRootAttribute(), oShared.GetRootAttribute(), nullptr, nullptr, "root");
    ExpectSameLinks(oMembersHeld.GetRootAttribute(), oShared.GetRootAttribute(), nullptr, nullptr, "root");
    // What landed is what came, item by item, with the specified flags the
    // comparison of lists does not look at.
    for (Settings* po : {&oReusing, &oShared, &oMembersHeld}) {
      Settings::SettingsStateEnum eState;
      const OdqUniquePtr<AttributeValue> apoLanded = po->GetValue(oList, eState);
      ASSERT_TRUE(apoLanded && apoLanded->IsList());
      const ListValue& kroLanded = apoLanded->GetListValue();
      // Must hold before the loop, which uses the indexes of the expected items on the landed
      // list.
      ASSERT_EQ(kroLanded.GetSize(), c.vItems.size());
      for (unsigned int i = 0; i < c.vItems.size(); ++i) {
        // The way down is list, item, the item's collection, media-col. Every case sends a
        // media-col in each item, also in one written as {}, so a missing one is a failure.
        const Attribute* kpoMediaCol =
            kroLanded.GetAttributeByIndex(i).GetAttributeValue().GetListValue().FindAttribute(
                ordantest::FI(DM::FEAT_MEDIA_COL));
        ASSERT_NE(kpoMediaCol, nullptr);
        const ListValue& kroMembers = kpoMediaCol->GetAttributeValue().GetListValue();
        std::vector<Member> vGot;
        // The marker is put in front of the members that were read. A case must therefore also
        // write {0, 0} first in its item, or the two vectors differ by order alone.
        if (!kroMembers.IsSpecified()) vGot.push_back({0, 0});
        for (unsigned int j = 0; j < kroMembers.GetSize(); ++j) {
          const Attribute& kro = kroMembers.GetAttributeByIndex(j);
          const AttributeValue* kpoValue = &kro.GetAttributeValue();
          // A list of integers is represented by its first value, as in the notation of the cases:
          // 20 stands for 20, 21. The flag compared further down is then the one of that first
          // integer.
          if (kpoValue->IsList()) {
            ASSERT_EQ(kpoValue->GetListValue().GetSize(), 2u);
            kpoValue = &kpoValue->GetListValue().GetAttributeByIndex(0).GetAttributeValue();
          }
          const int32_t iFeature = static_cast<const FeatureId&>(kro.GetAttributeId()).GetFeatureEnum();
          int iValue = 0;
          // Whatever is not a boolean is read as an integer. A case with a member of another type
          // needs a branch of its own here.
          if (kpoValue->GetAttributeValueType() == AttributeValue::AVTE_BOOLEAN)
            iValue = static_cast<const BooleanValue&>(*kpoValue).GetValue() ? 1 : 0;
          else
            iValue = static_cast<const IntegerValue&>(*kpoValue).GetValue();
          vGot.push_back({iFeature, iValue, kpoValue->IsSpecified()});
        }
        std::vector<Member> vExpected = c.vItems[i];
        // A boolean keeps only whether the number was odd, so the expectation is reduced likewise:
        // 3 becomes 1, and 2 becomes 0.
        for (Member& r : vExpected)
          if (r.iFeature == DM::FEAT_MY_JOBS) r.iValue %= 2;
        EXPECT_EQ(vGot, vExpected) << "item " << i;
      }
    }
  }
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

// A setting and its change as text: "200.1/210/43 22003" is member 43 of
// media-col in item 1 of insert-sheet, changed in value (22014: a parent
// specified or created).
std::string Text(const SeenChange& kr) {
  // Builds the path from the pairs of feature and index. The index is written only for a pair that
  // has one, which keeps "200 22003" for the list apart from "200.0 22003" for its first item.
  std::string str;
  for (const auto& krPair : kr.first.GetFeatIndexPairs()) {
    if (!str.empty()) str += '/';
    str += std::to_string(krPair.first);
    if (krPair.second != SettingIdentifier::kNoItemIndex) str += '.' + std::to_string(krPair.second);
  }
  return str + ' ' + std::to_string(kr.second);
}

// The reports of lists built new by the import, in their order: each new
// list is reported as changed (an item of a list of values through its list)
// and as a newly specified parent, unless it or a list above it comes
// unspecified. The lists land into a destination without them, and again
// into one that holds them from the first import.
TEST_F(AttributeBytesImportTest, NewListsAreReportedInTheirOrderUnlessTheyOrAListAboveComeUnspecified) {
  // Takes the value by copy, so the collection it was given keeps its own flag.
  auto Unspecified = [](AttributeBytesListValue o) {
    o.SetIsSpecified(false);
    return o;
  };
  // Two items of media-col {43, 120}; the given item or its media-col comes
  // unspecified (-1: none).
  auto Incoming = [&](int iUnspecifiedItem, int iUnspecifiedMediaCol) {
    std::vector<AttributeBytes> vItems;
    // Item 0 carries the numbers 0 and 1, item 1 carries 2 and 3.
    for (int i = 0; i < 2; ++i) {
      const AttributeBytesListValue oMembers =
          List(1, {Feature(DM::FEAT_ADJUST_LIGHTNESS, Int(2 * i)), Feature(DM::FEAT_COPIES, Int(2 * i + 1))});
      const AttributeBytesListValue oItem = List(
          1, {Feature(DM::FEAT_MEDIA_COL, i == iUnspecifiedMediaCol ? Unspecified(oMembers) : oMembers)});
      vItems.push_back(Item(i, i == iUnspecifiedItem ? Unspecified(oItem) : oItem));
    }
    return Raw({Feature(DM::FEAT_PAGE_INSERT, List(0, vItems))});
  };
  // Into an empty destination the list itself is also reported as a new parent, "200 22014"; this
  // entry is missing the second time, when the list already exists. With item 0 unspecified,
  // "200.0 22014" becomes "200.0 22003" and its media-col loses its 22014 too. With the media-col
  // of item 1 unspecified, only "200.1/210 22014" goes, and the item above it is still reported as
  // a new parent.
  const struct {
    const char* kpszCase;
    int iUnspecifiedItem, iUnspecifiedMediaCol;
    std::vector<std::string> vIntoEmpty, vAgain;
  } cases[] = {
      {"all specified", -1, -1,
       {"200.1/210/120 22003", "200 22003", "200 22014", "200.1/210 22003", "200.0/210 22003", "200.1/210 22014",
        "200.0/210/43 22003", "200.0/210 22014", "200.1 22014", "200.0/210/120 22003", "200.0 22014",
        "200.1/210/43 22003"},
       {"200.1/210/120 22003", "200 22003", "200.1/210 22003", "200.0/210 22003", "200.1/210 22014",
        "200.0/210/43 22003", "200.0/210 22014", "200.1 22014", "200.0/210/120 22003", "200.0 22014",
        "200.1/210/43 22003"}},
      {"item 0 unspecified", 0, -1,
       {"200.1/210/120 22003", "200 22003", "200 22014", "200.1/210 22003", "200.0/210 22003", "200.1/210 22014",
        "200.0/210/43 22003", "200.1 22014", "200.0/210/120 22003", "200.0 22003", "200.1/210/43 22003"},
       {"200.1/210/120 22003", "200 22003", "200.1/210 22003", "200.0/210 22003", "200.1/210 22014",
        "200.0/210/43 22003", "200.1 22014", "200.0/210/120 22003", "200.0 22003", "200.1/210/43 22003"}},
      {"media-col of item 1 unspecified", -1, 1,
       {"200.1/210/120 22003", "200 22003", "200 22014", "200.1/210 22003", "200.0/210 22003",
        "200.0/210/43 22003", "200.0/210 22014", "200.1 22014", "200.0/210/120 22003", "200.0 22014",
        "200.1/210/43 22003"},
       {"200.1/210/120 22003", "200 22003", "200.1/210 22003", "200.0/210 22003", "200.0/210/43 22003",
        "200.0/210 22014", "200.1 22014", "200.0/210/120 22003", "200.0 22014", "200.1/210/43 22003"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kpszCase);
    // New settings for each case, or the first of the two imports would already find the list of
    // the case before.
    Settings oSettings(Context());
    Seen();
    // The second round imports the same data into the same settings. Reading the record in each
    // round also empties it for the next.
    for (const std::vector<std::string>* kpv : {&c.vIntoEmpty, &c.vAgain}) {
      Import(oSettings, Incoming(c.iUnspecifiedItem, c.iUnspecifiedMediaCol));
      std::vector<std::string> vGot;
      for (const SeenChange& kr : Seen()) vGot.push_back(Text(kr));
      // The order is part of the expectation. It is not the order of the records, as the first
      // entry is a member of item 1.
      EXPECT_EQ(vGot, *kpv);
    }
  }
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(AttributeBytesImportTest, WhatTheDataLacksEndsUnspecifiedAndNothingIsRemoved) {
  const SettingIdentifier oCopies(DM::FEAT_COPIES), oFileName(DM::FEAT_FILE_NAME);
  Settings oSettings(Context());
  oSettings.SetValue(oCopies, IntValue(4));
  oSettings.SetValue(oFileName, OdqUniquePtr<AttributeValue>(new StringValue(CXString(u"a.txt"))));
  Seen();
  // Counted after both settings exist. An import that removed file-name instead of marking it
  // unspecified would leave a smaller list.
  const unsigned int uiBefore = oSettings.GetRootList().GetSize();
  Import(oSettings, Raw({Feature(DM::FEAT_COPIES, Int(5))}));
  EXPECT_EQ(IntOf(oSettings, oCopies), 5);
  EXPECT_FALSE(oSettings.IsSpecified(oFileName));
  EXPECT_EQ(oSettings.GetRootList().GetSize(), uiBefore);
  // Both settings must be reported: copies because its value goes from 4 to 5, file-name because
  // it lost its specified state without being named in the data.
  std::vector<SettingIdentifier> vReported;
  for (const SeenChange& kr : Seen()) vReported.push_back(kr.first);
  EXPECT_NE(std::find(vReported.begin(), vReported.end(), oFileName), vReported.end());
  EXPECT_NE(std::find(vReported.begin(), vReported.end(), oCopies), vReported.end());
}

TEST_F(AttributeBytesImportTest, AManagedParentTheDataLacksEndsUnspecifiedOneItHoldsKeepsWhatLanded) {
  // The same feature occurs inside media-col and at the top. The data brings 6 for one and 1 for
  // the other, so mixing up the two places would show in the value read back.
  const SettingIdentifier oMediaCol(DM::FEAT_MEDIA_COL), oNested(DM::FEAT_MEDIA_COL, DM::FEAT_COPIES),
      oCopies(DM::FEAT_COPIES);
  for (bool fDataHoldsIt : {false, true}) {
    SCOPED_TRACE(fDataHoldsIt ? "the data holds media-col" : "the data lacks media-col");
    Settings oSettings(Context());
    oSettings.SetValue(oNested, IntValue(2));
    oSettings.SetValue(oCopies, IntValue(1));
    const unsigned int uiBefore = oSettings.GetRootList().GetSize();
    // The top-level entry is sent in both runs, so the media-col record is the only difference
    // between them.
    std::vector<AttributeBytes> v = {Feature(DM::FEAT_COPIES, Int(1))};
    if (fDataHoldsIt) v.push_back(Feature(DM::FEAT_MEDIA_COL, List(1, {Feature(DM::FEAT_COPIES, Int(6))})));
    Import(oSettings, Raw(v));
    EXPECT_EQ(oSettings.IsSpecified(oMediaCol), fDataHoldsIt);
    if (fDataHoldsIt) {
      EXPECT_EQ(IntOf(oSettings, oNested), 6);
    }
    // Holds in both runs: a parent that ends unspecified keeps its entry in the root list.
    EXPECT_EQ(oSettings.GetRootList().GetSize(), uiBefore);
    EXPECT_EQ(CountReports(u"Failure!"), 0u);
  }
}

TEST_F(AttributeBytesImportTest, RenamedFeaturesLandUnderTheirNewNumbers) {
  struct Case {
    const char* pszName;
    std::vector<AttributeBytes> vEntries;
    SettingIdentifier oExpected;
    size_t uiFailures;
  };
  // For input-tray the place decides: the same record lands under another number at the top than
  // inside a collection. For job-sheets the type of the value decides: a boolean moves to the
  // other feature, a keyword stays and causes one report, yet the setting still ends specified.
  const Case cases[] = {
      {"input-tray at the top lands as 803", {Feature(DM::FEAT_INPUT_TRAY, Keyword(u"tray-1"))}, SettingIdentifier(DM::FEAT_INPUT_TRAY_NO_PARENT_DEPRECATED), 0},
      {"input-tray inside media-col stays 193", {Feature(DM::FEAT_MEDIA_COL, List(1, {Feature(DM::FEAT_INPUT_TRAY, Keyword(u"tray-1"))}))}, SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY), 0},
      {"job-sheets with a Boolean lands as 720", {Feature(DM::FEAT_JOB_SHEETS, AttributeBytesBooleanValue(true, true))}, SettingIdentifier(DM::FEAT_DEVICE_EXCEL_FORMID_FALLBACK), 0},
      {"job-sheets with a keyword stays 706 after the check", {Feature(DM::FEAT_JOB_SHEETS, Keyword(u"standard"))}, SettingIdentifier(DM::FEAT_JOB_SHEETS), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    // The reports would otherwise add up over the cases, and the exact count below would depend on
    // their order.
    ClearReports();
    Settings oSettings(Context());
    Import(oSettings, Raw(c.vEntries));
    EXPECT_TRUE(oSettings.IsSpecified(c.oExpected));
    EXPECT_EQ(CountReports(u"Failure!"), c.uiFailures);
  }
}

TEST_F(AttributeBytesImportTest, AFeatureMetAgainInOneImportIsJudgedByItsPlaceAndAnUnknownOneReportedEachTime) {
  // The first answer for a number serves its later records, except where
  // the place decides (input-tray) and where there was no feature.
  Settings oSettings(Context());
  // The nested input-tray comes first on purpose. If its answer were reused for the one at the
  // top, that one would land under its old number. The unknown number also comes at both places,
  // and each occurrence must be reported.
  Import(oSettings,
         Raw({Feature(DM::FEAT_MEDIA_COL,
                      List(1, {Feature(DM::FEAT_INPUT_TRAY, Keyword(u"tray-1")), Feature(kUnknown, Int(1))})),
              Feature(DM::FEAT_INPUT_TRAY, Keyword(u"tray-2")), Feature(kUnknown, Int(2)),
              Feature(DM::FEAT_COPIES, Int(3))}));
  EXPECT_TRUE(oSettings.IsSpecified(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY)));
  EXPECT_TRUE(oSettings.IsSpecified(SettingIdentifier(DM::FEAT_INPUT_TRAY_NO_PARENT_DEPRECATED)));
  // The old number must not appear at the top at all, not even beside the new one.
  EXPECT_FALSE(oSettings.IsSpecified(SettingIdentifier(DM::FEAT_INPUT_TRAY)));
  EXPECT_EQ(CountReports(u"in the incoming format is not recognized as a valid feature."), 2u);
  // The record behind the skipped ones still lands, so an unknown feature does not end the import.
  EXPECT_EQ(IntOf(oSettings, SettingIdentifier(DM::FEAT_COPIES)), 3);
}

TEST_F(AttributeBytesImportTest, EachFeatureMetAgainLandsUnderItsOwnNumber) {
  // The identifiers kept for numbers met before are told apart by number,
  // whichever came first: items of one list each hold the members in
  // another order.
  const std::vector<std::vector<int32_t>> orders = {{43, 120, 121}, {121, 43, 120}, {120, 121, 43}, {43, 121}};
  std::vector<AttributeBytes> vItems;
  for (size_t i = 0; i < orders.size(); ++i) {
    std::vector<AttributeBytes> vMembers;
    // The value names its place: member 43 of item 2 is 2043. A member that landed in a wrong item
    // or under a wrong feature is recognised by its number.
    for (int32_t n : orders[i]) vMembers.push_back(Feature(n, Int(static_cast<LONG>(1000 * i + n))));
    vItems.push_back(Item(static_cast<int32_t>(i), List(1, {Feature(DM::FEAT_MEDIA_COL, List(1, vMembers))})));
  }
  Settings oSettings(Context());
  Import(oSettings, Raw({Feature(DM::FEAT_PAGE_INSERT, List(0, vItems))}));
  for (size_t i = 0; i < orders.size(); ++i) {
    SCOPED_TRACE(i);
    for (int32_t n : {43, 120, 121}) {
      // For a member the item did not bring, IntOf() has to give its -1; this is the case for 120
      // in the last item.
      const bool kfCame = std::find(orders[i].begin(), orders[i].end(), n) != orders[i].end();
      EXPECT_EQ(IntOf(oSettings, SettingIdentifier(DM::FEAT_PAGE_INSERT, static_cast<unsigned>(i),
                                                   DM::FEAT_MEDIA_COL, F(n))),
                kfCame ? static_cast<int32_t>(1000 * i + n) : -1)
          << n;
    }
  }
}

TEST_F(AttributeBytesImportTest, ANumberBelowOneMetBeforeIsJudgedAfreshEachTime) {
  // A feature met first leaves the numbers below it unmet: an unknown one
  // among them is still reported each time and a deprecated one skipped.
  const auto keHigh = static_cast<DM::tagFeatureEnum>(2221);  // an integer feature above kUnknown
  // The test means something only while the high number exists and the unknown one does not.
  // Should the dictionary change, it stops here instead of failing on the counts below.
  ASSERT_TRUE(FeatureId::DoesFeatureIdExist(keHigh));
  ASSERT_FALSE(FeatureId::DoesFeatureIdExist(static_cast<DM::tagFeatureEnum>(kUnknown)));
  Settings oSettings(Context());
  // The high number comes first, then lower ones that have no feature or a deprecated one. The
  // unknown number appears twice, nested and at the top.
  Import(oSettings, Raw({Feature(keHigh, Int(7)), Feature(DM::FEAT_MEDIA_COL, List(1, {Feature(kUnknown, Int(1))})),
                         Feature(kDeprecated, Int(1)), Feature(kUnknown, Int(2)), Feature(DM::FEAT_COPIES, Int(3))}));
  EXPECT_EQ(IntOf(oSettings, SettingIdentifier(keHigh)), 7);
  EXPECT_EQ(CountReports(u"in the incoming format is not recognized as a valid feature."), 2u);
  EXPECT_EQ(IntOf(oSettings, SettingIdentifier(DM::FEAT_COPIES)), 3);
  // The total equals the two reports counted above, so nothing else was reported in between.
  EXPECT_EQ(CountReports(u"Failure!"), 2u) << "the deprecated one goes silently";
}

TEST_F(AttributeBytesImportTest, UnknownWrongAndDeprecatedEntriesAreSkippedAndTheRestImported) {
  struct Case {
    const char* pszName;
    AttributeBytes oEntry;
    // A fragment of the expected report, not its whole text, as the reports also name numbers that
    // vary with the case.
    const char16_t* kpszReport;  // null: dropped silently
  };
  // The table goes through the parts of a record that can be wrong: the kind of its identifier,
  // the feature number, the type of the value, and for a choice the value, the keyword or the
  // feature chosen. Only the deprecated feature and its capability expect silence.
  const Case cases[] = {
      {"a value id as an entry id",
       AttributeBytes(std::unique_ptr<AttributeBytesId>(new AttributeBytesValueId(5)), Int(1)),
       u"The type for this AttributeBytesId ("},
      {"an unknown feature number", Feature(kUnknown, Int(1)),
       u"in the incoming format is not recognized as a valid feature."},
      {"a deprecated feature", Feature(kDeprecated, Int(1)), nullptr},
      {"a string for an integer feature",
       Feature(DM::FEAT_COPIES, AttributeBytesStringValue(CXString(u"five"), true)),
       u"does not fit the syntax"},
      {"a boolean for an integer feature", Feature(DM::FEAT_COPIES, AttributeBytesBooleanValue(true, true)),
       u"does not fit the syntax"},
      {"an integer for a string feature", Feature(DM::FEAT_JOB_NAME, Int(5)), u"does not fit the syntax"},
      {"a list of values for a collection", Feature(DM::FEAT_MEDIA_COL, List(0, {Item(0, Int(1))})),
       u"does not fit the syntax"},
      {"a collection for an integer feature",
       Feature(DM::FEAT_COPIES, List(1, {Feature(DM::FEAT_COPIES, Int(1))})), u"does not fit the syntax"},
      {"an unknown keyword of a feature without run-time values",
       Feature(DM::FEAT_JOB_SHEETS, Keyword(u"made-up")), u"takes no user-defined or run-time values"},
      {"an unknown value chosen",
       Feature(DM::FEAT_SIDES, AttributeBytesOptionValue(AttributeBytesValueId(999999))),
       u"in the incoming format is not recognized as a valid value"},
      {"a list item chosen", Feature(DM::FEAT_SIDES, AttributeBytesOptionValue(AttributeBytesListOfValuesItemId(1))),
       u"The type for this AttributeBytesId ("},
      {"a choice for an integer feature",
       Feature(DM::FEAT_COPIES, AttributeBytesOptionValue(AttributeBytesValueId(DM::VAL_SIDES_ONE_SIDED))),
       u"does not fit the syntax"},
      {"an unknown feature chosen", Feature(DM::FEAT_SIDES, AttributeBytesOptionValue(AttributeBytesFeatureId(kUnknown))),
       u"in the incoming format is not recognized as a valid feature."},
      {"a capability of an unknown feature",
       AttributeBytes(std::unique_ptr<AttributeBytesId>(new AttributeBytesCapabilityId(kUnknown, 1)), Int(1)),
       u"in the incoming format are not recognized as a valid capability"},
      {"a capability of a deprecated feature",
       AttributeBytes(std::unique_ptr<AttributeBytesId>(new AttributeBytesCapabilityId(kDeprecated, 1)), Int(1)),
       nullptr},
  };
  // A raw list's records are read where they lie, an indexed list's as
  // record objects: both are judged alike.
  for (const Case& c : cases) {
    for (const bool fRaw : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.pszName << (fRaw ? " (raw)" : " (indexed)"));
      // Each case runs twice, and exactly one report is expected in each run.
      ClearReports();
      Settings oSettings(Context());
      const AttributeBytesRawList oRaw =
          Raw({c.oEntry, Feature(DM::FEAT_FILE_NAME, AttributeBytesStringValue(CXString(u"b"), true))});
      AttributeBytesIndexedList oIndexed;
      oIndexed.ImportFromOtherList(oRaw);
      // The cast gives the conditional expression a common type: the raw and the indexed list are
      // different classes, and the other operand then converts to the base as well.
      Import(oSettings, fRaw ? static_cast<const AttributeBytesList&>(oRaw) : oIndexed, AT::E_ACTION_REPLACE,
             AT::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION);
      EXPECT_TRUE(oSettings.IsSpecified(SettingIdentifier(DM::FEAT_FILE_NAME)))
          << "later entries are imported";
      if (c.kpszReport != nullptr)
        EXPECT_EQ(CountReports(c.kpszReport), 1u);
      else
        EXPECT_EQ(CountReports(u"Failure!"), 0u);
    }
  }
  // The refused keyword must not have been added to the dictionary on the way. Had it been, a
  // later import could find it as a known value.
  EXPECT_FALSE(ValueId::DoesValueIdExist(FeatureId(DM::FEAT_JOB_SHEETS), CXString(u"made-up")));
}

TEST_F(AttributeBytesImportTest, ImportedDatesCarryTheImportedTimeZoneOffset) {
  const UtcTime oTime(CXString(u"2026-12-17T12:00:00Z"));
  for (bool fWithOffset : {true, false}) {
    SCOPED_TRACE(fWithOffset ? "with offset -300" : "without offset");
    Settings oSettings(Context());
    // The date stands before the offset in the data, and still has to carry it. The result thus
    // does not depend on the offset having been read first.
    std::vector<AttributeBytes> v = {
        Feature(DM::FEAT_DATE_TIME_AT_CREATION, AttributeBytesDateTimeValue(oTime, true))};
    if (fWithOffset) v.push_back(Feature(DM::FEAT_TIME_ZONE_OFFSET, Int(-300)));
    Import(oSettings, Raw(v));
    Settings::SettingsStateEnum eState;
    OdqUniquePtr<AttributeValue> apo =
        oSettings.GetValue(SettingIdentifier(DM::FEAT_DATE_TIME_AT_CREATION), eState);
    ASSERT_TRUE(apo);
    const UtcTime& kroGot = static_cast<const DateTimeValue&>(*apo).GetValue();
    bool fKnown = false, fDaylight = false;
    int iOffset = 0;
    // Called for its output arguments; the text it returns is not needed. They are set beforehand,
    // so an offset that is not delivered reads as unknown.
    kroGot.GetAsIso8601StringInOriginalTimeZone(fKnown, iOffset, fDaylight);
    if (fWithOffset) {
      EXPECT_TRUE(fKnown);
      EXPECT_EQ(iOffset, -300);
    } else {
      // Without an offset in the data the time must come back as it was sent.
      EXPECT_TRUE(kroGot == oTime);
    }
  }
}

// The entries' texts in sorted order: a list of attributes keeps its own order.
std::vector<std::u16string> Entries(const AttributeBytesList& kroList) {
  std::vector<std::u16string> v;
  // The loop has no step of its own, because fetching an entry moves the iterator on. Fetching
  // twice in the body would skip entries.
  for (std::unique_ptr<AttributeBytesListIterator> apo = kroList.GetIterator(); kroList.IsValid(*apo);)
    v.emplace_back(kroList.GetNextAttributeBytes(*apo).GetDumpDisplayString(true).GetLpcwstr());
  // Sorting makes two exports comparable even if their lists hold the same attributes in different
  // orders.
  std::sort(v.begin(), v.end());
  return v;
}

// Settings around observer managers that belong to the caller. They are passed by reference, so a
// caller declares them before its settings, which are then destroyed first.
SettingsContext OwnContext(FeatureChangeObserverManager& roChanges, EventObserverManager& roEvents) {
  return SettingsContext(SettingsInstanceId(DM::SETTINGS_CURRENT), roChanges, roEvents, nullptr, false, false, nullptr,
                         nullptr, nullptr, nullptr, true, DM::IOECONTEXT_EXCLUSIVE,
                         IDefaultSettings::DEFAULT_SETTINGS_ACTIVE);
}

// Adds an option feature to the dictionary of the running thread and returns its identifier. The
// number is given out by the dictionary, so a caller learns it from the result and cannot rely on
// the same one in another thread.
FeatureId DefineRunTimeFeature(const char16_t* kpszName) {
  return FeatureId::CreateNewFeature(
      CXString(kpszName), AttributeValue::AVTE_OPTION, DM::DM_MODE_DOCUMENT, DM::E_CAPSOURCE_OTHER,
      DM::E_NOT_QTSY_DEFINED, DM::E_REQUIRED_MAYBE, DM::E_IMMUTABLE_NEVER, DM::E_NOT_STATUS,
      DM::E_Jtkf_NO_PARTICIPATION, DM::E_NOT_CODE_DRIVEN, DM::E_DEVMODE_NO_PARTICIPATION,
      DM::E_SAVED_SETTINGS_NO_PARTICIPATION, DM::E_DEFAULT_SETTINGS_NO_PARTICIPATION,
      DM::E_DRIVER_DEFAULTS_NO_PARTICIPATION, DM::E_STOCK_LIST_NO_PARTICIPATION, DM::E_CAPABILITIES_FULLY_VALIDATED,
      DM::E_NOT_STATE_ONLY, DM::E_NOT_A_PARENT, DM::E_DOES_NOT_HAVE_XXX_DEFAULT, FeatureIdList(),
      QtsySyntax(QtsySyntax::EQTSY_NO_MORE_ENUMS), DM::FEAT_ANY);
}

// Export on one thread, import on another whose dictionaries number the
// run-time feature and value differently: both travel by name.
TEST_F(AttributeBytesImportTest, RunTimeFeaturesAndValuesRoundTripToAnotherThreadByName) {
  // Declared outside both threads: the first fills the list and the number, the second reads them.
  AttributeBytesRawList oExported;
  int32_t iExportedFeature = 0, iExportedValue = 0;
  OnNewThread([&] {
    TestFeaturePolicies oPolicies;
    FeatureChangeObserverManager oChanges{CXString(u"DataModelFeatureChangeObserverManager"), true};
    EventObserverManager oEvents{CXString(u"DataModelEventObserverManager"), true};
    Settings oSource(OwnContext(oChanges, oEvents));
    const FeatureId oFeature = DefineRunTimeFeature(u"rt-finisher");
    // This value is defined on the exporting thread only. The importing one defines the feature
    // but not the value, so the import has to create it from its name.
    const ValueId oValue = ValueId::CreateNewValue(oFeature, CXString(u"rt-staple"), DM::VAL_UNSPECIFIED);
    oSource.SetValue(SettingIdentifier(oFeature), OdqUniquePtr<AttributeValue>(new OptionValue(
                                                      OdqUniquePtr<AttributeId>(new ValueId(oValue)))));
    oSource.SetValue(SettingIdentifier(DM::FEAT_COPIES), IntValue(3));
    AttributeBytesListTranslator oExporter(
        OdqUniquePtr<AttributeFilter>(new AllFeaturesAttributeFilter(oPolicies, DM::IOECONTEXT_INCLUSIVE, false)),
        oSource);
    oExported = oExporter.ExportSettings();
    iExportedFeature = oFeature.GetFeatureEnum();
    iExportedValue = oValue.GetValueEnum();
  });
  OnNewThread([&] {
    TestFeaturePolicies oPolicies;
    DefineRunTimeFeature(u"rt-other");  // shifts the numbers of this thread
    const FeatureId oFeature = DefineRunTimeFeature(u"rt-finisher");
    // Makes sure the extra feature did shift the numbers. With equal numbers the test would pass
    // even if the feature travelled by number.
    EXPECT_NE(static_cast<int32_t>(oFeature.GetFeatureEnum()), iExportedFeature);
    int32_t iFirstValue = 0;
    // The first pass has to create the value, the second has to find it. New settings in each pass
    // leave the thread's dictionary as the only thing they share.
    for (int iPass = 0; iPass < 2; ++iPass) {
      SCOPED_TRACE(iPass);
      FeatureChangeObserverManager oChanges{CXString(u"DataModelFeatureChangeObserverManager"), true};
      EventObserverManager oEvents{CXString(u"DataModelEventObserverManager"), true};
      Settings oTarget(OwnContext(oChanges, oEvents));
      AttributeBytesListTranslator oImporter(
          OdqUniquePtr<AttributeFilter>(new AllFeaturesAttributeFilter(oPolicies, DM::IOECONTEXT_INCLUSIVE, false)),
          oTarget);
      oImporter.ImportSettings(oExported, AT::E_INTERNAL_DATA_CURRENT_VERSION, AT::E_ACTION_REPLACE);
      // Checked by name first; the number is compared only between the passes, since it has no
      // meaning outside this thread.
      ValueId oGot;
      ASSERT_EQ(oTarget.GetOptionValue(SettingIdentifier(oFeature), oGot), Settings::SSET_SPECIFIED);
      EXPECT_EQ(std::u16string(oGot.GetValueName().GetLpcwstr()), u"rt-staple");
      EXPECT_EQ(IntOf(oTarget, SettingIdentifier(DM::FEAT_COPIES)), 3);
      if (iPass == 0) iFirstValue = oGot.GetValueEnum();
      EXPECT_EQ(static_cast<int32_t>(oGot.GetValueEnum()), iFirstValue) << "the second import finds the value";
      // Exported again, it gives the list it came from.
      AttributeBytesRawList oAgain = oImporter.ExportSettings();
      // Exporting what landed closes the circle. The entries are compared as sorted texts, so the
      // order of the list does not count.
      EXPECT_EQ(Entries(oAgain), Entries(oExported));
    }
    (void)iExportedValue;
  });
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

// Stands in for the capabilities manager: records what it is told and names
// one setting for each kind of change it owns.
class RecordingListOfFeaturesNotifier : public IListOfFeaturesNotifier {
 public:
  void ClearIsSupportedCache() override {}
  // Puts a different setting into each of the three sets of the map. A report seen later can
  // therefore be traced to the kind of change it was entered under.
  void NotifyListOfFeaturesChanges(const SettingIdentifier& kroList, const SharedFeatureIdSet::FeatureIdSet& kroAdded,
                                   const SharedFeatureIdSet::FeatureIdSet& kroRemoved, ChangeMap& rmapChanges,
                                   bool) override {
    vLists.push_back(kroList);
    for (const auto& kshpo : kroAdded) vAdded.push_back(kshpo->GetFeatureEnum());
    for (const auto& kshpo : kroRemoved) vRemoved.push_back(kshpo->GetFeatureEnum());
    rmapChanges[DM::FEAT_CHANGE_SUPPORTED_CHANGED]->InsertSetting(SettingIdentifier(DM::FEAT_COPIES));
    rmapChanges[DM::FEAT_CHANGE_REQUIRED_CHANGED]->InsertSetting(SettingIdentifier(DM::FEAT_FILE_NAME));
    rmapChanges[DM::FEAT_CHANGE_USER_DEFINABLE_CHANGED]->InsertSetting(
        SettingIdentifier(DM::FEAT_INPUT_TRAY));
  }
  // Records nothing, so what the test finds in the vectors came through the method with the map.
  void NotifyAndReportListOfFeaturesChanges(const SettingIdentifier&, const SharedFeatureIdSet::FeatureIdSet&,
                                            const SharedFeatureIdSet::FeatureIdSet&, bool) override {}
  std::vector<SettingIdentifier> vLists;
  std::vector<int32_t> vAdded, vRemoved;
};

// An item that names a feature as its choice, the form in which a list of features travels.
AttributeBytes FeatureItem(int32_t i, int32_t iFeature) {
  return Item(i, AttributeBytesOptionValue(
                     std::unique_ptr<AttributeBytesId>(new AttributeBytesFeatureId(iFeature)), true));
}

TEST_F(AttributeBytesImportTest, ListsOfFeaturesInTheCapabilitiesReportTheChangesOfSupportTheyMake) {
  const SettingIdentifier koSupported(DM::FEAT_MEDIA_COL, DM::CAPTYPE_SUPPORTED_FEATURES);
  // Declared ahead of the context and the settings that point to it, and so destroyed after them.
  RecordingListOfFeaturesNotifier oNotifier;
  SettingsContext oContext = Context(DM::SETTINGS_CAPABILITIES);
  oContext.m_poListOfFeaturesNotifier = &oNotifier;
  Settings oCaps(oContext);
  // If the identifier did not count as a list of features, the notifier would have no part in the
  // import, and the checks below would fail for a reason hard to see.
  ASSERT_TRUE(koSupported.IsListOfFeaturesCapability());
  // Before the import the list holds copies and file-name.
  ListOfValues oHeld;
  oHeld.AddAttributeValue(OdqUniquePtr<AttributeValue>(new OptionValue(FeatureId(DM::FEAT_COPIES))));
  oHeld.AddAttributeValue(OdqUniquePtr<AttributeValue>(new OptionValue(FeatureId(DM::FEAT_FILE_NAME))));
  oCaps.SetValue(koSupported, oHeld.Clone());
  Seen();

  // copies stays, file-name goes, input-tray comes.
  const AttributeBytesRawList oList =
      Raw({AttributeBytes(std::unique_ptr<AttributeBytesId>(new AttributeBytesCapabilityId(
                              DM::FEAT_MEDIA_COL, DM::CAPTYPE_SUPPORTED_FEATURES)),
                          List(0, {FeatureItem(0, DM::FEAT_COPIES), FeatureItem(1, DM::FEAT_INPUT_TRAY)}))});
  AttributeBytesListTranslator oTranslator(
      OdqUniquePtr<AttributeFilter>(new AllFeaturesAttributeFilter(m_oPolicies, DM::IOECONTEXT_INCLUSIVE, true)), oCaps);
  oTranslator.ImportSettings(oList, AT::E_INTERNAL_DATA_CURRENT_VERSION, AT::E_ACTION_REPLACE);

  // One call in all, which also means that setting the first list above did not go through this
  // method.
  ASSERT_EQ(oNotifier.vLists.size(), 1u);
  EXPECT_EQ(oNotifier.vLists[0], koSupported);
  // The added set holds every incoming feature, including copies, which the list held before. The
  // removed set holds only what is gone.
  EXPECT_EQ(oNotifier.vAdded, (std::vector<int32_t>{DM::FEAT_COPIES, DM::FEAT_INPUT_TRAY}));
  EXPECT_EQ(oNotifier.vRemoved, (std::vector<int32_t>{DM::FEAT_FILE_NAME}));
  // The settings' own cache follows the list.
  const SharedFeatureIdSet oCached = oCaps.GetFeatureListCaches().GetDataCopy(koSupported);
  EXPECT_TRUE(oCached.IsFeatureIdInSet(FeatureId(DM::FEAT_INPUT_TRAY)));
  EXPECT_FALSE(oCached.IsFeatureIdInSet(FeatureId(DM::FEAT_FILE_NAME)));

  // Delivery comes in bundles ordered by the observer manager; what each
  // report carried is what counts here.
  // The list's own value change goes out as a change of the features
  // media-col supports.
  std::vector<SeenChange> vSeen = Seen();
  // Sorted by the number of the change, so the expected list must be in that order too. Each kind
  // occurs once, which makes the result unique.
  std::sort(vSeen.begin(), vSeen.end(),
            [](const SeenChange& a, const SeenChange& b) { return a.second < b.second; });
  const std::vector<SeenChange> kvExpected = {
      {SettingIdentifier(DM::FEAT_COPIES), DM::FEAT_CHANGE_SUPPORTED_CHANGED},
      {SettingIdentifier(DM::FEAT_FILE_NAME), DM::FEAT_CHANGE_REQUIRED_CHANGED},
      {SettingIdentifier(DM::FEAT_INPUT_TRAY), DM::FEAT_CHANGE_USER_DEFINABLE_CHANGED},
      {SettingIdentifier(DM::FEAT_MEDIA_COL), DM::FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED},
  };
  EXPECT_EQ(vSeen, kvExpected);
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

// An upgrade observer that notes what it hears and where it heard it.
class UpgradeObserver : public IObserver {
 public:
  explicit UpgradeObserver(TranslatorUpgradeServices& ro) : m_roServices(ro) {}
  // A notification arrives alone or in a bundle. Anything that is not a bundle is taken for a
  // feature change without a check, so the observer may be registered only where this holds.
  void ProcessNotification(const INotification& kroNotification, unsigned int) override {
    const auto* kpBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
    if (kpBundle == nullptr) return Note(static_cast<const FeatureChangeNotification&>(kroNotification));
    NotificationBundleIterator it = kpBundle->GetIterator();
    while (it.MoreNotifications()) Note(static_cast<const FeatureChangeNotification&>(it.GetNext()));
  }
  void Dump(bool) const override {}
  std::vector<SeenChange> vHeard;
  // Like the flag below, overwritten with each change heard; what remains is the state at the last
  // one.
  std::u16string sContexts;
  bool fRecordHeld = false;

 private:
  void Note(const FeatureChangeNotification& kro) {
    vHeard.push_back({kro.GetSettingIdWithContext(), kro.GetFeatureChangeId().GetFeatureChangeEnum()});
    // Taken during the notification, because the contexts leave the stack and the writer's record
    // is dropped once the import is over.
    sContexts = UtilitiesDllPerThreadStorage::GetExecutionContextStack().GetMultiLineDisplayString(true).GetLpcwstr();
    fRecordHeld = static_cast<bool>(m_roServices.GetImportedDriverVersionAttributes());
  }
  TranslatorUpgradeServices& m_roServices;
};

TEST_F(AttributeBytesImportTest, OutsideDataReachesTheUpgradeObserversWithTheWritersRecord) {
  struct Case {
    AT::SourceOfTranslatorDataEnum eSource;
    bool fObserver;
    size_t uiHeard;
  };
  // Only outside data with an observer registered is heard. The second case shows that such an
  // import works without an observer, the third that data of the current version is not announced
  // even to a registered one.
  const Case cases[] = {
      {AT::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION, true, 1},
      {AT::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION, false, 0},
      {AT::E_INTERNAL_DATA_CURRENT_VERSION, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.eSource * 10 + c.fObserver);
    TranslatorUpgradeServices oServices(m_oEvents);
    UpgradeObserver oObserver(oServices);
    if (c.fObserver)
      oServices.RegisterUpgradeObserver(oObserver, SettingsInstanceId(DM::SETTINGS_CURRENT),
                                        SettingIdentifier(DM::FEAT_ANY), 26012);
    SettingsContext oContext = Context();
    oContext.m_poUpgradeServices = &oServices;
    Settings oSettings(oContext);
    Import(oSettings, Raw({Feature(DM::FEAT_COPIES, Int(5))}), AT::E_ACTION_REPLACE, c.eSource);
    EXPECT_EQ(IntOf(oSettings, SettingIdentifier(DM::FEAT_COPIES)), 5);
    // Guards the access to the first element below, in the case that expects one.
    ASSERT_EQ(oObserver.vHeard.size(), c.uiHeard);
    if (c.uiHeard == 0) continue;
    EXPECT_EQ(oObserver.vHeard[0],
              SeenChange(SettingIdentifier(DM::FEAT_COPIES), DM::FEAT_CHANGE_FEATURE_IMPORTED));
    EXPECT_TRUE(oObserver.fRecordHeld) << "the writer's record is there while the observers run";
    // Read after the import returned: the record is bound to the import and must not be left to
    // the next one.
    EXPECT_FALSE(oServices.GetImportedDriverVersionAttributes()) << "and forgotten after";
    // The texts are fragments of the contexts the observer copied. Each needs at least 19
    // characters, because the failure message copies 20 units from its start.
    for (const char16_t* kpsz :
         {u"ImportSettings(): Importing E_EXTERNAL_DATA_MAY_BE_OLD_VERSION attributes into ",
          u" & ListOfValues Handling=E_ACTION_REPLACE", u"1 imported features"})
      EXPECT_NE(oObserver.sContexts.find(kpsz), std::u16string::npos) << std::string(kpsz, kpsz + 20);
  }
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

// A failure inside the import carries the import's two contexts with the
// texts its settings, filter and the writer's record give, also read once the
// translator and the settings are gone.
TEST_F(AttributeBytesImportTest, AFailedImportCarriesItsContextsTexts) {
  // A nested record of an identifier kind no writer makes: it is read only
  // where the walk meets it, inside both contexts.
  ByteBuffer bufBroken;
  bufBroken.appendLongValue(0x4C524241);  // "ABRL"
  bufBroken.push_back(0x7F);
  bufBroken.appendLongValue(1);
  AttributeBytesRawList oBroken;
  // Taking over the state does not look into the records, so the broken one is accepted here and
  // fails only when the import reads it.
  oBroken.ImportAttributeBytesRawListState(bufBroken);
  const AttributeBytesRawList oIncoming = Raw(
      {Feature(DM::FEAT_COPIES, Int(2)), Feature(DM::FEAT_MEDIA_COL, AttributeBytesListValue(1, oBroken))});
  AttributeBytesIndexedList oIndexed;
  oIndexed.ImportFromOtherList(oIncoming);
  // The expected texts are put together from the same classes the import uses, so they follow a
  // change in wording without an edit here.
  const std::u16string sVersion = Str(DriverVersionAttributes(oIndexed).GetMultiLineDisplayString(
      DriverVersionAttributes::DSO_DEBUG_OUTPUT, DriverVersionAttributes::KODD_RUNNING_DRIVER));
  ASSERT_FALSE(sVersion.empty());
  // A filter of its own, built as Import() builds its one, so both describe themselves alike.
  const std::u16string sFilter = Str(Filter()->GetDebugDisplayString());
  std::u16string sSettings;
  // Keeps the exception alive beyond the handler and the block, until the settings and the
  // translator it describes are destroyed.
  std::exception_ptr pFailure;
  {
    Settings oSettings(Context());
    // Must be taken inside the block, while the settings still exist.
    sSettings = Str(oSettings.GetSettingsContext().GetSettingsInstanceDebugString());
    try {
      Import(oSettings, oIncoming);
    } catch (const OrdanException&) {
      pFailure = std::current_exception();
    }
  }
  // Rethrowing a null pointer is undefined, so the test may go on only if the import did fail.
  ASSERT_TRUE(pFailure) << "the broken record fails the import";
  try {
    std::rethrow_exception(pFailure);
  } catch (const OrdanException& e) {
    const std::u16string sStack = Str(e.GetExecutionContextStack().GetMultiLineDisplayString(true));
    // Stops in front of the line number, so moving the code in the translator does not break the
    // test.
    const std::u16string sWhere = u" (AttributeBytesListTranslator::ImportSettings line ";
    for (const std::u16string& krs :
         {u"ImportSettings(): Importing E_INTERNAL_DATA_CURRENT_VERSION attributes into " + sSettings +
              u" with filter " + sFilter + u" & ListOfValues Handling=E_ACTION_REPLACE" + sWhere,
          sVersion + sWhere})
      EXPECT_NE(sStack.find(u"NOT_SPECIFIED: " + krs), std::u16string::npos) << Narrow(sStack);
    // Reading the text must not use it up or change it, since a handler may log the same exception
    // more than once.
    EXPECT_EQ(Str(e.GetExecutionContextStack().GetMultiLineDisplayString(true)), sStack) << "read again, the same";
  }
}

// A list damaged deep inside a nested record is judged whole before any
// setting changes: the records before the damage land no more than the
// ones after it.
TEST_F(AttributeBytesImportTest, AListDamagedInsideANestedRecordChangesNoSetting) {
  ByteBuffer bufBroken;
  bufBroken.appendLongValue(0x4C524241);  // "ABRL"
  bufBroken.push_back(0x7F);              // an identifier kind no writer makes
  bufBroken.appendLongValue(1);
  AttributeBytesRawList oBroken;
  oBroken.ImportAttributeBytesRawListState(bufBroken);
  // The good record carries 2 while the settings hold 5, so a record that landed before the
  // failure would show in the value.
  const AttributeBytes koCopies = Feature(DM::FEAT_COPIES, Int(2));
  const AttributeBytes koMediaCol = Feature(DM::FEAT_MEDIA_COL, AttributeBytesListValue(1, oBroken));
  // The damage two lists down: a collection inside a list of collections.
  const AttributeBytes koFinishings =
      Feature(DM::FEAT_FINISHINGS_COL, List(1, {Item(0, AttributeBytesListValue(1, oBroken))}));
  // Damage after the good record shows that nothing lands ahead of it, damage before it that
  // nothing lands behind it.
  const struct {
    const char* pszCase;
    std::vector<AttributeBytes> vRecords;
  } kaCases[] = {{"media-col after copies", {koCopies, koMediaCol}},
                 {"media-col before copies", {koMediaCol, koCopies}},
                 {"finishings after copies", {koCopies, koFinishings}}};
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.pszCase);
    for (const bool kfRaw : {true, false}) {
      SCOPED_TRACE(kfRaw ? "raw list" : "indexed list");
      Settings oSettings(Context());
      oSettings.SetValue(SettingIdentifier(DM::FEAT_COPIES), IntValue(5));
      const AttributeBytesRawList koIncoming = Raw(kroCase.vRecords);
      AttributeBytesIndexedList oIndexed;
      // Copying into the indexed form succeeds despite the damage, as the nested list is not
      // opened here. The failure is left to the import, as with the raw list.
      oIndexed.ImportFromOtherList(koIncoming);
      if (kfRaw)
        EXPECT_THROW(Import(oSettings, koIncoming), OrdanException);
      else
        EXPECT_THROW(Import(oSettings, oIndexed), OrdanException);
      // Still the number from before the import, so the failure came before the first setting was
      // written.
      EXPECT_EQ(IntOf(oSettings, SettingIdentifier(DM::FEAT_COPIES)), 5);
    }
  }
}

// A saved list with one byte flipped, at every position and by three
// masks, merged in as outside data: an import either lands or throws, and
// one that throws has changed no setting, whichever record the damage hit.
TEST_F(AttributeBytesImportTest, ASavedListWithAnyByteFlippedLandsWholeOrChangesNoSetting) {
  // The source mixes an integer, a choice, a member inside a collection and a list of integers, so
  // that the flipped bytes fall into records of different kinds.
  ByteBuffer bufSaved;
  {
    Settings oSource(Context());
    oSource.SetValue(SettingIdentifier(DM::FEAT_COPIES), IntValue(7));
    oSource.SetValue(SettingIdentifier(DM::FEAT_SIDES), OdqUniquePtr<AttributeValue>(new OptionValue(
                                                            ValueId(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE))));
    oSource.SetValue(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_COPIES), IntValue(6));
    ListOfValues oFront;
    for (int i : {1, 2}) oFront.AddAttributeValue(IntValue(i));
    oSource.SetValue(SettingIdentifier(DM::FEAT_FORCE_FRONT_SIDE), oFront.Clone());
    AttributeBytesListTranslator oTranslator(Filter(), oSource);
    bufSaved = oTranslator.ExportSettings().GetAttributeBytesRawListState();
  }
  // An export that came out nearly empty would leave the loop with little to damage, and the test
  // would say nothing.
  ASSERT_GT(bufSaved.size(), 40u);
  size_t uiThrown = 0, uiLanded = 0;
  for (size_t uiAt = 0; uiAt < bufSaved.size(); ++uiAt) {
    // The masks turn over all bits, the lowest or the highest one: a byte 0x07 becomes 0xF8, 0x06
    // or 0x87.
    for (const BYTE kbMask : {BYTE{0xFF}, BYTE{0x01}, BYTE{0x80}}) {
      SCOPED_TRACE("byte " + std::to_string(uiAt) + " ^" + std::to_string(kbMask));
      ByteBuffer bufDamaged = bufSaved;
      bufDamaged[uiAt] = static_cast<BYTE>(bufDamaged[uiAt] ^ kbMask);
      // Built anew for each flip, so damage never adds up.
      AttributeBytesRawList oDamaged;
      try {
        oDamaged.ImportAttributeBytesRawListState(bufDamaged);
      } catch (const OrdanException&) {
        // Counted neither as landed nor as thrown, because no import was tried.
        continue;  // the signature: refused before any import
      }
      Settings oSettings(Context());
      // Differs from the 7 in the saved list, so the record for copies cannot land unnoticed.
      oSettings.SetValue(SettingIdentifier(DM::FEAT_COPIES), IntValue(3));
      // The whole export is kept as bytes, which covers settings beyond copies: one that was added
      // or marked unspecified changes it too.
      const ByteBuffer kbufBefore = AttributeBytesListTranslator(Filter(), oSettings).ExportSettings().GetAttributeBytesRawListState();
      try {
        Import(oSettings, oDamaged, AT::E_ACTION_MERGE, AT::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION);
        // What landed is not judged, since a flip inside a number or a feature leaves a list that
        // is well formed but says something else.
        ++uiLanded;
      } catch (const OrdanException&) {
        ++uiThrown;
        EXPECT_EQ(IntOf(oSettings, SettingIdentifier(DM::FEAT_COPIES)), 3);
        EXPECT_TRUE(AttributeBytesListTranslator(Filter(), oSettings).ExportSettings().GetAttributeBytesRawListState() ==
                    kbufBefore)
            << "a refused list changed the settings";
      }
    }
  }
  // Both outcomes must occur. Without a thrown import the checks in the handler would never have
  // run, and without a landed one every flip would have been refused.
  EXPECT_GT(uiThrown, 0u);
  EXPECT_GT(uiLanded, 0u);
}

}  // namespace

}  // namespace attributebytesimporttest
