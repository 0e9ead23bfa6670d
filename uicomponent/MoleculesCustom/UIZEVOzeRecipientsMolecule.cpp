/*
 * Shows a fax job's or an e-mail confirmation's recipients in a list view and turns button events
 * and mouse actions into changes of the recipient collection. The settings hold the data: a load
 * copies the collection into m_vRecipients, a refresh copies that into rows, and edits go to the
 * collection first and are then loaded back. Dialogs and the phone book exchange one recipient at
 * a time through a scratch entry in the settings, which has to be filled before either is used.
 * Each row's item parameter is its index in both m_vRecipients and the collection, so loading and
 * refreshing belong together.
 */
#include "UIZEVOzeRecipientsMolecule.h"

#include <algorithm>
#include <exception>

#include "BooleanFeatureRef.h"
#include "ByteBuffer.h"
#include "BytesFeatureRef.h"
#include "EventId.h"
#include "EventNotification.h"
#include "FeatureChangeNotification.h"
#include "IntegerFeatureRef.h"
#include "ListOfValuesRef.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "OrdanUtilities.h"
#include "Printer.h"
#include "SimpleFile.h"
#include "SettingsInstanceId.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "UIControlIdGenerator.h"
#include "UIDescriptors.h"
#include "UIEventProcessor.h"
#include "UIListMoleculeSupport.h"
#include "UIListViewControl.h"
#include "UIPopupDialog.h"
#include "UITableDataUtility.h"
#include "UIZEVOzeBadRecipientsMolecule.h"
#include "UiListView.h"
#include "UiModeless.h"
#include "UiPaint.h"
#include "UiWindows.h"
#include "ValueId.h"
#include "DataModelFeatureServices.h"

namespace DM = DataModelIds;

namespace {
// Numbers of the control kind, the dialogs and the events that this molecule handles. They are
// cast to the framework's enums where they are used, so a changed value here silently opens
// another dialog or listens to another event.
enum : int {
  kRmListKind = 19,
  // Dialogs.
  kRmAddDialog = 91,
  kRmFromBookDialog = 92,
  kRmDetailsDialog = 95,
  kRmGroupDialog = 97,
  kRmBadRecipientsDialog = 108,
  kRmEmailFromBookDialog = 313,
  // Events.
  kRmObtainRegistry = 21052,
  kRmEvAddRecipient = 21083,
  kRmEvAddFromPhonebook = 21084,
  kRmEvDetails = 21086,
  kRmEvRemove = 21089,
  kRmEvRemove2 = 21090,
  kRmEvProperties = 21095,
  kRmEvProperties2 = 21096,
  kRmEvEnableLdap = 21104,
  kRmEvDisableLdap = 21105,
  kRmEvUpdatePhonebookView = 21111,
  kRmEvSave = 21112,
};
// The scratch entry's text fields, in column order.
constexpr int kaiRmTexts[] = {DM::FEAT_RECIPIENT_NAME, DM::FEAT_DESTINATION_URI,
                              DM::FEAT_RECIPIENT_ORGANIZATION, DM::FEAT_RECIPIENT_VOICE_PHONE_NUMBER,
                              DM::FEAT_RECIPIENT_EMAIL_ADDRESS};

// Builds a setting path from feature ids, outermost first: {FEAT_FAX_OUT_COL, FEAT_RECIPIENTS_COL}
// names the recipients collection inside the fax collection. The ids are plain ints and are cast
// unchecked.
SettingIdentifier RmAt(std::initializer_list<int> il) {
  SettingIdentifier o;
  for (int i : il) o.PushFeature(static_cast<DM::tagFeatureEnum>(i));
  return o;
}

CXString RmString(const ListOfFeaturesRef& kro, int iFeature) {
  return UIListMoleculeSupport::recordString(kro, iFeature);
}

int RmInteger(const ListOfFeaturesRef& kro, int iFeature) {
  return UIListMoleculeSupport::recordInteger(kro, iFeature);
}

// The text cut to its field, which keeps room for the terminating zero.
template <size_t N>
void RmCopy(WCHAR (&rsz)[N], const CXString& krcs) {
  UIListMoleculeSupport::copyToField(rsz, N, krcs);
}

int RmWidth(const CXString& krcs) { return UIListMoleculeSupport::storedWidth(krcs); }

// Extra message box flag that gives right-to-left reading order in such languages and is 0
// otherwise, so callers can simply or it in.
UINT RmRtl() { return TextResourceLoader::IsRightToLeftLanguage() ? MB_RTLREADING : 0u; }

CXString RmText(int iId) { return TextResourceLoader::LoadStringW(static_cast<UINT>(iId)); }

// __FILE__ and __LINE__ are taken here, not at the catch site, so the method name passed in is
// what tells the callers apart in the message. A null exception pointer stands for a catch of an
// unknown type.
void RmShowException(const std::exception* kpe, const char16_t* kpszMethod, HWND hwnd) {
  OrdanException::DisplayExceptionMessage(false, false, kpe, CXString(__FILE__), __LINE__, CXString(kpszMethod), nullptr,
                                          hwnd, CXString(), CXString());
}
}  // namespace

// The qualified call to doConstruction bypasses virtual dispatch, so this class's version runs
// while the object is still being built. The group kind then takes its rows from the dialog's
// custom data, a FaxRecipientList supplied by whoever opened the dialog. It copies shared
// pointers, so both sides refer to the same records, and it drops empty ones so that row numbers
// and vector indexes agree.
UIZEVOzeRecipientsMolecule::UIZEVOzeRecipientsMolecule(const _UIMoleculeInitStruct& krInit, int iKind)
    : UIMolecule(krInit), m_iKind(iKind), m_oPersonal(m_pFeatureServices, m_pEventProcessor, m_oPhonebook) {
  UIZEVOzeRecipientsMolecule::doConstruction();
  if (m_iKind != kiKindGroup) return;
  // The group dialog lists the recipients it was handed, never the job's.
  m_vRecipients.clear();
  // The group kind works only inside a popup dialog. Without one, or without custom data, the list
  // stays empty.
  auto* pDialog = dynamic_cast<UIPopupDialog*>(m_pContainer);
  X_VERIFY_AS((pDialog != nullptr), "p_oUIPopupDialog");
  if (pDialog == nullptr || pDialog->getCustomData() == nullptr) return;
  for (const OdqSharedPtr<FAX_RECIPIENT>& krapo : *static_cast<const FaxRecipientList*>(pDialog->getCustomData()))
    if (krapo) m_vRecipients.push_back(krapo);
}

UIZEVOzeRecipientsMolecule::~UIZEVOzeRecipientsMolecule() = default;

// Sets the state that has to exist before initialize: the list height, which is smaller for the
// short job and e-mail kinds, and a placeholder feature for each column, which initialize replaces
// for the columns it inserts.
void UIZEVOzeRecipientsMolecule::doConstruction() {
  m_iListHeight = (m_iKind == kiKindJobShort || m_iKind == kiKindEmail) ? 57 : 183;
  m_size = SIZE{0, m_iListHeight};
  for (SettingIdentifier& ro : m_aoColumns) ro = RmAt({DM::FEAT_ANY});
  // Room for the usual list; entries without a record are skipped until the
  // first load replaces them.
  if (m_iKind != kiKindGroup) m_vRecipients.assign(200, OdqSharedPtr<FAX_RECIPIENT>());
}

