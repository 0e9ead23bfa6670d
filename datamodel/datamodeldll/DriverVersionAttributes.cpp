/*
 * Gathers a fixed block of facts about a driver, its printer and a job, and prints them in a
 * layout chosen by the kind of data. A block is filled from a settings instance or from a list of
 * attribute records; both ways leave a field at its initial value when the source has nothing for
 * it. Reading back from a list first sorts out the records the block needs by a feature table
 * shared by the whole file, and checks the rest only for identifiers held twice. The display text
 * is built when asked for, directly or through a message that keeps the block alive until then.
 */
#include "DriverVersionAttributes.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <typeinfo>
#include <utility>

#include "AttributeBytes.h"
#include "AttributeBytesCapabilityId.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesListIterator.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesRawListReader.h"
#include "AttributeId.h"
#include "CapabilityId.h"
#include "CurrentBuildDriverVersion.h"
#include "DriverVersion.h"
#include "ExecutionContextMessage.h"
#include "FeatureId.h"
#include "ListOfValuesSettingsReference.h"
#include "OrdanAssert.h"
#include "SettingId.h"
#include "SettingIdentifier.h"
#include "Settings.h"
#include "UtcTime.h"

namespace {

// One row of the feature table: a feature number, its keyword and the kinds of driver data that
// include it. A feature can belong to several kinds at once, which is why they are bits and not a
// number.
struct DriverVersionFeatureRow {
  int32_t iFeature;
  const char16_t* pszKeyword;
  uint32_t uiKinds;  // bit k for kind k
};

// Kinds 1 and 3 give binary 1010, that is 10. Being constexpr, it can be worked out while
// compiling; a kind must be from 0 to 31 to fit the 32 bits.
constexpr uint32_t KindBits(std::initializer_list<int> kinds) {
  uint32_t ui = 0;
  for (int k : kinds) ui |= 1u << k;
  return ui;
}

// The row macro expects its kinds in parentheses, so that their commas do not split them into
// further macro arguments. A row's (1, 3) placed after ORDAN_KINDS then turns into KindBits({1,
// 3}).
#define ORDAN_KINDS(...) KindBits({__VA_ARGS__})
#define ORDAN_DRIVER_VERSION_FEATURE_ROW(feature, keyword, kinds) {feature, keyword, ORDAN_KINDS kinds},
const DriverVersionFeatureRow kaoRows[] = {
#include "DriverVersionAttributeFeatures.inc"
};
#undef ORDAN_DRIVER_VERSION_FEATURE_ROW
#undef ORDAN_KINDS

// The table's kinds by feature number, made once from the table (the rows
// name distinct features): a settings list asks of each of its features.
const std::vector<uint32_t>& KindsByFeature() {
  // A function-level static is built on first use, and the language makes that a single time even
  // when threads arrive together. Afterwards the vector is only read.
  static const std::vector<uint32_t> s_vuiKinds = [] {
    // Starting from 0 gives the vector at least one entry. A largest feature number of 40 gives 41
    // entries, so the number itself is the index.
    int32_t iLargest = 0;
    for (const DriverVersionFeatureRow& kro : kaoRows) iLargest = std::max(iLargest, kro.iFeature);
    std::vector<uint32_t> vui(static_cast<size_t>(iLargest) + 1, 0);
    for (const DriverVersionFeatureRow& kro : kaoRows)
      if (kro.iFeature >= 0) vui[static_cast<size_t>(kro.iFeature)] |= kro.uiKinds;
    return vui;
  }();
  return s_vuiKinds;
}

// Answers by one index into the vector instead of a walk over the rows. Numbers taken from a list
// can be anything, so each bound is checked before use.
bool IsFeatureOfKind(int32_t iFeature, DriverVersionAttributes::KindOfDriverDataEnum eKind) {
  // A shift by 32 or more, or by a negative amount, is undefined on a 32-bit number. Kind 0 is
  // refused too and so matches no feature.
  if (eKind < 1 || eKind > 31) return false;
  const std::vector<uint32_t>& krvuiKinds = KindsByFeature();
  // Features with gaps in the table hold 0 in the vector and also end up as false, in the line
  // below.
  if (iFeature < 0 || static_cast<size_t>(iFeature) >= krvuiKinds.size()) return false;
  return (krvuiKinds[static_cast<size_t>(iFeature)] & (1u << eKind)) != 0;
}

template <class T>
std::unique_ptr<T> CopyOf(const std::unique_ptr<T>& krap) {
  // Makes a second object for the copy to own; null, meaning that the value is not present, stays
  // null.
  return krap ? std::make_unique<T>(*krap) : std::unique_ptr<T>();
}

template <class T>
T Optional(const std::unique_ptr<T>& krap, bool& rfPresent) {
  // The flag is what separates a stored zero from no value: both return 0 for an integer, but only
  // the stored one sets rfPresent to true.
  rfPresent = static_cast<bool>(krap);
  return krap ? *krap : T();
}

}  // namespace

DriverVersionAttributes::DriverVersionAttributes(KindOfDriverDataEnum eKindOfDriverData)
    : m_eKindOfDriverData(eKindOfDriverData) {}

// The optional fields start out null and the assignment operator then does the whole copy, so
// there is one list of fields to maintain instead of two.
DriverVersionAttributes::DriverVersionAttributes(const DriverVersionAttributes& kroOther)
    : m_eKindOfDriverData(kroOther.m_eKindOfDriverData) {
  *this = kroOther;
}

