// The PostScript plug-in drives its PDEV's JPEG filter: the document start
// opens the buffer, every output block is offered to it, the image hooks
// bracket the core driver's image output once however deep its calls nest,
// the pages send it on re-encoded, and the document end flushes and closes it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "PSJpeg.h"
#include "PlatformPath.h"
#include "PrintOemPS.h"
#include "PsSpoolDoubles.h"
#include "RenPs.h"
#include "RenPsDdiHooks.h"
#include "XOemPdevPs.h"

namespace {

// The plug-in as the core driver calls it; what its write method does not
// keep in the filter is the job's output.
class OemJpegRenPs : public RenPs {
 public:
  // Sorts the blocks by what becomes of them: those the filter buffers are only checked for
  // success, and the others are collected as the job's output.
  HRESULT WritePrinter(PDEVOBJ pdevobj, void* pBuf, DWORD cbBuffer, DWORD* pcbWritten) override {
    const PSJpeg* kpoJpeg = pdevobj == nullptr ? nullptr : &static_cast<XOemPdevPs*>(pdevobj->pdevOEM)->m_oJpeg;
    // Read before the base method runs, so it describes the filter as it stood when the block
    // arrived.
    const bool kfKept = kpoJpeg != nullptr && kpoJpeg->IsEnabled() && kpoJpeg->IsBuffering() && kpoJpeg->HasBufferFile();
    // Returned before the base method is called, so the block is left wholly to the caller. Blocks
    // for the buffer still go to the filter.
    if (!kfKept && m_fLeaveToCoreDriver) return E_NOTIMPL;
    const HRESULT khr = RenPs::WritePrinter(pdevobj, pBuf, cbBuffer, pcbWritten);
    if (kfKept) {
      EXPECT_EQ(S_OK, khr);
    } else {
      m_strSpooled.append(static_cast<const char*>(pBuf), cbBuffer);
    }
    // The whole block is reported as written whether it was buffered or spooled, so the writer
    // sees no short write.
    if (pcbWritten != nullptr) *pcbWritten = cbBuffer;
    return S_OK;
  }
  std::string m_strSpooled;
  // As a plug-in without a write path of its own.
  bool m_fLeaveToCoreDriver = false;
};

// The core driver's writer: every block as written, then through the
// plug-in's write method.
class OemJpegSpool : public psspooldoubles::PsHelperDouble {
 public:
  // E_NOTIMPL from the plug-in means that it did not take the block, which is then spooled here.
  // Any other result, a failure included, goes back to the caller.
  HRESULT DrvWriteSpoolBuf(PDEVOBJ pdevobj, void* pBuffer, DWORD cbSize, DWORD* pdwWritten) override {
    // Recorded before the plug-in sees the block, so the filter's start and end markers can be
    // counted here even though they are missing from the final output.
    m_strWritten.append(static_cast<const char*>(pBuffer), cbSize);
    const HRESULT khr = m_poPlugin->WritePrinter(pdevobj, pBuffer, cbSize, pdwWritten);
    if (khr != E_NOTIMPL) return khr;
    m_strSpooledHere.append(static_cast<const char*>(pBuffer), cbSize);
    *pdwWritten = cbSize;
    return S_OK;
  }
  // Sends text the way the core driver writes its own output. The cast only serves the non-const
  // buffer parameter.
  void Write(PDEVOBJ pdevobj, const std::string& krstr) {
    DWORD dw = 0;
    DrvWriteSpoolBuf(pdevobj, const_cast<char*>(krstr.data()), static_cast<DWORD>(krstr.size()), &dw);
  }
  // Not owned. It must be set before the first write, since each block is passed to it.
  RenPs* m_poPlugin = nullptr;
  std::string m_strWritten;
  // What the plug-in left to the core driver to spool.
  std::string m_strSpooledHere;
};

// The simulated core functions receive only the surface, so they reach the running test's spool
// through this pointer. SetUp sets it and TearDown clears it.
OemJpegSpool* gpoOemJpegSpool = nullptr;
// How many more times the simulated StretchBlt calls back into the hook before it writes the
// image.
int giOemJpegNesting = 0;

// A 24-bit image call of the core driver's image procset.
std::string OemJpegImageCall() {
  static const char kszHex[] = "0123456789abcdef";
  // The size in this line has to agree with the loops below: 24 rows of 32 pixels with 3 bytes
  // each, 2304 bytes in all.
  std::string str = "gsave\r\n: 32 24 24 0 10 10 96 72 0 0 1 0 0 0 doNimage\r\n";
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 32 * 3; ++x) {
      // A gradient that wraps at 256, so the image is not one flat color. For x = 95 and y = 23
      // the sum is 636, which leaves 124 and is written as "7c".
      const int kiValue = (x * 5 + y * 7) % 256;
      str += kszHex[kiValue >> 4];
      str += kszHex[kiValue & 15];
    }
    str += "\r\n";
  }
  return str + " Z\r\ngrestore\r\n";
}

