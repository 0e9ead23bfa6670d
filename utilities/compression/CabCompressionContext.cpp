// Packs one input file object into one cabinet through the platform's File Compression Interface.
// The steps must run in the order open, add file, flush folder, flush cabinet, close. During each
// step the library calls back into static functions, which find the context through the pointer
// given to FCICreate and pass the work to a DoFci method; that method looks up the file object by
// name or handle in m_oFileObjectManager. Exceptions are stopped at the static functions and
// turned into the library's failure values. Error text gathers in m_csErrorLocation until the step
// that made the library call throws or clears it.
#define ORDAN_FILE_CATEGORIES DebugMessageCategories::compress
#include "CabCompressionContext.h"

#include <cerrno>
#include <cstring>
#include <new>

#include "CabAbstractFile.h"
#include "CabBufferAsFile.h"
#include "ExceptionClasses.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"

namespace {

// Equal to the largest data size of a buffer file, so the library has no reason to start a second
// cabinet. DoFciGetNextCabinet relies on this.
constexpr ULONG kulCabinetSizeLimit = 0x7FFFFFFF;
// As high as the cabinet limit, so the data is not split into several folders on account of its
// size.
constexpr ULONG kulFolderThreshold = 0x7FFFFFFF;
// A constant, so that the set identifier does not make cabinets of equal data differ;
// CabCompressedBuffer reuses a kept cabinet on that understanding.
constexpr USHORT kusCabinetSetId = 12345;

const char16_t kszOpenContext[] = u" while initializing CCAB structure in CabCompressionContext::OpenCabinetContext()";
const char16_t kszAddFileContext[] = u" while preparing to call FCIAddFile in CabCompressionContext::AddFile()";

// The cast is right only because OpenCabinetContext passes its own this, a CabCompressionContext*,
// to FCICreate. A pointer to the base class handed over there could not be cast back this way.
CabCompressionContext* ContextOf(void* pv) { return static_cast<CabCompressionContext*>(pv); }

}  // namespace

// A name or handle that nobody registered: the callback fails, nothing opens.
#define CABCTX_REFUSE_UNKNOWN(errorValue, ...)                                                  \
  do {                                                                                          \
    const CXString csRefusal_ = OrdanUtilities::SafeFormatString(__VA_ARGS__);                  \
    m_csErrorLocation += csRefusal_;                                                            \
    X_DEBUG_MSG(DebugMessageCategories::errors, u"%s", csRefusal_.GetLpcwstr());                \
    if (err != nullptr) *err = (errorValue);                                                    \
  } while (0)

CabCompressionContext::CabCompressionContext(CabAbstractFile& rcInputFile, CabAbstractFile& rcOutputFile)
    : CabContext(rcInputFile, rcOutputFile), m_hfci(nullptr) {}

CabCompressionContext::~CabCompressionContext() {
  // The handle is still set only when an exception or an early exit skipped the normal close.
  // False is passed because a destructor must not throw, least of all while another exception is
  // under way. The close happens in the destructor body, since the library may still call back
  // into this object and its file registry.
  if (m_hfci != nullptr) CloseCabinetContext(false);
}

CXString CabCompressionContext::GetErrorCodeText(int iErrorCode) const {
  switch (iErrorCode) {
    case FCIERR_NONE:
      return CXString(u"FCIERR_NONE (No error)");
    case FCIERR_OPEN_SRC:
      return CXString(u"FCIERR_OPEN_SRC (Failure opening file to be stored in cabinet)");
    case FCIERR_READ_SRC:
      return CXString(u"FCIERR_READ_SRC (Failure reading file to be stored in cabinet)");
    case FCIERR_ALLOC_FAIL:
      return CXString(u"FCIERR_ALLOC_FAIL (Out of memory in FCI)");
    case FCIERR_TEMP_FILE:
      return CXString(u"FCIERR_TEMP_FILE (Could not create a temporary file)");
    case FCIERR_BAD_COMPR_TYPE:
      return CXString(u"FCIERR_BAD_COMPR_TYPE (Unknown compression type)");
    case FCIERR_CAB_FILE:
      return CXString(u"FCIERR_CAB_FILE (Could not create cabinet file)");
    case FCIERR_USER_ABORT:
      return CXString(u"FCIERR_USER_ABORT (Client requested abort)");
    case FCIERR_MCI_FAIL:
      return CXString(u"FCIERR_MCI_FAIL (Failure compressing data)");
    default:
      // Reached for values outside the known list, so a message can be built for any code.
      return CXString(u"Unknown FCIERR_XXX value");
  }
}

