#pragma once
// The kinds of driver activity a performance session or a timed scope can
// name (a property sheet, a print job, a page, a library load), with their
// debug names. The display names and the look-ups the report uses are
// PerformanceReporter's.
#include <vector>

#include "CXString.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

enum PerformanceEventIdType : LONG {
  PE_NOT_SPECIFIED = 50001,
  PE_DOC_PROP_SHEETS,
  PE_DEV_PROP_SHEETS,
  PE_PRINT_JOB,
  PE_RENDER_START_PAGE,
  PE_END_PRINT_JOB,
  PE_DATAMODEL,
  PE_GENERATE_JTKF,
  PE_READ_ONLY_DATAMODEL,
  PE_DOCEVENT_START_PAGE,
  PE_DEVMODE_MERGE,
  PE_DEVMODE_1ST_LVL_CACHE_MISS,
  PE_DEVMODE_1ST_LVL_CACHE_MISS_SPOOLER,
  PE_DEVMODE_2ND_LVL_CACHE_MISS,
  PE_DEV_CAPS,
  PE_PRINTER_EVENT,
  PE_UPGRADE,
  PE_OK_OR_APPLY,
  PE_LOAD_UI_PLUGIN_DLL,
  PE_LOAD_RENDER_DLL,
  PE_LOAD_CORE_DLL,
  PE_LOAD_UTILITIES_DLL,
  PE_UI_PLUGIN_DLL_UNLOAD,
  PE_RENDER_DLL_UNLOAD,
  PE_CORE_DLL_UNLOAD,
  PE_UTILITIES_DLL_UNLOAD,
  PE_NO_MORE_ENUMS  // marks the end only
};
static_assert(PE_UTILITIES_DLL_UNLOAD == 50026 && PE_NO_MORE_ENUMS == 50027, "stored event numbers");

// One entry of the name array: the enumerator's name and its value.
struct PerformanceEventName {
  CXString csName;
  LONG lValue;
};

// Fills the string map from the name array (a value met twice keeps its
// first name and is reported) and returns the array. Call under
// GetPerformanceEventMapLock.
TOOLBASE_API const std::vector<PerformanceEventName>& PopulateStringMapForPerformanceEventIdType();

class StaticLibCriticalResource;
// The lock of the string map.
TOOLBASE_API StaticLibCriticalResource& GetPerformanceEventMapLock();
// Under that lock: whether the map is still empty, and the debug name of a
// value (null when the value has none).
TOOLBASE_API bool IsPerformanceEventMapEmpty();
TOOLBASE_API const CXString* FindPerformanceEventDebugName(LONG lValue);
