#pragma once
// Keeps the named papers (stocks) of one model: the printer's list, read from
// a per-printer stock file the device interface fills, and the user's list,
// read from and written to a per-user stock file; both live in the current
// settings as lists of media collections. The data-model manager makes it on
// first use and hands it the two stock-file translators. This portion holds
// the model services and owns the translators; the lists, the stock files,
// the registrations and the editing operations come with the named-paper
// work.
#include <memory>

#include "CXString.h"
#include "FeatureRefComponents.h"
#include "HubmodelExport.h"
#include "IObserver.h"

class DvcfTranslator;

class HUBMODEL_API NamedPaperServices : public IObserver {
 public:
  // Takes over both translators (printer stocks, user stocks).
  NamedPaperServices(const FeatureRefComponents& kroFeatureRefComponents,
                     std::unique_ptr<DvcfTranslator> apoPrinterStocksTranslator,
                     std::unique_ptr<DvcfTranslator> apoUserStocksTranslator);
  ~NamedPaperServices() override;
  NamedPaperServices(const NamedPaperServices&) = delete;
  NamedPaperServices& operator=(const NamedPaperServices&) = delete;

  // IObserver
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  void Dump(bool) const override {}

  const FeatureRefComponents& GetFeatureRefComponents() const { return m_oFeatureRefComponents; }
  DvcfTranslator* GetPrinterStocksTranslator() const { return m_apoPrinterStocksTranslator.get(); }
  DvcfTranslator* GetUserStocksTranslator() const { return m_apoUserStocksTranslator.get(); }

 private:
  FeatureRefComponents m_oFeatureRefComponents;
  std::unique_ptr<DvcfTranslator> m_apoPrinterStocksTranslator;
  std::unique_ptr<DvcfTranslator> m_apoUserStocksTranslator;
  CXString m_csPrinterStocksPath;
  CXString m_csUserStocksPath;
  [[maybe_unused]] bool m_fUserPaperListActive = false;
  [[maybe_unused]] bool m_fMediaSupported = false;
  [[maybe_unused]] bool m_fUserPapersChanged = false;
  [[maybe_unused]] bool m_fPaperLoaded = false;
  [[maybe_unused]] bool m_fPaperListStale = false;
  [[maybe_unused]] bool m_fDeviceNeedsToBeQueried = false;
};
