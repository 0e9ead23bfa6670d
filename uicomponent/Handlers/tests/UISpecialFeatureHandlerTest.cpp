#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../testsupport/RecordedReports.h"
#include "../../../testsupport/TestPrinter.h"
#include "BooleanFeatureRef.h"
#include "ByteBuffer.h"
#include "CabCompressedBuffer.h"
#include "EventId.h"
#include "EventNotification.h"
#include "HKeyRegistry.h"
#include "HandlerDialogLauncher.h"
#include "HandlerTestModel.h"
#include "Identity.h"
#include "LowRightsStorage.h"
#include "MessageBoxPresenter.h"
#include "OrdanUtilities.h"
#include "OptionCapability.h"
#include "OptionWithState.h"
#include "PlatformFiles.h"
#include "Printer.h"
#include "Registry.h"
#include "SimpleFile.h"
#include "Spooler.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "UIEventProcessor.h"
#include "UISpecialFeatureHandler.h"
#include "User.h"

namespace DM = DataModelIds;

using namespace handlertest;

namespace {

// Facts of a printer: job types by value number, the controller family,
// the language and colour, the product id; the special features named
// are supported.
struct SfPrinter {
  std::vector<int> viJobTypes{7891, 7893};
  int iFamily = 8430;
  int iPdl = 7363;
  int iColor = 7420;
  const char16_t* pszProduct = u"Z9Z0";
  std::vector<const char16_t*> vpszFeatures{u"kvnd-device-configure-job-type-list", u"kvnd-device-excel-formid-fallback"};
};

void SfFacts(SourceDataIntegratorInterfaces& ro, const SfPrinter& kr) {
  Supported(ro, u"", {u"kvnd-job-type", u"kvnd-printer-controller-family", u"kvnd-driver-pdl", u"kvnd-colorcapability",
                      u"kvnd-printer-product-uid", u"kvnd-printer-name", u"kvnd-device-advanced-secure-print",
                      u"kvnd-device-remove-delay-print", u"kvnd-device-check-doc-name-for-color-code",
                      u"kvnd-device-ldap-print"});
  FeatureIdList oMore;
  for (const char16_t* p : kr.vpszFeatures) oMore.AddFeature(Feat(p));
  ro.GetCapabilitiesIntegrator().AddListOfFeaturesSupportedCapability(SettingIdentifier(DM::FEAT_JOB), oMore, true);
  NumOptions(ro, u"kvnd-job-type", kr.viJobTypes, kr.viJobTypes.empty() ? 0 : kr.viJobTypes.front());
  NumOptions(ro, u"kvnd-printer-controller-family", {kr.iFamily}, kr.iFamily);
  NumOptions(ro, u"kvnd-driver-pdl", {kr.iPdl}, kr.iPdl);
  NumOptions(ro, u"kvnd-colorcapability", {kr.iColor}, kr.iColor);
  ro.GetDefaultSettings().GetStringFeatureFromContext(Path(u"kvnd-printer-product-uid")).SetValue(CXString(kr.pszProduct));
}

std::u16string SfText(const CXString& kro) { return recordedreports::Str(kro); }

class SfBoxes {
 public:
  SfBoxes() {
    m_fnOld = plat::SetMessageBoxPresenter([this](const plat::MessageBoxRequest& kr) {
      m_v.push_back(kr);
      return IDOK;
    });
  }
  ~SfBoxes() { plat::SetMessageBoxPresenter(m_fnOld); }
  SfBoxes(const SfBoxes&) = delete;
  SfBoxes& operator=(const SfBoxes&) = delete;
  std::vector<plat::MessageBoxRequest> m_v;

 private:
  plat::MessageBoxPresenter m_fnOld;
};

// A model with the handler; the handler's event processor opens no
// dialog but says which one it was asked for.
class SfRig {
 public:
  explicit SfRig(const SfPrinter& kr = SfPrinter(), HANDLE hPrinter = nullptr)
      : m_oHandler(m_oModel.Product(), hPrinter, 0) {
    m_oModel.Build([&kr](SourceDataIntegratorInterfaces& ro) { SfFacts(ro, kr); }, {&m_oHandler});
    m_apoEvents = std::make_unique<UIEventProcessor>(nullptr, &m_oModel.Model(), &m_oModel.Product(), nullptr);
    m_oHandler.setEventProcessor(m_apoEvents.get());
  }
  HandlerModel m_oModel;
  UISpecialFeatureHandler m_oHandler;
  std::unique_ptr<UIEventProcessor> m_apoEvents;

