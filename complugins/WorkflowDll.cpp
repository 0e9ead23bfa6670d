/*
 * Finds the workflow library a printer belongs to, loads it into a per-process slot and asks it
 * for a workflow object through its exported functions. The type comes from printer data when a
 * usable value is stored; otherwise it is worked out from the driver's file names and written back
 * for the next bind. The slot owns the library and callers borrow its handle, so an object has to
 * go back through ReleaseWorkflowObject before its slot is emptied. A bind that yields no object
 * empties the slot again.
 */
#include "WorkflowDll.h"

#include <new>

#include "CXString.h"
#include "CodeModules.h"
#include "ComPluginsStaticOrder.h"
#include "DebugMessageCategories.h"
#include "ExceptionClasses.h"
#include "LastError.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"
#include "OwnedCriticalResource.h"
#include "PerformanceScopeTimer.h"
#include "PerformanceScopes.h"
#include "PluginModuleInstance.h"
#include "PlatformVersion.h"
#include "PrintDriver.h"
#include "Printer.h"
#include "Registry.h"
#include "StaticLibCriticalResource.h"
#include "TestAutomationSupport.h"
#include "TextResourceLoader.h"
#include "WorkflowBase.h"
#include "WorkflowDllTestSeam.h"

namespace {

const WCHAR kszWorkflowDllValueName[] = u"XWorkflowDLL";
// Sizes the slot array and bounds both the search loop and the check of stored values. A further
// type needs this raised together with a new case in WorkflowDllFileName.
constexpr DWORD kdwLastWorkflowType = 3;

// The library file of workflow types 1 to 3; null for any other type.
LPCWSTR WorkflowDllFileName(DWORD dwWorkflowType) {
  switch (dwWorkflowType) {
    case 1:
      return u"flowtrad.dll";
    case 2:
      return u"flowwide.dll";
    case 3:
      return u"flowplug.dll";
    default:
      return nullptr;
  }
}

// The per-process cache: one slot per workflow type, each owning one load
// reference of its library and guarded by its own critical section. The
// module's unloading frees the libraries.
class WorkflowDllSlots {
 public:
  WorkflowDllSlots() = default;
  ~WorkflowDllSlots() {
    for (Slot& rSlot : m_aSlots) {
      OwnedCriticalResource oLock(rSlot.oLock);
      if (rSlot.hModule != nullptr) FreeLibrary(rSlot.hModule);
      rSlot.hModule = nullptr;
    }
  }
  WorkflowDllSlots(const WorkflowDllSlots&) = delete;
  WorkflowDllSlots& operator=(const WorkflowDllSlots&) = delete;

  // The lock covers only the read. No load reference is added for the caller, so the handle is
  // good only for as long as the slot keeps it.
  HMODULE Get(DWORD dwWorkflowType) {
    Slot* pSlot = SlotOf(dwWorkflowType);
    if (pSlot == nullptr) return nullptr;
    OwnedCriticalResource oLock(pSlot->oLock);
    return pSlot->hModule;
  }
  // Takes over one load reference from the caller. The old handle is freed even when it equals
  // hModule, so hModule must bring a reference of its own.
  void Set(DWORD dwWorkflowType, HMODULE hModule) {
    Slot* pSlot = SlotOf(dwWorkflowType);
    if (pSlot == nullptr) return;
    OwnedCriticalResource oLock(pSlot->oLock);
    if (pSlot->hModule != nullptr) FreeLibrary(pSlot->hModule);
    pSlot->hModule = hModule;
  }

