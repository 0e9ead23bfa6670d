// The PostScript rendering plug-in's module and object: the class factory,
// the module counts, the trackers and their janitors, GetInfo, the helper
// interfaces the core driver publishes, the hook table and the PDEV's life;
// and the built module, loaded as the core PostScript driver loads it: its
// exports hand out the factory of the rendering class only, and it unloads
// with an object its host never released.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ApplicationFeatureServices.h"
#include "AttributeBytesBooleanValue.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesStringValue.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesValueId.h"
#include "ClassFactory.h"
#include "CodeModules.h"
#include "CoreDriverDevmode.h"
#include "CoreDriverPs.h"
#include "DataModelIds.h"
#include "LastError.h"
#include "OrdanUiClassFactory.h"
#include "OrdanUtilities.h"
#include "PersistentAttributes.h"
#include "PjlPostScriptJob.h"
#include "PrintCoreHelper.h"
#include "PrintOemPS.h"
#include "PrintOemUI.h"
#include "PrintTicketProvider.h"
#include "RecordedReports.h"
#include "RenPs.h"
#include "RenPsDdiHooks.h"
#include "RenPsModule.h"
#include "Spooler.h"
#include "TestProcess.h"
#include "WorkflowTestSupport.h"
#include "XDevmode.h"
#include "XDevmodeBytes.h"
#include "XOemPdevPs.h"

namespace {

// A core driver's helper object answering the interfaces it is given.
class OemRenderHelperDouble : public IPrintOemDriverPS {
 public:
  // The two flags pick which interface ids QueryInterface answers, so one class can stand for a
  // driver offering the PostScript helper alone or the core helper alone.
  OemRenderHelperDouble(bool fDriverPs, bool fCoreHelper) : m_fDriverPs(fDriverPs), m_fCoreHelper(fCoreHelper) {}
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    // Just these two ids are compared, so IID_IUnknown is refused like any other id. A granted id
    // costs one reference, which the plug-in must give back.
    if ((m_fDriverPs && IsEqualGUID(riid, IID_IPrintOemDriverPS)) ||
        (m_fCoreHelper && IsEqualGUID(riid, IID_IPrintCoreHelper))) {
      *ppv = this;
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  // The count is plain bookkeeping: Release at 0 deletes nothing, because the tests create these
  // doubles on the stack. They must therefore outlive the plug-in object that keeps them.
  ULONG AddRef() override { return static_cast<ULONG>(++m_cRef); }
  ULONG Release() override { return static_cast<ULONG>(--m_cRef); }
  HRESULT DrvGetDriverSetting(void*, PCSTR, void*, DWORD, PDWORD, PDWORD) override { return E_NOTIMPL; }
  // Collects the bytes and claims that the whole block was written, so a caller that compares the
  // two sizes sees no short write.
  HRESULT DrvWriteSpoolBuf(PDEVOBJ, void* pBuffer, DWORD cbSize, DWORD* pdwBytesWritten) override {
    const BYTE* kpb = static_cast<const BYTE*>(pBuffer);
    m_vWritten.insert(m_vWritten.end(), kpb, kpb + cbSize);
    if (pdwBytesWritten != nullptr) *pdwBytesWritten = cbSize;
    return S_OK;
  }
  // Starts at 1 for the test's own reference. A plug-in that keeps the helper raises it to 2, and
  // a helper that was refused or given back stands at 1 again.
  LONG m_cRef = 1;
  std::vector<BYTE> m_vWritten;

 private:
  bool m_fDriverPs;
  bool m_fCoreHelper;
};

// Returns the plug-in with one reference that the caller must release, or null after a recorded
// failure. The checks are EXPECT and not ASSERT because a fatal googletest assertion can't be used
// in a function that returns a value.
IPrintOemPS2* CreateRenPsThroughFactory() {
  IClassFactory* pFactory = nullptr;
  EXPECT_EQ(S_OK, RenPsGetClassObject(CLSID_OEMRENDER, IID_IClassFactory, reinterpret_cast<void**>(&pFactory)));
  if (pFactory == nullptr) return nullptr;
  IPrintOemPS2* pPlugIn = nullptr;
  EXPECT_EQ(S_OK, pFactory->CreateInstance(nullptr, IID_IPrintOemPS2, reinterpret_cast<void**>(&pPlugIn)));
  // The factory is let go before the object is returned, so the plug-in must live on without it.
  pFactory->Release();
  return pPlugIn;
}

}  // namespace

TEST(OemRenderFactory, ClassFactoryOfTheRenderingClassOnly) {
  IClassFactory* pFactory = nullptr;
  ASSERT_EQ(S_OK, RenPsGetClassObject(CLSID_OEMRENDER, IID_IClassFactory, reinterpret_cast<void**>(&pFactory)));
  ASSERT_NE(nullptr, pFactory);
  // The factory comes with one reference, so the returned counts run 2, 1, 0. After the 0 the
  // pointer must not be used again.
  EXPECT_EQ(2u, pFactory->AddRef());
  EXPECT_EQ(1u, pFactory->Release());
  EXPECT_EQ(0u, pFactory->Release());

  // A made-up value shows whether the refused call touches the output. RenPsGetClassObject leaves
  // it as it was, unlike the factory's CreateInstance, which stores null when it refuses an
  // interface.
  void* pvUntouched = reinterpret_cast<void*>(0x1234);
  EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE, RenPsGetClassObject(CLSID_OEMUI, IID_IClassFactory, &pvUntouched));
  EXPECT_EQ(reinterpret_cast<void*>(0x1234), pvUntouched);
}

