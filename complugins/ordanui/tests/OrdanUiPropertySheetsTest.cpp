// The UI plug-in's property sheets: bad blocks and other reasons, the
// set-result answer, the wait on a phase 1 that never ends, the printer
// sheets on a rejected handle, and the core driver's page that goes when no
// core helper was published (only where the group index leaves room).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "CoreDriverDevmode.h"
#include "CoreDriverPropSheets.h"
#include "OrdanPtProviderTestSupport.h"
#include "CodeModules.h"
#include "WorkflowBase.h"
#include "XDevmode.h"
#include "Identity.h"
#include "LastError.h"
#include "MSDeviceCapabilities.h"
#include "OrdanUI.h"
#include "OrdanUiClassFactory.h"
#include "OrdanUtilities.h"
#include "PlatformTime.h"
#include "PrintDriver.h"
#include "RecordedReports.h"
#include "SampleProductData.h"
#include "TextResourceLoader.h"
#include "WorkflowTestSupport.h"

namespace {

// Drives one OrdanUI object the way a core driver would: a simulated group carries the reason,
// printer handle, DEVMODE and flags in, and afterwards holds the result and the calls that came
// back. Sheets picks the document or the device method, so one loop body can cover both. The
// object lives for a whole test, so a workflow bound in one round is still bound in the next.
// Waits run on a fake clock, and the base class keeps the printers, so its set-up comes first and
// its teardown last.
class OrdanUiPropertySheetsTest : public workflowtest::WorkflowBindingTest {
 protected:
  void SetUp() override {
    WorkflowBindingTest::SetUp();
    // Waits are recorded rather than slept, so the half-minute wait on a stuck installation costs
    // no real time and can be counted afterwards.
    m_oClock.SetWaitsPassAtOnce(true);
    m_hPrinter = AddInstalledFlowplugPrinter();
    ASSERT_NE(m_hPrinter, nullptr);
    m_poUi = new OrdanUI();
    // The object is made with new here, so the fixture registers it with the tracker itself.
    GetOrdanUiTracker().StartTrackingThisObject(m_poUi);
  }
  void TearDown() override {
    // Zero means the fixture held the last reference; a reference taken by a sheets call and not
    // given back fails here. The release comes before the base takes its printers down.
    EXPECT_EQ(m_poUi->Release(), 0u);
    WorkflowBindingTest::TearDown();
  }
  // A call of the sheets' method on a group of the simulated core driver.
  HRESULT Sheets(bool fDocument, CoreDriverPropSheetGroup& roGroup, LPARAM lParam = 0) {
    return fDocument ? m_poUi->DocumentPropertySheets(&roGroup.Info(), lParam)
                     : m_poUi->DevicePropertySheets(&roGroup.Info(), lParam);
  }

