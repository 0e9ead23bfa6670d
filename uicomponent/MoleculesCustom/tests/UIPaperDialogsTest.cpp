// The paper dialogs of the definition records, opened through the pop-up
// launcher: each is found by its number, takes its title and shows its
// molecules.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../../Handlers/tests/HandlerDialogLauncher.h"
#include "../../Handlers/tests/HandlerTestModel.h"
#include "PaperMoleculeHost.h"
#include "RecordedReports.h"
#include "UIImageShiftMolecule.h"
#include "UIPaperMismatchMolecule.h"
#include "UIPaperScaleImageMolecule.h"
#include "UIPaperSizeMenuMolecule.h"
#include "Dimension.h"
#include "GdiSurface.h"
#include "UiPopupMenus.h"
#include "EventId.h"
#include "EventWithFeatureNotification.h"
#include "ListOfFeaturesRef.h"
#include "TextResourceLoader.h"
#include "UIButtonControlData.h"
#include "UIDefinitionRecords.h"
#include "UiMenuResources.h"
#include "UiMenus.h"
#include "UiWindows.h"

namespace DM = DataModelIds;

namespace paperdialogs_test {

using namespace handlertest;

std::u16string PdText(unsigned u) { return static_cast<LPCWSTR>(TextResourceLoader::LoadStringW(u)); }

void CustomSizeFacts(SourceDataIntegratorInterfaces& ro) {
  Supported(ro, u"", {u"kvnd-media-size-custom-width", u"kvnd-media-size-custom-length", u"kvnd-media-size-custom-units",
                      u"kvnd-media-size-custom-name", u"kvnd-priv-mru-custom-size", u"media-col"});
  Supported(ro, u"media-col", {u"media-size"});
  Supported(ro, u"media-col/media-size", {u"x-dimension", u"y-dimension"});
  NumOptions(ro, u"kvnd-media-size-custom-units", {DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS, DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES},
             DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS);
  const auto kfnMm = [](double d) { return Dimension(d * 1000, Dimension::UNITS_THOUSANDTHS_OF_MMS); };
  for (const char16_t* p : {u"kvnd-media-size-custom-width", u"kvnd-media-size-custom-length"})
    ro.GetCapabilitiesIntegrator().AddDimensionRangeCapability(Path(p), kfnMm(0), kfnMm(500));
  ro.GetCapabilitiesIntegrator().AddDimensionRangeCapability(Path(u"media-col/media-size/x-dimension"), kfnMm(100), kfnMm(320));
  ro.GetCapabilitiesIntegrator().AddDimensionRangeCapability(Path(u"media-col/media-size/y-dimension"), kfnMm(148), kfnMm(450));
}

struct DialogCase {
  int iDialog;
  unsigned uTitle;  // the title's text id
  std::vector<std::u16string> vShown;  // captions of controls shown
};

// Opens each dialog on a model built from the facts; reports the captions
// not shown.
void ExpectDialogs(void (*pfnFacts)(SourceDataIntegratorInterfaces&), const std::vector<DialogCase>& kvCases) {
  for (const DialogCase& k : kvCases) {
    SCOPED_TRACE(k.iDialog);
    HandlerModel oModel;
    oModel.Build(pfnFacts);
    DialogLauncher oLauncher(oModel.Model(), oModel.Product());
    std::vector<std::u16string> vMissing;
    oLauncher.AnswerWith(
        [&](HWND hDlg, plat::DialogRobot&) {
          for (const std::u16string& krs : k.vShown) {
            const int kiId = DialogLauncher::FindControl(hDlg, krs);
            if (kiId == 0 || !IsWindowVisible(GetDlgItem(hDlg, kiId))) vMissing.push_back(krs);
          }
          // Kept as paper-dialog-<number>.png in ORDAN_TEST_PNG_DIR when that is set.
          if (const char* kpszFolder = std::getenv("ORDAN_TEST_PNG_DIR"))
            plat::SaveWindowTreePng(hDlg, std::string(kpszFolder) + "/paper-dialog-" + std::to_string(k.iDialog) + ".png");
        },
        true);
    oLauncher.Events()->getPopupLauncher()->doLaunchDialog(
        k.iDialog, oModel.Model().GetListOfFeatures(SettingIdentifier(DM::FEAT_JOB)), nullptr, nullptr);
    EXPECT_EQ(oLauncher.m_cShown, 1);
    EXPECT_EQ(oLauncher.m_strCaption, PdText(k.uTitle));
    for (const std::u16string& krs : vMissing) ADD_FAILURE() << "not shown: " << std::string(krs.begin(), krs.end());
  }
}

TEST(UIPaperDialogsTest, TheCustomSizeDialogsShowTheNameTheSpinsAndTheRanges) {
  const std::vector<std::u16string> kvShown{u"Name:", u"Width:", u"Length:", u"The width and length must lie within:"};
  ExpectDialogs(CustomSizeFacts, {{60, 4422, kvShown}, {61, 4422, kvShown}, {62, 4423, kvShown}, {63, 4423, kvShown}});
}

// Sources 1 and 2 can be chosen; the temporary collection's medium is white.
void PclTraysFacts(SourceDataIntegratorInterfaces& ro) {
  Supported(ro, u"", {u"pcl-paper-source-col", u"kvnd-priv-ui-paper-source-number", u"kvnd-ui-pcl-tray-temp-col",
                      u"kvnd-media-or-media-key-name", u"kvnd-effective-col", u"media-col"});
  NumOptions(ro, u"kvnd-priv-ui-paper-source-number", {DM::VAL_MEDIA_1, DM::VAL_MEDIA_2}, DM::VAL_MEDIA_1);
  for (const std::u16string& ks : {std::u16string(u"pcl-paper-source-col"), std::u16string(u"kvnd-ui-pcl-tray-temp-col")}) {
    Supported(ro, ks, {u"paper-source-number", u"media-col"});
    Supported(ro, ks + u"/media-col", {u"media-color"});
    NumOptions(ro, ks + u"/paper-source-number", {DM::VAL_MEDIA_1, DM::VAL_MEDIA_2}, 0);
    NumOptions(ro, ks + u"/media-col/media-color", {DM::VAL_MEDIA_COLOR_WHITE, DM::VAL_MEDIA_COLOR_BLUE},
               ks == u"kvnd-ui-pcl-tray-temp-col" ? DM::VAL_MEDIA_COLOR_WHITE : 0);
  }
}

TEST(UIPaperDialogsTest, ThePclTraysDialogShowsTheSourcesAndTheSummaryOfTheChosenSource) {
  ExpectDialogs(PclTraysFacts, {{120, 3713, {u"Paper in this source"}}});
}

void NoFacts(SourceDataIntegratorInterfaces&) {}

TEST(UIPaperDialogsTest, TheManualFeedApplicationSizeAndTrimmingDialogsShowTheirTexts) {
  ExpectDialogs(NoFacts, {{227, 3170, {u"Load the paper in the manual feed tray when the printer asks for it."}},
                          {228, 4100, {u"The document is scaled to print on the new paper size."}},
                          {286, 1654, {u"The finished pages are trimmed to this size."}}});
}

// The paper menu opens on its launch event: named paper, then the colour,
// type and weight submenus the printer supports, then the advanced paper
// settings.
TEST(UIPaperDialogsTest, ThePclTraysPaperMenuOpensWithItsSubmenus) {
  HandlerModel oModel;
  oModel.Build([](SourceDataIntegratorInterfaces& ro) {
    PclTraysFacts(ro);
    // The menu works on the temporary collection.
    const std::u16string ks = u"kvnd-ui-pcl-tray-temp-col/";
    Supported(ro, u"kvnd-ui-pcl-tray-temp-col", {u"paper-source-number", u"media-col", u"kvnd-effective-col",
                                                 u"kvnd-media-or-media-key-name", u"kvnd-priv-ui-named-paper",
                                                 u"kvnd-priv-ui-advanced-paper"});
    Supported(ro, ks + u"kvnd-effective-col", {u"media-col"});
    Supported(ro, ks + u"kvnd-effective-col/media-col", {u"kvnd-media-size-option", u"media-type"});
    Supported(ro, ks + u"media-col", {u"media-color", u"kvnd-media-weight-option"});
    NumOptions(ro, ks + u"kvnd-effective-col/media-col/kvnd-media-size-option",
               {DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4}, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4);
    NumOptions(ro, ks + u"media-col/media-color", {DM::VAL_MEDIA_COLOR_WHITE, DM::VAL_MEDIA_COLOR_BLUE},
               DM::VAL_MEDIA_COLOR_WHITE);
    NumOptions(ro, ks + u"kvnd-effective-col/media-col/media-type",
               {DM::VAL_MEDIA_TYPE_STATIONERY, DM::VAL_MEDIA_TYPE_TRANSPARENCY}, DM::VAL_MEDIA_TYPE_STATIONERY);
    NumOptions(ro, ks + u"media-col/kvnd-media-weight-option", {DM::VAL_MEDIA_WEIGHT_OPTION_WEIGHT_LIGHT, DM::VAL_MEDIA_WEIGHT_OPTION_WEIGHT_MEDIUM},
               DM::VAL_MEDIA_WEIGHT_OPTION_WEIGHT_LIGHT);
  });
  DialogLauncher oLauncher(oModel.Model(), oModel.Product());
  int cEntries = -1, cSubmenus = 0;
  oLauncher.AnswerWith(
      [&](HWND hDlg, plat::DialogRobot& roRobot) {
        roRobot.DismissMenu([&](HMENU h) {
          cEntries = GetMenuItemCount(h);
          for (int i = 0; i < cEntries; ++i)
            if ((GetMenuState(h, static_cast<UINT>(i), MF_BYPOSITION) & MF_POPUP) != 0) ++cSubmenus;
        });
        oLauncher.Events()->getFeatureServices()->ProcessEvent(EventWithFeatureNotification(
            EventId(static_cast<DM::EventEnum>(21026)),
            Path(u"kvnd-ui-pcl-tray-temp-col/kvnd-effective-col/media-col/kvnd-media-size-option"), hDlg));
      },
      true);
  oLauncher.Events()->getPopupLauncher()->doLaunchDialog(
      120, oModel.Model().GetListOfFeatures(SettingIdentifier(DM::FEAT_JOB)), nullptr, nullptr);
  EXPECT_EQ(oLauncher.m_cShown, 1);
  EXPECT_EQ(cSubmenus, 3) << "colour, type and weight";
  EXPECT_EQ(cEntries, 7) << "named paper, a separator, the three submenus, a separator, the advanced settings";
}

// The molecule record of the given kind in a document dialog's column, or
// among the children of the column's molecules.
const UIMoleculeRecord* PdMolecule(int iDialog, int iKind) {
  const UIModeRecord* kpMode = FindUIModeRecord("M1");
  for (int i = 0; kpMode != nullptr && i < kpMode->iDialogCount; ++i) {
    const UIContainerRecord& krDialog = kpMode->pDialogs[i];
    if (krDialog.iNumber != iDialog) continue;
    for (int c = 0; c < krDialog.iColumnCount; ++c)
      for (int m = 0; m < krDialog.pColumns[c].iMoleculeCount; ++m) {
        const UIMoleculeRecord& kr = krDialog.pColumns[c].pMolecules[m];
        if (kr.iKind == iKind) return &kr;
        for (int k = 0; k < kr.iChildCount; ++k)
          if (kr.pChildren[k].iKind == iKind) return &kr.pChildren[k];
      }
  }
  return nullptr;
}

TEST(UIPaperDialogsTest, ThePclTraysPaperMenuOffersNamedPaperColourTypeWeightAndTheAdvancedSettings) {
  const UIMoleculeRecord* kpTrays = PdMolecule(120, 55);
  ASSERT_NE(kpTrays, nullptr);
  EXPECT_EQ(kpTrays->iChildCount, 3) << "the source list, the summary and the paper menu";
  const UIMoleculeRecord* kp = PdMolecule(120, 42);
  ASSERT_NE(kp, nullptr);
  ASSERT_EQ(kp->iControlCount, 2);
  EXPECT_EQ(kp->pControls[0].iKind, 10) << "the summary data before the menu data";
  ASSERT_EQ(kp->pControls[1].iKind, 11);
  const auto* kpMenu = static_cast<const UIMenuRecord*>(kp->pControls[1].pKindRecord);
  ASSERT_EQ(kpMenu->iContextCount, 1);
  EXPECT_EQ(kpMenu->piContext[0], 816) << "the temporary collection";
  ASSERT_EQ(kpMenu->iSectionCount, 3);
  EXPECT_EQ(kpMenu->pSections[0].iKind, 2);
  EXPECT_EQ(kpMenu->pSections[1].iKind, 0);
  EXPECT_EQ(kpMenu->pSections[2].iKind, 0);
  const UIMenuItemRecord& krNamed = kpMenu->pSections[0].pItems[0];
  EXPECT_EQ(krNamed.iActionCode, 27);
  EXPECT_EQ(krNamed.iActionParameter, 50);
  ASSERT_EQ(kpMenu->pSections[1].iItemCount, 3);
  const UIMenuItemRecord* kpSubs = kpMenu->pSections[1].pItems;
  const struct {
    int iKind;
    int iSections;
    int iFirstSectionItems;
  } kaSubs[] = {{3, 1, 32}, {5, 5, 3}, {3, 1, 5}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(kpSubs[i].iKind, kaSubs[i].iKind);
    ASSERT_EQ(kpSubs[i].iSectionCount, kaSubs[i].iSections);
    EXPECT_EQ(kpSubs[i].pSections[0].iItemCount, kaSubs[i].iFirstSectionItems);
  }
  // The colours and weights add what the printer offers besides; the type
  // list's recently used placeholder too, and it checks nothing.
  EXPECT_EQ(kpSubs[0].pSections[0].bAddCapabilityValues, 1);
  EXPECT_EQ(kpSubs[2].pSections[0].bAddCapabilityValues, 1);
  const UIMenuSectionRecord* kpTypes = kpSubs[1].pSections;
  EXPECT_EQ(kpTypes[1].bAddCapabilityValues, 1);
  EXPECT_EQ(kpTypes[1].iCheckMode, 1);
  ASSERT_EQ(kpTypes[3].iItemCount, 80);
  EXPECT_EQ(kpTypes[3].pItems[0].value, 6800u);
  EXPECT_EQ(kpTypes[3].pItems[2].iActionCode, 30) << "pre-punched";
  EXPECT_EQ(kpTypes[3].pItems[2].iActionParameter, 238);
  EXPECT_EQ(kpTypes[4].pItems[kpTypes[4].iItemCount - 1].value, 1u) << "the other-type action last";
  EXPECT_EQ(kpTypes[4].pItems[kpTypes[4].iItemCount - 1].iActionParameter, 58);
}

// Where the paper and output tab's own molecules end: the button that opens
// the multi-finisher's staple and punch panel follows them.
// Before the device's web link and the finishing button (or panel) that
// may follow the paper molecules.
int PaperTabEnd(const UIColumnRecord& kr) {
  int i = kr.iMoleculeCount;
  if (i > 0 && kr.pMolecules[i - 1].iKind == 92) --i;
  if (i > 0 && (kr.pMolecules[i - 1].iKind == 54 || kr.pMolecules[i - 1].iKind == 19)) --i;
  return i;
}

// The paper and output tab ends with the paper summary and, sharing its
// summary data, the full paper menu: loaded trays; size, colour, type and
// tray submenus; the transparency separators and covers.
TEST(UIPaperDialogsTest, ThePaperTabEndsWithThePaperSummaryAndTheFullPaperMenu) {
  const UIModeRecord* kpMode = FindUIModeRecord("M1");
  ASSERT_NE(kpMode, nullptr);
  const UIContainerRecord* kpTab = nullptr;
  for (int i = 0; i < kpMode->iTabCount; ++i)
    if (kpMode->pTabs[i].iNumber == 24) kpTab = &kpMode->pTabs[i];
  ASSERT_NE(kpTab, nullptr);
  ASSERT_GE(kpTab->iColumnCount, 1);
  const UIColumnRecord& krColumn = kpTab->pColumns[0];
  const int kiEnd = PaperTabEnd(krColumn);
  ASSERT_GE(kiEnd, 3);
  EXPECT_EQ(krColumn.pMolecules[kiEnd - 3].iKind, 47);
  const UIMoleculeRecord& krMenu = krColumn.pMolecules[kiEnd - 2];
  ASSERT_EQ(krMenu.iKind, 42);
  ASSERT_EQ(krMenu.iControlCount, 2);
  EXPECT_EQ(krMenu.pControls[0].iKind, 10);
  const auto* kpMenu = static_cast<const UIMenuRecord*>(krMenu.pControls[1].pKindRecord);
  ASSERT_EQ(kpMenu->iSectionCount, 3);
  ASSERT_EQ(kpMenu->pSections[0].iItemCount, 1);
  EXPECT_EQ(kpMenu->pSections[0].pItems[0].iKind, 10) << "the loaded trays";
  EXPECT_EQ(kpMenu->pSections[0].pItems[0].feature, 192u);
  ASSERT_EQ(kpMenu->pSections[1].iItemCount, 4);
  const UIMenuItemRecord* kpSubs = kpMenu->pSections[1].pItems;
  EXPECT_EQ(kpSubs[0].iKind, 14);
  ASSERT_EQ(kpSubs[0].iSectionCount, 2);
  ASSERT_EQ(kpSubs[0].pSections[0].iItemCount, 2);
  EXPECT_EQ(kpSubs[0].pSections[0].pItems[0].iKind, 12) << "fit to new size";
  EXPECT_EQ(kpSubs[0].pSections[0].pItems[1].iKind, 13) << "change the document size";
  EXPECT_EQ(kpSubs[0].pSections[1].pItems[0].iActionParameter, 40);
  EXPECT_EQ(kpSubs[1].iKind, 3);
  EXPECT_EQ(kpSubs[2].iKind, 5);
  EXPECT_EQ(kpSubs[3].iKind, 3);
  ASSERT_EQ(kpSubs[3].iSectionCount, 2);
  ASSERT_EQ(kpSubs[3].pSections[1].iItemCount, 23) << "the trays";
  EXPECT_EQ(kpSubs[3].pSections[1].pItems[12].iActionCode, 58) << "the bypass of tray 5 asks whether it is in use";
  EXPECT_EQ(kpSubs[3].pSections[1].pItems[0].iStringRequest, 26);
  ASSERT_EQ(kpMenu->pSections[2].iItemCount, 2);
  EXPECT_EQ(kpMenu->pSections[2].pItems[0].iActionParameter, 146);
  EXPECT_EQ(kpMenu->pSections[2].pItems[1].iActionCode, 30);
  EXPECT_EQ(kpMenu->pSections[2].pItems[1].iActionParameter, 145);
}

// Two-sided printing follows the paper menu: its label (text 465) and the
// combo box of sides.
TEST(UIPaperDialogsTest, ThePaperTabEndsWithTwoSidedPrinting) {
  const UIModeRecord* kpMode = FindUIModeRecord("M1");
  ASSERT_NE(kpMode, nullptr);
  const UIContainerRecord* kpTab = nullptr;
  for (int i = 0; i < kpMode->iTabCount; ++i)
    if (kpMode->pTabs[i].iNumber == 24) kpTab = &kpMode->pTabs[i];
  ASSERT_NE(kpTab, nullptr);
  const UIColumnRecord& krColumn = kpTab->pColumns[0];
  ASSERT_GE(PaperTabEnd(krColumn), 1);
  const UIMoleculeRecord& kr = krColumn.pMolecules[PaperTabEnd(krColumn) - 1];
  ASSERT_EQ(kr.iKind, 65);
  ASSERT_EQ(kr.iControlCount, 2);
  EXPECT_EQ(kr.pControls[0].iKind, 12);
  EXPECT_EQ(static_cast<const UITextRecord*>(kr.pControls[0].pKindRecord)->text, 465u);
  EXPECT_EQ(kr.pControls[1].iKind, 1);
  EXPECT_EQ(kr.pControls[1].feature, 46u) << "sides";
}

// The custom trimming size dialog chooses the trim size from the paper
// size menu bound to the custom trim size.
TEST(UIPaperDialogsTest, TheCustomTrimmingSizeDialogHoldsThePaperSizeMenuOfTheTrimSize) {
  const UIMoleculeRecord* kp = PdMolecule(286, 45);
  ASSERT_NE(kp, nullptr);
  ASSERT_EQ(kp->iControlCount, 1);
  ASSERT_EQ(kp->pControls[0].iKind, 11);
  const auto* kpMenu = static_cast<const UIMenuRecord*>(kp->pControls[0].pKindRecord);
  const auto* kpPath = reinterpret_cast<const UIFeaturePathRecord*>(kpMenu->menuFeature);
  ASSERT_EQ(kpPath->iCount, 2);
  EXPECT_EQ(kpPath->piFeatures[0], 992);
  EXPECT_EQ(kpPath->piFeatures[1], 999);
  // The menu opens on its launch event (its sizes come from the page-size
  // services, which this model has not).
  HandlerModel oModel;
  oModel.Build([](SourceDataIntegratorInterfaces& ro) {
    Supported(ro, u"", {u"kvnd-pb-trim-size-col"});
    Supported(ro, u"kvnd-pb-trim-size-col", {u"kvnd-pb-trim-size-custom"});
    NumOptions(ro, u"kvnd-pb-trim-size-col/kvnd-pb-trim-size-custom",
               {DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4}, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER);
  });
  DialogLauncher oLauncher(oModel.Model(), oModel.Product());
  int cEntries = -1;
  oLauncher.AnswerWith(
      [&](HWND hDlg, plat::DialogRobot& roRobot) {
        roRobot.DismissMenu([&](HMENU h) { cEntries = GetMenuItemCount(h); });
        oLauncher.Events()->getFeatureServices()->ProcessEvent(EventWithFeatureNotification(
            EventId(static_cast<DM::EventEnum>(21026)), Path(u"kvnd-pb-trim-size-col/kvnd-pb-trim-size-custom"), hDlg));
      },
      true);
  oLauncher.Events()->getPopupLauncher()->doLaunchDialog(
      286, oModel.Model().GetListOfFeatures(SettingIdentifier(DM::FEAT_JOB)), nullptr, nullptr);
  EXPECT_EQ(oLauncher.m_cShown, 1);
  EXPECT_EQ(oLauncher.m_strCaption, PdText(1654));
  EXPECT_GE(cEntries, 0) << "the menu opened";
}

// The covers dialogs end with the special pages' paper menu: the paper
// catalog; the size submenu with the custom size actions, colour, type and
// tray; the post-fuser inserter.
TEST(UIPaperDialogsTest, TheCoversDialogsEndWithTheSpecialPagesPaperMenu) {
  for (int iDialog : {145, 130, 288}) {
    SCOPED_TRACE(iDialog);
    const UIModeRecord* kpMode = FindUIModeRecord("M1");
    ASSERT_NE(kpMode, nullptr);
    const UIContainerRecord* kpDialog = nullptr;
    for (int i = 0; i < kpMode->iDialogCount; ++i)
      if (kpMode->pDialogs[i].iNumber == iDialog) kpDialog = &kpMode->pDialogs[i];
    ASSERT_NE(kpDialog, nullptr);
    const UIColumnRecord& krColumn = kpDialog->pColumns[0];
    const UIMoleculeRecord& krMenu = krColumn.pMolecules[krColumn.iMoleculeCount - 1];
    ASSERT_EQ(krMenu.iKind, 42);
    EXPECT_EQ(krMenu.bContext, 1) << "under the special page's collection";
    const auto* kpMenu = static_cast<const UIMenuRecord*>(krMenu.pControls[1].pKindRecord);
    ASSERT_EQ(kpMenu->iSectionCount, 3);
    EXPECT_EQ(kpMenu->pSections[0].pItems[0].iActionParameter, 334) << "the paper catalog";
    const UIMenuItemRecord& krSize = kpMenu->pSections[1].pItems[0];
    EXPECT_EQ(krSize.iKind, 4);
    EXPECT_EQ(krSize.iHideMixedSizes, 1);
    EXPECT_EQ(kpMenu->pSections[1].pItems[1].iHideMixedSizes, 0);
    ASSERT_EQ(krSize.iSectionCount, 1);
    ASSERT_EQ(krSize.pSections[0].iItemCount, 3);
    const int kaActions[][2] = {{27, 61}, {27, 63}, {17, 0}};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(krSize.pSections[0].pItems[i].iActionCode, kaActions[i][0]);
      EXPECT_EQ(krSize.pSections[0].pItems[i].iActionParameter, kaActions[i][1]);
    }
    ASSERT_EQ(kpMenu->pSections[2].iItemCount, 1);
    EXPECT_EQ(kpMenu->pSections[2].pItems[0].feature, 162u);
    EXPECT_EQ(kpMenu->pSections[2].pItems[0].value, 8260u);
  }
}

