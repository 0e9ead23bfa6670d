#pragma once
// Base of classes that expose one indexed list and offer the typed reads on
// themselves. It holds nothing: every read asks the subclass for its list.
#include <memory>

#include "AttributeBytesValue.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class AttributeBytesFeatureId;
class AttributeBytesId;
class AttributeBytesIndexedList;
class ByteBuffer;
class CXString;
class Dimension;
class UtcTime;

class TOOLBASE_API AttributeBytesReader {
 public:
  virtual ~AttributeBytesReader();
  virtual const AttributeBytesIndexedList& GetAttributeBytesIndexedListRef() const = 0;
  virtual AttributeBytesIndexedList& GetAttributeBytesIndexedListRef() = 0;
  virtual void Dump() const = 0;

  bool IsAttributeBytesListEmpty() const;
  bool IsSpecifiedInAttributeBytes(const AttributeBytesFeatureId& kroId) const;
  // ABVTE_UNSPECIFIED when there is no record.
  AttributeBytesValue::AttributeBytesValueEnum GetValueTypeFromAttributeBytes(
      const AttributeBytesFeatureId& kroId) const;
  LONG GetOptionValueFromAttributeBytes(const AttributeBytesFeatureId& kroId, bool* pfFound = nullptr) const;
  // The default replaces the unspecified value 5001, whether missed or stored.
  LONG GetOptionValueFromAttributeBytes(const AttributeBytesFeatureId& kroId, LONG lDefaultValue,
                                        bool* pfFound = nullptr) const;
  CXString GetNewValueIdFromAttributeBytes(const AttributeBytesFeatureId& kroId,
                                           bool* pfFound = nullptr) const;
  bool GetBooleanValueFromAttributeBytes(const AttributeBytesFeatureId& kroId, bool* pfFound = nullptr) const;
  LONG GetIntegerValueFromAttributeBytes(const AttributeBytesFeatureId& kroId, bool* pfFound = nullptr) const;
  CXString GetStringValueFromAttributeBytes(const AttributeBytesFeatureId& kroId,
                                            bool* pfFound = nullptr) const;
  UtcTime GetDateTimeValueFromAttributeBytes(const AttributeBytesFeatureId& kroId,
                                             bool* pfFound = nullptr) const;
  Dimension GetDimensionValueFromAttributeBytes(const AttributeBytesFeatureId& kroId,
                                                bool* pfFound = nullptr) const;
  ByteBuffer GetDataBlobValueFromAttributeBytes(const AttributeBytesFeatureId& kroId,
                                                bool* pfFound = nullptr) const;
  void GetPaperSizesFromAttributeBytes(const AttributeBytesFeatureId& kroId, Dimension& roWidth,
                                       Dimension& roHeight, bool* pfFound = nullptr) const;
  bool GetCollectionFromAttributeBytes(const AttributeBytesId& kroId,
                                       AttributeBytesIndexedList& roCollection) const;
  bool GetCollectionFromAttributeBytesByIndex(DWORD dwIndex, AttributeBytesIndexedList& roCollection) const;

 protected:
  AttributeBytesReader();
  AttributeBytesReader(const AttributeBytesReader& kroOther);
  AttributeBytesReader& operator=(const AttributeBytesReader& kroOther);
};
