// The fax phone book program's file associations under the classes root:
// made once, never changed afterwards, empty parts left out.
#include <gtest/gtest.h>

#include <string>

#include "AssociatePBFileExtension.h"
#include "FreshPlatformRoot.h"
#include "Registry.h"

namespace {

// The default value of a key below the classes root; "<none>" without the key.
std::u16string ClassesDefault(const char16_t* pszKey) {
  HKEY hKey = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, pszKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS) return u"<none>";
  char16_t sz[512] = {};
  DWORD cb = sizeof sz;
  DWORD dwType = 0;
  const LONG klStatus = RegQueryValueExW(hKey, nullptr, nullptr, &dwType, reinterpret_cast<BYTE*>(sz), &cb);
  RegCloseKey(hKey);
  return klStatus == ERROR_SUCCESS ? std::u16string(sz) : u"<no value>";
}

AssociatePBFileExtension PhoneBook(const char16_t* pszPath) {
  const CXString kcsPath(pszPath);
  const CXString kcsOpen = kcsPath + u" -f \"%1\"";
  return AssociatePBFileExtension(CXString(u"qbk2"), kcsOpen, kcsOpen, CXString(u"OrdanPhoneBookV2.Document"),
                                  kcsPath + u",0");
}

}  // namespace

TEST(AssociatePBFileExtensionTest, TheFirstAssociationStaysWhenAnotherIsMade) {
  ordantest::FreshPlatformRoot oRoot;
  ASSERT_TRUE(oRoot.Enter("ordan-association", u"fax-user", true));
  for (const char16_t* pszPath : {u"C:\\D\\faxdesk.exe", u"C:\\Other\\faxdesk.exe"}) {
    AssociatePBFileExtension oAssociation = PhoneBook(pszPath);
    EXPECT_TRUE(oAssociation.RegSetExtension());
    EXPECT_TRUE(oAssociation.RegSetDocumentType());
  }
  struct Row {
    const char16_t* pszKey;
    const char16_t* pszValue;
  };
  const Row kaRows[] = {
      {u".qbk2", u"OrdanPhoneBookV2.Document"},
      {u".qbk2\\shell\\open\\command", u"C:\\D\\faxdesk.exe -f \"%1\""},
      {u"OrdanPhoneBookV2.Document", u""},
      {u"OrdanPhoneBookV2.Document\\DefaultIcon", u"C:\\D\\faxdesk.exe,0"},
      {u"OrdanPhoneBookV2.Document\\shell\\open\\command", u"C:\\D\\faxdesk.exe -f \"%1\""},
  };
  for (const Row& k : kaRows) {
    SCOPED_TRACE(std::string(k.pszKey, k.pszKey + std::char_traits<char16_t>::length(k.pszKey)));
    EXPECT_TRUE(ClassesDefault(k.pszKey) == k.pszValue);
  }
}

TEST(AssociatePBFileExtensionTest, EmptyPartsWriteNothing) {
  ordantest::FreshPlatformRoot oRoot;
  ASSERT_TRUE(oRoot.Enter("ordan-association", u"fax-user", true));
  // No extension and no class: nothing at all, and success.
  AssociatePBFileExtension oNothing{CXString(), CXString(u"open"), CXString(u"open"), CXString(), CXString()};
  EXPECT_TRUE(oNothing.RegSetExtension());
  EXPECT_TRUE(oNothing.RegSetDocumentType());
  // An extension without class or command: no key for it.
  AssociatePBFileExtension oBare{CXString(u"qbk"), CXString(), CXString(), CXString(), CXString()};
  EXPECT_TRUE(oBare.RegSetExtension());
  EXPECT_TRUE(ClassesDefault(u".qbk") == u"<none>");
  // A class without icon or command: only its own key.
  AssociatePBFileExtension oClass{CXString(u"qbk"), CXString(), CXString(), CXString(u"OrdanPhoneBook.Document"),
                                  CXString()};
  EXPECT_TRUE(oClass.RegSetDocumentType());
  EXPECT_TRUE(ClassesDefault(u"OrdanPhoneBook.Document") == u"");
  EXPECT_TRUE(ClassesDefault(u"OrdanPhoneBook.Document\\DefaultIcon") == u"<none>");
}
