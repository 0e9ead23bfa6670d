// The dialogs the named-paper list and the page layout open are defined:
// each opens with its title, and the paper preferences offer their choices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../MoleculesGeneric/tests/EntryMoleculeHost.h"
#include "ChildWindows.h"
#include "DialogRobot.h"
#include "DialogWords.h"
#include "NarrowText.h"
#include "OrdanUtilities.h"
#include "TextResourceLoader.h"
#include "UIEventProcessor.h"
#include "UIListBoxControl.h"
#include "UIOneTouchEditPresetsListMolecule.h"
#include "UIPopupLauncher.h"
#include "User.h"
#include "UiWindows.h"

namespace DM = DataModelIds;

namespace {

// The callback given to AnswerWith looks into the dialog while it is open, and the checks after
// displayDialog read what it left in the locals. Dialogs with an empty vShown are checked for
// opening once and for their title.
TEST(UIDefinedDialogsTest, ThePreferencesMissingRuntimeAndBookletDialogsOpenWithTheirTitles) {
  struct Case {
    int32_t iDialog;
    const char16_t* pszCaption;
    std::vector<std::u16string> vShown;
  } const kaCases[] = {
      {51, u"Named Paper Preferences", {u"Size column", u"Show papers with unsupported values"}},
      {235, u"Named Papers", {}},
      {302, u"Booklet Finishing", {}},
      {303, u"Booklet Options", {}},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.iDialog);
    entrytest::EntryHost oHost(
        [](SourceDataIntegratorInterfaces& ro) {
          entrytest::Support(ro, {580, 581, 582, 583, 590, 982, 983});
        },
        nullptr, true);
    std::vector<std::u16string> vMissing;
    // The child windows exist just while the dialog is up, so missing texts are collected here and
    // judged afterwards.
    oHost.Dialogs().AnswerWith(
        [&](HWND hDlg, plat::DialogRobot&) {
          for (const std::u16string& krs : k.vShown)
            if (handlertest::DialogLauncher::FindControl(hDlg, krs) == 0) vMissing.push_back(krs);
        },
        false);
    oHost.Dialogs().Events()->displayDialog(k.iDialog, oHost.Model().GetFeatures(), nullptr);
    EXPECT_EQ(oHost.Dialogs().m_cShown, 1);
    EXPECT_EQ(oHost.Dialogs().m_strCaption, k.pszCaption);
    EXPECT_TRUE(vMissing.empty()) << vMissing.size() << " choices missing";
  }
}

}  // namespace

