/*
 * Turns a product's mapping file and the device's SNMP answers into option values for the data
 * model. On the download thread RunAutoConfig loads the file, parses it into m_lAutoConfigInfo
 * with the default values, and ExecuteQueries then overwrites those values in place. The update
 * methods later set the values as features, either from that list or from the one unpacked from
 * the cache. SetDefaults takes the same path without asking the device. Entries marked as
 * variables only serve later queries and are neither set in the model nor cached.
 */
#include "AutoConfig.h"

#include <exception>
#include <new>
#include <string>

#include "BooleanFeatureRef.h"
#include "CSNMPTransaction.h"
#include "ConfiguredProductCodes.h"
#include "DataCache.h"
#include "DataModelFeatureServices.h"
#include "FeatureId.h"
#include "ListOfFeaturesRef.h"
#include "OperatingSystem.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanException.h"
#include "OrdanThrowSite.h"
#include "OrdanUtilities.h"
#include "OwnedCriticalResource.h"
#include "Printer.h"
#include "Registry.h"
#include "SettingIdentifier.h"
#include "SimpleOID.h"
#include "SnmpWalk.h"
#include "ValueId.h"

namespace {

// Asked before all mappings as a test of whether the device answers at all; its value is not
// looked at.
const char16_t kszSysObjectIdOid[] = u"1.3.6.1.2.1.1.2.0";
const char16_t kszFinisherDescriptionOid[] = u"1.3.6.1.2.1.43.30.1.1.10";
const char16_t kszHasRunValue[] = u"AutoConfigHasRun";

const struct {
  const char16_t* pszKeyword;
  int iType;
} kaQueryTypes[] = {
    {u"ACF_VALUE_EQUALS_MAP", AutoConfig::ACF_VALUE_EQUALS_MAP},
    {u"ACF_VALUE_CONTAINS_MAP", AutoConfig::ACF_VALUE_CONTAINS_MAP},
    {u"ACF_SEQUENCE_EQUALS", AutoConfig::ACF_SEQUENCE_EQUALS},
    {u"ACF_SEQUENCE_CONTAINS", AutoConfig::ACF_SEQUENCE_CONTAINS},
    {u"ACF_SEQUENCE_CONTAINS_OID", AutoConfig::ACF_SEQUENCE_CONTAINS_OID},
    {u"ACF_SEQUENCE_CONTAINS_PRIORITY_MATCH", AutoConfig::ACF_SEQUENCE_CONTAINS_PRIORITY_MATCH},
};

// An unknown keyword gives ACF_NONE. ExecuteQueries sends no query for such an entry, so it keeps
// the default value from the file.
int QueryType(const CXString& krcsField) {
  for (const auto& kr : kaQueryTypes)
    if (krcsField.Compare(kr.pszKeyword) == 0) return kr.iType;
  return AutoConfig::ACF_NONE;
}

// A line split at each ';', every field without its trailing blanks; the
// text after the last ';' is no field.
std::vector<CXString> Fields(const CXString& krcsLine) {
  // For "x; y ;z" the result is "x" and " y": leading blanks stay, and "z" is dropped because no
  // ';' follows it. A line without any ';' gives an empty vector.
  std::vector<CXString> v;
  int iStart = 0;
  for (int i = krcsLine.Find(u';'); i >= 0; i = krcsLine.Find(u';', iStart)) {
    CXString cs = krcsLine.Mid(iStart, i - iStart);
    cs.TrimRight();
    v.push_back(cs);
    iStart = i + 1;
  }
  return v;
}

// The next line of the rest of the text: trailing white space removed,
// empty lines and "comment;" lines skipped. False when the text is done.
bool NextLine(CXString& rcsRest, CXString& rcsLine) {
  for (;;) {
    if (rcsRest.IsEmpty()) return false;
    const int iEnd = rcsRest.Find(u'\n');
    // A last line without a newline takes the whole rest. Emptying the rest makes the next call
    // return false.
    if (iEnd < 0) {
      rcsLine = rcsRest;
      rcsRest.Empty();
    } else {
      rcsLine = rcsRest.Left(iEnd);
      rcsRest = rcsRest.Mid(iEnd + 1);
    }
    rcsLine.TrimRight();
    // Eight is the length of "comment;". The test comes after the trimming, so a line of blanks
    // counts as empty too.
    if (rcsLine.IsEmpty() || rcsLine.Left(8).Compare(u"comment;") == 0) continue;
    return true;
  }
}

// The answer as the mappings see it: an INTEGER as "%d", a text as itself,
// anything else as "%02lX " pairs without the final blank.
CXString AnswerText(const SimpleOID& kroAnswer) {
  if (kroAnswer.iType == 2) return CXString::FormatString(u"%d", kroAnswer.iValue);
  // Counts the units before the first zero, bounded by the array in case there is no zero.
  int cchText = 0;
  while (cchText < SimpleOID::kcchValue && kroAnswer.szValue[cchText] != 0) ++cchText;
  // Only when the reported length equals that count is the answer taken as text. Length 3 with the
  // units 01 00 41 counts 1, so it becomes "01 00 41" instead of a text cut at the zero.
  if (kroAnswer.iLength == cchText) return CXString(kroAnswer.szValue);
  CXString cs;
  // A negative length becomes 0 and an oversized one the array size, so the loop stays inside
  // szValue.
  const int cUnits = kroAnswer.iLength < 0 ? 0 : (kroAnswer.iLength > SimpleOID::kcchValue ? SimpleOID::kcchValue
                                                                                             : kroAnswer.iLength);
  for (int i = 0; i < cUnits; ++i) cs += CXString::FormatString(u"%02lX ", static_cast<unsigned>(kroAnswer.szValue[i]));
  cs.TrimRight(u' ');
  return cs;
}

// TakeString reads this form back, so the two have to change together.
void PutString(ByteBuffer& rbuf, const CXString& krcs) {
  ByteBuffer bufText;
  bufText.append(krcs);
  bufText.persistToByteStream(rbuf);
}

// A string of the stream form, when the bytes hold all of it.
bool TakeString(const BYTE*& rp, const BYTE* kpEnd, CXString& rcs) {
  // The form is a two-byte count, low byte first, then that many bytes of UTF-16 with the low byte
  // first. 04 00 41 00 42 00 gives "AB" and moves rp by 6. When either length check fails, rp and
  // rcs are left untouched.
  if (kpEnd - rp < 2) return false;
  const size_t cb = static_cast<size_t>(rp[0]) | (static_cast<size_t>(rp[1]) << 8);
  if (static_cast<size_t>(kpEnd - rp - 2) < cb) return false;
  std::u16string str;
  // An odd count leaves its last byte out of the text, yet rp still moves past it, so the next
  // string starts where the count says.
  for (size_t i = 0; i + 1 < cb; i += 2) str.push_back(static_cast<char16_t>(rp[2 + i] | (rp[3 + i] << 8)));
  rcs = CXString(str.c_str());
  rp += 2 + cb;
  return true;
}

}  // namespace

