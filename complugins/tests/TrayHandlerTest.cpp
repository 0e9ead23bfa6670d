/*
 * Runs TrayHandler against a test printer: loading, checking and saving the stored tray mapping,
 * building the tray map from the bin cache, naming trays, and turning media types into trays. A
 * test first puts bins or a mapping into the printer's stored values, then makes a handler and
 * reads its entries, map and names. A mapping goes through MappingBuffer, SealMapping and
 * StoreMapping in that order, because the checksum covers the finished bytes and is also stored as
 * a value of its own. TrayHandlerTest supplies the printer, the texts and the settings reader;
 * TrayMediaTypesTest adds product models that allow or forbid media types as trays.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../../datamodel/datamodeldll/tests/CapabilitiesTestModel.h"
#include "ByteBuffer.h"
#include "CabCompressedBuffer.h"
#include "Crc32.h"
#include "DeviceCapabilitiesTestDouble.h"
#include "DeviceCapabilitiesTestPrinters.h"
#include "DeviceCapabilityRecords.h"
#include "DeviceSettingsManager.h"
#include "FeatureIdList.h"
#include "FreshPlatformRoot.h"
#include "MSDeviceCapabilities.h"
#include "PlatformPath.h"
#include "PlatformProcess.h"
#include "Printer.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "RecordedReports.h"
#include "SpoolerFaultSeam.h"
#include "TestPrinter.h"
#include "TextResourceLoader.h"
#include "TrayHandler.h"
#include "ValueId.h"
#include "ValueTableRows.h"

namespace {

using namespace DevCapsRecords;
using namespace TrayMappingFormat;
namespace DM = DataModelIds;

// "full-cut-tabs" is both an input tray and a media type; "User2" only a media type.

struct StoredEntry {
  // The keyword is kept as text and not as a tray value, so a test can store one that names no
  // tray, or an empty one.
  WORD wBinId;
  std::u16string strKeyword;
  std::u16string strName;
};

// A mapping buffer as the stored format has it; the checksum is left zero.
ByteBuffer MappingBuffer(const std::vector<StoredEntry>& krvEntries, DWORD dwVersion = kdwVersion) {
  // A header and then one fixed-size record per entry. By the sizes checked further down, the
  // header takes 524 bytes and an entry 178, so three entries make 1058.
  ByteBuffer oBuffer(kcbHeader + kcbEntry * DWORD(krvEntries.size()), 0);
  BYTE* pb = oBuffer.getLpbyte();
  const DWORD cb = oBuffer.getDword();
  WriteDword(pb, cb, kofsCount, DWORD(krvEntries.size()));
  WriteNameField(pb + kofsEmulation, kcchEmulation, u"PCL6", 4);
  WriteDword(pb, cb, kofsVersion, dwVersion);
  for (size_t i = 0; i < krvEntries.size(); ++i) {
    // The entry offsets count from the start of the entry, so the writes below take the entry's
    // own pointer and size, not those of the whole buffer.
    BYTE* pbEntry = pb + kcbHeader + i * kcbEntry;
    WriteWord(pbEntry, kcbEntry, kofsEntryBinId, krvEntries[i].wBinId);
    // The length passed is the text's own, without a terminator; the field width is given
    // separately.
    WriteNameField(pbEntry + kofsEntryKeyword, kcchEntryKeyword, krvEntries[i].strKeyword.c_str(),
                   DWORD(krvEntries[i].strKeyword.size()));
    WriteNameField(pbEntry + kofsEntryName, kcchEntryName, krvEntries[i].strName.c_str(),
                   DWORD(krvEntries[i].strName.size()));
  }
  return oBuffer;
}

// Puts the checksum into the header and returns it, since StoreMapping needs the same number for
// the separate value. Call it after the last change to the bytes: whatever is altered later no
// longer matches.
DWORD SealMapping(ByteBuffer& roBuffer) {
  // The checksum field lies inside the bytes being summed, so it is set to zero first. Sealing a
  // buffer a second time therefore gives the same number.
  WriteDword(roBuffer.getLpbyte(), roBuffer.getDword(), kofsChecksum, 0);
  const DWORD dwCrc = Crc32::GetCrc(roBuffer.getLpbyte(), roBuffer.getDword(), kdwTrayMappingCrcStart);
  WriteDword(roBuffer.getLpbyte(), roBuffer.getDword(), kofsChecksum, dwCrc);
  return dwCrc;
}

// Makes a string of its own, so that the checks compare characters and not pointers.
std::u16string Text(const CXString& krcs) { return std::u16string(krcs.GetLpcwstr()); }

// The bin caches are kept for a printer of the device-capability tests.
class TrayHandlerTest : public devcapstest::DevcapsPrinterTest {
 protected:
  void SetUp() override {
    DevcapsPrinterTest::SetUp();
    // A failed ASSERT in the base SetUp leaves only that function. Without this check the lines
    // below would go on with a printer that was not set up.
    if (HasFatalFailure()) return;
    m_apoPrinter = std::make_unique<Printer>(m_hPrinter);
    // Built on *m_apoPrinter, so the printer has to be there first and has to go last.
    m_apoDevmodeReader = std::make_unique<DeviceSettingsManager>(*m_apoPrinter);
    // The generic tray name comes from the product's texts.
    const std::string strTexts = m_oRoot.Root() + "/drive_c/texts.tbl";
    // An ofstream does not create folders and reports no error by itself when it cannot open its
    // file, so the folder comes first.
    std::filesystem::create_directories(m_oRoot.Root() + "/drive_c");
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the loader is initialised from it.
    std::ofstream(strTexts) << "ORDAN-RESOURCES\t1\nS\t2218\tGeneric tray\n";
    const std::u16string strPath = plat::ToWindowsPath(strTexts);
    ASSERT_TRUE(TextResourceLoader::Initialize(CXString(strPath.c_str()), true));
    // Only these three values get a product text. The naming test relies on the bypass tray having
    // none, so adding one here would change its result.
    m_oLoader.SetStringForValue(DM::VAL_MEDIA_TRAY_1, CXString(u"Upper"));
    m_oLoader.SetStringForValue(DM::VAL_MEDIA_TRAY_2, CXString(u"Lower"));
    m_oLoader.SetStringForValue(DM::VAL_MEDIA_AUTOMATIC, CXString(u"Automatically Select"));
  }
  void TearDown() override {
    // The reader goes before the printer it was built on, the reverse of the order in SetUp.
    m_apoDevmodeReader.reset();
    m_apoPrinter.reset();
    TextResourceLoader::ForgetThreadsForTesting();
    DevcapsPrinterTest::TearDown();
  }

  // The bin cache as a model would have stored it.
  void StoreBins(const std::vector<std::pair<WORD, DM::tagValueEnum>>& krvBins) {
    // Builds a count followed by one record per bin and stores it as the bin cache. Repeated bin
    // ids are written as given, which lets a test see how the handler deals with them.
    ByteBuffer oBins(kcbListHeader + kcbBinRecord * DWORD(krvBins.size()), 0);
    WriteDword(oBins.getLpbyte(), oBins.getDword(), kofsListCount, DWORD(krvBins.size()));
    for (size_t i = 0; i < krvBins.size(); ++i) {
      BYTE* pbRecord = oBins.getLpbyte() + kcbListHeader + i * kcbBinRecord;
      WriteWord(pbRecord, kcbBinRecord, kofsBinRecId, krvBins[i].first);
      WriteDword(pbRecord, kcbBinRecord, kofsBinRecTray, DWORD(krvBins[i].second));
      // Every record gets this same name, which no test expects back. If it turned up as a tray
      // name, the handler would have taken the name from the cache.
      WriteNameField(pbRecord + kofsBinRecName, kcchBinName, u"Cache name", 10);
    }
    MSDeviceCapabilities oCaps;
    oCaps.Initialize(m_hPrinter, 2, false);
    // A failed ASSERT in a helper ends the helper and not the test that called it; the test goes
    // on with the cache as it was.
    ASSERT_TRUE(oCaps.SetCache(kszBinCaps, &oBins));
  }
  // The checksum is passed in and not worked out from the buffer, so a test can store one that
  // does not match.
  void StoreMapping(const ByteBuffer& krbufMapping, DWORD dwCrc) {
    ByteBuffer oCabinet;
    CabCompressedBuffer::CompressBuffer(krbufMapping.getLpbyte(), krbufMapping.getDword(), oCabinet, -1);
    Printer oPrinter(m_hPrinter);
    // The types are those of the Windows registry: 3 is REG_BINARY for the cabinet, 4 is REG_DWORD
    // for the checksum.
    ASSERT_TRUE(oPrinter.SetPrinterData(m_hPrinter, kszTrayMappings, 3, oCabinet.getLpbyte(), oCabinet.getDword()));
    ASSERT_TRUE(oPrinter.SetPrinterData(m_hPrinter, kszTrayMappingCrc, 4, &dwCrc, 4));
  }
  // Reads the mapping back past the handler, so the saving tests check the stored bytes
  // themselves. The buffer is empty when nothing is stored.
  ByteBuffer StoredMapping() {
    Printer oPrinter(m_hPrinter);
    ByteBuffer oCabinet, oMapping;
    if (oPrinter.GetPrinterData(kszTrayMappings, oCabinet)) CabCompressedBuffer::UncompressBuffer(oCabinet, oMapping);
    return oMapping;
  }
  DWORD StoredCrc() {
    Printer oPrinter(m_hPrinter);
    ByteBuffer oCrc;
    // 0 stands for a missing value as well as for a stored 0.
    return oPrinter.GetPrinterData(kszTrayMappingCrc, oCrc) ? ReadDword(oCrc.getLpbyte(), oCrc.getDword(), 0) : 0;
  }
  // The handler gets plain pointers to the fixture's loader and reader, so it must not outlive
  // them. The tests keep it as a local, which is gone before TearDown.
  TrayHandler Handler(MSDeviceCapabilities* pCaps = nullptr) {
    return TrayHandler(&m_oLoader, pCaps, m_hPrinter, m_apoDevmodeReader.get());
  }
  static _tag_InputBinRec Entry(WORD wBin, DM::tagValueEnum eTray, const char16_t* pszName) {
    // Zeroed because copy() below writes no terminator: the text of at most 23 units is ended by
    // the zeros that follow it.
    _tag_InputBinRec oEntry{};
    oEntry.wBinId = wBin;
    oEntry.eTrayValue = eTray;
    std::u16string(pszName).copy(oEntry.szBinName, 23);
    return oEntry;
  }

  ProductData m_oProductData;
  // Built from m_oProductData, so it has to be declared after it; members are made in the order of
  // their declaration.
  ProductStringLoader m_oLoader{m_oProductData};
  // The bin cache is read only when there is a DEVMODE reader.
  std::unique_ptr<Printer> m_apoPrinter;
  std::unique_ptr<DeviceSettingsManager> m_apoDevmodeReader;
};

// ---------------------------------------------------------------------------
// The stored mapping

TEST_F(TrayHandlerTest, WithoutAMappingEveryCachedBinIsATrayUnderItsComputedName) {
  // Four records give three map entries, because the last one uses bin id 260 again.
  StoreBins({{15, DM::VAL_MEDIA_AUTOMATIC},
             {260, DM::VAL_MEDIA_TRAY_1},
             {261, DM::VAL_MEDIA_TRAY_2},
             {260, DM::VAL_MEDIA_TRAY_3}});
  TrayHandler oHandler = Handler();
  oHandler.LoadTraysOnce();
  EXPECT_TRUE(oHandler.GetMappingEntries().empty());
  ASSERT_TRUE(oHandler.IsTrayListBuilt());
  const TrayHandler::TrayMap& kroMap = oHandler.GetTrayMap();
  ASSERT_EQ(kroMap.size(), 3u);
  // The first record of a bin id stays; the record's own name is not used.
  EXPECT_EQ(kroMap.at(260).first, ValueId(DM::VAL_MEDIA_TRAY_1));
  EXPECT_EQ(Text(kroMap.at(260).second), u"Upper");
  EXPECT_EQ(Text(kroMap.at(261).second), u"Lower");
  EXPECT_EQ(Text(kroMap.at(15).second), u"Automatically Select");
}

// A tray whose keyword is a media type's too is named after that media
// type, which asks for the trays again while they load: the mapping read as
// the load began serves them all, and is not read again for each.
TEST_F(TrayHandlerTest, TheTraysLoadOverOneReadingOfTheMapping) {
  // Collects four input trays whose keyword is also a media type's. They are looked up in the
  // value table and not named here, so the test does not depend on particular trays.
  std::vector<DM::tagValueEnum> vTrays;
  size_t cRows = 0;
  const int32_t* pnRows = GetValueTableRowsOfFeature(DM::FEAT_INPUT_TRAY, cRows);
  for (size_t k = 0; k < cRows && vTrays.size() < 4; ++k) {
    // The feature's list holds row numbers of the whole value table, not the rows themselves.
    const ValueTableRow& r = GetValueTableRows()[static_cast<size_t>(pnRows[k])];
    if (ValueId::DoesValueIdExist(FeatureId(DM::FEAT_MEDIA_TYPE), CXString(r.pszKeyword)))
      vTrays.push_back(static_cast<DM::tagValueEnum>(r.nValue));
  }
  // The lambda below indexes up to four trays, so fewer would read past the end of the vector.
  ASSERT_EQ(vTrays.size(), 4u);
  auto ReadsOfALoad = [&](size_t cBins) {
    std::vector<std::pair<WORD, DM::tagValueEnum>> vBins;
    // Each tray gets a bin id of its own from 300 up, since a repeated id would be dropped and the
    // map would come out smaller than cBins.
    for (size_t i = 0; i < cBins; ++i) vBins.emplace_back(WORD(300 + i), vTrays[i]);
    StoreBins(vBins);
    TrayHandler oHandler = Handler();
    // Counted after the bins are stored and the handler is made, so the difference covers the load
    // alone.
    const DWORD kdwBefore = SpoolerSeamCallCount("GetPrinterDataExW");
    oHandler.LoadTraysOnce();
    EXPECT_EQ(oHandler.GetTrayMap().size(), cBins);
    return SpoolerSeamCallCount("GetPrinterDataExW") - kdwBefore;
  };
  const DWORD kdwOne = ReadsOfALoad(1);
  // Compares two loads instead of expecting a fixed number of reads. If each tray read the mapping
  // again, four bins would need more reads than one.
  EXPECT_EQ(ReadsOfALoad(4), kdwOne);
}

// The cache says that bin 260 is tray 1 and the mapping says tray 3. The mapping wins, and the bin
// is left out of the map, where only 15 and 261 remain.
TEST_F(TrayHandlerTest, AMappedBinStaysOutOfTheMapAndTakesTheMappingsNameAndTray) {
  StoreBins({{15, DM::VAL_MEDIA_AUTOMATIC}, {260, DM::VAL_MEDIA_TRAY_1}, {261, DM::VAL_MEDIA_TRAY_2}});
  ByteBuffer oMapping = MappingBuffer({{260, u"tray-3", u"Letterhead"}});
  // StoreMapping takes the buffer by reference, and arguments are evaluated before the body runs,
  // so it stores the sealed bytes although both arguments name the same buffer.
  StoreMapping(oMapping, SealMapping(oMapping));
  TrayHandler oHandler = Handler();
  oHandler.LoadTraysOnce();
  ASSERT_EQ(oHandler.GetMappingEntries().size(), 1u);
  EXPECT_EQ(oHandler.GetMappingEntries()[0].eTrayValue, DM::VAL_MEDIA_TRAY_3);
  EXPECT_EQ(oHandler.GetTrayMap().count(260), 0u);
  EXPECT_EQ(oHandler.GetTrayMap().size(), 2u);
  // The u suffix makes this a look-up by bin id; the next line asks by tray value and has to reach
  // the same mapping entry.
  EXPECT_EQ(Text(oHandler.GetTrayName(260u)), u"Letterhead");
  EXPECT_EQ(Text(oHandler.GetTrayName(ValueId(DM::VAL_MEDIA_TRAY_3), false)), u"Letterhead");
  EXPECT_EQ(Text(oHandler.GetMappingDriverEmulation()), u"PCL6");
}

TEST_F(TrayHandlerTest, AKeywordThatIsNoInputTrayLoadsAsAutomatic) {
  // An unknown keyword, an empty one and a good one with an empty name. None is dropped, and they
  // keep their stored order, although the bin ids are not in ascending order.
  ByteBuffer oMapping = MappingBuffer({{258, u"no-such-tray", u"Odd"}, {259, u"", u"Blank"}, {257, u"tray-2", u""}});
  StoreMapping(oMapping, SealMapping(oMapping));
  TrayHandler oHandler = Handler();
  ASSERT_TRUE(oHandler.LoadTrayMappings());
  const std::vector<_tag_InputBinRec>& krvEntries = oHandler.GetMappingEntries();
  ASSERT_EQ(krvEntries.size(), 3u);
  EXPECT_EQ(krvEntries[0].eTrayValue, DM::VAL_MEDIA_AUTOMATIC);
  EXPECT_EQ(krvEntries[1].eTrayValue, DM::VAL_MEDIA_AUTOMATIC);
  EXPECT_EQ(krvEntries[2].eTrayValue, DM::VAL_MEDIA_TRAY_2);
  EXPECT_EQ(krvEntries[2].wBinId, 257);
}

TEST_F(TrayHandlerTest, SavingWritesTheStoredFormatThatLoadsBack) {
  TrayHandler oHandler = Handler();
  // The entries are set through the reference that GetMappingEntries returns; saving then writes
  // whatever the list holds.
  oHandler.GetMappingEntries() = {Entry(260, DM::VAL_MEDIA_TRAY_1, u"Letterhead"),
                                  Entry(261, DM::VAL_MEDIA_BYPASS_TRAY, u"Envelopes"),
                                  Entry(262, DM::VAL_MEDIA_TRAY_2, u"A name longer than twenty-three units")};
  ASSERT_TRUE(oHandler.SaveTrayMappings(CXString(u"PCL XL")));
  ByteBuffer oStored = StoredMapping();
  // 524 bytes of header and three entries of 178 bytes.
  ASSERT_EQ(oStored.getDword(), 1058u);
  const BYTE* kpb = oStored.getLpbyte();
  // The checksum stands in two places, inside the mapping and as a value of its own, and a save
  // has to write the same number to both.
  EXPECT_EQ(ReadDword(kpb, 1058, kofsChecksum), StoredCrc());
  EXPECT_EQ(ReadDword(kpb, 1058, kofsCount), 3u);
  EXPECT_EQ(ReadDword(kpb, 1058, kofsVersion), 1u);
  // Read at the very start of the second entry, which holds the bin id to the first bytes of an
  // entry.
  EXPECT_EQ(ReadWord(kpb, 1058, kcbHeader + kcbEntry), 261);
  // Sized for the keyword but also used for the entry name below, so the keyword field must not
  // become shorter than the name field.
  WCHAR aszText[kcchEntryKeyword];
  CopyNameField(kpb + kcbHeader + kcbEntry + kofsEntryKeyword, kcchEntryKeyword, aszText);
  EXPECT_EQ(std::u16string(aszText), u"bypass-tray");
  CopyNameField(kpb + kcbHeader + 2 * kcbEntry + kofsEntryName, kcchEntryName, aszText);
  // Cut after 23 units by Entry, before the handler ever sees it.
  EXPECT_EQ(std::u16string(aszText), u"A name longer than twen");
  EXPECT_EQ(Text(oHandler.GetMappingDriverEmulation()), u"PCL XL");

  // A second handler starts without entries, so what it returns must have come from the printer's
  // stored values.
  TrayHandler oReader = Handler();
  ASSERT_TRUE(oReader.LoadTrayMappings());
  ASSERT_EQ(oReader.GetMappingEntries().size(), 3u);
  EXPECT_EQ(oReader.GetMappingEntries()[1].eTrayValue, DM::VAL_MEDIA_BYPASS_TRAY);
  EXPECT_EQ(std::u16string(oReader.GetMappingEntries()[0].szBinName), u"Letterhead");
  EXPECT_EQ(Text(oReader.GetMappingDriverEmulation()), u"PCL XL");
  EXPECT_EQ(oReader.GetMappingChecksum(), StoredCrc());
}

// Unpacks the stored value with a separate program, so a cabinet that only the project's own code
// could read would fail. The cabextract program must be installed: without it the shell's exit
// status is not 0.
TEST_F(TrayHandlerTest, CabextractReadsTheStoredMapping) {
  TrayHandler oHandler = Handler();
  oHandler.GetMappingEntries() = {Entry(260, DM::VAL_MEDIA_TRAY_1, u"Letterhead")};
  ASSERT_TRUE(oHandler.SaveTrayMappings(CXString(u"PCL6")));
  Printer oPrinter(m_hPrinter);
  ByteBuffer oCabinet;
  ASSERT_TRUE(oPrinter.GetPrinterData(kszTrayMappings, oCabinet));
  const std::string strCab = m_oRoot.Root() + "/mapping.cab";
  std::ofstream(strCab, std::ios::binary)
      .write(reinterpret_cast<const char*>(oCabinet.getLpbyte()), std::streamsize(oCabinet.getDword()));
  // -p sends the unpacked bytes to standard output, where the pipe picks them up, and -q keeps the
  // program's messages out of them. The path is quoted for the shell.
  FILE* pPipe = ::popen(("cabextract -q -p '" + strCab + "' 2>/dev/null").c_str(), "r");
  ASSERT_NE(pPipe, nullptr);
  std::string strOut;
  char ach[4096];
  // Appends by length, because the mapping holds zero bytes that would end a plain C string.
  for (size_t n; (n = std::fread(ach, 1, sizeof(ach), pPipe)) > 0;) strOut.append(ach, n);
  EXPECT_EQ(::pclose(pPipe), 0);
  const ByteBuffer oStored = StoredMapping();
  EXPECT_EQ(strOut, std::string(reinterpret_cast<const char*>(oStored.getLpbyte()), oStored.getDword()));
  // One entry: 524 and 178 bytes.
  EXPECT_EQ(strOut.size(), 702u);
}

TEST_F(TrayHandlerTest, ADamagedOrForeignMappingGivesNoEntries) {
  const struct {
    // The version 2 buffer is sealed and stored with its right checksum, so it is refused for its
    // version alone. The other cases have version 1 and a checksum that does not fit.
    const char* pszCase;
    DWORD dwVersion;
    // Because 0 means no change, the byte at offset 0 cannot be tested through this field.
    DWORD dwFlipOffset;  // 0: nothing changed after sealing
    bool fWrongCrc;
  } kaCases[] = {{"version 2", 2, 0, false},
                 {"changed name byte", 1, kofsEmulation + 2, false},
                 {"changed entry byte", 1, kcbHeader + kcbEntry + kofsEntryName, false},
                 {"changed count", 1, kofsCount, false},
                 {"other checksum value", 1, 0, true}};
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.pszCase);
    ByteBuffer oMapping = MappingBuffer({{260, u"tray-1", u"One"}, {261, u"tray-2", u"Two"}}, kroCase.dwVersion);
    DWORD dwCrc = SealMapping(oMapping);
    // Flipping one bit changes the byte whatever it held, so the sum no longer fits.
    if (kroCase.dwFlipOffset != 0) oMapping.getLpbyte()[kroCase.dwFlipOffset] ^= 0x01;
    // Here the buffer stays intact and agrees with its own checksum field; only the separately
    // stored value is off by one.
    if (kroCase.fWrongCrc) ++dwCrc;
    StoreMapping(oMapping, dwCrc);
    TrayHandler oHandler = Handler();
    EXPECT_FALSE(oHandler.LoadTrayMappings());
    EXPECT_TRUE(oHandler.GetMappingEntries().empty());
    // A refused mapping leaves no checksum behind either, so the handler does not look as if it
    // had loaded one.
    EXPECT_EQ(oHandler.GetMappingChecksum(), 0u);
  }
}

TEST_F(TrayHandlerTest, AStoredValueThatIsNoCabinetGivesNoEntries) {
  // Begins with the cabinet signature MSCF, so the first four bytes alone do not show that this is
  // no usable cabinet.
  const BYTE kab[] = {'M', 'S', 'C', 'F', 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3};
  DWORD dwCrc = 1;
  Printer oPrinter(m_hPrinter);
  ASSERT_TRUE(oPrinter.SetPrinterData(m_hPrinter, kszTrayMappings, 3, const_cast<BYTE*>(kab), sizeof(kab)));
  // The checksum value is stored too, so that both values exist and it is the cabinet that makes
  // the load fail.
  ASSERT_TRUE(oPrinter.SetPrinterData(m_hPrinter, kszTrayMappingCrc, 4, &dwCrc, 4));
  TrayHandler oHandler = Handler();
  EXPECT_FALSE(oHandler.LoadTrayMappings());
  EXPECT_TRUE(oHandler.GetMappingEntries().empty());
}

// Sound form: a count beyond the bytes loads only the whole entries inside them.
TEST_F(TrayHandlerTest, ACountBeyondTheBytesLoadsOnlyTheWholeEntries) {
  const struct {
    // The buffer holds two whole entries in every case. A larger count is cut to what fits, a
    // smaller one is obeyed, and 0 loads nothing.
    DWORD dwStoredCount;
    // 177 is one byte less than an entry, the longest tail that must still not count as a third
    // one.
    DWORD cbTail;  // bytes of a part entry after the whole ones
    size_t nExpected;
  } kaCases[] = {{2, 0, 2}, {5, 0, 2}, {5, 177, 2}, {0xFFFFFFFF, 10, 2}, {1, 0, 1}, {0, 0, 0}};
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.dwStoredCount);
    ByteBuffer oMapping = MappingBuffer({{260, u"tray-1", u"One"}, {261, u"tray-2", u"Two"}});
    // The tail is added before sealing, so the checksum covers it and the load is decided by the
    // count alone.
    for (DWORD i = 0; i < kroCase.cbTail; ++i) oMapping.appendByte(0x41);
    WriteDword(oMapping.getLpbyte(), oMapping.getDword(), kofsCount, kroCase.dwStoredCount);
    StoreMapping(oMapping, SealMapping(oMapping));
    TrayHandler oHandler = Handler();
    // True even for a count of 0, so a successful load does not mean that there are entries.
    EXPECT_TRUE(oHandler.LoadTrayMappings());
    EXPECT_EQ(oHandler.GetMappingEntries().size(), kroCase.nExpected);
  }
}

TEST_F(TrayHandlerTest, TheMappingIsReloadedOnlyWhenItsStoredChecksumChanges) {
  ByteBuffer oMapping = MappingBuffer({{260, u"tray-1", u"One"}});
  const DWORD dwCrc = SealMapping(oMapping);
  StoreMapping(oMapping, dwCrc);
  TrayHandler oHandler = Handler();
  ASSERT_TRUE(oHandler.LoadTrayMappings());
  // The same checksum: the list stays, whatever the stored buffer says now.
  ByteBuffer oOther = MappingBuffer({{261, u"tray-2", u"Two"}, {262, u"tray-3", u"Three"}});
  const DWORD dwOtherCrc = SealMapping(oOther);
  // The new buffer under the old checksum value. Had the handler read it, the two would not have
  // matched and the list would have been emptied; one entry left shows that it stopped at the
  // unchanged value.
  StoreMapping(oOther, dwCrc);
  EXPECT_TRUE(oHandler.LoadTrayMappings());
  ASSERT_EQ(oHandler.GetMappingEntries().size(), 1u);
  StoreMapping(oOther, dwOtherCrc);
  EXPECT_TRUE(oHandler.LoadTrayMappings());
  // Two and not three: a reload replaces the list instead of adding to it.
  EXPECT_EQ(oHandler.GetMappingEntries().size(), 2u);
}

TEST_F(TrayHandlerTest, SavingOnAnInvalidHandleWritesNothing) {
  // Both forms of an invalid handle have to be refused, null and INVALID_HANDLE_VALUE.
  for (HANDLE hPrinter : {HANDLE(nullptr), INVALID_HANDLE_VALUE}) {
    TrayHandler oHandler(&m_oLoader, nullptr, hPrinter, nullptr);
    // There is something to save, so the failure comes from the handle and not from an empty list.
    oHandler.GetMappingEntries() = {Entry(260, DM::VAL_MEDIA_TRAY_1, u"Letterhead")};
    EXPECT_FALSE(oHandler.SaveTrayMappings(CXString(u"PCL6")));
    // The emulation name is not taken over when the save fails.
    EXPECT_TRUE(oHandler.GetMappingDriverEmulation().IsEmpty());
  }
  // Looks through the fixture's own valid printer to show that nothing reached it.
  EXPECT_EQ(StoredMapping().getDword(), 0u);
  EXPECT_EQ(StoredCrc(), 0u);
}

TEST_F(TrayHandlerTest, SavingHasTheBinCachesRebuiltAndKeepsTheReadOnlyFlag) {
  for (bool fReadOnly : {true, false}) {
    SCOPED_TRACE(fReadOnly);
    // Stored again in each pass, because the save in the pass before has removed the cache.
    StoreBins({{260, DM::VAL_MEDIA_TRAY_1}});
    MSDeviceCapabilities oCaps;
    oCaps.Initialize(m_hPrinter, 2, fReadOnly);
    // The cache must exist before the save, or its absence afterwards would prove nothing.
    ASSERT_TRUE(oCaps.DoesCacheExistForCapability(DC_BINS));
    TrayHandler oHandler = Handler(&oCaps);
    oHandler.GetMappingEntries() = {Entry(261, DM::VAL_MEDIA_TRAY_2, u"Two")};
    ASSERT_TRUE(oHandler.SaveTrayMappings(CXString(u"PCL6")));
    // Holds in the read-only pass too: the save gets the cache cleared and still leaves the flag
    // as it found it.
    EXPECT_FALSE(oCaps.DoesCacheExistForCapability(DC_BINS));
    EXPECT_EQ(oCaps.IsReadOnly(), fReadOnly);
  }
}

// ---------------------------------------------------------------------------
// Names and media types

TEST_F(TrayHandlerTest, ATrayNameComesFromTheMappingTheMapTheTextsOrTheGenericName) {
  // Tray 1 has two mapping entries and the later one counts. Tray 3 has one with an empty name,
  // which does not count as a name, so the search goes on to the map.
  ByteBuffer oMapping = MappingBuffer({{260, u"tray-1", u"First"}, {262, u"tray-1", u"Last"}, {263, u"tray-3", u""}});
  StoreMapping(oMapping, SealMapping(oMapping));
  TrayHandler oHandler = Handler();
  ASSERT_TRUE(oHandler.LoadTrayMappings());
  oHandler.SetMsTrayId(DM::VAL_MEDIA_TRAY_1, 270, CXString(u"Mapped by id"));
  oHandler.SetMsTrayId(DM::VAL_MEDIA_TRAY_3, 271, CXString(u"Tray three"));
  // A second map entry for tray 3. The name of bin 271 is still the one expected, so among map
  // entries the first wins, the reverse of the mapping's rule.
  oHandler.SetMsTrayId(DM::VAL_MEDIA_TRAY_3, 272, CXString(u"Later"));
  const struct {
    DM::tagValueEnum eTray;
    // Passes over the mapping entries, so the search starts at the map: tray 1 is then "Mapped by
    // id" and not "Last".
    bool fIgnoreMapping;
    const char16_t* pszExpected;
  } kaCases[] = {
      {DM::VAL_MEDIA_TRAY_1, false, u"Last"},              // the last mapping entry of the tray
      {DM::VAL_MEDIA_TRAY_1, true, u"Mapped by id"},       // the map
      {DM::VAL_MEDIA_TRAY_3, false, u"Tray three"},        // an empty mapping name: the first map entry
      {DM::VAL_MEDIA_TRAY_2, false, u"Lower"},             // the product's text
      {DM::VAL_MEDIA_BYPASS_TRAY, false, u"bypass-tray"},  // no product text: the value's own display string
  };
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.eTray);
    EXPECT_EQ(Text(oHandler.GetTrayName(ValueId(kroCase.eTray), kroCase.fIgnoreMapping)), kroCase.pszExpected);
  }
}

TEST_F(TrayHandlerTest, ABinIdNamesItsMappingEntryItsMapEntryOrTheGenericTray) {
  ByteBuffer oMapping = MappingBuffer({{260, u"tray-1", u"Mapped"}});
  StoreMapping(oMapping, SealMapping(oMapping));
  TrayHandler oHandler = Handler();
  ASSERT_TRUE(oHandler.LoadTrayMappings());
  // Bin 260 is in both the mapping and the map, and the mapping's name is the one returned.
  oHandler.SetMsTrayId(DM::VAL_MEDIA_TRAY_2, 260, CXString(u"Map"));
  // With an empty name the map entry takes the product's text for tray 2, "Lower".
  oHandler.SetMsTrayId(DM::VAL_MEDIA_TRAY_2, 261, CXString());
  EXPECT_EQ(Text(oHandler.GetTrayName(260u)), u"Mapped");
  EXPECT_EQ(Text(oHandler.GetTrayName(261u)), u"Lower");
  EXPECT_EQ(Text(oHandler.GetTrayName(0u)), u"Generic tray");
  // A bin id found in neither place gets the generic name, which SetUp put into the text file.
  EXPECT_EQ(Text(oHandler.GetTrayName(999u)), u"Generic tray");
}

// Both passes support the input tray inside the media collection; only the second also requires
// it. That one difference changes the name of bin 0 from the generic one to that of the automatic
// tray.
TEST_F(TrayHandlerTest, BinZeroWithARequiredInputTrayIsAutomatic) {
  for (bool fRequired : {false, true}) {
    SCOPED_TRACE(fRequired);
    capabilitiestests::CapabilitiesTestModel oModel;
    const SettingIdentifier koMediaCol(DM::FEAT_MEDIA_COL);
    const FeatureIdList koInputTray(DM::FEAT_INPUT_TRAY);
    oModel.m_oCapabilities.AddListOfFeaturesSupportedCapability(SettingIdentifier(),
                                                                FeatureIdList(DM::FEAT_MEDIA_COL), true);
    oModel.m_oCapabilities.AddListOfFeaturesSupportedCapability(koMediaCol, koInputTray, true);
    if (fRequired) oModel.m_oCapabilities.AddListOfFeaturesRequiredCapability(koMediaCol, koInputTray, true);
    // Declared after the model, so it is destroyed before the objects it is given pointers to.
    TrayHandler oHandler = Handler();
    oHandler.SetDatamodelServices(&oModel, &oModel.m_oCapabilities, nullptr, &oModel);
    EXPECT_EQ(Text(oHandler.GetTrayName(0u)), fRequired ? u"Automatically Select" : u"Generic tray");
  }
}

TEST_F(TrayHandlerTest, ATrayWhoseKeywordNamesNoMediaTypeHasNone) {
  TrayHandler oHandler = Handler();
  EXPECT_EQ(oHandler.GetTrayMediaType(ValueId(DM::VAL_MEDIA_TRAY_1)), DM::VAL_UNSPECIFIED);
  EXPECT_EQ(oHandler.GetTrayMediaType(ValueId(DM::VAL_MEDIA_AUTOMATIC)), DM::VAL_UNSPECIFIED);
}

// The handler has been given no services. The call has to end with one report that names the
// missing one, and not use a null pointer.
TEST_F(TrayHandlerTest, MediaTypesNeedTheModelsFeatureServices) {
  TrayHandler oHandler = Handler();
  oHandler.UpdateTraysWithMediaTypes();
  EXPECT_EQ(recordedreports::CountReports(u"m_pDataModelFeatureServices"), 1u);
}

// A later SetMsTrayId replaces the entry of the same bin id, unlike loading from the cache, where
// the first record of an id stays.
TEST_F(TrayHandlerTest, AnEmptyNameTakesTheTraysTextAndReplacesTheBinsEntry) {
  TrayHandler oHandler = Handler();
  EXPECT_FALSE(oHandler.IsTrayListBuilt());
  oHandler.SetMsTrayId(DM::VAL_MEDIA_TRAY_1, 300, CXString(u"Old"));
  oHandler.SetMsTrayId(ValueId(DM::VAL_MEDIA_TRAY_2), 300, CXString());
  ASSERT_EQ(oHandler.GetTrayMap().size(), 1u);
  EXPECT_EQ(oHandler.GetTrayMap().at(300).first, ValueId(DM::VAL_MEDIA_TRAY_2));
  EXPECT_EQ(Text(oHandler.GetTrayMap().at(300).second), u"Lower");
  // Setting a single tray is enough for the list to count as built, without LoadTraysOnce.
  EXPECT_TRUE(oHandler.IsTrayListBuilt());
}

TEST_F(TrayHandlerTest, ATrayKeywordThatNamesAMediaTypeGivesIt) {
  TrayHandler oHandler = Handler();
  EXPECT_EQ(oHandler.GetTrayMediaType(ValueId(DM::VAL_MEDIA_FULL_CUT_TABS)), DM::VAL_MEDIA_TYPE_FULL_CUT_TABS);
  // The text is set for the media type and not for the tray value, so getting "Tabs" for the tray
  // shows that the name came through the shared keyword.
  m_oLoader.SetStringForValue(DM::VAL_MEDIA_TYPE_FULL_CUT_TABS, CXString(u"Tabs"));
  EXPECT_EQ(Text(oHandler.GetTrayName(ValueId(DM::VAL_MEDIA_FULL_CUT_TABS), false)), u"Tabs");
}

// A product that lets media types act as trays.
class TrayMediaTypesTest : public TrayHandlerTest {
 protected:
  void SetUp() override {
    TrayHandlerTest::SetUp();
    const std::string strFolder = m_oRoot.Root() + "/drive_c/products";
    std::filesystem::create_directories(strFolder + "/V5.0");
    // Two models that differ in whether media types may act as trays; the tests choose one by its
    // name. The stream closes at the end of the statement, before the scan below.
    std::ofstream(strFolder + "/V5.0/models.map")
        << "Model: Traymodel\nCONTROLLERFAMILY: P\nFAMPATH: TX01\nALLOWMEDIATYPEINTRAYS: yes\n"
        << "Model: Plainmodel\nCONTROLLERFAMILY: P\nFAMPATH: TX02\n";
    // These are static members, shared by all tests in the process. They are emptied first so that
    // models left by an earlier test cannot be found.
    ProductData::m_productMappings.clear();
    ProductData::m_oProductMappings.clear();
    ProductData::m_sTransientPath = CXString(plat::ToWindowsPath(strFolder).c_str());
    ProductData oScanner;
    oScanner.Initialize(nullptr, CXString(), ProductData::MT_NONE, CXString());
    // Has to come after the path is set and the models file is written, as it fills the mappings
    // from them.
    oScanner.UpdateRegistryMappings(CXString(), true);
  }
  void TearDown() override {
    // The statics outlive the fixture, so without this later tests would still see these models
    // and this path.
    ProductData::m_productMappings.clear();
    ProductData::m_oProductMappings.clear();
    ProductData::m_sTransientPath.Empty();
    TrayHandlerTest::TearDown();
  }
  // The model's media types, supported at the job level.
  void SupportMediaTypes(capabilitiestests::CapabilitiesTestModel& roModel, std::vector<ValueId> vMediaTypes) {
    // Builds the model from the top down: the job level supports the media and effective
    // collections, and each collection then lists its own features.
    CapabilitiesManager& roCaps = roModel.m_oCapabilities;
    roCaps.AddListOfFeaturesSupportedCapability(
        SettingIdentifier(), FeatureIdList({DM::FEAT_MEDIA_COL, DM::FEAT_EFFECTIVE_COL}), true);
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(DM::FEAT_EFFECTIVE_COL),
                                                FeatureIdList(DM::FEAT_MEDIA_COL), true);
    roCaps.AddListOfFeaturesSupportedCapability(
        SettingIdentifier(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL),
        FeatureIdList(DM::FEAT_MEDIA_TYPE), true);
    // The input tray is supported as a feature but gets no values here, so any tray that
    // SupportedTrays returns later was added by the handler.
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(DM::FEAT_MEDIA_COL),
                                                FeatureIdList({DM::FEAT_MEDIA_TYPE, DM::FEAT_INPUT_TRAY}),
                                                true);
    // The values are set only on the path through the effective collection, so that is where the
    // handler has to find them.
    roModel.m_oCapabilities.AddOptionsCapability(
        SettingIdentifier(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE), vMediaTypes,
        false);
  }
  std::vector<ValueId> SupportedTrays(capabilitiestests::CapabilitiesTestModel& roModel) {
    std::vector<ValueId> vTrays;
    roModel.m_oCapabilities.GetSupportedValues(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY),
                                               vTrays);
    return vTrays;
  }
};

TEST_F(TrayMediaTypesTest, MediaTypesWithATrayKeywordBecomeTraysAndPruneTheMapping) {
  // One entry for a tray that the update will not support and one for a tray that it will.
  ByteBuffer oMapping = MappingBuffer({{260, u"tray-1", u"One"}, {261, u"full-cut-tabs", u"Tabs"}});
  StoreMapping(oMapping, SealMapping(oMapping));
  ProductData oProduct(nullptr, CXString(u"Traymodel"), ProductData::MT_MODEL_NAME_ONLY, CXString());
  // Checked first, because with a product that forbids it the update would change nothing.
  ASSERT_TRUE(oProduct.IsMediaTypeInTraysAllowed());
  // A loader of its own, since the fixture's is built on product data without a model.
  ProductStringLoader oLoader(oProduct);
  capabilitiestests::CapabilitiesTestModel oModel;
  // User2 has no input tray of the same keyword, so it must be reported and left out, while
  // full-cut-tabs becomes a tray.
  SupportMediaTypes(oModel, {ValueId(DM::VAL_MEDIA_TYPE_FULL_CUT_TABS), ValueId(DM::VAL_MEDIA_TYPE_USER2)});
  TrayHandler oHandler(&oLoader, nullptr, m_hPrinter, m_apoDevmodeReader.get());
  oHandler.SetDatamodelServices(&oModel, &oModel.m_oCapabilities, nullptr, &oModel);
  oHandler.SetMsTrayId(DM::VAL_MEDIA_TRAY_1, 300, CXString(u"Kept until the rebuild"));
  oHandler.UpdateTraysWithMediaTypes();
  EXPECT_EQ(SupportedTrays(oModel), std::vector<ValueId>{ValueId(DM::VAL_MEDIA_FULL_CUT_TABS)});
  EXPECT_EQ(recordedreports::CountReports(u"user2 does not exist in the FEAT_INPUT_TRAYS_COL"), 1u);
  // The map is emptied and no longer counts as built, so the entry set above is gone and the next
  // load can build the list from the new trays.
  EXPECT_TRUE(oHandler.GetTrayMap().empty());
  EXPECT_FALSE(oHandler.IsTrayListBuilt());
  // The tray-1 entry goes because tray 1 is not among the supported trays any more; the
  // full-cut-tabs entry stays.
  ASSERT_EQ(oHandler.GetMappingEntries().size(), 1u);
  EXPECT_EQ(oHandler.GetMappingEntries()[0].wBinId, 261);
}

TEST_F(TrayMediaTypesTest, NothingChangesWhereTheProductOrThePaperSourcesForbidIt) {
  // Each pass has one obstacle. In the first the model Plainmodel does not allow media types as
  // trays; in the second Traymodel does, but the model supports the paper source collection.
  for (bool fPaperSources : {false, true}) {
    SCOPED_TRACE(fPaperSources);
    ProductData oProduct(nullptr, CXString(fPaperSources ? u"Traymodel" : u"Plainmodel"),
                         ProductData::MT_MODEL_NAME_ONLY, CXString());
    ProductStringLoader oLoader(oProduct);
    capabilitiestests::CapabilitiesTestModel oModel;
    SupportMediaTypes(oModel, {ValueId(DM::VAL_MEDIA_TYPE_FULL_CUT_TABS)});
    if (fPaperSources) {
      oModel.m_oCapabilities.AddListOfFeaturesSupportedCapability(
          SettingIdentifier(), FeatureIdList(DM::FEAT_PCL_PAPER_SOURCE_COL), true);
    }
    TrayHandler oHandler(&oLoader, nullptr, m_hPrinter, m_apoDevmodeReader.get());
    oHandler.SetDatamodelServices(&oModel, &oModel.m_oCapabilities, nullptr, &oModel);
    oHandler.SetMsTrayId(DM::VAL_MEDIA_TRAY_1, 300, CXString(u"Stays"));
    oHandler.UpdateTraysWithMediaTypes();
    EXPECT_TRUE(SupportedTrays(oModel).empty());
    // The map keeps its entry, so a refused update does not trigger a rebuild either.
    EXPECT_EQ(oHandler.GetTrayMap().size(), 1u);
  }
}

}  // namespace
