// Carries a printer's LAN fax data and preferences into a data model and keeps the model's cover
// sheet watermark choices in step with an INI file. Initialize binds the printer and derives the
// registry key, data file name and persist flags that later calls rely on. The framework
// separately hands over an integrator and feature services, which are held as bare pointers until
// ClearDataModelReferences drops them. Notifications then drive the model: watermark events
// rebuild and select option values, directory events switch one status setting. Methods that
// depend on a stored model pointer test it first and answer false, unspecified or nothing when it
// is null.
#define ORDAN_FILE_CATEGORIES DebugMessageCategories::zevoze
#include "ZevOzeVerticalFeature.h"

#include "ByteBuffer.h"
#include "Crc32.h"
#include "DataCache.h"
#include "DataEncrypter.h"
#include "DataModelFeatureServices.h"
#include "DriverCallScope.h"
#include "ExceptionClasses.h"
#include "FeatureId.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"
#include "PrintDriver.h"
#include "Printer.h"
#include "ProductData.h"
#include "SettingIdentifier.h"
#include "StringFeatureRef.h"
#include "User.h"
#include "ValueId.h"
#include <algorithm>
#include <string>
#include "EventNotification.h"
#include "ICapabilitiesIntegrator.h"
#include "SourceDataIntegratorInterfaces.h"
#include "TextResourceLoader.h"
#include "WatermarkIniApi.h"
#include "AttributeBytesIndexedList.h"
#include "CExtEscape.h"

namespace DM = DataModelIds;

ZevOzeVerticalFeature::ZevOzeVerticalFeature()
    : m_fPersistRecipients(false),
      m_fPersistCoverSheetNotes(false),
      m_fPersistConfirmationEmail(false),
      m_hPrinter(nullptr),
      m_pProductData(nullptr),
      m_ullDriverCapability(0),
      m_eControllerFamily(DM::VAL_UNSPECIFIED),
      m_fWithFaxConstraints(false),
      m_fStartDocumentPost(false),
      m_fVtkqSupport(false),
      m_poIntegrateObserverInterfaces(nullptr),
      m_poSourceDataIntegratorInterfaces(nullptr),
      m_poCurrentSettingsObserverInterfaces(nullptr),
      m_poFeatureServices(nullptr) {}

// Defaulted here and not in the header because the class holds unique_ptr members to CExtEscape
// and AttributeBytesIndexedList, which the header only forward-declares. Deleting them needs the
// complete types that this file includes.
ZevOzeVerticalFeature::~ZevOzeVerticalFeature() = default;

// ---------------------------------------------------------------------------
// The data-source and observer parts.
// ---------------------------------------------------------------------------

void ZevOzeVerticalFeature::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  m_poIntegrateObserverInterfaces = &roObserverInterfaces;
}

void ZevOzeVerticalFeature::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  // Held beyond this call because watermark events arrive later and define new option values
  // through it. The integrator must outlive that use or be dropped with ClearDataModelReferences.
  m_poSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  // Needs Initialize to have run with product data; otherwise the flag is false. Any non-blank
  // text turns it on, whatever the text says.
  m_fVtkqSupport = m_pProductData != nullptr && !m_pProductData->GetInfo(CXString(u"VTKQ_SUPPORT")).IsBlank();
  AddCommonConstraints(roIntegratorInterfaces);
}

void ZevOzeVerticalFeature::AddCommonConstraints(SourceDataIntegratorInterfaces&) {
  // The fax constraints belong to the callers that ask for them; none is stated for the shared part.
  if (!m_fWithFaxConstraints) return;
}

void ZevOzeVerticalFeature::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  m_poCurrentSettingsObserverInterfaces = &roObserverInterfaces;
}

void ZevOzeVerticalFeature::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  // The last services handed over win. They are narrowed to DataModelFeatureServices only where
  // they are used, so another kind of services is accepted here and turned away there.
  m_poFeatureServices = &roFeatureServices;
}

