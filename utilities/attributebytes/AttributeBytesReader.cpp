#include "AttributeBytesReader.h"

#include "AttributeBytes.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "ByteBuffer.h"
#include "CXString.h"
#include "Dimension.h"
#include "UtcTime.h"

AttributeBytesReader::AttributeBytesReader() = default;

AttributeBytesReader::AttributeBytesReader(const AttributeBytesReader&) = default;

AttributeBytesReader& AttributeBytesReader::operator=(const AttributeBytesReader&) = default;

AttributeBytesReader::~AttributeBytesReader() = default;

bool AttributeBytesReader::IsAttributeBytesListEmpty() const {
  return GetAttributeBytesIndexedListRef().IsEmpty();
}

bool AttributeBytesReader::IsSpecifiedInAttributeBytes(const AttributeBytesFeatureId& kroId) const {
  const AttributeBytes* kpoRecord = GetAttributeBytesIndexedListRef().GetAttributeBytesPtr(kroId);
  return kpoRecord != nullptr && kpoRecord->GetAttributeBytesValue().IsSpecified();
}

AttributeBytesValue::AttributeBytesValueEnum AttributeBytesReader::GetValueTypeFromAttributeBytes(
    const AttributeBytesFeatureId& kroId) const {
  const AttributeBytes* kpoRecord = GetAttributeBytesIndexedListRef().GetAttributeBytesPtr(kroId);
  return kpoRecord != nullptr ? kpoRecord->GetAttributeBytesValue().GetAttributeBytesValueType()
                              : AttributeBytesValue::ABVTE_UNSPECIFIED;
}

LONG AttributeBytesReader::GetOptionValueFromAttributeBytes(const AttributeBytesFeatureId& kroId,
                                                            bool* pfFound) const {
  return GetAttributeBytesIndexedListRef().GetOptionValue(kroId, pfFound);
}

LONG AttributeBytesReader::GetOptionValueFromAttributeBytes(const AttributeBytesFeatureId& kroId,
                                                            LONG lDefaultValue, bool* pfFound) const {
  const LONG lValue = GetAttributeBytesIndexedListRef().GetOptionValue(kroId, pfFound);
  return lValue == DataModelIds::VAL_UNSPECIFIED ? lDefaultValue : lValue;
}

CXString AttributeBytesReader::GetNewValueIdFromAttributeBytes(const AttributeBytesFeatureId& kroId,
                                                               bool* pfFound) const {
  return GetAttributeBytesIndexedListRef().GetNewOptionValueId(kroId, pfFound);
}

bool AttributeBytesReader::GetBooleanValueFromAttributeBytes(const AttributeBytesFeatureId& kroId,
                                                             bool* pfFound) const {
  return GetAttributeBytesIndexedListRef().GetBooleanValue(kroId, pfFound);
}

LONG AttributeBytesReader::GetIntegerValueFromAttributeBytes(const AttributeBytesFeatureId& kroId,
                                                             bool* pfFound) const {
  return GetAttributeBytesIndexedListRef().GetIntegerValue(kroId, pfFound);
}

CXString AttributeBytesReader::GetStringValueFromAttributeBytes(const AttributeBytesFeatureId& kroId,
                                                                bool* pfFound) const {
  return GetAttributeBytesIndexedListRef().GetStringValue(kroId, pfFound);
}

UtcTime AttributeBytesReader::GetDateTimeValueFromAttributeBytes(const AttributeBytesFeatureId& kroId,
                                                                 bool* pfFound) const {
  return GetAttributeBytesIndexedListRef().GetDateTimeValue(kroId, pfFound);
}

Dimension AttributeBytesReader::GetDimensionValueFromAttributeBytes(const AttributeBytesFeatureId& kroId,
                                                                    bool* pfFound) const {
  return GetAttributeBytesIndexedListRef().GetDimensionValue(kroId, pfFound);
}

ByteBuffer AttributeBytesReader::GetDataBlobValueFromAttributeBytes(const AttributeBytesFeatureId& kroId,
                                                                    bool* pfFound) const {
  ByteBuffer bufValue;
  GetAttributeBytesIndexedListRef().GetDataBlobValue(kroId, bufValue, pfFound);
  return bufValue;
}

void AttributeBytesReader::GetPaperSizesFromAttributeBytes(const AttributeBytesFeatureId& kroId,
                                                           Dimension& roWidth, Dimension& roHeight,
                                                           bool* pfFound) const {
  GetAttributeBytesIndexedListRef().GetPaperSizeValues(kroId, roWidth, roHeight, pfFound);
}

bool AttributeBytesReader::GetCollectionFromAttributeBytes(const AttributeBytesId& kroId,
                                                           AttributeBytesIndexedList& roCollection) const {
  return GetAttributeBytesIndexedListRef().GetCollection(kroId, roCollection);
}

bool AttributeBytesReader::GetCollectionFromAttributeBytesByIndex(
    DWORD dwIndex, AttributeBytesIndexedList& roCollection) const {
  return GetAttributeBytesIndexedListRef().GetCollectionByIndex(dwIndex, roCollection);
}
