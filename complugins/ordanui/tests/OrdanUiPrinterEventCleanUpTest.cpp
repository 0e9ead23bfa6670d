// The clean-up of the printer-event handler for removed queues and
// connections: the local printer name, the per-user and machine-wide queue
// keys by event, and a key name that comes out empty deleting nothing.
#include <gtest/gtest.h>

#include <memory>

#include "FreshPlatformRoot.h"
#include "HKeyRegistry.h"
#include "OrdanUtilities.h"
#include "PrinterEventCleanUp.h"
#include "Registry.h"
#include "RegistryKey.h"
#include "RegistryKeyMarkers.h"
#include "TestText.h"
#include "User.h"

using ordantest::Str;

namespace {

using registrymarks::CreateKey;
using registrymarks::KeyExists;

class OrdanUiPrinterEventCleanUpTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_oRoot.Enter("uievents", u"tester", true)); }
  void TearDown() override { m_oRoot.Leave(); }

  ordantest::FreshPlatformRoot m_oRoot;
};

}  // namespace

TEST_F(OrdanUiPrinterEventCleanUpTest, LocalNameDropsOnlyThisComputersPrefix) {
  const CXString csComputer = User::GetFullComputerName();
  ASSERT_FALSE(csComputer.IsEmpty());
  const std::u16string strComputer = Str(csComputer);
  struct Case {
    std::u16string strName, strLocal;
  } const kCases[] = {
      {u"\\\\" + strComputer + u"\\Queue,Port", u"Queue,Port"},
      {u"\\\\OTHERHOST\\Queue", u"\\\\OTHERHOST\\Queue"},
      {u"\\\\" + strComputer + u"\\", u"\\\\" + strComputer + u"\\"},
      {u"\\\\" + strComputer + u"X\\Queue", u"\\\\" + strComputer + u"X\\Queue"},
      {u"Queue", u"Queue"},
  };
  for (const Case& krCase : kCases)
    EXPECT_EQ(Str(PrinterEventCleanUp::GetLocalPrinterName(CXString(krCase.strName.c_str()))), krCase.strLocal)
        << ordantest::Narrow(krCase.strName);
}

TEST_F(OrdanUiPrinterEventCleanUpTest, RemovalDeletesTheUserKeyAndForAQueueTheMachineKey) {
  const std::u16string strPrinter = u"\\\\" + Str(User::GetFullComputerName()) + u"\\Office Printer,Port1";
  const CXString csKey = OrdanUtilities::ConvertPrinterNameToRegistryKey(CXString(u"Office Printer"), nullptr);
  struct Case {
    int iEvent;
    bool fMachineKeyGone;
  } const kCases[] = {{2, false}, {10, false}, {4, true}, {6, true}};
  for (const Case& krCase : kCases) {
    SCOPED_TRACE(krCase.iEvent);
    for (_HKEYREGISTRY_ eRoot : {Hkey_Current_User_Printer_Driver_V5, Hkey_Local_Machine_Printer_Driver_V5}) {
      CreateKey(eRoot, csKey + u"\\Settings");
      CreateKey(eRoot, CXString(u"Other Printer"));
    }
    EXPECT_EQ(Str(PrinterEventCleanUp::DeleteTracesOfRemovedPrinter(CXString(strPrinter.c_str()), krCase.iEvent)),
              Str(csKey));
    EXPECT_FALSE(KeyExists(Hkey_Current_User_Printer_Driver_V5, csKey));
    EXPECT_EQ(KeyExists(Hkey_Local_Machine_Printer_Driver_V5, csKey), !krCase.fMachineKeyGone);
    for (_HKEYREGISTRY_ eRoot : {Hkey_Current_User_Printer_Driver_V5, Hkey_Local_Machine_Printer_Driver_V5})
      EXPECT_TRUE(KeyExists(eRoot, CXString(u"Other Printer"))) << "other queues keep their keys";
  }
}

TEST_F(OrdanUiPrinterEventCleanUpTest, KeyNameThatComesOutEmptyDeletesNothing) {
  for (_HKEYREGISTRY_ eRoot : {Hkey_Current_User_Printer_Driver_V5, Hkey_Local_Machine_Printer_Driver_V5})
    CreateKey(eRoot, CXString(u"Other Printer"));
  const char16_t* const kapszNames[] = {u"", u",Port1", u","};
  for (const char16_t* pszName : kapszNames) {
    SCOPED_TRACE(ordantest::Narrow(pszName));
    const CXString csKey = PrinterEventCleanUp::DeleteTracesOfRemovedPrinter(CXString(pszName), 4);
    EXPECT_FALSE(PrinterEventCleanUp::IsSingleKeyName(csKey)) << ordantest::Narrow(Str(csKey));
    for (_HKEYREGISTRY_ eRoot : {Hkey_Current_User_Printer_Driver_V5, Hkey_Local_Machine_Printer_Driver_V5}) {
      EXPECT_TRUE(KeyExists(eRoot, CXString(u"Other Printer")));
      EXPECT_TRUE(KeyExists(eRoot, CXString())) << "never the parent key";
    }
  }
  struct Case {
    const char16_t* pszName;
    bool fSingle;
  } const kCases[] = {{u"Queue", true}, {u"", false}, {u".", false}, {u"..", false}, {u"a\\b", false}, {u"a/b", false}};
  for (const Case& krCase : kCases)
    EXPECT_EQ(PrinterEventCleanUp::IsSingleKeyName(CXString(krCase.pszName)), krCase.fSingle)
        << ordantest::Narrow(krCase.pszName);
}
