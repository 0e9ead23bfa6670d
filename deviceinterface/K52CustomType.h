#pragma once
// The names of the custom paper types of Tarvos devices from platform 3.5,
// read from "device.xml?custompapertypes=1" and cached ("XK52CustomTypes":
// a count, then each name as 16-bit byte length and UTF-16LE). They end the
// media-type options wherever the model offers paper types: the device's
// default names "Custom Type 1" to "Custom Type 7" as custom1 to custom7, any
// other name as a run-time value named after it. A model that already uses
// custom-media-type-1 to -7 is left alone. A new download or unpacking
// replaces the earlier names.
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "ThreadedBidi.h"

class HUBMODEL_API K52CustomType : public ThreadedBidi {
 public:
  K52CustomType();
  ~K52CustomType() override;

  bool ProceedWithBidi() override;
  HANDLE RunDownloadThread() override;
  bool UpdateDataModelWithBidiInfo() override;
  bool UpdateDataModelWithCachedBidiInfo() override;
  bool ProvideCacheDataBytes(ByteBuffer& rbufBytes) override;
  bool UnpackCachedDataBytes(ByteBuffer& rbufBytes) override;

  // The names of a device answer; false when it is no custom-type answer.
  static bool ReadCustomTypesAnswer(const ByteBuffer& krbufAnswer, std::vector<CXString>& rvNames);
  // Puts the names into the model through its capabilities integrator.
  void ApplyCustomTypes(const std::vector<CXString>& krvNames);

  std::vector<CXString> m_lstDownloadedTypes;
  std::vector<CXString> m_lstCachedTypes;

 private:
  static DWORD RunK52CustomTypeDownload(LPVOID pvK52CustomTypeObj);
};