// Written by hand because the optional fields are held by std::unique_ptr, which cannot be copied.
// A field added to the class must be added here as well, or copies silently lose it.
DriverVersionAttributes& DriverVersionAttributes::operator=(const DriverVersionAttributes& kroOther) {
  if (this == &kroOther) return *this;
  m_eKindOfDriverData = kroOther.m_eKindOfDriverData;
  m_oDriverPdl = kroOther.m_oDriverPdl;
  m_oDriverInBox = kroOther.m_oDriverInBox;
  m_oDriverRenderer = kroOther.m_oDriverRenderer;
  m_oPrinterControllerFamily = kroOther.m_oPrinterControllerFamily;
  m_oPrinterCompaneyName = kroOther.m_oPrinterCompaneyName;
  m_oCreatorNameAttributes = kroOther.m_oCreatorNameAttributes;
  m_oCreatorNamePdl = kroOther.m_oCreatorNamePdl;
  m_csCreatorNameAttributesKeyword = kroOther.m_csCreatorNameAttributesKeyword;
  m_csCreatorNamePdlKeyword = kroOther.m_csCreatorNamePdlKeyword;
  m_oPrinterUri = kroOther.m_oPrinterUri;
  m_oOperationStatusCode = kroOther.m_oOperationStatusCode;
  m_oKmsfMimeType = kroOther.m_oKmsfMimeType;
  m_oDocumentFormat = kroOther.m_oDocumentFormat;
  m_oJobPasswordEncryption = kroOther.m_oJobPasswordEncryption;
  m_oWhichJobsOpAttr = kroOther.m_oWhichJobsOpAttr;
  m_oSaveContext = kroOther.m_oSaveContext;
  m_oOperationId = kroOther.m_oOperationId;
  m_csCreatorVersionAttributes = kroOther.m_csCreatorVersionAttributes;
  m_csCreatorVersionPdl = kroOther.m_csCreatorVersionPdl;
  m_csPrinterProductUID = kroOther.m_csPrinterProductUID;
  m_csPrinterModelId = kroOther.m_csPrinterModelId;
  m_csDriverUniqueFilenameChars = kroOther.m_csDriverUniqueFilenameChars;
  m_csPrinterName = kroOther.m_csPrinterName;
  m_csPrinterMakeAndModel = kroOther.m_csPrinterMakeAndModel;
  m_csJobOriginatingUserName = kroOther.m_csJobOriginatingUserName;
  m_csJobOriginatingUserDomain = kroOther.m_csJobOriginatingUserDomain;
  m_csSenderName = kroOther.m_csSenderName;
  m_csUserNameW = kroOther.m_csUserNameW;
  m_csUserDomain = kroOther.m_csUserDomain;
  m_voCbrApplicationsAsStrings = kroOther.m_voCbrApplicationsAsStrings;
  m_voCbrApplicationsAllButAsStrings = kroOther.m_voCbrApplicationsAllButAsStrings;
  m_vcsRequestedAttributesAsStrings = kroOther.m_vcsRequestedAttributesAsStrings;
  m_vcsUnsupportedRequestedAttributesAsStrings = kroOther.m_vcsUnsupportedRequestedAttributesAsStrings;
  // The shared pointers are copied, not the ids behind them, so both blocks refer to the same
  // AttributeId objects.
  m_vshpoRequestedAttributes = kroOther.m_vshpoRequestedAttributes;
  // From here on each field gets its own copy of the value, so changing or destroying one block
  // does not affect the other.
  m_apSaveLocationMailboxNumber = CopyOf(kroOther.m_apSaveLocationMailboxNumber);
  m_apJobLimitOpAttr = CopyOf(kroOther.m_apJobLimitOpAttr);
  m_apTimeZoneOffset = CopyOf(kroOther.m_apTimeZoneOffset);
  m_apPrinterModelVersion = CopyOf(kroOther.m_apPrinterModelVersion);
  m_apDevCapabilityPrintRatePpm = CopyOf(kroOther.m_apDevCapabilityPrintRatePpm);
  m_apJobPasswordSupplied = CopyOf(kroOther.m_apJobPasswordSupplied);
  m_apMyJobOpAttr = CopyOf(kroOther.m_apMyJobOpAttr);
  m_apDateTimeAtCreation = CopyOf(kroOther.m_apDateTimeAtCreation);
  m_apDriverVersion = CopyOf(kroOther.m_apDriverVersion);
  return *this;
}

// This getter and the ones after it return a value and set rfPresent in every call; when the flag
// is false the value is just a default-made one and carries no information.
int32_t DriverVersionAttributes::GetSaveLocationMailboxNumber(bool& rfPresent) const {
  return Optional(m_apSaveLocationMailboxNumber, rfPresent);
}
int32_t DriverVersionAttributes::GetJobLimitOpAttr(bool& rfPresent) const {
  return Optional(m_apJobLimitOpAttr, rfPresent);
}
int32_t DriverVersionAttributes::GetTimeZoneOffset(bool& rfPresent) const {
  return Optional(m_apTimeZoneOffset, rfPresent);
}
int32_t DriverVersionAttributes::GetPrinterModelVersion(bool& rfPresent) const {
  return Optional(m_apPrinterModelVersion, rfPresent);
}
int32_t DriverVersionAttributes::GetDevCapabilityPrintRatePpm(bool& rfPresent) const {
  return Optional(m_apDevCapabilityPrintRatePpm, rfPresent);
}
// Only the settings constructor fills this field, and only with true, so a missing value there
// means that no password was specified.
bool DriverVersionAttributes::GetJobPasswordSupplied(bool& rfPresent) const {
  return Optional(m_apJobPasswordSupplied, rfPresent);
}
bool DriverVersionAttributes::GetMyJobOpAttr(bool& rfPresent) const {
  return Optional(m_apMyJobOpAttr, rfPresent);
}
UtcTime DriverVersionAttributes::GetDateTimeAtCreation(bool& rfPresent) const {
  return Optional(m_apDateTimeAtCreation, rfPresent);
}
DriverVersion DriverVersionAttributes::GetDriverVersion(bool& rfPresent) const {
  return Optional(m_apDriverVersion, rfPresent);
}

DriverVersionAttributes::~DriverVersionAttributes() = default;

// Accepts top-level feature ids only. The type is tested first, so the feature number is asked
// only of an id that is a feature.
bool DriverVersionAttributes::IsDriverVersionAttributeFeature(const SettingId& kroSettingId,
                                                              KindOfDriverDataEnum eKind) {
  if (kroSettingId.GetAttributeIdType() != AttributeId::AIDTE_FEATURE) return false;
  return IsFeatureOfKind(kroSettingId.GetFeatureEnum(), eKind);
}

// Judges a whole path by its first component: a child inside a composite feature belongs to a kind
// when the outermost feature does, whatever the child itself is.
bool DriverVersionAttributes::IsDriverVersionAttributeFeatureOrChildOfOne(
    const SettingIdentifier& kroSettingId, KindOfDriverDataEnum eKind) {
  const SettingIdentifier::FeatIndexPairVector& krvPairs = kroSettingId.GetFeatIndexPairs();
  // A capability's only component names a capability, not a feature.
  if (krvPairs.empty() || (krvPairs.size() == 1 && kroSettingId.IsCapabilityIdentifier())) return false;
  return IsFeatureOfKind(krvPairs.front().first, eKind);
}

