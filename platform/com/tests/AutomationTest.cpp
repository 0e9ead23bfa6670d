#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "Automation.h"
#include "ComObject.h"
#include "PlatformRoot.h"
#include "ProcessAdministrator.h"
#include "Registry.h"
#include "ScratchFolder.h"

namespace {

class Plain : public ComObject<IDispatch> {
 public:
  Plain() : ComObject(IID_IDispatch) {}
  HRESULT GetIDsOfNames(REFIID, const WCHAR* const*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, void*, UINT*) override {
    return DISP_E_MEMBERNOTFOUND;
  }
};

TEST(AutomationTest, ProgIdsNameClassesAndRunningObjectsAreFoundNeverStarted) {
  std::string strDirTemplate = ordantest::TempTemplate("automation-XXXXXX");
  char* dir = strDirTemplate.data();
  ASSERT_NE(nullptr, mkdtemp(dir));
  const std::string strOld = plat::PlatformRoot::Get();
  plat::PlatformRoot::Set(dir);
  HKEY hKey = nullptr;
  {
    // Registering a class is an installer's, an administrator's, work; finding it is anyone's.
    const ordantest::ProcessAdministrator kAdministrator;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CLASSES_ROOT, u"Demo.Application\\CLSID", 0, nullptr, 0,
                                             KEY_WRITE, nullptr, &hKey, nullptr));
  }
  const std::u16string strClsid = u"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}";
  RegSetValueExW(hKey, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(strClsid.c_str()),
                 static_cast<DWORD>((strClsid.size() + 1) * 2));
  RegCloseKey(hKey);
  CLSID clsid{};
  ASSERT_EQ(S_OK, CLSIDFromProgID(u"demo.application", &clsid));
  EXPECT_EQ(0x0A1B2C3Du, clsid.Data1);
  EXPECT_EQ(0x8293, clsid.Data4[0] << 8 | clsid.Data4[1]);
  EXPECT_EQ(0xF9, clsid.Data4[7]);
  EXPECT_EQ(CO_E_CLASSSTRING, CLSIDFromProgID(u"Missing.Application", &clsid));

  IUnknown* pFound = nullptr;
  EXPECT_EQ(MK_E_UNAVAILABLE, GetActiveObject(clsid, nullptr, &pFound));
  auto* p = new Plain;
  DWORD dwCookie = 0;
  ASSERT_EQ(S_OK, RegisterActiveObject(p, clsid, ACTIVEOBJECT_STRONG, &dwCookie));
  ASSERT_EQ(S_OK, GetActiveObject(clsid, nullptr, &pFound));
  EXPECT_EQ(static_cast<IUnknown*>(p), pFound);
  pFound->Release();
  EXPECT_EQ(S_OK, RevokeActiveObject(dwCookie, nullptr));
  EXPECT_EQ(MK_E_UNAVAILABLE, GetActiveObject(clsid, nullptr, &pFound));
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_DISPATCH;
  v.pdispVal = p;
  EXPECT_EQ(S_OK, VariantClear(&v));  // the last reference
  EXPECT_EQ(VT_EMPTY, v.vt);
  plat::PlatformRoot::Set(strOld);
  std::filesystem::remove_all(dir);
}

}  // namespace
