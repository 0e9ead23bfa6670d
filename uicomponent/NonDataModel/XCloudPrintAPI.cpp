#include "XCloudPrintAPI.h"

#include <string>

#include "CodePages.h"
#include "DataEncrypter.h"
#include "XHttp.h"

// The service's answers are UTF-8 lines "key=value" (values percent-encoded);
// a "group=" line opens a parameter group and each "param=" line adds
// name;label;value;default;flags to it (flags: r required, s secret, v
// visible; each part percent-encoded). Requests are form-encoded POSTs.

namespace {

// Unpaired surrogates and bad bytes become U+FFFD, as the code pages do.
std::string Utf8(const std::u16string& krstr) {
  if (krstr.empty()) return std::string();
  const int kcch = static_cast<int>(krstr.size());
  const int kcb = WideCharToMultiByte(CP_UTF8, 0, krstr.data(), kcch, nullptr, 0, nullptr, nullptr);
  std::string str(static_cast<size_t>(kcb > 0 ? kcb : 0), '\0');
  if (kcb > 0) WideCharToMultiByte(CP_UTF8, 0, krstr.data(), kcch, str.data(), kcb, nullptr, nullptr);
  return str;
}

std::u16string Utf16(const std::string& krstr) {
  if (krstr.empty()) return std::u16string();
  const int kcb = static_cast<int>(krstr.size());
  const int kcch = MultiByteToWideChar(CP_UTF8, 0, krstr.data(), kcb, nullptr, 0);
  std::u16string str(static_cast<size_t>(kcch > 0 ? kcch : 0), u'\0');
  if (kcch > 0) MultiByteToWideChar(CP_UTF8, 0, krstr.data(), kcb, str.data(), kcch);
  return str;
}

std::string PercentEncode(const std::u16string& krstr) {
  static const char kszHex[] = "0123456789ABCDEF";
  std::string strOut;
  for (unsigned char c : Utf8(krstr)) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      strOut.push_back(static_cast<char>(c));
    } else {
      strOut.push_back('%');
      strOut.push_back(kszHex[c >> 4]);
      strOut.push_back(kszHex[c & 15]);
    }
  }
  return strOut;
}

int HexValue(char c) {
  return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// A malformed escape is kept as its text.
CXString PercentDecode(const std::string& krstr) {
  std::string str;
  for (size_t i = 0; i < krstr.size(); ++i) {
    if (krstr[i] == '%' && i + 2 < krstr.size() && HexValue(krstr[i + 1]) >= 0 && HexValue(krstr[i + 2]) >= 0) {
      str.push_back(static_cast<char>(HexValue(krstr[i + 1]) * 16 + HexValue(krstr[i + 2])));
      i += 2;
    } else {
      str.push_back(krstr[i]);
    }
  }
  return CXString(Utf16(str).c_str());
}

std::u16string Text(const CXString& krcs) {
  return krcs.GetLpcwstr() != nullptr ? std::u16string(krcs.GetLpcwstr()) : std::u16string();
}

std::vector<std::string> Split(const std::string& krstr, char c) {
  std::vector<std::string> v;
  size_t iStart = 0;
  for (;;) {
    const size_t i = krstr.find(c, iStart);
    v.push_back(krstr.substr(iStart, i == std::string::npos ? std::string::npos : i - iStart));
    if (i == std::string::npos) return v;
    iStart = i + 1;
  }
}

}  // namespace

CXString FriendlyCloudTime(const UtcTime& kroTime) {
  return kroTime.FormatForUser(true);
}

CXString XCloudAPIMessage::GetFormattedAlertMessage() const {
  if (m_sErrorCode.IsEmpty()) return m_sAlertMessage;
  return CXString((Text(m_sAlertMessage) + u" (" + Text(m_sErrorCode) + u")").c_str());
}

void XCloudAPIMessage::Invalidate() {
  m_sAlertMessage = CXString();
  m_sAlertTitle = CXString();
  m_sErrorCode = CXString();
}

XCloudPrintAPI::XCloudPrintAPI(const CXString& krcsPrinterName, const CXString& krcsBaseAddress,
                               const CXString& krcsClient, unsigned long ulTimeoutMs)
    : m_sPrinterName(krcsPrinterName), m_sBaseAddress(krcsBaseAddress), m_sClient(krcsClient),
      m_ulTimeoutMs(ulTimeoutMs != 0 ? ulTimeoutMs : 30000) {
  if (!m_sBaseAddress.IsEmpty()) Exchange("/form", nullptr);
}

bool XCloudPrintAPI::IsAuthenticated() const {
  if (m_eState != STATE_SIGNED_IN || m_oToken.GetUserTokenData().IsEmpty()) return false;
  return !m_bHaveExpiration || UtcTime() < m_oToken.GetExpirationTime();
}

CXString XCloudPrintAPI::GetExpirationTime() const {
  return m_bHaveExpiration ? m_oToken.GetFriendlyExpirationTime() : CXString();
}

