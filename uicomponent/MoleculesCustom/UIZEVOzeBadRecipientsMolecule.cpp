/*
 * Keeps three things in step: the job's recipient collection, a vector of display records taken
 * from it, and the rows of a list view. On activation the records are collected, the rows filled
 * and the counts published, then events start to arrive. Those events and double clicks lead to
 * the edit and remove handlers, which write to the job and then collect and fill again. Each
 * record and row carries the recipient's index in the job, and that index is good only until the
 * job's collection changes. The list and its columns come from initialize, which therefore has to
 * run before activation.
 */
#include "UIZEVOzeBadRecipientsMolecule.h"

#include <exception>

#include "BooleanFeatureRef.h"
#include "ByteBuffer.h"
#include "BytesFeatureRef.h"
#include "DataModelFeatureServices.h"
#include "EventId.h"
#include "EventNotification.h"
#include "IntegerFeatureRef.h"
#include "ListOfValuesRef.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "SetOfSettingIds.h"
#include "SettingIdentifier.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "UIControlIdGenerator.h"
#include "UIDescriptors.h"
#include "UIEventProcessor.h"
#include "UIListMoleculeSupport.h"
#include "UIListViewControl.h"
#include "UiPaint.h"
#include "UiWindows.h"
#include "ValueId.h"
#include "UiPaint.h"

namespace DM = DataModelIds;

namespace {
enum : int {
  kBrJob = 2,
  kBrKind = 59,
  kBrListKind = 19,
  kBrRecipientDialog = 95,
};
// The events observed between activate and deactivate. ProcessNotification compares against the
// same numbers written out, so a change here has to be made there as well.
constexpr DM::EventEnum kaeBrEvents[] = {static_cast<DM::EventEnum>(21091), static_cast<DM::EventEnum>(21092),
                                         static_cast<DM::EventEnum>(21107)};
constexpr DM::EventEnum keBrObtainRegistry = static_cast<DM::EventEnum>(21052);
// The fields in the order the columns are filled.
constexpr int kaiBrFields[] = {DM::FEAT_RECIPIENT_NAME,          DM::FEAT_DESTINATION_URI,
                               DM::FEAT_RECIPIENT_ORGANIZATION,  DM::FEAT_RECIPIENT_VOICE_PHONE_NUMBER,
                               DM::FEAT_RECIPIENT_EMAIL_ADDRESS, DM::FEAT_RECIPIENT_MAILBOX_NUMBER};

// Builds a setting path by pushing the features in the order given, outer collection first and the
// wanted feature last.
SettingIdentifier BrAt(std::initializer_list<int> il) {
  SettingIdentifier o;
  for (int i : il) o.PushFeature(static_cast<DM::tagFeatureEnum>(i));
  return o;
}

// Reads a text relative to the given collection. The result of GetValue is ignored, so a feature
// that delivers nothing leaves the string empty, and callers can't tell that from an empty text.
CXString BrString(const ListOfFeaturesRef& kro, int iFeature) {
  CXString cs;
  kro.GetStringFeatureFromContext(BrAt({iFeature})).GetValue(cs, DM::E_UNSUPPORTED_OK);
  return cs;
}

// The numeric counterpart of BrString, with 0 as the answer when nothing is delivered.
int BrInteger(const ListOfFeaturesRef& kro, int iFeature) {
  int i = 0;
  kro.GetIntegerFeatureFromContext(BrAt({iFeature})).GetValue(i, DM::E_UNSUPPORTED_OK);
  return i;
}

// The text cut to its field, which keeps room for the terminating zero.
template <size_t N>
void BrCopy(WCHAR (&rsz)[N], const CXString& krcs) {
  // For a field of 8 characters and a text of 10, the length is min(10, 7) = 7: indexes 0 to 6 are
  // copied and the zero goes to index 7.
  const int kiLength = std::min(krcs.GetLength(), static_cast<int>(N) - 1);
  const LPCWSTR kpsz = krcs.GetLpcwstr();
  for (int i = 0; i < kiLength; ++i) rsz[i] = kpsz[i];
  rsz[kiLength] = 0;
}

CXString BrFieldText(const FAX_RECIPIENT& kro, int iFeature) {
  switch (iFeature) {
    case DM::FEAT_RECIPIENT_NAME:
      return CXString(kro.szName);
    case DM::FEAT_DESTINATION_URI:
      return CXString(kro.szFaxNumber);
    case DM::FEAT_RECIPIENT_ORGANIZATION:
      return CXString(kro.szOrganization);
    case DM::FEAT_RECIPIENT_VOICE_PHONE_NUMBER:
      return CXString(kro.szVoiceNumber);
    case DM::FEAT_RECIPIENT_EMAIL_ADDRESS:
      return CXString(kro.szEmail);
    // Of the fields in kaiBrFields only the mailbox number gets here. Mailbox 7 is shown as 007,
    // while 0 means no mailbox and gives an empty cell.
    default:
      return kro.dwMailbox != 0 ? CXString::FormatString(u"%03d", static_cast<int>(kro.dwMailbox)) : CXString();
  }
}

UINT BrRtl() { return TextResourceLoader::IsRightToLeftLanguage() ? MB_RTLREADING : 0u; }
}  // namespace

