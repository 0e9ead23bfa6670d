// The PostScript rendering plug-in's DDI hooks over a simulated core
// driver: every hook calls the core driver's own function with the same
// surface; drawing calls mark the page; pages and marks are counted into the
// job's items; the end of a document writes the end-of-job byte once and
// clears the job's items; escapes are answered, hidden or passed on.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "LastError.h"
#include "PrintCoreHelper.h"
#include "PrintOemPS.h"
#include "PsSpoolDoubles.h"
#include "RecordedReports.h"
#include "RenPsDdiHooks.h"
#include "XOemPdevPs.h"

namespace {

// What the simulated core driver's functions saw.
struct OemHookCoreCalls {
  // One counter serves all the simulated core functions, so tests compare it with the total number
  // of calls they expect or set it to 0 before the call they measure.
  int iCalls = 0;
  SURFOBJ* psoLast = nullptr;
  ULONG ulLastEscape = 0;
  // The plug-in's own answers in these tests are 0, 1 or 2, so a 7 coming back shows that the core
  // driver answered.
  ULONG ulEscapeAnswer = 7;
};
// Global because the core functions are plain function pointers that receive nothing but the DDI
// arguments. It outlives a single test, so SetUp puts it back to its defaults.
OemHookCoreCalls gOemHookCore;

// The parameter list has to match the DDI type of the slot it is saved in: Save casts the pointer,
// so the compiler would not notice a difference.
BOOL CoreCopyBits(SURFOBJ* pso, SURFOBJ*, _CLIPOBJ*, _XLATEOBJ*, RECTL*, POINTL*) {
  ++gOemHookCore.iCalls;
  gOemHookCore.psoLast = pso;
  return TRUE;
}
BOOL CoreTextOut(SURFOBJ* pso, _STROBJ*, _FONTOBJ*, _CLIPOBJ*, RECTL*, RECTL*, _BRUSHOBJ*, _BRUSHOBJ*, POINTL*, MIX) {
  ++gOemHookCore.iCalls;
  gOemHookCore.psoLast = pso;
  return TRUE;
}
BOOL CoreFillPath(SURFOBJ* pso, _PATHOBJ*, _CLIPOBJ*, _BRUSHOBJ*, POINTL*, MIX, FLONG) {
  ++gOemHookCore.iCalls;
  gOemHookCore.psoLast = pso;
  return TRUE;
}
BOOL CoreQueryDeviceSupport(SURFOBJ* pso, _XLATEOBJ*, _XFORMOBJ*, ULONG, ULONG, void*, ULONG, void*) {
  ++gOemHookCore.iCalls;
  gOemHookCore.psoLast = pso;
  return TRUE;
}
// Stands in for both the start and the sending of a page, which share a signature. The call
// counter therefore cannot tell which of the two was called.
BOOL CorePage(SURFOBJ* pso) {
  ++gOemHookCore.iCalls;
  gOemHookCore.psoLast = pso;
  return TRUE;
}
BOOL CoreStartDoc(SURFOBJ* pso, LPWSTR, DWORD) {
  ++gOemHookCore.iCalls;
  gOemHookCore.psoLast = pso;
  return TRUE;
}
BOOL CoreEndDoc(SURFOBJ* pso, FLONG) {
  ++gOemHookCore.iCalls;
  gOemHookCore.psoLast = pso;
  return TRUE;
}
// Keeps the escape number it was given, which lets a test check that an escape was passed on
// unchanged.
ULONG CoreEscape(SURFOBJ* pso, ULONG iEsc, ULONG, void*, ULONG, void*) {
  ++gOemHookCore.iCalls;
  gOemHookCore.psoLast = pso;
  gOemHookCore.ulLastEscape = iEsc;
  return gOemHookCore.ulEscapeAnswer;
}

// Collects the bytes written to the spooler and reports each write as complete.
class OemHookSpool : public psspooldoubles::PsHelperDouble {
 public:
  OemHookSpool() : PsHelperDouble(false) {}
  HRESULT DrvWriteSpoolBuf(PDEVOBJ, void* pBuffer, DWORD cbSize, DWORD* pdwWritten) override {
    const BYTE* kpb = static_cast<const BYTE*>(pBuffer);
    // Bytes are appended across calls, so a second end-of-job byte would show up as a longer
    // vector and not overwrite the first.
    m_vBytes.insert(m_vBytes.end(), kpb, kpb + cbSize);
    *pdwWritten = cbSize;
    return S_OK;
  }
  std::vector<BYTE> m_vBytes;
};

// Finds a hook by its DDI index in the plug-in's table, the way a caller of the table would. The
// cast is unchecked, so F must be the function type that belongs to ulIndex. An index missing from
// the table gives null, which the tests would call directly.
template <class F>
F Hook(ULONG ulIndex) {
  const DRVFN* kpTable = RenPsHookTable();
  for (ULONG i = 0; i < RenPsHookCount(); ++i)
    if (kpTable[i].iFunc == ulIndex) return reinterpret_cast<F>(kpTable[i].pfn);
  return nullptr;
}

// Links surface, DEVOBJ and PDEV as the hooks expect them, with the simulated core functions in
// the PDEV's table. A hook gets only the surface and reaches everything else through it.
class OemRenderHooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gOemHookCore = OemHookCoreCalls();
    m_oDevmode.dmSize = sizeof(DEVMODEW);
    // The chain a hook follows is surface.dhpdev to the DEVOBJ, then pdevOEM to the PDEV. The last
    // test breaks each of these two links in turn.
    m_oDevobj.pdevOEM = &m_oPdev;
    m_oDevobj.pPublicDM = &m_oDevmode;
    m_oSurface.dhpdev = &m_oDevobj;
    m_oPdev.m_pOemDriverPS = &m_oSpool;
    // The hooks call the core driver through these saved pointers, so each hook used by a test
    // needs its slot filled here.
    Save(XOemPdevPs::CORE_COPYBITS, &CoreCopyBits);
    Save(XOemPdevPs::CORE_TEXTOUT, &CoreTextOut);
    Save(XOemPdevPs::CORE_FILLPATH, &CoreFillPath);
    Save(XOemPdevPs::CORE_QUERYDEVICESUPPORT, &CoreQueryDeviceSupport);
    Save(XOemPdevPs::CORE_STARTPAGE, &CorePage);
    Save(XOemPdevPs::CORE_SENDPAGE, &CorePage);
    Save(XOemPdevPs::CORE_STARTDOC, &CoreStartDoc);
    Save(XOemPdevPs::CORE_ENDDOC, &CoreEndDoc);
    Save(XOemPdevPs::CORE_ESCAPE, &CoreEscape);
  }
  // Stores the function under the generic PFN type. Calling it is valid only after a cast back to
  // its real signature.
  template <class F>
  void Save(XOemPdevPs::CoreFunction e, F pfn) {
    m_oPdev.m_apfnCoreFunctions[e] = reinterpret_cast<PFN>(pfn);
  }
  // Gives -1 for an item that is not stored, so a missing item cannot pass for a count of 0.
  LONG Item(LONG lId) {
    LONG l = -1;
    return m_oPdev.GetLongItem(lId, l) ? l : -1;
  }
  // Tells only whether the item exists; its content is dropped.
  bool HasItem(LONG lId) {
    ByteBuffer o;
    return m_oPdev.GetItem(lId, o);
  }
  void StartPage() { EXPECT_TRUE(Hook<PFN_DrvStartPage>(INDEX_DrvStartPage)(&m_oSurface)); }
  void SendPage() { EXPECT_TRUE(Hook<PFN_DrvSendPage>(INDEX_DrvSendPage)(&m_oSurface)); }
  // Only the surface is real. The null arguments do no harm in the simulated text function, which
  // looks at none of them.
  void Text() {
    EXPECT_TRUE(Hook<PFN_DrvTextOut>(INDEX_DrvTextOut)(&m_oSurface, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                         nullptr, nullptr, nullptr, 0));
  }

  DEVMODEW m_oDevmode{};
  DEVOBJ m_oDevobj{};
  SURFOBJ m_oSurface{};
  XOemPdevPs m_oPdev;
  OemHookSpool m_oSpool;
};

