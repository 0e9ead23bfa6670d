// The application-context merge: what an application's DEVMODE becomes
// when the printer's DEVMODE cache could not answer.
#include <cstring>
#include <memory>

#include "Application.h"
#include "ApplicationFeatureServices.h"
#include "ByteBuffer.h"
#include "CXString.h"
#include "DataModelIds.h"
#include "Devmode.h"
#include "MsFeatureManager.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "OrdanThrowSite.h"
#include "OrdanTiming.h"
#include "OrdanUI.h"
#include "PrintDriver.h"
#include "Printer.h"
#include "ProductData.h"
#include "User.h"
#include "XDevmode.h"

namespace {

constexpr WORD kwMergeItemSettings = 1;
constexpr WORD kwMergeItemApplication = 2;
constexpr WORD kwMergeItemUserName = 4;
constexpr WORD kwMergeItemModelName = 16;
constexpr WORD kwMergeItemApplicationVersion = 20;
constexpr DWORD kdwMergeUniversalWorkflow = 3;
constexpr LONG kMergeManagerKind = 5;
constexpr ULONGLONG kullMergeDriverCollationPdl = 0x40;  // under the PDL mask 0x807C0
constexpr LONG kMergeValueMsOn = 5151;
constexpr WORD kwMergeFormSource = 15;   // automatic selection
constexpr SHORT kwMergeCollateTrue = 1;

// The papers that are taller than wide; one stored the other way is
// turned upright.
bool IsStandardPortraitPaper(const DEVMODEW* kpDm) {
  if ((kpDm->dmFields & DM_PAPERSIZE) == 0) return false;
  switch (kpDm->dmPaperSize) {
    case 1: case 5: case 6: case 7: case 8: case 9: case 11: case 12: case 13: case 14: case 17:
    case 44: case 60: case 70: case 73: case 74: case 88:
      return true;
    default:
      return false;
  }
}

// Copies the printer's system default over the DEVMODE when the two are of
// one size and re-reads the private part; a size mismatch, or a printer
// without a system default, is reported and changes nothing.
void ReplaceBySystemDefault(HANDLE hPrinter, DEVMODEW* pDm, XDevmode& roXDm) {
  ByteBuffer bufDefault;
  try {
    bufDefault = Printer::GetRawSystemDefaultDevmode(hPrinter);
  } catch (const OrdanException&) {
    X_DEBUG_MSG(DebugMessageCategories::devmode,
                u"DevmodeMergeForNormalContext(): no system default devmode; the devmode is kept.");
    return;
  }
  if (bufDefault.size() != XDevmode::GetDevmodeSize(pDm)) {
    ORDAN_CHECK_FAIL_(Assert, "bbSystemDefaultDevmode.size() == XDevmode::GetDevmodeSize(oXDm.GetPPublicDevmode())",
                      true, u"Size mismatch between Devmode in and system default devmode.  This should never occur.");
    return;
  }
  std::memcpy(pDm, bufDefault.data(), bufDefault.size());
  roXDm.Initialize(pDm);
}

void ShowMergeException(const std::exception* kpoException, int iLine) {
  OrdanException::DisplayExceptionMessage(false, false, kpoException, OrdanThrowSite::GetSiteFileName(__FILE__), iLine,
                                          CXString(u"Exception thrown while trying to instantiate MsFeatureManager."),
                                          nullptr, nullptr, CXString(), CXString());
}

}  // namespace

MsFeatureManager* OrdanUI::GetOrCreateMsFeatureManagerForDevmodeMerge(HANDLE hPrinter, DEVMODEW* pDevmode) {
  if (MsFeatureManager* poExisting = m_oWorkflowWrapper.PeekMsFeatureManager()) return poExisting;
  try {
    MSDeviceCapabilities* poCapabilities = m_oWorkflowWrapper.GetMSDeviceCapabilities();
    ApplicationFeatureServices* poServices =
        m_oWorkflowWrapper.GetApplicationFeatureServices(hPrinter, pDevmode, poCapabilities);
    return m_oWorkflowWrapper.CreateMsFeatureManagerFromDevmode(hPrinter, pDevmode, kMergeManagerKind, m_pCoreHelper,
                                                                poServices, false, true);
  } catch (const OrdanException& e) {
    ShowMergeException(&e, __LINE__);
    return nullptr;
  }
}

