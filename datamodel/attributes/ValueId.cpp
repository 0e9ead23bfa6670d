/*
 * Turns option value numbers into names, syntaxes and features, and creates new values at run
 * time. An object holds just the number; each question about it goes to the calling thread's
 * dictionary, by number or by the pair of feature and keyword. Look-up by text tries the existing
 * entries first and reaches CreateNewValueHelper only for features that allow generated values.
 * Creation and sharing both finish their duplicate checks before they change the dictionary.
 * Number generation uses one atomic counter for all threads, although the entries themselves are
 * per thread.
 */
#include "ValueId.h"

#include "CoreDllPerThreadStorage.h"
#include "ExceptionClasses.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "OrdanAssert.h"
#include "PlatformThreads.h"
#include "UtcTime.h"
#include "ValueDictionary.h"
#include "ValueDictionaryEntry.h"
#include "ValueEnumIndex.h"
#include "ValueFeatureEnumIndex.h"
#include "ValueNameIndex.h"

namespace DM = DataModelIds;

// Shared by all threads, so two threads creating values at the same time draw different numbers
// even though they fill separate dictionaries.
std::atomic<int32_t> ValueId::m_sveNextAvailableValueEnum{DM::VAL_FIRST_DYNAMIC_ENUM_VALUE};

// Asked anew on each call because the answer depends on the calling thread; a pointer kept in a
// static would mix the dictionaries of different threads.
ValueDictionary* ValueId::GetValueDictionaryInstance() {
  return CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObjectWorker()->GetValueDictionary();
}

// Uses the look-up that throws rather than FindEntry, so an unknown keyword ends construction and
// no half-made value is left.
ValueId::ValueId(const FeatureId& kroFeature, const CXString& krcsKeyword)
    : AttributeId(AIDTE_VALUE),
      m_eValue(GetValueDictionaryInstance()
                   ->GetValueNameIndex()
                   ->GetEntryRef(ValueNameKey{kroFeature.GetFeatureEnum(), krcsKeyword})
                   .GetValueEnum()) {}

const ValueDictionaryEntry& ValueId::GetValueDictionaryEntry() const {
  return GetValueDictionaryInstance()->GetValueEnumIndex()->GetEntryRef(m_eValue);
}

// The wildcard is answered before any look-up, so it needs no dictionary entry.
CXString ValueId::GetAsQtsyString() const { return IsWildcard() ? CXString() : GetValueName(); }

OdqUniquePtr<AttributeId> ValueId::Clone() const { return OdqUniquePtr<AttributeId>(new ValueId(m_eValue)); }

bool ValueId::IsEqual(const AttributeId& kroOther) const {
  return kroOther.GetAttributeIdType() == AIDTE_VALUE && static_cast<const ValueId&>(kroOther).m_eValue == m_eValue;
}

// A wildcard on either side matches. With this object unspecified and the other 7070 the result is
// true, whereas IsEqualWithWildcardsOnlyOnRight gives false for the same pair.
bool ValueId::IsEqualWithWildcards(const AttributeId& kroOther) const {
  if (kroOther.GetAttributeIdType() != AIDTE_VALUE) return false;
  const DM::tagValueEnum eOther = static_cast<const ValueId&>(kroOther).m_eValue;
  return eOther == DM::VAL_UNSPECIFIED || m_eValue == DM::VAL_UNSPECIFIED || eOther == m_eValue;
}

// Not symmetric: a wildcard in this object matches only another wildcard, so swapping the operands
// can change the result.
bool ValueId::IsEqualWithWildcardsOnlyOnRight(const AttributeId& kroOther) const {
  if (kroOther.GetAttributeIdType() != AIDTE_VALUE) return false;
  const DM::tagValueEnum eOther = static_cast<const ValueId&>(kroOther).m_eValue;
  return eOther == DM::VAL_UNSPECIFIED || eOther == m_eValue;
}

bool ValueId::LessThan(const AttributeId& kroOther) const {
  // Identifiers of another kind are ordered by kind; the cast below is valid only for AIDTE_VALUE.
  if (kroOther.GetAttributeIdType() != AIDTE_VALUE) return KindLessThan(kroOther);
  return m_eValue < static_cast<const ValueId&>(kroOther).m_eValue;
}

