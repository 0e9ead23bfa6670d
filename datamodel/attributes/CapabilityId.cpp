#include "CapabilityId.h"

#include "CapabilityDictionary.h"
#include "CapabilityDictionaryEntry.h"
#include "CapabilityEnumAndTypeIndex.h"
#include "CapabilityEnumIndex.h"
#include "CapabilityNameIndex.h"
#include "CoreDllPerThreadStorage.h"
#include "FeatureDictionary.h"
#include "FeatureId.h"
#include "FeatureNameIndex.h"
#include "OrdanAssert.h"

namespace DM = DataModelIds;

namespace {

struct TypeWord {
  DM::CapabilityTypeEnum eType;
  const char16_t* pszWord;
};

// In the order the words are tried.
const TypeWord kaoTypeWords[] = {
    {DM::CAPTYPE_ANY, u"any"},
    {DM::CAPTYPE_INT_RANGE, u"range"},
    {DM::CAPTYPE_IS_SUPPORTED, u"is-supported"},
    {DM::CAPTYPE_LIST_OF_RANGES, u"list-of-ranges"},
    {DM::CAPTYPE_DIMENSION_RANGE, u"dimension-range"},
    {DM::CAPTYPE_SUPPORTED_FEATURES, u"features"},
    {DM::CAPTYPE_SUPPORTED_VALUES, u"values"},
    {DM::CAPTYPE_SUPPORTED_CHARS, u"characters"},
    {DM::CAPTYPE_REQUIRED_FEATURES, u"required"},
    {DM::CAPTYPE_USER_DEFINABLE, u"user-definable"},
};

const char16_t* const kapszTypeNames[] = {
    u"CAPTYPE_ANY",          u"CAPTYPE_INT_RANGE",         u"CAPTYPE_DIMENSION_RANGE", u"CAPTYPE_SUPPORTED_FEATURES",
    u"CAPTYPE_SUPPORTED_VALUES", u"CAPTYPE_SUPPORTED_CHARS", u"CAPTYPE_REQUIRED_FEATURES", u"CAPTYPE_USER_DEFINABLE",
    u"CAPTYPE_IS_SUPPORTED", u"CAPTYPE_LIST_OF_RANGES",    u"CAPTYPE_FEATURE_STATE",   u"CAPTYPE_OPTION_STATE",
    u"CAPTYPE_UNSPECIFIED_STATE", u"CAPTYPE_NO_MORE_ENUMS"};

}  // namespace

CapabilityDictionary* CapabilityId::GetCapabilityDictionaryInstance() {
  return CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObjectWorker()->GetCapabilityDictionary();
}

CapabilityId::CapabilityId(const CXString& krcsName) : SettingId(AIDTE_CAPABILITY) {
  const CapabilityId& kroId =
      GetCapabilityDictionaryInstance()->GetCapabilityNameIndex()->GetEntryRef(krcsName).GetUniqueCapabilityId();
  m_eFeature = kroId.m_eFeature;
  m_eType = kroId.m_eType;
}

CapabilityId::CapabilityId(const CXString& krcsFeatureName, const CXString& krcsTypeWord)
    : SettingId(AIDTE_CAPABILITY),
      m_eFeature(FeatureId(krcsFeatureName).GetFeatureEnum()),
      m_eType(GetCapabilityTypeFromString(krcsTypeWord)) {}

const CapabilityDictionaryEntry& CapabilityId::GetCapabilityDictionaryEntry() const {
  return GetCapabilityDictionaryInstance()->GetCapabilityEnumAndTypeIndex()->GetEntryRefByFeatureAndType(m_eFeature,
                                                                                                        m_eType);
}

bool CapabilityId::IsDynamicallyGeneratedAttributeId() const { return FeatureId(m_eFeature).IsDynamicallyGeneratedAttributeId(); }

CXString CapabilityId::GetAsQtsyString() const {
  X_UNREACHABLE(u"Not expecting this method to get called for this class. This would only happen if a CapabilityId were "
                u"assigned as an option value. Talk to Selvo if you see this come up.");
  return GetUniqueName();
}

OdqUniquePtr<AttributeId> CapabilityId::Clone() const { return OdqUniquePtr<AttributeId>(new CapabilityId(*this)); }
OdqUniquePtr<SettingId> CapabilityId::CloneSettingId() const { return OdqUniquePtr<SettingId>(new CapabilityId(*this)); }

bool CapabilityId::IsEqual(const AttributeId& kroOther) const {
  if (kroOther.GetAttributeIdType() != AIDTE_CAPABILITY) return false;
  const CapabilityId& o = static_cast<const CapabilityId&>(kroOther);
  return o.m_eFeature == m_eFeature && o.m_eType == m_eType;
}

