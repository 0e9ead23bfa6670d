#include "CabFileObjectRef.h"

#include "CabAbstractFile.h"

void CabFileObjectRef::ReleaseObject() {
  if (m_fOwns) delete m_pcFileObject;
  m_pcFileObject = nullptr;
  m_fOwns = false;
}
