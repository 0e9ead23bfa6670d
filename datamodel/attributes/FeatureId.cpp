/*
 * Resolves a feature number or name to its entry in the calling thread's feature dictionary and
 * answers questions about the feature from that entry. A FeatureId is identified by its number; it
 * also caches the entry, stamped with the serial number of the dictionary it came from, and
 * GetEntry renews the pair when the stamp does not match. CreateNewFeature adds entries at run
 * time, drawing numbers from two static counters, linking features that share values and calling
 * itself for a context feature. The last methods go between a parent and its context feature by
 * adding or cutting a name suffix.
 */
#include "FeatureId.h"

#include <utility>

#include "CoreDllPerThreadStorage.h"
#include "CriticalResource.h"
#include "ExceptionClasses.h"
#include "FeatureDictionary.h"
#include "FeatureEnumIndex.h"
#include "FeatureIdList.h"
#include "FeatureNameIndex.h"
#include "OrdanAssert.h"
#include "OwnedCriticalResource.h"
#include "PlatformThreads.h"
#include "QtsySyntax.h"
#include "UtcTime.h"
#include "ValueId.h"

namespace DM = DataModelIds;

// Shared by all threads, while dictionaries are per thread: a number drawn here is not drawn again
// elsewhere, so two threads creating features get different numbers from the counter. Numbers are
// not given back.
std::atomic<int32_t> FeatureId::m_sfeNextAvailableFeatureEnum{DM::FEAT_FIRST_DYNAMIC_ENUM_VALUE};
std::atomic<int32_t> FeatureId::m_sfeNextAvailablePrivateFeatureEnum{DM::FEAT_FIRST_DYNAMIC_PRIVATE_ENUM_VALUE};

// Takes the number without looking in the dictionary, so a FeatureId can exist before its entry
// does; CreateNewFeature depends on this. The range test excludes FEATURE_ENUMS_BASE itself and
// includes FEAT_LAST_DYNAMIC_ENUM_VALUE.
FeatureId::FeatureId(DM::tagFeatureEnum eFeature) : SettingId(AIDTE_FEATURE), m_eFeature(eFeature) {
  X_ASSERT_AS(((DM::FEATURE_ENUMS_BASE < m_eFeature) && (m_eFeature <= DM::FEAT_LAST_DYNAMIC_ENUM_VALUE)),
              "((FEATURE_ENUMS_BASE < m_eFeature) && (m_eFeature <= FEAT_LAST_DYNAMIC_ENUM_VALUE))",
              u"The enum value used to construct this FeatureId (%ld) appears to be out of range (%ld - %ld; "
              u"FEATURE_ENUMS_BASE+1 - FEAT_LAST_DYNAMIC_ENUM_VALUE).",
              static_cast<LONG>(m_eFeature), static_cast<LONG>(1),
              static_cast<LONG>(DM::FEAT_LAST_DYNAMIC_ENUM_VALUE));
}

FeatureId::FeatureId(const CXString& krcsName) : SettingId(AIDTE_FEATURE), m_eFeature(DM::FEAT_ANY) {
  FeatureDictionary* poDictionary = GetFeatureDictionaryInstance();
  // The entry found by name is kept, stamped with the serial number of the dictionary that
  // supplied it, so the first getter needs no second look-up by number.
  m_poEntry = &poDictionary->GetFeatureNameIndex()->GetEntryRef(krcsName);
  m_ullEntryDictionarySerial = poDictionary->GetSerialNumber();
  m_eFeature = m_poEntry->GetFeatureEnum();
}

// Pointer and serial number must travel together. A copy used where another dictionary is current
// then fails the serial test in GetEntry and is looked up again, instead of following a pointer
// into the first dictionary.
FeatureId& FeatureId::operator=(const FeatureId& kroOther) {
  if (this != &kroOther) {
    m_eFeature = kroOther.m_eFeature;
    m_poEntry = kroOther.m_poEntry;
    m_ullEntryDictionarySerial = kroOther.m_ullEntryDictionarySerial;
  }
  return *this;
}

void FeatureId::swap(FeatureId& roOther) {
  std::swap(m_eFeature, roOther.m_eFeature);
  std::swap(m_poEntry, roOther.m_poEntry);
  std::swap(m_ullEntryDictionarySerial, roOther.m_ullEntryDictionarySerial);
}

FeatureId::~FeatureId() = default;

// The dictionary belongs to the calling thread. A feature made by CreateNewFeature is therefore
// entered in this thread's dictionary, and look-ups on another thread consult their own.
FeatureDictionary* FeatureId::GetFeatureDictionaryInstance() {
  return CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObjectWorker()->GetFeatureDictionary();
}

// Returns the cached entry while its serial number matches the current dictionary; otherwise looks
// the feature up by number and restamps the cache. For example, an entry cached under serial 3 is
// not dereferenced when the dictionary in use has serial 4. The test must come before the pointer
// is used, because the entry may belong to a different dictionary. The cache is written in a const
// method without a lock, so one FeatureId object must not be used by two threads at once.
const FeatureDictionaryEntry& FeatureId::GetEntry() const {
  FeatureDictionary* poDictionary = GetFeatureDictionaryInstance();
  if (m_poEntry != nullptr && m_ullEntryDictionarySerial == poDictionary->GetSerialNumber()) return *m_poEntry;
  m_poEntry = &poDictionary->GetFeatureEnumIndex()->GetEntryRefByNumber(m_eFeature);
  m_ullEntryDictionarySerial = poDictionary->GetSerialNumber();
  return *m_poEntry;
}

OdqUniquePtr<AttributeId> FeatureId::Clone() const { return OdqUniquePtr<AttributeId>(new FeatureId(*this)); }
OdqUniquePtr<SettingId> FeatureId::CloneSettingId() const { return OdqUniquePtr<SettingId>(new FeatureId(*this)); }

bool FeatureId::IsEqual(const AttributeId& kroOther) const {
  return kroOther.GetAttributeIdType() == AIDTE_FEATURE && static_cast<const FeatureId&>(kroOther).m_eFeature == m_eFeature;
}

