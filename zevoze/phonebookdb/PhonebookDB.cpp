#include "PhonebookDB.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "DialbookRecords.h"
#include "ExceptionClasses.h"
#include "LastError.h"
#include "OperatingSystem.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"
#include "PlatformHandles.h"
#include "PlatformLegacyFiles.h"
#include "PlatformTime.h"
#include "PlatformVersion.h"
#include "PlatformFiles.h"
#include "PlatformProcess.h"
#include "CodeModules.h"
#include "PlatformResources.h"
#include "PrintDriver.h"
#include "Printer.h"
#include "TextResourceLoader.h"
#include "UiCursors.h"
#include "UiDialogs.h"
#include "UiWindows.h"
#include "WholeCharacters.h"
#include "WideString.h"

namespace {

struct PhonebookWideMode {
  using Book = WPHONEBOOK;
  using Entry = WPBE;
  using Filter = WFILTER;
  using U = WCHAR;
  static constexpr uint16_t kwMagic = DIALBOOK_MAGIC_WIDE;
  static constexpr const char* kapszNames[11] = {"WPbCreatePhonebook", "WPbOpenPhonebook", "WPbFreePBE",
                                                 "WPbFindFirstOrNext", "WPbFindFirstOrNext2", "WPbAddEntry",
                                                 "WPbGetEntry",        "WPbAddToGroup",    "WPbModifyEntry",
                                                 "WPbRemoveEntry",     "WPbRemoveFromGroup"};
};

struct PhonebookMultiByteMode {
  using Book = PHONEBOOK;
  using Entry = PBE;
  using Filter = FILTER;
  using U = char;
  static constexpr uint16_t kwMagic = DIALBOOK_MAGIC_MULTIBYTE;
  static constexpr const char* kapszNames[11] = {"PbCreatePhonebook", "PbOpenPhonebook", "PbFreePBE",
                                                 "PbFindFirstOrNext", "PbFindFirstOrNext2", "PbAddEntry",
                                                 "PbGetEntry",        "PbAddToGroup",    "PbModifyEntry",
                                                 "PbRemoveEntry",     "PbRemoveFromGroup"};
};

template <typename M>
struct PhonebookFunctionTable {
  using Book = typename M::Book;
  using Entry = typename M::Entry;
  using U = typename M::U;
  void (*pfnCreate)(Book*, const U*, int*);
  void (*pfnOpen)(Book*, const U*, int, int*);
  void (*pfnFree)(Entry*);
  int (*pfnFind)(Book*, Entry*, int16_t*, int*);
  int (*pfnFind2)(Book*, Entry*, typename M::Filter**, int16_t*, int*);
  void (*pfnAdd)(Book*, Entry*, int*);
  void (*pfnGet)(Book*, Entry*, const U*, const U*, int16_t, int*);
  void (*pfnAddToGroup)(Book*, int16_t, int16_t, int*);
  void (*pfnModify)(Book*, int16_t, Entry*, int*);
  void (*pfnRemove)(Book*, int16_t, int*);
  void (*pfnRemoveFromGroup)(Book*, int16_t, int16_t, int*);
};

// Text of a record field into a CXString and back, cut to the field.
CXString PhonebookText(const WCHAR* psz, size_t cMax) {
  size_t n = 0;
  while (n < cMax && psz[n] != 0) ++n;
  return CXString(psz, static_cast<int>(n));
}
CXString PhonebookText(const char* psz, size_t cMax) {
  std::string str;
  for (size_t n = 0; n < cMax && psz[n] != 0; ++n) str.push_back(psz[n]);
  return CXString(str.c_str());
}
// At most cUnits units, whole characters, into a field of cUnits + 1.
void PhonebookCopy(WCHAR* pDest, size_t cUnits, const CXString& krcs) {
  const CXString kcs = LeftWholeCharacters(krcs, static_cast<int>(cUnits));
  const size_t n = static_cast<size_t>(kcs.GetLength());
  std::memcpy(pDest, kcs.GetLpcwstr(), n * sizeof(WCHAR));
  pDest[n] = 0;
}
void PhonebookCopy(char* pDest, size_t cUnits, const CXString& krcs) {
  std::vector<char> v(cUnits + 1, 0);
  krcs.GetAsMultiByte(v.data(), v.size());
  v[cUnits] = 0;
  std::memcpy(pDest, v.data(), std::strlen(v.data()) + 1);
}
std::vector<WCHAR> PhonebookPath(const CXString& krcs, WCHAR*) {
  return std::vector<WCHAR>(krcs.GetLpcwstr(), krcs.GetLpcwstr() + krcs.GetLength() + 1);
}
std::vector<char> PhonebookPath(const CXString& krcs, char*) {
  std::vector<char> v(static_cast<size_t>(krcs.GetLength()) * 4 + 1, 0);
  krcs.GetAsMultiByte(v.data(), v.size());
  return v;
}

void PhonebookCloseFile(WPHONEBOOK& ro) {
  if (ro.hFile != INVALID_HANDLE_VALUE && ro.hFile != nullptr) CloseHandle(ro.hFile);
  ro.hFile = INVALID_HANDLE_VALUE;
}
void PhonebookCloseFile(PHONEBOOK& ro) {
  if (ro.iFile != -1 && ro.iFile != 0) _lclose(ro.iFile);
  ro.iFile = -1;
}
bool PhonebookIsOpen(const WPHONEBOOK& kro) { return kro.hFile != INVALID_HANDLE_VALUE && kro.hFile != nullptr; }
bool PhonebookIsOpen(const PHONEBOOK& kro) { return kro.iFile != -1 && kro.iFile != 0; }
template <typename B>
void PhonebookResetRecord(B& ro) {
  PhonebookCloseFile(ro);
  ro.wMagic = 0;
  ro.dwReserved = 0;
  ro.wExtraFields = 0;
}

}  // namespace

struct PhonebookDB::Tables {
  std::unique_ptr<PhonebookFunctionTable<PhonebookWideMode>> upoWide;
  std::unique_ptr<PhonebookFunctionTable<PhonebookMultiByteMode>> upoMultiByte;
};

template <typename M>
struct PhonebookModeOps {
  using Book = typename M::Book;
  using Entry = typename M::Entry;
  using U = typename M::U;

  static Book& BookOf(PhonebookDB& ro);
  static PhonebookFunctionTable<M>* TableOf(PhonebookDB& ro);

  // The member list has room for the largest book: a record made before an
  // open (limit 0) or for an older book must not overflow when the library
  // fills it from a latest-format book.
  static void AllocBuffers(const PhonebookDB& kro, Entry* p, uint16_t wFields) {
    (void)kro;
    p->ppszFields = new U*[wFields ? wFields : 1]();
    for (uint16_t i = 0; i < wFields; ++i) p->ppszFields[i] = new U[DIALBOOK_FIELD_UNITS]();
    p->psMembers = new int16_t[std::max(kro.m_iEntryLimit, 2500)]();
    p->wReserved = wFields;  // how many buffers it has
    p->bKind = DIALBOOK_KIND_PERSON;
  }
  static void FreeBuffers(Entry* p) {
    if (p == nullptr) return;
    if (p->ppszFields != nullptr)
      for (uint16_t i = 0; i < p->wReserved; ++i) delete[] p->ppszFields[i];
    delete[] p->ppszFields;
    delete[] p->psMembers;
    p->ppszFields = nullptr;
    p->psMembers = nullptr;
    p->wReserved = 0;
  }
  static Entry* NewEntry(const PhonebookDB& kro, uint16_t wFields) {
    auto* p = new Entry();
    AllocBuffers(kro, p, wFields);
    return p;
  }
  static void FreeEntry(Entry* p) {
    if (p == nullptr) return;
    FreeBuffers(p);
    delete p;
  }
  static void Reset(Entry* p) {
    p->sId = 0;
    p->wMembers = 0;
    p->bKind = DIALBOOK_KIND_PERSON;
    std::memset(p->szName, 0, sizeof p->szName);
    std::memset(p->szFax, 0, sizeof p->szFax);
    for (uint16_t i = 0; i < p->wReserved; ++i) std::memset(p->ppszFields[i], 0, DIALBOOK_FIELD_UNITS * sizeof(U));
  }
  static void SetField(Entry* p, int i, const CXString& krcs, size_t cMax) {
    if (i < p->wReserved) PhonebookCopy(p->ppszFields[i], cMax, krcs);
  }
  static CXString Field(const Entry* p, int i, size_t cMax) {
    return i < p->wReserved ? PhonebookText(p->ppszFields[i], cMax) : CXString();
  }

