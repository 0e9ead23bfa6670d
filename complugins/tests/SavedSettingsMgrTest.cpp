// The saved-settings manager: the administrator's enforced settings into a
// PostScript colour printer's DEVMODE, the application defaults with their
// hash, and the named settings of a small model (sides and the saved-settings
// lists) through the settings pages' events.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "AdministratorConfiguration.h"
#include "ApplicationFeatureServicesDouble.h"
#include "AttributeBytesDataBlobValue.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesNameSpaces.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesStringValue.h"
#include "AttributeBytesValueId.h"
#include "BooleanFeatureRef.h"
#include "ByteBuffer.h"
#include "BytesFeatureRef.h"
#include "CapabilitiesManager.h"
#include "CapabilityWordPrinter.h"
#include "CommonFeatureConfigMgr.h"
#include "CoreDriverDevmode.h"
#include "DataModelFeatureServices.h"
#include "DataModelManager.h"
#include "DataSource.h"
#include "EventId.h"
#include "EventNotification.h"
#include "EventWithFeatureNotification.h"
#include "ExceptionClasses.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "ListOfFeaturesRef.h"
#include "FreshPlatformRoot.h"
#include "Hash32.h"
#include "ICapabilitiesIntegrator.h"
#include "Identity.h"
#include "IObserver.h"
#include "MsFeatureManager.h"
#include "OptionFeatureRef.h"
#include "OrdanException.h"
#include "PersistentAttributes.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "RecordedReports.h"
#include "Registry.h"
#include "RegistryKey.h"
#include "SavedSettingsMgr.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "Spooler.h"
#include "StringFeatureRef.h"
#include "ValueId.h"
#include "XDevmode.h"

namespace savedsettingsmgrtest {

namespace DM = DataModelIds;

// SetUp stores this text in the printer data as xProdUID, and the tests use it again as the last
// part of each settings key, such as NamedSettings\Q7X. A different value here changes where the
// tests look and where the planted values go.
const char16_t kszPrinterUid[] = u"Q7X";
// The narrow spelling goes into the configuration file as the model name, and the wide one below
// is what the manager is asked about. Both must spell the same text, or the settings written for
// one would not belong to the model named by the other.
const char kszModel[] = "Ordan C500";
const char16_t kszModelW[] = u"Ordan C500";

// One enforced or default setting for WriteConfiguration. The behaviour text decides the outcome:
// the tests expect an effect from "EnforcedSetting", and none from "EnforcedDefault" or "Default".
struct ConfigItem {
  const char* pszName;
  const char* pszValue;
  const char* pszBehavior;
};

// What the printer offers: sides (one-sided by default) and the features
// the saved-settings pages use.
class SsPrinterSource : public DataSource {
 public:
  // Declares the features as supported and gives sides its three options, so the model accepts
  // both the values the tests set and those a stored setting brings in.
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    FeatureIdList oJob;
    for (DM::tagFeatureEnum e :
         {DM::FEAT_SIDES, DM::FEAT_SAVED_SETTINGS, DM::FEAT_SHARED_SAVED_SETTINGS,
          DM::FEAT_USER_SETTINGS, DM::FEAT_PRIV_UI_SAVED_SETTINGS_STATUS,
          DM::FEAT_PRIV_UI_PREVIOUS_PRESET_NAME, DM::FEAT_PRIV_1VODOR_SETTINGS,
          DataModelIds::FEAT_PRIV_UI_1VODOR_SETTING_LIST_MODIFIED}) {
      oJob.AddFeature(e);
    }
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(), oJob, true);
    roCaps.AddOptionsCapability(SettingIdentifier(DM::FEAT_SIDES),
                                {ValueId(DM::VAL_SIDES_ONE_SIDED), ValueId(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE),
                                 ValueId(DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE)},
                                true);
    // This default is the one-sided value that a load of the driver defaults returns to, and the
    // value a fresh model shows when no application defaults are applied to it.
    ro.GetDefaultSettings()
        .GetOptionFeature(FeatureId(DM::FEAT_SIDES))
        .SetValue(ValueId(DM::VAL_SIDES_ONE_SIDED), true, false);
  }
  // Stays empty so that this source adds nothing to the current settings. Sides then comes from
  // the default above, from the test itself or from the manager under test.
  void UpdateCurrentSettings(FeatureServices&) override {}
};

// Records the events the manager sends.
class SsEventRecorder : public IObserver {
 public:
  // Notifications of other types fail the cast and are dropped. Which events arrive at all is
  // decided by the registration in the test, not here.
  void ProcessNotification(const INotification& kro, unsigned int) override {
    if (const auto* kp = dynamic_cast<const EventNotification*>(&kro)) m_vEvents.push_back(kp->GetEventId().GetEventEnum());
  }
  std::vector<DM::EventEnum> m_vEvents;
};

// Offers the passcode features in a source of its own, so that models built without
// ModelWithSecrets do not have them. It sets no values; ModelWithSecrets fills two of the four
// features afterwards.
class SsSecretsSource : public DataSource {
 public:
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    FeatureIdList oJob;
    for (DM::tagFeatureEnum e :
         {DM::FEAT_JOB_PASSWORD, DM::FEAT_SAVE_PASSWORD, DM::FEAT_JOB_ACCOUNTING_USER_ID_PASSCODE,
          DM::FEAT_JOB_BILLING_ID_PASSCODE}) {
      oJob.AddFeature(e);
    }
    ro.GetCapabilitiesIntegrator().AddListOfFeaturesSupportedCapability(SettingIdentifier(), oJob, true);
  }
  void UpdateCurrentSettings(FeatureServices&) override {}
};

// The length comes from strlen, so the terminator is not part of the buffer: "4711" gives four
// bytes. Comparisons with Same depend on this exact length.
ByteBuffer Ascii(const char* psz) {
  ByteBuffer o;
  o.setWithLpbyte(reinterpret_cast<const BYTE*>(psz), DWORD(std::strlen(psz)));
  return o;
}

// Whether the bytes hold the text, as ASCII or as UTF-16.
bool BytesHold(const ByteBuffer& kbuf, const char* psz) {
  // The explicit length keeps zero bytes inside the string. Building it from the pointer alone
  // would stop at the first zero and hide everything behind it from the search.
  const std::string sHay(reinterpret_cast<const char*>(kbuf.getLpbyte()), kbuf.getDword());
  // Puts a zero byte behind each character, which is little-endian UTF-16 for ASCII text: "47"
  // becomes 34 00 37 00 in hex. An empty text would be found in any buffer, so callers pass a
  // non-empty one.
  std::string sWide;
  for (const char* p = psz; *p != 0; ++p) sWide += std::string(1, *p) + std::string(1, '\0');
  return sHay.find(psz) != std::string::npos || sHay.find(sWide) != std::string::npos;
}

// The stored document settings, as the manager stores them.
AttributeBytesIndexedList StoredDocument(const ByteBuffer& kbuf) {
  // Decodes the persistent state, takes the list of the document name space out of it and imports
  // that into an indexed list, which the tests can then ask for single features by id.
  AttributeBytesRawList oRaw;
  PersistentAttributes(kbuf, false, nullptr)
      .GetAttributeBytesListForNameSpace(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oRaw);
  AttributeBytesIndexedList oList;
  oList.ImportFromOtherList(oRaw);
  return oList;
}

// The reverse of StoredDocument: wraps a hand-made list in the document name space and encodes it
// as persistent state. A test can thus plant contents that have not gone through the manager's own
// saving.
ByteBuffer StoredState(const AttributeBytesRawList& kroDocument) {
  AttributeBytesNameSpaces oNameSpaces;
  oNameSpaces.SetNameSpaceAttributes(PersistentAttributes::GetDataModelDocPropNameSpaceId(), kroDocument);
  return PersistentAttributes(oNameSpaces).GetPersistentAttributesState();
}

