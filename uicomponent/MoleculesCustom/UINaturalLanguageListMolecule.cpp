#include "UINaturalLanguageListMolecule.h"

#include <vector>

#include "ListOfValuesRef.h"
#include "OrdanAssert.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

DM::tagValueEnum NlV(int i) { return static_cast<DM::tagValueEnum>(i); }

constexpr int kiNlFirstColor = 10503;
constexpr int kiNlFirstModifier = 10486;  // the column of 10487 is 1
constexpr UINT kuiNlNoColorText = 3136;
constexpr UINT kuiNlSentenceFormat = 1340;
constexpr UINT kuiNlLastSentenceFormat = 1490;

CXString NlText(UINT ui) { return TextResourceLoader::LoadStringW(ui); }

// The stored string's components, split at every colon (empty ones count).
std::vector<CXString> NlSplit(const CXString& kcs) {
  std::vector<CXString> v(1);
  const LPCWSTR kpsz = kcs;
  for (int i = 0; i < kcs.GetLength(); ++i) {
    if (kpsz[i] == u':') {
      v.emplace_back();
    } else {
      v.back() += kpsz[i];
    }
  }
  return v;
}

// The cell of the colour phrase table, or none for a colour or modifier outside it.
const UICBWColorPhrase* NlPhraseCell(DM::tagValueEnum eColor, DM::tagValueEnum eModifier) {
  const int kiRow = static_cast<int>(eColor) - kiNlFirstColor;
  const int kiColumn = eModifier == DM::VAL_UNSPECIFIED ? 0 : static_cast<int>(eModifier) - kiNlFirstModifier;
  if (kiRow < 0 || kiRow >= UINaturalLanguageListMolecule::kiColorRows || kiColumn < 0 || kiColumn >= 6) return nullptr;
  return &UINaturalLanguageListMolecule::s_aaoColorPhraseTable[kiRow][kiColumn];
}

}  // namespace

const UICBWComponentEntry UINaturalLanguageListMolecule::s_aoModifierTable[kiModifierRows] = {
    {NlV(10488), 0, 0, u"light"},
    {NlV(10489), 0, 0, u"medium"},
    {NlV(10490), 0, 0, u"dark"},
    {NlV(10491), 0, 0, u"very-dark"},
    {NlV(10487), 0, 0, u"all colors except"},
};

const UICBWComponentEntry UINaturalLanguageListMolecule::s_aoColorTable[kiColorRows] = {
    {NlV(10512), 0, 0, u"red colors"},      {NlV(10508), 0, 0, u"blue colors"},
    {NlV(10515), 0, 0, u"green colors"},    {NlV(10517), 0, 0, u"gray colors"},
    {NlV(10509), 0, 0, u"purple colors"},   {NlV(10513), 0, 0, u"orange colors"},
    {NlV(10507), 0, 0, u"cyan colors"},     {NlV(10511), 0, 0, u"magenta colors"},
    {NlV(10514), 0, 0, u"yellow colors"},   {NlV(10518), 0, 0, u"brown colors"},
    {NlV(10510), 0, 0, u"pink colors"},     {NlV(10516), 0, 0, u"white colors"},
    {NlV(10519), 0, 0, u"black colors"},    {NlV(10503), 0, 0, u"colors"},
    {NlV(10504), 0, 0, u"sky-blue colors"}, {NlV(10505), 0, 0, u"skin tone colors"},
    {NlV(10506), 0, 0, u"foliage-green colors"},
};

const UICBWComponentEntry UINaturalLanguageListMolecule::s_aoStrengthTable[kiStrengthRows] = {
    {NlV(10531), 1318, 1553, u"completely"},    {NlV(10521), 2031, 3411, u"a lot more"},
    {NlV(10524), 492, 333, u"more"},            {NlV(10525), 3229, 987, u"slightly more"},
    {NlV(10526), 2440, 3431, u"slightly less"}, {NlV(10528), 4272, 3685, u"less"},
    {NlV(10530), 611, 3018, u"a lot less"},
};