// A menu's shape: per section its kind and items; an item is its kind, a
// submenu adds its sections' item counts in braces, an action its code and
// dialog.
std::string PdShape(const UIMenuSectionRecord* kpSections, int cSections) {
  std::string str;
  for (int s = 0; s < cSections; ++s) {
    const UIMenuSectionRecord& krSection = kpSections[s];
    str += (s == 0 ? "" : " | ") + std::to_string(krSection.iKind) + ":";
    for (int i = 0; i < krSection.iItemCount; ++i) {
      const UIMenuItemRecord& kr = krSection.pItems[i];
      str += (i == 0 ? "" : " ") + std::to_string(kr.iKind);
      if (kr.iSectionCount > 0) {
        str += "{";
        for (int k = 0; k < kr.iSectionCount; ++k)
          str += (k == 0 ? "" : ",") + std::to_string(kr.pSections[k].iItemCount);
        str += "}";
      }
      if (kr.iKind == 1) str += ">" + std::to_string(kr.iActionCode) + "/" + std::to_string(kr.iActionParameter);
    }
  }
  return str;
}

const UIMenuRecord* PdMenuOf(const UIMoleculeRecord* kp) {
  if (kp == nullptr || kp->iKind != 42 || kp->iControlCount != 2 || kp->pControls[0].iKind != 10 ||
      kp->pControls[1].iKind != 11)
    return nullptr;
  return static_cast<const UIMenuRecord*>(kp->pControls[1].pKindRecord);
}

