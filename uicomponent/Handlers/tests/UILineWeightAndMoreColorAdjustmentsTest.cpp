/*
 * Tests the line weight option, the dialogs for more color adjustments and the custom colour event
 * that a dialog's actions raise. The line weight handler is given to Build and keeps a five-step
 * option and an integer in step. The color adjustments handler is created per dialog number on an
 * AdjustmentModel, where it finds or appends an entry in the job's list, and processOK then
 * decides whether that entry stays. Later tests take the same path through real dialogs opened by
 * a DialogLauncher. The last part runs a UIPopupDialog from a hand-made container record and
 * records the events that reach an observer.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "../../../testsupport/RecordedReports.h"
#include "HandlerTestModel.h"
#include "HandlerDialogLauncher.h"
#include "IntegerFeatureRef.h"
#include "ListOfValuesRef.h"
#include "UILineWeightAdjustmentHandler.h"
#include "UIMoreColorAdjustmentsHandler.h"
#include "UIPopupDialog.h"
#include "EventId.h"
#include "EventWithFeatureNotification.h"
#include "UIDescriptors.h"
#include "UIMessageHandler.h"

namespace DM = DataModelIds;

namespace lineweight_test {

using namespace handlertest;

// Only the integer is declared; the five-step option has to come from the handler. The range is
// wider than the five steps, so numbers such as 3 and -3 are allowed but have no step to show.
void LineWeightFacts(SourceDataIntegratorInterfaces& ro) {
  Supported(ro, u"", {u"line-weight-adjustment"});
  ro.GetCapabilitiesIntegrator().AddIntegerRangeCapability(Path(u"line-weight-adjustment"), -5, 5);
}
int LineWeight(DataModelManager& ro) {
  // 99 lies outside the range, so a value that was not read cannot pass for a real one.
  int i = 99;
  ro.GetIntegerFeature(Path(u"line-weight-adjustment")).GetValue(i, DM::E_UNSUPPORTED_OK);
  return i;
}

TEST(UILineWeightAdjustmentHandler, TheFiveStepOptionIsOfferedAndFollowsTheNumber) {
  HandlerModel o;
  UILineWeightAdjustmentHandler oHandler;
  DataModelManager& ro = o.Build(LineWeightFacts, {&oHandler});
  ASSERT_TRUE(o.Supports(u"kvnd-ui-line-weight-adjustment"));
  EXPECT_EQ(o.Option(u"kvnd-ui-line-weight-adjustment"), 11042);  // the default, 0
  // The rows run in order on one model. From -2 to 2 the option is 11042 plus the number, so -2
  // gives 11040. 3 and -3 match no step and leave the option at the 11043 set by the row before
  // them; moving rows would change those expectations.
  const struct {
    int iNumber;
    int iShown;  // the option afterwards
  } kaCases[] = {{-2, 11040}, {1, 11043}, {3, 11043}, {-3, 11043}, {0, 11042}, {2, 11044}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.iNumber);
    ro.GetIntegerFeature(Path(u"line-weight-adjustment")).SetValue(k.iNumber);
    EXPECT_EQ(o.Option(u"kvnd-ui-line-weight-adjustment"), k.iShown);
  }
}

TEST(UILineWeightAdjustmentHandler, ChoosingAStepWritesItsNumber) {
  HandlerModel o;
  UILineWeightAdjustmentHandler oHandler;
  DataModelManager& ro = o.Build(LineWeightFacts, {&oHandler});
  // The opposite direction: the number is the option less 11042, so 11044 writes 2. Each row
  // differs from the one before and the first from the default, so every choice is a real change.
  const struct {
    int iValue;
    int iNumber;
  } kaCases[] = {{11041, -1}, {11044, 2}, {11040, -2}, {11042, 0}, {11043, 1}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.iValue);
    o.SetOptionNum(u"kvnd-ui-line-weight-adjustment", k.iValue);
    EXPECT_EQ(LineWeight(ro), k.iNumber);
  }
}

TEST(UILineWeightAdjustmentHandler, NoLineWeightNoOptionAndEarlyNotificationsIgnored) {
  HandlerModel o;
  UILineWeightAdjustmentHandler oHandler;
  // With no facts there is no line weight, and the handler must not add its option.
  o.Build([](SourceDataIntegratorInterfaces&) {}, {&oHandler});
  EXPECT_FALSE(o.Supports(u"kvnd-ui-line-weight-adjustment"));
  // Before its feature services the handler reads nothing.
  UILineWeightAdjustmentHandler oEarly;
  // This handler was never given to Build. Both features it deals with are named, and the check is
  // simply that the call returns.
  oEarly.ProcessNotification(CurrentChanges({u"line-weight-adjustment", u"kvnd-ui-line-weight-adjustment"}), 0);
}

// The job with the adjustment list and the members a dialog edits.
void AdjustmentFacts(SourceDataIntegratorInterfaces& ro) {
  // The list belongs to the job, and its members are declared once under its path; they apply to
  // the entries a test or dialog appends.
  Supported(ro, u"", {u"adjust-custom-color-col"});
  Supported(ro, u"adjust-custom-color-col",
            {u"custom-object-type", u"custom-spot-emulation", u"custom-source-space", u"kvnd-priv-more-color-adjustments",
             u"adjust-lightness", u"adjust-contrast", u"adjust-saturation", u"adjust-cyan-red", u"adjust-magenta-green",
             u"adjust-yellow-blue"});
  NumOptions(ro, u"adjust-custom-color-col/custom-object-type",
             {DM::VAL_CUSTOM_OBJECT_TYPE_TEXT_AND_GRAPHICS, DM::VAL_CUSTOM_OBJECT_TYPE_IMAGES}, 0);
  NumOptions(ro, u"adjust-custom-color-col/custom-spot-emulation", {DM::VAL_CUSTOM_SPOT_EMULATION_NO, DM::VAL_CUSTOM_SPOT_EMULATION_YES}, 0);
  NumOptions(ro, u"adjust-custom-color-col/custom-source-space",
             {DM::VAL_CUSTOM_SOURCE_SPACE_RGB, DM::VAL_CUSTOM_SOURCE_SPACE_CMYK, DM::VAL_CUSTOM_SOURCE_SPACE_CIE, DM::VAL_CUSTOM_SOURCE_SPACE_MONOCHROME}, 0);
  NumOptions(ro, u"adjust-custom-color-col/kvnd-priv-more-color-adjustments",
             {DM::VAL_PRIV_MORE_COLOR_ADJUSTMENTS_USE_MORE_ADJUSTMENTS}, 0);
  // Each slider takes -50 to 50; the 7 written to the lightness further down lies within that.
  for (const char16_t* p : {u"adjust-custom-color-col/adjust-lightness", u"adjust-custom-color-col/adjust-contrast",
                            u"adjust-custom-color-col/adjust-saturation", u"adjust-custom-color-col/adjust-cyan-red",
                            u"adjust-custom-color-col/adjust-magenta-green", u"adjust-custom-color-col/adjust-yellow-blue"})
    ro.GetCapabilitiesIntegrator().AddIntegerRangeCapability(Path(p), -50, 50);
}

// A model with the adjustment facts and short ways to its list. No handler is given to Build,
// since the handler for a dialog is constructed by the test with this model and its job.
class AdjustmentModel {
 public:
  AdjustmentModel() { m_oModel.Build(AdjustmentFacts); }
  HandlerModel m_oModel;
  DataModelManager& Dm() { return m_oModel.Model(); }
  ListOfFeaturesRef Job() { return Dm().GetListOfFeatures(SettingIdentifier(DM::FEAT_JOB)); }
  ListOfValuesRef List() { return Job().GetListOfValues(Feat(u"adjust-custom-color-col")); }
  // An entry appended with these values; iSpaces of 0: no source space.
  void Add(int iObject, int iSpot, std::initializer_list<int> ilSpaces, bool fInUse) {
    // Object type and source space are lists of values, so their values are appended with
    // CreateOptionFeature; spot emulation and the marker are single options and are set directly.
    ListOfFeaturesRef o = List().CreateListOfFeatures();
    o.GetListOfValues(Feat(u"custom-object-type")).CreateOptionFeature().SetValue(ValueId(static_cast<DM::tagValueEnum>(iObject)), true, false);
    o.GetOptionFeature(Feat(u"custom-spot-emulation")).SetValue(ValueId(static_cast<DM::tagValueEnum>(iSpot)), true, false);
    // Appends one value per item in the order given; an empty list leaves the entry without a
    // source space.
    for (int i : ilSpaces)
      o.GetListOfValues(Feat(u"custom-source-space")).CreateOptionFeature().SetValue(ValueId(static_cast<DM::tagValueEnum>(i)), true, false);
    if (fInUse)
      o.GetOptionFeature(Feat(u"kvnd-priv-more-color-adjustments"))
          .SetValue(ValueId(DM::VAL_PRIV_MORE_COLOR_ADJUSTMENTS_USE_MORE_ADJUSTMENTS), true, false);
  }
  // Reads 10571 for an entry in use and 5001 for one whose marker was never set. The index must
  // exist, so tests check the number of entries first.
  int Marker(unsigned int ui) {
    return Num(List().GetListOfFeatures(ui).GetOptionFeature(Feat(u"kvnd-priv-more-color-adjustments")).GetValue());
  }
  // Keeps the stored order, so comparing the result checks the order as well as the values.
  std::vector<int> Spaces(unsigned int ui) {
    std::vector<int> v;
    const ListOfValuesRef ko = List().GetListOfFeatures(ui).GetListOfValues(Feat(u"custom-source-space"));
    for (unsigned int n = 0; n < ko.GetNumItems(); ++n) v.push_back(Num(ko.GetOptionFeature(n).GetValue()));
    return v;
  }
};

class UIMoreColorAdjustmentsHandlerTest : public recordedreports::RecordingTest {};

TEST_F(UIMoreColorAdjustmentsHandlerTest, EachDialogFindsItsEntryOrAppendsIt) {
  // Most dialogs come in pairs that look for the same entry, such as 188 and 195; 201 to 204 stand
  // alone. Dialogs without spot emulation (9640) append one source space, those with it (9641)
  // append all four, in the order listed.
  const struct {
    int iDialog;
    int iObject, iSpot;
    std::vector<int> vSpaces;  // of the entry appended
  } kaCases[] = {
      {188, 9636, 9640, {9645}}, {195, 9636, 9640, {9645}}, {189, 9635, 9640, {9645}}, {196, 9635, 9640, {9645}},
      {192, 9636, 9640, {9646}}, {197, 9636, 9640, {9646}}, {193, 9635, 9640, {9646}}, {198, 9635, 9640, {9646}},
      {190, 9636, 9641, {9648, 9645, 9646, 9647}},         {199, 9636, 9641, {9648, 9645, 9646, 9647}},
      {191, 9635, 9641, {9648, 9645, 9646, 9647}},         {200, 9635, 9641, {9648, 9645, 9646, 9647}},
      {201, 9636, 9640, {9647}}, {202, 9635, 9640, {9647}}, {203, 9636, 9640, {9648}}, {204, 9635, 9640, {9648}},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.iDialog);
    AdjustmentModel o;
    UIMoreColorAdjustmentsHandler oHandler(k.iDialog, &o.Dm(), o.Job());
    ValueId oObject, oSpot, oSpace;
    // Nothing is found, yet the three arguments are filled with what the dialog looks for; the
    // checks below rely on that.
    EXPECT_EQ(oHandler.GetCollectionIndex(oObject, oSpot, oSpace), -1);  // an empty list
    EXPECT_EQ(Num(oObject), k.iObject);
    EXPECT_EQ(Num(oSpot), k.iSpot);
    // A spot color dialog looks for no particular source space and reports 5001, while dialog 195
    // reports its 9645.
    EXPECT_EQ(Num(oSpace), k.iSpot == 9641 ? 5001 : k.vSpaces.front());
    // The search fails on the empty list, so this call appends the entry.
    const ListOfFeaturesRef koEntry = oHandler.GetAdjustmentCollection();
    ASSERT_EQ(o.List().GetNumItems(), 1u);
    EXPECT_EQ(o.Spaces(0), k.vSpaces);
    // A new entry is not in use until the dialog marks it, which is what lets processOK tell it
    // from one to keep.
    EXPECT_EQ(o.Marker(0), 5001);
    // The appended entry has to satisfy the same search that found nothing before, or every
    // opening would add another one.
    EXPECT_EQ(oHandler.GetCollectionIndex(oObject, oSpot, oSpace), 0);
    // The dialog edits the entry itself.
    koEntry.GetIntegerFeature(Feat(u"adjust-lightness")).SetValue(7);
    int i = 0;
    o.List().GetListOfFeatures(0).GetIntegerFeature(Feat(u"adjust-lightness")).GetValue(i, DM::E_ASSERT_IF_UNSUPPORTED);
    EXPECT_EQ(i, 7);
  }
  EXPECT_EQ(recordedreports::CountReports(u"Unknown Dialog ID"), 0u);
}

TEST_F(UIMoreColorAdjustmentsHandlerTest, OkRemovesAnUnusedNewEntryAndKeepsAnExistingOne) {
  {
    // A new entry that was never marked as in use: the list grows to one and OK takes it back to
    // none.
    AdjustmentModel o;
    UIMoreColorAdjustmentsHandler oHandler(195, &o.Dm(), o.Job());
    oHandler.GetAdjustmentCollection();
    ASSERT_EQ(o.List().GetNumItems(), 1u);
    oHandler.processOK();
    EXPECT_EQ(o.List().GetNumItems(), 0u);
  }
  {
    AdjustmentModel o;
    o.Add(DM::VAL_CUSTOM_OBJECT_TYPE_IMAGES, DM::VAL_CUSTOM_SPOT_EMULATION_NO, {DM::VAL_CUSTOM_SOURCE_SPACE_RGB}, false);        // images, for dialog 196
    o.Add(DM::VAL_CUSTOM_OBJECT_TYPE_TEXT_AND_GRAPHICS, DM::VAL_CUSTOM_SPOT_EMULATION_NO, {DM::VAL_CUSTOM_SOURCE_SPACE_RGB}, false);  // the entry of dialog 195
    UIMoreColorAdjustmentsHandler oHandler(195, &o.Dm(), o.Job());
    oHandler.GetAdjustmentCollection();
    // The entry with index 0 is for images and does not match dialog 195; index 1 does, so nothing
    // is appended.
    ASSERT_EQ(o.List().GetNumItems(), 2u);
    // Fetching an existing entry marks it as in use, which a new one does not get. The entry that
    // was passed over keeps its 5001.
    EXPECT_EQ(o.Marker(1), 10571);
    EXPECT_EQ(o.Marker(0), 5001);
    oHandler.processOK();
    EXPECT_EQ(o.List().GetNumItems(), 2u);
  }
  {
    // A new entry the dialog put to use stays.
    AdjustmentModel o;
    // The marker is set after the entry was appended and before OK, as a user ticking the box
    // would do.
    UIMoreColorAdjustmentsHandler oHandler(201, &o.Dm(), o.Job());
    oHandler.GetAdjustmentCollection()
        .GetOptionFeature(Feat(u"kvnd-priv-more-color-adjustments"))
        .SetValue(ValueId(DM::VAL_PRIV_MORE_COLOR_ADJUSTMENTS_USE_MORE_ADJUSTMENTS), true, false);
    oHandler.processOK();
    EXPECT_EQ(o.List().GetNumItems(), 1u);
  }
  EXPECT_EQ(recordedreports::CountReports(u"No custom color adjustment data instance"), 0u);
}

TEST_F(UIMoreColorAdjustmentsHandlerTest, SpotEmulationDialogsMatchAnySourceSpaces) {
  // With spot emulation the source spaces do not count: dialog 199 accepts none at all as well as
  // 9645 with 9647. The object type and the spot emulation must still agree, so 199 rejects an
  // images entry, and 188 rejects a spot entry although its source space fits.
  const struct {
    int iDialog;
    int iObject, iSpot;
    std::initializer_list<int> ilSpaces;
    int iIndex;
  } kaCases[] = {
      {190, 9636, 9641, {9646}, 0},       {199, 9636, 9641, {}, 0},  {199, 9636, 9641, {9645, 9647}, 0},
      {199, 9635, 9641, {9645}, -1},      {191, 9635, 9641, {9648}, 0},
      {188, 9636, 9640, {9646}, -1},  // rgb wanted, cmyk held
      {192, 9636, 9640, {9646}, 0},       {188, 9636, 9641, {9645}, -1},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.iDialog);
    AdjustmentModel o;
    o.Add(k.iObject, k.iSpot, k.ilSpaces, false);
    UIMoreColorAdjustmentsHandler oHandler(k.iDialog, &o.Dm(), o.Job());
    ValueId oObject, oSpot, oSpace;
    EXPECT_EQ(oHandler.GetCollectionIndex(oObject, oSpot, oSpace), k.iIndex);
    // Searching must leave the list specified, also when nothing matches.
    EXPECT_TRUE(o.List().IsSpecified());
  }
}

TEST_F(UIMoreColorAdjustmentsHandlerTest, AnUnknownDialogIsReportedAndGetsNoEntry) {
  AdjustmentModel o;
  // 194 lies between known dialog numbers but is none of them, so a plain range check would not be
  // enough.
  UIMoreColorAdjustmentsHandler oHandler(194, &o.Dm(), o.Job());
  ValueId oObject, oSpot, oSpace;
  EXPECT_EQ(oHandler.GetCollectionIndex(oObject, oSpot, oSpace), -1);
  // No object type belongs to this dialog, so the argument has to come back as 5001.
  EXPECT_EQ(Num(oObject), 5001);
  oHandler.GetAdjustmentCollection();
  EXPECT_EQ(o.List().GetNumItems(), 0u);
  // Both the search and the fetch get the unknown number, so more than one report is allowed.
  EXPECT_GE(recordedreports::CountReports(u"Unknown Dialog ID"), 1u);
}

TEST_F(UIMoreColorAdjustmentsHandlerTest, TheDialogsRunThroughTheLauncher) {
  // Starting from an empty list, an entry remains only if the box is checked and the dialog ends
  // with OK; either one alone leaves none. The caption names object and color space, except for
  // 188, which has a general one.
  const struct {
    int iDialog;
    bool fUse;  // the robot checks "Use these adjustments"
    bool fOk;
    unsigned int uiItems;  // afterwards
    std::u16string strCaption;
  } kaCases[] = {
      {195, false, true, 0u, u"Text and Graphics: RGB"},  {195, true, true, 1u, u"Text and Graphics: RGB"},
      {195, true, false, 0u, u"Text and Graphics: RGB"},  {203, true, true, 1u, u"Text and Graphics: Grayscale"},
      {200, true, true, 1u, u"Images: Spot Colors"},      {188, true, true, 1u, u"Color Adjustments"},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(testing::Message() << k.iDialog << " " << k.fUse << " " << k.fOk);
    AdjustmentModel o;
    // A new launcher for each row, so the number of dialogs shown below starts afresh.
    DialogLauncher oLauncher(o.Dm(), o.m_oModel.Product());
    oLauncher.Answer(k.fUse ? std::vector<std::u16string>{u"Use these adjustments"} : std::vector<std::u16string>{}, k.fOk);
    const bool kfOk = oLauncher.Events()->getPopupLauncher()->doLaunchDialog(k.iDialog, o.Job(), nullptr, nullptr);
    EXPECT_EQ(kfOk, k.fOk);
    EXPECT_EQ(oLauncher.m_cShown, 1);
    EXPECT_TRUE(oLauncher.m_fAllFound);
    EXPECT_EQ(oLauncher.m_strCaption, k.strCaption);
    // Stops here on a wrong count, because Marker reads the entry with index 0.
    ASSERT_EQ(o.List().GetNumItems(), k.uiItems);
    if (k.uiItems == 1u) {
      EXPECT_EQ(o.Marker(0), 10571);
    }
  }
  // An existing entry opened and cancelled stays as it was.
  AdjustmentModel o;
  DialogLauncher oLauncher(o.Dm(), o.m_oModel.Product());
  // A matching entry for dialog 197 that is not in use.
  o.Add(DM::VAL_CUSTOM_OBJECT_TYPE_TEXT_AND_GRAPHICS, DM::VAL_CUSTOM_SPOT_EMULATION_NO, {DM::VAL_CUSTOM_SOURCE_SPACE_CMYK}, false);
  oLauncher.Answer({}, false);
  oLauncher.Events()->getPopupLauncher()->doLaunchDialog(197, o.Job(), nullptr, nullptr);
  ASSERT_EQ(o.List().GetNumItems(), 1u);
  // The handler marks an existing entry as in use when it fetches it, so 5001 here means that no
  // such mark outlives Cancel.
  EXPECT_EQ(o.Marker(0), 5001);
}

// Each dialog's own OK and Cancel buttons: the box ticked and OK keeps the
// new entry in use; Cancel takes it away again.
TEST_F(UIMoreColorAdjustmentsHandlerTest, TheDialogsOwnButtonsConfirmOrCancel) {
  // The same sixteen numbers as in the table of the first dialog test, each tried with both
  // buttons.
  for (const int kiDialog : {188, 189, 190, 191, 192, 193, 195, 196, 197, 198, 199, 200, 201, 202, 203, 204}) {
    for (const bool kfOk : {true, false}) {
      SCOPED_TRACE(testing::Message() << kiDialog << " " << kfOk);
      AdjustmentModel o;
      DialogLauncher oLauncher(o.Dm(), o.m_oModel.Product());
      // The closing answer is the opposite of the button pressed. The result can equal kfOk only
      // if the dialog's own button ended it, not the robot's fallback.
      oLauncher.Answer({u"Use these adjustments", kfOk ? u"OK" : u"Cancel"}, !kfOk);
      EXPECT_EQ(oLauncher.Events()->getPopupLauncher()->doLaunchDialog(kiDialog, o.Job(), nullptr, nullptr), kfOk);
      // Both the check box and the button must have been found by their labels.
      EXPECT_TRUE(oLauncher.m_fAllFound);
      ASSERT_EQ(o.List().GetNumItems(), kfOk ? 1u : 0u);
      if (kfOk) {
        EXPECT_EQ(o.Marker(0), 10571);
      }
    }
  }
}

TEST_F(UIMoreColorAdjustmentsHandlerTest, TheDialogsAreSavedAsPictures) {
  for (int iDialog : {195, 203}) {
    SCOPED_TRACE(iDialog);
    AdjustmentModel o;
    DialogLauncher oLauncher(o.Dm(), o.m_oModel.Product());
    // Dialog number and process id are part of the name, so test processes running at the same
    // time do not write to the same file.
    const std::string kstrPng = ::testing::TempDir() + "color_adjustments_" + std::to_string(iDialog) + "_" +
                                std::to_string(getpid()) + ".png";
    bool fSaved = false;
    // The callback works on the open dialog and writes to locals captured by reference, which are
    // still alive when doLaunchDialog returns.
    oLauncher.AnswerWith([&](HWND hDlg, plat::DialogRobot& roRobot) { fSaved = roRobot.SaveAsPng(hDlg, kstrPng); }, true);
    oLauncher.Events()->getPopupLauncher()->doLaunchDialog(iDialog, o.Job(), nullptr, nullptr);
    ASSERT_TRUE(fSaved);
    FILE* pf = std::fopen(kstrPng.c_str(), "rb");
    ASSERT_NE(pf, nullptr);
    // Zeroed, so a short read cannot leave stray bytes that look like a signature.
    unsigned char ab[8] = {};
    EXPECT_EQ(std::fread(ab, 1, 8, pf), 8u);
    std::fclose(pf);
    // Removed before the bytes are compared, so a failed comparison leaves no file behind; setting
    // the variable keeps the picture for viewing.
    if (std::getenv("COLOR_ADJUSTMENTS_KEEP_PNG") == nullptr) std::remove(kstrPng.c_str());
    // A PNG file has the letters P, N and G as its second to fourth bytes, which tells a real
    // picture from some other output.
    EXPECT_EQ(ab[1], 'P');
    EXPECT_EQ(ab[2], 'N');
    EXPECT_EQ(ab[3], 'G');
  }
}

}  // namespace lineweight_test

namespace customcolorevent_test {

using namespace handlertest;

// Keeps the feature and the integer parameter of each event in order of arrival, so that a test
// can compare the whole sequence. Notifications of another kind or without a parameter are
// skipped.
class EventRecorder : public IObserver {
 public:
  void ProcessNotification(const INotification& kroNotification, unsigned int) override {
    const auto* kpo = dynamic_cast<const EventWithFeatureNotification*>(&kroNotification);
    if (kpo == nullptr || kpo->GetParam() == nullptr) return;
    // The parameter is an untyped pointer and is read as an int, which holds only for events that
    // send one. The value is copied at once, as the pointer need not outlive the call.
    m_v.emplace_back(static_cast<int>(kpo->GetFeatureEnum()), *static_cast<const int*>(kpo->GetParam()));
  }
  std::vector<std::pair<int, int>> m_v;  // feature, parameter
};

TEST(UIMoleculeContainerCustomColorActions, TheActionsRaiseTheCustomColourEventBeforeAndAfter) {
  HandlerModel oModel;
  DataModelManager& ro = oModel.Build([](SourceDataIntegratorInterfaces& r) {
    Supported(r, u"", {u"kvnd-priv-ui-custom-mapping-color", u"kvnd-priv-ui-custom-printing-color"});
  });
  EventRecorder oRecorder;
  // Registered before the dialog exists, because the first event already comes while its window is
  // initialized.
  ro.RegisterObserver(oRecorder, EventId(DM::EVENT_UPDATE_ORDAN_CUSTOM_COLOR), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  constexpr int32_t kiCode = UIMoleculeContainer::kActionCustomColorEvent;
  // Both lists use the same action code; the feature number and the last field, 0 before and 1
  // after, are what the recorder should receive.
  const UIActionRecord kaBefore[] = {{kiCode, UIFeatureReference{2174}, 0}};
  const UIActionRecord kaAfter[] = {{kiCode, UIFeatureReference{2174}, 1}, {kiCode, UIFeatureReference{2175}, 1}};
  // The 1 and the 2 after the arrays are their lengths and must change with them. The record only
  // points to the arrays, so they have to live as long as the dialog uses it.
  const UIContainerRecord koRecord{920, UITextField{0}, u"", 100, 50, 7, 7, 0, nullptr, 0, kaBefore, 1, kaAfter, 2, nullptr, 0};
  const UIContainerData koData(&koRecord);
  const UIPopupDialogParams koParams{&ro, nullptr, ro.GetFeatures(), nullptr, &koData};
  UIPopupDialog oDialog(koParams);
  _UIWindowsMessage oMessage;
  oMessage.kind = _UIWindowsMessage::KIND_DIALOG;
  // Runs the actions of the before list, which gives the single pair 2174 and 0 checked next.
  oDialog.initializeWindow(oMessage, 920);
  using V = std::vector<std::pair<int, int>>;
  EXPECT_EQ(oRecorder.m_v, (V{{2174, 0}}));
  // Runs the after list in its order, adding 2174 and then 2175 with parameter 1. The before
  // action must not run again, so three pairs are expected in total.
  EXPECT_TRUE(oDialog.processDialogActions());
  EXPECT_EQ(oRecorder.m_v, (V{{2174, 0}, {2174, 1}, {2175, 1}}));
  // The recorder is a local object and is withdrawn with the same event and priority before it is
  // destroyed.
  ro.UnregisterObserver(oRecorder, EventId(DM::EVENT_UPDATE_ORDAN_CUSTOM_COLOR), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
}

}  // namespace customcolorevent_test
