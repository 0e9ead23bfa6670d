#include "OrdanThrowSite.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "DebugOutput.h"
#include "DebugMessageManager.h"
#include "ExecutionContextStack.h"
#include "OrdanDebugMessage.h"
#include "OrdanException.h"
#include "OrdanUtilities.h"
#include "UtilitiesDllPerThreadStorage.h"

namespace {

// The source root of absolute site paths (a batch compiled in a build folder
// outside the tree keeps them): where this file's own path stops matching its
// place in the tree. Compiled in a batch, this file's own path has "dir/../"
// steps too. Kept for the whole process: sites may still raise while statics
// are destroyed.
std::string_view SourceRoot() {
  static const std::string* const s_pstrRoot = [] {
    const std::string strOwn = std::filesystem::path(__FILE__).lexically_normal().string();
    const std::string_view svOwn(strOwn);
    const std::string_view svBelowRoot("utilities/debuggingandexceptions/OrdanThrowSite.cpp");
    if (svOwn.size() >= svBelowRoot.size() &&
        svOwn.substr(svOwn.size() - svBelowRoot.size()) == svBelowRoot) {
      return new std::string(svOwn.substr(0, svOwn.size() - svBelowRoot.size()));
    }
    return new std::string();
  }();
  return *s_pstrRoot;
}

bool IsIdentifierChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '~';
}

// Removes template argument lists (outside operator names) from a name.
std::string WithoutTemplateArguments(std::string_view sv) {
  std::string str;
  int iDepth = 0;
  for (size_t i = 0; i < sv.size(); ++i) {
    const char c = sv[i];
    if (sv.substr(i, 8) == "operator" && iDepth == 0) {
      str.append(sv.substr(i));  // the operator's own symbols stay as they are
      break;
    }
    if (c == '<') {
      ++iDepth;
    } else if (c == '>' && iDepth > 0) {
      --iDepth;
    } else if (iDepth == 0) {
      str.push_back(c);
    }
  }
  return str;
}

}  // namespace

CXString OrdanThrowSite::GetSiteFileName(const char* pszFile) {
  std::string_view sv(pszFile != nullptr ? pszFile : "");
  // A source compiled through an #include of a relative path (a batch of
  // test sources) has "dir/../" steps in its __FILE__; without them it still
  // starts with the source root.
  std::string strNormal;
  if (sv.find("/../") != std::string_view::npos) {
    strNormal = std::filesystem::path(sv).lexically_normal().string();
    sv = strNormal;
  }
  const std::string_view svRoot = SourceRoot();
  if (!sv.empty() && sv[0] != '/') {
    // Relative: below the root once the steps up from the build folder (the
    // form a compiler cache gives) are gone, however this file's own build
    // spelled the root.
    while (sv.substr(0, 2) == "./" || sv.substr(0, 3) == "../") sv.remove_prefix(sv[1] == '/' ? 2 : 3);
  } else if (!svRoot.empty() && sv.substr(0, svRoot.size()) == svRoot) {
    sv.remove_prefix(svRoot.size());
  }
  const size_t iSlash = sv.find_last_of("/\\");
  const size_t iDot = sv.find_last_of('.');
  if (iDot != std::string_view::npos && (iSlash == std::string_view::npos || iDot > iSlash) &&
      iDot != (iSlash == std::string_view::npos ? 0 : iSlash + 1)) {
    sv = sv.substr(0, iDot);
  }
  return CXString(sv.data(), static_cast<int>(sv.size()));
}