// GetCachedDeviceData reads the same value name with the same seed; changing either here alone
// would cut it off from the stored data.
AutoConfig::AutoConfig(CXString sCommunityName)
    : ThreadedBidi(DataModelIds::EVENT_UPDATE_AUTOCONFIG_DATA, DATA_MODEL_REQUIRED, CXString(u"XAutoConfig"),
                   kdwCrcSeed, -1),
      m_sCommunityName(sCommunityName),
      m_bFirstRun(false) {}

// The threads are shut down here because they use members of this class, which are already
// destroyed when the base destructor runs.
AutoConfig::~AutoConfig() { ShutDownThreads(); }

// Only the mobile list is searched with the id in upper case; the other lists get the id as the
// product data gives it.
bool AutoConfig::IsProduct(int iList) {
  CXString csId = GetProductUniqueId();
  if (iList == ConfiguredProductCodes::MOBILE_DRIVER) csId.MakeUpper();
  return ConfiguredProductCodes::IsListed(static_cast<ConfiguredProductCodes::ListEnum>(iList), csId);
}

// The presence of the value is the mark; what is stored in it does not matter.
bool AutoConfig::HasAutoConfigRun() {
  Printer oPrinter(m_hPrinter);
  return oPrinter.GetPrinterData(m_hPrinter, kszHasRunValue) != nullptr;
}

