// Checks a cabinet and extracts its file into the output file object through the decompression
// side of the platform's cabinet library. OpenCabinetContext creates the handle that
// ValidateCabinet and DecompressCabinetFile need, and CloseCabinetContext destroys it. While those
// calls run, the library comes back through the static callbacks, which find a file object by name
// or handle and forward the operation to it; DoFdiNotify opens and closes the output. A failing
// callback returns an error value, and the exception is thrown after the library call has
// returned, from m_erf and m_csErrorLocation. Each step that succeeds empties that text for the
// next one.
#define ORDAN_FILE_CATEGORIES DebugMessageCategories::compress
#include "CabDecompressionContext.h"

#include <exception>

#include "CabAbstractFile.h"
#include "ExceptionClasses.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "OrdanUtilities.h"

namespace {

// Binary mode matters in both flag sets: newline translation would change the bytes of a cabinet
// or of its contents.
constexpr int kiValidateOpenFlags = _O_RDONLY | _O_BINARY | _O_SEQUENTIAL;                   // 0x8020
// _O_TRUNC asks for an existing output to be emptied, so that no tail of a longer older file
// remains behind the new data.
constexpr int kiExtractOpenFlags = _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_SEQUENTIAL;  // 0x8121
constexpr int kiExtractPermissionMode = _S_IREAD | _S_IWRITE;                                    // 0x180

const char16_t kszCopyContext[] =
    u" while preparing to call FDICopy in CabDecompressionContext::DecompressCabinetFile()";

LPCWSTR YesNo(BOOL f) { return f ? u"yes" : u"no"; }

// A file callback must not let an exception cross the library's frames.
void ReportCallbackException(const char* kpszCallback) {
  // Counterpart of AbsorbCallbackException for callbacks that receive no context pointer: the
  // description can go to the debug messages but not into a context's error text. It too must be
  // called from inside a catch block, because of the bare throw.
  CXString csDescription;
  try {
    throw;
  } catch (const std::exception& e) {
    csDescription = OrdanException::GetExceptionDescription(e);
  } catch (...) {
    csDescription = u"an exception outside the standard family";
  }
  X_DEBUG_MSG(DebugMessageCategories::errors,
              u"%S: exception thrown in the callback; the cabinet library sees a failure. %s", kpszCallback,
              csDescription.GetLpcwstr());
}

}  // namespace

// A null m_hfdi means that no library context is open; the destructor relies on it.
CabDecompressionContext::CabDecompressionContext(CabAbstractFile& rcInputFile, CabAbstractFile& rcOutputFile)
    : CabContext(rcInputFile, rcOutputFile), m_hfdi(nullptr) {}

CabDecompressionContext::~CabDecompressionContext() {
  // Passes false because an exception leaving a destructor would end the process; a failure is
  // reported instead.
  if (m_hfdi != nullptr) CloseCabinetContext(false);
}

