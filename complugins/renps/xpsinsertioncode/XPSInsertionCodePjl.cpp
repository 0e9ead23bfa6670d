// The PJL job framing, the stream markers, the PJL job header of partner
// devices and comment-header products, and the job's passcode. Every job
// string passes through JobStrings::ForPjl.
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesReader.h"
#include "DataModelVocabulary.h"
#include "FeatureId.h"
#include "JobStrings.h"
#include "MsDevmodeValueMapper.h"
#include "PdlInsertion.h"
#include "Printer.h"
#include "ProductData.h"
#include "ScrambleWideText.h"
#include "UtcTime.h"
#include "ValueId.h"
#include "XOemPdevPs.h"
#include "XPSInsertionCode.h"
#include "XPdlInsertionData.h"

namespace xpsinsertionpjl {

constexpr int32_t kOnChange = PdlInsertion::PDLMODE_ONCE_AND_ON_CHANGE;

// Item 0 of save-info inside job-save-disposition; false when absent.
bool FirstSaveInfo(AttributeBytesReader& roJob, AttributeBytesIndexedList& roDisposition,
                   AttributeBytesIndexedList& roFirst) {
  AttributeBytesIndexedList oSaveInfo;
  return roJob.GetCollectionFromAttributeBytes(
             AttributeBytesFeatureId(DataModelIds::FEAT_JOB_SAVE_DISPOSITION), roDisposition) &&
         roDisposition.GetCollection(AttributeBytesFeatureId(DataModelIds::FEAT_SAVE_INFO), oSaveInfo) &&
         oSaveInfo.GetCollectionByIndex(0, roFirst);
}

}  // namespace xpsinsertionpjl

using namespace xpsinsertionpjl;

bool XPSInsertionCode::AddPjlJobFraming(HANDLE /*hPrinter*/, XOemPdevPs* /*pPdev*/, AttributeBytesReader& /*roJob*/,
                                        MsDevmodeValueMapper* /*pDevmode*/, XPdlInsertionData& roList) {
  QueueText(roList, 0, CXString(u"\033%-12345X"), PSINJECT_BEGINSTREAM, kOnChange, 0);
  CXString csName;
  if (m_eJobType == DataModelIds::VAL_JOB_TYPE_SAVED_PRINT && !m_sSaveName.IsEmpty()) {
    csName = m_sSaveName.Left(40);
  } else {
    csName = m_sJobName;
    m_sSaveName = m_sJobName;
  }
  QueueText(roList, 0, JobStrings::QuotedLine(u"@PJL JOB NAME = \"%s\"\n", csName), PSINJECT_BEGINSTREAM,
            kOnChange, 0);
  if (m_fUseUpnName)
    QueueText(roList, 0, JobStrings::QuotedLine(u"@PJL SET HOSTLOGINNAME=\"%s\"\n", m_sJobUserName),
              PSINJECT_BEGINSTREAM, kOnChange, 0);
  if (!m_fPjlCommentHeader)
    QueueText(roList, 0, CXString(u"@PJL ENTER LANGUAGE = POSTSCRIPT\n"), PSINJECT_BEGINSTREAM, kOnChange, 0);
  QueueText(roList, 0, CXString(u"\033%-12345X@PJL EOJ\n\033%-12345X"), PSINJECT_ENDSTREAM, kOnChange, 0);
  return true;
}

bool XPSInsertionCode::AddStreamStartMark(XPdlInsertionData& roList, bool fPjl) {
  QueueText(roList, 0, CXString(fPjl ? u"@PJL COMMENT ODQbegin\n" : u"%!PS\n%%ODQbegin\n"), PSINJECT_BEGINSTREAM,
            kOnChange, 0);
  return true;
}

bool XPSInsertionCode::AddStreamEndMark(XPdlInsertionData& roList, bool fPjl) {
  if (fPjl) {
    QueueText(roList, 0, CXString(u"@PJL COMMENT ODQend\n"), PSINJECT_BEGINSTREAM, kOnChange, 0);
    QueueText(roList, 0, CXString(u"@PJL ENTER LANGUAGE = POSTSCRIPT\n"), PSINJECT_BEGINSTREAM, kOnChange, 0);
  } else {
    QueueText(roList, 0, CXString(u"%%ODQend\n"), PSINJECT_PSADOBE, kOnChange, 0);
  }
  return true;
}

