/*
 * Exercises an edit molecule as a user would: text is typed into its window, the focus is taken
 * away, and the data model, the window text, the raised events and the debug reports are compared
 * with what the definition's options ask for. EditRecord, Control and Molecule build the
 * definition from the inside out, and the host makes the molecule from it. Retype only changes the
 * window; Leave then moves the focus off, which makes the molecule write to the model, so the
 * commit tests call the two in that order. Tests that count reports clear them first.
 */
#include <gtest/gtest.h>

#include <string>

#include "ByteBuffer.h"
#include "BytesFeatureRef.h"
#include "DialogRobot.h"
#include "EntryMoleculeHost.h"
#include "Gdi.h"
#include "GdiFonts.h"
#include "RecordedReports.h"
#include "UIEditControl.h"
#include "UIEditMolecule.h"
#include "UIImageControlData.h"
#include "UIEntryControlData.h"
#include "UIEventIds.h"
#include "UITextControl.h"

namespace {

using entrytest::Control;
using entrytest::EntryHost;
using entrytest::Literal;
using entrytest::Molecule;
namespace DM = DataModelIds;

constexpr int32_t kEditKind = 41;

// The edit is 11 high, a number the layout test relies on. A limit of -2 leaves the text length to
// the molecule, as the new name test shows. pszFace is stored as a bare pointer, so the caller's
// string must outlive the record.
UIEditRecord EditRecord(uint32_t uOptions, int32_t iLimit = 40, int32_t iWidth = 100, const WCHAR* pszFace = nullptr) {
  return UIEditRecord{iWidth, 11, iLimit, 0, uOptions, UITextField{0}, pszFace, UITextField{0}, 0};
}

std::u16string Text(HWND hDlg, UIEditMolecule& ro) {
  plat::DialogRobot oRobot;
  return oRobot.Text(hDlg, ro.getEditControl()->getId());
}

// Retypes the edit: all its text selected and replaced, as a user does.
void Retype(HWND hDlg, UIEditMolecule& ro, const std::u16string& krstr) {
  plat::DialogRobot oRobot;
  const int kiId = ro.getEditControl()->getId();
  plat::MoveFocus(ro.getEditControl()->getHwnd());
  oRobot.SetSelection(hDlg, kiId, 0, -1);
  // Deletes the selection explicitly. With an empty krstr nothing is typed, and without this step
  // the old text would merely stay selected, so an edit could not be cleared.
  SendMessageW(ro.getEditControl()->getHwnd(), EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(u""));
  oRobot.Type(hDlg, kiId, krstr);
}

// Takes the focus from the edit without giving it to another window; losing it is what commits the
// typed text.
void Leave() { plat::MoveFocus(nullptr); }

// Without a label the edit is 11 high at the given y of 20. With one, 9 is added to both: the
// molecule is 11 + 9 = 20 high and the edit starts at 20 + 9 = 29.
TEST(UIEditMoleculeTest, ALabelPutsTheEditNineLowerAndTheMoleculeNineTaller) {
  EntryHost oHost([](SourceDataIntegratorInterfaces& ro) { entrytest::Support(ro, {DM::FEAT_JOB_NAME}); });
  const UIEditRecord koEdit = EditRecord(0);
  const UITextRecord koLabel{0, 0, 8, 0, Literal(u"Job name"), 0, 0};
  for (bool fLabel : {false, true}) {
    SCOPED_TRACE(fLabel);
    const UIControlRecord kaControls[] = {Control(12, 1, &koLabel), Control(9, DM::FEAT_JOB_NAME, &koEdit)};
    const UIMoleculeRecord koRecord = fLabel ? Molecule(kEditKind, kaControls, 2) : Molecule(kEditKind, kaControls + 1, 1);
    auto* p = dynamic_cast<UIEditMolecule*>(oHost.Make(koRecord, POINT{10, 20}));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getSize().cy, fLabel ? 20 : 11);
    EXPECT_EQ(p->getEditControl()->getLocationInDialogUnits().y, fLabel ? 29 : 20);
    EXPECT_EQ(p->getLabel() != nullptr, fLabel);
    p->deactivate();
  }
}