// Item 17 counts every page sent, while item 48 holds the number of the last page with marks. Over
// the four pages item 17 is checked as 1, 2, 3 for the first three, and item 48 goes 1, 1, 1, 4.
TEST_F(OemRenderHooksTest, TrailingPagesWithoutMarksAreNotCounted) {
  // Page 1 has text, pages 2 and 3 nothing (a device-support query marks nothing).
  const LONG kalExpected[] = {1, 1, 1};
  for (int iPage = 0; iPage < 3; ++iPage) {
    StartPage();
    if (iPage == 0) Text();
    // The query runs on all three pages, so pages 2 and 3 do reach the core driver through a hook
    // and still have to stay unmarked.
    EXPECT_TRUE(Hook<PFN_DrvQueryDeviceSupport>(INDEX_DrvQueryDeviceSupport)(&m_oSurface, nullptr, nullptr, 0, 0,
                                                                              nullptr, 0, nullptr));
    SendPage();
    EXPECT_EQ(kalExpected[iPage], Item(48)) << iPage;
    EXPECT_EQ(iPage + 1, Item(17));
  }
  // A later fill marks page 4: all four count.
  StartPage();
  EXPECT_TRUE(Hook<PFN_DrvFillPath>(INDEX_DrvFillPath)(&m_oSurface, nullptr, nullptr, nullptr, nullptr, 0, 0));
  SendPage();
  // The blank pages 2 and 3 are counted after all once a marked page follows them, so the item
  // jumps from 1 to 4.
  EXPECT_EQ(4, Item(48));
  EXPECT_EQ(&m_oSurface, gOemHookCore.psoLast);
  // Each page makes three calls: start, query or fill, and send. The text on page 1 adds one,
  // which gives 13.
  EXPECT_EQ(4 * 3 + 1, gOemHookCore.iCalls);
}