// Without a port a run is only useful for the defaults: for a mobile product at any time, for
// others while a valid printer does not yet carry the run mark.
bool AutoConfig::AllowEmptyPortCaseToExecute() {
  if (IsProduct(ConfiguredProductCodes::MOBILE_DRIVER)) return true;
  return Printer::IsValidHandle(m_hPrinter) && !HasAutoConfigRun();
}

// AutoConfigQlnk tests the same entry the other way round, so for a given product exactly one of
// the two classes proceeds.
bool AutoConfig::ProceedWithBidi() { return m_oProductData.GetInfo(CXString(u"Qlnk_SUPPORT")).IsBlank() != 0; }

bool AutoConfig::CreateGreatestAccessHandleIfPossible(ProductData&) { return true; }

// Mobile products with a valid handle get a thread in every case, and a blank port makes it a
// first run. Otherwise an invalid handle or an existing run mark means a normal run, which needs a
// port; without one no thread starts and the result is null. What remains is the printer's first
// run, started even without a port so that the file gets parsed.
HANDLE AutoConfig::RunDownloadThread() {
  const bool fValidHandle = Printer::IsValidHandle(m_hPrinter);
  if (fValidHandle && IsProduct(ConfiguredProductCodes::MOBILE_DRIVER)) {
    if (m_sPort.IsBlank()) m_bFirstRun = true;
    return StartThread(&AutoConfig::RunAutoConfig);
  }
  if (!fValidHandle || HasAutoConfigRun()) return m_sPort.IsEmpty() ? nullptr : StartThread(&AutoConfig::RunAutoConfig);
  DWORD dwOne = 1;
  Printer oPrinter(m_hPrinter);
  // The mark is written before the thread starts, so a first run counts as done even if the device
  // does not answer.
  oPrinter.SetPrinterData(m_hPrinter, kszHasRunValue, REG_DWORD, &dwOne, sizeof(dwOne));
  // Has to be set before StartThread, because the parser reads it on the new thread to decide
  // about "model-default" lines.
  m_bFirstRun = true;
  return StartThread(&AutoConfig::RunAutoConfig);
}

// The return value is 0 whatever happens; success shows only in m_bBidiSuccessStatus, which
// ExecuteQueries sets. Without a usable file nothing is parsed or asked.
DWORD AutoConfig::RunAutoConfig(LPVOID pvAutoConfig) {
  AutoConfig* pAutoConfigObj = static_cast<AutoConfig*>(pvAutoConfig);
  X_ASSERT(pAutoConfigObj, u"Invalid AutoConfig object passed to RunAutoConfig");
  if (pAutoConfigObj == nullptr) return 0;
  auto report = [](const std::exception* kpo) {
    OrdanException::DisplayExceptionMessage(false, OperatingSystem::IsThreadWithLowPermissions(), kpo,
                                            OrdanThrowSite::GetSiteFileName(__FILE__), __LINE__,
                                            CXString(u"RunAutoConfig"), nullptr, nullptr, CXString(), CXString());
  };
  try {
    pAutoConfigObj->m_oThreadTokenManager.SetThreadToken();
    if (!pAutoConfigObj->GetAutoFile()) return 0;
    pAutoConfigObj->ParseAutoConfigMappings();
    pAutoConfigObj->ExecuteQueries();
  } catch (const std::bad_alloc&) {
    throw;  // the thread's start notes it for the program to say
  } catch (const std::exception& kro) {
    report(&kro);
  } catch (...) {
    report(nullptr);
  }
  return 0;
}

// An empty file counts as a failure like a missing one. The buffer is cleared first so that a
// failed load leaves no content from an earlier one.
bool AutoConfig::GetAutoFile() {
  OwnedCriticalResource oLock(m_oCriticalResource);
  m_oAutoConfigFile.clear();
  return m_oProductData.LoadFile(ProductData::PD_AUTO, m_oAutoConfigFile) && !m_oAutoConfigFile.empty();
}