// The core driver's prolog: its image procset without the DCT procedures.
std::string OemJpegProlog() {
  // Starting from the filter's own procset text keeps the simulated prolog in step with it. Only
  // the JPEG procedures are taken out, so the filter has to supply them.
  const ByteBuffer koProcSet = PSJpeg::JpegProcSetText();
  const std::string kstrAll(reinterpret_cast<const char*>(koProcSet.data()), koProcSet.size());
  std::string str = "%!PS-Adobe-3.0\r\n%%BeginProlog\r\n";
  bool fInJpeg = false;
  for (size_t pos = 0; pos < kstrAll.size();) {
    // Steps past the line end, so each line keeps its CR LF. The procset text has to end in one
    // too, because the search result is used without a check.
    const size_t kEnd = kstrAll.find("\r\n", pos) + 2;
    const std::string kstrLine = kstrAll.substr(pos, kEnd - pos);
    // The flag covers the lines between the two procedure names, which need not contain "jpeg"
    // themselves. It is cleared only after the line with /endjpeg has been tested, so that line is
    // dropped as well.
    if (kstrLine.find("/beginjpeg") != std::string::npos) fInJpeg = true;
    if (!fInJpeg && kstrLine.find("jpeg") == std::string::npos) str += kstrLine;
    if (kstrLine.find("/endjpeg") != std::string::npos) fInJpeg = false;
    pos = kEnd;
  }
  return str + "%%EndProlog\r\n";
}

template <class F>
F OemJpegHook(ULONG ulIndex) {
  const DRVFN* kpTable = RenPsHookTable();
  for (ULONG i = 0; i < RenPsHookCount(); ++i)
    if (kpTable[i].iFunc == ulIndex) return reinterpret_cast<F>(kpTable[i].pfn);
  return nullptr;
}

// Used by the tests as the outside caller and by the simulated core functions to call back into
// the plug-in.
BOOL OemJpegStretchBltHook(SURFOBJ* pso, SURFOBJ* psoSrc) {
  return OemJpegHook<PFN_DrvStretchBlt>(INDEX_DrvStretchBlt)(pso, psoSrc, nullptr, nullptr, nullptr, nullptr,
                                                             nullptr, nullptr, nullptr, nullptr, 0);
}

// The core driver's image transfer writes the image call; asked to nest, it
// first calls back into the plug-in's hook for the same transfer.
BOOL OemJpegCoreStretchBlt(SURFOBJ* pso, SURFOBJ* psoSrc, SURFOBJ*, _CLIPOBJ*, _XLATEOBJ*, _COLORADJUSTMENT*, POINTL*,
                           RECTL*, RECTL*, POINTL*, ULONG) {
  // Counted down before the callback, which ends the recursion. With 2 the hook is entered three
  // times, but only the innermost core call finds 0 and writes the image.
  if (giOemJpegNesting > 0) {
    --giOemJpegNesting;
    return OemJpegStretchBltHook(pso, psoSrc);
  }
  gpoOemJpegSpool->Write(static_cast<PDEVOBJ>(pso->dhpdev), OemJpegImageCall());
  return TRUE;
}
// Writes nothing itself but goes through the StretchBlt hook, so one image transfer passes through
// two different image hooks.
BOOL OemJpegCoreCopyBits(SURFOBJ* pso, SURFOBJ* psoSrc, _CLIPOBJ*, _XLATEOBJ*, RECTL*, POINTL*) {
  return OemJpegStretchBltHook(pso, psoSrc);
}
BOOL OemJpegCorePage(SURFOBJ*) { return TRUE; }
BOOL OemJpegCoreSendPage(SURFOBJ* pso) {
  // Marks the end of the page in the stream, which lets tests check that the re-encoded image
  // comes before it.
  gpoOemJpegSpool->Write(static_cast<PDEVOBJ>(pso->dhpdev), "showpage\r\n");
  return TRUE;
}
BOOL OemJpegCoreStartDoc(SURFOBJ*, LPWSTR, DWORD) { return TRUE; }
BOOL OemJpegCoreEndDoc(SURFOBJ*, FLONG) { return TRUE; }

