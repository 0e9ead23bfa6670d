/*
 * Carries a printer's status between the device, a byte cache and the driver's data model. A
 * download thread runs Update and notes whether it succeeded; the records are then packed for the
 * cache or restored from it, and a later step on the model's side writes them into lists for
 * alerts, toner and trays. Status takes one of two forms, a single Qlnk document imported whole or
 * separate SNMP records written feature by feature. Packing, unpacking and writing hold
 * m_oCriticalResource, and m_fStatusChanged lets an update return early when nothing is waiting to
 * be written.
 */
#include "devicestatus.h"

#include <exception>

#include "ConfiguredProductCodes.h"
#include "DataModelFeatureServices.h"
#include "Dimension.h"
#include "FeatureId.h"
#include "ICapabilitiesIntegrator.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "BooleanFeatureRef.h"
#include "MediaHandler.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OwnedCriticalResource.h"
#include "PageSize.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "StringFeatureRef.h"
#include "TransactionRef.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

FeatureId DsFeature(const char16_t* psz) { return FeatureId(CXString(psz)); }
// A value is named together with its feature, so the same value text under two features gives two
// different ids.
ValueId DsValue(const char16_t* pszFeature, const char16_t* pszValue) {
  return ValueId(DsFeature(pszFeature), CXString(pszValue));
}

// Elements of the cache: a 16-bit byte count, then the bytes.
void DsPutNumber(ByteBuffer& rbuf, int i) {
  // Numbers travel as counted elements like strings do, so the reader steps over both kinds in the
  // same way. Nothing in the bytes tells a number from a string; only the order of the calls does.
  ByteBuffer::createFromLongValue(static_cast<LONG>(i)).persistToByteStream(rbuf);
}
void DsPutString(ByteBuffer& rbuf, const CXString& krcs) { ByteBuffer().append(krcs).persistToByteStream(rbuf); }

// Reads one element; ExceptionNotEnoughBytesForDesiredDataType when it runs past the input.
class DsCacheReader {
 public:
  // Keeps a pointer into the caller's buffer and copies nothing at this point, so the buffer must
  // outlive the reader and stay unchanged while it is read.
  explicit DsCacheReader(const ByteBuffer& krbuf) : m_p(krbuf.data()), m_dwLeft(static_cast<DWORD>(krbuf.size())) {}
  // Each call takes up where the last one ended, because the position and the bytes left are
  // members handed to the buffer to move on. Elements can therefore only be read in the order they
  // were written.
  ByteBuffer Bytes() {
    ByteBuffer buf;
    buf.initializeFromByteStream(m_p, m_dwLeft);
    return buf;
  }
  int Number() {
    const ByteBuffer buf = Bytes();
    const BYTE* p = buf.data();
    DWORD dw = static_cast<DWORD>(buf.size());
    return static_cast<int>(ByteBuffer::WalkBufferToGetLong(p, dw));
  }
  DM::tagValueEnum Value() { return static_cast<DM::tagValueEnum>(Number()); }
  CXString String() {
    ByteBuffer buf = Bytes();
    // Characters are two bytes each, so an odd last byte cannot form one and is dropped: 5 bytes
    // give 2 characters.
    if (buf.size() % 2 != 0) buf.pop_back();
    std::u16string str;
    // The low byte comes first: the bytes 41 00 42 00 give "AB".
    for (size_t i = 0; i + 1 < buf.size(); i += 2)
      str.push_back(static_cast<char16_t>(buf[i] | (static_cast<unsigned>(buf[i + 1]) << 8)));
    // A terminator stored with the text would otherwise count as a character. Text without one is
    // left as it is, so both forms read back the same.
    if (!str.empty() && str.back() == u'\0') str.pop_back();
    return CXString(str.c_str());
  }

 private:
  const BYTE* m_p;
  DWORD m_dwLeft;
};

// Builds the path of a nested feature from the outermost name to the innermost, so the order of
// the list matters: the collection comes first, then the feature inside it.
SettingIdentifier DsPath(std::initializer_list<const char16_t*> il) {
  SettingIdentifier o(DM::CAPTYPE_NO_MORE_ENUMS);
  for (const char16_t* psz : il) o.PushFeature(DsFeature(psz));
  return o;
}