  plat::FakeClock m_oClock;
  // Declared after the clock it refers to: members are destroyed in reverse order, so the clock
  // outlives the scope.
  plat::ScopedClockForTesting m_oClockScope{m_oClock};
  HANDLE m_hPrinter = nullptr;
  OrdanUI* m_poUi = nullptr;
};

// What Result reads as long as a call has not written it. Zero would not do as a marker, because
// successful calls write 0.
constexpr ULONG_PTR kuUntouched = 0xDEAD;

TEST_F(OrdanUiPropertySheetsTest, AMissingOrWrongVersionBlockFailsWithInvalidParameterAndStaysUntouched) {
  for (bool fDocument : {true, false}) {
    SCOPED_TRACE(fDocument ? "document" : "device");
    SetLastError(0);
    EXPECT_EQ(
        fDocument ? m_poUi->DocumentPropertySheets(nullptr, 0) : m_poUi->DevicePropertySheets(nullptr, 0),
        E_FAIL);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    CoreDriverPropSheetGroup oGroup(0x10002, PROPSHEETUI_REASON_INIT, m_hPrinter, nullptr, 0);
    // Reason and handle stay good, so the version alone makes the call fail.
    oGroup.Info().Version = 0x0101;
    // The call with the null block left the same error code behind, so without this reset the next
    // check could pass on the old value.
    SetLastError(0);
    EXPECT_EQ(Sheets(fDocument, oGroup), E_FAIL);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(oGroup.Info().Result, kuUntouched);
    EXPECT_TRUE(oGroup.Calls().empty());
  }
}

TEST_F(OrdanUiPropertySheetsTest, AnyOtherReasonIsAcceptedWithResultZeroAndDoesNothing) {
  for (bool fDocument : {true, false}) {
    // One named reason the sheets do not act on, then bare numbers up to the largest a WORD can
    // hold.
    for (WORD wReason : {WORD(PROPSHEETUI_REASON_GET_INFO_HEADER), WORD(4), WORD(7), WORD(0xFFFF)}) {
      SCOPED_TRACE(testing::Message() << (fDocument ? "document " : "device ") << wReason);
      CoreDriverPropSheetGroup oGroup(0x10002, wReason, m_hPrinter, nullptr, 0);
      EXPECT_EQ(Sheets(fDocument, oGroup), S_OK);
      EXPECT_EQ(oGroup.Info().Result, 0u);
      EXPECT_TRUE(oGroup.Calls().empty());
    }
  }
  // Checked after eight calls on the same object: these reasons neither bind a workflow nor start
  // the wait for the installation.
  EXPECT_FALSE(m_poUi->m_oWorkflowWrapperForGuiSessions.IsWorkflowInitialized());
  EXPECT_TRUE(m_oClock.GetPassedWaits().empty());
}

TEST_F(OrdanUiPropertySheetsTest, SetResultHandsOnTheSheetsResult) {
  for (bool fDocument : {true, false}) {
    SCOPED_TRACE(fDocument ? "document" : "device");
    CoreDriverPropSheetGroup oGroup(0x10002, PROPSHEETUI_REASON_SET_RESULT, m_hPrinter, nullptr, 0);
    SETRESULT_INFO oSetResult{};
    oSetResult.cbSize = sizeof(oSetResult);
    // Seven differs both from the 0 of the other reasons and from the untouched marker, so it can
    // only have come through lParam.
    oSetResult.Result = 7;
    EXPECT_EQ(Sheets(fDocument, oGroup, reinterpret_cast<LPARAM>(&oSetResult)), S_OK);
    EXPECT_EQ(oGroup.Info().Result, 7u);
  }
}

TEST_F(OrdanUiPropertySheetsTest, ClosingTheDocumentSheetsWithoutAFeatureManagerWarnsAndSucceeds) {
  // No opening came before this close on the object, so there is no feature manager to close; that
  // is worth one report but no failure.
  CoreDriverPropSheetGroup oGroup(0x10002, PROPSHEETUI_REASON_DESTROY, m_hPrinter, nullptr, 0);
  EXPECT_EQ(Sheets(true, oGroup), S_OK);
  EXPECT_EQ(oGroup.Info().Result, 0u);
  EXPECT_EQ(recordedreports::CountReports(u"m_apMsFeatureManager was not available"), 1u);
  EXPECT_TRUE(oGroup.Calls().empty());
}

TEST_F(OrdanUiPropertySheetsTest, ClosingThePrinterSheetsRefreshesMediaReadyOnceAndLeavesTheWriteSwitch) {
  MSDeviceCapabilities* poCaps = m_poUi->m_oWorkflowWrapperForGuiSessions.GetMSDeviceCapabilities();
  // Cleared by hand, so a true value afterwards can only come from the close. The same pointer is
  // read again later, so the close has to work on this object and not on a replacement.
  poCaps->SetMediaReadyRefreshed(false);
  CoreDriverPropSheetGroup oDestroy(0x10002, PROPSHEETUI_REASON_DESTROY, m_hPrinter, nullptr, 0);
  EXPECT_EQ(Sheets(false, oDestroy), S_OK);
  EXPECT_EQ(oDestroy.Info().Result, 0u);
  EXPECT_TRUE(poCaps->IsMediaReadyRefreshed());
  EXPECT_TRUE(poCaps->IsReadOnly()) << "the sheets' binding is read-only again after the refresh";
  EXPECT_EQ(poCaps->GetPrinterHandle(), m_hPrinter);
}

TEST_F(OrdanUiPropertySheetsTest, APhaseOneStuckElsewhereIsWaitedFor31SecondsAndReportedOnce) {
  // Nothing moves the queue out of this state, so the wait runs to its limit in both cases.
  PrintDriver::SetInstallationState(m_hPrinter, INSTALLSTATE_PHASE1_STARTED);
  struct Case {
    bool fDocument;
    const char16_t* pszReport;
  };
  for (const Case& krCase :
       {Case{true,
             u"OrdanUI::DocumentPropertySheets: While waiting for installation to complete, 30 seconds "
             u"elapsed and the installation flag was not set."},
        Case{false,
             u"OrdanUI::DevicePropertySheets: While waiting for installation to complete, 30 seconds "
             u"elapsed and the installation flag was not set."}}) {
    SCOPED_TRACE(krCase.fDocument ? "document" : "device");
    recordedreports::ClearReports();
    // Both cases share the clock; without this the second would find 62 waits instead of 31.
    m_oClock.ClearPassedWaits();
    CoreDriverPropSheetGroup oGroup(0x10002, PROPSHEETUI_REASON_INIT, m_hPrinter, nullptr, 0);
    Sheets(krCase.fDocument, oGroup);
    // Parentheses matter: this is 31 elements of 1000 ms, not a list of two numbers. The 31st wait
    // takes the count past 30, which is when the iCount check is reported.
    EXPECT_EQ(m_oClock.GetPassedWaits(), std::vector<DWORD>(31, 1000));
    EXPECT_EQ(recordedreports::CountReports(u"iCount <= 30"), 1u);
    EXPECT_EQ(recordedreports::CountReports(krCase.pszReport), 1u);
    EXPECT_EQ(recordedreports::CountReports(u"Waiting for installation to complete..."), 31u);
  }
}

// A queue that was never installed: an administrator's sheets force the
// install through the printer-event handler (phase 1 runs to its end, as a
// forced install does), anyone else's only report it.
TEST_F(OrdanUiPropertySheetsTest, ANeverInstalledQueueIsInstalledByAnAdministratorsSheets) {
  const struct {
    const char* pszCase;
    bool fDocument;
    bool fAdministrator;
    const char16_t* pszReport;
    unsigned short usStateAfter;
  } kaCases[] = {
      {"document, administrator", true, true, u"Since you have admin rights, OrdanUI::DocumentPropertySheets()",
       INSTALLSTATE_PHASE1_DONE},
      {"device, administrator", false, true, u"Since you have admin rights, OrdanUI::DevicePropertySheets()",
       INSTALLSTATE_PHASE1_DONE},
      {"document, user", true, false, u"If you had admin rights, the driver would repair itself", INSTALLSTATE_NONE},
  };
  const plat::Identity koBefore = plat::Identity::Process();
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.pszCase);
    // Set again in each round, because an administrator's case leaves phase 1 done and the next
    // would find nothing to install.
    PrintDriver::SetInstallationState(m_hPrinter, INSTALLSTATE_NONE);
    recordedreports::ClearReports();
    plat::Identity::SetProcess(plat::Identity::Account(u"tester", kroCase.fAdministrator));
    CoreDriverPropSheetGroup oGroup(0x10002, PROPSHEETUI_REASON_INIT, m_hPrinter, nullptr, 0);
    Sheets(kroCase.fDocument, oGroup);
    // The identity belongs to the whole process, so it is put back straight after the call and the
    // state below is read under the former one.
    plat::Identity::SetProcess(koBefore);
    EXPECT_EQ(recordedreports::CountReports(kroCase.pszReport), 1u);
    EXPECT_EQ(PrintDriver().GetInstallationStateFromHandle(m_hPrinter), kroCase.usStateAfter);
  }
}

