#pragma once
// Bytes as text and text as bytes, for tests that read and write documents
// in byte buffers. One definition, so that test files compiled together in
// one batch do not each bring their own.
#include <string>

#include "ByteBuffer.h"

namespace ordantest {

inline std::string Text(const ByteBuffer& kro) { return std::string(kro.begin(), kro.end()); }
inline ByteBuffer Bytes(const std::string& ks) {
  ByteBuffer o;
  o.assign(ks.begin(), ks.end());
  return o;
}

}  // namespace ordantest