bool FeatureId::IsEqualWithWildcards(const AttributeId& kroOther) const {
  if (kroOther.GetAttributeIdType() != AIDTE_FEATURE) return false;
  const DM::tagFeatureEnum eOther = static_cast<const FeatureId&>(kroOther).m_eFeature;
  return eOther == DM::FEAT_ANY || m_eFeature == DM::FEAT_ANY || eOther == m_eFeature;
}

// One-sided form: FEAT_ANY in kroOther matches this feature, while FEAT_ANY in this object matches
// just FEAT_ANY. Swapping the operands can change the answer.
bool FeatureId::IsEqualWithWildcardsOnlyOnRight(const AttributeId& kroOther) const {
  if (kroOther.GetAttributeIdType() != AIDTE_FEATURE) return false;
  const DM::tagFeatureEnum eOther = static_cast<const FeatureId&>(kroOther).m_eFeature;
  return eOther == DM::FEAT_ANY || eOther == m_eFeature;
}

// Ids of different kinds are left to KindLessThan; within this kind the number decides, so names
// do not affect the order.
bool FeatureId::LessThan(const AttributeId& kroOther) const {
  if (kroOther.GetAttributeIdType() != AIDTE_FEATURE) return KindLessThan(kroOther);
  return m_eFeature < static_cast<const FeatureId&>(kroOther).m_eFeature;
}

CXString FeatureId::GetDumpDisplayString(bool fDetail) const {
  // The short form prints just the number and needs no dictionary entry, so it also works for a
  // number that has none.
  if (!fDetail) return CXString::FormatString(u"Feat=%ld (0x%lx)", static_cast<LONG>(m_eFeature), static_cast<LONG>(m_eFeature));
  CXString csName;
  if (m_eFeature == DM::FEAT_ANY) {
    csName = u"any";
  } else if (m_eFeature == DM::FEAT_JOB) {
    csName = u"job-level";
  } else {
    csName = GetUniqueName();
  }
  return CXString::FormatString(u"Feat='%s' %ld (0x%lx)", csName.GetLpcwstr(), static_cast<LONG>(m_eFeature),
                                static_cast<LONG>(m_eFeature));
}

const AttributeId& FeatureId::GetAttributeId() const { return GetEntry().GetLeafAttributeId(); }
AttributeValue::AttributeValueEnum FeatureId::GetSyntax() const { return GetEntry().GetSyntax(); }
const NestedAttributeId& FeatureId::GetNestedAttributeId() const { return GetEntry(); }
const CXString& FeatureId::GetUniqueName() const { return GetEntry().GetUniqueFeatureName(); }
AttributeValue::AttributeValueEnum FeatureId::GetUniqueSyntax() const { return GetEntry().GetUniqueSyntax(); }
DM::QtsyDefinedFlagEnum FeatureId::GetQtsyDefinedFlagEnum() const { return GetEntry().GetQtsyDefinedFlagEnum(); }
const QtsySyntax& FeatureId::GetQtsySyntax() const { return GetEntry().GetQtsySyntax(); }
const CXString& FeatureId::GetUniqueNameForDefaults() const { return GetEntry().GetUniqueFeatureNameForDefaults(); }
const CXString& FeatureId::GetFeatureLeafName() const { return GetEntry().GetFeatureLeafName(); }
const FeatureIdList& FeatureId::GetFeaturesWithSameValues() const { return GetEntry().GetFeaturesWithSameValues(); }
const CXString& FeatureId::GetDisplayString() const { return GetEntry().GetDisplayString(); }
bool FeatureId::IsListOfValuesParentFeature() const { return GetEntry().IsListOfValuesParentFeature(); }

// Each getter reads one policy slot and casts the stored number to its enum. The cast accepts any
// number, so Enum and Index must be paired correctly by hand; a wrong pair would compile and
// return a value of the wrong meaning.
#define FEATURE_POLICY_GETTER(Getter, Enum, Index) \
  DM::Enum FeatureId::Getter() const { return static_cast<DM::Enum>(GetEntry().GetPolicy(FeatureDictionaryEntry::Index)); }
FEATURE_POLICY_GETTER(GetMode, DataModelModeEnum, P_MODE)
FEATURE_POLICY_GETTER(GetCapabilitySourceEnum, CapabilitySourceEnum, P_CAPABILITY_SOURCE)
FEATURE_POLICY_GETTER(GetRequiredPolicyEnum, RequiredPolicyEnum, P_REQUIRED)
FEATURE_POLICY_GETTER(GetImmutablePolicyEnum, ImmutablePolicyEnum, P_IMMUTABLE)
FEATURE_POLICY_GETTER(GetStatusFlagEnum, StatusFlagEnum, P_STATUS)
FEATURE_POLICY_GETTER(GetJtkfParticipationEnum, JtkfParticipationEnum, P_JTKF)
FEATURE_POLICY_GETTER(GetCodeDrivenFlagEnum, CodeDrivenFlagEnum, P_CODE_DRIVEN)
FEATURE_POLICY_GETTER(GetDevmodeParticipationEnum, DevmodeParticipationEnum, P_DEVMODE)
FEATURE_POLICY_GETTER(GetSavedSettingsParticipationEnum, SavedSettingsParticipationEnum, P_SAVED_SETTINGS)
FEATURE_POLICY_GETTER(GetDefaultSettingsParticipationEnum, DefaultSettingsParticipationEnum, P_DEFAULT_SETTINGS)
FEATURE_POLICY_GETTER(GetDriverDefaultsParticipationEnum, DriverDefaultsParticipationEnum, P_DRIVER_DEFAULTS)
FEATURE_POLICY_GETTER(GetStockListParticipateEnum, StockListParticipateEnum, P_STOCK_LIST)
FEATURE_POLICY_GETTER(GetCapabilitiesValidationPolicyEnum, CapabilitiesValidationPolicyEnum, P_CAPABILITIES_VALIDATION)
FEATURE_POLICY_GETTER(GetStateOnlyFlagEnum, StateOnlyFlagEnum, P_STATE_ONLY)
FEATURE_POLICY_GETTER(GetParentTypeEnum, ParentTypeEnum, P_PARENT_TYPE)
FEATURE_POLICY_GETTER(GetXxxDefaultFlagEnum, XxxDefaultFlagEnum, P_XXX_DEFAULT)
#undef FEATURE_POLICY_GETTER