CXString ValueId::GetDumpDisplayString(bool fVerbose) const {
  const LONG lValue = static_cast<LONG>(m_eValue);
  // Fixed values in short form print from the number alone, for example "7070 (0x1b9e)", so this
  // path works even when the dictionary has no entry for them.
  if (m_eValue < DM::VAL_FIRST_DYNAMIC_ENUM_VALUE && !fVerbose)
    return CXString::FormatString(u"%ld (0x%lx)", lValue, lValue);
  CXString csName;
  // The first dynamic number also serves as a range boundary and may be printed before any value
  // has taken it. The existence test avoids the throwing name look-up in that case; other numbers
  // that get this far need an entry.
  if (m_eValue == DM::VAL_FIRST_DYNAMIC_ENUM_VALUE && !DoesValueIdExist(m_eValue)) {
    csName = u"<first dynamic enum>";
  } else {
    csName = GetValueName();
  }
  if (m_eValue < DM::VAL_FIRST_DYNAMIC_ENUM_VALUE)
    return CXString::FormatString(u"'%s' %ld (0x%lx)", csName.GetLpcwstr(), lValue, lValue);
  if (!fVerbose) return CXString::FormatString(u"%s %ld (0x%lx)", csName.GetLpcwstr(), lValue, lValue);
  return CXString::FormatString(u"'%s' %s %ld (0x%lx)", csName.GetLpcwstr(), csName.GetLpcwstr(), lValue, lValue);
}

const CXString& ValueId::GetValueName() const { return GetValueDictionaryEntry().GetValueName(); }
const CXString& ValueId::GetDisplayString() const { return GetValueDictionaryEntry().GetDisplayString(); }
AttributeValue::AttributeValueEnum ValueId::GetSyntax() const { return GetValueDictionaryEntry().GetSyntax(); }
const FeatureIdList& ValueId::GetAssociatedFeatures() const { return GetValueDictionaryEntry().GetFeatures(); }

bool ValueId::IsAssociatedWithThisFeature(const FeatureId& kroFeature) const {
  return GetAssociatedFeatures().IsFeatureInList(kroFeature);
}

// Looks for the FEAT_ANY identifier itself in the list; a value that merely belongs to some
// feature does not qualify.
bool ValueId::IsAssociatedWithAnyFeature() const {
  return GetAssociatedFeatures().IsFeatureInList(FeatureId::GetConstantFeatureId(DM::FEAT_ANY));
}

void ValueId::ChangeAssociatedDisplayString(const CXString& krcsDisplayString) const {
  const ValueDictionaryEntry& kroEntry = GetValueDictionaryEntry();
  // The stored entry is reached through a const reference, so the edit is made on a copy and
  // handed to the dictionary with the original. Only the display string differs; number, keyword
  // and features must stay the same because the indexes look entries up by them.
  ValueDictionaryEntry oCopy(kroEntry);
  oCopy.SetDisplayString(krcsDisplayString);
  GetValueDictionaryInstance()->GetDictionary().ChangeNonKeyValuesInEntry(kroEntry, oCopy);
}

bool ValueId::DoesValueIdExist(const FeatureId& kroFeature, const CXString& krcsKeyword) {
  return GetValueDictionaryInstance()->GetValueNameIndex()->FindEntry(
             ValueNameKey{kroFeature.GetFeatureEnum(), krcsKeyword}) != nullptr;
}

// The output value is written only on success and keeps its former number when the result is
// false.
bool ValueId::FindValueId(const FeatureId& kroFeature, const CXString& krcsKeyword, ValueId& roValue) {
  const ValueDictionaryEntry* kpoEntry = GetValueDictionaryInstance()->GetValueNameIndex()->FindEntry(
      ValueNameKey{kroFeature.GetFeatureEnum(), krcsKeyword});
  if (kpoEntry == nullptr) return false;
  roValue.m_eValue = kpoEntry->GetValueEnum();
  return true;
}

bool ValueId::DoesValueIdExist(DM::tagValueEnum eValue) {
  // A number offered for a row of the table exists; its entry is not made.
  return GetValueDictionaryInstance()->GetValueEnumIndex()->HasKey(eValue);
}

