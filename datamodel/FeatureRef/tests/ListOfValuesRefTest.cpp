// The list-of-values reference over a small model with the real settings
// store: counting items, typed references to items and to the place after
// the last, deletions and swaps in the change frame, the list's default,
// and the refusal of item indexes a setting identifier cannot hold.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DataModelVocabulary.h"
#include "DimensionFeatureRef.h"
#include "ExceptionClasses.h"
#include "FeatureId.h"
#include "FeatureRefTestModel.h"
#include "IntegerFeatureRef.h"
#include "IntegerValue.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValues.h"
#include "ListOfValuesItemId.h"
#include "ListOfValuesRef.h"
#include "OptionFeatureRef.h"
#include "OptionValue.h"
#include "RangeCapability.h"
#include "RangeFeatureRef.h"
#include "RecordedReports.h"
#include "StringValue.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace listofvaluesreftest {

using namespace featurereftests;
using namespace recordedreports;

namespace {

// Builds the list value itself, not a setting, so the same helper serves both stored values and
// planted defaults. An empty argument gives a list with no items.
OdqUniquePtr<AttributeValue> Integers(std::initializer_list<int> kValues) {
  OdqUniquePtr<AttributeValue> apo(new ListOfValues());
  for (int i : kValues) static_cast<ListOfValues&>(*apo).AddAttributeValue(OdqUniquePtr<AttributeValue>(new IntegerValue(i)));
  return apo;
}

// Items get consecutive value numbers from 6250 on, so each position is recognizable: a count of 3
// gives 6250, 6251 and 6252, and item 1 holds 6251.
OdqUniquePtr<AttributeValue> Finishings(unsigned int uiCount) {
  OdqUniquePtr<AttributeValue> apo(new ListOfValues());
  for (unsigned int ui = 0; ui < uiCount; ++ui)
    static_cast<ListOfValues&>(*apo).AddAttributeValue(
        OdqUniquePtr<AttributeValue>(new OptionValue(ValueId(V(6250 + static_cast<int32_t>(ui))))));
  return apo;
}

// The last item index of a reference's identifier, -1 for none.
int LastIndex(const FeatureRef& kroRef) { return kroRef.GetFeatureIdWithContextRef().GetFeatIndexPairs().back().second; }

class ListOfValuesRefTest : public RecordingTest {
 protected:
  void SetUp() override {
    // The base set-up runs first, and the reports are cleared last, so a test counts only what its
    // own steps cause and not what announcing the supported features may have reported.
    RecordingTest::SetUp();
    m_oModel.Support({DM::FEAT_PAGE_RANGES, DM::FEAT_FINISHINGS, DM::FEAT_PAGES_PER_SUBSET,
                      DM::FEAT_INPUT_TRAYS_COL, DM::FEAT_JOB_NAME});
    ClearReports();
  }
  const FeatureRefComponents& Components() { return m_oModel.GetFeatureRefComponents(); }
  ListOfValuesRef List(int32_t iFeature) { return ListOfValuesRef(Components(), SettingIdentifier(F(iFeature))); }
  // The integers of the list of integers, in order.
  std::vector<int> StoredIntegers() {
    // Reads through a new reference for each call, so the result reflects the store and not
    // anything held by the reference a test has just used for a change.
    std::vector<int> v;
    const ListOfValuesRef koList = List(DM::FEAT_PAGES_PER_SUBSET);
    for (unsigned int ui = 0; ui < koList.GetNumItems(); ++ui) {
      int i = 0;
      koList.GetIntegerFeature(ui).GetValue(i, DM::E_ASSERT_IF_UNSUPPORTED);
      v.push_back(i);
    }
    return v;
  }

