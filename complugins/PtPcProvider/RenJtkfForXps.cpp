/*
 * Supplies the XPS variants of the rendering base's hooks. The real work is to bind the printer's
 * workflow, take product data and strings from it, and make the feature services from them on the
 * first request. Later requests get the same object, which stays owned here and is deleted with
 * this one.
 */
#include "RenJtkfForXps.h"

#include "ApplicationFeatureServices.h"
#include "OrdanAssert.h"
#include "PlatformThreads.h"
#include "WorkflowBase.h"

RenJtkfForXps::RenJtkfForXps(IPrintCoreHelper* pCoreHelper)
    : RenBase(pCoreHelper), m_poApplicationFeatureServices(nullptr) {}

RenJtkfForXps::~RenJtkfForXps() {
  delete m_poApplicationFeatureServices;
  m_poApplicationFeatureServices = nullptr;
}

void RenJtkfForXps::ProvideDataSources(DataSourceVector& /*rvDataSources*/) {}

HRESULT RenJtkfForXps::ProcessVerticalFeaturesRequiringJobRedirection() {
  X_UNREACHABLE(u"This method has no meaning for XPS and should never be called.  Returning E_NOTIMPL.");
  return E_NOTIMPL;
}

ApplicationFeatureServices* RenJtkfForXps::GetApplicationFeatureServices(HANDLE hPrinter, DEVMODEW* pPublicDevmode) {
  if (!m_oWorkflowWrapper.IsWorkflowInitialized()) m_oWorkflowWrapper.InitializeWorkflowIfNotAlreadyInitialized(hPrinter);
  ProductData* pProductData = nullptr;
  ProductStringLoader* poProductStringLoader = nullptr;
  if (m_oWorkflowWrapper.IsWorkflowInitialized()) {
    WorkflowBase* pWorkflow = m_oWorkflowWrapper.GetWorkflowPtr();
    if (pWorkflow != nullptr) {
      pProductData = pWorkflow->GetProductDataObj();
      poProductStringLoader = pWorkflow->GetProductStringLoader();
    }
  }
  X_ASSERT(poProductStringLoader != 0);

  // Once the services exist, the arguments of later calls have no effect on them: the printer and
  // DEVMODE of the first call stay in force.
  if (m_poApplicationFeatureServices != nullptr) {
    const DWORD kdwThread = GetCurrentThreadId();
    const bool fThreadChanged = kdwThread != m_dwCreatorThreadId;
    // Taking over the new id gives one report per change of thread: with 10 stored and two calls
    // on thread 20, only the first reports.
    if (fThreadChanged) m_dwCreatorThreadId = kdwThread;
    X_ASSERT(!fThreadChanged, u"This instance of RenJtkfForXps was created by another thread.  This should never occur.");
    return m_poApplicationFeatureServices;
  }
  m_poApplicationFeatureServices =
      new ApplicationFeatureServices(pProductData, poProductStringLoader, pPublicDevmode, hPrinter, nullptr);
  return m_poApplicationFeatureServices;
}
