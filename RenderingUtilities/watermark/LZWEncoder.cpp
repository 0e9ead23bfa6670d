/*
 * Compresses a byte block into the caller's ByteBuffer, growing a table of (prefix code, next
 * byte) pairs as it reads. lzw_compress finds the longest known sequence and hands its code to
 * lzw_putcode, which packs codes into a bit buffer and pushes out full bytes. The bit buffer and
 * its count live in the object between codes, so each run resets them and empties the output
 * first.
 */
#include "LZWEncoder.h"

#include <exception>
#include <memory>
#include <new>

#include "ByteBuffer.h"
#include "CXString.h"
#include "OrdanException.h"
#include "OrdanThrowSite.h"

namespace {

constexpr USHORT kusClearCode = 256;
constexpr USHORT kusEndCode = 257;
constexpr USHORT kusFirstFreeCode = 258;
constexpr USHORT kusLastCode = 4095;
// One 16-bit code per (prefix, byte) pair: 4096 x 256 entries, 2 MiB.
constexpr size_t kcTableEntries = 0x100000;
// No gain once this much is written and the output is as long as the input read.
constexpr size_t kcbEarlyStop = 512;

void ReportLzwException(const std::exception* kpoException) {
  OrdanException::DisplayExceptionMessage(false, false, kpoException, OrdanThrowSite::GetSiteFileName(__FILE__), 152,
                                          CXString(u"LZWEncoder::lzw_compress"), nullptr, nullptr, CXString(),
                                          CXString());
}

}  // namespace

LZWEncoder::LZWEncoder(ByteBuffer& rOutput) : m_pOutput(&rOutput), m_iBitCount(0), m_dwBitBuffer(0) {
  m_pOutput->clear();
}

LZWEncoder::~LZWEncoder() = default;

// Copies the pointer, not the bytes: both encoders then write to the same buffer.
LZWEncoder& LZWEncoder::operator=(const LZWEncoder& other) {
  m_pOutput = other.m_pOutput;
  m_iBitCount = other.m_iBitCount;
  m_dwBitBuffer = other.m_dwBitBuffer;
  return *this;
}

// At most 7 bits wait from the previous code, so a 12-bit code always fits the 32-bit buffer. Code
// 256 at width 9 on an empty buffer gives 0x80000000: byte 0x80 goes out and one zero bit waits.
int LZWEncoder::lzw_putcode(USHORT usCode, int iWidth) {
  m_dwBitBuffer |= static_cast<DWORD>(usCode) << (32 - iWidth - m_iBitCount);
  m_iBitCount += iWidth;
  while (m_iBitCount >= 8) {
    m_pOutput->push_back(static_cast<BYTE>(m_dwBitBuffer >> 24));
    m_dwBitBuffer <<= 8;
    m_iBitCount -= 8;
  }
  if (usCode == kusEndCode) {
    // The remaining bits, or a zero byte when the end code closed a byte.
    m_pOutput->push_back(static_cast<BYTE>(m_dwBitBuffer >> 24));
    m_dwBitBuffer = 0;
    m_iBitCount = 0;
  }
  return 0;
}

ULONG LZWEncoder::lzw_compress(BYTE* pData, ULONG ulLength) {
  m_iBitCount = 0;
  m_dwBitBuffer = 0;
  m_pOutput->clear();
  if (pData == nullptr || ulLength == 0) return kulFailure;
  try {
    std::unique_ptr<USHORT[]> apTable(new USHORT[kcTableEntries]());
    USHORT* pTable = apTable.get();
    USHORT usPrefix = pData[0];
    // Starting at the limit makes the first pass of the loop write a clear code and set up the
    // table and usLimit.
    USHORT usNextCode = kusLastCode;
    int iWidth = 9;
    USHORT usLimit = 0;
    for (ULONG ulPosition = 1; ulPosition < ulLength;) {
      if (m_pOutput->size() >= kcbEarlyStop && m_pOutput->size() >= ulPosition) {
        // A stream with only part of the input would pass for the whole.
        m_pOutput->clear();
        m_iBitCount = 0;
        m_dwBitBuffer = 0;
        return kulFailure;
      }
      // The pending prefix survives the clear and goes out later at 9 bits.
      if (usNextCode >= kusLastCode) {
        lzw_putcode(kusClearCode, iWidth);
        std::fill(pTable, pTable + kcTableEntries, USHORT{0});
        usNextCode = kusFirstFreeCode;
        usLimit = 512;
        iWidth = 9;
      }
      const BYTE kbNext = pData[ulPosition++];
      const size_t kiIndex = static_cast<size_t>(usPrefix) * 256 + kbNext;
      if (kiIndex >= kcTableEntries) return kulFailure;
      // Zero can mark an absent pair because stored codes start at 258.
      if (pTable[kiIndex] != 0) {
        usPrefix = pTable[kiIndex];
        continue;
      }
      pTable[kiIndex] = usNextCode++;
      lzw_putcode(usPrefix, iWidth);
      usPrefix = kbNext;
      // Once code 511 is assigned, usNextCode is 512 and the next code takes 10 bits.
      if (usNextCode == usLimit) {
        usLimit = static_cast<USHORT>(usLimit * 2);
        ++iWidth;
      }
    }
    lzw_putcode(usPrefix, iWidth);
    lzw_putcode(kusEndCode, iWidth);
    return static_cast<ULONG>(m_pOutput->size());
  } catch (const std::exception& e) {
    ReportLzwException(&e);
  } catch (...) {
    ReportLzwException(nullptr);
  }
  return kulFailure;
}
