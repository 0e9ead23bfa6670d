// Capabilities documents, constraint files and Kmsf replies through the
// data-model manager: translators over its settings, files and registry
// values (xmllint judges what is written), and replies imported in one
// transaction that is closed as failed, and undone, when the import fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>

#include "../../translators/tests/XmlExportTestSupport.h"
#include "CapabilityId.h"
#include "DataModelVocabulary.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "IObserver.h"
#include "JtkfParseException.h"
#include "ManagerImportTestSupport.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "PeerProgram.h"
#include "PlatformPath.h"
#include "RegistryKey.h"
#include "SettingsInstanceId.h"
#include "TransactionRef.h"
#include "XmllintJudge.h"

namespace DM = DataModelIds;

using namespace managerimporttests;
using namespace recordedreports;
using xmlexporttests::Bytes;
using xmlexporttests::Element;

namespace {

// A reply to the operation (its IPP number), with the names it requested.
std::string Reply(const char* kpszOperation, std::initializer_list<const char*> kNames, const std::string& ksBody) {
  std::string sHead;
  if (kpszOperation != nullptr) sHead += Element("operation-id", "integer", kpszOperation);
  if (kNames.size() > 0) {
    std::string s;
    for (const char* kpsz : kNames) s += Element("value", "keyword", kpsz);
    sHead += Element("requested-attributes", "1setOf", s);
  }
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><kmsf>" + sHead + ksBody + "</kmsf>";
}
// Values for copies, sides, media type and color, the printer's name and
// location, and a copies range.
std::string ReplyBody() {
  return Element("copies", "integer", "5") + Element("sides", "keyword", "two-sided-long-edge") +
         Element("media-type", "keyword", "transparency") + Element("media-color", "keyword", "pink") +
         Element("printer-name", "name", "Front Desk") + Element("printer-location", "text", "Hall") +
         Element("copies-supported", "rangeOfInteger",
                 Element("lower-bound", "integer", "1") + Element("upper-bound", "integer", "50"));
}
// A category of a reply: it only groups the attributes in it.
std::string KmsfCategory(const std::string& ksName, const std::string& ksContent) {
  return "<" + ksName + ">" + ksContent + "</" + ksName + ">";
}
std::vector<CXString> Names(std::initializer_list<const char16_t*> k) {
  std::vector<CXString> v;
  for (const char16_t* kpsz : k) v.emplace_back(kpsz);
  return v;
}

// Every feature change of the current settings.
class CurrentChanges : public IObserver {
 public:
  void ProcessNotification(const INotification& kroNotification, unsigned int) override {
    const auto* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
    if (kpoBundle == nullptr) return;
    for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();)
      if (const auto* kpo = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext()))
        vSettings.push_back(kpo->GetSettingIdWithContext());
  }
  std::vector<SettingIdentifier> vSettings;
};

class DataModelManagerDocumentsTest : public ManagerImportTest {
 protected:
  void Kmsf(DataModelManager& ro, const std::string& ks, std::vector<CXString> vNames, int32_t iOperation,
            bool fValidate = false) {
    ro.ImportKmsfDocument(Bytes(ks), fValidate, vNames, ValueId(V(iOperation)),
                          AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION, AttributeTranslator::E_ACTION_REPLACE);
  }
  static std::pair<int, int> CopiesRange(DataModelManager& ro) {
    int iLower = 0, iUpper = 0;
    ro.GetCapabilitiesIntegrator().GetIntegerRange(Id(DM::FEAT_COPIES), iLower, iUpper);
    return {iLower, iUpper};
  }
  // xmllint's verdict on a document written to a file of the platform root.
  static void ExpectXmllintAccepts(const std::string& ksHostPath) {
    if (!ordantest::ProgramExists("/usr/bin/xmllint")) ORDAN_PEER_MISSING("xmllint (libxml2-utils)");
    EXPECT_EQ(ordantest::RunXmllint(ksHostPath), 0) << ksHostPath;
  }
};

