/*
 * Shows the special pages of a print job (covers, page exceptions and inserts) as a three-column
 * list and carries out the add, edit, delete, move and undo commands on them. The definition's
 * controls are turned into the list and its summary generators first, then activation fills the
 * list and starts observing. From then on, button events and setting changes come in through
 * ProcessNotification: commands act on the special pages services, and a change leads to a rebuild
 * of the rows and of the settings that enable the buttons. Rows hold raw pointers into m_oItems,
 * so the list and that collection must be renewed together. The remembered rows and the last event
 * carry the selection across a rebuild, and m_fRefreshOnNotification holds rebuilds back while a
 * dialog or an undo is running.
 */
#include "UISpecialPagesSummaryMolecule.h"

#include <algorithm>

#include "BooleanFeatureRef.h"
#include "CapabilitiesNode.h"
#include "ConfiguredProductCodes.h"
#include "Covers.h"
#include "DataModelFeatureServices.h"
#include "EventId.h"
#include "EventNotification.h"
#include "ExceptionList.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureRef.h"
#include "IDataUpdater.h"
#include "InsertList.h"
#include "InsertSummaryItem.h"
#include "IntegerFeatureRef.h"
#include "InterpretedState.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "ProductData.h"
#include "SelectedSpecialPageItems.h"
#include "SetOfSettingIds.h"
#include "SettingId.h"
#include "SettingsInstanceId.h"
#include "SpecialPagesServices.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "TransactionRef.h"
#include "UICommittedTransaction.h"
#include "UIControlIdGenerator.h"
#include "UIDescriptors.h"
#include "UIEntryControlData.h"
#include "UIEventProcessor.h"
#include "UIListViewControl.h"
#include "UIPaperMoleculeSupport.h"
#include "UISpecialPagesSummaryGenerator.h"
#include "UISummaryTables.h"
#include "UiListView.h"
#include "UiPaint.h"
#include "UiWindows.h"
#include "ValueId.h"

namespace DM = DataModelIds;
using UIPaperMolecules::fromTop;

namespace {
// kSpWildcard stands as the last part of a setting path when observing. kSpEventAny also serves as
// the neutral value of m_iLastEvent, meaning that no move has to be allowed for when the selection
// is restored.
enum : int {
  kSpWildcard = 1,
  kSpEvMoveUp = 21054,
  kSpEvMoveDown = 21055,
  kSpEvAdd = 21057,
  kSpEvEdit = 21058,
  kSpEvDelete = 21059,
  kSpEvDeleteAll = 21060,
  kSpEvUndo = 21117,
  kSpEvCancelNotice = 21204,
  kSpEventAny = DM::EVENT_ANY,
};
// Both registering and unregistering walk this table. A new command needs an entry here as well as
// a case in ProcessNotification, or its event will not arrive.
constexpr int kaiSpEvents[] = {kSpEvAdd, kSpEvEdit, kSpEvDelete, kSpEvDeleteAll, kSpEvUndo, kSpEvMoveUp, kSpEvMoveDown};

CXString SpText(int i) { return TextResourceLoader::LoadStringW(static_cast<UINT>(i)); }

}  // namespace

UISpecialPagesSummaryMolecule::UISpecialPagesSummaryMolecule(const _UIMoleculeInitStruct& krInit) : UIMolecule(krInit) {
  // Virtual dispatch does not reach a derived class during construction, so the call names the
  // version that runs.
  UISpecialPagesSummaryMolecule::doConstruction();
}

UISpecialPagesSummaryMolecule::~UISpecialPagesSummaryMolecule() {
  // The rows point at items owned through m_oItems, so the list goes first, while those items
  // still exist.
  m_apoList.reset();
  m_liRemembered.clear();
}

void UISpecialPagesSummaryMolecule::doConstruction() {
  // The height equals the one given to the list in initialize; change both together.
  m_size = SIZE{0, 162};
  // Without feature services the family, image shift and cover members keep the values they had
  // before this call.
  if (m_pFeatureServices == nullptr) return;
  const int kiFamily =
      UIPaperMolecules::optionValue(m_pFeatureServices, fromTop({DM::FEAT_PRINTER_CONTROLLER_FAMILY}));
  // Two controller families share kHalsted, and a value not named here becomes kOther. The result
  // matters only for the choice of dialog in addDialogId and editDialogId.
  m_eFamily = kiFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON                                        ? kQuillon
              : kiFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_FENNICK                                      ? kFennick
              : kiFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE || kiFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_TIDEWICK ? kHalsted
                                                                                      : kOther;
  m_fImageShift = m_pFeatureServices->IsFeatureSupported(
      fromTop({DM::FEAT_PAGE_EXCEPTION, DM::FEAT_Y_SIDE1_IMAGE_SHIFT}), true);
  const SettingIdentifier koCover = UIPaperMolecules::inContext(getContext(), {DM::FEAT_COVER_OPTIONS});
  // Becomes true only if the cover option's capabilities list the "both different" value. It is
  // worked out here and not when the setting changes, so it tells what the device offers, not what
  // is currently chosen.
  m_fBothDifferent = false;
  if (m_pFeatureServices->IsFeatureSupported(koCover, true)) {
    OdqUniquePtr<const OptionCapability> apo = m_pFeatureServices->GetOptionFeature(koCover).GetOptionCapabilities();
    for (int i = 0; apo && i < apo->GetNumberOfValues(); ++i)
      if (static_cast<int>(
              apo->GetOptionWithState(static_cast<unsigned int>(i)).GetValueId().GetValueEnum()) ==
          DM::VAL_COVER_OPTIONS_BOTH_DIFFERENT)
        m_fBothDifferent = true;
  }
}