void CabCompressionContext::OpenCabinetContext() {
  CCAB ccab;
  // Zeroing also covers the fields not set below: no reserved areas in header, folder or data
  // blocks, and an empty disk name.
  std::memset(&ccab, 0, sizeof(ccab));
  ccab.cb = kulCabinetSizeLimit;
  ccab.cbFolderThresh = kulFolderThreshold;
  ccab.iCab = 1;
  ccab.iDisk = 0;
  ccab.fFailOnIncompressible = 0;
  ccab.setID = kusCabinetSetId;
  // The library joins szCabPath and szCab into the name it gives to the open callback. The two
  // parts must therefore add up to a name that DoFciOpen can look up.
  GetNameWithoutPathFromFileObject(*m_pcOutputFile, ccab.szCab, CXString(kszOpenContext));
  GetPathFromFileObject(*m_pcOutputFile, ccab.szCabPath, CXString(kszOpenContext));

  // The library keeps the address of m_erf and writes later errors there too, which is why it is a
  // member and not a local. The last argument comes back as pv in the callbacks that take one.
  m_hfci = FCICreate(&m_erf, sfnFciFilePlacedCallback, sfnFciAllocCallback, sfnFciFreeCallback, sfnFciOpenCallback,
                     sfnFciReadCallback, sfnFciWriteCallback, sfnFciCloseCallback, sfnFciSeekCallback,
                     sfnFciDeleteCallback, sfnFciGetTempFileCallback, &ccab, this);
  if (m_hfci == nullptr) {
    // Comes first so that a lack of memory is reported as such and not as a general compression
    // error.
    ThrowIfOutOfMemory();
    X_THROW(ExceptionCompression, u"Cabinet Library returned a NULL context from FCICreate()! Error %s.\r\n%s",
            GetErrorDescription().GetLpcwstr(), m_csErrorLocation.GetLpcwstr());
  }
  // Callbacks may add text even when the step succeeds in the end. Clearing it after each success
  // keeps a later failure from carrying remarks of an earlier step.
  m_csErrorLocation.Empty();
}

void CabCompressionContext::AddFile() {
  char szFileName[CabAbstractFile::kcbNameBuffer];
  char szSource[CabAbstractFile::kcbNameBuffer];
  GetNameWithoutPathFromFileObject(*m_pcInputFile, szFileName, CXString(kszAddFileContext));
  GetPathAndNameFromFileObject(*m_pcInputFile, szSource, CXString(kszAddFileContext));
  // szSource is the name the library hands to the open-info callback, so it must be one the
  // registry knows; szFileName is the name written into the cabinet. The input is opened by that
  // callback and not by sfnFciOpenCallback. FALSE means the file is not marked to be run after
  // extraction.
  if (!FCIAddFile(m_hfci, szSource, szFileName, FALSE, sfnFciGetNextCabinetCallback, sfnFciStatusCallback,
                  sfnFciGetOpenInfoCallback, tcompTYPE_MSZIP)) {
    FailLibraryCall(u"FCIAddFile", true);
  }
  m_csErrorLocation.Empty();
}

void CabCompressionContext::FlushFolder() {
  // Ends the current folder, so that data still waiting in the library is compressed and placed
  // before the cabinet is completed.
  if (!FCIFlushFolder(m_hfci, sfnFciGetNextCabinetCallback, sfnFciStatusCallback)) {
    FailLibraryCall(u"FCIFlushFolder", true);
  }
  m_csErrorLocation.Empty();
}

void CabCompressionContext::FlushCabinet() {
  // Writes the finished cabinet to the output file. FALSE tells the library not to go on to a
  // further cabinet afterwards.
  if (!FCIFlushCabinet(m_hfci, FALSE, sfnFciGetNextCabinetCallback, sfnFciStatusCallback)) {
    FailLibraryCall(u"FCIFlushCabinet", true);
  }
  m_csErrorLocation.Empty();
}

void CabCompressionContext::CloseCabinetContext(bool fThrowOnFailure) {
  const BOOL fDestroyed = FCIDestroy(m_hfci);
  // Cleared before the result is looked at. If FailLibraryCall throws, the destructor then finds a
  // null handle and does not destroy the same context twice.
  m_hfci = nullptr;
  if (!fDestroyed) {
    FailLibraryCall(u"FCIDestroy", fThrowOnFailure);
  }
  m_csErrorLocation.Empty();
}

