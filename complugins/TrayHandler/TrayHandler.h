#pragma once
// The trays of one printer: which platform bin ids (DMBIN numbers) stand for
// which tray values of the model and under which names. Three sources feed
// it: the device-capability bin cache, the user's tray mapping kept in the
// printer data as "TrayMappings" (with its checksum in "TrayMappingCRC"), and
// the media types a product lets act as trays. A missing or damaged stored
// mapping (checksum, version) reads as no mapping; a stored entry count is
// never trusted beyond the whole entries the bytes hold.
//
// Mapping buffer (little-endian, before compression): checksum (4), entry
// count N (4), driver emulation name (256 UTF-16 units), version 1 (4), then
// N entries of 178 bytes: bin id (2), tray keyword (64 units), bin name
// (24 units). The checksum is a CRC-32 over the buffer with its field zero,
// started from kdwTrayMappingCrcStart.
#include <map>
#include <utility>
#include <vector>

#include "ApplicationFeatureServicesBase.h"
#include "CXString.h"
#include "DataModelIds.h"
#include "PlatformTypes.h"
#include "ProductData.h"
#include "ValueId.h"

class AttributeBytesReader;
class CapabilitiesManager;
class DataModelFeatureServices;
class FeatureServices;
class MSDeviceCapabilities;
class ProductStringLoader;
class SourceDataIntegratorInterfaces;

namespace TrayMappingFormat {
// The start of the mapping checksum, for every reader and writer.
inline constexpr DWORD kdwTrayMappingCrcStart = 0x54524D31u;
inline constexpr LPCWSTR kszTrayMappings = u"TrayMappings";
inline constexpr LPCWSTR kszTrayMappingCrc = u"TrayMappingCRC";
inline constexpr DWORD kofsChecksum = 0;
inline constexpr DWORD kofsCount = 4;
inline constexpr DWORD kofsEmulation = 8;
inline constexpr DWORD kcchEmulation = 256;
inline constexpr DWORD kofsVersion = 520;
inline constexpr DWORD kcbHeader = 524;
inline constexpr DWORD kdwVersion = 1;
inline constexpr DWORD kcbEntry = 178;
inline constexpr DWORD kofsEntryBinId = 0;
inline constexpr DWORD kofsEntryKeyword = 2;
inline constexpr DWORD kcchEntryKeyword = 64;
inline constexpr DWORD kofsEntryName = 130;
inline constexpr DWORD kcchEntryName = 24;
static_assert(kofsEmulation + kcchEmulation * 2 == kofsVersion, "the version follows the name");
static_assert(kofsEntryName + kcchEntryName * 2 == kcbEntry, "an entry is 178 bytes");
}  // namespace TrayMappingFormat

class TrayHandler {
 public:
  // The tray map: bin id -> (tray value, tray name), ascending bin id.
  typedef std::map<DWORD, std::pair<ValueId, CXString>> TrayMap;

  // Nothing is loaded yet; the model's services come later.
  TrayHandler(ProductStringLoader* pStringLoader, MSDeviceCapabilities* pDeviceCapabilities, HANDLE hPrinter,
              AttributeBytesReader* pDevmodeReader);
  virtual ~TrayHandler();
  TrayHandler(const TrayHandler&) = delete;
  TrayHandler& operator=(const TrayHandler&) = delete;

  // Binds (or, with nulls, unbinds) the model's services.
  void SetDatamodelServices(FeatureServices* pFeatureServices, CapabilitiesManager* pCapabilities,
                            SourceDataIntegratorInterfaces* pSourceDataIntegratorInterfaces,
                            DataModelFeatureServices* pDataModelFeatureServices);

  // The stored mapping first; then, once, the bins of the bin cache that no
  // mapping entry claims.
  void LoadTraysOnce();
  // Whether a load deletes the bin caches before it reads them (the caller's
  // state asks for that): such a load changes what is stored.
  bool LoadDeletesCaches() const;
  // Follows the stored value: reloads only when "TrayMappingCRC" changed.
  // True when the list holds an accepted stored mapping.
  bool LoadTrayMappings();
  // Writes the mapping entries and has the bin caches rebuilt; false, with
  // nothing written, for an invalid printer handle or a refused write.
  bool SaveTrayMappings(const CXString& krcsDriverEmulation);

  // Binds a bin id to a tray value (an empty name takes the value's display
  // string), replacing what the bin id had.
  void SetMsTrayId(DataModelIds::tagValueEnum eTray, unsigned int uiMsTrayId, const CXString& krcsName);
  void SetMsTrayId(const ValueId& kroTray, unsigned int uiMsTrayId, const CXString& krcsName);

  CXString GetTrayName(const ValueId& kroTray, bool fIgnoreMapping);
  CXString GetTrayName(unsigned int uiMsTrayId);
  // The media type of the tray's keyword; 5001 when there is none.
  DataModelIds::tagValueEnum GetTrayMediaType(const ValueId& kroTray);
  // Lets the product's media types act as trays, then rebuilds the lists.
  void UpdateTraysWithMediaTypes();

  // Empties both lists; the next load reads everything again.
  void ClearTrayMappings();
  // Empties the tray map alone; the next load rebuilds it from the bin cache.
  void ClearTrayMap();

  const TrayMap& GetTrayMap() const { return m_mapTrays; }
  std::vector<_tag_InputBinRec>& GetMappingEntries() { return m_vMappingEntries; }
  bool IsTrayListBuilt() const { return m_fTrayListBuilt; }
  DWORD GetMappingChecksum() const { return m_dwMappingChecksum; }
  const CXString& GetMappingDriverEmulation() const { return m_csMappingDriverEmulation; }

 private:
  CXString DisplayStringOfValue(DataModelIds::tagValueEnum eValue);

  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces;
  TrayMap m_mapTrays;
  std::vector<_tag_InputBinRec> m_vMappingEntries;
  DataModelFeatureServices* m_pDataModelFeatureServices;
  CapabilitiesManager* m_pCapabilitiesManager;
  FeatureServices* m_pFeatureServices;
  ProductStringLoader* m_pStringLoader;
  MSDeviceCapabilities* m_pDeviceCapabilities;
  HANDLE m_hPrinter;
  AttributeBytesReader* m_pDevmodeReader;
  bool m_fTrayListBuilt;
  bool m_fLoading;
  DWORD m_dwMappingChecksum;
  CXString m_csMappingDriverEmulation;
  ProductData m_oProductData;
};
