#pragma once
// One setting in serialised form: an identifier and a value. Its byte form
// is the identifier's state followed by the value's state, nothing else;
// lists are made of records back to back.
#include <memory>

#include "OdqSharedPtr.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class AttributeBytesId;
class AttributeBytesValue;
class ByteBuffer;
class CXString;

class TOOLBASE_API AttributeBytes {
 public:
  // Reads one record from the start of the buffer.
  explicit AttributeBytes(const ByteBuffer& kbufState);
  // Takes both (neither may be null).
  AttributeBytes(std::unique_ptr<AttributeBytesId> poId, std::unique_ptr<AttributeBytesValue> poValue);
  AttributeBytes(std::unique_ptr<AttributeBytesId> poId, const AttributeBytesValue& kroValue);
  AttributeBytes(const AttributeBytesId& kroId, const AttributeBytesValue& kroValue);
  AttributeBytes(const AttributeBytes& kroOther);
  AttributeBytes& operator=(const AttributeBytes& kroOther);
  // A moved-from record is only fit to be destroyed or assigned to.
  AttributeBytes(AttributeBytes&& rroOther) noexcept;
  AttributeBytes& operator=(AttributeBytes&& rroOther) noexcept;
  ~AttributeBytes();

  const AttributeBytesId& GetAttributeBytesId() const;
  AttributeBytesId& GetAttributeBytesId();
  const AttributeBytesValue& GetAttributeBytesValue() const;
  AttributeBytesValue& GetAttributeBytesValue();

  void SetAttributeBytesId(std::unique_ptr<AttributeBytesId> poId);
  void SetAttributeBytesId(const AttributeBytesId& kroId);
  void SetAttributeBytesValue(std::unique_ptr<AttributeBytesValue> poValue);
  void SetAttributeBytesValue(const AttributeBytesValue& kroValue);

  ByteBuffer GetAttributeBytesState() const;
  void GetAttributeBytesState(ByteBuffer& rbufState) const;
  // Appends the same bytes to the buffer; a refused value leaves it as it
  // was.
  void AppendAttributeBytesState(ByteBuffer& rbufState) const;
  // Reads one record from the start of the buffer (later bytes ignored).
  // The record changes only when the whole record was read.
  void ImportAttributeBytesState(const ByteBuffer& kbufState);
  // Reads one record at the cursor into a new shared record.
  static OdqSharedPtr<AttributeBytes> WalkBufferToCreateAttributeBytes(const BYTE*& rpCursor,
                                                                       DWORD& rdwRemaining);
  // The same record by value.
  static AttributeBytes WalkBufferToReadAttributeBytes(const BYTE*& rpCursor, DWORD& rdwRemaining);
  // The same into this record, reusing its identifier and value where they
  // are of the kinds read; after a failure the record is only fit to be
  // read into again, assigned to or destroyed.
  void WalkBufferToReadInto(const BYTE*& rpCursor, DWORD& rdwRemaining);

  // Identifiers and values equal (flags included).
  bool operator==(const AttributeBytes& kroOther) const;
  // Identifiers only.
  bool operator<(const AttributeBytes& kroOther) const;

  CXString GetDumpDisplayString(bool fDetailed) const;
  void Dump(bool fDetailed) const;

 private:
  // Declared in this order: the value goes before the identifier.
  std::unique_ptr<AttributeBytesId> m_poAttributeBytesId;
  std::unique_ptr<AttributeBytesValue> m_poAttributeBytesValue;
};
