// The saved searches and subnets of the printer-selection panel lie in the
// user's registry data, where anything may write them: any bytes are read
// as the stored form, which must never read past them, and what is written
// of the entries read must read back as the same entries.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ByteBuffer.h"
#include "SubnetList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ByteBuffer buf;
  buf.assign(data, data + size);
  const std::vector<CXString> kv = SubnetList::ParseEntries(buf);
  const std::vector<CXString> kvAgain = SubnetList::ParseEntries(SubnetList::FormatEntries(kv));
  if (kvAgain.size() != kv.size()) std::abort();
  for (size_t i = 0; i < kv.size(); ++i)
    if (kv[i].Compare(kvAgain[i].GetLpcwstr()) != 0) std::abort();
  return 0;
}
