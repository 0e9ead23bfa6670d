// The driver settings programming interface as another application meets it:
// the object from the UI plug-in's class factory, sessions opened with the
// machine's access keys, settings read and written by attribute name over the
// printer's complete model with the real workflow plug-in, and Apply.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesRawList.h"
#include "AttributeStringConverter.h"
#include "ByteBuffer.h"
#include "DataModelIds.h"
#include "PersistentAttributes.h"
#include "ClassFactory.h"
#include "DataSource.h"
#include "DeviceInterface.h"
#include "DevlinkPeers.h"
#include "FeatureId.h"
#include "FinisherDatabase.h"
#include "ProductData.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "ValueId.h"
#include "CoreDriverDevmode.h"
#include "CXString.h"
#include "IOrdanDriverSettingsHelper.h"
#include "MessageBoxPresenter.h"
#include "Identity.h"
#include "OrdanPrintDriverApiHandler.h"
#include "OrdanPortMonitor.h"
#include "OrdanPtProviderTestSupport.h"
#include "PlatformProcess.h"
#include "PlatformVersion.h"
#include "PortMonitorBroker.h"
#include "XDevmodeBytes.h"
#include "PortMonitorTestScope.h"
#include "PrintDriver.h"
#include "FreshProcessStatuses.h"
#include "SpoolerMonitors.h"
#include "OrdanUiClassFactory.h"
#include "OrdanUiExports.h"
#include "PrintOemUI.h"
#include "RecordedReports.h"
#include "Registry.h"
#include "PeerProgram.h"
#include "SampleMainPrinter.h"
#include "SamplePrinterConfiguration.h"
#include "SimulatedDeviceLearning.h"
#include "SimulatedOfficeDevice.h"
#include "WorkflowObjectWithReusableDataModel.h"
#include "SampleProductData.h"
#include "SourceTree.h"
#include "TestText.h"
#include "XDevmode.h"

namespace ordanprintdriverapitest {

namespace R = OrdanSettingsApiResult;

constexpr LONG klFullKey = 0x1234567;
constexpr LONG klSecondFullKey = -77;
constexpr LONG klReadKey = 4242;
constexpr LONG klForeignKey = 99;

struct HelperRelease {
  void operator()(IOrdanDriverSettingsHelper* p) const {
    if (p != nullptr) p->Release();
  }
};
using HelperPtr = std::unique_ptr<IOrdanDriverSettingsHelper, HelperRelease>;

class OrdanPrintDriverApiTest : public ptprovidertest::OrdanPtProviderTest {
 protected:
  void SetUp() override {
    OrdanPtProviderTest::SetUp();
    // The real workflow plug-in builds the model.
    std::filesystem::copy_file(TestProgramFolder() + "/flowplug.dll", m_oRoot.Root() + "/drive_c/flow/flowplug.dll",
                               std::filesystem::copy_options::overwrite_existing);
  }

  static bool WriteAccessKeys(bool fWithKeys) {
    HKEY hKey = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, OrdanPrintDriverApiHandler::kszAccessKeysKey, 0, nullptr, 0, KEY_WRITE,
                        nullptr, &hKey, nullptr) != 0)
      return false;
    if (fWithKeys) {
      for (const auto& [kpszName, klKey] : {std::pair{OrdanPrintDriverApiHandler::kszFullAccessKey1, klFullKey},
                                             std::pair{OrdanPrintDriverApiHandler::kszFullAccessKey2, klSecondFullKey},
                                             std::pair{OrdanPrintDriverApiHandler::kszReadAccessKey, klReadKey}}) {
        const DWORD kdwKey = DWORD(klKey);
        RegSetValueExW(hKey, kpszName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&kdwKey), sizeof(kdwKey));
      }
    }
    RegCloseKey(hKey);
    return true;
  }

  // The printer as the driver's set-up leaves it: the sample product's
  // identity and its product data.
  static std::filesystem::path SamplePackage() {
    return ordantest::SourceDir() + "/environment/tests/data/ProductDataFixture";
  }
  std::u16string AddSamplePrinter(const std::filesystem::path& krPackage = SamplePackage()) {
    const HANDLE h = AddProviderPrinter(u"xps");
    EXPECT_TRUE(sampleproduct::SetIdentity(h, u"xps"));
    EXPECT_TRUE(sampleproduct::InstallPackage(h, krPackage));
    // Its languages: the default watermarks take their texts from them.
    EXPECT_TRUE(sampleproduct::InstallLanguages(h, TestProgramFolder()));
    // The default DEVMODE the core driver gives a new printer.
    return WithDefaultDevmode(h, ptprovidertest::DevmodeWithPrivatePart());
  }
  // The printer's name, once its core driver's default DEVMODE is set.
  static std::u16string WithDefaultDevmode(HANDLE h, CoreDriverDevmode oDevmode) {
    PRINTER_INFO_8W oInfo8{oDevmode.Get()};
    EXPECT_TRUE(SetPrinterW(h, 8, reinterpret_cast<LPBYTE>(&oInfo8), 0));
    DWORD cbNeeded = 0;
    GetPrinterW(h, 2, nullptr, 0, &cbNeeded);
    std::vector<BYTE> vInfo(cbNeeded);
    EXPECT_TRUE(GetPrinterW(h, 2, vInfo.data(), cbNeeded, &cbNeeded));
    return reinterpret_cast<PRINTER_INFO_2W*>(vInfo.data())->pPrinterName;
  }

  static HelperPtr NewHelper() {
    void* pvFactory = nullptr;
    EXPECT_EQ(OrdanUiGetClassObject(CLSID_OEMUI, IID_IClassFactory, &pvFactory), S_OK);
    auto* poFactory = static_cast<IClassFactory*>(pvFactory);
    void* pv = nullptr;
    EXPECT_EQ(poFactory->CreateInstance(nullptr, IID_IOrdanDriverSettingsHelper, &pv), S_OK);
    poFactory->Release();
    return HelperPtr(static_cast<IOrdanDriverSettingsHelper*>(pv));
  }

  // The printer's default DEVMODE, as an application takes it.
  static std::vector<BYTE> PrinterDevmode(const std::u16string& krPrinter) {
    HANDLE h = nullptr;
    EXPECT_TRUE(OpenPrinterW(const_cast<LPWSTR>(krPrinter.c_str()), &h, nullptr));
    DWORD cbNeeded = 0;
    GetPrinterW(h, 8, nullptr, 0, &cbNeeded);
    std::vector<BYTE> vInfo(cbNeeded);
    EXPECT_TRUE(GetPrinterW(h, 8, vInfo.data(), cbNeeded, &cbNeeded));
    ClosePrinter(h);
    const DEVMODEW* kpDm = reinterpret_cast<PRINTER_INFO_8W*>(vInfo.data())->pDevMode;
    if (kpDm == nullptr) return {};
    const BYTE* kpb = reinterpret_cast<const BYTE*>(kpDm);
    return std::vector<BYTE>(kpb, kpb + kpDm->dmSize + kpDm->dmDriverExtra);
  }

  // The reports so far, for a failure's message.
  static std::string Reports() {
    std::string str;
    for (const auto& krLine : GetDebugMessageManager().GetRecordedLines()) str += ordantest::Narrow(krLine.csLine) + "\n";
    return str;
  }
  static std::u16string Text(LPCWSTR psz) { return psz == nullptr ? std::u16string(u"(null)") : std::u16string(psz); }
};

TEST_F(OrdanPrintDriverApiTest, QueryInterfaceAnswersIUnknownAndTheInterfaceOnly) {
  HelperPtr apoHelper = NewHelper();
  ASSERT_NE(apoHelper, nullptr);
  const IID kiidOther = {0x87654321, 0x4321, 0x4321, {8, 7, 6, 5, 4, 3, 2, 1}};
  for (const IID* kpIid : {&IID_IUnknown, &IID_IOrdanDriverSettingsHelper}) {
    void* pv = nullptr;
    EXPECT_EQ(apoHelper->QueryInterface(*kpIid, &pv), S_OK);
    EXPECT_EQ(pv, static_cast<void*>(apoHelper.get()));
    EXPECT_EQ(apoHelper->Release(), 1u) << "the query added one reference";
  }
  void* pv = reinterpret_cast<void*>(1);
  EXPECT_EQ(apoHelper->QueryInterface(kiidOther, &pv), E_NOINTERFACE);
  EXPECT_EQ(pv, nullptr);
}

TEST_F(OrdanPrintDriverApiTest, OnlyTheMachinesKeysOpenASession) {
  const std::u16string kstrPrinter = AddSamplePrinter();
  const struct {
    const char* pszCase;
    bool fKeysInstalled;
    LONG lKey;
    HRESULT hrCreate;
    HRESULT hrSet;
  } kaCases[] = {
      {"first full key", true, klFullKey, S_OK, S_OK},
      {"second full key", true, klSecondFullKey, S_OK, S_OK},
      {"read key", true, klReadKey, S_OK, R::kReadOnlySession},
      {"foreign key", true, klForeignKey, R::kBadAccessKey, R::kReadOnlySession},
      // No built-in key: a machine without the values refuses every key.
      {"no keys installed", false, klFullKey, R::kBadAccessKey, R::kReadOnlySession},
      {"no keys installed, zero", false, 0, R::kBadAccessKey, R::kReadOnlySession},
  };
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.pszCase);
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, OrdanPrintDriverApiHandler::kszAccessKeysKey);
    ASSERT_TRUE(WriteAccessKeys(kroCase.fKeysInstalled));
    HelperPtr apoHelper = NewHelper();
    EXPECT_EQ(apoHelper->CreatePrintingPreferencesSessionObject(kroCase.lKey, kstrPrinter.c_str()), kroCase.hrCreate);
    EXPECT_EQ(apoHelper->SetIntValue(u"kvnd-ms-copies", 2), kroCase.hrSet == S_OK ? S_OK : R::kReadOnlySession);
    if (kroCase.hrSet != S_OK) {
      EXPECT_EQ(apoHelper->SetStringOrKeywordValue(u"sides", u"one-sided"), R::kReadOnlySession);
      EXPECT_EQ(apoHelper->SetBooleanValue(u"kvnd-ms-copies", 1), R::kReadOnlySession);
      EXPECT_EQ(apoHelper->UnspecifyAttribute(u"sides"), R::kReadOnlySession);
      EXPECT_EQ(apoHelper->Apply(), R::kReadOnlySession);
      EXPECT_EQ(apoHelper->RestoreDefaults(), R::kReadOnlySession);
    }
    LONG lCopies = 0;
    BOOLEAN fSpecified = 0;
    EXPECT_EQ(apoHelper->GetIntValue(u"kvnd-ms-copies", &lCopies, &fSpecified),
              SUCCEEDED(kroCase.hrCreate) ? S_OK : R::kNoSession);
  }
}

TEST_F(OrdanPrintDriverApiTest, CreateRefusesBadArgumentsAndPrinters) {
  ASSERT_TRUE(WriteAccessKeys(true));
  const std::u16string kstrPrinter = AddSamplePrinter();
  {
    HelperPtr apoHelper = NewHelper();
    EXPECT_EQ(apoHelper->CreateDevmodeSessionObject(klFullKey, nullptr, nullptr), E_POINTER);
    EXPECT_EQ(apoHelper->CreateDevmodeSessionObject(klFullKey, kstrPrinter.c_str(), nullptr), E_POINTER);
    CoreDriverDevmode oDevmode(CoreDriverKind::PostScript, 0);
    EXPECT_EQ(apoHelper->CreateDevmodeSessionObject(klFullKey, nullptr, oDevmode.Get()), E_POINTER);
    EXPECT_EQ(apoHelper->CreatePrinterPropertiesSessionObject(klFullKey, nullptr), E_POINTER);
    EXPECT_EQ(apoHelper->CreatePrintingDefaultsSessionObject(klFullKey, u"No Such Printer"), E_FAIL);
    // Nothing opened so far: the model calls have no session.
    LPCWSTR psz = nullptr;
    BOOLEAN fSpecified = 0;
    EXPECT_EQ(apoHelper->GetStringOrKeywordValue(u"sides", &psz, &fSpecified), R::kNoSession);
    // Changes are refused before anything else, a session or not.
    EXPECT_EQ(apoHelper->Apply(), R::kReadOnlySession);
    EXPECT_EQ(apoHelper->StartMassFeatureSetOperation(), R::kNoSession);
    // A bad name is known as such without a session.
    EXPECT_EQ(apoHelper->GetStringOrKeywordValue(u"no-such-feature", &psz, &fSpecified), R::kUnknownAttribute);
    EXPECT_EQ(apoHelper->GetStringOrKeywordValue(u"job-password", &psz, &fSpecified), R::kWriteOnly);
    EXPECT_EQ(apoHelper->CreatePrintingDefaultsSessionObject(klFullKey, kstrPrinter.c_str()), S_OK);
    // One session per object; the second Create changes nothing.
    EXPECT_EQ(apoHelper->CreatePrintingPreferencesSessionObject(klFullKey, kstrPrinter.c_str()), E_FAIL);
  }
  {
    // The caller's DEVMODE is worked on in place: full-length names end.
    HelperPtr apoHelper = NewHelper();
    std::vector<BYTE> vDevmode = PrinterDevmode(kstrPrinter);
    ASSERT_FALSE(vDevmode.empty());
    auto* pDevmode = reinterpret_cast<DEVMODEW*>(vDevmode.data());
    std::fill(std::begin(pDevmode->dmDeviceName), std::end(pDevmode->dmDeviceName), u'D');
    std::fill(std::begin(pDevmode->dmFormName), std::end(pDevmode->dmFormName), u'F');
    EXPECT_EQ(apoHelper->CreateDevmodeSessionObject(klFullKey, kstrPrinter.c_str(), pDevmode), S_OK);
    EXPECT_EQ(std::u16string(pDevmode->dmDeviceName), std::u16string(31, u'D'));
    EXPECT_EQ(std::u16string(pDevmode->dmFormName), std::u16string(31, u'F'));
  }
}

