// The UI plug-in object: its interfaces and counts, the information it
// gives the core driver, the helper interfaces it keeps, and the items it
// hides on the core driver's sheets.
#include <gtest/gtest.h>

#include <vector>

#include "CoreDriverUi.h"
#include "DlgplugLifetime.h"
#include "OwnedCriticalResource.h"
#include "PerformanceScopeDataType.h"
#include "PerformanceScopes.h"
#include "PlatformTime.h"
#include "LastError.h"
#include "OrdanUI.h"
#include "OrdanUiClassFactory.h"
#include "PrintTicketProvider.h"
#include "RecordedReports.h"
#include "XDevmode.h"

namespace {

const IID kiidNoUiObjectAnswers = {0x87654321, 0x4321, 0x4321, {8, 7, 6, 5, 4, 3, 2, 1}};

class OrdanUiObjectTest : public recordedreports::RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    m_poUi = new OrdanUI();
    GetOrdanUiTracker().StartTrackingThisObject(m_poUi);
  }
  void TearDown() override {
    if (m_poUi != nullptr) {
      EXPECT_EQ(m_poUi->Release(), 0u);
    }
    EXPECT_EQ(glOrdanUiObjectReferences.load(), 0);
    EXPECT_EQ(GetOrdanUiTracker().GetTrackedCount(), 0u);
  }
  OrdanUI* m_poUi = nullptr;
};

TEST_F(OrdanUiObjectTest, AnswersItsThreeInterfacesAndCountsInTheModule) {
  EXPECT_EQ(m_poUi->GetRefCount(), 1);
  EXPECT_EQ(glOrdanUiObjectReferences.load(), 1);
  EXPECT_EQ(m_poUi->m_oWorkflowWrapperForGuiSessions.m_iLockCount.load(), 1);
  EXPECT_EQ(m_poUi->m_oWorkflowWrapper.m_iLockCount.load(), 0);
  for (const IID* kpIid : {&IID_IUnknown, &IID_IPrintOemUI, &IID_IPrintOemUI2}) {
    void* pv = nullptr;
    ASSERT_EQ(m_poUi->QueryInterface(*kpIid, &pv), S_OK);
    EXPECT_EQ(pv, static_cast<IPrintOemUI2*>(m_poUi));
    EXPECT_EQ(glOrdanUiObjectReferences.load(), 2);
    EXPECT_EQ(m_poUi->Release(), 1u);
  }
  for (const IID* kpIid : {&kiidNoUiObjectAnswers, &IID_IPrintOemPrintTicketProvider, &IID_IPrintCoreHelper}) {
    void* pv = reinterpret_cast<void*>(0x1234);
    EXPECT_EQ(m_poUi->QueryInterface(*kpIid, &pv), E_NOINTERFACE);
    EXPECT_EQ(pv, nullptr);
  }
  EXPECT_EQ(glOrdanUiObjectReferences.load(), 1);
}

TEST_F(OrdanUiObjectTest, GetInfoAnswersTheSignatureVersionAndHelperRequest) {
  const struct {
    const char* pszCase;
    DWORD dwMode;
    DWORD cbBuffer;
    bool fSizePointer;
    HRESULT hrExpected;
    DWORD dwLastError;  // on failure
    DWORD cbNeeded;
    DWORD dwValue;  // on success
  } kaCases[] = {
      {"signature", OEMGI_GETSIGNATURE, 4, true, S_OK, 0, 4, XDevmode::kdwOemDevmodeSignature},
      {"signature, 3 bytes", OEMGI_GETSIGNATURE, 3, true, E_FAIL, ERROR_INSUFFICIENT_BUFFER, 4, 0},
      {"signature, no buffer", OEMGI_GETSIGNATURE, 0, true, E_FAIL, ERROR_INSUFFICIENT_BUFFER, 4, 0},
      {"version", OEMGI_GETVERSION, 8, true, S_OK, 0, 4, 1},
      {"helper interfaces", OEMGI_GETREQUESTEDHELPERINTERFACES, 4, true, S_OK, 0, 4, OEMPUBLISH_IPRINTCOREHELPER},
      {"publisher", OEMGI_GETPUBLISHERINFO, 4, true, E_FAIL, ERROR_NOT_SUPPORTED, 0, 0},
      {"interface version", OEMGI_GETINTERFACEVERSION, 4, true, E_FAIL, ERROR_INVALID_PARAMETER, 99, 0},
      {"mode 6", 6, 4, true, E_FAIL, ERROR_INVALID_PARAMETER, 99, 0},
      {"no size pointer", OEMGI_GETSIGNATURE, 4, false, E_FAIL, ERROR_INVALID_PARAMETER, 99, 0},
  };
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.pszCase);
    BYTE abBuffer[8] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    DWORD cbNeeded = 99;
    SetLastError(0);
    const HRESULT hr = m_poUi->GetInfo(kroCase.dwMode, kroCase.cbBuffer != 0 ? abBuffer : nullptr,
                                       kroCase.cbBuffer, kroCase.fSizePointer ? &cbNeeded : nullptr);
    EXPECT_EQ(hr, kroCase.hrExpected);
    EXPECT_EQ(cbNeeded, kroCase.cbNeeded);
    if (FAILED(hr)) {
      EXPECT_EQ(GetLastError(), kroCase.dwLastError);
      EXPECT_EQ(abBuffer[0], 0xEE);
      continue;
    }
    const DWORD dwWritten = DWORD(abBuffer[0]) | DWORD(abBuffer[1]) << 8 | DWORD(abBuffer[2]) << 16 |
                            DWORD(abBuffer[3]) << 24;
    EXPECT_EQ(dwWritten, kroCase.dwValue);
    EXPECT_EQ(abBuffer[4], 0xEE) << "four bytes only";
  }
  // The character constant, first character most significant.
  EXPECT_EQ(XDevmode::kdwOemDevmodeSignature, DWORD('O') << 24 | DWORD('D') << 16 | DWORD('M') << 8 | DWORD('1'));
}