// The parts are joined first and stripped afterwards, so blanks and parentheses in the prefix or
// charge number vanish too. Prefix 9, number (12) 34-5 and charge number 77 give 91234-577, which
// is 9 characters long: the dash stays and counts towards the limit.
CXString UIZEVOzeBadRecipientsMolecule::makeDialString(const CXString& krcsPrefix, const CXString& krcsNumber,
                                                      const CXString& krcsCharge) {
  CXString cs = krcsPrefix;
  cs += krcsNumber;
  cs += krcsCharge;
  cs.Remove(u'(');
  cs.Remove(u')');
  cs.Remove(u' ');
  return cs;
}

UIZEVOzeBadRecipientsMolecule::UIZEVOzeBadRecipientsMolecule(const _UIMoleculeInitStruct& krInit) : UIMolecule(krInit) {
  // The qualified name makes plain that this class's version runs; during construction an override
  // in a derived class could not be reached anyway.
  UIZEVOzeBadRecipientsMolecule::doConstruction();
}

UIZEVOzeBadRecipientsMolecule::~UIZEVOzeBadRecipientsMolecule() = default;

void UIZEVOzeBadRecipientsMolecule::doConstruction() {
  m_size = SIZE{0, 57};
  m_iListHeight = 57;
  m_vRecords.clear();
  // The 200 merely avoids early reallocations and is no upper bound; CollectBadRecipients may add
  // more records than that.
  m_vRecords.reserve(200);
  m_viColumnFeatures.clear();
}

void UIZEVOzeBadRecipientsMolecule::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIZEVOzeBadRecipientsMolecule dump");
  dumpFrame("UIZEVOzeBadRecipientsMolecule", __FILE__, DebugMessageCategories::guidll, nullptr,
            {static_cast<const UIMessageHandler*>(m_apoList.get())});
}

void UIZEVOzeBadRecipientsMolecule::setLocation(POINT ptLocation) {
  UIListMoleculeSupport::setPosition(m_location, m_apoList.get(), ptLocation);
}

void UIZEVOzeBadRecipientsMolecule::addEditedSettings(SetOfSettingIds& roSet) {
  // The mailbox flag gets its final value in initialize; before that its default of true is passed
  // on.
  UIListMoleculeSupport::addEditedSettings(roSet, m_fMailboxColumn);
}

SettingIdentifier UIZEVOzeBadRecipientsMolecule::recipientsList() const {
  return BrAt({DM::FEAT_FAX_OUT_COL, DM::FEAT_RECIPIENTS_COL});
}

void UIZEVOzeBadRecipientsMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT, UIToolTips* pToolTips) {
  m_hwndParent = hwndParent;
  // Without this feature the printer name stays empty, and the phonebook is initialized with that
  // empty name.
  if (m_pFeatureServices != nullptr &&
      m_pFeatureServices->IsFeatureSupported(BrAt({DM::FEAT_KVND_PRINTER_NAME}), true))
    m_csPrinterName = m_pFeatureServices->GetOptionFeature(BrAt({DM::FEAT_KVND_PRINTER_NAME}))
                          .GetValue()
                          .GetDisplayString();
  // A phonebook that can't be initialized is reported to the user but doesn't end the setup. The
  // list is still built, and AddRecipientToPhonebook asks IsReady before it uses the phonebook.
  try {
    m_oPhonebook.Initialize(hwndParent, m_csPrinterName, false);
  } catch (const std::exception& e) {
    OrdanException::DisplayExceptionMessage(false, false, &e, CXString(__FILE__), __LINE__,
                                            CXString(u"UIZEVOzeBadRecipientsMolecule::initialize"), nullptr,
                                            hwndParent, CXString(), CXString());
  } catch (...) {
    OrdanException::DisplayExceptionMessage(false, false, nullptr, CXString(__FILE__), __LINE__,
                                            CXString(u"UIZEVOzeBadRecipientsMolecule::initialize"), nullptr,
                                            hwndParent, CXString(), CXString());
  }
  // handleMessage compares this id with the sender of a selection change, so the list has to be
  // created with the same value.
  m_iControlId = m_pControlIdGenerator != nullptr
                     ? m_pControlIdGenerator->getBaseControlId(DM::FEAT_FAX_OUT_COL, kBrKind, -1, -1)
                     : 0;
  // Leaving here means that no list exists. The message, fill, count, edit and remove methods test
  // m_apoList for that reason.
  if (m_pMoleculeData == nullptr || m_pServices == nullptr) return;
  for (const auto& krap : m_pMoleculeData->getControls()) {
    if (krap->getKind() != kBrListKind) {
      reportUnknownControl(u"UIZEVOzeBadRecipientsMolecule");
      continue;
    }
    // Only borrowed: the molecule data keeps ownership of the control description.
    m_pListData = krap.get();
    // The list window starts 9 units below the molecule's own top edge.
    m_apoList = std::make_unique<UIListViewControl>(hwndParent, m_iControlId, *m_pServices, hFont,
                                                    POINT{m_location.x, m_location.y + 9},
                                                    SIZE{m_width, m_iListHeight}, true, pToolTips, 0, false);
    const auto* kpList = static_cast<const UIListViewRecord*>(krap->record().pKindRecord);
    int iColumn = 0;
    for (int32_t i = 0; kpList != nullptr && i < kpList->iColumnCount; ++i) {
      const UIListColumnRecord& krColumn = kpList->pColumns[i];
      const SettingIdentifier koFeature =
          makeSettingIdentifierFromReference(m_pFeatureServices->GetFeatures(), krColumn.feature);
      const int kiLeaf = static_cast<int>(koFeature.GetLeafFeatureEnum());
      // Here i counts the described columns and iColumn the ones really inserted. With three
      // descriptions of which the second is unsupported, the third becomes list column 1.
      // m_viColumnFeatures grows in the same step, so its index is always the list's column
      // number.
      if (m_pFeatureServices->IsFeatureSupported(koFeature, true)) {
        // A negative width is raised to 0 before the cast, which would otherwise turn it into a
        // huge unsigned number.
        m_apoList->insertColumn(iColumn, -1, UIDecodeTextField(krColumn.title),
                                static_cast<unsigned int>(std::max(krColumn.iWidth, 0)));
        m_viColumnFeatures.push_back(kiLeaf);
        ++iColumn;
      } else if (kiLeaf == DM::FEAT_RECIPIENT_MAILBOX_NUMBER) {
        // With the flag cleared, the mailbox is neither collected into the records nor copied to
        // and from the recipient dialog, and a phonebook entry gets mailbox 0.
        m_fMailboxColumn = false;
      }
    }
    m_apoList->setEnableTooltips(true);
  }
}