bool FeatureId::IsContextParentFeature() const {
  // Of the four parent types that GetDebugDisplayStringForParentType lists, E_NOT_A_PARENT is the
  // one that gives false. A context feature itself, E_QTSY_XXX_CONTEXT_PARENT, also counts as a
  // parent here, unlike in CreateNewFeature.
  const DM::ParentTypeEnum e = GetParentTypeEnum();
  return e == DM::E_UNMANAGED_CONTEXT_PARENT || e == DM::E_MANAGED_CONTEXT_PARENT || e == DM::E_QTSY_XXX_CONTEXT_PARENT;
}

bool FeatureId::AreDynamicallyGeneratedValuesAllowed() const {
  const AttributeValue::AttributeValueEnum e = GetSyntax();
  return e == AttributeValue::AVTE_OPTION || e == AttributeValue::AVTE_STRING;
}

AttributeValue::AttributeValueEnum FeatureId::GetDynamicallyGeneratedValueSyntax() const {
  // Callers must have had true from AreDynamicallyGeneratedValuesAllowed; the result is then
  // AVTE_OPTION or AVTE_STRING.
  X_ASSERT((AreDynamicallyGeneratedValuesAllowed()),
           u"This method must not be called for a feature (%s) that does not support dynamically generated values! "
           u"Should have checked AreDynamicallyGeneratedValuesAllowed() result first.",
           GetDumpDisplayString(true).GetLpcwstr());
  return GetSyntax();
}

const FeatureId& FeatureId::GetFeatureIdRef(DM::tagFeatureEnum eFeature) {
  return GetFeatureDictionaryInstance()->GetFeatureEnumIndex()->GetEntryRefByNumber(eFeature).GetFeatureIdRef();
}

bool FeatureId::IsListOfValuesParentFeature(DM::tagFeatureEnum eFeature) {
  return GetFeatureDictionaryInstance()->GetFeatureEnumIndex()->GetEntryRefByNumber(eFeature).IsListOfValuesParentFeature();
}

AttributeValue::AttributeValueEnum FeatureId::GetUniqueSyntax(DM::tagFeatureEnum eFeature) {
  return GetFeatureDictionaryInstance()->GetFeatureEnumIndex()->GetEntryRefByNumber(eFeature).GetUniqueSyntax();
}

bool FeatureId::DoesFeatureIdExist(const CXString& krcsName) {
  return GetFeatureDictionaryInstance()->GetFeatureNameIndex()->FindEntry(krcsName) != nullptr;
}

// Answers existence and fetches the feature in one look-up. roFeature is left untouched when the
// name is unknown; on success entry, serial number and number are set together, so the next getter
// can use the cached entry.
bool FeatureId::FindFeatureId(const CXString& krcsName, FeatureId& roFeature) {
  FeatureDictionary* poDictionary = GetFeatureDictionaryInstance();
  const FeatureDictionaryEntry* kpoEntry = poDictionary->GetFeatureNameIndex()->FindEntry(krcsName);
  if (kpoEntry == nullptr) return false;
  roFeature.m_poEntry = kpoEntry;
  roFeature.m_ullEntryDictionarySerial = poDictionary->GetSerialNumber();
  roFeature.m_eFeature = kpoEntry->GetFeatureEnum();
  return true;
}

// Lighter than FindFeatureId: it asks the name index for the number alone and leaves the entry to
// be looked up when a getter needs it. roFeature is assigned only on success.
bool FeatureId::FindFeatureNumber(const CXString& krcsName, FeatureId& roFeature) {
  DM::tagFeatureEnum eFeature = DM::FEAT_ANY;
  if (!GetFeatureDictionaryInstance()->GetFeatureNameIndex()->FindFeatureNumber(krcsName, eFeature)) return false;
  roFeature = FeatureId(eFeature);
  return true;
}

bool FeatureId::DoesFeatureIdExist(DM::tagFeatureEnum eFeature) {
  // A number offered for a row of the table exists; its entry is not made.
  return GetFeatureDictionaryInstance()->GetFeatureEnumIndex()->HasKey(eFeature);
}

bool FeatureId::IsDeprecatedFeature(DM::tagFeatureEnum eFeature) {
  return GetFeatureDictionaryInstance()->IsDeprecatedFeature(eFeature);
}

const FeatureId& FeatureId::GetConstantFeatureId(DM::tagFeatureEnum eFeature) {
  return CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObjectWorker()->GetConstantFeatureId(eFeature);
}

const CXString& FeatureId::GetFeatureEnumDumpString(DM::tagFeatureEnum, bool) {
  static const CXString kcsEmpty;
  return kcsEmpty;
}

DM::tagFeatureEnum FeatureId::GetFeatureEnumFromSymbolString(const CXString&, bool) {
  // The symbol table is never filled; the look-up holds its lock all the same.
  static CriticalResource m_soStringMapResource;
  OwnedCriticalResource oLock(m_soStringMapResource);
  return DM::FEATURE_ENUMS_BASE;
}

CXString FeatureId::GetQtsyDisplayStringForFeatureList(const std::vector<FeatureId>& krvFeatures) {
  CXString csResult;
  for (const FeatureId& f : krvFeatures) {
    // The separator goes in front of a text once the result has content, so an empty list gives an
    // empty string and three features a, b and c give "a, b, c".
    if (!csResult.IsEmpty()) csResult += u", ";
    csResult += f.GetAsQtsyString();
  }
  return csResult;
}

CXString FeatureId::GetVectorOfFeaturesDumpDisplayString(const std::vector<FeatureId>& krvFeatures) {
  CXString csResult;
  for (const FeatureId& f : krvFeatures) {
    if (!csResult.IsEmpty()) csResult += u", ";
    // The short dump form is used, so listing features needs no dictionary entries.
    csResult += f.GetDumpDisplayString(false);
  }
  return csResult;
}