namespace {

// A window of the dialog that shows a picture (an image control with its picture).
bool ShowsAPicture(HWND hDlg) {
  // An image control is recognised by the window property that holds its picture, so a control
  // without that property does not count.
  for (HWND h : ordantest::ChildWindows(hDlg))
    if (GetPropW(h, u"pIpic") != nullptr) return true;
  return false;
}

int CountClass(HWND hDlg, const char16_t* pszClass) {
  int c = 0;
  // Hidden controls are left out, so the count is of the entries a user would see.
  for (HWND h : ordantest::ChildWindowsOfClass(hDlg, pszClass)) c += IsWindowVisible(h) ? 1 : 0;
  return c;
}

// The dialogs the preset lists' Edit buttons open: the saved setting's
// (name, description, sharing) and the one-touch setting's (its icon's
// picture, name, description), each with its OK and Cancel.
TEST(UIDefinedDialogsTest, ThePresetEditDialogsOpenWithTheirTitlesAndMolecules) {
  struct Case {
    int32_t iDialog;
    const char16_t* pszCaption;
    std::vector<std::u16string> vShown;
    // Tells the two dialogs apart: the one-touch setting shows its icon, the saved setting has no
    // picture at all.
    bool fPicture;
  } const kaCases[] = {
      {331, u"Edit Saved Setting", {u"Name:", u"Description:", u"OK", u"Cancel"}, false},
      {332, u"Edit One-Touch Setting", {u"Name:", u"Description:", u"OK", u"Cancel"}, true},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.iDialog);
    entrytest::EntryHost oHost(
        [](SourceDataIntegratorInterfaces& ro) {
          entrytest::Support(ro, {2002, 2457, 2458, 2461});
          // Shared: off or on.
          const SettingIdentifier koShare(DM::FEAT_PRIV_UI_SELECT_SHARE_PRESET);
          // The sharing feature gets both its options and starts at off, so the share control has
          // a valid value behind it when the dialog opens.
          ro.GetCapabilitiesIntegrator().AddOptionsCapability(
              koShare, {ValueId(DM::VAL_PRIV_UI_SELECT_SHARE_PRESET_OFF), ValueId(DM::VAL_PRIV_UI_SELECT_SHARE_PRESET_ON)}, true);
          ro.GetDefaultSettings().GetOptionFeatureFromContext(koShare).SetValue(ValueId(DM::VAL_PRIV_UI_SELECT_SHARE_PRESET_OFF),
                                                                                true, false);
        },
        nullptr, true);
    // The icon is chosen before the dialog opens. It is set in both cases, so the missing picture
    // in dialog 331 comes from the dialog itself and not from an unset icon.
    oHost.Model()
        .GetIntegerFeature(SettingIdentifier(DM::FEAT_PRIV_UI_SELECT_SAVEAS_ONETOUCH_CHANGE_ICON))
        .SetValue(12137);
    std::vector<std::u16string> vMissing;
    // Starts at -1, so a callback that never ran is distinguishable from a dialog without any
    // entry.
    int cEdits = -1;
    bool fPicture = false, fShare = false;
    oHost.Dialogs().AnswerWith(
        [&](HWND hDlg, plat::DialogRobot&) {
          for (const std::u16string& krs : k.vShown)
            if (handlertest::DialogLauncher::FindControl(hDlg, krs) == 0) vMissing.push_back(krs);
          cEdits = CountClass(hDlg, u"Edit");
          // The result is recorded rather than checked here, since whether the control belongs in
          // the dialog depends on the account running the test.
          fShare = handlertest::DialogLauncher::FindControl(hDlg, u"Share with all users of the printer") != 0;
          fPicture = ShowsAPicture(hDlg);
        },
        false);
    oHost.Dialogs().Events()->displayDialog(k.iDialog, oHost.Model().GetFeatures(), nullptr);
    EXPECT_EQ(oHost.Dialogs().m_cShown, 1);
    EXPECT_EQ(oHost.Dialogs().m_strCaption, k.pszCaption);
    EXPECT_TRUE(vMissing.empty()) << vMissing.size() << " controls missing, first " << ordantest::Narrow(vMissing.empty() ? u"" : vMissing[0].c_str());
    EXPECT_EQ(cEdits, 2) << "the name and the description";
    EXPECT_EQ(fPicture, k.fPicture) << "the icon's picture";
    // Sharing is offered to administrators only.
    EXPECT_EQ(fShare, k.iDialog == 331 && User::IsUserAdmin());
  }
}

}  // namespace

