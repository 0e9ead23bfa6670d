// The job features' start-of-document handlers of the UI plug-in: secure
// print and saved jobs, job accounting and LDAP login, driven on a device
// context whose rendering side answers the job-data escapes, with the
// window system's robot answering the prompts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AdvSecurePrintVerticalFeature.h"
#include "AttributeBytesBooleanValue.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesIntegerValue.h"
#include "CapabilityWordPrinter.h"
#include "AttributeBytesListValue.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesStringValue.h"
#include "AttributeBytesValueId.h"
#include "ByteBuffer.h"
#include "ClientJobDataReaderWriter.h"
#include "CoreDriverDevmode.h"
#include "DataCache.h"
#include "DataEncrypter.h"
#include "DataModelIds.h"
#include "DeviceSettingsManager.h"
#include "DialogRobot.h"
#include "Gdi.h"
#include "JobAccountingVerticalFeature.h"
#include "JobStartPromptTexts.h"
#include "JobDataRenderingSide.h"
#include "LDAPPrintVerticalFeature.h"
#include "MessageBoxPresenter.h"
#include "OrdanUIPrompts.h"
#include "PasscodeManager.h"
#include "PersistentAttributes.h"
#include "PlatformPath.h"
#include "PlatformTime.h"
#include "PlatformProcess.h"
#include "PrintDriver.h"
#include "Printer.h"
#include "PrivatePartDevmode.h"
#include "ProductData.h"
#include "RecordedReports.h"
#include "Spooler.h"
#include "TestWorkflow.h"
#include "TextResourceLoader.h"
#include "UiWindows.h"
#include "User.h"
#include "VirtualizedPDevJobDataMgr.h"
#include "WorkflowObject.h"
#include "WorkflowTestSupport.h"
#include "XDevmode.h"

namespace {

namespace DM = DataModelIds;


// One hour in FILETIME units of 100 nanoseconds: 3600 seconds times 10,000,000. Multiples of it
// are subtracted from the current time to make a stored passcode look old.
constexpr int64_t kllHour = 36000000000LL;

// Job-password rules of four characters of hexadecimal digits, save
// passwords of four to eight digits.
bool HexPasscodes(HANDLE, LONG lKind, LONG& rlLength, CXString& rcsCharacters) {
  // Kinds 2 and 3 both give 4, which fixes the length of a job password, while 5 and 6 give the
  // range 4 to 8. For an unknown kind the function returns false and leaves both outputs as they
  // were.
  switch (lKind) {
    case 2: rlLength = 4; return true;
    case 3: rlLength = 4; return true;
    case 4: rcsCharacters = u"0123456789abcdefABCDEF"; return true;
    case 5: rlLength = 4; return true;
    case 6: rlLength = 8; return true;
    case 7: rcsCharacters = u"0123456789"; return true;
    default: return false;
  }
}

// Replaces the directory query of the LDAP feature, so that no network is needed. It records each
// login as address/password together with its mode and answers with fAccept. The size of vSeen
// therefore also tells how often the feature asked.
class LoginDirectory : public ILdapLoginDirectory {
 public:
  bool LDAPAuthentication(const CXString& krcsAddress, const CXString& krcsPassword, int iMode) override {
    vSeen.push_back(recordedreports::Str(krcsAddress) + u"/" + recordedreports::Str(krcsPassword));
    iSeenMode = iMode;
    return fAccept;
  }
  std::vector<std::u16string> vSeen;
  int iSeenMode = 0;
  bool fAccept = true;
};

// Wires up what a start-of-document handler touches: a printer, a device context whose escapes
// m_oSide answers, a workflow with known passcode rules, and a product of a chosen controller
// family. A handler leaves a job item in two places, on the rendering side and in the spooler
// job's data. Tests read them with m_oSide.Text() and ClientData().
class PrintTimeFeatureTest : public workflowtest::WorkflowBindingTest {
 protected:
  void SetUp() override {
    WorkflowBindingTest::SetUp();
    m_hPrinter = AddFlowplugPrinter();
    ASSERT_NE(m_hPrinter, nullptr);
    // The texts are the printer's text library, where the prompts' threads
    // look for it.
    const std::string kstrTexts = plat::ToHostPath(TextResourceLoader::GenerateTextDllFilePath(m_hPrinter).GetLpcwstr());
    // An ofstream creates no directories and does not throw when it fails to open, so a missing
    // folder would surface as a failed Initialize below.
    std::filesystem::create_directories(std::filesystem::path(kstrTexts).parent_path());
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // Initialize reads it.
    std::ofstream(kstrTexts) << ordantest::kJobStartPromptTexts;
    ASSERT_TRUE(TextResourceLoader::Initialize(CXString(plat::ToWindowsPath(kstrTexts).c_str()), true));
    m_hdc = CreateDCW(u"WINSPOOL", u"Printer A", nullptr, nullptr);
    ASSERT_NE(m_hdc, nullptr);
    // The callback captures this fixture, which is why TearDown deletes the context while m_oSide
    // still exists.
    ASSERT_TRUE(plat::SetPrinterEscapeHandler(m_hdc, [this](int iEscape, int cjIn, const char* pIn, int cjOut,
                                                            char* pOut) {
      return m_oSide.Answer(iEscape, cjIn, pIn, cjOut, pOut);
    }));
    // The main job: its rendering side holds no side-job marker.
    m_apoWorkflow = std::make_unique<WorkflowObject>(m_hPrinter);
    ASSERT_TRUE(m_apoWorkflow->IsWorkflowInitialized());
    // The binding under test creates a TestWorkflow, which makes the cast valid. Its rule function
    // is set before any handler runs, so passcodes are judged by HexPasscodes.
    static_cast<TestWorkflow*>(m_apoWorkflow->GetWorkflowPtr())->m_pfnPasscodeRule = &HexPasscodes;
    // Every message box is recorded and answered with OK at once, so a warning cannot block a
    // test. The presenter is shared by the process, and the previous one is kept for TearDown.
    m_fnPrevious = plat::SetMessageBoxPresenter([this](const plat::MessageBoxRequest& kr) {
      m_vBoxes.push_back(kr.strText);
      return IDOK;
    });
    // Q is the default family. A test that calls UseFamily again replaces the product made here.
    UseFamily(u"Q");
  }
  void TearDown() override {
    // The presenter's callback points into this fixture and the login directory may be a member of
    // a derived one. Both hooks outlive the test, so they are reset before the objects behind them
    // are destroyed.
    plat::SetMessageBoxPresenter(m_fnPrevious);
    LDAPPrintVerticalFeature::SetLoginDirectoryForTesting(nullptr);
    // TearDown also runs after a failed assertion in SetUp, when the context may not have been
    // created.
    if (m_hdc != nullptr) DeleteDC(m_hdc);
    m_apoWorkflow.reset();
    m_apoProduct.reset();
    ProductData::m_oProductMappings.clear();
    ProductData::m_sTransientPath.Empty();
    TextResourceLoader::ForgetThreadsForTesting();
    WorkflowBindingTest::TearDown();
  }
  // A product of the controller family's code (Q kvnd-quillon, F
  // kvnd-fennick, P kvnd-pellor).
  void UseFamily(const char16_t* pszCode) {
    // The mappings are static, so they are emptied first and a second call leaves one product, not
    // two. For Q the capability text becomes CONTROLLERFAMILY=Q; and the ProductData object is
    // built after it, so that it can find the entry.
    ProductData::m_oProductMappings.clear();
    ProductData::m_sTransientPath = CXString(u"C:\\HandlerProduct");
    ProductData::m_oProductMappings[CXString(u"Transient")].emplace_back(
        CXString(u"Ordan Handler Test"), CXString((u"CONTROLLERFAMILY=" + std::u16string(pszCode) + u";").c_str()));
    m_apoProduct = std::make_unique<ProductData>(nullptr, CXString(u"Handler Test"), ProductData::MT_MODEL_NAME_ONLY,
                                                 CXString());
  }
  // Device settings of Booleans, options, integers, and collections.
  void DeviceSettings(const AttributeBytesIndexedList& krList) {
    // Settings are saved on the printer, where the handlers look them up, so this has to run
    // before the handler under test.
    AttributeBytesRawList oRaw;
    oRaw.ImportFromIndexedList(krList);
    Printer oPrinter(m_hPrinter);
    DeviceSettingsManager(oPrinter).SaveUpdatedDeviceSettingsFromDataModel(oRaw);
  }
  static void Option(AttributeBytesIndexedList& roList, LONG lFeature, LONG lValue) {
    roList.SetAttributeBytes(AttributeBytesFeatureId(lFeature), AttributeBytesOptionValue(AttributeBytesValueId(lValue)));
  }
  // The members are packed into a raw list of their own and stored as a single value of lFeature,
  // so they do not appear among the top-level settings.
  static void Collection(AttributeBytesIndexedList& roList, LONG lFeature, const AttributeBytesIndexedList& krMembers) {
    AttributeBytesRawList oRaw;
    oRaw.ImportFromIndexedList(krMembers);
    roList.SetAttributeBytes(AttributeBytesFeatureId(lFeature), AttributeBytesListValue(1, oRaw));
  }
  static void Boolean(AttributeBytesIndexedList& roList, LONG lFeature, bool f) {
    roList.SetAttributeBytes(AttributeBytesFeatureId(lFeature), AttributeBytesBooleanValue(f));
  }
  // The spooler's structure takes writable strings, hence the local copies. The return value is
  // the job number under which the handlers store client data; 0 would mean that no job was
  // started.
  DWORD StartJob() {
    std::u16string strDoc = u"Report.docx", strType = u"RAW";
    DOC_INFO_1W oInfo{strDoc.data(), nullptr, strType.data()};
    return StartDocPrinterW(m_hPrinter, 1, reinterpret_cast<LPBYTE>(&oInfo));
  }
  std::u16string ClientData(DWORD dwJob, int iId) {
    ClientJobDataReaderWriter oData(m_hPrinter, dwJob);
    CXString cs;
    return oData.GetStringFromParameterList(iId, cs) ? recordedreports::Str(cs) : u"<none>";
  }
  // The passcode is stored encrypted, as the manager takes it. The time is written last, so that
  // it replaces any time stored along with the passcode.
  void StorePasscode(const char16_t* pszPasscode, int64_t llAgo) {
    PasscodeManager oManager(nullptr, m_apoWorkflow.get(), m_hPrinter);
    oManager.AddNewPasscode(CXString(), DataEncrypter::EncryptString(CXString(pszPasscode)), 0,
                            DM::FEAT_JOB_PASSWORD, true, true);
    StorePasscodeTime(plat::FileTimeToInt64(Now()) - llAgo);
  }
  static FILETIME Now() {
    FILETIME ft{};
    GetSystemTimeAsFileTime(&ft);
    return ft;
  }
  // The time is stored as eight bytes, lowest first: 0x0102 becomes 02 01 followed by six zeros.
  // StoredPasscodeTime() reverses this.
  static void StorePasscodeTime(int64_t llTime) {
    ByteBuffer buf(8, 0);
    for (size_t i = 0; i < 8; ++i) buf[i] = BYTE(uint64_t(llTime) >> (8 * i));
    User(CXString(u"PrinterDriver"))
        .StoreUserDataBytesInRegistry(CXString(u"UserPreferenceVerticalFeature"), CXString(u"PasscodeTime"), false,
                                      buf, true);
  }
  static int64_t StoredPasscodeTime() {
    const ByteBuffer kbuf = User(CXString(u"PrinterDriver"))
                                .GetUserDataBytesFromRegistry(CXString(u"UserPreferenceVerticalFeature"),
                                                              CXString(u"PasscodeTime"), ByteBuffer(), true, false);
    int64_t ll = 0;
    // Bytes are taken from index 7 down to 0, so the highest comes first. With fewer than eight
    // bytes the loop starts at 0 and does no step, so a missing or short value reads as 0.
    for (size_t i = kbuf.size() >= 8 ? 8 : 0; i-- > 0;) ll = (ll << 8) | kbuf[i];
    return ll;
  }
  // The callback runs while a dialog is being shown, inside the handler's call. Whatever a test
  // captures by reference must still be alive then.
  void Drive(plat::DialogRobot& rRobot, std::function<void(plat::DialogRobot&, HWND, UINT)> fn) {
    // The activity indicator's dialogs (toolbase's 173-176) show while the
    // login is checked; they are not the user's to answer.
    rRobot.OnDialogShown([&rRobot, fn](HWND hDlg, UINT uId) {
      if (uId < 173 || uId > 176) fn(rRobot, hDlg, uId);
    });
  }
  // The feature is initialised anew for each call, because UseFamily may have replaced the product
  // since the last one.
  AdvSecurePrintVerticalFeature& SecurePrint() {
    m_oSecurePrint.Initialize(m_hPrinter, *m_apoProduct, m_apoWorkflow.get());
    return m_oSecurePrint;
  }

