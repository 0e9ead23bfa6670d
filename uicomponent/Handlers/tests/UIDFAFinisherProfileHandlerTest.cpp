// The finisher profiles: adding, editing and removing a named profile through
// profile dialog 284 (typed into by the robot), and the copies between the
// profile choice's options and the installed-profiles list.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../../GuiDll/tests/PanelkitTestModel.h"
#include "DialogRobot.h"
#include "EventId.h"
#include "EventNotification.h"
#include "ExceptionClasses.h"
#include "HandlerTestModel.h"
#include "CapabilitiesNode.h"
#include "FeatureRef.h"
#include "ListOfValuesRef.h"
#include "PlatformProcess.h"
#include "RecordedReports.h"
#include "StringFeatureRef.h"
#include "UIDFAFinisherProfileHandler.h"
#include "UIData.h"
#include "UIDataDrivenStringGenerator.h"
#include "UIDialogProcedure.h"
#include "UIEventIds.h"
#include "UIEventProcessor.h"
#include "UIMessageManager.h"
#include "UIPopupLauncher.h"
#include "UIServices.h"
#include "UiDesktop.h"
#include "UiModeless.h"
#include "UiWindows.h"

namespace {

namespace DM = DataModelIds;
using Names = std::vector<std::u16string>;

// Feeds the model the device facts that the handler's copy between list and options is tested
// against: the installed-profiles list, the connection state and the two-way communication state,
// each with two possible values. The finishing template can be left out, which takes the profile
// choice away with it.
class DfaFacts : public DataSource {
 public:
  // Has to be set before the model is populated, because IntegrateSourceData reads it; the
  // DfaProfileModel constructor does so just ahead of PopulateFromSourceData.
  bool m_fTemplates = true;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    handlertest::Supported(ro, u"", {u"kvnd-installable-finishing-profiles", u"kvnd-device-connection",
                                     u"kvnd-device-bidi-communication"});
    handlertest::Options(ro, u"kvnd-device-connection",
                         {u"device-connection-disconnected", u"device-connection-connected"});
    handlertest::Options(ro, u"kvnd-device-bidi-communication", {u"bidi-communication-auto", u"bidi-communication-off"});
    if (!m_fTemplates) return;
    handlertest::Supported(ro, u"", {u"finishings-col"});
    handlertest::Supported(ro, u"finishings-col", {u"finishing-template"});
    // Templates come from the device: a run-time value.
    const FeatureId koTemplate(DM::FEAT_FINISHING_TEMPLATE);
    ValueId oTemplate;
    // Values outlive a single model within the process, so a second test finds template-a already
    // there. Looking it up first keeps one value for the name instead of asking for the same one
    // again.
    if (!ValueId::FindValueId(koTemplate, CXString(u"template-a"), oTemplate))
      oTemplate = ValueId::CreateNewValue(koTemplate, CXString(u"template-a"), DM::VAL_UNSPECIFIED);
    ro.GetCapabilitiesIntegrator().AddOptionsCapability(handlertest::Path(u"finishings-col/finishing-template"), {oTemplate},
                                                        true);
  }
  void UpdateCurrentSettings(FeatureServices&) override {}
};

