/*
 * Turns the keyword and text pairs configured for a printer into typed setting entries, driven by
 * two tables built from row macros. GetConfiguredSettings gathers the raw items, merging two
 * sources for workflow type 2; MapItem then translates them one by one and records in a Seen
 * object which directory and cloud keywords turned up. AddLdapDefaults and AddCloudDefaults run
 * last because they read that record. Results collect in m_vResult, where a later entry with the
 * same key overwrites the earlier one, and FindConfiguredSetting searches that list. Initialize
 * has to come first, since without a data manager there is nothing to read.
 */
#include "CommonFeatureConfigMgr.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CommonConfigurationDataManager.h"
#include "DataModelIds.h"
#include "FeatureId.h"
#include "LDAPPhonebook.h"
#include "OrdanUtilities.h"
#include "SimpleFile.h"

namespace {

// Decides how an entry names its feature: NONE leaves the path empty, SELF puts the feature's own
// keyword in it, and PARENT writes parent/feature and sets the entry's feature to FEAT_ANY, so
// that the path identifies it.
enum class Path { NONE, SELF, PARENT };
// Chooses how MapItem turns the configured text into a value, and so which value member of the
// entry is filled. JOB_TYPE and DEVICE_COMMUNICATION also act beyond their own row: the one adds a
// list entry, the other sets a pair of entries together.
enum class Rule { VALUES, ENABLED, NOT_DISABLED, TEXT, TEXT32, FILE, NUMBER, ROUNDED, JOB_TYPE, PULLPRINT, NESTED,
                  DEVICE_COMMUNICATION };

// A keyword may own several rows, each producing an entry; iEntry tells them apart and links a row
// to its texts in kaValues. iOther is the value Lookup falls back on when the text is not listed
// there.
struct KeywordEntry {
  LPCWSTR pszKeyword;
  int iEntry, iScope, iFeature, iParent;
  Path ePath;
  int iKind;
  Rule eRule;
  int iOther;
};
struct KeywordValue {
  LPCWSTR pszKeyword;
  int iEntry;
  LPCWSTR pszText;
  int iValue;
};

// The order of the rows in the included list is the order in which MapItem creates the entries of
// a keyword.
const KeywordEntry kaEntries[] = {
#define ORDAN_CONFIG_KEYWORD_ROW(keyword, entry, scope, feature, parent, path, kind, rule, other) \
  {keyword, entry, scope, feature, parent, Path::path, kind, Rule::rule, other},
#include "CommonFeatureConfigKeywords.inc"
#undef ORDAN_CONFIG_KEYWORD_ROW
};
const KeywordValue kaValues[] = {
#define ORDAN_CONFIG_VALUE_ROW(keyword, entry, text, value) {keyword, entry, text, value},
#include "CommonFeatureConfigValues.inc"
#undef ORDAN_CONFIG_VALUE_ROW
};

// The four-character code of the pull-print product: the installable-option
// keywords apply only while the product identifier equals it.
const CXString kcsPullPrintProductCode(u"PLPR");
constexpr size_t kcchCommunityName = 32;
constexpr int kiDefaultCloudTimeout = 30;

bool Same(const CXString& krcs, LPCWSTR psz) { return CXString::CXStringEqualsCXString(krcs, CXString(psz)); }

// Any other behavior text, "Default" included, gives 0, which means not enforced.
int Enforcement(const CXString& krcsPolicy) {
  if (Same(krcsPolicy, u"EnforcedDefault")) return 1;
  if (Same(krcsPolicy, u"EnforcedSetting")) return 2;
  return 0;
}

// Returns the value of the first row that agrees in keyword, entry number and text. The compared
// length counts the terminator, so a keyword does not match a longer one that starts with it: for
// "LDAPPrinting" 13 characters are compared, and the 13th is 0 there but P in
// "LDAPPrintingPrompt".
DataModelIds::tagValueEnum Lookup(const KeywordEntry& kr, const CXString& krcsText, bool* pfListed = nullptr) {
  for (const KeywordValue& v : kaValues)
    if (std::char_traits<char16_t>::compare(v.pszKeyword, kr.pszKeyword,
                                            std::char_traits<char16_t>::length(kr.pszKeyword) + 1) == 0 &&
        v.iEntry == kr.iEntry && Same(krcsText, v.pszText)) {
      if (pfListed) *pfListed = true;
      return static_cast<DataModelIds::tagValueEnum>(v.iValue);
    }
  if (pfListed) *pfListed = false;
  return static_cast<DataModelIds::tagValueEnum>(kr.iOther);
}

// A configured number: digits after optional blanks and sign; anything else
// (or out of range) reads as 0, never as an error.
double ReadNumber(const CXString& krcsText) {
  std::string str;
  for (int i = 0; i < krcsText.GetLength(); ++i) {
    const WCHAR ch = krcsText.GetLpcwstr()[i];
    // A character outside ASCII anywhere in the text makes the whole number 0, even after valid
    // digits.
    if (ch > 0x7F) return 0;
    str.push_back(static_cast<char>(ch));
  }
  char* pEnd = nullptr;
  const double d = std::strtod(str.c_str(), &pEnd);
  // strtod stops at the first character it cannot use, so "45 min" gives 45, while a text without
  // a leading number leaves pEnd at the start and gives 0. The range test keeps the callers' casts
  // to int32_t defined.
  if (pEnd == str.c_str() || !std::isfinite(d) || d > 2147483647.0 || d < -2147483648.0) return 0;
  return d;
}

CXString Keyword(int iFeature) {
  return FeatureId(static_cast<DataModelIds::tagFeatureEnum>(iFeature)).GetUniqueName();
}

// The switch keyword LDAPPrinting is not in this list: Seen keeps it in a flag of its own, and
// AddLdapDefaults handles it apart.
bool IsLdapKeyword(const CXString& krcs) {
  for (LPCWSTR psz : {u"LDAPPrintingAuthentication", u"LDAPPrintingPrompt", u"LDAPPrintingExpiration",
                      u"LDAPPrimaryHost", u"LDAPPrimaryPort", u"LDAPSecondaryHost", u"LDAPSecondaryPort", u"LDAPRoot",
                      u"LDAPReturn", u"LDAPSearch"})
    if (Same(krcs, psz)) return true;
  return false;
}

}  // namespace