// The item of a submenu: the section's items by position.
const UIMenuItemRecord& PdSub(const UIMenuRecord* kp, int iSection, int iItem) { return kp->pSections[iSection].pItems[iItem]; }

// Every paper menu record: its molecule's context and the menu's shape.
TEST(UIPaperDialogsTest, EveryPaperMenuRecordHasItsSectionsSubmenusAndActions) {
  const std::string kstrTypes = "5{3,1,1,80,8}";
  const struct {
    const char* pszMolecule;
    int iContext;
    std::string strShape;
  } kaCases[] = {
      {"mol_paper_menu_full", 0, "2:10 | 0:14{2,1} 3{32} " + kstrTypes + " 3{1,23} | 0:1>27/146 1>30/145"},
      {"mol_paper_menu_full_b", 0, "2:10 | 0:14{2,1} 3{32} " + kstrTypes + " 3{1,23} | 0:1>27/146 1>30/145"},
      {"mol_paper_menu_full_c", 0, "2:10 | 0:14{2,1} 3{32} " + kstrTypes + " 3{1,23} | 0:1>27/146 1>30/145"},
      {"mol_paper_menu_tab", 0, "2:10 | 0:1>27/334 | 0:14{2,1} 3{32} " + kstrTypes + " 3{1,20} | 0:1>27/148 1>27/147"},
      {"mol_paper_menu_named", 0, "2:1>27/50 | 0:14{2,1} 3{32} " + kstrTypes + " 3{5} 3{1,20} | 0:1>27/47"},
      {"mol_paper_menu_manual", 0, "2:10 | 0:14{2,1} 5{89} 3{1,9,10} 3{1} | 0:3{4} | 0:1>27/144 1>27/143"},
      {"mol_paper_menu_special_named_140", 1,
       "2:1>27/50 | 2:1>27/334 | 0:4{3} 3{32} " + kstrTypes + " 3{5} 3{1,23} | 0:1>27/48"},
      {"mol_paper_menu_special_named_134", 1,
       "2:1>27/50 | 2:1>27/334 | 0:4{3} 3{32} " + kstrTypes + " 3{5} 3{1,23} | 0:1>27/48"},
      {"mol_paper_menu_covers_145", 1, "2:1>27/334 | 0:4{3} 3{32} " + kstrTypes + " 3{1,23} | 0:0"},
      {"mol_paper_menu_catalog_b", 1, "2:1>27/334 | 0:4{3} 3{32} " + kstrTypes + " 3{1,23} | 0:0"},
      {"mol_paper_menu_catalog_c", 1, "2:1>27/334 | 0:4{3} 3{32} " + kstrTypes + " 3{1,23} | 0:0"},
      {"mol_paper_menu_binder", 1, "2:4{3} 3{32} " + kstrTypes + " 3{1,23}"},
      {"mol_paper_menu_composite", 1, "2:4{3} 3{32} " + kstrTypes + " | 0:0"},
      {"mol_paper_menu_covers_edit", 1, "2:4{3} 3{32} " + kstrTypes + " | 0:0"},
      {"mol_paper_menu_covers_edit_b", 1, "2:4{3} 3{32} " + kstrTypes + " | 0:0"},
      {"mol_paper_menu_separator", 1, "2:3{23} | 0:0"},
      {"mol_pcl_paper_menu", 0, "2:1>27/50 | 0:3{32} " + kstrTypes + " 3{5} | 0:1>27/49"},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.pszMolecule);
    const UIMoleculeRecord* kpMolecule = FindUIMoleculeRecord(k.pszMolecule);
    const UIMenuRecord* kp = PdMenuOf(kpMolecule);
    ASSERT_NE(kp, nullptr) << "a paper menu: the summary data, then the menu data";
    EXPECT_EQ(kpMolecule->bContext, k.iContext);
    EXPECT_EQ(PdShape(kp->pSections, kp->iSectionCount), k.strShape);
  }
  EXPECT_EQ(FindUIMoleculeRecord("mol_no_such_molecule"), nullptr);
  // One record serves both layouts that name it; the menus share their type
  // lists rather than copy them.
  EXPECT_EQ(FindUIMoleculeRecord("mol_paper_menu_full_b")->pControls[1].pKindRecord,
            FindUIMoleculeRecord("mol_paper_menu_full_c")->pControls[1].pKindRecord);
  EXPECT_EQ(PdSub(PdMenuOf(FindUIMoleculeRecord("mol_paper_menu_full")), 1, 2).pSections,
            PdSub(PdMenuOf(FindUIMoleculeRecord("mol_paper_menu_covers_145")), 1, 2).pSections);
}

