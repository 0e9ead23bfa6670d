#include "HelpTopic.h"

#include <string>

#include "PlatformFiles.h"

namespace {
bool HasPrefixNoCase(const std::u16string& krs, const char16_t* pszPrefix) {
  size_t i = 0;
  for (; pszPrefix[i] != 0; ++i) {
    if (i >= krs.size()) return false;
    char16_t ch = krs[i];
    if (ch >= u'A' && ch <= u'Z') ch = static_cast<char16_t>(ch - u'A' + u'a');
    if (ch != pszPrefix[i]) return false;
  }
  return true;
}
}  // namespace

bool IsHelpTopicName(const CXString& krcsTopic) {
  const std::u16string kstr(krcsTopic.GetLpcwstr());
  if (krcsTopic.IsBlank() || kstr.find(u"..") != std::u16string::npos) return false;
  return kstr.find_first_of(u"\\/:") == std::u16string::npos;
}

HelpTarget ResolveHelpTopic(const CXString& krcsLocation, const CXString& krcsTopic, CXString& rcsTarget) {
  rcsTarget = CXString();
  if (!IsHelpTopicName(krcsTopic) || krcsLocation.IsBlank()) return HelpTarget::None;
  std::u16string str(krcsLocation.GetLpcwstr());
  const size_t iAt = str.find(u"%s");
  if (iAt != std::u16string::npos) str.replace(iAt, 2, krcsTopic.GetLpcwstr());
  if (HasPrefixNoCase(str, u"http://") || HasPrefixNoCase(str, u"https://")) {
    rcsTarget = CXString(str.c_str());
    return HelpTarget::Web;
  }
  if (str.find(u"://") != std::u16string::npos) return HelpTarget::None;
  const DWORD dwAttributes = GetFileAttributesW(str.c_str());
  if (dwAttributes == INVALID_FILE_ATTRIBUTES || (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return HelpTarget::None;
  rcsTarget = CXString(str.c_str());
  return HelpTarget::LocalFile;
}