  HANDLE m_hPrinter = nullptr;
  HDC m_hdc = nullptr;
  // Items stay here from one job to the next, so the tests erase an item before they check whether
  // a job sent it.
  jobdatatest::RenderingSide m_oSide;
  std::unique_ptr<WorkflowObject> m_apoWorkflow;
  std::unique_ptr<ProductData> m_apoProduct;
  AdvSecurePrintVerticalFeature m_oSecurePrint;
  plat::MessageBoxPresenter m_fnPrevious;
  std::vector<std::u16string> m_vBoxes;
};

// ---- secure print and saved jobs

TEST_F(PrintTimeFeatureTest, SecurePrintReusesAStoredPasscodeUnderTheDevicesExpiry) {
  // A stored passcode is sent without a prompt when advanced secure print is on, the prompt option
  // is 8821 and the expiry has not passed. With the one-day expiry 8807, an age of 23 hours is
  // reused and one of 25 hours is asked for again. With advanced off the job goes through without
  // a passcode, and a job that cannot ask and finds nothing stored is refused.
  struct Case {
    const char* pszName;
    bool fStored;
    int64_t llAgo;
    bool fAdvanced;
    LONG lExpiration;
    LONG lPrompt;
    bool fInteractive;
    bool fPrompted;
    bool fResult;
    const char16_t* pszItem30;
    const char16_t* pszTyped;  // the passcode typed, or null to confirm what the prompt shows
    bool fRemembered;          // "PasscodeTime" moved to now
  };
  // In the case-only row the stored abcd is retyped as ABCD. Item 30 gets the typed form, yet
  // PasscodeTime stays as it was. A new or different passcode, as in the rows typing 5678, 9999
  // and 1234, moves the time to now.
  const Case kCases[] = {
      {"nothing stored, a service", false, 0, true, 8807, 8821, false, false, false, u"<none>", nullptr, false},
      {"stored, advanced off", true, 0, false, 8807, 8821, true, false, true, u"<none>", nullptr, false},
      {"a day, 23 hours ago", true, 23 * kllHour, true, 8807, 8821, true, false, true, u"abcd", nullptr, false},
      {"a day, 25 hours ago", true, 25 * kllHour, true, 8807, 8821, true, true, true, u"5678", u"5678", true},
      {"never expires", true, 5000 * kllHour, true, 8800, 8821, true, false, true, u"abcd", nullptr, false},
      {"every job", true, 0, true, 8801, 8821, true, true, true, u"9999", u"9999", true},
      {"prompt every, case only", true, kllHour, true, 8807, 8820, true, true, true, u"ABCD", u"ABCD", false},
      {"nothing stored, asked", false, 0, true, 8807, 8821, true, true, true, u"1234", u"1234", true},
  };
  for (const Case& krc : kCases) {
    SCOPED_TRACE(krc.pszName);
    // The registry key is removed and then an empty passcode is stored, so that a passcode kept by
    // one row cannot answer for the next.
    User(CXString(u"PrinterDriver")).DeleteUserKeyInRegistry(CXString(u"UserPreferenceVerticalFeature"), true);
    {
      PasscodeManager oManager(nullptr, m_apoWorkflow.get(), m_hPrinter);
      oManager.AddNewPasscode(CXString(), ByteBuffer(), 0, DM::FEAT_JOB_PASSWORD, true, false);
    }
    if (krc.fStored) StorePasscode(u"abcd", krc.llAgo);
    const int64_t kllTimeBefore = StoredPasscodeTime();
    AttributeBytesIndexedList oDevice;
    Boolean(oDevice, DM::FEAT_DEVICE_ADVANCED_SECURE_PRINT, krc.fAdvanced);
    Option(oDevice, DM::FEAT_DEVICE_SECURE_PRINT_PASSWORD_EXPIRATION, krc.lExpiration);
    Option(oDevice, DM::FEAT_DEVICE_SECURE_PRINT_PASSWORD_PROMPT, krc.lPrompt);
    DeviceSettings(oDevice);
    const DWORD kdwJob = StartJob();
    // The rendering side outlives the row, and an item 30 left by the previous job would be taken
    // for this one's.
    m_oSide.mapItems.erase(30);
    plat::DialogRobot robot;
    bool fPrompted = false;
    std::u16string strShown;
    Drive(robot, [&](plat::DialogRobot& r, HWND hDlg, UINT uId) {
      fPrompted = true;
      EXPECT_EQ(uId, 104u);
      // The field is read before anything is typed, because its first content shows whether the
      // stored passcode was offered.
      strShown = r.Text(hDlg, 1019);
      const std::u16string kstrPasscode = krc.pszTyped != nullptr ? krc.pszTyped : strShown;
      // The range 0 to -1 selects the whole field, so the typed text replaces a passcode already
      // shown instead of being added to it. Both fields get the same text.
      r.SetSelection(hDlg, 1019, 0, -1);
      r.Type(hDlg, 1019, kstrPasscode);
      r.SetSelection(hDlg, 1021, 0, -1);
      r.Type(hDlg, 1021, kstrPasscode);
      r.Click(hDlg, 1);
    });
    EXPECT_EQ(SecurePrint().Handle_STARTDOCPOST(m_hdc, kdwJob, krc.fInteractive, 0), krc.fResult);
    EXPECT_EQ(fPrompted, krc.fPrompted);
    if (std::string(krc.pszName) == "prompt every, case only") {
      EXPECT_EQ(strShown, u"abcd") << "the stored passcode";
    }
    if (std::string(krc.pszName) == "a day, 25 hours ago") {
      EXPECT_EQ(strShown, u"") << "an expired one is not shown";
    }
    EXPECT_EQ(m_oSide.Text(30), krc.pszItem30);
    EXPECT_EQ(ClientData(kdwJob, 30), krc.pszItem30);
    const int64_t kllTimeAfter = StoredPasscodeTime();
    // A row that must not refresh the time requires the stored value to be exactly the same as
    // before, so even a rewrite with the current time would fail here.
    EXPECT_EQ(kllTimeAfter != kllTimeBefore, krc.fRemembered);
    if (krc.fRemembered) {
      // Less than an hour old is close enough to tell a fresh time from the 25-hour-old one.
      EXPECT_LT(plat::FileTimeToInt64(Now()) - kllTimeAfter, kllHour);
    }
  }
}

// A kept passcode the printer's rule refuses (three characters where it
// takes four) is never sent: the job's start asks again, on a device that
// would reuse a kept one as on one that leaves it to the job, and keeps the
// new one.
TEST_F(PrintTimeFeatureTest, AKeptPasscodeThePrintersRuleRefusesIsAskedForAgain) {
  for (bool fAdvanced : {true, false}) {
    SCOPED_TRACE(fAdvanced ? "advanced" : "not advanced");
    User(CXString(u"PrinterDriver")).DeleteUserKeyInRegistry(CXString(u"UserPreferenceVerticalFeature"), true);
    // The age is 0 and the expiry 8800 is the one that never runs out, so the length of three
    // characters is the one reason left for asking again.
    StorePasscode(u"abc", 0);
    AttributeBytesIndexedList oDevice;
    Boolean(oDevice, DM::FEAT_DEVICE_ADVANCED_SECURE_PRINT, fAdvanced);
    Option(oDevice, DM::FEAT_DEVICE_SECURE_PRINT_PASSWORD_EXPIRATION, 8800);
    Option(oDevice, DM::FEAT_DEVICE_SECURE_PRINT_PASSWORD_PROMPT, 8821);
    DeviceSettings(oDevice);
    const DWORD kdwJob = StartJob();
    m_oSide.mapItems.erase(30);
    plat::DialogRobot robot;
    // This start value differs from the empty text, so a prompt that never came is not mistaken
    // for one with an empty field.
    std::u16string strShown = u"<not asked>";
    Drive(robot, [&](plat::DialogRobot& r, HWND hDlg, UINT) {
      strShown = r.Text(hDlg, 1019);
      for (int id : {1019, 1021}) {
        r.SetSelection(hDlg, id, 0, -1);
        r.Type(hDlg, id, u"5678");
      }
      r.Click(hDlg, 1);
    });
    EXPECT_TRUE(SecurePrint().Handle_STARTDOCPOST(m_hdc, kdwJob, true, 0));
    EXPECT_EQ(strShown, u"") << "asked, the refused passcode not offered";
    EXPECT_EQ(m_oSide.Text(30), u"5678");
    // A new manager is used, so the passcode is read from where it is kept and not from the state
    // of m_oSecurePrint.
    PasscodeManager oManager(nullptr, m_apoWorkflow.get(), m_hPrinter);
    CXString csKept;
    oManager.GetPasscode(csKept, DM::FEAT_JOB_PASSWORD, static_cast<DM::tagValueEnum>(m_apoProduct->GetControllerFamily(true)));
    EXPECT_EQ(recordedreports::Str(csKept), u"5678");
  }
}

TEST_F(PrintTimeFeatureTest, ASideJobIsNeverAskedAndAnUnreadableMarkerCountsAsOne) {
  // The marker is item 11. In the first round it reads 2, a side job; in the second the rendering
  // side gives no answer at all. Both must be treated alike, unlike a marker that is reported as
  // absent, which the next test covers.
  for (bool fMarkerReadable : {true, false}) {
    SCOPED_TRACE(fMarkerReadable);
    if (fMarkerReadable)
      m_oSide.SetLong(11, 2);
    else
      m_oSide.fSilent = true;
    plat::DialogRobot robot;
    bool fPrompted = false;
    Drive(robot, [&](plat::DialogRobot& r, HWND hDlg, UINT) {
      fPrompted = true;
      // Should a prompt appear after all, it is cancelled, so the test fails at its checks instead
      // of waiting for input.
      r.Click(hDlg, 2);
    });
    const DWORD kdwJob = StartJob();
    // All three kinds return true: a side job goes ahead without its answers and is not refused
    // for lacking them.
    for (int iKind : {0, 1, 2}) EXPECT_TRUE(SecurePrint().Handle_STARTDOCPOST(m_hdc, kdwJob, true, iKind));
    EXPECT_FALSE(fPrompted);
    m_oSide.fSilent = false;
    EXPECT_EQ(m_oSide.Text(30), u"<none>");
    EXPECT_EQ(ClientData(kdwJob, 60), u"<none>");
  }
}

// A job whose data holds no marker is the main job on either road: a
// PostScript PDEV answers that it holds no such item, an XPS job's bag has
// none. Its passcode is asked for and stored with the job, where the job
// ticket's generation reads it (the PDEV's item, the spooler job's data);
// in a process that may show no window the job is cancelled.
TEST_F(PrintTimeFeatureTest, AnAbsentMarkerIsTheMainJob) {
  // Erasing the item leaves a rendering side that still answers and says that it holds no such
  // item. That differs from the silence set up in the previous test.
  m_oSide.mapItems.erase(11);
  for (ULONGLONG ullCaps : {msdevmodetest::kPsColor, msdevmodetest::kXpsPsUiColor}) {
    msdevmodetest::GivePrinterCapabilities(m_hPrinter, ullCaps);
    // The capabilities were just changed, and the road to the job's data depends on them, so the
    // cached ones must go.
    PrintDriver::m_CapabilityCaches.ClearCache();
    const bool kfXps = ullCaps == msdevmodetest::kXpsPsUiColor;
    for (bool fInteractive : {false, true}) {
      SCOPED_TRACE(std::string(kfXps ? "XPS" : "PostScript") + (fInteractive ? ", asked" : ", a service"));
      User(CXString(u"PrinterDriver")).DeleteUserKeyInRegistry(CXString(u"UserPreferenceVerticalFeature"), true);
      m_oSide.mapItems.erase(30);
      plat::DialogRobot robot;
      bool fPrompted = false;
      Drive(robot, [&](plat::DialogRobot& r, HWND hDlg, UINT) {
        fPrompted = true;
        // Nothing is stored at this point, so both fields are empty and need no selection before
        // typing.
        r.Type(hDlg, 1019, u"2580");
        r.Type(hDlg, 1021, u"2580");
        r.Click(hDlg, 1);
      });
      const DWORD kdwJob = StartJob();
      // The result matches fInteractive: the asked job gets its passcode and goes ahead, while the
      // service can neither find nor ask for one and is refused.
      EXPECT_EQ(SecurePrint().Handle_STARTDOCPOST(m_hdc, kdwJob, fInteractive, 0), fInteractive);
      EXPECT_EQ(fPrompted, fInteractive);
      EXPECT_EQ(ClientData(kdwJob, 30), fInteractive ? u"2580" : u"<none>");
      if (kfXps) {
        VirtualizedPDevJobDataMgr oJobData(m_hdc, m_hPrinter);
        EXPECT_EQ(oJobData.GetVirtualPDevPropertyBagEntry(30) != nullptr, fInteractive);
        EXPECT_EQ(m_oSide.Text(30), u"<none>") << "an XPS job sends no escapes";
        // The bag would otherwise outlive this round with its item 30, as it is not tied to the
        // local manager object.
        oJobData.ReleaseVirtualPDevPropertyBag();
      } else {
        EXPECT_EQ(m_oSide.Text(30), fInteractive ? u"2580" : u"<none>");
      }
    }
  }
}

TEST_F(PrintTimeFeatureTest, SavedJobAnswersBecomeTheJobsItemsByFamily) {
  // iFormat is used in dialog 110 and fPublic in dialog 108, so each row fills in what its dialog
  // needs. In the F row 1046 is filled in before the public button is pressed, and the job ends up
  // without an item 62. In the P row the handler returns true and item 60 is not stored.
  struct Case {
    const char16_t* pszFamily;
    int iKind;
    int iFormat;   // the format list's choice (kvnd-quillon)
    bool fPublic;  // job-type save: the public button
    std::vector<std::pair<int, std::u16string>> vItems;
  };
  const Case kCases[] = {
      {u"Q", 2, 2, false,
       {{60, u"Plans"}, {61, u"file:///job-repository/"}, {65, u"False"}, {66, u"application/X-multi-page-tiff"}}},
      {u"F", 1, 0, true, {{60, u"Plans"}, {64, u"Public"}, {62, u"<none>"}}},
      {u"P", 2, 0, false, {{60, u"<none>"}}},
  };
  for (const Case& krc : kCases) {
    SCOPED_TRACE(recordedreports::Narrow(krc.pszFamily));
    UseFamily(krc.pszFamily);
    const DWORD kdwJob = StartJob();
    plat::DialogRobot robot;
    UINT uShown = 0;
    Drive(robot, [&](plat::DialogRobot& r, HWND hDlg, UINT uId) {
      uShown = uId;
      if (uId == 110u) {
        r.SetSelection(hDlg, 1081, 0, -1);
        r.Type(hDlg, 1081, u"Plans");
        r.Pick(hDlg, 1082, krc.iFormat);
        r.Click(hDlg, 1053);
      } else if (uId == 108u) {
        r.SetSelection(hDlg, 1084, 0, -1);
        r.Type(hDlg, 1084, u"Plans");
        r.Type(hDlg, 1046, u"12");
        if (krc.fPublic) r.Click(hDlg, 1036);
        r.Click(hDlg, 1);
      }
      // After an accepted answer the window no longer exists. If it is still there with its thread
      // data attached, the answers were refused. The failure then quotes the last message box, and
      // the dialog is cancelled so that the handler can return.
      if (IsWindow(hDlg) && (GetPropW(hDlg, u"ODQ_ADVSAVEDJOB_UI_THREAD_DATA") != nullptr ||
                             GetPropW(hDlg, u"ODQ_JOBTYPEPRT_UI_THREAD_DATA") != nullptr)) {
        ADD_FAILURE() << "dialog " << uId << " refused the answers: " << (m_vBoxes.empty() ? std::string("no box") : recordedreports::Narrow(m_vBoxes.back().c_str()));
        r.Click(hDlg, 2);
      }
    });
    EXPECT_TRUE(SecurePrint().Handle_STARTDOCPOST(m_hdc, kdwJob, true, krc.iKind));
    for (const auto& [kiItem, kstrValue] : krc.vItems) {
      SCOPED_TRACE(kiItem);
      EXPECT_EQ(ClientData(kdwJob, kiItem), kstrValue) << "dialog " << uShown;
    }
  }
}

// ---- job accounting

// Job settings of the job type and colour effects.
// The job's DEVMODE; a colour mode (item 1's) and a dmColor when given.
std::vector<BYTE> JobSettingsDevmode(LONG lJobType, LONG lColorEffects, LONG lColorMode = 0, SHORT sDmColor = 0) {
  CoreDriverDevmode oDm = ticketprinter::DevmodeWithPrivatePart();
  XDevmode oXDm;
  oXDm.Initialize(oDm.Get());
  // oXDm was initialised on this same DEVMODE, so the public field can still be set here, before
  // the binary part is generated.
  if (sDmColor != 0) oDm.Get()->dmColor = sDmColor;
  AttributeBytesIndexedList oList;
  oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_TYPE), AttributeBytesOptionValue(AttributeBytesValueId(lJobType)));
  // A zero leaves the feature out of the list altogether, so the handler meets a missing setting
  // and not one with the value 0.
  if (lColorEffects != 0)
    oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_COLOR_EFFECTS_TYPE),
                            AttributeBytesOptionValue(AttributeBytesValueId(lColorEffects)));
  if (lColorMode != 0)
    oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MS_COLOR_MODE),
                            AttributeBytesOptionValue(AttributeBytesValueId(lColorMode)));
  oXDm.SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oList);
  // Until this call the list exists in oXDm alone. It writes the settings into the private part of
  // oDm, from which the bytes are copied below.
  oXDm.GenerateBinary(oXDm.GetPOemDm());
  const auto* kpb = reinterpret_cast<const BYTE*>(oDm.Get());
  // The size covers the private part as well; sizeof(DEVMODEW) would cut off the settings. The
  // bytes are copied because oDm ends with this function.
  return std::vector<BYTE>(kpb, kpb + XDevmode::GetDevmodeSize(oDm.Get()));
}

