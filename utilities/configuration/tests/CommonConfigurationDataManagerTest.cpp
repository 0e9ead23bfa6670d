/*
 * Drives the configuration manager from an administrator's file and from defaults stored per
 * queue, and compares the resulting records as text. Saved defaults decide which features appear,
 * and the administrator's enforced settings replace their values; without readable defaults the
 * administrator's records are used directly. The remaining tests cover damaged stored data, the
 * marking of records by origin, the new-data flags and the handover of the storage object between
 * managers. Many steps use a fresh manager, so what they see must come from storage and not from
 * an earlier object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommonConfigurationDataManager.h"
#include "ConfigurationManagerTestSupport.h"
#include "LowRightsStorage.h"

using namespace configtest;

namespace {

using CommonConfigurationDataManagerTest = ConfigurationManagerTest;

// The administrator's file as the Rvl edition sees it: the model and queue
// are both "Ordan Roamline Driver".
const char kAdministrator[] =
    "<ConfigurationPolicy>"
    "<Feature Name=\"Duplex\"><Model Name=\"Ordan Roamline*\">"
    "<Setting Name=\"LongEdge\" Behavior=\"EnforcedSetting\"/></Model></Feature>"
    "<Feature Name=\"Color\"><Queue Name=\"*\"><Setting Name=\"Color\"/></Queue></Feature>"
    "<Feature Name=\"Staple\"><Model Name=\"*\"><Setting Name=\"TopLeft\" Behavior=\"EnforcedSetting\"/></Model>"
    "</Feature>"
    "<Feature Name=\"Punch\"><Queue Name=\"Floor2-Color\"><Setting Name=\"2Holes\" Behavior=\"EnforcedSetting\"/>"
    "</Queue></Feature>"
    "</ConfigurationPolicy>";

// Builds a new manager for each call, so saved defaults can only reach it through storage. It also
// checks that each record is marked as not belonging to the common configuration.
std::vector<ConfigDataStruct> Rvl(bool* pfResult) {
  CommonConfigurationDataManager oManager;
  std::vector<ConfigDataStruct> v;
  *pfResult = oManager.GetRvlConfigurationSettings1(v, CXString("Floor2-Color"));
  for (const ConfigDataStruct& r : v) EXPECT_FALSE(r.isCommonConfiguration);
  return v;
}

}  // namespace

TEST_F(CommonConfigurationDataManagerTest, RvlDefaultsTakeOnlyWhatTheAdministratorEnforces) {
  WriteConfiguration(kAdministrator);
  const CXString csQueue(kQueue);
  bool fResult = false;

  // No saved defaults: the administrator's records as they are.
  EXPECT_EQ("Duplex=LongEdge/EnforcedSetting;Color=Color/Default;Staple=TopLeft/EnforcedSetting;",
            DescribeRecords(Rvl(&fResult)));
  EXPECT_TRUE(fResult);
  // Reading the settings does not raise the flag; saving defaults does, as the next steps show.
  EXPECT_FALSE(CommonConfigurationDataManager().IsNewRvlConfigurationDataAvailable(m_hPrinter, csQueue));

  // Chosen so that each feature takes another path. Duplex is enforced and becomes LongEdge, while
  // Color has only Default behaviour and stays Gray. Punch stays Off because its rule names a
  // queue the Rvl edition does not see. Staple is enforced but missing here, so it is not added.
  const std::vector<ConfigDataStruct> vDefaults = {
      ConfigDataStruct(CXString(u"Duplex"), CXString(u"None"), CXString(u"Default")),
      ConfigDataStruct(CXString(u"Color"), CXString(u"Gray"), CXString(u"Default")),
      ConfigDataStruct(CXString(u"Punch"), CXString(u"Off"), CXString(u"Default")),
  };
  CommonConfigurationDataManager().PersistRvlDefaultsData(vDefaults, csQueue);
  EXPECT_TRUE(CommonConfigurationDataManager().IsNewRvlConfigurationDataAvailable(m_hPrinter, csQueue));
  std::vector<ConfigDataStruct> vRead;
  EXPECT_TRUE(CommonConfigurationDataManager().GetRvlDefaultsData(vRead, csQueue));
  EXPECT_EQ("Duplex=None/Default;Color=Gray/Default;Punch=Off/Default;", DescribeRecords(vRead));

  // Enforced settings override, other behaviours and features the defaults
  // lack do not.
  EXPECT_EQ("Duplex=LongEdge/EnforcedSetting;Color=Gray/Default;Punch=Off/Default;", DescribeRecords(Rvl(&fResult)));
  EXPECT_TRUE(fResult);

  CommonConfigurationDataManager().ResetRvlConfigurationDataAvailableFlag(csQueue);
  // The flag is down again, so the next time it reads true the cause must be the saving of the
  // empty list.
  EXPECT_FALSE(CommonConfigurationDataManager().IsNewRvlConfigurationDataAvailable(m_hPrinter, csQueue));

  // Empty defaults are stored (and raise the flag) but read as none.
  CommonConfigurationDataManager().PersistRvlDefaultsData({}, csQueue);
  EXPECT_TRUE(CommonConfigurationDataManager().IsNewRvlConfigurationDataAvailable(m_hPrinter, csQueue));
  // Cleared so that the emptiness checked below is the result of this read and not of the earlier
  // one.
  vRead.clear();
  EXPECT_FALSE(CommonConfigurationDataManager().GetRvlDefaultsData(vRead, csQueue));
  EXPECT_TRUE(vRead.empty());
}

TEST_F(CommonConfigurationDataManagerTest, BrokenStoredDefaultsKeepWhatWasReadBeforeTheError) {
  WriteConfiguration(kAdministrator);
  const CXString csQueue(kQueue);
  CommonConfigurationDataManager oManager;
  // This is the storage the manager itself reads from, which lets the test plant bytes that saving
  // defaults would not produce. The manager keeps it; the test does not release it.
  LowRightsStorage* pStorage = oManager.GetLowRightsStoragePtr(csQueue);
  ASSERT_NE(nullptr, pStorage);
  // The first feature is well formed and the unexpected element follows it, so one record has been
  // read when the error occurs.
  ByteBuffer bufBroken = Buf(
      "<ConfigurationPolicy><Feature Name=\"Color\"><Setting Name=\"Gray\"/></Feature>"
      "<Other/></ConfigurationPolicy>");
  ASSERT_TRUE(pStorage->SetEncryptedLowRightsDataValues(u"RvlDefaultFile", bufBroken, nullptr, u".xcache"));

  std::vector<ConfigDataStruct> v;
  // False reports the error, yet the record read before it stays in the vector.
  EXPECT_FALSE(oManager.GetRvlDefaultsData(v, csQueue));
  EXPECT_EQ("Color=Gray/Default;", DescribeRecords(v));
  v.clear();
  EXPECT_TRUE(oManager.GetRvlConfigurationSettings(v, csQueue));
  // The failed read counts as having no defaults, so the administrator's records are appended
  // without merging. Color therefore appears twice, first as the leftover Gray and then as the
  // administrator's value.
  EXPECT_EQ("Color=Gray/Default;Duplex=LongEdge/EnforcedSetting;Color=Color/Default;Staple=TopLeft/EnforcedSetting;",
            DescribeRecords(v));

  // A document type in the stored bytes is refused, not expanded.
  ByteBuffer bufDoctype = Buf(
      "<!DOCTYPE C [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
      "<C><Feature Name=\"A\"><Setting Name=\"&x;\"/></Feature></C>");
  // Replaces the broken document under the same name, so the next read meets the document type.
  ASSERT_TRUE(pStorage->SetEncryptedLowRightsDataValues(u"RvlDefaultFile", bufDoctype, nullptr, u".xcache"));
  v.clear();
  EXPECT_FALSE(oManager.GetRvlDefaultsData(v, csQueue));
  // Unlike the broken document above, this one leaves no record, because the refusal comes before
  // the first element.
  EXPECT_TRUE(v.empty());
}

// The two getters share one vector, and each marks the records already in it as well as its own.
// The last getter called thus decides the mark of the whole vector, so callers cannot use it to
// tell the sources apart after combining them.
TEST_F(CommonConfigurationDataManagerTest, BothGettersMarkEveryRecordOfTheVector) {
  WriteConfiguration(kAdministrator);
  const CXString csQueue(kQueue), csModel(kModel);
  CommonConfigurationDataManager oManager;
  std::vector<ConfigDataStruct> v;
  ASSERT_TRUE(oManager.GetRvlConfigurationSettings1(v, csQueue));
  ASSERT_TRUE(oManager.GetCommonConfigurationSettings1(v, csModel, csQueue, false));
  // The loops below would pass without checking anything if the vector were empty.
  ASSERT_FALSE(v.empty());
  for (const ConfigDataStruct& r : v) EXPECT_TRUE(r.isCommonConfiguration);
  ASSERT_TRUE(oManager.GetRvlConfigurationSettings1(v, csQueue));
  for (const ConfigDataStruct& r : v) EXPECT_FALSE(r.isCommonConfiguration);
}

TEST_F(CommonConfigurationDataManagerTest, NewDataIsReportedAndTheFlagsAreKeptPerPrinter) {
  WriteConfiguration(kAdministrator);
  const CXString csQueue(kQueue);
  CommonConfigurationDataManager oManager;
  // Data that has not been acknowledged counts as new; the reset that follows acknowledges it for
  // this queue.
  EXPECT_TRUE(oManager.IsNewCommonConfigurationDataAvailable(csQueue));
  oManager.ResetCommonConfigurationDataAvailableFlag(csQueue);
  EXPECT_FALSE(oManager.IsNewCommonConfigurationDataAvailable(csQueue));

  EXPECT_FALSE(oManager.GetCommonConfigurationDataAvailableFlag(csQueue));
  oManager.SetCommonConfigurationDataAvailableFlag(csQueue, true);
  EXPECT_TRUE(oManager.GetCommonConfigurationDataAvailableFlag(csQueue));
  // Setting the flag both ways shows that the stored value is returned, not merely that a flag
  // exists.
  oManager.SetCommonConfigurationDataAvailableFlag(csQueue, false);
  EXPECT_FALSE(oManager.GetCommonConfigurationDataAvailableFlag(csQueue));
}

// One storage object moves along the chain of managers, and at each step the source is left
// without it. Code that copies a manager must go on with the copy, since the source no longer
// holds that storage.
TEST_F(CommonConfigurationDataManagerTest, CopiesTakeOverTheStorage) {
  CommonConfigurationDataManager oFirst;
  // With no storage yet, an empty queue name creates none and gives null. The checks below use
  // this to ask what a manager holds without making a new storage.
  EXPECT_EQ(nullptr, oFirst.GetLowRightsStoragePtr(CXString()));
  LowRightsStorage* pStorage = oFirst.GetLowRightsStoragePtr(CXString(kQueue));
  ASSERT_NE(nullptr, pStorage);
  EXPECT_EQ(pStorage, oFirst.GetLowRightsStoragePtr(CXString(u"Another")));  // made once, for the first queue
  CommonConfigurationDataManager oSecond(oFirst);
  // Null shows that copying emptied the source, although the copy constructor looks like an
  // ordinary copy.
  EXPECT_EQ(nullptr, oFirst.GetLowRightsStoragePtr(CXString()));
  EXPECT_EQ(pStorage, oSecond.GetLowRightsStoragePtr(CXString()));
  CommonConfigurationDataManager oThird;
  // Assignment hands the storage over in the same way as copy construction.
  oThird = oSecond;
  EXPECT_EQ(pStorage, oThird.GetLowRightsStoragePtr(CXString()));
  EXPECT_EQ(nullptr, oSecond.GetLowRightsStoragePtr(CXString()));
}