// Registering and unregistering walk the same table with the same priority, so that each
// registration is matched by its removal. Every activate therefore needs a deactivate.
void UIZEVOzeBadRecipientsMolecule::observeEvents(bool fRegister) {
  if (m_pFeatureServices == nullptr) return;
  for (DM::EventEnum e : kaeBrEvents) {
    if (fRegister)
      m_pFeatureServices->RegisterObserver(*this, EventId(e), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
    else
      m_pFeatureServices->UnregisterObserver(*this, EventId(e), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  }
}

void UIZEVOzeBadRecipientsMolecule::activate() {
  if (m_pFeatureServices == nullptr) return;
  // The order matters: the rows are made from the records, and the counts are read from the rows.
  CollectBadRecipients();
  FillBadRecipientsList();
  UpdateListCounts();
  // AddRecipientToPhonebook uses this path later; if it is empty, no entry is added.
  m_csPhonebookPath =
      BrString(m_pFeatureServices->GetFeatures(), DM::FEAT_PRIV_UI_ZEVOZE_PERSONAL_PHONEBOOK);
  observeEvents(true);
  bool f = false;
  // Both the read and the value have to be true, so a feature that can't be read turns the prompt
  // off. The edit handler then skips its search for duplicates altogether, not just the message.
  m_fDuplicatePrompt =
      m_pFeatureServices->GetBooleanFeature(BrAt({DM::FEAT_ZEVOZE_ADD_DUPLICATE_RECIPIENTS_PROMPT}))
          .GetValue(f, DM::E_UNSUPPORTED_OK) &&
      f;
  f = false;
  m_fRemovePrompt =
      m_pFeatureServices->GetBooleanFeature(BrAt({DM::FEAT_ZEVOZE_REMOVE_RECIPIENT_PROMPT}))
          .GetValue(f, DM::E_UNSUPPORTED_OK) &&
      f;
  // Raised last, when the rows, counts, path and prompt flags are already in place for whatever
  // reacts to it.
  m_pFeatureServices->ProcessEvent(static_cast<int32_t>(keBrObtainRegistry));
}

void UIZEVOzeBadRecipientsMolecule::deactivate() { observeEvents(false); }

void UIZEVOzeBadRecipientsMolecule::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* kpoEvent = dynamic_cast<const EventNotification*>(&kroNotification);
  // Observers can receive other kinds of notification; whatever isn't an event is ignored.
  if (kpoEvent == nullptr) return;
  const int kiEvent = static_cast<int>(kpoEvent->GetEventId().GetEventEnum());
  if (kiEvent == 21091) ProcessEditBadRecipientEvent();
  if (kiEvent == 21092) ProcessRemoveBadRecipient(false);
  if (kiEvent == 21107) ProcessRemoveBadRecipient(true);
}

// Every path returns false, so even a message acted on here is not claimed. The notification
// header is read only after WM_NOTIFY and a non-null lParam are confirmed.
bool UIZEVOzeBadRecipientsMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  if (krMessage.message != WM_NOTIFY || krMessage.lParam == 0 || !m_apoList) return false;
  const auto* kpHeader = reinterpret_cast<const NMHDR*>(krMessage.lParam);
  if (kpHeader->hwndFrom != m_apoList->ListViewBase::getWindow()) return false;
  // A double click beside the rows reports item -1 and must not open the dialog.
  if (kpHeader->code == NM_DBLCLK && reinterpret_cast<const NMITEMACTIVATE*>(krMessage.lParam)->iItem >= 0)
    ProcessEditBadRecipientEvent();
  // This notification is sent for other changes of an item too; the mask lets through those in
  // which a row becomes selected.
  if (static_cast<int>(kpHeader->idFrom) == m_iControlId && kpHeader->code == LVN_ITEMCHANGED &&
      (reinterpret_cast<const NMLISTVIEW*>(krMessage.lParam)->uNewState & LVIS_SELECTED) != 0) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"List View selection changed");
    UpdateListCounts();
  }
  return false;
}

