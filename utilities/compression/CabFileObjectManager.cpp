// Keeps the process-wide list that turns a file name or an open handle back into its file object,
// so that code holding only one of these can reach the object. Objects enter through
// DoAddCabAbstractFile, with a flag that says whether the list owns them, and leave by name, by
// address or when the last manager instance goes. Instances share the entries and the instance
// count, which are globals guarded by one lock. Lookups take that lock and call search methods
// that take it again, so it must admit re-entry by its holder.
#define ORDAN_FILE_CATEGORIES DebugMessageCategories::compress
#include "CabFileObjectManager.h"

#include <vector>

#include "CabAbstractFile.h"
#include "CabAbstractOpenFileInstance.h"
#include "DebugMessageManager.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OwnedCriticalResource.h"
#include "StaticLibCriticalResource.h"
#include "UtilitiesStaticOrder.h"

namespace {

// Process-wide state; at unload the list goes without deleting any object.
ORDAN_STATIC_ORDER(ORDAN_ORDER_CAB_FILE_REGISTRY) StaticLibCriticalResource g_scRegistryResource;
// An entry may hold a null object after ReleaseCabAbstractFile has emptied it, so code that walks
// the list must test the pointer first.
ORDAN_STATIC_ORDER(ORDAN_ORDER_CAB_FILE_REGISTRY) std::vector<CabFileObjectRef> g_vEntries;
LONG g_lInstanceCount = 0;

// Compares character by character, so case and separators count: "A.cab" and "a.cab" are different
// names. Two empty names are equal.
bool SameName(const CXString& krcsA, const CXString& krcsB) {
  if (krcsA.GetLength() != krcsB.GetLength()) return false;
  for (int i = 0; i < krcsA.GetLength(); ++i) {
    if (krcsA[i] != krcsB[i]) return false;
  }
  return true;
}

}  // namespace

CabFileObjectManager::CabFileObjectManager() {
  OwnedCriticalResource oLock(g_scRegistryResource);
  ++g_lInstanceCount;
  X_DEBUG_MSG(DebugMessageCategories(), u"Number of CabFileObjectManagerInstances is %ld", g_lInstanceCount);
}

CabFileObjectManager::~CabFileObjectManager() {
  OwnedCriticalResource oLock(g_scRegistryResource);
  // The count still includes this instance, so 1 means that no other remains. Entries that are not
  // owned are simply dropped, and their objects stay with whoever made them.
  if (g_lInstanceCount == 1) {
    X_DEBUG_MSG(DebugMessageCategories(), u"This is the last instance. Performing cleanup.");
    // Taken out first: deleting an object must not meet a list in change.
    std::vector<CabFileObjectRef> vEntries;
    vEntries.swap(g_vEntries);
    for (CabFileObjectRef& rcEntry : vEntries) {
      if (rcEntry.IsOwner()) {
        X_DEBUG_MSG(DebugMessageCategories(), u"Deleting an owned file object.");
        rcEntry.ReleaseObject();
      }
    }
  }
  if (g_lInstanceCount > 0) --g_lInstanceCount;
  X_DEBUG_MSG(DebugMessageCategories(), u"Remaining number of CabFileObjectManagerInstances is %ld",
              g_lInstanceCount);
}

LONG CabFileObjectManager::GetInstanceCount() {
  OwnedCriticalResource oLock(g_scRegistryResource);
  return g_lInstanceCount;
}

// Counts entries, emptied ones included, so the number can exceed that of the objects still
// registered.
size_t CabFileObjectManager::GetEntryCount() {
  OwnedCriticalResource oLock(g_scRegistryResource);
  return g_vEntries.size();
}

// The returned pointer is not null even when nothing matches; test the object inside the reference
// instead. The reference is marked as not owning, and the lock ends with this call, so the object
// must stay registered and alive while the caller uses it.
std::unique_ptr<CabFileObjectRef> CabFileObjectManager::GetCabAbstractFile(const char* kpszPathAndFileName,
                                                                           CXString* pcsErrorLocation) {
  X_DEBUG_MSG(DebugMessageCategories(), u"File: '%S'", kpszPathAndFileName);
  const CXString csName(kpszPathAndFileName);
  OwnedCriticalResource oLock(g_scRegistryResource);
  CabAbstractFile* pcFound = FindCabAbstractFile(csName);
  if (pcFound != nullptr) {
    X_DEBUG_MSG(DebugMessageCategories(), u"File: '%S' found . Returning it.", kpszPathAndFileName);
  } else {
    X_DEBUG_MSG(DebugMessageCategories::errors, u"File: '%S' not found. Nothing is registered under this name.",
                kpszPathAndFileName);
  }
  return std::make_unique<CabFileObjectRef>(pcFound, false);
}

