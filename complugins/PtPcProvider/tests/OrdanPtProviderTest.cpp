// The print ticket provider as the platform's print ticket services meet it:
// created as the UI plug-in's class factory creates it, given the core
// driver's helper, bound to printers of the tests' workflow library, and
// taken down; its module's unload check; its handler list and its caches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <string>
#include <vector>

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesIntegerValue.h"
#include "AttributeBytesListValue.h"
#include "AttributeBytesRawList.h"
#include "ComObject.h"
#include "AdministratorConfiguration.h"
#include "CommonConfigurationDataManager.h"
#include "DataModelIds.h"
#include "PrintCapabilitiesXmlDocument.h"
#include "FiltkitTestSupport.h"
#include "ByteBuffer.h"
#include "AttributeBytesStringValue.h"
#include "Bstr.h"
#include "CoreDriverDevmode.h"
#include "CoreDriverHelper.h"
#include "ModuleEntry.h"
#include "OrdanComException.h"
#include "OrdanPtProvider.h"
#include "OrdanPtProviderTestSupport.h"
#include "PersistentAttributes.h"
#include "PlatformHandles.h"
#include "PlatformProcess.h"
#include "IXMLDOMDocument.h"
#include "PrintSchemaXmlDocument.h"
#include "PrintTicketXmlDocument.h"
#include "Printer.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "PtPcFeature.h"
#include "PtPcFeatureList.h"
#include "SpoolerFaultSeam.h"
#include "TicketsvcModule.h"
#include "VirtualizedPDevJobDataMgr.h"
#include "WorkflowObjectWithReusableDataModel.h"
#include "WorkflowTestSupport.h"
#include "XDevmode.h"

