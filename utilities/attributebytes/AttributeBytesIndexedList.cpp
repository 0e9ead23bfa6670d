#define ORDAN_FILE_CATEGORIES DebugMessageCategories::attrbytes
#include "AttributeBytesIndexedList.h"
#include "DataModelVocabulary.h"

#include "AttributeBytesBooleanValue.h"
#include "AttributeBytesDataBlobValue.h"
#include "AttributeBytesDateTimeValue.h"
#include "AttributeBytesDimensionValue.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIntegerValue.h"
#include "AttributeBytesListOfValuesItemId.h"
#include "AttributeBytesListValue.h"
#include "AttributeBytesNewValueId.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesRangeValue.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesStringValue.h"
#include "AttributeBytesValueId.h"
#include "ByteBuffer.h"
#include "CXString.h"
#include "Dimension.h"
#include "ExceptionClasses.h"
#include "OrdanAssert.h"
#include "UtcTime.h"

namespace {

// "ABIL" read as one little-endian number.
constexpr DWORD kdwIndexedListSignature = 0x4C494241;

void SetFound(bool* pfFound, bool fFound) {
  if (pfFound != nullptr) *pfFound = fFound;
}

}  // namespace

AttributeBytesIndexedList::AttributeBytesIndexedList() = default;

AttributeBytesIndexedList::AttributeBytesIndexedList(const ByteBuffer& kbufIndexedListState) {
  ImportAttributeBytesIndexedListState(kbufIndexedListState);
}

AttributeBytesIndexedList::AttributeBytesIndexedList(const AttributeBytesIndexedList& kroOther)
    : AttributeBytesList(kroOther), m_mapAttributeBytes(kroOther.m_mapAttributeBytes) {}

AttributeBytesIndexedList& AttributeBytesIndexedList::operator=(const AttributeBytesIndexedList& kroOther) {
  if (this != &kroOther) m_mapAttributeBytes = kroOther.m_mapAttributeBytes;
  return *this;
}

AttributeBytesIndexedList::~AttributeBytesIndexedList() = default;

void AttributeBytesIndexedList::GetAttributeBytesIndexedListState(ByteBuffer& rbufState) const {
  AttributeBytesRawList oRawList;
  for (const OdqSharedPtr<AttributeBytes>& krspRecord : m_mapAttributeBytes)
    oRawList.AddAttributeBytes(*krspRecord);
  ByteBuffer bufState = ByteBuffer::createFromLongValue(static_cast<LONG>(kdwIndexedListSignature));
  bufState.append(oRawList.GetAttributeBytesRawListState());
  rbufState = std::move(bufState);
}

void AttributeBytesIndexedList::ImportAttributeBytesIndexedListState(const ByteBuffer& kbufIndexedListState) {
  const BYTE* kpbCursor = kbufIndexedListState.getLpbyte();
  DWORD dwRemaining = kbufIndexedListState.getDword();
  const LONG lSignature = ByteBuffer::WalkBufferToGetLong(kpbCursor, dwRemaining);
  if (static_cast<DWORD>(lSignature) != kdwIndexedListSignature)
    X_THROW(ExceptionMissingOrBadAttributeBytesFormat,
            u"Import request ignored. This expected signature is missing or doesn't match.");
  const AttributeBytesRawList oRawList(ByteBuffer(kpbCursor, dwRemaining));
  ImportFromRawList(oRawList);
}

void AttributeBytesIndexedList::ImportFromRawList(const AttributeBytesRawList& kroRawList) {
  // Parsed into a list aside: a damaged record or a repeated identifier
  // leaves this list as it was.
  AttributeBytesIndexedList oNewList;
  for (AttributeBytesRawListIterator oIterator = kroRawList.GetRawListIterator();
       kroRawList.IsValidRawListIterator(oIterator);)
    oNewList.AddAttributeBytes(kroRawList.GetNextAttributeBytesFromRawListIterator(oIterator));
  m_mapAttributeBytes.swap(oNewList.m_mapAttributeBytes);
}

