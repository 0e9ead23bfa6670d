// The rendering end of the LAN fax feature in the PostScript plug-in: the
// UI plug-in hands over the recipients, the fax options, the notification
// e-mail and a ready-made cover sheet by private escapes; the cover sheet
// goes into the stream at the prolog, and the device learns whom to fax from
// job attribute lines queued ahead of the PostScript.
#include <cstring>
#include <string>

#include "AttributeBytesFeatureId.h"
#include "DataModelIds.h"
#include "AttributeBytesIndexedList.h"
#include "DeviceSettingsManager.h"
#include "JobStrings.h"
#include "OrdanAssert.h"
#include "PdlInsertion.h"
#include "PrintOemPS.h"
#include "Printer.h"
#include "ProductData.h"
#include "RenProductGroups.h"
#include "XDevmode.h"
#include "XOemPdev.h"
#include "XPdlInsertionData.h"
#include "ZevOzeVerticalFeature.h"
#include "ZevOzeVerticalFeatureIds.h"

namespace zevozerender {

namespace DM = DataModelIds;

constexpr LONG klSideJobItem = 11;
constexpr ULONGLONG kullPostScript = 0x200;
constexpr ULONG kulDontJournal = 0x2000;

constexpr DWORD kcbOptions = 88;
constexpr DWORD kcbRecipient = 102;
constexpr DWORD kcchNumber = 47;
constexpr DWORD kcchMailbox = 4;

LONG Int32At(const ByteBuffer& krbuf, size_t at) {
  if (at + 4 > krbuf.size()) return 0;
  DWORD dw = 0;
  std::memcpy(&dw, krbuf.data() + at, 4);
  return static_cast<LONG>(dw);
}

// A UTF-16 text NUL-terminated within its field; a full field is cut there.
CXString FieldText(const ByteBuffer& krbuf, size_t at, size_t cch) {
  std::u16string str;
  for (size_t i = 0; i < cch && at + 2 * i + 1 < krbuf.size(); ++i) {
    const char16_t ch = static_cast<char16_t>(krbuf[at + 2 * i] | krbuf[at + 2 * i + 1] << 8);
    if (ch == 0) break;
    str.push_back(ch);
  }
  return CXString(str.c_str());
}

struct FaxOptions {
  LONG lConfirmation = 0;
  LONG lResolution = 0;
  LONG lFaxType = 0;
  bool fDelayed = false;
  CXString csPrefix;
  CXString csBilling;
  CXString csSendTime;
};

FaxOptions ReadOptions(const ByteBuffer& krbuf) {
  FaxOptions o;
  o.lConfirmation = Int32At(krbuf, 0);
  o.lResolution = Int32At(krbuf, 4);
  o.lFaxType = Int32At(krbuf, 8);
  o.fDelayed = krbuf.size() > 12 && krbuf[12] != 0;
  // Every outside text reaches the device through the job-string writer.
  o.csPrefix = JobStrings::ForPjl(FieldText(krbuf, 14, 4));
  o.csBilling = JobStrings::ForPjl(FieldText(krbuf, 22, 17));
  o.csSendTime = JobStrings::ForPjl(FieldText(krbuf, 56, 16));
  return o;
}

struct RecipientEntry {
  CXString csNumber;
  CXString csMailbox;
};

std::vector<RecipientEntry> ReadRecipients(const ByteBuffer& krbuf) {
  std::vector<RecipientEntry> v;
  const LONG klCount = Int32At(krbuf, 0);
  for (LONG i = 0; i < klCount; ++i) {
    const size_t kat = 4 + static_cast<size_t>(i) * kcbRecipient;
    if (kat + kcbRecipient > krbuf.size()) break;
    v.push_back({JobStrings::ForPjl(FieldText(krbuf, kat, kcchNumber)),
                 JobStrings::ForPjl(FieldText(krbuf, kat + 94, kcchMailbox))});
  }
  return v;
}

bool HasMailbox(const CXString& krcs) { return !krcs.IsEmpty() && krcs.Compare(u"0") != 0; }

void Queue(XPdlInsertionData& roList, const CXString& krcsText, DWORD dwPoint) {
  const std::vector<char> kvBytes = krcsText.GetAsMultiByte(0);
  if (kvBytes.size() <= 1) return;
  PdlInsertion oItem;
  oItem.iFeatUniqueId = 0;
  oItem.bbData.setWithLpbyte(reinterpret_cast<const BYTE*>(kvBytes.data()), static_cast<DWORD>(kvBytes.size() - 1));
  oItem.dwInsertionPoint = dwPoint;
  oItem.eMode = PdlInsertion::PDLMODE_ONCE_PER_UPDATE;
  roList.AddOrUpdateItem(oItem);
}

}  // namespace zevozerender