void CabCompressionContext::Dump() {
  X_DEBUG_MSG(DebugMessageCategories(), u"HFCI context handle is 0x%p", m_hfci);
  CabContext::Dump();
}

// --- static callbacks ------------------------------------------------------

void* CabCompressionContext::sfnFciAllocCallback(ULONG cb) {
  X_DEBUG_MSG(DebugMessageCategories(), u"%ld bytes", cb);
  // The library passes no context pointer to its allocation callbacks, so they cannot reach
  // m_csErrorLocation. A null result is the way to tell the library that memory ran out.
  void* pv = AllocateWorkspace(cb);
  if (pv == nullptr)
    X_DEBUG_MSG(DebugMessageCategories::errors, u"No memory for %ld bytes! Returning null.", cb);
  return pv;
}

void CabCompressionContext::sfnFciFreeCallback(void* pvMemory) {
  X_DEBUG_MSG(DebugMessageCategories(), u"Free 0x%p", pvMemory);
  FreeWorkspace(pvMemory);
}

int CabCompressionContext::sfnFciFilePlacedCallback(PCCAB pccab, LPSTR pszFile, LONG cbFile, BOOL fContinuation,
                                                    void* pv) {
  // The library's own stack frames lie between this callback and the code that called into it, and
  // an exception must not pass through them. It is recorded in the context instead, and -1 tells
  // the library to stop. The null argument is there because this callback has no error variable to
  // set.
  try {
    return ContextOf(pv)->DoFciFilePlaced(pccab, pszFile, cbFile, fContinuation);
  } catch (...) {
    ContextOf(pv)->AbsorbCallbackException("CabCompressionContext::DoFciFilePlaced", nullptr);
    return -1;
  }
}

INT_PTR CabCompressionContext::sfnFciOpenCallback(LPSTR pszFile, int oflag, int pmode, int* err, void* pv) {
  try {
    return ContextOf(pv)->DoFciOpen(pszFile, oflag, pmode, err);
  } catch (...) {
    ContextOf(pv)->AbsorbCallbackException("CabCompressionContext::DoFciOpen", err);
    return -1;
  }
}

UINT CabCompressionContext::sfnFciReadCallback(INT_PTR hf, void* memory, UINT cb, int* err, void* pv) {
  try {
    return ContextOf(pv)->DoFciRead(hf, memory, cb, err);
  } catch (...) {
    ContextOf(pv)->AbsorbCallbackException("CabCompressionContext::DoFciRead", err);
    // Failure is 0xFFFFFFFF and not 0, because 0 bytes read would be taken for the end of the
    // file.
    return static_cast<UINT>(-1);
  }
}

UINT CabCompressionContext::sfnFciWriteCallback(INT_PTR hf, void* memory, UINT cb, int* err, void* pv) {
  try {
    return ContextOf(pv)->DoFciWrite(hf, memory, cb, err);
  } catch (...) {
    ContextOf(pv)->AbsorbCallbackException("CabCompressionContext::DoFciWrite", err);
    return static_cast<UINT>(-1);
  }
}

int CabCompressionContext::sfnFciCloseCallback(INT_PTR hf, int* err, void* pv) {
  try {
    return ContextOf(pv)->DoFciClose(hf, err);
  } catch (...) {
    ContextOf(pv)->AbsorbCallbackException("CabCompressionContext::DoFciClose", err);
    return -1;
  }
}

LONG CabCompressionContext::sfnFciSeekCallback(INT_PTR hf, LONG dist, int seektype, int* err, void* pv) {
  try {
    return ContextOf(pv)->DoFciSeek(hf, dist, seektype, err);
  } catch (...) {
    ContextOf(pv)->AbsorbCallbackException("CabCompressionContext::DoFciSeek", err);
    return -1;
  }
}

int CabCompressionContext::sfnFciDeleteCallback(LPSTR pszFile, int* err, void* pv) {
  try {
    return ContextOf(pv)->DoFciDelete(pszFile, err);
  } catch (...) {
    ContextOf(pv)->AbsorbCallbackException("CabCompressionContext::DoFciDelete", err);
    return -1;
  }
}

