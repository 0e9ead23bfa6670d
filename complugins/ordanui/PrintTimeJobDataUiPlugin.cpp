/*
 * Reads facts about the job being printed: the side-job marker through the virtualized PDEV of the
 * device context, and single feature values through an attribute-bytes reader, plus the present
 * time as one 64-bit number. The functions keep no state between calls, and the value readers hand
 * the caller's found flag straight on.
 */
#include "PrintTimeJobData.h"

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesReader.h"
#include "PlatformTime.h"
#include "VirtualizedPDevJobDataMgr.h"

namespace printtimejob {

namespace {
constexpr DWORD kdwItemSideJob = 11;
}  // namespace

bool ReadSideJobMarker(HANDLE hPrinter, HANDLE hDc, LONG& rlMarker) {
  rlMarker = 0;
  VirtualizedPDevJobDataMgr oJobData(hDc, hPrinter);
  return oJobData.GetPDevItemViaVirtualizedPDev(kdwItemSideJob, rlMarker);
}

bool IsSideJobOrUnknown(HANDLE hPrinter, HANDLE hDc) {
  LONG lMarker = 0;
  // A marker that cannot be read counts as a side job: a failed read and a marker of 1 both give
  // true, only a marker read as 0 gives false.
  return !ReadSideJobMarker(hPrinter, hDc, lMarker) || lMarker != 0;
}

bool ReadBoolean(const AttributeBytesReader& kroReader, int32_t iFeature, bool* pfFound) {
  return kroReader.GetBooleanValueFromAttributeBytes(AttributeBytesFeatureId(iFeature), pfFound);
}

LONG ReadOption(const AttributeBytesReader& kroReader, int32_t iFeature, bool* pfFound) {
  return kroReader.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(iFeature), pfFound);
}

LONG ReadInteger(const AttributeBytesReader& kroReader, int32_t iFeature, bool* pfFound) {
  return kroReader.GetIntegerValueFromAttributeBytes(AttributeBytesFeatureId(iFeature), pfFound);
}

CXString ReadString(const AttributeBytesReader& kroReader, int32_t iFeature, bool* pfFound) {
  return kroReader.GetStringValueFromAttributeBytes(AttributeBytesFeatureId(iFeature), pfFound);
}

int64_t NowFileTime() {
  FILETIME ft{};
  GetSystemTimeAsFileTime(&ft);
  return plat::FileTimeToInt64(ft);
}

}  // namespace printtimejob