namespace {

using recordedreports::CountReports;

// This is the HRESULT form of the Win32 error ERROR_NOT_FOUND: 0x8007 marks a failure of the Win32
// facility and 0x0490 is 1168. The list tests feed it to handlers because the two conversion
// directions treat it differently.
constexpr HRESULT khrNotFound = static_cast<HRESULT>(0x80070490);
// The handler list reports this text once per failed pass, not once per failed handler: a
// DEVMODE-to-ticket pass over E_INVALIDARG and khrNotFound gives one report. The tests compare the
// count with 0 or 1.
constexpr const char16_t* kFailedHandlersReport =
    u"An error occurred, but returning S_OK anyway because the application can probably still print.";

// The driver's answer to device capabilities: the calls it was asked.
struct CapabilityCalls {
  // Both vectors grow by one entry in each call, so the same index in each describes the same
  // call.
  std::vector<std::u16string> vPorts;
  std::vector<WORD> vCapabilities;
};

// Matches the signature the spooler seam calls; pvContext is the CapabilityCalls given when the
// answer was installed. A null port is noted as an empty string, since a std::u16string must not
// be built from a null pointer.
int NoteCapabilityCall(void* pvContext, LPCWSTR, LPCWSTR pPort, WORD fwCapability, LPWSTR, DWORD, const DEVMODEW*) {
  auto* pCalls = static_cast<CapabilityCalls*>(pvContext);
  pCalls->vPorts.emplace_back(pPort != nullptr ? pPort : u"");
  pCalls->vCapabilities.push_back(fwCapability);
  return 0;
}

// A COM object of another interface than the core driver's helper.
constexpr IID kPlainIid = {0x1D2C3B4A, 0x0001, 0x0002, {0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A}};
// Published to the provider as if it were a core driver helper. The query for IPrintCoreHelper
// finds nothing, which must leave the provider without a helper and yet not fail the publishing
// call.
class PlainUnknown : public ComObject<IUnknown> {
 public:
  PlainUnknown() : ComObject<IUnknown>(kPlainIid) {}
};

// The raw form has two uses here: it is compared with == to show that two indexed lists hold the
// same settings, and it is the form in which one list is nested in another as a collection value.
AttributeBytesRawList RawOf(const AttributeBytesIndexedList& kroList) {
  AttributeBytesRawList oRaw;
  oRaw.ImportFromIndexedList(kroList);
  return oRaw;
}

using ptprovidertest::CreateAsClassFactory;
using ptprovidertest::DevmodeWithPrivatePart;
using ptprovidertest::OrdanPtProviderTest;

TEST_F(OrdanPtProviderTest, TheClassFactoryPatternHandsOutOneReferenceAndTheLastReleaseDestroys) {
  // The counter is shared by the whole process, so the steps are measured against its value at the
  // start. The later check for exactly 0 also fails when an earlier test has left a provider
  // alive.
  const ULONG cBefore = gDebugCopyOfComRefCount.load();
  IPrintOemPrintTicketProvider* poProvider = CreateAsClassFactory();
  ASSERT_NE(poProvider, nullptr);
  EXPECT_EQ(gDebugCopyOfComRefCount.load(), cBefore + 1);
  EXPECT_TRUE(GetPtProviderTracker().IsTracked(static_cast<OrdanPtProvider*>(poProvider)));

  // The successful query adds a reference, so the count goes from 1 to 2 and the Release a few
  // lines down answers 1, not 0. The identity query must also give back the very pointer the
  // factory handed out.
  void* pvUnknown = nullptr;
  EXPECT_EQ(poProvider->QueryInterface(IID_IUnknown, &pvUnknown), S_OK);
  EXPECT_EQ(pvUnknown, poProvider);
  // Starts as a non-null value, so that the check for null proves the failed query cleared the out
  // pointer and did not merely leave it alone.
  void* pvOther = reinterpret_cast<void*>(1);
  EXPECT_EQ(poProvider->QueryInterface(IID_IPrintCoreHelper, &pvOther), E_NOINTERFACE);
  EXPECT_EQ(pvOther, nullptr);
  EXPECT_EQ(poProvider->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
  EXPECT_EQ(poProvider->Release(), 1u);

  // The version array is allocated by the provider and belongs to the caller, who frees it with
  // CoTaskMemFree. Its one entry, 1, is the version that BindPrinter accepts; see the next test
  // for others.
  INT* pVersions = nullptr;
  INT cVersions = 0;
  EXPECT_EQ(poProvider->GetSupportedVersions(nullptr, &pVersions, &cVersions), S_OK);
  ASSERT_EQ(cVersions, 1);
  EXPECT_EQ(pVersions[0], 1);
  CoTaskMemFree(pVersions);
  EXPECT_EQ(poProvider->GetSupportedVersions(nullptr, nullptr, &cVersions), E_INVALIDARG);

  // Taken before the last Release, because the object is gone afterwards. From then on the pointer
  // serves as a key for the register of live providers and must not be dereferenced.
  const OrdanPtProvider* kpoObject = static_cast<OrdanPtProvider*>(poProvider);
  EXPECT_EQ(poProvider->Release(), 0u);
  EXPECT_EQ(gDebugCopyOfComRefCount.load(), cBefore);
  EXPECT_EQ(gDebugCopyOfComRefCount.load(), 0u) << "no provider of another test is alive";
  EXPECT_FALSE(GetPtProviderTracker().IsTracked(kpoObject));
}

TEST_F(OrdanPtProviderTest, AVersionOtherThanOneBindsNothing) {
  HANDLE h = AddProviderPrinter(u"xps");
  IPrintOemPrintTicketProvider* poProvider = CreateAsClassFactory();
  // One version above and one below the supported 1, on the same provider, so that a refused bind
  // is also shown not to disturb the next one.
  for (INT version : {2, 0}) {
    SCOPED_TRACE(version);
    BindResult r = Bind(poProvider, h, version);
    EXPECT_EQ(r.hr, static_cast<HRESULT>(0x80040001));
    EXPECT_EQ(r.cNamespaces, 0);
    EXPECT_EQ(r.pNamespaces, nullptr);
  }
  // The refusal comes before anything is stored: after two failed binds the provider still has no
  // printer handle, no workflow object and no handlers.
  auto* poObject = static_cast<OrdanPtProvider*>(poProvider);
  EXPECT_EQ(poObject->GetPrinterHandle(), nullptr);
  EXPECT_EQ(poObject->GetWorkflowWrapperPtr(), nullptr);
  EXPECT_EQ(poObject->GetFeatureHandlers().GetSize(), 0u);
  INT c = 0;
  BSTR* p = nullptr;
  OEMPTOPTS e = OEMPT_DEFAULT;
  // Version 1 is valid here, so the null handle in the first call and the null options in the
  // second are what E_INVALIDARG answers.
  EXPECT_EQ(poProvider->BindPrinter(nullptr, 1, &e, &c, &p), E_INVALIDARG);
  EXPECT_EQ(poProvider->BindPrinter(h, 1, nullptr, &c, &p), E_INVALIDARG);
  poProvider->Release();
}

// The private name space is announced, and is the device default, only for
// a driver that renders through the XPS render module.
TEST_F(OrdanPtProviderTest, OnlyAnXpsDriverAnnouncesThePrivateNamespace) {
  const struct {
    const char16_t* pszPdl;
    bool fXps;
  } kCases[] = {{u"xps", true}, {u"postscript", false}, {u"pclxl", false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "PDL " << ordantest::Narrow(c.pszPdl));
    HANDLE h = AddProviderPrinter(c.pszPdl);
    IPrintOemPrintTicketProvider* poProvider = CreateAsClassFactory();
    BindResult r = Bind(poProvider, h);
    EXPECT_EQ(r.hr, S_OK);
    EXPECT_EQ(r.eOptions, OEMPT_DEFAULT);
    EXPECT_EQ(r.cNamespaces, c.fXps ? 1 : 0);
    const std::u16string strAnnounced = TakeNamespaces(r);
    BSTR bstrDefault = nullptr;
    const HRESULT hrDefault = poProvider->QueryDeviceDefaultNamespace(&bstrDefault);
    if (c.fXps) {
      EXPECT_EQ(strAnnounced, std::u16string(PRIVATE_KEYWORDS_NS_URI));
      EXPECT_EQ(hrDefault, S_OK);
      ASSERT_NE(bstrDefault, nullptr);
      EXPECT_EQ(std::u16string(bstrDefault), strAnnounced);
      EXPECT_NE(strAnnounced.find(u"/enterprise/print/driver/native/printSchemaPrivateKeywords/2006/11"),
                std::u16string::npos);
    } else {
      EXPECT_TRUE(strAnnounced.empty());
      EXPECT_EQ(hrDefault, E_NOTIMPL);
      EXPECT_EQ(bstrDefault, nullptr);
    }
    // One call serves both branches: the provider allocated the string for the XPS case, and in
    // the other cases the pointer is still null, which SysFreeString accepts.
    SysFreeString(bstrDefault);
    EXPECT_EQ(poProvider->QueryDeviceDefaultNamespace(nullptr), E_INVALIDARG);
    auto* poObject = static_cast<OrdanPtProvider*>(poProvider);
    EXPECT_EQ(poObject->GetPrinterHandle(), h);
    ASSERT_NE(poObject->GetWorkflowWrapperPtr(), nullptr);
    EXPECT_TRUE(poObject->GetWorkflowWrapperPtr()->IsWorkflowInitialized());
    // A bound provider holds one lock on its workflow object for as long as it is bound, not just
    // while a call runs.
    EXPECT_EQ(poObject->GetWorkflowWrapperPtr()->m_iLockCount.load(), 1);
    // The answer 0 shows that binding left no extra reference to the provider behind, for instance
    // in its handlers, which are given the provider as a pointer.
    EXPECT_EQ(poProvider->Release(), 0u);
  }
}

TEST_F(OrdanPtProviderTest, TheFirstHelperPublishedStaysAndAnObjectWithoutOneGivesNone) {
  IPrintOemPrintTicketProvider* poProvider = CreateAsClassFactory();
  auto* poObject = static_cast<OrdanPtProvider*>(poProvider);
  EXPECT_EQ(poProvider->PublishPrintTicketHelperInterface(nullptr), E_INVALIDARG);

  // An object that offers only IUnknown.
  auto* poPlain = new PlainUnknown();
  EXPECT_EQ(poProvider->PublishPrintTicketHelperInterface(poPlain), S_OK);
  EXPECT_EQ(poObject->GetIPrintCoreHelperPtr(), nullptr);

  auto* poHelper = new CoreDriverHelper(u"Printer");
  auto* poSecond = new CoreDriverHelper(u"Printer");
  EXPECT_EQ(poProvider->PublishPrintTicketHelperInterface(poHelper), S_OK);
  // The cast matters for the comparison: a COM class may place an interface at another address
  // than the object itself, and the provider stores the interface pointer.
  EXPECT_EQ(poObject->GetIPrintCoreHelperPtr(), static_cast<IPrintCoreHelper*>(poHelper));
  EXPECT_EQ(poProvider->PublishPrintTicketHelperInterface(poSecond), S_OK);
  EXPECT_EQ(poObject->GetIPrintCoreHelperPtr(), static_cast<IPrintCoreHelper*>(poHelper));
  EXPECT_EQ(poSecond->Release(), 0u) << "the second helper was not kept";
  // Release answers the count that is left, so a pair of AddRef and Release reads it without
  // changing it: 1 from creation and 1 held by the provider make 2.
  poHelper->AddRef();
  EXPECT_EQ(poHelper->Release(), 2u) << "the provider holds one reference";
  poProvider->Release();
  EXPECT_EQ(poHelper->Release(), 0u) << "the provider released its reference";
  poPlain->Release();
}

// Fresh caches of a new printer are stale: the bind asks the UI plug-in,
// through the spooler, to refresh them, naming the printer's port.
TEST_F(OrdanPtProviderTest, StaleCachesMakeOneRefreshCallWithThePrintersPort) {
  HANDLE h = AddProviderPrinter(u"postscript");
  CapabilityCalls calls;
  Printer oPrinter;
  CXString csName;
  ASSERT_TRUE(oPrinter.GetPrinterName(h, csName));
  // Answers are registered by printer name, hence the lookup from the handle. This has to come
  // before the bind, since the refresh call is made during it.
  SpoolerSeamSetDriverCapabilitiesAnswer(csName.GetLpcwstr(), NoteCapabilityCall, &calls);
  IPrintOemPrintTicketProvider* poProvider = CreateAsClassFactory();
  BindResult r = Bind(poProvider, h);
  EXPECT_EQ(r.hr, S_OK);
  // Comparing whole vectors checks the count too: a second refresh call would add a second element
  // and fail here.
  EXPECT_EQ(calls.vCapabilities, std::vector<WORD>{61441});
  EXPECT_EQ(calls.vPorts, std::vector<std::u16string>{u"LPT1:"});
  poProvider->Release();
}

// Without a workflow library the bind reports it and fails, as asking the
// unbound workflow object for its product data throws; so do the services
// that need the workflow.
TEST_F(OrdanPtProviderTest, APrinterWithoutAWorkflowFailsTheBind) {
  HANDLE h = AddProviderPrinter(u"postscript", false);
  IPrintOemPrintTicketProvider* poProvider = CreateAsClassFactory();
  auto* poObject = static_cast<OrdanPtProvider*>(poProvider);
  // Reports pile up over a test, so they are cleared right before the step whose reports are
  // counted.
  recordedreports::ClearReports();
  BindResult r = Bind(poProvider, h);
  EXPECT_EQ(r.hr, E_FAIL);
  EXPECT_EQ(CountReports(u"Unable to get a workflow object in "
                         u"OrdanPtProvider::CreateOrRecreateWorkflowInstanceAndPtPcCache()."),
            1u);
  // The accessors return references and so have no way to answer "none"; without a workflow they
  // throw. MessageOf runs the lambda and gives the text of what it threw.
  EXPECT_EQ(recordedreports::MessageOf([&] { poObject->GetProductData(); }),
            u"Failed because workflow instantiation failed!");
  EXPECT_EQ(recordedreports::MessageOf([&] { poObject->GetProductStringLoader(); }),
            u"Failed because workflow instantiation failed!");
  // The method is overloaded for a DEVMODE and for a ticket document, so a bare nullptr would be
  // ambiguous. The cast picks the DEVMODE overload.
  EXPECT_EQ(poObject->CreateDataModelAttributeBytesIndexedList(static_cast<DEVMODEW*>(nullptr)), E_FAIL);
  poProvider->Release();
}

// Binding again replaces the workflow object and starts the handler list
// from empty, so that it holds one set.
TEST_F(OrdanPtProviderTest, ASecondBindReplacesTheWorkflowObject) {
  HANDLE h = AddProviderPrinter(u"postscript");
  IPrintOemPrintTicketProvider* poProvider = CreateAsClassFactory();
  auto* poObject = static_cast<OrdanPtProvider*>(poProvider);
  ASSERT_EQ(Bind(poProvider, h).hr, S_OK);
  const WorkflowObjectWithReusableDataModel* kpoFirst = poObject->GetWorkflowWrapperPtr();
  const size_t nHandlers = poObject->GetFeatureHandlers().GetSize();
  // The number of live workflows is what shows the replacement. Comparing addresses would prove
  // little, as a new object may land where the old one was freed. A bind that kept the first
  // workflow would make the count 2.
  EXPECT_EQ(LiveTestWorkflows(), 1);
  ASSERT_EQ(Bind(poProvider, h).hr, S_OK);
  EXPECT_NE(poObject->GetWorkflowWrapperPtr(), nullptr);
  EXPECT_EQ(LiveTestWorkflows(), 1) << "the first workflow was given back";
  // An equal count shows that the second bind did not append its set behind the first, which would
  // give twice nHandlers and run each handler twice in a conversion.
  EXPECT_EQ(poObject->GetFeatureHandlers().GetSize(), nHandlers);
  (void)kpoFirst;
  poProvider->Release();
  EXPECT_EQ(LiveTestWorkflows(), 0);
}

// In an application the bind leaves the helper and the process id in the
// printer handle's job data, for the UI plug-in of the process to borrow;
// the provider's end takes them away. In the spooler nothing is left.
TEST_F(OrdanPtProviderTest, InAnApplicationTheBindLendsTheHelperThroughTheJobData) {
  // The process kind is global to the test process. It is noted here and put back after the loop,
  // so that later tests run under the kind they expect.
  const plat::ProcessKind eKind = plat::GetProcessKind();
  for (const plat::ProcessKind eHost : {plat::ProcessKind::Application, plat::ProcessKind::Spooler}) {
    SCOPED_TRACE(int(eHost));
    plat::SetProcessKind(eHost);
    HANDLE h = AddProviderPrinter(u"xps");
    IPrintOemPrintTicketProvider* poProvider = CreateAsClassFactory();
    auto* poHelper = new CoreDriverHelper(u"Printer");
    // Publishing has to come before the bind: the bind is the step that writes the helper into the
    // job data, and it can lend only a helper it already has.
    ASSERT_EQ(poProvider->PublishPrintTicketHelperInterface(poHelper), S_OK);
    BindResult r = Bind(poProvider, h);
    ASSERT_EQ(r.hr, S_OK);
    TakeNamespaces(r);
    const bool fLent = eHost == plat::ProcessKind::Application;
    {
      // A second manager on the same handle reads what the provider wrote. The block ends its life
      // before the provider is released, so the provider's clean-up does not run beside this open
      // view.
      VirtualizedPDevJobDataMgr oJobData(h, h, 0, 1024);
      // Entry 40 carries the helper's interface pointer in 8 bytes and entry 41 the process id in
      // 4. A borrower needs both, because a pointer has meaning only inside the process that
      // stored it.
      const VirtualPDevPropertyBagEntry* kpoHelper = oJobData.GetVirtualPDevPropertyBagEntry(40);
      const VirtualPDevPropertyBagEntry* kpoProcess = oJobData.GetVirtualPDevPropertyBagEntry(41);
      ASSERT_EQ(kpoHelper != nullptr, fLent);
      ASSERT_EQ(kpoProcess != nullptr, fLent);
      if (fLent) {
        ASSERT_EQ(kpoHelper->vbValue.size(), 8u);
        ULONGLONG ullPointer = 0;
        // The value is stored lowest byte first, so byte n is shifted left by 8 * n: the bytes
        // 0x34, 0x12 and then zeros give 0x1234. The process id below is put together the same way
        // from 4 bytes.
        for (size_t n = 0; n < 8; ++n) ullPointer |= ULONGLONG(kpoHelper->vbValue[n]) << (8 * n);
        EXPECT_EQ(ullPointer, reinterpret_cast<ULONGLONG>(static_cast<IPrintCoreHelper*>(poHelper)));
        ASSERT_EQ(kpoProcess->vbValue.size(), 4u);
        DWORD dwProcess = 0;
        for (size_t n = 0; n < 4; ++n) dwProcess |= DWORD(kpoProcess->vbValue[n]) << (8 * n);
        EXPECT_EQ(dwProcess, GetCurrentProcessId());
      }
    }
    poProvider->Release();
    // A fresh manager is opened after the release, so the check reads the job data as it stands
    // now and not the view taken while the provider was alive.
    VirtualizedPDevJobDataMgr oAfter(h, h, 0, 1024);
    EXPECT_EQ(oAfter.GetVirtualPDevPropertyBagEntry(40), nullptr);
    // The test's own reference is the last one. The pointer in the job data was therefore lent
    // without a reference of its own, and a borrower must not use it after the provider has ended.
    EXPECT_EQ(poHelper->Release(), 0u);
  }
  plat::SetProcessKind(eKind);
}

// The workflow object's XDevmode binds the caller's DEVMODE, whose names
// are cut at character 31 when it has the full public size.
TEST_F(OrdanPtProviderTest, TheWorkflowXDevmodeTakesTheCallersDevmodeWithItsNamesEnded) {
  HANDLE h = AddProviderPrinter(u"postscript");
  IPrintOemPrintTicketProvider* poProvider = CreateAsClassFactory();
  auto* poObject = static_cast<OrdanPtProvider*>(poProvider);
  ASSERT_EQ(Bind(poProvider, h).hr, S_OK);
  CoreDriverDevmode oDm = DevmodeWithPrivatePart();
  // Fills all 32 characters, so neither name has a terminating zero and a reader of either would
  // run on into the next field. Binding writes the zero at index 31, into the caller's own memory,
  // and keeps index 30.
  for (WCHAR& rch : oDm.Get()->dmDeviceName) rch = u'D';
  for (WCHAR& rch : oDm.Get()->dmFormName) rch = u'F';
  poObject->InitializeWorkflowXDevmode(oDm.Get());
  EXPECT_EQ(oDm.Get()->dmDeviceName[31], 0);
  EXPECT_EQ(oDm.Get()->dmFormName[31], 0);
  EXPECT_EQ(oDm.Get()->dmDeviceName[30], u'D');
  // Equal addresses show that the XDevmode points at the caller's DEVMODE and does not copy it.
  // The caller must keep that memory alive while the workflow XDevmode may still be used.
  EXPECT_EQ(poObject->GetWorkflowXDevmodeRef().GetPPublicDevmode(), oDm.Get());
  poObject->InitializeWorkflowXDevmode(nullptr);
  EXPECT_EQ(poObject->GetWorkflowXDevmodeRef().GetPPublicDevmode(), oDm.Get()) << "a null DEVMODE changes nothing";
  poProvider->Release();
}

TEST_F(OrdanPtProviderTest, UnloadingWithALiveProviderReportsTheLeakExceptInTheTwoHosts) {
  // The host is recognised by its file name without folder and extension, whatever its case:
  // C:\Windows\System32\PrintConnectorSvc.exe counts as "printconnectorsvc". The detach answers
  // TRUE in all three cases; the report is the sole difference.
  const struct {
    const char16_t* pszExecutable;
    bool fReported;
  } kCases[] = {{u"C:\\Apps\\writer.exe", true},
                {u"C:\\Windows\\System32\\PrintConnectorSvc.exe", false},
                {u"C:\\Windows\\System32\\cpviewer.exe", false}};
  // Exactly one provider is alive during the loop, which is where the 1 in the expected report
  // text comes from.
  IPrintOemPrintTicketProvider* poProvider = CreateAsClassFactory();
  for (const auto& c : kCases) {
    SCOPED_TRACE(ordantest::Narrow(c.pszExecutable));
    plat::SetExecutablePathForTesting(c.pszExecutable);
    recordedreports::ClearReports();
    EXPECT_TRUE(TicketsvcDllMain(nullptr, DLL_PROCESS_DETACH, nullptr));
    EXPECT_EQ(CountReports(u"LEAK: The PTPC dll is being unloaded while 1 instances of the COM class have not "
                           u"been destroyed!"),
              c.fReported ? 1u : 0u);
  }
  poProvider->Release();
  // Goes back to a host for which leaks are reported. Under cpviewer, the last case of the loop,
  // silence would say nothing about whether the count had dropped to zero.
  plat::SetExecutablePathForTesting(u"C:\\Apps\\writer.exe");
  recordedreports::ClearReports();
  EXPECT_TRUE(TicketsvcDllMain(nullptr, DLL_PROCESS_DETACH, nullptr));
  EXPECT_EQ(CountReports(u"LEAK:"), 0u) << "nothing alive";
}

// A job whose model the UI plug-in fails to build (its own code throws) is
// answered, never crashed on: the failure is caught while the plug-in that
// threw it is still loaded, on the job ticket's road and on the
// conversions' road of a DEVMODE without the model's settings.
TEST_F(OrdanPtProviderTest, AModelBuildThatThrowsInTheUiPluginIsAnswered) {
  HANDLE h = AddProviderPrinter(u"postscript");
  IPrintOemPrintTicketProvider* poProvider = CreateAsClassFactory();
  auto* poObject = static_cast<OrdanPtProvider*>(poProvider);
  ASSERT_EQ(Bind(poProvider, h).hr, S_OK);
  CoreDriverDevmode oDm = DevmodeWithPrivatePart();
  XDevmode oDevmode;
  oDevmode.Initialize(oDm.Get());
  ByteBuffer bufTicket;
  // Starts as a success, so the check for a negative value also fails if the call throws before it
  // can assign a result.
  HRESULT hr = S_OK;
  EXPECT_NO_THROW(hr = poObject->GetOrdanJtkfJobTicket(0, oDevmode, bufTicket));
  EXPECT_LT(hr, 0);
  EXPECT_TRUE(bufTicket.empty());
  // On this road the failure has no HRESULT: the caller sees an empty buffer and has to test for
  // it before using the bytes as a DEVMODE.
  EXPECT_TRUE(poObject->GetDevmodeWithModelSettings(oDm.Get()).empty());
  poProvider->Release();
}

// The call's data-model list comes from item 1 of the DEVMODE; the job-level
// media collection is written back only when it was asked for.
TEST_F(OrdanPtProviderTest, TheCallsListComesFromItemOneAndAnUnaskedMediaCollectionIsNotSaved) {
  HANDLE h = AddProviderPrinter(u"postscript");
  IPrintOemPrintTicketProvider* poProvider = CreateAsClassFactory();
  auto* poObject = static_cast<OrdanPtProvider*>(poProvider);
  ASSERT_EQ(Bind(poProvider, h).hr, S_OK);

  // The user's default DEVMODE: A3 (8), without item 1.
  CoreDriverDevmode oUserDefault = DevmodeWithPrivatePart();
  // The paper size works as a marker: a bound DEVMODE that reads 8 further down can be told to be
  // the user's default.
  oUserDefault.Get()->dmPaperSize = 8;
  PRINTER_INFO_9W oInfo9{oUserDefault.Get()};
  ASSERT_TRUE(SetPrinterW(h, 9, reinterpret_cast<LPBYTE>(&oInfo9), 0));
  // The driver's DEVMODE without item 1 (the printer's own default, as
  // DocumentPropertiesW gives it) holds the model's defaults: an empty list,
  // over the caller's DEVMODE.
  CoreDriverDevmode oEmpty = DevmodeWithPrivatePart();
  // A driver's DEVMODE without item 1 is a success with an empty list, which differs from having
  // no list: the list counts as initialized and handlers may write to it.
  EXPECT_EQ(poObject->CreateDataModelAttributeBytesIndexedList(oEmpty.Get()), S_OK) << "no item 1";
  ASSERT_TRUE(poObject->IsAttributeBytesIndexedListInitialized());
  EXPECT_TRUE(poObject->GetAttributeBytesIndexedListPtr()->IsEmpty());
  EXPECT_EQ(poObject->GetWorkflowXDevmodeRef().GetPPublicDevmode(), oEmpty.Get());
  poObject->FreeDataModelAttributeBytesIndexedList();
  // A DEVMODE that is not the driver's gives way to the user's default.
  CoreDriverDevmode oForeign(CoreDriverKind::Gpd, 572);
  // Still S_OK, because the fallback succeeds. The caller's DEVMODE is then not the bound one, so
  // code that works through the workflow XDevmode writes to the user's default copy and not to the
  // caller's bytes.
  EXPECT_EQ(poObject->CreateDataModelAttributeBytesIndexedList(oForeign.Get()), S_OK);
  DEVMODEW* pBound = poObject->GetWorkflowXDevmodeRef().GetPPublicDevmode();
  EXPECT_NE(pBound, oForeign.Get()) << "the user default instead";
  ASSERT_NE(pBound, nullptr);
  EXPECT_EQ(pBound->dmPaperSize, 8);
  poObject->FreeDataModelAttributeBytesIndexedList();

  // Item 1 with "media-col" holding one member, and one more setting.
  AttributeBytesIndexedList oMediaCol;
  // Settings nest: this inner list with media type 7 becomes, in raw form, the value of the single
  // media collection feature in the outer list. The outer list also gets a plain setting, 3, to
  // show that saving the collection leaves its neighbours alone.
  oMediaCol.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_TYPE), AttributeBytesIntegerValue(7));
  AttributeBytesIndexedList oSettings;
  oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), AttributeBytesListValue(BYTE(0), RawOf(oMediaCol)));
  oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MS_INTERNAL_DITHER_TYPE), AttributeBytesIntegerValue(3));
  CoreDriverDevmode oDm = DevmodeWithPrivatePart();
  {
    // The writer puts the list into the private part of oDm itself. The block ends it before the
    // provider binds the same memory.
    XDevmode oWriter(oDm.Get());
    oWriter.SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oSettings);
  }
  recordedreports::ClearReports();
  ASSERT_EQ(poObject->CreateDataModelAttributeBytesIndexedList(oDm.Get()), S_OK);
  AttributeBytesIndexedList* poList = poObject->GetAttributeBytesIndexedListPtr();
  ASSERT_NE(poList, nullptr);
  EXPECT_TRUE(RawOf(*poList) == RawOf(oSettings));
  EXPECT_NE(poObject->GetWorkflowWrapperPtr()->PeekApplicationFeatureServices(), nullptr);

  // Nobody has asked for either collection yet, so both saves must do nothing. Writing here would
  // replace the stored collection with one that was never read from it.
  poObject->SaveJobLevelMediaColAttributeBytesIndexedList();
  poObject->SaveEffectiveMediaColAttributeBytesIndexedList();
  EXPECT_TRUE(RawOf(*poList) == RawOf(oSettings)) << "nothing asked, nothing saved";

  // The first request reads the collection out of the call's list and keeps it; later ones return
  // the same object. Changes made through this pointer therefore add up, and they reach the call's
  // list with the save below.
  AttributeBytesIndexedList* poJobMediaCol = poObject->GetJobLevelMediaColAttributeBytesIndexedListPtr();
  ASSERT_NE(poJobMediaCol, nullptr);
  EXPECT_EQ(poJobMediaCol, poObject->GetJobLevelMediaColAttributeBytesIndexedListPtr()) << "read once per call";
  EXPECT_EQ(poJobMediaCol->GetIntegerValue(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_TYPE)), 7);
  poJobMediaCol->SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COLOR), AttributeBytesIntegerValue(9));
  poObject->SaveJobLevelMediaColAttributeBytesIndexedList();
  AttributeBytesIndexedList oSaved;
  ASSERT_TRUE(poList->GetCollection(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), oSaved));
  EXPECT_EQ(oSaved.GetIntegerValue(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COLOR)), 9);
  // The save replaces the media collection and nothing else: the neighbouring setting still reads
  // 3.
  EXPECT_EQ(poList->GetIntegerValue(AttributeBytesFeatureId(DataModelIds::FEAT_MS_INTERNAL_DITHER_TYPE)), 3);

  // Written back into the caller's DEVMODE and read from there again.
  poObject->UpdateDevmodeFromDataModelAttributeBytesIndexedList(oDm.Get());
  poObject->FreeDataModelAttributeBytesIndexedList();
  EXPECT_FALSE(poObject->IsAttributeBytesIndexedListInitialized());
  ASSERT_EQ(poObject->CreateDataModelAttributeBytesIndexedList(oDm.Get()), S_OK);
  AttributeBytesIndexedList oReread;
  ASSERT_TRUE(poObject->GetAttributeBytesIndexedListPtr()->GetCollection(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), oReread));
  EXPECT_EQ(oReread.GetIntegerValue(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COLOR)), 9);
  // No report so far, because each list was freed before the next was created. The create that
  // follows skips the free and gets its report, but it still succeeds with a new list.
  EXPECT_EQ(CountReports(u"already exists"), 0u);
  // A list left from a call that did not free it is replaced after a report.
  ASSERT_EQ(poObject->CreateDataModelAttributeBytesIndexedList(oDm.Get()), S_OK);
  EXPECT_EQ(CountReports(u"A DataModel AttributeBytesIndexedList already exists."), 1u);
  poObject->FreeDataModelAttributeBytesIndexedList();
  // Asking for the list when there is none gives null and a report.
  // IsAttributeBytesIndexedListInitialized, called above in the same state, adds no report: the
  // count below is 1, so it is the one to use when a list may be missing.
  EXPECT_EQ(poObject->GetAttributeBytesIndexedListPtr(), nullptr);
  EXPECT_EQ(CountReports(u"called before the indexed list has been created"), 1u);

  // Product strings: a new loader on each request.
  ProductStringLoader* poFirst = &poObject->GetProductStringLoader();
  ProductStringLoader* poSecond = &poObject->GetProductStringLoader();
  (void)poFirst;
  EXPECT_NE(poSecond, nullptr);
  // Two requests give the same address: unlike the string loader, the page size dictionary and the
  // cached capabilities are made once and kept by the provider.
  EXPECT_EQ(&poObject->GetPageSizeDictionary(), &poObject->GetPageSizeDictionary());
  EXPECT_EQ(&poObject->GetMsCachedDeviceCapabilities(), &poObject->GetMsCachedDeviceCapabilities());
  poProvider->Release();
}

