// ClientJobDataReaderWriter over any parameters text of a job: the input
// begins with up to 15 operations (three bytes each: the kind, the
// identifier, a choice of value) and the rest, read as UTF-16LE, is the
// job's parameters text. Beyond "no crash": a value just added reads back as
// it was added, and after a commit so does it in a new instance on the job.
#include <cstdint>
#include <string>

#include "ByteBuffer.h"
#include "CXString.h"
#include "ClientJobDataReaderWriter.h"
#include "DebugMessageManager.h"
#include "FuzzSupport.h"
#include "Identity.h"
#include "Spooler.h"

namespace {

HANDLE g_hPrinter = nullptr;
DWORD g_dwJob = 0;

const char16_t* const kapszValues[] = {u"", u"plain", u"a;b=c d\r\n", u"\u3000\u2028\u00a0", u"\uf6ff\uf900",
                                       u"S1=x;", u"L2=3;", u"\u20ac\u4e2d"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::MakePlatformRoot("jobdata", false);
  PRINTER_INFO_2W info{};
  std::u16string name = u"Queue", port = u"LPT1:", driver = u"Ordan Driver", document = u"Doc";
  info.pPrinterName = name.data();
  info.pPortName = port.data();
  info.pDriverName = driver.data();
  {
    // An administrator installs the queue; the job is the user's.
    plat::Identity::ThreadScope oInstaller(plat::Identity::Account(u"fuzz-admin", true));
    g_hPrinter = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  }
  DOC_INFO_1W doc{document.data(), nullptr, nullptr};
  g_dwJob = StartDocPrinterW(g_hPrinter, 1, reinterpret_cast<LPBYTE>(&doc));
  CHECK(g_dwJob != 0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  GetDebugMessageManager().ClearRecordedLines();
  const size_t cOps = data[0] % 16;
  if (size < 1 + 3 * cOps) return 0;
  const uint8_t* pOps = data + 1;
  std::u16string strText;
  for (size_t i = 1 + 3 * cOps; i + 1 < size; i += 2) {
    const char16_t c = static_cast<char16_t>(data[i] | data[i + 1] << 8);
    if (c == 0) break;
    strText.push_back(c);
  }
  JOB_INFO_2W oInfo{};
  oInfo.pParameters = strText.data();
  CHECK(SetJobW(g_hPrinter, g_dwJob, 2, reinterpret_cast<LPBYTE>(&oInfo), 0));

  ClientJobDataReaderWriter oData(g_hPrinter, g_dwJob);
  int iLastId = -1;
  bool fLastWasString = false;
  CXString csLast;
  LONG lLast = 0;
  for (size_t k = 0; k < cOps; ++k) {
    const uint8_t bKind = pOps[3 * k] % 7;
    const int iId = pOps[3 * k + 1] % 40;
    const uint8_t bChoice = pOps[3 * k + 2];
    CXString cs;
    LONG l = 0;
    ByteBuffer buf;
    switch (bKind) {
      case 0:
        oData.GetStringFromParameterList(iId, cs);
        break;
      case 1:
        oData.GetLongFromParameterList(iId, l);
        break;
      case 2:
        oData.GetByteBufferFromParameterList(iId, buf);
        break;
      case 3:
        if (oData.RemoveFromParameterList(iId) && iId == iLastId) iLastId = -1;
        break;
      case 4: {
        const CXString csValue(kapszValues[bChoice % std::size(kapszValues)]);
        oData.AddToParameterList(iId, csValue);
        CHECK(oData.GetStringFromParameterList(iId, cs) && cs.Compare(csValue.GetLpcwstr()) == 0);
        iLastId = iId;
        fLastWasString = true;
        csLast = csValue;
        break;
      }
      case 5: {
        // Spread over the whole 32-bit range, negatives included (wrapping, not overflowing).
        const LONG lValue = static_cast<LONG>(static_cast<uint32_t>(bChoice) * 16777259u);
        oData.AddToParameterList(iId, lValue);
        CHECK(oData.GetLongFromParameterList(iId, l) && l == lValue);
        iLastId = iId;
        fLastWasString = false;
        lLast = lValue;
        break;
      }
      case 6:
        oData.CommitAdditions();
        break;
    }
  }
  oData.CommitAdditions();
  if (iLastId >= 0) {
    ClientJobDataReaderWriter oLater(g_hPrinter, g_dwJob);
    CXString cs;
    LONG l = 0;
    if (fLastWasString)
      CHECK(oLater.GetStringFromParameterList(iLastId, cs) && cs.Compare(csLast.GetLpcwstr()) == 0);
    else
      CHECK(oLater.GetLongFromParameterList(iLastId, l) && l == lLast);
  }
  return 0;
}