// Gives each test a platform root, a colour PostScript printer and a manager. The model is not
// built here: a test calls Model() when it needs one, after making the preparations that have to
// come first, such as a bypass, an extra source or a replaced manager.
class SavedSettingsMgrTest : public ::testing::Test {
 protected:
  // The root is entered first, so that the printer, the registry values and the folder made
  // afterwards belong to it. The printer's unique id is stored before the manager is created on
  // that handle, and the tests expect the manager to report it.
  void SetUp() override {
    ASSERT_TRUE(m_oRoot.Enter("savedsettingsmgr", u"Administrator", true));
    m_hPrinter = msdevmodetest::AddPrinterWithCapabilities(msdevmodetest::kPsColor);
    ASSERT_NE(m_hPrinter, nullptr);
    // A local copy, because the call below takes a writable byte pointer. The size counts the
    // terminator and two bytes per character: for the three characters of "Q7X" that is (3 + 1) *
    // 2 = 8 bytes.
    std::u16string sUid(kszPrinterUid);
    ASSERT_EQ(SetPrinterDataExW(m_hPrinter, u"PrinterDriverData", u"xProdUID", REG_SZ,
                                reinterpret_cast<BYTE*>(sUid.data()), DWORD((sUid.size() + 1) * 2)),
              DWORD(0));
    m_sFolder = m_oRoot.Root() + "/repository";
    ASSERT_TRUE(ordantest::MakeAdministratorConfigurationFolder(m_sFolder));
    m_apoServices = std::make_unique<portiontests::ApplicationFeatureServicesDouble>(nullptr);
    m_apoServices->SetPrinterHandle(m_hPrinter);
    m_oXDevmode.Initialize(m_oDm.Get());
    // The application name becomes the value name under the ApplicationDefaults key, so the bytes
    // lie in "winword" and their hash in "winword_hash". Tests that build a second manager pass
    // the same name to reach the same stored defaults.
    m_apoMgr = std::make_unique<SavedSettingsMgr>(CXString(u"winword"), m_hPrinter, 3, true);
  }
  // Runs even when SetUp failed halfway, hence the check of the handle. The model goes before the
  // manager because it was given a plain pointer to it, the manager goes before the printer handle
  // it was given is closed, and the root is left last.
  void TearDown() override {
    m_apoModel.reset();
    m_apoMgr.reset();
    m_apoFeatureManager.reset();
    m_apoServices.reset();
    if (m_hPrinter != nullptr) ClosePrinter(m_hPrinter);
    m_oRoot.Leave();
  }
  // Replaces the whole file on each call, so settings from an earlier case do not linger. The
  // stream is a temporary that closes at the end of its statement, so the text is on disk on
  // return. Names and values go in unescaped and must hold no XML special characters.
  void WriteConfiguration(const std::vector<ConfigItem>& kv) {
    std::string xml = "<ConfigurationPolicy>";
    for (const ConfigItem& k : kv)
      xml += std::string("<Feature Name=\"") + k.pszName + "\"><Model Name=\"" + kszModel + "\"><Setting Name=\"" +
             k.pszValue + "\" Behavior=\"" + k.pszBehavior + "\"/></Model></Feature>";
    std::ofstream(m_sFolder + "/CommonConfiguration.xml") << xml << "</ConfigurationPolicy>";
  }
  // Builds a feature manager over the current DEVMODE and replaces the previous one. Set DEVMODE
  // fields before the call, and call it before ApplyEnforced, which dereferences the pointer
  // without a check.
  MsFeatureManager& FeatureManager() {
    m_apoFeatureManager = MsFeatureManager::CreateMsFeatureManagerFromDevmode(
        m_hPrinter, m_oXDevmode, MsFeatureManager::CONTEXT_PROVIDER_AND_WORKFLOW, nullptr, m_apoServices.get());
    return *m_apoFeatureManager;
  }
  // Returns whether the call changed the DEVMODE or the list. The caller keeps the cache and the
  // list, so passing the same two again shows what a repeated call does.
  bool ApplyEnforced(std::vector<ConfigSettingEntry>& rvCache, AttributeBytesIndexedList& roList) {
    return SavedSettingsMgr::ApplyPublicDevmodeSettingsToDevmodeForEnforcedSettings(
        m_oXDevmode, *m_apoFeatureManager, m_hPrinter, CXString(kszModelW), CXString(u"savedsettings"), 1, rvCache,
        roList);
  }
  // A model of the printer source and the manager.
  DataModelFeatureServices& Model() {
    // Replaces an earlier model, and references obtained from that one end with it. A test that
    // also replaces the manager must reset the model first, since the model would otherwise be
    // left with a pointer to a destroyed source.
    m_apoModel = std::make_unique<DataModelManager>(DM::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), m_oLoader,
                                                    m_apoServices.get(), false, false);
    // The sources are passed as plain pointers and stay owned by the fixture, so they must outlive
    // the model. The extra source joins if a test has set it by now; setting it later has no
    // effect on this model.
    std::vector<DataSource*> v{&m_oSource, m_apoMgr.get()};
    if (m_poExtraSource != nullptr) v.push_back(m_poExtraSource);
    m_apoModel->PopulateFromSourceData(v, false);
    return static_cast<DataModelFeatureServices&>(m_apoModel->GetFeatureServices());
  }
  DM::tagValueEnum Sides() {
    return Services().GetOptionFeature(SettingIdentifier(DM::FEAT_SIDES)).GetValue().GetValueEnum();
  }
  void SetSides(DM::tagValueEnum e) {
    // Goes through Services(), so it changes the model that exists now, not one whose reference a
    // test obtained before a rebuild.
    Services().GetOptionFeature(SettingIdentifier(DM::FEAT_SIDES)).SetValue(ValueId(e), true, false);
  }
  // Asks the current model each time, so it stays right after a rebuild, unlike a reference kept
  // from an earlier Model() call. A model must exist.
  DataModelFeatureServices& Services() { return static_cast<DataModelFeatureServices&>(m_apoModel->GetFeatureServices()); }
  // Returns the values a list offers, not the one that is selected. Saving, sharing and removing a
  // named setting show up here as an entry that appears or disappears.
  std::vector<DM::tagValueEnum> Listed(DM::tagFeatureEnum eFeature) {
    std::vector<ValueId> v;
    Services().GetCapabilitiesManagerRef().GetSupportedValues(SettingIdentifier(eFeature), v);
    std::vector<DM::tagValueEnum> vOut;
    for (const ValueId& k : v) vOut.push_back(k.GetValueEnum());
    return vOut;
  }
  static bool Holds(const std::vector<DM::tagValueEnum>& kv, DM::tagValueEnum e) {
    for (DM::tagValueEnum x : kv)
      if (x == e) return true;
    return false;
  }
  bool Flag(DM::tagFeatureEnum e) {
    // Starts as false, so a feature that yields no value reads as a cleared flag.
    bool f = false;
    Services().GetBooleanFeature(SettingIdentifier(e)).GetValue(f, DM::E_UNSUPPORTED_AND_UNSPECIFIED_OK);
    return f;
  }
  // What the parameter points to depends on the event: a value enum for EVENT_DRIVER_UI_LOAD, a
  // zero-terminated name for share, unshare and one-touch load, and null for remove. Staging and
  // delivery both happen in this call, so callers can pass the address of a local variable.
  void Send(DM::EventEnum eEvent, DM::tagFeatureEnum eFeature, void* pvParam) {
    // Events are staged and delivered when the model notifies.
    Services().ProcessEvent(EventWithFeatureNotification(EventId(eEvent), SettingIdentifier(eFeature), pvParam));
    m_apoModel->NotifyObservers();
  }
  std::vector<CXString> Names(SavedSettingsMgr::NamedSettingStoreEnum e) { return m_apoMgr->GetNamedSettingNames(e); }
  static bool HasName(const std::vector<CXString>& kv, const char16_t* psz) {
    for (const CXString& k : kv)
      if (k.Compare(psz) == 0) return true;
    return false;
  }

  // A value under the user's driver area, as another writer leaves it.
  static void WriteUserValue(const CXString& krcsKey, const CXString& krcsName, const ByteBuffer& kbuf) {
    // Writes past the manager, so the bytes land exactly as given, without the manager's filtering
    // and without a description or hash beside them. A failed assertion returns from this helper
    // only; the calling test goes on.
    RegistryKey oRoot(Hkey_Current_User_Printer_Driver_V5);
    LONG lStatus = 0;
    std::unique_ptr<RegistryKey> apoKey =
        RegistryKey::CreateRegistryKey(oRoot, krcsKey, KEY_READ | KEY_WRITE, lStatus, false);
    ASSERT_NE(apoKey, nullptr);
    apoKey->SetBytesValue(krcsName, kbuf);
  }
  // The same path serves both places: under the user's driver area for personal settings and as a
  // printer data key for shared ones. RawValue is called with it for either.
  static CXString NamedKey() { return CXString(u"NamedSettings\\") + kszPrinterUid; }
  // The model holds a job password and an accounting passcode besides sides.
  DataModelFeatureServices& ModelWithSecrets() {
    // Must be set before Model(), which gathers the sources while it builds. The two values set
    // below differ from the ones planted in stored settings, so a check can tell which side a
    // passcode came from.
    m_poExtraSource = &m_oSecrets;
    DataModelFeatureServices& ro = Model();
    ro.GetBytesFeature(SettingIdentifier(DM::FEAT_JOB_PASSWORD)).SetValue(Ascii("4711"));
    ro.GetStringFeature(SettingIdentifier(DM::FEAT_JOB_ACCOUNTING_USER_ID_PASSCODE))
        .SetValue(CXString(u"2468"));
    return ro;
  }
  ByteBuffer JobPassword() {
    // Stays empty if the feature yields nothing, so a password wiped by a load fails the
    // comparison with the expected bytes.
    ByteBuffer o;
    Services()
        .GetBytesFeature(SettingIdentifier(DM::FEAT_JOB_PASSWORD))
        .GetValue(o, DM::E_UNSUPPORTED_AND_UNSPECIFIED_OK);
    return o;
  }
  CXString AccountingPasscode() {
    CXString cs;
    Services()
        .GetStringFeature(SettingIdentifier(DM::FEAT_JOB_ACCOUNTING_USER_ID_PASSCODE))
        .GetValue(cs, DM::E_UNSUPPORTED_AND_UNSPECIFIED_OK);
    return cs;
  }
  // The value a stored name takes among a list's values.
  static DM::tagValueEnum NameValue(DM::tagFeatureEnum eList, const char16_t* psz) {
    // Works from the name and the list feature alone, without asking the model or a store. That is
    // why a test can still compute the value of a setting it has just removed and check that the
    // list no longer offers it.
    return ValueId::GetValueIdForStringValue(FeatureId(eList), CXString(psz)).GetValueEnum();
  }
  static bool Same(const ByteBuffer& a, const ByteBuffer& b) {
    // Lengths are compared first, so memcmp never reads past the shorter buffer. Two empty buffers
    // count as equal without calling memcmp, whose pointers must be valid even for a length of
    // zero.
    return a.getDword() == b.getDword() &&
           (a.getDword() == 0 || std::memcmp(a.getLpbyte(), b.getLpbyte(), a.getDword()) == 0);
  }

  // Declared first and so destroyed last, after the members that were made inside this root.
  ordantest::FreshPlatformRoot m_oRoot;
  HANDLE m_hPrinter = nullptr;
  std::string m_sFolder;
  CoreDriverDevmode m_oDm{CoreDriverKind::PostScript, 724};
  // SetUp initialises this over the raw DEVMODE of m_oDm. The enforced-settings test writes
  // dmDuplex in the raw structure and reads there what the manager changed through this wrapper.
  XDevmode m_oXDevmode;
  ProductData m_oProductData;
  // Built from m_oProductData, which therefore has to be declared before it.
  ProductStringLoader m_oLoader{m_oProductData};
  SsPrinterSource m_oSource;
  DataSource* m_poExtraSource = nullptr;  // more features, when a test needs them
  SsSecretsSource m_oSecrets;
  std::unique_ptr<portiontests::ApplicationFeatureServicesDouble> m_apoServices;
  std::unique_ptr<MsFeatureManager> m_apoFeatureManager;
  std::unique_ptr<SavedSettingsMgr> m_apoMgr;
  std::unique_ptr<DataModelManager> m_apoModel;
};