uint32_t DriverVersionAttributes::GetNumberOfDriverVersionAttributeFeatures() {
  return static_cast<uint32_t>(sizeof(kaoRows) / sizeof(kaoRows[0]));
}

// Together with the count this lets a caller walk the rows from 0 to count minus 1. A row past the
// end returns 0 and leaves the keyword pointer untouched. The keyword belongs to the table and is
// not to be freed; a caller that does not want it passes null.
int32_t DriverVersionAttributes::GetDriverVersionAttributeFeature(uint32_t uiRow,
                                                                  const char16_t** ppszKeyword) {
  if (uiRow >= GetNumberOfDriverVersionAttributeFeatures()) return 0;
  if (ppszKeyword != nullptr) *ppszKeyword = kaoRows[uiRow].pszKeyword;
  return kaoRows[uiRow].iFeature;
}

namespace {

namespace DM = DataModelIds;

// Top names a feature standing on its own, InContext the same kind of feature as a child of
// FEAT_CONTEXT. The two are different settings, so a reader given the wrong one finds nothing or
// something else.
SettingIdentifier Top(DM::tagFeatureEnum e) { return SettingIdentifier(e); }
SettingIdentifier InContext(DM::tagFeatureEnum e) { return SettingIdentifier(DM::FEAT_CONTEXT, e); }

// Reads into a local first, so whatever the call leaves there for a setting that is not specified
// does not reach the block's field.
void ReadOption(const Settings& kro, const SettingIdentifier& krsid, ValueId& roValue) {
  ValueId oRead;
  if (kro.GetOptionValue(krsid, oRead) == Settings::SSET_SPECIFIED) roValue = oRead;
}

void ReadString(const Settings& kro, const SettingIdentifier& krsid, CXString& rcs) {
  CXString csRead;
  if (kro.GetStringValue(krsid, csRead) == Settings::SSET_SPECIFIED) rcs = csRead;
}

// Null stands for not specified, so a specified 0 stays distinct from a missing value.
std::unique_ptr<int32_t> ReadInteger(const Settings& kro, DM::tagFeatureEnum eFeature) {
  int32_t i = 0;
  if (kro.GetIntegerValue(Top(eFeature), i) != Settings::SSET_SPECIFIED) return nullptr;
  return std::make_unique<int32_t>(i);
}

void ReadOptions(const Settings& kro, const SettingIdentifier& krsid, std::vector<ValueId>& rv) {
  Settings::SettingsStateEnum eState = Settings::SSET_NONEXISTENT;
  const ListOfValuesSettingsReference oList = kro.GetListOfOptions(krsid, eState);
  // Looser than the other readers: an unspecified list is accepted too, and only a list that does
  // not exist leaves the vector alone.
  if (eState == Settings::SSET_NONEXISTENT) return;
  oList.GetVectorOfValues(rv);
}

// A value number from outside counts only when the dictionary has it.
void ReadListOption(const AttributeBytesIndexedList& kro, DM::tagFeatureEnum eFeature, ValueId& roValue) {
  bool fFound = false;
  const LONG lValue = kro.GetOptionValue(AttributeBytesFeatureId(eFeature), &fFound);
  // A missing record and an explicit unspecified value are treated alike: the field keeps the
  // value it had.
  if (!fFound || lValue == DM::VAL_UNSPECIFIED) return;
  const DM::tagValueEnum eValue = static_cast<DM::tagValueEnum>(lValue);
  // The existence test comes before the ValueId is made from the number. A number the dictionary
  // does not know is dropped without a report, and the field then displays as unspecified.
  if (lValue > 0 && ValueId::DoesValueIdExist(eValue)) roValue = ValueId(eValue);
}

// A creator: a known value, or the keyword of a new one kept as text.
void ReadListCreator(const AttributeBytesIndexedList& kro, DM::tagFeatureEnum eFeature, ValueId& roValue,
                     CXString& rcsKeyword) {
  CXString csNewValue;
  bool fFound = false;
  // Two results come back at once: a value number, and the text of a value that was written as
  // new.
  const LONG lValue = kro.GetOptionValueOrNewId(AttributeBytesFeatureId(eFeature), csNewValue, &fFound);
  if (!fFound || lValue == DM::VAL_UNSPECIFIED) return;
  // Only the first dynamic number together with a text marks a new value. If either is missing,
  // the record is read like any ordinary option, with the same checks.
  if (lValue != DM::VAL_FIRST_DYNAMIC_ENUM_VALUE || csNewValue.IsEmpty()) {
    ReadListOption(kro, eFeature, roValue);
    return;
  }
  const FeatureId oFeature(eFeature);
  // A keyword written as new may be in this feature's dictionary by now, and then the real value
  // is used. Otherwise the value stays unspecified and the text is kept beside it, which is the
  // pair OptionText looks at.
  if (ValueId::DoesValueIdExist(oFeature, csNewValue))
    roValue = ValueId(oFeature, csNewValue);
  else
    rcsKeyword = csNewValue;
}

void ReadListString(const AttributeBytesIndexedList& kro, DM::tagFeatureEnum eFeature, CXString& rcs) {
  bool fFound = false;
  CXString csRead = kro.GetStringValue(AttributeBytesFeatureId(eFeature), &fFound);
  // A string that is found but empty is still taken; only a missing record leaves the field alone.
  if (fFound) rcs = csRead;
}

std::unique_ptr<int32_t> ReadListInteger(const AttributeBytesIndexedList& kro, DM::tagFeatureEnum eFeature) {
  bool fFound = false;
  const LONG l = kro.GetIntegerValue(AttributeBytesFeatureId(eFeature), &fFound);
  return fFound ? std::make_unique<int32_t>(l) : nullptr;
}

const char16_t kszUnspecified[] = u"<Unspecified>";

// Prefers the value, then the kept keyword, then the fixed unspecified text. Fields that have no
// keyword leave out the second argument and skip the middle step.
CXString OptionText(const ValueId& kroValue, const CXString& krcsKeyword = CXString()) {
  if (kroValue.GetValueEnum() == DM::VAL_UNSPECIFIED)
    return krcsKeyword.IsEmpty() ? CXString(kszUnspecified) : krcsKeyword;
  return kroValue.GetDumpDisplayString(true);
}

CXString NumberText(const std::unique_ptr<int32_t>& krap) {
  return krap ? CXString::FormatString(u"%ld", static_cast<LONG>(*krap)) : CXString(kszUnspecified);
}

// The format must hold exactly one %s. An empty string prints as nothing, so plain text fields
// show blank where options show the unspecified text.
CXString Format(const char16_t* pszFormat, const CXString& krcs) {
  return CXString::FormatString(pszFormat, krcs.GetLpcwstr());
}

// The format needs %ld followed by %s. A rate of 35 ends in "35"; a missing one ends in "0
// <Unspecified>", so that it is not taken for a real zero.
CXString RateText(const char16_t* pszFormat, const std::unique_ptr<int32_t>& krap) {
  return CXString::FormatString(pszFormat, static_cast<LONG>(krap ? *krap : 0), krap ? u"" : u" <Unspecified>");
}

// pszNone is used as it stands, pszCount must hold one %ld. Two applications X and Y with the
// count text of the CBRs layout give "Applications (2 apps):", a tab, then "X, Y".
CXString ApplicationsText(const char16_t* pszNone, const char16_t* pszCount, const std::vector<ValueId>& krv) {
  if (krv.empty()) return CXString(pszNone);
  CXString cs = CXString::FormatString(pszCount, static_cast<LONG>(krv.size()));
  for (size_t i = 0; i < krv.size(); ++i) {
    if (i != 0) cs += u", ";
    cs += OptionText(krv[i]);
  }
  return cs;
}

// Adds one line: a tab (two when indented), the fields, the line end.
void AddLine(CXString& rcs, std::initializer_list<const CXString*> fields, const char16_t* pszSeparator,
             bool fIndented = false) {
  // The fields come as pointers so that the list does not copy the strings. Fields A and B with
  // two tabs as separator give tab, A, two tabs, B, line end; the separator stands between fields
  // only.
  rcs += fIndented ? u"\t\t" : u"\t";
  bool fFirst = true;
  for (const CXString* kpcs : fields) {
    if (!fFirst) rcs += pszSeparator;
    rcs += *kpcs;
    fFirst = false;
  }
  rcs += u"\r\n";
}

// In a request for printer attributes these names each stand for a set of attributes, so they
// cannot be turned into one feature or capability id.
bool IsAttributeGroupName(const CXString& krcs) {
  return krcs.Compare(u"all") == 0 || krcs.Compare(u"job-template") == 0 ||
         krcs.Compare(u"printer-description") == 0;
}

}  // namespace

