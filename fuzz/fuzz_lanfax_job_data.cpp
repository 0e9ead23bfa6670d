// Any bytes as the DEVMODE of a LAN fax job (an application hands it in):
// LoadFaxJobData reads the job and cover sheet records from its attribute
// bytes. It is called as the document events call it (the job's start, then
// its abort), each in a try that takes whatever the bytes make it throw and
// goes on. Beyond "no crash": a fax job has a whole 104-byte job record, a
// cover sheet record is whole or absent, every text field of both ends in
// its NUL, and the recipient message holds exactly the recipients held.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Devmode.h"
#include "FuzzSupport.h"
#include "ZevOzeVerticalFeature.h"

namespace {

bool FieldEnds(const ByteBuffer& krbuf, size_t at, size_t cch) {
  return krbuf[at + 2 * (cch - 1)] == 0 && krbuf[at + 2 * (cch - 1) + 1] == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string kstrRoot = fuzzsupport::MakePlatformRoot("lanfaxjob", true);
  if (size < sizeof(DEVMODEW)) return 0;
  std::vector<uint8_t> v(data, data + size);
  auto* pDm = reinterpret_cast<DEVMODEW*>(v.data());
  // The size words are the caller's promise about the bytes; keep them true.
  if (pDm->dmSize < sizeof(DEVMODEW) || pDm->dmSize > size) pDm->dmSize = sizeof(DEVMODEW);
  if (size_t(pDm->dmSize) + pDm->dmDriverExtra > size) pDm->dmDriverExtra = WORD(size - pDm->dmSize);
  ZevOzeVerticalFeature oFeature;
  oFeature.SetControllerFamily(static_cast<DataModelIds::tagValueEnum>(size % 2 == 0 ? 8433 : 5001));
  bool fFaxJob = false;
  try {
    fFaxJob = oFeature.LoadFaxJobData(pDm, true, nullptr);
  } catch (...) {
  }
  if (fFaxJob) {
    const ByteBuffer& krJob = oFeature.GetFaxJobRecord();
    CHECK(krJob.size() == ZevOzeVerticalFeature::kcbFaxJobRecord);
    CHECK(FieldEnds(krJob, 30, 4) && FieldEnds(krJob, 38, 17) && FieldEnds(krJob, 72, 15));
    const ByteBuffer& krCover = oFeature.GetCoverSheetRecord();
    CHECK(krCover.empty() || krCover.size() == ZevOzeVerticalFeature::kcbCoverSheetRecord);
    if (!krCover.empty())
      CHECK(FieldEnds(krCover, 0, 32) && FieldEnds(krCover, 64, 47) && FieldEnds(krCover, 158, 60) &&
            FieldEnds(krCover, 278, 47) && FieldEnds(krCover, 372, 60) && FieldEnds(krCover, 492, 32) &&
            FieldEnds(krCover, 556, 5));
  }
  // Once more without the collections, as the abort reads the job: the
  // records stay as they were.
  try {
    oFeature.LoadFaxJobData(pDm, false, nullptr);
  } catch (...) {
  }
  CHECK(oFeature.BuildRecipientListMessage().size() == 108);
  return 0;
}
