// The LAN fax feature as the UI plug-in builds it: the data file the fax
// dialog writes, the job's document markers, and the hand-over of the fax
// job's recipients, options and confirmation e-mail to the rendering plug-in.
#define ORDAN_FILE_CATEGORIES DebugMessageCategories::zevoze
#include <algorithm>
#include <exception>
#include <string>

#include "AssociatePBFileExtension.h"
#include "AttributeBytesFeatureId.h"
#include "BytesFeatureRef.h"
#include "DataCache.h"
#include "DataEncrypter.h"
#include "DriverCallScope.h"
#include "EventNotification.h"
#include "EventWithFeatureNotification.h"
#include "ExceptionClasses.h"
#include "PhonebookDB.h"
#include "RegistryKey.h"
#include "RevertToPrinterSelfWrapper.h"
#include "UiWindows.h"
#include "User.h"
#include "WatermarkIniApi.h"
#include "AttributeBytesIndexedList.h"
#include "DataModelFeatureServices.h"
#include "Devmode.h"
#include "DriverLoadedContext.h"
#include "FeatureId.h"
#include "Gdi.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "MsFeatureManager.h"
#include "OperatingSystem.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "OrdanThrowSite.h"
#include "OrdanUtilities.h"
#include "PrintDriver.h"
#include "ProductData.h"
#include "PrintJob.h"
#include "SettingIdentifier.h"
#include "Spooler.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "UTF8Ini.h"
#include "UtcTime.h"
#include "ValueId.h"
#include "VirtualizedPDevJobDataMgr.h"
#include "XDevmode.h"
#include "ZevOzeVerticalFeature.h"
#include "ZevOzeVerticalFeatureIds.h"

namespace DM = DataModelIds;
namespace ZI = zevozeids;

namespace zevozeui {

constexpr LONG klStarted = 0x474B5321;
constexpr LONG klEnded = static_cast<LONG>(0xB8B4ACDEu);
constexpr LONG klItemDevmode = 1, klItemSideJob = 11, klItemJobId = 16, klItemDocState = 19;
constexpr INT kiMaxNoteBytes = 32766;
constexpr INT kiMaxEmailBytes = 1024;

AttributeBytesFeatureId AbId(int32_t i) { return AttributeBytesFeatureId(i); }

void PutInt32(ByteBuffer& rbuf, size_t at, LONG l) {
  for (int i = 0; i < 4; ++i) rbuf[at + i] = static_cast<BYTE>(static_cast<DWORD>(l) >> (8 * i));
}

// A text into a zeroed field of cch UTF-16 units: cut to cch - 1 units, so
// that the field always ends in a NUL.
void PutText(ByteBuffer& rbuf, size_t at, size_t cch, const CXString& krcs) {
  const size_t kn = std::min<size_t>(static_cast<size_t>(krcs.GetLength()), cch - 1);
  const char16_t* kpsz = krcs.GetLpcwstr();
  for (size_t i = 0; i < kn; ++i) {
    rbuf[at + 2 * i] = static_cast<BYTE>(kpsz[i] & 0xFF);
    rbuf[at + 2 * i + 1] = static_cast<BYTE>(kpsz[i] >> 8);
  }
  for (size_t i = kn; i < cch; ++i) rbuf[at + 2 * i] = rbuf[at + 2 * i + 1] = 0;
}

HANDLE DocKey(HANDLE hPrinter, HANDLE hDc) { return hDc == INVALID_HANDLE_VALUE ? hPrinter : hDc; }

void StoreDocState(HANDLE hPrinter, HANDLE hDc, LONG lState) {
  const HANDLE khKey = DocKey(hPrinter, hDc);
  if (khKey == nullptr) return;
  VirtualizedPDevJobDataMgr oJobData(khKey, hPrinter, 0,
                                     CallDriverCapability(hPrinter, ZevOzeVerticalFeature::kullDriverCapabilityMask));
  oJobData.StorePDevItemViaVirtualizedPDev(klItemDocState, lState);
}

bool ReadLong(HANDLE hPrinter, HANDLE hDc, LONG lItem, LONG& rlValue) {
  rlValue = 0;
  VirtualizedPDevJobDataMgr oJobData(hDc, hPrinter);
  return oJobData.GetPDevItemViaVirtualizedPDev(static_cast<DWORD>(lItem), rlValue);
}

void ReportException(const std::exception* kpException, const char16_t* kpszMethod) {
  OrdanException::DisplayExceptionMessage(false, false, kpException, OrdanThrowSite::GetSiteFileName(__FILE__),
                                          __LINE__, CXString(kpszMethod), nullptr, nullptr, CXString(), CXString());
}

// A recipient kind value as the index the data file stores; 1 for another value.
LONG KindIndex(DM::tagValueEnum eKind) {
  for (LONG i = 0; i < 6; ++i)
    if (static_cast<int32_t>(eKind) == ZI::kaRecipientKinds[i]) return i;
  return 1;
}

CXString StringOf(const ListOfFeaturesRef& kroList, DM::tagFeatureEnum eFeature) {
  CXString cs;
  kroList.GetStringFeature(FeatureId(eFeature)).GetValue(cs, DM::E_UNSUPPORTED_OK);
  return cs;
}

// The bytes of a text struct: the text's units and a NUL, cut to the cap.
ByteBuffer TextStruct(const CXString& krcs, INT iMaxBytes, INT& riSize) {
  riSize = std::min(2 * krcs.GetLength() + 2, iMaxBytes);
  ByteBuffer buf(static_cast<size_t>(riSize), 0);
  const char16_t* kpsz = krcs.GetLpcwstr();
  for (INT i = 0; 2 * i + 1 < riSize && i < krcs.GetLength(); ++i) {
    buf[2 * i] = static_cast<BYTE>(kpsz[i] & 0xFF);
    buf[2 * i + 1] = static_cast<BYTE>(kpsz[i] >> 8);
  }
  return buf;
}

}  // namespace zevozeui

