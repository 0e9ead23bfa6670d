// The start of a document and its job, the cancelling of a job, the end and
// abort of a document, and the job-status monitor's command line, driven
// through the simulated core driver and a rendering side that records the
// job-data escapes of the device context.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>
#include <string>
#include <vector>

#include "AttributeBytesBooleanValue.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesValueId.h"
#include "DataModelIds.h"
#include "UiDialogs.h"
#include "PlatformProcess.h"
#include "PlatformTime.h"
#include "MessageBoxPresenter.h"
#include "DialogRobot.h"
#include "AttributeBytesListValue.h"
#include "CoreDriverDevmode.h"
#include "PersistentAttributes.h"
#include "PrivatePartDevmode.h"
#include "RegistryKey.h"
#include "TerminalSessions.h"
#include "XDevmode.h"
#include "LayoutFeatureManager.h"
#include "MsFeatureManager.h"
#include "OrdanException.h"
#include "AttributeBytesRawList.h"
#include "ByteBuffer.h"
#include "CXString.h"
#include "CoreDriverDocumentEvents.h"
#include "DeviceSettingsManager.h"
#include "DlgplugLifetime.h"
#include "DllManagerThread.h"
#include "Gdi.h"
#include "JobDataEscape.h"
#include "OrdanUI.h"
#include "OrdanUiClassFactory.h"
#include "OrdanUtilities.h"
#include "PrintDriver.h"
#include "Printer.h"
#include "RecordedReports.h"
#include "Spooler.h"
#include "JobDataRenderingSide.h"
#include "WorkflowObjectWithReusableDataModelLock.h"
#include "WaitForWork.h"
#include "WorkflowTestSupport.h"

namespace {

using jobdatatest::RenderingSide;

class OrdanUiDocumentStartTest : public workflowtest::WorkflowBindingTest {
 protected:
  void SetUp() override {
    WorkflowBindingTest::SetUp();
    // The third driver file takes its name from the running module, so the printer's file list
    // contains that module whatever the test program is called.
    const CXString kcsModule = OrdanUtilities::getFileNameFromFullPath(OrdanUtilities::getModuleName());
    m_hPrinter = AddPrinterWithFiles(
        {u"C:\\D\\core.dll", u"C:\\D\\FLOWPLUG.DLL", u"C:\\D\\" + recordedreports::Str(kcsModule)});
    ASSERT_NE(m_hPrinter, nullptr);
    PrintDriver::SetInstallationState(m_hPrinter, INSTALLSTATE_COMPLETED);
    m_poUi = new OrdanUI();
    GetOrdanUiTracker().StartTrackingThisObject(m_poUi);
    m_hdc = CreateDCW(u"WINSPOOL", u"Printer A", nullptr, nullptr);
    ASSERT_NE(m_hdc, nullptr);
    // The handler keeps a pointer to the fixture, so the device context must not outlive it;
    // TearDown deletes it while m_oSide still exists.
    ASSERT_TRUE(plat::SetPrinterEscapeHandler(m_hdc, [this](int iEscape, int cjIn, const char* pIn, int cjOut,
                                                            char* pOut) {
      return m_oSide.Answer(iEscape, cjIn, pIn, cjOut, pOut);
    }));
  }
  void TearDown() override {
    if (m_hdc != nullptr) DeleteDC(m_hdc);
    EXPECT_EQ(m_poUi->m_oWorkflowWrapper.m_iLockCount.load(), 0);
    EXPECT_EQ(m_poUi->Release(), 0u);
    WorkflowBindingTest::TearDown();
  }
  // Builds a new driver object on each call. What carries over from one event to the next lives in
  // m_poUi, the printer or the rendering side.
  CoreDriverDocumentEvents Driver() {
    return CoreDriverDocumentEvents(m_poUi, m_hPrinter, u"Driver of Printer A", u"Printer A");
  }
  // The setting is saved with the printer and stays until the next save, so a test has to write
  // the false case as well as the true one.
  void HideJobNames(bool fHide) {
    AttributeBytesIndexedList oList;
    oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_DEVICE_HIDE_JOB_NAME), AttributeBytesBooleanValue(fHide));
    AttributeBytesRawList oRaw;
    oRaw.ImportFromIndexedList(oList);
    Printer oPrinter(m_hPrinter);
    DeviceSettingsManager(oPrinter).SaveUpdatedDeviceSettingsFromDataModel(oRaw);
  }
  DWORD StartJob(const char16_t* pszDataType, const char16_t* pszDocument = u"Report.docx") {
    // DOC_INFO_1W wants writable strings, hence the local copies. StartDocPrinterW answers 0 when
    // no job could be started.
    std::u16string strDoc = pszDocument, strType = pszDataType;
    DOC_INFO_1W oInfo{strDoc.data(), nullptr, strType.data()};
    return StartDocPrinterW(m_hPrinter, 1, reinterpret_cast<LPBYTE>(&oInfo));
  }
  // Asks with an empty buffer and ignores the return value, since the call cannot succeed without
  // room. For a job that exists the needed size becomes nonzero; for one that is gone it stays 0.
  bool JobExists(DWORD dwJobId) {
    DWORD cb = 0;
    GetJobW(m_hPrinter, dwJobId, 1, nullptr, 0, &cb);
    return cb != 0;
  }

  HANDLE m_hPrinter = nullptr;
  OrdanUI* m_poUi = nullptr;
  HDC m_hdc = nullptr;
  RenderingSide m_oSide;
};

