#pragma once
// The common base of the two ways of reading and writing the platform's own
// features (FEAT_MS_...) in a DEVMODE: through the core driver's helper
// interface, or at fixed positions of the core driver's private data. It
// decides from the feature table and the driver's capabilities which
// features the printer's DEVMODE has (the vector of features), translates
// values between the DEVMODE, the model and the core driver's keywords, and
// reads and writes the public fields. The DEVMODE is not owned.
//
// Failures: features outside the vector throw ExceptionMicrosoftFeatureNotFound,
// values without a counterpart ExceptionMicrosoftDevmodeValueMappingFailed;
// a DEVMODE that is null or has no size is reported and kept (a public field
// of a null DEVMODE then throws ExceptionInvalidArgumentNullPointer).
#include <memory>
#include <vector>

#include "CXString.h"
#include "DataModelIds.h"
#include "Devmode.h"
#include "MsDevmodeTables.h"
#include "PlatformTypes.h"

class MsDevmodeBase {
 public:
  MsDevmodeBase(HANDLE hPrinter, DEVMODEW* pDm);
  virtual ~MsDevmodeBase();
  MsDevmodeBase(const MsDevmodeBase&) = delete;
  MsDevmodeBase& operator=(const MsDevmodeBase&) = delete;

  // Moves to another DEVMODE of the same printer; the vector stays.
  virtual void Reinitialize(DEVMODEW* pDm);
  virtual LONG GetMsFeatureValue(DataModelIds::tagFeatureEnum eFeature, bool fAsValueEnum) = 0;
  // iWhich 0: the DEVMODE value, 1: the model value number of the feature's
  // first value-table row. A feature outside the vector gives 0, not found.
  virtual LONG GetMsOptionFeatureDefaultValue(DataModelIds::tagFeatureEnum eFeature, int iWhich, bool& rfFound);
  virtual LONG GetMsOptionFeatureDefaultValueAsDmValue(DataModelIds::tagFeatureEnum eFeature, bool& rfFound);
  virtual LONG GetMsOptionFeatureDefaultValueAsValueEnum(DataModelIds::tagFeatureEnum eFeature, bool& rfFound);
  virtual void SetMsFeatureValue(DataModelIds::tagFeatureEnum eFeature, LONG lValue, bool fIsValueEnum) = 0;
  virtual bool IsMsFeatureAvailable(DataModelIds::tagFeatureEnum eFeature) = 0;
  virtual void Dump();

  const std::vector<MsFeatureRow>& GetVectorOfFeatures() const { return m_vecFeatures; }
  DEVMODEW* GetDevmode() const { return m_pDm; }
  // The driver's page-description bits (mask 0x807C0).
  ULONGLONG GetPdlBits() const { return m_ullPdlBits; }

  // The public field of the feature; a feature without one gives 0 (found
  // false with pfFound, a report without).
  LONG GetPublicDmFeatureValue_Helper(const DEVMODEW* pDm, DataModelIds::tagFeatureEnum eFeature, bool fAsValueEnum,
                                      bool* pfFound = nullptr);
  // Writes the field and sets its dmFields bit; a feature without a writable
  // field is reported and nothing is written.
  void SetPublicDmFeatureValue_Helper(DEVMODEW* pDm, DataModelIds::tagFeatureEnum eFeature, LONG lValue,
                                      bool fIsValueEnum);
  // The value table of the feature's first vector row (null: none).
  const MsDmValueRow* GetDmValueTable_Helper(DataModelIds::tagFeatureEnum eFeature);
  // An unknown DEVMODE value gives the default's value number.
  LONG GetValueEnumFromMsDmValue_Helper(DataModelIds::tagFeatureEnum eFeature, LONG lDmValue);
  LONG GetMsDmValueFromValueEnum_Helper(DataModelIds::tagFeatureEnum eFeature, LONG lValueEnum);
  // Option keywords match ignoring ASCII case.
  LONG GetFeatureValueFromIPrintCoreHelperValue_Helper(DataModelIds::tagFeatureEnum eFeature, const char* pszValue,
                                                       bool fAsValueEnum);
  const char* GetIPrintCoreHelperValueFromFeatureValue_Helper(DataModelIds::tagFeatureEnum eFeature, LONG lValue,
                                                              bool fIsValueEnum);

  // ---- the UI plug-in's build (defined in dlgplug only) ----
  // Property-sheet selections and feature values: a feature without a value
  // table passes through; a value without a row throws
  // ExceptionMicrosoftDevmodeValueMappingFailed.
  LONG GetFeatureValueFromOptitemSelValue_Helper(DataModelIds::tagFeatureEnum eFeature, LONG lSel, bool fAsValueEnum);
  LONG GetOptitemSelValueFromFeatureValue_Helper(DataModelIds::tagFeatureEnum eFeature, LONG lValue,
                                                 bool fIsValueEnum);
  // The printer's bin numbers: the cached capabilities, else the platform's
  // own bin query; empty when neither answers.
  std::vector<WORD> GetInputBinIds();
  // A zero-filled table of cRows rows and its end row, owned by this
  // strategy; its first row.
  MsDmValueRow* CreateOwnedDmValueTable(size_t cRows);

 protected:
  void InitializeVectorOfFeatures();
  // Drops the features the strategy cannot set; runs at the end of each
  // strategy's constructor, once IsMsFeatureAvailable can answer.
  void ValidateVectorOfFeaturesBeforeAddingToDataModel();
  // Core-driver keywords are ASCII; the core drivers compare them without case.
  static bool KeywordsMatch(const char* pszA, const char* pszB);
  const MsFeatureRow* FindVectorRow(DataModelIds::tagFeatureEnum eFeature) const;
  // The first static row of the feature whose masks fit this driver.
  const MsFeatureRow* FindFittingTableRow(DataModelIds::tagFeatureEnum eFeature) const;
  bool RowFitsDriver(const MsFeatureRow& krRow) const;
  CXString GetFeatureName(DataModelIds::tagFeatureEnum eFeature) const;

  HANDLE m_hPrinter;
  DEVMODEW* m_pDm;
  ULONGLONG m_ullPdlBits;
  ULONGLONG m_ullColorBits;
  ULONGLONG m_ullBaseDriverBits;
  bool m_fPostScriptBased;
  std::vector<MsFeatureRow> m_vecFeatures;
  // Value tables made at run time (the UI plug-in's bin table).
  std::vector<std::shared_ptr<MsDmValueRow[]>> m_vOwnedValueTables;

 private:
  void RemoveFeatureRows(DataModelIds::tagFeatureEnum eFeature, LPCWSTR pszMessage);
};
