// The filter print ticket's watermark layer: the job's watermark from its
// description, the annotation line, the time stamps, the watermark INI
// values, the LAN fax data file and the job's client data.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <string>
#include <vector>

#include "AttributeBytesDimensionValue.h"
#include "AttributeBytesListValue.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesValueId.h"
#include "Bstr.h"
#include "ClientJobDataReaderWriter.h"
#include "DataModelIds.h"
#include "Dimension.h"
#include "FilterTicketTestSupport.h"
#include "FiltkitThrows.h"
#include "FreshPlatformRoot.h"
#include "Gdi.h"
#include "GdiFonts.h"
#include "OperatingSystem.h"
#include "PlatformHandles.h"
#include "PlatformLocaleFormats.h"
#include "PlatformProfile.h"
#include "PlatformShell.h"
#include "PlatformThreadTokens.h"
#include "PlatformTime.h"
#include "PlatformTokens.h"
#include "RecordedReports.h"
#include "Spooler.h"
#include "TestPrinter.h"
#include "TestText.h"
#include "UTF8Ini.h"
#include "User.h"
#include "XpsFilterPrintTicketWatermarkImpl.h"

// A named name space: the unity batch joins this file with others.
namespace xpsfilterwatermarktest {

using filterticket::DevmodeWithState;
using filterticket::StateOf;
using filterticket::TicketWithDevmode;
using filtkittest::kNoThrow;
using filtkittest::ThrownHr;
using ordantest::Narrow;
using ordantest::Str;
using PrintSchema::PageOrientation::Landscape;
using PrintSchema::PageOrientation::Portrait;
using PrintSchema::Watermark::WatermarkData;
using Impl = XpsFilterPrintTicketWatermarkImpl;

// SetUp installs a printer under this name, Bind passes it to the ticket by default and Measure
// opens its context from it. All three have to agree, or the extents compared in the layout tests
// would come from different devices.
constexpr char16_t kPrinter[] = u"Watermark Printer";

// The using declarations make inherited helpers public so that tests can call them directly, and
// Portrait reads the orientation flag that a parse leaves behind. Nothing is overridden, so the
// behaviour under test is that of the base class.
class WatermarkPeer : public XpsFilterPrintTicketWatermarkImpl {
 public:
  using Impl::GetDateTime;
  using Impl::GetWatermarkINIPath;
  using Impl::GetWmIniInt;
  using Impl::GetWmIniString;
  using Impl::ParseStringValue;
  using Impl::WmIniSectionName;
  int Portrait() const { return m_iPortrait; }
};

// Settings of the model: options by feature, and an effective media size.
struct Model {
  // Each pair is a feature id followed by the id of the option chosen for it. The annotation test
  // also looks at the first pair to tell its cases apart, so the order matters there.
  std::vector<std::pair<LONG, LONG>> options;
  // Thousandths of a millimetre: 215900 by 279400 is 8.5 by 11 inches. A width of 0 means that no
  // media size goes into the settings, whatever the height says.
  LONG lMediaWidthMicrons = 0;
  LONG lMediaHeightMicrons = 0;
};

// A nested list value takes its content in raw form, so every level that SettingsOf builds is
// converted here before it goes into the next one.
AttributeBytesRawList RawOf(const AttributeBytesIndexedList& krList) {
  AttributeBytesRawList raw;
  raw.ImportFromIndexedList(krList);
  return raw;
}

// Turns a Model into the settings that Bind stores in the job ticket's DEVMODE. The chosen options
// sit at the top level, while the media size lies three lists deep.
AttributeBytesIndexedList SettingsOf(const Model& krModel) {
  AttributeBytesIndexedList settings;
  for (const auto& krOption : krModel.options)
    settings.SetAttributeBytes(AttributeBytesFeatureId(krOption.first),
                               AttributeBytesOptionValue(AttributeBytesValueId(krOption.second)));
  if (krModel.lMediaWidthMicrons != 0) {
    // The lists are filled from the inside out, because each is converted to raw form as it enters
    // its parent. The path from the top is effective collection, media collection, media size,
    // then the X and Y dimensions; leaving out a level would hide the size from a reader that
    // follows this path.
    AttributeBytesIndexedList size, mediaCol, effective;
    size.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_X_DIMENSION), AttributeBytesDimensionValue(Dimension(
                                                             krModel.lMediaWidthMicrons, Dimension::UNITS_THOUSANDTHS_OF_MMS)));
    size.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_Y_DIMENSION), AttributeBytesDimensionValue(Dimension(
                                                             krModel.lMediaHeightMicrons, Dimension::UNITS_THOUSANDTHS_OF_MMS)));
    mediaCol.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_SIZE), AttributeBytesListValue(BYTE(0), RawOf(size)));
    effective.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), AttributeBytesListValue(BYTE(0), RawOf(mediaCol)));
    settings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_EFFECTIVE_COL), AttributeBytesListValue(BYTE(0), RawOf(effective)));
  }
  return settings;
}

// A description of tagged values.
std::u16string Tags(const std::vector<std::pair<std::u16string, std::u16string>>& krTags) {
  std::u16string text;
  // Values are written as they are, without escaping, and in the order given: Type with 2 becomes
  // <Type>2</Type>. One test relies on this to carry a text that itself contains angle brackets.
  for (const auto& krTag : krTags) text += u"<" + krTag.first + u">" + krTag.second + u"</" + krTag.first + u">";
  return text;
}

// The text's extent and the descent as the printer's fonts measure them.
struct Measured {
  SIZE size{};
  LONG lDescent = 0;
};
// Repeats the measurement independently of the ticket, using the font that the ticket put into its
// record. The expected positions can then be computed for whatever font the printer really
// supplies instead of being fixed numbers.
Measured Measure(const LOGFONTW& krFont, const std::u16string& krText) {
  Measured m;
  // An information context is enough for measuring and starts no print job. With a null driver
  // name the device is found by its printer name, so the printer must already be installed.
  const HDC hdc = CreateICW(nullptr, kPrinter, nullptr, nullptr);
  const HFONT hFont = CreateFontIndirectW(&krFont);
  const HGDIOBJ hOld = SelectObject(hdc, hFont);
  EXPECT_TRUE(GetTextExtentPoint32W(hdc, krText.c_str(), static_cast<int>(krText.size()), &m.size));
  TEXTMETRICW tm{};
  EXPECT_TRUE(GetTextMetricsW(hdc, &tm));
  m.lDescent = tm.tmDescent;
  // The old font goes back first, since a GDI font must not be deleted while it is still selected
  // into a device context.
  SelectObject(hdc, hOld);
  DeleteObject(hFont);
  DeleteDC(hdc);
  return m;
}

// Widens byte by byte without decoding, so it suits ASCII only. The callers pass decimal numbers
// from std::to_string.
std::u16string Wide(const std::string& krs) { return std::u16string(krs.begin(), krs.end()); }