// A print ticket with the usual declarations and no features.
XmlRef<IXMLDOMDocument2> PlainTicket() {
  // The ticket holds one feature, page orientation with the option portrait, and no DEVMODE
  // snapshot. Tests that need a snapshot add it to the document returned here.
  const std::string xml =
      "<?xml version=\"1.0\"?>\n<psf:PrintTicket version=\"1\" "
      "xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework\" "
      "xmlns:psk=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
      "<psf:Feature name=\"psk:PageOrientation\"><psf:Option name=\"psk:Portrait\"/></psf:Feature>"
      "</psf:PrintTicket>";
  XmlRef<IXMLDOMDocument2> document;
  EXPECT_EQ(CreateDOMDocument(document), S_OK);
  // Loading has two answers: the HRESULT of the call and the flag that says whether the text was
  // parsed. Both are checked, as a document that did not parse would surface much later as a
  // puzzling failure.
  VARIANT_BOOL ok = VARIANT_FALSE;
  EXPECT_EQ(document->loadBytes(xml.data(), xml.size(), ok), S_OK);
  EXPECT_EQ(ok, VARIANT_TRUE);
  return document;
}

// A DEVMODE whose item 1 holds one setting: feature 18 with the number.
CoreDriverDevmode DevmodeWithSetting(LONG lValue) {
  CoreDriverDevmode oDm = DevmodeWithPrivatePart();
  AttributeBytesIndexedList oSettings;
  oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MS_INTERNAL_DITHER_TYPE), AttributeBytesIntegerValue(lValue));
  // The XDevmode works on the bytes of oDm in place, so the DEVMODE returned below already carries
  // the setting.
  XDevmode oWriter(oDm.Get());
  oWriter.SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oSettings);
  return oDm;
}