size_t OemJpegCount(const std::string& krstr, const std::string& krstrWhat) {
  size_t n = 0;
  // Each search starts one character after the last match, so overlapping occurrences count too.
  for (size_t pos = krstr.find(krstrWhat); pos != std::string::npos; pos = krstr.find(krstrWhat, pos + 1)) ++n;
  return n;
}

class OemRenderJpegTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Held by reference count and not by a smart pointer: TearDown gives it back with Release.
    m_poPlugin = new OemJpegRenPs();
    m_oSpool.m_poPlugin = m_poPlugin;
    gpoOemJpegSpool = &m_oSpool;
    giOemJpegNesting = 0;
    ASSERT_EQ(S_OK, m_poPlugin->PublishDriverInterface(&m_oSpool));
    m_oDevmode.dmSize = sizeof(DEVMODEW);
    m_oDevobj.pdevOEM = &m_oPdev;
    m_oDevobj.pPublicDM = &m_oDevmode;
    m_oSurface.dhpdev = &m_oDevobj;
    m_oSource.iBitmapFormat = 6;  // 24 bits per pixel
    m_oPdev.m_pOemDriverPS = &m_oSpool;
    Save(XOemPdevPs::CORE_STRETCHBLT, &OemJpegCoreStretchBlt);
    Save(XOemPdevPs::CORE_COPYBITS, &OemJpegCoreCopyBits);
    Save(XOemPdevPs::CORE_STARTPAGE, &OemJpegCorePage);
    Save(XOemPdevPs::CORE_SENDPAGE, &OemJpegCoreSendPage);
    Save(XOemPdevPs::CORE_STARTDOC, &OemJpegCoreStartDoc);
    Save(XOemPdevPs::CORE_ENDDOC, &OemJpegCoreEndDoc);
    // The second argument switches the filter on. The filter keeps working with the plug-in given
    // here, so the plug-in has to live until the filter has ended.
    m_oPdev.m_oJpeg.SetUp(m_poPlugin, true, false, 11031);
  }
  void TearDown() override {
    // Ends the filter before the plug-in is released. This also closes a buffer left open by a
    // test that stopped early.
    m_oPdev.m_oJpeg.EndDocument();
    m_poPlugin->Release();
    gpoOemJpegSpool = nullptr;
  }
  template <class F>
  void Save(XOemPdevPs::CoreFunction e, F pfn) {
    m_oPdev.m_apfnCoreFunctions[e] = reinterpret_cast<PFN>(pfn);
  }
  // One page with one image transfer through the hook given.
  void PrintPage(bool fCopyBits) {
    ASSERT_TRUE(OemJpegHook<PFN_DrvStartPage>(INDEX_DrvStartPage)(&m_oSurface));
    m_oSpool.Write(&m_oDevobj, "%%Page: 1 1\r\n");
    if (fCopyBits)
      EXPECT_TRUE(OemJpegHook<PFN_DrvCopyBits>(INDEX_DrvCopyBits)(&m_oSurface, &m_oSource, nullptr, nullptr, nullptr,
                                                                  nullptr));
    else
      EXPECT_TRUE(OemJpegStretchBltHook(&m_oSurface, &m_oSource));
    // Each image hook raises this count on entry and lowers it on exit, so it must be back at 0
    // after the outermost call, however deep the nesting went.
    EXPECT_EQ(0, m_oPdev.m_oJpeg.GetProcessingGraphicsCallRef());
    EXPECT_EQ(0, m_oPdev.m_lBlankRunCount) << "an image transfer marks the page";
    ASSERT_TRUE(OemJpegHook<PFN_DrvSendPage>(INDEX_DrvSendPage)(&m_oSurface));
  }
  void PrintDocument(bool fCopyBits) {
    ASSERT_TRUE(OemJpegHook<PFN_DrvStartDoc>(INDEX_DrvStartDoc)(&m_oSurface, nullptr, 0));
    // An enabled filter must have its buffer file as soon as the document starts, before the
    // prolog is written; a disabled one must have none.
    EXPECT_EQ(m_oPdev.m_oJpeg.IsEnabled(), m_oPdev.m_oJpeg.HasBufferFile());
    m_oSpool.Write(&m_oDevobj, OemJpegProlog());
    PrintPage(fCopyBits);
    ASSERT_TRUE(OemJpegHook<PFN_DrvEndDoc>(INDEX_DrvEndDoc)(&m_oSurface, 0));
  }

  OemJpegRenPs* m_poPlugin = nullptr;
  OemJpegSpool m_oSpool;
  DEVMODEW m_oDevmode{};
  DEVOBJ m_oDevobj{};
  SURFOBJ m_oSurface{};
  SURFOBJ m_oSource{};
  XOemPdevPs m_oPdev;
};

