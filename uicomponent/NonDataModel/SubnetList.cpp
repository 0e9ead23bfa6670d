#include "SubnetList.h"

#include "ExceptionClasses.h"
#include "User.h"

namespace {

const char16_t kszSubnetsValue[] = u"Subnets";

}  // namespace

SubnetList::SubnetList(bool fReadOnly) : m_bReadOnly(fReadOnly) {}

SubnetList::~SubnetList() = default;

std::vector<CXString> SubnetList::ParseEntries(const ByteBuffer& krbufValue) {
  std::vector<CXString> v;
  const size_t kcb = krbufValue.size();
  if (kcb < 4) return v;
  const BYTE* kpb = krbufValue.data();
  const uint32_t kuCount = uint32_t(kpb[0]) | uint32_t(kpb[1]) << 8 | uint32_t(kpb[2]) << 16 | uint32_t(kpb[3]) << 24;
  size_t i = 4;
  for (uint32_t u = 0; u < kuCount; ++u) {
    if (kcb - i < 2) break;
    const size_t kcbEntry = size_t(kpb[i]) | size_t(kpb[i + 1]) << 8;
    i += 2;
    if (kcbEntry > kcb - i) break;
    std::u16string str;
    str.reserve(kcbEntry / 2);
    for (size_t k = 0; k + 1 < kcbEntry; k += 2) str.push_back(char16_t(kpb[i + k] | kpb[i + k + 1] << 8));
    i += kcbEntry;
    if (!str.empty() && str.back() == 0) str.pop_back();
    // A unit of zero inside would end the text early: the entry keeps it
    // out of the string type's way by ending there.
    const size_t kiZero = str.find(char16_t(0));
    if (kiZero != std::u16string::npos) str.resize(kiZero);
    v.emplace_back(str.c_str());
  }
  return v;
}

ByteBuffer SubnetList::FormatEntries(const std::vector<CXString>& krvEntries) {
  std::vector<std::u16string> vFitting;
  for (const CXString& krcs : krvEntries) {
    const std::u16string kstr = krcs.GetLpcwstr();
    if (kstr.size() * 2 <= 0xFFFF) vFitting.push_back(kstr);
  }
  ByteBuffer buf;
  const uint32_t kuCount = static_cast<uint32_t>(vFitting.size());
  for (int k = 0; k < 4; ++k) buf.push_back(BYTE(kuCount >> (8 * k)));
  for (const std::u16string& krstr : vFitting) {
    const size_t kcb = krstr.size() * 2;
    buf.push_back(BYTE(kcb & 0xFF));
    buf.push_back(BYTE(kcb >> 8));
    for (char16_t c : krstr) {
      buf.push_back(BYTE(c & 0xFF));
      buf.push_back(BYTE(c >> 8));
    }
  }
  return buf;
}

void SubnetList::Initialize(const CXString& krcsPrinterName) {
  m_sPrinterName = krcsPrinterName;
  try {
    User oUser(CXString(u"PrinterDriver"));
    const ByteBuffer kbuf =
        oUser.GetUserDataBytesFromRegistry(m_sPrinterName, CXString(kszSubnetsValue), ByteBuffer(), true, false);
    for (const CXString& krcs : ParseEntries(kbuf)) m_vSubnets.push_back(krcs);
  } catch (const ExceptionRegistryRequest&) {
    // The list stays as it was.
  }
}

void SubnetList::AddSubnet(const CXString& krcsSubnet) {
  for (const CXString& krcs : m_vSubnets)
    if (krcs.Compare(krcsSubnet.GetLpcwstr()) == 0) return;
  m_vSubnets.push_back(krcsSubnet);
  PersistSubnets();
}

void SubnetList::ResetSubnetList(const std::vector<CXString>& krvSubnets) {
  m_vSubnets = krvSubnets;
  PersistSubnets();
}

void SubnetList::PersistSubnets() {
  if (m_bReadOnly) return;
  User oUser(CXString(u"PrinterDriver"));
  oUser.StoreUserDataBytesInRegistry(m_sPrinterName, CXString(kszSubnetsValue), false, FormatEntries(m_vSubnets), true);
}
