// The colour, colour-by-words, black-and-white and custom colour pages of
// the definition records, shown through the pop-up launcher and saved as
// PNG: the molecules are there, and the preview on the saved page follows
// the sliders and the sentences.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../Handlers/tests/HandlerDialogLauncher.h"
#include "../../Handlers/tests/HandlerTestModel.h"
#include "GdiSurface.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "StringFeatureRef.h"
#include "../../MoleculesGeneric/tests/PickOneTestPage.h"
#include "UIBWAdjustmentImageMolecule.h"
#include "UIColorCorrectionMenuMolecule.h"
#include "UIControlIdGenerator.h"
#include "UIDescriptors.h"
#include "UIServices.h"
#include "TextResourceLoader.h"
#include "UINaturalLanguageListMolecule.h"
#include "UINaturalLanguageColorHandler.h"
#include "UIColorAdjustmentImageMolecule.h"
#include "UIDefinitionRecords.h"
#include "UIEventIds.h"
#include "UIExceptionsAndInsertsDataSource.h"
#include "UiMenus.h"
#include "UiPainting.h"
#include "UiWindows.h"
#include "User.h"
#include "OrdanUtilities.h"

namespace DM = DataModelIds;

namespace colorpages_test {

using namespace handlertest;

// A colour printer's job with everything the four pages show.
class ColorPagesModel {
 public:
  // The sample indexes and the last correction are static members, so a choice made on one page
  // would carry over to the next test. Constructing a model resets them, and a test that wants
  // another sample has to set it afterwards.
  ColorPagesModel() {
    UIColorAdjustmentImageMolecule::s_iLastCorrection = DM::VAL_UNSPECIFIED;
    UIColorAdjustmentImageMolecule::s_iSharedMimicIndex = 0;
    UIBWAdjustmentImageMolecule::s_iSharedMimicIndex = 0;
    m_oModel.Build([](SourceDataIntegratorInterfaces& ro) {
      Supported(ro, u"", {u"adjust-lightness", u"adjust-contrast", u"adjust-saturation", u"adjust-cyan-red",
                          u"adjust-magenta-green", u"adjust-yellow-blue", u"color-adjustment-set",
                          u"kvnd-color-output-correction", u"natural-language-adjustment-col",
                          u"natural-language-adjustment-version", u"kvnd-color-mimic-show-preview",
                          u"kvnd-priv-nl-color-mode", u"kvnd-priv-ui-color-type",
                          u"kvnd-priv-ui-custom-highlight-color-red", u"kvnd-priv-ui-custom-highlight-color-green",
                          u"kvnd-priv-ui-custom-highlight-color-blue", u"kvnd-priv-ui-custom-highlight-color-hue",
                          u"kvnd-priv-ui-custom-highlight-color-sat", u"kvnd-priv-ui-custom-highlight-color-val"});
      Supported(ro, u"natural-language-adjustment-col", {u"natural-language-adjustment-string"});
      // The six adjustments share one range, so the lightness of 40 used by the tests lies within
      // its limit of 50.
      for (const char16_t* psz : {u"adjust-lightness", u"adjust-contrast", u"adjust-saturation", u"adjust-cyan-red",
                                  u"adjust-magenta-green", u"adjust-yellow-blue"})
        ro.GetCapabilitiesIntegrator().AddIntegerRangeCapability(Path(psz), -50, 50);
      // The ranges differ by component: red, green and blue end at 255, hue at 360, saturation and
      // value at 100.
      ro.GetCapabilitiesIntegrator().AddIntegerRangeCapability(Path(u"kvnd-priv-ui-custom-highlight-color-red"), 0, 255);
      ro.GetCapabilitiesIntegrator().AddIntegerRangeCapability(Path(u"kvnd-priv-ui-custom-highlight-color-green"), 0, 255);
      ro.GetCapabilitiesIntegrator().AddIntegerRangeCapability(Path(u"kvnd-priv-ui-custom-highlight-color-blue"), 0, 255);
      ro.GetCapabilitiesIntegrator().AddIntegerRangeCapability(Path(u"kvnd-priv-ui-custom-highlight-color-hue"), 0, 360);
      ro.GetCapabilitiesIntegrator().AddIntegerRangeCapability(Path(u"kvnd-priv-ui-custom-highlight-color-sat"), 0, 100);
      ro.GetCapabilitiesIntegrator().AddIntegerRangeCapability(Path(u"kvnd-priv-ui-custom-highlight-color-val"), 0, 100);
      // srgb, vivid-rgb, none, grey scale, automatic, the custom correction.
      NumOptions(ro, u"color-adjustment-set",
                 {DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SRGB, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_VIVID_RGB, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_NONE, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_MONOCHROME_GRAYSCALE,
                  DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_AUTOMATIC, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_CUSTOM_COLOR_CORRECTION},
                 DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SRGB);
      NumOptions(ro, u"kvnd-color-output-correction", {DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SRGB, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_VIVID_RGB}, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SRGB);
      // The basic mode is the starting value, which is why the colour page is expected to open
      // with its basic group shown and the balance sliders hidden.
      NumOptions(ro, u"kvnd-priv-nl-color-mode",
                 {DM::VAL_PRIV_NL_COLOR_MODE_BASIC, DM::VAL_PRIV_NL_COLOR_MODE_ADVANCED},
                 DM::VAL_PRIV_NL_COLOR_MODE_BASIC);
      // Starting with this type is what makes the custom colour page show R, G and B and keep H, S
      // and V hidden.
      NumOptions(ro, u"kvnd-priv-ui-color-type",
                 {DM::VAL_PRIV_UI_COLOR_TYPE_SRGB, DM::VAL_PRIV_UI_COLOR_TYPE_HSV},
                 DM::VAL_PRIV_UI_COLOR_TYPE_SRGB);
    }, {&m_oHandler});
  }
  DataModelManager& Dm() { return m_oModel.Model(); }
  // The job's feature list is the path the launcher gets, so the pages opened with it read and
  // change the job's own settings.
  ListOfFeaturesRef Job() { return Dm().GetListOfFeatures(SettingIdentifier(DM::FEAT_JOB)); }
  void SetInt(const char16_t* psz, int i) { Dm().GetIntegerFeature(Path(psz)).SetValue(i); }
  // Appends one sentence; a second call would add another rather than replace it. The string holds
  // colour, amount and adjustment, each led by a colon, as in ":red colors:a lot more:vivid".
  void Sentence(const char16_t* psz) {
    // The collection is marked as specified before it gets its string. The delete test relies on
    // the reverse as well: once its only sentence is removed, the collection has to be unspecified
    // again.
    Dm().GetFeature(Path(u"natural-language-adjustment-col"))->SetIsSpecified(true, false);
    Dm().GetListOfValues(Path(u"natural-language-adjustment-col/natural-language-adjustment-string"))
        .CreateStringFeature()
        .SetValue(CXString(psz));
  }
  // Declared before the handler, which is built from its product. Both members exist by the time
  // the constructor body passes the handler to Build.
  HandlerModel m_oModel;
  // The colour-by-words menus' features.
  UINaturalLanguageColorHandler m_oHandler{m_oModel.Product()};
};

// The preview: the child window that lies inside another one (the picture
// around it).
HWND PreviewOf(HWND hDlg) {
  // EnumChildWindows also visits the children of children, so the list holds all descendants of
  // the dialog with their screen rectangles. The order is that of the enumeration, and the first
  // match wins.
  std::vector<std::pair<HWND, RECT>> v;
  EnumChildWindows(
      hDlg,
      [](HWND h, LPARAM l) -> BOOL {
        RECT rc{};
        GetWindowRect(h, &rc);
        // A window without area is left out, since it could lie inside another one and be mistaken
        // for the preview.
        if (rc.right > rc.left && rc.bottom > rc.top) reinterpret_cast<std::vector<std::pair<HWND, RECT>>*>(l)->emplace_back(h, rc);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&v));
  // The comparison is strict on all four sides. A window from 10 to 90 within one from 0 to 100
  // matches, but one that shares an edge does not, and no window can match itself. Without a match
  // the result is null, which the page test reads as a page with no preview.
  for (const auto& krInner : v)
    for (const auto& krOuter : v)
      if (krInner.second.left > krOuter.second.left && krInner.second.top > krOuter.second.top &&
          krInner.second.right < krOuter.second.right && krInner.second.bottom < krOuter.second.bottom)
        return krInner.first;
  return nullptr;
}

// The pixels of one window as the saved page shows them (0x00BBGGRR).
struct SavedPixels {
  // Filled row by row from the top left, so when two pages have previews of the same size, one
  // index means the same pixel in both.
  std::vector<COLORREF> v;
  // Stays false when the PNG could not be written or read or the page has no preview. Tests have
  // to check it, because an empty result also has a mean of 0, just like a black picture.
  bool fSaved = false;
  // A COLORREF keeps red in its lowest byte: 0x00204060 gives red 96, green 64 and blue 32.
  static int R(COLORREF c) { return static_cast<int>(c & 0xFF); }
  static int G(COLORREF c) { return static_cast<int>((c >> 8) & 0xFF); }
  static int B(COLORREF c) { return static_cast<int>((c >> 16) & 0xFF); }
  // Averages the three channels of a pixel and then all pixels, on a scale from 0 to 255. The
  // pixel 0x00204060 counts as (96 + 64 + 32) / 3 = 64. An empty picture gives 0 instead of a
  // division by zero.
  double Mean() const {
    double d = 0;
    for (COLORREF c : v) d += (R(c) + G(c) + B(c)) / 3.0;
    return v.empty() ? 0 : d / static_cast<double>(v.size());
  }
};

// The page launched, the preview's pixels read from its PNG; the PNG stays
// as <name>.png in ORDAN_TEST_PNG_DIR when that is set.
SavedPixels ShowAndSave(ColorPagesModel& ro, int iDialog, const std::string& krstrName,
                        std::u16string* pstrCaption = nullptr) {
  DialogLauncher oLauncher(ro.Dm(), ro.m_oModel.Product());
  const char* kpszFolder = std::getenv("ORDAN_TEST_PNG_DIR");
  // The temporary name carries the process id, so test processes running side by side do not
  // overwrite each other's picture. In the folder set by the variable the name stays plain, and a
  // later run replaces the file.
  const std::string kstrPng = kpszFolder != nullptr ? std::string(kpszFolder) + "/" + krstrName + ".png"
                                                    : ::testing::TempDir() + krstrName + "-" + std::to_string(getpid()) + ".png";
  SavedPixels o;
  // The callback runs while the dialog is up, inside doLaunchDialog below, so the locals it
  // captures by reference are still alive.
  oLauncher.AnswerWith(
      [&](HWND hDlg, plat::DialogRobot&) {
        // Leaving early keeps fSaved false; the callback makes no assertion itself, so the caller
        // has to.
        if (!plat::SaveWindowTreePng(hDlg, kstrPng)) return;
        const std::shared_ptr<GdiSurface> ksp = GdiSurface::ReadPng(kstrPng.c_str());
        const HWND khPreview = PreviewOf(hDlg);
        if (!ksp || khPreview == nullptr) return;
        o.fSaved = true;
        RECT rcDlg{}, rc{};
        GetWindowRect(hDlg, &rcDlg);
        GetWindowRect(khPreview, &rc);
        // GetWindowRect gives screen positions while the picture starts at the dialog's corner, so
        // that corner is subtracted. With the dialog at x 100 and a preview from 130 to 150,
        // columns 30 to 49 are read. The mask drops the top byte, leaving only the three colour
        // channels.
        for (int y = rc.top - rcDlg.top; y < rc.bottom - rcDlg.top; ++y)
          for (int x = rc.left - rcDlg.left; x < rc.right - rcDlg.left; ++x) o.v.push_back(ksp->GetPixel(x, y) & 0xFFFFFF);
      },
      true);
  oLauncher.Events()->getPopupLauncher()->doLaunchDialog(iDialog, ro.Job(), nullptr, nullptr);
  EXPECT_EQ(oLauncher.m_cShown, 1);
  if (pstrCaption != nullptr) *pstrCaption = oLauncher.m_strCaption;
  // Removes the file only when it went to the temporary folder; pictures asked for through the
  // variable are kept.
  if (kpszFolder == nullptr) std::remove(kstrPng.c_str());
  return o;
}

TEST(UIColorPagesTest, EachPageIsFoundByNumberWithItsMolecules) {
  const struct {
    int iDialog;
    std::u16string strCaption;
    std::vector<std::u16string> vShown;   // captions of controls shown
    std::vector<std::u16string> vHidden;  // ... and of controls there but hidden
    bool fPreview;
  } kaCases[] = {
      // The basic group shows; the advanced one's balance sliders wait.
      {371, u"Color Options", {u"Color Correction...", u"< Previous", u"Next >", u"Standard", u"Vivid", u"None", u"Lightness", u"Contrast", u"Saturation"},
       {u"Cyan - Red", u"Magenta - Green", u"Yellow - Blue"}, true},
      {372, u"Color by Words",
       {u"Choose colors", u"Choose an Amount", u"Choose an Adjustment", u"Delete", u"Move Up", u"Move Down"},
       {u"New Sentence"},
       false},
      {373, u"Black and White Options", {u"< Previous", u"Next >", u"Lightness", u"Contrast"}, {}, true},
      // RGB: the HSV group waits.
      {374, u"Custom Color", {u"RGB", u"HSV", u"R:", u"G:", u"B:"}, {u"H:", u"S:", u"V:"}, false},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.iDialog);
    ColorPagesModel o;
    DialogLauncher oLauncher(o.Dm(), o.m_oModel.Product());
    std::vector<std::u16string> vMissing;
    bool fPreview = false;
    std::u16string strTip;
    oLauncher.AnswerWith(
        [&](HWND hDlg, plat::DialogRobot& roRobot) {
          // FindControl gives 0 for a caption that is not there, so the visibility test runs only
          // for controls that were found.
          for (const std::u16string& krs : k.vShown)
            if (DialogLauncher::FindControl(hDlg, krs) == 0 || !IsWindowVisible(GetDlgItem(hDlg, DialogLauncher::FindControl(hDlg, krs))))
              vMissing.push_back(krs);
          // A hidden control still has to exist: a missing caption counts as an error here just as
          // a visible one does, so a group that was never built cannot pass as hidden.
          for (const std::u16string& krs : k.vHidden)
            if (DialogLauncher::FindControl(hDlg, krs) == 0 || IsWindowVisible(GetDlgItem(hDlg, DialogLauncher::FindControl(hDlg, krs))))
              vMissing.push_back(krs);
          fPreview = PreviewOf(hDlg) != nullptr;
          // Kept as color-page-<number>.png in ORDAN_TEST_PNG_DIR when that is set.
          if (const char* kpszFolder = std::getenv("ORDAN_TEST_PNG_DIR"))
            plat::SaveWindowTreePng(hDlg, std::string(kpszFolder) + "/color-page-" + std::to_string(k.iDialog) + ".png");
          // The preview's tip is text 4945.
          if (fPreview)
            strTip = roRobot.ToolText(DialogLauncher::FindClass(hDlg, u"tooltips_class32"), PreviewOf(hDlg));
        },
        true);
    oLauncher.Events()->getPopupLauncher()->doLaunchDialog(k.iDialog, o.Job(), nullptr, nullptr);
    EXPECT_EQ(oLauncher.m_cShown, 1);
    EXPECT_EQ(oLauncher.m_strCaption, k.strCaption);
    // One list gathers both kinds of error, captions missing and captions shown or hidden wrongly;
    // the message gives just their number.
    EXPECT_TRUE(vMissing.empty()) << vMissing.size() << " captions missing or shown otherwise";
    EXPECT_EQ(fPreview, k.fPreview);
    if (k.fPreview) {
      // The expected tip is loaded from the same text source the page uses, so the check does not
      // depend on the wording.
      EXPECT_EQ(strTip, std::u16string(TextResourceLoader::LoadStringW(4945).GetLpcwstr()));
    }
  }
}