// Readers change a field only when the settings have something for it, so the initial values of
// the members are what an empty settings instance gives. The kind is taken from the caller and is
// not checked against the features read.
DriverVersionAttributes::DriverVersionAttributes(const Settings& kroSettings, KindOfDriverDataEnum eKindOfDriverData)
    : m_eKindOfDriverData(eKindOfDriverData) {
  const Settings& s = kroSettings;
  ReadOption(s, Top(DM::FEAT_DRIVER_PDL), m_oDriverPdl);
  ReadOption(s, Top(DM::FEAT_INBOX), m_oDriverInBox);
  ReadOption(s, Top(DM::FEAT_DRIVER_RENDERER), m_oDriverRenderer);
  ReadOption(s, Top(DM::FEAT_PRINTER_CONTROLLER_FAMILY), m_oPrinterControllerFamily);
  ReadOption(s, Top(DM::FEAT_PRINTER_COMPANY_NAME), m_oPrinterCompaneyName);
  ReadOption(s, Top(DM::FEAT_CREATOR_NAME_ATTRIBUTES), m_oCreatorNameAttributes);
  ReadOption(s, Top(DM::FEAT_CREATOR_NAME_PDL), m_oCreatorNamePdl);
  ReadString(s, Top(DM::FEAT_CREATOR_VERSION_ATTRIBUTES), m_csCreatorVersionAttributes);
  ReadString(s, Top(DM::FEAT_CREATOR_VERSION_PDL), m_csCreatorVersionPdl);
  ReadString(s, Top(DM::FEAT_PRINTER_PRODUCT_UID), m_csPrinterProductUID);
  ReadString(s, Top(DM::FEAT_PRINTER_MODEL_ID), m_csPrinterModelId);
  ReadString(s, Top(DM::FEAT_DRIVER_UNIQUE_FILENAME_CHARS), m_csDriverUniqueFilenameChars);
  ReadString(s, Top(DM::FEAT_PRINTER_NAME), m_csPrinterName);
  ReadOption(s, Top(DM::FEAT_PRINTER_URI), m_oPrinterUri);
  ReadString(s, Top(DM::FEAT_PRINTER_MAKE_AND_MODEL), m_csPrinterMakeAndModel);
  ReadString(s, Top(DM::FEAT_JOB_ORIGINATING_USER_NAME), m_csJobOriginatingUserName);
  ReadString(s, Top(DM::FEAT_JOB_ORIGINATING_USER_DOMAIN), m_csJobOriginatingUserDomain);
  ReadString(s, Top(DM::FEAT_REQUESTING_USER_NAME), m_csSenderName);
  ReadOption(s, Top(DM::FEAT_STATUS_CODE), m_oOperationStatusCode);
  ReadOption(s, Top(DM::FEAT_KMSF_MIME_TYPE), m_oKmsfMimeType);
  // User name and domain, like the two application lists after them, come from inside the context
  // feature; the job's originating user above is a separate top-level setting.
  ReadString(s, InContext(DM::FEAT_USER_NAME), m_csUserNameW);
  ReadString(s, InContext(DM::FEAT_USER_DOMAIN), m_csUserDomain);
  ReadOptions(s, InContext(DM::FEAT_APPLICATIONS), m_voCbrApplicationsAsStrings);
  ReadOptions(s, InContext(DM::FEAT_APPLICATIONS_ALL_BUT), m_voCbrApplicationsAllButAsStrings);
  ReadOption(s, Top(DM::FEAT_DOCUMENT_FORMAT), m_oDocumentFormat);
  ReadOption(s, Top(DM::FEAT_JOB_PASSWORD_ENCRYPTION), m_oJobPasswordEncryption);
  ReadOption(s, Top(DM::FEAT_WHICH_JOBS), m_oWhichJobsOpAttr);
  ReadOption(s, Top(DM::FEAT_SAVE_CONTEXT), m_oSaveContext);
  ReadOption(s, Top(DM::FEAT_OPERATION_ID), m_oOperationId);
  m_apSaveLocationMailboxNumber = ReadInteger(s, DM::FEAT_SAVE_LOCATION_MAILBOX_NUMBER);
  m_apJobLimitOpAttr = ReadInteger(s, DM::FEAT_LIMIT);
  // Only whether a password came; the password itself is not kept.
  if (s.IsSpecified(Top(DM::FEAT_JOB_PASSWORD))) m_apJobPasswordSupplied = std::make_unique<bool>(true);
  // A specified false is stored as false, while an unspecified setting leaves the pointer null;
  // the display tells the three cases apart.
  bool fMyJobs = false;
  if (s.GetBooleanValue(Top(DM::FEAT_MY_JOBS), fMyJobs) == Settings::SSET_SPECIFIED)
    m_apMyJobOpAttr = std::make_unique<bool>(fMyJobs);
  UtcTime oCreated;
  if (s.GetDateTimeValue(Top(DM::FEAT_DATE_TIME_AT_CREATION), oCreated) == Settings::SSET_SPECIFIED)
    m_apDateTimeAtCreation = std::make_unique<UtcTime>(oCreated);
  m_apTimeZoneOffset = ReadInteger(s, DM::FEAT_TIME_ZONE_OFFSET);
  m_apPrinterModelVersion = ReadInteger(s, DM::FEAT_PRINTER_MODEL_VERSION);
  m_apDevCapabilityPrintRatePpm = ReadInteger(s, DM::FEAT_DEVICE_PRINTRATEPPM);
  std::vector<CXString> vcs;
  if (s.GetListOfStringValues(Top(DM::FEAT_REQUESTED_ATTRIBUTES), vcs) == Settings::SSET_SPECIFIED)
    m_vcsRequestedAttributesAsStrings = vcs;
  // The vector serves for both lists, so the first list is dropped before the second is read.
  vcs.clear();
  if (s.GetListOfStringValues(Top(DM::FEAT_UNSUPPORTED_REQUESTED_ATTRIBUTES), vcs) ==
      Settings::SSET_SPECIFIED)
    m_vcsUnsupportedRequestedAttributesAsStrings = vcs;
  const std::unique_ptr<int32_t> apHigh = ReadInteger(s, DM::FEAT_DRIVER_VERSION_HIGH);
  const std::unique_ptr<int32_t> apLow = ReadInteger(s, DM::FEAT_DRIVER_VERSION_LOW);
  // The version is kept only when both halves are there. With a high part and no low part the
  // block has no version, and the display marks it as different from the running build.
  if (apHigh && apLow) m_apDriverVersion = std::make_unique<DriverVersion>(*apHigh, *apLow);
  // Has to come after both string lists have been read, since the ids are the requested names less
  // the unsupported ones.
  m_vshpoRequestedAttributes =
      ProcessRequestedAttributeStringsToGetIds(m_vcsRequestedAttributesAsStrings, m_vcsUnsupportedRequestedAttributesAsStrings);
}