TEST_F(DataModelManagerDocumentsTest, ACapabilitiesDocumentTravelsThroughAFileAndARegistryValue) {
  DataModelManager& roSource = Populated(1);
  Services(roSource).GetIntegerFeature(Id(DM::FEAT_COPIES)).SetValue(7);
  // A file: legible, accepted by xmllint, read back into another model.
  const CXString kcsFile(u"C:\\caps.xml");
  roSource.ExportDvcfFile(kcsFile, DvcfTranslator::EDVCF_DRIVER, DefaultSettings::DEFAULT_SETTINGS_STANDARD);
  const std::string ksHostFile = plat::ToHostPath(kcsFile.GetLpcwstr());
  ExpectXmllintAccepts(ksHostFile);
  DataModelManager& roFromFile = Populated(2);
  roFromFile.ImportDvcfFile(kcsFile, DvcfTranslator::EDVCF_DRIVER,
                            AttributeTranslator::E_ACTION_REPLACE, DefaultSettings::DEFAULT_SETTINGS_STANDARD,
                            DvcfTranslator::EDVCF_DO_NOT_FULLY_POPULATE_ON_IMPORT);
  // The device's capabilities and the defaults came across (seed 2 had 1..198).
  EXPECT_EQ(CopiesRange(roFromFile), CopiesRange(roSource));
  EXPECT_EQ(Instance(roFromFile, DM::SETTINGS_DEFAULT, DefaultSettings::DEFAULT_SETTINGS_STANDARD),
            Instance(roSource, DM::SETTINGS_DEFAULT, DefaultSettings::DEFAULT_SETTINGS_STANDARD));

  // A registry value: raw, read back the same way.
  RegistryKey oRoot(HKeyRegistry::Hkey_Current_User_Printer_Driver_V5);
  LONG lStatus = -1;
  std::unique_ptr<RegistryKey> apoKey =
      RegistryKey::CreateRegistryKey(oRoot, CXString(u"DvcfTest"), KEY_ALL_ACCESS, lStatus, false);
  ASSERT_TRUE(apoKey) << lStatus;
  roSource.ExportDvcfXmlToRegistryKey(*apoKey, CXString(u"Dvcf"), DvcfTranslator::EDVCF_DRIVER,
                                      DefaultSettings::DEFAULT_SETTINGS_STANDARD);
  const ByteBuffer kbufValue = apoKey->GetBytesValue(CXString(u"Dvcf"), ByteBuffer());
  const std::string ksValueFile = m_oRoot.Root() + "/dvcf-value.xml";
  std::ofstream(ksValueFile, std::ios::binary).write(reinterpret_cast<const char*>(kbufValue.data()),
                                                      static_cast<std::streamsize>(kbufValue.size()));
  ExpectXmllintAccepts(ksValueFile);
  DataModelManager& roFromRegistry = Populated(2);
  roFromRegistry.ImportDvcfXmlFromRegistryKey(*apoKey, CXString(u"Dvcf"), DvcfTranslator::EDVCF_DRIVER,
                                              AttributeTranslator::E_ACTION_REPLACE,
                                              DefaultSettings::DEFAULT_SETTINGS_STANDARD,
                                              DvcfTranslator::EDVCF_DO_NOT_FULLY_POPULATE_ON_IMPORT);
  EXPECT_EQ(Instance(roFromRegistry, DM::SETTINGS_CAPABILITIES), Instance(roFromFile, DM::SETTINGS_CAPABILITIES));
  EXPECT_EQ(CopiesRange(roFromRegistry), CopiesRange(roSource));

  // A value that is not there: the translator's parse exception, nothing changed.
  DataModelManager& roUntouched = Populated(2);
  const std::vector<ByteBuffer> kvBefore = Model(roUntouched);
  ClearReports();
  EXPECT_THROW(roUntouched.ImportDvcfXmlFromRegistryKey(*apoKey, CXString(u"Missing"), DvcfTranslator::EDVCF_DRIVER,
                                                        AttributeTranslator::E_ACTION_REPLACE,
                                                        DefaultSettings::DEFAULT_SETTINGS_STANDARD,
                                                        DvcfTranslator::EDVCF_FULLY_POPULATE_ON_IMPORT),
               JtkfParseException);
  EXPECT_EQ(Model(roUntouched), kvBefore);
  // An empty value is reported as well.
  apoKey->SetBytesValue(CXString(u"Empty"), ByteBuffer());
  EXPECT_THROW(roUntouched.ImportDvcfXmlFromRegistryKey(*apoKey, CXString(u"Empty"), DvcfTranslator::EDVCF_DRIVER,
                                                        AttributeTranslator::E_ACTION_REPLACE,
                                                        DefaultSettings::DEFAULT_SETTINGS_STANDARD,
                                                        DvcfTranslator::EDVCF_FULLY_POPULATE_ON_IMPORT),
               JtkfParseException);
  EXPECT_EQ(CountReports(u"Retrieved an empty block of Dvcf data!"), 1u);
  EXPECT_EQ(Model(roUntouched), kvBefore);
}