TEST(UIColorPagesTest, RaisingLightnessRaisesTheSavedPreviewsMeanPixel) {
  // Two separate models are used, so the lightness is the only setting in which the two pages
  // differ.
  ColorPagesModel oPlain;
  const SavedPixels koPlain = ShowAndSave(oPlain, 371, "color-page-plain");
  ColorPagesModel oLight;
  oLight.SetInt(u"adjust-lightness", 40);
  const SavedPixels koLight = ShowAndSave(oLight, 371, "color-page-lighter");
  ASSERT_TRUE(koPlain.fSaved);
  ASSERT_TRUE(koLight.fSaved);
  ASSERT_EQ(koPlain.v.size(), koLight.v.size());
  // The margin of 5 on the 0 to 255 scale keeps a rounding difference from passing as a brighter
  // picture.
  EXPECT_GT(koLight.Mean(), koPlain.Mean() + 5.0);
  // The black-and-white page too, in grey.
  ColorPagesModel oGrey;
  const SavedPixels koGrey = ShowAndSave(oGrey, 373, "bw-page-plain");
  ColorPagesModel oGreyLight;
  // The same adjust-lightness feature drives this page, so no separate setting is needed for black
  // and white.
  oGreyLight.SetInt(u"adjust-lightness", 40);
  const SavedPixels koGreyLight = ShowAndSave(oGreyLight, 373, "bw-page-lighter");
  ASSERT_TRUE(koGrey.fSaved);
  ASSERT_TRUE(koGreyLight.fSaved);
  EXPECT_GT(koGreyLight.Mean(), koGrey.Mean() + 5.0);
  // Equal red, green and blue in each pixel is what makes the picture grey; the loop stops at the
  // first pixel with a tint.
  for (COLORREF c : koGrey.v) {
    ASSERT_EQ(SavedPixels::R(c), SavedPixels::G(c));
    ASSERT_EQ(SavedPixels::G(c), SavedPixels::B(c));
  }
}

