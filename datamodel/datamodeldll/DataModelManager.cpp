/*
 * Builds the printer model's object graph, tears it down in a fixed order, and offers one factory
 * that fills a new model from a stored state block. The constructor makes the two observer
 * managers first and hands them to the members that depend on them; services made on first use
 * stay empty until their accessors run. The destructor walks the same graph backwards, after
 * cutting the tie to the application services. The remaining methods return stored values or do
 * nothing, except for a helper that builds execution contexts.
 */
#include "DataModelManager.h"

#include "ApplicationFeatureServicesBase.h"
#include "AttributeFilterCreator.h"
#include "BasicExecutionContext.h"
#include "CapabilitiesManager.h"
#include "CbrDataSource.h"
#include "CbrServices.h"
#include "ConstraintEngineMkII.h"
#include "DFAFinisherProfileHandler.h"
#include "DebugMessageManager.h"
#include "DefaultSettings.h"
#include "EventObserverManager.h"
#include "FeatureChangeObserverManager.h"
#include "FeatureContextTracker.h"
#include "HandlerController.h"
#include "ImageOverlayHandler.h"
#include "JobTypeHandler.h"
#include "JtkfCapabilitiesHandler.h"
#include "Lumora9340DefaultGlinterModelHandler.h"
#include "MediaHandler.h"
#include "MediaWeightHandler.h"
#include "NamedPaperServices.h"
#include "OrdanAssert.h"
#include "PerfectBindingHandler.h"
#include "PrintJtkfDataSource.h"
#include "PrintWith.h"
#include "ProductStringLoader.h"
#include "RequiredFeatureHandler.h"
#include "ResolutionHandler.h"
#include "Settings.h"
#include "SpecialPagesDataSource.h"
#include "SpecialPagesServices.h"
#include "StatusFeatureManager.h"
#include "SupportedFeatureNotificationManager.h"
#include "TransactionManager.h"
#include "TranslatorUpgradeServices.h"
#include "UpgradeImportedDataHandler.h"
#include "XmlConstraintServices.h"
#include "ZevOzePasscodeHandler.h"

namespace DM = DataModelIds;

