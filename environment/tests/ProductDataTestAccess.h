#pragma once
// Reaches the private text operations of ProductData for tests, fuzz
// targets and benchmarks.
#include "ByteBuffer.h"
#include "CXString.h"
#include "InstalledPrinterKeyList.h"
#include "ProductData.h"

class ProductDataTestAccess {
 public:
  static bool ConvertAmpCommands(const CXString& krcsCommand, ByteBuffer& rbufOut, void* pContext) {
    return ProductData::ConvertAmpCommands(krcsCommand, rbufOut, pContext);
  }
  static bool GetPDLXMLFeature(CXString& rcsText, CXString& rcsFeature) {
    return ProductData::GetPDLXMLFeature(rcsText, rcsFeature);
  }
  static bool GetPDLLine(CXString& rcsText, CXString& rcsLine) { return ProductData::GetPDLLine(rcsText, rcsLine); }
  static ProductData::PdlType GetPDLType(const CXString& krcsName) { return ProductData::GetPDLType(krcsName); }
  static ULONGLONG GetSupportedPDLS(const CXString& krcsLowerCaseLanguages) {
    return ProductData::GetSupportedPDLS(krcsLowerCaseLanguages);
  }
  static bool StoreProductMappings(ProductData& roProduct, bool fDeleteOldMappingValues) {
    return roProduct.StoreProductMappings(fDeleteOldMappingValues);
  }
  static void ParsePdlInstructions(ProductData& roProduct, const CXString& krcsText, bool fAddLineEnd) {
    roProduct.ParsePdlInstructions(krcsText, fAddLineEnd);
  }
  static const std::list<ProductData::PdlInstruction>& PdlInstructions(const ProductData& kroProduct) {
    return kroProduct.m_lstPdlInstructions;
  }
  static bool DeleteOrphanedPerPrinterRegKeysInSharedLowIntegrityKey(InstalledPrinterKeyList& rlst, bool fDrop) {
    return ProductData::DeleteOrphanedPerPrinterRegKeysInSharedLowIntegrityKey(rlst, fDrop);
  }
  static bool DeleteOrphanedPerPrinterCacheFilesInSharedLowIntegrityKey(const CXString& krcsKey, int iEvent,
                                                                        InstalledPrinterKeyList& rlst) {
    return ProductData::DeleteOrphanedPerPrinterCacheFilesInSharedLowIntegrityKey(krcsKey, iEvent, rlst);
  }
  static bool DeleteOrphanedPerPrinterCacheFilesInSharedLowIntegrityKeyInUpgrade(const CXString& krcsPrinter,
                                                                                 const CXString& krcsKey,
                                                                                 InstalledPrinterKeyList& rlst,
                                                                                 bool fLowRights) {
    return ProductData::DeleteOrphanedPerPrinterCacheFilesInSharedLowIntegrityKeyInUpgrade(krcsPrinter, krcsKey, rlst,
                                                                                           fLowRights);
  }
  static bool UnpackCabFilesInAllDirectoriesRecursively(ProductData& roProduct, const CXString& krcsFolder,
                                                        bool fDelete) {
    return roProduct.UnpackCabFilesInAllDirectoriesRecursively(krcsFolder, fDelete);
  }
  static std::atomic<bool>& OrphanCollectionPart1Active() { return ProductData::m_bOrphanCollectionPart1Active; }
  static std::atomic<bool>& UpgradeCollectionPart1Active() { return ProductData::m_bUpgradeCollectionPart1Active; }
  static const ProductData::AMPCMD* GetAmpCommands(size_t& rnCount) { return ProductData::GetAmpCommands(rnCount); }
  static void OutputAMPValue(ByteBuffer& rbufOut, const ProductData::AMPCMD* pAmpCmd, void* pData) {
    ProductData::OutputAMPValue(rbufOut, pAmpCmd, pData);
  }
};
