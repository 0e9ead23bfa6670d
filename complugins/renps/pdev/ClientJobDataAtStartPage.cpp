// The PostScript plug-in's client-job-data step at the start of a page: the
// entries the printing application left with the job reach the PDEV once,
// on the first page, for the job-level PJL and PostScript.
#include "ClientJobDataVerticalFeature.h"
#include "XOemPdev.h"

DWORD ClientJobDataVerticalFeature::CopyParametersToOemPdevAtStartPage(HANDLE hPrinter, XOemPdev& roPdev,
                                                                       DWORD dwJobId, DWORD dwPage) {
  if (dwPage != 1) return 0;
  ClientJobDataVerticalFeature oFeature(hPrinter, dwJobId);
  return oFeature.CopyParametersToOemPdev(roPdev);
}