// The model, the handler among its sources and a launcher for dialog 284.
class DfaProfileModel {
 public:
  // Builds things in the order they depend on each other: the platform root and text resources
  // first, then the model, then the strings, launcher and event processor that take the model
  // pointer. The handler is a source of the model from the start but gets its event processor
  // last, so events that need a dialog can only be raised once the constructor is done.
  explicit DfaProfileModel(bool fTemplates = true) : m_oSource(DM::VAL_SETTINGS_MODE_APP_DEFAULTS_CONTEXT) {
    m_oRoot.Enter("panelkit", u"tester", false);
    TextResourceLoader::InitializeEnglishFromCurrentModulePath();
    // The profile name is a device feature: the model holds both kinds.
    m_apoModel = std::make_unique<DataModelManager>(DM::DM_MODE_DOC_AND_DEVICE, CXString(u"C:\\OrdanData"), m_oLoader,
                                                    nullptr, false, false);
    m_oFacts.m_fTemplates = fTemplates;
    std::vector<DataSource*> vpo{&m_oSource, &m_oFacts, &m_oHandler, &m_oScenario};
    m_apoModel->PopulateFromSourceData(vpo, false);
    m_pModel = m_apoModel.get();
    m_pModel->RecordTransactions();
    m_apoData = std::make_unique<UIData>(UIMODE_DOCUMENT_PROPERTIES, DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE, WORKFLOW_DEFAULT,
                                         CXString(), Application::APP_DEFAULTS_CONTEXT);
    m_apoStrings = std::make_unique<UIDataDrivenStringGenerator>(m_pModel, &m_oLoader, &m_oProduct);
    // The instance handle comes from the address of DialogProcedure, so the launcher is given the
    // module that holds that code, whichever binary it was linked into.
    m_apoLauncher = std::make_unique<UIPopupLauncher>(
        &m_oMessages, reinterpret_cast<HINSTANCE>(plat::GetModuleOfAddress(reinterpret_cast<const void*>(&DialogProcedure))),
        m_pModel, m_apoStrings.get(), &m_oProduct, m_apoData.get(), nullptr, &m_oServices, nullptr,
        UIMODE_DOCUMENT_PROPERTIES);
    m_apoEvents = std::make_unique<UIEventProcessor>(m_apoLauncher.get(), m_pModel, &m_oProduct, m_apoStrings.get());
    // Launcher and event processor need each other. The processor takes the launcher in its
    // constructor, so the launcher has to exist first and learns of the processor through this
    // setter.
    m_apoLauncher->setEventProcessor(m_apoEvents.get());
    m_oHandler.setEventProcessor(m_apoEvents.get());
  }
  // Tears down by hand in reverse order of construction. Left to the members' own order, the
  // handler would be destroyed before the model that was given a pointer to it as a source. The
  // handler drops its event processor pointer first, since the handler itself lives on after the
  // processor is gone, and the root folder is left only when the model no longer exists.
  ~DfaProfileModel() {
    m_oHandler.setEventProcessor(nullptr);
    m_apoEvents.reset();
    m_apoLauncher.reset();
    m_apoStrings.reset();
    m_apoModel.reset();
    TextResourceLoader::ForgetThreadsForTesting();
    m_oRoot.Leave();
  }
  DfaProfileModel(const DfaProfileModel&) = delete;
  DfaProfileModel& operator=(const DfaProfileModel&) = delete;