CXString CabDecompressionContext::GetErrorCodeText(int iErrorCode) const {
  switch (iErrorCode) {
    case FDIERROR_NONE:
      return CXString(u"FDIERROR_NONE (No error)");
    case FDIERROR_CABINET_NOT_FOUND:
      return CXString(u"FDIERROR_CABINET_NOT_FOUND (Cabinet not found)");
    case FDIERROR_NOT_A_CABINET:
      return CXString(u"FDIERROR_NOT_A_CABINET (Cabinet file does not have the correct format)");
    case FDIERROR_UNKNOWN_CABINET_VERSION:
      return CXString(u"FDIERROR_UNKNOWN_CABINET_VERSION (Cabinet file has an unknown version number)");
    case FDIERROR_CORRUPT_CABINET:
      return CXString(u"FDIERROR_CORRUPT_CABINET (Cabinet file is corrupt)");
    case FDIERROR_ALLOC_FAIL:
      return CXString(u"FDIERROR_ALLOC_FAIL (Could not allocate enough memory)");
    case FDIERROR_BAD_COMPR_TYPE:
      return CXString(u"FDIERROR_BAD_COMPR_TYPE (Unknown compression type in a cabinet folder)");
    case FDIERROR_MDI_FAIL:
      return CXString(u"FDIERROR_MDI_FAIL (Failure decompressing data from a cabinet file)");
    case FDIERROR_TARGET_FILE:
      return CXString(u"FDIERROR_TARGET_FILE (Failure writing to target file)");
    case FDIERROR_RESERVE_MISMATCH:
      return CXString(u"FDIERROR_RESERVE_MISMATCH (Cabinets in a set do not have the same RESERVE sizes)");
    case FDIERROR_WRONG_CABINET:
      return CXString(u"FDIERROR_WRONG_CABINET (Cabinet returned on fdintNEXT_CABINET is incorrect)");
    case FDIERROR_USER_ABORT:
      return CXString(u"FDIERROR_USER_ABORT (FDI aborted)");
    default:
      return CXString(u"Unknown FDIERROR_XXX value");
  }
}

void CabDecompressionContext::OpenCabinetContext() {
  // The library keeps the address of m_erf and writes to it in later calls, so this object must
  // stay where it is until FDIDestroy. Apart from the notification, these callbacks get no user
  // pointer, which is why they look their file up.
  m_hfdi = FDICreate(sfnFdiAllocCallback, sfnFdiFreeCallback, sfnFdiOpenCallback, sfnFdiReadCallback,
                     sfnFdiWriteCallback, sfnFdiCloseCallback, sfnFdiSeekCallback, cpu80386, &m_erf);
  if (m_hfdi == nullptr) {
    // A null handle caused by exhausted memory leaves as std::bad_alloc, like other allocation
    // failures.
    ThrowIfOutOfMemory();
    X_THROW(ExceptionCompression, u"Cabinet Library returned a NULL context from FDICreate()! Error %s.\r\n%s",
            GetErrorDescription().GetLpcwstr(), m_csErrorLocation.GetLpcwstr());
  }
  m_csErrorLocation.Empty();
}

// Needs an open context. The file is opened here because FDIIsCabinet takes a handle, not a name;
// the library then reads and seeks on it through the static callbacks, which find the input object
// by that handle.
void CabDecompressionContext::ValidateCabinet() {
  int iError = 0;
  const INT_PTR hf = m_pcInputFile->OpenCabFile(kiValidateOpenFlags, 0, &iError);
  if (hf == -1) {
    // The library has not been called yet in this step, so the error record says nothing about
    // this failure and may read "None"; the cause is in the error-location text.
    X_THROW(ExceptionFileOperationCompression, u"Failed to open the input file (%s)! Error %s.\r\n%s",
            m_pcInputFile->GetPathAndFileName().GetLpcwstr(), GetErrorDescription().GetLpcwstr(),
            m_csErrorLocation.GetLpcwstr());
  }
  FDICABINETINFO fdici{};
  const BOOL fIsCabinet = FDIIsCabinet(m_hfdi, hf, &fdici);
  // Closed before the result is looked at, so that the throw for a file that is no cabinet does
  // not leak the handle. The close result is kept and tested last, which lets the more telling
  // cabinet error win.
  const int iCloseResult = m_pcInputFile->CloseCabFile(hf, &iError);
  if (!fIsCabinet) {
    // Throws in either case, so the lines below run for a recognised cabinet and fdici is filled
    // in.
    FailLibraryCall(u"FDIIsCabinet", true);
  }
  X_DEBUG_MSG(DebugMessageCategories(), u"Information about cabinet file ->");
  X_DEBUG_MSG(DebugMessageCategories(), u"  Total length of cabinet file: %d", fdici.cbCabinet);
  X_DEBUG_MSG(DebugMessageCategories(), u"  Number of folders in cabinet: %d", fdici.cFolders);
  X_DEBUG_MSG(DebugMessageCategories(), u"    Number of files in cabinet: %d", fdici.cFiles);
  X_DEBUG_MSG(DebugMessageCategories(), u"                Cabinet set ID: %d", fdici.setID);
  X_DEBUG_MSG(DebugMessageCategories(), u"         Cabinet number in set: %d", fdici.iCabinet);
  X_DEBUG_MSG(DebugMessageCategories(), u"      RESERVE area in cabinet?: %s", YesNo(fdici.fReserve));
  X_DEBUG_MSG(DebugMessageCategories(), u"      Chained to prev cabinet?: %s", YesNo(fdici.hasprev));
  X_DEBUG_MSG(DebugMessageCategories(), u"      Chained to next cabinet?: %s", YesNo(fdici.hasnext));
  if (iCloseResult == -1) {
    X_THROW(ExceptionFileOperationCompression, u"Failed to close the input file (%s)! Error %s.\r\n%s",
            m_pcInputFile->GetPathAndFileName().GetLpcwstr(), GetErrorDescription().GetLpcwstr(),
            m_csErrorLocation.GetLpcwstr());
  }
  m_csErrorLocation.Empty();
}