TEST(OemRenderFactory, ObjectLivesOnlyForAnInterfaceItAnswers) {
  IClassFactory* pFactory = nullptr;
  // The factory is asked for as IUnknown here, so this line also covers the second interface id it
  // answers.
  ASSERT_EQ(S_OK, RenPsGetClassObject(CLSID_OEMRENDER, IID_IUnknown, reinterpret_cast<void**>(&pFactory)));
  // Both counts belong to the whole module, so the checks below compare with these starting values
  // and don't assume 0.
  const size_t kcTracked = GetRenPsTracker().GetTrackedCount();
  const LONG klLive = glRenPsObjectCount.load();
  struct Case {
    const IID* pIid;
    HRESULT hr;
  };
  // The two refused interfaces come first, then the three that are answered. Asking for the base
  // IID_IPrintOemPS must work as well as for IID_IPrintOemPS2.
  for (const Case& k : {Case{&IID_IPrintOemUI, E_NOINTERFACE}, Case{&IID_IPrintOemDriverPS, E_NOINTERFACE},
                        Case{&IID_IPrintOemPS, S_OK}, Case{&IID_IPrintOemPS2, S_OK}, Case{&IID_IUnknown, S_OK}}) {
    // Starts non-null, so that a null afterwards proves CreateInstance cleared it.
    void* pv = reinterpret_cast<void*>(1);
    EXPECT_EQ(k.hr, pFactory->CreateInstance(nullptr, *k.pIid, &pv));
    if (k.hr != S_OK) {
      EXPECT_EQ(nullptr, pv);
      // A refused interface must leave nothing behind, neither in the tracker nor in the object
      // count. Otherwise RenPsCanUnloadNow would go on answering S_FALSE for an object nobody can
      // release.
      EXPECT_EQ(kcTracked, GetRenPsTracker().GetTrackedCount());
      EXPECT_EQ(klLive, glRenPsObjectCount.load());
    } else {
      ASSERT_NE(nullptr, pv);
      EXPECT_EQ(kcTracked + 1, GetRenPsTracker().GetTrackedCount());
      // The interfaces answered here all derive from IUnknown, so one cast serves the three cases.
      // This is the last reference: the object must leave the tracker itself, or the janitor would
      // later release it a second time.
      static_cast<IUnknown*>(pv)->Release();
      EXPECT_EQ(kcTracked, GetRenPsTracker().GetTrackedCount());
    }
  }
  void* pv = nullptr;
  // Any non-null outer object asks for aggregation. The factory's own pointer is used just because
  // it is at hand.
  EXPECT_EQ(CLASS_E_NOAGGREGATION, pFactory->CreateInstance(reinterpret_cast<IUnknown*>(pFactory), IID_IPrintOemPS, &pv));
  pFactory->Release();
}

TEST(OemRenderFactory, ModuleUnloadsOnlyWithoutObjectsAndLocks) {
  // A precondition as much as a check: an object or lock left over from an earlier test in this
  // process would make the later answers meaningless.
  ASSERT_EQ(S_OK, RenPsCanUnloadNow());
  IPrintOemPS2* pPlugIn = CreateRenPsThroughFactory();
  ASSERT_NE(nullptr, pPlugIn);
  EXPECT_EQ(S_FALSE, RenPsCanUnloadNow());
  pPlugIn->Release();
  EXPECT_EQ(S_OK, RenPsCanUnloadNow());

  IClassFactory* pFactory = nullptr;
  ASSERT_EQ(S_OK, RenPsGetClassObject(CLSID_OEMRENDER, IID_IClassFactory, reinterpret_cast<void**>(&pFactory)));
  // The lock is counted for the module and not for the factory that set it: the factory is
  // released next, and the module must still refuse to unload.
  EXPECT_EQ(S_OK, pFactory->LockServer(TRUE));
  pFactory->Release();
  EXPECT_EQ(S_FALSE, RenPsCanUnloadNow());
  // A second factory takes back the lock set through the first one, which works because both
  // change the same module count.
  ASSERT_EQ(S_OK, RenPsGetClassObject(CLSID_OEMRENDER, IID_IClassFactory, reinterpret_cast<void**>(&pFactory)));
  EXPECT_EQ(S_OK, pFactory->LockServer(FALSE));
  pFactory->Release();
  EXPECT_EQ(S_OK, RenPsCanUnloadNow());
}

TEST(OemRenderFactory, JanitorsDeleteLeftPdevsAndReleaseLeftObjects) {
  const LONG klLive = glRenPsObjectCount.load();
  {
    // Trackers of the test's own, not the module's, so that leaving the block runs their
    // destructors and with them the clean-up of whatever is still tracked.
    ObjectTrackerAndJanitor<XOemPdevPs> oPdevs(u"RenPS Plug-in");
    oPdevs.StartTrackingThisObject(new XOemPdevPs());  // its DisablePDEV never came
    oPdevs.StartTrackingThisObject(new XOemPdevPs());
    EXPECT_EQ(2u, oPdevs.GetTrackedCount());
    ObjectTrackerAndJanitor<RenPs> oObjects(u"RenPS Plug-in");
    // The object holds the one reference it was created with. The janitor has to give that one
    // back for the object to be deleted.
    oObjects.StartTrackingThisObject(new RenPs());  // the host never released it
    // One more and not three: glRenPsObjectCount counts the plug-in objects, while the two PDEVs
    // tracked above don't enter it.
    EXPECT_EQ(klLive + 1, glRenPsObjectCount.load());
  }
  // The leak checker of the sanitizer build judges the deletion of the PDEVs.
  EXPECT_EQ(klLive, glRenPsObjectCount.load());
}

TEST(OemRenderObject, GetInfoAnswers) {
  // Created without the factory, so it starts with the one reference that the final Release gives
  // back. Other tests of this file follow the same pattern.
  RenPs* poRenPs = new RenPs();
  struct Case {
    DWORD dwMode;
    DWORD cbBuffer;
    HRESULT hr;
    // The size GetInfo must report, on failures too: the signature asked with a 3-byte buffer
    // fails but still says 4, so that a host can come back with enough room.
    DWORD dwNeeded;
    DWORD dwLastError;  // 0: not set
    // What the buffer holds afterwards. It starts at 0, so a 0 in the failing rows shows that
    // nothing was stored.
    DWORD dwAnswer;
  };
  // The failing rows differ in how they fail. Publisher info asks for 8 bytes and sets no last
  // error, a short buffer sets ERROR_INSUFFICIENT_BUFFER, and a mode the plug-in doesn't answer
  // needs 0 bytes and sets ERROR_INVALID_PARAMETER.
  const Case kaCases[] = {
      {OEMGI_GETSIGNATURE, 4, S_OK, 4, 0, 0x4F444E31},
      {OEMGI_GETVERSION, 4, S_OK, 4, 0, 1},
      {OEMGI_GETREQUESTEDHELPERINTERFACES, 4, S_OK, 4, 0, 1},
      {OEMGI_GETPUBLISHERINFO, 4, E_FAIL, 8, 0, 0},
      {OEMGI_GETSIGNATURE, 3, E_FAIL, 4, ERROR_INSUFFICIENT_BUFFER, 0},
      {OEMGI_GETINTERFACEVERSION, 4, E_FAIL, 0, ERROR_INVALID_PARAMETER, 0},
  };
  for (const Case& k : kaCases) {
    // The last error outlives a call, so without this reset a value from the previous row would be
    // read as this row's.
    SetLastError(0);
    DWORD dwBuffer = 0;
    DWORD dwNeeded = 0;
    EXPECT_EQ(k.hr, poRenPs->GetInfo(k.dwMode, &dwBuffer, k.cbBuffer, &dwNeeded)) << k.dwMode;
    EXPECT_EQ(k.dwNeeded, dwNeeded) << k.dwMode;
    EXPECT_EQ(k.dwLastError, GetLastError()) << k.dwMode;
    EXPECT_EQ(k.dwAnswer, dwBuffer) << k.dwMode;
  }
  DWORD dwBuffer = 0;
  // The buffer is large enough here; the missing place for the needed size alone makes the call
  // fail.
  EXPECT_EQ(E_FAIL, poRenPs->GetInfo(OEMGI_GETSIGNATURE, &dwBuffer, 4, nullptr));
  poRenPs->Release();
}