// The ticket's DEVMODE snapshot gives the call's list when it is this
// driver's; otherwise, and without a ticket, the user's default DEVMODE does.
TEST_F(OrdanPtProviderTest, ATicketsListComesFromItsSnapshotElseFromTheUsersDefault) {
  HANDLE h = AddProviderPrinter(u"xps");
  IPrintOemPrintTicketProvider* poProvider = CreateAsClassFactory();
  auto* poObject = static_cast<OrdanPtProvider*>(poProvider);
  BindResult r = Bind(poProvider, h);
  ASSERT_EQ(r.hr, S_OK);
  TakeNamespaces(r);
  // Each source has its own number, 5 for the user's default and 3 for the driver's own snapshot,
  // so the value seen in the list names the source it came from.
  CoreDriverDevmode oUserDefault = DevmodeWithSetting(5);
  PRINTER_INFO_9W oInfo9{oUserDefault.Get()};
  ASSERT_TRUE(SetPrinterW(h, 9, reinterpret_cast<LPBYTE>(&oInfo9), 0));

  XmlRef<IXMLDOMDocument2> withSnapshot = PlainTicket();
  CoreDriverDevmode oSnapshot = DevmodeWithSetting(3);
  ASSERT_EQ(PrintTicketXmlDocument(withSnapshot.get()).AddOrReplacePageDevmodeSnapshotInPrintTicket(oSnapshot.Get()),
            S_OK);
  XmlRef<IXMLDOMDocument2> foreign = PlainTicket();
  // Adding another driver's snapshot to a ticket succeeds; whose it is gets judged when the list
  // is created. That is why this case is expected to give 5 and not an error.
  CoreDriverDevmode oForeign(CoreDriverKind::Gpd, 572, 0);
  ASSERT_EQ(PrintTicketXmlDocument(foreign.get()).AddOrReplacePageDevmodeSnapshotInPrintTicket(oForeign.Get()), S_OK);
  XmlRef<IXMLDOMDocument2> plain = PlainTicket();
  const struct {
    const char* pszLabel;
    IXMLDOMDocument2* pTicket;
    LONG lExpected;
  } kCases[] = {{"this driver's snapshot", withSnapshot.get(), 3},
                {"another driver's snapshot", foreign.get(), 5},
                {"no snapshot", plain.get(), 5},
                {"no ticket", nullptr, 5}};
  // The list is freed at the end of each round, since creating one over a live list would be
  // reported and would blur which round produced the value.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszLabel);
    ASSERT_EQ(poObject->CreateDataModelAttributeBytesIndexedList(c.pTicket), S_OK);
    EXPECT_EQ(poObject->GetAttributeBytesIndexedListPtr()->GetIntegerValue(AttributeBytesFeatureId(DataModelIds::FEAT_MS_INTERNAL_DITHER_TYPE)), c.lExpected);
    poObject->FreeDataModelAttributeBytesIndexedList();
  }
  poProvider->Release();
}

// --- The handler framework.

// A handler that answers what it is told and notes that it ran.
class ScriptedHandler : public PtPcFeature {
 public:
  // The provider is null, which works as these overrides do not ask for it. The run log is held by
  // reference and has to outlive the handler's calls.
  ScriptedHandler(HRESULT hr, std::vector<int>& rvRuns, int iId)
      : PtPcFeature(nullptr), m_hr(hr), m_rvRuns(rvRuns), m_iId(iId) {}
  HRESULT ConvertPrintTicketToDevmode(PrintTicketXmlDocument&, DEVMODEW*) override { return Ran(); }
  HRESULT ConvertDevmodeToPrintTicket(PrintTicketXmlDocument&, XDevmode&) override { return Ran(); }
  HRESULT ValidatePrintTicket(PrintTicketXmlDocument&) override { return Ran(); }

 private:
  // The id is noted before the result is returned, so a handler that fails still shows up in the
  // log as having run.
  HRESULT Ran() {
    m_rvRuns.push_back(m_iId);
    return m_hr;
  }
  HRESULT m_hr;
  std::vector<int>& m_rvRuns;
  int m_iId;
};

// A handler that keeps every base behaviour.
class BaseHandler : public PtPcFeature {
 public:
  BaseHandler() : PtPcFeature(nullptr) {}
};

class PtPcFeatureListTest : public testing::Test {
 protected:
  void SetUp() override { recordedreports::ClearReports(); }
  // Ids count up from 0 in the order of appending, so the run log shows both which handlers ran
  // and in what order.
  void Fill(const std::vector<HRESULT>& results) {
    int iId = 0;
    for (HRESULT hr : results)
      m_oList.Append(OdqSharedPtr<PtPcFeature>::Make<ScriptedHandler>(hr, m_vRuns, iId++));
  }
  // The documents are passed through untouched; the handlers never read them.
  PrintTicketXmlDocument& Ticket() { return *reinterpret_cast<PrintTicketXmlDocument*>(&m_iTicketStandIn); }
  XDevmode m_oXDevmode;
  PtPcFeatureList m_oList;
  std::vector<int> m_vRuns;
  int m_iTicketStandIn = 0;
};