// Looks the product up in a list of codes separated by spaces. Whole codes are compared without
// regard to case, so with "AB12 CD34" the product "cd34" matches and "AB1" does not. An empty
// product never matches.
bool IsTrayTwoProduct(const CXString& krcsProduct) {
  if (krcsProduct.IsEmpty()) return false;
  const std::u16string strCodes = ConfiguredProductCodes::GetCodes(ConfiguredProductCodes::TRAY_2_FOURTH_TRAY).GetLpcwstr();
  size_t i = 0;
  while (i < strCodes.size()) {
    size_t j = strCodes.find(u' ', i);
    // The last code has no space after it, so it ends where the text ends.
    if (j == std::u16string::npos) j = strCodes.size();
    // Two spaces in a row give an empty piece, with j equal to i, which is passed over.
    if (j > i && krcsProduct.CompareNoCase(strCodes.substr(i, j - i).c_str()) == 0) return true;
    i = j + 1;
  }
  return false;
}

}  // namespace

// A tray starts with nothing known except its size, which is preset to letter. WriteTrays
// therefore looks for a page size unless a reading or a cached record sets the size to
// unspecified.
DeviceStatus::_TrayState::_TrayState()
    : eTrayID(DM::VAL_UNSPECIFIED),
      eReserved(DM::VAL_UNSPECIFIED),
      eTrayStatus(DM::VAL_UNSPECIFIED),
      eMediaSize(ValueId(DsValue(u"kvnd-media-size-option", u"na-letter")).GetValueEnum()),
      eMediaType(DM::VAL_UNSPECIFIED),
      eMediaColor(DM::VAL_UNSPECIFIED),
      iMediaWidth(0),
      iMediaLength(0),
      iDimensionUnit(0),
      iLevel(0),
      iMediaWeight(0) {}

// The toner levels start at -1, which stands for "no reading" because 0 is a real level.
// m_fStatusChanged starts true so that the first update writes to the model even when its records
// come from the cache.
DeviceStatus::DeviceStatus(unsigned long long ullFlags)
    : ThreadedBidi(DM::EVENT_UPDATE_DATA_MODEL_WITH_STATUS, DATA_MODEL_REQUIRED, CXString(u"XDeviceStatus"), 1, 600),
      m_eReservedStatus(DM::VAL_UNSPECIFIED),
      m_eSavedJobDiskAvailability(DM::VAL_UNSPECIFIED),
      m_iTarvosStatusState(0),
      m_iBlackTonerLevel(-1),
      m_iYellowTonerLevel(-1),
      m_iCyanTonerLevel(-1),
      m_iMagentaTonerLevel(-1),
      m_fLDAPServerDataValid(false),
      m_eControllerFamily(DM::VAL_UNSPECIFIED),
      m_fStatusChanged(true),
      m_fLastUpdateSucceeded(false),
      m_ullFlags(ullFlags),
      m_pSourceDataIntegratorInterfaces(nullptr),
      m_iAlertLanguageRow(-1) {}

DeviceStatus::~DeviceStatus() = default;

// Keeps the address only, so the integrator must live as long as this object may update the model.
// It has to be set before the first update, as both update methods assert it.
void DeviceStatus::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
}

void DeviceStatus::UpdateCurrentSettings(FeatureServices&) {}

void DeviceStatus::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  ThreadedBidi::RegisterForCurrentSettingsChanges(roObserverInterfaces);
}

// Puts the LDAP record back to its defaults but carries the server flag over, which is why the
// flag is saved before the record is replaced. 389 is the standard LDAP port.
void DeviceStatus::InitializeLDAPData() {
  const int kiFlag = m_oLDAPServerData.iServerFlag;
  m_oLDAPServerData = _LDAPServerData();
  m_oLDAPServerData.iPrimaryPort = 389;
  m_oLDAPServerData.iBackupPort = 389;
  m_oLDAPServerData.iServerType = 5;
  m_oLDAPServerData.iServerFlag = kiFlag;
}

// Returns the first tray with this id, or null when the device reported none. The pointer leads
// into m_voTrays, so it must not be kept past a change to that vector.
DeviceStatus::_TrayState* DeviceStatus::GetTrayById(DM::tagValueEnum eTray) {
  for (_TrayState& ro : m_voTrays)
    if (ro.eTrayID == eTray) return &ro;
  return nullptr;
}

// The entry's text is not interpreted: whatever is not blank counts as yes, even "0". The answer
// selects the form in which status is cached, restored and written.
bool DeviceStatus::IsQlnkProduct() { return m_oProductData.GetInfo(CXString(u"Qlnk_SUPPORT")).IsBlank() == 0; }

