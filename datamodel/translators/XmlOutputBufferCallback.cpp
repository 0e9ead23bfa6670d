/*
 * Hands the caller's buffer to the base class, adding no handling of its own.
 */
#include "XmlOutputBufferCallback.h"

XmlOutputBufferCallback::XmlOutputBufferCallback(ByteBuffer& roBuffer)
    : XmlOutputByteBufferCallback(roBuffer) {}

XmlOutputBufferCallback::~XmlOutputBufferCallback() = default;
