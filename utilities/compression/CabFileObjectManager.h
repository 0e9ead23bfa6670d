#pragma once
// The process-wide registry through which every callback of the cabinet
// library finds the file object for a name or a handle. Instances are counted
// handles on the one registry; the end of the last instance deletes the
// objects the registry owns and empties it.
//
// Only registered objects are ever served: a name or handle that nobody
// registered gets a reference without an object, and the callback fails, so
// no file is opened for a name taken from cabinet data. Every operation holds
// the registry's lock.
#include <cstddef>
#include <memory>

#include "CXString.h"
#include "CabFileObjectRef.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class CabAbstractFile;

class TOOLBASE_API CabFileObjectManager {
 public:
  CabFileObjectManager();
  ~CabFileObjectManager();
  CabFileObjectManager(const CabFileObjectManager&) = delete;
  CabFileObjectManager& operator=(const CabFileObjectManager&) = delete;

  // Never null; the object is null when nothing is registered for the name
  // (a null name is the empty name) or the handle. The error location is
  // kept for the interface and used by no registered object.
  std::unique_ptr<CabFileObjectRef> GetCabAbstractFile(const char* kpszPathAndFileName,
                                                       CXString* pcsErrorLocation);
  std::unique_ptr<CabFileObjectRef> GetCabAbstractFile(const INT_PTR& krcfhFile, CXString* pcsErrorLocation);
  void ReleaseCabAbstractFile(const char* kpszPathAndFileName);
  // Drops every entry of exactly this object (a context's own files when it
  // ends), deleting nothing.
  void RemoveCabAbstractFile(const CabAbstractFile& krcFileObject);
  void DoAddCabAbstractFile(CabAbstractFile& rcCabAbstractFileToAdd, bool fOwns);
  CabAbstractFile* FindCabAbstractFile(const CXString& krcsPathAndFileName) const;
  CabAbstractFile* FindCabAbstractFile(const INT_PTR& krcfhFile) const;
  CabAbstractFile* FindCabAbstractFile(const CabAbstractFile& krcFileObject) const;
  void Dump() const;

  static LONG GetInstanceCount();
  static size_t GetEntryCount();

 private:
  // Position of the first entry registered under exactly this name; the
  // entry count when there is none.
  size_t FindCabAbstractFileIterator(const CXString& krcsPathAndFileName) const;
};
