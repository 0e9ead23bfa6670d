// The watermark pages' store: the per-user INI file the printing side reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "../../Handlers/tests/HandlerTestModel.h"
#include "BooleanFeatureRef.h"
#include "PlatformFiles.h"
#include "PlatformPath.h"
#include "StringFeatureRef.h"
#include "UIControlIdGenerator.h"
#include "UIDefinitionRecords.h"
#include "UIDescriptors.h"
#include "UIServices.h"
#include "UIWatermarkMolecule.h"
#include "UTF8Ini.h"

namespace {

using namespace handlertest;

// Takes the length from the string object, so the comparisons see the whole content and not just
// the part before a terminator.
std::u16string WsU(const CXString& kcs) { return std::u16string(kcs.GetLpcwstr(), kcs.GetLength()); }

// A watermark molecule of the print (or fax) page on a model with the
// watermark's private features, its store in the test user's folder.
class WsStore {
 public:
  // Builds the model first, then sets the page's feature, then makes the molecule, which is handed
  // the addresses of this object's own members. Whether the store is the print or the fax one
  // follows from the feature set below, not from the model's definition.
  explicit WsStore(bool fPrint = true) {
    m_oModel.Build([fPrint](SourceDataIntegratorInterfaces& r) {
      Supported(r, u"", {u"kvnd-priv-ui-wm", u"kvnd-priv-ui-watermark-type-options", u"kvnd-priv-ui-watermark-name",
                         u"kvnd-priv-ui-watermark-text", u"kvnd-priv-ui-watermark-timestamp-options",
                         u"kvnd-priv-ui-zevoze-watermark-type-options", u"kvnd-priv-ui-zevoze-watermark-name",
                         u"kvnd-priv-ui-zevoze-watermark-text"});
      // Text is the starting type. Tests that save without restoring first rely on it, as the save
      // takes the watermark type from this option.
      NumOptions(r, u"kvnd-priv-ui-watermark-type-options",
                 {DataModelIds::VAL_PRIV_UI_WATERMARK_TYPE_OPTIONS_TEXT,
                  DataModelIds::VAL_PRIV_UI_WATERMARK_TYPE_OPTIONS_TIMESTAMP,
                  DataModelIds::VAL_PRIV_UI_WATERMARK_TYPE_OPTIONS_PICTURE},
                 DataModelIds::VAL_PRIV_UI_WATERMARK_TYPE_OPTIONS_TEXT);
      NumOptions(r, u"kvnd-priv-ui-zevoze-watermark-type-options",
                 {DataModelIds::VAL_PRIV_UI_ZEVOZE_WATERMARK_TYPE_OPTIONS_TEXT,
                  DataModelIds::VAL_PRIV_UI_ZEVOZE_WATERMARK_TYPE_OPTIONS_PICTURE},
                 DataModelIds::VAL_PRIV_UI_ZEVOZE_WATERMARK_TYPE_OPTIONS_TEXT);
      NumOptions(
          r, u"kvnd-priv-ui-watermark-timestamp-options",
          {DataModelIds::VAL_PRIV_UI_WATERMARK_TIMESTAMP_OPTIONS_DATETIME, DataModelIds::VAL_PRIV_UI_WATERMARK_TIMESTAMP_OPTIONS_DATE,
           DataModelIds::VAL_PRIV_UI_WATERMARK_TIMESTAMP_OPTIONS_TIME,
           DataModelIds::VAL_PRIV_UI_WATERMARK_TIMESTAMP_OPTIONS_WEEKDAY_DATETIME,
           DataModelIds::VAL_PRIV_UI_WATERMARK_TIMESTAMP_OPTIONS_WEEKDAY_DATE,
           DataModelIds::VAL_PRIV_UI_WATERMARK_TIMESTAMP_OPTIONS_WEEKDAY_DATETIME_TIMEZONE,
           DataModelIds::VAL_PRIV_UI_WATERMARK_TIMESTAMP_OPTIONS_DATETIME_TIMEZONE,
           DataModelIds::VAL_PRIV_UI_WATERMARK_TIMESTAMP_OPTIONS_TIME_TIMEZONE},
          DataModelIds::VAL_PRIV_UI_WATERMARK_TIMESTAMP_OPTIONS_DATETIME);
      (void)fPrint;
    });
    m_oModel.Model().GetBooleanFeature(Path(u"kvnd-priv-ui-wm")).SetValue(fPrint);
    m_oRecord = UIMoleculeRecord{91, 0, 0, 2, 0, 0, 0, nullptr, 0, nullptr, 0, nullptr};
    // Gets the address of the member record, so the record is filled in before this line and has
    // to live as long as the data object.
    m_apoData = std::make_unique<UIMoleculeData>(&m_oRecord);
    m_apo = std::make_unique<UIWatermarkMolecule>(_UIMoleculeInitStruct{
        m_apoData.get(), &m_oIds, nullptr, &m_oServices, nullptr, &m_oModel.Model(), nullptr, &m_oModel.Product(),
        m_oModel.Model().GetFeatures(), nullptr});
    // The molecule reports its path with backslashes, while the file streams and std::filesystem
    // need the host's form.
    m_strHost = plat::ToHostPath(m_apo->getWatermarkIniPath().GetLpcwstr());
    // An output stream does not create folders, so without this Put would write nothing on a fresh
    // test account.
    std::filesystem::create_directories(std::filesystem::path(m_strHost).parent_path());
  }
  UIWatermarkMolecule& M() { return *m_apo; }
  HandlerModel& Model() { return m_oModel; }
  // Removes the file instead of overwriting it, since a save leaves it read-only and hidden.
  // Binary mode keeps the \r\n pairs as given, and the temporary stream is closed at the end of
  // the statement, so the next read sees the whole text.
  void Put(const std::string& krstr) {
    std::filesystem::remove(m_strHost);
    std::ofstream(m_strHost, std::ios::binary) << krstr;
  }
  // Raw bytes of the file, for checks that a section header is gone. Read cannot show that,
  // because a missing section and a missing key give the same answer there. A missing file yields
  // an empty string.
  std::string Content() {
    std::ifstream in(m_strHost, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Asks the INI reader directly, past the molecule, so a test sees what was stored and not what
  // the molecule makes of it. "(none)" tells a missing key from an empty value.
  std::u16string Read(const char16_t* pszSection, const char16_t* pszKey) {
    WCHAR sz[2048] = {};
    UTF8Ini().CustomGetPrivateProfileString(pszSection, pszKey, u"(none)", sz, 2048, m_apo->getWatermarkIniPath());
    return sz;
  }
  // Sets the model's feature, not values(): a text watermark's name is taken from the feature when
  // it is saved, unlike its text.
  void SetName(const char16_t* psz) { m_oModel.Model().GetStringFeature(Path(u"kvnd-priv-ui-watermark-name")).SetValue(CXString(psz)); }

 private:
  // Members are destroyed in reverse order, so the molecule goes before the data, record,
  // services, id generator and model it points to. Keep the model first and the molecule after
  // everything it uses.
  HandlerModel m_oModel;
  UIControlIdGenerator m_oIds;
  UIServices m_oServices;
  UIMoleculeRecord m_oRecord{};
  std::unique_ptr<UIMoleculeData> m_apoData;
  std::unique_ptr<UIWatermarkMolecule> m_apo;
  std::string m_strHost;
};

}  // namespace

TEST(UIWatermarkStoreTest, ThePrintAndFaxPagesKeepTheirOwnFiles) {
  for (bool fPrint : {true, false}) {
    WsStore o(fPrint);
    const std::u16string kstr = WsU(o.M().getWatermarkIniPath());
    // Searches for the tail of the path, as the folders before it depend on the user running the
    // test.
    EXPECT_NE(kstr.find(fPrint ? u"\\Ordan\\OdqWmV5.ini" : u"\\Ordan\\OdqFaxWmV5.ini"), std::u16string::npos);
    EXPECT_EQ(o.M().isPrintStore(), fPrint);
  }
}

// The call returns the counter as it stood and stores the next value: 17 is handed out and 18
// written. A missing, zero or non-numeric counter starts at 1. 65535 is the last id given; after
// that the result is -2.
TEST(UIWatermarkStoreTest, IdsComeFromNextIdAndStayBelow65536) {
  const struct {
    const char* pszFile;
    int iId;
    const char16_t* pszNext;
  } kaCases[] = {
      {"", 1, u"2"},
      {"[General]\r\nNextID=0\r\n", 1, u"2"},
      {"[General]\r\nNextID=abc\r\n", 1, u"2"},
      {"[General]\r\nNextID=17\r\n", 17, u"18"},
      {"[General]\r\nNextID=65535\r\n", 65535, u"65536"},
      // No id takes the slot of the new watermark: the counter stays.
      {"[General]\r\nNextID=65536\r\n", -2, u"65536"},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.pszFile);
    WsStore o;
    o.Put(k.pszFile);
    // Reading an id also advances the counter, so it is fetched once per case and before the file
    // is looked at.
    EXPECT_EQ(o.M().GetNewWM_IDFromIni(), k.iId);
    EXPECT_EQ(o.Read(u"General", u"NextID"), k.pszNext);
    // The format's unnamed entry: "Version" 1 beside the counter.
    if (k.iId > 0) {
      EXPECT_EQ(o.Read(u"General", u"Version"), u"1");
    }
  }
}

TEST(UIWatermarkStoreTest, ReadsFindKeysWithoutRegardToCaseAndClampOutsideValues) {
  WsStore o;
  o.Put(std::string("[3]\r\nXOffset=100\r\nYOffset=65436\r\nName=Draft\r\nDensity=250\r\nWatermark Type=2\r\n"
                    "Scale=0\r\nBmpFile=C:\\p.bmp\r\n"
                    "[4]\r\nWatermark Type=0\r\nText=") + std::string(300, 'x') + "\r\nDensity=0\r\nFontFaceName=" +
        std::string(40, 'f') + "\r\nFontHeight=36\r\n[5]\r\nWatermark Type=2\r\nScale=5000\r\n"
        "[6]\r\nWatermark Type=1\r\nTimeStampFormat=9\r\nDateTimeAutoUpdate=3\r\n[7]\r\nWatermark Type=1\r\nTimeStampFormat=4\r\n");
  o.M().setCurrentId(3);
  ASSERT_EQ(o.M().restoreWatermark(), 1);
  // A reference to the molecule's own values, so each later restore shows through it without
  // fetching it again.
  UIWatermarkMolecule::Values& r = o.M().values();
  EXPECT_EQ(r.iType, UIWatermarkMolecule::WM_PICTURE);
  EXPECT_EQ(r.iXOffset, 25);  // 100 hundredths of an inch
  // 65436 - 65536 = -100 hundredths of an inch, which is -25.4 millimetres, cut to -25.
  EXPECT_EQ(r.iYOffset, -25);  // a signed 16-bit value
  // The name lands in the field of the watermark's type: here the picture's, for section 4 the
  // text's.
  EXPECT_EQ(WsU(r.csPictureName), u"Draft");
  EXPECT_EQ(r.iDensity, 100);  // 250 is clamped
  EXPECT_EQ(r.iScale, 1);
  EXPECT_EQ(WsU(r.csPicturePath), u"C:\\p.bmp");
  o.M().setCurrentId(4);
  o.M().restoreWatermark();
  EXPECT_EQ(r.csText.GetLength(), 255);
  CXString csFeature;
  o.Model().Model().GetStringFeature(Path(u"kvnd-priv-ui-watermark-text")).GetValue(csFeature, DataModelIds::E_UNSUPPORTED_OK);
  // The feature receives all 300 characters although the molecule's value stops at 255.
  EXPECT_EQ(csFeature.GetLength(), 300);
  EXPECT_EQ(WsU(r.csTextName), u"!@*^%&$#");  // no name
  EXPECT_EQ(r.iDensity, 100);                  // text watermarks are always full
  // lfFaceName has room for 32 characters with the terminator, so 31 of the 40 remain.
  EXPECT_EQ(std::u16string(r.lf.lfFaceName).size(), 31u);
  EXPECT_EQ(r.iPointSize, 36);
  // A negative height asks GDI for a character height, not a cell height. Just the sign is
  // checked, as the amount depends on the device's resolution.
  EXPECT_LT(r.lf.lfHeight, 0);
  EXPECT_EQ(o.Model().Option(u"kvnd-priv-ui-watermark-type-options"), 10472);
  o.M().setCurrentId(5);
  o.M().restoreWatermark();
  EXPECT_EQ(r.iScale, 1000);
  o.M().setCurrentId(6);
  o.M().restoreWatermark();
  EXPECT_EQ(r.byTimeStampFormat, 7);
  EXPECT_EQ(r.iAutoUpdate, 0);
  EXPECT_EQ(o.Model().Option(u"kvnd-priv-ui-watermark-timestamp-options"), 10480);
  o.M().setCurrentId(7);
  o.M().restoreWatermark();
  // Format 7 gave 10480 and format 4 gives 10479, so the option cannot be worked out as the format
  // plus a fixed base.
  EXPECT_EQ(o.Model().Option(u"kvnd-priv-ui-watermark-timestamp-options"), 10479);
  // A density of 0 in a picture watermark reads as 1.
  o.Put("[8]\r\nWatermark Type=2\r\nDENSITY=0\r\n");
  o.M().setCurrentId(8);
  o.M().restoreWatermark();
  EXPECT_EQ(r.iDensity, 1);
}

TEST(UIWatermarkStoreTest, AnUnchangedOffsetGoesBackRawAndAChangedOneInHundredthsOfAnInch) {
  WsStore o;
  // 3 hundredths of an inch are 0.76 millimetres and read as 0. Written back from that value the 3
  // would be lost, hence the raw offset is kept while the value is unchanged.
  o.Put("[2]\r\nXOFFSET=3\r\nYOFFSET=-41\r\nWatermark Type=0\r\nText=Draft\r\n");
  o.M().setCurrentId(2);
  o.M().setStored(true);
  o.M().restoreWatermark();
  EXPECT_EQ(o.M().values().iXOffset, 0);
  o.M().values().iYOffset = 10;
  ASSERT_EQ(o.M().saveWatermark(), 1);
  EXPECT_EQ(o.Read(u"2", u"XOffset"), u"3");
  // 10 millimetres are 39.37 hundredths of an inch, cut to 39.
  EXPECT_EQ(o.Read(u"2", u"YOffset"), u"39");
  // A second save keeps both as they were written.
  o.M().saveWatermark();
  // Converting there and back would drift: 39 reads as 9 millimetres, and 9 would be written as
  // 35.
  EXPECT_EQ(o.Read(u"2", u"XOffset"), u"3");
  EXPECT_EQ(o.Read(u"2", u"YOffset"), u"39");
  EXPECT_EQ(o.Read(u"2", u"Version"), u"4");
  EXPECT_EQ(o.Read(u"2", u"Text"), u"Draft");
}

TEST(UIWatermarkStoreTest, ASaveRewritesTheSectionLeavesTheFileHiddenAndKeepsQuotes) {
  WsStore o;
  o.Put("[5]\r\nWatermark Type=2\r\nBmpFile=C:\\old.bmp\r\nScale=50\r\n");
  o.M().setCurrentId(5);
  o.M().setStored(true);
  // The Windows profile functions strip one pair of surrounding quotes on reading, which makes a
  // quoted name the case most easily damaged.
  o.SetName(u"\"Confidential\"");
  // Written as it stands, this text would open a [General] section and set the id counter back to
  // 1.
  o.M().values().csText = CXString(u"Top\r\n[General]\r\nNextID=1");
  ASSERT_EQ(o.M().saveToIni(), 1);
  EXPECT_EQ(o.Read(u"5", u"BmpFile"), u"(none)");  // the picture's entries are gone
  EXPECT_EQ(o.Read(u"5", u"NAME"), u"\"Confidential\"");
  // The type comes from the model's option, still at text, and not from the 2 that was in the
  // file.
  EXPECT_EQ(o.Read(u"5", u"Watermark Type"), u"0");
  // A text cannot add sections or keys.
  EXPECT_EQ(o.Read(u"General", u"NextID"), u"(none)");
  const DWORD kdw = GetFileAttributesW(o.M().getWatermarkIniPath());
  EXPECT_EQ(kdw & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN), static_cast<DWORD>(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
  // Reading it back gives the name as it was.
  o.M().restoreWatermark();
  EXPECT_EQ(WsU(o.M().values().csTextName), u"\"Confidential\"");
  // The time stamp writes its name and format, the fax store grey.
  o.Model().SetOptionNum(u"kvnd-priv-ui-watermark-type-options",
                         DataModelIds::VAL_PRIV_UI_WATERMARK_TYPE_OPTIONS_TIMESTAMP);
  o.M().values().csTimeStampName = CXString(u"Stamp");
  o.M().values().byTimeStampFormat = 6;
  // The file is read-only by now, so a save has to cope with the attribute set by the one before.
  o.M().saveWatermark();
  EXPECT_EQ(o.Read(u"5", u"Text"), u"Stamp");
  EXPECT_EQ(o.Read(u"5", u"TimeStampFormat"), u"6");
  EXPECT_EQ(o.Read(u"5", u"DateTimeAutoUpdate"), u"0");
  o.M().DeleteFromINI();
  EXPECT_EQ(o.Content().find("[5]"), std::string::npos) << o.Content();
}

TEST(UIWatermarkStoreTest, TheFaxStoreWritesGreyAndNoIdsOutsideTheirRange) {
  WsStore o(false);
  o.Put("");
  o.M().setCurrentId(1);
  // The expected 60 fits the mean, 181 / 3 = 60.3, cut to a whole number. A luminance weighting
  // would give about 55.
  o.M().values().crColor = RGB(30, 60, 91);
  o.M().saveWatermark();
  EXPECT_EQ(o.Read(u"1", u"Red"), u"60");
  EXPECT_EQ(o.Read(u"1", u"Green"), u"60");
  EXPECT_EQ(o.Read(u"1", u"Blue"), u"60");
  // Valid ids run from 1 to 65535. Outside that range the save returns 0 and adds no section.
  for (int i : {0, -1, 65536}) {
    o.M().setCurrentId(i);
    EXPECT_EQ(o.M().saveWatermark(), 0);
  }
  EXPECT_EQ(o.Content().find("[0]"), std::string::npos);
  EXPECT_EQ(o.Content().find("[65536]"), std::string::npos);
  EXPECT_FALSE(o.M().isNewWatermarkStored());
  o.M().setCurrentId(UIWatermarkMolecule::kiNewWatermarkId);
  // One stored key under the new watermark's id is enough for it to count as stored.
  o.M().SaveStr(u"Name", u"New one");
  EXPECT_TRUE(o.M().isNewWatermarkStored());
}