TEST_F(OrdanUiObjectTest, PublishingKeepsTheCoreHelperFirstAndTheDriverUiOnceNeeded) {
  EXPECT_EQ(m_poUi->GetPublishState(), 0u);
  EXPECT_EQ(m_poUi->HideStandardUI(OEMCUIP_DOCPROP), E_NOTIMPL);

  auto* poBoth = new CoreDriverUiHelperObject(u"Printer", kCoreDriverOffersBoth);
  EXPECT_EQ(m_poUi->PublishDriverInterface(poBoth), S_OK);
  EXPECT_EQ(m_poUi->GetPublishState(), 2u);
  EXPECT_NE(m_poUi->GetPrintCoreHelper(), nullptr);
  EXPECT_EQ(m_poUi->GetPrintOemDriverUI(), nullptr) << "only the core helper from that call";
  EXPECT_EQ(poBoth->CoreHelperReferencesHeldByOthers(), 1u);
  EXPECT_EQ(poBoth->DriverUIQueries(), 0u);
  EXPECT_EQ(m_poUi->HideStandardUI(OEMCUIP_DOCPROP), S_OK);
  EXPECT_EQ(m_poUi->HideStandardUI(OEMCUIP_DEVPROP), E_NOTIMPL);

  auto* poDriverUiOnly = new CoreDriverUiHelperObject(u"Printer", kCoreDriverOffersDriverUI);
  EXPECT_EQ(m_poUi->PublishDriverInterface(poDriverUiOnly), S_OK);
  EXPECT_NE(m_poUi->GetPrintOemDriverUI(), nullptr);
  EXPECT_EQ(poDriverUiOnly->DriverUIReferencesHeldByOthers(), 1u);
  // Both held now: a third object is asked nothing.
  auto* poThird = new CoreDriverUiHelperObject(u"Printer", kCoreDriverOffersBoth);
  EXPECT_EQ(m_poUi->PublishDriverInterface(poThird), S_OK);
  EXPECT_EQ(poThird->CoreHelperQueries() + poThird->DriverUIQueries(), 0u);
  EXPECT_EQ(m_poUi->GetPublishState(), 2u);

  // The helpers go with the object.
  EXPECT_EQ(m_poUi->Release(), 0u);
  m_poUi = nullptr;
  EXPECT_EQ(poBoth->CoreHelperReferencesHeldByOthers(), 0u);
  EXPECT_EQ(poDriverUiOnly->DriverUIReferencesHeldByOthers(), 0u);
  for (CoreDriverUiHelperObject* po : {poBoth, poDriverUiOnly, poThird}) po->Release();
}