BOOL CabCompressionContext::sfnFciGetTempFileCallback(char* pszTempName, int cbTempName, void* pv) {
  try {
    return ContextOf(pv)->DoFciGetTempFile(pszTempName, cbTempName);
  } catch (...) {
    ContextOf(pv)->AbsorbCallbackException("CabCompressionContext::DoFciGetTempFile", nullptr);
    // This callback answers yes or no, so failure is FALSE here; -1 would count as true and report
    // success.
    return FALSE;
  }
}

BOOL CabCompressionContext::sfnFciGetNextCabinetCallback(PCCAB pccab, ULONG cbPrevCab, void* pv) {
  try {
    return ContextOf(pv)->DoFciGetNextCabinet(pccab, cbPrevCab);
  } catch (...) {
    ContextOf(pv)->AbsorbCallbackException("CabCompressionContext::DoFciGetNextCabinet", nullptr);
    return FALSE;
  }
}

LONG CabCompressionContext::sfnFciStatusCallback(UINT typeStatus, ULONG cb1, ULONG cb2, void* pv) {
  try {
    return ContextOf(pv)->DoFciGetStatus(typeStatus, cb1, cb2);
  } catch (...) {
    ContextOf(pv)->AbsorbCallbackException("CabCompressionContext::DoFciGetStatus", nullptr);
    // For the status callback -1 means stop, while 0 and above let the library go on.
    return -1;
  }
}

INT_PTR CabCompressionContext::sfnFciGetOpenInfoCallback(LPSTR pszName, USHORT* pdate, USHORT* ptime,
                                                         USHORT* pattribs, int* err, void* pv) {
  try {
    return ContextOf(pv)->DoFciGetOpenInfo(pszName, pdate, ptime, pattribs, err);
  } catch (...) {
    ContextOf(pv)->AbsorbCallbackException("CabCompressionContext::DoFciGetOpenInfo", err);
    return -1;
  }
}

// --- operations behind the callbacks ---------------------------------------

int CabCompressionContext::DoFciFilePlaced(PCCAB pccab, LPSTR pszFile, LONG cbFile, BOOL fContinuation) {
  X_DEBUG_MSG(DebugMessageCategories(), u"Placed file '%S' (size %ld) on cabinet (%S).%s", pszFile, cbFile,
              pccab != nullptr ? pccab->szCab : "",
              fContinuation ? u" File is a later segment of a continued file." : u"");
  // 0 accepts the placement; the callback only reports and has nothing to do.
  return 0;
}

INT_PTR CabCompressionContext::DoFciOpen(LPSTR pszFile, int oflag, int pmode, int* err) {
  X_DEBUG_MSG(DebugMessageCategories(), u"File: '%S', 0x%x, 0x%x", pszFile, oflag, pmode);
  std::unique_ptr<CabFileObjectRef> apcRef = m_oFileObjectManager.GetCabAbstractFile(pszFile, &m_csErrorLocation);
  // The lookup hands back a reference object even for an unknown name; the null file object inside
  // it is the sign that nothing was found.
  if (apcRef->GetFileObject() == nullptr) {
    // The macro uses the parameter err by that very name, sets it when it is not null, and adds
    // the text to m_csErrorLocation. It does not return, so each use needs its own return with the
    // failure value that fits the callback.
    CABCTX_REFUSE_UNKNOWN(ENOENT, u"CabCompressionContext::DoFciOpen(): No file object is registered as '%S'! ",
                          pszFile);
    return -1;
  }
  // A failed open comes back as the file object's own result, with its reason in err. The result
  // is held in a local so that the reference can be released before returning.
  const INT_PTR hf = apcRef->GetFileObject()->OpenCabFile(oflag, pmode, err);
  apcRef->ReleaseObject();
  return hf;
}

UINT CabCompressionContext::DoFciRead(INT_PTR hf, void* memory, UINT cb, int* err) {
  X_DEBUG_MSG(DebugMessageCategories(), u"File 0x%p, 0x%p, %ld bytes", hf, memory, cb);
  std::unique_ptr<CabFileObjectRef> apcRef = m_oFileObjectManager.GetCabAbstractFile(hf, &m_csErrorLocation);
  if (apcRef->GetFileObject() == nullptr) {
    CABCTX_REFUSE_UNKNOWN(EBADF, u"CabCompressionContext::DoFciRead(): No file object has the handle 0x%p open! ",
                          hf);
    // The same value the static callback gives after an exception, so the library sees one kind of
    // read failure.
    return static_cast<UINT>(-1);
  }
  const UINT uResult = apcRef->GetFileObject()->ReadCabFile(hf, memory, cb, err);
  apcRef->ReleaseObject();
  return uResult;
}

