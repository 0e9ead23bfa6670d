#pragma once
// The sink that appends the XML to the caller's ByteBuffer (which must
// outlive it). Calls add up; the buffer is never cleared here.
#include "XmlOutputCallback.h"

class ByteBuffer;

class TOOLBASE_API XmlOutputByteBufferCallback : public XmlOutputCallback {
 public:
  explicit XmlOutputByteBufferCallback(ByteBuffer& roTarget);
  ~XmlOutputByteBufferCallback() override;

  void HandleOutput(const BYTE* klpbOutput, DWORD dwLength) override;

 private:
  ByteBuffer& m_roTarget;
};
