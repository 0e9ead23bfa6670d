// Covers: the cover collections follow the cover options, the options
// follow the collections, covers are deleted and reset, and blank covers get
// the job's paper size.
#include <gtest/gtest.h>

#include "BooleanValue.h"
#include "CoverSummaryItem.h"
#include "Covers.h"
#include "Dimension.h"
#include "SpecialPagesSummaryItemList.h"
#include "SpecialPagesTestSupport.h"

namespace specialpagestests {
namespace {

// Settings and the Covers object that works on them. Covers is made by the first call of
// TheCovers, so what a test stores before that call is already there when Covers is constructed.
// Later writes reach it through NotifyObservers.
struct CoverModel {
  // A list passed in replaces the default one as a whole, so a test that narrows the support has
  // to repeat each id it still needs.
  explicit CoverModel(std::initializer_list<int32_t> kSupported = {272, 197, 198, 2426}) {
    oModel.Support(kSupported);
  }
  Settings& Current() { return oModel.Current(); }
  Covers& TheCovers() {
    // Made once and kept, so references to Covers or its items taken in a test stay valid until
    // the model goes.
    if (!apoCovers) apoCovers = std::make_unique<Covers>(oModel, oModel.Current());
    return *apoCovers;
  }
  void SetOptions(int32_t iOptions) {
    SetOption(Current(), SettingIdentifier(DataModelIds::FEAT_COVER_OPTIONS), iOptions);
  }
  // A cover collection with its type: specified.
  void SetCover(DataModelIds::tagFeatureEnum eCover, int32_t iType) {
    SetOption(Current(), SettingIdentifier(eCover, DataModelIds::FEAT_COVER_TYPE), iType);
  }
  // Takes back a whole cover collection. SetOption cannot do this, as it writes a value; here the
  // value pointer is empty and the helper gets the address of a flag that is false, which is why f
  // is a named variable.
  void Unspecify(DataModelIds::tagFeatureEnum eCover) {
    const bool f = false;
    Current().SetValueHelper(SettingIdentifier(eCover), OdqUniquePtr<AttributeValue>(), &f, false, false,
                             nullptr);
  }
  // "front-only F-": the options and which collections are specified.
  std::string State() {
    ValueId oValue;
    // The question mark stays when the options are not specified or hold a value without a case
    // below. Such a state then fails the comparison instead of passing for "none".
    std::string s = "?";
    if (Current().GetOptionValue(SettingIdentifier(DataModelIds::FEAT_COVER_OPTIONS), oValue) ==
        Settings::SSET_SPECIFIED) {
      switch (static_cast<int32_t>(oValue.GetValueEnum())) {
        case DataModelIds::VAL_COVER_OPTIONS_NONE:
          s = "none";
          break;
        case DataModelIds::VAL_COVER_OPTIONS_FRONT_ONLY:
          s = "front-only";
          break;
        case DataModelIds::VAL_COVER_OPTIONS_BACK_ONLY:
          s = "back-only";
          break;
        case DataModelIds::VAL_COVER_OPTIONS_BOTH_SAME:
          s = "both-same";
          break;
        case DataModelIds::VAL_COVER_OPTIONS_BOTH_DIFFERENT:
          s = "both-different";
          break;
      }
    }
    // The two marks are read from the collections, not derived from the options. "back-only F-"
    // therefore shows options that the collections have not followed yet.
    s += Current().IsSpecified(SettingIdentifier(DataModelIds::FEAT_COVER_FRONT)) ? " F" : " -";
    s += Current().IsSpecified(SettingIdentifier(DataModelIds::FEAT_COVER_BACK)) ? "B" : "-";
    return s;
  }
  // Gives the cover type as decimal text. Only a nonexistent setting gives "none"; any other
  // status gives the number read, so a number does not prove that the type was specified. State
  // tells that.
  std::string CoverType(DataModelIds::tagFeatureEnum eCover) {
    ValueId oValue;
    if (Current().GetOptionValue(SettingIdentifier(eCover, DataModelIds::FEAT_COVER_TYPE), oValue) ==
        Settings::SSET_NONEXISTENT)
      return "none";
    return std::to_string(static_cast<int32_t>(oValue.GetValueEnum()));
  }

