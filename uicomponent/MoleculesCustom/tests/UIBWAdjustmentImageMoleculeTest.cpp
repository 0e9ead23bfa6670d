/*
 * Tests the black-and-white adjustment preview by changing the model and reading the preview back.
 * A page object builds a model with either a darkness or a lightness setting, creates the molecule
 * directly and takes it through placing, initialization and activation. The tests then write
 * settings, raise the next and previous events or send a command, and check the preview's values,
 * the sample index and what is stored for the printer.
 */
#include <gtest/gtest.h>

#include <memory>

#include "../../Handlers/tests/HandlerTestModel.h"
#include "../../MoleculesGeneric/tests/PickOneTestPage.h"
#include "EventNotification.h"
#include "IntegerFeatureRef.h"
#include "UIBWAdjustmentImageMolecule.h"
#include "UIColorAdjustmentImageControl.h"
#include "UIDefinitionRecords.h"
#include "UIDescriptors.h"
#include "UIImageControlData.h"
#include "User.h"

namespace {

// Owns all that the molecule refers to. The molecule is declared last, so it is destroyed first,
// while its data, records, id generator, services, window and model still exist; keep that order
// when adding members.
class BwPreviewPage {
 public:
  // uExtra: the extra id of the preview's record (0 none).
  explicit BwPreviewPage(bool fDarknessOnly, uint32_t uExtra = 0) {
    using namespace handlertest;
    // The sample index is static and outlives a molecule. Without the reset, a test that ends on
    // sample 8 would make the next page start there.
    UIBWAdjustmentImageMolecule::s_iSharedMimicIndex = 0;
    m_oModel.Build([fDarknessOnly](SourceDataIntegratorInterfaces& ro) {
      Supported(ro, u"", {u"adjust-contrast", u"print-quality-level"});
      Supported(ro, u"", {fDarknessOnly ? u"adjust-bw-darkness-value" : u"adjust-lightness"});
      ro.GetCapabilitiesIntegrator().AddIntegerRangeCapability(Path(u"adjust-contrast"), -100, 100);
      if (fDarknessOnly)
        ro.GetCapabilitiesIntegrator().AddIntegerRangeCapability(Path(u"adjust-bw-darkness-value"), 0, 10);
      else
        ro.GetCapabilitiesIntegrator().AddIntegerRangeCapability(Path(u"adjust-lightness"), -100, 100);
      NumOptions(ro, u"print-quality-level",
                 {DataModelIds::VAL_PRINT_QUALITY_LEVEL_HIGHEST_RESOLUTION, DataModelIds::VAL_PRINT_QUALITY_LEVEL_HIGHEST_QUALITY},
                 DataModelIds::VAL_PRINT_QUALITY_LEVEL_HIGHEST_RESOLUTION);
    });
    m_oPreviewKind.iWidth = 120;
    m_oPreviewKind.iHeight = 90;
    m_oPreviewKind.uExtraId = uExtra;
    // With no extra id the control gets no image record at all, so the 120 by 90 size set above
    // applies just to pages that have one.
    m_oPreviewRecord = UIControlRecord{29, 52, uExtra != 0 ? &m_oPreviewKind : nullptr};
    m_oRecord = UIMoleculeRecord{69, 0, 0, 1, 0, 0, 0, &m_oPreviewRecord, 1, nullptr, 0, nullptr};
    m_apoData = std::make_unique<UIMoleculeData>(&m_oRecord);
    m_apo = std::make_unique<UIBWAdjustmentImageMolecule>(_UIMoleculeInitStruct{
        m_apoData.get(), &m_oIds, nullptr, &m_oServices, nullptr, &m_oModel.Model(), nullptr, &m_oModel.Product(),
        m_oModel.Model().GetFeatures(), nullptr});
    m_apo->setLocationAndWidth(POINT{10, 10}, 200);
    m_apo->initialize(m_oPage.hwnd(), m_oPage.font(), m_oPage.font(), nullptr);
    m_apo->activate();
  }
  // Deactivates before any member is destroyed, so the molecule can still reach the model and its
  // window.
  ~BwPreviewPage() { m_apo->deactivate(); }
  UIBWAdjustmentImageMolecule& molecule() { return *m_apo; }
  UIColorAdjustmentImageControl& preview() { return *m_apo->getPreview(); }
  HWND page() const { return m_oPage.hwnd(); }
  // Writes to the model alone; the preview changes only if the molecule passes the new value on.
  void setInt(const char16_t* psz, int i) { m_oModel.Model().GetIntegerFeature(handlertest::Path(psz)).SetValue(i); }
  void event(DataModelIds::EventEnum e) { m_oModel.Model().ProcessEvent(EventNotification(EventId(e))); }