  DataModelManager& Model() { return *m_pModel; }
  // The whole reaction, dialog included, happens inside this call, and tests read the outcome on
  // the next line. Answer therefore has to be called before it whenever the event opens a dialog.
  void Raise(DM::EventEnum e) { m_pModel->ProcessEvent(EventNotification(EventId(e))); }
  // The robot answers the next dialog: types the name (nullptr: nothing)
  // into its edit and presses OK or Cancel.
  void Answer(const char16_t* pszName, bool fOk) {
    // The callback keeps only the pointer to the name, so the text must stay alive until the
    // dialog appears; string literals do.
    m_oRobot.OnDialogShown([this, pszName, fOk](HWND hDlg, UINT) {
      ++m_cShown;
      HWND hEdit = nullptr;
      // Finds the field by window class rather than by control number: the walk stops at the first
      // child of class Edit and hands it back through the LPARAM. With no such child hEdit stays
      // null and the typing is skipped.
      EnumChildWindows(
          hDlg,
          [](HWND h, LPARAM l) -> BOOL {
            WCHAR sz[32] = {};
            GetClassNameW(h, sz, 32);
            if (std::u16string(sz) != u"Edit") return TRUE;
            *reinterpret_cast<HWND*>(l) = h;
            return FALSE;
          },
          reinterpret_cast<LPARAM>(&hEdit));
      m_strCaption = m_oRobot.Text(hDlg);
      if (hEdit != nullptr && pszName != nullptr) {
        // The range 0 to -1 spans the whole text, so what is typed replaces a name already in the
        // field. Editing Alpha into Delta must give Delta, not both names run together.
        m_oRobot.SetSelection(hDlg, GetDlgCtrlID(hEdit), 0, -1);
        m_fTyped = m_oRobot.Type(hDlg, GetDlgCtrlID(hEdit), pszName);
        // Pressing OK takes the focus from the field, which commits it.
        plat::LeaveField(hEdit);
      }
      // Taken after the typing and before the button, so the picture shows the filled-in dialog
      // while it is still open.
      if (!m_strPng.empty()) m_fSaved = m_oRobot.SaveAsPng(hDlg, m_strPng);
      SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(fOk ? IDOK : IDCANCEL, BN_CLICKED), 0);
      // SendMessageW returns only after the dialog has handled the button. A dialog still visible
      // by then did not close on it, and is ended with -1 so that the test fails on its
      // expectations instead of hanging.
      if (IsWindowVisible(hDlg)) EndDialog(hDlg, -1);
    });
  }
  Names Options() {
    std::vector<ValueId> v;
    m_pModel->GetCapabilitiesIntegrator().GetSupportedValues(
        SettingIdentifier(DM::FEAT_PRIV_UI_FINISHING_CUSTOM), v);
    Names vs;
    for (const ValueId& kro : v) vs.emplace_back(kro.GetValueName().GetLpcwstr());
    return vs;
  }
  // An unspecified value is given as a fixed text, so a failed comparison shows that nothing was
  // chosen rather than an unclear name.
  std::u16string Current() {
    const ValueId ko =
        m_pModel->GetOptionFeature(SettingIdentifier(DM::FEAT_PRIV_UI_FINISHING_CUSTOM)).GetValue();
    return ko.GetValueEnum() == DM::VAL_UNSPECIFIED ? u"(unspecified)" : ko.GetValueName().GetLpcwstr();
  }
  std::u16string ProfileName() {
    CXString cs;
    m_pModel->GetStringFeature(SettingIdentifier(DM::FEAT_PRIV_UI_PROFILE_NAME))
        .GetValue(cs, DM::E_UNSUPPORTED_OK);
    return cs.GetLpcwstr();
  }
  Names Installed() {
    Names vs;
    const ListOfValuesRef ko =
        m_pModel->GetListOfValues(SettingIdentifier(DM::FEAT_INSTALLABLE_FINISHING_PROFILES));
    for (unsigned int ui = 0; ui < ko.GetNumItems(); ++ui) vs.emplace_back(ko.GetOptionFeature(ui).GetValue().GetValueName().GetLpcwstr());
    return vs;
  }
  // Writes the installed list as the device would report it, in one bundle.
  void SetInstalled(const Names& kv) {
    m_pModel->BeginMassSet();
    ListOfValuesRef o =
        m_pModel->GetListOfValues(SettingIdentifier(DM::FEAT_INSTALLABLE_FINISHING_PROFILES));
    // The new names replace the list and keep the order given. Order matters to callers: after a
    // copy the last name that got an option is expected to be the current one.
    o.DeleteAllItems();
    const FeatureId koFeature(DM::FEAT_INSTALLABLE_FINISHING_PROFILES);
    for (const std::u16string& ks : kv) {
      ValueId oValue;
      // The lookup lets a name that already has a value for this feature be listed again without a
      // new one. The dictionary test relies on this to list a name after the run-time numbers are
      // spent.
      if (!ValueId::FindValueId(koFeature, CXString(ks.c_str()), oValue))
        oValue = ValueId::CreateNewValue(koFeature, CXString(ks.c_str()), DM::VAL_UNSPECIFIED);
      o.CreateOptionFeature().SetValue(oValue, true, false);
    }
    m_pModel->EndMassSet();
  }
  void SetOption(const char16_t* pszFeature, const char16_t* pszValue) {
    m_pModel->GetOptionFeature(handlertest::Path(pszFeature)).SetValue(handlertest::Val(pszFeature, pszValue), true, false);
  }

  int m_cShown = 0;
  bool m_fTyped = false;
  std::u16string m_strCaption;
  std::string m_strPng;
  bool m_fSaved = false;

 private:
  ordantest::FreshPlatformRoot m_oRoot;
  ProductData m_oProduct;
  ProductStringLoader m_oLoader{m_oProduct};
  paneltest::UiModelSource m_oSource;
  paneltest::UiScenarioSource m_oScenario;
  DfaFacts m_oFacts;
  std::unique_ptr<DataModelManager> m_apoModel;
  UIDFAFinisherProfileHandler m_oHandler;
  DataModelManager* m_pModel = nullptr;
  std::unique_ptr<UIData> m_apoData;
  UIServices m_oServices;
  UIMessageManager m_oMessages;
  std::unique_ptr<UIDataDrivenStringGenerator> m_apoStrings;
  std::unique_ptr<UIPopupLauncher> m_apoLauncher;
  std::unique_ptr<UIEventProcessor> m_apoEvents;
  plat::DialogRobot m_oRobot;
};