namespace {

struct PolicyName {
  int32_t nValue;
  const char16_t* pszName;
};

template <size_t N>
CXString DecodePolicy(int32_t nValue, const PolicyName (&kaoNames)[N], const char16_t* pszTypeWord,
                      const char16_t* pszFunctionWord) {
  for (const PolicyName& o : kaoNames)
    if (o.nValue == nValue) return CXString(o.pszName);
  // The two words are spliced into the format string itself, so they must not contain a percent
  // sign; the number fills both placeholders, once in decimal and once in hexadecimal. Should the
  // report return, the caller gets "UNKNOWN!" rather than an empty text.
  CXString csFormat = CXString(u"Unrecognized ") + pszTypeWord + u" value of %ld (0x%lx). You may need to update " +
                      pszFunctionWord + u"() with a recently added enum value.";
  X_UNREACHABLE(csFormat.GetLpcwstr(), static_cast<LONG>(nValue), static_cast<LONG>(nValue));
  return CXString(u"UNKNOWN!");
}

}  // namespace

// Each use defines one decoder with its own static table, which is initialised once and reused.
// The variable arguments carry the table rows, so a new enumerator needs a row here or
// DecodePolicy reports it as unrecognized.
#define POLICY_DECODER(Function, Enum, TypeWord, FunctionWord, ...)                \
  CXString FeatureId::Function(DM::Enum e) {                                      \
    static const PolicyName kaoNames[] = {__VA_ARGS__};                           \
    return DecodePolicy(static_cast<int32_t>(e), kaoNames, TypeWord, FunctionWord); \
  }
// Builds a row from one enumerator, so value and text cannot drift apart: N(E_IS_STATUS) gives the
// value DM::E_IS_STATUS and the text "E_IS_STATUS". The empty u literal in front makes the joined
// literal UTF-16.
#define N(x) {DM::x, u"" #x}
POLICY_DECODER(GetDebugDisplayStringForMode, DataModelModeEnum, u"DataModelModeEnum", u"GetDebugDisplayStringForMode",
               N(DM_MODE_DOCUMENT), N(DM_MODE_DEVICE), N(DM_MODE_DOC_AND_DEVICE))
POLICY_DECODER(GetDebugDisplayStringForCapabilitySource, CapabilitySourceEnum, u"CapabilitySourceEnumType",
               u"GetDebugDisplayStringForCapabilitySource", N(E_CAPSOURCE_DEVICE), N(E_CAPSOURCE_OTHER))
POLICY_DECODER(GetDebugDisplayStringForQtsyDefinedFlag, QtsyDefinedFlagEnum, u"QtsyDefinedFlagEnumType",
               u"GetDebugDisplayStringForQtsyDefinedFlag", N(E_IS_QTSY_DEFINED), N(E_NOT_QTSY_DEFINED))
POLICY_DECODER(GetDebugDisplayStringForRequired, RequiredPolicyEnum, u"RequiredPolicyEnumType",
               u"GetDebugDisplayStringForRequired", N(E_REQUIRED_ALWAYS), N(E_REQUIRED_NEVER), N(E_REQUIRED_MAYBE))
POLICY_DECODER(GetDebugDisplayStringForMutability, ImmutablePolicyEnum, u"ImmutablePolicyEnumType",
               u"GetDebugDisplayStringForMutability", N(E_IMMUTABLE_NEVER), N(E_IMMUTABLE_ALWAYS), N(E_IMMUTABLE_MAYBE))
POLICY_DECODER(GetDebugDisplayStringForStatus, StatusFlagEnum, u"StatusFlagEnumType", u"GetDebugDisplayStringForStatus",
               N(E_IS_STATUS), N(E_NOT_STATUS))
POLICY_DECODER(GetDebugDisplayStringForJtkfCapable, JtkfParticipationEnum, u"JtkfParticipationEnumType",
               u"GetDebugDisplayStringForJtkfCapable", N(E_Jtkf_NO_PARTICIPATION), N(E_Jtkf_PRINT_ONLY),
               N(E_Jtkf_EXPORT_ONLY), N(E_Jtkf_IMPORT_ONLY), N(E_Jtkf_PRINT_AND_EXPORT_ONLY),
               N(E_Jtkf_PRINT_AND_IMPORT_ONLY), N(E_Jtkf_EXPORT_AND_IMPORT_ONLY), N(E_Jtkf_PRINT_EXPORT_AND_IMPORT))
POLICY_DECODER(GetDebugDisplayStringForCodeDriven, CodeDrivenFlagEnum, u"CodeDrivenFlagEnumType",
               u"GetDebugDisplayStringForCodeDriven", N(E_IS_CODE_DRIVEN), N(E_NOT_CODE_DRIVEN))
POLICY_DECODER(GetDebugDisplayStringForDevModeParticipation, DevmodeParticipationEnum, u"DevmodeParticipationEnumType",
               u"GetDebugDisplayStringForSaveInDevMode", N(E_DEVMODE_SAVE_AND_LOAD), N(E_DEVMODE_NO_PARTICIPATION),
               N(E_DEVMODE_SAVE_ONLY), N(E_DEVMODE_LOAD_ONLY))
POLICY_DECODER(GetDebugDisplayStringForSavedSettingsParticipation, SavedSettingsParticipationEnum,
               u"SavedSettingsParticipationEnumType", u"GetDebugDisplayStringForSavedSettingsParticipation",
               N(E_SAVED_SETTINGS_SAVE_AND_LOAD), N(E_SAVED_SETTINGS_NO_PARTICIPATION), N(E_SAVED_SETTINGS_SAVE_ONLY),
               N(E_SAVED_SETTINGS_LOAD_ONLY))
POLICY_DECODER(GetDebugDisplayStringForDefaultSettingsParticipation, DefaultSettingsParticipationEnum,
               u"DefaultSettingsParticipationEnumType", u"GetDebugDisplayStringForDefaujltSettingsParticipation",
               N(E_DEFAULT_SETTINGS_SAVE_AND_LOAD), N(E_DEFAULT_SETTINGS_NO_PARTICIPATION),
               N(E_DEFAULT_SETTINGS_SAVE_ONLY), N(E_DEFAULT_SETTINGS_LOAD_ONLY))
POLICY_DECODER(GetDebugDisplayStringForDriverDefaults, DriverDefaultsParticipationEnum,
               u"DriverDefaultsParticipationEnumType", u"GetDebugDisplayStringForDriverDefaults",
               N(E_DRIVER_DEFAULTS_FULL_PARTICIPATION), N(E_DRIVER_DEFAULTS_NO_PARTICIPATION))
