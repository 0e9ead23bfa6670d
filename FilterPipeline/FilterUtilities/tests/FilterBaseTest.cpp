/*
 * Drives a minimal filter built on FilterBase through initialisation, start, shutdown, property
 * lookup and destruction, and checks what its surroundings see of it. A Pipeline supplies the
 * communicator, property bag and control that the filter is initialised with; the tests count
 * references on them and ask the control what it was told. Most tests call Init first, because the
 * handle and job readers answer E_POINTER on a filter that has no bag yet. Lookups are usually
 * made twice with the property changed in between, which shows that the first answer is kept.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "Bstr.h"
#include "ComPtr.h"
#include "FilterBase.h"
#include "FreshPlatformRoot.h"
#include "IXMLDOMDocument.h"
#include "OrdanComException.h"
#include "RecordedReports.h"
#include "TestPrinter.h"
#include "XpsPipelineObjects.h"

namespace {

using recordedreports::CountReports;

// The least filter: its operation only ends as the bases end theirs.
class PlainFilter : public FilterBase {
 public:
  // Ends the operation on the calling thread, so the control's count can be checked as soon as
  // this returns.
  HRESULT StartOperation() override {
    FilterFinished();
    return S_OK;
  }
  using FilterBase::IsFilterFinished;
};

// Release returns the count left after it, so the pair reads the count without changing it. An
// object held by its Pipeline alone gives 1, and one that a filter keeps as well gives 2.
ULONG RefCount(IUnknown* p) {
  p->AddRef();
  return p->Release();
}

// Holds exactly one reference to each object: Attach takes over the reference that comes with
// creation and adds none. The expected counts of 1 and 2 in the tests rest on this.
struct Pipeline {
  Pipeline() {
    bag.Attach(CreatePrintPipelinePropertyBag());
    control.Attach(new XpsManagerControl());
    comm.Attach(CreateInterFilterCommunicator(nullptr, nullptr));
  }
  // The value goes in through the 64-bit member whatever vt says. With VT_UI4 a reader sees the
  // low 32 bits on a little-endian machine, so 42 arrives as 42. Tests also call this for a name
  // already in the bag to replace its value, and that must give S_OK too.
  void Set(const char16_t* pszName, ULONGLONG ullValue, VARTYPE vt) {
    VARIANT v;
    VariantInit(&v);
    v.vt = vt;
    v.ullVal = ullValue;
    ASSERT_EQ(S_OK, bag->AddProperty(pszName, &v));
  }
  // The BSTR allocated here still belongs to this method after AddProperty, and VariantClear frees
  // it.
  void SetText(const char16_t* pszName, const char16_t* pszText) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(pszText);
    ASSERT_EQ(S_OK, bag->AddProperty(pszName, &v));
    VariantClear(&v);
  }
  HRESULT Init(FilterBase* pFilter) { return pFilter->InitializeFilter(comm, bag, control); }

  CComPtr<IPrintPipelinePropertyBag> bag;
  CComPtr<XpsManagerControl> control;
  CComPtr<IInterFilterCommunicator> comm;
};

class FilterBaseTest : public recordedreports::RecordingTest {
 protected:
  // A fatal failure here makes GoogleTest skip the test body but still run TearDown, so Leave is
  // also called after an Enter that failed.
  void SetUp() override {
    RecordingTest::SetUp();
    ASSERT_TRUE(m_oRoot.Enter("filterbase", u"printing-user", true));
  }
  void TearDown() override { m_oRoot.Leave(); }

  ordantest::FreshPlatformRoot m_oRoot;
};

}  // namespace

TEST_F(FilterBaseTest, InitializeFilterKeepsOneReferenceAndReplacesOnlyWhatChanged) {
  Pipeline first, second;
  CComPtr<PlainFilter> pFilter;
  pFilter.Attach(new PlainFilter());
  ASSERT_EQ(S_OK, first.Init(pFilter));
  // The same three objects a second time must not add references: the counts stay at 2, one for
  // the Pipeline and one for the filter.
  ASSERT_EQ(S_OK, first.Init(pFilter));
  EXPECT_EQ(2u, RefCount(first.bag));
  EXPECT_EQ(2u, RefCount(first.control));
  EXPECT_EQ(2u, RefCount(first.comm));
  // Only the communicator and the control differ from what the filter holds. The old ones must
  // drop back to 1, while the bag, passed again, stays at 2.
  ASSERT_EQ(S_OK, pFilter->InitializeFilter(second.comm, first.bag, second.control));
  EXPECT_EQ(1u, RefCount(first.comm));
  EXPECT_EQ(1u, RefCount(first.control));
  EXPECT_EQ(2u, RefCount(first.bag));
  EXPECT_EQ(2u, RefCount(second.control));
  // This is the last reference to the filter, so its destructor runs here and must give back
  // everything it kept.
  pFilter.Release();
  EXPECT_EQ(1u, RefCount(first.bag));
  EXPECT_EQ(1u, RefCount(second.control));
  EXPECT_EQ(1u, RefCount(second.comm));
}

TEST_F(FilterBaseTest, ANullArgumentAsksTheKeptControlToShutDown) {
  Pipeline first, second;
  CComPtr<PlainFilter> pFilter;
  pFilter.Attach(new PlainFilter());
  // Nothing kept yet: only the result tells.
  EXPECT_EQ(E_POINTER, pFilter->InitializeFilter(first.comm, nullptr, first.control));
  // The control was passed in but the call failed, so it was not kept and must not be asked to
  // shut down.
  EXPECT_TRUE(first.control->ShutdownRequests().empty());
  ASSERT_EQ(S_OK, first.Init(pFilter));
  const struct {
    const char* name;
    bool comm, bag, control;
  } cases[] = {{"communicator", false, true, true}, {"bag", true, false, true}, {"control", true, true, false}};
  // Counts the requests over the whole loop: each failing call has to add exactly one, so the
  // sizes seen are 1, 2 and 3.
  size_t cRequests = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // One argument is null in each pass and the others come from the second pipeline. The request
    // must reach the first control, the one already kept, and not the control being offered.
    EXPECT_EQ(E_POINTER, pFilter->InitializeFilter(c.comm ? second.comm.p : nullptr, c.bag ? second.bag.p : nullptr,
                                                   c.control ? second.control.p : nullptr));
    ASSERT_EQ(++cRequests, first.control->ShutdownRequests().size());
    EXPECT_EQ(E_POINTER, first.control->ShutdownRequests().back());
    // A refused call changes nothing: the first pipeline's objects are still held, and nothing of
    // the second control was taken, even in the passes where it was valid.
    EXPECT_EQ(2u, RefCount(first.comm));
    EXPECT_EQ(2u, RefCount(first.bag));
    EXPECT_EQ(1u, RefCount(second.control));
  }
  EXPECT_EQ(4u, CountReports(u"ERROR_ON_HR: FilterBase.cpp ("));  // one per E_POINTER
}

TEST_F(FilterBaseTest, FilterFinishedIsToldOnceWhoeverComesFirst) {
  // A positive number of shutdowns is made after the optional start. The value -1 stands for a
  // single shutdown before the start and none after it, as the counting loop below does not run
  // for a negative number.
  const struct {
    const char* name;
    int shutdowns;
    bool start;
  } cases[] = {{"destructor alone", 0, false}, {"shutdown twice", 2, false},
               {"start then shutdown", 1, true}, {"shutdown then start", -1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Pipeline p;
    {
      CComPtr<PlainFilter> pFilter;
      pFilter.Attach(new PlainFilter());
      ASSERT_EQ(S_OK, p.Init(pFilter));
      EXPECT_FALSE(pFilter->IsFilterFinished());
      if (c.shutdowns < 0) {
        EXPECT_EQ(S_OK, pFilter->ShutdownOperation());
      }
      if (c.start) {
        EXPECT_EQ(S_OK, pFilter->StartOperation());
      }
      for (int i = 0; i < c.shutdowns; ++i) EXPECT_EQ(S_OK, pFilter->ShutdownOperation());
      // With the filter still alive, a start or a shutdown in either order gives one notice. Only
      // the row that does neither expects 0 here.
      EXPECT_EQ(c.shutdowns != 0 || c.start ? 1 : 0, p.control->FilterFinishedCount());
    }
    // The filter is gone by now. Its destructor tells the control if nobody has, which takes the
    // first row from 0 to 1, and stays silent in the other rows.
    EXPECT_EQ(1, p.control->FilterFinishedCount());
  }
  // Without a control there is no one to tell, and the flag stays clear.
  CComPtr<PlainFilter> pFilter;
  pFilter.Attach(new PlainFilter());
  EXPECT_EQ(S_OK, pFilter->ShutdownOperation());
  EXPECT_FALSE(pFilter->IsFilterFinished());
}

// Which thread comes first varies from round to round, so the race is repeated 200 times to meet
// different interleavings. Whatever the order, the control must hear of the end exactly once.
TEST_F(FilterBaseTest, ShutdownFromAnotherThreadRacesTheEndOfTheOperation) {
  for (int i = 0; i < 200; ++i) {
    Pipeline p;
    CComPtr<PlainFilter> pFilter;
    pFilter.Attach(new PlainFilter());
    ASSERT_EQ(S_OK, p.Init(pFilter));
    std::thread worker([&] { pFilter->StartOperation(); });
    std::thread stopper([&] { pFilter->ShutdownOperation(); });
    // Both threads use pFilter by reference, so they must be joined before it is released.
    worker.join();
    stopper.join();
    pFilter.Release();
    // Read after the release, so that a second notice from the destructor would be counted as
    // well.
    ASSERT_EQ(1, p.control->FilterFinishedCount()) << "round " << i;
  }
}

TEST_F(FilterBaseTest, PrinterHandleAndJobIdAreReadOnce) {
  Pipeline p;
  CComPtr<PlainFilter> pFilter;
  pFilter.Attach(new PlainFilter());
  // Both outputs start with values other than the expected ones, which shows that a failing call
  // overwrites them with its invalid marks.
  HANDLE h = nullptr;
  EXPECT_EQ(E_POINTER, pFilter->GetPrinterHandleFromPropertyBag(&h));
  EXPECT_EQ(INVALID_HANDLE_VALUE, h);
  DWORD dwJob = 0;
  EXPECT_EQ(E_POINTER, pFilter->GetJobIdFromPropertyBag(&dwJob));
  EXPECT_EQ(0xFFFFFFFFu, dwJob);

  ASSERT_EQ(S_OK, p.Init(pFilter));
  // With a bag but no such property the result changes from E_POINTER to E_INVALIDARG. The failure
  // is not remembered: the same call succeeds once the property is there.
  EXPECT_EQ(E_INVALIDARG, pFilter->GetPrinterHandleFromPropertyBag(&h));
  EXPECT_EQ(INVALID_HANDLE_VALUE, h);
  p.Set(u"PrinterHandle", 0x5000, VT_UI8);
  p.Set(u"PrintJobId", 42, VT_UI4);
  EXPECT_EQ(S_OK, pFilter->GetPrinterHandleFromPropertyBag(&h));
  EXPECT_EQ(reinterpret_cast<HANDLE>(0x5000), h);
  EXPECT_EQ(S_OK, pFilter->GetJobIdFromPropertyBag(&dwJob));
  EXPECT_EQ(42u, dwJob);
  // The bag now holds other values, but the filter must go on answering 0x5000 and 42 from its
  // first successful read.
  p.Set(u"PrinterHandle", 0x6000, VT_UI8);
  p.Set(u"PrintJobId", 43, VT_UI4);
  EXPECT_EQ(S_OK, pFilter->GetPrinterHandleFromPropertyBag(&h));
  EXPECT_EQ(reinterpret_cast<HANDLE>(0x5000), h);
  EXPECT_EQ(S_OK, pFilter->GetJobIdFromPropertyBag(&dwJob));
  EXPECT_EQ(42u, dwJob);
}

TEST_F(FilterBaseTest, ANullPrinterHandleIsReportedAndHandedOut) {
  Pipeline p;
  CComPtr<PlainFilter> pFilter;
  pFilter.Attach(new PlainFilter());
  ASSERT_EQ(S_OK, p.Init(pFilter));
  // A property that is present with the value 0 is not the same as a missing one: the call
  // succeeds and hands out null, leaving only a report.
  p.Set(u"PrinterHandle", 0, VT_UI8);
  HANDLE h = INVALID_HANDLE_VALUE;
  EXPECT_EQ(S_OK, pFilter->GetPrinterHandleFromPropertyBag(&h));
  EXPECT_EQ(nullptr, h);
  // Finds the report by the text of the checked condition, so rewriting that expression in the
  // filter changes what is counted here.
  EXPECT_EQ(1u, CountReports(u"(m_hPrinter != ((HANDLE)(LONG_PTR)-1)) && (m_hPrinter != 0)"));
  // A cached null is handed out again without another read.
  p.Set(u"PrinterHandle", 0x7000, VT_UI8);
  EXPECT_EQ(S_OK, pFilter->GetPrinterHandleFromPropertyBag(&h));
  EXPECT_EQ(nullptr, h);
}

TEST_F(FilterBaseTest, OutputDestinationFollowsTheFileNameOrThePort) {
  // A file name that is not blank wins over the port: LPT1: with D:\job.xps gives the output file.
  // An empty name or one of spaces leaves the choice to the port, though the spaces are still
  // returned as the name. Port names match in either case, a drive path serves as its own file
  // name, and a network path counts as a device.
  const struct {
    const char* name;
    const char16_t* port;
    const char16_t* outputFile;  // null: no such property
    FilterBase::OuputDestinationEnum dest;
    bool toFile;
    const char16_t* fileName;
  } cases[] = {
      {"file port in lower case", u"file:", nullptr, FilterBase::OUTPUT_DEST_FILE_PORT, true, u""},
      {"nul port in capitals", u"NUL:", nullptr, FilterBase::OUTPUT_DEST_NUL_PORT, false, u""},
      {"drive path", u"C:\\out\\job.prn", nullptr, FilterBase::OUTPUT_DEST_PATH_PORT, true, u"C:\\out\\job.prn"},
      {"parallel port", u"LPT1:", nullptr, FilterBase::OUTPUT_DEST_DEVICE_PORT, false, u""},
      {"network port", u"\\\\server\\queue", nullptr, FilterBase::OUTPUT_DEST_DEVICE_PORT, false, u""},
      {"output file", u"LPT1:", u"D:\\job.xps", FilterBase::OUTPUT_DEST_OUTPUT_FILE, true, u"D:\\job.xps"},
      {"empty output file", u"FILE:", u"", FilterBase::OUTPUT_DEST_FILE_PORT, true, u""},
      {"output file of spaces", u"nul:", u"   ", FilterBase::OUTPUT_DEST_NUL_PORT, false, u"   "},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Gives each row a printer name of its own, ending in A for the first row and H for the
    // eighth.
    const std::u16string strName = u"Destination printer " + std::u16string(1, char16_t(u'A' + n++));
    HANDLE hPrinter = ordantest::AddTestPrinter(strName.c_str(), c.port);
    ASSERT_NE(nullptr, hPrinter);
    Pipeline p;
    p.Set(u"PrinterHandle", reinterpret_cast<ULONGLONG>(hPrinter), VT_UI8);
    if (c.outputFile != nullptr) p.SetText(u"PrintOutputFileName", c.outputFile);
    CComPtr<PlainFilter> pFilter;
    pFilter.Attach(new PlainFilter());
    ASSERT_EQ(S_OK, p.Init(pFilter));
    // Asking for the enum does not decide anything. The decision is made by
    // IsJobDefinitelyBeingPrintedToFile, so the enum is checked once before that call and again
    // after it.
    EXPECT_EQ(FilterBase::OUTPUT_DEST_NOT_DETERMINED, pFilter->GetOutputDestinationEnum());
    EXPECT_EQ(c.toFile, pFilter->IsJobDefinitelyBeingPrintedToFile());
    EXPECT_EQ(c.dest, pFilter->GetOutputDestinationEnum());
    EXPECT_EQ(std::u16string(c.fileName), std::u16string(pFilter->GetOutputFilenameIfKnown().GetLpcwstr()));
    // Decided once: a changed property is not read again.
    p.SetText(u"PrintOutputFileName", u"E:\\other.xps");
    EXPECT_EQ(c.toFile, pFilter->IsJobDefinitelyBeingPrintedToFile());
    EXPECT_EQ(c.dest, pFilter->GetOutputDestinationEnum());
    ClosePrinter(hPrinter);
  }
}

TEST_F(FilterBaseTest, WithoutAPrinterTheDestinationIsUnknown) {
  CComPtr<PlainFilter> pFilter;
  pFilter.Attach(new PlainFilter());
  EXPECT_FALSE(pFilter->IsJobDefinitelyBeingPrintedToFile());
  // Unknown is a decision and differs from not determined: the question was asked, but there was
  // no bag to read a printer from.
  EXPECT_EQ(FilterBase::OUTPUT_DEST_UNKNOWN, pFilter->GetOutputDestinationEnum());
}

TEST_F(FilterBaseTest, TheBaseHasNoWriterToClose) {
  CComPtr<PlainFilter> pFilter;
  pFilter.Attach(new PlainFilter());
  try {
    pFilter->CloseWriter();
    // FAIL records the failure and returns from the test, so this line is reached only when
    // CloseWriter did not throw.
    FAIL() << "no exception";
  } catch (const OrdanComException& e) {
    EXPECT_EQ(E_NOTIMPL, e.GetHresult());
  }
}

namespace {

// A bare root element is enough here, as the test only looks for the element's name in the ticket
// it gets back.
const char kDefaultTicket[] =
    "<psf:PrintTicket xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework\" "
    "version=\"1\"/>";

// The using lines make these members public, so the test can call the initialiser directly and see
// which fields it has filled.
class TicketFilter : public PlainFilter {
 public:
  using FilterBase::InitializePrintTicketManager;
  using FilterBase::m_hUserToken;
  using FilterBase::m_printTicketManager;
  using FilterBase::m_strPrinterName;
};

}  // namespace

TEST_F(FilterBaseTest, ThePrintTicketManagerGetsTheUsersDefaultTicket) {
  Pipeline p;
  CComPtr<TicketFilter> pFilter;
  pFilter.Attach(new TicketFilter());
  // Before Init the answer is E_PENDING, not the E_POINTER that the handle and job readers give.
  EXPECT_EQ(E_PENDING, pFilter->InitializePrintTicketManager());
  ASSERT_EQ(S_OK, p.Init(pFilter));

  // Each property in turn is missing: the read stops there, nothing is taken.
  CComPtr<IPrintReadStreamFactory> pFactory;
  pFactory.Attach(CreatePrintReadStreamFactory(kDefaultTicket));
  EXPECT_EQ(E_INVALIDARG, pFilter->InitializePrintTicketManager());
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_UNKNOWN;
  // The variant borrows the pointer without AddRef. It must not be cleared, since VariantClear
  // would release a reference that pFactory still owns.
  v.punkVal = pFactory;
  ASSERT_EQ(S_OK, p.bag->AddProperty(u"PerUserPrintTicket", &v));
  EXPECT_EQ(E_INVALIDARG, pFilter->InitializePrintTicketManager());
  p.SetText(u"PrinterName", u"Ticket printer");
  EXPECT_EQ(E_INVALIDARG, pFilter->InitializePrintTicketManager());
  // Ticket and printer name could be read by now and only the token is missing, yet none of the
  // three may show in the filter.
  EXPECT_EQ(0, pFilter->m_strPrinterName.GetLength());
  EXPECT_EQ(nullptr, pFilter->m_hUserToken);
  EXPECT_EQ(nullptr, pFilter->m_printTicketManager.GetPtrToDefaultPrintTicket());

  // With the third property in place the same call succeeds. The token is only compared as a
  // value, so any recognisable number will do.
  p.Set(u"UserSecurityToken", 0x4242, VT_UI8);
  ASSERT_EQ(S_OK, pFilter->InitializePrintTicketManager());
  EXPECT_EQ(std::u16string(u"Ticket printer"), std::u16string(pFilter->m_strPrinterName.GetLpcwstr()));
  EXPECT_EQ(reinterpret_cast<HANDLE>(0x4242), pFilter->m_hUserToken);
  EXPECT_EQ(reinterpret_cast<HANDLE>(0x4242), pFilter->m_printTicketManager.GetUserToken());
  IXMLDOMDocument2* pDefault = pFilter->m_printTicketManager.GetPtrToDefaultPrintTicket();
  ASSERT_NE(nullptr, pDefault);
  std::string bytes;
  ASSERT_EQ(S_OK, pDefault->saveToBytes(bytes));
  EXPECT_NE(std::string::npos, bytes.find("PrintTicket"));

  // Settled: a "PerUserPrintTicket" without an object gives E_POINTER.
  p.SetText(u"PerUserPrintTicket", u"not an object");
  // The earlier success does not end the reading: another call looks in the bag again. A property
  // of the wrong type gives E_POINTER, whereas a missing one gave E_INVALIDARG.
  EXPECT_EQ(E_POINTER, pFilter->InitializePrintTicketManager());
}