void UISpecialPagesSummaryMolecule::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UISpecialPagesSummaryMolecule dump");
  dumpFrame("UISpecialPagesSummaryMolecule", __FILE__, DebugMessageCategories::guidll, nullptr,
            {static_cast<const UIMessageHandler*>(m_apoList.get())});
}

void UISpecialPagesSummaryMolecule::setLocation(POINT ptLocation) {
  // The list is given the distance to move, so this must run before m_location is overwritten.
  // Going from (10, 20) to (15, 50) passes (5, 30).
  if (m_apoList) m_apoList->move(POINT{ptLocation.x - m_location.x, ptLocation.y - m_location.y}, false);
  m_location = ptLocation;
}

void UISpecialPagesSummaryMolecule::setShow(bool fShow) {
  if (m_apoList) m_apoList->setShow(fShow);
}

// The molecule is wanted only where both inserts and exceptions are supported; one of them alone
// gives 0.
int UISpecialPagesSummaryMolecule::needsToExist() {
  return m_pFeatureServices != nullptr &&
                 m_pFeatureServices->IsFeatureSupported(fromTop({DM::FEAT_PAGE_INSERT}), true) &&
                 m_pFeatureServices->IsFeatureSupported(fromTop({DM::FEAT_PAGE_EXCEPTION}), true)
             ? 1
             : 0;
}

void UISpecialPagesSummaryMolecule::addEditedSettings(SetOfSettingIds& roSet) {
  for (int i : {DM::FEAT_COVER_FRONT, DM::FEAT_COVER_BACK, DM::FEAT_PAGE_EXCEPTION, DM::FEAT_PAGE_INSERT})
    roSet.InsertSetting(fromTop({i}));
}

// The setting the definition ties to the list, or a bare wildcard when there is no list control.
// It depends on m_pListData, so initialize has to run before activate for observe to register the
// right setting.
SettingIdentifier UISpecialPagesSummaryMolecule::listFeature() {
  return m_pListData != nullptr ? makeSettingIdentifierFromReference(getContext(), m_pListData->record().feature)
                                : fromTop({kSpWildcard});
}

void UISpecialPagesSummaryMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT, UIToolTips* pToolTips) {
  m_hwndParent = hwndParent;
  // handleMessage compares this id with the sender of a notification to recognise its own list.
  m_iListId = m_pControlIdGenerator != nullptr ? m_pControlIdGenerator->getBaseControlId(2, 48, -1, -1) : 0;
  if (m_pMoleculeData == nullptr || m_pServices == nullptr) return;
  // Control kind 10 supplies the data for the three summary generators and kind 19 the list
  // itself. They may come in either order, since neither branch uses what the other creates.
  for (const auto& krap : m_pMoleculeData->getControls()) {
    if (krap->getKind() == 10) {
      m_pSummaryData = dynamic_cast<const UISummaryControlData*>(krap.get());
      m_apoExceptionSummary = std::make_unique<UIExceptionSummaryGenerator>(m_pSummaryData, m_pFeatureServices,
                                                                            m_pStringGenerator, getContext());
      m_apoInsertSummary = std::make_unique<UIInsertSummaryGenerator>(m_pSummaryData, m_pFeatureServices,
                                                                      m_pStringGenerator, getContext());
      m_apoCoverSummary = std::make_unique<UICoverSummaryGenerator>(m_pSummaryData, m_pFeatureServices,
                                                                    m_pStringGenerator, getContext());
    } else if (krap->getKind() == 19) {
      m_pListData = krap.get();
      m_apoList = std::make_unique<UIListViewControl>(hwndParent, m_iListId, *m_pServices, hFont, m_location,
                                                      SIZE{m_width, 162}, true, pToolTips, 0, false);
      m_apoList->setEnableTooltips(true);
      // The cast is unchecked and rests on the kind test above: only a kind 19 record may be read
      // as a list view record.
      const auto* kpList = static_cast<const UIListViewRecord*>(krap->record().pKindRecord);
      // A negative width is raised to 0 before the cast, as -1 would turn into 4294967295. A
      // missing record leaves the list without columns.
      for (int32_t i = 0; kpList != nullptr && i < kpList->iColumnCount; ++i)
        m_apoList->insertColumn(i, -1, UIDecodeTextField(kpList->pColumns[i].title),
                                static_cast<unsigned int>(std::max(kpList->pColumns[i].iWidth, 0)));
    } else {
      X_ASSERT((false), u"Unknown control type in UISpecialPagesSummaryMolecule");
    }
  }
  X_ASSERT((m_pSummaryData != nullptr), u"(m_pSummaryData != 0)");
}

// fRoot chooses between the setting at the top of the tree and the one in this molecule's context.
// An unsupported setting is passed over silently, so callers need not test for it.
void UISpecialPagesSummaryMolecule::setBoolean(int iFeature, bool f, bool fRoot) {
  if (m_pFeatureServices == nullptr) return;
  const SettingIdentifier ko = fRoot ? fromTop({iFeature}) : UIPaperMolecules::inContext(getContext(), {iFeature});
  if (m_pFeatureServices->IsFeatureSupported(ko, true)) m_pFeatureServices->GetBooleanFeature(ko).SetValue(f);
}

