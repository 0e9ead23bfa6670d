#include "UIZEVOzeGroupRecipientsMolecule.h"

#include "DataModelFeatureServices.h"

#include <algorithm>
#include <exception>

#include "DataModelFeatureServices.h"
#include "EventId.h"
#include "EventNotification.h"
#include "FeatureRef.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "OptionFeatureRef.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "SetOfSettingIds.h"
#include "StringFeatureRef.h"
#include "UIControlIdGenerator.h"
#include "UIDescriptors.h"
#include "UIEventProcessor.h"
#include "UIListMoleculeSupport.h"
#include "UIListViewControl.h"
#include "UiListView.h"
#include "UiPaint.h"
#include "UiWindows.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {
enum : int {
  kGrListKind = 19,
  kGrDetailsDialog = 96,
};
constexpr DM::EventEnum keGrDetails = static_cast<DM::EventEnum>(21108);
constexpr DM::EventEnum keGrObtainRegistry = static_cast<DM::EventEnum>(21052);

SettingIdentifier GrAt(std::initializer_list<int> il) {
  SettingIdentifier o;
  for (int i : il) o.PushFeature(static_cast<DM::tagFeatureEnum>(i));
  return o;
}
ValueId GrV(int i) { return ValueId(static_cast<DM::tagValueEnum>(i)); }

}  // namespace

UIZEVOzeGroupRecipientsMolecule::UIZEVOzeGroupRecipientsMolecule(const _UIMoleculeInitStruct& krInit)
    : UIMolecule(krInit) {
  if (m_pFeatureServices != nullptr &&
      m_pFeatureServices->IsFeatureSupported(GrAt({DM::FEAT_PRIV_UI_RECIPIENT_COL}), true)) {
    const ListOfFeaturesRef koGroup =
        m_pFeatureServices->GetListOfFeatures(GrAt({DM::FEAT_PRIV_UI_RECIPIENT_COL}));
    int i = 0;
    if (koGroup.GetIntegerFeatureFromContext(GrAt({DM::FEAT_PRIV_UI_ZEVOZE_RECIPIENT_ID}))
            .GetValue(i, DM::E_UNSUPPORTED_OK))
      m_iGroupId = i;
    ValueId oKind;
    if (koGroup.GetOptionFeatureFromContext(GrAt({DM::FEAT_PRIV_UI_ZEVOZE_RECIPIENT_TYPE}))
            .GetValue(oKind, DM::E_UNSUPPORTED_OK))
      m_iGroupKind = static_cast<int>(oKind.GetValueEnum());
  }
  UIZEVOzeGroupRecipientsMolecule::doConstruction();
}

UIZEVOzeGroupRecipientsMolecule::~UIZEVOzeGroupRecipientsMolecule() {
  m_oPersonal.ClosePhonebook();
  m_oShared.ClosePhonebook();
}

void UIZEVOzeGroupRecipientsMolecule::doConstruction() {
  m_size = SIZE{0, 168};
  m_vEntries.clear();
  m_vEntries.reserve(200);
  m_vMembers.clear();
  m_vMembers.reserve(200);
  for (SettingIdentifier& ro : m_aoColumns) ro = GrAt({DM::FEAT_ANY});
}

void UIZEVOzeGroupRecipientsMolecule::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIZEVOzeGroupRecipientsMolecule dump");
  dumpFrame("UIZEVOzeGroupRecipientsMolecule", __FILE__, DebugMessageCategories::guidll, nullptr,
            {static_cast<const UIMessageHandler*>(m_apoList.get())});
}

void UIZEVOzeGroupRecipientsMolecule::setLocation(POINT ptLocation) {
  UIListMoleculeSupport::setPosition(m_location, m_apoList.get(), ptLocation);
}

void UIZEVOzeGroupRecipientsMolecule::addEditedSettings(SetOfSettingIds& roSet) {
  for (int i : {DM::FEAT_PRIV_UI_FAX_RECIPIENTS_ITEM_COUNT3,
                DM::FEAT_PRIV_UI_FAX_RECIPIENTS_SELECTION_COUNT3})
    roSet.InsertSetting(SettingIdentifier(static_cast<DM::tagFeatureEnum>(i)));
}

void UIZEVOzeGroupRecipientsMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT, UIToolTips* pToolTips) {
  m_hwndParent = hwndParent;
  UIListMoleculeSupport::initializePhonebooks(m_pFeatureServices, m_oPersonal, m_oShared, m_csPrinterName,
                                              u"UIZEVOzeGroupRecipientsMolecule::initialize", hwndParent);
  m_vEntries.clear();
  if (m_pControlIdGenerator != nullptr)
    m_iControlId = m_pControlIdGenerator->getBaseControlId(DM::FEAT_FAX_OUT_COL, kiKind, -1, -1);
  if (m_pMoleculeData == nullptr || m_pServices == nullptr || m_pFeatureServices == nullptr) return;
  for (const auto& krap : m_pMoleculeData->getControls()) {
    if (krap->getKind() != kGrListKind) {
      reportUnknownControl(u"UIZEVOzeGroupRecipientsMolecule");
      continue;
    }
    m_pListData = krap.get();
    m_apoList = std::make_unique<UIListViewControl>(hwndParent, m_iControlId, *m_pServices, hFont,
                                                    POINT{m_location.x, m_location.y + 9}, SIZE{m_width, 168}, true,
                                                    pToolTips, 0, false);
    const auto* kpList = static_cast<const UIListViewRecord*>(krap->record().pKindRecord);
    int iColumn = 0;
    for (int32_t i = 0; kpList != nullptr && i < kpList->iColumnCount && iColumn < kiColumns; ++i) {
      const UIListColumnRecord& krColumn = kpList->pColumns[i];
      const SettingIdentifier koFeature =
          makeSettingIdentifierFromReference(m_pFeatureServices->GetFeatures(), krColumn.feature);
      if (m_pFeatureServices->IsFeatureSupported(koFeature, true)) {
        m_apoList->insertColumn(iColumn, -1, UIDecodeTextField(krColumn.title),
                                static_cast<unsigned int>(std::max(krColumn.iWidth, 0)));
        m_aoColumns[iColumn] = koFeature;
        ++iColumn;
      } else if (static_cast<int>(koFeature.GetLeafFeatureEnum()) == DM::FEAT_RECIPIENT_MAILBOX_NUMBER) {
        m_fMailboxColumn = false;
      }
    }
    m_apoList->setEnableTooltips(true);
  }
}

void UIZEVOzeGroupRecipientsMolecule::activate() {
  if (m_pFeatureServices == nullptr) return;
  // The user's default phone book is the one the dialog opens with.
  ValueId oDefault;
  if (m_pFeatureServices->IsFeatureSupported(GrAt({DM::FEAT_PRIV_UI_ZEVOZE_DEFAULT_PHONEBOOK_OPTIONS}),
                                             true) &&
      m_pFeatureServices->GetOptionFeature(GrAt({DM::FEAT_PRIV_UI_ZEVOZE_DEFAULT_PHONEBOOK_OPTIONS}))
          .GetValue(oDefault, DM::E_UNSUPPORTED_OK)) {
    static constexpr std::pair<int, int> kaChoices[] = {
        {DM::VAL_PRIV_UI_ZEVOZE_DEFAULT_PHONEBOOK_OPTIONS_DEFAULT_PHONEBOOK_LDAP, DM::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS_PHONEBOOK_LDAP},
        {DM::VAL_PRIV_UI_ZEVOZE_DEFAULT_PHONEBOOK_OPTIONS_DEFAULT_PHONEBOOK_PERSONAL, DM::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS_PHONEBOOK_PERSONAL},
        {DM::VAL_PRIV_UI_ZEVOZE_DEFAULT_PHONEBOOK_OPTIONS_DEFAULT_PHONEBOOK_SHARED, DM::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS_PHONEBOOK_SHARED},
        {DM::VAL_PRIV_UI_ZEVOZE_DEFAULT_PHONEBOOK_OPTIONS_DEFAULT_PHONEBOOK_DEVICE, DM::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS_PHONEBOOK_DEVICE}};
    for (const auto& [kiDefault, kiChoice] : kaChoices)
      if (static_cast<int>(oDefault.GetValueEnum()) == kiDefault)
        m_pFeatureServices->GetOptionFeature(GrAt({DM::FEAT_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS}))
            .SetValue(GrV(kiChoice), true, false);
  }
  LoadSelectedPhonebook();
  UpdateListCounts();
  m_pFeatureServices->RegisterObserver(*this, EventId(keGrDetails), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  m_pFeatureServices->ProcessEvent(static_cast<int32_t>(keGrObtainRegistry));
}

void UIZEVOzeGroupRecipientsMolecule::deactivate() {
  if (m_pFeatureServices != nullptr)
    m_pFeatureServices->UnregisterObserver(*this, EventId(keGrDetails), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
}

void UIZEVOzeGroupRecipientsMolecule::LoadSelectedPhonebook() {
  ValueId oChoice;
  if (m_pFeatureServices != nullptr)
    m_pFeatureServices->GetOptionFeature(GrAt({DM::FEAT_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS}))
        .GetValue(oChoice, DM::E_UNSUPPORTED_OK);
  const int kiChoice = static_cast<int>(oChoice.GetValueEnum());
  if (kiChoice == DM::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS_PHONEBOOK_PERSONAL)
    LoadPhonebook(m_oPersonal, DM::FEAT_PRIV_UI_ZEVOZE_PERSONAL_PHONEBOOK);
  else if (kiChoice == DM::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS_PHONEBOOK_SHARED)
    LoadPhonebook(m_oShared, DM::FEAT_PRIV_UI_ZEVOZE_SHARED_PHONEBOOK);
  else
    m_vEntries.clear();
  if (m_apoList) FillGroupMembersList();
}

bool UIZEVOzeGroupRecipientsMolecule::LoadPhonebook(PhonebookDB& roBook, int iPathFeature) {
  return UIListMoleculeSupport::loadPhonebook(m_pFeatureServices, GrAt({iPathFeature}), roBook, m_csFilter, m_vEntries,
                                              u"UIZEVOzeGroupRecipientsMolecule::LoadPhonebook", m_hwndParent);
}

void UIZEVOzeGroupRecipientsMolecule::FillGroupMembersList() {
  if (!m_apoList) return;
  m_vMembers.clear();
  PhonebookDB* pBook = m_iGroupKind == DM::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_PERSONAL_GROUP ? &m_oPersonal
                       : m_iGroupKind == DM::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_SHARED_GROUP ? &m_oShared
                                                                                            : nullptr;
  // A group's book that is not open (the default is the other one, or it
  // failed to open) has no members to show.
  if (pBook != nullptr && pBook->isPhonebookOpen() && pBook->SetCurrentGroupId(static_cast<int16_t>(m_iGroupId)))
    pBook->LoadGroupMembers(m_vMembers);
  const HWND khwnd = m_apoList->ListViewBase::getWindow();
  SendMessageW(khwnd, WM_SETREDRAW, FALSE, 0);
  m_apoList->deleteAllData();
  for (size_t n = 0; n < m_vMembers.size(); ++n) {
    const OdqSharedPtr<FAX_RECIPIENT>& krapo = m_vMembers[n];
    if (!krapo || krapo->szName[0] == 0) continue;
    const int kiRow = m_apoList->insertRowLparam(static_cast<LONGLONG>(n), 0);
    UIListMoleculeSupport::fillRecipientRow(*m_apoList, kiRow, *krapo, m_aoColumns, kiColumns);
  }
  SendMessageW(khwnd, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(khwnd, nullptr, TRUE);
}

void UIZEVOzeGroupRecipientsMolecule::UpdateListCounts() {
  if (!m_apoList || m_pFeatureServices == nullptr) return;
  const ListOfFeaturesRef koContext = getContext();
  koContext.GetIntegerFeatureFromContext(GrAt({DM::FEAT_PRIV_UI_FAX_RECIPIENTS_ITEM_COUNT3}))
      .SetValue(m_apoList->getItemCount());
  koContext.GetIntegerFeatureFromContext(GrAt({DM::FEAT_PRIV_UI_FAX_RECIPIENTS_SELECTION_COUNT3}))
      .SetValue(m_apoList->getSelectedItemCount());
}

bool UIZEVOzeGroupRecipientsMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  if (krMessage.message != WM_NOTIFY || krMessage.lParam == 0 || !m_apoList) return false;
  const auto* kpHeader = reinterpret_cast<const NMHDR*>(krMessage.lParam);
  if (kpHeader->hwndFrom != m_apoList->ListViewBase::getWindow()) return false;
  if (kpHeader->code == NM_DBLCLK && reinterpret_cast<const NMITEMACTIVATE*>(krMessage.lParam)->iItem >= 0)
    ProcessDetailsGroupRecipientEvent();
  if (static_cast<int>(kpHeader->idFrom) == m_iControlId && kpHeader->code == LVN_ITEMCHANGED) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"List View selection changed");
    UpdateListCounts();
  }
  return false;
}