TEST(OemRenderObject, PublishedHelpersAreKeptOnceEach) {
  RenPs* poRenPs = new RenPs();
  // Each double offers one helper, so the two publish calls below must add to each other: the
  // second must not push out what the first one left.
  OemRenderHelperDouble oDriverPs(true, false);
  OemRenderHelperDouble oCoreHelper(false, true);
  EXPECT_EQ(S_OK, poRenPs->PublishDriverInterface(&oDriverPs));
  EXPECT_EQ(&oDriverPs, poRenPs->GetOemDriverPS());
  EXPECT_EQ(S_OK, poRenPs->PublishDriverInterface(&oCoreHelper));
  EXPECT_NE(nullptr, poRenPs->GetCoreHelper());
  // A helper already kept: a second one offering only the PostScript helper fails.
  OemRenderHelperDouble oSecond(true, false);
  EXPECT_EQ(E_FAIL, poRenPs->PublishDriverInterface(&oSecond));
  // The refused helper is back at the test's own reference, so whatever the plug-in took while
  // asking it was given back.
  EXPECT_EQ(1, oSecond.m_cRef);
  // Two references: the test's and the one the plug-in keeps. A higher number would mean that the
  // failed second publish took another.
  EXPECT_EQ(2, oDriverPs.m_cRef);
  // DisableDriver, and not the final Release, must let go of both helpers: the counts are checked
  // while the plug-in object is still alive.
  EXPECT_EQ(S_OK, poRenPs->DisableDriver());
  EXPECT_EQ(nullptr, poRenPs->GetOemDriverPS());
  EXPECT_EQ(nullptr, poRenPs->GetCoreHelper());
  EXPECT_EQ(1, oDriverPs.m_cRef);
  EXPECT_EQ(1, oCoreHelper.m_cRef);
  poRenPs->Release();
}

TEST(OemRenderObject, EnableDriverHandsOutTheHookTable) {
  RenPs* poRenPs = new RenPs();
  DRVENABLEDATA oData{};
  EXPECT_EQ(S_OK, poRenPs->EnableDriver(PRINTER_OEMINTF_VERSION, sizeof(oData), &oData));
  EXPECT_EQ(PRINTER_OEMINTF_VERSION, oData.iDriverVersion);
  // Fatal on purpose of the loop below, which reads 18 entries and would run past a shorter table.
  ASSERT_EQ(18u, oData.c);
  // The table is compared entry by entry, so adding, removing or moving a hook in the plug-in
  // means changing this list and both 18s.
  const ULONG kaulOrder[] = {19, 18, 20, 23, 14, 15, 16, 33, 32, 24, 35, 34, 69, 70, 74, 71, 68, 76};
  for (ULONG i = 0; i < 18; ++i) {
    EXPECT_EQ(kaulOrder[i], oData.pdrvfn[i].iFunc) << i;
    EXPECT_NE(nullptr, oData.pdrvfn[i].pfn) << i;
  }
  poRenPs->Release();
}

// The first block is each job's own: a job whose PDEV writes after another
// job's (a side job printed through the object first, or an earlier document
// of the same PDEV) is still marked for its post-processing.
TEST(OemRenderObject, EachJobsFirstBlockMarksItsOwnRedirection) {
  struct Case {
    const char* pszWhat;
    bool fSamePdev;
    LONG lFirstJobId, lSecondJobId;
  };
  for (const Case& k : {Case{"a side job of another PDEV first", false, 7, 8},
                        Case{"an earlier document of the same PDEV", true, 7, 8},
                        Case{"another PDEV without job ids", false, 0, 0}}) {
    // A new object for each case, because the record of the first write is kept in the plug-in
    // object and would carry over.
    RenPs* poRenPs = new RenPs();
    XOemPdevPs oFirst, oSecond;
    // With fSamePdev both device objects lead to oFirst, so the job id alone tells the second
    // document from the first.
    XOemPdevPs& roSecond = k.fSamePdev ? oFirst : oSecond;
    DEVOBJ oFirstDevobj{}, oSecondDevobj{};
    oFirstDevobj.pdevOEM = &oFirst;
    oSecondDevobj.pdevOEM = &roSecond;
    BYTE abBlock[4] = {'%', '!', 'P', 'S'};
    DWORD dwWritten = 0;
    // Item 16 holds the job id. A 0 in the table leaves it out, so in the last case the two jobs
    // differ by nothing but their PDEV.
    if (k.lFirstJobId != 0) oFirst.SetLongItem(16, k.lFirstJobId);
    // Neither booklet nor another reason to redirect is set yet, so this first block must leave
    // item 5, the redirection mark, absent.
    poRenPs->WritePrinter(&oFirstDevobj, abBlock, sizeof(abBlock), &dwWritten);
    ByteBuffer oItem;
    EXPECT_FALSE(oFirst.GetItem(5, oItem)) << k.pszWhat;
    if (k.lSecondJobId != 0) roSecond.SetLongItem(16, k.lSecondJobId);
    // Set after the first job's block has passed. Item 5 can now appear just if the plug-in
    // examines the next block as a first one again: in the second case the id going from 7 to 8
    // must bring that about.
    roSecond.SetLongItem(8, 1);  // booklet
    poRenPs->WritePrinter(&oSecondDevobj, abBlock, sizeof(abBlock), &dwWritten);
    EXPECT_TRUE(roSecond.GetItem(5, oItem)) << k.pszWhat;
    EXPECT_TRUE(poRenPs->IsFirstWriteDone());
    poRenPs->Release();
  }
}

