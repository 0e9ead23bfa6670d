// Re-spooling a redirected booklet or Fennick N-up job in its spool file:
// the parameters from the job's PDEV items and settings, one rename over the
// spool file, and a refused job left as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "AttributeBytesBooleanValue.h"
#include "AttributeBytesIntegerValue.h"
#include "DataModelIds.h"
#include "BookletTestJobs.h"
#include "OrdanPsBookletVerticalFeature.h"
#include "PersistentAttributes.h"
#include "RenBaseRulesTestSupport.h"

namespace {

using namespace booklettest;
using renrulestest::RenBaseRulesTest;

class BookletRespoolTest : public RenBaseRulesTest {
 protected:
  void SetUp() override {
    RenBaseRulesTest::SetUp();
    m_hModule = BookletTestProcsetModule(u"C:\\respool\\inkpath.res");
    ASSERT_NE(m_hModule, nullptr);
    m_oPublic.Get()->dmDuplex = 2;
    m_oPublic.Get()->dmPaperSize = 9;
  }
  void TearDown() override {
    if (m_hModule != nullptr) FreeLibrary(m_hModule);
    RenBaseRulesTest::TearDown();
  }
  HRESULT Respool(const std::string& krJob) {
    BookletTestWrite(Spool(), krJob);
    m_apoPrivate->SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), m_oPrivateList);
    OrdanPsBookletVerticalFeature::JobRecord oJob;
    oJob.pPdev = &m_oPdev;
    oJob.pfNoJobId = &m_fNoJobId;
    oJob.hPrinter = m_hPrinter;
    oJob.pDevmode = m_apoPrivate.get();
    oJob.hModule = m_hModule;
    return OrdanPsBookletVerticalFeature::PostProcessAndRespoolPSAdvLayoutJob(*m_apoProduct, oJob,
                                                                             CXString(u"C:\\respool\\job.spl"));
  }
  std::string Spool() const { return plat::ToHostPath(u"C:\\respool\\job.spl"); }
  size_t TemporaryFiles() const {
    size_t n = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(m_oRoot.Root()))
      if (e.is_regular_file() && e.path().filename().string().rfind("RVK", 0) == 0) ++n;
    return n;
  }

  HMODULE m_hModule = nullptr;
  bool m_fNoJobId = false;
};

TEST_F(BookletRespoolTest, AJobAskingForNeitherIsLeftAlone) {
  const std::string strJob = BookletTestJob(3);
  EXPECT_EQ(E_NOTIMPL, Respool(strJob));
  EXPECT_EQ(strJob, BookletTestRead(Spool()));
}

TEST_F(BookletRespoolTest, ABookletJobIsRewrittenInPlace) {
  m_oPdev.SetLongItem(8, 1);
  PrivateOption(813, DataModelIds::VAL_MARGINS_NONE);  // no margins
  Private(DataModelIds::FEAT_BOOKLET_GUTTER_DIMENSION_X,
          AttributeBytesIntegerValue(10000));  // 10 mm gutter
  m_fNoJobId = true;
  EXPECT_EQ(S_OK, Respool(BookletTestJob(5)));
  const std::string strOut = BookletTestRead(Spool());
  EXPECT_EQ((std::vector<int>{0, 1, 2, 0, 0, 3, 4, 5}), BookletTestSlots(strOut));
  // Copies, collate, duplex left to the job, the document's sheet, standard
  // size, no margins, the gutter, no outlines, the sheet turned.
  EXPECT_NE(strOut.find("1 0 0 595 842 0 0 0 28 0 true false 2 JQXDBMi"), std::string::npos) << strOut.substr(0, 4000);
  EXPECT_EQ(strOut.size() - 27, strOut.rfind("\x1b%-12345X@PJL EOJ\r\x1b%-12345X"));
  EXPECT_FALSE(m_fNoJobId);
  EXPECT_EQ(0u, TemporaryFiles());
}

TEST_F(BookletRespoolTest, AJobAlreadyHoldingTheProcsetFailsAndStays) {
  m_oPdev.SetLongItem(8, 1);
  m_fNoJobId = true;
  const std::string strJob = BookletTestJob(4, "%%ODQ JQXDBMIncluded\n");
  EXPECT_EQ(E_FAIL, Respool(strJob));
  EXPECT_EQ(strJob, BookletTestRead(Spool()));
  EXPECT_TRUE(m_fNoJobId);
  EXPECT_EQ(0u, TemporaryFiles());
}