// What the shapes do not tell: which setting a submenu shows, the trays of
// each tray form, the hidden Mixed_Sizes, the one-section type list.
TEST(UIPaperDialogsTest, ThePaperMenuFormsDifferInTheirSettingsTraysAndTypes) {
  const auto kfnPathEnd = [](UIFeatureReference u) {
    return u > 0xFFFF ? reinterpret_cast<const UIFeaturePathRecord*>(u)->piFeatures[reinterpret_cast<const UIFeaturePathRecord*>(u)->iCount - 1]
                      : static_cast<int32_t>(u);
  };
  // The full menu's two records: the type submenu on the type, or on the size.
  EXPECT_EQ(kfnPathEnd(PdSub(PdMenuOf(FindUIMoleculeRecord("mol_paper_menu_full")), 1, 2).feature), 175);
  EXPECT_EQ(kfnPathEnd(PdSub(PdMenuOf(FindUIMoleculeRecord("mol_paper_menu_full_b")), 1, 2).feature), 168);
  EXPECT_EQ(kfnPathEnd(PdSub(PdMenuOf(FindUIMoleculeRecord("mol_paper_menu_tab")), 2, 2).feature), 168);
  EXPECT_EQ(kfnPathEnd(PdSub(PdMenuOf(FindUIMoleculeRecord("mol_paper_menu_named")), 1, 2).feature), 175);
  // Tray forms: the unspecified entry, the trays in order.
  const struct {
    const char* pszMolecule;
    int iSection, iItem;  // the tray submenu
    unsigned uUnspecifiedText;
    int iUnspecifiedRequest;
    std::vector<uint64_t> vFirstTrays, vLastTrays;
    int iFirstAction, iFirstParameter;
  } kaTrays[] = {
      {"mol_paper_menu_full", 1, 3, 100, 3, {10406, 10425, 10415}, {10424, 11323}, 57, 0},
      {"mol_paper_menu_tab", 2, 3, 100, 0, {10406, 10415, 10407}, {10423, 10424}, 57, 0},
      {"mol_paper_menu_named", 1, 4, 2685, 0, {10406, 10415, 10407}, {10423, 10424}, 57, 0},
      {"mol_paper_menu_manual", 1, 2, 100, 0, {10415, 10416, 10417}, {10422, 10423}, 29, 227},
      {"mol_paper_menu_binder", 0, 3, 100, 3, {10406, 10425, 10415}, {10424, 10593}, 57, 0},
  };
  for (const auto& k : kaTrays) {
    SCOPED_TRACE(k.pszMolecule);
    const UIMenuItemRecord& krTray = PdSub(PdMenuOf(FindUIMoleculeRecord(k.pszMolecule)), k.iSection, k.iItem);
    ASSERT_EQ(krTray.iKind, 3);
    EXPECT_EQ(krTray.feature, 2087u);
    ASSERT_GE(krTray.iSectionCount, 2);
    const UIMenuItemRecord& krUnspecified = krTray.pSections[0].pItems[0];
    EXPECT_EQ(krUnspecified.value, 5001u);
    EXPECT_EQ(krUnspecified.text, k.uUnspecifiedText);
    EXPECT_EQ(krUnspecified.iStringRequest, k.iUnspecifiedRequest);
    const UIMenuSectionRecord& krTrays = krTray.pSections[1];
    std::vector<uint64_t> vFirst, vLast;
    for (int i = 0; i < 3; ++i) vFirst.push_back(krTrays.pItems[i].value);
    for (int i = krTrays.iItemCount - 2; i < krTrays.iItemCount; ++i) vLast.push_back(krTrays.pItems[i].value);
    EXPECT_EQ(vFirst, k.vFirstTrays);
    EXPECT_EQ(vLast, k.vLastTrays);
    EXPECT_EQ(krTrays.pItems[0].iActionCode, k.iFirstAction);
    EXPECT_EQ(krTrays.pItems[0].iActionParameter, k.iFirstParameter);
  }
  // The tab form names tray 6 the high capacity feeder.
  const UIMenuSectionRecord& krTabTrays = PdSub(PdMenuOf(FindUIMoleculeRecord("mol_paper_menu_tab")), 2, 3).pSections[1];
  bool fFound = false;
  for (int i = 0; i < krTabTrays.iItemCount; ++i)
    if (krTabTrays.pItems[i].value == 10411u) fFound = krTabTrays.pItems[i].text == 4197u;
  EXPECT_TRUE(fFound);
  // Mixed_Sizes hidden in the binder's and composites' size submenus, kept
  // in the named-paper and edit covers forms.
  for (const auto& k : {std::pair<const char*, int>{"mol_paper_menu_binder", 1}, {"mol_paper_menu_composite", 1},
                        {"mol_paper_menu_covers_edit", 0}, {"mol_paper_menu_covers_edit_b", 0}}) {
    SCOPED_TRACE(k.first);
    const UIMenuItemRecord& krSize = PdSub(PdMenuOf(FindUIMoleculeRecord(k.first)), 0, 0);
    EXPECT_EQ(krSize.iKind, 4);
    EXPECT_EQ(krSize.iHideMixedSizes, k.second);
  }
  EXPECT_EQ(PdSub(PdMenuOf(FindUIMoleculeRecord("mol_paper_menu_special_named_140")), 2, 0).iHideMixedSizes, 0);
  // The manual-feed menu's one-section type list: the first three, custom1
  // to custom7 ahead of other, no plastic labels, the envelope without its
  // warning; it adds the printer's other types.
  const UIMenuItemRecord& krTypes = PdSub(PdMenuOf(FindUIMoleculeRecord("mol_paper_menu_manual")), 1, 1);
  ASSERT_EQ(krTypes.iSectionCount, 1);
  const UIMenuSectionRecord& krList = krTypes.pSections[0];
  EXPECT_EQ(krList.bAddCapabilityValues, 1);
  ASSERT_EQ(krList.iItemCount, 89);
  EXPECT_EQ(krList.pItems[0].value, 5001u);
  EXPECT_EQ(krList.pItems[3].value, 6800u);
  int iOther = -1, iCustom1 = -1;
  for (int i = 0; i < krList.iItemCount; ++i) {
    const UIMenuItemRecord& kr = krList.pItems[i];
    EXPECT_NE(kr.value, 11326u);
    EXPECT_NE(kr.value, 1u) << "no other-type action";
    if (kr.value == 6806u) {
      EXPECT_EQ(kr.iActionCode, 0) << "the envelope asks nothing here";
    }
    if (kr.value == 6809u) iOther = i;
    if (kr.value == 6840u) iCustom1 = i;
  }
  EXPECT_EQ(iCustom1, iOther - 7);
  // Its mismatch policy: fit and clip on the size policy, prompt and ignore
  // on the property policy.
  const UIMenuItemRecord& krPolicy = PdSub(PdMenuOf(FindUIMoleculeRecord("mol_paper_menu_manual")), 2, 0);
  const std::pair<uint64_t, uint64_t> kaPolicies[] = {
      {DM::FEAT_MEDIA_MISMATCH_SIZE_POLICY, DM::VAL_MEDIA_MISMATCH_PROPERTY_POLICY_MISMATCH_SIZE_FIT_TO_PAGE},
      {DM::FEAT_MEDIA_MISMATCH_SIZE_POLICY, DM::VAL_MEDIA_MISMATCH_PROPERTY_POLICY_MISMATCH_SIZE_CLIP_TO_MAX_PAGE},
      {DM::FEAT_MEDIA_MISMATCH_PROPERTY_POLICY, DM::VAL_MEDIA_MISMATCH_PROPERTY_POLICY_MISMATCH_RUN_AND_PROMPT},
      {DM::FEAT_MEDIA_MISMATCH_PROPERTY_POLICY, DM::VAL_MEDIA_MISMATCH_PROPERTY_POLICY_MISMATCH_IGNORE}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(krPolicy.pSections[0].pItems[i].feature, kaPolicies[i].first);
    EXPECT_EQ(krPolicy.pSections[0].pItems[i].value, kaPolicies[i].second);
  }
}

