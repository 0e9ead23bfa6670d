/*
 * Drives an editable list molecule, built from an edit record and a list record, through a real
 * window host, and checks what ends up in the edit, the data model and the event counts. Each test
 * declares its supported features in the lambda given to EntryHost, fills a ListDefinition and has
 * the host make the molecule from its record. Input then arrives through the container's updater,
 * window messages, a dialog robot or a model event. The records refer to each other by address, so
 * a definition has to stay where it is while its molecule is in use.
 */
#include <gtest/gtest.h>

#include <string>

#include "DialogRobot.h"
#include "EntryMoleculeHost.h"
#include "OptionFeatureRef.h"
#include "UIEditControl.h"
#include "UIEditableListMolecule.h"
#include "UIEntryControlData.h"
#include "UITextControl.h"

namespace {

using entrytest::Control;
using entrytest::EntryHost;
using entrytest::Literal;
using entrytest::Molecule;
namespace DM = DataModelIds;

// First argument of Molecule(). The tests cast what the host makes from it to
// UIEditableListMolecule and stop when the cast yields null.
constexpr int32_t kEditableListKind = 44;

// Keeps all records of one definition together because they are linked by address: oRecord is
// built from aControls, and those entries take the addresses of oEdit and oList. A copy would
// still lead into the object it was copied from.
struct ListDefinition {
  UIEditRecord oEdit{-1, 11, 40, 0, 0, UITextField{0}, nullptr, UITextField{0}, 0};
  UIEditableListRecord oList{DM::FEAT_MEDIA_SIZE_CUSTOM_UNITS, 0, Literal(u"<none>"), 0, 0, 0};
  UIControlRecord aControls[2];
  UIMoleculeRecord oRecord;
  // Only the fields that differ between tests are parameters; the member initialisers fill the
  // rest. The edit control (9) carries the feature under test, while the list control (22) finds
  // its selector in the list record.
  ListDefinition(int32_t iFeature, uint32_t uOptions = 0, int32_t iLimit = 40, uint8_t bResetStatic = 0,
                 int32_t iSelector = DM::FEAT_MEDIA_SIZE_CUSTOM_UNITS) {
    oEdit.uOptions = uOptions;
    oEdit.iTextLimit = iLimit;
    oList.bResetStaticValue = bResetStatic;
    oList.iSelector = iSelector;
    aControls[0] = Control(9, iFeature, &oEdit);
    aControls[1] = Control(22, 1, &oList);
    oRecord = Molecule(kEditableListKind, aControls, 2);
  }
};

// Has to run inside a host's set-up lambda, since it needs the integrator. VAL_UNSPECIFIED is not
// among the two options added, yet the selector is expected to take that value once the user types
// a text of their own.
void Selector(SourceDataIntegratorInterfaces& ro) {
  entrytest::Support(ro, {DM::FEAT_MEDIA_SIZE_CUSTOM_UNITS});
  ro.GetCapabilitiesIntegrator().AddOptionsCapability(
      SettingIdentifier(DM::FEAT_MEDIA_SIZE_CUSTOM_UNITS),
      {ValueId(DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS), ValueId(DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES)}, true);
}

// Asks the model anew on each call, so that a test can compare the selector before and after a
// change.
int32_t SelectorValue(EntryHost& ro) {
  ValueId o;
  ro.Model().GetOptionFeature(ro.S(DM::FEAT_MEDIA_SIZE_CUSTOM_UNITS)).GetValue(o, DM::E_UNSUPPORTED_OK);
  return o.GetValueEnum();
}

// Replaces the edit's text as a user would: enter the edit, select the old text, type the new one
// and leave. It works on the window alone, so whatever reaches the model got there through the
// molecule.
void RetypeList(EntryHost& roHost, UIEditableListMolecule& ro, const std::u16string& krstr) {
  plat::DialogRobot oRobot;
  plat::MoveFocus(ro.getEditControl()->getHwnd());
  // For a Windows edit control the range 0 to -1 is the whole text whatever its length, so nothing
  // of the old entry is left in front of the typed one.
  oRobot.SetSelection(roHost.Window(), ro.getEditControl()->getId(), 0, -1);
  SendMessageW(ro.getEditControl()->getHwnd(), EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(u""));
  oRobot.Type(roHost.Window(), ro.getEditControl()->getId(), krstr);
  // The focus leaves the edit before the caller looks at the model, as it would when a user moves
  // on to another control.
  plat::MoveFocus(nullptr);
}

// The edit's text can change in two ways, and the selector must tell them apart. Choosing inches
// stores the entry's display text as the job name and leaves the selector on inches; typing "Mine"
// stores that text and sets the selector to unspecified.
TEST(UIEditableListMoleculeTest, AMenuChoiceFillsAndWritesWithTheSelectorKeptAndTypingResetsIt) {
  EntryHost oHost([](SourceDataIntegratorInterfaces& ro) {
    Selector(ro);
    entrytest::Support(ro, {DM::FEAT_JOB_NAME});
  });
  ListDefinition oDefinition(DM::FEAT_JOB_NAME);
  auto* p = dynamic_cast<UIEditableListMolecule*>(oHost.Make(oDefinition.oRecord));
  ASSERT_NE(p, nullptr);
  plat::DialogRobot oRobot;
  // The choice arrives as a menu writes it: through the container's updater.
  oHost.Container().updateOptionValue(oHost.S(DM::FEAT_MEDIA_SIZE_CUSTOM_UNITS),
                                      DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES);
  const std::u16string kstrChosen(ValueId(DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES).GetDisplayString().GetLpcwstr());
  // The expected text comes from the value itself, so an empty one would let the comparisons below
  // pass without proving anything.
  ASSERT_FALSE(kstrChosen.empty());
  EXPECT_EQ(oRobot.Text(oHost.Window(), p->getEditControl()->getId()), kstrChosen);
  CXString cs;
  EXPECT_TRUE(oHost.String(DM::FEAT_JOB_NAME, cs));
  EXPECT_EQ(std::u16string(cs.GetLpcwstr()), kstrChosen);
  EXPECT_EQ(SelectorValue(oHost), DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES) << "the selector stays on the chosen entry";
  RetypeList(oHost, *p, u"Mine");
  EXPECT_TRUE(oHost.String(DM::FEAT_JOB_NAME, cs));
  EXPECT_EQ(std::u16string(cs.GetLpcwstr()), u"Mine");
  EXPECT_EQ(SelectorValue(oHost), DM::VAL_UNSPECIFIED) << "the user's own text resets the selector";
  // Done while both the host and the definition exist: oDefinition is declared after oHost and is
  // therefore destroyed before it.
  p->deactivate();
}

TEST(UIEditableListMoleculeTest, TheUnspecifiedTextWritesNothingAndIsRefusedAlsoWhenRequired) {
  EntryHost oHost([](SourceDataIntegratorInterfaces& ro) {
    Selector(ro);
    entrytest::Support(ro, {DM::FEAT_JOB_NAME});
    ro.GetDefaultSettings().GetStringFeature(FeatureId(DM::FEAT_JOB_NAME)).SetValue(CXString(u"Stored"));
  });
  for (uint32_t uOptions : {0u, 0x100u}) {
    SCOPED_TRACE(uOptions);
    // One host serves both rounds while each round has its own definition, so the definitions are
    // kept beyond the round and beyond the host. The unique_ptr keeps their addresses fixed when
    // the vector grows.
    static std::vector<std::unique_ptr<ListDefinition>> s_v;
    s_v.push_back(std::make_unique<ListDefinition>(DM::FEAT_JOB_NAME, uOptions));
    auto* p = dynamic_cast<UIEditableListMolecule*>(oHost.Make(s_v.back()->oRecord));
    ASSERT_NE(p, nullptr);
    SetWindowTextW(p->getEditControl()->getHwnd(), u"<none>");
    EXPECT_FALSE(p->validateData());
    // Taken right before the call, so that events raised while the molecule was made or its text
    // was set do not count.
    const int kiChanges = oHost.Events().Count(DM::EVENT_USER_CHANGED_DATA_MODEL);
    p->updateDataModel(false);
    EXPECT_EQ(oHost.Events().Count(DM::EVENT_USER_CHANGED_DATA_MODEL), kiChanges);
    CXString cs;
    oHost.String(DM::FEAT_JOB_NAME, cs);
    EXPECT_EQ(std::u16string(cs.GetLpcwstr()), u"Stored");
    SetWindowTextW(p->getEditControl()->getHwnd(), u"   ");
    EXPECT_EQ(p->validateData(), uOptions == 0) << "blank is refused only when required";
    p->deactivate();
  }
}

// With the reset flag, making the molecule turns a static value into unspecified; without it the
// value stays. FEAT_MEDIA_OR_MEDIA_KEY_NAME is the exception and keeps its millimetres value in
// spite of the flag.
TEST(UIEditableListMoleculeTest, ResetStaticActivationUnspecifiesStaticValuesButNeverTheMediaKeyName) {
  EntryHost oHost([](SourceDataIntegratorInterfaces& ro) {
    Selector(ro);
    entrytest::Support(ro, {DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME});
    ro.GetCapabilitiesIntegrator().AddOptionsCapability(
        SettingIdentifier(DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME), {ValueId(DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS)},
        true);
    ro.GetDefaultSettings()
        .GetOptionFeature(FeatureId(DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME))
        .SetValue(ValueId(DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS), true, false);
  });
  struct Case {
    int32_t iFeature;
    uint8_t bReset;
    int32_t iAfter;
  };
  // The order matters because all cases share one host. The second case leaves the settings mode
  // unspecified, so the case without a reset could no longer find the starting value if it came
  // later.
  const Case kaCases[] = {{DM::FEAT_SETTINGS_MODE, 0, DM::VAL_SETTINGS_MODE_APP_DEFAULTS_CONTEXT},
                          {DM::FEAT_SETTINGS_MODE, 1, DM::VAL_UNSPECIFIED},
                          {DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME, 1, DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS}};
  for (const Case& k : kaCases) {
    SCOPED_TRACE(::testing::Message() << k.iFeature << " reset " << int(k.bReset));
    static std::vector<std::unique_ptr<ListDefinition>> s_v;
    s_v.push_back(std::make_unique<ListDefinition>(k.iFeature, 0, 40, k.bReset, 1));
    auto* p = dynamic_cast<UIEditableListMolecule*>(oHost.Make(s_v.back()->oRecord));
    ASSERT_NE(p, nullptr);
    ValueId o;
    oHost.Model().GetOptionFeature(oHost.S(k.iFeature)).GetValue(o, DM::E_UNSUPPORTED_OK);
    EXPECT_EQ(o.GetValueEnum(), k.iAfter);
    p->deactivate();
  }
}

// The definition asks for allowed characters (0x800) but gives none; for these two features the
// molecule must then refuse a fixed set of ten characters instead.
TEST(UIEditableListMoleculeTest, SaveNameWithoutCharactersRefusesTheTenDefaultsAndJobNameTakesJobNamesLimit) {
  EntryHost oHost([](SourceDataIntegratorInterfaces& ro) {
    Selector(ro);
    entrytest::Support(ro, {DM::FEAT_UI_SAVE_NAME, DM::FEAT_PRIV_UI_JOB_NAME, DM::FEAT_JOB_NAME});
    // The upper bound 33 differs from the definition's default limit of 40 and from the -2 passed
    // below, so a limit of 33 can only have come from this range.
    ro.GetCapabilitiesIntegrator().AddIntegerRangeCapability(SettingIdentifier(DM::FEAT_JOB_NAME), 0, 33);
  });
  for (int32_t iFeature : {DM::FEAT_UI_SAVE_NAME, DM::FEAT_PRIV_UI_JOB_NAME}) {
    SCOPED_TRACE(iFeature);
    static std::vector<std::unique_ptr<ListDefinition>> s_v;
    s_v.push_back(std::make_unique<ListDefinition>(iFeature, 0x800u, -2, 0, 1));
    auto* p = dynamic_cast<UIEditableListMolecule*>(oHost.Make(s_v.back()->oRecord));
    ASSERT_NE(p, nullptr);
    // The mask covers both bits: 0x800 goes in and 0x400 alone must come out. Testing just for
    // 0x400 would overlook a 0x800 that was left set.
    EXPECT_EQ(p->getEditOptions() & 0xC00u, 0x400u) << "allowed characters turned into refused ones";
    EXPECT_EQ(std::u16string(p->getCharacters().GetLpcwstr()), u"/?|<>;:*\\\"");
    // One text for each of the ten characters, some alone and some beside letters, as in "a/b": a
    // single refused character is enough to refuse the whole text.
    for (const char16_t* psz : {u"a/b", u"x?", u"|", u"<", u">", u";", u":", u"*", u"\\", u"\""})
      EXPECT_FALSE(p->getEditControl()->isTextAllowed(CXString(psz)));
    EXPECT_TRUE(p->getEditControl()->isTextAllowed(CXString(u"Quarterly report 2")));
    if (iFeature == DM::FEAT_PRIV_UI_JOB_NAME) {
      EXPECT_EQ(p->getTextLimit(), 33) << "from job-name";
    }
    p->deactivate();
  }
}

// Each of the three events sent to the model must make the molecule ask for the list update, event
// 21069, one time.
TEST(UIEditableListMoleculeTest, OkApplyAndSheetOkAskForTheListUpdateOnceEach) {
  EntryHost oHost([](SourceDataIntegratorInterfaces& ro) {
    Selector(ro);
    entrytest::Support(ro, {DM::FEAT_JOB_NAME});
  });
  ListDefinition oDefinition(DM::FEAT_JOB_NAME);
  auto* p = dynamic_cast<UIEditableListMolecule*>(oHost.Make(oDefinition.oRecord, POINT{10, 20}, 150, false));
  ASSERT_NE(p, nullptr);
  int iExpected = oHost.Events().Count(21069);
  for (int32_t iEvent : {21002, 21004, 21118}) {
    SCOPED_TRACE(iEvent);
    oHost.Model().ProcessEvent(EventNotification(EventId(static_cast<DM::EventEnum>(iEvent))));
    // The expected count grows by one per round and is compared exactly. Starting from n, the
    // rounds must give n+1, n+2 and n+3, so an event answered twice or not at all fails in its own
    // round.
    EXPECT_EQ(oHost.Events().Count(21069), ++iExpected);
  }
}

}  // namespace

