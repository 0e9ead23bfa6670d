// The job-ticket generation pass: one ordered walk over the job's rendering
// model, its rule groups at their fixed places (later groups read what
// earlier ones wrote), then the export as Jtkf XML, "@PJL VTKQ " lines or
// the comment-form header.
#include "RenBase.h"
#include "DataModelIds.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "ApplicationFeatureServices.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "BasicExecutionContext.h"
#include "DataModelManager.h"
#include "DebugOutput.h"
#include "DeviceSettingsManager.h"
#include "ExecutionContextLifetime.h"
#include "JtkfTranslator.h"
#include "ListOfFeaturesRef.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanTiming.h"
#include "OrdanUtilities.h"
#include "Printer.h"
#include "ProcmonDiagnosticCounter.h"
#include "ProductData.h"
#include "RenProductGroups.h"
#include "SettingIdentifier.h"
#include "SpecialPagesServices.h"
#include "ValueId.h"
#include "WorkflowObjectWithReusableDataModel.h"
#include "XOemPdev.h"

namespace {

namespace DM = DataModelIds;

constexpr LONG kJtDocumentNameItem = 7;
constexpr LONG kJtSkipPrintEventItem = 59;
constexpr DWORD kdwJtCounterModulus = 1000;
// These texts are matched byte for byte against the exported XML, so they have to follow the
// translator's spelling, quotes included; with any difference GenerateJtkf replaces nothing.
constexpr char kszJtKeywordMediaType[] = "media-type syntax=\"keyword\"";
constexpr char kszJtNameMediaType[] = "media-type syntax=\"name\"";
// "Ordan Printer Driver": "The job was not sent. The printer's data could
// not be read."
constexpr UINT kuJtNoProductDataText = 5786;

// "VTKQ_SUPPORT" as a decimal number; false for a missing or malformed text.
bool JobTicketLevelOf(const CXString& krcsText, double& rdLevel) {
  // The number is checked by hand before strtod sees it, because strtod would also take exponents,
  // hex and trailing text. " 1.5 " gives kcStart 1 and kcEnd 4, so "1.5" is converted; "1." and
  // ".5" pass too, while "1e3" stops at the 'e' and fails.
  std::string strAscii;
  for (int i = 0; i < krcsText.GetLength(); ++i) {
    const WCHAR kch = krcsText.GetLpcwstr()[i];
    // The cast to char below would cut a wider character down to an unrelated one, so such a text
    // is refused whole.
    if (kch > 0x7F) return false;
    strAscii.push_back(static_cast<char>(kch));
  }
  size_t c = 0;
  while (c < strAscii.size() && strAscii[c] == ' ') ++c;
  const size_t kcStart = c;
  if (c < strAscii.size() && (strAscii[c] == '+' || strAscii[c] == '-')) ++c;
  size_t cDigits = 0;
  while (c < strAscii.size() && strAscii[c] >= '0' && strAscii[c] <= '9') ++c, ++cDigits;
  if (c < strAscii.size() && strAscii[c] == '.') {
    ++c;
    while (c < strAscii.size() && strAscii[c] >= '0' && strAscii[c] <= '9') ++c, ++cDigits;
  }
  const size_t kcEnd = c;
  while (c < strAscii.size() && strAscii[c] == ' ') ++c;
  // At least one digit is needed, which refuses an empty text, a lone sign and a lone point.
  // Anything left after the trailing blanks also fails, and rdLevel then keeps the caller's value.
  if (cDigits == 0 || c != strAscii.size()) return false;
  rdLevel = std::strtod(strAscii.substr(kcStart, kcEnd - kcStart).c_str(), nullptr);
  return true;
}

// The order of the tests decides: bit 0x80000 wins over 0x400, and only a type with neither bit
// asks the product data. A missing, malformed or lower level than 1.0 ends in raw XML, as does
// null product data; "1.0" itself already selects the PJL lines.
AttributeTranslatorForXml::XmlEncodingEnum JtkfEncodingFor(ULONGLONG ullPdlType, ProductData* pProductData) {
  if ((ullPdlType & 0x80000) != 0) return AttributeTranslatorForXml::E_EACH_LINE_STARTS_WITH_VTKQ_PJL_COMMENT;
  if ((ullPdlType & 0x400) != 0) return AttributeTranslatorForXml::E_RAW_XML_OUTPUT;
  double dLevel = 0;
  if (pProductData != nullptr && JobTicketLevelOf(pProductData->GetInfo(CXString(u"VTKQ_SUPPORT")), dLevel) &&
      dLevel >= 1.0)
    return AttributeTranslatorForXml::E_EACH_LINE_STARTS_WITH_VTKQ_PJL_COMMENT;
  return AttributeTranslatorForXml::E_RAW_XML_OUTPUT;
}

// __FILE__ and __LINE__ expand inside this helper, so its contexts all carry the same place and
// only the function name passed in tells them apart.
std::unique_ptr<BasicExecutionContext> JtkfContext(const char16_t* pszFunction) {
  return std::make_unique<BasicExecutionContext>(ECIE_GENERATE_JTKF, CXString(__FILE__), CXString(pszFunction),
                                                 DWORD(__LINE__), false, CXString(pszFunction));
}

}  // namespace

