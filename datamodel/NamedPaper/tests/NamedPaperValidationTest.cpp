// Reading the stock files once per loading period, refetching the printer's
// papers from the device, and the marks on papers the device cannot produce
// and papers the job uses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "NamedPaperServicesRig.h"
#include "NamedPaperSummaryItemList.h"

namespace namedpaperservicestests {

using NPA = NamedPaperServicesTestAccess;
using recordedreports::Str;

namespace {

class NamedPaperValidationTest : public NamedPaperServicesFixture {
 protected:
  std::vector<std::u16string> Shown() {
    NamedPaperSummaryItemList oSummary;
    oSummary.PopulateFromNamedPaperServices(Papers());
    std::vector<std::u16string> v;
    for (const NamedPaperItem* kpo : oSummary.GetItemList()) v.push_back(Str(kpo->GetName().GetDisplayString()));
    return v;
  }
};

}  // namespace

TEST_F(NamedPaperValidationTest, TheStockFilesAreReadOncePerLoadingPeriod) {
  Build();
  AddPaper(true, u"Letterhead", {{NPV::kMediaColor, ValueId(kWhite)}});
  AddPaper(true, u"Bond");
  WriteStockFile(true, UserStocksPath());
  AddPaper(false, u"Tray stock");
  WriteStockFile(false, PrinterStocksPath(u"10_1_2_3"));
  EXPECT_TRUE(StoredNames(true).empty());

  EXPECT_EQ(Shown(), (std::vector<std::u16string>{u"Tray stock"}));
  EXPECT_EQ(StoredNames(true), (std::vector<std::u16string>{u"Letterhead", u"Bond"}));
  EXPECT_EQ(Str(Papers().GetUserStocksPath()), Str(UserStocksPath()));
  EXPECT_EQ(Str(Papers().GetPrinterStocksPath()), Str(PrinterStocksPath(u"10_1_2_3")));
  EXPECT_FALSE(Papers().DeviceNeedsToBeQueried());
  EXPECT_EQ(recordedreports::CountReports(u"Failure!"), 0u) << FailedChecks();
}

}  // namespace namedpaperservicestests
