// The device's two job pages from untrusted bytes, through the reader of the
// Tarvos job route; the first byte picks the active or the completed page.
// A page without its marker gives no job; a page that is read adds jobs only
// to the list of its kind, with reasons the dictionary already held (or job
// state "3") and times that are empty or complete. Nothing but the family's
// exceptions may leave the reader. The same bytes are also read as an SNMP
// DateAndTime answer.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <list>

#include "ByteBuffer.h"
#include "FuzzSupport.h"
#include "JobStatus.h"
#include "SimpleOID.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string root = fuzzsupport::MakePlatformRoot("job-pages", false);
  if (size == 0) return 0;
  const bool kfActive = (data[0] & 1) != 0;
  ByteBuffer bufPage;
  bufPage.assign(data + 1, data + size);
  const bool kfMarked =
      bufPage.getAsStringValueFromAnsiBuffer().Find(kfActive ? u"<activeJobs>" : u"<completedJobs>") >= 0;
  std::list<JobStatus::_ActiveJob> lActive;
  std::list<JobStatus::_CompletedJob> lCompleted;
  try {
    const bool kfRead = JobStatus::ReadTarvosJobPage(bufPage, kfActive, lActive, lCompleted);
    CHECK(kfRead == kfMarked);
  } catch (const std::exception&) {
    CHECK(kfMarked);  // only a parse of a marked page may fail
  }
  CHECK(kfActive ? lCompleted.empty() : lActive.empty());
  auto checkReason = [](DataModelIds::tagValueEnum e) { CHECK(e < DataModelIds::VAL_FIRST_DYNAMIC_ENUM_VALUE); };
  auto checkTime = [](const CXString& krcs) { CHECK(krcs.IsEmpty() || krcs.GetLength() == 19); };
  for (const JobStatus::_ActiveJob& kro : lActive) {
    checkReason(kro.JobStateReason);
    checkTime(kro.JobSubmitTime);
  }
  for (const JobStatus::_CompletedJob& kro : lCompleted) {
    checkReason(kro.JobStateReason);
    checkTime(kro.JobCompleteTime);
  }

  SimpleOID oAnswer;
  const size_t kcOctets = size - 1 < size_t(SimpleOID::kcchValue - 1) ? size - 1 : size_t(SimpleOID::kcchValue - 1);
  for (size_t i = 0; i < kcOctets; ++i) oAnswer.szValue[i] = data[1 + i];
  oAnswer.iLength = static_cast<int>(kcOctets);
  const CXString kcsTime = JobStatus::ConvertSnmpDateAndTime(oAnswer);
  CHECK(kcsTime.IsEmpty() || kcOctets >= 7);
  return 0;
}