  DataModelManager& Model() { return m_oModel.Model(); }
  void Type(const char16_t* psz) {
    Model().GetStringFeature(Path(u"kvnd-device-special-feature-code")).SetValue(CXString(psz));
    Event(DM::EVENT_SPECIAL_FEATURE_SET_CODE);
  }
  void Event(DM::EventEnum e) { Model().ProcessEvent(EventNotification(EventId(e), kSheet())); }
  static HWND kSheet() { return reinterpret_cast<HWND>(0x5150); }
  std::u16string Code() {
    CXString cs;
    Model().GetStringFeature(Path(u"kvnd-device-special-feature-code")).GetValue(cs, DM::E_UNSUPPORTED_OK);
    return SfText(cs);
  }
  std::vector<std::u16string> Listed() {
    std::vector<std::u16string> v;
    const OdqUniquePtr<const OptionCapability> kapo =
        Model().GetOptionFeature(Path(u"kvnd-device-special-features")).GetOptionCapabilities();
    for (int i = 0; kapo && i < kapo->GetNumberOfValues(); ++i)
      v.push_back(SfText(kapo->GetOptionWithState(static_cast<unsigned int>(i)).GetValueId().GetDisplayString()));
    return v;
  }
  bool Flag(const char16_t* psz) {
    bool f = false;
    Model().GetBooleanFeature(Path(psz)).GetValue(f, DM::E_UNSUPPORTED_OK);
    return f;
  }
  void SetFlag(const char16_t* psz, bool f) { Model().GetBooleanFeature(Path(psz)).SetValue(f); }
  // The printer's name changes: the list is built again.
  void Rebuild() { m_oHandler.rebuildSpecialFeatureList(); }
  void Select(const char16_t* pszName) {
    Model().GetOptionFeature(Path(u"kvnd-device-special-features"))
        .SetValue(ValueId::GetValueIdForStringValue(Feat(u"kvnd-device-special-features"), CXString(pszName)), true, false);
  }
};

}  // namespace

TEST(UISpecialFeatureHandler, ATypedCodeSwitchesItsFeatureOnOrSaysWhyNot) {
  struct Case {
    const char* pszName;
    std::vector<int> viJobTypes;
    const char16_t* pszTyped;
    std::vector<std::u16string> vListed;
    const char16_t* pszFieldAfter;
    size_t nBoxes;
    bool fOn;
  } const kaCases[] = {
      {"listed and emptied", {7891, 7893}, u"qelm3", {u"Remove Delayed Print"}, u"", 0, true},
      {"other letter case: no match, kept", {7891, 7893}, u"QELM3", {}, u"QELM3", 1, false},
      {"no delayed print: refused, emptied", {7891}, u"qelm3", {}, u"", 1, false},
      {"an unknown code is kept", {7891, 7893}, u"qelm99", {}, u"qelm99", 1, false},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.pszName);
    SfPrinter oPrinter;
    oPrinter.viJobTypes = k.viJobTypes;
    SfRig o(oPrinter);
    SfBoxes oBoxes;
    o.Type(k.pszTyped);
    EXPECT_EQ(o.Listed(), k.vListed);
    EXPECT_EQ(o.Code(), k.pszFieldAfter);
    EXPECT_EQ(o.Flag(u"kvnd-device-remove-delay-print"), k.fOn);
    ASSERT_EQ(oBoxes.m_v.size(), k.nBoxes);
    if (k.nBoxes == 1) {
      EXPECT_EQ(oBoxes.m_v[0].strText, u"The code \"" + std::u16string(k.pszTyped) +
                                           u"\" does not switch on a special feature of this printer.");
      EXPECT_EQ(oBoxes.m_v[0].strCaption, u"Special Features");
      EXPECT_EQ(oBoxes.m_v[0].uType, static_cast<UINT>(MB_ICONEXCLAMATION));
      EXPECT_EQ(oBoxes.m_v[0].hwndOwner, SfRig::kSheet());
    }
  }
}

TEST(UISpecialFeatureHandler, TypedCodesNeverReachADebugLine) {
  recordedreports::ClearReports();
  SfRig o;
  o.Type(u"qelm3");
  o.Type(u"secret-qelm");
  EXPECT_EQ(recordedreports::CountReports(u"qelm"), 0u);
}

