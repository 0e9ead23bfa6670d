/*
 * Splits a map entry into a model name and object ids, and keeps its "KEY=value;" text unparsed.
 * GetData searches that text afresh on each call, so SetMapData takes effect at once. The two
 * Matches methods compare whole words or whole dotted parts, so a name or id that merely begins
 * alike is not taken for a match.
 */
#include "MappingData.h"

#include <exception>
#include <string_view>

#include "HKeyRegistry.h"
#include "OrdanAssert.h"
#include "OrdanUtilities.h"

namespace {

const WCHAR kszConstraintKey[] = u"XMLConstraint";

bool StartsWith(const CXString& krcsText, WCHAR wc) { return krcsText.GetLength() > 0 && krcsText[0] == wc; }

bool EndsWith(const CXString& krcsText, WCHAR wc) {
  return krcsText.GetLength() > 0 && krcsText[krcsText.GetLength() - 1] == wc;
}

bool Equal(const CXString& krcsA, const CXString& krcsB) { return CXString::CXStringEqualsCXString(krcsA, krcsB); }

}  // namespace

MappingData::MappingData() = default;

// The first piece is the model, kept untrimmed; the rest are ids, trimmed at both ends. "X1,
// 1.3.6" gives the model "X1" and the id "1.3.6".
MappingData::MappingData(CXString csEntry, CXString csMapData) : m_sMapData(csMapData) {
  const std::vector<CXString> vecPieces = csEntry.Tokenize(u',');
  if (!vecPieces.empty()) m_sModel = vecPieces[0];
  for (size_t i = 1; i < vecPieces.size(); ++i) {
    CXString csId = vecPieces[i];
    csId.TrimLeft();
    csId.TrimRight();
    m_vsSysObjectIds.push_back(csId);
  }
}

void MappingData::Clear() {
  m_sModel.Empty();
  m_vsSysObjectIds.clear();
  m_sMapData.Empty();
}

void MappingData::SetMapData(const CXString& krcsMapData) { m_sMapData = krcsMapData; }

void MappingData::GetSysObjectIds(std::vector<CXString>& rvecIds) const { rvecIds = m_vsSysObjectIds; }

// Gives an empty text when the key is not found. For a blank XMLCONSTRAINT it calls itself for
// FAMPATH and PRODUCTNAME; neither enters that branch again, so the recursion ends after one
// level.
CXString MappingData::GetData(LPCWSTR pszKey, bool fModelNameValidated) const {
  CXString csValue;
  if (m_sMapData.IsBlank() || pszKey == nullptr) return csValue;

  const int iKey = m_sMapData.Find(pszKey);
  if (iKey >= 0) {
    const int iEquals = m_sMapData.Find(u'=', iKey);
    if (iEquals >= 0) {
      const int iEnd = m_sMapData.Find(u';', iEquals + 1);
      // The last value needs no semicolon. In "FAMPATH=abc;X=1" the equals sign is at 7 and the
      // semicolon at 11, so 11 - 7 - 1 = 3 characters are taken.
      csValue = iEnd < 0 ? m_sMapData.Mid(iEquals + 1) : m_sMapData.Mid(iEquals + 1, iEnd - iEquals - 1);
    }
  }

  const CXString csKey(pszKey);
  if (csKey.CompareNoCase(u"XMLCONSTRAINT") == 0 && csValue.IsBlank()) {
    // Older map files name no constraint file; the family path and product
    // name give it, remembered in the registry for the next look-up.
    const CXString csFamilyPath = GetData(u"FAMPATH", fModelNameValidated);
    csValue = OrdanUtilities::GetStringValueFromRegistry(Hkey_Local_Machine_Printer_Driver_V5, kszConstraintKey,
                                                         csFamilyPath, CXString(), false);
    if (csValue.IsBlank()) {
      const CXString csProductName = GetData(u"PRODUCTNAME", fModelNameValidated);
      if (!csFamilyPath.IsBlank() && !csProductName.IsBlank()) {
        csValue = csFamilyPath;
        // The separator is left out when the path already ends in one or the product name starts
        // with a dot: "fam" and "p1" give "fam\p1.roz", while "fam" and ".p1" give "fam.p1.roz".
        if (!StartsWith(csProductName, u'.') && !EndsWith(csFamilyPath, u'\\')) csValue += u"\\";
        csValue += csProductName;
        csValue += u".roz";
        try {
          OrdanUtilities::WriteStringValueIntoRegistry(Hkey_Local_Machine_Printer_Driver_V5, kszConstraintKey,
                                                       csFamilyPath, csValue, false);
        } catch (const std::exception&) {
          // Not remembered: the next look-up builds the same name again.
        }
      }
    }
    X_ASSERT(!csValue.IsBlank(), u"MappingData::GetData(): Failed - Could not find value, %s, for model, %s.",
             csKey, m_sModel);
  }

  if (csKey.CompareNoCase(u"Dvcf") == 0) {
    X_ASSERT(csValue.GetLength(), u"MappingData::GetData(): Failed - Could not find value, %s, for model, %s.",
             csKey, m_sModel);
  }
  return csValue;
}

namespace {

// The words of a text between single spaces, up to its first NUL, the
// company's name left out; read in place: a job matches models often.
class ModelWords {
 public:
  // Only a view is kept, so the text must outlive this object unchanged. Null reads as an empty
  // text.
  explicit ModelWords(LPCWSTR kpsz) : m_svRest(kpsz != nullptr ? kpsz : u"") {}
  // False when no word is left.
  bool Next(std::u16string_view& rsvWord) {
    while (m_fMore) {
      const size_t kcch = m_svRest.find(u' ');
      rsvWord = m_svRest.substr(0, kcch);
      // The flag, not an empty rest, marks the end. "A " therefore gives "A" and then an empty
      // word, and an empty text gives one empty word.
      if (kcch == std::u16string_view::npos) {
        m_fMore = false;
      } else {
        m_svRest.remove_prefix(kcch + 1);
      }
      if (rsvWord != u"Ordan") return true;
    }
    return false;
  }

 private:
  std::u16string_view m_svRest;
  bool m_fMore = true;
};

}  // namespace

// Models match when the same words remain in the same order, case included. Doubled spaces count,
// as they yield an empty word.
bool MappingData::MatchesModel(const CXString& krcsModel) const {
  ModelWords oMine(m_sModel.GetLpcwstr());
  ModelWords oTheirs(krcsModel.GetLpcwstr());
  std::u16string_view svMine;
  std::u16string_view svTheirs;
  for (;;) {
    const bool kfMine = oMine.Next(svMine);
    // Both sides advance by one word in every round; "X1" against "X1 Pro" fails here in the
    // second round, when only one side has a word left.
    if (kfMine != oTheirs.Next(svTheirs)) return false;
    if (!kfMine) return true;
    if (svMine != svTheirs) return false;
  }
}

bool MappingData::MatchesSysObjectId(const CXString& krcsSysObjectId) const {
  for (const CXString& krcsId : m_vsSysObjectIds) {
    if (krcsSysObjectId.Find(krcsId.GetLpcwstr()) < 0) continue;
    const std::vector<CXString> vecIdParts = krcsId.Tokenize(u'.');
    const std::vector<CXString> vecTextParts = krcsSysObjectId.Tokenize(u'.');
    // Also keeps the index into vecTextParts in range below.
    if (vecTextParts.size() < vecIdParts.size()) continue;
    bool fMatch = true;
    for (size_t i = 0; i < vecIdParts.size() && fMatch; ++i) fMatch = Equal(vecIdParts[i], vecTextParts[i]);
    if (fMatch) return true;
  }
  return false;
}