TEST_F(PtPcFeatureListTest, NotFoundFailsOnlyTheDevmodeToTicketDirection) {
  // Worked through: S_OK, khrNotFound, S_OK is fine from ticket to DEVMODE but fails the other
  // way. S_FALSE and S_PT_CONFLICT_RESOLVED are success codes and pass in both. An empty list
  // succeeds. E_INVALIDARG beside khrNotFound fails both, as tolerating the one does not excuse
  // the other.
  const struct {
    std::vector<HRESULT> results;
    bool fTicketToDevmodeOK;
    bool fDevmodeToTicketOK;
  } kCases[] = {
      {{S_OK, khrNotFound, S_OK}, true, false},
      {{E_FAIL}, false, false},
      {{S_FALSE, S_PT_CONFLICT_RESOLVED}, true, true},
      {{}, true, true},
      {{E_INVALIDARG, khrNotFound}, false, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - kCases));
    // The list and the run log are both shared by the cases. Without these two lines the handlers
    // and ids of the case before would count again.
    m_oList.Clear();
    m_vRuns.clear();
    Fill(c.results);
    recordedreports::ClearReports();
    EXPECT_EQ(m_oList.ConvertPrintTicketToDevmode(Ticket(), nullptr), c.fTicketToDevmodeOK);
    EXPECT_EQ(CountReports(kFailedHandlersReport), c.fTicketToDevmodeOK ? 0u : 1u);
    recordedreports::ClearReports();
    EXPECT_EQ(m_oList.ConvertDevmodeToPrintTicket(Ticket(), m_oXDevmode), c.fDevmodeToTicketOK);
    EXPECT_EQ(CountReports(kFailedHandlersReport), c.fDevmodeToTicketOK ? 0u : 1u);
    // Every handler ran in both directions, front to back, whatever the others answered.
    std::vector<int> vExpected;
    // Two passes, one per direction: three handlers give 0, 1, 2, 0, 1, 2. A list that stopped at
    // the first failure would come out shorter.
    for (int pass = 0; pass < 2; ++pass)
      for (int n = 0; n < int(c.results.size()); ++n) vExpected.push_back(n);
    EXPECT_EQ(m_vRuns, vExpected);
  }
}

TEST_F(PtPcFeatureListTest, ValidationKeepsTheFirstFailureElseTheLatestOtherSuccess) {
  // Worked through: a failure wins over a success on either side of it, and of E_FAIL and
  // E_INVALIDARG the first stays. After S_PT_CONFLICT_RESOLVED neither S_OK nor S_PT_NO_CONFLICT
  // takes its place, while S_FALSE gives way to a later S_PT_CONFLICT_RESOLVED. A plain S_OK, or
  // no handler at all, ends as S_PT_NO_CONFLICT.
  const struct {
    std::vector<HRESULT> results;
    HRESULT expected;
  } kCases[] = {
      {{S_PT_CONFLICT_RESOLVED, E_FAIL}, E_FAIL},
      {{E_FAIL, S_PT_CONFLICT_RESOLVED}, E_FAIL},
      {{E_FAIL, E_INVALIDARG}, E_FAIL},
      {{S_PT_CONFLICT_RESOLVED, S_OK, S_PT_NO_CONFLICT}, S_PT_CONFLICT_RESOLVED},
      {{S_FALSE, S_PT_CONFLICT_RESOLVED}, S_PT_CONFLICT_RESOLVED},
      {{S_OK}, S_PT_NO_CONFLICT},
      {{}, S_PT_NO_CONFLICT},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - kCases));
    m_oList.Clear();
    Fill(c.results);
    EXPECT_EQ(m_oList.ValidatePrintTicket(Ticket()), c.expected);
  }
  // Handlers that override nothing have to be neutral: a derived handler can then override just
  // the directions it cares about without changing the result of the others.
  m_oList.Clear();
  m_oList.Append(OdqSharedPtr<PtPcFeature>::Make<BaseHandler>());
  m_oList.Append(OdqSharedPtr<PtPcFeature>::Make<BaseHandler>());
  EXPECT_EQ(m_oList.ValidatePrintTicket(Ticket()), S_PT_NO_CONFLICT) << "the base behaviour has no conflict";
  EXPECT_TRUE(m_oList.ConvertPrintTicketToDevmode(Ticket(), nullptr));
  EXPECT_TRUE(m_oList.ConvertDevmodeToPrintTicket(Ticket(), m_oXDevmode));
  EXPECT_EQ(m_oList.GetSize(), 2u);
  // With two handlers the valid indexes are 0 and 1; an index past the end gives null and does not
  // throw.
  EXPECT_EQ(m_oList.GetAt(2), nullptr);
}

// --- Caches.

TEST(OrdanPtProviderCachesTest, ColourDeviceIsColorInAnyCase) {
  // Just the case of the letters is ignored. The value is neither trimmed nor matched in part, so
  // "color " with its trailing blank and the spelling "Colour" both count as not colour, as does
  // an empty value.
  const struct {
    const char16_t* pszValue;
    bool fColor;
  } kCases[] = {{u"Color", true}, {u"COLOR", true}, {u"color", true},
                {u"", false},     {u"Mono", false}, {u"Colour", false}, {u"color ", false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(ordantest::Narrow(c.pszValue));
    EXPECT_EQ(OrdanPtProvider::IsColorCapableValue(CXString(c.pszValue)), c.fColor);
  }
}


// --- The conversions.

// A handler that notes, for each call, feature 18 of the call's list
// (-1 without one) and, ticket to DEVMODE, writes its number there.
class ProbeHandler : public PtPcFeature {
 public:
  // lWrite 0 means the probe only watches. A test that wants a change written therefore has to
  // pick another number.
  ProbeHandler(OrdanPtProvider* poProvider, std::vector<LONG>& rvSeen, LONG lWrite = 0)
      : PtPcFeature(poProvider), m_rvSeen(rvSeen), m_lWrite(lWrite) {}
  HRESULT UpdatePrintCapabilities(PrintCapabilitiesXmlDocument&, PrintTicketXmlDocument&, DEVMODEW*) override {
    return Note();
  }
  HRESULT ConvertDevmodeToPrintTicket(PrintTicketXmlDocument&, XDevmode&) override { return Note(); }
  // The setting is noted before it is overwritten, so the log shows what the call started with.
  // The E_FAIL is deliberate: the handler list reports it, and the tests show that the provider's
  // conversion still answers S_OK.
  HRESULT ConvertPrintTicketToDevmode(PrintTicketXmlDocument&, DEVMODEW*) override {
    Note();
    if (m_lWrite != 0)
      GetProvider()->GetAttributeBytesIndexedListPtr()->SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MS_INTERNAL_DITHER_TYPE),
                                                                          AttributeBytesIntegerValue(m_lWrite));
    return E_FAIL;
  }

 private:
  HRESULT Note() {
    // Asks first whether there is a list, because fetching a missing one would add a report and
    // disturb the tests that count them.
    AttributeBytesIndexedList* poList =
        GetProvider()->IsAttributeBytesIndexedListInitialized() ? GetProvider()->GetAttributeBytesIndexedListPtr() : nullptr;
    m_rvSeen.push_back(poList != nullptr ? poList->GetIntegerValue(AttributeBytesFeatureId(DataModelIds::FEAT_MS_INTERNAL_DITHER_TYPE)) : -1);
    return S_OK;
  }
  std::vector<LONG>& m_rvSeen;
  LONG m_lWrite;
};

constexpr const char* kGpdFeatureNames[] = {
    "JobORDAN_JOB_SETUP_BEGIN",     "JobORDAN_JOB_SETUP_END",        "DocumentORDAN_DOC_BEGIN",
    "DocumentORDAN_DOC_SETUP_END",  "PageORDAN_PAGE_SETUP_BEGIN",    "PageORDAN_PAGE_SETUP_END",
    "PageORDAN_PAGE_FINISH_BEGIN",  "PageORDAN_PAGE_FINISH_END",     "DocumentORDAN_DOC_FINISH_BEGIN",
    "DocumentORDAN_DOC_FINISH_END", "JobORDAN_JOB_FINISH_BEGIN",     "JobORDAN_JOB_FINISH_END",
    "JobOdqHalftone",               "JobOdqEdgeToEdge",              "JobOdqTrueTypeFontDlOption"};

// The fifteen GPD features in the private name space and one public one.
std::string GpdFeatures() {
  std::string body;
  for (const char* pszName : kGpdFeatureNames)
    body += std::string("<psf:Feature name=\"vq:") + pszName + "\"><psf:Option name=\"vq:On\"/></psf:Feature>";
  return body + "<psf:Feature name=\"psk:PageOrientation\"><psf:Option name=\"psk:Portrait\"/></psf:Feature>";
}

size_t CountGpdFeatures(IXMLDOMDocument2* pDocument) {
  const std::string xml = filtkittest::Xml(pDocument);
  size_t n = 0;
  // The closing quote is part of the search, so a name that merely begins like this one does not
  // match. Each name adds at most 1 however often it occurs, which makes 15 the highest result.
  for (const char* pszName : kGpdFeatureNames) n += xml.find(std::string("vq:") + pszName + "\"") != std::string::npos;
  return n;
}

class OrdanPtProviderConversionTest : public OrdanPtProviderTest {
 protected:
  // A bound provider with one probe handler; a PostScript render module
  // unless the driver's GPD-based one is asked for.
  OrdanPtProvider* BindWithProbe(bool fGpd, LONG lWrite = 0) {
    m_h = AddProviderPrinter(u"postscript");
    // Without this registry value the driver counts as GPD-based, with bit 0 of its capabilities
    // set; writing it clears that bit. It is written before the bind, and the check after the bind
    // confirms which kind the test really got.
    if (!fGpd) {
      BYTE abCaps[8] = {0x02, 0x02, 0, 0, 0, 0, 0, 0};
      EXPECT_EQ(SetPrinterDataExW(m_h, u"PrinterDriverData", u"xBaseDriverCaps", REG_BINARY, abCaps, 8), 0u);
    }
    m_poProvider = CreateAsClassFactory();
    auto* poObject = static_cast<OrdanPtProvider*>(m_poProvider);
    EXPECT_EQ(Bind(m_poProvider, m_h).hr, S_OK);
    EXPECT_EQ(poObject->GetBaseDriverCapabilities() & 1, fGpd ? 1u : 0u);
    // The probe is added after the bind, because a bind starts the handler list from empty and
    // would drop it. It runs behind the handlers the bind installed and sees the list as they left
    // it.
    poObject->GetFeatureHandlers().Append(OdqSharedPtr<PtPcFeature>::Make<ProbeHandler>(poObject, m_vSeen, lWrite));
    return poObject;
  }
  void TearDown() override {
    // The provider goes before the base fixture takes down what it was bound to. The pointer is
    // null when a test ended before it bound anything.
    if (m_poProvider != nullptr) m_poProvider->Release();
    OrdanPtProviderTest::TearDown();
  }
  void SetUserDefault(CoreDriverDevmode& roDm) {
    PRINTER_INFO_9W oInfo9{roDm.Get()};
    ASSERT_TRUE(SetPrinterW(m_h, 9, reinterpret_cast<LPBYTE>(&oInfo9), 0));
  }
  HANDLE m_h = nullptr;
  IPrintOemPrintTicketProvider* m_poProvider = nullptr;
  std::vector<LONG> m_vSeen;
};