  // The open attempt of this mode; 1 done, 0 failed, -1 the other encoding.
  static int Open(PhonebookDB& ro, const CXString& krcsPath, bool fReadOnly) {
    PhonebookFunctionTable<M>* pTable = TableOf(ro);
    Book& rBook = BookOf(ro);
    const auto kvPath = PhonebookPath(krcsPath, static_cast<U*>(nullptr));
    int iStatus = 0;
    pTable->pfnOpen(&rBook, kvPath.data(), fReadOnly ? 1 : 0, &iStatus);
    if (iStatus != 0) {
      pTable->pfnOpen(&rBook, kvPath.data(), 1, &iStatus);
      if (iStatus != 0) return 0;
      ro.m_fReadOnly = true;
    }
    const bool kfWide = rBook.fWideFormat != 0;
    if (kfWide != (M::kwMagic == DIALBOOK_MAGIC_WIDE)) {
      PhonebookResetRecord(rBook);
      return -1;
    }
    ro.m_fUnicode = kfWide;
    ro.m_fLatestFormat = rBook.bVersionMajor == 2 && rBook.bVersionMinor == 2;
    ro.m_iEntryLimit = ro.m_fLatestFormat ? 2500 : 1000;
    return rBook.wMagic == M::kwMagic ? 1 : 0;
  }

  static bool Create(PhonebookDB& ro, const CXString& krcsPath) {
    Book& rBook = BookOf(ro);
    if constexpr (M::kwMagic == DIALBOOK_MAGIC_WIDE)
      rBook.hFile = nullptr;
    else
      rBook.iFile = 0;
    rBook.sReserved1 = 0;
    rBook.ullReserved2 = 0;
    rBook.sReserved3 = 0;
    const auto kvPath = PhonebookPath(krcsPath, static_cast<U*>(nullptr));
    int iStatus = 0;
    TableOf(ro)->pfnCreate(&rBook, kvPath.data(), &iStatus);
    if (iStatus != 0 || rBook.wMagic != M::kwMagic) return false;
    // The new book stays open: its format gives the limit, as an open does
    // (with the limit left at 0 the empty book would count as full).
    ro.m_fLatestFormat = rBook.bVersionMajor == 2 && rBook.bVersionMinor == 2;
    ro.m_iEntryLimit = ro.m_fLatestFormat ? 2500 : 1000;
    return true;
  }

  static void SetFilter(PhonebookDB& ro, const std::vector<CXString>& krvPatterns);

  static void Load(PhonebookDB& ro, FaxRecipientList& rvList, bool fIncludeGroups) {
    Book& rBook = BookOf(ro);
    if (!PhonebookIsOpen(rBook)) return;
    std::vector<typename M::Filter*> vFilters = FilterArray(ro);
    Entry* p = NewEntry(ro, rBook.wExtraFields);
    int16_t sPosition = static_cast<int16_t>(0xFFFF);
    int fDone = 0;
    while (!fDone && static_cast<int>(rvList.size()) <= ro.m_iEntryLimit) {
      Reset(p);
      if (TableOf(ro)->pfnFind2(&rBook, p, vFilters.data(), &sPosition, &fDone) != 0 &&
          (p->bKind == DIALBOOK_KIND_PERSON || fIncludeGroups))
        ro.AddRecipient(rvList, p);
    }
    FreeEntry(p);
  }
  static std::vector<typename M::Filter*> FilterArray(PhonebookDB& ro);

  static void ToRecipient(const PhonebookDB& kro, const Entry* p, FAX_RECIPIENT& rRecipient) {
    rRecipient.sId = p->sId;
    if (p->bKind == DIALBOOK_KIND_GROUP) {
      const CXString kcsName = CXString(u"[") + PhonebookText(p->szName, 32) + CXString(u"]");
      PhonebookCopy(rRecipient.szName, 31, kcsName);
      rRecipient.iKind = kro.m_fShared ? DataModelIds::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_SHARED_GROUP
                                       : DataModelIds::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_PERSONAL_GROUP;
      return;
    }
    PhonebookCopy(rRecipient.szName, 31, PhonebookText(p->szName, 31));
    PhonebookCopy(rRecipient.szFaxNumber, 46, PhonebookText(p->szFax, 46));
    PhonebookCopy(rRecipient.szOrganization, 59, Field(p, 0, 59));
    PhonebookCopy(rRecipient.szVoiceNumber, 46, Field(p, 3, 46));
    PhonebookCopy(rRecipient.szEmail, 59, Field(p, 4, 59));
    const CXString kcsMailbox = Field(p, 2, 59);
    rRecipient.dwMailbox = 0;
    if (kcsMailbox.IsContainNumericCharsOnly() && !kcsMailbox.IsEmpty()) {
      uint32_t dw = 0;
      for (int i = 0; i < kcsMailbox.GetLength() && dw < 100000000u; ++i) dw = dw * 10 + (kcsMailbox[i] - u'0');
      rRecipient.dwMailbox = dw;
    }
    rRecipient.iKind = kro.m_fShared ? DataModelIds::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_SHARED_ENTRY
                                     : DataModelIds::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_PERSONAL_ENTRY;
  }

  static void FromRecipient(Entry* p, const FAX_RECIPIENT& krRecipient) {
    p->sId = krRecipient.sId;
    p->bKind = krRecipient.iKind == DataModelIds::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_PERSONAL_GROUP ||
                       krRecipient.iKind == DataModelIds::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_SHARED_GROUP
                   ? DIALBOOK_KIND_GROUP
                   : DIALBOOK_KIND_PERSON;
    PhonebookCopy(p->szName, 31, PhonebookText(krRecipient.szName, 32));
    PhonebookCopy(p->szFax, 46, PhonebookText(krRecipient.szFaxNumber, 47));
    SetField(p, 0, PhonebookText(krRecipient.szOrganization, 60), 59);
    SetField(p, 3, PhonebookText(krRecipient.szVoiceNumber, 47), 46);
    SetField(p, 4, PhonebookText(krRecipient.szEmail, 60), 59);
    SetField(p, 2, PhonebookDB::MailboxText(krRecipient.dwMailbox), 3);
  }

  static int Add(PhonebookDB& ro, Entry* p, bool fShowMessages) {
    int iStatus = 0;
    TableOf(ro)->pfnAdd(&BookOf(ro), p, &iStatus);
    if (iStatus == DIALBOOK_STATUS_NAME_TAKEN && fShowMessages) {
      if (p->bKind == DIALBOOK_KIND_GROUP)
        ro.ShowWarning(3457, 1798, CXString::FormatString(TextResourceLoader::LoadStringW(1798), PhonebookText(p->szName, 32)), true);
      else
        ro.ShowWarning(M::kwMagic == DIALBOOK_MAGIC_WIDE ? 3148 : 3614, 1872,
                       CXString::FormatString(TextResourceLoader::LoadStringW(1872), PhonebookText(p->szName, 32),
                                              PhonebookText(p->szFax, 47)),
                       true);
    } else if (iStatus == DIALBOOK_STATUS_FULL && fShowMessages) {
      ro.ShowWarning(3605, 4324, CXString::FormatString(TextResourceLoader::LoadStringW(4324), ro.m_iEntryLimit), true);
    }
    return iStatus;
  }

