// Ties the two file objects, the library's error record and one error text together for as long as
// a context lives. The constructor registers both files and points them at m_csErrorLocation, and
// the destructor undoes both. Text gathered there during callbacks, together with m_erf, becomes
// the message that FailLibraryCall throws once the library call has returned. The second half is a
// process-wide pool behind the library's memory callbacks, guarded by its own mutex and
// independent of any context.
#define ORDAN_FILE_CATEGORIES DebugMessageCategories::compress
#include "CabContext.h"

#include <cerrno>
#include <cstddef>
#include <exception>
#include <mutex>
#include <new>
#include <vector>

#include "CabAbstractFile.h"
#include "DebugMessageManager.h"
#include "ExceptionClasses.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "OrdanUtilities.h"

CabContext::CabContext(CabAbstractFile& rcInputFile, CabAbstractFile& rcOutputFile)
    : m_pcInputFile(&rcInputFile), m_pcOutputFile(&rcOutputFile), m_erf{0, 0, FALSE} {
  X_DEBUG_MSG(DebugMessageCategories(), u"Files: input=%s, output=%s",
              rcInputFile.GetPathAndFileName().GetLpcwstr(), rcOutputFile.GetFileNameWithoutPath().GetLpcwstr());
  rcInputFile.SetErrorLocation(&m_csErrorLocation);
  rcOutputFile.SetErrorLocation(&m_csErrorLocation);
  m_oFileObjectManager.DoAddCabAbstractFile(rcInputFile, false);
  m_oFileObjectManager.DoAddCabAbstractFile(rcOutputFile, false);
}

// Runs after the derived destructor, so a library handle closed there still finds both files
// registered.
CabContext::~CabContext() {
  // The files outlive the context: they must neither stay registered nor
  // keep pointing at this context's text.
  m_oFileObjectManager.RemoveCabAbstractFile(*m_pcInputFile);
  m_oFileObjectManager.RemoveCabAbstractFile(*m_pcOutputFile);
  m_pcInputFile->SetErrorLocation(nullptr);
  m_pcOutputFile->SetErrorLocation(nullptr);
}

void CabContext::FailLibraryCall(LPCWSTR pszCall, bool fThrow) {
  const CXString csMessage =
      OrdanUtilities::SafeFormatString(u"Cabinet Library returned FALSE from %s()! Error %s.\r\n%s", pszCall,
                                       GetErrorDescription().GetLpcwstr(), m_csErrorLocation.GetLpcwstr());
  // Comes before the general throw, or exhausted memory would surface as ExceptionCompression.
  if (fThrow) ThrowIfOutOfMemory();
  if (fThrow) X_THROW(ExceptionCompression, u"%s", csMessage.GetLpcwstr());
  X_UNREACHABLE(u"%s", csMessage.GetLpcwstr());
}

// The code is judged by the derived class because the two libraries number their errors
// differently: 3 is an allocation failure for FCI but an unknown cabinet version for FDI.
void CabContext::ThrowIfOutOfMemory() const {
  if (m_erf.fError && IsAllocationFailure(m_erf.erfOper)) throw std::bad_alloc();
}

// With fError set, erfOper 4 and erfType 0, a decompression context yields "4:
// FDIERROR_CORRUPT_CABINET (Cabinet file is corrupt) (err type=0)".
CXString CabContext::GetErrorDescription() const {
  if (!m_erf.fError) return CXString(u"None");
  CXString csDescription = OrdanUtilities::formatString(u"%ld: ", m_erf.erfOper);
  csDescription += GetErrorCodeText(m_erf.erfOper);
  csDescription += OrdanUtilities::formatString(u" (err type=%ld)", m_erf.erfType);
  return csDescription;
}

