// The UI plug-in's factory of feature managers for callers outside the
// property sheets, and its checks of the caller's context. Compiled into
// dlgplug only.
#include "ApplicationFeatureServices.h"
#include "MsDevmodeUsingIPrintCoreHelper.h"
#include "MsDevmodeUsingReverseEngineering.h"
#include "MsFeatureManager.h"
#include "OrdanAssert.h"
#include "XDevmode.h"

namespace {

// These values must stay equal to the contexts the strategies use: klContextDocPropGui is 1 like
// MsDevmodeUsingOptitems::CONTEXT_DOCPROP_GUI. Callers pass a bare LONG, so a number that differed
// would slip past the check below.
constexpr LONG klContextUninitialized = 0;
constexpr LONG klContextDocPropGui = 1;
constexpr LONG klContextPrnPropGui = 2;
constexpr LONG klContextPrintTimeValidation = 3;

// Reports contexts 0, 1 and 2 as failed assertions; 3 and values outside the list, 5 say, pass
// without a word. It returns nothing, so the caller goes on creating the manager unless the
// failure report itself stops it.
void MsManagerCheckCreationContext(LONG lContext, const char* pszPrettyFunction) {
  // The function name is the entry point's, while file and line are those of this statement.
  const ::OrdanCheck::CheckSite koSite{
      __FILE__, pszPrettyFunction, __LINE__,
      (DebugMessageCategories::errors | (ORDAN_LIBRARY_CATEGORY) | (ORDAN_FILE_CATEGORIES)).GetMask()};
  switch (lContext) {
    case klContextUninitialized:
      ::OrdanCheck::Fail(::OrdanCheck::CheckKind::Assert, "eContext != MsDevmodeBase::CONTEXT_UNINITIALIZED", koSite,
                         true, u"CreateMsFeatureManagerFromDevmode():  Illegal argument: CONTEXT_UNINITIALIZED");
      break;
    case klContextDocPropGui:
      ::OrdanCheck::Fail(::OrdanCheck::CheckKind::Assert, "eContext != MsDevmodeBase::CONTEXT_DOCPROP_GUI", koSite,
                         true, u"CreateMsFeatureManagerFromDevmode():  Unsupoported context: CONTEXT_DOCPROP_GUI");
      break;
    case klContextPrnPropGui:
      ::OrdanCheck::Fail(::OrdanCheck::CheckKind::Assert, "eContext != MsDevmodeBase::CONTEXT_PRNPROP_GUI", koSite,
                         true, u"CreateMsFeatureManagerFromDevmode(): Unsupoported context: CONTEXT_PRNPROP_GUI");
      break;
    default:
      break;
  }
}

}  // namespace

std::unique_ptr<MsFeatureManager> MsFeatureManager::CreateMsFeatureManagerFromDevmode(
    HANDLE hPrinter, XDevmode& roDevmode, LONG lContext, IPrintCoreHelper* pCoreHelper,
    ApplicationFeatureServicesBase* pApplicationFeatureServices, bool fAssertOnUntestedBaseDriverVersion) {
  // __PRETTY_FUNCTION__ expands to the function it stands in, so it has to be written here for a
  // report to name this entry point.
  return CreateMsFeatureManagerFromDevmodeReportingAs(hPrinter, roDevmode, lContext, pCoreHelper,
                                                      pApplicationFeatureServices, fAssertOnUntestedBaseDriverVersion,
                                                      __PRETTY_FUNCTION__);
}

// Chooses the strategy by the helper alone: given one, the core helper answers; otherwise
// MsDevmodeUsingReverseEngineering does, and it alone takes the base-driver version flag.
std::unique_ptr<MsFeatureManager> MsFeatureManager::CreateMsFeatureManagerFromDevmodeReportingAs(
    HANDLE hPrinter, XDevmode& roDevmode, LONG lContext, IPrintCoreHelper* pCoreHelper,
    ApplicationFeatureServicesBase* pApplicationFeatureServices, bool fAssertOnUntestedBaseDriverVersion,
    const char* pszEntryPoint) {
  DEVMODEW* pDm = roDevmode.GetPPublicDevmode();
  MsManagerCheckCreationContext(lContext, pszEntryPoint);
  std::unique_ptr<MsDevmodeBase> apoStrategy;
  if (pCoreHelper != nullptr) {
    // At print-time validation the helper answers for its own DEVMODE.
    DEVMODEW* pHelperDm = lContext == klContextPrintTimeValidation ? nullptr : pDm;
    apoStrategy = std::make_unique<MsDevmodeUsingIPrintCoreHelper>(hPrinter, pCoreHelper, pHelperDm, pDm, lContext);
  } else {
    apoStrategy = std::make_unique<MsDevmodeUsingReverseEngineering>(hPrinter, pDm, lContext,
                                                                     fAssertOnUntestedBaseDriverVersion);
  }
  return CreateMsFeatureManagerOverStrategy(std::move(apoStrategy), hPrinter, roDevmode, pApplicationFeatureServices);
}

// Wraps a ready strategy, whose ownership passes to the manager. Services the caller gives stay
// the caller's; without them the manager gets its own.
std::unique_ptr<MsFeatureManager> MsFeatureManager::CreateMsFeatureManagerOverStrategy(
    std::unique_ptr<MsDevmodeBase> apoStrategy, HANDLE hPrinter, XDevmode& roDevmode,
    ApplicationFeatureServicesBase* pApplicationFeatureServices) {
  auto apoManager = std::make_unique<MsFeatureManager>(std::move(apoStrategy), roDevmode, pApplicationFeatureServices);
  if (pApplicationFeatureServices == nullptr) {
    // The member takes ownership first and the manager is then handed the plain pointer, so these
    // services last as long as the manager keeps them.
    apoManager->m_apoOwnedApplicationFeatureServices =
        std::make_unique<ApplicationFeatureServices>(&roDevmode, hPrinter);
    apoManager->SetApplicationFeatureServices(apoManager->m_apoOwnedApplicationFeatureServices.get());
  }
  return apoManager;
}
