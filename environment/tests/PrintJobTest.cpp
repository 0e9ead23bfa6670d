#include "PrintJob.h"

#include <gtest/gtest.h>

#include <string>

#include "../../utilities/registry/tests/RegistryKeyTestSupport.h"
#include "Spooler.h"

namespace {

using PrintJobTest = regkeytest::RegistryKeyTest;

// The level tells what the buffer holds: nothing yet, the record read, or a
// read that dropped the earlier answer without a new one.
TEST_F(PrintJobTest, EachReadReplacesTheRecordAndTheLevelTellsWhatIsHeld) {
  PRINTER_INFO_2W info{};
  std::u16string name = u"Queue", port = u"LPT1:", driver = u"Ordan Driver", document = u"Doc";
  info.pPrinterName = name.data();
  info.pPortName = port.data();
  info.pDriverName = driver.data();
  HANDLE hPrinter = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  ASSERT_NE(nullptr, hPrinter);
  DOC_INFO_1W doc{document.data(), nullptr, nullptr};
  const DWORD dwJob = StartDocPrinterW(hPrinter, 1, reinterpret_cast<LPBYTE>(&doc));
  ASSERT_NE(0u, dwJob);

  PrintJob oEmpty;
  EXPECT_EQ(0u, oEmpty.GetJobLevel());
  EXPECT_EQ(nullptr, oEmpty.GetJobInfoPtr());
  EXPECT_EQ(0u, oEmpty.GetJobInfoSize());

  PrintJob oJob(hPrinter, dwJob, 2);
  EXPECT_EQ(2u, oJob.GetJobLevel());
  ASSERT_NE(nullptr, oJob.GetJobInfoPtr());
  EXPECT_GT(oJob.GetJobInfoSize(), sizeof(JOB_INFO_2W));
  EXPECT_EQ(u"Doc", std::u16string(reinterpret_cast<const JOB_INFO_2W*>(oJob.GetJobInfoPtr())->pDocument));

  EXPECT_EQ(nullptr, oJob.GetJobInfo(hPrinter, dwJob + 1000, 2));  // no such job
  EXPECT_EQ(0xFFFFFFFFu, oJob.GetJobLevel());
  EXPECT_EQ(nullptr, oJob.GetJobInfoPtr());
  ASSERT_NE(nullptr, oJob.GetJobInfo(hPrinter, dwJob, 2));
  EXPECT_EQ(2u, oJob.GetJobLevel());
  ClosePrinter(hPrinter);
}

}  // namespace