TEST(UISpecialFeatureHandler, RowEightsCodeSetsItsFlagEvenWhenRefused) {
  for (bool fSupported : {true, false}) {
    SCOPED_TRACE(fSupported);
    SfPrinter oPrinter;
    if (!fSupported) oPrinter.vpszFeatures = {u"kvnd-device-excel-formid-fallback"};
    SfRig o(oPrinter);
    SfBoxes oBoxes;
    o.Type(u"qelm8");
    EXPECT_TRUE(o.Flag(u"kvnd-device-is-special-feature-code8-set"));
    EXPECT_EQ(o.Listed(), fSupported ? std::vector<std::u16string>{u"Configure Job Type List"} : std::vector<std::u16string>{});
    // Refused quietly: the message; a matched code is emptied all the same.
    EXPECT_EQ(oBoxes.m_v.size(), fSupported ? 0u : 1u);
    EXPECT_EQ(o.Code(), u"");
  }
}

TEST(UISpecialFeatureHandler, TheControllerFamilyAndLanguageDecideRowFour) {
  struct Case {
    int iFamily, iPdl, iColor;
    bool fAllowed;
  } const kaCases[] = {
      {8432, 7363, 7420, false},  // kvnd-quillon
      {8430, 7363, 7420, true},
      {8430, 7361, 7420, false},  // PCL
      {8430, 7363, 7421, false},  // mono
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.iFamily * 10 + k.iPdl);
    SfPrinter oPrinter;
    oPrinter.iFamily = k.iFamily;
    oPrinter.iPdl = k.iPdl;
    oPrinter.iColor = k.iColor;
    SfRig o(oPrinter);
    SfBoxes oBoxes;
    o.Type(u"qelm4");
    EXPECT_EQ(o.Flag(u"kvnd-device-check-doc-name-for-color-code"), k.fAllowed);
    EXPECT_EQ(oBoxes.m_v.size(), k.fAllowed ? 0u : 1u);
    EXPECT_EQ(o.Code(), u"") << "allowed or refused, the field is emptied";
  }
}

TEST(UISpecialFeatureHandler, ARebuildKeepsOnlyFeaturesThatAreOnAndAllowed) {
  SfPrinter oPrinter;
  oPrinter.iFamily = 8432;  // LDAP print is refused on kvnd-quillon
  SfRig o(oPrinter);
  o.SetFlag(u"kvnd-device-remove-delay-print", true);
  o.SetFlag(u"kvnd-device-ldap-print", true);
  o.SetFlag(u"kvnd-device-advanced-secure-print", true);
  o.Model().GetStringFeature(Path(u"kvnd-device-special-feature-code")).SetValue(CXString(u"typed"));
  SfBoxes oBoxes;
  o.Rebuild();
  EXPECT_EQ(o.Listed(), (std::vector<std::u16string>{u"Advanced Secure Print", u"Remove Delayed Print"}));
  EXPECT_FALSE(o.Flag(u"kvnd-device-ldap-print"));
  EXPECT_EQ(o.Code(), u"") << "a refused row empties the code";
  EXPECT_TRUE(oBoxes.m_v.empty()) << "without a window no message";
  EXPECT_EQ(o.m_oModel.Option(u"kvnd-device-special-features"), DM::VAL_UNSPECIFIED);
}

TEST(UISpecialFeatureHandler, SelectingAFeatureSaysWhetherItHasASetUpDialog) {
  SfRig o;
  o.Type(u"qelm2");  // dialog 167
  o.Type(u"qelm3");  // none
  ASSERT_EQ(o.Listed().size(), 2u);
  o.Select(u"Advanced Secure Print");
  EXPECT_TRUE(o.Flag(u"kvnd-priv-ui-uses-popup-dialog"));
  o.Select(u"Remove Delayed Print");
  EXPECT_FALSE(o.Flag(u"kvnd-priv-ui-uses-popup-dialog"));
  recordedreports::ClearReports();
  o.Select(u"Advanced Secure Print");
  o.Event(DM::EVENT_SPECIAL_FEATURE_SETUP);
  EXPECT_EQ(recordedreports::CountReports(u"User launching dialog with Id = 167"), 1u);
}

TEST(UISpecialFeatureHandler, RemovalAsksFirstAndConfigurationTypeListIsClearedByItsLoadedName) {
  SfRig o;
  o.Type(u"qelm8");
  ASSERT_TRUE(o.Flag(u"kvnd-device-is-special-feature-code8-set"));
  o.Select(u"Configure Job Type List");
  recordedreports::ClearReports();
  o.Event(DM::EVENT_SPECIAL_FEATURE_DISABLE);
  EXPECT_EQ(recordedreports::CountReports(u"User launching dialog with Id = 164"), 1u);
  // The confirmation did not come: the feature stays, the flag is cleared.
  EXPECT_EQ(o.Listed(), std::vector<std::u16string>{u"Configure Job Type List"});
  EXPECT_TRUE(o.Flag(u"kvnd-device-configure-job-type-list"));
  EXPECT_FALSE(o.Flag(u"kvnd-device-is-special-feature-code8-set"));
}