TEST_F(OrdanUiPropertySheetsTest, ThePrinterSheetsFailOnARejectedHandleAndLeaveTheResult) {
  HANDLE hRejected = AddPrinterWithFiles({u"C:\\D\\core.dll"});
  ASSERT_NE(hRejected, nullptr);
  // The handle is closed by hand on the next line, so it leaves the base's list first and is not
  // closed a second time at teardown. This relies on the newest printer being last in the list.
  m_vhPrinters.pop_back();
  ClosePrinter(hRejected);
  for (WORD wReason : {WORD(PROPSHEETUI_REASON_INIT), WORD(PROPSHEETUI_REASON_DESTROY),
                       WORD(PROPSHEETUI_REASON_SET_RESULT)}) {
    SCOPED_TRACE(wReason);
    CoreDriverPropSheetGroup oGroup(0x10002, wReason, hRejected, nullptr, 0);
    SETRESULT_INFO oSetResult{};
    oSetResult.Result = 7;
    // For the set-result reason a 7 is on offer, yet Result keeps its marker: the handle is turned
    // down before a result is handed on.
    EXPECT_EQ(Sheets(false, oGroup, reinterpret_cast<LPARAM>(&oSetResult)), E_FAIL);
    EXPECT_EQ(oGroup.Info().Result, kuUntouched);
  }
  EXPECT_FALSE(m_poUi->m_oWorkflowWrapperForGuiSessions.IsWorkflowInitialized());
}