POLICY_DECODER(GetDebugDisplayStringForStockListParticipate, StockListParticipateEnum, u"StockListParticipateEnumType",
               u"GetDebugDisplayStringForStockListParticipate", N(E_STOCK_LIST_NO_PARTICIPATION),
               N(E_STOCK_LIST_USER_ONLY), N(E_STOCK_LIST_PRINTER_ONLY), N(E_STOCK_LIST_ANY), N(E_STOCK_LIST_ANY_IF_PARENT),
               N(E_STOCK_LIST_ANY_IF_PARENT_OR_PRINTER))
POLICY_DECODER(GetDebugDisplayStringForValidateCapabilities, CapabilitiesValidationPolicyEnum,
               u"CapabilitiesValidationPolicyEnumType", u"GetDebugDisplayStringForValidateCapabilities",
               N(E_CAPABILITIES_NOT_VALIDATED), N(E_CAPABILITIES_FULLY_VALIDATED),
               N(E_CAPABILITIES_FULLY_VALIDATED_IF_IN_EFFECTIVE_COL), N(E_CAPABILITIES_ONLY_CHILDREN_VALIDATED),
               N(E_CAPABILITIES_ALL_BUT_VALUE_VALIDATED))
POLICY_DECODER(GetDebugDisplayStringForKindOfFeature, StateOnlyFlagEnum, u"StateOnlyFlagEnumType",
               u"GetDebugDisplayStringForKindOfFeature", N(E_NOT_STATE_ONLY), N(E_IS_STATE_ONLY))
POLICY_DECODER(GetDebugDisplayStringForParentType, ParentTypeEnum, u"ParentTypeEnumType",
               u"GetDebugDisplayStringForParentType", N(E_NOT_A_PARENT), N(E_UNMANAGED_CONTEXT_PARENT),
               N(E_MANAGED_CONTEXT_PARENT), N(E_QTSY_XXX_CONTEXT_PARENT))
POLICY_DECODER(GetDebugDisplayStringForDefaultName, XxxDefaultFlagEnum, u"XxxDefaultFlagEnumType",
               u"GetDebugDisplayStringForDefaultName", N(E_DOES_NOT_HAVE_XXX_DEFAULT), N(E_HAS_XXX_DEFAULT))
#undef N
#undef POLICY_DECODER

void* FeatureId::operator new(size_t size) {
  // Must name the same pool as operator delete. Objects made with new, such as those from Clone,
  // pass through here; those on the stack or inside a vector do not.
  return CoreDllPerThreadStorage::AllocateFromPool(CoreDllPerThreadStorage::POOL_FEATUREID, size);
}

void FeatureId::operator delete(void* pBlock, size_t size) {
  CoreDllPerThreadStorage::ReturnToPool(CoreDllPerThreadStorage::POOL_FEATUREID, pBlock, size);
}

// ---------------------------------------------------------------------------
// Features made at run time and context features.
// ---------------------------------------------------------------------------

namespace {

const CXString& ContextSuffix() {
  static const CXString kcsSuffix(u"-context");
  return kcsSuffix;
}
// Must equal the length of the suffix text: the hyphen plus the seven letters of "context" make 8.
// NameWithoutContextSuffix cuts by this count.
constexpr int kcchContextSuffix = 8;

bool InPublicDynamicRange(int32_t n) {
  return n >= DM::FEAT_FIRST_DYNAMIC_ENUM_VALUE && n < DM::PRIVATE_FEATURE_ENUMS_BASE;
}

// Supplies the default when CreateNewFeature is given EQTSY_NO_MORE_ENUMS as syntax; AVTE_OPTION,
// for example, becomes EQTSY_KEYWORD. A value type missing from the switch is reported and, if the
// report returns, treated as a keyword.
QtsySyntax QtsySyntaxForSyntax(AttributeValue::AttributeValueEnum eSyntax) {
  switch (eSyntax) {
    case AttributeValue::AVTE_OPTION:
      return QtsySyntax::EQTSY_KEYWORD;
    case AttributeValue::AVTE_INTEGER:
      return QtsySyntax::EQTSY_INTEGER;
    case AttributeValue::AVTE_DIMENSION:
      return QtsySyntax::EQTSY_DIMENSION;
    case AttributeValue::AVTE_STRING:
      return QtsySyntax::EQTSY_TEXT;
    case AttributeValue::AVTE_BOOLEAN:
      return QtsySyntax::EQTSY_BOOLEAN;
    case AttributeValue::AVTE_RANGEOFINTEGER:
      return QtsySyntax::EQTSY_RANGE;
    case AttributeValue::AVTE_RANGEOFDIMENSION:
      return QtsySyntax::EQTSY_RANGEOFDIMENSION;
    case AttributeValue::AVTE_RESOLUTION:
      return QtsySyntax::EQTSY_RESOLUTION;
    case AttributeValue::AVTE_LISTOFVALUES:
      return QtsySyntax::EQTSY_1SETOF;
    case AttributeValue::AVTE_LISTOFATTRIBUTES:
      return QtsySyntax::EQTSY_COLLECTION;
    case AttributeValue::AVTE_BYTES:
      return QtsySyntax::EQTSY_OCTETSTRING;
    case AttributeValue::AVTE_DATETIME:
      return QtsySyntax::EQTSY_DATETIME;
    default:
      break;
  }
  X_UNREACHABLE(u"The type of AttributeValue (%s) is not currently handled by this method.",
                AttributeValue::GetDebugDisplayString(eSyntax).GetLpcwstr());
  return QtsySyntax::EQTSY_KEYWORD;
}

}  // namespace

const CXString& FeatureId::GetQtsyContextFeatureSuffix() { return ContextSuffix(); }