void UIZEVOzeRecipientsMolecule::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIZEVOzeRecipientsMolecule dump");
  dumpFrame("UIZEVOzeRecipientsMolecule", __FILE__, DebugMessageCategories::guidll, nullptr,
            {static_cast<const UIMessageHandler*>(m_apoList.get())});
}

void UIZEVOzeRecipientsMolecule::setLocation(POINT ptLocation) {
  UIListMoleculeSupport::setPosition(m_location, m_apoList.get(), ptLocation);
}

void UIZEVOzeRecipientsMolecule::addEditedSettings(SetOfSettingIds& roSet) {
  UIListMoleculeSupport::addEditedSettings(roSet, m_fMailboxColumn);
}

int UIZEVOzeRecipientsMolecule::needsToExist() { return 1; }

// The collection this molecule reads and edits. The e-mail kind has its own; the other kinds, the
// group kind included, name the job's recipients.
SettingIdentifier UIZEVOzeRecipientsMolecule::collection() const {
  return m_iKind == kiKindEmail ? RmAt({DM::FEAT_PRIV_ZEVOZE_EMAIL_CONFIRMATION_EMAIL_COL})
                                : RmAt({DM::FEAT_FAX_OUT_COL, DM::FEAT_RECIPIENTS_COL});
}

// Name under which the column widths are stored. The short job and e-mail kinds share one name,
// and since commitData skips the e-mail kind, that kind reads widths which the short list saved.
CXString UIZEVOzeRecipientsMolecule::columnValueName() const {
  if (m_iKind == kiKindJobShort || m_iKind == kiKindEmail)
    return CXString::FormatString(u"FeatureInZevOze%d", DM::FEAT_RECIPIENT_NAME);
  return CXString::FormatString(
      u"Feature%d", m_iKind == kiKindGroup ? DM::FEAT_DESTINATION_URI : DM::FEAT_ZEVOZE_RECIPIENTINFO);
}

// Column widths are kept per printer under this key. Loading and saving both use it, so
// m_csPrinterName has to be set before either.
CXString UIZEVOzeRecipientsMolecule::printerKey() const {
  return OrdanUtilities::ConvertPrinterNameToRegistryKey(m_csPrinterName, nullptr);
}

// Works from the printer outwards: the name gives the port, both are handed to the personal phone
// book helper and the LDAP book, and the list is built last. A failure of the port, the phone book
// or LDAP does not stop the list from being created.
void UIZEVOzeRecipientsMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT, UIToolTips* pToolTips) {
  m_hwndParent = hwndParent;
  if (m_pFeatureServices != nullptr &&
      m_pFeatureServices->IsFeatureSupported(RmAt({DM::FEAT_KVND_PRINTER_NAME}), true))
    m_csPrinterName = m_pFeatureServices->GetOptionFeature(RmAt({DM::FEAT_KVND_PRINTER_NAME}))
                          .GetValue()
                          .GetDisplayString();
  // A printer the spooler does not know has no port: the panel still opens.
  if (!m_csPrinterName.IsEmpty()) {
    // Caught here so that a failing port lookup does not leave initialize. It is logged without
    // bothering the user, and the port name is emptied in case part of it was already written.
    try {
      Printer oPrinter(m_csPrinterName.GetLpcwstr(), false);
      oPrinter.GetPrinterPort(m_csPortName);
    } catch (const std::exception& e) {
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"No port for the printer: %s", CXString(e.what()).GetLpcwstr());
      m_csPortName.Empty();
    }
  }
  m_oPersonal.setParentWindow(hwndParent);
  m_oPersonal.setPrinter(m_csPrinterName, nullptr, m_csPortName);
  // Both books share one try block, so an exception from the phone book also skips the LDAP
  // initialization. The user sees the message and the panel carries on without them.
  try {
    m_oPhonebook.Initialize(hwndParent, m_csPrinterName, false);
    m_oLDAP.Initialize(hwndParent, m_csPrinterName, m_csPortName);
  } catch (const std::exception& e) {
    RmShowException(&e, u"UIZEVOzeRecipientsMolecule::initialize", hwndParent);
  } catch (...) {
    RmShowException(nullptr, u"UIZEVOzeRecipientsMolecule::initialize", hwndParent);
  }
  // The e-mail kind takes its id from its own collection. The other kinds all use the job
  // collection and job kind as the base. handleMessage compares this id with the sender of a
  // selection change.
  if (m_pControlIdGenerator != nullptr)
    m_iControlId = m_iKind == kiKindEmail
                       ? m_pControlIdGenerator->getBaseControlId(
                             DM::FEAT_PRIV_ZEVOZE_EMAIL_CONFIRMATION_EMAIL_COL, kiKindEmail, -1, -1)
                       : m_pControlIdGenerator->getBaseControlId(DM::FEAT_RECIPIENTS_COL, kiKindJob, -1, -1);
  if (m_pMoleculeData == nullptr || m_pServices == nullptr || m_pFeatureServices == nullptr) return;
  for (const auto& krap : m_pMoleculeData->getControls()) {
    if (krap->getKind() != kRmListKind) {
      reportUnknownControl(u"UIZEVOzeRecipientsMolecule");
      continue;
    }
    m_pListData = krap.get();
    CXString csValueName = columnValueName();
    const std::vector<CXString> kvWidths = UITableDataUtility::LoadColumnData(csValueName, printerKey());
    m_apoList = std::make_unique<UIListViewControl>(hwndParent, m_iControlId, *m_pServices, hFont,
                                                    POINT{m_location.x, m_location.y + 9},
                                                    SIZE{m_width, m_iListHeight}, true, pToolTips, 0,
                                                    m_iKind == kiKindJob);
    const auto* kpList = static_cast<const UIListViewRecord*>(krap->record().pKindRecord);
    // A list without a kind record has no columns, and the loop below then does nothing.
    const int kiRecords = kpList != nullptr ? kpList->iColumnCount : 0;
    // Widths saved for another set of columns would fit none of them.
    const bool kfSaved = static_cast<int>(kvWidths.size()) == kiRecords;
    // iColumn counts inserted columns while i counts records, so an unsupported feature leaves no
    // gap. With records A, B and C and B unsupported, C becomes column 1 and m_aoColumns[1] holds
    // its feature. The loop stops at kiColumns, the size that RefreshRecipientList passes along
    // with that array.
    int iColumn = 0;
    for (int32_t i = 0; i < kiRecords && iColumn < kiColumns; ++i) {
      const UIListColumnRecord& krColumn = kpList->pColumns[i];
      const SettingIdentifier koFeature =
          makeSettingIdentifierFromReference(m_pFeatureServices->GetFeatures(), krColumn.feature);
      if (m_pFeatureServices->IsFeatureSupported(koFeature, true)) {
        // A width of -1 is passed when there is no usable saved width. The record's own width goes
        // along in either case, with a negative one raised to 0 before it becomes unsigned.
        const int kiWidth = kfSaved ? RmWidth(kvWidths[static_cast<size_t>(iColumn)]) : -1;
        m_apoList->insertColumn(iColumn, kiWidth, UIDecodeTextField(krColumn.title),
                                static_cast<unsigned int>(std::max(krColumn.iWidth, 0)));
        m_aoColumns[iColumn] = koFeature;
        ++iColumn;
      } else if (static_cast<int>(koFeature.GetLeafFeatureEnum()) == DM::FEAT_RECIPIENT_MAILBOX_NUMBER) {
        // From here on the mailbox number is left out when recipients are loaded, copied to the
        // scratch entry or written back.
        m_fMailboxColumn = false;
      }
    }
  }
}

