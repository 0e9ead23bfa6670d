#include "JobDataEscape.h"

#include <climits>

#include "ByteBuffer.h"
#include "Gdi.h"
#include "OrdanAssert.h"

namespace {

constexpr DWORD kcbJobDataEscapeOverhead = 11;  // id, length, padding

ByteBuffer BuildJobDataEscape(LONG lItemId, const ByteBuffer& krbufData) {
  ByteBuffer bufEscape;
  bufEscape.reserve(krbufData.size() + kcbJobDataEscapeOverhead);
  bufEscape.appendLongValue(lItemId);
  bufEscape.appendLongValue(static_cast<LONG>(krbufData.getDword()));
  bufEscape.append(krbufData);
  for (DWORD i = 0; i < 3; ++i) bufEscape.appendNullByte();
  return bufEscape;
}

}  // namespace

void SendJobDataEscape(HDC hdc, LONG lItemId, const ByteBuffer& krbufData) {
  const bool fFits = krbufData.size() <= static_cast<size_t>(INT_MAX) - kcbJobDataEscapeOverhead;
  X_ASSERT(fFits, u"SendJobDataEscape(): item %d of %I64u bytes does not fit an escape.", lItemId,
           static_cast<ULONGLONG>(krbufData.size()));
  if (!fFits) return;
  const ByteBuffer bufEscape = BuildJobDataEscape(lItemId, krbufData);
  ExtEscape(hdc, static_cast<int>(ODQ_ESC_PERSIST_DATA), static_cast<int>(bufEscape.size()),
            reinterpret_cast<LPCSTR>(bufEscape.data()), 0, nullptr);
}

bool GetJobDataEscape(HDC hdc, DWORD dwItemId, ByteBuffer& rbufData) {
  DWORD dwSize = 0;
  const int kiAnswer = ExtEscape(hdc, static_cast<int>(ODQ_ESC_RETRIEVE_DATA_SIZE), sizeof(dwItemId),
                                 reinterpret_cast<LPCSTR>(&dwItemId), sizeof(dwSize), reinterpret_cast<LPSTR>(&dwSize));
  // A size the escape's 32-bit output count cannot carry is no answer.
  if (kiAnswer <= 0 || dwSize == 0 || dwSize > static_cast<DWORD>(INT_MAX)) {
    rbufData.clear();
    return false;
  }
  rbufData.assign(dwSize, 0);
  ExtEscape(hdc, static_cast<int>(ODQ_ESC_RETRIEVE_DATA), sizeof(dwItemId), reinterpret_cast<LPCSTR>(&dwItemId),
            static_cast<int>(dwSize), reinterpret_cast<LPSTR>(rbufData.data()));
  return true;
}