TEST_F(OrdanUiObjectTest, PublishingWithoutEitherHelperFails) {
  auto* poNothing = new CoreDriverUiHelperObject(u"Printer", kCoreDriverOffersNothing);
  EXPECT_EQ(m_poUi->PublishDriverInterface(poNothing), E_FAIL);
  EXPECT_EQ(m_poUi->GetPublishState(), 1u);
  auto* poDriverUi = new CoreDriverUiHelperObject(u"Printer", kCoreDriverOffersDriverUI);
  EXPECT_EQ(m_poUi->PublishDriverInterface(poDriverUi), S_OK);
  EXPECT_EQ(m_poUi->GetPublishState(), 1u) << "no core helper yet";
  EXPECT_EQ(m_poUi->HideStandardUI(OEMCUIP_DOCPROP), E_NOTIMPL);
  poNothing->Release();
  poDriverUi->Release();
}

std::vector<OPTITEM> DriverItems(const std::vector<std::pair<BYTE, LPWSTR>>& krvecItems) {
  std::vector<OPTITEM> vec;
  for (const auto& kroItem : krvecItems) {
    OPTITEM o{};
    o.cbSize = sizeof(OPTITEM);
    o.DMPubID = kroItem.first;
    o.pName = kroItem.second;
    o.Flags = OPTIF_CALLBACK;
    vec.push_back(o);
  }
  return vec;
}

TEST_F(OrdanUiObjectTest, TheSecondCommonUIPropCallHidesTheCoreDriversItems) {
  WCHAR szHide[] = u"#hide_DEV_set_TAB#";
  WCHAR szOther[] = u"Paper";
  LPWSTR pszResourceNumber = reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(1234));
  const struct {
    const char* pszCase;
    DWORD dwMode;
    std::vector<std::pair<BYTE, LPWSTR>> vecItems;
    std::vector<DWORD> vecFlagsAfter;
  } kaCases[] = {
      {"document: all but the paper form",
       OEMCUIP_DOCPROP,
       {{DMPUB_ORIENTATION, szOther}, {DMPUB_FORMNAME, szOther}, {DMPUB_NONE, nullptr}, {DMPUB_FORMNAME, nullptr}},
       {OPTIF_CALLBACK | OPTIF_HIDE, OPTIF_CALLBACK, OPTIF_CALLBACK | OPTIF_HIDE, OPTIF_CALLBACK}},
      {"device: the hiding name hides everything",
       OEMCUIP_DEVPROP,
       {{DMPUB_NONE, pszResourceNumber}, {DMPUB_NONE, szHide}, {DMPUB_FORMNAME, szOther}},
       {OPTIF_HIDE, OPTIF_HIDE, OPTIF_HIDE}},
      {"device: without it nothing",
       OEMCUIP_DEVPROP,
       {{DMPUB_NONE, pszResourceNumber}, {DMPUB_NONE, szOther}},
       {OPTIF_CALLBACK, OPTIF_CALLBACK}},
  };
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.pszCase);
    std::vector<OPTITEM> vecItems = DriverItems(kroCase.vecItems);
    OEMCUIPPARAM oParam{};
    oParam.cbSize = sizeof(oParam);
    oParam.pDrvOptItems = vecItems.data();
    oParam.cDrvOptItems = static_cast<DWORD>(vecItems.size());
    oParam.cOEMOptItems = 7;
    EXPECT_EQ(m_poUi->CommonUIProp(kroCase.dwMode, &oParam), S_OK);
    EXPECT_EQ(oParam.cOEMOptItems, 0u) << "no items of the plug-in's own";
    EXPECT_EQ(m_poUi->GetOemCUIPParam(), &oParam);
    for (const OPTITEM& kroItem : vecItems) EXPECT_EQ(kroItem.Flags, OPTIF_CALLBACK) << "first call hides nothing";
    OPTITEM oPluginItem{};
    oParam.pOEMOptItems = &oPluginItem;
    EXPECT_EQ(m_poUi->CommonUIProp(kroCase.dwMode, &oParam), S_OK);
    for (size_t i = 0; i < vecItems.size(); ++i) EXPECT_EQ(vecItems[i].Flags, kroCase.vecFlagsAfter[i]) << i;
  }
}

TEST_F(OrdanUiObjectTest, AJobAttributesQueryForABadPrinterIsNotHandled) {
  for (HANDLE hPrinter : {HANDLE(nullptr), INVALID_HANDLE_VALUE}) {
    recordedreports::ClearReports();
    EXPECT_EQ(m_poUi->QueryJobAttributes(hPrinter, nullptr, 1, nullptr), E_NOTIMPL);
    EXPECT_EQ(recordedreports::CountReports(u"Aborting call but returning E_NOTIMPL."), 1u);
    EXPECT_EQ(m_poUi->m_oWorkflowWrapper.m_iLockCount.load(), 0);
  }
}