class UIDFAFinisherProfileHandlerTest : public recordedreports::RecordingTest {};

TEST_F(UIDFAFinisherProfileHandlerTest, AddingEditingAndRemovingProfilesThroughTheDialog) {
  DfaProfileModel o;
  // The rows run in sequence on one model, so each row's expected state builds on the row before
  // and rows can't be reordered or dropped alone. For example, Alpha and Beta are the options when
  // the edit turns Alpha into Delta, leaving Beta and Delta; removing Delta then leaves Beta, with
  // Delta still current.
  const struct {
    const char* pszName;
    DM::EventEnum eEvent;
    const char16_t* pszTyped;
    bool fOk;
    Names vOptions;
    std::u16string strCurrent;
  } kaSteps[] = {
      {"add Alpha", DM::EVENT_DRIVER_UI_DFA_FINISHER_ADD_PROFILE_INIT, u"Alpha", true, {u"Alpha"}, u"Alpha"},
      {"add Beta", DM::EVENT_DRIVER_UI_DFA_FINISHER_ADD_PROFILE_INIT, u"Beta", true, {u"Alpha", u"Beta"}, u"Beta"},
      {"add Alpha again reuses it", DM::EVENT_DRIVER_UI_DFA_FINISHER_ADD_PROFILE_INIT, u"Alpha", true,
       {u"Alpha", u"Beta"}, u"Alpha"},
      {"cancelled add", DM::EVENT_DRIVER_UI_DFA_FINISHER_ADD_PROFILE_INIT, u"Gamma", false, {u"Alpha", u"Beta"},
       u"Alpha"},
      {"edit Alpha into Delta", DM::EVENT_DRIVER_UI_DFA_FINISHER_EDIT_PROFILE_INIT, u"Delta", true,
       {u"Beta", u"Delta"}, u"Delta"},
      {"cancelled edit", DM::EVENT_DRIVER_UI_DFA_FINISHER_EDIT_PROFILE_INIT, u"Omega", false, {u"Beta", u"Delta"},
       u"Delta"},
      {"remove keeps the current value", DM::EVENT_DRIVER_UI_DFA_FINISHER_REMOVE_PROFILE, nullptr, true, {u"Beta"},
       u"Delta"},
  };
  for (const auto& c : kaSteps) {
    SCOPED_TRACE(c.pszName);
    o.Answer(c.pszTyped, c.fOk);
    const int kcShown = o.m_cShown;
    o.Raise(c.eEvent);
    // Counted as a difference because m_cShown grows over the whole run. Removing a profile must
    // work without opening the dialog.
    EXPECT_EQ(o.m_cShown - kcShown, c.eEvent == DM::EVENT_DRIVER_UI_DFA_FINISHER_REMOVE_PROFILE ? 0 : 1);
    Names v = o.Options();
    // Only the set of options is checked, not their order, so the expected names in the table have
    // to be written in sorted order.
    std::sort(v.begin(), v.end());
    EXPECT_EQ(v, c.vOptions);
    EXPECT_EQ(o.Current(), c.strCurrent);
  }
  EXPECT_EQ(o.m_strCaption, u"Finisher Profile");
  // A cancelled dialog leaves the profile name as the action set it.
  o.Answer(u"Zeta", false);
  // Delta is no longer among the options here, yet it is still the current value, and the edit
  // starts from that. Zeta is typed but must not survive the cancel.
  o.Raise(DM::EVENT_DRIVER_UI_DFA_FINISHER_EDIT_PROFILE_INIT);
  EXPECT_EQ(o.ProfileName(), u"Delta");
  // The default-name event is heard and changes nothing.
  o.Raise(DM::EVENT_DRIVER_UI_DFA_FINISHER_DEFAULT_PROFILE_NAME);
  EXPECT_EQ(o.Current(), u"Delta");
}

