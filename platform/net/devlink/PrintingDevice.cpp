#include "PrintingDevice.h"

#include <vector>

#include "CSNMPTransaction.h"
#include "SimpleOID.h"
#include "XHttp.h"

namespace {

const char16_t kszSysObjectIdOid[] = u"1.3.6.1.2.1.1.2.0";
const char16_t kszDeviceDescrOid[] = u"1.3.6.1.2.1.25.3.2.1.3.1";
const char16_t kszMakerArc[] = u"1.3.6.1.4.1.253";
const char16_t kszMakeAndModelPath[] =
    u"get-printer-attributes?attributes-charset=utf-8&requested-attributes=printer-make-and-model";

std::string Narrow(LPCWSTR psz) {
  std::string str;
  if (psz != nullptr)
    for (const WCHAR* p = psz; *p != 0; ++p) str.push_back(static_cast<char>(*p & 0xFF));
  return str;
}

// The text of the first element of that name ("<name" then up to '>'),
// bytes as units; empty when absent.
std::u16string ElementText(const std::vector<BYTE>& krvBody, const std::string& krstrName) {
  const std::string strBody(krvBody.begin(), krvBody.end());
  const std::string strOpen = "<" + krstrName;
  size_t iOpen = strBody.find(strOpen);
  while (iOpen != std::string::npos) {
    const char c = iOpen + strOpen.size() < strBody.size() ? strBody[iOpen + strOpen.size()] : '\0';
    if (c == '>' || c == ' ' || c == '\t' || c == '\r' || c == '\n') break;
    iOpen = strBody.find(strOpen, iOpen + 1);
  }
  if (iOpen == std::string::npos) return {};
  const size_t iStart = strBody.find('>', iOpen);
  if (iStart == std::string::npos) return {};
  const size_t iEnd = strBody.find("</" + krstrName + ">", iStart);
  if (iEnd == std::string::npos) return {};
  std::u16string str;
  for (size_t i = iStart + 1; i < iEnd; ++i) str.push_back(static_cast<unsigned char>(strBody[i]));
  return str;
}

}  // namespace

PrintingDevice::PrintingDevice() = default;

PrintingDevice::~PrintingDevice() = default;

bool PrintingDevice::GetIdentification(LPCWSTR pszAddress, bool, bool, bool fMayUseQlnk, LPCWSTR pszCommunityName) {
  if (pszAddress == nullptr || *pszAddress == 0) return false;
  CSNMPTransaction oSnmp;
  const std::string strCommunity = Narrow(pszCommunityName);
  if (!strCommunity.empty()) oSnmp.initialize(strCommunity.c_str(), strCommunity.c_str());
  CSimpleOIDList oList;
  oList.AddOID(kszSysObjectIdOid);
  oList.AddOID(kszDeviceDescrOid);
  bool fAnswered = false;
  if (oSnmp.ExecuteMultOID(pszAddress, &oList) && oList[0].szValue[0] != 0) {
    fAnswered = true;
    m_strSysObjectId = oList[0].szValue;
    m_strModelName = oList[1].szValue;
  }
  if (fMayUseQlnk && (!fAnswered || m_strModelName.empty())) {
    XHttp oHttp(nullptr, 5000, nullptr);
    std::vector<BYTE> vBody;
    if (oHttp.DownloadHttpContent(pszAddress, kszMakeAndModelPath, vBody, true, nullptr, nullptr) ==
        HTTP_REQ_SUCCESS) {
      const std::u16string strModel = ElementText(vBody, "printer-make-and-model");
      if (!strModel.empty()) {
        m_strModelName = strModel;
        fAnswered = true;
      }
    }
  }
  return fAnswered;
}

bool PrintingDevice::IsOrdanDevice(LPCWSTR pszSysObjectId) {
  if (pszSysObjectId == nullptr) return false;
  std::u16string str = pszSysObjectId;
  if (!str.empty() && str.front() == u'.') str.erase(0, 1);
  const std::u16string strArc = kszMakerArc;
  return str == strArc || (str.size() > strArc.size() && str.compare(0, strArc.size(), strArc) == 0 &&
                           str[strArc.size()] == u'.');
}
