// The DEVMODE a device context gets at CREATEDCPRE and RESETDCPRE: the
// application's DEVMODE made into a complete one of this driver and the
// model bound to it.
#include <algorithm>
#include <cstring>

#include "ApplicationFeatureServices.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesValueId.h"
#include "DataModelIds.h"
#include "CXString.h"
#include "ExceptionClasses.h"
#include "MSDeviceCapabilities.h"
#include "MessageText.h"
#include "MsFeatureManager.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "OrdanTiming.h"
#include "OrdanUI.h"
#include "PersistentAttributes.h"
#include "Printer.h"
#include "ProductData.h"
#include "Spooler.h"
#include "WorkflowObjectWithReusableDataModel.h"
#include "XDevmode.h"

namespace {

constexpr DWORD kcbDocEventPublicDevmode = sizeof(DEVMODEW);
constexpr WORD kwDocEventItemSettings = 1;
constexpr WORD kwDocEventItemModelName = 16;
// Not one of the property sheets' contexts, which the manager refuses.
constexpr LONG klDocEventManagerContext = 5;

void TerminateDocEventDevmodeNames(DEVMODEW* pDm) {
  if (pDm->dmSize < kcbDocEventPublicDevmode) return;
  pDm->dmDeviceName[CCHDEVICENAME - 1] = 0;
  pDm->dmFormName[CCHFORMNAME - 1] = 0;
}

// An XDevmode over the DEVMODE that holds this driver's settings item.
bool HoldsOwnSettings(XDevmode& roXDm, DEVMODEW* pDm, OEMDEV* pOemDm) {
  if (!roXDm.Initialize_impl(pDm, pOemDm)) return false;
  roXDm.InitializeMapOnFirstUse();
  return roXDm.HasItem(kwDocEventItemSettings);
}

// Settings of this driver family made for another model (the universal
// printer's for an office printer): the model they name (item 16) is not
// the printer's, or, naming none, their product is not. A model that names
// itself is judged by that name alone: a universal printer's settings carry
// the product of the device it learned, never its own.
bool HoldsAnotherModelsSettings(XDevmode& roXDm, HANDLE hPrinter) {
  CXString csDevmodeModel;
  roXDm.GetStringItem(kwDocEventItemModelName, csDevmodeModel);
  const CXString kcsDevmodeProduct = roXDm.GetAttributeBytesIndexedListRef().GetStringValue(
      AttributeBytesFeatureId(DataModelIds::FEAT_PRINTER_PRODUCT_UID));
  if (csDevmodeModel.IsEmpty() && kcsDevmodeProduct.IsEmpty()) return false;
  CXString csDriverName;
  Printer oPrinter;
  oPrinter.GetPrintDriverName(hPrinter, csDriverName);
  ProductData oProduct(hPrinter, csDriverName, ProductData::MT_MODEL_NAME, CXString());
  if (!oProduct.IsValidated()) return false;
  const CXString kcsModel = oProduct.GetModelName(), kcsProduct = oProduct.GetPrinterProductUniqueId();
  if (!csDevmodeModel.IsEmpty())
    return !kcsModel.IsEmpty() && csDevmodeModel.Compare(kcsModel.GetLpcwstr()) != 0;
  return !kcsProduct.IsEmpty() && kcsDevmodeProduct.Compare(kcsProduct.GetLpcwstr()) != 0;
}

}  // namespace

DEVMODEW* OrdanUI::AllocateDocEventDevmode(DWORD cbFull) {
  if (cbFull < kcbDocEventPublicDevmode)
    X_THROW(ExceptionInvalidArgument,
            u"OrdanUI::AllocateNewDevmodeConvertAndMergeForDocEvent(): Devmode size, %u, is smaller than "
            u"sizeof(DEVMODE).  The WHQL DevmodeCorrupter test it the only time this exception is expected.",
            cbFull);
  auto* pBlock = static_cast<DEVMODEW*>(LocalAlloc(LPTR, cbFull));
  if (m_pDocEventDevmodeViaLocalAlloc != nullptr)
    X_ASSERT((0 == m_pDocEventDevmodeViaLocalAlloc),
             u"The m_pDocEventDevmodeViaLocalAlloc is NOT NULL (0x%p)! We don't expect this member to be set to "
             u"non-NULL only during the processing of a few Document Events and to be NULL in between. We also "
             u"assume that the particular Document Events are not re-entrant.",
             static_cast<void*>(m_pDocEventDevmodeViaLocalAlloc));
  m_pDocEventDevmodeViaLocalAlloc = pBlock;
  if (pBlock == nullptr)
    X_THROW(ExceptionOutOfMemory, u"OrdanUI::AllocateNewDevmodeConvertAndMergeForDocEvent(): LocalAlloc(LPTR, %u) Failed!",
            cbFull);
  return pBlock;
}

