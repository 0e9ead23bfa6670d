#pragma once
// Several raw lists travelling as one, each filed under a name-space number
// and written in the order of the numbers. The state carries the driver
// version of the build that wrote it, which the reader hands back.
//
// State: "ABNS" (one little-endian 32-bit number), 8 bytes of driver
// version, then an indexed-list state of name-space records, each a
// specified list value of kind 0.
#include "AttributeBytesIndexedList.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class AttributeBytes;
class AttributeBytesNameSpacesId;
class AttributeBytesRawList;
class ByteBuffer;
class DriverVersion;

class TOOLBASE_API AttributeBytesNameSpaces {
 public:
  AttributeBytesNameSpaces();
  // Imports the state; the state's version goes to the pointer unless null.
  AttributeBytesNameSpaces(const ByteBuffer& kbufNameSpacesState, DriverVersion* poVersion);
  AttributeBytesNameSpaces(const AttributeBytesNameSpaces& kroOther);
  AttributeBytesNameSpaces& operator=(const AttributeBytesNameSpaces& kroOther);
  ~AttributeBytesNameSpaces();

  bool IsEmpty() const;
  DWORD GetNumberOfNameSpaces() const;
  bool Exists(const AttributeBytesNameSpacesId& kroId) const;
  // ExceptionFeatureNotFound for a name space not held: ask Exists first.
  void GetNameSpaceAttributes(const AttributeBytesNameSpacesId& kroId,
                              AttributeBytesRawList& roRawList) const;
  // ExceptionIndexOutOfBounds for an index not below the number held.
  void GetNameSpaceByIndex(DWORD dwIndex, AttributeBytesRawList& roRawList) const;
  // Replaces any list filed under the identifier.
  void SetNameSpaceAttributes(const AttributeBytesNameSpacesId& kroId, AttributeBytesRawList oRawList);
  void DeleteNameSpaceAttributes(const AttributeBytesNameSpacesId& kroId);

  // Written with the running build's version.
  void GetAttributeBytesNameSpacesState(ByteBuffer& rbufState) const;
  // Any version is accepted and returned. Any failure leaves the name
  // spaces as they were.
  DriverVersion ImportAttributeBytesNameSpacesState(const ByteBuffer& kbufNameSpacesState);

  void Dump(bool fDetailed) const;

 private:
  void GetAttributeBytesRawList(const AttributeBytes& kroAttributeBytes,
                                AttributeBytesRawList& roRawList) const;

  AttributeBytesIndexedList m_oNameSpacesIndexedList;
};
