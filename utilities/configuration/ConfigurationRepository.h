#pragma once
// The administrator's configuration folder as the configuration sources see
// it: where it is (machine-wide setting, %NAME% references resolved from
// the process's own environment), the cache timeout, and the names of the
// files in it.
#include "CXString.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class TOOLBASE_API ConfigurationRepository {
 public:
  // "RepositoryUNCPath" of HKLM\Software\Ordan\PrinterDriver\V5.0\Configuration,
  // environment references resolved; empty when not configured.
  static CXString GetFolderFromRegistry();
  // "CacheExpirationInMinutes" of the same key; 1440 when missing.
  static LONG GetCacheExpirationInMinutes();
  // folder + "\" + name + extension, or empty when the name could reach
  // outside the folder: separators, "." or "..", a drive or stream colon,
  // control characters (a zero would cut the name short).
  static CXString MakeFileNameInFolder(const CXString& krcsFolder, const CXString& krcsName,
                                       const CXString& krcsExtension);
  // The first of the queue's ".que", the model's ".mdl" and the family's
  // ".fam" file that exists in the folder (the queue's is tried also for an
  // empty name; an empty model name stops before the model, an empty
  // family name before the family); empty when none does.
  static CXString FindFullFeatureSetDefaultsFile(const CXString& krcsFolder, const CXString& krcsFamily,
                                                 const CXString& krcsModel, const CXString& krcsQueue);
  // CRC-32 (reflected 0xEDB88320) of the 8 bytes of the last-write time,
  // low word first, with the low half of the size as the starting register,
  // complemented.
  static DWORD GetSourceFingerprint(const FILETIME& krftLastWrite, const LARGE_INTEGER& krliSize);
  // Seconds since 1970 (UTC).
  static LONGLONG GetCurrentTimeInSeconds();
};
