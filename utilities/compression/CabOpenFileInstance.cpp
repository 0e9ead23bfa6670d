#define ORDAN_FILE_CATEGORIES DebugMessageCategories::compress
#include "CabOpenFileInstance.h"

#include "OrdanDebugMsg.h"

CabOpenFileInstance::CabOpenFileInstance(INT_PTR hf) : CabAbstractOpenFileInstance(hf) {
  X_DEBUG_MSG(DebugMessageCategories(), u"File: 0x%p", hf);
}

CabOpenFileInstance::~CabOpenFileInstance() = default;

std::unique_ptr<CabAbstractOpenFileInstance> CabOpenFileInstance::Clone() const {
  return std::make_unique<CabOpenFileInstance>(GetFileHandle());
}

bool CabOpenFileInstance::IsEqual(const CabAbstractOpenFileInstance& krcOther) const {
  return dynamic_cast<const CabOpenFileInstance*>(&krcOther) != nullptr &&
         krcOther.GetFileHandle() == GetFileHandle();
}

void CabOpenFileInstance::Dump() const {
  X_DEBUG_MSG(DebugMessageCategories(), u"CabOpenFileInstance::Dump()");
  CabAbstractOpenFileInstance::Dump();
}

#undef ORDAN_FILE_CATEGORIES