HRESULT ZevOzeVerticalFeature::EnablePDEVHandler(PDEVOBJ pdevobj, XDevmode* poXDevmode, IPrintOemDriverPS* pWriter,
                                                 ULONGLONG ullDriverCapability, LONG lControllerFamily,
                                                 DEVINFO* pDevInfo) {
  using namespace zevozerender;
  X_ASSERT(pdevobj != 0);
  m_pRdrDevobj = pdevobj;
  m_pRdrWriter = pWriter;
  m_ullRdrCapability = ullDriverCapability;
  m_eControllerFamily = static_cast<DM::tagValueEnum>(lControllerFamily);
  if (poXDevmode != nullptr && !poXDevmode->GetAttributeBytesIndexedListRef().IsEmpty()) {
    m_eJobType = static_cast<DM::tagValueEnum>(poXDevmode->GetOptionValueFromAttributeBytes(
        AttributeBytesFeatureId(DataModelIds::FEAT_JOB_TYPE), DM::VAL_UNSPECIFIED));
    if (m_eJobType == DataModelIds::VAL_JOB_TYPE_FAX && pDevInfo != nullptr)
      pDevInfo->flGraphicsCaps |= kulDontJournal;
  }
  m_fRdrReady = false;
  m_fRdrCoverSheetDone = false;
  return S_OK;
}

HRESULT ZevOzeVerticalFeature::EscapeHandler(SURFOBJ* pso, PDEVOBJ pdevobj, XOemPdev* poPdev, ULONG ulEscape,
                                             ULONG cjIn, const void* pvIn, ULONG cjOut, void* pvOut) {
  using namespace zevozerender;
  X_ASSERT(pso != 0);
  XOemPdev* pXOemPdevBase = poPdev;
  X_ASSERT(pXOemPdevBase != 0);
  if (ulEscape != kdwEscapeRecipients && ulEscape != kdwEscapeFaxOptions && ulEscape != kdwEscapeCoverSheet &&
      ulEscape != kdwEscapeConfirmationEmail)
    return E_NOTIMPL;
  const bool kfOutputOk = (cjOut == 0 && pvOut == nullptr) || (cjOut == 1 && pvOut != nullptr);
  const auto* kpb = static_cast<const BYTE*>(pvIn);
  HRESULT hr = E_FAIL;
  if (cjIn != 0 && kpb != nullptr && kfOutputOk) {
    switch (ulEscape) {
      case kdwEscapeRecipients: {
        // The count read must be covered by the bytes given.
        LONG lCount = -1;
        if (cjIn >= 4) std::memcpy(&lCount, kpb, 4);
        const bool kfWhole =
            lCount >= 0 && 4ull + static_cast<unsigned long long>(lCount) * kcbRecipient <= static_cast<unsigned long long>(cjIn);
        if (kfWhole && !m_fRdrHasRecipients) {
          m_bufRdrRecipients.setWithLpbyte(kpb, static_cast<DWORD>(4 + static_cast<DWORD>(lCount) * kcbRecipient));
          m_fRdrHasRecipients = true;
          hr = S_OK;
        }
        break;
      }
      case kdwEscapeFaxOptions:
        if (cjIn >= kcbOptions && !m_fRdrHasFaxOptions) {
          m_bufRdrFaxOptions.setWithLpbyte(kpb, kcbOptions);
          m_fRdrHasFaxOptions = true;
          hr = S_OK;
        }
        break;
      case kdwEscapeCoverSheet:
        // One stored at a time; a later one after the first was written is
        // kept but not written (the first page is gone by then).
        if (!m_fRdrHasCoverSheet) {
          m_bufRdrCoverSheet.setWithLpbyte(kpb, cjIn);
          m_fRdrHasCoverSheet = true;
          m_fRdrCoverSheetReceived = true;
          hr = S_OK;
          // A cover sheet that comes after the prolog is written at once.
          if (m_fRdrReady) WriteCoverSheet(pdevobj, poPdev);
        }
        break;
      default:
        m_strRdrNotificationEmail.assign(reinterpret_cast<const char*>(kpb), cjIn);
        m_strRdrNotificationEmail = m_strRdrNotificationEmail.substr(0, m_strRdrNotificationEmail.find('\0'));
        hr = S_OK;
        break;
    }
  }
  if (cjOut == 1 && pvOut != nullptr) *static_cast<BYTE*>(pvOut) = hr == S_OK ? 1 : 0;
  return hr;
}

