#pragma once
// The value half of an attribute-bytes record. Every value carries a
// specified flag: a setting can travel with its kind known but no value.
// Values live on the heap and travel behind owning pointers.
//
// Byte form: kind byte, unspecified-flag byte (0 = specified), payload.
#include <memory>

#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class AttributeBytesListValue;
class ByteBuffer;
class CXString;

class TOOLBASE_API AttributeBytesValue {
 public:
  // The numbers are stored data; never renumber.
  // Fixed underlying type: any kind byte read from outside is a valid value.
  enum AttributeBytesValueEnum : int {
    ABVTE_UNSPECIFIED = 1,
    ABVTE_OPTION = 2,
    ABVTE_INTEGER = 3,
    ABVTE_STRING = 4,
    ABVTE_BOOLEAN = 5,
    ABVTE_RANGE = 6,
    ABVTE_RANGEOFDIMENSION = 7,
    ABVTE_DIMENSION = 8,
    ABVTE_RESOLUTION = 9,
    ABVTE_DATABLOB = 10,
    ABVTE_LIST = 11,
    ABVTE_DATETIME = 12
  };

  virtual ~AttributeBytesValue();
  virtual AttributeBytesValueEnum GetAttributeBytesValueType() const = 0;
  virtual bool IsList() const;
  virtual std::unique_ptr<AttributeBytesValue> Clone() const = 0;
  // Equality takes the specified flag into account; ordering ignores it.
  virtual bool IsEqual(const AttributeBytesValue& kroOther) const = 0;
  virtual bool LessThan(const AttributeBytesValue& kroOther) const = 0;
  virtual CXString GetDumpDisplayString(bool fDetailed) const;
  virtual void Dump(bool fDetailed) const = 0;

  bool IsSpecified() const;
  void SetIsSpecified(bool fIsSpecified);

  // Kind byte, unspecified flag, payload. Throws ExceptionInvalidArgument for
  // a payload that its fields cannot hold (a string over 32767 units, a blob
  // or list over the 32-bit count, a length outside 32 bits).
  ByteBuffer GetTypeAndValueState() const;
  void GetTypeAndValueState(ByteBuffer& rbufState) const;
  // Appends the same bytes to the buffer; a refused payload leaves it as it
  // was.
  void AppendTypeAndValueState(ByteBuffer& rbufState) const;
  // Reads kind, flag and payload at the cursor; throws
  // ExceptionNotEnoughBytesForDesiredDataType or ExceptionUnhandledSyntax.
  static std::unique_ptr<AttributeBytesValue> WalkBufferToGetTypeAndCreateValue(const BYTE*& rpCursor,
                                                                                DWORD& rdwRemaining);
  // The same into the value held when it is of the kind read (no object
  // made); after a failure the holder is only fit to be read into again or
  // destroyed.
  static void WalkBufferToReadValueInto(std::unique_ptr<AttributeBytesValue>& rapoValue, const BYTE*& rpCursor,
                                        DWORD& rdwRemaining);

  static CXString GetDebugDisplayString(AttributeBytesValueEnum eType);
  CXString GetTypeDebugDisplayString() const;

  // This value as a list value; ExceptionAttributeValueTypeMismatch otherwise.
  const AttributeBytesListValue& GetListValue() const;
  AttributeBytesListValue& GetListValue();

 protected:
  explicit AttributeBytesValue(bool fIsSpecified);
  AttributeBytesValue(const AttributeBytesValue& kroOther);
  AttributeBytesValue& operator=(const AttributeBytesValue& kroOther);

  // Kinds and flags equal / kind number less.
  bool operator==(const AttributeBytesValue& kroOther) const;
  bool operator<(const AttributeBytesValue& kroOther) const;

  virtual ByteBuffer GetValueState() const = 0;
  // The payload appended in place; by default GetValueState's bytes.
  virtual void AppendValueState(ByteBuffer& rbufState) const;
  // Reads the payload; a failed read leaves the value as it was.
  virtual void WalkBufferToSetValue(const BYTE*& rpCursor, DWORD& rdwRemaining) = 0;
  // The same for a value read into again and again (WalkBufferToReadValueInto):
  // a kind may reuse what it holds, and after a failed read the value is only
  // fit to be read into again or destroyed. By default WalkBufferToSetValue.
  virtual void WalkBufferToReadValueInPlace(const BYTE*& rpCursor, DWORD& rdwRemaining);

 private:
  bool m_fIsSpecified;
};
