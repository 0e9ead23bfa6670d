// The copies as a user sets them on the document sheet: the advanced page's
// up-down box and its quick choices, and the layout page's edit. Two items
// of the tree stand for the one count; each change is the count's once,
// and every place that shows the count shows the same.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "CommonPropertySheetUi.h"
#include "DialogRobot.h"
#include "IntegerFeatureRef.h"
#include "PanelkitTestModel.h"
#include "PropertySheets.h"
#include "SheetRobot.h"
#include "UIManager.h"
#include "UiRangeControls.h"
#include "UiTreeView.h"

namespace DM = DataModelIds;

namespace {

// A printer that makes 1 to 999 copies, one by default.
class CopiesPrinter : public DataSource {
 public:
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    FeatureIdList o;
    o.AddFeature(paneltest::F(DM::FEAT_COPIES));
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(), o, true);
    roCaps.AddIntegerRangeCapability(SettingIdentifier(DM::FEAT_COPIES), 1, 999);
    ro.GetDefaultSettings().GetIntegerFeature(FeatureId(DM::FEAT_COPIES)).SetValue(1);
  }
  void UpdateCurrentSettings(FeatureServices&) override {}
};

void PumpCopiesSheetMessages() {
  MSG oMessage{};
  while (PeekMessageW(&oMessage, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&oMessage);
}

using ordantest::WindowText;

// What the sheet shows of the copies: the tree's two items and the layout
// page's edit; and the job's count.
struct CopiesShown {
  std::u16string strSpin, strQuick, strEdit;
  int iModel = 0;
};

bool operator==(const CopiesShown& krA, const CopiesShown& krB) {
  return krA.strSpin == krB.strSpin && krA.strQuick == krB.strQuick && krA.strEdit == krB.strEdit &&
         krA.iModel == krB.iModel;
}

void PrintTo(const CopiesShown& kr, std::ostream* pos) {
  const auto u8 = [](const std::u16string& krstr) { return std::string(krstr.begin(), krstr.end()); };
  *pos << "{tree \"" << u8(kr.strSpin) << "\" / \"" << u8(kr.strQuick) << "\", layout edit \"" << u8(kr.strEdit)
       << "\", job " << kr.iModel << "}";
}

}  // namespace

