// The paper dialogs of the definition records, opened through the pop-up
// launcher: each is found by its number, takes its title and shows its
// molecules.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../../Handlers/tests/HandlerDialogLauncher.h"
#include "../../Handlers/tests/HandlerTestModel.h"
#include "Dimension.h"
#include "ListOfFeaturesRef.h"
#include "TextResourceLoader.h"
#include "UiWindows.h"

namespace paperdialogs_test {

using namespace handlertest;

std::u16string PdText(unsigned u) { return static_cast<LPCWSTR>(TextResourceLoader::LoadStringW(u)); }

void CustomSizeFacts(SourceDataIntegratorInterfaces& ro) {
  Supported(ro, u"", {u"kvnd-media-size-custom-width", u"kvnd-media-size-custom-length", u"kvnd-media-size-custom-units",
                      u"kvnd-media-size-custom-name", u"kvnd-priv-mru-custom-size", u"media-col"});
  Supported(ro, u"media-col", {u"media-size"});
  Supported(ro, u"media-col/media-size", {u"x-dimension", u"y-dimension"});
  NumOptions(ro, u"kvnd-media-size-custom-units", {7491, 7492}, 7491);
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

}  // namespace paperdialogs_test
