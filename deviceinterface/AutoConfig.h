#pragma once
// Installable options over SNMP: the product's mapping file (product-data
// type "AUTO") lists per option the object to read or walk, how to compare
// the answers and which option value each answer means, with defaults for a
// printer that cannot be asked. Results can fill variables ("*VAR...*") that
// later identifiers use. The download thread parses the file and asks the
// device; the model thread sets the options. A printer's first run also
// applies the file's "model-default" lines.
//
// Cache "XAutoConfig": a 4-byte count, then per entry that is no variable its
// keyword and value in ByteBuffer's stream form. A cut or forged cache gives
// the complete pairs before the cut; no length is trusted beyond the bytes.
#include <map>
#include <utility>
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "ThreadedBidi.h"

class CSNMPTransaction;
struct SimpleOID;

struct HUBMODEL_API AutoConfigInfo {
  CXString m_sOid;
  CXString m_sKeyword;
  std::vector<std::pair<CXString, CXString>> m_lMappings;
  int m_eQueryType = 0;
  int m_iMatchIndex = -1;
  CXString m_sValue;
  bool m_bIsVariable = false;
};

class HUBMODEL_API AutoConfig : public ThreadedBidi {
 public:
  // The query types of a header line's first field.
  enum QueryTypeEnum : int {
    ACF_NONE = 0,
    ACF_VALUE_EQUALS_MAP = 1,
    ACF_VALUE_CONTAINS_MAP = 2,
    ACF_SEQUENCE_EQUALS = 3,
    ACF_SEQUENCE_CONTAINS = 4,
    ACF_SEQUENCE_CONTAINS_OID = 5,
    ACF_SEQUENCE_CONTAINS_PRIORITY_MATCH = 6,
  };
  static constexpr DWORD kdwCrcSeed = 0x41434647u;

  explicit AutoConfig(CXString sCommunityName);
  ~AutoConfig() override;

  bool AllowEmptyPortCaseToExecute() override;
  bool ProceedWithBidi() override;
  bool CreateGreatestAccessHandleIfPossible(ProductData& roProductData) override;
  HANDLE RunDownloadThread() override;
  bool UpdateDataModelWithBidiInfo() override;
  bool UpdateDataModelWithCachedBidiInfo() override;
  bool ProvideCacheDataBytes(ByteBuffer& rbufBytes) override;
  bool UnpackCachedDataBytes(ByteBuffer& rbufBytes) override;

  // Keywords and values of the entries with a value that are no variables.
  void GetFeatureValuePairs(std::vector<CXString>& rvFeatures, std::vector<CXString>& rvValues);
  // The file's defaults into a model, without asking the printer.
  void SetDefaults(ProductData* pProductData, FeatureServices* pFeatureServices);
  // The calling user's stored "XAutoConfig" of the printer's device (kept
  // under the address the device interface asks, not the printer's port);
  // empty when there is none.
  static ByteBuffer GetCachedDeviceData(HANDLE hPrinter);

 private:
  friend class AutoConfigTestAccess;
  static DWORD RunAutoConfig(LPVOID pvAutoConfig);
  bool GetAutoFile();
  void ParseAutoConfigMappings();
  void ExecuteQueries();
  void UpdateDataModel_Internal(FeatureServices* pFeatureServices, std::vector<AutoConfigInfo>& rlEntries);
  // The entry's value after one answer (types 1 to 4 and 6 compare the value,
  // type 5 the row's identifier).
  void MatchAnswer(AutoConfigInfo& roEntry, const SimpleOID& kroAnswer, bool fCompareIdentifier);
  void ApplyFinisherRefinement(CSNMPTransaction& roTransaction, AutoConfigInfo& roEntry);
  bool IsProduct(int iList);
  bool HasAutoConfigRun();

  std::vector<AutoConfigInfo> m_lAutoConfigInfo;
  std::vector<AutoConfigInfo> m_lAutoConfigInfoFromCache;
  struct VariableOrder {
    bool operator()(const CXString& a, const CXString& b) const { return a.Compare(b.GetLpcwstr()) < 0; }
  };
  std::map<CXString, CXString, VariableOrder> m_mVariables;
  ByteBuffer m_oAutoConfigFile;
  CXString m_sCommunityName;
  bool m_bFirstRun;
};