bool CapabilityId::IsEqualWithWildcards(const AttributeId& kroOther) const {
  if (kroOther.GetAttributeIdType() != AIDTE_CAPABILITY) return false;
  const CapabilityId& o = static_cast<const CapabilityId&>(kroOther);
  return (o.m_eFeature == m_eFeature || o.m_eFeature == DM::FEAT_ANY || m_eFeature == DM::FEAT_ANY) &&
         (o.m_eType == m_eType || o.m_eType == DM::CAPTYPE_ANY || m_eType == DM::CAPTYPE_ANY);
}

bool CapabilityId::IsEqualWithWildcardsOnlyOnRight(const AttributeId& kroOther) const {
  if (kroOther.GetAttributeIdType() != AIDTE_CAPABILITY) return false;
  const CapabilityId& o = static_cast<const CapabilityId&>(kroOther);
  return (o.m_eFeature == m_eFeature || o.m_eFeature == DM::FEAT_ANY) && (o.m_eType == m_eType || o.m_eType == DM::CAPTYPE_ANY);
}

bool CapabilityId::LessThan(const AttributeId& kroOther) const {
  if (kroOther.GetAttributeIdType() != AIDTE_CAPABILITY) return KindLessThan(kroOther);
  const CapabilityId& o = static_cast<const CapabilityId&>(kroOther);
  if (m_eFeature != o.m_eFeature) return m_eFeature < o.m_eFeature;
  return m_eType < o.m_eType;
}

CXString CapabilityId::GetDumpDisplayString(bool fVerbose) const {
  CXString csFeaturePart;
  if (!fVerbose) {
    csFeaturePart = CXString::FormatString(u"%ld (0x%lx)", static_cast<LONG>(m_eFeature), static_cast<LONG>(m_eFeature));
  } else if (GetCapabilityDictionaryInstance()->DoesCapabilityExist(m_eFeature, m_eType)) {
    csFeaturePart = CXString::FormatString(u"'%s' %ld (0x%lx)", GetUniqueName().GetLpcwstr(), static_cast<LONG>(m_eFeature),
                                           static_cast<LONG>(m_eFeature));
  } else {
    csFeaturePart = FeatureId(m_eFeature).GetDumpDisplayString(true);
  }
  return CXString::FormatString(u"Cap=%s & %s (%ld / 0x%lx)", csFeaturePart.GetLpcwstr(),
                                GetCapTypeDebugDisplayString(m_eType).GetLpcwstr(), static_cast<LONG>(m_eType),
                                static_cast<LONG>(m_eType));
}

const AttributeId& CapabilityId::GetAttributeId() const { return GetCapabilityDictionaryEntry().GetLeafAttributeId(); }
AttributeValue::AttributeValueEnum CapabilityId::GetSyntax() const { return GetCapabilityDictionaryEntry().GetCapabilitySyntax(); }
const NestedAttributeId& CapabilityId::GetNestedAttributeId() const { return GetCapabilityDictionaryEntry(); }
const CXString& CapabilityId::GetUniqueName() const { return GetCapabilityDictionaryEntry().GetUniqueCapabilityName(); }
AttributeValue::AttributeValueEnum CapabilityId::GetUniqueSyntax() const { return GetCapabilityDictionaryEntry().GetUniqueSyntax(); }
DM::QtsyDefinedFlagEnum CapabilityId::GetQtsyDefinedFlagEnum() const { return GetCapabilityDictionaryEntry().GetQtsyDefinedFlagEnum(); }
const QtsySyntax& CapabilityId::GetQtsySyntax() const { return GetCapabilityDictionaryEntry().GetQtsySyntax(); }
bool CapabilityId::IsListOfValuesParentCapability() const { return GetCapabilityDictionaryEntry().IsListOfValuesParent(); }

FeatureId CapabilityId::GetFeatureId() const { return FeatureId(m_eFeature); }

CXString CapabilityId::GetCapabilityTypeString() const {
  for (const TypeWord& o : kaoTypeWords)
    if (o.eType == m_eType) return CXString(o.pszWord);
  X_UNREACHABLE(u"Unrecognized CapabilityTypeEnum of %ld (0x%lx). You may need to update GetCapabilityTypeString() with "
                u"a recently added derived class enum type.",
                static_cast<LONG>(m_eType), static_cast<LONG>(m_eType));
  return CXString(u"UNKNOWN!");
}