namespace {

bool SfConfiguredDelayRemoval(const CXString&, const CXString&, int32_t, const CXString&, HANDLE,
                              std::vector<UIConfiguredSetting>& rv) {
  UIConfiguredSetting o;
  o.iKind = 1;  // a job setting: not taken
  o.eFeature = DM::FEAT_DEVICE_EXCEL_FORMID_FALLBACK;
  rv.push_back(o);
  o.iKind = 2;
  o.eFeature = DM::FEAT_ANY;
  o.csAttributePath = CXString(u"kvnd-device-remove-delay-print");
  rv.push_back(o);
  o.csAttributePath = CXString(u"no-such-keyword/at-all");
  rv.push_back(o);
  return true;
}

}  // namespace

TEST(UISpecialFeatureHandler, AFeatureTheConfigurationFixesIsNeitherAddedNorRemoved) {
  const auto kpfnOld = ConfiguredSettings::setReader(&SfConfiguredDelayRemoval);
  {
    SfRig o;
    o.m_oHandler.GetSpecialFeaturesFromXMLPreconfig();
    ASSERT_EQ(o.m_oHandler.getPreconfiguredSpecialFeatures().size(), 1u);
    recordedreports::ClearReports();
    SfBoxes oBoxes;
    o.Type(u"qelm3");
    EXPECT_EQ(recordedreports::CountReports(u"User launching dialog with Id = 311"), 1u);
    EXPECT_TRUE(o.Listed().empty());
    EXPECT_EQ(o.Code(), u"");
    EXPECT_FALSE(o.Flag(u"kvnd-device-remove-delay-print"));

    o.SetFlag(u"kvnd-device-remove-delay-print", true);
    o.Rebuild();
    o.Select(u"Remove Delayed Print");
    recordedreports::ClearReports();
    o.Event(DM::EVENT_SPECIAL_FEATURE_DISABLE);
    EXPECT_EQ(recordedreports::CountReports(u"User launching dialog with Id = 311"), 1u);
    EXPECT_EQ(recordedreports::CountReports(u"User launching dialog with Id = 164"), 0u);
    EXPECT_TRUE(o.Flag(u"kvnd-device-remove-delay-print"));
    EXPECT_TRUE(oBoxes.m_v.empty());
  }
  ConfiguredSettings::setReader(kpfnOld);
}

namespace {

// The printer's published configuration, uncompressed; "" when none.
std::u16string SfPublished(HANDLE h, DWORD* pdwType = nullptr) {
  ByteBuffer buf;
  buf.resize(1 << 16);
  DWORD dwType = 0, dwNeeded = 0;
  if (GetPrinterDataW(h, const_cast<LPWSTR>(u"XmlConfigFileData"), &dwType, buf.getLpbyte(), buf.getDword(), &dwNeeded) !=
      ERROR_SUCCESS)
    return u"";
  buf.resize(dwNeeded);
  if (pdwType != nullptr) *pdwType = dwType;
  ByteBuffer bufText;
  CabCompressedBuffer::UncompressBuffer(buf, bufText);
  return SfText(bufText.getAsStringValue());
}

LowRightsStorage SfCache(HANDLE h) { return LowRightsStorage(h, nullptr, u"PrivateConfiguration", nullptr, Hkey_None); }

std::string SfCached(HANDLE h) {
  const ByteBuffer kbuf = SfCache(h).GetEncryptedLowRightsDataValues(u"CommonConfigFile", ByteBuffer(), 0, nullptr, u".xcache");
  return std::string(kbuf.begin(), kbuf.end());
}

void SfConfigurationFolder(const char16_t* psz) {
  User(Hkey_Local_Machine, CXString(u"PrinterDriver"))
      .StoreUserDataStringInRegistry(CXString(u"Configuration"), CXString(u"RepositoryUNCPath"), true, CXString(psz), true);
}

void SfClientCopy(HANDLE h) {
  const std::u16string kstr = u"yes";
  ASSERT_EQ(DWORD(ERROR_SUCCESS), SetPrinterDataExW(h, u"CitrixPrinterData", u"CreatedHow", REG_SZ,
                                                    reinterpret_cast<LPBYTE>(const_cast<char16_t*>(kstr.c_str())),
                                                    static_cast<DWORD>((kstr.size() + 1) * 2)));
}

}  // namespace