// Sides has a DEVMODE field, where 1 is one-sided, 2 long edge and 3 short edge; image compression
// goes into the attribute list instead. In the case "both", one call takes dmDuplex from 1 to 3
// and puts 11031 into the list, then reports a change. The default behaviours leave dmDuplex at 1
// and report none.
TEST_F(SavedSettingsMgrTest, EnforcedSettingsReachTheDevmodeOrTheListOnceAndDefaultsChangeNothing) {
  struct Case {
    const char* pszName;
    std::vector<ConfigItem> vItems;
    SHORT sDuplexAfter;       // dmDuplex after the first call
    LONG lListCompression;    // image compression in the list afterwards (0: none)
    bool fFirstChanged;
  };
  const std::vector<Case> kvCases = {
      {"enforced duplex", {{"2-SidedPrinting", "TwoSidedLongEdge", "EnforcedSetting"}}, 2, 0, true},
      {"default duplex", {{"2-SidedPrinting", "TwoSidedLongEdge", "Default"}}, 1, 0, false},
      {"enforced default duplex", {{"2-SidedPrinting", "TwoSidedShortEdge", "EnforcedDefault"}}, 1, 0, false},
      {"enforced list feature", {{"ImageCompression", "Best", "EnforcedSetting"}}, 1, 11033, true},
      {"both",
       {{"2-SidedPrinting", "TwoSidedShortEdge", "EnforcedSetting"}, {"ImageCompression", "Good", "EnforcedSetting"}},
       3, 11031, true},
  };
  for (const Case& c : kvCases) {
    SCOPED_TRACE(c.pszName);
    WriteConfiguration(c.vItems);
    // The DEVMODE is shared by all cases and must be reset before the feature manager is made from
    // it. The first case leaves 2 here, which would fail the second one, where 1 is expected.
    m_oDm.Get()->dmDuplex = 1;
    FeatureManager();
    std::vector<ConfigSettingEntry> vCache;
    AttributeBytesIndexedList oList;
    EXPECT_EQ(ApplyEnforced(vCache, oList), c.fFirstChanged);
    // The configuration entries are cached even when none of them is enforced, so a filled cache
    // says nothing about whether a setting changed.
    EXPECT_FALSE(vCache.empty());
    EXPECT_EQ(m_oDm.Get()->dmDuplex, c.sDuplexAfter);
    bool fFound = false;
    const LONG lCompression =
        oList.GetOptionValue(AttributeBytesFeatureId(DM::FEAT_IMAGE_COMPRESSION), &fFound);
    // An absent entry is mapped to 0, the table's mark for "not in the list", so the check does
    // not rest on what the lookup returns for a missing feature.
    EXPECT_EQ(fFound ? lCompression : 0, c.lListCompression);
    // Sides has its DEVMODE field: it never lands in the list.
    EXPECT_EQ(oList.GetAttributeBytesPtr(AttributeBytesFeatureId(DM::FEAT_SIDES)), nullptr);
    // Uses the cache and list of the first call. The enforced values are already in place, so even
    // the cases that reported a change before must report none now.
    EXPECT_FALSE(ApplyEnforced(vCache, oList)) << "a second call finds nothing to change";
    m_apoFeatureManager.reset();
  }
}

TEST_F(SavedSettingsMgrTest, ColourEffectsCountAsEnforcedOnlyForAnEnforcedSetting) {
  // Same feature and value each time, so the behaviour text is the only thing that can alter the
  // answer. The call is static and takes printer and model name, hence no model or feature manager
  // is built here.
  for (const char* psz : {"EnforcedSetting", "EnforcedDefault", "Default"}) {
    SCOPED_TRACE(psz);
    WriteConfiguration({{"Color", "Monochrome", psz}});
    EXPECT_EQ(SavedSettingsMgr::DoesColorEffectsEnforcedSettingsInXML(m_hPrinter, CXString(kszModelW),
                                                                     CXString(u"savedsettings"), 1),
              std::string(psz) == "EnforcedSetting");
  }
}

// Checks the stored form first and then the round trip: the bytes lie under ApplicationDefaults
// and the printer's id as a binary value named after the application, with their hash in a second
// value of type REG_DWORD.
TEST_F(SavedSettingsMgrTest, ApplicationDefaultsAreStoredWithTheHashOfTheirBytes) {
  DataModelFeatureServices& ro = Model();
  SetSides(DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE);
  ASSERT_TRUE(m_apoMgr->SaveAsApplicationDefaults(ro));
  RegistryKey oRoot(Hkey_Current_User_Printer_Driver_V5);
  std::unique_ptr<RegistryKey> apoKey;
  LONG lStatus = 0;
  ASSERT_TRUE(RegistryKey::OpenRegistryKey(apoKey, oRoot, CXString(u"ApplicationDefaults\\") + kszPrinterUid, KEY_READ,
                                           lStatus));
  ByteBuffer oBytes;
  DWORD dwType = 0;
  ASSERT_TRUE(apoKey->GetValue(CXString(u"winword"), oBytes, &dwType));
  EXPECT_EQ(dwType, DWORD(REG_BINARY));
  EXPECT_GT(oBytes.getDword(), 0u);
  ByteBuffer oHash;
  ASSERT_TRUE(apoKey->GetValue(CXString(u"winword_hash"), oHash, &dwType));
  EXPECT_EQ(dwType, DWORD(REG_DWORD));
  // GetLongValue returns a signed number. The cast brings a hash with its top bit set back to the
  // unsigned value that GetHash32 gives; a stored FFFFFFFF in hex would otherwise read as -1.
  EXPECT_EQ(DWORD(apoKey->GetLongValue(CXString(u"winword_hash"), 0)), Hash32::GetHash32(oBytes));

  // A new manager applies them to a fresh model, unless bypassed.
  for (bool fBypass : {false, true}) {
    SCOPED_TRACE(fBypass);
    // The old model holds a pointer to the old manager and must go first. The bypass has to be set
    // before Model(), because populating the model is the point where the stored defaults are
    // applied.
    m_apoModel.reset();
    m_apoMgr = std::make_unique<SavedSettingsMgr>(CXString(u"winword"), m_hPrinter, 3, true);
    if (fBypass) m_apoMgr->BypassUpdateCurrentSettings();
    Model();
    EXPECT_EQ(Sides(), fBypass ? DM::VAL_SIDES_ONE_SIDED : DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE);
    // True in both passes, so this flag does not prove that the stored settings reached the model.
    // The value of sides above is what tells the two passes apart.
    EXPECT_TRUE(m_apoMgr->IsApplicationDefaultsApplied());
  }
}

