/*
 * Loads the phone book library on demand and passes the creation of books to its one looked-up
 * function.
 */
#include "PhonebookDB.h"

#include "OrdanDebugMsg.h"
#include "PlatformResources.h"
#include "PlatformVersion.h"

PhonebookDB::PhonebookDB() : m_hLibrary(nullptr), m_pfnCreate(nullptr), m_hWnd(nullptr) {}

PhonebookDB::~PhonebookDB() {
  if (m_hLibrary != nullptr) FreeLibrary(m_hLibrary);
}

bool PhonebookDB::Initialize(HWND hWnd, const CXString& krcsPrinterName, bool) {
  m_hWnd = hWnd;
  m_csPrinterName = krcsPrinterName;
  // A repeated call reuses the handle, so the destructor's single FreeLibrary matches a single
  // load.
  if (m_hLibrary == nullptr) m_hLibrary = LoadLibraryW(u"dialbook.dll");
  if (m_hLibrary == nullptr) {
    X_DEBUG_MSG(DebugMessageCategories::zevoze, u"PhonebookDB: the phone book library is not installed");
    return false;
  }
  // The step through void* converts between two unrelated function pointer types. A missing export
  // gives null, which IsReady reports as false.
  m_pfnCreate = reinterpret_cast<CreateFunction>(reinterpret_cast<void*>(GetProcAddress(m_hLibrary, "CreatePhonebookW")));
  return IsReady();
}

bool PhonebookDB::IsReady() const { return m_hLibrary != nullptr && m_pfnCreate != nullptr; }

bool PhonebookDB::CreatePhonebook(const CXString& krcsPath, bool fPersonal) {
  if (!IsReady() || krcsPath.IsEmpty()) return false;
  return m_pfnCreate(krcsPath.GetLpcwstr(), fPersonal ? TRUE : FALSE) != FALSE;
}
