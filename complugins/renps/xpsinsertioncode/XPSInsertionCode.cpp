// The insertion code's object, its initialisation, the dispatcher, the
// conversion of a fragment into a queued item and the shared wrappers.
#include "XPSInsertionCode.h"

#include <initializer_list>
#include <list>
#include <string>
#include <utility>

#include "ApplicationFeatureServicesBase.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesReader.h"
#include "DataModelVocabulary.h"
#include "DeviceSettingsManager.h"
#include "Devmode.h"
#include "FeatureId.h"
#include "MsDevmodeValueMapper.h"
#include "OrdanAssert.h"
#include "OrdanException.h"
#include "OrdanThrowSite.h"
#include "PdlInsertion.h"
#include "Printer.h"
#include "ProductData.h"
#include "Registry.h"
#include "RenProductGroups.h"
#include "TextResourceLoader.h"
#include "ValueId.h"
#include "WorkflowBase.h"
#include "XDevmode.h"
#include "XOemPdevPs.h"
#include "XPdlInsertionData.h"

// Colour mode and effects start as monochrome, the same pair Initialize sets for a device that is
// not colour capable. A null workflow object is accepted and means that there is no product data.
XPSInsertionCode::XPSInsertionCode(WorkflowBase* poWorkflowObject)
    : m_eJobType(DataModelIds::VAL_UNSPECIFIED),
      m_eInputTray(DataModelIds::VAL_UNSPECIFIED),
      m_eMediaColor(DataModelIds::VAL_UNSPECIFIED),
      m_eMediaType(DataModelIds::VAL_UNSPECIFIED),
      m_eColorMode(DataModelIds::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE),
      m_eColorEffects(DataModelIds::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE),
      m_eColorAdjustmentSet(DataModelIds::VAL_UNSPECIFIED),
      m_poWorkflowObject(poWorkflowObject) {}

// Null when there is no workflow object, so every caller has to test the result.
ProductData* XPSInsertionCode::GetProductData() const {
  return m_poWorkflowObject != nullptr ? m_poWorkflowObject->GetProductDataObj() : nullptr;
}

// Compares the id that Initialize stored, so the answer means something only after Initialize has
// run with product data.
bool XPSInsertionCode::IsUniversalDriverProduct() const {
  // The product data's id of the universal driver.
  return m_sProductUniqueId.Compare(u"UPD0") == 0;
}

// The same test that sets m_fPjlCommentHeader in Initialize, but here it holds for every
// controller family.
bool XPSInsertionCode::UsesPjlStreamMarks() const {
  return RenProductGroups::IsInGroup(RenProductGroups::PG_PJL_COMMENT_HEADER, m_sProductUniqueId) ||
         m_fUsesSamsungApi;
}

