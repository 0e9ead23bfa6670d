#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <thread>

#include "../../utilities/textresources/tests/TextResourceTestSupport.h"
#include "ByteBuffer.h"
#include "Identity.h"
#include "PlatformPath.h"
#include "PlatformProcess.h"
#include "ProductCabTestSupport.h"
#include "ProductData.h"
#include "Spooler.h"
#include "SpoolerFaultSeam.h"

using pdtest::Exists;
using pdtest::MakeCab;
using pdtest::WriteFile;
using texttest::CheckReports;

namespace {

std::string Text(const ByteBuffer& krbuf) { return std::string(krbuf.begin(), krbuf.end()); }

// A printer of the sample model whose product CAB holds the models, the PDL
// command file and nothing named "PMM".
class ProductDataLoadFileTest : public pdtest::ProductCabTest {
 protected:
  void SetUp() override {
    ProductCabTest::SetUp();
    WriteFile(ProductCabPath(), MakeCab({{"V5.0\\TST\\models.map", pdtest::ModelsMap()},
                                         {"V5.0\\TST\\pdl.xml", "pdl bytes"}}));
    m_h = AddPrinter(u"P1");
    m_oProduct.Initialize(m_h, CXString(u"Ordan Test 1"), ProductData::MT_MODEL_NAME, CXString());
    ASSERT_TRUE(m_oProduct.IsValidated());  // the first validation unpacked the CAB
    ASSERT_TRUE(Exists(PublicFolder() + u"\\TST\\pdl.xml"));
    SpoolerSeamReset();
  }
  // How many spooler reads of the driver one unpacking makes.
  DWORD UnpackingCost() {
    SpoolerSeamReset();
    m_oProduct.UnpackProductCabFile(0, CXString(), CXString(), true);
    const DWORD dwCost = SpoolerSeamCallCount("GetPrinterDriverW");
    SpoolerSeamReset();
    return dwCost;
  }
  HANDLE m_h = nullptr;
  ProductData m_oProduct;
};

}  // namespace

TEST_F(ProductDataLoadFileTest, AMissingFileIsUnpackedOnceAndReportedWhenStillMissing) {
  const DWORD dwCost = UnpackingCost();
  ASSERT_GT(dwCost, 0u);
  const struct {
    ProductData::InfoType eType;
    bool fDeleteFirst;
    bool fResult;
    DWORD dwUnpackings;
    const char* pszBytes;
    const char16_t* pszReport;
  } kaCases[] = {
      {ProductData::PD_AUTO, false, false, 0, "", nullptr},  // no key: no unpacking
      {ProductData::PD_PDL, false, true, 0, "pdl bytes", nullptr},
      {ProductData::PD_PDL, true, true, 1, "pdl bytes", nullptr},
      {ProductData::PD_PMM, false, false, 1, "",
       u"Unable to extract PMM file, even though it is present in the MAP file"},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(static_cast<int>(c.eType));
    if (c.fDeleteFirst) std::filesystem::remove(plat::ToHostPath((PublicFolder() + u"\\TST\\pdl.xml").GetLpcwstr()));
    SpoolerSeamReset();
    CheckReports oReports;
    ByteBuffer buf;
    EXPECT_EQ(m_oProduct.LoadFile(c.eType, buf), c.fResult);
    EXPECT_EQ(Text(buf), c.pszBytes);
    EXPECT_EQ(SpoolerSeamCallCount("GetPrinterDriverW"), c.dwUnpackings * dwCost);
    EXPECT_EQ(oReports.Count(), c.pszReport != nullptr ? 1 : 0);
    if (c.pszReport != nullptr) {
      EXPECT_TRUE(oReports.Contains(c.pszReport));
    }
  }
}

TEST_F(ProductDataLoadFileTest, InsideTheSpoolerTheClientTokenIsBackAfterwardsAlsoWhenTheReadFails) {
  // A folder where the finisher database belongs: it opens but cannot be read.
  std::filesystem::create_directories(plat::ToHostPath((PublicFolder() + u"\\TST\\finisher.xml").GetLpcwstr()));
  plat::SetProcessKind(plat::ProcessKind::Spooler);
  const plat::Identity oClient = plat::Identity::Account(u"print-client", false);
  for (ProductData::InfoType eType : {ProductData::PD_PDL, ProductData::PD_FINISHER_DATABASE}) {
    SCOPED_TRACE(static_cast<int>(eType));
    plat::Identity::SetThread(oClient);
    ByteBuffer buf;
    EXPECT_EQ(m_oProduct.LoadFile(eType, buf), eType == ProductData::PD_PDL);
    EXPECT_EQ(plat::Identity::Current().Sid(), oClient.Sid());
    plat::Identity::RevertThread();
  }
}

