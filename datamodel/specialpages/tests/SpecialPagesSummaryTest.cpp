// The summary of exception pages and inserts that the job ticket is written
// from: rows in page order, the pages of each insert from its page list or
// from the older single-page form, and the rows' items in the settings.
#include <gtest/gtest.h>

#include <array>

#include "../../datamodeldll/tests/CapabilitiesTestModel.h"
#include "../../datamodeldll/tests/SettingsTestSupport.h"
#include "../../translators/tests/XmlExportTestSupport.h"
#include "ExceptionSummaryItem.h"
#include "InsertSummaryItem.h"
#include "IntegerValue.h"
#include "RangeOfIntegerValue.h"
#include "SpecialPageItem.h"
#include "SpecialPagesServices.h"
#include "SpecialPagesSummaryItemList.h"

using namespace settingstests;
using namespace recordedreports;
using xmlexporttests::Attr;
using xmlexporttests::Collection;
using xmlexporttests::Items;

namespace {

constexpr int32_t kPagesCol = 808;
constexpr int32_t kAfterIndex = 810;

Attribute* IntAttr(int32_t iFeature, int i) { return Attr(iFeature, new IntegerValue(i)).release(); }

// An insert of the page-list form: (after page, count, position) per page.
AttributeValue* PageListInsert(std::initializer_list<std::array<int, 3>> kPages) {
  auto* po = new ListOfValues();
  uint32_t i = 0;
  for (const auto& k : kPages)
    po->AddAttribute(Attr(
        ListOfValuesItemId(i++),
        Collection({IntAttr(SpecialPagesServices::kFeatureInsertAfterPageNumber, k[0]),
                    IntAttr(SpecialPagesServices::kFeatureInsertCount, k[1]), IntAttr(kAfterIndex, k[2])})));
  return Collection({Attr(kPagesCol, po).release()});
}

AttributeValue* OlderInsert(int iAfter, int iCount) {
  return Collection({IntAttr(SpecialPagesServices::kFeatureInsertAfterPageNumber, iAfter),
                     IntAttr(SpecialPagesServices::kFeatureInsertCount, iCount)});
}

class SpecialPagesSummaryTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    m_apoSettings = std::make_unique<Settings>(Context());
  }
  ListValue& Root() { return m_apoSettings->GetRootList(); }
  // "index:after/count" per insert row, "index:from-to" per exception row.
  std::string Rows(SpecialPageSummaryItem::OrderEnum eOrder) {
    SpecialPagesServices oServices(m_oModel.GetFeatureRefComponents(), *m_apoSettings);
    SpecialPagesSummaryItemList oSummary;
    auto apoKeep = SpecialPagesServices::PopulateSummaryList(oServices, *m_apoSettings, eOrder, oSummary);
    std::string s;
    for (oSummary.ResetIndex(); oSummary.HasMoreItems();) {
      const SpecialPageSummaryItem& kro = oSummary.GetNextItem();
      s += std::to_string(kro.GetSpecialPageItem().GetIndexInSettings()) + ":";
      if (const auto* kpo = dynamic_cast<const InsertSummaryItem*>(&kro)) {
        s += std::to_string(kpo->GetAfterPage()) + "/" + std::to_string(kpo->GetQuantity()) + " ";
      } else if (const auto* kpoE = dynamic_cast<const ExceptionSummaryItem*>(&kro)) {
        s += std::to_string(kpoE->GetPageRange().GetFrom()) + "-" + std::to_string(kpoE->GetPageRange().GetTo()) +
             " ";
      }
    }
    return s;
  }
  capabilitiestests::CapabilitiesTestModel m_oModel;
  std::unique_ptr<Settings> m_apoSettings;
};

TEST_F(SpecialPagesSummaryTest, InsertsStandInPageOrderThenByTheirPositionAfterThePage) {
  Root().AddAttribute(
      Attr(SpecialPagesServices::kFeatureInsertSheet,
           Items({PageListInsert({{5, 1, 1}, {2, 3, 0}}), OlderInsert(5, 2), PageListInsert({{5, 4, 0}})})));
  // Item 1, older form, takes the next free place after page 5 (2).
  EXPECT_EQ(Rows(SpecialPageSummaryItem::ORDER_INSERT), "0:2/3 2:5/4 0:5/1 1:5/2 ");
  EXPECT_EQ(Rows(SpecialPageSummaryItem::ORDER_EXCEPTION), "");
  EXPECT_EQ(CountReports(u"...() Failure!"), 0u);
}

TEST_F(SpecialPagesSummaryTest, ExceptionRangesStandByFirstThenLastPage) {
  Root().AddAttribute(Attr(
      SpecialPagesServices::kFeaturePageOverrides,
      Items({Collection({Attr(SpecialPagesServices::kFeaturePages,
                              Items({new RangeOfIntegerValue(9, 12), new RangeOfIntegerValue(3, 5)}))
                             .release()}),
             Collection({Attr(SpecialPagesServices::kFeaturePages, Items({new RangeOfIntegerValue(3, 4)}))
                             .release()})})));
  EXPECT_EQ(Rows(SpecialPageSummaryItem::ORDER_EXCEPTION), "1:3-4 0:3-5 0:9-12 ");
  EXPECT_EQ(Rows(SpecialPageSummaryItem::ORDER_INSERT), "");
}

TEST_F(SpecialPagesSummaryTest, OtherOrdersAndIncompleteInsertsAreReported) {
  Root().AddAttribute(
      Attr(SpecialPagesServices::kFeatureInsertSheet,
           Items({Collection({IntAttr(SpecialPagesServices::kFeatureInsertCount, 1)}), OlderInsert(1, 1)})));
  EXPECT_EQ(Rows(SpecialPageSummaryItem::ORDER_INSERT), "1:1/1 ");
  EXPECT_EQ(CountReports(u"Insert 0 has neither a page list nor an after page and count; it is left out."),
            1u);
  EXPECT_EQ(Rows(SpecialPageSummaryItem::ORDER_FRONT_COVER), "");
  EXPECT_EQ(CountReports(u"Unexpected request!"), 1u);
}

}  // namespace
