/*
 * Builds the layout page from the UI definition instead of from handmade records, counts the entry
 * molecules on it, shows it in a host window and saves it as a PNG. The model must support the
 * features first, since the page is built against that model. The window then gets its
 * initialisation message before the activation notice, and the picture is taken last.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "DialogRobot.h"
#include "EntryMoleculeHost.h"
#include "PropertySheets.h"
#include "UIData.h"
#include "UIDimensionSpinMolecule.h"
#include "UIEditMolecule.h"
#include "UISliderMolecule.h"
#include "UISpinMolecule.h"
#include "UISummaryMolecule.h"
#include "UITab.h"

namespace DM = DataModelIds;

namespace {

using entrytest::EntryHost;

// The layout page of the UI definition holds an edit, a spin, a dimension
// spin, a slider and a summary for the features a model supports; the page
// with its spin and slider is saved as a picture.
TEST(UIEntrySamplePageTest, TheLayoutPageHoldsTheEntryMoleculesAndIsSavedWithItsSpinAndSlider) {
  EntryHost oHost([](SourceDataIntegratorInterfaces& ro) {
    entrytest::Support(ro, {DM::FEAT_COPIES, DM::FEAT_JOB_NAME, DM::FEAT_ADJUST_CONTRAST,
                            DM::FEAT_BOOKLET_TRIM_WIDTH, DM::FEAT_MEDIA_SIZE_CUSTOM_UNITS});
    ro.GetCapabilitiesIntegrator().AddIntegerRangeCapability(SettingIdentifier(DM::FEAT_COPIES), 1, 999);
    ro.GetCapabilitiesIntegrator().AddIntegerRangeCapability(SettingIdentifier(DM::FEAT_ADJUST_CONTRAST), -50,
                                                             50);
    ro.GetDefaultSettings().GetIntegerFeature(FeatureId(DM::FEAT_COPIES)).SetValue(2);
    ro.GetDefaultSettings().GetIntegerFeature(FeatureId(DM::FEAT_ADJUST_CONTRAST)).SetValue(20);
    ro.GetDefaultSettings().GetStringFeature(FeatureId(DM::FEAT_JOB_NAME)).SetValue(CXString(u"Report"));
  });
  // Owns the page definitions: pLayout below points into this object, which therefore has to
  // outlive the tab made from it.
  UIData oData(UIMODE_DOCUMENT_PROPERTIES, DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE, WORKFLOW_DEFAULT, CXString(),
               Application::APP_DEFAULTS_CONTEXT);
  const UIContainerData* pLayout = nullptr;
  for (const auto& krap : oData.getTabs())
    if (krap->getNumber() == 26) pLayout = krap.get();
  ASSERT_NE(pLayout, nullptr);
  UIServices oServices;
  UITab oTab(&oHost.Model(), nullptr, &oHost.EventProcessor(), &oServices, oHost.Model().GetFeatures(), nullptr, false);
  ASSERT_TRUE(oTab.initialize(*pLayout));
  int iSpins = 0, iSliders = 0, iEdits = 0, iDimensions = 0, iSummaries = 0;
  for (const auto& krap : oTab.getMolecules()) {
    UIMolecule* p = krap.get();
    iDimensions += dynamic_cast<UIDimensionSpinMolecule*>(p) != nullptr;
    // Dimension spins are left out here, so that a molecule which passes both casts is counted
    // under one heading only.
    iSpins += dynamic_cast<UISpinMolecule*>(p) != nullptr && dynamic_cast<UIDimensionSpinMolecule*>(p) == nullptr;
    iSliders += dynamic_cast<UISliderMolecule*>(p) != nullptr;
    iEdits += dynamic_cast<UIEditMolecule*>(p) != nullptr;
    iSummaries += dynamic_cast<UISummaryMolecule*>(p) != nullptr;
  }
  EXPECT_EQ(iSpins, 1);
  EXPECT_EQ(iSliders, 1);
  EXPECT_EQ(iEdits, 1);
  EXPECT_EQ(iDimensions, 1);
  EXPECT_EQ(iSummaries, 1);
  // The page window: the molecules' windows, activated, saved as a picture.
  HWND hwnd = entrytest::MakeHostWindow();
  PROPSHEETPAGEW oPage{};
  // A property sheet page receives its PROPSHEETPAGEW through the lParam of WM_INITDIALOG; the
  // page's own lParam in turn carries the tab's cell.
  oPage.lParam = reinterpret_cast<LPARAM>(oTab.getMessageManagerCell());
  _UIWindowsMessage oMessage;
  oMessage.hwnd = hwnd;
  oMessage.message = WM_INITDIALOG;
  oMessage.lParam = reinterpret_cast<LPARAM>(&oPage);
  ASSERT_TRUE(oTab.handleMessage(oMessage));
  PSHNOTIFY oNotify{};
  // PSN_SETACTIVE arrives as a WM_NOTIFY, as a property sheet sends it when a page comes to the
  // front.
  oNotify.hdr.code = static_cast<UINT>(PSN_SETACTIVE);
  oMessage.message = WM_NOTIFY;
  oMessage.lParam = reinterpret_cast<LPARAM>(&oNotify);
  oTab.handleMessage(oMessage);
  // Without the variable the path has no folder, and the picture lands in the working directory.
  const char* pszFolder = std::getenv("ORDAN_TEST_PNG_DIR");
  const std::string kstrPath =
      (pszFolder != nullptr ? std::string(pszFolder) + "/" : std::string()) + "entry-molecules-layout-page.png";
  plat::DialogRobot oRobot;
  ASSERT_TRUE(oRobot.SaveAsPng(hwnd, kstrPath));
  // The lower bound catches a file that was created but holds no real picture.
  EXPECT_GT(std::filesystem::file_size(kstrPath), 1000u);
  DestroyWindow(hwnd);
}

}  // namespace