DWORD AttributeBytesIndexedList::GetNumberOfAttributeBytes() const {
  return static_cast<DWORD>(m_mapAttributeBytes.size());
}

void AttributeBytesIndexedList::SetAttributeBytes(const AttributeBytesId& kroId,
                                                  const AttributeBytesValue& kroValue) {
  // The new record is made first: the identifier or value given may belong
  // to the record it replaces.
  std::unique_ptr<AttributeBytes> poRecord = std::make_unique<AttributeBytes>(kroId, kroValue);
  OdqSharedPtr<AttributeBytes> spRecord(poRecord.get());
  poRecord.release();
  DeleteAttributesBytes(spRecord->GetAttributeBytesId());
  AddAttributeBytes(spRecord);
}

void AttributeBytesIndexedList::DeleteAttributesBytes(const AttributeBytesId& kroId) {
  const AttributeBytesIndexedListMap::const_iterator kit = FindAttributeBytes(kroId);
  if (kit != m_mapAttributeBytes.end()) m_mapAttributeBytes.erase(kit);
}

const AttributeBytes* AttributeBytesIndexedList::GetAttributeBytesPtr(const AttributeBytesId& kroId) const {
  const AttributeBytesIndexedListMap::const_iterator kit = FindAttributeBytes(kroId);
  return kit != m_mapAttributeBytes.end() ? kit->get() : nullptr;
}

const AttributeBytes& AttributeBytesIndexedList::GetAttributeBytesRef(const AttributeBytesId& kroId) const {
  const AttributeBytesIndexedListMap::const_iterator kit = FindAttributeBytes(kroId);
  if (kit == m_mapAttributeBytes.end())
    X_THROW(ExceptionFeatureNotFound,
            u"Request for a non-existent attribute (%s)! Consider using the 'xxxPtr' method, instead, and "
            u"check the "
            u"return code.",
            kroId.GetDumpDisplayString(true).GetLpcwstr());
  return **kit;
}

void AttributeBytesIndexedList::Increment(AttributeBytesListIterator& roIterator) const {
  IncrementIndexedListIterator(GetIndexedListIteratorFromGenericIterator(roIterator));
}

const AttributeBytes& AttributeBytesIndexedList::GetAttributeBytesRef(
    const AttributeBytesListIterator& kroIterator) const {
  const AttributeBytesIndexedListIterator& kroIndexedIterator =
      GetIndexedListIteratorFromGenericIterator(kroIterator);
  if (!IsValidIndexedListIterator(kroIndexedIterator))
    X_THROW(ExceptionIndexOutOfBounds, u"Invalid iterator supplied!");
  return **kroIndexedIterator.m_itPosition;
}

AttributeBytesIndexedListIterator AttributeBytesIndexedList::GetIndexedListIterator() const {
  return AttributeBytesIndexedListIterator(m_mapAttributeBytes.begin());
}

bool AttributeBytesIndexedList::IsValidIndexedListIterator(
    const AttributeBytesIndexedListIterator& kroIterator) const {
  return kroIterator.m_itPosition != m_mapAttributeBytes.end();
}

AttributeBytes AttributeBytesIndexedList::GetNextAttributeBytesFromIndexedListIterator(
    AttributeBytesIndexedListIterator& roIterator) const {
  if (!IsValidIndexedListIterator(roIterator))
    X_THROW(ExceptionIndexOutOfBounds, u"Invalid iterator supplied!");
  AttributeBytes oRecord(**roIterator.m_itPosition);
  ++roIterator.m_itPosition;
  return oRecord;
}

void AttributeBytesIndexedList::IncrementIndexedListIterator(
    AttributeBytesIndexedListIterator& roIterator) const {
  // Stepping past the end would leave the index.
  if (IsValidIndexedListIterator(roIterator)) ++roIterator.m_itPosition;
}

const AttributeBytes& AttributeBytesIndexedList::GetAttributeBytesRefFromIndexedListIterator(
    const AttributeBytesIndexedListIterator& kroIterator) const {
  if (!IsValidIndexedListIterator(kroIterator))
    X_THROW(ExceptionIndexOutOfBounds, u"Invalid iterator supplied!");
  return **kroIterator.m_itPosition;
}