void XCloudPrintAPI::UpdateCloudAPIResponse(XCloudAPIResponse& roResponse, const CXString& krcsName,
                                            const CXString& krcsValue, E_FIELD eField, bool bAdd) {
  bool bFound = false;
  for (UIParamGroup& rGroup : roResponse.m_vParamGroups)
    for (UIParam& rParam : rGroup.vParams) {
      if (rParam.sName.Compare(krcsName.GetLpcwstr()) != 0) continue;
      bFound = true;
      (eField == FIELD_TEXT ? rParam.sText : eField == FIELD_DEFAULT ? rParam.sDefaultValue : rParam.sValue) = krcsValue;
    }
  if (bFound || !bAdd) return;
  if (roResponse.m_vParamGroups.empty()) roResponse.m_vParamGroups.emplace_back();
  UIParam oParam;
  oParam.sName = krcsName;
  (eField == FIELD_TEXT ? oParam.sText : eField == FIELD_DEFAULT ? oParam.sDefaultValue : oParam.sValue) = krcsValue;
  roResponse.m_vParamGroups.back().vParams.push_back(oParam);
}

bool XCloudPrintAPI::SendToServer(XCloudAPIResponse& roResponse) { return Exchange("/signin", &roResponse); }

bool XCloudPrintAPI::ResetPassword(XCloudAPIResponse& roResponse) { return Exchange("/reset", &roResponse); }

bool XCloudPrintAPI::Exchange(const char* pszPath, XCloudAPIResponse* pResponse) {
  m_dwHttpStatus = 0;
  const std::u16string kstrBase = Text(m_sBaseAddress);
  if (kstrBase.rfind(u"https://", 0) != 0) return false;
  std::string strBody = "printer=" + PercentEncode(Text(m_sPrinterName)) + "&client=" + PercentEncode(Text(m_sClient));
  if (pResponse != nullptr)
    for (const UIParamGroup& krGroup : pResponse->m_vParamGroups)
      for (const UIParam& krParam : krGroup.vParams) {
        if (krParam.sName.IsEmpty()) continue;
        strBody += "&" + PercentEncode(Text(krParam.sName)) + "=" + PercentEncode(Text(krParam.sValue));
      }
  std::u16string strUrl = kstrBase;
  while (!strUrl.empty() && strUrl.back() == u'/') strUrl.pop_back();
  for (const char* p = pszPath; *p != 0; ++p) strUrl.push_back(static_cast<char16_t>(*p));
  XHttp oHttp(nullptr, static_cast<DWORD>(m_ulTimeoutMs), nullptr);
  std::vector<BYTE> vAnswer;
  const bool kbOk = oHttp.PostToFullURL(strUrl.c_str(), "application/x-www-form-urlencoded", strBody, vAnswer,
                                        m_dwHttpStatus);
  // The request held the password: its bytes go before the buffer is freed.
  for (char& c : strBody) reinterpret_cast<volatile char&>(c) = 0;
  if (!kbOk) return false;
  return ParseServerAnswer(std::string(vAnswer.begin(), vAnswer.end()));
}

bool XCloudPrintAPI::ParseServerAnswer(const std::string& krstrAnswer) {
  XCloudAPIResponse oResponse;
  bool bValid = false, bAuthenticated = false, bKnown = false;
  CXString sEmail, sToken, sCreated, sExpires, sPrimary, sSecondary;
  for (std::string strLine : Split(krstrAnswer, '\n')) {
    if (!strLine.empty() && strLine.back() == '\r') strLine.pop_back();
    const size_t kiEq = strLine.find('=');
    if (kiEq == std::string::npos) continue;
    const std::string kstrKey = strLine.substr(0, kiEq), kstrValue = strLine.substr(kiEq + 1);
    bKnown = true;
    if (kstrKey == "form-title") oResponse.m_sFormTitle = PercentDecode(kstrValue);
    else if (kstrKey == "text") oResponse.m_sText = PercentDecode(kstrValue);
    else if (kstrKey == "reset-link") oResponse.m_sResetLink = PercentDecode(kstrValue);
    else if (kstrKey == "reset-link-text") oResponse.m_sResetLinkText = PercentDecode(kstrValue);
    else if (kstrKey == "alert-title") oResponse.SetAlertTitle(PercentDecode(kstrValue));
    else if (kstrKey == "alert-message") oResponse.SetAlertMessage(PercentDecode(kstrValue));
    else if (kstrKey == "error-code") oResponse.SetErrorCode(PercentDecode(kstrValue));
    else if (kstrKey == "valid") bValid = kstrValue == "1";
    else if (kstrKey == "authenticated") bAuthenticated = kstrValue == "1";
    else if (kstrKey == "email") sEmail = PercentDecode(kstrValue);
    else if (kstrKey == "token") sToken = PercentDecode(kstrValue);
    else if (kstrKey == "created") sCreated = PercentDecode(kstrValue);
    else if (kstrKey == "expires") sExpires = PercentDecode(kstrValue);
    else if (kstrKey == "primary-url") sPrimary = PercentDecode(kstrValue);
    else if (kstrKey == "secondary-url") sSecondary = PercentDecode(kstrValue);
    else if (kstrKey == "group") {
      oResponse.m_vParamGroups.emplace_back();
      oResponse.m_vParamGroups.back().sTitle = PercentDecode(kstrValue);
    } else if (kstrKey == "param") {
      const std::vector<std::string> kv = Split(kstrValue, ';');
      if (kv.size() < 5) continue;
      if (oResponse.m_vParamGroups.empty()) oResponse.m_vParamGroups.emplace_back();
      UIParam oParam;
      oParam.sName = PercentDecode(kv[0]);
      oParam.sLabel = PercentDecode(kv[1]);
      oParam.sValue = PercentDecode(kv[2]);
      oParam.sDefaultValue = PercentDecode(kv[3]);
      oParam.bRequired = kv[4].find('r') != std::string::npos;
      oParam.bSecret = kv[4].find('s') != std::string::npos;
      oParam.bVisible = kv[4].find('v') != std::string::npos;
      oResponse.m_vParamGroups.back().vParams.push_back(oParam);
    }
  }
  if (!bKnown) return false;
  m_oResponse = oResponse;
  m_bResponseValid = bValid;
  if (bAuthenticated && !sToken.IsEmpty()) {
    m_oToken = XCloudUserToken();
    m_oToken.SetUserToken(sToken);
    m_oToken.SetPrimaryURL(sPrimary);
    m_oToken.SetSecondaryURL(sSecondary);
    if (!sCreated.IsEmpty()) m_oToken.SetCreationTime(sCreated);
    m_bHaveExpiration = !sExpires.IsEmpty();
    if (m_bHaveExpiration) m_oToken.SetExpirationTime(sExpires);
    m_sEmail = sEmail;
    SetCurrentState(STATE_SIGNED_IN);
  } else if (GetCurrentState() != STATE_SIGNED_IN) {
    SetCurrentState(STATE_FORM);
  }
  return true;
}