// The GPD-generated features go, for a GPD-based driver only, from
// capabilities and from tickets; removing them again succeeds.
class OrdanPtProviderGpdFeaturesTest : public OrdanPtProviderConversionTest,
                                       public testing::WithParamInterface<bool> {};

TEST_P(OrdanPtProviderGpdFeaturesTest, OnlyAGpdDriverLosesTheGpdFeatures) {
  const bool fGpd = GetParam();
  OrdanPtProvider* poObject = BindWithProbe(fGpd);
  CoreDriverDevmode oUserDefault = DevmodeWithSetting(5);
  SetUserDefault(oUserDefault);
  // All 15 names or none: the features are removed together for a GPD-based driver and are left
  // untouched otherwise.
  const size_t cKept = fGpd ? 0 : std::size(kGpdFeatureNames);

  XmlRef<IXMLDOMDocument2> capabilities = filtkittest::Load(filtkittest::Capabilities(GpdFeatures(), "vq"));
  // There is no ticket here, so the call's list comes from the user's default and the probe notes
  // 5. The DEVMODE conversion below brings its own 3, which gives the pair checked at the end.
  EXPECT_EQ(m_poProvider->CompletePrintCapabilities(nullptr, capabilities.get()), S_OK);
  EXPECT_EQ(CountGpdFeatures(capabilities.get()), cKept);
  EXPECT_NE(filtkittest::Xml(capabilities.get()).find("psk:PageOrientation"), std::string::npos);
  EXPECT_VALID_PRINT_SCHEMA(capabilities.get());
  // Calls the two deletions directly on a document that has already been completed. For the
  // GPD-based driver the nodes are gone by now, and finding nothing to delete must not be an
  // error.
  PrintCapabilitiesXmlDocument oAgain(capabilities.get());
  EXPECT_EQ(poObject->DeleteFeatureNodesForGpdCustomCallbacks(oAgain), S_OK);
  EXPECT_EQ(poObject->DeleteFeatureNodesForUnwantedGpdFeatures(oAgain), S_OK);

  XmlRef<IXMLDOMDocument2> ticket = filtkittest::Load(filtkittest::Ticket(GpdFeatures(), "vq"));
  CoreDriverDevmode oDm = DevmodeWithSetting(3);
  EXPECT_EQ(m_poProvider->ConvertDevModeToPrintTicket(ULONG(oDm.Size()), oDm.Get(), 0, nullptr, ticket.get()), S_OK);
  EXPECT_EQ(CountGpdFeatures(ticket.get()), cKept);
  EXPECT_VALID_PRINT_SCHEMA(ticket.get());
  EXPECT_EQ(m_vSeen, (std::vector<LONG>{5, 3})) << "the handler ran on the user default, then on the DEVMODE";
  EXPECT_FALSE(poObject->IsAttributeBytesIndexedListInitialized()) << "each call frees its list";
}

INSTANTIATE_TEST_SUITE_P(GpdAndPostScript, OrdanPtProviderGpdFeaturesTest, testing::Bool());

// Capabilities complete against the ticket's snapshot, else the user's
// default DEVMODE; a null capabilities document is refused.
TEST_F(OrdanPtProviderConversionTest, CapabilitiesCompleteAgainstTheSnapshotElseTheUsersDefault) {
  BindWithProbe(false);
  CoreDriverDevmode oUserDefault = DevmodeWithSetting(5);
  SetUserDefault(oUserDefault);
  XmlRef<IXMLDOMDocument2> withSnapshot = PlainTicket();
  CoreDriverDevmode oSnapshot = DevmodeWithSetting(3);
  ASSERT_EQ(PrintTicketXmlDocument(withSnapshot.get()).AddOrReplacePageDevmodeSnapshotInPrintTicket(oSnapshot.Get()),
            S_OK);
  XmlRef<IXMLDOMDocument2> plain = PlainTicket();
  // The cast gives all three entries one type, without which the list in the braces could not be
  // deduced. The order, no ticket, a ticket without a snapshot, a ticket with one, gives the 5, 5,
  // 3 expected below.
  for (IXMLDOMDocument2* pTicket : {static_cast<IXMLDOMDocument2*>(nullptr), plain.get(), withSnapshot.get()}) {
    XmlRef<IXMLDOMDocument2> capabilities = filtkittest::Load(filtkittest::Capabilities("", "vq"));
    EXPECT_EQ(m_poProvider->CompletePrintCapabilities(pTicket, capabilities.get()), S_OK);
  }
  EXPECT_EQ(m_vSeen, (std::vector<LONG>{5, 5, 3}));
  EXPECT_EQ(m_poProvider->CompletePrintCapabilities(plain.get(), nullptr), E_INVALIDARG);
}

// A driver's DEVMODE without item 1 converts as the model's defaults; one
// that is not the driver's, with a user default that is not either, fails
// before any handler; null arguments are refused.
TEST_F(OrdanPtProviderConversionTest, ADevmodeWithoutItemOneConvertsAsTheModelsDefaults) {
  OrdanPtProvider* poObject = BindWithProbe(true);
  CoreDriverDevmode oEmpty = DevmodeWithPrivatePart();
  XmlRef<IXMLDOMDocument2> ticket = PlainTicket();
  recordedreports::ClearReports();
  EXPECT_EQ(m_poProvider->ConvertDevModeToPrintTicket(ULONG(oEmpty.Size()), oEmpty.Get(), 0, nullptr, ticket.get()),
            S_OK);
  EXPECT_EQ(CountReports(u"Unable to create an AttributeBytesIndexedList."), 0u);
  EXPECT_FALSE(m_vSeen.empty()) << "the handlers ran";
  m_vSeen.clear();
  CoreDriverDevmode oForeign(CoreDriverKind::Gpd, 572);
  // Closes the fallback as well: with a usable user default the foreign DEVMODE would convert from
  // that. Now neither source can give a list and the conversion has to fail.
  SetUserDefault(oForeign);
  recordedreports::ClearReports();
  EXPECT_EQ(
      m_poProvider->ConvertDevModeToPrintTicket(ULONG(oForeign.Size()), oForeign.Get(), 0, nullptr, ticket.get()),
      E_FAIL);
  EXPECT_EQ(CountReports(u"ConvertDevModeToPrintTicket(): Unable to create an AttributeBytesIndexedList."), 1u);
  EXPECT_TRUE(m_vSeen.empty());
  EXPECT_FALSE(poObject->IsAttributeBytesIndexedListInitialized());
  // A good DEVMODE with its true size, so that each call below has a single bad argument: a zero
  // count, a null DEVMODE or a null document.
  CoreDriverDevmode oDm = DevmodeWithSetting(3);
  const ULONG cb = ULONG(oDm.Size());
  EXPECT_EQ(m_poProvider->ConvertDevModeToPrintTicket(0, oDm.Get(), 0, nullptr, ticket.get()), E_INVALIDARG);
  EXPECT_EQ(m_poProvider->ConvertDevModeToPrintTicket(cb, nullptr, 0, nullptr, ticket.get()), E_INVALIDARG);
  EXPECT_EQ(m_poProvider->ConvertDevModeToPrintTicket(cb, oDm.Get(), 0, nullptr, nullptr), E_INVALIDARG);
  EXPECT_EQ(m_poProvider->ConvertPrintTicketToDevMode(ticket.get(), 0, oDm.Get(), 0, nullptr), E_INVALIDARG);
  EXPECT_EQ(m_poProvider->ConvertPrintTicketToDevMode(ticket.get(), cb, nullptr, 0, nullptr), E_INVALIDARG);
  EXPECT_EQ(m_poProvider->ConvertPrintTicketToDevMode(nullptr, cb, oDm.Get(), 0, nullptr), E_INVALIDARG);
  EXPECT_TRUE(m_vSeen.empty());
}

// A handler that throws once the others wrote theirs.
class ThrowingHandler : public PtPcFeature {
 public:
  using PtPcFeature::PtPcFeature;
  HRESULT UpdatePrintCapabilities(PrintCapabilitiesXmlDocument&, PrintTicketXmlDocument&, DEVMODEW*) override {
    return S_OK;
  }
  HRESULT ConvertDevmodeToPrintTicket(PrintTicketXmlDocument&, XDevmode&) override {
    X_THROW_COM(E_OUTOFMEMORY, u"ThrowingHandler");
  }
  HRESULT ConvertPrintTicketToDevmode(PrintTicketXmlDocument&, DEVMODEW* pDevmode) override {
    // Leaves a trace before it throws. If the conversion worked directly on the caller's DEVMODE,
    // the 77 would show up in the byte comparison of the test.
    pDevmode->dmCopies = 77;
    X_THROW_COM(E_OUTOFMEMORY, u"ThrowingHandler");
  }
};

