#pragma once
// The state of one capabilities-document import: one single-settings state
// per destination (capabilities, factory, supplemental and printer defaults,
// current settings, built in that order and destroyed in reverse) and a flag
// per destination that says whether it takes part. The state owns all five
// whatever the flags say.
#include "ImportState.h"
#include "OdqUniquePtr.h"

class SingleSettingsImportState;

class HUBMODEL_API DvcfImportState : public ImportState {
 public:
  DvcfImportState(OdqUniquePtr<SingleSettingsImportState> apoCapabilitiesState,
                  OdqUniquePtr<SingleSettingsImportState> apoFactoryDefaultsState,
                  OdqUniquePtr<SingleSettingsImportState> apoSupplementalDefaultsState,
                  OdqUniquePtr<SingleSettingsImportState> apoPrinterDefaultsState,
                  OdqUniquePtr<SingleSettingsImportState> apoCurrentSettingsState);
  ~DvcfImportState() override;

  CXString GetClassName() const override { return CXString(u"DvcfImportState"); }
  // By destination index, 0 (capabilities) to 4 (current settings).
  SingleSettingsImportState& GetSingleState(int iDestination) const;
  bool IsImportEnabled(int iDestination) const;

  OdqUniquePtr<SingleSettingsImportState> m_apoCapabilitiesState;
  OdqUniquePtr<SingleSettingsImportState> m_apoFactoryDefaultsState;
  OdqUniquePtr<SingleSettingsImportState> m_apoSupplementalDefaultsState;
  OdqUniquePtr<SingleSettingsImportState> m_apoPrinterDefaultsState;
  OdqUniquePtr<SingleSettingsImportState> m_apoCurrentSettingsState;
  bool m_fImportCapabilities = true;
  bool m_fImportFactoryDefaults = true;
  bool m_fImportSupplementalDefaults = true;
  bool m_fImportPrinterDefaults = true;
  bool m_fImportCurrentSettings = true;
};