// Draws the next number from the public or the private sequence. fetch_add returns the old value
// and advances the counter in one step, so concurrent callers get different numbers. A public
// request that finds its range used up is reported and then served from the private sequence, so a
// caller must look at the number, not at fPrivate, to know which range it got.
DM::tagFeatureEnum FeatureId::GenerateUniqueFeatureEnum(bool fPrivate) {
  if (!fPrivate) {
    const int32_t feNewFeatureEnum = m_sfeNextAvailableFeatureEnum.fetch_add(1);
    if (InPublicDynamicRange(feNewFeatureEnum)) return static_cast<DM::tagFeatureEnum>(feNewFeatureEnum);
    X_ASSERT_AS((static_cast<unsigned int>(feNewFeatureEnum) < DM::PRIVATE_FEATURE_ENUMS_BASE),
                "(static_cast<unsigned int>(feNewFeatureEnum) < PRIVATE_FEATURE_ENUMS_BASE)",
                u"The next FeatureEnum value in the dynamic enum value sequence (%ld) overlaps with an enum "
                u"in use for the "
                u"private features (starting at %ld). Have we already allocated %ld dynamic feature enums? "
                u"Allocating a "
                u"dynamic private feature enum value instead!",
                static_cast<LONG>(feNewFeatureEnum), static_cast<LONG>(DM::PRIVATE_FEATURE_ENUMS_BASE),
                static_cast<LONG>(824));
  }
  const int32_t feNewPrivateFeatureEnum = m_sfeNextAvailablePrivateFeatureEnum.fetch_add(1);
  // Here the end is inclusive: FEAT_LAST_DYNAMIC_ENUM_VALUE is the last number handed out, and the
  // call after it throws.
  if (feNewPrivateFeatureEnum <= DM::FEAT_LAST_DYNAMIC_ENUM_VALUE) return static_cast<DM::tagFeatureEnum>(feNewPrivateFeatureEnum);
  // The sequence is spent: a further number would be a value number.
  X_THROW(ExceptionIndexOutOfBounds,
          u"The next FeatureEnum value in the private dynamic enum value sequence (%ld) exceeds the range of allowed "
          u"FeatureEnum values (ends at %ld). Have we already allocated %ld dynamic feature enums? No feature is created.",
          static_cast<LONG>(feNewPrivateFeatureEnum), static_cast<LONG>(DM::FEAT_LAST_DYNAMIC_ENUM_VALUE),
          static_cast<LONG>(2524));
}

