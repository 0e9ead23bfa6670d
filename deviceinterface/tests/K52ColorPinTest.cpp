// The colour permission against the tests' HTTP server: which platforms
// download, the PIN that releases a download, the answer's reading, the
// model's permission value and colour switch, the refused-PIN event, and the
// PIN kept encrypted.
#include <gtest/gtest.h>

#include <string>

#include "BidiTestSupport.h"
#include "DataEncrypter.h"
#include "DownloadModelTestSupport.h"
#include "K52ColorPin.h"
#include "LoopbackHttpServer.h"
#include "TrustedHttpsDevice.h"

namespace {

using namespace dlmodel;
namespace DM = DataModelIds;
// Devices are reached by this name while the traffic goes to the loopback port that SetUp maps it
// to.
const char16_t kszPinDevice[] = u"192.0.2.85";

// The version stands beside the printer element, not in it, so a test can vary the version and the
// permissions separately.
std::string PermissionsDocument(const char* pszVersion, const std::string& krstrPrinter) {
  return std::string("<?xml version=\"1.0\"?><permissionSupport><version>") + pszVersion + "</version><printer>" +
         krstrPrinter + "</printer></permissionSupport>";
}
// The first text says whether the device has a PIN set, the second whether this user may use
// colour: Granting("Yes", "No") is a refusal, Granting("No", "No") lets everyone print in colour.
std::string Granting(const char* pszPinSet, const char* pszUser) {
  return PermissionsDocument("0.1", std::string("<colorAccessPinSet>") + pszPinSet +
                                        "</colorAccessPinSet><userColorPermissions>" + pszUser +
                                        "</userColorPermissions>");
}

class PinProbe : public K52ColorPin {
 public:
  bool Proceeds() const { return m_bProceedWithBidi; }
  // The flag of any object, through the member's pointer (the object need
  // not be a probe).
  static bool StoppedLooping(const K52ColorPin& kro) { return (kro.*(&PinProbe::m_bStopLooping)).load(); }
};

class K52ColorPinTest : public biditest::BidiTest {
 protected:
  void SetUp() override {
    BidiTest::SetUp();
    DevlinkPeers::MapAddressToLoopbackPort(kszPinDevice, m_oWeb.Port());
    // A product that the platform rule accepts, so tests that are not about the platform get their
    // downloads.
    MakeProduct(u"TST1", u"CONTROLLERFAMILY=T;PLATFORMVERSION=3.5;");
  }
  void TearDown() override {
    // The object goes before the model, because it holds pointers to the model's services and
    // integrator. Both go before the base fixture clears up, since the object was also given the
    // product.
    m_apoPin.reset();
    m_apoPinModel.reset();
    BidiTest::TearDown();
  }
  // A model with the features the object reads, and the object started on it.
  void Start(std::vector<FeatureRow> vExtra = {}) {
    // Rows with an empty list have no options; the login name, the address and the PIN are strings
    // that the tests write through SetString.
    std::vector<FeatureRow> vRows = {
        {{u"kvnd-login-name"}, {}},
        {{u"kvnd-device-bidi-ip-address"}, {}},
        {{u"kvnd-color-access"}, {}},
        {{u"kvnd-device-bidi-communication"}, {u"bidi-communication-auto", u"bidi-communication-off"}},
        {{u"kvnd-device-black-and-white-only"}, {u"black-and-white-only-disabled", u"black-and-white-only-enabled"}},
        {{u"color-effects-type"}, {u"monochrome-grayscale", u"color"}},
    };
    vRows.insert(vRows.end(), vExtra.begin(), vExtra.end());
    m_apoPinSource = std::make_unique<TableSource>(vRows);
    m_apoPinModel = std::make_unique<DataModelManager>(DM::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), m_oLoader,
                                                       nullptr, false, false);
    std::vector<DataSource*> vpo{&m_oSource, m_apoPinSource.get()};
    m_apoPinModel->PopulateFromSourceData(vpo, false);
    // The counter is registered before the object exists, so a refused PIN is counted from the
    // start.
    m_apoPinModel->RegisterObserver(m_oInvalidPin, EventId(DM::EVENT_DRIVER_INVALID_COLOR_PIN),
                                    DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
    m_apoPin = std::make_unique<K52ColorPin>();
    m_apoPin->Initialize(ThreadedBidi::UPDATE_REPEATEDLY, CXString(kszPinDevice), m_apoProduct.get(), false);
    m_apoPin->UpdateDataModel(m_apoPinModel.get(), &m_apoPinModel->GetFeatureServices(),
                              &m_apoPinModel->GetCapabilitiesIntegrator());
    // From here on the object hears of settings changes, which is why the tests call Start first
    // and SetString afterwards.
    m_apoPin->RegisterForCurrentSettingsChanges(*m_apoPinModel);
  }
  void SetString(const char16_t* pszFeature, const char16_t* pszValue) {
    Services(*m_apoPinModel).GetStringFeature(Path({pszFeature})).SetValue(CXString(pszValue));
  }
  std::u16string Display() { return OptionOf(*m_apoPinModel, Path({u"kvnd-ui-display-color-access-pin"})); }
  // The download runs on the object's thread and its result reaches the model while messages are
  // pumped, so a first permission has to be waited for and cannot be read straight after
  // SetString.
  bool PumpUntilDisplay(const char16_t* psz) {
    return biditest::PumpUntil([&] { return Display() == psz; });
  }
  // Sets the credentials the server expects along with the document it then returns. Call it
  // before the SetString that sets off the request, or the object meets the earlier answer.
  void Answer(const std::string& krstrUser, const std::string& krstrPin, const std::string& krstrBody) {
    ordantest::LoopbackHttpServer::Answer o;
    o.strBody = krstrBody;
    o.strUser = krstrUser;
    o.strPassword = krstrPin;
    m_oWeb.SetAnswer("/permissions.xml", o);
  }