TEST(UIColorPagesTest, LessVividRedsLowerTheChromaOfRedPixelsAndLeaveBlueOnes) {
  // Every sample until one shows both red and blue pixels.
  for (int iMimic = 0; iMimic < 15; ++iMimic) {
    SCOPED_TRACE(iMimic);
    ColorPagesModel oPlain;
    UIColorAdjustmentImageMolecule::s_iSharedMimicIndex = iMimic;
    // The sample is stored in the registry as well as in the static index. Building the second
    // model below resets the static index to 0, so the stored value is what keeps both pages on
    // the same sample.
    User(CXString(u"PrinterDriver"))
        .StoreUserDataLongInRegistry(OrdanUtilities::ConvertPrinterNameToRegistryKey(CXString(), nullptr),
                                     CXString(u"MimicIndex"), false, iMimic, false);
    const SavedPixels koPlain = ShowAndSave(oPlain, 371, "color-page-mimic-" + std::to_string(iMimic));
    ColorPagesModel oWords;
    oWords.Sentence(u":red colors:a lot less:vivid");
    const SavedPixels koWords = ShowAndSave(oWords, 371, "color-page-less-vivid-reds-" + std::to_string(iMimic));
    ASSERT_TRUE(koPlain.fSaved);
    ASSERT_TRUE(koWords.fSaved);
    ASSERT_EQ(koPlain.v.size(), koWords.v.size());
    // Sums over all red pixels are compared, so a single pixel that changes little does not decide
    // the result.
    double dRedBefore = 0, dRedAfter = 0;
    int cRed = 0, cBlue = 0, cBlueKept = 0;
    for (size_t i = 0; i < koPlain.v.size(); ++i) {
      const COLORREF kc = koPlain.v[i], kcAfter = koWords.v[i];
      const int kiR = SavedPixels::R(kc), kiG = SavedPixels::G(kc), kiB = SavedPixels::B(kc);
      // Chroma is taken as the largest channel minus the smallest: red 200, green 40 and blue 60
      // give 160, and a grey pixel gives 0.
      const auto kChroma = [](COLORREF c) {
        return std::max({SavedPixels::R(c), SavedPixels::G(c), SavedPixels::B(c)}) -
               std::min({SavedPixels::R(c), SavedPixels::G(c), SavedPixels::B(c)});
      };
      // Red has to lead both other channels by more than 80, so 200, 100, 90 counts and 200, 130,
      // 90 does not. The plain page decides, which means a pixel stays in the sum even if the
      // sentence leaves it too pale to pass this test.
      if (kiR > kiG + 80 && kiR > kiB + 80) {
        ++cRed;
        dRedBefore += kChroma(kc);
        dRedAfter += kChroma(kcAfter);
      }
      if (kiB > kiR + 80 && kiB > kiG + 80) {
        ++cBlue;
        // A blue pixel counts as kept when no channel moved by more than 2, which allows for
        // rounding in the drawing.
        if (std::abs(SavedPixels::B(kcAfter) - kiB) <= 2 && std::abs(SavedPixels::R(kcAfter) - kiR) <= 2 &&
            std::abs(SavedPixels::G(kcAfter) - kiG) <= 2)
          ++cBlueKept;
      }
    }
    // A sample with fewer than 20 pixels of either colour proves too little, and the next one is
    // tried.
    if (cRed < 20 || cBlue < 20) continue;
    // The total has to fall by more than a fifth: a sum of 1000 must end below 800.
    EXPECT_LT(dRedAfter, dRedBefore * 0.8);
    EXPECT_EQ(cBlueKept, cBlue);
    // The first sample with enough of both colours decides the test. If none of the 15 has them,
    // the failure after the loop is reached, so the test cannot pass without a comparison.
    return;
  }
  ADD_FAILURE() << "no sample shows red and blue pixels";
}