// With fOnlyWhenDifferent the write is skipped if the current value can be read and is equal: a
// stored 3 and a new 3 write nothing. If the value can't be read, or the flag is false, it is
// written regardless.
void UISpecialPagesSummaryMolecule::setInteger(int iFeature, int i, bool fOnlyWhenDifferent) {
  if (m_pFeatureServices == nullptr) return;
  IntegerFeatureRef o = getContext().GetIntegerFeatureFromContext(fromTop({iFeature}));
  int iNow = 0;
  if (!fOnlyWhenDifferent || !o.GetValue(iNow, DM::E_UNSUPPORTED_OK) || iNow != i) o.SetValue(i);
}

void UISpecialPagesSummaryMolecule::setString(int iFeature, const CXString& krcs) {
  if (m_pFeatureServices != nullptr) m_pFeatureServices->GetStringFeature(fromTop({iFeature})).SetValue(krcs);
}

// Registers or unregisters with one piece of code, so that both directions use the same events,
// settings and priorities. Each registration made in activate then has its counterpart in
// deactivate.
void UISpecialPagesSummaryMolecule::observe(bool fRegister) {
  if (m_pFeatureServices == nullptr) return;
  for (int i : kaiSpEvents) {
    const EventId koEvent(static_cast<DM::EventEnum>(i));
    if (fRegister)
      m_pFeatureServices->RegisterObserver(*this, koEvent, DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
    else
      m_pFeatureServices->UnregisterObserver(*this, koEvent, DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  }
  const SettingsInstanceId koAny(DM::SETTINGS_ANY), koCurrent(DM::SETTINGS_CURRENT);
  // The pairs point at the two local instance ids above, so the vector must not outlive this call.
  std::vector<std::pair<const SettingsInstanceId*, SettingIdentifier>> v;
  // The wildcard after each feature takes in the settings below it, so a change inside a single
  // cover, exception or insert is noticed too.
  for (int i : {DM::FEAT_PAGE_EXCEPTION, DM::FEAT_PAGE_INSERT, DM::FEAT_COVER_FRONT, DM::FEAT_COVER_BACK})
    v.emplace_back(&koAny, UIPaperMolecules::inContext(getContext(), {i, kSpWildcard}));
  v.emplace_back(&koCurrent, UIPaperMolecules::inContext(getContext(), {DM::FEAT_COVER_OPTIONS}));
  v.emplace_back(&koAny, listFeature());
  for (const auto& [kp, kro] : v) {
    if (fRegister)
      m_pFeatureServices->RegisterObserver(*this, *kp, kro, DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
    else
      m_pFeatureServices->UnregisterObserver(*this, *kp, kro, DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  }
}

// Brings the special pages, the list and the button settings into step before observing starts, so
// that the writes made here don't come back as notifications and rebuild the list again.
void UISpecialPagesSummaryMolecule::activate() {
  if (m_pFeatureServices == nullptr) return;
  // Special pages are not kept when the job ticket is switched off. The transaction ends with this
  // block, before the list is read.
  if (UIPaperMolecules::optionValue(m_pFeatureServices, fromTop({DM::FEAT_SEND_ORDAN_JOB_TICKET})) ==
      DM::VAL_SEND_ORDAN_JOB_TICKET_OFF) {
    UICommittedTransaction oTransaction(m_pFeatureServices);
    m_pFeatureServices->GetSpecialPagesServices().DeleteAllItems();
  }
  refreshList();
  updateStateFeatures();
  // Replaces the value refreshList has just derived from the rows with the answer of the insert
  // collection itself.
  setBoolean(DM::FEAT_INSERT_BEFORE_ONE,
             m_pFeatureServices->GetSpecialPagesServices().GetInserts().ArePagesInsertedBeforePageOne(),
             true);
  observe(true);
  // Comes after updateStateFeatures, which enables the list by row count alone; this call adds the
  // state of the list's own setting.
  updateEnabledState();
}

void UISpecialPagesSummaryMolecule::deactivate() {
  observe(false);
  setBoolean(DM::FEAT_PRIV_UI_SPECIAL_PAGES_UNDO_ENABLED, false, true);
  // Back to neutral, so the next activation selects the remembered rows where they were and not
  // one row off.
  m_iLastEvent = kSpEventAny;
  // Called for its side effect: the selected row numbers go into m_liRemembered for the next
  // refreshList. The returned items are not needed.
  getSelectedItems(true);
}

// Collects the items behind the selected rows from top to bottom. With fRemember the row numbers
// replace those remembered before, even if nothing is selected; without it m_liRemembered stays
// untouched.
SelectedSpecialPageItems UISpecialPagesSummaryMolecule::getSelectedItems(bool fRemember) {
  SelectedSpecialPageItems o;
  if (fRemember) m_liRemembered.clear();
  if (!m_apoList) return o;
  const int kcRows = m_apoList->getItemCount();
  for (int i = 0; i < kcRows; ++i) {
    LVITEMW item{};
    item.mask = LVIF_PARAM | LVIF_STATE;
    item.stateMask = LVIS_SELECTED;
    item.iItem = i;
    if (!m_apoList->getItem(&item) || (item.state & LVIS_SELECTED) == 0) continue;
    // The pointer was stored by refreshList and is good only until m_oItems is populated again.
    const auto* kp = reinterpret_cast<const SpecialPageSummaryItem*>(item.lParam);
    if (kp == nullptr) {
      X_ASSERT((false), u"Selected item has no data!");
      // A row without data is neither returned nor remembered, so the two stay in step.
      continue;
    }
    o.AddSelectedItem(*kp);
    if (fRemember) m_liRemembered.push_back(i);
  }
  return o;
}

// Rebuilds all rows from the special pages services, then restores the selection from the
// remembered rows. It changes the list's contents but not the counts and button settings, which is
// why callers follow it with updateStateFeatures.
void UISpecialPagesSummaryMolecule::refreshList() {
  if (!m_apoList || m_pFeatureServices == nullptr) return;
  SpecialPagesServices& roServices = m_pFeatureServices->GetSpecialPagesServices();
  const HWND khwnd = m_apoList->ListViewBase::getWindow();
  // Drawing is off during the rebuild to avoid flicker. It must be turned on again below, so a
  // return added in between would leave the list frozen.
  SendMessageW(khwnd, WM_SETREDRAW, FALSE, 0);
  // The old rows go before the items are replaced, since their data pointers refer to the previous
  // items.
  m_apoList->deleteAllData();
  m_oItems.PopulateFromSpecialPages(roServices, true, true, true);
  const SummaryTable koCovers = getSummaryTable("SpCovers"), koInserts = getSummaryTable("SpInserts"),
                     koExceptions = getSummaryTable("SpExceptions");
  bool fBeforeOne = false;
  for (const auto& krapo : m_oItems.GetItemList()) {
    const SpecialPageSummaryItem& kro = *krapo;
    // The row keeps the item's address, not a copy; getSelectedItems reads it back.
    const int kiRow = m_apoList->insertRowLparam(reinterpret_cast<LONGLONG>(&kro), 0);
    CXString csPages, csKind, csSummary;
    // 1 is the front cover, 2 an exception, 3 an insert and 4 the back cover. The edit and add
    // handlers use the same numbers.
    switch (kro.GetSamePageOrderEnum()) {
      case 1:
      case 4: {
        const bool kfFront = kro.GetSamePageOrderEnum() == 1;
        csPages = SpText(kfFront ? 2027 : 3534);
        csKind = SpText(1863);
        if (m_apoCoverSummary)
          csSummary = m_apoCoverSummary->generateItemSummary(
              m_pFeatureServices->GetListOfFeatures(
                  fromTop({kfFront ? DM::FEAT_COVER_FRONT : DM::FEAT_COVER_BACK})),
              koCovers.pSections, koCovers.iSectionCount);
        break;
      }
      case 2:
        csPages = kro.GetPagesControlString();
        csKind = SpText(1191);
        if (m_apoExceptionSummary)
          csSummary = m_apoExceptionSummary->generateItemSummary(roServices.GetSpecialPageFeatureRef(kro),
                                                                 koExceptions.pSections, koExceptions.iSectionCount);
        break;
      case 3: {
        csPages = kro.GetPagesControlString();
        // An insert with no page string is one placed before page one, so it gets a text of its
        // own and sets the flag written after the loop.
        if (csPages.IsEmpty()) {
          csPages = SpText(1565);
          fBeforeOne = true;
        }
        csKind = SpText(3915);
        if (m_apoInsertSummary) {
          const auto* kpInsert = dynamic_cast<const InsertSummaryItem*>(&kro);
          CXString csQuantity = SpText(3103);
          // Gives the quantity text a suffix such as " [5]"; an item that is not an
          // InsertSummaryItem shows 0.
          csQuantity += CXString::FormatString(u" [%d]", kpInsert != nullptr ? static_cast<int>(kpInsert->GetQuantity()) : 0);
          // One generator serves all insert rows, so the quantity has to be set for each row
          // before its summary is generated.
          m_apoInsertSummary->setQuantityText(csQuantity);
          csSummary = m_apoInsertSummary->generateItemSummary(roServices.GetSpecialPageFeatureRef(kro), koInserts.pSections,
                                                              koInserts.iSectionCount);
        }
        break;
      }
      default:
        break;
    }
    m_apoList->changeRowData(kiRow, 0, csPages);
    m_apoList->changeRowData(kiRow, 1, csKind);
    m_apoList->changeRowData(kiRow, 2, csSummary);
  }
  setBoolean(DM::FEAT_INSERT_BEFORE_ONE, fBeforeOne, true);
  const int kcRows = m_apoList->getItemCount();
  // With nothing remembered the first row is selected, so a filled list starts with a selection.
  if (m_liRemembered.empty()) {
    if (kcRows > 0) m_apoList->selectItem(0);
  } else {
    for (int r : m_liRemembered) {
      // After a move the selection follows the item: remembered row 3 becomes 2 for up and 4 for
      // down. Otherwise the number is kept and limited to the last row: if rows 3 and 4 of 5 were
      // deleted, 3 rows remain and both select row 2. In an empty list the limit is -1 and nothing
      // is selected.
      int i = m_iLastEvent == kSpEvMoveUp ? r - 1 : m_iLastEvent == kSpEvMoveDown ? r + 1 : r;
      if (i >= kcRows) i = kcRows - 1;
      if (i >= 0) m_apoList->selectItem(i);
    }
  }
  SendMessageW(khwnd, WM_SETREDRAW, TRUE, 0);
  // Changes made while drawing was off were not painted, so the whole window is marked for
  // repainting.
  InvalidateRect(khwnd, nullptr, TRUE);
}

// Publishes the row, selection and item counts and the settings behind the edit and move buttons.
// Row and selection counts are read from the list control, so after a change in the data the list
// must be rebuilt first.
void UISpecialPagesSummaryMolecule::updateStateFeatures() {
  if (!m_apoList || m_pFeatureServices == nullptr) return;
  SpecialPagesServices& roServices = m_pFeatureServices->GetSpecialPagesServices();
  setInteger(DM::FEAT_PRIV_UI_SPECIAL_PAGES_ITEM_COUNT, m_apoList->getItemCount(), true);
  setInteger(DM::FEAT_PRIV_UI_SPECIAL_PAGES_SELECTION_COUNT, m_apoList->getSelectedItemCount(), true);
  setInteger(DM::FEAT_PRIV_UI_SPECIAL_PAGES_INSERT_ITEM_COUNT,
             static_cast<int>(roServices.GetInserts().GetTotalInserts()), false);
  setInteger(DM::FEAT_PRIV_UI_SPECIAL_PAGES_EXCEPTION_ITEM_COUNT,
             static_cast<int>(roServices.GetExceptions().GetTotalPageRanges()), false);
  // Must not remember the selection: selecting rows in refreshList can lead back here through
  // handleMessage while m_liRemembered is still being walked.
  const SelectedSpecialPageItems koSelection = getSelectedItems(false);
  // Editing needs a selection of a single kind, because the dialog is chosen from the first
  // selected item.
  setBoolean(DM::FEAT_PRIV_UI_SPECIAL_PAGES_EDIT_ENABLED, koSelection.AreItemsOfOneType(), false);
  setBoolean(DM::FEAT_PRIV_UI_SPECIAL_PAGES_MOVE_UP_ENABLED,
             roServices.AreSelectedInsertsPromotable(koSelection), false);
  setBoolean(DM::FEAT_PRIV_UI_SPECIAL_PAGES_MOVE_DOWN_ENABLED,
             roServices.AreSelectedInsertsDemotable(koSelection), false);
  m_apoList->setEnable(m_apoList->getItemCount() > 0);
}

// An empty list is disabled whatever its setting says. Otherwise the setting's interpreted state
// decides, and a missing feature or capabilities node counts as neither disabled nor hidden.
void UISpecialPagesSummaryMolecule::updateEnabledState() {
  if (!m_apoList || m_pFeatureServices == nullptr) return;
  if (m_apoList->getItemCount() == 0) {
    m_apoList->setEnable(false);
    return;
  }
  OdqUniquePtr<FeatureRef> apo = m_pFeatureServices->GetFeature(listFeature());
  OdqUniquePtr<CapabilitiesNode> apoCaps = apo ? apo->GetCapabilities() : nullptr;
  m_apoList->setEnable(!(apoCaps && apoCaps->GetInterpretedState().IsDisabled()));
  if (!(apoCaps && apoCaps->GetInterpretedState().IsHidden())) setShow(true);
}

// Follows selection changes in the list. It returns false even for the notification it acts on, so
// the message is never reported as used up.
bool UISpecialPagesSummaryMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  if (krMessage.message != WM_NOTIFY || krMessage.lParam == 0 || !m_apoList) return false;
  const auto* kpHeader = reinterpret_cast<const NMHDR*>(krMessage.lParam);
  // Control ids are unique only within a parent window's own scheme, so the sender's id is tested
  // together with the code; other controls' notifications fall through.
  if (static_cast<int>(kpHeader->idFrom) == m_iListId && kpHeader->code == LVN_ITEMCHANGED) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"List View selection changed");
    updateStateFeatures();
  }
  return false;
}

void UISpecialPagesSummaryMolecule::refreshAll() {
  if (!m_apoList || m_pFeatureServices == nullptr) return;
  // The begin and end calls must stay paired, which is why the null checks come before. The list
  // is rebuilt first, because the state settings are counted from its rows.
  m_pFeatureServices->BeginMassSet();
  refreshList();
  updateStateFeatures();
  m_pFeatureServices->EndMassSet();
}

// Takes two sorts of notification: a single button event, passed on to its handler, and a bundle
// of setting changes, which may rebuild the list or update its enabled state. Anything else is
// ignored.
void UISpecialPagesSummaryMolecule::ProcessNotification(const INotification& kroNotification, unsigned int) {
  if (const auto* kpEvent = dynamic_cast<const EventNotification*>(&kroNotification); kpEvent != nullptr) {
    switch (static_cast<int>(kpEvent->GetEventId().GetEventEnum())) {
      case kSpEvMoveUp:
      case kSpEvMoveDown:
        processMoveEvent(kpEvent->GetEventId());
        break;
      case kSpEvAdd:
        processAddEvent(*kpEvent);
        break;
      case kSpEvEdit:
        processEditEvent();
        break;
      case kSpEvDelete:
        processDeleteEvent();
        break;
      case kSpEvDeleteAll:
        processDeleteAllEvent();
        break;
      case kSpEvUndo:
        processUndoEvent();
        break;
      default:
        break;
    }
    return;
  }
  const auto* kpBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpBundle == nullptr) return;
  // The flags are gathered over the whole bundle, so ten changes in it cause one rebuild, not ten.
  bool fRefresh = false, fState = false;
  for (NotificationBundleIterator it = kpBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kp = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kp == nullptr) continue;
    const DM::SettingsEnum keSettings = kp->GetSettingsInstanceId().GetSettingsEnum();
    if (keSettings == DM::SETTINGS_CURRENT || keSettings == DM::SETTINGS_CAPABILITIES) fRefresh = true;
    if (keSettings == DM::SETTINGS_CAPABILITIES && kp->GetFeatureChangeId().GetFeatureChangeEnum() == DM::FEAT_CHANGE_STATE_CHANGED)
      fState = true;
  }
  // The rebuild comes first, because it enables the list by row count and updateEnabledState then
  // has the last word. Only the rebuild is held back by m_fRefreshOnNotification.
  if (fRefresh && m_fRefreshOnNotification) refreshAll();
  if (fState) updateEnabledState();
}

