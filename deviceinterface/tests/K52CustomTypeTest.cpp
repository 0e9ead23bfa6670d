// The custom paper type names against the tests' HTTP server: the names at
// the end of the media types in all three places, a model with the device's
// own custom types left alone, the platform rule and the cache.
#include <gtest/gtest.h>

#include <string>

#include "BidiTestSupport.h"
#include "DownloadModelTestSupport.h"
#include "K52CustomType.h"
#include "LoopbackHttpServer.h"

namespace {

using namespace dlmodel;
namespace DM = DataModelIds;
const char16_t kszTypesDevice[] = u"192.0.2.86";

// The version decides whether names are read: the tests expect them with 0.1a, while 0.1 gives a
// valid answer without names.
std::string CustomTypesAnswer(const char* pszVersion, const std::string& krstrTypes) {
  return std::string("<?xml version=\"1.0\"?><device><customPaperTypes><version>") + pszVersion +
         "</version><printer>" + krstrTypes + "</printer></customPaperTypes></device>";
}
std::string TypeNamed(const char* psz) { return std::string("<customPaperType><name>") + psz + "</name></customPaperType>"; }

class K52CustomTypeTest : public biditest::BidiTest {
 protected:
  void SetUp() override {
    BidiTest::SetUp();
    DevlinkPeers::MapAddressToLoopbackPort(kszTypesDevice, m_oWeb.Port());
    MakeProduct(u"TST1", u"CONTROLLERFAMILY=T;PLATFORMVERSION=3.5;");
  }
  // Puts the same types in all three places; rows with no options are the collections around them.
  // The model gets a raw pointer to m_apoTypesSource, which a further call replaces, so the tests
  // let one model go before they build the next.
  std::unique_ptr<DataModelManager> TypesModel(std::vector<const char16_t*> vTypes) {
    m_apoTypesSource = std::make_unique<TableSource>(std::vector<FeatureRow>{
        {{u"media-col", u"media-type"}, vTypes},
        {{u"kvnd-effective-col"}, {}},
        {{u"kvnd-effective-col", u"media-col"}, {}},
        {{u"kvnd-effective-col", u"media-col", u"media-type"}, vTypes},
        {{u"input-trays-col"}, {}},
        {{u"input-trays-col", u"media-col"}, {}},
        {{u"input-trays-col", u"media-col", u"media-type"}, vTypes},
    });
    auto apo = std::make_unique<DataModelManager>(DM::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), m_oLoader, nullptr,
                                                  false, false);
    std::vector<DataSource*> vpo{&m_oSource, m_apoTypesSource.get()};
    apo->PopulateFromSourceData(vpo, false);
    return apo;
  }
  // With UPDATE_ONCE the download and the model's update are done when this returns; the tests
  // read the requests and types straight afterwards, without pumping.
  void Run(K52CustomType& ro, DataModelManager& roModel) {
    ro.InitializeWithDataModel(ThreadedBidi::UPDATE_ONCE, CXString(kszTypesDevice), m_apoProduct.get(), &roModel,
                               &roModel.GetFeatureServices(), &roModel.GetCapabilitiesIntegrator());
  }
  // The values come joined by spaces, so a name with a space looks like two: "stationery
  // transparency custom1 Letterhead Blue custom7" is five values.
  static std::u16string TypesIn(DataModelManager& ro, std::initializer_list<const char16_t*> il) {
    return OptionsOf(ro, Path(il));
  }
  ordantest::LoopbackHttpServer m_oWeb;
  std::unique_ptr<TableSource> m_apoTypesSource;
};