TEST_F(ProductDataLoadFileTest, AFileReachedThroughALinkIsNotRead) {
  WriteFile(CXString(u"C:\\Secret\\s.txt"), "secret");
  WriteFile(CXString(u"C:\\Secret\\pdl.xml"), "secret");
  WriteFile(PublicFolder() + u"\\TST\\copy.xml", "pdl bytes");
  const std::string strFile = plat::ToHostPath((PublicFolder() + u"\\TST\\pdl.xml").GetLpcwstr());
  const std::string strFolder = plat::ToHostPath((PublicFolder() + u"\\TST").GetLpcwstr());
  const struct {
    const char* pszWhat;
    std::function<void()> fnMake;
  } kaCases[] = {
      {"the file is a link out of the product folder",
       [&] { std::filesystem::create_symlink(plat::ToHostPath(u"C:\\Secret\\s.txt"), strFile); }},
      {"the file is a link to another file of the product folder",
       [&] { std::filesystem::create_symlink(strFolder + "/copy.xml", strFile); }},
      {"a folder on the way is a link out of the product folder", [&] {
         std::filesystem::rename(strFolder, strFolder + ".real");
         std::filesystem::create_directory_symlink(plat::ToHostPath(u"C:\\Secret"), strFolder);
       }},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    std::filesystem::remove(strFile);
    c.fnMake();
    CheckReports oReports;
    ByteBuffer buf;
    EXPECT_FALSE(m_oProduct.LoadFile(ProductData::PD_PDL, buf));
    EXPECT_TRUE(buf.empty());
    EXPECT_EQ(oReports.Count(), 1);
  }
}

TEST_F(ProductDataLoadFileTest, AFolderSwappedForALinkMeanwhileIsNeverReadThrough) {
  // The model's folder and a link to a folder outside change places over
  // and over while the file is read: what is read is the product's file or
  // nothing.
  WriteFile(CXString(u"C:\\Secret\\pdl.xml"), "secret");
  const std::string strFolder = plat::ToHostPath((PublicFolder() + u"\\TST").GetLpcwstr());
  std::filesystem::create_directory_symlink(plat::ToHostPath(u"C:\\Secret"), strFolder + "-link");
  std::atomic<bool> fStop{false};
  std::thread oSwapper([&] {
    while (!fStop.load()) renameat2(AT_FDCWD, strFolder.c_str(), AT_FDCWD, (strFolder + "-link").c_str(), RENAME_EXCHANGE);
  });
  std::string strOther;
  {
    CheckReports oReports;
    for (int i = 0; i < 3000 && strOther.empty(); ++i) {
      ByteBuffer buf;
      if (m_oProduct.LoadFile(ProductData::PD_PDL, buf) && Text(buf) != "pdl bytes") strOther = Text(buf);
    }
  }
  fStop = true;
  oSwapper.join();
  EXPECT_EQ(strOther, "");
}

TEST_F(ProductDataLoadFileTest, AnObjectInitializedAgainOnOneThreadAnswersWholeOnAnother) {
  // A job's device interface validates its product again on its own thread
  // while the job reads the product's values and files: each answer is the
  // model's, from before or after, never none.
  std::atomic<bool> fStop{false};
  std::thread oInitializer([&] {
    while (!fStop.load()) m_oProduct.Initialize(m_h, CXString(u"Ordan Test 1"), ProductData::MT_MODEL_NAME, CXString());
  });
  int cWrong = 0;
  std::string strWrong;
  for (int i = 0; i < 3000; ++i) {
    const bool kfValidated = m_oProduct.IsValidated();
    const CXString kcsLanguage = m_oProduct.GetInfo(CXString(u"PRINTERLANG"));
    ByteBuffer buf;
    const bool kfLoaded = m_oProduct.LoadFile(ProductData::PD_PDL, buf);
    if (!kfValidated || kcsLanguage.Compare(u"PScript") != 0 || !kfLoaded || Text(buf) != "pdl bytes") {
      ++cWrong;
      strWrong = "validated " + std::to_string(kfValidated) + ", language of " +
                 std::to_string(kcsLanguage.GetLength()) + " characters, file loaded " + std::to_string(kfLoaded) +
                 ": " + Text(buf);
    }
  }
  fStop = true;
  oInitializer.join();
  EXPECT_EQ(cWrong, 0) << strWrong;
}
