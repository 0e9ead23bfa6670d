#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <set>
#include <typeinfo>
#include <vector>

#include <string>

#include "CXString.h"
#include "DataModelManager.h"
#include "ListOfFeaturesRef.h"
#include "SettingIdentifier.h"
#include "PanelkitTestModel.h"
#include "UIControlIdGenerator.h"
#include "UIData.h"
#include "UIDefinitionRecords.h"
#include "UIDescriptors.h"
#include "UIBitmapButtonControlData.h"
#include "UIBitmapButtonTextControlData.h"
#include "UIButtonControlData.h"
#include "UIEntryControlData.h"
#include "UIListViewControlData.h"
#include "UIPickOneControlData.h"
#include "DataSource.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "SourceDataIntegratorInterfaces.h"
#include "UIDataDrivenStringGenerator.h"
#include "UICompositeMolecule.h"
#include "UiDesktop.h"
#include "UiPainting.h"
#include <algorithm>
#include <string>
#include "DialogRobot.h"
#include "../../Handlers/tests/HandlerDialogLauncher.h"
#include "PlatformProcess.h"
#include "UIDialogProcedure.h"
#include "UIEventProcessor.h"
#include "UIPopupLauncher.h"
#include "UIMessageManager.h"
#include "UIButtonMolecule.h"
#include "UIColumn.h"
#include "UIMultiFinishingMolecule.h"
#include "UIImageControl.h"
#include "UIPageLayoutV2Molecule.h"
#include "UIMultiFinishingMolecule.h"
#include "UIRadioButtonControl.h"
#include "UIServices.h"
#include "UITab.h"
#include "ValueId.h"
#include "TextResourceLoader.h"

namespace {

constexpr int32_t kUnknownFamily = 9999;

TEST(UIDataSelection, PicksTheModeRecordOfModeFamilyWorkflowAndContext) {
  struct Case {
    int32_t iMode;
    int32_t iFamily;
    int32_t iWorkflow;
    DWORD dwContext;
    const char16_t* pszProduct;
    const char* pszExpected;  // null: none
  };
  const Case kCases[] = {
      {1, DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS, 0, 2, u"", "T1"},
      {2, DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS, 0, 2, u"", "T2"},
      {3, DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS, 0, 2, u"", "PTD"},
      {4, DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE, 0, 2, u"", "PTS"},
      {3, DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON, 0, 2, u"", nullptr},
      {4, DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON, 0, 2, u"", nullptr},
      {5, DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE, 0, 2, u"", nullptr},
      {1, kUnknownFamily, 0, 2, u"", nullptr},
      {1, DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_TIDEWICK, 0, 2, u"R3M0", "M1P"},
      {1, DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_TIDEWICK, 0, 2, u"S5K0", "M1"},
      {2, DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_TIDEWICK, 0, 2, u"R4D0", "M2P"},
      {2, DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_TIDEWICK, 0, 2, u"R3M0", "M2"},
      {2, kUnknownFamily, 2, 2, u"", "W2"},
      {1, DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE, 2, 0, u"", "W1"},
      {1, DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE, 2, 1, u"", "W1"},
      {1, DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE, 2, 2, u"", "M1"},
      {1, DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE, 2, 3, u"", "M1"},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(::testing::Message() << "mode " << k.iMode << " family " << k.iFamily << " workflow " << k.iWorkflow
                                      << " context " << k.dwContext);
    const char* psz = UIData::selectModeRecordName(static_cast<UIMode>(k.iMode), k.iFamily,
                                                   static_cast<Workflow>(k.iWorkflow), CXString(k.pszProduct),
                                                   static_cast<Application::ExplorerContext>(k.dwContext));
    if (k.pszExpected == nullptr) {
      EXPECT_EQ(psz, nullptr);
    } else {
      ASSERT_NE(psz, nullptr);
      EXPECT_STREQ(psz, k.pszExpected);
    }
  }
}

TEST(UIDataSelection, RecordsKeepTheirTabOffTabAndTreeViewCounts) {
  struct Case {
    const char* pszRecord;
    int iTabs, iOffTabs, iTvTabs;
    UITextField title;
  };
  const Case kCases[] = {{"T1", 5, 2, 1, 0},   {"P1", 5, 2, 1, 0},   {"Q1", 5, 2, 1, 0}, {"F1", 5, 2, 1, 0},
                         {"M1", 5, 2, 1, 0},   {"M1P", 5, 2, 1, 0},  {"T2", 0, 0, 2, 0}, {"P2", 0, 0, 2, 0},
                         {"Q2", 0, 0, 2, 0},   {"F2", 0, 0, 2, 0},   {"M2", 0, 0, 2, 0}, {"M2P", 0, 0, 2, 0},
                         {"PTD", 1, 0, 0, 2773}, {"PTS", 3, 0, 0, 1366}, {"W2", 0, 0, 1, 0}, {"W1", 1, 1, 1, 0}};
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszRecord);
    const UIModeRecord* p = FindUIModeRecord(k.pszRecord);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->iTabCount, k.iTabs);
    EXPECT_EQ(p->iOffTabCount, k.iOffTabs);
    EXPECT_EQ(p->iTvTabCount, k.iTvTabs);
    EXPECT_EQ(p->title, k.title);
  }
  // M1' differs from M1 in its tab list only.
  const UIModeRecord* pM1 = FindUIModeRecord("M1");
  const UIModeRecord* pM1P = FindUIModeRecord("M1P");
  EXPECT_NE(pM1->pTabs[3].iNumber, pM1P->pTabs[3].iNumber);
  EXPECT_EQ(FindUIModeRecord("X9"), nullptr);
}

// The printer sheet's advanced tabs: a header and its edit items each,
// named, with the device tab's shortcut hook; the device tab then holds the
// device's settings, the options tab its installable units.
TEST(UIDefinitionRecords, ThePrinterSheetsTreeViewTabsCarryHeadersAndEditItems) {
  TextResourceLoader::ForgetThreadsForTesting();  // the names are library texts, read in English
  ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
  const UIModeRecord* p = FindUIModeRecord("M2");
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->iTvTabCount, 2);
  struct Case {
    const char16_t* pszName;
    int iControls;
    uint8_t bShortcut;
    int iEdits;  // the header and its edit items first
    std::set<int32_t> setKinds;
  };
  // The device's own settings, then the installable units with their
  // installed state (option lists) and the about button; no job feature.
  const Case kCases[] = {{u"Device Settings", 13, 1, 8, {1, 3, 4, 5, 7, 8, 9}},
                         {u"Installable Options", 13, 0, 1, {1, 2, 5}}};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const UITvTabRecord& kr = p->pTvTabs[i];
    EXPECT_EQ(UIDecodeTextField(kr.name).Compare(kCases[i].pszName), 0);
    EXPECT_EQ(kr.bShortcutHook, kCases[i].bShortcut);
    ASSERT_EQ(kr.iControlCount, kCases[i].iControls);
    EXPECT_EQ(kr.pControls[0].iKind, 1);
    EXPECT_EQ(kr.pControls[0].bLevel, 0);
    EXPECT_EQ(kr.pControls[0].feature, UIFeatureReference{1});
    std::set<int32_t> setKinds;
    for (int j = 0; j < kr.iControlCount; ++j) {
      setKinds.insert(kr.pControls[j].iKind);
      ASSERT_NE(kr.pControls[j].pKindRecord, nullptr);
    }
    EXPECT_EQ(setKinds, kCases[i].setKinds);
    for (int j = 0; j < kr.iControlCount; ++j) {
      const int32_t kiFeature = static_cast<int32_t>(kr.pControls[j].feature);
      EXPECT_TRUE(kiFeature != DataModelIds::FEAT_SHEET_COLLATE && kiFeature != DataModelIds::FEAT_MS_COLLATION &&
                  kiFeature != DataModelIds::FEAT_DOC_NAME_AS_JOB_NAME)
          << "a job feature on a printer page: " << kiFeature;
    }
    for (int j = 1; j < kCases[i].iEdits; ++j) {
      EXPECT_EQ(kr.pControls[j].iKind, 4);
      EXPECT_EQ(kr.pControls[j].bLevel, 1);
      ASSERT_NE(kr.pControls[j].pKindRecord, nullptr);
      EXPECT_GT(static_cast<const UITvEditRecord*>(kr.pControls[j].pKindRecord)->iMaxLength, 0);
    }
    EXPECT_EQ(UITvTabData(&kr).getTvControlCount(), kCases[i].iControls);
  }
}