// Turns the general dialog id sent by the button (140 exceptions, 134 inserts, 128 covers) into
// the one for this device. Exceptions on kFennick give 28 with image shift and 140 without;
// inserts on any family but kQuillon give 137.
int UISpecialPagesSummaryMolecule::addDialogId(int iProposed, Family eFamily, bool fImageShift, bool fBothDifferent,
                                               bool fCoversSet) {
  const bool kfQuillon = eFamily == kQuillon, kfHalsted = eFamily == kHalsted;
  switch (iProposed) {
    case 140:
      return kfQuillon || ((eFamily == kFennick || kfHalsted) && fImageShift) ? 28 : 140;
    case 134:
      return kfQuillon ? 134 : 137;
    case 128:
      // With covers already set and "both different" on offer, kQuillon gets 133, kHalsted 250 and
      // the rest 131; without that offer it is 129. With no covers yet, the same cases give 132,
      // 249, 130 and 128.
      if (fCoversSet) {
        if (fBothDifferent && kfQuillon) return 133;
        return kfHalsted && fBothDifferent ? 250 : fBothDifferent ? 131 : 129;
      }
      if (fBothDifferent) return kfQuillon ? 132 : kfHalsted ? 249 : 130;
      return 128;
    default:
      return iProposed;
  }
}

