/*
 * Lists the entries of a personal, shared, device or directory phonebook and copies the chosen
 * ones into the job's fax or email recipients. UpdatePhonebookView or a directory search fills
 * m_vEntries, and RefreshPhonebookList makes rows that carry their index into it, so the list must
 * be rebuilt whenever the entries are replaced. Adding resolves the selected rows through those
 * indexes and writes to the recipient collection. The change notification then reloads
 * m_vJobRecipients, which serves the duplicate check and validateData. initialize must run before
 * activate, which loads the data and starts observing.
 */
#include "UIPhonebookRecipientsMolecule.h"

#include <algorithm>
#include <exception>

#include "BooleanFeatureRef.h"
#include "CActivityIndicator.h"
#include "EventId.h"
#include "EventNotification.h"
#include "FeatureChangeNotification.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionFeatureRef.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "OrdanUtilities.h"
#include "PlatformThreads.h"
#include "Printer.h"
#include "ProductData.h"
#include "WildcardMatch.h"
#include "XSkelby.h"
#include "TextResourceLoader.h"
#include "TransactionRef.h"
#include "UIEventProcessor.h"
#include "SettingsInstanceId.h"
#include "StringFeatureRef.h"
#include "ListOfValuesRef.h"
#include "UIControlIdGenerator.h"
#include "UIDescriptors.h"
#include "UIListMoleculeSupport.h"
#include "UIEditControl.h"
#include "UIListViewControl.h"
#include "UITableDataUtility.h"
#include "UiListView.h"
#include "UiCursors.h"
#include "UiDialogs.h"
#include "UiRangeControls.h"
#include "UiProgress.h"
#include "UiWindows.h"
#include "ValueId.h"
#include "DataModelFeatureServices.h"
#include "UiPaint.h"

namespace DM = DataModelIds;

namespace {
enum : int {
  // The status for which reading the device's address book is tried again; another status ends the
  // attempts at once.
  kPrDeviceBusy = 0x8300,
  // Control kinds that initialize builds from the molecule's data; other kinds are reported and
  // skipped.
  kPrEditKind = 9,
  kPrListKind = 19,
  kPrEntryDialog = 96,
  kPrGroupDialog = 94,
  kPrFilterPrompt = 312,
  kPrFilterTimer = 1,
  kPrLineScroll = 0x00B6,  // EM_LINESCROLL
  // Window messages from the WM_APP range, which handleMessage turns into the enable and disable
  // events that follow.
  kPrLdapReachable = WM_APP + 1000,
  kPrLdapUnreachable = WM_APP + 1001,
  kPrEvEnableLdap = 21104,
  kPrEvDisableLdap = 21105,
  kPrObtainRegistry = 21052,
  kPrEvAddFromPhonebook = 21085,
  kPrEvSearch = 21093,
  kPrEvProperties = 21095,
  kPrEvUpdateView = 21111,
};
// The text features of one recipient, used wherever a record is cleared or copied as a whole. The
// record id, type and mailbox are not texts and are handled separately beside these loops.
constexpr int kaiPrTexts[] = {DM::FEAT_RECIPIENT_NAME, DM::FEAT_DESTINATION_URI,
                              DM::FEAT_RECIPIENT_ORGANIZATION, DM::FEAT_RECIPIENT_VOICE_PHONE_NUMBER,
                              DM::FEAT_RECIPIENT_EMAIL_ADDRESS};
constexpr int kaiPrEvents[] = {kPrEvSearch, kPrEvAddFromPhonebook, kPrEvProperties, kPrEvUpdateView};

// Builds a feature path from the outermost collection to the leaf: the fax-out collection followed
// by the recipients collection addresses the recipients inside fax-out.
SettingIdentifier PrAt(std::initializer_list<int> il) {
  SettingIdentifier o;
  for (int i : il) o.PushFeature(static_cast<DM::tagFeatureEnum>(i));
  return o;
}

CXString PrText(int iId) { return TextResourceLoader::LoadStringW(static_cast<UINT>(iId)); }

// __FILE__ and __LINE__ give the place of this helper, so the method name passed in is what tells
// the callers apart. A null kpe stands for something thrown that is not a std::exception.
void PrShowException(const std::exception* kpe, const char16_t* kpszMethod, HWND hwnd) {
  OrdanException::DisplayExceptionMessage(false, false, kpe, CXString(__FILE__), __LINE__, CXString(kpszMethod), nullptr,
                                          hwnd, CXString(), CXString());
}

CXString PrString(const ListOfFeaturesRef& kro, int iFeature) {
  return UIListMoleculeSupport::recordString(kro, iFeature);
}

int PrInteger(const ListOfFeaturesRef& kro, int iFeature) {
  return UIListMoleculeSupport::recordInteger(kro, iFeature);
}

// The text cut to its field, which keeps room for the terminating zero.
template <size_t N>
void PrCopy(WCHAR (&rsz)[N], const CXString& krcs) {
  // N is deduced from the array itself, so a call cannot pass a size that does not fit the field.
  UIListMoleculeSupport::copyToField(rsz, N, krcs);
}

int PrWidth(const CXString& krcs) { return UIListMoleculeSupport::storedWidth(krcs); }

// The value the widths are stored under, for both kinds.
CXString PrColumnValueName() { return CXString::FormatString(u"Feature%d", DM::FEAT_RECIPIENT_NAME); }

bool PrIsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// Splits at runs of blanks and yields no empty words: "ann  lee" gives "ann" and "lee", and an
// empty text gives an empty vector. psz must not be null.
std::vector<std::u16string> PrSplitWords(const char16_t* psz) {
  std::vector<std::u16string> v;
  std::u16string strWord;
  for (;; ++psz) {
    // The terminating zero is treated like a blank first, so that the last word is stored before
    // the loop ends.
    if (*psz == 0 || PrIsBlank(*psz)) {
      if (!strWord.empty()) v.push_back(strWord);
      strWord.clear();
      if (*psz == 0) break;
    } else {
      strWord += *psz;
    }
  }
  return v;
}

// Kinds other than the two group kinds count as a single recipient.
bool PrIsGroup(const FAX_RECIPIENT& kro) {
  return kro.iKind == DM::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_PERSONAL_GROUP ||
         kro.iKind == DM::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_SHARED_GROUP;
}

}  // namespace

// The kind is fixed for the object's life. It decides the collection written to, the control ids,
// and whether the email address or the fax number must be filled.
UIPhonebookRecipientsMolecule::UIPhonebookRecipientsMolecule(const _UIMoleculeInitStruct& krInit, int iKind)
    : UIMolecule(krInit), m_iKind(iKind) {
  UIPhonebookRecipientsMolecule::doConstruction();
}

UIPhonebookRecipientsMolecule::~UIPhonebookRecipientsMolecule() {
  m_oPersonal.ClosePhonebook();
  m_oShared.ClosePhonebook();
}

void UIPhonebookRecipientsMolecule::doConstruction() {
  m_size = SIZE{0, 57};
  m_vEntries.clear();
  // The reserved 200 is capacity to save reallocations, not a limit on the number of entries.
  m_vEntries.reserve(200);
  m_vSelection.clear();
  m_vSelection.reserve(200);
  m_vJobRecipients.clear();
  m_vJobRecipients.reserve(200);
  // Columns hold this placeholder until initialize assigns a supported feature; slots beyond the
  // inserted columns keep it.
  for (SettingIdentifier& ro : m_aoColumns) ro = PrAt({DM::FEAT_ANY});
}

void UIPhonebookRecipientsMolecule::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIPhonebookRecipientsMolecule dump");
  dumpFrame("UIPhonebookRecipientsMolecule", __FILE__, DebugMessageCategories::guidll, nullptr,
            {static_cast<const UIMessageHandler*>(m_apoList.get()), static_cast<const UIMessageHandler*>(m_apoEdit.get())});
}

void UIPhonebookRecipientsMolecule::setLocation(POINT ptLocation) {
  UIListMoleculeSupport::setPosition(m_location, m_apoList.get(), ptLocation);
}