HANDLE DeviceStatus::RunDownloadThread() { return StartThread(&DeviceStatus::RunUpdate); }

DWORD DeviceStatus::RunUpdate(LPVOID pvDeviceStatus) {
  // The framework starts the thread with its own part of the object.
  DeviceStatus* pDeviceStatus =
      pvDeviceStatus == nullptr ? nullptr : static_cast<DeviceStatus*>(static_cast<ThreadedBidi*>(pvDeviceStatus));
  X_ASSERT(pDeviceStatus, u"Invalid DeviceStatus object passed to RunUpdate");
  if (pDeviceStatus == nullptr) return 0;
  // The thread takes on the identity of the one that made the object before it does anything else,
  // so that Update reaches the printer with that user's rights.
  pDeviceStatus->m_oThreadTokenManager.SetThreadToken();
  bool fSucceeded = false;
  try {
    // An exception must not leave the thread routine. One derived from std::exception is turned
    // into a failed download, which later shows the device as disconnected.
    fSucceeded = pDeviceStatus->Update();
  } catch (const std::exception&) {
    fSucceeded = false;
  }
  // The result travels in this member and not in the exit code, which is 0 either way.
  // UpdateDataModelWithBidiInfo reads it to choose between writing the records and reporting a
  // lost connection.
  pDeviceStatus->m_fLastUpdateSucceeded = fSucceeded;
  return 0;
}

// Packs the records in a fixed order without names or a version, so each change here needs the
// same change in UnpackCachedDataBytes. After an unsuccessful exchange it returns false with an
// empty buffer, leaving nothing to cache.
bool DeviceStatus::ProvideCacheDataBytes(ByteBuffer& rbufBytes) {
  rbufBytes.clear();
  if (!m_bBidiSuccessStatus) return false;
  OwnedCriticalResource oLock(m_oCriticalResource);
  // The first element tells the reader which form follows. A Qlnk product that has no answer yet
  // falls through to the SNMP form.
  if (IsQlnkProduct() && !m_oQlnkAnswer.empty()) {
    DsPutNumber(rbufBytes, Qlnk);
    // An answer longer than its 16-bit count is reported and not cached,
    // never cut to the count.
    if (!m_oQlnkAnswer.persistToByteStream(rbufBytes)) rbufBytes.clear();
    return !rbufBytes.empty();
  }
  DsPutNumber(rbufBytes, SNMP);
  // The count goes ahead of the rows because the rows carry no end mark; two alerts are stored as
  // 2 followed by six elements.
  DsPutNumber(rbufBytes, static_cast<int>(m_voAlerts.size()));
  for (const _AlertInfo& kro : m_voAlerts) {
    DsPutNumber(rbufBytes, kro.eSeverity);
    DsPutString(rbufBytes, kro.sDetailedText);
    DsPutString(rbufBytes, kro.sUri);
  }
  // The reader takes these seven back by position, 0 to 6, with the toner levels as cyan, magenta,
  // yellow and black. Swapping two here would silently swap them after a restart from the cache.
  for (int i : {static_cast<int>(m_eReservedStatus), static_cast<int>(m_eSavedJobDiskAvailability), m_iTarvosStatusState,
                m_iCyanTonerLevel, m_iMagentaTonerLevel, m_iYellowTonerLevel, m_iBlackTonerLevel})
    DsPutNumber(rbufBytes, i);
  DsPutNumber(rbufBytes, static_cast<int>(m_voTrays.size()));
  for (const _TrayState& kro : m_voTrays) {
    DsPutString(rbufBytes, kro.sMediaTypeName);
    for (int i : {kro.eTrayID, kro.eReserved, kro.eTrayStatus, kro.eMediaSize}) DsPutNumber(rbufBytes, i);
    DsPutString(rbufBytes, kro.sOriginalDeviceTrayType);
    for (int i : {static_cast<int>(kro.eMediaType), static_cast<int>(kro.eMediaColor), kro.iMediaWidth, kro.iMediaLength,
                  kro.iDimensionUnit, kro.iLevel, kro.iMediaWeight})
      DsPutNumber(rbufBytes, i);
  }
  // This flag tells the reader whether the LDAP block follows. Without it the location, which
  // comes next, could not be found.
  DsPutNumber(rbufBytes, m_fLDAPServerDataValid ? 1 : 0);
  if (m_fLDAPServerDataValid) {
    const _LDAPServerData& kr = m_oLDAPServerData;
    for (int i : {kr.iZEVOzeMem, kr.iPrimaryPort, kr.iBackupPort, kr.iServerFlag, kr.iServerType}) DsPutNumber(rbufBytes, i);
    // Together with the list below this makes 17 strings, and the reader expects exactly that
    // many. Removing this one would shift each later string by one place.
    DsPutString(rbufBytes, kr.sAttribLoginName);
    for (const CXString* kp :
         {&kr.sAttribLoginName, &kr.sAttribName, &kr.sAttribEmail, &kr.sAttribPhone, &kr.sAttribAddress, &kr.sAttribOffice,
          &kr.sAttribCity, &kr.sAttribState, &kr.sAttribZip, &kr.sAttribCountry, &kr.sAttribFax, &kr.sPrimaryHostName,
          &kr.sBackupHostName, &kr.sPrimaryIP, &kr.sBackupIP, &kr.sDirRoot})
      DsPutString(rbufBytes, *kp);
  }
  DsPutString(rbufBytes, m_sDeviceLocation);
  return !rbufBytes.empty();
}

