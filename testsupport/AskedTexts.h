#pragma once
// The text numbers the suite asks the text library for, read from the
// sources as they stand, and the languages the build ships: a test checks
// that every language words every one of them, with the placeholders the
// code fills.
//
// Found in the sources (a .cpp or .h outside the tests, fuzz targets,
// benchmarks and the platform):
// - the arguments of LoadStringW and of the helpers that pass a parameter on
//   to it (found by the scan itself, to any depth: SdText(u), a message
//   box's caption and text, a dialog's Text(id, at, size, text), a
//   constructor's), by any call: one that leaves out defaulted arguments
//   (a text parameter it leaves out asks for its default) and an object's
//   construction (Type oName(...)); and of the tool-tip calls that take a
//   text library's id and a rule's information message;
// - an argument that is a number, a named constant (constexpr UINT kuX = n;
//   #define IDS_X n) or the results of a chain of conditions (c ? n : d ? m : k);
// - the second members of {control, text} tables, arrays of text numbers
//   (const UINT kau...[], ... kaull...Names[]), loops over a list of numbers
//   (for (UINT u : {n, m})), and the text fields of struct tables (a member
//   named ...Text..., ...Message..., ...Caption..., ...Title...) in arrays
//   and braced values of that struct.
// The UI definition's texts come from the records its generator writes
// (UITextField{n}). Dialog templates and the monitor's pages carry no text
// numbers: their texts are set at run time by the code scanned here.
// Texts chosen any other way a test lists itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "PlatformPath.h"
#include "TextResourceLoader.h"

#include "TestProcess.h"

namespace ordantest {

namespace askedtexts {

inline std::string Read(const std::filesystem::path& kro) {
  std::ifstream oIn(kro, std::ios::binary);
  std::stringstream ss;
  ss << oIn.rdbuf();
  return ss.str();
}

inline std::string Trim(const std::string& krstr) {
  const size_t kiFirst = krstr.find_first_not_of(" \t\r\n");
  if (kiFirst == std::string::npos) return {};
  return krstr.substr(kiFirst, krstr.find_last_not_of(" \t\r\n") - kiFirst + 1);
}

// The source with its comments and the insides of its string literals made
// blanks, so that neither is read as code; offsets stay as they were. With
// the literals kept only the comments go.
inline std::string CodeOnly(const std::string& krstr, bool fKeepLiterals = false) {
  std::string s = krstr;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '/' && i + 1 < s.size() && s[i + 1] == '/') {
      while (i < s.size() && s[i] != '\n') s[i++] = ' ';
    } else if (s[i] == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      const size_t kiEnd = s.find("*/", i + 2);
      const size_t kiStop = kiEnd == std::string::npos ? s.size() : kiEnd + 2;
      for (; i < kiStop; ++i)
        if (s[i] != '\n') s[i] = ' ';
      --i;
    } else if (s[i] == '"' || s[i] == '\'') {
      const char kcQuote = s[i];
      if (kcQuote == '\'' && i > 0 && std::isxdigit(static_cast<unsigned char>(s[i - 1]))) continue;  // 1'000
      for (++i; i < s.size() && s[i] != kcQuote && s[i] != '\n'; ++i) {
        if (fKeepLiterals) {
          if (s[i] == '\\' && i + 1 < s.size()) ++i;
          continue;
        }
        if (s[i] == '\\' && i + 1 < s.size()) s[i++] = ' ';
        s[i] = ' ';
      }
    }
  }
  return s;
}

// The bracketed text from the opening bracket at kiOpen to its match
// (without both), or empty when it does not close.
inline std::string Bracketed(const std::string& krstr, size_t kiOpen, size_t* piClose = nullptr) {
  const char kcOpen = krstr[kiOpen], kcClose = kcOpen == '(' ? ')' : kcOpen == '{' ? '}' : ']';
  int iDepth = 0;
  for (size_t i = kiOpen; i < krstr.size(); ++i) {
    if (krstr[i] == kcOpen) ++iDepth;
    if (krstr[i] == kcClose && --iDepth == 0) {
      if (piClose != nullptr) *piClose = i;
      return krstr.substr(kiOpen + 1, i - kiOpen - 1);
    }
  }
  return {};
}

// The parts of a list at its own level (commas inside brackets stay).
inline std::vector<std::string> Split(const std::string& krstr) {
  std::vector<std::string> v;
  int iDepth = 0;
  size_t iStart = 0;
  for (size_t i = 0; i <= krstr.size(); ++i) {
    const char kc = i < krstr.size() ? krstr[i] : ',';
    if (kc == '(' || kc == '{' || kc == '[') ++iDepth;
    if (kc == ')' || kc == '}' || kc == ']') --iDepth;
    if (kc == ',' && iDepth <= 0) {
      v.push_back(Trim(krstr.substr(iStart, i - iStart)));
      iStart = i + 1;
    }
  }
  if (v.size() == 1 && v[0].empty()) v.clear();
  return v;
}

