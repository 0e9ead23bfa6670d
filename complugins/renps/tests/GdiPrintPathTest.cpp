// An application printing through a printer device context of a printer
// whose driver carries the UI plug-in and the PostScript rendering plug-in:
// the core driver's stand-in raises the UI plug-in's document events and
// drives the rendering plug-in's hooks in the platform's order, and the
// spooler's job holds the PostScript job that Ghostscript renders.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ClassFactory.h"
#include "CoreDriverGdi.h"
#include "Devmode.h"
#include "DlgplugLifetime.h"
#include "Gdi.h"
#include "GdiFonts.h"
#include "GdiPaths.h"
#include "GdiPrinting.h"
#include "GdiSurface.h"
#include "OrdanUI.h"
#include "OrdanUiClassFactory.h"
#include "PjlPostScriptJob.h"
#include "PrintDriver.h"
#include "PrintOemPS.h"
#include "RenPsModule.h"
#include "Spooler.h"
#include "WorkflowTestSupport.h"

namespace {

// Prints a two-page document through a printer device context and checks both the order of the
// steps and the resulting job. SetUp gives the core driver the UI and rendering plug-in objects
// and a recorder that appends each reported step to m_vSteps. The test compares that list with the
// expected sequence, then reads the job back from the spooler by the number StartDocW returned and
// renders its PostScript. TearDown removes the recorder and the objects from the driver before
// releasing them.
class GdiPrintPathTest : public workflowtest::WorkflowBindingTest {
 protected:
  void SetUp() override {
    WorkflowBindingTest::SetUp();
    m_hPrinter = AddInstalledFlowplugPrinter();
    ASSERT_NE(m_hPrinter, nullptr);
    m_poUi = new OrdanUI();
    GetOrdanUiTracker().StartTrackingThisObject(m_poUi);
    IClassFactory* pFactory = nullptr;
    ASSERT_EQ(S_OK, RenPsGetClassObject(CLSID_OEMRENDER, IID_IClassFactory, reinterpret_cast<void**>(&pFactory)));
    ASSERT_EQ(S_OK, pFactory->CreateInstance(nullptr, IID_IPrintOemPS2, reinterpret_cast<void**>(&m_pRender)));
    pFactory->Release();
    CoreDriverGdi::Install();
    CoreDriverGdi::SetPluginObjectsForTesting(m_poUi, m_pRender);
    CoreDriverGdi::SetStepRecorderForTesting([this](const std::string& krStep) { m_vSteps.push_back(krStep); });
  }
  void TearDown() override {
    // The recorder captures this fixture, so it is removed first; a step reported later would
    // otherwise write into a destroyed object.
    CoreDriverGdi::SetStepRecorderForTesting(nullptr);
    CoreDriverGdi::SetPluginObjectsForTesting(nullptr, nullptr);
    CoreDriverGdi::Uninstall();
    if (m_pRender != nullptr) m_pRender->Release();
    EXPECT_EQ(m_poUi->Release(), 0u);
    WorkflowBindingTest::TearDown();
  }

  HANDLE m_hPrinter = nullptr;
  OrdanUI* m_poUi = nullptr;
  IPrintOemPS2* m_pRender = nullptr;
  std::vector<std::string> m_vSteps;
};

}  // namespace