// ---------------------------------------------------------------------------
// The data file the fax dialog writes.
// ---------------------------------------------------------------------------

bool ZevOzeVerticalFeature::SaveDataFile() {
  using namespace zevozeui;
  auto* poServices = dynamic_cast<DataModelFeatureServices*>(m_poFeatureServices);
  const CXString& krcsFile = m_csLanFaxDataFileName;
  if (poServices != nullptr && !krcsFile.IsEmpty() &&
      poServices->IsFeatureSupported(SettingIdentifier(DM::FEAT_FAX_OUT_COL), true)) {
    const ListOfFeaturesRef oFax = poServices->GetListOfFeatures(SettingIdentifier(DM::FEAT_FAX_OUT_COL));
    if (oFax.IsSpecified()) {
      OperatingSystem oOs;
      const int kiSlash = krcsFile.ReverseFind(u'\\');
      if (kiSlash > 0) OperatingSystem::CreateDirectoryW(krcsFile.Left(kiSlash));
      if (oOs.FileExists(krcsFile)) oOs.SetFileReadonlyHidden(krcsFile, false);
      UTF8Ini oIni;
      const LPCWSTR kpszFile = krcsFile.GetLpcwstr();
      oIni.WritePrivateProfileInt(u"General", u"Version", 6, kpszFile);
      m_csCoverSheetNote = StringOf(oFax.GetListOfFeatures(FeatureId(DM::FEAT_ZEVOZE_COVERSHEET_COL)),
                                    DM::FEAT_ZEVOZE_COVERSHEET_NOTES);
      INT iSize = 0;
      ByteBuffer bufNote = TextStruct(m_csCoverSheetNote, kiMaxNoteBytes, iSize);
      oIni.WritePrivateProfileInt(u"Cover Sheet Note", u"Size", iSize, kpszFile);
      oIni.WritePrivateProfileStructW(u"Cover Sheet Note", u"Text", bufNote.data(), static_cast<UINT>(iSize), kpszFile);
      const ListOfValuesRef oList = oFax.GetListOfValues(FeatureId(DM::FEAT_RECIPIENTS_COL));
      if (oList.IsSpecified()) {
        const unsigned int kuCount = oList.GetNumItems();
        oIni.WritePrivateProfileInt(u"General", u"Recipients", static_cast<INT>(kuCount), kpszFile);
        const bool kfMailbox =
            poServices->IsFeatureSupported(SettingIdentifier(DM::FEAT_FAX_OUT_COL, DM::FEAT_RECIPIENTS_COL,
                                                             DM::FEAT_RECIPIENT_MAILBOX_NUMBER),
                                           true);
        for (unsigned int i = 0; i < kuCount; ++i) {
          const ListOfFeaturesRef oItem = oList.GetListOfFeatures(i);
          ByteBuffer bufRecord(kcbRecipientRecord, 0);
          int iValue = 0;
          oItem.GetIntegerFeature(FeatureId(DM::FEAT_PRIV_UI_ZEVOZE_RECIPIENT_ID))
              .GetValue(iValue, DM::E_UNSUPPORTED_OK);
          PutInt32(bufRecord, 0, iValue);
          PutText(bufRecord, 4, 32, StringOf(oItem, DM::FEAT_RECIPIENT_NAME));
          PutText(bufRecord, 68, 47, StringOf(oItem, DM::FEAT_DESTINATION_URI));
          PutText(bufRecord, 162, 60, StringOf(oItem, DM::FEAT_RECIPIENT_ORGANIZATION));
          PutText(bufRecord, 282, 47, StringOf(oItem, DM::FEAT_RECIPIENT_VOICE_PHONE_NUMBER));
          const ListOfValuesRef oEmails = oItem.GetListOfValues(FeatureId(DM::FEAT_RECIPIENT_EMAIL_ADDRESS));
          CXString csEmail;
          if (oEmails.GetNumItems() > 0) oEmails.GetStringFeature(0).GetValue(csEmail, DM::E_UNSUPPORTED_OK);
          PutText(bufRecord, 376, 60, csEmail);
          if (kfMailbox) {
            iValue = 0;
            oItem.GetIntegerFeature(FeatureId(DM::FEAT_RECIPIENT_MAILBOX_NUMBER))
                .GetValue(iValue, DM::E_UNSUPPORTED_OK);
            PutInt32(bufRecord, 496, iValue);
          }
          ValueId oKind;
          oItem.GetOptionFeature(FeatureId(DM::FEAT_PRIV_UI_ZEVOZE_RECIPIENT_TYPE))
              .GetValue(oKind, DM::E_UNSUPPORTED_OK);
          PutInt32(bufRecord, 500, KindIndex(oKind.GetValueEnum()));
          const CXString kcsKey = OrdanUtilities::formatString(u"Recipient_%d", static_cast<int>(i + 1));
          oIni.WritePrivateProfileStructW(u"Recipients", kcsKey.GetLpcwstr(), bufRecord.data(), kcbRecipientRecord,
                                          kpszFile);
        }
      }
      if (poServices->IsFeatureSupported(
              SettingIdentifier(DM::FEAT_FAX_OUT_COL, DM::FEAT_CONFIRMATION_SHEET_EMAIL), true))
        m_csConfirmationEmail = StringOf(oFax, DM::FEAT_CONFIRMATION_SHEET_EMAIL);
      ByteBuffer bufEmail = TextStruct(m_csConfirmationEmail, kiMaxEmailBytes, iSize);
      oIni.WritePrivateProfileInt(u"Confirmation Email", u"EmailLength", iSize, kpszFile);
      oIni.WritePrivateProfileStructW(u"Confirmation Email", u"EmailRecipients", bufEmail.data(),
                                      static_cast<UINT>(iSize), kpszFile);
      if (oOs.FileExists(krcsFile)) oOs.SetFileReadonlyHidden(krcsFile, true);
    }
  }
  m_vRecipients.clear();
  m_csCoverSheetNote.Empty();
  m_csConfirmationEmail.Empty();
  return false;
}