ValueId ValueId::GetValueIdForStringValue(const FeatureId& kroFeature, const CXString& krcsKeyword) {
  // Null means no display string was given, which leaves an existing entry's string alone. The
  // overload below passes an address, so even an empty string is applied.
  return GetValueIdForStringValueHelper(kroFeature, krcsKeyword, nullptr);
}

ValueId ValueId::GetValueIdForStringValue(const FeatureId& kroFeature, const CXString& krcsKeyword,
                                          const CXString& krcsDisplayString) {
  return GetValueIdForStringValueHelper(kroFeature, krcsKeyword, &krcsDisplayString);
}

ValueId ValueId::GetValueIdForStringValueHelper(const FeatureId& kroFeature, const CXString& krcsKeyword,
                                                const CXString* kpcsDisplayString) {
  ValueId oValue;
  if (FindValueId(kroFeature, krcsKeyword, oValue)) {
    // A hit with a display string is also a write: the existing entry changes for everyone using
    // this thread's dictionary.
    if (kpcsDisplayString != nullptr) oValue.ChangeAssociatedDisplayString(*kpcsDisplayString);
    return oValue;
  }
  if (kroFeature.AreDynamicallyGeneratedValuesAllowed())
    return CreateNewValueHelper(kroFeature, krcsKeyword, kpcsDisplayString, DM::VAL_UNSPECIFIED);
  // Reached when the keyword is unknown and the feature allows no generated values. The
  // constructor repeats the failed look-up to raise the unknown key exception.
  return ValueId(kroFeature, krcsKeyword);
}

ValueId ValueId::CreateNewValue(const FeatureId& kroFeature, const CXString& krcsKeyword, DM::tagValueEnum eValue) {
  return CreateNewValueHelper(kroFeature, krcsKeyword, nullptr, eValue);
}

ValueId ValueId::CreateNewValue(const FeatureId& kroFeature, const CXString& krcsKeyword,
                                const CXString& krcsDisplayString, DM::tagValueEnum eValue) {
  return CreateNewValueHelper(kroFeature, krcsKeyword, &krcsDisplayString, eValue);
}

DM::tagValueEnum ValueId::GenerateUniqueValueEnum() {
  // Returns the number before the increment, in one atomic step. The range test comes afterwards,
  // so a refused call also advances the counter and later calls are refused as well.
  const int32_t n = m_sveNextAvailableValueEnum.fetch_add(1);
  if (n < DM::VAL_FIRST_PRIVATE_ENUM_VALUE) return static_cast<DM::tagValueEnum>(n);
  X_THROW(ExceptionIndexOutOfBounds,
          u"The next ValueEnum value in the dynamic enum value sequence (%ld) reaches the private values (starting at "
          u"%ld). No value is created.",
          static_cast<LONG>(n), static_cast<LONG>(DM::VAL_FIRST_PRIVATE_ENUM_VALUE));
}