void UIZEVOzeGroupRecipientsMolecule::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* kpoEvent = dynamic_cast<const EventNotification*>(&kroNotification);
  if (kpoEvent != nullptr && kpoEvent->GetEventId().GetEventEnum() == keGrDetails) ProcessDetailsGroupRecipientEvent();
}

void UIZEVOzeGroupRecipientsMolecule::ProcessDetailsGroupRecipientEvent() {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"User hit Details button");
  if (!m_apoList || m_pFeatureServices == nullptr || m_apoList->getSelectedItemCount() != 1) return;
  const LONGLONG kllIndex = m_apoList->getItemParamSelection(0);
  if (kllIndex < 0 || static_cast<size_t>(kllIndex) >= m_vMembers.size() || !m_vMembers[static_cast<size_t>(kllIndex)])
    return;
  const FAX_RECIPIENT& kro = *m_vMembers[static_cast<size_t>(kllIndex)];
  const ListOfFeaturesRef koScratch =
      m_pFeatureServices->GetListOfFeatures(GrAt({DM::FEAT_PRIV_UI_RECIPIENT_COL}));
  for (int iField : {DM::FEAT_RECIPIENT_NAME, DM::FEAT_DESTINATION_URI, DM::FEAT_RECIPIENT_ORGANIZATION,
                     DM::FEAT_RECIPIENT_VOICE_PHONE_NUMBER, DM::FEAT_RECIPIENT_EMAIL_ADDRESS})
    koScratch.GetStringFeatureFromContext(GrAt({iField}))
        .SetValue(UIListMoleculeSupport::recipientFieldText(kro, iField));
  if (m_fMailboxColumn) {
    IntegerFeatureRef oMailbox =
        koScratch.GetIntegerFeatureFromContext(GrAt({DM::FEAT_RECIPIENT_MAILBOX_NUMBER}));
    oMailbox.SetValue(static_cast<int>(kro.dwMailbox));
    if (kro.dwMailbox == 0) oMailbox.SetIsSpecified(false, false);
  }
  if (m_pEventProcessor != nullptr)
    m_pEventProcessor->displayDialog(kGrDetailsDialog, m_pFeatureServices->GetFeatures(), m_hwndParent);
}
