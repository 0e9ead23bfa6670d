#include "NamedPaperServices.h"

#include "DvcfTranslator.h"

NamedPaperServices::NamedPaperServices(const FeatureRefComponents& kroFeatureRefComponents,
                                       std::unique_ptr<DvcfTranslator> apoPrinterStocksTranslator,
                                       std::unique_ptr<DvcfTranslator> apoUserStocksTranslator)
    : m_oFeatureRefComponents(kroFeatureRefComponents),
      m_apoPrinterStocksTranslator(std::move(apoPrinterStocksTranslator)),
      m_apoUserStocksTranslator(std::move(apoUserStocksTranslator)) {
  // The registrations on the capabilities, the active list and the
  // user-interface events come with the named-paper work.
}

// The user's translator goes before the printer's.
NamedPaperServices::~NamedPaperServices() {
  m_apoUserStocksTranslator.reset();
  m_apoPrinterStocksTranslator.reset();
}

void NamedPaperServices::ProcessNotification(const INotification&, unsigned int) {
  // The reactions come with the named-paper work; nothing registers yet.
}