TEST(UIDataSelection, DocumentPagesOffTabsAndTheFaxDialogCarryTheirDefinition) {
  paneltest::UiModelFixture oFixture;
  UIData oData(UIMODE_DOCUMENT_PROPERTIES, DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE, WORKFLOW_DEFAULT, CXString(),
               Application::APP_DEFAULTS_CONTEXT);
  ASSERT_EQ(oData.getTabs().size(), 5u);
  EXPECT_EQ(oData.getTabs()[0]->getNumber(), 324);
  EXPECT_EQ(oData.getTabs()[1]->getNumber(), 24);
  EXPECT_EQ(oData.getTabs()[1]->getHelpKey().Compare(u"tab_paper_output"), 0);
  // A text molecule first on each; One-Touch adds the presets' panel, Paper/Output adds the paper
  // summary, the paper menu, two-sided printing, the button that opens the multi-finisher's staple and
  // punch panel in its dialog and the device's web link; Layout a radio group, a check box, tabs, a spin, the button of the copies dialog, a
  // slider, an edit, a dimension spin and a summary, with the pages-per-sheet block (the layout tab's page layout
  // molecule) in a second column; Finishing a heading and the multi-finisher's staple and punch panel itself; Image
  // Options the colour mode, print quality, colour effects and toner saver combo boxes and the colour access PIN.
  const std::vector<std::vector<std::vector<int>>> kvKinds = {{{16, 103}},
                                                              {{16, 47, 42, 65, 19, 92}},
                                                              {{16, 54}},
                                                              {{16, 202, 201, 32, 12, 19, 14, 41, 24, 15}, {34}},
                                                              {{16, 5, 5, 5, 5, 41, 73}}};
  for (size_t i = 0; i < oData.getTabs().size(); ++i) {
    const auto& krap = oData.getTabs()[i];
    SCOPED_TRACE(krap->getNumber());
    ASSERT_EQ(krap->getColumns().size(), kvKinds[i].size());
    for (size_t c = 0; c < kvKinds[i].size(); ++c) {
      std::vector<int> vKinds;
      for (const auto& krapMolecule : krap->getColumns()[c]->getMolecules()) vKinds.push_back(krapMolecule->getKind());
      EXPECT_EQ(vKinds, kvKinds[i][c]);
    }
  }
  ASSERT_EQ(oData.getOffTabs().size(), 2u);
  EXPECT_EQ(oData.getOffTabs()[0]->getNumber(), 1);
  EXPECT_EQ(oData.getOffTabs()[1]->getNumber(), 2);
  EXPECT_EQ(oData.getOffTabs()[1]->getColumns()[0]->getMolecules()[0]->getControls()[0]->getKind(), 13);  // a link
  ASSERT_EQ(oData.getTvTabs().size(), 1u);
  // The advanced page: items of all nine kinds, its tree placed by the
  // hosted tab's tree molecule.
  EXPECT_EQ(oData.getTvTabs()[0]->getTvControlCount(), 9);
  ASSERT_NE(oData.getTvTabs()[0]->getContainer(), nullptr);
  EXPECT_EQ(oData.getTvTabs()[0]->getContainer()->getColumns()[0]->getMolecules()[0]->getKind(), 66);
  std::unique_ptr<UIContainerData> apoDialog(oData.getDialog(104));
  ASSERT_TRUE(apoDialog);
  EXPECT_EQ(apoDialog->getHelpKey().Compare(u"db_fax_confirm"), 0);
  std::unique_ptr<UIContainerData> apoSecond(oData.getDialog(104));
  EXPECT_NE(apoDialog.get(), apoSecond.get());  // two distinct trees
  EXPECT_EQ(oData.getDialog(999), nullptr);  // no dialog of that id
  std::vector<UIContainerData*> vTabs, vOffTabs;
  EXPECT_FALSE(oData.getPropertySheetTabsAndOfftabs(7, vTabs, vOffTabs));
  EXPECT_TRUE(vTabs.empty());
}

// The named-paper and booklet dialogs take their titles from the text
// library by id, so a translated library retitles them.
// The special pages' dialogs open the help of what the user does in them:
// adding covers, inserts or exception pages, or editing them.
TEST(UIDataSelection, TheSpecialPagesDialogsOpenTheHelpOfTheirAction) {
  paneltest::UiModelFixture oFixture;
  UIData oData(UIMODE_DOCUMENT_PROPERTIES, DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE, WORKFLOW_DEFAULT, CXString(),
               Application::APP_DEFAULTS_CONTEXT);
  const struct {
    int iDialog;
    const char16_t* pszHelpKey;
  } kCases[] = {{128, u"db_add_covers"},     {130, u"db_add_covers"},     {132, u"db_add_covers"},
                {249, u"db_add_covers"},     {129, u"db_edit_covers"},    {250, u"db_edit_covers"},
                {134, u"db_add_inserts"},    {137, u"db_add_inserts"},    {135, u"db_edit_inserts"},
                {139, u"db_edit_inserts"},   {140, u"db_add_exceptions"}, {141, u"db_edit_exceptions"},
                {142, u"db_edit_exceptions"}};
  for (const auto& krCase : kCases) {
    SCOPED_TRACE(krCase.iDialog);
    const std::unique_ptr<UIContainerData> kapoDialog(oData.getDialog(krCase.iDialog));
    ASSERT_TRUE(kapoDialog);
    EXPECT_EQ(kapoDialog->getHelpKey().Compare(krCase.pszHelpKey), 0);
  }
}

// The three secure print dialogs (one passcode, user-id held jobs, several
// passcodes) each hold the document's encryption box, bound to its feature.
TEST(UIDataSelection, TheSecurePrintDialogsHoldTheDocumentEncryptionBox) {
  paneltest::UiModelFixture oFixture;
  UIData oData(UIMODE_DOCUMENT_PROPERTIES, DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE, WORKFLOW_DEFAULT, CXString(),
               Application::APP_DEFAULTS_CONTEXT);
  for (int iDialog : {66, 315, 261}) {
    SCOPED_TRACE(iDialog);
    std::unique_ptr<UIContainerData> apo(oData.getDialog(iDialog));
    ASSERT_TRUE(apo);
    int c = 0;
    for (const auto& krapColumn : apo->getColumns())
      for (const auto& krapMolecule : krapColumn->getMolecules())
        if (krapMolecule->getKind() == 109) {
          ++c;
          ASSERT_EQ(krapMolecule->getControls().size(), 1u);
          EXPECT_EQ(krapMolecule->getControls()[0]->getKind(), 6);
          EXPECT_EQ(krapMolecule->getControls()[0]->getFeature(), UIFeatureReference(DataModelIds::FEAT_PDL_ENCRYPTION_ENABLED));
        }
    EXPECT_EQ(c, 1);
  }
}