HRESULT ZevOzeVerticalFeature::CommandHandler_PSINJECT_BEGINPROLOG(PDEVOBJ pdevobj, XOemPdev* poPdev,
                                                                   ProductData* pProductData) {
  using namespace zevozerender;
  X_ASSERT(pdevobj != 0);
  if (pdevobj == nullptr || poPdev == nullptr) return E_FAIL;
  // A side job printed for the main job (its cover sheet, its watermark)
  // takes no fax handling of its own.
  LONG lSideJob = 0;
  if (poPdev->GetLongItem(klSideJobItem, lSideJob) && lSideJob != 0) return E_FAIL;
  // The printer context and the three persist preferences.
  Initialize(pdevobj->hPrinter, pProductData, false, false);
  m_fRdrReady = true;
  return WriteCoverSheet(pdevobj, poPdev);
}

HRESULT ZevOzeVerticalFeature::WriteCoverSheet(PDEVOBJ pdevobj, XOemPdev* poPdev) {
  if (m_fRdrCoverSheetDone) return E_FAIL;
  if (m_fRdrHasCoverSheet) {
    HRESULT hr = E_FAIL;
    if (m_pRdrWriter != nullptr && !m_bufRdrCoverSheet.empty()) {
      DWORD dwWritten = 0;
      hr = m_pRdrWriter->DrvWriteSpoolBuf(pdevobj, m_bufRdrCoverSheet.data(),
                                          static_cast<DWORD>(m_bufRdrCoverSheet.size()), &dwWritten);
    }
    m_bufRdrCoverSheet = ByteBuffer();
    m_fRdrHasCoverSheet = false;
    m_fRdrCoverSheetDone = true;
    return hr;
  }
  // Past the first page a cover sheet would not be the first page.
  if (poPdev != nullptr && poPdev->m_lJobPageCount > 1) m_fRdrCoverSheetDone = true;
  return E_FAIL;
}

bool ZevOzeVerticalFeature::AddJobAttributes(XOemPdev* poPdev, XDevmode& roXDevmode, XPdlInsertionData& roList,
                                             ProductData* pProductData) {
  (void)poPdev;
  if (pProductData != nullptr) {
    m_pProductData = pProductData;
    m_csProductUniqueId = pProductData->GetPrinterProductUniqueId();
    m_eControllerFamily = pProductData->GetControllerFamily(true);
    m_fVtkqSupport = !pProductData->GetInfo(CXString(u"VTKQ_SUPPORT")).IsBlank();
  }
  if (m_eControllerFamily == DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_FENNICK)
    AddFennickJobAttributes(roXDevmode, roList);
  else
    AddOidJobAttributes(roList);
  return true;
}