// The add exceptions and add inserts dialogs end with the named-paper form
// of the special pages' paper menu; the tab's other layouts pair each paper
// summary with its menu.
TEST(UIPaperDialogsTest, TheExceptionsAndInsertsDialogsEndWithTheNamedPaperMenu) {
  for (int iDialog : {140, 134}) {
    SCOPED_TRACE(iDialog);
    const UIMoleculeRecord* kp = PdMolecule(iDialog, 42);
    ASSERT_NE(kp, nullptr);
    EXPECT_EQ(kp->bContext, 1);
    const UIMenuRecord* kpMenu = PdMenuOf(kp);
    ASSERT_NE(kpMenu, nullptr);
    EXPECT_EQ(PdSub(kpMenu, 0, 0).iActionParameter, 50) << "named paper";
  }
  for (const char* psz : {"mol_paper_summary_full", "mol_paper_summary_full_b", "mol_paper_summary_full_c",
                          "mol_paper_summary_tab", "mol_paper_summary_named", "mol_paper_summary_manual"}) {
    SCOPED_TRACE(psz);
    const UIMoleculeRecord* kp = FindUIMoleculeRecord(psz);
    ASSERT_NE(kp, nullptr);
    EXPECT_EQ(kp->iKind, 47);
    EXPECT_EQ(kp->bInfoButton, 1);
    // Its label, the summary, and the button that opens the menu.
    ASSERT_EQ(kp->iControlCount, 3);
    EXPECT_EQ(kp->pControls[1].iKind, 10);
    EXPECT_EQ(kp->pControls[2].iKind, 14);
    EXPECT_EQ(static_cast<const UIButtonRecord*>(kp->pControls[2].pKindRecord)->iAction, 12);
  }
}

// What the paper descriptors besides the menus bind.
void PaperPartsFacts(SourceDataIntegratorInterfaces& ro) {
  Supported(ro, u"", {u"kvnd-priv-ui-type-mismatch-resolution", u"input-trays-col", u"kvnd-effective-col", u"media-col",
                      u"kvnd-application-col", u"kvnd-watermark-col", u"fax-out-col", u"kvnd-sizes-to-rotate", u"sides",
                      u"kvnd-image-shift-options", u"x-side1-image-shift", u"y-side1-image-shift", u"x-side2-image-shift",
                      u"y-side2-image-shift", u"kvnd-fit-force-to-page", u"kvnd-scaling-fit-to", u"kvnd-anchor-point",
                      u"kvnd-ms-orientation"});
  NumOptions(ro, u"kvnd-priv-ui-type-mismatch-resolution",
             {DM::VAL_PRIV_UI_TYPE_MISMATCH_RESOLUTION_PAPER_MISMATCH_PROMPT, DM::VAL_PRIV_UI_TYPE_MISMATCH_RESOLUTION_PAPER_MISMATCH_IGNORE},
             DM::VAL_PRIV_UI_TYPE_MISMATCH_RESOLUTION_PAPER_MISMATCH_PROMPT);
  for (const char16_t* p : {u"kvnd-effective-col", u"kvnd-application-col", u"kvnd-watermark-col"}) {
    Supported(ro, p, {u"media-col"});
    Supported(ro, std::u16string(p) + u"/media-col", {u"kvnd-media-size-option", u"media-type"});
    NumOptions(ro, std::u16string(p) + u"/media-col/kvnd-media-size-option",
               {DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4}, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER);
  }
  Supported(ro, u"media-col", {u"media-color", u"input-tray"});
  Supported(ro, u"fax-out-col", {u"kvnd-zevoze-coversheet-col"});
  Supported(ro, u"fax-out-col/kvnd-zevoze-coversheet-col", {u"kvnd-zevoze-coversheet-media-size"});
  NumOptions(ro, u"fax-out-col/kvnd-zevoze-coversheet-col/kvnd-zevoze-coversheet-media-size",
             {DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4}, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER);
  NumOptions(ro, u"kvnd-sizes-to-rotate", {DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4},
             DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER);
  NumOptions(ro, u"kvnd-image-shift-options", {DM::VAL_IMAGE_SHIFT_OPTIONS_INDEPENDENT, DM::VAL_IMAGE_SHIFT_OPTIONS_MIRROR_X},
             DM::VAL_IMAGE_SHIFT_OPTIONS_INDEPENDENT);
  for (const char16_t* p : {u"x-side1-image-shift", u"y-side1-image-shift", u"x-side2-image-shift", u"y-side2-image-shift"})
    ro.GetCapabilitiesIntegrator().AddDimensionRangeCapability(Path(p), Dimension(-20000.0, Dimension::UNITS_THOUSANDTHS_OF_MMS),
                                                               Dimension(20000.0, Dimension::UNITS_THOUSANDTHS_OF_MMS));
  NumOptions(ro, u"kvnd-fit-force-to-page", {DM::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE, DM::VAL_FIT_FORCE_TO_PAGE_NO_SCALE, DM::VAL_FIT_FORCE_TO_PAGE_MANUAL_SCALE},
             DM::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE);
  ro.GetCapabilitiesIntegrator().AddIntegerRangeCapability(Path(u"kvnd-scaling-fit-to"), 25, 400);
  NumOptions(ro, u"kvnd-anchor-point", {DM::VAL_ANCHOR_POINT_TOP_LEFT, DM::VAL_ANCHOR_POINT_CENTER},
             DM::VAL_ANCHOR_POINT_CENTER);
  NumOptions(ro, u"kvnd-ms-orientation", {DM::VAL_MS_ORIENTATION_PORTRAIT, DM::VAL_MS_ORIENTATION_LANDSCAPE}, DM::VAL_MS_ORIENTATION_PORTRAIT);
}