void ZevOzeVerticalFeature::UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  // Compared by address, so a late unregister from an earlier observer cannot drop the one
  // registered after it.
  if (m_poCurrentSettingsObserverInterfaces == &roObserverInterfaces) m_poCurrentSettingsObserverInterfaces = nullptr;
}

// One pointer shared by all instances; while it is null, ProcessNotification does only the shared
// handling.
ZevOzeVerticalFeature::UiNotificationHandler ZevOzeVerticalFeature::s_pfnUiNotification = nullptr;

void ZevOzeVerticalFeature::ProcessNotification(const INotification& kroNotification, unsigned int) {
  if (const auto* kpoEvent = dynamic_cast<const EventNotification*>(&kroNotification)) {
    const int32_t kiEvent = static_cast<int32_t>(kpoEvent->GetEventId().GetEventEnum());
    // EVENT_UPDATE_ZEVOZE_WATERMARK_LIST_NEW and _UPDATE carry the watermark's number.
    if (kiEvent == 21152 || kiEvent == 21153)
      OnWatermarkListChanged(static_cast<int>(reinterpret_cast<intptr_t>(kpoEvent->GetParam())));
    // EVENT_ENABLE_ZEVOZE_LDAP_COLLECTION and EVENT_DISABLE_ZEVOZE_LDAP_COLLECTION.
    if (kiEvent == 21104 || kiEvent == 21105)
      UpdateLDAPSettings(kiEvent == 21104 ? DM::VAL_PRIV_UI_ZEVOZE_LDAP_STATUS_ENABLED
                                          : DM::VAL_PRIV_UI_ZEVOZE_LDAP_STATUS_DISABLED);
  }
  // Runs after the shared handling, so the handler finds the watermark or directory setting
  // already updated. It also gets notifications that are not an EventNotification, which the block
  // above passes over.
  if (s_pfnUiNotification != nullptr) s_pfnUiNotification(*this, kroNotification);
}

bool ZevOzeVerticalFeature::UpdateLDAPSettings(DM::tagValueEnum eStatus) {
  // A dynamic_cast of a null pointer yields null, so the single test below covers both missing
  // services and services of another type.
  auto* poServices = dynamic_cast<DataModelFeatureServices*>(m_poFeatureServices);
  if (poServices == nullptr) return false;
  const SettingIdentifier koStatus(DM::FEAT_PRIV_UI_ZEVOZE_LDAP_STATUS);  // kvnd-priv-ui-zevoze-ldap-status
  try {
    // Inside the try block as well, so an OrdanException from the support query, the lookup or the
    // write ends as false and does not reach the notification's sender.
    if (!poServices->IsFeatureSupported(koStatus, false)) return false;
    poServices->GetOptionFeature(koStatus).SetValue(ValueId(eStatus), true, false);
  } catch (const OrdanException& kroException) {
    X_DEBUG_MSG(DebugMessageCategories::zevoze, u"ZevOze: the directory state cannot be set: %s",
                kroException.GetExceptionMesage().GetLpcwstr());
    return false;
  }
  return true;
}

// Afterwards the watermark, directory and passcode methods do nothing to the model until
// IntegrateSourceData and UpdateCurrentSettings supply new references. The observer pointers and
// the printer binding stay.
void ZevOzeVerticalFeature::ClearDataModelReferences() {
  m_poFeatureServices = nullptr;
  m_poSourceDataIntegratorInterfaces = nullptr;
}

// ---------------------------------------------------------------------------
// Binding to a printer.
// ---------------------------------------------------------------------------

