/*
 * Maps event numbers to their enumerator names. The map starts empty and is filled from a constant
 * array by the populate function; until then every look-up gives null. No function here takes the
 * lock itself, so a caller must hold it across the empty test, the fill and the look-up.
 */
#include "PerformanceEvents.h"

#include <map>

#include "OrdanAssert.h"
#include "OwnedCriticalResource.h"
#include "StaticLibCriticalResource.h"
#include "UtilitiesStaticOrder.h"

namespace {

// Built at load, destroyed at unload; the report at unload still reads them.
ORDAN_STATIC_ORDER(ORDAN_ORDER_PERFORMANCE_EVENT_NAMES) StaticLibCriticalResource gsoStringMapResource;
ORDAN_STATIC_ORDER(ORDAN_ORDER_PERFORMANCE_EVENT_NAMES) std::map<LONG, CXString> goStringMap;
// The macro makes text and number from one token, so they cannot drift apart: PE_PRINT_JOB gives
// the text "PE_PRINT_JOB" and the value 50004. A new enumerator needs its own line here to have a
// debug name.
ORDAN_STATIC_ORDER(ORDAN_ORDER_PERFORMANCE_EVENT_NAMES) const std::vector<PerformanceEventName> gkvNameArray = {
#define ORDAN_PE_NAME(name) {CXString(u## #name), name}
    ORDAN_PE_NAME(PE_NOT_SPECIFIED),
    ORDAN_PE_NAME(PE_DOC_PROP_SHEETS),
    ORDAN_PE_NAME(PE_DEV_PROP_SHEETS),
    ORDAN_PE_NAME(PE_PRINT_JOB),
    ORDAN_PE_NAME(PE_RENDER_START_PAGE),
    ORDAN_PE_NAME(PE_END_PRINT_JOB),
    ORDAN_PE_NAME(PE_DATAMODEL),
    ORDAN_PE_NAME(PE_GENERATE_JTKF),
    ORDAN_PE_NAME(PE_READ_ONLY_DATAMODEL),
    ORDAN_PE_NAME(PE_DOCEVENT_START_PAGE),
    ORDAN_PE_NAME(PE_DEVMODE_MERGE),
    ORDAN_PE_NAME(PE_DEVMODE_1ST_LVL_CACHE_MISS),
    ORDAN_PE_NAME(PE_DEVMODE_1ST_LVL_CACHE_MISS_SPOOLER),
    ORDAN_PE_NAME(PE_DEVMODE_2ND_LVL_CACHE_MISS),
    ORDAN_PE_NAME(PE_DEV_CAPS),
    ORDAN_PE_NAME(PE_PRINTER_EVENT),
    ORDAN_PE_NAME(PE_UPGRADE),
    ORDAN_PE_NAME(PE_OK_OR_APPLY),
    ORDAN_PE_NAME(PE_LOAD_UI_PLUGIN_DLL),
    ORDAN_PE_NAME(PE_LOAD_RENDER_DLL),
    ORDAN_PE_NAME(PE_LOAD_CORE_DLL),
    ORDAN_PE_NAME(PE_LOAD_UTILITIES_DLL),
    ORDAN_PE_NAME(PE_UI_PLUGIN_DLL_UNLOAD),
    ORDAN_PE_NAME(PE_RENDER_DLL_UNLOAD),
    ORDAN_PE_NAME(PE_CORE_DLL_UNLOAD),
    ORDAN_PE_NAME(PE_UTILITIES_DLL_UNLOAD),
    ORDAN_PE_NAME(PE_NO_MORE_ENUMS),
#undef ORDAN_PE_NAME
};

std::map<LONG, CXString>& StringMap() { return goStringMap; }

}  // namespace

const std::vector<PerformanceEventName>& PopulateStringMapForPerformanceEventIdType() {
  std::map<LONG, CXString>& roMap = StringMap();
  // Without this, a second call would find every value present and report each as a duplicate. It
  // also invalidates pointers that FindPerformanceEventDebugName returned earlier.
  roMap.clear();
  for (const PerformanceEventName& kroEntry : gkvNameArray) {
    // emplace does not overwrite, so second is false when the number is already taken.
    const bool fSuccess = roMap.emplace(kroEntry.lValue, kroEntry.csName).second;
    X_ASSERT((fSuccess),
             u"Failed to add an entry into the String Map for the enum value %ld, '%s'. The numeric values need to be "
             u"unique!",
             kroEntry.lValue, kroEntry.csName.GetLpcwstr());
  }
  return gkvNameArray;
}

StaticLibCriticalResource& GetPerformanceEventMapLock() { return gsoStringMapResource; }

bool IsPerformanceEventMapEmpty() { return StringMap().empty(); }

const CXString* FindPerformanceEventDebugName(LONG lValue) {
  const std::map<LONG, CXString>& kroMap = StringMap();
  const auto it = kroMap.find(lValue);
  // Points into the map itself, so the name is valid only until the next populate call; copy it
  // before giving up the lock.
  return it == kroMap.end() ? nullptr : &it->second;
}