TEST_F(OrdanPrintDriverApiTest, FixedAnswersNeedNoSession) {
  HelperPtr apoHelper = NewHelper();
  const OrdanDriverSettingsVersionInformation* kpInfo = nullptr;
  EXPECT_EQ(apoHelper->GetVersionInformation(nullptr), E_POINTER);
  ASSERT_EQ(apoHelper->GetVersionInformation(&kpInfo), S_OK);
  EXPECT_EQ(kpInfo->dwStructVersion, 1u);
  EXPECT_EQ(kpInfo->wInterfaceMajor, 3);
  EXPECT_EQ(kpInfo->wInterfaceMinor, 4);
  EXPECT_GT(kpInfo->awDriverVersion[0], 0);
  for (int i = 4; i < 7; ++i) EXPECT_EQ(kpInfo->awDriverVersion[i], 0) << i;
  EXPECT_EQ(apoHelper->GetDevmode(nullptr), E_NOTIMPL);
  EXPECT_EQ(apoHelper->Reserved1(), E_NOTIMPL);
  EXPECT_EQ(apoHelper->Reserved22(), E_NOTIMPL);
}

TEST_F(OrdanPrintDriverApiTest, NullArgumentsAreRefusedAsEachOperationSays) {
  HelperPtr apoHelper = NewHelper();
  LPCWSTR psz = nullptr;
  LPCWSTR* ppsz = nullptr;
  LONG l = 0;
  BOOLEAN f = 0;
  const struct {
    const char* pszCase;
    HRESULT hrActual;
    HRESULT hrExpected;
  } kaCases[] = {
      {"get string, name", apoHelper->GetStringOrKeywordValue(nullptr, &psz, &f), E_POINTER},
      {"get string, value", apoHelper->GetStringOrKeywordValue(u"sides", nullptr, &f), E_POINTER},
      {"get string, flag", apoHelper->GetStringOrKeywordValue(u"sides", &psz, nullptr), E_POINTER},
      {"get int, name", apoHelper->GetIntValue(nullptr, &l, &f), E_FAIL},
      {"get int, value", apoHelper->GetIntValue(u"kvnd-ms-copies", nullptr, &f), E_FAIL},
      {"get Boolean, flag", apoHelper->GetBooleanValue(u"x", &f, nullptr), E_FAIL},
      {"supported, out", apoHelper->IsFeatureSupported(u"sides", nullptr), E_POINTER},
      {"values, count", apoHelper->GetSupportedKeywordValues(u"sides", &ppsz, nullptr), E_POINTER},
  };
  for (const auto& kroCase : kaCases) EXPECT_EQ(kroCase.hrActual, kroCase.hrExpected) << kroCase.pszCase;
}

// The fixture's printer has no device behind it: its model offers the
// platform's DEVMODE features (copies) and the driver's own (job type, the
// user-name override), not the device's (sides, paper).
TEST_F(OrdanPrintDriverApiTest, AnApplicationSetsItsJobAndApplyWritesItsDevmode) {
  ASSERT_TRUE(WriteAccessKeys(true));
  const std::u16string kstrPrinter = AddSamplePrinter();
  std::vector<BYTE> vDevmode = PrinterDevmode(kstrPrinter);
  ASSERT_FALSE(vDevmode.empty());
  {
    HelperPtr apoHelper = NewHelper();
    ASSERT_EQ(apoHelper->CreateDevmodeSessionObject(klFullKey, kstrPrinter.c_str(),
                                                    reinterpret_cast<DEVMODEW*>(vDevmode.data())),
              S_OK);
    EXPECT_EQ(apoHelper->StartMassFeatureSetOperation(), S_OK);
    const std::vector<BYTE> kvBefore = vDevmode;
    EXPECT_EQ(apoHelper->SetIntValue(u"kvnd-ms-copies", 2), S_OK);
    EXPECT_EQ(apoHelper->CompleteMassFeatureSetOperation(), S_OK);
    // A caller's mistake is answered by its code, never by a box.
    std::vector<std::u16string> vBoxes;
    const plat::MessageBoxPresenter kfnPrevious = plat::SetMessageBoxPresenter([&](const plat::MessageBoxRequest& kr) {
      vBoxes.push_back(kr.strText);
      return IDOK;
    });
    BOOLEAN fValue = 1, fValueSpecified = 1;
    const struct {
      const char* pszCase;
      HRESULT hrActual;
      HRESULT hrExpected;
    } kaRefusals[] = {
        {"unknown keyword", apoHelper->SetStringOrKeywordValue(u"kvnd-job-type", u"no-such-type"), R::kUnknownValue},
        {"unknown segment", apoHelper->SetStringOrKeywordValue(u"kvnd-job-type/no-such-segment", u"x"),
         R::kUnknownAttribute},
        {"unknown helper", apoHelper->SetStringOrKeywordValue(u"no-such.helper", u"x"), R::kUnknownAttribute},
        {"integer of an option", apoHelper->SetIntValue(u"kvnd-job-type", 2), R::kWrongValueType},
        {"keyword of an integer", apoHelper->SetStringOrKeywordValue(u"kvnd-ms-copies", u"2"), R::kWrongValueType},
        {"no device, no sides", apoHelper->SetIntValue(u"sides", 2), R::kUnsupportedFeature},
        {"no device, no sides keyword", apoHelper->SetStringOrKeywordValue(u"sides", u"two-sided-long-edge"),
         R::kUnsupportedFeature},
        {"helpers take no integers", apoHelper->SetIntValue(u"user-name.alias", 2), R::kUnknownAttribute},
        {"Boolean of an integer", apoHelper->GetBooleanValue(u"kvnd-ms-copies", &fValue, &fValueSpecified),
         R::kWrongValueType},
        {"Boolean of an option", apoHelper->GetBooleanValue(u"kvnd-job-type", &fValue, &fValueSpecified),
         R::kWrongValueType},
        {"Boolean set on an integer", apoHelper->SetBooleanValue(u"kvnd-ms-copies", 1), R::kWrongValueType},
        {"Boolean set on an option", apoHelper->SetBooleanValue(u"kvnd-job-type", 0), R::kWrongValueType},
    };
    plat::SetMessageBoxPresenter(kfnPrevious);
    for (const auto& kroCase : kaRefusals) EXPECT_EQ(kroCase.hrActual, kroCase.hrExpected) << kroCase.pszCase;
    EXPECT_TRUE(vBoxes.empty()) << ordantest::Narrow(CXString(vBoxes.front().c_str()));
    // The user-name override is the driver's own, offered with no device.
    EXPECT_EQ(apoHelper->SetStringOrKeywordValue(u"user-name.alias", u"alice"), S_OK);
    BOOLEAN fSupported = 1;
    EXPECT_EQ(apoHelper->IsFeatureSupported(u"sides", &fSupported), R::kUnsupportedFeature);
    EXPECT_FALSE(fSupported);
    EXPECT_EQ(vDevmode, kvBefore) << "nothing reaches the DEVMODE before Apply";
    EXPECT_EQ(apoHelper->Apply(), S_OK);
    EXPECT_EQ(apoHelper->Apply(), S_OK) << "Apply leaves the session open";
  }
  EXPECT_EQ(reinterpret_cast<DEVMODEW*>(vDevmode.data())->dmCopies, 2);
  // A new session on the applied DEVMODE reads the job back.
  HelperPtr apoHelper = NewHelper();
  ASSERT_EQ(apoHelper->CreateDevmodeSessionObject(klReadKey, kstrPrinter.c_str(),
                                                  reinterpret_cast<DEVMODEW*>(vDevmode.data())),
            S_OK);
  LONG lCopies = 0;
  BOOLEAN fSpecified = 0;
  EXPECT_EQ(apoHelper->GetIntValue(u"kvnd-ms-copies", &lCopies, &fSpecified), S_OK);
  EXPECT_EQ(lCopies, 2);
  LPCWSTR psz = nullptr;
  EXPECT_EQ(apoHelper->GetStringOrKeywordValue(u"kvnd-job-type", &psz, &fSpecified), S_OK);
  EXPECT_EQ(Text(psz), u"normal-print");
  LPCWSTR* ppszValues = nullptr;
  LONG lCount = 0;
  ASSERT_EQ(apoHelper->GetSupportedKeywordValues(u"kvnd-job-type", &ppszValues, &lCount), S_OK);
  ASSERT_GT(lCount, 0);
  EXPECT_EQ(ppszValues[lCount], nullptr);
  std::vector<std::u16string> vTypes(ppszValues, ppszValues + lCount);
  EXPECT_NE(std::find(vTypes.begin(), vTypes.end(), u"normal-print"), vTypes.end());
  EXPECT_EQ(apoHelper->SetIntValue(u"kvnd-ms-copies", 3), R::kReadOnlySession);
}

// An object released with a session whose model was never built sends the
// model nothing; one whose model was built ends it with the cancel event.
TEST_F(OrdanPrintDriverApiTest, ReleaseWithoutAModelNeedsNone) {
  ASSERT_TRUE(WriteAccessKeys(true));
  const std::u16string kstrPrinter = AddSamplePrinter();
  for (bool fBuild : {false, true}) {
    SCOPED_TRACE(fBuild ? "model built" : "no model");
    HelperPtr apoHelper = NewHelper();
    ASSERT_EQ(apoHelper->CreatePrintingPreferencesSessionObject(klFullKey, kstrPrinter.c_str()), S_OK);
    if (fBuild) {
      EXPECT_EQ(apoHelper->StartMassFeatureSetOperation(), S_OK);
      EXPECT_EQ(apoHelper->CompleteMassFeatureSetOperation(), S_OK);
    }
    recordedreports::ClearReports();
    EXPECT_EQ(apoHelper.release()->Release(), 0u);
    EXPECT_EQ(recordedreports::CountReports(u"Exception caught"), 0u);
  }
}

TEST_F(OrdanPrintDriverApiTest, WriteOnlySettingsAreWrittenButNeverRead) {
  ASSERT_TRUE(WriteAccessKeys(true));
  const std::u16string kstrPrinter = AddSamplePrinter();
  HelperPtr apoHelper = NewHelper();
  ASSERT_EQ(apoHelper->CreatePrintingPreferencesSessionObject(klFullKey, kstrPrinter.c_str()), S_OK) << Reports();
  for (const char16_t* kpszName : {u"job-password", u"accounting-user-id.helper",
                                   u"override-secure-print-pin-and-set-job-type.helper"}) {
    SCOPED_TRACE(testing::Message() << std::u16string(kpszName).size());
    LPCWSTR psz = reinterpret_cast<LPCWSTR>(1);
    BOOLEAN fSpecified = 0;
    EXPECT_EQ(apoHelper->GetStringOrKeywordValue(kpszName, &psz, &fSpecified), R::kWriteOnly);
    EXPECT_EQ(psz, nullptr);
    LPCWSTR* ppsz = nullptr;
    LONG lCount = 0;
    EXPECT_EQ(apoHelper->GetSupportedKeywordValues(kpszName, &ppsz, &lCount), R::kWriteOnly);
  }
  // No secure job on a printer without job passwords, so no PIN helper.
  BOOLEAN fSupported = 1;
  EXPECT_EQ(apoHelper->IsFeatureSupported(u"override-secure-print-pin-and-set-job-type.helper", &fSupported),
            R::kUnsupportedFeature);
  EXPECT_FALSE(fSupported);
  // A printer-properties alias means nothing in a document session.
  LPCWSTR psz = nullptr;
  BOOLEAN fSpecified = 0;
  EXPECT_EQ(apoHelper->GetStringOrKeywordValue(u"share-diagnostic-data.alias", &psz, &fSpecified),
            R::kUnknownAttribute);
  EXPECT_EQ(apoHelper->SetStringOrKeywordValue(u"share-diagnostic-data.alias", u"on"), R::kUnknownAttribute);
}

// Apply of the printer's defaults: the user's own (level 9) for any user,
// the printer's global one only for those who may administer it.
TEST_F(OrdanPrintDriverApiTest, ApplyWritesThePrintersDefaultsWhereTheUserMay) {
  ASSERT_TRUE(WriteAccessKeys(true));
  const std::u16string kstrPrinter = AddSamplePrinter();
  const struct {
    const char* pszCase;
    bool fDefaults;
    bool fAdministrator;
    HRESULT hrApply;
    DWORD dwLevelRead;
  } kaCases[] = {
      {"preferences of an administrator", false, true, S_OK, 9},
      {"defaults of a user", true, false, E_ACCESSDENIED, 8},
      {"defaults of an administrator", true, true, S_OK, 8},
  };
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.pszCase);
    std::optional<plat::Identity::ThreadScope> oScope;
    if (!kroCase.fAdministrator) oScope.emplace(plat::Identity::Account(u"plain-user", false));
    {
      HelperPtr apoHelper = NewHelper();
      const HRESULT khrCreate =
          kroCase.fDefaults ? apoHelper->CreatePrintingDefaultsSessionObject(klFullKey, kstrPrinter.c_str())
                            : apoHelper->CreatePrintingPreferencesSessionObject(klFullKey, kstrPrinter.c_str());
      ASSERT_EQ(khrCreate, S_OK) << Reports();
      EXPECT_EQ(apoHelper->SetIntValue(u"kvnd-ms-copies", 4), S_OK);
      EXPECT_EQ(apoHelper->Apply(), kroCase.hrApply) << Reports();
    }
    HANDLE h = nullptr;
    ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(kstrPrinter.c_str()), &h, nullptr));
    DWORD cbNeeded = 0;
    GetPrinterW(h, kroCase.dwLevelRead, nullptr, 0, &cbNeeded);
    std::vector<BYTE> vInfo(cbNeeded);
    ASSERT_TRUE(GetPrinterW(h, kroCase.dwLevelRead, vInfo.data(), cbNeeded, &cbNeeded));
    ClosePrinter(h);
    // Levels 8 and 9 both begin with the DEVMODE pointer.
    const DEVMODEW* kpDm = reinterpret_cast<PRINTER_INFO_9W*>(vInfo.data())->pDevMode;
    ASSERT_NE(kpDm, nullptr);
    EXPECT_EQ(kpDm->dmCopies == 4, SUCCEEDED(kroCase.hrApply)) << kpDm->dmCopies;
  }
}

