#pragma once
// The print-time warnings (the viewer's settings issue): the printer and product the start of a
// document sets, the viewer's version the check finds and the names of the per-user value that
// switches the warning off. It is never handed to a model, and as a data source it adds nothing.
#include <memory>

#include "CXString.h"
#include "DataSource.h"
#include "PlatformTypes.h"

class ProductData;
class XDevmode;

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

  // The UI plug-in's start-of-document check (its build alone has it): false
  // asks the caller to cancel the job. Warns a user printing in colour from
  // the viewer's version 9 through the PostScript driver while the viewer's
  // print preference is not set; the user may fix it first or go on.
  bool CheckForAcrobatReaderSettingsIssue(HANDLE hDcOrPrinter, void* pvIgnored, XDevmode& roJobPrivate,
                                          bool fInteractive);
  // From step 4 on, with the facts of the job gathered.
  struct ReaderJobFacts {
    bool fColorProduct = false;
    CXString csProgram;  // the private DEVMODE's program file name
    bool fPostScriptDriver = false;
    CXString csProgramVersion;
  };
  bool CheckReaderFacts(const ReaderJobFacts& krFacts);

  HANDLE m_hPrinter;
  std::unique_ptr<ProductData> m_apoProductData;  // an empty product until set
  CXString m_csReaderVersion;                     // "<major>.<minor>", empty until checked

 private:
  CXString m_csAdobeReaderWarningValueName;
  CXString m_csSettingsPreferenceValueName;
};