 private:
  struct Slot {
    StaticLibCriticalResource oLock;
    HMODULE hModule = nullptr;
  };
  // Type 1 is index 0 and type 3 is index 2. Types 0 and 4 give null, which makes Get return null
  // and Set do nothing.
  Slot* SlotOf(DWORD dwWorkflowType) {
    return dwWorkflowType >= 1 && dwWorkflowType <= kdwLastWorkflowType ? &m_aSlots[dwWorkflowType - 1] : nullptr;
  }
  Slot m_aSlots[kdwLastWorkflowType];
};

ORDAN_STATIC_ORDER(ORDAN_ORDER_COMPLUGINS_WORKFLOW_MODULES) WorkflowDllSlots g_oWorkflowDllSlots;

CXString& WorkflowDllFolderForTesting() {
  // A function-local static is constructed on first use, so it is ready whenever the first caller
  // arrives.
  static CXString s_csFolder;
  return s_csFolder;
}

// The folder of the module carrying this code, ending in a backslash.
CXString WorkflowDllFolder() {
  if (!WorkflowDllFolderForTesting().IsEmpty()) return WorkflowDllFolderForTesting();
  return OrdanUtilities::getPathFromFileName(OrdanUtilities::getModulePath(ghInstance));
}

// Reads the error code at the moment of the call, so it belongs directly after the failed call;
// another system call in between can replace the code.
CXString LastErrorText() { return OrdanUtilities::FormatLastErrorDisplayString(GetLastError(), true); }

// The type "XWorkflowDLL" holds; 0 when it is absent, not REG_DWORD, or
// (printer data being outside input) not 4 bytes of a known type.
DWORD ReadWorkflowType(HANDLE hPrinter) {
  Printer oPrinter(hPrinter);
  if (oPrinter.GetPrinterData(kszWorkflowDllValueName) == nullptr) return WorkflowBase::WFT_UNKNOWN;
  const DWORD dwValueType = oPrinter.GetPrinterDataType();
  if (dwValueType != REG_DWORD) {
    X_ASSERT(dwValueType == REG_DWORD, u"GetWorkflowObject: 1st try: XWorkflowDLL reg entry not of type REG_DWORD!");
    return WorkflowBase::WFT_UNKNOWN;
  }
  const BYTE* pbValue = oPrinter.GetPrinterDataPtr();
  // The exact size check keeps the four byte reads below inside the value.
  if (pbValue == nullptr || oPrinter.GetPrinterDataSize() != sizeof(DWORD)) return WorkflowBase::WFT_UNKNOWN;
  // Put together byte by byte, lowest first, so the buffer needs no alignment: the bytes 02 00 00
  // 00 give 2, while 00 01 00 00 give 256, which the range check then turns into unknown.
  const DWORD dwWorkflowType = DWORD(pbValue[0]) | DWORD(pbValue[1]) << 8 | DWORD(pbValue[2]) << 16 |
                               DWORD(pbValue[3]) << 24;
  return dwWorkflowType <= kdwLastWorkflowType ? dwWorkflowType : DWORD(WorkflowBase::WFT_UNKNOWN);
}

// Nothing checks the signature, so Function must match the real type of the export. A missing
// export comes back as null, which callers test before they call.
template <class Function>
Function ExportOf(HMODULE hModule, const char* pszName) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(hModule, pszName)));
}

using GetWorkflowObjectExport = WorkflowBase* (*)(void*);
using ReleaseWorkflowObjectExport = void (*)(WorkflowBase*);

}  // namespace

void SetWorkflowDllFolderForTesting(const CXString& krcsFolder) { WorkflowDllFolderForTesting() = krcsFolder; }

DWORD CacheWorkflowDllName(HANDLE hPrinter) {
  CXString csWorkflowDll;
  try {
    PrintDriver oDriver;
    csWorkflowDll = oDriver.GetDriverFiles(hPrinter, PrintDriver::FT_WORKFLOW_PLUGIN, CXString());
  } catch (const ExceptionPrintDriverFailure& e) {
    X_ASSERT(ghInstance, u"CacheWorkflowDllName: failed because %s", e.GetExceptionMesage().GetLpcwstr());
    return WorkflowBase::WFT_UNKNOWN;
  }
  // Both sides are lowered, so case does not matter: "FLOWWIDE.DLL" fails for type 1, matches for
  // type 2 and ends the loop there. If several names matched, the lowest type would win.
  csWorkflowDll.MakeLower();
  DWORD dwWorkflowType = WorkflowBase::WFT_UNKNOWN;
  for (DWORD dwType = 1; dwType <= kdwLastWorkflowType; ++dwType) {
    CXString csFileName(WorkflowDllFileName(dwType));
    csFileName.MakeLower();
    if (csWorkflowDll.Find(csFileName) >= 0) {
      dwWorkflowType = dwType;
      break;
    }
  }
  if (dwWorkflowType != WorkflowBase::WFT_UNKNOWN) {
    // A failed write is only reported. The type found is still returned, so the current bind goes
    // on and a later one works it out again.
    try {
      Printer oPrinter(hPrinter);
      oPrinter.SetPrinterData(kszWorkflowDllValueName, REG_DWORD, &dwWorkflowType, sizeof(dwWorkflowType));
    } catch (const ExceptionPrinterFailure& e) {
      X_ASSERT(ghInstance, u"CacheWorkflowDllName: failed because %s", e.GetExceptionMesage().GetLpcwstr());
    }
  }
  return dwWorkflowType;
}