bool ZevOzeVerticalFeature::CheckForRecipients() {
  try {
    OperatingSystem oOs;
    if (m_csLanFaxDataFileName.IsEmpty() || !oOs.FileExists(m_csLanFaxDataFileName)) return false;
    return UTF8Ini().GetPrivateProfileIntW(u"General", u"Recipients", 0, m_csLanFaxDataFileName.GetLpcwstr()) != 0;
  } catch (const std::exception& kro) {
    zevozeui::ReportException(&kro, u"ZevOzeVerticalFeature::CheckForRecipients");
  }
  return false;
}

// ---------------------------------------------------------------------------
// Print time.
// ---------------------------------------------------------------------------

int ZevOzeVerticalFeature::DrvDocumentEventHandler_STARTDOCPRE(HANDLE hPrinter, HANDLE hDc) {
  X_DEBUG_MSG(DebugMessageCategories::zevoze, u"ZevOzeVerticalFeature::DocumentEventHandler: DOCUMENTEVENT_STARTDOCPRE");
  zevozeui::StoreDocState(hPrinter, hDc, zevozeui::klStarted);
  return 0;
}

int ZevOzeVerticalFeature::DrvDocumentEventHandler_ENDDOCPOST(HANDLE hPrinter, HANDLE hDc) {
  X_DEBUG_MSG(DebugMessageCategories::zevoze, u"ZevOzeVerticalFeature::DocumentEventHandler: DOCUMENTEVENT_ENDDOCPOST");
  zevozeui::StoreDocState(hPrinter, hDc, zevozeui::klEnded);
  return 0;
}

bool ZevOzeVerticalFeature::VerifyFaxJobAndRecipients(HANDLE hDc, DEVMODEW* pDevmode, bool& rfHasRecipients) {
  rfHasRecipients = false;
  if (hDc == nullptr || pDevmode == nullptr) return false;
  XDevmode oXDevmode(pDevmode);
  if (oXDevmode.IsAttributeBytesListEmpty()) return false;
  LONG lSideJob = 0;
  if (zevozeui::ReadLong(m_hPrinter, hDc, zevozeui::klItemSideJob, lSideJob) && lSideJob != 0) {
    X_DEBUG_MSG(DebugMessageCategories::zevoze,
                u"Skipping Fax job verification because this is a side job, not the main job.");
    return false;
  }
  m_eJobType = static_cast<DM::tagValueEnum>(
      oXDevmode.GetAttributeBytesIndexedListRef().GetOptionValue(zevozeui::AbId(DM::FEAT_JOB_TYPE)));
  if (m_eJobType != DM::VAL_JOB_TYPE_FAX) return false;
  rfHasRecipients = CheckForRecipients();
  return true;
}

int ZevOzeVerticalFeature::DrvDocumentEventHandler_STARTDOCPOST(ApplicationFeatureServices* poServices,
                                                               HANDLE hPrinter, HANDLE hDc, void* pCoreHelper) {
  X_DEBUG_MSG(DebugMessageCategories::zevoze, u"ZevOzeVerticalFeature::DocumentEventHandler: DOCUMENTEVENT_STARTDOCPOST");
  if (DriverLoadedContext().IsSpoolerContext()) return 0;
  ByteBuffer bufDevmode;
  VirtualizedPDevJobDataMgr(hDc, hPrinter).GetPDevItemViaVirtualizedPDev(zevozeui::klItemDevmode, bufDevmode);
  // An item shorter than the DEVMODE it claims to be is none.
  DEVMODEW* pDevmode = bufDevmode.size() >= sizeof(DEVMODEW) ? reinterpret_cast<DEVMODEW*>(bufDevmode.data()) : nullptr;
  if (pDevmode != nullptr && static_cast<size_t>(pDevmode->dmSize) + pDevmode->dmDriverExtra > bufDevmode.size())
    pDevmode = nullptr;
  TextResourceLoader::Initialize(hPrinter, false);
  FaxJob(hDc, pDevmode, poServices, pCoreHelper);
  return 0;
}