// The library joins path and name and hands the joined text to sfnFdiOpenCallback. That text is
// the lookup key, so it must match the name under which the input object is registered.
void CabDecompressionContext::DecompressCabinetFile() {
  char szCabinet[CabAbstractFile::kcbNameBuffer];
  char szCabinetPath[CabAbstractFile::kcbNameBuffer];
  GetNameWithoutPathFromFileObject(*m_pcInputFile, szCabinet, CXString(kszCopyContext));
  GetPathFromFileObject(*m_pcInputFile, szCabinetPath, CXString(kszCopyContext));
  // The last argument comes back as pfdin->pv in sfnFdiNotifyCallback. A callback that refuses to
  // go on makes FDICopy return FALSE, and what it wrote to m_csErrorLocation becomes part of the
  // exception.
  if (!FDICopy(m_hfdi, szCabinet, szCabinetPath, 0, sfnFdiNotifyCallback, nullptr, this)) {
    FailLibraryCall(u"FDICopy", true);
  }
  m_csErrorLocation.Empty();
}

void CabDecompressionContext::CloseCabinetContext(bool fThrowOnFailure) {
  const BOOL fDestroyed = FDIDestroy(m_hfdi);
  // Cleared before the result is checked: if FailLibraryCall throws, the destructor then finds no
  // handle and does not destroy it a second time.
  m_hfdi = nullptr;
  if (!fDestroyed) {
    FailLibraryCall(u"FDIDestroy", fThrowOnFailure);
  }
  m_csErrorLocation.Empty();
}

void CabDecompressionContext::Dump() {
  X_DEBUG_MSG(DebugMessageCategories(), u"HFDI context handle is 0x%p", m_hfdi);
  CabContext::Dump();
}