  FeatureRefTestModel m_oModel;
};

// Making a reference and making an item are separate steps. With three items stored, the created
// reference names index 3 while the count stays at 3; only the write through it makes the count 4.
TEST_F(ListOfValuesRefTest, ItemReferencesNameAnyPlaceAndTheCreatedPlaceIsTheOneAfterTheLastItem) {
  ListOfValuesRef oList = List(DM::FEAT_FINISHINGS);
  EXPECT_EQ(oList.GetNumItems(), 0u);
  m_oModel.Store(SettingIdentifier(DM::FEAT_FINISHINGS), Finishings(3));
  EXPECT_EQ(oList.GetNumItems(), 3u);
  EXPECT_EQ(oList.GetContainedFeatureRefType(), FEATURE_REF_OPTION_FEATURE);

  const OptionFeatureRef koNew = oList.CreateOptionFeature();
  EXPECT_EQ(LastIndex(koNew), 3);
  EXPECT_EQ(oList.GetNumItems(), 3u);
  // Getting an item does not check that it exists: index 7 is accepted with three items stored.
  EXPECT_EQ(LastIndex(oList.GetOptionFeature(7)), 7);
  EXPECT_EQ(LastIndex(*oList.CreateFeature()), 3);
  EXPECT_EQ(oList.GetOptionFeature(1).GetValue(), ValueId(DataModelIds::VAL_FINISHINGS_7));
  EXPECT_EQ(CountReports(u"Failure!"), 0u);

  // Writing through the created reference appends.
  OptionFeatureRef oAppended = oList.CreateOptionFeature();
  // The write goes to index 3, one past the last item, and so extends the list instead of
  // replacing an item.
  oAppended.SetValue(ValueId(DataModelIds::VAL_FIN_1_STAPLE_TL), true, false);
  EXPECT_EQ(oList.GetNumItems(), 4u);
  EXPECT_EQ(oList.GetOptionFeature(3).GetValue(), ValueId(DataModelIds::VAL_FIN_1_STAPLE_TL));

  // The index forms report what they do not check and still give the item.
  EXPECT_EQ(LastIndex(oList.CreateOptionFeature(2)), 2);
  EXPECT_EQ(CountReports(u"Not Implemented, yet"), 1u);
  const ListOfValuesRef koTrays = List(DM::FEAT_INPUT_TRAYS_COL);
  // Clears the report counted just above, so that the next check starts from zero.
  ClearReports();
  // No trays are stored, so index 0 is the next new item and is accepted without a report.
  EXPECT_EQ(LastIndex(koTrays.CreateListOfFeatures(0)), 0);
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
  // With an empty list, 5 is neither an existing nor the next item. That is reported once, but the
  // reference is still returned with the index asked for.
  EXPECT_EQ(LastIndex(koTrays.CreateListOfFeatures(5)), 5);
  EXPECT_EQ(CountReports(u"Invalid index supplied (5). Indexes must refer to an existing item OR the next/new item"), 1u);
}

// The class of an item reference follows from the list's feature and not from a stored item, since
// no list has a value in this test. That is why even item 2 of an empty list has a definite type.
TEST_F(ListOfValuesRefTest, ItemReferencesTakeTheClassTheItemsCallForAndRefuseAnother) {
  struct Case {
    int32_t iList;
    FeatureRefEnum eContained;
  };
  const Case cases[] = {{DM::FEAT_FINISHINGS, FEATURE_REF_OPTION_FEATURE},
                        {DM::FEAT_PAGES_PER_SUBSET, FEATURE_REF_INTEGER_FEATURE},
                        {DM::FEAT_PAGE_RANGES, FEATURE_REF_RANGE_FEATURE},
                        {DM::FEAT_INPUT_TRAYS_COL, FEATURE_REF_LIST_OF_FEATURES}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iList);
    const ListOfValuesRef koList = List(c.iList);
    EXPECT_EQ(koList.GetContainedFeatureRefType(), c.eContained);
    const OdqUniquePtr<FeatureRef> kapoItem = koList.GetFeature(2);
    EXPECT_EQ(kapoItem->GetFeatureRefType(), c.eContained);
    EXPECT_EQ(LastIndex(*kapoItem), 2);
  }
  EXPECT_EQ(CountReports(u"Failure!"), 0u);