HRESULT ZevOzeVerticalFeature::FaxJob(HANDLE hDc, DEVMODEW* pDevmode, ApplicationFeatureServices* poServices,
                                      void* pCoreHelper) {
  using namespace zevozeui;
  X_ASSERT_AS(hDc != 0, "hDC != 0");
  X_ASSERT(pDevmode != 0);
  if (hDc == nullptr || pDevmode == nullptr) return S_OK;
  DWORD dwPausedJob = 0;
  try {
    LONG lState = 0;
    if (!ReadLong(m_hPrinter, hDc, klItemDocState, lState) || lState != klStarted) {
      X_DEBUG_MSG(DebugMessageCategories::zevoze, u"Skipping Zevoze Coversheet Generation because STARTDOC hasn't been called.");
      return S_OK;
    }
    LONG lSideJob = 0;
    if (ReadLong(m_hPrinter, hDc, klItemSideJob, lSideJob) && lSideJob != 0) {
      X_DEBUG_MSG(DebugMessageCategories::zevoze,
                  u"Skipping Zevoze Coversheet generation because this is zevoze side job, not the main job.");
      return S_OK;
    }
    if (!LoadFaxJobData(pDevmode, true, pCoreHelper)) return S_OK;
    if ((m_ullDriverCapability & kullFaxPdlMask) == 0) {
      X_DEBUG_MSG(DebugMessageCategories::zevoze, u"Skipping Zevoze because the PDL type is unsupported!");
      return S_OK;
    }
    const bool kfCoverSheetRecipients =
        m_bufFaxJobRecord.size() == kcbFaxJobRecord &&
        RecordInt32(m_bufFaxJobRecord, 0) == DM::VAL_ZEVOZE_COVERSHEET_ON &&
        RecordInt32(m_bufFaxJobRecord, 4) == DM::VAL_ZEVOZE_RECIPIENTINFO_SHOW;
    if (!LoadDataFile(!m_fVtkqSupport || kfCoverSheetRecipients, true)) return S_OK;
    if (!m_fVtkqSupport) {
      bool fSent = SendRecipientsToDriver(hDc);
      if (fSent && m_bufFaxJobRecord.size() == kcbFaxJobRecord) {
        char chOut = 0;
        fSent = ExtEscape(static_cast<HDC>(hDc), static_cast<int>(kdwEscapeFaxOptions),
                          static_cast<int>(kcbFaxOptionRecord), reinterpret_cast<LPCSTR>(m_bufFaxJobRecord.data() + 16),
                          1, &chOut) >= 0;
        if (fSent) fSent = SendConfirmationEmailToDriver(hDc);
      }
      if (!fSent) {
        ClearDataFile();
        return S_OK;
      }
    }
    LONG lJobId = 0;
    if (ReadLong(m_hPrinter, hDc, klItemJobId, lJobId) && lJobId != 0) {
      PrintJob oJob(m_hPrinter, static_cast<DWORD>(lJobId), 1);
      const auto* kpInfo = reinterpret_cast<const JOB_INFO_1W*>(oJob.GetJobInfoPtr());
      if (kpInfo != nullptr && (kpInfo->Status & JOB_STATUS_PAUSED) == 0 &&
          SetJobW(m_hPrinter, static_cast<DWORD>(lJobId), 0, nullptr, JOB_CONTROL_PAUSE))
        dwPausedJob = static_cast<DWORD>(lJobId);
    }
    const HRESULT khr = CreateCoverSheet(hDc, pDevmode, poServices, pCoreHelper);
    if (khr >= 0 && !m_bufCoverSheetPdl.empty()) {
      char chOut = 0;
      ExtEscape(static_cast<HDC>(hDc), static_cast<int>(kdwEscapeCoverSheet), static_cast<int>(m_bufCoverSheetPdl.size()),
                reinterpret_cast<LPCSTR>(m_bufCoverSheetPdl.data()), 1, &chOut);
    }
    if (!m_fVtkqSupport) ClearDataFile();
  } catch (const std::exception& kro) {
    ReportException(&kro, u"ZevOzeVerticalFeature::FaxJob");
  } catch (...) {
    ReportException(nullptr, u"ZevOzeVerticalFeature::FaxJob");
  }
  if (dwPausedJob != 0) SetJobW(m_hPrinter, dwPausedJob, 0, nullptr, JOB_CONTROL_RESUME);
  return S_OK;
}

void ZevOzeVerticalFeature::AbortJob(DEVMODEW* pDevmode, void* pCoreHelper) {
  X_ASSERT(pDevmode != 0);
  try {
    if (m_fJobDataValid || LoadFaxJobData(pDevmode, false, pCoreHelper)) ClearDataFile();
  } catch (const std::exception& kro) {
    zevozeui::ReportException(&kro, u"ZevOzeVerticalFeature::AbortJob");
  }
}

LONG ZevOzeVerticalFeature::RecordInt32(const ByteBuffer& krbuf, size_t at) {
  if (at + 4 > krbuf.size()) return 0;
  return static_cast<LONG>(static_cast<DWORD>(krbuf[at]) | static_cast<DWORD>(krbuf[at + 1]) << 8 |
                           static_cast<DWORD>(krbuf[at + 2]) << 16 | static_cast<DWORD>(krbuf[at + 3]) << 24);
}

