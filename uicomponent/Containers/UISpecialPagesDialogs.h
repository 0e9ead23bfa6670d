#pragma once
// The least of the special-pages dialogs and sheet (inserts 134-139,
// exception pages 140-142, sheets 28-30): pop-up containers of their own
// class, the exception pages' with their validator. Their molecules and
// checks come with the trays-special-pages-and-fax molecules.
#include <memory>
#include <vector>

#include "PanelkitExport.h"
#include "UIExceptionsDialogValidator.h"
#include "UIPopupDialog.h"
#include "UIPopupTabManager.h"

class CXString;
class PageRange;
class SelectedSpecialPageItems;

// What an add or edit dialog of special pages is handed: the selection and
// whether the selected items are edited (rather than new ones added).
struct UISpecialPagesDialogParameter {
  void* pvReserved = nullptr;
  SelectedSpecialPageItems* pSelection = nullptr;
  bool fEdit = false;
};

// The exception pages' part of an OK: the ranges typed ("3-5, 9") replace
// the selected exceptions (edit) or are added, at most 250 ranges. False,
// and nothing changed, for text that names no pages or names them wrongly,
// or when the change would pass the maximum (the user is told).
namespace UISpecialPagesDialogs {
constexpr uint32_t kuiMaxExceptionRanges = 250;
PANELKIT_API bool parsePageRanges(const CXString& krcsText, std::vector<PageRange>& rvRanges);
PANELKIT_API bool applyExceptionRanges(DataModelFeatureServices* pFeatureServices, const UISpecialPagesDialogParameter* kpParameter,
                                       const CXString& krcsText, HWND hwndOwner);
}  // namespace UISpecialPagesDialogs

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
        m_apoValidator(std::move(apoValidator)),
        m_pSheetFeatureServices(pFeatureServices) {}
  ~UIExceptionsPropertySheet() override;
  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  // The sheet's OK also takes the typed ranges into the job's exceptions
  // (once per sheet); ranges that do not read keep the sheet open.
  bool handlePrimaryMessage(const _UIWindowsMessage& krMessage) override;
  UIExceptionsDialogValidator* getValidator() const { return m_apoValidator.get(); }

 private:
  std::unique_ptr<UIExceptionsDialogValidator> m_apoValidator;
  DataModelFeatureServices* m_pSheetFeatureServices = nullptr;
  bool m_fRangesApplied = false;
};