const UICBWComponentEntry UINaturalLanguageListMolecule::s_aoAdjustmentTable[kiAdjustmentRows] = {
    {NlV(10538), 4019, 778, u"bright"},   {NlV(10535), 1649, 2701, u"colorful"}, {NlV(10534), 3033, 893, u"contrasty"},
    {NlV(10540), 2846, 1830, u"vivid"},   {NlV(10541), 2647, 1307, u"warm"},     {NlV(10552), 1760, 482, u"cool"},
    {NlV(10554), 3547, 3145, u"zippy"},   {NlV(10551), 508, 3788, u"flat"},      {NlV(10548), 2950, 3669, u"sunny"},
    {NlV(10557), 561, 4174, u"hazy"},     {NlV(10532), 3463, 3028, u"dark"},     {NlV(10533), 2131, 29, u"light"},
    {NlV(10544), 2334, 1486, u"red"},     {NlV(10546), 752, 4120, u"blue"},      {NlV(10545), 3538, 3443, u"green"},
    {NlV(10558), 3780, 170, u"gray"},     {NlV(10560), 1016, 3350, u"purple"},   {NlV(10562), 1148, 2873, u"orange"},
    {NlV(10563), 2430, 880, u"cyan"},     {NlV(10564), 1658, 410, u"magenta"},   {NlV(10547), 2771, 2744, u"yellow"},
    {NlV(10559), 1986, 820, u"brown"},    {NlV(10561), 2066, 1085, u"pink"},     {NlV(10543), 3856, 334, u"black"},
    {NlV(10542), 663, 1991, u"white"},
};

const UICBWColorPhrase UINaturalLanguageListMolecule::s_aaoColorPhraseTable[kiColorRows][6] = {
    {{4253, 1477}, {3832, 3832}, {4734, 2297}, {4736, 3790}, {4735, 3193}, {2278, 3073}},  // colors (10503)
    {{4121, 638}, {2223, 3726}, {4737, 4054}, {4738, 728}, {4739, 1568}, {232, 517}},  // sky-blue (10504)
    {{2196, 3596}, {2437, 1964}, {4740, 3772}, {4741, 594}, {4742, 836}, {3179, 1226}},  // skin (10505)
    {{1386, 133}, {2391, 2742}, {4743, 1848}, {4744, 1811}, {4745, 2604}, {1594, 1965}},  // yellow-green (10506)
    {{321, 203}, {1828, 2920}, {3254, 4017}, {1433, 4289}, {476, 4299}, {4047, 989}},  // cyan (10507)
    {{2371, 1096}, {1262, 1309}, {3969, 1270}, {376, 2421}, {723, 3907}, {4266, 1345}},  // blue (10508)
    {{1483, 2626}, {794, 2610}, {3526, 1136}, {3218, 297}, {1054, 2144}, {2917, 1976}},  // purple (10509)
    {{3127, 1639}, {3613, 2838}, {358, 3727}, {4200, 890}, {1522, 148}, {2688, 969}},  // pink (10510)
    {{2160, 2730}, {2732, 3693}, {936, 1718}, {217, 1794}, {2, 3640}, {657, 3461}},  // magenta (10511)
    {{3114, 2653}, {833, 3886}, {157, 1072}, {3731, 461}, {2750, 3912}, {3524, 1186}},  // red (10512)
    {{2390, 3008}, {3277, 3909}, {919, 952}, {3450, 4103}, {3380, 2834}, {1228, 91}},  // orange (10513)
    {{3266, 918}, {1094, 4051}, {213, 1381}, {77, 813}, {1973, 3893}, {1313, 2132}},  // yellow (10514)
    {{906, 4144}, {832, 3337}, {2204, 422}, {3147, 3217}, {2097, 2865}, {1042, 1081}},  // green (10515)
    {{1304, 3043}, {956, 827}, {2587, 305}, {1043, 35}, {2104, 457}, {373, 1437}},  // white (10516)
    {{3816, 1959}, {1052, 3000}, {1840, 3691}, {3426, 861}, {4188, 1150}, {1919, 2936}},  // gray (10517)
    {{4231, 3077}, {855, 4014}, {887, 1051}, {869, 3541}, {540, 1367}, {159, 3734}},  // brown (10518)
    {{3327, 1519}, {1642, 3390}, {1192, 1844}, {676, 3343}, {841, 2809}, {184, 3781}},  // black (10519)
};

DM::tagValueEnum UINaturalLanguageListMolecule::getValueEnum(const UICBWComponentEntry* kpoTable, int iRows,
                                                             const CXString& kcsKeyword) {
  if (kcsKeyword.IsEmpty()) return DM::VAL_UNSPECIFIED;
  for (int i = 0; i < iRows; ++i) {
    if (kcsKeyword.Compare(kpoTable[i].pszKeyword) == 0) return kpoTable[i].eValue;
  }
  X_ASSERT((false), u"Unable to find value %s in data table!", static_cast<LPCWSTR>(kcsKeyword));
  return DM::VAL_UNSPECIFIED;
}

CXString UINaturalLanguageListMolecule::getStringForJobTicket(const UICBWComponentEntry* kpoTable, int iRows,
                                                              DM::tagValueEnum eValue) {
  if (eValue == DM::VAL_UNSPECIFIED) return CXString();
  for (int i = 0; i < iRows; ++i) {
    if (kpoTable[i].eValue == eValue) return CXString(kpoTable[i].pszKeyword);
  }
  X_ASSERT((false), u"Unable to find value %s in data table!", static_cast<LPCWSTR>(ValueId(eValue).GetDisplayString()));
  return CXString();
}