UINT CabCompressionContext::DoFciWrite(INT_PTR hf, void* memory, UINT cb, int* err) {
  X_DEBUG_MSG(DebugMessageCategories(), u"File 0x%p, 0x%p, %ld bytes", hf, memory, cb);
  std::unique_ptr<CabFileObjectRef> apcRef = m_oFileObjectManager.GetCabAbstractFile(hf, &m_csErrorLocation);
  if (apcRef->GetFileObject() == nullptr) {
    CABCTX_REFUSE_UNKNOWN(EBADF, u"CabCompressionContext::DoFciWrite(): No file object has the handle 0x%p open! ",
                          hf);
    return static_cast<UINT>(-1);
  }
  const UINT uResult = apcRef->GetFileObject()->WriteCabFile(hf, memory, cb, err);
  apcRef->ReleaseObject();
  return uResult;
}

int CabCompressionContext::DoFciClose(INT_PTR hf, int* err) {
  X_DEBUG_MSG(DebugMessageCategories(), u"File 0x%p", hf);
  // -1 is what a failed open returns, and no file object has it as a handle. Leaving early avoids
  // a lookup that would add a second message to m_csErrorLocation and hide the real cause.
  if (hf == -1) {
    X_DEBUG_MSG(DebugMessageCategories(),
                u"Invalid handle passed. Not even bothering to try to 'close' it. Returning -1.");
    return -1;
  }
  std::unique_ptr<CabFileObjectRef> apcRef = m_oFileObjectManager.GetCabAbstractFile(hf, &m_csErrorLocation);
  if (apcRef->GetFileObject() == nullptr) {
    CABCTX_REFUSE_UNKNOWN(EBADF, u"CabCompressionContext::DoFciClose(): No file object has the handle 0x%p open! ",
                          hf);
    return -1;
  }
  const int iResult = apcRef->GetFileObject()->CloseCabFile(hf, err);
  apcRef->ReleaseObject();
  return iResult;
}

LONG CabCompressionContext::DoFciSeek(INT_PTR hf, LONG dist, int seektype, int* err) {
  X_DEBUG_MSG(DebugMessageCategories(), u"File 0x%p, %ld, 0x%x", hf, dist, seektype);
  std::unique_ptr<CabFileObjectRef> apcRef = m_oFileObjectManager.GetCabAbstractFile(hf, &m_csErrorLocation);
  if (apcRef->GetFileObject() == nullptr) {
    CABCTX_REFUSE_UNKNOWN(EBADF, u"CabCompressionContext::DoFciSeek(): No file object has the handle 0x%p open! ",
                          hf);
    return -1;
  }
  // The result is the file object's answer as it stands, so -1 from it reaches the library as a
  // failed seek.
  const LONG lResult = apcRef->GetFileObject()->SeekCabFile(hf, dist, seektype, err);
  apcRef->ReleaseObject();
  return lResult;
}

int CabCompressionContext::DoFciDelete(LPSTR pszFile, int* err) {
  X_DEBUG_MSG(DebugMessageCategories(), u"File: '%S'", pszFile);
  std::unique_ptr<CabFileObjectRef> apcRef = m_oFileObjectManager.GetCabAbstractFile(pszFile, &m_csErrorLocation);
  if (apcRef->GetFileObject() == nullptr) {
    CABCTX_REFUSE_UNKNOWN(ENOENT, u"CabCompressionContext::DoFciDelete(): No file object is registered as '%S'! ",
                          pszFile);
    return -1;
  }
  const int iResult = apcRef->GetFileObject()->DeleteCabFile(err);
  apcRef->ReleaseObject();
  // The registry entry goes last, after the reference to the object has been released, because the
  // object may be owned by the registry and end with its entry. This is also why the result was
  // saved first. The entry is removed even when DeleteCabFile reports a failure.
  m_oFileObjectManager.ReleaseCabAbstractFile(pszFile);
  return iResult;
}