// The colour-by-words page: the stored sentence is listed; Delete waits for
// a selection, then removes the selected sentence.
TEST(UIColorPagesTest, TheColourByWordsPagesDeleteButtonWaitsForASelectionAndRemovesTheSentence) {
  ColorPagesModel o;
  o.Sentence(u":red colors:a lot more:vivid");
  DialogLauncher oLauncher(o.Dm(), o.m_oModel.Product());
  // The starting values are the opposite of what is expected, or -1 for the counts. If the
  // callback leaves early or never runs, the checks after the dialog fail.
  struct Seen {
    bool fDeleteAtFirst = true, fDeleteSelected = false, fNewShown = true;
    LRESULT lRows = -1, lRowsAfter = -1;
  } oSeen;
  oLauncher.AnswerWith(
      [&](HWND hDlg, plat::DialogRobot& roRobot) {
        const int kiDelete = DialogLauncher::FindControl(hDlg, u"Delete");
        const HWND khList = DialogLauncher::FindClass(hDlg, u"ListBox");
        if (kiDelete == 0 || khList == nullptr) return;
        // The robot addresses controls by id, while FindClass returns a window, so the list's id
        // is looked up first.
        const int kiList = GetDlgCtrlID(khList);
        oSeen.lRows = SendMessageW(khList, LB_GETCOUNT, 0, 0);
        // Read before anything is picked; after the pick below, the button's first state can no
        // longer be seen.
        oSeen.fDeleteAtFirst = roRobot.IsEnabled(hDlg, kiDelete);
        // No colour chosen yet: the new-sentence button waits hidden.
        oSeen.fNewShown = roRobot.IsVisible(hDlg, DialogLauncher::FindControl(hDlg, u"New Sentence"));
        // Row 0 is the stored sentence, the only one in the list.
        roRobot.Pick(hDlg, kiList, 0);
        oSeen.fDeleteSelected = roRobot.IsEnabled(hDlg, kiDelete);
        roRobot.Click(hDlg, kiDelete);
        // Counted while the dialog is still open, so this shows that the list itself was updated
        // and not just the model.
        oSeen.lRowsAfter = SendMessageW(khList, LB_GETCOUNT, 0, 0);
      },
      true);
  oLauncher.Events()->getPopupLauncher()->doLaunchDialog(372, o.Job(), nullptr, nullptr);
  EXPECT_EQ(oSeen.lRows, 1);  // the stored sentence
  EXPECT_FALSE(oSeen.fDeleteAtFirst);
  EXPECT_FALSE(oSeen.fNewShown);
  EXPECT_TRUE(oSeen.fDeleteSelected);
  EXPECT_EQ(oSeen.lRowsAfter, 0);
  // Deleting the last sentence must not leave an empty but specified collection in the job.
  EXPECT_FALSE(o.m_oModel.Specified(u"natural-language-adjustment-col"));
}

