// The print-event descriptor maps of a job over a small rendering model: kept
// empty unless diagnostic data may be shared, the port kinds, the driver's
// PDL, the copies and the calling application, and "JobAttr" from the
// telemetry pairs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AttributeBytesIndexedList.h"
#include "AttributeBytesReader.h"
#include "ByteBuffer.h"
#include "CbrServices.h"
#include "CoreDriverDevmode.h"
#include "DataModelManager.h"
#include "DataSource.h"
#include "FeatureIdList.h"
#include "FreshPlatformRoot.h"
#include "ICapabilitiesIntegrator.h"
#include "IntegerFeatureRef.h"
#include "NarrowText.h"
#include "OptionFeatureRef.h"
#include "OrdanPtProviderTestSupport.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "RecordedReports.h"
#include "RenBase.h"
#include "Registry.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "Spooler.h"
#include "StringFeatureRef.h"
#include "TestIds.h"
#include "TestPrinter.h"
#include "WorkflowObjectWithReusableDataModel.h"
#include "XDevmode.h"
#include "XMLConfigFileManager.h"
#include "XMLConfigFileParser.h"
#include "XOemPdev.h"

namespace renbaseprinteventtest {

namespace DM = DataModelIds;
using ordantest::F;
using ordantest::V;

// The rendering model's settings the print-event step reads.
struct PevModelSettings {
  int32_t iShare = 11287;  // Enabled
  int iProtocol = 0;
  const char16_t* pszPortDescription = u"";
  int32_t iCopiesSelection = 5400;  // Use-Application-Copies
  // The two copy counts differ on purpose: a reported 2 can only have come from iMsCopies and a 4
  // from iCopies, so the number in the map shows which setting was read.
  int iCopies = 4;
  int iMsCopies = 2;
};

// Declares the settings and writes their values from a PevModelSettings it keeps by reference. A
// test can therefore change the settings object and call Model() again without making a new
// source.
class PevSource : public DataSource {
 public:
  explicit PevSource(const PevModelSettings& kro) : m_kroSettings(kro) {}
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    FeatureIdList oJob;
    // These seven features are declared under an empty identifier, which stands for the top level
    // of the settings tree. UpdateCurrentSettings writes seven settings, so a setting added there
    // needs its feature declared here as well.
    for (int32_t i : {1154, 1156, 1162, 44, 43, 5, 36}) oJob.AddFeature(F(i));
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(), oJob, true);
    roCaps.AddOptionsCapability(SettingIdentifier(DataModelIds::FEAT_SHARE_DIAGNOSTIC_DATA), {ValueId(DataModelIds::VAL_SHARE_DIAGNOSTIC_DATA_ENABLED), ValueId(DataModelIds::VAL_SHARE_DIAGNOSTIC_DATA_DISABLED)}, true);
    roCaps.AddOptionsCapability(SettingIdentifier(DataModelIds::FEAT_COPIES_SELECTION), {ValueId(DataModelIds::VAL_COPIES_SELECTION_USE_APPLICATION_COPIES), ValueId(DataModelIds::VAL_COPIES_SELECTION_OVERRIDE_APPLICATION_COPIES)}, true);
    roCaps.AddOptionsCapability(SettingIdentifier(DataModelIds::FEAT_JOB_TYPE), {ValueId(DataModelIds::VAL_JOB_TYPE_NORMAL_PRINT), ValueId(DataModelIds::VAL_JOB_TYPE_SECURE_PRINT)}, true);
    for (int32_t i : {1156, 43, 5}) roCaps.AddIntegerRangeCapability(SettingIdentifier(F(i)), 0, 999);
  }
  void UpdateCurrentSettings(FeatureServices& roServices) override {
    // The cast is unchecked: it relies on the model handing in its own DataModelFeatureServices,
    // and another FeatureServices implementation would give undefined behaviour.
    auto& ro = static_cast<DataModelFeatureServices&>(roServices);
    ro.GetOptionFeature(SettingIdentifier(DataModelIds::FEAT_SHARE_DIAGNOSTIC_DATA)).SetValue(ValueId(V(m_kroSettings.iShare)), true, false);
    ro.GetOptionFeature(SettingIdentifier(DataModelIds::FEAT_JOB_TYPE)).SetValue(ValueId(DataModelIds::VAL_JOB_TYPE_SECURE_PRINT), true, false);
    ro.GetOptionFeature(SettingIdentifier(DataModelIds::FEAT_COPIES_SELECTION)).SetValue(ValueId(V(m_kroSettings.iCopiesSelection)), true, false);
    ro.GetIntegerFeature(SettingIdentifier(DataModelIds::FEAT_DEVICE_TCP_PROTOCOL)).SetValue(m_kroSettings.iProtocol);
    ro.GetIntegerFeature(SettingIdentifier(DataModelIds::FEAT_COPIES)).SetValue(m_kroSettings.iCopies);
    ro.GetIntegerFeature(SettingIdentifier(DataModelIds::FEAT_MS_COPIES)).SetValue(m_kroSettings.iMsCopies);
    ro.GetStringFeature(SettingIdentifier(DataModelIds::FEAT_DEVICE_PORT_DESCRIPTION)).SetValue(CXString(m_kroSettings.pszPortDescription));
  }

 private:
  // Not a copy, so the settings have to outlive the source. The fixture ensures this by declaring
  // m_oSettings before m_oSource.
  const PevModelSettings& m_kroSettings;
};