// The values an expression can give: itself, or each result of its chain of
// conditions (the parts after '?' and the last part after ':'); a cast or
// brackets around a value are taken off.
inline std::vector<std::string> Results(std::string strExpression) {
  for (size_t i = strExpression.find("::"); i != std::string::npos; i = strExpression.find("::", i))
    strExpression.replace(i, 2, "__");  // a scope, not a condition's ':'
  const std::string& krstr = strExpression;
  std::vector<std::string> v;
  if (krstr.find('?') == std::string::npos) {
    v.push_back(Trim(krstr));
  } else {
    size_t iStart = std::string::npos;
    int iDepth = 0;
    for (size_t i = 0; i <= krstr.size(); ++i) {
      const char kc = i < krstr.size() ? krstr[i] : '\0';
      if (kc == '(') ++iDepth;
      if (kc == ')') --iDepth;
      if (iDepth > 0 || (kc != '?' && kc != ':' && kc != '\0')) continue;
      // A part ending at '?' is a condition; one after '?' or ':' ending
      // anywhere else is a result.
      if (iStart != std::string::npos && kc != '?') v.push_back(Trim(krstr.substr(iStart, i - iStart)));
      iStart = i + 1;
    }
  }
  static const std::regex kCast(R"(^(?:static_cast<[\w\s]+>|UINT|ULONGLONG|INT_PTR|unsigned)?\s*\((.*)\)$)");
  std::vector<std::string> vOut;
  for (std::string& rstr : v) {
    std::smatch m;
    while (std::regex_match(rstr, m, kCast) && Bracketed(rstr, rstr.find('(')).size() + 1 == rstr.size() - rstr.find('(') - 1)
      rstr = Trim(m[1].str());
    if (rstr.find('?') != std::string::npos) {
      for (const std::string& krstrInner : Results(rstr)) vOut.push_back(krstrInner);
    } else {
      vOut.push_back(rstr);
    }
  }
  return vOut;
}

inline bool IsNumber(const std::string& krstr) {
  static const std::regex kNumber(R"(\d+(?:u|U|ull|ULL|ll|LL|ul|UL)?)");
  return std::regex_match(krstr, kNumber);
}

inline unsigned NumberOf(const std::string& krstr) { return static_cast<unsigned>(std::stoul(krstr)); }

// A function or lambda whose parameter is passed on as a text number.
struct Helper {
  size_t nArguments;  // 0: any
  size_t nIndex;
  long lFile = -1;  // a source file's own function or lambda: its index; else -1
  const char* pszFirst = nullptr;  // the first argument names the text library: a word it holds
  size_t nFewest = std::string::npos;  // the fewest arguments a call passes, its defaulted ones left out; npos: nArguments
  std::string strDefault{};  // the text parameter's default, asked by a call that leaves it out
};

struct Call {
  std::string strName;
  size_t iAt;    // the name
  size_t iOpen;  // its bracket
  bool fLambda;
};

struct SourceFile {
  std::filesystem::path oPath;
  std::string strRelative;
  std::string strCode;
  std::vector<Call> vCalls;  // every name followed by a bracket, and every lambda's bracket as its name's
  std::vector<Call> vConstructions;  // an object made by its type's constructor: Type oName(...), Type oName{...}, Type{...}
};

inline bool IsWordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

inline bool IsIdentifier(const std::string& krstr) {
  if (krstr.empty() || std::isdigit(static_cast<unsigned char>(krstr[0])) != 0) return false;
  for (char c : krstr)
    if (!IsWordCharacter(c)) return false;
  return true;
}

// The default of a declared parameter ("UINT uType = MB_OK": "MB_OK"), or
// empty: a part without a type and name before its '=' is an argument.
inline std::string DefaultOf(const std::string& krstrPart) {
  for (size_t i = 0; i < krstrPart.size(); ++i) {
    if (krstrPart[i] != '=') continue;
    if ((i + 1 < krstrPart.size() && krstrPart[i + 1] == '=') || (i > 0 && std::strchr("=!<>", krstrPart[i - 1]) != nullptr))
      return {};
    const std::string kstrDeclared = Trim(krstrPart.substr(0, i));
    size_t nWords = 0;
    for (size_t k = 0; k < kstrDeclared.size(); ++k)
      if (IsWordCharacter(kstrDeclared[k]) && (k == 0 || !IsWordCharacter(kstrDeclared[k - 1]))) ++nWords;
    if (nWords < 2 || kstrDeclared.find_first_of("(){};") != std::string::npos) return {};
    return Trim(krstrPart.substr(i + 1));
  }
  return {};
}