// Chooses the edit dialog from the item kind and the number selected. Three exceptions on kOther
// give 142, a single one 141; with the property sheet the ids are 30 and 29. A count of 0 is
// treated like 1.
int UISpecialPagesSummaryMolecule::editDialogId(int iKind, Family eFamily, bool fImageShift, bool fBothDifferent,
                                                int iSelected) {
  const bool kfQuillon = eFamily == kQuillon;
  switch (iKind) {
    case 1:
    case 4:
      return !fBothDifferent ? 129 : kfQuillon ? 133 : eFamily == kHalsted ? 250 : 131;
    case 2: {
      const bool kfSheet = kfQuillon || ((eFamily == kFennick || eFamily == kHalsted) && fImageShift);
      return iSelected < 2 ? (kfSheet ? 29 : 141) : (kfSheet ? 30 : 142);
    }
    case 3:
      return iSelected < 2 ? (kfQuillon ? 135 : 138) : (kfQuillon ? 136 : 139);
    default:
      // An unknown kind gives 0, for which displayAddOrEditDialog opens nothing.
      return 0;
  }
}

void UISpecialPagesSummaryMolecule::processAddEvent(const EventNotification& kroNotification) {
  if (m_pFeatureServices == nullptr) return;
  // The event's parameter is read and written: it brings the proposed dialog id and takes back the
  // one actually chosen.
  int* piDialog = static_cast<int*>(kroNotification.GetParam());
  int iDialog = piDialog != nullptr ? *piDialog : 0;
  UICommittedTransaction oTransaction(m_pFeatureServices);
  // These tests need the proposed id, so they stand before the mapping, after which 140 may have
  // become 28 and 134 may have become 137.
  if (iDialog == 140) setString(DM::FEAT_PRIV_UI_EXCEPTIONS_RANGE_STRING, CXString());
  if (iDialog == 134) setString(DM::FEAT_PRIV_UI_INSERTS_RANGE_STRING, CXString());
  const bool kfCoversSet =
      UIPaperMolecules::optionValue(
          m_pFeatureServices, UIPaperMolecules::inContext(getContext(), {DM::FEAT_COVER_OPTIONS})) !=
      DM::VAL_COVER_OPTIONS_NONE;
  iDialog = addDialogId(iDialog, m_eFamily, m_fImageShift, m_fBothDifferent, kfCoversSet);
  if (piDialog != nullptr) *piDialog = iDialog;
  setBoolean(DM::FEAT_PRIV_UI_SPECIAL_PAGES_IS_MULTI_EDIT, false, false);
  setBoolean(DM::FEAT_PRIV_UI_SPECIAL_PAGES_ARE_INSERTS_SAME_TYPE, true, false);
  SelectedSpecialPageItems oSelection;
  // A single selected item is handed to the dialog as its starting point, but only if it is of the
  // kind being added: an exception for dialog 28 or 140, an insert for 134 or 137. In other cases
  // the dialog gets an empty selection.
  if (m_apoList && m_apoList->getSelectedItemCount() == 1) {
    const SelectedSpecialPageItems koOne = getSelectedItems(true);
    m_iLastEvent = kSpEventAny;
    const int kiKind = koOne.AreAnySelected() ? static_cast<int>(koOne.GetFirstSelectedItem().GetSamePageOrderEnum()) : 0;
    if ((kiKind == 2 && (iDialog == 28 || iDialog == 140)) || (kiKind == 3 && (iDialog == 134 || iDialog == 137)))
      oSelection = getSelectedItems(true);
    // Drops the row number again, so the rebuild after a successful add selects the first row.
    m_liRemembered.clear();
  }
  displayAddOrEditDialog(oSelection, iDialog);
}