namespace {

// Each preset list's Edit opens its own dialog (saved settings 331,
// one-touch settings 332) with the preset's name in the name entry.
TEST(UIDefinedDialogsTest, ThePresetListsEditOpensItsDialogWithTheName) {
  struct Case {
    int iKind;
    int32_t iFeature;
    std::vector<int> viValues;  // before the preset (shown or not)
    // The number of entries the list must show, which can be smaller than the number of values in
    // the capability: case 105 has two values and lists one.
    size_t cListed;
    const char16_t* pszCaption;
  } const kaCases[] = {
      {105, 220, {7280}, 1, u"Edit Saved Setting"},  // the driver's defaults are not listed
      {106, 2464, {}, 1, u"Edit One-Touch Setting"},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.iKind);
    const DataModelIds::tagFeatureEnum keFeature = static_cast<DataModelIds::tagFeatureEnum>(k.iFeature);
    // The preset is created at run time, so its number is not known beforehand and has to exist
    // before the host's facts can refer to it. The kind is part of the identifier, giving
    // edit-dialog-test-invoice-105 and -106, which keeps the two cases from sharing a value; both
    // carry the display name Invoice.
    const auto kiInvoice = static_cast<int>(
        ValueId::CreateNewValue(FeatureId(keFeature), CXString::FormatString(u"edit-dialog-test-invoice-%d", k.iKind),
                                CXString(u"Invoice"), DataModelIds::VAL_UNSPECIFIED)
            .GetValueEnum());
    entrytest::EntryHost oHost(
        [&k, kiInvoice, keFeature](SourceDataIntegratorInterfaces& ro) {
          entrytest::Support(ro, {k.iFeature, 2002, 2457, 2461, 2463});
          std::vector<ValueId> v;
          for (int i : k.viValues) v.emplace_back(static_cast<DataModelIds::tagValueEnum>(i));
          // The preset goes last, after any built-in values, so in case 105 it is not the default
          // and in case 106 it is the sole value.
          v.emplace_back(static_cast<DataModelIds::tagValueEnum>(kiInvoice));
          const SettingIdentifier koPresets(keFeature);
          ro.GetCapabilitiesIntegrator().AddOptionsCapability(koPresets, v, true);
          // The default is the first value: 7280 for saved settings, the new preset itself for
          // one-touch settings.
          ro.GetDefaultSettings().GetOptionFeatureFromContext(koPresets).SetValue(v.front(), true, false);
        },
        nullptr, true);
    const UIMoleculeRecord koRecord{k.iKind, 6, 0, 1, 0, 0, 0, nullptr, 0, nullptr, 0, nullptr};
    // Both kinds, 105 and 106, must produce this same class. The cast gives null for any other,
    // and the fatal check then stops the test before the list is used.
    auto* p = dynamic_cast<UIOneTouchEditPresetsListMolecule*>(oHost.Make(koRecord));
    ASSERT_NE(p, nullptr);
    // Fatal as well, because an edit request makes no sense unless the list holds exactly the one
    // preset.
    ASSERT_EQ(static_cast<size_t>(p->getList()->getCount()), k.cListed);
    std::u16string strName;
    oHost.Dialogs().AnswerWith(
        [&](HWND hDlg, plat::DialogRobot& robot) {
          // Takes the first Edit window of the dialog as the name entry. If there is none, strName
          // stays empty and the comparison with Invoice fails.
          if (HWND h = handlertest::DialogLauncher::FindClass(hDlg, u"Edit")) strName = robot.Text(h);
        },
        false);
    // Calls the handler directly instead of pressing the button, so the test covers the way from
    // the selected preset to the dialog but not the click.
    p->editRequest(oHost.Window());
    EXPECT_EQ(oHost.Dialogs().m_cShown, 1);
    EXPECT_EQ(oHost.Dialogs().m_strCaption, k.pszCaption);
    EXPECT_EQ(strName, u"Invoice");
    // Done before the host is destroyed at the end of this pass, as the next case builds a new
    // one.
    p->deactivate();
  }
}

}  // namespace

