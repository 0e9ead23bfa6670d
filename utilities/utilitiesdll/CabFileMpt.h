#pragma once
// Unpacks the files of a cabinet into a folder. Each stored name must stay
// inside the destination (relative, no "..", no drive or root) and no file
// is written through a link; a name that breaks either ends the extraction
// with E_DRVUPD_DIRECTORY_NOT_FOUND_NOT_CREATED, as do a target path too
// long for the platform and a name that product data may not take. A file
// that runs on into the next cabinet of a set is read on from the cabinet
// its predecessor names, in the same folder only (a named cabinet with any
// path part, a link, a missing or a wrong one ends the extraction). An extraction stops with ERROR_FILE_TOO_LARGE at
// more members or more bytes than its caps allow. Each file is written aside
// and put in place only when whole: a failed extraction leaves no partial
// file, and a file it would have replaced stays as it was. A cabinet that
// carries the maker's signature ("ODCF") is read as if it carried the
// standard one; the file itself is neither changed nor copied.
#include <cstddef>

#include "CXString.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

enum _CAB_OverwriteFlags : int32_t {
  CAB_OVERWRITE_NEVER = 0,
  CAB_OVERWRITE_IF_DIFFERENT = 1,
  CAB_OVERWRITE_ALWAYS = 2,
};

class TOOLBASE_API CCabFileMpt {
 public:
  static constexpr int E_DRVUPD_DIRECTORY_NOT_FOUND_NOT_CREATED = 5501;
  static constexpr int E_DRVUPD_DRIVER_FILE_MISSING = 5502;
  static constexpr int E_DRVUPD_FILE_UNCHANGED = 5503;
  static constexpr int E_DRVUPD_DRIVER_FILE_RO_COULD_NOT_OVERWRITE = 5504;

  explicit CCabFileMpt(const CXString& krcsCabFilePath);
  virtual ~CCabFileMpt();
  CCabFileMpt(const CCabFileMpt&) = delete;
  CCabFileMpt& operator=(const CCabFileMpt&) = delete;
  // Instances come from the library's pooled allocation and go back to it.
  static void* operator new(size_t cb);
  static void operator delete(void* pv, size_t cb);

  // Caps of the extractions to come: members met in the cabinet, and bytes
  // written. The defaults lie far above any product cabinet (a few
  // thousand files, tens of megabytes) and below what a small cabinet of
  // repeated data can unpack to.
  static constexpr DWORD kdwDefaultMaxMembers = 10000;
  static constexpr ULONGLONG kullDefaultMaxBytes = 128ull << 20;
  void SetExtractionCaps(DWORD dwMaxMembers, ULONGLONG ullMaxBytes);
  // What the last extraction took of its caps: members met, bytes written.
  DWORD GetMembersMet() const { return m_dwMembersMet; }
  ULONGLONG GetBytesWritten() const { return m_ullBytesWritten; }
  // Extractions to come write as the calling thread also in the spooler,
  // which otherwise writes every file of a cabinet as its own account: for
  // a cabinet its caller brought.
  void ExtractAsCaller() { m_fAsCaller = true; }

  // Every file of the cabinet; 1 on success, 0 on failure with the result
  // code (one of the codes above, or the platform's error number).
  int ExtractCabFile(const CXString& krcsDestinationDir, int& riErrorCode, _CAB_OverwriteFlags eOverwrite);
  // The one file whose stored path, or its last component, is the wanted
  // name (in any case); E_DRVUPD_DRIVER_FILE_MISSING when there is none.
  int ExtractCabFile(const CXString& krcsDestinationDir, const CXString& krcsFileName, int& riErrorCode,
                     _CAB_OverwriteFlags eOverwrite);

  // Creates the folder part of a file path with its missing parents;
  // nonzero when it exists afterwards.
  static int CreateDirectoryW(const CXString& krcsFilePath);

 private:
  int Extract(const CXString& krcsDestinationDir, const CXString* kpcsFileName, int& riErrorCode,
              _CAB_OverwriteFlags eOverwrite);

  CXString m_csCabFilePath;
  CXString m_csTempCabFilePath;
  CXString m_csCabFilePathToUnpack;
  DWORD m_dwMaxMembers = kdwDefaultMaxMembers;
  ULONGLONG m_ullMaxBytes = kullDefaultMaxBytes;
  DWORD m_dwMembersMet = 0;
  ULONGLONG m_ullBytesWritten = 0;
  bool m_fAsCaller = false;
};