TEST_F(OrdanUiDocumentStartTest, TheDocumentNameIsHiddenOnlyWhenTheDeviceAsksForIt) {
  for (bool fHide : {false, true}) {
    SCOPED_TRACE(fHide);
    HideJobNames(fHide);
    DOCINFOW oDoc{sizeof(DOCINFOW), u"Secret plans.docx", nullptr, u"RAW", 0};
    // The event's input is the address of a pointer to the DOCINFOW, which is why the size passed
    // is that of a pointer. The plug-in reaches oDoc itself through it, so a cleared name shows in
    // oDoc after the call.
    DOCINFOW* pDoc = &oDoc;
    INT iResult = 77;
    EXPECT_EQ(Driver().DrvDocumentEvent(m_hdc, DOCUMENTEVENT_STARTDOC, sizeof(pDoc), &pDoc, 0, nullptr, iResult),
              S_OK);
    EXPECT_EQ(iResult, DOCUMENTEVENT_SUCCESS);
    if (fHide)
      EXPECT_EQ(oDoc.lpszDocName, nullptr) << "the spooler creates the job without the name";
    else
      EXPECT_EQ(std::u16string(oDoc.lpszDocName), u"Secret plans.docx");
  }
}

TEST_F(OrdanUiDocumentStartTest, AnOutputFileBecomesItemThreeAndAPortDoesNot) {
  // The same start of a document with a file path, a port name and no output at all. Only
  // "C:\out.prn" is stored as item 3; "LPT1:" and null leave the item unwritten.
  struct Case {
    const char16_t* pszOutput;
    const char16_t* pszItem3;
  } aCases[] = {{u"C:\\out.prn", u"C:\\out.prn"}, {u"LPT1:", u"<none>"}, {nullptr, u"<none>"}};
  for (const Case& krCase : aCases) {
    SCOPED_TRACE(int(&krCase - aCases));
    m_oSide.mapItems.clear();
    // Set beforehand, as a flag that was already false could not show that the event clears it.
    m_poUi->m_fJobCancelled = true;
    DOCINFOW oDoc{sizeof(DOCINFOW), u"Doc", krCase.pszOutput, u"RAW", 0};
    DOCINFOW* pDoc = &oDoc;
    INT iResult = 77;
    Driver().DrvDocumentEvent(m_hdc, DOCUMENTEVENT_STARTDOC, sizeof(pDoc), &pDoc, 0, nullptr, iResult);
    EXPECT_EQ(iResult, DOCUMENTEVENT_SUCCESS);
    EXPECT_EQ(m_oSide.Text(3), krCase.pszItem3);
    EXPECT_FALSE(m_poUi->m_fJobCancelled) << "a new document clears the cancelled flag";
  }
  // The starts above leave the manager thread marked as printing, except where that thread is
  // disabled; then it must not claim to print.
  EXPECT_EQ(GetDllManagerThread().IsPrinting(), !GetDllManagerThread().IsDisabled());
}

TEST_F(OrdanUiDocumentStartTest, ACancelledJobIsDeletedOrSentToNul) {
  // Both rows end with the flag set and with items 4 and 59 at 1. The EMF job is removed from the
  // queue, so items 5 and 6 stay unwritten. The RAW job remains in the queue and gets item 5 as 1
  // and item 6 as "NUL".
  struct Case {
    const char16_t* pszDataType;
    bool fDeleted;
    LONG lItem4;
    LONG lItem5;
    const char16_t* pszItem6;
  } aCases[] = {{u"EMF", true, 1, -12345, u"<none>"},
                // Its output goes nowhere, and the rendering side refuses
                // every write of it: the job ends cancelled, not printed.
                {u"RAW", false, 1, 1, u"NUL"}};
  for (const Case& krCase : aCases) {
    // Copies exactly three characters, the length of both type names; a longer name in a new row
    // would be cut in the trace.
    SCOPED_TRACE(std::string(krCase.pszDataType, krCase.pszDataType + 3));
    m_oSide.mapItems.clear();
    // A real job in the queue is needed, because the test tells the two outcomes apart by whether
    // the job can still be found.
    const DWORD kdwJob = StartJob(krCase.pszDataType);
    ASSERT_NE(kdwJob, 0u);
    m_poUi->m_fJobCancelled = false;
    m_poUi->CancelPrintJob(m_hPrinter, m_hdc, kdwJob);
    // Cleared just before the call, so it is CancelPrintJob itself that set it.
    EXPECT_TRUE(m_poUi->m_fJobCancelled);
    EXPECT_EQ(JobExists(kdwJob), !krCase.fDeleted);
    EXPECT_EQ(m_oSide.Long(4), krCase.lItem4);
    EXPECT_EQ(m_oSide.Long(5), krCase.lItem5);
    EXPECT_EQ(m_oSide.Text(6), krCase.pszItem6);
    EXPECT_EQ(m_oSide.Long(59), 1);
  }
}

TEST_F(OrdanUiDocumentStartTest, TheJobStartRecordsWhoPrintedFromWhereAndEveryCloseAnswersOne) {
  const DWORD kdwJob = StartJob(u"RAW");
  ASSERT_NE(kdwJob, 0u);
  DWORD dwJob = kdwJob;
  CoreDriverDocumentEvents oDriver = Driver();
  INT iResult = 77;
  EXPECT_EQ(oDriver.DrvDocumentEvent(m_hdc, DOCUMENTEVENT_STARTDOCPOST, sizeof(dwJob), &dwJob, 0, nullptr, iResult),
            S_OK);
  EXPECT_EQ(iResult, DOCUMENTEVENT_SUCCESS);
  // The names depend on the user and the machine that run the test, so these checks ask only
  // whether the items were written.
  EXPECT_NE(m_oSide.Text(33), u"<none>") << "the application's name";
  EXPECT_NE(m_oSide.Text(34), u"<none>") << "its version, stored with the name";
  EXPECT_EQ(m_oSide.Text(45), u"") << "no smart card applies";
  EXPECT_NE(m_oSide.Text(46), u"<none>");
  EXPECT_NE(m_oSide.Text(47), u"<none>");
  EXPECT_FALSE(m_poUi->m_fJobCancelled);
  // The three codes are sent one after another for the same document, so the abort arrives after
  // the end and still has to answer success.
  for (INT iCode : {DOCUMENTEVENT_ENDDOC, DOCUMENTEVENT_ENDDOCPOST, DOCUMENTEVENT_ABORTDOC}) {
    SCOPED_TRACE(iCode);
    iResult = 77;
    EXPECT_EQ(oDriver.DrvDocumentEvent(m_hdc, iCode, 0, nullptr, 0, nullptr, iResult), S_OK);
    EXPECT_EQ(iResult, DOCUMENTEVENT_SUCCESS);
  }
}