bool ZevOzeVerticalFeature::LoadFaxJobData(DEVMODEW* pDevmode, bool fWithCollections, void* pCoreHelper) {
  using namespace zevozeui;
  m_fJobDataValid = false;
  if (pDevmode == nullptr) return false;
  XDevmode oXDevmode(pDevmode);
  if (oXDevmode.IsAttributeBytesListEmpty()) return false;
  const AttributeBytesIndexedList& kroList = oXDevmode.GetAttributeBytesIndexedListRef();
  m_eJobType = static_cast<DM::tagValueEnum>(kroList.GetOptionValue(AbId(DM::FEAT_JOB_TYPE)));
  if (m_eJobType != DM::VAL_JOB_TYPE_FAX) return false;
  m_fVtkqSupport = m_fVtkqSupport || (m_pProductData != nullptr && !m_pProductData->GetInfo(CXString(u"VTKQ_SUPPORT")).IsBlank());
  if ((m_ullDriverCapability & 0x80) != 0) {
    std::unique_ptr<MsFeatureManager> apoManager = MsFeatureManager::CreateMsFeatureManagerFromDevmode(
        m_hPrinter, oXDevmode, 5, static_cast<IPrintCoreHelper*>(pCoreHelper), nullptr);
    if (apoManager)
      m_eGraphicsMode = static_cast<DM::tagValueEnum>(
          apoManager->GetMsOptionFeatureCurrentValue(DM::FEAT_MS_UNI_GRAPHICS_MODE));
  }
  m_bufFaxJobRecord.assign(kcbFaxJobRecord, 0);
  if (fWithCollections) {
    m_apoFaxOutCollection = std::make_unique<AttributeBytesIndexedList>();
    kroList.GetCollection(AbId(DM::FEAT_FAX_OUT_COL), *m_apoFaxOutCollection);
  } else if (!m_apoFaxOutCollection) {
    m_fJobDataValid = true;
    return true;
  }
  if (fWithCollections) {
    const AttributeBytesIndexedList& kroFax = *m_apoFaxOutCollection;
    PutInt32(m_bufFaxJobRecord, 0, kroFax.GetOptionValue(AbId(DM::FEAT_ZEVOZE_COVERSHEET)));
    PutInt32(m_bufFaxJobRecord, 4, kroFax.GetOptionValue(AbId(DM::FEAT_ZEVOZE_RECIPIENTINFO)));
    PutInt32(m_bufFaxJobRecord, 8, kroFax.GetOptionValue(AbId(DM::FEAT_ZEVOZE_SENDERINFO)));
    PutInt32(m_bufFaxJobRecord, 16, kroFax.GetOptionValue(AbId(DM::FEAT_CONFIRMATION_SHEET)));
    PutInt32(m_bufFaxJobRecord, 20, kroFax.GetOptionValue(AbId(DM::FEAT_OUTPUT_QUALITY)));
    PutInt32(m_bufFaxJobRecord, 24, kroFax.GetOptionValue(AbId(DM::FEAT_SEND_SPEED)));
    CXString csPrefix = kroList.GetStringValue(AbId(DM::FEAT_ZEVOZE_PREFIX));
    if (m_eControllerFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_FENNICK) csPrefix.Replace(u',', u'-');
    PutText(m_bufFaxJobRecord, 30, 4, csPrefix);
    AttributeBytesIndexedList oSender;
    if (kroFax.GetCollection(AbId(DM::FEAT_SENDER_COL), oSender)) {
      ByteBuffer bufCharge;
      oSender.GetDataBlobValue(AbId(DM::FEAT_CHARGE_NUMBER), bufCharge);
      std::u16string strCharge;
      for (BYTE b : bufCharge) {
        if (b == 0) break;
        strCharge.push_back(static_cast<char16_t>(b));
      }
      PutText(m_bufFaxJobRecord, 38, 17, CXString(strCharge.c_str()));
    }
    bool fTime = false;
    UtcTime oTime = kroFax.GetDateTimeValue(AbId(DM::FEAT_JOB_HOLD_UNTIL_TIME), &fTime);
    oTime.EnsureTimeIsWithinOneDayAfterCurrentTime();
    const struct tm ktmLocal = oTime.GetTimeInCurrentTimeZone();
    const CXString kcsTime =
        m_eControllerFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_FENNICK
            ? OrdanUtilities::formatString(u"%2.2d:%2.2d", ktmLocal.tm_hour, ktmLocal.tm_min)
            : OrdanUtilities::formatString(u"%4.4d%2.2d%2.2d%2.2d%2.2d%2.2d", ktmLocal.tm_year + 1900,
                                           ktmLocal.tm_mon + 1, ktmLocal.tm_mday, ktmLocal.tm_hour, ktmLocal.tm_min, 0);
    PutText(m_bufFaxJobRecord, 72, 15, kcsTime);
    m_bufFaxJobRecord[28] = fTime ? 1 : 0;
  }
  LoadPersistPreferences();
  if (fWithCollections && RecordInt32(m_bufFaxJobRecord, 0) == DM::VAL_ZEVOZE_COVERSHEET_ON) {
    AttributeBytesIndexedList oCover;
    m_apoFaxOutCollection->GetCollection(AbId(DM::FEAT_ZEVOZE_COVERSHEET_COL), oCover);
    m_bufCoverSheetRecord.assign(kcbCoverSheetRecord, 0);
    PutText(m_bufCoverSheetRecord, 0, 32, oCover.GetStringValue(AbId(DM::FEAT_ZEVOZE_COVERSHEET_NAME)));
    PutText(m_bufCoverSheetRecord, 64, 47, oCover.GetStringValue(AbId(DM::FEAT_ZEVOZE_COVERSHEET_FAXNUMBER)));
    PutText(m_bufCoverSheetRecord, 158, 60, oCover.GetStringValue(AbId(DM::FEAT_ZEVOZE_COVERSHEET_ORGANIZATION)));
    PutText(m_bufCoverSheetRecord, 278, 47, oCover.GetStringValue(AbId(DM::FEAT_ZEVOZE_COVERSHEET_VOICENUMBER)));
    PutText(m_bufCoverSheetRecord, 372, 60, oCover.GetStringValue(AbId(DM::FEAT_ZEVOZE_COVERSHEET_EMAIL)));
    PutText(m_bufCoverSheetRecord, 492, 32, oCover.GetStringValue(AbId(DM::FEAT_ZEVOZE_COVERSHEET_TEXT)));
    CXString csWatermark;
    bool fWatermark = false;
    oCover.GetOptionValueOrNewId(AbId(DM::FEAT_ZEVOZE_COVERSHEET_WATERMARK), csWatermark, &fWatermark);
    m_fCoverSheetHasWatermark = fWatermark;
    PutText(m_bufCoverSheetRecord, 556, 5, csWatermark);
    // The number is the name's leading digits, bounded so that it cannot overflow.
    LONG lNumber = 0;
    for (int i = 0; i < csWatermark.GetLength() && i < 4; ++i) {
      const char16_t ch = csWatermark.GetLpcwstr()[i];
      if (ch < u'0' || ch > u'9') break;
      lNumber = lNumber * 10 + (ch - u'0');
    }
    PutInt32(m_bufCoverSheetRecord, 568, lNumber);
    bool fDrawMode = false;
    const LONG klDrawMode = oCover.GetOptionValue(AbId(DM::FEAT_ZEVOZE_COVERSHEET_WATERMARK_DRAWMODE), &fDrawMode);
    PutInt32(m_bufCoverSheetRecord, 572, fDrawMode ? klDrawMode : 7172);
    PutInt32(m_bufCoverSheetRecord, 576, oCover.GetIntegerValue(AbId(DM::FEAT_ZEVOZE_COVERSHEET_MEDIA_SIZE_X)));
    PutInt32(m_bufCoverSheetRecord, 580, oCover.GetIntegerValue(AbId(DM::FEAT_ZEVOZE_COVERSHEET_MEDIA_SIZE_Y)));
  } else if (fWithCollections) {
    m_bufCoverSheetRecord.clear();
  }
  m_fJobDataValid = true;
  return true;
}