TEST(UIDataSelection, TheNamedPaperAndBookletDialogsTitlesAreTextIds) {
  paneltest::UiModelFixture oFixture;
  UIData oData(UIMODE_DOCUMENT_PROPERTIES, DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE, WORKFLOW_DEFAULT, CXString(),
               Application::APP_DEFAULTS_CONTEXT);
  struct Case {
    int iDialog;
    UITextField title;
    const char16_t* pszEnglish;
  };
  const Case kCases[] = {{50, 1677, u"Named Papers"},       {51, 733, u"Named Paper Preferences"},
                         {52, 1563, u"New Paper"},          {53, 3415, u"Edit Paper"},
                         {54, 1352, u"Copy Paper"},         {335, 4927, u"New Catalog Paper"},
                         {336, 4929, u"Edit Catalog Paper"}, {337, 4928, u"Copy Catalog Paper"},
                         {302, 4166, u"Booklet Finishing"}, {303, 2379, u"Booklet Options"}};
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.iDialog);
    std::unique_ptr<UIContainerData> apo(oData.getDialog(k.iDialog));
    ASSERT_TRUE(apo);
    EXPECT_EQ(apo->record().title, k.title);
    EXPECT_EQ(apo->getTitle().Compare(k.pszEnglish), 0);
  }
}

// The paper selection dialogs' tray lists head their columns with the text
// library's texts, so each language words them.
TEST(UIDataSelection, TheTrayListsColumnHeadersAreTextIds) {
  paneltest::UiModelFixture oFixture;
  UIData oData(UIMODE_DOCUMENT_PROPERTIES, DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE, WORKFLOW_DEFAULT, CXString(),
               Application::APP_DEFAULTS_CONTEXT);
  const struct {
    int iDialog;
    std::vector<UITextField> vTitles;
    std::vector<const char16_t*> vEnglish;
  } kCases[] = {{41, {3222, 3484, 1681}, {u"Tray", u"Size", u"Type"}},
                {43, {3222, 3484, 2969, 1681}, {u"Tray", u"Size", u"Color", u"Type"}}};
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.iDialog);
    std::unique_ptr<UIContainerData> apo(oData.getDialog(k.iDialog));
    ASSERT_TRUE(apo);
    const UIListViewControlData* kpList = nullptr;
    for (const auto& krapColumn : apo->getColumns())
      for (const auto& krapMolecule : krapColumn->getMolecules())
        for (const auto& krapControl : krapMolecule->getControls())
          if (kpList == nullptr) kpList = dynamic_cast<const UIListViewControlData*>(krapControl.get());
    ASSERT_NE(kpList, nullptr);
    ASSERT_EQ(kpList->getColumns().size(), k.vTitles.size());
    for (size_t i = 0; i < k.vTitles.size(); ++i) {
      EXPECT_EQ(kpList->getColumns()[i]->record().title, k.vTitles[i]) << i;
      EXPECT_EQ(kpList->getColumns()[i]->getTitle().Compare(k.vEnglish[i]), 0) << i;
    }
  }
}

// The dialogs shown in a frame of their own (not as a pop-up sheet, whose
// frame carries OK and Cancel) that a user confirms have an OK button and a
// Cancel button (push buttons with the OK and Cancel actions); a message
// has OK alone. Each dialog of the table is in every family's definition.
TEST(UIDataSelection, EveryDialogAUserConfirmsHasOkAndCancel) {
  paneltest::UiModelFixture oFixture;
  constexpr int32_t kiOkAction = 8, kiCancelAction = 10;
  struct Case {
    int32_t iDialog;
    bool fCancel;
  };
  const Case kCases[] = {{66, true},  {72, true},  {83, true},  {86, true},  {247, false}, {259, true},
                         {260, true}, {261, true}, {262, true}, {263, true}, {265, true},  {266, true},
                         {267, true}, {268, true}, {332, true}, {228, true}, {319, true}};
  for (int32_t iFamily :
       {DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE, DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS, DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON}) {
    UIData oData(UIMODE_DOCUMENT_PROPERTIES, iFamily, WORKFLOW_DEFAULT, CXString(), Application::APP_DEFAULTS_CONTEXT);
    const std::vector<int32_t> kvDialogs = oData.getDialogNumbers();
    for (const Case& k : kCases) {
      SCOPED_TRACE(std::to_string(iFamily) + " dialog " + std::to_string(k.iDialog));
      ASSERT_NE(std::find(kvDialogs.begin(), kvDialogs.end(), k.iDialog), kvDialogs.end());
      std::unique_ptr<UIContainerData> apo(oData.getDialog(k.iDialog));
      ASSERT_TRUE(apo);
      std::multiset<int32_t> setActions;
      std::function<void(const UIMoleculeData&)> fnWalk = [&](const UIMoleculeData& kr) {
        for (const auto& krap : kr.getControls())
          if (krap->getKind() == 14) setActions.insert(static_cast<const UIButtonControlData&>(*krap).kind().iAction);
        for (const auto& krap : kr.getChildren()) fnWalk(*krap);
      };
      for (const auto& krapColumn : apo->getColumns())
        for (const auto& krapMolecule : krapColumn->getMolecules()) fnWalk(*krapMolecule);
      EXPECT_EQ(setActions.count(kiOkAction), 1u) << "one OK button";
      EXPECT_EQ(setActions.count(kiCancelAction), k.fCancel ? 1u : 0u) << "Cancel";
    }
  }
}

// A printer with pages per sheet and a multi-finisher: its pages per sheet,
// staple and punch kinds with their positions.
class FinisherSource : public DataSource {
 public:
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    const std::vector<std::pair<int32_t, std::vector<int32_t>>> kv = {
        {DataModelIds::FEAT_PAGE_LAYOUT,
         {DataModelIds::VAL_PAGE_LAYOUT_1_UP, DataModelIds::VAL_PAGE_LAYOUT_2_UP, DataModelIds::VAL_PAGE_LAYOUT_4_UP, DataModelIds::VAL_PAGE_LAYOUT_6_UP,
          DataModelIds::VAL_PAGE_LAYOUT_9_UP, DataModelIds::VAL_PAGE_LAYOUT_16_UP}},
        {DataModelIds::FEAT_UI_FINSHING_MULTI_STAPLE,
         {DataModelIds::VAL_UI_FINSHING_MULTI_STAPLE_1, DataModelIds::VAL_UI_FINSHING_MULTI_STAPLE_2,
          DataModelIds::VAL_UI_FINSHING_MULTI_STAPLE_CENTER, DataModelIds::VAL_UI_FINSHING_MULTI_STAPLE_4}},
        {DataModelIds::FEAT_UI_FINSHING_MULTI_PUNCH,
         {DataModelIds::VAL_UI_FINSHING_MULTI_PUNCH_2, DataModelIds::VAL_UI_FINSHING_MULTI_PUNCH_3,
          DataModelIds::VAL_UI_FINSHING_MULTI_PUNCH_4}},
        {DataModelIds::FEAT_UI_FINSHING_1_STAPLE,
         {DataModelIds::VAL_UI_FINSHING_1_STAPLE_20, DataModelIds::VAL_UI_FINSHING_1_STAPLE_21, DataModelIds::VAL_UI_FINSHING_1_STAPLE_22,
          DataModelIds::VAL_UI_FINSHING_1_STAPLE_23}},
        {DataModelIds::FEAT_UI_FINSHING_2_HOLE_PUNCH,
         {DataModelIds::VAL_UI_FINSHING_2_HOLE_PUNCH_93, DataModelIds::VAL_UI_FINSHING_2_HOLE_PUNCH_94, DataModelIds::VAL_UI_FINSHING_2_HOLE_PUNCH_96,
          DataModelIds::VAL_UI_FINSHING_2_HOLE_PUNCH_95}}};
    FeatureIdList oJob;
    for (const auto& kr : kv) oJob.AddFeature(paneltest::F(kr.first));
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(), oJob, false);
    for (const auto& kr : kv) {
      std::vector<ValueId> vValues;
      for (int32_t i : kr.second) vValues.push_back(ValueId(paneltest::V(i)));
      roCaps.AddOptionsCapability(SettingIdentifier(paneltest::F(kr.first)), vValues, true);
    }
  }
  void UpdateCurrentSettings(FeatureServices&) override {}
};