  static int Get(PhonebookDB& ro, Entry* p, const CXString& krcsName, const CXString& krcsFax, int16_t sId) {
    const auto kvName = PhonebookPath(krcsName, static_cast<U*>(nullptr));
    const auto kvFax = PhonebookPath(krcsFax, static_cast<U*>(nullptr));
    int iStatus = 0;
    TableOf(ro)->pfnGet(&BookOf(ro), p, kvName.data(), kvFax.data(), sId, &iStatus);
    return iStatus;
  }
};

template <>
WPHONEBOOK& PhonebookModeOps<PhonebookWideMode>::BookOf(PhonebookDB& ro) {
  return *ro.m_upoWBook;
}
template <>
PHONEBOOK& PhonebookModeOps<PhonebookMultiByteMode>::BookOf(PhonebookDB& ro) {
  return *ro.m_upoBook;
}
template <>
PhonebookFunctionTable<PhonebookWideMode>* PhonebookModeOps<PhonebookWideMode>::TableOf(PhonebookDB& ro) {
  return ro.m_upoTables->upoWide.get();
}
template <>
PhonebookFunctionTable<PhonebookMultiByteMode>* PhonebookModeOps<PhonebookMultiByteMode>::TableOf(PhonebookDB& ro) {
  return ro.m_upoTables->upoMultiByte.get();
}
template <>
std::vector<WFILTER*> PhonebookModeOps<PhonebookWideMode>::FilterArray(PhonebookDB& ro) {
  std::vector<WFILTER*> v;
  for (const auto& kro : ro.m_vWFilters) v.push_back(kro.get());
  if (v.empty() || v.back() != nullptr) v.push_back(nullptr);
  return v;
}
template <>
std::vector<FILTER*> PhonebookModeOps<PhonebookMultiByteMode>::FilterArray(PhonebookDB& ro) {
  std::vector<FILTER*> v;
  for (const auto& kro : ro.m_vFilters) v.push_back(kro.get());
  if (v.empty() || v.back() != nullptr) v.push_back(nullptr);
  return v;
}

using PhonebookWideOps = PhonebookModeOps<PhonebookWideMode>;
using PhonebookMultiByteOps = PhonebookModeOps<PhonebookMultiByteMode>;

PhonebookDB::PhonebookDB()
    : m_upoBook(std::make_unique<PHONEBOOK>()), m_upoWBook(std::make_unique<WPHONEBOOK>()),
      m_upoTables(std::make_unique<Tables>()), m_pGroupEntry(nullptr), m_fGroupEntryWide(true), m_hWnd(nullptr),
      m_hLibrary(nullptr), m_fReadOnly(true), m_fFunctionsBound(false), m_fLibraryPresent(false), m_fShared(false),
      m_fUnicode(true), m_fWideBound(false), m_fLatestFormat(true), m_fMultiByteBound(false),
      m_fRightToLeft(TextResourceLoader::IsRightToLeftLanguage()), m_iEntryLimit(0) {
  m_upoBook->iFile = -1;
  m_upoWBook->hFile = INVALID_HANDLE_VALUE;
}

PhonebookDB::~PhonebookDB() {
  ClosePhonebook();
  if (m_pGroupEntry != nullptr) {
    if (m_fGroupEntryWide)
      PhonebookWideOps::FreeEntry(static_cast<WPBE*>(m_pGroupEntry));
    else
      PhonebookMultiByteOps::FreeEntry(static_cast<PBE*>(m_pGroupEntry));
  }
  if (m_hLibrary != nullptr) FreeLibrary(m_hLibrary);
}

bool PhonebookDB::Initialize(HWND hWnd, const CXString& krcsPrinterName, bool fShared) {
  m_hWnd = hWnd;
  m_csPrinterName = krcsPrinterName;
  m_fShared = fShared;
  m_fUnicode = true;
  m_fLatestFormat = true;
  m_iEntryLimit = 0;
  return IsPhonebookDllPresent();
}

bool PhonebookDB::IsPhonebookDllPresent() {
  if (m_fLibraryPresent) return true;
  CXString csPath;
  bool fFromProgram = m_csPrinterName.IsEmpty();
  if (!fFromProgram) {
    Printer oPrinter;
    const HANDLE h = oPrinter.CreateHandle(m_csPrinterName.GetLpcwstr());
    if (h != nullptr && oPrinter.IsValidHandle()) {
      try {
        PrintDriver oDriver;
        csPath = oDriver.GetDriverFiles(h, PrintDriver::FT_PHONE_BOOK_LIBRARY, CXString());
      } catch (const ExceptionPrintDriverFailure&) {
        fFromProgram = true;
      }
    }
  }
  if (fFromProgram) csPath = LibraryFolder() + CXString(u"dialbook.dll");
  m_csLibraryPath = csPath;
  m_fLibraryPresent = !csPath.IsEmpty() && OperatingSystem().FileExists(csPath);
  return m_fLibraryPresent;
}

bool PhonebookDB::LoadPhonebookDll() {
  if (m_fFunctionsBound || !IsPhonebookDllPresent()) return m_fFunctionsBound;
  if (m_hLibrary == nullptr) m_hLibrary = LoadLibraryExW(m_csLibraryPath.GetLpcwstr(), nullptr, 0);
  if (m_hLibrary == nullptr) return false;
  auto Bind = [this](const char* const* kapszNames, void** ppfn) {
    for (int i = 0; i < 11; ++i) {
      ppfn[i] = reinterpret_cast<void*>(GetProcAddress(m_hLibrary, kapszNames[i]));
      if (ppfn[i] == nullptr) return false;
    }
    return true;
  };
  auto upoWide = std::make_unique<PhonebookFunctionTable<PhonebookWideMode>>();
  static_assert(sizeof(*upoWide) == 11 * sizeof(void*), "table of 11");
  if (Bind(PhonebookWideMode::kapszNames, reinterpret_cast<void**>(upoWide.get()))) {
    m_upoTables->upoWide = std::move(upoWide);
    m_fWideBound = m_fFunctionsBound = true;
  }
  auto upoMultiByte = std::make_unique<PhonebookFunctionTable<PhonebookMultiByteMode>>();
  if (Bind(PhonebookMultiByteMode::kapszNames, reinterpret_cast<void**>(upoMultiByte.get()))) {
    m_upoTables->upoMultiByte = std::move(upoMultiByte);
    m_fMultiByteBound = m_fFunctionsBound = true;
  }
  return m_fFunctionsBound;
}

bool PhonebookDB::OpenPhonebook(const CXString& krcsPath, bool fReadOnly) {
  m_fUnicode = true;
  m_fLatestFormat = true;
  return OpenPhonebook(krcsPath, 0, fReadOnly);
}

bool PhonebookDB::OpenPhonebook(const CXString& krcsPath, int iDepth, bool fReadOnly) {
  if (!krcsPath.IsEmpty() && LoadPhonebookDll() && iDepth <= 2) {
    ClosePhonebook();
    m_csPath = krcsPath;
    m_fReadOnly = fReadOnly;
    const bool kfWide = m_fWideBound && m_fUnicode;
    const int kiResult = kfWide ? PhonebookWideOps::Open(*this, krcsPath, fReadOnly)
                       : m_fMultiByteBound ? PhonebookMultiByteOps::Open(*this, krcsPath, fReadOnly)
                                           : 0;
    if (kiResult == 1) return true;
    if (kiResult == -1 && (kfWide ? m_fMultiByteBound : m_fWideBound)) {
      m_fUnicode = !kfWide;
      return OpenPhonebook(krcsPath, iDepth + 1, fReadOnly);
    }
  }
  m_csPath.Empty();
  m_fReadOnly = true;
  ResetRecords();
  ShowWarning(2155, 2462, CXString::FormatString(TextResourceLoader::LoadStringW(2462), krcsPath), false);
  return false;
}