// Each road to the count changes it once, and the tree's two items and the
// layout page's edit follow: the tree's up-down box, its quick choices, a
// count no quick choice offers (the list then selects none) and the layout
// page's edit typed then left.
TEST(UITvCopiesSheet, TheTreesUpDownItsQuickChoicesAndTheLayoutEditEachSetTheCopiesOnceAndAllShowThem) {
  paneltest::UiModelFixture oFixture(DM::VAL_SETTINGS_MODE_APP_DEFAULTS_CONTEXT);
  ASSERT_TRUE(oFixture.Entered());
  plat::CommonPropertySheetUi oHost;
  ordantest::SheetHost() = &oHost;
  CopiesPrinter oPrinter;
  UIManager oManager(oFixture.Product(), nullptr, UIMODE_DOCUMENT_PROPERTIES, 3, WORKFLOW_DEFAULT,
                     Application::APP_DEFAULTS_CONTEXT);
  std::vector<DataSource*> vSources;
  oManager.addDataSources(vSources);
  vSources.push_back(&oPrinter);
  DataModelManager& roModel = oFixture.Build(vSources);
  oManager.initializeForCPSUI(reinterpret_cast<HANDLE>(0x10002), ordantest::CallSheetHost, roModel, oFixture.Loader(), nullptr,
                              false);
  // The layout page's copies (the edit beside its up-down control) and the
  // job name's edit below them.
  constexpr int kiLayoutEdit = 433, kiLayoutJobName = 780;
  enum class Road { Spin, Quick, Edit };
  struct Case {
    const char* pszName;
    Road eRoad;
    LONG_PTR lChoice;  // the up-down's value or the quick choice's entry
    const char16_t* pszTyped;
    CopiesShown oExpected;
  };
  const Case kaCases[] = {
      {"up-down to 7", Road::Spin, 7, nullptr,
       {u"  Copies: 7", u"  Copies (quick choice)", u"7", 7}},
      {"quick choice 10", Road::Quick, 2, nullptr,
       {u"  Copies: 10", u"  Copies (quick choice): 10", u"10", 10}},
      {"up-down to 50, a quick choice's count", Road::Spin, 50, nullptr,
       {u"  Copies: 50", u"  Copies (quick choice): 50", u"50", 50}},
      {"quick choice 1", Road::Quick, 0, nullptr,
       {u"  Copies: 1", u"  Copies (quick choice): 1", u"1", 1}},
      {"quick choice 5", Road::Quick, 1, nullptr,
       {u"  Copies: 5", u"  Copies (quick choice): 5", u"5", 5}},
      {"layout edit 12", Road::Edit, 0, u"12",
       {u"  Copies: 12", u"  Copies (quick choice)", u"12", 12}},
      {"up-down to 999, its most", Road::Spin, 999, nullptr,
       {u"  Copies: 999", u"  Copies (quick choice)", u"999", 999}},
  };
  std::vector<CopiesShown> vSeen;
  std::vector<int> viChanges;
  plat::DialogRobot robot;
  robot.OnDialogShown([&](HWND hFrame, UINT) {
    const std::vector<HWND> kvPages = plat::PropertySheetPages(hFrame);
    int iLayout = -1, iAdvanced = -1;
    for (size_t i = 0; i < kvPages.size(); ++i) {
      const std::u16string kstrTitle = plat::PropertySheetPageTitle(hFrame, int(i));
      if (kstrTitle == u"Layout") iLayout = int(i);
      if (kstrTitle == u"Advanced") iAdvanced = int(i);
    }
    if (iLayout < 0 || iAdvanced < 0) {
      ADD_FAILURE() << "no Layout or Advanced page";
      robot.Click(hFrame, IDCANCEL);
      return;
    }
    const auto kfnShow = [&](int iPage) {
      SendMessageW(hFrame, PSM_SETCURSEL, static_cast<WPARAM>(iPage), 0);
      PumpCopiesSheetMessages();
      return plat::PropertySheetPages(hFrame)[size_t(iPage)];
    };
    // The tree's items by their names; the item's index is its option item's.
    HWND hAdvanced = kfnShow(iAdvanced);
    const std::vector<std::u16string> kvItems = plat::DialogRobot::TreeItems(GetDlgItem(hAdvanced, IDD_TV_TREE));
    const auto kfnIndex = [&kvItems](const std::u16string& krstrPrefix) {
      for (size_t i = 0; i < kvItems.size(); ++i)
        if (kvItems[i].rfind(krstrPrefix, 0) == 0) return int(i);
      return -1;
    };
    const int kiSpin = kfnIndex(u"  Copies: "), kiQuick = kfnIndex(u"  Copies (quick choice)");
    if (kiSpin < 0 || kiQuick < 0) {
      ADD_FAILURE() << "the tree lacks a copies item";
      robot.Click(hFrame, IDCANCEL);
      return;
    }
    for (const Case& k : kaCases) {
      const int kiChangesBefore = oFixture.Events().Count(DM::EVENT_USER_CHANGED_DATA_MODEL);
      if (k.eRoad == Road::Edit) {
        HWND hLayout = kfnShow(iLayout);
        plat::MoveFocus(GetDlgItem(hLayout, kiLayoutEdit));
        robot.SetSelection(hLayout, kiLayoutEdit, 0, -1);
        EXPECT_TRUE(robot.Type(hLayout, kiLayoutEdit, k.pszTyped)) << k.pszName;
        plat::MoveFocus(GetDlgItem(hLayout, kiLayoutJobName));  // the edit left hears the focus move on
      } else {
        hAdvanced = kfnShow(iAdvanced);
        EXPECT_TRUE(robot.TreeChoose(hAdvanced, k.eRoad == Road::Spin ? kiSpin : kiQuick, k.lChoice)) << k.pszName;
      }
      viChanges.push_back(oFixture.Events().Count(DM::EVENT_USER_CHANGED_DATA_MODEL) - kiChangesBefore);
      CopiesShown o;
      HWND hLayout = kfnShow(iLayout);
      o.strEdit = WindowText(GetDlgItem(hLayout, kiLayoutEdit));
      hAdvanced = kfnShow(iAdvanced);
      const std::vector<std::u16string> kvNow = plat::DialogRobot::TreeItems(GetDlgItem(hAdvanced, IDD_TV_TREE));
      o.strSpin = kvNow.at(size_t(kiSpin));
      o.strQuick = kvNow.at(size_t(kiQuick));
      roModel.GetIntegerFeature(SettingIdentifier(DM::FEAT_COPIES)).GetValue(o.iModel, DM::E_UNSUPPORTED_OK);
      vSeen.push_back(o);
    }
    robot.Click(hFrame, IDCANCEL);
  });
  oHost.Show(u"Printing Preferences");
  ordantest::SheetHost() = nullptr;
  ASSERT_EQ(vSeen.size(), std::size(kaCases));
  for (size_t i = 0; i < vSeen.size(); ++i) {
    SCOPED_TRACE(kaCases[i].pszName);
    EXPECT_EQ(vSeen[i], kaCases[i].oExpected);
    EXPECT_EQ(viChanges[i], 1) << "the user's change reaches the model once";
  }
}
