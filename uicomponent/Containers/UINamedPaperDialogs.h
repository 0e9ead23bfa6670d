#pragma once
// The named-paper dialogs: the summary (50, 334), which lists the papers and
// can only end with OK after writing the user's paper list, and the
// new-or-edit dialog (52-54, 335-337), whose OK refuses a missing name and
// asks before a paper of the same name is replaced.
#include "PanelkitExport.h"
#include "UIPopupDialog.h"

class NamedPaperItem;
class NamedPaperServices;
class SelectedNamedPaperItems;

// What the named-paper molecule passes to the new-or-edit dialog.
struct UINamedPaperDialogParameters {
  const NamedPaperItem* pSelectedPaper = nullptr;
  const SelectedNamedPaperItems* pSelection = nullptr;
  bool fEdit = false;  // an existing paper is edited (53, 336)
};

class PANELKIT_API UINamedPaperSummaryDialog : public UIPopupDialog {
 public:
  explicit UINamedPaperSummaryDialog(const UIPopupDialogParams& krParams) : UIPopupDialog(krParams) {}
  ~UINamedPaperSummaryDialog() override;
  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  bool onOk() override;
};

class PANELKIT_API UINamedPaperDialog : public UIPopupDialog {
 public:
  explicit UINamedPaperDialog(const UIPopupDialogParams& krParams);
  ~UINamedPaperDialog() override;
  bool onOk() override;

  const UINamedPaperDialogParameters* getDialogParameters() const { return m_pDialogParams; }
  int32_t getInitialName() const { return m_iInitialName; }

 private:
  const UINamedPaperDialogParameters* m_pDialogParams;
  int32_t m_iInitialName = 0;
};

// The named-paper services of the model behind the feature services (null
// for feature services of another kind).
NamedPaperServices* UINamedPaperServicesOf(DataModelFeatureServices* pFeatureServices);