// Reads a smaller set of fields than the settings constructor. Printer name, URI, make and model,
// user and job fields keep their initial values, and the layout for this kind leaves their lines
// out.
DriverVersionAttributes::DriverVersionAttributes(const AttributeBytesIndexedList& kroList)
    : m_eKindOfDriverData(KODD_ATTRIBUTE_BYTES_READ_BACK) {
  ReadListOption(kroList, DM::FEAT_DRIVER_PDL, m_oDriverPdl);
  ReadListOption(kroList, DM::FEAT_INBOX, m_oDriverInBox);
  ReadListOption(kroList, DM::FEAT_DRIVER_RENDERER, m_oDriverRenderer);
  ReadListOption(kroList, DM::FEAT_PRINTER_CONTROLLER_FAMILY, m_oPrinterControllerFamily);
  ReadListOption(kroList, DM::FEAT_PRINTER_COMPANY_NAME, m_oPrinterCompaneyName);
  ReadListCreator(kroList, DM::FEAT_CREATOR_NAME_ATTRIBUTES, m_oCreatorNameAttributes,
                  m_csCreatorNameAttributesKeyword);
  ReadListCreator(kroList, DM::FEAT_CREATOR_NAME_PDL, m_oCreatorNamePdl, m_csCreatorNamePdlKeyword);
  ReadListString(kroList, DM::FEAT_CREATOR_VERSION_ATTRIBUTES, m_csCreatorVersionAttributes);
  ReadListString(kroList, DM::FEAT_CREATOR_VERSION_PDL, m_csCreatorVersionPdl);
  ReadListString(kroList, DM::FEAT_PRINTER_PRODUCT_UID, m_csPrinterProductUID);
  ReadListString(kroList, DM::FEAT_PRINTER_MODEL_ID, m_csPrinterModelId);
  ReadListString(kroList, DM::FEAT_DRIVER_UNIQUE_FILENAME_CHARS, m_csDriverUniqueFilenameChars);
  m_apPrinterModelVersion = ReadListInteger(kroList, DM::FEAT_PRINTER_MODEL_VERSION);
  m_apDevCapabilityPrintRatePpm = ReadListInteger(kroList, DM::FEAT_DEVICE_PRINTRATEPPM);
  // Same rule as for settings: one half alone gives no version.
  const std::unique_ptr<int32_t> apHigh = ReadListInteger(kroList, DM::FEAT_DRIVER_VERSION_HIGH);
  const std::unique_ptr<int32_t> apLow = ReadListInteger(kroList, DM::FEAT_DRIVER_VERSION_LOW);
  if (apHigh && apLow) m_apDriverVersion = std::make_unique<DriverVersion>(*apHigh, *apLow);
}

