#pragma once
// Booklet re-spooling: a redirected booklet or Fennick N-up PostScript job,
// complete in its spool file, is re-written by the booklet module into a
// temporary file that then replaces the spool file by one rename. On any
// failure the spool file stays as it was and the temporary file is removed.
#include "CXString.h"
#include "PlatformTypes.h"

class ProductData;
class XOemPdev;
class XDevmode;

class OrdanPsBookletVerticalFeature {
 public:
  // What the job's PDEV and DEVOBJ give the re-spool (none of it owned).
  struct JobRecord {
    XOemPdev* pPdev = nullptr;
    bool* pfNoJobId = nullptr;  // read and cleared: the PJL end of job is appended
    HANDLE hPrinter = nullptr;
    XDevmode* pDevmode = nullptr;  // the job's settings, over its public DEVMODE
    HMODULE hModule = nullptr;                // holds the booklet procset
  };

  // S_OK when the file was rewritten, E_NOTIMPL when the job asks for
  // neither booklet nor Fennick N-up, E_FAIL when the module failed.
  static HRESULT PostProcessAndRespoolPSAdvLayoutJob(ProductData& roProductData, const JobRecord& kroJob,
                                                     const CXString& krcsSpoolFile);
};
