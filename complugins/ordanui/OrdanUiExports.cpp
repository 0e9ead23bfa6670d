#include "OrdanUiExports.h"

#include <exception>
#include <memory>

#include "ApplicationFeatureServices.h"
#include "BasicExecutionContext.h"
#include "DataModelManager.h"
#include "DataModelIds.h"
#include "Devmode.h"
#include "DriverCallScope.h"
#include "ExecutionContextLifetime.h"
#include "MsFeatureManager.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanPrintDriverApiHandler.h"
#include "OrdanTiming.h"
#include "Printer.h"
#include "ProductStringLoader.h"
#include "RestrictedValues.h"
#include "TextResourceLoader.h"
#include "UiWindows.h"
#include "ValueId.h"
#include "WorkflowBase.h"
#include "WorkflowObjectWithReusableDataModel.h"
#include "XDevmode.h"

namespace {

constexpr LONG kOuiFirstManagerKind = 3;      // made with the caller's core helper
constexpr LONG kOuiValidatedManagerKind = 5;  // follows the validated DEVMODE
constexpr WORD kOuiFullPublicSize = 220;
constexpr LONG kOuiCoreHelperKind = 2;        // IPrintCoreHelper is available

constexpr UINT kuiTheJobPrints = 5788;

// A value the job holds that the device's restrictions take from this user
// gives way to the value the model leaves her, and the job says so in the
// restriction's words: her job prints as she may print it, as one of her
// settings would.
void GiveRestrictedValuesWay(DataModelManager& roModel, ProductStringLoader* poTexts, HANDLE hPrinter) {
  for (const restrictedvalues::GivenWay& kroGiven : restrictedvalues::GiveRestrictedValuesWay(roModel)) {
    const CXString kcsValue = restrictedvalues::ValueText(poTexts, kroGiven.oGiven);
    CXString csPrinter;
    Printer().GetPrinterName(hPrinter, csPrinter);
    const CXString kcsText =
        kroGiven.csWords + u"; " + TextResourceLoader::LoadStringW(kuiTheJobPrints) + u" " + kcsValue;
    MessageBoxW(nullptr, kcsText.GetLpcwstr(), csPrinter.GetLpcwstr(), MB_OK | MB_ICONINFORMATION);
  }
}

}  // namespace

WorkflowObjectWithReusableDataModel* OrdanUiInstantiateDataModelAndValidatePrintTimeDevmode(
    HANDLE hPrinter, DEVMODEW* pPublicDevmode, IPrintCoreHelper* pCoreHelper) {
  DriverCallScope oDriverCall;  // the asks of this call read the driver name once
  XTIMING();
  ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
      ECIE_RENDERING_TIME_FULL_DATAMODEL_DEVMODE_VALIDATION, CXString(__FILE__),
      CXString(u"OrdanUiInstantiateDataModelAndValidatePrintTimeDevmode"), DWORD(__LINE__), false,
      CXString(u"OrdanUiInstantiateDataModelAndValidatePrintTimeDevmode")));
  if (hPrinter == nullptr || hPrinter == INVALID_HANDLE_VALUE) {
    X_UNREACHABLE(u"hPrinter is unexpectedly 0x%p, which is invalid. Look back through the call stack to determine "
                  u"where the bad handle originated.",
                  hPrinter);
    return nullptr;
  }
  auto apoWorkflow = std::make_unique<WorkflowObjectWithReusableDataModel>();
  apoWorkflow->m_iLockCount = 1;
  apoWorkflow->InitializeWorkflowIfNotAlreadyInitialized(hPrinter);

  XDevmode& roXDevmode = *static_cast<XDevmode*>(apoWorkflow->GetXDevmode());
  if (pPublicDevmode == nullptr) {
    X_DEBUG_MSG(DebugMessageCategories::devmode, u"XDevmode::Initialize(): pPublicDevmode is NULL.");
  } else {
    if (pPublicDevmode->dmSize >= kOuiFullPublicSize) {
      pPublicDevmode->dmDeviceName[31] = 0;
      pPublicDevmode->dmFormName[31] = 0;
    }
    roXDevmode.Initialize(pPublicDevmode);
  }
  // Without a workflow plug-in there is nothing to build the model: the
  // caller gets the object without one.
  if (!apoWorkflow->IsWorkflowInitialized()) return apoWorkflow.release();

  ApplicationFeatureServices* poServices =
      apoWorkflow->GetApplicationFeatureServices(hPrinter, pPublicDevmode, apoWorkflow->GetMSDeviceCapabilities());
  apoWorkflow->CreateMsFeatureManagerFromDevmode(hPrinter, pPublicDevmode, kOuiFirstManagerKind, pCoreHelper,
                                                 poServices, false, true);
  // The print-time DEVMODE carries the user's settings already: neither the
  // application nor the XML defaults are applied again. What the preparation
  // caught (and reported) reaches the caller, as every exception on this
  // road does.
  std::exception_ptr epCaught;
  if (!apoWorkflow->PrepDataSourcesInstantiateDataModelAndUpdateDevmode(*apoWorkflow, hPrinter, kOuiCoreHelperKind,
                                                                        poServices, true, &epCaught) &&
      epCaught) {
    std::rethrow_exception(epCaught);
  }
  if (DataModelManager* poModel = apoWorkflow->GetDataModelManager())
    GiveRestrictedValuesWay(*poModel, apoWorkflow->GetWorkflowPtr()->GetProductStringLoader(), hPrinter);
  apoWorkflow->CreateMsFeatureManagerFromDevmode(hPrinter, pPublicDevmode, kOuiValidatedManagerKind, nullptr,
                                                 poServices, true, false);
  apoWorkflow->UpdatePublicAndPrivateDevmodeWithDataModelData();
  apoWorkflow->ConfigureJobTypeList();
  return apoWorkflow.release();
}

HRESULT OrdanSettingsValueLeftToUser(IOrdanDriverSettingsHelper* poSession, LPCWSTR pszName,
                                     LPCWSTR* ppszValue) {
  auto* const poHandler = dynamic_cast<OrdanPrintDriverApiHandler*>(poSession);
  if (poHandler == nullptr) return E_INVALIDARG;
  return poHandler->GetValueLeftToUser(pszName, ppszValue);
}