void UIZEVOzeBadRecipientsMolecule::CollectBadRecipients() {
  // Cleared before the support test, so that a job without a recipients collection ends up with no
  // records instead of the previous ones.
  m_vRecords.clear();
  if (m_pFeatureServices == nullptr || !m_pFeatureServices->IsFeatureSupported(recipientsList(), true)) return;
  const ListOfValuesRef koRecipients = m_pFeatureServices->GetListOfValues(recipientsList());
  const unsigned int kuiCount = koRecipients.GetNumItems();
  CXString csCharge;
  if (m_pFeatureServices->IsFeatureSupported(
          BrAt({DM::FEAT_FAX_OUT_COL, DM::FEAT_SENDER_COL, DM::FEAT_CHARGE_NUMBER}), true)) {
    // The charge number is held as ANSI bytes and has to become text before it can be joined. If
    // the feature is unsupported, csCharge stays empty and adds nothing to the length.
    ByteBuffer oBytes;
    m_pFeatureServices->GetListOfFeatures(BrAt({DM::FEAT_FAX_OUT_COL}))
        .GetBytesFeatureFromContext(BrAt({DM::FEAT_SENDER_COL, DM::FEAT_CHARGE_NUMBER}))
        .GetValue(oBytes, DM::E_UNSUPPORTED_OK);
    csCharge = oBytes.getAsStringValueFromAnsiBuffer();
  }
  CXString csPrefix;
  m_pFeatureServices->GetStringFeature(BrAt({DM::FEAT_ZEVOZE_PREFIX}))
      .GetValue(csPrefix, DM::E_UNSUPPORTED_OK);
  for (unsigned int ui = 0; ui < kuiCount; ++ui) {
    const ListOfFeaturesRef koItem = koRecipients.GetListOfFeatures(ui);
    const CXString kcsNumber = BrString(koItem, DM::FEAT_DESTINATION_URI);
    // With a prefix of 2, a number of 40 and a charge number of 4 characters the result is 46,
    // which still fits, so the recipient is skipped. One more character makes 47 and the recipient
    // is listed.
    if (!isDialStringTooLong(makeDialString(csPrefix, kcsNumber, csCharge))) continue;
    auto apo = OdqSharedPtr<FAX_RECIPIENT>(new FAX_RECIPIENT{});
    // This is the index in the job, not in m_vRecords. If job items 1 and 3 of five are too long,
    // records 0 and 1 hold the ids 1 and 3.
    apo->sId = static_cast<int16_t>(ui);
    BrCopy(apo->szName, BrString(koItem, DM::FEAT_RECIPIENT_NAME));
    BrCopy(apo->szFaxNumber, kcsNumber);
    BrCopy(apo->szOrganization, BrString(koItem, DM::FEAT_RECIPIENT_ORGANIZATION));
    BrCopy(apo->szVoiceNumber, BrString(koItem, DM::FEAT_RECIPIENT_VOICE_PHONE_NUMBER));
    BrCopy(apo->szEmail, BrString(koItem, DM::FEAT_RECIPIENT_EMAIL_ADDRESS));
    // A negative mailbox number becomes 0, which BrFieldText shows as an empty cell.
    if (m_fMailboxColumn)
      apo->dwMailbox =
          static_cast<uint32_t>(std::max(BrInteger(koItem, DM::FEAT_RECIPIENT_MAILBOX_NUMBER), 0));
    m_vRecords.push_back(apo);
  }
}

