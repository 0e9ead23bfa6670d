#include "DvcfImportState.h"

#include "SingleSettingsImportState.h"

DvcfImportState::DvcfImportState(OdqUniquePtr<SingleSettingsImportState> apoCapabilitiesState,
                                 OdqUniquePtr<SingleSettingsImportState> apoFactoryDefaultsState,
                                 OdqUniquePtr<SingleSettingsImportState> apoSupplementalDefaultsState,
                                 OdqUniquePtr<SingleSettingsImportState> apoPrinterDefaultsState,
                                 OdqUniquePtr<SingleSettingsImportState> apoCurrentSettingsState)
    : m_apoCapabilitiesState(std::move(apoCapabilitiesState)),
      m_apoFactoryDefaultsState(std::move(apoFactoryDefaultsState)),
      m_apoSupplementalDefaultsState(std::move(apoSupplementalDefaultsState)),
      m_apoPrinterDefaultsState(std::move(apoPrinterDefaultsState)),
      m_apoCurrentSettingsState(std::move(apoCurrentSettingsState)) {}

DvcfImportState::~DvcfImportState() {
  // Current settings first: the reverse of the order of construction.
  m_apoCurrentSettingsState.reset();
  m_apoPrinterDefaultsState.reset();
  m_apoSupplementalDefaultsState.reset();
  m_apoFactoryDefaultsState.reset();
  m_apoCapabilitiesState.reset();
}

SingleSettingsImportState& DvcfImportState::GetSingleState(int iDestination) const {
  switch (iDestination) {
    case 0:
      return *m_apoCapabilitiesState;
    case 1:
      return *m_apoFactoryDefaultsState;
    case 2:
      return *m_apoSupplementalDefaultsState;
    case 3:
      return *m_apoPrinterDefaultsState;
    default:
      return *m_apoCurrentSettingsState;
  }
}

bool DvcfImportState::IsImportEnabled(int iDestination) const {
  const bool kafEnabled[5] = {m_fImportCapabilities, m_fImportFactoryDefaults, m_fImportSupplementalDefaults,
                              m_fImportPrinterDefaults, m_fImportCurrentSettings};
  return iDestination >= 0 && iDestination < 5 && kafEnabled[iDestination];
}
