#pragma once
// The print-time warnings (the viewer's settings issue): the printer and product the start of a
// document sets, the viewer's version the check finds and the names of the per-user value that
// switches the warning off. It is never handed to a model, and as a data source it adds nothing.
#include <memory>

#include "CXString.h"
#include "DataSource.h"
#include "PlatformTypes.h"

class ProductData;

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

  HANDLE m_hPrinter;
  std::unique_ptr<ProductData> m_apoProductData;  // an empty product until set
  CXString m_csReaderVersion;                     // "<major>.<minor>", empty until checked

 private:
  CXString m_csAdobeReaderWarningValueName;
  CXString m_csSettingsPreferenceValueName;
};
