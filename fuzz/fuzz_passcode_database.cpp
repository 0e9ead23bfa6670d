// Any bytes as the user's "PasscodeDatabase": the manager loads them from the
// store, and either takes none (a damaged database) or every entry, which it
// then writes back as the very bytes it read. The reader alone agrees, and
// asking for the passcode in use never fails, whatever the entries hold.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "DataModelIds.h"
#include "FuzzSupport.h"
#include "PasscodeManager.h"
#include "User.h"

namespace {

constexpr char16_t kszKey[] = u"UserPreferenceVerticalFeature";
constexpr char16_t kszValue[] = u"PasscodeDatabase";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::MakePlatformRoot("passcodes", false);
  User oUser{CXString(u"PrinterDriver")};
  // A single passcode in use: GetPasscode decrypts entry 0 when there is one.
  oUser.StoreUserDataLongInRegistry(CXString(kszKey), CXString(u"PasscodeManagement"), false, 0, true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0x10000) return 0;
  const ByteBuffer kbufInput(data, static_cast<DWORD>(size));
  User oUser{CXString(u"PrinterDriver")};
  oUser.StoreUserDataBytesInRegistry(CXString(kszKey), CXString(kszValue), false, kbufInput, true);

  std::vector<PasscodeManager::PasscodeData> vEntries;
  const bool kfWhole = PasscodeManager::DeserializePasscodeDatabase(kbufInput, vEntries);
  CHECK(kfWhole || vEntries.empty());

  PasscodeManager oManager(nullptr, nullptr, nullptr);
  CHECK(oManager.GetPasscodeEntries().size() == vEntries.size());
  CHECK(oManager.GetManagementMode() == PasscodeManager::PM_SINGLE_PASSCODE);
  CXString csPasscode;
  oManager.GetPasscode(csPasscode, DataModelIds::FEAT_JOB_PASSWORD, DataModelIds::VAL_UNSPECIFIED);
  for (size_t i = 0; i < oManager.GetPasscodeEntries().size(); ++i) (void)oManager.GetPasscodeEntryName(i);

  if (kfWhole && !vEntries.empty()) {
    oManager.PersistPasscodeData();
    CHECK(oUser.GetUserDataBytesFromRegistry(CXString(kszKey), CXString(kszValue), ByteBuffer(), true, false) ==
          kbufInput);
    CHECK(PasscodeManager::SerializePasscodeDatabase(vEntries) == kbufInput);
  }
  return 0;
}
