#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "CXString.h"
#include "DebugMessageManager.h"
#include "ExceptionClasses.h"
#include "PlatformPath.h"
#include "PrintDriver.h"
#include "Printer.h"
#include "Registry.h"
#include "SpoolerSeamTest.h"

namespace {

using spooltest::Lines;
using spooltest::Multi;
using spooltest::Str;

class PrintDriverFilesTest : public spooltest::SpoolerSeamTest {
 protected:
  // A printer with a driver of its own (level 6: files, dependent files and
  // provider).
  HANDLE Add(const std::u16string& name, const std::u16string& dataFile,
             const std::u16string& dependent = Multi({u"C:\\D\\UNIDRV.DLL", u"C:\\D\\FLOWPLUG.DLL"})) {
    std::u16string driver = u"Driver " + name, path = u"C:\\D\\unidrv.dll", data = dataFile,
                   config = u"C:\\D\\unidrvui.dll", files = dependent, provider = u"Ordan Inc.";
    DRIVER_INFO_6W info{};
    info.cVersion = 3;
    info.pName = driver.data();
    info.pDriverPath = path.data();
    info.pDataFile = data.data();
    info.pConfigFile = config.data();
    info.pDependentFiles = files.data();
    info.pszProvider = provider.data();
    EXPECT_TRUE(AddPrinterDriverW(nullptr, 6, reinterpret_cast<LPBYTE>(&info)));
    PRINTER_INFO_2W printer{};
    std::u16string n = name, p = u"LPT1:";
    printer.pPrinterName = n.data();
    printer.pDriverName = driver.data();
    printer.pPortName = p.data();
    HANDLE h = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&printer));
    EXPECT_NE(h, nullptr);
    m_handles.push_back(h);
    return h;
  }
  static void SetValue(HANDLE h, const char16_t* key, const char16_t* value, DWORD type, const std::u16string& units) {
    ASSERT_EQ(SetPrinterDataExW(h, key, value, type, (LPBYTE)units.data(), DWORD(units.size() * 2)), 0u);
  }
};

}  // namespace

TEST_F(PrintDriverFilesTest, FilesByKind) {
  HANDLE h = Add(u"Office", u"C:\\D\\PABCD1234.ppd",
                 Multi({u"C:\\D\\UNIDRV.DLL", u"C:\\D\\Model.INI", u"C:\\D\\FLOWPLUG.DLL", u"C:\\D\\a.cfg"}));
  PrintDriver oDriver;
  const struct {
    DWORD kind;
    const char16_t* expected;
  } cases[] = {
      {PrintDriver::FT_DATA_FILE, u"C:\\D\\PABCD1234.ppd"},
      {PrintDriver::FT_PCL_RENDERER, u"C:\\D\\pclrender.dll"},
      {PrintDriver::FT_PCL_RENDERER_ALT, u"C:\\D\\pclrender.dll"},
      {PrintDriver::FT_UI_PLUGIN, u"C:\\D\\dlgplug.dll"},
      {PrintDriver::FT_WORKFLOW_PLUGIN, u"c:\\d\\flowplug.dll"},
      {PrintDriver::FT_JOB_STATUS_MONITOR, u"C:\\D\\mondesk.exe"},
      {PrintDriver::FT_INI_FILE, u"c:\\d\\model.ini"},
      {PrintDriver::FT_CFG_FILE, u"c:\\d\\a.cfg"},
      {PrintDriver::FT_DATA_FILE_CACHE, u"c:\\d\\pabcd1234.bpd"},
      {PrintDriver::FT_PRODUCT_LIBRARY, u"C:\\D\\jqx_ABCD.dll"},
      {PrintDriver::FT_PRODUCT_DATA_CAB, u"C:\\D\\jqxABCDkq5.cab"},
      {PrintDriver::FT_DTD_CAB, u"C:\\D\\jqxDTDkq5.cab"},
      {PrintDriver::FT_JAR_CAB, u"C:\\D\\jqxJARkq5.cab"},
      {PrintDriver::FT_IPP_CLASS_PATH, u".;jartwo.jar;jarone.jar;jarfive.jar;jarfour.jar;jarthree.jar com.ordan.IppUtil.Client"},
      {PrintDriver::FT_CONFIG_FILE, u"C:\\D\\unidrvui.dll"},
      {4, u""}, {11, u""}, {13, u""}, {21, u""}, {22, u""}, {33, u""}, {0xFFFFFFFF, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind);
    EXPECT_EQ(Str(oDriver.GetDriverFiles(h, c.kind, CXString())), c.expected);
  }
  // A given id is used; the by-name form always cuts it from the data file.
  EXPECT_EQ(Str(oDriver.GetDriverFiles(h, PrintDriver::FT_PRODUCT_DATA_CAB, CXString(u"WXYZ"))), u"C:\\D\\jqxWXYZkq5.cab");
  EXPECT_EQ(Str(oDriver.GetDriverFiles(u"Office", PrintDriver::FT_PRODUCT_DATA_CAB, CXString(u"WXYZ"))),
            u"C:\\D\\jqxABCDkq5.cab");
  const std::vector<CXString> vFiles = oDriver.GetDriverDependentFiles(h);
  ASSERT_EQ(vFiles.size(), 4u);
  EXPECT_EQ(Str(vFiles[1]), u"model.ini");
}

