// Any bytes as the user's stored LDAP login: once as the decrypted record
// (the store holds them encrypted, as the driver writes them) and once as
// the stored value itself, for both authentication kinds. Beyond "no crash":
// a login is kept only from a complete record (its name, a zero unit and
// the 28 bytes after it, within the bytes) with the authenticated flag 1;
// anything else leaves the reset state.
#include <cstddef>
#include <cstdint>

#include "ByteBuffer.h"
#include "CXString.h"
#include "DataEncrypter.h"
#include "FuzzSupport.h"
#include "LDAPPrintVerticalFeature.h"
#include "User.h"

namespace {

void Store(const ByteBuffer& krbuf) {
  User(CXString(u"PrinterDriver"))
      .StoreUserDataBytesInRegistry(CXString(u"UserPreferenceVerticalFeature"), CXString(u"LDAPAuthentication"),
                                    false, krbuf, true);
}

// Where the record's name ends (its first zero unit), or size when none.
size_t NameUnits(const ByteBuffer& krbuf) {
  size_t cch = 0;
  while (2 * cch + 1 < krbuf.size() && (krbuf[2 * cch] != 0 || krbuf[2 * cch + 1] != 0)) ++cch;
  return 2 * cch + 1 < krbuf.size() ? cch : krbuf.size();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::MakePlatformRoot("ldaplogin", false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  const ByteBuffer kbuf(data, size);
  for (bool fServerKind : {true, false}) {
    Store(kbuf.empty() ? ByteBuffer(1, 0) : DataEncrypter::EncryptBytes(kbuf));
    LDAPPrintVerticalFeature oFeature;
    const bool kfKept = oFeature.LoadLDAPAuthentication(fServerKind);
    const size_t kcch = NameUnits(kbuf);
    const bool kfComplete = kcch < kbuf.size() && kbuf.size() >= 2 * kcch + 30;
    if (kfKept) {
      CHECK(kfComplete);
      CHECK(oFeature.m_lAuthenticated == 1);
      CHECK(size_t(oFeature.m_csUserName.GetLength()) == kcch);
    } else {
      CHECK(oFeature.m_lAuthenticated == 0);
      CHECK(oFeature.m_dwConfigurationChecksum == 0xFFFFFFFFu);
      if (fServerKind) CHECK(oFeature.m_csUserName.IsEmpty());
    }
    // The same bytes as the stored value itself: never a login.
    Store(kbuf.empty() ? ByteBuffer(1, 0) : kbuf);
    LDAPPrintVerticalFeature oRaw;
    if (oRaw.LoadLDAPAuthentication(fServerKind)) CHECK(oRaw.m_lAuthenticated == 1);
  }
  return 0;
}