// The workflow object dlgplug would hand back, over the test's model.
class PevWorkflow : public WorkflowObjectWithReusableDataModel {
 public:
  explicit PevWorkflow(DataModelManager* pModel) : m_pModel(pModel) {}
  DataModelManager* GetDataModelManager() override { return m_pModel; }

 private:
  // Not owned. The fixture keeps the model in m_apoModel and drops this object before the model
  // goes.
  DataModelManager* m_pModel;
};

// Stubs the two overrides so that a RenBase can be created with no real driver behind it. The
// tests call FillPrintTelemetryProperties directly and hand in the model through the workflow
// wrapper.
class PevRenBase : public RenBase {
 public:
  PevRenBase() : RenBase(nullptr) {}
  void ProvideDataSources(DataSourceVector&) override {}
  HRESULT ProcessVerticalFeaturesRequiringJobRedirection() override { return E_NOTIMPL; }
};

class RenBasePrintEventTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_oRoot.Enter("renbase-printevent", u"Administrator", true));
    recordedreports::ClearReports();
    // The driver structure points into these strings, so they must stay alive until
    // AddPrinterDriverW returns. Its level argument, 3, has to match DRIVER_INFO_3W.
    std::u16string strDriver = u"Ordan Driver", strPath = u"C:\\D\\unidrv.dll", strConfig = u"C:\\D\\unidrvui.dll";
    DRIVER_INFO_3W oInfo{};
    oInfo.cVersion = 3;
    oInfo.pName = strDriver.data();
    oInfo.pDriverPath = strPath.data();
    oInfo.pConfigFile = strConfig.data();
    ASSERT_TRUE(AddPrinterDriverW(nullptr, 3, reinterpret_cast<LPBYTE>(&oInfo)));
  }
  void TearDown() override {
    for (HANDLE h : m_vhPrinters) ClosePrinter(h);
    // The wrapper goes before the model because it holds a plain pointer to it, and the platform
    // root is left last, after the printers are closed and both objects are gone.
    m_oRenBase.m_apWorkflowWrapperWithRenderingDataModel.reset();
    m_apoModel.reset();
    m_oRoot.Leave();
  }
  // A port of a monitor, as the monitor keeps it.
  static void AddPort(const std::u16string& krMonitor, const std::u16string& krPort, const char16_t* pszAddress) {
    HKEY h = nullptr;
    const std::u16string key =
        u"SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\" + krMonitor + u"\\Ports\\" + krPort;
    // A failed assertion here leaves AddPort and not the calling test, which then carries on
    // without the port.
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr), 0);
    RegSetValueExW(h, u"IPAddress", 0, REG_SZ, reinterpret_cast<const BYTE*>(pszAddress),
                   DWORD((std::char_traits<char16_t>::length(pszAddress) + 1) * 2));
    RegCloseKey(h);
  }
  HANDLE Printer(const char16_t* pszName, const char16_t* pszPort) {
    HANDLE h = ordantest::AddTestPrinter(pszName, pszPort);
    EXPECT_NE(h, nullptr);
    // The list owns the handle from here on, and TearDown closes it, so tests must not close it
    // themselves.
    m_vhPrinters.push_back(h);
    return h;
  }
  void Model() {
    // Rebuilds the model from the current m_oSettings, so a changed setting has no effect until
    // this runs again. The old wrapper is dropped first because the assignment below destroys the
    // model it points to.
    m_oRenBase.m_apWorkflowWrapperWithRenderingDataModel.reset();
    m_apoModel = std::make_unique<DataModelManager>(DM::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), m_oLoader,
                                                    nullptr, false, false);
    std::vector<DataSource*> v{&m_oSource};
    m_apoModel->PopulateFromSourceData(v, false);
    m_oRenBase.m_apWorkflowWrapperWithRenderingDataModel = std::make_unique<PevWorkflow>(m_apoModel.get());
  }
  void Fill(HANDLE hPrinter, ULONGLONG ullPdl) {
    XDevmode oDeviceSettings;  // no device settings
    // The results land in the maps of m_oPdev, which lives for the whole test. A second call
    // therefore meets what the first one left there.
    m_oRenBase.FillPrintTelemetryProperties(hPrinter, &m_oProductData, oDeviceSettings, m_oPdev, ullPdl, m_oDevmode);
  }
  std::string Property(const char16_t* pszName) const {
    // A lookup with find adds nothing to the map, and the "(absent)" result keeps a missing entry
    // apart from an entry with empty text. The port test relies on this: printer_Id is present but
    // empty for USB001, while CallingApplication is missing.
    const auto it = m_oPdev.m_mapTelemetryStrings.find(CXString(pszName));
    return it == m_oPdev.m_mapTelemetryStrings.end() ? std::string("(absent)")
                                                     : ordantest::Narrow(it->second.GetLpcwstr());
  }

  // Declaration order matters from here down: the root is built first and destroyed last,
  // m_oLoader needs m_oProductData, and m_oSource needs m_oSettings.
  ordantest::FreshPlatformRoot m_oRoot;
  std::vector<HANDLE> m_vhPrinters;
  ProductData m_oProductData;
  ProductStringLoader m_oLoader{m_oProductData};
  PevModelSettings m_oSettings;
  PevSource m_oSource{m_oSettings};
  std::unique_ptr<DataModelManager> m_apoModel;
  XOemPdev m_oPdev;
  XDevmode m_oDevmode;
  PevRenBase m_oRenBase;
};

