#pragma once
// The least of the special-pages dialogs and sheet (inserts 134-139,
// exception pages 140-142, sheets 28-30): pop-up containers of their own
// class, the exception pages' with their validator. Their molecules and
// checks come with the trays-special-pages-and-fax molecules.
#include <memory>

#include "PanelkitExport.h"
#include "UIExceptionsDialogValidator.h"
#include "UIPopupDialog.h"
#include "UIPopupTabManager.h"

class PANELKIT_API UIInsertsDialog : public UIPopupDialog {
 public:
  explicit UIInsertsDialog(const UIPopupDialogParams& krParams) : UIPopupDialog(krParams) {}
  ~UIInsertsDialog() override;
};

class PANELKIT_API UIExceptionsDialog : public UIPopupDialog {
 public:
  UIExceptionsDialog(const UIPopupDialogParams& krParams, std::unique_ptr<UIExceptionsDialogValidator> apoValidator)
      : UIPopupDialog(krParams), m_apoValidator(std::move(apoValidator)) {}
  ~UIExceptionsDialog() override;
  bool onOk() override;
  UIExceptionsDialogValidator* getValidator() const { return m_apoValidator.get(); }

 private:
  std::unique_ptr<UIExceptionsDialogValidator> m_apoValidator;
};

class PANELKIT_API UIExceptionsPropertySheet : public UIPopupTabManager {
 public:
  UIExceptionsPropertySheet(UIServices* pServices, UIMessageManager* pMessageManager, HINSTANCE hInstance,
                            DataModelFeatureServices* pFeatureServices, UIDataDrivenStringGenerator* pStringGenerator,
                            ProductData* pProductData, UIEventProcessor* pEventProcessor, UIMode eMode,
                            std::unique_ptr<UIExceptionsDialogValidator> apoValidator)
      : UIPopupTabManager(pServices, pMessageManager, hInstance, pFeatureServices, pStringGenerator, pProductData,
                          pEventProcessor, eMode),
        m_apoValidator(std::move(apoValidator)) {}
  ~UIExceptionsPropertySheet() override;
  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  UIExceptionsDialogValidator* getValidator() const { return m_apoValidator.get(); }

 private:
  std::unique_ptr<UIExceptionsDialogValidator> m_apoValidator;
};