TEST_F(PrintDriverFilesTest, DataFileCachesAndProductIds) {
  const struct {
    const char16_t* dataFile;
    const char16_t* cache;
    const char16_t* cab;
    size_t reports;
  } cases[] = {
      {u"C:\\D\\MODEL.GPD", u"c:\\d\\model.bud", u"C:\\D\\jqxkq5.cab", 1},
      {u"x.ppd", u"x.bpd", u"C:\\D\\jqxkq5.cab", 1},
      {u"x.p3p", u"x.bpd", u"C:\\D\\jqxkq5.cab", 1},
      {u"x.xml", u"x.xml", u"C:\\D\\jqxkq5.cab", 1},
      {u"C:\\D\\NODOT", u"c:\\d\\nodot", u"C:\\D\\jqxkq5.cab", 2},
      {u"PABCD1234.ppd", u"pabcd1234.bpd", u"C:\\D\\jqxABCDkq5.cab", 0},
  };
  int i = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(Str(CXString(c.dataFile)).size());
    GetDebugMessageManager().ClearRecordedLines();
    HANDLE h = Add(u"P" + std::u16string(1, char16_t(u'0' + i++)), c.dataFile);
    PrintDriver oDriver;
    EXPECT_EQ(Str(oDriver.GetDriverFiles(h, PrintDriver::FT_DATA_FILE_CACHE, CXString())), c.cache);
    EXPECT_EQ(Str(oDriver.GetDriverFiles(h, PrintDriver::FT_PRODUCT_DATA_CAB, CXString())), c.cab);
    EXPECT_EQ(Lines(u"iFirstDot != -1") + Lines(u"Failed getting product unique ID"), c.reports);
  }
}

TEST_F(PrintDriverFilesTest, TextCabByResDll) {
  HANDLE h = Add(u"Office", u"C:\\D\\PABCD1234.ppd");
  PrintDriver oDriver;
  EXPECT_EQ(Str(oDriver.GetDriverFiles(h, PrintDriver::FT_TEXT_CAB, CXString())), u"");
  EXPECT_EQ(Lines(u"xResDll in PrinterDriver Data was ''"), 1u);
  const struct {
    const char16_t* code;
    const char16_t* cab;
  } cases[] = {{u"fx", u"C:\\D\\ftextpack.cab"}, {u"D", u"C:\\D\\dtextpack.cab"}, {u"s", u"C:\\D\\stextpack.cab"},
               {u"X", u"C:\\D\\textpack.cab"},   {u"Q", u""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(Str(CXString(c.code)).size());
    SetValue(h, u"PrinterDriverData", u"xResDll", REG_SZ, std::u16string(c.code) + u'\0');
    EXPECT_EQ(Str(oDriver.GetDriverFiles(h, PrintDriver::FT_TEXT_CAB, CXString())), c.cab);
  }
}

TEST_F(PrintDriverFilesTest, ProductCabTimeKeepsALowHalf) {
  HANDLE h = Add(u"Office", u"C:\\D\\PABCD1234.ppd");
  PrintDriver oDriver;
  CXString csName;
  FILETIME ft{7, 7};
  EXPECT_FALSE(oDriver.GetProductDataCabFileNameAndFileTime(h, csName, &ft));
  EXPECT_EQ(ft.dwLowDateTime, 0u);
  EXPECT_EQ(ft.dwHighDateTime, 0u);
  EXPECT_EQ(Str(csName), u"jqxABCDkq5.cab");
  EXPECT_EQ(Lines(u"Failed getting file time for Product Data CAB file, C:\\D\\jqxABCDkq5.cab."), 1u);

  // A write time that is a whole second with a zero low half.
  const std::string host = plat::ToHostPath(u"C:\\D\\jqxABCDkq5.cab");
  std::filesystem::create_directories(std::filesystem::path(host).parent_path());
  std::ofstream(host) << "cab";
  constexpr unsigned long long kFileTime = 397ull * 335544320000000ull;
  static_assert((kFileTime & 0xFFFFFFFFull) == 0, "low half 0");
  const long long seconds = (long long)((kFileTime - 116444736000000000ull) / 10000000ull);
  struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, host.c_str(), times, 0), 0);
  EXPECT_TRUE(oDriver.GetProductDataCabFileNameAndFileTime(h, csName, &ft));
  EXPECT_EQ(ft.dwHighDateTime, DWORD(kFileTime >> 32));
  EXPECT_EQ(ft.dwLowDateTime, 1u);
  EXPECT_FALSE(oDriver.GetProductDataCabFileNameAndFileTime(h, csName, nullptr));
}

