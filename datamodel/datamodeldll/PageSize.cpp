#include "PageSize.h"

#include "OrdanAssert.h"
#include "PageSizeDictionary.h"
#include "PageSizeDictionaryEntry.h"
#include "ValueId.h"

namespace {

const ValueId& NeutralValueId() {
  static const ValueId koValue(DataModelIds::VAL_UNSPECIFIED);
  return koValue;
}
const Dimension& NeutralDimension() {
  static const Dimension koDimension;
  return koDimension;
}
const CXString& NeutralText() {
  static const CXString kcs;
  return kcs;
}

}  // namespace

// Each operation makes its own checks, so that a report names the operation
// called.
#define PAGESIZE_CHECK_ENTRY_() X_ASSERT(m_kpoPageSizeDictionaryEntry != 0)
#define PAGESIZE_CHECK_DICTIONARY_AND_ENTRY_() \
  X_ASSERT(m_poPageSizeDictionary != 0);       \
  X_ASSERT(m_kpoPageSizeDictionaryEntry != 0)

const ValueId& PageSize::GetValueId() const {
  PAGESIZE_CHECK_ENTRY_();
  return m_kpoPageSizeDictionaryEntry != nullptr ? m_kpoPageSizeDictionaryEntry->GetValueId() : NeutralValueId();
}

const CXString PageSize::GetDefaultDisplayString() const {
  PAGESIZE_CHECK_ENTRY_();
  return m_kpoPageSizeDictionaryEntry != nullptr ? m_kpoPageSizeDictionaryEntry->GetDefaultDisplayString()
                                                 : NeutralText();
}

const CXString PageSize::GetDisplayString() const {
  PAGESIZE_CHECK_ENTRY_();
  if (m_kpoPageSizeDictionaryEntry == nullptr) return NeutralText();
  if (!m_kpoPageSizeDictionaryEntry->GetOverrideDisplayString().IsEmpty())
    return m_kpoPageSizeDictionaryEntry->GetOverrideDisplayString();
  if (!m_kpoPageSizeDictionaryEntry->GetMsFormName().IsEmpty()) return m_kpoPageSizeDictionaryEntry->GetMsFormName();
  return m_kpoPageSizeDictionaryEntry->GetDefaultDisplayString();
}

const Dimension& PageSize::GetWidth() const {
  PAGESIZE_CHECK_ENTRY_();
  return m_kpoPageSizeDictionaryEntry != nullptr ? m_kpoPageSizeDictionaryEntry->GetWidth() : NeutralDimension();
}

const Dimension& PageSize::GetLength() const {
  PAGESIZE_CHECK_ENTRY_();
  return m_kpoPageSizeDictionaryEntry != nullptr ? m_kpoPageSizeDictionaryEntry->GetLength() : NeutralDimension();
}

const ValueId& PageSize::GetDisplayUnits() const {
  PAGESIZE_CHECK_ENTRY_();
  return m_kpoPageSizeDictionaryEntry != nullptr ? m_kpoPageSizeDictionaryEntry->GetDisplayUnits() : NeutralValueId();
}

int PageSize::GetMsId() const {
  PAGESIZE_CHECK_ENTRY_();
  return m_kpoPageSizeDictionaryEntry != nullptr ? m_kpoPageSizeDictionaryEntry->GetMsId() : 0;
}

const CXString& PageSize::GetMsFormName() const {
  PAGESIZE_CHECK_ENTRY_();
  return m_kpoPageSizeDictionaryEntry != nullptr ? m_kpoPageSizeDictionaryEntry->GetMsFormName() : NeutralText();
}

const CXString& PageSize::GetMsPageMediaSizeOptionName() const {
  PAGESIZE_CHECK_ENTRY_();
  return m_kpoPageSizeDictionaryEntry != nullptr ? m_kpoPageSizeDictionaryEntry->GetMsPageMediaSizeOptionName()
                                                 : NeutralText();
}

bool PageSize::IsPredefinedMsOptionName() const {
  PAGESIZE_CHECK_ENTRY_();
  return m_kpoPageSizeDictionaryEntry != nullptr && m_kpoPageSizeDictionaryEntry->IsPredefinedMsOptionName();
}

DataModelIds::PageSizeTypeEnum PageSize::GetType() const {
  PAGESIZE_CHECK_ENTRY_();
  return m_kpoPageSizeDictionaryEntry != nullptr ? m_kpoPageSizeDictionaryEntry->GetType()
                                                 : DataModelIds::PAGE_SIZE_TYPE_PRIVATE;
}

const CXString PageSize::GetAdobeNameString() const {
  PAGESIZE_CHECK_ENTRY_();
  return m_kpoPageSizeDictionaryEntry != nullptr ? m_kpoPageSizeDictionaryEntry->GetAdobeNameString() : NeutralText();
}

