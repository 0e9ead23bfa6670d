// PrinterPropertiesW: the spooler finds the printer and hands the sheets to
// the core driver that serves its driver; with none it refuses.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "LastError.h"
#include "PlatformRoot.h"
#include "ProcessAdministrator.h"
#include "ScratchFolder.h"
#include "Spooler.h"
#include "SpoolerFaultSeam.h"

namespace {

BOOL g_fServe = FALSE;
HANDLE g_hSeen = nullptr;
// Notes the handle it is given and returns TRUE in either case; whether it serves the printer is
// told by *pfServed alone. With g_fServe FALSE the spooler must refuse the call in spite of the
// TRUE.
BOOL AnswerPrinterProperties(HWND, HANDLE hPrinter, BOOL* pfServed) {
  g_hSeen = hPrinter;
  *pfServed = g_fServe;
  return TRUE;
}

TEST(SpoolerPrinterPropertiesTest, TheServingCoreDriverAnswersElseTheCallIsRefused) {
  std::string strDirTemplate = ordantest::TempTemplate("spooler-properties-XXXXXX");
  char* szDir = strDirTemplate.data();
  ASSERT_NE(mkdtemp(szDir), nullptr);
  plat::PlatformRoot::Set(szDir);
  // Has to exist before AddPrinterW below and lasts to the end of the test.
  const ordantest::ProcessAdministrator kAdministrator;  // to add the printer
  SpoolerSeamReset();
  PRINTER_INFO_2W oInfo{};
  std::u16string strName = u"Office", strPort = u"LPT1:", strDriver = u"Ordan Driver";
  oInfo.pPrinterName = strName.data();
  oInfo.pPortName = strPort.data();
  oInfo.pDriverName = strDriver.data();
  HANDLE h = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&oInfo));
  ASSERT_NE(h, nullptr);

  struct Case {
    bool fRegistered;
    BOOL fServe;
    HANDLE hPrinter;
    BOOL fAnswer;
    DWORD dwError;
  };
  // The last two rows have a serving driver but a null handle and one that was not opened. Both
  // must fail with ERROR_INVALID_HANDLE. The 0 in the third row is not compared, since that call
  // succeeds.
  const Case kCases[] = {{false, FALSE, h, FALSE, ERROR_NOT_SUPPORTED},
                         {true, FALSE, h, FALSE, ERROR_NOT_SUPPORTED},
                         {true, TRUE, h, TRUE, 0},
                         {true, TRUE, nullptr, FALSE, ERROR_INVALID_HANDLE},
                         {true, TRUE, reinterpret_cast<HANDLE>(0x7777), FALSE, ERROR_INVALID_HANDLE}};
  for (const Case& k : kCases) {
    SCOPED_TRACE(testing::Message() << k.fRegistered << " " << k.fServe << " " << k.hPrinter);
    SpoolerSetCoreDriverUiPrinterProperties(k.fRegistered ? AnswerPrinterProperties : nullptr);
    g_fServe = k.fServe;
    g_hSeen = nullptr;
    SetLastError(0);
    EXPECT_EQ(PrinterPropertiesW(nullptr, k.hPrinter), k.fAnswer);
    if (!k.fAnswer) {
      EXPECT_EQ(GetLastError(), k.dwError);
    }
    // In the second row the driver is asked, and sees h, although it declines. For a bad handle it
    // is not asked at all.
    EXPECT_EQ(g_hSeen, k.fRegistered && k.hPrinter == h ? h : nullptr);
  }
  // The registration is taken back so that later tests in this process do not reach the callback.
  SpoolerSetCoreDriverUiPrinterProperties(nullptr);
  ClosePrinter(h);
  SpoolerSeamReset();
  std::error_code ec;
  std::filesystem::remove_all(szDir, ec);
}

}  // namespace