void ZevOzeVerticalFeature::Initialize(HANDLE hPrinter, ProductData* pProductData, bool fWithFaxConstraints,
                                       bool fStartDocumentPost) {
  m_pProductData = pProductData;
  m_hPrinter = hPrinter;
  m_fWithFaxConstraints = fWithFaxConstraints;
  m_fStartDocumentPost = fStartDocumentPost;
  m_eControllerFamily = pProductData != nullptr ? pProductData->GetControllerFamily(true) : DM::VAL_UNSPECIFIED;
  m_csProductUniqueId = pProductData != nullptr ? pProductData->GetPrinterProductUniqueId() : CXString();
  Printer oPrinter(hPrinter);
  // The object may be bound a second time, so a failed query empties the name; the key and file
  // name below would otherwise be built from the earlier printer.
  if (!oPrinter.GetPrinterName(m_csPrinterName)) m_csPrinterName.Empty();
  if (!oPrinter.GetPrinterPort(m_csPortName)) m_csPortName.Empty();
  // Built from the printer name, so it must follow the name query, and it must precede
  // LoadPersistPreferences, which reads under this key.
  m_csFaxPreferencesKey = OrdanUtilities::ConvertPrinterNameToRegistryKey(m_csPrinterName, hPrinter) + u"\\" +
                          OrdanUtilities::GetZevOzePreferencesKey();
  PrintDriver oDriver;
  m_ullDriverCapability = CallDriverCapability(oDriver, hPrinter, kullDriverCapabilityMask);
  m_csDriverName = oDriver.GetDriverName(hPrinter);
  GenerateDataFileName(m_csPrinterName);
  LoadPersistPreferences();
}

void ZevOzeVerticalFeature::GenerateDataFileName(const CXString& krcsPrinterName) {
  // The hash covers the UTF-16 bytes without the terminator: the name "AB" is hashed as 4 bytes.
  // Upper and lower case count, and a renamed printer gets another data file.
  const DWORD dwCrc = Crc32::GetCrc(reinterpret_cast<const BYTE*>(krcsPrinterName.GetLpcwstr()),
                                    static_cast<DWORD>(krcsPrinterName.GetLength()) * sizeof(WCHAR));
  const CXString csDirectory = User(CXString(u"PrinterDriver")).GetUserApplicationDirectory();
  // The checksum is printed as unsigned decimal without padding, so a value of 255 gives
  // "xfd255.fax".
  m_csLanFaxDataFileName = OrdanUtilities::formatString(u"%s\\Ordan\\xfd%u.fax", csDirectory.GetLpcwstr(), dwCrc);
}

// ---------------------------------------------------------------------------
// Preferences and the user's stored values.
// ---------------------------------------------------------------------------

void ZevOzeVerticalFeature::LoadFaxPreferences(DM::tagFeatureEnum eFeature, bool& rfValue, bool fDefault) {
  LPCWSTR pszName = nullptr;
  switch (static_cast<int32_t>(eFeature)) {
    case DM::FEAT_ZEVOZE_FIRSTTIME: pszName = u"FirstTime"; break;
    case DM::FEAT_ZEVOZE_ADD_DUPLICATE_RECIPIENTS_PROMPT: pszName = u"AddDupRecPrompt"; break;
    case DM::FEAT_ZEVOZE_REMOVE_RECIPIENT_PROMPT: pszName = u"RemoveRecPrompt"; break;
    case DM::FEAT_ZEVOZE_PERSIST_RECIPIENTS: pszName = u"PersistRecipients"; break;
    case DM::FEAT_ZEVOZE_PERSIST_COVERSHEET_NOTES: pszName = u"PersistCoversheetNotes"; break;
    case DM::FEAT_ZEVOZE_PERSIST_CONFIRMATION_EMAIL: pszName = u"PersistConfirmationEmail"; break;
    default:
      // A feature without a registry name is a caller's mistake, but rfValue still receives the
      // default, so it is set on this path too.
      X_UNREACHABLE();
      rfValue = fDefault;
      return;
  }
  // Valid only after Initialize has set m_csFaxPreferencesKey; the value is looked up per user and
  // per printer.
  rfValue = User(CXString(u"PrinterDriver"))
                .GetUserDataBooleanFromRegistry(m_csFaxPreferencesKey, CXString(pszName), fDefault, false);
}

// All three default to false, so a user who has stored no choice persists nothing.
void ZevOzeVerticalFeature::LoadPersistPreferences() {
  LoadFaxPreferences(DM::FEAT_ZEVOZE_PERSIST_RECIPIENTS, m_fPersistRecipients, false);
  LoadFaxPreferences(DM::FEAT_ZEVOZE_PERSIST_COVERSHEET_NOTES, m_fPersistCoverSheetNotes, false);
  LoadFaxPreferences(DM::FEAT_ZEVOZE_PERSIST_CONFIRMATION_EMAIL, m_fPersistConfirmationEmail, false);
}

