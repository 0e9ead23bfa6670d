#pragma once
// A data source of the user interface, handed to the model by the UI
// manager. This portion takes part in no phase yet: what it adds to the
// model comes with its own Parts.
#include <cstdint>

#include "DataSource.h"
#include "IObserver.h"
#include "PanelkitExport.h"
#include "PlatformTypes.h"

class ProductData;
class UIEventProcessor;

class PANELKIT_API UINaturalLanguageColorHandler : public DataSource, public IObserver {
 public:
  explicit UINaturalLanguageColorHandler(ProductData& roProductData);
  ~UINaturalLanguageColorHandler() override;
  UINaturalLanguageColorHandler(const UINaturalLanguageColorHandler&) = delete;
  UINaturalLanguageColorHandler& operator=(const UINaturalLanguageColorHandler&) = delete;

  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  ProductData* getProductData() const { return m_pProductData; }

 private:
  ProductData* m_pProductData;
};
