// Phone book text files of any bytes, with any delimiters and field order,
// through faxdesk's import reading: every piece read lies inside the file,
// the offset only moves forward, and every record splits without fault.
#include <cstdint>
#include <cstdlib>

#include "CXString.h"
#include "ImportExportDlg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  static const char16_t* const kapszRecord[] = {u"\r\n", u"\r", u"\f", u";", u"ab"};
  static const char16_t* const kapszField[] = {u",", u"\t", u";", u"\"", u"--"};
  PhonebookTextFormat oFormat;
  oFormat.csRecord = kapszRecord[data[0] % 5];
  oFormat.csField = kapszField[data[1] % 5];
  oFormat.fUtf8 = (data[3] & 1) != 0;
  for (int i = 0; i < kFieldCount; ++i)
    if ((data[2] >> i) & 1) oFormat.vFields.push_back((i + data[3] / 2) % kFieldCount);
  const uint8_t* const kpbFile = data + 4;
  const uint64_t kullSize = size - 4;
  uint64_t ullLast = 0;
  bool fFirst = true;
  size_t cRecords = 0;
  ReadPhonebookText(
      oFormat, kullSize,
      [&](uint64_t ullOffset, BYTE* pb, DWORD cb) -> DWORD {
        if (ullOffset >= kullSize || (!fFirst && ullOffset <= ullLast)) std::abort();
        fFirst = false;
        ullLast = ullOffset;
        const DWORD kn = static_cast<DWORD>(std::min<uint64_t>(cb, kullSize - ullOffset));
        std::memcpy(pb, kpbFile + ullOffset, kn);
        return kn;
      },
      [&](const CXString& krcsRecord) {
        if (++cRecords > kullSize + 1) std::abort();
        PhonebookValues aValues;
        return SplitPhonebookRecord(oFormat, krcsRecord, aValues);
      });
  return 0;
}