TEST_F(OrdanUiObjectTest, PrinterEventsHaveDebugNames) {
  const struct {
    INT iEvent;
    const char16_t* pszName;
  } kaCases[] = {
      {0, u"PRINTER_EVENT_CONFIGURATION_CHANGE"},
      {3, u"PRINTER_EVENT_INITIALIZE"},
      {7, u"PRINTER_EVENT_ATTRIBUTES_CHANGED"},
      {8, u"UNKNOWN"},
      {10, u"PRINTER_EVENT_DELETE_CONNECTION_NO_UI"},
      {11, u"UNKNOWN"},
      {10500, u"X_UPGRADE_PRINTER_CALLBACK"},
      {10504, u"X_NOVELL_IPRINT_TERMSERV_USERPRINTER_INSTALL_CALLBACK"},
      {10505, u"UNKNOWN"},
      {-1, u"UNKNOWN"},
  };
  for (const auto& kroCase : kaCases)
    EXPECT_EQ(std::u16string(OrdanUI::GetPrinterEventName(kroCase.iEvent)), kroCase.pszName) << kroCase.iEvent;
}

TEST_F(OrdanUiObjectTest, TheUnusedSlotsAreNotImplemented) {
  EXPECT_EQ(m_poUi->DevQueryPrintEx(nullptr, nullptr, nullptr, nullptr), E_NOTIMPL);
  EXPECT_EQ(m_poUi->FontInstallerDlgProc(nullptr, 0, 0, 0), E_NOTIMPL);
  EXPECT_EQ(m_poUi->UpdateExternalFonts(nullptr, nullptr, nullptr), E_NOTIMPL);
  EXPECT_EQ(m_poUi->QueryColorProfile(nullptr, nullptr, nullptr, nullptr, 0, nullptr, nullptr, nullptr), E_NOTIMPL);
}

}  // namespace

namespace {

std::vector<PerformanceScopeDataType*> OrdanUiObjectRecords(PerformanceScopes& roScopes) {
  OwnedCriticalResource oLock(*roScopes.GetLock());
  std::vector<PerformanceScopeDataType*> vRecords;
  for (PerformanceScopeDataType* poRecord : roScopes.m_vpScopeEntries)
    if (poRecord->m_strName == u"OrdanUI Object") vRecords.push_back(poRecord);
  return vRecords;
}

TEST(OrdanUiObjectLifetimeTest, TheObjectsLifeIsRecordedWhileRecordingIsOn) {
  PerformanceScopes& roScopes = GetPerformanceScopes();
  const bool kfWasRequested = roScopes.m_fPerformanceLoggingRequested;
  plat::FakeClock oClock;
  plat::ScopedClockForTesting oUseClock(oClock);

  roScopes.m_fPerformanceLoggingRequested = false;
  const size_t kcBefore = OrdanUiObjectRecords(roScopes).size();
  (new OrdanUI())->Release();
  EXPECT_EQ(OrdanUiObjectRecords(roScopes).size(), kcBefore) << "nothing recorded while off";

  roScopes.m_fPerformanceLoggingRequested = true;
  oClock.SetPerformanceCounter(500);
  auto* poUi = new OrdanUI();
  const std::vector<PerformanceScopeDataType*> kvRecords = OrdanUiObjectRecords(roScopes);
  ASSERT_EQ(kvRecords.size(), kcBefore + 1);
  PerformanceScopeDataType* poRecord = kvRecords.back();
  EXPECT_EQ(poRecord->m_strFunctionName, u"OrdanUI::OrdanUI");
  EXPECT_EQ(poRecord->m_lPerformanceEvent, 50001);
  EXPECT_EQ(poRecord->m_dwThreadId, GetCurrentThreadId());
  EXPECT_FALSE(poRecord->m_fScopeEnded);
  oClock.SetPerformanceCounter(2500);
  EXPECT_EQ(poUi->Release(), 0u);
  EXPECT_TRUE(poRecord->m_fScopeEnded);
  EXPECT_EQ(poRecord->m_llStartCount, 500);
  EXPECT_EQ(poRecord->m_llEndCount, 2500);
  EXPECT_EQ(poRecord->m_llElapsedTicks, 2000);
  EXPECT_DOUBLE_EQ(poRecord->m_dElapsedMicroseconds,
                   2000.0 * 1000000.0 / static_cast<double>(ReadPerformanceFrequency()));
  roScopes.m_fPerformanceLoggingRequested = kfWasRequested;
}

}  // namespace
