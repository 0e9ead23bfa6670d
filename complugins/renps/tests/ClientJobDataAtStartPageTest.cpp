// The client job data of a PostScript job reach its PDEV through the start
// of the first page only.
#include <gtest/gtest.h>

#include <string>

#include "ClientJobDataReaderWriter.h"
#include "ClientJobDataVerticalFeature.h"
#include "FreshPlatformRoot.h"
#include "PrintOemPS.h"
#include "RenPsDdiHooks.h"
#include "Spooler.h"
#include "XOemPdevPs.h"

namespace clientjobdataatstartpagetest {

// Calls the plug-in's start-page hook twice on one PDEV and checks that an item stored with the
// spooler job reaches the PDEV on the first call and is not copied again on the second. The hook
// comes from the plug-in's own table, while the core driver's start page behind it is this stub,
// which does nothing but report success.
BOOL CoreStartPage(SURFOBJ*) { return TRUE; }

TEST(ClientJobDataAtStartPageTest, TheJobsEntriesAreCopiedOnPageOneOnly) {
  ordantest::FreshPlatformRoot oRoot;
  ASSERT_TRUE(oRoot.Enter("startpage-jobdata", u"printing-user", true));
  PRINTER_INFO_2W oInfo{};
  std::u16string strName = u"Start page printer", strPort = u"LPT1:", strDriver = u"Ordan Driver";
  oInfo.pPrinterName = strName.data();
  oInfo.pPortName = strPort.data();
  oInfo.pDriverName = strDriver.data();
  HANDLE hPrinter = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&oInfo));
  ASSERT_NE(nullptr, hPrinter);
  std::u16string strDocument = u"Doc";
  DOC_INFO_1W oDoc{strDocument.data(), nullptr, nullptr};
  const DWORD kdwJob = StartDocPrinterW(hPrinter, 1, reinterpret_cast<LPBYTE>(&oDoc));
  ASSERT_NE(0u, kdwJob);
  {
    ClientJobDataReaderWriter oWriter(hPrinter, kdwJob);
    oWriter.AddToParameterList(51, CXString(u"cost-centre-7"));
    oWriter.CommitAdditions();
  }
  XOemPdevPs oPdev;
  oPdev.m_apfnCoreFunctions[XOemPdevPs::CORE_STARTPAGE] = reinterpret_cast<PFN>(&CoreStartPage);
  // The hook receives nothing but the surface, so the job number has to be in the PDEV, as item
  // 16, before the first call.
  oPdev.SetLongItem(16, static_cast<LONG>(kdwJob));
  DEVMODEW oDevmode{};
  oDevmode.dmSize = sizeof(oDevmode);
  DEVOBJ oDevobj{};
  oDevobj.hPrinter = hPrinter;
  oDevobj.pdevOEM = &oPdev;
  oDevobj.pPublicDM = &oDevmode;
  SURFOBJ oSurface{};
  oSurface.dhpdev = &oDevobj;
  PFN_DrvStartPage pfnStartPage = nullptr;
  // Searching by function index keeps the test independent of the table's order; without an entry
  // the pointer stays null and the assertion below stops the test before the call.
  for (ULONG i = 0; i < RenPsHookCount(); ++i)
    if (RenPsHookTable()[i].iFunc == INDEX_DrvStartPage)
      pfnStartPage = reinterpret_cast<PFN_DrvStartPage>(RenPsHookTable()[i].pfn);
  ASSERT_NE(nullptr, pfnStartPage);
  ASSERT_TRUE(pfnStartPage(&oSurface));
  CXString csValue;
  ASSERT_TRUE(oPdev.GetStringItem(51, csValue));
  EXPECT_EQ(0, csValue.Compare(u"cost-centre-7"));
  // The value now differs from the job's, so a second copy would show by bringing cost-centre-7
  // back.
  oPdev.SetStringItem(51, CXString(u"changed"));
  ASSERT_TRUE(pfnStartPage(&oSurface));
  ASSERT_TRUE(oPdev.GetStringItem(51, csValue));
  EXPECT_EQ(0, csValue.Compare(u"changed")) << "page 2 copies nothing";
  EXPECT_EQ(0u, ClientJobDataVerticalFeature::CopyParametersToOemPdevAtStartPage(hPrinter, oPdev, kdwJob, 2));
  EndDocPrinter(hPrinter);
  ClosePrinter(hPrinter);
  oRoot.Leave();
}

}  // namespace clientjobdataatstartpagetest
