#pragma once
// One XPS filter of a printer's filter store: its name, class identifier and
// place in the pipeline (classification code in the high 16 bits, priority
// within the stage in the low 16; 0xFFFFFFFF: no place).
#include "CXString.h"
#include "PlatformGuid.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class TOOLBASE_API CTargetFilter {
 public:
  CTargetFilter();
  CTargetFilter(DWORD dwPriority, const CLSID& krclsidFilter, CXString csFilterName, bool fTransient);
  CTargetFilter(const CTargetFilter& kroOther);
  CTargetFilter& operator=(const CTargetFilter& kroOther);

  // Lower priority values first: stages in code order, then priorities.
  bool operator<(CTargetFilter oOther) const;

  DWORD m_dwPriority;
  CLSID m_clsidFilter;
  CXString m_csFilterName;
  bool m_fTransient;  // never saved
};