// Two edits are made in the same host: one masked by its option, one bound to the passcode feature
// with no option set. The first must have the password style even when nothing is stored. Neither
// the stored texts nor the newly typed passcode may turn up in a report, whether it comes from a
// dump or from the commit.
TEST(UIEditMoleculeTest, APasscodeEditIsMaskedStoredOrNotAndPasscodesNeverReachADebugLine) {
  for (bool fStored : {false, true}) {
    SCOPED_TRACE(fStored);
    // Reports carry over from one pass to the next, so without this the counts at the end would
    // include those of the first pass.
    recordedreports::ClearReports();
    EntryHost oHost([fStored](SourceDataIntegratorInterfaces& ro) {
      entrytest::Support(ro, {DM::FEAT_JOB_RECIPIENT_NAME, DM::FEAT_PRIV_UI_SECURE_PRINT_PASSCODE});
      if (fStored) {
        ro.GetDefaultSettings()
            .GetStringFeature(FeatureId(DM::FEAT_JOB_RECIPIENT_NAME))
            .SetValue(CXString(u"s3cret-name"));
        // The passcode feature holds bytes, so the text is stored in its ASCII form and read back
        // further down through the matching conversion.
        ByteBuffer buf;
        buf.appendAscii(CXString(u"4711"));
        ro.GetDefaultSettings()
            .GetBytesFeature(FeatureId(DM::FEAT_PRIV_UI_SECURE_PRINT_PASSCODE))
            .SetValue(buf);
      }
    });
    const UIEditRecord koMasked = EditRecord(UIEditMolecule::EDIT_OPT_MASK_STORED_VALUE);
    const UIControlRecord kaMasked[] = {Control(9, DM::FEAT_JOB_RECIPIENT_NAME, &koMasked)};
    // The records outlive the molecules: a dump reads them.
    const UIMoleculeRecord koMaskedMolecule = Molecule(kEditKind, kaMasked, 1);
    auto* pMasked = dynamic_cast<UIEditMolecule*>(oHost.Make(koMaskedMolecule));
    ASSERT_NE(pMasked, nullptr);
    // Masked whether or not a passcode is stored: one typed anew is no less secret.
    EXPECT_NE(GetWindowLongW(pMasked->getEditControl()->getHwnd(), GWL_STYLE) & ES_PASSWORD, 0);
    const UIEditRecord koPasscode = EditRecord(0, -2);
    const UIControlRecord kaPasscode[] = {
        Control(9, DM::FEAT_PRIV_UI_SECURE_PRINT_PASSCODE, &koPasscode)};
    const UIMoleculeRecord koPasscodeMolecule = Molecule(kEditKind, kaPasscode, 1);
    auto* pPasscode = dynamic_cast<UIEditMolecule*>(oHost.Make(koPasscodeMolecule, POINT{10, 40}));
    ASSERT_NE(pPasscode, nullptr);
    EXPECT_EQ(Text(oHost.Window(), *pPasscode), fStored ? u"4711" : u"");
    // Dumped before the retyping, so that in the stored pass the edits still hold the texts that
    // must not be printed.
    pMasked->dump();
    pPasscode->dump();
    Retype(oHost.Window(), *pPasscode, u"9876");
    Leave();
    ByteBuffer buf;
    oHost.Model()
        .GetBytesFeature(oHost.S(DM::FEAT_PRIV_UI_SECURE_PRINT_PASSCODE))
        .GetValue(buf, DM::E_UNSUPPORTED_OK);
    EXPECT_EQ(buf.getAsStringValueFromAnsiBuffer().Compare(u"9876"), 0);
    EXPECT_EQ(recordedreports::CountReports(u"4711"), 0u);
    EXPECT_EQ(recordedreports::CountReports(u"9876"), 0u);
    EXPECT_EQ(recordedreports::CountReports(u"s3cret"), 0u);
    EXPECT_GE(recordedreports::CountReports(u"Edit String =       ********"), fStored ? 2u : 1u);
  }
}