TEST_F(DataModelManagerDocumentsTest, TheDvcfTranslatorIsNotMeantForKmsfRepliesAndConstraintImportsOfNothingChangeNothing) {
  DataModelManager& ro = Populated(1);
  OdqUniquePtr<DvcfTranslator> apo = ro.GetDvcfTranslator(DvcfTranslator::EDVCF_DRIVER);
  ASSERT_TRUE(apo);
  EXPECT_EQ(apo->GetContentsType(), DvcfTranslator::EDVCF_DRIVER);
  EXPECT_EQ(CountReports(u"ImportKmsfDocument() probably should have been called"), 0u);
  apo = ro.GetDvcfTranslator(DvcfTranslator::EDVCF_KMSF);
  ASSERT_TRUE(apo);
  EXPECT_EQ(CountReports(u"This method is not intended to be used with a DvcfContentsOfInterestEnumType value of "
                         u"EDVCF_KMSF. ImportKmsfDocument() probably should have been called, instead."),
            1u);

  // The constraint services need the built-in condition handlers.
  DataModelManager& roWithBuiltIns = Populated(1, true);
  const std::vector<ByteBuffer> kvBefore = Model(roWithBuiltIns);
  roWithBuiltIns.ImportXmlConstraints(ByteBuffer());
  roWithBuiltIns.ImportXmlConstraints(CXString(u""));
  roWithBuiltIns.ImportXmlConstraints(CXString(u"   "));
  EXPECT_EQ(Model(roWithBuiltIns), kvBefore);
}

