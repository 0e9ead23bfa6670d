// The job's user name over its sources: a printer of the spooler stand-in
// with its device settings, the job data of a PDEV, a private DEVMODE with
// attribute bytes and items, the process kind, and the LDAP trace log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "AttributeBytes.h"
#include "AttributeBytesBooleanValue.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesListValue.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesStringValue.h"
#include "AttributeBytesValueId.h"
#include "DataModelIds.h"
#include "DeviceSettingsManager.h"
#include "FreshPlatformRoot.h"
#include "HKeyRegistry.h"
#include "PersistentAttributes.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "PlatformPath.h"
#include "PlatformProcess.h"
#include "Printer.h"
#include "RecordedReports.h"
#include "RegistryKey.h"
#include "RenBase.h"
#include "TestPrinter.h"
#include "User.h"
#include "XDevmode.h"
#include "XDevmodeBytes.h"
#include "XOemPdev.h"

namespace renbaseusernametest {

using recordedreports::CountReports;
using recordedreports::Str;

class UserNameRenBase : public RenBase {
 public:
  UserNameRenBase() : RenBase(nullptr) {}
  void ProvideDataSources(DataSourceVector&) override {}
  HRESULT ProcessVerticalFeaturesRequiringJobRedirection() override { return E_NOTIMPL; }
};

// One job's sources; null texts are absent items.
struct Sources {
  const char16_t* pszSmartCard = nullptr;  // job data 45
  const char16_t* pszLdap = nullptr;       // job data 51
  bool fJobId = false;                     // job data 16: a job of the spooler
  int iAccessAndVerification = -1;         // DEVMODE attribute 961
  const char16_t* pszOverride = nullptr;   // DEVMODE attribute 1014
  const char16_t* pszDevmodeUser = nullptr;  // DEVMODE item 4
  bool fCacModule = false;                 // device: common-access-card-piv installed
  int iUseUpn = -1;                        // device 1163
};

class RenBaseUserNameTest : public recordedreports::RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    ASSERT_TRUE(m_oRoot.Enter("renbase-user", u"job-owner", true));
    m_hPrinter = ordantest::AddTestPrinter(u"User Name Printer");
    ASSERT_NE(m_hPrinter, nullptr);
  }
  void TearDown() override {
    plat::SetProcessKind(plat::ProcessKind::Application);
    ClosePrinter(m_hPrinter);
    m_oRoot.Leave();
  }

  static void EnableTrace() {
    RegistryKey oRoot(Hkey_Current_User_Printer_Driver_V5);
    LONG lStatus = 0;
    std::unique_ptr<RegistryKey> apoKey =
        RegistryKey::CreateRegistryKey(oRoot, CXString(u"Logging"), KEY_ALL_ACCESS, lStatus, false);
    ASSERT_NE(apoKey, nullptr);
    apoKey->SetBooleanValue(CXString(u"LDAP"), true);
  }
  static std::string TraceText() {
    WCHAR awc[MAX_PATH];
    GetTempPathW(MAX_PATH, awc);
    std::ifstream oIn(std::filesystem::path(plat::ResolveHostPath(awc)) / "LDAPTraceLog.txt", std::ios::binary);
    std::stringstream oText;
    oText << oIn.rdbuf();
    return oText.str();
  }

  DWORD StartJob() {
    std::u16string strDocument = u"Report";
    DOC_INFO_1W oInfo{};
    oInfo.pDocName = strDocument.data();
    const DWORD kdwJob = StartDocPrinterW(m_hPrinter, 1, reinterpret_cast<LPBYTE>(&oInfo));
    EXPECT_NE(kdwJob, 0u);
    return kdwJob;
  }

  CXString Run(const Sources& kroSources, bool& rfUpn) {
    AttributeBytesIndexedList oDevice;
    if (kroSources.fCacModule) {
      AttributeBytesRawList oInstalled;
      oInstalled.AddAttributeBytes(
          AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_INSTALLABLE_AUTHENTICATION_MODULE_ACTUAL), AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_INSTALLABLE_AUTHENTICATION_MODULE_ACTUAL_COMMON_ACCESS_CARD_PIV))));
      oDevice.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL), AttributeBytesListValue(1, oInstalled));
    }
    if (kroSources.iUseUpn >= 0)
      oDevice.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_DEVICE_USE_UPN_NAME), AttributeBytesBooleanValue(kroSources.iUseUpn != 0));
    AttributeBytesRawList oRaw;
    oRaw.ImportFromIndexedList(oDevice);
    Printer oPrinter(m_hPrinter);
    DeviceSettingsManager(oPrinter).SaveUpdatedDeviceSettingsFromDataModel(oRaw);

    XOemPdev oPdev;
    if (kroSources.pszSmartCard != nullptr) oPdev.SetStringItem(45, CXString(kroSources.pszSmartCard));
    if (kroSources.pszLdap != nullptr) oPdev.SetStringItem(51, CXString(kroSources.pszLdap));
    if (kroSources.fJobId) oPdev.SetLongItem(16, static_cast<LONG>(StartJob()));

    m_oDevmode = xdevmodebytes::MakeDevmode(xdevmodebytes::Core::PostScript, 200, xdevmodebytes::Part({}));
    XDevmode oXDevmode(m_oDevmode.get());
    AttributeBytesIndexedList oAttributes;
    if (kroSources.iAccessAndVerification >= 0)
      oAttributes.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_ACCESS_AND_VERIFICATION),
                                    AttributeBytesBooleanValue(kroSources.iAccessAndVerification != 0));
    if (kroSources.pszOverride != nullptr)
      oAttributes.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_USER_NAME_OVERRIDE),
                                    AttributeBytesStringValue(CXString(kroSources.pszOverride)));
    oXDevmode.SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oAttributes);
    if (kroSources.pszDevmodeUser != nullptr) {
      ByteBuffer oItem;
      oItem.append(CXString(kroSources.pszDevmodeUser)).appendNullChar();
      EXPECT_TRUE(oXDevmode.StoreItem(4, oItem));
    }
    return m_oRenBase.GetJobUserName(m_hPrinter, oPdev, oXDevmode, rfUpn);
  }

  static std::u16string PrincipalOrLoggedIn() {
    CXString csUpn;
    return Str(User::GetUserPrincipalName(csUpn) && !csUpn.IsEmpty() ? csUpn : User::GetUserNameW());
  }

  ordantest::FreshPlatformRoot m_oRoot;
  HANDLE m_hPrinter = nullptr;
  xdevmodebytes::Devmode m_oDevmode;
  UserNameRenBase m_oRenBase;
};