// Gives the same kind of non-owning, possibly empty reference as the lookup by name. A handle of
// -1 ends as not found.
std::unique_ptr<CabFileObjectRef> CabFileObjectManager::GetCabAbstractFile(const INT_PTR& krcfhFile,
                                                                           CXString* pcsErrorLocation) {
  X_DEBUG_MSG(DebugMessageCategories(), u"File 0x%p", krcfhFile);
  OwnedCriticalResource oLock(g_scRegistryResource);
  CabAbstractFile* pcFound = FindCabAbstractFile(krcfhFile);
  if (pcFound != nullptr) {
    X_DEBUG_MSG(DebugMessageCategories(), u"File 0x%p found. Returning it. Name is '%s'.", krcfhFile,
                pcFound->GetPathAndFileName().GetLpcwstr());
  } else {
    X_DEBUG_MSG(DebugMessageCategories::errors, u"File 0x%p not found. No registered file has this handle open.",
                krcfhFile);
  }
  return std::make_unique<CabFileObjectRef>(pcFound, false);
}

// Takes out the first entry with this name; an unknown name changes nothing.
void CabFileObjectManager::ReleaseCabAbstractFile(const char* kpszPathAndFileName) {
  X_DEBUG_MSG(DebugMessageCategories(), u"File: '%S'", kpszPathAndFileName);
  const CXString csName(kpszPathAndFileName);
  CabFileObjectRef cEntry(nullptr, false);
  {
    OwnedCriticalResource oLock(g_scRegistryResource);
    const size_t nPosition = FindCabAbstractFileIterator(csName);
    if (nPosition == g_vEntries.size()) return;
    // Copied before the erase, which destroys the entry in the list.
    cEntry = g_vEntries[nPosition];
    g_vEntries.erase(g_vEntries.begin() + static_cast<std::ptrdiff_t>(nPosition));
    // One object is never deleted twice: a further entry for it owns it no more.
    if (cEntry.IsOwner()) {
      for (CabFileObjectRef& rcOther : g_vEntries) {
        // Emptied in place and not erased, so the loop's iterators stay valid; the searches pass
        // over null objects.
        if (rcOther.GetFileObject() == cEntry.GetFileObject()) rcOther = CabFileObjectRef(nullptr, false);
      }
    }
  }
  // Runs after the inner block has given up its lock and the entry has left the list, so a lookup
  // by another thread can no longer find the object through that entry.
  cEntry.ReleaseObject();
}

// Matches by address, not by name, and erases every entry for the object without deleting it. With
// entries A, B, A, removing A leaves B.
void CabFileObjectManager::RemoveCabAbstractFile(const CabAbstractFile& krcFileObject) {
  OwnedCriticalResource oLock(g_scRegistryResource);
  for (auto it = g_vEntries.begin(); it != g_vEntries.end();) {
    if (it->GetFileObject() == &krcFileObject) {
      it = g_vEntries.erase(it);
    } else {
      ++it;
    }
  }
}

void CabFileObjectManager::DoAddCabAbstractFile(CabAbstractFile& rcCabAbstractFileToAdd, bool fOwns) {
  X_DEBUG_MSG(DebugMessageCategories(), u"File: '%s', handle(s): [%s], CFOM will %sown it",
              rcCabAbstractFileToAdd.GetPathAndFileName().GetLpcwstr(),
              rcCabAbstractFileToAdd.GetOpenFileHandlesString().GetLpcwstr(), fOwns ? u"" : u"not ");
  // Search and append share one hold of the lock, so no other thread can register the object
  // between them.
  OwnedCriticalResource oLock(g_scRegistryResource);
  CabAbstractFile* pcAlready = FindCabAbstractFile(rcCabAbstractFileToAdd);
  X_ASSERT((0 == FindCabAbstractFile( rcCabAbstractFileToAdd )), u"The file, '%s', is already managed by the CFOM!",
           rcCabAbstractFileToAdd.GetPathAndFileName().GetLpcwstr());
  // The existing entry keeps its own ownership flag; the fOwns passed this time has no effect.
  if (pcAlready == &rcCabAbstractFileToAdd) return;  // never two entries, never two deletions
  g_vEntries.emplace_back(&rcCabAbstractFileToAdd, fOwns);
}