// The paper descriptors besides the menus: the container makes each one's
// class from its record, with the parts the class looks for and without a
// report.
TEST(UIPaperDialogsTest, TheMismatchImageShiftScalingSetupAndSizeMenuRecordsBuildTheirMolecules) {
  const struct {
    const char* pszMolecule;
    bool (*pfnIs)(UIMolecule*);
    size_t cChildren;
  } kaCases[] = {
      {"mol_paper_mismatch_43", [](UIMolecule* p) { return dynamic_cast<UIGlinterNoPushPaperMismatchMolecule*>(p) != nullptr; }, 1},
      {"mol_paper_mismatch_244", [](UIMolecule* p) { return dynamic_cast<UIPellorPaperMismatchMolecule*>(p) != nullptr; }, 0},
      {"mol_image_shift", [](UIMolecule* p) { return dynamic_cast<UIImageShiftMolecule*>(p) != nullptr; }, 4},
      {"mol_paper_scale_preview", [](UIMolecule* p) { return dynamic_cast<UIPaperScaleImageMolecule*>(p) != nullptr; }, 0},
      {"mol_paper_size_setup", [](UIMolecule* p) { return dynamic_cast<UIPaperSizeSetupMolecule*>(p) != nullptr; }, 4},
      {"mol_size_menu_effective", [](UIMolecule* p) { return dynamic_cast<UIPaperSizeMenuMolecule*>(p) != nullptr; }, 0},
      {"mol_size_menu_application", [](UIMolecule* p) { return dynamic_cast<UIPaperSizeMenuMolecule*>(p) != nullptr; }, 0},
      {"mol_size_menu_watermark", [](UIMolecule* p) { return dynamic_cast<UIPaperSizeMenuMolecule*>(p) != nullptr; }, 0},
      {"mol_size_menu_fax_cover", [](UIMolecule* p) { return dynamic_cast<UIPaperSizeMenuMolecule*>(p) != nullptr; }, 0},
      {"mol_size_menu_rotate", [](UIMolecule* p) { return dynamic_cast<UIPaperSizeMenuMolecule*>(p) != nullptr; }, 0},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.pszMolecule);
    const UIMoleculeRecord* kpRecord = FindUIMoleculeRecord(k.pszMolecule);
    ASSERT_NE(kpRecord, nullptr);
    recordedreports::ClearReports();
    papertest::PaperHost oHost(PaperPartsFacts);
    UIMolecule* p = oHost.Make(*kpRecord, false);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(k.pfnIs(p));
    if (auto* pComposite = dynamic_cast<UICompositeMolecule*>(p)) {
      EXPECT_EQ(pComposite->getChildren().size(), k.cChildren);
    }
    for (const char16_t* psz : {u"(iSpinCount == 4)", u"(m_pTypeMismatchResolutionMolecule)", u"(m_pSummaryData != 0)",
                                u"Unknown control type"})
      EXPECT_EQ(recordedreports::CountReports(psz), 0u) << std::u16string(psz).size();
  }
}

// The shipped mismatch texts: kind 43 four (the first bold), its radio
// child for the type-mismatch resolution; kind 244 two. The size menus'
// bound settings.
TEST(UIPaperDialogsTest, TheMismatchTextsAndTheSizeMenusSettingsAreThoseShipped) {
  const struct {
    const char* pszMolecule;
    std::vector<std::vector<int>> vvTexts;  // text id, height, bold
  } kaMismatch[] = {
      {"mol_paper_mismatch_43", {{2254, 8, 1}, {1128, 24, 0}, {2548, 56, 0}, {541, 40, 0}}},
      {"mol_paper_mismatch_244", {{2254, 8, 1}, {541, 40, 0}}},
  };
  for (const auto& k : kaMismatch) {
    SCOPED_TRACE(k.pszMolecule);
    const UIMoleculeRecord* kp = FindUIMoleculeRecord(k.pszMolecule);
    ASSERT_NE(kp, nullptr);
    ASSERT_EQ(kp->iControlCount, static_cast<int>(k.vvTexts.size()) + 1);
    EXPECT_EQ(kp->pControls[0].iKind, 10) << "the summary data first";
    for (size_t i = 0; i < k.vvTexts.size(); ++i) {
      const UIControlRecord& kr = kp->pControls[i + 1];
      ASSERT_EQ(kr.iKind, 12);
      const auto* kpText = static_cast<const UITextRecord*>(kr.pKindRecord);
      EXPECT_EQ(kpText->text, static_cast<UITextField>(k.vvTexts[i][0]));
      EXPECT_EQ(kpText->iHeight, k.vvTexts[i][1]);
      EXPECT_EQ(kpText->bBold, k.vvTexts[i][2]);
    }
  }
  const UIMoleculeRecord* kp43 = FindUIMoleculeRecord("mol_paper_mismatch_43");
  ASSERT_EQ(kp43->iChildCount, 1);
  const UIControlRecord& krRadio = kp43->pChildren[0].pControls[0];
  EXPECT_EQ(krRadio.feature, 2323u);
  const auto* kpRadio = static_cast<const UIRadioRecord*>(krRadio.pKindRecord);
  ASSERT_EQ(kpRadio->iOptionCount, 2);
  EXPECT_EQ(kpRadio->pOptions[0].iValue, 10578);
  EXPECT_EQ(kpRadio->pOptions[0].text, 1822u);
  EXPECT_EQ(kpRadio->pOptions[1].iValue, 10579);
  EXPECT_EQ(kpRadio->pOptions[1].text, 1612u);
  const struct {
    const char* pszMolecule;
    std::vector<int32_t> viPath;
  } kaMenus[] = {
      {"mol_size_menu_effective", {477, 210, 168}},  {"mol_size_menu_application", {478, 210, 168}},
      {"mol_size_menu_watermark", {704, 210, 168}},  {"mol_size_menu_fax_cover", {332, 363, 374}},
      {"mol_size_menu_rotate", {947}},               {"mol_trim_size_menu_286", {992, 999}},
  };
  for (const auto& k : kaMenus) {
    SCOPED_TRACE(k.pszMolecule);
    const UIMoleculeRecord* kp = FindUIMoleculeRecord(k.pszMolecule);
    ASSERT_NE(kp, nullptr);
    EXPECT_EQ(kp->iKind, 45);
    ASSERT_EQ(kp->iControlCount, 1);
    const auto* kpMenu = static_cast<const UIMenuRecord*>(kp->pControls[0].pKindRecord);
    std::vector<int32_t> vi;
    if (k.viPath.size() == 1) {
      vi.push_back(static_cast<int32_t>(kpMenu->menuFeature));
    } else {
      const auto* kpPath = reinterpret_cast<const UIFeaturePathRecord*>(kpMenu->menuFeature);
      vi.assign(kpPath->piFeatures, kpPath->piFeatures + kpPath->iCount);
    }
    EXPECT_EQ(vi, k.viPath);
  }
  // The document size dialog and the fax cover sheet hold theirs.
  EXPECT_NE(PdMolecule(228, 45), nullptr);
  const UIModeRecord* kpMode = FindUIModeRecord("F1");
  ASSERT_NE(kpMode, nullptr);
  bool fFaxCover = false;
  for (int i = 0; i < kpMode->iSheetCount; ++i)
    for (int t = 0; t < kpMode->pSheets[i].iTabCount; ++t)
      if (kpMode->pSheets[i].pTabs[t].iNumber == 351)
        for (int m = 0; m < kpMode->pSheets[i].pTabs[t].pColumns[0].iMoleculeCount; ++m)
          fFaxCover |= kpMode->pSheets[i].pTabs[t].pColumns[0].pMolecules[m].iKind == 45;
  EXPECT_TRUE(fFaxCover);
}

// The sizes, types, colours, weights and trays a paper menu under the
// collection kc offers.
void PaperMenuMediaFacts(SourceDataIntegratorInterfaces& ro, const std::u16string& kc) {
  Supported(ro, kc + u"/kvnd-effective-col", {u"media-col"});
  Supported(ro, kc + u"/kvnd-effective-col/media-col", {u"kvnd-media-size-option", u"media-type"});
  Supported(ro, kc + u"/media-col", {u"media-color", u"kvnd-media-weight-option"});
  NumOptions(ro, kc + u"/kvnd-effective-col/media-col/kvnd-media-size-option",
             {DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4}, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER);
  NumOptions(ro, kc + u"/kvnd-effective-col/media-col/media-type",
             {DM::VAL_MEDIA_TYPE_STATIONERY, DM::VAL_MEDIA_TYPE_TRANSPARENCY}, DM::VAL_MEDIA_TYPE_STATIONERY);
  NumOptions(ro, kc + u"/media-col/media-color", {DM::VAL_MEDIA_COLOR_WHITE, DM::VAL_MEDIA_COLOR_BLUE}, DM::VAL_MEDIA_COLOR_WHITE);
  NumOptions(ro, kc + u"/media-col/kvnd-media-weight-option", {DM::VAL_MEDIA_WEIGHT_OPTION_WEIGHT_LIGHT, DM::VAL_MEDIA_WEIGHT_OPTION_WEIGHT_MEDIUM},
             DM::VAL_MEDIA_WEIGHT_OPTION_WEIGHT_LIGHT);
  NumOptions(ro, kc + u"/kvnd-priv-ui-tray",
             {DM::VAL_UNSPECIFIED, DM::VAL_PRIV_UI_TRAY_1, DM::VAL_PRIV_UI_TRAY_2},
             DM::VAL_UNSPECIFIED);
}