int UIPhonebookRecipientsMolecule::needsToExist() { return 1; }

// The order matters: readPrinterAddress looks the printer up by name and supplies the port name
// that the directory object is then initialized with. A failure there is shown but does not keep
// the list from being built.
void UIPhonebookRecipientsMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT, UIToolTips* pToolTips) {
  m_hwndParent = hwndParent;
  UIListMoleculeSupport::initializePhonebooks(m_pFeatureServices, m_oPersonal, m_oShared, m_csPrinterName,
                                              u"UIPhonebookRecipientsMolecule::initialize", hwndParent);
  m_vEntries.clear();
  readPrinterAddress();
  try {
    m_oLDAP.Initialize(hwndParent, m_csPrinterName, m_csPortName);
  } catch (const std::exception& e) {
    PrShowException(&e, u"UIPhonebookRecipientsMolecule::initialize", hwndParent);
  } catch (...) {
    PrShowException(nullptr, u"UIPhonebookRecipientsMolecule::initialize", hwndParent);
  }
  // The list takes this id and the filter edit the next one; handleMessage compares the list's
  // notifications with it.
  if (m_pControlIdGenerator != nullptr)
    m_iControlId = m_iKind == kiKindEmail
                       ? m_pControlIdGenerator->getBaseControlId(
                             DM::FEAT_PRIV_ZEVOZE_EMAIL_CONFIRMATION_EMAIL_COL, kiKindEmail, -1, -1)
                       : m_pControlIdGenerator->getBaseControlId(DM::FEAT_RECIPIENTS_COL, kiKindFax, -1, -1);
  // Without these pointers neither the edit nor the list is created, which is why the other
  // methods test m_apoEdit and m_apoList before use.
  if (m_pMoleculeData == nullptr || m_pServices == nullptr || m_pFeatureServices == nullptr) return;
  for (const auto& krap : m_pMoleculeData->getControls()) {
    if (krap->getKind() == kPrEditKind) {
      m_pEditData = krap.get();
      m_apoEdit = std::make_unique<UIEditControl>(hwndParent, m_iControlId + 1, *m_pServices, hFont, POINT{5, 25},
                                                  SIZE{177, 12}, static_cast<DWORD>(ES_MULTILINE | ES_AUTOHSCROLL), 0u,
                                                  64u, CXString(), true);
      showFilterPrompt();
      continue;
    }
    if (krap->getKind() != kPrListKind) {
      reportUnknownControl(u"UIPhonebookRecipientsMolecule");
      continue;
    }
    m_pListData = krap.get();
    m_apoList = std::make_unique<UIListViewControl>(hwndParent, m_iControlId, *m_pServices, hFont,
                                                    POINT{m_location.x, m_location.y - 9}, SIZE{m_width, 57}, true,
                                                    pToolTips, 0, false);
    const auto* kpList = static_cast<const UIListViewRecord*>(krap->record().pKindRecord);
    CXString csValueName = PrColumnValueName();
    const std::vector<CXString> kvWidths =
        UITableDataUtility::LoadColumnData(csValueName, OrdanUtilities::ConvertPrinterNameToRegistryKey(m_csPrinterName, nullptr));
    // Widths saved for another set of columns would fit none of them.
    const bool kfSaved = kpList != nullptr && static_cast<int>(kvWidths.size()) == kpList->iColumnCount;
    // i walks the described columns and iColumn counts those inserted, so an unsupported column
    // leaves no gap. With the third of five unsupported, the fourth (i = 3) becomes list column 2,
    // and m_aoColumns[2] holds its feature. As iColumn never passes i, the saved widths are read
    // within their size.
    int iColumn = 0;
    for (int32_t i = 0; kpList != nullptr && i < kpList->iColumnCount && iColumn < kiColumns; ++i) {
      const UIListColumnRecord& krColumn = kpList->pColumns[i];
      const SettingIdentifier koFeature =
          makeSettingIdentifierFromReference(m_pFeatureServices->GetFeatures(), krColumn.feature);
      if (m_pFeatureServices->IsFeatureSupported(koFeature, true)) {
        // -1 is passed when no matching set of widths was saved; the described width, raised to at
        // least 0, goes along as well.
        const int kiWidth = kfSaved ? PrWidth(kvWidths[static_cast<size_t>(iColumn)]) : -1;
        m_apoList->insertColumn(iColumn, kiWidth, UIDecodeTextField(krColumn.title),
                                static_cast<unsigned int>(std::max(krColumn.iWidth, 0)));
        m_aoColumns[iColumn] = koFeature;
        ++iColumn;
      } else if (static_cast<int>(koFeature.GetLeafFeatureEnum()) == DM::FEAT_RECIPIENT_MAILBOX_NUMBER) {
        // From here on mailbox numbers are neither read from the job's recipients nor written to
        // them or to the details dialog.
        m_fMailboxColumn = false;
      }
    }
    m_apoList->setEnableTooltips(true);
  }
}

// The collection for this object's kind. Loading, counting, adding and observing all go through
// it, so they cannot drift apart.
SettingIdentifier UIPhonebookRecipientsMolecule::collection() const {
  return m_iKind == kiKindEmail ? PrAt({DM::FEAT_PRIV_ZEVOZE_EMAIL_CONFIRMATION_EMAIL_COL})
                                : PrAt({DM::FEAT_FAX_OUT_COL, DM::FEAT_RECIPIENTS_COL});
}

