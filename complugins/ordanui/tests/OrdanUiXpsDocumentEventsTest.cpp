// The document events of XPS-class drivers: the XPS print path's property
// collections fill the virtual PDEV bag (job, name, the broadest ticket's
// DEVMODE snapshot) and run the start of the document once, at the first
// page; both roads answer the filter query with their own events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "Registry.h"
#include "Spooler.h"
#include "CoreDriverDocumentEvents.h"
#include "FilterTicketTestSupport.h"
#include "FiltkitTestSupport.h"
#include "MessageText.h"
#include "OrdanUI.h"
#include "OrdanUiClassFactory.h"
#include "PrintDriver.h"
#include "VirtualizedPDevJobDataMgr.h"
#include "WorkflowTestSupport.h"

namespace {

// Each test sends events to one OrdanUI for one printer and reads the outcome back from the
// virtual bag. Xps() sends an event without a device context, and Item() and Bytes() then open the
// bag anew by its key. The values therefore have to survive in the bag itself, because no manager
// object lives from one call to the next.
class OrdanUiXpsDocumentEventsTest : public workflowtest::WorkflowBindingTest {
 protected:
  void SetUp() override {
    WorkflowBindingTest::SetUp();
    // A printer of an XPS-class driver that carries this code's library.
    m_hPrinter = AddPrinterWithFiles({u"C:\\D\\core.dll", ThisCodeLibraryFile()});
    ASSERT_NE(m_hPrinter, nullptr);
    // The seven other bytes stay zero. The base driver sits in the low four bits of the capability
    // value, which a test below reads back through the mask 0xF.
    BYTE abBase[8] = {BYTE(DRVCAP_BASE_XPS_UNIDRV_UI)};
    SetPrinterDataExW(m_hPrinter, u"PrinterDriverData", u"xBaseDriverCaps", REG_BINARY, abBase, sizeof(abBase));
    // The length 4 takes in the literal's terminating zero, so the REG_SZ value is written as 4 *
    // 2 = 8 bytes with its terminator.
    const std::u16string kstrPdl(u"xps", 4);
    SetPrinterDataExW(m_hPrinter, u"PrinterDriverData", u"xPDL", REG_SZ,
                      reinterpret_cast<LPBYTE>(const_cast<char16_t*>(kstrPdl.data())), DWORD(kstrPdl.size() * 2));
    // Without the completed state DocumentEvent answers DOCUMENTEVENT_UNSUPPORTED on both roads,
    // as the last test shows.
    PrintDriver::SetInstallationState(m_hPrinter, INSTALLSTATE_COMPLETED);
    // The test holds one reference. TearDown releases it and expects a count of 0, so a reference
    // that an event handler failed to give back shows up there.
    m_poUi = new OrdanUI();
    GetOrdanUiTracker().StartTrackingThisObject(m_poUi);
  }
  void TearDown() override {
    // Some tests end with a bag still filled. It is released before the base class tears down,
    // because Bag() still queries the printer through m_hPrinter.
    Bag().ReleaseVirtualPDevPropertyBag();
    EXPECT_EQ(m_poUi->Release(), 0u);
    WorkflowBindingTest::TearDown();
  }
  // The printer handle is passed in the context's place as well, since the XPS events come without
  // a context and their bag is filed under the printer.
  VirtualizedPDevJobDataMgr Bag() {
    return VirtualizedPDevJobDataMgr(m_hPrinter, m_hPrinter, 0,
                                     PrintDriver().GetDriverCapability(m_hPrinter, 0x807C0));
  }
  // Gives -2 when the read fails, -1 when the bag holds no such entry, and the value otherwise.
  // The read can succeed without an entry, so the entry is looked up before l is believed. A
  // stored -1 could not be told from a missing entry.
  LONG Item(LONG lId) {
    VirtualizedPDevJobDataMgr oBag = Bag();
    LONG l = -1;
    if (!oBag.GetPDevItemViaVirtualizedPDev(DWORD(lId), l)) return -2;
    return oBag.GetVirtualPDevPropertyBagEntry(lId) == nullptr ? -1 : l;
  }
  // The read's result is dropped: buf starts empty, and the tests take an empty vector to mean
  // that nothing is stored.
  std::vector<BYTE> Bytes(LONG lId) {
    ByteBuffer buf;
    Bag().GetPDevItemViaVirtualizedPDev(lId, buf);
    return std::vector<BYTE>(buf.begin(), buf.end());
  }
  // One XPS event with the job's identifier and name and, when given, a
  // print ticket blob.
  INT Xps(INT iEvent, const std::string* kpTicket = nullptr, LONG lJobId = 42) {
    // The properties hold bare pointers to writable text, so these strings, and strBlob below, are
    // local copies that live until DocumentEvent has returned.
    std::u16string strJobName = u"Quarterly.xps", strId = u"JobIdentifier", strName = u"JobName",
                   strTicket = u"PrintTicket";
    std::vector<PrintNamedProperty> vProperties(2);
    vProperties[0].propertyName = strId.data();
    vProperties[0].propertyValue.ePropertyType = kPropertyTypeInt32;
    vProperties[0].propertyValue.value.propertyInt32 = lJobId;
    vProperties[1].propertyName = strName.data();
    vProperties[1].propertyValue.ePropertyType = kPropertyTypeString;
    vProperties[1].propertyValue.value.propertyString = strJobName.data();
    std::string strBlob = kpTicket != nullptr ? *kpTicket : std::string();
    if (kpTicket != nullptr) {
      PrintNamedProperty oTicket{};
      oTicket.propertyName = strTicket.data();
      oTicket.propertyValue.ePropertyType = kPropertyTypeBuffer;
      oTicket.propertyValue.value.propertyBlob.cbBuf = DWORD(strBlob.size());
      oTicket.propertyValue.value.propertyBlob.pBuf = strBlob.data();
      vProperties.push_back(oTicket);
    }
    // The collection is built last, because push_back may move the array and leave an earlier
    // data() pointer dangling. It counts two properties, or three with a ticket.
    PrintPropertiesCollection oCollection{ULONG(vProperties.size()), vProperties.data()};
    // 77 is preset so that a result the handler leaves untouched can be recognised; the filter
    // test relies on the same value.
    INT iResult = 77;
    EXPECT_EQ(m_poUi->DocumentEvent(m_hPrinter, reinterpret_cast<HDC>(INVALID_HANDLE_VALUE), iEvent, sizeof(oCollection),
                                    &oCollection, 0, nullptr, &iResult),
              S_OK);
    return iResult;
  }
  // The DEVMODE's bytes travel inside the ticket's XML, so comparing Bytes(1) with krDevmode.bytes
  // tells which ticket won.
  static std::string TicketOf(const xdevmodebytes::Devmode& krDevmode) {
    return filtkittest::Xml(filterticket::TicketWithDevmode(krDevmode.bytes).get());
  }

