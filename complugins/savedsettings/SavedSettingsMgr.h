#pragma once
// The saved and enforced settings of one printer for the calling
// application. So far it keeps what it was made with; as a data source it
// adds nothing to a model yet.
#include "CXString.h"
#include "DataSource.h"
#include "PlatformTypes.h"

class SavedSettingsMgr : public DataSource {
 public:
  // The calling application's name, the printer, the workflow type and a
  // flag its owner passes on.
  SavedSettingsMgr(const CXString& krcsApplicationName, HANDLE hPrinter, LONG lWorkflowType, bool fFlag);
  ~SavedSettingsMgr() override;
  SavedSettingsMgr(const SavedSettingsMgr&) = delete;
  SavedSettingsMgr& operator=(const SavedSettingsMgr&) = delete;

  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;

  const CXString& GetApplicationName() const { return m_csApplicationName; }
  HANDLE GetPrinterHandle() const { return m_hPrinter; }
  LONG GetWorkflowType() const { return m_lWorkflowType; }
  bool GetFlag() const { return m_fFlag; }

 private:
  CXString m_csApplicationName;
  HANDLE m_hPrinter;
  LONG m_lWorkflowType;
  bool m_fFlag;
};