TEST(UISpecialFeatureHandler, AServerPublishesItsFileOrTheMarkerAndAClientCopyCachesOrForgetsIt) {
  HandlerModel oModel;
  // An administrator installs the printer; the model's root puts the
  // process's account back when it goes.
  plat::Identity::SetProcess(plat::Identity::Account(u"tester", true));
  ASSERT_TRUE(ordantest::AddTestPrinterDriver(u"Ordan Driver", u"C:\\D\\xTSTQ06Z.ppd", u"C:\\D\\libtoolbase.so"));
  const HANDLE h = ordantest::AddTestPrinter(u"Special Queue");
  ASSERT_NE(h, nullptr);
  ASSERT_TRUE(CreateDirectoryW(u"C:\\Configs", nullptr));
  SfConfigurationFolder(u"C:\\Configs");
  const std::string kstrFile = "<Configuration/>";
  SimpleFile(CXString(u"C:\\Configs\\CommonConfiguration.xml"), SimpleFile::CEM_AS_STORED)
      .WriteTheFile(ByteBuffer(reinterpret_cast<const BYTE*>(kstrFile.data()), DWORD(kstrFile.size())),
                    SimpleFile::FAA_MAKE_WRITABLE);

  // The server: its file, compressed, as binary printer data.
  UISpecialFeatureHandler(oModel.Product(), h, 0).GetSpecialFeaturesFromXMLPreconfig();
  DWORD dwType = 0;
  ByteBuffer bufPublished;
  {
    ByteBuffer buf;
    buf.resize(1 << 16);
    DWORD dwNeeded = 0;
    ASSERT_EQ(DWORD(ERROR_SUCCESS), GetPrinterDataW(h, const_cast<LPWSTR>(u"XmlConfigFileData"), &dwType, buf.getLpbyte(),
                                                    buf.getDword(), &dwNeeded));
    buf.resize(dwNeeded);
    CabCompressedBuffer::UncompressBuffer(buf, bufPublished);
  }
  EXPECT_EQ(dwType, static_cast<DWORD>(REG_BINARY));
  EXPECT_EQ(std::string(bufPublished.begin(), bufPublished.end()), kstrFile);

  // Without the file: the marker.
  DeleteFileW(u"C:\\Configs\\CommonConfiguration.xml");
  UISpecialFeatureHandler(oModel.Product(), h, 0).GetSpecialFeaturesFromXMLPreconfig();
  EXPECT_EQ(SfPublished(h, &dwType), u"XmlConfigFileNotFound");
  EXPECT_EQ(dwType, static_cast<DWORD>(REG_BINARY));

  // "CreatedHow" makes the same printer a client copy: it reads what was
  // published and, with no local file either, forgets its cached copy.
  SfClientCopy(h);
  ByteBuffer bufOld(reinterpret_cast<const BYTE*>("old"), 3);
  ASSERT_TRUE(SfCache(h).SetEncryptedLowRightsDataValues(u"CommonConfigFile", bufOld, nullptr, u".xcache"));
  UISpecialFeatureHandler(oModel.Product(), h, 0).GetSpecialFeaturesFromXMLPreconfig();
  EXPECT_EQ(SfCached(h), "");
  EXPECT_EQ(SfPublished(h), u"XmlConfigFileNotFound") << "a client publishes nothing";

  // A client copy caches what the server published.
  ByteBuffer bufCabinet;
  CabCompressedBuffer::CompressBuffer(reinterpret_cast<const BYTE*>(kstrFile.data()), DWORD(kstrFile.size()), bufCabinet, -1);
  ASSERT_EQ(DWORD(ERROR_SUCCESS), SetPrinterDataW(h, const_cast<LPWSTR>(u"XmlConfigFileData"), REG_BINARY,
                                                  bufCabinet.getLpbyte(), bufCabinet.getDword()));
  UISpecialFeatureHandler(oModel.Product(), h, 0).GetSpecialFeaturesFromXMLPreconfig();
  EXPECT_EQ(SfCached(h), kstrFile);

  // Published data that does not decompress neither replaces nor deletes it.
  const std::string kstrBroken = "not a cabinet";
  ASSERT_EQ(DWORD(ERROR_SUCCESS), SetPrinterDataW(h, const_cast<LPWSTR>(u"XmlConfigFileData"), REG_BINARY,
                                                  reinterpret_cast<LPBYTE>(const_cast<char*>(kstrBroken.data())),
                                                  DWORD(kstrBroken.size())));
  UISpecialFeatureHandler(oModel.Product(), h, 0).GetSpecialFeaturesFromXMLPreconfig();
  EXPECT_EQ(SfCached(h), kstrFile);
  ClosePrinter(h);
}