// Runs inside FDICopy. The meaning of the result depends on the notification: -1 aborts the copy,
// 0 lets most notifications pass, fdintCOPY_FILE returns the handle to write to, and
// fdintCLOSE_FILE_INFO returns TRUE or FALSE.
INT_PTR CabDecompressionContext::DoFdiNotify(FDINOTIFICATIONTYPE fdint, PFDINOTIFICATION pfdin) {
  switch (fdint) {
    case fdintCABINET_INFO:
      X_DEBUG_MSG(DebugMessageCategories(), u"fdintCABINET_INFO - General information about cabinet");
      X_DEBUG_MSG(DebugMessageCategories(), u"           Name of next cabinet: %S", pfdin->psz1);
      X_DEBUG_MSG(DebugMessageCategories(), u"              Name of next disk: %S", pfdin->psz2);
      X_DEBUG_MSG(DebugMessageCategories(), u"              Cabinet path name: %S", pfdin->psz3);
      X_DEBUG_MSG(DebugMessageCategories(), u"                 Cabinet set ID: %d", pfdin->setID);
      X_DEBUG_MSG(DebugMessageCategories(), u"  Cabinet number within cabinet: %d", pfdin->iCabinet);
      return 0;

    case fdintPARTIAL_FILE:
      X_DEBUG_MSG(DebugMessageCategories(), u"fdintPARTIAL_FILE - First file in cabinet is continuation");
      X_ASSERT(false, u"fdintPARTIAL_FILE: This method should never be called. We only expect to support single cab "
                      u"files!");
      // Stops the copy should control get past the assertion; a file begun in an earlier cabinet
      // cannot be completed here.
      return -1;

    case fdintCOPY_FILE: {
      X_DEBUG_MSG(DebugMessageCategories(), u"fdintCOPY_FILE - File to be copied");
      X_DEBUG_MSG(DebugMessageCategories(), u"       File name in cabinet: %S", pfdin->psz1);
      X_DEBUG_MSG(DebugMessageCategories(), u"  Uncompressed size of file: %ld", pfdin->cb);
      X_DEBUG_MSG(DebugMessageCategories(), u"                  File date: %d", pfdin->date);
      X_DEBUG_MSG(DebugMessageCategories(), u"                  File time: %d", pfdin->time);
      X_DEBUG_MSG(DebugMessageCategories(), u"            File attributes: 0x%x", pfdin->attribs);
      X_DEBUG_MSG(DebugMessageCategories(), u"        File's folder index: %d", pfdin->iFolder);
      // The name comes from the cabinet: it only ever selects the output.
      CabAbstractFile* pcTarget = m_oFileObjectManager.FindCabAbstractFile(CXString(pfdin->psz1));
      // Being registered is not enough. A cabinet whose file bears the name of the input cabinet
      // would find an object here, and opening it for writing would truncate the input.
      if (pcTarget == nullptr || pcTarget != m_pcOutputFile) {
        m_csErrorLocation += OrdanUtilities::SafeFormatString(
            u"CabDecompressionContext::DoFdiNotify(): The cabinet's file '%S' is not the expected output ('%s')! ",
            pfdin->psz1, m_pcOutputFile->GetPathAndFileName().GetLpcwstr());
        X_DEBUG_MSG(DebugMessageCategories::errors, u"%s", m_csErrorLocation.GetLpcwstr());
        // Must be -1 and not 0: with 0 the library skips the file, and FDICopy could succeed
        // without having written any output.
        return -1;
      }
      int iError = 0;
      // The library passes this handle to sfnFdiWriteCallback for the data and gives it back as
      // pfdin->hf when the file is complete. A failed open yields -1, which aborts the copy.
      return pcTarget->OpenCabFile(kiExtractOpenFlags, kiExtractPermissionMode, &iError);
    }

    // For a completely extracted file the library leaves closing to this notification, so the
    // handle from fdintCOPY_FILE has to be closed here.
    case fdintCLOSE_FILE_INFO: {
      X_DEBUG_MSG(DebugMessageCategories(), u"fdintCLOSE_FILE_INFO - close the file, set relevant info");
      X_DEBUG_MSG(DebugMessageCategories(), u"  File name in cabinet: %S", pfdin->psz1);
      X_DEBUG_MSG(DebugMessageCategories(), u"           File handle: 0x%p", pfdin->hf);
      X_DEBUG_MSG(DebugMessageCategories(), u"             File date: %d", pfdin->date);
      X_DEBUG_MSG(DebugMessageCategories(), u"             File time: %d", pfdin->time);
      X_DEBUG_MSG(DebugMessageCategories(), u"       File attributes: 0x%x", pfdin->attribs);
      X_DEBUG_MSG(DebugMessageCategories(), u"   File's folder index: %d", pfdin->iFolder);
      // In this notification cb is the run-after-extract flag, not a size as in fdintCOPY_FILE.
      X_DEBUG_MSG(DebugMessageCategories(), u"     Run after extract: %s", pfdin->cb != 0 ? u"Run" : u"Don't Run");
      std::unique_ptr<CabFileObjectRef> apcRef =
          m_oFileObjectManager.GetCabAbstractFile(pfdin->hf, &m_csErrorLocation);
      if (apcRef->GetFileObject() == nullptr) return FALSE;
      int iError = 0;
      const int iResult = apcRef->GetFileObject()->CloseCabFile(pfdin->hf, &iError);
      apcRef->ReleaseObject();
      // The conventions are opposite: CloseCabFile reports success as 0, while the library takes 0
      // as failure. A close result of -1 thus becomes FALSE and fails the copy.
      return iResult == 0 ? TRUE : FALSE;
    }

    case fdintNEXT_CABINET:
      X_DEBUG_MSG(DebugMessageCategories(), u"fdintNEXT_CABINET - File continued to next cabinet");
      X_ASSERT(false, u"fdintNEXT_CABINET: This method should never be called. We only expect to support single cab "
                      u"files!");
      // Aborts, since returning 0 would tell the library that the next cabinet is available.
      return -1;

    case fdintENUMERATE:
      X_DEBUG_MSG(DebugMessageCategories(), u"fdintENUMERATE - Enumeration status");
      return 0;

    default:
      X_DEBUG_MSG(DebugMessageCategories(), u"Unknown type (%ld) passed in!", static_cast<int>(fdint));
      // Notifications unknown to this code are logged and do not stop the copy.
      return 0;
  }
}

