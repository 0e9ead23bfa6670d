// Capability nodes and option capabilities over the real capabilities
// manager: snapshots of policies, states, options and characters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BooleanCapability.h"
#include "DataModelVocabulary.h"
#include "ExceptionClasses.h"
#include "FeatureRefTestModel.h"
#include "OptionCapability.h"
#include "RecordedReports.h"
#include "StringCapability.h"
#include "StringValue.h"

namespace DM = DataModelIds;

namespace capabilitiesnodetest {

using namespace featurereftests;
using namespace recordedreports;

namespace {

// Shows the identifier a node asks its questions for.
class ProbeCapability : public BooleanCapability {
 public:
  using BooleanCapability::BooleanCapability;
  using BooleanCapability::GetFeatureIdWithContextRef;
};

// Compares a whole state at once: the three flags in the order disabled, cleared, hidden, then the
// two button texts and the priority. A failure is located in this helper, not at the calling line.
void ExpectState(const InterpretedState& kro, bool fDisabled, bool fCleared, bool fHidden, const char16_t* kpszInfo,
                 const char16_t* kpszCbr, int32_t iPriority) {
  EXPECT_EQ(kro.IsDisabled(), fDisabled);
  EXPECT_EQ(kro.IsCleared(), fCleared);
  EXPECT_EQ(kro.IsHidden(), fHidden);
  EXPECT_EQ(Str(kro.GetInfoBtnMsg()), kpszInfo);
  EXPECT_EQ(Str(kro.GetCbrBtnMsg()), kpszCbr);
  EXPECT_EQ(kro.GetMaxConstrainingFeatPriority(), iPriority);
}

// Each test gets its own model and state manager, so capabilities and states set in one test do
// not reach another.
class CapabilitiesNodeTest : public RecordingTest {
 protected:
  FeatureRefTestModel m_oModel;
  // Nodes receive this by address or get nullptr instead. Tests change its answers between
  // constructions to tell a copied state from one that is asked for again.
  TestStateInfoManager m_oStates;
};

TEST_F(CapabilitiesNodeTest, ANodeCopiesTheStatesItIsGivenOrStaysNeutral) {
  const SettingIdentifier koSetting(DM::FEAT_JOB_NAME);
  // Without a state manager both states are neutral: no flag set, empty texts and the priority
  // 10000000.
  const BooleanCapability koNeutral(koSetting, m_oModel.m_oCapabilities, m_oModel.m_oCapabilities, nullptr);
  EXPECT_EQ(koNeutral.GetCapabilityType(), CAPABILITY_BOOLEAN);
  EXPECT_FALSE(koNeutral.IsUnknownFeature());
  EXPECT_FALSE(koNeutral.IsStateOnlyFeature());
  ExpectState(koNeutral.GetInterpretedState(), false, false, false, u"", u"", 10000000);
  ExpectState(koNeutral.GetUnspecifiedInterpretedState(), false, false, false, u"", u"", 10000000);

  // With a manager the node takes two separate states, one for the setting as such and one for its
  // being unspecified. They differ in every flag but one pair of values, so mixing them up would
  // fail below.
  const BooleanCapability koConstrained(koSetting, m_oModel.m_oCapabilities, m_oModel.m_oCapabilities, &m_oStates);
  // A snapshot: later answers do not reach it.
  m_oStates.oState = InterpretedState(false, CXString(), CXString());
  ExpectState(koConstrained.GetInterpretedState(), true, false, true, u"info", u"cbr", 7);
  ExpectState(koConstrained.GetUnspecifiedInterpretedState(), false, true, false, u"", u"unspecified cbr", 9);
  EXPECT_FALSE(koConstrained.IsUnknownFeature());

  // Again no state manager is given, yet the answer is true, so it depends on the setting and not
  // on the states.
  const BooleanCapability koStateOnly(SettingIdentifier(DM::FEAT_PRIV_MKII_NOTIFIER),
                                      m_oModel.m_oCapabilities, m_oModel.m_oCapabilities, nullptr);
  EXPECT_TRUE(koStateOnly.IsStateOnlyFeature());
}

TEST_F(CapabilitiesNodeTest, ANodeAsksForTheSettingWithoutItsJobTicketContexts) {
  // The identifier starts with the context feature of a list. The node is expected to hold the
  // list feature itself, with item index 2 and the leaf kept as they were.
  const ProbeCapability koNode(
      SettingIdentifier(DM::FEAT_ADJUST_CUSTOM_COLOR_COL_CONTEXT, 2u, DM::FEAT_JOB_NAME),
      m_oModel.m_oCapabilities, m_oModel.m_oCapabilities, nullptr);
  EXPECT_EQ(koNode.GetFeatureIdWithContextRef(),
            SettingIdentifier(DataModelIds::FEAT_ADJUST_CUSTOM_COLOR_COL, 2u, DM::FEAT_JOB_NAME));
}

TEST_F(CapabilitiesNodeTest, AStringNodeTakesItsCharactersAndLengthFromTheCapabilities) {
  const SettingIdentifier koSetting(DM::FEAT_JOB_NAME);
  // Nothing has been stored for the setting yet, so the node falls back to no listed characters
  // and a length of 0 to 1024.
  const StringCapability koBare(koSetting, m_oModel.m_oCapabilities, m_oModel.m_oCapabilities, nullptr);
  EXPECT_EQ(koBare.GetCapabilityType(), CAPABILITY_STRING);
  EXPECT_EQ(Str(koBare.GetSupportedCharacters()), u"");
  EXPECT_EQ(koBare.GetMinCharacters(), 0);
  EXPECT_EQ(koBare.GetMaxCharacters(), 1024);

  // The characters and the range are stored before the next node is built, because a node reads
  // them while it is constructed.
  m_oModel.Support({DM::FEAT_JOB_NAME});
  m_oModel.Capabilities().SetValue(Cap(koSetting, DM::CAPTYPE_SUPPORTED_CHARS),
                                   OdqUniquePtr<AttributeValue>(new StringValue(CXString(u"abc"))));
  m_oModel.Capabilities().SetRangeValues(Cap(koSetting, DM::CAPTYPE_INT_RANGE), 2, 40);
  const StringCapability koFull(koSetting, m_oModel.m_oCapabilities, m_oModel.m_oCapabilities, nullptr);
  EXPECT_EQ(Str(koFull.GetSupportedCharacters()), u"abc");
  EXPECT_EQ(koFull.GetMinCharacters(), 2);
  EXPECT_EQ(koFull.GetMaxCharacters(), 40);
  // Unchanged by later capabilities.
  m_oModel.Capabilities().SetRangeValues(Cap(koSetting, DM::CAPTYPE_INT_RANGE), 5, 6);
  // The stored range is now 5 to 6, while the existing node still answers with the 40 it read at
  // construction.
  EXPECT_EQ(koFull.GetMaxCharacters(), 40);
}

TEST_F(CapabilitiesNodeTest, OptionsComeInTheCapabilitiesOrderWithTheirStates) {
  const SettingIdentifier koSetting(DM::FEAT_MEDIA_TYPE);
  const ValueId koPlain =
      ValueId::GetValueIdForStringValue(FeatureId(DM::FEAT_MEDIA_TYPE), CXString(u"stationery"));
  const ValueId koLabels =
      ValueId::GetValueIdForStringValue(FeatureId(DM::FEAT_MEDIA_TYPE), CXString(u"labels"));
  m_oModel.Support({DM::FEAT_MEDIA_TYPE});
  // The labels option is listed first although it was created second, so finding it at index 0
  // shows that the order of this list is kept.
  m_oModel.Capabilities().SetListOfOptions(Cap(koSetting, DM::CAPTYPE_SUPPORTED_VALUES), {koLabels, koPlain});

  const OptionCapability koNeutral(koSetting, m_oModel.m_oCapabilities, m_oModel.m_oCapabilities, nullptr);
  EXPECT_EQ(koNeutral.GetCapabilityType(), CAPABILITY_OPTION);
  // Stops the test on a wrong count, since the indexed reads that follow would throw.
  ASSERT_EQ(koNeutral.GetNumberOfValues(), 2);
  EXPECT_EQ(koNeutral.GetOptionWithState(0).GetValueId(), koLabels);
  EXPECT_EQ(koNeutral.GetOptionWithState(1).GetValueId(), koPlain);
  EXPECT_EQ(Str(koNeutral.GetOptionWithState(1).GetOptionDisplayString()), u"stationery");
  for (int i = 0; i < 2; ++i)
    ExpectState(koNeutral.GetOptionWithState(i).GetInterpretedState(), false, false, false, u"", u"", 10000000);
  EXPECT_TRUE(koNeutral.ValueIsSupported(koPlain));
  EXPECT_FALSE(koNeutral.ValueIsSupported(ValueId(DM::VAL_UNSPECIFIED)));
  EXPECT_EQ(Str(koNeutral.GetCombinedOptionInfoButtonMsg()), u"");
  // Index 2 is the first one past two options, and the message has to name both the index and the
  // count.
  const std::u16string kMessage = MessageOf([&] { koNeutral.GetOptionWithState(2); });
  EXPECT_EQ(kMessage, u"The supplied index, 2, is invalid given the number of OptionsWithState objects there are (2)!");
  // This is the largest 32-bit unsigned number. Treated as signed it would be -1 and pass a plain
  // comparison with the count of 2.
  EXPECT_THROW(koNeutral.GetOptionWithState(4294967295u), ExceptionIndexOutOfBounds);

  const OptionCapability koStated(koSetting, m_oModel.m_oCapabilities, m_oModel.m_oCapabilities, &m_oStates);
  ASSERT_EQ(koStated.GetNumberOfValues(), 2);
  ExpectState(koStated.GetOptionWithState(1).GetInterpretedState(), true, false, false, u"opt", u"", 1);
  // Checked before the next step, which provokes a report on purpose.
  EXPECT_EQ(CountReports(u"Failure!"), 0u);

  // One state short: reported, and the options stop with the states.
  m_oStates.fOneShort = true;
  // The capabilities still list two options but the manager now returns one state, so only the
  // first option is kept.
  const OptionCapability koShort(koSetting, m_oModel.m_oCapabilities, m_oModel.m_oCapabilities, &m_oStates);
  EXPECT_EQ(CountReports(u"did not match the number of states"), 1u);
  EXPECT_EQ(koShort.GetNumberOfValues(), 1);

  // A setting whose leaf is no option gets neutral states without asking.
  const unsigned int kuiCalls = m_oStates.uiOptionCalls;
  // The manager is passed in although the setting is a text; the unchanged call counter shows that
  // it was not asked for option states.
  const OptionCapability koText(SettingIdentifier(DM::FEAT_JOB_NAME), m_oModel.m_oCapabilities,
                                m_oModel.m_oCapabilities, &m_oStates);
  EXPECT_EQ(m_oStates.uiOptionCalls, kuiCalls);
  EXPECT_EQ(koText.GetNumberOfValues(), 0);
}

}  // namespace

}  // namespace capabilitiesnodetest