// What one pass over the items has met so far. MapItem fills it and the two default steps read it,
// so it is complete only after the last item.
struct CommonFeatureConfigMgr::Seen {
  bool fJobTypeList = false;
  bool fLdapPrinting = false;
  std::vector<CXString> vcsLdap;
  bool fCloudPrinting = false, fCloudEnabled = false, fUrl = false, fCompany = false, fTimeout = false;
  bool Has(LPCWSTR psz) const {
    for (const CXString& krcs : vcsLdap)
      if (Same(krcs, psz)) return true;
    return false;
  }
};

CommonFeatureConfigMgr::CommonFeatureConfigMgr() : m_iWorkflowType(0), m_hPrinter(nullptr) {}

// Defined here, where the data manager and the phone book are included: the header only
// forward-declares them, and unique_ptr needs the complete types to delete them.
CommonFeatureConfigMgr::~CommonFeatureConfigMgr() = default;

void CommonFeatureConfigMgr::Initialize(HANDLE hPrinter, const CXString& krcsModelName,
                                        const CXString& krcsPrinterName, int iWorkflowType) {
  m_poConfigDataManager = std::make_unique<CommonConfigurationDataManager>();
  m_csModelName = krcsModelName;
  m_csPrinterName = krcsPrinterName;
  m_iWorkflowType = iWorkflowType;
  m_hPrinter = hPrinter;
  // Made when a directory default first asks for a port: most printers'
  // configurations name no directory, and the book looks at the user's
  // folder and the registry as it is made.
  m_poPhonebook.reset();
}