TEST_F(K52CustomTypeTest, TheNamesEndTheMediaTypesInAllThreePlaces) {
  m_oWeb.SetBody("/device.xml", CustomTypesAnswer("0.1a", TypeNamed("Custom Type 1") + TypeNamed("Letterhead Blue") +
                                                              "<other><name>x</name></other>" + TypeNamed("Custom Type 7")));
  // custom2 and custom5 are not in the answer and must go. "Custom Type 1" and "Custom Type 7"
  // become the known values custom1 and custom7, "Letterhead Blue" is added under its own name,
  // and the element called other is passed over.
  auto apoModel = TypesModel({u"stationery", u"custom2", u"transparency", u"custom5"});
  K52CustomType o;
  Run(o, *apoModel);
  ASSERT_EQ(1u, m_oWeb.Requests().size());
  EXPECT_EQ("custompapertypes=1", m_oWeb.Requests()[0].strQuery);
  for (auto il : {std::initializer_list<const char16_t*>{u"media-col", u"media-type"},
                  {u"kvnd-effective-col", u"media-col", u"media-type"},
                  {u"input-trays-col", u"media-col", u"media-type"}}) {
    EXPECT_EQ(u"stationery transparency custom1 Letterhead Blue custom7", TypesIn(*apoModel, il));
  }
  const ValueId oRunTime(F(u"media-type"), CXString(u"Letterhead Blue"));
  // A name that is not one of the numbered types gets an enum from the run-time range, and its
  // display text is the name itself.
  EXPECT_GE(oRunTime.GetValueEnum(), DM::VAL_FIRST_DYNAMIC_ENUM_VALUE);
  EXPECT_EQ(0, oRunTime.GetDisplayString().Compare(u"Letterhead Blue"));

  // Again with other names: the earlier run-time value and custom values go.
  m_oWeb.SetBody("/device.xml", CustomTypesAnswer("0.1a", TypeNamed("Custom Type 3") + TypeNamed("Glossy Red")));
  K52CustomType oAgain;
  Run(oAgain, *apoModel);
  EXPECT_EQ(u"stationery transparency custom3 Glossy Red", TypesIn(*apoModel, {u"media-col", u"media-type"}));
}

TEST_F(K52CustomTypeTest, AModelWithTheDevicesOwnCustomTypesIsLeftAlone) {
  m_oWeb.SetBody("/device.xml", CustomTypesAnswer("0.1a", TypeNamed("Custom Type 1")));
  // The value custom-media-type-3 marks a device with custom types of its own. It protects the
  // whole list: custom2, which the test above sees removed, stays here. The request is still sent;
  // just the model is left alone.
  auto apoModel = TypesModel({u"stationery", u"custom-media-type-3", u"custom2"});
  K52CustomType o;
  Run(o, *apoModel);
  EXPECT_EQ(1u, m_oWeb.Requests().size());
  EXPECT_EQ(u"stationery custom-media-type-3 custom2", TypesIn(*apoModel, {u"media-col", u"media-type"}));
}

// The range starts at 3.5 and the table shows no upper end: 4.0 downloads too, unlike the colour
// permission, which ends at 3.6.
TEST_F(K52CustomTypeTest, OnlyTarvosFromPlatformThreePointFiveDownloads) {
  m_oWeb.SetBody("/device.xml", CustomTypesAnswer("0.1a", TypeNamed("Custom Type 1")));
  const struct {
    const char16_t* pszMapData;
    size_t cRequests;
  } kaCases[] = {{u"CONTROLLERFAMILY=T;PLATFORMVERSION=3.4;", 0},
                 {u"CONTROLLERFAMILY=F;PLATFORMVERSION=3.5;", 0},
                 {u"CONTROLLERFAMILY=T;PLATFORMVERSION=3.5;", 1},
                 {u"CONTROLLERFAMILY=T;PLATFORMVERSION=4.0;", 1}};
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.cRequests);
    MakeProduct(u"TST1", c.pszMapData);
    // One server serves all rounds, so its record is emptied for the count to be that of this
    // round.
    m_oWeb.ClearRequests();
    auto apoModel = TypesModel({u"stationery"});
    K52CustomType o;
    Run(o, *apoModel);
    EXPECT_EQ(c.cRequests, m_oWeb.Requests().size());
  }
}

