/*
 * Gives the named-paper dialogs their own closing rules on top of UIPopupDialog. Both reach the
 * paper services through UINamedPaperServicesOf, which can give null, so the result is tested
 * before use. The summary looks at window messages before the base class does and passes on those
 * it does not finish itself. The new-or-edit dialog replaces the base onOk as a whole: it keeps
 * one transaction open across the commit, the name check, the replace question and the dialog's
 * actions.
 */
#include "UINamedPaperDialogs.h"

#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "DataModelManager.h"
#include "FeatureId.h"
#include "ListOfFeaturesRef.h"
#include "NamedPaperServices.h"
#include "OptionFeatureRef.h"
#include "StringFeatureRef.h"
#include "OrdanAssert.h"
#include "TransactionRef.h"
#include "UIEventProcessor.h"
#include "UiDialogs.h"
#include "UiMenus.h"
#include "UiSystemMenu.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace namedpaperdialogs {

namespace DM = DataModelIds;

constexpr int32_t kReplaceConfirmation = 230;
// Has to equal the command number that UIPopupDialog::handleMessage ends as OK; with another value
// that way of closing would skip the export of the user's papers.
constexpr WORD kCommandOkWithoutChecks = 1000;

// An empty string counts as blank because the loop never runs. Only spaces and tabs are skipped: "
// \t" is blank, " A" is not.
bool IsBlank(const CXString& krcs) {
  for (int i = 0; i < krcs.GetLength(); ++i)
    if (krcs[i] != u' ' && krcs[i] != u'\t') return false;
  return true;
}

}  // namespace namedpaperdialogs

NamedPaperServices* UINamedPaperServicesOf(DataModelFeatureServices* pFeatureServices) {
  // dynamic_cast turns a null argument into null as well, so callers need to test the result only.
  auto* pManager = dynamic_cast<DataModelManager*>(pFeatureServices);
  return pManager != nullptr ? &pManager->GetNamedPaperServices() : nullptr;
}

// ---- The summary ----------------------------------------------------------------

UINamedPaperSummaryDialog::~UINamedPaperSummaryDialog() = default;

bool UINamedPaperSummaryDialog::handleMessage(const _UIWindowsMessage& krMessage) {
  // Until the base class has stored the window in m_hwnd, only WM_INITDIALOG is accepted; the null
  // test stops a message without a window from matching the still null m_hwnd.
  const bool fMine = krMessage.hwnd == m_hwnd || (krMessage.message == WM_INITDIALOG && m_hwnd == nullptr);
  if (!fMine || krMessage.hwnd == nullptr) return false;
  const WORD kwId = LOWORD(krMessage.wParam);
  const bool kfCommandEnd = krMessage.message == WM_COMMAND &&
                            (kwId == IDOK || kwId == IDCANCEL || kwId == namedpaperdialogs::kCommandOkWithoutChecks);
  // Windows uses the low four bits of a WM_SYSCOMMAND wParam itself, so they are masked off:
  // 0xF063 becomes 0xF060, which is SC_CLOSE.
  const bool kfSystemClose = krMessage.message == WM_SYSCOMMAND && (krMessage.wParam & 0xFFF0u) == SC_CLOSE;
  NamedPaperServices* pPapers = UINamedPaperServicesOf(m_pFeatureServices);
  // IDOK and command 1000 also export here, then fall through to the base class. The list is
  // therefore written even when the base class goes on to keep the dialog open.
  if (krMessage.message == WM_CLOSE || kfCommandEnd || kfSystemClose) {
    // The user's list is written whichever way the dialog ends.
    if (pPapers != nullptr) pPapers->ExportUserPaperChanges();
    if (krMessage.message == WM_CLOSE || kfSystemClose || (kfCommandEnd && kwId == IDCANCEL)) {
      // Nothing to cancel: what the summary did is kept, so it ends as OK.
      EndDialog(krMessage.hwnd, 1);
      krMessage.result = TRUE;
      return true;
    }
  }
  // Runs before the base class creates and activates the molecules for the same message.
  if (krMessage.message == WM_INITDIALOG && pPapers != nullptr) pPapers->UpdateFlagForNamedPapersCurrentlyUsedInJob();
  return UIPopupDialog::handleMessage(krMessage);
}