// Without a workflow plug-in no model is built: reported, 0x80580007, and
// the next call tries again.
TEST_F(OrdanPrintDriverApiTest, AFailedModelBuildIsReportedAndTriedAgain) {
  ASSERT_TRUE(WriteAccessKeys(true));
  const HANDLE h = AddProviderPrinter(u"xps", false);
  CoreDriverDevmode oDevmode = ptprovidertest::DevmodeWithPrivatePart();
  PRINTER_INFO_8W oInfo8{oDevmode.Get()};
  ASSERT_TRUE(SetPrinterW(h, 8, reinterpret_cast<LPBYTE>(&oInfo8), 0));
  DWORD cbNeeded = 0;
  GetPrinterW(h, 2, nullptr, 0, &cbNeeded);
  std::vector<BYTE> vInfo(cbNeeded);
  ASSERT_TRUE(GetPrinterW(h, 2, vInfo.data(), cbNeeded, &cbNeeded));
  const std::u16string kstrPrinter = reinterpret_cast<PRINTER_INFO_2W*>(vInfo.data())->pPrinterName;
  HelperPtr apoHelper = NewHelper();
  ASSERT_EQ(apoHelper->CreatePrintingPreferencesSessionObject(klFullKey, kstrPrinter.c_str()), S_OK);
  recordedreports::ClearReports();
  LONG lCopies = 0;
  BOOLEAN fSpecified = 0;
  EXPECT_EQ(apoHelper->GetIntValue(u"kvnd-ms-copies", &lCopies, &fSpecified), R::kNoModel);
  EXPECT_EQ(recordedreports::CountReports(u"Failed instantiating DataModel: "), 1u);
  EXPECT_EQ(apoHelper->SetIntValue(u"kvnd-ms-copies", 2), R::kNoModel);
  EXPECT_EQ(recordedreports::CountReports(u"Failed instantiating DataModel: "), 2u) << "tried again";
}

// The advertised names the session's printer supports, in their order.
TEST_F(OrdanPrintDriverApiTest, SupportedFeaturesListTheAdvertisedNamesThePrinterHas) {
  ASSERT_TRUE(WriteAccessKeys(true));
  const std::u16string kstrPrinter = AddSamplePrinter();
  HelperPtr apoHelper = NewHelper();
  ASSERT_EQ(apoHelper->CreatePrintingPreferencesSessionObject(klReadKey, kstrPrinter.c_str()), S_OK);
  LPCWSTR* ppszFirst = nullptr;
  LPCWSTR* ppszSecond = nullptr;
  LONG lFirst = 0, lSecond = 0;
  EXPECT_EQ(apoHelper->GetSupportedFeatures(nullptr, &ppszFirst, &lFirst), E_POINTER);
  ASSERT_EQ(apoHelper->GetSupportedFeatures(u"one", &ppszFirst, &lFirst), S_OK);
  ASSERT_EQ(apoHelper->GetSupportedFeatures(u"two", &ppszSecond, &lSecond), S_OK);
  ASSERT_GT(lFirst, 0);
  EXPECT_EQ(std::u16string(ppszFirst[0]), u"kvnd-ms-copies");
  EXPECT_EQ(ppszFirst[lFirst], nullptr);
  // Two keys keep two lists.
  EXPECT_NE(ppszFirst, ppszSecond);
  EXPECT_EQ(std::vector<std::u16string>(ppszFirst, ppszFirst + lFirst),
            std::vector<std::u16string>(ppszSecond, ppszSecond + lSecond));
  for (LONG i = 0; i < lFirst; ++i) EXPECT_NE(std::u16string(ppszFirst[i]), u"secure-print-bypass.alias");
}

// The sample printer as the main job configures it: the sample device's data
// and the model state stored with the printer, through the port monitor.
class OrdanPrintDriverApiSamplePrinterTest : public OrdanPrintDriverApiTest {
 protected:
  void SetUp() override {
    OrdanPrintDriverApiTest::SetUp();
    plat::SetProcessKind(plat::ProcessKind::Application);
    portmonitortest::InstallPortMonitor();
  }
  void TearDown() override {
    portmonitortest::RemovePortMonitor();
    OrdanPrintDriverApiTest::TearDown();
  }
  std::u16string AddConfiguredSamplePrinter(DataSource* poFurtherDevice = nullptr,
                                            const std::filesystem::path& krPackage = SamplePackage()) {
    const std::u16string kstrPrinter = AddSamplePrinter(krPackage);
    HANDLE h = nullptr;
    PRINTER_DEFAULTSW oDefaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
    EXPECT_TRUE(OpenPrinterW(const_cast<LPWSTR>(kstrPrinter.c_str()), &h, &oDefaults));
    // A finished installation: before it the data cache has no port monitor
    // to write through, and no model state can be stored.
    PrintDriver::SetInstallationState(h, INSTALLSTATE_COMPLETED);
    EXPECT_TRUE(sampleproduct::ConfigurePrinterModel(h, poFurtherDevice)) << Reports();
    ClosePrinter(h);
    return kstrPrinter;
  }
  struct Setting {
    const char16_t* pszName;
    const char16_t* pszValue;  // null: the integer
    LONG lValue;
  };
  // The settings set in one DEVMODE session of the configured printer and
  // applied; the DEVMODE they were applied to.
  // A DEVMODE paper (with its extents) stands for the one an application or
  // the user's country gave the DEVMODE.
  struct Paper {
    SHORT sId;
    SHORT sWidth;  // tenths of a millimetre
    SHORT sLength;
    const char16_t* pszForm;
  };
  std::vector<BYTE> ApplySettings(const std::u16string& krPrinter, const std::vector<Setting>& krvSettings,
                                  const Paper* kpStartPaper = nullptr) {
    std::vector<BYTE> vDevmode = PrinterDevmode(krPrinter);
    EXPECT_FALSE(vDevmode.empty());
    if (kpStartPaper != nullptr && !vDevmode.empty()) {
      DEVMODEW* pDm = reinterpret_cast<DEVMODEW*>(vDevmode.data());
      pDm->dmPaperSize = kpStartPaper->sId;
      pDm->dmPaperWidth = kpStartPaper->sWidth;
      pDm->dmPaperLength = kpStartPaper->sLength;
      std::memset(pDm->dmFormName, 0, sizeof(pDm->dmFormName));
      std::memcpy(pDm->dmFormName, kpStartPaper->pszForm,
                  sizeof(char16_t) * std::char_traits<char16_t>::length(kpStartPaper->pszForm));
      pDm->dmFields |= DM_PAPERSIZE | DM_FORMNAME;
    }
    if (vDevmode.empty()) return vDevmode;
    HelperPtr apoHelper = NewHelper();
    EXPECT_EQ(apoHelper->CreateDevmodeSessionObject(klFullKey, krPrinter.c_str(),
                                                    reinterpret_cast<DEVMODEW*>(vDevmode.data())),
              S_OK);
    for (const Setting& kroSetting : krvSettings) {
      SCOPED_TRACE(ordantest::Narrow(CXString(kroSetting.pszName)));
      const HRESULT khr = kroSetting.pszValue != nullptr
                              ? apoHelper->SetStringOrKeywordValue(kroSetting.pszName, kroSetting.pszValue)
                              : apoHelper->SetIntValue(kroSetting.pszName, kroSetting.lValue);
      EXPECT_EQ(khr, S_OK) << Reports();
    }
    EXPECT_EQ(apoHelper->Apply(), S_OK) << Reports();
    return vDevmode;
  }
  // A fresh read-only session on the DEVMODE reads the settings back.
  void ExpectSettingsReadBack(const std::u16string& krPrinter, std::vector<BYTE>& rvDevmode,
                              const std::vector<Setting>& krvSettings) {
    HelperPtr apoHelper = NewHelper();
    ASSERT_EQ(apoHelper->CreateDevmodeSessionObject(klReadKey, krPrinter.c_str(),
                                                    reinterpret_cast<DEVMODEW*>(rvDevmode.data())),
              S_OK);
    for (const Setting& kroSetting : krvSettings) {
      SCOPED_TRACE(ordantest::Narrow(CXString(kroSetting.pszName)));
      BOOLEAN fSpecified = 0;
      if (kroSetting.pszValue == nullptr) {
        LONG lValue = 0;
        EXPECT_EQ(apoHelper->GetIntValue(kroSetting.pszName, &lValue, &fSpecified), S_OK);
        EXPECT_EQ(lValue, kroSetting.lValue);
      } else {
        LPCWSTR psz = nullptr;
        EXPECT_EQ(apoHelper->GetStringOrKeywordValue(kroSetting.pszName, &psz, &fSpecified), S_OK) << Reports();
        EXPECT_EQ(Text(psz), kroSetting.pszValue);
      }
      EXPECT_TRUE(fSpecified);
    }
  }
  // A full-key DEVMODE session on the printer's DEVMODE, which rvDevmode holds.
  HelperPtr DevmodeSession(const std::u16string& krPrinter, std::vector<BYTE>& rvDevmode) {
    rvDevmode = PrinterDevmode(krPrinter);
    EXPECT_FALSE(rvDevmode.empty());
    HelperPtr apoHelper = NewHelper();
    EXPECT_EQ(apoHelper->CreateDevmodeSessionObject(klFullKey, krPrinter.c_str(),
                                                    reinterpret_cast<DEVMODEW*>(rvDevmode.data())),
              S_OK);
    return apoHelper;
  }
  // Each refused setting gives its result code and leaves the DEVMODE alone.
  struct Refusal {
    const char16_t* pszName;
    const char16_t* pszValue;
    HRESULT hr;
  };
  void ExpectRefusals(const std::u16string& krPrinter, const std::vector<Refusal>& krvCases, bool fRanges) {
    std::vector<BYTE> vDevmode = PrinterDevmode(krPrinter);
    ASSERT_FALSE(vDevmode.empty());
    HelperPtr apoHelper = NewHelper();
    ASSERT_EQ(apoHelper->CreateDevmodeSessionObject(klFullKey, krPrinter.c_str(),
                                                    reinterpret_cast<DEVMODEW*>(vDevmode.data())),
              S_OK);
    const std::vector<BYTE> kvBefore = vDevmode;
    for (const Refusal& kroCase : krvCases) {
      SCOPED_TRACE(ordantest::Narrow(CXString(kroCase.pszName)) + "=" +
                   ordantest::Narrow(CXString(kroCase.pszValue)));
      EXPECT_EQ(apoHelper->SetStringOrKeywordValue(kroCase.pszName, kroCase.pszValue), kroCase.hr);
    }
    if (fRanges) {
      EXPECT_EQ(apoHelper->SetIntValue(u"kvnd-ms-copies", 0), R::kOutOfRange);
      EXPECT_EQ(apoHelper->SetIntValue(u"kvnd-ms-copies", 1000), R::kOutOfRange);
    }
    EXPECT_EQ(vDevmode, kvBefore);
  }
};

// The main job's copies and two-sided printing: set in one DEVMODE session,
// applied, and read back from the DEVMODE by a fresh session.
TEST_F(OrdanPrintDriverApiSamplePrinterTest, TheJobsCopiesAndSidesReachTheDevmodeAndReadBack) {
  ASSERT_TRUE(WriteAccessKeys(true));
  const std::u16string kstrPrinter = AddConfiguredSamplePrinter();
  const std::vector<Setting> kvSettings = {
      {u"kvnd-ms-copies", nullptr, 2},
      {u"sides", u"two-sided-long-edge", 0},
  };
  std::vector<BYTE> vDevmode = ApplySettings(kstrPrinter, kvSettings);
  ASSERT_FALSE(vDevmode.empty());
  const DEVMODEW* kpDm = reinterpret_cast<const DEVMODEW*>(vDevmode.data());
  EXPECT_EQ(kpDm->dmCopies, 2);
  EXPECT_EQ(kpDm->dmDuplex, 2) << "two-sided, long edge";
  ExpectSettingsReadBack(kstrPrinter, vDevmode, kvSettings);
}

// The main job's user name and job PIN: set in one DEVMODE session, read in
// it, and applied; the DEVMODE holds the PIN in neither ASCII nor UTF-16.
TEST_F(OrdanPrintDriverApiSamplePrinterTest, TheJobsUserNameAndPinAreSetAndThePinNeverReachesTheDevmodeInClear) {
  ASSERT_TRUE(WriteAccessKeys(true));
  const std::u16string kstrPrinter = AddConfiguredSamplePrinter();
  std::vector<BYTE> vDevmode;
  HelperPtr apoHelper = DevmodeSession(kstrPrinter, vDevmode);
  ASSERT_FALSE(HasFailure());
  EXPECT_EQ(apoHelper->SetStringOrKeywordValue(u"user-name.alias", u"alice"), S_OK) << Reports();
  EXPECT_EQ(apoHelper->SetStringOrKeywordValue(u"override-secure-print-pin-and-set-job-type.helper", u"1234"), S_OK)
      << Reports();
  struct Read {
    const char16_t* pszName;
    HRESULT hr;
    const char16_t* pszValue;
  };
  for (const Read& kroRead : {Read{u"user-name.alias", S_OK, u"alice"}, Read{u"kvnd-job-type", S_OK, u"secure-print"},
                              Read{u"override-secure-print-pin-and-set-job-type.helper", R::kWriteOnly, nullptr},
                              Read{u"kvnd-job-password-override", R::kWriteOnly, nullptr}}) {
    SCOPED_TRACE(ordantest::Narrow(CXString(kroRead.pszName)));
    LPCWSTR psz = u"unset";
    BOOLEAN fSpecified = 0;
    EXPECT_EQ(apoHelper->GetStringOrKeywordValue(kroRead.pszName, &psz, &fSpecified), kroRead.hr);
    EXPECT_EQ(Text(psz), kroRead.pszValue != nullptr ? std::u16string(kroRead.pszValue) : Text(nullptr));
  }
  EXPECT_EQ(apoHelper->Apply(), S_OK) << Reports();
  // Unspecifying the PIN of a secure job makes it a normal one again.
  EXPECT_EQ(apoHelper->UnspecifyAttribute(u"override-secure-print-pin-and-set-job-type.helper"), S_OK);
  LPCWSTR pszType = nullptr;
  BOOLEAN fSpecified = 0;
  EXPECT_EQ(apoHelper->GetStringOrKeywordValue(u"kvnd-job-type", &pszType, &fSpecified), S_OK);
  EXPECT_EQ(Text(pszType), u"normal-print");
  const char kszAscii[] = "1234";
  const char16_t kszWide[] = u"1234";
  const BYTE* kpbWide = reinterpret_cast<const BYTE*>(kszWide);
  EXPECT_EQ(std::search(vDevmode.begin(), vDevmode.end(), kszAscii, kszAscii + 4), vDevmode.end());
  EXPECT_EQ(std::search(vDevmode.begin(), vDevmode.end(), kpbWide, kpbWide + 8), vDevmode.end());
}

