#pragma once
// The LDAP print feature. As a data source it adds nothing to a model yet.
#include "DataSource.h"

class LDAPPrintVerticalFeature : public DataSource {
 public:
  LDAPPrintVerticalFeature();
  ~LDAPPrintVerticalFeature() override;
  LDAPPrintVerticalFeature(const LDAPPrintVerticalFeature&) = delete;
  LDAPPrintVerticalFeature& operator=(const LDAPPrintVerticalFeature&) = delete;

  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
};