LDAPPhonebook* CommonFeatureConfigMgr::Phonebook() {
  if (!m_poPhonebook && m_poConfigDataManager)
    m_poPhonebook = std::make_unique<LDAPPhonebook>(m_hPrinter, m_csPrinterName);
  return m_poPhonebook.get();
}

bool CommonFeatureConfigMgr::GetConfiguredSettings(std::vector<ConfigSettingEntry>& rvEntries) {
  // A list once computed is handed out again as a copy. An empty one does not count as computed,
  // so the next call maps the items anew.
  if (!m_vResult.empty()) {
    rvEntries = m_vResult;
    return true;
  }
  if (!m_poConfigDataManager) return false;
  if (m_iWorkflowType == 2) {
    if (m_vItems.empty()) m_poConfigDataManager->GetRvlConfigurationSettings1(m_vItems, m_csPrinterName);
    // Without Rvl items the common ones go straight into m_vItems and no merge is needed;
    // otherwise they wait in m_vSecondItems for the loop below.
    std::vector<ConfigDataStruct>& rvCommon = m_vItems.empty() ? m_vItems : m_vSecondItems;
    m_poConfigDataManager->GetCommonConfigurationSettings1(rvCommon, m_csModelName, m_csPrinterName, true);
    if (m_vItems.empty() && m_vSecondItems.empty()) return false;
    for (const ConfigDataStruct& kroItem : m_vSecondItems) {
      bool fFound = false;
      for (ConfigDataStruct& roItem : m_vItems) {
        if (!CXString::CXStringEqualsCXString(roItem.featureName, kroItem.featureName)) continue;
        fFound = true;
        // A common item whose behavior is "Default" leaves the Rvl setting in force; with another
        // behavior it takes over value, behavior and source flag.
        if (!Same(kroItem.behavior, u"Default")) {
          roItem.settingName = kroItem.settingName;
          roItem.behavior = kroItem.behavior;
          roItem.isCommonConfiguration = kroItem.isCommonConfiguration;
        }
        break;
      }
      // An item without a counterpart is added whatever its behavior. Later common items of the
      // same name then find it and merge into it.
      if (!fFound) m_vItems.push_back(kroItem);
    }
    m_vSecondItems.clear();
  } else {
    if (m_vItems.empty())
      m_poConfigDataManager->GetCommonConfigurationSettings1(m_vItems, m_csModelName, m_csPrinterName, true);
    if (m_vItems.empty()) return false;
  }
  Seen oSeen;
  // All items are mapped before defaults are added, because a keyword may still turn up in the
  // last item.
  for (const ConfigDataStruct& kroItem : m_vItems) MapItem(kroItem, oSeen);
  AddLdapDefaults(oSeen);
  AddCloudDefaults(oSeen);
  rvEntries = m_vResult;
  return true;
}

bool CommonFeatureConfigMgr::FindConfiguredSetting(DataModelIds::tagFeatureEnum eFeature,
                                                   ConfigSettingEntry& roEntry) const {
  for (const ConfigSettingEntry& kro : m_vResult) {
    // List order decides when both sources have an entry for the feature. Entries of PARENT rows
    // carry FEAT_ANY and are not found under their own feature.
    if (kro.m_eFeature != eFeature) continue;
    roEntry.m_eFeature = kro.m_eFeature;
    roEntry.m_iValueKind = kro.m_iValueKind;
    roEntry.m_eValue = kro.m_eValue;
    roEntry.m_iEnforcement = kro.m_iEnforcement;
    roEntry.m_csStringValue = kro.m_csStringValue;
    roEntry.m_fBooleanValue = kro.m_fBooleanValue;
    return true;
  }
  return false;
}

