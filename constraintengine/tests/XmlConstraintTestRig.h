#pragma once
// What the constraint-import tests share: an integrator that records what it
// is handed, the model's media and tray handlers, a fresh platform root with
// the maker's registry key, and the two entries (file and buffer) over the
// same text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ByteBuffer.h"
#include "ConstraintMkIIDefinition.h"
#include "FreshPlatformRoot.h"
#include "RecordingConstraintsIntegrator.h"
#include "MediaSizeRangeConditionHandler.h"
#include "MediaSizeTypeConditionHandler.h"
#include "PlatformPath.h"
#include "RecordedReports.h"
#include "RegistryKey.h"
#include "TrayMediaTypeHandler.h"
#include "XmllintJudge.h"
#include "XmlConstraintServices.h"

namespace xmlconstrainttest {

// Records as the builder's tests do, and lets a test look on at each hand-over.
class RecordingIntegrator : public RecordingConstraintsIntegrator {
 public:
  void AddConstraintMkIIDefinition(const OdqSharedPtr<ConstraintMkIIDefinition>& kshpo) override {
    RecordingConstraintsIntegrator::AddConstraintMkIIDefinition(kshpo);
    if (onAdd) onAdd();
  }
  std::function<void()> onAdd;
};

// The model's three media and tray handlers.
struct TestHandlers {
  MediaSizeRangeConditionHandler oRange;
  MediaSizeTypeConditionHandler oType;
  TrayMediaTypeHandler oTray;
};

enum Entry { FILE_ENTRY, BUFFER_ENTRY };
inline const char* EntryName(Entry e) { return e == FILE_ENTRY ? "file" : "buffer"; }

inline std::string Doc(const std::string& krBody) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<inter-attribute-relationships version=\"1.0\">\n" + krBody +
         "</inter-attribute-relationships>\n";
}
inline std::string Rel(const std::string& krType, const std::string& krBody, const std::string& krId = "g1") {
  return "<inter-attribute-relationship relationship-type=\"" + krType + "\" id=\"" + krId + "\">" + krBody +
         "</inter-attribute-relationship>\n";
}
// A condition on a keyword feature: <attribute/><operation><value/>...
inline std::string Keyword(const std::string& krFeature, const std::string& krTest,
                           const std::vector<std::string>& krKeywords) {
  std::string s = "<attribute attribute-name=\"" + krFeature + "\"/><operation test-value=\"" + krTest + "\">";
  for (const std::string& k : krKeywords) s += "<value syntax=\"keyword\">" + k + "</value>";
  return s + "</operation>";
}
inline std::string Value(const std::string& krFeature, const std::string& krTest, const std::string& krSyntax,
                         const std::string& krContent) {
  return "<attribute attribute-name=\"" + krFeature + "\"/><operation test-value=\"" + krTest +
         "\"><value syntax=\"" + krSyntax + "\">" + krContent + "</value></operation>";
}
inline std::string If(const std::string& krBody) { return "<if>" + krBody + "</if>"; }
inline std::string Then(const std::string& krBody) { return "<then>" + krBody + "</then>"; }
// The plainest complete relationship body: sides one-sided -> media-type stationery.
inline std::string PlainBody() {
  return If(Keyword("sides", "equal-to", {"one-sided"})) + Then(Keyword("media-type", "not-equal-to", {"stationery"}));
}

class ImportTest : public recordedreports::RecordingTest {
 protected:
  void SetUp() override {
    recordedreports::RecordingTest::SetUp();
    ASSERT_TRUE(m_oRoot.Enter("ordan-xmlconstraint", u"constraint-admin", true));
  }
  void TearDown() override { m_oRoot.Leave(); }

  // Sets XmlConstraintDontThrowParseException under the maker's key.
  void SetDontThrowSwitch(LONG lValue) {
    RegistryKey oMaker(Hkey_Local_Machine_Ordan);
    RegistryKey oKey = RegistryKey::CreateRegistryKey(oMaker, CXString(), KEY_ALL_ACCESS, false);
    oKey.SetLongValue(u"XmlConstraintDontThrowParseException", lValue);
  }
  std::string WriteFile(const std::string& krText, const std::string& krName = "constraints.xml") {
    // On C:: the root's other folders are its own state, which no file call reaches.
    std::filesystem::create_directories(m_oRoot.Root() + "/drive_c");
    const std::string path = m_oRoot.Root() + "/drive_c/" + krName;
    std::ofstream(path, std::ios::binary) << krText;
    return path;
  }
  bool ImportPath(const std::string& krHostPath) {
    return m_oServices.ImportXmlConstraints(CXString(plat::ToWindowsPath(krHostPath).c_str()));
  }
  bool Import(Entry e, const std::string& krText) {
    if (e == FILE_ENTRY) return ImportPath(WriteFile(krText));
    return m_oServices.ImportXmlConstraints(
        ByteBuffer(reinterpret_cast<const BYTE*>(krText.data()), static_cast<DWORD>(krText.size())));
  }
  const ConstraintMkIIDefinition& Added(size_t i) const { return *m_oIntegrator.vshpoAdded.at(i); }

  ordantest::FreshPlatformRoot m_oRoot;
  RecordingIntegrator m_oIntegrator;
  TestHandlers m_oHandlers;
  XmlConstraintServices m_oServices{m_oIntegrator, m_oHandlers.oRange, m_oHandlers.oType, m_oHandlers.oTray};
};

}  // namespace xmlconstrainttest
