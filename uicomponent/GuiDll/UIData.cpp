/*
 * Selects one mode record by name and turns its tables into descriptors. The constructor gets the
 * name from selectModeRecordName, looks the record up and builds tabs, off-tabs and tree-view tabs
 * at once. For dialogs and property sheets it keeps pointers to the record tables, from which the
 * look-ups build descriptors on request. Those tables are not copied, so they must outlive the
 * object.
 */
#include "UIData.h"

#include "ConfiguredProductCodes.h"
#include "OrdanAssert.h"

namespace {

}  // namespace

const char* UIData::selectModeRecordName(UIMode eMode, int32_t iFamily, Workflow eWorkflow,
                                         const CXString& krcsProductUniqueId,
                                         Application::ExplorerContext eExplorerContext) {
  const char* pszName = nullptr;
  const bool fPrintTime = eMode == UIMODE_PRINT_TIME_DIALOG || eMode == UIMODE_PRINT_TIME_SHEET;
  const char* pszPrintTime = eMode == UIMODE_PRINT_TIME_DIALOG ? "PTD" : "PTS";
  // The range test relies on the modes being numbered 1 to 4 without a gap.
  const bool fKnownMode = eMode >= UIMODE_DOCUMENT_PROPERTIES && eMode <= UIMODE_PRINT_TIME_SHEET;
  const bool fDocument = eMode == UIMODE_DOCUMENT_PROPERTIES;
  if (fKnownMode) {
    switch (iFamily) {
      case DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS:
        pszName = fPrintTime ? pszPrintTime : fDocument ? "T1" : "T2";
        break;
      case DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR:
        pszName = fPrintTime ? pszPrintTime : fDocument ? "P1" : "P2";
        break;
      case DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON:
        // This family has no print-time record, so both print-time modes leave the name null.
        pszName = fPrintTime ? nullptr : fDocument ? "Q1" : "Q2";
        break;
      case DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_FENNICK:
        pszName = fPrintTime ? pszPrintTime : fDocument ? "F1" : "F2";
        break;
      case DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE:
        pszName = fPrintTime ? pszPrintTime : fDocument ? "M1" : "M2";
        break;
      case DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_TIDEWICK:
      case DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_A1:
      case DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_DAREVI:
        // These three families use the M records of the family above, except that a listed product
        // gets the P variant. Document and printer sheets have separate lists, so a product can
        // have M1P together with M2.
        if (fPrintTime)
          pszName = pszPrintTime;
        else if (fDocument)
          pszName = ConfiguredProductCodes::IsListed(ConfiguredProductCodes::UI_DOCUMENT_SHEET_ALTERNATE_TABS,
                                                     krcsProductUniqueId) ? "M1P" : "M1";
        else
          pszName = ConfiguredProductCodes::IsListed(ConfiguredProductCodes::UI_PRINTER_SHEET_ALTERNATE_TABS,
                                                     krcsProductUniqueId) ? "M2P" : "M2";
        break;
      default: break;
    }
  }
  // Runs after the family choice and overrides it, even where the family gave no name. The cast
  // turns a negative context into a large number, so W1 needs context 0 or 1; in another context
  // the family's document name stays.
  if (eWorkflow == WORKFLOW_ALTERNATE) {
    if (eMode == UIMODE_PRINTER_PROPERTIES) pszName = "W2";
    if (fDocument && static_cast<DWORD>(eExplorerContext) <= 1u) pszName = "W1";
  }
  return pszName;
}

UIData::UIData(UIMode eMode, int32_t iFamily, Workflow eWorkflow, CXString csProductUniqueId,
               Application::ExplorerContext eExplorerContext) {
  const UIModeRecord* pModeData =
      FindUIModeRecord(selectModeRecordName(eMode, iFamily, eWorkflow, csProductUniqueId, eExplorerContext));
  X_ASSERT((pModeData != 0), u"Attempting to load data for unknown mode or product family");
  if (pModeData == nullptr) return;
  m_pSheets = pModeData->pSheets;
  m_iSheetCount = pModeData->iSheetCount;
  m_pDialogs = pModeData->pDialogs;
  m_iDialogCount = pModeData->iDialogCount;
  for (int32_t i = 0; i < pModeData->iTvTabCount; ++i)
    m_vTvTabs.push_back(std::make_unique<UITvTabData>(&pModeData->pTvTabs[i]));
  m_csTitle = UIDecodeTextField(pModeData->title);
  for (int32_t i = 0; i < pModeData->iTabCount; ++i)
    m_vTabs.push_back(std::make_unique<UIContainerData>(&pModeData->pTabs[i]));
  for (int32_t i = 0; i < pModeData->iOffTabCount; ++i)
    m_vOffTabs.push_back(std::make_unique<UIContainerData>(&pModeData->pOffTabs[i]));
}

UIData::~UIData() = default;

void UIData::dump() const {}

// The first record with the number wins. Each call allocates anew, so asking twice gives two
// objects to delete.
UIContainerData* UIData::getDialog(int32_t iDialog) const {
  for (int32_t i = 0; i < m_iDialogCount; ++i)
    if (m_pDialogs[i].iNumber == iDialog) return new UIContainerData(&m_pDialogs[i]);
  X_ASSERT((false), u"Requested dialog ID not found.");
  return nullptr;
}

std::vector<int32_t> UIData::getDialogNumbers() const {
  std::vector<int32_t> v;
  for (int32_t i = 0; i < m_iDialogCount; ++i) v.push_back(m_pDialogs[i].iNumber);
  return v;
}

const UIPropertySheetRecord* UIData::findSheet(int32_t iSheet) const {
  for (int32_t i = 0; i < m_iSheetCount; ++i)
    if (m_pSheets[i].iNumber == iSheet) return &m_pSheets[i];
  X_ASSERT((false), u"Requested property sheet ID not found.");
  return nullptr;
}

bool UIData::getPropertySheetTabsAndOfftabs(int32_t iSheet, std::vector<UIContainerData*>& rvTabs,
                                            std::vector<UIContainerData*>& rvOffTabs) const {
  // The sheet is looked up before either vector is touched, which is how a false return leaves
  // both unchanged.
  const UIPropertySheetRecord* p = findSheet(iSheet);
  if (p == nullptr) return false;
  for (int32_t i = 0; i < p->iTabCount; ++i) rvTabs.push_back(new UIContainerData(&p->pTabs[i]));
  for (int32_t i = 0; i < p->iOffTabCount; ++i) rvOffTabs.push_back(new UIContainerData(&p->pOffTabs[i]));
  return true;
}

// An unknown sheet gives CXString() after findSheet's failed check.
CXString UIData::getPropertySheetTitle(int32_t iSheet) const {
  const UIPropertySheetRecord* p = findSheet(iSheet);
  return p != nullptr ? UIDecodeTextField(p->title) : CXString();
}
