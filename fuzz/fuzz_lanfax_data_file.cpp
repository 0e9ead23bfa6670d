// Any bytes as the LAN fax data file: LoadDataFile reads it, then a copy is
// trimmed by persist flags taken from the first byte and cleared.
// Beyond "no crash": the texts read end before their bound (note 16383,
// e-mail 512 units); every recipient has a fax number and both texts fit their fields; there
// are never more recipients than whole records fit in the input; a trimmed
// copy reads back without what did not persist; a cleared copy is gone.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "CXString.h"
#include "FuzzSupport.h"
#include "PlatformPath.h"
#include "ZevOzeVerticalFeature.h"

namespace {

constexpr const char16_t* kpszFile = u"C:\\lanfax\\xfd1.fax";
constexpr const char16_t* kpszCopy = u"C:\\lanfax\\xfd2.fax";

void Put(const char16_t* kpszPath, const uint8_t* data, size_t size) {
  std::ofstream out(plat::ToHostPath(kpszPath), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string kstrRoot = [] {
    std::string str = fuzzsupport::MakePlatformRoot("lanfax", true);
    std::filesystem::create_directories(plat::ToHostPath(u"C:\\lanfax"));
    return str;
  }();
  ZevOzeVerticalFeature oFeature;
  oFeature.SetLanFaxDataFileName(CXString(kpszFile));
  Put(kpszFile, data, size);
  if (oFeature.LoadDataFile(true, true)) {
    CHECK(oFeature.GetCoverSheetNote().GetLength() <= 16383);
    CHECK(oFeature.GetConfirmationEmail().GetLength() <= 512);
    // Each record is 1010 hexadecimal digits at least.
    CHECK(oFeature.GetRecipients().size() <= size / 1010);
    for (const ZevOzeVerticalFeature::Recipient& kro : oFeature.GetRecipients()) {
      CHECK(!kro.csFaxNumber.IsEmpty() && kro.csFaxNumber.GetLength() <= 46);
      CHECK(kro.csName.GetLength() <= 31);
    }
  }

  Put(kpszCopy, data, size);
  oFeature.SetLanFaxDataFileName(CXString(kpszCopy));
  const uint8_t kbFlags = size > 0 ? data[0] : 0;
  oFeature.m_fPersistRecipients = (kbFlags & 1) != 0;
  oFeature.m_fPersistCoverSheetNotes = (kbFlags & 2) != 0;
  oFeature.m_fPersistConfirmationEmail = (kbFlags & 4) != 0;
  const bool kfSomething = (kbFlags & 7) != 0;
  oFeature.UpdateFaxDataFileAfterUse();
  CHECK(kfSomething == std::filesystem::exists(plat::ToHostPath(kpszCopy)));
  if (kfSomething) {
    const bool kfPersistRecipients = oFeature.m_fPersistRecipients, kfPersistNotes = oFeature.m_fPersistCoverSheetNotes;
    if (oFeature.LoadDataFile(true, false)) {
      if (!kfPersistRecipients) CHECK(oFeature.GetRecipients().empty());
      if (!kfPersistNotes) CHECK(oFeature.GetCoverSheetNote().IsEmpty());
    }
  }
  // The registry holds no persist preference: clearing deletes.
  oFeature.ClearDataFile();
  CHECK(!std::filesystem::exists(plat::ToHostPath(kpszCopy)));
  return 0;
}
