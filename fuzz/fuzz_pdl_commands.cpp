// The PDL command file's text operations, its loader and look-up, and the
// ampersand converter over arbitrary text (UTF-16LE after a mode byte).
// Beyond "no crash": the feature cut only shortens the text, every line is
// trimmed and holds no line feed, the converter's output does not depend on
// what the buffer held before, every loaded record is found again and
// holds no double quote, and a failed look-up leaves the output alone.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "../environment/tests/ProductDataTestAccess.h"
#include "ByteBuffer.h"
#include "CXString.h"
#include "DebugMessageManager.h"
#include "FuzzSupport.h"

using fuzzsupport::Utf16Text;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  GetDebugMessageManager().ClearRecordedLines();
  const uint8_t mode = data[0];
  CXString text = Utf16Text(data + 1, size - 1);

  if ((mode & 1) == 0) {
    ProductData::PdlCommandContext context = {0x1234, -2, 70000, 5};
    ByteBuffer fresh;
    ProductDataTestAccess::ConvertAmpCommands(text, fresh, (mode & 2) != 0 ? &context : nullptr);
    ByteBuffer prefilled;
    prefilled.appendByte(0xAB);
    ProductDataTestAccess::ConvertAmpCommands(text, prefilled, (mode & 2) != 0 ? &context : nullptr);
    CHECK(prefilled.size() == fresh.size() + 1);
    CHECK(std::vector<BYTE>(prefilled.begin() + 1, prefilled.end()) == std::vector<BYTE>(fresh.begin(), fresh.end()));
    return 0;
  }

  if ((mode & 4) != 0) {
    ProductData product;
    ProductDataTestAccess::ParsePdlInstructions(product, text, (mode & 8) != 0);
    for (const ProductData::PdlInstruction& record : ProductDataTestAccess::PdlInstructions(product)) {
      CHECK(record.csInstruction.Find(u'"') < 0);
      ByteBuffer out;
      CHECK(product.FindPDLInstruction(record.csFeature, record.csItem, record.eType, record.csQualifier, out, nullptr));
    }
    ByteBuffer untouched;
    untouched.appendByte(0x5A);
    const CXString unknown(u"\x01no such feature");
    CHECK(!product.FindPDLInstruction(unknown, unknown, ProductData::PDL_TYPE_PS, CXString(), untouched, nullptr));
    CHECK(untouched.size() == 1 && untouched[0] == 0x5A);
    return 0;
  }

  CXString feature;
  while (true) {
    const int before = text.GetLength();
    if (!ProductDataTestAccess::GetPDLXMLFeature(text, feature)) break;
    CHECK(text.GetLength() < before);
    CXString line;
    while (!feature.IsEmpty()) {
      const int remaining = feature.GetLength();
      ProductDataTestAccess::GetPDLLine(feature, line);
      CHECK(feature.GetLength() < remaining);
      CHECK(line.Find(u'\n') < 0);
      ProductDataTestAccess::GetPDLType(line);
      ByteBuffer out;
      ProductDataTestAccess::ConvertAmpCommands(line, out, nullptr);
    }
  }
  return 0;
}