ByteBuffer ZevOzeVerticalFeature::BuildRecipientListMessage() const {
  using namespace zevozeui;
  // The count is what is held, never a number read from elsewhere.
  const size_t kcRecipients = m_vRecipients.size();
  ByteBuffer buf(kcRecipients * kcbRecipientEntry + 108, 0);
  PutInt32(buf, 0, static_cast<LONG>(kcRecipients));
  for (size_t i = 0; i < kcRecipients; ++i) {
    const size_t kat = 4 + i * kcbRecipientEntry;
    PutText(buf, kat, 47, m_vRecipients[i].csFaxNumber);
    const LONG klMailbox = AdmittedMailboxNumber(m_vRecipients[i].lMailboxNumber);
    PutText(buf, kat + 94, 4, OrdanUtilities::formatString(u"%ld", static_cast<long>(klMailbox)));
  }
  return buf;
}

bool ZevOzeVerticalFeature::SendRecipientsToDriver(HANDLE hDc) {
  if (m_vRecipients.empty()) return false;
  const ByteBuffer kbuf = BuildRecipientListMessage();
  char chOut = 0;
  ExtEscape(static_cast<HDC>(hDc), static_cast<int>(kdwEscapeRecipients), static_cast<int>(kbuf.size()),
            reinterpret_cast<LPCSTR>(kbuf.data()), 1, &chOut);
  return true;
}

bool ZevOzeVerticalFeature::SendConfirmationEmailToDriver(HANDLE hDc) {
  if (m_csConfirmationEmail.IsEmpty()) return true;
  std::vector<char> vText = m_csConfirmationEmail.GetAsMultiByte(0);
  while (!vText.empty() && vText.back() == '\0') vText.pop_back();
  char chOut = 0;
  return ExtEscape(static_cast<HDC>(hDc), static_cast<int>(kdwEscapeConfirmationEmail), static_cast<int>(vText.size()),
                   vText.data(), 1, &chOut) >= 0;
}


// ---------------------------------------------------------------------------
// Printer events, the fax dialog and the model's notifications.
// ---------------------------------------------------------------------------

namespace zevozeui {

constexpr int kiEventInitialize = 3, kiEventCacheRefresh = 5, kiEventOwnFirst = 10500, kiEventOwnSecond = 10501;
constexpr int kiEventDeleteConnection = 2, kiEventDelete = 4, kiEventDeleteConnectionNoUi = 10;
constexpr DWORD kdwFaxPhoneBookProgram = 19;
constexpr DM::EventEnum Event(int32_t i) { return static_cast<DM::EventEnum>(i); }
constexpr DM::EventEnum keMainCancel = Event(DM::EVENT_DRIVER_UI_MAIN_CANCEL), keWmRemove = Event(21009), keTabActivated = Event(21023),
                        keObtainRegistryValues = Event(21052), keDrawCoverSheetWatermark = Event(21120),
                        keRunAsDialogOk = Event(21150), keRunAsDialogCancel = Event(21151), keFaxOk = Event(21156),
                        keFaxPasscodeUpdated = Event(21189);

const struct {
  const char16_t* kpszExtension;
  const char16_t* kpszClass;
} kaAssociations[] = {{u"qbk", u"OrdanPhoneBook.Document"}, {u"qbk2", u"OrdanPhoneBookV2.Document"}};

// A registration of the UI plug-in's notification part, made as the module loads.
struct UiNotificationRegistration {
  UiNotificationRegistration() {
    ZevOzeVerticalFeature::s_pfnUiNotification = [](ZevOzeVerticalFeature& ro, const INotification& kro) {
      ro.ProcessUiNotification(kro);
    };
  }
};
const UiNotificationRegistration koUiNotificationRegistration;

}  // namespace zevozeui

