#pragma once
// Remembers, per user, printer and dialog, that the user chose not to see a
// conditional dialog again (the value "ShowDialog<number>" under the
// printer's key of the user's "PrinterDriver" store; absent means show), and
// writes the choice back when the dialog's check box setting changes.
// Registry failures never reach the caller: reading falls back to "show",
// writing is skipped.
#include "CXString.h"
#include "IObserver.h"
#include "PanelkitExport.h"

class DataModelFeatureServices;

class PANELKIT_API UIDoNotShowProcessor : public IObserver {
 public:
  explicit UIDoNotShowProcessor(DataModelFeatureServices* pFeatureServices);
  ~UIDoNotShowProcessor() override;

  // True when the dialog is to be shown; then its check box starts clear.
  bool shouldShowDialog(int32_t iDialogId);
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

 protected:
  void initialize();
  CXString getKey() const;
  CXString getPath() const;

 private:
  DataModelFeatureServices* m_pFeatureServices;
  bool m_fRegistered = false;
  int32_t m_iDialogId = 0;
};