// Reads the job's settings into members for the generators that run later, and sets pages per side
// and duplex in roList. Product data comes first because the controller family, the product id and
// the API flag decide later steps, and the code page must be known before the names are cut to
// length.
void XPSInsertionCode::Initialize(HANDLE hPrinter, XOemPdevPs* pPdev, AttributeBytesReader& roJob,
                                  MsDevmodeValueMapper* pDevmode, XPdlInsertionData& roList,
                                  const CXString& krcsJobUserName,
                                  ApplicationFeatureServicesBase* pApplicationFeatureServices, bool fUseUpnName) {
  m_fUseUpnName = fUseUpnName;
  // Without product data these three members keep the values they had.
  if (ProductData* pProduct = GetProductData()) {
    m_fUsesSamsungApi = pProduct->UsesSamsungAPI();
    m_sProductUniqueId = pProduct->GetPrinterProductUniqueId();
    m_eControllerFamily = pProduct->GetControllerFamily(true);
  }
  m_poApplicationFeatureServices = pApplicationFeatureServices;
  m_pInitializeDevmode = pDevmode;
  m_pJobPdev = pPdev;
  // Makes the next JobReads call compare the registry state again before it trusts results kept in
  // the PDEV.
  m_fJobReadsChecked = false;
  TextResourceLoader::Initialize(hPrinter, false);

  bool fFound = false;
  const LONG lCharset = roJob.GetOptionValueFromAttributeBytes(
      AttributeBytesFeatureId(DataModelIds::FEAT_ATTRIBUTES_CHARSET), &fFound);
  // 65001 is the UTF-8 code page and 0 the ANSI one. A charset that is absent or different falls
  // back to ANSI. The choice also sets the two name limits below.
  m_dwCodePage = fFound && lCharset == DataModelIds::VAL_ATTRIBUTES_CHARSET_UTF_8 ? 65001 : 0;

  m_eJobType = static_cast<DataModelIds::tagValueEnum>(
      roJob.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_TYPE)));
  // A password override that is not empty turns the job into secure print, whatever job type was
  // read just before; the order of the two steps matters.
  if (!roJob
           .GetStringValueFromAttributeBytes(
               AttributeBytesFeatureId(DataModelIds::FEAT_JOB_PASSWORD_OVERRIDE))
           .IsEmpty())
    m_eJobType = DataModelIds::VAL_JOB_TYPE_SECURE_PRINT;

  // A layout without a case of its own, an unspecified one included, counts as one page per side.
  switch (
      roJob.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_PAGE_LAYOUT))) {
    case DataModelIds::VAL_PAGE_LAYOUT_2_UP: roList.m_dwPagesPerSide = 2; break;
    case DataModelIds::VAL_PAGE_LAYOUT_4_UP: roList.m_dwPagesPerSide = 4; break;
    case DataModelIds::VAL_PAGE_LAYOUT_6_UP: roList.m_dwPagesPerSide = 6; break;
    case DataModelIds::VAL_PAGE_LAYOUT_9_UP: roList.m_dwPagesPerSide = 9; break;
    case DataModelIds::VAL_PAGE_LAYOUT_16_UP: roList.m_dwPagesPerSide = 16; break;
    default: roList.m_dwPagesPerSide = 1; break;
  }
  // Any value other than one-sided counts as duplex, also one that is unspecified. Without a
  // devmode mapper the job counts as one-sided.
  roList.m_fDuplex = pDevmode != nullptr &&
                     pDevmode->GetMsOptionFeatureCurrentValue(DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED) !=
                         DataModelIds::VAL_SIDES_ONE_SIDED;

  X_ASSERT(m_poApplicationFeatureServices);
  GetTrayAndMediaTypeFromTraySelection(hPrinter, pPdev, roJob, pDevmode);

  // Set for this family only; for the others the flag is left as it was.
  if (m_eControllerFamily == DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR)
    m_fPjlCommentHeader =
        RenProductGroups::IsInGroup(RenProductGroups::PG_PJL_COMMENT_HEADER, m_sProductUniqueId) || m_fUsesSamsungApi;
  m_sJobUserName = krcsJobUserName;

  // The limit counts string units, not the bytes they become after conversion.
  const int iNameLimit = m_dwCodePage == 65001 ? 64 : 32;
  m_sJobName = roJob.GetStringValueFromAttributeBytes(
      AttributeBytesFeatureId(DataModelIds::FEAT_JOB_NAME_OVERRIDE));
  // Order of preference for the job name: the override, then string item 7 of the PDEV, then
  // FEAT_JOB_NAME. Each source is asked only while the name is still empty.
  if (m_sJobName.IsEmpty() && pPdev != nullptr) pPdev->GetStringItem(7, m_sJobName);
  if (m_sJobName.IsEmpty())
    m_sJobName = roJob.GetStringValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_NAME));
  if (m_sJobName.GetLength() > iNameLimit) m_sJobName = m_sJobName.Left(iNameLimit);

  // Emptied first, so that a job without save information does not keep the name from an earlier
  // Initialize.
  m_sSaveName.Empty();
  AttributeBytesIndexedList oDisposition, oSaveInfo, oFirst;
  // The name lies three levels down: disposition, save info, then the entry at index 0. Further
  // entries are not read, and a missing level leaves the name empty.
  if (roJob.GetCollectionFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_SAVE_DISPOSITION),
                                            oDisposition) &&
      oDisposition.GetCollection(AttributeBytesFeatureId(DataModelIds::FEAT_SAVE_INFO), oSaveInfo) &&
      oSaveInfo.GetCollectionByIndex(0, oFirst))
    m_sSaveName = oFirst.GetStringValue(AttributeBytesFeatureId(DataModelIds::FEAT_SAVE_NAME));
  const int iSaveLimit = m_dwCodePage == 65001 ? 64 : 40;
  if (m_sSaveName.GetLength() > iSaveLimit) m_sSaveName = m_sSaveName.Left(iSaveLimit);

  m_iLightness =
      roJob.GetIntegerValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_ADJUST_LIGHTNESS));
  m_iContrast =
      roJob.GetIntegerValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_ADJUST_CONTRAST));
  m_iSaturation =
      roJob.GetIntegerValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_ADJUST_SATURATION));
  m_iCyanRed =
      roJob.GetIntegerValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_ADJUST_CYAN_RED));
  m_iMagentaGreen = roJob.GetIntegerValueFromAttributeBytes(
      AttributeBytesFeatureId(DataModelIds::FEAT_ADJUST_MAGENTA_GREEN));
  m_iYellowBlue =
      roJob.GetIntegerValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_ADJUST_YELLOW_BLUE));

  // GetColorSettings
  try {
    // An exception in this block is reported and Initialize goes on. Members assigned before the
    // throw keep their new values, the rest their former ones.
    ProductData* pProduct = GetProductData();
    m_fColorCapable = pProduct != nullptr && pProduct->GetInfo(CXString(u"COLORCAPABLE")).Compare(u"Color") == 0;
    if (m_fColorCapable) {
      m_eColorMode = static_cast<DataModelIds::tagValueEnum>(
          pDevmode != nullptr
              ? pDevmode->GetMsOptionFeatureCurrentValue(DataModelIds::FEAT_MS_COLOR_MODE)
              : DataModelIds::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE);
      m_eColorEffects = static_cast<DataModelIds::tagValueEnum>(roJob.GetOptionValueFromAttributeBytes(
          AttributeBytesFeatureId(DataModelIds::FEAT_COLOR_EFFECTS_TYPE)));
      // Grayscale wins over a stored colour effect, so the two members can't contradict each other
      // when a generator reads them.
      if (m_eColorMode == DataModelIds::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE)
        m_eColorEffects = DataModelIds::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE;
    } else {
      m_eColorMode = DataModelIds::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE;
      m_eColorEffects = DataModelIds::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE;
    }
    m_eColorAdjustmentSet = static_cast<DataModelIds::tagValueEnum>(roJob.GetOptionValueFromAttributeBytes(
        AttributeBytesFeatureId(DataModelIds::FEAT_DISPLAY_COLOR_CORRECTION)));
    // The flag keeps the fact that custom correction was chosen, because the member it is derived
    // from is overwritten just below with the output correction. Code that needs to know about the
    // custom choice must ask the flag.
    m_fCustomColorCorrection = m_eColorAdjustmentSet == DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_CUSTOM_COLOR_CORRECTION;
    if (m_fCustomColorCorrection) {
      CXString csNewId;
      m_eColorAdjustmentSet = static_cast<DataModelIds::tagValueEnum>(
          roJob.GetAttributeBytesIndexedListRef().GetOptionValueOrNewId(
              AttributeBytesFeatureId(DataModelIds::FEAT_COLOR_OUTPUT_CORRECTION), csNewId));
    }
  } catch (const std::exception& kroException) {
    OrdanException::DisplayExceptionMessage(false, false, &kroException, OrdanThrowSite::GetSiteFileName(__FILE__),
                                            __LINE__, CXString(u"XPSInsertionCode::GetColorSettings"), nullptr,
                                            nullptr, CXString(), CXString());
  } catch (...) {
    OrdanException::DisplayExceptionMessage(false, false, nullptr, OrdanThrowSite::GetSiteFileName(__FILE__),
                                            __LINE__, CXString(u"XPSInsertionCode::GetColorSettings"), nullptr,
                                            nullptr, CXString(), CXString());
  }

  // Matters to RunFamilyGenerator, which for this family uses the VTKQ generator only while the
  // pack counts as installed.
  if (m_eControllerFamily == DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_DAREVI) {
    m_fProductivityPackInstalled = true;
    // Device settings that cannot be read leave the pack counted as installed.
    try {
      Printer oPrinter(hPrinter);
      DeviceSettingsManager oDeviceSettings(oPrinter);
      AttributeBytesIndexedList oInstalled;
      bool fFound = false;
      if (oDeviceSettings.GetCollectionFromAttributeBytes(
              AttributeBytesFeatureId(DataModelIds::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL), oInstalled)) {
        const LONG lPack = oInstalled.GetOptionValue(
            AttributeBytesFeatureId(DataModelIds::FEAT_INSTALLABLE_PRODUCTIVITY_PACK_ACTUAL), &fFound);
        // Only a value that is present and differs from "installed" clears the flag; a missing
        // collection or option leaves it true.
        if (fFound && lPack != DataModelIds::VAL_INSTALLABLE_PRODUCTIVITY_PACK_ACTUAL_INSTALLED) m_fProductivityPackInstalled = false;
      }
    } catch (const std::exception&) {
      m_fProductivityPackInstalled = true;
    }
  }
}