bool XPSInsertionCode::GetJobPasscode(XOemPdevPs* pPdev, AttributeBytesReader& roJob, CXString& rcsPasscode) {
  rcsPasscode = roJob.GetStringValueFromAttributeBytes(
      AttributeBytesFeatureId(DataModelIds::FEAT_JOB_PASSWORD_OVERRIDE));
  if (rcsPasscode.IsEmpty() && pPdev != nullptr) pPdev->GetStringItem(30, rcsPasscode);
  if (rcsPasscode.IsEmpty()) {
    if (m_eJobType == DataModelIds::VAL_JOB_TYPE_SECURE_PRINT) {
      rcsPasscode = roJob.GetStringValueFromAttributeBytes(
          AttributeBytesFeatureId(DataModelIds::FEAT_JOB_PASSWORD_BACKUP));
    } else {
      AttributeBytesIndexedList oDisposition, oFirst;
      if (FirstSaveInfo(roJob, oDisposition, oFirst)) {
        ByteBuffer oPassword;
        oFirst.GetDataBlobValue(AttributeBytesFeatureId(DataModelIds::FEAT_SAVE_PASSWORD), oPassword);
        rcsPasscode = oPassword.getAsStringValueFromAnsiBuffer();
      }
    }
  }
  return !rcsPasscode.IsEmpty();
}

