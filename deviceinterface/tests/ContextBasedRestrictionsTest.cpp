// The restrictions download against the tests' HTTP server: which models
// download, the request forms, the plausibility test with the owner's
// fallback to the cache, the stored protocol preference and the cache entry's
// owner.
#include <gtest/gtest.h>

#include <string>

#include "BidiTestSupport.h"
#include "ContextBasedRestrictions.h"
#include "Identity.h"
#include "LoopbackHttpServer.h"
#include "PlatformProcess.h"
#include "User.h"
#include "XHttp.h"

namespace {

using biditest::Text;
const char16_t kszCbrDevice[] = u"192.0.2.84";
const std::string kstrCbrDocument = "<context-based-restrictions><r/></context-based-restrictions>";

class ContextBasedRestrictionsTest : public biditest::BidiTest {
 protected:
  void SetUp() override {
    BidiTest::SetUp();
    DevlinkPeers::MapAddressToLoopbackPort(kszCbrDevice, m_oWeb.Port());
    plat::SetExecutablePathForTesting(u"C:\\Program Files\\Office\\WinWord.exe");
  }
  void TearDown() override {
    plat::SetExecutablePathForTesting(nullptr);
    BidiTest::TearDown();
  }
  // Downloads once, synchronously, as the owner's Initialize does.
  void Download(ContextBasedRestrictions& ro) {
    ro.Initialize(ThreadedBidi::UPDATE_ONCE, CXString(kszCbrDevice), m_apoProduct.get(), false);
  }
  size_t RequestsTo(const std::string& krstrPath) {
    size_t c = 0;
    for (const auto& kr : m_oWeb.Requests()) c += kr.strPath == krstrPath ? 1 : 0;
    return c;
  }
  ordantest::LoopbackHttpServer m_oWeb;
};

TEST_F(ContextBasedRestrictionsTest, TheLevelOrATarvosPlatformFromThreePointSevenDownloads) {
  const struct {
    const char16_t* pszMapData;
    size_t cRequests;
  } kaCases[] = {
      {u"CBR_SUPPORT=0.9;", 1},
      {u"CBR_SUPPORT=1.2;CONTROLLERFAMILY=F;", 1},
      {u"CBR_SUPPORT=0.8;CONTROLLERFAMILY=T;PLATFORMVERSION=3.7;", 1},
      {u"CBR_SUPPORT=0.8;CONTROLLERFAMILY=T;PLATFORMVERSION=3.6;", 0},
      {u"CBR_SUPPORT=0.8;CONTROLLERFAMILY=F;PLATFORMVERSION=3.7;", 0},
      {u"CONTROLLERFAMILY=F;", 0},
  };
  m_oWeb.SetBody("/device.xml", kstrCbrDocument);
  for (const auto& c : kaCases) {
    SCOPED_TRACE(std::string(c.pszMapData, c.pszMapData + std::char_traits<char16_t>::length(c.pszMapData)));
    MakeProduct(u"TST1", c.pszMapData);
    m_oWeb.ClearRequests();
    ContextBasedRestrictions o;
    Download(o);
    EXPECT_EQ(c.cRequests, RequestsTo("/device.xml"));
    EXPECT_EQ(c.cRequests == 1, o.m_bCbrsDownloaded.load());
    EXPECT_EQ(c.cRequests == 1 ? kstrCbrDocument : "", Text(o.GetRestrictions()));
  }
}

TEST_F(ContextBasedRestrictionsTest, TheRequestNamesTheApplicationExceptForTheJobStatusMonitor) {
  const CXString csUser = User::GetUserNameW();
  std::u16string strUser(csUser.GetLpcwstr());
  XHttp::UnderscoreEncodeStringForUseAsUrlParameter(strUser);
  const std::string strEncodedUser(strUser.begin(), strUser.end());
  const std::string strQlnk = "attributes-charset=utf-8&attributes-natural-language=en-us&requesting-user-name=" +
                              strEncodedUser + "&user-name=" + strEncodedUser;
  // The monitor asks for every application by saying so; its name decides nothing.
  const struct {
    const char16_t* pszProgram;
    bool fEveryApplication;
    const char16_t* pszMapData;
    std::string strPath, strQuery;
  } kaCases[] = {
      {u"C:\\Apps\\MonDesk.exe", true, u"CBR_SUPPORT=1;Qlnk_SUPPORT=1;", "/get-context-based-restrictions", strQlnk},
      {u"C:\\Apps\\MonDesk.exe", false, u"CBR_SUPPORT=1;Qlnk_SUPPORT=1;", "/get-context-based-restrictions",
       strQlnk + "&applications=mondesk"},
      {u"C:\\Apps\\Win Word.exe", false, u"CBR_SUPPORT=1;Qlnk_SUPPORT=1;", "/get-context-based-restrictions",
       strQlnk + "&applications=winword"},
      {u"C:\\Apps\\Win Word.exe", false, u"CBR_SUPPORT=1;", "/device.xml", "&cbr=1&username=" + strEncodedUser},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.strQuery);
    plat::SetExecutablePathForTesting(c.pszProgram);
    MakeProduct(u"TST1", c.pszMapData);
    m_oWeb.SetBody(c.strPath, kstrCbrDocument);
    m_oWeb.ClearRequests();
    ContextBasedRestrictions o;
    o.AskForEveryApplication(c.fEveryApplication);
    Download(o);
    ASSERT_EQ(1u, m_oWeb.Requests().size());
    EXPECT_EQ(c.strPath, m_oWeb.Requests()[0].strPath);
    EXPECT_EQ(c.strQuery, m_oWeb.Requests()[0].strQuery);
  }
}

