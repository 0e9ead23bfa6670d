// A directory's answers to the LAN fax phone book: a server of the target's
// own on a loopback port takes the phone book's connection and bind, and
// answers each search with the entries the input describes, as BER. The
// first byte: bits 0-2 the search's result code, bit 3 raw bytes (the rest
// of the input after the entries) sent after the entries and then the end of
// the connection; then entries, each a byte of its attribute count (0: the
// entries end), a DN and the attributes (a name byte: below 0x80 one of the
// phone book's attribute names in some case, else that many bytes of its
// own; a value count; values, each a length byte and its bytes). The
// platform keeps at most 8 entries or 4 KiB of an answer here.
//
// Whatever the server sends, the recipients listed are at most the entries
// kept, each with a name and a fax number ended inside their fields. An
// answer of whole entries with printable values lists exactly the entries
// kept whose first name and fax values are not empty, with those values
// (the name without its blanks past 32 units), and the entry look-up answers
// the first entry's name and its attributes' first values.
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "LDAPPhonebook.h"
#include "PhonebookDB.h"
#include "Winldap.h"

namespace {

constexpr size_t kcKeptEntries = 8;
constexpr size_t kcbKept = 4096;
constexpr char16_t kszName[] = u"cn";
constexpr char16_t kszFax[] = u"facsimileTelephoneNumber";
constexpr char16_t kszMail[] = u"mail";
constexpr char16_t kszPhone[] = u"telephoneNumber";
const char* const kapszAttributeNames[] = {"cn", "CN", "facsimileTelephoneNumber", "FacsimileTelephoneNumber",
                                           "mail", "telephoneNumber", "uid", "objectClass"};

using Bytes = std::string;

Bytes Length(size_t n) {
  if (n < 0x80) return Bytes(1, char(n));
  Bytes str;
  for (size_t k = n; k != 0; k >>= 8) str.insert(str.begin(), char(k & 0xFF));
  return char(0x80 | str.size()) + str;
}
Bytes Tlv(uint8_t bTag, const Bytes& krContent) { return char(bTag) + Length(krContent.size()) + krContent; }
Bytes Integer(uint32_t u) {
  Bytes str;
  do {
    str.insert(str.begin(), char(u & 0xFF));
    u >>= 8;
  } while (u != 0);
  if (uint8_t(str[0]) & 0x80) str.insert(str.begin(), '\0');
  return Tlv(0x02, str);
}
Bytes Message(uint32_t uId, const Bytes& krOperation) { return Tlv(0x30, Integer(uId) + krOperation); }
Bytes Result(uint8_t bOperation, uint8_t bCode) {
  return Tlv(bOperation, Tlv(0x0A, Bytes(1, char(bCode))) + Tlv(0x04, "") + Tlv(0x04, ""));
}

struct Attribute {
  Bytes strName;
  std::vector<Bytes> vValues;
};
struct Entry {
  Bytes strDn;
  std::vector<Attribute> vAttributes;
};

// The answer the server gives each search, set by the input.
std::mutex g_lock;
std::vector<Entry> g_vEntries;
uint8_t g_bResult = 0;
Bytes g_strRaw;
bool g_fRaw = false;

Bytes SearchAnswer(uint32_t uId, bool& rfEnd) {
  std::lock_guard<std::mutex> oGuard(g_lock);
  Bytes str;
  for (const Entry& kr : g_vEntries) {
    Bytes strAttributes;
    for (const Attribute& krAttribute : kr.vAttributes) {
      Bytes strValues;
      for (const Bytes& krValue : krAttribute.vValues) strValues += Tlv(0x04, krValue);
      strAttributes += Tlv(0x30, Tlv(0x04, krAttribute.strName) + Tlv(0x31, strValues));
    }
    str += Message(uId, Tlv(0x64, Tlv(0x04, kr.strDn) + Tlv(0x30, strAttributes)));
  }
  if (g_fRaw) str += g_strRaw;
  str += Message(uId, Result(0x65, g_bResult));
  rfEnd = g_fRaw;
  return str;
}

// One element's head at `at`: its tag and where its content lies; false
// while the bytes do not hold it whole.
bool Element(const Bytes& kr, size_t at, uint8_t& rbTag, size_t& riContent, size_t& rcbContent) {
  if (kr.size() < at + 2) return false;
  rbTag = uint8_t(kr[at]);
  size_t i = at + 1, n = uint8_t(kr[i++]);
  if (n & 0x80) {
    const size_t kcLength = n & 0x7F;
    if (kcLength == 0 || kcLength > 4 || kr.size() < i + kcLength) return false;
    n = 0;
    for (size_t k = 0; k < kcLength; ++k) n = n << 8 | uint8_t(kr[i++]);
  }
  if (kr.size() - i < n) return false;
  riContent = i;
  rcbContent = n;
  return true;
}

void SendAll(int fd, const Bytes& kr) {
  for (size_t i = 0; i < kr.size();) {
    const ssize_t kn = send(fd, kr.data() + i, kr.size() - i, MSG_NOSIGNAL);
    if (kn <= 0) return;
    i += size_t(kn);
  }
}

// One connection: a TLS hello is no LDAP (the connection ends); binds are
// taken, StartTLS refused, searches answered.
void Serve(int fd) {
  Bytes strIn;
  char ab[4096];
  bool fEnd = false;
  while (!fEnd) {
    // A thread waiting holds no block of its own: the process may end
    // under it, with the leak checker's look at the end.
    if (strIn.empty()) strIn.shrink_to_fit();
    pollfd oWait{fd, POLLIN, 0};
    if (poll(&oWait, 1, 10000) <= 0) break;
    const ssize_t kn = recv(fd, ab, sizeof ab, 0);
    if (kn <= 0) break;
    strIn.append(ab, size_t(kn));
    if (uint8_t(strIn[0]) != 0x30) break;
    uint8_t bTag = 0;
    size_t iContent = 0, cbContent = 0;
    while (!fEnd && Element(strIn, 0, bTag, iContent, cbContent)) {
      const Bytes kstrMessage = strIn.substr(iContent, cbContent);
      strIn.erase(0, iContent + cbContent);
      size_t iId = 0, cbId = 0, iOp = 0, cbOp = 0;
      uint8_t bIdTag = 0, bOp = 0;
      if (!Element(kstrMessage, 0, bIdTag, iId, cbId) || bIdTag != 0x02 || cbId == 0 || cbId > 4 ||
          !Element(kstrMessage, iId + cbId, bOp, iOp, cbOp)) {
        fEnd = true;
        break;
      }
      uint32_t uId = 0;
      for (size_t k = 0; k < cbId; ++k) uId = uId << 8 | uint8_t(kstrMessage[iId + k]);
      if (bOp == 0x60) {
        SendAll(fd, Message(uId, Result(0x61, 0)));
      } else if (bOp == 0x63) {
        SendAll(fd, SearchAnswer(uId, fEnd));
      } else if (bOp == 0x77) {
        SendAll(fd, Message(uId, Result(0x78, 2)));
      } else if (bOp == 0x42) {
        fEnd = true;
      }
    }
  }
  shutdown(fd, SHUT_RDWR);
  close(fd);
}

int g_iPort = 0;

std::u16string Widened(const Bytes& kr) { return std::u16string(kr.begin(), kr.end()); }

bool Printable(const Bytes& kr) {
  return std::all_of(kr.begin(), kr.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

bool SameNoCase(const Bytes& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(uint8_t(a[i])) != std::tolower(int(b[i] < 0x80 ? b[i] : 0))) return false;
  return true;
}

// The first value of the entry's first attribute of that name (any case).
Bytes FirstValue(const Entry& kr, const std::u16string& krstrName, bool& rfHas) {
  rfHas = false;
  for (const Attribute& krAttribute : kr.vAttributes)
    if (SameNoCase(krAttribute.strName, krstrName)) {
      rfHas = !krAttribute.vValues.empty();
      return rfHas ? krAttribute.vValues[0] : Bytes();
    }
  return Bytes();
}

std::u16string Field(const WCHAR* psz, size_t cUnits) {
  size_t n = 0;
  while (n < cUnits && psz[n] != 0) ++n;
  CHECK(n < cUnits);
  return std::u16string(psz, n);
}

LDAPPhonebook* MakePhonebook() {
  static const std::u16string s_strHost = u"127.0.0.1";
  LDAPPhonebook::_XLDAPServerData oData;
  oData.pszPrimaryIP = s_strHost.c_str();
  oData.ulPrimaryPort = ULONG(g_iPort);
  oData.pszSearchRoot = u"dc=example,dc=com";
  oData.apszAttributes[0] = u"uid";
  oData.apszAttributes[1] = kszName;
  oData.apszAttributes[2] = kszMail;
  oData.apszAttributes[3] = kszPhone;
  oData.apszAttributes[10] = kszFax;
  auto* p = new LDAPPhonebook();
  p->SetLDAPServerData(&oData);
  return p;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::MakePlatformRoot("ldap-answers", false);
  plat::LimitLdapAnswersForTesting(kcKeptEntries, kcbKept);
  plat::LimitLdapWaitForTesting(2);
  g_iPort = fuzzsupport::ServeOnLoopback(Serve);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 8192) return 0;
  static const uint8_t kabCodes[] = {0, 4, 3, 32, 1, 10, 53, 0};
  fuzzsupport::Input in{data + 1, size - 1};
  std::vector<Entry> vEntries;
  while (!in.Empty()) {
    const size_t kcAttributes = in.Byte();
    if (kcAttributes == 0) break;
    Entry o;
    for (size_t n = in.Byte(); n > 0 && !in.Empty(); --n) o.strDn.push_back(char(in.Byte()));
    for (size_t k = 0; k < kcAttributes && !in.Empty(); ++k) {
      Attribute oAttribute;
      const uint8_t kbName = in.Byte();
      if (kbName < 0x80)
        oAttribute.strName = kapszAttributeNames[kbName % std::size(kapszAttributeNames)];
      else
        for (size_t n = kbName & 0x3F; n > 0; --n) oAttribute.strName.push_back(char(in.Byte()));
      for (size_t kValues = in.Byte() % 4; kValues > 0; --kValues) {
        Bytes strValue;
        for (size_t n = in.Byte(); n > 0; --n) strValue.push_back(char(in.Byte()));
        oAttribute.vValues.push_back(strValue);
      }
      o.vAttributes.push_back(oAttribute);
    }
    vEntries.push_back(o);
  }
  const bool kfRaw = (data[0] & 8) != 0;
  {
    std::lock_guard<std::mutex> oGuard(g_lock);
    g_vEntries = vEntries;
    g_bResult = kabCodes[data[0] & 7];
    g_fRaw = kfRaw;
    g_strRaw.assign(reinterpret_cast<const char*>(in.p), in.n);
  }
  static LDAPPhonebook* const s_poBook = MakePhonebook();
  std::vector<OdqSharedPtr<FAX_RECIPIENT>> vRecipients;
  const int kiAnswer = s_poBook->SearchLDAPPhonebook(CXString(u"A"), vRecipients);
  CHECK(kiAnswer >= 0 && size_t(kiAnswer) == vRecipients.size());
  CHECK(vRecipients.size() <= std::min(vEntries.size(), kcKeptEntries));
  for (const auto& krshpo : vRecipients) {
    CHECK(!Field(krshpo->szName, 32).empty());
    CHECK(!Field(krshpo->szFaxNumber, 47).empty());
    Field(krshpo->szVoiceNumber, 47);
    Field(krshpo->szEmail, 60);
  }
  // Whole entries of printable names and values: exactly what they say.
  bool fPlain = !kfRaw && (kabCodes[data[0] & 7] == 0 || kabCodes[data[0] & 7] == 4);
  for (const Entry& kr : vEntries) {
    fPlain = fPlain && Printable(kr.strDn);
    for (const Attribute& krAttribute : kr.vAttributes) {
      fPlain = fPlain && !krAttribute.strName.empty() && Printable(krAttribute.strName);
      for (const Bytes& krValue : krAttribute.vValues) fPlain = fPlain && Printable(krValue);
    }
  }
  if (!fPlain) return 0;
  // The entries the platform keeps: the first 8, while their names and
  // values fit 4 KiB.
  size_t cKept = 0, cbKept = 0;
  for (; cKept < vEntries.size() && cKept < kcKeptEntries; ++cKept) {
    size_t cb = vEntries[cKept].strDn.size();
    for (const Attribute& krAttribute : vEntries[cKept].vAttributes) {
      cb += krAttribute.strName.size();
      for (const Bytes& krValue : krAttribute.vValues) cb += krValue.size();
    }
    if (cb > kcbKept - cbKept) break;
    cbKept += cb;
  }
  std::vector<std::pair<std::u16string, std::u16string>> vExpected;
  for (size_t i = 0; i < cKept; ++i) {
    bool fName = false, fFax = false;
    std::u16string strName = Widened(FirstValue(vEntries[i], kszName, fName));
    const std::u16string kstrFax = Widened(FirstValue(vEntries[i], kszFax, fFax));
    if (strName.size() > 32) strName.erase(std::remove(strName.begin(), strName.end(), u' '), strName.end());
    strName.resize(std::min<size_t>(strName.size(), 31));
    if (!strName.empty() && !kstrFax.empty()) vExpected.emplace_back(strName, kstrFax.substr(0, 46));
  }
  CHECK(vRecipients.size() == vExpected.size());
  for (size_t i = 0; i < vExpected.size(); ++i) {
    CHECK(Field(vRecipients[i]->szName, 32) == vExpected[i].first);
    CHECK(Field(vRecipients[i]->szFaxNumber, 47) == vExpected[i].second);
  }
  // The look-up of one entry on the same connection.
  LDAPPhonebook::AttributeMap mFound;
  const bool kfFound = s_poBook->Search(u"mail", u"ann@example.com", {CXString(kszName), CXString(kszFax)}, mFound);
  if (cKept == 0) {
    CHECK(!kfFound);
  } else {
    const Entry& kr = vEntries[0];
    for (const auto& [krcsKey, krcsValue] : mFound) {
      const std::u16string kstrKey(krcsKey.GetLpcwstr());
      if (kstrKey == u"distinguishedname") {
        CHECK(std::u16string(krcsValue.GetLpcwstr()) == Widened(kr.strDn));
        continue;
      }
      bool fHas = false;
      CHECK(std::u16string(krcsValue.GetLpcwstr()) == Widened(FirstValue(kr, kstrKey, fHas)));
      CHECK(fHas);
    }
  }
  return 0;
}
