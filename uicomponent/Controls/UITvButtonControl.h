#pragma once
// A push button in the advanced page's tree (kind 5): the platform's push
// button below the tree carries its caption while the item has the focus,
// and pressing it runs the button's action - reset to the default saved
// settings, import a job-ticket file, about box, help, a dialog, the
// configuration-file set-up, the compatibility update, the accounting
// dialog with its warning, the data tracking of the device.
#include "UITvControl.h"

struct UITvButtonRecord;

class PANELKIT_API UITvButtonControl : public UITvControl {
 public:
  UITvButtonControl(const UITvControlData& krData, UIEventProcessor* pEventProcessor, IDataUpdater* pDataUpdater,
                    DataModelFeatureServices* pFeatureServices, UIDataDrivenStringGenerator* pStringGenerator);
  ~UITvButtonControl() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  void initializeOptItem(_OPTITEM* pItem) override;
  LONG activate() override;
  LONG deactivate() override;
  LONG processItemFocus(_CPSUICBPARAM* pParam) override;
  bool isToBeShown() override;
  void collectObservedSettings(SetOfSettingIds& roSettings, std::set<int32_t>& roDialogs,
                               std::set<int32_t>& roSheets) override;
  void dump() const override;

  LONG handleBtnCallbackMessage(_CPSUICBPARAM* pParam);
  // Runs the import of a job-ticket file (action 8) from the chosen path;
  // false when it failed or the options dialog was cancelled (all but the
  // file-name setting undone).
  bool importJobTicket(const CXString& krcsPath, HWND hwnd);
  // The push-button callback given to the platform.
  static LONG BtnCallBack(_CPSUICBPARAM* pParam);
  // The window procedure put on the platform's push button ("TvSubClassWin"
  // holds the previous one).
  static LRESULT TvSubClassWinProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

  int32_t getAction() const { return m_iAction; }

 private:
  LONG updateState();
  const UITvButtonRecord* buttonRecord() const;
  void chooseAndImport(HWND hwnd);

  std::unique_ptr<_OPTPARAM> m_apoParam;
  std::unique_ptr<_OPTTYPE> m_apoType;
  int32_t m_iAction = 0;
  int32_t m_iActionParameter = 0;
  CXString m_csHelpKey;
  CXString m_csName;
};