// Its menu buttons open the component menus: the colours first, the amount
// waiting for a colour.
TEST(UIColorPagesTest, TheColourByWordsMenuButtonsOpenTheComponentMenus) {
  ColorPagesModel o;
  DialogLauncher oLauncher(o.Dm(), o.m_oModel.Product());
  // Neither starting value is the expected one, so a callback that finds no button makes the test
  // fail.
  int cColourEntries = -1;
  bool fAmountEnabled = true;
  oLauncher.AnswerWith(
      [&](HWND hDlg, plat::DialogRobot& roRobot) {
        const int kiColours = DialogLauncher::FindControl(hDlg, u"Colors...");
        // Read before the colours button is clicked, with no colour chosen, as the amount button
        // must then be disabled.
        fAmountEnabled = roRobot.IsEnabled(hDlg, DialogLauncher::FindControl(hDlg, u"Amount..."));
        if (kiColours == 0) return;
        // The handler for the menu is set before the click, because the click opens the menu and
        // does not come back until the menu is closed. The entries are counted while the menu
        // exists, and nothing is chosen.
        roRobot.DismissMenu([&](HMENU h) { cColourEntries = GetMenuItemCount(h); });
        roRobot.Click(hDlg, kiColours);
      },
      true);
  oLauncher.Events()->getPopupLauncher()->doLaunchDialog(372, o.Job(), nullptr, nullptr);
  EXPECT_EQ(cColourEntries, 16);  // every colour region but white, which one controller family alone offers
  EXPECT_FALSE(fAmountEnabled);
}

// The colour page's correction button opens the correction menu.
TEST(UIColorPagesTest, TheCorrectionButtonOpensTheCorrectionMenu) {
  ColorPagesModel o;
  DialogLauncher oLauncher(o.Dm(), o.m_oModel.Product());
  // Stays -1 when the button is not found or its menu does not open, which the final count then
  // reports.
  int cEntries = -1;
  oLauncher.AnswerWith(
      [&](HWND hDlg, plat::DialogRobot& roRobot) {
        const int kiButton = DialogLauncher::FindControl(hDlg, u"Color Correction...");
        if (kiButton == 0) return;
        // Set before the click for the same reason as with the colour menu: once the menu is open,
        // it has to be closed from within.
        roRobot.DismissMenu([&](HMENU h) { cEntries = GetMenuItemCount(h); });
        roRobot.Click(hDlg, kiButton);
      },
      true);
  oLauncher.Events()->getPopupLauncher()->doLaunchDialog(371, o.Job(), nullptr, nullptr);
  // Its header, the standard correction and the two appended ones the
  // printer honours (not grey scale, automatic or the custom one), a
  // separator and the listed custom correction.
  EXPECT_EQ(cEntries, 6);
}