BOOL CabCompressionContext::DoFciGetTempFile(char* pszTempName, int cbTempName) {
  X_DEBUG_MSG(DebugMessageCategories(), u"maxlen=%ld", cbTempName);
  // GetTempCabFile is a member function, so some file object is needed to call it on. This one
  // serves for nothing else and goes at the end of the call. The files it makes live in memory, so
  // the library's temporary data does not reach the disk.
  CabBufferAsFile cDummyFile(CXString(u"dummyfile"), &m_csErrorLocation);
  std::unique_ptr<CabAbstractFile> apcTempFile = cDummyFile.GetTempCabFile(pszTempName, cbTempName);
  if (!apcTempFile) return FALSE;
  // Registered before returning, because the library will next ask to open the file by the name
  // placed in pszTempName. The true argument hands ownership to the registry. Should registering
  // throw, apcTempFile still holds the object and frees it.
  m_oFileObjectManager.DoAddCabAbstractFile(*apcTempFile, true);
  apcTempFile.release();  // the registry owns it now
  return TRUE;
}

BOOL CabCompressionContext::DoFciGetNextCabinet(PCCAB pccab, ULONG cbPrevCab) {
  // The library asks for a next cabinet when the current one would pass its size limit. FALSE ends
  // the compression if the call comes all the same.
  X_ASSERT(false,
           u"This method should never be called. The cabinet size is large enough to encompass anything we might "
           u"want to compress!");
  return FALSE;
}

INT_PTR CabCompressionContext::DoFciGetOpenInfo(LPSTR pszName, USHORT* pdate, USHORT* ptime, USHORT* pattribs,
                                                int* err) {
  X_DEBUG_MSG(DebugMessageCategories(), u"File: '%S'", pszName);
  std::unique_ptr<CabFileObjectRef> apcRef = m_oFileObjectManager.GetCabAbstractFile(pszName, &m_csErrorLocation);
  if (apcRef->GetFileObject() == nullptr) {
    CABCTX_REFUSE_UNKNOWN(ENOENT,
                          u"CabCompressionContext::DoFciGetOpenInfo(): No file object is registered as '%S'! ",
                          pszName);
    return -1;
  }
  // This opens the input as well as reporting its date, time and attributes. The handle returned
  // is the one the library later passes to DoFciRead and DoFciClose.
  const INT_PTR hf = apcRef->GetFileObject()->GetOpenInfo(pdate, ptime, pattribs, err);
  apcRef->ReleaseObject();
  return hf;
}

LONG CabCompressionContext::DoFciGetStatus(UINT typeStatus, ULONG cb1, ULONG cb2) {
  LPCWSTR pszType = u"Unknown status!";
  if (typeStatus == statusFile) pszType = u"statusFile";
  if (typeStatus == statusFolder) pszType = u"statusFolder";
  if (typeStatus == statusCabinet) pszType = u"statusCabinet";
  X_DEBUG_MSG(DebugMessageCategories(), u"File: '%s', %lu, %lu", pszType, cb1, cb2);
  switch (typeStatus) {
    case statusFile:
      X_DEBUG_MSG(DebugMessageCategories(),
                  u"FCI is compressing data blocks into a folder. Read %ld bytes. Compressed %ld bytes.", cb2, cb1);
      return 0;
    case statusFolder:
      X_DEBUG_MSG(DebugMessageCategories(), u"FCI is copying a folder to a cabinet. Copied %ld out of %ld bytes.",
                  cb1, cb2);
      return 0;
    case statusCabinet:
      X_DEBUG_MSG(DebugMessageCategories(),
                  u"FCI is writing a completed cabinet. Estimated cabinet size was %ld bytes compared to actual of "
                  u"%ld bytes.",
                  cb1, cb2);
      // For this status the library takes the result as the size of the cabinet, so the actual
      // size is returned unchanged. It fits a LONG because the cabinet limit is 0x7FFFFFFF.
      return static_cast<LONG>(cb2);
    default:
      // An unknown status does not stop the compression. The note shows up only if the current
      // step fails later on, since a successful step empties m_csErrorLocation.
      m_csErrorLocation += OrdanUtilities::SafeFormatString(
          u"CabCompressionContext::DoFciGetStatus(): Unrecognized type status %ld! Ignoring it. ", typeStatus);
      X_DEBUG_MSG(DebugMessageCategories(), u"%s", m_csErrorLocation.GetLpcwstr());
      return 0;
  }
}

#undef ORDAN_FILE_CATEGORIES