// The layout page builds its pages-per-sheet block, the Paper/Output page the
// button of the multi-finishing panel and the Finishing page the panel where
// the printer has them; elsewhere none of the pages holds them.
TEST(UIDataSelection, ThePagesBuildTheLayoutAndFinishingBlocksWhereThePrinterHasThem) {
  for (bool fFinisher : {true, false}) {
    SCOPED_TRACE(fFinisher);
    paneltest::UiModelFixture oFixture;
    FinisherSource oFinisher;
    DataModelManager& roModel = fFinisher ? oFixture.Build({&oFinisher}) : oFixture.Build();
    UIData oData(UIMODE_DOCUMENT_PROPERTIES, DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE, WORKFLOW_DEFAULT, CXString(),
                 Application::APP_DEFAULTS_CONTEXT);
    ASSERT_EQ(oData.getTabs().size(), 5u);
    UIDataDrivenStringGenerator oStrings(&roModel, &oFixture.Loader(), &oFixture.Product());
    UIServices oServices;
    const struct {
      int iTab;
      bool (*pfnIs)(const UIMolecule*);
    } kaPages[] = {{24,
                    [](const UIMolecule* p) {
                      auto* pButton = dynamic_cast<UIButtonMolecule*>(const_cast<UIMolecule*>(p));
                      return pButton != nullptr && pButton->getParam() == 440;
                    }},
                   {26, [](const UIMolecule* p) { return dynamic_cast<const UIPageLayoutV2Molecule*>(p) != nullptr; }},
                   {25, [](const UIMolecule* p) { return dynamic_cast<const UIMultiFinishingMolecule*>(p) != nullptr; }}};
    for (const auto& k : kaPages) {
      SCOPED_TRACE(k.iTab);
      const UIContainerData* kpPage = nullptr;
      for (const auto& krap : oData.getTabs())
        if (krap->getNumber() == k.iTab) kpPage = krap.get();
      ASSERT_NE(kpPage, nullptr);
      UITab oTab(&roModel, &oStrings, nullptr, &oServices, roModel.GetFeatures(), &oFixture.Product(), false);
      oTab.initialize(*kpPage);
      int c = 0;
      for (const auto& krap : oTab.getMolecules()) c += k.pfnIs(krap.get()) ? 1 : 0;
      EXPECT_EQ(c, fFinisher ? 1 : 0);
    }
  }
}

TEST(UIDataSelection, AnUnknownFamilyLeavesAnEmptyDefinition) {
  paneltest::UiModelFixture oFixture;
  UIData oData(UIMODE_DOCUMENT_PROPERTIES, kUnknownFamily, WORKFLOW_DEFAULT, CXString(), Application::APP_DEFAULTS_CONTEXT);
  EXPECT_TRUE(oData.getTabs().empty());
  EXPECT_TRUE(oData.getOffTabs().empty());
  EXPECT_TRUE(oData.getTvTabs().empty());
  EXPECT_TRUE(oData.getTitle().IsEmpty());
  EXPECT_EQ(oData.getDialog(104), nullptr);
}

TEST(UIDataSelection, AFeatureReferenceOf5000IsAPath) {
  EXPECT_FALSE(UIIsFeaturePath(4999));
  EXPECT_TRUE(UIIsFeaturePath(5000));
  EXPECT_FALSE(UIIsFeaturePath(1));
}

TEST(UIControlIdGeneratorTest, IdsFromFeaturesTypesAndFallbacks) {
  UIControlIdGenerator oIds(1000);
  EXPECT_EQ(oIds.getBaseControlId(78, 20, -1, -1), 780);     // feature x 10
  EXPECT_EQ(oIds.getBaseControlId(78, 20, -1, -1), 51010);   // then base + 50010
  EXPECT_EQ(oIds.getBaseControlId(78, 20, -1, -1), 51020);
  EXPECT_EQ(oIds.getBaseControlId(1, 18, 1, -1), 35001);     // type 18, index 1
  EXPECT_EQ(oIds.getBaseControlId(1, 18, 1, -1), 35002);     // index 1 again
  EXPECT_EQ(oIds.getBaseControlId(2475, 16, -1, -1), 24750);
  EXPECT_EQ(oIds.getBaseControlId(2476, 16, -1, -1), 51030);  // a run-time feature: fallback
  EXPECT_EQ(oIds.getBaseControlId(1, 16, 0, -1), 51040);      // no index: fallback
  EXPECT_EQ(oIds.getBaseControlId(1, 19, 2, 3), 40106);
}

TEST(UIControlIdGeneratorTest, InfoButtonsTakeTheNextFreeIdFrom60000) {
  UIControlIdGenerator oIds;
  EXPECT_EQ(oIds.getInfoButtonId(), 60000);
  EXPECT_EQ(oIds.getInfoButtonId(), 60010);
  EXPECT_EQ(oIds.getInfoButtonId(), 60020);
  EXPECT_TRUE(oIds.isUsed(60010));
}

// The option table's last column is optional: rows without it ask for no
// computed text, the colour option asks for the colour wording.
TEST(UIDefinitionRecords, OptionRowsCarryTheirStringRequestOrNone) {
  paneltest::UiModelFixture oFixture;
  UIData oData(UIMODE_DOCUMENT_PROPERTIES, DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE, WORKFLOW_DEFAULT, CXString(),
               Application::APP_DEFAULTS_CONTEXT);
  ASSERT_EQ(oData.getTabs().size(), 5u);
  const auto& krapMolecules = oData.getTabs()[4]->getColumns()[0]->getMolecules();
  // the text, the colour combo box, quality, effects, toner saver, the PIN's field and the PIN
  ASSERT_EQ(krapMolecules.size(), 7u);
  // The colour combo box follows its label.
  ASSERT_EQ(krapMolecules[1]->getControls().size(), 2u);
  const auto* kpCombo = dynamic_cast<const UIComboControlData*>(krapMolecules[1]->getControls()[1].get());
  ASSERT_NE(kpCombo, nullptr);
  const UIOptionDataList& krv = kpCombo->getOptionData();
  ASSERT_EQ(krv.size(), 2u);
  EXPECT_EQ(krv[0]->getValueEnum(), 5970);
  EXPECT_EQ(krv[0]->getStringRequest(), 23);
  EXPECT_EQ(UIDecodeTextField(krv[0]->getText()).Compare(u"Color"), 0);
  EXPECT_EQ(krv[1]->getValueEnum(), 5971);
  EXPECT_EQ(krv[1]->getStringRequest(), 0);
  EXPECT_EQ(krv[1]->getPosition(), 0);
}

}  // namespace