TEST_F(UIDFAFinisherProfileHandlerTest, TheProfileDialogIsSavedAsAPicture) {
  DfaProfileModel o;
  // The process number keeps test runs going on at the same time from writing to the same picture.
  o.m_strPng = ::testing::TempDir() + "dfa_profile_284_" + std::to_string(getpid()) + ".png";
  o.Answer(u"Picture", true);
  o.Raise(DM::EVENT_DRIVER_UI_DFA_FINISHER_ADD_PROFILE_INIT);
  ASSERT_TRUE(o.m_fSaved);
  FILE* pf = std::fopen(o.m_strPng.c_str(), "rb");
  ASSERT_NE(pf, nullptr);
  unsigned char ab[8] = {};
  EXPECT_EQ(std::fread(ab, 1, 8, pf), 8u);
  std::fclose(pf);
  // The file is kept when the variable is set at all, even to an empty value.
  if (std::getenv("DFA_KEEP_PNG") == nullptr) std::remove(o.m_strPng.c_str());
  // A PNG file starts with an eight-byte signature whose second to fourth bytes are these letters.
  EXPECT_EQ(ab[1], 'P');
  EXPECT_EQ(ab[2], 'N');
  EXPECT_EQ(ab[3], 'G');
}

TEST_F(UIDFAFinisherProfileHandlerTest, TheInstalledListAndTheOptionsAreCopiedBothWays) {
  const struct {
    const char* pszName;
    const char16_t* pszConnection;
    const char16_t* pszBidi;
    Names vOptions;
  } kaCases[] = {
      {"connected with two-way communication: exactly the list", u"device-connection-connected", u"bidi-communication-auto",
       {u"P1", u"P2"}},
      {"disconnected: added to", u"device-connection-disconnected", u"bidi-communication-auto", {u"Mine", u"P1", u"P2"}},
      {"two-way communication off: added to", u"device-connection-connected", u"bidi-communication-off",
       {u"Mine", u"P1", u"P2"}},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    // A fresh model for each case, so that options from one case can't leak into the next. Mine is
    // added through the dialog and so starts as an option that the device does not list, which
    // shows whether a copy replaces the options or adds to them.
    DfaProfileModel o;
    o.Answer(u"Mine", true);
    o.Raise(DM::EVENT_DRIVER_UI_DFA_FINISHER_ADD_PROFILE_INIT);
    // Both states have to be in place before SetInstalled, because the copy it sets off depends on
    // them.
    o.SetOption(u"kvnd-device-connection", c.pszConnection);
    o.SetOption(u"kvnd-device-bidi-communication", c.pszBidi);
    o.SetInstalled({u"P1", u"P2"});
    Names v = o.Options();
    std::sort(v.begin(), v.end());
    EXPECT_EQ(v, c.vOptions);
    EXPECT_EQ(o.Current(), u"P2") << "the last of the list";
    // Written back: the options in the list, and no copy back the other way.
    o.Raise(DM::EVENT_DRIVER_UI_UPDATE_DFA_FINISHER_PROFILE);
    Names vInstalled = o.Installed();
    std::sort(vInstalled.begin(), vInstalled.end());
    EXPECT_EQ(vInstalled, c.vOptions);
  }
}

