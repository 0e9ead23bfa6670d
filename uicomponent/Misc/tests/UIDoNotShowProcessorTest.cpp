// Don't-show-again choices per user, printer and dialog, and the walk over
// the dialogs and sheets a page can reach whose settings its defaults reset.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "../../../testsupport/RecordedReports.h"
#include "../../Handlers/tests/HandlerTestModel.h"
#include "BooleanFeatureRef.h"
#include "Identity.h"
#include "PlatformProcess.h"
#include "NotificationBundle.h"
#include "OrdanUtilities.h"
#include "SetOfSettingIds.h"
#include "UIDoNotShowProcessor.h"
#include "User.h"

namespace DM = DataModelIds;

namespace donotshowtest {

using namespace handlertest;

void DoNotShowFacts(SourceDataIntegratorInterfaces& ro) {
  Supported(ro, u"", {u"kvnd-printer-name", u"kvnd-priv-ui-do-not-show-again", u"sides", u"media-col", u"copies"});
  ro.GetCapabilitiesIntegrator().AddFeatureSupportingUserDefinedValuesCapability(SettingIdentifier(), Feat(u"kvnd-printer-name"),
                                                                                 true);
}

void NamePrinter(DataModelManager& ro, const char16_t* psz) {
  ro.GetOptionFeature(Path(u"kvnd-printer-name")).SetValue(CXString(psz), true);
}

bool Box(DataModelManager& ro) {
  bool f = true;
  ro.GetBooleanFeature(Path(u"kvnd-priv-ui-do-not-show-again")).GetValue(f, DM::E_UNSUPPORTED_OK);
  return f;
}

// The user ticks or clears the dialog's check box: the model tells the
// processor, which observes the setting since its first question.
void Tick(DataModelManager& ro, bool f) { ro.GetBooleanFeature(Path(u"kvnd-priv-ui-do-not-show-again")).SetValue(f); }

// A graph of dialogs and sheets: what each lists and the setting it adds.
class GraphSource : public IReachableDialogSource {
 public:
  std::map<int32_t, std::pair<std::set<int32_t>, std::set<int32_t>>> m_oDialogs, m_oSheets;
  std::vector<int32_t> m_vEnteredDialogs, m_vEnteredSheets;
  bool collectFromDialog(int32_t iDialog, const ListOfFeaturesRef&, SetOfSettingIds& roSettings,
                         std::set<int32_t>& roDialogs, std::set<int32_t>& roSheets) override {
    m_vEnteredDialogs.push_back(iDialog);
    return collect(m_oDialogs, iDialog, u"sides", roSettings, roDialogs, roSheets);
  }
  bool collectFromSheet(int32_t iSheet, const ListOfFeaturesRef&, SetOfSettingIds& roSettings, std::set<int32_t>& roDialogs,
                        std::set<int32_t>& roSheets) override {
    m_vEnteredSheets.push_back(iSheet);
    return collect(m_oSheets, iSheet, u"copies", roSettings, roDialogs, roSheets);
  }

 private:
  static bool collect(std::map<int32_t, std::pair<std::set<int32_t>, std::set<int32_t>>>& ro, int32_t i, const char16_t* psz,
                      SetOfSettingIds& roSettings, std::set<int32_t>& roDialogs, std::set<int32_t>& roSheets) {
    const auto it = ro.find(i);
    if (it == ro.end()) return false;
    roSettings.InsertSetting(Path(psz));
    roDialogs.insert(it->second.first.begin(), it->second.first.end());
    roSheets.insert(it->second.second.begin(), it->second.second.end());
    return true;
  }
};

}  // namespace donotshowtest

using namespace donotshowtest;

class UIDoNotShowProcessorTest : public recordedreports::RecordingTest {};