class JobAccountingHandlerTest : public PrintTimeFeatureTest {
 protected:
  // The printer's data cache is its low-rights storage, which an
  // application writes through the port monitor of the printer's port and
  // the spooler directly: the test printer's port has no such monitor.
  void SetUp() override {
    PrintTimeFeatureTest::SetUp();
    plat::SetProcessKind(plat::ProcessKind::Spooler);
  }
  void TearDown() override {
    // The process kind is a setting of the whole process, so it is put back before the base class
    // tears down and before another fixture starts.
    plat::SetProcessKind(plat::ProcessKind::Application);
    PrintTimeFeatureTest::TearDown();
  }
  // The accounting device settings: system, prompt option, save-ids,
  // prompt-option toggle and the suspend window in minutes (0: off).
  // With fSyncBlackAndWhite the job's colour mode decides the colour prompt.
  void Accounting(LONG lSystem, LONG lPrompt, LONG lSaveIds, LONG lToggled, LONG lSuspendMinutes,
                  bool fSyncBlackAndWhite = false) {
    // The accounting system belongs to the installable-options collection, while the other
    // settings lie at the top level. Putting it beside them would leave the system unset for the
    // handler.
    AttributeBytesIndexedList oDevice, oInstalled;
    Option(oInstalled, DM::FEAT_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION, lSystem);
    Collection(oDevice, DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL, oInstalled);
    Option(oDevice, DM::FEAT_DEV_ACCOUNTING_PROMPT_OPTION, lPrompt);
    if (fSyncBlackAndWhite)
      Option(oDevice, DM::FEAT_DEV_SYNC_APP_AND_DRIVER_BLACK_AND_WHITE, DataModelIds::VAL_DEV_SYNC_APP_AND_DRIVER_BLACK_AND_WHITE_SYNC_BW_ON);
    Option(oDevice, DM::FEAT_DEV_ACCOUNTING_SAVE_IDS, lSaveIds);
    Option(oDevice, DM::FEAT_DEV_ACCOUNTING_PROMPT_OPTION_TOGGLED, lToggled);
    // Zero minutes both switches the suspend window off and stores 0 as its length; any other
    // value switches it on.
    Boolean(oDevice, DM::FEAT_DEVICE_SUSPEND_ACCOUNTING_PROMPT_ENABLE, lSuspendMinutes != 0);
    oDevice.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_DEVICE_SUSPEND_ACCOUNTING_PROMPT), AttributeBytesIntegerValue(lSuspendMinutes));
    DeviceSettings(oDevice);
  }
  // The workflow and product are handed over again on each run, which also replaces the null
  // workflow that some tests pass to Initialize beforehand.
  JobAccountingVerticalFeature& Feature() {
    m_oAccounting.Initialize(m_hPrinter, m_apoProduct.get(), m_apoWorkflow->GetWorkflowPtr());
    return m_oAccounting;
  }
  bool RunJob(const std::vector<BYTE>& krvDevmode, bool fInteractive, DWORD& rdwJob) {
    // oJob works directly on this buffer. The copy keeps the caller's bytes unchanged and has to
    // live until the handler returns.
    std::vector<BYTE> vDm = krvDevmode;
    XDevmode oJob(reinterpret_cast<DEVMODEW*>(vDm.data()));
    rdwJob = StartJob();
    // Removes the id sent by an earlier job, since m_oSide is shared by all jobs of a test.
    m_oSide.mapItems.erase(13);
    return Feature().Handle_STARTDOCPOST(m_hdc, oJob, rdwJob, fInteractive);
  }
  // An interactive job whose prompt, if one comes, is cancelled.
  bool RunJobCancellingAnyPrompt(const std::vector<BYTE>& krvDevmode, bool& rfPrompted, DWORD& rdwJob) {
    plat::DialogRobot robot;
    rfPrompted = false;
    Drive(robot, [&](plat::DialogRobot& r, HWND hDlg, UINT) {
      rfPrompted = true;
      // Control 2 is the cancel button. A job that met a prompt therefore comes back refused, and
      // one that met none shows whether it can go ahead unasked.
      r.Click(hDlg, 2);
    });
    return RunJob(krvDevmode, true, rdwJob);
  }
  int64_t TimeStamp() { return m_oAccounting.ReadAccountingTimeStamp(); }
  JobAccountingVerticalFeature m_oAccounting;
};

