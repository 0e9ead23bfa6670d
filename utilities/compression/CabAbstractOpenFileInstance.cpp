#define ORDAN_FILE_CATEGORIES DebugMessageCategories::compress
#include "CabAbstractOpenFileInstance.h"

#include "OrdanDebugMsg.h"

CabAbstractOpenFileInstance::CabAbstractOpenFileInstance(INT_PTR hf) : m_hf(hf) {}

CabAbstractOpenFileInstance::~CabAbstractOpenFileInstance() = default;

void CabAbstractOpenFileInstance::Dump() const {
  X_DEBUG_MSG(DebugMessageCategories(), u"File Handle=0x%p", m_hf);
}

#undef ORDAN_FILE_CATEGORIES