TEST_F(GdiPrintPathTest, ATwoPageDocumentThroughBothPlugins) {
  DEVMODEW dm{};
  dm.dmSize = sizeof(DEVMODEW);
  // dmFields says which members count; a value set below without its flag here would not be a
  // valid request.
  dm.dmFields = DM_PAPERSIZE | DM_ORIENTATION | DM_PRINTQUALITY | DM_COPIES;
  dm.dmPaperSize = DMPAPER_A4;
  dm.dmOrientation = DMORIENT_PORTRAIT;
  dm.dmPrintQuality = 300;
  dm.dmCopies = 1;
  HDC hdc = CreateDCW(nullptr, u"Printer A", nullptr, &dm);
  ASSERT_NE(hdc, nullptr);
  LOGFONTW lf{};
  // A negative height asks for the character height without internal leading: 100 dots at 300 dpi
  // make a 24 point font.
  lf.lfHeight = -100;
  const char16_t kszFace[] = u"Liberation Sans";
  // The range includes the array's terminating null, so 16 characters are copied into the 32 of
  // lfFaceName.
  std::copy(std::begin(kszFace), std::end(kszFace), lf.lfFaceName);
  HFONT hfont = CreateFontIndirectW(&lf);
  HGDIOBJ hOld = SelectObject(hdc, hfont);
  DOCINFOW oDoc{sizeof(DOCINFOW), u"Two pages", nullptr, nullptr, 0};
  const int kiJob = StartDocW(hdc, &oDoc);
  ASSERT_GT(kiJob, 0);
  for (const char16_t* psz : {u"First page", u"Second page"}) {
    ASSERT_GT(StartPage(hdc), 0);
    EXPECT_TRUE(TextOutW(hdc, 300, 300, psz, int(std::char_traits<char16_t>::length(psz))));
    EXPECT_TRUE(Rectangle(hdc, 300, 600, 900, 900));
    ASSERT_GT(EndPage(hdc), 0);
  }
  ASSERT_GT(EndDoc(hdc), 0);
  // A font must not be deleted while it is selected into a context, so the old one goes back
  // first. The context is deleted before the steps are compared because DELETEDC and DisablePDEV
  // are among those expected.
  SelectObject(hdc, hOld);
  EXPECT_TRUE(DeleteDC(hdc));
  DeleteObject(hfont);

  // The order, leaving out the plug-in's own use of the context's escapes.
  std::vector<std::string> vOrder;
  std::copy_if(m_vSteps.begin(), m_vSteps.end(), std::back_inserter(vOrder),
               [](const std::string& kr) { return kr != "ESCAPE" && kr != "OEMEscape"; });
  std::vector<std::string> vExpected = {"CREATEDCPRE", "EnablePDEV",       "CREATEDCPOST",
                                        "STARTDOC",    "StartDocPrinterW", "OEMStartDoc", "STARTDOCPOST"};
  // Each page adds the same six steps, so the full list has 7 for the start, 12 for the two pages
  // and 6 for the end, 25 in all.
  for (int i = 0; i < 2; ++i)
    for (const char* psz : {"STARTPAGE", "OEMStartPage", "OEMTextOut", "OEMStrokeAndFillPath", "ENDPAGE",
                            "OEMSendPage"})
      vExpected.push_back(psz);
  for (const char* psz : {"ENDDOC", "OEMEndDoc", "EndDocPrinter", "ENDDOCPOST", "DELETEDC", "DisablePDEV"})
    vExpected.push_back(psz);
  EXPECT_EQ(vExpected, vOrder);

  std::vector<BYTE> vJob;
  ASSERT_TRUE(plat::ReadJobData(DWORD(kiJob), &vJob));
  // The PostScript behind any PJL the plug-in framed it with.
  const std::string kstrJob(vJob.begin(), vJob.end());
  const pjlpostscriptjob::Job koJob = pjlpostscriptjob::SplitJob(kstrJob);
  const std::string& krstrPostScript = koJob.strPostScript.empty() ? kstrJob : koJob.strPostScript;
  EXPECT_NE(std::string::npos, krstrPostScript.find("(First page) show"));
  const auto kvPages = pjlpostscriptjob::Render(krstrPostScript, std::filesystem::path(m_oRoot.Root()) / "gs");
  ASSERT_EQ(2u, kvPages.size());
  for (const auto& krPath : kvPages) {
    const auto kspPage = GdiSurface::ReadPng(krPath.string().c_str());
    ASSERT_TRUE(kspPage);
    // A4 is 595 by 842 points, so the pages are rendered at one pixel per point.
    EXPECT_EQ(595, kspPage->Width());
    EXPECT_EQ(842, kspPage->Height());
    size_t cInk = 0;
    for (int y = 0; y < kspPage->Height(); ++y)
      for (int x = 0; x < kspPage->Width(); ++x)
        if ((kspPage->GetPixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++cInk;
    // The rectangle of 600 by 300 dots shrinks to about 144 by 72 pixels, and its outline counted
    // one pixel wide gives some 430, so the limit of 500 asks for more than that.
    EXPECT_GT(cInk, 500u);
  }
}