TEST_F(ContextBasedRestrictionsTest, AnAnswerWithoutTheMarkerIsReportedAndTheOwnerTakesTheCache) {
  MakeProduct(u"TST1", u"CBR_SUPPORT=1;");
  m_oWeb.SetBody("/device.xml", "other<b>text</b>" + kstrCbrDocument);  // the marker anywhere will do
  {
    ContextBasedRestrictions o;
    Download(o);
    EXPECT_TRUE(o.m_bCbrsDownloaded);
  }
  m_oWeb.SetBody("/device.xml", "<html>no restrictions here</html>");
  recordedreports::ClearReports();
  ContextBasedRestrictions o;
  Download(o);
  EXPECT_FALSE(o.m_bCbrsDownloaded);
  EXPECT_EQ(1u, recordedreports::CountReports(u"The CBR data from 192.0.2.84\\device.xml?&cbr=1&username="));
  EXPECT_EQ(1u, recordedreports::CountReports(u"is not empty (33 bytes), but it seems to be invalid. The expected "
                                              u"string, context-based-restrictions, is missing."));
  EXPECT_EQ("other<b>text</b>" + kstrCbrDocument, Text(o.GetRestrictions()));

  // A valid download, then an invalid one on the same object: the cache again.
  m_oWeb.SetBody("/device.xml", "<context-based-restrictions>new</context-based-restrictions>");
  HANDLE h = o.RunDownloadThread();
  WaitForSingleObject(h, INFINITE);
  CloseHandle(h);
  EXPECT_EQ("<context-based-restrictions>new</context-based-restrictions>", Text(o.GetRestrictions()));
  m_oWeb.SetBody("/device.xml", "<html/>");
  h = o.RunDownloadThread();
  WaitForSingleObject(h, INFINITE);
  CloseHandle(h);
  EXPECT_FALSE(o.m_bCbrsDownloaded);
  EXPECT_EQ("other<b>text</b>" + kstrCbrDocument, Text(o.GetRestrictions()));
}

TEST_F(ContextBasedRestrictionsTest, EveryStoredProtocolGivesOneRetrieval) {
  m_oWeb.SetBody("/device.xml", kstrCbrDocument);
  for (const char16_t* pszFamily : {u"T", u"F"}) {
    MakeProduct(u"TST1", std::u16string(u"CBR_SUPPORT=1;CONTROLLERFAMILY=") + pszFamily + u";");
    for (LONG l : {-1L, 0L, 1L, 3L, 77L}) {
      SCOPED_TRACE(l);
      User oUser(CXString(u"PrinterDriver"));
      if (l >= 0)
        oUser.StoreUserDataLongInRegistry(CXString(u"XCBRRetrievalProtocols"), CXString(kszCbrDevice), false, l, true);
      else
        oUser.DeleteUserDataInRegistry(CXString(u"XCBRRetrievalProtocols"), CXString(kszCbrDevice), true);
      m_oWeb.ClearRequests();
      ContextBasedRestrictions o;
      Download(o);
      EXPECT_EQ(1u, m_oWeb.Requests().size());
    }
  }
}

