// The PJL job header of the Fennick family, in its two dialects: the short
// one of one listed model (LJOBINFO, HOLDKEY, LSTAPLE) and the job-attribute
// one of every other model (JOB MODE, HOLDENCRYPTKEY, JOBATTR). It settles
// the job type the family's PostScript generator then uses. Every job
// string reaches a quoted value through JobStrings.
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesReader.h"
#include "ByteBuffer.h"
#include "CIPAddress.h"
#include "DataEncrypter.h"
#include "DataModelVocabulary.h"
#include "DeviceSettingsManager.h"
#include "Dimension.h"
#include "JobAccountingVerticalFeature.h"
#include "JobStrings.h"
#include "OrdanAssert.h"
#include "PdlInsertion.h"
#include "Printer.h"
#include "ScrambleWideText.h"
#include "UtcTime.h"
#include "XOemPdevPs.h"
#include "XPSInsertionCode.h"
#include "XPSInsertionCodeModels.h"
#include "XPdlInsertionData.h"

namespace xpsinsertionfennickpjl {

constexpr int32_t kOnChange = PdlInsertion::PDLMODE_ONCE_AND_ON_CHANGE;

using xpsinsertiontext::Formatted;

bool HasListValue(AttributeBytesReader& roJob, LONG lFeature, LONG lValue) {
  AttributeBytesIndexedList oList;
  if (!roJob.GetCollectionFromAttributeBytes(AttributeBytesFeatureId(lFeature), oList)) return false;
  for (DWORD dw = 0; dw < oList.GetNumberOfAttributeBytes(); ++dw) {
    bool fFound = false;
    if (oList.GetOptionValueByIndex(dw, &fFound) == lValue && fFound) return true;
  }
  return false;
}

// Decrypted and scrambled for the printer; empty stays empty.
CXString AccountingPasscode(const ByteBuffer& krbufEncrypted) {
  const CXString csDecrypted =
      DataEncrypter::DecryptStringWithOrdanSimple1(krbufEncrypted.getAsStringValueFromAnsiBuffer())
          .getAsStringValueFromAnsiBuffer();
  return csDecrypted.IsEmpty() ? csDecrypted : ScrambleWideTextToBase64(csDecrypted);
}

}  // namespace xpsinsertionfennickpjl