TEST_F(RenBasePrintEventTest, WithoutSharingBothMapsAreEmptiedAndStayEmpty) {
  const HANDLE h = Printer(u"Pev Disabled", u"LPT1:");
  // The first round has no model at all and the second has one with sharing disabled. Both must
  // end with empty maps.
  for (bool fModel : {false, true}) {
    SCOPED_TRACE(fModel);
    // Planted entries stand for an earlier job, so the test shows that the maps are cleared and
    // not merely left unfilled.
    m_oPdev.m_mapTelemetryStrings.emplace(CXString(u"Earlier"), CXString(u"job"));
    m_oPdev.m_mapTelemetryNumbers.emplace(CXString(u"Earlier"), 1.0);
    m_oSettings.iShare = 11288;  // Disabled
    if (fModel) Model();
    Fill(h, 0x200);
    EXPECT_TRUE(m_oPdev.m_mapTelemetryStrings.empty());
    EXPECT_TRUE(m_oPdev.m_mapTelemetryNumbers.empty());
  }
}

TEST_F(RenBasePrintEventTest, PortsPdlAndCopiesAreDescribed) {
  AddPort(u"Standard TCP/IP Port", u"IP_V6", u"fe80::5");
  AddPort(u"Standard TCP/IP Port", u"IP_V4", u"10.0.0.5");
  // An address stored for the port gives "TCP" or "TCPV6" by its form, with protocol 2 adding
  // "LPR" and 1 adding "RAW". With other protocols the description decides: "Network wsd port"
  // gives "WSD", "Virtual printer port" gives "USB", and "Local port" is passed on as it is.
  // printer_Id is the stored address whichever way the port kind was found, so the WSD row still
  // expects 10.0.0.5.
  const struct {
    const char16_t* pszPort;
    int iProtocol;
    const char16_t* pszDescription;
    const char* pszDriverPort;
    const char* pszPrinterId;
  } kaCases[] = {
      {u"IP_V6", 2, u"", "TCPV6 LPR", "fe80::5"},
      {u"IP_V6", 1, u"", "TCPV6 RAW", "fe80::5"},
      {u"IP_V4", 2, u"", "TCP LPR", "10.0.0.5"},
      {u"IP_V4", 7, u"Network wsd port", "WSD", "10.0.0.5"},  // another protocol: the description
      {u"USB001", 0, u"Virtual printer port", "USB", ""},
      {u"LPT1:", 0, u"Local port", "Local port", ""},
  };
  int iPrinter = 0;
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszDriverPort);
    m_oSettings.iProtocol = c.iProtocol;
    m_oSettings.pszPortDescription = c.pszDescription;
    // Every row needs its own printer because the port is fixed when the printer is added. The
    // names run from "Pev Port A" for the first row to "Pev Port F" for the sixth.
    const std::u16string strName = u"Pev Port " + std::u16string(1, char16_t(u'A' + iPrinter++));
    const HANDLE h = Printer(strName.c_str(), c.pszPort);
    Model();
    Fill(h, 0x80 | 0x200);
    // The same maps are refilled for each row, so an old value has to be replaced: the second row
    // expects "TCPV6 RAW" where the first left "TCPV6 LPR".
    EXPECT_EQ(Property(u"DriverPort"), c.pszDriverPort);
    EXPECT_EQ(Property(u"printer_Id"), c.pszPrinterId);
    EXPECT_EQ(Property(u"DriverPDL"), "PCL5");  // the first bit in the order wins
    EXPECT_EQ(Property(u"DriverInstall"), "Local");
    // Once the C++ escapes are resolved, the expected text still has a backslash before each
    // quote: one pair, key 1 and value 3.
    EXPECT_EQ(Property(u"JobAttr"), "{\\\"1\\\":\\\"3\\\"}");  // secure-print
    EXPECT_EQ(Property(u"CallingApplication"), "(absent)");
    EXPECT_EQ(Property(u"CallingAppVersion"), "(absent)");
    // Under selection 5400 the count is iMsCopies, 2, and not iCopies, 4.
    EXPECT_EQ(m_oPdev.m_mapTelemetryNumbers.at(CXString(u"NumberCopies")), 2.0);
  }
  // Copies the job overrides.
  m_oSettings.iCopiesSelection = 5401;
  Model();
  // The last printer of the loop is used again, since the port plays no part here. With selection
  // 5401 the count comes from iCopies, so 4 is expected.
  Fill(m_vhPrinters.back(), 0x400);
  EXPECT_EQ(m_oPdev.m_mapTelemetryNumbers.at(CXString(u"NumberCopies")), 4.0);
  EXPECT_EQ(Property(u"DriverPDL"), "XPS");
}