TEST_F(UIDFAFinisherProfileHandlerTest, WithoutFinishingTemplatesOnlyTheNameIsAdded) {
  DfaProfileModel o(false);
  EXPECT_FALSE(o.Model().GetCapabilitiesIntegrator().IsSupported(
      SettingIdentifier(DM::FEAT_PRIV_UI_FINISHING_CUSTOM), true, true));
  EXPECT_TRUE(o.Model().GetCapabilitiesIntegrator().IsSupported(
      SettingIdentifier(DM::FEAT_PRIV_UI_PROFILE_NAME), true, true));
}

// Names from the device make new values only up to the cap of one copy; the
// rest are reported and left out.
TEST_F(UIDFAFinisherProfileHandlerTest, ACopyFromTheDeviceMakesAtMostTheCappedNumberOfNewValues) {
  DfaProfileModel o;
  o.SetOption(u"kvnd-device-connection", u"device-connection-connected");
  Names v;
  // Two names over the cap, so exactly two reports are expected and the options stop at the cap.
  const size_t kcNames = UIDFAFinisherProfileHandler::kuiMaxNewProfilesPerCopy + 2;
  for (size_t n = 0; n < kcNames; ++n) {
    const std::string ks = "device-profile-" + std::to_string(n);
    v.emplace_back(ks.begin(), ks.end());
  }
  // Drops reports made while the model was set up, so that the count below covers this copy alone.
  recordedreports::ClearReports();
  o.SetInstalled(v);
  EXPECT_EQ(o.Options().size(), size_t{UIDFAFinisherProfileHandler::kuiMaxNewProfilesPerCopy});
  EXPECT_EQ(recordedreports::CountReports(u"gets no value"), 2u);
}

// A name the value dictionary refuses (its run-time numbers are spent) adds
// no option and is reported; the names it took before stay. The numbers are
// spent in a child process, so that no other test meets a full dictionary.
TEST_F(UIDFAFinisherProfileHandlerTest, ANameTheDictionaryRefusesAddsNoOptionAndIsReported) {
  // The threadsafe style starts the test binary anew for the child instead of carrying on from a
  // plain fork, so the child does not inherit a half-used state from threads of the parent.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        // The model (and its root folder) goes before the child ends.
        const int kiCode = [] {
          DfaProfileModel o;
          o.SetOption(u"kvnd-device-connection", u"device-connection-connected");
          o.SetInstalled({u"Kept"});
          // The device's name has its value in the installed list already.
          const FeatureId koInstalled(DM::FEAT_INSTALLABLE_FINISHING_PROFILES);
          // Has to come before the filling loop. SetInstalled can then find Refused for the list,
          // and the refusal falls on the copy into the options, which needs a value of its own.
          ValueId oRefused = ValueId::CreateNewValue(koInstalled, CXString(u"Refused"), DM::VAL_UNSPECIFIED);
          const FeatureId koFill(DM::FEAT_PRIV_UI_PROFILE_NAME);
          // Runs until the dictionary throws. The values go to another feature, so the test counts
          // on the run-time numbers being shared between features; the bound below ends the loop
          // if they are not spent.
          for (int n = 0;; ++n) {
            try {
              const std::string ks = "fill-" + std::to_string(n);
              ValueId::CreateNewValue(koFill, CXString(std::u16string(ks.begin(), ks.end()).c_str()), DM::VAL_UNSPECIFIED);
            } catch (const ExceptionIndexOutOfBounds&) {
              break;
            }
            if (n > 100000) return 2;
          }
          recordedreports::ClearReports();
          o.SetInstalled({u"Kept", u"Refused"});
          const Names kv = o.Options();
          // Kept got its option value before the numbers ran out and needs no new one. Refused is
          // last in the list but gets no option, so the current value must stay at Kept.
          const bool kfOk = kv == Names{u"Kept"} && recordedreports::CountReports(u"gets no value") == 1 &&
                            o.Current() == u"Kept";
          return kfOk ? 0 : 1;
        }();
        std::fflush(nullptr);
        std::_Exit(kiCode);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