// Stores the current column widths for the next initialize. The e-mail kind stores none, and a
// molecule whose list was never created has nothing to store.
void UIZEVOzeRecipientsMolecule::commitData() {
  if (m_iKind == kiKindEmail || !m_apoList) return;
  CXString csValueName = columnValueName();
  UITableDataUtility::SaveColumnData(csValueName, m_apoList.get(), printerKey());
}

// Registers or unregisters for changes in the current settings. Both directions run through the
// same list, so what activate registers deactivate takes back; a feature added here is covered
// both ways. Only the job kind follows the phone book path. The group kind shows a fixed list and
// observes nothing.
void UIZEVOzeRecipientsMolecule::observe(bool fRegister) {
  if (m_pFeatureServices == nullptr || m_iKind == kiKindGroup) return;
  const SettingsInstanceId koCurrent(DM::SETTINGS_CURRENT);
  std::vector<SettingIdentifier> v;
  if (m_iKind == kiKindJob) v.push_back(RmAt({DM::FEAT_PRIV_UI_ZEVOZE_PERSONAL_PHONEBOOK}));
  v.push_back(m_iKind == kiKindEmail
                  ? RmAt({DM::FEAT_PRIV_ZEVOZE_EMAIL_CONFIRMATION_EMAIL_COL, DM::FEAT_ANY})
                  : RmAt({DM::FEAT_FAX_OUT_COL, DM::FEAT_RECIPIENTS_COL, DM::FEAT_ANY}));
  v.push_back(RmAt({DM::FEAT_ZEVOZE_ADD_DUPLICATE_RECIPIENTS_PROMPT}));
  v.push_back(RmAt({DM::FEAT_ZEVOZE_REMOVE_RECIPIENT_PROMPT}));
  for (const SettingIdentifier& ko : v) {
    if (fRegister)
      m_pFeatureServices->RegisterObserver(*this, koCurrent, ko, DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
    else
      m_pFeatureServices->UnregisterObserver(*this, koCurrent, ko, DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  }
}

// The job kind and the other kinds listen to different event numbers, so a button press meant for
// one list does not also act on the selection of another. As in observe, a single list serves both
// directions and keeps them matched.
void UIZEVOzeRecipientsMolecule::observeEvents(bool fRegister) {
  if (m_pFeatureServices == nullptr || m_iKind == kiKindGroup) return;
  std::vector<int> vEvents;
  if (m_iKind == kiKindJob)
    vEvents = {kRmEvAddRecipient, kRmEvAddFromPhonebook, kRmEvDetails, kRmEvSave, kRmEvRemove};
  else
    vEvents = {kRmEvProperties2, kRmEvRemove2};
  for (int i : vEvents) {
    const EventId koEvent(static_cast<DM::EventEnum>(i));
    if (fRegister)
      m_pFeatureServices->RegisterObserver(*this, koEvent, DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
    else
      m_pFeatureServices->UnregisterObserver(*this, koEvent, DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  }
}

// Caches the two prompt switches, which ProcessNotification refreshes when either setting changes.
// A switch that cannot be read counts as off, which means no duplicate check and no question
// before removal.
void UIZEVOzeRecipientsMolecule::readPrompts() {
  if (m_pFeatureServices == nullptr) return;
  const auto fnRead = [this](int iFeature) {
    bool f = false;
    return m_pFeatureServices->GetBooleanFeature(RmAt({iFeature})).GetValue(f, DM::E_UNSUPPORTED_OK) && f;
  };
  m_fDuplicatePrompt = fnRead(DM::FEAT_ZEVOZE_ADD_DUPLICATE_RECIPIENTS_PROMPT);
  m_fRemovePrompt = fnRead(DM::FEAT_ZEVOZE_REMOVE_RECIPIENT_PROMPT);
}

// The recipients are loaded before the list is filled from them. For the job kind, resolveFirstUse
// needs the remembered path to have been read, and it runs with the events registered but before
// observe, so the path setting is not yet watched while the book is being settled.
void UIZEVOzeRecipientsMolecule::activate() {
  LoadRecipientsFromSettings();
  RefreshRecipientList();
  UpdateRecipientCounts();
  m_oPersonal.readRememberedPath();
  if (m_iKind == kiKindJob) {
    observeEvents(true);
    m_oPersonal.resolveFirstUse();
    observe(true);
  } else {
    observeEvents(true);
    observe(true);
  }
  readPrompts();
  if (m_pFeatureServices != nullptr) m_pFeatureServices->ProcessEvent(kRmObtainRegistry);
  m_oLDAP.CheckLDAPSettings();
}

// Takes back both registrations made in activate, so that no notification arrives while the
// molecule is inactive.
void UIZEVOzeRecipientsMolecule::deactivate() {
  observeEvents(false);
  observe(false);
}

// Handles two kinds of notification. An event is a button press and is dispatched at once. A
// bundle holds feature changes: the phone book path and the prompts are dealt with one by one, and
// any other leaf counts as a change of the recipients.
void UIZEVOzeRecipientsMolecule::ProcessNotification(const INotification& kroNotification, unsigned int) {
  if (const auto* kpEvent = dynamic_cast<const EventNotification*>(&kroNotification); kpEvent != nullptr) {
    switch (static_cast<int>(kpEvent->GetEventId().GetEventEnum())) {
      case kRmEvAddRecipient:
        // The limit is checked before the dialog opens, so the user does not type an entry that
        // cannot be added.
        if (CanAddRecipient()) ProcessAddRecipientEvent();
        break;
      case kRmEvAddFromPhonebook:
        ProcessAddFromPhonebookEvent();
        break;
      case kRmEvDetails:
      case kRmEvProperties:
      case kRmEvProperties2:
        ProcessDetailsRecipientEvent();
        break;
      case kRmEvRemove:
      case kRmEvRemove2:
        ProcessRemoveRecipient();
        break;
      case kRmEvSave:
        // The size of the selection decides: one row is saved as a single entry, several go
        // through the group dialog, and none does nothing.
        if (m_apoList && m_apoList->getSelectedItemCount() == 1) ProcessSaveRecipientEntry();
        else if (m_apoList && m_apoList->getSelectedItemCount() > 1) ProcessSaveRecipientAsGroupEvent();
        break;
      default:
        break;
    }
    return;
  }
  const auto* kpBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpBundle == nullptr) return;
  // The reload is only noted inside the loop and done once afterwards. Adding one recipient can
  // change several of its fields, and a bundle with five such changes then rebuilds the list once.
  bool fReload = false;
  for (NotificationBundleIterator it = kpBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kp = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    // GetNext moves the iterator on, so it must be called exactly once per round. Changes in
    // settings other than the current ones are passed over.
    if (kp == nullptr || kp->GetSettingsInstanceId().GetSettingsEnum() != DM::SETTINGS_CURRENT) continue;
    const int kiLeaf = static_cast<int>(kp->GetSettingIdWithContext().GetLeafFeatureEnum());
    if (kiLeaf == DM::FEAT_PRIV_UI_ZEVOZE_PERSONAL_PHONEBOOK)
      m_oPersonal.followPathChange();
    else if (kiLeaf == DM::FEAT_ZEVOZE_ADD_DUPLICATE_RECIPIENTS_PROMPT ||
             kiLeaf == DM::FEAT_ZEVOZE_REMOVE_RECIPIENT_PROMPT)
      readPrompts();
    else
      fReload = true;
  }
  if (!fReload) return;
  LoadRecipientsFromSettings();
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Zevoze Recipient Collection");
  if (m_apoList) RefreshRecipientList();
}

// Rebuilds m_vRecipients from the settings in collection order, which makes the vector index equal
// to the collection index; selection, editing and removal rely on this. Each load creates new
// records, so a shared pointer taken earlier keeps the old values. An unsupported or unspecified
// collection gives an empty list.
void UIZEVOzeRecipientsMolecule::LoadRecipientsFromSettings() {
  // The group dialog's rows are the ones handed to it, never the job's.
  if (m_iKind == kiKindGroup || m_pFeatureServices == nullptr) return;
  m_vRecipients.clear();
  if (!m_pFeatureServices->IsFeatureSupported(collection(), true)) return;
  const ListOfValuesRef koList = m_pFeatureServices->GetListOfValues(collection());
  if (!koList.IsSpecified()) return;
  const unsigned int kuiCount = koList.GetNumItems();
  for (unsigned int ui = 0; ui < kuiCount; ++ui) {
    const ListOfFeaturesRef koItem = koList.GetListOfFeatures(ui);
    auto apo = OdqSharedPtr<FAX_RECIPIENT>(new FAX_RECIPIENT{});
    // The id is narrowed to 16 bits, the width of the record's field.
    apo->sId = static_cast<int16_t>(RmInteger(koItem, DM::FEAT_PRIV_UI_ZEVOZE_RECIPIENT_ID));
    RmCopy(apo->szName, RmString(koItem, DM::FEAT_RECIPIENT_NAME));
    RmCopy(apo->szFaxNumber, RmString(koItem, DM::FEAT_DESTINATION_URI));
    RmCopy(apo->szOrganization, RmString(koItem, DM::FEAT_RECIPIENT_ORGANIZATION));
    RmCopy(apo->szVoiceNumber, RmString(koItem, DM::FEAT_RECIPIENT_VOICE_PHONE_NUMBER));
    RmCopy(apo->szEmail, RmString(koItem, DM::FEAT_RECIPIENT_EMAIL_ADDRESS));
    // A negative mailbox number becomes 0, which copyToScratch treats as having no mailbox.
    if (m_fMailboxColumn)
      apo->dwMailbox =
          static_cast<uint32_t>(std::max(RmInteger(koItem, DM::FEAT_RECIPIENT_MAILBOX_NUMBER), 0));
    m_vRecipients.push_back(apo);
  }
}

// Rebuilds all rows from m_vRecipients. Drawing is switched off meanwhile, so the list does not
// flicker, and the whole control is invalidated at the end because nothing was painted in between.
// The selection is lost with the old rows.
void UIZEVOzeRecipientsMolecule::RefreshRecipientList() {
  if (!m_apoList) return;
  // Deleting and inserting rows can raise LVN_ITEMCHANGED, which leads to UpdateRecipientCounts.
  // This flag makes that method return, so half-built counts do not reach the settings. It has to
  // be cleared before the final call below, or that call would do nothing either.
  m_fRefreshing = true;
  const HWND khwnd = m_apoList->ListViewBase::getWindow();
  SendMessageW(khwnd, WM_SETREDRAW, FALSE, 0);
  m_apoList->deleteAllData();
  LONGLONG llRow = 0;
  for (const OdqSharedPtr<FAX_RECIPIENT>& krapo : m_vRecipients) {
    if (!krapo) continue;
    // The counter becomes the item parameter, the index by which the record is found again after
    // sorting. The text goes to the row number the control returned.
    const int kiRow = m_apoList->insertRowLparam(llRow++, 0);
    UIListMoleculeSupport::fillRecipientRow(*m_apoList, kiRow, *krapo, m_aoColumns, kiColumns);
  }
  m_fRefreshing = false;
  SendMessageW(khwnd, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(khwnd, nullptr, TRUE);
  UpdateRecipientCounts();
}

// Publishes the item and selection counts as settings. The job kind writes one pair and the short
// job and e-mail kinds write the second, so two lists do not overwrite each other's counts.
void UIZEVOzeRecipientsMolecule::UpdateRecipientCounts() {
  if (!m_apoList || m_fRefreshing || m_pFeatureServices == nullptr || m_iKind == kiKindGroup) return;
  const bool kfFirstSet = m_iKind == kiKindJob;
  const std::pair<int, int> kaCounts[] = {{kfFirstSet ? DM::FEAT_PRIV_UI_FAX_RECIPIENTS_ITEM_COUNT
                                                      : DM::FEAT_PRIV_UI_FAX_RECIPIENTS_ITEM_COUNT2,
                                           m_apoList->getItemCount()},
                                          {kfFirstSet ? DM::FEAT_PRIV_UI_FAX_RECIPIENTS_SELECTION_COUNT
                                                      : DM::FEAT_PRIV_UI_FAX_RECIPIENTS_SELECTION_COUNT2,
                                           m_apoList->getSelectedItemCount()}};
  const ListOfFeaturesRef koContext = getContext();
  for (const auto& [kiFeature, kiCount] : kaCounts) {
    IntegerFeatureRef oCount = koContext.GetIntegerFeatureFromContext(RmAt({kiFeature}));
    int iNow = 0;
    // Written only when the value differs or cannot be read. Moving the selection from one row to
    // another leaves the count at 1, and no setting is touched.
    if (!oCount.GetValue(iNow, DM::E_UNSUPPORTED_OK) || iNow != kiCount) oCount.SetValue(kiCount);
  }
}

// Every path returns false, including those where the message was acted on. The two LDAP messages
// report the result of the connection attempt and are passed on as events; the rest concerns
// notifications from this molecule's own list.
bool UIZEVOzeRecipientsMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  if (m_pFeatureServices != nullptr && krMessage.message == LDAPPhonebook::kuMessageConnected) {
    m_pFeatureServices->ProcessEvent(kRmEvEnableLdap);
    return false;
  }
  if (m_pFeatureServices != nullptr && krMessage.message == LDAPPhonebook::kuMessageNotConnected) {
    m_pFeatureServices->ProcessEvent(kRmEvDisableLdap);
    return false;
  }
  if (krMessage.message != WM_NOTIFY || krMessage.lParam == 0 || !m_apoList) return false;
  const auto* kpHeader = reinterpret_cast<const NMHDR*>(krMessage.lParam);
  if (kpHeader->hwndFrom != m_apoList->ListViewBase::getWindow()) return false;
  if (kpHeader->code == NM_DBLCLK && m_iKind != kiKindGroup) {
    // iItem is -1 when the double click hits the empty area below the rows. The job kind takes
    // that as a wish to add a recipient, subject to the same limit check as the button.
    if (reinterpret_cast<const NMITEMACTIVATE*>(krMessage.lParam)->iItem >= 0)
      ProcessDetailsRecipientEvent();
    else if (m_iKind == kiKindJob && CanAddRecipient())
      ProcessAddRecipientEvent();
    return false;
  }
  if (kpHeader->code == LVN_COLUMNCLICK && m_iKind == kiKindJob) {
    const int kiColumn = reinterpret_cast<const NMLISTVIEW*>(krMessage.lParam)->iSubItem;
    // The column number indexes m_afDescending, so it is checked against the array's range first.
    // The flag is flipped after sorting, so a second click on the same column sorts the other way,
    // while other columns keep their own direction.
    if (kiColumn >= 0 && kiColumn < kiColumns) {
      m_apoList->SortListView(kiColumn, m_afDescending[kiColumn]);
      m_afDescending[kiColumn] = !m_afDescending[kiColumn];
    }
  }
  if (static_cast<int>(kpHeader->idFrom) == m_iControlId && kpHeader->code == LVN_ITEMCHANGED) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"List View selection changed");
    UpdateRecipientCounts();
  }
  return false;
}

// Beeps, then shows the box over the parent window. The question sound is used only for a question
// icon with a lone OK button: MB_YESNO | MB_ICONQUESTION is 0x24, its low four bits give 4 rather
// than MB_OK, and so the exclamation sound is played.
int UIZEVOzeRecipientsMolecule::messageBox(const CXString& krcsText, int iCaption, UINT uType) const {
  MessageBeep((uType & MB_ICONMASK) == MB_ICONQUESTION && (uType & 0xFu) == MB_OK ? MB_ICONQUESTION : MB_ICONEXCLAMATION);
  return MessageBoxW(m_hwndParent, krcsText.GetLpcwstr(), RmText(iCaption).GetLpcwstr(), uType | RmRtl());
}

// Brings the list in line with the collection after an edit made here. The short job kind is left
// out and is reloaded through ProcessNotification while it is observing; the group kind keeps the
// rows it was given.
void UIZEVOzeRecipientsMolecule::reloadAndRefresh() {
  if (m_iKind != kiKindJob && m_iKind != kiKindEmail) return;
  LoadRecipientsFromSettings();
  RefreshRecipientList();
}

// Clears the scratch entry before a new recipient is typed in, so nothing from the previous one
// shows up in the dialog. The id of -1 marks an entry that is not in the job yet, and the switch
// for saving to the phone book starts off.
void UIZEVOzeRecipientsMolecule::ResetRecipientEntry() {
  if (m_pFeatureServices == nullptr) return;
  const ListOfFeaturesRef koScratch =
      m_pFeatureServices->GetListOfFeatures(RmAt({DM::FEAT_PRIV_UI_RECIPIENT_COL}));
  koScratch.GetIntegerFeatureFromContext(RmAt({DM::FEAT_PRIV_UI_ZEVOZE_RECIPIENT_ID})).SetValue(-1);
  koScratch.GetOptionFeatureFromContext(RmAt({DM::FEAT_PRIV_UI_ZEVOZE_RECIPIENT_TYPE}))
      .SetValue(ValueId(static_cast<DM::tagValueEnum>(DM::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_PERSONAL_ENTRY)),
                true, false);
  for (int i : kaiRmTexts) koScratch.GetStringFeatureFromContext(RmAt({i})).SetValue(CXString());
  IntegerFeatureRef oMailbox =
      koScratch.GetIntegerFeatureFromContext(RmAt({DM::FEAT_RECIPIENT_MAILBOX_NUMBER}));
  // The value is set first and the mark removed second, so the field ends as unspecified and not
  // as mailbox 0.
  oMailbox.SetValue(0);
  oMailbox.SetIsSpecified(false, false);
  m_pFeatureServices->GetBooleanFeature(RmAt({DM::FEAT_PRIV_UI_FAX_ADD_TO_PERSONAL_PHONEBOOK}))
      .SetValue(false);
}

// Puts an existing recipient into the scratch entry, where the details dialog and
// AddRecipientToPhonebook read it. The caller must have checked m_pFeatureServices. The id, the
// type and the save switch are not touched, so a caller that needs the switch off sets it itself.
void UIZEVOzeRecipientsMolecule::copyToScratch(const FAX_RECIPIENT& kro) {
  const ListOfFeaturesRef koScratch =
      m_pFeatureServices->GetListOfFeatures(RmAt({DM::FEAT_PRIV_UI_RECIPIENT_COL}));
  for (int i : kaiRmTexts)
    koScratch.GetStringFeatureFromContext(RmAt({i})).SetValue(UIListMoleculeSupport::recipientFieldText(kro, i));
  if (!m_fMailboxColumn) return;
  IntegerFeatureRef oMailbox =
      koScratch.GetIntegerFeatureFromContext(RmAt({DM::FEAT_RECIPIENT_MAILBOX_NUMBER}));
  if (kro.dwMailbox != 0) {
    oMailbox.SetValue(static_cast<int>(kro.dwMailbox));
  } else {
    oMailbox.SetValue(0);
    oMailbox.SetIsSpecified(false, false);
  }
}

// Returns the record when exactly one row is selected and its parameter lies within m_vRecipients;
// otherwise the result is empty and ruiIndex is unchanged. The shared pointer keeps the record
// alive even if a reload clears the vector while a dialog is open.
OdqSharedPtr<FAX_RECIPIENT> UIZEVOzeRecipientsMolecule::selectedRecipient(unsigned int& ruiIndex) const {
  if (!m_apoList || m_apoList->getSelectedItemCount() != 1) return OdqSharedPtr<FAX_RECIPIENT>();
  const LPARAM klIndex = m_apoList->getItemParamSelection(0);
  if (klIndex < 0 || static_cast<size_t>(klIndex) >= m_vRecipients.size()) return OdqSharedPtr<FAX_RECIPIENT>();
  ruiIndex = static_cast<unsigned int>(klIndex);
  return m_vRecipients[static_cast<size_t>(klIndex)];
}

// Two recipients are the same when both the name and the second text match, ignoring case: "Ann"
// with 555 equals "ANN" with 555, but not "Ann" with 556. The second text is compared with the
// address for the e-mail kind and with the fax number otherwise. With the prompt switched off
// nothing counts as a duplicate.
bool UIZEVOzeRecipientsMolecule::IsDuplicateRecipient(const CXString& krcsName, const CXString& krcsSecond) const {
  if (!m_fDuplicatePrompt) return false;
  for (const OdqSharedPtr<FAX_RECIPIENT>& krapo : m_vRecipients) {
    if (!krapo) continue;
    const CXString kcsOther(m_iKind == kiKindEmail ? krapo->szEmail : krapo->szFaxNumber);
    if (krcsName.CompareNoCase(krapo->szName) == 0 && krcsSecond.CompareNoCase(kcsOther.GetLpcwstr()) == 0) return true;
  }
  return false;
}

bool UIZEVOzeRecipientsMolecule::CanAddRecipient() {
  if (m_pFeatureServices == nullptr) return false;
  int iLimit = 0;
  m_pFeatureServices->GetIntegerFeature(RmAt({DM::FEAT_MAX_RECIPIENTS_COL_SUPPORTED}))
      .GetValue(iLimit, DM::E_UNSUPPORTED_OK);
  unsigned int uiCount = 0;
  if (m_pFeatureServices->IsFeatureSupported(collection(), true))
    uiCount = m_pFeatureServices->GetListOfValues(collection()).GetNumItems();
  // Compared as long long, so adding 1 cannot overflow and the unsigned count is not mixed with a
  // signed limit. With a limit of 20, a count of 19 gives 20 and passes, while 20 gives 21 and
  // brings up the message. The limit starts at 0, which refuses every addition if no value is
  // read.
  if (static_cast<long long>(uiCount) + 1 <= iLimit) return true;
  messageBox(CXString::FormatString(RmText(3146).GetLpcwstr(), iLimit), 4027, MB_OK | MB_ICONEXCLAMATION);
  return false;
}

// Clears the scratch entry, lets the user fill it in the dialog, and then copies it into a new
// item of the job. Cancelling the dialog, a refusal by the phone book or a duplicate that is not
// accepted ends the method before the job is changed.
void UIZEVOzeRecipientsMolecule::ProcessAddRecipientEvent() {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"User hit Add Recipient button");
  if (m_pFeatureServices == nullptr || m_pEventProcessor == nullptr) return;
  ResetRecipientEntry();
  if (!m_pEventProcessor->displayDialog(kRmAddDialog, m_pFeatureServices->GetFeatures(), m_hwndParent)) return;
  const ListOfFeaturesRef koScratch =
      m_pFeatureServices->GetListOfFeatures(RmAt({DM::FEAT_PRIV_UI_RECIPIENT_COL}));
  const CXString kcsName = RmString(koScratch, DM::FEAT_RECIPIENT_NAME);
  const CXString kcsNumber = RmString(koScratch, DM::FEAT_DESTINATION_URI);
  bool fSave = false;
  m_pFeatureServices->GetBooleanFeature(RmAt({DM::FEAT_PRIV_UI_FAX_ADD_TO_PERSONAL_PHONEBOOK}))
      .GetValue(fSave, DM::E_UNSUPPORTED_OK);
  const CXString kcsText =
      CXString::FormatString(RmText(fSave ? 2696 : 4477).GetLpcwstr(), kcsNumber.GetLpcwstr(), kcsName.GetLpcwstr());
  // With the save switch on, the entry goes to the phone book before the duplicate check, so it
  // stays there even when the job turns it down. In that case a duplicate is only reported.
  // Without saving, the user may still choose to add it.
  if (fSave) {
    // The phone book has told the user why it refused the entry.
    if (!AddRecipientToPhonebook()) return;
    if (IsDuplicateRecipient(kcsName, kcsNumber)) {
      messageBox(kcsText, 3614, MB_OK | MB_ICONEXCLAMATION);
      return;
    }
  } else if (IsDuplicateRecipient(kcsName, kcsNumber) &&
             messageBox(kcsText, 3614, MB_YESNO | MB_ICONQUESTION) != IDYES) {
    return;
  }
  ListOfFeaturesRef koItem =
      m_pFeatureServices->GetListOfValues(RmAt({DM::FEAT_FAX_OUT_COL, DM::FEAT_RECIPIENTS_COL}))
          .CreateListOfFeatures();
  koItem.CopyFrom(koScratch);
  // CopyFrom brought over the scratch entry's id, which ResetRecipientEntry had set to -1. It is
  // replaced with 0 now that the item belongs to the job, so this line has to follow the copy.
  koItem.GetIntegerFeatureFromContext(RmAt({DM::FEAT_PRIV_UI_ZEVOZE_RECIPIENT_ID})).SetValue(0);
  reloadAndRefresh();
}