TEST(OemRenderObject, WatermarkSideJobNeverMarksRedirection) {
  struct Case {
    LONG lSideJob;
    LONG lBooklet;
    LONG lEcoNup;
    bool fRedirected;
  };
  // The first two rows carry a reason to redirect, booklet or item 32, and are held back by the
  // side-job item 11. The next two have the same reasons without it and are redirected. The last
  // has no reason at all.
  for (const Case& k : {Case{1, 1, 0, false}, Case{1, 0, 1, false}, Case{0, 1, 0, true}, Case{0, 0, 1, true},
                        Case{0, 0, 0, false}}) {
    RenPs* poRenPs = new RenPs();
    XOemPdevPs oPdev;
    oPdev.SetLongItem(11, k.lSideJob);
    oPdev.SetLongItem(8, k.lBooklet);
    oPdev.SetLongItem(32, k.lEcoNup);
    DEVOBJ oDevobj{};
    oDevobj.pdevOEM = &oPdev;
    BYTE abBlock[4] = {'%', '!', 'P', 'S'};
    DWORD dwWritten = 0;
    // If an empty block counted, the decision would be spent before any data came.
    poRenPs->WritePrinter(&oDevobj, abBlock, 0, &dwWritten);  // an empty block is not the first write
    EXPECT_FALSE(poRenPs->IsFirstWriteDone());
    poRenPs->WritePrinter(&oDevobj, abBlock, sizeof(abBlock), &dwWritten);
    EXPECT_TRUE(poRenPs->IsFirstWriteDone());
    ByteBuffer oItem;
    // The three numbers are printed without a gap, so a failure that shows 110 means side job 1,
    // booklet 1, item 32 at 0.
    EXPECT_EQ(k.fRedirected, oPdev.GetItem(5, oItem)) << k.lSideJob << k.lBooklet << k.lEcoNup;
    poRenPs->Release();
  }
}

// A printer whose driver lists this code's library (the handle test looks
// for it) and no workflow library.
class OemRenderPdevTest : public workflowtest::WorkflowBindingTest {
 protected:
  void SetUp() override {
    // The base class goes first, since the printer is added on top of what it sets up.
    WorkflowBindingTest::SetUp();
    m_hPrinter = AddPrinterWithFiles({u"C:\\D\\core.dll", ThisCodeLibraryFile()});
    ASSERT_NE(nullptr, m_hPrinter);
    m_oDevmode.dmSize = sizeof(DEVMODEW);
    m_oDevmode.dmCopies = 1;
    m_oDevobj.hPrinter = m_hPrinter;
    m_oDevobj.pPublicDM = &m_oDevmode;
    // Drops reports made while setting up, so that the counts in the tests cover the tests' own
    // calls.
    recordedreports::ClearReports();
  }
  HANDLE m_hPrinter = nullptr;
  DEVMODEW m_oDevmode{};
  DEVOBJ m_oDevobj{};
};

// Serves by its address: a core driver table lists it, and the test looks for that address among
// the functions the PDEV saved.
BOOL OemRenderCoreStartPage(SURFOBJ*) { return TRUE; }

// The job's image compression decides whether the PDEV's JPEG filter runs;
// a DEVMODE without private settings leaves it off.
TEST_F(OemRenderPdevTest, EnablePdevSetsUpTheJpegFilterFromTheJobsImageCompression) {
  struct Case {
    const char* pszWhat;
    bool fPrivatePart;
    LONG lCompression;
    bool fEnabled;
  };
  // Two compression levels switch the filter on and the disabled value switches it off. That last
  // row differs from the first: the setting is present there and says no.
  for (const Case& k : {Case{"no private settings", false, 0, false}, Case{"good", true, 11031, true},
                        Case{"best", true, 11033, true}, Case{"disabled", true, 11029, false}}) {
    CoreDriverDevmode oDm(CoreDriverKind::PostScript, 724, static_cast<WORD>(xdevmodebytes::kcbPart));
    if (k.fPrivatePart) {
      // The plug-in's private part is laid directly behind the core driver's part of the same
      // buffer, where XDevmode then finds it.
      const std::vector<uint8_t> kvPart = xdevmodebytes::Part({});
      std::copy(kvPart.begin(), kvPart.end(), oDm.CorePart() + oDm.CorePartSize());
      // XDevmode works on oDm's own buffer, so the list set here is seen by EnablePDEV through
      // oDm.Get() below.
      XDevmode oXDm(oDm.Get());
      AttributeBytesIndexedList oList;
      oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_IMAGE_COMPRESSION),
                              AttributeBytesOptionValue(AttributeBytesValueId(k.lCompression)));
      oXDm.SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oList);
    }
    // A copy, so that the PDEV pointer stored further down doesn't stay in the fixture's device
    // object for the next case.
    DEVOBJ oDevobj = m_oDevobj;
    oDevobj.pPublicDM = k.fPrivatePart ? oDm.Get() : &m_oDevmode;
    RenPs* poRenPs = new RenPs();
    OemRenderHelperDouble oDriverPs(true, false);
    ASSERT_EQ(S_OK, poRenPs->PublishDriverInterface(&oDriverPs));
    DEVINFO oDevInfo{};
    void* pvPdev = nullptr;
    ASSERT_EQ(S_OK, poRenPs->EnablePDEV(&oDevobj, nullptr, 0, nullptr, 0, nullptr, sizeof(oDevInfo), &oDevInfo,
                                        nullptr, &pvPdev))
        << k.pszWhat;
    auto* poPdev = static_cast<XOemPdevPs*>(pvPdev);
    EXPECT_EQ(k.fEnabled, poPdev->m_oJpeg.IsEnabled()) << k.pszWhat;
    EXPECT_FALSE(poPdev->m_oJpeg.HasBufferFile()) << "made at the document start";
    // DisablePDEV finds the PDEV through this field, as a host would have filled it. Without it
    // the call would have nothing to delete.
    oDevobj.pdevOEM = pvPdev;
    EXPECT_EQ(S_OK, poRenPs->DisablePDEV(&oDevobj));
    poRenPs->Release();
  }
}

