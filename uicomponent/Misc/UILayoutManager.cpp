/*
 * Turns a container's columns and molecules into positions in two steps. layoutMolecules wraps the
 * molecules in items, settles the column widths and passes both to layoutColumns, which works on
 * items alone. There a first pass runs through the columns from left to right, placing the flowing
 * items and recording the column edges and the greatest depth. A second pass uses those records
 * for the bottom-aligned items, because with resize the bottom line depends on the tallest column.
 */
#include "UILayoutManager.h"

#include <algorithm>
#include <memory>

#include "OrdanDebugMsg.h"
#include "UIColumn.h"
#include "UIDescriptors.h"
#include "UIMolecule.h"
#include "UIMoleculeContainer.h"

namespace {

constexpr int32_t kLayoutDefaultIndent = 18;
constexpr int32_t kLayoutResizeExtra = 24;

bool LayoutIsColumnWide(int32_t iKind) {
  return iKind == 2 || iKind == 3 || iKind == 4 || iKind == 76 || iKind == 79;
}

// A molecule of a container as the layout sees it: the layout fields of its
// record. The composites' own placement codes (6 to 8) flow like left.
class LayoutMoleculeItem final : public UILayoutManager::Item {
 public:
  // Without molecule data the fields keep their zeros, so the molecule flows left with no extra
  // space.
  explicit LayoutMoleculeItem(UIMolecule& ro) : m_ro(ro) {
    if (const UIMoleculeData* kp = ro.getMoleculeData()) {
      const UIMoleculeRecord& krRecord = kp->record();
      iKind = krRecord.iKind;
      iAlignment = krRecord.iAlignment >= 6 && krRecord.iAlignment <= 8 ? 0 : krRecord.iAlignment;
      iSpaceBefore = krRecord.iSpaceAbove;
      iSpaceAfter = krRecord.iSpaceBelow + krRecord.iSpacing;
    }
  }
  SIZE getSize() const override { return m_ro.getSize(); }
  void resize(SIZE size) override { m_ro.setSize(size); }
  void place(POINT pt, int32_t iWidth) override { m_ro.setLocationAndWidth(pt, iWidth); }
  bool asksForIndent() const override { return m_ro.needsColumnIndent(); }

 private:
  UIMolecule& m_ro;
};

// Edges of a finished column, kept for the bottom pass. The content edges lie inside the margins
// but take no account of the indent, while iUsable is the width left after it.
struct LayoutColumnRecord {
  int32_t iContentLeft, iContentRight, iUsable, iLeft, iRight;
};

}  // namespace

void UILayoutManager::layoutMolecules(UIMoleculeContainer& roContainer, LayoutModeEnum eMode, const POINT* kpOrigin) {
  // A pop-up dialog takes the size of its content; pages keep theirs.
  layoutMolecules(roContainer, eMode == LAYOUT_DIALOG_MODE, kpOrigin != nullptr ? *kpOrigin : POINT{0, 0});
}

void UILayoutManager::layoutMolecules(UIMoleculeContainer& roContainer, bool fResize, POINT ptOrigin) {
  const auto& krColumns = roContainer.getColumns();
  if (krColumns.empty()) return;
  const int32_t kiOffsetX = roContainer.getLayoutOffset1();
  const int32_t kiShares = roContainer.getWidth() - 2 * kiOffsetX;
  const int32_t kiShare = kiShares > 0 ? kiShares / static_cast<int32_t>(krColumns.size()) : 0;
  // Owns the wrappers while layoutColumns uses the raw pointers in the columns; separate
  // allocations keep those pointers valid when the vector grows.
  std::vector<std::unique_ptr<LayoutMoleculeItem>> vapoItems;
  std::vector<Column> vColumns;
  bool fFirst = true;
  for (const auto& krapColumn : krColumns) {
    Column oColumn;
    oColumn.oData = krapColumn->getLayout();
    // A negative width asks for an equal share. With a container 400 wide, an offset of 20 and two
    // such columns, a share is (400 - 40) / 2 = 180; the first column becomes 200 wide with a left
    // margin of 20, the second 180 without one, and 20 stay free on the right.
    if (oColumn.oData.iWidth < 0) {
      oColumn.oData.iWidth = kiShare + (fFirst ? kiOffsetX : 0);
      oColumn.oData.iLeftMargin = fFirst ? kiOffsetX : 0;
    }
    fFirst = false;
    for (UIMolecule* p : krapColumn->getMolecules()) {
      if (p == nullptr) continue;
      vapoItems.push_back(std::make_unique<LayoutMoleculeItem>(*p));
      oColumn.vpItems.push_back(vapoItems.back().get());
    }
    vColumns.push_back(std::move(oColumn));
  }
  const SIZE kSize = layoutColumns(vColumns, SIZE{roContainer.getWidth(), roContainer.getHeight()},
                                   roContainer.getLayoutOffset2(), roContainer.getLayoutOffset2(), fResize, ptOrigin);
  if (fResize) roContainer.setContainerSize(kSize.cx, kSize.cy);
}