void CommonFeatureConfigMgr::MapItem(const ConfigDataStruct& kroItem, Seen& roSeen) {
  const CXString& krcsName = kroItem.featureName;
  const CXString& krcsValue = kroItem.settingName;
  // The keywords are noted before any row is evaluated, so an item that yields no entry in the end
  // still counts as configured for the default steps.
  if (Same(krcsName, u"LDAPPrinting")) roSeen.fLdapPrinting = true;
  if (IsLdapKeyword(krcsName)) roSeen.vcsLdap.push_back(krcsName);
  if (Same(krcsName, u"CloudPrinting")) {
    roSeen.fCloudPrinting = true;
    roSeen.fCloudEnabled = Same(krcsValue, u"Enabled");
  }
  roSeen.fUrl |= Same(krcsName, u"CommonLoginServicesURL") != 0;
  roSeen.fCompany |= Same(krcsName, u"CompanyCode") != 0;
  roSeen.fTimeout |= Same(krcsName, u"CloudTimeout") != 0;

  // Entries are held back here until all rows are done; the early returns below therefore drop the
  // whole item, not just one row.
  std::vector<ConfigSettingEntry> vNew;
  bool fDeviceCommunication = false;
  for (const KeywordEntry& kr : kaEntries) {
    if (!Same(krcsName, kr.pszKeyword)) continue;
    if (kr.eRule == Rule::PULLPRINT && !CXString::CXStringEqualsCXString(m_csProductIdentifier, kcsPullPrintProductCode))
      return;
    ConfigSettingEntry o;
    o.m_bySource = kroItem.isCommonConfiguration ? 1 : 0;
    o.m_iScope = kr.iScope;
    o.m_eFeature = static_cast<DataModelIds::tagFeatureEnum>(kr.iFeature);
    o.m_iValueKind = kr.iKind;
    o.m_iEnforcement = Enforcement(kroItem.behavior);
    if (kr.ePath == Path::SELF) o.m_csPath = Keyword(kr.iFeature);
    if (kr.ePath == Path::PARENT) {
      o.m_csPath = Keyword(kr.iParent) + CXString(u"/") + Keyword(kr.iFeature);
      o.m_eFeature = DataModelIds::FEAT_ANY;
    }
    switch (kr.eRule) {
      case Rule::VALUES:
      case Rule::DEVICE_COMMUNICATION:
        o.m_eValue = Lookup(kr, krcsValue);
        break;
      case Rule::PULLPRINT:
      case Rule::NESTED:
        o.m_eValue = Lookup(kr, krcsValue);
        o.m_fNested = 1;
        o.m_oSettingIdentifier = SettingIdentifier(static_cast<DataModelIds::tagFeatureEnum>(kr.iParent),
                                                   static_cast<DataModelIds::tagFeatureEnum>(kr.iFeature));
        break;
      case Rule::ENABLED:
      case Rule::JOB_TYPE:
        o.m_fBooleanValue = Same(krcsValue, u"Enabled") ? 1 : 0;
        break;
      case Rule::NOT_DISABLED:
        o.m_fBooleanValue = Same(krcsValue, u"Disabled") ? 0 : 1;
        break;
      case Rule::TEXT:
        o.m_csStringValue = krcsValue;
        break;
      case Rule::TEXT32:
        o.m_csStringValue = krcsValue.Left(static_cast<int>(kcchCommunityName));
        break;
      case Rule::FILE:
        o.m_csStringValue = OrdanUtilities::ResolveEnvironmentVariables(krcsValue);
        // A configured file that does not exist voids the item; no entry with a dead path is
        // produced.
        if (!SimpleFile::DoesFileExist(o.m_csStringValue)) return;
        break;
      case Rule::NUMBER:
        o.m_iIntegerValue = static_cast<int32_t>(ReadNumber(krcsValue));
        break;
      case Rule::ROUNDED:
        // Rounds to the nearest whole number, with exact halves going down: 2.5 becomes 2.999999
        // and then 2, while 2.6 becomes 3.099999 and then 3.
        o.m_iIntegerValue = static_cast<int32_t>(std::floor(ReadNumber(krcsValue) + 0.499999));
        break;
    }
    fDeviceCommunication |= kr.eRule == Rule::DEVICE_COMMUNICATION;
    // The first job type met in the whole pass also brings the list entry, switched on and placed
    // right after it. It copies the scope, kind, path and enforcement of that job type.
    if (kr.eRule == Rule::JOB_TYPE && !roSeen.fJobTypeList) {
      roSeen.fJobTypeList = true;
      ConfigSettingEntry oList = o;
      oList.m_eFeature = DataModelIds::FEAT_DEVICE_CONFIGURE_JOB_TYPE_LIST;
      oList.m_fBooleanValue = 1;
      vNew.push_back(o);
      vNew.push_back(oList);
      continue;
    }
    vNew.push_back(o);
  }
  // Both values depend on one text, so they are set once both entries exist. "DisableBiDi" gives
  // Off for both, "EnableNotification" gives On with Auto, and other texts give notification Off
  // with bidi Auto.
  if (fDeviceCommunication && vNew.size() == 2) {
    // Entry 0 is the notification, entry 1 the bidi communication.
    const bool fOff = Same(krcsValue, u"DisableBiDi");
    bool fListed = false;
    const KeywordEntry* pNotification = nullptr;
    const KeywordEntry* pBidi = nullptr;
    for (const KeywordEntry& kr : kaEntries)
      if (kr.eRule == Rule::DEVICE_COMMUNICATION) (kr.iEntry == 0 ? pNotification : pBidi) = &kr;
    vNew[0].m_eValue = Lookup(*pNotification, CXString(!fOff && Same(krcsValue, u"EnableNotification") ? u"On" : u"Off"),
                              &fListed);
    vNew[1].m_eValue = Lookup(*pBidi, CXString(fOff ? u"Off" : u"Auto"), &fListed);
    // With bidi in use its entry goes ahead of the notification; when it is turned off, the
    // notification stays first.
    if (!fOff) std::swap(vNew[0], vNew[1]);
  }
  for (const ConfigSettingEntry& kro : vNew) {
    if (kro.m_fNested) AddConfigSettingOptionEntry(kro);
    else AddConfigSettingEntry(kro);
  }
}

