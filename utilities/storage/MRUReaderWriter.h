#pragma once
// The values a user last entered for some features of the model, kept per
// user and printer so that the user interface can offer them again. A list
// is the registry key "Software\Ordan\PrinterDriver\V5.0\<printer key>\<list
// name>" of the context's hive, with the string values "MRU0" (the most
// recent) to "MRU9"; a missing or empty value is an empty position.
// Registry failures read as empty positions and skip writes.
#include <vector>

#include "CXString.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

namespace DataModelIds {
enum tagFeatureEnum : int32_t;
}

// One row of the table of lists, built when the library loads.
struct _MRU_PERSISTENCE_DATA {
  DataModelIds::tagFeatureEnum eFeature;
  DWORD dwMaxEntries;
  CXString csListName;
};

class TOOLBASE_API MRUReaderWriter {
 public:
  static constexpr DWORD kdwPersistenceRows = 15;
  // The table and the value-name prefix "MRU".
  static const _MRU_PERSISTENCE_DATA m_saoMRUPersistenceData[kdwPersistenceRows];
  static const CXString m_scsMRUValuePrefix;

  MRUReaderWriter();
  ~MRUReaderWriter();

  // Targets the lists of the printer (again on a second call).
  void Initialize(const CXString& krcsPrinterName, HANDLE hPrinter);
  // Appends the feature's non-empty values, most recent first; the vector
  // is not emptied first.
  void GetMostRecentlyUsedStrings(DataModelIds::tagFeatureEnum eFeature, std::vector<CXString>& rvecValues);
  // Makes the value the most recent: one already in the list moves to the
  // front and is there once; a new one pushes the others back and the last
  // is lost. Empty positions close up (A, -, C, D then X reads X, A, C, D).
  void UpdateMostRecentlyUsedValues(DataModelIds::tagFeatureEnum eFeature, const CXString& krcsValue);
  // Deletes the feature's list with its values.
  void ClearMostRecentlyUsedValues(DataModelIds::tagFeatureEnum eFeature);

 private:
  // The feature's row; null, after a failed check, for a feature without one.
  const _MRU_PERSISTENCE_DATA* findMRUDataByFeature(DataModelIds::tagFeatureEnum eFeature) const;
  // The row of a list operation on an initialised instance, else null.
  const _MRU_PERSISTENCE_DATA* RowForOperation(DataModelIds::tagFeatureEnum eFeature) const;
  CXString ListKeyName(const _MRU_PERSISTENCE_DATA& kroRow) const;
  static CXString ValueName(DWORD dwPosition);

  DWORD m_dwPersistenceRows;
  CXString m_csPrinterKeyName;
  bool m_fIsInitialized;
};