void UIZEVOzeBadRecipientsMolecule::FillBadRecipientsList() {
  if (!m_apoList) return;
  const HWND khwnd = m_apoList->ListViewBase::getWindow();
  // Drawing is suspended so that the list isn't repainted for every row. It has to be switched on
  // again afterwards, and the invalidation then paints the finished content.
  SendMessageW(khwnd, WM_SETREDRAW, FALSE, 0);
  m_apoList->deleteAllData();
  for (const OdqSharedPtr<FAX_RECIPIENT>& krapo : m_vRecords) {
    // The job index travels as the row's parameter; the edit and remove handlers read it back to
    // find the recipient in the job.
    const int kiRow = m_apoList->insertRowLparam(krapo->sId, 0);
    size_t uiColumn = 0;
    // Fields and columns are walked side by side, and the column advances only on a match. With
    // the columns name and organization, name fills column 0, the number is passed over and
    // organization fills column 1. This relies on the columns following the order of kaiBrFields:
    // a column placed out of that order stays empty, as do those after it.
    for (int iField : kaiBrFields) {
      if (uiColumn >= m_viColumnFeatures.size()) break;
      if (m_viColumnFeatures[uiColumn] != iField) continue;
      m_apoList->changeRowData(kiRow, static_cast<int>(uiColumn), BrFieldText(*krapo, iField));
      ++uiColumn;
    }
  }
  SendMessageW(khwnd, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(khwnd, nullptr, TRUE);
}

void UIZEVOzeBadRecipientsMolecule::UpdateListCounts() {
  if (!m_apoList || m_pFeatureServices == nullptr) return;
  const ListOfFeaturesRef koContext = getContext();
  const std::pair<int, int> kaCounts[] = {
      {DM::FEAT_PRIV_UI_FAX_RECIPIENTS_ITEM_COUNT2, m_apoList->getItemCount()},
      {DM::FEAT_PRIV_UI_FAX_RECIPIENTS_SELECTION_COUNT2, m_apoList->getSelectedItemCount()}};
  for (const auto& [kiFeature, kiCount] : kaCounts) {
    IntegerFeatureRef oCount = koContext.GetIntegerFeatureFromContext(BrAt({kiFeature}));
    int iNow = 0;
    // Writes only when the stored count differs or can't be read, which spares the data model
    // needless changes.
    if (!oCount.GetValue(iNow, DM::E_UNSUPPORTED_OK) || iNow != kiCount) oCount.SetValue(kiCount);
  }
}

void UIZEVOzeBadRecipientsMolecule::ProcessEditBadRecipientEvent() {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"User hit Edit button of Exceeded Max Chars dialog");
  // Editing works on exactly one recipient; with none or several selected the event is ignored.
  if (!m_apoList || m_pFeatureServices == nullptr || m_apoList->getSelectedItemCount() != 1) return;
  const int kiRow = m_apoList->getSelection(0);
  if (kiRow < 0 || static_cast<size_t>(kiRow) >= m_vRecords.size()) return;
  // The row number indexes the records, whereas the row's parameter indexes the job. From here on
  // the job index is the one needed.
  const unsigned int kuiJobIndex = static_cast<unsigned int>(m_apoList->getItemParamSelection(0));
  // The dialog gets the job's own texts, not the record's cut ones: a bad
  // recipient's number is longer than the record's field, and writing the
  // cut text back would change the number the user did not touch.
  const ListOfValuesRef koRecipients = m_pFeatureServices->GetListOfValues(recipientsList());
  // The job's collection may have shrunk since the rows were filled, so the index is checked
  // against its present size.
  if (kuiJobIndex >= koRecipients.GetNumItems()) return;
  const ListOfFeaturesRef koJobItem = koRecipients.GetListOfFeatures(kuiJobIndex);
  const CXString kcsOldName = BrString(koJobItem, DM::FEAT_RECIPIENT_NAME),
                 kcsOldNumber = BrString(koJobItem, DM::FEAT_DESTINATION_URI);

  // The dialog works on this separate collection. If it is cancelled or can't be shown, the job's
  // recipient has not been touched.
  const ListOfFeaturesRef koScratch =
      m_pFeatureServices->GetListOfFeatures(BrAt({DM::FEAT_PRIV_UI_RECIPIENT_COL}));
  for (int iField : kaiBrFields) {
    if (iField == DM::FEAT_RECIPIENT_MAILBOX_NUMBER) {
      if (m_fMailboxColumn)
        koScratch.GetIntegerFeatureFromContext(BrAt({DM::FEAT_RECIPIENT_MAILBOX_NUMBER}))
            .SetValue(BrInteger(koJobItem, DM::FEAT_RECIPIENT_MAILBOX_NUMBER));
    } else {
      koScratch.GetStringFeatureFromContext(BrAt({iField})).SetValue(BrString(koJobItem, iField));
    }
  }
  // Reset before each dialog, as a value left from an earlier edit would add this recipient to the
  // phonebook unasked.
  m_pFeatureServices->GetBooleanFeature(BrAt({DM::FEAT_PRIV_UI_FAX_ADD_TO_PERSONAL_PHONEBOOK}))
      .SetValue(false);
  if (m_pEventProcessor == nullptr ||
      !m_pEventProcessor->displayDialog(kBrRecipientDialog, m_pFeatureServices->GetFeatures(), m_hwndParent))
    return;
  bool fAdd = false;
  if (m_pFeatureServices->GetBooleanFeature(BrAt({DM::FEAT_PRIV_UI_FAX_ADD_TO_PERSONAL_PHONEBOOK}))
          .GetValue(fAdd, DM::E_UNSUPPORTED_OK) &&
      fAdd)
    AddRecipientToPhonebook();
  const CXString kcsNewName = BrString(koScratch, DM::FEAT_RECIPIENT_NAME);
  const CXString kcsNewNumber = BrString(koScratch, DM::FEAT_DESTINATION_URI);
  const bool kfChanged = kcsNewName.Compare(kcsOldName.GetLpcwstr()) != 0 ||
                         kcsNewNumber.Compare(kcsOldNumber.GetLpcwstr()) != 0;
  // An unchanged recipient would match its own record in the loop below, so the search runs only
  // if name or number differ from the old ones.
  if (kfChanged && m_fDuplicatePrompt) {
    for (const OdqSharedPtr<FAX_RECIPIENT>& krapo : m_vRecords) {
      // Compares with the job's full texts through the stored index, since two long numbers could
      // look equal once cut to the record's field. A match needs both name and number to be equal,
      // and it ends the edit before anything is written to the job.
      const ListOfFeaturesRef koOther = koRecipients.GetListOfFeatures(static_cast<unsigned int>(krapo->sId));
      if (kcsNewName.Compare(BrString(koOther, DM::FEAT_RECIPIENT_NAME).GetLpcwstr()) != 0 ||
          kcsNewNumber.Compare(BrString(koOther, DM::FEAT_DESTINATION_URI).GetLpcwstr()) != 0)
        continue;
      const CXString kcsMessage = CXString::FormatString(TextResourceLoader::LoadStringW(2696).GetLpcwstr(),
                                                         kcsNewNumber.GetLpcwstr(), kcsNewName.GetLpcwstr());
      MessageBeep(MB_ICONEXCLAMATION);
      MessageBoxW(m_hwndParent, kcsMessage.GetLpcwstr(), TextResourceLoader::LoadStringW(3614).GetLpcwstr(),
                  MB_OK | MB_ICONEXCLAMATION | BrRtl());
      return;
    }
  }
  const ListOfFeaturesRef& koItem = koJobItem;
  koItem.GetStringFeatureFromContext(BrAt({DM::FEAT_RECIPIENT_NAME})).SetValue(kcsNewName);
  koItem.GetStringFeatureFromContext(BrAt({DM::FEAT_DESTINATION_URI})).SetValue(kcsNewNumber);
  for (int iField : {DM::FEAT_RECIPIENT_ORGANIZATION, DM::FEAT_RECIPIENT_VOICE_PHONE_NUMBER,
                     DM::FEAT_RECIPIENT_EMAIL_ADDRESS})
    koItem.GetStringFeatureFromContext(BrAt({iField})).SetValue(BrString(koScratch, iField));
  if (m_fMailboxColumn)
    koItem.GetIntegerFeatureFromContext(BrAt({DM::FEAT_RECIPIENT_MAILBOX_NUMBER}))
        .SetValue(BrInteger(koScratch, DM::FEAT_RECIPIENT_MAILBOX_NUMBER));
  // Collecting again tests the new number: a recipient whose dial string now fits drops out of the
  // list.
  CollectBadRecipients();
  FillBadRecipientsList();
}