// The add exceptions dialog's paper menu opens on its launch event under the
// temporary exception collection: named paper and the paper catalog, the
// size, colour, type, weight and tray submenus, the advanced settings.
TEST(UIPaperDialogsTest, TheExceptionsPaperMenuOpensUnderTheExceptionCollection) {
  HandlerModel oModel;
  oModel.Build([](SourceDataIntegratorInterfaces& ro) {
    const std::u16string kc = u"kvnd-ui-page-overrides-temp-col";
    Supported(ro, u"", {kc.c_str()});
    Supported(ro, kc, {u"kvnd-effective-col", u"media-col", u"kvnd-media-or-media-key-name", u"kvnd-priv-ui-named-paper",
                       u"kvnd-priv-ui-paper-catalog", u"kvnd-priv-ui-advanced-paper", u"kvnd-priv-ui-tray",
                       u"kvnd-priv-ui-custom-size-new", u"kvnd-priv-ui-custom-effective-size-edit"});
    PaperMenuMediaFacts(ro, kc);
  });
  DialogLauncher oLauncher(oModel.Model(), oModel.Product());
  std::vector<UINT> vuStates;
  oLauncher.AnswerWith(
      [&](HWND hDlg, plat::DialogRobot& roRobot) {
        roRobot.DismissMenu([&](HMENU h) {
          for (int i = 0; i < GetMenuItemCount(h); ++i) vuStates.push_back(GetMenuState(h, static_cast<UINT>(i), MF_BYPOSITION));
        });
        oLauncher.Events()->getFeatureServices()->ProcessEvent(EventWithFeatureNotification(
            EventId(static_cast<DM::EventEnum>(21026)),
            Path(u"kvnd-ui-page-overrides-temp-col/kvnd-effective-col/media-col/kvnd-media-size-option"), hDlg));
      },
      true);
  oLauncher.Events()->getPopupLauncher()->doLaunchDialog(
      140, oModel.Model().GetListOfFeatures(Path(u"kvnd-ui-page-overrides-temp-col")), nullptr, nullptr);
  EXPECT_EQ(oLauncher.m_cShown, 1);
  std::string strShape;
  for (UINT u : vuStates) strShape += (u & MF_SEPARATOR) != 0 ? '-' : (u & MF_POPUP) != 0 ? 'p' : 'e';
  EXPECT_EQ(strShape, "ee-ppppp-e") << "named paper and the catalog without a line between, five submenus, the advanced settings";
}

// The special pages' paper menu under the collection a special-page dialog
// edits: named paper and the catalog, the custom sizes, colours, types,
// weights and trays, the advanced settings and the post-fuser inserter.
void SpecialPageFacts(SourceDataIntegratorInterfaces& ro, const std::u16string& kc) {
  // Each level of a nested collection ("pad-printing/cover-back-pad").
  for (size_t i = kc.find(u'/'), iFrom = 0;; iFrom = i + 1, i = kc.find(u'/', iFrom)) {
    const std::u16string kstrMember = kc.substr(iFrom, i == std::u16string::npos ? std::u16string::npos : i - iFrom);
    Supported(ro, iFrom == 0 ? std::u16string() : kc.substr(0, iFrom - 1), {kstrMember.c_str()});
    if (i == std::u16string::npos) break;
  }
  Supported(ro, kc, {u"kvnd-effective-col", u"media-col", u"media", u"kvnd-media-or-media-key-name", u"kvnd-priv-ui-named-paper",
                     u"kvnd-priv-ui-paper-catalog", u"kvnd-priv-ui-advanced-paper", u"kvnd-priv-ui-tray",
                     u"kvnd-priv-ui-custom-size-new", u"kvnd-priv-ui-custom-effective-size-edit"});
  PaperMenuMediaFacts(ro, kc);
  NumOptions(ro, kc + u"/media", {DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_POST_FUSER_INSERTER}, DM::VAL_UNSPECIFIED);
}

// A special-page dialog and the paper menu record it shows: its launch
// event opens that menu (e an entry, p a submenu, - a line).
struct SpecialPageMenuCase {
  int iDialog;
  unsigned uTitle;           // the title's text id; 0: the title is pszTitle
  const char16_t* pszTitle;
  std::u16string strContext;  // the collection the dialog edits
  const char* pszRecord;      // the paper menu record the dialog shows
  std::string strShape;
  // The user's way in: the "Change..." button beside the paper summary
  // (else the launch event a test sends).
  bool fByButton = false;
};

// Opens the dialog through the launcher under the collection it edits,
// checks its title and its menu's shape and keeps the menu as a picture
// (paper-dialog-menu-<number>.png in ORDAN_TEST_PNG_DIR when that is set).
void ExpectSpecialPageMenu(const SpecialPageMenuCase& k) {
  SCOPED_TRACE(k.iDialog);
  const char* kpszKeep = std::getenv("ORDAN_TEST_PNG_DIR");
  const UIMoleculeRecord* kpInDialog = PdMolecule(k.iDialog, 42);
  ASSERT_NE(kpInDialog, nullptr);
  EXPECT_EQ(kpInDialog->bContext, 1) << "under the special page's collection";
  ASSERT_NE(PdMenuOf(kpInDialog), nullptr);
  EXPECT_EQ(PdMenuOf(kpInDialog), PdMenuOf(FindUIMoleculeRecord(k.pszRecord)));
  HandlerModel oModel;
  oModel.Build([&](SourceDataIntegratorInterfaces& ro) { SpecialPageFacts(ro, k.strContext); });
  DialogLauncher oLauncher(oModel.Model(), oModel.Product());
  const std::string kstrPng = (kpszKeep != nullptr ? std::string(kpszKeep) + "/" : ::testing::TempDir()) +
                              "paper-dialog-menu-" + std::to_string(k.iDialog) + ".png";
  std::vector<plat::ShownMenuEntry> vShown;
  bool fSaved = false, fButton = false;
  std::u16string strSummary;
  oLauncher.AnswerWith(
      [&](HWND hDlg, plat::DialogRobot& roRobot) {
        roRobot.DismissMenu([&](HMENU h) {
          vShown = plat::ShownMenuEntries(h);
          fSaved = plat::SaveShownMenuPng(kstrPng);
        });
        if (!k.fByButton) {
          oLauncher.Events()->getFeatureServices()->ProcessEvent(EventWithFeatureNotification(
              EventId(static_cast<DM::EventEnum>(21026)),
              Path(k.strContext + u"/kvnd-effective-col/media-col/kvnd-media-size-option"), hDlg));
          return;
        }
        // The page's paper in words above the button; kept as
        // paper-dialog-<number>.png beside the menu's picture.
        strSummary.clear();
        for (HWND h : ordantest::ChildWindowsOfClass(hDlg, u"Edit"))
          if (IsWindowVisible(h)) {
            char16_t sz[256] = {};
            GetWindowTextW(h, sz, 256);
            strSummary += sz;
          }
        if (kpszKeep != nullptr)
          plat::SaveWindowTreePng(hDlg, std::string(kpszKeep) + "/paper-dialog-" + std::to_string(k.iDialog) + ".png");
        const int kiButton = DialogLauncher::FindControl(hDlg, u"Change...");
        fButton = kiButton != 0 && IsWindowVisible(GetDlgItem(hDlg, kiButton)) && roRobot.Click(hDlg, kiButton);
      },
      true);
  oLauncher.Events()->getPopupLauncher()->doLaunchDialog(
      k.iDialog, oModel.Model().GetListOfFeatures(Path(k.strContext)), nullptr, nullptr);
  EXPECT_EQ(oLauncher.m_cShown, 1);
  EXPECT_FALSE(oLauncher.m_strCaption.empty());
  EXPECT_EQ(oLauncher.m_strCaption, k.uTitle != 0 ? PdText(k.uTitle) : std::u16string(k.pszTitle));
  if (k.fByButton) {
    ASSERT_TRUE(fButton) << "no button beside the paper summary";
    // The page's own size, colour and type (the job has none here), a line
    // each; this model's size and colour have no display strings, the type
    // reads as the product names it.
    EXPECT_EQ(strSummary, u"-na-letter\r\n-white\r\n-Plain Paper\r\n");
  }
  std::string strShape;
  for (const plat::ShownMenuEntry& kr : vShown)
    strShape += (kr.uFlags & MF_SEPARATOR) != 0 ? '-' : (kr.uFlags & MF_POPUP) != 0 ? 'p' : 'e';
  EXPECT_EQ(strShape, k.strShape);
  ASSERT_TRUE(fSaved);
  ASSERT_FALSE(vShown.empty());
  // The picture is as wide as the menu, and the last entry's text (the
  // post-fuser inserter, the advanced settings or the trays) has ink.
  std::shared_ptr<GdiSurface> sp = GdiSurface::ReadPng(kstrPng.c_str());
  ASSERT_TRUE(sp);
  const RECT& krcFirst = vShown.front().rc;
  const RECT& krcLast = vShown.back().rc;
  EXPECT_GE(sp->Width(), krcFirst.right - krcFirst.left);
  int cInk = 0;
  for (int y = krcLast.top; y < krcLast.bottom; ++y)
    for (int x = krcLast.left; x < krcLast.right; ++x) {
      const COLORREF kc = sp->GetPixel(x - krcFirst.left + 3, y - krcFirst.top + 3);
      if (GetRValue(kc) < 128 && GetGValue(kc) < 128 && GetBValue(kc) < 128) ++cInk;
    }
  EXPECT_GT(cInk, 20);
  if (kpszKeep == nullptr) std::remove(kstrPng.c_str());
}