// The two bypasses are independent: skipping the XML pre-configuration sets its own flag at once,
// without any model, and leaves the one for the application defaults untouched.
TEST_F(SavedSettingsMgrTest, BypassFlagsAndDefaultsContextAreKept) {
  EXPECT_FALSE(m_apoMgr->IsApplicationDefaultsApplied());
  EXPECT_FALSE(m_apoMgr->IsXmlPreConfigApplied());
  m_apoMgr->BypassUpdateXmlPreConfigToCurrentSettings();
  EXPECT_TRUE(m_apoMgr->IsXmlPreConfigApplied());
  EXPECT_FALSE(m_apoMgr->IsApplicationDefaultsApplied());
  for (Application::ExplorerContext e : {Application::ADMIN_DEFAULTS_CONTEXT, Application::USER_DEFAULTS_CONTEXT}) {
    m_apoMgr->SetDefaultsContext(e);
    EXPECT_EQ(m_apoMgr->GetDefaultsContext(), e);
  }
  EXPECT_EQ(m_apoMgr->GetProductUniqueId().Compare(kszPrinterUid), 0);
}

// Saves long edge under a name, then starts both loads from short edge. That value is neither
// expected result, so a load that does nothing fails in both cases: driver defaults must give
// one-sided, the named setting long edge.
TEST_F(SavedSettingsMgrTest, LoadEventsRestoreDriverDefaultsOrTheNamedSetting) {
  DataModelFeatureServices& ro = Model();
  SetSides(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE);
  ASSERT_TRUE(m_apoMgr->SaveNamedSetting(ro, SavedSettingsMgr::NSS_PERSONAL, CXString(u"Duplex long"), 12,
                                         CXString(u"Both sides")));
  DWORD dwIcon = 0;
  CXString csDescription;
  ASSERT_TRUE(m_apoMgr->GetNamedSettingDescription(SavedSettingsMgr::NSS_PERSONAL, CXString(u"Duplex long"), dwIcon,
                                                   csDescription));
  EXPECT_EQ(dwIcon, 12u);
  EXPECT_EQ(csDescription.Compare(u"Both sides"), 0);
  const DM::tagValueEnum eNamed =
      ValueId::GetValueIdForStringValue(FeatureId(DM::FEAT_SAVED_SETTINGS), CXString(u"Duplex long"))
          .GetValueEnum();
  EXPECT_TRUE(Holds(Listed(DM::FEAT_SAVED_SETTINGS), eNamed));

  struct Case {
    const char* pszName;
    DM::tagValueEnum eLoad;
    DM::tagValueEnum eSidesBefore, eSidesAfter;
  };
  for (const Case& c : {Case{"driver defaults", DM::VAL_SAVED_SETTINGS_DRIVER_DEFAULTS,
                             DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE, DM::VAL_SIDES_ONE_SIDED},
                        Case{"named", eNamed, DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE}}) {
    SCOPED_TRACE(c.pszName);
    SetSides(c.eSidesBefore);
    // Set to true so that the check after the load can see it being cleared; loading a setting
    // means the user has no changes of their own pending.
    Services().GetBooleanFeature(SettingIdentifier(DM::FEAT_USER_SETTINGS)).SetValue(true);
    DM::tagValueEnum eParam = c.eLoad;
    Send(DM::EVENT_DRIVER_UI_LOAD, DM::FEAT_SAVED_SETTINGS, &eParam);
    EXPECT_EQ(Sides(), c.eSidesAfter);
    EXPECT_FALSE(Flag(DM::FEAT_USER_SETTINGS));
  }
}

// Sharing copies: the setting is then in both stores and both lists. Unsharing moves: the printer
// data and the shared list lose it, the user keeps it. The second step needs the state left by the
// first, so the order of the steps matters.
TEST_F(SavedSettingsMgrTest, ShareAndUnshareMoveASettingBetweenUserKeyAndPrinterData) {
  DataModelFeatureServices& ro = Model();
  SetSides(DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE);
  const CXString csName(u"Booklet draft");
  ASSERT_TRUE(m_apoMgr->SaveNamedSetting(ro, SavedSettingsMgr::NSS_PERSONAL, csName, 3, CXString(u"draft")));
  ByteBuffer oPersonal;
  ASSERT_TRUE(m_apoMgr->GetNamedSettingBytes(SavedSettingsMgr::NSS_PERSONAL, csName, oPersonal));
  const DM::tagValueEnum eValue =
      ValueId::GetValueIdForStringValue(FeatureId(DM::FEAT_SAVED_SETTINGS), csName).GetValueEnum();

  // The last two flags tell whether the name is listed among the personal settings and the shared
  // settings, in that order, as the checks in the loop show.
  struct Step {
    DM::EventEnum eEvent;
    bool fInUserKey, fInPrinterData, fIn220, fIn565;
  };
  for (const Step& s : {Step{DM::EVENT_SHARE_SAVED_SETTING, true, true, true, true},
                        Step{DM::EVENT_UNSHARE_SAVED_SETTING, true, false, true, false}}) {
    SCOPED_TRACE(int(s.eEvent));
    // Zero-filled, so the copied name is terminated as long as it has fewer than 32 characters;
    // "Booklet draft" has 13. A writable array is needed because the event parameter is not const.
    WCHAR szName[32] = {};
    for (int i = 0; i < csName.GetLength(); ++i) szName[i] = csName.GetAt(i);
    Send(s.eEvent, DM::FEAT_PRIV_UI_SAVED_SETTINGS_STATUS, szName);
    EXPECT_EQ(HasName(Names(SavedSettingsMgr::NSS_PERSONAL), csName.GetLpcwstr()), s.fInUserKey);
    EXPECT_EQ(HasName(Names(SavedSettingsMgr::NSS_SHARED), csName.GetLpcwstr()), s.fInPrinterData);
    EXPECT_EQ(Holds(Listed(DM::FEAT_SAVED_SETTINGS), eValue), s.fIn220);
    // Uses the value computed for the personal list: the same name is expected to map to the same
    // value in both lists.
    EXPECT_EQ(Holds(Listed(DM::FEAT_SHARED_SAVED_SETTINGS), eValue), s.fIn565);
    ByteBuffer oStored;
    DWORD dwIcon = 0;
    CXString csText;
    if (s.fInPrinterData) {
      ASSERT_TRUE(m_apoMgr->GetNamedSettingBytes(SavedSettingsMgr::NSS_SHARED, csName, oStored));
      EXPECT_TRUE(oStored.getDword() == oPersonal.getDword());
      EXPECT_TRUE(m_apoMgr->GetNamedSettingDescription(SavedSettingsMgr::NSS_SHARED, csName, dwIcon, csText));
      EXPECT_EQ(dwIcon, 3u);
    } else {
      EXPECT_FALSE(m_apoMgr->GetNamedSettingBytes(SavedSettingsMgr::NSS_SHARED, csName, oStored));
      EXPECT_FALSE(m_apoMgr->GetNamedSettingDescription(SavedSettingsMgr::NSS_SHARED, csName, dwIcon, csText));
    }
  }
  // Sharing what the user does not hold changes nothing.
  EXPECT_FALSE(m_apoMgr->ShareNamedSetting(&ro, CXString(u"missing"), true));
  // The failed call must not leave an empty or partial entry behind in the printer data.
  EXPECT_FALSE(HasName(Names(SavedSettingsMgr::NSS_SHARED), u"missing"));
}

