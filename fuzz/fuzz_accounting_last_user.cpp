// Any bytes as the printer's cached last-user accounting values: the input
// is cut into the five values (each encrypted as the driver writes it, or
// stored as it is, by a selector bit) and the plain list-chosen account id.
// Beyond "no crash": an id is assigned only from a stored value that
// decrypts to a non-empty text, and then it is exactly that text; the others
// keep what the caller had.
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "ByteBuffer.h"
#include "CXString.h"
#include "DataCache.h"
#include "DataEncrypter.h"
#include "FuzzSupport.h"
#include "JobAccountingVerticalFeature.h"
#include "PlatformProcess.h"
#include "Spooler.h"

namespace {

HANDLE g_hPrinter = nullptr;
constexpr const char16_t* kapszValues[] = {u"LastUserId", u"LastAcctId", u"LastBillId", u"LastUserPass",
                                           u"LastBillPass"};

bool SameText(const CXString& krcsA, const CXString& krcsB) {
  return krcsA.GetLength() == krcsB.GetLength() &&
         std::memcmp(krcsA.GetLpcwstr(), krcsB.GetLpcwstr(), size_t(krcsA.GetLength()) * sizeof(WCHAR)) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::MakePlatformRoot("acctlastuser", true);
  // The printer's data cache is written directly by the spooler.
  plat::SetProcessKind(plat::ProcessKind::Spooler);
  PRINTER_INFO_2W info{};
  std::u16string name = u"Queue", port = u"LPT1:", driver = u"Ordan Driver";
  info.pPrinterName = name.data();
  info.pPortName = port.data();
  info.pDriverName = driver.data();
  g_hPrinter = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  CHECK(g_hPrinter != nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 6 || size > 8192) return 0;
  fuzzsupport::Input oIn{data, size};
  const uint8_t kbEncrypted = oIn.Byte();
  DataCache oCache(g_hPrinter, false, 0xFFFFFFFF, true);
  CXString acsExpected[5];
  for (size_t i = 0; i < 5; ++i) {
    const size_t kcb = std::min<size_t>(oIn.Byte(), oIn.n);
    const ByteBuffer kbuf(oIn.p, kcb);
    oIn.p += kcb;
    oIn.n -= kcb;
    oCache.DeleteCache(kapszValues[i], false);
    acsExpected[i] = CXString(u"before");
    if (kbuf.empty()) continue;
    if ((kbEncrypted >> i & 1) != 0) {
      CHECK(oCache.SetCachedValue(kapszValues[i], DataEncrypter::EncryptBytes(kbuf), false));
      // Its UTF-16LE units, an odd byte dropped, one final zero unit at most
      // taken as a terminator.
      std::u16string str = fuzzsupport::Utf16LE(kbuf.data(), kbuf.size());
      if (!str.empty() && str.back() == 0) str.pop_back();
      if (!str.empty()) acsExpected[i] = CXString(str.data(), int(str.size()));
    } else {
      CHECK(oCache.SetCachedValue(kapszValues[i], kbuf, false));
    }
  }
  const std::u16string kstrList = fuzzsupport::Utf16LE(oIn.p, oIn.n);
  oCache.DeleteCache(u"LastQuorvetTypeXMLConfig", false);
  if (!kstrList.empty()) oCache.SetCachedValue(u"LastQuorvetTypeXMLConfig", CXString(kstrList.c_str()), false);

  JobAccountingVerticalFeature oFeature;
  oFeature.Initialize(g_hPrinter, nullptr, nullptr);
  CXString acsOut[6] = {u"before", u"before", u"before", u"before", u"before", u"before"};
  oFeature.ReadAndDecryptLastUserData(acsOut[0], acsOut[1], acsOut[2], acsOut[3], acsOut[4], acsOut[5]);
  for (size_t i = 0; i < 5; ++i)
    if ((kbEncrypted >> i & 1) != 0) CHECK(SameText(acsOut[i], acsExpected[i]));
  return 0;
}