namespace {

// Each control kind gets the descriptor class of its kind, tree-view
// controls too; tree-view kinds 0 and 10 and above are left out.
TEST(UIDescriptorKinds, EachKindGetsItsDescriptorClass) {
  struct Case {
    int32_t iKind;
    bool (*pfnIs)(const UIControlData*);
  } const kCases[] = {
      {16, [](const UIControlData* p) { return dynamic_cast<const UIBitmapButtonTextControlData*>(p) != nullptr; }},
      {19, [](const UIControlData* p) { return dynamic_cast<const UIListViewControlData*>(p) != nullptr; }},
      {23, [](const UIControlData* p) { return dynamic_cast<const UIJobNotesPrefControlData*>(p) != nullptr; }},
      {27, [](const UIControlData* p) { return dynamic_cast<const UITreeViewControlData*>(p) != nullptr; }},
      {25, [](const UIControlData* p) { return p != nullptr && typeid(*p) == typeid(UIControlData); }},
      {0, [](const UIControlData* p) { return p == nullptr; }},
      {34, [](const UIControlData* p) { return p == nullptr; }},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.iKind);
    UIControlRecord oRecord{k.iKind, UIFeatureReference{}, nullptr, 0};
    const std::unique_ptr<UIControlData> kapo = UIControlData::create(&oRecord);
    EXPECT_TRUE(k.pfnIs(kapo.get()));
  }
  UITvControlRecord aControls[11] = {};
  for (int32_t i = 0; i < 11; ++i) aControls[i].iKind = i;
  const UITvTabRecord koTab{aControls, 11, nullptr, UITextField{}, 0, 0};
  const UITvTabData koData(&koTab);
  ASSERT_EQ(koData.getTvControlCount(), 9);
  const std::vector<std::unique_ptr<UITvControlData>>& krv = koData.getTvControls();
  auto is = [](const UITvControlData& kr, const std::type_info& krType) { return typeid(kr) == krType; };
  EXPECT_TRUE(is(*krv[0], typeid(UITvNodeControlData)));
  for (int i : {1, 5, 7, 8}) EXPECT_TRUE(is(*krv[i], typeid(UITvComboControlData))) << i + 1;
  for (int i : {2, 6}) EXPECT_TRUE(is(*krv[i], typeid(UITvSpinControlData))) << i + 1;
  EXPECT_TRUE(is(*krv[3], typeid(UITvEditControlData)));
  EXPECT_TRUE(is(*krv[4], typeid(UITvButtonControlData)));
}

// The spin descriptors answer the four integers of their own record: the
// spin record's, or the dimension record's spin part (the base's record stays
// unread).
TEST(UIDescriptorKinds, SpinParametersComeFromTheKindsOwnRecord) {
  const UISpinRecord koSpin{-10, 10, 0x24u, 1u};
  const UIDimensionSpinRecord koDimension{{300, 1700, 0x20u, 0u}, UIFeatureReference{442}, 2, 6};
  struct Case {
    int32_t iKind;
    const void* pKind;
    int aiExpected[4];
  } const kCases[] = {
      {7, &koSpin, {-10, 10, 0x24, 1}},
      {21, &koDimension, {300, 1700, 0x20, 0}},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.iKind);
    const UIControlRecord koRecord{k.iKind, UIFeatureReference{}, k.pKind, 0};
    const std::unique_ptr<UIControlData> kapo = UIControlData::create(&koRecord);
    const auto* kp = dynamic_cast<const UISpinControlData*>(kapo.get());
    ASSERT_NE(kp, nullptr);
    EXPECT_EQ(kp->getSpinParameter1(), k.aiExpected[0]);
    EXPECT_EQ(kp->getSpinParameter2(), k.aiExpected[1]);
    EXPECT_EQ(kp->getSpinParameter3(), k.aiExpected[2]);
    EXPECT_EQ(kp->getSpinParameter4(), k.aiExpected[3]);
  }
  const UIControlRecord koDimensionRecord{21, UIFeatureReference{}, &koDimension, 0};
  const UIDimensionSpinControlData koData(&koDimensionRecord);
  EXPECT_EQ(koData.getUnitsFeature(), UIFeatureReference{442});
  EXPECT_EQ(koData.getInchUnits(), 2);
  EXPECT_EQ(koData.getMetricUnits(), 6);
}

// A list view gets one column descriptor per column record, in order; a
// record without its kind part, or with a null column list, gets none.
TEST(UIDescriptorKinds, ListViewColumnsFollowTheColumnRecords) {
  static const char16_t kszName[] = u"Name";
  const UIListColumnRecord kaoColumns[] = {
      {UIFeatureReference{220}, reinterpret_cast<UITextField>(kszName), 60},
      {UIFeatureReference{221}, UITextField{}, 40},
  };
  const UIListViewRecord koList{kaoColumns, 2};
  const UIListViewRecord koNullList{nullptr, 3};
  struct Case {
    const void* pKind;
    size_t uColumns;
  } const kCases[] = {{&koList, 2u}, {&koNullList, 0u}, {nullptr, 0u}};
  for (const Case& k : kCases) {
    const UIControlRecord koRecord{19, UIFeatureReference{}, k.pKind, 0};
    const std::unique_ptr<UIControlData> kapo = UIControlData::create(&koRecord);
    const auto* kp = dynamic_cast<const UIListViewControlData*>(kapo.get());
    ASSERT_NE(kp, nullptr);
    EXPECT_EQ(kp->getColumns().size(), k.uColumns);
  }
  const UIControlRecord koRecord{19, UIFeatureReference{}, &koList, 0};
  const UIListViewControlData koData(&koRecord);
  ASSERT_EQ(koData.getColumns().size(), 2u);
  EXPECT_EQ(&koData.getColumns()[0]->record(), &kaoColumns[0]);
  EXPECT_EQ(koData.getColumns()[0]->getFeature(), UIFeatureReference{220});
  EXPECT_EQ(koData.getColumns()[0]->getTitle().Compare(u"Name"), 0);
  EXPECT_EQ(koData.getColumns()[0]->getWidth(), 60);
  EXPECT_EQ(koData.getColumns()[1]->getFeature(), UIFeatureReference{221});
  EXPECT_EQ(koData.getColumns()[1]->getWidth(), 40);
}