TEST_F(JobAccountingHandlerTest, NoSystemOrAMonochromeJobForColourPromptsGetNothing) {
  // Both jobs pass without a prompt or an item 13, but they differ in the time stamp: having no
  // accounting system clears it to 0, while a monochrome job under colour prompts leaves the 12345
  // written beforehand.
  struct Case {
    const char* pszName;
    LONG lSystem, lPrompt, lColorEffects;
    bool fTimeStampZero;
  } aCases[] = {
      {"system none", 7620, 7641, 0, true},
      {"for-color, monochrome, not fax", 7623, 7644, 5971, false},
  };
  for (const Case& krc : aCases) {
    SCOPED_TRACE(krc.pszName);
    Accounting(krc.lSystem, krc.lPrompt, 7651, 11296, 0);
    // The feature needs its printer before a time stamp can be written; RunJob initialises it
    // again with the workflow.
    m_oAccounting.Initialize(m_hPrinter, m_apoProduct.get(), nullptr);
    m_oAccounting.WriteAccountingTimeStamp(12345);
    bool fPrompted = false;
    DWORD dwJob = 0;
    EXPECT_TRUE(RunJobCancellingAnyPrompt(JobSettingsDevmode(DM::VAL_JOB_TYPE_NORMAL_PRINT, krc.lColorEffects),
                                          fPrompted, dwJob));
    EXPECT_FALSE(fPrompted);
    EXPECT_EQ(m_oSide.Text(13), u"<none>");
    EXPECT_EQ(ClientData(dwJob, 13), u"<none>");
    EXPECT_EQ(TimeStamp() == 0, krc.fTimeStampZero);
  }
}