TEST_F(OemRenderPdevTest, EnableAndDisableTrackThePdev) {
  RenPs* poRenPs = new RenPs();
  OemRenderHelperDouble oDriverPs(true, false);
  ASSERT_EQ(S_OK, poRenPs->PublishDriverInterface(&oDriverPs));
  // A core driver table of one entry: StartPage must land in its slot, and the slots of functions
  // not listed, such as CopyBits, must stay null.
  DRVFN aCore[] = {{INDEX_DrvStartPage, reinterpret_cast<PFN>(&OemRenderCoreStartPage)}};
  DRVENABLEDATA oCore{0x10000, 1, aCore};
  DEVINFO oDevInfo{};
  GDIINFO oGdiInfo{};
  void* pvPdev = nullptr;
  // The PDEV tracker is shared by the whole module, so the growth by one is measured from here.
  const size_t kcTracked = GetRenPsPdevTracker().GetTrackedCount();
  ASSERT_EQ(S_OK, poRenPs->EnablePDEV(&m_oDevobj, const_cast<LPWSTR>(u"Printer A"), 0, nullptr,
                                      sizeof(oGdiInfo), &oGdiInfo, sizeof(oDevInfo), &oDevInfo, &oCore, &pvPdev));
  ASSERT_NE(nullptr, pvPdev);
  EXPECT_EQ(kcTracked + 1, GetRenPsPdevTracker().GetTrackedCount());
  auto* poPdev = static_cast<XOemPdevPs*>(pvPdev);
  EXPECT_EQ(&oDriverPs, poPdev->m_pOemDriverPS);
  EXPECT_EQ(0x200u, poPdev->m_ullOptions);
  // Only the function the core driver listed is saved.
  EXPECT_EQ(reinterpret_cast<PFN>(&OemRenderCoreStartPage), poPdev->m_apfnCoreFunctions[XOemPdevPs::CORE_STARTPAGE]);
  EXPECT_EQ(nullptr, poPdev->m_apfnCoreFunctions[XOemPdevPs::CORE_COPYBITS]);
  ByteBuffer oItem;
  // Item 1 is the PDEV's copy of the job's DEVMODE. The fixture's has no driver extra bytes, so
  // its length is just the public structure.
  ASSERT_TRUE(poPdev->GetItem(1, oItem));
  EXPECT_EQ(sizeof(DEVMODEW), oItem.getDword());
  // No workflow bound for this printer: reported, the call goes on.
  EXPECT_GE(recordedreports::CountReports(u"Unable to get a workflow object in RenPs::EnablePDEV()..."), 1u);
  EXPECT_FALSE(poPdev->m_fWalkup);

  m_oDevobj.pdevOEM = pvPdev;
  // DisablePDEV must do two things besides deleting: clear pdevOEM, so that no stale pointer stays
  // with the host, and take the PDEV out of the tracker, or the janitor would delete it again.
  EXPECT_EQ(S_OK, poRenPs->DisablePDEV(&m_oDevobj));
  EXPECT_EQ(nullptr, m_oDevobj.pdevOEM);
  EXPECT_EQ(kcTracked, GetRenPsPdevTracker().GetTrackedCount());
  EXPECT_EQ(S_OK, poRenPs->DisablePDEV(&m_oDevobj));  // no PDEV any more
  poRenPs->Release();
}

// The same printer with the tests' workflow library bound.
class OemRenderWorkflowPdevTest : public OemRenderPdevTest {
 protected:
  void SetUp() override {
    OemRenderPdevTest::SetUp();
    // The base class has already added a printer without the workflow library. This second one
    // lists it, and the device object has to be pointed at the new handle too.
    m_hPrinter = AddPrinterWithFiles({u"C:\\D\\core.dll", u"C:\\D\\FLOWPLUG.DLL", ThisCodeLibraryFile()});
    ASSERT_NE(nullptr, m_hPrinter);
    m_oDevobj.hPrinter = m_hPrinter;
    // The test's own handle gives access to the library's test exports and keeps the module loaded
    // until TearDown, whatever the plug-in loads and frees in between.
    m_hFlowplug = LoadLibraryExW(workflowtest::kFlowplugPath, nullptr, 0);
    ASSERT_NE(nullptr, m_hFlowplug);
  }
  void TearDown() override {
    // The workflow type is state of the library, so it is put back to 3 while the library is still
    // held; a test after this one could otherwise start with type 2.
    SetType(3);
    if (m_hFlowplug != nullptr) FreeLibrary(m_hFlowplug);
    OemRenderPdevTest::TearDown();
  }
  void SetType(DWORD dwType) {
    auto pfnSet = workflowtest::TestExport<void (*)(DWORD)>(m_hFlowplug, "TestWorkflowSetWorkflowType");
    // A fatal assertion leaves this helper only. The calling test would go on with the type set
    // before.
    ASSERT_NE(nullptr, pfnSet);
    pfnSet(dwType);
  }
  HMODULE m_hFlowplug = nullptr;
};

TEST_F(OemRenderWorkflowPdevTest, WalkupWorkflowPrintsEveryJobWithoutEmfSpooling) {
  struct Case {
    DWORD dwType;
    short sCopies;
    bool fWalkup;
  };
  // Type 2 is the walk-up workflow here. It must switch EMF spooling off with one copy as with
  // five, so the copy count plays no part.
  for (const Case& k : {Case{2, 1, true}, Case{2, 5, true}, Case{3, 1, false}}) {
    SetType(k.dwType);
    m_oDevmode.dmCopies = k.sCopies;
    RenPs* poRenPs = new RenPs();
    DEVINFO oDevInfo{};
    void* pvPdev = nullptr;
    ASSERT_EQ(S_OK, poRenPs->EnablePDEV(&m_oDevobj, nullptr, 0, nullptr, 0, nullptr, sizeof(oDevInfo), &oDevInfo,
                                        nullptr, &pvPdev));
    auto* poPdev = static_cast<XOemPdevPs*>(pvPdev);
    // GCAPS_DONTJOURNAL is how a driver tells GDI not to record the job as a metafile. The plug-in
    // must set it in the DEVINFO during EnablePDEV and remember the same decision in the PDEV.
    EXPECT_EQ(k.fWalkup, (oDevInfo.flGraphicsCaps & GCAPS_DONTJOURNAL) != 0) << k.dwType << " " << k.sCopies;
    EXPECT_EQ(k.fWalkup, poPdev->m_fWalkup);
    EXPECT_EQ(k.fWalkup, poPdev->m_fEmfDisabled);
    EXPECT_EQ(k.fWalkup, poPdev->m_fPassThroughDisabled);
    // With a workflow bound the PDEV gets product data, for walk-up and other types alike.
    EXPECT_NE(nullptr, poPdev->m_pProductData);
    m_oDevobj.pdevOEM = pvPdev;
    EXPECT_EQ(S_OK, poRenPs->DisablePDEV(&m_oDevobj));
    poRenPs->Release();
  }
}

