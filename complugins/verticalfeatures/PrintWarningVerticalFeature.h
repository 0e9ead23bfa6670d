#pragma once
// The print-time warnings (the viewer's settings issue). So far it keeps the names of its two
// stored values; it is never handed to a model, and as a data source it adds nothing yet.
#include "CXString.h"
#include "DataSource.h"

class PrintWarningVerticalFeature : public DataSource {
 public:
  PrintWarningVerticalFeature();
  ~PrintWarningVerticalFeature() override;
  PrintWarningVerticalFeature(const PrintWarningVerticalFeature&) = delete;
  PrintWarningVerticalFeature& operator=(const PrintWarningVerticalFeature&) = delete;

  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;

  // "AdobeReaderWarning" and "SettingsPreference".
  const CXString& GetAdobeReaderWarningValueName() const { return m_csAdobeReaderWarningValueName; }
  const CXString& GetSettingsPreferenceValueName() const { return m_csSettingsPreferenceValueName; }

 private:
  CXString m_csAdobeReaderWarningValueName;
  CXString m_csSettingsPreferenceValueName;
};
