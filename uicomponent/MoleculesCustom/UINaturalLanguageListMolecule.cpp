/*
 * Shows the stored colour sentences in a list box and turns component choices into new or changed
 * sentences. A sentence is stored as four keywords joined by colons, and the tables translate
 * between keyword, model value and text id. Choices arrive as changes of private features through
 * ProcessNotification, which moves m_iStep from an empty sentence to a stored one and redraws the
 * box. Box rows and stored items share their indices except below an unfinished row, whose place
 * is m_lPendingRow. m_bListening and m_bBusy keep the molecule from answering its own writes.
 */
#include "UINaturalLanguageListMolecule.h"

#include <vector>

#include "BooleanFeatureRef.h"
#include "CapabilitiesNode.h"
#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "EventId.h"
#include "EventNotification.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureRef.h"
#include "InfoButton.h"
#include "IntegerFeatureRef.h"
#include "InterpretedState.h"
#include "ListOfValuesItemId.h"
#include "ListOfValuesRef.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "SettingIdentifier.h"
#include "SetOfSettingIds.h"
#include "SettingsInstanceId.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "UIControlIdGenerator.h"
#include "UIEventIds.h"
#include "UIListBoxControl.h"
#include "UINaturalLanguageColorHandler.h"
#include "UiDialogs.h"
#include "UiListNotifications.h"
#include "UiPaint.h"
#include "UiWindows.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

// The column of the first modifier is 1.
constexpr UINT kuiNlNoColorText = 3136;
// Both formats take the colour, strength and adjustment texts in that order, so a changed text
// must keep the three places. The second format closes the list.
constexpr UINT kuiNlSentenceFormat = 1340;
constexpr UINT kuiNlLastSentenceFormat = 1490;

// fillList draws no more stored sentences than this and leaves out the unfinished row when the
// list is longer. startNewSentence compares the box's row count with the same limit before it
// listens again.
constexpr int kiNlMaxRows = 100;
constexpr int kiNlListHeight = 126;

CXString NlText(UINT ui) { return TextResourceLoader::LoadStringW(ui); }
SettingIdentifier NlAt(int i) { return SettingIdentifier(static_cast<DM::tagFeatureEnum>(i)); }
// The list of sentence strings is addressed by two levels, the column feature and the string
// inside it. Whether the list is specified is read from the column feature alone, see
// listSpecified.
SettingIdentifier NlListId() {
  return SettingIdentifier(DM::FEAT_NATURAL_LANGUAGE_ADJUSTMENT_COL,
                           DM::FEAT_NATURAL_LANGUAGE_ADJUSTMENT_STRING);
}

// activate registers these events and deactivate removes them with the same priority. The load and
// default-all events are not among them because they stay registered from construction to
// destruction.
const DM::EventEnum kaeNlEditEvents[] = {DM::EVENT_DRIVER_UI_CBW_NEW_SENTENCE, DM::EVENT_DRIVER_UI_CBW_REMOVE,
                                         DM::EVENT_DRIVER_UI_MOVE_UP,          DM::EVENT_DRIVER_UI_MOVE_DOWN,
                                         DM::EVENT_CBW_COLOR_CHANGE,           DM::EVENT_DRIVER_UI_POPUP_PROPERTY_SHEET_CANCEL};
// These are the four components of the sentence being built or edited. A change of one arrives in
// processFeatureChange as its leaf feature.
const int kaiNlObserved[] = {DM::FEAT_PRIV_NL_COLORS, DM::FEAT_PRIV_NL_MODIFIER,
                             DM::FEAT_PRIV_NL_MAGNITUDE, DM::FEAT_PRIV_NL_ADJUSTMENT};

// The stored string's components, split at every colon (empty ones count).
std::vector<CXString> NlSplit(const CXString& kcs) {
  // Starting with one empty component keeps v.back() valid and makes an empty string yield one
  // component. "dark:red colors:more:bright" gives four, and ":red colors:more:bright" also gives
  // four, the first of them empty.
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
  // The row is computed, not searched, so the colour values must be consecutive and the phrase
  // table must follow their order, which differs from that of s_aoColorTable. By the numbers
  // beside the table, red is 10512 - 10503 = row 9.
  const int kiRow = static_cast<int>(eColor) - DM::VAL_PRIV_NL_COLORS_COLORS;
  // Column 0 is the colour without a modifier. The modifiers follow in the order of their values,
  // starting with "all colors except" in column 1, so the five modifiers and the plain colour fill
  // the six columns.
  const int kiColumn =
      eModifier == DM::VAL_UNSPECIFIED ? 0 : static_cast<int>(eModifier) - DM::VAL_PRIV_NL_MODIFIER_ALL_COLORS_EXCEPT + 1;
  if (kiRow < 0 || kiRow >= UINaturalLanguageListMolecule::kiColorRows || kiColumn < 0 || kiColumn >= 6) return nullptr;
  return &UINaturalLanguageListMolecule::s_aaoColorPhraseTable[kiRow][kiColumn];
}

}  // namespace

// The keywords of these tables are what the stored string holds. Changing one makes sentences
// stored earlier fail the lookup, and a colon inside one would be split by NlSplit. The text ids
// are 0 here and in the colour table because a colour and its modifier are worded together by the
// phrase table; do not pass these two tables to getSummaryString or getMenuString.
const UICBWComponentEntry UINaturalLanguageListMolecule::s_aoModifierTable[kiModifierRows] = {
    {DM::VAL_PRIV_NL_MODIFIER_LIGHT, 0, 0, u"light"},
    {DM::VAL_PRIV_NL_MODIFIER_MEDIUM, 0, 0, u"medium"},
    {DM::VAL_PRIV_NL_MODIFIER_DARK, 0, 0, u"dark"},
    {DM::VAL_PRIV_NL_MODIFIER_VERY_DARK, 0, 0, u"very-dark"},
    {DM::VAL_PRIV_NL_MODIFIER_ALL_COLORS_EXCEPT, 0, 0, u"all colors except"},
};