// The length comes from the BSTR itself and not from a terminator. A null string reads as <null>,
// which keeps it distinct from an empty one in the comparisons with an empty text.
std::u16string BstrText(BSTR bstr) { return bstr ? std::u16string(bstr, SysStringLen(bstr)) : u"<null>"; }

// Gives each test its own platform root, an installed printer and a token for the user alice. Bind
// connects a ticket to these, and Parse runs a description that is expected to succeed.
class WatermarkImplTest : public recordedreports::RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    ASSERT_TRUE(m_root.Enter("wmimpl", u"alice", true));
    // The printer's driver names the information context.
    std::u16string driver = u"Ordan Driver", path = u"C:\\D\\core.dll";
    DRIVER_INFO_3W info{};
    info.cVersion = 3;
    info.pName = driver.data();
    info.pDriverPath = path.data();
    ASSERT_TRUE(AddPrinterDriverW(nullptr, 3, reinterpret_cast<LPBYTE>(&info)));
    m_hPrinter = ordantest::AddTestPrinter(kPrinter);
    ASSERT_NE(m_hPrinter, nullptr);
    // OpenThreadToken only finds a token while the thread is impersonating someone. The thread
    // therefore becomes alice just long enough to open it; the handle stays valid after the
    // revert, and the tests themselves run without impersonation.
    plat::Identity::SetThread(plat::Identity::Account(u"alice", false));
    ASSERT_TRUE(OpenThreadToken(GetCurrentThread(), TOKEN_ALL_ACCESS, TRUE, &m_hToken));
    plat::Identity::RevertThread();
    // The expected dates, times and zone names depend on this locale and zone. Both are settings
    // outside the fixture, so TearDown has to reset them for the tests that follow.
    plat::SetUserLocaleForTesting("en_US");
    plat::SetTimeZoneForTesting(u"Europe/Berlin");
  }
  void TearDown() override {
    plat::SetUserLocaleForTesting(nullptr);
    plat::SetTimeZoneForTesting(nullptr);
    // GoogleTest runs TearDown even when an ASSERT in SetUp has failed, so the token may not have
    // been opened yet.
    if (m_hToken != nullptr) CloseHandle(m_hToken);
    ClosePrinter(m_hPrinter);
    m_root.Leave();
  }
  // The ticket with the model's settings in the job ticket's DEVMODE.
  void Bind(WatermarkPeer& rTicket, const Model& krModel = Model(), const char16_t* pszPrinter = kPrinter) {
    // The default ticket is empty and the job ticket carries the model's settings. The fixture
    // keeps both documents in members so that they outlive this call. Binding again replaces them,
    // and the fixture then no longer holds the documents of a ticket bound earlier.
    m_default = TicketWithDevmode({});
    m_job = TicketWithDevmode(DevmodeWithState(StateOf(SettingsOf(krModel))).bytes);
    rTicket.Initialize(kPTJobScope, m_default.get(), m_job.get(), nullptr, nullptr, nullptr, CXString(pszPrinter),
                       m_hToken);
  }
  const WatermarkData& Parse(WatermarkPeer& rTicket, const std::u16string& krDescription,
                             PrintSchema::PageOrientation::EOrientationOption eOrientation = Portrait) {
    CXString csDescription(krDescription.c_str());
    // Both outputs start with the opposite of what is expected, so a parse that forgets to set one
    // of them fails here. The description string ends with this function while callers go on
    // reading the returned record, so the record must not depend on it.
    HRESULT hr = E_UNEXPECTED;
    bool fFound = false;
    const WatermarkData& krData = rTicket.ParseWatermarkData(&csDescription, eOrientation, &fFound, &hr);
    EXPECT_EQ(hr, S_OK);
    EXPECT_TRUE(fFound);
    return krData;
  }
  // The user's application directory under the fresh root. Tests build the expected INI and fax
  // paths from it and do not hard-code a location.
  std::u16string AppData() {
    User user(CXString(u"PrinterDriver"));
    return Str(user.GetUserApplicationDirectory());
  }

  ordantest::FreshPlatformRoot m_root;
  HANDLE m_hPrinter = nullptr;
  HANDLE m_hToken = nullptr;
  XmlRef<IXMLDOMDocument2> m_default, m_job;
};

TEST_F(WatermarkImplTest, ImageWatermarksTakeDensityScaleAndOffsets) {
  struct Case {
    std::u16string scale;
    // The expected factor is the description's number divided by 254, so 127 gives 0.5 and 508
    // gives 2.0. Both 0 and a missing tag mean full size, which keeps an image from shrinking to
    // nothing.
    float fScale;
  } cases[] = {{u"0", 1.0f}, {u"254", 1.0f}, {u"127", 0.5f}, {u"508", 2.0f}, {u"", 1.0f}};
  for (const Case& krCase : cases) {
    SCOPED_TRACE(Narrow(krCase.scale));
    WatermarkPeer ticket;
    Bind(ticket);
    std::vector<std::pair<std::u16string, std::u16string>> tags = {
        {u"Type", u"2"}, {u"ImageFile", u"C:\\logo.png"}, {u"Density", u"60"}, {u"XOffset", u"100"},
        {u"YOffset", u"100"}};
    if (!krCase.scale.empty()) tags.push_back({u"Scale", krCase.scale});
    const WatermarkData& krData = Parse(ticket, Tags(tags));
    EXPECT_EQ(krData.eType, 2);
    EXPECT_FLOAT_EQ(krData.fScale, krCase.fScale);
    EXPECT_EQ(krData.Density, 60);
    // Offsets change from hundredths of an inch to 96ths: 100 * 96 / 100 = 96. The vertical one
    // also changes its sign.
    EXPECT_DOUBLE_EQ(krData.XOffset, 96.0);
    EXPECT_DOUBLE_EQ(krData.YOffset, -96.0);
    EXPECT_EQ(BstrText(krData.ImageData.bstrImageFile), u"C:\\logo.png");
    // The record carries the same handle value that Bind passed in. The fixture opened it and
    // closes it in TearDown.
    EXPECT_EQ(krData.hUserToken, m_hToken);
  }
}