const AttributeBytesValue* AttributeBytesIndexedList::GetAttributeBytesValue(
    const AttributeBytesId& kroId, AttributeBytesValue::AttributeBytesValueEnum eExpected,
    bool& rfFound) const {
  const AttributeBytesIndexedListMap::const_iterator kit = FindAttributeBytes(kroId);
  if (kit == m_mapAttributeBytes.end()) {
    rfFound = false;
    return nullptr;
  }
  const AttributeBytesValue& kroValue = (*kit)->GetAttributeBytesValue();
  if (kroValue.GetAttributeBytesValueType() != eExpected) {
    X_UNREACHABLE(u"Feature %s is not the expected %s feature, it is %s.",
                  kroId.GetDumpDisplayString(true).GetLpcwstr(),
                  AttributeBytesValue::GetDebugDisplayString(eExpected).GetLpcwstr(),
                  kroValue.GetTypeDebugDisplayString().GetLpcwstr());
    return nullptr;
  }
  rfFound = kroValue.IsSpecified();
  return &kroValue;
}

LONG AttributeBytesIndexedList::GetOptionValue(const AttributeBytesId& kroId, bool* pfFound) const {
  bool fFound = false;
  LONG lResult = DataModelIds::VAL_UNSPECIFIED;
  const AttributeBytesValue* kpoValue =
      GetAttributeBytesValue(kroId, AttributeBytesValue::ABVTE_OPTION, fFound);
  if (fFound && kpoValue != nullptr) {
    const AttributeBytesOptionValue& kroOption = static_cast<const AttributeBytesOptionValue&>(*kpoValue);
    const AttributeBytesValueId* kpoOptionValueId =
        dynamic_cast<const AttributeBytesValueId*>(&kroOption.GetValue());
    X_ASSERT((0 != kpoOptionValueId),
             u"The value assigned is NOT an AttributeBytesValueId. The feature we wanted to convert is %s.",
             kroOption.GetDumpDisplayString(true).GetLpcwstr());
    if (kpoOptionValueId != nullptr) lResult = kpoOptionValueId->GetValueId();
  }
  SetFound(pfFound, fFound);
  return lResult;
}

LONG AttributeBytesIndexedList::GetOptionValueByIndex(DWORD dwIndex, bool* pfFound) const {
  return GetOptionValue(AttributeBytesListOfValuesItemId(static_cast<LONG>(dwIndex)), pfFound);
}

LONG AttributeBytesIndexedList::GetOptionValueOrNewId(const AttributeBytesFeatureId& kroId,
                                                      CXString& rcsNewValueId, bool* pfFound) const {
  return GetOptionValueOrNewIdByAnyId(kroId, rcsNewValueId, pfFound);
}

LONG AttributeBytesIndexedList::GetOptionValueOrNewIdByAnyId(const AttributeBytesId& kroId,
                                                             CXString& rcsNewValueId, bool* pfFound) const {
  bool fFound = false;
  LONG lResult = DataModelIds::VAL_UNSPECIFIED;
  const AttributeBytesValue* kpoValue =
      GetAttributeBytesValue(kroId, AttributeBytesValue::ABVTE_OPTION, fFound);
  if (fFound && kpoValue != nullptr) {
    const AttributeBytesOptionValue& kroOption = static_cast<const AttributeBytesOptionValue&>(*kpoValue);
    const AttributeBytesId& kroHeld = kroOption.GetValue();
    if (const AttributeBytesValueId* kpoValueId = dynamic_cast<const AttributeBytesValueId*>(&kroHeld)) {
      lResult = kpoValueId->GetValueId();
    } else {
      const AttributeBytesNewValueId* kpoAttributeBytesNewValueId =
          dynamic_cast<const AttributeBytesNewValueId*>(&kroHeld);
      X_ASSERT(
          (0 != kpoAttributeBytesNewValueId),
          u"The value assigned is NOT an AttributeBytesNewValueId or a AttributeBytesValueId. The feature we "
          u"wanted to convert is %s.",
          kroOption.GetDumpDisplayString(true).GetLpcwstr());
      if (kpoAttributeBytesNewValueId != nullptr) {
        rcsNewValueId = kpoAttributeBytesNewValueId->GetNewValueId();
        lResult = DataModelIds::VAL_FIRST_DYNAMIC_ENUM_VALUE;
      }
    }
  }
  SetFound(pfFound, fFound);
  return lResult;
}