// Damaged level-6 information is patched only when the patch stays inside it.
TEST_F(PrintDriverFilesTest, DamagedLevelSixIsPatchedOtherLevelsFail) {
  HANDLE h = Add(u"Office", u"C:\\D\\PABCD1234.ppd");
  PrintDriver oDriver;
  SpoolerSeamFailGetPrinterDriverRead(6, ERROR_INVALID_DATA, 1);
  const auto* pInfo = static_cast<const DRIVER_INFO_6W*>(oDriver.GetDriverInfo(h, 6));
  ASSERT_NE(pInfo, nullptr);
  EXPECT_EQ(pInfo->pszProvider, nullptr);
  EXPECT_EQ(std::u16string(pInfo->pName), u"??iver Office");
  EXPECT_EQ(std::u16string(pInfo->pDependentFiles), u"C:\\D\\UNIDRV.DL");
  EXPECT_EQ(oDriver.GetDriverInfoLevel(), 6u);

  SpoolerSeamFailGetPrinterDriverRead(3, ERROR_INVALID_DATA, 1);
  EXPECT_THROW(oDriver.GetDriverInfo(h, 3), ExceptionPrintDriverFailure);
  EXPECT_EQ(oDriver.GetDriverInfoPtr(), nullptr);

  // Pointers that leave the structure, or a structure cut short, are not patched.
  std::vector<BYTE> info(sizeof(DRIVER_INFO_6W) + 16, 0);
  auto Put = [&](size_t offset, uint64_t value) { std::memcpy(info.data() + offset, &value, 8); };
  Put(8, sizeof(DRIVER_INFO_6W));              // pName: inside
  Put(56, sizeof(DRIVER_INFO_6W) + 1000);      // pDependentFiles: outside
  info[sizeof(DRIVER_INFO_6W)] = 'A';
  SpoolerSeamAnswerDriverInfo(6, info.data(), DWORD(info.size()), ERROR_INVALID_DATA);
  EXPECT_THROW(oDriver.GetDriverInfo(h, 6), ExceptionPrintDriverFailure);
  SpoolerSeamAnswerDriverInfo(6, info.data(), 100, ERROR_INVALID_DATA);
  EXPECT_THROW(oDriver.GetDriverInfo(h, 6), ExceptionPrintDriverFailure);
  Put(56, sizeof(DRIVER_INFO_6W) + 4);
  info[sizeof(DRIVER_INFO_6W) + 4] = 'B';
  // A name inside the structure's own fields (over the provider) is refused.
  Put(8, 130);
  info[130] = 'C';
  SpoolerSeamAnswerDriverInfo(6, info.data(), DWORD(info.size()), ERROR_INVALID_DATA);
  EXPECT_THROW(oDriver.GetDriverInfo(h, 6), ExceptionPrintDriverFailure);
  // Texts that overlap each other are refused.
  Put(8, sizeof(DRIVER_INFO_6W) + 4);
  SpoolerSeamAnswerDriverInfo(6, info.data(), DWORD(info.size()), ERROR_INVALID_DATA);
  EXPECT_THROW(oDriver.GetDriverInfo(h, 6), ExceptionPrintDriverFailure);
  Put(8, sizeof(DRIVER_INFO_6W));
  SpoolerSeamAnswerDriverInfo(6, info.data(), DWORD(info.size()), ERROR_INVALID_DATA);
  pInfo = static_cast<const DRIVER_INFO_6W*>(oDriver.GetDriverInfo(h, 6));
  ASSERT_NE(pInfo, nullptr);
  EXPECT_EQ(std::u16string(pInfo->pName), u"?");
  EXPECT_EQ(std::u16string(pInfo->pDependentFiles), u"");
}

TEST_F(PrintDriverFilesTest, LanguageAndVersions) {
  HANDLE h = Add(u"Office", u"C:\\D\\PABCD1234.ppd");
  PrintDriver oDriver;
  // A text library without version information: 0, asked again next time.
  EXPECT_EQ(oDriver.GetDriverLanguage(h), 0u);
  EXPECT_EQ(oDriver.GetDriverLanguage(h), 0u);
  EXPECT_EQ(Lines(u"PrintDriver::GetDriverLanguage(): failed because"), 2u);
  EXPECT_EQ(oDriver.GetCapabilityWord(), 0u);
  EXPECT_EQ(Str(oDriver.GetDriverLanguageString(h)), u"Unknown");
  EXPECT_EQ(Str(PrintDriver::GetDisplayableDriverVersion()), u"5.979.3.0N 2023.12.14");
  EXPECT_EQ(Str(oDriver.GetDisplayableDriverVersion(h)), u"??.??.??.??");
  EXPECT_THROW(oDriver.GetDisplayableDriverVersion(INVALID_HANDLE_VALUE), ExceptionPrintDriverFailure);
}