// An entry is a header "type;keyword;identifier;" followed by body lines up to "end;". For
// example, the header "ACF_SEQUENCE_CONTAINS;opt;1.2.3;" with the body "default;none;", "Finisher
// X;val-x;" and "end;" gives type 4, the value "none" and one mapping. A text that stops before
// "end;" still yields the entry read so far.
void AutoConfig::ParseAutoConfigMappings() {
  CXString csRest = m_oAutoConfigFile.getAsStringValueFromAnsiBuffer();
  CXString csModel;
  m_oProductData.GetInfo(ProductData::PD_MODEL_NAME, csModel);
  CXString csLine;
  while (NextLine(csRest, csLine)) {
    const std::vector<CXString> vHeader = Fields(csLine);
    AutoConfigInfo oEntry;
    if (!vHeader.empty()) oEntry.m_eQueryType = QueryType(vHeader[0]);
    if (vHeader.size() > 1) oEntry.m_sKeyword = vHeader[1];
    if (vHeader.size() > 2) oEntry.m_sOid = vHeader[2];
    oEntry.m_bIsVariable = oEntry.m_sKeyword.Find(u"*VAR") >= 0;
    while (NextLine(csRest, csLine)) {
      csLine.TrimLeft();
      const std::vector<CXString> v = Fields(csLine);
      // Lines without a ';' have no fields and are ignored, so "end" only closes an entry when its
      // ';' is there.
      if (v.empty()) continue;
      if (v[0].Compare(u"end") == 0) break;
      if (v[0].Compare(u"default") == 0) {
        if (v.size() > 1) oEntry.m_sValue = v[1];
      } else if (v[0].Compare(u"model-default") == 0) {
        // Takes effect only on a first run and for the product's own model name. It writes the
        // same value as "default", so whichever of the two lines stands later in the entry wins.
        if (m_bFirstRun && v.size() > 2 && v[1].Compare(csModel.GetLpcwstr()) == 0) oEntry.m_sValue = v[2];
      } else {
        // A line with a single field becomes a mapping with an empty value, which MatchAnswer
        // treats as a hit that changes nothing.
        oEntry.m_lMappings.emplace_back(v[0], v.size() > 1 ? v[1] : CXString());
      }
    }
    m_lAutoConfigInfo.push_back(oEntry);
  }
}

// The first mapping whose text is found in the answer decides. For a walk this runs once per row,
// so with the ordinary types a later matching row replaces the value of an earlier one.
void AutoConfig::MatchAnswer(AutoConfigInfo& roEntry, const SimpleOID& kroAnswer, bool fCompareIdentifier) {
  const CXString csAnswer = fCompareIdentifier ? CXString(kroAnswer.szOID) : AnswerText(kroAnswer);
  const bool fPriority = roEntry.m_eQueryType == ACF_SEQUENCE_CONTAINS_OID ||
                         roEntry.m_eQueryType == ACF_SEQUENCE_CONTAINS_PRIORITY_MATCH;
  for (int i = 0; i < static_cast<int>(roEntry.m_lMappings.size()); ++i) {
    // For the two priority types the file's order ranks the mappings. If an earlier row hit
    // mapping 2, later rows can only improve on it with mapping 0 or 1.
    if (fPriority && roEntry.m_iMatchIndex != -1 && i >= roEntry.m_iMatchIndex) break;
    const auto& krMapping = roEntry.m_lMappings[static_cast<size_t>(i)];
    if (csAnswer.Find(krMapping.first.GetLpcwstr()) < 0) continue;
    // An empty mapping value keeps the current value, but the search still ends here and the hit
    // still counts for the priority.
    if (!krMapping.second.IsEmpty()) roEntry.m_sValue = krMapping.second;
    if (fPriority) roEntry.m_iMatchIndex = i;
    return;
  }
}