// Registering and unregistering walk the same tables with the same priorities, so each
// registration made is also taken back. A new event or feature belongs in the tables, not in one
// of the branches.
void UIPhonebookRecipientsMolecule::observe(bool fRegister) {
  if (m_pFeatureServices == nullptr) return;
  for (int i : kaiPrEvents) {
    const EventId koEvent(static_cast<DM::EventEnum>(i));
    if (fRegister)
      m_pFeatureServices->RegisterObserver(*this, koEvent, DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
    else
      m_pFeatureServices->UnregisterObserver(*this, koEvent, DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  }
  const SettingsInstanceId koCurrent(DM::SETTINGS_CURRENT);
  SettingIdentifier oCollection = collection();
  // The wildcard under the collection asks for changes inside the recipients; ProcessNotification
  // takes leaves it does not otherwise know as such changes.
  oCollection.PushFeature(DM::FEAT_ANY);
  const SettingIdentifier kaoFeatures[] = {PrAt({DM::FEAT_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS}),
                                           PrAt({DM::FEAT_ZEVOZE_ADD_DUPLICATE_RECIPIENTS_PROMPT}),
                                           oCollection, PrAt({DM::FEAT_PRIV_UI_ZEVOZE_LDAP_STATUS})};
  for (const SettingIdentifier& ko : kaoFeatures) {
    if (fRegister)
      m_pFeatureServices->RegisterObserver(*this, koCurrent, ko, DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
    else
      m_pFeatureServices->UnregisterObserver(*this, koCurrent, ko, DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  }
}

// The first load is done by hand because observing starts only after it. The default phonebook
// written just below is therefore picked up by UpdatePhonebookView directly, not through a
// notification.
void UIPhonebookRecipientsMolecule::activate() {
  if (m_pFeatureServices == nullptr) return;
  ValueId oDefault;
  if (m_pFeatureServices->IsFeatureSupported(PrAt({DM::FEAT_PRIV_UI_ZEVOZE_DEFAULT_PHONEBOOK_OPTIONS}),
                                             true) &&
      m_pFeatureServices->GetOptionFeature(PrAt({DM::FEAT_PRIV_UI_ZEVOZE_DEFAULT_PHONEBOOK_OPTIONS}))
          .GetValue(oDefault, DM::E_UNSUPPORTED_OK)) {
    // Default and current choice are separate enumerations, so a default is translated pair by
    // pair; a value without a pair leaves the current choice alone.
    static constexpr std::pair<int, int> kaChoices[] = {
        {DM::VAL_PRIV_UI_ZEVOZE_DEFAULT_PHONEBOOK_OPTIONS_DEFAULT_PHONEBOOK_LDAP, DM::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS_PHONEBOOK_LDAP},
        {DM::VAL_PRIV_UI_ZEVOZE_DEFAULT_PHONEBOOK_OPTIONS_DEFAULT_PHONEBOOK_PERSONAL, DM::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS_PHONEBOOK_PERSONAL},
        {DM::VAL_PRIV_UI_ZEVOZE_DEFAULT_PHONEBOOK_OPTIONS_DEFAULT_PHONEBOOK_SHARED, DM::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS_PHONEBOOK_SHARED},
        {DM::VAL_PRIV_UI_ZEVOZE_DEFAULT_PHONEBOOK_OPTIONS_DEFAULT_PHONEBOOK_DEVICE, DM::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS_PHONEBOOK_DEVICE}};
    for (const auto& [kiDefault, kiChoice] : kaChoices)
      if (static_cast<int>(oDefault.GetValueEnum()) == kiDefault)
        m_pFeatureServices->GetOptionFeature(PrAt({DM::FEAT_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS}))
            .SetValue(ValueId(static_cast<DM::tagValueEnum>(kiChoice)), true, false);
  }
  LoadRecipientsFromSettings();
  UpdatePhonebookView();
  UpdateRecipientCounts();
  observe(true);
  // The directory's check answers the parent window from its own thread.
  m_oLDAP.CheckLDAPSettings();
  // Reads the status as it stands now. The outcome of the check just started arrives later, as a
  // window message.
  readLdapStatus();
  // When the feature cannot be read, m_fDuplicatePrompt keeps the value it had.
  bool fPrompt = true;
  if (m_pFeatureServices->GetBooleanFeature(PrAt({DM::FEAT_ZEVOZE_ADD_DUPLICATE_RECIPIENTS_PROMPT}))
          .GetValue(fPrompt, DM::E_UNSUPPORTED_OK))
    m_fDuplicatePrompt = fPrompt;
  m_pFeatureServices->ProcessEvent(kPrObtainRegistry);
}

void UIPhonebookRecipientsMolecule::deactivate() { observe(false); }

// Reads the chosen source anew, replaces the entries and rebuilds the list. It serves activation,
// the filter timer, a change of source and the update event, and m_csFilter must be set before the
// call. A source that is not personal, shared or device is treated as the directory.
void UIPhonebookRecipientsMolecule::UpdatePhonebookView() {
  ValueId oSource;
  if (m_pFeatureServices != nullptr)
    m_pFeatureServices->GetOptionFeature(PrAt({DM::FEAT_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS}))
        .GetValue(oSource, DM::E_UNSUPPORTED_OK);
  m_iSource = static_cast<int>(oSource.GetValueEnum());
  if (m_iSource == DM::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS_PHONEBOOK_PERSONAL) {
    LoadPhonebook(m_oPersonal, DM::FEAT_PRIV_UI_ZEVOZE_PERSONAL_PHONEBOOK);
    m_fFilterVisible = true;
  } else if (m_iSource == DM::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS_PHONEBOOK_SHARED) {
    LoadPhonebook(m_oShared, DM::FEAT_PRIV_UI_ZEVOZE_SHARED_PHONEBOOK);
    m_fFilterVisible = true;
  } else if (m_iSource == DM::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS_PHONEBOOK_DEVICE) {
    // The address the device reports over its own connection is preferred; failing that, the one
    // found through the printer's port is used.
    CXString csAddress;
    if (m_pFeatureServices != nullptr &&
        m_pFeatureServices->IsFeatureSupported(PrAt({DM::FEAT_DEVICE_BIDI_IP_ADDRESS}), true) &&
        m_pFeatureServices->GetStringFeature(PrAt({DM::FEAT_DEVICE_BIDI_IP_ADDRESS}))
            .GetValue(csAddress, DM::E_UNSUPPORTED_OK))
      m_csDeviceAddress = csAddress;
    else
      readPrinterAddress();
    // The address book is read from the device unless the product data has an entry under this
    // key; with an entry the list stays empty.
    if (m_pProductData == nullptr || m_pProductData->GetInfo(CXString(u"Qlnk_SUPPORT")).IsBlank())
      LoadSkelbyAddressBook(m_csDeviceAddress);
    else
      m_vEntries.clear();
    m_fFilterVisible = true;
  } else {
    // The directory lists nothing until a search.
    m_vEntries.clear();
    m_fFilterVisible = false;
  }
  // The old rows carry indexes into the entries just replaced, so they have to go before they can
  // be used again.
  if (m_apoList) RefreshPhonebookList();
  if (m_apoEdit && m_apoEdit->getHwnd() != nullptr) {
    // The filter works on the phonebooks read as a whole. Focus returns to the edit after the
    // reload, so that typing can go on.
    m_apoEdit->setShow(m_fFilterVisible);
    SetFocus(m_apoEdit->getHwnd());
  }
}

// The filter is applied during the load, so an empty result under a filter says nothing about the
// book itself. That is why only an empty load without a filter disables the edit.
bool UIPhonebookRecipientsMolecule::LoadPhonebook(PhonebookDB& roBook, int iPathFeature) {
  const bool kfOpened =
      UIListMoleculeSupport::loadPhonebook(m_pFeatureServices, PrAt({iPathFeature}), roBook, m_csFilter, m_vEntries,
                                           u"UIPhonebookRecipientsMolecule::LoadPhonebook", m_hwndParent);
  // An empty book has nothing to filter.
  if (kfOpened && m_csFilter.IsEmpty() && m_vEntries.empty() && m_apoEdit) m_apoEdit->setEnable(false);
  return kfOpened;
}

void UIPhonebookRecipientsMolecule::showFilterPrompt() {
  if (!m_apoEdit || m_apoEdit->getHwnd() == nullptr) return;
  const HWND khwnd = m_apoEdit->getHwnd();
  SetWindowTextW(khwnd, PrText(kPrFilterPrompt).GetLpcwstr());
  // Selects the whole prompt, so that the first character typed replaces it instead of being added
  // to it.
  SendMessageW(khwnd, EM_SETSEL, 0, -1);
  SendMessageW(khwnd, kPrLineScroll, 0, 1);
}

// An empty printer name leaves the port name and device address as they were. A std::exception
// from the lookup goes to the debug log without a message box.
void UIPhonebookRecipientsMolecule::readPrinterAddress() {
  if (m_csPrinterName.IsEmpty()) return;
  // A printer the spooler does not know has no port: the list still opens.
  try {
    Printer oPrinter(m_csPrinterName.GetLpcwstr(), false);
    oPrinter.GetPrinterPort(m_csPortName);
    oPrinter.GetCurrentPrinterIPOrHost(m_csDeviceAddress, nullptr);
  } catch (const std::exception& e) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"No port for the printer: %s", CXString(e.what()).GetLpcwstr());
  }
}

// Turns the typed filter into lower-case wildcard patterns. " Ann  Lee " is trimmed, its double
// blank reduced, the blank turned into "*" and a "*" added, which gives the one pattern
// "ann*lee*". An empty filter gives just "*". Tabs inside the text are not replaced and so split
// it into several patterns.
std::vector<std::u16string> UIPhonebookRecipientsMolecule::MakeDeviceFilterPatterns(const CXString& krcsFilter) {
  std::u16string str(krcsFilter.GetLpcwstr());
  const auto kfnBlank = PrIsBlank;
  while (!str.empty() && kfnBlank(str.front())) str.erase(str.begin());
  while (!str.empty() && kfnBlank(str.back())) str.pop_back();
  // Each pass takes one blank out of a pair, so a run of blanks shrinks to one and yields a single
  // "*".
  for (size_t n; (n = str.find(u"  ")) != std::u16string::npos;) str.erase(n, 1);
  for (char16_t& c : str)
    if (c == u' ') c = u'*';
  // The closing "*" makes a pattern match beginnings: "an" becomes "an*", which fits "anna".
  if (str.empty() || str.back() != u'*') str += u'*';
  CXString cs(str.c_str());
  cs.MakeLower();
  return PrSplitWords(cs.GetLpcwstr());
}

// Replaces the entries with the device's address book, filtered by name. The result is false only
// when the device answered with a status other than 0; a device that is not ready, or an exception
// before the answer, gives true with an empty list.
bool UIPhonebookRecipientsMolecule::LoadSkelbyAddressBook(const CXString& krcsDeviceAddress) {
  m_vEntries.clear();
  bool fFinished = false;
  bool fResult = true;
  try {
    XSkelby oDevice(krcsDeviceAddress.GetLpcwstr(), true);
    // A device that is not ready gives an empty list without a message.
    if (!oDevice.IsReady()) return true;
    const bool kfPassword = oDevice.IsPasswordRequired();
    CActivityIndicator oIndicator(m_hwndParent, 0, nullptr);
    oIndicator.StartActivity(PrText(3767), CXString(), 100, 200);
    if (kfPassword && m_pFeatureServices != nullptr) {
      // The passcode goes to the device only; it is never written out.
      CXString csPasscode;
      m_pFeatureServices->GetStringFeature(PrAt({DM::FEAT_PRIV_UI_ZEVOZE_PASSCODE}))
          .GetValue(csPasscode, DM::E_UNSUPPORTED_OK);
      oDevice.SetPassword(csPasscode.GetLpcwstr());
    }
    std::vector<plat::DeviceFaxAddress> vDevice;
    int iStatus = 0;
    // Makes up to three attempts while the device is busy, with five seconds between them, so the
    // calling thread may sleep for ten seconds. The test for the third attempt avoids a useless
    // last wait.
    for (int iAttempt = 1; iAttempt <= 3; ++iAttempt) {
      iStatus = static_cast<int>(oDevice.GetDeviceFaxAddressBook(vDevice));
      if (iStatus != kPrDeviceBusy || iAttempt == 3) break;
      Sleep(5000);
    }
    oIndicator.StopActivity(true);
    // From here on an exception no longer hides the device's status, because the final return then
    // uses fResult.
    fFinished = true;
    fResult = iStatus == 0;
    if (!fResult || vDevice.empty()) return fResult;
    const std::vector<std::u16string> kvPatterns = MakeDeviceFilterPatterns(m_csFilter);
    // Without a filter the word comparison is skipped altogether. With one, an entry whose name
    // has no words cannot pass.
    const bool kfAll = kvPatterns.size() == 1 && kvPatterns[0] == u"*";
    for (const plat::DeviceFaxAddress& kr : vDevice) {
      if (!kfAll) {
        CXString csName(kr.strName.c_str());
        csName.MakeLower();
        const std::vector<std::u16string> kvWords = PrSplitWords(csName.GetLpcwstr());
        // One word of the name matching one of the patterns is enough.
        bool fPass = false;
        for (const std::u16string& krPattern : kvPatterns)
          for (const std::u16string& krWord : kvWords) fPass = fPass || WildcardMatch(krPattern.c_str(), krWord.c_str());
        if (!fPass) continue;
      }
      // The braces initialize the record, so the fields the device does not supply, such as its
      // kind, do not hold stray values.
      auto apo = OdqSharedPtr<FAX_RECIPIENT>(new FAX_RECIPIENT{});
      PrCopy(apo->szName, CXString(kr.strName.c_str()));
      PrCopy(apo->szFaxNumber, CXString(kr.strFaxNumber.c_str()));
      PrCopy(apo->szOrganization, CXString(kr.strOrganization.c_str()));
      PrCopy(apo->szVoiceNumber, CXString(kr.strVoiceNumber.c_str()));
      PrCopy(apo->szEmail, CXString(kr.strEmail.c_str()));
      apo->dwMailbox = kr.dwMailbox;
      m_vEntries.push_back(apo);
    }
  } catch (const std::exception& e) {
    PrShowException(&e, u"UIPhonebookRecipientsMolecule::LoadSkelbyAddressBook", m_hwndParent);
  } catch (...) {
    PrShowException(nullptr, u"UIPhonebookRecipientsMolecule::LoadSkelbyAddressBook", m_hwndParent);
  }
  return fFinished ? fResult : true;
}

// Rebuilds the rows from m_vEntries with redrawing switched off, so that a long book does not
// flicker row by row. The selection is lost, hence the new counts at the end.
void UIPhonebookRecipientsMolecule::RefreshPhonebookList(bool fSingleSelection) {
  if (!m_apoList) return;
  const HWND khwnd = m_apoList->ListViewBase::getWindow();
  SendMessageW(khwnd, WM_SETREDRAW, FALSE, 0);
  // The style is set or removed on each rebuild, so a list limited to one selection for a
  // directory search does not stay so for the next source.
  const LONG_PTR klStyle = GetWindowLongPtrW(khwnd, GWL_STYLE);
  SetWindowLongPtrW(khwnd, GWL_STYLE,
                    fSingleSelection ? (klStyle | LVS_SINGLESEL) : (klStyle & ~static_cast<LONG_PTR>(LVS_SINGLESEL)));
  m_apoList->deleteAllData();
  for (size_t n = 0; n < m_vEntries.size(); ++n) {
    const OdqSharedPtr<FAX_RECIPIENT>& krapo = m_vEntries[n];
    // Entries without a name get no row, so row numbers and indexes can differ. If entry 2 has no
    // name, entry 3 stands in row 2 but still carries the parameter 3; use the parameter, not the
    // row, to find an entry.
    if (!krapo || krapo->szName[0] == 0) continue;
    const int kiRow = m_apoList->insertRowLparam(static_cast<LONGLONG>(n), 0);
    UIListMoleculeSupport::fillRecipientRow(*m_apoList, kiRow, *krapo, m_aoColumns, kiColumns);
  }
  // Switching redraw on again does not itself repaint what changed meanwhile, so the window is
  // invalidated as well.
  SendMessageW(khwnd, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(khwnd, nullptr, TRUE);
  UpdateRecipientCounts();
}

// Publishes the number of rows, the number selected and whether the selection is a single group as
// features of the molecule's context.
void UIPhonebookRecipientsMolecule::UpdateRecipientCounts() {
  if (!m_apoList || m_pFeatureServices == nullptr) return;
  const ListOfFeaturesRef koContext = getContext();
  const auto write = [&koContext](int iFeature, int iCount, bool fAlways) {
    IntegerFeatureRef oCount = koContext.GetIntegerFeatureFromContext(PrAt({iFeature}));
    int iNow = 0;
    // An unchanged count is not written again, which spares needless change notifications. A value
    // that cannot be read is written, and fAlways skips the comparison.
    if (fAlways || !oCount.GetValue(iNow, DM::E_UNSUPPORTED_OK) || iNow != iCount) oCount.SetValue(iCount);
  };
  const int kiSelected = m_apoList->getSelectedItemCount();
  bool fGroup = false;
  // The group count is 1 only if exactly one row is selected and it is a group; several selected
  // groups give 0.
  if (kiSelected == 1) {
    const LONGLONG kll = m_apoList->getItemParamSelection(0);
    if (kll >= 0 && static_cast<size_t>(kll) < m_vEntries.size() && m_vEntries[static_cast<size_t>(kll)]) {
      const int kiKind = m_vEntries[static_cast<size_t>(kll)]->iKind;
      fGroup = kiKind == DM::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_PERSONAL_GROUP ||
               kiKind == DM::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_SHARED_GROUP;
    }
  }
  write(DM::FEAT_PRIV_UI_PHONEBOOK_RECIPIENTS_ITEM_COUNT, m_apoList->getItemCount(), false);
  write(DM::FEAT_PRIV_UI_PHONEBOOK_GROUP_SELECTION_COUNT, fGroup ? 1 : 0, true);
  write(DM::FEAT_PRIV_UI_PHONEBOOK_RECIPIENTS_SELECTION_COUNT, kiSelected, false);
}

// Each path returns false, also for the messages acted upon here.
bool UIPhonebookRecipientsMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  switch (krMessage.message) {
    case WM_COMMAND:
      if (HIWORD(krMessage.wParam) != EN_CHANGE) return false;
      // A change that comes while the gate is closed or the filter hidden is not taken as a
      // filter; it merely opens the gate for the next one. Setting the timer again under the same
      // id restarts its second, so quick typing leads to one reload.
      if (m_apoEdit && m_fEditGate && m_fFilterVisible) {
        m_csFilter = m_apoEdit->getText();
        // The list follows a second after the last keystroke.
        SetTimer(krMessage.hwnd, kPrFilterTimer, 1000, nullptr);
      } else {
        m_fEditGate = true;
      }
      return false;
    case WM_TIMER: {
      // A window timer repeats until it is killed, so it is stopped first to make the reload
      // happen once.
      KillTimer(krMessage.hwnd, kPrFilterTimer);
      const HCURSOR khPrevious = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
      UpdatePhonebookView();
      SetCursor(khPrevious);
      return false;
    }
    // The answers of the directory check are passed on as events, so that other parts of the
    // interface can follow them too.
    case kPrLdapReachable:
      if (m_pFeatureServices != nullptr) m_pFeatureServices->ProcessEvent(kPrEvEnableLdap);
      return false;
    case kPrLdapUnreachable:
      if (m_pFeatureServices != nullptr) m_pFeatureServices->ProcessEvent(kPrEvDisableLdap);
      return false;
    default:
      break;
  }
  // Only notifications from this molecule's own list are of interest below; the parent window
  // receives those of its other controls as well.
  if (krMessage.message != WM_NOTIFY || krMessage.lParam == 0 || !m_apoList) return false;
  const auto* kpHeader = reinterpret_cast<const NMHDR*>(krMessage.lParam);
  if (kpHeader->hwndFrom != m_apoList->ListViewBase::getWindow()) return false;
  // A double click beside the rows reports item -1 and must not open the details.
  if (kpHeader->code == NM_DBLCLK && reinterpret_cast<const NMITEMACTIVATE*>(kpHeader)->iItem >= 0)
    ProcessPhonebookPropertiesEvent();
  // Selecting by mouse, by keyboard or from code ends up here, which keeps the published counts in
  // line with the list.
  if (static_cast<int>(kpHeader->idFrom) == m_iControlId && kpHeader->code == LVN_ITEMCHANGED) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"List View selection changed");
    UpdateRecipientCounts();
  }
  return false;
}