// Loads a one-touch setting by its name and then removes it through the current value of its
// feature. The recorder is registered for the completion event alone, so exactly one entry means
// that the load announced itself once.
TEST_F(SavedSettingsMgrTest, OneTouchLoadSendsItsCompletionAndRemoveMarksTheListModified) {
  DataModelFeatureServices& ro = Model();
  SsEventRecorder oRecorder;
  ro.RegisterObserver(oRecorder, EventId(DM::EVENT_DRIVER_UI_ONETOUCH_SETTING_LOADED),
                      DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  SetSides(DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE);
  const CXString csName(u"Quick");
  ASSERT_TRUE(m_apoMgr->SaveNamedSetting(ro, SavedSettingsMgr::NSS_ONE_TOUCH, csName, 7, CXString(u"one touch")));
  SetSides(DM::VAL_SIDES_ONE_SIDED);
  WCHAR szName[] = u"Quick";
  Send(DM::EVENT_DRIVER_UI_LOAD_ONETOUCH_SETTING, DM::FEAT_PRIV_1VODOR_SETTINGS, szName);
  EXPECT_EQ(Sides(), DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE);
  // An assertion that stops the test, because the next line reads element 0.
  ASSERT_EQ(oRecorder.m_vEvents.size(), 1u);
  EXPECT_EQ(oRecorder.m_vEvents[0], DM::EVENT_DRIVER_UI_ONETOUCH_SETTING_LOADED);

  const ValueId koQuick =
      ValueId::GetValueIdForStringValue(FeatureId(DM::FEAT_PRIV_1VODOR_SETTINGS), csName);
  // The remove event carries no name. For the one-touch list the setting to remove is the one
  // currently selected, so it has to be selected first.
  ro.GetOptionFeature(SettingIdentifier(DM::FEAT_PRIV_1VODOR_SETTINGS)).SetValue(koQuick, true, false);
  Send(DM::EVENT_DRIVER_UI_REMOVE, DM::FEAT_PRIV_1VODOR_SETTINGS, nullptr);
  EXPECT_FALSE(HasName(Names(SavedSettingsMgr::NSS_ONE_TOUCH), u"Quick"));
  EXPECT_TRUE(Flag(DataModelIds::FEAT_PRIV_UI_1VODOR_SETTING_LIST_MODIFIED));
  // The recorder is a local variable while the model lives until TearDown. Without this the model
  // would keep a reference to a destroyed observer.
  ro.UnregisterObserver(oRecorder, EventId(DM::EVENT_DRIVER_UI_ONETOUCH_SETTING_LOADED),
                        DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
}

// Runs the three named stores and the application defaults through the same steps: save while the
// model holds passcodes, inspect the stored bytes, then load them back. Both directions count,
// since a load must not clear the passcodes that the stored form lacks.
TEST_F(SavedSettingsMgrTest, NamedOneTouchAndApplicationDefaultsAreStoredWithoutSecrets) {
  recordedreports::ClearReports();
  ModelWithSecrets();
  struct Case {
    const char* pszName;
    int iStore;  // a NamedSettingStoreEnum, or -1 for the application defaults
  };
  const Case kaCases[] = {{"personal", SavedSettingsMgr::NSS_PERSONAL},
                          {"shared", SavedSettingsMgr::NSS_SHARED},
                          {"one-touch", SavedSettingsMgr::NSS_ONE_TOUCH},
                          {"application defaults", -1}};
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    SetSides(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE);
    ByteBuffer oStored;
    const auto eStore = static_cast<SavedSettingsMgr::NamedSettingStoreEnum>(c.iStore);
    if (c.iStore < 0) {
      ASSERT_TRUE(m_apoMgr->SaveAsApplicationDefaults(Services()));
      oStored = m_apoMgr->GetApplicationDefaultsBytes();
    } else {
      // The description has a stored value of its own beside the settings. Its "pin 4711"
      // therefore does not disturb the search of the settings bytes further down.
      ASSERT_TRUE(
          m_apoMgr->SaveNamedSetting(Services(), eStore, CXString(u"Secretive"), 1, CXString(u"pin 4711")));
      ASSERT_TRUE(m_apoMgr->GetNamedSettingBytes(eStore, CXString(u"Secretive"), oStored));
    }
    ASSERT_GT(oStored.getDword(), 0u);
    const AttributeBytesIndexedList koDocument = StoredDocument(oStored);
    bool fFound = false;
    // Finding sides shows that the bytes were decoded properly. Without this check an empty list
    // would also pass the tests for absent passcodes that follow.
    EXPECT_EQ(koDocument.GetOptionValue(AttributeBytesFeatureId(DM::FEAT_SIDES), &fFound),
              LONG(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE));
    EXPECT_TRUE(fFound);
    for (DM::tagFeatureEnum e :
         {DM::FEAT_JOB_PASSWORD, DM::FEAT_SAVE_PASSWORD, DM::FEAT_JOB_ACCOUNTING_USER_ID_PASSCODE,
          DM::FEAT_JOB_BILLING_ID_PASSCODE}) {
      EXPECT_EQ(koDocument.GetAttributeBytesPtr(AttributeBytesFeatureId(e)), nullptr) << int(e);
    }
    // Neither in the stored form nor in its decoded state.
    ByteBuffer oDecoded;
    koDocument.GetAttributeBytesIndexedListState(oDecoded);
    // Both values are searched as ASCII and as UTF-16, because one was set as bytes and the other
    // as a wide string. The decoded state is searched too, since the stored form might hide a
    // value behind its encoding.
    for (const char* psz : {"4711", "2468"}) {
      EXPECT_FALSE(BytesHold(oStored, psz)) << psz;
      EXPECT_FALSE(BytesHold(oDecoded, psz)) << psz;
    }

    // Loading it back takes sides and leaves the passcodes the user holds.
    SetSides(DM::VAL_SIDES_ONE_SIDED);
    if (c.iStore < 0) {
      // The application defaults have no name to pass to LoadNamedSetting. They are loaded through
      // the event, as an entry of the saved-settings list.
      DM::tagValueEnum eParam = DM::VAL_SAVED_SETTINGS_APPLICATION_DEFAULTS;
      Send(DM::EVENT_DRIVER_UI_LOAD, DM::FEAT_SAVED_SETTINGS, &eParam);
    } else {
      ASSERT_TRUE(m_apoMgr->LoadNamedSetting(Services(), eStore, CXString(u"Secretive")));
    }
    EXPECT_EQ(Sides(), DM::VAL_SIDES_TWO_SIDED_LONG_EDGE);
    // The stored form holds no passcode, so the values set by ModelWithSecrets must still be
    // there: a missing entry may not be taken as an order to clear the feature.
    EXPECT_TRUE(Same(JobPassword(), Ascii("4711")));
    EXPECT_EQ(AccountingPasscode().Compare(u"2468"), 0);
  }
  EXPECT_EQ(recordedreports::CountReports(u"Failure!"), 0u);
}

TEST_F(SavedSettingsMgrTest, SecretsInAStoredSettingNeverReachTheModel) {
  ModelWithSecrets();
  // Stored by someone else, with a job password and a passcode in it.
  AttributeBytesRawList oPlanted;
  // Builds a setting that the manager would not store itself: sides beside a password and a
  // passcode, with values that differ from those in the model.
  oPlanted.AddAttributeBytes(AttributeBytesFeatureId(DM::FEAT_SIDES),
                             AttributeBytesOptionValue(AttributeBytesValueId(DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE)));
  oPlanted.AddAttributeBytes(AttributeBytesFeatureId(DM::FEAT_JOB_PASSWORD),
                             AttributeBytesDataBlobValue(Ascii("0815"), true));
  oPlanted.AddAttributeBytes(AttributeBytesFeatureId(DM::FEAT_JOB_ACCOUNTING_USER_ID_PASSCODE),
                             AttributeBytesStringValue(CXString(u"1357")));
  WriteUserValue(NamedKey(), CXString(u"Planted"), StoredState(oPlanted));
  ASSERT_TRUE(m_apoMgr->LoadNamedSetting(Services(), SavedSettingsMgr::NSS_PERSONAL, CXString(u"Planted")));
  // Sides comes from the same bytes as the passcodes, so its change shows that the setting was
  // read and applied. The two checks below then mean that the passcodes were left out one by one,
  // not that the whole setting was rejected.
  EXPECT_EQ(Sides(), DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE);
  EXPECT_TRUE(Same(JobPassword(), Ascii("4711")));
  EXPECT_EQ(AccountingPasscode().Compare(u"2468"), 0);
}

// Saves two settings in each store and removes one through the event. The second one must survive
// in the store, the descriptions and the list, which catches a removal that empties too much.
TEST_F(SavedSettingsMgrTest, RemoveTakesTheNamedSettingOrTheCurrentOneTouchPresetFromItsStore) {
  struct Case {
    const char* pszName;
    DM::tagFeatureEnum eFeature;
    SavedSettingsMgr::NamedSettingStoreEnum eStore;
    bool fListModified;
  };
  const Case kaCases[] = {
      {"personal", DM::FEAT_SAVED_SETTINGS, SavedSettingsMgr::NSS_PERSONAL, false},
      {"shared", DM::FEAT_SHARED_SAVED_SETTINGS, SavedSettingsMgr::NSS_SHARED, false},
      {"one-touch", DM::FEAT_PRIV_1VODOR_SETTINGS, SavedSettingsMgr::NSS_ONE_TOUCH, true}};
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    m_apoModel.reset();
    m_apoMgr = std::make_unique<SavedSettingsMgr>(CXString(u"winword"), m_hPrinter, 3, true);
    // A fresh model for each store, so the flag for a modified one-touch list and the previous
    // preset's name do not carry over from the case before.
    DataModelFeatureServices& ro = Model();
    for (const char16_t* psz : {u"Gone", u"Kept"}) {
      ASSERT_TRUE(m_apoMgr->SaveNamedSetting(ro, c.eStore, CXString(psz), 4, CXString(u"text")));
    }
    // The settings pages name the setting: the previous preset's name for
    // the two lists, the current value for the one-touch list.
    if (c.eFeature == DM::FEAT_PRIV_1VODOR_SETTINGS) {
      ro.GetOptionFeature(SettingIdentifier(DM::FEAT_PRIV_1VODOR_SETTINGS))
          .SetValue(ValueId::GetValueIdForStringValue(FeatureId(DM::FEAT_PRIV_1VODOR_SETTINGS),
                                                      CXString(u"Gone")),
                    true, false);
    } else {
      ro.GetStringFeature(SettingIdentifier(DM::FEAT_PRIV_UI_PREVIOUS_PRESET_NAME))
          .SetValue(CXString(u"Gone"));
    }
    Send(DM::EVENT_DRIVER_UI_REMOVE, c.eFeature, nullptr);
    const std::vector<CXString> kvNames = Names(c.eStore);
    EXPECT_FALSE(HasName(kvNames, u"Gone"));
    EXPECT_TRUE(HasName(kvNames, u"Kept"));
    DWORD dwIcon = 0;
    CXString csText;
    EXPECT_FALSE(m_apoMgr->GetNamedSettingDescription(c.eStore, CXString(u"Gone"), dwIcon, csText));
    EXPECT_TRUE(m_apoMgr->GetNamedSettingDescription(c.eStore, CXString(u"Kept"), dwIcon, csText));
    const std::vector<DM::tagValueEnum> kvListed = Listed(c.eFeature);
    EXPECT_FALSE(Holds(kvListed, NameValue(c.eFeature, u"Gone")));
    EXPECT_TRUE(Holds(kvListed, NameValue(c.eFeature, u"Kept")));
    // Removal from the one-touch store sets this flag; removal from the personal or the shared
    // store must leave it clear.
    EXPECT_EQ(Flag(DataModelIds::FEAT_PRIV_UI_1VODOR_SETTING_LIST_MODIFIED), c.fListModified);
    // The stores outlast the manager and model that are replaced for the next case, so the
    // surviving setting is taken out by hand.
    m_apoMgr->RemoveNamedSetting(&ro, c.eStore, CXString(u"Kept"));
  }
}