inline std::vector<Call> CallsOf(const std::string& krs) {
  std::vector<Call> v;
  for (size_t i = 0; i < krs.size(); ++i) {
    if (krs[i] != '(') continue;
    size_t j = i;
    while (j > 0 && std::isspace(static_cast<unsigned char>(krs[j - 1])) != 0) --j;
    const bool kfLambda = j > 0 && krs[j - 1] == ']';
    if (kfLambda) {  // a lambda: name = [captures](
      int iDepth = 0;
      for (--j; j > 0; --j) {
        if (krs[j] == ']') ++iDepth;
        if (krs[j] == '[' && --iDepth == 0) break;
      }
      while (j > 0 && std::isspace(static_cast<unsigned char>(krs[j - 1])) != 0) --j;
      if (j == 0 || krs[j - 1] != '=') continue;
      for (--j; j > 0 && std::isspace(static_cast<unsigned char>(krs[j - 1])) != 0;) --j;
    }
    const size_t kiEnd = j;
    while (j > 0 && IsWordCharacter(krs[j - 1])) --j;
    if (j == kiEnd || std::isdigit(static_cast<unsigned char>(krs[j])) != 0) continue;
    v.push_back({krs.substr(j, kiEnd - j), j, i, kfLambda});
  }
  return v;
}

// The objects made by a constructor of their type, each as a call named by
// the type: "Type oName(" and "Type oName{" (the type a word before the
// name), and "Type{" (the brace right after the type's name).
inline std::vector<Call> ConstructionsOf(const std::string& krs) {
  std::vector<Call> v;
  for (size_t i = 1; i < krs.size(); ++i) {
    if (krs[i] != '(' && krs[i] != '{') continue;
    size_t j = i;
    if (krs[i] == '(')
      while (j > 0 && std::isspace(static_cast<unsigned char>(krs[j - 1])) != 0) --j;
    size_t kiEnd = j;
    while (j > 0 && IsWordCharacter(krs[j - 1])) --j;
    if (j == kiEnd || std::isdigit(static_cast<unsigned char>(krs[j])) != 0) continue;
    if (krs[i] == '{' && (j == 0 || krs[j - 1] != ' ')) {  // Type{
      v.push_back({krs.substr(j, kiEnd - j), j, i, false});
      continue;
    }
    if (j == 0 || krs[j - 1] != ' ') continue;  // a member, a scope's or a pointer's name
    size_t k = j;
    while (k > 0 && std::isspace(static_cast<unsigned char>(krs[k - 1])) != 0) --k;
    kiEnd = k;
    while (k > 0 && IsWordCharacter(krs[k - 1])) --k;
    if (k == kiEnd || std::isdigit(static_cast<unsigned char>(krs[k])) != 0) continue;
    v.push_back({krs.substr(k, kiEnd - k), k, i, false});
  }
  return v;
}

// Each line of the text that holds the word, for the regular expressions
// that read one line at a time.
template <typename F>
void EachLineWith(const std::string& krs, const char* pszWord, F&& fnEach) {
  for (size_t i = krs.find(pszWord); i != std::string::npos; i = krs.find(pszWord, i + 1)) {
    const size_t kiStart = krs.rfind('\n', i) == std::string::npos ? 0 : krs.rfind('\n', i) + 1;
    size_t iEnd = krs.find('\n', i);
    if (iEnd == std::string::npos) iEnd = krs.size();
    fnEach(krs.substr(kiStart, iEnd - kiStart), kiStart);
    i = iEnd;
  }
}

}  // namespace askedtexts

// Each text number the sources ask for, with where it was first found, and
// the number of values the code formats a text with where it formats one.
struct AskedTexts {
  std::map<unsigned, std::string> mapWhere;
  std::map<unsigned, size_t> mapFormatArguments;
  std::map<unsigned, std::string> mapFormatWhere;
  std::set<std::pair<std::string, unsigned>> oPlaces;  // every place of each
  void Add(unsigned u, const std::string& krstrWhere) {
    if (u == 0) return;
    mapWhere.emplace(u, krstrWhere);
    oPlaces.emplace(krstrWhere, u);
  }
  std::set<unsigned> Ids(const std::string& krstrUnder = {}) const {
    std::set<unsigned> o;
    for (auto it = oPlaces.lower_bound({krstrUnder, 0u}); it != oPlaces.end() && it->first.compare(0, krstrUnder.size(), krstrUnder) == 0; ++it)
      o.insert(it->second);
    return o;
  }
};