// This table is searched by value or keyword, so its order is free, unlike that of
// s_aaoColorPhraseTable. A keyword need not resemble the name of its value:
// VAL_PRIV_NL_COLORS_YELLOW_GREEN is stored as "foliage-green colors".
const UICBWComponentEntry UINaturalLanguageListMolecule::s_aoColorTable[kiColorRows] = {
    {DM::VAL_PRIV_NL_COLORS_RED, 0, 0, u"red colors"},
    {DM::VAL_PRIV_NL_COLORS_BLUE, 0, 0, u"blue colors"},
    {DM::VAL_PRIV_NL_COLORS_GREEN, 0, 0, u"green colors"},
    {DM::VAL_PRIV_NL_COLORS_GRAY, 0, 0, u"gray colors"},
    {DM::VAL_PRIV_NL_COLORS_PURPLE, 0, 0, u"purple colors"},
    {DM::VAL_PRIV_NL_COLORS_ORANGE, 0, 0, u"orange colors"},
    {DM::VAL_PRIV_NL_COLORS_CYAN, 0, 0, u"cyan colors"},
    {DM::VAL_PRIV_NL_COLORS_MAGENTA, 0, 0, u"magenta colors"},
    {DM::VAL_PRIV_NL_COLORS_YELLOW, 0, 0, u"yellow colors"},
    {DM::VAL_PRIV_NL_COLORS_BROWN, 0, 0, u"brown colors"},
    {DM::VAL_PRIV_NL_COLORS_PINK, 0, 0, u"pink colors"},
    {DM::VAL_PRIV_NL_COLORS_WHITE, 0, 0, u"white colors"},
    {DM::VAL_PRIV_NL_COLORS_BLACK, 0, 0, u"black colors"},
    {DM::VAL_PRIV_NL_COLORS_COLORS, 0, 0, u"colors"},
    {DM::VAL_PRIV_NL_COLORS_SKY_BLUE, 0, 0, u"sky-blue colors"},
    {DM::VAL_PRIV_NL_COLORS_SKIN, 0, 0, u"skin tone colors"},
    {DM::VAL_PRIV_NL_COLORS_YELLOW_GREEN, 0, 0, u"foliage-green colors"},
};

// Each row carries two text ids, one for the sentence and one for the menu, because the same
// strength may be worded differently in the two places.
const UICBWComponentEntry UINaturalLanguageListMolecule::s_aoStrengthTable[kiStrengthRows] = {
    {DM::VAL_PRIV_NL_MAGNITUDE_COMPLETELY, 1318, 1553, u"completely"},
    {DM::VAL_PRIV_NL_MAGNITUDE_A_LOT_MORE, 2031, 3411, u"a lot more"},
    {DM::VAL_PRIV_NL_MAGNITUDE_MORE, 492, 333, u"more"},
    {DM::VAL_PRIV_NL_MAGNITUDE_SLIGHTLY_MORE, 3229, 987, u"slightly more"},
    {DM::VAL_PRIV_NL_MAGNITUDE_SLIGHTLY_LESS, 2440, 3431, u"slightly less"},
    {DM::VAL_PRIV_NL_MAGNITUDE_LESS, 4272, 3685, u"less"},
    {DM::VAL_PRIV_NL_MAGNITUDE_A_LOT_LESS, 611, 3018, u"a lot less"},
};

const UICBWComponentEntry UINaturalLanguageListMolecule::s_aoAdjustmentTable[kiAdjustmentRows] = {
    {DM::VAL_PRIV_NL_ADJUSTMENT_BRIGHT, 4019, 778, u"bright"},        {DM::VAL_PRIV_NL_ADJUSTMENT_COLORFUL, 1649, 2701, u"colorful"},
    {DM::VAL_PRIV_NL_ADJUSTMENT_CONTRASTY, 3033, 893, u"contrasty"},  {DM::VAL_PRIV_NL_ADJUSTMENT_VIVID, 2846, 1830, u"vivid"},
    {DM::VAL_PRIV_NL_ADJUSTMENT_WARM, 2647, 1307, u"warm"},           {DM::VAL_PRIV_NL_ADJUSTMENT_COOL, 1760, 482, u"cool"},
    {DM::VAL_PRIV_NL_ADJUSTMENT_ZIPPY, 3547, 3145, u"zippy"},         {DM::VAL_PRIV_NL_ADJUSTMENT_FLAT, 508, 3788, u"flat"},
    {DM::VAL_PRIV_NL_ADJUSTMENT_SUNNY, 2950, 3669, u"sunny"},         {DM::VAL_PRIV_NL_ADJUSTMENT_HAZY, 561, 4174, u"hazy"},
    {DM::VAL_PRIV_NL_ADJUSTMENT_DARK, 3463, 3028, u"dark"},     {DM::VAL_PRIV_NL_ADJUSTMENT_LIGHT, 2131, 29, u"light"},
    {DM::VAL_PRIV_NL_ADJUSTMENT_RED, 2334, 1486, u"red"},       {DM::VAL_PRIV_NL_ADJUSTMENT_BLUE, 752, 4120, u"blue"},
    {DM::VAL_PRIV_NL_ADJUSTMENT_GREEN, 3538, 3443, u"green"},   {DM::VAL_PRIV_NL_ADJUSTMENT_GRAY, 3780, 170, u"gray"},
    {DM::VAL_PRIV_NL_ADJUSTMENT_PURPLE, 1016, 3350, u"purple"}, {DM::VAL_PRIV_NL_ADJUSTMENT_ORANGE, 1148, 2873, u"orange"},
    {DM::VAL_PRIV_NL_ADJUSTMENT_CYAN, 2430, 880, u"cyan"},      {DM::VAL_PRIV_NL_ADJUSTMENT_MAGENTA, 1658, 410, u"magenta"},
    {DM::VAL_PRIV_NL_ADJUSTMENT_YELLOW, 2771, 2744, u"yellow"}, {DM::VAL_PRIV_NL_ADJUSTMENT_BROWN, 1986, 820, u"brown"},
    {DM::VAL_PRIV_NL_ADJUSTMENT_PINK, 2066, 1085, u"pink"},     {DM::VAL_PRIV_NL_ADJUSTMENT_BLACK, 3856, 334, u"black"},
    {DM::VAL_PRIV_NL_ADJUSTMENT_WHITE, 663, 1991, u"white"},
};