TEST_F(WatermarkImplTest, TextWatermarksTakeFontColourAngleAndAreMeasuredWithThePrintersFonts) {
  WatermarkPeer ticket;
  Bind(ticket, Model{{}, 215900, 279400});  // Letter, as the record's page
  const WatermarkData& krData =
      Parse(ticket, Tags({{u"Type", u"0"}, {u"OdqWmText", u"CONFIDENTIAL"}, {u"FontHeight", u"48"},
                          {u"FontEsc", u"450"}, {u"FontWeight", u"700"}, {u"FontItalic", u"257"},
                          {u"FontFace", u"Helvetica Neue Extended Condensed Bold Oblique"}, {u"Red", u"255"},
                          {u"Portrait", u"1"}, {u"XOffset", u"100"}, {u"YOffset", u"100"}, {u"Density", u"40"}}));
  EXPECT_EQ(krData.eType, 0);
  EXPECT_EQ(BstrText(krData.TextData.bstrText), u"CONFIDENTIAL");
  EXPECT_EQ(Str(krData.TextData.strColor), u"#FF0000");
  // FontEsc counts tenths of a degree and the record whole degrees with the opposite sign: 450 /
  // -10 = -45. The font itself keeps the 450.
  EXPECT_EQ(krData.Angle, -45);
  EXPECT_EQ(krData.Density, 40);
  EXPECT_EQ(krData.TextData.FontSize, 48);
  const LOGFONTW& krFont = krData.TextData.Font;
  // 48 points at 96 units per inch are 48 * 96 / 72 = 64. A negative height asks GDI for that
  // character height, where a positive one would mean the height of the whole cell.
  EXPECT_EQ(krFont.lfHeight, -64);
  EXPECT_EQ(krFont.lfEscapement, 450);
  EXPECT_EQ(krFont.lfOrientation, 450);
  EXPECT_EQ(krFont.lfWeight, 700);
  EXPECT_EQ(krFont.lfItalic, 1);  // the low byte
  // lfFaceName has room for 32 characters including the terminator, so a longer name has to be cut
  // at 31 to stay a terminated string.
  EXPECT_EQ(std::u16string(krFont.lfFaceName), u"Helvetica Neue Extended Condens");  // 31 characters
  EXPECT_EQ(ticket.Portrait(), 1);
  // The page and the media agree, so the offsets are the description's.
  EXPECT_DOUBLE_EQ(krData.XOffset, 96.0);
  EXPECT_DOUBLE_EQ(krData.YOffset, -96.0);
  const Measured m = Measure(krFont, u"CONFIDENTIAL");
  EXPECT_GT(m.size.cx, 0);
  EXPECT_FLOAT_EQ(krData.fTextWidth, static_cast<float>(m.size.cx));
  EXPECT_FLOAT_EQ(krData.fTextHeight, static_cast<float>(m.size.cy));
  // The text is centred on a page of 816 by 1056 units, which is Letter at 96 per inch. A text 400
  // wide would start at (816 - 400) / 2 = 208.
  EXPECT_FLOAT_EQ(krData.fTextX, static_cast<float>((816.0 - m.size.cx) / 2.0));
  // The vertical position is the baseline. The bottom of the centred box lies at (height + 1056) /
  // 2, and the descent is taken off: a height of 72 and a descent of 15 would give 564 - 15 = 549.
  EXPECT_FLOAT_EQ(krData.fTextY, static_cast<float>((m.size.cy + 1056.0) / 2.0 - m.lDescent));
}

TEST_F(WatermarkImplTest, ColourComponentsAndTypesFromTheDescription) {
  struct Case {
    std::u16string description;
    // A component keeps its low byte, so 511, which is 0x1FF, becomes FF and 16 becomes 10.
    // Missing or blank components count as 0.
    std::u16string color;
    // A type of -1 ends up as 0, while a description without a type leaves the 4 that an untouched
    // record holds.
    int32_t eType;
  } cases[] = {
      {Tags({{u"Type", u"0"}, {u"Red", u"255"}}), u"#FF0000", 0},
      {Tags({{u"Type", u"0"}, {u"Green", u"16"}, {u"Blue", u"511"}}), u"#0010FF", 0},
      {Tags({{u"Type", u"-1"}, {u"Red", u" "}}), u"#000000", 0},
      {Tags({{u"Type", u"3"}, {u"Red", u"255"}}), u"#000000", 3},  // other types stop before the text
      {Tags({{u"Red", u"255"}}), u"#000000", 4},
  };
  for (const Case& krCase : cases) {
    SCOPED_TRACE(Narrow(krCase.description));
    WatermarkPeer ticket;
    Bind(ticket);
    const WatermarkData& krData = Parse(ticket, krCase.description);
    EXPECT_EQ(Str(krData.TextData.strColor), krCase.color);
    EXPECT_EQ(krData.eType, krCase.eType);
  }
}

TEST_F(WatermarkImplTest, OffsetsAreRescaledBetweenAspectRatiosAndKeptWithoutAMediaSize) {
  // The ratio of the two aspect ratios: 0.7727 for the Letter page over 0.7071 for A4 gives about
  // 1.0929. In landscape both ratios turn over, so the same factor divides instead of multiplying.
  const double kA4 = (816.0 / 1056.0) / (210000.0 / 297000.0);
  struct Case {
    const char* pszName;
    Model model;
    PrintSchema::PageOrientation::EOrientationOption eOrientation;
    std::u16string portrait;
    // With A4 media an offset of 96 becomes about 104.91 in portrait and 87.84 in landscape. Where
    // the page and the media share one shape the factor is 1 and the offset stays at 96.
    double dX, dY;
  } cases[] = {
      {"same page, other orientation", Model{{}, 215900, 279400}, Landscape, u"1", 96.0, -96.0},
      {"A4 media, portrait", Model{{}, 210000, 297000}, Portrait, u"1", 96.0 * kA4, -96.0 * kA4},
      {"A4 media, landscape", Model{{}, 210000, 297000}, Landscape, u"1", 96.0 / kA4, -96.0 / kA4},
      {"no media size", Model{}, Portrait, u"1", 7.2, 9.0},
      {"reverse orientation", Model{{}, 210000, 297000}, PrintSchema::PageOrientation::ReversePortrait, u"1", 7.2,
       9.0},
  };
  for (const Case& krCase : cases) {
    SCOPED_TRACE(krCase.pszName);
    WatermarkPeer ticket;
    Bind(ticket, krCase.model);
    // Offsets from an earlier image description stay where none are computed.
    Parse(ticket, Tags({{u"Type", u"2"}, {u"XOffset", u"7.5"}, {u"YOffset", u"-9.375"}}));
    // The image parse before this left 7.5 * 0.96 = 7.2 and 9.375 * 0.96 = 9.0 in the record.
    // Finding these values afterwards shows that the text parse wrote no offsets; the 100 in its
    // own description would have given 96.
    const WatermarkData& krData =
        Parse(ticket, Tags({{u"Type", u"0"}, {u"OdqWmText", u"X"}, {u"Portrait", krCase.portrait},
                            {u"XOffset", u"100"}, {u"YOffset", u"100"}}),
              krCase.eOrientation);
    EXPECT_TRUE(std::isfinite(krData.XOffset));
    EXPECT_NEAR(krData.XOffset, krCase.dX, 1e-9);
    EXPECT_NEAR(krData.YOffset, krCase.dY, 1e-9);
  }
}