CXString AttributeBytesIndexedList::GetNewOptionValueId(const AttributeBytesFeatureId& kroId,
                                                        bool* pfFound) const {
  bool fFound = false;
  CXString csResult;
  const AttributeBytesValue* kpoValue =
      GetAttributeBytesValue(kroId, AttributeBytesValue::ABVTE_OPTION, fFound);
  if (fFound && kpoValue != nullptr) {
    const AttributeBytesOptionValue& kroOption = static_cast<const AttributeBytesOptionValue&>(*kpoValue);
    const AttributeBytesNewValueId* kpoAttributeBytesNewValueId =
        dynamic_cast<const AttributeBytesNewValueId*>(&kroOption.GetValue());
    X_ASSERT(
        (0 != kpoAttributeBytesNewValueId),
        u"The value assigned is NOT an AttributeBytesNewValueId. The feature we wanted to convert is %s.",
        kroOption.GetDumpDisplayString(true).GetLpcwstr());
    if (kpoAttributeBytesNewValueId != nullptr) csResult = kpoAttributeBytesNewValueId->GetNewValueId();
  }
  SetFound(pfFound, fFound);
  return csResult;
}

CXString AttributeBytesIndexedList::GetStringValue(const AttributeBytesFeatureId& kroId,
                                                   bool* pfFound) const {
  bool fFound = false;
  CXString csResult;
  const AttributeBytesValue* kpoValue =
      GetAttributeBytesValue(kroId, AttributeBytesValue::ABVTE_STRING, fFound);
  if (fFound && kpoValue != nullptr)
    csResult = static_cast<const AttributeBytesStringValue*>(kpoValue)->GetValue();
  SetFound(pfFound, fFound);
  return csResult;
}

LONG AttributeBytesIndexedList::GetIntegerValue(const AttributeBytesFeatureId& kroId, bool* pfFound) const {
  bool fFound = false;
  LONG lResult = 0;
  const AttributeBytesValue* kpoValue =
      GetAttributeBytesValue(kroId, AttributeBytesValue::ABVTE_INTEGER, fFound);
  if (fFound && kpoValue != nullptr)
    lResult = static_cast<const AttributeBytesIntegerValue*>(kpoValue)->GetValue();
  SetFound(pfFound, fFound);
  return lResult;
}

bool AttributeBytesIndexedList::GetBooleanValue(const AttributeBytesFeatureId& kroId, bool* pfFound) const {
  bool fFound = false;
  bool fResult = false;
  const AttributeBytesValue* kpoValue =
      GetAttributeBytesValue(kroId, AttributeBytesValue::ABVTE_BOOLEAN, fFound);
  if (fFound && kpoValue != nullptr)
    fResult = static_cast<const AttributeBytesBooleanValue*>(kpoValue)->GetValue();
  SetFound(pfFound, fFound);
  return fResult;
}

void AttributeBytesIndexedList::GetRangeOfIntegerValue(const AttributeBytesFeatureId& kroId, LONG& rlLowValue,
                                                       LONG& rlHighValue, bool* pfFound) const {
  bool fFound = false;
  rlLowValue = 0;
  rlHighValue = 0;
  const AttributeBytesValue* kpoValue =
      GetAttributeBytesValue(kroId, AttributeBytesValue::ABVTE_RANGE, fFound);
  if (fFound && kpoValue != nullptr)
    static_cast<const AttributeBytesRangeValue*>(kpoValue)->GetValue(rlLowValue, rlHighValue);
  SetFound(pfFound, fFound);
}

