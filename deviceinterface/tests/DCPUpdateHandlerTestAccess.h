#pragma once
// Hands a manifest's bytes to the pack handler for tests and fuzz targets.
#include "ByteBuffer.h"
#include "DCPUpdateHandler.h"

class DCPUpdateHandlerTestAccess {
 public:
  static void SetManifest(DCPUpdateHandler& ro, const ByteBuffer& krbuf) { ro.m_oManifest = krbuf; }
};