// For listed products a second walk over the finisher descriptions tells two variants apart: a row
// with "Staple-Free" turns "office-finisher-b4" into "office-finisher-b5" and "c4-type-finisher"
// into "c5-type-finisher". Without such a row the value stays as it is.
void AutoConfig::ApplyFinisherRefinement(CSNMPTransaction& roTransaction, AutoConfigInfo& roEntry) {
  if (!IsProduct(ConfiguredProductCodes::AUTOCONFIG_FINISHER_REFINEMENT)) return;
  const bool fB4 = roEntry.m_sValue.Compare(u"office-finisher-b4") == 0;
  if (!fB4 && roEntry.m_sValue.Compare(u"c4-type-finisher") != 0) return;
  SnmpWalk::Walk(roTransaction, m_sPort, CXString(kszFinisherDescriptionOid), [&](const SimpleOID& kroRow) {
    if (CXString(kroRow.szValue).Find(u"Staple-Free") < 0) return true;
    roEntry.m_sValue = fB4 ? u"office-finisher-b5" : u"c5-type-finisher";
    // Returning false ends the walk at the first hit; true asks for the next row.
    return false;
  });
}

// Entries run in file order, since a variable must be filled before a later identifier uses it.
// The success status is set only at the end, or when the device answers and there are no entries;
// a stop request or an unfinished walk leaves early without it.
void AutoConfig::ExecuteQueries() {
  if (m_sPort.IsEmpty()) return;
  CSNMPTransaction oSnmp(m_hStopEvent);
  if (!m_sCommunityName.IsEmpty()) {
    const std::vector<char> vCommunity = m_sCommunityName.GetAsMultiByte(0);
    oSnmp.initialize(vCommunity.data(), vCommunity.data());
  }
  SimpleOID oReach;
  oReach.SetOID(kszSysObjectIdOid);
  if (!oSnmp.ExecuteOneOID(m_sPort.GetLpcwstr(), &oReach)) return;
  if (m_lAutoConfigInfo.empty()) {
    m_bBidiSuccessStatus = true;
    return;
  }
  for (AutoConfigInfo& roEntry : m_lAutoConfigInfo) {
    if (IsStopRequested()) return;
    const int iVar = roEntry.m_sOid.Find(u"*VAR");
    if (iVar >= 0) {
      const int iLast = roEntry.m_sOid.ReverseFind(u'*');
      const CXString csReference = roEntry.m_sOid.Mid(iVar, iLast - iVar + 1);
      const auto it = m_mVariables.find(csReference);
      if (it != m_mVariables.end()) {
        // "UNSPECIFIED" means there is nothing to ask for, so the entry keeps its default.
        if (it->second.Compare(u"UNSPECIFIED") == 0) continue;
        roEntry.m_sOid.Replace(csReference.GetLpcwstr(), it->second.GetLpcwstr());
      }
    }
    if (roEntry.m_eQueryType == ACF_VALUE_EQUALS_MAP || roEntry.m_eQueryType == ACF_VALUE_CONTAINS_MAP) {
      SimpleOID oRecord;
      oRecord.SetOID(roEntry.m_sOid.GetLpcwstr());
      // A single query without an answer leaves the default and the loop goes on, unlike a walk
      // that does not complete, which ends the run.
      if (oSnmp.ExecuteOneOID(m_sPort.GetLpcwstr(), &oRecord)) MatchAnswer(roEntry, oRecord, false);
    } else if (roEntry.m_eQueryType >= ACF_SEQUENCE_EQUALS &&
               roEntry.m_eQueryType <= ACF_SEQUENCE_CONTAINS_PRIORITY_MATCH) {
      const bool fCompleted = SnmpWalk::Walk(oSnmp, m_sPort, roEntry.m_sOid, [&](const SimpleOID& kroRow) {
        MatchAnswer(roEntry, kroRow, roEntry.m_eQueryType == ACF_SEQUENCE_CONTAINS_OID);
        ApplyFinisherRefinement(oSnmp, roEntry);
        if (roEntry.m_sValue.Compare(u"ACF_GET_INDEX") == 0) {
          const CXString csOid(kroRow.szOID);
          roEntry.m_sValue = csOid.Mid(csOid.ReverseFind(u'.') + 1);
        }
        return !IsStopRequested();
      });
      if (!fCompleted) return;
    }
    if (roEntry.m_sKeyword.Find(u"*VAR") >= 0) {
      // Stored under the full keyword with its asterisks, exactly as references are cut from
      // identifiers. If nothing matched, this is the default.
      m_mVariables[roEntry.m_sKeyword] = roEntry.m_sValue;
      roEntry.m_bIsVariable = true;
    }
  }
  m_bBidiSuccessStatus = true;
}