// The order matters: keyword, caller's number and the keys of the whole feature group are checked
// first, then a number is drawn and the entry is added. Throwing from any of those checks leaves
// dictionary and counter as they were.
ValueId ValueId::CreateNewValueHelper(const FeatureId& kroFeature, const CXString& krcsKeyword,
                                      const CXString* kpcsDisplayString, DM::tagValueEnum eValue) {
  ValueDictionary* poDictionary = GetValueDictionaryInstance();
  if (DoesValueIdExist(kroFeature, krcsKeyword)) {
    X_THROW(ExceptionDuplicateDictionaryIndexEntry,
            u"Duplicate ValueDictionary entry for feature '%s' and value '%s'.\r\n\r\nDictionary created at '%s' by "
            u"thread 0x%lx.\r\nCurrent time is '%s' and current thread is 0x%lx.",
            kroFeature.GetUniqueName().GetLpcwstr(), krcsKeyword.GetLpcwstr(),
            poDictionary->GetCreationTime().GetDumpDisplayString(true).GetLpcwstr(), poDictionary->GetCreationThreadId(),
            UtcTime().GetDumpDisplayString(true).GetLpcwstr(), GetCurrentThreadId());
  }
  // VAL_UNSPECIFIED asks for a generated number, so the range and duplicate tests apply only to a
  // number supplied by the caller.
  if (eValue != DM::VAL_UNSPECIFIED) {
    // A caller's own number lies in the private range, or it would shadow a
    // generated value, a counter value or an event.
    if (!((DM::VAL_FIRST_PRIVATE_ENUM_VALUE <= eValue) && (eValue < DM::BEGIN_EVENT_ENUMS))) {
      X_THROW(ExceptionIndexOutOfBounds,
              u"The provided enum value for the new ValueId (%ld, 0x%lx) appears to be out of range (%ld - %ld; "
              u"VAL_FIRST_DYNAMIC_ENUM_VALUE+BEGIN_PRIVATE_VALUE_ENUM_OFFSET - BEGIN_EVENT_ENUMS-1).",
              static_cast<LONG>(eValue), static_cast<LONG>(eValue), static_cast<LONG>(DM::VAL_FIRST_PRIVATE_ENUM_VALUE),
              static_cast<LONG>(DM::BEGIN_EVENT_ENUMS - 1));
    }
    // The keyword may be free while the number is taken, so both keys need their own test.
    if (DoesValueIdExist(eValue)) {
      X_THROW(ExceptionDuplicateDictionaryIndexEntry,
              u"A ValueDictionary entry already exists with the provided enum value of %ld (0x%lx). It's used by value "
              u"'%s'.\r\n\r\nDictionary created at '%s' by thread 0x%lx.\r\nCurrent time is '%s' and current thread is "
              u"0x%lx.",
              static_cast<LONG>(eValue), static_cast<LONG>(eValue), ValueId(eValue).GetDumpDisplayString(true).GetLpcwstr(),
              poDictionary->GetCreationTime().GetDumpDisplayString(true).GetLpcwstr(),
              poDictionary->GetCreationThreadId(), UtcTime().GetDumpDisplayString(true).GetLpcwstr(),
              GetCurrentThreadId());
    }
  }
  // The new value belongs to every feature that shares values with this one, and to the feature
  // itself, so the keyword can be found afterwards through each of them.
  FeatureIdList oFeatures(kroFeature.GetFeaturesWithSameValues());
  oFeatures.AddFeature(kroFeature);
  const AttributeValue::AttributeValueEnum eSyntax = kroFeature.GetDynamicallyGeneratedValueSyntax();
  // The feature's group may already hold a keyword this feature lacks: a
  // name key of any listed feature must be free.
  for (uint32_t i = 0; i < oFeatures.GetNumberOfFeatures(); ++i) {
    const FeatureId oFeature = oFeatures.GetFeature(i);
    if (DoesValueIdExist(oFeature, krcsKeyword)) {
      X_THROW(ExceptionDuplicateDictionaryIndexEntry,
              u"Duplicate ValueDictionary entry for feature '%s' and value '%s'.\r\n\r\nDictionary created at '%s' by "
              u"thread 0x%lx.\r\nCurrent time is '%s' and current thread is 0x%lx.",
              oFeature.GetDumpDisplayString(false).GetLpcwstr(), krcsKeyword.GetLpcwstr(),
              poDictionary->GetCreationTime().GetDumpDisplayString(true).GetLpcwstr(),
              poDictionary->GetCreationThreadId(), UtcTime().GetDumpDisplayString(true).GetLpcwstr(),
              GetCurrentThreadId());
    }
  }
  // Drawn after the last check so that a duplicate keyword does not use up a counter number.
  if (eValue == DM::VAL_UNSPECIFIED) eValue = GenerateUniqueValueEnum();
  // The smart pointer owns the entry until AddEntry takes it, so an exception while the display
  // string is set frees it. The string is set first, so the dictionary receives a complete entry.
  std::unique_ptr<ValueDictionaryEntry> apEntry(new ValueDictionaryEntry(eValue, oFeatures, eSyntax, krcsKeyword));
  if (kpcsDisplayString != nullptr) apEntry->SetDisplayString(*kpcsDisplayString);
  poDictionary->GetDictionary().AddEntry(std::move(apEntry));
  return ValueId(eValue);
}