  // Declared first and so destroyed last, after the object that sends requests to it. It repeats
  // the address of kszPinDevice in narrow form; the two have to change together.
  ordantest::TrustedHttpsDevice m_oWeb{"192.0.2.85"};
  std::unique_ptr<TableSource> m_apoPinSource;
  std::unique_ptr<DataModelManager> m_apoPinModel;
  EventCounter m_oInvalidPin;
  std::unique_ptr<K52ColorPin> m_apoPin;
};

// Both ends of the range belong to it: 3.5 and 3.6 proceed, 3.4 and 3.7 do not, and a controller
// family other than T fails even at 3.5. UPDATE_NEVER leaves just the decision that Initialize
// takes.
TEST_F(K52ColorPinTest, OnlyTarvosPlatformsThreePointFiveToThreePointSixDownload) {
  const struct {
    const char16_t* pszMapData;
    bool fProceeds;
  } kaCases[] = {
      {u"CONTROLLERFAMILY=T;PLATFORMVERSION=3.5;", true}, {u"CONTROLLERFAMILY=T;PLATFORMVERSION=3.6;", true},
      {u"CONTROLLERFAMILY=T;PLATFORMVERSION=3.7;", false}, {u"CONTROLLERFAMILY=T;PLATFORMVERSION=3.4;", false},
      {u"CONTROLLERFAMILY=F;PLATFORMVERSION=3.5;", false},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(std::u16string(c.pszMapData).size());
    // The probe of the previous round is already destroyed when its product is replaced here.
    MakeProduct(u"TST1", c.pszMapData);
    PinProbe o;
    o.Initialize(ThreadedBidi::UPDATE_NEVER, CXString(kszPinDevice), m_apoProduct.get(), false);
    EXPECT_EQ(c.fProceeds, o.Proceeds());
  }
}

TEST_F(K52ColorPinTest, TheAnswerGrantsColourAsTheDeviceSays) {
  const struct {
    std::string strAnswer;
    // The first four rows start from the opposite of the permission they expect, so a reader that
    // changes nothing fails them. The row without userColorPermissions and the text that is not
    // XML start with true and expect it kept. An unknown version or a missing printer element
    // withholds colour but still counts as a valid answer; a different root element does not.
    bool fBefore, fValid, fPermission;
  } kaCases[] = {
      {Granting("No", "No"), false, true, true},        // no PIN on the device: colour for everyone
      {Granting("Off", "No"), false, true, true},
      {Granting("Yes", "Yes"), false, true, true},
      {Granting("Yes", "No"), true, true, false},
      {PermissionsDocument("0.1", "<colorAccessPinSet>Yes</colorAccessPinSet>"), true, true, true},  // unchanged
      {PermissionsDocument("0.2", "<colorAccessPinSet>No</colorAccessPinSet>"), false, true, false},
      {"<permissionSupport><version>0.1</version></permissionSupport>", false, true, false},
      {"<permissions><colorAccessPinSet>No</colorAccessPinSet></permissions>", false, false, false},
      {"<permissionSupport>not xml", true, true, true},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.strAnswer);
    K52ColorPin o;
    o.m_bHasColorPermission = c.fBefore;
    // The buffer holds the text without a terminating zero, so the reading has to go by its size.
    const ByteBuffer buf(reinterpret_cast<const BYTE*>(c.strAnswer.data()), DWORD(c.strAnswer.size()));
    o.ReadPermissionsAnswer(buf);
    EXPECT_EQ(c.fValid, o.m_bPermissionsValid.load());
    EXPECT_EQ(c.fPermission, o.m_bHasColorPermission.load());
  }
}