TEST_F(BookletRespoolTest, FennickNupIsUndoneBelowItsThreshold) {
  struct Case {
    LONG lFennick;
    short sDuplex;
    int iPages;
    bool fUndone;
  } kCases[] = {{1, 1, 1, true}, {1, 1, 2, false}, {2, 2, 4, true}, {2, 2, 5, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.iPages);
    m_oPdev.SetLongItem(32, c.lFennick);
    m_oPublic.Get()->dmDuplex = c.sDuplex;
    // The driver's orientation comment comes before the pages; an undone
    // 2-up turns it back.
    ASSERT_EQ(S_OK, Respool(BookletTestJob(c.iPages, "%%ViewingOrientation: 1 0 0 1\n")));
    const std::string strOut = BookletTestRead(Spool());
    EXPECT_EQ(c.fUndone && c.lFennick == 1, strOut.find("%%ViewingOrientation: 0 1 -1 0\r\n") != std::string::npos);
    EXPECT_EQ(c.fUndone, strOut.find("/ordan$FennickNupUndone true def") != std::string::npos);
    EXPECT_EQ(!c.fUndone, strOut.find("/ordan$FennickNupUndone false def") != std::string::npos);
    EXPECT_EQ(std::string::npos, strOut.find("JQXDBMIncluded"));
    std::vector<int> vOrder;
    for (int i = 1; i <= c.iPages; ++i) vOrder.push_back(i);
    EXPECT_EQ(vOrder, BookletTestShownPages(strOut));
  }
}

// The job's sides and copies are its settings' (item 1): a DEVMODE whose
// public dmDuplex or dmCopies say otherwise (one that has not been through
// the model) re-spools byte for byte as the one that agrees. Where the
// plug-in makes the collated copies itself the module makes one.
TEST_F(BookletRespoolTest, TheSidesAndTheCopiesAreTheJobsSettingsWhateverThePublicFieldsSay) {
  namespace DM = DataModelIds;
  struct Case {
    const char* pszName;
    LONG lBooklet, lFennick;
    int iPages;
    LONG lSides;
    short sDuplex, sOtherDuplex;  // the settings' sides as dmDuplex, and a disagreeing one
    LONG lCopies;
    bool fDriverCollatingProduct, fPluginCollates;
    const char* pszExpected;
    std::vector<int> vShown;  // empty: not checked
  } kCases[] = {
      {"booklet", 1, 0, 5, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE, 2, 1, 3, false, false, "3 0 0 595 842 0 0 0 28 0 true false 2 JQXDBMi", {}},
      {"Fennick 2-up, one-sided", 0, 1, 2, DM::VAL_SIDES_ONE_SIDED, 1, 2, 1, false, false,
       "/ordan$FennickNupUndone false def", {1, 2}},
      {"Fennick 4-up, long edge", 0, 2, 4, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE, 2, 1, 1, false, false,
       "/ordan$FennickNupUndone true def", {1, 2, 3, 4}},
      {"the module collates", 0, 1, 3, DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE, 3, 1, 2, true, false,
       "/ordan$FennickNupUndone false def", {1, 2, 3, 1, 2, 3}},
      {"the plug-in collates", 0, 1, 3, DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE, 3, 1, 2, true, true,
       "/ordan$FennickNupUndone false def", {1, 2, 3}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszName);
    UseProduct(c.fDriverCollatingProduct ? u"FAMPATH=QXX1;CONTROLLERFAMILY=T;MODELREQDRVCOLLATE=YES;"
                                         : u"FAMPATH=QXX1;CONTROLLERFAMILY=T;");
    m_oPrivateList = AttributeBytesIndexedList();
    PrivateOption(813, DataModelIds::VAL_MARGINS_NONE);  // no margins
    Private(DataModelIds::FEAT_BOOKLET_GUTTER_DIMENSION_X, AttributeBytesIntegerValue(10000));
    PrivateOption(DM::FEAT_JOB_TYPE, DM::VAL_JOB_TYPE_NORMAL_PRINT);
    PrivateOption(DM::FEAT_SIDES, c.lSides);
    Private(DM::FEAT_MS_COPIES, AttributeBytesIntegerValue(c.lCopies));
    m_oPdev.SetLongItem(8, c.lBooklet);
    m_oPdev.SetLongItem(32, c.lFennick);
    m_oPdev.m_fDriverCollation = c.fPluginCollates;
    std::string strAgreeing;
    for (unsigned uDisagree = 0; uDisagree < 4; ++uDisagree) {
      SCOPED_TRACE(uDisagree == 0 ? "agreeing" : uDisagree == 1 ? "dmDuplex disagrees" : uDisagree == 2 ? "dmCopies disagrees" : "both disagree");
      m_oPublic.Get()->dmDuplex = (uDisagree & 1) != 0 ? c.sOtherDuplex : c.sDuplex;
      m_oPublic.Get()->dmCopies = (uDisagree & 2) != 0 ? short(c.lCopies == 1 ? 4 : 1) : short(c.lCopies);
      ASSERT_EQ(S_OK, Respool(BookletTestJob(c.iPages)));
      const std::string strOut = BookletTestRead(Spool());
      if (uDisagree == 0) {
        strAgreeing = strOut;
        EXPECT_NE(std::string::npos, strOut.find(c.pszExpected)) << strOut.substr(0, 4000);
        if (!c.vShown.empty()) {
          EXPECT_EQ(c.vShown, BookletTestShownPages(strOut));
        }
      } else {
        EXPECT_EQ(strAgreeing, strOut);
      }
    }
  }
}

