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

constexpr int32_t kPrintFront = 5951;
constexpr int32_t kPrintBack = 5952;

struct CoverModel {
  explicit CoverModel(std::initializer_list<int32_t> kSupported = {272, 197, 198, 2426}) {
    oModel.Support(kSupported);
  }
  Settings& Current() { return oModel.Current(); }
  Covers& TheCovers() {
    if (!apoCovers) apoCovers = std::make_unique<Covers>(oModel, oModel.Current());
    return *apoCovers;
  }
  void SetOptions(int32_t iOptions) { SetOption(Current(), SettingIdentifier(SPF::kCoverOptions), iOptions); }
  // A cover collection with its type: specified.
  void SetCover(DataModelIds::tagFeatureEnum eCover, int32_t iType) {
    SetOption(Current(), SettingIdentifier(eCover, SPF::kCoverType), iType);
  }
  void Unspecify(DataModelIds::tagFeatureEnum eCover) {
    const bool f = false;
    Current().SetValueHelper(SettingIdentifier(eCover), OdqUniquePtr<AttributeValue>(), &f, false, false,
                             nullptr);
  }
  // "front-only F-": the options and which collections are specified.
  std::string State() {
    ValueId oValue;
    std::string s = "?";
    if (Current().GetOptionValue(SettingIdentifier(SPF::kCoverOptions), oValue) == Settings::SSET_SPECIFIED) {
      switch (static_cast<int32_t>(oValue.GetValueEnum())) {
        case SPF::kCoverNone:
          s = "none";
          break;
        case SPF::kCoverFrontOnly:
          s = "front-only";
          break;
        case SPF::kCoverBackOnly:
          s = "back-only";
          break;
        case SPF::kCoverBothSame:
          s = "both-same";
          break;
        case SPF::kCoverBothDifferent:
          s = "both-different";
          break;
      }
    }
    s += Current().IsSpecified(SettingIdentifier(SPF::kCoverFront)) ? " F" : " -";
    s += Current().IsSpecified(SettingIdentifier(SPF::kCoverBack)) ? "B" : "-";
    return s;
  }
  std::string CoverType(DataModelIds::tagFeatureEnum eCover) {
    ValueId oValue;
    if (Current().GetOptionValue(SettingIdentifier(eCover, SPF::kCoverType), oValue) ==
        Settings::SSET_NONEXISTENT)
      return "none";
    return std::to_string(static_cast<int32_t>(oValue.GetValueEnum()));
  }

  FeatureRefTestModel oModel;
  std::unique_ptr<Covers> apoCovers;
};

using CoversTest = recordedreports::RecordingTest;

TEST_F(CoversTest, TheCoverOptionsSpecifyTheCoverCollections) {
  struct Case {
    const char* pszWhat;
    bool fFront, fBack;  // specified before
    int32_t iOptions;
    const char* pszState;
  } kaCases[] = {
      {"front only", true, true, SPF::kCoverFrontOnly, "front-only F-"},
      {"back only", true, false, SPF::kCoverBackOnly, "back-only -B"},
      {"none", true, true, SPF::kCoverNone, "none --"},
      {"both different", false, false, SPF::kCoverBothDifferent, "both-different FB"},
      {"both same from the back", false, true, SPF::kCoverBothSame, "both-same FB"},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    CoverModel o;
    if (c.fFront) o.SetCover(SPF::kCoverFront, kPrintFront);
    if (c.fBack) o.SetCover(SPF::kCoverBack, kPrintBack);
    o.oModel.NotifyObservers();
    o.TheCovers();
    o.SetOptions(c.iOptions);
    o.oModel.NotifyObservers();
    EXPECT_EQ(o.State(), c.pszState);
  }
  // "cover-both-same" with only the back cover copies it into the front.
  CoverModel o;
  o.SetCover(SPF::kCoverBack, kPrintBack);
  o.TheCovers();
  o.SetOptions(SPF::kCoverBothSame);
  o.oModel.NotifyObservers();
  EXPECT_EQ(o.CoverType(SPF::kCoverFront), std::to_string(kPrintBack));
}