// The four-character bit wants exactly four characters, enabled or not. The required bit refuses
// empty and blank text, but lets blanks pass while the feature is disabled. The forbidden bit
// refuses resource text 4887 for both features and text 1785 for the new name alone; with the bit
// unset, 1785 passes there too.
TEST(UIEditMoleculeTest, EntriesAreRefusedByLengthRequiredBitAndReservedTexts) {
  EntryHost oHost([](SourceDataIntegratorInterfaces& ro) {
    entrytest::Support(ro, {DM::FEAT_JOB_NAME, DM::FEAT_PRIV_UI_NEW_NAME});
    entrytest::DisableInExplorerMode(ro, DM::FEAT_JOB_NAME);
  });
  struct Case {
    uint32_t uOptions;
    int32_t iFeature;
    const char16_t* pszText;
    bool fDisabled;
    bool fValid;
  };
  using E = UIEditMolecule;
  const std::u16string kstr1785(TextResourceLoader::LoadStringW(1785).GetLpcwstr());
  const std::u16string kstr4887(TextResourceLoader::LoadStringW(4887).GetLpcwstr());
  // An empty resource text would turn the forbidden rows into tests of empty input, so the test
  // stops here. kaCases keeps pointers into both strings, which therefore must outlive it.
  ASSERT_FALSE(kstr1785.empty());
  ASSERT_FALSE(kstr4887.empty());
  const Case kaCases[] = {
      {E::EDIT_OPT_FOUR_CHARACTERS, DM::FEAT_JOB_NAME, u"", false, false},
      {E::EDIT_OPT_FOUR_CHARACTERS, DM::FEAT_JOB_NAME, u"abc", false, false},
      {E::EDIT_OPT_FOUR_CHARACTERS, DM::FEAT_JOB_NAME, u"abcde", false, false},
      {E::EDIT_OPT_FOUR_CHARACTERS, DM::FEAT_JOB_NAME, u"abcd", false, true},
      {E::EDIT_OPT_FOUR_CHARACTERS, DM::FEAT_JOB_NAME, u"abc", true, false},  // whatever the state
      {E::EDIT_OPT_REQUIRED, DM::FEAT_JOB_NAME, u"   ", false, false},
      {E::EDIT_OPT_REQUIRED, DM::FEAT_JOB_NAME, u"", false, false},
      {E::EDIT_OPT_REQUIRED, DM::FEAT_JOB_NAME, u"   ", true, true},
      {E::EDIT_OPT_REQUIRED, DM::FEAT_JOB_NAME, u" x ", false, true},
      {0, DM::FEAT_JOB_NAME, u"", false, true},
      {E::EDIT_OPT_FORBIDDEN_TEXTS, DM::FEAT_JOB_NAME, kstr1785.c_str(), false, true},
      {E::EDIT_OPT_FORBIDDEN_TEXTS, DM::FEAT_PRIV_UI_NEW_NAME, kstr1785.c_str(), false, false},
      {E::EDIT_OPT_FORBIDDEN_TEXTS, DM::FEAT_JOB_NAME, kstr4887.c_str(), false, false},
      {E::EDIT_OPT_FORBIDDEN_TEXTS, DM::FEAT_PRIV_UI_NEW_NAME, kstr4887.c_str(), false, false},
      {0, DM::FEAT_PRIV_UI_NEW_NAME, kstr1785.c_str(), false, true},
  };
  int y = 10;
  for (const Case& k : kaCases) {
    SCOPED_TRACE(::testing::Message() << std::hex << k.uOptions << std::dec << " feature " << k.iFeature << " \""
                                      << std::string(k.pszText, k.pszText + std::char_traits<char16_t>::length(k.pszText))
                                      << "\" disabled " << k.fDisabled);
    // The job name was set up as disabled in Explorer mode, so the settings mode decides whether
    // its edit is enabled. It is set before the molecule is made.
    oHost.SetSettingsMode(k.fDisabled ? DM::VAL_SETTINGS_MODE_EXPLORER_APP_DEFAULTS_CONTEXT : DM::VAL_SETTINGS_MODE_APP_DEFAULTS_CONTEXT);
    // The molecules of all rows are made in the one host. Static storage lets their records
    // outlast the loop pass, and the separate heap objects keep their addresses when the vectors
    // grow.
    static std::vector<std::unique_ptr<UIEditRecord>> s_v;
    static std::vector<std::unique_ptr<UIControlRecord>> s_vc;
    s_v.push_back(std::make_unique<UIEditRecord>(EditRecord(k.uOptions, 200)));
    s_vc.push_back(std::make_unique<UIControlRecord>(Control(9, k.iFeature, s_v.back().get())));
    static std::vector<std::unique_ptr<UIMoleculeRecord>> s_vm;
    s_vm.push_back(std::make_unique<UIMoleculeRecord>(Molecule(kEditKind, s_vc.back().get(), 1)));
    auto* p = dynamic_cast<UIEditMolecule*>(oHost.Make(*s_vm.back(), POINT{10, y += 12}, 150, false));
    ASSERT_NE(p, nullptr);
    // Sets the text without typing or a change of focus, so validateData judges it before anything
    // is committed.
    SetWindowTextW(p->getEditControl()->getHwnd(), k.pszText);
    EXPECT_EQ(p->validateData(), k.fValid);
  }
}

