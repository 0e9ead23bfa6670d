// The PJL comment-line output of an XML export on any bytes, written into an
// empty buffer or after bytes already there: every line that it adds begins
// with "@PJL VTKQ ", it adds no byte below 0x20 but TAB, CR and LF, ends with
// CR LF, and with the prefixes and the dropped bytes taken out it gives the
// input back.
//
// Input: byte 0 bit 0 = write after a line already in the buffer; the rest
// is the serialisation.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ByteBuffer.h"
#include "FuzzSupport.h"
#include "XmlOutputEscapedVtkqBufferCallback.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool fAfterBytes = (data[0] & 1) != 0;
  const std::string in(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string kBefore = "@PJL JOB\r\n";
  const std::string kPrefix = "@PJL VTKQ ";

  ByteBuffer oBuffer;
  if (fAfterBytes) oBuffer.appendLpbyte(reinterpret_cast<const BYTE*>(kBefore.data()), kBefore.size());
  {
    XmlOutputEscapedVtkqBufferCallback oCallback(oBuffer);
    oCallback.HandleOutput(reinterpret_cast<const BYTE*>(in.data()), static_cast<DWORD>(in.size()));
    oCallback.DoProcessingAtEndOfXmlOutput();
  }
  std::string out(oBuffer.begin(), oBuffer.end());
  if (in.empty()) {
    CHECK(out == (fAfterBytes ? kBefore : std::string()));
    return 0;
  }
  if (fAfterBytes) {
    CHECK(out.compare(0, kBefore.size(), kBefore) == 0);
    out.erase(0, kBefore.size());
    out.insert(0, kPrefix);  // the first line follows the bytes unprefixed
  }
  CHECK(out.size() >= kPrefix.size() + 2 && out.compare(out.size() - 2, 2, "\r\n") == 0);

  // Line by line: each begins with the prefix; the rest is the input's.
  std::string expected;
  for (char c : in)
    if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\r' || c == '\n') expected += c;
  std::string rebuilt;
  size_t pos = 0;
  while (pos < out.size()) {
    CHECK(out.compare(pos, kPrefix.size(), kPrefix) == 0);
    pos += kPrefix.size();
    size_t end = pos;
    while (end < out.size() && out[end] != '\r' && out[end] != '\n') {
      CHECK(static_cast<unsigned char>(out[end]) >= 0x20 || out[end] == '\t');
      ++end;
    }
    if (end < out.size() && out[end] == '\r' && end + 1 < out.size() && out[end + 1] == '\n') ++end;
    if (end < out.size()) ++end;
    rebuilt.append(out, pos, end - pos);
    pos = end;
  }
  rebuilt.resize(rebuilt.size() - 2);  // the final line end
  CHECK(rebuilt == expected);
  return 0;
}