TEST_F(OrdanUiPropertySheetsTest, WithoutACoreHelperTheDocumentSheetsDeleteThePageBeforeTheirGroup) {
  // The low word, 5, is the group's index. The page sits one below the group, 0x00070004, and its
  // parent two below, 0x00070003; those are the two handles expected in the delete call.
  CoreDriverPropSheetGroup oGroup(0x00070005, PROPSHEETUI_REASON_INIT, m_hPrinter, nullptr, 0);
  Sheets(true, oGroup);
  EXPECT_TRUE(m_poUi->m_oWorkflowWrapperForGuiSessions.IsWorkflowInitialized());
  EXPECT_EQ(oGroup.Info().Result, 0u);
  ASSERT_EQ(oGroup.Calls().size(), 1u);
  const auto& krCall = oGroup.Calls()[0];
  EXPECT_EQ(krCall.uFunction, UINT(CPSFUNC_DELETE_HCOMPROPSHEET));
  EXPECT_EQ(reinterpret_cast<ULONG_PTR>(krCall.hComPropSheet), 0x00070003u);
  EXPECT_EQ(krCall.lParam1, LPARAM(0x00070004));
  EXPECT_EQ(krCall.lParam2, 0);
}

TEST_F(OrdanUiPropertySheetsTest, OpeningTheDocumentSheetsReadiesTheGuiModelOnTheOpeningThread) {
  CoreDriverDevmode oDm = ptprovidertest::DevmodeWithPrivatePart();
  struct Case {
    DWORD dwFlags;
    bool fNoPermission;
  };
  // The second round meets a workflow that is already bound, so false after true shows that the
  // permission follows the flags of each opening and does not stick from the first.
  for (const Case& k : {Case{0x20, true}, Case{0x01, false}}) {
    SCOPED_TRACE(k.dwFlags);
    CoreDriverPropSheetGroup oGroup(0x00070005, PROPSHEETUI_REASON_INIT, m_hPrinter, oDm.Get(), k.dwFlags);
    // The bound test workflow adds no pages of its own (E_NOTIMPL): E_FAIL.
    EXPECT_EQ(Sheets(true, oGroup), E_FAIL);
    WorkflowObjectWithReusableDataModel& roGui = m_poUi->m_oWorkflowWrapperForGuiSessions;
    ASSERT_TRUE(roGui.IsWorkflowInitialized());
    EXPECT_EQ(roGui.GetWorkflowPtr()->m_fNoPermission, k.fNoPermission);
    EXPECT_NE(roGui.PeekMsFeatureManager(), nullptr) << "the sheets' feature manager over their DEVMODE";
    EXPECT_NE(roGui.GetUserPreferenceVerticalFeature(), nullptr);
    // Two null pointers would also be equal; the next line rules that out.
    EXPECT_EQ(roGui.GetWorkflowPtr()->m_pSavedSettingsMgr, roGui.GetSavedSettingsMgr());
    EXPECT_NE(roGui.GetSavedSettingsMgr(), nullptr);
    EXPECT_TRUE(roGui.CanAccessFromCurrentThread());
  }

  // A sheet call from another thread is reported and still answered.
  recordedreports::ClearReports();
  // Starts as a failure, so a thread that never stored its answer cannot pass for S_OK.
  HRESULT hrOther = E_UNEXPECTED;
  std::thread oOther([&] {
    // Reason 7 does nothing in the sheets, which leaves the report about the thread as the effect
    // to look for.
    CoreDriverPropSheetGroup oGroup(0x10002, 7, m_hPrinter, nullptr, 0);
    EXPECT_FALSE(m_poUi->m_oWorkflowWrapperForGuiSessions.CanAccessFromCurrentThread());
    hrOther = Sheets(true, oGroup);
  });
  // The thread writes hrOther by reference, so it may be read only after the join.
  oOther.join();
  EXPECT_EQ(hrOther, S_OK);
  EXPECT_EQ(recordedreports::CountReports(u"The current DataSources were initialized by a different thread."), 1u);
}

