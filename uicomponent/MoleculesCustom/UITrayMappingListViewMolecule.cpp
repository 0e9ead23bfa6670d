/*
 * Edits the table that maps document trays to device trays, shown as a two-column list.
 * m_vMappings is the working copy and the list mirrors it row for row; loadMappings fills it from
 * the media handler and commitData hands it back. The user's choices arrive as feature changes and
 * events in ProcessNotification, and as list notifications in handleMessage. Two boolean features
 * track a mapping in progress: one says its document tray is chosen, the other that the whole
 * mapping is complete. Since the code also writes the options and selections it listens to, it
 * mutes itself with observeTrays and m_bUpdating.
 */
#include "UITrayMappingListViewMolecule.h"

#include <algorithm>

#include "ApplicationFeatureServicesBase.h"
#include "BooleanFeatureRef.h"
#include "DataModelFeatureServices.h"
#include "EventId.h"
#include "EventNotification.h"
#include "FeatureChangeNotification.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "MediaHandler.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "SettingsInstanceId.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "UIControlIdGenerator.h"
#include "UIDescriptors.h"
#include "UIEventProcessor.h"
#include "UIListViewControl.h"
#include "UIPaperMoleculeSupport.h"
#include "UITrayMappingHandler.h"
#include "UiDialogs.h"
#include "UiListView.h"
#include "UiPaint.h"
#include "UiWindows.h"

namespace DM = DataModelIds;
using UIPaperMolecules::fromTop;

namespace {
// The event numbers come first, then the two dialog ids, the control kind, a bin id that loading
// skips, and the longest tray name that commitData copies.
enum : int {
  kTmAddPrinters = 21166,
  kTmPrinterChanged = 21167,
  kTmDocumentTrays = 21168,
  kTmRemove = 21169,
  kTmNew = 21170,
  kTmManual = 21171,
  kTmAddDeviceTrays = 21172,
  kTmManualDialog = 259,
  kTmUnsupportedDialog = 260,
  kTmListKind = 19,
  kTmIgnoredBin = 15,
  kTmNameLength = 23,
};
// The events observed between activate and deactivate. An entry added here also needs a case in
// ProcessNotification, or it falls into the default and is ignored. The other event numbers are
// raised by this class, not observed.
constexpr int kaiTmEvents[] = {kTmDocumentTrays, kTmRemove, kTmNew, kTmManual};

CXString TmDisplay(int iValue) { return ValueId(static_cast<DM::tagValueEnum>(iValue)).GetDisplayString(); }
// Unspecified, manual entry and select all are values of the same option but name no tray, so they
// have no bin id to look up.
bool TmIsRealTray(int i) {
  return i != DM::VAL_UNSPECIFIED && i != DM::VAL_PRIV_UI_TRAY_MAPPING_DOCUMENT_TRAY_MANUAL_TRAY_ENTRY &&
         i != DM::VAL_PRIV_UI_TRAY_MAPPING_DOCUMENT_TRAY_SELECT_ALL;
}
}  // namespace

UITrayMappingListViewMolecule::UITrayMappingListViewMolecule(const _UIMoleculeInitStruct& krInit)
    : UIMolecule(krInit), m_documentTrayChoice(DM::VAL_UNSPECIFIED) {
  UITrayMappingListViewMolecule::doConstruction();
}

UITrayMappingListViewMolecule::~UITrayMappingListViewMolecule() = default;

void UITrayMappingListViewMolecule::doConstruction() {
  m_width = 0;
  m_nListHeight = 168;
  m_size = SIZE{0, 168};
}

void UITrayMappingListViewMolecule::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UITrayMappingListViewMolecule dump");
  dumpFrame("UITrayMappingListViewMolecule", __FILE__, DebugMessageCategories::guidll, nullptr,
            {static_cast<const UIMessageHandler*>(m_pListView.get())});
}

// The list is moved by the difference between the new and the old location, which keeps its offset
// of 9 below the molecule: from (10, 20) to (15, 50) it moves by (5, 30). m_location must
// therefore be updated after the move.
void UITrayMappingListViewMolecule::setLocation(POINT ptLocation) {
  if (m_pListView) m_pListView->move(POINT{ptLocation.x - m_location.x, ptLocation.y - m_location.y}, false);
  m_location = ptLocation;
}

void UITrayMappingListViewMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT, UIToolTips* pToolTips) {
  m_hwndParent = hwndParent;
  // Without data or services no list is made and m_pListView stays null, which is why the methods
  // that use the list test it first.
  if (m_pMoleculeData == nullptr || m_pServices == nullptr) return;
  for (const auto& krap : m_pMoleculeData->getControls()) {
    if (krap->getKind() != kTmListKind) {
      X_ASSERT((false), u"Unknown control type in UITrayMappingListViewMolecule");
      continue;
    }
    m_pListData = krap.get();
    m_iListId = m_pControlIdGenerator != nullptr ? m_pControlIdGenerator->getBaseControlId(2, 93, -1, -1) : 0;
    m_pListView = std::make_unique<UIListViewControl>(hwndParent, m_iListId, *m_pServices, hFont,
                                                      POINT{m_location.x, m_location.y + 9}, SIZE{m_width, m_nListHeight},
                                                      true, pToolTips, 0, true);
    m_pListView->setEnableTooltips(true);
    const auto* kpList = static_cast<const UIListViewRecord*>(krap->record().pKindRecord);
    // The record's width is signed but insertColumn takes an unsigned one, so a negative width is
    // raised to 0 before the cast would turn it into a huge number.
    for (int32_t i = 0; kpList != nullptr && i < kpList->iColumnCount; ++i)
      m_pListView->insertColumn(i, -1, UIDecodeTextField(kpList->pColumns[i].title),
                                static_cast<unsigned int>(std::max(kpList->pColumns[i].iWidth, 0)));
  }
}