// The pages' previous and next buttons step through the samples, wrapping
// at the ends: next on black-and-white sample 8 shows 0, previous on colour
// sample 0 shows 14; the choice is remembered.
TEST(UIColorPagesTest, PreviousAndNextStepThroughTheSamplesAndWrap) {
  // The first two cases cross an end: 8 is the last black-and-white sample and 14 the last colour
  // one. The third is a plain step from 3 to 4.
  const struct {
    int iDialog;
    const char16_t* pszButton;
    int iFrom, iTo;
    const char16_t* pszValue;
  } kaCases[] = {{373, u"Next >", 8, 0, u"MonoMimicIndex"}, {371, u"< Previous", 0, 14, u"MimicIndex"},
                 {371, u"Next >", 3, 4, u"MimicIndex"}};
  // Made from an empty printer name; the same key is used to store the start and to read the
  // result, so both refer to one entry.
  const CXString kcsKey = OrdanUtilities::ConvertPrinterNameToRegistryKey(CXString(), nullptr);
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.iDialog);
    ColorPagesModel o;
    // The starting sample goes into the registry, not into the static index, which the model's
    // constructor has just set to 0. A step from 8 or 3 therefore shows that the page reads the
    // stored value.
    User(CXString(u"PrinterDriver")).StoreUserDataLongInRegistry(kcsKey, CXString(k.pszValue), false, k.iFrom, false);
    DialogLauncher oLauncher(o.Dm(), o.m_oModel.Product());
    oLauncher.Answer({k.pszButton}, true);
    oLauncher.Events()->getPopupLauncher()->doLaunchDialog(k.iDialog, o.Job(), nullptr, nullptr);
    // Without this a mistyped or missing button caption would look like a step that did not
    // happen.
    EXPECT_TRUE(oLauncher.m_fAllFound);
    // Each page kind has its own static index and its own registry value, so the black-and-white
    // choice does not move the colour one.
    const int kiShared = k.iDialog == 373 ? UIBWAdjustmentImageMolecule::s_iSharedMimicIndex
                                          : UIColorAdjustmentImageMolecule::s_iSharedMimicIndex;
    EXPECT_EQ(kiShared, k.iTo);
    // The default of -1 is no valid sample, so a value that was not stored fails the comparison.
    EXPECT_EQ(User(CXString(u"PrinterDriver")).GetUserDataLongFromRegistry(kcsKey, CXString(k.pszValue), -1, false), k.iTo);
  }
}

// The molecule record of the given kind in a document dialog's column.
const UIMoleculeRecord* PageMolecule(int iDialog, int iKind) {
  // Walks the dialogs of one mode and returns the first molecule of the kind, looking only at the
  // columns' own molecules and not at their children. The result points into the definition
  // records, so it must not be deleted. An unknown mode, dialog or kind gives null.
  const UIModeRecord* kpMode = FindUIModeRecord("M1");
  for (int i = 0; kpMode != nullptr && i < kpMode->iDialogCount; ++i) {
    const UIContainerRecord& krDialog = kpMode->pDialogs[i];
    if (krDialog.iNumber != iDialog) continue;
    for (int c = 0; c < krDialog.iColumnCount; ++c)
      for (int m = 0; m < krDialog.pColumns[c].iMoleculeCount; ++m)
        if (krDialog.pColumns[c].pMolecules[m].iKind == iKind) return &krDialog.pColumns[c].pMolecules[m];
  }
  return nullptr;
}

TEST(UIColorPagesTest, TheCorrectionMenusSectionsAppendWhatThePrinterHonoursAndListTheCustomCorrection) {
  const UIMoleculeRecord* kp = PageMolecule(371, 97);
  ASSERT_NE(kp, nullptr);
  ASSERT_EQ(kp->iControlCount, 1);
  ASSERT_EQ(kp->pControls[0].iKind, 11);
  // The record behind a control is untyped, and the kind decides what it is. Kind 11 carries a
  // menu record, so the kind is asserted just before this cast.
  const auto* kpMenu = static_cast<const UIMenuRecord*>(kp->pControls[0].pKindRecord);
  ASSERT_EQ(kpMenu->iSectionCount, 2);
  EXPECT_EQ(kpMenu->pSections[0].iKind, 1);  // with its header
  // This flag has the menu add the printer's values and filter them. The second section has it
  // off, which is how the custom correction survives: the filter drops 6087 from the first
  // section, and the second lists it outright.
  EXPECT_EQ(kpMenu->pSections[0].bAddCapabilityValues, 1);
  EXPECT_EQ(kpMenu->pSections[0].iItemCount, 1);
  EXPECT_EQ(kpMenu->pSections[1].bAddCapabilityValues, 0);
  ASSERT_EQ(kpMenu->pSections[1].iItemCount, 1);
  EXPECT_EQ(kpMenu->pSections[1].pItems[0].value, 6087u);
  // On the page's printer: the appended corrections without automatic and
  // grey scale; the custom correction because its section lists it.
  ColorPagesModel o;
  UIMoleculeData oData(kp);
  UIControlIdGenerator oIds;
  UIServices oServices;
  pickonetest::TestPage oPage;
  UIColorCorrectionMenuMolecule oMolecule(_UIMoleculeInitStruct{&oData, &oIds, nullptr, &oServices, nullptr, &o.Dm(),
                                                                 nullptr, &o.m_oModel.Product(), o.Dm().GetFeatures(),
                                                                 nullptr});
  EXPECT_EQ(oMolecule.needsToExist(), 1);
  oMolecule.setLocationAndWidth(POINT{10, 10}, 120);
  oMolecule.initialize(oPage.hwnd(), oPage.font(), oPage.font(), nullptr);
  ASSERT_NE(oMolecule.getPopupMenu(), nullptr);
  std::vector<int> vShown;
  // Asks for all six corrections the model offers. 6018 and 6019 have to be missing; 6017 stays,
  // so this product is not handled as the listed one.
  for (int i : {6012, 6015, 6017, 6018, 6019, 6087}) {
    CXString cs;
    if (oMolecule.getPopupMenu()->getItemText(SettingIdentifier(DM::FEAT_DISPLAY_COLOR_CORRECTION), i, cs))
      vShown.push_back(i);
  }
  EXPECT_EQ(vShown, (std::vector<int>{6012, 6015, 6017, 6087}));
  oMolecule.deactivate();
}