// EMF spooling is turned off for jobs whose pages the plug-in must see:
// several copies of an N-up job on a model that does not collate in the
// driver, several copies with booklet set, and a fax job.
TEST_F(OemRenderWorkflowPdevTest, SeveralCopiesOfNupOrBookletJobsAndFaxJobsPrintWithoutEmfSpooling) {
  struct Case {
    const char* pszWhat;
    short sCopies;
    LONG lLayout;  // 0: none
    // Three states: -1 leaves the feature out of the list, while 0 puts it there with the value
    // false.
    int iBooklet;  // -1: none
    LONG lJobType; // 0: none
    bool fDisabled;
  };
  // Neighbouring rows change one thing at a time: 2-up needs a second copy, the same two copies as
  // 1-up are not enough, and booklet turns the 1-up job around when it is on. The fax job needs no
  // second copy.
  for (const Case& k : {Case{"one copy of 2-up", 1, 7241, -1, 0, false}, Case{"two copies of 2-up", 2, 7241, -1, 0, true},
                        Case{"two copies of 1-up", 2, 7240, -1, 0, false},
                        Case{"two copies, booklet on", 2, 7240, 1, 0, true},
                        Case{"two copies, booklet off", 2, 7240, 0, 0, false},
                        Case{"one copy of a fax job", 1, 7240, -1, 7894, true}}) {
    SCOPED_TRACE(k.pszWhat);
    CoreDriverDevmode oDm(CoreDriverKind::PostScript, 724, static_cast<WORD>(xdevmodebytes::kcbPart));
    const std::vector<uint8_t> kvPart = xdevmodebytes::Part({});
    std::copy(kvPart.begin(), kvPart.end(), oDm.CorePart() + oDm.CorePartSize());
    {
      XDevmode oXDm(oDm.Get());
      AttributeBytesIndexedList oList;
      // Put in for each case, so the list is not empty even where the other features are left out.
      oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_NAME), AttributeBytesStringValue(CXString(u"Job")));
      if (k.lLayout != 0)
        oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_PAGE_LAYOUT), AttributeBytesOptionValue(AttributeBytesValueId(k.lLayout)));
      if (k.iBooklet >= 0) oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_BOOKLET), AttributeBytesBooleanValue(k.iBooklet != 0));
      if (k.lJobType != 0)
        oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_TYPE), AttributeBytesOptionValue(AttributeBytesValueId(k.lJobType)));
      oXDm.SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oList);
    }
    // The number of copies is read from the public DEVMODE, not from the attribute list, so it is
    // set separately.
    oDm.Get()->dmCopies = k.sCopies;
    DEVOBJ oDevobj = m_oDevobj;
    oDevobj.pPublicDM = oDm.Get();
    RenPs* poRenPs = new RenPs();
    DEVINFO oDevInfo{};
    void* pvPdev = nullptr;
    ASSERT_EQ(S_OK, poRenPs->EnablePDEV(&oDevobj, nullptr, 0, nullptr, 0, nullptr, sizeof(oDevInfo), &oDevInfo,
                                        nullptr, &pvPdev));
    auto* poPdev = static_cast<XOemPdevPs*>(pvPdev);
    EXPECT_EQ(k.fDisabled, (oDevInfo.flGraphicsCaps & GCAPS_DONTJOURNAL) != 0);
    EXPECT_EQ(k.fDisabled, poPdev->m_fEmfDisabled);
    oDevobj.pdevOEM = pvPdev;
    EXPECT_EQ(S_OK, poRenPs->DisablePDEV(&oDevobj));
    poRenPs->Release();
  }
}

TEST_F(OemRenderPdevTest, ResetHandsTheJobStateToTheNewPdev) {
  RenPs* poRenPs = new RenPs();
  // Both PDEVs live on the stack and are in no tracker, so ResetPDEV must neither delete nor keep
  // them.
  XOemPdevPs oOld;
  XOemPdevPs oNew;
  oOld.m_lJobPageCount = 3;
  oOld.m_lBlankRunCount = 2;
  oOld.m_oDriverCollation.dwCollatedPages = 5;
  oOld.SetLongItem(16, 77);
  DEVOBJ oOldDevobj = m_oDevobj;
  oOldDevobj.pdevOEM = &oOld;
  DEVMODEW oNewDevmode = m_oDevmode;
  // The old DEVMODE says 1 copy and the new one 4, so the 4 found in item 1 below proves that the
  // new one was stored.
  oNewDevmode.dmCopies = 4;
  DEVOBJ oNewDevobj = m_oDevobj;
  oNewDevobj.pdevOEM = &oNew;
  oNewDevobj.pPublicDM = &oNewDevmode;
  EXPECT_EQ(S_OK, poRenPs->ResetPDEV(&oOldDevobj, &oNewDevobj));
  EXPECT_EQ(3, oNew.m_lJobPageCount);
  EXPECT_EQ(2, oNew.m_lBlankRunCount);
  EXPECT_EQ(5u, oNew.m_oDriverCollation.dwCollatedPages);
  ByteBuffer oItem;
  ASSERT_TRUE(oNew.GetItem(1, oItem));
  DEVMODEW oStored{};
  std::memcpy(&oStored, oItem.getLpbyte(), sizeof(oStored));
  EXPECT_EQ(4, oStored.dmCopies);
  // The job's items go on in the new PDEV.
  LONG lMoved = 0;
  EXPECT_TRUE(oNew.GetLongItem(16, lMoved));
  EXPECT_EQ(77, lMoved);
  // The list of insertions was built for the old settings, so the new PDEV must hold it as stale
  // and not as ready for use.
  EXPECT_EQ(XPdlInsertionData::LISTSTALE, oNew.m_oPdlInsertionData.m_eState);
  // The same PDEV as old and new keeps its items and takes the new DEVMODE
  // (the old one's went to the new PDEV above).
  EXPECT_FALSE(oOld.GetLongItem(16, lMoved));
  // The first reset moved item 16 out of the old PDEV, so it has to be set again before the second
  // reset can show that it survives.
  oOld.SetLongItem(16, 77);
  // With one PDEV on both sides, moving the items without a look at this case could clear what was
  // just moved.
  EXPECT_EQ(S_OK, poRenPs->ResetPDEV(&oOldDevobj, &oOldDevobj));
  LONG lJobId = 0;
  EXPECT_TRUE(oOld.GetLongItem(16, lJobId));
  EXPECT_EQ(77, lJobId);
  EXPECT_TRUE(oOld.GetItem(1, oItem));
  poRenPs->Release();
}