TEST_F(SavedSettingsMgrTest, LoadingTheApplicationDefaultsEntryAppliesTheStoredDefaults) {
  DataModelFeatureServices& ro = Model();
  SetSides(DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE);
  ASSERT_TRUE(m_apoMgr->SaveAsApplicationDefaults(ro));
  // A manager made now lists the entry beside the driver defaults.
  m_apoModel.reset();
  m_apoMgr = std::make_unique<SavedSettingsMgr>(CXString(u"winword"), m_hPrinter, 3, true);
  Model();
  for (DM::tagFeatureEnum eList : {DM::FEAT_SAVED_SETTINGS, DM::FEAT_SHARED_SAVED_SETTINGS}) {
    SCOPED_TRACE(int(eList));
    EXPECT_TRUE(Holds(Listed(eList), DM::VAL_SAVED_SETTINGS_APPLICATION_DEFAULTS));
    EXPECT_TRUE(Holds(Listed(eList), DM::VAL_SAVED_SETTINGS_DRIVER_DEFAULTS));
    // Building the model has already applied the stored defaults, so sides is short edge at this
    // point. Moving it to long edge first makes the check after the event prove that the load
    // itself did the work, in the second pass as well.
    SetSides(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE);
    Services().GetBooleanFeature(SettingIdentifier(DM::FEAT_USER_SETTINGS)).SetValue(true);
    DM::tagValueEnum eParam = DM::VAL_SAVED_SETTINGS_APPLICATION_DEFAULTS;
    Send(DM::EVENT_DRIVER_UI_LOAD, eList, &eParam);
    EXPECT_EQ(Sides(), DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE);
    EXPECT_FALSE(Flag(DM::FEAT_USER_SETTINGS));
  }
}

TEST_F(SavedSettingsMgrTest, ALoadWithoutItsValueIsReportedAndChangesNothing) {
  Model();
  // Cleared after the model is built, so that the count covers what the event alone reports.
  recordedreports::ClearReports();
  SetSides(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE);
  Services().GetBooleanFeature(SettingIdentifier(DM::FEAT_USER_SETTINGS)).SetValue(true);
  // A load reads its value through the parameter, so null leaves it nothing to load. One report is
  // expected, and both sides and the user-settings flag must stay as they are: a refused load may
  // not look like a completed one.
  Send(DM::EVENT_DRIVER_UI_LOAD, DM::FEAT_SAVED_SETTINGS, nullptr);
  EXPECT_EQ(recordedreports::CountReports(u"EVENT_DRIVER_UI_LOAD without a value"), 1u);
  EXPECT_EQ(Sides(), DM::VAL_SIDES_TWO_SIDED_LONG_EDGE);
  EXPECT_TRUE(Flag(DM::FEAT_USER_SETTINGS));
}

// Fills all stores with normal rights, repeats the writes with lowered rights, and compares the
// stores afterwards. A manager that already exists answers with false, while constructing a new
// one throws.
TEST_F(SavedSettingsMgrTest, AUserAreaThatRefusesWritesRefusesTheManagerAndEveryStore) {
  DataModelFeatureServices& ro = Model();
  SetSides(DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE);
  ASSERT_TRUE(
      m_apoMgr->SaveNamedSetting(ro, SavedSettingsMgr::NSS_PERSONAL, CXString(u"Mine"), 2, CXString(u"a")));
  ASSERT_TRUE(
      m_apoMgr->SaveNamedSetting(ro, SavedSettingsMgr::NSS_SHARED, CXString(u"Ours"), 2, CXString(u"b")));
  ASSERT_TRUE(m_apoMgr->SaveAsApplicationDefaults(ro));
  ByteBuffer oMine, oOurs;
  ASSERT_TRUE(m_apoMgr->GetNamedSettingBytes(SavedSettingsMgr::NSS_PERSONAL, CXString(u"Mine"), oMine));
  ASSERT_TRUE(m_apoMgr->GetNamedSettingBytes(SavedSettingsMgr::NSS_SHARED, CXString(u"Ours"), oOurs));
  const ByteBuffer koDefaults = m_apoMgr->GetApplicationDefaultsBytes();
  // Changes the model after the bytes were noted. A write that slipped through would now store
  // long edge instead of short edge and show up in the comparisons below.
  SetSides(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE);
  {
    // A sandboxed process writes no key of the user's medium-integrity hive.
    plat::Identity::ThreadScope oLow(plat::Identity::Process().AtIntegrityLevel(0x1000));
    // The constructor is tried twice: once to capture the text of the failure, once to check the
    // type of the exception.
    const std::u16string kMessage = recordedreports::MessageOf(
        [&] { SavedSettingsMgr oRefused(CXString(u"excel"), m_hPrinter, 3, true); });
    EXPECT_NE(kMessage.find(u"driver settings cannot be opened"), std::u16string::npos)
        << recordedreports::Narrow(kMessage);
    EXPECT_THROW(SavedSettingsMgr(CXString(u"excel"), m_hPrinter, 3, true), ExceptionUserFailure);
    EXPECT_FALSE(m_apoMgr->SaveAsApplicationDefaults(ro));
    EXPECT_FALSE(
        m_apoMgr->SaveNamedSetting(ro, SavedSettingsMgr::NSS_PERSONAL, CXString(u"Mine"), 9, CXString(u"c")));
    EXPECT_FALSE(m_apoMgr->ShareNamedSetting(&ro, CXString(u"Ours"), false))
        << "unsharing writes the user's key";
  }
  // Read after the scope has ended, with normal rights again, so a failure here would mean changed
  // data and not a refused read.
  ByteBuffer oMineAfter, oOursAfter;
  ASSERT_TRUE(m_apoMgr->GetNamedSettingBytes(SavedSettingsMgr::NSS_PERSONAL, CXString(u"Mine"), oMineAfter));
  ASSERT_TRUE(m_apoMgr->GetNamedSettingBytes(SavedSettingsMgr::NSS_SHARED, CXString(u"Ours"), oOursAfter));
  EXPECT_TRUE(Same(oMineAfter, oMine));
  EXPECT_TRUE(Same(oOursAfter, oOurs));
  EXPECT_TRUE(Same(m_apoMgr->GetApplicationDefaultsBytes(), koDefaults));
  // The refused unshare must not leave a half-made personal copy of the shared setting.
  EXPECT_FALSE(HasName(Names(SavedSettingsMgr::NSS_PERSONAL), u"Ours"));
  DWORD dwIcon = 0;
  CXString csText;
  ASSERT_TRUE(m_apoMgr->GetNamedSettingDescription(SavedSettingsMgr::NSS_PERSONAL, CXString(u"Mine"), dwIcon,
                                                   csText));
  // Still the icon of the first save. The refused save brought 9, so the description was not
  // written ahead of the settings bytes either.
  EXPECT_EQ(dwIcon, 2u);
}