namespace {

// The text library of the language for the test's thread, English again
// after it.
struct LibraryLanguage {
  explicit LibraryLanguage(bool fGerman) {
    // For English nothing is loaded, and fLoaded keeps its initial true, so the caller can assert
    // it in both languages.
    if (!fGerman) return;
    // 0x0407 is the Windows language identifier for German (Germany).
    plat::SetUILanguagesForTesting(0x0407, 0x0407);
    CXString cs;
    cs.Format(u"%sOrdan\\Language Data\\V5.0\\de\\textpack.dll", OrdanUtilities::getModulePath().GetLpcwstr());
    // The path is built from the module's own folder, so the German library has to lie beneath it.
    // The result is kept, since a constructor cannot return it, and the test must not go on with
    // English texts under German expectations.
    fLoaded = TextResourceLoader::Initialize(cs, true);
  }
  ~LibraryLanguage() { TextResourceLoader::InitializeEnglishFromCurrentModulePath(); }
  // Members are destroyed after the destructor's body, so the English library is loaded first and
  // this object goes afterwards.
  uitest::UiLanguageReset oReset;
  bool fLoaded = true;
};

// The dialogs a German user meets whose words are longer than the English
// ones (saved jobs and passcodes, saved and one-touch settings, their
// suggestions, a refused value, the phone book's conversion): each label
// and button holds its text in English and in German, a label on the lines
// its height gives, and the German dialog reads the German library.
TEST(UIDefinedDialogsTest, TheDialogsWordsFitTheirControlsInEnglishAndGerman) {
  const struct {
    int32_t iDialog;
    const char16_t* pszEnglish;
    const char16_t* pszGerman;
  } kaCases[] = {
      {315, u"Secure Print", u"Geschützter Druck"},
      {72, u"Saved Job", u"Gespeicherter Auftrag"},
      {83, u"Saved Job", u"Gespeicherter Auftrag"},
      {86, u"Save Form", u"Formular speichern"},
      {225, u"Earth Friendly Defaults", u"Umweltfreundliche Standards"},
      {238, u"Pre-Punched Paper", u"Vorgelochtes Papier"},
      {239, u"Pre-Punched Paper", u"Vorgelochtes Papier"},
      {332, u"Edit One-Touch Setting", u"One-Touch-Einstellung bearbeiten"},
      {231, u"Value Out of Range", u"Wert außerhalb des Bereichs"},
      {244, u"Value Out of Range", u"Wert außerhalb des Bereichs"},
      {245, u"Value Out of Range", u"Wert außerhalb des Bereichs"},
      {246, u"Value Out of Range", u"Wert außerhalb des Bereichs"},
      {317, u"Value Out of Range", u"Wert außerhalb des Bereichs"},
      {318, u"Value Out of Range", u"Wert außerhalb des Bereichs"},
      {338, u"Save These Settings", u"Diese Einstellungen speichern"},
      {339, u"Manage Suggestions", u"Vorschläge verwalten"},
      {340, u"Manage Suggestions", u"Vorschläge verwalten"},
      {89, u"Passcode Required", u"Kenncode erforderlich"},
      {261, u"Secure Print Settings", u"Einstellungen für geschützten Druck"},
      {262, u"New Passcode", u"Neuer Kenncode"},
      {268, u"Edit Passcode", u"Kenncode bearbeiten"},
      {107, u"Convert Phone Book", u"Telefonbuch konvertieren"},
      {401, u"Share Saved Settings", u"Gespeicherte Einstellungen freigeben"},
      {402, u"Edit Saved Settings", u"Gespeicherte Einstellungen bearbeiten"},
      {403, u"Edit One-Touch Settings", u"One-Touch-Einstellungen bearbeiten"},
      {404, u"Print With", u"Drucken mit"},
  };
  // Each of the 26 dialogs is opened once in English and once in German, 52 openings in all, each
  // with its own language guard and host.
  for (bool fGerman : {false, true})
    for (const auto& k : kaCases) {
      SCOPED_TRACE(std::to_string(k.iDialog) + (fGerman ? " German" : " English"));
      // Declared before the host so that the library is in place when the host is built, and, as
      // locals go in reverse order, is not exchanged until the host is gone.
      LibraryLanguage oLanguage(fGerman);
      ASSERT_TRUE(oLanguage.fLoaded);
      entrytest::EntryHost oHost([](SourceDataIntegratorInterfaces&) {}, nullptr, true);
      std::vector<std::string> vClipped;
      // Measuring needs the real windows with their fonts and sizes, so it happens while the
      // dialog is open; the texts are copied out as strings.
      oHost.Dialogs().AnswerWith([&](HWND hDlg, plat::DialogRobot&) { vClipped = uitest::ClippedTexts(hDlg); }, false);
      // Goes straight to the popup launcher, unlike the tests above, which go through
      // displayDialog.
      oHost.Dialogs().Events()->getPopupLauncher()->doLaunchDialog(k.iDialog, oHost.Model().GetFeatures(), nullptr, nullptr);
      // Fatal because a dialog that never opened would leave vClipped empty, and the check for
      // clipped texts would pass without having looked at anything.
      ASSERT_EQ(oHost.Dialogs().m_cShown, 1);
      EXPECT_EQ(oHost.Dialogs().m_strCaption, fGerman ? k.pszGerman : k.pszEnglish);
      // The clipped texts are joined into one message, so a single run names all the controls of a
      // dialog that need room.
      std::string str;
      for (const std::string& krs : vClipped) str += "\n  " + krs;
      EXPECT_TRUE(vClipped.empty()) << vClipped.size() << " texts do not fit:" << str;
    }
}

}  // namespace