// Opens the phone book dialog, which adds its choices to the collection itself; the list is
// reloaded when it is confirmed.
void UIZEVOzeRecipientsMolecule::ProcessAddFromPhonebookEvent() {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"User hit Add From Phonebook button");
  if (m_pFeatureServices == nullptr || m_pEventProcessor == nullptr) return;
  m_oLDAP.GetLDAPSettings();
  // The status is set to disabled before the dialog opens, so the dialog starts with the real
  // state of the connection. A printer without this feature is left alone.
  if (!m_oLDAP.IsLDAPConnectionUp() &&
      m_pFeatureServices->IsFeatureSupported(RmAt({DM::FEAT_PRIV_UI_ZEVOZE_LDAP_STATUS}), true))
    m_pFeatureServices->GetOptionFeature(RmAt({DM::FEAT_PRIV_UI_ZEVOZE_LDAP_STATUS}))
        .SetValue(ValueId(static_cast<DM::tagValueEnum>(DM::VAL_PRIV_UI_ZEVOZE_LDAP_STATUS_DISABLED)),
                  true, false);
  const int kiDialog = m_iKind == kiKindEmail ? kRmEmailFromBookDialog : kRmFromBookDialog;
  if (m_pEventProcessor->displayDialog(kiDialog, m_pFeatureServices->GetFeatures(), m_hwndParent)) reloadAndRefresh();
}

