#pragma once
// The colour-by-words handler: declares the private features of the
// sentence editor (the four component menus, the buttons and their enabled
// flags, the counters and the colour-mode switch) with their values,
// defaults and the rules that enable and hide the controls while a sentence
// is built. The buttons are declared in every language; the rest once, at
// the first capabilities notification, and only in the seven languages for
// which colour-by-words exists.
#include <cstdint>

#include "DataSource.h"
#include "IObserver.h"
#include "PanelkitExport.h"
#include "PlatformTypes.h"

class CXString;
class FeatureServices;
class ProductData;
class UIEventProcessor;

class PANELKIT_API UINaturalLanguageColorHandler : public DataSource, public IObserver {
 public:
  explicit UINaturalLanguageColorHandler(ProductData& roProductData);
  ~UINaturalLanguageColorHandler() override;
  UINaturalLanguageColorHandler(const UINaturalLanguageColorHandler&) = delete;
  UINaturalLanguageColorHandler& operator=(const UINaturalLanguageColorHandler&) = delete;

  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces&) override {}
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
  void UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces&) override {}
  bool ExportSettings(AttributeBytesNameSpacesId&, AttributeBytesRawList&) override { return false; }
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  ProductData* getProductData() const { return m_pProductData; }
  bool isColorByWordsSetUp() const { return m_bColorByWordsSetUp; }

  // Whether colour-by-words exists in the language (ignoring case): en-us,
  // de, fr, it, es, ru, pt-br.
  static bool isColorByWordsLanguage(const CXString& kcsLanguage);

 private:
  void setUpColorByWords();

  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  FeatureServices* m_pFeatureServices = nullptr;
  bool m_bColorByWordsSetUp = false;
  ProductData* m_pProductData;
};
