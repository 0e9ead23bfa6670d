// Base64 both ways. The first byte chooses: odd - the rest is UTF-16 text
// (little-endian units) for the decoder, measured, decoded with exactly the
// room it asked for and with less; even - the rest is bytes for the encoder,
// with the flags from that byte, decoded back. Checks the decoder never
// leaves its text or its room, that a measure and a decode agree, and that
// every encoding decodes to its bytes. The string members run on the text.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "DebugMessageManager.h"
#include "OrdanUtilities.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

std::vector<BYTE> DecodeAll(const std::vector<char16_t>& vTextIn) {
  // An empty vector has no address; the decoder takes only a real text.
  static const std::vector<char16_t> s_vEmpty(1, u'\0');
  const char16_t* pszText = vTextIn.empty() ? s_vEmpty.data() : vTextIn.data();
  struct {
    const char16_t* p;
    size_t n;
    const char16_t* data() const { return p; }
    size_t size() const { return n; }
  } vText{pszText, vTextIn.size()};
  int nMeasured = 0;
  Check(OrdanUtilities::Base64Decode(vText.data(), static_cast<int>(vText.size()), nullptr, &nMeasured) == 0);
  Check(nMeasured >= 0 && nMeasured <= OrdanUtilities::Base64DecodeGetRequiredLength(static_cast<int>(vText.size())));
  // Exactly the room asked for, on the heap, so that a write past it is caught.
  std::vector<BYTE> vb(static_cast<size_t>(nMeasured));
  int nRoom = nMeasured;
  static BYTE s_bNone;
  Check(OrdanUtilities::Base64Decode(vText.data(), static_cast<int>(vText.size()), vb.empty() ? &s_bNone : vb.data(),
                                     &nRoom) == 1);
  Check(nRoom == nMeasured);
  if (nMeasured > 0) {
    std::vector<BYTE> vbShort(static_cast<size_t>(nMeasured - 1));
    int nShort = nMeasured - 1;
    Check(OrdanUtilities::Base64Decode(vText.data(), static_cast<int>(vText.size()),
                                       vbShort.empty() ? &s_bNone : vbShort.data(), &nShort) == 0);
    Check(nShort == nMeasured);
    // What fitted is the start of the whole; the rest stays untouched.
    for (size_t i = 0; i < vbShort.size(); ++i) Check(vbShort[i] == vb[i] || vbShort[i] == 0);
  }
  return vb;
}

void EncodeAndBack(const BYTE* pb, size_t n, DWORD dwFlags) {
  const int nRequired = OrdanUtilities::Base64EncodeGetRequiredLength(static_cast<int>(n), dwFlags);
  std::vector<char16_t> vText(static_cast<size_t>(nRequired));
  int nWritten = nRequired;
  static const BYTE s_bNone = 0;
  static char16_t s_wcNone;
  Check(OrdanUtilities::Base64Encode(n == 0 ? &s_bNone : pb, static_cast<int>(n),
                                     vText.empty() ? &s_wcNone : vText.data(), &nWritten, dwFlags) == 1);
  Check(nWritten >= 0 && nWritten <= nRequired);
  vText.resize(static_cast<size_t>(nWritten));
  int iOnLine = 0;
  for (char16_t c : vText) {
    if (c == u'\r' || c == u'\n') {
      Check((dwFlags & OrdanUtilities::BASE64_FLAG_NOCRLF) == 0);
      if (c == u'\n') iOnLine = 0;
      continue;
    }
    Check(c != u'=' || (dwFlags & OrdanUtilities::BASE64_FLAG_NOPAD) == 0);
    Check(++iOnLine <= 76 || (dwFlags & OrdanUtilities::BASE64_FLAG_NOCRLF) != 0);
  }
  const std::vector<BYTE> vBack = DecodeAll(vText);
  Check(vBack.size() == n && (n == 0 || std::memcmp(vBack.data(), pb, n) == 0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GetDebugMessageManager().ClearRecordedLines();
  if (size == 0) return 0;
  const BYTE bMode = data[0];
  ++data;
  --size;
  if (size > 65536) return 0;
  if (bMode & 1) {
    std::vector<char16_t> vText(size / 2);
    for (size_t i = 0; i < vText.size(); ++i)
      vText[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    const std::vector<BYTE> vb = DecodeAll(vText);
    EncodeAndBack(vb.data(), vb.size(), (bMode >> 1) & 3);
    const CXString csText(vText.data(), static_cast<int>(vText.size()));
    const ByteBuffer oBinary = csText.Base64DecodeAsBinaryData();
    const CXString csUnicode = csText.Base64DecodeAsUnicodeString();
    Check(csUnicode.GetLength() <= static_cast<int>(oBinary.size() + 1) / 2);
  } else {
    EncodeAndBack(data, size, (bMode >> 1) & 3);
    ByteBuffer oData(data, static_cast<DWORD>(size));
    const CXString csText = CXString::Base64EncodeBinaryData(oData);
    const ByteBuffer oBack = csText.Base64DecodeAsBinaryData();
    Check(oBack.size() == size && (size == 0 || std::memcmp(oBack.data(), data, size) == 0));
  }
  return 0;
}
