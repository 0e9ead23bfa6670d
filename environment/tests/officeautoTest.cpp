#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>

#include "../../utilities/registry/tests/RegistryKeyTestSupport.h"
#include "Automation.h"
#include "ComInit.h"
#include "ComObject.h"
#include "DebugMessageManager.h"
#include "Registry.h"
#include "officeauto.h"

namespace {

const CLSID kWordClsid = {0x000209FF, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const CLSID kPowerPointClsid = {0x91493441, 0x5A91, 0x11CF, {0x87, 0x00, 0x00, 0xAA, 0x00, 0x60, 0x26, 0x3B}};

// An object of the office program: named properties, each a number or an object.
class FakeObject : public ComObject<IDispatch> {
 public:
  FakeObject() : ComObject(IID_IDispatch) {}
  std::map<std::u16string, VARIANT> m_mapProperties;
  void Set(const char16_t* pszName, VARIANT v) { m_mapProperties[pszName] = v; }
  void SetObject(const char16_t* pszName, FakeObject* p) {
    VARIANT v{};
    v.vt = VT_DISPATCH;
    v.pdispVal = p;
    m_mapProperties[pszName] = v;
  }
  HRESULT GetIDsOfNames(REFIID, const WCHAR* const* rgszNames, UINT, LCID, DISPID* rgDispId) override {
    m_vNames.emplace_back(rgszNames[0]);
    *rgDispId = static_cast<DISPID>(m_vNames.size() - 1);
    return m_mapProperties.count(rgszNames[0]) != 0 ? S_OK : DISP_E_UNKNOWNNAME;
  }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD wFlags, DISPPARAMS*, VARIANT* pv, void*, UINT*) override {
    if (wFlags != DISPATCH_PROPERTYGET) return DISP_E_MEMBERNOTFOUND;
    *pv = m_mapProperties.at(m_vNames[static_cast<size_t>(id)]);
    if (pv->vt == VT_DISPATCH) pv->pdispVal->AddRef();
    return S_OK;
  }

 private:
  ~FakeObject() override {
    for (auto& [name, v] : m_mapProperties)
      if (v.vt == VT_DISPATCH) v.pdispVal->Release();
  }
  std::vector<std::u16string> m_vNames;
};

VARIANT R4(float f) {
  VARIANT v{};
  v.vt = VT_R4;
  v.fltVal = f;
  return v;
}
VARIANT I4(LONG l) {
  VARIANT v{};
  v.vt = VT_I4;
  v.lVal = l;
  return v;
}

class OfficeAutoTest : public regkeytest::RegistryKeyTest {
 protected:
  void SetUp() override {
    RegistryKeyTest::SetUp();
    for (auto [pszKey, pszClsid] : {std::pair{u"Word.Application\\CLSID", u"{000209FF-0000-0000-C000-000000000046}"},
                                    std::pair{u"PowerPoint.Application\\CLSID", u"{91493441-5A91-11CF-8700-00AA0060263B}"}})
      regkeytest::WriteRaw(HKEY_CLASSES_ROOT, pszKey, nullptr, REG_SZ, regkeytest::Utf16Bytes(pszClsid, true));
  }
  void TearDown() override {
    for (DWORD dw : m_vRegistered) RevokeActiveObject(dw, nullptr);
    RegistryKeyTest::TearDown();
  }
  // Word with a document whose page set-up holds what the test gives.
  FakeObject* StartWord(bool fWithPaperSize) {
    auto* pSetup = new FakeObject;
    pSetup->Set(u"PageWidth", R4(595.3f));
    pSetup->Set(u"PageHeight", R4(841.9f));
    pSetup->Set(u"Orientation", I4(1));
    if (fWithPaperSize) pSetup->Set(u"PaperSize", I4(7));
    auto* pFirst = new FakeObject;
    pFirst->SetObject(u"PageSetup", pSetup);
    auto* pSections = new FakeObject;
    pSections->SetObject(u"First", pFirst);
    auto* pDocument = new FakeObject;
    pDocument->SetObject(u"Sections", pSections);
    auto* pWord = new FakeObject;
    pWord->SetObject(u"ActiveDocument", pDocument);
    Register(pWord, kWordClsid);
    return pWord;
  }
  void Register(FakeObject* p, const CLSID& krClsid) {
    DWORD dw = 0;
    ASSERT_EQ(S_OK, RegisterActiveObject(p, krClsid, ACTIVEOBJECT_STRONG, &dw));
    p->Release();
    m_vRegistered.push_back(dw);
  }
  std::vector<DWORD> m_vRegistered;
};

TEST_F(OfficeAutoTest, WordsPageSetupComesBackAsWordReportsIt) {
  int iPaper = -1;
  double dWidth = -1, dHeight = -1;
  bool fPortrait = true;
  EXPECT_FALSE(GetWordPageSizeAndOrientation(&iPaper, &dWidth, &dHeight, &fPortrait));
  EXPECT_EQ(-1, iPaper);
  EXPECT_FALSE(GetWordPageSizeAndOrientation(nullptr, &dWidth, &dHeight, &fPortrait));

  StartWord(false);
  // Half way: the outputs read before the failure keep their new values.
  EXPECT_FALSE(GetWordPageSizeAndOrientation(&iPaper, &dWidth, &dHeight, &fPortrait));
  EXPECT_EQ(static_cast<double>(595.3f), dWidth);
  EXPECT_FALSE(fPortrait);
  EXPECT_EQ(-1, iPaper);
  RevokeActiveObject(m_vRegistered.back(), nullptr);
  m_vRegistered.pop_back();

  StartWord(true);
  EXPECT_TRUE(GetWordPageSizeAndOrientation(&iPaper, &dWidth, &dHeight, &fPortrait));
  EXPECT_EQ(7, iPaper);
  EXPECT_EQ(static_cast<double>(841.9f), dHeight);
  // A thread of a multithreaded apartment reads too, and stays in it.
  std::thread([&] {
    ASSERT_EQ(S_OK, CoInitializeEx(nullptr, COINIT_MULTITHREADED));
    int i = 0;
    double w = 0, h = 0;
    bool f = false;
    EXPECT_TRUE(GetWordPageSizeAndOrientation(&i, &w, &h, &f));
    EXPECT_EQ(1u, platxml::ComInitCount());
    CoUninitialize();
  }).join();
}

TEST_F(OfficeAutoTest, PowerPointIsPortraitForVerticalSlides) {
  bool fPortrait = false;
  EXPECT_FALSE(GetPowerPointOrientation(&fPortrait));
  EXPECT_FALSE(GetPowerPointOrientation(nullptr));
  for (const auto& [lOrientation, fExpected] : {std::pair{2, true}, std::pair{1, false}}) {
    SCOPED_TRACE(lOrientation);
    auto* pSetup = new FakeObject;
    pSetup->Set(u"SlideOrientation", I4(lOrientation));
    auto* pPresentation = new FakeObject;
    pPresentation->SetObject(u"PageSetup", pSetup);
    auto* pPowerPoint = new FakeObject;
    pPowerPoint->SetObject(u"ActivePresentation", pPresentation);
    Register(pPowerPoint, kPowerPointClsid);
    EXPECT_TRUE(GetPowerPointOrientation(&fPortrait));
    EXPECT_EQ(fExpected, fPortrait);
    RevokeActiveObject(m_vRegistered.back(), nullptr);
    m_vRegistered.pop_back();
  }
  EXPECT_EQ(E_FAIL, AutoWrap(DISPATCH_PROPERTYGET, nullptr, nullptr, u"Name", 0));
}

// The OfficePatch trace lines, in order, as they were recorded.
std::vector<std::u16string> OfficePatchTrace() {
  std::vector<std::u16string> vLines;
  for (const auto& krLine : GetDebugMessageManager().GetRecordedLines()) {
    const CXString csText = krLine.oMessage.GetMessageText();
    const std::u16string text(csText.GetLpcwstr(), static_cast<size_t>(csText.GetLength()));
    if (text.find(u"OfficePatch") != std::u16string::npos) vLines.push_back(text);
  }
  return vLines;
}

TEST_F(OfficeAutoTest, WordReadsAreTracedInPairsOnlyWhileTracing) {
  DebugMessageManager& roManager = GetDebugMessageManager();
  roManager.StartRecordingForTesting();
  int iPaper = 0;
  double dWidth = 0, dHeight = 0;
  bool fPortrait = false;

  // Page set-up without a paper size: the trace stops at the failing read.
  StartWord(false);
  roManager.ClearRecordedLines();
  EXPECT_FALSE(GetWordPageSizeAndOrientation(&iPaper, &dWidth, &dHeight, &fPortrait));
  std::vector<std::u16string> vExpected{
      u"************ OfficePatch - Start GetWordPageSizeAndOrientation() for Word ************"};
  for (const char16_t* pszStep : {u"ActiveDocument", u"Sections", u"First", u"PageSetup", u"PageWidth",
                                  u"PageHeight", u"Orientation"}) {
    vExpected.push_back(u"OfficePatch - Before reading " + std::u16string(pszStep));
    vExpected.push_back(u"OfficePatch - After reading " + std::u16string(pszStep) + u": 0x00000000");
  }
  vExpected.push_back(u"OfficePatch - Before reading PaperSize");
  vExpected.push_back(u"OfficePatch - After reading PaperSize: 0x80020006");  // DISP_E_UNKNOWNNAME
  EXPECT_EQ(OfficePatchTrace(), vExpected);

  // Tracing off: the reads run without a line; PowerPoint is never traced.
  roManager.GetDebugMessageConfiguration().SetTracingEnabled(false);
  roManager.ClearRecordedLines();
  EXPECT_FALSE(GetWordPageSizeAndOrientation(&iPaper, &dWidth, &dHeight, &fPortrait));
  EXPECT_TRUE(OfficePatchTrace().empty());
  roManager.GetDebugMessageConfiguration().SetTracingEnabled(true);
  EXPECT_FALSE(GetPowerPointOrientation(&fPortrait));
  EXPECT_TRUE(OfficePatchTrace().empty());
}

}  // namespace