// A text beyond the length its setting may hold is refused at the set with
// the range error and changes nothing; one at the limit is taken and
// applied.
TEST_F(OrdanPrintDriverApiSamplePrinterTest, AUserNameLongerThanTheSettingHoldsIsRefusedAtTheSet) {
  ASSERT_TRUE(WriteAccessKeys(true));
  const std::u16string kstrPrinter = AddConfiguredSamplePrinter();
  std::vector<BYTE> vDevmode;
  HelperPtr apoHelper = DevmodeSession(kstrPrinter, vDevmode);
  ASSERT_FALSE(HasFailure());
  ASSERT_EQ(apoHelper->SetStringOrKeywordValue(u"user-name.alias", u"alice"), S_OK) << Reports();
  for (const size_t kcch : {size_t(1025), size_t(70000)}) {
    SCOPED_TRACE(kcch);
    EXPECT_EQ(apoHelper->SetStringOrKeywordValue(u"user-name.alias", std::u16string(kcch, u'u').c_str()),
              R::kOutOfRange);
    LPCWSTR psz = nullptr;
    BOOLEAN fSpecified = 0;
    EXPECT_EQ(apoHelper->GetStringOrKeywordValue(u"user-name.alias", &psz, &fSpecified), S_OK);
    EXPECT_EQ(Text(psz), u"alice");
  }
  EXPECT_EQ(apoHelper->Apply(), S_OK) << Reports();
  const std::u16string kstrLongest(1024, u'u');
  EXPECT_EQ(apoHelper->SetStringOrKeywordValue(u"user-name.alias", kstrLongest.c_str()), S_OK) << Reports();
  EXPECT_EQ(apoHelper->Apply(), S_OK) << Reports();
  ExpectSettingsReadBack(kstrPrinter, vDevmode, {{u"user-name.alias", kstrLongest.c_str(), 0}});
}

// The main job's page size, watermark and user name: set in one DEVMODE
// session, applied, and read back from the DEVMODE by a fresh session, which
// loads the DEVMODE's own settings and not only its public fields.
TEST_F(OrdanPrintDriverApiSamplePrinterTest, ThePageSizeWatermarkAndUserNameReachTheDevmodeAndReadBack) {
  ASSERT_TRUE(WriteAccessKeys(true));
  const std::u16string kstrPrinter = AddConfiguredSamplePrinter();
  const std::vector<Setting> kvSettings = {
      {u"media-size-name", u"iso-a4", 0},
      {u"kvnd-watermark", u"1", 0},
      {u"user-name.alias", u"alice", 0},
  };
  std::vector<BYTE> vDevmode = ApplySettings(kstrPrinter, kvSettings);
  ASSERT_FALSE(vDevmode.empty());
  EXPECT_EQ(reinterpret_cast<const DEVMODEW*>(vDevmode.data())->dmPaperSize, 9) << "A4";
  ExpectSettingsReadBack(kstrPrinter, vDevmode, kvSettings);
}

// The print-time model of the applied DEVMODE keeps the job's choices: it
// loads the DEVMODE's own settings before it writes the DEVMODE back, so
// the watermark, the user name and the paper reach the job.
TEST_F(OrdanPrintDriverApiSamplePrinterTest, ThePrintTimeModelKeepsTheAppliedSettings) {
  ASSERT_TRUE(WriteAccessKeys(true));
  const std::u16string kstrPrinter = AddConfiguredSamplePrinter();
  const Paper koLetter{1, 2159, 2794, u"Letter"};
  std::vector<BYTE> vDevmode = ApplySettings(
      kstrPrinter, {{u"media-size-name", u"iso-a4", 0}, {u"kvnd-watermark", u"1", 0}, {u"user-name.alias", u"alice", 0}},
      &koLetter);
  ASSERT_FALSE(vDevmode.empty());
  // The watermark's value as Apply stored it.
  XDevmode oApplied;
  oApplied.Initialize(reinterpret_cast<DEVMODEW*>(vDevmode.data()));
  bool fFound = false;
  const LONG klWatermark = oApplied.GetAttributeBytesIndexedListRef().GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_WATERMARK), &fFound);
  ASSERT_TRUE(fFound);
  HANDLE h = nullptr;
  ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(kstrPrinter.c_str()), &h, nullptr));
  std::unique_ptr<WorkflowObjectWithReusableDataModel> apoModel(OrdanUiInstantiateDataModelAndValidatePrintTimeDevmode(
      h, reinterpret_cast<DEVMODEW*>(vDevmode.data()), nullptr));
  ASSERT_NE(apoModel, nullptr);
  XDevmode& roValidated = *static_cast<XDevmode*>(apoModel->GetXDevmode());
  ASSERT_NE(roValidated.GetPPublicDevmode(), nullptr);
  EXPECT_EQ(roValidated.GetPPublicDevmode()->dmPaperSize, 9) << "A4";
  const AttributeBytesIndexedList& kroItem = roValidated.GetAttributeBytesIndexedListRef();
  fFound = false;
  EXPECT_EQ(kroItem.GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_WATERMARK), &fFound), klWatermark) << "kvnd-watermark";
  EXPECT_TRUE(fFound);
  EXPECT_EQ(Text(kroItem.GetStringValue(AttributeBytesFeatureId(DataModelIds::FEAT_USER_NAME_OVERRIDE)).GetLpcwstr()), u"alice");
  apoModel.reset();
  ClosePrinter(h);
}

// "media-size-name", which no data source of the printer offers, chooses the
// job's page size: after Apply the DEVMODE's paper is that size, whatever
// paper the DEVMODE had (the user's country's or an application's).
TEST_F(OrdanPrintDriverApiSamplePrinterTest, TheSizeNameChoosesTheDevmodesPaperWhateverItsPaperWas) {
  ASSERT_TRUE(WriteAccessKeys(true));
  const std::u16string kstrPrinter = AddConfiguredSamplePrinter();
  const Paper koLetter{1, 2159, 2794, u"Letter"};
  const Paper koA4{9, 2100, 2970, u"A4"};
  struct Case {
    const char16_t* pszCountry;  // the user's country: 1 letter paper, 49 A4
    const Paper* kpStart;
    const char16_t* pszSize;
    const Paper* kpPaper;
  };
  for (const Case& kroCase :
       {Case{u"1", &koLetter, u"iso-a4", &koA4}, Case{u"49", &koA4, u"iso-a4", &koA4},
        Case{u"49", &koA4, u"na-letter", &koLetter}, Case{u"1", &koLetter, u"na-letter", &koLetter},
        Case{u"49", &koLetter, u"iso-a4", &koA4}}) {
    SCOPED_TRACE(ordantest::Narrow(CXString(kroCase.pszCountry)) + ": " +
                 ordantest::Narrow(CXString(kroCase.kpStart->pszForm)) + " to " +
                 ordantest::Narrow(CXString(kroCase.pszSize)));
    plat::SetLocaleInfoForTesting(LOCALE_ICOUNTRY, kroCase.pszCountry);
    std::vector<BYTE> vDevmode = ApplySettings(kstrPrinter, {{u"media-size-name", kroCase.pszSize, 0}}, kroCase.kpStart);
    ASSERT_FALSE(vDevmode.empty());
    const DEVMODEW* kpDm = reinterpret_cast<const DEVMODEW*>(vDevmode.data());
    EXPECT_EQ(kpDm->dmPaperSize, kroCase.kpPaper->sId);
    EXPECT_NE(kpDm->dmFields & DM_PAPERSIZE, 0u);
    EXPECT_EQ(kpDm->dmPaperWidth, kroCase.kpPaper->sWidth);
    EXPECT_EQ(kpDm->dmPaperLength, kroCase.kpPaper->sLength);
    // The size name reads back as the application's page size it stands for.
    ExpectSettingsReadBack(kstrPrinter, vDevmode,
                           {{u"media-size-name", kroCase.pszSize, 0},
                            {u"kvnd-application-col/media-col/kvnd-media-size-option", kroCase.pszSize, 0}});
  }
  plat::ResetLocaleInfoForTesting();
  // The size name is supported, with the printer's page sizes among its
  // values (the application's size also offers the mixed-sizes value).
  std::vector<BYTE> vDevmode = PrinterDevmode(kstrPrinter);
  ASSERT_FALSE(vDevmode.empty());
  HelperPtr apoHelper = NewHelper();
  ASSERT_EQ(apoHelper->CreateDevmodeSessionObject(klReadKey, kstrPrinter.c_str(),
                                                  reinterpret_cast<DEVMODEW*>(vDevmode.data())),
            S_OK);
  BOOLEAN fSupported = 0;
  EXPECT_EQ(apoHelper->IsFeatureSupported(u"media-size-name", &fSupported), S_OK);
  EXPECT_TRUE(fSupported);
  LPCWSTR* ppszValues = nullptr;
  LONG lCount = 0;
  ASSERT_EQ(apoHelper->GetSupportedKeywordValues(u"media-size-name", &ppszValues, &lCount), S_OK);
  std::vector<std::u16string> vValues;
  for (LONG i = 0; i < lCount; ++i) vValues.emplace_back(ppszValues[i]);
  for (const char16_t* kpszSize : {u"na-letter", u"iso-a4"})
    EXPECT_NE(std::find(vValues.begin(), vValues.end(), kpszSize), vValues.end()) << ordantest::Narrow(CXString(kpszSize));
  EXPECT_EQ(std::find(vValues.begin(), vValues.end(), u"iso-a3"), vValues.end());
  // The mixed-sizes value is listed by its keyword, once, and no value by an
  // empty text; the keyword reads back after a set.
  EXPECT_EQ(std::count(vValues.begin(), vValues.end(), u"Mixed_Sizes"), 1);
  EXPECT_EQ(std::count(vValues.begin(), vValues.end(), u""), 0);
  ASSERT_EQ(apoHelper->GetSupportedKeywordValues(u"kvnd-application-col/media-col/kvnd-media-size-option",
                                                 &ppszValues, &lCount),
            S_OK);
  std::vector<std::u16string> vOptions;
  for (LONG i = 0; i < lCount; ++i) vOptions.emplace_back(ppszValues[i]);
  EXPECT_EQ(std::count(vOptions.begin(), vOptions.end(), u""), 0);
  EXPECT_EQ(std::count(vOptions.begin(), vOptions.end(), u"Mixed_Sizes"), 1);
}

// A setting the interface refuses names its reason, as the main job's
// "--setting name=value" prints it.
TEST_F(OrdanPrintDriverApiSamplePrinterTest, RefusedSettingsGiveTheirResultCodes) {
  ASSERT_TRUE(WriteAccessKeys(true));
  const std::u16string kstrPrinter = AddConfiguredSamplePrinter();
  ExpectRefusals(kstrPrinter,
                 {
                     {u"no-such-setting", u"1", R::kUnknownAttribute},
                     {u"no-such.alias", u"1", R::kUnknownAttribute},
                     {u"sides/no-such-segment", u"x", R::kUnknownAttribute},
                     {u"sides", u"three-sided", R::kUnknownValue},
                     {u"media-col/kvnd-media-size-option", u"no-such-size", R::kUnknownValue},
                     {u"media-col/kvnd-media-size-option", u"iso-a3", R::kUnsupportedValue},
                     {u"media-size-name", u"iso-a3", R::kUnsupportedValue},
                     {u"kvnd-watermark", u"999", R::kUnknownValue},
                     {u"kvnd-ms-copies", u"2", R::kWrongValueType},
                 },
                 true);
}

// A size name no page size has is refused: the application's page size it
// stands for takes sizes by name (an application's own forms), so the name
// is a value the printer does not support, not an unknown one.
TEST_F(OrdanPrintDriverApiSamplePrinterTest, UnknownPageSizesAreRefused) {
  ASSERT_TRUE(WriteAccessKeys(true));
  const std::u16string kstrPrinter = AddConfiguredSamplePrinter();
  ExpectRefusals(kstrPrinter,
                 {{u"media-size-name", u"no-such-size", R::kUnsupportedValue},
                  {u"kvnd-application-col/media-col/media-size-name", u"no-such-size", R::kUnsupportedValue},
                  {u"media-col/media-size-name", u"iso-a3", R::kUnsupportedValue}},
                 false);
}

// The main job's watermark: chosen by its number among the user's
// watermarks, read in the session and applied.
TEST_F(OrdanPrintDriverApiSamplePrinterTest, TheJobsWatermarkIsChosenByItsNumber) {
  ASSERT_TRUE(WriteAccessKeys(true));
  const std::u16string kstrPrinter = AddConfiguredSamplePrinter();
  std::vector<BYTE> vDevmode;
  HelperPtr apoHelper = DevmodeSession(kstrPrinter, vDevmode);
  ASSERT_FALSE(HasFailure());
  EXPECT_EQ(apoHelper->SetStringOrKeywordValue(u"kvnd-watermark", u"1"), S_OK) << Reports();
  EXPECT_EQ(apoHelper->SetStringOrKeywordValue(u"kvnd-watermark", u"999"), R::kUnknownValue);
  LPCWSTR psz = nullptr;
  BOOLEAN fSpecified = 0;
  EXPECT_EQ(apoHelper->GetStringOrKeywordValue(u"kvnd-watermark", &psz, &fSpecified), S_OK);
  EXPECT_EQ(Text(psz), u"1");
  EXPECT_TRUE(fSpecified);
  // Read or set as another type, the watermark answers the caller's
  // mistake by its code, never by a box.
  {
    std::vector<std::u16string> vBoxes;
    const plat::MessageBoxPresenter kfnPrevious = plat::SetMessageBoxPresenter([&](const plat::MessageBoxRequest& kr) {
      vBoxes.push_back(kr.strText);
      return IDOK;
    });
    BOOLEAN fValue = 0;
    LONG lValue = 0;
    const struct {
      const char* pszCase;
      HRESULT hrActual;
    } kaWrongTypes[] = {
        {"get Boolean", apoHelper->GetBooleanValue(u"kvnd-watermark", &fValue, &fSpecified)},
        {"set Boolean", apoHelper->SetBooleanValue(u"kvnd-watermark", 1)},
        {"get integer", apoHelper->GetIntValue(u"kvnd-watermark", &lValue, &fSpecified)},
        {"set integer", apoHelper->SetIntValue(u"kvnd-watermark", 1)},
    };
    plat::SetMessageBoxPresenter(kfnPrevious);
    for (const auto& kroCase : kaWrongTypes) EXPECT_EQ(kroCase.hrActual, R::kWrongValueType) << kroCase.pszCase;
    EXPECT_TRUE(vBoxes.empty()) << ordantest::Narrow(CXString(vBoxes.front().c_str()));
  }
  EXPECT_EQ(apoHelper->Apply(), S_OK) << Reports();
  // The DEVMODE's model settings carry it for the print-time code.
  XDevmode oXDevmode;
  oXDevmode.Initialize(reinterpret_cast<DEVMODEW*>(vDevmode.data()));
  const ByteBuffer* kpbufItem = oXDevmode.FindItem(DEVMODE_KEY_DATAMODEL_DATA);
  ASSERT_NE(kpbufItem, nullptr);
  AttributeBytesRawList oRaw;
  PersistentAttributes(*kpbufItem, false, nullptr)
      .GetAttributeBytesListForNameSpace(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oRaw);
  AttributeBytesIndexedList oItem;
  oItem.ImportFromRawList(oRaw);
  EXPECT_NE(oItem.GetAttributeBytesPtr(AttributeBytesFeatureId(DataModelIds::FEAT_WATERMARK)), nullptr) << "kvnd-watermark";
}

}  // namespace ordanprintdriverapitest


