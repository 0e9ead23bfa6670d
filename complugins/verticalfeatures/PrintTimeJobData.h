#pragma once
// What the job features' start-of-document handlers of the UI plug-in share:
// the job's side-job marker, and the printer's device settings read by
// feature number.
#include "CXString.h"
#include "PlatformTypes.h"

class AttributeBytesReader;

namespace printtimejob {

// The job's shared data item 11 for the device context (the printer handle
// when it is -1); false when it cannot be read.
bool ReadSideJobMarker(HANDLE hPrinter, HANDLE hDc, LONG& rlMarker);

// True for a job the features leave alone: a side job the driver submits
// itself, or one whose marker cannot be read.
bool IsSideJobOrUnknown(HANDLE hPrinter, HANDLE hDc);

// Typed reads of the device settings or a job's settings by feature number.
bool ReadBoolean(const AttributeBytesReader& kroReader, int32_t iFeature, bool* pfFound = nullptr);
LONG ReadOption(const AttributeBytesReader& kroReader, int32_t iFeature, bool* pfFound = nullptr);
LONG ReadInteger(const AttributeBytesReader& kroReader, int32_t iFeature, bool* pfFound = nullptr);
CXString ReadString(const AttributeBytesReader& kroReader, int32_t iFeature, bool* pfFound = nullptr);

// The current system time as a FILETIME count.
int64_t NowFileTime();

}  // namespace printtimejob