void AttributeBytesIndexedList::GetRangeOfIntegerValueByIndex(DWORD dwIndex, LONG& rlLowValue,
                                                              LONG& rlHighValue, bool* pfFound) const {
  bool fFound = false;
  rlLowValue = 0;
  rlHighValue = 0;
  const AttributeBytesValue* kpoValue = GetAttributeBytesValue(
      AttributeBytesListOfValuesItemId(static_cast<LONG>(dwIndex)), AttributeBytesValue::ABVTE_RANGE, fFound);
  if (fFound && kpoValue != nullptr)
    static_cast<const AttributeBytesRangeValue*>(kpoValue)->GetValue(rlLowValue, rlHighValue);
  SetFound(pfFound, fFound);
}

Dimension AttributeBytesIndexedList::GetDimensionValue(const AttributeBytesFeatureId& kroId,
                                                       bool* pfFound) const {
  bool fFound = false;
  Dimension oResult;
  const AttributeBytesValue* kpoValue =
      GetAttributeBytesValue(kroId, AttributeBytesValue::ABVTE_DIMENSION, fFound);
  if (fFound && kpoValue != nullptr)
    oResult = static_cast<const AttributeBytesDimensionValue*>(kpoValue)->GetValue();
  SetFound(pfFound, fFound);
  return oResult;
}

void AttributeBytesIndexedList::GetDataBlobValue(const AttributeBytesFeatureId& kroId, ByteBuffer& rbufValue,
                                                 bool* pfFound) const {
  bool fFound = false;
  const AttributeBytesValue* kpoValue =
      GetAttributeBytesValue(kroId, AttributeBytesValue::ABVTE_DATABLOB, fFound);
  if (fFound && kpoValue != nullptr)
    static_cast<const AttributeBytesDataBlobValue*>(kpoValue)->GetValue(rbufValue);
  SetFound(pfFound, fFound);
}

UtcTime AttributeBytesIndexedList::GetDateTimeValue(const AttributeBytesFeatureId& kroId,
                                                    bool* pfFound) const {
  bool fFound = false;
  const AttributeBytesValue* kpoValue =
      GetAttributeBytesValue(kroId, AttributeBytesValue::ABVTE_DATETIME, fFound);
  SetFound(pfFound, fFound);
  if (fFound && kpoValue != nullptr)
    return static_cast<const AttributeBytesDateTimeValue*>(kpoValue)->GetValue();
  return UtcTime();
}

void AttributeBytesIndexedList::GetPaperSizeValues(const AttributeBytesFeatureId& kroId, Dimension& roWidth,
                                                   Dimension& roHeight, bool* pfFound) const {
  AttributeBytesIndexedList oCollection;
  if (!GetCollection(kroId, oCollection)) {
    SetFound(pfFound, false);
    return;
  }
  bool fWidthFound = false;
  bool fHeightFound = false;
  roWidth =
      oCollection.GetDimensionValue(AttributeBytesFeatureId(DataModelIds::FEAT_X_DIMENSION), &fWidthFound);
  roHeight =
      oCollection.GetDimensionValue(AttributeBytesFeatureId(DataModelIds::FEAT_Y_DIMENSION), &fHeightFound);
  SetFound(pfFound, fHeightFound);
}

bool AttributeBytesIndexedList::GetCollection(const AttributeBytesId& kroId,
                                              AttributeBytesIndexedList& roCollection) const {
  const AttributeBytesIndexedListMap::const_iterator kit = FindAttributeBytes(kroId);
  if (kit == m_mapAttributeBytes.end()) return false;
  const AttributeBytesValue& kroValue = (*kit)->GetAttributeBytesValue();
  if (!kroValue.IsList() || !kroValue.IsSpecified()) return false;
  AttributeBytesRawList oRawList;
  kroValue.GetListValue().GetValue(oRawList);
  roCollection.ImportFromRawList(oRawList);
  return true;
}

