#pragma once
// The plain output of an XML export: the serialised document appended to the
// caller's buffer as it comes, after what the buffer already held.
#include "HubmodelExport.h"
#include "XmlOutputByteBufferCallback.h"

class HUBMODEL_API XmlOutputBufferCallback : public XmlOutputByteBufferCallback {
 public:
  explicit XmlOutputBufferCallback(ByteBuffer& roBuffer);
  ~XmlOutputBufferCallback() override;
};