// --- static callbacks ------------------------------------------------------

void* CabDecompressionContext::sfnFdiAllocCallback(ULONG cb) {
  X_DEBUG_MSG(DebugMessageCategories(), u"%ld bytes", cb);
  // A null result makes the library record FDIERROR_ALLOC_FAIL, which is how exhausted memory
  // reaches ThrowIfOutOfMemory after the call.
  void* pv = AllocateWorkspace(cb);
  if (pv == nullptr)
    X_DEBUG_MSG(DebugMessageCategories::errors, u"No memory for %ld bytes! Returning null.", cb);
  return pv;
}

void CabDecompressionContext::sfnFdiFreeCallback(void* pvMemory) {
  X_DEBUG_MSG(DebugMessageCategories(), u"Freeing 0x%p", pvMemory);
  // Has to be the partner of AllocateWorkspace: the address lies behind a size header, so a plain
  // delete[] on it would corrupt the heap.
  FreeWorkspace(pvMemory);
}

// Serves the cabinet itself, with flags chosen by the library; the output is opened in
// DoFdiNotify.
INT_PTR CabDecompressionContext::sfnFdiOpenCallback(char* pszFile, int oflag, int pmode) {
  try {
    // A local manager is enough because the lookup relies on the registrations being shared
    // between managers, including those made through the context's own.
    CabFileObjectManager oManager;
    std::unique_ptr<CabFileObjectRef> apcRef = oManager.GetCabAbstractFile(pszFile, nullptr);
    if (apcRef->GetFileObject() == nullptr) return -1;
    int iError = 0;
    const INT_PTR hf = apcRef->GetFileObject()->OpenCabFile(oflag, pmode, &iError);
    apcRef->ReleaseObject();
    return hf;
  } catch (...) {
    ReportCallbackException("CabDecompressionContext::sfnFdiOpenCallback");
    return -1;
  }
}

UINT CabDecompressionContext::sfnFdiReadCallback(INT_PTR hf, void* pv, UINT cb) {
  try {
    CabFileObjectManager oManager;
    std::unique_ptr<CabFileObjectRef> apcRef = oManager.GetCabAbstractFile(hf, nullptr);
    // The unsigned form of -1, 0xFFFFFFFF, is the library's read error. Returning 0 would look
    // like the end of the file.
    if (apcRef->GetFileObject() == nullptr) return static_cast<UINT>(-1);
    int iError = 0;
    const UINT uResult = apcRef->GetFileObject()->ReadCabFile(hf, pv, cb, &iError);
    apcRef->ReleaseObject();
    return uResult;
  } catch (...) {
    ReportCallbackException("CabDecompressionContext::sfnFdiReadCallback");
    return static_cast<UINT>(-1);
  }
}