bool OrdanUI::AllocateNewDevmodeConvertAndMergeForDocEvent(WorkflowObjectWithReusableDataModel& roWorkflow,
                                                           HANDLE hPrinter, bool fInformationContext,
                                                           DEVMODEW* pApplicationDevmode) {
  XTIMING_MSG(u"OrdanUI::AllocateNewDevmodeConvertAndMergeForDocEvent");
  DEVMODEW* pBlock = nullptr;

  // The application's DEVMODE is this driver's own: copied whole. One of
  // another model gives its public fields alone, below.
  bool fPublicFieldsOnly = false;
  // A secure print asked for by another model's settings stays the job's:
  // printed with this printer's defaults it would go out in the open, so it
  // travels for the document's start to refuse where it cannot be carried.
  bool fSecurePrint = false;
  if (pApplicationDevmode != nullptr) {
    TerminateDocEventDevmodeNames(pApplicationDevmode);
    XDevmode oInput;
    if (HoldsOwnSettings(oInput, pApplicationDevmode, XDevmode::GetOemDevmodeFromDevmode(pApplicationDevmode)) &&
        !(fPublicFieldsOnly = HoldsAnotherModelsSettings(oInput, hPrinter))) {
      const DWORD kcbFull = XDevmode::GetDevmodeSize(pApplicationDevmode);
      pBlock = AllocateDocEventDevmode(kcbFull);
      std::memcpy(pBlock, pApplicationDevmode, kcbFull);
    }
    fSecurePrint = fPublicFieldsOnly && oInput.GetOptionValueFromAttributeBytes(
                                            AttributeBytesFeatureId(DataModelIds::FEAT_JOB_TYPE), LONG(0)) ==
                                            LONG(DataModelIds::VAL_JOB_TYPE_SECURE_PRINT);
  } else {
    X_DEBUG_MSG(DebugMessageCategories::devmode,
                u"OrdanUI::AllocateNewDevmodeConvertAndMergeForDocEvent() for CreateDC or ResetDC: Input devmode "
                u"unexpectedly NULL. This is just a warning, the driver will fix it and recover.");
  }

  // An information context: the user's default with the application's
  // public part laid over it.
  if (pBlock == nullptr && fInformationContext) {
    XDevmode oDefault;
    if (oDefault.InitializeWithUserDefaultDevmode(hPrinter)) {
      oDefault.InitializeMapOnFirstUse();
      DEVMODEW* pDefault = oDefault.GetPPublicDevmode();
      if (pDefault != nullptr && oDefault.HasItem(kwDocEventItemSettings)) {
        const DWORD kcbFull = XDevmode::GetDevmodeSize(pDefault);
        pBlock = AllocateDocEventDevmode(kcbFull);
        std::memcpy(pBlock, pDefault, kcbFull);
        if (pApplicationDevmode != nullptr && pApplicationDevmode->dmSize != 0) {
          std::memcpy(pBlock, pApplicationDevmode,
                      std::min<DWORD>(pApplicationDevmode->dmSize, kcbDocEventPublicDevmode));
          // The block keeps the default's layout: a shorter or longer public
          // part of the application must not move its private part.
          pBlock->dmSize = pDefault->dmSize;
          pBlock->dmDriverExtra = pDefault->dmDriverExtra;
        }
        X_DEBUG_MSG(DebugMessageCategories::devmode,
                    u"+++OrdanUI::AllocateNewDevmodeConvertAndMergeForDocEvent() called for CreateIC()...Merging "
                    u"public devmode with user default devmode rather than instantiating a DataModel (for perf.)");
      }
    }
  }

  // Anything else: the spooler merges it into this driver's defaults.
  if (pBlock == nullptr) {
    CXString csPrinterName;
    Printer().GetPrinterName(hPrinter, csPrinterName);
    LPWSTR pszName = const_cast<LPWSTR>(csPrinterName.GetLpcwstr());
    const LONG klSize = DocumentPropertiesW(nullptr, hPrinter, pszName, nullptr, nullptr, 0);
    if (klSize < LONG(kcbDocEventPublicDevmode))
      X_THROW(ExceptionInvalidArgument,
              u"OrdanUI::AllocateNewDevmodeConvertAndMergeForDocEvent(): DocumentProperties() returned an invalid "
              u"Devmode size, %u, which is smaller than sizeof(DEVMODE).  The WHQL DevmodeCorrupter test it the only "
              u"time this exception is expected.",
              DWORD(klSize));
    const DWORD kcbSize = DWORD(klSize);
    pBlock = AllocateDocEventDevmode(kcbSize);
    DWORD dwMode = DM_OUT_BUFFER;
    if (pApplicationDevmode != nullptr) {
      if (pApplicationDevmode->dmSize == kcbDocEventPublicDevmode && !fPublicFieldsOnly) {
        std::memcpy(pBlock, pApplicationDevmode,
                    std::min<DWORD>(kcbSize, XDevmode::GetDevmodeSize(pApplicationDevmode)));
      } else {
        // Another public size, or another model's settings: only its public
        // fields come over (the private part is the printer's defaults), so
        // that the block's sizes describe the block.
        std::memcpy(pBlock, pApplicationDevmode,
                    std::min<DWORD>(pApplicationDevmode->dmSize, kcbDocEventPublicDevmode));
        pBlock->dmSize = WORD(kcbDocEventPublicDevmode);
      }
      pBlock->dmDriverExtra = WORD(kcbSize - kcbDocEventPublicDevmode);
      dwMode = DM_IN_BUFFER | DM_OUT_BUFFER;
    }
    DocumentPropertiesW(nullptr, hPrinter, pszName, pBlock, pBlock, dwMode);
    if (fSecurePrint) {
      XDevmode oBlock(pBlock);
      AttributeBytesIndexedList oList = oBlock.GetAttributeBytesIndexedListRef();
      oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_TYPE),
                              AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_JOB_TYPE_SECURE_PRINT)));
      if (!oBlock.SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oList))
        X_THROW(ExceptionInvalidArgument, u"OrdanUI::AllocateNewDevmodeConvertAndMergeForDocEvent(): the secure "
                                          u"print of another model's DEVMODE cannot be kept.");
    }
  }

  // The model of the job is bound to the new block and validates it.
  try {
    static_cast<XDevmode*>(roWorkflow.GetXDevmode())->Initialize(pBlock);
    MSDeviceCapabilities* poCaps = roWorkflow.GetMSDeviceCapabilities();
    ApplicationFeatureServices* poServices = roWorkflow.GetApplicationFeatureServices(hPrinter, pBlock, poCaps);
    if (poServices != nullptr) {
      roWorkflow.CreateMsFeatureManagerFromDevmode(hPrinter, pBlock, klDocEventManagerContext, GetPrintCoreHelper(),
                                                   poServices, false, true);
      MsFeatureManager* poManager = roWorkflow.PeekMsFeatureManager();
      if (poManager != nullptr) {
        poManager->NormalizeAndMakeDevmodeInputBinValid();
        static_cast<XDevmode*>(roWorkflow.GetXDevmode())
            ->NormalizeAndMakeDevmodePaperSizeSettingsValid(hPrinter, pBlock, poServices);
        return true;
      }
    }
  } catch (const OrdanException&) {
    // Below: the block goes.
  }
  if (m_pDocEventDevmodeViaLocalAlloc != nullptr) {
    X_UNREACHABLE(u"m_pDocEventDevmodeViaLocalAlloc is being freed because either the creation "
                  u"ApplicationFeatureServices or MSFeatureManager failed!");
    // The workflow's job settings no longer wrap the block.
    static_cast<XDevmode*>(roWorkflow.GetXDevmode())->Initialize_impl(nullptr, nullptr);
    LocalFree(m_pDocEventDevmodeViaLocalAlloc);
    m_pDocEventDevmodeViaLocalAlloc = nullptr;
  }
  return false;
}