CXString OrdanThrowSite::GetSiteMethodName(const char* pszPrettyFunction) {
  std::string str(pszPrettyFunction != nullptr ? pszPrettyFunction : "");
  const size_t iWith = str.find(" [with ");
  if (iWith != std::string::npos) str.erase(iWith);
  for (size_t i; (i = str.find("(anonymous namespace)")) != std::string::npos;) {
    str.replace(i, 21, "anonymous");
  }

  // The end of the name: the first '(' outside template arguments, or the
  // one after an operator's name.
  size_t iNameEnd = str.size();
  size_t iOperator = std::string::npos;
  int iDepth = 0;
  for (size_t i = 0; i < str.size(); ++i) {
    if (str.compare(i, 8, "operator") == 0 && (i == 0 || !IsIdentifierChar(str[i - 1])) &&
        (i + 8 >= str.size() || !IsIdentifierChar(str[i + 8]))) {
      iOperator = i;
      size_t j = i + 8;
      if (str.compare(j, 2, "()") == 0) j += 2;
      while (j < str.size() && str[j] != '(') ++j;  // symbols, or the type of a conversion
      iNameEnd = j;
      break;
    }
    const char c = str[i];
    if (c == '<') {
      ++iDepth;
    } else if (c == '>' && iDepth > 0) {
      --iDepth;
    } else if (c == '(' && iDepth == 0) {
      iNameEnd = i;
      break;
    }
  }

  // The start: after the last space before the name outside template
  // arguments; the return type and qualifiers stand before it.
  size_t iNameStart = 0;
  iDepth = 0;
  for (size_t i = iOperator != std::string::npos ? iOperator : iNameEnd; i-- > 0;) {
    const char c = str[i];
    if (c == '>') {
      ++iDepth;
    } else if (c == '<' && iDepth > 0) {
      --iDepth;
    } else if (c == ' ' && iDepth == 0) {
      iNameStart = i + 1;
      break;
    }
  }
  // Clang writes a returned reference or pointer against the name ("T &A::B()").
  while (iNameStart < iNameEnd && (str[iNameStart] == '&' || str[iNameStart] == '*')) ++iNameStart;

  const std::string strName = WithoutTemplateArguments(std::string_view(str).substr(iNameStart, iNameEnd - iNameStart));

  // The last two components: class (or namespace) and method.
  size_t iCut = 0;
  const size_t iLast = strName.rfind("::", strName.find("operator"));
  if (iLast != std::string::npos && iLast > 0) {
    const size_t iPrevious = strName.rfind("::", iLast - 1);
    if (iPrevious != std::string::npos) iCut = iPrevious + 2;
  }
  const std::string_view svResult = std::string_view(strName).substr(iCut);
  return CXString(svResult.data(), static_cast<int>(svResult.size()));
}

OrdanThrowSite::OrdanThrowSite(const OrdanCheck::CheckSite& kroSite, const char* pszClassName)
    : m_csClassName(pszClassName),
      m_csFile(GetSiteFileName(kroSite.pszFile)),
      m_iLine(kroSite.iLine),
      m_csMethod(GetSiteMethodName(kroSite.pszFunction)),
      m_oCategories(kroSite.ui64Categories),
      m_kpoStack(&UtilitiesDllPerThreadStorage::GetExecutionContextStack()) {}

void OrdanThrowSite::SetFormattedMessage(LPCWSTR pszFormat, const plat::FormatArg* kpArgs, size_t cArgs) {
  plat::FormatArgList oArgs{kpArgs, cArgs};
  m_csMessage = OrdanUtilities::SafeFormatString(pszFormat, oArgs);
  if (m_csMessage.IsEmpty()) m_csMessage = OrdanException::kszEmptyMessageText;
}

void OrdanThrowSite::ArgumentsRaised() { m_csMessage = OrdanException::kszCrashedArgumentsText; }

void OrdanThrowSite::Announce() {
  const CXString csThrowing = CXString(u"*Throwing* ") + m_csClassName + u": " + m_csMessage;
  DebugMessageManager& rManager = GetDebugMessageManager();
  if (rManager.IsInitialized() && rManager.IsEnabled() && rManager.AreMessagesEnabledByConfiguration()) {
    DebugMessageCategories oMatched;
    if (rManager.AllowsMessageWithTheseCategories(m_oCategories, oMatched)) {
      const OrdanDebugMessage oMessage(csThrowing, rManager.IsShowFileName() ? m_csFile : CXString(),
                                       static_cast<unsigned>(m_iLine),
                                       rManager.IsShowMethod() ? m_csMethod : CXString());
      rManager.AddMessage(false, m_oCategories, oMatched, true, oMessage);
    }
  }
  if (OrdanException::AllowForExceptionDebug(m_csClassName, csThrowing, m_csFile, m_iLine, m_csMethod, true,
                                             m_kpoStack, m_oCategories | DebugMessageCategories::errors)) {
    DebugBreak();
  }
}