// Typing 42 over a stored 42 must raise no change event and leave one report that says so.
// Emptying the edit makes the feature unspecified, and the number read from it is then 0.
TEST(UIEditMoleculeTest, WriteIfChangedLeavesARetypedNumberAndClearingStoresZeroUnspecified) {
  recordedreports::ClearReports();
  EntryHost oHost([](SourceDataIntegratorInterfaces& ro) {
    entrytest::Support(ro, {DM::FEAT_COPIES});
    ro.GetCapabilitiesIntegrator().AddIntegerRangeCapability(SettingIdentifier(DM::FEAT_COPIES), 1, 999);
    ro.GetDefaultSettings().GetIntegerFeature(FeatureId(DM::FEAT_COPIES)).SetValue(42);
  });
  const UIEditRecord koEdit = EditRecord(UIEditMolecule::EDIT_OPT_NUMERIC | UIEditMolecule::EDIT_OPT_WRITE_IF_CHANGED);
  const UIControlRecord kaControls[] = {Control(9, DM::FEAT_COPIES, &koEdit)};
  auto* p = dynamic_cast<UIEditMolecule*>(oHost.Make(Molecule(kEditKind, kaControls, 1)));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Text(oHost.Window(), *p), u"42");
  const int kiChanges = oHost.Events().Count(DM::EVENT_USER_CHANGED_DATA_MODEL);
  Retype(oHost.Window(), *p, u"42");
  Leave();
  EXPECT_EQ(oHost.Events().Count(DM::EVENT_USER_CHANGED_DATA_MODEL), kiChanges);
  EXPECT_EQ(recordedreports::CountReports(u"remains unchanged with value of 42"), 1u);
  Retype(oHost.Window(), *p, u"");
  Leave();
  // Starts at -1, outside the range 1 to 999, so the 0 found further down must have been written
  // by a read.
  int iValue = -1;
  EXPECT_FALSE(oHost.Integer(DM::FEAT_COPIES, iValue)) << "cleared: not specified";
  EXPECT_EQ(oHost.Model().GetIntegerFeature(oHost.S(DM::FEAT_COPIES)).IsSpecified(), false);
  IntegerFeatureRef oCopies = oHost.Model().GetIntegerFeature(oHost.S(DM::FEAT_COPIES));
  oCopies.GetValue(iValue, DM::E_UNSUPPORTED_OK);
  EXPECT_EQ(iValue, 0);
  p->deactivate();
}