// Restores what ProvideCacheDataBytes packed. Nothing is taken over until the whole SNMP record
// has been read, and false tells the caller that the bytes were of no use.
bool DeviceStatus::UnpackCachedDataBytes(ByteBuffer& rbufBytes) {
  if (rbufBytes.empty()) return false;
  DsCacheReader oReader(rbufBytes);
  try {
    const int cachetype = oReader.Number();
    X_ASSERT((cachetype == DeviceStatus::Qlnk || cachetype == DeviceStatus::SNMP),
             u"Unknown supported type of cached device status data - %0x8x - %d bytes", cachetype,
             static_cast<int>(rbufBytes.size()));
    OwnedCriticalResource oLock(m_oCriticalResource);
    // A Qlnk record is accepted only while the product still supports that form; otherwise it
    // fails the SNMP test below and is refused.
    if (cachetype == Qlnk && IsQlnkProduct()) {
      m_oQlnkAnswer = oReader.Bytes();
      return !m_oQlnkAnswer.empty();
    }
    if (cachetype != SNMP) return false;
    // Read aside: a record that ends early leaves the records as they were.
    std::vector<_AlertInfo> voAlerts(static_cast<size_t>(0));
    const int kiAlerts = oReader.Number();
    // A count of zero or less gives no rows. A count larger than the rows present runs the reader
    // past the end, and the exception leads to the false return.
    for (int i = 0; i < kiAlerts; ++i) {
      _AlertInfo o;
      o.eSeverity = oReader.Value();
      o.sDetailedText = oReader.String();
      o.sUri = oReader.String();
      voAlerts.push_back(o);
    }
    int aiNumbers[7];
    for (int& ri : aiNumbers) ri = oReader.Number();
    std::vector<_TrayState> voTrays;
    const int kiTrays = oReader.Number();
    for (int i = 0; i < kiTrays; ++i) {
      _TrayState o;
      o.sMediaTypeName = oReader.String();
      o.eTrayID = oReader.Value();
      o.eReserved = oReader.Value();
      o.eTrayStatus = oReader.Value();
      o.eMediaSize = oReader.Value();
      o.sOriginalDeviceTrayType = oReader.String();
      o.eMediaType = oReader.Value();
      o.eMediaColor = oReader.Value();
      o.iMediaWidth = oReader.Number();
      o.iMediaLength = oReader.Number();
      o.iDimensionUnit = oReader.Number();
      o.iLevel = oReader.Number();
      o.iMediaWeight = oReader.Number();
      voTrays.push_back(o);
    }
    // Starts from the present values, so a record stored without an LDAP block leaves the LDAP
    // data as it was.
    _LDAPServerData oLdap = m_oLDAPServerData;
    if (oReader.Number() == 1) {
      for (int* p : {&oLdap.iZEVOzeMem, &oLdap.iPrimaryPort, &oLdap.iBackupPort, &oLdap.iServerFlag, &oLdap.iServerType})
        *p = oReader.Number();
      // The login attribute stands twice; the second copy wins.
      for (CXString* p : {&oLdap.sAttribLoginName, &oLdap.sAttribLoginName, &oLdap.sAttribName, &oLdap.sAttribEmail,
                          &oLdap.sAttribPhone, &oLdap.sAttribAddress, &oLdap.sAttribOffice, &oLdap.sAttribCity,
                          &oLdap.sAttribState, &oLdap.sAttribZip, &oLdap.sAttribCountry, &oLdap.sAttribFax,
                          &oLdap.sPrimaryHostName, &oLdap.sBackupHostName, &oLdap.sPrimaryIP, &oLdap.sBackupIP,
                          &oLdap.sDirRoot})
        *p = oReader.String();
    }
    const CXString csLocation = oReader.String();
    // From here on nothing is read any more, so the members change together after the last element
    // has proved readable.
    m_voAlerts.swap(voAlerts);
    m_eReservedStatus = static_cast<DM::tagValueEnum>(aiNumbers[0]);
    m_eSavedJobDiskAvailability = static_cast<DM::tagValueEnum>(aiNumbers[1]);
    m_iTarvosStatusState = aiNumbers[2];
    m_iCyanTonerLevel = aiNumbers[3];
    m_iMagentaTonerLevel = aiNumbers[4];
    m_iYellowTonerLevel = aiNumbers[5];
    m_iBlackTonerLevel = aiNumbers[6];
    m_voTrays.swap(voTrays);
    m_oLDAPServerData = oLdap;
    m_sDeviceLocation = csLocation;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool DeviceStatus::UpdateDataModelWithBidiInfo() {
  X_ASSERT(m_pSourceDataIntegratorInterfaces,
           u"m_pSourceDataIntegratorInterfaces is NULL in DeviceStatus::UpdateDataModelWithBidiInfo()");
  // Only a successful download has fresh records to write. After a failed one the records stay in
  // memory and only the connection state in the model changes.
  if (m_fLastUpdateSucceeded) return UpdateDataModel_Internal();
  if (FeatureServices* p = m_pFeatureServices.load()) {
    OwnedCriticalResource oLock(m_oCriticalResource);
    auto& roServices = static_cast<DataModelFeatureServices&>(*p);
    roServices.GetOptionFeature(SettingIdentifier(DsFeature(u"kvnd-device-connection")))
        .SetValue(DsValue(u"kvnd-device-connection", u"device-connection-disconnected"), true, false);
    // The model now says disconnected. Without this flag a later update might find nothing to
    // write and return early, leaving the printer shown as disconnected after it answers again.
    m_fStatusChanged = true;
  }
  return true;
}

bool DeviceStatus::UpdateDataModelWithCachedBidiInfo() {
  X_ASSERT(m_pSourceDataIntegratorInterfaces,
           u"m_pSourceDataIntegratorInterfaces is NULL in DeviceStatus::UpdateDataModelWithCachedBidiInfo()");
  return UpdateDataModel_Internal();
}

// Both update paths end here. The flag is cleared only after the writing has come through, so an
// exception on the way leaves it set and the next update tries again.
bool DeviceStatus::UpdateDataModel_Internal() {
  OwnedCriticalResource oLock(m_oCriticalResource);
  if (!m_fStatusChanged) return true;
  FeatureServices* pServices = m_pFeatureServices.load();
  if (IsQlnkProduct()) {
    // With no document there is nothing to import; the flag stays set for a later attempt.
    if (m_oQlnkAnswer.empty()) return false;
    if (pServices != nullptr)
      static_cast<DataModelFeatureServices&>(*pServices)
          .GetOptionFeature(SettingIdentifier(DsFeature(u"kvnd-device-connection")))
          .SetValue(DsValue(u"kvnd-device-connection", u"device-connection-connected-with-data"), true, false);
    if (SourceDataIntegratorInterfaces* pIntegrator = m_pSourceDataIntegratorInterfaces.load())
      pIntegrator->ImportKmsfDocument(m_oQlnkAnswer, true, std::vector<CXString>(), ValueId(DM::VAL_UNSPECIFIED),
                                      AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                                      AttributeTranslator::E_ACTION_REPLACE);
    if (pServices != nullptr)
      static_cast<DataModelFeatureServices&>(*pServices).ProcessEvent(DM::EVENT_DEVICE_DATA_MODEL_UPDATE_COMPLETE);
    m_fStatusChanged = false;
    return true;
  }
  // Without a model the call counts as done, but the flag stays set, so the records are written
  // once a model is there.
  if (pServices == nullptr) return true;
  WriteSnmpRecords();
  // Raised after the transaction has closed, so listeners find the complete set of new values.
  static_cast<DataModelFeatureServices&>(*pServices).ProcessEvent(DM::EVENT_DEVICE_DATA_MODEL_UPDATE_COMPLETE);
  m_fStatusChanged = false;
  return true;
}

// Writes the SNMP records as one transaction with mass setting switched on. It takes no lock and
// does not test m_pFeatureServices; UpdateDataModel_Internal has done both before calling.
void DeviceStatus::WriteSnmpRecords() {
  auto& roServices = static_cast<DataModelFeatureServices&>(*m_pFeatureServices.load());
  const OdqUniquePtr<TransactionRef> kapoTransaction = roServices.GetOpenTransactionRef();
  roServices.BeginMassSet();
  try {
    roServices.GetOptionFeature(SettingIdentifier(DsFeature(u"kvnd-device-connection")))
        .SetValue(DsValue(u"kvnd-device-connection", u"device-connection-connected-with-data"), true, false);

    // Alerts have no key to match old rows with new ones, so the list is emptied and built again.
    // With no alerts reported it stays empty.
    ListOfValuesRef oAlerts = roServices.GetListOfValues(SettingIdentifier(DsFeature(u"alert-status-col")));
    while (oAlerts.GetNumItems() > 0) oAlerts.DeleteItem(0u);
    for (const _AlertInfo& kro : m_voAlerts) {
      ListOfFeaturesRef oItem = oAlerts.CreateListOfFeatures();
      oItem.GetOptionFeature(DsFeature(u"alert-severity-level")).SetValue(ValueId(kro.eSeverity), true, false);
      oItem.GetStringFeature(DsFeature(u"alert-text-detailed")).SetValue(kro.sDetailedText);
      oItem.GetStringFeature(DsFeature(u"alert-uri")).SetValue(kro.sUri);
    }

    ListOfValuesRef oToner = roServices.GetListOfValues(SettingIdentifier(DsFeature(u"colorant-housing-col")));
    if (oToner.GetNumItems() == 0) {
      const struct {
        const char16_t* psz;
        int iLevel;
      } kaLevels[] = {{u"cyan", m_iCyanTonerLevel},
                      {u"magenta", m_iMagentaTonerLevel},
                      {u"yellow", m_iYellowTonerLevel},
                      {u"black", m_iBlackTonerLevel}};
      for (const auto& kr : kaLevels) {
        // A colour without a reading gets no row. Levels of 40, -1, -1 and 75 give two rows, cyan
        // at 40 and black at 75.
        if (kr.iLevel == -1) continue;
        ListOfFeaturesRef oItem = oToner.CreateListOfFeatures();
        oItem.GetOptionFeature(DsFeature(u"colorant")).SetValue(DsValue(u"colorant", kr.psz), true, false);
        oItem.GetIntegerFeature(DsFeature(u"colorant-level")).SetValue(kr.iLevel);
      }
    }

    WriteTrays();

    const SettingIdentifier koJobStorage = DsPath({u"installable-options-actual-col", u"installable-job-storage-actual"});
    if (roServices.IsFeatureSupported(koJobStorage, true) && m_eSavedJobDiskAvailability != DM::VAL_UNSPECIFIED)
      roServices.GetOptionFeature(koJobStorage)
          .SetValue(DsValue(u"installable-job-storage-actual", u"installed"), true, false);
    // Unlike the job storage option above, this feature also receives "unspecified", so an earlier
    // value does not outlast a reading that no longer has one.
    const SettingIdentifier koDisk(DsFeature(u"kvnd-saved-job-disk-avail"));
    if (roServices.IsFeatureSupported(koDisk, true))
      roServices.GetOptionFeature(koDisk).SetValue(ValueId(m_eSavedJobDiskAvailability), true, false);
    roServices.GetFeatures().GetStringFeature(DsFeature(u"printer-location")).SetValue(m_sDeviceLocation);
  } catch (...) {
    // Mass setting is ended before the transaction closes, on this path as on the good one.
    // Closing with false marks the failure, and the rethrow keeps the caller from clearing
    // m_fStatusChanged.
    roServices.EndMassSet();
    kapoTransaction->Close(false);
    throw;
  }
  roServices.EndMassSet();
  kapoTransaction->Close(true);
}

// Matches the model's tray rows with the reported trays in three steps: fill an empty list, drop
// rows the device does not have, then write each remaining row's media, level and status. Rows are
// matched by tray id, not by position.
void DeviceStatus::WriteTrays() {
  auto& roServices = static_cast<DataModelFeatureServices&>(*m_pFeatureServices.load());
  const FeatureId koTrayName = DsFeature(u"tray-name");
  ListOfValuesRef oTrays = roServices.GetListOfValues(SettingIdentifier(DsFeature(u"input-trays-col")));
  if (oTrays.GetNumItems() == 0 && !m_voTrays.empty()) {
    for (const _TrayState& kro : m_voTrays)
      oTrays.CreateListOfFeatures().GetOptionFeature(koTrayName).SetValue(ValueId(kro.eTrayID), true, false);
  }
  // Rows are compared one by one only when the counts differ. When no trays were reported, the
  // model's rows are kept, as an empty answer would otherwise delete them all.
  if (!m_voTrays.empty() && oTrays.GetNumItems() != m_voTrays.size()) {
    std::vector<unsigned int> vDoomed;
    const DM::tagValueEnum keTray2 = ValueId(DsValue(u"tray-name", u"tray-2")).GetValueEnum();
    for (unsigned int i = 0; i < oTrays.GetNumItems(); ++i) {
      const DM::tagValueEnum eTray = oTrays.GetListOfFeatures(i).GetOptionFeature(koTrayName).GetValue().GetValueEnum();
      if (GetTrayById(eTray) == nullptr) {
        // Indexes are collected first and deleted together, since deleting inside the loop would
        // shift the rows behind. With rows tray-1, tray-2, tray-3 and only 1 and 3 reported, the
        // list holds index 1.
        vDoomed.push_back(i);
        continue;
      }
      // For the configured products, a reported tray 2 raises the installed tray option from 3 to
      // 4 trays. The option is touched only when it stands at exactly 3, so a second pass changes
      // nothing.
      if (eTray != keTray2 || !IsTrayTwoProduct(GetProductUniqueId())) continue;
      const SettingIdentifier koTrays =
          DsPath({u"installable-options-actual-col", u"installable-input-paper-trays-actual"});
      if (!roServices.IsFeatureSupported(koTrays, true)) continue;
      OptionFeatureRef oTrayCount = roServices.GetOptionFeature(koTrays);
      if (oTrayCount.GetValue() != DsValue(u"installable-input-paper-trays-actual", u"3-trays")) continue;
      oTrayCount.SetValue(DsValue(u"installable-input-paper-trays-actual", u"4-trays"), true, false);
      roServices.GetFeatures().GetBooleanFeature(DsFeature(u"kvnd-manual-tray-configured")).SetValue(true);
    }
    if (!vDoomed.empty()) oTrays.DeleteSpecificItems(vDoomed);
  }
  ICapabilitiesIntegrator* pCaps = m_pCapabilitiesIntegrator.load();
  for (unsigned int i = 0; i < oTrays.GetNumItems(); ++i) {
    ListOfFeaturesRef oItem = oTrays.GetListOfFeatures(i);
    const ValueId koTray = oItem.GetOptionFeature(koTrayName).GetValue();
    const _TrayState* kpTray = GetTrayById(koTray.GetValueEnum());
    // With equal counts the ids may still differ, so a row can be left without a reported tray; it
    // keeps its values.
    if (kpTray == nullptr) continue;
    ListOfFeaturesRef oMedia = oItem.GetListOfFeaturesFromContext(DsPath({u"kvnd-effective-col", u"media-col"}));
    OptionFeatureRef oType = oMedia.GetOptionFeature(DsFeature(u"media-type"));
    const OdqUniquePtr<const OptionCapability> kapoTypes = oType.GetOptionCapabilities();
    // The capabilities pointer can be null, which counts as the type not being offered.
    const bool kfOffered = kapoTypes && kapoTypes->ValueIsSupported(ValueId(kpTray->eMediaType));
    // The media type is chosen in order: a known type the feature offers, then the device's own
    // name defined as a value, then unspecified. A known type that is not offered and has no
    // usable name is written as it is, in the last branch.
    if (kpTray->eMediaType != DM::VAL_UNSPECIFIED && kfOffered) {
      oType.SetValue(ValueId(kpTray->eMediaType), true, false);
    } else if (!kpTray->sMediaTypeName.IsEmpty() && pCaps != nullptr) {
      oType.SetValue(pCaps->GetOrDefineValue(DsFeature(u"media-type"), kpTray->sMediaTypeName, nullptr), true, false);
    } else if (kpTray->eMediaType == DM::VAL_UNSPECIFIED) {
      // A required feature cannot be left unspecified, so in that case its present value stays and
      // a message is raised if the device did send a type text.
      if (!kapoTypes || !kapoTypes->IsRequired()) {
        oType.SetValue(ValueId(DM::VAL_UNSPECIFIED), false, false);
      } else {
        X_ASSERT_AS(
            (kpTray->sOriginalDeviceTrayType.IsEmpty()), "(pTray->sOriginalDeviceTrayType.IsEmpty())",
            u"Unknown SNMP media type, '%s', returned for this tray (%s). FEAT_MEDIA_TYPE is 'unspecified', "
            u"which is a problem because it's a required feature: %s\r\n\r\nEither the device is returning a "
            u"bad "
            u"media type string, %s, or this is a valid type and the driver needs to be able to map it to a "
            u"media "
            u"type value in ConvertSNMPTypeToTrayType().\r\n\r\nFor now the driver will not be able to "
            u"accurately "
            u"identify the media type for this tray in the UI. For example, it may show up as 'Printer "
            u"Default "
            u"Type'. ",
            kpTray->sOriginalDeviceTrayType.GetLpcwstr(), koTray.GetDisplayString().GetLpcwstr(),
            oType.GetFeatureIdWithContextRef().GetDumpDisplayString().GetLpcwstr(),
            kpTray->sOriginalDeviceTrayType.GetLpcwstr());
      }
    } else {
      oType.SetValue(ValueId(kpTray->eMediaType), true, false);
    }
    oItem.GetIntegerFeature(DsFeature(u"tray-level")).SetValue(kpTray->iLevel);
    OptionFeatureRef oSize = oMedia.GetOptionFeature(DsFeature(u"kvnd-media-size-option"));
    // Finding a page size needs the integrator's media handler, so without one the size is written
    // as unspecified, as it is for a tray with no size.
    if (kpTray->eMediaSize == DM::VAL_UNSPECIFIED || m_pSourceDataIntegratorInterfaces.load() == nullptr) {
      oSize.SetValue(ValueId(DM::VAL_UNSPECIFIED), true, false);
    } else {
      Dimension oWidth, oLength;
      // The unit decides how the raw numbers are read: a width of 85000 is 8.5 inches with unit 1,
      // and 210000 is 210 mm with unit 0. With another unit both dimensions keep their default
      // values.
      if (kpTray->iDimensionUnit == 1 || kpTray->iDimensionUnit == 0) {
        const Dimension::UnitsEnum keUnits =
            kpTray->iDimensionUnit == 1 ? Dimension::UNITS_TEN_THOUSANDTHS_OF_INCHES : Dimension::UNITS_THOUSANDTHS_OF_MMS;
        oWidth = Dimension(static_cast<double>(kpTray->iMediaWidth), keUnits);
        oLength = Dimension(static_cast<double>(kpTray->iMediaLength), keUnits);
      }
      // The device's measurements are matched to a page size the driver knows, with the media type
      // as a further hint, and the id of that match is what the model receives.
      const PageSize koSize =
          m_pSourceDataIntegratorInterfaces.load()->GetMediaHandler().GetBestMatchPageSize(oWidth, oLength, ValueId(kpTray->eMediaType), false, nullptr);
      oSize.SetValue(koSize.GetValueId(), true, false);
    }
    oItem.GetOptionFeature(DsFeature(u"tray-status")).SetValue(ValueId(kpTray->eTrayStatus), true, false);
    // The support test takes a full path from the root, so the path of this tray's media
    // collection is extended by the colour feature.
    const SettingIdentifier koColor = [&] {
      SettingIdentifier o = oMedia.GetFeatureIdWithContextRef();
      o.PushFeature(DsFeature(u"media-color"));
      return o;
    }();
    if (kpTray->eMediaColor != 0 && roServices.IsFeatureSupported(koColor, true))
      oMedia.GetOptionFeature(DsFeature(u"media-color")).SetValue(ValueId(kpTray->eMediaColor), true, false);
    // 0 is the starting value and means that no weight was read, so the weight already in the
    // model is kept.
    if (kpTray->iMediaWeight != 0) oMedia.GetIntegerFeature(DsFeature(u"media-weight-metric")).SetValue(kpTray->iMediaWeight);
  }
}