// A booklet's copies are counted once: a ticket job's count is the ticket's
// (its set-up makes one copy), so the booklet leaves the device's count as
// the set-up made it; where the module writes the copies out itself the
// device makes each once; a job without a ticket asks the device for them.
TEST_F(BookletRespoolTest, ABookletsCopiesAreCountedOnce) {
  namespace DM = DataModelIds;
  const struct {
    const char* pszName;
    bool fTicket, fModuleCollates;
    const char* pszInit;
    size_t cSequences;
  } kCases[] = {
      {"a ticket job", true, false, "0 0 0 595 842 0 0 0 28 0 true false 2 JQXDBMi", 1},
      {"no ticket", false, false, "3 0 0 595 842 0 0 0 28 0 true false 2 JQXDBMi", 1},
      {"a ticket job the module collates", true, true, "1 0 0 595 842 0 0 0 28 0 true false 2 JQXDBMi", 3},
      {"the module collates", false, true, "1 0 0 595 842 0 0 0 28 0 true false 2 JQXDBMi", 3},
  };
  for (const auto& krCase : kCases) {
    SCOPED_TRACE(krCase.pszName);
    UseProduct(krCase.fModuleCollates ? u"FAMPATH=QXX1;CONTROLLERFAMILY=T;MODELREQDRVCOLLATE=YES;"
                                      : u"FAMPATH=QXX1;CONTROLLERFAMILY=T;");
    m_oPrivateList = AttributeBytesIndexedList();
    PrivateOption(813, DM::VAL_MARGINS_NONE);
    Private(DM::FEAT_BOOKLET_GUTTER_DIMENSION_X, AttributeBytesIntegerValue(10000));
    PrivateOption(DM::FEAT_JOB_TYPE, DM::VAL_JOB_TYPE_NORMAL_PRINT);
    PrivateOption(DM::FEAT_SIDES, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE);
    Private(DM::FEAT_MS_COPIES, AttributeBytesIntegerValue(3));
    Private(DM::FEAT_PRINT_Jtkf, AttributeBytesBooleanValue(krCase.fTicket));
    m_oPublic.Get()->dmCopies = 3;
    m_oPdev.SetLongItem(8, 1);
    m_oPdev.m_fDriverCollation = false;
    ASSERT_EQ(S_OK, Respool(BookletTestJob(2)));
    const std::string strOut = BookletTestRead(Spool());
    EXPECT_NE(std::string::npos, strOut.find(krCase.pszInit)) << strOut.substr(0, 4000);
    std::vector<int> vSlots;
    for (size_t i = 0; i < krCase.cSequences; ++i) vSlots.insert(vSlots.end(), {0, 1, 2, 0});
    EXPECT_EQ(vSlots, BookletTestSlots(strOut));
  }
}

}  // namespace