// Makes a feature in this thread's dictionary, in an order that matters: refuse duplicates and bad
// numbers, work out syntax and value group, draw numbers, add the entry, link the group, then make
// the context feature. A refusal by the first checks leaves dictionary and counters unchanged.
// With the new name "tray" and E_MANAGED_CONTEXT_PARENT, for instance, the result is two entries,
// "tray" and "tray-context", and the id of "tray" is returned.
FeatureId FeatureId::CreateNewFeature(
    const CXString& krcsName, AttributeValue::AttributeValueEnum eSyntax, DM::DataModelModeEnum eMode,
    DM::CapabilitySourceEnum eCapabilitySource, DM::QtsyDefinedFlagEnum eQtsyDefined, DM::RequiredPolicyEnum eRequired,
    DM::ImmutablePolicyEnum eImmutable, DM::StatusFlagEnum eStatus, DM::JtkfParticipationEnum eJtkf,
    DM::CodeDrivenFlagEnum eCodeDriven, DM::DevmodeParticipationEnum eDevmode,
    DM::SavedSettingsParticipationEnum eSavedSettings, DM::DefaultSettingsParticipationEnum eDefaultSettings,
    DM::DriverDefaultsParticipationEnum eDriverDefaults, DM::StockListParticipateEnum eStockList,
    DM::CapabilitiesValidationPolicyEnum eValidation, DM::StateOnlyFlagEnum eStateOnly, DM::ParentTypeEnum eParentType,
    DM::XxxDefaultFlagEnum eXxxDefault, const FeatureIdList& kroSameValues, const QtsySyntax& kroQtsySyntax,
    DM::tagFeatureEnum eFeatureToUse, const CXString* kpcsDisplayString) {
  FeatureDictionary* poDictionary = GetFeatureDictionaryInstance();
  auto creationText = [poDictionary] { return poDictionary->GetCreationTime().GetDumpDisplayString(true); };
  if (DoesFeatureIdExist(krcsName)) {
    X_THROW(ExceptionDuplicateDictionaryIndexEntry,
            u"Duplicate FeatureDictionary entry for feature '%s'.\r\n\r\nDictionary created at '%s' by thread "
            u"0x%lx.\r\nCurrent time is '%s' and current thread is 0x%lx.",
            krcsName.GetLpcwstr(), creationText().GetLpcwstr(), poDictionary->GetCreationThreadId(),
            UtcTime().GetDumpDisplayString(true).GetLpcwstr(), GetCurrentThreadId());
  }
  // FEAT_ANY asks for a number from the sequence; any other value is the caller's own choice and
  // has to pass both tests below.
  if (eFeatureToUse != DM::FEAT_ANY) {
    if (!((DM::FEAT_FIRST_DYNAMIC_ENUM_VALUE <= eFeatureToUse) && (eFeatureToUse <= DM::FEAT_LAST_DYNAMIC_ENUM_VALUE))) {
      // A number outside the run-time ranges would shadow a built-in feature
      // or a value: refused.
      X_THROW(ExceptionIndexOutOfBounds,
              u"The provided enum value for the new FeatureId (%ld, 0x%lx) appears to be out of range (%ld - %ld; "
              u"FEAT_FIRST_DYNAMIC_ENUM_VALUE - FEAT_LAST_DYNAMIC_ENUM_VALUE).",
              static_cast<LONG>(eFeatureToUse), static_cast<LONG>(eFeatureToUse),
              static_cast<LONG>(DM::FEAT_FIRST_DYNAMIC_ENUM_VALUE), static_cast<LONG>(DM::FEAT_LAST_DYNAMIC_ENUM_VALUE));
    }
    if (DoesFeatureIdExist(eFeatureToUse)) {
      X_THROW(ExceptionDuplicateDictionaryIndexEntry,
              u"A FeatureDictionary entry already exists with the provided enum value of %ld (0x%lx). It's used by "
              u"feature '%s'.\r\n\r\nDictionary created at '%s' by thread 0x%lx.\r\nCurrent time is '%s' and current "
              u"thread is 0x%lx.",
              static_cast<LONG>(eFeatureToUse), static_cast<LONG>(eFeatureToUse),
              FeatureId(eFeatureToUse).GetDumpDisplayString(true).GetLpcwstr(), creationText().GetLpcwstr(),
              poDictionary->GetCreationThreadId(), UtcTime().GetDumpDisplayString(true).GetLpcwstr(),
              GetCurrentThreadId());
    }
  }

  const QtsySyntax oQtsySyntax =
      kroQtsySyntax.GetSyntaxEnum() == QtsySyntax::EQTSY_NO_MORE_ENUMS ? QtsySyntaxForSyntax(eSyntax) : kroQtsySyntax;
  // The new feature joins the group of the first listed feature.
  FeatureIdList oSameValues;
  // Only the first listed feature is read; the others in the group come from its own list, and it
  // is then added itself, since the new feature must share with it too. If A is listed and A
  // shares with B, the group becomes B, A.
  if (kroSameValues.GetNumberOfFeatures() != 0) {
    const FeatureId oFirst = kroSameValues.GetFeature(0);
    oSameValues = oFirst.GetFeaturesWithSameValues();
    oSameValues.AddFeature(oFirst);
  }

  // Everything that can refuse has been asked; only now are numbers taken,
  // the context feature's included, so that a spent sequence makes neither.
  const DM::tagFeatureEnum eNew = eFeatureToUse == DM::FEAT_ANY ? GenerateUniqueFeatureEnum(false) : eFeatureToUse;
  // E_QTSY_XXX_CONTEXT_PARENT is not counted, which ends the recursion: the nested call for
  // "tray-context" has that type and makes no further context feature.
  const bool fContextParent = eParentType == DM::E_UNMANAGED_CONTEXT_PARENT || eParentType == DM::E_MANAGED_CONTEXT_PARENT;
  const CXString csQtsyContextFeature = fContextParent ? krcsName + ContextSuffix() : CXString();
  const bool fMakeContext = fContextParent && !DoesFeatureIdExist(csQtsyContextFeature);
  // The range is chosen from the number obtained, so a parent that ended up among the private
  // numbers gets a private context feature as well. FEAT_ANY stands for no context feature to
  // make.
  const DM::tagFeatureEnum eContext =
      fMakeContext ? GenerateUniqueFeatureEnum(eNew >= DM::PRIVATE_FEATURE_ENUMS_BASE) : DM::FEAT_ANY;
  // Holds the number alone for now; its getters must wait until AddEntry has run.
  const FeatureId oNewFeature(eNew);
  std::unique_ptr<FeatureDictionaryEntry> apEntry(new FeatureDictionaryEntry(
      NestedAttributeId(eNew), eSyntax, eMode, eCapabilitySource, eQtsyDefined, eRequired, eImmutable, eStatus, eJtkf,
      eCodeDriven, eDevmode, eSavedSettings, eDefaultSettings, eDriverDefaults, eStockList, eValidation, eStateOnly,
      eParentType, eXxxDefault, oSameValues, oQtsySyntax, krcsName));
  // Has to happen before the entry is moved into the dictionary, as apEntry is empty afterwards.
  if (kpcsDisplayString != nullptr) apEntry->SetDisplayString(*kpcsDisplayString);
  // Ownership passes on here. The steps below read the new feature through its id and so need the
  // entry in place.
  poDictionary->GetDictionary().AddEntry(std::move(apEntry));

  // Sharing is recorded on both sides: the new entry already lists the group, and here each member
  // gets the new feature in its own list. With group B, A and new feature C, C lists B and A, B
  // gains C, and A gains C.
  if (oSameValues.GetNumberOfFeatures() != 0) {
    for (uint32_t i = 0; i < oSameValues.GetNumberOfFeatures(); ++i)
      oSameValues.GetFeature(i).ShareValuesWithANewFeature(oNewFeature);
    ValueId::ShareValuesBetweenTheseFeatures(oSameValues.GetFeature(0), oNewFeature);
  }

  // The feature itself has been added by now; a context feature that was already there is kept and
  // reported, not replaced.
  if (fContextParent && !fMakeContext) {
    X_ASSERT_AS((!FeatureId::DoesFeatureIdExist(csQtsyContextFeature)),
                "(!FeatureId::DoesFeatureIdExist( csQtsyContextFeature ))",
                u"A QTSY context feature, %s, is already in the FeatureDictionary, but we just created the "
                u"corresponding %s feature to go with it! Did you misspell one of the names? The features "
                u"should have "
                u"unique names in the form xxx and xxx%s.",
                csQtsyContextFeature.GetLpcwstr(), oNewFeature.GetDumpDisplayString(true).GetLpcwstr(),
                ContextSuffix().GetLpcwstr());
  } else if (fMakeContext) {
    // Mode and capability source are copied from the new feature through its fresh entry. "kvnd-"
    // anywhere in the name, not just at its start, gives E_NOT_QTSY_DEFINED. The default-settings
    // policy follows the number range: a private parent's context feature takes no part. The
    // number drawn above goes in as eFeatureToUse, so the nested call tests it for range and
    // duplicates and draws none itself.
    CreateNewFeature(csQtsyContextFeature, AttributeValue::AVTE_LISTOFATTRIBUTES, oNewFeature.GetMode(),
                     oNewFeature.GetCapabilitySourceEnum(),
                     csQtsyContextFeature.Find(u"kvnd-") >= 0 ? DM::E_NOT_QTSY_DEFINED : DM::E_IS_QTSY_DEFINED,
                     DM::E_REQUIRED_NEVER, DM::E_IMMUTABLE_MAYBE, DM::E_NOT_STATUS, DM::E_Jtkf_NO_PARTICIPATION,
                     DM::E_NOT_CODE_DRIVEN, DM::E_DEVMODE_NO_PARTICIPATION, DM::E_SAVED_SETTINGS_NO_PARTICIPATION,
                     eNew >= DM::PRIVATE_FEATURE_ENUMS_BASE ? DM::E_DEFAULT_SETTINGS_NO_PARTICIPATION
                                                            : DM::E_DEFAULT_SETTINGS_SAVE_AND_LOAD,
                     DM::E_DRIVER_DEFAULTS_NO_PARTICIPATION, DM::E_STOCK_LIST_NO_PARTICIPATION,
                     DM::E_CAPABILITIES_ONLY_CHILDREN_VALIDATED, DM::E_NOT_STATE_ONLY, DM::E_QTSY_XXX_CONTEXT_PARENT,
                     DM::E_DOES_NOT_HAVE_XXX_DEFAULT, FeatureIdList(), QtsySyntax(QtsySyntax::EQTSY_COLLECTION), eContext);
  }
  return oNewFeature;
}