  HANDLE m_hPrinter = nullptr;
  OrdanUI* m_poUi = nullptr;
};

// A context's DEVMODE is kept in the context's bag, where the document
// start reads the job's settings (its job type among them), whichever road
// the printer's events take: an XPS-class base driver's, or a GDI base
// driver's (an XPS printer installed on one), whose events reach the
// handler of the other drivers. The bag goes with the context.
TEST_F(OrdanUiXpsDocumentEventsTest, EitherBaseDriverKeepsTheContextsDevmodeInItsBag) {
  // No context is created behind this value. The events and both reads must use the same one,
  // because the bag is found by it.
  const HDC khdc = reinterpret_cast<HDC>(0x1234);
  for (const BYTE kbBase : {BYTE(DRVCAP_BASE_XPS_UNIDRV_UI), BYTE(DRVCAP_BASE_UNIDRV)}) {
    SCOPED_TRACE(int(kbBase));
    BYTE abBase[8] = {kbBase};
    SetPrinterDataExW(m_hPrinter, u"PrinterDriverData", u"xBaseDriverCaps", REG_BINARY, abBase, sizeof(abBase));
    // Capabilities are cached, so the new registry value would go unseen without this; the next
    // assertion makes sure that it took effect.
    PrintDriver::m_CapabilityCaches.ClearCache();
    ASSERT_EQ(PrintDriver().GetDriverCapability(m_hPrinter, 0xF), ULONGLONG(kbBase));
    const ULONGLONG kullCapability = PrintDriver().GetDriverCapability(m_hPrinter, 0x807C0);
    ASSERT_NE(kullCapability & VirtualizedPDevJobDataMgr::kullVirtualPDevLanguages, 0u);
    // The DEVMODE the creation's first event handed out; its second frees it.
    auto* pDevmode = static_cast<DEVMODEW*>(LocalAlloc(LPTR, sizeof(DEVMODEW)));
    ASSERT_NE(pDevmode, nullptr);
    pDevmode->dmSize = sizeof(DEVMODEW);
    pDevmode->dmFields = DM_COPIES;
    pDevmode->dmCopies = 3;
    // The expected bytes are copied before the event, because the handler takes the block over and
    // pDevmode must not be read or freed here afterwards.
    const std::vector<BYTE> kvDevmode(reinterpret_cast<const BYTE*>(pDevmode),
                                      reinterpret_cast<const BYTE*>(pDevmode) + sizeof(DEVMODEW));
    INT iResult = 77;
    // The input is the address of the DEVMODE pointer, so the size passed is the pointer's and not
    // the structure's.
    EXPECT_EQ(m_poUi->DocumentEvent(m_hPrinter, khdc, DOCUMENTEVENT_CREATEDCPOST, sizeof(pDevmode), &pDevmode, 0,
                                    nullptr, &iResult),
              S_OK);
    ByteBuffer buf;
    VirtualizedPDevJobDataMgr(khdc, m_hPrinter, 0, kullCapability).GetPDevItemViaVirtualizedPDev(1, buf);
    EXPECT_EQ(std::vector<BYTE>(buf.begin(), buf.end()), kvDevmode);
    EXPECT_EQ(m_poUi->DocumentEvent(m_hPrinter, khdc, DOCUMENTEVENT_DELETEDC, 0, nullptr, 0, nullptr, &iResult), S_OK);
    // Without this, bytes from the first read could remain in buf and hide that the bag is gone.
    buf.clear();
    VirtualizedPDevJobDataMgr(khdc, m_hPrinter, 0, kullCapability).GetPDevItemViaVirtualizedPDev(1, buf);
    EXPECT_TRUE(buf.empty());
  }
  PrintDriver::m_CapabilityCaches.ClearCache();
}

TEST_F(OrdanUiXpsDocumentEventsTest, TheBroadestTicketsSnapshotWinsAndTheFirstOfALevelStays) {
  // The three DEVMODEs differ in the value of setting 18, which is enough to tell their snapshots
  // apart by their bytes.
  const xdevmodebytes::Devmode kJob = filterticket::DevmodeWithSettings({{18, 3}});
  const xdevmodebytes::Devmode kDocument = filterticket::DevmodeWithSettings({{18, 4}});
  const xdevmodebytes::Devmode kSecondDocument = filterticket::DevmodeWithSettings({{18, 5}});
  const std::string kstrJob = TicketOf(kJob), kstrDocument = TicketOf(kDocument),
                    kstrSecond = TicketOf(kSecondDocument);
  EXPECT_EQ(Xps(DOCUMENTEVENT_XPS_ADDFIXEDDOCUMENTSEQUENCEPRE), DOCUMENTEVENT_SUCCESS);
  EXPECT_EQ(Item(16), 42);
  EXPECT_EQ(Item(35), 1);
  // Item 36 ranks the ticket whose snapshot is kept, a lower number being broader: 15 before any
  // ticket, 8 after a document ticket, 7 after a job ticket. A ticket has to rank strictly lower
  // to replace the kept one, so the second 8 changes nothing.
  EXPECT_EQ(Item(36), 15);
  // Without a job ticket the first document ticket is kept.
  EXPECT_EQ(Xps(DOCUMENTEVENT_XPS_ADDFIXEDDOCUMENTPRINTTICKETPRE, &kstrDocument), DOCUMENTEVENT_SUCCESS);
  EXPECT_EQ(Xps(DOCUMENTEVENT_XPS_ADDFIXEDDOCUMENTPRINTTICKETPRE, &kstrSecond), DOCUMENTEVENT_SUCCESS);
  EXPECT_EQ(Item(36), 8);
  EXPECT_EQ(Bytes(1), kDocument.bytes);
  // A job ticket beats it; a page ticket does not.
  Xps(DOCUMENTEVENT_XPS_ADDFIXEDDOCUMENTSEQUENCEPRINTTICKETPRE, &kstrJob);
  Xps(DOCUMENTEVENT_XPS_ADDFIXEDPAGEPRINTTICKETPRE, &kstrSecond);
  EXPECT_EQ(Item(36), 7);
  EXPECT_EQ(Bytes(1), kJob.bytes);
  // The first page runs the start of the document and lets the bag go:
  // later pages and tickets change nothing.
  EXPECT_EQ(Xps(DOCUMENTEVENT_XPS_ADDFIXEDPAGEEPRE), DOCUMENTEVENT_SUCCESS);
  EXPECT_EQ(Item(35), -1);
  EXPECT_TRUE(Bytes(1).empty());
  // This ticket carries the same job identifier, 42, as the finished start. It must not bring a
  // bag back, or the next page would find one again.
  Xps(DOCUMENTEVENT_XPS_ADDFIXEDPAGEPRINTTICKETPRE, &kstrJob);
  EXPECT_EQ(Xps(DOCUMENTEVENT_XPS_ADDFIXEDPAGEEPRE), DOCUMENTEVENT_SUCCESS);
  EXPECT_TRUE(Bytes(1).empty());
}

TEST_F(OrdanUiXpsDocumentEventsTest, OnlyTicketsOverTwoThousandBytesAreReadFromTheirFirstAngleBracket) {
  // A ticket whose snapshot is a bare public DEVMODE: small enough to pad.
  std::vector<uint8_t> vPublic(sizeof(DEVMODEW), 0);
  reinterpret_cast<DEVMODEW*>(vPublic.data())->dmSize = sizeof(DEVMODEW);
  const std::string kstrTicket = filtkittest::Xml(filterticket::TicketWithDevmode(vPublic).get());
  // Keeps the subtraction below from wrapping around, since both sizes are unsigned, and
  // guarantees at least one byte of padding.
  ASSERT_LT(kstrTicket.size(), 2000u);
  for (size_t cb : {size_t(2000), size_t(2001)}) {
    SCOPED_TRACE(cb);
    // The padding brings the blob to exactly cb bytes: a ticket of 1200 bytes would get 800 and
    // then 801 leading x characters.
    const std::string kstrBlob = std::string(cb - kstrTicket.size(), 'x') + kstrTicket;
    // Xps() spells the name PrintTicket. The lower-case form must be found too, so the name is
    // matched without regard to case.
    std::u16string strName = u"printticket";
    PrintNamedProperty oTicket{};
    oTicket.propertyName = strName.data();
    oTicket.propertyValue.ePropertyType = kPropertyTypeBuffer;
    oTicket.propertyValue.value.propertyBlob.cbBuf = DWORD(kstrBlob.size());
    oTicket.propertyValue.value.propertyBlob.pBuf = const_cast<char*>(kstrBlob.data());
    PrintPropertiesCollection oCollection{1, &oTicket};
    // The buffer starts with three bytes in it, so the check below shows that a call which does
    // not return S_OK empties it.
    ByteBuffer buf(3, 7);
    const HRESULT khr = OrdanUI::GetPrintTicketDevmodeSnapshotIfPresent(&oCollection, buf);
    if (cb == 2000) {
      EXPECT_EQ(khr, S_FALSE) << "skipped";
    } else {
      EXPECT_NE(khr, S_FALSE) << "read from its '<' on, its snapshot judged";
    }
    if (khr != S_OK) {
      EXPECT_TRUE(buf.empty());
    }
  }
  ByteBuffer buf;
  // A null collection counts as one without a ticket: the answer is S_FALSE, not an error code.
  EXPECT_EQ(OrdanUI::GetPrintTicketDevmodeSnapshotIfPresent(nullptr, buf), S_FALSE);
}

TEST_F(OrdanUiXpsDocumentEventsTest, ANewJobIdentifierStartsAFreshBagAndTheSameOneKeepsIt) {
  const xdevmodebytes::Devmode kDm = filterticket::DevmodeWithSettings({{18, 3}});
  const std::string kstrTicket = TicketOf(kDm);
  // The ticket is the first event of job 5, so a ticket event can open the bag without a sequence
  // event before it.
  Xps(DOCUMENTEVENT_XPS_ADDFIXEDDOCUMENTSEQUENCEPRINTTICKETPRE, &kstrTicket, 5);
  EXPECT_EQ(Item(36), 7);
  Xps(DOCUMENTEVENT_XPS_ADDFIXEDDOCUMENTSEQUENCEPRE, nullptr, 5);
  EXPECT_EQ(Item(36), 7) << "the same job keeps its bag";
  // Identifier 6 differs from the 5 in item 16, so the rank returns to 15 and the old snapshot
  // goes. Otherwise job 6 would start with job 5's settings.
  Xps(DOCUMENTEVENT_XPS_ADDFIXEDDOCUMENTSEQUENCEPRE, nullptr, 6);
  EXPECT_EQ(Item(16), 6);
  EXPECT_EQ(Item(36), 15);
  EXPECT_TRUE(Bytes(1).empty());
  // The cancel carries the default identifier 42 and not 6; the bag is let go all the same, and no
  // new one is left for 42.
  EXPECT_EQ(Xps(DOCUMENTEVENT_XPS_CANCELJOB), DOCUMENTEVENT_SUCCESS);
  EXPECT_EQ(Item(16), -1);
}

TEST_F(OrdanUiXpsDocumentEventsTest, EachRoadAnswersTheFilterWithItsOwnEvents) {
  // cRoom is the number of codes the caller has room for. One slot too few returns no codes and
  // reports the full count in cElementsNeeded; enough room reports 0 there. The XPS road sets the
  // result to 1 in both cases, while the other road leaves the preset 77 when room is short. Its
  // count of 11 includes the repeated codes 5 and 8.
  struct Case {
    bool fXpsRoad;
    UINT cRoom;
    INT iResult;
    UINT cNeeded;
    std::vector<DWORD> vCodes;
  } aCases[] = {
      {true, 12, 1, 13, {}},
      {true, 13, 1, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
      {false, 10, 77, 11, {}},
      {false, 11, 1, 0, {2, 3, 4, 5, 5, 8, 8, 9, 10, 12, 13}},
  };
  for (const Case& krc : aCases) {
    SCOPED_TRACE(testing::Message() << krc.fXpsRoad << "/" << krc.cRoom);
    // The record has 16 slots, more than any case announces, so cElementsAllocated is the limit
    // under test and not the size of the memory.
    std::vector<BYTE> vRecord(offsetof(DOCEVENT_FILTER, aDocEventCall) + sizeof(DWORD) * 16, 0);
    auto* pFilter = reinterpret_cast<DOCEVENT_FILTER*>(vRecord.data());
    pFilter->cbSize = UINT(vRecord.size());
    pFilter->cElementsAllocated = krc.cRoom;
    INT iResult = 77;
    // INVALID_HANDLE_VALUE in the context's place selects the XPS road; another handle value
    // selects the road of the other drivers.
    const HDC khdc = krc.fXpsRoad ? reinterpret_cast<HDC>(INVALID_HANDLE_VALUE) : reinterpret_cast<HDC>(0x1234);
    EXPECT_EQ(m_poUi->DocumentEvent(m_hPrinter, khdc, DOCUMENTEVENT_QUERYFILTER, 0, nullptr, UINT(vRecord.size()),
                                    pFilter, &iResult),
              S_OK);
    EXPECT_EQ(iResult, krc.iResult);
    EXPECT_EQ(pFilter->cElementsNeeded, krc.cNeeded);
    EXPECT_EQ(std::vector<DWORD>(pFilter->aDocEventCall, pFilter->aDocEventCall + pFilter->cElementsReturned),
              krc.vCodes);
  }
}

TEST_F(OrdanUiXpsDocumentEventsTest, ADriverNotInstalledIsNotHandledOnEitherRoad) {
  PrintDriver::SetInstallationState(m_hPrinter, INSTALLSTATE_NONE);
  // The refusal arrives in the result value. The call itself still returns S_OK, which Xps()
  // checks.
  EXPECT_EQ(Xps(DOCUMENTEVENT_XPS_ADDFIXEDDOCUMENTSEQUENCEPRE), DOCUMENTEVENT_UNSUPPORTED);
  INT iResult = 77;
  EXPECT_EQ(m_poUi->DocumentEvent(m_hPrinter, reinterpret_cast<HDC>(0x1234), DOCUMENTEVENT_STARTDOC, 0, nullptr, 0,
                                  nullptr, &iResult),
            S_OK);
  EXPECT_EQ(iResult, DOCUMENTEVENT_UNSUPPORTED);
  PrintDriver::SetInstallationState(m_hPrinter, INSTALLSTATE_COMPLETED);
}

}  // namespace