const CXString& ZevOzeVerticalFeature::GetINIPath() {
  // An empty path means not yet computed. The result is kept per object, and the returned
  // reference is valid only as long as the object.
  if (m_csIniPath.IsEmpty()) {
    const CXString csDirectory = User(CXString(u"PrinterDriver")).GetUserApplicationDirectory();
    m_csIniPath = OrdanUtilities::formatString(u"%s\\Ordan\\OdqFaxWmV5.ini", csDirectory.GetLpcwstr());
  }
  return m_csIniPath;
}

bool ZevOzeVerticalFeature::GetFaxPasscodeFromRegistry() {
  auto* poServices = dynamic_cast<DataModelFeatureServices*>(m_poFeatureServices);
  // The printer handle locates the stored bytes and the services receive the result, so without
  // either there is nothing to do.
  if (poServices == nullptr || m_hPrinter == nullptr) return false;
  ByteBuffer oProtected;
  DataCache(m_hPrinter, OrdanUtilities::GetZevOzePreferencesKey(), false, 0xFFFFFFFF, true)
      .GetCachedBytesValue(u"XFaxPasscode", oProtected, nullptr, false);
  // No stored passcode is an ordinary case and is answered without a debug message, unlike a value
  // that fails to decrypt.
  if (oProtected.empty()) return false;
  CXString csPasscode;
  try {
    csPasscode = DataEncrypter::DecryptString(oProtected);
  } catch (const ExceptionDataEncrypterFailure&) {
    // Another user's or a damaged value: nothing is put into the model.
    X_DEBUG_MSG(DebugMessageCategories::zevoze, u"ZevOzeVerticalFeature::GetFaxPasscodeFromRegistry: not readable");
    return false;
  }
  const SettingIdentifier koPasscode(DM::FEAT_PRIV_UI_ZEVOZE_PASSCODE);
  // Asked before the write, since not every model has this setting. Each false return in this
  // method leaves the model's passcode as it was.
  if (!poServices->IsFeatureSupported(koPasscode, true)) return false;
  poServices->GetStringFeature(koPasscode).SetValue(csPasscode);
  return true;
}

// ---------------------------------------------------------------------------
// The model's fax settings.
// ---------------------------------------------------------------------------

void ZevOzeVerticalFeature::SetCoverSheetWatermarkValue(const ListOfFeaturesRef& kroFeatures, DM::tagValueEnum eValue) {
  // Walks down from the list the caller passes and not from the stored services, so it also works
  // when no services were handed over.
  kroFeatures.GetListOfFeatures(FeatureId(DM::FEAT_FAX_OUT_COL))
      .GetListOfFeatures(FeatureId(DM::FEAT_ZEVOZE_COVERSHEET_COL))
      .GetOptionFeature(FeatureId(DM::FEAT_ZEVOZE_COVERSHEET_WATERMARK))
      .SetValue(ValueId(eValue), true, false);
}

