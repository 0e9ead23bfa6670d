#pragma once
// The colour modes downloaded to a Tarvos device ("downloadedvcds.html", a
// CIM-XML page): they name the model's reserved colour-mode values
// kvnd-custom-vcd-1 to -20 and prune the reserved values the device does not
// fill from the colour features. Before device data arrives the reserved
// values carry generic names. The cache ("XTarvosVCDs") keeps each colour
// mode's name, type and slot: the count's top bit marks records that carry
// the slot after the type; a record without it reads with slot 0.
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "ThreadedBidi.h"

class HUBMODEL_API TarvosVCDs : public ThreadedBidi {
 public:
  struct _ColorModeInfo {
    CXString sColorModeName;
    int iVCDType = 0;  // 0 CMYK, 1 RGB
    int iEntryNumber = 0;
    int iSlotIndex = 0;
  };
  static constexpr DWORD kdwSlotRecordsFlag = 0x80000000u;

  TarvosVCDs();
  ~TarvosVCDs() override;

  // During the model's integration: keeps the integrator and the product
  // data, and gives the reserved values their generic names.
  void UpdateDatamodelOverrideStrings(ProductData* pProductData, ICapabilitiesIntegrator* pCapabilitiesIntegrator);

  bool ProceedWithBidi() override;
  HANDLE RunDownloadThread() override;
  bool UpdateDataModelWithBidiInfo() override;
  bool UpdateDataModelWithCachedBidiInfo() override;
  bool ProvideCacheDataBytes(ByteBuffer& rbufBytes) override;
  bool UnpackCachedDataBytes(ByteBuffer& rbufBytes) override;

  // One download and reading of the device page.
  void DownloadVCDs();
  // Appends the colour modes of a page; true when it was read to its end.
  static bool ReadColorModePage(const ByteBuffer& krbufPage, std::vector<_ColorModeInfo>& rvModes);
  void ApplyColorModes(const std::vector<_ColorModeInfo>& krvModes);

  std::vector<_ColorModeInfo> m_oDownloadedColorModes;
  std::vector<_ColorModeInfo> m_oCachedColorModes;

 private:
  static DWORD RunVCDDownload(LPVOID pvTarvosVCDs);
};