void PhonebookDB::ResetRecords() {
  PhonebookResetRecord(*m_upoBook);
  PhonebookResetRecord(*m_upoWBook);
}

bool PhonebookDB::CreatePhonebook(const CXString& krcsPath, bool fUnicode) {
  if (krcsPath.IsEmpty() || !LoadPhonebookDll()) return false;
  ClosePhonebook();
  m_csPath = krcsPath;
  m_fUnicode = fUnicode;
  m_fReadOnly = false;
  if (fUnicode) return m_fWideBound && PhonebookWideOps::Create(*this, krcsPath);
  return m_fMultiByteBound && PhonebookMultiByteOps::Create(*this, krcsPath);
}

void PhonebookDB::ClosePhonebook() {
  ResetRecords();
  if (m_pGroupEntry != nullptr && !m_fGroupEntryWide) PhonebookMultiByteOps::Reset(static_cast<PBE*>(m_pGroupEntry));
}

bool PhonebookDB::IsFileHandleValid() const {
  return m_fUnicode ? PhonebookIsOpen(*m_upoWBook) : PhonebookIsOpen(*m_upoBook);
}

bool PhonebookDB::isPhonebookOpen() const { return !m_csPath.IsEmpty() && IsFileHandleValid(); }

void PhonebookDB::SetPhonebookFilter(const CXString& krcsText) {
  CXString cs = krcsText;
  if (!cs.IsEmpty()) {
    cs.TrimLeft();
    cs.TrimRight();
    while (cs.Find(u"  ") >= 0) cs.Replace(u"  ", u" ");
    cs.Replace(u" ", u"*");
  }
  if (cs.IsEmpty() || cs[cs.GetLength() - 1] != u'*') cs += u'*';
  cs.MakeLower();
  std::vector<CXString> vPatterns;
  int iStart = 0;
  for (int i = 0; i < cs.GetLength(); ++i)
    if (cs[i] == u'*') {
      const CXString kcsPiece = cs.Mid(iStart, i - iStart + 1);
      if (kcsPiece.GetLength() > 1) vPatterns.push_back(LeftWholeCharacters(kcsPiece, 31));
      iStart = i + 1;
    }
  if (m_fUnicode) {
    m_vWFilters.clear();
    for (const CXString& krcs : vPatterns) {
      auto shpo = OdqSharedPtr<WFILTER>::Make();
      PhonebookCopy(shpo->szPattern, 31, krcs);
      m_vWFilters.push_back(shpo);
    }
    m_vWFilters.push_back(OdqSharedPtr<WFILTER>());
  } else {
    m_vFilters.clear();
    for (const CXString& krcs : vPatterns) {
      auto shpo = OdqSharedPtr<FILTER>::Make();
      PhonebookCopy(shpo->szPattern, 31, krcs);
      m_vFilters.push_back(shpo);
    }
    m_vFilters.push_back(OdqSharedPtr<FILTER>());
  }
}

size_t PhonebookDB::GetFilterCount() const {
  const size_t kc = m_fUnicode ? m_vWFilters.size() : m_vFilters.size();
  return kc > 0 ? kc - 1 : 0;
}

CXString PhonebookDB::GetFilterPattern(size_t i) const {
  if (i >= GetFilterCount()) return CXString();
  return m_fUnicode ? PhonebookText(m_vWFilters[i]->szPattern, 32) : PhonebookText(m_vFilters[i]->szPattern, 32);
}

void PhonebookDB::AddRecipient(FaxRecipientList& rvList, const void* pEntry) {
  auto shpo = OdqSharedPtr<FAX_RECIPIENT>::Make();
  std::memset(shpo.get(), 0, sizeof(FAX_RECIPIENT));
  if (m_fUnicode)
    PhonebookWideOps::ToRecipient(*this, static_cast<const WPBE*>(pEntry), *shpo);
  else
    PhonebookMultiByteOps::ToRecipient(*this, static_cast<const PBE*>(pEntry), *shpo);
  rvList.push_back(shpo);
}

void PhonebookDB::LoadPhonebook(FaxRecipientList& rvList, bool fIncludeGroups) {
  rvList.clear();
  rvList.reserve(200);
  if (!LoadPhonebookDll()) return;
  if (m_fUnicode && m_fWideBound)
    PhonebookWideOps::Load(*this, rvList, fIncludeGroups);
  else if (!m_fUnicode && m_fMultiByteBound)
    PhonebookMultiByteOps::Load(*this, rvList, fIncludeGroups);
}

int PhonebookDB::AddEntry(WPBE* pEntry, bool fShowMessages) {
  if (!LoadPhonebookDll() || !m_fWideBound || pEntry == nullptr) return -1;
  return PhonebookWideOps::Add(*this, pEntry, fShowMessages);
}

int PhonebookDB::AddEntry(PBE* pEntry, bool fShowMessages) {
  if (!LoadPhonebookDll() || !m_fMultiByteBound || pEntry == nullptr) return -1;
  return PhonebookMultiByteOps::Add(*this, pEntry, fShowMessages);
}

CXString PhonebookDB::MailboxText(uint32_t dwMailbox) {
  return dwMailbox != 0 ? CXString::FormatString(u"%03d", static_cast<int>(dwMailbox)).Left(3) : CXString();
}

bool PhonebookDB::AddEntry(const CXString& krcsName, const CXString& krcsFax, const CXString& krcsOrganization,
                           const CXString& krcsPhone, const CXString& krcsEmail, const CXString& krcsMailbox,
                           bool fShowMessages) {
  if (!LoadPhonebookDll()) return false;
  const CXString kcsMailbox = krcsMailbox.IsEmpty() || krcsMailbox.Compare(u"0") == 0 ? CXString() : krcsMailbox;
  auto FillPhonebookEntry = [&](auto* p, auto& ops) {
    p->bKind = krcsFax.IsEmpty() ? DIALBOOK_KIND_GROUP : DIALBOOK_KIND_PERSON;
    PhonebookCopy(p->szName, 31, krcsName);
    PhonebookCopy(p->szFax, 46, krcsFax);
    ops.SetField(p, 0, krcsOrganization, 59);
    ops.SetField(p, 3, krcsPhone, 59);
    ops.SetField(p, 4, krcsEmail, 59);
    ops.SetField(p, 2, kcsMailbox, 59);
  };
  int iStatus = -1;
  if (m_fUnicode) {
    PhonebookWideOps oOps;
    WPBE* p = PhonebookWideOps::NewEntry(*this, m_upoWBook->wExtraFields);
    FillPhonebookEntry(p, oOps);
    iStatus = AddEntry(p, fShowMessages);
    PhonebookWideOps::FreeEntry(p);
  } else {
    PhonebookMultiByteOps oOps;
    PBE* p = PhonebookMultiByteOps::NewEntry(*this, m_upoBook->wExtraFields);
    FillPhonebookEntry(p, oOps);
    iStatus = AddEntry(p, fShowMessages);
    PhonebookMultiByteOps::FreeEntry(p);
  }
  return iStatus == 0;
}

int PhonebookDB::GetPhonebookEntryId(const CXString& krcsName, const CXString& krcsFax) {
  if (!LoadPhonebookDll()) return -1;
  int iId = -1;
  if (m_fUnicode) {
    WPBE* p = PhonebookWideOps::NewEntry(*this, m_upoWBook->wExtraFields);
    if (PhonebookWideOps::Get(*this, p, krcsName, krcsFax, -1) == 0) iId = p->sId;
    PhonebookWideOps::FreeEntry(p);
  } else {
    PBE* p = PhonebookMultiByteOps::NewEntry(*this, m_upoBook->wExtraFields);
    if (PhonebookMultiByteOps::Get(*this, p, krcsName, krcsFax, -1) == 0) iId = p->sId;
    PhonebookMultiByteOps::FreeEntry(p);
  }
  return iId;
}