int UITrayMappingListViewMolecule::readOption(int iFeature) {
  return UIPaperMolecules::optionValue(m_pFeatureServices, fromTop({iFeature}));
}

// Writing VAL_UNSPECIFIED clears the option's specified state instead of storing a value. An
// unsupported feature is skipped silently, so callers need no check of their own.
void UITrayMappingListViewMolecule::writeOption(int iFeature, int iValue) {
  if (m_pFeatureServices == nullptr || !m_pFeatureServices->IsFeatureSupported(fromTop({iFeature}), true)) return;
  OptionFeatureRef o = m_pFeatureServices->GetOptionFeature(fromTop({iFeature}));
  if (iValue == DM::VAL_UNSPECIFIED)
    o.SetIsSpecified(false, false);
  else
    o.SetValue(ValueId(static_cast<DM::tagValueEnum>(iValue)), true, false);
}

bool UITrayMappingListViewMolecule::readBoolean(int iFeature) {
  return UIPaperMolecules::booleanValue(m_pFeatureServices, fromTop({iFeature}));
}

void UITrayMappingListViewMolecule::writeBoolean(int iFeature, bool f) {
  if (m_pFeatureServices != nullptr && m_pFeatureServices->IsFeatureSupported(fromTop({iFeature}), true))
    m_pFeatureServices->GetBooleanFeature(fromTop({iFeature})).SetValue(f);
}