void UISpecialPagesSummaryMolecule::processEditEvent() {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"User hit special pages edit button");
  if (m_pFeatureServices == nullptr) return;
  // The rows are remembered with a neutral last event, so the rebuild after the dialog selects the
  // same row numbers again.
  SelectedSpecialPageItems oSelection = getSelectedItems(true);
  m_iLastEvent = kSpEventAny;
  if (!oSelection.AreAnySelected()) {
    X_UNREACHABLE();
    return;
  }
  const int kiKind = static_cast<int>(oSelection.GetFirstSelectedItem().GetSamePageOrderEnum());
  // The count comes from the setting written by updateStateFeatures. If it can't be read it stays
  // 0, and the dialog for a single item is used.
  int iSelected = 0;
  getContext()
      .GetIntegerFeatureFromContext(fromTop({DM::FEAT_PRIV_UI_SPECIAL_PAGES_SELECTION_COUNT}))
      .GetValue(iSelected, DM::E_UNSUPPORTED_OK);
  const int kiDialog = editDialogId(kiKind, m_eFamily, m_fImageShift, m_fBothDifferent, iSelected);
  UICommittedTransaction oTransaction(m_pFeatureServices);
  if (kiKind == 3) setString(DM::FEAT_PRIV_UI_INSERTS_RANGE_STRING, oSelection.GetPagesControlString());
  if (kiKind == 2)
    setString(DM::FEAT_PRIV_UI_EXCEPTIONS_RANGE_STRING, oSelection.GetPagesControlString());
  setBoolean(DM::FEAT_PRIV_UI_SPECIAL_PAGES_IS_MULTI_EDIT, oSelection.GetNumberSelected() > 1, false);
  if (kiKind == 3) {
    // Starting page 0 marks an insert before page one. Starting pages 0, 0 and 5 count as 2 and 1,
    // so the inserts are not of the same type; 0 and 0, or 5 and 9, are.
    int iAtZero = 0, iLater = 0;
    // Rewinds the selection's own cursor, so the count covers it from the first item.
    oSelection.ResetIndex();
    while (oSelection.HasMoreSelectedItems()) (oSelection.GetNextSelectedItem().GetStartingPage() == 0 ? iAtZero : iLater)++;
    setBoolean(DM::FEAT_PRIV_UI_SPECIAL_PAGES_ARE_INSERTS_SAME_TYPE, !(iAtZero > 0 && iLater > 0),
               false);
    const SettingIdentifier koOptions =
        UIPaperMolecules::inContext(getContext(), {DM::FEAT_PRIV_UI_SPECIAL_PAGES_INSERT_OPTIONS});
    // Text 1565 is the one refreshList shows for an insert before page one. In a mixed selection a
    // single such insert is enough to choose it.
    if (m_pFeatureServices->IsFeatureSupported(koOptions, true) && m_pDataUpdater != nullptr)
      m_pDataUpdater->updateOptionValueByKeyword(koOptions, SpText(iAtZero > 0 ? 1565 : 2399));
  }
  displayAddOrEditDialog(oSelection, kiDialog);
}