void ZevOzeVerticalFeature::HandlePrinterEvent(int iEvent) {
  using namespace zevozeui;
  try {
    if (iEvent == kiEventInitialize || iEvent == kiEventCacheRefresh || iEvent == kiEventOwnFirst ||
        iEvent == kiEventOwnSecond) {
      const CXString kcsFolder = OrdanUtilities::formatString(
          u"%s\\Ordan", User(CXString(u"PrinterDriver")).GetUserApplicationDirectory().GetLpcwstr());
      X_DEBUG_MSG(DebugMessageCategories::zevoze, u"Attempting to create %s", kcsFolder.GetLpcwstr());
      OperatingSystem::CreateDirectoryW(kcsFolder);
      m_fPersistRecipients = m_fPersistCoverSheetNotes = m_fPersistConfirmationEmail = false;
      ClearDataFile();
      CXString csProgram;
      try {
        csProgram = PrintDriver().GetDriverFiles(m_hPrinter, kdwFaxPhoneBookProgram, CXString());
      } catch (const std::exception&) {
        csProgram.Empty();
      }
      if (csProgram.IsEmpty()) csProgram = CXString(u"faxdesk.exe");
      if (iEvent == kiEventInitialize || iEvent == kiEventCacheRefresh) {
        RevertToPrinterSelfWrapper oSelf;
        oSelf.RemoveImpersonationTokenOnlyIfInSpooler();
        X_DEBUG_MSG(DebugMessageCategories::zevoze, u"Setting up File Association");
        const CXString kcsIcon = csProgram + u",0";
        const CXString kcsCommand = csProgram + u" -f \"%1\"";
        for (const auto& kro : kaAssociations) {
          AssociatePBFileExtension oAssociation(CXString(kro.kpszExtension), kcsCommand, kcsCommand,
                                                CXString(kro.kpszClass), kcsIcon);
          if (oAssociation.RegSetExtension()) oAssociation.RegSetDocumentType();
        }
      }
      PhonebookDB oPhonebook;
      oPhonebook.Initialize(nullptr, m_csPrinterName, false);
      if (oPhonebook.IsReady()) {
        const CXString kcsBook = OrdanUtilities::formatString(
            u"%s\\%s", User(CXString(u"PrinterDriver")).GetPersonalFolder().GetLpcwstr(), u"default.qbk2");
        if (!OperatingSystem().FileExists(kcsBook)) oPhonebook.CreatePhonebook(kcsBook, true);
      }
      if (auto* poServices = dynamic_cast<DataModelFeatureServices*>(m_poFeatureServices)) {
        poServices->ProcessEvent(static_cast<int32_t>(keObtainRegistryValues));
        CXString csHelpPath;
        poServices->GetStringFeature(SettingIdentifier(DM::FEAT_HELP_PATH))
            .GetValue(csHelpPath, DM::E_UNSUPPORTED_OK);
        if (!csHelpPath.IsBlank()) {
          try {
            RegistryKey oRoot(Hkey_Local_Machine_Ordan);
            RegistryKey oKey(Hkey_Local_Machine_Ordan);
            if (!RegistryKey::OpenRegistryKey(oKey, oRoot, CXString(u"PhoneBookAppHelpPath"), KEY_WRITE))
              oKey = RegistryKey::CreateRegistryKey(oRoot, CXString(u"PhoneBookAppHelpPath"), KEY_WRITE, false);
            oKey.SetStringValue(CXString(u"HelpPath"), csHelpPath);
          } catch (const ExceptionRegistryRequest& kro) {
            X_DEBUG_MSG(DebugMessageCategories::zevoze,
                        u"OpenRegistryKey() or CreateRegistryKey() failed for Phonebook help path because %s",
                        CXString(kro.what()).GetLpcwstr());
          }
        }
      }
    } else if (iEvent == kiEventDeleteConnection || iEvent == kiEventDelete || iEvent == kiEventDeleteConnectionNoUi) {
      m_fPersistRecipients = m_fPersistCoverSheetNotes = m_fPersistConfirmationEmail = false;
      ClearDataFile();
      RegistryKey oRoot(Hkey_Local_Machine_Ordan);
      RegistryKey oKey(Hkey_Local_Machine_Ordan);
      if (RegistryKey::OpenRegistryKey(oKey, oRoot, CXString(u"PhoneBookAppHelpPath"), KEY_WRITE))
        oRoot.DeleteKeyAndSubkeys(CXString(u"PhoneBookAppHelpPath"));
    }
  } catch (const std::exception& kro) {
    X_DEBUG_MSG(DebugMessageCategories::zevoze, u"HandlePrinterEvent failed because of: %s",
                CXString(kro.what()).GetLpcwstr());
  }
}

void ZevOzeVerticalFeature::OnUiButton(int iButton) {
  try {
    if (iButton == 0) {
      DM::tagValueEnum eJobType = m_eJobType;
      if (auto* poServices = dynamic_cast<DataModelFeatureServices*>(m_poFeatureServices)) {
        ValueId oJobType;
        poServices->GetOptionFeature(SettingIdentifier(DM::FEAT_JOB_TYPE))
            .GetValue(oJobType, DM::E_UNSUPPORTED_OK);
        eJobType = oJobType.GetValueEnum();
      }
      if (eJobType == DM::VAL_JOB_TYPE_FAX) SaveDataFile();
    } else if (iButton == 5) {
      DeleteCoverSheetWatermark();
    }
  } catch (const std::exception& kro) {
    OrdanException::DisplayExceptionMessage(false, false, &kro, OrdanThrowSite::GetSiteFileName(__FILE__), __LINE__,
                                            CXString(u"ZevOzeVerticalFeature::OnUiButton"), nullptr, m_hWnd,
                                            CXString(), CXString());
  }
}