// Works in three steps: read the records and keep the few that matter, look for an identifier held
// twice, then index the kept ones and build the block from that index. The full import of the list
// happens only when a duplicate was seen.
DriverVersionAttributes DriverVersionAttributes::ReadBackFrom(const AttributeBytesList& kroList) {
  // A settings list holds hundreds of features and capabilities the block
  // never reads: each record is read into one reused record and only the
  // block's features are kept, with the rare records of any other kind of
  // identifier, which the index judges as before. Every record is read
  // before any is indexed, as the whole list's index reads them.
  std::vector<AttributeBytes> voKept;
  // A feature or capability identifier as the index orders it: kind, then
  // its numbers.
  std::vector<std::array<LONG, 3>> valNumbered;
  std::unique_ptr<AttributeBytes> apoRecord;
  // Sorts one record: a feature outside the block leaves only its numbers, a capability likewise,
  // and a feature of the block or any other kind of identifier is copied to the kept ones.
  const auto Take = [&](const AttributeBytes& kroRecord) {
    const AttributeBytesId& kroId = kroRecord.GetAttributeBytesId();
    const AttributeBytesId::AttributeBytesIdEnum keKind = kroId.GetAttributeBytesIdType();
    if (keKind == AttributeBytesId::ABIDE_FEATURE) {
      const LONG klFeature = static_cast<const AttributeBytesFeatureId&>(kroId).GetFeatureId();
      // Noted before the test that may drop the record, so a duplicate is noticed among the
      // features the block does not read as well.
      valNumbered.push_back({LONG(keKind), klFeature, 0});
      if (!IsFeatureOfKind(klFeature, KODD_ATTRIBUTE_BYTES_READ_BACK)) return;
    } else if (keKind == AttributeBytesId::ABIDE_CAPABILITY) {
      const auto& kroCapability = static_cast<const AttributeBytesCapabilityId&>(kroId);
      // The capability type is part of the identity: one feature with two capability types gives
      // two different entries. The leading kind keeps feature 12 and a capability of feature 12
      // apart.
      valNumbered.push_back({LONG(keKind), kroCapability.GetFeatureId(), LONG(kroCapability.GetCapabilityTypeEnum())});
      return;
    }
    // This has to be a copy, because the next record is read into the same object.
    voKept.push_back(kroRecord);
  };
  // Compares the exact type, so a class derived from the raw list takes the general path below and
  // is read through its own functions. An exact match is also what makes the static_cast valid.
  if (typeid(kroList) == typeid(AttributeBytesRawList)) {
    // Read where the bytes lie: a capability, or a feature the block does
    // not read, is only its numbers; any record kept is read again as its
    // object.
    AttributeBytesRawListReader oReader(static_cast<const AttributeBytesRawList&>(kroList));
    AttributeBytesRawListReader::NumberedRecord oNumbers{};
    while (!oReader.IsAtEnd()) {
      // A copy of the reader that still stands at the start of this record. ReadNext moves the
      // other one on, and a record that is to be kept is then read again from here.
      AttributeBytesRawListReader oAt = oReader;
      // True means that only the numbers were filled in. On false the record object itself was
      // read, and Take below works on that object directly.
      if (oReader.ReadNext(oNumbers, apoRecord)) {
        if (oNumbers.bIdType == AttributeBytesId::ABIDE_CAPABILITY) {
          valNumbered.push_back(
              {LONG(AttributeBytesId::ABIDE_CAPABILITY), oNumbers.lId, LONG(oNumbers.sCapabilityType)});
          continue;
        }
        // A feature the block does read is not noted here, because Take notes it after the second
        // reading. Noting it in both places would make each such feature look like a duplicate.
        if (oNumbers.bIdType == AttributeBytesId::ABIDE_FEATURE &&
            !IsFeatureOfKind(oNumbers.lId, KODD_ATTRIBUTE_BYTES_READ_BACK)) {
          valNumbered.push_back({LONG(AttributeBytesId::ABIDE_FEATURE), oNumbers.lId, 0});
          continue;
        }
        oAt.ReadNextIntoRecord(apoRecord);
      }
      Take(*apoRecord);
    }
  } else {
    const std::unique_ptr<AttributeBytesListIterator> kapoIt = kroList.GetIterator();
    while (kroList.IsValid(*kapoIt)) {
      // The first record creates the object and the later ones are read into it, so a long list
      // does not need a new object for each record.
      if (!apoRecord)
        apoRecord = std::make_unique<AttributeBytes>(kroList.GetNextAttributeBytes(*kapoIt));
      else
        kroList.ReadNextAttributeBytes(*kapoIt, *apoRecord);
      Take(*apoRecord);
    }
  }
  // One of them held twice: the whole list's index refuses it, at the first
  // identifier held twice, in that record's words.
  std::sort(valNumbered.begin(), valNumbered.end());
  if (std::adjacent_find(valNumbered.begin(), valNumbered.end()) != valNumbered.end()) {
    // This index is thrown away. It is filled just to let the import refuse the list in its usual
    // way.
    AttributeBytesIndexedList oWhole;
    oWhole.ImportFromOtherList(kroList);
  }
  AttributeBytesIndexedList oKept;
  // Adding the records one by one also puts the other kinds of identifier, which were not noted as
  // numbers, through the index's own checks.
  for (const AttributeBytes& kroRecord : voKept) oKept.AddAttributeBytes(kroRecord);
  return DriverVersionAttributes(oKept);
}

// Turns names into ids in the order they were requested. A name requested twice gives two ids, as
// nothing here removes repeats.
std::vector<OdqSharedPtr<AttributeId>> DriverVersionAttributes::ProcessRequestedAttributeStringsToGetIds(
    const std::vector<CXString>& krvcsRequested, const std::vector<CXString>& krvcsUnsupported) {
  std::vector<OdqSharedPtr<AttributeId>> vshpo;
  for (const CXString& krcs : krvcsRequested) {
    bool fUnsupported = false;
    for (const CXString& krcsUnsupported : krvcsUnsupported)
      if (krcsUnsupported.Compare(krcs) == 0) fUnsupported = true;
    // Unsupported names are left out before any other test, so an unsupported group name or
    // unknown name raises no report.
    if (fUnsupported) continue;
    if (IsAttributeGroupName(krcs)) {
      ORDAN_CHECK_FAIL_(Verify, "(!IsAttributeGroupName(csRequestedAttribute))", true,
                        u"Not expecting to encounter '%s' in the list of requested-attributes. According to QTSY, "
                        u"this is a valid attribute group name for the Get-Printer-Attributes operation, but the "
                        u"driver does not, yet, support it. Talk to Selvo if you get this assertion.",
                        krcs.GetLpcwstr());
      continue;
    }
    // Features are tried before capabilities, so a name known as both becomes a feature. Each id
    // is made only after its name was found to exist.
    if (FeatureId::DoesFeatureIdExist(krcs)) {
      vshpo.emplace_back(new FeatureId(krcs));
    } else if (CapabilityId::DoesCapabilityIdExist(krcs)) {
      vshpo.emplace_back(new CapabilityId(krcs));
    } else {
      X_UNREACHABLE(u"Unrecognized attribute, '%s', in requested-attributes in this Kmsf document. It isn't a "
                    u"feature or a capability, Was this a bad driver request or did the device insert an "
                    u"unrecognized string? Talk to Selvo if you see this.",
                    krcs.GetLpcwstr());
    }
  }
  return vshpo;
}