bool ZevOzeVerticalFeature::RebuildWatermarkValues() {
  if (m_poSourceDataIntegratorInterfaces == nullptr) return false;
  ICapabilitiesIntegrator& roCapabilities = m_poSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
  const FeatureId koFeature(DM::FEAT_ZEVOZE_COVERSHEET_WATERMARK);
  std::vector<ValueId> vValues;
  const CXString kcsNone = TextResourceLoader::LoadStringW(1044);
  const ValueId koNone = roCapabilities.GetOrDefineValue(koFeature, CXString(u"0"), &kcsNone);
  // The value may be defined only at run time, so its enum is remembered here for
  // GetNoWatermarkValue; before the first rebuild that answers unspecified.
  m_eNoWatermarkValue = koNone.GetValueEnum();
  // Goes in first and without reading the INI file, so the option list has at least this entry
  // even when the file is missing or empty.
  vValues.push_back(koNone);
  std::u16string strPath(GetINIPath().GetLpcwstr());
  std::vector<WCHAR> vName(256, 0);
  // A damaged file cannot walk in a circle: each number is taken once.
  std::vector<int> vSeen;
  // The watermarks form a chain that starts at number 0, each lookup giving the next number. With
  // links 0 to 3, 3 to 7 and 7 back to 3, the walk visits 0, 3 and 7, finds 3 already seen and
  // stops, leaving the values "0", "3" and "7".
  for (int iNumber = 0;;) {
    vSeen.push_back(iNumber);
    // Below 1, so a lookup that does not set the next number ends the walk at the check below.
    int iNext = -2;
    // The buffer is reused, so it is cleared to keep the previous watermark's name from showing up
    // under this number.
    std::fill(vName.begin(), vName.end(), 0);
    if (xWmFindWatermark(strPath.data(), iNumber, vName.data(), static_cast<DWORD>(vName.size()), &iNext) == 0) break;
    // Guarantees a terminator even when the lookup fills the whole buffer; a name therefore has at
    // most 255 characters.
    vName.back() = 0;
    const CXString kcsName(vName.data());
    // Number 0 already has its value from above. An entry without a name gets no option, but the
    // walk still goes on through its link.
    if (iNumber > 0 && !kcsName.IsEmpty())
      vValues.push_back(roCapabilities.GetOrDefineValue(koFeature, CXString::FormatString(u"%d", iNumber), &kcsName));
    if (iNext < 1 || std::find(vSeen.begin(), vSeen.end(), iNext) != vSeen.end()) break;
    iNumber = iNext;
  }
  roCapabilities.AddOptionsCapability(
      SettingIdentifier(DM::FEAT_FAX_OUT_COL, DM::FEAT_ZEVOZE_COVERSHEET_COL,
                        DM::FEAT_ZEVOZE_COVERSHEET_WATERMARK),
      vValues, false);
  return true;
}

void ZevOzeVerticalFeature::OnWatermarkListChanged(int iNumber) {
  // The rebuild comes first so that the new watermark is defined under its name before it is
  // selected. A number of 0 or less still refreshes the list but leaves the selection alone.
  if (!RebuildWatermarkValues() || iNumber <= 0) return;
  auto* poServices = dynamic_cast<DataModelFeatureServices*>(m_poFeatureServices);
  if (poServices == nullptr) return;
  // Not null here, because RebuildWatermarkValues answers false without the integrator.
  ICapabilitiesIntegrator& roCapabilities = m_poSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
  const ValueId koValue = roCapabilities.GetOrDefineValue(
      FeatureId(DM::FEAT_ZEVOZE_COVERSHEET_WATERMARK), CXString::FormatString(u"%d", iNumber), nullptr);
  if (koValue.GetValueEnum() == DM::VAL_UNSPECIFIED) return;
  poServices
      ->GetOptionFeature(SettingIdentifier(DM::FEAT_FAX_OUT_COL, DM::FEAT_ZEVOZE_COVERSHEET_COL,
                                           DM::FEAT_ZEVOZE_COVERSHEET_WATERMARK))
      .SetValue(koValue, true, false);
}

// Reads the model at each call and keeps no copy, so a change made elsewhere is seen at once.
DM::tagValueEnum ZevOzeVerticalFeature::GetCoverSheetWatermarkValue() const {
  auto* poServices = dynamic_cast<DataModelFeatureServices*>(m_poFeatureServices);
  if (poServices == nullptr) return DM::VAL_UNSPECIFIED;
  ValueId oValue;
  poServices
      ->GetOptionFeature(SettingIdentifier(DM::FEAT_FAX_OUT_COL, DM::FEAT_ZEVOZE_COVERSHEET_COL,
                                           DM::FEAT_ZEVOZE_COVERSHEET_WATERMARK))
      .GetValue(oValue, DM::E_UNSUPPORTED_OK);
  return oValue.GetValueEnum();
}