int PhonebookDB::DeleteEntryFromPhonebook(int iId) {
  if (!LoadPhonebookDll()) return -1;
  int iStatus = -1;
  if (m_fUnicode && m_fWideBound)
    m_upoTables->upoWide->pfnRemove(m_upoWBook.get(), static_cast<int16_t>(iId), &iStatus);
  else if (!m_fUnicode && m_fMultiByteBound)
    m_upoTables->upoMultiByte->pfnRemove(m_upoBook.get(), static_cast<int16_t>(iId), &iStatus);
  return iStatus;
}

bool PhonebookDB::isPhonebookFull(int iCount, bool fShowMessage) {
  const bool kfFull = iCount == m_iEntryLimit;
  if (kfFull && fShowMessage)
    ShowWarning(3605, 4324, CXString::FormatString(TextResourceLoader::LoadStringW(4324), m_iEntryLimit), false);
  return kfFull;
}

bool PhonebookDB::SetCurrentGroupId(int16_t sId) {
  if (!LoadPhonebookDll()) return false;
  if (m_pGroupEntry != nullptr && m_fGroupEntryWide != m_fUnicode) {
    if (m_fGroupEntryWide)
      PhonebookWideOps::FreeEntry(static_cast<WPBE*>(m_pGroupEntry));
    else
      PhonebookMultiByteOps::FreeEntry(static_cast<PBE*>(m_pGroupEntry));
    m_pGroupEntry = nullptr;
  }
  m_fGroupEntryWide = m_fUnicode;
  if (m_fUnicode) {
    if (m_pGroupEntry == nullptr) m_pGroupEntry = PhonebookWideOps::NewEntry(*this, m_upoWBook->wExtraFields);
    auto* p = static_cast<WPBE*>(m_pGroupEntry);
    PhonebookWideOps::Reset(p);
    return PhonebookWideOps::Get(*this, p, CXString(), CXString(), sId) == 0;
  }
  if (m_pGroupEntry == nullptr) m_pGroupEntry = PhonebookMultiByteOps::NewEntry(*this, m_upoBook->wExtraFields);
  auto* p = static_cast<PBE*>(m_pGroupEntry);
  PhonebookMultiByteOps::Reset(p);
  return PhonebookMultiByteOps::Get(*this, p, CXString(), CXString(), sId) == 0;
}

int PhonebookDB::GetGroupId() const {
  if (m_pGroupEntry == nullptr) return 0;
  return m_fGroupEntryWide ? static_cast<const WPBE*>(m_pGroupEntry)->sId : static_cast<const PBE*>(m_pGroupEntry)->sId;
}

int PhonebookDB::GetGroupMemberCount() const {
  if (m_pGroupEntry == nullptr) return 0;
  return m_fGroupEntryWide ? static_cast<const WPBE*>(m_pGroupEntry)->wMembers
                           : static_cast<const PBE*>(m_pGroupEntry)->wMembers;
}

void PhonebookDB::LoadGroupMembers(FaxRecipientList& rvList) {
  rvList.clear();
  rvList.reserve(200);
  if (m_pGroupEntry == nullptr || !LoadPhonebookDll()) return;
  auto Walk = [&](auto* pGroup, auto oOps, uint16_t wFields) {
    auto* p = decltype(oOps)::NewEntry(*this, wFields);
    for (uint16_t i = 0; i < pGroup->wMembers; ++i) {
      decltype(oOps)::Reset(p);
      if (decltype(oOps)::Get(*this, p, CXString(), CXString(), pGroup->psMembers[i]) == 0 &&
          p->bKind == DIALBOOK_KIND_PERSON)
        AddRecipient(rvList, p);
    }
    decltype(oOps)::FreeEntry(p);
  };
  if (m_fGroupEntryWide)
    Walk(static_cast<WPBE*>(m_pGroupEntry), PhonebookWideOps(), m_upoWBook->wExtraFields);
  else
    Walk(static_cast<PBE*>(m_pGroupEntry), PhonebookMultiByteOps(), m_upoBook->wExtraFields);
}

int PhonebookDB::AddGroupRecord(const CXString& krcsName, int16_t& rsId, bool fShowMessages) {
  int iStatus = -1;
  if (m_fUnicode) {
    WPBE* p = PhonebookWideOps::NewEntry(*this, m_upoWBook->wExtraFields);
    p->bKind = DIALBOOK_KIND_GROUP;
    PhonebookCopy(p->szName, 31, krcsName);
    iStatus = AddEntry(p, fShowMessages);
    rsId = p->sId;
    PhonebookWideOps::FreeEntry(p);
  } else {
    PBE* p = PhonebookMultiByteOps::NewEntry(*this, m_upoBook->wExtraFields);
    p->bKind = DIALBOOK_KIND_GROUP;
    PhonebookCopy(p->szName, 31, krcsName);
    iStatus = AddEntry(p, fShowMessages);
    rsId = p->sId;
    PhonebookMultiByteOps::FreeEntry(p);
  }
  return iStatus;
}

bool PhonebookDB::StoredGroupName(int16_t sId, CXString& rcsName) {
  rcsName.Empty();
  if (!LoadPhonebookDll()) return false;
  bool fGroup = false;
  if (m_fUnicode) {
    WPBE* p = PhonebookWideOps::NewEntry(*this, m_upoWBook->wExtraFields);
    fGroup = PhonebookWideOps::Get(*this, p, CXString(), CXString(), sId) == 0 && p->bKind == DIALBOOK_KIND_GROUP;
    if (fGroup) rcsName = PhonebookText(p->szName, 31);
    PhonebookWideOps::FreeEntry(p);
  } else {
    PBE* p = PhonebookMultiByteOps::NewEntry(*this, m_upoBook->wExtraFields);
    fGroup = PhonebookMultiByteOps::Get(*this, p, CXString(), CXString(), sId) == 0 && p->bKind == DIALBOOK_KIND_GROUP;
    if (fGroup) rcsName = PhonebookText(p->szName, 31);
    PhonebookMultiByteOps::FreeEntry(p);
  }
  return fGroup;
}

bool PhonebookDB::AddGroup(CXString& rcsName, int16_t* psNewId, bool fShowMessages) {
  if (psNewId != nullptr) *psNewId = 0;
  if (!LoadPhonebookDll()) return false;
  auto TryAdd = [&](const CXString& krcsName, int16_t& rsId) { return AddGroupRecord(krcsName, rsId, fShowMessages); };
  int16_t sId = 0;
  if (!rcsName.IsEmpty()) {
    CXString cs = rcsName;
    cs.Remove(u'[');
    cs.Remove(u']');
    if (TryAdd(LeftWholeCharacters(cs, 31), sId) != 0) return false;
  } else {
    rcsName = TextResourceLoader::LoadStringW(582);
    std::srand(static_cast<unsigned>(GetTickCount()));
    for (int iTries = 0;; ++iTries) {
      const CXString kcsName =
          LeftWholeCharacters(CXString::FormatString(u"%s%u", rcsName, static_cast<unsigned>(std::rand())), 31);
      const int kiStatus = TryAdd(kcsName, sId);
      if (kiStatus == 0) {
        rcsName = kcsName;
        break;
      }
      // A bounded number of tries: a full book answers 16, not 18.
      if (kiStatus != DIALBOOK_STATUS_NAME_TAKEN || iTries > 1000) return false;
    }
  }
  if (psNewId != nullptr) *psNewId = sId;
  return true;
}

bool PhonebookDB::AddEntryToGroup(int16_t sGroupId, int16_t sEntryId) {
  int iStatus = -1;
  if (m_fUnicode && m_fWideBound)
    m_upoTables->upoWide->pfnAddToGroup(m_upoWBook.get(), sGroupId, sEntryId, &iStatus);
  else if (!m_fUnicode && m_fMultiByteBound)
    m_upoTables->upoMultiByte->pfnAddToGroup(m_upoBook.get(), sGroupId, sEntryId, &iStatus);
  return iStatus == 0;
}