bool AttributeBytesIndexedList::GetCollectionByIndex(DWORD dwIndex,
                                                     AttributeBytesIndexedList& roCollection) const {
  return GetCollection(AttributeBytesListOfValuesItemId(static_cast<LONG>(dwIndex)), roCollection);
}

std::vector<std::pair<LONG, CXString>> AttributeBytesIndexedList::GetListOfValues() const {
  const DWORD dwCount = GetNumberOfAttributeBytes();
  std::vector<std::pair<LONG, CXString>> vValues;
  vValues.reserve(dwCount);
  for (DWORD dwIndex = 0; dwIndex < dwCount; ++dwIndex) {
    CXString csNewValueId;
    const LONG lValue = GetOptionValueOrNewIdByAnyId(
        AttributeBytesListOfValuesItemId(static_cast<LONG>(dwIndex)), csNewValueId);
    if (lValue == DataModelIds::VAL_FIRST_DYNAMIC_ENUM_VALUE)
      vValues.emplace_back(lValue, csNewValueId);
    else
      vValues.emplace_back(lValue, CXString());
  }
  return vValues;
}

std::vector<LONG> AttributeBytesIndexedList::GetListOfFeatures() const {
  const DWORD dwCount = GetNumberOfAttributeBytes();
  std::vector<LONG> vFeatures;
  for (DWORD dwIndex = 0; dwIndex < dwCount; ++dwIndex) {
    bool fFound = false;
    const AttributeBytesValue* kpoValue =
        GetAttributeBytesValue(AttributeBytesListOfValuesItemId(static_cast<LONG>(dwIndex)),
                               AttributeBytesValue::ABVTE_OPTION, fFound);
    if (!fFound || kpoValue == nullptr) continue;
    const AttributeBytesOptionValue& kroOption = static_cast<const AttributeBytesOptionValue&>(*kpoValue);
    const AttributeBytesFeatureId* kpoOptionFeatureId =
        dynamic_cast<const AttributeBytesFeatureId*>(&kroOption.GetValue());
    X_ASSERT((0 != kpoOptionFeatureId),
             u"The value assigned is NOT an AttributeBytesFeatureId. The feature we wanted to convert is %s.",
             kroOption.GetDumpDisplayString(true).GetLpcwstr());
    if (kpoOptionFeatureId != nullptr) vFeatures.push_back(kpoOptionFeatureId->GetFeatureId());
  }
  return vFeatures;
}

bool AttributeBytesIndexedList::IsEmpty() const { return m_mapAttributeBytes.empty(); }

bool AttributeBytesIndexedList::LengthIsExactlyOne() const { return m_mapAttributeBytes.size() == 1; }

std::unique_ptr<AttributeBytesListIterator> AttributeBytesIndexedList::GetIterator() const {
  return std::unique_ptr<AttributeBytesListIterator>(
      new AttributeBytesIndexedListIterator(m_mapAttributeBytes.begin()));
}

bool AttributeBytesIndexedList::IsValid(const AttributeBytesListIterator& kroIterator) const {
  return IsValidIndexedListIterator(GetIndexedListIteratorFromGenericIterator(kroIterator));
}

AttributeBytes AttributeBytesIndexedList::GetNextAttributeBytes(
    AttributeBytesListIterator& roIterator) const {
  AttributeBytesIndexedListIterator& roIndexedIterator =
      GetIndexedListIteratorFromGenericIterator(roIterator);
  if (!IsValidIndexedListIterator(roIndexedIterator))
    X_THROW(ExceptionIndexOutOfBounds, u"Invalid iterator supplied!");
  AttributeBytes oRecord(**roIndexedIterator.m_itPosition);
  ++roIndexedIterator.m_itPosition;
  return oRecord;
}