TEST_F(OrdanUiDocumentStartTest, AMissingItemReadsBackAsFalseAndEmpty) {
  // Starts with content, so that empty() afterwards shows the failed read cleared the buffer
  // instead of leaving old bytes in it.
  ByteBuffer buf(3, 7);
  EXPECT_FALSE(GetJobDataEscape(m_hdc, 42, buf));
  EXPECT_TRUE(buf.empty());
  m_oSide.mapItems[42] = {1, 2, 3, 4, 5};
  EXPECT_TRUE(GetJobDataEscape(m_hdc, 42, buf));
  EXPECT_EQ(std::vector<BYTE>(buf.begin(), buf.end()), (std::vector<BYTE>{1, 2, 3, 4, 5}));
}

// The monitor reads a line by the positions of its quote characters.
std::vector<std::u16string> FieldsByQuotes(const std::u16string& krLine) {
  std::vector<size_t> vQuotes;
  for (size_t i = 0; i < krLine.size(); ++i)
    if (krLine[i] == u'"') vQuotes.push_back(i);
  std::vector<std::u16string> vFields;
  // Takes the text between each quote and the next, including what lies between a closing quote
  // and the next opening one. From "P1" "Doc" come P1, a space and Doc, so n quotes give n - 1
  // fields. Comparing i + 1 with the size also keeps a line without quotes from running past the
  // end.
  for (size_t i = 0; i + 1 < vQuotes.size(); ++i)
    vFields.push_back(krLine.substr(vQuotes[i] + 1, vQuotes[i + 1] - vQuotes[i] - 1));
  return vFields;
}

TEST(OrdanUiJobStatusMonitorLineTest, BothFormsKeepEveryFieldAtItsQuotePositions) {
  // Without a key the fields are P1, space, Doc, space, empty, space, host1 and " 1234". With a
  // key they are P1, space, 8key, space, Doc, space, host1 and "1234". The document thus moves
  // from field 2 to field 4, while the printer stays at 0 and the host at 6. Rows with a null line
  // are checked by their fields alone.
  struct Case {
    const char16_t* pszKey;
    const char16_t* pszPrinter;
    const char16_t* pszDocument;
    const char16_t* pszHost;
    const char16_t* pszLine;
    const char16_t* pszPrinterRead;
    const char16_t* pszDocumentRead;
    const char16_t* pszHostRead;
  } aCases[] = {
      {u"", u"P1", u"Doc", u"host1", u"C:\\D\\mondesk.exe \"P1\" \"Doc\" \"\" \"host1\" 1234\"", u"P1", u"Doc",
       u"host1"},
      {u"8key", u"P1", u"Doc", u"host1", u"C:\\D\\mondesk.exe \"P1\" \"8key\" \"Doc\" \"host1\"1234\"", u"P1", u"Doc",
       u"host1"},
      {u"8key", u"My \"best\" printer", u"a \"quoted\" doc", u"h\"st", nullptr, u"My 'best' printer",
       u"a 'quoted' doc", u"h'st"},
      {u"", u"P\"", u"\"", u"", nullptr, u"P'", u"'", u""},
  };
  for (const Case& krCase : aCases) {
    // Uses the first two characters as the label, so each printer name in the table needs at least
    // two.
    SCOPED_TRACE(std::string(krCase.pszPrinter, krCase.pszPrinter + 2));
    const CXString kcsLine = OrdanUI::BuildJobStatusMonitorCommandLine(
        CXString(u"C:\\D\\mondesk.exe"), CXString(krCase.pszPrinter), CXString(krCase.pszKey),
        CXString(krCase.pszDocument), CXString(krCase.pszHost), CXString(u"1234"));
    const std::u16string kstrLine(kcsLine.GetLpcwstr(), size_t(kcsLine.GetLength()));
    if (krCase.pszLine != nullptr) {
      EXPECT_EQ(kstrLine, krCase.pszLine);
    }
    const std::vector<std::u16string> kvFields = FieldsByQuotes(kstrLine);
    // A quote left inside a value would add a field and shift all those after it; this count holds
    // only because quotes in the values become apostrophes.
    ASSERT_EQ(kvFields.size(), 8u) << "nine quotes in both forms";
    EXPECT_EQ(kvFields[0], krCase.pszPrinterRead);
    // Field 4 is the empty pair in the form without a key and the document in the form with one.
    // This tells them apart as long as the rows with a key have a document name.
    const bool kfKeyForm = !kvFields[4].empty();
    EXPECT_EQ(kfKeyForm, krCase.pszKey[0] != 0);
    EXPECT_EQ(kfKeyForm ? kvFields[4] : kvFields[2], krCase.pszDocumentRead);
    EXPECT_EQ(kvFields[6], krCase.pszHostRead);
    EXPECT_EQ(kvFields[7], kfKeyForm ? u"1234" : u" 1234");
  }
}

