/*
 * Checks that PrintJob holds the record of its latest read, together with the level and byte size
 * that describe it. Each test adds a printer, starts jobs on its handle and reads them back
 * through PrintJob. A read that fails on purpose then shows what the object keeps, and a good read
 * after it shows that the object can be used again.
 */
#include "PrintJob.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
  // Level 0 means nothing was read yet, while a failed read leaves 0xFFFFFFFF, so the two states
  // can be told apart.
  EXPECT_EQ(0u, oEmpty.GetJobLevel());
  EXPECT_EQ(nullptr, oEmpty.GetJobInfoPtr());
  EXPECT_EQ(0u, oEmpty.GetJobInfoSize());

  PrintJob oJob(hPrinter, dwJob, 2);
  EXPECT_EQ(2u, oJob.GetJobLevel());
  ASSERT_NE(nullptr, oJob.GetJobInfoPtr());
  // The strings follow the structure in the same buffer, which makes the record larger than the
  // structure alone.
  EXPECT_GT(oJob.GetJobInfoSize(), sizeof(JOB_INFO_2W));
  EXPECT_EQ(u"Doc", std::u16string(reinterpret_cast<const JOB_INFO_2W*>(oJob.GetJobInfoPtr())->pDocument));

  EXPECT_EQ(nullptr, oJob.GetJobInfo(hPrinter, dwJob + 1000, 2));  // no such job
  EXPECT_EQ(0xFFFFFFFFu, oJob.GetJobLevel());
  EXPECT_EQ(nullptr, oJob.GetJobInfoPtr());
  ASSERT_NE(nullptr, oJob.GetJobInfo(hPrinter, dwJob, 2));
  EXPECT_EQ(2u, oJob.GetJobLevel());
  ClosePrinter(hPrinter);
}

// Records below and above the first room read whole: the size the spooler
// names, the strings within it; a failed read keeps that size in zero bytes.
TEST_F(PrintJobTest, RecordsOfEverySizeReadWholeAndAFailedReadKeepsTheirSize) {
  PRINTER_INFO_2W info{};
  std::u16string name = u"Queue", port = u"LPT1:", driver = u"Ordan Driver";
  info.pPrinterName = name.data();
  info.pPortName = port.data();
  info.pDriverName = driver.data();
  HANDLE hPrinter = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  ASSERT_NE(nullptr, hPrinter);
  // The document name drives the record size: 1900 characters add 3800 bytes, 2100 add 4200, each
  // plus a terminator.
  for (const size_t kcchDocument : {size_t(3), size_t(1900), size_t(2100), size_t(5000)}) {
    std::u16string document(kcchDocument, u'd');
    DOC_INFO_1W doc{document.data(), nullptr, nullptr};
    const DWORD dwJob = StartDocPrinterW(hPrinter, 1, reinterpret_cast<LPBYTE>(&doc));
    ASSERT_NE(0u, dwJob);
    for (const DWORD dwLevel : {DWORD(1), DWORD(2)}) {
      DWORD cbNeeded = 0;
      // A call without a buffer must fail, but it names the size that PrintJob has to arrive at by
      // itself.
      EXPECT_FALSE(GetJobW(hPrinter, dwJob, dwLevel, nullptr, 0, &cbNeeded));
      ASSERT_GT(cbNeeded, kcchDocument * 2);
      PrintJob oJob;
      const LPBYTE kpRecord = oJob.GetJobInfo(hPrinter, dwJob, dwLevel);
      ASSERT_NE(nullptr, kpRecord) << kcchDocument;
      EXPECT_EQ(dwLevel, oJob.GetJobLevel());
      EXPECT_EQ(cbNeeded, oJob.GetJobInfoSize()) << kcchDocument;
      const LPWSTR kpszDocument = dwLevel == 1 ? reinterpret_cast<const JOB_INFO_1W*>(kpRecord)->pDocument
                                               : reinterpret_cast<const JOB_INFO_2W*>(kpRecord)->pDocument;
      ASSERT_NE(nullptr, kpszDocument);
      EXPECT_GE(reinterpret_cast<LPBYTE>(kpszDocument), kpRecord);
      // The end is taken after the terminator. A name of 3 characters occupies 8 bytes, and all of
      // them must lie inside the record.
      EXPECT_LE(reinterpret_cast<LPBYTE>(kpszDocument + kcchDocument + 1), kpRecord + cbNeeded);
      EXPECT_EQ(document, std::u16string(kpszDocument)) << kcchDocument;

      plat::FailGetJobReadForTesting(ERROR_INVALID_PARAMETER, 1);
      EXPECT_EQ(nullptr, oJob.GetJobInfo(hPrinter, dwJob, dwLevel));
      EXPECT_EQ(0xFFFFFFFFu, oJob.GetJobLevel());
      // The size is asserted first because the comparison below walks that many bytes from the
      // object's pointer.
      ASSERT_EQ(cbNeeded, oJob.GetJobInfoSize()) << kcchDocument;
      // The bytes are zeroed, so nothing of the earlier document name can be read after the
      // failure.
      EXPECT_EQ(std::vector<BYTE>(cbNeeded, 0),
                std::vector<BYTE>(oJob.GetJobInfoPtr(), oJob.GetJobInfoPtr() + oJob.GetJobInfoSize()));
      EXPECT_NE(nullptr, oJob.GetJobInfo(hPrinter, dwJob, dwLevel));
    }
    // The job is ended before the next pass starts another one on the same handle.
    EXPECT_TRUE(EndDocPrinter(hPrinter));
  }
  ClosePrinter(hPrinter);
}

}  // namespace
