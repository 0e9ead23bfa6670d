// The colour modes of Tarvos devices against the tests' HTTP server: the
// device page's reading, the renaming and pruning of the reserved values in
// the colour features, the generic names and the cache with its slots.
#include <gtest/gtest.h>

#include <string>

#include "BidiTestSupport.h"
#include "DownloadModelTestSupport.h"
#include "LoopbackHttpServer.h"
#include "TarvosVCDs.h"

namespace {

using namespace dlmodel;
namespace DM = DataModelIds;
// SetUp maps this address to the port of the loopback server, so whatever a test asks of the
// device is answered by m_oWeb.
const char16_t kszVcdDevice[] = u"192.0.2.87";

// One colour mode as the page reports it. The type is text, so that a case can also hand over a
// type the reader does not know, such as "Lab".
struct PageMode {
  const char* pszClass;
  const char* pszName;
  const char* pszType;
  int iSlot;
};
// Builds the page with one response block for each mode. The ColorModeCount element at the end is
// written for an empty list too. The cases further down show why it matters: a page that has it
// and no modes is read as valid and empty.
std::string ColorModePage(std::initializer_list<PageMode> il) {
  std::string str = "<?xml version=\"1.0\"?><CIM CIMVERSION=\"2.0\"><MESSAGE><MULTIRSP>";
  for (const PageMode& kr : il) {
    // The first literal is made a std::string because two plain character pointers cannot be
    // added. The property "Other" is one the reader has to pass over.
    str += std::string("<SIMPLERSP><IMETHODRESPONSE NAME=\"EnumerateInstances\"><IRETURNVALUE><VALUE.NAMEDINSTANCE>") +
           "<INSTANCE CLASSNAME=\"" + kr.pszClass + "\">" + "<PROPERTY NAME=\"ColorModeName\" TYPE=\"string\"><VALUE>" +
           kr.pszName + "</VALUE></PROPERTY><PROPERTY NAME=\"VCDType\"><VALUE>" + kr.pszType +
           "</VALUE></PROPERTY><PROPERTY NAME=\"ColorModeSlotIndex\"><VALUE>" + std::to_string(kr.iSlot) +
           "</VALUE></PROPERTY><PROPERTY NAME=\"Other\"><VALUE>x</VALUE></PROPERTY></INSTANCE>"
           "</VALUE.NAMEDINSTANCE></IRETURNVALUE></IMETHODRESPONSE></SIMPLERSP>";
  }
  return str + "</MULTIRSP><COUNT NAME=\"ColorModeCount\"/></MESSAGE></CIM>";
}
const char kszClass[] = "OrdanCIM_DownloadedColorMode";

// The result holds pointers into s_vNames. That vector is filled once with all twenty names and
// does not grow afterwards, so the pointers stay good until the program ends. The bounds must lie
// within 1 to 20: (1, 10) gives "automatic" and the first ten names.
std::vector<const char16_t*> ReservedRange(int iFirst, int iLast) {
  static std::vector<std::u16string> s_vNames;
  if (s_vNames.empty())
    for (int k = 1; k <= 20; ++k) {
      const std::string s = std::to_string(k);
      s_vNames.push_back(u"kvnd-custom-vcd-" + std::u16string(s.begin(), s.end()));
    }
  std::vector<const char16_t*> v{u"automatic"};
  for (int k = iFirst; k <= iLast; ++k) v.push_back(s_vNames[size_t(k - 1)].c_str());
  return v;
}
// The expected options as one text: {1, 2, 13} gives "automatic kvnd-custom-vcd-1
// kvnd-custom-vcd-2 kvnd-custom-vcd-13". The comparison is of whole strings, so the order of the
// numbers counts as well.
std::u16string ReservedText(std::initializer_list<int> il) {
  std::u16string str = u"automatic";
  for (int k : il) {
    const std::string s = std::to_string(k);
    str += u" kvnd-custom-vcd-" + std::u16string(s.begin(), s.end());
  }
  return str;
}
// Looks the name up under the output correction feature without being given a model. The text is
// copied into the result before the temporaries it comes from are gone.
std::u16string NameOf(int k) {
  const std::string s = std::to_string(k);
  return ValueId(F(u"kvnd-color-output-correction"), CXString((u"kvnd-custom-vcd-" + std::u16string(s.begin(), s.end())).c_str()))
      .GetDisplayString()
      .GetLpcwstr();
}

class TarvosVCDsTest : public biditest::BidiTest {
 protected:
  // The server is a member and therefore exists before SetUp runs, which is what makes its port
  // known here. The product is of family T; the last test swaps it for one of family F to see
  // nothing happen.
  void SetUp() override {
    BidiTest::SetUp();
    DevlinkPeers::MapAddressToLoopbackPort(kszVcdDevice, m_oWeb.Port());
    MakeProduct(u"TST1", u"CONTROLLERFAMILY=T;PLATFORMVERSION=3.5;");
  }
  // The source is a member so that it outlives this call. Output correction and the RGB sources
  // offer values 1 to 20, the CMYK sources and the spot colours only 1 to 10.
  std::unique_ptr<DataModelManager> VcdModel() {
    m_apoVcdSource = std::make_unique<TableSource>(std::vector<FeatureRow>{
        {{u"kvnd-color-output-correction"}, ReservedRange(1, 20)},
        {{u"undefined-source-rgb-images"}, ReservedRange(1, 20)},
        {{u"undefined-source-rgb-text"}, ReservedRange(1, 20)},
        {{u"undefined-source-cmyk-images"}, ReservedRange(1, 10)},
        {{u"undefined-source-cmyk-text"}, ReservedRange(1, 10)},
        {{u"undefined-spot-color-images"}, ReservedRange(1, 10)},
        {{u"undefined-spot-color-text"}, ReservedRange(1, 10)},
    });
    auto apo = std::make_unique<DataModelManager>(DM::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), m_oLoader, nullptr,
                                                  false, false);
    std::vector<DataSource*> vpo{&m_oSource, m_apoVcdSource.get()};
    apo->PopulateFromSourceData(vpo, false);
    return apo;
  }
  // As the device interface runs it: names, start, then the model's turn.
  void Run(TarvosVCDs& ro, DataModelManager& roModel) {
    ro.UpdateDatamodelOverrideStrings(m_apoProduct.get(), &roModel.GetCapabilitiesIntegrator());
    ro.InitializeWithCapabilities(ThreadedBidi::UPDATE_ONCE, CXString(kszVcdDevice), m_apoProduct.get(),
                                  &roModel.GetCapabilitiesIntegrator());
    // UPDATE_ONCE waits for the download at this point, so a test can check names and options as
    // soon as Run returns.
    ro.UpdateDataModel(&roModel, &roModel.GetFeatureServices(), &roModel.GetCapabilitiesIntegrator());
  }
  ordantest::LoopbackHttpServer m_oWeb;
  std::unique_ptr<TableSource> m_apoVcdSource;
};

