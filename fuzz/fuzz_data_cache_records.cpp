// The data cache's record reader against stored records of any length and
// content. The first byte chooses the form: bit 0 seals the payload with a
// valid trailer (so the reader gets past the check value), bit 1 stores the
// payload compressed, bit 2 then changes one byte of the compressed form
// (position and mask from the next two bytes). The reader must hand out
// exactly the payload of a valid plain record, nothing for a record shorter
// than its trailer, and never more than the cap.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ByteBuffer.h"
#include "CXString.h"
#include "CabCompressedBuffer.h"
#include "DataCache.h"
#include "FuzzSupport.h"
#include "ExceptionClasses.h"
#include "Registry.h"

namespace {

HKEY g_key = nullptr;
DataCache* g_cache = nullptr;

bool EndsWithFooter(const ByteBuffer& buf) {
  if (buf.size() < 8) return false;
  const char* tail = reinterpret_cast<const char*>(buf.data() + buf.size() - 4);
  return std::string(tail, 3) == "COM";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::MakePlatformRoot("datacache", true);
  DWORD how = 0;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Ordan\\PrinterDriver\\V5.0\\Fuzz", 0, nullptr, 0,
                      KEY_ALL_ACCESS, nullptr, &g_key, &how) != ERROR_SUCCESS)
    std::abort();
  g_cache = new DataCache(HKeyRegistry::Hkey_Current_User, CXString(u"Fuzz"), 17, true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3 || size > 100000) return 0;
  const uint8_t mode = data[0];
  ByteBuffer bufPayload(data + 3, static_cast<DWORD>(size - 3));
  if (mode & 2) {
    CabCompressedBuffer oCompressed;
    oCompressed.Store(bufPayload);
    bufPayload = oCompressed.GetCompressedBufferState();
    if ((mode & 4) && !bufPayload.empty()) bufPayload[data[1] % bufPayload.size()] ^= data[2];
  }
  ByteBuffer bufRecord = bufPayload;
  if (mode & 1) {
    for (int i = 0; i < 8; ++i) bufRecord.push_back(static_cast<BYTE>(i));
    const DWORD dwCheck = DataCache::ComputeCheckValue(bufPayload.getLpbyte(), bufPayload.getDword(),
                                                       g_cache->GetCurrentCRC());
    for (int i = 0; i < 4; ++i) bufRecord.push_back(static_cast<BYTE>(dwCheck >> (8 * i)));
  }
  if (RegSetValueExW(g_key, u"Value", 0, REG_BINARY, bufRecord.getLpbyte(), bufRecord.getDword()) != ERROR_SUCCESS)
    std::abort();

  ByteBuffer bufOut;
  g_cache->GetCachedBytesValue(u"Value", bufOut, nullptr, false);
  CHECK(bufOut.size() <= DataCache::kdwMaxUncompressedSize);
  if (bufRecord.size() < 12) CHECK(bufOut.empty());
  if ((mode & 1) && !EndsWithFooter(bufPayload)) CHECK(bufOut == bufPayload);
  if ((mode & 3) == 3 && !(mode & 4)) CHECK(bufOut == ByteBuffer(data + 3, static_cast<DWORD>(size - 3)));

  try {
    g_cache->GetCachedLongValue(u"Value", 0, nullptr);
    g_cache->GetCachedLong64Value(u"Value", 0, nullptr);
  } catch (const ExceptionNotEnoughBytesForDesiredDataType&) {
  }
  g_cache->GetCachedBoolValue(u"Value", false, nullptr);
  g_cache->GetCachedStringValue(u"Value", CXString(), nullptr);
  return 0;
}