TEST_F(CoversTest, OptionsSetWhileABackCoverIsUnsupportedWaitForItsSupport) {
  CoverModel o({272, 197, 2426});
  o.SetCover(SPF::kCoverFront, kPrintFront);
  o.TheCovers();
  o.oModel.NotifyObservers();
  o.SetOptions(SPF::kCoverBackOnly);
  o.oModel.NotifyObservers();
  EXPECT_EQ(o.State(), "back-only F-");
  EXPECT_TRUE(o.TheCovers().IsCoverOptionsUpdatePending());
  o.oModel.Support({272, 197, 198, 2426});
  o.oModel.NotifyObservers();
  EXPECT_EQ(o.State(), "back-only -B");
  EXPECT_FALSE(o.TheCovers().IsCoverOptionsUpdatePending());
}

TEST_F(CoversTest, TheCoverOptionsFollowTheCoverCollections) {
  struct Case {
    const char* pszWhat;
    int32_t iOptions;       // before
    int32_t iFront, iBack;  // cover types written, 0: unspecified
    bool fImport;
    const char* pszState;
  } kaCases[] = {
      {"front only", SPF::kCoverNone, kPrintFront, 0, false, "front-only F-"},
      {"back only", SPF::kCoverNone, 0, kPrintBack, false, "back-only -B"},
      {"different while front only", SPF::kCoverFrontOnly, kPrintFront, kPrintBack, false,
       "both-different FB"},
      {"equal while both different", SPF::kCoverBothDifferent, kPrintFront, kPrintFront, false,
       "both-different FB"},
      {"imported equal", SPF::kCoverFrontOnly, kPrintFront, kPrintFront, true, "both-same FB"},
      {"imported different", SPF::kCoverBothSame, kPrintFront, kPrintBack, true, "both-different FB"},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    CoverModel o;
    o.SetOptions(c.iOptions);
    o.TheCovers();
    o.oModel.NotifyObservers();
    if (c.fImport)
      o.Current().SetValue(SettingIdentifier(SPF::kPrivUiImportEnabled),
                           OdqUniquePtr<AttributeValue>(new BooleanValue(true)));
    if (c.iFront != 0) o.SetCover(SPF::kCoverFront, c.iFront);
    if (c.iBack != 0) o.SetCover(SPF::kCoverBack, c.iBack);
    o.oModel.NotifyObservers();
    EXPECT_EQ(o.State(), c.pszState);
    bool fImport = true;
    o.Current().GetBooleanValue(SettingIdentifier(SPF::kPrivUiImportEnabled), fImport);
    EXPECT_FALSE(fImport);
  }
  // "cover-both-same" keeps the covers the same: a change inside the back
  // cover alone is copied into the front one.
  CoverModel o;
  o.SetCover(SPF::kCoverFront, kPrintFront);
  o.SetCover(SPF::kCoverBack, kPrintFront);
  o.SetOptions(SPF::kCoverBothSame);
  o.TheCovers();
  o.oModel.NotifyObservers();
  o.SetCover(SPF::kCoverBack, kPrintBack);
  o.oModel.NotifyObservers();
  EXPECT_EQ(o.State(), "both-same FB");
  EXPECT_EQ(o.CoverType(SPF::kCoverFront), std::to_string(kPrintBack));
}

TEST_F(CoversTest, DeletingACoverResetsItAndNamesTheOtherInTheOptions) {
  struct Case {
    const char* pszWhat;
    int32_t iOptions;
    bool fDeleteFront;
    const char* pszState;
  } kaCases[] = {
      {"front of both different", SPF::kCoverBothDifferent, true, "back-only -B"},
      {"back of both same", SPF::kCoverBothSame, false, "front-only F-"},
      {"the only front", SPF::kCoverFrontOnly, true, "none --"},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    CoverModel o;
    o.SetCover(SPF::kCoverFront, kPrintFront);
    o.SetCover(SPF::kCoverBack, kPrintBack);
    o.SetOptions(c.iOptions);
    Covers& roCovers = o.TheCovers();
    roCovers.UnregisterForChangeNotifications();
    roCovers.DeleteItem(c.fDeleteFront ? roCovers.GetFrontCover() : roCovers.GetBackCover());
    if (c.iOptions == SPF::kCoverFrontOnly) o.Unspecify(SPF::kCoverBack);
    EXPECT_EQ(o.State(), c.pszState);
  }
  CoverModel o;
  o.SetCover(SPF::kCoverFront, kPrintFront);
  o.SetCover(SPF::kCoverBack, kPrintBack);
  o.SetOptions(SPF::kCoverBothDifferent);
  o.TheCovers().UnregisterForChangeNotifications();
  o.TheCovers().DeleteAllItems();
  EXPECT_EQ(o.State(), "none --");
  // An item that is no cover changes nothing.
  StoreException(o.Current(), 0, kPaperX, {RangeOfInteger(1, 1)});
  o.SetCover(SPF::kCoverFront, kPrintFront);
  o.TheCovers().DeleteItem(ExceptionItem(o.Current(), 0u));
  EXPECT_EQ(CountReports(u"0 != kpoCoverItem"), 1u);
  EXPECT_EQ(o.CoverType(SPF::kCoverFront), std::to_string(kPrintFront));
}

