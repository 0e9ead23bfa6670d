// The stored product mappings of a printer ("XProductData", uncompressed)
// and the look-ups over one model's map data. The first byte chooses.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "FuzzSupport.h"
#include "MappingData.h"
#include "ProductData.h"

using fuzzsupport::Utf16Text;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t mode = data[0];
  ++data;
  --size;
  if ((mode & 1) == 0) {
    ByteBuffer buf(data, static_cast<DWORD>(size));
    std::vector<MappingData> entries;
    try {
      ProductData::DeserializeProductMappings(buf, entries);
    } catch (const std::exception&) {
      return 0;
    }
    for (const MappingData& entry : entries) {
      entry.GetData(u"PDL", true);
      entry.MatchesModel(entry.GetModel());
    }
    return 0;
  }
  // An entry text and a map data text, split at the middle.
  const size_t half = (size / 4) * 2;
  const MappingData entry(Utf16Text(data, half), Utf16Text(data + half, size - half));
  for (LPCWSTR key : {u"CONTROLLERFAMILY", u"PLATFORMVERSION", u"", u"=", u";"}) entry.GetData(key, false);
  entry.MatchesModel(Utf16Text(data + half, size - half));
  entry.MatchesSysObjectId(Utf16Text(data + half, size - half));
  return 0;
}