// Runs the generator for the controller family and then copies the paper state to the PDEV. That
// second step also runs after a generator failure. Only exceptions derived from std::exception are
// caught here; others pass to the caller.
bool XPSInsertionCode::GeneratePdlInsertions(HANDLE hPrinter, XOemPdevPs* pPdev, AttributeBytesReader& roJob,
                                             MsDevmodeValueMapper* pDevmode, XPdlInsertionData& roList) {
  // Settings that cannot be read (a damaged collection in the job's private
  // DEVMODE throws when it is first parsed) must not fail the job: the
  // generator's items are taken back, the failure is reported and the list
  // stays as it was before the generator ran.
  const std::list<PdlInsertion> klstBefore = roList.m_lstItems;
  // Saved along with the items, so that list and flag go back together and a failed run does not
  // leave the list marked as changed.
  const bool kfChangedBefore = roList.m_fCommandsChanged;
  try {
    RunFamilyGenerator(hPrinter, pPdev, roJob, pDevmode, roList);
  } catch (const std::exception& kroException) {
    roList.m_lstItems = klstBefore;
    roList.m_fCommandsChanged = kfChangedBefore;
    OrdanException::DisplayExceptionMessage(false, false, &kroException, OrdanThrowSite::GetSiteFileName(__FILE__),
                                            __LINE__, CXString(u"XPSInsertionCode::GeneratePdlInsertions"), nullptr,
                                            nullptr, CXString(), CXString());
  }
  // The page-size state into the PDEV.
  if (pPdev != nullptr && pDevmode != nullptr) {
    const DEVMODEW* pPublic = pDevmode->GetXDevmode().GetPPublicDevmode();
    // Either bit is enough: with dmFields 0x6 (paper size and length) the mask 0xC leaves 0x4, so
    // the size counts as custom. Without a public DEVMODE it does not.
    pPdev->m_fCustomPaperSize = pPublic != nullptr && (pPublic->dmFields & (DM_PAPERLENGTH | DM_PAPERWIDTH)) != 0;
    pPdev->m_lPaperSize = pDevmode->GetMsOptionFeatureCurrentValue(DataModelIds::FEAT_MS_INTERNAL_PAPER_SIZE);
    pPdev->m_lPaperLength = pDevmode->GetMsIntegerFeatureCurrentValue(DataModelIds::FEAT_MS_INTERNAL_PAPER_LENGTH);
    pPdev->m_lPaperWidth = pDevmode->GetMsIntegerFeatureCurrentValue(DataModelIds::FEAT_MS_INTERNAL_PAPER_WIDTH);
  }
  // True also after a failure that was caught above, so the result does not tell whether anything
  // was queued.
  return true;
}

