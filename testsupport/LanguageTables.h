#pragma once
// The text tables of the shipped languages as the tree holds them
// (utilities/textresources/data/<code>/strings.tsv), before packlang makes
// their libraries: what each language words itself, without the English
// texts a library carries for those it does not translate yet.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "ResourceTable.h"
#include "SourceTree.h"
#include "Utf8Units.h"

namespace ordantest {

// The language's texts by id, as UTF-8; empty when its table is missing or
// does not parse (the reason in *pstrError when given).
inline std::map<uint32_t, std::string> LanguageTableTexts(const std::string& krstrLanguage,
                                                          std::string* pstrError = nullptr) {
  const std::filesystem::path kPath =
      std::filesystem::path(SourceDir()) / "utilities/textresources/data" / krstrLanguage / "strings.tsv";
  std::ifstream in(kPath, std::ios::binary);
  const std::string kstr((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  plat::ResourceTable o;
  std::string strError;
  std::map<uint32_t, std::string> map;
  if (!in.is_open() || !o.Parse(reinterpret_cast<const uint8_t*>(kstr.data()), kstr.size(), &strError)) {
    if (pstrError != nullptr) *pstrError = kPath.string() + ": " + (in.is_open() ? strError : "cannot be read");
    return map;
  }
  for (const auto& [kuId, krstr] : o.Strings()) map.emplace(kuId, Utf8Units(krstr));
  return map;
}

// The English texts the language words otherwise, each with its wording
// (the first id's where several ids share an English text).
inline std::map<std::string, std::string> EnglishTextsWordedIn(const std::string& krstrLanguage) {
  const std::map<uint32_t, std::string> kmapEnglish = LanguageTableTexts("en-us");
  const std::map<uint32_t, std::string> kmapLanguage = LanguageTableTexts(krstrLanguage);
  std::map<std::string, std::string> map;
  for (const auto& [kuId, krstr] : kmapEnglish)
    if (const auto kit = kmapLanguage.find(kuId); kit != kmapLanguage.end() && kit->second != krstr)
      map.emplace(krstr, kit->second);
  return map;
}

}  // namespace ordantest