TEST_F(UIDoNotShowProcessorTest, AChoiceIsKeptPerDialogPrinterAndUser) {
  HandlerModel o;
  DataModelManager& ro = o.Build(DoNotShowFacts);
  NamePrinter(ro, u"Office One");
  UIDoNotShowProcessor oProcessor(&ro);
  // First question: shown, the box starts clear.
  ro.GetBooleanFeature(Path(u"kvnd-priv-ui-do-not-show-again")).SetValue(true);
  EXPECT_TRUE(oProcessor.shouldShowDialog(72));
  EXPECT_FALSE(Box(ro));
  // Ticked in dialog 72: stored false under the printer's key.
  Tick(ro, true);
  User oUser(CXString(u"PrinterDriver"));
  const CXString kcsKey = OrdanUtilities::ConvertPrinterNameToRegistryKey(CXString(u"Office One"), nullptr);
  EXPECT_FALSE(oUser.GetUserDataBooleanFromRegistry(kcsKey, CXString(u"ShowDialog72"), true, false));
  EXPECT_GE(recordedreports::CountReports(u"User set Do Not Show Again to true on dialog 72"), 1u);
  // The next question answers false and leaves the box alone.
  ro.GetBooleanFeature(Path(u"kvnd-priv-ui-do-not-show-again")).SetValue(true);
  EXPECT_FALSE(oProcessor.shouldShowDialog(72));
  EXPECT_TRUE(Box(ro));
  // Another dialog, another printer, another user: their own choices.
  EXPECT_TRUE(oProcessor.shouldShowDialog(83));
  NamePrinter(ro, u"Office Two");
  EXPECT_TRUE(oProcessor.shouldShowDialog(72));
  NamePrinter(ro, u"Office One");
  // A second user: the sheet runs for a client of the spooler.
  plat::SetProcessKind(plat::ProcessKind::Spooler);
  plat::Identity::SetThread(plat::Identity::Account(u"second-user", false));
  EXPECT_TRUE(oProcessor.shouldShowDialog(72));
  plat::Identity::RevertThread();
  plat::SetProcessKind(plat::ProcessKind::Application);
  EXPECT_FALSE(oProcessor.shouldShowDialog(72));
  // Ticked and cleared again: shown again.
  Tick(ro, true);
  Tick(ro, false);
  EXPECT_TRUE(oProcessor.shouldShowDialog(72));
}

TEST_F(UIDoNotShowProcessorTest, ANotificationThatIsNoBundleStoresNothing) {
  HandlerModel o;
  DataModelManager& ro = o.Build(DoNotShowFacts);
  NamePrinter(ro, u"Office One");
  UIDoNotShowProcessor oProcessor(&ro);
  EXPECT_TRUE(oProcessor.shouldShowDialog(86));
  recordedreports::ClearReports();
  oProcessor.ProcessNotification(FeatureChangeNotification(SettingsInstanceId(DM::SETTINGS_CURRENT),
                                                           Path(u"kvnd-priv-ui-do-not-show-again"),
                                                           FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED)),
                                 0);
  EXPECT_EQ(recordedreports::CountReports(u"( pNotificationBundle != 0 )"), 1u);
  EXPECT_TRUE(oProcessor.shouldShowDialog(86));
}

TEST_F(UIDoNotShowProcessorTest, TheWalkEntersEachReachableDialogAndSheetAtMostTwice) {
  HandlerModel o;
  DataModelManager& ro = o.Build(DoNotShowFacts);
  const struct {
    const char* pszWhat;
    std::map<int32_t, std::pair<std::set<int32_t>, std::set<int32_t>>> oDialogs, oSheets;
    std::set<int32_t> oStartDialogs, oStartSheets;
    std::vector<int32_t> vDialogs, vSheets;
    size_t cSettings;
  } kaCases[] = {
      {"a dialog listing itself", {{5, {{5}, {}}}}, {}, {5}, {}, {5, 5}, {}, 1},
      {"dialog 0 is skipped", {{7, {{}, {}}}}, {}, {0, 7}, {}, {7}, {}, 1},
      {"two sheets opening each other", {}, {{28, {{}, {35}}}, {35, {{}, {28}}}}, {}, {28}, {}, {28, 35}, 1},
      {"a sheet listing itself and another", {}, {{28, {{}, {28, 35}}}, {35, {{}, {}}}}, {}, {28}, {}, {28, 28, 35}, 1},
      {"a sheet's dialog and its own dialog", {{66, {{72}, {}}}, {72, {{}, {}}}}, {{28, {{66}, {}}}}, {}, {28}, {66, 72}, {28}, 2},
      {"an unknown dialog", {}, {}, {99}, {}, {99}, {}, 0},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.pszWhat);
    GraphSource oSource;
    oSource.m_oDialogs = k.oDialogs;
    oSource.m_oSheets = k.oSheets;
    std::set<int32_t> oDialogs = k.oStartDialogs, oSheets = k.oStartSheets;
    SetOfSettingIds oSettings;
    collectReachableDialogs(oSettings, oDialogs, oSheets, oSource, ro.GetFeatures());
    EXPECT_TRUE(oDialogs.empty());
    EXPECT_TRUE(oSheets.empty());
    EXPECT_EQ(oSource.m_vEnteredDialogs, k.vDialogs);
    EXPECT_EQ(oSource.m_vEnteredSheets, k.vSheets);
    size_t c = 0;
    for (const SettingIdentifier& kro : oSettings) {
      (void)kro;
      ++c;
    }
    EXPECT_EQ(c, k.cSettings);
  }
}
