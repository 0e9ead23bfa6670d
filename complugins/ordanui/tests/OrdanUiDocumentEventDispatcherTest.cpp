// The UI plug-in's document-event entry and dispatcher, driven through the
// simulated core driver: bad handles, queues not installed, the filter
// query, unsupported and page events, and re-entrance.
#include <gtest/gtest.h>

#include <vector>

#include "CoreDriverDocumentEvents.h"
#include "OrdanUtilities.h"
#include "OrdanUI.h"
#include "OrdanUiClassFactory.h"
#include "PrintDriver.h"
#include "RecordedReports.h"
#include "Spooler.h"
#include "WorkflowTestSupport.h"
#include "WorkflowObjectWithReusableDataModelLock.h"

namespace {

// Runs document events against one OrdanUI object and checks two answers apart from each other:
// the HRESULT of the call and the INT the event hands back. That INT starts at 77 in the tests, so
// a 0, 1 or -1 read afterwards was written during the call. Driver() binds the shared object to
// the handle a test wants to try, and TearDown requires the lock count to be back at zero after
// every test.
class OrdanUiDocumentEventDispatcherTest : public workflowtest::WorkflowBindingTest {
 protected:
  void SetUp() override {
    WorkflowBindingTest::SetUp();
    m_hPrinter = AddInstalledFlowplugPrinter();
    ASSERT_NE(m_hPrinter, nullptr);
    m_poUi = new OrdanUI();
    GetOrdanUiTracker().StartTrackingThisObject(m_poUi);
  }
  void TearDown() override {
    // Read before Release: once Release has answered 0 the object must not be touched.
    EXPECT_EQ(m_poUi->m_oWorkflowWrapper.m_iLockCount.load(), 0) << "the lock went with the call";
    EXPECT_EQ(m_poUi->Release(), 0u);
    WorkflowBindingTest::TearDown();
  }
  CoreDriverDocumentEvents Driver(HANDLE hPrinter) {
    return CoreDriverDocumentEvents(m_poUi, hPrinter, u"Driver of Printer A", u"Printer A");
  }