// The sheets' messages load their texts on the thread that opens them, also
// when the sheets' workflow was bound earlier on another thread.
TEST_F(OrdanUiPropertySheetsTest, SheetsOpenedOnAnotherThreadLoadTheirTextsThere) {
  HANDLE h = AddPrinterWithFiles(
      {u"C:\\D\\core.dll", u"C:\\D\\FLOWPLUG.DLL", ThisCodeLibraryFile(), u"C:\\D\\textpack.cab"});
  ASSERT_NE(h, nullptr);
  // A completed installation keeps the openings below clear of the wait and of a forced install.
  PrintDriver::SetInstallationState(h, INSTALLSTATE_COMPLETED);
  ASSERT_TRUE(sampleproduct::InstallLanguages(h, TestProgramFolder()));
  // The literal holds the written null and the implied one, so sizeof gives 7 characters, 14
  // bytes, and both nulls are stored.
  const char16_t kszPdl[] = u"pclxl\0";
  ASSERT_EQ(SetPrinterDataExW(h, u"PrinterDriverData", u"xPDL", REG_SZ,
                              reinterpret_cast<LPBYTE>(const_cast<char16_t*>(kszPdl)), sizeof(kszPdl)),
            DWORD(ERROR_SUCCESS));
  CoreDriverDevmode oDm = ptprovidertest::DevmodeWithPrivatePart();
  for (bool fDocument : {true, false}) {
    SCOPED_TRACE(fDocument ? "document" : "device");
    CoreDriverPropSheetGroup oFirst(0x00070005, PROPSHEETUI_REASON_INIT, h, oDm.Get(), 0);
    // Binds the workflow on this thread first, so the opening on the other thread finds it already
    // bound.
    Sheets(fDocument, oFirst);
    ASSERT_TRUE(m_poUi->m_oWorkflowWrapperForGuiSessions.IsWorkflowInitialized());
    std::u16string strCaption;
    std::thread oOther([&] {
      CoreDriverPropSheetGroup oGroup(0x00070005, PROPSHEETUI_REASON_INIT, h, oDm.Get(), 0);
      Sheets(fDocument, oGroup);
      // Read inside the thread, because the texts are looked for on the thread that opened the
      // sheets; a read after the join would ask the wrong one.
      strCaption = TextResourceLoader::LoadStringW(2316).GetLpcwstr();
    });
    oOther.join();
    EXPECT_EQ(ordantest::Narrow(strCaption), "Settings Too Large");
  }
}