TEST_F(DataModelManagerDocumentsTest, AGetPrinterAttributesReplyUpdatesOnlyTheRequestedFeatures) {
  struct Case {
    const char* kpszName;
    const char* kpszDocumentOperation;
    int32_t iOperation;
    std::vector<CXString> vNames;
    std::initializer_list<const char*> documentNames;
    bool fValidate;
    std::u16string sPrinterName;
    int iMediaType;
    int iMediaColor;
    int iSides;
  };
  // media-type stands at the top of the reply and the model files it inside
  // media-col, beside media-color, which is not asked for. Before the reply
  // the media is stationery and white.
  const Case kCases[] = {
      {"names given", "11", 5001, Names({u"media-type", u"printer-name"}), {}, false, u"Front Desk", DM::VAL_MEDIA_TYPE_TRANSPARENCY, DM::VAL_MEDIA_COLOR_WHITE, DM::VAL_SIDES_ONE_SIDED},
      {"the document's names", "11", 5001, {}, {"media-type", "printer-name"}, false, u"Front Desk", DM::VAL_MEDIA_TYPE_TRANSPARENCY, DM::VAL_MEDIA_COLOR_WHITE, DM::VAL_SIDES_ONE_SIDED},
      {"a top-level option alone", "11", 5001, Names({u"sides"}), {}, false, u"<none>", DM::VAL_MEDIA_TYPE_STATIONERY, DM::VAL_MEDIA_COLOR_WHITE, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE},
      {"the whole media collection", "11", 5001, Names({u"media-col"}), {}, false, u"<none>", DM::VAL_MEDIA_TYPE_TRANSPARENCY, DM::VAL_MEDIA_COLOR_PINK, DM::VAL_SIDES_ONE_SIDED},
      // The argument wins over the document's operation: Get-Jobs would take
      // nothing but the printer's URI at the top.
      {"operation given", "10", DM::VAL_OPERATIONS_11, Names({u"media-type"}), {}, false, u"<none>", DM::VAL_MEDIA_TYPE_TRANSPARENCY, DM::VAL_MEDIA_COLOR_WHITE, DM::VAL_SIDES_ONE_SIDED},
      {"the document's operation", "10", 5001, Names({u"media-type", u"printer-name"}), {}, false, u"<none>", DM::VAL_MEDIA_TYPE_STATIONERY, DM::VAL_MEDIA_COLOR_WHITE, DM::VAL_SIDES_ONE_SIDED},
      {"Get-Jobs given", "11", DM::VAL_OPERATIONS_10, Names({u"media-type", u"printer-name"}), {}, false, u"<none>", DM::VAL_MEDIA_TYPE_STATIONERY, DM::VAL_MEDIA_COLOR_WHITE, DM::VAL_SIDES_ONE_SIDED},
      // As the device status code imports: what landed is what the model
      // supports, so validation keeps it.
      {"names given, validated", "11", 5001, Names({u"media-type", u"printer-name"}), {}, true, u"Front Desk", DM::VAL_MEDIA_TYPE_TRANSPARENCY, DM::VAL_MEDIA_COLOR_WHITE, DM::VAL_SIDES_ONE_SIDED},
      {"the document's names, validated", "11", 5001, {}, {"media-type", "printer-name"}, true, u"Front Desk", DM::VAL_MEDIA_TYPE_TRANSPARENCY, DM::VAL_MEDIA_COLOR_WHITE, DM::VAL_SIDES_ONE_SIDED},
      {"the whole media collection, validated", "11", 5001, Names({u"media-col"}), {}, true, u"<none>", DM::VAL_MEDIA_TYPE_TRANSPARENCY, DM::VAL_MEDIA_COLOR_PINK, DM::VAL_SIDES_ONE_SIDED},
      {"Get-Jobs given, validated", "11", DM::VAL_OPERATIONS_10, Names({u"media-type", u"printer-name"}), {}, true, u"<none>", DM::VAL_MEDIA_TYPE_STATIONERY, DM::VAL_MEDIA_COLOR_WHITE, DM::VAL_SIDES_ONE_SIDED},
  };
  for (const Case& kro : kCases) {
    SCOPED_TRACE(kro.kpszName);
    DataModelManager& ro = Populated(1);
    ICapabilitiesIntegrator& roCapabilities = ro.GetCapabilitiesIntegrator();
    roCapabilities.AddSupportedFeatureCapability(Id(DM::FEAT_MEDIA_COL), FeatureId(DM::FEAT_MEDIA_COLOR),
                                                 true);
    roCapabilities.AddOptionsCapability(InMediaCol(DM::FEAT_MEDIA_COLOR),
                                        {ValueId(DM::VAL_MEDIA_COLOR_WHITE), ValueId(DM::VAL_MEDIA_COLOR_PINK)}, true);
    Services(ro)
        .GetOptionFeature(InMediaCol(DM::FEAT_MEDIA_TYPE))
        .SetValue(ValueId(DM::VAL_MEDIA_TYPE_STATIONERY), true, false);
    Services(ro)
        .GetOptionFeature(InMediaCol(DM::FEAT_MEDIA_COLOR))
        .SetValue(ValueId(DM::VAL_MEDIA_COLOR_WHITE), true, false);
    const ByteBuffer kbufCapabilities = Instance(ro, DM::SETTINGS_CAPABILITIES);
    ClearReports();
    Kmsf(ro, Reply(kro.kpszDocumentOperation, kro.documentNames, ReplyBody()), kro.vNames, kro.iOperation,
         kro.fValidate);
    EXPECT_EQ(CurrentString(ro, DM::FEAT_PRINTER_NAME), kro.sPrinterName);
    EXPECT_EQ(CurrentOption(ro, InMediaCol(DM::FEAT_MEDIA_TYPE)), kro.iMediaType);
    EXPECT_EQ(CurrentOption(ro, InMediaCol(DM::FEAT_MEDIA_COLOR)), kro.iMediaColor);
    EXPECT_EQ(CurrentOption(ro, DM::FEAT_SIDES), kro.iSides);
    // Nothing lands where the model never looks.
    EXPECT_EQ(CurrentOption(ro, DM::FEAT_MEDIA_TYPE), -1);
    EXPECT_EQ(CurrentOption(ro, DM::FEAT_MEDIA_COLOR), -1);
    if (kro.kpszDocumentOperation == nullptr) continue;
    // Copies keeps its default.
    EXPECT_EQ(CurrentInt(ro, DM::FEAT_COPIES), 1);
    EXPECT_EQ(CurrentString(ro, DM::FEAT_PRINTER_LOCATION), u"<none>");
    // No capability was asked for.
    EXPECT_EQ(Instance(ro, DM::SETTINGS_CAPABILITIES), kbufCapabilities);
    EXPECT_EQ(CountReports(u"Importing Kmsf for Operation"), 0u);
  }
}