void UIZEVOzeBadRecipientsMolecule::ProcessRemoveBadRecipient(bool fRemoveAll) {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"User hit Remove button on Exceeded Max Char dialog");
  if (!m_apoList || m_pFeatureServices == nullptr) return;
  const int kiRows = m_apoList->getItemCount();
  const int kiCount = fRemoveAll ? kiRows : m_apoList->getSelectedItemCount();
  // Nothing selected, or an empty list on remove all, ends here without a question.
  if (kiCount == 0) return;
  CXString csCaption, csMessage;
  if (kiCount == 1) {
    const int kiSelected = m_apoList->getSelection(0);
    // Remove all can meet a single row that isn't selected; a negative selection then falls back
    // to row 0, the only one there is.
    const int kiRow = kiSelected >= 0 ? kiSelected : 0;
    CXString csFirst, csSecond;
    m_apoList->getRowData(kiRow, 0, csFirst, 260);
    m_apoList->getRowData(kiRow, 1, csSecond, 260);
    csCaption = TextResourceLoader::LoadStringW(2101);
    csMessage = CXString::FormatString(TextResourceLoader::LoadStringW(1100).GetLpcwstr(), csFirst.GetLpcwstr(),
                                       csSecond.GetLpcwstr());
  } else {
    csCaption = TextResourceLoader::LoadStringW(4311);
    csMessage = CXString::FormatString(TextResourceLoader::LoadStringW(1852).GetLpcwstr(), kiCount);
  }
  // Any answer other than Yes leaves the job as it was. With the prompt switched off the removal
  // goes ahead at once.
  if (m_fRemovePrompt) {
    MessageBeep(MB_ICONQUESTION);
    if (MessageBoxW(m_hwndParent, csMessage.GetLpcwstr(), csCaption.GetLpcwstr(), MB_YESNO | MB_ICONQUESTION | BrRtl()) !=
        IDYES)
      return;
  }
  // All job indexes are gathered first and deleted in one call. Deleting one by one would shift
  // the rest: after item 1 is gone, the former item 3 is item 2.
  std::vector<unsigned int> vIndexes;
  for (int i = 0; i < kiRows; ++i) {
    LVITEMW item{};
    item.mask = LVIF_PARAM | LVIF_STATE;
    item.stateMask = LVIS_SELECTED;
    item.iItem = i;
    if (!m_apoList->getItem(&item)) continue;
    // Equal counts mean that every row is wanted, whether through remove all or because the user
    // selected them all, so the selection state needn't be looked at.
    if (kiCount == kiRows || (item.state & LVIS_SELECTED) != 0) vIndexes.push_back(static_cast<unsigned int>(item.lParam));
  }
  m_pFeatureServices->GetListOfValues(recipientsList()).DeleteSpecificItems(vIndexes);
  // The deletion has shifted the job's indexes, so the old records and row parameters must not be
  // used any more.
  CollectBadRecipients();
  FillBadRecipientsList();
  // An empty list has no row left to select, so no selection change would bring the counts up to
  // date.
  if (m_apoList->getItemCount() == 0) UpdateListCounts();
}