// A job DEVMODE asking for notification, of the given job type, whose host
// comes from the job.
std::vector<BYTE> NotifyingJobDevmode(LONG lJobType) {
  CoreDriverDevmode oDm = ticketprinter::DevmodeWithPrivatePart();
  XDevmode oXDm;
  oXDm.Initialize(oDm.Get());
  AttributeBytesIndexedList oList;
  oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_NOTIFY_FOR_COMPLETED_JOBS), AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_NOTIFY_FOR_COMPLETED_JOBS_ENABLE)));
  oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_TYPE), AttributeBytesOptionValue(AttributeBytesValueId(lJobType)));
  oXDm.SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oList);
  // Item 15 is the number 1 in four little-endian bytes. Item 14 is the host name, with quotes in
  // it on purpose: the monitor's record must later show host '7'.
  const BYTE abKind[4] = {1, 0, 0, 0};
  oXDm.StoreItem(15, ByteBuffer(abKind, 4));
  oXDm.StoreItem(14, ByteBuffer(CXString(u"host \"7\"")));
  // Attributes and items are gathered in oXDm and written into the private part of oDm here, so
  // this has to come before the bytes are copied out. The copy is returned because oDm ends with
  // the function.
  oXDm.GenerateBinary(oXDm.GetPOemDm());
  const auto* kpb = reinterpret_cast<const BYTE*>(oDm.Get());
  return std::vector<BYTE>(kpb, kpb + XDevmode::GetDevmodeSize(oDm.Get()));
}

TEST_F(OrdanUiDocumentStartTest, TheMonitorStartsOnlyForAJobItCanFollow) {
  // The recorder stands in for the monitor: it appends its arguments.
  const std::string kstrRecord = m_oRoot.Root() + "/monitor-record.txt";
  // This is C:\D\mondesk.exe as the printer sees it, in the same folder as the driver files that
  // SetUp gave the queue.
  const std::filesystem::path kpathMonitor = m_oRoot.Root() + "/drive_c/D/mondesk.exe";
  std::filesystem::create_directories(kpathMonitor.parent_path());
  // Each start appends its arguments in brackets and then one line feed. The number of lines is
  // therefore the number of starts, and a line feed means that all arguments of that start are
  // written.
  std::ofstream(kpathMonitor) << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\" >> '" << kstrRecord
                              << "'; done\necho >> '" << kstrRecord << "'\n";
  // The script needs the execute permission to be started as a program.
  std::filesystem::permissions(kpathMonitor, std::filesystem::perms::owner_all);
  struct Case {
    const char* pszName;
    LONG lJobType;
    LONG lItem;  // a job-data item set for the case, 0 for none
    std::vector<BYTE> vItem;
    bool fCancelled;
    bool fNotificationOff;
  };
  const std::vector<BYTE> kvFile = {'C', 0, ':', 0, '\\', 0, 'f', 0, 0, 0};
  const std::vector<BYTE> kvNul = {'n', 0, 'u', 0, 'l', 0, 0, 0};
  const std::vector<BYTE> kvSide = {1, 0, 0, 0};
  // Each row spoils one condition for a job that otherwise asks for notification: three through a
  // job-data item, two through the job type, one through the cancelled flag and one through the
  // printer's own setting.
  const Case aCases[] = {
      {"print to file", 7890, 3, kvFile, false, false}, {"NUL port", 7890, 101, kvNul, false, false},
      {"side job", 7890, 11, kvSide, false, false},     {"secure print", 7891, 0, {}, false, false},
      {"saved print", 7900, 0, {}, false, false},       {"cancelled", 7890, 0, {}, true, false},
      {"device notification off", 7890, 0, {}, false, true},
  };
  // With false it saves an empty list, which has to undo an earlier "off". The last row of the
  // table leaves notification off, so the job that may be followed depends on this.
  auto NotificationOff = [this](bool fOff) {
    AttributeBytesIndexedList oDevice;
    if (fOff)
      oDevice.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_NOTIFICATION), AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_JOB_NOTIFICATION_OFF)));
    AttributeBytesRawList oRaw;
    oRaw.ImportFromIndexedList(oDevice);
    Printer oPrinter(m_hPrinter);
    DeviceSettingsManager(oPrinter).SaveUpdatedDeviceSettingsFromDataModel(oRaw);
  };
  for (const Case& krCase : aCases) {
    SCOPED_TRACE(krCase.pszName);
    m_oSide.mapItems.clear();
    NotificationOff(krCase.fNotificationOff);
    // Stands for what was recorded earlier in the job; the map is cleared on each pass, so a row
    // sees its own item and no other row's.
    if (krCase.lItem != 0) m_oSide.mapItems[krCase.lItem] = krCase.vItem;
    std::vector<BYTE> vDm = NotifyingJobDevmode(krCase.lJobType);
    const DWORD kdwJob = StartJob(u"RAW");
    m_poUi->m_fJobCancelled = krCase.fCancelled;
    // Nothing is checked inside the loop. A monitor started by one of these rows would add a line
    // to the record, and the check for a single line after the last job would fail.
    m_poUi->LaunchJobStatusMonitorIfAllowed(m_poUi->m_oWorkflowWrapper, m_hPrinter, m_hdc, kdwJob,
                                            reinterpret_cast<DEVMODEW*>(vDm.data()));
  }
  // Then one the monitor can follow: its start shows the line it got.
  m_oSide.mapItems.clear();
  NotificationOff(false);
  std::vector<BYTE> vDm = NotifyingJobDevmode(DataModelIds::VAL_JOB_TYPE_NORMAL_PRINT);
  // No shell reads the line: what would be a command to one stays text.
  const std::string kstrPwned = m_oRoot.Root() + "/pwned";
  // Holds a command substitution, backticks and quotes. The first two must arrive unchanged as
  // text, and "x" must arrive as 'x', since quotes separate the fields of the line.
  const std::u16string kstrDocument = u"Report $(touch " + recordedreports::Str(CXString(kstrPwned.c_str())) +
                                      u") `true` \"x\".docx";
  const DWORD kdwJob = StartJob(u"RAW", kstrDocument.c_str());
  m_poUi->m_fJobCancelled = false;
  m_poUi->LaunchJobStatusMonitorIfAllowed(m_poUi->m_oWorkflowWrapper, m_hPrinter, m_hdc, kdwJob,
                                          reinterpret_cast<DEVMODEW*>(vDm.data()));
  std::string strRecord;
  // The monitor is a process of its own and writes after the call has returned. The whole file is
  // read again on each try until its line feed is there.
  ordantest::WaitForWork([&] {
    std::ifstream in(kstrRecord);
    strRecord.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return strRecord.find('\n') != std::string::npos;
  });
  ASSERT_NE(strRecord.find('\n'), std::string::npos) << "the monitor was started once";
  // The first line feed is also the last character, so the record holds exactly one line.
  EXPECT_EQ(strRecord.find('\n'), strRecord.size() - 1) << "only the last job started it: " << strRecord;
  EXPECT_EQ(strRecord.find("[Printer A]"), 0u) << strRecord;
  EXPECT_NE(strRecord.find("[Report $(touch " + kstrPwned + ") `true` 'x'.docx]"), std::string::npos) << strRecord;
  // The file would exist if a shell had run the touch command in the document's name.
  EXPECT_FALSE(std::filesystem::exists(kstrPwned));
  EXPECT_NE(strRecord.find("host '7'"), std::string::npos) << "the quotes of the host became apostrophes: "
                                                            << strRecord;
}

