// Reading a LAN fax data file of 500 recipients: ZevOzeVerticalFeature's
// LoadDataFile (note, recipients, e-mail through the private-profile
// functions) against one pass of a hand-written line reader that decodes
// the same 500 hexadecimal recipient structures (goal: at most 5x).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CXString.h"
#include "PlatformPath.h"
#include "PlatformRoot.h"
#include "ZevOzeVerticalFeature.h"
#include "BenchPlatformRoot.h"

namespace {

// Builds one fax data file under a temporary platform root, then times two readers over it. Both
// cases get the file through TheFile(), which writes it once on first use, so either case can run
// alone. The hand-written reader opens the host path, while LoadDataFile is given the Windows path
// of the same file. Each iteration checks for 500 recipients, so a reader that drops records is
// reported as an error and not as a fast one.
constexpr int kRecipients = 500;
constexpr size_t kcbRecord = 504;
constexpr const char16_t* kpszFile = u"C:\\lanfax\\xfd500.fax";

// Two digits a byte, then a checksum byte: the sum of the data modulo 256. The bytes 48 00 69 00
// give "48006900B1", as 48 + 69 = B1 in hexadecimal.
std::string Hex(const std::vector<uint8_t>& kv) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string str;
  uint8_t bSum = 0;
  for (uint8_t b : kv) {
    str += kDigits[b >> 4];
    str += kDigits[b & 15];
    bSum = static_cast<uint8_t>(bSum + b);
  }
  str += kDigits[bSum >> 4];
  str += kDigits[bSum & 15];
  return str;
}

// Low byte first with a zero high byte, so it holds for ASCII text only. The two closing zero
// bytes count in the size: the note's 29 characters make 60 bytes.
std::vector<uint8_t> Utf16(const std::string& krstr) {
  std::vector<uint8_t> v;
  for (char c : krstr) {
    v.push_back(static_cast<uint8_t>(c));
    v.push_back(0);
  }
  v.push_back(0);
  v.push_back(0);
  return v;
}

struct File {
  std::string strHost;
  File() {
    const std::string strRoot = bench::TemporaryFolder("bench-lanfax-");
    plat::PlatformRoot::Set(strRoot);
    strHost = plat::ToHostPath(kpszFile);
    std::filesystem::create_directories(std::filesystem::path(strHost).parent_path());
    std::ofstream out(strHost, std::ios::binary);
    const std::vector<uint8_t> vNote = Utf16("Please call back before noon.");
    const std::vector<uint8_t> vEmail = Utf16("someone@example.com");
    out << "[General]\r\nVersion=6\r\nRecipients=" << kRecipients << "\r\n[Cover Sheet Note]\r\nSize="
        << vNote.size() << "\r\nText=" << Hex(vNote) << "\r\n[Recipients]\r\n";
    for (int i = 1; i <= kRecipients; ++i) {
      std::vector<uint8_t> v(kcbRecord, 0);
      const std::vector<uint8_t> vName = Utf16("Recipient " + std::to_string(i));
      const std::vector<uint8_t> vFax = Utf16("+1 555 01" + std::to_string(i));
      // The name has the 64 bytes from 4 to 67 before the fax number starts; "Recipient 500" takes
      // 28 of them with its terminator.
      std::memcpy(&v[4], vName.data(), vName.size());
      std::memcpy(&v[68], vFax.data(), vFax.size());
      // Only the low byte of the number is kept: recipient 300 stores 44.
      v[0] = static_cast<uint8_t>(i);
      v[500] = 1;
      out << "Recipient_" << i << "=" << Hex(v) << "\r\n";
    }
    out << "[Confirmation Email]\r\nEmailLength=" << vEmail.size() << "\r\nEmailRecipients=" << Hex(vEmail)
        << "\r\n";
  }
};

const File& TheFile() {
  static const File s_file;
  return s_file;
}

int Nibble(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// One pass over the file: the "Recipient_n=" lines of [Recipients] decoded
// into records whose checksum agrees; the count of records.
int ReadRecordsByHand(const std::string& krstrHost, std::vector<uint8_t>& rvRecords) {
  std::ifstream in(krstrHost, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  const std::string strBytes = s.str();
  rvRecords.assign(kRecipients * kcbRecord, 0);
  int cRecords = 0;
  bool fInside = false;
  for (size_t i = 0; i < strBytes.size();) {
    size_t iEnd = strBytes.find('\n', i);
    if (iEnd == std::string::npos) iEnd = strBytes.size();
    // Drops the '\r' of a CRLF ending; the first test keeps an empty line from looking at the byte
    // before it.
    size_t iTrim = iEnd > i && strBytes[iEnd - 1] == '\r' ? iEnd - 1 : iEnd;
    if (strBytes[i] == '[') {
      fInside = strBytes.compare(i, iTrim - i, "[Recipients]") == 0;
    } else if (fInside && strBytes.compare(i, 10, "Recipient_") == 0) {
      const size_t iEquals = strBytes.find('=', i);
      // The value must be 1010 digits, 504 data bytes and the checksum, which keeps the digit
      // reads below inside the line. If the '=' found lies on a later line, the unsigned
      // difference wraps to a huge number and the line is passed over.
      if (iEquals != std::string::npos && iTrim - iEquals - 1 == 2 * (kcbRecord + 1) && cRecords < kRecipients) {
        uint8_t* pb = &rvRecords[static_cast<size_t>(cRecords) * kcbRecord];
        uint8_t bSum = 0;
        bool fOk = true;
        // The turn at j == kcbRecord stores nothing and compares the checksum instead.
        for (size_t j = 0; j <= kcbRecord && fOk; ++j) {
          const int hi = Nibble(strBytes[iEquals + 1 + 2 * j]), lo = Nibble(strBytes[iEquals + 2 + 2 * j]);
          fOk = hi >= 0 && lo >= 0;
          const uint8_t b = static_cast<uint8_t>(hi << 4 | lo);
          if (j < kcbRecord) {
            pb[j] = b;
            bSum = static_cast<uint8_t>(bSum + b);
          } else {
            fOk = fOk && b == bSum;
          }
        }
        // A rejected record leaves the count alone, so the next one overwrites its slot.
        if (fOk) ++cRecords;
      }
    }
    i = iEnd + 1;
  }
  return cRecords;
}

}  // namespace

static void BM_Recipients500_HandWrittenLineReader(benchmark::State& state) {
  const File& f = TheFile();
  std::vector<uint8_t> vRecords;
  for (auto _ : state) {
    if (ReadRecordsByHand(f.strHost, vRecords) != kRecipients) state.SkipWithError("records not read");
    benchmark::DoNotOptimize(vRecords.data());
  }
}

static void BM_Recipients500_LoadDataFile(benchmark::State& state) {
  // Called for its effect: it sets the root and writes the file that the feature opens.
  TheFile();
  ZevOzeVerticalFeature oFeature;
  oFeature.SetLanFaxDataFileName(CXString(kpszFile));
  for (auto _ : state) {
    // One object loads again and again, so the size test also fails if recipients pile up from
    // earlier loads.
    if (!oFeature.LoadDataFile(true, false) || oFeature.GetRecipients().size() != kRecipients)
      state.SkipWithError("recipients not read");
    benchmark::DoNotOptimize(oFeature.GetRecipients().data());
  }
}

BENCHMARK(BM_Recipients500_HandWrittenLineReader)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Recipients500_LoadDataFile)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
