#pragma once
// The tray-mapping page's source: it declares the page's private features,
// their defaults and the rules that enable its controls (a restricted set
// for users without administrator rights), and answers the page's molecules
// with the other installed printers, the trays of the chosen document
// printer and the device's trays. It keeps no mappings itself. Names from
// other printers become private values only within the model's ranges, at
// most kuiMaxNamesPerList per list.
#include <cstdint>
#include <vector>

#include "CXString.h"
#include "DataSource.h"
#include "IObserver.h"
#include "PanelkitExport.h"
#include "PlatformTypes.h"
#include "ValueId.h"

class ProductData;
class UIEventProcessor;

// One tray of the document printer, as event 21168 carries it (a pointer to
// a vector of them, alive while the event is processed).
struct DocumentTrayEntry {
  CXString csTrayName;
  int32_t iBinNumber = 0;
  ValueId oTrayValue;
};

class PANELKIT_API UITrayMappingHandler : public DataSource, public IObserver {
 public:
  static constexpr uint32_t kuiMaxNamesPerList = 1000;

  explicit UITrayMappingHandler(HANDLE hPrinter);
  ~UITrayMappingHandler() override;
  UITrayMappingHandler(const UITrayMappingHandler&) = delete;
  UITrayMappingHandler& operator=(const UITrayMappingHandler&) = delete;

  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
  bool ExportSettings(AttributeBytesNameSpacesId& roNameSpaces, AttributeBytesRawList& roList) override;
  void Dump() const override {}
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  void setEventProcessor(UIEventProcessor* pEventProcessor) { m_pEventProcessor = pEventProcessor; }
  UIEventProcessor* getEventProcessor() const { return m_pEventProcessor; }

  HANDLE getPrinter() const { return m_hPrinter; }
  const CXString& getPrinterName() const { return m_csPrinterName; }

  void AddInstalledPrinters();
  void AddDocumentTraysOfSelectedPrinter();
  void AddDeviceTrays();

 private:
  void addConstraints(SourceDataIntegratorInterfaces& ro);

  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  FeatureServices* m_pFeatureServices = nullptr;
  HANDLE m_hPrinter;
  CXString m_csPrinterName;
  UIEventProcessor* m_pEventProcessor = nullptr;
};