namespace {

// The reset on activation spares a value created at run time from the user's text, which must also
// appear in the edit. The static red is set to unspecified. Each case has its own host, so neither
// sees the other's colour.
TEST(UIEditableListMoleculeTest, ResetStaticActivationKeepsAStoredEntryAndShowsIt) {
  struct Case {
    bool fStored;  // a value made at run time, else the static red
    bool fKept;
  };
  for (const Case& k : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(k.fStored);
    EntryHost oHost([](SourceDataIntegratorInterfaces& ro) {
      Selector(ro);
      entrytest::Support(ro, {DM::FEAT_HIGHLIGHT_MAP_COLOR});
      ro.GetCapabilitiesIntegrator().AddOptionsCapability(SettingIdentifier(DM::FEAT_HIGHLIGHT_MAP_COLOR),
                                                          {ValueId(DM::VAL_HIGHLIGHT_MAP_COLOR_RED)}, true);
      ro.GetCapabilitiesIntegrator().AddFeatureSupportingUserDefinedValuesCapability(
          SettingIdentifier(), FeatureId(DM::FEAT_HIGHLIGHT_MAP_COLOR), true);
    });
    OptionFeatureRef oColour = oHost.Model().GetOptionFeature(oHost.S(DM::FEAT_HIGHLIGHT_MAP_COLOR));
    if (k.fStored)
      oColour.SetValue(CXString(u"Sunset orange"), true);
    else
      oColour.SetValue(ValueId(DM::VAL_HIGHLIGHT_MAP_COLOR_RED), true, false);
    ValueId oBefore;
    oColour.GetValue(oBefore, DM::E_UNSUPPORTED_OK);
    // Checks the premise before the molecule is made: the stored text must have received a number
    // from 11342 up and red one below it. Otherwise the comparison at the end would say nothing
    // about stored entries.
    ASSERT_EQ(oBefore.GetValueEnum() >= 11342, k.fStored);
    ListDefinition oDefinition(DM::FEAT_HIGHLIGHT_MAP_COLOR, 0, 40, 1, 1);
    auto* p = dynamic_cast<UIEditableListMolecule*>(oHost.Make(oDefinition.oRecord));
    ASSERT_NE(p, nullptr);
    ValueId oAfter;
    oHost.Model()
        .GetOptionFeature(oHost.S(DM::FEAT_HIGHLIGHT_MAP_COLOR))
        .GetValue(oAfter, DM::E_UNSUPPORTED_OK);
    EXPECT_EQ(oAfter.GetValueEnum(), k.fKept ? oBefore.GetValueEnum() : static_cast<int32_t>(DM::VAL_UNSPECIFIED));
    if (k.fKept) {
      plat::DialogRobot oRobot;
      EXPECT_EQ(oRobot.Text(oHost.Window(), p->getEditControl()->getId()), u"Sunset orange");
    }
    p->deactivate();
  }
}

}  // namespace