void AttributeBytesIndexedList::AddAttributeBytes(const OdqSharedPtr<AttributeBytes>& krspAttributeBytes) {
  if (!krspAttributeBytes) X_THROW(ExceptionInvalidArgumentNullPointer, u"No record supplied!");
  const AttributeBytesId* kpoId = &krspAttributeBytes->GetAttributeBytesId();
  // A list written from an index comes in its order: a record after the
  // last one held is placed with one comparison, and cannot be held twice.
  if (m_mapAttributeBytes.empty() || AttributeBytesIdCompare()(*m_mapAttributeBytes.rbegin(), kpoId)) {
    m_mapAttributeBytes.insert(m_mapAttributeBytes.end(), krspAttributeBytes);
    return;
  }
  const AttributeBytesIndexedListMap::const_iterator kit = m_mapAttributeBytes.lower_bound(kpoId);
  if (kit != m_mapAttributeBytes.end() && !AttributeBytesIdCompare()(kpoId, *kit))
    X_THROW(ExceptionDuplicateAttributeId,
            u"An entry already exists in the list for=%s! Insertion failed!\r\n",
            krspAttributeBytes->GetDumpDisplayString(true).GetLpcwstr());
  m_mapAttributeBytes.insert(kit, krspAttributeBytes);
}

void AttributeBytesIndexedList::AddAttributeBytes(const AttributeBytes& kroAttributeBytes) {
  std::unique_ptr<AttributeBytes> poRecord = std::make_unique<AttributeBytes>(kroAttributeBytes);
  OdqSharedPtr<AttributeBytes> spRecord(poRecord.get());
  poRecord.release();
  AddAttributeBytes(spRecord);
}

void AttributeBytesIndexedList::DeleteAllAttributeBytes() { m_mapAttributeBytes.clear(); }

void AttributeBytesIndexedList::Dump(bool) const {}

OdqSharedPtr<AttributeBytes> AttributeBytesIndexedList::GetNextAttributeBytesSharedPtr(
    AttributeBytesListIterator& roIterator) const {
  AttributeBytesIndexedListIterator& roIndexedIterator =
      GetIndexedListIteratorFromGenericIterator(roIterator);
  if (!IsValidIndexedListIterator(roIndexedIterator))
    X_THROW(ExceptionIndexOutOfBounds, u"Invalid iterator supplied!");
  OdqSharedPtr<AttributeBytes> spRecord = *roIndexedIterator.m_itPosition;
  ++roIndexedIterator.m_itPosition;
  return spRecord;
}

void AttributeBytesIndexedList::ReplaceAllAttributeBytes(
    const std::vector<OdqSharedPtr<AttributeBytes>>& kvRecords) {
  AttributeBytesIndexedList oNewList;
  for (const OdqSharedPtr<AttributeBytes>& krspRecord : kvRecords) oNewList.AddAttributeBytes(krspRecord);
  m_mapAttributeBytes.swap(oNewList.m_mapAttributeBytes);
}

const AttributeBytesIndexedListIterator& AttributeBytesIndexedList::GetIndexedListIteratorFromGenericIterator(
    const AttributeBytesListIterator& kroIterator) const {
  const AttributeBytesIndexedListIterator* kpoIterator =
      dynamic_cast<const AttributeBytesIndexedListIterator*>(&kroIterator);
  if (kpoIterator == nullptr)
    X_THROW(ExceptionAttributeValueTypeMismatch,
            u"Incoming AttributeBytesListIterator is the wrong type for this class!");
  return *kpoIterator;
}

AttributeBytesIndexedListIterator& AttributeBytesIndexedList::GetIndexedListIteratorFromGenericIterator(
    AttributeBytesListIterator& roIterator) const {
  AttributeBytesIndexedListIterator* poIterator =
      dynamic_cast<AttributeBytesIndexedListIterator*>(&roIterator);
  if (poIterator == nullptr)
    X_THROW(ExceptionAttributeValueTypeMismatch,
            u"Incoming AttributeBytesListIterator is the wrong type for this class!");
  return *poIterator;
}

AttributeBytesIndexedListMap::const_iterator AttributeBytesIndexedList::FindAttributeBytes(
    const AttributeBytesId& kroId) const {
  return m_mapAttributeBytes.find(&kroId);
}

#undef ORDAN_FILE_CATEGORIES