TEST_F(OemRenderHooksTest, DocumentWithoutJobIdStoresNoIdAndEndsWithOneEndOfJobByte) {
  // Job id 0 means no job id. The name is passed all the same, to show that neither the id (item
  // 16) nor a name (item 7) is stored without one.
  ASSERT_TRUE(Hook<PFN_DrvStartDoc>(INDEX_DrvStartDoc)(&m_oSurface, const_cast<LPWSTR>(u"Doc"), 0));
  EXPECT_FALSE(HasItem(16));
  EXPECT_FALSE(HasItem(7));
  EXPECT_TRUE(m_oPdev.m_fNoJobId);
  m_oPdev.SetLongItem(5, 1);  // post-processed, no EMF spooling
  m_oPdev.m_fEmfDisabled = true;
  // Item 1 holds the DEVMODE and is the one item expected to survive the end of the document.
  m_oPdev.SetItem(1, ByteBuffer(reinterpret_cast<const BYTE*>(&m_oDevmode), sizeof(m_oDevmode)));
  ASSERT_TRUE(Hook<PFN_DrvEndDoc>(INDEX_DrvEndDoc)(&m_oSurface, 0));
  // The braces make a vector of one byte with the value 4, not a vector of four bytes.
  EXPECT_EQ(std::vector<BYTE>{0x04}, m_oSpool.m_vBytes);
  // The job's items go, its DEVMODE stays; the counts start again.
  EXPECT_FALSE(HasItem(5));
  // Item 9 records that the end-of-job byte has been written. It has to go with the job, or the
  // next job on this PDEV would get no byte.
  EXPECT_FALSE(HasItem(9));
  EXPECT_TRUE(HasItem(1));
  EXPECT_FALSE(m_oPdev.m_fNoJobId);
  EXPECT_EQ(0, m_oPdev.m_lJobPageCount);
}

TEST_F(OemRenderHooksTest, DocumentWithJobIdStoresTheIdAndAName) {
  // A job id other than 0 is stored in item 16 as given. For the name in item 7 only its presence
  // is checked.
  ASSERT_TRUE(Hook<PFN_DrvStartDoc>(INDEX_DrvStartDoc)(&m_oSurface, const_cast<LPWSTR>(u"Report"), 41));
  EXPECT_EQ(41, Item(16));
  EXPECT_TRUE(HasItem(7));
  EXPECT_FALSE(m_oPdev.m_fNoJobId);
  EXPECT_EQ(1, gOemHookCore.iCalls);
}

// The byte is due only when item 5 marks the job as redirected and item 9 does not yet say it was
// written. Of the three cases, only the first meets both conditions.
TEST_F(OemRenderHooksTest, EndOfJobByteForRedirectedJobsIsWrittenOnce) {
  struct Case {
    bool fRedirected;
    bool fAlreadyWritten;
    size_t cBytes;
  };
  // The cases share one PDEV, so they also rely on DrvEndDoc clearing items 5 and 9. Left over
  // from the second case, item 5 would make the third look redirected.
  for (const Case& k : {Case{true, false, 1}, Case{true, true, 0}, Case{false, false, 0}}) {
    // The spool double is not cleared by the end of a document, so it is emptied by hand for each
    // case.
    m_oSpool.m_vBytes.clear();
    ASSERT_TRUE(Hook<PFN_DrvStartDoc>(INDEX_DrvStartDoc)(&m_oSurface, nullptr, 0));
    StartPage();  // the page ends the no-job-id state
    if (k.fRedirected) m_oPdev.SetLongItem(5, 1);
    if (k.fAlreadyWritten) m_oPdev.SetLongItem(9, 1);
    ASSERT_TRUE(Hook<PFN_DrvEndDoc>(INDEX_DrvEndDoc)(&m_oSurface, 0));
    EXPECT_EQ(k.cBytes, m_oSpool.m_vBytes.size()) << k.fRedirected << k.fAlreadyWritten;
  }
}