// Each cell holds the button text and the sentence text of one colour with one modifier.
// NlPhraseCell indexes it directly, so a row or column that is moved or inserted gives other
// colours the wrong words without any assertion.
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

// An empty keyword is a normal case, such as a sentence without a modifier, and gives
// VAL_UNSPECIFIED quietly. An unknown keyword gives the same value but asserts first, so a damaged
// sentence can still be shown.
DM::tagValueEnum UINaturalLanguageListMolecule::getValueEnum(const UICBWComponentEntry* kpoTable, int iRows,
                                                             const CXString& kcsKeyword) {
  if (kcsKeyword.IsEmpty()) return DM::VAL_UNSPECIFIED;
  for (int i = 0; i < iRows; ++i) {
    if (kcsKeyword.Compare(kpoTable[i].pszKeyword) == 0) return kpoTable[i].eValue;
  }
  X_ASSERT((false), u"Unable to find value %s in data table!", static_cast<LPCWSTR>(kcsKeyword));
  return DM::VAL_UNSPECIFIED;
}

// This is the inverse of getValueEnum: an unspecified value becomes the empty keyword and reads
// back as unspecified. commitSentence builds the stored string from these keywords, which do not
// depend on the display language.
CXString UINaturalLanguageListMolecule::getStringForJobTicket(const UICBWComponentEntry* kpoTable, int iRows,
                                                              DM::tagValueEnum eValue) {
  if (eValue == DM::VAL_UNSPECIFIED) return CXString();
  for (int i = 0; i < iRows; ++i) {
    if (kpoTable[i].eValue == eValue) return CXString(kpoTable[i].pszKeyword);
  }
  X_ASSERT((false), u"Unable to find value %s in data table!", static_cast<LPCWSTR>(ValueId(eValue).GetDisplayString()));
  return CXString();
}

// Goes straight from the stored keyword to the display text, for sentences that are already in the
// list. An empty or unknown keyword gives an empty text, and only the unknown one asserts.
CXString UINaturalLanguageListMolecule::getSummaryString(const UICBWComponentEntry* kpoTable, int iRows,
                                                         const CXString& kcsKeyword) {
  if (kcsKeyword.IsEmpty()) return CXString();
  for (int i = 0; i < iRows; ++i) {
    if (kcsKeyword.Compare(kpoTable[i].pszKeyword) == 0) return NlText(kpoTable[i].uiPhraseTextId);
  }
  X_ASSERT((false), u"Unable to find value %s in data table!", static_cast<LPCWSTR>(kcsKeyword));
  return CXString();
}

// Serves the unfinished row, whose strength is still a model value and not a keyword. Unlike the
// keyword overload it has no quiet case for an unspecified value: the table has no such row, so it
// asserts and returns an empty text.
CXString UINaturalLanguageListMolecule::getSummaryString(DM::tagValueEnum eStrength) {
  for (const UICBWComponentEntry& kro : s_aoStrengthTable) {
    if (kro.eValue == eStrength) return NlText(kro.uiPhraseTextId);
  }
  X_ASSERT((false), u"Unable to find value %s in data table!", static_cast<LPCWSTR>(ValueId(eStrength).GetDisplayString()));
  return CXString();
}

// Unspecified means that nothing is chosen yet and gives an empty text without asserting.
CXString UINaturalLanguageListMolecule::getMenuString(const UICBWComponentEntry* kpoTable, int iRows,
                                                      DM::tagValueEnum eValue) {
  if (eValue == DM::VAL_UNSPECIFIED) return CXString();
  for (int i = 0; i < iRows; ++i) {
    if (kpoTable[i].eValue == eValue) return NlText(kpoTable[i].uiMenuTextId);
  }
  X_ASSERT((false), u"Unable to find value %d in data table!", static_cast<int>(eValue));
  return CXString();
}

// Gives the button wording of a colour, while getColorSentencePhrase gives the one used inside a
// sentence. Without a colour the modifier is ignored and the no-colour text is returned; a pair
// outside the table asserts and falls back to that same text.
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

// The stored order is modifier, colour, strength, adjustment. For ":red colors:more:bright" the
// modifier is unspecified, so the colour text comes from row 9, column 0 of the phrase table, and
// "more" and "bright" are looked up in their own tables.
CXString UINaturalLanguageListMolecule::BuildCBWSentence(const CXString& kcsStored, bool fLast) {
  std::vector<CXString> vAdjustmentComponents = NlSplit(kcsStored);
  X_ASSERT(( vAdjustmentComponents.size() == 4 ),
           u"Expecting 4 components to the Color by Words adjustment; instead, found %d",
           static_cast<int>(vAdjustmentComponents.size()));
  // Shown from what it holds: missing components count as empty, extra ones are not read.
  vAdjustmentComponents.resize(4);
  // Colour and modifier are resolved first because their text is one phrase chosen by both. The
  // sentence therefore has three parts although four components are stored.
  const DM::tagValueEnum keColor = getValueEnum(s_aoColorTable, kiColorRows, vAdjustmentComponents[1]);
  const DM::tagValueEnum keModifier = getValueEnum(s_aoModifierTable, kiModifierRows, vAdjustmentComponents[0]);
  const CXString kcsColor = getColorSentencePhrase(keColor, keModifier);
  const CXString kcsStrength = getSummaryString(s_aoStrengthTable, kiStrengthRows, vAdjustmentComponents[2]);
  const CXString kcsAdjustment = getSummaryString(s_aoAdjustmentTable, kiAdjustmentRows, vAdjustmentComponents[3]);
  return CXString::FormatString(NlText(fLast ? kuiNlLastSentenceFormat : kuiNlSentenceFormat),
                                static_cast<LPCWSTR>(kcsColor), static_cast<LPCWSTR>(kcsStrength),
                                static_cast<LPCWSTR>(kcsAdjustment));
}

// ---- the molecule ----------------------------------------------------------