// No size is passed on, so pszBuffer must really have kcbNameBuffer bytes. krcsContext lands
// directly behind a closing bracket in the message and should start with a space.
void CabContext::GetNameWithoutPathFromFileObject(const CabAbstractFile& krcFileObject, char* pszBuffer,
                                                  const CXString& krcsContext) {
  if (!krcFileObject.GetFileNameWithoutPath(pszBuffer)) {
    X_THROW(ExceptionFileOperationCompression,
            u"Failed to copy the file name from the object (%s)%s! The buffer is probably too small (%ld bytes)",
            krcFileObject.GetFileNameWithoutPath().GetLpcwstr(), krcsContext.GetLpcwstr(),
            static_cast<DWORD>(CabAbstractFile::kcbNameBuffer));
  }
}

void CabContext::GetPathFromFileObject(const CabAbstractFile& krcFileObject, char* pszBuffer,
                                       const CXString& krcsContext) {
  if (!krcFileObject.GetFilePath(pszBuffer)) {
    X_THROW(ExceptionFileOperationCompression,
            u"Failed to copy the file path from the object (%s)%s! The buffer is probably too small (%ld bytes)",
            krcFileObject.GetFilePath().GetLpcwstr(), krcsContext.GetLpcwstr(),
            static_cast<DWORD>(CabAbstractFile::kcbNameBuffer));
  }
}

void CabContext::GetPathAndNameFromFileObject(const CabAbstractFile& krcFileObject, char* pszBuffer,
                                              const CXString& krcsContext) {
  if (!krcFileObject.GetPathAndFileName(pszBuffer, CabAbstractFile::kcbNameBuffer)) {
    X_THROW(ExceptionFileOperationCompression,
            u"Failed to copy the file path and name from the object (%s)%s! The buffer is probably too small (%ld "
            u"bytes)",
            krcFileObject.GetPathAndFileName().GetLpcwstr(), krcsContext.GetLpcwstr(),
            static_cast<DWORD>(CabAbstractFile::kcbNameBuffer));
  }
}

void CabContext::AbsorbCallbackException(const char* kpszCallback, int* piError) {
  CXString csDescription;
  try {
    // Rethrows the exception being handled in order to sort it by type, so this method must be
    // called from inside a catch block; elsewhere the bare throw ends the process.
    throw;
  } catch (const std::exception& e) {
    csDescription = OrdanException::GetExceptionDescription(e);
  } catch (...) {
    csDescription = u"an exception outside the standard family";
  }
  const CXString csText = OrdanUtilities::SafeFormatString(
      u"%S: exception thrown in the callback; the cabinet library sees a failure. %s ", kpszCallback,
      csDescription.GetLpcwstr());
  // Appended, not assigned, so that what a file object has already written about the failure is
  // kept.
  m_csErrorLocation += csText;
  X_DEBUG_MSG(DebugMessageCategories::errors, u"%s", csText.GetLpcwstr());
  if (piError != nullptr) *piError = EIO;
}

void CabContext::Dump() {
  X_DEBUG_MSG(DebugMessageCategories(), u"Contains a valid MicrosoftCabinetLibrary");
  X_DEBUG_MSG(DebugMessageCategories(), u"Input file ->");
  goDbgMsgMgr.IncrementIndentLevel();
  m_pcInputFile->Dump();
  goDbgMsgMgr.DecrementIndentLevel();
  X_DEBUG_MSG(DebugMessageCategories(), u"Outputfile ->");
  goDbgMsgMgr.IncrementIndentLevel();
  m_pcOutputFile->Dump();
  goDbgMsgMgr.DecrementIndentLevel();
  X_DEBUG_MSG(DebugMessageCategories(), u"CabFileObjectManager ->");
  goDbgMsgMgr.IncrementIndentLevel();
  m_oFileObjectManager.Dump();
  goDbgMsgMgr.DecrementIndentLevel();
  // Messages are switched off while the description is built, which keeps any output of the
  // formatting out of the dump.
  goDbgMsgMgr.IncrementDisableCount();
  const CXString csErrors = GetErrorDescription();
  goDbgMsgMgr.DecrementDisableCount();
  X_DEBUG_MSG(DebugMessageCategories(), u"Current errors: %s", csErrors.GetLpcwstr());
}

