// Appends each delivered block to the end of the caller's buffer.
#define ORDAN_FILE_CATEGORIES DebugMessageCategories::xmlparse
#include "XmlOutputByteBufferCallback.h"

#include "ByteBuffer.h"
#include "OrdanAssert.h"

XmlOutputByteBufferCallback::XmlOutputByteBufferCallback(ByteBuffer& roTarget) : m_roTarget(roTarget) {}

XmlOutputByteBufferCallback::~XmlOutputByteBufferCallback() = default;

void XmlOutputByteBufferCallback::HandleOutput(const BYTE* klpbOutput, DWORD dwLength) {
  // Tested before the pointer, so a null pointer with length 0 passes without a report.
  if (dwLength == 0) return;
  if (klpbOutput == nullptr) {
    X_ASSERT((0 != klpbOutput), u"The buffer pointer passed to this method cannot be NULL!");
    // Nothing is appended after the report, whatever length was claimed.
    return;
  }
  m_roTarget.insert(m_roTarget.end(), klpbOutput, klpbOutput + dwLength);
}

#undef ORDAN_FILE_CATEGORIES
