/*
 * Checks three dialog parts: the saved-settings menu, the radio buttons for a saved job's storage
 * context, and the job-notes choice. A callback first describes what the printer supports;
 * starting options go into the model next, and the molecule is made afterwards from hand-filled
 * records, so it meets those values at creation. The tests then send events or change options and
 * read most results back from features of the model, the state that molecule and test share. The
 * last test opens whole dialogs instead, with a callback acting as the user. Where a test calls
 * deactivate, it does so last, while the records still exist.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BooleanFeatureRef.h"
#include "EventId.h"
#include "EventNotification.h"
#include "EventWithFeatureNotification.h"
#include "IObserver.h"
#include "OptionFeatureRef.h"
#include "PaperMoleculeHost.h"
#include "StringFeatureRef.h"
#include "TestText.h"
#include "UIEntryDefinitionRecords.h"
#include "UIEventIds.h"
#include "UIJobNotesPreferenceMolecule.h"
#include "UIMenuItemData.h"
#include "UIPopupMenuItem.h"
#include "UISavedSettingsMolecule.h"

namespace {

using papertest::NumOptions;
using papertest::PaperHost;
using papertest::Path;
using papertest::Supported;
namespace DM = DataModelIds;

// A saved setting of the user's, named so (a value made at run time).
int SsSavedSetting(const char16_t* pszName) {
  // The counter gives each call its own identifier: saved-settings-test-1, then -2 and so on. Two
  // tests ask for the name Letterhead, and the number keeps their identifiers apart although the
  // displayed name is the same.
  static int s_i = 0;
  const ValueId ko = ValueId::CreateNewValue(handlertest::Feat(u"kvnd-saved-settings"),
                                             CXString::FormatString(u"saved-settings-test-%d", ++s_i), CXString(pszName),
                                             DM::VAL_UNSPECIFIED);
  return static_cast<int>(ko.GetValueEnum());
}

// Values made at run time that a test wants offered besides the four fixed ones in SsModel.
struct SsFacts {
  std::vector<int> viSaved;
};

void SsModel(SourceDataIntegratorInterfaces& ro, const SsFacts& k) {
  Supported(ro, u"", {u"kvnd-saved-settings", u"kvnd-shared-saved-settings", u"kvnd-user-settings", u"kvnd-application-name",
                      u"kvnd-priv-ui-new-name", u"kvnd-priv-ui-saved-setting-string", u"kvnd-priv-ui-shared-saved-setting",
                      u"kvnd-priv-ui-select-share-preset", u"job-save-disposition"});
  // Both list features get this same vector, the fixed values first and the test's own after them.
  // With one extra value each list holds five, so a value such as Letterhead is offered twice,
  // once per list.
  std::vector<int> vi{7280, 7281, 7282, 7283};
  vi.insert(vi.end(), k.viSaved.begin(), k.viSaved.end());
  NumOptions(ro, u"kvnd-saved-settings", vi, DM::VAL_SAVED_SETTINGS_DRIVER_DEFAULTS);
  NumOptions(ro, u"kvnd-shared-saved-settings", vi, DM::VAL_SAVED_SETTINGS_DRIVER_DEFAULTS);
  NumOptions(ro, u"kvnd-priv-ui-select-share-preset", {DM::VAL_PRIV_UI_SELECT_SHARE_PRESET_ON, DM::VAL_PRIV_UI_SELECT_SHARE_PRESET_OFF},
             DM::VAL_PRIV_UI_SELECT_SHARE_PRESET_OFF);
}

// The menu: one listed entry (the driver defaults), the capability's values added.
struct SsRecords {
  // The records are linked by address: control to menu, menu to sections, section to item. The
  // addresses point into this same object, so a copy would still refer to the members of the
  // object it was copied from. The tests build it in place and keep it until after deactivate.
  SsRecords() {
    // The two items carry the same value and differ in their feature: 220 goes with
    // kvnd-saved-settings and 565 with kvnd-shared-saved-settings, the pairing the shared-save
    // test relies on.
    aItems[0] = UIMenuItemRecord{0, UIFeatureReference{220}, 7280, papertest::Literal(u"Defaults"), 0, 0, 0, 0, nullptr, 0, 0, 0, 0, 0};
    aItems[1] = UIMenuItemRecord{0, UIFeatureReference{565}, 7280, papertest::Literal(u"Defaults"), 0, 0, 0, 0, nullptr, 0, 0, 0, 0, 0};
    aSections[0] = UIMenuSectionRecord{&aItems[0], 1, 2, 0, 1, 0, 0, 0};
    aSections[1] = UIMenuSectionRecord{&aItems[1], 1, 0, 0, 1, 0, 0, 0};
    oMenu = UIMenuRecord{UIFeatureReference{220}, UIFeatureReference{1}, nullptr, 0, aSections, 2};
    oControl = UIControlRecord{11, UIFeatureReference{1}, &oMenu};
    oRecord = UIMoleculeRecord{35, 6, 0, 1, 0, 0, 0, &oControl, 1, nullptr, 0, nullptr};
  }
  UIMenuItemRecord aItems[2]{};
  UIMenuSectionRecord aSections[2]{};
  UIMenuRecord oMenu{};
  UIControlRecord oControl{};
  UIMoleculeRecord oRecord{};
};

// Reads the feature from the model rather than asking the molecule, so a test sees the text that
// other readers of the feature get.
std::u16string SsString(PaperHost& ro, const char16_t* psz) {
  CXString cs;
  ro.Model().GetStringFeature(Path(psz)).GetValue(cs, DM::E_UNSUPPORTED_OK);
  return ordantest::Str(cs);
}

// f starts as false, so a read that leaves it untouched counts as a cleared flag.
bool SsBoolean(PaperHost& ro, const char16_t* psz) {
  bool f = false;
  ro.Model().GetBooleanFeature(Path(psz)).GetValue(f, DM::E_UNSUPPORTED_OK);
  return f;
}

// Keeps the value carried by each load request, in order of arrival. Notifications of another type
// add nothing, and a missing parameter is kept as 0. Comparing v with a one-element vector
// therefore checks both that exactly one request came and which value it named.
class SsLoads : public IObserver {
 public:
  void ProcessNotification(const INotification& kro, unsigned int) override {
    if (const auto* kp = dynamic_cast<const EventWithFeatureNotification*>(&kro))
      v.push_back(kp->GetParam() != nullptr ? *static_cast<const DM::tagValueEnum*>(kp->GetParam()) : 0);
  }
  std::vector<int> v;
};

TEST(UISavedSettingsMoleculeTest, AChangeAfterALoadMarksTheNameAndLoadingAgainClearsTheMark) {
  const int kiLetterhead = SsSavedSetting(u"Letterhead");
  PaperHost oHost([kiLetterhead](SourceDataIntegratorInterfaces& ro) { SsModel(ro, SsFacts{{kiLetterhead}}); });
  // Set before Make, so the molecule finds the setting already chosen and writes its plain name
  // without any event.
  oHost.M().SetOptionNum(u"kvnd-saved-settings", kiLetterhead);
  const SsRecords koRecords;
  auto* p = dynamic_cast<UISavedSettingsMolecule*>(oHost.Make(koRecords.oRecord));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(SsString(oHost, u"kvnd-priv-ui-saved-setting-string"), u"Letterhead");
  oHost.Model().ProcessEvent(EventNotification(EventId(DM::EVENT_USER_CHANGED_DATA_MODEL), nullptr));
  EXPECT_EQ(SsString(oHost, u"kvnd-priv-ui-saved-setting-string"), u"Letterhead *");
  EXPECT_TRUE(SsBoolean(oHost, u"kvnd-user-settings"));
  EXPECT_TRUE(p->isModified());
  // Choosing it again asks the manager to load it; its report of the load clears the mark.
  SsLoads oLoads;
  // Registered only after the change event, so what is recorded belongs to the choice made below.
  oHost.Model().RegisterObserver(oLoads, EventId(DM::EVENT_DRIVER_UI_LOAD), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  // A hand-made item stands for the menu click. It names the value that is already current, which
  // shows that choosing the current setting again still asks for a load.
  const UIDynamicMenuItemData koItem(0, kiLetterhead, CXString(u"Letterhead"), Path(u"kvnd-saved-settings"));
  p->processUserSelection(oHost.Window(), &koItem);
  EXPECT_EQ(oLoads.v, std::vector<int>{kiLetterhead});
  // The flag is down as soon as processUserSelection returns; the text and isModified are checked
  // only after the next event has reported the load.
  EXPECT_FALSE(SsBoolean(oHost, u"kvnd-user-settings"));
  oHost.Model().ProcessEvent(EventNotification(EventId(static_cast<DM::EventEnum>(21020)), nullptr));
  EXPECT_EQ(SsString(oHost, u"kvnd-priv-ui-saved-setting-string"), u"Letterhead");
  EXPECT_FALSE(p->isModified());
  // oLoads is declared after oHost and is therefore destroyed before it, so it has to leave the
  // model first, with the same event and priority it was registered with.
  oHost.Model().UnregisterObserver(oLoads, EventId(DM::EVENT_DRIVER_UI_LOAD), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  p->deactivate();
}

TEST(UISavedSettingsMoleculeTest, TheDefaultEntriesAreNeverListedAndTheApplicationsDefaultsAreNamedByTheApplication) {
  const int kiLetterhead = SsSavedSetting(u"Letterhead");
  PaperHost oHost([kiLetterhead](SourceDataIntegratorInterfaces& ro) { SsModel(ro, SsFacts{{kiLetterhead}}); });
  oHost.Model().GetStringFeature(Path(u"kvnd-application-name")).SetValue(CXString(u"Notepad"));
  // Name and choice are both in place before Make, because the text expected below is put together
  // from them: Notepad gives "Notepad Defaults".
  oHost.M().SetOptionNum(u"kvnd-saved-settings", DM::VAL_SAVED_SETTINGS_APPLICATION_DEFAULTS);
  const SsRecords koRecords;
  auto* p = dynamic_cast<UISavedSettingsMolecule*>(oHost.Make(koRecords.oRecord));
  ASSERT_NE(p, nullptr);
  std::vector<int> viListed;
  // Entries that have no item data are passed over, so only entries standing for a value are
  // compared.
  for (const auto& krap : p->getPopupMenu()->getItems())
    if (const UIMenuItemBaseData* kp = krap->getMenuItemData(krap->getId())) viListed.push_back(kp->getValue());
  // Each list was offered 7280 to 7283 plus Letterhead. The fixed four drop out, even 7280, which
  // the records list explicitly, and one Letterhead per list remains.
  EXPECT_EQ(viListed, (std::vector<int>{kiLetterhead, kiLetterhead})) << "both lists";
  EXPECT_EQ(SsString(oHost, u"kvnd-priv-ui-saved-setting-string"), u"Notepad Defaults");
  p->deactivate();
}

TEST(UISavedSettingsMoleculeTest, ASharedSaveSwitchesToTheSharedListAndTheSaveDialogIsToldSo) {
  const int kiInvoice = SsSavedSetting(u"Invoice");
  PaperHost oHost([kiInvoice](SourceDataIntegratorInterfaces& ro) { SsModel(ro, SsFacts{{kiInvoice}}); });
  const SsRecords koRecords;
  auto* p = dynamic_cast<UISavedSettingsMolecule*>(oHost.Make(koRecords.oRecord));
  ASSERT_NE(p, nullptr);
  struct Case {
    int iSharePreset;
    int iList;
    bool fShared;
  };
  // Both cases run on one host and one molecule, shared first. The second pass thus also proves
  // the way back: from list 565 to 220, and the shared flag from true to false.
  for (const Case& k : {Case{11316, 565, true}, Case{11317, 220, false}}) {
    SCOPED_TRACE(k.iList);
    oHost.M().SetOptionNum(u"kvnd-priv-ui-select-share-preset", k.iSharePreset);
    oHost.Model().ProcessEvent(EventNotification(EventId(DM::EVENT_USER_CHANGED_DATA_MODEL), nullptr));
    // The event names kvnd-saved-settings in both passes, so the expected list cannot come from
    // the event; it follows from the share preset set before it.
    oHost.Model().ProcessEvent(EventWithFeatureNotification(EventId(DM::EVENT_DRIVER_UI_ADD), Path(u"kvnd-saved-settings"), nullptr));
    EXPECT_EQ(p->getCurrentListFeature(), k.iList);
    EXPECT_FALSE(p->isModified());
    // The value goes into the list that is current now, ahead of the INITIALIZE event, after which
    // the dialog's name is expected to be Invoice in either case.
    oHost.M().SetOptionNum(k.iList == 565 ? u"kvnd-shared-saved-settings" : u"kvnd-saved-settings", kiInvoice);
    oHost.Model().ProcessEvent(
        EventWithFeatureNotification(EventId(DM::EVENT_DRIVER_UI_INITIALIZE), Path(u"kvnd-saved-settings"), nullptr));
    EXPECT_EQ(SsBoolean(oHost, u"kvnd-priv-ui-shared-saved-setting"), k.fShared);
    EXPECT_EQ(SsString(oHost, u"kvnd-priv-ui-new-name"), u"Invoice");
  }
  p->deactivate();
}

TEST(UISavedJobRadioButtonMoleculeTest, OnlyAPrinterOfferingAPrivateContextHasTheRadioButtons) {
  // Either printer offers two contexts, so the number of options does not decide; the presence of
  // the private one does.
  for (bool fPrivate : {true, false}) {
    SCOPED_TRACE(fPrivate);
    PaperHost oHost([fPrivate](SourceDataIntegratorInterfaces& ro) {
      Supported(ro, u"", {u"job-save-disposition"});
      Supported(ro, u"job-save-disposition", {u"save-info"});
      Supported(ro, u"job-save-disposition/save-info", {u"save-context"});
      NumOptions(ro, u"job-save-disposition/save-info/save-context",
                 fPrivate ? std::vector<int>{DM::VAL_SAVE_CONTEXT_PUBLIC, DM::VAL_SAVE_CONTEXT_PRIVATE}
                          : std::vector<int>{DM::VAL_SAVE_CONTEXT_PUBLIC, DM::VAL_SAVE_CONTEXT_MAILBOX},
                 DM::VAL_SAVE_CONTEXT_PUBLIC);
    });
    // The control's feature field holds the address of this path instead of a plain feature
    // number, so the array and koPath must live as long as the record is in use.
    const int32_t kaContext[] = {202, 203, 635};
    const UIFeaturePathRecord koPath{kaContext, 3};
    const UIOptionDataRecord kaOptions[] = {{8785, papertest::Literal(u"Public"), 0, 0, 0, 0, 0},
                                            {8786, papertest::Literal(u"Private"), 0, 0, 0, 0, 0},
                                            {8787, papertest::Literal(u"Mailbox"), 0, 0, 0, 0, 0}};
    const UIRadioRecord oRadio{kaOptions, 3, 10, 2, 0, 0, 0, 0};
    const UIControlRecord koControl{3, reinterpret_cast<UIFeatureReference>(&koPath), &oRadio};
    const UIMoleculeRecord koRecord{75, 6, 0, 1, 0, 0, 0, &koControl, 1, nullptr, 0, nullptr};
    UIMoleculeData oData(&koRecord);
    // Built directly, so that needsToExist can be asked even where it answers 0 and the container
    // makes nothing.
    UISavedJobRadioButtonMolecule oMolecule(oHost.Init(oData));
    EXPECT_EQ(oMolecule.needsToExist(), fPrivate ? 1 : 0);
    // The container makes the molecule of kind 75 only where it needs to exist.
    UIMolecule* pMade = oHost.Make(koRecord, false);
    EXPECT_EQ(pMade != nullptr && dynamic_cast<UISavedJobRadioButtonMolecule*>(pMade) != nullptr, fPrivate);
  }
}

}  // namespace


namespace {

using papertest::NumOptions;
using papertest::PaperHost;
using papertest::Path;
using papertest::Supported;

TEST(UIJobNotesPreferenceMoleculeTest, TheChosenNoteIsMirroredIntoTheTextAndTheNoneChosenFlagSelectsUnspecified) {
  static int s_i = 0;
  int iMemo = 0;
  // iMemo is captured by reference because the value is created inside the callback; the lines
  // after the host's construction depend on it being filled in. s_i is static and needs no
  // capture.
  PaperHost oHost([&iMemo](SourceDataIntegratorInterfaces& ro) {
    iMemo = static_cast<int>(ValueId::CreateNewValue(handlertest::Feat(u"kvnd-priv-ui-job-name"),
                                                     CXString::FormatString(u"job-notes-test-%d", ++s_i), CXString(u"Memo"),
                                                     DataModelIds::VAL_UNSPECIFIED)
                                 .GetValueEnum());
    Supported(ro, u"", {u"kvnd-priv-ui-job-name", u"kvnd-priv-ui-new-name", u"kvnd-user-settings"});
    NumOptions(ro, u"kvnd-priv-ui-job-name", {DM::VAL_UNSPECIFIED, iMemo}, DM::VAL_UNSPECIFIED);
  });
  UIEditRecord oEdit{-1, 11, 40, 0, 0, UITextField{0}, nullptr, UITextField{0}, 0};
  const UIJobNotesSettingsRecord koSettings{2002, 1147};
  const UIControlRecord kaControls[] = {{9, 2178, &oEdit}, {23, 1, &koSettings}};
  const UIMoleculeRecord koRecord{27, 6, 0, 1, 0, 0, 0, kaControls, 2, nullptr, 0, nullptr};
  // Flag and option contradict each other before creation: the flag is set while the option holds
  // Memo. The flag wins, and the option is expected to be unspecified right after Make.
  oHost.Model().GetBooleanFeature(Path(u"kvnd-user-settings")).SetValue(true);
  oHost.M().SetOptionNum(u"kvnd-priv-ui-job-name", iMemo);
  auto* p = dynamic_cast<UIJobNotesPreferenceMolecule*>(oHost.Make(koRecord));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->getTextSetting(), Path(u"kvnd-priv-ui-new-name"));
  EXPECT_EQ(oHost.M().Option(u"kvnd-priv-ui-job-name"), 5001) << "the flag selects the unspecified entry";
  // From here on the option leads. Memo takes the flag down and fills the text; going back to
  // unspecified raises the flag and empties the text.
  oHost.M().SetOptionNum(u"kvnd-priv-ui-job-name", iMemo);
  EXPECT_FALSE(SsBoolean(oHost, u"kvnd-user-settings"));
  EXPECT_EQ(SsString(oHost, u"kvnd-priv-ui-new-name"), u"Memo");
  oHost.M().SetOptionNum(u"kvnd-priv-ui-job-name", DM::VAL_UNSPECIFIED);
  EXPECT_TRUE(SsBoolean(oHost, u"kvnd-user-settings"));
  EXPECT_EQ(SsString(oHost, u"kvnd-priv-ui-new-name"), u"");
  p->deactivate();
}

}  // namespace

#include "../../Handlers/tests/HandlerDialogLauncher.h"
#include "../../Handlers/tests/HandlerTestModel.h"

namespace {

// The saved-job dialogs (72, 83) offer the storage context as radio buttons
// under their caption where the printer offers a private one: the current
// value checked, a click choosing another; a printer with only public and
// mailbox storage shows neither the buttons nor the caption.
TEST(UISavedJobRadioButtonMoleculeTest, TheSavedJobDialogsOfferTheStorageContextOnlyWhereItCanBePrivate) {
  struct Case {
    int32_t iDialog;
    std::vector<int> viContexts;
    bool fRadios;
  };
  for (const Case& k : {Case{72, {8785, 8786}, true}, Case{83, {8785, 8786}, true}, Case{72, {8785, 8787}, false},
                        Case{83, {8785, 8787}, false}}) {
    SCOPED_TRACE(k.iDialog);
    SCOPED_TRACE(k.fRadios);
    handlertest::HandlerModel oModel;
    oModel.Build([&k](SourceDataIntegratorInterfaces& ro) {
      Supported(ro, u"", {u"job-save-disposition"});
      Supported(ro, u"job-save-disposition", {u"save-info"});
      Supported(ro, u"job-save-disposition/save-info", {u"save-context"});
      // The last context becomes the default: {8785, 8786} starts on 8786, which is why the
      // private button is expected to be checked when the dialog opens.
      NumOptions(ro, u"job-save-disposition/save-info/save-context", k.viContexts, k.viContexts.back());
    });
    handlertest::DialogLauncher oLauncher(oModel.Model(), oModel.Product());
    // fMailbox starts as true, the opposite of the expected result, so its check cannot pass
    // unless the callback has run.
    bool fShown = false, fCaption = false, fPublic = false, fPrivate = false, fPrivateChecked = false,
         fPublicAfter = false, fMailbox = true;
    // Has to be in place before displayDialog, during which it runs. The findings leave through
    // captured locals, since the controls can be queried only while the dialog is up.
    oLauncher.AnswerWith(
        [&](HWND hDlg, plat::DialogRobot& roRobot) {
          fShown = true;
          fCaption = handlertest::DialogLauncher::FindControl(hDlg, u"Keep the job:") != 0;
          const int kiPublic = handlertest::DialogLauncher::FindControl(hDlg, u"Public");
          const int kiPrivate = handlertest::DialogLauncher::FindControl(hDlg, u"Private");
          fMailbox = handlertest::DialogLauncher::FindControl(hDlg, u"Mailbox") != 0;
          // An id of 0 means that no control has this text; testing it first keeps the robot from
          // being asked about a control that is not there.
          fPublic = kiPublic != 0 && roRobot.IsVisible(hDlg, kiPublic);
          fPrivate = kiPrivate != 0 && roRobot.IsVisible(hDlg, kiPrivate);
          if (!fPublic || !fPrivate) return;
          fPrivateChecked = roRobot.IsChecked(hDlg, kiPrivate) && !roRobot.IsChecked(hDlg, kiPublic);
          roRobot.Click(hDlg, kiPublic);
          fPublicAfter = roRobot.IsChecked(hDlg, kiPublic);
        },
        true);
    oLauncher.Events()->displayDialog(k.iDialog, oModel.Model().GetFeatures(), nullptr);
    EXPECT_TRUE(fShown);
    EXPECT_EQ(fCaption, k.fRadios);
    EXPECT_EQ(fPublic, k.fRadios);
    EXPECT_EQ(fPrivate, k.fRadios);
    EXPECT_FALSE(fMailbox) << "a value the printer does not offer has no button";
    // In these cases the callback returned before the click, so the two flags below were not set.
    if (!k.fRadios) continue;
    EXPECT_TRUE(fPrivateChecked);
    EXPECT_TRUE(fPublicAfter);
    // The option began as 8786 and the click chose 8785, so this value shows that the click
    // reached the model and not just the button.
    EXPECT_EQ(oModel.Option(u"job-save-disposition/save-info/save-context"), 8785)
        << "OK keeps the chosen context";
  }
}

}  // namespace