namespace {

void SetZevOzeText(const ListOfFeaturesRef& kroList, DM::tagFeatureEnum eFeature, const CXString& krcsText) {
  kroList.GetStringFeature(FeatureId(eFeature)).SetValue(krcsText);
}

}  // namespace

// Writes to the services passed in, not to the stored ones. The two flags are independent: with
// both set, the note and the e-mail are written and the recipients are left alone.
bool ZevOzeVerticalFeature::ApplyFaxDataToSettings(FeatureServices& roFeatureServices, bool fNoteOnly,
                                                   bool fWithConfirmationEmail) {
  auto* poServices = dynamic_cast<DataModelFeatureServices*>(&roFeatureServices);
  if (poServices == nullptr || !poServices->IsFeatureSupported(SettingIdentifier(DM::FEAT_FAX_OUT_COL), true))
    return false;
  const ListOfFeaturesRef oFax = poServices->GetListOfFeatures(SettingIdentifier(DM::FEAT_FAX_OUT_COL));
  // Written in every mode, even when empty, so an old note in the model does not survive.
  SetZevOzeText(oFax.GetListOfFeatures(FeatureId(DM::FEAT_ZEVOZE_COVERSHEET_COL)),
                DM::FEAT_ZEVOZE_COVERSHEET_NOTES, m_csCoverSheetNote);
  if (!fNoteOnly) {
    ListOfValuesRef oList = oFax.GetListOfValues(FeatureId(DM::FEAT_RECIPIENTS_COL));
    // The model's list is replaced, not merged: applying the same data twice gives no duplicates,
    // and an empty m_vRecipients leaves an empty list.
    oList.DeleteAllItems();
    // Mailbox numbers are optional in a model. The answer is the same for all recipients, so it is
    // asked once before the loop.
    const bool kfMailbox = poServices->IsFeatureSupported(
        SettingIdentifier(DM::FEAT_FAX_OUT_COL, DM::FEAT_RECIPIENTS_COL, DM::FEAT_RECIPIENT_MAILBOX_NUMBER),
        true);
    for (const Recipient& kroRecipient : m_vRecipients) {
      const ListOfFeaturesRef oItem = oList.CreateListOfFeatures();
      oItem.GetIntegerFeature(FeatureId(DM::FEAT_PRIV_UI_ZEVOZE_RECIPIENT_ID))
          .SetValue(static_cast<int>(kroRecipient.lId));
      SetZevOzeText(oItem, DM::FEAT_RECIPIENT_NAME, kroRecipient.csName);
      SetZevOzeText(oItem, DM::FEAT_DESTINATION_URI, kroRecipient.csFaxNumber);
      SetZevOzeText(oItem, DM::FEAT_RECIPIENT_ORGANIZATION, kroRecipient.csOrganization);
      SetZevOzeText(oItem, DM::FEAT_RECIPIENT_VOICE_PHONE_NUMBER, kroRecipient.csVoiceNumber);
      // The model holds the addresses as a list, so a recipient without one gets no entry instead
      // of a blank one.
      if (!kroRecipient.csEmailAddress.IsEmpty())
        oItem.GetListOfValues(FeatureId(DM::FEAT_RECIPIENT_EMAIL_ADDRESS))
            .CreateStringFeature()
            .SetValue(kroRecipient.csEmailAddress);
      if (kfMailbox)
        oItem.GetIntegerFeature(FeatureId(DM::FEAT_RECIPIENT_MAILBOX_NUMBER))
            .SetValue(static_cast<int>(kroRecipient.lMailboxNumber));
      oItem.GetOptionFeature(FeatureId(DM::FEAT_PRIV_UI_ZEVOZE_RECIPIENT_TYPE))
          .SetValue(ValueId(kroRecipient.eKind), true, false);
    }
  }
  if (fWithConfirmationEmail) SetZevOzeText(oFax, DM::FEAT_CONFIRMATION_SHEET_EMAIL, m_csConfirmationEmail);
  return true;
}

#undef ORDAN_FILE_CATEGORIES
