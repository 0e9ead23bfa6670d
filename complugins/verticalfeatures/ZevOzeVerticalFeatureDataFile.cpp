// The LAN fax data file: reading it into the feature, and deleting or
// trimming it after use.
#define ORDAN_FILE_CATEGORIES DebugMessageCategories::zevoze
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "OperatingSystem.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "PlatformFiles.h"
#include "PlatformProfile.h"
#include "PlatformShell.h"
#include "UTF8Ini.h"
#include "ZevOzeVerticalFeature.h"
#include "ZevOzeVerticalFeatureIds.h"

namespace DM = DataModelIds;

namespace {
namespace lanfaxfile {

constexpr LPCWSTR kpszGeneral = u"General";
constexpr LPCWSTR kpszCoverSheetNote = u"Cover Sheet Note";
constexpr LPCWSTR kpszRecipients = u"Recipients";
constexpr LPCWSTR kpszConfirmationEmail = u"Confirmation Email";
// What the writer ever stores: larger sizes are not the writer's.
constexpr INT kiMaxNoteBytes = 32766;
constexpr INT kiMaxEmailBytes = 1024;
constexpr ULONGLONG kullMaxDataFileBytes = 16u * 1024u * 1024u;

// Record fields: offset and size in UTF-16 units.
struct TextField {
  DWORD dwOffset;
  DWORD cch;
};
constexpr TextField kName{4, 32};
constexpr TextField kFaxNumber{68, 47};
constexpr TextField kOrganization{162, 60};
constexpr TextField kVoiceNumber{282, 47};
constexpr TextField kEmailAddress{376, 60};
constexpr DWORD kdwMailboxOffset = 496;
constexpr DWORD kdwKindOffset = 500;

LONG Int32At(const BYTE* kpb, DWORD dwOffset) {
  return static_cast<LONG>(static_cast<DWORD>(kpb[dwOffset]) | static_cast<DWORD>(kpb[dwOffset + 1]) << 8 |
                           static_cast<DWORD>(kpb[dwOffset + 2]) << 16 | static_cast<DWORD>(kpb[dwOffset + 3]) << 24);
}

// The UTF-16 text up to its NUL; false when the units hold no NUL.
bool TerminatedText(const BYTE* kpb, DWORD cch, CXString& rcsText) {
  std::u16string str;
  for (DWORD i = 0; i < cch; ++i) {
    const char16_t ch = static_cast<char16_t>(kpb[2 * i] | kpb[2 * i + 1] << 8);
    if (ch == u'\0') {
      rcsText = CXString(str.c_str());
      return true;
    }
    str.push_back(ch);
  }
  rcsText.Empty();
  return false;
}

// A recipient field; one without its terminator is dropped (empty).
CXString FieldText(const BYTE* kpbRecord, const TextField& kroField) {
  CXString cs;
  TerminatedText(kpbRecord + kroField.dwOffset, kroField.cch, cs);
  return cs;
}

bool IsBlank(char16_t ch) { return ch == u' ' || ch == u'\t'; }

std::u16string_view Trimmed(std::u16string_view sv) {
  while (!sv.empty() && IsBlank(sv.front())) sv.remove_prefix(1);
  while (!sv.empty() && IsBlank(sv.back())) sv.remove_suffix(1);
  return sv;
}

bool SameKey(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  auto fold = [](char16_t ch) { return ch >= u'A' && ch <= u'Z' ? static_cast<char16_t>(ch + 32) : ch; };
  for (size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

// One section of the data file, read in one pass: its "key=value" entries
// with keys and values trimmed and a value's enclosing quotes removed, as the
// key readers take them (the first of equal keys counts).
class DataFileSection {
 public:
  // The list is never longer than the file: a buffer of its size always
  // takes it. A small section is first tried with a small buffer.
  DataFileSection(UTF8Ini& roIni, const CXString& krcsFile, LPCWSTR pszSection, size_t cbFile, bool fLarge) {
    const size_t kcchWhole = cbFile + 2;
    size_t cch = fLarge ? kcchWhole : std::min<size_t>(kcchWhole, 4096);
    for (;;) {
      m_strList.assign(cch, u'\0');
      const DWORD kdwCount = roIni.GetPrivateProfileSectionW(pszSection, m_strList.data(), static_cast<DWORD>(cch),
                                                             krcsFile.GetLpcwstr());
      if (cch == kcchWhole || kdwCount + 2 < cch) break;
      cch = std::min(kcchWhole, cch * 8);
    }
    for (size_t i = 0; i < m_strList.size() && m_strList[i] != u'\0';) {
      size_t iEnd = m_strList.find(u'\0', i);
      if (iEnd == std::u16string::npos) iEnd = m_strList.size();
      const std::u16string_view svEntry(m_strList.data() + i, iEnd - i);
      i = iEnd + 1;
      const size_t iEquals = svEntry.find(u'=');
      if (iEquals == std::u16string_view::npos) continue;
      std::u16string_view svValue = Trimmed(svEntry.substr(iEquals + 1));
      if (svValue.size() >= 2 && (svValue.front() == u'"' || svValue.front() == u'\'') &&
          svValue.back() == svValue.front())
        svValue = svValue.substr(1, svValue.size() - 2);
      m_vEntries.emplace_back(Trimmed(svEntry.substr(0, iEquals)), svValue);
    }
  }
  const std::vector<std::pair<std::u16string_view, std::u16string_view>>& Entries() const { return m_vEntries; }
  const std::u16string_view* Find(std::u16string_view svKey) const {
    for (const auto& krEntry : m_vEntries)
      if (SameKey(krEntry.first, svKey)) return &krEntry.second;
    return nullptr;
  }
  INT Int(std::u16string_view svKey, INT iDefault) const {
    const std::u16string_view* psv = Find(svKey);
    return psv == nullptr ? iDefault : static_cast<INT>(plat::ProfileIntFromText(psv->data(), psv->size()));
  }
  // A text structure of the byte count the size key states: up to its first
  // NUL, or all of it; empty when the structure is not whole.
  CXString Text(std::u16string_view svSizeKey, std::u16string_view svTextKey, INT iMaxBytes) const {
    CXString cs;
    const INT iSize = Int(svSizeKey, 0);
    const std::u16string_view* psv = Find(svTextKey);
    if (iSize <= 0 || iSize > iMaxBytes || psv == nullptr) return cs;
    std::vector<BYTE> vBytes(static_cast<size_t>(iSize) + 1, 0);
    if (!plat::ProfileStructFromText(psv->data(), psv->size(), vBytes.data(), static_cast<UINT>(iSize))) return cs;
    const DWORD cch = static_cast<DWORD>(iSize) / 2;
    if (!TerminatedText(vBytes.data(), cch, cs)) {
      std::u16string str(cch, u'\0');
      for (DWORD i = 0; i < cch; ++i) str[i] = static_cast<char16_t>(vBytes[2 * i] | vBytes[2 * i + 1] << 8);
      cs = CXString(str.c_str());
    }
    return cs;
  }

 private:
  std::u16string m_strList;
  std::vector<std::pair<std::u16string_view, std::u16string_view>> m_vEntries;
};

// The number n of a key "Recipient_n" (letters without case, n decimal
// without leading zero, as the key "Recipient_%d" names it); 0 otherwise.
DWORD RecipientKeyNumber(std::u16string_view svKey) {
  static constexpr std::u16string_view ksvPrefix = u"recipient_";
  if (svKey.size() <= ksvPrefix.size() || svKey.size() > ksvPrefix.size() + 9) return 0;
  if (!SameKey(svKey.substr(0, ksvPrefix.size()), ksvPrefix)) return 0;
  const std::u16string_view svDigits = svKey.substr(ksvPrefix.size());
  if (svDigits[0] == u'0') return 0;
  DWORD dw = 0;
  for (char16_t ch : svDigits) {
    if (ch < u'0' || ch > u'9') return 0;
    dw = dw * 10 + static_cast<DWORD>(ch - u'0');
  }
  return dw;
}

// The values of "Recipient_1" to "Recipient_n" in order; n is bounded by the
// entries of the section.
std::vector<std::u16string_view> RecipientValues(const DataFileSection& kroSection, DWORD dwWanted) {
  std::vector<std::u16string_view> vValues(std::min<size_t>(dwWanted, kroSection.Entries().size()));
  std::vector<bool> vFound(vValues.size(), false);
  for (const auto& krEntry : kroSection.Entries()) {
    const DWORD dwNumber = RecipientKeyNumber(krEntry.first);
    if (dwNumber == 0 || dwNumber > vValues.size() || vFound[dwNumber - 1]) continue;
    vValues[dwNumber - 1] = krEntry.second;
    vFound[dwNumber - 1] = true;
  }
  return vValues;
}

}  // namespace lanfaxfile
}  // namespace

bool ZevOzeVerticalFeature::LoadDataFile(bool fLoadRecipients, bool fCommaRule) {
  using namespace lanfaxfile;
  m_vRecipients.clear();
  m_csCoverSheetNote.Empty();
  m_csConfirmationEmail.Empty();
  OperatingSystem oOs;
  LARGE_INTEGER liSize{};
  const CXString& krcsFile = m_csLanFaxDataFileName;
  if (krcsFile.IsEmpty() || !oOs.FileExists(krcsFile) || !OperatingSystem::GetFileSize(krcsFile, &liSize) ||
      static_cast<ULONGLONG>(liSize.QuadPart) > kullMaxDataFileBytes) {
    ClearDataFile();
    return false;
  }
  // Each section is read once: the file is not parsed again for every key.
  UTF8Ini oIni;
  const size_t kcbFile = static_cast<size_t>(liSize.QuadPart);
  const DataFileSection koGeneral(oIni, krcsFile, kpszGeneral, kcbFile, false);
  const UINT kuVersion = static_cast<UINT>(koGeneral.Int(u"Version", 0));
  if (kuVersion < 5u) {
    X_DEBUG_MSG(DebugMessageCategories::zevoze, u"ZevOzeVerticalFeature::LoadDataFile: version %u not read", kuVersion);
    ClearDataFile();
    return false;
  }
  m_csCoverSheetNote =
      DataFileSection(oIni, krcsFile, kpszCoverSheetNote, kcbFile, false).Text(u"Size", u"Text", kiMaxNoteBytes);
  const INT kiCount = koGeneral.Int(u"Recipients", 0);
  if (fLoadRecipients && kiCount > 0) {
    const DataFileSection koRecipients(oIni, krcsFile, kpszRecipients, kcbFile, true);
    const bool kfHyphens = fCommaRule && m_eControllerFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_FENNICK;
    BYTE abRecord[kcbRecipientRecord];
    for (std::u16string_view svValue : RecipientValues(koRecipients, static_cast<DWORD>(kiCount))) {
      if (!plat::ProfileStructFromText(svValue.data(), svValue.size(), abRecord, kcbRecipientRecord)) continue;
      Recipient oRecipient;
      oRecipient.csFaxNumber = FieldText(abRecord, kFaxNumber);
      if (oRecipient.csFaxNumber.IsEmpty()) continue;
      if (kfHyphens) oRecipient.csFaxNumber.Replace(u',', u'-');
      oRecipient.lId = Int32At(abRecord, 0);
      oRecipient.csName = FieldText(abRecord, kName);
      oRecipient.csOrganization = FieldText(abRecord, kOrganization);
      oRecipient.csVoiceNumber = FieldText(abRecord, kVoiceNumber);
      oRecipient.csEmailAddress = FieldText(abRecord, kEmailAddress);
      oRecipient.lMailboxNumber = AdmittedMailboxNumber(Int32At(abRecord, kdwMailboxOffset));
      const DWORD kdwKind = static_cast<DWORD>(Int32At(abRecord, kdwKindOffset));
      oRecipient.eKind = static_cast<DM::tagValueEnum>(zevozeids::kaRecipientKinds[kdwKind < 6 ? kdwKind : 1]);
      m_vRecipients.push_back(std::move(oRecipient));
    }
  }
  if (kuVersion > 5u)
    m_csConfirmationEmail = DataFileSection(oIni, krcsFile, kpszConfirmationEmail, kcbFile, false)
                                .Text(u"EmailLength", u"EmailRecipients", kiMaxEmailBytes);
  return true;
}

LONG ZevOzeVerticalFeature::AdmittedMailboxNumber(LONG lMailboxNumber) {
  const bool kfAdmitted = lMailboxNumber >= 0 && lMailboxNumber <= 999;
  X_ASSERT(kfAdmitted,
           u"ZevOzeVerticalFeature: the mailbox number %ld is outside 0 to 999; the recipient is sent "
           u"without a mailbox.",
           static_cast<long>(lMailboxNumber));
  return kfAdmitted ? lMailboxNumber : 0;
}

bool ZevOzeVerticalFeature::ReadFaxDataFile(bool fLoadRecipients, bool fLoadCoverSheetNote, bool fCommaRule,
                                            bool fLoadConfirmationEmail) {
  if (!LoadDataFile(fLoadRecipients, fCommaRule)) return false;
  if (!fLoadCoverSheetNote) m_csCoverSheetNote.Empty();
  if (!fLoadConfirmationEmail) m_csConfirmationEmail.Empty();
  return true;
}

void ZevOzeVerticalFeature::ClearDataFile() {
  OperatingSystem oOs;
  if (m_csLanFaxDataFileName.IsEmpty() || !oOs.FileExists(m_csLanFaxDataFileName)) return;
  LoadPersistPreferences();
  TrimOrDeleteDataFile();
}

void ZevOzeVerticalFeature::ReloadPreferencesAndDataFile() {
  LoadPersistPreferences();
  LoadDataFile(true, true);
}

void ZevOzeVerticalFeature::UpdateFaxDataFileAfterUse() { TrimOrDeleteDataFile(); }

void ZevOzeVerticalFeature::TrimOrDeleteDataFile() {
  using namespace lanfaxfile;
  const CXString& krcsFile = m_csLanFaxDataFileName;
  OperatingSystem oOs;
  if (krcsFile.IsEmpty() || !oOs.FileExists(krcsFile)) return;
  const DWORD kdwAttributes = GetFileAttributesW(krcsFile.GetLpcwstr());
  if (kdwAttributes == INVALID_FILE_ATTRIBUTES) return;
  const DWORD kdwWritable = kdwAttributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
  SetFileAttributesW(krcsFile.GetLpcwstr(), kdwWritable);
  if (!m_fPersistRecipients && !m_fPersistCoverSheetNotes && !m_fPersistConfirmationEmail) {
    if (OperatingSystem::DeleteFileW(krcsFile)) return;
    X_DEBUG_MSG(DebugMessageCategories::zevoze, u"ZevOzeVerticalFeature::ClearDataFile: the data file stays");
  } else {
    UTF8Ini oIni;
    BYTE abEmptyText[2] = {0, 0};
    if (!m_fPersistRecipients) {
      oIni.WritePrivateProfileInt(kpszGeneral, u"Recipients", 0, krcsFile.GetLpcwstr());
      oIni.WritePrivateProfileStringW(kpszRecipients, nullptr, nullptr, krcsFile.GetLpcwstr());
    }
    if (!m_fPersistCoverSheetNotes) {
      oIni.WritePrivateProfileInt(kpszCoverSheetNote, u"Size", 2, krcsFile.GetLpcwstr());
      oIni.WritePrivateProfileStructW(kpszCoverSheetNote, u"Text", abEmptyText, 2, krcsFile.GetLpcwstr());
    }
    if (!m_fPersistConfirmationEmail) {
      oIni.WritePrivateProfileInt(kpszConfirmationEmail, u"EmailLength", 2, krcsFile.GetLpcwstr());
      oIni.WritePrivateProfileStructW(kpszConfirmationEmail, u"EmailRecipients", abEmptyText, 2,
                                      krcsFile.GetLpcwstr());
    }
  }
  SetFileAttributesW(krcsFile.GetLpcwstr(), kdwAttributes);
}

#undef ORDAN_FILE_CATEGORIES