// Edits the selected recipient through the scratch entry and the details dialog. The record in
// hand keeps the values from before the dialog, which allows a comparison afterwards. The result
// is written to the collection item, not to the record; the reload at the end brings it into the
// list.
void UIZEVOzeRecipientsMolecule::ProcessDetailsRecipientEvent() {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"User hit Details button");
  if (m_pFeatureServices == nullptr || m_pEventProcessor == nullptr) return;
  unsigned int uiIndex = 0;
  const OdqSharedPtr<FAX_RECIPIENT> kapo = selectedRecipient(uiIndex);
  if (!kapo) return;
  copyToScratch(*kapo);
  m_pFeatureServices->GetBooleanFeature(RmAt({DM::FEAT_PRIV_UI_FAX_ADD_TO_PERSONAL_PHONEBOOK}))
      .SetValue(false);
  if (!m_pEventProcessor->displayDialog(kRmDetailsDialog, m_pFeatureServices->GetFeatures(), m_hwndParent)) return;
  bool fSave = false;
  m_pFeatureServices->GetBooleanFeature(RmAt({DM::FEAT_PRIV_UI_FAX_ADD_TO_PERSONAL_PHONEBOOK}))
      .GetValue(fSave, DM::E_UNSUPPORTED_OK);
  // The phone book view is told to update only when an entry was really stored.
  if (fSave && AddRecipientToPhonebook()) m_pFeatureServices->ProcessEvent(kRmEvUpdatePhonebookView);
  const ListOfFeaturesRef koScratch =
      m_pFeatureServices->GetListOfFeatures(RmAt({DM::FEAT_PRIV_UI_RECIPIENT_COL}));
  const CXString kcsName = RmString(koScratch, DM::FEAT_RECIPIENT_NAME);
  const CXString kcsNumber = RmString(koScratch, DM::FEAT_DESTINATION_URI);
  // The duplicate check is made only after a change of name or number, because an untouched
  // recipient would find its own row and be refused.
  const bool kfChanged = kcsName.Compare(kapo->szName) != 0 || kcsNumber.Compare(kapo->szFaxNumber) != 0;
  if (kfChanged && IsDuplicateRecipient(kcsName, kcsNumber)) {
    messageBox(CXString::FormatString(RmText(2696).GetLpcwstr(), kcsNumber.GetLpcwstr(), kcsName.GetLpcwstr()), 3614,
               MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  const ListOfValuesRef koList = m_pFeatureServices->GetListOfValues(collection());
  // The collection is read again after the dialog, and it may have become shorter meanwhile. An
  // index past its end drops the edit.
  if (uiIndex >= koList.GetNumItems()) return;
  const ListOfFeaturesRef koItem = koList.GetListOfFeatures(uiIndex);
  for (int i : kaiRmTexts) koItem.GetStringFeatureFromContext(RmAt({i})).SetValue(RmString(koScratch, i));
  if (m_fMailboxColumn) {
    // A mailbox left without a value in the dialog is carried over as unspecified, so the item
    // does not keep its old number.
    int iMailbox = 0;
    if (koScratch.GetIntegerFeatureFromContext(RmAt({DM::FEAT_RECIPIENT_MAILBOX_NUMBER}))
            .GetValue(iMailbox, DM::E_UNSUPPORTED_OK))
      koItem.GetIntegerFeatureFromContext(RmAt({DM::FEAT_RECIPIENT_MAILBOX_NUMBER})).SetValue(iMailbox);
    else
      koItem.GetIntegerFeatureFromContext(RmAt({DM::FEAT_RECIPIENT_MAILBOX_NUMBER}))
          .SetIsSpecified(false, false);
  }
  reloadAndRefresh();
}

void UIZEVOzeRecipientsMolecule::ProcessSaveRecipientEntry() {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"User hit Save Entry button");
  if (m_pFeatureServices == nullptr) return;
  unsigned int uiIndex = 0;
  const OdqSharedPtr<FAX_RECIPIENT> kapo = selectedRecipient(uiIndex);
  if (!kapo) return;
  // AddRecipientToPhonebook reads the scratch entry, not the selection, so the copy has to come
  // first.
  copyToScratch(*kapo);
  AddRecipientToPhonebook();
}