// The page reports five modes, of which one has a class name in other letters and one repeats a
// slot. The expected numbers follow from slot and type: a CMYK mode keeps its slot's number, an
// RGB mode also appears as its slot plus 10.
TEST_F(TarvosVCDsTest, TheDevicesColourModesNameAndPruneTheReservedValues) {
  m_oWeb.SetBody("/downloadedvcds.html",
                 ColorModePage({{kszClass, "Press CMYK", "CMYK", 1},
                                {"ordancim_downloadedcolormode", "Ignored", "RGB", 4},  // other letter case
                                {kszClass, "Proof CMYK", "CMYK", 2},
                                {kszClass, "Photo RGB", "RGB", 3},
                                {kszClass, "Second of slot 3", "CMYK", 3}}));
  auto apoModel = VcdModel();
  TarvosVCDs o;
  Run(o, *apoModel);
  // The second mode of slot 3 is kept in the list; only the one with the differently written class
  // name is missing.
  ASSERT_EQ(4u, o.m_oDownloadedColorModes.size());
  EXPECT_EQ(ReservedText({1, 2, 13}), OptionsOf(*apoModel, Path({u"kvnd-color-output-correction"})));
  EXPECT_EQ(u"Press CMYK", NameOf(1));
  EXPECT_EQ(u"Proof CMYK", NameOf(2));
  // Slot 3 holds an RGB mode, so output correction offers it as 3 + 10 = 13. The first mode of the
  // slot gives the name, not "Second of slot 3".
  EXPECT_EQ(u"Photo RGB", NameOf(13));
  EXPECT_EQ(u"Photo RGB", NameOf(3));  // renamed in the RGB sources
  // Of the values 1 to 10 only the RGB slot 3 is left: 1 and 2 are CMYK and 4 to 10 have no mode.
  // The values 11 to 20 are not pruned in these features.
  const std::u16string strRgb = ReservedText({3, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
  EXPECT_EQ(strRgb, OptionsOf(*apoModel, Path({u"undefined-source-rgb-images"})));
  EXPECT_EQ(strRgb, OptionsOf(*apoModel, Path({u"undefined-source-rgb-text"})));
  for (const char16_t* psz : {u"undefined-source-cmyk-images", u"undefined-source-cmyk-text"})
    EXPECT_EQ(ReservedText({1, 2}), OptionsOf(*apoModel, Path({psz})));
  // Spot colours take modes of both types, so all three filled slots stay.
  for (const char16_t* psz : {u"undefined-spot-color-images", u"undefined-spot-color-text"})
    EXPECT_EQ(ReservedText({1, 2, 3}), OptionsOf(*apoModel, Path({psz})));

  // The settled cache carries the slots: offline, a new model keeps the names.
  ordantest::LoopbackHttpServer::Answer oDown;
  // With the page answering 503, names and options can only come from what the first object
  // cached.
  oDown.iStatus = 503;
  m_oWeb.SetAnswer("/downloadedvcds.html", oDown);
  auto apoOffline = VcdModel();
  TarvosVCDs oOffline;
  Run(oOffline, *apoOffline);
  ASSERT_EQ(4u, oOffline.m_oCachedColorModes.size());
  EXPECT_EQ(ReservedText({1, 2, 13}), OptionsOf(*apoOffline, Path({u"kvnd-color-output-correction"})));
  EXPECT_EQ(ReservedText({1, 2, 3}), OptionsOf(*apoOffline, Path({u"undefined-spot-color-images"})));
}

TEST_F(TarvosVCDsTest, ThePageAndTheCacheReadAsTheirFormsSay) {
  const struct {
    std::string strPage;
    bool fRead;
    size_t cModes;
  } kaCases[] = {
      {ColorModePage({{kszClass, "A", "CMYK", 1}, {kszClass, "B", "RGB", 2}}), true, 2},
      {ColorModePage({{kszClass, "A", "Lab", 1}}), true, 1},  // reported, type 0
      {"<?xml version=\"1.0\"?><CIM><ColorModeCount/></CIM>", true, 0},
      {"<CIM><MULTIRSP>ColorModeCount", false, 0},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.strPage);
    std::vector<TarvosVCDs::_ColorModeInfo> v;
    EXPECT_EQ(c.fRead, TarvosVCDs::ReadColorModePage(
                           ByteBuffer(reinterpret_cast<const BYTE*>(c.strPage.data()), DWORD(c.strPage.size())), v));
    EXPECT_EQ(c.cModes, v.size());
  }
  // One report over all the cases, so only the "Lab" page caused it.
  EXPECT_EQ(1u, recordedreports::CountReports(u"Invalid VCDType found: Lab"));

  TarvosVCDs o;
  o.m_oDownloadedColorModes = {{CXString(u"AB"), 1, 1, 7}};
  ByteBuffer buf;
  ASSERT_TRUE(o.ProvideCacheDataBytes(buf));
  // Read in order: the count 1 with its top bit set to mark the form with slots, the name's length
  // of 4 bytes, "AB" in two-byte units, the type 1 and the slot 7. That makes 4 + 2 + 4 + 4 + 4 =
  // 18 bytes. The length is passed because the text contains zeros.
  EXPECT_EQ(std::string("\x01\0\0\x80\x04\0A\0B\0\x01\0\0\0\x07\0\0\0", 18), biditest::Text(buf));
  ASSERT_TRUE(o.UnpackCachedDataBytes(buf));
  ASSERT_EQ(1u, o.m_oCachedColorModes.size());
  EXPECT_EQ(7, o.m_oCachedColorModes[0].iSlotIndex);
  EXPECT_EQ(1, o.m_oCachedColorModes[0].iVCDType);
  // The stored form without slots still reads, with slot 0.
  const std::string strOld("\x01\0\0\0\x04\0A\0B\0\x01\0\0\0", 14);
  ByteBuffer bufOld(reinterpret_cast<const BYTE*>(strOld.data()), DWORD(strOld.size()));
  ASSERT_TRUE(o.UnpackCachedDataBytes(bufOld));
  ASSERT_EQ(1u, o.m_oCachedColorModes.size());
  EXPECT_EQ(0, o.m_oCachedColorModes[0].iSlotIndex);
  // The cuts fall inside the slot, the type, the name's length and the count, in that order.
  for (size_t cb : {size_t(17), size_t(13), size_t(5), size_t(2)}) {
    SCOPED_TRACE(cb);
    ByteBuffer bufCut(buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(cb));
    EXPECT_FALSE(o.UnpackCachedDataBytes(bufCut));
    EXPECT_EQ(1u, o.m_oCachedColorModes.size());  // left as it was
  }
}

TEST_F(TarvosVCDsTest, GenericNamesOnlyForTarvosModelsWithTheReservedValues) {
  auto apoModel = VcdModel();
  // The name is noted instead of written out, since the test only needs to see that a product of
  // family F leaves it alone.
  const std::u16string strBefore = NameOf(6);
  MakeProduct(u"TST1", u"CONTROLLERFAMILY=F;PLATFORMVERSION=3.5;");
  {
    TarvosVCDs o;
    Run(o, *apoModel);
    EXPECT_EQ(strBefore, NameOf(6));
    EXPECT_TRUE(m_oWeb.Requests().empty());
  }
  MakeProduct(u"TST1", u"CONTROLLERFAMILY=T;PLATFORMVERSION=3.5;");
  TarvosVCDs o;
  // Only the naming step runs here. No page is read, so the generic names are not replaced by a
  // device's own.
  o.UpdateDatamodelOverrideStrings(m_apoProduct.get(), &apoModel->GetCapabilitiesIntegrator());
  EXPECT_EQ(u"Custom Color Mode 6", NameOf(6));
  // The values above 10 repeat the numbers of the first ten: 16 is named as 6 and 20 as 10.
  EXPECT_EQ(u"Custom Color Mode 6", NameOf(16));
  EXPECT_EQ(u"Custom Color Mode 10", NameOf(20));
}

}  // namespace
