// The job hand-over record a second monitor sends with WM_COPYDATA: any
// bytes and any claimed size up to the bytes held are read within bounds,
// each field at most 1024 units, and a record written back reads the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "MonitorCommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string strKey, strDocument;
  if (!JobHandOver::Read(size != 0 ? data : nullptr, size, strKey, strDocument)) return 0;
  if (strKey.size() > JobHandOver::kcchField || strDocument.size() > JobHandOver::kcchField) std::abort();
  if (strKey.find(u'\0') != std::u16string::npos || strDocument.find(u'\0') != std::u16string::npos) std::abort();
  if (strKey.size() < JobHandOver::kcchField && strDocument.size() < JobHandOver::kcchField) {
    JobHandOver oRecord;
    oRecord.Fill(strKey, strDocument);
    std::u16string strKey2, strDocument2;
    JobHandOver::Read(&oRecord, sizeof(oRecord), strKey2, strDocument2);
    if (strKey2 != strKey || strDocument2 != strDocument) std::abort();
  }
  return 0;
}