// Sets the values as one mass set under the lock. BeginMassSet needs its EndMassSet on every way
// out, hence the handler that ends it and throws on. A null service does nothing.
void AutoConfig::UpdateDataModel_Internal(FeatureServices* pFeatureServices, std::vector<AutoConfigInfo>& rlEntries) {
  if (pFeatureServices == nullptr) return;
  OwnedCriticalResource oLock(m_oCriticalResource);
  auto& roServices = static_cast<DataModelFeatureServices&>(*pFeatureServices);
  roServices.BeginMassSet();
  try {
    for (const AutoConfigInfo& krEntry : rlEntries) {
      if (krEntry.m_sValue.IsEmpty() || krEntry.m_bIsVariable) continue;
      const FeatureId oFeature(krEntry.m_sKeyword);
      // The two BOOLEAN_ words mark a boolean feature; other values are option keywords of the
      // feature.
      const bool fTrue = krEntry.m_sValue.Compare(u"BOOLEAN_TRUE") == 0;
      if (fTrue || krEntry.m_sValue.Compare(u"BOOLEAN_FALSE") == 0) {
        roServices.GetFeatures().GetBooleanFeature(oFeature).SetValue(fTrue);
      } else {
        SettingIdentifier oId(DataModelIds::CAPTYPE_NO_MORE_ENUMS);
        // The collection is pushed before the feature, since the option is addressed inside the
        // installable options.
        oId.PushFeature(FeatureId(CXString(u"installable-options-actual-col")));
        oId.PushFeature(oFeature);
        roServices.GetFeatures().GetOptionFeatureFromContext(oId).SetValue(ValueId(oFeature, krEntry.m_sValue), true,
                                                                            false);
      }
    }
  } catch (...) {
    roServices.EndMassSet();
    throw;
  }
  roServices.EndMassSet();
}

bool AutoConfig::UpdateDataModelWithBidiInfo() {
  if (m_lAutoConfigInfo.empty()) return false;
  CXString csModel;
  m_oProductData.GetInfo(ProductData::PD_MODEL_NAME, csModel);
  // A universal driver with this model name is left unchanged; the comparison ignores case, and
  // both conditions must hold.
  if (IsProduct(ConfiguredProductCodes::UNIVERSAL_DRIVER) && csModel.CompareNoCase(u"kvnd-hyl-family_m") == 0)
    return false;
  UpdateDataModel_Internal(m_pFeatureServices, m_lAutoConfigInfo);
  return true;
}

// Follows the same rules as the update from fresh data, but reads the list that
// UnpackCachedDataBytes filled.
bool AutoConfig::UpdateDataModelWithCachedBidiInfo() {
  if (m_lAutoConfigInfoFromCache.empty()) return false;
  CXString csModel;
  m_oProductData.GetInfo(ProductData::PD_MODEL_NAME, csModel);
  if (IsProduct(ConfiguredProductCodes::UNIVERSAL_DRIVER) && csModel.CompareNoCase(u"kvnd-hyl-family_m") == 0)
    return false;
  UpdateDataModel_Internal(m_pFeatureServices, m_lAutoConfigInfoFromCache);
  return true;
}

bool AutoConfig::ProvideCacheDataBytes(ByteBuffer& rbufBytes) {
  rbufBytes.clear();
  // The count precedes the records, so it starts at the full size and drops by one per variable: 5
  // entries with 2 variables give 3. Entries with an empty value are written too.
  LONG lCount = static_cast<LONG>(m_lAutoConfigInfo.size());
  ByteBuffer bufRecords;
  for (const AutoConfigInfo& krEntry : m_lAutoConfigInfo) {
    if (krEntry.m_bIsVariable) {
      --lCount;
      continue;
    }
    PutString(bufRecords, krEntry.m_sKeyword);
    PutString(bufRecords, krEntry.m_sValue);
  }
  rbufBytes = ByteBuffer::createFromLongValue(lCount);
  rbufBytes.insert(rbufBytes.end(), bufRecords.begin(), bufRecords.end());
  DataCache oCache(m_hPrinter, static_cast<_HKEYREGISTRY_>(20), m_sCachePortName, true, kdwCrcSeed, true);
  ByteBuffer bufStored;
  oCache.GetCachedBytesValue(m_sCacheValueName.GetLpcwstr(), bufStored, nullptr, false);
  // Print ticket provider caches are invalidated only if the new bytes differ from those stored,
  // so an unchanged device costs nothing there.
  if (bufStored != rbufBytes) Printer(m_hPrinter).InvalidateAllPrintTicketProviderCaches();
  return true;
}