TEST_F(OrdanUiDocumentStartTest, AnIcaSessionRecordsItsIdOnceForTheCleanUp) {
  // Answers -1 when the key cannot be opened and also when it holds no such value, so -1 means
  // that nothing was recorded.
  auto Stored = [] {
    RegistryKey oRoot(Hkey_Current_User_Printer_Driver_V5);
    RegistryKey oKey(Hkey_Current_User_Printer_Driver_V5);
    return RegistryKey::OpenRegistryKey(oKey, oRoot, CXString(), KEY_READ)
               ? oKey.GetLongValue(CXString(u"GC_TS_Session"), -1)
               : -1;
  };
  auto StartDoc = [this] {
    DOCINFOW oDoc{sizeof(DOCINFOW), u"Doc", nullptr, u"RAW", 0};
    DOCINFOW* pDoc = &oDoc;
    INT iResult = 77;
    Driver().DrvDocumentEvent(m_hdc, DOCUMENTEVENT_STARTDOC, sizeof(pDoc), &pDoc, 0, nullptr, iResult);
    EXPECT_EQ(iResult, DOCUMENTEVENT_SUCCESS);
  };
  StartDoc();
  EXPECT_EQ(Stored(), -1) << "a console session cleans nothing";
  // Session 1 has an ICA name and is active, and 1 is the number expected in the registry
  // afterwards.
  plat::SetTerminalSessionsForTesting({{0, u"Services", WTSDisconnected}, {1, u"ICA-tcp#1", WTSActive, 0, 1}});
  StartDoc();
  EXPECT_EQ(Stored(), 1);
  // A second document in the same session must leave the recorded number as it is.
  StartDoc();
  EXPECT_EQ(Stored(), 1);
  plat::ResetTerminalSessionsForTesting();
}

// A learning killed while it initialises the printer leaves "Phase1Started"
// behind, never to end: a later job does not wait for it. While a live
// process runs the phase, a job waits for it once (31 s at most), however
// many of its events find it running, and says so in one line.
TEST_F(OrdanUiDocumentStartTest, APhaseOneOfAKilledLearningIsNotWaitedForAndALiveOneOncePerJob) {
  plat::FakeClock oClock;
  plat::ScopedClockForTesting oClockScope(oClock);
  // The waits are recorded and take no real time, so 31 seconds of waiting can be checked at once.
  oClock.SetWaitsPassAtOnce(true);
  int aiReady[2] = {-1, -1};
  ASSERT_EQ(pipe(aiReady), 0);
  // The phase has to belong to another process that is really alive and can really be killed,
  // which a thread of the test could not offer.
  const pid_t kLearning = fork();
  ASSERT_GE(kLearning, 0);
  if (kLearning == 0) {
    // The learning's process: in phase one until it is killed.
    PrintDriver::SetInstallationState(m_hPrinter, INSTALLSTATE_PHASE1_STARTED);
    // Sent after the state is set, so once the parent has read the byte the phase has begun.
    const ssize_t kcb = write(aiReady[1], "1", 1);
    (void)kcb;
    // The child must never return into the test runner, or the remaining tests would run twice; it
    // stays here until the parent kills it.
    for (;;) pause();
  }
  // The parent gives up its own write end. Should the child die before writing, the read then ends
  // with 0 bytes instead of blocking forever.
  close(aiReady[1]);
  char c = 0;
  const bool kfStarted = read(aiReady[0], &c, 1) == 1;
  close(aiReady[0]);
  // Three page events on one handle make up one job; the wait may occur in only one of them.
  const auto Events = [this](HANDLE hPrinter) {
    CoreDriverDocumentEvents oDriver(m_poUi, hPrinter, u"Driver of Printer A", u"Printer A");
    for (int i = 0; i < 3; ++i) {
      INT iResult = 77;
      oDriver.DrvDocumentEvent(m_hdc, DOCUMENTEVENT_STARTPAGE, 0, nullptr, 0, nullptr, iResult);
      EXPECT_EQ(iResult, DOCUMENTEVENT_SUCCESS);
    }
  };
  const auto Job = [&](const char* pszCase, std::vector<DWORD> vWaits, bool fSaid) {
    SCOPED_TRACE(pszCase);
    HANDLE hJob = nullptr;
    // Each call opens a handle of its own, so the second case does not inherit a wait already done
    // for the first.
    ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"Printer A"), &hJob, nullptr));
    oClock.ClearPassedWaits();
    // The message about waiting goes to the error output, so that output is captured just around
    // the events.
    testing::internal::CaptureStderr();
    Events(hJob);
    const std::string kstrSaid = testing::internal::GetCapturedStderr();
    ClosePrinter(hJob);
    // For the live process this is 31 waits of 1000 ms over all three events together; waiting in
    // each event would give 93.
    EXPECT_EQ(oClock.GetPassedWaits(), vWaits);
    EXPECT_EQ(kstrSaid.find("\"Printer A\" is being installed by another program: the job waits for it") !=
                  std::string::npos,
              fSaid)
        << kstrSaid;
    EXPECT_LE(std::count(kstrSaid.begin(), kstrSaid.end(), '\n'), 1) << kstrSaid;
  };
  if (kfStarted) Job("the learning runs", std::vector<DWORD>(31, 1000), true);
  // The child is killed before the test asserts that it started, because a failed assertion leaves
  // the test and would leave the child running.
  kill(kLearning, SIGKILL);
  int iStatus = 0;
  // A killed child keeps its process id until it is waited for, so it must be collected before the
  // second job looks whether the process is alive.
  waitpid(kLearning, &iStatus, 0);
  ASSERT_TRUE(kfStarted);
  // The state still says that phase one has started. What differs for the next job is only that
  // the process is gone, and so it must not wait at all.
  ASSERT_EQ(PrintDriver().GetInstallationStateFromHandle(m_hPrinter), INSTALLSTATE_PHASE1_STARTED);
  Job("the learning was killed", {}, false);
}