// In German the grey-scale offer, the slider marker's tip and the sentence
// formats come from the German library, with the English texts' arguments.
TEST(UIColorPagesTest, InGermanTheColourTextsComeFromTheGermanLibrary) {
  ColorPagesModel o;
  CXString csGerman;
  // The library is looked for below the program's own folder, so the German text pack has to be in
  // place there for the test to run.
  csGerman.Format(u"%sOrdan\\Language Data\\V5.0\\de\\textpack.dll", OrdanUtilities::getModulePath().GetLpcwstr());
  ASSERT_TRUE(TextResourceLoader::Initialize(csGerman, true));
  // Loads the text at each call, so it follows whichever library is in use at that moment.
  const auto kText = [](ULONGLONG ull) { return std::u16string(TextResourceLoader::LoadStringW(ull).GetLpcwstr()); };
  EXPECT_EQ(kText(631), u"Schwarzweiß");
  CXString cs;
  // The argument must suit the placeholder in the loaded text: this one takes a number, the
  // formats below take one, two or three strings.
  cs.Format(TextResourceLoader::LoadStringW(3295).GetLpcwstr(), 12);
  EXPECT_EQ(std::u16string(cs.GetLpcwstr()), u"Einstellung beim Öffnen der Seite: 12");
  cs.Format(TextResourceLoader::LoadStringW(1340).GetLpcwstr(), u"a", u"b", u"c");
  EXPECT_EQ(std::u16string(cs.GetLpcwstr()), u"a b c machen;");
  // Differs from text 1340 only in its ending, a full stop in place of the semicolon; these are
  // the two endings the built sentences are checked for further down.
  cs.Format(TextResourceLoader::LoadStringW(1490).GetLpcwstr(), u"a", u"b", u"c");
  EXPECT_EQ(std::u16string(cs.GetLpcwstr()), u"a b c machen.");
  cs.Format(TextResourceLoader::LoadStringW(290).GetLpcwstr(), u"a");
  EXPECT_EQ(std::u16string(cs.GetLpcwstr()), u"a ... machen");
  cs.Format(TextResourceLoader::LoadStringW(3738).GetLpcwstr(), u"a", u"b");
  EXPECT_EQ(std::u16string(cs.GetLpcwstr()), u"a b ... machen");
  // The offer's dialog takes its title from text 631.
  DialogLauncher oLauncher(o.Dm(), o.m_oModel.Product());
  oLauncher.Answer({}, false);
  // Opened while the German library is in use, since the title is taken when the dialog is shown.
  oLauncher.Events()->getPopupLauncher()->doLaunchDialog(282, o.Job(), nullptr, nullptr);
  EXPECT_EQ(oLauncher.m_strCaption, u"Schwarzweiß");
  // The stored sentence reads in the German format, the last with its full stop.
  o.Sentence(u":red colors:a lot more:vivid");
  const ListOfValuesRef koList =
      o.Dm().GetListOfValues(Path(u"natural-language-adjustment-col/natural-language-adjustment-string"));
  // The last argument says whether the sentence closes the list: true ends it with a full stop,
  // false with a semicolon. The stored string is the same in both calls.
  const std::u16string kstrLast(UINaturalLanguageListMolecule::BuildCBWSentence(koList, 0, true).GetLpcwstr());
  const std::u16string kstrOther(UINaturalLanguageListMolecule::BuildCBWSentence(koList, 0, false).GetLpcwstr());
  // The ending " machen." is 8 characters long with its leading space, hence the 8. Only the
  // ending is compared, as the words before it come from the stored components.
  EXPECT_EQ(kstrLast.substr(kstrLast.size() - 8), u" machen.");
  EXPECT_EQ(kstrOther.substr(kstrOther.size() - 8), u" machen;");
  // The text library is shared by the whole process, so English has to be put back or later tests
  // would look for captions in the wrong language. The checks after the switch are EXPECT and not
  // ASSERT, so a failed one still reaches this line.
  TextResourceLoader::InitializeEnglishFromCurrentModulePath();
}

