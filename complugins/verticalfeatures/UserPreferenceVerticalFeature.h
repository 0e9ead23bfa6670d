#pragma once
// The user's stored preferences (passcodes, job notes). So far it keeps the number it was made
// with; as a data source it adds nothing to a model yet.
#include "DataSource.h"
#include "PlatformTypes.h"

class UserPreferenceVerticalFeature : public DataSource {
 public:
  explicit UserPreferenceVerticalFeature(LONG lCreationValue);
  ~UserPreferenceVerticalFeature() override;
  UserPreferenceVerticalFeature(const UserPreferenceVerticalFeature&) = delete;
  UserPreferenceVerticalFeature& operator=(const UserPreferenceVerticalFeature&) = delete;

  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;

  LONG GetCreationValue() const { return m_lCreationValue; }

 private:
  LONG m_lCreationValue;
};