void ZevOzeVerticalFeature::AddFennickJobAttributes(XDevmode& roXDevmode, XPdlInsertionData& roList) {
  using namespace zevozerender;
  if (m_eJobType != DataModelIds::VAL_JOB_TYPE_FAX) return;
  const DWORD kdwPoint = (m_ullRdrCapability & kullPostScript) != 0 ? 1 : 2;
  const std::vector<RecipientEntry> kvRecipients =
      m_fRdrHasRecipients ? ReadRecipients(m_bufRdrRecipients) : std::vector<RecipientEntry>();
  if (!kvRecipients.empty() && m_fRdrHasFaxOptions) {
    const FaxOptions ko = ReadOptions(m_bufRdrFaxOptions);
    const char16_t* kpszResolution = ko.lResolution == DataModelIds::VAL_OUTPUT_QUALITY_STANDARD    ? u"NORMAL"
                                     : ko.lResolution == DataModelIds::VAL_OUTPUT_QUALITY_SUPER_FINE ? u"SUPERFINE"
                                     : ko.lResolution == DataModelIds::VAL_OUTPUT_QUALITY_ULTRA_FINE ? u"ULTRAFINE"
                                                                     : u"FINE";
    Queue(roList, CXString::FormatString(u"@PJL SET JOBATTR=\"@FARE=%s\"\n", kpszResolution), kdwPoint);
    const char16_t* kpszReport = ko.lConfirmation == DataModelIds::VAL_CONFIRMATION_SHEET_NEVER            ? u"OFF"
                                 : ko.lConfirmation == DataModelIds::VAL_CONFIRMATION_SHEET_ONLY_ON_ALL_ERROR ? u"ONERROR"
                                                                        : u"ON";
    Queue(roList, CXString::FormatString(u"@PJL SET JOBATTR=\"@TRRE=%s\"\n", kpszReport), kdwPoint);
    Queue(roList, CXString::FormatString(u"@PJL SET JOBATTR=\"@TXHE=%s\"\n", u"ON"), kdwPoint);
    const char16_t* kpszType = ko.lFaxType == DataModelIds::VAL_SEND_SPEED_G3                     ? u"1"
                               : ko.lFaxType == DataModelIds::VAL_SEND_SPEED_G3_INTERNATIONAL      ? u"2"
                               : ko.lFaxType == DataModelIds::VAL_SEND_SPEED_G3_FIXED_INTERNATIONAL ? u"3"
                               : ko.lFaxType == DataModelIds::VAL_SEND_SPEED_G4_AUTO               ? u"4"
                                                                       : u"0";
    for (const RecipientEntry& kro : kvRecipients) {
      const CXString kcsNumber =
          ko.csPrefix.IsEmpty() ? kro.csNumber : CXString::FormatString(u"%s-%s", ko.csPrefix, kro.csNumber);
      CXString csMailbox;
      if (HasMailbox(kro.csMailbox)) {
        CXString csPadded = kro.csMailbox;
        while (csPadded.GetLength() < 4) csPadded = CXString(u"0") + csPadded;
        csMailbox = CXString::FormatString(u"{4%s}", csPadded);
      }
      Queue(roList,
            CXString::FormatString(u"@PJL SET JOBATTR=\"@FAEN=%s%s%s%s\"\n", kcsNumber, CXString(u"{20}"),
                                   CXString::FormatString(u"{3%s}", kpszType), csMailbox),
            kdwPoint);
    }
    if (ko.fDelayed) Queue(roList, CXString::FormatString(u"@PJL SET JOBATTR=\"@DESE=%s\"\n", ko.csSendTime), kdwPoint);
  }
  // The family's generator leaves the language switch of a fax job to here.
  const LONG klPdl = roXDevmode.GetOptionValueFromAttributeBytes(
      AttributeBytesFeatureId(DataModelIds::FEAT_DRIVER_PDL), DM::VAL_UNSPECIFIED);
  if (klPdl == DataModelIds::VAL_DRIVER_PDL_PS ||
      (klPdl == DM::VAL_UNSPECIFIED && (m_ullRdrCapability & kullPostScript) != 0))
    Queue(roList, CXString(u"@PJL ENTER LANGUAGE=POSTSCRIPT\n"), 1);
}