void ValueId::AssociateFeatureWithValues(const FeatureId& kroFeature,
                                         const std::vector<const ValueDictionaryEntry*>& krvEntries) {
  ValueDictionary* poDictionary = GetValueDictionaryInstance();
  for (const ValueDictionaryEntry* poEntry : krvEntries) {
    // Skipping values that already have the feature lets the same list be passed again without
    // adding it twice.
    if (poEntry->GetFeatures().IsFeatureInList(kroFeature)) continue;
    // The dictionary gets the untouched original and the extended copy together, along with the
    // feature that was added.
    ValueDictionaryEntry oCopy(*poEntry);
    oCopy.GetFeatures().AddFeature(kroFeature);
    poDictionary->AssociateValueWithFeature(*poEntry, oCopy, kroFeature);
  }
}

void ValueId::ShareValuesBetweenTheseFeatures(const FeatureId& kroFirst, const FeatureId& kroSecond) {
  ValueDictionary* poDictionary = GetValueDictionaryInstance();
  auto collect = [poDictionary](const FeatureId& kroFeature) {
    std::vector<const ValueDictionaryEntry*> v;
    // A feature without values yields an empty list instead of asking the index for a key it
    // lacks.
    if (poDictionary->HasValuesForFeature(kroFeature.GetFeatureEnum()))
      v = poDictionary->GetValueFeatureEnumIndex()->GetEntryRefs(kroFeature.GetFeatureEnum());
    return v;
  };
  // Both lists are taken before the first change, so each pass works on the values its feature had
  // at the start. Naming the same feature twice changes nothing, since every value already lists
  // it.
  const std::vector<const ValueDictionaryEntry*> vFirst = collect(kroFirst);
  const std::vector<const ValueDictionaryEntry*> vSecond = collect(kroSecond);
  // Every name key the share adds must be free before any entry changes.
  ValueNameIndex* poNames = poDictionary->GetValueNameIndex();
  // Finds clashes between separate entries. If each feature has its own entry with the keyword
  // "x", the key of the first feature and "x" is already taken, and the share is refused.
  auto check = [poNames](const std::vector<const ValueDictionaryEntry*>& krv, const FeatureId& kroFeature) {
    for (const ValueDictionaryEntry* poEntry : krv) {
      if (poEntry->GetFeatures().IsFeatureInList(kroFeature)) continue;
      const ValueNameKey oKey{kroFeature.GetFeatureEnum(), poEntry->GetValueName()};
      if (poNames->FindEntry(oKey) != nullptr) {
        X_THROW(ExceptionDuplicateDictionaryIndexEntry,
                u"An entry already exists in this index with the key=%s! Insertion failed!\r\n",
                poNames->GetKeyAsString(oKey).GetLpcwstr());
      }
    }
  };
  // Both directions are checked before either is applied; checking the second only after the first
  // had been applied could leave a share half done.
  check(vSecond, kroFirst);
  check(vFirst, kroSecond);
  AssociateFeatureWithValues(kroFirst, vSecond);
  AssociateFeatureWithValues(kroSecond, vFirst);
}

CXString ValueId::GetQtsyDisplayStringForValueList(const std::vector<ValueId>& krvValues) {
  CXString csResult;
  for (const ValueId& v : krvValues) {
    // The separator depends on the text so far, not on the position: a leading wildcard
    // contributes empty text and no comma, so wildcard followed by "A" gives "A".
    if (!csResult.IsEmpty()) csResult += u", ";
    csResult += v.GetAsQtsyString();
  }
  return csResult;
}

CXString ValueId::GetVectorOfValuesDumpDisplayString(const std::vector<ValueId>& krvValues) {
  CXString csResult;
  for (const ValueId& v : krvValues) {
    if (!csResult.IsEmpty()) csResult += u", ";
    // Uses the short form, so fixed values are listed by number without a dictionary look-up.
    csResult += v.GetDumpDisplayString(false);
  }
  return csResult;
}

const CXString& ValueId::GetValueEnumDumpString(DM::tagValueEnum, bool) {
  static const CXString kcsEmpty;
  return kcsEmpty;
}

void* ValueId::operator new(size_t size) {
  return CoreDllPerThreadStorage::AllocateFromPool(CoreDllPerThreadStorage::POOL_VALUEID, size);
}

// Names the same pool as operator new; the two must stay in step so that blocks go back where they
// came from.
void ValueId::operator delete(void* pBlock, size_t size) {
  CoreDllPerThreadStorage::ReturnToPool(CoreDllPerThreadStorage::POOL_VALUEID, pBlock, size);
}