// Adds the scratch entry to the personal phone book and creates the file on first use. Returns
// true only if the book accepted the entry; an unready book, an empty path, a failed open or an
// exception gives false. The book is opened for this one operation and closed on every way out
// after the open attempt, since the same object is reused for later ones.
bool UIZEVOzeRecipientsMolecule::AddRecipientToPhonebook() {
  try {
    const CXString& krcsPath = m_oPersonal.getPath();
    if (m_pFeatureServices == nullptr || !m_oPhonebook.IsReady() || krcsPath.IsEmpty()) return false;
    if (!SimpleFile::DoesFileExist(krcsPath)) m_oPhonebook.CreatePhonebook(krcsPath, true);
    if (!m_oPhonebook.OpenPhonebook(krcsPath, false)) {
      m_oPhonebook.ClosePhonebook();
      return false;
    }
    const ListOfFeaturesRef koScratch =
        m_pFeatureServices->GetListOfFeatures(RmAt({DM::FEAT_PRIV_UI_RECIPIENT_COL}));
    // The book takes the mailbox as text. With no mailbox column, or with a negative number, it is
    // given "0".
    const int kiMailbox =
        m_fMailboxColumn ? std::max(RmInteger(koScratch, DM::FEAT_RECIPIENT_MAILBOX_NUMBER), 0) : 0;
    const bool kfAdded = m_oPhonebook.AddEntry(RmString(koScratch, DM::FEAT_RECIPIENT_NAME),
                                               RmString(koScratch, DM::FEAT_DESTINATION_URI),
                                               RmString(koScratch, DM::FEAT_RECIPIENT_ORGANIZATION),
                                               RmString(koScratch, DM::FEAT_RECIPIENT_VOICE_PHONE_NUMBER),
                                               RmString(koScratch, DM::FEAT_RECIPIENT_EMAIL_ADDRESS),
                                               CXString::FormatString(u"%d", kiMailbox), true);
    m_oPhonebook.ClosePhonebook();
    return kfAdded;
  } catch (const std::exception& e) {
    m_oPhonebook.ClosePhonebook();
    RmShowException(&e, u"UIZEVOzeRecipientsMolecule::AddRecipientToPhonebook", m_hwndParent);
  } catch (...) {
    m_oPhonebook.ClosePhonebook();
    RmShowException(nullptr, u"UIZEVOzeRecipientsMolecule::AddRecipientToPhonebook", m_hwndParent);
  }
  return false;
}