// While pass-through is disabled, a support query for one of the three pass-through escapes is
// answered with 0 and never reaches the core driver. A query for another number, such as 4119,
// goes through and brings back the core driver's 7.
TEST_F(OemRenderHooksTest, PassThroughQueriesAreHiddenWhileDisabled) {
  struct Case {
    bool fDisabled;
    DWORD dwQueried;
    ULONG ulResult;
    bool fCoreCalled;
  };
  for (const Case& k : {Case{true, PASSTHROUGH, 0, false}, Case{true, POSTSCRIPT_INJECTION, 0, false},
                        Case{true, SPCLPASSTHROUGH2, 0, false}, Case{true, 4119, 7, true},
                        Case{false, PASSTHROUGH, 7, true}}) {
    gOemHookCore.iCalls = 0;
    m_oPdev.m_fPassThroughDisabled = k.fDisabled;
    // QUERYESCSUPPORT takes the escape number in question from its input buffer. The copy is
    // needed because that buffer is passed as a non-const pointer.
    DWORD dwIn = k.dwQueried;
    EXPECT_EQ(k.ulResult,
              Hook<PFN_DrvEscape>(INDEX_DrvEscape)(&m_oSurface, QUERYESCSUPPORT, sizeof(dwIn), &dwIn, 0, nullptr))
        << k.dwQueried;
    EXPECT_EQ(k.fCoreCalled ? 1 : 0, gOemHookCore.iCalls) << k.dwQueried;
  }
}

TEST_F(OemRenderHooksTest, PrivateEscapesAreAnsweredByThePlugIn) {
  auto pfnEscape = Hook<PFN_DrvEscape>(INDEX_DrvEscape);
  BYTE bOut = 0;
  // The return value 1 says the escape was handled; the answer itself, 2, goes into the one-byte
  // output buffer.
  EXPECT_EQ(1u, pfnEscape(&m_oSurface, kulRenPsEscapeOutputKind, 0, nullptr, 1, &bOut));
  EXPECT_EQ(2, bOut);
  EXPECT_EQ(0, gOemHookCore.iCalls);
  // Without an output buffer the escape is not ours: the core driver answers.
  EXPECT_EQ(7u, pfnEscape(&m_oSurface, kulRenPsEscapeOutputKind, 0, nullptr, 0, nullptr));
  EXPECT_EQ(kulRenPsEscapeOutputKind, gOemHookCore.ulLastEscape);
  // This escape answers through its return value, so it needs no output buffer, unlike the one
  // above.
  EXPECT_EQ(2u, pfnEscape(&m_oSurface, kulRenPsEscapeKind, 0, nullptr, 0, nullptr));
  for (bool fEmfDisabled : {false, true}) {
    // The flag is changed between calls on the same PDEV, so the escape has to read it anew each
    // time.
    m_oPdev.m_fEmfDisabled = fEmfDisabled;
    EXPECT_EQ(fEmfDisabled ? 1u : 0u, pfnEscape(&m_oSurface, kulRenPsEscapeEmfDisabled, 0, nullptr, 0, nullptr));
  }
}

// The injection header, then the text; the header may claim more bytes than
// the escape carries.
std::vector<BYTE> InjectionInput(WORD wPoint, WORD wPage, const char* pszText, DWORD dwClaimed) {
  // The claimed byte count is set independently of the text's real length, which lets tests
  // announce too much or too little.
  PSINJECTDATA oHeader{dwClaimed, wPoint, wPage};
  std::vector<BYTE> v(sizeof(oHeader));
  std::memcpy(v.data(), &oHeader, sizeof(oHeader));
  // The text goes in without its terminating null, so its end can be known only from the byte
  // counts.
  v.insert(v.end(), pszText, pszText + std::strlen(pszText));
  return v;
}