// The text numbers asked for by the sources under the root (a folder of the
// tree): files in folders named tests, fuzz, bench, platform or build* are
// not read.
inline AskedTexts ScanSourcesForAskedTexts(const std::string& krstrRoot) {
  using namespace askedtexts;
  std::vector<SourceFile> vFiles;
  const std::filesystem::path kRoot(krstrRoot);
  for (auto it = std::filesystem::recursive_directory_iterator(kRoot); it != std::filesystem::recursive_directory_iterator();
       ++it) {
    const std::string kstrName = it->path().filename().string();
    if (it->is_directory()) {
      if (kstrName == "tests" || kstrName == "fuzz" || kstrName == "bench" || kstrName == "platform" ||
          kstrName == "testsupport" || kstrName.rfind("build", 0) == 0 || kstrName[0] == '.')
        it.disable_recursion_pending();
      continue;
    }
    const std::string kstrExtension = it->path().extension().string();
    if (kstrExtension != ".cpp" && kstrExtension != ".h") continue;
    std::string strCode = CodeOnly(Read(it->path()));
    std::vector<Call> vCalls = CallsOf(strCode);
    std::vector<Call> vConstructions = ConstructionsOf(strCode);
    vFiles.push_back({it->path(), std::filesystem::relative(it->path(), kRoot).generic_string(), std::move(strCode),
                      std::move(vCalls), std::move(vConstructions)});
  }

  // Named numbers: a header's for every file, a source file's for itself.
  const std::regex kConstant(
      R"((?:constexpr|const)\s+(?:static\s+)?(?:UINT|unsigned(?:\s+int)?|ULONGLONG|ULONG|DWORD|int|int32_t|uint32_t|INT_PTR|long)\s+(\w+)\s*=\s*(\d+)\w*\s*;)");
  const std::regex kDefine(R"(#define\s+(\w+)\s+\(?(\d+)\w*\)?\s*\n)");
  std::map<std::string, unsigned> mapShared;
  std::vector<std::map<std::string, unsigned>> vLocal(vFiles.size());
  for (size_t f = 0; f < vFiles.size(); ++f) {
    const std::string& krs = vFiles[f].strCode;
    for (const auto& krRule : {std::pair{&kConstant, "const"}, std::pair{&kDefine, "#define"}})
      EachLineWith(krs, krRule.second, [&](const std::string& krstrLine, size_t) {
        const std::string kstrLine = krstrLine + "\n";
        for (std::sregex_iterator it(kstrLine.begin(), kstrLine.end(), *krRule.first), end; it != end; ++it)
          (vFiles[f].oPath.extension() == ".h" ? mapShared : vLocal[f])[(*it)[1].str()] = NumberOf((*it)[2].str());
      });
  }
  auto fnValue = [&](size_t f, const std::string& krstr, unsigned& ru) {
    if (IsNumber(krstr)) return ru = NumberOf(krstr), true;
    std::string strName = krstr.substr(krstr.rfind("__") == std::string::npos ? 0 : krstr.rfind("__") + 2);
    if (auto it = vLocal[f].find(strName); it != vLocal[f].end()) return ru = it->second, true;
    if (auto it = mapShared.find(strName); it != mapShared.end()) return ru = it->second, true;
    return false;
  };

  // The helpers: the loader's calls, the tool tips' and those found below.
  std::map<std::string, std::vector<Helper>> mapHelpers = {
      // The platform's form reads the text library only when given it.
      {"LoadStringW", {{1, 0}, {3, 0}, {4, 1, -1, "GetInstance"}, {4, 1, -1, "TextLibrary"}}},
      {"LoadStringFromResourceIdString", {{1, 0}}},
      {"AddToolAndTipMessage", {{3, 2}}},
      {"AddToolAndTrackingTipMessage", {{3, 2}}},
      // A rule's information message: its options keep the number, the
      // feature's state loads it.
      {"ConstraintMkIIOptions", {{1, 0}}},
      {"SetInfoBtnMsgId", {{1, 0}}},
  };
  struct Function {
    std::string strName;
    std::vector<std::string> vParameters;
    std::vector<std::string> vDefaults;  // each parameter's default, empty where it has none
    size_t iBegin, iEnd;
    bool fShared;  // a member defined outside its class, or a header's function: every file calls it
  };
  // The defaults a declaration gives (a member's are in its class, not at
  // its definition): by name, the file and each parameter's default.
  struct Declaration {
    size_t nFile;
    std::vector<std::string> vDefaults;
  };
  std::map<std::string, std::vector<Declaration>> mapDeclarations;
  std::vector<std::vector<Function>> vFunctions(vFiles.size());
  std::set<std::string> oDeclared;  // the names headers declare or call
  for (size_t f = 0; f < vFiles.size(); ++f) {
    const SourceFile& kr = vFiles[f];
    for (const Call& krCall : kr.vCalls) {
      if (kr.oPath.extension() == ".h") oDeclared.insert(krCall.strName);
      if (krCall.fLambda) continue;
      Declaration o{f, {}};
      bool fDefaults = false;
      for (const std::string& krstrPart : Split(Bracketed(kr.strCode, krCall.iOpen))) {
        o.vDefaults.push_back(DefaultOf(krstrPart));
        fDefaults = fDefaults || !o.vDefaults.back().empty();
      }
      if (fDefaults) mapDeclarations[krCall.strName].push_back(std::move(o));
    }
  }
  for (size_t f = 0; f < vFiles.size(); ++f) {
    const std::string& krs = vFiles[f].strCode;
    std::set<size_t> oInitialisers;  // a constructor's initialisers' brackets: no function's
    for (const Call& krCall : vFiles[f].vCalls) {
      const std::string& kstrName = krCall.strName;
      if (kstrName == "if" || kstrName == "for" || kstrName == "while" || kstrName == "switch" || kstrName == "catch") continue;
      if (oInitialisers.count(krCall.iOpen) != 0) continue;
      size_t iClose = 0;
      const std::string kstrParameters = Bracketed(krs, krCall.iOpen, &iClose);
      if (iClose == 0) continue;
      bool fParameters = true;  // brackets only in defaults
      for (const std::string& krstrPart : Split(kstrParameters))
        fParameters = fParameters && krstrPart.substr(0, krstrPart.find('=')).find_first_of("(){};") == std::string::npos;
      if (!fParameters) continue;
      size_t j = iClose + 1;
      for (bool fMore = true; fMore;) {  // qualifiers between the parameters and the body
        while (j < krs.size() && std::isspace(static_cast<unsigned char>(krs[j])) != 0) ++j;
        fMore = false;
        for (const char* psz : {"const", "override", "noexcept", "mutable"})
          if (krs.compare(j, std::strlen(psz), psz) == 0 && !IsWordCharacter(krs[j + std::strlen(psz)]))
            j += std::strlen(psz), fMore = true;
        if (krs.compare(j, 2, "->") == 0) {
          for (j += 2; j < krs.size() && (IsWordCharacter(krs[j]) || std::strchr(" :<>*&", krs[j]) != nullptr);) ++j;
          fMore = true;
        }
      }
      if (j < krs.size() && krs[j] == ':' && krs.compare(j, 2, "::") != 0) {
        // A constructor's initialisers: name(...) or name{...}, to the body.
        for (++j; j < krs.size();) {
          while (j < krs.size() && std::isspace(static_cast<unsigned char>(krs[j])) != 0) ++j;
          const size_t kiName = j;
          while (j < krs.size() && (IsWordCharacter(krs[j]) || krs[j] == ':')) ++j;
          while (j < krs.size() && std::isspace(static_cast<unsigned char>(krs[j])) != 0) ++j;
          if (j == kiName || j >= krs.size() || (krs[j] != '(' && krs[j] != '{')) break;
          size_t iInitialised = 0;
          oInitialisers.insert(j);
          Bracketed(krs, j, &iInitialised);
          if (iInitialised == 0) break;
          for (j = iInitialised + 1; j < krs.size() && std::isspace(static_cast<unsigned char>(krs[j])) != 0;) ++j;
          if (j >= krs.size() || krs[j] != ',') break;
          ++j;
        }
      }
      if (j >= krs.size() || krs[j] != '{') continue;
      Function o{kstrName, {}, {}, krCall.iAt, 0,
                 !krCall.fLambda && (vFiles[f].oPath.extension() == ".h" || oDeclared.count(kstrName) != 0 ||
                                     (krCall.iAt >= 2 && krs.compare(krCall.iAt - 2, 2, "::") == 0))};
      for (const std::string& krstrParameter : Split(kstrParameters)) {
        const std::string kstr = Trim(krstrParameter.substr(0, krstrParameter.find('=')));
        size_t k = kstr.size();
        while (k > 0 && IsWordCharacter(kstr[k - 1])) --k;
        o.vParameters.push_back(kstr.substr(k));
        o.vDefaults.push_back(DefaultOf(krstrParameter));
      }
      // The defaults its declarations give: any file's for a shared one.
      if (const auto kit = mapDeclarations.find(kstrName); kit != mapDeclarations.end())
        for (const Declaration& krDeclaration : kit->second)
          if (krDeclaration.vDefaults.size() == o.vParameters.size() && (o.fShared || krDeclaration.nFile == f))
            for (size_t i = 0; i < o.vDefaults.size(); ++i)
              if (o.vDefaults[i].empty()) o.vDefaults[i] = krDeclaration.vDefaults[i];
      Bracketed(krs, j, &o.iEnd);
      vFunctions[f].push_back(std::move(o));
    }
  }
  // Each call of a helper in a file: the arguments that are text numbers.
  // A call passes the helper's arguments when their number lies between its
  // fewest and all; the text is the argument, or the default of a text
  // parameter the call leaves out.
  auto fnCalls = [&](size_t f, auto&& fnEach) {
    const std::string& krs = vFiles[f].strCode;
    for (const std::vector<Call>* kpv : {&vFiles[f].vCalls, &vFiles[f].vConstructions})
      for (const Call& krCall : *kpv) {
        const auto kit = mapHelpers.find(krCall.strName);
        if (kit == mapHelpers.end()) continue;
        const std::vector<std::string> kvArguments = Split(Bracketed(krs, krCall.iOpen));
        // A copy: the callback may learn a helper of this very name, which
        // grows the list being read.
        const std::vector<Helper> kvHelpers = kit->second;
        for (const Helper& krHelper : kvHelpers) {
          const size_t knFewest = krHelper.nFewest != std::string::npos ? krHelper.nFewest : krHelper.nArguments;
          if (krHelper.nArguments != 0 && (kvArguments.size() > krHelper.nArguments || kvArguments.size() < knFewest)) continue;
          if (krHelper.lFile >= 0 && krHelper.lFile != static_cast<long>(f)) continue;
          if (krHelper.pszFirst != nullptr && (kvArguments.empty() || kvArguments[0].find(krHelper.pszFirst) == std::string::npos))
            continue;
          if (krHelper.nIndex < kvArguments.size())
            fnEach(krCall.iAt, kvArguments[krHelper.nIndex]);
          else if (!krHelper.strDefault.empty())
            fnEach(krCall.iAt, krHelper.strDefault);
        }
      }
  };
  for (bool fFound = true; fFound;) {
    fFound = false;
    for (size_t f = 0; f < vFiles.size(); ++f)
      fnCalls(f, [&](size_t iAt, const std::string& krstrArgument) {
        for (const std::string& krstrResult : Results(krstrArgument)) {
          if (!IsIdentifier(krstrResult)) continue;
          const Function* pInner = nullptr;
          for (const Function& kr : vFunctions[f])
            if (kr.iBegin < iAt && iAt < kr.iEnd) pInner = &kr;  // the last one holding the call is the innermost
          if (pInner == nullptr) continue;
          for (size_t i = 0; i < pInner->vParameters.size(); ++i) {
            if (pInner->vParameters[i] != krstrResult) continue;
            std::vector<Helper>& rv = mapHelpers[pInner->strName];
            size_t nFewest = pInner->vParameters.size();
            while (nFewest > 0 && !pInner->vDefaults[nFewest - 1].empty()) --nFewest;
            const Helper kNew{pInner->vParameters.size(), i, pInner->fShared ? -1 : static_cast<long>(f), nullptr,
                              nFewest, pInner->vDefaults[i]};
            bool fKnown = false;
            for (const Helper& kr : rv)
              fKnown = fKnown || (kr.nArguments == kNew.nArguments && kr.nIndex == kNew.nIndex && kr.lFile == kNew.lFile);
            if (!fKnown) rv.push_back(kNew), fFound = true;
          }
        }
      });
  }

  AskedTexts o;
  const std::regex kPairs(R"(std::pair<int,\s*UINT>\s+k\w*\[\]\s*=\s*\{([^;]*)\};)");
  const std::regex kPair(R"(\{\s*\d+\s*,\s*(\d+)\s*\})");
  const std::regex kArray(
      R"((?:const|constexpr)\s+(?:UINT|ULONGLONG|unsigned)\s+(?:kau\w*|kaull\w*(?:Text|Name|Message|Caption|Title)\w*)\[\w*\]\s*=\s*\{([^}]*)\};)");
  const std::regex kLoop(R"(for\s*\(\s*(?:const\s+)?UINT\s+\w+\s*:\s*\{([^}]*)\}\))");
  const std::regex kNumbers(R"(\b(\d+)\w*\b)");
  const std::regex kStruct(R"(struct\s+(\w+)\s*\{([^{}]*)\};)");
  const std::regex kTextMember(
      R"(^(?:UINT|unsigned(?:\s+int)?|ULONGLONG|DWORD|int)\s+\w*(?:Text|Message|Caption|Title)\w*$)");
  std::map<std::string, size_t> mapStructs;  // struct, the index of its text member
  for (const SourceFile& kr : vFiles)
    EachLineWith(kr.strCode, "struct", [&](const std::string&, size_t iStart) {
      const size_t kiEnd = kr.strCode.find("};", iStart);
      const std::string kstr = kr.strCode.substr(iStart, (kiEnd == std::string::npos ? kr.strCode.size() : kiEnd + 2) - iStart);
      std::smatch m;
      if (!std::regex_search(kstr, m, kStruct)) return;
      const std::smatch* it = &m;
      std::vector<std::string> vMembers;
      std::stringstream ss((*it)[2].str());
      for (std::string str; std::getline(ss, str, ';');)
        if (!Trim(str).empty() && Trim(str).find('(') == std::string::npos) vMembers.push_back(Trim(str));
      for (size_t i = 0; i < vMembers.size(); ++i)
        if (std::regex_match(vMembers[i], kTextMember)) mapStructs[(*it)[1].str()] = i;
    });
  // The formatting calls whose first argument is an asked text.
  for (size_t f = 0; f < vFiles.size(); ++f) {
    const std::string& krs = vFiles[f].strCode;
    auto fnWhere = [&](size_t iAt) {
      return vFiles[f].strRelative + ":" + std::to_string(std::count(krs.begin(), krs.begin() + static_cast<long>(iAt), '\n') + 1);
    };
    fnCalls(f, [&](size_t iAt, const std::string& krstrArgument) {
      for (const std::string& krstrResult : Results(krstrArgument))
        if (unsigned u = 0; fnValue(f, krstrResult, u)) o.Add(u, fnWhere(iAt));
    });
    // A table's text starts on the line of its name: the statement from there.
    auto fnStatements = [&](const char* pszWord, const std::regex& krRule, auto&& fnEach) {
      EachLineWith(krs, pszWord, [&](const std::string&, size_t iStart) {
        const size_t kiEnd = krs.find(';', iStart);
        const std::string kstr = krs.substr(iStart, (kiEnd == std::string::npos ? krs.size() : kiEnd + 1) - iStart);
        std::smatch m;
        if (std::regex_search(kstr, m, krRule)) fnEach(m[1].str(), iStart);
      });
    };
    fnStatements("std::pair<int", kPairs, [&](const std::string& krstrTable, size_t iAt) {
      for (std::sregex_iterator jt(krstrTable.begin(), krstrTable.end(), kPair), end; jt != end; ++jt)
        o.Add(NumberOf((*jt)[1].str()), fnWhere(iAt));
    });
    for (const auto& krRule : {std::pair{&kArray, "ka"}, std::pair{&kLoop, "for"}})
      fnStatements(krRule.second, *krRule.first, [&](const std::string& krstrList, size_t iAt) {
        for (std::sregex_iterator jt(krstrList.begin(), krstrList.end(), kNumbers), end; jt != end; ++jt)
          o.Add(NumberOf((*jt)[1].str()), fnWhere(iAt));
      });
    for (size_t iWord = 0; iWord < krs.size();) {
      while (iWord < krs.size() && !IsWordCharacter(krs[iWord])) ++iWord;
      size_t iEnd = iWord;
      while (iEnd < krs.size() && IsWordCharacter(krs[iEnd])) ++iEnd;
      const auto kitStruct = mapStructs.find(krs.substr(iWord, iEnd - iWord));
      iWord = iEnd;
      if (kitStruct == mapStructs.end()) continue;
      const std::pair<const std::string, size_t>& krStruct = *kitStruct;
      // The struct's braced value, or an array of them: Name {...} or Name kaX[] = {...}.
      size_t j = iEnd;
      while (j < krs.size() && std::isspace(static_cast<unsigned char>(krs[j])) != 0) ++j;
      bool fArray = false;
      if (j < krs.size() && IsWordCharacter(krs[j])) {
        while (j < krs.size() && IsWordCharacter(krs[j])) ++j;
        while (j < krs.size() && std::isspace(static_cast<unsigned char>(krs[j])) != 0) ++j;
        if (j >= krs.size() || krs[j] != '[') continue;
        while (j < krs.size() && krs[j] != ']') ++j;
        for (++j; j < krs.size() && (std::isspace(static_cast<unsigned char>(krs[j])) != 0 || krs[j] == '=');) ++j;
        fArray = true;
      }
      if (j >= krs.size() || krs[j] != '{') continue;
      {
        const size_t kiOpen = j;
        const std::string kstrInside = Bracketed(krs, kiOpen);
        std::vector<std::string> vRows = {kstrInside};
        if (fArray) vRows = Split(kstrInside);  // an array: a row each
        for (std::string strRow : vRows) {
          if (!strRow.empty() && strRow.front() == '{') strRow = Bracketed(strRow, 0);
          const std::vector<std::string> kvFields = Split(strRow);
          if (krStruct.second < kvFields.size())
            for (const std::string& krstrResult : Results(kvFields[krStruct.second]))
              if (unsigned u = 0; fnValue(f, krstrResult, u)) o.Add(u, fnWhere(kiOpen));
        }
      }
    }
    for (const Call& krCall : vFiles[f].vCalls) {
      if (krCall.strName != "Format" && krCall.strName != "FormatString" && krCall.strName != "formatString" &&
          krCall.strName != "DsgFormat")
        continue;
      const std::vector<std::string> kvArguments = Split(Bracketed(krs, krCall.iOpen));
      if (kvArguments.empty()) continue;
      std::set<unsigned> oInFirst;
      const size_t kiFirst = krs.find(kvArguments[0], krCall.iOpen);
      fnCalls(f, [&](size_t iAt, const std::string& krstrArgument) {
        if (iAt < kiFirst || iAt >= kiFirst + kvArguments[0].size()) return;
        for (const std::string& krstrResult : Results(krstrArgument))
          if (unsigned u = 0; fnValue(f, krstrResult, u)) oInFirst.insert(u);
      });
      for (unsigned u : oInFirst) {
        o.mapFormatArguments[u] = kvArguments.size() - 1;
        o.mapFormatWhere[u] = fnWhere(krCall.iAt);
      }
    }
  }
  return o;
}