// The colour page opened over a page override follows that page override's
// adjustments, not the job's: its preview shows the page override's
// lightness, and its sliders and correction are the page override's.
TEST(UIColorPagesTest, OverAPageOverrideThePageShowsThePageOverridesAdjustments) {
  // This test builds its own model instead of a ColorPagesModel, whose constructor would otherwise
  // do this reset.
  UIColorAdjustmentImageMolecule::s_iLastCorrection = DM::VAL_UNSPECIFIED;
  UIColorAdjustmentImageMolecule::s_iSharedMimicIndex = 0;
  HandlerModel o;
  // Has to outlive the use of the model, since its address is passed to Build below.
  UIExceptionsAndInsertsDataSource oPages(o.Product());
  const char16_t* const kapszSliders[] = {u"adjust-lightness", u"adjust-contrast", u"adjust-saturation",
                                          u"adjust-cyan-red", u"adjust-magenta-green", u"adjust-yellow-blue"};
  DataModelManager& ro = o.Build(
      [&](SourceDataIntegratorInterfaces& r) {
        Supported(r, u"", {u"page-overrides", u"color-adjustment-set", u"kvnd-priv-nl-color-mode"});
        Supported(r, u"", {kapszSliders[0], kapszSliders[1], kapszSliders[2], kapszSliders[3], kapszSliders[4],
                           kapszSliders[5]});
        // The override needs the same adjustments declared under its own path; support at job
        // level alone would not cover it.
        Supported(r, u"page-overrides", {u"color-adjustment-set", kapszSliders[0], kapszSliders[1], kapszSliders[2],
                                         kapszSliders[3], kapszSliders[4], kapszSliders[5]});
        for (const char16_t* psz : kapszSliders) {
          r.GetCapabilitiesIntegrator().AddIntegerRangeCapability(Path(psz), -50, 50);
          // Each slider gets its range twice, once for the job and once under the page-overrides
          // prefix, so 40 is a valid lightness in both places.
          r.GetCapabilitiesIntegrator().AddIntegerRangeCapability(Path(std::u16string(u"page-overrides/") + psz), -50, 50);
        }
        NumOptions(r, u"color-adjustment-set", {DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SRGB, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_VIVID_RGB}, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SRGB);
        NumOptions(r, u"page-overrides/color-adjustment-set", {DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SRGB, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_VIVID_RGB},
                   DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SRGB);
        NumOptions(r, u"kvnd-priv-nl-color-mode",
                   {DM::VAL_PRIV_NL_COLOR_MODE_BASIC, DM::VAL_PRIV_NL_COLOR_MODE_ADVANCED},
                   DM::VAL_PRIV_NL_COLOR_MODE_BASIC);
      },
      {&oPages});
  // Creates one page override, so that there is an entry for the temporary collection to stand
  // for.
  ro.GetListOfValues(Path(u"page-overrides")).CreateListOfFeatures();
  // An assertion, because the writes and the second page below depend on the lightness being
  // available in the temporary collection.
  ASSERT_TRUE(o.Supports(u"kvnd-ui-page-overrides-temp-col/adjust-lightness"));
  // The two values are set far apart, 0 for the job and 40 for the override, so a page that reads
  // the wrong one gives a clearly different picture.
  ro.GetIntegerFeature(Path(u"adjust-lightness")).SetValue(0);
  ro.GetIntegerFeature(Path(u"kvnd-ui-page-overrides-temp-col/adjust-lightness")).SetValue(40);
  // Opens the colour page over the given path and returns the mean of its preview. Both calls use
  // the same model, so the path is the only thing that differs between them.
  const auto Mean = [&](const ListOfFeaturesRef& kroPath) {
    DialogLauncher oLauncher(ro, o.Product());
    const std::string kstrPng = ::testing::TempDir() + "color-page-scope-" + std::to_string(getpid()) + ".png";
    SavedPixels oPixels;
    oLauncher.AnswerEach([&](HWND hDlg, plat::DialogRobot&) {
      if (!plat::SaveWindowTreePng(hDlg, kstrPng)) return false;
      const std::shared_ptr<GdiSurface> ksp = GdiSurface::ReadPng(kstrPng.c_str());
      const HWND khPreview = PreviewOf(hDlg);
      if (!ksp || khPreview == nullptr) return false;
      RECT rcDlg{}, rc{};
      GetWindowRect(hDlg, &rcDlg);
      GetWindowRect(khPreview, &rc);
      for (int y = rc.top - rcDlg.top; y < rc.bottom - rcDlg.top; ++y)
        for (int x = rc.left - rcDlg.left; x < rc.right - rcDlg.left; ++x) oPixels.v.push_back(ksp->GetPixel(x, y) & 0xFFFFFF);
      return false;
    });
    oLauncher.Events()->getPopupLauncher()->doLaunchDialog(371, kroPath, nullptr, nullptr);
    // Both calls use the same file name; removing it here means the second call cannot read the
    // picture left by the first.
    std::remove(kstrPng.c_str());
    EXPECT_EQ(oLauncher.m_cShown, 1);
    // A picture that could not be taken leaves the list empty and the mean at 0, which for the
    // job's page would let the final comparison pass.
    EXPECT_FALSE(oPixels.v.empty());
    return oPixels.Mean();
  };
  const double kdJob = Mean(ro.GetListOfFeatures(SettingIdentifier(DM::FEAT_JOB)));
  const double kdPage =
      Mean(ro.GetListOfFeatures(SettingIdentifier(DM::FEAT_UI_PAGE_EXCEPTION_TEMP_COL)));
  // The override's preview has to be brighter by more than 10 on the 0 to 255 scale. A page that
  // fell back to the job's lightness would give about the same mean twice.
  EXPECT_GT(kdPage, kdJob + 10) << "the page override's lightness 40 against the job's 0";
}

}  // namespace colorpages_test