// Members are initialised in the order the header declares them, whatever the order written here.
// The observer managers are declared first because the upgrade services and the context tracker
// dereference them. The plain members are declared last, so the initialisers above them must use
// the constructor's parameters: m_roProductStringLoader, for example, is not yet bound when
// MediaWeightHandler is made. If one of these allocations throws, the members already built are
// destroyed, but the destructor body does not run.
DataModelManager::DataModelManager(DM::DataModelModeEnum eDataModelMode, const CXString& kcsDataFilesRootPath,
                                   ProductStringLoader& roProductStringLoader,
                                   ApplicationFeatureServicesBase* pApplicationFeatureServicesBase,
                                   bool fReadOnly, bool fNoConstraints)
    : m_apoFeatureChangeObserverManager(
          new FeatureChangeObserverManager(CXString(u"DataModelFeatureChangeObserverManager"), true)),
      m_apoEventObserverManager(new EventObserverManager(CXString(u"DataModelEventObserverManager"), true)),
      m_apoUpgradeServices(new TranslatorUpgradeServices(*m_apoEventObserverManager)),
      m_apoFeatureContextTracker(new FeatureContextTracker(*m_apoFeatureChangeObserverManager)),
      m_apoMediaWeightHandler(new MediaWeightHandler(roProductStringLoader)),
      m_apoLumora9340DefaultGlinterModelHandler(
          new Lumora9340DefaultGlinterModelHandler(roProductStringLoader.GetProductDataPointer())),
      m_apoZevOzePasscodeHandler(new ZevOzePasscodeHandler(roProductStringLoader.GetProductDataPointer())),
      m_apoHandlerController(new HandlerController(roProductStringLoader, pApplicationFeatureServicesBase)),
      m_apoSpecialPagesDataSource(new SpecialPagesDataSource()),
      m_apoPrintJtkfDataSource(new PrintJtkfDataSource()),
      m_apoCbrDataSource(new CbrDataSource()),
      m_apoResolutionHandler(new ResolutionHandler()),
      m_apoImageOverlayHandler(new ImageOverlayHandler()),
      m_apoUpgradeImportedDataHandler(new UpgradeImportedDataHandler()),
      m_apoJobTypeHandler(new JobTypeHandler()),
      m_apoDFAFinisherProfileHandler(new DFAFinisherProfileHandler()),
      m_apoPerfectBindingHandler(new PerfectBindingHandler(pApplicationFeatureServicesBase)),
      m_apoJtkfCapabilitiesHandler(
          new JtkfCapabilitiesHandler(roProductStringLoader.GetProductDataPointer())),
      m_eDataModelMode(eDataModelMode),
      m_fReadOnly(fReadOnly),
      m_csDataFilesRootPath(kcsDataFilesRootPath),
      m_roProductStringLoader(roProductStringLoader),
      m_pApplicationFeatureServicesBase(pApplicationFeatureServicesBase),
      m_fNoConstraints(fNoConstraints),
      m_eActiveDefaultSettings(IDefaultSettings::DEFAULT_SETTINGS_STANDARD) {
  // The setting belongs to the global message manager, not to this model, so constructing another
  // model on a different thread sets it again.
  goDbgMsgMgr.GetDebugMessageConfiguration().SetMainThreadId(GetCurrentThreadId());
  // The mode is already stored by now, so GetDataModelMode returns DM_MODE_DOC_AND_DEVICE for such
  // a model.
  X_ASSERT((DataModelIds::DM_MODE_DOC_AND_DEVICE != m_eDataModelMode),
           u"Not expecting to instantiate the DataModel with DM_MODE_DOC_AND_DEVICE! You should pick either "
           u"Document "
           u"mode or Device mode. Talk to Selvo if you think you have a case that is neither one of these.");
}

// The resets are written out rather than left to the implicit member destruction, so the order is
// visible and the root path, the loader reference and the flags still exist while the services go.
// A new holder needs its reset at the matching place here.
DataModelManager::~DataModelManager() {
  // This must precede the resets: the application services are not owned and may live on, and
  // would otherwise keep pointers to services destroyed below.
  if (m_pApplicationFeatureServicesBase != nullptr)
    m_pApplicationFeatureServicesBase->SetDatamodelServices(nullptr, nullptr, nullptr, nullptr);
  m_apoFeatureChangeDebugger.reset();

  // What refers to the settings, the capabilities and the observer managers
  // goes before them; the filter factory reads the capabilities' policies.
  m_apoAttributeFilterCreator.reset();
  // The one departure from reverse declaration order: it is declared before the settings and the
  // capabilities, so implicit destruction would release it after them.
  m_apoSpecialPagesServices.reset();
  m_apoCurrentSettings.reset();
  m_apoDefaultSettings.reset();
  // The engine shares ownership of its host, so the host goes with it only when nobody else holds
  // it.
  m_apoConstraintEngine.reset();
  m_apoStatusFeatureManager.reset();
  m_apoCapabilitiesManager.reset();
  m_apoXmlConstraintServices.reset();
  m_apoCbrServices.reset();
  m_apoSupportedFeatureNotificationManager.reset();
  m_apoRequiredFeatureHandler.reset();
  m_apoNamedPaperServices.reset();
  m_apoPrintWith.reset();

  // From here on the constructor's own members go, last made first; the media handler and the
  // transaction manager, made on first use, are released at their declared places among them.
  m_apoJtkfCapabilitiesHandler.reset();
  m_apoPerfectBindingHandler.reset();
  m_apoDFAFinisherProfileHandler.reset();
  m_apoJobTypeHandler.reset();
  m_apoUpgradeImportedDataHandler.reset();
  m_apoImageOverlayHandler.reset();
  m_apoResolutionHandler.reset();
  m_apoCbrDataSource.reset();
  m_apoPrintJtkfDataSource.reset();
  m_apoSpecialPagesDataSource.reset();
  m_apoHandlerController.reset();
  m_apoZevOzePasscodeHandler.reset();
  m_apoLumora9340DefaultGlinterModelHandler.reset();
  m_apoMediaWeightHandler.reset();
  m_apoMediaHandler.reset();
  // It was built on the feature change observer manager and so has to go before it.
  m_apoFeatureContextTracker.reset();
  m_apoTransactionManager.reset();
  // These were built on the event observer manager, which is released next.
  m_apoUpgradeServices.reset();
  m_apoEventObserverManager.reset();
  m_apoFeatureChangeObserverManager.reset();
}