// The button descriptors turn their kind record's parameter into a setting
// under the path: a number, or a path record; a bitmap-button-text control
// without its kind part gives the wildcard.
TEST(UIDescriptorKinds, ButtonParametersAreSettingsUnderThePath) {
  static const int32_t kaiPath[] = {210, 163};
  static const UIFeaturePathRecord koPath{kaiPath, 2};
  const uint64_t kuPath = reinterpret_cast<uint64_t>(&koPath);
  paneltest::UiModelFixture oFixture;
  DataModelManager& roModel = oFixture.Build();
  const ListOfFeaturesRef koJob = roModel.GetListOfFeatures(SettingIdentifier(DataModelIds::FEAT_JOB));
  auto leaf = [](const SettingIdentifier& kro) { return static_cast<int>(kro.GetLeafFeatureEnum()); };
  struct Case {
    int32_t iKind;
    uint64_t parameter;
    bool fKind;
    int iLeaf;
  } const kCases[] = {
      {14, 220, true, 220},  {14, kuPath, true, 163}, {15, 220, true, 220}, {15, kuPath, true, 163},
      {16, 220, true, 220},  {16, kuPath, true, 163}, {17, 220, true, 220}, {17, kuPath, true, 163},
      {16, 220, false, static_cast<int>(DataModelIds::FEAT_ANY)},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(testing::Message() << k.iKind << " " << k.iLeaf);
    const UIButtonRecord koButton{UITextField{}, 23, -1, k.parameter, 0};
    UIBitmapButtonRecord oBitmap{};
    oBitmap.parameter = k.parameter;
    const UIBitmapButtonTextRecord koText{23, k.parameter, 0, 0, 0, 40, 200, 3};
    const UIOptionButtonRecord koOption{23, -1, k.parameter, nullptr, 0};
    const void* const kapKinds[] = {&koButton, &oBitmap, &koText, &koOption};
    const UIControlRecord koRecord{k.iKind, UIFeatureReference{}, k.fKind ? kapKinds[k.iKind - 14] : nullptr, 0};
    const std::unique_ptr<UIControlData> kapo = UIControlData::create(&koRecord);
    ASSERT_NE(kapo, nullptr);
    int iLeaf = -1;
    if (const auto* kp = dynamic_cast<const UIButtonControlData*>(kapo.get())) iLeaf = leaf(kp->getSettingIdentifier(koJob));
    if (const auto* kp = dynamic_cast<const UIBitmapButtonControlData*>(kapo.get())) iLeaf = leaf(kp->getSettingIdentifier(koJob));
    if (const auto* kp = dynamic_cast<const UIOptionButtonControlData*>(kapo.get())) iLeaf = leaf(kp->getSettingIdentifier(koJob));
    if (const auto* kp = dynamic_cast<const UIBitmapButtonTextControlData*>(kapo.get())) {
      EXPECT_EQ(kp->kind() != nullptr, k.fKind);
      iLeaf = leaf(kp->getSettingIdentifier(koJob));
    }
    EXPECT_EQ(iLeaf, k.iLeaf);
  }
}

}  // namespace
// A printer offering what the layout and Paper/Output pages show: their
// option, integer and text settings, pages per sheet and a multi-finisher
// with Z-fold.
class FullPagesSource : public DataSource {
 public:
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    const std::vector<std::pair<int32_t, std::vector<int32_t>>> kvOptions = {
        {DataModelIds::FEAT_MS_ORIENTATION,
         {DataModelIds::VAL_MS_ORIENTATION_PORTRAIT, DataModelIds::VAL_MS_ORIENTATION_LANDSCAPE}},
        {DataModelIds::FEAT_SHEET_COLLATE, {DataModelIds::VAL_MS_COLLATION_UNCOLLATED, DataModelIds::VAL_MS_COLLATION_COLLATED}},
        {DataModelIds::FEAT_MS_COLLATION, {DataModelIds::VAL_MS_COLLATION_UNCOLLATED, DataModelIds::VAL_MS_COLLATION_COLLATED}},
        {DataModelIds::FEAT_MS_COLOR_MODE,
         {DataModelIds::VAL_MS_COLOR_MODE_COLOR, DataModelIds::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE}},
        {DataModelIds::FEAT_JOB_TYPE,
         {DataModelIds::VAL_JOB_TYPE_NORMAL_PRINT, DataModelIds::VAL_JOB_TYPE_SECURE_PRINT, DataModelIds::VAL_JOB_TYPE_SAVE}},
        {DataModelIds::FEAT_SIDES,
         {DataModelIds::VAL_SIDES_ONE_SIDED, DataModelIds::VAL_SIDES_TWO_SIDED_LONG_EDGE,
          DataModelIds::VAL_SIDES_TWO_SIDED_SHORT_EDGE}},
        {DataModelIds::FEAT_PAGE_LAYOUT,
         {DataModelIds::VAL_PAGE_LAYOUT_1_UP, DataModelIds::VAL_PAGE_LAYOUT_2_UP, DataModelIds::VAL_PAGE_LAYOUT_4_UP, DataModelIds::VAL_PAGE_LAYOUT_6_UP,
          DataModelIds::VAL_PAGE_LAYOUT_9_UP, DataModelIds::VAL_PAGE_LAYOUT_16_UP}},
        {DataModelIds::FEAT_UI_FINSHING_MULTI_STAPLE,
         {DataModelIds::VAL_UI_FINSHING_MULTI_STAPLE_1, DataModelIds::VAL_UI_FINSHING_MULTI_STAPLE_2,
          DataModelIds::VAL_UI_FINSHING_MULTI_STAPLE_CENTER, DataModelIds::VAL_UI_FINSHING_MULTI_STAPLE_4}},
        {DataModelIds::FEAT_UI_FINSHING_MULTI_PUNCH,
         {DataModelIds::VAL_UI_FINSHING_MULTI_PUNCH_2, DataModelIds::VAL_UI_FINSHING_MULTI_PUNCH_3,
          DataModelIds::VAL_UI_FINSHING_MULTI_PUNCH_4}},
        {DataModelIds::FEAT_UI_FINSHING_MULTI_Z_FOLD,
         {DataModelIds::VAL_UI_FINSHING_MULTI_Z_FOLD_1008, DataModelIds::VAL_UI_FINSHING_MULTI_Z_FOLD_1011,
          DataModelIds::VAL_UI_FINSHING_MULTI_Z_FOLD_OFF}},
        {DataModelIds::FEAT_UI_FINSHING_1_STAPLE,
         {DataModelIds::VAL_UI_FINSHING_1_STAPLE_20, DataModelIds::VAL_UI_FINSHING_1_STAPLE_21, DataModelIds::VAL_UI_FINSHING_1_STAPLE_22,
          DataModelIds::VAL_UI_FINSHING_1_STAPLE_23}},
        {DataModelIds::FEAT_UI_FINSHING_2_STAPLES,
         {DataModelIds::VAL_UI_FINSHING_1_STAPLE_20, DataModelIds::VAL_UI_FINSHING_1_STAPLE_21, DataModelIds::VAL_UI_FINSHING_1_STAPLE_22,
          DataModelIds::VAL_UI_FINSHING_1_STAPLE_23}},
        {DataModelIds::FEAT_UI_FINSHING_4_STAPLES, {DataModelIds::VAL_UI_FINSHING_1_STAPLE_20}},
        {DataModelIds::FEAT_UI_FINSHING_CENTER_STAPLE, {DataModelIds::VAL_UI_FINSHING_1_STAPLE_20}},
        {DataModelIds::FEAT_UI_FINSHING_2_HOLE_PUNCH,
         {DataModelIds::VAL_UI_FINSHING_2_HOLE_PUNCH_93, DataModelIds::VAL_UI_FINSHING_2_HOLE_PUNCH_94, DataModelIds::VAL_UI_FINSHING_2_HOLE_PUNCH_96,
          DataModelIds::VAL_UI_FINSHING_2_HOLE_PUNCH_95}},
        {DataModelIds::FEAT_UI_FINSHING_3_HOLE_PUNCH,
         {DataModelIds::VAL_UI_FINSHING_2_HOLE_PUNCH_93, DataModelIds::VAL_UI_FINSHING_2_HOLE_PUNCH_94, DataModelIds::VAL_UI_FINSHING_2_HOLE_PUNCH_96,
          DataModelIds::VAL_UI_FINSHING_2_HOLE_PUNCH_95}},
        {DataModelIds::FEAT_UI_FINSHING_4_HOLE_PUNCH,
         {DataModelIds::VAL_UI_FINSHING_2_HOLE_PUNCH_93, DataModelIds::VAL_UI_FINSHING_2_HOLE_PUNCH_94, DataModelIds::VAL_UI_FINSHING_2_HOLE_PUNCH_96,
          DataModelIds::VAL_UI_FINSHING_2_HOLE_PUNCH_95}}};
    FeatureIdList oJob;
    for (const auto& kr : kvOptions) oJob.AddFeature(paneltest::F(kr.first));
    for (int32_t i :
         {DataModelIds::FEAT_COPIES, DataModelIds::FEAT_JOB_NAME, DataModelIds::FEAT_ADJUST_CONTRAST})
      oJob.AddFeature(paneltest::F(i));
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(), oJob, false);
    for (const auto& kr : kvOptions) {
      std::vector<ValueId> vValues;
      for (int32_t i : kr.second) vValues.push_back(ValueId(paneltest::V(i)));
      roCaps.AddOptionsCapability(SettingIdentifier(paneltest::F(kr.first)), vValues, true);
    }
    roCaps.AddIntegerRangeCapability(SettingIdentifier(DataModelIds::FEAT_COPIES), 1, 999);
    roCaps.AddIntegerRangeCapability(SettingIdentifier(DataModelIds::FEAT_ADJUST_CONTRAST), -50, 50);
  }
  void UpdateCurrentSettings(FeatureServices&) override {}
};