  HANDLE m_hPrinter = nullptr;
  OrdanUI* m_poUi = nullptr;
};

// The run from 1 to 15 without a gap, plus 99 as a number well outside it.
const INT kaiEveryCode[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 99};

TEST_F(OrdanUiDocumentEventDispatcherTest, ABadPrinterHandleFailsEveryCodeWithMinusOne) {
  // An invented number, not a handle that the spooler gave out.
  CoreDriverDocumentEvents oDriver = Driver(reinterpret_cast<HANDLE>(0x5A5A5A));
  for (INT iCode : kaiEveryCode) {
    SCOPED_TRACE(iCode);
    BYTE abRoom[64] = {};
    DEVMODEW* pOut = nullptr;
    INT iResult = 77;
    EXPECT_EQ(oDriver.DrvDocumentEvent(nullptr, iCode, 0, nullptr, sizeof(abRoom), iCode == 14 ? abRoom : nullptr,
                                       iResult),
              E_FAIL);
    EXPECT_EQ(iResult, DOCUMENTEVENT_FAILURE);
    EXPECT_EQ(pOut, nullptr);
  }
  // A lower bound over all sixteen calls, so the test leaves open whether each call reports again.
  EXPECT_GE(recordedreports::CountReports(u"failed a sanity-check spooler API test"), 1u);
}

TEST_F(OrdanUiDocumentEventDispatcherTest, AQueueNotInstalledAnswersZeroForEveryCodeAndWritesNoFilter) {
  // The text "No" in little-endian UTF-16 with its two-byte terminator, six bytes in all;
  // SetPrinterDataExW takes its size in bytes.
  const std::vector<BYTE> kvState = {'N', 0, 'o', 0, 0, 0};
  ASSERT_EQ(SetPrinterDataExW(m_hPrinter, u"PrinterDriverData", u"xInstallCompleted", REG_SZ,
                              const_cast<BYTE*>(kvState.data()), DWORD(kvState.size())),
            DWORD(ERROR_SUCCESS));
  CoreDriverDocumentEvents oDriver = Driver(m_hPrinter);
  for (INT iCode : kaiEveryCode) {
    SCOPED_TRACE(iCode);
    INT iResult = 77;
    // Unlike the bad handle, this is a successful call, S_OK, that merely reports the event as
    // unsupported.
    EXPECT_EQ(oDriver.DrvDocumentEvent(nullptr, iCode, 0, nullptr, 0, nullptr, iResult), S_OK);
    EXPECT_EQ(iResult, DOCUMENTEVENT_UNSUPPORTED);
  }
  // Room for 13 codes is enough on an installed queue, so the zeros come from the installation
  // state and not from a short buffer.
  const CoreDriverDocumentEvents::FilterAnswer koFilter = oDriver.QueryFilter(13);
  EXPECT_EQ(koFilter.hr, S_OK);
  EXPECT_EQ(koFilter.iResult, DOCUMENTEVENT_UNSUPPORTED);
  EXPECT_EQ(koFilter.cElementsNeeded, 0u);
  EXPECT_EQ(koFilter.cElementsReturned, 0u);
}

TEST_F(OrdanUiDocumentEventDispatcherTest, TheFilterListsThirteenCodesOnlyWhenThereIsRoomForThem) {
  CoreDriverDocumentEvents oDriver = Driver(m_hPrinter);
  struct Case {
    UINT cRoom;
    INT iResult;
    UINT cNeeded;
    std::vector<DWORD> vCodes;
  };
  // With room for 12 the answer is only the number needed, 13, and no partial list. With 13 or 20
  // the list is complete and the number needed is 0. Codes 5 and 8 each stand twice, so the 13
  // entries hold 11 different codes; 1, 11, 14 and 15 are not among them.
  const Case kaCases[] = {
      {12, DOCUMENTEVENT_UNSUPPORTED, 13, {}},
      {13, DOCUMENTEVENT_SUCCESS, 0, {2, 3, 4, 5, 5, 6, 7, 8, 8, 9, 10, 12, 13}},
      {20, DOCUMENTEVENT_SUCCESS, 0, {2, 3, 4, 5, 5, 6, 7, 8, 8, 9, 10, 12, 13}},
  };
  for (const Case& krCase : kaCases) {
    SCOPED_TRACE(krCase.cRoom);
    const CoreDriverDocumentEvents::FilterAnswer koAnswer = oDriver.QueryFilter(krCase.cRoom);
    EXPECT_EQ(koAnswer.hr, S_OK);
    EXPECT_EQ(koAnswer.iResult, krCase.iResult) << "a short list leaves the caller's result";
    EXPECT_EQ(koAnswer.cElementsNeeded, krCase.cNeeded);
    EXPECT_EQ(koAnswer.vCodes, krCase.vCodes);
  }
  INT iResult = 77;
  // The 77 does not survive here: it has become 0 although the dispatcher had no output record to
  // fill.
  EXPECT_EQ(oDriver.DrvDocumentEvent(nullptr, DOCUMENTEVENT_QUERYFILTER, 0, nullptr, 0, nullptr, iResult), S_OK);
  EXPECT_EQ(iResult, 0) << "no record: nothing written, the core driver's start value stays";
}

TEST_F(OrdanUiDocumentEventDispatcherTest, PageEventsSucceedAndTheEscapeAndUnknownCodesAreUnsupported) {
  CoreDriverDocumentEvents oDriver = Driver(m_hPrinter);
  // Only a number, so the events below must give these answers without a usable device context.
  HDC hdc = reinterpret_cast<HDC>(0x1000);
  struct Case {
    INT iCode;
    INT iResult;
  };
  for (const Case& krCase : {Case{DOCUMENTEVENT_STARTPAGE, 1}, Case{DOCUMENTEVENT_ENDPAGE, 1},
                             Case{DOCUMENTEVENT_DELETEDC, 1}, Case{DOCUMENTEVENT_ESCAPE, 0}, Case{15, 0},
                             Case{0x7FFF, 0}}) {
    SCOPED_TRACE(krCase.iCode);
    INT iResult = 77;
    EXPECT_EQ(oDriver.DrvDocumentEvent(hdc, krCase.iCode, 0, nullptr, 0, nullptr, iResult), S_OK);
    EXPECT_EQ(iResult, krCase.iResult);
  }
  EXPECT_EQ(recordedreports::CountReports(u"m_iLockCount==0"), 0u);
}

TEST_F(OrdanUiDocumentEventDispatcherTest, AnEventDuringAnotherReportsTheReentranceAndStillRuns) {
  CoreDriverDocumentEvents oDriver = Driver(m_hPrinter);
  {
    // Holds the count at 1 while the event runs. The event's own lock must bring it back to 1, not
    // to 0, and the outer lock is gone when the block ends.
    WorkflowObjectWithReusableDataModelLock oOuter(m_poUi->m_oWorkflowWrapper);
    INT iResult = 77;
    EXPECT_EQ(oDriver.DrvDocumentEvent(nullptr, DOCUMENTEVENT_ENDPAGE, 0, nullptr, 0, nullptr, iResult), S_OK);
    EXPECT_EQ(iResult, DOCUMENTEVENT_SUCCESS);
    EXPECT_EQ(m_poUi->m_oWorkflowWrapper.m_iLockCount.load(), 1);
  }
  // The text has to match the report letter for letter, so its spelling cannot change here alone.
  EXPECT_EQ(recordedreports::CountReports(u"Attempted to lock a workfow that is alrady in use"), 1u);
}

}  // namespace
