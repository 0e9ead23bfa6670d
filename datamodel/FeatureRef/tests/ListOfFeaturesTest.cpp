// Collections over a small model with the real settings store, default
// settings and capabilities manager: the supported members and job-ticket
// sets of a collection's capability node, and the references a collection
// hands out for its members at any depth.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExceptionClasses.h"
#include "FeatureId.h"
#include "FeatureRefTestModel.h"
#include "ListOfFeaturesCapability.h"
#include "RecordedReports.h"
#include "StringValue.h"

using namespace featurereftests;
using namespace recordedreports;

namespace {

constexpr int32_t kKvndOrientation = 3;     // option, not in the job ticket
constexpr int32_t kJobName = 78;            // string
constexpr int32_t kMediaKey = 163;          // option, loaded and saved, not printed
constexpr int32_t kMediaSizeOption = 168;   // option, not in the job ticket
constexpr int32_t kMediaType = 175;         // option, loaded, saved and printed
constexpr int32_t kMediaCol = 210;          // collection
constexpr int32_t kPrintJtkf = 286;         // the job-ticket printing feature
constexpr int32_t kAdministratorName = 875;  // string, status

class ListOfFeaturesTest : public RecordingTest {
 protected:
  const FeatureRefComponents& Components() { return m_oModel.GetFeatureRefComponents(); }
  ListOfFeaturesCapability Node(const SettingIdentifier& kroCollection) {
    return ListOfFeaturesCapability(kroCollection, m_oModel.m_oCapabilities, m_oModel.m_oCapabilities, nullptr);
  }
  void SupportIn(const SettingIdentifier& kroCollection, std::initializer_list<int32_t> kFeatures) {
    std::vector<FeatureId> vFeatures;
    for (int32_t i : kFeatures) vFeatures.emplace_back(F(i));
    m_oModel.Capabilities().SetListOfFeatureValues(SettingIdentifier(kroCollection, DM::CAPTYPE_SUPPORTED_FEATURES),
                                                   vFeatures);
  }

  FeatureRefTestModel m_oModel;
  const SettingIdentifier m_koMediaCol{F(kMediaCol)};
};

TEST_F(ListOfFeaturesTest, TheSupportedMembersAreCountedSetAfterSetEachInFeatureOrder) {
  // Set 0: the supported members; set 1: the status features specified there.
  struct Case {
    const char* kpszName;
    std::vector<int32_t> vSupported;
    std::vector<int32_t> vExpected;
  };
  const Case cases[] = {
      {"two sets", {kJobName, kKvndOrientation}, {kKvndOrientation, kJobName, kAdministratorName}},
      {"a member of both sets counts twice",
       {kAdministratorName, kJobName, kKvndOrientation},
       {kKvndOrientation, kJobName, kAdministratorName, kAdministratorName}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kpszName);
    FeatureRefTestModel oModel;
    // A status feature as the device reported it (into the active defaults).
    oModel.PlantDefault(kAdministratorName, OdqUniquePtr<AttributeValue>(new StringValue(CXString(u"ops"))));
    std::vector<FeatureId> vSupported;
    for (int32_t i : c.vSupported) vSupported.emplace_back(F(i));
    oModel.Capabilities().SetListOfFeatureValues(SettingIdentifier(SettingIdentifier(), DM::CAPTYPE_SUPPORTED_FEATURES),
                                                 vSupported);
    const ListOfFeaturesCapability koNode(SettingIdentifier(), oModel.m_oCapabilities, oModel.m_oCapabilities, nullptr);
    EXPECT_EQ(koNode.GetCapabilityType(), CAPABILITY_LIST_OF_FEATURES);
    ASSERT_EQ(koNode.GetNumberOfFeatures(), c.vExpected.size());
    for (unsigned int ui = 0; ui < c.vExpected.size(); ++ui) EXPECT_EQ(koNode.GetFeatureId(ui).GetFeatureEnum(), c.vExpected[ui]);
    EXPECT_TRUE(koNode.IsSupported(FeatureId(F(kJobName))));
    EXPECT_TRUE(koNode.IsSupported(FeatureId(F(kAdministratorName))));
    EXPECT_FALSE(koNode.IsSupported(FeatureId(F(kMediaType))));
    const unsigned int kuiPastEnd = static_cast<unsigned int>(c.vExpected.size());
    EXPECT_THROW(koNode.GetFeatureId(kuiPastEnd), ExceptionIndexOutOfBounds);
    const std::u16string kExpected = u"The supplied index, " + std::u16string(1, u'0' + kuiPastEnd) +
                                     u", is invalid given the number of supported features there are (" +
                                     std::u16string(1, u'0' + kuiPastEnd) + u")!";
    EXPECT_EQ(MessageOf([&] { koNode.GetFeatureId(kuiPastEnd); }), kExpected);
  }
}

TEST_F(ListOfFeaturesTest, TheJobTicketSetsFollowTheMembersPoliciesWhileTheJobTicketFeatureIsSupported) {
  SupportIn(m_koMediaCol, {kMediaKey, kMediaSizeOption, kMediaType});
  struct Expected {
    int32_t iMember;
    bool fLoaded, fSaved, fPrinted;
  };
  const Expected expected[] = {
      {kMediaKey, true, true, false}, {kMediaSizeOption, false, false, false}, {kMediaType, true, true, true}};
  for (bool fJtkfSupported : {false, true}) {
    SCOPED_TRACE(fJtkfSupported);
    if (fJtkfSupported) {
      m_oModel.Support({kMediaCol, kPrintJtkf});
    } else {
      m_oModel.Support({kMediaCol});
    }
    const ListOfFeaturesCapability koNode = Node(m_koMediaCol);
    EXPECT_EQ(koNode.GetNumberOfFeatures(), 3u);
    for (const Expected& e : expected) {
      SCOPED_TRACE(e.iMember);
      const FeatureId koMember(F(e.iMember));
      EXPECT_TRUE(koNode.IsSupported(koMember));
      EXPECT_EQ(koNode.IsLoadedFromJtkf(koMember), fJtkfSupported && e.fLoaded);
      EXPECT_EQ(koNode.IsSavedInJtkf(koMember), fJtkfSupported && e.fSaved);
      EXPECT_EQ(koNode.IsPrintedInJtkf(koMember), fJtkfSupported && e.fPrinted);
    }
  }
}

}  // namespace