TEST_F(K52ColorPinTest, TheFourthPinCharacterSendsAndANewPinIsCheckedAtOnce) {
  Answer("alice", "1234", Granting("Yes", "Yes"));
  Start();
  // Name and address come first, which leaves the PIN as the one thing still holding the download
  // back.
  SetString(u"kvnd-login-name", u"alice");
  SetString(u"kvnd-device-bidi-ip-address", kszPinDevice);
  SetString(u"kvnd-color-access", u"123");
  // Three characters release nothing (the download thread would ask within 100 ms).
  int cRounds = 0;
  biditest::PumpUntil([&] { return ++cRounds == 60; });
  EXPECT_TRUE(m_oWeb.Requests().empty());

  SetString(u"kvnd-color-access", u"1234");
  ASSERT_TRUE(PumpUntilDisplay(u"color-access-has-permission"));
  ASSERT_EQ(1u, m_oWeb.Requests().size() - 1);  // the challenge, then the credentials
  EXPECT_EQ("alice", m_oWeb.Requests().back().strUser);
  EXPECT_EQ("1234", m_oWeb.Requests().back().strPassword);
  // The first grant, found by the download thread, sets the permission but leaves the colour
  // setting alone. A switch to colour comes further down, with a PIN changed afterwards.
  EXPECT_EQ(u"monochrome-grayscale", OptionOf(*m_apoPinModel, Path({u"color-effects-type"})));
  EXPECT_EQ(0, m_oInvalidPin.m_c);

  // A refused new PIN: the event.
  Answer("alice", "9999", Granting("Yes", "No"));
  // A changed PIN is checked within this call: the display value and the event count are right on
  // the next lines without pumping. The server's new answer therefore has to be in place
  // beforehand.
  SetString(u"kvnd-color-access", u"9999");
  EXPECT_EQ(u"color-access-no-permission", Display());
  EXPECT_EQ(1, m_oInvalidPin.m_c);

  // A granted new PIN switches to colour (no colour output correction here).
  Answer("alice", "4321", Granting("Yes", "Yes"));
  SetString(u"kvnd-color-access", u"4321");
  EXPECT_EQ(u"color-access-has-permission", Display());
  EXPECT_EQ(u"color", OptionOf(*m_apoPinModel, Path({u"color-effects-type"})));
  // Still the one event of the refused PIN; a grant raises none.
  EXPECT_EQ(1, m_oInvalidPin.m_c);
  EXPECT_EQ("4321", m_oWeb.Requests().back().strPassword);
}

TEST_F(K52ColorPinTest, AnEmptyPinGoesAsItsStandIn) {
  Answer("bob", "=~=~", Granting("Yes", "Yes"));
  Start();
  SetString(u"kvnd-login-name", u"bob");
  // Typing and then deleting leaves a PIN that is empty but was changed. Two characters alone
  // would release nothing, whereas the emptied PIN is sent as the text expected below.
  SetString(u"kvnd-color-access", u"12");
  SetString(u"kvnd-color-access", u"");
  // The address comes last, so no request can leave while the PIN still reads 12.
  SetString(u"kvnd-device-bidi-ip-address", kszPinDevice);
  ASSERT_TRUE(PumpUntilDisplay(u"color-access-has-permission"));
  EXPECT_EQ("=~=~", m_oWeb.Requests().back().strPassword);
}