// Events and feature changes arrive through the same call. An event is dealt with and the method
// returns; a bundle is walked to its end, since it may hold several unrelated changes.
void UIPhonebookRecipientsMolecule::ProcessNotification(const INotification& kroNotification, unsigned int) {
  if (const auto* kpEvent = dynamic_cast<const EventNotification*>(&kroNotification); kpEvent != nullptr) {
    switch (static_cast<int>(kpEvent->GetEventId().GetEventEnum())) {
      case kPrEvAddFromPhonebook:
        ProcessAddFromPhonebookEvent();
        break;
      case kPrEvUpdateView:
        UpdatePhonebookView();
        break;
      case kPrEvSearch:
        ProcessSearchPhonebookEvent();
        break;
      default:
        break;
    }
    return;
  }
  const auto* kpBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpBundle == nullptr) return;
  // However many recipient fields a bundle reports, the job's recipients are loaded once for it.
  // Adding one recipient alone sets an id and five texts.
  bool fCollection = false;
  for (NotificationBundleIterator it = kpBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kp = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kp == nullptr) continue;
    const int kiSettings = kp->GetSettingsInstanceId().GetSettingsEnum();
    if (kiSettings == DM::SETTINGS_CAPABILITIES) {
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"Change to special pages capabilities");
      // A change of capabilities rebuilds the rows from the entries already held, without reading
      // the phonebook again.
      if (m_apoList) RefreshPhonebookList();
      continue;
    }
    if (kiSettings != DM::SETTINGS_CURRENT) continue;
    const int kiLeaf = static_cast<int>(kp->GetSettingIdWithContext().GetLeafFeatureEnum());
    if (kiLeaf == DM::FEAT_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS) {
      // The filter is emptied before the view is loaded; otherwise text typed for the old source
      // would narrow the new one.
      m_csFilter.Empty();
      UpdatePhonebookView();
      if (m_pFeatureServices->IsFeatureSupported(PrAt({DM::FEAT_PRIV_UI_FAX_PHONEBOOK_SEARCH_MSG}),
                                                 true))
        m_pFeatureServices->GetStringFeature(PrAt({DM::FEAT_PRIV_UI_FAX_PHONEBOOK_SEARCH_MSG}))
            .SetValue(CXString());
      if (m_apoEdit) {
        // The gate is closed before the prompt goes in, so that a change notice following it is
        // not taken as a filter.
        m_fEditGate = false;
        showFilterPrompt();
        if (m_apoEdit->getHwnd() != nullptr) SetFocus(m_apoEdit->getHwnd());
      }
    } else if (kiLeaf == DM::FEAT_ZEVOZE_ADD_DUPLICATE_RECIPIENTS_PROMPT) {
      bool f = true;
      if (m_pFeatureServices->GetBooleanFeature(PrAt({DM::FEAT_ZEVOZE_ADD_DUPLICATE_RECIPIENTS_PROMPT}))
              .GetValue(f, DM::E_UNSUPPORTED_OK))
        m_fDuplicatePrompt = f;
    } else if (kiLeaf == DM::FEAT_PRIV_UI_ZEVOZE_LDAP_STATUS) {
      readLdapStatus();
    } else if (!fCollection) {
      // The other observed features are handled above, so what is left is a change within the
      // recipient collection.
      fCollection = true;
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"Zevoze Recipient Collection");
      LoadRecipientsFromSettings();
    }
  }
}