TEST_F(OrdanUiPropertySheetsTest, UnderThePhotoWizardOnlyTheDocumentSheetsSetResultResetsItem25) {
  const std::string kstrFolder = m_oRoot.Root() + "/drive_c/pw";
  std::filesystem::create_directories(kstrFolder);
  // The content is the tests' own library; the name it is loaded under stands in for the wizard.
  std::filesystem::copy_file(TestProgramFolder() + "/ticketsvc-modules/exports/flowplug.dll",
                             kstrFolder + "/photowiz.dll");
  const HMODULE khPhotoWizard = LoadLibraryExW(u"C:\\pw\\photowiz.dll", nullptr, 0);
  ASSERT_NE(khPhotoWizard, nullptr);
  CoreDriverDevmode oDm = ptprovidertest::DevmodeWithPrivatePart();
  // The general wrapper's XDevmode, not the GUI sessions' one. The groups below carry no DEVMODE,
  // so the sheets can reach item 25 only through the object.
  auto& roXDm = *static_cast<XDevmode*>(m_poUi->m_oWorkflowWrapper.GetXDevmode());
  roXDm.Initialize(oDm.Get());
  const auto kStore = [&roXDm](DWORD dwValue) {
    roXDm.StoreItem(25, ByteBuffer(reinterpret_cast<const BYTE*>(&dwValue), DWORD(sizeof(dwValue))));
    // Writes the stored item back into the DEVMODE's bytes; kRead parses those afresh and would
    // otherwise miss it.
    roXDm.GenerateBinary(roXDm.GetPOemDm());
  };
  const auto kRead = [&oDm]() {
    XDevmode oXDm;
    oXDm.Initialize(oDm.Get());
    LONG lValue = -1;
    oXDm.GetLongItem(25, lValue);
    return lValue;
  };
  struct Case {
    bool fDocument;
    DWORD dwStored;
    LONG lAfter;
  };
  // The printer sheets leave a 1 alone, and the document sheets leave a 2 alone but turn a 1 into
  // 0.
  for (const Case& k : {Case{false, 1, 1}, Case{true, 2, 2}, Case{true, 1, 0}}) {
    SCOPED_TRACE(testing::Message() << k.fDocument << " " << k.dwStored);
    kStore(k.dwStored);
    CoreDriverPropSheetGroup oGroup(0x10002, PROPSHEETUI_REASON_SET_RESULT, m_hPrinter, nullptr, 0);
    SETRESULT_INFO oSetResult{};
    oSetResult.Result = 4;
    EXPECT_EQ(Sheets(k.fDocument, oGroup, reinterpret_cast<LPARAM>(&oSetResult)), S_OK);
    EXPECT_EQ(oGroup.Info().Result, 4u);
    EXPECT_EQ(kRead(), k.lAfter);
  }
  // A module left loaded would put later tests in this process under the wizard too.
  FreeLibrary(khPhotoWizard);
}

