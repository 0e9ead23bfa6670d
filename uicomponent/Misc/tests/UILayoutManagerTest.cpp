// The column layout of containers: the flow, the alignments, the indent on
// request, the bottom line and the container sized to its content.
#include <gtest/gtest.h>

#include <vector>

#include "RecordedReports.h"
#include "UILayoutManager.h"

namespace {

class LayoutProbe final : public UILayoutManager::Item {
 public:
  LayoutProbe(SIZE size, int32_t iAlignment, bool fAsks = false, int32_t iKind = 16) : m_size(size), m_fAsks(fAsks) {
    this->iAlignment = iAlignment;
    this->iKind = iKind;
  }
  SIZE getSize() const override { return m_size; }
  void resize(SIZE size) override { m_size = size; }
  void place(POINT pt, int32_t iWidth) override {
    m_pt = pt;
    m_iWidth = iWidth;
    ++m_iPlaced;
  }
  bool asksForIndent() const override { return m_fAsks; }
  SIZE m_size;
  bool m_fAsks;
  POINT m_pt{-999, -999};
  int32_t m_iWidth = -999;
  int m_iPlaced = 0;
};

UILayoutManager::Column LayoutColumn(int32_t iWidth, int32_t iLeft, int32_t iRight, bool fOnRequest,
                                     std::vector<LayoutProbe*> vp, int32_t iIndent = 0) {
  UILayoutManager::Column o;
  o.oData = UIColumnLayout{fOnRequest, iWidth, iLeft, iRight, iIndent};
  o.vpItems.assign(vp.begin(), vp.end());
  return o;
}

TEST(UILayoutManagerTest, AlignmentsPlaceInTheColumnAndTheIndentComesOnlyOnRequest) {
  const struct {
    const char* pszCase;
    int32_t iAlignment, iKind, iMoleculeWidth;
    bool fOnRequest, fAsks;
    int32_t iX, iWidth;
  } kaCases[] = {
      // Column at x 10, width 130, margins 10 and 20: content 20..120, usable 100.
      {"left, no indent asked", 0, 16, 50, true, false, 20, 100},
      {"left, indent asked", 0, 16, 50, true, true, 38, 82},
      {"left, flag clear", 0, 16, 50, false, false, 38, 82},
      {"right", 1, 16, 50, true, false, 120 - 50, 100},
      {"centre, wider than usable", 2, 16, 105, true, false, 20 - 2, 100},
      {"centre, column-wide", 2, 2, 30, true, false, 10 + 50, 100},
      {"left, column-wide", 0, 76, 50, false, false, 10, 82},
      {"right, column-wide", 1, 79, 50, true, false, 140 - 50, 100},
      {"indented by the descriptor", 3, 16, 50, true, false, 25, 95},
      {"zero width takes the usable width", 0, 16, 0, true, false, 20, 100},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.pszCase);
    LayoutProbe oMolecule(SIZE{k.iMoleculeWidth, 12}, k.iAlignment, k.fAsks, k.iKind);
    oMolecule.iIndent = 5;
    oMolecule.iSpaceBefore = 3;
    std::vector<UILayoutManager::Column> v{LayoutColumn(130, 10, 20, k.fOnRequest, {&oMolecule})};
    UILayoutManager::layoutColumns(v, SIZE{300, 200}, 7, 0, false, POINT{10, 0});
    EXPECT_EQ(oMolecule.m_pt.x, k.iX);
    EXPECT_EQ(oMolecule.m_pt.y, 10);
    EXPECT_EQ(oMolecule.m_iWidth, k.iWidth);
    if (k.iMoleculeWidth == 0) {
      EXPECT_EQ(oMolecule.m_size.cx, 100);
    }
  }
}

TEST(UILayoutManagerTest, BottomMoleculesPushNothingAndResizeTakesTheColumnsAndTheFlow) {
  for (bool fResize : {false, true}) {
    SCOPED_TRACE(fResize);
    LayoutProbe oTop(SIZE{40, 20}, 0), oBottomLeft(SIZE{30, 10}, 4), oNext(SIZE{40, 25}, 0);
    LayoutProbe oSecond(SIZE{40, 70}, 0), oBottomRight(SIZE{30, 10}, 5);
    oTop.iSpaceAfter = 5;
    std::vector<UILayoutManager::Column> v{LayoutColumn(200, 4, 6, true, {&oTop, &oBottomLeft, &oNext}),
                                           LayoutColumn(150, 0, 10, true, {&oSecond, &oBottomRight})};
    const SIZE kSize = UILayoutManager::layoutColumns(v, SIZE{400, 300}, 8, 6, fResize, POINT{0, 0});
    // The bottom-left molecule takes no space in the flow.
    EXPECT_EQ(oNext.m_pt.y, 8 + 20 + 5);
    const int32_t kiMaxY = 8 + 70;  // the second column's flow is the longer
    const int32_t kiBottom = (fResize ? kiMaxY + 24 : 300) - 6;
    EXPECT_EQ(oBottomLeft.m_pt.x, 4);
    EXPECT_EQ(oBottomLeft.m_pt.y, kiBottom - 10);
    EXPECT_EQ(oBottomRight.m_pt.x, 200 + 150 - 10 - 30);
    EXPECT_EQ(oBottomRight.m_pt.y, kiBottom - 10);
    EXPECT_EQ(oBottomRight.m_iWidth, 140);
    EXPECT_EQ(kSize.cx, fResize ? 350 : 400);
    EXPECT_EQ(kSize.cy, fResize ? kiMaxY + 24 : 300);
  }
}

TEST(UILayoutManagerTest, AnUnknownAlignmentAndASeventhColumnAreReportedAndLeftInPlace) {
  recordedreports::ClearReports();
  LayoutProbe oOdd(SIZE{10, 10}, 9), oAfter(SIZE{10, 10}, 0);
  std::vector<UILayoutManager::Column> v{LayoutColumn(50, 0, 0, true, {&oOdd, &oAfter})};
  UILayoutManager::layoutColumns(v, SIZE{50, 50}, 0, 0, false, POINT{0, 0});
  EXPECT_EQ(oOdd.m_iPlaced, 0);
  EXPECT_EQ(oAfter.m_pt.y, 0);
  EXPECT_EQ(recordedreports::CountReports(u"Unhandled alignment 9"), 1u);
  std::vector<LayoutProbe> vProbes(7, LayoutProbe(SIZE{10, 10}, 0));
  std::vector<UILayoutManager::Column> vSeven;
  for (LayoutProbe& ro : vProbes) vSeven.push_back(LayoutColumn(20, 0, 0, true, {&ro}));
  UILayoutManager::layoutColumns(vSeven, SIZE{140, 50}, 0, 0, false, POINT{0, 0});
  EXPECT_EQ(vProbes[5].m_pt.x, 100);
  EXPECT_EQ(vProbes[6].m_iPlaced, 0);
  EXPECT_EQ(recordedreports::CountReports(u"( columnCounter < MAX_COLUMNS )"), 1u);
}

}  // namespace