namespace ordanprintdriverapitest {

// A DEVMODE session on the configured sample printer, for the queries.
class OrdanPrintDriverApiQueryTest : public OrdanPrintDriverApiSamplePrinterTest {
 protected:
  void SetUp() override {
    OrdanPrintDriverApiSamplePrinterTest::SetUp();
    ASSERT_TRUE(WriteAccessKeys(true));
    m_strPrinter = AddConfiguredSamplePrinter();
    m_vDevmode = PrinterDevmode(m_strPrinter);
    ASSERT_FALSE(m_vDevmode.empty());
    m_apoHelper = NewHelper();
    ASSERT_EQ(m_apoHelper->CreateDevmodeSessionObject(klFullKey, m_strPrinter.c_str(),
                                                      reinterpret_cast<DEVMODEW*>(m_vDevmode.data())),
              S_OK);
  }
  void TearDown() override {
    m_apoHelper.reset();
    OrdanPrintDriverApiSamplePrinterTest::TearDown();
  }
  std::u16string m_strPrinter;
  std::vector<BYTE> m_vDevmode;
  HelperPtr m_apoHelper;
};

// The limits of a setting: the job PIN helper's are the job password's; a
// helper, a Boolean or an option has none.
TEST_F(OrdanPrintDriverApiQueryTest, LimitsAndCharactersAreThoseOfTheSettingsCapabilities) {
  struct Limits {
    const char16_t* pszName;
    HRESULT hr;
    LONG lMinimum, lMaximum;
  };
  for (const Limits& kroCase : {
           Limits{u"override-secure-print-pin-and-set-job-type.helper", S_OK, 4, 8},
           Limits{u"job-password", S_OK, 4, 8},
           Limits{u"kvnd-ms-copies", S_OK, 1, 999},
           Limits{u"n-up.helper", R::kWrongValueType, -1, -1},
           Limits{u"user-name.alias", R::kWrongValueType, -1, -1},
           Limits{u"sides", R::kWrongValueType, -1, -1},
           Limits{u"kvnd-watermark", R::kWrongValueType, -1, -1},
           Limits{u"kvnd-job-name-override", R::kUnsupportedFeature, -1, -1},
           Limits{u"sides/no-such-segment", R::kUnknownAttribute, -1, -1},
       }) {
    SCOPED_TRACE(ordantest::Narrow(CXString(kroCase.pszName)));
    LONG lMinimum = -1, lMaximum = -1;
    EXPECT_EQ(m_apoHelper->GetSupportedIntValues(kroCase.pszName, &lMinimum, &lMaximum), kroCase.hr);
    EXPECT_EQ(lMinimum, kroCase.lMinimum);
    EXPECT_EQ(lMaximum, kroCase.lMaximum);
  }
  LONG l = 0;
  EXPECT_EQ(m_apoHelper->GetSupportedIntValues(nullptr, &l, &l), E_FAIL);
  EXPECT_EQ(m_apoHelper->GetSupportedIntValues(u"kvnd-ms-copies", nullptr, &l), E_FAIL);
  LPCWSTR psz = nullptr;
  EXPECT_EQ(m_apoHelper->GetSupportedCharacters(u"override-secure-print-pin-and-set-job-type.helper", &psz), S_OK);
  EXPECT_EQ(Text(psz), u"0123456789");
  EXPECT_EQ(m_apoHelper->GetSupportedCharacters(u"kvnd-ms-copies", &psz), R::kWrongValueType);
  EXPECT_EQ(m_apoHelper->GetSupportedCharacters(u"kvnd-ms-copies", nullptr), E_FAIL);
  // The PIN helper is there where a job can be a secure one.
  BOOLEAN fSupported = 0;
  EXPECT_EQ(m_apoHelper->IsFeatureSupported(u"override-secure-print-pin-and-set-job-type.helper", &fSupported), S_OK);
  EXPECT_TRUE(fSupported);
  // Both bounds of a range are in it.
  EXPECT_EQ(m_apoHelper->SetIntValue(u"kvnd-ms-copies", 1), S_OK);
  EXPECT_EQ(m_apoHelper->SetIntValue(u"kvnd-ms-copies", 999), S_OK);
  EXPECT_EQ(m_apoHelper->SetIntValue(u"kvnd-ms-copies", 1000), R::kOutOfRange);
  // A list of attributes leaves out the vendor's own members.
  LPCWSTR* ppsz = nullptr;
  LONG lCount = 0;
  ASSERT_EQ(m_apoHelper->GetSupportedKeywordValues(u"media-col", &ppsz, &lCount), S_OK);
  EXPECT_EQ(std::vector<std::u16string>(ppsz, ppsz + lCount), (std::vector<std::u16string>{u"input-tray"}));
}

// An installable option answers alike by its alias and by its path; one the
// printer does not have is no failure of the support test.
TEST_F(OrdanPrintDriverApiQueryTest, AnInstallableOptionAnswersAlikeByAliasAndPath) {
  for (const char16_t* kpszName : {u"installable-output-delivery-unit.alias",
                                   u"installable-options-actual-col/installable-output-delivery-unit-actual",
                                   u"accounting-fdi-option-selection.helper"}) {
    SCOPED_TRACE(ordantest::Narrow(CXString(kpszName)));
    BOOLEAN fSupported = 1;
    EXPECT_EQ(m_apoHelper->IsFeatureSupported(kpszName, &fSupported), S_OK);
    EXPECT_FALSE(fSupported);
    LPCWSTR* ppsz = nullptr;
    LONG lCount = -1;
    EXPECT_EQ(m_apoHelper->GetSupportedKeywordValues(kpszName, &ppsz, &lCount), R::kUnsupportedFeature);
    EXPECT_EQ(lCount, 0);
  }
  BOOLEAN fSupported = 1;
  EXPECT_EQ(m_apoHelper->IsFeatureSupported(u"installable-options-actual-col/no-such-option", &fSupported),
            R::kUnknownAttribute);
  EXPECT_FALSE(fSupported);
  // The advertised list ends with the 31 installable aliases.
  LPCWSTR* ppszNames = nullptr;
  LONG lCount = 0;
  ASSERT_EQ(m_apoHelper->GetSupportedFeatures(u"all", &ppszNames, &lCount), S_OK);
  const std::vector<std::u16string> kvNames(ppszNames, ppszNames + lCount);
  EXPECT_EQ(std::count(kvNames.begin(), kvNames.end(), u"installable-output-delivery-unit.alias"), 0);
  EXPECT_EQ(std::count(kvNames.begin(), kvNames.end(), u"override-secure-print-pin-and-set-job-type.helper"), 1);
}

}  // namespace ordanprintdriverapitest

namespace ordanprintdriverapitest {

// Device data that offers what the helpers with a vocabulary of their own
// need: a colour adjustment set with two custom colours, a banner page that
// can also be printed at both ends, N-up layouts with outlines, adaptive
// learning and an accounting system selection among the installed options.
class HelperFeaturesDevice : public DataSource {
 public:
  explicit HelperFeaturesDevice(bool fStaplingCapable = true) : m_fStaplingCapable(fStaplingCapable) {}
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegrator) override {
    ICapabilitiesIntegrator& roCaps = roIntegrator.GetCapabilitiesIntegrator();
    const struct {
      const char16_t* pszPath;
      std::vector<const char16_t*> vValues;
    } kaOptions[] = {
        {u"color-adjustment-set", {u"automatic", u"monochrome-grayscale", u"vivid-rgb", u"lcd-rgb"}},
        {u"job-sheets", {u"none", u"job-start-sheet", u"job-both-sheets"}},
        {u"kvnd-page-layout", {u"1-up", u"2-up", u"4-up"}},
        {u"kvnd-page-layout-outlines", {u"off", u"on"}},
        {u"kvnd-priv-ui-al-job-type", {}},
        {u"kvnd-dev-accounting-prompt-option", {u"every-job", u"never"}},
        {u"kvnd-job-account-type", {u"general-account", u"default-group-account"}},
        {u"installable-options-actual-col/kvnd-dev-job-accounting-system-selection",
         {u"none", u"standard", u"accounting-fennick-account-only", u"accounting-fennick-user-and-account"}},
        {u"installable-options-actual-col/kvnd-dev-job-accounting-fdi-option-selection", {u"not-installed"}},
        {u"kvnd-device-staple", {m_fStaplingCapable ? u"stapling-capable" : u"not-stapling-capable"}},
        {u"installable-options-actual-col/installable-output-delivery-unit-actual",
         {u"office-finisher", u"standard-finisher"}},
        {u"kvnd-fit-to-new-size", {u"na-letter", u"iso-a4"}},
        {u"kvnd-effective-col/media-col/media-type", {u"stationery", u"transparency"}},
        {u"media-col/media-type", {u"stationery", u"transparency"}},
        {u"kvnd-ui-finshing-simple-staple", {u"kvnd-20", u"kvnd-2001", u"kvnd-2002"}},
        {u"kvnd-ui-finshing-2-staples", {u"kvnd-28", u"kvnd-29"}},
        {u"kvnd-ui-finshing-4-staples", {u"kvnd-41", u"kvnd-42"}},
    };
    FeatureIdList oJob;
    for (const auto& kroOption : kaOptions) {
      const SettingIdentifier koSetting = Setting(kroOption.pszPath);
      if (koSetting.GetNumberOfComponents() == 1) oJob.AddFeature(koSetting.GetFeatureIdByRef().GetFeatureEnum());
      std::vector<ValueId> vValues;
      for (const char16_t* kpszValue : kroOption.vValues)
        vValues.emplace_back(koSetting.GetFeatureIdByRef(), CXString(kpszValue));
      if (!vValues.empty()) roCaps.AddOptionsCapability(koSetting, vValues, true);
    }
    const SettingIdentifier koOptions = Setting(u"installable-options-actual-col");
    oJob.AddFeature(koOptions.GetFeatureIdByRef().GetFeatureEnum());
    for (const char16_t* kpszPath : {u"kvnd-job-accounting-user-id", u"kvnd-job-account-id"})
      oJob.AddFeature(Setting(kpszPath).GetFeatureIdByRef().GetFeatureEnum());
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(), oJob, true);
    for (const char16_t* kpszMember : {u"kvnd-dev-job-accounting-system-selection",
                                       u"kvnd-dev-job-accounting-fdi-option-selection",
                                       u"installable-output-delivery-unit-actual"})
      roCaps.AddSupportedFeatureCapability(koOptions, Setting(kpszMember).GetFeatureIdByRef(), true);
    // Media types of the printed page, the user's own names among them, and
    // of the job, as a device offers them: the media handler keeps the two in
    // step, and a page's type without the job's would be derived away.
    const SettingIdentifier koMedia = Setting(u"kvnd-effective-col/media-col");
    const FeatureId koMediaType = Setting(u"media-type").GetFeatureIdByRef();
    roCaps.AddSupportedFeatureCapability(koMedia, koMediaType, true);
    roCaps.AddFeatureSupportingUserDefinedValuesCapability(koMedia, koMediaType, true);
    roCaps.AddSupportedFeatureCapability(Setting(u"media-col"), koMediaType, true);
  }
  void UpdateCurrentSettings(FeatureServices&) override {}

 private:
  bool m_fStaplingCapable;
  static SettingIdentifier Setting(const char16_t* kpszPath) {
    SettingIdentifier oSetting;
    EXPECT_TRUE(AttributeStringConverter().CreateFeatureIdWithContextFromAttributeString(CXString(kpszPath), oSetting))
        << ordantest::Narrow(CXString(kpszPath));
    return oSetting;
  }
};

class OrdanPrintDriverApiHelperTest : public OrdanPrintDriverApiSamplePrinterTest {
 protected:
  void SetUp() override {
    OrdanPrintDriverApiSamplePrinterTest::SetUp();
    ASSERT_TRUE(WriteAccessKeys(true));
    m_strPrinter = AddConfiguredSamplePrinter(&m_oDevice);
    m_vDevmode = PrinterDevmode(m_strPrinter);
    ASSERT_FALSE(m_vDevmode.empty());
    m_apoHelper = NewHelper();
    ASSERT_EQ(m_apoHelper->CreateDevmodeSessionObject(klFullKey, m_strPrinter.c_str(),
                                                      reinterpret_cast<DEVMODEW*>(m_vDevmode.data())),
              S_OK);
  }
  void TearDown() override {
    m_apoHelper.reset();
    OrdanPrintDriverApiSamplePrinterTest::TearDown();
  }
  std::vector<std::u16string> Values(const char16_t* kpszName, HRESULT hrExpected = S_OK) {
    LPCWSTR* ppsz = nullptr;
    LONG lCount = 0;
    EXPECT_EQ(m_apoHelper->GetSupportedKeywordValues(kpszName, &ppsz, &lCount), hrExpected);
    if (ppsz == nullptr) return {};
    EXPECT_EQ(ppsz[lCount], nullptr);
    return std::vector<std::u16string>(ppsz, ppsz + lCount);
  }
  std::u16string Get(const char16_t* kpszName, HRESULT hrExpected = S_OK, BOOLEAN* pfSpecified = nullptr) {
    LPCWSTR psz = nullptr;
    BOOLEAN fSpecified = 0;
    EXPECT_EQ(m_apoHelper->GetStringOrKeywordValue(kpszName, &psz, &fSpecified), hrExpected) << Reports();
    if (pfSpecified != nullptr) *pfSpecified = fSpecified;
    return Text(psz);
  }
  HelperFeaturesDevice m_oDevice;
  std::u16string m_strPrinter;
  std::vector<BYTE> m_vDevmode;
  HelperPtr m_apoHelper;
};