  const ListOfValuesRef koIntegers = List(DM::FEAT_PAGES_PER_SUBSET);
  EXPECT_THROW(koIntegers.GetOptionFeature(0), ExceptionFeatureIsOfADifferentType);
  // The prefixes, including their articles, are part of what is checked and differ between the
  // getters.
  EXPECT_EQ(MessageOf([&] { koIntegers.GetOptionFeature(0); }).rfind(u"Requested an OptionFeatureRef for ", 0), 0u);
  EXPECT_EQ(MessageOf([&] {
              List(DM::FEAT_FINISHINGS).GetDimensionFeature(0);
            }).rfind(u"Requested an DimensionFeatureRef for ", 0),
            0u);
  EXPECT_EQ(MessageOf([&] {
              List(DM::FEAT_FINISHINGS).GetListOfFeatures(0);
            }).rfind(u"Requested a ListOfFeaturesRef for ", 0),
            0u);
  // The getters that match their list accept it, which shows that the refusals above depend on the
  // syntax and not on the lists being empty.
  EXPECT_EQ(koIntegers.GetIntegerFeature(0).GetFeatureRefType(), FEATURE_REF_INTEGER_FEATURE);
  EXPECT_EQ(List(DM::FEAT_PAGE_RANGES).GetRangeFeature(1).GetFeatureRefType(), FEATURE_REF_RANGE_FEATURE);
  EXPECT_EQ(List(DM::FEAT_INPUT_TRAYS_COL).GetListOfFeatures(1).GetFeatureRefType(),
            FEATURE_REF_LIST_OF_FEATURES);
  // Only a list feature makes a list reference.
  EXPECT_THROW(ListOfValuesRef(Components(), SettingIdentifier(DM::FEAT_JOB_NAME)),
               ExceptionFeatureIsOfADifferentType);
  // The node of a list is the range node of its setting.
  EXPECT_EQ(koIntegers.GetCapabilities()->GetCapabilityType(), CAPABILITY_RANGE);
  EXPECT_EQ(koIntegers.Clone()->GetFeatureRefType(), FEATURE_REF_LIST_OF_VALUES);
}