bool XPSInsertionCode::AddPjlJobHeader(HANDLE hPrinter, XOemPdevPs* pPdev, AttributeBytesReader& roJob,
                                       MsDevmodeValueMapper* pDevmode, XPdlInsertionData& roList) {
  ProductData* pProduct = GetProductData();
  Printer oPrinter(hPrinter);
  const bool fSeparatorPage = hPrinter != nullptr && oPrinter.IsMSSeparatorPageSelected();
  auto queue = [&](const CXString& krcs) { QueueText(roList, 0, krcs, PSINJECT_BEGINSTREAM, kOnChange, 0); };
  auto command = [&](LONG lFeature, const CXString& krcsOption, ProductData::PdlType eType, CXString& rcsOut) {
    ByteBuffer oCommand;
    if (pProduct == nullptr ||
        !pProduct->GetPDLCommand(
            FeatureId(static_cast<DataModelIds::tagFeatureEnum>(lFeature)).GetUniqueName(), krcsOption, eType,
            oCommand, nullptr, CXString(), true))
      return false;
    rcsOut = oCommand.getAsStringValueFromAnsiBuffer();
    return true;
  };
  auto option = [&](LONG lFeature, bool* pfFound = nullptr) {
    return roJob.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(lFeature), pfFound);
  };
  AttributeBytesIndexedList oDisposition, oFirst;
  const bool fSaveInfo = FirstSaveInfo(roJob, oDisposition, oFirst);
  CXString csPasscode;
  GetJobPasscode(pPdev, roJob, csPasscode);

  if (m_fUsesSamsungApi) {
    queue(JobStrings::QuotedLine(u"@PJL COMMENT USERNAME= \"%s\"\n", m_sJobUserName));
    queue(JobStrings::QuotedLine(u"@PJL SET USERNAME= \"%s\"\n", m_sJobUserName));
    const CXString csName =
        m_eJobType == DataModelIds::VAL_JOB_TYPE_SAVED_PRINT && !m_sSaveName.IsEmpty() ? m_sSaveName : m_sJobName;
    CXString csFormat;
    // A product's own format is used only when it takes exactly one text.
    if (command(DataModelIds::FEAT_JOB_NAME, CXString(), ProductData::PDL_TYPE_PCL, csFormat) &&
        csFormat.Find(u"%s") >= 0 && csFormat.Find(u"%") == csFormat.Find(u"%s") &&
        csFormat.Find(u"%", csFormat.Find(u"%s") + 2) < 0)
      queue(JobStrings::QuotedLine(csFormat.GetLpcwstr(), csName));
    else
      queue(JobStrings::QuotedLine(u"@PJL COMMENT JOBNAME= \"%s\"\n", csName));
    queue(JobStrings::QuotedLine(u"@PJL COMMENT DOCNAME= \"%s\"\n", m_sJobName));
    switch (option(DataModelIds::FEAT_TONER_SAVER)) {
      case DataModelIds::VAL_TONER_SAVER_STANDARD: queue(CXString(u"@PJL SET ECONOMODE = ON\n")); break;   // standard
      case DataModelIds::VAL_TONER_SAVER_NONE: queue(CXString(u"@PJL SET ECONOMODE = OFF\n")); break;  // none
      default: break;
    }
    switch (option(DataModelIds::FEAT_PRINT_QUALITY_LEVEL)) {
      case DataModelIds::VAL_PRINT_QUALITY_LEVEL_ENHANCED: queue(CXString(u"@PJL SET RET = ENHANCE\n")); break;  // enhanced
      case DataModelIds::VAL_PRINT_QUALITY_LEVEL_STANDARD: queue(CXString(u"@PJL SET RET = NORMAL\n")); break;   // standard
      default: break;
    }
    if (!fSeparatorPage) {
      switch (option(DataModelIds::FEAT_JOB_SHEETS)) {
        case DataModelIds::VAL_JOB_SHEETS_NONE: queue(CXString(u"@PJL SET BANNERSHEET = OFF\n")); break;  // none
        case DataModelIds::VAL_JOB_SHEETS_START_SHEET: queue(CXString(u"@PJL SET BANNERSHEET = ON\n")); break;   // job-start-sheet
        default: break;
      }
    }
    CXString csCommand;
    switch (static_cast<LONG>(m_eJobType)) {
      case DataModelIds::VAL_JOB_TYPE_NORMAL_PRINT:
        queue(CXString(u"@PJL COMMENT NORMAL PRINT\n@PJL SET HOLD=OFF\n"));
        break;
      case DataModelIds::VAL_JOB_TYPE_SECURE_PRINT:
        if (csPasscode.IsEmpty()) break;
        if (command(DataModelIds::FEAT_JOB_TYPE, ValueId(DataModelIds::VAL_JOB_TYPE_SECURE_PRINT).GetValueName(),
                    ProductData::PDL_TYPE_PS, csCommand)) {
          queue(csCommand + JobStrings::QuotedLine(u"@PJL SET HOLDKEY= \"%s\"\n", csPasscode));
        } else {
          queue(CXString(u"@PJL COMMENT PRIVATE PRINT\n@PJL SET HOLD=ON\n@PJL SET HOLDTYPE=PRIVATE\n") +
                JobStrings::QuotedLine(u"@PJL SET HOLDKEY= \"%s\"\n", ScrambleWideText(csPasscode)));
        }
        break;
      case DataModelIds::VAL_JOB_TYPE_PROOF_PRINT: {
        if (!command(DataModelIds::FEAT_JOB_TYPE, ValueId(DataModelIds::VAL_JOB_TYPE_PROOF_PRINT).GetValueName(),
                     ProductData::PDL_TYPE_PS, csCommand))
          csCommand = u"@PJL COMMENT PROOF PRINT\n@PJL SET HOLD=PROOF\n";
        CXString csQty;
        csQty.Format(u"@PJL SET QTY= %d\n", static_cast<int>(GetPrinterCopies(pPdev, pDevmode)));
        queue(csCommand + csQty);
        break;
      }
      case DataModelIds::VAL_JOB_TYPE_SAVED_PRINT: {
        const bool fPrintSave =
            oDisposition.GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_SAVE_DISPOSITION)) ==
            DataModelIds::VAL_SAVE_DISPOSITION_PRINT_SAVE;
        CXString cs(fPrintSave ? u"@PJL SET HOLD=STORE\n@PJL SET USERBOXID=0\n@PJL SET PRINTMODE=PRINT\n"
                               : u"@PJL SET HOLD=STORE\n@PJL SET USERBOXID=0\n@PJL SET PRINTMODE=NONE\n");
        if (fSaveInfo && oFirst.GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_SAVE_CONTEXT)) ==
                             DataModelIds::VAL_SAVE_CONTEXT_PRIVATE)
          cs += CXString(u"@PJL SET HOLDTYPE=PRIVATE\n") +
                JobStrings::QuotedLine(u"@PJL SET HOLDKEY= \"%s\"\n", csPasscode);
        else
          cs += u"@PJL SET HOLDTYPE=PUBLIC\n";
        queue(cs);
        break;
      }
      default:
        break;
    }
    bool fFound = false;
    const LONG lSides = option(DataModelIds::FEAT_SIDES, &fFound);
    if (fFound &&
        command(DataModelIds::FEAT_SIDES,
                ValueId(static_cast<DataModelIds::tagValueEnum>(lSides)).GetValueName(),
                ProductData::PDL_TYPE_PCL, csCommand) &&
        !csCommand.IsEmpty())
      queue(csCommand);
    return true;
  }
  if (!m_fPjlCommentHeader) return true;

  if (m_eJobType == DataModelIds::VAL_JOB_TYPE_PROOF_PRINT &&
      option(DataModelIds::FEAT_ADV_SMART_PROOF) == DataModelIds::VAL_ADV_SMART_PROOF_ENABLED &&
      GetJobCopies(pPdev, pDevmode) == 1)
    m_eJobType = DataModelIds::VAL_JOB_TYPE_NORMAL_PRINT;
  queue(JobStrings::QuotedLine(u"@PJL COMMENT OID_ATT_JOB_OWNER \"%s\"\n", m_sJobUserName));
  queue(JobStrings::QuotedLine(u"@PJL COMMENT OID_ATT_JOB_NAME \"%s\"\n", m_sJobName));
  CXString csP;
  if (csPasscode.GetLength() >= 4)
    csP =
        JobStrings::QuotedLine(u"@PJL COMMENT OID_ATT_JOB_PASSWORD \"%s\";\n", ScrambleWideText(csPasscode));
  const CXString kcsS(u"@PJL COMMENT OID_ATT_JOB_TYPE OID_VAL_JOB_TYPE_SECURE_PRINT;\n");
  CXString csType;
  switch (static_cast<LONG>(m_eJobType)) {
    case DataModelIds::VAL_JOB_TYPE_NORMAL_PRINT:
      csType = u"@PJL COMMENT OID_ATT_JOB_TYPE OID_VAL_JOB_TYPE_PRINT;\n";
      break;
    case DataModelIds::VAL_JOB_TYPE_SECURE_PRINT:
      if (!csP.IsEmpty()) csType = kcsS + csP;
      break;
    case DataModelIds::VAL_JOB_TYPE_DELAYED_PRINT: {
      UtcTime oTime = roJob.GetDateTimeValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_HOLD_UNTIL_TIME));
      oTime.EnsureTimeIsWithinOneDayAfterCurrentTime();
      const struct tm kLocal = oTime.GetTimeInCurrentTimeZone();
      csType.Format(u"@PJL COMMENT OID_ATT_JOB_PRINT_AFTER \"%04d%02d%02d%02d%02d%02d\";\n", kLocal.tm_year + 1900,
                    kLocal.tm_mon + 1, kLocal.tm_mday, kLocal.tm_hour, kLocal.tm_min, kLocal.tm_sec);
      break;
    }
    case DataModelIds::VAL_JOB_TYPE_FAX:
      csType = u"@PJL COMMENT OID_ATT_JOB_TYPE OID_VAL_JOB_TYPE_FAX_SEND;\n";
      break;
    case DataModelIds::VAL_JOB_TYPE_PROOF_PRINT:
      csType = u"@PJL COMMENT OID_ATT_JOB_TYPE OID_VAL_JOB_TYPE_PROOF_PRINT;\n";
      break;
    case DataModelIds::VAL_JOB_TYPE_SAVED_PRINT: {
      switch (oDisposition.GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_SAVE_DISPOSITION))) {
        case DataModelIds::VAL_SAVE_DISPOSITION_ONLY:
          csType = u"@PJL COMMENT OID_ATT_SAVE_DISPOSITION OID_VAL_SAVE_DISPOSITION_SAVE_ONLY;\n";
          break;
        case DataModelIds::VAL_SAVE_DISPOSITION_PRINT_SAVE:
          csType = u"@PJL COMMENT OID_ATT_SAVE_DISPOSITION OID_VAL_SAVE_DISPOSITION_PRINT_SAVE;\n";
          break;
        default: break;
      }
      const CXString csLocation =
          fSaveInfo ? oFirst.GetStringValue(AttributeBytesFeatureId(DataModelIds::FEAT_SAVE_LOCATION))
                    : CXString();
      if (!csLocation.IsEmpty())
        csType += JobStrings::QuotedLine(u"@PJL COMMENT OID_ATT_SAVE_LOCATION \"%s\";\n", csLocation);
      csType += JobStrings::QuotedLine(u"@PJL COMMENT OID_ATT_SAVE_NAME \"%s\";\n",
                                       m_sSaveName.IsEmpty() ? m_sJobName : m_sSaveName);
      if (fSaveInfo &&
          oFirst.GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_SAVE_CONTEXT)) ==
              DataModelIds::VAL_SAVE_CONTEXT_PRIVATE &&
          !csP.IsEmpty())
        csType += kcsS + csP;
      break;
    }
    default:
      break;
  }
  queue(csType);
  if (fSeparatorPage) {
    queue(CXString(u"@PJL COMMENT OID_ATT_START_SHEET OID_VAL_JOB_SHEET_USER;\n"));
  } else {
    bool fFound = false;
    const LONG lSheets = option(DataModelIds::FEAT_JOB_SHEETS, &fFound);
    if (fFound)
      queue(CXString(lSheets == DataModelIds::VAL_JOB_SHEETS_START_SHEET ? u"@PJL COMMENT OID_ATT_START_SHEET OID_VAL_JOB_SHEET_FULL;\n"
                                     : u"@PJL COMMENT OID_ATT_START_SHEET OID_VAL_JOB_SHEET_NONE;\n"));
  }
  return true;
}