// Output colour: the custom colours are one keyword, which cannot be set.
TEST_F(OrdanPrintDriverApiHelperTest, OutputColorListsCustomColoursOnceAndRefusesThem) {
  EXPECT_EQ(Values(u"output-color.helper"),
            (std::vector<std::u16string>{u"automatic-color-output", u"force-mono-output", u"custom-color-output"}));
  struct Case {
    const char16_t* pszSet;
    HRESULT hr;
    const char16_t* pszModel;  // "color-adjustment-set" afterwards
  };
  for (const Case& kroCase : {Case{u"force-mono-output", S_OK, u"monochrome-grayscale"},
                              Case{u"custom-color-output", R::kCustomColorOutput, u"monochrome-grayscale"},
                              Case{u"automatic-color-output", S_OK, u"automatic"},
                              Case{u"no-such-colour", R::kUnsupportedValue, u"automatic"}}) {
    SCOPED_TRACE(ordantest::Narrow(CXString(kroCase.pszSet)));
    EXPECT_EQ(m_apoHelper->SetStringOrKeywordValue(u"output-color.helper", kroCase.pszSet), kroCase.hr);
    EXPECT_EQ(Get(u"color-adjustment-set"), kroCase.pszModel);
  }
  EXPECT_EQ(m_apoHelper->SetStringOrKeywordValue(u"color-adjustment-set", u"vivid-rgb"), S_OK);
  EXPECT_EQ(Get(u"output-color.helper"), u"custom-color-output");
  EXPECT_EQ(m_apoHelper->UnspecifyAttribute(u"output-color.helper"), E_FAIL);
  BOOLEAN fSupported = 0;
  EXPECT_EQ(m_apoHelper->IsFeatureSupported(u"output-color.helper", &fSupported), S_OK);
  EXPECT_TRUE(fSupported);
}

// Banner page: "on" and "off" over the job's sheets; a sheet at both ends
// has no helper keyword.
TEST_F(OrdanPrintDriverApiHelperTest, BannerPageTranslatesTheJobSheets) {
  EXPECT_EQ(Values(u"banner-page.helper"), (std::vector<std::u16string>{u"off", u"on"}));
  BOOLEAN fSpecified = 1;
  EXPECT_EQ(Get(u"banner-page.helper", S_OK, &fSpecified), u"off");
  EXPECT_FALSE(fSpecified);
  EXPECT_EQ(m_apoHelper->SetStringOrKeywordValue(u"banner-page.helper", u"on"), S_OK);
  EXPECT_EQ(Get(u"job-sheets"), u"job-start-sheet");
  EXPECT_EQ(Get(u"banner-page.helper", S_OK, &fSpecified), u"on");
  EXPECT_TRUE(fSpecified);
  EXPECT_EQ(m_apoHelper->SetStringOrKeywordValue(u"banner-page.helper", u"both"), R::kUnknownValue);
  EXPECT_EQ(m_apoHelper->SetStringOrKeywordValue(u"job-sheets", u"job-both-sheets"), S_OK);
  Get(u"banner-page.helper", R::kUnsupportedValue);
  EXPECT_EQ(m_apoHelper->UnspecifyAttribute(u"banner-page.helper"), S_OK);
  EXPECT_EQ(Get(u"banner-page.helper", S_OK, &fSpecified), u"off");
  EXPECT_FALSE(fSpecified);
}

// N-up: a layout and its outlines; "1-up" has no border form.
TEST_F(OrdanPrintDriverApiHelperTest, NUpSetsTheLayoutAndItsOutlines) {
  EXPECT_EQ(Values(u"n-up.helper"),
            (std::vector<std::u16string>{u"1-up", u"2-up", u"4-up", u"2-up-border", u"4-up-border"}));
  struct Case {
    const char16_t* pszSet;
    HRESULT hr;
    const char16_t* pszRead;
  };
  for (const Case& kroCase : {Case{u"4-up-border", S_OK, u"4-up-border"}, Case{u"4-up", S_OK, u"4-up"},
                              Case{u"1-up-border", R::kUnknownValue, u"4-up"},
                              Case{u"16-up", R::kUnsupportedValue, u"4-up"}, Case{u"2-up-border", S_OK, u"2-up-border"}}) {
    SCOPED_TRACE(ordantest::Narrow(CXString(kroCase.pszSet)));
    EXPECT_EQ(m_apoHelper->SetStringOrKeywordValue(u"n-up.helper", kroCase.pszSet), kroCase.hr);
    EXPECT_EQ(Get(u"n-up.helper"), kroCase.pszRead);
  }
  EXPECT_EQ(m_apoHelper->UnspecifyAttribute(u"n-up.helper"), E_FAIL);
  LONG l = 0;
  EXPECT_EQ(m_apoHelper->GetSupportedIntValues(u"n-up.helper", &l, &l), R::kWrongValueType);
}

// Adaptive learning lives in the user's registry, written at once.
TEST_F(OrdanPrintDriverApiHelperTest, AdaptiveLearningReadsEnabledUntilTheUserChoosesOtherwise) {
  EXPECT_EQ(Get(u"adaptive-learning.helper"), u"enable-both-jobs");
  EXPECT_EQ(Values(u"adaptive-learning.helper"),
            (std::vector<std::u16string>{u"enable-both-jobs", u"disable-both-jobs", u"disable-repeated-job",
                                         u"disable-complex-job"}));
  EXPECT_EQ(m_apoHelper->SetStringOrKeywordValue(u"adaptive-learning.helper", u"disable-complex-job"), S_OK);
  EXPECT_EQ(m_apoHelper->SetStringOrKeywordValue(u"adaptive-learning.helper", u"sometimes"), R::kUnsupportedValue);
  // A second object reads what the first wrote, without Apply.
  HelperPtr apoOther = NewHelper();
  ASSERT_EQ(apoOther->CreateDevmodeSessionObject(klReadKey, m_strPrinter.c_str(),
                                                 reinterpret_cast<DEVMODEW*>(m_vDevmode.data())),
            S_OK);
  LPCWSTR psz = nullptr;
  BOOLEAN fSpecified = 0;
  EXPECT_EQ(apoOther->GetStringOrKeywordValue(u"adaptive-learning.helper", &psz, &fSpecified), S_OK);
  EXPECT_EQ(Text(psz), u"disable-complex-job");
  EXPECT_TRUE(fSpecified);
  EXPECT_EQ(m_apoHelper->UnspecifyAttribute(u"adaptive-learning.helper"), S_OK);
  EXPECT_EQ(Get(u"adaptive-learning.helper"), u"disable-both-jobs");
}

// Accounting system selection: a request word picks the first system the
// device offers; a selection starts the accounting choices afresh.
TEST_F(OrdanPrintDriverApiHelperTest, AnAccountingSelectionResetsTheAccountingChoices) {
  EXPECT_EQ(m_apoHelper->SetStringOrKeywordValue(u"accounting-prompt-option.helper", u"every-job"), S_OK);
  EXPECT_EQ(m_apoHelper->SetStringOrKeywordValue(u"accounting-account-id-type.helper", u"general-account"), S_OK);
  EXPECT_EQ(m_apoHelper->SetStringOrKeywordValue(u"accounting-user-id.helper", u"u1"), S_OK);
  EXPECT_EQ(m_apoHelper->SetStringOrKeywordValue(u"accounting-system-selection.helper", u"generic-accountid.helper"),
            S_OK);
  EXPECT_EQ(Get(u"accounting-system-selection.helper"), u"accounting-fennick-user-and-account");
  EXPECT_EQ(Get(u"accounting-prompt-option.helper"), u"never");
  EXPECT_EQ(Get(u"accounting-account-id-type.helper"), u"default-group-account");
  EXPECT_EQ(Get(u"accounting-fdi-option-selection.helper"), u"not-installed");
  BOOLEAN fSpecified = 1;
  LPCWSTR psz = nullptr;
  EXPECT_EQ(m_apoHelper->GetStringOrKeywordValue(u"accounting-user-id.helper", &psz, &fSpecified), R::kWriteOnly);
  EXPECT_EQ(psz, nullptr);
  EXPECT_EQ(m_apoHelper->SetStringOrKeywordValue(u"accounting-system-selection.helper", u"generic-billing.helper"),
            R::kUnsupportedValue);
  EXPECT_EQ(m_apoHelper->SetStringOrKeywordValue(u"accounting-system-selection.helper", u"network"),
            R::kUnsupportedValue);
  EXPECT_EQ(Values(u"accounting-system-selection.helper"),
            (std::vector<std::u16string>{u"none", u"standard", u"accounting-fennick-account-only",
                                         u"accounting-fennick-user-and-account"}));
  BOOLEAN fSupported = 0;
  EXPECT_EQ(m_apoHelper->IsFeatureSupported(u"accounting-system-selection.helper", &fSupported), S_OK);
  EXPECT_TRUE(fSupported);
  EXPECT_EQ(m_apoHelper->UnspecifyAttribute(u"accounting-system-selection.helper"), S_OK);
}

// Stapling: each keyword goes to the one feature of its family; "no-staple"
// clears them all and is listed once.
TEST_F(OrdanPrintDriverApiHelperTest, StaplingSetsTheFeatureOfItsFamilyOnly) {
  BOOLEAN fSupported = 0;
  EXPECT_EQ(m_apoHelper->IsFeatureSupported(u"stapling.helper", &fSupported), S_OK);
  EXPECT_TRUE(fSupported);
  EXPECT_EQ(Values(u"stapling.helper"),
            (std::vector<std::u16string>{u"no-staple", u"one-staple", u"multi-staple", u"two-staple-left",
                                         u"two-staple-top", u"four-staple-top", u"four-staple-right"}));
  EXPECT_EQ(Get(u"stapling.helper"), u"no-staple");
  struct Case {
    const char16_t* pszSet;
    HRESULT hr;
    const char16_t* pszRead;
    const char16_t* pszSimple;  // the simple-staple feature afterwards
    const char16_t* pszTwo;     // the 2-staples feature
  };
  for (const Case& kroCase : {
           Case{u"two-staple-top", S_OK, u"two-staple-top", u"unspecified", u"kvnd-29"},
           Case{u"four-staple-right", S_OK, u"two-staple-top", u"unspecified", u"kvnd-29"},
           Case{u"no-staple", S_OK, u"no-staple", u"unspecified", u"unspecified"},
           Case{u"multi-staple-left", S_OK, u"multi-staple", u"kvnd-2001", u"unspecified"},
           Case{u"one-staple-top-center", R::kUnsupportedFeature, u"multi-staple", u"kvnd-2001", u"unspecified"},
           Case{u"three-staple", R::kUnknownValue, u"multi-staple", u"kvnd-2001", u"unspecified"},
       }) {
    SCOPED_TRACE(ordantest::Narrow(CXString(kroCase.pszSet)));
    EXPECT_EQ(m_apoHelper->SetStringOrKeywordValue(u"stapling.helper", kroCase.pszSet), kroCase.hr);
    EXPECT_EQ(Get(u"stapling.helper"), kroCase.pszRead);
    BOOLEAN fSpecified = 0;
    LPCWSTR psz = nullptr;
    EXPECT_EQ(m_apoHelper->GetStringOrKeywordValue(u"kvnd-ui-finshing-simple-staple", &psz, &fSpecified), S_OK);
    EXPECT_EQ(fSpecified ? Text(psz) : std::u16string(u"unspecified"), kroCase.pszSimple);
    EXPECT_EQ(m_apoHelper->GetStringOrKeywordValue(u"kvnd-ui-finshing-2-staples", &psz, &fSpecified), S_OK);
    EXPECT_EQ(fSpecified ? Text(psz) : std::u16string(u"unspecified"), kroCase.pszTwo);
  }
  EXPECT_EQ(m_apoHelper->UnspecifyAttribute(u"stapling.helper"), E_FAIL);
}

// The multi-staple value is "multi-staple-left" on the controller family
// that words it so, "multi-staple" elsewhere; both set it.
TEST_F(OrdanPrintDriverApiHelperTest, TheMultiStapleValueIsWordedForTheControllerFamily) {
  // The sample package with the sample model's controller family changed.
  const std::filesystem::path koPackage = m_oRoot.Root() + "/quillon-package";
  std::filesystem::copy(SamplePackage(), koPackage, std::filesystem::copy_options::recursive);
  const std::filesystem::path koMap = koPackage / "V5.0" / "models.map";
  std::ifstream oIn(koMap);
  std::string strMap((std::istreambuf_iterator<char>(oIn)), std::istreambuf_iterator<char>());
  oIn.close();
  const size_t kiFamily = strMap.find("CONTROLLERFAMILY: T");
  ASSERT_NE(kiFamily, std::string::npos);
  strMap[kiFamily + std::string("CONTROLLERFAMILY: ").size()] = 'Q';
  std::ofstream(koMap, std::ios::trunc) << strMap;
  const std::u16string kstrPrinter = AddConfiguredSamplePrinter(&m_oDevice, koPackage);
  std::vector<BYTE> vDevmode = PrinterDevmode(kstrPrinter);
  HelperPtr apoQuillon = NewHelper();
  ASSERT_EQ(apoQuillon->CreateDevmodeSessionObject(klFullKey, kstrPrinter.c_str(),
                                                   reinterpret_cast<DEVMODEW*>(vDevmode.data())),
            S_OK);
  for (const char16_t* kpszSet : {u"multi-staple", u"multi-staple-left"}) {
    SCOPED_TRACE(ordantest::Narrow(CXString(kpszSet)));
    for (IOrdanDriverSettingsHelper* poHelper : {apoQuillon.get(), m_apoHelper.get()}) {
      EXPECT_EQ(poHelper->SetStringOrKeywordValue(u"stapling.helper", kpszSet), S_OK);
      LPCWSTR psz = nullptr;
      BOOLEAN fSpecified = 0;
      EXPECT_EQ(poHelper->GetStringOrKeywordValue(u"kvnd-ui-finshing-simple-staple", &psz, &fSpecified), S_OK);
      EXPECT_EQ(Text(psz), u"kvnd-2001");
      EXPECT_EQ(poHelper->GetStringOrKeywordValue(u"stapling.helper", &psz, &fSpecified), S_OK);
      EXPECT_EQ(Text(psz), poHelper == apoQuillon.get() ? u"multi-staple-left" : u"multi-staple");
    }
  }
}