// Replaces an entry with the same source, feature and path in place, so the last one wins but
// keeps the position of the first. The path has to be part of the key because entries addressed by
// path share FEAT_ANY.
void CommonFeatureConfigMgr::AddConfigSettingEntry(const ConfigSettingEntry& kroEntry) {
  for (ConfigSettingEntry& ro : m_vResult) {
    if (ro.m_fNested || ro.m_bySource != kroEntry.m_bySource || ro.m_eFeature != kroEntry.m_eFeature ||
        !CXString::CXStringEqualsCXString(ro.m_csPath, kroEntry.m_csPath))
      continue;
    ro = kroEntry;
    ro.m_fNested = 0;
    return;
  }
  m_vResult.push_back(kroEntry);
}

// Counterpart for nested entries, keyed by source, setting identifier and path. Scope and value
// kind are forced to a printer option, whatever the keyword row says.
void CommonFeatureConfigMgr::AddConfigSettingOptionEntry(const ConfigSettingEntry& kroEntry) {
  ConfigSettingEntry o = kroEntry;
  o.m_iScope = 2;
  o.m_iValueKind = 2;
  o.m_fBooleanValue = 0;
  o.m_fNested = 1;
  for (ConfigSettingEntry& ro : m_vResult) {
    if (!ro.m_fNested || ro.m_bySource != o.m_bySource || !(ro.m_oSettingIdentifier == o.m_oSettingIdentifier) ||
        !CXString::CXStringEqualsCXString(ro.m_csPath, o.m_csPath))
      continue;
    ro = o;
    return;
  }
  m_vResult.push_back(o);
}

