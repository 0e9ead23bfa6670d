#include "MappingData.h"

#include <exception>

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

CXString MappingData::GetData(LPCWSTR pszKey, bool fModelNameValidated) const {
  CXString csValue;
  if (m_sMapData.IsBlank() || pszKey == nullptr) return csValue;

  const int iKey = m_sMapData.Find(pszKey);
  if (iKey >= 0) {
    const int iEquals = m_sMapData.Find(u'=', iKey);
    if (iEquals >= 0) {
      const int iEnd = m_sMapData.Find(u';', iEquals + 1);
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

bool MappingData::MatchesModel(const CXString& krcsModel) const {
  auto words = [](const CXString& krcsText) {
    std::vector<CXString> vecWords;
    for (const CXString& krcsWord : krcsText.Tokenize(u' ')) {
      if (krcsWord.Compare(u"Ordan") != 0) vecWords.push_back(krcsWord);
    }
    return vecWords;
  };
  const std::vector<CXString> vecMine = words(m_sModel);
  const std::vector<CXString> vecTheirs = words(krcsModel);
  if (vecMine.size() != vecTheirs.size()) return false;
  for (size_t i = 0; i < vecMine.size(); ++i) {
    if (!Equal(vecMine[i], vecTheirs[i])) return false;
  }
  return true;
}

bool MappingData::MatchesSysObjectId(const CXString& krcsSysObjectId) const {
  for (const CXString& krcsId : m_vsSysObjectIds) {
    if (krcsSysObjectId.Find(krcsId.GetLpcwstr()) < 0) continue;
    const std::vector<CXString> vecIdParts = krcsId.Tokenize(u'.');
    const std::vector<CXString> vecTextParts = krcsSysObjectId.Tokenize(u'.');
    if (vecTextParts.size() < vecIdParts.size()) continue;
    bool fMatch = true;
    for (size_t i = 0; i < vecIdParts.size() && fMatch; ++i) fMatch = Equal(vecIdParts[i], vecTextParts[i]);
    if (fMatch) return true;
  }
  return false;
}