#undef ORDAN_FILE_CATEGORIES

namespace {

// Each block starts with its size; what the caller gets follows.
constexpr size_t kcbWorkspaceHeader =
    alignof(std::max_align_t) > sizeof(size_t) ? alignof(std::max_align_t) : sizeof(size_t);
// Smaller blocks are the heap's own business.
constexpr size_t kcbWorkspaceKeptAtLeast = 16 * 1024;
constexpr size_t kcWorkspaceKeptAtMost = 8;
// Both limits apply: two blocks of 1 MiB fill the pool although eight may be kept, and a third
// goes back to the heap.
constexpr size_t kcbWorkspaceKeptInAll = 2 * 1024 * 1024;

// The lock guards both other fields. cbInAll is the sum of the sizes asked for, headers not
// counted.
struct KeptWorkspace {
  std::mutex lock;
  std::vector<unsigned char*> blocks;
  size_t cbInAll = 0;
};

// Never destroyed: a context may be closed while statics go at exit.
KeptWorkspace& KeptWorkspaceBlocks() {
  static KeptWorkspace* s_poKept = new KeptWorkspace;
  return *s_poKept;
}

// Expects the start of the block, not the address handed to the library.
size_t WorkspaceBlockSize(const unsigned char* pbBlock) { return *reinterpret_cast<const size_t*>(pbBlock); }

}  // namespace

// A kept block is reused for exactly the same size, so no space is wasted and its header stays
// right. Its old contents are not cleared. With a 16-byte header, a request for 32768 bytes that
// finds no match allocates 32784 and returns the address 16 bytes in.
void* CabContext::AllocateWorkspace(ULONG cb) {
  const size_t kcb = static_cast<size_t>(cb);
  if (kcb >= kcbWorkspaceKeptAtLeast) {
    KeptWorkspace& roKept = KeptWorkspaceBlocks();
    std::lock_guard<std::mutex> oLock(roKept.lock);
    for (size_t i = 0; i < roKept.blocks.size(); ++i) {
      unsigned char* pbBlock = roKept.blocks[i];
      if (WorkspaceBlockSize(pbBlock) != kcb) continue;
      roKept.blocks.erase(roKept.blocks.begin() + static_cast<std::ptrdiff_t>(i));
      roKept.cbInAll -= kcb;
      return pbBlock + kcbWorkspaceHeader;
    }
  }
  unsigned char* pbBlock = new (std::nothrow) unsigned char[kcbWorkspaceHeader + kcb];
  if (pbBlock == nullptr) return nullptr;
  *reinterpret_cast<size_t*>(pbBlock) = kcb;
  return pbBlock + kcbWorkspaceHeader;
}

// Takes just what AllocateWorkspace returned, since the size is read from the header in front of
// pv.
void CabContext::FreeWorkspace(void* pv) {
  if (pv == nullptr) return;
  unsigned char* pbBlock = static_cast<unsigned char*>(pv) - kcbWorkspaceHeader;
  const size_t kcb = WorkspaceBlockSize(pbBlock);
  if (kcb >= kcbWorkspaceKeptAtLeast) {
    KeptWorkspace& roKept = KeptWorkspaceBlocks();
    std::lock_guard<std::mutex> oLock(roKept.lock);
    if (roKept.blocks.size() < kcWorkspaceKeptAtMost && roKept.cbInAll + kcb <= kcbWorkspaceKeptInAll) {
      // Growing the vector can itself run out of memory. The exception must not reach the library,
      // so the block then falls through to delete[]; cbInAll is raised after push_back and stays
      // correct.
      try {
        roKept.blocks.push_back(pbBlock);
        roKept.cbInAll += kcb;
        return;
      } catch (const std::bad_alloc&) {
      }
    }
  }
  delete[] pbBlock;
}

size_t CabContext::KeptWorkspaceBlockCount() {
  KeptWorkspace& roKept = KeptWorkspaceBlocks();
  std::lock_guard<std::mutex> oLock(roKept.lock);
  return roKept.blocks.size();
}
