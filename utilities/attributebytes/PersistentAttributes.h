#pragma once
// The stored form of a whole set of settings: a 16-byte versioned header
// followed by the name-spaces state compressed as a cabinet compressed
// buffer (cabinet data and footer). This is what the private DEVMODE data,
// saved settings, caches and printer data hold.
//
// Header (little-endian): size 16, format version 0x20070001, then the four
// 16-bit components of the writer's driver version.
#include <memory>

#include "ByteBuffer.h"
#include "DriverVersion.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class AttributeBytesNameSpaces;
class AttributeBytesNameSpacesId;
class AttributeBytesRawList;

class TOOLBASE_API PersistentAttributes {
 public:
  struct PersistentAttributesHeaderType {
    DWORD m_dwSize;
    DWORD m_dwFormatVersion;
    DriverVersion m_oContentVersion;
  };
  static constexpr DWORD kdwHeaderSize = 16;
  static constexpr DWORD kdwFormatVersion = 0x20070001;

  // The current header and the compressed state of empty name spaces.
  PersistentAttributes();
  // A rejected state throws out of the constructor; the writer's version
  // goes to the pointer unless it is null. Untrusted bytes are decoded whole
  // before they are taken; trusted ones only have their header checked.
  PersistentAttributes(const ByteBuffer& krbufState, bool fTrustedSource, DriverVersion* poContentVersion);
  explicit PersistentAttributes(const AttributeBytesNameSpaces& kroNameSpaces);
  PersistentAttributes(const PersistentAttributes& kroOther);
  PersistentAttributes& operator=(const PersistentAttributes& kroOther);
  ~PersistentAttributes();

  ByteBuffer GetPersistentAttributesState() const;
  DWORD GetPersistentAttributesStateSize() const;
  // Decoded on first need; a damaged state throws here (after a trusted import).
  AttributeBytesNameSpaces GetAttributeBytesNameSpaces() const;
  // The list filed under the name space, or an empty list.
  void GetAttributeBytesListForNameSpace(const AttributeBytesNameSpacesId& kroId,
                                         AttributeBytesRawList& roRawList) const;
  void SetAttributeBytesNameSpaces(const AttributeBytesNameSpaces& kroNameSpaces);
  // True whenever it returns; a rejected state throws and changes nothing.
  bool ImportPersistentAttributesState(const ByteBuffer& krbufState, DriverVersion& roContentVersion,
                                       bool fTrustedSource, bool fUnused);

  static void DumpStateData(const ByteBuffer& krbufState, bool fDetails);
  void Dump(bool fDetailed) const;

  static const AttributeBytesNameSpacesId& GetDataModelDocPropNameSpaceId();
  static const AttributeBytesNameSpacesId& GetDataModelDevicePropNameSpaceId();
  static const AttributeBytesNameSpacesId& GetMsDeviceCapabilitiesNameSpaceId();

  // The 16 header bytes, and their reading (which needs 16 bytes).
  static ByteBuffer GetHeaderBytes(const PersistentAttributesHeaderType& kroHeader);
  static PersistentAttributesHeaderType ReadHeader(const ByteBuffer& krbufHeader);

  // How many name-spaces states this process compressed (or took from the
  // last ones compressed), for the tests.
  static unsigned CompressionsForTesting();
  // How many compressions and decompressions of states it worked out.
  static unsigned CodingsForTesting();

 private:
  static const AttributeBytesNameSpacesId skoDataModelDocPropNameSpace;
  static const AttributeBytesNameSpacesId skoDataModelDevicePropNameSpace;
  static const AttributeBytesNameSpacesId skoMsDeviceCapabilitiesNameSpace;

  static ByteBuffer UpgradeOldStateDataVersionIfNecessary(const ByteBuffer& krbufState);
  static bool IsCurrentVersionHeader(const PersistentAttributesHeaderType& kroHeader);
  static void InitializeHeaderStructure(PersistentAttributesHeaderType& roHeader);
  static void GetMajorComponentsFromStateDataBuffer(const ByteBuffer& krbufState,
                                                    PersistentAttributesHeaderType& roHeader,
                                                    ByteBuffer& rbufCompressedData);
  static void GetComponentsFromCompressedDataBuffer(const ByteBuffer& krbufCompressedData,
                                                    ByteBuffer& rbufNameSpacesState);
  static void GetComponentsFromStateDataBuffer(const ByteBuffer& krbufState,
                                               PersistentAttributesHeaderType& roHeader,
                                               ByteBuffer& rbufNameSpacesState);
  static ByteBuffer CompressNameSpacesState(const ByteBuffer& krbufNameSpacesState);
  static void CreateStateDataFromComponents(const PersistentAttributesHeaderType& kroHeader,
                                            const ByteBuffer& krbufNameSpacesState, ByteBuffer& rbufState);
  const ByteBuffer& GetStateData() const { return m_bufState; }
  void SetStateData(const ByteBuffer& krbufState) { m_bufState = krbufState; }
  void DoDefaultConstruction();
  void ValidateCompressedData(const ByteBuffer& krbufCompressedData) const;
  // Decodes the state into the cache when it holds nothing.
  void DecodeIfNeeded() const;

  ByteBuffer m_bufState;
  mutable std::unique_ptr<AttributeBytesNameSpaces> m_apoNameSpaces;
};
