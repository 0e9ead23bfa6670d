/*
 * Checks the tree-view controls of a property page against a data model built for each test. The
 * facts given to HandlerModel::Build set what the printer supports, a hand-written record
 * describes the control, and TvRig makes the control and lets it fill an OPTITEM. From there data
 * runs both ways: an activated control moves the item's selection after the model, and a choice is
 * written to the model and reported to the updater. The order is Build, rig, init(), then
 * activate(). The later tests import job tickets through ImportRig, with scripted answers to the
 * dialogs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../Handlers/tests/HandlerTestModel.h"
#include "BooleanFeatureRef.h"
#include "CommonPropertySheetUi.h"
#include "IDataUpdater.h"
#include "IntegerFeatureRef.h"
#include "MessageBoxPresenter.h"
#include "StringFeatureRef.h"
#include "UIDescriptors.h"
#include "UIEventProcessor.h"
#include "UITvButtonControl.h"
#include "UITvComboControl.h"
#include "UITvControl.h"
#include "UITvListControls.h"
#include "UITvRefreshRateComboControl.h"
#include "UITvSpinControl.h"

namespace DM = DataModelIds;

namespace {

using handlertest::HandlerModel;
using handlertest::Path;

// The page's updater: writes through the defaults and counts the changes.
struct TvTestUpdater : IDataUpdater {
  explicit TvTestUpdater(DataModelFeatureServices* p) : IDataUpdater(p) {}
  // Tells a user's choice from a change made in the model: in the Boolean test three model writes
  // add nothing, and the one choose() gives 1.
  void userChangedDataModel() override { ++iChanges; }
  int iChanges = 0;
};

// A record names its feature by enum, so the name goes through FeatureId first. The tests reach
// the same feature in the model by Path().
UIFeatureReference TvFeature(const char16_t* psz) {
  return UIFeatureReference(FeatureId(CXString(psz)).GetFeatureEnum());
}

// One control of a record, with its item, as the tab manager makes it.
struct TvRig {
  // Takes the record by address, so the record must be declared before the rig and live as long.
  TvRig(HandlerModel& roModel, const UITvControlRecord& krRecord)
      : oData(&krRecord), oUpdater(&roModel.Model()), oEvents(nullptr, &roModel.Model(), nullptr, nullptr) {
    // The control is made without a string generator, and its event processor has no launcher, so
    // a rig like this can't open popup dialogs.
    apoControl = UICreateTvControl(oData, &oEvents, &oUpdater, &roModel.Model(), nullptr);
  }
  // Returns false when no control was made or when it is not to be shown. The item then stays
  // zeroed, so tests assert on the result before they call type().
  bool init() {
    if (!apoControl || !apoControl->isToBeShown()) return false;
    apoControl->initializeOptItem(&oItem);
    return true;
  }
  // Valid only after initializeOptItem has set pOptType. Before that the pointer is null.
  const OPTTYPE& type() const { return *static_cast<const OPTTYPE*>(oItem.pOptType); }
  // Sel is written before the control is told, because the item is where processSelectionChange
  // finds the choice. A control that turns the choice down writes Sel again, so tests read
  // oItem.Sel afterwards.
  LONG choose(LONG_PTR lSel) {
    oItem.Sel = lSel;
    return apoControl->processSelectionChange(&oItem, nullptr);
  }
  // The order of these members matters: apoControl is declared last and so destroyed first, while
  // the data, updater and event processor it was given still exist.
  UITvControlData oData;
  TvTestUpdater oUpdater;
  UIEventProcessor oEvents;
  // Starts zeroed, so flags and pointers the control leaves alone read as 0 and null.
  OPTITEM oItem{};
  std::unique_ptr<UITvControl> apoControl;
};

// The result of GetValue is not looked at, so a value that is not written reads as 0.
int ModelInteger(HandlerModel& ro, const char16_t* psz) {
  int i = 0;
  ro.Model().GetIntegerFeature(Path(psz)).GetValue(i, DataModelIds::E_UNSUPPORTED_OK);
  return i;
}

// Sets the range and the default only. The caller must also list the feature as supported.
void IntegerFacts(SourceDataIntegratorInterfaces& ro, const char16_t* psz, int iLow, int iHigh, int iDefault) {
  ro.GetCapabilitiesIntegrator().AddIntegerRangeCapability(Path(psz), iLow, iHigh);
  ro.GetDefaultSettings().GetIntegerFeatureFromContext(Path(psz)).SetValue(iDefault);
}

}  // namespace

// The Boolean list whose options are (1, 0) shows false as its second
// entry and follows the model both ways.
TEST(UITvControls, ABooleanListFollowsTrueAndFalseWhateverItsOrder) {
  HandlerModel oModel;
  oModel.Build([](SourceDataIntegratorInterfaces& ro) {
    handlertest::Supported(ro, u"", {u"kvnd-doc-name-as-job-name"});
    ro.GetDefaultSettings().GetBooleanFeatureFromContext(Path(u"kvnd-doc-name-as-job-name")).SetValue(false);
  });
  // Index and value run opposite ways: entry 0 carries 1 and entry 1 carries 0. A control that
  // used the Boolean itself as the index would show "Yes" for false.
  static const UITvOptionRecord s_aOptions[] = {{1, reinterpret_cast<UITextField>(u"Yes"), 0, 0, 0},
                                                {0, reinterpret_cast<UITextField>(u"No"), 0, 0, 0}};
  static const UITvBooleanRecord s_oBool{0, UITextField{0}};
  // The first field is the kind from which UICreateTvControl picks the control, the second the
  // level in the tree, and the last two the options and their number.
  const UITvControlRecord koRecord{6, 1, reinterpret_cast<UITextField>(u"Document name"),
                                   TvFeature(u"kvnd-doc-name-as-job-name"), 0, 0, &s_oBool, s_aOptions, 2};
  TvRig oRig(oModel, koRecord);
  ASSERT_TRUE(oRig.init());
  EXPECT_EQ(oRig.type().Type, TVOT_COMBOBOX);
  EXPECT_EQ(oRig.type().Count, 2);
  EXPECT_EQ(oRig.oItem.Sel, 1);
  // The item is expected to follow later writes to the model only once the control is active.
  oRig.apoControl->activate();
  // Starts with true because the default is false, and ends with true so that choosing "No" below
  // is a real change.
  for (bool f : {true, false, true}) {
    SCOPED_TRACE(f);
    oModel.Model().GetBooleanFeature(Path(u"kvnd-doc-name-as-job-name")).SetValue(f);
    EXPECT_EQ(oRig.oItem.Sel, f ? 0 : 1);
  }
  EXPECT_EQ(oRig.choose(1), 0);
  // Starts as true, so a read that wrote nothing could not pass for the expected false.
  bool fValue = true;
  oModel.Model().GetBooleanFeature(Path(u"kvnd-doc-name-as-job-name")).GetValue(fValue, DataModelIds::E_UNSUPPORTED_OK);
  EXPECT_FALSE(fValue);
  EXPECT_EQ(oRig.oUpdater.iChanges, 1);
  oRig.apoControl->deactivate();
}

// An integer value list: a value no entry carries selects none (the entry
// selected before would claim a value the job lacks), an unspecified one
// selects the first entry.
TEST(UITvControls, AnIntegerListSelectsNoEntryForAnUnlistedValue) {
  struct Case {
    const char* pszName;
    bool fSpecified;
    int iValue;
    // The selection handed in as the current one. The last two rows use 2, so a control that
    // simply kept the old selection would return 2 and fail.
    LONG_PTR lBefore;
    LONG_PTR lExpected;
  } const kaCases[] = {
      {"listed", true, 20, 0, 1},
      {"not listed", true, 33, 2, -1},
      {"unspecified", false, 0, 2, 0},
  };
  static const UITvOptionRecord s_aOptions[] = {{10, reinterpret_cast<UITextField>(u"10"), 0, 0, 0},
                                                {20, reinterpret_cast<UITextField>(u"20"), 0, 0, 0},
                                                {30, reinterpret_cast<UITextField>(u"30"), 0, 0, 0}};
  static const UITvPointsComboRecord s_oRecord{0};
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.pszName);
    HandlerModel oModel;
    oModel.Build([&](SourceDataIntegratorInterfaces& ro) {
      handlertest::Supported(ro, u"", {u"copies"});
      ro.GetCapabilitiesIntegrator().AddIntegerRangeCapability(Path(u"copies"), 1, 999);
      // In the unspecified case the feature is supported and has its range, but no value is ever
      // set.
      if (k.fSpecified) ro.GetDefaultSettings().GetIntegerFeatureFromContext(Path(u"copies")).SetValue(k.iValue);
    });
    const UITvControlRecord koRecord{8, 1, reinterpret_cast<UITextField>(u"Copies"), TvFeature(u"copies"), 0, 0,
                                     &s_oRecord, s_aOptions, 3};
    TvRig oRig(oModel, koRecord);
    ASSERT_TRUE(oRig.init());
    // The cast holds because kind 8 makes a UITvPointsComboControl.
    auto* pList = static_cast<UITvPointsComboControl*>(oRig.apoControl.get());
    // The method is asked directly because the test has to choose the earlier selection itself.
    // For the listed case, 20 stands at index 1, so 0 becomes 1.
    EXPECT_EQ(pList->GetValueFromDataModel(k.lBefore), k.lExpected);
  }
}

// The up-down range is the capability's, read at initialisation; a points
// up-down writes thousandths of a millimetre.
TEST(UITvControls, UpDownRangesAndPointsWriteThousandthsOfAMillimetre) {
  HandlerModel oModel;
  oModel.Build([](SourceDataIntegratorInterfaces& ro) {
    handlertest::Supported(ro, u"", {u"copies", u"kvnd-device-bidi-refresh-rate"});
    IntegerFacts(ro, u"copies", 1, 99, 2);
    IntegerFacts(ro, u"kvnd-device-bidi-refresh-rate", 0, 100000, 7056);
  });
  // One record serves both up-downs with different results: copies takes its limits from the
  // capability, 1 and 99, while the points up-down takes its lower limit 5 from here.
  static const UITvSpinRecord s_oSpin{5, 500};
  const UITvControlRecord koSpin{3, 1, reinterpret_cast<UITextField>(u"Copies"), TvFeature(u"copies"), 0, 0, &s_oSpin,
                                 nullptr, 0};
  TvRig oSpin(oModel, koSpin);
  ASSERT_TRUE(oSpin.init());
  EXPECT_EQ(oSpin.type().Type, TVOT_UDARROW);
  // An up-down item keeps its range in the second parameter, with the lower limit in IconID and
  // the upper one in lParam.
  EXPECT_EQ(oSpin.type().pOptParam[1].IconID, 1u);
  EXPECT_EQ(oSpin.type().pOptParam[1].lParam, 99);
  EXPECT_EQ(oSpin.oItem.Sel, 2);
  // Written while the control is inactive, so the item still holds 2. activate() has to catch up
  // and report that it moved the selection.
  oModel.Model().GetIntegerFeature(Path(u"copies")).SetValue(7);
  EXPECT_EQ(oSpin.apoControl->activate(), 1);  // the selection moved
  EXPECT_EQ(oSpin.oItem.Sel, 7);
  EXPECT_EQ(oSpin.type().pOptParam[1].lParam, 99);  // fixed since initialisation
  oSpin.apoControl->deactivate();
  // The refresh-rate feature serves here as a plain integer with a wide enough range, not as a
  // rate.
  const UITvControlRecord koPoints{7, 1, reinterpret_cast<UITextField>(u"Gutter"),
                                   TvFeature(u"kvnd-device-bidi-refresh-rate"), 0, 0, &s_oSpin, nullptr, 0};
  TvRig oPoints(oModel, koPoints);
  ASSERT_TRUE(oPoints.init());
  EXPECT_EQ(oPoints.type().pOptParam[1].IconID, 5u);  // the definition's, in points
  EXPECT_EQ(oPoints.oItem.Sel, 20);                   // 7056 = 20 points
  // A point is 1/72 inch, about 352.78 thousandths of a millimetre. Ten points make 3527.8, stored
  // as 3528, just as the default 7056 is 20 points, 7055.6 rounded.
  oPoints.choose(10);
  EXPECT_EQ(ModelInteger(oModel, u"kvnd-device-bidi-refresh-rate"), 3528);
}

// Headers: level 0 starts expanded, deeper ones collapsed.
TEST(UITvControls, OnlyTopLevelHeadersStartExpanded) {
  HandlerModel oModel;
  // No facts are needed, since a header shows no setting.
  oModel.Build([](SourceDataIntegratorInterfaces&) {});
  static const UITvNodeRecord s_oNode{0};
  // Level 3 is tried beside level 1 so that the rule covers depth in general and not just the
  // first level below the top.
  for (uint8_t bLevel : {0, 1, 3}) {
    const UITvControlRecord koRecord{1, bLevel, reinterpret_cast<UITextField>(u"H"), UIFeatureReference{1}, 0, 0, &s_oNode,
                                     nullptr, 0};
    TvRig oRig(oModel, koRecord);
    ASSERT_TRUE(oRig.init());
    EXPECT_EQ((oRig.oItem.Flags & OPTIF_COLLAPSE) != 0, bLevel != 0);
  }
}

namespace {

// The third field is the action that choosing the entry sets off: none for 30 seconds, 51, 76 and
// 27 for the others. A record that names fewer than four options takes them from the front of this
// table, so the order matters.
const UITvOptionRecord kaRefreshOptions[] = {
    {DM::VAL_PRIV_UI_BIDI_REFRESH_RATE_COMBO_REFRESH_30_SECONDS, UITextField{0}, 0, 0, 3},
    {DM::VAL_PRIV_UI_BIDI_REFRESH_RATE_COMBO_REFRESH_1_MINUTE, UITextField{0}, 51, 0, 4},
    {DM::VAL_PRIV_UI_BIDI_REFRESH_RATE_COMBO_REFRESH_5_MINUTES, UITextField{0}, 76, 77, 5},
    {DM::VAL_PRIV_UI_BIDI_REFRESH_RATE_COMBO_REFRESH_CUSTOM, UITextField{0}, 27, 340, 6}};

// The refresh-rate option feature offers the values given.
std::function<void(SourceDataIntegratorInterfaces&)> ComboFacts(std::vector<int> viOffered, bool fBypass) {
  // Captures by value, because Build runs the function after the parameters of ComboFacts are
  // gone.
  return [=](SourceDataIntegratorInterfaces& ro) {
    std::vector<const char16_t*> v{u"kvnd-priv-ui-bidi-refresh-rate-combo", u"kvnd-device-bidi-refresh-rate"};
    FeatureIdList o;
    for (const char16_t* p : v) o.AddFeature(FeatureId(CXString(p)));
    // The bypass feature joins the list before the list is handed over, so without fBypass the
    // printer does not have it at all.
    if (fBypass) o.AddFeature(FeatureId(CXString(u"kvnd-bypass-tray-media-type")));
    ro.GetCapabilitiesIntegrator().AddListOfFeaturesSupportedCapability(SettingIdentifier(), o, true);
    // The first value offered is also the default, so the order of viOffered decides where the
    // model starts. An empty list adds no options.
    if (!viOffered.empty()) handlertest::NumOptions(ro, u"kvnd-priv-ui-bidi-refresh-rate-combo", viOffered, viOffered.front());
    if (fBypass)
      handlertest::NumOptions(ro, u"kvnd-bypass-tray-media-type",
                              {DM::VAL_MEDIA_TYPE_STATIONERY, DM::VAL_MEDIA_TYPE_TRANSPARENCY}, DM::VAL_MEDIA_TYPE_STATIONERY);
    // The rate starts at 10, the preset for 1 minute, although the option may start elsewhere. The
    // refresh-rate tests build on that.
    IntegerFacts(ro, u"kvnd-device-bidi-refresh-rate", 0, 1000, 10);
  };
}

// Keeps the address of the caller's combo record, which must therefore outlive the result.
// iOptions says how many entries of kaRefreshOptions count.
UITvControlRecord ComboRecord(int32_t iKind, const UITvComboRecord* kpCombo, int iOptions) {
  return UITvControlRecord{iKind, 1, reinterpret_cast<UITextField>(u"Refresh"),
                           TvFeature(u"kvnd-priv-ui-bidi-refresh-rate-combo"), 0, 0, kpCombo, kaRefreshOptions, iOptions};
}

}  // namespace

// Which combos the page keeps, how many entries they list and which are
// disabled, and where the capability's own values go.
TEST(UITvControls, ACombosEntriesComeFromTheDefinitionAndTheCapability) {
  struct Case {
    const char* pszName;
    std::vector<int> viOffered;
    uint8_t bShowAll;
    uint8_t bCapabilityValues;
    // How many entries the record names. "none offered" names 30 seconds and 1 minute while the
    // printer offers only 5 minutes, so nothing is left to list.
    int iListed;
    // A combo with one usable entry offers no choice and is hidden, unless show-all is set: then
    // the three absent entries are listed as well, disabled, and the combo is shown.
    bool fShown;
    int iCount;
    int iDisabled;  // entries disabled
  } const kaCases[] = {
      {"none offered", {DM::VAL_PRIV_UI_BIDI_REFRESH_RATE_COMBO_REFRESH_5_MINUTES}, 0, 0, 2, false, 0, 0},
      {"one offered", {DM::VAL_PRIV_UI_BIDI_REFRESH_RATE_COMBO_REFRESH_30_SECONDS}, 0, 0, 4, false, 1, 0},
      {"two offered",
       {DM::VAL_PRIV_UI_BIDI_REFRESH_RATE_COMBO_REFRESH_30_SECONDS, DM::VAL_PRIV_UI_BIDI_REFRESH_RATE_COMBO_REFRESH_1_MINUTE},
       0,
       0,
       4,
       true,
       2,
       0},
      {"show-all lists the absent disabled", {DM::VAL_PRIV_UI_BIDI_REFRESH_RATE_COMBO_REFRESH_30_SECONDS}, 1, 0, 4, true, 4, 3},
      {"a capability value only with the flag",
       {DM::VAL_PRIV_UI_BIDI_REFRESH_RATE_COMBO_REFRESH_30_SECONDS, DM::VAL_PRIV_UI_BIDI_REFRESH_RATE_COMBO_REFRESH_1_MINUTE,
        DM::VAL_PRIV_UI_BIDI_REFRESH_RATE_COMBO_REFRESH_CUSTOM},
       0,
       1,
       2,
       true,
       3,
       0},
      {"not without it",
       {DM::VAL_PRIV_UI_BIDI_REFRESH_RATE_COMBO_REFRESH_30_SECONDS, DM::VAL_PRIV_UI_BIDI_REFRESH_RATE_COMBO_REFRESH_1_MINUTE,
        DM::VAL_PRIV_UI_BIDI_REFRESH_RATE_COMBO_REFRESH_CUSTOM},
       0,
       0,
       2,
       true,
       2,
       0},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.pszName);
    HandlerModel oModel;
    oModel.Build(ComboFacts(k.viOffered, true));
    const UITvComboRecord koCombo{0, k.bCapabilityValues, UITextField{0}, k.bShowAll, 0};
    const UITvControlRecord koRecord = ComboRecord(2, &koCombo, k.iListed);
    TvRig oRig(oModel, koRecord);
    EXPECT_EQ(oRig.apoControl->isToBeShown(), k.fShown);
    // Called directly and not through init(), which would stop at a hidden combo, since the entry
    // count is checked for those too.
    oRig.apoControl->initializeOptItem(&oRig.oItem);
    // An assertion and not a mere expectation, because the loop below reads iCount parameters.
    ASSERT_EQ(oRig.type().Count, k.iCount);
    int iDisabled = 0;
    for (int i = 0; i < k.iCount; ++i) iDisabled += (oRig.type().pOptParam[i].Flags & OPTPF_DISABLED) != 0 ? 1 : 0;
    EXPECT_EQ(iDisabled, k.iDisabled);
    if (k.bCapabilityValues != 0) {
      // The record names two entries, so the capability's own value follows them at index 2.
      const OPTPARAM& kr = oRig.type().pOptParam[2];
      EXPECT_EQ(kr.lParam, DM::VAL_PRIV_UI_BIDI_REFRESH_RATE_COMBO_REFRESH_CUSTOM);
      // The value comes from the printer and not from the table, so it has neither icon nor
      // action, though the table's custom entry carries action 27.
      EXPECT_EQ(kr.IconID, 0u);
      EXPECT_EQ(static_cast<UITvComboControl*>(oRig.apoControl.get())->getOptionAction(2), 0);
      // The value has no text of its own (its display string is its
      // keyword): it reads in words.
      EXPECT_EQ(std::u16string(kr.pData), u"Kvnd priv ui refresh custom");
    }
  }
}

// The extended push button needs kvnd-bypass-tray-media-type.
TEST(UITvControls, NoComboPushButtonWithoutTheBypassFeature) {
  for (bool fBypass : {false, true}) {
    SCOPED_TRACE(fBypass);
    HandlerModel oModel;
    oModel.Build(ComboFacts({DM::VAL_PRIV_UI_BIDI_REFRESH_RATE_COMBO_REFRESH_30_SECONDS, DM::VAL_PRIV_UI_BIDI_REFRESH_RATE_COMBO_REFRESH_1_MINUTE,
                             DM::VAL_PRIV_UI_BIDI_REFRESH_RATE_COMBO_REFRESH_5_MINUTES, DM::VAL_PRIV_UI_BIDI_REFRESH_RATE_COMBO_REFRESH_CUSTOM},
                            fBypass));
    // The same record is used in both runs, so only the bypass feature can make the difference.
    const UITvComboRecord koCombo{1, 0, reinterpret_cast<UITextField>(u"Settings"), 0, 0};
    const UITvControlRecord koRecord = ComboRecord(2, &koCombo, 4);
    TvRig oRig(oModel, koRecord);
    ASSERT_TRUE(oRig.init());
    EXPECT_EQ((oRig.oItem.Flags & OPTIF_EXT_IS_EXTPUSH) != 0, fBypass);
    // The item holds its extended check box and extended push button pointers in one union, and
    // OPTIF_EXT_IS_EXTPUSH tells which is meant. This line therefore tests the push button's
    // pointer under the other name.
    EXPECT_EQ(oRig.oItem.pExtChkBox != nullptr, fBypass);
    if (fBypass) {
      EXPECT_NE(oRig.oItem.Flags & OPTIF_EXT_DISABLED, 0u);  // the first entry has no action
    }
  }
}

// Action 51 answered No and action 76 cancelled both come back to the
// model's value; 76 warns when the billing system lacks its billing id.
TEST(UITvControls, ConfirmationAndAccountingChoicesRevert) {
  struct Case {
    const char* pszName;
    // An index into kaRefreshOptions: 1 is the entry with action 51 and 2 the one with action 76.
    LONG_PTR lChosen;
    // The answer given to every box. The accounting box only warns, so its choice is undone even
    // though the answer is IDOK.
    int iAnswer;
    // The captions in the order shown, so an extra box fails as surely as a missing one.
    std::vector<std::u16string> vExpectedBoxes;
  } const kaCases[] = {
      {"51 answered No", 1, IDNO, {u"Confirm Setting"}},
      {"76 cancelled", 2, IDOK, {u"Job Accounting"}},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.pszName);
    HandlerModel oModel;
    oModel.Build([](SourceDataIntegratorInterfaces& ro) {
      // ComboFacts returns a function, which is called at once here so that the accounting facts
      // can be added to the same model.
      ComboFacts({DM::VAL_PRIV_UI_BIDI_REFRESH_RATE_COMBO_REFRESH_30_SECONDS, DM::VAL_PRIV_UI_BIDI_REFRESH_RATE_COMBO_REFRESH_1_MINUTE,
                  DM::VAL_PRIV_UI_BIDI_REFRESH_RATE_COMBO_REFRESH_5_MINUTES, DM::VAL_PRIV_UI_BIDI_REFRESH_RATE_COMBO_REFRESH_CUSTOM},
                 false)(ro);
      // The billing id is supported but never given a value, which is what action 76 finds
      // lacking.
      handlertest::Supported(ro, u"", {u"kvnd-dev-accounting-prompt-option-toggled", u"installable-options-actual-col",
                                       u"kvnd-job-billing-id"});
      handlertest::Supported(ro, u"installable-options-actual-col", {u"kvnd-dev-job-accounting-system-selection"});
      handlertest::NumOptions(ro, u"kvnd-dev-accounting-prompt-option-toggled", {DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_TOGGLED_OFF},
                              DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_TOGGLED_OFF);
      handlertest::NumOptions(ro, u"installable-options-actual-col/kvnd-dev-job-accounting-system-selection",
                              {DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_BILLING}, DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_BILLING);
    });
    const UITvComboRecord koCombo{0, 0, UITextField{0}, 0, 0};
    const UITvControlRecord koRecord = ComboRecord(2, &koCombo, 4);
    TvRig oRig(oModel, koRecord);
    ASSERT_TRUE(oRig.init());
    std::vector<std::u16string> vBoxes;
    // The presenter refers to locals of this loop pass, so the earlier one is kept and put back
    // below, before they go. No assertion stands between the two calls, because a failed one would
    // leave the function with the presenter still set.
    plat::MessageBoxPresenter fnBefore = plat::SetMessageBoxPresenter([&](const plat::MessageBoxRequest& kr) {
      vBoxes.push_back(kr.strCaption);
      return k.iAnswer;
    });
    const int kiChangesBefore = oRig.oUpdater.iChanges;
    EXPECT_EQ(oRig.choose(k.lChosen), 0);
    plat::SetMessageBoxPresenter(fnBefore);
    EXPECT_EQ(vBoxes, k.vExpectedBoxes);
    // The control is never activated in this test, yet the selection must be back at 0, the entry
    // for the model's 30 seconds.
    EXPECT_EQ(oRig.oItem.Sel, 0);
    EXPECT_EQ(oModel.Option(u"kvnd-priv-ui-bidi-refresh-rate-combo"),
              DM::VAL_PRIV_UI_BIDI_REFRESH_RATE_COMBO_REFRESH_30_SECONDS);
    // How many changes a reverted choice reports is left open; the count just may not fall.
    EXPECT_GE(oRig.oUpdater.iChanges, kiChangesBefore);
  }
}

// The refresh-rate list takes its option from the integer.
TEST(UITvControls, TheRefreshRateListFollowsTheIntegersPresets) {
  // The presets are 5 for 30 seconds, 10 for 1 minute and 50 for 5 minutes. 7 matches none of them
  // and so counts as custom.
  for (auto [iRate, iOption] :
       {std::pair{10, static_cast<int32_t>(DM::VAL_PRIV_UI_BIDI_REFRESH_RATE_COMBO_REFRESH_1_MINUTE)},
        std::pair{7, static_cast<int32_t>(DM::VAL_PRIV_UI_BIDI_REFRESH_RATE_COMBO_REFRESH_CUSTOM)},
        std::pair{5, static_cast<int32_t>(DM::VAL_PRIV_UI_BIDI_REFRESH_RATE_COMBO_REFRESH_30_SECONDS)}}) {
    SCOPED_TRACE(iRate);
    HandlerModel oModel;
    oModel.Build(ComboFacts({DM::VAL_PRIV_UI_BIDI_REFRESH_RATE_COMBO_REFRESH_30_SECONDS, DM::VAL_PRIV_UI_BIDI_REFRESH_RATE_COMBO_REFRESH_1_MINUTE,
                             DM::VAL_PRIV_UI_BIDI_REFRESH_RATE_COMBO_REFRESH_5_MINUTES, DM::VAL_PRIV_UI_BIDI_REFRESH_RATE_COMBO_REFRESH_CUSTOM},
                            false));
    // The option itself still says 30 seconds, the first value offered, so for 10 and 7 it has to
    // be moved by the control.
    oModel.Model().GetIntegerFeature(Path(u"kvnd-device-bidi-refresh-rate")).SetValue(iRate);
    const UITvComboRecord koCombo{0, 0, UITextField{0}, 0, 0};
    const UITvControlRecord koRecord = ComboRecord(9, &koCombo, 4);
    TvRig oRig(oModel, koRecord);
    ASSERT_TRUE(oRig.init());
    oRig.apoControl->activate();
    EXPECT_EQ(oModel.Option(u"kvnd-priv-ui-bidi-refresh-rate-combo"), iOption);
    // Looks the value up through the selection, so the check holds whatever index the entry has.
    EXPECT_EQ(oRig.type().pOptParam[oRig.oItem.Sel].lParam, iOption);
    oRig.apoControl->deactivate();
  }
}

// The presets stand for the rate: on a printer without the rate the item is
// left out of the tree (no "Custom" for a rate that is not there); with it
// the item is shown.
TEST(UITvControls, TheRefreshRateItemIsShownOnlyWhereThePrinterHasTheRate) {
  for (const bool kfRate : {false, true}) {
    SCOPED_TRACE(kfRate);
    HandlerModel oModel;
    oModel.Build([kfRate](SourceDataIntegratorInterfaces& ro) {
      // The list is built by hand because ComboFacts gives the printer the rate in any case.
      FeatureIdList o;
      o.AddFeature(FeatureId(CXString(u"kvnd-priv-ui-bidi-refresh-rate-combo")));
      if (kfRate) o.AddFeature(FeatureId(CXString(u"kvnd-device-bidi-refresh-rate")));
      ro.GetCapabilitiesIntegrator().AddListOfFeaturesSupportedCapability(SettingIdentifier(), o, true);
      handlertest::NumOptions(ro, u"kvnd-priv-ui-bidi-refresh-rate-combo",
                              {DM::VAL_PRIV_UI_BIDI_REFRESH_RATE_COMBO_REFRESH_30_SECONDS, DM::VAL_PRIV_UI_BIDI_REFRESH_RATE_COMBO_REFRESH_1_MINUTE,
                               DM::VAL_PRIV_UI_BIDI_REFRESH_RATE_COMBO_REFRESH_5_MINUTES, DM::VAL_PRIV_UI_BIDI_REFRESH_RATE_COMBO_REFRESH_CUSTOM},
                              DM::VAL_PRIV_UI_BIDI_REFRESH_RATE_COMBO_REFRESH_30_SECONDS);
      if (kfRate) IntegerFacts(ro, u"kvnd-device-bidi-refresh-rate", 0, 1000, 10);
    });
    // Makes sure the model really has or lacks the rate; otherwise a hidden item could have some
    // other cause.
    ASSERT_EQ(oModel.Model().IsFeatureSupported(Path(u"kvnd-device-bidi-refresh-rate"), true), kfRate);
    const UITvComboRecord koCombo{0, 0, UITextField{0}, 0, 0};
    const UITvControlRecord koRecord = ComboRecord(9, &koCombo, 4);
    TvRig oRig(oModel, koRecord);
    EXPECT_EQ(oRig.apoControl->isToBeShown(), kfRate);
  }
}

// The reset button is in the tree only in the user and administrator
// defaults contexts.
TEST(UITvControls, NoResetButtonInTheApplicationDefaultsContext) {
  // The numbers must be those of the three contexts offered below, because each is also set as the
  // default. 9777 is the one that hides the button.
  for (const std::pair<int, bool>& krCase : {std::pair{9777, false}, std::pair{9776, true}, std::pair{9775, true}}) {
    const int iMode = krCase.first;
    const bool fShown = krCase.second;
    SCOPED_TRACE(iMode);
    HandlerModel oModel;
    oModel.Build([&](SourceDataIntegratorInterfaces& ro) {
      handlertest::Supported(ro, u"", {u"kvnd-settings-mode"});
      handlertest::NumOptions(
          ro, u"kvnd-settings-mode",
          {DM::VAL_SETTINGS_MODE_ADMIN_DEFAULTS_CONTEXT, DM::VAL_SETTINGS_MODE_USER_DEFAULTS_CONTEXT, DM::VAL_SETTINGS_MODE_APP_DEFAULTS_CONTEXT},
          iMode);
    });
    // The second field says what the button does: 4 here, 8 for the import button in ImportRig.
    static const UITvButtonRecord s_oReset{reinterpret_cast<UITextField>(u"Reset"), 4, 0, u""};
    const UITvControlRecord koRecord{5, 1, reinterpret_cast<UITextField>(u"Defaults"), UIFeatureReference{1}, 0, 0,
                                     &s_oReset, nullptr, 0};
    TvRig oRig(oModel, koRecord);
    EXPECT_EQ(oRig.apoControl->isToBeShown(), fShown);
  }
}

#include <fstream>

#include "Application.h"
#include "DialogRobot.h"
#include "JtkfTranslator.h"
#include "PlatformFiles.h"
#include "PlatformProcess.h"
#include "UIData.h"
#include "UIDataDrivenStringGenerator.h"
#include "UIDialogProcedure.h"
#include "UIMessageManager.h"
#include "UIPopupLauncher.h"
#include "UIServices.h"
#include "UiFileDialogs.h"

namespace {

// The features the import reads and writes, their values as given.
std::function<void(SourceDataIntegratorInterfaces&)> ImportFacts() {
  // Captures nothing, so a test can call the result inside its own builder and add more facts, as
  // the collation test does.
  return [](SourceDataIntegratorInterfaces& ro) {
    handlertest::Supported(ro, u"", {u"kvnd-printer-controller-family", u"job-name", u"copies", u"kvnd-copies-selection",
                                     u"kvnd-priv-ui-import-job-ticket-file-name", u"finishings",
                                     u"kvnd-ui-finshing-booklet", u"kvnd-priv-ui-select-booklet-layout", u"forms-col",
                                     u"kvnd-apply-form-pages", u"kvnd-doc-name-as-job-name"});
    handlertest::NumOptions(ro, u"kvnd-printer-controller-family", {DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE},
                            DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE);
    // The form cycle lies inside the first element of forms-col, so it is declared under that
    // path, in addition to forms-col in the root list.
    handlertest::Supported(ro, u"forms-col[0]", {u"form-cycle-start"});
    IntegerFacts(ro, u"copies", 1, 999, 1);
    IntegerFacts(ro, u"forms-col[0]/form-cycle-start", 0, 99, 0);
    handlertest::NumOptions(ro, u"kvnd-copies-selection",
                            {DM::VAL_COPIES_SELECTION_USE_APPLICATION_COPIES, DM::VAL_COPIES_SELECTION_OVERRIDE_APPLICATION_COPIES},
                            DM::VAL_COPIES_SELECTION_USE_APPLICATION_COPIES);
    // The default 0 is none of the offered values, so a test that needs a finishing sets one with
    // SetOptionNum.
    handlertest::NumOptions(ro, u"finishings[0]", {DM::VAL_FIN_BOOKLET_FOLD_STAPLE, DM::VAL_FIN_BOOKLET_FOLD, DM::VAL_FIN_NONE}, 0);
    handlertest::NumOptions(ro, u"kvnd-ui-finshing-booklet", {DM::VAL_UI_FINSHING_BOOKLET_111, DM::VAL_UI_FINSHING_BOOKLET_110}, 0);
    handlertest::NumOptions(ro, u"kvnd-priv-ui-select-booklet-layout",
                            {DM::VAL_PRIV_UI_SELECT_BOOKLET_LAYOUT_IMPOSED_BY_DRIVER}, 0);
    handlertest::NumOptions(ro, u"kvnd-apply-form-pages",
                            {DM::VAL_APPLY_FORM_PAGES_THROUGOUT_JOB, DM::VAL_APPLY_FORM_PAGES_ONCE, DM::VAL_APPLY_FORM_PAGES_ONCE_THEN_REPEAT},
                            0);
  };
}

// The import button with its options dialog (232) and a launcher over the
// UI definition.
struct ImportRig {
  // Members are initialised in the order of their declaration, whatever the order written here,
  // and nearly each takes the address of earlier ones. The launcher gets the module that contains
  // DialogProcedure, found by that function's address, and not the test program's instance.
  explicit ImportRig(HandlerModel& ro)
      : oData(UIMODE_DOCUMENT_PROPERTIES, DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE, WORKFLOW_DEFAULT, CXString(),
              Application::APP_DEFAULTS_CONTEXT),
        oStrings(&ro.Model(), nullptr, &ro.Product()),
        oLauncher(&oMessages,
                  reinterpret_cast<HINSTANCE>(
                      plat::GetModuleOfAddress(reinterpret_cast<const void*>(&DialogProcedure))),
                  &ro.Model(), &oStrings, &ro.Product(), &oData, nullptr, &oServices, nullptr,
                  UIMODE_DOCUMENT_PROPERTIES),
        oEvents(&oLauncher, &ro.Model(), &ro.Product(), &oStrings),
        oUpdater(&ro.Model()),
        oRecord{5,       1, reinterpret_cast<UITextField>(u"Import"), UIFeatureReference{1}, 0, 0, &koButton,
                nullptr, 0},
        oControlData(&oRecord),
        oButton(oControlData, &oEvents, &oUpdater, &ro.Model(), &oStrings) {
    // The launcher and the event processor need each other. The processor takes the launcher in
    // its constructor, so the way back can only be set once both exist.
    oLauncher.setEventProcessor(&oEvents);
    oButton.initializeOptItem(&oItem);
  }
  // 232 is the options dialog shown after a ticket has been read. The record below stores this
  // member's address, so it is declared before oRecord.
  const UITvButtonRecord koButton{reinterpret_cast<UITextField>(u"Import..."), 8, 232, u""};
  UIData oData;
  UIServices oServices;
  UIMessageManager oMessages;
  UIDataDrivenStringGenerator oStrings;
  // Must stay below the data, services, messages and strings it points to, and above oEvents,
  // which points to it.
  UIPopupLauncher oLauncher;
  UIEventProcessor oEvents;
  TvTestUpdater oUpdater;
  UITvControlRecord oRecord;
  UITvControlData oControlData;
  UITvButtonControl oButton;
  OPTITEM oItem{};
};

// Exports the settings the model holds at that moment. A test therefore sets its values, writes
// the ticket, then changes them back before importing.
void WriteTicket(HandlerModel& ro, const char16_t* pszPath) {
  OdqUniquePtr<JtkfTranslator> apo = ro.Model().GetJtkfTranslator(DataModelIds::FPE_JTKF_FILE_FEATURES);
  // A failed assertion ends only this function, which must return void for it. The calling test
  // runs on.
  ASSERT_TRUE(apo);
  apo->ExportFile(CXString(pszPath), AttributeTranslatorForXml::E_RAW_XML_OUTPUT, true);
}

CXString ModelString(HandlerModel& ro, const char16_t* psz) {
  CXString cs;
  ro.Model().GetStringFeature(Path(psz)).GetValue(cs, DataModelIds::E_UNSUPPORTED_OK);
  return cs;
}

// The options dialog of the import is answered with the button given.
void AnswerOptionsDialog(plat::DialogRobot& rRobot, int iButton) {
  // The button is captured by value because the handler runs when the dialog appears, long after
  // this function has returned.
  rRobot.OnDialogShown([iButton](HWND hDlg, UINT) {
    SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(iButton, BN_CLICKED), 0);
    // If the command did not close the dialog, it is ended here; otherwise the modal loop would
    // wait for ever and hang the test.
    if (IsWindowVisible(hDlg)) EndDialog(hDlg, iButton);
  });
}

}  // namespace

// The ticket's settings come in with the driver's own readings: booklet
// finishing imposed by the driver, copies overriding the application's,
// the form cycle as the apply-pages choice.
TEST(UITvControls, AnImportedTicketSetsTheDriversOwnChoices) {
  struct Case {
    const char* pszName;
    int iCopies;
    int iCycle;
    // 5401 belongs to the ticket with 3 copies and 5400 to those with 1. Plain numbers are used,
    // so a changed constant in the model fails here too.
    int iCopiesSelection;
    // The cycles 0, 1 and 5 give 8151, 8150 and 8152, one for each of the three apply-pages
    // options offered.
    int iApplyPages;
  } const kaCases[] = {
      {"3 copies, cycle 0", 3, 0, 5401, 8151},
      {"1 copy, cycle 1", 1, 1, 5400, 8150},
      {"cycle 5", 1, 5, 5400, 8152},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.pszName);
    HandlerModel oModel;
    oModel.Build(ImportFacts());
    // The result is ignored because the folder already exists from the second case on.
    CreateDirectoryW(u"C:\\Tickets", nullptr);
    oModel.Model().GetIntegerFeature(Path(u"copies")).SetValue(k.iCopies);
    oModel.Model().GetIntegerFeature(Path(u"forms-col[0]/form-cycle-start")).SetValue(k.iCycle);
    oModel.SetOptionNum(u"finishings[0]", DM::VAL_FIN_BOOKLET_FOLD);
    WriteTicket(oModel, u"C:\\Tickets\\booklet.jtk");
    // Copies and finishing are put back after the export, so what is read after the import must
    // come from the file. The form cycle is left as it was.
    oModel.Model().GetIntegerFeature(Path(u"copies")).SetValue(1);
    oModel.SetOptionNum(u"finishings[0]", DM::VAL_FIN_NONE);
    ImportRig oRig(oModel);
    plat::DialogRobot robot;
    int iDialogs = 0;
    // Does the work of AnswerOptionsDialog but also counts, so that a second dialog would be
    // noticed.
    robot.OnDialogShown([&](HWND hDlg, UINT) {
      ++iDialogs;
      SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
      if (IsWindowVisible(hDlg)) EndDialog(hDlg, IDOK);
    });
    // True only when the ticket was read and the options dialog confirmed; the tests below show
    // false for a cancelled dialog and for a broken file.
    EXPECT_TRUE(oRig.oButton.importJobTicket(CXString(u"C:\\Tickets\\booklet.jtk"), nullptr));
    EXPECT_EQ(iDialogs, 1);
    EXPECT_EQ(ModelInteger(oModel, u"copies"), k.iCopies);
    // The test sets finishings[0] only. The booklet finishing and the layout checked next are
    // choices the import has to make itself.
    EXPECT_EQ(oModel.Option(u"finishings[0]"), 6278);
    EXPECT_EQ(oModel.Option(u"kvnd-ui-finshing-booklet"), 8039);
    EXPECT_EQ(oModel.Option(u"kvnd-priv-ui-select-booklet-layout"), 10646);
    EXPECT_EQ(oModel.Option(u"kvnd-copies-selection"), k.iCopiesSelection);
    EXPECT_EQ(oModel.Option(u"kvnd-apply-form-pages"), k.iApplyPages);
    // The setting holds the file's name without its folder.
    EXPECT_EQ(std::u16string(ModelString(oModel, u"kvnd-priv-ui-import-job-ticket-file-name").GetLpcwstr()),
              u"booklet.jtk");
  }
}

// An imported ticket's collation is the job's (the printer's collation
// then chosen over the application's): the sheets, which show the
// application's, show it too.
TEST(UITvControls, AnImportedTicketsCollationIsTheOneTheSheetsShow) {
  for (int iTicket : {DM::VAL_MS_COLLATION_UNCOLLATED, DM::VAL_MS_COLLATION_COLLATED}) {
    SCOPED_TRACE(iTicket);
    // The opposite of the ticket's value. It is the default and is set again after the export, so
    // an import that did nothing would fail.
    const int kiOther =
        iTicket == DM::VAL_MS_COLLATION_COLLATED ? DM::VAL_MS_COLLATION_UNCOLLATED : DM::VAL_MS_COLLATION_COLLATED;
    HandlerModel oModel;
    const auto kfnFacts = ImportFacts();
    oModel.Build([&](SourceDataIntegratorInterfaces& ro) {
      // The ordinary import facts come first, and the collation features are added to the same
      // model.
      kfnFacts(ro);
      handlertest::Supported(ro, u"", {u"sheet-collate", u"kvnd-ms-collation", u"kvnd-collation-selection"});
      for (const char16_t* psz : {u"sheet-collate", u"kvnd-ms-collation"})
        handlertest::NumOptions(ro, psz, {DM::VAL_MS_COLLATION_COLLATED, DM::VAL_MS_COLLATION_UNCOLLATED}, kiOther);
      handlertest::NumOptions(ro, u"kvnd-collation-selection",
                              {DM::VAL_COLLATION_SELECTION_SELECTED_APPLICATION_COLLATION,
                               DM::VAL_COLLATION_SELECTION_SELECTED_COLLATED,
                               DM::VAL_COLLATION_SELECTION_SELECTED_UNCOLLATED},
                              DM::VAL_COLLATION_SELECTION_SELECTED_APPLICATION_COLLATION);
    });
    CreateDirectoryW(u"C:\\Tickets", nullptr);
    oModel.SetOptionNum(u"sheet-collate", iTicket);
    WriteTicket(oModel, u"C:\\Tickets\\collation.jtk");
    oModel.SetOptionNum(u"sheet-collate", kiOther);
    ImportRig oRig(oModel);
    plat::DialogRobot robot;
    AnswerOptionsDialog(robot, IDOK);
    EXPECT_TRUE(oRig.oButton.importJobTicket(CXString(u"C:\\Tickets\\collation.jtk"), nullptr));
    EXPECT_EQ(oModel.Option(u"sheet-collate"), iTicket);
    // For a collated ticket the selection moves from the application's collation to "collated",
    // and both collation settings turn from uncollated to collated. The uncollated ticket runs the
    // other way.
    EXPECT_EQ(oModel.Option(u"kvnd-collation-selection"), iTicket == DM::VAL_MS_COLLATION_COLLATED
                                                               ? DM::VAL_COLLATION_SELECTION_SELECTED_COLLATED
                                                               : DM::VAL_COLLATION_SELECTION_SELECTED_UNCOLLATED);
    EXPECT_EQ(oModel.Option(u"kvnd-ms-collation"), iTicket);
  }
}

// A cancelled options dialog undoes what the ticket set; the file name
// stays.
TEST(UITvControls, ACancelledOptionsDialogUndoesTheImport) {
  HandlerModel oModel;
  oModel.Build(ImportFacts());
  // Recording starts before anything is changed, because undoing the import depends on the
  // recorded changes.
  oModel.Model().RecordTransactions();
  CreateDirectoryW(u"C:\\Tickets", nullptr);
  oModel.Model().GetIntegerFeature(Path(u"copies")).SetValue(4);
  WriteTicket(oModel, u"C:\\Tickets\\four.jtk");
  // The ticket holds 4 copies and the model is back at 1, so 1 after the cancelled dialog means
  // that the 4 was taken back.
  oModel.Model().GetIntegerFeature(Path(u"copies")).SetValue(1);
  ImportRig oRig(oModel);
  plat::DialogRobot robot;
  AnswerOptionsDialog(robot, IDCANCEL);
  EXPECT_FALSE(oRig.oButton.importJobTicket(CXString(u"C:\\Tickets\\four.jtk"), nullptr));
  EXPECT_EQ(ModelInteger(oModel, u"copies"), 1);
  EXPECT_EQ(std::u16string(ModelString(oModel, u"kvnd-priv-ui-import-job-ticket-file-name").GetLpcwstr()), u"four.jtk");
}

// A file that is no ticket: the user hears of it and everything but the
// file-name setting is undone; a cancelled file dialog changes nothing.
TEST(UITvControls, AFailedImportUndoesAllButTheFileNameAndACancelledOneNothing) {
  HandlerModel oModel;
  oModel.Build(ImportFacts());
  oModel.Model().RecordTransactions();
  CreateDirectoryW(u"C:\\Tickets", nullptr);
  {
    // The stream needs the host's own path for the Windows-style one. The inner block closes the
    // file before the import opens it.
    std::ofstream oFile(plat::ResolveHostPath(u"C:\\Tickets\\broken.jtk"));
    // The copies element stands before the broken part, so a reader that applies values as it goes
    // has already met the 7 when it fails.
    oFile << "<?xml version=\"1.0\"?><jtkf><copies syntax=\"integer\">7</copies><unclosed>";
  }
  // Set before the import, so the undo has to stop where the import began and leave this value
  // alone.
  oModel.Model().GetStringFeature(Path(u"job-name")).SetValue(CXString(u"kept"));
  ImportRig oRig(oModel);
  std::vector<std::u16string> vBoxes;
  plat::MessageBoxPresenter fnBefore = plat::SetMessageBoxPresenter([&](const plat::MessageBoxRequest& kr) {
    vBoxes.push_back(kr.strText);
    return IDOK;
  });
  EXPECT_FALSE(oRig.oButton.importJobTicket(CXString(u"C:\\Tickets\\broken.jtk"), nullptr));
  // The presenter refers to vBoxes, so the earlier one is put back as soon as the import returns.
  plat::SetMessageBoxPresenter(fnBefore);
  EXPECT_EQ(vBoxes.size(), 1u);
  EXPECT_EQ(ModelInteger(oModel, u"copies"), 1);
  EXPECT_EQ(std::u16string(ModelString(oModel, u"job-name").GetLpcwstr()), u"kept");
  EXPECT_EQ(std::u16string(ModelString(oModel, u"kvnd-priv-ui-import-job-ticket-file-name").GetLpcwstr()), u"broken.jtk");
  // Pressing the button and cancelling the file dialog.
  oModel.Model().GetStringFeature(Path(u"kvnd-priv-ui-import-job-ticket-file-name")).SetValue(CXString(u"before"));
  // From here on the same rig is used with the file name set to "before", so a cancelled file
  // dialog that touched the setting would show.
  plat::DialogRobot robot;
  std::u16string strTitle;
  robot.OnDialogShown([&](HWND hDlg, UINT) {
    // The title is read while the dialog is up, since its window is gone by the time the callback
    // returns.
    strTitle = robot.Text(hDlg);
    robot.Click(hDlg, IDCANCEL);
  });
  // Stands in for the block the property sheet passes when a button is pressed. The callback is
  // static and is handed nothing else, so pCurItem is its way to the button; the item must have
  // been initialised first, as ImportRig does.
  CPSUICBPARAM oParam{};
  oParam.cbSize = sizeof(oParam);
  oParam.Reason = CPSUICB_REASON_PUSHBUTTON;
  oParam.pCurItem = &oRig.oItem;
  // 0 is CPSUICB_ACTION_NONE: the property sheet has nothing to redraw.
  EXPECT_EQ(UITvButtonControl::BtnCallBack(&oParam), 0);
  EXPECT_EQ(strTitle, u"Import Job Ticket");
  EXPECT_EQ(std::u16string(ModelString(oModel, u"kvnd-priv-ui-import-job-ticket-file-name").GetLpcwstr()), u"before");
  EXPECT_EQ(std::u16string(ModelString(oModel, u"job-name").GetLpcwstr()), u"kept");
}

// Choosing the custom refresh entry while the integer is a preset: the
// option goes back to that preset and the selection follows; choosing a
// preset writes the integer.
TEST(UITvControls, TheCustomRefreshEntryGoesBackToThePresetOfTheInteger) {
  HandlerModel oModel;
  oModel.Build(ComboFacts({DM::VAL_PRIV_UI_BIDI_REFRESH_RATE_COMBO_REFRESH_30_SECONDS, DM::VAL_PRIV_UI_BIDI_REFRESH_RATE_COMBO_REFRESH_1_MINUTE,
                           DM::VAL_PRIV_UI_BIDI_REFRESH_RATE_COMBO_REFRESH_5_MINUTES, DM::VAL_PRIV_UI_BIDI_REFRESH_RATE_COMBO_REFRESH_CUSTOM},
                          false));
  // A table of its own with every action 0, unlike kaRefreshOptions, so that no confirmation,
  // accounting check or custom dialog comes between the choice and its result.
  static const UITvOptionRecord s_aOptions[] = {
      {DM::VAL_PRIV_UI_BIDI_REFRESH_RATE_COMBO_REFRESH_30_SECONDS, UITextField{0}, 0, 0, 0},
      {DM::VAL_PRIV_UI_BIDI_REFRESH_RATE_COMBO_REFRESH_1_MINUTE, UITextField{0}, 0, 0, 0},
      {DM::VAL_PRIV_UI_BIDI_REFRESH_RATE_COMBO_REFRESH_5_MINUTES, UITextField{0}, 0, 0, 0},
      {DM::VAL_PRIV_UI_BIDI_REFRESH_RATE_COMBO_REFRESH_CUSTOM, UITextField{0}, 0, 0, 0}};
  static const UITvComboRecord s_oCombo{0, 0, UITextField{0}, 0, 0};
  const UITvControlRecord koRecord{9, 1, reinterpret_cast<UITextField>(u"Refresh"),
                                   TvFeature(u"kvnd-priv-ui-bidi-refresh-rate-combo"), 0, 0, &s_oCombo, s_aOptions, 4};
  TvRig oRig(oModel, koRecord);
  ASSERT_TRUE(oRig.init());
  oRig.apoControl->activate();
  EXPECT_EQ(oRig.oItem.Sel, 1);  // the integer is 10
  // Entry 3 is custom, but the integer is still 10, the preset for 1 minute. The option therefore
  // returns to 1 minute and the selection goes from 3 back to 1.
  oRig.choose(3);
  EXPECT_EQ(oModel.Option(u"kvnd-priv-ui-bidi-refresh-rate-combo"), DM::VAL_PRIV_UI_BIDI_REFRESH_RATE_COMBO_REFRESH_1_MINUTE);
  EXPECT_EQ(oRig.oItem.Sel, 1);
  // Entry 2 is a preset, so the choice stands and the integer goes from 10 to 50.
  oRig.choose(2);
  EXPECT_EQ(ModelInteger(oModel, u"kvnd-device-bidi-refresh-rate"), 50);
  EXPECT_EQ(oModel.Option(u"kvnd-priv-ui-bidi-refresh-rate-combo"), DM::VAL_PRIV_UI_BIDI_REFRESH_RATE_COMBO_REFRESH_5_MINUTES);
  EXPECT_EQ(oRig.oItem.Sel, 2);
  oRig.apoControl->deactivate();
}