// The pages per sheet (160 units) cannot follow the layout page's own column
// (about 190 units for a printer that offers everything): it stands in a
// column of its own beside it. With such a printer every molecule lies
// inside the page, no two molecules of different columns overlap and the
// block's pictures, left of its radios, stay inside its column.
TEST(UIDataSelection, EveryMoleculeOfTheLayoutPageLiesInsideThePage) {
  paneltest::UiModelFixture oFixture;
  FullPagesSource oSource;
  DataModelManager& roModel = oFixture.Build({&oSource});
  UIData oData(UIMODE_DOCUMENT_PROPERTIES, DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE, WORKFLOW_DEFAULT, CXString(),
               Application::APP_DEFAULTS_CONTEXT);
  UIDataDrivenStringGenerator oStrings(&roModel, &oFixture.Loader(), &oFixture.Product());
  UIServices oServices;
  const UIContainerData* kpPage = nullptr;
  for (const auto& krap : oData.getTabs())
    if (krap->getNumber() == 26) kpPage = krap.get();
  ASSERT_NE(kpPage, nullptr);
  const int32_t kiWidth = kpPage->getPageWidth(), kiHeight = kpPage->getPageHeight();
  EXPECT_EQ(kiWidth, 374);
  EXPECT_EQ(kiHeight, 238);
  ASSERT_EQ(kpPage->getColumns().size(), 2u);
  // The page window outlives the tab, whose molecules own its controls.
  struct PageWindow {
    HWND h = CreateWindowExW(0, u"STATIC", u"", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
    ~PageWindow() { DestroyWindow(h); }
  } oWindow;
  ASSERT_NE(oWindow.h, nullptr);
  UITab oTab(&roModel, &oStrings, nullptr, &oServices, roModel.GetFeatures(), &oFixture.Product(), false);
  ASSERT_TRUE(oTab.initialize(*kpPage));
  ASSERT_EQ(oTab.getColumns().size(), 2u);
  ASSERT_EQ(oTab.getColumns()[1]->getMolecules().size(), 1u);
  const auto* kpLayout = dynamic_cast<const UIPageLayoutV2Molecule*>(oTab.getColumns()[1]->getMolecules()[0]);
  ASSERT_NE(kpLayout, nullptr);
  // The text, orientation, collation, the sub-tabs, copies, contrast, the
  // job name and the summary at least.
  EXPECT_GE(oTab.getColumns()[0]->getMolecules().size(), 8u);
  int32_t iBottom = 0;
  std::vector<std::pair<size_t, RECT>> vRects;  // column, rectangle
  for (size_t c = 0; c < 2; ++c)
    for (const UIMolecule* kp : oTab.getColumns()[c]->getMolecules()) {
      const POINT kpt = kp->getLocation();
      const SIZE ks = kp->getSize();
      vRects.push_back({c, RECT{kpt.x, kpt.y, kpt.x + ks.cx, kpt.y + ks.cy}});
      if (c == 0) iBottom = std::max<int32_t>(iBottom, kpt.y + ks.cy);
    }
  EXPECT_GT(iBottom + 160, kiHeight) << "the block would not fit below the page's own column";
  for (const auto& kr : vRects) {
    SCOPED_TRACE(testing::Message() << kr.second.left << "," << kr.second.top << " - " << kr.second.right << ","
                                    << kr.second.bottom);
    EXPECT_GE(kr.second.left, 0);
    EXPECT_GE(kr.second.top, 0);
    EXPECT_LE(kr.second.right, kiWidth);
    EXPECT_LE(kr.second.bottom, kiHeight);
    for (const auto& krOther : vRects) {
      if (krOther.first != kr.first && kr.second.bottom > kr.second.top && krOther.second.bottom > krOther.second.top) {
        EXPECT_TRUE(kr.second.right <= krOther.second.left || krOther.second.right <= kr.second.left ||
                    kr.second.bottom <= krOther.second.top || krOther.second.bottom <= kr.second.top);
      }
    }
  }
  // The block's own controls stay inside its column.
  const int32_t kiColumnLeft = 5 + (kiWidth - 10) / 2;
  _UIWindowsMessage oInit;
  oInit.hwnd = oWindow.h;
  ASSERT_TRUE(oTab.initializeWindow(oInit, 26));
  for (int n = 0; n < 8; ++n) {
    SCOPED_TRACE(n);
    UIRadioButtonControl* kpRadio = n < UIPageLayoutV2Molecule::kiLayouts ? kpLayout->layoutRadio(n)
                                    : n == 6                              ? kpLayout->bookletRadio()
                                                                          : kpLayout->bookletCreationRadio();
    ASSERT_NE(kpRadio, nullptr);
    ASSERT_NE(kpLayout->picture(n), nullptr);
    EXPECT_GE(kpLayout->picture(n)->getLocationInDialogUnits().x, kiColumnLeft);
    EXPECT_LE(kpRadio->getLocationInDialogUnits().x + kpRadio->getDimensionInDialogUnits().cx, kiWidth);
    EXPECT_LE(kpRadio->getLocationInDialogUnits().y + kpRadio->getDimensionInDialogUnits().cy, kiHeight);
  }
}

// The multi-finisher's panel (245 units) is taller than any page a sheet
// can hold: the Paper/Output page offers it through its "Finishing..."
// button, which opens it in a dialog of its own that takes the size of its
// content. The robot presses the button: the dialog shows the staple, punch
// and Z-fold choices, every control inside its client area, and its own OK
// and Cancel buttons, which the robot clicks. The dialogs are opened one
// after another on one model, OK and Cancel in turn.
TEST(UIDataSelection, ThePaperPagesFinishingButtonOpensTheMultiFinishingPanelInADialog) {
  {
    paneltest::UiModelFixture oFixture;
    FullPagesSource oSource;
    DataModelManager& roModel = oFixture.Build({&oSource});
    roModel.RecordTransactions();  // the dialog's changes, kept or taken back
    auto apoData = std::make_unique<UIData>(UIMODE_DOCUMENT_PROPERTIES, DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE,
                                            WORKFLOW_DEFAULT, CXString(), Application::APP_DEFAULTS_CONTEXT);
    UIDataDrivenStringGenerator oStrings(&roModel, &oFixture.Loader(), &oFixture.Product());
    UIServices oServices;
    UIMessageManager oMessages;
    UIPopupLauncher oLauncher(&oMessages,
                              reinterpret_cast<HINSTANCE>(plat::GetModuleOfAddress(reinterpret_cast<const void*>(&DialogProcedure))),
                              &roModel, &oStrings, &oFixture.Product(), apoData.get(), nullptr, &oServices, nullptr,
                              UIMODE_DOCUMENT_PROPERTIES);
    UIEventProcessor oEvents(&oLauncher, &roModel, &oFixture.Product(), &oStrings);
    oLauncher.setEventProcessor(&oEvents);
    const UIContainerData* kpPage = nullptr;
    for (const auto& krap : apoData->getTabs())
      if (krap->getNumber() == 24) kpPage = krap.get();
    ASSERT_NE(kpPage, nullptr);
    EXPECT_EQ(kpPage->getPageHeight(), 238);
    struct PageWindow {
      HWND h = CreateWindowExW(0, u"STATIC", u"", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
      ~PageWindow() { DestroyWindow(h); }
    } oWindow;
    ASSERT_NE(oWindow.h, nullptr);
    UITab oTab(&roModel, &oStrings, &oEvents, &oServices, roModel.GetFeatures(), &oFixture.Product(), false);
    ASSERT_TRUE(oTab.initialize(*kpPage));
    UIButtonMolecule* pButton = nullptr;
    for (const auto& krap : oTab.getMolecules()) {
      EXPECT_EQ(dynamic_cast<const UIMultiFinishingMolecule*>(krap.get()), nullptr) << "the panel is not on the page";
      EXPECT_LE(krap->getLocation().y + krap->getSize().cy, 238);
      if (auto* p = dynamic_cast<UIButtonMolecule*>(krap.get()); p != nullptr && p->getParam() == 440) pButton = p;
    }
    ASSERT_NE(pButton, nullptr);
    _UIWindowsMessage oInit;
    oInit.hwnd = oWindow.h;
    ASSERT_TRUE(oTab.initializeWindow(oInit, 24));
    oTab.activate();
    struct Search {
      HWND hButton = nullptr;
    } oSearch;
    EnumChildWindows(
        oWindow.h,
        [](HWND h, LPARAM l) -> BOOL {
          WCHAR sz[64] = {};
          GetWindowTextW(h, sz, 64);
          if (std::u16string(sz) != u"Finishing...") return TRUE;
          reinterpret_cast<Search*>(l)->hButton = h;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&oSearch));
    ASSERT_NE(oSearch.hButton, nullptr);
    // A staple kind picked in the dialog reaches the model and stays after OK;
    // Cancel takes it back.
    const SettingIdentifier kStaple(DataModelIds::FEAT_UI_FINSHING_MULTI_STAPLE);
    auto staple = [&roModel, &kStaple] {
      ValueId o;
      roModel.GetOptionFeature(kStaple).GetValue(o, DataModelIds::E_UNSUPPORTED_OK);
      return static_cast<int32_t>(o.GetValueEnum());
    };
    // One model for every case: each Cancel takes back its own dialog's pick,
    // whatever the dialogs before it kept.
    const std::vector<std::vector<int>> kvCases = {
        {IDOK, IDCANCEL}, {IDCANCEL, IDCANCEL}, {IDOK, IDOK, IDCANCEL}, {IDCANCEL, IDOK}, {IDOK, IDCANCEL, IDCANCEL}};
    for (size_t c = 0; c < kvCases.size(); ++c) {
      for (size_t d = 0; d < kvCases[c].size(); ++d) {
        const int kiClose = kvCases[c][d];
        SCOPED_TRACE(testing::Message()
                     << "case " << c << " dialog " << d << (kiClose == IDOK ? " OK" : " Cancel"));
        const int32_t kiBefore = staple();
        int32_t iPicked = kiBefore;
        plat::DialogRobot robot;
        std::vector<std::u16string> vShown;
        int iCombos = 0, iOutside = 0, iFirstCombo = 0;
        bool fClicked = false;
        robot.OnDialogShown([&](HWND hDlg, UINT) {
          vShown.push_back(robot.Text(hDlg));
          RECT rcClient{};
          GetClientRect(hDlg, &rcClient);
          struct Walk {
            HWND hDlg;
            RECT rc;
            int* piCombos;
            int* piOutside;
            int* piFirstCombo;
          } oWalk{hDlg, rcClient, &iCombos, &iOutside, &iFirstCombo};
          EnumChildWindows(
              hDlg,
              [](HWND h, LPARAM l) -> BOOL {
                auto* p = reinterpret_cast<Walk*>(l);
                if (GetParent(h) != p->hDlg) return TRUE;
                WCHAR szClass[32] = {};
                GetClassNameW(h, szClass, 32);
                const bool kfCombo = std::u16string(szClass) == u"ComboBox";
                if (kfCombo && (*p->piCombos)++ == 0) *p->piFirstCombo = GetDlgCtrlID(h);
                RECT rc{};
                GetWindowRect(h, &rc);
                POINT ptTopLeft{rc.left, rc.top}, ptBottomRight{rc.right, rc.bottom};
                ScreenToClient(p->hDlg, &ptTopLeft);
                ScreenToClient(p->hDlg, &ptBottomRight);
                // A combo box's window holds its list too: only the closed field
                // (with its border) stands on the dialog.
                if (kfCombo)
                  ptBottomRight.y =
                      ptTopLeft.y +
                      static_cast<LONG>(SendMessageW(h, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0)) + 6;
                if (ptTopLeft.x < p->rc.left || ptTopLeft.y < p->rc.top || ptBottomRight.x > p->rc.right ||
                    ptBottomRight.y > p->rc.bottom)
                  ++*p->piOutside;
                return TRUE;
              },
              reinterpret_cast<LPARAM>(&oWalk));
          // The staple combo box comes first.
          const int kiItems = static_cast<int>(robot.Items(hDlg, iFirstCombo).size());
          EXPECT_GE(kiItems, 2);
          // The last entry, or the one before it when that is the current kind.
          EXPECT_TRUE(robot.Pick(hDlg, iFirstCombo, kiItems - 1));
          if (staple() == kiBefore) {
            EXPECT_TRUE(robot.Pick(hDlg, iFirstCombo, kiItems - 2));
          }
          iPicked = staple();
          // Closed by its own button, as a user closes it: the dialog shows OK and Cancel.
          const int kiButton = handlertest::DialogLauncher::FindControl(hDlg, kiClose == IDOK ? u"OK" : u"Cancel");
          fClicked = kiButton != 0 && robot.Click(hDlg, kiButton);
          if (!fClicked) SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(kiClose, BN_CLICKED), 0);
        });
        _UIWindowsMessage oClick;
        oClick.hwnd = oWindow.h;
        oClick.message = WM_COMMAND;
        oClick.wParam = MAKEWPARAM(GetDlgCtrlID(oSearch.hButton), BN_CLICKED);
        oClick.lParam = reinterpret_cast<LPARAM>(oSearch.hButton);
        oTab.handleMessage(oClick);
        EXPECT_EQ(vShown, std::vector<std::u16string>{u"Finishing"});
        EXPECT_EQ(iCombos, 3) << "staple, punch and Z-fold";
        EXPECT_EQ(iOutside, 0);
        EXPECT_TRUE(fClicked) << "no " << (kiClose == IDOK ? "OK" : "Cancel") << " button to close the dialog with";
        EXPECT_NE(iPicked, kiBefore) << "the pick reached the model";
        EXPECT_EQ(staple(), kiClose == IDOK ? iPicked : kiBefore);
      }
    }
    oTab.deactivate();
  }
}
