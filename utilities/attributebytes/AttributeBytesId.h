#pragma once
// The identifier half of an attribute-bytes record: what a setting is about
// (a feature, a value, a capability, a list item, a name space). Identifiers
// live on the heap and travel behind owning pointers.
//
// Byte form: one kind byte, then the payload of the kind, little-endian.
#include <memory>

#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class ByteBuffer;
class CXString;

class TOOLBASE_API AttributeBytesId {
 public:
  // The numbers are stored data; never renumber.
  // Fixed underlying type: any kind byte read from outside is a valid value.
  enum AttributeBytesIdEnum : int {
    ABIDE_UNSPECIFIED = 1,
    ABIDE_FEATURE = 2,
    ABIDE_NEWFEATURE = 3,
    ABIDE_VALUE = 4,
    ABIDE_NEWVALUE = 5,
    ABIDE_LISTOFVALUESITEM = 6,
    ABIDE_CAPABILITY = 7,
    ABIDE_NEWCAPABILITY = 8,
    ABIDE_NAMESPACE = 9
  };

  virtual ~AttributeBytesId();
  virtual AttributeBytesIdEnum GetAttributeBytesIdType() const = 0;
  virtual std::unique_ptr<AttributeBytesId> Clone() const = 0;
  // Equality and a strict weak ordering across the whole family: kinds by
  // number first, then the payload.
  virtual bool IsEqual(const AttributeBytesId& kroOther) const = 0;
  virtual bool LessThan(const AttributeBytesId& kroOther) const = 0;
  virtual CXString GetDumpDisplayString(bool fDetailed) const;
  virtual void Dump(bool fDetailed) const = 0;

  // Kind byte followed by the payload.
  ByteBuffer GetTypeAndIdentifierState() const;
  void GetTypeAndIdentifierState(ByteBuffer& rbufState) const;
  // Appends the same bytes to the buffer; a refused payload leaves it as it
  // was.
  void AppendTypeAndIdentifierState(ByteBuffer& rbufState) const;
  // Reads a kind byte and the payload of that kind at the cursor; throws
  // ExceptionNotEnoughBytesForDesiredDataType or ExceptionUnhandledSyntax.
  static std::unique_ptr<AttributeBytesId> WalkBufferToGetTypeAndCreateIdentifier(const BYTE*& rpCursor,
                                                                                  DWORD& rdwRemaining);
  // The same into the identifier held when it is of the kind read, so that
  // a reader of many records makes no object per record; after a failure
  // the holder is only fit to be read into again or destroyed.
  static void WalkBufferToReadIdentifierInto(std::unique_ptr<AttributeBytesId>& rapoId, const BYTE*& rpCursor,
                                             DWORD& rdwRemaining);

  static CXString GetDebugDisplayString(AttributeBytesIdEnum eType);
  CXString GetTypeDebugDisplayString() const;

  // Ordinal comparison of keywords (and string values), case-sensitive,
  // stopping at the first zero unit: negative, zero or positive.
  static int CompareKeywords(const CXString& kcsA, const CXString& kcsB);

 protected:
  AttributeBytesId();
  AttributeBytesId(const AttributeBytesId& kroOther);
  AttributeBytesId& operator=(const AttributeBytesId& kroOther);

  // Kind numbers only.
  bool operator==(const AttributeBytesId& kroOther) const;
  bool operator<(const AttributeBytesId& kroOther) const;

  virtual ByteBuffer GetIdentifierState() const = 0;
  // The payload appended in place; by default GetIdentifierState's bytes.
  virtual void AppendIdentifierState(ByteBuffer& rbufState) const;
  virtual void WalkBufferToSetIdentifier(const BYTE*& rpCursor, DWORD& rdwRemaining) = 0;
};
