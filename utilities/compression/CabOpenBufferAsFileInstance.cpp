#define ORDAN_FILE_CATEGORIES DebugMessageCategories::compress
#include "CabOpenBufferAsFileInstance.h"

#include "OrdanDebugMsg.h"

CabOpenBufferAsFileInstance::CabOpenBufferAsFileInstance(INT_PTR hf)
    : CabAbstractOpenFileInstance(hf), m_lPosition(0) {
  X_DEBUG_MSG(DebugMessageCategories(), u"File: 0x%p", hf);
}

CabOpenBufferAsFileInstance::~CabOpenBufferAsFileInstance() = default;

std::unique_ptr<CabAbstractOpenFileInstance> CabOpenBufferAsFileInstance::Clone() const {
  return std::make_unique<CabOpenBufferAsFileInstance>(GetFileHandle());
}

bool CabOpenBufferAsFileInstance::IsEqual(const CabAbstractOpenFileInstance& krcOther) const {
  const auto* kpcOther = dynamic_cast<const CabOpenBufferAsFileInstance*>(&krcOther);
  return kpcOther != nullptr && kpcOther->GetFileHandle() == GetFileHandle() &&
         kpcOther->m_lPosition == m_lPosition;
}

void CabOpenBufferAsFileInstance::Dump() const {
  X_DEBUG_MSG(DebugMessageCategories(), u"Seek position: %ld", m_lPosition);
  CabAbstractOpenFileInstance::Dump();
}

#undef ORDAN_FILE_CATEGORIES