// Dialog 164 shown by the launcher: only its confirmation removes the
// feature; Cancel keeps it listed, on and selected.
TEST(UISpecialFeatureHandler, TheRemovalDialogRemovesOnlyOnConfirmation) {
  for (bool fOk : {true, false}) {
    SCOPED_TRACE(fOk);
    SfRig o;
    DialogLauncher oDialogs(o.Model(), o.m_oModel.Product());
    o.m_oHandler.setEventProcessor(oDialogs.Events());
    o.Type(u"qelm3");
    ASSERT_EQ(o.Listed(), std::vector<std::u16string>{u"Remove Delayed Print"});
    o.Select(u"Remove Delayed Print");
    oDialogs.Answer({}, fOk);
    o.Model().ProcessEvent(EventNotification(EventId(DM::EVENT_SPECIAL_FEATURE_DISABLE), nullptr));
    EXPECT_EQ(oDialogs.m_cShown, 1);
    EXPECT_EQ(oDialogs.m_strCaption, u"Remove Special Feature");
    EXPECT_EQ(o.Listed().empty(), fOk);
    EXPECT_EQ(o.Flag(u"kvnd-device-remove-delay-print"), !fOk);
    EXPECT_EQ(o.m_oModel.Option(u"kvnd-device-special-features") == DM::VAL_UNSPECIFIED, fOk);
    o.m_oHandler.setEventProcessor(o.m_apoEvents.get());
  }
}

// The set-up dialog of a row with one (167) and the configuration's
// refusal (311) are real dialogs: their result changes nothing.
TEST(UISpecialFeatureHandler, SetUpAndFixedFeatureDialogsAreShownWithTheirTitles) {
  SfRig o;
  DialogLauncher oDialogs(o.Model(), o.m_oModel.Product());
  o.m_oHandler.setEventProcessor(oDialogs.Events());
  oDialogs.Answer({}, true);
  o.Type(u"qelm2");
  o.Select(u"Advanced Secure Print");
  o.Model().ProcessEvent(EventNotification(EventId(DM::EVENT_SPECIAL_FEATURE_SETUP), nullptr));
  EXPECT_EQ(oDialogs.m_cShown, 1);
  EXPECT_EQ(oDialogs.m_strCaption, u"Advanced Secure Print");
  EXPECT_TRUE(o.Flag(u"kvnd-device-advanced-secure-print"));
  o.m_oHandler.setEventProcessor(o.m_apoEvents.get());
}

// In German the names, the refusal and the row-8 check come from the German
// text library: the check compares with row 8's loaded name, not an English text.
TEST(UISpecialFeatureHandler, InGermanTheNamesAndTheConfigurationTypeListCheckFollowTheLanguage) {
  SfRig o;
  CXString csGerman;
  csGerman.Format(u"%sOrdan\\Language Data\\V5.0\\de\\textpack.dll", OrdanUtilities::getModulePath().GetLpcwstr());
  ASSERT_TRUE(TextResourceLoader::Initialize(csGerman, true));
  ASSERT_EQ(SfText(TextResourceLoader::GetCurrentLanguage()), u"de");
  SfBoxes oBoxes;
  o.Type(u"qelm3");
  o.Type(u"qelm8");
  EXPECT_EQ(o.Listed(), (std::vector<std::u16string>{u"Verzögerten Druck entfernen", u"Auftragstypenliste konfigurieren"}));
  o.Type(u"QELM3");
  ASSERT_EQ(oBoxes.m_v.size(), 1u);
  EXPECT_EQ(oBoxes.m_v[0].strText, u"Der Code „QELM3“ schaltet keine Sonderfunktion dieses Druckers ein.");
  EXPECT_EQ(oBoxes.m_v[0].strCaption, u"Sonderfunktionen");
  ASSERT_TRUE(o.Flag(u"kvnd-device-is-special-feature-code8-set"));
  o.Select(u"Auftragstypenliste konfigurieren");
  o.Event(DM::EVENT_SPECIAL_FEATURE_DISABLE);
  EXPECT_FALSE(o.Flag(u"kvnd-device-is-special-feature-code8-set"));
}