TEST_F(RenBasePrintEventTest, JobAttrEscapesItsQuotesForACommandLine) {
  const RenBase::TelemetryFeatureList kvPairs{{CXString(u"a"), CXString(u"1")}, {CXString(u"b"), CXString(u"2")}};
  // The pairs appear in list order, separated by commas inside one pair of braces, with a
  // backslash before each quote.
  EXPECT_EQ(ordantest::Narrow(RenBase::FormatTelemetryJobAttributes(kvPairs).GetLpcwstr()),
            "{\\\"a\\\":\\\"1\\\",\\\"b\\\":\\\"2\\\"}");
  // With no pairs the result is an empty string and not a pair of empty braces.
  EXPECT_TRUE(RenBase::FormatTelemetryJobAttributes(RenBase::TelemetryFeatureList()).IsEmpty());
}


// The configuration entries: the XML configuration file in use (with the
// model identifier it names) and restrictions from the device.
TEST_F(RenBasePrintEventTest, TheConfigurationFileAndRestrictionsAreReported) {
  const HANDLE h = Printer(u"Pev Config", u"LPT1:");
  // Opened under the same name as the printer above, so that the hash written in the loop belongs
  // to that printer.
  XMLConfigFileManager oConfiguration(CXString(u"Pev Config"));
  // The identifier is a static member shared by the whole process, so the value found here is put
  // back after the loop to keep other tests unaffected.
  const CXString kcsUidBefore = XMLConfigFileParser::m_modelUIDName;
  // The hash decides whether a configuration file counts as in use. With hash 0 even a non-empty
  // identifier goes unreported, as the first row shows; with 0x51 ConfigXML is "TRUE", and
  // ConfigXML_Id appears only if the identifier has text.
  const struct {
    const char* pszCase;
    DWORD dwHash;
    const char16_t* pszUid;
    bool fRestriction;
    const char* pszConfigXml;
    const char* pszConfigXmlId;
    const char* pszConfigCbr;
  } kaCases[] = {
      {"no file, no restriction", 0, u"{\\\"m\\\":1}", false, "(absent)", "(absent)", "(absent)"},
      {"a file without identifier", 0x51, u"", false, "TRUE", "(absent)", "(absent)"},
      {"a file naming its model", 0x51, u"uid-7", false, "TRUE", "uid-7", "(absent)"},
      {"a restriction", 0, u"", true, "(absent)", "(absent)", "TRUE"},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszCase);
    ASSERT_TRUE(oConfiguration.SetHashValueToRegistery(c.dwHash));
    XMLConfigFileParser::m_modelUIDName = CXString(c.pszUid);
    // A new model for each row carries no restriction over from an earlier one. The import below
    // has to follow this call, or it would go into the model being replaced.
    Model();
    if (c.fRestriction) {
      // A single empty collection value is enough for the model to count as restricted, which the
      // assertion after the import confirms before anything is reported.
      const std::string ks =
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GetPrintContextBasedRestrictionsResponse "
          "qtsy-version=\"2.06\" version=\"2.0\"><context-based-restrictions syntax=\"1setOf\"><value "
          "syntax=\"collection\"/></context-based-restrictions></GetPrintContextBasedRestrictionsResponse>";
      ByteBuffer oDocument;
      oDocument.assign(ks.begin(), ks.end());
      m_apoModel->GetCbrServices().ImportCbrXmlData(oDocument);
      ASSERT_TRUE(m_apoModel->GetCbrServices().IsCBRConfigured());
    }
    Fill(h, 0x200);
    EXPECT_EQ(Property(u"ConfigXML"), c.pszConfigXml);
    EXPECT_EQ(Property(u"ConfigXML_Id"), c.pszConfigXmlId);
    EXPECT_EQ(Property(u"ConfigCBR"), c.pszConfigCbr);
    // Not the universal driver's printer: no connected device.
    EXPECT_EQ(Property(u"ConnectedTo"), "(absent)");
  }
  XMLConfigFileParser::m_modelUIDName = kcsUidBefore;
}

}  // namespace renbaseprinteventtest