void ZevOzeVerticalFeature::DeleteCoverSheetWatermark() {
  const DM::tagValueEnum keSelected = GetCoverSheetWatermarkValue();
  if (keSelected == DM::VAL_UNSPECIFIED) return;
  const CXString kcsName = ValueId(keSelected).GetValueName();
  int iNumber = 0;
  for (int i = 0; i < kcsName.GetLength() && i < 9; ++i) {
    const char16_t ch = kcsName.GetLpcwstr()[i];
    if (ch < u'0' || ch > u'9') {
      iNumber = 0;
      break;
    }
    iNumber = iNumber * 10 + (ch - u'0');
  }
  if (iNumber <= 0) return;
  CXString csIni = GetINIPath();
  if (xWmDelete(const_cast<LPWSTR>(csIni.GetLpcwstr()), iNumber) != 0) {
    if (RebuildWatermarkValues() && m_eNoWatermarkValue != DM::VAL_UNSPECIFIED) {
      if (auto* poServices = dynamic_cast<DataModelFeatureServices*>(m_poFeatureServices))
        poServices
            ->GetOptionFeature(SettingIdentifier(DM::FEAT_FAX_OUT_COL, DM::FEAT_ZEVOZE_COVERSHEET_COL,
                                                 DM::FEAT_ZEVOZE_COVERSHEET_WATERMARK))
            .SetValue(ValueId(m_eNoWatermarkValue), true, false);
    }
    return;
  }
  const CXString kcsCaption =
      OrdanUtilities::formatString(u"%s\r%s", TextResourceLoader::LoadStringW(1210).GetLpcwstr(),
                                   TextResourceLoader::LoadStringW(4178).GetLpcwstr());
  MessageBoxW(m_hWnd, TextResourceLoader::LoadStringW(2009).GetLpcwstr(), kcsCaption.GetLpcwstr(), MB_ICONERROR);
}

void ZevOzeVerticalFeature::StoreFaxPasscodeInRegistry() {
  using namespace zevozeui;
  auto* poServices = dynamic_cast<DataModelFeatureServices*>(m_poFeatureServices);
  const SettingIdentifier koPassword(DM::FEAT_FAX_OUT_COL, DM::FEAT_JOB_ORIGINATING_USER_PASSWORD);
  if (poServices == nullptr || !poServices->IsFeatureSupported(koPassword, true)) return;
  CXString csPasscode;
  poServices->GetStringFeature(SettingIdentifier(DM::FEAT_PRIV_UI_ZEVOZE_PASSCODE))
      .GetValue(csPasscode, DM::E_UNSUPPORTED_OK);
  BytesFeatureRef oPassword = poServices->GetBytesFeature(koPassword);
  OptionFeatureRef oEncryption = poServices->GetOptionFeature(
      SettingIdentifier(DM::FEAT_FAX_OUT_COL, DM::FEAT_JOB_ORIGINATING_USER_PASSWORD_ENCRYPTION));
  if (!csPasscode.IsEmpty()) {
    oPassword.SetValue(DataEncrypter::EncryptStringWithOrdanSimple1(csPasscode));
    oPassword.SetIsSpecified(true, false);
    oEncryption.SetValue(CXString(u"ordan-simple-1"), true);
  } else {
    oPassword.SetValue(ByteBuffer());
    oPassword.SetIsSpecified(false, false);
    oEncryption.SetIsSpecified(false, false);
  }
  ByteBuffer bufProtected;
  try {
    bufProtected = DataEncrypter::EncryptString(csPasscode);
  } catch (const ExceptionDataEncrypterFailure& kro) {
    X_DEBUG_MSG(DebugMessageCategories::zevoze, u"ZevOzeVerticalFeature::StoreFaxPasscodeInRegistry() failed because %s",
                CXString(kro.what()).GetLpcwstr());
    bufProtected.clear();
  }
  DataCache(m_hPrinter, OrdanUtilities::GetZevOzePreferencesKey(), false, 0xFFFFFFFF, true)
      .SetCachedValue(u"XFaxPasscode", bufProtected, false);
}

void ZevOzeVerticalFeature::ProcessUiNotification(const INotification& kroNotification) {
  if (const auto* kpoWithFeature = dynamic_cast<const EventWithFeatureNotification*>(&kroNotification)) {
    if (kpoWithFeature->GetEventId().GetEventEnum() == zevozeui::keWmRemove &&
        kpoWithFeature->GetFeatureEnum() == DM::FEAT_ZEVOZE_COVERSHEET_WATERMARK)
      OnUiButton(5);
    return;
  }
  const auto* kpoEvent = dynamic_cast<const EventNotification*>(&kroNotification);
  if (kpoEvent == nullptr) return;
  using namespace zevozeui;
  const DM::EventEnum keEvent = kpoEvent->GetEventId().GetEventEnum();
  if (keEvent == keMainCancel || keEvent == keRunAsDialogCancel)
    OnUiButton(2);
  else if (keEvent == keTabActivated)
    m_hWnd = static_cast<HWND>(kpoEvent->GetParam());
  else if (keEvent == keDrawCoverSheetWatermark)
    DrawCoverSheetWatermarkPreview(kpoEvent->GetParam());
  else if (keEvent == keRunAsDialogOk || keEvent == keFaxOk)
    OnUiButton(0);
  else if (keEvent == keFaxPasscodeUpdated)
    StoreFaxPasscodeInRegistry();
}

#undef ORDAN_FILE_CATEGORIES