// Where black-and-white is synchronised, the colour prompt follows the job's
// colour mode (item 1), whatever dmColor says; dmColor only where the
// settings hold none.
TEST_F(JobAccountingHandlerTest, TheColourPromptFollowsTheJobsColourModeWhateverDmColorSays) {
  // A PostScript driver's platform features.
  msdevmodetest::GivePrinterCapabilities(m_hPrinter, msdevmodetest::kPsColor);
  PrintDriver::m_CapabilityCaches.ClearCache();
  // dmColor is 1 for monochrome and 2 for colour. The two rows in which it contradicts the colour
  // mode show which one decides; in the last two there is no mode, and dmColor is followed.
  struct Case {
    const char* pszName;
    LONG lColorMode;  // item 1's; 0 none
    SHORT sDmColor;
    bool fPrompted;
  } aCases[] = {
      {"colour, agreeing", DataModelIds::VAL_MS_COLOR_MODE_COLOR, 2, true},
      {"colour, dmColor monochrome", DataModelIds::VAL_MS_COLOR_MODE_COLOR, 1, true},
      {"monochrome, agreeing", DataModelIds::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE, 1, false},
      {"monochrome, dmColor colour", DataModelIds::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE, 2, false},
      {"none, dmColor monochrome", 0, 1, false},
      {"none, dmColor colour", 0, 2, true},
  };
  for (const Case& krc : aCases) {
    SCOPED_TRACE(krc.pszName);
    Accounting(7623, DataModelIds::VAL_DEV_ACCOUNTING_PROMPT_OPTION_FOR_COLOR, 7651, 11296, 0, true);
    m_oAccounting.WriteAccountingTimeStamp(0);
    bool fPrompted = false;
    DWORD dwJob = 0;
    // Any prompt is cancelled, which refuses the job, so the expected result is the opposite of
    // fPrompted.
    EXPECT_EQ(
        RunJobCancellingAnyPrompt(JobSettingsDevmode(DM::VAL_JOB_TYPE_NORMAL_PRINT, 0, krc.lColorMode, krc.sDmColor),
                                  fPrompted, dwJob),
        !krc.fPrompted);
    EXPECT_EQ(fPrompted, krc.fPrompted);
  }
  // The PostScript capabilities of this printer must not be served from the cache to a later test.
  PrintDriver::m_CapabilityCaches.ClearCache();
}