// Picks the generator by product and controller family. The order of the tests is part of the
// rule: VTKQ support is asked before any family, and the universal driver before the general
// TARVOS branch, which would otherwise take it. A family without a branch queues nothing.
void XPSInsertionCode::RunFamilyGenerator(HANDLE hPrinter, XOemPdevPs* pPdev, AttributeBytesReader& roJob,
                                          MsDevmodeValueMapper* pDevmode, XPdlInsertionData& roList) {
  // Set again because this call may bring another PDEV than Initialize did. Clearing the flag
  // makes JobReads check the registry state once for each run.
  m_pJobPdev = pPdev;
  m_fJobReadsChecked = false;
  ProductData* pProduct = GetProductData();
  // The pack matters to the DAREVI family alone. Such a device without the pack falls through to
  // GeneratePSStringsForPindle, even if its product supports VTKQ.
  const bool fVtkq = pProduct != nullptr && pProduct->IsVTKQSupported() &&
                     !(m_eControllerFamily == DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_DAREVI && !m_fProductivityPackInstalled);
  if (fVtkq) {
    GeneratePSStringsForBrumetDevices(hPrinter, pPdev, roJob, pDevmode, roList);
  } else if (m_eControllerFamily == DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS && IsUniversalDriverProduct()) {
    GeneratePSStringsForFallbackMode(hPrinter, pPdev, roJob, pDevmode, roList);
  } else if (m_eControllerFamily == DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS) {
    GeneratePSStringsForGlinters(hPrinter, pPdev, roJob, pDevmode, roList);
  } else if (m_eControllerFamily == DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE ||
             m_eControllerFamily == DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_TIDEWICK ||
             m_eControllerFamily == DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_A1) {
    GeneratePSStringsForCorvane(hPrinter, pPdev, roJob, pDevmode, roList);
  } else if (m_eControllerFamily == DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_DAREVI) {
    GeneratePSStringsForPindle(hPrinter, pPdev, roJob, pDevmode, roList);
  } else if (m_eControllerFamily == DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_FENNICK) {
    // The one family with two generators; the PJL items are queued before the PostScript ones.
    GeneratePJLCommandsForFennickController(hPrinter, pPdev, roJob, pDevmode, roList);
    GeneratePSStringsForFennickController(hPrinter, pPdev, roJob, pDevmode, roList);
  } else if (m_eControllerFamily == DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR) {
    GeneratePSStringsForPellor(hPrinter, pPdev, roJob, pDevmode, roList);
  } else if (m_eControllerFamily == DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON) {
    GeneratePSStringsForQuillon(hPrinter, pPdev, roJob, pDevmode, roList);
  }
}

