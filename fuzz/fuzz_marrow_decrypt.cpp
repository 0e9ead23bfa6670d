// MarrowEncryption::DecryptString and the one-call DecryptByteBuffer over
// any bytes, with or without the "Salted__" header. The first byte picks the
// password (of a small set, so that seeds made under it decrypt) and whether
// a fixed salt is used. Beyond "no crash": a failed decryption hands back
// nothing; a result is never longer than the ciphertext; the two calls agree.
#include <cstdint>
#include <string>

#include "ByteBuffer.h"
#include "CXString.h"
#include "DebugMessageManager.h"
#include "FuzzSupport.h"
#include "MarrowEncryption.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::MakePlatformRoot("marrow", false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  GetDebugMessageManager().ClearRecordedLines();
  static const char16_t* const kapszPasswords[] = {u"fuzz password", u"", u"   ", u"p\u00e4ss", u"\u4e2d"};
  const CXString csPassword(kapszPasswords[data[0] % 5]);
  const bool fFixedSalt = (data[0] & 0x80) != 0;
  const ByteBuffer oData(data + 1, static_cast<DWORD>(size - 1));
  const BYTE abSalt[8] = {1, 2, 3, 4, 5, 6, 7, 8};

  ByteBuffer oString;
  {
    MarrowEncryption oCipher = fFixedSalt ? MarrowEncryption(abSalt, 8, 1) : MarrowEncryption();
    oString = oCipher.DecryptString(csPassword, oData);
  }
  CHECK(oString.size() <= oData.size());
  ByteBuffer oBuffer;
  bool fOk;
  {
    MarrowEncryption oCipher = fFixedSalt ? MarrowEncryption(abSalt, 8, 1) : MarrowEncryption();
    fOk = oCipher.DecryptByteBuffer(oData, oBuffer, csPassword, true);
  }
  if (!fOk) CHECK(oBuffer.empty());
  // Without a header a default object draws a fresh salt each time, so only
  // headed data or a fixed salt makes the two calls comparable.
  const bool fHeaded = oData.size() >= 16 && std::string(oData.begin(), oData.begin() + 8) == "Salted__";
  if (fFixedSalt || fHeaded) CHECK(oString == oBuffer);
  return 0;
}