TEST_F(K52CustomTypeTest, TheAnswerAndTheCacheReadAsTheirLayoutsSay) {
  const struct {
    std::string strAnswer;
    // Tells whether the document counts as an answer, apart from how many names it yields. The row
    // without a customPaperTypes element is the one that does not count; the broken text that
    // starts with that element does, with no names.
    bool fAnswer;
    size_t cNames;
  } kaCases[] = {
      {CustomTypesAnswer("0.1a", TypeNamed("A") + TypeNamed("B")), true, 2},
      {CustomTypesAnswer("0.1", TypeNamed("A")), true, 0},  // counts, with no names
      {"<device><printer>" + TypeNamed("A") + "</printer></device>", false, 0},
      {CustomTypesAnswer("0.1a", "<customPaperType><label>A</label></customPaperType>"), true, 0},
      {"<customPaperTypes> broken", true, 0},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.strAnswer);
    std::vector<CXString> v;
    EXPECT_EQ(c.fAnswer, K52CustomType::ReadCustomTypesAnswer(
                             ByteBuffer(reinterpret_cast<const BYTE*>(c.strAnswer.data()), DWORD(c.strAnswer.size())), v));
    EXPECT_EQ(c.cNames, v.size());
  }
  K52CustomType o;
  o.m_lstDownloadedTypes = {CXString(u"Custom Type 2"), CXString(u"Bl\u00e4u")};
  ByteBuffer buf;
  ASSERT_TRUE(o.ProvideCacheDataBytes(buf));
  // A four-byte count, then for each name a two-byte length in bytes and its UTF-16 characters
  // without a terminator, low bytes first. "Custom Type 2" has 13 characters, so 26 bytes (1a),
  // and the second name 4, so 8 bytes: 4 + 2 + 26 + 2 + 8 = 42.
  EXPECT_EQ(std::string("\x02\0\0\0\x1a\0C\0u\0s\0t\0o\0m\0 \0T\0y\0p\0e\0 \x00\x32\0\x08\0B\0l\0\xe4\0u\0", 42), biditest::Text(buf));
  // The first name ends at byte 32. All 42 bytes give two names, 41 cut the second and give one,
  // 31 cut the first and give none, and 4 hold just the count. A cut buffer still returns true; an
  // empty one returns false.
  for (size_t cb : {buf.size(), buf.size() - 1, size_t(31), size_t(4)}) {
    SCOPED_TRACE(cb);
    ByteBuffer bufCut(buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(cb));
    o.m_lstCachedTypes = {CXString(u"old")};
    EXPECT_TRUE(o.UnpackCachedDataBytes(bufCut));
    EXPECT_EQ(cb == buf.size() ? 2u : cb >= 32 ? 1u : 0u, o.m_lstCachedTypes.size());  // replaced, complete names only
  }
  ByteBuffer bufEmpty;
  EXPECT_FALSE(o.UnpackCachedDataBytes(bufEmpty));
}

TEST_F(K52CustomTypeTest, TheCachedNamesStayWhenTheDeviceCannotBeReached) {
  m_oWeb.SetBody("/device.xml", CustomTypesAnswer("0.1a", TypeNamed("Letterhead Blue")));
  {
    // The first object and model end with this block, so what the second run knows of the name has
    // to come from the cache.
    auto apoModel = TypesModel({u"stationery"});
    K52CustomType o;
    Run(o, *apoModel);
  }
  m_oWeb.SetBody("/device.xml", "");
  ordantest::LoopbackHttpServer::Answer oDown;
  oDown.iStatus = 503;
  m_oWeb.SetAnswer("/device.xml", oDown);
  // Built with stationery alone, so the added name cannot have been in the model beforehand.
  auto apoModel = TypesModel({u"stationery"});
  K52CustomType o;
  Run(o, *apoModel);
  EXPECT_EQ(u"stationery Letterhead Blue", TypesIn(*apoModel, {u"media-col", u"media-type"}));
}

}  // namespace