// ---- the job features at the start of a job

class OrdanUiJobStartFeaturesTest : public OrdanUiDocumentStartTest {
 protected:
  void SetUp() override {
    OrdanUiDocumentStartTest::SetUp();
    // The main job: its rendering side holds no side-job marker.
    m_fnPrevious = plat::SetMessageBoxPresenter([this](const plat::MessageBoxRequest& kr) {
      m_vBoxes.push_back(kr.strText);
      return IDOK;
    });
    // Taking the beeps also empties the record, so a test counts only its own.
    plat::TakeRecordedBeeps();
  }
  void TearDown() override {
    plat::SetProcessKind(plat::ProcessKind::Application);
    plat::SetMessageBoxPresenter(m_fnPrevious);
    // Has to run before the base TearDown, because it works through m_poUi, which is released
    // there. A test may have chosen type 2; each one ends with type 3.
    SetWorkflowType(3);
    OrdanUiDocumentStartTest::TearDown();
  }
  // The type every workflow object of the test library answers; the
  // library is loaded by the first binding.
  void SetWorkflowType(DWORD dwType) {
    // GetModuleHandleW finds only a module that is already loaded, so the workflow has to be bound
    // first.
    m_poUi->m_oWorkflowWrapper.InitializeWorkflowIfNotAlreadyInitialized(m_hPrinter);
    HMODULE hFlowplug = GetModuleHandleW(workflowtest::kFlowplugPath);
    ASSERT_NE(hFlowplug, nullptr);
    workflowtest::TestExport<void (*)(DWORD)>(hFlowplug, "TestWorkflowSetWorkflowType")(dwType);
  }
  void DeviceSettings(const AttributeBytesIndexedList& krList) {
    AttributeBytesRawList oRaw;
    oRaw.ImportFromIndexedList(krList);
    Printer oPrinter(m_hPrinter);
    DeviceSettingsManager(oPrinter).SaveUpdatedDeviceSettingsFromDataModel(oRaw);
  }
  // The job's DEVMODE as the rendering side holds it (item 1).
  void JobDevmode(LONG lJobType) {
    CoreDriverDevmode oDm = ticketprinter::DevmodeWithPrivatePart();
    XDevmode oXDm;
    oXDm.Initialize(oDm.Get());
    AttributeBytesIndexedList oList;
    oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_TYPE), AttributeBytesOptionValue(AttributeBytesValueId(lJobType)));
    oXDm.SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oList);
    // Writes the job type into the private part of oDm; only then do the copied bytes carry it.
    oXDm.GenerateBinary(oXDm.GetPOemDm());
    const auto* kpb = reinterpret_cast<const BYTE*>(oDm.Get());
    m_oSide.mapItems[1].assign(kpb, kpb + XDevmode::GetDevmodeSize(oDm.Get()));
  }
  void StartDocPost(DWORD dwJob) {
    // The event takes the job id by address, with its size, so a job from StartJob has to exist
    // before this is called.
    INT iResult = 77;
    EXPECT_EQ(Driver().DrvDocumentEvent(m_hdc, DOCUMENTEVENT_STARTDOCPOST, sizeof(dwJob), &dwJob, 0, nullptr, iResult),
              S_OK);
    EXPECT_EQ(iResult, DOCUMENTEVENT_SUCCESS) << "refusals cancel the job, never the event";
  }
  plat::MessageBoxPresenter m_fnPrevious;
  std::vector<std::u16string> m_vBoxes;
};

