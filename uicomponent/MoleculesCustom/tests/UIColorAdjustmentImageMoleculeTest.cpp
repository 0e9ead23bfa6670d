/*
 * Tests the colour adjustment preview by changing settings in a model and reading what the preview
 * control then holds: slider values, correction, sentences, sample and extra id. CaPreviewPage
 * builds the model, the records and the molecule, activates it and puts it on a test page. From
 * then on most tests work through the model, whose changes reach the preview by notification. The
 * molecule keeps its last correction and sample index in static members, so the page resets them
 * before each molecule is made.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../../Handlers/tests/HandlerTestModel.h"
#include "../../MoleculesGeneric/tests/PickOneTestPage.h"
#include "EventNotification.h"
#include "IntegerFeatureRef.h"
#include "ListOfValuesRef.h"
#include "StringFeatureRef.h"
#include "UIColorAdjustmentImageControl.h"
#include "UIColorAdjustmentImageMolecule.h"
#include "UIDefinitionRecords.h"
#include "UIDescriptors.h"
#include "UIImageControl.h"
#include "UIImageControlData.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "NotificationBundle.h"
#include "SettingsInstanceId.h"
#include "User.h"

namespace DM = DataModelIds;

namespace {

namespace CaDM = DataModelIds;

// A colour page's model: the six sliders (range -100..100, or darkness 0..10),
// the correction (srgb, vivid-rgb, swop, custom), the custom correction, the
// sentences, the preview switch and the colour effects.
class CaPreviewPage {
 public:
  // uExtra and uFrameExtra: the extra ids of the preview's and the
  // picture's records (0 none; with either the records carry their sizes).
  explicit CaPreviewPage(bool fDarkness = false, uint32_t uExtra = 0, uint32_t uFrameExtra = 0) {
    using namespace handlertest;
    // Static members outlive a page. Left as they were, the correction of an earlier test could
    // make the first change here look like one between RGB and CMYK.
    UIColorAdjustmentImageMolecule::s_iLastCorrection = CaDM::VAL_UNSPECIFIED;
    UIColorAdjustmentImageMolecule::s_iSharedMimicIndex = 0;
    m_oModel.Build([fDarkness](SourceDataIntegratorInterfaces& ro) {
      Supported(ro, u"", {u"adjust-lightness", u"adjust-contrast", u"adjust-saturation", u"adjust-cyan-red",
                          u"adjust-magenta-green", u"adjust-yellow-blue", u"color-adjustment-set",
                          u"kvnd-color-output-correction", u"natural-language-adjustment-col",
                          u"kvnd-color-mimic-show-preview", u"kvnd-ui-color-effects", u"kvnd-ui-page-overrides-temp-col"});
      // Darkness is supported just when asked for, because its presence makes the preview take it
      // in place of lightness.
      if (fDarkness) Supported(ro, u"", {u"adjust-bw-darkness-value"});
      Supported(ro, u"natural-language-adjustment-col", {u"natural-language-adjustment-string"});
      Supported(ro, u"kvnd-ui-page-overrides-temp-col", {u"kvnd-ui-color-effects"});
      for (const char16_t* psz : {u"adjust-lightness", u"adjust-contrast", u"adjust-saturation", u"adjust-cyan-red",
                                  u"adjust-magenta-green", u"adjust-yellow-blue"})
        ro.GetCapabilitiesIntegrator().AddIntegerRangeCapability(Path(psz), -100, 100);
      // The upper bound of 10 gives the preview's scale: 10 × 10 = 100, the same scale as the
      // other sliders have.
      if (fDarkness) ro.GetCapabilitiesIntegrator().AddIntegerRangeCapability(Path(u"adjust-bw-darkness-value"), 0, 10);
      NumOptions(ro, u"color-adjustment-set",
                 {DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SRGB, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_VIVID_RGB, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SWOP, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_CUSTOM_COLOR_CORRECTION},
                 DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SRGB);
      NumOptions(ro, u"kvnd-color-output-correction",
                 {DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SRGB, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_VIVID_RGB, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SWOP, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_MONOCHROME_GRAYSCALE},
                 DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SRGB);
      NumOptions(ro, u"kvnd-ui-color-effects",
                 {DM::VAL_UI_COLOR_EFFECTS_PRINTER_DEFAULT, DM::VAL_UI_COLOR_EFFECTS_COLOR, DM::VAL_UI_COLOR_EFFECTS_MONOCHROME}, 0);
      NumOptions(ro, u"kvnd-ui-page-overrides-temp-col/kvnd-ui-color-effects",
                 {DM::VAL_UI_COLOR_EFFECTS_PRINTER_DEFAULT, DM::VAL_UI_COLOR_EFFECTS_COLOR, DM::VAL_UI_COLOR_EFFECTS_MONOCHROME}, 0);
    });
    // The plain form has the preview alone and no size record, which leaves its extra id at 0.
    m_aoControls[0] = UIControlRecord{29, 143, nullptr};
    int iControls = 1;
    if (uExtra != 0 || uFrameExtra != 0) {
      // With an extra id on either control, both get records: the picture is 132 by 102 and the
      // preview 120 by 90, so the picture is larger by 12 each way.
      m_aoKinds[0].iWidth = 120;
      m_aoKinds[0].iHeight = 90;
      m_aoKinds[0].uExtraId = uExtra;
      m_aoKinds[1].iWidth = 132;
      m_aoKinds[1].iHeight = 102;
      m_aoKinds[1].uExtraId = uFrameExtra;
      // The control records point into this object's own arrays, so the arrays must stay where
      // they are for as long as the molecule uses them.
      m_aoControls[0].pKindRecord = &m_aoKinds[0];
      m_aoControls[1] = UIControlRecord{18, 0, &m_aoKinds[1]};
      iControls = 2;
    }
    m_oRecord = UIMoleculeRecord{68, 0, 0, 1, 0, 0, 0, m_aoControls, iControls, nullptr, 0, nullptr};
    m_apoData = std::make_unique<UIMoleculeData>(&m_oRecord);
    m_apoMolecule = std::make_unique<UIColorAdjustmentImageMolecule>(_UIMoleculeInitStruct{
        m_apoData.get(), &m_oIds, nullptr, &m_oServices, nullptr, &model(), nullptr, &m_oModel.Product(),
        model().GetFeatures(), nullptr});
    // The place is set before initialize creates the controls, and the page gets the molecule
    // last, once it is active.
    m_apoMolecule->setLocationAndWidth(POINT{10, 10}, 200);
    m_apoMolecule->initialize(m_oPage.hwnd(), m_oPage.font(), m_oPage.font(), nullptr);
    m_apoMolecule->activate();
    m_oPage.add(m_apoMolecule.get());
  }
  ~CaPreviewPage() {
    // The page drops its pointer first, then the molecule is deactivated and destroyed while the
    // model, the services and the records still exist.
    m_oPage.clear();
    m_apoMolecule->deactivate();
    m_apoMolecule.reset();
  }
  DataModelManager& model() { return m_oModel.Model(); }
  handlertest::HandlerModel& handlerModel() { return m_oModel; }
  UIColorAdjustmentImageMolecule& molecule() { return *m_apoMolecule; }
  UIColorAdjustmentImageControl& preview() { return *m_apoMolecule->getPreview(); }
  pickonetest::TestPage& page() { return m_oPage; }
  void setInt(const char16_t* psz, int i) { model().GetIntegerFeature(handlertest::Path(psz)).SetValue(i); }
  int getInt(const char16_t* psz) {
    // -999 lies outside the range of the sliders, so a failed read can't be taken for a value.
    int i = -999;
    model().GetIntegerFeature(handlertest::Path(psz)).GetValue(i, CaDM::E_UNSUPPORTED_OK);
    return i;
  }
  void event(int i) { model().ProcessEvent(EventNotification(EventId(static_cast<CaDM::EventEnum>(i)))); }
  // The collection is marked as specified before the sentence goes in. Each call creates a further
  // entry in the list and leaves earlier ones alone.
  void sentence(const char16_t* psz) {
    model().GetFeature(handlertest::Path(u"natural-language-adjustment-col"))->SetIsSpecified(true, false);
    model()
        .GetListOfValues(handlertest::Path(u"natural-language-adjustment-col/natural-language-adjustment-string"))
        .CreateStringFeature()
        .SetValue(CXString(psz));
  }

 private:
  // The order of the members matters: they are destroyed from the last to the first, so the
  // molecule would go before its data, the records, the page and the model it refers to.
  handlertest::HandlerModel m_oModel;
  UIControlIdGenerator m_oIds;
  UIServices m_oServices;
  pickonetest::TestPage m_oPage;
  UIImageRecord m_aoKinds[2]{};
  UIControlRecord m_aoControls[2]{};
  UIMoleculeRecord m_oRecord{};
  std::unique_ptr<UIMoleculeData> m_apoData;
  std::unique_ptr<UIColorAdjustmentImageMolecule> m_apoMolecule;
};

const char16_t* const kapszCaSliders[] = {u"adjust-lightness",   u"adjust-contrast",      u"adjust-saturation",
                                          u"adjust-cyan-red",    u"adjust-magenta-green", u"adjust-yellow-blue"};

}  // namespace

TEST(UIColorAdjustmentImageMoleculeTest, SlidersReachThePreviewByTheScale) {
  CaPreviewPage o;
  ASSERT_NE(o.molecule().getPreview(), nullptr);
  EXPECT_EQ(o.molecule().needsToExist(), 2);
  EXPECT_EQ(o.preview().getScale(), 100);
  // A slider arrives as value over scale: 50 / 100 = 0.5.
  o.setInt(u"adjust-lightness", 50);
  EXPECT_FLOAT_EQ(o.preview().m_fLightness, 0.5f);
  o.setInt(u"adjust-yellow-blue", 25);
  // Yellow-blue arrives with its sign turned: 25 becomes -0.25.
  EXPECT_FLOAT_EQ(o.preview().m_fYellowBlue, -0.25f);
  o.setInt(u"adjust-saturation", -100);
  EXPECT_FLOAT_EQ(o.preview().m_fSaturation, -1.f);
  // Darkness takes lightness's place: value × 10 over its upper bound × 10.
  CaPreviewPage oDark(true);
  // With darkness 5 the sum is 5 × 10 / 100 = 0.5.
  EXPECT_EQ(oDark.preview().getScale(), 100);
  oDark.setInt(u"adjust-bw-darkness-value", 5);
  EXPECT_FLOAT_EQ(oDark.preview().m_fLightness, 0.5f);
}

// Walks through five corrections. 6015 to 6012 stays within RGB and keeps the values, 6012 to 6061
// and back crosses to CMYK and zeroes them both times, and 6012 to 6015 keeps them again.
TEST(UIColorAdjustmentImageMoleculeTest, AChangeBetweenRgbAndCmykCorrectionsZeroesTheAdjustments) {
  CaPreviewPage o;
  // The custom correction: the preview follows kvnd-color-output-correction.
  o.handlerModel().SetOptionNum(u"color-adjustment-set", DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_CUSTOM_COLOR_CORRECTION);
  // Set again after the switch to custom, which may itself have recorded a correction; the first
  // step needs to start with none.
  UIColorAdjustmentImageMolecule::s_iLastCorrection = CaDM::VAL_UNSPECIFIED;
  struct Step {
    int iCorrection;
    bool fZeroed;
  } steps[] = {{6015, false},  // the first change: the last value is still unspecified
               {6012, false}, {6061, true}, {6012, true}, {6015, false}};
  for (const Step& k : steps) {
    SCOPED_TRACE(k.iCorrection);
    // All six are set anew before every step, so zeros left by one step can't pass for the result
    // of the next.
    for (const char16_t* psz : kapszCaSliders) o.setInt(psz, 30);
    o.handlerModel().SetOptionNum(u"kvnd-color-output-correction", k.iCorrection);
    for (const char16_t* psz : kapszCaSliders) EXPECT_EQ(o.getInt(psz), k.fZeroed ? 0 : 30);
    EXPECT_EQ(o.preview().getCorrection(), k.iCorrection);
  }
}

TEST(UIColorAdjustmentImageMoleculeTest, PreviousAndNextStepThroughTheSamplesAndRememberTheChoice) {
  CaPreviewPage o;
  EXPECT_EQ(o.molecule().getMimicIndex(), 0);
  o.event(21036);
  // Event 21036 steps back, and from the first sample it wraps to the last, index 14. The sample's
  // id is 1511 plus the index, here 1525.
  EXPECT_EQ(o.molecule().getMimicIndex(), 14);
  EXPECT_EQ(o.preview().getMimicId(), 1525);
  User oUser(CXString(u"PrinterDriver"));
  // The choice is stored under the printer's key. The fallback of -1 is no valid index, so a value
  // that was never written would show.
  EXPECT_EQ(oUser.GetUserDataLongFromRegistry(o.molecule().printerKey(), CXString(u"MimicIndex"), -1, false), 14);
  o.event(21035);
  // Event 21035 steps forward and wraps the other way, from 14 to 0; the next one gives 1.
  EXPECT_EQ(o.molecule().getMimicIndex(), 0);
  EXPECT_EQ(o.preview().getMimicId(), 1511);
  o.event(21035);
  EXPECT_EQ(oUser.GetUserDataLongFromRegistry(o.molecule().printerKey(), CXString(u"MimicIndex"), -1, false), 1);
  // A stored index outside 0-14 reads as 0.
  oUser.StoreUserDataLongInRegistry(o.molecule().printerKey(), CXString(u"MimicIndex"), false, 40, false);
  // Reads the stored index again, which is how the 40 reaches the range check.
  o.molecule().doConstruction();
  EXPECT_EQ(o.molecule().getMimicIndex(), 0);
}

TEST(UIColorAdjustmentImageMoleculeTest, WhatThePreviewDraws) {
  CaPreviewPage o;
  o.sentence(u":red colors:a lot less:vivid");
  EXPECT_EQ(o.preview().getSentenceCount(), 1);
  ASSERT_NE(o.preview().getSentences(), nullptr);
  EXPECT_STREQ(o.preview().getSentences()[0], ":red colors:a lot less:vivid");
  // The array ends with a null pointer, so it can be walked without the count.
  EXPECT_EQ(o.preview().getSentences()[1], nullptr);
  // The custom correction draws the custom correction's table and keeps the sentences.
  UIColorAdjustmentImageMolecule::s_iLastCorrection = 6061;
  // The output correction is changed while the set is still srgb; the preview takes it up when the
  // next line switches to custom. The last correction was preset to the same 6061, so this doesn't
  // count as a change from RGB to CMYK.
  o.handlerModel().SetOptionNum(u"kvnd-color-output-correction", DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SWOP);
  o.handlerModel().SetOptionNum(u"color-adjustment-set", DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_CUSTOM_COLOR_CORRECTION);
  EXPECT_EQ(o.preview().getCorrection(), 6061);
  EXPECT_EQ(o.preview().getSentenceCount(), 1);
  // Back to srgb: the sentences leave the preview.
  o.handlerModel().SetOptionNum(u"color-adjustment-set", DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SRGB);
  EXPECT_EQ(o.preview().getSentenceCount(), 0);
  // A monochrome job whose page override keeps the printer default: grey.
  o.handlerModel().SetOptionNum(u"kvnd-ui-color-effects", DM::VAL_UI_COLOR_EFFECTS_MONOCHROME);
  // The override leaves the decision to the job, whose monochrome then makes the preview grey.
  o.handlerModel().SetOptionNum(u"kvnd-ui-page-overrides-temp-col/kvnd-ui-color-effects",
                                DM::VAL_UI_COLOR_EFFECTS_PRINTER_DEFAULT);
  // Redraws on request, so the check doesn't depend on which of the two settings the molecule
  // observes.
  o.molecule().refreshPreview();
  EXPECT_EQ(o.preview().getCorrection(), 5971);
  // The preview switched off: the automatic table, no sentences, no adjustments.
  o.setInt(u"adjust-lightness", 80);
  o.model().GetBooleanFeature(handlertest::Path(u"kvnd-color-mimic-show-preview")).SetValue(false);
  EXPECT_EQ(o.preview().getCorrection(), 6019);
  EXPECT_EQ(o.preview().getSentenceCount(), 0);
  // The slider still stands at 80 in the model; the preview just stops applying it.
  EXPECT_FLOAT_EQ(o.preview().m_fLightness, 0.f);
  // With nothing to apply, the output is the source picture itself: the pointers are compared, not
  // the pixels.
  EXPECT_EQ(o.preview().getOutput(), o.preview().getSource());
}

// Imported settings reach the preview through its upgrade observer on the
// job type: an import redraws it from the model.
TEST(UIColorAdjustmentImageMoleculeTest, AnImportRedrawsThePreviewFromTheModel) {
  CaPreviewPage o;
  o.setInt(u"adjust-lightness", 50);
  ASSERT_FLOAT_EQ(o.preview().m_fLightness, 0.5f);
  o.preview().m_fLightness = 0.f;  // as if a change had gone by unseen
  NotificationBundle oBundle;
  oBundle.AddNotification(FeatureChangeNotification(SettingsInstanceId(CaDM::SETTINGS_CURRENT),
                                                    SettingIdentifier(CaDM::FEAT_JOB_TYPE),
                                                    FeatureChangeId(CaDM::FEAT_CHANGE_FEATURE_IMPORTED)));
  // Handed to the molecule directly. The bundle names the job type and not lightness, so the 0.5
  // can come just from reading the model's 50 again.
  o.molecule().ProcessNotification(oBundle, CaDM::OBSERVER_PRIORITY_FEATURE_SYNC);
  EXPECT_FLOAT_EQ(o.preview().m_fLightness, 0.5f);
}

namespace {
// Records the commands the molecules before it leave unhandled.
class CaCommandRecorder : public UIMessageHandler {
 public:
  // Splits wParam into the id (low word) and the notification code (high word). Returning false
  // leaves the message open for others.
  bool handleMessage(const _UIWindowsMessage& krMessage) override {
    if (krMessage.message == WM_COMMAND) m_v.push_back({LOWORD(krMessage.wParam), HIWORD(krMessage.wParam), krMessage.lParam});
    return false;
  }
  void dump() const override {}
  struct Command {
    WORD wId;
    WORD wCode;
    LPARAM lFrom;
  };
  std::vector<Command> m_v;
};
}  // namespace

// The extra ids of the definition reach both controls; a preview with one
// reports a click as that command, which the molecule leaves to the page;
// without one a click sends nothing.
TEST(UIColorAdjustmentImageMoleculeTest, TheExtraIdMakesAClickOnThePreviewAPageCommand) {
  // Covers both ids, either one alone and none, to show that the two controls get their own and
  // don't mix them up.
  const struct {
    uint32_t uExtra;
    uint32_t uFrameExtra;
  } kaCases[] = {{2000, 0}, {2000, 31}, {0, 31}, {0, 0}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(testing::Message() << k.uExtra << " " << k.uFrameExtra);
    CaPreviewPage o(false, k.uExtra, k.uFrameExtra);
    ASSERT_NE(o.molecule().getPreview(), nullptr);
    EXPECT_EQ(o.preview().getExtraId(), static_cast<int>(k.uExtra));
    // The frame picture is checked just when a record for it was given; the plain page has the
    // preview alone.
    if (k.uExtra != 0 || k.uFrameExtra != 0) {
      ASSERT_NE(o.molecule().getStaticImage(), nullptr);
      EXPECT_EQ(o.molecule().getStaticImage()->getExtraId(), static_cast<int>(k.uFrameExtra));
    }
    CaCommandRecorder oRecorder;
    o.page().add(&oRecorder);
    HWND hwndPreview = o.preview().getHwnd();
    // A click takes a press and a release, both at a point within the preview.
    SendMessageW(hwndPreview, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(hwndPreview, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    // This includes the case with 31 on the frame: the frame's id doesn't make the preview report
    // clicks.
    if (k.uExtra == 0) {
      EXPECT_TRUE(oRecorder.m_v.empty());
      continue;
    }
    ASSERT_EQ(oRecorder.m_v.size(), 1u);
    EXPECT_EQ(oRecorder.m_v[0].wId, k.uExtra);
    EXPECT_EQ(oRecorder.m_v[0].wCode, BN_CLICKED);
    EXPECT_EQ(oRecorder.m_v[0].lFrom, reinterpret_cast<LPARAM>(hwndPreview));
    // The molecule answers the command as not its own.
    _UIWindowsMessage oMessage;
    // The same command is now given to the molecule alone, because its own return value can't be
    // seen from what the recorder received.
    oMessage.hwnd = o.page().hwnd();
    oMessage.message = WM_COMMAND;
    oMessage.wParam = MAKEWPARAM(k.uExtra, BN_CLICKED);
    oMessage.lParam = reinterpret_cast<LPARAM>(hwndPreview);
    EXPECT_FALSE(o.molecule().handleMessage(oMessage));
  }
}