  // Declared before apoCovers, so it is destroyed after it: Covers was constructed with this model
  // and must not outlive it.
  FeatureRefTestModel oModel;
  std::unique_ptr<Covers> apoCovers;
};

using CoversTest = recordedreports::RecordingTest;

TEST_F(CoversTest, TheCoverOptionsSpecifyTheCoverCollections) {
  // The flags say which collections are stored before the options change. In the last row only the
  // back cover is stored, and the options must bring the front one into being as well.
  struct Case {
    const char* pszWhat;
    bool fFront, fBack;  // specified before
    int32_t iOptions;
    const char* pszState;
  } kaCases[] = {
      {"front only", true, true, DataModelIds::VAL_COVER_OPTIONS_FRONT_ONLY, "front-only F-"},
      {"back only", true, false, DataModelIds::VAL_COVER_OPTIONS_BACK_ONLY, "back-only -B"},
      {"none", true, true, DataModelIds::VAL_COVER_OPTIONS_NONE, "none --"},
      {"both different", false, false, DataModelIds::VAL_COVER_OPTIONS_BOTH_DIFFERENT, "both-different FB"},
      {"both same from the back", false, true, DataModelIds::VAL_COVER_OPTIONS_BOTH_SAME, "both-same FB"},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    CoverModel o;
    if (c.fFront) o.SetCover(DataModelIds::FEAT_COVER_FRONT, DataModelIds::VAL_COVER_TYPE_PRINT_FRONT);
    if (c.fBack) o.SetCover(DataModelIds::FEAT_COVER_BACK, DataModelIds::VAL_COVER_TYPE_PRINT_BACK);
    // The changes of the setup are notified before Covers exists, so the notification further down
    // is about the options alone.
    o.oModel.NotifyObservers();
    o.TheCovers();
    o.SetOptions(c.iOptions);
    o.oModel.NotifyObservers();
    EXPECT_EQ(o.State(), c.pszState);
  }
  // "cover-both-same" with only the back cover copies it into the front.
  CoverModel o;
  o.SetCover(DataModelIds::FEAT_COVER_BACK, DataModelIds::VAL_COVER_TYPE_PRINT_BACK);
  o.TheCovers();
  o.SetOptions(DataModelIds::VAL_COVER_OPTIONS_BOTH_SAME);
  o.oModel.NotifyObservers();
  // State would read "FB" whatever type the new front cover had. The type shows where it came
  // from: VAL_COVER_TYPE_PRINT_BACK was stored in the back cover only.
  EXPECT_EQ(o.CoverType(DataModelIds::FEAT_COVER_FRONT), std::to_string(DataModelIds::VAL_COVER_TYPE_PRINT_BACK));
}

TEST_F(CoversTest, OptionsSetWhileABackCoverIsUnsupportedWaitForItsSupport) {
  CoverModel o({272, 197, 2426});
  o.SetCover(DataModelIds::FEAT_COVER_FRONT, DataModelIds::VAL_COVER_TYPE_PRINT_FRONT);
  o.TheCovers();
  o.oModel.NotifyObservers();
  o.SetOptions(DataModelIds::VAL_COVER_OPTIONS_BACK_ONLY);
  o.oModel.NotifyObservers();
  // The options have already changed, but the collections still stand as they were before: the
  // front is specified and the back is not. The pending flag records that this work is still to be
  // done.
  EXPECT_EQ(o.State(), "back-only F-");
  EXPECT_TRUE(o.TheCovers().IsCoverOptionsUpdatePending());
  o.oModel.Support({DataModelIds::FEAT_COVER_OPTIONS, DataModelIds::FEAT_COVER_FRONT,
                    DataModelIds::FEAT_COVER_BACK, DataModelIds::FEAT_PRIV_UI_IMPORT_ENABLED});
  // The options are not written a second time. The notification after the change of support must
  // be enough to carry out the waiting update, which turns "F-" into "-B" and clears the flag.
  o.oModel.NotifyObservers();
  EXPECT_EQ(o.State(), "back-only -B");
  EXPECT_FALSE(o.TheCovers().IsCoverOptionsUpdatePending());
}

TEST_F(CoversTest, TheCoverOptionsFollowTheCoverCollections) {
  // Without an import, two equal covers leave "both-different" as it is. With the import flag set,
  // the covers are compared and the options are replaced: equal types turn front-only into
  // both-same, different ones turn both-same into both-different.
  struct Case {
    const char* pszWhat;
    int32_t iOptions;       // before
    int32_t iFront, iBack;  // cover types written, 0: unspecified
    bool fImport;
    const char* pszState;
  } kaCases[] = {
      {"front only", DataModelIds::VAL_COVER_OPTIONS_NONE, DataModelIds::VAL_COVER_TYPE_PRINT_FRONT, 0, false, "front-only F-"},
      {"back only", DataModelIds::VAL_COVER_OPTIONS_NONE, 0, DataModelIds::VAL_COVER_TYPE_PRINT_BACK, false, "back-only -B"},
      {"different while front only", DataModelIds::VAL_COVER_OPTIONS_FRONT_ONLY, DataModelIds::VAL_COVER_TYPE_PRINT_FRONT,
       DataModelIds::VAL_COVER_TYPE_PRINT_BACK, false, "both-different FB"},
      {"equal while both different", DataModelIds::VAL_COVER_OPTIONS_BOTH_DIFFERENT, DataModelIds::VAL_COVER_TYPE_PRINT_FRONT,
       DataModelIds::VAL_COVER_TYPE_PRINT_FRONT, false, "both-different FB"},
      {"imported equal", DataModelIds::VAL_COVER_OPTIONS_FRONT_ONLY, DataModelIds::VAL_COVER_TYPE_PRINT_FRONT,
       DataModelIds::VAL_COVER_TYPE_PRINT_FRONT, true, "both-same FB"},
      {"imported different", DataModelIds::VAL_COVER_OPTIONS_BOTH_SAME, DataModelIds::VAL_COVER_TYPE_PRINT_FRONT,
       DataModelIds::VAL_COVER_TYPE_PRINT_BACK, true, "both-different FB"},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    CoverModel o;
    o.SetOptions(c.iOptions);
    o.TheCovers();
    o.oModel.NotifyObservers();
    if (c.fImport)
      o.Current().SetValue(SettingIdentifier(DataModelIds::FEAT_PRIV_UI_IMPORT_ENABLED),
                           OdqUniquePtr<AttributeValue>(new BooleanValue(true)));
    if (c.iFront != 0) o.SetCover(DataModelIds::FEAT_COVER_FRONT, c.iFront);
    if (c.iBack != 0) o.SetCover(DataModelIds::FEAT_COVER_BACK, c.iBack);
    // Both covers and the import flag go out in one notification, so Covers judges the finished
    // pair and not a front cover that is still alone.
    o.oModel.NotifyObservers();
    EXPECT_EQ(o.State(), c.pszState);
    // Starts as true so that a read that leaves the variable untouched fails the check. The flag
    // must be false after every case, so an import that was set counts for one update only.
    bool fImport = true;
    o.Current().GetBooleanValue(SettingIdentifier(DataModelIds::FEAT_PRIV_UI_IMPORT_ENABLED), fImport);
    EXPECT_FALSE(fImport);
  }
  // "cover-both-same" keeps the covers the same: a change inside the back
  // cover alone is copied into the front one.
  CoverModel o;
  // Both covers start with the same type, which is what the both-same options expect. Only the
  // back one is changed afterwards, so the outcome shows that the changed cover wins over the
  // unchanged one.
  o.SetCover(DataModelIds::FEAT_COVER_FRONT, DataModelIds::VAL_COVER_TYPE_PRINT_FRONT);
  o.SetCover(DataModelIds::FEAT_COVER_BACK, DataModelIds::VAL_COVER_TYPE_PRINT_FRONT);
  o.SetOptions(DataModelIds::VAL_COVER_OPTIONS_BOTH_SAME);
  o.TheCovers();
  o.oModel.NotifyObservers();
  o.SetCover(DataModelIds::FEAT_COVER_BACK, DataModelIds::VAL_COVER_TYPE_PRINT_BACK);
  o.oModel.NotifyObservers();
  EXPECT_EQ(o.State(), "both-same FB");
  EXPECT_EQ(o.CoverType(DataModelIds::FEAT_COVER_FRONT), std::to_string(DataModelIds::VAL_COVER_TYPE_PRINT_BACK));
}

TEST_F(CoversTest, DeletingACoverResetsItAndNamesTheOtherInTheOptions) {
  struct Case {
    const char* pszWhat;
    int32_t iOptions;
    bool fDeleteFront;
    const char* pszState;
  } kaCases[] = {
      {"front of both different", DataModelIds::VAL_COVER_OPTIONS_BOTH_DIFFERENT, true, "back-only -B"},
      {"back of both same", DataModelIds::VAL_COVER_OPTIONS_BOTH_SAME, false, "front-only F-"},
      {"the only front", DataModelIds::VAL_COVER_OPTIONS_FRONT_ONLY, true, "none --"},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    CoverModel o;
    o.SetCover(DataModelIds::FEAT_COVER_FRONT, DataModelIds::VAL_COVER_TYPE_PRINT_FRONT);
    o.SetCover(DataModelIds::FEAT_COVER_BACK, DataModelIds::VAL_COVER_TYPE_PRINT_BACK);
    o.SetOptions(c.iOptions);
    Covers& roCovers = o.TheCovers();
    // With Covers unregistered and no notification sent in this test, the state compared below is
    // what DeleteItem wrote itself, not a later reaction to a change.
    roCovers.UnregisterForChangeNotifications();
    roCovers.DeleteItem(c.fDeleteFront ? roCovers.GetFrontCover() : roCovers.GetBackCover());
    // The setup stores a back cover in every case, also where the options name the front only. It
    // is taken out by hand here so that the expected state can be "none --".
    if (c.iOptions == DataModelIds::VAL_COVER_OPTIONS_FRONT_ONLY) o.Unspecify(DataModelIds::FEAT_COVER_BACK);
    EXPECT_EQ(o.State(), c.pszState);
  }
  CoverModel o;
  o.SetCover(DataModelIds::FEAT_COVER_FRONT, DataModelIds::VAL_COVER_TYPE_PRINT_FRONT);
  o.SetCover(DataModelIds::FEAT_COVER_BACK, DataModelIds::VAL_COVER_TYPE_PRINT_BACK);
  o.SetOptions(DataModelIds::VAL_COVER_OPTIONS_BOTH_DIFFERENT);
  o.TheCovers().UnregisterForChangeNotifications();
  o.TheCovers().DeleteAllItems();
  EXPECT_EQ(o.State(), "none --");
  // An item that is no cover changes nothing.
  StoreException(o.Current(), 0, DataModelIds::VAL_MEDIA_1, {RangeOfInteger(1, 1)});
  // The covers were all deleted above, so a front cover is stored again. Without it there would be
  // nothing that a wrong deletion could remove.
  o.SetCover(DataModelIds::FEAT_COVER_FRONT, DataModelIds::VAL_COVER_TYPE_PRINT_FRONT);
  // DeleteItem accepts this exception item as an argument, so the check happens at run time: it
  // reports the failed condition and leaves the stored cover alone.
  o.TheCovers().DeleteItem(ExceptionItem(o.Current(), 0u));
  EXPECT_EQ(CountReports(u"0 != kpoCoverItem"), 1u);
  EXPECT_EQ(o.CoverType(DataModelIds::FEAT_COVER_FRONT), std::to_string(DataModelIds::VAL_COVER_TYPE_PRINT_FRONT));
}

TEST_F(CoversTest, WhichCoversTheOptionsNameNeedsBothCoversSupported) {
  // The first and last rows have the same options. With one id fewer in the support, neither cover
  // counts as named, not even the front one.
  struct Case {
    std::initializer_list<int32_t> kSupported;
    int32_t iOptions;
    bool fFront, fBack;
  } kaCases[] = {
      {{272, 197, 198}, DataModelIds::VAL_COVER_OPTIONS_BOTH_SAME, true, true},
      {{272, 197, 198}, DataModelIds::VAL_COVER_OPTIONS_BACK_ONLY, false, true},
      {{272, 197, 198}, DataModelIds::VAL_COVER_OPTIONS_FRONT_ONLY, true, false},
      {{272, 197}, DataModelIds::VAL_COVER_OPTIONS_BOTH_SAME, false, false},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.iOptions);
    CoverModel o(c.kSupported);
    o.SetOptions(c.iOptions);
    // No collection is stored and no notification is sent, so the answers rest on the options and
    // the support alone.
    EXPECT_EQ(o.TheCovers().IsAFrontCover(true), c.fFront);
    EXPECT_EQ(o.TheCovers().IsABackCover(false), c.fBack);
  }
}

TEST_F(CoversTest, RowsFollowTheSpecifiedCollectionsAndBlankCoversGetThePaperSize) {
  CoverModel o;
  o.SetCover(DataModelIds::FEAT_COVER_BACK, DataModelIds::VAL_COVER_TYPE_PRINT_BACK);
  // The options name the front only while both collections are specified. Two rows are still
  // expected, because the rows go by the collections and not by the options.
  o.SetOptions(DataModelIds::VAL_COVER_OPTIONS_FRONT_ONLY);
  o.SetCover(DataModelIds::FEAT_COVER_FRONT, DataModelIds::VAL_COVER_TYPE_PRINT_NONE);
  SpecialPagesSummaryItemList oSummary;
  o.TheCovers().AddSummaryItemsToSummaryItemList(oSummary);
  ASSERT_EQ(oSummary.GetSize(), 2u);
  EXPECT_EQ(oSummary.GetItemList()[0]->GetStartingPage(), 0u);
  EXPECT_EQ(oSummary.GetItemList()[0]->GetSamePageOrderEnum(), SpecialPageSummaryItem::ORDER_FRONT_COVER);
  // The back cover starts at the largest 32-bit unsigned value and the front cover at 0, so in
  // page order the covers enclose the rows of all pages between.
  EXPECT_EQ(oSummary.GetItemList()[1]->GetStartingPage(), 4294967295u);
  EXPECT_EQ(oSummary.GetItemList()[1]->GetSamePageOrderEnum(), SpecialPageSummaryItem::ORDER_BACK_COVER);
  EXPECT_TRUE(o.TheCovers().GetFrontCover().IsCoverBlank());
  EXPECT_FALSE(o.TheCovers().GetBackCover().IsCoverBlank());

  struct Case {
    bool fOnlyBlank;
    // Whether each cover must have a paper size afterwards. The front is blank and the back is
    // printed: restricted to blank covers only the front gets the size, otherwise both do.
    bool fFront, fBack;
  } kaCases[] = {{true, true, false}, {false, true, true}};
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.fOnlyBlank);
    CoverModel oBoth;
    oBoth.SetCover(DataModelIds::FEAT_COVER_FRONT, DataModelIds::VAL_COVER_TYPE_PRINT_NONE);
    oBoth.SetCover(DataModelIds::FEAT_COVER_BACK, DataModelIds::VAL_COVER_TYPE_PRINT_BACK);
    oBoth.SetOptions(DataModelIds::VAL_COVER_OPTIONS_BOTH_DIFFERENT);
    // The size is 210 by 297 mm, given in hundredths of a millimetre.
    oBoth.TheCovers().EnsurePaperSizeIsSpecified(Dimension(21000.0, Dimension::UNITS_HUNDREDTHS_OF_MMS),
                                                 Dimension(29700.0, Dimension::UNITS_HUNDREDTHS_OF_MMS),
                                                 c.fOnlyBlank);
    for (bool fFront : {true, false}) {
      // The width deep inside the cover's media collection stands for the whole size. Only its
      // being specified is checked, not its value.
      const SettingIdentifier koWidth(fFront ? DataModelIds::FEAT_COVER_FRONT : DataModelIds::FEAT_COVER_BACK,
                                      DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_MEDIA_SIZE,
                                      DataModelIds::FEAT_X_DIMENSION);
      EXPECT_EQ(oBoth.Current().IsSpecified(koWidth), fFront ? c.fFront : c.fBack);
    }
  }
}

}  // namespace
}  // namespace specialpagestests