namespace {
// Marks the molecule as busy until the scope is left, whichever return is taken. It resets the
// flag to false and does not restore an earlier value, so a nested scope would end the outer one
// early; both users test m_bBusy before they create one.
struct BusyScope {
  explicit BusyScope(bool& rf) : m_rf(rf) { m_rf = true; }
  ~BusyScope() { m_rf = false; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
  bool& m_rf;
};
}  // namespace

UINaturalLanguageListMolecule::UINaturalLanguageListMolecule(const _UIMoleculeInitStruct& krInit) : UIMolecule(krInit) {
  // The qualified call is needed because the base constructor cannot reach this class's override.
  // It sets the size and registers the two lasting events.
  UINaturalLanguageListMolecule::doConstruction();
}

// Only the registrations made by doConstruction are undone here. Those made by activate are undone
// by deactivate, which has to run before the molecule is destroyed.
UINaturalLanguageListMolecule::~UINaturalLanguageListMolecule() {
  if (m_pFeatureServices != nullptr) {
    for (DM::EventEnum e : {DM::EVENT_DRIVER_DEFAULT_ALL, DM::EVENT_DRIVER_UI_LOAD})
      m_pFeatureServices->UnregisterObserver(*this, EventId(e), DM::OBSERVER_PRIORITY_EVENT_PRIVILEGED);
  }
  delete m_pListControl;
  m_pListControl = nullptr;
  delete m_pInfoButton;
  m_pInfoButton = nullptr;
}

void UINaturalLanguageListMolecule::doConstruction() {
  m_size = SIZE{0, kiNlListHeight};
  // These stay registered for the molecule's life.
  if (m_pFeatureServices != nullptr) {
    for (DM::EventEnum e : {DM::EVENT_DRIVER_DEFAULT_ALL, DM::EVENT_DRIVER_UI_LOAD})
      m_pFeatureServices->RegisterObserver(*this, EventId(e), DM::OBSERVER_PRIORITY_EVENT_PRIVILEGED);
  }
}

// Static so that the composite with the component menus can ask the same question and exists
// exactly where the list does. The answer is 1 when the feature is supported and the current
// language has colour by words, and 0 otherwise, also without feature services.
int UINaturalLanguageListMolecule::needsToExistForColorByWords(DataModelFeatureServices* pFeatureServices) {
  if (pFeatureServices == nullptr ||
      !pFeatureServices->IsFeatureSupported(NlAt(DM::FEAT_NATURAL_LANGUAGE_ADJUSTMENT_COL), true))
    return 0;
  return UINaturalLanguageColorHandler::isColorByWordsLanguage(TextResourceLoader::GetCurrentLanguage()) ? 1 : 0;
}

int UINaturalLanguageListMolecule::needsToExist() { return needsToExistForColorByWords(m_pFeatureServices); }

void UINaturalLanguageListMolecule::collectReachableTargets(SetOfSettingIds& roFeatures) {
  roFeatures.InsertSetting(NlAt(DM::FEAT_NATURAL_LANGUAGE_ADJUSTMENT_COL));
  roFeatures.InsertSetting(NlListId());
}

// The box is created at the location and width known by now, so both should be set before.
// fillList comes before startNewSentence because the latter counts the rows to decide whether to
// listen.
void UINaturalLanguageListMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT, UIToolTips* pToolTips) {
  m_pToolTips = pToolTips;
  const int kiId = m_pControlIdGenerator != nullptr ? m_pControlIdGenerator->getBaseControlId(2, 80, -1, -1) : 80;
  m_pListControl = new UIListBoxControl(hwndParent, kiId, *m_pServices, hFont, m_location,
                                        SIZE{m_width, kiNlListHeight}, false, 256, true);
  fillList();
  startNewSentence();
}

void UINaturalLanguageListMolecule::setLocation(POINT ptLocation) {
  // The controls are moved by a distance, not to a place, so the offset must be taken before
  // m_location is overwritten. A move from (10, 20) to (15, 50) shifts them by (5, 30).
  const POINT kptOffset{ptLocation.x - m_location.x, ptLocation.y - m_location.y};
  m_location = ptLocation;
  if (m_pListControl != nullptr) m_pListControl->move(kptOffset, false);
  if (m_pInfoButton != nullptr) m_pInfoButton->move(kptOffset, false);
}

// Records the wanted visibility as well as applying it. activate starts from the recorded
// m_bVisible and calls showControls directly, so a feature that is hidden for the moment does not
// overwrite the wish.
void UINaturalLanguageListMolecule::setShow(bool fShow) {
  m_bVisible = fShow;
  m_bShown = fShow;
  showControls(fShow);
}

void UINaturalLanguageListMolecule::showControls(bool fShow) {
  if (m_pListControl != nullptr) {
    m_pListControl->setShow(fShow);
    if (fShow) InvalidateRect(m_pListControl->getHwnd(), nullptr, TRUE);
  }
  if (m_pInfoButton != nullptr) m_pInfoButton->setShow(fShow);
}

