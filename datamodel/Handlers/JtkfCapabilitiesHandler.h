#pragma once
// Turns the product's limited job-ticket support (product data item 38) into
// capabilities while the model integrates: "kvnd-print-jtkf" supported at the
// job root and, below it, the job-ticket attributes the model accepts. With
// full support no list is written; an unknown or missing text adds nothing.
// A member data source of the data-model manager, made with the product data
// of its loader; it observes nothing.
#include <initializer_list>

#include "DataModelIds.h"
#include "DataSource.h"
#include "HubmodelExport.h"
#include "IObserver.h"

class ICapabilitiesIntegrator;
class ProductData;

class HUBMODEL_API JtkfCapabilitiesHandler : public DataSource, public IObserver {
 public:
  // The product data is not owned and may be null (then nothing is added).
  explicit JtkfCapabilitiesHandler(ProductData* pProductData);
  ~JtkfCapabilitiesHandler() override;
  JtkfCapabilitiesHandler(const JtkfCapabilitiesHandler&) = delete;
  JtkfCapabilitiesHandler& operator=(const JtkfCapabilitiesHandler&) = delete;

  // DataSource
  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;

  // IObserver
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

 private:
  // One per kind of support; each first makes "kvnd-print-jtkf" supported.
  void AddSupportForPrintJtkfAllFeatures();
  void AddSupportForPrintVtkqInsertAndExceptionFeatures();
  void AddSupportForPrintVtkqSpecialPagesFeatures();
  void AddSupportForPrintVtkqSpecialPagesAndJobOrderCountFeatures();
  void AddSupportForPrintVtkqInsertExceptionAndJobOrderCountFeatures();
  void AddSupportForPrintVtkqSpecialPagesAndAccount();
  // "kvnd-print-jtkf" at the job root, then the lists below it, all merged.
  void AddSupport(std::initializer_list<DataModelIds::tagFeatureEnum> kaJobTicketFeatures,
                  std::initializer_list<DataModelIds::tagFeatureEnum> kaMediaColFeatures);

  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  ProductData* m_pProductData;
  ICapabilitiesIntegrator* m_pCapabilitiesIntegrator = nullptr;
};