TEST_F(WatermarkImplTest, DrawModeAndFirstPageComeFromTheModelOrTheLanFaxDescription) {
  struct Case {
    const char* pszName;
    Model model;
    std::u16string description;
    // A draw mode of 0 is background, 1 is blended and 2 stands for any other value. The two LAN
    // fax cases set background in the model on purpose: a result of 1 or 2 proves that only the
    // description was asked.
    int32_t eDrawMode;
    bool fFirstPageOnly;
  } cases[] = {
      {"model background",
       Model{{{DataModelIds::FEAT_WATERMARK_DRAWMODE, DataModelIds::VAL_WATERMARK_DRAWMODE_BACKGROUND},
              {DataModelIds::FEAT_WATERMARK_FIRSTPAGE, DataModelIds::VAL_WATERMARK_FIRSTPAGE_WM_FIRST_PAGE_ONLY_ON}}},
       Tags({{u"Type", u"2"}}), 0, true},
      {"model blended", Model{{{DataModelIds::FEAT_WATERMARK_DRAWMODE, DataModelIds::VAL_WATERMARK_DRAWMODE_BLENDED}}},
       Tags({{u"Type", u"2"}}), 1, false},
      {"model other value", Model{{{156, 9999}}}, Tags({{u"Type", u"2"}}), 2, false},
      {"lan fax blended", Model{{{DataModelIds::FEAT_WATERMARK_DRAWMODE, DataModelIds::VAL_WATERMARK_DRAWMODE_BACKGROUND}}},
       Tags({{u"IniDataType", u"38"}, {u"DrawMode", u"7172"}, {u"Type", u"2"}}), 1, false},
      {"lan fax without mode",
       Model{{{DataModelIds::FEAT_WATERMARK_DRAWMODE, DataModelIds::VAL_WATERMARK_DRAWMODE_BACKGROUND}}},
       Tags({{u"IniDataType", u"38"}, {u"Type", u"2"}}), 2, false},
  };
  for (const Case& krCase : cases) {
    SCOPED_TRACE(krCase.pszName);
    WatermarkPeer ticket;
    Bind(ticket, krCase.model);
    const WatermarkData& krData = Parse(ticket, krCase.description);
    EXPECT_EQ(krData.eDrawMode, krCase.eDrawMode);
    EXPECT_EQ(krData.bFirstPageOnly, krCase.fFirstPageOnly);
  }
}

TEST_F(WatermarkImplTest, OnlyTheJobsWatermarkIsKeptUntilTheTicketChanges) {
  WatermarkPeer ticket;
  Bind(ticket);
  // A null type leaves the IniDataType tag out altogether. The density differs from call to call
  // and so shows which description the returned record came from.
  const auto kDescription = [](const char16_t* pszType, const char16_t* pszDensity) {
    std::vector<std::pair<std::u16string, std::u16string>> tags = {{u"Type", u"2"}, {u"Density", pszDensity}};
    if (pszType) tags.insert(tags.begin(), {u"IniDataType", pszType});
    return Tags(tags);
  };
  EXPECT_EQ(Parse(ticket, kDescription(u"37", u"10")).Density, 10);
  // Data type 37 is kept after the first parse, so the new density of 20 is ignored and 10 comes
  // back. Data type 38 and a description without a type are parsed anew each time, as the second
  // ticket shows.
  EXPECT_EQ(Parse(ticket, kDescription(u"37", u"20")).Density, 10) << "cached";
  // Initialising the same ticket object again must drop the kept watermark; otherwise the settings
  // of one job would draw the watermark of the previous one.
  Bind(ticket);
  EXPECT_EQ(Parse(ticket, kDescription(u"37", u"30")).Density, 30) << "the ticket changed";
  WatermarkPeer other;
  Bind(other);
  EXPECT_EQ(Parse(other, kDescription(nullptr, u"10")).Density, 10);
  EXPECT_EQ(Parse(other, kDescription(nullptr, u"20")).Density, 20) << "parsed on every call";
  EXPECT_EQ(Parse(other, kDescription(u"38", u"30")).Density, 30);
  EXPECT_EQ(Parse(other, kDescription(u"38", u"40")).Density, 40);
}

TEST_F(WatermarkImplTest, FailuresFollowTheStatusConvention) {
  WatermarkPeer ticket;
  Bind(ticket);
  HRESULT hr = S_OK;
  // The starting values are the wrong ones on purpose, so the checks below prove that the call
  // wrote both the status and the flag.
  bool fFound = true;
  ticket.ParseWatermarkData(nullptr, Portrait, &fFound, &hr);
  EXPECT_EQ(hr, E_POINTER);
  EXPECT_FALSE(fFound);
  // Without a status pointer the same failure arrives as an exception carrying the same HRESULT. A
  // caller picks the convention simply by passing a pointer or leaving it out.
  EXPECT_EQ(ThrownHr([&] { ticket.ParseWatermarkData(nullptr, Portrait); }), E_POINTER);
  CXString csText(u"x");
  ByteBuffer buf;
  EXPECT_EQ(ThrownHr([&] { ticket.ParseAnnotationWatermarkData(nullptr, &buf, nullptr, nullptr, Portrait, nullptr, false); }),
            E_POINTER);
  EXPECT_EQ(ThrownHr([&] { ticket.ParseAnnotationWatermarkData(&csText, nullptr, &fFound, nullptr, Portrait, nullptr, false); }),
            E_POINTER);
  hr = S_OK;
  ticket.ParseAnnotationWatermarkData(&csText, nullptr, &fFound, &hr, Portrait, nullptr, false);
  EXPECT_EQ(hr, E_POINTER);
  EXPECT_FALSE(fFound);

  // Without the user the job's watermark is a failure, never a silent success.
  WatermarkPeer noUser;
  m_default = TicketWithDevmode({});
  noUser.Initialize(kPTJobScope, m_default.get(), nullptr, nullptr, nullptr, nullptr, CXString(kPrinter),
                    INVALID_HANDLE_VALUE);
  CXString csDescription(Tags({{u"Type", u"2"}, {u"Density", u"90"}}).c_str());
  hr = S_OK;
  const WatermarkData& krData = noUser.ParseWatermarkData(&csDescription, Portrait, nullptr, &hr);
  EXPECT_TRUE(FAILED(hr));
  // The description asks for 90, so 25 shows that the failed parse left the record at its initial
  // density.
  EXPECT_EQ(krData.Density, 25);
  const HRESULT hrThrown = ThrownHr([&] { noUser.ParseWatermarkData(&csDescription, Portrait); });
  EXPECT_NE(hrThrown, kNoThrow);
  EXPECT_TRUE(FAILED(hrThrown));
  // The annotation goes on without the user and leaves its record.
  hr = E_FAIL;
  EXPECT_EQ(BstrText(noUser.ParseAnnotationWatermarkData(&csText, &buf, &fFound, &hr, Portrait, nullptr, false)
                         .TextData.bstrText),
            u"");
  EXPECT_EQ(hr, S_OK);

  // A ticket never initialised is reported and parsed all the same.
  WatermarkPeer fresh;
  // Earlier calls in this test may have left reports of their own, so the recorder is emptied
  // before the one under test is counted.
  recordedreports::ClearReports();
  hr = E_FAIL;
  fresh.ParseWatermarkData(&csDescription, Portrait, nullptr, &hr);
  EXPECT_GE(recordedreports::CountReports(u"m_PtChangeCounter.IsInitialized()"), 1u);
}

