// The PostScript plug-in's insertion list: the emission rules of the modes
// over a run of pages, the update rules, the coding-error reports and the
// page-size records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataModelVocabulary.h"
#include "Dimension.h"
#include "RecordedReports.h"
#include "XPdlInsertionData.h"

namespace psinsertionlisttest {

using M = PdlInsertion::PdlMode;

PdlInsertion Item(int32_t iFeature, const std::string& krsText, DWORD dwPoint, M eMode) {
  // Fields not set here keep the defaults of PdlInsertion.
  PdlInsertion o;
  o.iFeatUniqueId = iFeature;
  o.bbData.appendLpbyte(reinterpret_cast<const BYTE*>(krsText.data()), static_cast<DWORD>(krsText.size()));
  o.dwInsertionPoint = dwPoint;
  o.eMode = eMode;
  return o;
}

std::string Text(const PdlInsertion& kro) {
  return std::string(reinterpret_cast<const char*>(kro.bbData.getLpbyte()), kro.bbData.getDword());
}

// Every item due at the point on the page, in order.
std::string Drain(XPdlInsertionData& ro, DWORD dwPoint, DWORD dwPage) {
  // Loops until the list has nothing more to give, so the call changes the list's state: an empty
  // string means nothing was due, or that it had already been read.
  std::string s;
  PdlInsertion o;
  while (ro.GetNextItemToEmit(dwPoint, o, dwPage)) s += Text(o);
  return s;
}

void Build(XPdlInsertionData& ro, const std::vector<PdlInsertion>& krv) {
  // The result of AddOrUpdateItem is ignored here; tests that care about it open the bracket
  // themselves.
  ro.StartUpdate();
  for (const PdlInsertion& k : krv) ro.AddOrUpdateItem(k);
  ro.UpdateDone();
}

class PsInsertionListTest : public ::testing::Test {
 protected:
  // The tests compare exact report counts, so reports left by an earlier test would break them.
  void SetUp() override { recordedreports::ClearReports(); }
};

// Pages on which a lone item at the page set-up is written, one visit per page.
TEST_F(PsInsertionListTest, EachModeIsWrittenOnItsPages) {
  // Sheet length is pages per side times two when duplex. With 2 per side and duplex it is 4, so
  // PDLMODE_EVERY_SHEET writes on pages 1, 5 and 9. PDLMODE_EVERY_SHEET_SIDE keeps the same step
  // of four but leaves out page 1, giving 5 and 9. PDLMODE_EVERY_NUP_SHEET, 2 per side and
  // simplex, also skips its first sheet: 3, 5, 7, 9, 11.
  struct Case {
    M eMode;
    DWORD dwPerSide;
    bool fDuplex;
    std::string strPages;  // one mark per page 1..12
  } const kCases[] = {
      {M::PDLMODE_ONCE, 1, false, "x..........."},
      {M::PDLMODE_ONCE_AND_ON_CHANGE, 1, false, "x..........."},
      {M::PDLMODE_ONCE_AFTER_PAGE1, 1, false, "............"},
      {M::PDLMODE_EVERY_PAGE, 1, false, "xxxxxxxxxxxx"},
      {M::PDLMODE_EVERY_SHEET, 2, true, "x...x...x..."},
      {M::PDLMODE_FIRST_PAGE, 1, false, "x..........."},
      {M::PDLMODE_EVERY_PAGE_AFTER_PAGE1, 1, false, ".xxxxxxxxxxx"},
      {M::PDLMODE_EVERY_NUP_SHEET, 2, false, "..x.x.x.x.x."},
      {M::PDLMODE_EVERY_SHEET_SIDE, 2, true, "....x...x..."},
      {M::PDLMODE_FIRST_AFTER_PAGE1, 1, false, ".x.........."},
      {M::PDLMODE_FIRST_AFTER_PAGE2, 1, false, "..x........."},
      {M::PDLMODE_ONCE_PER_JOB, 1, false, "x..........."},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(static_cast<int>(k.eMode));
    // A fresh list for each mode, since the record of what was written lives in the list.
    XPdlInsertionData o;
    o.StartUpdate();
    o.m_dwPagesPerSide = k.dwPerSide;
    o.m_fDuplex = k.fDuplex;
    o.AddOrUpdateItem(Item(7, "x", 101, k.eMode));
    o.UpdateDone();
    std::string s;
    for (DWORD dwPage = 1; dwPage <= 12; ++dwPage) {
      std::string strPage = Drain(o, 101, dwPage);
      EXPECT_EQ(Drain(o, 101, dwPage), "");  // a second visit on one page writes nothing
      s += strPage.empty() ? "." : strPage;
    }
    EXPECT_EQ(s, k.strPages);
  }
}

TEST_F(PsInsertionListTest, SixteenUpTwoSidedMakesSheetsOfThirtyTwoPages) {
  XPdlInsertionData o;
  o.StartUpdate();
  o.m_dwPagesPerSide = 16;
  o.m_fDuplex = true;
  o.AddOrUpdateItem(Item(7, "x", 101, M::PDLMODE_EVERY_SHEET));
  o.UpdateDone();
  std::vector<DWORD> v;
  // 16 pages on each of two sides make 32, so sheets begin at 1, 1 + 32 = 33 and 1 + 64 = 65; the
  // next start, 97, lies beyond the 70 pages visited.
  for (DWORD dwPage = 1; dwPage <= 70; ++dwPage)
    if (!Drain(o, 101, dwPage).empty()) v.push_back(dwPage);
  EXPECT_EQ(v, (std::vector<DWORD>{1, 33, 65}));
}

TEST_F(PsInsertionListTest, PseudoPointsMatchTheirPlatformPoints) {
  // An item at 5001 answers requests for 16 and 101, and one at 5003 answers 5 and 8. The match
  // runs one way: an item at 11 does not answer a request for 5003, so swapping the two arguments
  // changes the result.
  struct Case {
    DWORD dwItem, dwRequest;
    bool fMatch;
  } const kCases[] = {{5001, 16, true}, {5001, 101, true}, {5001, 17, false}, {5002, 5002, true},
                      {5002, 1, false}, {5003, 5, true},   {5003, 8, true},   {5003, 11, false},
                      {11, 11, true},   {11, 5003, false}};
  for (const Case& k : kCases) {
    SCOPED_TRACE(std::to_string(k.dwItem) + "/" + std::to_string(k.dwRequest));
    EXPECT_EQ(XPdlInsertionData::PointMatches(k.dwItem, k.dwRequest), k.fMatch);
  }
}

TEST_F(PsInsertionListTest, TheFirstBuildKeepsDuplicatesAndLaterBuildsIgnoreFeatureZero) {
  // In the first build two items with the same feature, point and mode both stay, and feature 0 is
  // accepted as well. Once that build is closed, an item with feature 0 is refused, while a new
  // feature is still added.
  XPdlInsertionData o;
  Build(o, {Item(DataModelIds::FEAT_MS_INTERNAL_PAPER_SIZE, "a", 1, M::PDLMODE_ONCE_AND_ON_CHANGE),
            Item(DataModelIds::FEAT_MS_INTERNAL_PAPER_SIZE, "b", 1, M::PDLMODE_ONCE_AND_ON_CHANGE),
            Item(0, "c", 1, M::PDLMODE_ONCE_AND_ON_CHANGE)});
  EXPECT_EQ(Drain(o, 1, 0), "abc");
  o.StartUpdate();
  EXPECT_FALSE(o.AddOrUpdateItem(Item(0, "d", 1, M::PDLMODE_ONCE_AND_ON_CHANGE)));
  EXPECT_TRUE(o.AddOrUpdateItem(
      Item(DataModelIds::FEAT_MS_INTERNAL_PAPER_WIDTH, "e", 1, M::PDLMODE_ONCE_AND_ON_CHANGE)));
  o.UpdateDone();
  // Three items from the first build plus "e"; the refused "d" left no entry.
  EXPECT_EQ(o.m_lstItems.size(), 4u);
  // The second update does not bring back "a", "b" and "c", which were already written and did not
  // change.
  EXPECT_EQ(Drain(o, 1, 0), "e");
}

TEST_F(PsInsertionListTest, UpdatesReArmByMode) {
  // The same bytes leave PDLMODE_ONCE_AND_ON_CHANGE silent and new bytes arm it again.
  // PDLMODE_ONCE stays silent even with new bytes. PDLMODE_ONCE_AND_ON_ANY_CHANGE repeats its old
  // bytes when another item changed, and PDLMODE_ONCE_PER_UPDATE repeats them after an update that
  // changed nothing.
  struct Case {
    M eMode;
    bool fSameBytes;
    bool fOtherChanged;
    std::string strAfter;  // what the point writes after the update
  } const kCases[] = {
      {M::PDLMODE_ONCE_AND_ON_CHANGE, true, false, ""},
      {M::PDLMODE_ONCE_AND_ON_CHANGE, false, false, "new"},
      {M::PDLMODE_ONCE, false, false, ""},
      {M::PDLMODE_ONCE_AND_ON_ANY_CHANGE, true, true, "old"},
      {M::PDLMODE_ONCE_AND_ON_ANY_CHANGE, true, false, ""},
      {M::PDLMODE_ONCE_PER_UPDATE, true, false, "old"},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(static_cast<int>(k.eMode));
    XPdlInsertionData o;
    // The second item sits at point 2, so its text cannot show up in what is read at point 1; it
    // is there to be the other change.
    Build(o, {Item(DataModelIds::FEAT_MS_INTERNAL_PAPER_SIZE, "old", 1, k.eMode),
              Item(DataModelIds::FEAT_SIDES, "side", 2, M::PDLMODE_ONCE_AND_ON_CHANGE)});
    EXPECT_EQ(Drain(o, 1, 0), "old");
    o.StartUpdate();
    // The return value tells whether the bytes differ, not whether the item will be written again:
    // PDLMODE_ONCE with "new" returns true and still writes nothing.
    EXPECT_EQ(o.AddOrUpdateItem(
                  Item(DataModelIds::FEAT_MS_INTERNAL_PAPER_SIZE, k.fSameBytes ? "old" : "new", 1, k.eMode)),
              !k.fSameBytes);
    if (k.fOtherChanged)
      o.AddOrUpdateItem(Item(DataModelIds::FEAT_SIDES, "other", 2, M::PDLMODE_ONCE_AND_ON_CHANGE));
    o.UpdateDone();
    EXPECT_EQ(Drain(o, 1, 0), k.strAfter);
  }
}

// 2-up two-sided: sheets of four pages. A rebuild early on page 5 holds the
// sheet-side item back on that page only; the every-sheet item goes on.
TEST_F(PsInsertionListTest, ARebuildHoldsTheSheetPeriodicItemBackOnItsPageOnly) {
  for (bool fRebuildOnPage5 : {false, true}) {
    SCOPED_TRACE(fRebuildOnPage5);
    XPdlInsertionData o;
    o.StartUpdate();
    o.m_dwPagesPerSide = 2;
    o.m_fDuplex = true;
    o.AddOrUpdateItem(Item(7, "8", 101, M::PDLMODE_EVERY_SHEET));
    o.AddOrUpdateItem(Item(9, "c", 101, M::PDLMODE_EVERY_SHEET_SIDE));
    o.UpdateDone();
    std::string s;
    for (DWORD dwPage = 1; dwPage <= 10; ++dwPage) {
      // The rebuild comes before page 5 is read. It adds item 9 again with unchanged bytes and
      // leaves out item 7, which stays in the list. The layout is not set again either, yet page 9
      // still starts a sheet, so both layout values outlive StartUpdate.
      if (fRebuildOnPage5 && dwPage == 5) {
        o.StartUpdate();
        o.AddOrUpdateItem(Item(9, "c", 101, M::PDLMODE_EVERY_SHEET_SIDE));
        o.UpdateDone();
      }
      const std::string kstr = Drain(o, 101, dwPage);
      s += kstr.empty() ? "." : kstr;
      // The bar keeps the pages apart in the result, so "8c" shows two items written on one page,
      // in the order they were added.
      s += "|";
    }
    EXPECT_EQ(s, fRebuildOnPage5 ? "8|.|.|.|8|.|.|.|8c|.|" : "8|.|.|.|8c|.|.|.|8c|.|");
  }
}

TEST_F(PsInsertionListTest, AModeFiveItemWaitsForAnUpdateOnANewPage) {
  XPdlInsertionData o;
  // Closing the first build does not count as the update this mode waits for: pages 1 and 2 stay
  // empty.
  Build(o, {Item(DataModelIds::FEAT_MS_INTERNAL_PAPER_SIZE, "x", 101, M::PDLMODE_ONCE_AFTER_PAGE1)});
  EXPECT_EQ(Drain(o, 101, 1), "");
  EXPECT_EQ(Drain(o, 101, 2), "");
  o.StartUpdate();  // early on page 3, before its point
  o.UpdateDone();
  EXPECT_EQ(Drain(o, 101, 3), "x");
  EXPECT_EQ(Drain(o, 101, 4), "");
  // Reached on page 5 before the update: silent until the next one.
  EXPECT_EQ(Drain(o, 101, 5), "");
  o.StartUpdate();
  o.UpdateDone();
  // Page 5's point was already visited when this update came, so the item is not released on that
  // page, unlike page 3, where the update came first.
  EXPECT_EQ(Drain(o, 101, 5), "");
}

TEST_F(PsInsertionListTest, CodingErrorsAreReportedAndChangeNothing) {
  // Counts add up over the whole test, because reports are cleared in SetUp alone; each
  // expectation therefore looks for its own message text.
  XPdlInsertionData o;
  EXPECT_FALSE(o.AddOrUpdateItem(Item(DataModelIds::FEAT_MS_INTERNAL_PAPER_SIZE, "x", 1, M::PDLMODE_ONCE)));
  EXPECT_EQ(recordedreports::CountReports(u"AddOrUpdateItem() may only be called between"), 1u);
  EXPECT_FALSE(o.InvalidateItem(12, 5001));
  EXPECT_EQ(recordedreports::CountReports(u"MarkItemDirty() may only be called"), 1u);
  // The bracket stays open over the next checks: reading items or asking for page-level changes is
  // refused until UpdateDone.
  o.StartUpdate();
  PdlInsertion oOut;
  EXPECT_FALSE(o.GetNextItemToEmit(1, oOut, 1));
  EXPECT_EQ(recordedreports::CountReports(u"GetItem() cannot be called between"), 1u);
  EXPECT_FALSE(o.HavePageLevelAttributesChangedAtPageSetup());
  EXPECT_EQ(recordedreports::CountReports(u"HaveMediaAttributesChangedAtPageSetup() cannot be called"), 1u);
  // Mode 16 is reported, but the item is stored all the same and is read further down.
  o.AddOrUpdateItem(Item(DataModelIds::FEAT_MS_INTERNAL_PAPER_SIZE, "x", 1, static_cast<M>(16)));
  EXPECT_EQ(recordedreports::CountReports(u"eMode value, 16, is out of range!"), 1u);
  // The call is allowed inside the bracket, so what fails here is the lookup: feature 99 has no
  // entry.
  EXPECT_FALSE(o.InvalidateItem(99, 5001));
  EXPECT_EQ(recordedreports::CountReports(u"No PDL insertion data entry found for iFeatUniqueId=99"), 1u);
  o.UpdateDone();
  o.UpdateDone();
  EXPECT_EQ(recordedreports::CountReports(u"UpdateDone() was called without a matching StartUpdate()"), 1u);
  EXPECT_EQ(Drain(o, 1, 0), "x");  // out of range: written once, as the one-time modes
  o.StartUpdate();
  o.AddOrUpdateItem(Item(DataModelIds::FEAT_MS_INTERNAL_PAPER_SIZE, "y", 1, M::PDLMODE_EVERY_PAGE));
  EXPECT_EQ(recordedreports::CountReports(u"It is not valid to change the rendering mode"), 0u);  // once written
  o.AddOrUpdateItem(Item(DataModelIds::FEAT_MS_INTERNAL_PAPER_SIZE, "y", 1, M::PDLMODE_EVERY_SHEET));
  EXPECT_EQ(recordedreports::CountReports(u"Switch statement does not have a case for PdlInsertion::eMode=8"), 1u);
  o.UpdateDone();
}

TEST_F(PsInsertionListTest, PageLevelAttributesChangeWhileAMediaItemIsArmed) {
  XPdlInsertionData o;
  // Media type at point 5001 counts as a page-level attribute. Reading point 16, which 5001
  // matches, uses it up and the answer turns false, although the image shift item at 101 has not
  // been written: that one does not count.
  Build(o, {Item(DataModelIds::FEAT_MEDIA_TYPE, "m", 5001, M::PDLMODE_ONCE_AND_ON_CHANGE),
            Item(DataModelIds::FEAT_X_IMAGE_SHIFT, "z", 101, M::PDLMODE_ONCE)});
  EXPECT_TRUE(o.HavePageLevelAttributesChangedAtPageSetup());
  Drain(o, 16, 0);
  EXPECT_FALSE(o.HavePageLevelAttributesChangedAtPageSetup());
}

TEST_F(PsInsertionListTest, ASecondPageSizeRecordReplacesTheFirst) {
  XPdlInsertionData o;
  const Dimension k1(100.0, Dimension::UNITS_MMS), k2(200.0, Dimension::UNITS_MMS), k3(300.0, Dimension::UNITS_MMS);
  o.StorePSInjectionPageSize(1, k1, k1);
  o.StorePSInjectionPageSize(2, k2, k2);
  o.StorePSInjectionPageSize(1, k3, k3);
  ASSERT_EQ(o.m_vPageSizes.size(), 2u);
  // The new record for page 1 is appended after the old one is removed, so page 2 moves to the
  // front; code must find records by page, not by position.
  EXPECT_EQ(o.m_vPageSizes[0].dwPage, 2u);
  EXPECT_EQ(o.m_vPageSizes[1].dwPage, 1u);
  EXPECT_DOUBLE_EQ(o.m_vPageSizes[1].oWidth.GetDoubleValue(Dimension::UNITS_MMS), 300.0);
  EXPECT_TRUE(o.HasPSInjectionPageSize(1));
  EXPECT_FALSE(o.HasPSInjectionPageSize(3));
  // A null feature manager is reported and the call returns, with no crash.
  o.UpdateDevmodePaperSizeFromPSInjection(nullptr, 1, true);
  EXPECT_EQ(recordedreports::CountReports(u"0 != pMsFeatureManager"), 1u);
}

}  // namespace psinsertionlisttest