// Receives the decompressed data, with hf being the handle that DoFdiNotify returned for the
// output.
UINT CabDecompressionContext::sfnFdiWriteCallback(INT_PTR hf, void* pv, UINT cb) {
  try {
    CabFileObjectManager oManager;
    std::unique_ptr<CabFileObjectRef> apcRef = oManager.GetCabAbstractFile(hf, nullptr);
    if (apcRef->GetFileObject() == nullptr) return static_cast<UINT>(-1);
    int iError = 0;
    const UINT uResult = apcRef->GetFileObject()->WriteCabFile(hf, pv, cb, &iError);
    apcRef->ReleaseObject();
    return uResult;
  } catch (...) {
    ReportCallbackException("CabDecompressionContext::sfnFdiWriteCallback");
    return static_cast<UINT>(-1);
  }
}

int CabDecompressionContext::sfnFdiCloseCallback(INT_PTR hf) {
  X_DEBUG_MSG(DebugMessageCategories(), u"File 0x%p", hf);
  // Tested before the lookup, as -1 stands for a failed open and belongs to no file object.
  if (hf == -1) {
    X_DEBUG_MSG(DebugMessageCategories(),
                u"Invalid handle passed. Not even bothering to try to 'close' it. Returning -1.");
    return -1;
  }
  try {
    CabFileObjectManager oManager;
    std::unique_ptr<CabFileObjectRef> apcRef = oManager.GetCabAbstractFile(hf, nullptr);
    if (apcRef->GetFileObject() == nullptr) return -1;
    int iError = 0;
    const int iResult = apcRef->GetFileObject()->CloseCabFile(hf, &iError);
    apcRef->ReleaseObject();
    return iResult;
  } catch (...) {
    ReportCallbackException("CabDecompressionContext::sfnFdiCloseCallback");
    return -1;
  }
}

// Returns the new position, or -1 on failure. Positions are LONG, so nothing beyond 2,147,483,647
// can be expressed.
LONG CabDecompressionContext::sfnFdiSeekCallback(INT_PTR hf, LONG dist, int seektype) {
  try {
    CabFileObjectManager oManager;
    std::unique_ptr<CabFileObjectRef> apcRef = oManager.GetCabAbstractFile(hf, nullptr);
    if (apcRef->GetFileObject() == nullptr) return -1;
    int iError = 0;
    const LONG lResult = apcRef->GetFileObject()->SeekCabFile(hf, dist, seektype, &iError);
    apcRef->ReleaseObject();
    return lResult;
  } catch (...) {
    ReportCallbackException("CabDecompressionContext::sfnFdiSeekCallback");
    return -1;
  }
}

// The one callback here with a user pointer, so an exception can be written into the context's own
// error text and reappear in what DecompressCabinetFile throws.
INT_PTR CabDecompressionContext::sfnFdiNotifyCallback(FDINOTIFICATIONTYPE fdint, PFDINOTIFICATION pfdin) {
  X_DEBUG_MSG(DebugMessageCategories(), u"pfdin->pv=0x%p", pfdin->pv);
  auto* pcContext = static_cast<CabDecompressionContext*>(pfdin->pv);
  try {
    return pcContext->DoFdiNotify(fdint, pfdin);
  } catch (...) {
    // There is no error cell in a notification, hence the null pointer; the -1 below is what tells
    // the library to abort.
    pcContext->AbsorbCallbackException("CabDecompressionContext::DoFdiNotify", nullptr);
    return -1;
  }
}

#undef ORDAN_FILE_CATEGORIES
