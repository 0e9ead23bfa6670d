#pragma once
// The common base of the cabinet compression and decompression contexts:
// the input and output file objects (registered with the file-object manager
// for the context's life), the library's error record and the error-location
// text into which both file objects write their failures.
#include "CXString.h"
#include "CabFileObjectManager.h"
#include "CabinetTypes.h"
#include "ToolbaseExport.h"

class CabAbstractFile;

class TOOLBASE_API CabContext {
 public:
  virtual ~CabContext();
  virtual void Dump();
  virtual CXString GetErrorCodeText(int iErrorCode) const = 0;
  // Whether the library's error code says its memory ran out.
  virtual bool IsAllocationFailure(int iErrorCode) const = 0;

  const CXString& GetErrorLocation() const { return m_csErrorLocation; }
  CXString GetErrorDescription() const;
  const ERF& GetErrorRecord() const { return m_erf; }

  // A cabinet-library call that returned FALSE: ExceptionCompression with the
  // error record and where it arose (std::bad_alloc when the library's memory
  // ran out, as every other allocation says it), or (tear-down, fThrow false)
  // a report.
  void FailLibraryCall(LPCWSTR pszCall, bool fThrow);

  // std::bad_alloc when the library's error record says its memory ran out.
  void ThrowIfOutOfMemory() const;

  // Copy a name form into a buffer of CabAbstractFile::kcbNameBuffer bytes;
  // ExceptionFileOperationCompression when it does not fit.
  static void GetNameWithoutPathFromFileObject(const CabAbstractFile& krcFileObject, char* pszBuffer,
                                               const CXString& krcsContext);
  static void GetPathFromFileObject(const CabAbstractFile& krcFileObject, char* pszBuffer,
                                    const CXString& krcsContext);
  static void GetPathAndNameFromFileObject(const CabAbstractFile& krcFileObject, char* pszBuffer,
                                           const CXString& krcsContext);

  // Memory for the library's contexts. Their work areas are a few large
  // blocks of the same sizes each time: freed, a few are kept for the
  // process and handed out again, so that a stream of small cabinets does
  // not grow and shrink the heap for each one. Null when out of memory.
  static void* AllocateWorkspace(ULONG cb);
  static void FreeWorkspace(void* pv);
  // How many freed blocks are kept now.
  static size_t KeptWorkspaceBlockCount();

 protected:
  CabContext(CabAbstractFile& rcInputFile, CabAbstractFile& rcOutputFile);
  CabContext(const CabContext&) = delete;
  CabContext& operator=(const CabContext&) = delete;

  // Inside a callback: an exception must not cross the library's frames. It
  // is reported into the error-location text and becomes the callback's
  // failure (EIO in the error cell where there is one).
  void AbsorbCallbackException(const char* kpszCallback, int* piError);

  CabAbstractFile* m_pcInputFile;
  CabAbstractFile* m_pcOutputFile;
  CabFileObjectManager m_oFileObjectManager;
  ERF m_erf;
  CXString m_csErrorLocation;
};