TEST_F(SavedSettingsMgrTest, DamagedStoredBytesAreReportedAndLeaveSettingsAndStoreAsTheyWere) {
  Model();
  const ByteBuffer koDamaged = Ascii("this is no stored setting at all");
  // Both values are written directly to the registry. For the defaults only the bytes are
  // replaced; no hash is written along with them.
  WriteUserValue(NamedKey(), CXString(u"Damaged"), koDamaged);
  WriteUserValue(CXString(u"ApplicationDefaults\\") + kszPrinterUid, CXString(u"winword"), koDamaged);
  struct Case {
    const char* pszName;
    bool fApplicationDefaults;
  };
  for (const Case& c : {Case{"named", false}, Case{"application defaults", true}}) {
    SCOPED_TRACE(c.pszName);
    recordedreports::ClearReports();
    SetSides(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE);
    DM::tagValueEnum eParam = c.fApplicationDefaults ? DM::VAL_SAVED_SETTINGS_APPLICATION_DEFAULTS
                                                     : NameValue(DM::FEAT_SAVED_SETTINGS, u"Damaged");
    Send(DM::EVENT_DRIVER_UI_LOAD, DM::FEAT_SAVED_SETTINGS, &eParam);
    // Sides was set to long edge just before the load, so a fallback to the defaults or a partly
    // applied setting would be noticed here.
    EXPECT_EQ(Sides(), DM::VAL_SIDES_TWO_SIDED_LONG_EDGE);
    EXPECT_EQ(recordedreports::CountReports(u"could not be read; the settings stay as they were"), 1u);
  }
  ByteBuffer oStill;
  ASSERT_TRUE(m_apoMgr->GetNamedSettingBytes(SavedSettingsMgr::NSS_PERSONAL, CXString(u"Damaged"), oStill));
  // Reading damaged bytes must not delete or rewrite them. The getters hand the bytes out as
  // stored, even though they cannot be decoded into settings.
  EXPECT_TRUE(Same(oStill, koDamaged));
  EXPECT_TRUE(Same(m_apoMgr->GetApplicationDefaultsBytes(), koDamaged));
  // A new manager meets the damaged defaults when the model starts: reported, not applied.
  m_apoModel.reset();
  recordedreports::ClearReports();
  m_apoMgr = std::make_unique<SavedSettingsMgr>(CXString(u"winword"), m_hPrinter, 3, true);
  Model();
  // With the stored defaults unreadable, the fresh model keeps the one-sided value from the
  // printer source.
  EXPECT_EQ(Sides(), DM::VAL_SIDES_ONE_SIDED);
  EXPECT_EQ(recordedreports::CountReports(u"could not be read; the settings stay as they were"), 1u);
}

// Refuses a removal in the user's area first, then a removal and an unshare in the printer data.
// In each case the store and the list have to agree afterwards: an entry may not vanish from the
// list while its setting is still stored.
TEST_F(SavedSettingsMgrTest, ARefusedRemovalOrUnshareKeepsEveryStoreAndListAsItWas) {
  DataModelFeatureServices& ro = Model();
  SetSides(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE);
  ASSERT_TRUE(
      m_apoMgr->SaveNamedSetting(ro, SavedSettingsMgr::NSS_PERSONAL, CXString(u"Mine"), 2, CXString(u"a")));
  ASSERT_TRUE(
      m_apoMgr->SaveNamedSetting(ro, SavedSettingsMgr::NSS_PERSONAL, CXString(u"Ours"), 5, CXString(u"old")));
  SetSides(DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE);
  ASSERT_TRUE(
      m_apoMgr->SaveNamedSetting(ro, SavedSettingsMgr::NSS_SHARED, CXString(u"Ours"), 6, CXString(u"new")));
  ByteBuffer oPersonalOurs, oSharedOurs;
  ASSERT_TRUE(
      m_apoMgr->GetNamedSettingBytes(SavedSettingsMgr::NSS_PERSONAL, CXString(u"Ours"), oPersonalOurs));
  ASSERT_TRUE(m_apoMgr->GetNamedSettingBytes(SavedSettingsMgr::NSS_SHARED, CXString(u"Ours"), oSharedOurs));
  // The personal and the shared "Ours" must differ, long edge against short edge. Otherwise the
  // comparisons at the end could not tell a restored personal setting from one overwritten by the
  // shared copy.
  ASSERT_FALSE(Same(oPersonalOurs, oSharedOurs));
  const DM::tagValueEnum eMine = NameValue(DM::FEAT_SAVED_SETTINGS, u"Mine");
  {
    plat::Identity::ThreadScope oLow(plat::Identity::Process().AtIntegrityLevel(0x1000));
    EXPECT_FALSE(m_apoMgr->RemoveNamedSetting(&ro, SavedSettingsMgr::NSS_PERSONAL, CXString(u"Mine")));
  }
  EXPECT_TRUE(HasName(Names(SavedSettingsMgr::NSS_PERSONAL), u"Mine"));
  EXPECT_TRUE(Holds(Listed(DM::FEAT_SAVED_SETTINGS), eMine));

  // A handle that may only print reads the printer data but changes none of it.
  m_apoModel.reset();
  std::u16string sName = u"Printer " + msdevmodetest::CapsText(msdevmodetest::kPsColor);
  // PRINTER_ACCESS_USE allows printing but no administration, so changing the printer data fails
  // on this handle while the user's own key remains writable.
  PRINTER_DEFAULTSW oUse{nullptr, nullptr, PRINTER_ACCESS_USE};
  HANDLE hUse = nullptr;
  ASSERT_TRUE(OpenPrinterW(sName.data(), &hUse, &oUse));
  m_apoMgr = std::make_unique<SavedSettingsMgr>(CXString(u"winword"), hUse, 3, true);
  Model();
  const DM::tagValueEnum eOurs = NameValue(DM::FEAT_SHARED_SAVED_SETTINGS, u"Ours");
  ASSERT_TRUE(Holds(Listed(DM::FEAT_SHARED_SAVED_SETTINGS), eOurs));
  EXPECT_FALSE(m_apoMgr->RemoveNamedSetting(&Services(), SavedSettingsMgr::NSS_SHARED, CXString(u"Ours")));
  WCHAR szOurs[] = u"Ours";
  // The unshare is tried through the event, which gives no result, and then directly, where false
  // is expected. The user's key accepts the copy but the printer data refuses the removal, so the
  // earlier personal "Ours" has to come back with icon 5 and the text "old", not 6 and "new".
  Send(DM::EVENT_UNSHARE_SAVED_SETTING, DM::FEAT_PRIV_UI_SAVED_SETTINGS_STATUS, szOurs);
  EXPECT_FALSE(m_apoMgr->ShareNamedSetting(&Services(), CXString(u"Ours"), false));
  ByteBuffer oPersonalAfter, oSharedAfter;
  ASSERT_TRUE(
      m_apoMgr->GetNamedSettingBytes(SavedSettingsMgr::NSS_PERSONAL, CXString(u"Ours"), oPersonalAfter));
  ASSERT_TRUE(m_apoMgr->GetNamedSettingBytes(SavedSettingsMgr::NSS_SHARED, CXString(u"Ours"), oSharedAfter));
  EXPECT_TRUE(Same(oPersonalAfter, oPersonalOurs)) << "the personal setting of that name is put back";
  EXPECT_TRUE(Same(oSharedAfter, oSharedOurs));
  DWORD dwIcon = 0;
  CXString csText;
  ASSERT_TRUE(m_apoMgr->GetNamedSettingDescription(SavedSettingsMgr::NSS_PERSONAL, CXString(u"Ours"), dwIcon,
                                                   csText));
  EXPECT_EQ(dwIcon, 5u);
  EXPECT_EQ(csText.Compare(u"old"), 0);
  EXPECT_TRUE(Holds(Listed(DM::FEAT_SHARED_SAVED_SETTINGS), eOurs));
  // The manager was given this second handle and is destroyed before it is closed, with the model
  // going first. TearDown closes only the handle of the fixture.
  m_apoModel.reset();
  m_apoMgr.reset();
  ClosePrinter(hUse);
}

namespace {

// The raw bytes of a value in the user's driver area or the printer data.
bool RawValue(HANDLE hPrinter, bool fPrinterData, const CXString& krcsKey, const CXString& krcsName,
              ByteBuffer& rbuf) {
  if (fPrinterData) {
    DWORD dwType = 0, cbNeeded = 0;
    // A fixed buffer is enough for the small values stored here. A value above 512 bytes makes the
    // call return an error code, which this helper reports as not found.
    BYTE ab[512] = {};
    if (GetPrinterDataExW(hPrinter, krcsKey.GetLpcwstr(), krcsName.GetLpcwstr(), &dwType, ab, sizeof(ab),
                          &cbNeeded) != 0)
      return false;
    rbuf = ByteBuffer(ab, cbNeeded);
    return true;
  }
  RegistryKey oRoot(Hkey_Current_User_Printer_Driver_V5);
  std::unique_ptr<RegistryKey> apoKey;
  LONG lStatus = 0;
  // The key pointer is used only if opening succeeded; a missing key and a missing value both read
  // as false.
  return RegistryKey::OpenRegistryKey(apoKey, oRoot, krcsKey, KEY_READ, lStatus) && apoKey->GetValue(krcsName, rbuf);
}

}  // namespace