// Returns the answer of MessageBoxW, which callers compare with IDNO. The sound follows the icon
// in uType: a question sounds as one, everything else as an exclamation.
int UIPhonebookRecipientsMolecule::messageBox(const CXString& krcsText, int iCaption, UINT uType) const {
  MessageBeep((uType & MB_ICONMASK) == MB_ICONQUESTION ? MB_ICONQUESTION : MB_ICONEXCLAMATION);
  const UINT kuRtl = TextResourceLoader::IsRightToLeftLanguage() ? MB_RTLREADING : 0u;
  return MessageBoxW(m_hwndParent, krcsText.GetLpcwstr(), PrText(iCaption).GetLpcwstr(), uType | kuRtl);
}

// Rebuilds the copy of the job's recipients from nothing, so removed ones disappear too. When the
// collection is unsupported or unspecified the copy ends up empty.
void UIPhonebookRecipientsMolecule::LoadRecipientsFromSettings() {
  m_vJobRecipients.clear();
  if (m_pFeatureServices == nullptr || !m_pFeatureServices->IsFeatureSupported(collection(), true)) return;
  const ListOfValuesRef koList = m_pFeatureServices->GetListOfValues(collection());
  if (!koList.IsSpecified()) return;
  const unsigned int kuiCount = koList.GetNumItems();
  for (unsigned int ui = 0; ui < kuiCount; ++ui) {
    const ListOfFeaturesRef koItem = koList.GetListOfFeatures(ui);
    auto apo = OdqSharedPtr<FAX_RECIPIENT>(new FAX_RECIPIENT{});
    apo->sId = static_cast<int16_t>(PrInteger(koItem, DM::FEAT_PRIV_UI_ZEVOZE_RECIPIENT_ID));
    PrCopy(apo->szName, PrString(koItem, DM::FEAT_RECIPIENT_NAME));
    PrCopy(apo->szFaxNumber, PrString(koItem, DM::FEAT_DESTINATION_URI));
    PrCopy(apo->szOrganization, PrString(koItem, DM::FEAT_RECIPIENT_ORGANIZATION));
    PrCopy(apo->szVoiceNumber, PrString(koItem, DM::FEAT_RECIPIENT_VOICE_PHONE_NUMBER));
    PrCopy(apo->szEmail, PrString(koItem, DM::FEAT_RECIPIENT_EMAIL_ADDRESS));
    // A negative mailbox is raised to 0 before the conversion to unsigned, where -1 would become
    // 4294967295.
    if (m_fMailboxColumn)
      apo->dwMailbox =
          static_cast<uint32_t>(std::max(PrInteger(koItem, DM::FEAT_RECIPIENT_MAILBOX_NUMBER), 0));
    m_vJobRecipients.push_back(apo);
  }
}

