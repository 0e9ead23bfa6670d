#pragma once
// The LAN fax job feature. So far it keeps the job's LAN fax data file and
// whether the user's recipients and cover sheet notes are kept; as a data
// source it adds nothing to a model yet.
#include "CXString.h"
#include "DataSource.h"

class ZevOzeVerticalFeature : public DataSource {
 public:
  ZevOzeVerticalFeature();
  ~ZevOzeVerticalFeature() override;

  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;

  const CXString& GetLanFaxDataFileName() const { return m_csLanFaxDataFileName; }
  void SetLanFaxDataFileName(const CXString& krcsFileName) { m_csLanFaxDataFileName = krcsFileName; }

  bool m_fPersistRecipients;
  bool m_fPersistCoverSheetNotes;

 private:
  CXString m_csLanFaxDataFileName;
};