// The requested top-level feature a reply lands is reported to the current
// settings' observers, and nothing else that the reply holds.
TEST_F(DataModelManagerDocumentsTest, AGetPrinterAttributesReplyReportsTheTopLevelFeatureItLands) {
  for (const bool kfValidate : {false, true}) {
    SCOPED_TRACE(kfValidate);
    DataModelManager& ro = Populated(1);
    CurrentChanges oChanges;
    Services(ro).RegisterObserver(oChanges, SettingsInstanceId(DM::SETTINGS_CURRENT),
                                  SettingIdentifier(F(DM::FEAT_ANY)), FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED),
                                  DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
    ClearReports();
    Kmsf(ro, Reply("11", {"printer-name"}, ReplyBody()), {}, DM::VAL_UNSPECIFIED, kfValidate);
    EXPECT_EQ(CurrentString(ro, DM::FEAT_PRINTER_NAME), u"Front Desk");
    EXPECT_EQ(oChanges.vSettings, std::vector<SettingIdentifier>{Id(DM::FEAT_PRINTER_NAME)});
    EXPECT_EQ(CountReports(u"Failure!"), 0u);
    Services(ro).UnregisterObserver(oChanges, SettingsInstanceId(DM::SETTINGS_CURRENT),
                                    SettingIdentifier(F(DM::FEAT_ANY)), FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED),
                                    DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  }
}

// A UI observer of the current copies (the sheets' own priority) that leaves
// before its change is delivered hears nothing of it: taken off by an
// earlier observer of the same delivery, or while the change waited in a
// mass set. One that leaves and comes back, as a handler swapping its
// registrations does, is served.
TEST_F(DataModelManagerDocumentsTest, AnObserverThatLeftBeforeItsChangeWasDeliveredHearsNothingOfIt) {
  enum class Leaves { ByAnEarlierObserver, InAMassSet, AndComesBackInTheDelivery, AndComesBackInTheMassSet };
  const SettingsInstanceId koCurrent(DM::SETTINGS_CURRENT);
  const SettingIdentifier koCopies(Id(DM::FEAT_COPIES));
  const FeatureChangeId koChanged(DM::FEAT_CHANGE_VALUE_CHANGED);
  const unsigned int kuiUi = DM::OBSERVER_PRIORITY_FEATURE_DEFAULT, kuiEarlier = DM::OBSERVER_PRIORITY_FEATURE_SYNC;
  struct EarlierObserver : IObserver {
    std::function<void()> fnOnChange;
    void ProcessNotification(const INotification&, unsigned int) override {
      if (fnOnChange) fnOnChange();
    }
  };
  for (const Leaves keLeaves : {Leaves::ByAnEarlierObserver, Leaves::InAMassSet, Leaves::AndComesBackInTheDelivery,
                                Leaves::AndComesBackInTheMassSet}) {
    SCOPED_TRACE(static_cast<int>(keLeaves));
    DataModelManager& ro = Populated(1);
    DataModelFeatureServices& roServices = Services(ro);
    CurrentChanges oUi;
    EarlierObserver oEarlier;
    roServices.RegisterObserver(oUi, koCurrent, koCopies, koChanged, kuiUi);
    roServices.RegisterObserver(oEarlier, koCurrent, koCopies, koChanged, kuiEarlier);
    const bool kfComesBack = keLeaves == Leaves::AndComesBackInTheDelivery || keLeaves == Leaves::AndComesBackInTheMassSet;
    const auto Leave = [&] {
      roServices.UnregisterObserver(oUi, koCurrent, koCopies, koChanged, kuiUi);
      if (kfComesBack) roServices.RegisterObserver(oUi, koCurrent, koCopies, koChanged, kuiUi);
    };
    const bool kfInMassSet = keLeaves == Leaves::InAMassSet || keLeaves == Leaves::AndComesBackInTheMassSet;
    if (kfInMassSet) {
      roServices.BeginMassSet();
      roServices.GetIntegerFeature(koCopies).SetValue(3);
      Leave();
      roServices.EndMassSet();
    } else {
      oEarlier.fnOnChange = Leave;
      roServices.GetIntegerFeature(koCopies).SetValue(3);
    }
    EXPECT_EQ(CurrentInt(ro, DM::FEAT_COPIES), 3);
    EXPECT_EQ(oUi.vSettings, kfComesBack ? std::vector<SettingIdentifier>{koCopies} : std::vector<SettingIdentifier>{});
    oEarlier.fnOnChange = nullptr;
    roServices.UnregisterObserver(oEarlier, koCurrent, koCopies, koChanged, kuiEarlier);
    if (kfComesBack) roServices.UnregisterObserver(oUi, koCurrent, koCopies, koChanged, kuiUi);
  }
}