namespace {

// Holds what is needed to build the text instead of the text itself, so the cost of formatting
// falls only on a message whose text is asked for.
class MultiLineDisplayMessage : public ExecutionContextMessage {
 public:
  MultiLineDisplayMessage(std::shared_ptr<const DriverVersionAttributes> shpoBlock,
                          DriverVersionAttributes::DisplayStringOutputEnum eOutput,
                          DriverVersionAttributes::KindOfDriverDataEnum eKind)
      : m_shpoBlock(std::move(shpoBlock)), m_eOutput(eOutput), m_eKind(eKind) {}

 protected:
  CXString Make() const override { return m_shpoBlock->GetMultiLineDisplayString(m_eOutput, m_eKind); }

 private:
  // Sharing the ownership keeps the block alive for as long as the message may still have to print
  // it, even after its creator has let go.
  std::shared_ptr<const DriverVersionAttributes> m_shpoBlock;
  DriverVersionAttributes::DisplayStringOutputEnum m_eOutput;
  DriverVersionAttributes::KindOfDriverDataEnum m_eKind;
};

}  // namespace

// The block must not be null, since the message calls a method on it to make its text. Output and
// kind are stored unchanged and are judged only then.
std::shared_ptr<const ExecutionContextMessage> DriverVersionAttributes::GetMultiLineDisplayMessage(
    std::shared_ptr<const DriverVersionAttributes> shpoBlock, DisplayStringOutputEnum eOutput,
    KindOfDriverDataEnum eKind) {
  return std::make_shared<const MultiLineDisplayMessage>(std::move(shpoBlock), eOutput, eKind);
}

