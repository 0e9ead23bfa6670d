#pragma once
// A cabinet file object together with whether its holder owns it. Copying or
// destroying the pair deletes nothing: whoever drops a pair that owns its
// object deletes the object first (ReleaseObject).
class CabAbstractFile;

#include "ToolbaseExport.h"

class TOOLBASE_API CabFileObjectRef {
 public:
  CabFileObjectRef(CabAbstractFile* pcFileObject, bool fOwns) : m_pcFileObject(pcFileObject), m_fOwns(fOwns) {}

  CabAbstractFile* GetFileObject() const { return m_pcFileObject; }
  bool IsOwner() const { return m_fOwns; }
  // Deletes the object when the pair owns it, and forgets it either way.
  void ReleaseObject();

 private:
  CabAbstractFile* m_pcFileObject;
  bool m_fOwns;
};