// Gives access to device reads kept in the PDEV, which outlive this object and can serve a later
// run. They are valid for one printer and one registry state. Null means that nothing can be kept,
// and the caller must then read the device itself. The pointer leads into the PDEV, so it must not
// be used after the PDEV is gone.
PsInsertionJobReads* XPSInsertionCode::JobReads(HANDLE hPrinter) {
  if (m_pJobPdev == nullptr) return nullptr;
  PsInsertionJobReads& roReads = m_pJobPdev->m_oInsertionJobReads;
  // The stamp is taken on the first call of a run or when the printer changes; further calls for
  // the same printer return the kept reads directly.
  if (!m_fJobReadsChecked || roReads.hPrinter != hPrinter) {
    std::string strState;
    // Without a stamp nobody can tell whether the kept reads still hold, so they are dropped. The
    // checked flag stays false, and the next call tries again.
    if (!plat::RegistryStateStamp(strState)) {
      roReads = PsInsertionJobReads();
      return nullptr;
    }
    // Another printer or a changed registry state discards all kept reads at once. If both match,
    // results from an earlier run stay in use.
    if (roReads.hPrinter != hPrinter || roReads.strRegistryState != strState) {
      roReads = PsInsertionJobReads();
      roReads.hPrinter = hPrinter;
      roReads.strRegistryState = std::move(strState);
    }
    m_fJobReadsChecked = true;
  }
  return &roReads;
}

// The return value tells whether the device settings could be read, rfFound whether they held the
// option, and rlValue is the option itself. A caller has to look at the first two before using the
// value.
bool XPSInsertionCode::ReadDeviceSecurePrintOnly(HANDLE hPrinter, LONG& rlValue, bool& rfFound) {
  PsInsertionJobReads* pReads = JobReads(hPrinter);
  // fSecurePrintOnly says that the read has been done, not that the device takes secure jobs only;
  // that answer is in lSecurePrintOnly.
  if (pReads == nullptr || !pReads->fSecurePrintOnly) {
    bool fReadable = false;
    LONG lValue = 0;
    bool fFound = false;
    try {
      Printer oPrinter(hPrinter);
      DeviceSettingsManager oDeviceSettings(oPrinter);
      lValue = oDeviceSettings.GetOptionValueFromAttributeBytes(
          AttributeBytesFeatureId(DataModelIds::FEAT_DEVICE_SECURE_PRINT_ONLY), &fFound);
      fReadable = true;
    } catch (const std::exception&) {
      fReadable = false;
    }
    // With no place to keep the result, it goes straight to the caller, and the next call reads
    // the device again.
    if (pReads == nullptr) {
      rlValue = lValue;
      rfFound = fFound;
      return fReadable;
    }
    // A failed read is kept as well, so a device whose settings throw is not opened again for each
    // query. It is retried once JobReads discards the kept reads.
    pReads->fSecurePrintOnly = true;
    pReads->fSecurePrintOnlyReadable = fReadable;
    pReads->fSecurePrintOnlyFound = fFound;
    pReads->lSecurePrintOnly = lValue;
  }
  rlValue = pReads->lSecurePrintOnly;
  rfFound = pReads->fSecurePrintOnlyFound;
  return pReads->fSecurePrintOnlyReadable;
}

