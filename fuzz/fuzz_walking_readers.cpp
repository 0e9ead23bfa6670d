// Walks random bytes with every field reader of ByteBuffer. The first byte
// of each step chooses the reader; the walk goes on after a reader that finds
// too few bytes. Checks that a reader never moves the cursor off the counted
// bytes, that a failure leaves the walk as the reader's contract says, and that
// a field read back re-encodes to the very bytes it was read from.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "ByteBuffer.h"
#include "CXString.h"
#include "ExceptionClasses.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// The bytes a successful reader consumed must equal `encoded`.
void CheckConsumed(const BYTE* before, const BYTE* after, const ByteBuffer& encoded) {
  Check(static_cast<size_t>(after - before) == encoded.size());
  Check(encoded.empty() || std::memcmp(before, encoded.data(), encoded.size()) == 0);
}

// One step; returns false when the walk cannot go on.
bool Step(BYTE selector, const BYTE*& p, DWORD& n) {
  const BYTE* const before = p;
  const DWORD remainingBefore = n;
  // Size of the count of a counted field, consumed even when its body fails.
  DWORD countSize = 0;
  try {
    switch (selector % 12) {
      case 0: {
        const BYTE v = ByteBuffer::WalkBufferToGetByte(p, n);
        CheckConsumed(before, p, ByteBuffer::createFromByteValue(v));
        break;
      }
      case 1: {
        const bool v = ByteBuffer::WalkBufferToGetBool(p, n);
        Check(p == before + 1 && v == (before[0] != 0));
        break;
      }
      case 2: {
        const SHORT v = ByteBuffer::WalkBufferToGetShort(p, n);
        CheckConsumed(before, p, ByteBuffer::createFromShortValue(v));
        break;
      }
      case 3: {
        const WORD v = ByteBuffer::WalkBufferToGetWord(p, n);
        CheckConsumed(before, p, ByteBuffer::createFromWordValue(v));
        break;
      }
      case 4: {
        const LONG v = ByteBuffer::WalkBufferToGetLong(p, n);
        CheckConsumed(before, p, ByteBuffer::createFromLongValue(v));
        break;
      }
      case 5: {
        const INT v = ByteBuffer::WalkBufferToGetInt(p, n);
        CheckConsumed(before, p, ByteBuffer::createFromIntValue(v));
        break;
      }
      case 6: {
        const LONG64 v = ByteBuffer::WalkBufferToGetLong64(p, n);
        CheckConsumed(before, p, ByteBuffer::createFromLong64Value(v));
        break;
      }
      case 7: {
        const LONG64 v = ByteBuffer::WalkBufferToGetTime64(p, n);
        CheckConsumed(before, p, ByteBuffer::createFromTime64Value(v));
        break;
      }
      case 8: {
        countSize = 2;
        const CXString v = ByteBuffer::WalkBufferToGetCountedString(p, n);
        CheckConsumed(before, p, ByteBuffer::createCountedStringFormatFromString(v));
        break;
      }
      case 9: {
        countSize = 4;
        ByteBuffer out;
        ByteBuffer::WalkBufferToGetCountedBytes(p, n, out);
        CheckConsumed(before, p, ByteBuffer::createCountedBytesFormat(out));
        break;
      }
      case 10: {
        countSize = 2;
        ByteBuffer out;
        out.initializeFromByteStream(p, n);
        ByteBuffer persisted;
        Check(out.persistToByteStream(persisted));
        CheckConsumed(before, p, persisted);
        break;
      }
      default: {
        // The whole-buffer readers over what is left, without moving the walk.
        const ByteBuffer rest(p, n);
        try {
          (void)rest.getAsLong64Value();
        } catch (const ExceptionNotEnoughBytesForDesiredDataType&) {
          Check(n < 8);
        }
        try {
          (void)rest.getAsStringValueFromCountedStringFormat();
        } catch (const ExceptionNotEnoughBytesForDesiredDataType&) {
        }
        (void)rest.getAsStringValue();
        (void)rest.getAsHexBinaryString();
        break;
      }
    }
  } catch (const ExceptionNotEnoughBytesForDesiredDataType&) {
    // Untouched, or only the count of a counted field consumed.
    const DWORD consumed = static_cast<DWORD>(p - before);
    Check(consumed == 0 || consumed == countSize);
    Check(n == remainingBefore - consumed);
    return consumed != 0;
  }
  Check(n == remainingBefore - static_cast<DWORD>(p - before));
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 0x100000) return 0;
  // Selectors come from the front, the walked bytes from the rest: an own
  // block of exactly that size, so any overread is caught.
  const size_t nSelectors = 1 + data[0] % 16;
  if (size < 1 + nSelectors) return 0;
  const ByteBuffer input(data + 1 + nSelectors, static_cast<DWORD>(size - 1 - nSelectors));
  const BYTE* const start = input.getLpbyte();
  const BYTE* p = start;
  DWORD n = input.getDword();
  for (size_t i = 0; i < nSelectors; ++i) {
    if (!Step(data[1 + i], p, n)) continue;
    Check(n <= input.getDword());
    Check(static_cast<size_t>(p - start) + n == input.size());
  }

  // The hex-binary text of the input reads back to the same bytes.
  ByteBuffer back;
  Check(ByteBuffer::ConvertHexBinaryStringToByteBuffer(input.getAsHexBinaryString(), back, false));
  Check(back == input);
  // The input as UTF-16 text: the parser must only ever fail cleanly.
  ByteBuffer parsed;
  const CXString text = input.getAsStringValue();
  if (!ByteBuffer::ConvertHexBinaryStringToByteBuffer(text, parsed, false)) Check(parsed.empty());
  return 0;
}
