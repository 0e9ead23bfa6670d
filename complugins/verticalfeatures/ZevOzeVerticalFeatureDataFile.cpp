// The LAN fax data file: reading it into the feature, and deleting or
// trimming it after use.
#define ORDAN_FILE_CATEGORIES DebugMessageCategories::zevoze
#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "OperatingSystem.h"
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

// A text structure of a stated byte count: up to its first NUL, or all of it.
bool ReadTextStruct(UTF8Ini& roIni, LPCWSTR pszSection, LPCWSTR pszSizeKey, LPCWSTR pszTextKey, INT iMaxBytes,
                    const CXString& krcsFile, CXString& rcsText) {
  rcsText.Empty();
  const INT iSize = static_cast<INT>(roIni.GetPrivateProfileIntW(pszSection, pszSizeKey, 0, krcsFile.GetLpcwstr()));
  if (iSize <= 0 || iSize > iMaxBytes) return false;
  std::vector<BYTE> vBytes(static_cast<size_t>(iSize) + 1, 0);
  if (!roIni.GetPrivateProfileStructW(pszSection, pszTextKey, vBytes.data(), static_cast<UINT>(iSize),
                                      krcsFile.GetLpcwstr()))
    return false;
  const DWORD cch = static_cast<DWORD>(iSize) / 2;
  if (!TerminatedText(vBytes.data(), cch, rcsText)) {
    std::u16string str(cch, u'\0');
    for (DWORD i = 0; i < cch; ++i) str[i] = static_cast<char16_t>(vBytes[2 * i] | vBytes[2 * i + 1] << 8);
    rcsText = CXString(str.c_str());
  }
  return true;
}

bool IsBlank(char16_t ch) { return ch == u' ' || ch == u'\t'; }

std::u16string_view Trimmed(std::u16string_view sv) {
  while (!sv.empty() && IsBlank(sv.front())) sv.remove_prefix(1);
  while (!sv.empty() && IsBlank(sv.back())) sv.remove_suffix(1);
  return sv;
}

// The number n of a key "Recipient_n" (letters without case, n decimal
// without leading zero, as the key "Recipient_%d" names it); 0 otherwise.
DWORD RecipientKeyNumber(std::u16string_view svKey) {
  static constexpr std::u16string_view ksvPrefix = u"recipient_";
  if (svKey.size() <= ksvPrefix.size() || svKey.size() > ksvPrefix.size() + 9) return 0;
  for (size_t i = 0; i < ksvPrefix.size(); ++i) {
    const char16_t ch = svKey[i] >= u'A' && svKey[i] <= u'Z' ? static_cast<char16_t>(svKey[i] + 32) : svKey[i];
    if (ch != ksvPrefix[i]) return 0;
  }
  const std::u16string_view svDigits = svKey.substr(ksvPrefix.size());
  if (svDigits[0] == u'0') return 0;
  DWORD dw = 0;
  for (char16_t ch : svDigits) {
    if (ch < u'0' || ch > u'9') return 0;
    dw = dw * 10 + static_cast<DWORD>(ch - u'0');
  }
  return dw;
}

// The values of "Recipient_1" to "Recipient_n" of the section (the first of
// equal keys, as the key reader finds it), read in one pass; n is bounded by
// the entries of the section.
std::vector<std::u16string_view> RecipientValues(const std::u16string& krstrList, DWORD dwWanted) {
  std::vector<std::u16string_view> vEntries;
  for (size_t i = 0; i < krstrList.size() && krstrList[i] != u'\0';) {
    const size_t iEnd = krstrList.find(u'\0', i);
    vEntries.emplace_back(krstrList.data() + i, (iEnd == std::u16string::npos ? krstrList.size() : iEnd) - i);
    i = iEnd == std::u16string::npos ? krstrList.size() : iEnd + 1;
  }
  std::vector<std::u16string_view> vValues(std::min<size_t>(dwWanted, vEntries.size()));
  std::vector<bool> vFound(vValues.size(), false);
  for (std::u16string_view svEntry : vEntries) {
    const size_t iEquals = svEntry.find(u'=');
    if (iEquals == std::u16string_view::npos || svEntry[0] == u';') continue;
    const DWORD dwNumber = RecipientKeyNumber(Trimmed(svEntry.substr(0, iEquals)));
    if (dwNumber == 0 || dwNumber > vValues.size() || vFound[dwNumber - 1]) continue;
    std::u16string_view svValue = Trimmed(svEntry.substr(iEquals + 1));
    if (svValue.size() >= 2 && (svValue.front() == u'"' || svValue.front() == u'\'') && svValue.back() == svValue.front())
      svValue = svValue.substr(1, svValue.size() - 2);
    vValues[dwNumber - 1] = svValue;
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
  UTF8Ini oIni;
  if (krcsFile.IsEmpty() || !oOs.FileExists(krcsFile) || !OperatingSystem::GetFileSize(krcsFile, &liSize) ||
      static_cast<ULONGLONG>(liSize.QuadPart) > kullMaxDataFileBytes ||
      oIni.GetPrivateProfileIntW(kpszGeneral, u"Version", 0, krcsFile.GetLpcwstr()) < 5u) {
    X_DEBUG_MSG(DebugMessageCategories::zevoze, u"ZevOzeVerticalFeature::LoadDataFile: no usable data file");
    ClearDataFile();
    return false;
  }
  const UINT uVersion = oIni.GetPrivateProfileIntW(kpszGeneral, u"Version", 0, krcsFile.GetLpcwstr());
  ReadTextStruct(oIni, kpszCoverSheetNote, u"Size", u"Text", kiMaxNoteBytes, krcsFile, m_csCoverSheetNote);
  if (fLoadRecipients) {
    const INT iCount = static_cast<INT>(oIni.GetPrivateProfileIntW(kpszGeneral, u"Recipients", 0, krcsFile.GetLpcwstr()));
    if (iCount > 0) {
      // The whole section in one read: the list is never longer than the file.
      std::u16string strList(static_cast<size_t>(liSize.QuadPart) + 2, u'\0');
      oIni.GetPrivateProfileSectionW(kpszRecipients, strList.data(), static_cast<DWORD>(strList.size()),
                                     krcsFile.GetLpcwstr());
      const bool kfHyphens = fCommaRule && m_eControllerFamily == DM::VAL_KVND_FENNICK;
      BYTE abRecord[kcbRecipientRecord];
      for (std::u16string_view svValue : RecipientValues(strList, static_cast<DWORD>(iCount))) {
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
        oRecipient.lMailboxNumber = Int32At(abRecord, kdwMailboxOffset);
        const DWORD dwKind = static_cast<DWORD>(Int32At(abRecord, kdwKindOffset));
        oRecipient.eKind = static_cast<DM::tagValueEnum>(zevozeids::kaRecipientKinds[dwKind < 6 ? dwKind : 1]);
        m_vRecipients.push_back(std::move(oRecipient));
      }
    }
  }
  if (uVersion > 5)
    ReadTextStruct(oIni, kpszConfirmationEmail, u"EmailLength", u"EmailRecipients", kiMaxEmailBytes, krcsFile,
                   m_csConfirmationEmail);
  return true;
}

void ZevOzeVerticalFeature::ClearDataFile() {
  OperatingSystem oOs;
  if (m_csLanFaxDataFileName.IsEmpty() || !oOs.FileExists(m_csLanFaxDataFileName)) return;
  LoadPersistPreferences();
  TrimOrDeleteDataFile();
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