bool XPSInsertionCode::GeneratePJLCommandsForFennickController(HANDLE hPrinter, XOemPdevPs* pPdev,
                                                               AttributeBytesReader& roJob,
                                                               MsDevmodeValueMapper* pDevmode,
                                                               XPdlInsertionData& roList) {
  using namespace xpsinsertionfennickpjl;
  auto queue = [&](const CXString& krcsText, DWORD dwPoint, DWORD dwCodePage) {
    QueueText(roList, 0, krcsText, dwPoint, kOnChange, dwCodePage);
  };
  auto header = [&](const CXString& krcsText) { queue(krcsText, PDLINSERT_AFTERLISTUPDATE, 0); };
  auto headerInJobCodePage = [&](const CXString& krcsText) { queue(krcsText, PDLINSERT_AFTERLISTUPDATE, m_dwCodePage); };

  // Preparation: the job type, the separator page, the exit sequence.
  bool fSeparatorPage = false;
  LONG lAuthentication = DataModelIds::VAL_UNSPECIFIED;
  bool fAuthentication = false;
  try {
    Printer oPrinter(hPrinter);
    DeviceSettingsManager oDeviceSettings(oPrinter);
    bool fFound = false;
    if (oDeviceSettings.GetOptionValueFromAttributeBytes(
            AttributeBytesFeatureId(DataModelIds::FEAT_DEVICE_SECURE_PRINT_ONLY), &fFound) ==
            DataModelIds::VAL_DEVICE_SECURE_PRINT_ONLY_ENABLED &&
        fFound)
      m_eJobType = DataModelIds::VAL_JOB_TYPE_SECURE_PRINT;
    AttributeBytesIndexedList oInstalled;
    if (oDeviceSettings.GetCollectionFromAttributeBytes(
            AttributeBytesFeatureId(DataModelIds::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL), oInstalled))
      lAuthentication = oInstalled.GetOptionValue(
          AttributeBytesFeatureId(DataModelIds::FEAT_INSTALLABLE_AUTHENTICATION_MODULE_ACTUAL),
          &fAuthentication);
    fSeparatorPage = hPrinter != nullptr && oPrinter.IsMSSeparatorPageSelected();
  } catch (const std::exception&) {
    // Unreadable device settings leave the job as it is.
  }
  if (m_eJobType == DataModelIds::VAL_JOB_TYPE_PROOF_PRINT &&
      roJob.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(
          DataModelIds::FEAT_ADV_SMART_PROOF)) == DataModelIds::VAL_ADV_SMART_PROOF_ENABLED &&
      GetJobCopies(pPdev, pDevmode) == 1)
    m_eJobType = DataModelIds::VAL_JOB_TYPE_NORMAL_PRINT;
  header(u"\033%-12345X");

  CXString csComputerName;
  if (pPdev != nullptr) pPdev->GetStringItem(46, csComputerName);
  CXString csPasscode;
  const bool fPasscode = GetJobPasscode(pPdev, roJob, csPasscode);
  const LONG lQuantity = GetPrinterCopies(pPdev, pDevmode);

  if (xpsinsertionmodels::IsListedModel(xpsinsertionmodels::FennickDialectA, m_sProductUniqueId)) {
    header(u"@PJL JOB\n");
    X_ASSERT(!csComputerName.IsEmpty(), u"Failed to get computer name.");
    if (!csComputerName.IsEmpty())
      header(Formatted(u"@PJL LJOBINFO USERID = \"%s\" HOSTID = \"%s\"\n", JobStrings::ForPjl(m_sJobUserName),
                       JobStrings::ForPjl(csComputerName)));
    if (!m_sJobUserName.IsEmpty())
      header(JobStrings::QuotedLine(u"@PJL SET USERNAME=\"%s\"\n", m_sJobUserName));
    header(u"@PJL SET LBLANKPAGES=PRINT\n");
    if (!m_sJobName.IsEmpty())
      header(JobStrings::QuotedLine(u"@PJL SET JOBNAME=\"%s\"\n", m_sJobName.Left(24)));
    header(m_fColorCapable ? u"@PJL SET LCOLORMODEL=COLOR\n" : u"@PJL SET LCOLORMODEL=BLACK\n");
    auto stream = [&](const CXString& krcsText) { queue(krcsText, PSINJECT_BEGINSTREAM, 0); };
    const CXString csHoldKey = fPasscode && csPasscode.GetLength() >= 4
                                   ? JobStrings::QuotedLine(u"@PJL SET HOLDKEY= \"%s\"\n", csPasscode)
                                   : CXString();
    const CXString csQuantity = Formatted(u"@PJL SET QTY= %d\n", static_cast<int>(lQuantity));
    if (m_eJobType == DataModelIds::VAL_JOB_TYPE_SECURE_PRINT && !csHoldKey.IsEmpty())
      stream(CXString(u"@PJL SET HOLD=ON\n@PJL SET HOLDTYPE=PRIVATE\n@PJL LDUPLICATEHELDJOBS=DELETE\n") + csQuantity +
             csHoldKey);
    else if (m_eJobType == DataModelIds::VAL_JOB_TYPE_PROOF_PRINT)
      stream(CXString(u"@PJL SET HOLD=PROOF\n@PJL LDUPLICATEHELDJOBS=DELETE\n") + csQuantity);
    if (roJob.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(
            DataModelIds::FEAT_PRINT_QUALITY_LEVEL)) == DataModelIds::VAL_PRINT_QUALITY_LEVEL_ENHANCED)
      stream(u"@PJL SET DENSITY=3\n@PJL SET ECONOMODE=OFF\n");
    AttributeBytesIndexedList oOffset;
    if (roJob.GetCollectionFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_OFFSET),
                                              oOffset)) {
      const LONG lOffset = oOffset.GetOptionValueByIndex(0);
      if (lOffset == DataModelIds::VAL_JOB_OFFSET_NONE)
        stream(u"@PJL SET JOBOFFSET=OFF\n");
      else if (lOffset == DataModelIds::VAL_JOB_OFFSET_SET)
        stream(u"@PJL SET JOBOFFSET=BETWEENCOPIES\n");
    }
    stream(HasListValue(roJob, DataModelIds::FEAT_FINISHINGS, DataModelIds::VAL_FIN_1_STAPLE_TL)
               ? u"@PJL SET LSTAPLE = ON\n"
               : u"@PJL SET LSTAPLE = OFF\n");
  } else {
    const CXString kcsP(u"@PJL JOB MODE=PRINTER\n");
    const CXString csU = JobStrings::QuotedLine(u"@PJL SET USERNAME=\"%s\"\n", m_sJobUserName);
    const CXString csJ = JobStrings::QuotedLine(u"@PJL SET JOBNAME=\"%s\"\n",
                                                !m_sSaveName.IsEmpty() ? m_sSaveName : m_sJobName);
    CXString csH, csK;
    if (fPasscode) {
      const CXString csE = ScrambleWideTextToBase64(csPasscode);
      csH = JobStrings::QuotedLine(u"@PJL SET HOLDTYPE=PRIVATE\n@PJL SET HOLDENCRYPTKEY=\"%s\"\n", csE);
      csK = JobStrings::QuotedLine(u"@PJL SET HOLDTYPE=PRIVATE\n@PJL SET BOXENCRYPTKEY=\"%s\"\n", csE);
    }
    CXString csBlock;
    switch (static_cast<LONG>(m_eJobType)) {
      case DataModelIds::VAL_JOB_TYPE_NORMAL_PRINT: {
        const CXString csMode = roJob.GetStringValueFromAttributeBytes(
            AttributeBytesFeatureId(DataModelIds::FEAT_JW_JOB_MODE_OVERRIDE));
        // The unquoted mode value ends its line like any other value.
        csBlock = csMode.IsEmpty() ? kcsP : JobStrings::QuotedLine(u"@PJL JOB MODE=%s\n", csMode);
        const CXString csBypass = roJob.GetStringValueFromAttributeBytes(
            AttributeBytesFeatureId(DataModelIds::FEAT_JW_SECURE_PRINT_BYPASS));
        if (!csBypass.IsEmpty())
          csBlock = Formatted(u"%s@PJL SET JOBATTR=\"@JOET=%s\"\n", csBlock, JobStrings::ForPjl(csBypass));
        break;
      }
      case DataModelIds::VAL_JOB_TYPE_SECURE_PRINT:
        csBlock = roJob.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(
                      DataModelIds::FEAT_HOLD_FOR_AUTHENTICATION)) == DataModelIds::VAL_HOLD_FOR_AUTHENTICATION_USER_ID
                      ? kcsP + u"@PJL SET HOLD=STORE\n" + csU + csJ
                      : kcsP + u"@PJL SET HOLD=STORE\n" + csH + csU + csJ;
        break;
      case DataModelIds::VAL_JOB_TYPE_PROOF_PRINT: csBlock = kcsP + u"@PJL SET HOLD=PROOF\n" + csU + csJ; break;
      case DataModelIds::VAL_JOB_TYPE_DELAYED_PRINT: {
        UtcTime oTime = roJob.GetDateTimeValueFromAttributeBytes(
            AttributeBytesFeatureId(DataModelIds::FEAT_JOB_HOLD_UNTIL_TIME));
        oTime.EnsureTimeIsWithinOneDayAfterCurrentTime();
        const struct tm ktm = oTime.GetTimeInCurrentTimeZone();
        csBlock = kcsP + csJ +
                  Formatted(u"@PJL SET JOBATTR=\"@PRTM=%04d:%02d:%02d:%02d:%02d\"\n", ktm.tm_year + 1900, ktm.tm_mon + 1,
                            ktm.tm_mday, ktm.tm_hour, ktm.tm_min);
        break;
      }
      case DataModelIds::VAL_JOB_TYPE_FAX: csBlock = u"@PJL JOB MODE=DIRECTFAX\n@PJL SET COPIES=1\n"; break;
      case DataModelIds::VAL_JOB_TYPE_SAVE: {
        CXString csBox;
        AttributeBytesIndexedList oDisposition, oSaveInfo, oFirst;
        bool fBox = false;
        LONG lBox = 0;
        if (roJob.GetCollectionFromAttributeBytes(
                AttributeBytesFeatureId(DataModelIds::FEAT_JOB_SAVE_DISPOSITION), oDisposition) &&
            oDisposition.GetCollection(AttributeBytesFeatureId(DataModelIds::FEAT_SAVE_INFO), oSaveInfo) &&
            oSaveInfo.GetCollectionByIndex(0, oFirst))
          lBox = oFirst.GetIntegerValue(
              AttributeBytesFeatureId(DataModelIds::FEAT_SAVE_LOCATION_MAILBOX_NUMBER), &fBox);
        if (fBox) csBox = Formatted(u"@PJL SET BOXNUMBER=%d\n", static_cast<int>(lBox));
        csBlock = kcsP + u"@PJL SET COPIES=1\n@PJL SET QTY=1\n@PJL SET DUPLEX=OFF\n" +
                  u"@PJL SET JOBATTR=\"@SPSE=OFF\"\n" + u"@PJL SET HOLD=BOXSTORE\n" + csBox + csJ;
        if (roJob.GetBooleanValueFromAttributeBytes(
                AttributeBytesFeatureId(DataModelIds::FEAT_SECURE_SAVED_JOB)) &&
            fPasscode)
          csBlock += csK;
        break;
      }
      default: break;
    }
    headerInJobCodePage(csBlock);
    if (m_dwCodePage == 65001) header(u"@PJL SET STRINGCODESET=UTF8\n");

    // The host address, each part in hexadecimal.
    const CXString csComputerIPAddress(CIPAddress::GetSingleIPv4HostInterface().c_str());
    X_VERIFY(!csComputerIPAddress.IsEmpty(), u"Failed to get computer IP Address.");
    if (!csComputerIPAddress.IsEmpty()) {
      CXString csHex;
      int iStart = 0;
      for (;;) {
        const int iDot = csComputerIPAddress.Find(u'.', iStart);
        const CXString csPart = iDot < 0 ? csComputerIPAddress.Mid(iStart) : csComputerIPAddress.Mid(iStart, iDot - iStart);
        csHex += Formatted(u"%02X", Number(csPart, false).GetIntValue(0.499999));
        if (iDot < 0) break;
        iStart = iDot + 1;
      }
      header(Formatted(u"@PJL SET JOBATTR=\"@HOAD=I%s\"\n", csHex));
    }
    X_ASSERT(!csComputerName.IsEmpty(), u"Failed to get computer name.");
    if (!csComputerName.IsEmpty())
      headerInJobCodePage(JobStrings::QuotedLine(u"@PJL SET JOBATTR=\"@CNAM=%s\"\n", csComputerName));
    if (!m_sJobUserName.IsEmpty()) {
      headerInJobCodePage(
          xpsinsertionmodels::IsListedModel(xpsinsertionmodels::FennickJoepJoau, m_sProductUniqueId)
              ? JobStrings::QuotedLine(u"@PJL SET JOBATTR=\"@JOEP=\"\n@PJL SET JOBATTR=\"@JOAU=%s\"\n",
                                       m_sJobUserName)
              : JobStrings::QuotedLine(u"@PJL SET JOBATTR=\"@LUNA=%s\"\n", m_sJobUserName));
      if (fAuthentication && lAuthentication == DataModelIds::VAL_INSTALLABLE_AUTHENTICATION_MODULE_ACTUAL_COMMON_ACCESS_CARD_PIV)
        headerInJobCodePage(JobStrings::QuotedLine(u"@PJL SET JOBATTR=\"@JOAU=%s\"\n", m_sJobUserName));
    }
    if (!m_sJobName.IsEmpty())
      headerInJobCodePage(JobStrings::QuotedLine(u"@PJL SET JOBATTR=\"@ACNA=%s\"\n",
                                                 m_sJobName.Left(m_dwCodePage == 65001 ? 64 : 24)));
    header((m_eJobType == DataModelIds::VAL_JOB_TYPE_NORMAL_PRINT || m_eJobType == DataModelIds::VAL_JOB_TYPE_PROOF_PRINT) &&
                   roJob.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(
                       DataModelIds::FEAT_JOB_SHEETS)) == DataModelIds::VAL_JOB_SHEETS_START_SHEET &&
                   !fSeparatorPage
               ? u"@PJL SET JOBATTR=\"@BANR=START\"\n"
               : u"@PJL SET JOBATTR=\"@BANR=OFF\"\n");

    // Job accounting.
    ProductData* pProduct = GetProductData();
    DataModelIds::tagValueEnum eSystem = DataModelIds::VAL_UNSPECIFIED, eType = DataModelIds::VAL_UNSPECIFIED;
    CXString csUserId, csAccountId, csBillingId;
    ByteBuffer oUserPasscode, oBillingPasscode;
    if (pProduct != nullptr && pPdev != nullptr &&
        JobAccountingVerticalFeature::GetJobAccountingData(
            hPrinter, *pProduct, *pPdev, roJob, eSystem, csUserId, csAccountId, eType, csBillingId,
            oUserPasscode, oBillingPasscode, DataModelIds::VAL_UNSPECIFIED, false)) {
      CXString csUserPasscode = AccountingPasscode(oUserPasscode);
      const CXString csBillingPasscode = AccountingPasscode(oBillingPasscode);
      switch (static_cast<LONG>(eSystem)) {
        case DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_ACCOUNTING_FENNICK_USER_ONLY:
          if (csUserId.IsEmpty()) csUserId = m_sJobUserName;
          csAccountId.Empty();
          break;
        case DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_ACCOUNTING_FENNICK_ACCOUNT_ONLY:
          csUserId = u"UnknownUser";
          csUserPasscode.Empty();
          break;
        case DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_ACCOUNTING_FENNICK_BILLING_ONLY:
          csUserId = u"UnknownUser";
          csUserPasscode.Empty();
          csAccountId.Empty();
          break;
        case DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_ACCOUNTING_FENNICK_USER_AND_ACCOUNT:
        case DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_ACCOUNTING_FENNICK_ALL:
          if (csUserId.IsEmpty()) csUserId = m_sJobUserName;
          break;
        default: break;
      }
      // Each line also with an empty value.
      auto attribute = [&](const char16_t* pszFormat, const CXString& krcsValue) {
        headerInJobCodePage(JobStrings::QuotedLine(pszFormat, krcsValue));
      };
      attribute(u"@PJL SET JOBATTR=\"@JOAU=%s\"\n", csUserId);
      attribute(u"@PJL SET JOBATTR=\"@JOEP=%s\"\n", csUserPasscode);
      attribute(u"@PJL SET JOBATTR=\"@DAID=%s\"\n", csAccountId);
      if (eSystem == DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_ACCOUNTING_FENNICK_BILLING_ONLY ||
          eSystem == DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_ACCOUNTING_FENNICK_ALL) {
        attribute(u"@PJL SET JOBATTR=\"@ACID=%s\"\n", csBillingId);
        attribute(u"@PJL SET JOBATTR=\"@ACEP=%s\"\n", csBillingPasscode);
      }
    }

    // Square fold and trim of the booklet maker.
    AttributeBytesIndexedList oFinishingsCol, oBooklet;
    if (roJob.GetCollectionFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_FINISHINGS_COL),
                                              oFinishingsCol) &&
        oFinishingsCol.GetCollection(AttributeBytesFeatureId(DataModelIds::FEAT_BOOKLET_MAKING), oBooklet)) {
      bool fFold = false;
      const LONG lFold = oBooklet.GetOptionValue(
          AttributeBytesFeatureId(DataModelIds::FEAT_BOOKLET_SQUARE_FOLD_TYPE), &fFold);
      if (!fFold) {
        header(u"@PJL SET JOBATTR=\"@SQFD=OFF\"\n");
      } else if (lFold >= DataModelIds::VAL_BOOKLET_SQUARE_FOLD_TYPE_HIGH_2 && lFold <= DataModelIds::VAL_BOOKLET_SQUARE_FOLD_TYPE_LOW_2) {
        header(Formatted(u"@PJL SET JOBATTR=\"@SQFD=LEVEL%d\"\n",
                         static_cast<int>(5 - (lFold - DataModelIds::VAL_BOOKLET_SQUARE_FOLD_TYPE_HIGH_2))));
      }
      bool fTrim = false, fWidth = false;
      const LONG lTrim = roJob.GetOptionValueFromAttributeBytes(
          AttributeBytesFeatureId(DataModelIds::FEAT_ENABLE_BOOKLET_TRIM), &fTrim);
      const Dimension koWidth =
          oBooklet.GetDimensionValue(AttributeBytesFeatureId(DataModelIds::FEAT_BOOKLET_TRIM_WIDTH), &fWidth);
      if (fTrim && lTrim == DataModelIds::VAL_ENABLE_BOOKLET_TRIM_TRIM && fWidth)
        header(Formatted(u"@PJL SET JOBATTR=\"@TRMR=%d\"\n",
                         koWidth.GetValue(Dimension::UNITS_TENTHS_OF_MMS).GetIntValue(0.499999)));
    }
  }

  // Closing steps.
  if (m_fUseUpnName)
    queue(JobStrings::QuotedLine(u"@PJL SET HOSTLOGINNAME=\"%s\"\n", m_sJobUserName), PSINJECT_BEGINSTREAM,
          0);
  if (m_eJobType != DataModelIds::VAL_JOB_TYPE_FAX)
    queue(CXString(u"@PJL ENTER LANGUAGE=POSTSCRIPT\n"), PSINJECT_BEGINSTREAM, 0);
  // The job ends with the exit sequence, as PJL requires, so that the
  // printer leaves PJL before the next job.
  queue(CXString(u"\033%-12345X@PJL EOJ\n\033%-12345X"), PSINJECT_ENDSTREAM, 0);
  return true;
}