bool PhonebookDB::AddEntryToGroup(int16_t sGroupId, const CXString& krcsName, const CXString& krcsFax) {
  if (krcsName.IsEmpty() || krcsFax.IsEmpty() || !LoadPhonebookDll()) return false;
  const int kiId = GetPhonebookEntryId(krcsName, krcsFax);
  const bool kfAdded = kiId >= 0 && AddEntryToGroup(sGroupId, static_cast<int16_t>(kiId));
  SetCurrentGroupId(sGroupId);
  return kfAdded;
}

bool PhonebookDB::AddEntriesToGroup(int16_t sGroupId, const FaxRecipientList& krvList) {
  if (krvList.empty() || !LoadPhonebookDll()) return false;
  for (const auto& krshpo : krvList) {
    if (!krshpo) continue;
    const CXString kcsName = PhonebookText(krshpo->szName, 31);
    const CXString kcsFax = PhonebookText(krshpo->szFaxNumber, 46);
    if (!AddEntryToGroup(sGroupId, kcsName, kcsFax)) return false;
  }
  return true;
}

bool PhonebookDB::RemoveEntryFromGroup(int16_t sGroupId, int16_t sEntryId) {
  int iStatus = -1;
  if (m_fUnicode && m_fWideBound)
    m_upoTables->upoWide->pfnRemoveFromGroup(m_upoWBook.get(), sGroupId, sEntryId, &iStatus);
  else if (!m_fUnicode && m_fMultiByteBound)
    m_upoTables->upoMultiByte->pfnRemoveFromGroup(m_upoBook.get(), sGroupId, sEntryId, &iStatus);
  return iStatus == 0;
}

