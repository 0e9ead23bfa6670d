// The message dialog (247) of the apply check shows the text the check left
// in its feature, and the walk's source builds the definition's dialogs.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "../../GuiDll/tests/PanelkitTestModel.h"
#include "../../../testsupport/RecordedReports.h"
#include "DialogRobot.h"
#include "PlatformProcess.h"
#include "SetOfSettingIds.h"
#include "StringFeatureRef.h"
#include "UIData.h"
#include "UIDataDrivenStringGenerator.h"
#include "UIDialogProcedure.h"
#include "UIDoNotShowProcessor.h"
#include "UIEventProcessor.h"
#include "UIMessageManager.h"
#include "UIPopupLauncher.h"
#include "UIServices.h"
#include "UiWindows.h"

namespace DM = DataModelIds;

namespace messagedialogtest {

// A launcher over the sample definitions.
class Launching {
 public:
  Launching(paneltest::UiModelFixture& roFixture, DataModelManager& roModel)
      : m_oData(UIMODE_DOCUMENT_PROPERTIES, DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE, WORKFLOW_DEFAULT, CXString(),
                Application::APP_DEFAULTS_CONTEXT),
        m_oStrings(&roModel, &roFixture.Loader(), &roFixture.Product()),
        m_oLauncher(&m_oMessages,
                    reinterpret_cast<HINSTANCE>(
                        plat::GetModuleOfAddress(reinterpret_cast<const void*>(&DialogProcedure))),
                    &roModel, &m_oStrings, &roFixture.Product(), &m_oData, nullptr, &m_oServices, nullptr,
                    UIMODE_DOCUMENT_PROPERTIES),
        m_oEvents(&m_oLauncher, &roModel, &roFixture.Product(), &m_oStrings) {
    m_oLauncher.setEventProcessor(&m_oEvents);
  }
  UIPopupLauncher& Launcher() { return m_oLauncher; }
  UIEventProcessor& Events() { return m_oEvents; }

 private:
  UIData m_oData;
  UIServices m_oServices;
  UIMessageManager m_oMessages;
  UIDataDrivenStringGenerator m_oStrings;
  UIPopupLauncher m_oLauncher;
  UIEventProcessor m_oEvents;
};

}  // namespace messagedialogtest

using namespace messagedialogtest;

TEST(UIMessageDialogTest, TheMessageDialogShowsTheTextOfItsFeature) {
  paneltest::UiModelFixture oFixture(DM::VAL_SETTINGS_MODE_APP_DEFAULTS_CONTEXT,
                                     {DM::FEAT_PRIV_UI_PASSCODE_REQUIRED_MSG});
  DataModelManager& roModel = oFixture.Build();
  roModel.GetStringFeature(SettingIdentifier(DM::FEAT_PRIV_UI_PASSCODE_REQUIRED_MSG))
      .SetValue(CXString(u"Type a name for the saved job."));
  Launching oLaunch(oFixture, roModel);
  plat::DialogRobot robot;
  std::vector<std::u16string> vTexts;
  std::u16string strCaption;
  robot.OnDialogShown([&](HWND hDlg, UINT) {
    strCaption = robot.Text(hDlg);
    for (HWND h = GetWindow(hDlg, GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT)) vTexts.push_back(robot.Text(h));
    robot.CloseBox(hDlg);
  });
  oLaunch.Events().displayDialog(247, roModel.GetFeatures(), nullptr);
  EXPECT_EQ(strCaption, recordedreports::Str(TextResourceLoader::LoadStringW(1657)));
  bool fShown = false;
  for (const std::u16string& kr : vTexts) fShown = fShown || kr == u"Type a name for the saved job.";
  EXPECT_TRUE(fShown);
}

TEST(UIMessageDialogTest, ItsOKButtonClosesTheMessageDialog) {
  paneltest::UiModelFixture oFixture(DM::VAL_SETTINGS_MODE_APP_DEFAULTS_CONTEXT,
                                     {DM::FEAT_PRIV_UI_PASSCODE_REQUIRED_MSG});
  DataModelManager& roModel = oFixture.Build();
  Launching oLaunch(oFixture, roModel);
  plat::DialogRobot robot;
  bool fFound = false, fClosedByTheButton = false;
  robot.OnDialogShown([&](HWND hDlg, UINT) {
    for (HWND h = GetWindow(hDlg, GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT)) {
      if (robot.Text(h) != u"OK") continue;
      fFound = true;
      robot.Click(hDlg, GetDlgCtrlID(h));
      fClosedByTheButton = !IsWindowVisible(hDlg);
      break;
    }
    if (IsWindowVisible(hDlg)) robot.CloseBox(hDlg);
  });
  EXPECT_TRUE(oLaunch.Events().displayDialog(247, roModel.GetFeatures(), nullptr)) << "closed with OK";
  EXPECT_TRUE(fFound);
  EXPECT_TRUE(fClosedByTheButton);
}

TEST(UIMessageDialogTest, TheWalksSourceBuildsTheDefinitionsDialogsWithoutShowingThem) {
  paneltest::UiModelFixture oFixture(DM::VAL_SETTINGS_MODE_APP_DEFAULTS_CONTEXT,
                                     {DM::FEAT_PRIV_UI_PASSCODE_REQUIRED_MSG});
  DataModelManager& roModel = oFixture.Build();
  Launching oLaunch(oFixture, roModel);
  UIReachableDialogSource oSource(oLaunch.Launcher());
  plat::DialogRobot robot;
  int cShown = 0;
  robot.OnDialogShown([&](HWND hDlg, UINT) {
    ++cShown;
    robot.CloseBox(hDlg);
  });
  SetOfSettingIds oSettings;
  std::set<int32_t> oDialogs, oSheets;
  EXPECT_TRUE(oSource.collectFromDialog(247, roModel.GetFeatures(), oSettings, oDialogs, oSheets));
  EXPECT_TRUE(oSource.collectFromDialog(66, roModel.GetFeatures(), oSettings, oDialogs, oSheets));
  recordedreports::ClearReports();
  EXPECT_FALSE(oSource.collectFromDialog(999, roModel.GetFeatures(), oSettings, oDialogs, oSheets));
  EXPECT_EQ(recordedreports::CountReports(u"Requested dialog ID not found."), 1u);
  EXPECT_FALSE(oSource.collectFromSheet(999, roModel.GetFeatures(), oSettings, oDialogs, oSheets));
  EXPECT_TRUE(oSource.collectFromSheet(28, roModel.GetFeatures(), oSettings, oDialogs, oSheets));
  EXPECT_EQ(cShown, 0);
  EXPECT_TRUE(oDialogs.empty());
}