// Converts the text to the given code page and fills an item with it. On false the item has not
// been touched. False means that there is nothing to emit: the text is empty, or its conversion
// yields no bytes.
bool XPSInsertionCode::FillPdlInsertion(PdlInsertion& roItem, int32_t iFeature, const CXString& krcsText,
                                        DWORD dwPoint, int32_t eMode, DWORD dwCodePage) {
  if (krcsText.IsEmpty()) return false;
  const std::vector<char> kvBytes = krcsText.GetAsMultiByte(dwCodePage);
  // The converted bytes end with a zero, so a size of 1 is an empty text.
  if (kvBytes.size() <= 1) return false;
  roItem.iFeatUniqueId = iFeature;
  // The terminator is left out: "abc" converts to four bytes, of which three are stored.
  roItem.bbData.setWithLpbyte(reinterpret_cast<const BYTE*>(kvBytes.data()), static_cast<DWORD>(kvBytes.size() - 1));
  roItem.dwInsertionPoint = dwPoint;
  roItem.eMode = static_cast<PdlInsertion::PdlMode>(eMode);
  // Emission state starts afresh, also when the caller passes an item that was used before.
  roItem.fEmitted = false;
  roItem.dwLastPage = 0;
  return true;
}

// False means that the text gave no bytes and the list was not changed.
bool XPSInsertionCode::QueueText(XPdlInsertionData& roList, int32_t iFeature, const CXString& krcsText, DWORD dwPoint,
                                 int32_t eMode, DWORD dwCodePage) {
  PdlInsertion oItem;
  if (!FillPdlInsertion(oItem, iFeature, krcsText, dwPoint, eMode, dwCodePage)) return false;
  roList.AddOrUpdateItem(oItem);
  return true;
}

namespace {

// The pieces joined as one text: a feature bracket is written for nearly
// every item of every job, and joining costs a fraction of formatting.
CXString JoinedText(std::initializer_list<const char16_t*> ilpszPieces) {
  // A null piece adds nothing. The length is passed on explicitly, so the result does not depend
  // on a search for the end.
  std::u16string str;
  for (const char16_t* kpsz : ilpszPieces) str += kpsz != nullptr ? kpsz : u"";
  return CXString(str.c_str(), static_cast<int>(str.size()));
}

}  // namespace

// With an empty option the bracket line ends in a blank after the feature name;
// QueueFeatureCommand uses this form for commands that belong to the feature as a whole.
CXString XPSInsertionCode::FormatPpdFeature(const CXString& krcsFeature, const CXString& krcsOption,
                                            const CXString& krcsCode) {
  // "\nfeaturebegin{\n%%BeginFeature: *%s %s\n\t%s\n%%EndFeature\n}featurecleanup\n"
  return JoinedText({u"\nfeaturebegin{\n%%BeginFeature: *", krcsFeature.GetLpcwstr(), u" ", krcsOption.GetLpcwstr(),
                     u"\n\t", krcsCode.GetLpcwstr(), u"\n%%EndFeature\n}featurecleanup\n"});
}

// The value is written twice: in the bracket line and again in front of the code. Key K, value V
// and code C give "*K V" in the bracket and "V C" as the line that is executed.
CXString XPSInsertionCode::FormatNonPpdFeature(const CXString& krcsKey, const CXString& krcsValue,
                                               const CXString& krcsCode) {
  // "\nfeaturebegin{\n%%BeginNonPPDFeature: *%s %s\n%s %s\n%%EndNonPPDFeature\n}featurecleanup\n"
  return JoinedText({u"\nfeaturebegin{\n%%BeginNonPPDFeature: *", krcsKey.GetLpcwstr(), u" ", krcsValue.GetLpcwstr(),
                     u"\n", krcsValue.GetLpcwstr(), u" ", krcsCode.GetLpcwstr(),
                     u"\n%%EndNonPPDFeature\n}featurecleanup\n"});
}

// Translates the numeric finishing into the feature and value names under which the product data
// files its commands, and asks for the PostScript form. Without product data it returns false and
// leaves rbufOut alone.
bool XPSInsertionCode::GetFinishingsPdlCommand(LONG lFinishing, const CXString& krcsExtra, ByteBuffer& rbufOut) {
  ProductData* pProduct = GetProductData();
  if (pProduct == nullptr) return false;
  return pProduct->GetPDLCommand(FeatureId(DataModelIds::FEAT_FINISHINGS).GetUniqueName(),
                                 ValueId(static_cast<DataModelIds::tagValueEnum>(lFinishing)).GetValueName(),
                                 ProductData::PDL_TYPE_PS, rbufOut, nullptr, krcsExtra, true);
}