TEST_F(WatermarkImplTest, AMissingPrinterEndsWithSuccessAndTheRecordAsItWas) {
  WatermarkPeer ticket;
  Bind(ticket, Model(), u"No Such Printer");
  const WatermarkData& krData = Parse(ticket, Tags({{u"Type", u"2"}, {u"Density", u"90"}}));
  // Type 4 and density 25 are the values of an untouched record, although the description names 2
  // and 90. A caller cannot tell this case from the status or the found flag, since Parse has
  // checked that both report success.
  EXPECT_EQ(krData.eType, 4);
  EXPECT_EQ(krData.Density, 25);
  CXString csText(u"Job 12");
  ByteBuffer buf;
  HRESULT hr = E_FAIL;
  bool fFound = false;
  const WatermarkData& krAnnotation = ticket.ParseAnnotationWatermarkData(&csText, &buf, &fFound, &hr, Portrait, nullptr, false);
  EXPECT_EQ(hr, S_OK);
  EXPECT_TRUE(fFound);
  EXPECT_EQ(BstrText(krAnnotation.TextData.bstrText), u"");
}

TEST_F(WatermarkImplTest, TimeStampsJoinTheirPartsAsTheirFormatSays) {
  plat::FakeClock clock;
  // The scope refers to the clock, so it is declared after it and destroyed before it.
  plat::ScopedClockForTesting scope(clock);
  SYSTEMTIME st{};
  st.wYear = 2024;
  st.wMonth = 7;
  st.wDay = 2;
  st.wHour = 13;
  st.wMinute = 4;
  st.wSecond = 5;
  // The weekday field of the structure stays 0, yet the expected text says Tue: the day name has
  // to come from the date, 2 July 2024.
  clock.SetSystemTime(st);
  WatermarkPeer ticket;
  const std::u16string kDate = u"7/2/24", kTime = u"1:04:05 PM", kDay = u"Tue", kZone = u"Central European Summer Time";
  struct Case {
    int iFormat;
    std::u16string text;
  } cases[] = {
      {0, kDate + u" " + kTime},
      {1, kDate},
      {2, kTime},
      {3, kDay + u" " + kDate + u" " + kTime},
      {4, kDay + u" " + kDate},
      {5, kDate + u" " + kTime + u" " + kZone},
      {6, kTime + u" " + kZone},
      {7, kDay + u" " + kDate + u" " + kTime + u" " + kZone},
      {9, kDate + u" " + kTime},
  };
  for (const Case& krCase : cases) {
    SCOPED_TRACE(krCase.iFormat);
    // The ticket has not been bound yet at this point, so formatting a time stamp needs neither a
    // printer nor a user. Format 9 is not a known one and gives the same text as format 0.
    EXPECT_EQ(Str(ticket.GetDateTime(static_cast<Impl::ETimeStampFormat>(krCase.iFormat), nullptr)), krCase.text);
  }
  // A type-1 watermark of an unknown format number uses format 0.
  Bind(ticket);
  // For a type-1 watermark the text tag holds the number of the format, not the words to be drawn.
  const WatermarkData& krData = Parse(ticket, Tags({{u"Type", u"1"}, {u"OdqWmText", u"9"}}));
  EXPECT_EQ(krData.eType, 1);
  EXPECT_EQ(BstrText(krData.TextData.bstrText), kDate + u" " + kTime);
  // Winter has the standard name; a zone without daylight time has its one.
  st.wMonth = 1;
  clock.SetSystemTime(st);
  EXPECT_EQ(Str(ticket.GetDateTime(Impl::eTimeStampTimeZone, nullptr)), u"1:04:05 PM Central European Standard Time");
  plat::SetTimeZoneForTesting(u"Asia/Tokyo");
  // The hour stays the same after the change from Berlin to Tokyo: only the zone's name changes,
  // the clock's time is not shifted.
  EXPECT_EQ(Str(ticket.GetDateTime(Impl::eTimeStampTimeZone, nullptr)), u"1:04:05 PM Japan Standard Time");
}

