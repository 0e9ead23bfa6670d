#pragma once
// A printer's list of XPS filters, persisted as the multi-string printer
// data "FilterStore" under "PrinterDriverData": one "name,CLSID,STAGE.priority"
// string per filter.
#include <map>
#include <string>
#include <vector>

#include "CTargetFilter.h"
#include "CXString.h"
#include "PlatformGuid.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class TOOLBASE_API CFilterStore {
 public:
  CFilterStore();
  explicit CFilterStore(HANDLE hPrinter);
  CFilterStore(const CFilterStore& kroOther);
  CFilterStore& operator=(const CFilterStore& kroOther);
  ~CFilterStore();

  int Size() const;
  DWORD GetNumFilters() const;
  bool Empty() const;
  void Clear();
  void SetPrinterHandle(HANDLE hPrinter);
  // Adds the stored filters to the list; true when one was added.
  bool GetFilterStore();
  bool GetFilterStore(HANDLE hPrinter);
  // False when an equal filter (name, CLSID and priority) is present.
  bool AddTargetFilter(CTargetFilter& roFilter);
  bool AddTargetFilter(WORD wClassification, WORD wPriority, const CLSID& krclsid, CXString& rcsName,
                       bool fTransient);
  // The first filter of the sorted list with that CLSID.
  bool GetTargetFilter(const CLSID& krclsid, CTargetFilter& roFilter);
  bool SaveFilterStore();
  bool DeleteFilterStore();

 private:
  void Initialize();
  bool GetClassificationAndPriority(CXString csText, DWORD* pdwPriority);
  CXString PriorityToString(DWORD dwPriority);
  bool StringToCLSID(CXString& rcsText, CLSID& rclsid);
  CXString CLSIDToString(const CLSID& krclsid);
  bool HasValidPrinterHandle() const;
  bool WriteStore(const std::vector<WCHAR>& kvMultiString);

  HANDLE m_hPrinter;
  bool m_fSorted;
  bool m_fLoaded;
  std::vector<CTargetFilter> m_vTargetFilters;
  std::map<DWORD, CLSID> m_mapPositionClsids;
  std::map<std::u16string, WORD> m_mapClassifications;  // stage name to code
};