// Each case injects on a page of its own, so a size recorded by one case cannot be mistaken for
// the result of another.
TEST_F(OemRenderHooksTest, InjectedCustomPageSizeIsRecordedForItsPage) {
  struct Case {
    WORD wPoint;
    const char* pszText;
    bool fRecorded;
  };
  const Case kaCases[] = {
      {PSINJECT_BEGINPAGESETUP, "%%BeginFeature: *CustomPageSize True\n612 792 0 0 0\n", true},
      {PSINJECT_BEGINSETUP, "*CustomPageSize True 300.5 400", true},
      {PSINJECT_BEGINPAGESETUP, "*CustomPageSize 612 792", false},  // no "True"
      {PSINJECT_PAGENUMBER, "*CustomPageSize True 612 792", false},  // not a set-up point
      {PSINJECT_BEGINPAGESETUP, "%%BeginFeature: *PageSize A4\n", true},
      {PSINJECT_ENDSETUP, "*PageSize Env10", true},  // an envelope keyword
      {PSINJECT_BEGINPAGESETUP, "*PageSize NoSuchPaper", false},
      {PSINJECT_BEGINPAGESETUP, "*PageSize", false},
  };
  WORD wPage = 1;
  for (const Case& k : kaCases) {
    // The claim of 0xFFFFFFFF bytes is far beyond the buffer, so the hook has to limit its reading
    // to the size passed with the escape.
    std::vector<BYTE> vIn = InjectionInput(k.wPoint, wPage, k.pszText, 0xFFFFFFFFu);
    gOemHookCore.iCalls = 0;
    Hook<PFN_DrvEscape>(INDEX_DrvEscape)(&m_oSurface, POSTSCRIPT_INJECTION, static_cast<ULONG>(vIn.size()),
                                          vIn.data(), 0, nullptr);
    EXPECT_EQ(1, gOemHookCore.iCalls) << k.pszText;  // the core driver still gets it
    EXPECT_EQ(k.fRecorded, m_oPdev.m_oPdlInsertionData.HasPSInjectionPageSize(wPage)) << k.pszText;
    ++wPage;
  }
  // Cases 1, 2, 5 and 6 are recorded, in that order, and become the entries 0 to 3 checked below.
  // The assertion stops the test before a missing entry is indexed.
  ASSERT_EQ(4u, m_oPdev.m_oPdlInsertionData.m_vPageSizes.size());
  EXPECT_NEAR(612.0, m_oPdev.m_oPdlInsertionData.m_vPageSizes[0].oWidth.GetValue(Dimension::UNITS_POINTS).GetDoubleValue(), 0.01);
  // Entry 1 comes from "300.5 400": the first number is the width and the second the length, both
  // in points.
  EXPECT_NEAR(400.0, m_oPdev.m_oPdlInsertionData.m_vPageSizes[1].oLength.GetValue(Dimension::UNITS_POINTS).GetDoubleValue(), 0.01);
  // A4 and the number 10 envelope by the dictionary's sizes.
  EXPECT_NEAR(210.0, m_oPdev.m_oPdlInsertionData.m_vPageSizes[2].oWidth.GetValue(Dimension::UNITS_MMS).GetDoubleValue(), 0.01);
  EXPECT_NEAR(297.0, m_oPdev.m_oPdlInsertionData.m_vPageSizes[2].oLength.GetValue(Dimension::UNITS_MMS).GetDoubleValue(), 0.01);
  // The number 10 envelope is 9.5 inches long, and 9.5 times 72 points is 684.
  EXPECT_NEAR(684.0, m_oPdev.m_oPdlInsertionData.m_vPageSizes[3].oLength.GetValue(Dimension::UNITS_POINTS).GetDoubleValue(), 0.01);
}

