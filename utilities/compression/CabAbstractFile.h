#pragma once
// A file object behind the names and handles that the cabinet library uses
// in its file callbacks: its path and file name as the library sees it, one
// open instance per open handle, and error texts. Concrete objects are memory
// buffers (CabBufferAsFile) and disk files (CabFile).
//
// Failures are reported without exceptions: by the result (-1, all bits set
// or null), by a C runtime error number in the library's error cell, and by
// a text appended to the error target (the error location when one is set,
// else the object's own error details).
#include <cstddef>
#include <memory>
#include <vector>

#include "CXString.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class CabAbstractOpenFileInstance;

class TOOLBASE_API CabAbstractFile {
 public:
  // Size of the narrow buffers of the name without path and of the path.
  static constexpr size_t kcbNameBuffer = 256;

  virtual ~CabAbstractFile();

  virtual UINT ReadCabFile(INT_PTR cfhFile, void* pvDestination, UINT cb, int* piError) = 0;
  virtual UINT WriteCabFile(INT_PTR cfhFile, const void* kpvSource, UINT cb, int* piError) = 0;
  virtual LONG SeekCabFile(INT_PTR cfhFile, LONG lDistance, int iSeekType, int* piError) = 0;
  virtual int DeleteCabFile(int* piError) = 0;
  virtual std::unique_ptr<CabAbstractFile> GetTempCabFile(char* pszTempName, int cbTempName) = 0;
  virtual INT_PTR GetOpenInfo(USHORT* pusDate, USHORT* pusTime, USHORT* pusAttributes, int* piError) = 0;
  virtual void Dump() const;

  INT_PTR OpenCabFile(int iOpenFlags, int iPermissionMode, int* piError);
  int CloseCabFile(INT_PTR cfhFile, int* piError);
  void CloseAllFileHandles(int* piError);

  bool IsOpen() const;
  size_t GetOpenFileInstanceCount() const;
  bool IsOpenFileInstance(INT_PTR cfhFile) const;
  CabAbstractOpenFileInstance* GetOpenFileInstance(INT_PTR cfhFile) const;
  void RegisterOpenFileInstance(const CabAbstractOpenFileInstance& krcInstance);
  CXString GetOpenFileHandlesString() const;
  std::vector<INT_PTR> GetOpenFileHandles() const;

  bool SetPathAndFileName(const CXString& krcsPathAndFileName);
  void SetErrorLocation(CXString* pcsErrorLocation);
  // The object's own error details (not the error location).
  const CXString& GetErrorDetails() const { return m_csErrorDetails; }

  // Narrow forms in the ANSI code page, terminator included; false (with a
  // failed check) when a text that is not empty does not fit.
  bool GetPathAndFileName(char* pszBuffer, size_t cbBuffer) const;
  bool GetFileNameWithoutPath(char* pszBuffer) const;  // kcbNameBuffer bytes
  bool GetFilePath(char* pszBuffer) const;             // kcbNameBuffer bytes
  CXString GetPathAndFileName() const;
  CXString GetFileNameWithoutPath() const;
  CXString GetFilePath() const;

 protected:
  explicit CabAbstractFile(CXString* pcsErrorLocation);
  CabAbstractFile(const char* kpszPathAndFileName, CXString* pcsErrorLocation);
  CabAbstractFile(const CabAbstractOpenFileInstance& krcInstance, CXString* pcsErrorLocation);

  virtual std::unique_ptr<CabAbstractOpenFileInstance> DoOpenCabFile(int iOpenFlags, int iPermissionMode,
                                                                     int* piError) = 0;
  virtual int DoCloseCabFile(INT_PTR cfhFile, int* piError) = 0;

  // Every concrete destructor runs this first.
  void DoCommonDestroy();

  CXString& GetErrorTarget();
  const CXString& GetErrorTarget() const;
  CXString* GetErrorLocation() const { return m_pcsErrorLocation; }
  void AppendToErrorTarget(const CXString& krcsText);
  static void SetErrorCell(int* piError, int iValue) {
    if (piError != nullptr) *piError = iValue;
  }

 private:
  CabAbstractFile(const CabAbstractFile&) = delete;
  CabAbstractFile& operator=(const CabAbstractFile&) = delete;

  CXString m_csPathAndFileName;
  bool m_fCloseOnDestroy;
  std::vector<std::unique_ptr<CabAbstractOpenFileInstance>> m_vOpenInstances;
  CXString m_csErrorDetails;
  CXString* m_pcsErrorLocation;
};
