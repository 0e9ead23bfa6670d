// The dialogs of the remembering handlers (background forms, special
// features, suggestions to save settings) in the definition records: found
// by number in the document and printer modes, with their molecules, the
// suggestion dialog's buttons and the manage dialogs' check boxes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CXString.h"
#include "PanelkitTestModel.h"
#include "UIButtonControlData.h"
#include "UIData.h"
#include "UIDefinitionRecords.h"
#include "UIDescriptors.h"

namespace {

struct RememberingDialogCase {
  int32_t iDialog;
  const char16_t* pszHelpKey;
  std::vector<int> vKinds;  // molecule kinds, top to bottom
};

std::vector<int> RememberingKinds(const UIContainerData& kr) {
  std::vector<int> v;
  for (const auto& krapColumn : kr.getColumns())
    for (const auto& krapMolecule : krapColumn->getMolecules()) v.push_back(krapMolecule->getKind());
  return v;
}

TEST(UIRememberingDialogs, EachDialogIsFoundByNumberWithItsMolecules) {
  paneltest::UiModelFixture oFixture;
  const RememberingDialogCase kaDocument[] = {
      {87, u"db_backgr_form", {16, 41, 5}},        {162, u"db_special_setup", {16}}, {164, u"db_special_remove", {16}},
      {167, u"db_special_setup", {16}},            {171, u"db_special_setup", {16}}, {173, u"db_special_setup", {16}},
      {309, u"db_special_setup", {16}},            {311, u"db_special_fixed", {16}},
      {338, u"db_save_these_settings_for_adaptive_learning", {16, 19, 19, 19}},
      {339, u"db_manage_suggestion", {16, 201, 201}},
      {340, u"db_manage_suggestion", {16, 201, 201}},
      {341, u"db_save_these_settings_for_adaptive_learning", {16}},
      {282, u"db_bw_sync", {16, 201, 19}},
  };
  UIData oDocument(UIMODE_DOCUMENT_PROPERTIES, DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE, WORKFLOW_DEFAULT, CXString(),
                   Application::APP_DEFAULTS_CONTEXT);
  for (const RememberingDialogCase& k : kaDocument) {
    SCOPED_TRACE(k.iDialog);
    std::unique_ptr<UIContainerData> apo(oDocument.getDialog(k.iDialog));
    ASSERT_TRUE(apo);
    EXPECT_EQ(apo->getHelpKey().Compare(k.pszHelpKey), 0);
    EXPECT_NE(apo->getTitle().GetLength(), 0);
    EXPECT_EQ(RememberingKinds(*apo), k.vKinds);
  }
  // The printer's own sheet: the special features' dialogs and the device
  // side's suggestion manager, never the document-only ones.
  UIData oPrinter(UIMODE_PRINTER_PROPERTIES, DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE, WORKFLOW_DEFAULT, CXString(),
                  Application::APP_DEFAULTS_CONTEXT);
  for (int32_t i : {162, 164, 167, 171, 173, 309, 311, 340}) {
    SCOPED_TRACE(i);
    std::unique_ptr<UIContainerData> apo(oPrinter.getDialog(i));
    EXPECT_TRUE(apo);
  }
  for (int32_t i : {87, 282, 338, 339, 341}) {
    std::unique_ptr<UIContainerData> apo(oPrinter.getDialog(i));
    EXPECT_FALSE(apo) << i;
  }
}

TEST(UIRememberingDialogs, SuggestionButtonsAndManageCheckBoxesAreBoundAsTheHandlerExpects) {
  paneltest::UiModelFixture oFixture;
  UIData oData(UIMODE_DOCUMENT_PROPERTIES, DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE, WORKFLOW_DEFAULT, CXString(),
               Application::APP_DEFAULTS_CONTEXT);
  // 80 raises the save-options event, 78 the skip event (each then closes
  // with OK), 79 the manage-suggestions event for documents.
  std::unique_ptr<UIContainerData> apoSuggestion(oData.getDialog(338));
  ASSERT_TRUE(apoSuggestion);
  std::vector<int> vActions;
  std::vector<std::u16string> vNames;
  for (const auto& krapMolecule : apoSuggestion->getColumns()[0]->getMolecules()) {
    for (const auto& krapControl : krapMolecule->getControls()) {
      if (krapControl->getKind() != 14) continue;
      const auto& kr = static_cast<const UIButtonControlData&>(*krapControl).kind();
      vActions.push_back(kr.iAction);
      vNames.emplace_back(UIDecodeTextField(kr.name).GetLpcwstr());
    }
  }
  EXPECT_EQ(vActions, (std::vector<int>{80, 78, 79}));
  EXPECT_EQ(vNames, (std::vector<std::u16string>{u"Save Options", u"Skip and Continue", u"Manage Suggestions"}));
  // Repeated-job first, then complex-job: documents 2469/2468, device 2471/2470.
  const struct {
    int32_t iDialog;
    std::vector<UIFeatureReference> vFeatures;
  } kaManage[] = {{339, {2469, 2468}}, {340, {2471, 2470}}};
  for (const auto& k : kaManage) {
    SCOPED_TRACE(k.iDialog);
    std::unique_ptr<UIContainerData> apo(oData.getDialog(k.iDialog));
    ASSERT_TRUE(apo);
    std::vector<UIFeatureReference> v;
    for (const auto& krapMolecule : apo->getColumns()[0]->getMolecules())
      for (const auto& krapControl : krapMolecule->getControls())
        if (krapControl->getKind() == 6) v.push_back(krapControl->getFeature());
    EXPECT_EQ(v, k.vFeatures);
  }
  // The background form dialog edits the name and picks the pages.
  std::unique_ptr<UIContainerData> apoForm(oData.getDialog(87));
  ASSERT_TRUE(apoForm);
  const auto& krvMolecules = apoForm->getColumns()[0]->getMolecules();
  ASSERT_EQ(krvMolecules.size(), 3u);
  EXPECT_EQ(krvMolecules[1]->getControls()[1]->getFeature(), UIFeatureReference{2359});
  EXPECT_EQ(krvMolecules[2]->getControls()[0]->getFeature(), UIFeatureReference{2355});
}

}  // namespace