// The entry is read as const, so the change is made in a copy and applied through
// ChangeNonKeyValuesInEntry; number and name stay the same. The early return makes a repeated call
// for the same feature do nothing.
void FeatureId::ShareValuesWithANewFeature(const FeatureId& kroNewFeature) const {
  const FeatureDictionaryEntry& kroEntry = GetEntry();
  if (kroEntry.GetFeaturesWithSameValues().IsFeatureInList(kroNewFeature)) return;
  FeatureDictionaryEntry oCopy(kroEntry);
  oCopy.GetFeaturesWithSameValues().AddFeature(kroNewFeature);
  GetFeatureDictionaryInstance()->GetDictionary().ChangeNonKeyValuesInEntry(kroEntry, oCopy);
}

// Goes from parent to context feature by name. A non-parent and a context feature both give an
// empty pointer without a report, while a parent whose context feature is not in this thread's
// dictionary is reported first. The caller owns the result and must test it.
OdqUniquePtr<FeatureId> FeatureId::TryToGetCorrespondingContextFeature() const {
  const DM::ParentTypeEnum eParentType = GetParentTypeEnum();
  if (eParentType == DM::E_NOT_A_PARENT || eParentType == DM::E_QTSY_XXX_CONTEXT_PARENT) return OdqUniquePtr<FeatureId>();
  const CXString csName = GetUniqueName() + ContextSuffix();
  if (!DoesFeatureIdExist(csName)) {
    X_UNREACHABLE(u"The calculated context feature name, %s, for this feature (%s) doesn't exist in the "
                  u"FeatureDictionary. This should have been detected during dictionary validation and corrected by the "
                  u"developer.",
                  csName.GetLpcwstr(), GetDumpDisplayString(true).GetLpcwstr());
    return OdqUniquePtr<FeatureId>();
  }
  return OdqUniquePtr<FeatureId>(new FeatureId(csName));
}

namespace {

// The name without the context suffix, after a report when the suffix is not there.
CXString NameWithoutContextSuffix(const FeatureId& kroFeature) {
  const CXString& csQtsyContextFeatureName = kroFeature.GetUniqueName();
  X_ASSERT_AS((CXString::CXStringEqualsCXString(FeatureId::GetQtsyContextFeatureSuffix(),
                                                csQtsyContextFeatureName.Right(kcchContextSuffix))),
              "(FeatureId::GetQtsyContextFeatureSuffix() == csQtsyContextFeatureName.Right( "
              "suiSizeOfContextSuffix ))",
              u"This QTSY context feature does not have the expected suffix of %s: %s",
              FeatureId::GetQtsyContextFeatureSuffix().GetLpcwstr(),
              kroFeature.GetDumpDisplayString(true).GetLpcwstr());
  const int cchName = csQtsyContextFeatureName.GetLength();
  // A 12-character name such as "tray-context" keeps its first 4, "tray". A name of 8 characters
  // or fewer gives an empty string, so the count passed to Left is not negative. The cut goes by
  // length alone, whatever the check above found.
  return csQtsyContextFeatureName.Left(cchName > kcchContextSuffix ? cchName - kcchContextSuffix : 0);
}

}  // namespace

// Reverse of TryToGetCorrespondingContextFeature. A type other than E_QTSY_XXX_CONTEXT_PARENT
// gives an empty pointer quietly; a context feature whose parent is not in the dictionary is
// reported and then gives one too.
OdqUniquePtr<FeatureId> FeatureId::TryToGetParentFeatureCorrespondingToThisContextFeature() const {
  if (GetParentTypeEnum() != DM::E_QTSY_XXX_CONTEXT_PARENT) return OdqUniquePtr<FeatureId>();
  const CXString csParent = NameWithoutContextSuffix(*this);
  if (!DoesFeatureIdExist(csParent)) {
    X_UNREACHABLE(u"The calculated non-context parent feature name, %s, for this context feature (%s) doesn't exist in "
                  u"the FeatureDictionary. This should have been detected during dictionary validation and corrected "
                  u"by the developer.",
                  csParent.GetLpcwstr(), GetDumpDisplayString(true).GetLpcwstr());
    return OdqUniquePtr<FeatureId>();
  }
  return OdqUniquePtr<FeatureId>(new FeatureId(csParent));
}

// Works out the name alone and does not ask whether a feature of that name exists. A feature that
// is not a context feature is reported and, if the report returns, gets its own name back
// unchanged.
CXString FeatureId::GetUniqueNameForFeatureCorrespondingToThisQtsyContextFeature() const {
  const DM::ParentTypeEnum eParentType = GetParentTypeEnum();
  if (eParentType == DM::E_QTSY_XXX_CONTEXT_PARENT) return NameWithoutContextSuffix(*this);
  X_UNREACHABLE(u"The parent type (%s) of this feature (%s) is not what this method expects (%s)!",
                GetDebugDisplayStringForParentType(eParentType).GetLpcwstr(), GetDumpDisplayString(true).GetLpcwstr(),
                u"E_QTSY_XXX_CONTEXT_PARENT");
  return GetUniqueName();
}

// Adds the suffix for the two types that CreateNewFeature pairs with a context feature, so "tray"
// yields "tray-context". A context feature is reported and keeps its own name, which avoids a
// doubled suffix.
CXString FeatureId::GetUniqueNameForQtsyContextFeatureCorrespondingToThisFeature() const {
  const DM::ParentTypeEnum eParentType = GetParentTypeEnum();
  if (eParentType == DM::E_UNMANAGED_CONTEXT_PARENT || eParentType == DM::E_MANAGED_CONTEXT_PARENT)
    return GetUniqueName() + ContextSuffix();
  X_UNREACHABLE(u"The parent type (%s) of this feature (%s) is not what this method expects!",
                GetDebugDisplayStringForParentType(eParentType).GetLpcwstr(), GetDumpDisplayString(true).GetLpcwstr());
  return GetUniqueName();
}