// Queues the command for the job's current value of one feature. If preferred, the product data is
// asked first; the table row is used only when that gives nothing. With neither, nothing is
// queued.
void XPSInsertionCode::QueueFeatureCommand(HANDLE /*hPrinter*/, bool fPreferProductCommand, int iWrapperKind,
                                           AttributeBytesReader& roJob, MsDevmodeValueMapper* /*pDevmode*/,
                                           DataModelIds::tagFeatureEnum eFeature, const FeatureCommandRow* pTable,
                                           int iTableSize, XPdlInsertionData& roList, DWORD dwPoint) {
  const LONG lValue = roJob.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(eFeature));
  const FeatureCommandRow* pRow = nullptr;
  // The first matching row wins, so a duplicate value further down has no effect. A null table is
  // allowed and matches nothing.
  for (int i = 0; pTable != nullptr && i < iTableSize; ++i) {
    if (pTable[i].lValue == lValue) {
      pRow = &pTable[i];
      break;
    }
  }
  if (fPreferProductCommand) {
    if (ProductData* pProduct = GetProductData()) {
      const CXString csFeature = FeatureId(eFeature).GetUniqueName();
      const CXString csValue = ValueId(static_cast<DataModelIds::tagValueEnum>(lValue)).GetValueName();
      bool fAny = false;
      ByteBuffer oCommand;
      // A command filed under the feature with no value goes before the one for the value. It is
      // skipped when the value has no name, because the second request would then be the same and
      // queue the command twice.
      if (!csValue.IsEmpty() &&
          pProduct->GetPDLCommand(csFeature, CXString(), ProductData::PDL_TYPE_PS, oCommand, nullptr, CXString(), true)) {
        fAny = true;
        QueueText(roList, eFeature, FormatPpdFeature(csFeature, CXString(), oCommand.getAsStringValueFromAnsiBuffer()),
                  dwPoint, PdlInsertion::PDLMODE_ONCE_AND_ON_CHANGE, 0);
      }
      // Clears the bytes of the first command so that they can't end up in the second.
      oCommand.clear();
      if (pProduct->GetPDLCommand(csFeature, csValue, ProductData::PDL_TYPE_PS, oCommand, nullptr, CXString(), true)) {
        fAny = true;
        QueueText(roList, eFeature, FormatPpdFeature(csFeature, csValue, oCommand.getAsStringValueFromAnsiBuffer()),
                  dwPoint, PdlInsertion::PDLMODE_ONCE_AND_ON_CHANGE, 0);
      }
      // One product command of either sort is enough to rule out the table row, so the feature is
      // not set from both sources.
      if (fAny) return;
    }
  }
  if (pRow == nullptr) return;
  // Kind 0 puts the code in the PPD feature bracket; any other kind queues the bare code.
  CXString csText = iWrapperKind == 0 ? FormatPpdFeature(pRow->pszFeature, pRow->pszOption, pRow->pszCode)
                                      : CXString(pRow->pszCode);
  // Applies to the whole text, bracket included, and only to table rows; product commands are
  // queued as they come. A table code can therefore not carry a literal quotation mark to the
  // output.
  csText.Remove(u'"');
  // Turns the two characters backslash and "n" into a real line feed, so a row's a\nb comes out as
  // two lines.
  csText.Replace(u"\\n", u"\n");
  QueueText(roList, eFeature, csText, dwPoint, PdlInsertion::PDLMODE_ONCE_AND_ON_CHANGE, 0);
}

// Writes each UTF-16 unit in lower-case hexadecimal, two digits below 0x100 and four from there
// on. "A" gives 41, a line feed gives a and is padded to 0a, U+0141 gives 141 and becomes 0141.
// Empty text gives an empty result.
CXString XPSInsertionCode::HexEncodeText(const CXString& krcsText) {
  CXString csOut;
  for (int i = 0; i < krcsText.GetLength(); ++i) {
    CXString csUnit;
    csUnit.Format(u"%x", static_cast<unsigned>(krcsText[i]));
    // An odd digit count would pair the digits of neighbouring units wrongly.
    if (csUnit.GetLength() % 2 != 0) csUnit = CXString(u"0") + csUnit;
    csOut += csUnit;
  }
  return csOut;
}
