#pragma once
// A disk file seen as a cabinet file. The handle is a C runtime descriptor;
// names are Windows-form paths in the ANSI code page, mapped to the host's
// file system as the platform maps every path. A CabFile serves only when it
// is registered with the file-object manager: names and handles that nobody
// registered are refused there, so cabinet data can never name a disk file.
#include <memory>

#include "CabAbstractFile.h"

class TOOLBASE_API CabFile : public CabAbstractFile {
 public:
  // The buffer size the narrow path and file name must fit, terminator included.
  static constexpr size_t kcbPathBuffer = 260;

  CabFile(const char* kpszPathAndFileName, CXString* pcsErrorLocation);
  CabFile(const CabAbstractOpenFileInstance& krcInstance, CXString* pcsErrorLocation);
  ~CabFile() override;

  UINT ReadCabFile(INT_PTR cfhFile, void* pvDestination, UINT cb, int* piError) override;
  UINT WriteCabFile(INT_PTR cfhFile, const void* kpvSource, UINT cb, int* piError) override;
  LONG SeekCabFile(INT_PTR cfhFile, LONG lDistance, int iSeekType, int* piError) override;
  int DeleteCabFile(int* piError) override;
  // A new name in a folder of this process's own (mode 0700), made with
  // mkstemp; the empty file is removed again so that the library creates it.
  std::unique_ptr<CabAbstractFile> GetTempCabFile(char* pszTempName, int cbTempName) override;
  INT_PTR GetOpenInfo(USHORT* pusDate, USHORT* pusTime, USHORT* pusAttributes, int* piError) override;
  void Dump() const override;

 protected:
  std::unique_ptr<CabAbstractOpenFileInstance> DoOpenCabFile(int iOpenFlags, int iPermissionMode,
                                                             int* piError) override;
  int DoCloseCabFile(INT_PTR cfhFile, int* piError) override;

 private:
  // The descriptor of a handle that this object has open; -1 otherwise.
  int CheckedDescriptor(INT_PTR cfhFile, int* piError);
};
