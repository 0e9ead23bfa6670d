// Which restriction message a pick-one molecule's info button shows: the
// feature's own, else the options' combined one.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "IConstraintMsgGenerator.h"
#include "IConstraintMsgRequest.h"
#include "PickOneTestPage.h"
#include "UIComboBoxMolecule.h"
#include "UIDescriptors.h"
#include "InterpretedState.h"

namespace DM = DataModelIds;

namespace {

using namespace pickonetest;

// A restriction message request carrying its text; the generator joins the texts.
class TextRequest final : public IConstraintMsgRequest {
 public:
  explicit TextRequest(std::u16string str) : IConstraintMsgRequest(IConstraintMsgGenerator::CBR_MESSAGE), m_str(std::move(str)) {}
  // Two requests are equal when their texts are, even if they are separate objects; a request of
  // another type is never equal.
  bool IsEqual(const IConstraintMsgRequest& kro) const override {
    const auto* kp = dynamic_cast<const TextRequest*>(&kro);
    return kp != nullptr && kp->m_str == m_str;
  }
  // Orders requests by text. Against a request of another type the answer is false.
  bool LessThan(const IConstraintMsgRequest& kro) const override {
    const auto* kp = dynamic_cast<const TextRequest*>(&kro);
    return kp != nullptr && m_str < kp->m_str;
  }
  const std::u16string& text() const { return m_str; }

 private:
  std::u16string m_str;
};

class JoiningGenerator final : public IConstraintMsgGenerator {
 public:
  JoiningGenerator() : IConstraintMsgGenerator(CBR_MESSAGE) {}
  // The separator goes in only once there is text before it: "A" and "B" give "A; B", a single
  // request gives its bare text, and no requests give an empty message. Requests of other types
  // are skipped.
  CXString GenerateMessage(const VecRequestType& krv) override {
    std::u16string str;
    for (const auto& krsp : krv)
      if (const auto* kp = dynamic_cast<const TextRequest*>(krsp.get())) str += (str.empty() ? u"" : u"; ") + kp->text();
    return CXString(str.c_str());
  }
  // A generator has no content to compare, so it equals only itself, and LessThan orders by
  // address to match.
  bool IsEqual(const IConstraintMsgGenerator& kro) const override { return this == &kro; }
  bool LessThan(const IConstraintMsgGenerator& kro) const override { return this < &kro; }
};

// Unless the caller says otherwise, the rule also disables controls. The request pointer takes
// ownership of the new TextRequest.
ConstraintMkIIOptions WithRequest(const char16_t* psz, DataModelIds::DisableBehaviorEnum e = DataModelIds::DBE_DISABLE_CONTROLS) {
  ConstraintMkIIOptions o(e);
  o.SetConstraintMsgRequest(ConstraintMkIIOptions::MsgRequestPtr(new TextRequest(psz)));
  return o;
}

// Two-up restricts short edge; blue restricts sides itself.
class RestrictionSource : public DataSource {
 public:
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    IConstraintsIntegratorMkII& roRules = ro.GetConstraintsIntegrator();
    // The generator uses the same CBR_MESSAGE as the requests, and turns them into the text that
    // the tests compare.
    roRules.AddConstraintMsgGenerator(OdqSharedPtr<IConstraintMsgGenerator>(new JoiningGenerator()));
    // This rule refuses one value of sides and leaves the others open. It is added before the blue
    // rule, and the joined message in the third case depends on that order.
    roRules.AddConstraintMkIIDefinition(OdqSharedPtr<ConstraintMkIIDefinition>(new ConstraintMkIIDefinition(
        Condition(ConstrainableFeature(DM::FEAT_PAGE_LAYOUT), DM::EQUAL_TO, DM::VAL_PAGE_LAYOUT_2_UP),
        Condition(ConstrainableFeature(DM::FEAT_SIDES), DM::NOT_EQUAL_TO, DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE),
        WithRequest(u"Short edge is not for two pages a sheet"))));
    // Here the condition disables the sides feature as a whole and does not single out a value,
    // which makes its message the feature's own.
    roRules.AddConstraintMkIIDefinition(OdqSharedPtr<ConstraintMkIIDefinition>(new ConstraintMkIIDefinition(
        Condition(ConstrainableFeature(DM::FEAT_HIGHLIGHT_MAP_COLOR), DM::EQUAL_TO, DM::VAL_HIGHLIGHT_MAP_COLOR_BLUE),
        Condition(DisableCondition(ConstrainableFeature(DM::FEAT_SIDES), DM::IN_SET, ValSet())),
        WithRequest(u"Sides are set by the blue highlight"))));
  }
  void UpdateCurrentSettings(FeatureServices&) override {}
};