TEST_F(RenBaseUserNameTest, TheSourcesDecideInTheirOrder) {
  const std::u16string kstrOwner = Str(User::GetUserNameW());
  ASSERT_FALSE(kstrOwner.empty());
  const struct {
    const char* pszCase;
    Sources oSources;
    std::u16string strExpected;
  } kaCases[] = {
      {"LDAP name first", {u"card", u"ldap-user", true, 1, u"typed", u"dm", true, 1}, u"ldap-user"},
      {"empty LDAP item: the override", {nullptr, u"", true, -1, u"typed", u"dm", false, -1}, u"typed"},
      {"empty LDAP and override: the job record", {nullptr, u"", true, -1, u"", u"dm", false, -1}, kstrOwner},
      {"smart card by the device's module", {u"card", nullptr, true, -1, nullptr, u"dm", true, 0}, u"card"},
      {"smart card by access and verification", {u"card", nullptr, true, 1, nullptr, u"dm", false, -1}, u"card"},
      {"access and verification off", {u"card", nullptr, true, 0, nullptr, u"dm", false, -1}, kstrOwner},
      {"empty smart card: the job record", {u"", nullptr, true, 1, nullptr, u"dm", false, -1}, kstrOwner},
      {"principal name replaces the smart card", {u"card", nullptr, true, 1, nullptr, u"dm", false, 1},
       PrincipalOrLoggedIn()},
      {"principal name only without an LDAP item", {u"card", u"", true, 1, nullptr, u"dm", false, 1}, u"card"},
      {"no job id in an application: the logged-in user", {}, kstrOwner},
  };
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.pszCase);
    // In the spooler the logged-in user is no source: a name found is the
    // job record's; only the last case runs in an application.
    plat::SetProcessKind(&kroCase == &kaCases[std::size(kaCases) - 1] ? plat::ProcessKind::Application
                                                                      : plat::ProcessKind::Spooler);
    bool fUpn = false;
    EXPECT_EQ(kroCase.strExpected, Str(Run(kroCase.oSources, fUpn)));
    EXPECT_EQ(fUpn, kroCase.oSources.iUseUpn == 1) << "the device's setting, whoever decided the name";
  }
}

TEST_F(RenBaseUserNameTest, InTheSpoolerTheDevmodeItemIsTheLastSource) {
  plat::SetProcessKind(plat::ProcessKind::Spooler);
  bool fUpn = true;
  Sources oSources;
  oSources.pszDevmodeUser = u"dm-user";
  EXPECT_EQ(u"dm-user", Str(Run(oSources, fUpn)));
  EXPECT_FALSE(fUpn);
  EXPECT_EQ(0u, CountReports(u"Unable to get user name from job!"));

  EXPECT_EQ(u"", Str(Run(Sources(), fUpn)));
  EXPECT_EQ(1u, CountReports(u"Unable to get user name from job!"));
}

TEST_F(RenBaseUserNameTest, TheTraceTellsEachDecisionWhenEnabled) {
  Sources oSources;
  oSources.pszOverride = u"";
  bool fUpn = false;
  Run(oSources, fUpn);
  EXPECT_EQ("", TraceText()) << "no trace while the category is off";

  EnableTrace();
  const std::u16string kstrOwner = Str(User::GetUserNameW());
  Run(oSources, fUpn);
  const std::string kstrTrace = TraceText();
  for (const std::string& krstrLine :
       {std::string("The Username retrieved from LDAP is (Not Available)\r\n"),
        std::string("The Username retrieved from FEAT_USER_NAME_OVERRIDE is ()\r\n"),
        std::string("Not using the name from JOB_INFO_1 because the JobId is missing\r\n"),
        "Using logger.Logged in user (" + recordedreports::Narrow(kstrOwner) +
            ") because we are in the application context\r\n"})
    EXPECT_NE(kstrTrace.find(krstrLine), std::string::npos) << krstrLine << kstrTrace;
  EXPECT_NE(kstrTrace.find("Generating PDL"), std::string::npos);

  oSources = Sources();
  oSources.pszLdap = u"ldap-user";
  oSources.fJobId = true;
  Run(oSources, fUpn);
  const std::string kstrSecond = TraceText();
  EXPECT_EQ(kstrSecond.rfind(kstrTrace, 0), 0u) << "the file is kept and appended to";
  EXPECT_NE(kstrSecond.find("The Username retrieved from LDAP is (ldap-user)\r\n"), std::string::npos);
  EXPECT_NE(kstrSecond.find("Using (ldap-user) from override features\r\n"), std::string::npos);
}

}  // namespace renbaseusernametest