LONG OrdanUI::DevModeMergeForNormalContext(POEMDMPARAM pOemDMParam, const CXString&, bool) {
  XTIMING();
  const HANDLE khPrinter = pOemDMParam->hPrinter;
  Printer oPrinter(khPrinter);
  DEVMODEW* pOut = pOemDMParam->pPublicDMOut;
  // The working copy is the workflow object's XDevmode itself: the feature
  // manager made below reads and writes through it.
  XDevmode& roXDm = *static_cast<XDevmode*>(m_oWorkflowWrapper.GetXDevmode());
  if (pOut == nullptr) {
    X_DEBUG_MSG(DebugMessageCategories::devmode, u"XDevmode::Initialize(): pPublicDevmode is NULL.");
    return 0;
  }
  roXDm.Initialize(pOut);

  m_oWorkflowWrapper.InitializeWorkflowIfNotAlreadyInitialized(khPrinter);
  const DWORD kdwWorkflowType = m_oWorkflowWrapper.IsWorkflowInitialized() ? m_oWorkflowWrapper.GetWorkFlowType() : 0;
  CXString csDriverName;
  oPrinter.GetPrintDriverName(khPrinter, csDriverName);
  // The product of the printer's model, for the collation rule below.
  ProductData oProduct(khPrinter, csDriverName, ProductData::MT_MODEL_NAME, CXString());
  CXString csModelName = csDriverName;
  if (kdwWorkflowType == kdwMergeUniversalWorkflow) {
    csModelName = oProduct.IsValidated() ? oProduct.GetModelName()
                                         : oPrinter.GetPrinterDataString(u"PrinterDriverData", u"xHylCurrentModel");
    CXString csDmModel;
    if (!roXDm.GetStringItem(kwMergeItemModelName, csDmModel) || csDmModel.IsEmpty()) {
      roXDm.StoreItem(kwMergeItemModelName, ByteBuffer(csModelName));
    } else if (csDmModel.Compare(csModelName.GetLpcwstr()) != 0) {
      ReplaceBySystemDefault(khPrinter, pOut, roXDm);
    }
  }
  if (!roXDm.HasItem(kwMergeItemSettings)) ReplaceBySystemDefault(khPrinter, pOut, roXDm);

  MsFeatureManager* poManager = GetOrCreateMsFeatureManagerForDevmodeMerge(khPrinter, pOut);

  const bool kfStandardPaper = IsStandardPortraitPaper(pOut);
  if (kfStandardPaper && pOut->dmPaperWidth > pOut->dmPaperLength) {
    const SHORT ksWidth = pOut->dmPaperWidth;
    pOut->dmPaperWidth = pOut->dmPaperLength;
    pOut->dmPaperLength = ksWidth;
    X_DEBUG_MSG(DebugMessageCategories::devmode,
                u"++++DevmodeMergeForNormalContext(): Width was > Length.  Swapped to fix.");
  }
  if ((pOut->dmDefaultSource != kwMergeFormSource || !kfStandardPaper) && poManager != nullptr) {
    if (pOut->dmDefaultSource != kwMergeFormSource) poManager->NormalizeAndMakeDevmodeInputBinValid();
    if (!kfStandardPaper)
      roXDm.NormalizeAndMakeDevmodePaperSizeSettingsValid(khPrinter, pOut, poManager->GetApplicationFeatureServices());
  }

  CXString csApplicationName;
  StoreApplicationFilenameInDevmode(roXDm, csApplicationName);
  roXDm.StoreItem(kwMergeItemUserName, ByteBuffer(User::GetUserNameW()));

  if (poManager != nullptr && oProduct.IsDriverCollationSupported() &&
      (PrintDriver().GetDriverCapability(khPrinter, DRVCAP_PDL_MASK) & kullMergeDriverCollationPdl) != 0 &&
      pOut->dmCopies > 1 && pOut->dmCollate == kwMergeCollateTrue)
    poManager->SetMsOptionFeatureValue(DataModelIds::FEAT_MS_ADV_PRINTING_FEATURES,
                                       static_cast<LONG>(kMergeValueMsOn));

  if (roXDm.GetPOemDm() != nullptr) roXDm.GenerateBinary(roXDm.GetPOemDm());
  return 0;
}

bool OrdanUI::StoreApplicationFilenameInDevmode(XDevmode& roXDm, CXString& rcsApplicationName) {
  rcsApplicationName = CXString();
  try {
    CXString csStored;
    if (roXDm.GetStringItem(kwMergeItemApplication, csStored) && !csStored.IsEmpty() &&
        csStored.Compare(u"explorer.exe") != 0 && csStored.Compare(u"printui.exe") != 0 &&
        csStored.Compare(u"mmc.exe") != 0) {
      rcsApplicationName = csStored;
      return false;
    }
    CXString csVersion;
    if (!Application::GetApplicationNameAndVersionForJtkf(rcsApplicationName, csVersion))
      X_DEBUG_MSG(DebugMessageCategories::devmode,
                  u"OrdanUI::StoreApplicationFilenameInDevmode() failed getting app name or version. An unexpected "
                  u"exception was caught.");
    roXDm.StoreItem(kwMergeItemApplication, ByteBuffer(rcsApplicationName));
    roXDm.StoreItem(kwMergeItemApplicationVersion, ByteBuffer(csVersion));
    return true;
  } catch (const OrdanException&) {
    X_DEBUG_MSG(DebugMessageCategories::devmode,
                u"OrdanUI:DevMode(): An exception occurred while attempting to get the application name and version!");
    return false;
  }
}