// The text numbers under the folder of the source tree (the whole tree's
// helpers are known to it).
inline std::set<unsigned> TextsAskedForBySources(const std::string& krstrFolder) {
  const std::filesystem::path kFolder = std::filesystem::weakly_canonical(krstrFolder);
  const std::filesystem::path kRoot = kFolder.parent_path();
  return ScanSourcesForAskedTexts(kRoot.string()).Ids(kFolder.filename().string() + "/");
}

// The text numbers of the UI definition, from the records its generator
// wrote (a text field of 0 is none).
inline std::set<unsigned> TextsOfTheUIDefinition(const std::string& krstrRecords) {
  std::set<unsigned> o;
  const std::string kstr = askedtexts::Read(krstrRecords);
  const std::regex kField(R"(UITextField\{(\d+)\})");
  for (std::sregex_iterator it(kstr.begin(), kstr.end(), kField), end; it != end; ++it)
    if (const unsigned ku = askedtexts::NumberOf((*it)[1].str()); ku != 0) o.insert(ku);
  return o;
}

// The literal texts of the UI definition (UTF-8), from the records its
// generator wrote: the titles and labels it names by their words instead of
// a text number.
inline std::set<std::string> LiteralsOfTheUIDefinition(const std::string& krstrRecords) {
  std::set<std::string> o;
  const std::string kstr = askedtexts::Read(krstrRecords);
  const std::regex kField(R"re(reinterpret_cast<UITextField>\(u"((?:[^"\\]|\\.)*)"\))re");
  for (std::sregex_iterator it(kstr.begin(), kstr.end(), kField), end; it != end; ++it) {
    std::string str;
    const std::string kstrEscaped = (*it)[1].str();
    for (size_t i = 0; i < kstrEscaped.size(); ++i) str += kstrEscaped[i] == '\\' ? kstrEscaped[++i] : kstrEscaped[i];
    o.insert(std::move(str));
  }
  return o;
}

// The placeholders of a text the way the formatting functions read them
// ("%%" is none), each as its letters without flags and widths.
inline std::vector<std::string> Placeholders(const std::u16string& krstr) {
  std::vector<std::string> v;
  for (size_t i = 0; i < krstr.size(); ++i) {
    if (krstr[i] != u'%') continue;
    if (i + 1 < krstr.size() && krstr[i + 1] == u'%') {
      ++i;
      continue;
    }
    size_t j = i + 1;
    while (j < krstr.size() && std::u16string_view(u"-+#0123456789.*").find(krstr[j]) != std::u16string_view::npos) ++j;
    std::string str;
    while (j < krstr.size() && std::u16string_view(u"hlLIwz").find(krstr[j]) != std::u16string_view::npos) {
      str += static_cast<char>(krstr[j++]);
      if (str.back() == 'I')  // I64, I32
        while (j < krstr.size() && krstr[j] >= u'0' && krstr[j] <= u'9') str += static_cast<char>(krstr[j++]);
    }
    if (j < krstr.size() && std::u16string_view(u"sSdiuxXcfgeE").find(krstr[j]) != std::u16string_view::npos) {
      v.push_back(str + static_cast<char>(krstr[j]));
      i = j;
    }
  }
  return v;
}

// The folders of the languages the build ships (each holds the main text
// library, textpack.dll).
inline std::vector<std::filesystem::path> ShippedLanguageFolders() {
  std::vector<std::filesystem::path> v;
  const std::filesystem::path kRoot = std::filesystem::path(TestProgramFolder()) / "Ordan" / "Language Data" / "V5.0";
  for (const auto& kro : std::filesystem::directory_iterator(kRoot))
    if (std::filesystem::exists(kro.path() / "textpack.dll")) v.push_back(kro.path());
  return v;
}

// Each shipped language's library words every one of the texts; the
// library loaded afterwards is the last language's, so the caller loads the
// one its other tests read.
inline void ExpectEveryShippedLanguageWords(const std::set<unsigned>& krIds) {
  const auto kvLanguages = ShippedLanguageFolders();
  ASSERT_GE(kvLanguages.size(), 2u);
  for (const std::filesystem::path& kroLanguage : kvLanguages) {
    const std::string kstrLibrary = (kroLanguage / "textpack.dll").string();
    ASSERT_TRUE(TextResourceLoader::Initialize(CXString(plat::ToWindowsPath(kstrLibrary).c_str()), true)) << kstrLibrary;
    for (unsigned u : krIds)
      EXPECT_FALSE(TextResourceLoader::LoadStringW(u).IsBlank()) << "text " << u << " in " << kroLanguage.filename();
  }
}

}  // namespace ordantest