// Sets the flag together with the text that explains it. The caller still has to return false
// itself, as this only records the refusal.
void RenBase::RefuseJobWithoutProductData() {
  m_fJobRefused = true;
  m_uJobRefusalTextId = kuJtNoProductDataText;
}

bool RenBase::GenerateJtkf(HANDLE hPrinter, DEVMODEW* pPublicDevmode, XOemPdev& rXOemPdev, XDevmode& rPrivateDevmode,
                           ByteBuffer& rbufOutput, ULONGLONG ullPdlType, ULONGLONG ullColorMode,
                           ProductData* pProductData, ApplicationFeatureServices* pApplicationFeatureServices,
                           ZevOzeVerticalFeature* pLanFax) {
  XTIMING();
  ExecutionContextLifetime oContext(JtkfContext(u"RenBase::GenerateJtkf"));
  // Cleared on entry, so that a refusal from an earlier call does not stick to this one. A false
  // result alone does not mean a refused job: several exits below return false with m_fJobRefused
  // still false.
  m_fJobRefused = false;
  m_uJobRefusalTextId = 0;
  if (m_apWorkflowWrapperWithRenderingDataModel == nullptr) {
    X_ASSERT(m_apWorkflowWrapperWithRenderingDataModel.get(),
             u"Workflow with rendering DataModel is unexpectedly NULL. Cannot GenerateJtkf(). Job will likely still "
             u"print as with default features as a last resort, but will be missing the VTKQ!");
    return false;
  }
  // A PDEV made while the printer's workflow could not be bound (its data
  // being rewritten by another process) has no product data: every rule
  // group reads it, and a job without its ticket must not leave bare.
  if (pProductData == nullptr) {
    OutputDebugStringW(u"RenBase::GenerateJtkf(): the job has no product data and is refused.");
    RefuseJobWithoutProductData();
    return false;
  }
  // Both counts of the pass under one look-up of the printer's name.
  Printer oCountedPrinter;
  oCountedPrinter.SetPrinterHandle(hPrinter, false);
  const CXString kcsCountedPrinter = oCountedPrinter.GetPrinterName();
  OrdanUtilities::IncrementProcmonDiagnosticCounter(kcsCountedPrinter, ProcmonDiagnosticCounterIds::PDC_JtkfDMSTART,
                                                    kdwJtCounterModulus);

  // The state lends the rule groups plain pointers to the arguments and to locals of this call,
  // such as oFeatures, oPrinter and oInstalledOptions. It must not outlive the call, and a local
  // has to stay in scope until the last group has run.
  JtkfPassState oState;
  oState.hPrinter = hPrinter;
  oState.pPublicDevmode = pPublicDevmode;
  oState.pXOemPdev = &rXOemPdev;
  oState.pPrivateDevmode = &rPrivateDevmode;
  oState.pbufOutput = &rbufOutput;
  oState.ullPdlType = ullPdlType;
  oState.ullColorMode = ullColorMode;
  oState.pProductData = pProductData;
  oState.pApplicationFeatureServices = pApplicationFeatureServices;
  oState.pLanFax = pLanFax;
  oState.eControllerFamily = pProductData->GetControllerFamily(true);
  oState.csProductCode = pProductData->GetPrinterProductUniqueId();
  rXOemPdev.GetStringItem(kJtDocumentNameItem, oState.csDocumentName);

  // Runs before the model is fetched and takes the document name as an argument, so the name has
  // to be read from the PDEV first.
  ApplyJobColorRules(hPrinter, pPublicDevmode, rPrivateDevmode, pProductData, oState.csDocumentName);

  WorkflowObjectWithReusableDataModel& roRendering = *m_apWorkflowWrapperWithRenderingDataModel;
  // The manager is asked for only once the workflow is initialized. Without a model the pass ends
  // with false, but the job is not marked as refused.
  DataModelManager* poModel = roRendering.IsWorkflowInitialized() ? roRendering.GetDataModelManager() : nullptr;
  if (poModel == nullptr) return false;
  oState.pDataModelManager = poModel;
  oState.pFeatureServices = poModel;
  ListOfFeaturesRef oFeatures = poModel->GetFeatures();
  oState.pFeatures = &oFeatures;

  // Written without a condition, before any rule group. ApplyTrayColorantAndTabShiftRules reads
  // this value later and takes an automatic tray back out for some products.
  poModel->GetOptionFeature(SettingIdentifier(DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_INPUT_TRAY))
      .SetValue(ValueId(rXOemPdev.m_eCurrentInputTray), true, false);
  // The media the page set-up gave the page (a tray's loaded type, or what
  // is ready in it), so that the ticket asks the device for the same media.
  if (rXOemPdev.m_eCurrentMediaType != DataModelIds::VAL_UNSPECIFIED)
    poModel->GetOptionFeature(SettingIdentifier(DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_MEDIA_TYPE))
        .SetValue(ValueId(rXOemPdev.m_eCurrentMediaType), true, false);

  oState.pMsFeatureManager = roRendering.GetMsFeatureManager();
  oState.pDeviceCapabilities = roRendering.GetMSDeviceCapabilities();
  Printer oPrinter(hPrinter);
  DeviceSettingsManager oDeviceSettings(oPrinter);
  oState.pPrinter = &oPrinter;
  oState.pDeviceSettings = &oDeviceSettings;

  // Only the presence of the item counts: the value read into lSkipPrintEvent is not looked at, so
  // even a stored 0 keeps the telemetry from being filled.
  LONG lSkipPrintEvent = 0;
  if (!rXOemPdev.GetLongItem(kJtSkipPrintEventItem, lSkipPrintEvent))
    FillPrintTelemetryProperties(hPrinter, pProductData, oDeviceSettings, rXOemPdev, ullPdlType, rPrivateDevmode);

  // The attribute must be both present and true. If it is absent the job simply has no ticket,
  // which is no refusal; the end counter further down is then not raised either.
  bool fFound = false;
  if (!rPrivateDevmode.GetBooleanValueFromAttributeBytes(
          AttributeBytesFeatureId(DataModelIds::FEAT_PRINT_Jtkf), &fFound) ||
      !fFound)
    return false;

  // Kept at function level because the state points to it and the choice of the export form reads
  // it again after the groups.
  AttributeBytesIndexedList oInstalledOptions;
  oDeviceSettings.GetCollectionFromAttributeBytes(
      AttributeBytesFeatureId(DataModelIds::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL), oInstalledOptions);
  oState.pInstalledOptions = &oInstalledOptions;

  // Step 12 to 16: the rule groups, in pass order.
  ApplyJobIdentityAndAccountingRules(oState);
  if (!ApplySecurePrintAndEncryptionRules(oState)) {
    // No ticket, so that the job stops instead of leaving without its
    // passcode or with page data in the clear.
    m_fJobRefused = true;
    return false;
  }
  ApplySavedJobRules(oState);
  ApplyClientJobIdRule(oState);
  ApplyTrayColorantAndTabShiftRules(oState);
  ApplyFileAndSaveNameRules(oState);
  ApplyDocumentFormatRule(oState);
  ApplyGlossRule(oState);
  ApplyCopiesCollationQualityAndProofRules(oState);
  ApplyCoverPadAndMediaDescriptionRules(oState);
  ApplyCreatorAttributeRules(oState);
  ApplyOrientationAndFinishingRules(oState);

  // Placed after the last rule group and before both export forms, so that the adjustments work on
  // the settled model and appear in whichever form is written.
  poModel->GetSpecialPagesServices().MakePrintInstructionAdjustments();
  OrdanUtilities::IncrementProcmonDiagnosticCounter(kcsCountedPrinter, ProcmonDiagnosticCounterIds::PDC_JtkfDMEND,
                                                    kdwJtCounterModulus);

  // A device that requires the ASCII ticket gets the comment-form header instead of the XML. An
  // option that is not found counts as not required.
  bool fAsciiFound = false;
  const LONG klAscii = oInstalledOptions.GetOptionValue(
      AttributeBytesFeatureId(DataModelIds::FEAT_INSTALLABLE_ASCII_JOB_TICKET_ACTUAL), &fAsciiFound);
  if (fAsciiFound && klAscii == DataModelIds::VAL_INSTALLABLE_ASCII_JOB_TICKET_ACTUAL_ASCII_JOB_TICKET_REQUIRED) {
    ExecutionContextLifetime oHeaderContext(JtkfContext(u"RenBase::GenerateCommentFormJobHeader"));
    return GenerateCommentFormJobHeader(*poModel, rbufOutput, ullPdlType);
  }

  ExecutionContextLifetime oExportContext(JtkfContext(u"AttributeTranslatorForXml::ExportToBuffer"));
  const bool kfFax =
      static_cast<int32_t>(poModel->GetOptionFeature(SettingIdentifier(DataModelIds::FEAT_JOB_TYPE))
                               .GetValue()
                               .GetValueEnum()) == DataModelIds::VAL_JOB_TYPE_FAX;
  OdqUniquePtr<JtkfTranslator> apoTranslator =
      poModel->GetJtkfTranslator(kfFax ? DM::FPE_FAX_PRINT_FEATURES : DM::FPE_JTKF_PRINT_FEATURES);
  // The ticket is built in a buffer of its own, so that the replacement below touches the ticket
  // alone and not what rbufOutput already holds.
  ByteBuffer bbTicket;
  apoTranslator->ExportToBuffer(bbTicket, JtkfEncodingFor(ullPdlType, pProductData), true);
  // For this same product group ApplyCoverPadAndMediaDescriptionRules has put names in place of
  // the cover media keywords, so the syntax attribute has to say "name" as well. The two group
  // tests must stay alike. The replacement covers each media-type in the ticket, not just those of
  // the covers.
  if (RenProductGroups::IsInGroup(RenProductGroups::PG_COVER_MEDIA, oState.csProductCode)) {
    ByteBuffer bbNamed;
    OrdanUtilities::ReplaceAllOccurrencesOfAnsiStringAndAppendToByteBuffer(
        reinterpret_cast<const char*>(bbTicket.data()), static_cast<DWORD>(bbTicket.size()), kszJtKeywordMediaType,
        kszJtNameMediaType, bbNamed);
    bbTicket = bbNamed;
  }
  rbufOutput.append(bbTicket);
  // The rendering model goes after this call: nothing cached from it stays.
  if (pApplicationFeatureServices != nullptr) pApplicationFeatureServices->ResetCaches();
  return true;
}