TEST_F(CoversTest, WhichCoversTheOptionsNameNeedsBothCoversSupported) {
  struct Case {
    std::initializer_list<int32_t> kSupported;
    int32_t iOptions;
    bool fFront, fBack;
  } kaCases[] = {
      {{272, 197, 198}, SPF::kCoverBothSame, true, true},
      {{272, 197, 198}, SPF::kCoverBackOnly, false, true},
      {{272, 197, 198}, SPF::kCoverFrontOnly, true, false},
      {{272, 197}, SPF::kCoverBothSame, false, false},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.iOptions);
    CoverModel o(c.kSupported);
    o.SetOptions(c.iOptions);
    EXPECT_EQ(o.TheCovers().IsAFrontCover(true), c.fFront);
    EXPECT_EQ(o.TheCovers().IsABackCover(false), c.fBack);
  }
}

TEST_F(CoversTest, RowsFollowTheSpecifiedCollectionsAndBlankCoversGetThePaperSize) {
  CoverModel o;
  o.SetCover(SPF::kCoverBack, kPrintBack);
  o.SetOptions(SPF::kCoverFrontOnly);
  o.SetCover(SPF::kCoverFront, SPF::kPrintNone);
  SpecialPagesSummaryItemList oSummary;
  o.TheCovers().AddSummaryItemsToSummaryItemList(oSummary);
  ASSERT_EQ(oSummary.GetSize(), 2u);
  EXPECT_EQ(oSummary.GetItemList()[0]->GetStartingPage(), 0u);
  EXPECT_EQ(oSummary.GetItemList()[0]->GetSamePageOrderEnum(), SpecialPageSummaryItem::ORDER_FRONT_COVER);
  EXPECT_EQ(oSummary.GetItemList()[1]->GetStartingPage(), 4294967295u);
  EXPECT_EQ(oSummary.GetItemList()[1]->GetSamePageOrderEnum(), SpecialPageSummaryItem::ORDER_BACK_COVER);
  EXPECT_TRUE(o.TheCovers().GetFrontCover().IsCoverBlank());
  EXPECT_FALSE(o.TheCovers().GetBackCover().IsCoverBlank());

  struct Case {
    bool fOnlyBlank;
    bool fFront, fBack;
  } kaCases[] = {{true, true, false}, {false, true, true}};
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.fOnlyBlank);
    CoverModel oBoth;
    oBoth.SetCover(SPF::kCoverFront, SPF::kPrintNone);
    oBoth.SetCover(SPF::kCoverBack, kPrintBack);
    oBoth.SetOptions(SPF::kCoverBothDifferent);
    oBoth.TheCovers().EnsurePaperSizeIsSpecified(Dimension(21000.0, Dimension::UNITS_HUNDREDTHS_OF_MMS),
                                                 Dimension(29700.0, Dimension::UNITS_HUNDREDTHS_OF_MMS),
                                                 c.fOnlyBlank);
    for (bool fFront : {true, false}) {
      const SettingIdentifier koWidth(fFront ? SPF::kCoverFront : SPF::kCoverBack, SPF::kMediaCol,
                                      SPF::kMediaSize, SPF::kXDimension);
      EXPECT_EQ(oBoth.Current().IsSpecified(koWidth), fFront ? c.fFront : c.fBack);
    }
  }
}

}  // namespace
}  // namespace specialpagestests
