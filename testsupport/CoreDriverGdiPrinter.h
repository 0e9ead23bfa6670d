#pragma once
// A printer of a PostScript driver for the device-context tests: a fresh
// platform root, the driver (with a plug-in file naming plug-ins when asked),
// a printer on a port with an A4 portrait default DEVMODE, and the pages
// of a job file as Ghostscript renders them, with their ink counted.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Devmode.h"
#include "GdiSurface.h"
#include "PjlPostScriptJob.h"
#include "PlatformPath.h"
#include "PlatformRoot.h"
#include "ProcessAdministrator.h"
#include "ScratchFolder.h"
#include "Spooler.h"

namespace coredrivergdi {

inline DEVMODEW A4Devmode(short sOrientation = DMORIENT_PORTRAIT) {
  DEVMODEW dm{};
  const char16_t kszName[] = u"Test PS";
  std::copy(std::begin(kszName), std::end(kszName), dm.dmDeviceName);
  dm.dmSize = sizeof(DEVMODEW);
  dm.dmFields = DM_PAPERSIZE | DM_ORIENTATION | DM_PRINTQUALITY;
  dm.dmPaperSize = DMPAPER_A4;
  dm.dmOrientation = sOrientation;
  dm.dmPrintQuality = 300;
  return dm;
}

class PrinterFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_oRoot.Make("coredriver-gdi"));
    m_strRoot = m_oRoot.Path();
    m_strPreviousRoot = plat::PlatformRoot::Get();
    plat::PlatformRoot::Set(m_strRoot);
    std::filesystem::create_directories(plat::ToHostPath(u"C:\\out"));
    std::filesystem::create_directories(plat::ToHostPath(u"C:\\drv"));
  }
  void TearDown() override {
    if (m_hPrinter != nullptr) ClosePrinter(m_hPrinter);
    // Back to the previous root before this one goes: nothing written
    // later makes it again.
    plat::PlatformRoot::Set(m_strPreviousRoot);
    m_oRoot.Remove();
  }
  // pszIni: the driver's plug-in file text, or null for a driver without one;
  // strFiles: the driver's dependent files (each ends in a null).
  void AddPrinter(const char* pszIni, const char16_t* pszPort = u"FILE:", std::u16string strFiles = {}) {
    std::u16string strDriver = u"Test PS Driver", strPath = u"C:\\drv\\pscript5.dll", strData = u"C:\\drv\\test.ppd",
                   strConfig = u"C:\\drv\\ps5ui.dll";
    if (pszIni != nullptr) std::ofstream(plat::ToHostPath(u"C:\\drv\\test.ini")) << pszIni;
    DRIVER_INFO_3W oDriver{};
    oDriver.cVersion = 3;
    oDriver.pName = strDriver.data();
    oDriver.pDriverPath = strPath.data();
    oDriver.pDataFile = strData.data();
    oDriver.pConfigFile = strConfig.data();
    strFiles.push_back(u'\0');
    oDriver.pDependentFiles = strFiles.data();
    ASSERT_TRUE(AddPrinterDriverW(nullptr, 3, reinterpret_cast<LPBYTE>(&oDriver)));
    std::u16string strName = u"Test PS", strPort = pszPort;
    DEVMODEW dm = A4Devmode();
    PRINTER_INFO_2W oPrinter{};
    oPrinter.pPrinterName = strName.data();
    oPrinter.pDriverName = strDriver.data();
    oPrinter.pPortName = strPort.data();
    oPrinter.pDevMode = &dm;
    m_hPrinter = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&oPrinter));
    ASSERT_NE(m_hPrinter, nullptr);
  }
  static std::string ReadHost(const char16_t* pszWindows) {
    std::ifstream in(plat::ToHostPath(pszWindows), std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string();
  }
  static bool Exists(const char16_t* pszWindows) { return std::filesystem::exists(plat::ToHostPath(pszWindows)); }

  struct Page {
    int iWidth = 0;
    int iHeight = 0;
    size_t cInk = 0;  // pixels that are not white
    long lInkX = -1, lInkY = -1;  // their centre, -1 for none
  };
  // The job's PostScript (PJL stripped) rendered at 72 dpi.
  std::vector<Page> Render(const std::string& krstrJob) {
    const pjlpostscriptjob::Job koJob = pjlpostscriptjob::SplitJob(krstrJob);
    const std::string& krstrPs = koJob.strPostScript.empty() ? krstrJob : koJob.strPostScript;
    std::vector<Page> vPages;
    for (const auto& krPath : pjlpostscriptjob::Render(krstrPs, std::filesystem::path(m_strRoot) / "gs")) {
      const std::shared_ptr<GdiSurface> kspPage = GdiSurface::ReadPng(krPath.string().c_str());
      Page oPage;
      if (kspPage) {
        oPage.iWidth = kspPage->Width();
        oPage.iHeight = kspPage->Height();
        long lSumX = 0, lSumY = 0;
        for (int y = 0; y < oPage.iHeight; ++y)
          for (int x = 0; x < oPage.iWidth; ++x)
            if ((kspPage->GetPixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
              ++oPage.cInk;
              lSumX += x;
              lSumY += y;
            }
        if (oPage.cInk != 0) {
          oPage.lInkX = lSumX / long(oPage.cInk);
          oPage.lInkY = lSumY / long(oPage.cInk);
        }
      }
      vPages.push_back(oPage);
      std::filesystem::remove(krPath);
    }
    return vPages;
  }

  // The text Ghostscript's txtwrite reads back from the job's pages.
  std::string ReadBack(const std::string& krstrJob) {
    const pjlpostscriptjob::Job koJob = pjlpostscriptjob::SplitJob(krstrJob);
    std::string strText;
    EXPECT_TRUE(pjlpostscriptjob::ReadBackText(koJob.strPostScript.empty() ? krstrJob : koJob.strPostScript,
                                               std::filesystem::path(m_strRoot) / "gs", strText));
    return strText;
  }

  // Adding printers and drivers is an administrator's work.
  ordantest::ProcessAdministrator m_administrator;
  ordantest::ScratchFolder m_oRoot;
  std::string m_strRoot;
  std::string m_strPreviousRoot;
  HANDLE m_hPrinter = nullptr;
};

}  // namespace coredrivergdi
