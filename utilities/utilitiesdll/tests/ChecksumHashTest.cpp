/*
 * Pins the results of the checksum, CRC, hash, byte search and driver version helpers by fixed
 * values, by a second implementation or by a round trip. The CRC is compared with zlib and the
 * pattern search with std::string::find over random data, which reaches lengths, alignments and
 * start offsets that no hand-written table would. The random bytes come from a seeded generator,
 * so a failure repeats with the same data. Null, empty and too short inputs have expectations of
 * their own: a plain value such as 0 or -1, or an exception when a serialised version is cut off.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "Checksum.h"
#include "Crc32.h"
#include "DriverVersion.h"
#include "ExceptionClasses.h"
#include "Hash32.h"
#include "HorspoolMatch.h"

namespace {

const BYTE* Bytes(const char* psz) { return reinterpret_cast<const BYTE*>(psz); }
DWORD Len(const char* psz) { return static_cast<DWORD>(std::strlen(psz)); }

// The same n and seed give the same bytes on every run, because std::mt19937 has a fixed output
// sequence; the cast keeps the low 8 bits of each output.
std::vector<BYTE> RandomBytes(size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::vector<BYTE> v(n);
  for (auto& b : v) b = static_cast<BYTE>(gen());
  return v;
}

TEST(ChecksumTest, OnesComplementSumCoversTheLength) {
  // The bytes are summed as little-endian 16-bit words, an odd last byte standing alone, then the
  // length is added and the sum complemented: 0x6261 + 0x0063 + 3 = 0x62C7, and its complement is
  // 0x9D38.
  EXPECT_EQ(0x9D38, Checksum::GetChecksum(Bytes("abc"), 3));
  EXPECT_EQ(0x9D9C, Checksum::GetChecksum(Bytes("ab"), 2));
  EXPECT_EQ(0xFFFF, Checksum::GetChecksum(Bytes(""), 0));
  // With no data the length is not added either: the sum stays 0 and its complement is 0xFFFF, not
  // 0xFFFA.
  EXPECT_EQ(0xFFFF, Checksum::GetChecksum(nullptr, 5));
  // Folding carries: 0xFFFF words sum past 16 bits.
  const BYTE ab[] = {0xFF, 0xFF, 0xFF, 0xFF};
  // 0xFFFF + 0xFFFF + 4 = 0x20002 -> 0x0004 -> complement 0xFFFB
  EXPECT_EQ(0xFFFB, Checksum::GetChecksum(ab, 4));
}

TEST(Crc32Test, KnownVectors) {
  const struct {
    const char* text;
    DWORD crc;
  } kCases[] = {
      {"", 0x00000000u},
      {"a", 0xE8B7BE43u},
      {"abc", 0x352441C2u},
      {"123456789", 0xCBF43926u},
      {"message digest", 0x20159D7Fu},
      {"abcdefghijklmnopqrstuvwxyz", 0x4C2750BDu},
      {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890", 0x7CA94A72u},
  };
  for (const auto& c : kCases) EXPECT_EQ(c.crc, Crc32::GetCrc(Bytes(c.text), Len(c.text))) << c.text;
  EXPECT_EQ(0u, Crc32::GetCrc(nullptr, 10));
  // Entry 128 is the reflected polynomial itself: 0x80 is shifted down to 1 in seven steps, and
  // the eighth shifts that bit out and XORs the polynomial in.
  EXPECT_EQ(0xEDB88320u, Crc32::GetTable()[128]);
}

TEST(Crc32Test, MatchesZlibAtEveryLengthAndAlignment) {
  // The 64 spare bytes leave room for the largest offset, 15, in front of the longest range of
  // 4096.
  const std::vector<BYTE> v = RandomBytes(4096 + 64, 7);
  for (size_t offset = 0; offset < 16; ++offset) {
    // The lengths lie on and next to multiples of 16 and 32, where code that works in blocks would
    // hand over to its loop for the remaining bytes.
    for (size_t n : {0, 1, 3, 15, 16, 17, 31, 32, 33, 63, 100, 255, 1000, 4096}) {
      const DWORD dwZlib = static_cast<DWORD>(crc32(0, v.data() + offset, static_cast<uInt>(n)));
      EXPECT_EQ(dwZlib, Crc32::GetCrc(v.data() + offset, static_cast<DWORD>(n))) << offset << " " << n;
    }
  }
}

TEST(Crc32Test, SeededFormIsZlibWithTheSeedsComplement) {
  const std::vector<BYTE> v = RandomBytes(777, 11);
  for (DWORD dwSeed : {0x00000000u, 0xFFFFFFFFu, 0x12345678u, 0xDEADBEEFu, 0x80000001u}) {
    for (size_t n : {0, 1, 16, 40, 777}) {
      // zlib complements the value it is given before it starts, while GetCrc takes the starting
      // register as it is, hence ~dwSeed here. For n = 0 both sides come to ~dwSeed.
      const DWORD dwZlib = static_cast<DWORD>(crc32(~dwSeed, v.data(), static_cast<uInt>(n)));
      EXPECT_EQ(dwZlib, Crc32::GetCrc(v.data(), static_cast<DWORD>(n), dwSeed)) << dwSeed << " " << n;
    }
  }
  // Continuing over a second range: pass the complement of the first result.
  const DWORD dwFirst = Crc32::GetCrc(v.data(), 300);
  // The result is the complement of the register, so ~dwFirst restores the register as it stood
  // after 300 bytes, and the other 477 complete the 777.
  EXPECT_EQ(Crc32::GetCrc(v.data(), 777), Crc32::GetCrc(v.data() + 300, 477, ~dwFirst));
}

TEST(Hash32Test, KnownValuesAndEmptyRanges) {
  EXPECT_EQ(0x35242641u, Hash32::GetHash32(Bytes("abc"), 3));
  // The 16-bit hash is the sum of the two halves of the 32-bit one: 0x3524 + 0x2641 = 0x5B65.
  EXPECT_EQ(0x5B65, Hash32::GetHash16(Bytes("abc"), 3));
  EXPECT_EQ(0u, Hash32::GetHash32(Bytes(""), 0));
  // The cast selects the byte overload; a bare nullptr would fit the DEVMODEW one as well.
  EXPECT_EQ(0u, Hash32::GetHash32(static_cast<const BYTE*>(nullptr), 3));
  EXPECT_EQ(0x5B65, Hash32::Hash16FromHash32(0x35242641u));
  EXPECT_EQ(0x0000, Hash32::Hash16FromHash32(0xFFFF0001u));  // 0xFFFF + 1 wraps

  ByteBuffer buf(Bytes("abc"), 3);
  EXPECT_EQ(0x35242641u, Hash32::GetHash32(buf));
  EXPECT_EQ(0u, Hash32::GetHash32(ByteBuffer()));
  // A string hashes as its UTF-16 little-endian units, no terminator.
  const BYTE abUnits[] = {'a', 0, 'b', 0, 0xE9, 0x00, 0x3B, 0xD8};
  // 0xD83B is a high surrogate without its partner. It must enter the hash as the two bytes 3B D8,
  // which a conversion to another encoding on the way would not keep.
  const WCHAR awc[] = {u'a', u'b', 0x00E9, 0xD83B, 0};
  EXPECT_EQ(Hash32::GetHash32(abUnits, sizeof(abUnits)), Hash32::GetHash32(CXString(awc)));
  EXPECT_EQ(0u, Hash32::GetHash32(CXString()));
}

TEST(Hash32Test, AddToHashCombinesAndNeverWrapsToZero) {
  const std::vector<BYTE> v = RandomBytes(64, 3);
  const DWORD dwHash = Hash32::GetHash32(v.data(), 64);
  EXPECT_EQ(dwHash, Hash32::AddToHash32(0, v.data(), 64));
  // The new hash is added to the old one modulo 2^32, so the expected sum is cut to a DWORD too.
  EXPECT_EQ(static_cast<DWORD>(5 + dwHash), Hash32::AddToHash32(5, v.data(), 64));
  // The seed is chosen so that the sum is exactly 0; 0xFFFFFFFF has to come back in its place.
  EXPECT_EQ(0xFFFFFFFFu, Hash32::AddToHash32(0u - dwHash, v.data(), 64));
  // An empty range leaves the running hash as it was, and here 0 does stay 0.
  EXPECT_EQ(0u, Hash32::AddToHash32(0, nullptr, 0));
  EXPECT_EQ(7u, Hash32::AddToHash32(7, nullptr, 0));
}

// A DEVMODE laid out as the platform's: counts at offsets 68 and 70.
std::unique_ptr<BYTE[]> MakeDevmode(size_t cbAllocated, WORD wSize, WORD wExtra) {
  // cbAllocated has to be at least 72, since the two counts are written at offsets 68 to 71
  // whatever the size.
  std::unique_ptr<BYTE[]> p(new BYTE[cbAllocated]);
  // The bytes vary with their position, so a hash over a range of the wrong length does not pass
  // for the right one.
  for (size_t i = 0; i < cbAllocated; ++i) p[i] = static_cast<BYTE>(i * 31 + 7);
  p[68] = static_cast<BYTE>(wSize & 0xFF);
  p[69] = static_cast<BYTE>(wSize >> 8);
  p[70] = static_cast<BYTE>(wExtra & 0xFF);
  p[71] = static_cast<BYTE>(wExtra >> 8);
  return p;
}

const DEVMODEW* AsDevmode(const std::unique_ptr<BYTE[]>& p) {
  return reinterpret_cast<const DEVMODEW*>(p.get());
}

TEST(Hash32Test, DevmodeHashCoversPublicAndPrivatePartsWithinTheBuffer) {
  // Allocations of exactly the stated size, so a sanitizer build sees any overread.
  auto pExact = MakeDevmode(228, 220, 8);
  EXPECT_EQ(Hash32::GetHash32(pExact.get(), 228), Hash32::GetHash32(AsDevmode(pExact), 228));
  // A larger buffer: only the counted bytes enter.
  auto pLarger = MakeDevmode(300, 220, 8);
  EXPECT_EQ(Hash32::GetHash32(pLarger.get(), 228), Hash32::GetHash32(AsDevmode(pLarger), 300));
  // Counts that claim more than the buffer: the buffer alone is hashed.
  auto pLying = MakeDevmode(228, 220, 4000);
  EXPECT_EQ(Hash32::GetHash32(pLying.get(), 228), Hash32::GetHash32(AsDevmode(pLying), 228));
  // The counts add up to 131070 bytes against a buffer of 100, so the sum has to be limited by the
  // buffer size before anything is read.
  auto pHuge = MakeDevmode(100, 0xFFFF, 0xFFFF);
  EXPECT_EQ(Hash32::GetHash32(pHuge.get(), 100), Hash32::GetHash32(AsDevmode(pHuge), 100));
  // Too short to hold the counts, or no structure at all.
  auto pShort = MakeDevmode(72, 220, 0);
  // The second count ends at offset 71, so 72 bytes are the least that can be read as a DEVMODE;
  // one byte fewer gives 0.
  EXPECT_EQ(0u, Hash32::GetHash32(AsDevmode(pShort), 71));
  EXPECT_NE(0u, Hash32::GetHash32(AsDevmode(pShort), 72));
  EXPECT_EQ(0u, Hash32::GetHash32(static_cast<const DEVMODEW*>(nullptr), 228));
}

TEST(HorspoolMatchTest, FindsFromTheStartOffset) {
  const HorspoolMatch oMatch("ab", 2);
  const BYTE* pb = Bytes("xxabxab");
  EXPECT_EQ(2, oMatch.PatternLength());
  // The data holds the pattern at 2 and 5. A start on a match finds that match, a start of 6
  // leaves too few bytes, and starts past the end or below 0 give -1 as well.
  const struct {
    int start;
    int found;
  } kCases[] = {{0, 2}, {2, 2}, {3, 5}, {5, 5}, {6, -1}, {7, -1}, {8, -1}, {-1, -1}};
  for (const auto& c : kCases) EXPECT_EQ(c.found, oMatch.Search(pb, 7, c.start)) << c.start;
  EXPECT_EQ(-1, oMatch.Search(nullptr, 7, 0));
  EXPECT_EQ(-1, oMatch.Search(pb, 0, 0));
  EXPECT_EQ(-1, HorspoolMatch("xxabxabx", 8).Search(pb, 7, 0));  // pattern longer than the data
  EXPECT_EQ(0, HorspoolMatch("xxabxab", 7).Search(pb, 7, 0));

  ByteBuffer buf(pb, 7);
  EXPECT_EQ(5, oMatch.Search(buf, 3));
  EXPECT_EQ(-1, oMatch.Search(ByteBuffer(), 0));
  // A pattern of length 0 is never found, unlike std::string::find, which would report a match at
  // the start.
  EXPECT_EQ(-1, HorspoolMatch("", 0).Search(pb, 7, 0));
}

TEST(HorspoolMatchTest, HighBytesAndRepeatsAgreeWithANaiveSearch) {
  const char kPjlExit[] = "\x1B%-12345X";
  const std::vector<BYTE> v = [] {
    std::vector<BYTE> r = RandomBytes(5000, 5);
    // The mask leaves just the values 0x80 to 0x83, so partial matches are frequent. These are
    // negative in a signed char, which would show up a skip table indexed without a cast to BYTE.
    for (auto& b : r) b = static_cast<BYTE>(0x80 | (b & 0x83));  // few distinct high bytes
    return r;
  }();
  const char kPatterns[][4] = {"\x80\x81", "\x83\x83\x80", "\x82"};
  for (const char* psz : kPatterns) {
    const HorspoolMatch oMatch(psz, static_cast<int>(std::strlen(psz)));
    const std::string strData(v.begin(), v.end());
    for (int start = 0; start < 5000; start += 97) {
      const size_t naive = strData.find(psz, static_cast<size_t>(start));
      EXPECT_EQ(naive == std::string::npos ? -1 : static_cast<int>(naive),
                oMatch.Search(v.data(), 5000, start));
    }
  }
  // A copy searches as the original does.
  const HorspoolMatch oExit(kPjlExit, 9);
  const HorspoolMatch oCopy = oExit;
  const std::string strStream = std::string("@PJL ENTER LANGUAGE=PCL\r\n") + kPjlExit + "@PJL";
  // The line in front of the sequence is 23 characters plus CR and LF, hence offset 25.
  EXPECT_EQ(25, oCopy.Search(Bytes(strStream.c_str()), static_cast<DWORD>(strStream.size()), 0));
}

TEST(DriverVersionTest, ComponentsHalvesAndOrder) {
  const DriverVersion oFromHalves(5 * 65536 + 1, 2 * 65536 + 3);
  unsigned short a, b, c, d;
  oFromHalves.GetWordComponents(a, b, c, d);
  // Each LONG holds two components, the upper half first: 5 * 65536 + 1 gives 5 and 1.
  EXPECT_EQ((std::vector<unsigned short>{5, 1, 2, 3}), (std::vector<unsigned short>{a, b, c, d}));
  LONG lHigh, lLow;
  oFromHalves.GetLongComponents(lHigh, lLow);
  EXPECT_EQ(5 * 65536 + 1, lHigh);
  EXPECT_EQ(2 * 65536 + 3, lLow);
  // Both values are negative as LONG, so the halves must be taken without spreading the sign bit
  // into them.
  const DriverVersion oTop(static_cast<LONG>(0xFFFF0001u), static_cast<LONG>(0x80000000u));
  oTop.GetWordComponents(a, b, c, d);
  EXPECT_EQ((std::vector<unsigned short>{0xFFFF, 1, 0x8000, 0}), (std::vector<unsigned short>{a, b, c, d}));

  EXPECT_TRUE(DriverVersion(5, 1, 2, 3) < DriverVersion(5, 1, 2, 4));
  EXPECT_TRUE(DriverVersion(5, 1, 2, 3) < DriverVersion(6, 0, 0, 0));
  // A first component of 65535 makes the upper LONG negative; a signed comparison would order
  // these two the wrong way round.
  EXPECT_TRUE(DriverVersion(1, 65535, 65535, 65535) < DriverVersion(65535, 0, 0, 0));
  EXPECT_FALSE(DriverVersion(65535, 0, 0, 0) < DriverVersion(1, 65535, 65535, 65535));
  EXPECT_FALSE(DriverVersion(5, 1, 2, 3) < DriverVersion(5, 1, 2, 3));
  EXPECT_TRUE(DriverVersion(5, 1, 2, 3) == oFromHalves);
  EXPECT_FALSE(DriverVersion(5, 1, 2, 4) == oFromHalves);
  DriverVersion oAssigned;
  oAssigned = oFromHalves;
  EXPECT_TRUE(oAssigned == oFromHalves);
}

TEST(DriverVersionTest, SerialisedFormRoundTripsAndShortInputThrowsWithoutConsuming) {
  const ByteBuffer buf = DriverVersion(1, 2, 3, 0xABCD).GetVersionAsByteBuffer();
  // Four 16-bit components in little-endian order, 8 bytes in all; 0xABCD becomes CD AB.
  const std::vector<BYTE> kExpected = {1, 0, 2, 0, 3, 0, 0xCD, 0xAB};
  EXPECT_EQ(kExpected, static_cast<const std::vector<BYTE>&>(buf));
  // The walk moves the caller's pointer past the 8 bytes and lowers the remaining count by as
  // many, so several values can be read one after another.
  const BYTE* p = buf.getLpbyte();
  DWORD dwLeft = buf.getDword();
  EXPECT_TRUE(DriverVersion(1, 2, 3, 0xABCD) == DriverVersion::WalkBufferToGetDriverVersion(p, dwLeft));
  EXPECT_EQ(buf.getLpbyte() + 8, p);
  EXPECT_EQ(0u, dwLeft);

  const BYTE* pShort = buf.getLpbyte();
  DWORD dwShort = 7;
  // Caught by hand and not with EXPECT_THROW, because the message, with both sizes in it, is
  // checked too.
  try {
    DriverVersion::WalkBufferToGetDriverVersion(pShort, dwShort);
    ADD_FAILURE() << "no exception";
  } catch (const ExceptionNotEnoughBytesForDesiredDataType& e) {
    EXPECT_NE(std::string::npos, std::string(e.what()).find("(7 bytes)! It needs to be at least 8 bytes."))
        << e.what();
  }
  // After the exception the pointer and the count must be unchanged, so that the caller still
  // knows where the unread bytes begin.
  EXPECT_EQ(buf.getLpbyte(), pShort);
  EXPECT_EQ(7u, dwShort);
}

TEST(DriverVersionTest, DisplayStrings) {
  // The first component is split by 1000 (6001 gives 6 and 1), the second and third by 100 (1234
  // gives 12 and 34), and the last shows only its hundreds: 9012 gives 90.
  EXPECT_EQ(std::u16string(u"6.1.12.34.56.78.90"),
            std::u16string(DriverVersion(6001, 1234, 5678, 9012).GetVersionDisplayString()));
  EXPECT_EQ(std::u16string(u"0.0.0.0.0.0.0"), std::u16string(DriverVersion().GetVersionDisplayString()));
  EXPECT_EQ(std::u16string(u"6.1.12.34.56.78.90 [6001, 1234, 5678, 9012 (0x1771, 0x4d2, 0x162e, 0x2334)]"),
            std::u16string(DriverVersion(6001, 1234, 5678, 9012).GetDumpDisplayString()));
  // The parts are not limited to two digits: 65535 splits by 100 into 655 and 35.
  EXPECT_EQ(std::u16string(u"65.535.655.35.655.35.655"),
            std::u16string(DriverVersion(65535, 65535, 65535, 65535).GetVersionDisplayString()));
}

}  // namespace