// Three states are tried, each on a new fixture: no rule in force, only the rule on one option,
// and both rules together.
TEST(UIPickOneMoleculeRestrictionTest, TheInfoButtonShowsTheFeaturesRestrictionElseTheOptionsCombinedOne) {
  struct Case {
    bool fTwoUp, fBlue;
    bool fRestricted, fShortEdgeRestricted;
    std::u16string strMessage;
  };
  const Case kaCases[] = {
      {false, false, false, false, u""},
      {true, false, true, true, u"Short edge is not for two pages a sheet"},  // one option: the combined text
      // The feature's own message wins; the model's text for the feature names every restriction on it,
      // in the order the rules were made.
      {true, true, true, true, u"Short edge is not for two pages a sheet; Sides are set by the blue highlight"},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(testing::Message() << k.fTwoUp << k.fBlue);
    // The source is declared before the fixture that gets its address, so it is destroyed after
    // the fixture.
    RestrictionSource oSource;
    PickOneFixture oFixture({}, &oSource);
    std::vector<UIOptionDataRecord> v;
    for (int32_t i : {DM::VAL_SIDES_ONE_SIDED, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE, DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE})
      v.push_back(UIOptionDataRecord{i, reinterpret_cast<UITextField>(u"Sides"), 0, 0, 0, 0, 0});
    const UIComboRecord koCombo{v.data(), 3, 0, 0, 0, 0};
    const UIControlRecord kaControls[1]{
        UIControlRecord{1, static_cast<UIFeatureReference>(DM::FEAT_SIDES), &koCombo}};
    const UIMoleculeRecord koMolecule{5, 6, 0, 1, 1, 0, 0, kaControls, 1, nullptr, 0, nullptr};
    const UIMoleculeData koData(&koMolecule);
    UIComboBoxMolecule oCombo(oFixture.init(koData));
    oFixture.show(oCombo);
    // The features are set after the molecule is shown, so the checks cover a change reaching a
    // live molecule and not just its first state.
    if (k.fTwoUp) oFixture.set(DM::FEAT_PAGE_LAYOUT, DM::VAL_PAGE_LAYOUT_2_UP);
    if (k.fBlue) oFixture.set(DM::FEAT_HIGHLIGHT_MAP_COLOR, DM::VAL_HIGHLIGHT_MAP_COLOR_BLUE);
    EXPECT_EQ(oCombo.optionIsRestricted(DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE), k.fShortEdgeRestricted);
    // This holds in the blue case too: disabling the whole feature does not count as a restriction
    // of a single option.
    EXPECT_FALSE(oCombo.optionIsRestricted(DM::VAL_SIDES_ONE_SIDED));
    EXPECT_EQ(oCombo.hasRestrictionMessage(oCombo.GetFeatureState()), k.fRestricted);
    // The text is copied out of the returned string so that the comparison is by content. With no
    // rule in force it must be empty.
    EXPECT_EQ(std::u16string(static_cast<LPCWSTR>(oCombo.getInfoButtonMessage(nullptr))), k.strMessage);
    oCombo.deactivate();
  }
}