// Unlike the base onOk, neither commits nor validates the molecules; the result of the actions
// alone decides whether the dialog closes.
bool UINamedPaperSummaryDialog::onOk() {
  if (isChanged() && m_pEventProcessor != nullptr)
    m_pEventProcessor->notifyDataModel(namedpaperdialogs::DM::EVENT_USER_CHANGED_DATA_MODEL, nullptr);
  return processDialogActions();
}

// ---- New or edit ----------------------------------------------------------------

UINamedPaperDialog::UINamedPaperDialog(const UIPopupDialogParams& krParams)
    : UIPopupDialog(krParams), m_pDialogParams(static_cast<const UINamedPaperDialogParameters*>(krParams.pvCustomData)) {
  // The parameters may be missing when the dialog is built without being displayed, so the
  // assertion covers the display case only.
  if (krParams.fBuildForDisplay && m_pDialogParams == nullptr) X_ASSERT(m_pDialogParams);
  ValueId oName;
  if (m_oFeaturePath.GetOptionFeature(FeatureId(DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME))
          .GetValue(oName, namedpaperdialogs::DM::E_UNSUPPORTED_OK))
    m_iInitialName = static_cast<int32_t>(oName.GetValueEnum());
}

UINamedPaperDialog::~UINamedPaperDialog() = default;

bool UINamedPaperDialog::onOk() {
  namespace npd = namedpaperdialogs;
  if (m_pFeatureServices == nullptr) return false;
  // Opened before commit, so that what the molecules write there falls inside the transaction.
  // Each later return has to go through Close.
  OdqUniquePtr<TransactionRef> apoTransaction = m_pFeatureServices->GetOpenTransactionRef();
  auto Close = [&](bool fKeep) {
    if (apoTransaction) apoTransaction->Close(fKeep);
  };
  NamedPaperServices* pPapers = UINamedPaperServicesOf(m_pFeatureServices);
  commit();
  ValueId oName;
  m_oFeaturePath.GetOptionFeature(FeatureId(DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME))
      .GetValue(oName, npd::DM::E_UNSUPPORTED_OK);
  const CXString csName = oName.GetDisplayString();
  const int32_t kiName = static_cast<int32_t>(oName.GetValueEnum());
  if (npd::IsBlank(csName) || kiName == DM::VAL_UNSPECIFIED) {
    // The entries committed so far are kept, since the dialog stays open for the user to add the
    // name.
    Close(true);
    return false;
  }
  const bool kfEdit = m_pDialogParams != nullptr && m_pDialogParams->fEdit;
  // An edited paper that kept its name would find itself and ask to replace itself, so the lookup
  // is skipped. With initial name 300, an edit ending at 300 goes straight on, one ending at 301
  // is looked up; a new paper is looked up in either case.
  if ((!kfEdit || kiName != m_iInitialName) && pPapers != nullptr) {
    if (NamedPaperItem* pExisting = pPapers->FindUserDefinedPaper(oName)) {
      // The typed name is stored before the confirmation dialog is launched on the same features.
      const SettingIdentifier koNewName{FeatureId(DM::FEAT_PRIV_UI_NEW_NAME)};
      if (m_pFeatureServices->IsFeatureSupported(koNewName, true))
        m_pFeatureServices->GetStringFeature(koNewName).SetValue(csName);
      // Without an event processor nobody can be asked, which counts as a refusal.
      const bool kfReplace = m_pEventProcessor != nullptr &&
                             m_pEventProcessor->displayDialog(npd::kReplaceConfirmation, m_pFeatureServices->GetFeatures(),
                                                              m_hwnd);
      if (!kfReplace) {
        Close(false);
        return false;
      }
      // The old paper goes before the change event and the dialog's actions run.
      pPapers->DeleteItem(pExisting);
    }
  }
  if (isChanged() && m_pEventProcessor != nullptr)
    m_pEventProcessor->notifyDataModel(npd::DM::EVENT_USER_CHANGED_DATA_MODEL, nullptr);
  processDialogActions();
  Close(true);
  return true;
}