// Both the name and the fax number or email address must agree, so two people sharing a number are
// not duplicates. The comparison uses m_vJobRecipients as last loaded. With the prompt switched
// off nothing counts as a duplicate.
bool UIPhonebookRecipientsMolecule::IsDuplicateRecipient(const CXString& krcsName, const CXString& krcsSecond) const {
  if (!m_fDuplicatePrompt) return false;
  for (const OdqSharedPtr<FAX_RECIPIENT>& krapo : m_vJobRecipients) {
    if (!krapo) continue;
    const LPCWSTR kpszSecond = m_iKind == kiKindEmail ? krapo->szEmail : krapo->szFaxNumber;
    if (krcsName.Compare(krapo->szName) == 0 && krcsSecond.Compare(kpszSecond) == 0) return true;
  }
  return false;
}

// Puts the shared recipient record back to a blank personal entry. The id -1 marks it as belonging
// to no stored record, and the flag for adding it to the personal phonebook is cleared.
void UIPhonebookRecipientsMolecule::ResetRecipientEntry() {
  if (m_pFeatureServices == nullptr) return;
  const ListOfFeaturesRef koScratch =
      m_pFeatureServices->GetListOfFeatures(PrAt({DM::FEAT_PRIV_UI_RECIPIENT_COL}));
  koScratch.GetIntegerFeatureFromContext(PrAt({DM::FEAT_PRIV_UI_ZEVOZE_RECIPIENT_ID})).SetValue(-1);
  koScratch.GetOptionFeatureFromContext(PrAt({DM::FEAT_PRIV_UI_ZEVOZE_RECIPIENT_TYPE}))
      .SetValue(ValueId(DM::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_PERSONAL_ENTRY), true, false);
  for (int i : kaiPrTexts) koScratch.GetStringFeatureFromContext(PrAt({i})).SetValue(CXString());
  m_pFeatureServices->GetBooleanFeature(PrAt({DM::FEAT_PRIV_UI_FAX_ADD_TO_PERSONAL_PHONEBOOK}))
      .SetValue(false);
}

// Returns an upper bound for the rows to take. With a limit of 100 and 95 present, 5 selected rows
// fit and the limit itself, 100, is returned; 10 rows do not fit, so the user is told and 5 is
// returned. A limit that cannot be read counts as 0 and admits nothing.
int UIPhonebookRecipientsMolecule::GetAllowedRecipientCount(int iSelected) {
  if (m_pFeatureServices == nullptr) return 0;
  int iLimit = 0;
  m_pFeatureServices->GetIntegerFeature(PrAt({DM::FEAT_MAX_RECIPIENTS_COL_SUPPORTED}))
      .GetValue(iLimit, DM::E_UNSUPPORTED_OK);
  int iCurrent = 0;
  if (m_pFeatureServices->IsFeatureSupported(collection(), true))
    iCurrent = static_cast<int>(m_pFeatureServices->GetListOfValues(collection()).GetNumItems());
  // The sum is made in 64 bits, so large counts cannot overflow it; reaching the limit exactly is
  // still allowed.
  if (static_cast<long long>(iSelected) + iCurrent <= iLimit) return iLimit;
  // A collection already over its limit takes nothing, never a negative count.
  const int kiFree = std::max(iLimit - iCurrent, 0);
  messageBox(CXString::FormatString(PrText(3417).GetLpcwstr(), iSelected, iLimit, kiFree), 4027,
             MB_OK | MB_ICONEXCLAMATION);
  return kiFree;
}

// Collects the selected entries up to the allowed number and adds them in one transaction. A group
// counts as one row here; AddRecipients checks the room for its members.
void UIPhonebookRecipientsMolecule::ProcessAddFromPhonebookEvent() {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"User hit Add Recipient button");
  if (m_pFeatureServices == nullptr || !m_apoList) return;
  try {
    const int kiSelected = m_apoList->getSelectedItemCount();
    const int kiAllowed = GetAllowedRecipientCount(kiSelected);
    m_vSelection.clear();
    if (kiAllowed <= 0 || m_vEntries.empty()) return;
    ResetRecipientEntry();
    // The selected rows in row order.
    for (int iRow = m_apoList->getSelection(0); iRow >= 0 && static_cast<int>(m_vSelection.size()) < kiAllowed;
         iRow = m_apoList->getSelection(iRow + 1)) {
      // The row's parameter is the index into m_vEntries; an index outside it or an empty entry is
      // passed over and does not use up the allowance.
      const LONGLONG kll = m_apoList->getItemParamSelection(iRow);
      if (kll < 0 || static_cast<size_t>(kll) >= m_vEntries.size()) continue;
      if (m_vEntries[static_cast<size_t>(kll)]) m_vSelection.push_back(m_vEntries[static_cast<size_t>(kll)]);
    }
    CActivityIndicator oIndicator(m_hwndParent, 0, nullptr);
    oIndicator.StartActivity(PrText(205), CXString(), 0, static_cast<UINT>(m_vSelection.size()));
    // AddRecipients reports progress through this pointer. It refers to a local object, so it must
    // be null again before the block is left, also in both handlers below.
    m_pIndicator = &oIndicator;
    m_fLimitReached = false;
    {
      // The steps nest: the transaction is opened, the mass set begun and ended inside it, and the
      // transaction closed last. All recipients are thus written as one change of the settings.
      OdqUniquePtr<TransactionRef> apoTransaction = m_pFeatureServices->GetOpenTransactionRef();
      m_pFeatureServices->BeginMassSet();
      // Works on a copy, because the message boxes shown while adding let other messages through,
      // and another add would clear m_vSelection.
      const FaxRecipientList kvSelection = m_vSelection;
      AddRecipients(kvSelection);
      m_pFeatureServices->EndMassSet();
      if (apoTransaction) apoTransaction->Close(true);
    }
    m_pIndicator = nullptr;
    oIndicator.StopActivity(true);
  } catch (const std::exception& e) {
    m_pIndicator = nullptr;
    PrShowException(&e, u"UIPhonebookRecipientsMolecule::ProcessAddFromPhonebookEvent", m_hwndParent);
  } catch (...) {
    m_pIndicator = nullptr;
    PrShowException(nullptr, u"UIPhonebookRecipientsMolecule::ProcessAddFromPhonebookEvent", m_hwndParent);
  }
}