TEST_F(WatermarkImplTest, AnnotationsAreLaidOutInTheMargin) {
  PrintSchema::PageImageableSize::PageImageableData imageable;
  // Thousandths of a millimetre again: 6350 / 25400 * 96 = 24 units from the left and 12700 /
  // 25400 * 96 = 48 from the top. These are the 24 and 48 in the expected positions below.
  imageable.OriginWidth = 6350;    // 0.25 inch
  imageable.OriginHeight = 12700;  // 0.5 inch
  struct Case {
    const char* pszName;
    Model model;
    PrintSchema::PageOrientation::EOrientationOption eOrientation;
    bool fUpsideDown, fSwap;
    // In tenths of a degree. Landscape and swapping each turn the line by 900 and together cancel
    // out, while upside down gives 1800 in either orientation.
    LONG lEscapement;
    int iPortrait;
    bool fFirstPageOnly;
  } cases[] = {
      {"portrait",
       Model{{{DataModelIds::FEAT_JOB_IDENTIFICATION, DataModelIds::VAL_JOB_IDENTIFICATION_PRINT_ID_FIRST_PAGE}}}, Portrait,
       false, false, 0, 1, true},
      {"portrait with outlines",
       Model{{{DataModelIds::FEAT_PAGE_LAYOUT_OUTLINES, DataModelIds::VAL_PAGE_LAYOUT_OUTLINES_ON}}}, Portrait, false,
       false, 0, 1, false},
      {"landscape", Model{}, Landscape, false, false, 900, 0, false},
      {"landscape without margins",
       Model{{{DataModelIds::FEAT_MARGINS, DataModelIds::VAL_MARGINS_NONE}}}, Landscape, false,
       false, 900, 0, false},
      {"portrait swapped", Model{}, Portrait, false, true, 900, 0, false},
      {"landscape swapped", Model{}, Landscape, false, true, 0, 1, false},
      {"upside down", Model{}, Portrait, true, false, 1800, 1, false},
      {"upside down landscape", Model{}, Landscape, true, false, 1800, 0, false},
  };
  for (const Case& krCase : cases) {
    SCOPED_TRACE(krCase.pszName);
    WatermarkPeer ticket;
    Bind(ticket, krCase.model);
    ticket.SetPageSize(816.0, 1056.0, imageable);
    CXString csText(u"Job 0042 alice");
    ByteBuffer buf;
    HRESULT hr = E_FAIL;
    bool fFound = false, fUpsideDown = krCase.fUpsideDown;
    const WatermarkData& krData =
        ticket.ParseAnnotationWatermarkData(&csText, &buf, &fFound, &hr, krCase.eOrientation, &fUpsideDown, krCase.fSwap);
    EXPECT_EQ(hr, S_OK);
    EXPECT_TRUE(fFound);
    EXPECT_EQ(ticket.Portrait(), krCase.iPortrait);
    EXPECT_EQ(krData.eType, 0);
    EXPECT_EQ(krData.Density, 100);
    EXPECT_EQ(krData.TextData.FontSize, 9);
    EXPECT_EQ(krData.TextData.Font.lfHeight, -12);
    EXPECT_EQ(krData.TextData.Font.lfEscapement, krCase.lEscapement);
    EXPECT_EQ(krData.Angle, krCase.lEscapement / -10);
    EXPECT_EQ(std::u16string(krData.TextData.Font.lfFaceName), u"Helvetica");
    EXPECT_EQ(krData.bFirstPageOnly, krCase.fFirstPageOnly);
    EXPECT_EQ(BstrText(krData.TextData.bstrText), u"Job 0042 alice");
    const Measured m = Measure(krData.TextData.Font, u"Job 0042 alice");
    EXPECT_FLOAT_EQ(krData.fTextWidth, static_cast<float>(m.size.cx));
    EXPECT_FLOAT_EQ(krData.fTextHeight, static_cast<float>(m.size.cy));
    // This is an integer division, made before the conversion to double: a height of 15 gives 7
    // and not 7.5. Dividing as a double would move the expected baseline.
    const double dHalf = m.size.cy / 2;
    // Width and height change places only when swapping was asked for and the line really ends up
    // sideways. The swapped landscape case has its line upright again and keeps a width of 816.
    const bool fExchanged = krCase.fSwap && krCase.iPortrait == 0;
    EXPECT_DOUBLE_EQ(krData.PageWidth, fExchanged ? 1056.0 : 816.0);
    const double dW = (fExchanged ? 1056.0 : 816.0) / 96.0;
    // The height in inches less one or two millimetres, rounded to hundredths. For 1056 units and
    // one millimetre this is 11 - 0.0394 = 10.9606, so 10.96; with two millimetres it is 10.92.
    const double dH = std::floor(((fExchanged ? 816.0 : 1056.0) / 96.0 -
                                  ((krCase.model.options.size() && krCase.model.options[0].first == 311) ? 2.0 : 1.0) / 25.4) *
                                     100.0 + 0.5) / 100.0;
    if (krCase.iPortrait == 1) {
      const bool fOutlines = !krCase.model.options.empty() && krCase.model.options[0].first == 217;
      EXPECT_FLOAT_EQ(krData.fTextX, 24.0f);
      EXPECT_FLOAT_EQ(krData.fTextY, static_cast<float>(48.0 + (fOutlines ? 2.0 : 1.5) * dHalf));
      EXPECT_DOUBLE_EQ(krData.XOffset, 0.0);
    } else {
      // The text position uses the size of the difference, but XOffset keeps its sign. Plain
      // landscape has 8.5 and 10.96, so the shift is 1.23 * 96 = 118.08 for both. Swapped portrait
      // has 11 and 8.46, which puts the text at 24 + 121.92 = 145.92 and XOffset at -121.92.
      const double dLarger = std::max(dW, dH), dSmaller = std::min(dW, dH);
      EXPECT_FLOAT_EQ(krData.fTextX, static_cast<float>(24.0 + (dLarger - dSmaller) / 2.0 * 96.0));
      EXPECT_FLOAT_EQ(krData.fTextY, static_cast<float>(48.0 + 2.0 * dHalf));
      EXPECT_NEAR(krData.XOffset, (dH - dW) / 2.0 * 96.0, 1e-9);
    }
  }
}

TEST_F(WatermarkImplTest, StringValuesLieBetweenTheFirstTags) {
  WatermarkPeer ticket;
  struct Case {
    // The value runs from the first start tag to the first end tag. If the first end tag comes
    // earlier, or either tag is missing, the result is empty and no later pair is searched for.
    // Spaces inside the tags are kept.
    std::u16string text, start, end, value;
  } cases[] = {
      {u"<a>1</a><a>2</a>", u"<a>", u"</a>", u"1"},
      {u"</a><a>1</a>", u"<a>", u"</a>", u""},
      {u"<a></a>", u"<a>", u"</a>", u""},
      {u"<a>1", u"<a>", u"</a>", u""},
      {u"1</a>", u"<a>", u"</a>", u""},
      {u"x<a> y </a>", u"<a>", u"</a>", u" y "},
  };
  for (const Case& krCase : cases) {
    SCOPED_TRACE(Narrow(krCase.text));
    CXString csText(krCase.text.c_str()), csStart(krCase.start.c_str()), csEnd(krCase.end.c_str());
    EXPECT_EQ(Str(ticket.ParseStringValue(&csText, &csStart, &csEnd)), krCase.value);
  }
  EXPECT_EQ(Str(ticket.WmIniSectionName(-12)), u"-12");
}