// An edit whose definition names an event raises it after each commit,
// once the typed text is written (the colour access PIN's molecule reads it
// then); a read-only edit writes nothing and raises nothing.
TEST(UIEditMoleculeTest, AnEditThatNamesAnEventRaisesItAfterEachCommitWithTheTextWritten) {
  EntryHost oHost([](SourceDataIntegratorInterfaces& ro) { entrytest::Support(ro, {DM::FEAT_UI_COLOR_ACCESS_PS}); });
  // Reads the feature at the moment the event arrives and keeps the text. The list thus records
  // both how often the event came and whether the write was done by then: an event raised too
  // early would add the old text instead of the typed one.
  class Heard : public IObserver {
   public:
    explicit Heard(DataModelManager& ro) : m_ro(ro) {}
    void ProcessNotification(const INotification&, unsigned int) override {
      CXString cs;
      m_ro.GetStringFeature(SettingIdentifier(DM::FEAT_UI_COLOR_ACCESS_PS)).GetValue(cs, DM::E_UNSUPPORTED_OK);
      v.emplace_back(cs.GetLpcwstr());
    }
    DataModelManager& m_ro;
    std::vector<std::u16string> v;
  } oHeard(oHost.Model());
  const EventId koEvent(DM::EVENT_UPDATE_K52_COLOR_PIN_SET_IN_UI);
  // The observer is a local declared after the host, so it is destroyed first; it has to be
  // unregistered, with the same event and priority, before the test ends.
  oHost.Model().RegisterObserver(oHeard, koEvent, DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  UIEditRecord oEdit = EditRecord(0);
  oEdit.iCommitEvent = DM::EVENT_UPDATE_K52_COLOR_PIN_SET_IN_UI;
  const UIControlRecord kaControls[] = {Control(9, DM::FEAT_UI_COLOR_ACCESS_PS, &oEdit)};
  auto* p = dynamic_cast<UIEditMolecule*>(oHost.Make(Molecule(kEditKind, kaControls, 1)));
  ASSERT_NE(p, nullptr);
  Retype(oHost.Window(), *p, u"12");
  EXPECT_TRUE(oHeard.v.empty()) << "typing alone raises nothing";
  Leave();
  EXPECT_EQ(oHeard.v, std::vector<std::u16string>{u"12"});
  p->setReadOnly(true);
  Retype(oHost.Window(), *p, u"34");
  Leave();
  EXPECT_EQ(oHeard.v, std::vector<std::u16string>{u"12"}) << "a read-only edit raises nothing";
  oHost.Model().UnregisterObserver(oHeard, koEvent, DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  p->deactivate();
}

// 5000 is above the upper bound of 999, so the commit stores 999 and also rewrites the window
// text, and the two agree afterwards.
TEST(UIEditMoleculeTest, ANumberOutsideTheRangeIsStoredAndShownAtItsBound) {
  EntryHost oHost([](SourceDataIntegratorInterfaces& ro) {
    entrytest::Support(ro, {DM::FEAT_COPIES});
    ro.GetCapabilitiesIntegrator().AddIntegerRangeCapability(SettingIdentifier(DM::FEAT_COPIES), 1, 999);
  });
  const UIEditRecord koEdit = EditRecord(UIEditMolecule::EDIT_OPT_NUMERIC);
  const UIControlRecord kaControls[] = {Control(9, DM::FEAT_COPIES, &koEdit)};
  auto* p = dynamic_cast<UIEditMolecule*>(oHost.Make(Molecule(kEditKind, kaControls, 1)));
  ASSERT_NE(p, nullptr);
  Retype(oHost.Window(), *p, u"5000");
  Leave();
  int iValue = 0;
  EXPECT_TRUE(oHost.Integer(DM::FEAT_COPIES, iValue));
  EXPECT_EQ(iValue, 999);
  EXPECT_EQ(Text(oHost.Window(), *p), u"999");
  p->deactivate();
}

// The record passes a limit of -2, and the molecule chooses 150 for one product family and 30 for
// the other. The limit is checked both in the molecule and in the window, where it restricts the
// typing.
TEST(UIEditMoleculeTest, TheNewNameTakes30CharactersOr150ForTheConfiguredProduct) {
  for (bool fLonger : {false, true}) {
    SCOPED_TRACE(fLonger);
    // The host receives the address of oProduct, which is therefore declared first and destroyed
    // last.
    ProductData oProduct(nullptr, CXString(fLonger ? u"N1L0" : u"X0X0"), ProductData::MT_PRODUCT_FAMILY, CXString());
    EntryHost oHost(
        [](SourceDataIntegratorInterfaces& ro) { entrytest::Support(ro, {DM::FEAT_PRIV_UI_NEW_NAME}); },
        &oProduct);
    const UIEditRecord koEdit = EditRecord(0, -2);
    const UIControlRecord kaControls[] = {Control(9, DM::FEAT_PRIV_UI_NEW_NAME, &koEdit)};
    auto* p = dynamic_cast<UIEditMolecule*>(oHost.Make(Molecule(kEditKind, kaControls, 1)));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getTextLimit(), fLonger ? 150 : 30);
    plat::DialogRobot oRobot;
    EXPECT_EQ(oRobot.Limit(oHost.Window(), p->getEditControl()->getId()), fLonger ? 150u : 30u);
    p->deactivate();
  }
}

// A LOGFONTW face name has room for 31 characters and the terminator, so 30 would fit; the cut to
// 24 is the molecule's own.
TEST(UIEditMoleculeTest, AFaceNameOf30CharactersIsCutTo24) {
  EntryHost oHost([](SourceDataIntegratorInterfaces& ro) { entrytest::Support(ro, {DM::FEAT_JOB_NAME}); });
  LOGFONTW lf{};
  lf.lfHeight = -11;
  HFONT hPage = CreateFontIndirectW(&lf);
  const std::u16string kstrFace(30, u'F');
  const UIEditRecord koEdit = EditRecord(0, 40, 100, kstrFace.c_str());
  const UIControlRecord kaControls[] = {Control(9, DM::FEAT_JOB_NAME, &koEdit)};
  static std::vector<std::unique_ptr<UIMoleculeData>> s_v;
  const UIMoleculeRecord koRecord = Molecule(kEditKind, kaControls, 1);
  s_v.push_back(std::make_unique<UIMoleculeData>(&koRecord));
  UIColumn oColumn;
  // Made through the container and not with oHost.Make, so the test can place the molecule itself
  // and pass its own page font to initialize.
  UIMolecule* pMolecule = oHost.Container().createMolecule(*s_v.back(), oColumn, &oHost.Container());
  auto* p = dynamic_cast<UIEditMolecule*>(pMolecule);
  ASSERT_NE(p, nullptr);
  p->setLocationAndWidth(POINT{10, 10}, 150);
  p->initialize(oHost.Window(), hPage, hPage, nullptr);
  ASSERT_NE(p->getEditFont(), nullptr);
  LOGFONTW lfEdit{};
  ASSERT_EQ(GetObjectW(p->getEditFont(), static_cast<int>(sizeof lfEdit), &lfEdit), static_cast<int>(sizeof lfEdit));
  EXPECT_EQ(std::u16string(lfEdit.lfFaceName), std::u16string(24, u'F'));
  DeleteObject(hPage);
}

}  // namespace

