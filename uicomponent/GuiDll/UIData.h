#pragma once
// The user-interface definition of one user interface shown: picks the mode
// record that fits (UI mode, printer-controller family, workflow, product,
// explorer context), builds the descriptors of its tabs, off-tabs and
// tree-view tabs and looks dialogs and property sheets up by number. No
// record found is a failed check; the definition is then empty.
#include <memory>
#include <vector>

#include "Application.h"
#include "CXString.h"
#include "PanelkitExport.h"
#include "UIDescriptors.h"

enum UIMode : int32_t {
  UIMODE_DOCUMENT_PROPERTIES = 1,
  UIMODE_PRINTER_PROPERTIES = 2,
  UIMODE_PRINT_TIME_DIALOG = 3,
  UIMODE_PRINT_TIME_SHEET = 4
};

// Passed through by the workflow plug-in; only 2 changes the records chosen.
enum Workflow : int32_t { WORKFLOW_DEFAULT = 0, WORKFLOW_ALTERNATE = 2 };

class PANELKIT_API UIData {
 public:
  UIData(UIMode eMode, int32_t iControllerFamily, Workflow eWorkflow, CXString csProductUniqueId,
         Application::ExplorerContext eExplorerContext);
  virtual ~UIData();
  UIData(const UIData&) = delete;
  UIData& operator=(const UIData&) = delete;
  virtual void dump() const;

  // The name of the mode record those arguments select ("M1P", "PTD"...);
  // null for none.
  static const char* selectModeRecordName(UIMode eMode, int32_t iControllerFamily, Workflow eWorkflow,
                                          const CXString& krcsProductUniqueId,
                                          Application::ExplorerContext eExplorerContext);

  const std::vector<std::unique_ptr<UIContainerData>>& getTabs() const { return m_vTabs; }
  const std::vector<std::unique_ptr<UITvTabData>>& getTvTabs() const { return m_vTvTabs; }
  const std::vector<std::unique_ptr<UIContainerData>>& getOffTabs() const { return m_vOffTabs; }
  const CXString& getTitle() const { return m_csTitle; }
  // A new descriptor of the dialog (the caller's); null after a failed
  // check when no dialog record has the number.
  UIContainerData* getDialog(int32_t iDialog) const;
  // The numbers of the definition's dialogs, in its order.
  std::vector<int32_t> getDialogNumbers() const;
  // Appends new descriptors (the caller's) of the sheet's tabs and
  // off-tabs; false, both vectors untouched, for an unknown sheet.
  bool getPropertySheetTabsAndOfftabs(int32_t iSheet, std::vector<UIContainerData*>& rvTabs,
                                      std::vector<UIContainerData*>& rvOffTabs) const;
  CXString getPropertySheetTitle(int32_t iSheet) const;

 private:
  const UIPropertySheetRecord* findSheet(int32_t iSheet) const;

  std::vector<std::unique_ptr<UIContainerData>> m_vTabs;
  std::vector<std::unique_ptr<UITvTabData>> m_vTvTabs;
  std::vector<std::unique_ptr<UIContainerData>> m_vOffTabs;
  const UIContainerRecord* m_pDialogs = nullptr;
  int32_t m_iDialogCount = 0;
  const UIPropertySheetRecord* m_pSheets = nullptr;
  int32_t m_iSheetCount = 0;
  CXString m_csTitle;
};
