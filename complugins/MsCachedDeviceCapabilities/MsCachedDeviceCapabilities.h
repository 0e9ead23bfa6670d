#pragma once
// Reads a printer's stored capability records as vectors, without a model,
// through an MSDeviceCapabilities used only as a query object. Every request
// rebinds that object to the handle it is given and always hands back a
// vector: empty when the cache is missing (a debug message only) or exists
// but holds nothing (a failed check, then on). One object per thread.
#include <memory>
#include <vector>

#include "ApplicationFeatureServicesBase.h"
#include "CXString.h"
#include "MSDeviceCapabilities.h"
#include "PlatformTypes.h"

class AttributeBytesReader;

class MsCachedDeviceCapabilities {
 public:
  // Makes and owns its own query object.
  MsCachedDeviceCapabilities();
  // Takes ownership of the object the creator made (and primed).
  MsCachedDeviceCapabilities(std::unique_ptr<MSDeviceCapabilities> apoDeviceCapabilities,
                             AttributeBytesReader* pDevmodeReader);
  // A view over an object someone else owns and keeps alive.
  MsCachedDeviceCapabilities(MSDeviceCapabilities& roDeviceCapabilities, AttributeBytesReader* pDevmodeReader);
  virtual ~MsCachedDeviceCapabilities();
  MsCachedDeviceCapabilities(const MsCachedDeviceCapabilities&) = delete;
  MsCachedDeviceCapabilities& operator=(const MsCachedDeviceCapabilities&) = delete;

  virtual void DoNothing() {}

  std::vector<_tag_FormsInfoRec> GetCachedPaperInfo(HANDLE hPrinter);
  std::vector<_tag_ResolutionRec> GetCachedResolutionInfo(HANDLE hPrinter);
  std::vector<CXString> GetCachedBinNames(HANDLE hPrinter);
  std::vector<_tag_InputBinRec> GetCachedBinData(HANDLE hPrinter);
  std::vector<_tag_BinEnumPair> GetCachedBinEnumPairs(HANDLE hPrinter);

  MSDeviceCapabilities* GetDeviceCapabilities() const { return m_pDeviceCapabilities; }

 private:
  MSDeviceCapabilities* m_pDeviceCapabilities;
  std::unique_ptr<MSDeviceCapabilities> m_apoOwnedDeviceCapabilities;
  // Set by the creators; not read here.
  [[maybe_unused]] DWORD m_dwReserved;
  [[maybe_unused]] AttributeBytesReader* m_pDevmodeReader;
};