TEST_F(OrdanUiJobStartFeaturesTest, AnAccountingRefusalCancelsTheJobYetRecordsWhoPrintedIt) {
  AttributeBytesIndexedList oDevice, oInstalled;
  // The accounting system goes into a raw list of its own, which is then stored as one list value
  // under the installable options. The two prompt options sit directly in the device's list.
  oInstalled.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION), AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_ACCOUNTING_FENNICK_USER_ONLY)));
  AttributeBytesRawList oInstalledRaw;
  oInstalledRaw.ImportFromIndexedList(oInstalled);
  oDevice.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL), AttributeBytesListValue(1, oInstalledRaw));
  oDevice.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_DEV_ACCOUNTING_PROMPT_OPTION), AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_DEV_ACCOUNTING_PROMPT_OPTION_EVERY_JOB)));
  oDevice.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_DEV_ACCOUNTING_PROMPT_OPTION_TOGGLED), AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_DEV_ACCOUNTING_PROMPT_OPTION_TOGGLED_ON)));
  DeviceSettings(oDevice);
  JobDevmode(DataModelIds::VAL_JOB_TYPE_NORMAL_PRINT);
  // An application may ask; a service (session 0) never does and sends the
  // job with the ids it has.
  for (bool fService : {false, true}) {
    SCOPED_TRACE(fService);
    plat::SetProcessKind(fService ? plat::ProcessKind::Spooler : plat::ProcessKind::Application);
    // Makes sure the chosen process kind really counts as a service or an application, since the
    // expectations below rest on it.
    ASSERT_EQ(OrdanUtilities::MayBeANonInteractiveProcess(), fService);
    // Both passes use the same rendering side; without erasing, the service pass would read the
    // refusal left by the application pass.
    m_oSide.mapItems.erase(5);
    m_oSide.mapItems.erase(13);
    m_oSide.mapItems.erase(46);
    m_poUi->m_fJobCancelled = false;
    plat::DialogRobot robot;
    int iPrompts = 0;
    robot.OnDialogShown([&](HWND hDlg, UINT) {
      ++iPrompts;
      // Control 2 is IDCANCEL: the user turns the prompt down, and this is what refuses the job.
      robot.Click(hDlg, 2);
    });
    const DWORD kdwJob = StartJob(u"RAW");
    StartDocPost(kdwJob);
    EXPECT_EQ(iPrompts, fService ? 0 : 1);
    // In the application the prompt is shown once and refused: the flag is set, item 5 becomes 1
    // and item 13 stays unwritten. In the service there is no prompt: the flag stays clear, item 5
    // stays unwritten and item 13 is written empty.
    EXPECT_EQ(m_poUi->m_fJobCancelled, !fService);
    EXPECT_EQ(m_oSide.Long(5), fService ? -12345 : 1);
    // The identity items are written either way.
    EXPECT_EQ(m_oSide.Text(45), u"");
    EXPECT_NE(m_oSide.Text(46), u"<none>");
    EXPECT_NE(m_oSide.Text(47), u"<none>");
    EXPECT_EQ(m_oSide.Text(13), fService ? u"" : u"<none>") << "a refused job carries no accounting ids";
  }
}

TEST_F(OrdanUiJobStartFeaturesTest, ALanFaxJobWithoutRecipientsIsRefused) {
  SetWorkflowType(2);  // the wide workflow: LAN fax on
  for (bool fService : {false, true}) {
    SCOPED_TRACE(fService);
    plat::SetProcessKind(fService ? plat::ProcessKind::Spooler : plat::ProcessKind::Application);
    m_oSide.mapItems.erase(5);
    m_vBoxes.clear();
    plat::TakeRecordedBeeps();
    m_poUi->m_fJobCancelled = false;
    // Only the job type is set, so the fax job has no recipients.
    JobDevmode(DataModelIds::VAL_JOB_TYPE_FAX);
    StartDocPost(StartJob(u"RAW"));
    // Here the service's job is cancelled too, unlike the accounting case, where a service sends
    // the job without asking.
    EXPECT_TRUE(m_poUi->m_fJobCancelled);
    EXPECT_EQ(m_oSide.Long(5), 1);
    EXPECT_EQ(m_oSide.Text(6), u"NUL");
    // In a service nobody is told; at a desktop the user hears and reads why.
    EXPECT_EQ(m_vBoxes.size(), fService ? 0u : 1u);
    EXPECT_EQ(plat::TakeRecordedBeeps().size(), fService ? 0u : 1u);
  }
  // An ordinary job of the same printer goes on.
  plat::SetProcessKind(plat::ProcessKind::Application);
  // Item 5 still holds the 1 of the refused fax job and has to go before its absence can show that
  // this job went on.
  m_oSide.mapItems.erase(5);
  JobDevmode(DataModelIds::VAL_JOB_TYPE_NORMAL_PRINT);
  m_poUi->m_fJobCancelled = false;
  StartDocPost(StartJob(u"RAW"));
  EXPECT_FALSE(m_poUi->m_fJobCancelled);
  EXPECT_EQ(m_oSide.Long(5), -12345);
}

TEST_F(OrdanUiJobStartFeaturesTest, ASmartCardJobTakesTheCardHoldersNameOrRefusesASecurePrintJobWithoutIt) {
  // The card module and the hold value 10216 are the same in both rows, so the job type alone
  // decides. The normal job goes on under "Unknown User"; the secure print is cancelled before
  // item 45 is written.
  struct Case {
    const char* pszName;
    LONG lJobType;
    LONG lHold;
    bool fCancelled;
    const char16_t* pszItem45;
  } aCases[] = {
      {"no card, normal job", 7890, 10216, false, u"Unknown User"},
      {"no card, secure print held for the user id", 7891, 10216, true, u"<none>"},
  };
  for (const Case& krc : aCases) {
    SCOPED_TRACE(krc.pszName);
    AttributeBytesIndexedList oDevice, oInstalled;
    oInstalled.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_INSTALLABLE_AUTHENTICATION_MODULE_ACTUAL), AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_INSTALLABLE_AUTHENTICATION_MODULE_ACTUAL_COMMON_ACCESS_CARD_PIV)));
    oInstalled.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_INSTALLABLE_HOLD_FOR_AUTHENTICATION_ACTUAL),
                                 AttributeBytesOptionValue(AttributeBytesValueId(krc.lHold)));
    AttributeBytesRawList oInstalledRaw;
    oInstalledRaw.ImportFromIndexedList(oInstalled);
    oDevice.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL), AttributeBytesListValue(1, oInstalledRaw));
    DeviceSettings(oDevice);
    // Item 45 of the first row would otherwise be read in the second, which expects none.
    m_oSide.mapItems.erase(45);
    m_oSide.mapItems.erase(5);
    JobDevmode(krc.lJobType);
    m_poUi->m_fJobCancelled = false;
    StartDocPost(StartJob(u"RAW"));
    EXPECT_EQ(m_poUi->m_fJobCancelled, krc.fCancelled);
    EXPECT_EQ(m_oSide.Text(45), krc.pszItem45);
  }
}

}  // namespace

