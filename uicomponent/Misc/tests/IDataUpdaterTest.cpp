// What the containers' updater writes into the model for the molecules and
// when it signals that the user changed the model.
#include <gtest/gtest.h>

#include "../../Handlers/tests/HandlerTestModel.h"
#include "../../../testsupport/RecordedReports.h"
#include "BooleanFeatureRef.h"
#include "ByteBuffer.h"
#include "BytesFeatureRef.h"
#include "IDataUpdater.h"
#include "RecordedReports.h"
#include "StringFeatureRef.h"
#include "UIPopupDialog.h"

namespace DM = DataModelIds;

namespace {

using namespace handlertest;

// Counts the change signals and still passes each on to the base, so the updater under test
// behaves as it would without the counter.
class CountingDataUpdater : public IDataUpdater {
 public:
  using IDataUpdater::IDataUpdater;
  ~CountingDataUpdater() = default;
  void userChangedDataModel() override {
    ++m_iSignals;
    IDataUpdater::userChangedDataModel();
  }
  int m_iSignals = 0;
};

// The model both updater tests start from. A collection is declared supported before its members,
// and media-type exists twice, once under the plain media collection and once under the one inside
// the effective collection.
void UpdaterFacts(SourceDataIntegratorInterfaces& ro) {
  Supported(ro, u"", {u"kvnd-ms-color-mode", u"media-col", u"kvnd-effective-col", u"job-password", u"kvnd-booklet",
                      u"kvnd-enable-subset", u"kvnd-application-name"});
  Supported(ro, u"media-col", {u"media-type"});
  Supported(ro, u"kvnd-effective-col", {u"media-col"});
  Supported(ro, u"kvnd-effective-col/media-col", {u"media-type"});
  Options(ro, u"kvnd-ms-color-mode", {u"color", u"monochrome-grayscale"});
  NumOptions(ro, u"media-col/media-type", {DM::VAL_MEDIA_TYPE_PRE_CUT_TABS, DM::VAL_MEDIA_TYPE_ORDERED_STOCK}, 0);
  NumOptions(ro, u"kvnd-effective-col/media-col/media-type",
             {DM::VAL_MEDIA_TYPE_PRE_CUT_TABS, DM::VAL_MEDIA_TYPE_ORDERED_STOCK}, 0);
  // The two Booleans get opposite defaults on purpose: the end of the first test needs one that is
  // false by default and one that is true.
  ro.GetDefaultSettings().GetBooleanFeature(Feat(u"kvnd-booklet")).SetValue(false);
  ro.GetDefaultSettings().GetBooleanFeature(Feat(u"kvnd-enable-subset")).SetValue(true);
}

// The signal count is never reset, so each expectation includes the steps before it: 0 after the
// wildcard, 1 after the option, still 1 after the strings, 3 after the bytes, 3 after the false
// Boolean and 4 after the true one.
TEST(IDataUpdaterTest, WritesOnlyWhatChangesAndSignalsEachWrite) {
  HandlerModel o;
  DataModelManager& roModel = o.Build(UpdaterFacts);
  CountingDataUpdater oUpdater(&roModel);
  // The wildcard leaf: nothing for any operation.
  SettingIdentifier oAny(Path(u"media-col"));
  // The path now ends in the wildcard below media-col, so it names no single feature that could be
  // written.
  oAny.PushFeature(DataModelIds::FEAT_ANY);
  oUpdater.updateOptionValue(oAny, DM::VAL_MEDIA_TYPE_PRE_CUT_TABS);
  oUpdater.updateStringValue(oAny, CXString(u"x"), true);
  oUpdater.updateIntegerValue(oAny, 3);
  oUpdater.updateBooleanValue(oAny, true);
  oUpdater.booleanValueChanged(oAny);
  EXPECT_EQ(oUpdater.m_iSignals, 0);
  // An option: once when it changes, not again for the same value.
  const int kiMono = Num(Val(u"kvnd-ms-color-mode", u"monochrome-grayscale"));
  for (int i = 0; i < 2; ++i)
    oUpdater.updateOptionValue(Path(u"kvnd-ms-color-mode"), static_cast<DataModelIds::tagValueEnum>(kiMono));
  EXPECT_EQ(o.Option(u"kvnd-ms-color-mode"), kiMono);
  EXPECT_EQ(oUpdater.m_iSignals, 1);
  // A string without notice is written but not signalled; unchanged, neither.
  oUpdater.updateStringValue(Path(u"kvnd-application-name"), CXString(u"Writer"), false);
  // This call does ask for notice, but the value is already "Writer". The count staying at 1 shows
  // that an unchanged string is not signalled even then.
  oUpdater.updateStringValue(Path(u"kvnd-application-name"), CXString(u"Writer"), true);
  CXString cs;
  roModel.GetStringFeature(Path(u"kvnd-application-name")).GetValue(cs, DataModelIds::E_UNSUPPORTED_OK);
  EXPECT_EQ(recordedreports::Str(cs), u"Writer");
  EXPECT_EQ(oUpdater.m_iSignals, 1);
  // Equal bytes are written and signalled all the same.
  ByteBuffer oBytes;
  oBytes.append(CXString(u"1234"));
  oUpdater.updateBytesValue(Path(u"job-password"), oBytes);
  oUpdater.updateBytesValue(Path(u"job-password"), oBytes);
  // One signal from the option plus two from the bytes. Unlike options and strings, the second,
  // equal write counts too.
  EXPECT_EQ(oUpdater.m_iSignals, 3);
  // False on an unset Boolean whose default is false leaves it unset; true
  // on one whose default is true is written.
  roModel.GetBooleanFeature(Path(u"kvnd-booklet")).SetIsSpecified(false, false);
  // Asserted, not just expected: if the feature were still specified, the check after the update
  // would say nothing about what the updater did.
  ASSERT_FALSE(o.Specified(u"kvnd-booklet"));
  oUpdater.updateBooleanValue(Path(u"kvnd-booklet"), false);
  EXPECT_FALSE(o.Specified(u"kvnd-booklet"));
  EXPECT_EQ(oUpdater.m_iSignals, 3);
  roModel.GetBooleanFeature(Path(u"kvnd-enable-subset")).SetIsSpecified(false, false);
  ASSERT_FALSE(o.Specified(u"kvnd-enable-subset"));
  // The value equals the default here as well, yet the feature becomes specified and a signal
  // follows. Skipping each write that matches the default would break this case.
  oUpdater.updateBooleanValue(Path(u"kvnd-enable-subset"), true);
  EXPECT_TRUE(o.Specified(u"kvnd-enable-subset"));
  EXPECT_EQ(oUpdater.m_iSignals, 4);
}

// The write goes to the nested media type only; the test then looks at the separate top-level
// media-col, which the updater has to mark by itself.
TEST(IDataUpdaterTest, AMediaTypeInTheEffectiveCollectionMarksThePlainMediaCollectionSpecified) {
  HandlerModel o;
  DataModelManager& roModel = o.Build(UpdaterFacts);
  CountingDataUpdater oUpdater(&roModel);
  // The starting state must be unspecified, or the later check would pass without the updater
  // doing anything.
  ASSERT_FALSE(o.Specified(u"media-col"));
  oUpdater.updateOptionValue(Path(u"kvnd-effective-col/media-col/media-type"),
                             DM::VAL_MEDIA_TYPE_ORDERED_STOCK);
  EXPECT_EQ(o.Option(u"kvnd-effective-col/media-col/media-type"), 6865);
  EXPECT_TRUE(o.Specified(u"media-col"));
  // Marking the second collection is part of the same change and adds no signal of its own.
  EXPECT_EQ(oUpdater.m_iSignals, 1);
}

TEST(IDataUpdaterTest, PopUpDialogsThreeTwentySixThreeThirtyOneAndThreeThirtyTwoNeverMarkAChange) {
  // A static question on the dialog number, so neither a model nor a window is needed. The second
  // loop takes the direct neighbours of the three numbers, which would catch a range test in place
  // of single values, and 0.
  for (int i : {326, 331, 332}) EXPECT_TRUE(UIPopupDialog::neverMarksChanged(i)) << i;
  for (int i : {325, 327, 330, 333, 0}) EXPECT_FALSE(UIPopupDialog::neverMarksChanged(i)) << i;
}

}  // namespace