// The caller passes no data sources here; the state block supplies the content. The loader and the
// application services must outlive the returned model, which keeps only a reference and a pointer
// to them.
OdqUniquePtr<DataModelManager> DataModelManager::CreateReadOnlyDataModelFromStateData(
    const ByteBuffer& kroStateData, DM::DataModelModeEnum eDataModelMode,
    const CXString& kcsDataFilesRootPath, ProductStringLoader& roProductStringLoader,
    ApplicationFeatureServicesBase* pApplicationFeatureServicesBase,
    AttributeTranslator::SourceOfTranslatorDataEnum eSource,
    DM::FeaturesParticipatingInFormatEnum eParticipatingFeatures,
    DM::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
    DM::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures) {
  // The holder deletes the half-built manager should population throw.
  OdqUniquePtr<DataModelManager> apoManager(
      new DataModelManager(eDataModelMode, kcsDataFilesRootPath, roProductStringLoader,
                           pApplicationFeatureServicesBase, false, false));
  // The action is fixed to replace, while the source and the filter triple are the caller's
  // choice.
  apoManager->PopulateFromStateData(kroStateData, eSource, AttributeTranslator::E_ACTION_REPLACE,
                                    eParticipatingFeatures, eIncludeOrExcludeContexts,
                                    eIncludeOrExcludeFeatures);
  // Ownership passes to the caller, whose holder now decides when the destructor runs.
  return apoManager;
}

// The services are the manager itself, so the reference is valid only as long as the manager
// lives.
FeatureServices& DataModelManager::GetFeatureServices() { return *this; }

DM::DataModelModeEnum DataModelManager::GetDataModelMode() { return m_eDataModelMode; }

CXString DataModelManager::GetDataFilesRootPath() const { return m_csDataFilesRootPath; }

// None of the dump methods touches a holder, so calling one never creates a service that is made
// on first use.
void DataModelManager::Dump() const {}
void DataModelManager::DumpFeaturesObserverManager() const {}
void DataModelManager::DumpEventsObserverManager() const {}
void DataModelManager::DumpCurrentSettings() const {}
void DataModelManager::DumpDefaultSettings() const {}
void DataModelManager::DumpCapabilitiesManager() const {}
void DataModelManager::DumpConstraintEngine() const {}
void DataModelManager::DumpSpecialPagesServices() const {}
void DataModelManager::DumpNamedPaperServices() const {}
void DataModelManager::DumpCbrServices() const {}
void DataModelManager::DumpFeatureContextTracker() const {}
void DataModelManager::DumpTransactionManager() const {}
void DataModelManager::DumpRequiredFeatureHandler() const {}
void DataModelManager::DumpPrintWith() const {}

// The caller has to keep the returned pointer in a local variable: a discarded result is destroyed
// at the end of the statement, and the context with it.
std::unique_ptr<ExecutionContextBase> DataModelManager::MakeContext(ExecutionContextIdType eContext,
                                                                    const char16_t* kpszMethod, int iLine,
                                                                    const CXString& kcsMessage) {
  // __FILE__ expands here, so the context carries this file's name, while the method and the line
  // are those passed in.
  return std::make_unique<BasicExecutionContext>(eContext, CXString(__FILE__), CXString(kpszMethod),
                                                 static_cast<DWORD>(iLine), false, kcsMessage);
}