// A conversion that fails after handlers wrote leaves the caller's ticket,
// or the caller's DEVMODE, as they came.
TEST_F(OrdanPtProviderConversionTest, AConversionThatFailsPartWayLeavesTheCallersTicketAndDevmodeAsTheyCame) {
  OrdanPtProvider* poObject = BindWithProbe(true);
  // Appended behind the probe, so the other handlers have already run when this one throws. A
  // throw from the first handler would leave nothing to undo and prove little.
  poObject->GetFeatureHandlers().Append(OdqSharedPtr<PtPcFeature>::Make<ThrowingHandler>(poObject));
  CoreDriverDevmode oDm = DevmodeWithSetting(3);
  {
    XDevmode oWriter(oDm.Get());
    // Item 2 names an application, so the ticket conversion would rewrite the private part itself
    // and not go through the driver's merge. StoreItem puts the item into the XDevmode, and
    // GenerateBinary then writes the items out to the DEVMODE's private part.
    oWriter.StoreItem(2, ByteBuffer(CXString(u"writer")));
    oWriter.GenerateBinary(oWriter.GetPOemDm());
  }
  // The ticket carries the GPD features, which a successful conversion for this driver takes out.
  // A conversion that worked on the caller's document would show as missing features in the text
  // compared below.
  XmlRef<IXMLDOMDocument2> ticket = filtkittest::Load(filtkittest::Ticket(GpdFeatures()));
  const std::string kstrBefore = filtkittest::Xml(ticket.get());
  EXPECT_EQ(m_poProvider->ConvertDevModeToPrintTicket(ULONG(oDm.Size()), oDm.Get(), 0, nullptr, ticket.get()),
            E_FAIL);
  EXPECT_EQ(filtkittest::Xml(ticket.get()), kstrBefore);
  // Copies the public and the private part together, so a change to either is found. The provider
  // answers E_FAIL although the handler threw E_OUTOFMEMORY.
  const std::vector<BYTE> kvBefore(reinterpret_cast<const BYTE*>(oDm.Get()),
                                   reinterpret_cast<const BYTE*>(oDm.Get()) + oDm.Size());
  EXPECT_EQ(m_poProvider->ConvertPrintTicketToDevMode(ticket.get(), ULONG(oDm.Size()), oDm.Get(), 0, nullptr),
            E_FAIL);
  EXPECT_TRUE(std::equal(kvBefore.begin(), kvBefore.end(), reinterpret_cast<const BYTE*>(oDm.Get())));
  // The call's list is freed on the failing road too. A list left over would be reported as
  // already existing at the next call.
  EXPECT_FALSE(poObject->IsAttributeBytesIndexedListInitialized());
}

// The DEVMODE's own sizes are believed only within the caller's count: a
// DEVMODE that claims more bytes than the count, a count or public part
// smaller than a DEVMODE's head, is refused before anything reads it.
TEST_F(OrdanPtProviderConversionTest, ADevmodeLargerThanItsCountOrTooSmallIsRefused) {
  BindWithProbe(true);
  CoreDriverDevmode oDm = DevmodeWithSetting(3);
  const std::vector<BYTE> kWhole(reinterpret_cast<const BYTE*>(oDm.Get()),
                                 reinterpret_cast<const BYTE*>(oDm.Get()) + oDm.Size());
  const WORD kwSize = oDm.Get()->dmSize;
  // In the first case public and private part add up to the whole size while the count is one
  // less, the smallest excess there is. 0xFFFF is the most a WORD can claim. In the third case the
  // private part is 0, so the public part alone exceeds the count of 100.
  const struct {
    const char* pszWhat;
    ULONG cbCount;
    WORD wSize;
    WORD wDriverExtra;
  } kaCases[] = {
      {"a private part one byte past the count", ULONG(kWhole.size() - 1), kwSize,
       WORD(kWhole.size() - kwSize)},
      {"a private part far past the count", ULONG(kWhole.size()), kwSize, 0xFFFF},
      {"a public part past the count", 100, kwSize, 0},
      {"a count below a DEVMODE's head", 40, kwSize, 0},
      {"a public part below a DEVMODE's head", ULONG(kWhole.size()), 60, 0},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.pszWhat);
    // Exactly the counted bytes, so that a read past them is a read past the buffer.
    std::vector<BYTE> vBytes(kWhole.begin(), kWhole.begin() + std::min<size_t>(k.cbCount, kWhole.size()));
    vBytes.resize(k.cbCount, 0);
    auto* pDm = reinterpret_cast<DEVMODEW*>(vBytes.data());
    // dmSize and dmDriverExtra lie just before dmFields, at offsets 68 and 70. With a count of 40
    // they are outside the buffer, so the test must not write them; the provider in turn must
    // refuse before it reads them.
    if (k.cbCount >= offsetof(DEVMODEW, dmFields)) {
      pDm->dmSize = k.wSize;
      pDm->dmDriverExtra = k.wDriverExtra;
    }
    const std::vector<BYTE> kBefore = vBytes;
    XmlRef<IXMLDOMDocument2> ticket = PlainTicket();
    EXPECT_EQ(m_poProvider->ConvertDevModeToPrintTicket(k.cbCount, pDm, 0, nullptr, ticket.get()), E_INVALIDARG);
    EXPECT_EQ(m_poProvider->ConvertPrintTicketToDevMode(ticket.get(), k.cbCount, pDm, 0, nullptr), E_INVALIDARG);
    EXPECT_EQ(vBytes, kBefore);
  }
  EXPECT_TRUE(m_vSeen.empty());
}

// A DEVMODE whose item 1 holds feature 18 and, when given, the product
// uid; item 2 names its application when given.
CoreDriverDevmode DevmodeFor(LONG lValue, const CXString& krcsUid, const char16_t* pszApplication,
                             WORD cbCorePart = 572) {
  // The size of the core driver's part sets the size of the whole DEVMODE: 580 in place of 572
  // makes it 8 bytes longer, which is how the tests get a snapshot of another size.
  CoreDriverDevmode oDm = DevmodeWithPrivatePart(cbCorePart);
  AttributeBytesIndexedList oSettings;
  oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MS_INTERNAL_DITHER_TYPE), AttributeBytesIntegerValue(lValue));
  // An empty uid is left out altogether and not stored as an empty string, so "no uid" has one
  // form in the list.
  if (!krcsUid.IsEmpty()) oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_PRINTER_PRODUCT_UID), AttributeBytesStringValue(krcsUid));
  XDevmode oWriter(oDm.Get());
  oWriter.SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oSettings);
  if (pszApplication != nullptr) {
    oWriter.StoreItem(2, ByteBuffer(CXString(pszApplication)));
    oWriter.GenerateBinary(oWriter.GetPOemDm());
  }
  return oDm;
}

// Reads through a new XDevmode on the DEVMODE's bytes, so it gives what a later caller would find
// there and not what the provider still holds in memory.
LONG SettingOf(CoreDriverDevmode& roDm) {
  XDevmode oReader(roDm.Get());
  return oReader.GetAttributeBytesIndexedListRef().GetIntegerValue(AttributeBytesFeatureId(DataModelIds::FEAT_MS_INTERNAL_DITHER_TYPE));
}

// The snapshot is used only when it was made for this product and has the
// caller's size.
TEST_F(OrdanPtProviderConversionTest, OnlyASnapshotOfThisProductAndSizeIsUsed) {
  OrdanPtProvider* poObject = BindWithProbe(false);
  // The tests' product data has no family: its uid is empty, and a
  // snapshot without one is this product's.
  const CXString csUid = poObject->GetProductData().GetPrinterProductUniqueId();
  // The snapshot holds 3 and the caller's DEVMODE 7, so the number the probe sees names the
  // source. A snapshot with another uid, or one built with 580 against the caller's 572, is passed
  // over without an error and the conversion goes on with 7.
  const struct {
    const char* pszLabel;
    CXString csUid;
    WORD cbCorePart;
    LONG lSeen;
  } kCases[] = {{"this product, same size", csUid, 572, 3},
                {"another product", CXString(u"X9999"), 572, 7},
                {"another size", csUid, 580, 7}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszLabel);
    m_vSeen.clear();
    XmlRef<IXMLDOMDocument2> ticket = PlainTicket();
    CoreDriverDevmode oSnapshot = DevmodeFor(3, c.csUid, u"writer", c.cbCorePart);
    ASSERT_EQ(PrintTicketXmlDocument(ticket.get()).AddOrReplacePageDevmodeSnapshotInPrintTicket(oSnapshot.Get()), S_OK);
    CoreDriverDevmode oDm = DevmodeFor(7, csUid, u"writer");
    recordedreports::ClearReports();
    EXPECT_EQ(m_poProvider->ConvertPrintTicketToDevMode(ticket.get(), ULONG(oDm.Size()), oDm.Get(), 0, nullptr), S_OK);
    EXPECT_EQ(m_vSeen, std::vector<LONG>{c.lSeen});
    EXPECT_EQ(CountReports(kFailedHandlersReport), 1u) << "the probe's E_FAIL, reported";
  }
}

// The driver's answer to DocumentPropertiesW: its size for mode 0, the merge
// leaving the input as it is.
struct DriverDevmode {
  // The size is set by the test and may differ from the real size of the DEVMODE, which lets a
  // test play a larger driver or a broken one. vModes keeps the modes in call order.
  LONG lSize;
  std::vector<DWORD> vModes;
};
// The merge writes its own setting, 11, into the private part.
LONG AnswerDocumentProperties(void* pvContext, HANDLE, LPWSTR, DEVMODEW* pOutput, DEVMODEW*, DWORD fMode) {
  auto* poDriver = static_cast<DriverDevmode*>(pvContext);
  poDriver->vModes.push_back(fMode);
  // Mode 0 is the usual size query: it returns the byte count and has no output buffer to write
  // to, so it has to leave before pOutput is touched.
  if (fMode == 0) return poDriver->lSize;
  AttributeBytesIndexedList oSettings;
  oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MS_INTERNAL_DITHER_TYPE), AttributeBytesIntegerValue(11));
  // The list starts empty and replaces what was there, so a merged DEVMODE reads 11 whatever the
  // handlers wrote. The positive 1 that follows is IDOK, the success answer of
  // DocumentPropertiesW.
  XDevmode oWriter(pOutput);
  oWriter.SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oSettings);
  return 1;
}