CXString UINaturalLanguageListMolecule::getSummaryString(const UICBWComponentEntry* kpoTable, int iRows,
                                                         const CXString& kcsKeyword) {
  if (kcsKeyword.IsEmpty()) return CXString();
  for (int i = 0; i < iRows; ++i) {
    if (kcsKeyword.Compare(kpoTable[i].pszKeyword) == 0) return NlText(kpoTable[i].uiPhraseTextId);
  }
  X_ASSERT((false), u"Unable to find value %s in data table!", static_cast<LPCWSTR>(kcsKeyword));
  return CXString();
}

CXString UINaturalLanguageListMolecule::getSummaryString(DM::tagValueEnum eStrength) {
  for (const UICBWComponentEntry& kro : s_aoStrengthTable) {
    if (kro.eValue == eStrength) return NlText(kro.uiPhraseTextId);
  }
  X_ASSERT((false), u"Unable to find value %s in data table!", static_cast<LPCWSTR>(ValueId(eStrength).GetDisplayString()));
  return CXString();
}

CXString UINaturalLanguageListMolecule::getMenuString(const UICBWComponentEntry* kpoTable, int iRows,
                                                      DM::tagValueEnum eValue) {
  if (eValue == DM::VAL_UNSPECIFIED) return CXString();
  for (int i = 0; i < iRows; ++i) {
    if (kpoTable[i].eValue == eValue) return NlText(kpoTable[i].uiMenuTextId);
  }
  X_ASSERT((false), u"Unable to find value %d in data table!", static_cast<int>(eValue));
  return CXString();
}

CXString UINaturalLanguageListMolecule::getColorPhrase(DM::tagValueEnum eColor, DM::tagValueEnum eModifier) {
  if (eColor == DM::VAL_UNSPECIFIED) return NlText(kuiNlNoColorText);
  const UICBWColorPhrase* kpo = NlPhraseCell(eColor, eModifier);
  X_ASSERT((kpo != nullptr), u"Unable to find value %d in data table!", static_cast<int>(eColor));
  return NlText(kpo != nullptr ? kpo->uiButtonTextId : kuiNlNoColorText);
}

CXString UINaturalLanguageListMolecule::getColorSentencePhrase(DM::tagValueEnum eColor, DM::tagValueEnum eModifier) {
  if (eColor == DM::VAL_UNSPECIFIED) return NlText(kuiNlNoColorText);
  const UICBWColorPhrase* kpo = NlPhraseCell(eColor, eModifier);
  X_ASSERT((kpo != nullptr), u"Unable to find value %d in data table!", static_cast<int>(eColor));
  return NlText(kpo != nullptr ? kpo->uiSentenceTextId : kuiNlNoColorText);
}

CXString UINaturalLanguageListMolecule::BuildCBWSentence(const ListOfValuesRef& kroList, unsigned int uiIndex, bool fLast) {
  CXString cs;
  kroList.GetStringFeature(uiIndex).GetValue(cs, DM::E_UNSUPPORTED_AND_UNSPECIFIED_OK);
  return BuildCBWSentence(cs, fLast);
}

CXString UINaturalLanguageListMolecule::BuildCBWSentence(const CXString& kcsStored, bool fLast) {
  std::vector<CXString> vAdjustmentComponents = NlSplit(kcsStored);
  X_ASSERT(( vAdjustmentComponents.size() == 4 ),
           u"Expecting 4 components to the Color by Words adjustment; instead, found %d",
           static_cast<int>(vAdjustmentComponents.size()));
  // Shown from what it holds: missing components count as empty, extra ones are not read.
  vAdjustmentComponents.resize(4);
  const DM::tagValueEnum keColor = getValueEnum(s_aoColorTable, kiColorRows, vAdjustmentComponents[1]);
  const DM::tagValueEnum keModifier = getValueEnum(s_aoModifierTable, kiModifierRows, vAdjustmentComponents[0]);
  const CXString kcsColor = getColorSentencePhrase(keColor, keModifier);
  const CXString kcsStrength = getSummaryString(s_aoStrengthTable, kiStrengthRows, vAdjustmentComponents[2]);
  const CXString kcsAdjustment = getSummaryString(s_aoAdjustmentTable, kiAdjustmentRows, vAdjustmentComponents[3]);
  return CXString::FormatString(NlText(fLast ? kuiNlLastSentenceFormat : kuiNlSentenceFormat),
                                static_cast<LPCWSTR>(kcsColor), static_cast<LPCWSTR>(kcsStrength),
                                static_cast<LPCWSTR>(kcsAdjustment));
}