 private:
  handlertest::HandlerModel m_oModel;
  UIControlIdGenerator m_oIds;
  UIServices m_oServices;
  pickonetest::TestPage m_oPage;
  UIImageRecord m_oPreviewKind{};
  UIControlRecord m_oPreviewRecord{};
  UIMoleculeRecord m_oRecord{};
  std::unique_ptr<UIMoleculeData> m_apoData;
  std::unique_ptr<UIBWAdjustmentImageMolecule> m_apo;
};

}  // namespace

TEST(UIBWAdjustmentImageMoleculeTest, GreyPreviewWithLightnessOrDarkness) {
  for (bool fDarkness : {false, true}) {
    SCOPED_TRACE(fDarkness);
    BwPreviewPage o(fDarkness);
    ASSERT_NE(o.molecule().getPreview(), nullptr);
    EXPECT_EQ(o.molecule().needsToExist(), 2);
    EXPECT_EQ(o.preview().getCorrection(), 6018);
    EXPECT_EQ(o.preview().getScale(), 100);
    // Both settings arrive as a fraction of their upper limit: darkness 5 of 10 and lightness 50
    // of 100 each give 0.5, and contrast -20 of 100 gives -0.2.
    o.setInt(fDarkness ? u"adjust-bw-darkness-value" : u"adjust-lightness", fDarkness ? 5 : 50);
    EXPECT_FLOAT_EQ(o.preview().m_fLightness, 0.5f);
    o.setInt(u"adjust-contrast", -20);
    EXPECT_FLOAT_EQ(o.preview().m_fContrast, -0.2f);
    const std::vector<unsigned char>& kv = o.preview().getOutput();
    // Samples one pixel in 41, at bytes 0, 123, 246 and so on, and compares its first and third
    // channel. In grey they are equal up to a rounding step of 1. The bytes are promoted to int,
    // so a negative difference does not wrap.
    for (size_t k = 0; k + 2 < kv.size(); k += 3 * 41) EXPECT_LE(std::abs(kv[k] - kv[k + 2]), 1);
  }
}

TEST(UIBWAdjustmentImageMoleculeTest, StepsThroughNineSamples) {
  BwPreviewPage o(false);
  // The indexes run from 0 to 8: eight steps reach the last sample, a ninth wraps to 0, and one
  // step back from 0 wraps to 8.
  for (int i = 0; i < 8; ++i) o.event(DataModelIds::EVENT_DRIVER_UI_NEXT);
  EXPECT_EQ(o.molecule().getMimicIndex(), 8);
  EXPECT_EQ(o.preview().getMimicId(), 1504);
  o.event(DataModelIds::EVENT_DRIVER_UI_NEXT);
  EXPECT_EQ(o.molecule().getMimicIndex(), 0);
  o.event(DataModelIds::EVENT_DRIVER_UI_PREVIOUS);
  EXPECT_EQ(o.molecule().getMimicIndex(), 8);
  // The index is also stored per printer in the registry, so it is read here through a separate
  // User object and not from the molecule.
  User oUser(CXString(u"PrinterDriver"));
  EXPECT_EQ(oUser.GetUserDataLongFromRegistry(o.molecule().printerKey(), CXString(u"MonoMimicIndex"), -1, false), 8);
}

// The black-and-white preview shares the colour preview's extra id: the
// control receives it and the molecule leaves the preview's command to the
// page; without one the command goes the standard way (and is not taken).
TEST(UIBWAdjustmentImageMoleculeTest, TheExtraIdReachesThePreviewAndItsCommandIsThePages) {
  for (const uint32_t kuExtra : {77u, 0u}) {
    SCOPED_TRACE(kuExtra);
    BwPreviewPage o(false, kuExtra);
    ASSERT_NE(o.molecule().getPreview(), nullptr);
    EXPECT_EQ(o.preview().getExtraId(), static_cast<int>(kuExtra));
    _UIWindowsMessage oMessage;
    oMessage.hwnd = o.page();
    oMessage.message = WM_COMMAND;
    // The low word carries the control id and the high word the notification. BN_CLICKED is 0, so
    // wParam is simply 77 in the first pass and 0 in the second.
    oMessage.wParam = MAKEWPARAM(kuExtra, BN_CLICKED);
    oMessage.lParam = reinterpret_cast<LPARAM>(o.preview().getHwnd());
    EXPECT_FALSE(o.molecule().handleMessage(oMessage));
  }
}