void ZevOzeVerticalFeature::AddOidJobAttributes(XPdlInsertionData& roList) {
  using namespace zevozerender;
  if (m_eJobType != DataModelIds::VAL_JOB_TYPE_FAX || !m_fRdrHasRecipients || !m_fRdrHasFaxOptions) return;
  const std::vector<RecipientEntry> kvRecipients = ReadRecipients(m_bufRdrRecipients);
  if (kvRecipients.empty()) return;
  const bool kfPostScript = (m_ullRdrCapability & kullPostScript) != 0;
  const DWORD kdwPoint = kfPostScript ? 1 : 2;
  const bool kfListA = RenProductGroups::IsInGroup(RenProductGroups::PG_ROTATION_NO_ENVELOPE_SEF, m_csProductUniqueId);
  const bool kfPjlForm = !kfPostScript || kfListA;
  const CXString kcsLead = kfPjlForm ? CXString(u"@PJL COMMENT ") : CXString(u"%%");
  const auto line = [&](const CXString& krcsBody) { Queue(roList, kcsLead + krcsBody + CXString(u"\n"), kdwPoint); };
  const FaxOptions ko = ReadOptions(m_bufRdrFaxOptions);
  line(CXString::FormatString(u"OID_ATT_FAX_COVER_SHEET %s;", m_fRdrCoverSheetReceived ? u"TRUE" : u"FALSE"));
  bool fEmailInstalled = false;
  if (m_hPrinter != nullptr || (m_pRdrDevobj != nullptr && m_pRdrDevobj->hPrinter != nullptr)) {
    Printer oPrinter(m_hPrinter != nullptr ? m_hPrinter : m_pRdrDevobj->hPrinter);
    DeviceSettingsManager oSettings(oPrinter);
    AttributeBytesIndexedList oInstalled;
    bool fFound = false;
    if (oSettings.GetCollectionFromAttributeBytes(
            AttributeBytesFeatureId(DataModelIds::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL), oInstalled))
      fEmailInstalled =
          oInstalled.GetOptionValue(
              AttributeBytesFeatureId(DataModelIds::FEAT_INSTALLABLE_FAX_EMAIL_NOTIFICATION_ACTUAL),
              &fFound) == DataModelIds::VAL_INSTALLABLE_FAX_EMAIL_NOTIFICATION_ACTUAL_INSTALLED &&
          fFound;
  }
  if (fEmailInstalled && ko.lConfirmation == DataModelIds::VAL_CONFIRMATION_SHEET_EMAIL_CONFIRMATION) {
    line(CXString::FormatString(u"OID_ATT_FAX_NOTIFICATION_EMAIL_CONFIRMATION %s;", u"TRUE"));
    const CXString kcsEmail = JobStrings::ForPjl(NormalizeEmailList(CXString(m_strRdrNotificationEmail.c_str())));
    line(CXString::FormatString(u"OID_ATT_FAX_NOTIFICATION_EMAIL_ADDRESS \"%s\";", kcsEmail));
  } else {
    line(CXString::FormatString(
        u"OID_ATT_FAX_CONFIRMATION_SHEET %s;",
        ko.lConfirmation == DataModelIds::VAL_CONFIRMATION_SHEET_AFTER_ALL_RECIPIENTS ? u"TRUE" : u"FALSE"));
  }
  line(CXString::FormatString(u"OID_ATT_FAX_RESOLUTION %d;",
                              ko.lResolution == DataModelIds::VAL_OUTPUT_QUALITY_STANDARD
                                  ? 0
                                  : (ko.lResolution == DataModelIds::VAL_OUTPUT_QUALITY_SUPER_FINE ? 2 : 1)));
  line(CXString::FormatString(u"OID_ATT_FAX_TYPE %s;",
                              ko.lFaxType == DataModelIds::VAL_SEND_SPEED_FORCED ? u"OID_VAL_FAX_TYPE_G3_FORCED_4800"
                              : ko.lFaxType == DataModelIds::VAL_SEND_SPEED_G3   ? u"OID_VAL_FAX_TYPE_G3_14400"
                                                                      : u"OID_VAL_FAX_TYPE_G3_AUTO"));
  if (!ko.csBilling.IsEmpty()) line(CXString::FormatString(u"OID_ATT_CREDIT_CARD \"%s\";", ko.csBilling));
  if (ko.fDelayed) line(CXString::FormatString(u"OID_ATT_JOB_FAX_AFTER \"%s\";", ko.csSendTime));
  for (const RecipientEntry& kro : kvRecipients) {
    const CXString kcsNumber =
        ko.csPrefix.IsEmpty() ? kro.csNumber : CXString::FormatString(u"%s,%s", ko.csPrefix, kro.csNumber);
    line(CXString::FormatString(u"OID_ATT_FAX_DESTINATION_PHONE \"%s\";", kcsNumber));
    if (HasMailbox(kro.csMailbox))
      line(kfListA ? CXString::FormatString(u"OID_ATT_FAX_MAILBOX \"%s\";", kro.csMailbox)
                   : CXString::FormatString(u"OID_ATT_FAX_MAILBOX %s;", kro.csMailbox));
  }
}

