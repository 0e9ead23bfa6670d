/*
 * Copies the document into the buffer in runs, breaking off at line ends to insert the prefix and
 * at control bytes to leave them out. HandleOutput() marks that output came; the end step relies
 * on that mark to close the last line.
 */
#include "XmlOutputEscapedVtkqBufferCallback.h"

#include "ByteBuffer.h"
#include "OrdanAssert.h"

namespace {
const char kszPrefix[] = "@PJL VTKQ ";
// Without the terminating zero: 10 bytes.
constexpr DWORD kdwPrefixLength = sizeof(kszPrefix) - 1;
}  // namespace

XmlOutputEscapedVtkqBufferCallback::XmlOutputEscapedVtkqBufferCallback(ByteBuffer& roBuffer)
    : XmlOutputCallback(false), m_roBuffer(roBuffer) {}

XmlOutputEscapedVtkqBufferCallback::~XmlOutputEscapedVtkqBufferCallback() = default;

void XmlOutputEscapedVtkqBufferCallback::HandleOutput(const BYTE* klpbOutput, DWORD dwLength) {
  if (dwLength == 0) return;
  if (klpbOutput == nullptr) {
    X_ASSERT((0 != klpbOutput), u"The buffer pointer passed to this method cannot be NULL!");
    return;
  }
  const BYTE* kpbPrefix = reinterpret_cast<const BYTE*>(kszPrefix);
  if (m_roBuffer.empty()) m_roBuffer.appendLpbyte(kpbPrefix, kdwPrefixLength);
  m_roBuffer.reserve(m_roBuffer.size() + dwLength + dwLength / 16 + kdwPrefixLength);
  DWORD dwDropped = 0;
  DWORD dwRunStart = 0;  // bytes before it are in the buffer
  // With an empty buffer, "a", CR, LF, "b" gives the prefix, "a", CR, LF, the prefix and "b".
  for (DWORD i = 0; i < dwLength; ++i) {
    const BYTE b = klpbOutput[i];
    if (b >= 0x20 || b == '\t') continue;
    m_roBuffer.appendLpbyte(klpbOutput + dwRunStart, i - dwRunStart);
    if (b == '\r' || b == '\n') {
      m_roBuffer.appendByte(b);
      // Takes the LF along with its CR, so that the pair starts one new line and not two.
      if (b == '\r' && i + 1 < dwLength && klpbOutput[i + 1] == '\n') m_roBuffer.appendByte(klpbOutput[++i]);
      m_roBuffer.appendLpbyte(kpbPrefix, kdwPrefixLength);
    } else {
      ++dwDropped;
    }
    dwRunStart = i + 1;
  }
  // The rest after the last break, possibly zero bytes.
  m_roBuffer.appendLpbyte(klpbOutput + dwRunStart, dwLength - dwRunStart);
  X_VERIFY((dwDropped == 0),
           u"Dropped %lu control byte(s) from the XML output: they cannot travel in a PJL comment line.",
           static_cast<DWORD>(dwDropped));
  m_fOutputHandled = true;
}

void XmlOutputEscapedVtkqBufferCallback::DoProcessingAtEndOfXmlOutput() {
  if (!m_fOutputHandled) return;
  m_roBuffer.appendByte('\r');
  m_roBuffer.appendByte('\n');
}