void PageSize::GetMargins(Dimension& ro1, Dimension& ro2, Dimension& ro3, Dimension& ro4) const {
  PAGESIZE_CHECK_DICTIONARY_AND_ENTRY_();
  if (!HasDictionaryAndEntry()) {
    ro1 = ro2 = ro3 = ro4 = NeutralDimension();
    return;
  }
  m_kpoPageSizeDictionaryEntry->GetMargins(ro1, ro2, ro3, ro4);
  Dimension aoDefaults[4];
  m_poPageSizeDictionary->GetDefaultMargins(aoDefaults[0], aoDefaults[1], aoDefaults[2], aoDefaults[3]);
  const Dimension& kroMarker = m_poPageSizeDictionary->GetInitialMarginValue();
  Dimension* const apo[4] = {&ro1, &ro2, &ro3, &ro4};
  for (int i = 0; i < 4; ++i)
    if (*apo[i] == kroMarker) *apo[i] = aoDefaults[i];
}

CXString PageSize::GetDumpDisplayString(bool fVerbose) const {
  PAGESIZE_CHECK_ENTRY_();
  const ValueId& kroValue =
      m_kpoPageSizeDictionaryEntry != nullptr ? m_kpoPageSizeDictionaryEntry->GetValueId() : NeutralValueId();
  return CXString::FormatString(u"PageSize: %s", kroValue.GetDumpDisplayString(fVerbose).GetLpcwstr());
}

void PageSize::SetDimensions(const Dimension& kroWidth, const Dimension& kroLength) {
  PAGESIZE_CHECK_DICTIONARY_AND_ENTRY_();
  if (HasDictionaryAndEntry()) m_poPageSizeDictionary->SetDimensions(*m_kpoPageSizeDictionaryEntry, kroWidth, kroLength);
}

void PageSize::SetDisplayUnits(const ValueId& kroUnits) {
  PAGESIZE_CHECK_DICTIONARY_AND_ENTRY_();
  if (HasDictionaryAndEntry()) m_poPageSizeDictionary->SetDisplayUnits(*m_kpoPageSizeDictionaryEntry, kroUnits);
}

void PageSize::SetOverrideDisplayString(const CXString& krcs) {
  PAGESIZE_CHECK_DICTIONARY_AND_ENTRY_();
  if (HasDictionaryAndEntry()) m_poPageSizeDictionary->SetOverrideDisplayString(*m_kpoPageSizeDictionaryEntry, krcs);
}

void PageSize::SetMsId(int iMsId) {
  PAGESIZE_CHECK_DICTIONARY_AND_ENTRY_();
  if (HasDictionaryAndEntry()) m_poPageSizeDictionary->SetMsId(*m_kpoPageSizeDictionaryEntry, iMsId);
}

void PageSize::SetMsFormName(const CXString& krcs) {
  PAGESIZE_CHECK_DICTIONARY_AND_ENTRY_();
  if (HasDictionaryAndEntry()) m_poPageSizeDictionary->SetMsFormName(*m_kpoPageSizeDictionaryEntry, krcs);
}

void PageSize::SetMargins(const Dimension& kro1, const Dimension& kro2, const Dimension& kro3, const Dimension& kro4) {
  PAGESIZE_CHECK_DICTIONARY_AND_ENTRY_();
  if (HasDictionaryAndEntry()) m_poPageSizeDictionary->SetMargins(*m_kpoPageSizeDictionaryEntry, kro1, kro2, kro3, kro4);
}

void PageSize::SetType(DataModelIds::PageSizeTypeEnum eType) {
  PAGESIZE_CHECK_DICTIONARY_AND_ENTRY_();
  if (HasDictionaryAndEntry()) m_poPageSizeDictionary->SetPageSizeType(*m_kpoPageSizeDictionaryEntry, eType);
}

bool PageSize::operator==(const PageSize& kroOther) const {
  if (m_kpoPageSizeDictionaryEntry == kroOther.m_kpoPageSizeDictionaryEntry) return true;
  if (m_kpoPageSizeDictionaryEntry == nullptr || kroOther.m_kpoPageSizeDictionaryEntry == nullptr) return false;
  return m_kpoPageSizeDictionaryEntry->GetValueId().GetValueEnum() ==
         kroOther.m_kpoPageSizeDictionaryEntry->GetValueId().GetValueEnum();
}

bool PageSize::operator<(const PageSize& kroOther) const {
  if (kroOther.m_kpoPageSizeDictionaryEntry == nullptr) return false;
  if (m_kpoPageSizeDictionaryEntry == nullptr) return true;
  return m_kpoPageSizeDictionaryEntry->GetValueId().GetValueEnum() <
         kroOther.m_kpoPageSizeDictionaryEntry->GetValueId().GetValueEnum();
}

#undef PAGESIZE_CHECK_ENTRY_
#undef PAGESIZE_CHECK_DICTIONARY_AND_ENTRY_