// Only the announced data is read: bytes after it are not the application's
// set-up code, whatever they hold. A size line the announced count cuts
// short is a parse failure, reported, and records no size.
TEST_F(OemRenderHooksTest, InjectedDataIsReadOnlyAsFarAsItsHeaderAnnounces) {
  const char kszAnnounced[] = "%%BeginFeature: None";  // 20 bytes
  // These 28 characters follow the 20 announced ones directly, so the whole text has 48 bytes.
  const std::string ksTrailing = "*CustomPageSize True 612 792";
  const char16_t kszFailure[] = u"Error parsing the CustomPageSize info";
  struct Case {
    DWORD dwClaimed;
    bool fRecorded;
    size_t cFailures;
  };
  // With 48 bytes announced the size line is complete. With 44 it ends after "612" and lacks the
  // length; with 40 it ends after "True" and lacks both numbers. Either cut leaves a recognized
  // size line that cannot be parsed.
  const Case kaCases[] = {
      {20, false, 0},                                         // the size line follows the announced data
      {0, false, 0},                                          // nothing announced
      {static_cast<DWORD>(20 + ksTrailing.size()), true, 0},  // announced with the data
      {static_cast<DWORD>(20 + ksTrailing.size() - 4), false, 1},  // the length cut off
      {static_cast<DWORD>(20 + ksTrailing.size() - 8), false, 1},  // both numbers cut off
  };
  WORD wPage = 1;
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.dwClaimed);
    // Reports pile up across calls, so they are cleared to count the failures of this case alone.
    recordedreports::ClearReports();
    const std::string ksText = kszAnnounced + ksTrailing;
    // The buffer carries all 48 bytes in each case; only the count in the header changes.
    std::vector<BYTE> vIn = InjectionInput(PSINJECT_BEGINPAGESETUP, wPage, ksText.c_str(), k.dwClaimed);
    Hook<PFN_DrvEscape>(INDEX_DrvEscape)(&m_oSurface, POSTSCRIPT_INJECTION, static_cast<ULONG>(vIn.size()),
                                         vIn.data(), 0, nullptr);
    EXPECT_EQ(k.fRecorded, m_oPdev.m_oPdlInsertionData.HasPSInjectionPageSize(wPage));
    EXPECT_EQ(recordedreports::CountReports(kszFailure), k.cFailures);
    ++wPage;
  }
  // No page was given a size of nothing.
  for (const auto& kr : m_oPdev.m_oPdlInsertionData.m_vPageSizes) {
    EXPECT_GT(kr.oWidth.GetValue(Dimension::UNITS_POINTS).GetDoubleValue(), 0.0);
    EXPECT_GT(kr.oLength.GetValue(Dimension::UNITS_POINTS).GetDoubleValue(), 0.0);
  }
}

// While the driver collates, every page counts, and a page on another paper
// starts a new media run (read for documents started without a job id).
TEST_F(OemRenderHooksTest, DriverCollatedPagesCountAndANewPaperStartsANewMediaRun) {
  m_oPdev.m_oDriverCollation.fDriverCollationActive = true;
  // The collated count runs on across papers, while the run count falls back to 1 when the paper
  // changes: A4 gives 1 and 2, then Letter gives 1 and 2 again.
  const struct {
    short sPaper;
    DWORD dwCollated, dwInRun;
  } kPages[] = {{DMPAPER_A4, 1, 1}, {DMPAPER_A4, 2, 2}, {DMPAPER_LETTER, 3, 1}, {DMPAPER_LETTER, 4, 2}};
  for (const auto& kp : kPages) {
    SCOPED_TRACE(kp.dwCollated);
    // dmPaperSize is valid in a DEVMODE only while its DM_PAPERSIZE bit is set.
    m_oDevmode.dmFields |= DM_PAPERSIZE;
    m_oDevmode.dmPaperSize = kp.sPaper;
    // Set again for each page, because a started page ends the no-job-id state on which the media
    // run depends.
    m_oPdev.m_fNoJobId = true;
    StartPage();
    // Checked before the page is sent and with nothing drawn: under driver collation the start of
    // the page is enough to count it.
    EXPECT_EQ(kp.dwCollated, m_oPdev.m_oDriverCollation.dwCollatedPages);
    EXPECT_EQ(kp.dwInRun, m_oPdev.m_oDriverCollation.dwPagesInMediaRun);
    SendPage();
  }
}

TEST_F(OemRenderHooksTest, HookWithoutPdevReportsAndLeavesTheCoreAlone) {
  recordedreports::ClearReports();
  m_oDevobj.pdevOEM = nullptr;
  EXPECT_FALSE(Hook<PFN_DrvCopyBits>(INDEX_DrvCopyBits)(&m_oSurface, nullptr, nullptr, nullptr, nullptr, nullptr));
  // A zeroed surface has a null dhpdev, so here the chain breaks one step earlier than with the
  // null pdevOEM above.
  SURFOBJ oNoDevobj{};
  EXPECT_FALSE(Hook<PFN_DrvStartPage>(INDEX_DrvStartPage)(&oNoDevobj));
  EXPECT_EQ(0, gOemHookCore.iCalls);
  // The report is recognized by the text of the expression that was null. At least one is asked
  // for, so a hook may report the same null more than once.
  EXPECT_GE(recordedreports::CountReports(u"pdevobj->pdevOEM"), 1u);
  EXPECT_GE(recordedreports::CountReports(u"pso->dhpdev"), 1u);
}

}  // namespace