// Saves the selected recipients as a phone book group, or as separate entries when the group gets
// no name. The selection is gathered before the dialog opens, and the dialog receives a pointer to
// this local list, which stays valid because the call returns only after the dialog has closed.
void UIZEVOzeRecipientsMolecule::ProcessSaveRecipientAsGroupEvent() {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"User hit Save As Group button");
  if (!m_apoList || m_pFeatureServices == nullptr || m_pEventProcessor == nullptr) return;
  FaxRecipientList vSelected;
  const int kiRows = m_apoList->getItemCount();
  for (int i = 0; i < kiRows; ++i) {
    LVITEMW item{};
    item.mask = LVIF_PARAM | LVIF_STATE;
    item.stateMask = LVIS_SELECTED;
    item.iItem = i;
    if (!m_apoList->getItem(&item) || (item.state & LVIS_SELECTED) == 0) continue;
    // The parameter is checked against the vector because it is the record's index, while i is
    // only the row's present position, which sorting changes.
    if (item.lParam >= 0 && static_cast<size_t>(item.lParam) < m_vRecipients.size() &&
        m_vRecipients[static_cast<size_t>(item.lParam)])
      vSelected.push_back(m_vRecipients[static_cast<size_t>(item.lParam)]);
  }
  if (!m_pEventProcessor->displayCustomDialog(kRmGroupDialog, m_pFeatureServices->GetFeatures(), m_hwndParent,
                                              &vSelected))
    return;
  if (m_pFeatureServices->GetListOfValues(collection()).GetNumItems() == 0) return;
  CXString csGroup;
  m_pFeatureServices->GetStringFeature(RmAt({DM::FEAT_PRIV_UI_FAX_GROUP_NAME}))
      .GetValue(csGroup, DM::E_UNSUPPORTED_OK);
  // Trimming is done on a copy and serves only to recognize a name made of blanks. The group is
  // created under the name as typed.
  CXString csTrimmed = csGroup;
  csTrimmed.TrimLeft();
  csTrimmed.TrimRight();
  if (csTrimmed.IsEmpty()) {
    for (const OdqSharedPtr<FAX_RECIPIENT>& krapo : vSelected) {
      // Each round refills the scratch entry before storing it. AddRecipientToPhonebook opens and
      // closes the book itself, so the book must not be open here.
      copyToScratch(*krapo);
      AddRecipientToPhonebook();
    }
    return;
  }
  const CXString& krcsPath = m_oPersonal.getPath();
  if (!m_oPhonebook.IsReady() || krcsPath.IsEmpty()) return;
  try {
    if (!SimpleFile::DoesFileExist(krcsPath)) m_oPhonebook.CreatePhonebook(krcsPath, true);
    if (m_oPhonebook.OpenPhonebook(krcsPath, false)) {
      int16_t sGroup = 0;
      // The order matters: AddGroup fills sGroup, and the group has to be the current one before
      // AddEntryToGroup is called, as that call names no group.
      if (m_oPhonebook.AddGroup(csGroup, &sGroup, true) && m_oPhonebook.SetCurrentGroupId(sGroup)) {
        // A member the book lacks is added to it as an entry first.
        for (const OdqSharedPtr<FAX_RECIPIENT>& krapo : vSelected) {
          const CXString kcsMailbox =
              m_fMailboxColumn ? CXString::FormatString(u"%d", static_cast<int>(krapo->dwMailbox)) : CXString();
          // The first member that cannot be added ends the loop, and the ones after it are not
          // tried.
          if (!m_oPhonebook.AddEntryToGroup(CXString(krapo->szName), CXString(krapo->szFaxNumber),
                                            CXString(krapo->szOrganization), CXString(krapo->szVoiceNumber),
                                            CXString(krapo->szEmail), kcsMailbox, true))
            break;
        }
      }
    }
  } catch (const std::exception& e) {
    RmShowException(&e, u"UIZEVOzeRecipientsMolecule::ProcessSaveRecipientAsGroupEvent", m_hwndParent);
  } catch (...) {
    RmShowException(nullptr, u"UIZEVOzeRecipientsMolecule::ProcessSaveRecipientAsGroupEvent", m_hwndParent);
  }
  // Reached after success, after a failed open and after both handlers, so one call closes the
  // book in all these cases.
  m_oPhonebook.ClosePhonebook();
}