// Returns the position of the first match, or the list's size for none: with three entries, a
// match in the second gives 1 and no match gives 3. The position holds only while the caller keeps
// the lock, since any erase may shift it.
size_t CabFileObjectManager::FindCabAbstractFileIterator(const CXString& krcsPathAndFileName) const {
  X_DEBUG_MSG(DebugMessageCategories(), u"File: '%s'", krcsPathAndFileName.GetLpcwstr());
  OwnedCriticalResource oLock(g_scRegistryResource);
  for (size_t i = 0; i < g_vEntries.size(); ++i) {
    const CabAbstractFile* kpcObject = g_vEntries[i].GetFileObject();
    if (kpcObject != nullptr && SameName(kpcObject->GetPathAndFileName(), krcsPathAndFileName)) return i;
  }
  return g_vEntries.size();
}

CabAbstractFile* CabFileObjectManager::FindCabAbstractFile(const CXString& krcsPathAndFileName) const {
  X_DEBUG_MSG(DebugMessageCategories(), u"File: '%s'", krcsPathAndFileName.GetLpcwstr());
  OwnedCriticalResource oLock(g_scRegistryResource);
  const size_t nPosition = FindCabAbstractFileIterator(krcsPathAndFileName);
  return nPosition == g_vEntries.size() ? nullptr : g_vEntries[nPosition].GetFileObject();
}

CabAbstractFile* CabFileObjectManager::FindCabAbstractFile(const INT_PTR& krcfhFile) const {
  X_DEBUG_MSG(DebugMessageCategories(), u"File 0x%p", krcfhFile);
  // -1 is the value of a failed open, so it must not lead to an object.
  if (krcfhFile == -1) return nullptr;
  OwnedCriticalResource oLock(g_scRegistryResource);
  for (const CabFileObjectRef& krcEntry : g_vEntries) {
    CabAbstractFile* pcObject = krcEntry.GetFileObject();
    if (pcObject != nullptr && pcObject->IsOpenFileInstance(krcfhFile)) return pcObject;
  }
  return nullptr;
}

// Searches by name first, then goes through the entries for the same address or a shared open
// handle. The result can therefore be a different object, for example one registered under the
// same name, and callers must compare addresses if they need this very one.
CabAbstractFile* CabFileObjectManager::FindCabAbstractFile(const CabAbstractFile& krcFileObject) const {
  X_DEBUG_MSG(DebugMessageCategories(), u"File: '%s', handle(s): %s", krcFileObject.GetPathAndFileName().GetLpcwstr(),
              krcFileObject.GetOpenFileHandlesString().GetLpcwstr());
  OwnedCriticalResource oLock(g_scRegistryResource);
  const CXString csName = krcFileObject.GetPathAndFileName();
  // Without this test, an object that has no name yet would match any other nameless entry, since
  // empty names compare equal.
  if (!csName.IsEmpty()) {
    CabAbstractFile* pcFound = FindCabAbstractFile(csName);
    if (pcFound != nullptr) return pcFound;
  }
  const std::vector<INT_PTR> vHandles = krcFileObject.GetOpenFileHandles();
  for (const CabFileObjectRef& krcEntry : g_vEntries) {
    CabAbstractFile* pcObject = krcEntry.GetFileObject();
    if (pcObject == nullptr) continue;
    if (pcObject == &krcFileObject) return pcObject;
    for (INT_PTR cfhFile : vHandles) {
      if (pcObject->IsOpenFileInstance(cfhFile)) return pcObject;
    }
  }
  return nullptr;
}

void CabFileObjectManager::Dump() const {
  OwnedCriticalResource oLock(g_scRegistryResource);
  X_DEBUG_MSG(DebugMessageCategories(), u"References %ld CabAbstractFile objects",
              static_cast<DWORD>(g_vEntries.size()));
  // Must be paired with the decrement after the loop, or later messages would stay indented.
  goDbgMsgMgr.IncrementIndentLevel();
  for (const CabFileObjectRef& krcEntry : g_vEntries) {
    X_DEBUG_MSG(DebugMessageCategories(), u"CabFileObjectManager %s this CabAbstractFile object:",
                krcEntry.IsOwner() ? u"owns" : u"doesn't own");
    if (krcEntry.GetFileObject() != nullptr) krcEntry.GetFileObject()->Dump();
  }
  goDbgMsgMgr.DecrementIndentLevel();
}

#undef ORDAN_FILE_CATEGORIES
