/*
 * Checks how the paper fields of a DEVMODE are repaired until they describe one page size. The
 * fields pass through simple repairs, then through searches in a double of the application's
 * services by id, sides or form name, and at last fall back to a default that follows the units.
 * The double logs its calls, so the tests can check the first search as well as the final fields.
 * A separate fallback, driven by printer setting, application name and locale, replaces certain
 * form ids before the services are needed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ApplicationFeatureServicesDouble.h"
#include "Devmode.h"
#include "DevmodePaperFields.h"
#include "Forms.h"
#include "FreshPlatformRoot.h"
#include "PlatformVersion.h"
#include "RecordedReports.h"
#include "Spooler.h"
#include "TestPrinter.h"
#include "XDevmode.h"
#include "XDevmodeBytes.h"

namespace xdevmodepapertest {

namespace DM = DataModelIds;
using recordedreports::CountReports;
using devmodepaper::FormNameOf;
using devmodepaper::kPaperBits;
using devmodepaper::SetFormName;


// Services whose dimension search finds nothing, so that only the default remains.
class NothingBySidesServices : public portiontests::ApplicationFeatureServicesDouble {
 public:
  using ApplicationFeatureServicesDouble::GetPageSizes;
  // Returns nothing even when asked to create a size, which removes the last match before the
  // default. Its log text ends in "sides", which sets it apart from the base double's.
  PageSizeVector GetPageSizes(const Dimension& kroWidth, const Dimension& kroLength, bool fOnlySupported,
                              bool fCreateWhenNone) override {
    Log("GetPageSizes(" + Text(kroWidth) + ", " + Text(kroLength) + ", sides)");
    return {};
  }
};

class XDevmodePaperSizeTest : public recordedreports::RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    ASSERT_TRUE(m_oRoot.Enter("xdevmode-paper", u"paper-user", true));
  }
  void TearDown() override {
    // The spreadsheet test leaves its last measure setting in place, so it is taken back here
    // before another test can depend on it.
    plat::SetLocaleInfoForTesting(LOCALE_IMEASURE, nullptr);
    m_oRoot.Leave();
  }
  ordantest::FreshPlatformRoot m_oRoot;
};

// DEVMODE sides are in tenths of a millimetre and the searches use thousandths, so 2159 is looked
// up as 215900. A form name or sides can lead to a match even when their bits are not set, as the
// "Plan Form" row with the id bit alone shows. The bits are then adjusted: a user size, 256, keeps
// just the two side bits, while the default leaves the id bit alone. The return value is false
// without services, although id 3 has already become 17 and the sides have been swapped.
TEST_F(XDevmodePaperSizeTest, PaperFieldsEndAsOnePageSizeOfTheServices) {
  const struct Case {
    const char* name;
    SHORT size;
    SHORT width;
    SHORT length;
    DWORD fields;
    const char16_t* formName;
    int services;  // 0 none, 1 the double, 2 nothing by sides
    const char* units;  // default units of the services
    bool result;
    SHORT outSize;
    SHORT outWidth;
    SHORT outLength;
    DWORD outFields;  // of the four paper bits
    std::u16string outFormName;
    const char* firstLookUp;  // the first page-size search, or null
  } kCases[] = {
      {"Tabloid becomes 11x17 and takes its size", 3, 0, 0, DM_PAPERSIZE, u"", 1, "in", true, 17, 2794, 4318,
       DM_PAPERSIZE, u"11 x 17", "GetPageSizes(17, false)"},
      {"sides wider than long are swapped before the search", 0, 2794, 2159, DM_PAPERWIDTH | DM_PAPERLENGTH, u"", 1,
       "in", true, 1, 2159, 2794, DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH, u"8.5 x 11",
       "GetPageSizes(215900, 279400, true, true)"},
      {"a user size with both dimension bits is matched by its sides only", 256, 1000, 1500,
       kPaperBits, u"Some form", 1, "mm", true, 256, 1000, 1500, DM_PAPERWIDTH | DM_PAPERLENGTH, u"",
       "GetPageSizes(100000, 150000, true, true)"},
      {"an id without a page size is matched by the form name", 9999, 0, 0, DM_PAPERSIZE, u"Plan Form", 1, "in",
       true, 301, 1000, 2000, DM_PAPERSIZE, u"Plan Form", "GetPageSizes(9999, false)"},
      {"a form name alone is matched", 0, 0, 0, DM_FORMNAME, u"Plan Form", 1, "mm", true, 301, 1000, 2000,
       DM_PAPERSIZE | DM_FORMNAME, u"Plan Form", "GetPageSizes('Plan Form')"},
      {"nothing matches in inches: Letter with the id bit alone", 9999, 1, 1, kPaperBits, u"Nowhere", 2, "in", true,
       1, 2159, 2794, DM_PAPERSIZE, u"8.5 x 11", "GetPageSizes(9999, false)"},
      {"nothing matches in millimetres: A4", 0, 5, 7, 0, u"", 2, "mm", true, 9, 2100, 2970, DM_PAPERSIZE,
       u"210 x 297 mm", "GetPageSizes(500, 700, sides)"},
      {"without services only the first repairs apply", 3, 2794, 2159, DM_PAPERSIZE, u"Letter", 0, "in", false, 17,
       2159, 2794, DM_PAPERSIZE, u"Letter", nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    portiontests::ApplicationFeatureServicesDouble oDouble;
    NothingBySidesServices oNothing;
    // Row kind 2 still has the base double's other searches, but the form added below goes to
    // oDouble alone, so "Nowhere" and 9999 find nothing there.
    portiontests::ApplicationFeatureServicesDouble* pServices =
        c.services == 0 ? nullptr : c.services == 1 ? &oDouble : &oNothing;
    // A platform form that only its name finds.
    oDouble.AddNewMsForm(Dimension(100.0, Dimension::UNITS_MMS), Dimension(200.0, Dimension::UNITS_MMS),
                         ValueId(DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS), false, 301, CXString(u"Plan Form"));
    // Drops whatever the setup logged, so that the first search found later comes from the call
    // under test.
    oDouble.ClearCalls();
    if (pServices != nullptr)
      pServices->SetDefaultUnits(
          ValueId(std::string(c.units) == "in" ? DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES : DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS));
    DEVMODEW dm{};
    dm.dmSize = sizeof(DEVMODEW);
    dm.dmPaperSize = c.size;
    dm.dmPaperWidth = c.width;
    dm.dmPaperLength = c.length;
    // DM_COPIES stands for the bits that have nothing to do with paper; it must come through
    // unchanged.
    dm.dmFields = c.fields | DM_COPIES;
    SetFormName(dm, c.formName);
    XDevmode oDevmode;
    EXPECT_EQ(c.result, oDevmode.NormalizeAndMakeDevmodePaperSizeSettingsValid(nullptr, &dm, pServices));
    EXPECT_EQ(c.outSize, dm.dmPaperSize);
    EXPECT_EQ(c.outWidth, dm.dmPaperWidth);
    EXPECT_EQ(c.outLength, dm.dmPaperLength);
    EXPECT_EQ(c.outFields, dm.dmFields & kPaperBits);
    EXPECT_EQ(DWORD(DM_COPIES), dm.dmFields & ~kPaperBits);
    EXPECT_EQ(c.outFormName, FormNameOf(dm));
    if (c.firstLookUp != nullptr) {
      std::vector<std::string> vSearches;
      // Keeps the calls that start with "GetPageSizes(" but not the dictionary variant, which is
      // no search for a paper size.
      for (const std::string& krCall : pServices->Calls())
        if (krCall.rfind("GetPageSizes(", 0) == 0 && krCall.rfind("GetPageSizes(dictionary", 0) != 0)
          vSearches.push_back(krCall);
      ASSERT_FALSE(vSearches.empty());
      EXPECT_EQ(c.firstLookUp, vSearches.front());
      // A user size by dimensions is never looked up by id or name.
      if (c.size == 256) {
        EXPECT_EQ(1u, vSearches.size());
      }
    }
  }
}

TEST_F(XDevmodePaperSizeTest, FormNamesOfPageSizesAreCutAt31Characters) {
  portiontests::ApplicationFeatureServicesDouble oServices;
  // dmFormName has room for 32 characters including the terminating zero, so 31 of these 40
  // remain. The sides are filled in too, 100 mm as 1000, but their field bits stay off.
  const std::u16string kLongName(40, u'N');
  oServices.AddNewMsForm(Dimension(100.0, Dimension::UNITS_MMS), Dimension(200.0, Dimension::UNITS_MMS),
                         ValueId(DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS), false, 300, CXString(kLongName.c_str()));
  DEVMODEW dm{};
  dm.dmSize = sizeof(DEVMODEW);
  dm.dmPaperSize = 300;
  dm.dmFields = DM_PAPERSIZE | DM_FORMNAME;
  XDevmode oDevmode;
  ASSERT_TRUE(oDevmode.NormalizeAndMakeDevmodePaperSizeSettingsValid(nullptr, &dm, &oServices));
  EXPECT_EQ(300, dm.dmPaperSize);
  EXPECT_EQ(1000, dm.dmPaperWidth);
  EXPECT_EQ(2000, dm.dmPaperLength);
  EXPECT_EQ(kLongName.substr(0, 31), FormNameOf(dm));
  EXPECT_EQ(DWORD(DM_PAPERSIZE | DM_FORMNAME), dm.dmFields & kPaperBits);
  EXPECT_EQ(1u, CountReports(u"Found match and updated as necessary."));
}

// The form-id fallback for the spreadsheet application: form 119 is a
// printer form, 120 a user form, behind the ten built-in forms.
TEST_F(XDevmodePaperSizeTest, SpreadsheetFormIdsFallBackToTheLocalesPaper) {
  HANDLE hPrinter = ordantest::AddTestPrinter(u"Paper Printer");
  ASSERT_NE(nullptr, hPrinter);
  // The ids follow from the order of adding, so the loop must run without gaps from 11. The two
  // letters keep the names distinct: 119 gives 119 / 26 = 4 and 119 % 26 = 15, "Form Ep".
  for (int i = 11; i <= 120; ++i) {
    const std::u16string strName = u"Form " + std::u16string(1, char16_t(u'A' + i / 26)) +
                                   std::u16string(1, char16_t(u'a' + i % 26));
    FORM_INFO_1W oForm{i == 119 ? FORM_PRINTER : FORM_USER, const_cast<LPWSTR>(strName.c_str()), {100000, 200000},
                       {0, 0, 100000, 200000}};
    ASSERT_TRUE(AddFormW(hPrinter, 1, reinterpret_cast<LPBYTE>(&oForm))) << i;
  }
  // A replacement needs the setting, an id above 118, a form of the printer type and the exact
  // lower-case application name. Then the locale decides: 1 (Letter) for US measure, 9 (A4) for
  // metric. If one condition fails, the id stays as it was.
  const struct Case {
    const char* name;
    bool fallback;
    const char16_t* application;  // item 2, null: none
    const char16_t* measure;      // "0" metric, "1" US
    SHORT size;
    SHORT outSize;
  } kCases[] = {
      {"printer form, US locale", true, u"excel.exe", u"1", 119, 1},
      {"printer form, metric locale", true, u"excel.exe", u"0", 119, 9},
      {"application name in capitals", true, u"EXCEL.EXE", u"1", 119, 119},
      {"another application", true, u"winword.exe", u"1", 119, 119},
      {"no application name", true, nullptr, u"1", 119, 119},
      {"user form keeps its id", true, u"excel.exe", u"1", 120, 120},
      {"no form of that id", true, u"excel.exe", u"1", 121, 121},
      {"setting off", false, u"excel.exe", u"1", 119, 119},
      {"standard ids are never looked at", true, u"excel.exe", u"1", 118, 118},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    recordedreports::ClearReports();
    // Saved anew for every row, since the setting belongs to the printer and would carry over.
    devmodepaper::SaveSpreadsheetFormIdFallback(hPrinter, c.fallback);
    plat::SetLocaleInfoForTesting(LOCALE_IMEASURE, c.measure);
    std::vector<xdevmodebytes::Item> vItems;
    if (c.application != nullptr) {
      std::vector<uint8_t> vName;
      // Stores the name as UTF-16 with the low byte first and without a terminator: "e" becomes
      // 0x65, 0x00.
      for (const char16_t* p = c.application; *p != 0; ++p) {
        vName.push_back(uint8_t(*p));
        vName.push_back(uint8_t(*p >> 8));
      }
      vItems.push_back({DEVMODE_KEY_APP_NAME, vName});
    }
    xdevmodebytes::Devmode dm = xdevmodebytes::MakeDevmode(xdevmodebytes::Core::Gpd, 64, xdevmodebytes::Part(vItems));
    dm.get()->dmPaperSize = c.size;
    dm.get()->dmFields = DM_PAPERSIZE;
    XDevmode oDevmode;
    // Without services nothing is looked up: the id is what the fallback left.
    EXPECT_FALSE(oDevmode.NormalizeAndMakeDevmodePaperSizeSettingsValid(hPrinter, dm.get(), nullptr));
    EXPECT_EQ(c.outSize, dm.get()->dmPaperSize);
    // The report marks entry into the mode, not a replacement: it appears for id 119 under another
    // application too, but not for 118.
    EXPECT_EQ(c.fallback && c.size > 118 ? 1u : 0u,
              CountReports(u"Entering FormID Fallback Mode Special Feature(FIDFM)"));
  }
  ClosePrinter(hPrinter);
}

// The refusal comes before the services are touched, as the empty call log shows.
TEST_F(XDevmodePaperSizeTest, ANullDevmodeIsRefused) {
  XDevmode oDevmode;
  portiontests::ApplicationFeatureServicesDouble oServices;
  EXPECT_FALSE(oDevmode.NormalizeAndMakeDevmodePaperSizeSettingsValid(nullptr, nullptr, &oServices));
  EXPECT_TRUE(oServices.Calls().empty());
}

}  // namespace xdevmodepapertest
