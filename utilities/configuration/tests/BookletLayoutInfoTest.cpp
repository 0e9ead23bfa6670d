/*
 * Checks the booklet layout, which spreads logical pages over sheets of four, against hand-worked
 * tables. The access class reads the private sheet list and annotation table, first having the
 * layout or table built, so the tests compare plain vectors. The tables fix the sheet order in
 * both directions, and later tests rely on the same ten-page layout for annotation lookups, copies
 * and page retrieval. A 0 in a sheet stands for a blank place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "BookletLayoutInfo.h"

// Reaches the private members the layout keeps.
class BookletLayoutInfoTestAccess {
 public:
  // Generates the layout only if that has not happened yet, then copies the linked list front to
  // back, so the result keeps the list order.
  static std::vector<std::vector<INT>> Sheets(BookletLayoutInfo& o) {
    if (!o.m_fLayoutGenerated) o.GenerateBookletLayoutInfo();
    std::vector<std::vector<INT>> out;
    for (const BookletSheet* p = o.m_pFirstSheet; p != nullptr; p = p->pNext) {
      out.push_back({p->nPage[0], p->nPage[1], p->nPage[2], p->nPage[3]});
    }
    return out;
  }
  // The table has one entry per sheet, so a layout without sheets yields an empty vector.
  static std::vector<INT> Annotations(BookletLayoutInfo& o) {
    o.PopulateLastLogPageInfo();
    return std::vector<INT>(o.m_pAnnotationPages, o.m_pAnnotationPages + o.m_nSheets);
  }
  static std::pair<INT, std::vector<INT>> Retrieve(BookletLayoutInfo& o, INT page) {
    INT sheet = 0;
    std::vector<INT> pages(4);
    o.RetreiveLayoutForLogPageNo(page, sheet, pages.data());
    return {sheet, pages};
  }
  // Compares node addresses, not page numbers: every back link must point at the node just
  // visited, and the last node visited must be the stored tail. An empty list needs a null tail.
  static bool BackLinksMatch(const BookletLayoutInfo& o) {
    const BookletSheet* prev = nullptr;
    for (const BookletSheet* p = o.m_pFirstSheet; p != nullptr; p = p->pNext) {
      if (p->pPrev != prev) return false;
      prev = p;
    }
    return prev == o.m_pLastSheet;
  }
};

namespace {

using Sheets = std::vector<std::vector<INT>>;
using A = BookletLayoutInfoTestAccess;

TEST(BookletLayoutInfoTest, SheetTables) {
  struct Row {
    INT pages;
    bool reverse;
    Sheets sheets;
    std::vector<INT> annotations;
  };
  // Ten pages need three sheets with twelve places, so 11 and 12 are blank and the outer sheet {1,
  // 2, 11, 12} reads {1, 2, 0, 0}. Reversed, the inner sheet comes first and each pair is swapped:
  // {5, 6, 7, 8} becomes {6, 5, 8, 7}. The annotation page is the fourth entry, or the first entry
  // when the fourth is 0.
  const Row rows[] = {
      {10, false, {{1, 2, 0, 0}, {3, 4, 9, 10}, {5, 6, 7, 8}}, {1, 10, 8}},
      {10, true, {{6, 5, 8, 7}, {4, 3, 10, 9}, {2, 1, 0, 0}}, {7, 9, 2}},
      {8, false, {{1, 2, 7, 8}, {3, 4, 5, 6}}, {8, 6}},
      {4, false, {{1, 2, 3, 4}}, {4}},
      {3, false, {{1, 2, 3, 0}}, {1}},
      {1, false, {{1, 0, 0, 0}}, {1}},
      {1, true, {{0, 1, 0, 0}}, {0}},
      {0, false, {}, {}},
  };
  for (const Row& r : rows) {
    BookletLayoutInfo o(r.pages, r.reverse);
    EXPECT_EQ(o.GetSheetCount(), static_cast<INT>(r.sheets.size())) << r.pages;
    EXPECT_TRUE(A::BackLinksMatch(o));
    EXPECT_EQ(A::Sheets(o), r.sheets) << r.pages << r.reverse;
    EXPECT_EQ(A::Annotations(o), r.annotations) << r.pages << r.reverse;
  }
}

TEST(BookletLayoutInfoTest, AnnotationPages) {
  struct Row {
    INT pages;
    bool reverse;
    std::vector<INT> yes;
    INT first;  // the page on the first sheet
  };
  const Row rows[] = {{10, false, {1, 10, 8}, 1}, {10, true, {7, 9, 2}, 7}, {1, false, {1}, 1},
                      {2, false, {1}, 1},         {3, false, {1}, 1},       {4, false, {4}, 4}};
  for (const Row& r : rows) {
    BookletLayoutInfo o(r.pages, r.reverse);
    // Runs from 0 to two past the last page, so numbers outside the document are tried on both
    // sides.
    for (INT page = 0; page <= r.pages + 2; ++page) {
      bool first = false;
      const bool expected = std::find(r.yes.begin(), r.yes.end(), page) != r.yes.end();
      EXPECT_EQ(o.CanPrintAnnotation(page, &first), expected) << r.pages << " page " << page;
      if (expected) {
        // The flag is compared only for accepted pages; for refused ones this loop expects nothing
        // of it.
        EXPECT_EQ(first, page == r.first) << page;
      }
    }
    EXPECT_TRUE(o.CanPrintAnnotation(r.first, nullptr));
  }
  BookletLayoutInfo none(0, false);
  // Starts as true so that a refusal which wrote false would show.
  bool untouched = true;
  EXPECT_FALSE(none.CanPrintAnnotation(0, &untouched));
  EXPECT_FALSE(none.CanPrintAnnotation(1, &untouched));
  EXPECT_TRUE(untouched);
  BookletLayoutInfo single(1, true);
  // The reversed single sheet is {0, 1, 0, 0}: its fourth and first entries are both 0, so the
  // table holds 0 and page 1 is refused.
  EXPECT_TRUE(single.CanPrintAnnotation(0, nullptr));
  EXPECT_FALSE(single.CanPrintAnnotation(1, nullptr));
  BookletLayoutInfo negative(-5, false);
  EXPECT_EQ(negative.GetSheetCount(), 0);
  EXPECT_FALSE(negative.CanPrintAnnotation(1, nullptr));
}

TEST(BookletLayoutInfoTest, CopiesAreIndependent) {
  BookletLayoutInfo o(10, true);
  EXPECT_TRUE(o.CanPrintAnnotation(9, nullptr));  // builds layout and table
  BookletLayoutInfo copy(o);
  BookletLayoutInfo assigned(3, false);
  assigned = o;
  for (BookletLayoutInfo* p : {&copy, &assigned}) {
    EXPECT_EQ(p->GetLogicalPageCount(), 10);
    EXPECT_EQ(A::Sheets(*p), A::Sheets(o));
    EXPECT_EQ(A::Annotations(*p), A::Annotations(o));
    // Fails if a copied node still points back into the source's list, because the walk compares
    // addresses within the copy.
    EXPECT_TRUE(A::BackLinksMatch(*p));
  }
  BookletLayoutInfo& self = assigned;  // self-assignment, through a second name
  assigned = self;
  // An assignment that dropped its own list before copying would lose the layout here.
  EXPECT_EQ(A::Sheets(assigned), A::Sheets(o));
  BookletLayoutInfo fresh(6, false);
  BookletLayoutInfo freshCopy(fresh);  // not generated yet: generated on its own
  // The parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(A::Sheets(freshCopy), (Sheets{{1, 2, 0, 0}, {3, 4, 5, 6}}));
}

TEST(BookletLayoutInfoTest, RetrieveLayoutForPage) {
  BookletLayoutInfo o(10, false);
  // Outer pages and one-sheet layouts give the fixed answer.
  EXPECT_EQ(A::Retrieve(o, 12), (std::pair<INT, std::vector<INT>>{1, {2, 1, 3, -1}}));
  EXPECT_EQ(A::Retrieve(o, 1), (std::pair<INT, std::vector<INT>>{1, {2, 1, 3, -1}}));
  // Sheets are numbered from 1 here, and page 9 lies on the second one.
  EXPECT_EQ(A::Retrieve(o, 9), (std::pair<INT, std::vector<INT>>{2, {3, 4, 9, 10}}));
  // A page on no sheet gives -1 for the sheet and for all four places.
  EXPECT_EQ(A::Retrieve(o, 50), (std::pair<INT, std::vector<INT>>{-1, {-1, -1, -1, -1}}));
  BookletLayoutInfo r(10, true);
  EXPECT_EQ(A::Retrieve(r, 11), (std::pair<INT, std::vector<INT>>{1, {1, 2, 4, -1}}));
  // The inner sheet is first in the reversed list yet still has number 3, so the number does not
  // follow the list position.
  EXPECT_EQ(A::Retrieve(r, 5), (std::pair<INT, std::vector<INT>>{3, {6, 5, 8, 7}}));
  BookletLayoutInfo one(3, false);
  EXPECT_EQ(A::Retrieve(one, 3), (std::pair<INT, std::vector<INT>>{1, {2, 1, 3, -1}}));
}

}  // namespace