bool UIZEVOzeBadRecipientsMolecule::AddRecipientToPhonebook() {
  bool fAdded = false;
  try {
    // Three things are needed: feature services, a phonebook that initialized properly and a
    // configured path. If one is lacking, the result is false without a message.
    if (m_pFeatureServices != nullptr && m_oPhonebook.IsReady() && !m_csPhonebookPath.IsEmpty()) {
      if (m_oPhonebook.OpenPhonebook(m_csPhonebookPath, false)) {
        const ListOfFeaturesRef koScratch =
            m_pFeatureServices->GetListOfFeatures(BrAt({DM::FEAT_PRIV_UI_RECIPIENT_COL}));
        // The entry takes its texts from the dialog's collection, so this has to be called after
        // the dialog has closed and before that collection is filled anew.
        const int kiMailbox = m_fMailboxColumn ? BrInteger(koScratch, DM::FEAT_RECIPIENT_MAILBOX_NUMBER) : 0;
        fAdded = m_oPhonebook.AddEntry(BrString(koScratch, DM::FEAT_RECIPIENT_NAME),
                                       BrString(koScratch, DM::FEAT_DESTINATION_URI),
                                       BrString(koScratch, DM::FEAT_RECIPIENT_ORGANIZATION),
                                       BrString(koScratch, DM::FEAT_RECIPIENT_VOICE_PHONE_NUMBER),
                                       BrString(koScratch, DM::FEAT_RECIPIENT_EMAIL_ADDRESS),
                                       CXString::FormatString(u"%d", kiMailbox), true);
      }
      m_oPhonebook.ClosePhonebook();
    }
  } catch (const std::exception& e) {
    // Exceptions are shown and end here, so a phonebook failure doesn't keep the edit handler from
    // writing the changed recipient to the job.
    OrdanException::DisplayExceptionMessage(false, false, &e, CXString(__FILE__), __LINE__,
                                            CXString(u"UIZEVOzeBadRecipientsMolecule::AddRecipientToPhonebook"),
                                            nullptr, m_hwndParent, CXString(), CXString());
    return false;
  } catch (...) {
    OrdanException::DisplayExceptionMessage(false, false, nullptr, CXString(__FILE__), __LINE__,
                                            CXString(u"UIZEVOzeBadRecipientsMolecule::AddRecipientToPhonebook"),
                                            nullptr, m_hwndParent, CXString(), CXString());
    return false;
  }
  return fAdded;
}