// Where the request names the application (the product's restrictions of
// applications), a cached answer is that application's alone.
TEST_F(ContextBasedRestrictionsTest, ACacheEntryBelongsToTheApplicationOfItsWholeName) {
  MakeProduct(u"TST1", u"CBR_SUPPORT=1;Qlnk_SUPPORT=1;");
  ContextBasedRestrictions o;  // winword
  o.Initialize(ThreadedBidi::UPDATE_NEVER, CXString(kszCbrDevice), m_apoProduct.get(), false);
  ASSERT_EQ(0, o.m_sApplicationName.Compare(u"winword"));
  const std::string strDocument = std::string("<context-based-restrictions>\xff\xfe\x00\x09", 32) + "</x>";
  const struct {
    std::string strEntry;
    bool fTaken;
  } kaCases[] = {
      {"winword\t" + strDocument, true},
      {"WinWord\t" + strDocument, true},
      {"winword2\t" + strDocument, false},  // this name is only a prefix of the stored one
      {"win\t" + strDocument, false},       // the stored name is a prefix of this one
      {"excel\t" + strDocument, false},
      {"winword" + strDocument, false},     // no TAB
      {"\t" + strDocument, false},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.strEntry.substr(0, 9));
    o.m_oCachedCbrs.clear();
    ByteBuffer buf(reinterpret_cast<const BYTE*>(c.strEntry.data()), DWORD(c.strEntry.size()));
    EXPECT_EQ(c.fTaken, o.UnpackCachedDataBytes(buf));
    EXPECT_EQ(c.fTaken ? strDocument : "", Text(o.m_oCachedCbrs));  // the bytes after the TAB unchanged
  }
  // And the written form reads back as it was.
  o.m_oDownloadedCbrs.assign(strDocument.begin(), strDocument.end());
  ByteBuffer bufEntry;
  ASSERT_TRUE(o.ProvideCacheDataBytes(bufEntry));
  EXPECT_EQ("winword\t" + strDocument, Text(bufEntry));
  ASSERT_TRUE(o.UnpackCachedDataBytes(bufEntry));
  EXPECT_EQ(strDocument, Text(o.m_oCachedCbrs));
}

// A product whose device gives one answer whatever the application (its
// request names none) takes the user's cached answer whichever application
// asked for it: the sheets of an application know what her job in another
// was told.
TEST_F(ContextBasedRestrictionsTest, AnAnswerGivenEveryApplicationIsCachedForEachOfThem) {
  MakeProduct(u"TST1", u"CBR_SUPPORT=1;");
  ContextBasedRestrictions o;  // winword
  o.Initialize(ThreadedBidi::UPDATE_NEVER, CXString(kszCbrDevice), m_apoProduct.get(), false);
  const std::string strDocument = "<context-based-restrictions></x>";
  for (const char* pszAsked : {"winword", "excel", "printjob"}) {
    SCOPED_TRACE(pszAsked);
    o.m_oCachedCbrs.clear();
    const std::string kstrEntry = std::string(pszAsked) + "\t" + strDocument;
    ByteBuffer buf(reinterpret_cast<const BYTE*>(kstrEntry.data()), DWORD(kstrEntry.size()));
    EXPECT_TRUE(o.UnpackCachedDataBytes(buf));
    EXPECT_EQ(strDocument, Text(o.m_oCachedCbrs));
  }
  // An entry that is none stays none.
  const std::string kstrNoTab = "winword" + strDocument;
  ByteBuffer buf(reinterpret_cast<const BYTE*>(kstrNoTab.data()), DWORD(kstrNoTab.size()));
  EXPECT_FALSE(o.UnpackCachedDataBytes(buf));
}

// A process acting for several users in turn (a service impersonating each
// client): the device answers each user for himself, and a user who takes
// the cache (as the owner does before a download) gets his own answer or
// none, never the one another user was given, whichever asked first.
TEST_F(ContextBasedRestrictionsTest, EachUserTakesOnlyHisOwnCachedRestrictions) {
  MakeProduct(u"TST1", u"CBR_SUPPORT=1;");
  const plat::Identity koLena = plat::Identity::Account(u"lena", false);
  const plat::Identity koJonas = plat::Identity::Account(u"jonas", false);
  const std::string kstrLena = "<context-based-restrictions>lena: no colour</context-based-restrictions>";
  const std::string kstrJonas = "<context-based-restrictions>jonas</context-based-restrictions>";
  auto fnDownload = [&](const plat::Identity& kro, const std::string& krstrAnswer) {
    plat::Identity::ThreadScope oAs(kro);
    m_oWeb.SetBody("/device.xml", krstrAnswer);
    ContextBasedRestrictions o;
    Download(o);
    EXPECT_EQ(krstrAnswer, Text(o.GetRestrictions()));
  };
  auto fnCached = [&](const plat::Identity& kro) {
    plat::Identity::ThreadScope oAs(kro);
    ContextBasedRestrictions o;
    o.Initialize(ThreadedBidi::UPDATE_NEVER, CXString(kszCbrDevice), m_apoProduct.get(), false);
    return Text(o.GetRestrictions());
  };
  fnDownload(koLena, kstrLena);
  EXPECT_EQ("", fnCached(koJonas));
  EXPECT_EQ(kstrLena, fnCached(koLena));
  fnDownload(koJonas, kstrJonas);
  EXPECT_EQ(kstrJonas, fnCached(koJonas));
  EXPECT_EQ(kstrLena, fnCached(koLena));
  fnDownload(koLena, kstrLena);
  EXPECT_EQ(kstrJonas, fnCached(koJonas));
}

}  // namespace