SIZE UILayoutManager::layoutColumns(std::vector<Column>& rvColumns, SIZE sizeContainer, int32_t iTopMargin,
                                    int32_t iBottomMargin, bool fResize, POINT ptOrigin) {
  int32_t x = ptOrigin.x, iMaxY = 0, iTotal = 0;
  LayoutColumnRecord aRecords[kMaxColumns] = {};
  int iColumnCounter = 0;
  for (Column& roColumn : rvColumns) {
    const int columnCounter = iColumnCounter;
    constexpr int MAX_COLUMNS = kMaxColumns;
    if (columnCounter >= MAX_COLUMNS) {
      // Columns past the sixth stay where they are.
      X_ASSERT(( columnCounter < MAX_COLUMNS ));
      break;
    }
    const int32_t kiW = roColumn.oData.iWidth, kiL = roColumn.oData.iLeftMargin, kiR = roColumn.oData.iRightMargin;
    const int32_t kiContentLeft = x + kiL, kiContentRight = x + kiW - kiR;
    int32_t iUsable = kiW - kiR - kiL;
    int32_t y = ptOrigin.y + iTopMargin;
    bool fAsks = false;
    for (const Item* kp : roColumn.vpItems) fAsks = fAsks || kp->asksForIndent();
    int32_t iIndentedLeft = kiContentLeft;
    // The indent falls away just when the column indents on request and no item asks; an indent
    // width of 0 stands for 18.
    if (!(roColumn.oData.fIndentOnRequest && !fAsks)) {
      const int32_t kiIndent = roColumn.oData.iIndentWidth != 0 ? roColumn.oData.iIndentWidth : kLayoutDefaultIndent;
      iIndentedLeft += kiIndent;
      iUsable -= kiIndent;
    }
    for (Item* p : roColumn.vpItems) {
      SIZE size = p->getSize();
      // An item with a width of 0 or -1 takes the usable width, and its size is read again because
      // the height may change with it.
      if (size.cx == 0 || size.cx == -1) {
        p->resize(SIZE{iUsable, size.cy});
        size = p->getSize();
      }
      const bool kfWide = LayoutIsColumnWide(p->iKind);
      int32_t iX = 0, iWidth = iUsable;
      // For a column at x = 0, 200 wide, with margins of 10 and an indent of 18, the flow starts
      // at 28 and 162 is usable. A centred item 100 wide goes to 28 + 31 = 59, a column-wide one
      // to 50.
      switch (p->iAlignment) {
        case 0:
          iX = kfWide ? x : iIndentedLeft;
          break;
        case 1:
          iX = (kfWide ? x + kiW : kiContentRight) - size.cx;
          break;
        case 2:
          iX = kfWide ? x + (kiW - size.cx) / 2 : iIndentedLeft + (iUsable - size.cx) / 2;
          break;
        case 3:
          iX = (kfWide ? x : iIndentedLeft) + p->iIndent;
          iWidth = iUsable - p->iIndent;
          break;
        // Left for the second pass; leaving here also keeps their height and spacing out of y, and
        // so out of iMaxY.
        case 4:
        case 5:
          continue;
        default:
          X_ASSERT((false), u"Unhandled alignment %d", p->iAlignment);
          continue;
      }
      y += p->iSpaceBefore;
      p->place(POINT{iX, y}, iWidth);
      y += size.cy + p->iSpaceAfter;
    }
    aRecords[iColumnCounter] = LayoutColumnRecord{kiContentLeft, kiContentRight, iUsable, x, x + kiW};
    iTotal += kiW;
    iMaxY = std::max(iMaxY, y);
    x += kiW;
    ++iColumnCounter;
  }
  // Without resize, a height of 300, a bottom margin of 10 and an origin of 0 give a line at 290,
  // and an item 20 high starts at 270.
  const int32_t kiBottom = (fResize ? iMaxY + kLayoutResizeExtra : sizeContainer.cy) - iBottomMargin + ptOrigin.y;
  for (int i = 0; i < iColumnCounter; ++i) {
    const LayoutColumnRecord& krRecord = aRecords[i];
    for (Item* p : rvColumns[static_cast<size_t>(i)].vpItems) {
      if (p->iAlignment != 4 && p->iAlignment != 5) continue;
      const SIZE kSize = p->getSize();
      const bool kfWide = LayoutIsColumnWide(p->iKind);
      const int32_t kiX = p->iAlignment == 4 ? (kfWide ? krRecord.iLeft : krRecord.iContentLeft)
                                             : (kfWide ? krRecord.iRight : krRecord.iContentRight) - kSize.cx;
      p->place(POINT{kiX, kiBottom - kSize.cy}, krRecord.iUsable);
    }
  }
  return fResize ? SIZE{iTotal, iMaxY + kLayoutResizeExtra} : sizeContainer;
}