CXString ZevOzeVerticalFeature::NormalizeEmailList(const CXString& krcsText) {
  std::u16string str;
  bool fSeparator = false;
  for (const char16_t* kp = krcsText.GetLpcwstr(); kp != nullptr && *kp != 0; ++kp) {
    const bool kfSeparator = *kp == u',' || *kp == u' ' || *kp == u';';
    if (kfSeparator) {
      fSeparator = true;
      continue;
    }
    // Runs collapse into one; none leads and none trails.
    if (fSeparator && !str.empty()) str.push_back(u';');
    fSeparator = false;
    str.push_back(*kp);
  }
  return CXString(str.c_str());
}

void ZevOzeVerticalFeature::TakeOverFaxDataFrom(const ZevOzeVerticalFeature& kroOld) {
  if (&kroOld == this) return;
  m_bufRdrCoverSheet = kroOld.m_bufRdrCoverSheet;
  m_bufRdrRecipients = kroOld.m_bufRdrRecipients;
  m_bufRdrFaxOptions = kroOld.m_bufRdrFaxOptions;
  m_strRdrNotificationEmail = kroOld.m_strRdrNotificationEmail;
  m_fRdrHasCoverSheet = kroOld.m_fRdrHasCoverSheet;
  m_fRdrHasRecipients = kroOld.m_fRdrHasRecipients;
  m_fRdrHasFaxOptions = kroOld.m_fRdrHasFaxOptions;
  m_fRdrCoverSheetReceived = kroOld.m_fRdrCoverSheetReceived;
  m_fRdrReady = false;
  m_fRdrCoverSheetDone = false;
}

void ZevOzeVerticalFeature::ReleaseFaxData() {
  m_bufRdrCoverSheet = ByteBuffer();
  m_bufRdrRecipients = ByteBuffer();
  m_bufRdrFaxOptions = ByteBuffer();
  m_fRdrHasCoverSheet = m_fRdrHasRecipients = m_fRdrHasFaxOptions = m_fRdrCoverSheetReceived = false;
  m_pRdrDevobj = nullptr;
}