// Opens the dialog for the given id, waits for its result and then either rebuilds the list or
// discards the transaction. Returns true only if the dialog was accepted. The selection is passed
// on by address, so the caller must keep it alive until this returns.
bool UISpecialPagesSummaryMolecule::displayAddOrEditDialog(SelectedSpecialPageItems& roSelection, int iDialog) {
  if (m_pFeatureServices == nullptr || m_pEventProcessor == nullptr) return false;
  SpecialPagesServices& roServices = m_pFeatureServices->GetSpecialPagesServices();
  // Preparing and running the dialog changes settings this molecule observes. The flag keeps those
  // changes from rebuilding the list, and thereby replacing the items its rows point at, until the
  // dialog has closed.
  m_fRefreshOnNotification = false;
  UICommittedTransaction oTransaction(m_pFeatureServices);
  UISpecialPagesDialogParameter oParameter{nullptr, &roSelection, false};
  bool fShown = true, fResult = false;
  if (iDialog >= 28 && iDialog <= 30) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Add or Edit Exceptions - Property Sheet");
    // The temporary collection is filled from the selection before the sheet opens, since the
    // sheet is given the features of that collection. The insert and custom exception branches
    // keep the same order.
    roServices.InitializeTempExceptionCollectionForAddOrEdit(roSelection);
    // 28 is the one id in this range that adds; 29 and 30 edit.
    oParameter.fEdit = iDialog != 28;
    fResult = m_pEventProcessor->displayPropertySheet(
        iDialog, m_pFeatureServices->GetListOfFeatures(fromTop({DM::FEAT_UI_PAGE_EXCEPTION_TEMP_COL})),
        m_hwndParent, &oParameter);
  } else if ((iDialog >= 128 && iDialog <= 133) || iDialog == 249 || iDialog == 250) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Add or Edit Covers");
    fResult = m_pEventProcessor->displayCustomDialog(
        iDialog, m_pFeatureServices->GetListOfFeatures(fromTop({DM::FEAT_COVER_FRONT})), m_hwndParent,
        nullptr);
  } else if (iDialog >= 134 && iDialog <= 139) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Add or Edit Inserts");
    roServices.InitializeTempInsertCollectionForAddOrEdit(roSelection);
    // 134 and 137 add, while 135, 136, 138 and 139 edit.
    oParameter.fEdit = iDialog != 134 && iDialog != 137;
    fResult = m_pEventProcessor->displayCustomDialog(
        iDialog, m_pFeatureServices->GetListOfFeatures(fromTop({DM::FEAT_UI_PAGE_INSERT_TEMP_COL})),
        m_hwndParent, &oParameter);
  } else if (iDialog >= 140 && iDialog <= 142) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Add or Edit Exceptions");
    roServices.InitializeTempExceptionCollectionForAddOrEdit(roSelection);
    oParameter.fEdit = iDialog != 140;
    fResult = m_pEventProcessor->displayCustomDialog(
        iDialog, m_pFeatureServices->GetListOfFeatures(fromTop({DM::FEAT_UI_PAGE_EXCEPTION_TEMP_COL})),
        m_hwndParent, &oParameter);
    fShown = false;  // the product's notice follows the sheet, covers and inserts only
  } else {
    // An id outside the known ranges opens nothing, sends no notice and ends like a cancelled
    // dialog.
    fShown = false;
  }
  // The notice goes out only for a cancelled dialog and a listed product, and before rebuilds are
  // allowed again.
  if (fShown && !fResult && m_pProductData != nullptr &&
      ConfiguredProductCodes::IsListed(ConfiguredProductCodes::SPECIAL_PAGES_CANCEL_NOTICE,
                                       m_pProductData->GetPrinterProductUniqueId()))
    m_pEventProcessor->notifyDataModel(static_cast<DM::EventEnum>(kSpEvCancelNotice), nullptr);
  // Has to be restored on the accepted and the cancelled path alike, or later changes would no
  // longer reach the list.
  m_fRefreshOnNotification = true;
  if (fResult) {
    refreshAll();
    setBoolean(DM::FEAT_PRIV_UI_SPECIAL_PAGES_UNDO_ENABLED, true, true);
  } else {
    // A cancelled dialog changes nothing: its preparation would otherwise
    // become the one step Undo takes back, in place of the user's last change.
    oTransaction.discard();
  }
  return fResult;
}