// A reply whose operation tailors nothing (none, Cancel-Job, 9, the CBRs) cannot
// say what it answers. Imported as the device status does (the wildcard
// operation, replace), it would replace every capability and setting it does
// not name: it changes nothing and is reported.
TEST_F(DataModelManagerDocumentsTest, AReplyWhoseOperationTailorsNothingChangesNothingAndIsReported) {
  const std::string ksBody =
      KmsfCategory("capabilities-attributes",
                   Element("job-creation-attributes-supported", "1setOf", Element("value", "keyword", "media-col")) +
                       Element("media-col-supported", "1setOf", Element("value", "keyword", "media-type"))) +
      KmsfCategory("current-settings", ReplyBody());
  struct Case {
    const char* kpszName;
    const char* kpszOperation;
    const char16_t* kpszReport;
  };
  const Case kCases[] = {
      {"no operation", nullptr, u"no operation specified for this KMSF document"},
      {"Cancel-Job", "8", u"The operation is VAL_OPERATION_CANCEL_JOB"},
      {"operation 9", "9", u"Unrecognized operation of"},
      {"the CBRs", "16422", u"The operation is VAL_OPERATION_GET_CBRS"},
  };
  for (const Case& kro : kCases) {
    for (const bool kfValidate : {true, false}) {
      SCOPED_TRACE(std::string(kro.kpszName) + (kfValidate ? ", validated" : ""));
      DataModelManager& ro = Populated(1);
      Services(ro).GetIntegerFeature(Id(DM::FEAT_COPIES)).SetValue(3);
      Services(ro).GetOptionFeature(Id(DM::FEAT_SIDES)).SetValue(ValueId(DM::VAL_SIDES_ONE_SIDED), true, false);
      const ByteBuffer kbufCapabilities = Instance(ro, DM::SETTINGS_CAPABILITIES);
      const ByteBuffer kbufCurrent = Instance(ro, DM::SETTINGS_CURRENT);
      ClearReports();
      Kmsf(ro, Reply(kro.kpszOperation, {}, ksBody), {}, DM::VAL_UNSPECIFIED, kfValidate);
      EXPECT_EQ(Instance(ro, DM::SETTINGS_CAPABILITIES), kbufCapabilities);
      EXPECT_EQ(Instance(ro, DM::SETTINGS_CURRENT), kbufCurrent);
      EXPECT_TRUE(Services(ro).IsFeatureSupported(Id(DM::FEAT_SIDES), true));
      EXPECT_TRUE(Services(ro).IsFeatureSupported(Id(DM::FEAT_COPIES), true));
      EXPECT_EQ(CurrentInt(ro, DM::FEAT_COPIES), 3);
      EXPECT_EQ(CurrentOption(ro, DM::FEAT_SIDES), DM::VAL_SIDES_ONE_SIDED);
      EXPECT_EQ(CurrentString(ro, DM::FEAT_PRINTER_NAME), u"<none>");
      EXPECT_EQ(CountReports(kro.kpszReport), 1u);
    }
  }
}