TEST_F(OrdanUiPropertySheetsTest, OnlyAGroupIndexOfAtLeastTwoHasAPageToDelete) {
  struct Case {
    ULONG_PTR uGroup;
    bool fDeleted;
    ULONG_PTR uParent;
    LPARAM lPage;
  };
  // Only the low 32 bits count: 0x1234567800020010 gives parent 0x0002000E and page 0x0002000F.
  // With index 1, taking off two would borrow from the high word (0x00010001 becomes 0x0000FFFF),
  // so indexes 0 and 1 delete nothing.
  for (const Case& krCase :
       {Case{0x00010002, true, 0x00010000, 0x00010001}, Case{0xFFFF0002, true, 0xFFFF0000, 0xFFFF0001},
        Case{0x1234567800020010, true, 0x0002000E, 0x0002000F}, Case{0x00010001, false, 0, 0},
        Case{0x00010000, false, 0, 0}, Case{0x1234567800000000, false, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << std::hex << krCase.uGroup);
    CoreDriverPropSheetGroup oGroup(krCase.uGroup, PROPSHEETUI_REASON_INIT, nullptr, nullptr, 0);
    EXPECT_EQ(OrdanUI::DeletePageBeforePluginGroup(&oGroup.Info()), krCase.fDeleted);
    // Stops the test on a mismatch, because the lines below index the first call.
    ASSERT_EQ(oGroup.Calls().size(), krCase.fDeleted ? 1u : 0u);
    if (!krCase.fDeleted) continue;
    EXPECT_EQ(oGroup.Calls()[0].uFunction, UINT(CPSFUNC_DELETE_HCOMPROPSHEET));
    EXPECT_EQ(reinterpret_cast<ULONG_PTR>(oGroup.Calls()[0].hComPropSheet), krCase.uParent);
    EXPECT_EQ(oGroup.Calls()[0].lParam1, krCase.lPage);
  }
}

}  // namespace

TEST_F(OrdanUiPropertySheetsTest, OpeningThePrinterSheetsPublishesTheDevicesCapabilities) {
  auto published = [this] {
    DWORD cb = 0, dwCount = 0;
    // With no buffer the call gives just the size and the count. Its return value is not looked
    // at, since existing values cannot fit into zero bytes.
    EnumPrinterDataExW(m_hPrinter, u"DsDriver", nullptr, 0, &cb, &dwCount);
    return dwCount;
  };
  ASSERT_EQ(published(), 0u);
  // The driver's language tells the sheets that the model can be built.
  const char16_t kszPdl[] = u"pclxl\0";
  ASSERT_EQ(SetPrinterDataExW(m_hPrinter, u"PrinterDriverData", u"xPDL", REG_SZ,
                              reinterpret_cast<LPBYTE>(const_cast<char16_t*>(kszPdl)), sizeof(kszPdl)),
            DWORD(ERROR_SUCCESS));
  CoreDriverDevmode oDm = ptprovidertest::DevmodeWithPrivatePart();
  CoreDriverPropSheetGroup oGroup(0x00070005, PROPSHEETUI_REASON_INIT, m_hPrinter, oDm.Get(), 0);
  // The bound test workflow adds no pages of its own (E_NOTIMPL): E_FAIL,
  // after the capabilities went out.
  EXPECT_EQ(Sheets(false, oGroup), E_FAIL);
  EXPECT_GT(published(), 0u);
  // Only the directory values of a printer's capabilities.
  DWORD cb = 0, dwCount = 0;
  EnumPrinterDataExW(m_hPrinter, u"DsDriver", nullptr, 0, &cb, &dwCount);
  // Sized by the call before. The records' name pointers lead into this same buffer, so it has to
  // outlive the loop.
  std::vector<BYTE> vValues(cb, 0);
  ASSERT_EQ(EnumPrinterDataExW(m_hPrinter, u"DsDriver", vValues.data(), cb, &cb, &dwCount), DWORD(ERROR_SUCCESS));
  const auto* kpValues = reinterpret_cast<const PRINTER_ENUM_VALUESW*>(vValues.data());
  const std::vector<std::u16string> kvKnown = {u"printMediaReady", u"printBinNames",        u"printStaplingSupported",
                                               u"printColor",      u"printDuplexSupported", u"printPagesPerMinute",
                                               u"printRate"};
  // Checks one direction: a published name must be in the list, but a listed name may be absent.
  for (DWORD i = 0; i < dwCount; ++i)
    EXPECT_NE(std::find(kvKnown.begin(), kvKnown.end(), std::u16string(kpValues[i].pValueName)), kvKnown.end())
        << ordantest::Narrow(std::u16string(kpValues[i].pValueName));
}