// Each case starts from 10, 20, 30, 40, makes one change, compares the stored list and then undoes
// it. The indexes given to one call all refer to the list as it was before that call. Deleting 0,
// 2 and 0 removes 10 and 30 and leaves 20, 40. Applied one after another as written, those indexes
// would remove 10, 40 and 20 instead.
TEST_F(ListOfValuesRefTest, DeletionsAndSwapsMoveTheLaterItemsIntoPlace) {
  struct Case {
    const char* kpszName;
    std::function<void(ListOfValuesRef&)> fnChange;
    std::vector<int> vExpected;
  };
  const Case cases[] = {
      {"delete item 1", [](ListOfValuesRef& ro) { ro.DeleteItem(1u); }, {10, 30, 40}},
      {"delete by reference", [](ListOfValuesRef& ro) { ro.DeleteItem(ro.GetIntegerFeature(3)); }, {10, 20, 30}},
      {"delete 0, 2, 0", [](ListOfValuesRef& ro) { ro.DeleteSpecificItems({0, 2, 0}); }, {20, 40}},
      {"delete all", [](ListOfValuesRef& ro) { ro.DeleteAllItems(); }, {}},
      {"swap 0 and 3", [](ListOfValuesRef& ro) { ro.SwapItems(ListOfValuesItemId(0), ListOfValuesItemId(3)); },
       {40, 20, 30, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kpszName);
    // Stored in a transaction of its own before the change, so undoing the last transaction
    // returns to this list and not to the state before it.
    m_oModel.Store(SettingIdentifier(DM::FEAT_PAGES_PER_SUBSET), Integers({10, 20, 30, 40}));
    ListOfValuesRef oList = List(DM::FEAT_PAGES_PER_SUBSET);
    c.fnChange(oList);
    EXPECT_EQ(StoredIntegers(), c.vExpected);
    // One change of its own, undone as one.
    ASSERT_TRUE(m_oModel.CanUndo());
    // A change split over several transactions would come back only in part here and fail the
    // comparison.
    m_oModel.UndoLastTransaction();
    EXPECT_EQ(StoredIntegers(), (std::vector<int>{10, 20, 30, 40}));
  }
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

// Covers each kind of entry point: getting, creating, deleting and swapping. The refusal has to
// come before the index is narrowed to the 16-bit form kept in a setting identifier, because the
// narrowed number could no longer be told from a valid one.
TEST_F(ListOfValuesRefTest, ItemIndexesAbove32767AreRefusedBeforeAnythingIsAddressedOrChanged) {
  m_oModel.Store(SettingIdentifier(DM::FEAT_PAGES_PER_SUBSET), Integers({10, 20, 30, 40}));
  ListOfValuesRef oList = List(DM::FEAT_PAGES_PER_SUBSET);
  // The two accessors that take several indexes also pass a valid one first. Deleting items 1 and
  // ui must not remove item 1 before ui is refused, so the indexes have to be checked ahead of the
  // first change.
  const std::function<void(unsigned int)> accessors[] = {
      [&](unsigned int ui) { oList.GetIntegerFeature(ui); },
      [&](unsigned int ui) { oList.GetFeature(ui); },
      [&](unsigned int ui) { oList.CreateIntegerFeature(ui); },
      [&](unsigned int ui) { oList.CreateFeature(ui); },
      [&](unsigned int ui) { oList.DeleteItem(ui); },
      [&](unsigned int ui) { oList.DeleteSpecificItems({1, ui}); },
      [&](unsigned int ui) { oList.SwapItems(ListOfValuesItemId(0), ListOfValuesItemId(ui)); },
  };
  // 65535 would be stored as -1 and name the whole list.
  for (unsigned int uiIndex : {32768u, 65535u, 0xFFFFFFFFu}) {
    // The trace names the index and the accessor's position in the array, since the lambdas have
    // no names of their own.
    for (size_t i = 0; i < std::size(accessors); ++i) {
      SCOPED_TRACE(std::to_string(uiIndex) + " accessor " + std::to_string(i));
      EXPECT_THROW(accessors[i](uiIndex), ExceptionIndexOutOfBounds);
      EXPECT_EQ(StoredIntegers(), (std::vector<int>{10, 20, 30, 40}));
    }
  }
  // The largest index allowed is accepted although the list has just four items: the limit
  // concerns what can be addressed, not what exists.
  EXPECT_EQ(LastIndex(oList.GetIntegerFeature(32767)), 32767);
}

// With no default the reference supplies an empty list that still counts as specified, so a caller
// receives a list value in both cases and needs no check for null.
TEST_F(ListOfValuesRefTest, TheDefaultIsTheDefaultListOrAnEmptySpecifiedOne) {
  const ListOfValuesRef koList = List(DM::FEAT_PAGES_PER_SUBSET);
  struct Case {
    const char* kpszName;
    std::function<OdqUniquePtr<AttributeValue>()> fnDefault;
    unsigned int uiItems;
  };
  // The order matters, because both cases share one model and a planted default stays in it; the
  // case without a default has to run first.
  const Case cases[] = {
      {"none", nullptr, 0},
      {"a list", [] { return Integers({3, 4}); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kpszName);
    // An empty function means that nothing is planted.
    if (c.fnDefault) m_oModel.PlantDefault(DM::FEAT_PAGES_PER_SUBSET, c.fnDefault());
    ClearReports();
    const OdqUniquePtr<AttributeValue> kapoDefault = koList.GetDefaultAttributeValue(DM::E_UNSUPPORTED_OK);
    // Fatal on a mismatch, because the cast in the next check relies on the value being a list of
    // values.
    ASSERT_EQ(kapoDefault->GetAttributeValueType(), AttributeValue::AVTE_LISTOFVALUES);
    EXPECT_EQ(static_cast<const ListOfValues&>(*kapoDefault).GetSize(), c.uiItems);
    EXPECT_TRUE(kapoDefault->IsSpecified());
    EXPECT_EQ(CountReports(u"Failure!"), 0u);
  }
}

}  // namespace

}  // namespace listofvaluesreftest