ByteBuffer XCloudPrintAPI::GetEncryptedUserTokenData() const {
  if (!IsAuthenticated()) return ByteBuffer();
  // Lines of the token record; the encrypter binds them to this user.
  std::u16string str = u"token=" + Text(m_oToken.GetUserTokenData()) + u"\nemail=" + Text(m_sEmail) +
                       u"\nprimary-url=" + Text(m_oToken.GetPrimaryURL()) + u"\nsecondary-url=" +
                       Text(m_oToken.GetSecondaryURL()) + u"\ncreated=" +
                       Text(m_oToken.GetCreationTime().GetAsIso8601StringInUTC());
  if (m_bHaveExpiration) str += u"\nexpires=" + Text(m_oToken.GetExpirationTime().GetAsIso8601StringInUTC());
  ByteBuffer buf = DataEncrypter::EncryptString(CXString(str.c_str()));
  for (char16_t& c : str) reinterpret_cast<volatile char16_t&>(c) = 0;
  return buf;
}

void XCloudPrintAPI::RestoreEncryptedUserTokenData(const ByteBuffer& krbufData, bool bSignOutWhenEmpty) {
  if (krbufData.getDword() == 0) {
    if (bSignOutWhenEmpty) {
      m_oToken = XCloudUserToken();
      m_sEmail = CXString();
      m_bHaveExpiration = false;
      SetCurrentState(STATE_SIGNED_OUT);
    }
    return;
  }
  const CXString kcsRecord = DataEncrypter::DecryptString(krbufData);  // throws for another user's bytes
  XCloudUserToken oToken;
  CXString sEmail;
  bool bHaveExpiration = false;
  std::u16string strRecord = Text(kcsRecord);
  size_t iStart = 0;
  while (iStart <= strRecord.size()) {
    size_t iEnd = strRecord.find(u'\n', iStart);
    if (iEnd == std::u16string::npos) iEnd = strRecord.size();
    const std::u16string kstrLine = strRecord.substr(iStart, iEnd - iStart);
    iStart = iEnd + 1;
    const size_t kiEq = kstrLine.find(u'=');
    if (kiEq == std::u16string::npos) continue;
    const std::u16string kstrKey = kstrLine.substr(0, kiEq);
    const CXString kcsValue(kstrLine.substr(kiEq + 1).c_str());
    if (kstrKey == u"token") oToken.SetUserToken(kcsValue);
    else if (kstrKey == u"email") sEmail = kcsValue;
    else if (kstrKey == u"primary-url") oToken.SetPrimaryURL(kcsValue);
    else if (kstrKey == u"secondary-url") oToken.SetSecondaryURL(kcsValue);
    else if (kstrKey == u"created") oToken.SetCreationTime(kcsValue);
    else if (kstrKey == u"expires") {
      oToken.SetExpirationTime(kcsValue);
      bHaveExpiration = true;
    }
  }
  for (char16_t& c : strRecord) reinterpret_cast<volatile char16_t&>(c) = 0;
  if (oToken.GetUserTokenData().IsEmpty()) return;
  m_oToken = oToken;
  m_sEmail = sEmail;
  m_bHaveExpiration = bHaveExpiration;
  SetCurrentState(STATE_SIGNED_IN);
}