// KODD_RUNNING_DRIVER as argument means the kind the block was made with. A block made as
// KODD_JTKF then prints the Jtkf layout, and a block that is itself of the running driver prints
// as attribute bytes. The output argument has no name and does not affect the text.
CXString DriverVersionAttributes::GetMultiLineDisplayString(DisplayStringOutputEnum, KindOfDriverDataEnum eKind) const {
  LONG lKind = eKind == KODD_RUNNING_DRIVER ? m_eKindOfDriverData : eKind;
  if (lKind == KODD_RUNNING_DRIVER) lKind = KODD_ATTRIBUTE_BYTES;
  // The last case of the switch below is its default label, so an unknown kind must be stopped
  // here or it would be printed as a Kmsf document. The test relies on the first and last
  // enumerators being the lowest and highest.
  if (lKind < KODD_RUNNING_DRIVER || lKind > KODD_ATTRIBUTE_BYTES_READ_BACK) {
    X_UNREACHABLE(u"Unrecognized KindOfDriverDataEnumType of %ld (0x%lx). You may need to update this method with a "
                  u"recently added enum value.",
                  lKind, lKind);
    return CXString();
  }

  // The fields each layout takes.
  bool fHasVersion = false;
  const DriverVersion oVersion = GetDriverVersion(fHasVersion);
  // The strings needed by several layouts are made here once; those used by a single layout are
  // made in its case. The order of the lines is set only where they are added.
  const CXString A = Format(u"Driver Version:\t%s", fHasVersion ? oVersion.GetVersionDisplayString() : CXString(kszUnspecified));
  CXString B = Format(u"\t(Note: Importing into driver version %s)", gkoCurrentBuildDriverVersion.GetVersionDisplayString());
  // A block without a version gets the mark too, because it cannot be shown to match the running
  // build.
  if (!fHasVersion || !(oVersion == gkoCurrentBuildDriverVersion)) B += u" <-- *DIFFERENT*";
  const CXString M = Format(u"Attributes Creator:\t%s", OptionText(m_oCreatorNameAttributes, m_csCreatorNameAttributesKeyword));
  // Version strings are printed as they are, so a missing one leaves the space after the label
  // empty.
  const CXString N = Format(u"Version:\t%s", m_csCreatorVersionAttributes);
  const CXString O = Format(u"PDL Creator:\t%s", OptionText(m_oCreatorNamePdl, m_csCreatorNamePdlKeyword));
  const CXString P = Format(u"Version:\t%s", m_csCreatorVersionPdl);
  const CXString Q = Format(u"Printer Name:\t%s", m_csPrinterName);
  const CXString R = Format(u"URI:\t\t%s", OptionText(m_oPrinterUri));
  const CXString S = Format(u"Printer Make|Model:\t%s", m_csPrinterMakeAndModel);
  const CXString T = CXString::FormatString(u"Job Originating User|Domain:\t%s @ %s", m_csJobOriginatingUserName.GetLpcwstr(),
                                            m_csJobOriginatingUserDomain.GetLpcwstr());
  const CXString W = Format(u"Operation ID:\t%s", OptionText(m_oOperationId));
  const CXString AI = Format(u"Status Code:\t%s", OptionText(m_oOperationStatusCode));
  bool fHasTime = false;
  const UtcTime oTime = GetDateTimeAtCreation(fHasTime);
  const CXString AK = Format(u"Creation Time:\t%s", fHasTime ? oTime.GetDumpDisplayString(false) : CXString(kszUnspecified));
  const CXString AL = Format(u"Time Zone Offset:\t%s", NumberText(m_apTimeZoneOffset));
  const CXString AJ = Format(u"Kmsf Mime Type:\t%s", OptionText(m_oKmsfMimeType));

  CXString cs;
  const char16_t* const kszOne = u"\t";
  const char16_t* const kszTwo = u"\t\t";
  // The lines that the layouts of CBRs and Kmsf documents begin with.
  const auto AddDocumentLines = [&] {
    AddLine(cs, {&A}, kszOne);
    AddLine(cs, {&B}, kszOne);
    AddLine(cs, {&W, &AI}, kszTwo);
    AddLine(cs, {&AK, &AL}, kszTwo);
    AddLine(cs, {&S}, kszOne);
    AddLine(cs, {&M, &N}, kszTwo);
    AddLine(cs, {&Q, &R}, kszTwo);
  };
  switch (lKind) {
    case KODD_ATTRIBUTE_BYTES:
    case KODD_ATTRIBUTE_BYTES_READ_BACK: {
      const CXString C = Format(u"Model ID:\t\t%s", m_csPrinterModelId);
      const CXString D = Format(u"PDL:\t\t%s", OptionText(m_oDriverPdl));
      const CXString E = Format(u"In-Box:\t\t%s", OptionText(m_oDriverInBox));
      const CXString F = Format(u"Renderer:\t%s", OptionText(m_oDriverRenderer));
      const CXString G = Format(u"Product UID:\t%s", m_csPrinterProductUID);
      const CXString H = Format(u"Controller:\t%s", OptionText(m_oPrinterControllerFamily));
      const CXString I = Format(u"Company:\t%s", OptionText(m_oPrinterCompaneyName));
      const CXString J = Format(u"Unique Characters:\t%s", m_csDriverUniqueFilenameChars);
      const CXString K = RateText(u"Print Rate:\t%ld%s", m_apDevCapabilityPrintRatePpm);
      const CXString L = RateText(u"Model Version:\t%ld%s", m_apPrinterModelVersion);
      cs = u"AttributeBytes created by:\r\n";
      AddLine(cs, {&A}, kszOne);
      AddLine(cs, {&B}, kszOne);
      AddLine(cs, {&C, &G}, kszOne);
      // Fields that each get a line of their own; the order in the braces is the order of the
      // output.
      for (const CXString* kpcs : {&I, &D, &E, &F, &H, &J}) AddLine(cs, {kpcs}, kszOne);
      AddLine(cs, {&M, &N}, kszTwo);
      AddLine(cs, {&O, &P}, kszTwo);
      AddLine(cs, {&K, &L}, kszOne);
      // A block read back from a list has no printer name, URI, originating user or make and
      // model, so these three lines would come out blank or unspecified.
      if (lKind == KODD_ATTRIBUTE_BYTES) {
        AddLine(cs, {&Q, &R}, kszTwo);
        AddLine(cs, {&T}, kszOne);
        AddLine(cs, {&S}, kszOne);
      }
      break;
    }
    // The shortest layout: versions and creators, with nothing about the printer or the job.
    case KODD_JTKF:
      cs = u"Jtkf created by:\r\n";
      AddLine(cs, {&A}, kszOne);
      AddLine(cs, {&B}, kszOne);
      AddLine(cs, {&M, &N}, kszTwo);
      AddLine(cs, {&O, &P}, kszTwo);
      break;
    // The shared document lines come first, then the user and application conditions under a
    // context heading, indented by a second tab.
    case KODD_CBRS: {
      const CXString AE = CXString::FormatString(u"User Name|Domain:\t\t%s @ %s", m_csUserNameW.GetLpcwstr(),
                                                 m_csUserDomain.GetLpcwstr());
      const CXString AF =
          ApplicationsText(u"Applications:\t\tNone", u"Applications (%ld apps):\t", m_voCbrApplicationsAsStrings);
      const CXString AG = ApplicationsText(u"Applications-All-But:\tNone", u"Applications-All-But (%ld apps):\t",
                                           m_voCbrApplicationsAllButAsStrings);
      cs = u"CBRs created by:\r\n";
      AddDocumentLines();
      AddLine(cs, {&AJ}, kszOne);
      AddLine(cs, {&T}, kszOne);
      cs += u"\tContext:\r\n";
      for (const CXString* kpcs : {&AE, &AF, &AG}) AddLine(cs, {kpcs}, kszOne, true);
      break;
    }
    default: {  // KODD_DVCF_KMSF
      const CXString AH = Format(u"Requesting User Name:\t%s", m_csSenderName);
      bool fPresent = false;
      // The call on the left sets fPresent before the right side reads it, as || works from left
      // to right. The password counts as supplied when the value is present at all.
      const bool fPassword = GetJobPasswordSupplied(fPresent) || fPresent;
      const CXString U = fPassword ? CXString::FormatString(u"Job Password:\t%s%s", u"<Specified> Encryption: ",
                                                            OptionText(m_oJobPasswordEncryption).GetLpcwstr())
                                   : CXString::FormatString(u"Job Password:\t%s%s", kszUnspecified, u"");
      const CXString V = Format(u"Save Context:\t%s", OptionText(m_oSaveContext));
      const CXString X = Format(u"Save Mailbox #:\t%s", NumberText(m_apSaveLocationMailboxNumber));
      const CXString Y = Format(u"Job Limit:\t\t%s", NumberText(m_apJobLimitOpAttr));
      const CXString Z = Format(u"My Jobs:\t\t%s", CXString(!m_apMyJobOpAttr ? u" <Unspecified>" : *m_apMyJobOpAttr ? u"True" : u"False"));
      const CXString AA = Format(u"Which Jobs: %s", OptionText(m_oWhichJobsOpAttr));
      const CXString AB = Format(u"Document Format:\t%s", OptionText(m_oDocumentFormat));
      // The text ends with its own line end and AddLine adds another, so an empty line follows the
      // block. With no attributes the result is the heading with a count of 0 and then an empty
      // line.
      CXString AC = CXString::FormatString(u"Requested Attributes (%ld items)):\t\r\n",
                                           static_cast<LONG>(m_vshpoRequestedAttributes.size()));
      for (const OdqSharedPtr<AttributeId>& krshpo : m_vshpoRequestedAttributes) {
        // The type is checked before the cast, since the list mixes features and capabilities. A
        // capability has its name column left empty and shows only its display string in brackets.
        const bool fFeature = krshpo->GetAttributeIdType() == AttributeId::AIDTE_FEATURE;
        AC += CXString::FormatString(u"\t\t%s [%s]\r\n",
                                     fFeature ? static_cast<const FeatureId&>(*krshpo).GetUniqueName().GetLpcwstr() : u"",
                                     krshpo->GetDumpDisplayString(true).GetLpcwstr());
      }
      CXString AD = CXString::FormatString(u"Unsupported Attributes (%ld items)):\t\r\n",
                                           static_cast<LONG>(m_vcsUnsupportedRequestedAttributesAsStrings.size()));
      for (const CXString& krcs : m_vcsUnsupportedRequestedAttributesAsStrings)
        AD += CXString::FormatString(u"\t\t%s\r\n", krcs.GetLpcwstr());
      cs = u"Kmsf created by:\r\n";
      AddDocumentLines();
      AddLine(cs, {&T, &AH}, kszOne);
      AddLine(cs, {&U}, kszOne);
      AddLine(cs, {&V, &X}, kszTwo);
      // "Y++Z+AA": two tabs, then one.
      cs += u"\t";
      cs += Y;
      cs += u"\t\t";
      cs += Z;
      cs += u"\t";
      cs += AA;
      cs += u"\r\n";
      // The two attribute blocks come last because they grow with the request, while the lines
      // before them are fixed in number.
      for (const CXString* kpcs : std::initializer_list<const CXString*>{&AJ, &AB, &AC, &AD}) AddLine(cs, {kpcs}, kszOne);
      break;
    }
  }
  return cs;
}