const std::string kstrNamedShape = "ee-ppppp-e", kstrCatalogShape = "e-pppp-e", kstrPlainShape = "ppp-e";

// Each covers, inserts and exceptions dialog holds a paper menu record of
// its kind under the collection it edits; a user opens it with the button
// beside the dialog's paper summary.
TEST(UIPaperDialogsTest, TheButtonBesideEachSpecialPageDialogsPaperSummaryOpensItsPaperMenu) {
  const std::u16string kstrCover = u"cover-front", kstrInsert = u"kvnd-ui-insert-sheet-temp-col",
                       kstrException = u"kvnd-ui-page-overrides-temp-col";
  const struct {
    int iDialog;
    unsigned uTitle;
    const char16_t* pszTitle;
    const std::u16string* kpContext;
    const char* pszRecord;
    const std::string* kpShape;
  } kaCases[] = {
      // The covers the paper menu's "Covers..." opens, whatever the
      // collection asked: the launcher gives them the front cover.
      {145, 0, u"Covers", &kstrCover, "mol_paper_menu_covers_145", &kstrCatalogShape},
      {130, 2667, nullptr, &kstrCover, "mol_paper_menu_covers_130", &kstrCatalogShape},
      {288, 2667, nullptr, &kstrCover, "mol_paper_menu_covers_288", &kstrCatalogShape},
      {134, 3062, nullptr, &kstrInsert, "mol_paper_menu_special_named_134", &kstrNamedShape},
      {140, 4256, nullptr, &kstrException, "mol_paper_menu_special_named_140", &kstrNamedShape},
      {128, 2667, nullptr, &kstrCover, "mol_paper_menu_catalog_c", &kstrCatalogShape},
      {129, 3486, nullptr, &kstrCover, "mol_paper_menu_catalog_c", &kstrCatalogShape},
      {131, 3486, nullptr, &kstrCover, "mol_paper_menu_covers_130", &kstrCatalogShape},
      {132, 2667, nullptr, &kstrCover, "mol_paper_menu_special_named_134", &kstrNamedShape},
      {133, 3486, nullptr, &kstrCover, "mol_paper_menu_special_named_134", &kstrNamedShape},
      {249, 2667, nullptr, &kstrCover, "mol_paper_menu_covers_edit", &kstrPlainShape},
      {250, 3486, nullptr, &kstrCover, "mol_paper_menu_covers_edit_b", &kstrPlainShape},
      {135, 4341, nullptr, &kstrInsert, "mol_paper_menu_special_named_134", &kstrNamedShape},
      {136, 4341, nullptr, &kstrInsert, "mol_paper_menu_special_named_134", &kstrNamedShape},
      {137, 3062, nullptr, &kstrInsert, "mol_paper_menu_catalog_b", &kstrCatalogShape},
      {138, 4341, nullptr, &kstrInsert, "mol_paper_menu_catalog_b", &kstrCatalogShape},
      {139, 4341, nullptr, &kstrInsert, "mol_paper_menu_catalog_b", &kstrCatalogShape},
      {141, 863, nullptr, &kstrException, "mol_paper_menu_special_named_140", &kstrNamedShape},
      {142, 863, nullptr, &kstrException, "mol_paper_menu_special_named_140", &kstrNamedShape},
  };
  for (const auto& k : kaCases)
    ExpectSpecialPageMenu({k.iDialog, k.uTitle, k.pszTitle, *k.kpContext, k.pszRecord, *k.kpShape, true});
}

// The pad-printing, perfect-binder and separator dialogs: the pad's back
// cover takes the named-paper or the catalog form, the wrap cover the named
// paper or the binder's form (its sizes, colours, types and trays with the
// inserter), the separators their trays and the post-fuser inserter. A user
// opens each with the button beside the dialog's paper summary.
TEST(UIPaperDialogsTest, ThePadPrintingPerfectBinderAndSeparatorDialogsOpenTheirPaperMenus) {
  const SpecialPageMenuCase kaCases[] = {
      {2901, 196, nullptr, u"pad-printing/cover-back-pad", "mol_paper_menu_special_named_134", kstrNamedShape},
      {2902, 196, nullptr, u"pad-printing/cover-back-pad", "mol_paper_menu_catalog_b", kstrCatalogShape},
      {2903, 2719, nullptr, u"wrap-cover-col", "mol_paper_menu_special_named_140", kstrNamedShape},
      {2904, 2719, nullptr, u"wrap-cover-col", "mol_paper_menu_binder", "pppp"},
      {2905, 0, u"Separator Sheets", u"kvnd-separator-col", "mol_paper_menu_separator", "p-e"},
  };
  for (SpecialPageMenuCase k : kaCases) {
    k.fByButton = true;
    ExpectSpecialPageMenu(k);
  }
}

// Picking in the pad-printing, perfect-binder and separator menus sets the
// collection the dialog edits; OK keeps it. The entries' command numbers
// are read from a first opening, then the robot picks on a second.
TEST(UIPaperDialogsTest, APickInThePadPrintingPerfectBinderAndSeparatorMenusSetsTheCollectionTheDialogEdits) {
  const struct {
    int iDialog;
    const char16_t* pszContext;
    int iSubmenu;  // the submenu's place in the menu
    int iItem;     // the entry's place in the submenu
    const char16_t* pszSetting;  // below the collection
    int iValue;
  } kaCases[] = {
      {2901, u"pad-printing/cover-back-pad", 4, 2, u"/media-col/media-color", 6754},  // the colours, after the default
      {2904, u"wrap-cover-col", 3, 3, u"/kvnd-priv-ui-tray", 10407},  // the trays, after the unspecified one and a line
      {2905, u"kvnd-separator-col", 0, 1, u"/kvnd-priv-ui-tray", 10407},  // the trays
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.iDialog);
    const std::u16string kstrContext = k.pszContext;
    UINT uCommand = 0;
    for (int iPass = 0; iPass < 2; ++iPass) {
      HandlerModel oModel;
      oModel.Build([&](SourceDataIntegratorInterfaces& ro) { SpecialPageFacts(ro, kstrContext); });
      DialogLauncher oLauncher(oModel.Model(), oModel.Product());
      oLauncher.AnswerWith(
          [&](HWND hDlg, plat::DialogRobot& roRobot) {
            const auto kfnRead = [&](HMENU h) {
              const std::vector<plat::ShownMenuEntry> kvTop = plat::ShownMenuEntries(h);
              if (iPass != 0 || static_cast<int>(kvTop.size()) <= k.iSubmenu || !plat::HoverMenuEntry(h, k.iSubmenu)) return;
              const std::vector<plat::ShownMenuEntry> kvSub = plat::ShownMenuEntries(kvTop[k.iSubmenu].hSubMenu);
              if (static_cast<int>(kvSub.size()) > k.iItem) uCommand = kvSub[k.iItem].uId;
            };
            if (iPass == 0) roRobot.DismissMenu(kfnRead);
            else roRobot.PickMenuItem(uCommand, kfnRead);
            oLauncher.Events()->getFeatureServices()->ProcessEvent(EventWithFeatureNotification(
                EventId(static_cast<DM::EventEnum>(21026)),
                Path(kstrContext + u"/kvnd-effective-col/media-col/kvnd-media-size-option"), hDlg));
          },
          true);
      oLauncher.Events()->getPopupLauncher()->doLaunchDialog(
          k.iDialog, oModel.Model().GetListOfFeatures(Path(kstrContext)), nullptr, nullptr);
      EXPECT_EQ(oLauncher.m_cShown, 1);
      if (iPass == 0) {
        ASSERT_NE(uCommand, 0u);
        ASSERT_NE(uCommand, static_cast<UINT>(-1));
      } else {
        EXPECT_EQ(oModel.Option(kstrContext + k.pszSetting), k.iValue);
      }
    }
  }
}

}  // namespace paperdialogs_test