// Removes the selected recipients from the collection and reloads the list. The question names the
// recipient if there is one and gives the number if there are several; it is asked only while the
// remove prompt is on.
void UIZEVOzeRecipientsMolecule::ProcessRemoveRecipient() {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"User hit Remove button");
  if (!m_apoList || m_pFeatureServices == nullptr) return;
  const int kiSelected = m_apoList->getSelectedItemCount();
  if (kiSelected == 0) return;
  CXString csCaption, csMessage;
  if (kiSelected == 1) {
    const int kiRow = m_apoList->getSelection(0);
    CXString csFirst, csSecond;
    // The texts come from the first two columns as displayed, each read with a limit of 260. The
    // message takes the second column before the first.
    m_apoList->getRowData(kiRow, 0, csFirst, 260);
    m_apoList->getRowData(kiRow, 1, csSecond, 260);
    csCaption = RmText(2101);
    csMessage = CXString::FormatString(RmText(m_iKind == kiKindEmail ? 4592 : 1100).GetLpcwstr(), csSecond.GetLpcwstr(),
                                       csFirst.GetLpcwstr());
  } else {
    csCaption = RmText(4311);
    csMessage = CXString::FormatString(RmText(1852).GetLpcwstr(), kiSelected);
  }
  if (m_fRemovePrompt) {
    MessageBeep(MB_ICONQUESTION);
    if (MessageBoxW(m_hwndParent, csMessage.GetLpcwstr(), csCaption.GetLpcwstr(), MB_YESNO | MB_ICONQUESTION | RmRtl()) !=
        IDYES)
      return;
  }
  ListOfValuesRef koList = m_pFeatureServices->GetListOfValues(collection());
  const int kiRows = m_apoList->getItemCount();
  // When every row is selected the collection is emptied in one call and no indexes need to be
  // gathered.
  if (kiSelected == kiRows) {
    koList.DeleteAllItems();
  } else {
    // All indexes are gathered first and deleted in one call. Deleted singly they would shift:
    // after removing item 1 of five, the former item 3 is item 2. The item parameter is used
    // because a sorted list shows rows in another order than the collection.
    std::vector<unsigned int> vIndexes;
    for (int i = 0; i < kiRows; ++i) {
      LVITEMW item{};
      item.mask = LVIF_PARAM | LVIF_STATE;
      item.stateMask = LVIS_SELECTED;
      item.iItem = i;
      if (m_apoList->getItem(&item) && (item.state & LVIS_SELECTED) != 0)
        vIndexes.push_back(static_cast<unsigned int>(item.lParam));
    }
    koList.DeleteSpecificItems(vIndexes);
  }
  reloadAndRefresh();
  if (m_apoList->getItemCount() == 0) UpdateRecipientCounts();
}

// Builds the string from prefix, fax number and charge number with the functions of the bad
// recipients molecule, so this check and that molecule apply the same rule.
bool UIZEVOzeRecipientsMolecule::IsDialStringTooLong(const ListOfFeaturesRef& kroItem, const CXString& krcsCharge,
                                                     const CXString& krcsPrefix) const {
  return UIZEVOzeBadRecipientsMolecule::isDialStringTooLong(UIZEVOzeBadRecipientsMolecule::makeDialString(
      krcsPrefix, RmString(kroItem, DM::FEAT_DESTINATION_URI), krcsCharge));
}

// Checks before the data is accepted that no recipient's dial string is too long, and opens the
// correction dialog if one is. It returns true on every path, so it gives the user a chance to
// correct but does not hold anything back. Kinds other than the job kind skip the check.
bool UIZEVOzeRecipientsMolecule::validateData() {
  if (m_iKind != kiKindJob || m_pFeatureServices == nullptr || m_pEventProcessor == nullptr) return true;
  const SettingIdentifier koList = RmAt({DM::FEAT_FAX_OUT_COL, DM::FEAT_RECIPIENTS_COL});
  if (!m_pFeatureServices->IsFeatureSupported(koList, true)) return true;
  CXString csCharge;
  if (m_pFeatureServices->IsFeatureSupported(
          RmAt({DM::FEAT_FAX_OUT_COL, DM::FEAT_RECIPIENTS_COL, DM::FEAT_CHARGE_NUMBER}), true) ||
      m_pFeatureServices->IsFeatureSupported(
          RmAt({DM::FEAT_FAX_OUT_COL, DM::FEAT_SENDER_COL, DM::FEAT_CHARGE_NUMBER}), true)) {
    // Either of the two support checks is enough to get here, but the number itself is read from
    // the sender's collection. It is stored as ANSI bytes and converted to text for the dial
    // string.
    ByteBuffer oBytes;
    m_pFeatureServices->GetListOfFeatures(RmAt({DM::FEAT_FAX_OUT_COL}))
        .GetBytesFeatureFromContext(RmAt({DM::FEAT_SENDER_COL, DM::FEAT_CHARGE_NUMBER}))
        .GetValue(oBytes, DM::E_UNSUPPORTED_OK);
    csCharge = oBytes.getAsStringValueFromAnsiBuffer();
  }
  CXString csPrefix;
  m_pFeatureServices->GetStringFeature(RmAt({DM::FEAT_ZEVOZE_PREFIX}))
      .GetValue(csPrefix, DM::E_UNSUPPORTED_OK);
  for (;;) {
    // Fetched anew in each round, because the dialog may have changed or removed items. If nothing
    // is left, the check is over.
    const ListOfValuesRef koItems = m_pFeatureServices->GetListOfValues(koList);
    const unsigned int kuiCount = koItems.GetNumItems();
    if (kuiCount == 0) return true;
    // The first item, then pairs from both ends towards the middle.
    bool fTooLong = IsDialStringTooLong(koItems.GetListOfFeatures(0), csCharge, csPrefix);
    // With five items the order is 0, then 1 and 4, then 2 and 3; then uiLow is 3, uiHigh is 2 and
    // the loop ends. With four, item 2 is tested twice in the last round, which does no harm. With
    // one item uiHigh starts at 0 and the loop is skipped. The count is at least 1 here, so the
    // subtraction cannot wrap.
    for (unsigned int uiLow = 1, uiHigh = kuiCount - 1; !fTooLong && uiLow <= uiHigh; ++uiLow, --uiHigh) {
      fTooLong = IsDialStringTooLong(koItems.GetListOfFeatures(uiLow), csCharge, csPrefix) ||
                 IsDialStringTooLong(koItems.GetListOfFeatures(uiHigh), csCharge, csPrefix);
    }
    if (!fTooLong) return true;
    // The user edits or removes the long ones; a cancel leaves them, and
    // the dialog would come again, so it ends the check.
    if (!m_pEventProcessor->displayDialog(kRmBadRecipientsDialog, m_pFeatureServices->GetFeatures(), m_hwndParent))
      return true;
  }
}