// The job's own private items (the model name 16 among them) stay with the
// job when the application resets its device context to a new DEVMODE.
TEST_F(OemRenderPdevTest, AResetKeepsTheJobsPrivateItemsInTheNewDevmode) {
  RenPs* poRenPs = new RenPs();
  // The text MX in UTF-16 with its terminating zero, low byte first: six bytes, compared as they
  // are at the end.
  const std::vector<uint8_t> kvModel = {'M', 0, 'X', 0, 0, 0};
  xdevmodebytes::Devmode oOldDm =
      xdevmodebytes::MakeDevmode(xdevmodebytes::Core::PostScript, 200, xdevmodebytes::Part({{16, kvModel}}));
  xdevmodebytes::Devmode oNewDm = xdevmodebytes::MakeDevmode(xdevmodebytes::Core::PostScript, 200, xdevmodebytes::Part({}));
  oNewDm.get()->dmCopies = 3;
  XOemPdevPs oOld, oNew;
  // The old settings are given twice, as the PDEV's stored job settings and as the device object's
  // public DEVMODE, both carrying item 16.
  oOld.SetItem(XOemPdev::kJobSettingsItem, ByteBuffer(oOldDm.bytes.data(), DWORD(oOldDm.bytes.size())));
  DEVOBJ oOldDevobj = m_oDevobj;
  oOldDevobj.pdevOEM = &oOld;
  oOldDevobj.pPublicDM = oOldDm.get();
  DEVOBJ oNewDevobj = m_oDevobj;
  oNewDevobj.pdevOEM = &oNew;
  oNewDevobj.pPublicDM = oNewDm.get();
  EXPECT_EQ(S_OK, poRenPs->ResetPDEV(&oOldDevobj, &oNewDevobj));
  // The result is read from the buffer the caller passed in: ResetPDEV writes the kept item into
  // the new DEVMODE itself.
  XDevmode oResult(oNewDm.get());
  const ByteBuffer* kpModel = oResult.FindItem(16);
  ASSERT_NE(nullptr, kpModel);
  EXPECT_EQ(kvModel, std::vector<uint8_t>(kpModel->begin(), kpModel->end()));
  // The merge must not go too far: the new DEVMODE's own public settings, here 3 copies, win over
  // the old job's.
  EXPECT_EQ(3, oNewDm.get()->dmCopies);
  poRenPs->Release();
}

TEST_F(OemRenderWorkflowPdevTest, ApplicationFeatureServicesAreKeptForTheSameCall) {
  RenPs* poRenPs = new RenPs();
  // The plug-in keeps ownership of the returned object, so the test doesn't delete it and drops
  // the pointer once it asks with other arguments.
  ApplicationFeatureServices* poFirst = poRenPs->GetApplicationFeatureServices(m_hPrinter, &m_oDevmode);
  ASSERT_NE(nullptr, poFirst);
  EXPECT_EQ(poFirst, poRenPs->GetApplicationFeatureServices(m_hPrinter, &m_oDevmode));
  // Equal contents at another address. The test requires a usable object for this DEVMODE and the
  // same one when the call is repeated, but says nothing about its relation to poFirst.
  DEVMODEW oOther = m_oDevmode;
  ApplicationFeatureServices* poOther = poRenPs->GetApplicationFeatureServices(m_hPrinter, &oOther);
  ASSERT_NE(nullptr, poOther);
  EXPECT_EQ(poOther, poRenPs->GetApplicationFeatureServices(m_hPrinter, &oOther));
  poRenPs->Release();
}

TEST_F(OemRenderPdevTest, InvalidPrinterHandleCreatesNoPdev) {
  RenPs* poRenPs = new RenPs();
  // An invented handle that belongs to no printer. EnablePDEV must fail before a PDEV is created,
  // so the output stays null and the tracker's count unchanged.
  m_oDevobj.hPrinter = reinterpret_cast<HANDLE>(0x4242);
  void* pvPdev = nullptr;
  DEVINFO oDevInfo{};
  const size_t kcTracked = GetRenPsPdevTracker().GetTrackedCount();
  EXPECT_EQ(E_FAIL, poRenPs->EnablePDEV(&m_oDevobj, nullptr, 0, nullptr, 0, nullptr, sizeof(oDevInfo), &oDevInfo,
                                        nullptr, &pvPdev));
  EXPECT_EQ(nullptr, pvPdev);
  EXPECT_EQ(kcTracked, GetRenPsPdevTracker().GetTrackedCount());
  EXPECT_EQ(1u, recordedreports::CountReports(u"New assertion added 29-SEP-09."));
  BOOL fDone = FALSE;
  EXPECT_EQ(E_FAIL, poRenPs->GetPDEVAdjustment(&m_oDevobj, PDEV_USE_TRUE_COLOR_TYPE, nullptr, 0, &fDone));
  EXPECT_EQ(E_FAIL, poRenPs->GetPDEVAdjustment(nullptr, PDEV_USE_TRUE_COLOR_TYPE, nullptr, 0, &fDone));
  // The good handle is put back so that the next failure can be laid to the unsupported adjustment
  // type and not to the handle.
  m_oDevobj.hPrinter = m_hPrinter;
  // The plug-in answers the paper margins and true colour only.
  EXPECT_EQ(E_FAIL, poRenPs->GetPDEVAdjustment(&m_oDevobj, PDEV_HOSTFONT_ENABLED_TYPE, nullptr, 0, &fDone));
  poRenPs->Release();
}