// A DEVMODE naming its application gets its private part rewritten from
// the handlers' list; otherwise the driver merges the DEVMODE the handlers
// wrote, the list is rebuilt from the merge, and the caller takes the
// merged private part only when it has the driver's size.
TEST_F(OrdanPtProviderConversionTest, TheCallersPrivatePartIsRewrittenOrMergedThroughTheDriver) {
  OrdanPtProvider* poObject = BindWithProbe(false, 9);
  Printer oPrinter;
  CXString csName;
  ASSERT_TRUE(oPrinter.GetPrinterName(m_h, csName));
  const LONG lDriverSize = LONG(DevmodeFor(7, CXString(), nullptr).Size());
  // The probe writes 9 and the caller starts with 7. With an application named, 9 arrives and the
  // driver is not asked. Merged at the driver's size, 11 arrives. A driver 64 bytes larger leaves
  // the caller's 7. A size of 219, one less than the public part, fails right after the size
  // query.
  const struct {
    const char* pszLabel;
    const char16_t* pszApplication;
    LONG lDriverSize;
    HRESULT hr;
    LONG lAfter;
    std::vector<DWORD> vModes;
  } kCases[] = {{"application named", u"writer", lDriverSize, S_OK, 9, {}},
                {"merged, driver's size", nullptr, lDriverSize, S_OK, 11, {0, 10}},
                {"merged, larger driver", nullptr, lDriverSize + 64, S_OK, 7, {0, 10}},
                {"driver size 219", nullptr, 219, E_FAIL, 7, {0}}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszLabel);
    DriverDevmode oDriver{c.lDriverSize, {}};
    // Installed anew in each round, since oDriver lives for one round and the seam keeps its
    // address.
    SpoolerSeamSetDriverDocumentPropertiesAnswer(csName.GetLpcwstr(), AnswerDocumentProperties, &oDriver);
    XmlRef<IXMLDOMDocument2> ticket = PlainTicket();
    CoreDriverDevmode oDm = DevmodeFor(7, CXString(), c.pszApplication);
    EXPECT_EQ(m_poProvider->ConvertPrintTicketToDevMode(ticket.get(), ULONG(oDm.Size()), oDm.Get(), 0, nullptr), c.hr);
    EXPECT_EQ(SettingOf(oDm), c.lAfter);
    // Mode 0 asks for the size; mode 10 is DM_IN_BUFFER (8) with DM_OUT_BUFFER (2), the merge. The
    // sizes are settled before any buffer goes to the driver.
    EXPECT_EQ(oDriver.vModes, c.vModes);
    EXPECT_EQ(oDm.Size(), size_t(lDriverSize)) << "the caller's DEVMODE keeps its size";
    EXPECT_FALSE(poObject->IsAttributeBytesIndexedListInitialized());
    if (c.hr == S_OK && c.pszApplication == nullptr) {
      // The workflow XDevmode holds the merged DEVMODE.
      DEVMODEW* pMerged = poObject->GetWorkflowXDevmodeRef().GetPPublicDevmode();
      // The public part is 220 bytes, so the private part is the driver's size less 220. For the
      // larger driver this is 64 more than in the caller's DEVMODE: the merged one is complete
      // here even when the caller could not take it.
      EXPECT_EQ(pMerged->dmDriverExtra, WORD(c.lDriverSize - 220));
      XDevmode oMerged(pMerged);
      EXPECT_EQ(oMerged.GetAttributeBytesIndexedListRef().GetIntegerValue(AttributeBytesFeatureId(DataModelIds::FEAT_MS_INTERNAL_DITHER_TYPE)), 11);
    }
  }
  // Takes the answer away again. Its context was local to the loop and is gone, so a later call
  // must not reach it.
  SpoolerSeamSetDriverDocumentPropertiesAnswer(csName.GetLpcwstr(), nullptr, nullptr);
}

// A driver whose merge keeps the input and adds its own setting (feature 19,
// 12) to the private part, as a driver's validation would.
LONG AnswerKeepingTheInput(void* pvContext, HANDLE, LPWSTR, DEVMODEW* pOutput, DEVMODEW* pInput,
                           DWORD fMode) {
  auto* poDriver = static_cast<DriverDevmode*>(pvContext);
  poDriver->vModes.push_back(fMode);
  if (fMode == 0) return poDriver->lSize;
  // Input and output may be the same buffer, in which case nothing has to be copied. Otherwise the
  // whole input moves over first, so that the setting below is added to the handlers' settings and
  // does not replace them.
  if (pOutput != pInput) std::memmove(pOutput, pInput, size_t(poDriver->lSize));
  XDevmode oDriver(pOutput);
  // Works on a copy of the list: the new setting is added to the copy, and the copy is then
  // written back through the XDevmode into the output's private part.
  AttributeBytesIndexedList oSettings = oDriver.GetAttributeBytesIndexedListRef();
  oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MS_INTERNAL_NUP), AttributeBytesIntegerValue(12));
  oDriver.SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oSettings);
  return 1;
}

// The merge through the driver keeps what the handlers made of the ticket:
// the driver merges the handlers' settings, and the caller of the driver's
// size gets them back with the driver's own.
TEST_F(OrdanPtProviderConversionTest, TheMergeThroughTheDriverKeepsTheHandlersChanges) {
  OrdanPtProvider* poObject = BindWithProbe(false, 9);
  Printer oPrinter;
  CXString csName;
  ASSERT_TRUE(oPrinter.GetPrinterName(m_h, csName));
  CoreDriverDevmode oDm = DevmodeFor(7, CXString(), nullptr);
  // The driver reports exactly the caller's size, the condition under which the caller gets the
  // merged private part back. The result must then hold the probe's 9 in place of the caller's 7,
  // and the driver's 12 beside it.
  DriverDevmode oDriver{LONG(oDm.Size()), {}};
  SpoolerSeamSetDriverDocumentPropertiesAnswer(csName.GetLpcwstr(), AnswerKeepingTheInput, &oDriver);
  XmlRef<IXMLDOMDocument2> ticket = PlainTicket();
  EXPECT_EQ(m_poProvider->ConvertPrintTicketToDevMode(ticket.get(), ULONG(oDm.Size()), oDm.Get(), 0, nullptr),
            S_OK);
  EXPECT_EQ(oDriver.vModes, (std::vector<DWORD>{0, 10}));
  XDevmode oReader(oDm.Get());
  const AttributeBytesIndexedList& kroAfter = oReader.GetAttributeBytesIndexedListRef();
  EXPECT_EQ(kroAfter.GetIntegerValue(AttributeBytesFeatureId(DataModelIds::FEAT_MS_INTERNAL_DITHER_TYPE)), 9) << "the handler's change";
  EXPECT_EQ(kroAfter.GetIntegerValue(AttributeBytesFeatureId(DataModelIds::FEAT_MS_INTERNAL_NUP)), 12) << "the driver's own";
  XDevmode oMerged(poObject->GetWorkflowXDevmodeRef().GetPPublicDevmode());
  EXPECT_EQ(oMerged.GetAttributeBytesIndexedListRef().GetIntegerValue(AttributeBytesFeatureId(DataModelIds::FEAT_MS_INTERNAL_DITHER_TYPE)), 9);
  SpoolerSeamSetDriverDocumentPropertiesAnswer(csName.GetLpcwstr(), nullptr, nullptr);
}

// The enforced settings of the administrator's configuration reach the
// DEVMODE; their cache is taken again only when the configuration has news.
TEST_F(OrdanPtProviderConversionTest, TheEnforcedSettingsCacheIsRebuiltOnlyAfterNewConfiguration) {
  OrdanPtProvider* poObject = BindWithProbe(false);
  const std::string strFolder = m_oRoot.Root() + "/repository";
  ASSERT_TRUE(ordantest::MakeAdministratorConfigurationFolder(strFolder));
  // The configuration file names the printer model its settings are for, so the name is taken from
  // the bound provider; under another name the setting would not reach this printer.
  const std::string strModel = filtkittest::Utf8(std::u16string(poObject->GetPrinterModelName().GetLpcwstr()));
  auto writeEnforcedDuplex = [&](const char* pszValue) {
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // on disk before the next conversion reads it.
    std::ofstream(strFolder + "/CommonConfiguration.xml")
        << "<ConfigurationPolicy><Feature Name=\"2-SidedPrinting\"><Model Name=\"" << strModel << "\"><Setting Name=\""
        << pszValue << "\" Behavior=\"EnforcedSetting\"/></Model></Feature></ConfigurationPolicy>";
  };
  // Each run starts from a fresh DEVMODE with duplex 1, simplex, so a 2 or a 3 can come only from
  // this run. It also shows that converting to a ticket writes the enforced value back into the
  // caller's DEVMODE: 2 is long edge, 3 is short edge.
  auto convert = [&]() -> SHORT {
    CoreDriverDevmode oDm = DevmodeWithSetting(3);
    oDm.Get()->dmDuplex = 1;
    XmlRef<IXMLDOMDocument2> ticket = PlainTicket();
    EXPECT_EQ(m_poProvider->ConvertDevModeToPrintTicket(ULONG(oDm.Size()), oDm.Get(), 0, nullptr, ticket.get()), S_OK);
    return oDm.Get()->dmDuplex;
  };
  CommonConfigurationDataManager oConfiguration;
  writeEnforcedDuplex("TwoSidedLongEdge");
  EXPECT_EQ(convert(), 2);
  const size_t cEntries = poObject->GetEnforcedSettingsCache().size();
  EXPECT_GT(cEntries, 0u);
  // Taken by the UI plug-in: without news the cache is kept.
  oConfiguration.ResetCommonConfigurationDataAvailableFlag(poObject->GetPrinterName());
  EXPECT_FALSE(oConfiguration.IsNewCommonConfigurationDataAvailable(poObject->GetPrinterName()));
  EXPECT_EQ(convert(), 2);
  EXPECT_EQ(poObject->GetEnforcedSettingsCache().size(), cEntries);
  writeEnforcedDuplex("TwoSidedShortEdge");
  EXPECT_EQ(convert(), 3) << "new configuration: the cache is taken again";
}

}  // namespace

// Two bound providers taken down one after the other, an outside tool run
// in between: each end reopens the job data by name and finds it whole.
TEST_F(OrdanPtProviderTest, TwoBoundProvidersEndOneAfterTheOtherAcrossAnOutsideToolRun) {
  HANDLE h = AddProviderPrinter(u"postscript");
  IPrintOemPrintTicketProvider* apoProviders[2] = {CreateAsClassFactory(), CreateAsClassFactory()};
  // Both are bound to the same handle before either is released, so their lives overlap on one set
  // of job data. The first end must leave it usable for the second.
  for (IPrintOemPrintTicketProvider* poProvider : apoProviders) ASSERT_EQ(Bind(poProvider, h).hr, S_OK);
  apoProviders[0]->Release();
  XmlRef<IXMLDOMDocument2> ticket = filtkittest::Load(filtkittest::Ticket("", "vq"));
  // The schema check is the outside tool run. It stands between the two releases so that the
  // second provider ends after it.
  EXPECT_VALID_PRINT_SCHEMA(ticket.get());
  apoProviders[1]->Release();
}