TEST_F(JobAccountingHandlerTest, RememberedIdsCarryTheNextJobWithinTheSuspendWindow) {
  // Ids are to be saved (7650, where the other tests pass 7651) and the window is five minutes.
  // The second job starts right after the first, well inside it.
  Accounting(7623, 7641, 7650, 11296, 5);
  int iPrompts = 0;
  plat::DialogRobot robot;
  Drive(robot, [&](plat::DialogRobot& r, HWND hDlg, UINT uId) {
    ++iPrompts;
    EXPECT_EQ(uId, 3u);
    r.Type(hDlg, 1001, u"alice");
    r.Click(hDlg, 1);
  });
  DWORD dwJob = 0;
  EXPECT_TRUE(RunJob(JobSettingsDevmode(DM::VAL_JOB_TYPE_NORMAL_PRINT, 0), true, dwJob));
  EXPECT_EQ(iPrompts, 1);
  EXPECT_EQ(ClientData(dwJob, 13), u"alice");
  EXPECT_EQ(m_oSide.Text(13), u"alice");
  // An answered prompt sets the time stamp, and the suspend window is counted from it.
  const int64_t kllFirst = TimeStamp();
  EXPECT_NE(kllFirst, 0);
  // The remembered id is kept protected, never in the clear.
  ByteBuffer bufStored;
  DataCache(m_hPrinter, false, 0xFFFFFFFF, true).GetCachedBytesValue(u"LastUserId", bufStored, nullptr, false);
  EXPECT_FALSE(bufStored.empty());
  EXPECT_EQ(std::u16string(DataEncrypter::DecryptString(bufStored).GetLpcwstr()), u"alice");
  // Looks for the start of the name as plain UTF-16 in the stored bytes: a, 0, l, 0, i. The length
  // 5 is given because the zeros would otherwise end the literal after its first letter.
  EXPECT_EQ(std::string(bufStored.begin(), bufStored.end()).find(std::string("a\0l\0i", 5)), std::string::npos);

  EXPECT_TRUE(RunJob(JobSettingsDevmode(DM::VAL_JOB_TYPE_NORMAL_PRINT, 0), true, dwJob));
  EXPECT_EQ(iPrompts, 1) << "within the window nobody is asked";
  EXPECT_EQ(ClientData(dwJob, 13), u"alice");
  // The stamp may stay or move forward for the second job, but it must not fall back.
  EXPECT_GE(TimeStamp(), kllFirst);
}

TEST_F(JobAccountingHandlerTest, ACancelRefusesTheJobAndAServiceStillWritesTheIds) {
  Accounting(7623, 7641, 7651, 11296, 0);
  {
    plat::DialogRobot robot;
    Drive(robot, [&](plat::DialogRobot& r, HWND hDlg, UINT) {
      // A name is typed before the cancel, so the checks below also show that text from a
      // cancelled prompt does not reach the job.
      r.Type(hDlg, 1001, u"bob");
      r.Click(hDlg, 2);
    });
    DWORD dwJob = 0;
    EXPECT_FALSE(RunJob(JobSettingsDevmode(DM::VAL_JOB_TYPE_NORMAL_PRINT, 0), true, dwJob));
    EXPECT_EQ(ClientData(dwJob, 13), u"<none>");
    EXPECT_EQ(TimeStamp(), 0);
  }
  AttributeBytesIndexedList oDevice, oInstalled;
  Option(oInstalled, DM::FEAT_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION, DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_ACCOUNTING_FENNICK_USER_ONLY);
  Collection(oDevice, DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL, oInstalled);
  Option(oDevice, DM::FEAT_DEV_ACCOUNTING_PROMPT_OPTION, DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_EVERY_JOB);
  Option(oDevice, DM::FEAT_DEV_ACCOUNTING_SAVE_IDS, DM::VAL_DEV_ACCOUNTING_SAVE_IDS_OFF);
  Option(oDevice, DM::FEAT_DEV_ACCOUNTING_PROMPT_OPTION_TOGGLED, DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_TOGGLED_ON);
  // The device settings themselves carry a user id. A job that cannot ask takes its id from here
  // and goes ahead, although the prompt option is set to every job.
  oDevice.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_KVND_JOB_ACCOUNTING_USER_ID), AttributeBytesStringValue(CXString(u"device-user")));
  DeviceSettings(oDevice);
  plat::DialogRobot robot;
  bool fPrompted = false;
  Drive(robot, [&](plat::DialogRobot& r, HWND hDlg, UINT) {
    fPrompted = true;
    // If a prompt came despite fInteractive being false, it would be cancelled, and the job would
    // fail the check below.
    r.Click(hDlg, 2);
  });
  DWORD dwJob = 0;
  EXPECT_TRUE(RunJob(JobSettingsDevmode(DM::VAL_JOB_TYPE_NORMAL_PRINT, 0), false, dwJob));
  EXPECT_FALSE(fPrompted);
  EXPECT_EQ(ClientData(dwJob, 13), u"device-user");
  EXPECT_EQ(m_oSide.Long(15), -1);
}

TEST_F(JobAccountingHandlerTest, AShortTimeStampReadsAsZero) {
  m_oAccounting.Initialize(m_hPrinter, m_apoProduct.get(), nullptr);
  recordedreports::ClearReports();
  // The cache has to be writable in this process. If the short values below could not be stored,
  // reading 0 would prove nothing.
  EXPECT_FALSE(DataCache(m_hPrinter, false, 0xFFFFFFFF, true).IsReadOnly());
  // A whole stamp has eight bytes, so 7 is the longest incomplete one. The filler 0x7F is not
  // zero, so a partial read would give a value other than 0.
  for (size_t cb : {size_t(1), size_t(7)}) {
    SCOPED_TRACE(cb);
    DataCache(m_hPrinter, false, 0xFFFFFFFF, true).SetCachedValue(u"AcctTimeStamp", ByteBuffer(cb, 0x7F), false);
    EXPECT_EQ(TimeStamp(), 0);
  }
  // Eight different bytes make a lost or swapped byte visible when the stamp is read back.
  m_oAccounting.WriteAccountingTimeStamp(0x0102030405060708LL);
  EXPECT_EQ(TimeStamp(), 0x0102030405060708LL);
}

// ---- LDAP login