// The device's restriction (a default restriction with its message, as the
// device's context-based restrictions are made) refusing every sides value
// on two pages a sheet.
class DeviceRefusesEverySidesSource : public DataSource {
 public:
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    IConstraintsIntegratorMkII& roRules = ro.GetConstraintsIntegrator();
    roRules.AddConstraintMsgGenerator(OdqSharedPtr<IConstraintMsgGenerator>(new JoiningGenerator()));
    // Two separate settings are combined into one options object, a default restriction and the
    // prevention of capability removal. The message request is then set on the combined object,
    // which is the one the rule receives.
    ConstraintMkIIOptions oOptions = ConstraintMkIIOptions(DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION) |
                                     ConstraintMkIIOptions(DM::CRE_PREVENT_CAPABILITY_REMOVAL);
    oOptions.SetConstraintMsgRequest(ConstraintMkIIOptions::MsgRequestPtr(new TextRequest(u"The printer refuses these sides")));
    // The set names all three sides values that the test offers, so two-up leaves none of them
    // allowed.
    roRules.AddConstraintMkIIDefinition(OdqSharedPtr<ConstraintMkIIDefinition>(new ConstraintMkIIDefinition(
        Condition(ConstrainableFeature(DM::FEAT_PAGE_LAYOUT), DM::EQUAL_TO, DM::VAL_PAGE_LAYOUT_2_UP),
        Condition(ConstrainableFeature(DM::FEAT_SIDES), DM::NOT_EQUAL_TO,
                  ValSet(DM::VAL_SIDES_ONE_SIDED, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE, DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE)),
        oOptions)));
  }
  void UpdateCurrentSettings(FeatureServices&) override {}
};

// Sides must have a value and none is allowed: the list greys every value,
// the info button says why, and the chosen value stays; once the rule is out
// of force every value is offered again.
TEST(UIPickOneMoleculeRestrictionTest, ADeviceRefusingEveryValueGreysEveryValueAndSaysWhy) {
  // As in the test above, the source has to outlive the fixture that uses it.
  DeviceRefusesEverySidesSource oSource;
  PickOneFixture oFixture({}, &oSource);
  const std::vector<int32_t> kvSides{DM::VAL_SIDES_ONE_SIDED, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE,
                                     DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE};
  std::vector<UIOptionDataRecord> v;
  for (int32_t i : kvSides) v.push_back(UIOptionDataRecord{i, reinterpret_cast<UITextField>(u"Sides"), 0, 0, 0, 0, 0});
  const UIComboRecord koCombo{v.data(), 3, 0, 0, 0, 0};
  const UIControlRecord kaControls[1]{UIControlRecord{1, static_cast<UIFeatureReference>(DM::FEAT_SIDES), &koCombo}};
  const UIMoleculeRecord koMolecule{5, 6, 0, 1, 1, 0, 0, kaControls, 1, nullptr, 0, nullptr};
  const UIMoleculeData koData(&koMolecule);
  UIComboBoxMolecule oCombo(oFixture.init(koData));
  oFixture.show(oCombo);
  // None of the values is restricted at the start, so the restrictions found after the next step
  // come from the two-up rule.
  for (int32_t i : kvSides) EXPECT_FALSE(oCombo.optionIsRestricted(i)) << i;
  oFixture.set(DM::FEAT_PAGE_LAYOUT, DM::VAL_PAGE_LAYOUT_2_UP);
  for (int32_t i : kvSides) EXPECT_TRUE(oCombo.optionIsRestricted(i)) << i;
  // One rule refuses all three values, yet its message must appear once and not be repeated for
  // each option.
  EXPECT_EQ(std::u16string(static_cast<LPCWSTR>(oCombo.getInfoButtonMessage(nullptr))),
            u"The printer refuses these sides");
  // One-sided is itself among the refused values. It must still be kept, because there is no
  // allowed value to move to.
  EXPECT_EQ(oFixture.value(DM::FEAT_SIDES), DM::VAL_SIDES_ONE_SIDED);
  // One page a sheet again: every value is offered.
  oFixture.set(DM::FEAT_PAGE_LAYOUT, DM::VAL_PAGE_LAYOUT_1_UP);
  // The same molecule is checked without being initialized again, so the restrictions must be
  // lifted by the change of layout alone.
  for (int32_t i : kvSides) EXPECT_FALSE(oCombo.optionIsRestricted(i)) << i;
  oCombo.deactivate();
}

}  // namespace