#include "IButtonControl.h"
#include "UIBitmapButtonControlData.h"
#include "UIButtonControlData.h"

namespace {

// Checks where the button stands for both button kinds, and that one click on it raises the menu
// launch event one time.
TEST(UIEditableListMoleculeTest, TheMenuButtonSitsRightOfTheEditAndAsksTheModelForTheMenu) {
  struct Case {
    int iKind;       // 14 push button, 15 bitmap button
    int iEditWidth;  // -1: the granted width
    int iButtonLeft, iButtonWidth, iEditRight;  // dialog units from the molecule's left
  };
  // Granted 150: a push button is 10 wide at the right end; a bitmap button (11 wide, 15 with its frame)
  // sits right of a fixed-width edit or at the right end of a filling one.
  for (const Case& k : {Case{14, -1, 140, 10, 140}, Case{15, 100, 100, 15, 100}, Case{15, -1, 135, 15, 140}}) {
    SCOPED_TRACE(testing::Message() << k.iKind << " " << k.iEditWidth);
    EntryHost oHost([](SourceDataIntegratorInterfaces& ro) {
      Selector(ro);
      entrytest::Support(ro, {DM::FEAT_JOB_NAME});
    });
    ListDefinition oDefinition(DM::FEAT_JOB_NAME);
    // The edit's control record holds the address of oEdit, so a width set after the constructor
    // has run still counts when the molecule is made.
    oDefinition.oEdit.iWidth = k.iEditWidth;
    UIButtonRecord oPush{Literal(u"..."), 12, 0, static_cast<uint64_t>(DM::FEAT_JOB_NAME), 0};
    UIBitmapButtonRecord oBitmap{0, 0, 11, 11};
    // Both button kinds get action 12 with the job name as parameter, so the same event is
    // expected from either.
    oBitmap.iAction = 12;
    oBitmap.parameter = static_cast<uint64_t>(DM::FEAT_JOB_NAME);
    const UIControlRecord kaControls[3]{oDefinition.aControls[0], oDefinition.aControls[1],
                                        k.iKind == 14 ? Control(14, 1, &oPush) : Control(15, 1, &oBitmap)};
    auto* p = dynamic_cast<UIEditableListMolecule*>(oHost.Make(Molecule(kEditableListKind, kaControls, 3), POINT{10, 20}, 150));
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->getButton(), nullptr);
    // The table counts from the molecule's left and the molecule starts at x 10, so 10 is added:
    // the push button's 140 with width 10 becomes 150 to 160 before the mapping to pixels.
    RECT rcExpected{10 + k.iButtonLeft, 0, 10 + k.iButtonLeft + k.iButtonWidth, 10 + k.iEditRight};
    MapDialogRect(oHost.Window(), &rcExpected);
    RECT rcButton{}, rcEdit{};
    GetWindowRect(p->getButton()->getHwnd(), &rcButton);
    GetWindowRect(p->getEditControl()->getHwnd(), &rcEdit);
    EXPECT_EQ(rcButton.left, rcExpected.left);
    EXPECT_EQ(rcButton.right, rcExpected.right);
    EXPECT_EQ(rcEdit.right, rcExpected.bottom) << "the edit's right end";
    const int kiBefore = oHost.Events().Count(21026);  // the menu launch event
    plat::DialogRobot oRobot;
    ASSERT_TRUE(oRobot.Click(oHost.Window(), p->getButton()->getId()));
    EXPECT_EQ(oHost.Events().Count(21026) - kiBefore, 1);
    p->deactivate();
  }
}

}  // namespace