bool PhonebookDB::ConvertPhonebook(bool) {
  if (m_csPath.IsEmpty()) return false;
  const CXString kcsOld = m_csPath;
  m_fUnicode = true;
  m_fLatestFormat = true;
  if (!OpenPhonebook(kcsOld, 0, false) || m_fReadOnly || m_fLatestFormat) {
    ClosePhonebook();
    return false;
  }
  ClosePhonebook();
  const int kiDot = kcsOld.ReverseFind(u'.');
  const CXString kcsNew = (kiDot >= 0 ? kcsOld.Left(kiDot + 1) : kcsOld + CXString(u".")) + CXString(u"qbk2");
  const UINT kuRtl = m_fRightToLeft ? MB_RTLREADING : 0;
  // An older book under the new name (in any case) would be its own
  // target: replacing the target would remove what is converted.
  if (lstrcmpiW(kcsOld.GetLpcwstr(), kcsNew.GetLpcwstr()) == 0) {
    MessageBoxW(m_hWnd, CXString::FormatString(TextResourceLoader::LoadStringW(5388), kcsOld).GetLpcwstr(),
                TextResourceLoader::LoadStringW(3808).GetLpcwstr(), MB_OK | MB_ICONWARNING | kuRtl);
    SetLastError(ERROR_FILE_EXISTS);
    return false;
  }
  // A book already under the new name is replaced only by a whole
  // conversion: the move at the end takes its place.
  const DWORD kdwAttributes = GetFileAttributesW(kcsNew.GetLpcwstr());
  if (kdwAttributes != INVALID_FILE_ATTRIBUTES) {
    if ((kdwAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
      MessageBoxW(m_hWnd, TextResourceLoader::LoadStringW(1004).GetLpcwstr(),
                  TextResourceLoader::LoadStringW(3808).GetLpcwstr(), MB_OK | MB_ICONWARNING | kuRtl);
      return false;
    }
    if (MessageBoxW(m_hWnd, TextResourceLoader::LoadStringW(938).GetLpcwstr(),
                    TextResourceLoader::LoadStringW(3808).GetLpcwstr(), MB_OKCANCEL | MB_ICONWARNING | kuRtl) != IDOK)
      return false;
  }
  PhonebookDB oOld;
  oOld.Initialize(m_hWnd, m_csPrinterName, false);
  if (!oOld.OpenPhonebook(kcsOld, true)) return false;
  FaxRecipientList vEntries;
  oOld.SetPhonebookFilter(CXString());
  oOld.LoadPhonebook(vEntries, true);
  // The new book is built beside its name and takes it once whole: a
  // conversion cut short (a full disk, a kill) leaves no half book that
  // would pass for the converted one.
  const CXString kcsPart = kcsNew + CXString(u".part");
  DeleteFileW(kcsPart.GetLpcwstr());
  bool fOk = CreatePhonebook(kcsPart, true);
  if (fOk) {
    m_fLatestFormat = true;
    m_iEntryLimit = 2500;
  }
  for (size_t i = 0; fOk && i < vEntries.size(); ++i) {
    const FAX_RECIPIENT& krRecipient = *vEntries[i];
    if (krRecipient.iKind == DataModelIds::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_PERSONAL_GROUP ||
        krRecipient.iKind == DataModelIds::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_SHARED_GROUP) {
      oOld.SetCurrentGroupId(krRecipient.sId);
      FaxRecipientList vMembers;
      oOld.LoadGroupMembers(vMembers);
      // The group's name as stored: the listed one is bracketed and cut to
      // the field, and a typed name loses its brackets. A damaged book whose
      // id is another entry's gives the listed name without the brackets
      // the listing added.
      CXString csName;
      if (!oOld.StoredGroupName(krRecipient.sId, csName)) {
        csName = PhonebookText(krRecipient.szName, 32);
        if (csName.GetLength() > 0 && csName[0] == u'[') csName.Delete(0, 1);
        if (csName.GetLength() > 0 && csName[csName.GetLength() - 1] == u']') csName.Delete(csName.GetLength() - 1, 1);
      }
      int16_t sNewId = 0;
      fOk = csName.IsEmpty() ? AddGroup(csName, &sNewId, false) : AddGroupRecord(csName, sNewId, false) == 0;
      if (fOk && !vMembers.empty()) fOk = AddEntriesToGroup(sNewId, vMembers);
    } else {
      WPBE* p = PhonebookWideOps::NewEntry(*this, m_upoWBook->wExtraFields);
      PhonebookWideOps::FromRecipient(p, krRecipient);
      int iStatus = -1;
      m_upoTables->upoWide->pfnAdd(m_upoWBook.get(), p, &iStatus);
      PhonebookWideOps::FreeEntry(p);
      fOk = iStatus == 0;
    }
  }
  oOld.ClosePhonebook();
  ClosePhonebook();
  fOk = fOk && MoveFileExW(kcsPart.GetLpcwstr(), kcsNew.GetLpcwstr(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (!fOk) {
    const DWORD kdwError = GetLastError();
    DeleteFileW(kcsPart.GetLpcwstr());
    SetLastError(kdwError);
  }
  m_csPath = fOk ? kcsNew : kcsOld;
  return fOk;
}

namespace {

struct PhonebookWarningTexts {
  CXString csTitle, csMessage, csButton;
};

INT_PTR PhonebookWarningDialogHandler(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_INITDIALOG) {
    const auto* pTexts = reinterpret_cast<const PhonebookWarningTexts*>(lParam);
    // The window system has no stock icons: control 1260 keeps the template's.
    SetWindowTextW(hDlg, pTexts->csTitle.GetLpcwstr());
    SetDlgItemTextW(hDlg, 1258, pTexts->csMessage.GetLpcwstr());
    SetDlgItemTextW(hDlg, 1257, pTexts->csButton.GetLpcwstr());
  } else if ((uMsg == WM_COMMAND && LOWORD(wParam) == 1257) || uMsg == WM_CLOSE) {
    EndDialog(hDlg, IDOK);
  }
  return 0;
}

}  // namespace

void PhonebookDB::ShowWarning(UINT uTitle, UINT, const CXString& krcsMessage, bool fMessageBoxFallback) {
  PhonebookWarningTexts oTexts{TextResourceLoader::LoadStringW(uTitle), krcsMessage, TextResourceLoader::LoadStringW(2995)};
  const INT_PTR kiResult =
      DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(m_fRightToLeft ? 32803 : 187), m_hWnd,
                      PhonebookWarningDialogHandler, reinterpret_cast<LPARAM>(&oTexts));
  if ((kiResult == -1 || kiResult == 0) && fMessageBoxFallback)
    MessageBoxW(m_hWnd, oTexts.csMessage.GetLpcwstr(), oTexts.csTitle.GetLpcwstr(),
                MB_OK | MB_ICONWARNING | (m_fRightToLeft ? MB_RTLREADING : 0));
}

// ---- entry records, look-ups, changes and the current group ----

void PhonebookDB::AllocFieldsMemory(WPBE* pEntry) {
  if (pEntry != nullptr) PhonebookWideOps::AllocBuffers(*this, pEntry, m_upoWBook->wExtraFields);
}
void PhonebookDB::AllocFieldsMemory(PBE* pEntry) {
  if (pEntry != nullptr) PhonebookMultiByteOps::AllocBuffers(*this, pEntry, m_upoBook->wExtraFields);
}
void PhonebookDB::FreeFieldsMemory(WPBE* pEntry) { PhonebookWideOps::FreeBuffers(pEntry); }
void PhonebookDB::FreeFieldsMemory(PBE* pEntry) { PhonebookMultiByteOps::FreeBuffers(pEntry); }
void PhonebookDB::ResetAllFields(WPBE* pEntry) {
  if (pEntry != nullptr) PhonebookWideOps::Reset(pEntry);
}
void PhonebookDB::ResetAllFields(PBE* pEntry) {
  if (pEntry != nullptr) PhonebookMultiByteOps::Reset(pEntry);
}
void PhonebookDB::ResetAllFields(void* pEntry) {
  if (m_fUnicode)
    ResetAllFields(static_cast<WPBE*>(pEntry));
  else
    ResetAllFields(static_cast<PBE*>(pEntry));
}
void PhonebookDB::fillEntry(WPBE* pEntry, const FAX_RECIPIENT* pRecipient) {
  if (pEntry != nullptr && pRecipient != nullptr) PhonebookWideOps::FromRecipient(pEntry, *pRecipient);
}
void PhonebookDB::fillEntry(PBE* pEntry, const FAX_RECIPIENT* pRecipient) {
  if (pEntry != nullptr && pRecipient != nullptr) PhonebookMultiByteOps::FromRecipient(pEntry, *pRecipient);
}
void PhonebookDB::AddEntryToVector(FaxRecipientList& rvList, const WPBE* pEntry) {
  auto shpo = OdqSharedPtr<FAX_RECIPIENT>::Make();
  std::memset(shpo.get(), 0, sizeof(FAX_RECIPIENT));
  PhonebookWideOps::ToRecipient(*this, pEntry, *shpo);
  rvList.push_back(shpo);
}
void PhonebookDB::AddEntryToVector(FaxRecipientList& rvList, const PBE* pEntry) {
  auto shpo = OdqSharedPtr<FAX_RECIPIENT>::Make();
  std::memset(shpo.get(), 0, sizeof(FAX_RECIPIENT));
  PhonebookMultiByteOps::ToRecipient(*this, pEntry, *shpo);
  rvList.push_back(shpo);
}

int PhonebookDB::GetPhonebookEntry(WPBE* pEntry, const CXString& krcsName, const CXString& krcsFax, int iId) {
  if (!LoadPhonebookDll() || !m_fWideBound || pEntry == nullptr) return -1;
  return PhonebookWideOps::Get(*this, pEntry, krcsName, krcsFax, static_cast<int16_t>(iId));
}
int PhonebookDB::GetPhonebookEntry(PBE* pEntry, const CXString& krcsName, const CXString& krcsFax, int iId) {
  if (!LoadPhonebookDll() || !m_fMultiByteBound || pEntry == nullptr) return -1;
  return PhonebookMultiByteOps::Get(*this, pEntry, krcsName, krcsFax, static_cast<int16_t>(iId));
}

void PhonebookDB::WarnNameTaken(bool fGroup, const CXString& krcsName, const CXString& krcsFax) {
  MessageBeep(MB_ICONWARNING);
  const CXString kcsMessage =
      fGroup ? CXString::FormatString(TextResourceLoader::LoadStringW(1798), krcsName)
             : CXString::FormatString(TextResourceLoader::LoadStringW(1872), krcsName, krcsFax);
  MessageBoxW(m_hWnd, kcsMessage.GetLpcwstr(), TextResourceLoader::LoadStringW(fGroup ? 3457 : 3148).GetLpcwstr(),
              MB_OK | MB_ICONWARNING | (m_fRightToLeft ? MB_RTLREADING : 0));
}

void PhonebookDB::ModifySelectedEntry(int iId, WPBE* pEntry, int* piStatus) {
  int iStatus = -1;
  if (m_fWideBound && pEntry != nullptr)
    m_upoTables->upoWide->pfnModify(m_upoWBook.get(), static_cast<int16_t>(iId), pEntry, &iStatus);
  if (iStatus == DIALBOOK_STATUS_NAME_TAKEN)
    WarnNameTaken(pEntry->bKind == DIALBOOK_KIND_GROUP, PhonebookText(pEntry->szName, 32), PhonebookText(pEntry->szFax, 47));
  if (piStatus != nullptr) *piStatus = iStatus;
}
void PhonebookDB::ModifySelectedEntry(int iId, PBE* pEntry, int* piStatus) {
  int iStatus = -1;
  if (m_fMultiByteBound && pEntry != nullptr)
    m_upoTables->upoMultiByte->pfnModify(m_upoBook.get(), static_cast<int16_t>(iId), pEntry, &iStatus);
  if (iStatus == DIALBOOK_STATUS_NAME_TAKEN)
    WarnNameTaken(pEntry->bKind == DIALBOOK_KIND_GROUP, PhonebookText(pEntry->szName, 32), PhonebookText(pEntry->szFax, 47));
  if (piStatus != nullptr) *piStatus = iStatus;
}

void PhonebookDB::DeletePhonebookEntries(FaxRecipientList& rvList, std::vector<std::pair<int, bool>>& rvResults) {
  if (!LoadPhonebookDll() || rvList.empty()) return;
  const UINT kuAsk = MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2 | (m_fRightToLeft ? MB_RTLREADING : 0);
  if (rvList.size() > 1) {
    MessageBeep(MB_ICONWARNING);
    const CXString kcsMessage =
        CXString::FormatString(TextResourceLoader::LoadStringW(4023), static_cast<int>(rvList.size()));
    if (MessageBoxW(m_hWnd, kcsMessage.GetLpcwstr(), TextResourceLoader::LoadStringW(2034).GetLpcwstr(), kuAsk) != IDOK)
      return;
  }
  const HCURSOR khOld = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  const bool kfWide = m_fUnicode;
  WPBE* pWide = kfWide ? PhonebookWideOps::NewEntry(*this, m_upoWBook->wExtraFields) : nullptr;
  PBE* pNarrow = kfWide ? nullptr : PhonebookMultiByteOps::NewEntry(*this, m_upoBook->wExtraFields);
  for (size_t i = 0; i < rvList.size(); ++i) {
    const FAX_RECIPIENT& krRecipient = *rvList[i];
    const CXString kcsName = PhonebookText(krRecipient.szName, 32);
    const CXString kcsFax = PhonebookText(krRecipient.szFaxNumber, 47);
    int iStatus = -1;
    bool fGroup = false;
    if (kfWide) {
      PhonebookWideOps::Reset(pWide);
      iStatus = GetPhonebookEntry(pWide, kcsName, kcsFax, krRecipient.sId);
      fGroup = pWide->bKind == DIALBOOK_KIND_GROUP;
    } else {
      PhonebookMultiByteOps::Reset(pNarrow);
      iStatus = GetPhonebookEntry(pNarrow, kcsName, kcsFax, krRecipient.sId);
      fGroup = pNarrow->bKind == DIALBOOK_KIND_GROUP;
    }
    if (iStatus != 0) continue;
    if (rvList.size() == 1) {
      CXString csMessage;
      if (fGroup) {
        CXString csGroup = LeftWholeCharacters(kcsName, 31);
        const int kiOpen = csGroup.Find(u'[');
        if (kiOpen >= 0) {
          csGroup = csGroup.Mid(kiOpen + 1);
          const int kiClose = csGroup.Find(u']');
          if (kiClose >= 0) csGroup = csGroup.Left(kiClose);
        }
        csMessage = CXString::FormatString(TextResourceLoader::LoadStringW(538), csGroup);
      } else {
        csMessage = CXString::FormatString(TextResourceLoader::LoadStringW(314), kcsName, kcsFax);
      }
      MessageBeep(MB_ICONWARNING);
      if (MessageBoxW(m_hWnd, csMessage.GetLpcwstr(), TextResourceLoader::LoadStringW(3035).GetLpcwstr(), kuAsk) != IDOK)
        break;
    }
    const int kiStatus = DeleteEntryFromPhonebook(kfWide ? pWide->sId : pNarrow->sId);
    if (i < rvResults.size()) rvResults[i].second = kiStatus == 0;
  }
  PhonebookWideOps::FreeEntry(pWide);
  PhonebookMultiByteOps::FreeEntry(pNarrow);
  SetCursor(khOld);
  rvList.clear();
}

bool PhonebookDB::EnsureGroupEntry() {
  if (m_pGroupEntry != nullptr && m_fGroupEntryWide == m_fUnicode) return true;
  AllocGroupEntry();
  return m_pGroupEntry != nullptr;
}

void PhonebookDB::AllocGroupEntry() {
  if (m_pGroupEntry != nullptr && m_fGroupEntryWide == m_fUnicode) {
    ResetAllFields(m_pGroupEntry);
    return;
  }
  RemoveGroupEntry();
  m_fGroupEntryWide = m_fUnicode;
  if (m_fUnicode)
    m_pGroupEntry = PhonebookWideOps::NewEntry(*this, m_upoWBook->wExtraFields);
  else
    m_pGroupEntry = PhonebookMultiByteOps::NewEntry(*this, m_upoBook->wExtraFields);
}

void PhonebookDB::RemoveGroupEntry() {
  if (m_pGroupEntry == nullptr) return;
  if (m_fGroupEntryWide)
    PhonebookWideOps::FreeEntry(static_cast<WPBE*>(m_pGroupEntry));
  else
    PhonebookMultiByteOps::FreeEntry(static_cast<PBE*>(m_pGroupEntry));
  m_pGroupEntry = nullptr;
}

void PhonebookDB::GetCurrentGroupMemberIds(int16_t* psIds) const {
  if (m_pGroupEntry == nullptr || psIds == nullptr) return;
  const int16_t* kpsMembers = m_fGroupEntryWide ? static_cast<const WPBE*>(m_pGroupEntry)->psMembers
                                                : static_cast<const PBE*>(m_pGroupEntry)->psMembers;
  std::memcpy(psIds, kpsMembers, static_cast<size_t>(GetGroupMemberCount()) * sizeof(int16_t));
}

int PhonebookDB::GetCurrentGroupEntryMember(int iIndex) const {
  if (m_pGroupEntry == nullptr || iIndex < 0 || iIndex >= GetGroupMemberCount()) return -1;
  return m_fGroupEntryWide ? static_cast<const WPBE*>(m_pGroupEntry)->psMembers[iIndex]
                           : static_cast<const PBE*>(m_pGroupEntry)->psMembers[iIndex];
}

bool PhonebookDB::ModifyGroupName(const CXString& krcsName) {
  if (krcsName.IsEmpty() || !LoadPhonebookDll()) return true;
  if (m_pGroupEntry == nullptr) return false;
  CXString cs = krcsName;
  cs.Remove(u'[');
  cs.Remove(u']');
  cs = LeftWholeCharacters(cs, 31);
  int iStatus = -1;
  if (m_fGroupEntryWide) {
    auto* p = static_cast<WPBE*>(m_pGroupEntry);
    PhonebookCopy(p->szName, 31, cs);
    if (m_fWideBound) m_upoTables->upoWide->pfnModify(m_upoWBook.get(), p->sId, p, &iStatus);
  } else {
    auto* p = static_cast<PBE*>(m_pGroupEntry);
    PhonebookCopy(p->szName, 31, cs);
    if (m_fMultiByteBound) m_upoTables->upoMultiByte->pfnModify(m_upoBook.get(), p->sId, p, &iStatus);
  }
  if (iStatus == DIALBOOK_STATUS_NAME_TAKEN) {
    WarnNameTaken(true, cs, CXString());
    return false;
  }
  return true;
}

bool PhonebookDB::AddEntryToGroup(const CXString& krcsName, const CXString& krcsFax) {
  if (m_pGroupEntry == nullptr) return false;
  return AddEntryToGroup(static_cast<int16_t>(GetGroupId()), krcsName, krcsFax);
}

bool PhonebookDB::AddEntryToGroup(const CXString& krcsName, const CXString& krcsFax, const CXString& krcsOrganization,
                                  const CXString& krcsPhone, const CXString& krcsEmail, const CXString& krcsMailbox,
                                  bool fShowMessages) {
  if (m_pGroupEntry == nullptr || krcsName.IsEmpty() || krcsFax.IsEmpty() || !LoadPhonebookDll()) return false;
  const int16_t ksGroup = static_cast<int16_t>(GetGroupId());
  int iId = GetPhonebookEntryId(krcsName, krcsFax);
  if (iId < 0) {
    AddEntry(krcsName, krcsFax, krcsOrganization, krcsPhone, krcsEmail, krcsMailbox, fShowMessages);
    iId = GetPhonebookEntryId(krcsName, krcsFax);
  }
  if (iId < 0) return false;
  const bool kfAdded = AddEntryToGroup(ksGroup, static_cast<int16_t>(iId));
  SetCurrentGroupId(ksGroup);
  return kfAdded;
}

bool PhonebookDB::AddEntriesToGroup(const FaxRecipientList& krvList) {
  if (m_pGroupEntry == nullptr) return false;
  return AddEntriesToGroup(static_cast<int16_t>(GetGroupId()), krvList);
}

void PhonebookDB::RemoveEntriesFromGroup(FaxRecipientList& rvList, int iGroupId) {
  if (rvList.empty() || !LoadPhonebookDll()) return;
  for (const auto& krshpo : rvList)
    if (krshpo) RemoveEntryFromGroup(static_cast<int16_t>(iGroupId), krshpo->sId);
  SetCurrentGroupId(static_cast<int16_t>(iGroupId));
  LoadGroupMembers(rvList);
}

int PhonebookDB::ResetCurrentGroup() {
  if (m_pGroupEntry == nullptr) return 0;
  const int16_t ksGroup = static_cast<int16_t>(GetGroupId());
  int iRemoved = 0;
  for (int i = 0; i < GetGroupMemberCount(); ++i)
    if (RemoveEntryFromGroup(ksGroup, static_cast<int16_t>(GetCurrentGroupEntryMember(i)))) ++iRemoved;
  return iRemoved;
}

void PhonebookDB::SetLibraryFolder(const CXString& krcsFolder) { m_csLibraryFolder = krcsFolder; }

CXString PhonebookDB::LibraryFolder() const {
  return m_csLibraryFolder.IsEmpty() ? OrdanUtilities::getModulePath() : m_csLibraryFolder;
}