// Pins the stored text of a description: the icon in decimal, a tab, then the text. Icon 12 with
// "Both sides" is stored as "12", tab, "Both sides". An empty text still keeps its tab, and the
// largest icon is written unsigned as 4294967295, not as -1.
TEST_F(SavedSettingsMgrTest, DescriptionValuesAreTheIconATabAndTheTextWithoutTerminator) {
  DataModelFeatureServices& ro = Model();
  SetSides(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE);
  const struct Case {
    const char* pszName;
    SavedSettingsMgr::NamedSettingStoreEnum eStore;
    bool fPrinterData;
    const char16_t* pszKey;
    DWORD dwIcon;
    const char16_t* pszDescription;
    const char16_t* pszStored;
  } kaCases[] = {
      {"personal", SavedSettingsMgr::NSS_PERSONAL, false, u"NamedSettingsDesc\\", 12, u"Both sides", u"12\tBoth sides"},
      {"shared", SavedSettingsMgr::NSS_SHARED, true, u"NamedSettingsDesc\\", 0, u"", u"0\t"},
      {"one-touch", SavedSettingsMgr::NSS_ONE_TOUCH, false, u"1VodorSettingsDesc\\", 4294967295u, u"a\tb",
       u"4294967295\ta\tb"},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    ASSERT_TRUE(m_apoMgr->SaveNamedSetting(ro, c.eStore, CXString(u"Mine"), c.dwIcon, CXString(c.pszDescription)));
    ByteBuffer oStored;
    ASSERT_TRUE(RawValue(m_hPrinter, c.fPrinterData, CXString(c.pszKey) + kszPrinterUid, CXString(u"Mine"), oStored));
    // The comparison includes the length, so a stored terminator would fail it.
    EXPECT_TRUE(Same(oStored, ByteBuffer(CXString(c.pszStored))));
    // Starts at a value that none of the cases uses, so an output left unwritten cannot pass. In
    // the one-touch case the text holds a tab itself: the split must happen at the first tab and
    // leave "a", tab, "b" as the text.
    DWORD dwIcon = 1;
    CXString csText;
    ASSERT_TRUE(m_apoMgr->GetNamedSettingDescription(c.eStore, CXString(u"Mine"), dwIcon, csText));
    EXPECT_EQ(dwIcon, c.dwIcon);
    EXPECT_EQ(csText.Compare(c.pszDescription), 0);
  }
}

// The personal and the shared list are separate features, but one loaded setting can be current at
// a time. Loading from either must therefore reset the selection of the other to unspecified, and
// both directions are tried.
TEST_F(SavedSettingsMgrTest, LoadingANamedSettingClearsTheOtherListsSelection) {
  DataModelFeatureServices& ro = Model();
  SetSides(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE);
  ASSERT_TRUE(m_apoMgr->SaveNamedSetting(ro, SavedSettingsMgr::NSS_PERSONAL, CXString(u"Mine"), 1, CXString()));
  SetSides(DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE);
  ASSERT_TRUE(m_apoMgr->SaveNamedSetting(ro, SavedSettingsMgr::NSS_SHARED, CXString(u"Ours"), 1, CXString()));
  const struct Case {
    DM::tagFeatureEnum eLoaded, eOther;
    const char16_t *pszLoaded, *pszOther;
    DM::tagValueEnum eSides;
  } kaCases[] = {{DM::FEAT_SAVED_SETTINGS, DM::FEAT_SHARED_SAVED_SETTINGS, u"Mine", u"Ours",
                  DM::VAL_SIDES_TWO_SIDED_LONG_EDGE},
                 {DM::FEAT_SHARED_SAVED_SETTINGS, DM::FEAT_SAVED_SETTINGS, u"Ours", u"Mine",
                  DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE}};
  for (const Case& c : kaCases) {
    SCOPED_TRACE(int(c.eLoaded));
    SetSides(DM::VAL_SIDES_ONE_SIDED);
    // Selects an entry in the other list first, since there would be nothing to clear otherwise.
    // Sides starts one-sided, which matches neither stored setting.
    Services().GetOptionFeature(SettingIdentifier(c.eOther)).SetValue(ValueId(NameValue(c.eOther, c.pszOther)), true,
                                                                       false);
    DM::tagValueEnum eParam = NameValue(c.eLoaded, c.pszLoaded);
    Send(DM::EVENT_DRIVER_UI_LOAD, c.eLoaded, &eParam);
    EXPECT_EQ(Sides(), c.eSides);
    EXPECT_EQ(Services().GetOptionFeature(SettingIdentifier(c.eOther)).GetValue().GetValueEnum(),
              DM::VAL_UNSPECIFIED);
  }
}

// The same name exists in both stores with different contents. The target starts with long edge,
// icon 1 and "target"; the source has short edge, icon 9 and "source". After the event the target
// must hold the source's bytes and description, without a mixture of the two.
TEST_F(SavedSettingsMgrTest, SharingOrUnsharingReplacesASettingOfTheSameNameInTheTarget) {
  const struct Case {
    const char* pszName;
    DM::EventEnum eEvent;
    bool fToPrinterData;
    SavedSettingsMgr::NamedSettingStoreEnum eFrom, eTo;
    DM::tagFeatureEnum eToList, eFromList;
    // True for share, which copies, and false for unshare, which takes the setting out of the
    // printer data.
    bool fSourceKept;
  } kaCases[] = {
      {"share", DM::EVENT_SHARE_SAVED_SETTING, true, SavedSettingsMgr::NSS_PERSONAL,
       SavedSettingsMgr::NSS_SHARED, DM::FEAT_SHARED_SAVED_SETTINGS, DM::FEAT_SAVED_SETTINGS, true},
      {"unshare", DM::EVENT_UNSHARE_SAVED_SETTING, false, SavedSettingsMgr::NSS_SHARED,
       SavedSettingsMgr::NSS_PERSONAL, DM::FEAT_SAVED_SETTINGS, DM::FEAT_SHARED_SAVED_SETTINGS,
       false},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    m_apoModel.reset();
    m_apoMgr = std::make_unique<SavedSettingsMgr>(CXString(u"winword"), m_hPrinter, 3, true);
    DataModelFeatureServices& ro = Model();
    SetSides(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE);
    ASSERT_TRUE(m_apoMgr->SaveNamedSetting(ro, c.eTo, CXString(u"Both"), 1, CXString(u"target")));
    SetSides(DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE);
    ASSERT_TRUE(m_apoMgr->SaveNamedSetting(ro, c.eFrom, CXString(u"Both"), 9, CXString(u"source")));
    ByteBuffer oTarget, oSource;
    ASSERT_TRUE(m_apoMgr->GetNamedSettingBytes(c.eTo, CXString(u"Both"), oTarget));
    ASSERT_TRUE(m_apoMgr->GetNamedSettingBytes(c.eFrom, CXString(u"Both"), oSource));
    ASSERT_FALSE(Same(oTarget, oSource));
    WCHAR szName[] = u"Both";
    Send(c.eEvent, DM::FEAT_PRIV_UI_SAVED_SETTINGS_STATUS, szName);
    ByteBuffer oAfter;
    ASSERT_TRUE(RawValue(m_hPrinter, c.fToPrinterData, NamedKey(), CXString(u"Both"), oAfter));
    EXPECT_TRUE(Same(oAfter, oSource));
    // The negated flag looks in the store the setting came from. It must still be there after
    // sharing and be gone after unsharing.
    EXPECT_EQ(RawValue(m_hPrinter, !c.fToPrinterData, NamedKey(), CXString(u"Both"), oAfter), c.fSourceKept);
    DWORD dwIcon = 0;
    CXString csText;
    ASSERT_TRUE(m_apoMgr->GetNamedSettingDescription(c.eTo, CXString(u"Both"), dwIcon, csText));
    EXPECT_EQ(dwIcon, 9u);
    EXPECT_EQ(csText.Compare(u"source"), 0);
    EXPECT_TRUE(Holds(Listed(c.eToList), NameValue(c.eToList, u"Both")));
    EXPECT_EQ(Holds(Listed(c.eFromList), NameValue(c.eFromList, u"Both")), c.fSourceKept);
    // Loading from the target now gives the source's settings.
    DM::tagValueEnum eParam = NameValue(c.eToList, u"Both");
    SetSides(DM::VAL_SIDES_ONE_SIDED);
    Send(DM::EVENT_DRIVER_UI_LOAD, c.eToList, &eParam);
    EXPECT_EQ(Sides(), DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE);
    // Both stores persist into the next case, where their roles are swapped. After unsharing the
    // source is already gone, so the results of these calls are not checked.
    m_apoMgr->RemoveNamedSetting(&ro, c.eTo, CXString(u"Both"));
    m_apoMgr->RemoveNamedSetting(&ro, c.eFrom, CXString(u"Both"));
  }
}

}  // namespace savedsettingsmgrtest