// A device that cannot staple has no stapling helper, whatever its
// stapling features: a negative answer, not a failure.
TEST_F(OrdanPrintDriverApiHelperTest, ADeviceThatCannotStapleReportsTheHelperUnsupported) {
  HelperFeaturesDevice oNoStapler(false);
  const std::u16string kstrPrinter = AddConfiguredSamplePrinter(&oNoStapler);
  std::vector<BYTE> vDevmode = PrinterDevmode(kstrPrinter);
  HelperPtr apoHelper = NewHelper();
  ASSERT_EQ(apoHelper->CreateDevmodeSessionObject(klFullKey, kstrPrinter.c_str(),
                                                  reinterpret_cast<DEVMODEW*>(vDevmode.data())),
            S_OK);
  BOOLEAN fSupported = 1;
  EXPECT_EQ(apoHelper->IsFeatureSupported(u"stapling.helper", &fSupported), S_OK);
  EXPECT_FALSE(fSupported);
  EXPECT_EQ(m_apoHelper->IsFeatureSupported(u"stapling.helper", &fSupported), S_OK);
  EXPECT_TRUE(fSupported);
}

// The stapling finishers are the installable output units the finisher
// document lets staple: the sample product has no document of its own, so
// the model library's built-in one answers (both fixture units staple).
TEST_F(OrdanPrintDriverApiHelperTest, StaplingFinishersAreTheInstallableUnitsTheFinisherDocumentLetStaple) {
  FinisherDatabase oBuiltIn;
  ProductData oNoModel;
  if (!oBuiltIn.initialize(oNoModel)) GTEST_SKIP() << "the model library carries no finisher document";
  LPCWSTR* ppszFinishers = nullptr;
  LONG lCount = 0;
  ASSERT_EQ(m_apoHelper->GetSupportedStaplingFinishers(u"finishers", &ppszFinishers, &lCount), S_OK);
  ASSERT_NE(ppszFinishers, nullptr);
  EXPECT_EQ(std::vector<std::u16string>(ppszFinishers, ppszFinishers + lCount),
            (std::vector<std::u16string>{u"office-finisher", u"standard-finisher"}));
  EXPECT_EQ(ppszFinishers[lCount], nullptr);
}

// An installed option answers alike by its alias and by its path.
TEST_F(OrdanPrintDriverApiHelperTest, AnInstalledOptionAnswersAlikeByAliasAndPath) {
  const std::vector<std::u16string> kvUnits{u"office-finisher", u"standard-finisher"};
  for (const char16_t* kpszName : {u"installable-output-delivery-unit.alias",
                                   u"installable-options-actual-col/installable-output-delivery-unit-actual"}) {
    SCOPED_TRACE(ordantest::Narrow(CXString(kpszName)));
    BOOLEAN fSupported = 0;
    EXPECT_EQ(m_apoHelper->IsFeatureSupported(kpszName, &fSupported), S_OK);
    EXPECT_TRUE(fSupported);
    EXPECT_EQ(Values(kpszName), kvUnits);
  }
  // An installed option is the printer's: a job's session refuses to change
  // it by either name, as the job's DEVMODE would not carry it.
  const std::u16string kstrInstalled = Get(u"installable-output-delivery-unit.alias");
  const char16_t* const kpszOther = kstrInstalled == u"standard-finisher" ? u"office-finisher" : u"standard-finisher";
  for (const char16_t* kpszName : {u"installable-output-delivery-unit.alias",
                                   u"installable-options-actual-col/installable-output-delivery-unit-actual"}) {
    SCOPED_TRACE(ordantest::Narrow(CXString(kpszName)));
    EXPECT_EQ(m_apoHelper->SetStringOrKeywordValue(kpszName, kpszOther), R::kUnsupportedFeature);
    EXPECT_EQ(m_apoHelper->UnspecifyAttribute(kpszName), R::kUnsupportedFeature);
  }
  EXPECT_EQ(m_apoHelper->SetBooleanValue(u"installable-options-actual-col/installable-duplex-unit-actual", 1),
            R::kUnsupportedFeature);
  EXPECT_EQ(m_apoHelper->SetIntValue(u"installable-options-actual-col/installable-duplex-unit-actual", 1),
            R::kUnsupportedFeature);
  EXPECT_EQ(Get(u"installable-output-delivery-unit.alias"), kstrInstalled);
  // The printer's properties set it.
  HelperPtr apoProperties = NewHelper();
  ASSERT_EQ(apoProperties->CreatePrinterPropertiesSessionObject(klFullKey, m_strPrinter.c_str()), S_OK);
  EXPECT_EQ(apoProperties->SetStringOrKeywordValue(u"installable-output-delivery-unit.alias", u"standard-finisher"),
            S_OK);
  LPCWSTR pszRead = nullptr;
  BOOLEAN fSpecified = 0;
  EXPECT_EQ(apoProperties->GetStringOrKeywordValue(u"installable-options-actual-col/installable-output-delivery-unit-actual",
                                                   &pszRead, &fSpecified),
            S_OK);
  EXPECT_EQ(Text(pszRead), u"standard-finisher");
  // The advertised list names the installed option's alias.
  LPCWSTR* ppszNames = nullptr;
  LONG lCount = 0;
  ASSERT_EQ(m_apoHelper->GetSupportedFeatures(u"all", &ppszNames, &lCount), S_OK);
  const std::vector<std::u16string> kvNames(ppszNames, ppszNames + lCount);
  EXPECT_EQ(std::count(kvNames.begin(), kvNames.end(), u"installable-output-delivery-unit.alias"), 1);
  EXPECT_EQ(std::count(kvNames.begin(), kvNames.end(), u"stapling.helper"), 1);
  // A list of attributes lists its members but those of the vendor's own.
  EXPECT_EQ(Values(u"installable-options.alias"), (std::vector<std::u16string>{u"installable-output-delivery-unit-actual"}));
}

// The media type alias: "none" is no media type. A name of the user's own
// becomes a value of a feature that takes user-defined values, which the
// capabilities then judge (the device offers no such paper: unchanged),
// while an unknown keyword of another feature is unknown.
TEST_F(OrdanPrintDriverApiHelperTest, MediaTypesTakeNoneAndTheUsersOwnNames) {
  const std::vector<std::u16string> kvValues = Values(u"media-type.alias");
  ASSERT_GE(kvValues.size(), 3u);
  EXPECT_EQ(kvValues[0], u"none");
  struct Case {
    const char16_t* pszSet;
    HRESULT hr;
    const char16_t* pszRead;
  };
  for (const Case& kroCase : {Case{u"transparency", S_OK, u"transparency"}, Case{u"none", S_OK, u"none"},
                              Case{u"my-own-paper", R::kUnsupportedValue, u"none"}}) {
    SCOPED_TRACE(ordantest::Narrow(CXString(kroCase.pszSet)));
    EXPECT_EQ(m_apoHelper->SetStringOrKeywordValue(u"media-type.alias", kroCase.pszSet), kroCase.hr) << Reports();
    BOOLEAN fSpecified = 0;
    EXPECT_EQ(Get(u"media-type.alias", S_OK, &fSpecified), kroCase.pszRead);
    EXPECT_TRUE(fSpecified);
  }
  EXPECT_EQ(m_apoHelper->SetStringOrKeywordValue(u"kvnd-page-layout", u"my-own-layout"), R::kUnknownValue);
}

// The page's media type (the alias) and the job's (its media collection,
// which the ticket reads) are kept in step in the session's model, which
// starts from the printer's stored state: set through either name, both
// read the same, and "none" leaves both unspecified.
TEST_F(OrdanPrintDriverApiHelperTest, ThePagesAndTheJobsMediaTypeFollowEachOther) {
  struct Case {
    const char16_t* pszName;
    const char16_t* pszSet;
    const char16_t* pszBoth;  // null: unspecified
  };
  for (const Case& kroCase : {Case{u"media-type.alias", u"transparency", u"transparency"},
                              Case{u"media-col/media-type", u"stationery", u"stationery"},
                              Case{u"media-col/media-type", u"transparency", u"transparency"},
                              Case{u"media-type.alias", u"none", nullptr},
                              Case{u"media-type.alias", u"stationery", u"stationery"}}) {
    SCOPED_TRACE(ordantest::Narrow(CXString(kroCase.pszName)) + "=" + ordantest::Narrow(CXString(kroCase.pszSet)));
    EXPECT_EQ(m_apoHelper->SetStringOrKeywordValue(kroCase.pszName, kroCase.pszSet), S_OK) << Reports();
    BOOLEAN fSpecified = 0;
    EXPECT_EQ(Get(u"media-type.alias", S_OK, &fSpecified), kroCase.pszBoth ? kroCase.pszBoth : u"none");
    const std::u16string kstrJob = Get(u"media-col/media-type", S_OK, &fSpecified);
    EXPECT_EQ(fSpecified != 0, kroCase.pszBoth != nullptr) << "the job's";
    if (kroCase.pszBoth != nullptr) {
      EXPECT_EQ(kstrJob, kroCase.pszBoth) << "the job's";
    }
  }
}

// Restoring the defaults fits the job to the paper of the user's country.
TEST_F(OrdanPrintDriverApiHelperTest, RestoreDefaultsFitsToThePaperOfTheUsersCountry) {
  BOOLEAN fSpecified = 0;
  EXPECT_EQ(Get(u"fit-to-new-size.alias", S_OK, &fSpecified), u"none");
  EXPECT_TRUE(fSpecified);
  // The driver's booklet switch makes fitting the model's: its sizes are the
  // job's media sizes, mixed sizes among them.
  EXPECT_EQ(Values(u"fit-to-new-size.alias"),
            (std::vector<std::u16string>{u"none", u"na-letter", u"iso-a4", u"Mixed_Sizes"}));
  for (const auto& [kpszCountry, kpszPaper] : {std::pair{u"1", u"na-letter"}, std::pair{u"55", u"na-letter"},
                                              std::pair{u"49", u"iso-a4"}, std::pair{u"1", u"na-letter"}}) {
    SCOPED_TRACE(ordantest::Narrow(CXString(kpszCountry)));
    plat::SetLocaleInfoForTesting(LOCALE_ICOUNTRY, kpszCountry);
    EXPECT_EQ(m_apoHelper->RestoreDefaults(), S_OK);
    EXPECT_EQ(Get(u"fit-to-new-size.alias"), kpszPaper);
  }
  plat::ResetLocaleInfoForTesting();
  EXPECT_EQ(m_apoHelper->SetStringOrKeywordValue(u"fit-to-new-size.alias", u"none"), S_OK);
  EXPECT_EQ(Get(u"fit-to-new-size.alias", S_OK, &fSpecified), u"none");
  EXPECT_TRUE(fSpecified);
}

// Without the features: "none" to the accounting selection changes nothing
// and succeeds; the other helpers answer unsupported.
TEST_F(OrdanPrintDriverApiQueryTest, HelpersWithoutTheirFeaturesAnswerUnsupported) {
  const std::vector<BYTE> kvBefore = m_vDevmode;
  EXPECT_EQ(m_apoHelper->SetStringOrKeywordValue(u"accounting-system-selection.helper", u"none"), S_OK);
  EXPECT_EQ(m_apoHelper->SetStringOrKeywordValue(u"accounting-system-selection.helper", u"standard"),
            R::kUnsupportedFeature);
  for (const char16_t* kpszName : {u"output-color.helper", u"banner-page.helper", u"n-up.helper"}) {
    SCOPED_TRACE(ordantest::Narrow(CXString(kpszName)));
    BOOLEAN fSupported = 1;
    EXPECT_EQ(m_apoHelper->IsFeatureSupported(kpszName, &fSupported), R::kUnsupportedFeature);
    EXPECT_FALSE(fSupported);
    LPCWSTR psz = nullptr;
    BOOLEAN fSpecified = 0;
    EXPECT_EQ(m_apoHelper->GetStringOrKeywordValue(kpszName, &psz, &fSpecified), R::kUnsupportedFeature);
  }
  BOOLEAN fSupported = 1;
  EXPECT_EQ(m_apoHelper->IsFeatureSupported(u"accounting-system-selection.helper", &fSupported), S_OK);
  EXPECT_FALSE(fSupported);
  // The session's model has the sheets' own features: the user interface
  // offers the adaptive-learning choice whatever the device.
  EXPECT_EQ(m_apoHelper->IsFeatureSupported(u"adaptive-learning.helper", &fSupported), S_OK);
  EXPECT_TRUE(fSupported);
  // A printer that cannot staple staples nothing.
  LPCWSTR psz = nullptr;
  BOOLEAN fSpecified = 0;
  EXPECT_EQ(m_apoHelper->GetStringOrKeywordValue(u"stapling.helper", &psz, &fSpecified), S_OK);
  EXPECT_EQ(Text(psz), u"no-staple");
  EXPECT_EQ(m_apoHelper->SetStringOrKeywordValue(u"stapling.helper", u"two-staple-top"), R::kUnsupportedFeature);
  EXPECT_EQ(m_vDevmode, kvBefore);
}

}  // namespace ordanprintdriverapitest