// The printer is chosen by passing false for both trays and cannot be combined with them: (true,
// false, false) registers the printer alone, (true, true, true) the two trays without it.
// Observing all three takes two calls, as in activate and deactivate.
void UITrayMappingListViewMolecule::observeTrays(bool fRegister, bool fDocument, bool fDevice) {
  if (m_pFeatureServices == nullptr) return;
  const SettingsInstanceId koCurrent(DM::SETTINGS_CURRENT);
  for (const auto& [kiFeature, kfWanted] :
       {std::pair<int, bool>{DM::FEAT_PRIV_UI_TRAY_MAPPING_PRINTER, !fDocument && !fDevice},
        std::pair<int, bool>{DM::FEAT_PRIV_UI_TRAY_MAPPING_DOCUMENT_TRAY, fDocument},
        std::pair<int, bool>{DM::FEAT_PRIV_UI_TRAY_MAPPING_DEVICE_TRAY, fDevice}}) {
    if (!kfWanted) continue;
    if (fRegister)
      m_pFeatureServices->RegisterObserver(*this, koCurrent, fromTop({kiFeature}), DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
    else
      m_pFeatureServices->UnregisterObserver(*this, koCurrent, fromTop({kiFeature}), DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  }
}

void UITrayMappingListViewMolecule::observeEvents(bool fRegister) {
  if (m_pFeatureServices == nullptr) return;
  for (int i : kaiTmEvents) {
    const EventId koEvent(static_cast<DM::EventEnum>(i));
    if (fRegister)
      m_pFeatureServices->RegisterObserver(*this, koEvent, DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
    else
      m_pFeatureServices->UnregisterObserver(*this, koEvent, DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  }
}

void UITrayMappingListViewMolecule::activate() {
  if (m_pFeatureServices == nullptr) return;
  // Registered ahead of the other events so that a document tray list sent while the lists are
  // being filled and the mappings loaded already reaches storeDocumentTrays.
  const EventId koTrays(static_cast<DM::EventEnum>(kTmDocumentTrays));
  m_pFeatureServices->RegisterObserver(*this, koTrays, DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  m_pFeatureServices->ProcessEvent(kTmAddPrinters);
  m_pFeatureServices->ProcessEvent(kTmAddDeviceTrays);
  // Loading and resetting write the printer and tray options, so both run before the feature
  // observers are registered below. Otherwise these writes could come back as choices made by the
  // user.
  if (loadMappings()) {
    refreshList(-1);
    resetCurrentMapping();
  }
  observeTrays(true, false, false);
  observeTrays(true, true, true);
  // The document trays' event is registered once: with the other three.
  m_pFeatureServices->UnregisterObserver(*this, koTrays, DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  observeEvents(true);
}

void UITrayMappingListViewMolecule::deactivate() {
  observeTrays(false, false, false);
  observeTrays(false, true, true);
  observeEvents(false);
}

// Returns false without a media handler or a stored printer name, and leaves the mappings as they
// were. On success it sets the printer option, announces the printer and replaces the mappings.
bool UITrayMappingListViewMolecule::loadMappings() {
  MediaHandler* pMedia = UIPaperMolecules::mediaHandler(m_pFeatureServices);
  if (pMedia == nullptr) return false;
  const CXString kcsEmulation = pMedia->GetMappingDriverEmulation();
  if (kcsEmulation.IsEmpty()) return false;
  int iPrinter = DM::VAL_PRIV_UI_TRAY_MAPPING_PRINTER_OTHER;
  if (m_pFeatureServices->IsFeatureSupported(fromTop({DM::FEAT_PRIV_UI_TRAY_MAPPING_PRINTER}), true)) {
    OdqUniquePtr<const OptionCapability> apo =
        m_pFeatureServices->GetOptionFeature(fromTop({DM::FEAT_PRIV_UI_TRAY_MAPPING_PRINTER}))
            .GetOptionCapabilities();
    // The stored name is matched against the display strings of the printer values, the same text
    // that commitData saves. If none is equal, the printer stays at the "other" value.
    for (int i = 0; apo && i < apo->GetNumberOfValues(); ++i) {
      const ValueId& kro = apo->GetOptionWithState(static_cast<unsigned int>(i)).GetValueId();
      if (kro.GetDisplayString().Compare(kcsEmulation.GetLpcwstr()) == 0) {
        iPrinter = static_cast<int>(kro.GetValueEnum());
        break;
      }
    }
  }
  writeOption(DM::FEAT_PRIV_UI_TRAY_MAPPING_PRINTER, iPrinter);
  m_pFeatureServices->ProcessEvent(kTmPrinterChanged);
  m_vMappings.clear();
  std::vector<_tag_InputBinRec> vRecords;
  pMedia->GetMappedTrays(vRecords);
  for (const _tag_InputBinRec& kr : vRecords) {
    if (kr.wBinId == kTmIgnoredBin) continue;
    Mapping o;
    o.documentTrayName = CXString(kr.szBinName);
    o.binId = kr.wBinId;
    o.deviceTray = kr.eTrayValue;
    o.deviceTrayName = TmDisplay(kr.eTrayValue);
    m_vMappings.push_back(o);
  }
  return true;
}

// Rebuilds the list from m_vMappings in the same order, so a row number is also an index into the
// mappings. kiAllRows selects everything and a valid row selects just that one. With another
// number, such as -1, nothing is selected and m_nSelectedRow keeps its value.
void UITrayMappingListViewMolecule::refreshList(int iRow) {
  if (!m_pListView) return;
  // Deleting, inserting and selecting rows all change the list's selection. While the flag is set,
  // onSelectionChanged only updates the count and does not take these changes for the user's.
  m_bUpdating = true;
  const HWND khwnd = m_pListView->ListViewBase::getWindow();
  SendMessageW(khwnd, WM_SETREDRAW, FALSE, 0);
  m_pListView->deleteAllData();
  for (const Mapping& kro : m_vMappings) {
    // The bin id travels as the row's lParam; ProcessRemoveTrayMapping reads it back to find the
    // mapping of a selected row.
    const int kiRow = m_pListView->insertRowLparam(kro.binId, 0);
    m_pListView->changeRowData(kiRow, 0, kro.documentTrayName);
    m_pListView->changeRowData(kiRow, 1, kro.deviceTrayName);
  }
  SendMessageW(khwnd, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(khwnd, nullptr, TRUE);
  if (iRow == kiAllRows) {
    for (int i = 0; i < m_pListView->getItemCount(); ++i) m_pListView->selectItem(i);
    m_nSelectedRow = kiAllRows;
  } else if (iRow >= 0 && iRow < static_cast<int>(m_vMappings.size())) {
    m_pListView->clearSelection();
    m_pListView->setFocusOnItem(iRow);
    m_pListView->selectItem(iRow);
    m_nSelectedRow = iRow;
  }
  m_bUpdating = false;
  updateSelectionCount();
}

// Returns to the state with nothing selected and no mapping begun: both tray options unspecified
// and both progress flags false. The mappings are kept. The selection count is not refreshed here,
// so callers that need it call updateSelectionCount themselves.
void UITrayMappingListViewMolecule::resetCurrentMapping() {
  m_bUpdating = true;
  if (m_pListView) m_pListView->clearSelection();
  writeOption(DM::FEAT_PRIV_UI_TRAY_MAPPING_DOCUMENT_TRAY, DM::VAL_UNSPECIFIED);
  writeOption(DM::FEAT_PRIV_UI_TRAY_MAPPING_DEVICE_TRAY, DM::VAL_UNSPECIFIED);
  writeBoolean(DM::FEAT_PRIV_UI_MAPPING_TRANSACTION_COMPLETE, false);
  writeBoolean(DM::FEAT_PRIV_UI_DOC_TRAY_SEL_COMPLETE_FOR_NEW_MAPPING, false);
  m_nSelectedRow = -1;
  m_bUpdating = false;
}

// Selects one row and shows its trays in the two pickers. A row out of range is ignored, and so is
// a call before the list exists.
void UITrayMappingListViewMolecule::makeRowCurrent(int iRow) {
  if (!m_pListView || iRow < 0 || iRow >= static_cast<int>(m_vMappings.size())) return;
  // The tray options are written below only to display the row. If they were still observed,
  // onDocumentTrayChanged and onDeviceTrayChanged would treat the writes as edits of the mapping.
  observeTrays(false, true, true);
  m_nSelectedRow = iRow;
  m_bUpdating = true;
  m_pListView->clearSelection();
  m_pListView->setFocusOnItem(iRow);
  m_pListView->selectItem(iRow);
  m_bUpdating = false;
  const Mapping& kro = m_vMappings[static_cast<size_t>(iRow)];
  m_documentTrayChoice = findDocumentTrayValue(kro.binId, kro.documentTrayName);
  writeOption(DM::FEAT_PRIV_UI_TRAY_MAPPING_DOCUMENT_TRAY,
              static_cast<int>(m_documentTrayChoice.GetValueEnum()));
  writeOption(DM::FEAT_PRIV_UI_TRAY_MAPPING_DEVICE_TRAY, static_cast<int>(kro.deviceTray));
  // An existing row counts as a finished mapping, so both flags go up and a later selection change
  // does not drop it as an unfinished one.
  writeBoolean(DM::FEAT_PRIV_UI_MAPPING_TRANSACTION_COMPLETE, true);
  writeBoolean(DM::FEAT_PRIV_UI_DOC_TRAY_SEL_COMPLETE_FOR_NEW_MAPPING, true);
  observeTrays(true, true, true);
  updateSelectionCount();
}

// Both bin id and name must match. A row whose name was typed by hand, even for a known bin, is
// therefore shown as manual entry.
ValueId UITrayMappingListViewMolecule::findDocumentTrayValue(int iBinId, const CXString& krcsName) const {
  for (const DocumentTray& kro : m_vDocumentTrays)
    if (kro.binId == iBinId && kro.name.Compare(krcsName.GetLpcwstr()) == 0) return kro.value;
  return ValueId(static_cast<DM::tagValueEnum>(DM::VAL_PRIV_UI_TRAY_MAPPING_DOCUMENT_TRAY_MANUAL_TRAY_ENTRY));
}

bool UITrayMappingListViewMolecule::isBinMapped(int iBinId) const {
  return std::any_of(m_vMappings.begin(), m_vMappings.end(), [iBinId](const Mapping& kro) { return kro.binId == iBinId; });
}

int UITrayMappingListViewMolecule::firstSelectedRow() const { return m_pListView ? m_pListView->getSelection(-1) : -1; }

void UITrayMappingListViewMolecule::updateSelectionCount() {
  if (!m_pListView || m_pFeatureServices == nullptr) return;
  IntegerFeatureRef oCount = getContext().GetIntegerFeatureFromContext(
      fromTop({DM::FEAT_PRIV_UI_TRAY_MAPPING_SELECTION_COUNT}));
  const int kiSelected = m_pListView->getSelectedItemCount();
  int iNow = -1;
  // Written only when the number differs or no value could be read, so an unchanged selection
  // causes no further feature change.
  if (!oCount.GetValue(iNow, DM::E_UNSUPPORTED_OK) || iNow != kiSelected) oCount.SetValue(kiSelected);
  if (m_pListView->getItemCount() == 0) writeBoolean(DM::FEAT_PRIV_UI_ENABLE_SELECT_ALL_OPTION, true);
}

// Puts a bin into the given row, or into a new last row if the row is out of range, and returns
// the row used. A bin stays in one mapping: its entry in another row is erased, and the target
// moves up if that row was above it. With bins 1, 4, 7 and bin 1 chosen for row 2, row 0 goes, the
// target becomes row 1 and the result is 4, 1.
int UITrayMappingListViewMolecule::addOrUpdateMapping(int iRow, int iBinId, const CXString& krcsName) {
  const auto it = std::find_if(m_vMappings.begin(), m_vMappings.end(), [iBinId](const Mapping& kro) { return kro.binId == iBinId; });
  // The row's own bin chosen again renames the row: removing it first would
  // give its place, and the new bin, to the mapping after it.
  if (it != m_vMappings.end() && it - m_vMappings.begin() != iRow) {
    if (it - m_vMappings.begin() < iRow) --iRow;
    m_vMappings.erase(it);
  }
  if (iRow < 0 || iRow >= static_cast<int>(m_vMappings.size())) {
    Mapping o;
    o.documentTrayName = krcsName;
    o.binId = iBinId;
    m_vMappings.push_back(o);
    return static_cast<int>(m_vMappings.size()) - 1;
  }
  // Only the bin and the name are replaced, so the row keeps the device tray it was mapped to.
  m_vMappings[static_cast<size_t>(iRow)].binId = iBinId;
  m_vMappings[static_cast<size_t>(iRow)].documentTrayName = krcsName;
  return iRow;
}

// The event carries an untyped pointer, so its sender must pass a vector of DocumentTrayEntry. The
// entries are copied, and the old list is dropped even when the pointer is null.
void UITrayMappingListViewMolecule::storeDocumentTrays(const void* pvTrays) {
  m_vDocumentTrays.clear();
  if (pvTrays == nullptr) return;
  for (const DocumentTrayEntry& kr : *static_cast<const std::vector<DocumentTrayEntry>*>(pvTrays))
    m_vDocumentTrays.push_back(DocumentTray{kr.csTrayName, kr.iBinNumber, kr.oTrayValue});
}

// Returns false in every case, also after acting on a notification, so the message is never
// reported as consumed here.
bool UITrayMappingListViewMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  if (krMessage.message != WM_NOTIFY || krMessage.lParam == 0 || !m_pListView) return false;
  const auto* kpHeader = reinterpret_cast<const NMHDR*>(krMessage.lParam);
  if (kpHeader->hwndFrom != m_pListView->ListViewBase::getWindow()) return false;
  // An item below 0 means the click hit the empty part of the list, which clears the selection.
  // With a complete mapping that is accepted as a deselect. With an unfinished one the selection
  // is put back, because the device tray still to be chosen is applied to the selected rows.
  if ((kpHeader->code == NM_CLICK || kpHeader->code == NM_DBLCLK) &&
      reinterpret_cast<const NMITEMACTIVATE*>(krMessage.lParam)->iItem < 0 && m_pListView->getItemCount() > 0) {
    if (readBoolean(DM::FEAT_PRIV_UI_MAPPING_TRANSACTION_COMPLETE)) {
      resetCurrentMapping();
      updateSelectionCount();
    } else if (readBoolean(DM::FEAT_PRIV_UI_DOC_TRAY_SEL_COMPLETE_FOR_NEW_MAPPING)) {
      if (static_cast<int>(m_documentTrayChoice.GetValueEnum()) ==
          DM::VAL_PRIV_UI_TRAY_MAPPING_DOCUMENT_TRAY_SELECT_ALL) {
        if (m_pListView->getSelectedItemCount() != m_pListView->getItemCount())
          for (int i = 0; i < m_pListView->getItemCount(); ++i) m_pListView->selectItem(i);
      } else if (m_nSelectedRow >= 0) {
        m_pListView->setFocusOnItem(m_nSelectedRow);
        m_pListView->selectItem(m_nSelectedRow);
        updateSelectionCount();
      }
    }
  }
  if (static_cast<int>(kpHeader->idFrom) == m_iListId && kpHeader->code == LVN_ITEMCHANGED) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"List View selection changed");
    onSelectionChanged();
  }
  return false;
}

// Called from handleMessage, which has already checked that the list exists.
void UITrayMappingListViewMolecule::onSelectionChanged() {
  const int n = m_pListView->getItemCount();
  int s = m_pListView->getSelectedItemCount();
  const int f = firstSelectedRow();
  // Changes made by the code itself, an empty selection and the row that is already current need
  // no more than a new count.
  if (m_bUpdating || f == -1 || f == m_nSelectedRow) {
    updateSelectionCount();
    return;
  }
  // True while a new mapping has its document tray but still waits for its device tray.
  if (!readBoolean(DM::FEAT_PRIV_UI_MAPPING_TRANSACTION_COMPLETE) &&
      readBoolean(DM::FEAT_PRIV_UI_DOC_TRAY_SEL_COMPLETE_FOR_NEW_MAPPING)) {
    if (static_cast<int>(m_documentTrayChoice.GetValueEnum()) ==
        DM::VAL_PRIV_UI_TRAY_MAPPING_DOCUMENT_TRAY_SELECT_ALL) {
      // In select-all mode the device tray will apply to all rows, so a partial selection is
      // widened to the full list again.
      if (s != n) {
        m_bUpdating = true;
        for (int i = 0; i < n; ++i) m_pListView->selectItem(i);
        m_bUpdating = false;
        s = n;
      }
    } else {
      // The unfinished mapping is the last row. While it alone is selected, nothing has been
      // abandoned. Otherwise the user went to another row: with 4 rows and f = 1, row 3 is removed
      // and row 1 keeps its number for makeRowCurrent.
      if (f == n - 1 && s == 1) return;
      if (n > 1) {
        // The unfinished new mapping is dropped.
        m_bUpdating = true;
        m_pListView->deleteData(n - 1);
        m_bUpdating = false;
        if (!m_vMappings.empty()) m_vMappings.pop_back();
        writeBoolean(DM::FEAT_PRIV_UI_MAPPING_TRANSACTION_COMPLETE, true);
      }
    }
  }
  if (s == 1)
    makeRowCurrent(f);
  else
    m_nSelectedRow = kiAllRows;
  updateSelectionCount();
}

bool UITrayMappingListViewMolecule::confirmRemapping() {
  MessageBeep(MB_ICONEXCLAMATION);
  const UINT kuRtl = TextResourceLoader::IsRightToLeftLanguage() ? MB_RTLREADING : 0u;
  return MessageBoxW(m_hwndParent, TextResourceLoader::LoadStringW(1216).GetLpcwstr(),
                     TextResourceLoader::LoadStringW(3377).GetLpcwstr(), MB_OKCANCEL | MB_ICONEXCLAMATION | kuRtl) != IDCANCEL;
}

// Sets the picker back to the last remembered tray after a refused or unchanged choice. The
// document tray is not observed meanwhile, so the write does not start another change.
void UITrayMappingListViewMolecule::restoreDocumentTrayChoice() {
  observeTrays(false, true, false);
  writeOption(DM::FEAT_PRIV_UI_TRAY_MAPPING_DOCUMENT_TRAY,
              static_cast<int>(m_documentTrayChoice.GetValueEnum()));
  observeTrays(true, true, false);
}

void UITrayMappingListViewMolecule::ProcessNotification(const INotification& kroNotification, unsigned int) {
  if (const auto* kpEvent = dynamic_cast<const EventNotification*>(&kroNotification); kpEvent != nullptr) {
    switch (static_cast<int>(kpEvent->GetEventId().GetEventEnum())) {
      case kTmDocumentTrays:
        storeDocumentTrays(kpEvent->GetParam());
        break;
      case kTmRemove:
        ProcessRemoveTrayMapping(false);
        break;
      case kTmNew:
        resetCurrentMapping();
        break;
      case kTmManual:
        ProcessManualTrayEntry();
        break;
      default:
        break;
    }
    return;
  }
  const auto* kpBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpBundle == nullptr) return;
  // A bundle can hold several changes, and those for other settings instances are skipped. The
  // handlers read the option's present value, not one carried by the notification. A refused
  // document tray ends the whole bundle, so changes after it are not handled.
  for (NotificationBundleIterator it = kpBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kp = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kp == nullptr || kp->GetSettingsInstanceId().GetSettingsEnum() != DM::SETTINGS_CURRENT) continue;
    switch (static_cast<int>(kp->GetSettingIdWithContext().GetLeafFeatureEnum())) {
      case DM::FEAT_PRIV_UI_TRAY_MAPPING_PRINTER:
        onPrinterChanged(readOption(DM::FEAT_PRIV_UI_TRAY_MAPPING_PRINTER));
        break;
      case DM::FEAT_PRIV_UI_TRAY_MAPPING_DOCUMENT_TRAY:
        if (!onDocumentTrayChanged(readOption(DM::FEAT_PRIV_UI_TRAY_MAPPING_DOCUMENT_TRAY))) return;
        break;
      case DM::FEAT_PRIV_UI_TRAY_MAPPING_DEVICE_TRAY:
        onDeviceTrayChanged(readOption(DM::FEAT_PRIV_UI_TRAY_MAPPING_DEVICE_TRAY));
        break;
      default:
        break;
    }
  }
}

void UITrayMappingListViewMolecule::onPrinterChanged(int iPrinter) {
  if (iPrinter == DM::VAL_UNSPECIFIED || m_pFeatureServices == nullptr) return;
  // Asks only when there are mappings to lose and a specific printer was chosen; switching to
  // "other" keeps them without a question.
  const bool kfAsk = iPrinter != DM::VAL_PRIV_UI_TRAY_MAPPING_PRINTER_OTHER && !m_vMappings.empty();
  if (kfAsk) {
    const CXString kcsText = CXString::FormatString(TextResourceLoader::LoadStringW(1575).GetLpcwstr(), TmDisplay(iPrinter).GetLpcwstr());
    // The message goes into a string feature before the dialog opens, since the dialog receives
    // the features and not the text itself.
    m_pFeatureServices->GetStringFeature(fromTop({DM::FEAT_PRIV_UI_UNSUPPORTED_TRAYS_MSG}))
        .SetValue(kcsText);
    if (m_pEventProcessor == nullptr ||
        !m_pEventProcessor->displayDialog(kTmUnsupportedDialog, m_pFeatureServices->GetFeatures(), m_hwndParent))
      return;
  }
  // Raised before the removal below, which compares the mappings with m_vDocumentTrays, so a tray
  // list sent during this event is taken into account. If the dialog returned false, this point is
  // not reached and the mappings stay.
  m_pFeatureServices->ProcessEvent(kTmPrinterChanged);
  if (kfAsk) {
    if (readOption(DM::FEAT_PRIV_UI_UNSUPPORTED_TRAYS_SELECTION) ==
        DM::VAL_PRIV_UI_UNSUPPORTED_TRAYS_SELECTION_DELETE_ALL_TRAY_MAPPINGS)
      ProcessRemoveTrayMapping(true);
    else
      ProcessRemoveUnsupportedTrayMappings();
  }
  resetCurrentMapping();
}

// Returns false only if the user declines to remap a bin that is already in use; the previous
// choice is then restored.
bool UITrayMappingListViewMolecule::onDocumentTrayChanged(int iTray) {
  // After a cancelled manual entry one change passes without touching the mappings; the flag is
  // cleared at the end.
  if (!m_bManualEntryCancelled && TmIsRealTray(iTray)) {
    int iBinId = 0;
    const CXString kcsName = TmDisplay(iTray);
    for (const DocumentTray& kro : m_vDocumentTrays)
      if (static_cast<int>(kro.value.GetValueEnum()) == iTray) {
        iBinId = kro.binId;
        break;
      }
    X_ASSERT_AS((iBinId > 0), "iMSID > 0", u"Can not find MSID for selected document tray");
    if (static_cast<int>(m_documentTrayChoice.GetValueEnum()) == DM::VAL_PRIV_UI_TRAY_MAPPING_DOCUMENT_TRAY_SELECT_ALL)
      ProcessRemoveTrayMapping(true);
    // Read after the removal above, because leaving select-all mode empties the list and the tray
    // must then start a new row instead of replacing an old one.
    const int kiRow = firstSelectedRow();
    if (isBinMapped(iBinId) && !confirmRemapping()) {
      restoreDocumentTrayChoice();
      return false;
    }
    writeBoolean(DM::FEAT_PRIV_UI_DOC_TRAY_SEL_COMPLETE_FOR_NEW_MAPPING, true);
    refreshList(addOrUpdateMapping(kiRow, iBinId, kcsName));
  }
  if (iTray == DM::VAL_PRIV_UI_TRAY_MAPPING_DOCUMENT_TRAY_SELECT_ALL) {
    writeBoolean(DM::FEAT_PRIV_UI_DOC_TRAY_SEL_COMPLETE_FOR_NEW_MAPPING, true);
    if (m_pListView) m_pListView->deleteAllData();
    m_vMappings.clear();
    // Replaces all earlier mappings with one per known document tray. Their device tray follows in
    // onDeviceTrayChanged, which gives the same one to all of them.
    for (const DocumentTray& kro : m_vDocumentTrays) {
      Mapping o;
      o.documentTrayName = kro.name;
      o.binId = kro.binId;
      m_vMappings.push_back(o);
    }
    refreshList(kiAllRows);
  }
  // Manual entry is not remembered, so restoreDocumentTrayChoice can return to the tray chosen
  // before it.
  if (iTray != DM::VAL_PRIV_UI_TRAY_MAPPING_DOCUMENT_TRAY_MANUAL_TRAY_ENTRY)
    m_documentTrayChoice = ValueId(static_cast<DM::tagValueEnum>(iTray));
  m_bManualEntryCancelled = false;
  return true;
}

void UITrayMappingListViewMolecule::onDeviceTrayChanged(int iTray) {
  // resetCurrentMapping writes this value too; going on would mark a mapping as complete although
  // no device tray was chosen.
  if (iTray == DM::VAL_UNSPECIFIED) return;
  const CXString kcsName = TmDisplay(iTray);
  if (static_cast<int>(m_documentTrayChoice.GetValueEnum()) == DM::VAL_PRIV_UI_TRAY_MAPPING_DOCUMENT_TRAY_SELECT_ALL) {
    for (size_t i = 0; i < m_vMappings.size(); ++i) {
      m_vMappings[i].deviceTray = static_cast<DM::tagValueEnum>(iTray);
      m_vMappings[i].deviceTrayName = kcsName;
      if (m_pListView) m_pListView->changeRowData(static_cast<int>(i), 1, kcsName);
    }
  } else {
    const int kiRow = firstSelectedRow();
    if (kiRow >= 0 && kiRow < static_cast<int>(m_vMappings.size())) {
      m_vMappings[static_cast<size_t>(kiRow)].deviceTray = static_cast<DM::tagValueEnum>(iTray);
      m_vMappings[static_cast<size_t>(kiRow)].deviceTrayName = kcsName;
      if (m_pListView) m_pListView->changeRowData(kiRow, 1, kcsName);
    }
    writeBoolean(DM::FEAT_PRIV_UI_ENABLE_SELECT_ALL_OPTION, false);
  }
  writeBoolean(DM::FEAT_PRIV_UI_MAPPING_TRANSACTION_COMPLETE, true);
}

void UITrayMappingListViewMolecule::ProcessRemoveTrayMapping(bool fAll) {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"User hit Remove button");
  if (!m_pListView) return;
  const int kiRows = m_pListView->getItemCount();
  const int k = fAll ? kiRows : m_pListView->getSelectedItemCount();
  if (k <= 0) return;
  int iLast = 0;
  // Covers both the request to remove everything and a selection that spans the whole list.
  if (k == kiRows) {
    m_bUpdating = true;
    m_pListView->deleteAllData();
    m_bUpdating = false;
    m_vMappings.clear();
  } else {
    m_bUpdating = true;
    // The rows stay in the list during the loop and only the mappings shrink, so row numbers
    // remain valid; refreshList brings the two back in line. Mappings are found by bin id because
    // their indexes shift with each erase.
    for (int i = 0; i < kiRows; ++i) {
      LVITEMW item{};
      item.mask = LVIF_PARAM | LVIF_STATE;
      item.stateMask = LVIS_SELECTED;
      item.iItem = i;
      if (!m_pListView->getItem(&item) || (item.state & LVIS_SELECTED) == 0) continue;
      const int kiBin = static_cast<int>(item.lParam);
      m_vMappings.erase(std::remove_if(m_vMappings.begin(), m_vMappings.end(),
                                       [kiBin](const Mapping& kro) { return kro.binId == kiBin; }),
                        m_vMappings.end());
      iLast = i;
    }
    m_bUpdating = false;
    refreshList(-1);
  }
  // The row that moves into the last removed place becomes current, or the new last row if there
  // is none. With 5 rows, removing row 1 selects row 1 again; removing rows 1 and 3 leaves 3
  // mappings, so min(3, 2) selects row 2.
  if (!m_vMappings.empty())
    makeRowCurrent(std::min(iLast, static_cast<int>(m_vMappings.size()) - 1));
  else
    resetCurrentMapping();
  // For an empty list this also turns the select-all option back on.
  if (m_pListView->getItemCount() == 0) updateSelectionCount();
}

void UITrayMappingListViewMolecule::ProcessRemoveUnsupportedTrayMappings() {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Process Remove Unsupported Tray Mappings");
  // Compares bin ids only, so a mapping whose tray has another name survives. If no document trays
  // are known, all mappings are removed.
  m_vMappings.erase(std::remove_if(m_vMappings.begin(), m_vMappings.end(),
                                   [this](const Mapping& kro) {
                                     return std::none_of(m_vDocumentTrays.begin(), m_vDocumentTrays.end(),
                                                         [&kro](const DocumentTray& k) { return k.binId == kro.binId; });
                                   }),
                    m_vMappings.end());
  refreshList(-1);
}

// Lets the user type a tray name and bin id in a dialog. The two strings pass through features in
// both directions: filled from the first selected row, or empty without one, and read back after
// the dialog.
void UITrayMappingListViewMolecule::ProcessManualTrayEntry() {
  if (m_pFeatureServices == nullptr) return;
  const int kiRow = firstSelectedRow();
  const bool kfRow = kiRow >= 0 && kiRow < static_cast<int>(m_vMappings.size());
  CXString csName, csBin;
  if (kfRow) {
    csName = m_vMappings[static_cast<size_t>(kiRow)].documentTrayName;
    csBin = CXString::FormatString(u"%d", m_vMappings[static_cast<size_t>(kiRow)].binId);
  }
  m_pFeatureServices->GetStringFeature(fromTop({DM::FEAT_PRIV_UI_TRAY_MAPPING_MANUAL_TRAY_NAME}))
      .SetValue(csName);
  m_pFeatureServices->GetStringFeature(fromTop({DM::FEAT_PRIV_UI_TRAY_MAPPING_TRAY_MS_ID}))
      .SetValue(csBin);
  if (m_pEventProcessor == nullptr ||
      !m_pEventProcessor->displayDialog(kTmManualDialog, m_pFeatureServices->GetFeatures(), m_hwndParent)) {
    m_bManualEntryCancelled = true;
    return;
  }
  CXString csNewName, csNewBin;
  m_pFeatureServices->GetStringFeature(fromTop({DM::FEAT_PRIV_UI_TRAY_MAPPING_MANUAL_TRAY_NAME}))
      .GetValue(csNewName, DM::E_UNSUPPORTED_OK);
  m_pFeatureServices->GetStringFeature(fromTop({DM::FEAT_PRIV_UI_TRAY_MAPPING_TRAY_MS_ID}))
      .GetValue(csNewBin, DM::E_UNSUPPORTED_OK);
  m_bManualEntryCancelled = false;
  // The record holds a bin id in 16 bits: anything but a whole number from
  // 1 to 65535 maps nothing and counts as a cancel.
  long lBin = 0;
  // At most 5 characters are accepted, so the value cannot exceed 99999 and lBin cannot overflow.
  // "00020" gives 20, "70000" is read but fails the range check, and "12a" stops at the letter.
  bool fNumber = csNewBin.GetLength() > 0 && csNewBin.GetLength() <= 5;
  for (const char16_t* p = csNewBin.GetLpcwstr(); fNumber && *p != 0; ++p) {
    fNumber = *p >= u'0' && *p <= u'9';
    lBin = lBin * 10 + (*p - u'0');
  }
  if (!fNumber || lBin < 1 || lBin > 65535) {
    m_bManualEntryCancelled = true;
    restoreDocumentTrayChoice();
    return;
  }
  const int kiBin = static_cast<int>(lBin);
  // Nothing was changed, so the user is not asked about remapping the row's own bin.
  if (kfRow && kiBin == m_vMappings[static_cast<size_t>(kiRow)].binId &&
      csNewName.Compare(m_vMappings[static_cast<size_t>(kiRow)].documentTrayName.GetLpcwstr()) == 0) {
    restoreDocumentTrayChoice();
    return;
  }
  if (isBinMapped(kiBin) && !confirmRemapping()) {
    restoreDocumentTrayChoice();
    return;
  }
  refreshList(addOrUpdateMapping(kiRow, kiBin, csNewName));
  writeBoolean(DM::FEAT_PRIV_UI_DOC_TRAY_SEL_COMPLETE_FOR_NEW_MAPPING, true);
}

// Hands the mappings over under the printer's display name, which loadMappings later looks up.
// Nothing is saved without a media handler or a chosen printer.
void UITrayMappingListViewMolecule::commitData() {
  MediaHandler* pMedia = UIPaperMolecules::mediaHandler(m_pFeatureServices);
  const int kiPrinter = readOption(DM::FEAT_PRIV_UI_TRAY_MAPPING_PRINTER);
  if (pMedia == nullptr || kiPrinter == DM::VAL_UNSPECIFIED) return;
  std::vector<_tag_InputBinRec> vRecords;
  for (const Mapping& kro : m_vMappings) {
    // A mapping still without a device tray is left out of the saved records.
    if (kro.deviceTray == DM::VAL_UNSPECIFIED) continue;
    _tag_InputBinRec o{};
    o.wBinId = static_cast<WORD>(kro.binId);
    o.eTrayValue = kro.deviceTray;
    // Longer names are cut to 23 characters. The record starts zeroed, so the places after a
    // shorter name stay 0.
    const int kiLength = std::min(kro.documentTrayName.GetLength(), static_cast<int>(kTmNameLength));
    for (int i = 0; i < kiLength; ++i) o.szBinName[i] = kro.documentTrayName.GetLpcwstr()[i];
    vRecords.push_back(o);
  }
  pMedia->PersistMappedTrayInformation(TmDisplay(kiPrinter), vRecords);
}
