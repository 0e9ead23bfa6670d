// The device's stored-jobs page from untrusted bytes, as the print-with
// download reads it. An answer that is refused, or does not parse, leaves
// the lists as they were; an accepted one never holds more jobs than the
// cap, nor a job without its key.
#include <cstddef>
#include <cstdint>

#include "ByteBuffer.h"
#include "FuzzSupport.h"
#include "PrintWith.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string root = fuzzsupport::MakePlatformRoot("stored-jobs", true);
  static PrintWith* const kpoPrintWith = [] {
    auto* p = new PrintWith();
    ByteBuffer buf;
    const std::string kstr =
        "<storedJobs><version>0.1</version><personalJobs><job><name>a</name><id>1</id></job></personalJobs>"
        "<sharedJobs><job><id>2</id></job></sharedJobs></storedJobs>";
    buf.assign(kstr.begin(), kstr.end());
    p->ReadStoredJobsAnswer(buf);
    return p;
  }();
  ByteBuffer buf;
  buf.assign(data, data + size);
  const auto klPersonal = kpoPrintWith->GetPersonalJobs();
  const auto klShared = kpoPrintWith->GetSharedJobs();
  if (!kpoPrintWith->ReadStoredJobsAnswer(buf)) {
    CHECK(kpoPrintWith->GetPersonalJobs().size() == klPersonal.size());
    CHECK(kpoPrintWith->GetSharedJobs().size() == klShared.size());
    return 0;
  }
  CHECK(kpoPrintWith->GetPersonalJobs().size() + kpoPrintWith->GetSharedJobs().size() <= PrintWith::kcMaxStoredJobs);
  for (const auto* kpl : {&kpoPrintWith->GetPersonalJobs(), &kpoPrintWith->GetSharedJobs()})
    for (const PrintWith::_StoredJob& kr : *kpl) CHECK(!kr.sId.IsEmpty());
  return 0;
}