void UISpecialPagesSummaryMolecule::processDeleteEvent() {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"User hit special pages delete button");
  if (m_pFeatureServices == nullptr) return;
  UICommittedTransaction oTransaction(m_pFeatureServices);
  SpecialPagesServices& roServices = m_pFeatureServices->GetSpecialPagesServices();
  // The selection is read before anything is deleted, because its items come from the present
  // rows. The remembered numbers let the rebuild select what has moved up into their place.
  SelectedSpecialPageItems oSelection = getSelectedItems(true);
  m_iLastEvent = kSpEventAny;
  roServices.DeleteItems(oSelection);
  Covers& roCovers = roServices.GetCovers();
  // Where front and back covers can't differ, a back cover is not left without a front one: if the
  // deletion took the front cover, the back cover goes too.
  if (!m_fBothDifferent && roCovers.IsABackCover(true) && !roCovers.IsAFrontCover(true))
    roServices.DeleteCover(roCovers.GetBackCover());
  // No rebuild is made here. It is left to the change notifications, as m_fRefreshOnNotification
  // is still set.
  if (m_apoList && m_apoList->getItemCount() == 0) updateStateFeatures();
  setBoolean(DM::FEAT_PRIV_UI_SPECIAL_PAGES_UNDO_ENABLED, true, true);
  if (m_pDataUpdater != nullptr) m_pDataUpdater->userChangedDataModel();
}

void UISpecialPagesSummaryMolecule::processDeleteAllEvent() {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"User hit special pages delete all button");
  if (m_pFeatureServices == nullptr) return;
  UICommittedTransaction oTransaction(m_pFeatureServices);
  m_pFeatureServices->GetSpecialPagesServices().DeleteAllItems();
  // The remembered rows no longer stand for anything, so a later rebuild starts from the first
  // row.
  m_liRemembered.clear();
  m_iLastEvent = kSpEventAny;
  updateStateFeatures();
  setBoolean(DM::FEAT_PRIV_UI_SPECIAL_PAGES_UNDO_ENABLED, true, true);
  if (m_pDataUpdater != nullptr) m_pDataUpdater->userChangedDataModel();
}

void UISpecialPagesSummaryMolecule::processUndoEvent() {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"User hit special pages undo button");
  if (m_pFeatureServices == nullptr) return;
  // An undo may change many settings. Holding rebuilds back and calling refreshAll afterwards
  // replaces a rebuild per notification with a single one.
  m_fRefreshOnNotification = false;
  m_pFeatureServices->GetSpecialPagesServices().ProcessUndo();
  m_fRefreshOnNotification = true;
  refreshAll();
  // Undo goes back one step only, so it is switched off until the next change by a command turns
  // it on.
  setBoolean(DM::FEAT_PRIV_UI_SPECIAL_PAGES_UNDO_ENABLED, false, true);
}

void UISpecialPagesSummaryMolecule::processMoveEvent(const EventId& kroEvent) {
  if (m_pFeatureServices == nullptr) return;
  UICommittedTransaction oTransaction(m_pFeatureServices);
  // The direction and the rows must both be recorded before the inserts are moved, since a rebuild
  // set off by the move reads them to shift the selection along with the items.
  m_iLastEvent = static_cast<int>(kroEvent.GetEventEnum());
  SpecialPagesServices& roServices = m_pFeatureServices->GetSpecialPagesServices();
  SelectedSpecialPageItems oSelection = getSelectedItems(true);
  if (m_iLastEvent == kSpEvMoveUp) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"User hit move up button");
    roServices.PromoteInserts(oSelection);
  } else {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"User hit move down button");
    roServices.DemoteInserts(oSelection);
  }
  setBoolean(DM::FEAT_PRIV_UI_SPECIAL_PAGES_UNDO_ENABLED, true, true);
}