class LdapHandlerTest : public PrintTimeFeatureTest {
 protected:
  void SetUp() override {
    PrintTimeFeatureTest::SetUp();
    // The feature keeps a pointer to this member. The base TearDown resets it to null before the
    // fixture and its directory are destroyed.
    LDAPPrintVerticalFeature::SetLoginDirectoryForTesting(&m_oDirectory);
  }
  // The device's LDAP configuration.
  void Ldap(LONG lKind, LONG lPrompt, LONG lExpiration, const char16_t* pszBackup = u"backup.example",
            LONG lPrimaryPort = 0) {
    // The server's data forms a collection of its own, while the kind, prompt and expiry are plain
    // device settings. Backup host and primary port are parameters so that a test can change one
    // part of the configuration and leave the rest equal.
    AttributeBytesIndexedList oDevice, oServer;
    oServer.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_LDAP_PRIMARY_HOST), AttributeBytesStringValue(CXString(u"ldap.example")));
    oServer.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_LDAP_PRIMARY_PORT), AttributeBytesIntegerValue(lPrimaryPort));
    oServer.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_LDAP_BACKUP_HOST), AttributeBytesStringValue(CXString(pszBackup)));
    oServer.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_LDAP_SEARCH_ROOT), AttributeBytesStringValue(CXString(u"dc=example")));
    oServer.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_LDAP_LOGIN_NAME), AttributeBytesStringValue(CXString(u"uid")));
    oServer.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_LDAP_EMAIL_ADDRESS), AttributeBytesStringValue(CXString(u"mail")));
    Collection(oDevice, DM::FEAT_LDAP_PRINT_COL, oServer);
    Boolean(oDevice, DM::FEAT_DEVICE_LDAP_PRINT, true);
    Option(oDevice, DM::FEAT_DEVICE_LDAP_PRINT_AUTHENTICATION, lKind);
    Option(oDevice, DM::FEAT_DEVICE_LDAP_PRINT_PASSWORD_PROMPT, lPrompt);
    Option(oDevice, DM::FEAT_DEVICE_LDAP_PRINT_PASSWORD_EXPIRATION, lExpiration);
    DeviceSettings(oDevice);
  }
  // Initialising on each call lets a job see the configuration that Ldap() saved last.
  LDAPPrintVerticalFeature& Feature() {
    m_oLdap.Initialize(m_hPrinter, *m_apoProduct, m_apoWorkflow.get());
    return m_oLdap;
  }
  // Moves the stored login's save time back.
  void AgeStoredLogin(int64_t llBy) {
    // A separate object loads the record, so the feature under test does not have its own state
    // altered. The assertion needs a login stored by an earlier job.
    LDAPPrintVerticalFeature oReader;
    ASSERT_TRUE(oReader.LoadLDAPAuthentication(true));
    oReader.m_ftSaveTime = plat::Int64ToFileTime(plat::FileTimeToInt64(Now()) - llBy);
    // The logon time and tick count are written back as they were loaded, so the save time is the
    // one thing that changes.
    const FILETIME kftLogon = oReader.m_ftLogonTime;
    const DWORD kdwTicks = oReader.m_dwTickCount;
    // Save refreshes the times: write the record by hand.
    ByteBuffer buf;
    const CXString kcsName = oReader.m_csUserName;
    const auto* kpb = reinterpret_cast<const BYTE*>(kcsName.GetLpcwstr());
    buf.insert(buf.end(), kpb, kpb + 2 * size_t(kcsName.GetLength()));
    // Appends the lowest cb bytes of a number, lowest first, which is the byte order of the
    // record.
    auto Put = [&buf](uint64_t ull, size_t cb) {
      for (size_t i = 0; i < cb; ++i) buf.push_back(BYTE(ull >> (8 * i)));
    };
    // A two-byte zero ends the name. After it come save time and logon time with 8 bytes each,
    // then tick count, checksum and state with 4 each. A name of n characters gives 2n + 30 bytes,
    // so the 13 characters of alice@example make 56.
    Put(0, 2);
    Put(uint64_t(plat::FileTimeToInt64(oReader.m_ftSaveTime)), 8);
    Put(uint64_t(plat::FileTimeToInt64(kftLogon)), 8);
    Put(kdwTicks, 4);
    Put(oReader.m_dwConfigurationChecksum, 4);
    Put(DWORD(oReader.m_lAuthenticated), 4);
    StoreLogin(buf);
  }
  // The record is encrypted as a whole here, so a malformed one gets past decryption and is judged
  // by its content.
  static void StoreLogin(const ByteBuffer& krbufPlain) {
    User(CXString(u"PrinterDriver"))
        .StoreUserDataBytesInRegistry(CXString(u"UserPreferenceVerticalFeature"), CXString(u"LDAPAuthentication"),
                                      false, DataEncrypter::EncryptBytes(krbufPlain), true);
  }
  // Runs a job; the robot answers the login with the name, or cancels.
  bool RunJob(bool fInteractive, const char16_t* pszLogin, int& riPrompts, DWORD& rdwJob) {
    plat::DialogRobot robot;
    Drive(robot, [&](plat::DialogRobot& r, HWND hDlg, UINT uId) {
      // The activity indicator's dialog comes and goes by itself.
      if (uId >= 173u && uId <= 176u) return;
      // The count runs on over several jobs, because the caller's variable is not reset. The tests
      // compare running totals.
      ++riPrompts;
      EXPECT_EQ(uId, 1030u);
      if (pszLogin == nullptr) {
        r.PressKey(hDlg, VK_ESCAPE);
        return;
      }
      // The name field may already hold a login, so its content is selected and replaced. The
      // escape key above cancels when no name is given.
      r.SetSelection(hDlg, 1023, 0, -1);
      r.Type(hDlg, 1023, pszLogin);
      r.Type(hDlg, 1019, u"secret");
      r.Click(hDlg, 1);
    });
    rdwJob = StartJob();
    return Feature().Handle_STARTDOCPOST(m_hdc, rdwJob, fInteractive);
  }
  LoginDirectory m_oDirectory;
  LDAPPrintVerticalFeature m_oLdap;
};

TEST_F(LdapHandlerTest, ALoginIsKeptForItsPeriodAndAskedForAgainAfterIt) {
  Ldap(11018, 10996, 10965);  // five minutes
  int iPrompts = 0;
  DWORD dwJob = 0;
  EXPECT_TRUE(RunJob(true, u"alice@example", iPrompts, dwJob));
  EXPECT_EQ(iPrompts, 1);
  EXPECT_EQ(ClientData(dwJob, 51), u"alice@example");
  EXPECT_EQ(m_oDirectory.vSeen, (std::vector<std::u16string>{u"alice@example/secret"}));
  // One minute is 600,000,000 units of 100 nanoseconds. The login is made four minutes old, inside
  // its five-minute period; the later six minutes lie outside it.
  AgeStoredLogin(4 * 600000000LL);
  EXPECT_TRUE(RunJob(true, u"alice@example", iPrompts, dwJob));
  EXPECT_EQ(iPrompts, 1) << "4 minutes: the stored login";
  EXPECT_EQ(ClientData(dwJob, 51), u"alice@example");
  AgeStoredLogin(6 * 600000000LL);
  EXPECT_TRUE(RunJob(true, u"bob@example", iPrompts, dwJob));
  EXPECT_EQ(iPrompts, 2) << "6 minutes: asked again";
  // The new login replaces the expired one, so the job carries the name just typed and not the
  // stored alice@example.
  EXPECT_EQ(ClientData(dwJob, 51), u"bob@example");
  // A new backup host makes the login stale within the period.
  Ldap(11018, 10996, 10965, u"other-backup.example");
  // The login of bob@example was saved a moment ago and cannot have expired. The changed
  // configuration is the reason for this third prompt.
  EXPECT_TRUE(RunJob(true, u"carol@example", iPrompts, dwJob));
  EXPECT_EQ(iPrompts, 3);
  // A service keeps a valid stored login but fails the job.
  EXPECT_FALSE(RunJob(false, nullptr, iPrompts, dwJob));
  EXPECT_EQ(iPrompts, 3);
  // Item 51 is written from the stored login even though the handler returned false, so a refused
  // job can still have data.
  EXPECT_EQ(ClientData(dwJob, 51), u"carol@example");
}

TEST_F(LdapHandlerTest, DomainLoginsNeverShowADialogAndACancelFails) {
  Ldap(11019, 10996, 10962);
  int iPrompts = 0;
  DWORD dwJob = 0;
  EXPECT_TRUE(RunJob(true, u"x@example", iPrompts, dwJob));
  // A name was offered to RunJob, but no dialog came to take it. The job carries the name of the
  // logged-on user instead.
  EXPECT_EQ(iPrompts, 0);
  CXString csUser;
  User::GetCurrentUserName(csUser);
  EXPECT_EQ(ClientData(dwJob, 51), recordedreports::Str(csUser));
  // The directory is still asked once, so a login without a dialog is not one without a check.
  ASSERT_EQ(m_oDirectory.vSeen.size(), 1u);
  EXPECT_EQ(m_oDirectory.iSeenMode, 2);
  // The server kind: a cancelled login fails the job and stores nothing.
  Ldap(11018, 10995, 10962);
  EXPECT_FALSE(RunJob(true, nullptr, iPrompts, dwJob));
  EXPECT_EQ(iPrompts, 1);
  EXPECT_EQ(ClientData(dwJob, 51), u"<none>");
}

TEST_F(LdapHandlerTest, PortsZeroCountAs389AndAnIncompleteRecordIsNoLogin) {
  Ldap(11018, 10996, 10962, u"backup.example", 0);
  int iPrompts = 0;
  DWORD dwJob = 0;
  EXPECT_TRUE(RunJob(true, u"alice@example", iPrompts, dwJob));
  // Just the port's spelling changes, from 0 to 389. If the configuration checksum used the raw
  // number, the stored login would look stale and a second prompt would follow.
  Ldap(11018, 10996, 10962, u"backup.example", 389);
  EXPECT_TRUE(RunJob(true, u"alice@example", iPrompts, dwJob));
  EXPECT_EQ(iPrompts, 1) << "port 0 and 389 are one configuration";
  struct Case {
    const char* pszName;
    ByteBuffer buf;
  };
  ByteBuffer bufName(CXString(u"eve"));
  // The name has three characters, so a whole record is 2 * 3 + 30 = 36 bytes. This one has 6 + 2
  // + 27 = 35.
  ByteBuffer bufShort = bufName;
  bufShort.push_back(0);
  bufShort.push_back(0);
  bufShort.insert(bufShort.end(), 27, 1);  // one byte short of 2n + 30
  // Forty bytes would be long enough for a record, but none of their twenty two-byte units is
  // zero, so the name has no end.
  ByteBuffer bufUnterminated(40, 'e');
  for (const Case& krc : {Case{"short", bufShort}, Case{"no zero unit", bufUnterminated}}) {
    SCOPED_TRACE(krc.pszName);
    StoreLogin(krc.buf);
    // A new object shows what a refused record leaves behind: an empty name and the checksum
    // 0xFFFFFFFF, with nothing taken over from the bad bytes.
    LDAPPrintVerticalFeature oFeature;
    EXPECT_FALSE(oFeature.LoadLDAPAuthentication(true));
    EXPECT_TRUE(oFeature.m_csUserName.IsEmpty());
    EXPECT_EQ(oFeature.m_dwConfigurationChecksum, 0xFFFFFFFFu);
  }
}

}  // namespace