TEST_F(DataModelManagerDocumentsTest, AReplyThatCannotBeReadIsReportedAndTheModelStillValidatesAndNotifies) {
  for (const bool kfValidate : {true, false}) {
    SCOPED_TRACE(kfValidate);
    DataModelManager& ro = Populated(1);
    // Out of its range: only validation brings it back.
    Services(ro).GetIntegerFeature(Id(DM::FEAT_COPIES)).SetValue(500);
    const ByteBuffer kbufCapabilities = Instance(ro, DM::SETTINGS_CAPABILITIES);
    CurrentChanges oChanges;
    Services(ro).RegisterObserver(oChanges, SettingsInstanceId(DM::SETTINGS_CURRENT),
                                  SettingIdentifier(F(DM::FEAT_ANY)), FeatureChangeId(DM::FEAT_CHANGE_ANY),
                                  DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
    ClearReports();
    Kmsf(ro, std::string(), {}, DM::VAL_UNSPECIFIED, kfValidate);
    EXPECT_GE(CountReports(u"Importing Kmsf for Operation: "), 1u);
    EXPECT_GE(CountReports(u"Requested Attributes: <None>"), 1u);
    EXPECT_EQ(CurrentInt(ro, DM::FEAT_COPIES), kfValidate ? 1 : 500);
    if (kfValidate) {
      EXPECT_FALSE(oChanges.vSettings.empty());
    }
    EXPECT_EQ(Instance(ro, DM::SETTINGS_CAPABILITIES), kbufCapabilities);
    Services(ro).UnregisterObserver(oChanges, SettingsInstanceId(DM::SETTINGS_CURRENT),
                                    SettingIdentifier(F(DM::FEAT_ANY)), FeatureChangeId(DM::FEAT_CHANGE_ANY),
                                    DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  }
}

TEST_F(DataModelManagerDocumentsTest, AFailedReplyClosesItsTransactionAsFailedWhichUndoesTheCall) {
  DataModelManager& ro = Populated(1);
  Services(ro).RecordTransactions();
  Services(ro).GetIntegerFeature(Id(DM::FEAT_COPIES)).SetValue(500);
  const bool kfCouldUndo = Services(ro).CanUndo();
  // The validation's correction belongs to the failed call and goes with it.
  Kmsf(ro, std::string("<kmsf>"), {}, DM::VAL_UNSPECIFIED, true);
  EXPECT_EQ(CurrentInt(ro, DM::FEAT_COPIES), 500);
  EXPECT_EQ(Services(ro).CanUndo(), kfCouldUndo);
  // A reply that lands is kept: an undo takes back the user's change before
  // it, never the printer's answer.
  Kmsf(ro, Reply("11", {"printer-name"}, ReplyBody()), {}, DM::VAL_UNSPECIFIED, false);
  EXPECT_EQ(CurrentString(ro, DM::FEAT_PRINTER_NAME), u"Front Desk");
  ASSERT_TRUE(Services(ro).CanUndo());
  Services(ro).UndoLastTransaction();
  EXPECT_EQ(CurrentString(ro, DM::FEAT_PRINTER_NAME), u"Front Desk");
  EXPECT_NE(CurrentInt(ro, DM::FEAT_COPIES), 500);
}

// The sheets hold a group open while the user changes settings; a printer's
// reply that lands meanwhile is the printer's, and the user's Cancel takes
// back only the user's changes, also after a further change of the user's.
TEST_F(DataModelManagerDocumentsTest, ACancelOfTheSheetsOpenWhenAReplyLandedKeepsTheReply) {
  for (const bool kfChangedAfter : {false, true}) {
    SCOPED_TRACE(kfChangedAfter);
    DataModelManager& ro = Populated(kfChangedAfter ? 2 : 1);
    Services(ro).RecordTransactions();
    const int kiCopiesBefore = CurrentInt(ro, DM::FEAT_COPIES);
    const std::pair<int, int> kRangeBefore = CopiesRange(ro);
    OdqUniquePtr<TransactionRef> apoSheets = Services(ro).GetOpenGroupTransactionRef();
    Services(ro).GetIntegerFeature(Id(DM::FEAT_COPIES)).SetValue(3);
    Kmsf(ro, Reply("11", {"printer-name", "copies-supported"}, ReplyBody()), {}, DM::VAL_UNSPECIFIED, true);
    ASSERT_EQ(CopiesRange(ro), std::make_pair(1, 50));
    ASSERT_NE(CopiesRange(ro), kRangeBefore);
    if (kfChangedAfter) Services(ro).GetIntegerFeature(Id(DM::FEAT_COPIES)).SetValue(4);
    apoSheets->Close(false);
    EXPECT_EQ(CurrentInt(ro, DM::FEAT_COPIES), kiCopiesBefore);
    EXPECT_EQ(CurrentString(ro, DM::FEAT_PRINTER_NAME), u"Front Desk");
    EXPECT_EQ(CopiesRange(ro), std::make_pair(1, 50));
  }
}

}  // namespace