TEST_F(K52ColorPinTest, ABlackAndWhiteOnlyDeviceHasNoPermission) {
  Start();
  Services(*m_apoPinModel)
      .GetOptionFeature(Path({u"kvnd-device-black-and-white-only"}))
      .SetValue(V(u"kvnd-device-black-and-white-only", u"black-and-white-only-enabled"), true, false);
  // The grant is put in by hand and the model update called directly, without a server answer. The
  // black-and-white setting must outweigh even a valid grant and also clear the stored permission.
  m_apoPin->m_bPermissionsValid = true;
  m_apoPin->m_bHasColorPermission = true;
  m_apoPin->UpdateDataModelWithBidiInfo();
  EXPECT_EQ(u"color-access-no-permission", Display());
  EXPECT_FALSE(m_apoPin->m_bHasColorPermission);
  // Bidi off: the PIN interface unless black and white only.
  for (const char16_t* pszMono : {u"black-and-white-only-enabled", u"black-and-white-only-disabled"}) {
    Services(*m_apoPinModel)
        .GetOptionFeature(Path({u"kvnd-device-black-and-white-only"}))
        .SetValue(V(u"kvnd-device-black-and-white-only", pszMono), true, false);
    Services(*m_apoPinModel)
        .GetOptionFeature(Path({u"kvnd-device-bidi-communication"}))
        .SetValue(V(u"kvnd-device-bidi-communication", u"bidi-communication-off"), true, false);
    SetString(u"kvnd-login-name", u"carol");
    // The setting's keyword serves as an address because it differs between the two rounds, while
    // the login name is the same in both; with bidi off, no request goes to it.
    SetString(u"kvnd-device-bidi-ip-address", pszMono);  // any change after both are known
    EXPECT_EQ(std::u16string(pszMono) == u"black-and-white-only-enabled" ? u"color-access-no-permission"
                                                                         : u"color-access-show_ui",
              Display());
  }
  EXPECT_TRUE(m_oWeb.Requests().empty());
}

// A device at the address that offers only plain http and asks for Basic:
// the PIN never goes there, and the object stops asking.
TEST_F(K52ColorPinTest, APlainDeviceAskingForBasicNeverReceivesThePin) {
  ordantest::LoopbackHttpServer oPlain;
  ordantest::LoopbackHttpServer::Answer o;
  o.strBody = Granting("Yes", "Yes");
  o.strUser = "alice";
  o.strPassword = "1234";
  oPlain.SetAnswer("/permissions.xml", o);
  // The second address leads to the plain server, while m_oWeb stays behind the first.
  DevlinkPeers::MapAddressToLoopbackPort(u"192.0.2.87", oPlain.Port());
  Start();
  SetString(u"kvnd-login-name", u"alice");
  SetString(u"kvnd-device-bidi-ip-address", u"192.0.2.87");
  SetString(u"kvnd-color-access", u"1234");
  // Waits for the stop flag and not for a display value, since the permission is not expected to
  // arrive. The recorded requests are looked at after the object has stopped asking.
  ASSERT_TRUE(biditest::PumpUntil([&] { return PinProbe::StoppedLooping(*m_apoPin); }));
  for (const auto& kr : oPlain.Requests()) {
    EXPECT_EQ("", kr.strAuthorization);
    EXPECT_EQ("", kr.strPassword);
  }
  EXPECT_NE(u"color-access-has-permission", Display());
}

TEST_F(K52ColorPinTest, ThePinIsKeptEncryptedAndNeverReported) {
  Answer("alice", "7319", Granting("Yes", "Yes"));
  Start();
  // Cleared after Start, so the count at the end covers the PIN's whole way from SetString to
  // Dump.
  recordedreports::ClearReports();
  SetString(u"kvnd-login-name", u"alice");
  SetString(u"kvnd-device-bidi-ip-address", kszPinDevice);
  SetString(u"kvnd-color-access", u"7319");
  ASSERT_TRUE(PumpUntilDisplay(u"color-access-has-permission"));
  const std::string strHeld(m_apoPin->m_bufColorAccessPin.begin(), m_apoPin->m_bufColorAccessPin.end());
  EXPECT_EQ(std::string::npos, strHeld.find("7319"));
  // The same search for the PIN as UTF-16 with the low byte first, without the last zero byte.
  // Each zero is written \000 because an octal escape takes up to three digits: \03 would be one
  // character, \0003 is a zero followed by the digit 3. The length 7 is given since the text
  // contains zeros.
  EXPECT_EQ(std::string::npos, strHeld.find(std::string("7\0003\0001\0009", 7)));
  EXPECT_EQ(0, DataEncrypter::DecryptString(m_apoPin->m_bufColorAccessPin).Compare(u"7319"));
  // Dump reports the object's state, so it has to run before the reports are searched for the PIN.
  m_apoPin->Dump();
  EXPECT_EQ(0u, recordedreports::CountReports(u"7319"));
}

}  // namespace