// ---- LDAP login against the printer's directory (a private slapd over LDAPS)

#include "PeerProgram.h"
#include "SlapdServer.h"
#include "Winldap.h"

namespace {

// Repeats the login against a real directory server, reusing the printer, robot and job helpers of
// LdapHandlerTest. The feature connects to the usual LDAPS ports, which are redirected to the
// server's own port for the length of a test.
class LdapDirectoryLoginTest : public LdapHandlerTest {
 protected:
  void SetUp() override {
    LdapHandlerTest::SetUp();
    // A fatal assertion inside the base SetUp returns from that function alone, so the failure has
    // to be checked for here.
    if (HasFatalFailure()) return;
    // The base class installed its recording directory. Null takes it out again, so the feature
    // queries the server itself.
    LDAPPrintVerticalFeature::SetLoginDirectoryForTesting(nullptr);
    if (!m_server.Start(true)) ORDAN_PEER_MISSING("slapd with ldap-utils and openssl");
    // Without the server programs the test is marked as skipped, and the entries below must not be
    // added to a server that is not running.
    if (IsSkipped()) return;
    CXString csUser;
    User::GetCurrentUserName(csUser);
    // The logged-on user's name becomes the mail value of the third entry, by which the domain
    // kind finds it whatever account runs the tests.
    const std::string kstrUser = recordedreports::Narrow(recordedreports::Str(csUser));
    // Blank lines separate the entries, and the parent dc=corp comes first because an entry can be
    // added only under an existing one. The third has no password: it is looked up, not logged in
    // to.
    ASSERT_TRUE(m_server.Add(
        "dn: dc=corp,dc=example\nobjectClass: dcObject\nobjectClass: organization\no: corp\ndc: corp\n\n"
        "dn: cn=Ann Lee,dc=corp,dc=example\nobjectClass: inetOrgPerson\ncn: Ann Lee\nsn: Lee\nuid: ann\n"
        "mail: ann@corp.example\nuserPassword: secret\n\n"
        "dn: cn=Logged On,dc=corp,dc=example\nobjectClass: inetOrgPerson\ncn: Logged On\nsn: On\nuid: lon\n"
        "mail: " + kstrUser + "\n"));
    plat::TrustLdapCertificatesForTesting(m_server.CertificateAuthority());
    plat::MapLdapPortForTesting(636, m_server.LdapsPort());
    plat::MapLdapPortForTesting(3269, 1);  // the backup: closed
  }
  void TearDown() override {
    // The port redirections and the trusted certificate belong to the process and would otherwise
    // send the logins of later tests to a server that is gone.
    plat::MapLdapPortForTesting(636, 0);
    plat::MapLdapPortForTesting(3269, 0);
    plat::TrustLdapCertificatesForTesting("");
    LdapHandlerTest::TearDown();
  }
  // The search root is the parent of the server's entries, and uid and mail name the attributes
  // that hold a user's login name and address. Both hosts are this machine, and the ports 636 and
  // 3269 are the ones SetUp redirects.
  void Directory(LONG lKind) {
    AttributeBytesIndexedList oDevice, oServer;
    oServer.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_LDAP_PRIMARY_HOST), AttributeBytesStringValue(CXString(u"127.0.0.1")));
    oServer.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_LDAP_PRIMARY_PORT), AttributeBytesIntegerValue(636));
    oServer.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_LDAP_BACKUP_HOST), AttributeBytesStringValue(CXString(u"127.0.0.1")));
    oServer.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_LDAP_BACKUP_PORT), AttributeBytesIntegerValue(3269));
    oServer.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_LDAP_SEARCH_ROOT), AttributeBytesStringValue(CXString(u"dc=corp,dc=example")));
    oServer.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_LDAP_LOGIN_NAME), AttributeBytesStringValue(CXString(u"uid")));
    oServer.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_LDAP_EMAIL_ADDRESS), AttributeBytesStringValue(CXString(u"mail")));
    Collection(oDevice, DM::FEAT_LDAP_PRINT_COL, oServer);
    Boolean(oDevice, DM::FEAT_DEVICE_LDAP_PRINT, true);
    Option(oDevice, DM::FEAT_DEVICE_LDAP_PRINT_AUTHENTICATION, lKind);
    Option(oDevice, DM::FEAT_DEVICE_LDAP_PRINT_PASSWORD_PROMPT, DM::VAL_DEVICE_LDAP_PRINT_PASSWORD_PROMPT_LDAP_PRINT_PROMPT_ON_EXPIRATION);
    Option(oDevice, DM::FEAT_DEVICE_LDAP_PRINT_PASSWORD_EXPIRATION, DM::VAL_DEVICE_LDAP_PRINT_PASSWORD_EXPIRATION_LDAP_PRINT_EXPIRE_NEVER);
    DeviceSettings(oDevice);
  }
  ordantest::SlapdServer m_server;
};

TEST_F(LdapDirectoryLoginTest, TheServerKindBindsAsTheUsersEntryAndARefusalKeepsThePromptOpen) {
  Directory(11018);
  // A wrong password: the prompt warns and stays; the user then cancels.
  int iPrompts = 0;
  plat::DialogRobot robot;
  // The wrong password leaves the dialog open, so the escape key goes to the same window within
  // the same callback. That is why the prompt is counted once although it was answered twice.
  Drive(robot, [&](plat::DialogRobot& r, HWND hDlg, UINT uId) {
    if (uId >= 173u && uId <= 176u) return;  // the activity indicator
    ++iPrompts;
    r.Type(hDlg, 1023, u"ann@corp.example");
    r.Type(hDlg, 1019, u"wrong");
    r.Click(hDlg, 1);
    r.PressKey(hDlg, VK_ESCAPE);
  });
  // The job is started by hand, because the robot in RunJob would type the right password.
  DWORD dwJob = StartJob();
  EXPECT_FALSE(Feature().Handle_STARTDOCPOST(m_hdc, dwJob, true));
  EXPECT_EQ(iPrompts, 1);
  EXPECT_EQ(m_vBoxes.size(), 2u);  // the refusal, then the cancel
  EXPECT_EQ(ClientData(dwJob, 51), u"<none>");
  // The right one: the job carries the address.
  EXPECT_TRUE(RunJob(true, u"ann@corp.example", iPrompts, dwJob));
  EXPECT_EQ(iPrompts, 2);
  EXPECT_EQ(ClientData(dwJob, 51), u"ann@corp.example");
}

TEST_F(LdapDirectoryLoginTest, TheDomainKindLooksTheLoggedOnUserUpAndKeepsTheLoginName) {
  Directory(11019);
  int iPrompts = 0;
  DWORD dwJob = 0;
  // Without a name RunJob would cancel any prompt and the job would fail, so a true result already
  // requires that no dialog was needed.
  EXPECT_TRUE(RunJob(true, nullptr, iPrompts, dwJob));
  EXPECT_EQ(iPrompts, 0);
  // The logged-on user's name matched the mail of one entry, and the job carries that entry's uid.
  // With the recording directory, which supplies no entry, the user name itself was kept.
  EXPECT_EQ(ClientData(dwJob, 51), u"lon");
}

}  // namespace