// Static, so it has no port name from a run and must rebuild the cache name from the printer's
// handle. An invalid handle or an OrdanException gives an empty buffer.
ByteBuffer AutoConfig::GetCachedDeviceData(HANDLE hPrinter) {
  ByteBuffer bufStored;
  if (!Printer::IsValidHandle(hPrinter)) return bufStored;
  try {
    Printer oPrinter;
    oPrinter.SetPrinterHandle(hPrinter, false);
    CXString csAddress;
    if (!oPrinter.GetCurrentPrinterIPOrHost(hPrinter, csAddress, nullptr)) csAddress.Empty();
    // As Initialize names the cache: the device interface's address, or
    // "NO_PORT" for a run without one.
    const CXString kcsCachePort =
        csAddress.IsBlank() ? CXString(u"NO_PORT")
                            : OrdanUtilities::GetPrinterPortNameCompatibleWithRegistryAndFiles(
                                  NormalizePort(csAddress), false);
    DataCache oCache(hPrinter, static_cast<_HKEYREGISTRY_>(20), kcsCachePort, true, kdwCrcSeed, true);
    oCache.GetCachedBytesValue(u"XAutoConfig", bufStored, nullptr, false);
  } catch (const OrdanException&) {
    bufStored.clear();
  }
  return bufStored;
}

// Reads what ProvideCacheDataBytes wrote. Fewer than 4 bytes give an empty list, and the result is
// still true.
bool AutoConfig::UnpackCachedDataBytes(ByteBuffer& rbufBytes) {
  m_lAutoConfigInfoFromCache.clear();
  if (rbufBytes.size() < 4) return true;
  const BYTE* p = rbufBytes.data();
  const BYTE* const kpEnd = p + rbufBytes.size();
  // The count has its low byte first: 03 00 00 00 means 3. It only limits the loop and reserves no
  // memory; the first incomplete pair ends the reading even if the count promises more.
  const DWORD dwCount = static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
                        (static_cast<DWORD>(p[3]) << 24);
  p += 4;
  for (DWORD i = 0; i < dwCount; ++i) {
    AutoConfigInfo oEntry;
    if (!TakeString(p, kpEnd, oEntry.m_sKeyword) || !TakeString(p, kpEnd, oEntry.m_sValue)) break;
    m_lAutoConfigInfoFromCache.push_back(oEntry);
  }
  return true;
}

// Leaves out the same entries as the model update. Both vectors grow together, so equal positions
// belong together if they had equal length before; earlier content is kept.
void AutoConfig::GetFeatureValuePairs(std::vector<CXString>& rvFeatures, std::vector<CXString>& rvValues) {
  OwnedCriticalResource oLock(m_oCriticalResource);
  for (const AutoConfigInfo& krEntry : m_lAutoConfigInfo) {
    if (krEntry.m_sValue.IsEmpty() || krEntry.m_bIsVariable) continue;
    rvFeatures.push_back(krEntry.m_sKeyword);
    rvValues.push_back(krEntry.m_sValue);
  }
}

void AutoConfig::SetDefaults(ProductData* pProductData, FeatureServices* pFeatureServices) {
  X_ASSERT(pFeatureServices, u"Invalid Feature Services Object");
  X_ASSERT(pProductData, u"Invalid Product Data Object");
  if (pProductData == nullptr) return;
  // Must come first, as GetAutoFile and the parser take the file and the model name from this
  // copy.
  m_oProductData.CopyFromAnother(*pProductData, false, false);
  if (!GetAutoFile()) return;
  ParseAutoConfigMappings();
  UpdateDataModel_Internal(pFeatureServices, m_lAutoConfigInfo);
}