namespace ordanprintdriverapitest {

// The product look-ups answer from the session's product data (the sample
// package's models).
TEST_F(OrdanPrintDriverApiQueryTest, ProductLookUpsAnswerFromTheProductData) {
  LPCWSTR pszFirst = nullptr, pszSecond = nullptr;
  EXPECT_EQ(m_apoHelper->GetPrinterModelFromSysObjectId(u"1361419999", &pszFirst), R::kBadSysObjectId);
  EXPECT_EQ(m_apoHelper->GetPrinterControllerFromSysObjectId(u"1361419999", &pszFirst), R::kBadSysObjectId);
  EXPECT_EQ(m_apoHelper->GetPrinterColorModeSupportedFromSysObjectId(u"1361419999", &pszFirst), R::kBadSysObjectId);
  EXPECT_EQ(pszFirst, nullptr);
  ASSERT_EQ(m_apoHelper->GetPrinterModelFromSysObjectId(u"1.3.6.1.4.1.9999.1", &pszFirst), S_OK) << Reports();
  ASSERT_EQ(m_apoHelper->GetPrinterModelFromSysObjectId(u"1.3.6.1.4.1.9999.2", &pszSecond), S_OK);
  EXPECT_EQ(Text(pszFirst), u"Ordan Sample 5000");
  EXPECT_EQ(pszFirst, pszSecond) << "equal answers share one text";
  EXPECT_EQ(m_apoHelper->GetPrinterModelFromSysObjectId(u"1.3.6.1.4.1.9999.77", &pszFirst), R::kNotFound);
  EXPECT_EQ(pszFirst, nullptr);
  LPCWSTR* ppszIds = nullptr;
  LONG lCount = 0;
  ASSERT_EQ(m_apoHelper->GetSysObjectIdsFromPrinterModel(u"Ordan Sample 5000", &ppszIds, &lCount), S_OK);
  EXPECT_EQ(std::vector<std::u16string>(ppszIds, ppszIds + lCount),
            (std::vector<std::u16string>{u"1.3.6.1.4.1.9999.1", u"1.3.6.1.4.1.9999.2"}));
  EXPECT_EQ(ppszIds[lCount], nullptr);
  EXPECT_EQ(m_apoHelper->GetSysObjectIdsFromPrinterModel(u"No Such Model", &ppszIds, &lCount), R::kNotFound);
  EXPECT_EQ(lCount, 0);
  LPCWSTR pszController = nullptr;
  ASSERT_EQ(m_apoHelper->GetPrinterControllerFromModel(u"Ordan Sample 5000 Plus", &pszController), S_OK);
  EXPECT_EQ(Text(pszController), u"kvnd-tarvos");
  LPCWSTR* ppszModels = nullptr;
  EXPECT_EQ(m_apoHelper->GetSupportedModelsFromController(u"no-such-family", &ppszModels, &lCount), S_OK);
  EXPECT_EQ(lCount, 0);
  EXPECT_EQ(ppszModels[0], nullptr);
  EXPECT_EQ(m_apoHelper->GetSupportedModelsFromController(u"kvnd-quillon", &ppszModels, &lCount), R::kNoController);
  ASSERT_EQ(m_apoHelper->GetSupportedModelsFromController(pszController, &ppszModels, &lCount), S_OK);
  EXPECT_EQ(std::vector<std::u16string>(ppszModels, ppszModels + lCount),
            (std::vector<std::u16string>{u"Ordan Sample 5000", u"Ordan Sample 5000 Plus"}));
  LPCWSTR* ppszPdls = nullptr;
  ASSERT_EQ(m_apoHelper->GetSupportedPDLsFromModel(u"Ordan Sample 5000 Plus", &ppszPdls, &lCount), S_OK);
  EXPECT_EQ(std::vector<std::u16string>(ppszPdls, ppszPdls + lCount),
            (std::vector<std::u16string>{u"pdl-pclxl", u"pdl-ps"}));
  LPCWSTR pszColor = nullptr;
  EXPECT_EQ(m_apoHelper->GetPrinterColorModeSupportedFromModel(u"Ordan Sample 5000 Plus", &pszColor), S_OK);
  EXPECT_EQ(Text(pszColor), u"monochrome-grayscale");
  // No output delivery unit, no stapling finisher.
  LPCWSTR* ppszFinishers = nullptr;
  EXPECT_EQ(m_apoHelper->GetSupportedStaplingFinishers(u"k", &ppszFinishers, &lCount), S_OK);
  ASSERT_NE(ppszFinishers, nullptr);
  EXPECT_EQ(lCount, 0);
  EXPECT_EQ(ppszFinishers[0], nullptr);
  EXPECT_EQ(m_apoHelper->GetSupportedStaplingFinishers(nullptr, &ppszFinishers, &lCount), E_POINTER);
  EXPECT_EQ(m_apoHelper->GetPrinterModelFromSysObjectId(nullptr, &pszFirst), E_POINTER);
  EXPECT_EQ(m_apoHelper->GetSupportedPDLsFromModel(u"x", nullptr, &lCount), E_POINTER);
}

// Device compatibility packs are installed from printer-properties sessions
// with full access only.
TEST_F(OrdanPrintDriverApiQueryTest, PackUpdatesNeedAFullPrinterPropertiesSession) {
  EXPECT_EQ(m_apoHelper->UpdateDCPs(u"C:\\packs"), R::kNotPrinterProperties);
  EXPECT_EQ(m_apoHelper->UpdateDCPs(nullptr), E_POINTER);
  HelperPtr apoReader = NewHelper();
  HANDLE h = nullptr;
  ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(m_strPrinter.c_str()), &h, nullptr));
  ClosePrinter(h);
  ASSERT_EQ(apoReader->CreatePrinterPropertiesSessionObject(klReadKey, m_strPrinter.c_str()), S_OK);
  EXPECT_EQ(apoReader->UpdateDCPs(u"C:\\packs"), R::kReadOnlySession);
}

}  // namespace ordanprintdriverapitest

namespace ordanprintdriverapitest {

// A full printer-properties session searches the given folder for packs:
// one holding none installs nothing and answers E_FAIL, the product data
// staying as they were.
TEST_F(OrdanPrintDriverApiQueryTest, APackFolderWithoutPacksInstallsNothing) {
  HelperPtr apoProperties = NewHelper();
  ASSERT_EQ(apoProperties->CreatePrinterPropertiesSessionObject(klFullKey, m_strPrinter.c_str()), S_OK);
  LPCWSTR pszBefore = nullptr;
  ASSERT_EQ(apoProperties->GetPrinterModelFromSysObjectId(u"1.3.6.1.4.1.253.8.1.999", &pszBefore),
            OrdanSettingsApiResult::kNotFound);
  EXPECT_EQ(apoProperties->UpdateDCPs(u"C:\\NoPacksHere"), E_FAIL);
  LPCWSTR* ppszPdls = nullptr;
  LONG lCount = 0;
  EXPECT_EQ(apoProperties->GetSupportedPDLsFromModel(u"Ordan Sample 5000 Plus", &ppszPdls, &lCount), S_OK);
  EXPECT_GT(lCount, 0);
}

}  // namespace ordanprintdriverapitest

namespace ordanprintdriverapitest {

// The main job's office printer learned from its simulated device, as the
// printer's set-up learns it: its product's identity and data package, the
// device identified on loopback and its answers stored as the model's
// device data.
class OrdanPrintDriverApiLearnedOfficeTest : public OrdanPrintDriverApiSamplePrinterTest {
 protected:
  static void SetUpTestSuite() {
    if (!ordantest::SnmpdPeer::Installed()) return;
    s_poDevice = new sampleproduct::SimulatedOfficeDevice(sampleproduct::kOfficeDevice);
    if (!s_poDevice->Start()) {
      delete s_poDevice;
      s_poDevice = nullptr;
    }
  }
  static void TearDownTestSuite() {
    delete s_poDevice;
    s_poDevice = nullptr;
  }
  std::u16string AddLearnedOfficePrinter() {
    const std::string kstrAddress = sampleproduct::kszOfficeDeviceAddress;
    const std::u16string kstrWideAddress(kstrAddress.begin(), kstrAddress.end());
    DevlinkPeers::MapAddressToLoopbackPort(kstrWideAddress, s_poDevice->Port());
    const std::u16string kstrId = sampleproduct::kszOfficeProductId;
    const HANDLE h = AddProviderPrinter(u"postscript", true, {}, u"C:\\D\\x" + kstrId + u"Q06Z.ppd", true);
    EXPECT_TRUE(sampleproduct::SetDriverText(h, u"xProdUID", kstrId));
    EXPECT_TRUE(sampleproduct::SetDriverText(h, u"xModelId", sampleproduct::kszOfficeModel));
    EXPECT_TRUE(sampleproduct::InstallPackage(h, sampleproduct::kOfficeDevice.ProductPackage()));
    EXPECT_TRUE(sampleproduct::InstallLanguages(h, TestProgramFolder()));
    const std::u16string kstrPrinter = WithDefaultDevmode(h, sampleproduct::DefaultPsDevmode());
    PrintDriver::SetInstallationState(h, INSTALLSTATE_COMPLETED);
    ProductData oProduct(h, CXString(sampleproduct::kszOfficeModel), ProductData::MT_MODEL_NAME, CXString());
    EXPECT_TRUE(oProduct.IsValidated());
    const std::unique_ptr<DeviceInterface> kapoDevice =
        sampleproduct::LearnDevice(sampleproduct::kOfficeDevice, kstrPrinter.c_str(), h, oProduct);
    EXPECT_NE(kapoDevice, nullptr) << "the office device is not identified";
    if (kapoDevice == nullptr) return kstrPrinter;
    EXPECT_TRUE(sampleproduct::ConfigurePrinterModel(h, nullptr, true, kapoDevice.get())) << Reports();
    return kstrPrinter;
  }
  static sampleproduct::SimulatedOfficeDevice* s_poDevice;
};

sampleproduct::SimulatedOfficeDevice* OrdanPrintDriverApiLearnedOfficeTest::s_poDevice = nullptr;

// The learned office printer's finisher staples, and the stapling values
// are offered: an application asking whether the printer staples is told
// so, in a job's session and in the printer's.
TEST_F(OrdanPrintDriverApiLearnedOfficeTest, TheLearnedOfficePrinterSaysItStaplesAsItsDeviceReported) {
  if (!ordantest::SnmpdPeer::Installed()) ORDAN_PEER_MISSING("snmpd (snmpd)");
  ASSERT_NE(s_poDevice, nullptr) << "the office device did not start";
  ASSERT_TRUE(WriteAccessKeys(true));
  const std::u16string kstrPrinter = AddLearnedOfficePrinter();
  std::vector<BYTE> vDevmode;
  HelperPtr apoJob = DevmodeSession(kstrPrinter, vDevmode);
  HelperPtr apoPrinter = NewHelper();
  ASSERT_EQ(apoPrinter->CreatePrinterPropertiesSessionObject(klFullKey, kstrPrinter.c_str()), S_OK);
  for (IOrdanDriverSettingsHelper* poHelper : {apoJob.get(), apoPrinter.get()}) {
    SCOPED_TRACE(poHelper == apoJob.get() ? "job" : "printer");
    LPCWSTR* ppsz = nullptr;
    LONG lCount = 0;
    ASSERT_EQ(poHelper->GetSupportedKeywordValues(u"stapling.helper", &ppsz, &lCount), S_OK) << Reports();
    EXPECT_GT(lCount, 1);
    BOOLEAN fSupported = 0;
    EXPECT_EQ(poHelper->IsFeatureSupported(u"stapling.helper", &fSupported), S_OK) << Reports();
    EXPECT_TRUE(fSupported);
    EXPECT_EQ(poHelper->SetStringOrKeywordValue(u"stapling.helper", u"two-staple-left"), S_OK);
    LPCWSTR psz = nullptr;
    BOOLEAN fSpecified = 0;
    EXPECT_EQ(poHelper->GetStringOrKeywordValue(u"kvnd-device-staple", &psz, &fSpecified), S_OK);
    EXPECT_EQ(Text(psz), u"stapling-capable");
  }
}

}  // namespace ordanprintdriverapitest

namespace ordanprintdriverapitest {

namespace {

// The caller's bytes that differ from the ones before, in the public part
// and behind it.
std::pair<size_t, size_t> ChangedBytes(const std::vector<BYTE>& krvBefore, const std::vector<BYTE>& krvAfter) {
  std::pair<size_t, size_t> oChanged{0, 0};
  for (size_t i = 0; i < std::min(krvBefore.size(), krvAfter.size()); ++i)
    if (krvBefore[i] != krvAfter[i]) ++(i < sizeof(DEVMODEW) ? oChanged.first : oChanged.second);
  return oChanged;
}

}  // namespace

// Apply over a private part that is not ours fails, and leaves every byte
// of the caller's DEVMODE, public and private, as it was.
TEST_F(OrdanPrintDriverApiTest, AFailedApplyLeavesTheCallersDevmodeAsItWas) {
  ASSERT_TRUE(WriteAccessKeys(true));
  const std::u16string kstrPrinter = AddSamplePrinter();
  constexpr size_t kcbPart = xdevmodebytes::kcbPart;
  const struct {
    const char* pszCase;
    size_t uiOffset;  // of the header's byte changed
  } kaCases[] = {{"a part of another size", 0}, {"a part of another signature", 4}};
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.pszCase);
    std::vector<BYTE> vDevmode = PrinterDevmode(kstrPrinter);
    ASSERT_GE(vDevmode.size(), sizeof(DEVMODEW) + kcbPart);
    vDevmode[vDevmode.size() - kcbPart + kroCase.uiOffset] ^= 0x5A;
    HelperPtr apoHelper = NewHelper();
    ASSERT_EQ(apoHelper->CreateDevmodeSessionObject(klFullKey, kstrPrinter.c_str(),
                                                    reinterpret_cast<DEVMODEW*>(vDevmode.data())),
              S_OK)
        << Reports();
    const std::vector<BYTE> kvBefore = vDevmode;
    EXPECT_EQ(apoHelper->SetIntValue(u"kvnd-ms-copies", 3), S_OK);
    EXPECT_EQ(apoHelper->Apply(), E_FAIL);
    EXPECT_EQ(ChangedBytes(kvBefore, vDevmode), (std::pair<size_t, size_t>{0, 0})) << "public, private";
    // The session goes on over the same bytes: a second Apply fails alike.
    EXPECT_EQ(apoHelper->Apply(), E_FAIL);
    EXPECT_EQ(ChangedBytes(kvBefore, vDevmode), (std::pair<size_t, size_t>{0, 0}));
  }
}

}  // namespace ordanprintdriverapitest