TEST_F(WatermarkImplTest, WatermarkIniValuesWithTheMissingMarker) {
  WatermarkPeer ticket;
  EXPECT_EQ(Str(ticket.GetWatermarkINIPath()), u"") << "no file yet";
  // A missing file, section or key is answered with this marker instead of an empty string,
  // because an empty value can be a real one, as the Empty key shows further down. For numbers the
  // answer is -1.
  EXPECT_EQ(Str(ticket.GetWmIniString(3, CXString(u"Text"), true)), u"!@*^%&$#");
  EXPECT_EQ(ticket.GetWmIniInt(3, CXString(u"Density"), true), -1);

  const std::u16string kFolder = AppData() + u"\\Ordan";
  ASSERT_TRUE(OperatingSystem::CreateDirectoryW(CXString(kFolder.c_str())));
  const std::u16string kFile = kFolder + u"\\OdqWmV5.ini";
  UTF8Ini ini;
  ASSERT_TRUE(ini.CustomWritePrivateProfileString(u"3", u"Text", u"Entw\u00fcrfe", kFile.c_str()));
  ASSERT_TRUE(ini.CustomWritePrivateProfileString(u"3", u"Density", u"40", kFile.c_str()));
  ASSERT_TRUE(ini.CustomWritePrivateProfileString(u"3", u"Angle", u" -45deg", kFile.c_str()));
  ASSERT_TRUE(ini.CustomWritePrivateProfileString(u"3", u"Name", u"abc", kFile.c_str()));
  ASSERT_TRUE(ini.CustomWritePrivateProfileString(u"3", u"Huge", u"99999999999", kFile.c_str()));
  ASSERT_TRUE(ini.CustomWritePrivateProfileString(u"4", u"Long", std::u16string(600, u'x').c_str(), kFile.c_str()));
  EXPECT_EQ(Str(ticket.GetWatermarkINIPath()), kFile);
  EXPECT_EQ(Str(ticket.GetWmIniString(3, CXString(u"Text"), true)), u"Entw\u00fcrfe");
  EXPECT_EQ(Str(ticket.GetWmIniString(3, CXString(u"Missing"), true)), u"!@*^%&$#");
  EXPECT_EQ(Str(ticket.GetWmIniString(5, CXString(u"Text"), false)), u"!@*^%&$#");
  ASSERT_TRUE(ini.CustomWritePrivateProfileString(u"3", u"Empty", u"", kFile.c_str()));
  EXPECT_EQ(Str(ticket.GetWmIniString(3, CXString(u"Empty"), true)), u"") << "present, if empty";
  struct Case {
    const char16_t* pszKey;
    // Numbers are read leniently: leading blanks are skipped and reading stops at the first
    // character that does not fit, so " -45deg" gives -45 and "abc" gives 0. A number too large
    // for an int stops at 2147483647. An empty value counts as 0, unlike a missing key.
    int iValue;
  } cases[] = {{u"Density", 40}, {u"Angle", -45}, {u"Name", 0}, {u"Huge", 2147483647}, {u"Missing", -1},
               {u"Empty", 0}};
  for (const Case& krCase : cases) {
    SCOPED_TRACE(Narrow(krCase.pszKey));
    EXPECT_EQ(ticket.GetWmIniInt(3, CXString(krCase.pszKey), false), krCase.iValue);
  }
  recordedreports::ClearReports();
  // Of the 600 characters 511 come back, and the cut is reported exactly once. The recorder was
  // cleared just before, so the count belongs to this call alone.
  EXPECT_EQ(Str(ticket.GetWmIniString(4, CXString(u"Long"), false)), std::u16string(511, u'x'));
  EXPECT_EQ(recordedreports::CountReports(u"too big for our buffer"), 1u);
}

// A LAN fax data file of the user for the printer.
class LanFaxFile {
 public:
  explicit LanFaxFile(const std::u16string& krPath) : m_path(krPath) {}
  void Value(const char16_t* pszSection, const char16_t* pszKey, const std::u16string& krValue) {
    ASSERT_TRUE(WritePrivateProfileStringW(pszSection, pszKey, krValue.c_str(), m_path.c_str()));
  }
  void Struct(const char16_t* pszSection, const char16_t* pszKey, std::vector<BYTE> bytes) {
    // The profile API stores the bytes as hexadecimal digits followed by a checksum. Reading them
    // back needs the exact size that was written, which the note test uses for its mismatch.
    ASSERT_TRUE(WritePrivateProfileStructW(pszSection, pszKey, bytes.data(), static_cast<UINT>(bytes.size()),
                                           m_path.c_str()));
  }
  // A recipient of 504 bytes: name in bytes 4-67, number from 68.
  void Recipient(unsigned i, const std::u16string& krName, const std::u16string& krNumber) {
    std::vector<BYTE> bytes(504, 0);
    // Each character takes two bytes, low byte first. The name field holds 32 characters; a longer
    // name would run on into the number from byte 68, where the next loop overwrites part of it.
    for (size_t c = 0; c < krName.size() && 4 + 2 * c + 1 < 504; ++c) {
      bytes[4 + 2 * c] = static_cast<BYTE>(krName[c]);
      bytes[5 + 2 * c] = static_cast<BYTE>(krName[c] >> 8);
    }
    for (size_t c = 0; c < krNumber.size() && 68 + 2 * c + 1 < 504; ++c) {
      bytes[68 + 2 * c] = static_cast<BYTE>(krNumber[c]);
      bytes[69 + 2 * c] = static_cast<BYTE>(krNumber[c] >> 8);
    }
    Struct(u"Recipients", (u"Recipient_" + Wide(std::to_string(i))).c_str(), bytes);
  }
  static std::vector<BYTE> Utf16(const std::u16string& krText) {
    std::vector<BYTE> bytes;
    for (char16_t c : krText) {
      bytes.push_back(static_cast<BYTE>(c));
      bytes.push_back(static_cast<BYTE>(c >> 8));
    }
    return bytes;
  }

 private:
  std::u16string m_path;
};

TEST_F(WatermarkImplTest, TheLanFaxFileIsNamedByThePrintersCrc) {
  WatermarkPeer ticket;
  Bind(ticket);
  const std::u16string kPath = Str(ticket.GetZevozeDataINIPath());
  const std::vector<BYTE> kName = LanFaxFile::Utf16(kPrinter);
  // The checksum covers the UTF-16 bytes of the name without a terminator: 17 characters make 34
  // bytes. It appears in the file name as an unsigned decimal number.
  const uLong ulCrc = crc32(0L, kName.data(), static_cast<uInt>(kName.size()));
  EXPECT_EQ(kPath, AppData() + u"\\Ordan\\\xfd" + Wide(std::to_string(ulCrc)) + u".fax");
  EXPECT_TRUE(PathFileExistsW((AppData() + u"\\Ordan").c_str())) << "the folder is made";
  WatermarkPeer same, other;
  Bind(same);
  ASSERT_NE(ordantest::AddTestPrinter(u"Other Printer"), nullptr);
  Bind(other, Model(), u"Other Printer");
  EXPECT_EQ(Str(same.GetZevozeDataINIPath()), kPath);
  EXPECT_NE(Str(other.GetZevozeDataINIPath()), kPath);
}

TEST_F(WatermarkImplTest, LanFaxDataGivesTheRecipientsAndTheNote) {
  struct Case {
    const char* pszName;
    std::u16string version;  // empty: no key
    // A result of false goes with outputs left exactly as they were, which the <untouched> texts
    // make visible.
    bool fResult;
    std::u16string recipients, note;
  } cases[] = {
      {"version 4", u"4", false, u"<untouched>", u"<untouched>"},
      {"version 5", u"5", true, u"A; B;", u"Please call"},
      {"no version", u"", true, u"A; B;", u"Please call"},
  };
  for (const Case& krCase : cases) {
    SCOPED_TRACE(krCase.pszName);
    WatermarkPeer ticket;
    Bind(ticket);
    const std::u16string kPath = Str(ticket.GetZevozeDataINIPath());
    // All cases use the same printer and therefore the same file. Without the deletion the last
    // case would still find the version written by the one before it.
    DeleteFileW(kPath.c_str());
    LanFaxFile file(kPath);
    if (!krCase.version.empty()) file.Value(u"General", u"Version", krCase.version);
    // The count is the highest recipient number to try, not how many exist: with 4, numbers 1 and
    // 4 are listed, 2 is skipped for its empty number, and the gap at 3 does not end the search.
    file.Value(u"General", u"Recipients", u"4");
    file.Recipient(1, u"A", u"555-0100");
    file.Recipient(2, u"Nobody", u"");  // no number: left out
    file.Recipient(4, u"B", u"555-0101");  // 3 is missing
    const std::vector<BYTE> kNote = LanFaxFile::Utf16(u"Please call");
    // The size is in bytes: the 11 characters of the note make 22.
    file.Value(u"Cover Sheet Note", u"Size", Wide(std::to_string(kNote.size())));
    file.Struct(u"Cover Sheet Note", u"Text", kNote);
    CXString csRecipients(u"<untouched>"), csNote(u"<untouched>");
    EXPECT_EQ(ticket.ImportDataFile(&csRecipients, &csNote), krCase.fResult);
    EXPECT_EQ(Str(csRecipients), krCase.recipients);
    EXPECT_EQ(Str(csNote), krCase.note);
  }
  // No file: false.
  WatermarkPeer ticket;
  Bind(ticket, Model(), u"Unknown Printer");
  CXString csRecipients(u"<untouched>");
  EXPECT_FALSE(ticket.ImportDataFile(&csRecipients, nullptr));
  EXPECT_EQ(Str(csRecipients), u"<untouched>");
}