DM::CapabilityTypeEnum CapabilityId::GetCapabilityTypeFromString(const CXString& krcsTypeWord) {
  for (const TypeWord& o : kaoTypeWords)
    if (krcsTypeWord.Compare(o.pszWord) == 0) return o.eType;
  X_UNREACHABLE(u"Unrecognized capability type string of '%s'. You may need to update GetCapabilityTypeFromString() with "
                u"a recently added capability types.",
                krcsTypeWord.GetLpcwstr());
  // The end marker names no capability, so a later look-up fails plainly.
  return DM::CAPTYPE_NO_MORE_ENUMS;
}

CXString CapabilityId::GetCapTypeDebugDisplayString(DM::CapabilityTypeEnum eType) {
  if (eType >= DM::CAPTYPE_ANY && eType <= DM::CAPTYPE_NO_MORE_ENUMS) return CXString(kapszTypeNames[eType - DM::CAPTYPE_ANY]);
  X_UNREACHABLE(u"Unrecognized CapabilityTypeEnum of %ld (0x%lx). You may need to update GetCapTypeDebugDisplayString() "
                u"with a recently added derived class enum type.",
                static_cast<LONG>(eType), static_cast<LONG>(eType));
  return CXString(u"UNKNOWN!");
}

const CapabilityId& CapabilityId::GetCapabilityIdRef(DM::tagFeatureEnum eFeature, DM::CapabilityTypeEnum eType) {
  return GetCapabilityDictionaryInstance()
      ->GetCapabilityEnumAndTypeIndex()
      ->GetEntryRefByFeatureAndType(eFeature, eType)
      .GetUniqueCapabilityId();
}

bool CapabilityId::IsListOfValuesParentCapability(DM::tagFeatureEnum eFeature, DM::CapabilityTypeEnum eType) {
  return GetCapabilityDictionaryInstance()
      ->GetCapabilityEnumAndTypeIndex()
      ->GetEntryRefByFeatureAndType(eFeature, eType)
      .IsListOfValuesParent();
}

AttributeValue::AttributeValueEnum CapabilityId::GetUniqueSyntax(DM::tagFeatureEnum eFeature, DM::CapabilityTypeEnum eType) {
  return GetCapabilityDictionaryInstance()
      ->GetCapabilityEnumAndTypeIndex()
      ->GetEntryRefByFeatureAndType(eFeature, eType)
      .GetUniqueSyntax();
}

std::vector<DM::CapabilityTypeEnum> CapabilityId::GetCapabilityTypes(DM::tagFeatureEnum eFeature) {
  std::vector<DM::CapabilityTypeEnum> vTypes;
  GetCapabilityTypes(eFeature, vTypes);
  return vTypes;
}

void CapabilityId::GetCapabilityTypes(DM::tagFeatureEnum eFeature, std::vector<DM::CapabilityTypeEnum>& rvTypes) {
  GetCapabilityDictionaryInstance()->GetCapabilityTypes(eFeature, rvTypes);
}

bool CapabilityId::DoesCapabilityIdExist(const FeatureId& kroFeature, DM::CapabilityTypeEnum eType) {
  return GetCapabilityDictionaryInstance()->DoesCapabilityExist(kroFeature.GetFeatureEnum(), eType);
}

bool CapabilityId::DoesCapabilityIdExist(const CXString& krcsName) {
  return GetCapabilityDictionaryInstance()->GetCapabilityNameIndex()->FindEntry(krcsName) != nullptr;
}

bool CapabilityId::FindCapabilityId(const CXString& krcsName, CapabilityId& roCapability) {
  const CapabilityDictionaryEntry* kpoEntry =
      GetCapabilityDictionaryInstance()->GetCapabilityNameIndex()->FindEntry(krcsName);
  if (kpoEntry == nullptr) return false;
  const CapabilityId& kroId = kpoEntry->GetUniqueCapabilityId();
  roCapability.m_eFeature = kroId.m_eFeature;
  roCapability.m_eType = kroId.m_eType;
  return true;
}

CapabilityId& CapabilityId::GetConstantCapabilityId(DM::tagFeatureEnum eFeature, DM::CapabilityTypeEnum eType) {
  return CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObjectWorker()->GetConstantCapabilityId(eFeature, eType);
}

void CapabilityId::EnsureCapabilityIdsExistForFeature(const FeatureId& kroFeature) {
  GetCapabilityDictionaryInstance()->AnalyzeFeatureAndValidateSuggestOrCreateCapability(kroFeature);
}

void* CapabilityId::operator new(size_t size) {
  return CoreDllPerThreadStorage::AllocateFromPool(CoreDllPerThreadStorage::POOL_CAPABILITYID, size);
}

void CapabilityId::operator delete(void* pBlock, size_t size) {
  CoreDllPerThreadStorage::ReturnToPool(CoreDllPerThreadStorage::POOL_CAPABILITYID, pBlock, size);
}