// Appends recipients to the job's collection and calls itself for the members of a group, so a
// group is stored as its single people. m_fLimitReached is shared by the nested calls: once set,
// the outer lists stop as well. The caller resets it before a new add.
void UIPhonebookRecipientsMolecule::AddRecipients(const FaxRecipientList& krvRecipients) {
  if (m_pFeatureServices == nullptr) return;
  const bool kfEmail = m_iKind == kiKindEmail;
  int iLimit = 0;
  m_pFeatureServices->GetIntegerFeature(PrAt({DM::FEAT_MAX_RECIPIENTS_COL_SUPPORTED}))
      .GetValue(iLimit, DM::E_UNSUPPORTED_OK);
  for (size_t nRecipient = 0; nRecipient < krvRecipients.size(); ++nRecipient) {
    const OdqSharedPtr<FAX_RECIPIENT>& krapo = krvRecipients[nRecipient];
    if (m_fLimitReached) return;
    if (!krapo) continue;
    if (PrIsGroup(*krapo)) {
      PhonebookDB& roBook =
          krapo->iKind == DM::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_PERSONAL_GROUP ? m_oPersonal : m_oShared;
      FaxRecipientList vMembers;
      // The group has to be made current first, since LoadGroupMembers takes no id of its own.
      roBook.SetCurrentGroupId(static_cast<int16_t>(krapo->sId & 0xFFFF));
      roBook.LoadGroupMembers(vMembers);
      // Members count against the same limit as rows: adding stops there.
      const int kiCurrent = static_cast<int>(m_pFeatureServices->GetListOfValues(collection()).GetNumItems());
      // Only members actually present are counted; empty pointers take no room.
      int iMembers = 0;
      for (const auto& krapoMember : vMembers) iMembers += krapoMember ? 1 : 0;
      // With a limit of 100, 98 present and 5 members, the sum of 103 is too much: the message
      // names 2 free places, the list is cut to 2, those are added and the whole add stops.
      if (static_cast<long long>(kiCurrent) + iMembers > iLimit) {
        messageBox(CXString::FormatString(PrText(3417).GetLpcwstr(), iMembers, iLimit, std::max(iLimit - kiCurrent, 0)),
                   4027, MB_OK | MB_ICONEXCLAMATION);
        // The smaller of the two sizes is taken so that resize can only shorten the list.
        vMembers.resize(std::min(vMembers.size(), static_cast<size_t>(std::max(iLimit - kiCurrent, 0))));
        AddRecipients(vMembers);
        m_fLimitReached = true;
        return;
      }
      AddRecipients(vMembers);
      continue;
    }
    if (static_cast<long long>(m_pFeatureServices->GetListOfValues(collection()).GetNumItems()) >= iLimit) {
      // Only a group's members before it can have used up the room.
      const int kiLeft = static_cast<int>(krvRecipients.size() - nRecipient);
      messageBox(CXString::FormatString(PrText(3417).GetLpcwstr(), kiLeft, iLimit, 0), 4027, MB_OK | MB_ICONEXCLAMATION);
      m_fLimitReached = true;
      return;
    }
    // The questions come after the check for room, so the user is not asked about a recipient that
    // could not be added anyway.
    const CXString kcsName(krapo->szName);
    const CXString kcsSecond(kfEmail ? krapo->szEmail : krapo->szFaxNumber);
    // Answering no skips this recipient alone; the rest of the list goes on.
    if (IsDuplicateRecipient(kcsName, kcsSecond) &&
        messageBox(CXString::FormatString(PrText(kfEmail ? 4593 : 4477).GetLpcwstr(), kcsSecond.GetLpcwstr(),
                                          kcsName.GetLpcwstr()),
                   3614, MB_YESNO | MB_ICONQUESTION | MB_SYSTEMMODAL) == IDNO)
      continue;
    if (kfEmail) {
      // A recipient without an address is refused outright, while one with a doubtful address may
      // be kept by the user's answer below.
      if (kcsSecond.IsBlank()) {
        messageBox(PrText(4596), 3864, MB_OK | MB_ICONEXCLAMATION);
        continue;
      }
      if (!OrdanUtilities::IsEmailAddressValid(kcsSecond.GetLpcwstr()) &&
          messageBox(CXString::FormatString(PrText(4594).GetLpcwstr(), kcsSecond.GetLpcwstr()), 4595,
                     MB_YESNO | MB_ICONQUESTION | MB_SYSTEMMODAL) == IDNO)
        continue;
    }
    // The item is created after the last question, so a refused recipient leaves no half-filled
    // item in the collection.
    ListOfFeaturesRef koItem = m_pFeatureServices->GetListOfValues(collection()).CreateListOfFeatures();
    koItem.GetIntegerFeatureFromContext(PrAt({DM::FEAT_PRIV_UI_ZEVOZE_RECIPIENT_ID}))
        .SetValue(krapo->sId);
    for (int i : kaiPrTexts)
      koItem.GetStringFeatureFromContext(PrAt({i})).SetValue(UIListMoleculeSupport::recipientFieldText(*krapo, i));
    if (m_fMailboxColumn)
      koItem.GetIntegerFeatureFromContext(PrAt({DM::FEAT_RECIPIENT_MAILBOX_NUMBER}))
          .SetValue(static_cast<int>(krapo->dwMailbox));
    if (m_pIndicator != nullptr) m_pIndicator->NextActivity();
  }
}

// Stores the column widths under the same value name and printer key that initialize reads them
// from; a change to one must be made to the other.
void UIPhonebookRecipientsMolecule::commitData() {
  if (!m_apoList) return;
  CXString csValueName = PrColumnValueName();
  UITableDataUtility::SaveColumnData(csValueName, m_apoList.get(),
                                     OrdanUtilities::ConvertPrinterNameToRegistryKey(m_csPrinterName, nullptr));
}