void CommonFeatureConfigMgr::AddLdapDefaults(const Seen& kroSeen) {
  // Printers whose items name no directory keyword get no directory entries at all.
  if (!kroSeen.fLdapPrinting && kroSeen.vcsLdap.empty()) return;
  auto add = [](int iFeature, int iParent, int iKind) {
    ConfigSettingEntry o;
    o.m_iScope = 2;
    o.m_iValueKind = iKind;
    o.m_eFeature = static_cast<DataModelIds::tagFeatureEnum>(iFeature);
    if (iParent != 0) {
      o.m_csPath = Keyword(iParent) + CXString(u"/") + Keyword(iFeature);
      o.m_eFeature = DataModelIds::FEAT_ANY;
    }
    return o;
  };
  // Directory keywords without the LDAPPrinting switch mean that the switch is entered as off.
  if (!kroSeen.fLdapPrinting) {
    for (const KeywordEntry& kr : kaEntries)
      if (Same(CXString(kr.pszKeyword), u"LDAPPrinting")) {
        ConfigSettingEntry ro = add(kr.iFeature, 0, kr.iKind);
        ro.m_fBooleanValue = 0;
        AddConfigSettingEntry(ro);
      }
  }
  for (const KeywordEntry& kr : kaEntries) {
    const CXString csKeyword(kr.pszKeyword);
    if (!IsLdapKeyword(csKeyword)) continue;
    // With the switch configured, only the keywords that were not seen get a default. Without it
    // this test is skipped, and configured directory keywords receive defaults as well.
    if (kroSeen.fLdapPrinting && kroSeen.Has(kr.pszKeyword)) continue;
    ConfigSettingEntry ro = add(kr.iFeature, kr.ePath == Path::PARENT ? kr.iParent : 0, kr.iKind);
    if (kr.eRule == Rule::VALUES) ro.m_eValue = Lookup(kr, Same(csKeyword, u"LDAPPrintingPrompt") ? CXString(u"AuthenticationExpired")
                                                            : Same(csKeyword, u"LDAPPrintingExpiration") ? CXString(u"Never")
                                                                                                         : CXString(u"None"));
    const bool kfPrimaryPort = Same(csKeyword, u"LDAPPrimaryPort");
    if (kfPrimaryPort || Same(csKeyword, u"LDAPSecondaryPort")) {
      LDAPPhonebook* poPhonebook = Phonebook();
      ro.m_iIntegerValue = poPhonebook != nullptr ? poPhonebook->GetLDAPPort(0, kfPrimaryPort) : 0;
    }
    AddConfigSettingEntry(ro);
  }
}

void CommonFeatureConfigMgr::AddCloudDefaults(const Seen& kroSeen) {
  // Cloud printing counts as disabled only if its keyword was configured with something other than
  // "Enabled"; a missing keyword is not a disabled one.
  const bool fDisabled = kroSeen.fCloudPrinting && !kroSeen.fCloudEnabled;
  if (!fDisabled && !kroSeen.fUrl && !kroSeen.fCompany && !kroSeen.fTimeout) return;
  for (const KeywordEntry& kr : kaEntries) {
    const CXString csKeyword(kr.pszKeyword);
    const bool fUrl = Same(csKeyword, u"CommonLoginServicesURL"), fCompany = Same(csKeyword, u"CompanyCode"),
               fTimeout = Same(csKeyword, u"CloudTimeout");
    if (!fUrl && !fCompany && !fTimeout) continue;
    // Unless disabled, only the gaps are filled: a lone CompanyCode brings an empty URL and a
    // timeout of 30. When disabled, all three get their defaults.
    if (!fDisabled && ((fUrl && kroSeen.fUrl) || (fCompany && kroSeen.fCompany) || (fTimeout && kroSeen.fTimeout)))
      continue;
    ConfigSettingEntry o;
    o.m_iScope = 2;
    o.m_iValueKind = kr.iKind;
    o.m_eFeature = static_cast<DataModelIds::tagFeatureEnum>(kr.iFeature);
    if (fTimeout) o.m_iIntegerValue = kiDefaultCloudTimeout;
    AddConfigSettingEntry(o);
  }
}