namespace {

// The job's start brings the layout up with advanced printing as the job's
// platform settings have it. The sample's core driver keeps no such setting
// (its strategy cannot read or write it), so the job starts with it off
// rather than on by default; a PostScript core driver keeps it in its
// private part, and the job starts with what the DEVMODE says.
TEST_F(OrdanUiJobStartFeaturesTest, AdvancedPrintingIsTheJobsPlatformSetting) {
  // The job's start with the DEVMODE; whether the layout asks for advanced printing.
  auto StartsAdvanced = [this](CoreDriverDevmode& roDm) {
    const auto* kpb = reinterpret_cast<const BYTE*>(roDm.Get());
    // Item 1 is where the rendering side keeps the job's DEVMODE, so the start of the job works on
    // these bytes and not on roDm.
    m_oSide.mapItems[1].assign(kpb, kpb + XDevmode::GetDevmodeSize(roDm.Get()));
    // Held, the event's objects outlive it.
    WorkflowObjectWithReusableDataModelLock oLock(m_poUi->m_oWorkflowWrapper);
    StartDocPost(StartJob(u"RAW"));
    LayoutFeatureManager* poLayout = m_poUi->m_oWorkflowWrapper.GetLayoutFeatureManager();
    // No layout manager counts as "not needed", so the pass that expects true is the one that also
    // requires the manager to exist.
    return poLayout != nullptr && poLayout->IsAdvancedPrintingNeeded();
  };
  {
    CoreDriverDevmode oDm = ticketprinter::DevmodeWithPrivatePart();
    XDevmode oXDm;
    oXDm.Initialize(oDm.Get());
    std::unique_ptr<MsFeatureManager> apoManager = MsFeatureManager::CreateMsFeatureManagerFromDevmode(
        m_hPrinter, oXDm, MsFeatureManager::CONTEXT_PROVIDER_AND_WORKFLOW, nullptr, nullptr);
    // With the sample's core driver the feature is unavailable and reading its value throws, so a
    // caller has to ask for availability first.
    EXPECT_FALSE(apoManager->IsMsFeatureAvailable(DataModelIds::FEAT_MS_ADV_PRINTING_FEATURES));
    EXPECT_THROW(apoManager->GetMsOptionFeatureCurrentValue(DataModelIds::FEAT_MS_ADV_PRINTING_FEATURES),
                 OrdanException);
    apoManager.reset();
    EXPECT_FALSE(StartsAdvanced(oDm));
  }

  // The same printer with a PostScript core driver.
  BYTE abBase[8] = {};
  // Writes the masked base value into eight bytes, lowest byte first: 0x0102 would become 02 01
  // and six zeros.
  for (int i = 0; i < 8; ++i) abBase[i] = BYTE((DRVCAP_BASE_PSCRIPT & DRVCAP_BASE_DRIVER_MASK) >> (8 * i));
  SetPrinterDataExW(m_hPrinter, u"PrinterDriverData", u"xBaseDriverCaps", REG_BINARY, abBase, sizeof(abBase));
  // The length 11 takes in the terminator after the ten letters, so the value is stored with 22
  // bytes.
  const std::u16string kstrPdl(u"postscript", 11);
  SetPrinterDataExW(m_hPrinter, u"PrinterDriverData", u"xPDL", REG_SZ,
                    reinterpret_cast<LPBYTE>(const_cast<char16_t*>(kstrPdl.data())), DWORD(kstrPdl.size() * 2));
  // The first part of the test has already used this printer's capabilities. Without clearing the
  // cache, the values just written could go unseen and the printer would keep its earlier driver
  // kind.
  PrintDriver::m_CapabilityCaches.ClearCache();
  constexpr LONG klOn = 5151, klOff = 5150;
  // On comes before off, so the second pass also shows that nothing of an earlier job's "on" is
  // kept.
  for (const LONG klSetting : {klOn, klOff}) {
    SCOPED_TRACE(klSetting);
    CoreDriverDevmode oDm = ticketprinter::DevmodeWithPrivatePart(724, CoreDriverKind::PostScript);
    {
      // The manager and oXDm live only in this block. What StartsAdvanced copies afterwards is oDm
      // alone, so the setting must have reached the private part of that DEVMODE by the end of the
      // block.
      XDevmode oXDm;
      oXDm.Initialize(oDm.Get());
      std::unique_ptr<MsFeatureManager> apoManager = MsFeatureManager::CreateMsFeatureManagerFromDevmode(
          m_hPrinter, oXDm, MsFeatureManager::CONTEXT_PROVIDER_AND_WORKFLOW, nullptr, nullptr);
      ASSERT_TRUE(apoManager->IsMsFeatureAvailable(DataModelIds::FEAT_MS_ADV_PRINTING_FEATURES));
      apoManager->SetMsOptionFeatureValue(DataModelIds::FEAT_MS_ADV_PRINTING_FEATURES, klSetting);
      // Read back through the same manager, to separate a value that was not stored from a job
      // start that ignores it.
      EXPECT_EQ(klSetting, apoManager->GetMsOptionFeatureCurrentValue(DataModelIds::FEAT_MS_ADV_PRINTING_FEATURES));
    }
    EXPECT_EQ(klSetting == klOn, StartsAdvanced(oDm));
  }
}

}  // namespace