bool PrinterNamesWorkflowDll(HANDLE hPrinter) {
  // The driver's files are asked only when the stored value gives no type. Unlike
  // CacheWorkflowDllName, this path writes nothing back.
  if (ReadWorkflowType(hPrinter) != WorkflowBase::WFT_UNKNOWN) return true;
  try {
    return !PrintDriver().GetDriverFiles(hPrinter, PrintDriver::FT_WORKFLOW_PLUGIN, CXString()).IsEmpty();
  } catch (const ExceptionPrintDriverFailure&) {
    return false;
  }
}

HMODULE GetCachedWorkflowDllHandle(DWORD dwWorkflowType) { return g_oWorkflowDllSlots.Get(dwWorkflowType); }

void SetCachedWorkflowDllHandle(DWORD dwWorkflowType, HMODULE hModule) {
  g_oWorkflowDllSlots.Set(dwWorkflowType, hModule);
}

void GetWorkflowObject(HANDLE hPrinter, HMODULE& rhModule, WorkflowBase*& pWorkflowObj, int /*iReserved*/) {
  // An existing binding is left as it is, module handle included, so a repeated call changes
  // nothing.
  if (pWorkflowObj != nullptr) return;
  PerformanceScopeTimer::RecordMark(u"GetWorkflowObject", __LINE__);
  DWORD dwWorkflowType = WorkflowBase::WFT_UNKNOWN;
  try {
    X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"Initialize the TextResourceLoader with the printer handle 0x%lx",
                static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(hPrinter)));
    TextResourceLoader::Initialize(hPrinter, true);
    X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"TextResourceLoader initialized");

    dwWorkflowType = ReadWorkflowType(hPrinter);
    // An unknown type has no slot and also gives null, so the one test below covers both a missing
    // type and a library not yet loaded.
    rhModule = GetCachedWorkflowDllHandle(dwWorkflowType);
    CXString csPath;  // empty when the library came from the cache
    if (rhModule == nullptr) {
      if (dwWorkflowType == WorkflowBase::WFT_UNKNOWN) {
        PerformanceScopeTimer::RecordMark(u"GetWorkflowObject", __LINE__, u"WFT_UNKNOWN");
        X_ASSERT(dwWorkflowType != WorkflowBase::WFT_UNKNOWN,
                 u"GetWorkflowObject: Failed reading XWorkflowDLL from PrinterDriverData. If the value actually "
                 u"exists, then this is probably caused by an OS bug. See TRKQ00202243. Driver will recalculate the "
                 u"value and recover gracefully.");
        dwWorkflowType = CacheWorkflowDllName(hPrinter);
        if (dwWorkflowType == WorkflowBase::WFT_UNKNOWN) {
          X_ASSERT(dwWorkflowType != WorkflowBase::WFT_UNKNOWN,
                   u"GetWorkflowObject: Unknown workflow type.\n\n\t(Assertion added 12-NOV-08.)");
          return;
        }
      }
      PerformanceScopeTimer::RecordMark(u"GetWorkflowObject", __LINE__, u"load the workflow DLL");
      csPath = WorkflowDllFolder() + CXString(WorkflowDllFileName(dwWorkflowType));
      // The flag makes the loader look for the library's own dependencies in that library's
      // folder, which requires a full path here.
      rhModule = LoadLibraryExW(csPath.GetLpcwstr(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
      // Memory is said as memory by whoever reports it, not as a workflow
      // that is not there.
      if (rhModule == nullptr && GetLastError() == ERROR_NOT_ENOUGH_MEMORY) throw std::bad_alloc();
      if (rhModule == nullptr) {
        X_ASSERT(rhModule, u"Unable to load the workflow DLL: %s.\n\t%s", csPath.GetLpcwstr(),
                 LastErrorText().GetLpcwstr());
        return;
      }
      // The slot takes over the reference just loaded. After a recalculated type it may already
      // hold this library: loading raised the count from 1 to 2, and freeing the old handle brings
      // it back to 1, so the library stays in memory.
      SetCachedWorkflowDllHandle(dwWorkflowType, rhModule);
    }

    PerformanceScopeTimer::RecordMark(u"GetWorkflowObject", __LINE__, u"get the workflow object");
    const auto GetWorkflowObj = ExportOf<GetWorkflowObjectExport>(rhModule, "GetWorkflowObject");
    if (GetWorkflowObj == nullptr) {
      X_ASSERT(GetWorkflowObj,
               u"GetProcAddress failed for 'GetWorkflowObject'. Last error:%s\n\t(Assertion added 12-NOV-08.)",
               LastErrorText().GetLpcwstr());
    } else {
      pWorkflowObj = GetWorkflowObj(nullptr);
      if (pWorkflowObj == nullptr) {
        X_ASSERT(pWorkflowObj, u"GetWorkflowObj failed for: %s.\n\tLast error:%s\n\t(Assertion added 12-NOV-08.)",
                 csPath.GetLpcwstr(), LastErrorText().GetLpcwstr());
      } else {
        PerformanceScopeTimer::RecordMark(u"GetWorkflowObject", __LINE__, u"set the printer handle");
        // The object already exists here, so an ExceptionPrinterFailure thrown from this point on
        // has to hand it back, which the handler below does.
        pWorkflowObj->SetPrinterHandle(hPrinter);
        TestAutomationSupport().RecordPrinterBuildTypeIfAutomationEnabledDuringInitialization(hPrinter);
        // The one exit with a newly bound object. A missing export or a null object falls through
        // to the cleanup at the end.
        return;
      }
    }
  } catch (const ExceptionPrinterFailure& e) {
    X_ASSERT(ghInstance, u"GetWorkflowObject: failed because %s", e.GetExceptionMesage().GetLpcwstr());
    // An object made before the failure goes back first: the library is
    // about to be released.
    if (pWorkflowObj != nullptr) {
      ReleaseWorkflowObject(rhModule, pWorkflowObj);
      // ReleaseWorkflowObject leaves the pointer as it was, so it is cleared here; otherwise the
      // caller would take the released object for a bound one.
      pWorkflowObj = nullptr;
    }
  }
  // No object: the slot's reference goes, and with it the library.
  if (rhModule != nullptr) {
    SetCachedWorkflowDllHandle(dwWorkflowType, nullptr);
    rhModule = nullptr;
  }
}

// The library that made the object also destroys it, so the module must still be loaded. The
// pointer must not be used afterwards; GetWorkflowObject and WorkflowObject::ReleaseWorkflow both
// null theirs straight after the call.
void ReleaseWorkflowObject(HMODULE& rhModule, WorkflowBase*& pWorkflowObj) {
  if (rhModule == nullptr || pWorkflowObj == nullptr) return;
  const auto ReleaseWorkflowObj = ExportOf<ReleaseWorkflowObjectExport>(rhModule, "ReleaseWorkflowObject");
  if (ReleaseWorkflowObj == nullptr) {
    X_ASSERT(ReleaseWorkflowObj, u"GetProcAddress() failed for ReleaseWorkflowObject().\n\n%s",
             LastErrorText().GetLpcwstr());
    return;
  }
  ReleaseWorkflowObj(pWorkflowObj);
}