TEST_F(WatermarkImplTest, LanFaxTextsStayInsideTheirFields) {
  WatermarkPeer ticket;
  Bind(ticket);
  LanFaxFile file(Str(ticket.GetZevozeDataINIPath()));
  file.Value(u"General", u"Version", u"5");
  // Count far beyond what the file holds: only what is there is tried.
  file.Value(u"General", u"Recipients", u"2000000000");
  // A name filling its field without a terminator, and a number filling its
  // field up to the kind (bytes 500-503, which hold text characters here).
  std::vector<BYTE> bytes(504, 0);
  // Fills 32 characters of name, 216 of number and the last four bytes with different letters and
  // no zero between them. Reading past the end of the name would bring a 5 into the result, which
  // expects exactly 32 times N.
  for (size_t b = 4; b < 504; b += 2) bytes[b] = b < 68 ? 'N' : b < 500 ? '5' : 'K';
  file.Struct(u"Recipients", u"Recipient_1", bytes);
  file.Recipient(2, u"B", u"1");
  // Its number equals the count, so the upper limit is included. Together with the recipient above
  // it also shows that a huge gap between the numbers is no obstacle.
  file.Recipient(2000000000u, u"C", u"2");  // the last one the count names
  std::vector<BYTE> other(504, 0);
  other[4] = 'D';
  other[68] = '3';
  file.Struct(u"Recipients", u"recipient_02", other);  // no "Recipient_%d" name
  // An odd size: the last byte makes a character of its own and nothing more.
  std::vector<BYTE> note = LanFaxFile::Utf16(u"Hello");
  note.push_back('X');
  // Ten bytes for Hello and one for the X. The odd byte becomes the low half of a last character
  // whose high half is zero, which gives HelloX.
  file.Value(u"Cover Sheet Note", u"Size", u"11");
  file.Struct(u"Cover Sheet Note", u"Text", note);
  CXString csRecipients, csNote;
  EXPECT_TRUE(ticket.ImportDataFile(&csRecipients, &csNote));
  EXPECT_EQ(Str(csRecipients), std::u16string(32, u'N') + u"; B; C;");
  EXPECT_EQ(Str(csNote), u"HelloX");
  // A size the file cannot hold and a structure that does not match give no note.
  file.Value(u"Cover Sheet Note", u"Size", u"4294967295");
  csNote = u"<untouched>";
  EXPECT_TRUE(ticket.ImportDataFile(nullptr, &csNote));
  // Unlike a refused file, a note that cannot be read still returns true, and the output is
  // emptied and not left untouched. The recipients pointer may be null here.
  EXPECT_EQ(Str(csNote), u"");
  // The stored structure has 11 bytes, so asking for 12 does not match and the read fails as a
  // whole; no shortened note is returned.
  file.Value(u"Cover Sheet Note", u"Size", u"12");
  csNote = u"<untouched>";
  EXPECT_TRUE(ticket.ImportDataFile(nullptr, &csNote));
  EXPECT_EQ(Str(csNote), u"");
}

TEST_F(WatermarkImplTest, ClientJobDataIsReadAsTheJobsUser) {
  std::u16string document = u"Doc", type = u"RAW";
  DOC_INFO_1W doc{document.data(), nullptr, type.data()};
  const DWORD dwJob = StartDocPrinterW(m_hPrinter, 1, reinterpret_cast<LPBYTE>(&doc));
  ASSERT_NE(dwJob, 0u);
  const std::u16string kDescription = Tags({{u"IniDataType", u"37"}, {u"Type", u"0"}, {u"OdqWmText", u"DRAFT; <copy>"}});
  {
    ClientJobDataReaderWriter writer(m_hPrinter, dwJob);
    // The description contains a semicolon and angle brackets, so comparing it after reading shows
    // that storing and fetching the value leaves such characters intact.
    writer.AddToParameterList(37, CXString(kDescription.c_str()));
    writer.AddToParameterList(39, CXString(u"AQID+g=="));
    // The additions have to be committed before the ticket reads them, and the writer is gone by
    // then because its scope ends here.
    writer.CommitAdditions();
  }
  WatermarkPeer ticket;
  Bind(ticket);
  CXString csValue;
  EXPECT_TRUE(ticket.GetClientJobDataAsString(dwJob, 37, &csValue));
  EXPECT_EQ(Str(csValue), kDescription);
  CXString csOther(u"stale");
  EXPECT_FALSE(ticket.GetClientJobDataAsString(dwJob, 38, &csOther));
  // A value that is not there clears the output, so a caller that ignores the result does not go
  // on with old text.
  EXPECT_EQ(Str(csOther), u"");
  EXPECT_FALSE(ticket.GetClientJobDataAsString(dwJob, 37, nullptr));
  ByteBuffer buf;
  EXPECT_TRUE(ticket.GetClientJobDataAsByteBuffer(dwJob, 39, &buf));
  // The stored value is base64 and arrives decoded: the eight characters stand for the four bytes
  // 1, 2, 3 and 250.
  ASSERT_EQ(buf.size(), 4u);
  EXPECT_EQ(buf.getLpbyte()[3], 250);
  EXPECT_FALSE(ticket.GetClientJobDataAsByteBuffer(dwJob, 38, &buf));
  EXPECT_FALSE(ticket.GetClientJobDataAsByteBuffer(dwJob, 37, nullptr));
  // The description read from the job draws.
  EXPECT_EQ(BstrText(Parse(ticket, Str(csValue)).TextData.bstrText), u"DRAFT; <copy>");
  WatermarkPeer other;
  Bind(other, Model(), u"No Such Printer");
  // The job exists, but under another printer. A ticket whose printer cannot be opened reports
  // false here, even for a value that was read successfully above.
  EXPECT_FALSE(other.GetClientJobDataAsString(dwJob, 37, &csValue));
}

}  // namespace xpsfilterwatermarktest