namespace {

// An edit with a picture beside it asks its column for the indent (a column
// that indents on request indents only for such molecules).
TEST(UIEditMoleculeTest, AnEditWithAPictureAsksItsColumnForTheIndent) {
  EntryHost oHost([](SourceDataIntegratorInterfaces& ro) {
    entrytest::Support(ro, {DM::FEAT_COPIES});
    ro.GetCapabilitiesIntegrator().AddIntegerRangeCapability(SettingIdentifier(DM::FEAT_COPIES), 1, 999);
  });
  const UIEditRecord koEdit = EditRecord(UIEditMolecule::EDIT_OPT_NUMERIC);
  const UIImageRecord koImage{};
  const UIControlRecord kaPlain[] = {Control(9, DM::FEAT_COPIES, &koEdit)};
  // The picture is the sole difference between the two definitions, so it alone accounts for the
  // different answers.
  const UIControlRecord kaPictured[] = {Control(9, DM::FEAT_COPIES, &koEdit),
                                        Control(18, DM::FEAT_COPIES, &koImage)};
  UIMolecule* pPlain = oHost.Make(Molecule(kEditKind, kaPlain, 1), POINT{10, 20}, 150, false);
  UIMolecule* pPictured = oHost.Make(Molecule(kEditKind, kaPictured, 2), POINT{10, 60}, 150, false);
  ASSERT_NE(pPlain, nullptr);
  ASSERT_NE(pPictured, nullptr);
  EXPECT_FALSE(pPlain->needsColumnIndent());
  EXPECT_TRUE(pPictured->needsColumnIndent());
}

}  // namespace