// Stops at the first recipient without a fax number or, for the email kind, without an address,
// and tells the user. An empty list of recipients passes.
bool UIPhonebookRecipientsMolecule::validateData() {
  const bool kfEmail = m_iKind == kiKindEmail;
  for (const OdqSharedPtr<FAX_RECIPIENT>& krapo : m_vJobRecipients) {
    if (!krapo) continue;
    if (!CXString(kfEmail ? krapo->szEmail : krapo->szFaxNumber).IsBlank()) continue;
    messageBox(PrText(kfEmail ? 4596 : 1342), 3864, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  return true;
}

// Copies the one selected entry into the shared recipient record and opens the dialog for an entry
// or for a group, which reads it from there.
void UIPhonebookRecipientsMolecule::ProcessPhonebookPropertiesEvent() {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"User hit Details button");
  if (m_pFeatureServices == nullptr || m_pEventProcessor == nullptr || !m_apoList) return;
  if (m_apoList->getSelectedItemCount() != 1 || m_vEntries.empty()) return;
  const LONGLONG kll = m_apoList->getItemParamSelection(0);
  if (kll < 0 || static_cast<size_t>(kll) >= m_vEntries.size() || !m_vEntries[static_cast<size_t>(kll)]) return;
  // Refers straight into m_vEntries. It is not used after a dialog has been shown, when the
  // entries may have been replaced; keep it that way.
  const FAX_RECIPIENT& kro = *m_vEntries[static_cast<size_t>(kll)];
  const ListOfFeaturesRef koScratch =
      m_pFeatureServices->GetListOfFeatures(PrAt({DM::FEAT_PRIV_UI_RECIPIENT_COL}));
  for (int i : kaiPrTexts)
    koScratch.GetStringFeatureFromContext(PrAt({i})).SetValue(UIListMoleculeSupport::recipientFieldText(kro, i));
  if (m_fMailboxColumn) {
    IntegerFeatureRef oMailbox =
        koScratch.GetIntegerFeatureFromContext(PrAt({DM::FEAT_RECIPIENT_MAILBOX_NUMBER}));
    oMailbox.SetValue(static_cast<int>(kro.dwMailbox));
    // 0 stands for no mailbox, so the value is marked unspecified and not offered as a real
    // number.
    if (kro.dwMailbox == 0) oMailbox.SetIsSpecified(false, false);
  }
  if (!PrIsGroup(kro)) {
    IntegerFeatureRef oShown =
        m_pFeatureServices->GetIntegerFeature(PrAt({DM::FEAT_PRIV_UI_FAX_RECIPIENTS_SELECTION_COUNT3}));
    // The count is 1 just while the entry dialog is open and goes back to 0 afterwards.
    oShown.SetValue(1);
    m_pEventProcessor->displayDialog(kPrEntryDialog, m_pFeatureServices->GetFeatures(), m_hwndParent);
    oShown.SetValue(0);
    return;
  }
  // The group molecule opens the group by its record id, not by its row.
  koScratch.GetIntegerFeatureFromContext(PrAt({DM::FEAT_PRIV_UI_ZEVOZE_RECIPIENT_ID}))
      .SetValue(kro.sId & 0xFFFF);
  koScratch.GetOptionFeatureFromContext(PrAt({DM::FEAT_PRIV_UI_ZEVOZE_RECIPIENT_TYPE}))
      .SetValue(ValueId(static_cast<DM::tagValueEnum>(kro.iKind)), true, false);
  CXString csName(kro.szName);
  // Takes off the first and last character that surround a group's name: "[Sales]", seven long,
  // becomes "Sales". A name shorter than two characters becomes empty instead of giving a negative
  // length.
  csName = csName.GetLength() >= 2 ? csName.Mid(1, csName.GetLength() - 2) : CXString();
  StringFeatureRef oGroupName =
      m_pFeatureServices->GetStringFeature(PrAt({DM::FEAT_PRIV_UI_FAX_GROUP_NAME}));
  CXString csKept;
  oGroupName.GetValue(csKept, DM::E_UNSUPPORTED_OK);
  oGroupName.SetValue(csName);
  if (m_pEventProcessor->displayDialog(kPrGroupDialog, m_pFeatureServices->GetFeatures(), m_hwndParent))
    oGroupName.SetValue(csKept);
}

// When the status is unsupported or cannot be read, m_iLdapStatus keeps its last value.
void UIPhonebookRecipientsMolecule::readLdapStatus() {
  if (m_pFeatureServices == nullptr ||
      !m_pFeatureServices->IsFeatureSupported(PrAt({DM::FEAT_PRIV_UI_ZEVOZE_LDAP_STATUS}), true))
    return;
  ValueId oStatus;
  if (m_pFeatureServices->GetOptionFeature(PrAt({DM::FEAT_PRIV_UI_ZEVOZE_LDAP_STATUS}))
          .GetValue(oStatus, DM::E_UNSUPPORTED_OK))
    m_iLdapStatus = static_cast<int>(oStatus.GetValueEnum());
}

// Runs the directory search for the name the user entered, shows the results in a list limited to
// one selection, and reports how many were found.
void UIPhonebookRecipientsMolecule::ProcessSearchPhonebookEvent() {
  if (m_pFeatureServices == nullptr) return;
  CXString csSearch;
  m_pFeatureServices->GetStringFeature(PrAt({DM::FEAT_PRIV_UI_FAX_PHONEBOOK_SEARCH_NAME_LDAP}))
      .GetValue(csSearch, DM::E_UNSUPPORTED_OK);
  CActivityIndicator oIndicator(m_hwndParent, 0, nullptr);
  oIndicator.StartActivity(PrText(3767), CXString(), 100, 200);
  SearchLDAPPhonebook(csSearch);
  if (m_apoList) RefreshPhonebookList(true);
  oIndicator.StopActivity(true);
  // After a cut-off search the message about too many results has already been set; the count must
  // not replace it.
  if (m_fTruncated ||
      !m_pFeatureServices->IsFeatureSupported(PrAt({DM::FEAT_PRIV_UI_FAX_PHONEBOOK_SEARCH_MSG}), true))
    return;
  m_pFeatureServices->GetStringFeature(PrAt({DM::FEAT_PRIV_UI_FAX_PHONEBOOK_SEARCH_MSG}))
      .SetValue(m_iSearchCount != 0 ? CXString::FormatString(PrText(468).GetLpcwstr(), m_iSearchCount)
                                    : PrText(1741));
}

// Checks the connection, publishes its state and fills m_vEntries with the matches. It returns
// early when the directory is unsupported or down, and the entries then stay as they were.
void UIPhonebookRecipientsMolecule::SearchLDAPPhonebook(const CXString& krcsSearch) {
  if (m_pFeatureServices == nullptr ||
      !m_pFeatureServices->IsFeatureSupported(PrAt({DM::FEAT_PRIV_UI_ZEVOZE_LDAP_STATUS}), true))
    return;
  try {
    // activate started the check on another thread; its outcome has to be in before the settings
    // and the connection state are read.
    m_oLDAP.WaitForCheckToEnd();
    m_oLDAP.GetLDAPSettings();
    bool fBidiOff = false;
    if (m_pFeatureServices->IsFeatureSupported(PrAt({DM::FEAT_DEVICE_BIDI_COMMUNICATION}), true)) {
      ValueId oBidi;
      fBidiOff = m_pFeatureServices->GetOptionFeature(PrAt({DM::FEAT_DEVICE_BIDI_COMMUNICATION}))
                     .GetValue(oBidi, DM::E_UNSUPPORTED_OK) &&
                 static_cast<int>(oBidi.GetValueEnum()) == DM::VAL_DEVICE_BIDI_COMMUNICATION_OFF;
    }
    // Enabled needs both a working connection and communication with the device that is not
    // switched off. Where that switch is unsupported or unreadable, it counts as not off.
    m_iLdapStatus = m_oLDAP.IsLDAPConnectionUp() && !fBidiOff
                        ? DM::VAL_PRIV_UI_ZEVOZE_LDAP_STATUS_ENABLED
                        : DM::VAL_PRIV_UI_ZEVOZE_LDAP_STATUS_DISABLED;
    m_pFeatureServices->GetOptionFeature(PrAt({DM::FEAT_PRIV_UI_ZEVOZE_LDAP_STATUS}))
        .SetValue(ValueId(static_cast<DM::tagValueEnum>(m_iLdapStatus)), true, false);
    if (m_iLdapStatus != DM::VAL_PRIV_UI_ZEVOZE_LDAP_STATUS_ENABLED) {
      messageBox(PrText(4466), 4465, MB_OK | MB_ICONEXCLAMATION | MB_SETFOREGROUND);
      return;
    }
    // The search uses an object of its own, made from the same printer and port names, and its
    // connection is tested separately.
    LDAPPhonebook oSearch(nullptr, m_csPrinterName, m_csPortName, 0);
    if (!oSearch.IsLDAPConnectionUp()) return;
    const bool kfMessage =
        m_pFeatureServices->IsFeatureSupported(PrAt({DM::FEAT_PRIV_UI_FAX_PHONEBOOK_SEARCH_MSG}), true);
    if (kfMessage)
      m_pFeatureServices->GetStringFeature(PrAt({DM::FEAT_PRIV_UI_FAX_PHONEBOOK_SEARCH_MSG}))
          .SetValue(PrText(988));
    // The old entries are dropped only now, when a connection for the search exists.
    m_vEntries.clear();
    m_fTruncated = false;
    // A search that finds nothing is tried three times in all, half a second apart; the first
    // positive count ends it.
    for (int iAttempt = 1; iAttempt <= 3; ++iAttempt) {
      m_iSearchCount = oSearch.SearchLDAPPhonebook(krcsSearch, m_vEntries);
      if (m_iSearchCount > 0) {
        // The directory answers one more than its limit when it held more.
        const int kiLimit = oSearch.GetMaxLDAPSearchResults();
        // With a limit of 50, a count of 51 means that more were there: the entries are cut back
        // to 50 and the user is told. Exactly 50 counts as a complete answer.
        m_fTruncated = m_iSearchCount > kiLimit;
        if (m_fTruncated) {
          // The one beyond the limit only tells that there were more.
          if (kiLimit >= 0 && m_vEntries.size() > static_cast<size_t>(kiLimit))
            m_vEntries.resize(static_cast<size_t>(kiLimit));
          if (kfMessage)
            m_pFeatureServices->GetStringFeature(PrAt({DM::FEAT_PRIV_UI_FAX_PHONEBOOK_SEARCH_MSG}))
                .SetValue(PrText(1173));
          messageBox(CXString::FormatString(PrText(3755).GetLpcwstr(), kiLimit, kiLimit), 3605,
                     MB_OK | MB_ICONEXCLAMATION | MB_SETFOREGROUND);
        }
        break;
      }
      if (iAttempt < 3) Sleep(500);
    }
  } catch (const std::exception& e) {
    PrShowException(&e, u"UIPhonebookRecipientsMolecule::SearchLDAPPhonebook", m_hwndParent);
  } catch (...) {
    PrShowException(nullptr, u"UIPhonebookRecipientsMolecule::SearchLDAPPhonebook", m_hwndParent);
  }
}