TEST_F(PrintDriverFilesTest, DeviceFeatureValuesByType) {
  HANDLE h = Add(u"Office", u"C:\\D\\PABCD1234.ppd");
  SetValue(h, u"PrinterDriverData", u"Text", REG_SZ, std::u16string(u"abc\0", 4));
  SetValue(h, u"PrinterDriverData", u"Expand", REG_EXPAND_SZ, std::u16string(u"abc\0", 4));
  SetValue(h, u"PrinterDriverData", u"List", REG_MULTI_SZ, std::u16string(u"A\0B\0\0C\0\0", 8));
  SetValue(h, u"PrinterDriverData", u"Unended", REG_MULTI_SZ, std::u16string(u"A\0BC", 4));
  SetValue(h, u"PrinterDriverData", u"One", REG_DWORD, std::u16string(u"\x0001\0", 2));
  SetValue(h, u"PrinterDriverData", u"Zero", REG_DWORD, std::u16string(u"\0\0", 2));
  SetValue(h, u"PrinterDriverData", u"Short", REG_DWORD, std::u16string(u"\x0001", 1));
  PrintDriver oDriver;
  const struct {
    const char16_t* value;
    const char16_t* text;
    std::vector<std::u16string> list;
    DWORD number;
    bool yes;
  } cases[] = {
      {u"Text", u"abc", {}, 0, true},           {u"Expand", u"", {}, 0, true},
      {u"List", u"", {u"A", u"B"}, 0, true},    {u"Unended", u"", {u"A", u"BC"}, 0, true},
      {u"One", u"", {}, 1, false},              {u"Zero", u"", {}, 0, true},
      {u"Short", u"", {}, 0, true},             {u"Missing", u"", {}, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Str(CXString(c.value)).size());
    EXPECT_EQ(Str(PrintDriver::GetDeviceFeatureValueString(h, c.value)), c.text);
    std::vector<std::u16string> list;
    for (const CXString& cs : oDriver.GetDeviceFeatureValueStrings(h, c.value)) list.push_back(Str(cs));
    EXPECT_EQ(list, c.list);
    EXPECT_EQ(oDriver.GetDeviceFeatureValueDWORD(h, c.value), c.number);
    EXPECT_EQ(oDriver.GetDeviceFeatureValueBOOL(h, c.value), c.yes);
  }
  EXPECT_EQ(Str(PrintDriver::GetDeviceFeatureValueStringEx(u"PrinterDriverData", u"Office", u"Text")), u"abc");
  // By the name of a missing printer: the text form is quiet, the number throws.
  EXPECT_EQ(Str(PrintDriver::GetDeviceFeatureValueString(u"Nobody", u"Text")), u"");
  EXPECT_EQ(Lines(u"PrintDriver::GetDeviceFeatureValueString(LPCTSTR, LPCTSTR) failed with error"), 1u);
  EXPECT_THROW(oDriver.GetDeviceFeatureValueDWORD(u"Nobody", u"One"), ExceptionPrinterFailure);
}

// Information of any size arrives whole: the first read into room of its
// own, a larger one asked for again; a size too small is not taken.
TEST_F(PrintDriverFilesTest, DriverInformationOfAnySizeArrivesWhole) {
  HANDLE h = Add(u"Office", u"C:\\D\\PABCD1234.ppd");
  for (const size_t kcbText : {size_t(8), size_t(1800), size_t(6000)}) {
    SCOPED_TRACE(kcbText);
    std::vector<BYTE> info(sizeof(DRIVER_INFO_6W) + 2 * (kcbText + 1), 0);
    const uint64_t kuName = sizeof(DRIVER_INFO_6W);
    std::memcpy(info.data() + 8, &kuName, 8);
    for (size_t i = 0; i < kcbText; ++i) info[sizeof(DRIVER_INFO_6W) + 2 * i] = BYTE('a' + i % 26);
    SpoolerSeamAnswerDriverInfo(6, info.data(), DWORD(info.size()), 0);
    PrintDriver oDriver;
    const auto* pInfo = static_cast<const DRIVER_INFO_6W*>(oDriver.GetDriverInfo(h, 6));
    ASSERT_NE(pInfo, nullptr);
    const std::u16string kstrName(pInfo->pName);
    ASSERT_EQ(kstrName.size(), kcbText);
    EXPECT_EQ(kstrName[kcbText - 1], char16_t(u'a' + (kcbText - 1) % 26));
    EXPECT_EQ(oDriver.GetDriverInfoLevel(), 6u);
  }
}