// Pairs with deactivate: an event, feature or priority added here must be added there as well.
// Registration comes before the display, which stays off when the list's capabilities are
// interpreted as hidden.
void UINaturalLanguageListMolecule::activate() {
  if (m_pFeatureServices == nullptr) return;
  for (DM::EventEnum e : kaeNlEditEvents)
    m_pFeatureServices->RegisterObserver(*this, EventId(e), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  m_pFeatureServices->RegisterObserver(*this, EventId(DM::EVENT_DRIVER_UI_DEFAULT), DM::OBSERVER_PRIORITY_EVENT_DELAYED);
  const SettingsInstanceId koCurrent(DM::SETTINGS_CURRENT);
  m_pFeatureServices->RegisterObserver(*this, koCurrent, NlListId(), DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  for (int i : kaiNlObserved)
    m_pFeatureServices->RegisterObserver(*this, koCurrent, NlAt(i), DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  bool fShow = m_bVisible;
  OdqUniquePtr<FeatureRef> apoList =
      m_pFeatureServices->GetFeature(NlAt(DM::FEAT_NATURAL_LANGUAGE_ADJUSTMENT_COL));
  OdqUniquePtr<CapabilitiesNode> apoCaps = apoList ? apoList->GetCapabilities() : nullptr;
  if (apoCaps && apoCaps->GetInterpretedState().IsHidden()) fShow = false;
  showControls(fShow);
}

void UINaturalLanguageListMolecule::deactivate() {
  if (m_pFeatureServices == nullptr) return;
  for (DM::EventEnum e : kaeNlEditEvents)
    m_pFeatureServices->UnregisterObserver(*this, EventId(e), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  m_pFeatureServices->UnregisterObserver(*this, EventId(DM::EVENT_DRIVER_UI_DEFAULT), DM::OBSERVER_PRIORITY_EVENT_DELAYED);
  const SettingsInstanceId koCurrent(DM::SETTINGS_CURRENT);
  m_pFeatureServices->UnregisterObserver(*this, koCurrent, NlListId(), DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  for (int i : kaiNlObserved)
    m_pFeatureServices->UnregisterObserver(*this, koCurrent, NlAt(i), DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
}

// A command from the list box is consumed whatever its notification code, but only a changed
// selection has an effect. Messages from other controls go to the base.
bool UINaturalLanguageListMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  if (krMessage.message == WM_COMMAND && m_pListControl != nullptr &&
      static_cast<int>(LOWORD(krMessage.wParam)) == m_pListControl->getId()) {
    if (HIWORD(krMessage.wParam) == LBN_SELCHANGE) {
      const int kiRow = m_pListControl->getCurrentSelection(true);
      // No row is selected in the box any more, so the last known row is selected again.
      if (kiRow < 0) {
        selectAndRedraw(m_lSelectedItemIndex);
      } else if (kiRow != m_lSelectedItemIndex && !m_bBusy) {
        // Loading the clicked sentence writes the component features, and the busy scope keeps
        // those changes from coming back as the user's edits. The index is set before
        // enterEditState because that method reads it.
        const BusyScope koBusy(m_bBusy);
        m_lSelectedItemIndex = kiRow;
        enterEditState();
        updateButtonStates();
      }
    }
    return true;
  }
  return UIMolecule::handleMessage(krMessage);
}

// ---- model access ------------------------------------------------------------

ListOfValuesRef UINaturalLanguageListMolecule::sentenceList() const { return m_pFeatureServices->GetListOfValues(NlListId()); }

bool UINaturalLanguageListMolecule::listSpecified() const {
  OdqUniquePtr<FeatureRef> apo =
      m_pFeatureServices->GetFeature(NlAt(DM::FEAT_NATURAL_LANGUAGE_ADJUSTMENT_COL));
  return apo && apo->IsSpecified();
}

int UINaturalLanguageListMolecule::componentValue(int iFeature) const {
  return static_cast<int>(m_pFeatureServices->GetOptionFeature(NlAt(iFeature)).GetValue().GetValueEnum());
}

void UINaturalLanguageListMolecule::setComponent(int iFeature, int iValue) {
  m_pFeatureServices->GetOptionFeature(NlAt(iFeature)).SetValue(ValueId(static_cast<DM::tagValueEnum>(iValue)), true, false);
}

// The count is that of the box, so it includes an unfinished row and can differ from the number of
// stored sentences.
int UINaturalLanguageListMolecule::rowCount() const { return m_pListControl != nullptr ? m_pListControl->getCount() : 0; }

void UINaturalLanguageListMolecule::emptyList() {
  if (m_pListControl != nullptr) m_pListControl->clearOptions();
}

void UINaturalLanguageListMolecule::selectAndRedraw(long lRow) {
  if (m_pListControl == nullptr) return;
  m_pListControl->setCurrentSelection(static_cast<int>(lRow));
  InvalidateRect(m_pListControl->getHwnd(), nullptr, TRUE);
}

// ---- the editing cycle -----------------------------------------------------

int UINaturalLanguageListMolecule::startNewSentence() {
  // Listening stops before the components are cleared; otherwise each cleared component could be
  // taken for a choice of the user.
  m_bListening = false;
  m_iStep = 1;
  if (m_pFeatureServices != nullptr) {
    for (int i : {DM::FEAT_PRIV_NL_MODIFIER, DM::FEAT_PRIV_NL_COLORS,
                  DM::FEAT_PRIV_NL_MAGNITUDE, DM::FEAT_PRIV_NL_ADJUSTMENT})
      setComponent(i, DM::VAL_UNSPECIFIED);
  }
  if (m_pListControl != nullptr) m_pListControl->setCurrentSelection(-1);
  m_lSelectedItemIndex = -1;
  const int kiRows = rowCount();
  // Listening resumes only with at most kiNlMaxRows rows in the box. In the other case the
  // molecule stays deaf to notifications.
  if (kiRows <= kiNlMaxRows) m_bListening = true;
  return kiRows;
}

// Rebuilds the box from the stored list and inserts the unfinished row at m_lPendingRow, where -1
// means none. It does not restore the selection, so callers that keep one select the row again
// afterwards.
void UINaturalLanguageListMolecule::fillList() {
  if (m_pListControl == nullptr || m_pFeatureServices == nullptr) return;
  emptyList();
  const ListOfValuesRef koList = sentenceList();
  const long klItems = static_cast<long>(koList.GetNumItems());
  // Of a longer list just the first rows are shown. None of them is the real end of the list, so
  // none gets the closing format.
  if (klItems > kiNlMaxRows) {
    for (long l = 0; l < kiNlMaxRows; ++l)
      m_pListControl->addOption(BuildCBWSentence(koList, static_cast<unsigned int>(l), false));
  } else {
    for (long l = 0; l < klItems; ++l) {
      if (l == m_lPendingRow) addPendingRow();
      // The last stored sentence gets the closing format unless the unfinished row follows it.
      // With three stored sentences and m_lPendingRow 3, none of them closes the list; with
      // m_lPendingRow 1 the box shows sentence 0, the unfinished row, sentence 1 and then sentence
      // 2 in the closing format.
      const bool kfLast = l == klItems - 1 && m_lPendingRow != klItems;
      m_pListControl->addOption(BuildCBWSentence(koList, static_cast<unsigned int>(l), kfLast));
    }
  }
  // The count is stored before an unfinished row at the end is added, so that row is not part of
  // it.
  storeSentenceCount();
  if (klItems <= kiNlMaxRows && m_lPendingRow == klItems) addPendingRow();
}

// Words the sentence as far as it has been chosen: the colour in step 2, the colour and the
// strength in step 3. Without a colour there is nothing to show and no row is added.
void UINaturalLanguageListMolecule::addPendingRow() {
  const int kiColor = componentValue(DM::FEAT_PRIV_NL_COLORS);
  if (kiColor == DM::VAL_UNSPECIFIED) return;
  const CXString kcsColor =
      getColorSentencePhrase(static_cast<DM::tagValueEnum>(kiColor),
                             static_cast<DM::tagValueEnum>(componentValue(DM::FEAT_PRIV_NL_MODIFIER)));
  CXString cs;
  if (m_iStep == 2) {
    cs = CXString::FormatString(NlText(290), static_cast<LPCWSTR>(kcsColor));
  } else if (m_iStep == 3) {
    const CXString kcsStrength =
        getSummaryString(static_cast<DM::tagValueEnum>(componentValue(DM::FEAT_PRIV_NL_MAGNITUDE)));
    cs = CXString::FormatString(NlText(3738), static_cast<LPCWSTR>(kcsColor), static_cast<LPCWSTR>(kcsStrength));
  }
  m_pListControl->addOption(cs);
}

void UINaturalLanguageListMolecule::storeSentenceCount() {
  m_pFeatureServices->GetIntegerFeature(NlAt(DM::FEAT_PRIV_NL_CBWSENTENCE_COUNT)).SetValue(rowCount());
}

// Publishes the selection as private features. With three rows, row 0 can be deleted and moved
// down but not up, and row 2 can be moved up but not down; without a selection everything is off.
// The comparison uses box rows, so an unfinished row can be moved too.
void UINaturalLanguageListMolecule::updateButtonStates() {
  const bool kfSelected = m_lSelectedItemIndex >= 0;
  m_pFeatureServices->GetIntegerFeature(NlAt(DM::FEAT_PRIV_NL_SELECTION_COUNT))
      .SetValue(kfSelected ? 1 : 0);
  m_pFeatureServices->GetBooleanFeature(NlAt(DM::FEAT_PRIV_NL_DELETE_ENABLED)).SetValue(kfSelected);
  m_pFeatureServices->GetBooleanFeature(NlAt(DM::FEAT_PRIV_NL_MOVE_UP_ENABLED))
      .SetValue(kfSelected && m_lSelectedItemIndex != 0);
  m_pFeatureServices->GetBooleanFeature(NlAt(DM::FEAT_PRIV_NL_MOVE_DOWN_ENABLED))
      .SetValue(kfSelected && m_lSelectedItemIndex + 1 != rowCount());
}

// Stores the four current components as a new sentence at lPosition, or at the end when it is
// negative.
void UINaturalLanguageListMolecule::commitSentence(long lPosition) {
  CXString cs =
      getStringForJobTicket(s_aoModifierTable, kiModifierRows,
                            static_cast<DM::tagValueEnum>(componentValue(DM::FEAT_PRIV_NL_MODIFIER)));
  // The modifier was written without a colon, so each further component can put one in front of
  // itself. Red, more and bright without a modifier become ":red colors:more:bright"; the leading
  // colon must stay, because BuildCBWSentence finds the parts by position.
  for (const auto& kr : {std::pair<const UICBWComponentEntry*, std::pair<int, int>>{
                             s_aoColorTable, {kiColorRows, DM::FEAT_PRIV_NL_COLORS}},
                         {s_aoStrengthTable, {kiStrengthRows, DM::FEAT_PRIV_NL_MAGNITUDE}},
                         {s_aoAdjustmentTable, {kiAdjustmentRows, DM::FEAT_PRIV_NL_ADJUSTMENT}}}) {
    cs += u":";
    cs += getStringForJobTicket(kr.first, kr.second.first, static_cast<DM::tagValueEnum>(componentValue(kr.second.second)));
  }
  OdqUniquePtr<FeatureRef> apoList =
      m_pFeatureServices->GetFeature(NlAt(DM::FEAT_NATURAL_LANGUAGE_ADJUSTMENT_COL));
  if (apoList) apoList->SetIsSpecified(true, false);
  ListOfValuesRef oList = sentenceList();
  oList.CreateStringFeature().SetValue(cs);
  oList.SetIsSpecified(true, false);
  m_pFeatureServices->GetOptionFeature(NlAt(DM::FEAT_NATURAL_LANGUAGE_ADJUSTMENT_VERSION))
      .SetValue(CXString(u"1.0"), true);
  // Neighbours are swapped step by step so that the other sentences keep their order. With five
  // items and position 1, the new one goes from 4 to 3, 2 and 1.
  if (lPosition < 0) return;
  // The new item is last; it moves up to the position.
  for (long l = static_cast<long>(oList.GetNumItems()) - 1; l > lPosition; --l)
    oList.SwapItems(ListOfValuesItemId(static_cast<unsigned int>(l - 1)), ListOfValuesItemId(static_cast<unsigned int>(l)));
}

// Loads the selected sentence into the component features so that further choices change it, and
// gives up an unfinished row. Step 5 stays in force until a new sentence is started.
void UINaturalLanguageListMolecule::enterEditState() {
  m_iStep = 5;
  storeSentenceCount();
  long lEditItemIndex = m_lSelectedItemIndex;
  // Turns the box row into an index of the stored list. An unfinished row above the selection
  // counts as a box row but is not stored: with it at row 1, box row 3 is stored item 2.
  if (m_lPendingRow >= 0 && m_lPendingRow < lEditItemIndex) --lEditItemIndex;
  // The four writes below describe a sentence that already exists. If they were listened to in
  // step 5, each would store it again with some components still those of the previous sentence.
  m_bListening = false;
  const ListOfValuesRef koList = sentenceList();
  const long iTotalAdjustments = static_cast<long>(koList.GetNumItems());
  if (iTotalAdjustments > lEditItemIndex && lEditItemIndex >= 0) {
    CXString cs;
    koList.GetStringFeature(static_cast<unsigned int>(lEditItemIndex)).GetValue(cs, DM::E_UNSUPPORTED_AND_UNSPECIFIED_OK);
    std::vector<CXString> v = NlSplit(cs);
    // Missing components become empty and load as unspecified, so the four reads stay within the
    // vector.
    v.resize(4);
    setComponent(DM::FEAT_PRIV_NL_MODIFIER, getValueEnum(s_aoModifierTable, kiModifierRows, v[0]));
    setComponent(DM::FEAT_PRIV_NL_COLORS, getValueEnum(s_aoColorTable, kiColorRows, v[1]));
    setComponent(DM::FEAT_PRIV_NL_MAGNITUDE, getValueEnum(s_aoStrengthTable, kiStrengthRows, v[2]));
    setComponent(DM::FEAT_PRIV_NL_ADJUSTMENT, getValueEnum(s_aoAdjustmentTable, kiAdjustmentRows, v[3]));
  } else {
    X_ASSERT((iTotalAdjustments > lEditItemIndex && lEditItemIndex >= 0));
  }
  m_bListening = true;
  // The unfinished row must be forgotten before the refill, or fillList would try to insert it
  // again.
  m_lPendingRow = -1;
  fillList();
  if (lEditItemIndex >= 0) selectAndRedraw(m_lSelectedItemIndex);
  m_lSelectedItemIndex = lEditItemIndex;
}

// Replaces the selected sentence by deleting it and storing the current components at the same
// index. Of four sentences with row 1 selected, three remain, the new one is added as item 3 and
// commitSentence brings it back to 1.
void UINaturalLanguageListMolecule::processEdit() {
  if (!listSpecified()) return;
  if (m_lSelectedItemIndex < 0) {
    X_ASSERT((m_lSelectedItemIndex >= 0));
    return;
  }
  ListOfValuesRef oList = sentenceList();
  if (m_lSelectedItemIndex < static_cast<long>(oList.GetNumItems())) oList.DeleteItem(static_cast<unsigned int>(m_lSelectedItemIndex));
  commitSentence(m_lSelectedItemIndex);
  fillList();
  selectAndRedraw(m_lSelectedItemIndex);
}

// Moves the selected row and lets the selection follow it. The first row cannot move up; such a
// call asserts and changes nothing.
void UINaturalLanguageListMolecule::moveItemUp() {
  const long lItemCount = rowCount();
  if (!(m_lSelectedItemIndex > 0 && m_lSelectedItemIndex < lItemCount)) {
    X_ASSERT((m_lSelectedItemIndex > 0 && m_lSelectedItemIndex < lItemCount));
    return;
  }
  // In steps 2 and 3 the selected row is the unfinished one, which is not in the stored list, so
  // only its position changes. In step 5 there is no unfinished row and box rows equal stored
  // indices, which the swap relies on.
  if (m_iStep == 2 || m_iStep == 3) {
    --m_lPendingRow;
  } else {
    sentenceList().SwapItems(ListOfValuesItemId(static_cast<unsigned int>(m_lSelectedItemIndex - 1)),
                             ListOfValuesItemId(static_cast<unsigned int>(m_lSelectedItemIndex)));
  }
  fillList();
  --m_lSelectedItemIndex;
  selectAndRedraw(m_lSelectedItemIndex);
  updateButtonStates();
}

void UINaturalLanguageListMolecule::moveItemDown() {
  const long lItemCount = rowCount();
  // The last row has nothing below it to change places with. The count includes an unfinished row,
  // so a new sentence can be moved among the stored ones before it is complete.
  if (!(m_lSelectedItemIndex >= 0 && m_lSelectedItemIndex < lItemCount-1)) {
    X_ASSERT((m_lSelectedItemIndex >= 0 && m_lSelectedItemIndex < lItemCount-1));
    return;
  }
  if (m_iStep == 2 || m_iStep == 3) {
    ++m_lPendingRow;
  } else {
    sentenceList().SwapItems(ListOfValuesItemId(static_cast<unsigned int>(m_lSelectedItemIndex)),
                             ListOfValuesItemId(static_cast<unsigned int>(m_lSelectedItemIndex + 1)));
  }
  fillList();
  ++m_lSelectedItemIndex;
  selectAndRedraw(m_lSelectedItemIndex);
  updateButtonStates();
}

void UINaturalLanguageListMolecule::deleteItem() {
  if (m_lSelectedItemIndex < 0) {
    X_ASSERT((m_lSelectedItemIndex >= 0));
    return;
  }
  // The unfinished row has nothing stored to delete. Dropping its position and starting over is
  // enough, and the refill takes it out of the box.
  if (m_lSelectedItemIndex == m_lPendingRow) {
    m_lPendingRow = -1;
    startNewSentence();
    fillList();
  } else {
    ListOfValuesRef oList = sentenceList();
    if (m_lSelectedItemIndex < static_cast<long>(oList.GetNumItems()))
      oList.DeleteItem(static_cast<unsigned int>(m_lSelectedItemIndex));
    fillList();
    // With the last sentence gone, the feature is marked unspecified and a new sentence begins.
    // Otherwise editing goes on with the sentence that took the deleted one's place.
    if (rowCount() == 0) {
      OdqUniquePtr<FeatureRef> apoList =
          m_pFeatureServices->GetFeature(NlAt(DM::FEAT_NATURAL_LANGUAGE_ADJUSTMENT_COL));
      if (apoList) apoList->SetIsSpecified(false, false);
      startNewSentence();
    } else {
      // After the last row is deleted the index would point past the end. With three rows and row
      // 2 deleted, the selection becomes row 1.
      if (m_lSelectedItemIndex > rowCount() - 1) m_lSelectedItemIndex = rowCount() - 1;
      selectAndRedraw(m_lSelectedItemIndex);
      enterEditState();
    }
  }
  updateButtonStates();
}

// Redraws after a component of the unfinished row has changed; the selection has to be set again
// because the rows were rebuilt.
void UINaturalLanguageListMolecule::refill() {
  fillList();
  if (m_lSelectedItemIndex >= 0) selectAndRedraw(m_lSelectedItemIndex);
}

void UINaturalLanguageListMolecule::ProcessNotification(const INotification& kroNotification, unsigned int) {
  // The model delivers the changes of the molecule's own writes while it
  // works; they are the molecule's, not the user's.
  if (!m_bListening || m_bBusy || m_pFeatureServices == nullptr) return;
  const BusyScope koBusy(m_bBusy);
  // Events are commands and are finished here. Feature changes come in bundles and are handled
  // below.
  if (const auto* kpoEvent = dynamic_cast<const EventNotification*>(&kroNotification)) {
    switch (static_cast<int>(kpoEvent->GetEventId().GetEventEnum())) {
      case DM::EVENT_DRIVER_UI_CBW_NEW_SENTENCE:
        startNewSentence();
        updateButtonStates();
        break;
      case DM::EVENT_DRIVER_UI_CBW_REMOVE:
        deleteItem();
        break;
      case DM::EVENT_DRIVER_UI_MOVE_UP:
        moveItemUp();
        break;
      case DM::EVENT_DRIVER_UI_MOVE_DOWN:
        moveItemDown();
        break;
      case DM::EVENT_DRIVER_UI_DEFAULT:
        fillList();
        updateButtonStates();
        break;
      // This event and the default-all event can arrive before initialize has created the box,
      // since they are registered from construction on.
      case DM::EVENT_DRIVER_UI_LOAD:
        if (m_pListControl == nullptr) break;
        emptyList();
        storeSentenceCount();
        startNewSentence();
        updateButtonStates();
        break;
      case DM::EVENT_DRIVER_DEFAULT_ALL:
        if (m_pListControl == nullptr) break;
        emptyList();
        // Without this the next refill could still insert the unfinished row at its old place.
        m_lPendingRow = -1;
        startNewSentence();
        updateButtonStates();
        break;
      case DM::EVENT_DRIVER_UI_POPUP_PROPERTY_SHEET_CANCEL:
        // From here on notifications are dropped at the top of this method until listening is
        // turned on again.
        m_bListening = false;
        break;
      case DM::EVENT_CBW_COLOR_CHANGE:
        // The modifier is cleared while the busy scope holds, so this write does not count as a
        // choice of the user.
        setComponent(DM::FEAT_PRIV_NL_MODIFIER, DM::VAL_UNSPECIFIED);
        break;
      default:
        break;
    }
    return;
  }
  const auto* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpoBundle == nullptr) return;
  // The leaves are collected first because handling them writes to the model and can change the
  // stored list; the bundle has been read to its end by then. Changes of settings instances other
  // than the current one are skipped.
  std::vector<int> viLeaves;
  for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kpo = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kpo == nullptr || kpo->GetSettingsInstanceId().GetSettingsEnum() != DM::SETTINGS_CURRENT) continue;
    viLeaves.push_back(static_cast<int>(kpo->GetSettingIdWithContext().GetLeafFeatureEnum()));
  }
  for (int iLeaf : viLeaves) {
    if (!m_bListening) return;
    processFeatureChange(iLeaf);
  }
}

// Advances the editing cycle by one changed feature. Step 1 waits for a colour, step 2 has the
// colour, step 3 also the strength, step 4 lasts while the sentence is being stored, and in step 5
// a change rewrites the selected sentence. Components that come too early, such as an adjustment
// in step 2, are ignored.
void UINaturalLanguageListMolecule::processFeatureChange(int iLeaf) {
  if (m_pListControl == nullptr) return;
  switch (iLeaf) {
    case DM::FEAT_NATURAL_LANGUAGE_ADJUSTMENT_STRING:
    case DM::FEAT_NATURAL_LANGUAGE_ADJUSTMENT_COL:
      // The list was changed from elsewhere. The selection is kept while its row still exists and
      // dropped otherwise; an unspecified list clears the box only when it has no items.
      if (listSpecified()) {
        fillList();
        if (m_lSelectedItemIndex >= 0 && m_lSelectedItemIndex < rowCount()) {
          selectAndRedraw(m_lSelectedItemIndex);
        } else {
          m_lSelectedItemIndex = -1;
          selectAndRedraw(-1);
        }
        updateButtonStates();
      } else if (sentenceList().GetNumItems() == 0) {
        emptyList();
        m_lPendingRow = -1;
        m_lSelectedItemIndex = -1;
      }
      break;
    case DM::FEAT_PRIV_NL_COLORS:
      if (m_iStep == 1) {
        // An unspecified colour does not begin a sentence, so the cycle stays in step 1.
        if (componentValue(DM::FEAT_PRIV_NL_COLORS) == DM::VAL_UNSPECIFIED) break;
        m_iStep = 2;
        if (rowCount() <= kiNlMaxRows) addPendingRow();
        // The new row is the last one in the box. With three stored sentences it is row 3, equal
        // to the item count, which is the case in which fillList puts it after them.
        m_lPendingRow = m_lSelectedItemIndex = rowCount() - 1;
        selectAndRedraw(m_lSelectedItemIndex);
        updateButtonStates();
      } else if (m_iStep == 2 || m_iStep == 3) {
        // The modifier was chosen for the previous colour, so a new colour starts without one. The
        // busy scope keeps this write from causing a second refill.
        setComponent(DM::FEAT_PRIV_NL_MODIFIER, DM::VAL_UNSPECIFIED);
        refill();
      } else if (m_iStep == 5) {
        // The modifier must be cleared before processEdit, which stores the components as they are
        // at that moment.
        setComponent(DM::FEAT_PRIV_NL_MODIFIER, DM::VAL_UNSPECIFIED);
        processEdit();
      }
      break;
    case DM::FEAT_PRIV_NL_MODIFIER:
      if (m_iStep == 2 || m_iStep == 3) refill();
      else if (m_iStep == 5) processEdit();
      break;
    case DM::FEAT_PRIV_NL_MAGNITUDE:
      // The first strength completes step 2. A later one in step 3 just rewords the row.
      if (m_iStep == 2) {
        m_iStep = 3;
        refill();
      } else if (m_iStep == 3) {
        refill();
      } else if (m_iStep == 5) {
        processEdit();
      }
      break;
    case DM::FEAT_PRIV_NL_ADJUSTMENT:
      // The adjustment is the last component and makes the sentence complete.
      if (m_iStep == 3) {
        m_iStep = 4;
        // The rows above the unfinished one are all stored sentences, so its box row is also its
        // index in the stored list, even after it has been moved up or down.
        commitSentence(m_lSelectedItemIndex);
        // The sentence is now stored; if its unfinished row stayed set, the refill would add a row
        // for it a second time.
        m_lPendingRow = -1;
        fillList();
        storeSentenceCount();
        selectAndRedraw(m_lSelectedItemIndex);
        // The stored sentence stays selected, and further choices edit it instead of beginning
        // another one.
        m_iStep = 5;
      } else if (m_iStep == 5) {
        processEdit();
      }
      break;
    default:
      break;
  }
}