// Follows one image from the core driver's hex data to a JPEG call in the output, and checks that
// the markers used to find it on the way are gone.
TEST_F(OemRenderJpegTest, AJobWithAnImageComesOutReencodedAndTheFilterEndsWithTheDocument) {
  PrintDocument(false);
  const std::string& krstrOut = m_poPlugin->m_strSpooled;
  EXPECT_EQ(0u, OemJpegCount(krstrOut, "doNimage\r\n"));
  // The line end in front limits the match to a call, since the procedure's definition has a slash
  // before the name.
  EXPECT_EQ(1u, OemJpegCount(krstrOut, "\r\nbeginjpeg ")) << krstrOut.substr(0, 300);
  EXPECT_EQ(std::string::npos, krstrOut.find(PSJpeg::kszStartMarker));
  EXPECT_EQ(std::string::npos, krstrOut.find(PSJpeg::kszEndMarker));
  EXPECT_EQ(0u, krstrOut.find(OemJpegProlog())) << "the prolog goes on first, unchanged";
  // The simulated prolog lacks the JPEG procedures, so the filter has to add their definition
  // ahead of the first call.
  EXPECT_LT(krstrOut.find("/beginjpeg"), krstrOut.find("\r\nbeginjpeg "));
  EXPECT_NE(std::string::npos, krstrOut.find("showpage\r\n", krstrOut.find("\r\nbeginjpeg ")));
  EXPECT_FALSE(m_oPdev.m_oJpeg.HasBufferFile());
  // The end of the document also switches the filter off, so another document on this PDEV needs
  // SetUp first.
  EXPECT_FALSE(m_oPdev.m_oJpeg.IsEnabled());
}

TEST_F(OemRenderJpegTest, ANestedImageCallGivesOneStartAndOneEndMarker) {
  struct Case {
    const char* pszWhat;
    bool fCopyBits;
    int iNesting;
  };
  for (const Case& k : {Case{"one call", false, 0}, Case{"the core driver calls the hook again", false, 2},
                        Case{"copy bits through stretch", true, 0}}) {
    // Both streams are emptied because the counts below are for one document.
    m_oSpool.m_strWritten.clear();
    m_poPlugin->m_strSpooled.clear();
    // Needed in each round, because the previous document's end left the filter disabled.
    m_oPdev.m_oJpeg.SetUp(m_poPlugin, true, false, 11031);
    giOemJpegNesting = k.iNesting;
    PrintDocument(k.fCopyBits);
    // A marker written by each nested hook would give three here in the second case and two in the
    // third.
    EXPECT_EQ(1u, OemJpegCount(m_oSpool.m_strWritten, PSJpeg::kszStartMarker)) << k.pszWhat;
    EXPECT_EQ(1u, OemJpegCount(m_oSpool.m_strWritten, PSJpeg::kszEndMarker)) << k.pszWhat;
    EXPECT_EQ(1u, OemJpegCount(m_poPlugin->m_strSpooled, "\r\nbeginjpeg ")) << k.pszWhat;
  }
}

TEST_F(OemRenderJpegTest, ADisabledFilterLeavesTheStreamAsTheCoreDriverWroteIt) {
  m_oPdev.m_oJpeg.SetUp(m_poPlugin, false, false, 11031);
  PrintDocument(false);
  EXPECT_FALSE(m_oPdev.m_oJpeg.HasBufferFile());
  // The output is compared as a whole, so an added marker, a changed line end or a re-encoded
  // image would all fail the test.
  EXPECT_EQ(OemJpegProlog() + "%%Page: 1 1\r\n" + OemJpegImageCall() + "showpage\r\n", m_poPlugin->m_strSpooled);
  EXPECT_EQ(m_oSpool.m_strWritten, m_poPlugin->m_strSpooled);
}