namespace {

// The path as the module loader sees it. SetUp puts the file at the matching place below drive_c
// of the test's root, so the two must be changed together.
constexpr const char16_t* kszInkpath = u"C:\\drivers\\ordan\\inkpath.dll";

typedef HRESULT (*OemRenderGetClassObject)(REFCLSID, REFIID, void**);
typedef HRESULT (*OemRenderCanUnloadNow)();

class OemRenderModuleTest : public recordedreports::RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    // The root has to be entered before Root() is asked. It must also be a fresh one, since
    // copy_file throws when its target exists.
    ASSERT_TRUE(m_oRoot.Enter("inkpath", u"ps-tester", true));
    const std::string kstrFolder = m_oRoot.Root() + "/drive_c/drivers/ordan";
    std::filesystem::create_directories(kstrFolder);
    std::filesystem::copy_file(ordantest::TestProgramFolder() + "/inkpath.dll", kstrFolder + "/inkpath.dll");
  }
  void TearDown() override { m_oRoot.Leave(); }
  template <class F>
  static F Export(HMODULE hModule, const char* pszName) {
    // The detour through void (*)() avoids the compiler's warning about casts between unlike
    // function types. A missing export comes back as null, which the callers check.
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(hModule, pszName)));
  }
  ordantest::FreshPlatformRoot m_oRoot;
};

TEST_F(OemRenderModuleTest, TheModuleServesTheRenderingClassAndUnloadsWithALeftObject) {
  HMODULE hModule = LoadLibraryExW(kszInkpath, nullptr, 0);
  ASSERT_NE(nullptr, hModule);
  auto pfnGet = Export<OemRenderGetClassObject>(hModule, "DllGetClassObject");
  auto pfnCanUnload = Export<OemRenderCanUnloadNow>(hModule, "DllCanUnloadNow");
  ASSERT_NE(nullptr, pfnGet);
  ASSERT_NE(nullptr, pfnCanUnload);
  void* pv = nullptr;
  EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE, pfnGet(CLSID_OEMUI, IID_IClassFactory, &pv));
  IClassFactory* pFactory = nullptr;
  ASSERT_EQ(S_OK, pfnGet(CLSID_OEMRENDER, IID_IClassFactory, reinterpret_cast<void**>(&pFactory)));
  // The same starting count as in the statically linked factory: 1 when handed out, 2 after
  // AddRef.
  EXPECT_EQ(2u, pFactory->AddRef());
  pFactory->Release();
  IPrintOemPS* pPlugIn = nullptr;
  ASSERT_EQ(S_OK, pFactory->CreateInstance(nullptr, IID_IPrintOemPS, reinterpret_cast<void**>(&pPlugIn)));
  pFactory->Release();
  DWORD dwSignature = 0;
  DWORD dwNeeded = 0;
  EXPECT_EQ(S_OK, pPlugIn->GetInfo(OEMGI_GETSIGNATURE, &dwSignature, sizeof(dwSignature), &dwNeeded));
  EXPECT_EQ(0x4F444E31u, dwSignature);
  // pPlugIn is still held, so the module asks to stay. FreeLibrary below doesn't heed this answer,
  // and afterwards the pointer leads into unloaded code and must not be used.
  EXPECT_EQ(S_FALSE, pfnCanUnload());
  // The host forgets the object: the janitor releases it at unload.
  FreeLibrary(hModule);
  // Asks for the mapping itself as well as for the module handle: a file still mapped would show
  // that a leftover reference held the library.
  EXPECT_FALSE(ordantest::IsFileMapped("inkpath.dll"));
  EXPECT_EQ(nullptr, GetModuleHandleW(kszInkpath));
  EXPECT_EQ(0u, recordedreports::CountReports(u"0 != m_cRef"));
}

}  // namespace

namespace {

// The module printing through the core PostScript driver's stand-in, on a
// printer whose driver lists the module.
class OemRenderCoreDriverTest : public workflowtest::WorkflowBindingTest {
 protected:
  void SetUp() override {
    WorkflowBindingTest::SetUp();
    // The module is copied into the root that the base class has already entered, so this must
    // follow its SetUp.
    const std::string kstrFolder = m_oRoot.Root() + "/drive_c/drivers/ordan";
    std::filesystem::create_directories(kstrFolder);
    std::filesystem::copy_file(TestProgramFolder() + "/inkpath.dll", kstrFolder + "/inkpath.dll");
    // The handle test looks for the library of the code among the driver's files.
    m_hPrinter = AddPrinterWithFiles({u"C:\\D\\core.dll", u"C:\\D\\inkpath.dll", ThisCodeLibraryFile()});
    ASSERT_NE(nullptr, m_hPrinter);
    m_oDevmode.dmSize = sizeof(DEVMODEW);
    m_oDevmode.dmCopies = 1;
  }
  HANDLE m_hPrinter = nullptr;
  DEVMODEW m_oDevmode{};
};

TEST_F(OemRenderCoreDriverTest, ATwoPageJobThroughTheHooksRendersTwoPages) {
  CoreDriverPs oCore;
  ASSERT_TRUE(oCore.LoadPlugin(kszInkpath));
  // The order is that of a print job's life: load the module, start the plug-in, enable the PDEV,
  // print, disable the PDEV, unload. Each step relies on the one before, hence the fatal
  // assertions.
  ASSERT_EQ(S_OK, oCore.StartPlugin(u"Printer A"));
  ASSERT_EQ(S_OK, oCore.EnablePdev(m_hPrinter, &m_oDevmode));
  ASSERT_TRUE(oCore.PrintJob(u"Two pages", 12, 2));
  // Every injection point of the job, in the core driver's order: 11 header
  // points, defaults, prolog and set-up 6, five per page, then 3 at the end.
  EXPECT_EQ(1u + 10u + 6u + 2u * 5u + 3u, oCore.CommandsCalled().size());
  EXPECT_EQ(DWORD(PSINJECT_BEGINSTREAM), oCore.CommandsCalled().front());
  EXPECT_EQ(DWORD(PSINJECT_ENDSTREAM), oCore.CommandsCalled().back());
  const std::string kstrJob(oCore.Output().begin(), oCore.Output().end());
  EXPECT_EQ(0u, kstrJob.find("%!PS-Adobe-3.0\n"));
  EXPECT_NE(std::string::npos, kstrJob.find("/featurebegin"));
  // Rendering the output shows that what the plug-in inserted is still valid PostScript and yields
  // neither a lost nor an extra page.
  const auto kvPages = pjlpostscriptjob::Render(kstrJob, std::filesystem::path(m_oRoot.Root()) / "gs");
  EXPECT_EQ(2u, kvPages.size());
  // The PDEV goes before the module, because its deletion runs the module's code.
  EXPECT_EQ(S_OK, oCore.DisablePdev());
  oCore.Unload();
  EXPECT_FALSE(ordantest::IsFileMapped("inkpath.dll"));
}

}  // namespace
