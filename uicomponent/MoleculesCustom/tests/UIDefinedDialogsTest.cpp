// The dialogs the named-paper list and the page layout open are defined:
// each opens with its title, and the paper preferences offer their choices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../MoleculesGeneric/tests/EntryMoleculeHost.h"
#include "DialogRobot.h"
#include "UIEventProcessor.h"
#include "UIListBoxControl.h"
#include "UIOneTouchEditPresetsListMolecule.h"
#include "User.h"
#include "UiWindows.h"

namespace {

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
  bool f = false;
  EnumChildWindows(
      hDlg,
      [](HWND h, LPARAM l) -> BOOL {
        if (GetPropW(h, u"pIpic") == nullptr) return TRUE;
        *reinterpret_cast<bool*>(l) = true;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&f));
  return f;
}

int CountClass(HWND hDlg, const char16_t* pszClass) {
  struct Count {
    const char16_t* psz;
    int c;
  } o{pszClass, 0};
  EnumChildWindows(
      hDlg,
      [](HWND h, LPARAM l) -> BOOL {
        auto* p = reinterpret_cast<Count*>(l);
        WCHAR sz[64] = {};
        GetClassNameW(h, sz, 64);
        if (std::u16string(sz) == p->psz && IsWindowVisible(h)) ++p->c;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&o));
  return o.c;
}

// The dialogs the preset lists' Edit buttons open: the saved setting's
// (name, description, sharing) and the one-touch setting's (its icon's
// picture, name, description), each with its OK and Cancel.
TEST(UIDefinedDialogsTest, ThePresetEditDialogsOpenWithTheirTitlesAndMolecules) {
  struct Case {
    int32_t iDialog;
    const char16_t* pszCaption;
    std::vector<std::u16string> vShown;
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
          const SettingIdentifier koShare(static_cast<DataModelIds::tagFeatureEnum>(2458));
          ro.GetCapabilitiesIntegrator().AddOptionsCapability(
              koShare, {ValueId(static_cast<DataModelIds::tagValueEnum>(11317)), ValueId(static_cast<DataModelIds::tagValueEnum>(11316))}, true);
          ro.GetDefaultSettings().GetOptionFeatureFromContext(koShare).SetValue(ValueId(static_cast<DataModelIds::tagValueEnum>(11317)), true, false);
        },
        nullptr, true);
    oHost.Model().GetIntegerFeature(SettingIdentifier(static_cast<DataModelIds::tagFeatureEnum>(2461))).SetValue(12137);
    std::vector<std::u16string> vMissing;
    int cEdits = -1;
    bool fPicture = false, fShare = false;
    oHost.Dialogs().AnswerWith(
        [&](HWND hDlg, plat::DialogRobot&) {
          for (const std::u16string& krs : k.vShown)
            if (handlertest::DialogLauncher::FindControl(hDlg, krs) == 0) vMissing.push_back(krs);
          cEdits = CountClass(hDlg, u"Edit");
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

// The saved-settings list's Edit opens the saved setting's dialog with the
// setting's name in its name entry.
TEST(UIDefinedDialogsTest, TheSavedSettingsListsEditOpensItsDialogWithTheName) {
  const auto kiInvoice = static_cast<int>(ValueId::CreateNewValue(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(220)),
                                                                  CXString(u"edit-dialog-test-invoice"), CXString(u"Invoice"),
                                                                  DataModelIds::VAL_UNSPECIFIED)
                                              .GetValueEnum());
  entrytest::EntryHost oHost(
      [kiInvoice](SourceDataIntegratorInterfaces& ro) {
        entrytest::Support(ro, {220, 2002, 2457, 2461, 2463});
        const SettingIdentifier koSaved(static_cast<DataModelIds::tagFeatureEnum>(220));
        ro.GetCapabilitiesIntegrator().AddOptionsCapability(
            koSaved, {ValueId(static_cast<DataModelIds::tagValueEnum>(7280)), ValueId(static_cast<DataModelIds::tagValueEnum>(kiInvoice))}, true);
        ro.GetDefaultSettings().GetOptionFeatureFromContext(koSaved).SetValue(ValueId(static_cast<DataModelIds::tagValueEnum>(7280)), true, false);
      },
      nullptr, true);
  const UIMoleculeRecord koRecord{105, 6, 0, 1, 0, 0, 0, nullptr, 0, nullptr, 0, nullptr};
  auto* p = dynamic_cast<UIOneTouchEditPresetsListMolecule*>(oHost.Make(koRecord));
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->getList()->getCount(), 1) << "the driver's defaults are not listed";
  std::u16string strName;
  oHost.Dialogs().AnswerWith(
      [&](HWND hDlg, plat::DialogRobot& robot) {
        if (HWND h = handlertest::DialogLauncher::FindClass(hDlg, u"Edit")) strName = robot.Text(h);
      },
      false);
  p->editRequest(oHost.Window());
  EXPECT_EQ(oHost.Dialogs().m_cShown, 1);
  EXPECT_EQ(oHost.Dialogs().m_strCaption, u"Edit Saved Setting");
  EXPECT_EQ(strName, u"Invoice");
  p->deactivate();
}

}  // namespace