TEST_F(OemRenderJpegTest, AResetPdevMovesTheFilterAndItsBufferedDataToTheNewPdev) {
  ASSERT_TRUE(OemJpegHook<PFN_DrvStartDoc>(INDEX_DrvStartDoc)(&m_oSurface, nullptr, 0));
  m_oSpool.Write(&m_oDevobj, OemJpegProlog());
  EXPECT_TRUE(m_poPlugin->m_strSpooled.empty()) << "kept in the buffer file";
  // Kept now because the old PDEV no longer has a buffer file after the reset.
  const CXString kcsBuffer = m_oPdev.m_oJpeg.GetBufferFileName();

  XOemPdevPs oNew;
  oNew.m_pOemDriverPS = &m_oSpool;
  // The new PDEV starts with its own function table, and the hooks called on it below need the
  // core functions there.
  for (unsigned i = 0; i < XOemPdevPs::CORE_FUNCTION_COUNT; ++i) oNew.m_apfnCoreFunctions[i] = m_oPdev.m_apfnCoreFunctions[i];
  DEVOBJ oNewDevobj = m_oDevobj;
  oNewDevobj.pdevOEM = &oNew;
  ASSERT_EQ(S_OK, m_poPlugin->ResetPDEV(&m_oDevobj, &oNewDevobj));
  // The buffer file has one owner at a time; if the old PDEV kept it, ending that PDEV could take
  // the file from the new one.
  EXPECT_FALSE(m_oPdev.m_oJpeg.HasBufferFile());
  ASSERT_TRUE(oNew.m_oJpeg.IsEnabled());
  ASSERT_TRUE(oNew.m_oJpeg.HasBufferFile());
  EXPECT_EQ(0, oNew.m_oJpeg.GetBufferFileName().CompareNoCase(kcsBuffer.GetLpcwstr()));
  EXPECT_EQ(OemJpegProlog(), m_poPlugin->m_strSpooled) << "the buffer is processed on the new PDEV";

  SURFOBJ oNewSurface = m_oSurface;
  // Leads the hooks to the new PDEV. The copied surface would otherwise still point to the old
  // DEVOBJ.
  oNewSurface.dhpdev = &oNewDevobj;
  ASSERT_TRUE(OemJpegHook<PFN_DrvStartPage>(INDEX_DrvStartPage)(&oNewSurface));
  EXPECT_TRUE(OemJpegStretchBltHook(&oNewSurface, &m_oSource));
  ASSERT_TRUE(OemJpegHook<PFN_DrvSendPage>(INDEX_DrvSendPage)(&oNewSurface));
  ASSERT_TRUE(OemJpegHook<PFN_DrvEndDoc>(INDEX_DrvEndDoc)(&oNewSurface, 0));
  const std::string& krstrOut = m_poPlugin->m_strSpooled;
  // The image arrives after the reset and is still re-encoded, so the filter goes on working with
  // the state it took over.
  EXPECT_EQ(1u, OemJpegCount(krstrOut, "\r\nbeginjpeg "));
  EXPECT_EQ(0u, OemJpegCount(krstrOut, "doNimage\r\n"));
  EXPECT_FALSE(oNew.m_oJpeg.HasBufferFile());
}

TEST_F(OemRenderJpegTest, AWritePathLeftToTheCoreDriverStillGetsTheFiltersOutput) {
  // From here on the plug-in answers E_NOTIMPL for blocks the filter does not buffer, and they end
  // up in the spool's own string.
  m_poPlugin->m_fLeaveToCoreDriver = true;
  PrintDocument(false);
  // Shows that the filter's output took the other path, which keeps the checks below from passing
  // on text the plug-in spooled.
  EXPECT_TRUE(m_poPlugin->m_strSpooled.empty());
  const std::string& krstrOut = m_oSpool.m_strSpooledHere;
  EXPECT_EQ(0u, krstrOut.find(OemJpegProlog()));
  EXPECT_EQ(1u, OemJpegCount(krstrOut, "\r\nbeginjpeg "));
  EXPECT_EQ(0u, OemJpegCount(krstrOut, "doNimage\r\n"));
  EXPECT_NE(std::string::npos, krstrOut.find("showpage\r\n", krstrOut.find("\r\nbeginjpeg ")));
}

TEST_F(OemRenderJpegTest, APdevEndedInsideADocumentDeletesItsBufferFile) {
  auto apoPdev = std::make_unique<XOemPdevPs>();
  apoPdev->m_oJpeg.SetUp(m_poPlugin, true, false, 11031);
  // Opens the buffer file directly, so this test needs neither a DEVOBJ nor the hooks.
  apoPdev->m_oJpeg.PrepareForDocument();
  ASSERT_TRUE(apoPdev->m_oJpeg.HasBufferFile());
  // Taken before the PDEV is destroyed, because the file name is lost with it. The conversion
  // gives a path the host's file system functions can look up.
  const std::filesystem::path kHost = plat::ToHostPath(apoPdev->m_oJpeg.GetBufferFileName().GetLpcwstr());
  ASSERT_TRUE(std::filesystem::exists(kHost)) << kHost;
  // Destroys the PDEV with no EndDocument call before it, so the file can be removed only through
  // the destructor.
  apoPdev.reset();
  EXPECT_FALSE(std::filesystem::exists(kHost)) << "the job's buffered output is not left behind";
}

}  // namespace
