// Changed media attributes of any context, once media is supported, end
// with the job's effective size option specified; the displayed name stays.
#include "ClearMediaNameIfMediaColAttributeChangedHandler.h"
#include "FeatureRef.h"
#include "ICapabilitiesIntegrator.h"
#include "MediaHandlerFixture.h"
#include "MediaSyncVocabulary.h"

namespace mediatests {
namespace clearmedianame {

using capabilitiestests::Support;

// The path effective-col, media-col, media-size-option at the job. Its specified mark is the one
// result by which these tests tell whether the handler reacted.
const SettingIdentifier kEffectiveSize(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL,
                                       DM::FEAT_MEDIA_SIZE_OPTION);

// A model started with the handler; "media" supported or not when the
// media type's support arrives. The effective size starts unspecified.
struct ClearRig {
  // The order matters: the features are supported first, then the handler is started, then the
  // media type arrives, and only then does the size get its unspecified starting state.
  explicit ClearRig(bool fMediaSupported) {
    Support(m_oModel.Capabilities(), SettingIdentifier(),
            {DM::FEAT_MEDIA_COL, DM::FEAT_EFFECTIVE_COL, DM::FEAT_COVER_FRONT,
             DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME});
    // The job and the front cover get the same members, since the tests change attributes in both
    // contexts.
    for (const SettingIdentifier& kro : {SettingIdentifier(), SettingIdentifier(DM::FEAT_COVER_FRONT)}) {
      Support(m_oModel.Capabilities(), SettingIdentifier(kro, DM::FEAT_MEDIA_COL),
              {DM::FEAT_MEDIA_COLOR, DM::FEAT_MEDIA_GRAIN});
      Support(m_oModel.Capabilities(), SettingIdentifier(kro, DM::FEAT_EFFECTIVE_COL),
              {DM::FEAT_MEDIA_COL});
    }
    Support(m_oModel.Capabilities(), SettingIdentifier(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL),
            {DM::FEAT_MEDIA_SIZE_OPTION, DM::FEAT_MEDIA_TYPE});
    Support(m_oModel.Capabilities(), SettingIdentifier(DM::FEAT_COVER_FRONT),
            {DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME});
    // Has to come before the media type is added below. Without it, the last row of the case table
    // expects a colour change to leave the size unspecified.
    if (fMediaSupported)
      m_oModel.m_oCapabilities.AddSupportedFeatureCapability(SettingIdentifier(), FeatureId(DM::FEAT_MEDIA),
                                                             true);
    // The handler registers before the media type becomes supported, so that this change happens
    // while it is listening.
    m_oHandler.RegisterForIntegrateSourceDataChanges(m_oModel);
    m_oHandler.IntegrateSourceData(m_oIntegrator);
    m_oHandler.UpdateCurrentSettings(m_oModel);
    m_oModel.m_oCapabilities.AddSupportedFeatureCapability(SettingIdentifier(DM::FEAT_MEDIA_COL),
                                                           FeatureId(DM::FEAT_MEDIA_TYPE), true);
    m_oModel.m_oFeatureChanges.NotifyObservers();
    // The size first gets a real value and then loses its specified mark. A mark seen after
    // construction therefore comes from what the test did later.
    Set(kEffectiveSize, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER);
    m_oModel.GetFeature(kEffectiveSize)->SetIsSpecified(false, false);
    m_oModel.m_oFeatureChanges.NotifyObservers();
  }
  // Delivers pending changes right after the write, so a caller can check the outcome on its next
  // line.
  void Set(const SettingIdentifier& kro, DM::tagValueEnum e) {
    m_oModel.GetOptionFeature(kro).SetValue(ValueId(e), true, false);
    m_oModel.m_oFeatureChanges.NotifyObservers();
  }
  bool EffectiveSizeSpecified() { return m_oModel.GetFeature(kEffectiveSize)->IsSpecified(); }

  // Declared first because the integrator is built from it. Members are destroyed in reverse
  // order, so the model also outlives the integrator and the handler.
  capabilitiestests::CapabilitiesTestModel m_oModel;
  portiontests::PortionTestIntegrator m_oIntegrator{m_oModel};
  ClearMediaNameIfMediaColAttributeChangedHandler m_oHandler;
};

class ClearMediaNameIfMediaColAttributeChangedHandlerTest : public MediaHandlerFixture {};

// Colour and grain count, in the job as well as on the cover. A change inside the effective
// collection or of the name doesn't, and neither does a colour while media is unsupported.
TEST_F(ClearMediaNameIfMediaColAttributeChangedHandlerTest,
       ACountedAttributeChangeSpecifiesTheEffectiveSize) {
  struct Case {
    const char* pszWhat;
    bool fMediaSupported;
    SettingIdentifier oChanged;
    DM::tagValueEnum eValue;
    bool fSpecified;
  } const kaCases[] = {
      {"job's colour", true, SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR), DM::VAL_MEDIA_COLOR_BLUE,
       true},
      {"cover's grain", true,
       SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_GRAIN), DM::VAL_MEDIA_GRAIN_Y_GRAIN,
       true},
      {"the effective media type", true,
       SettingIdentifier(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE),
       DM::VAL_MEDIA_TYPE_LABELS, false},
      {"the name itself", true, SettingIdentifier(DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME), DM::VAL_MEDIA_PLAIN,
       false},
      {"colour without media", false, SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR),
       DM::VAL_MEDIA_COLOR_BLUE, false},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    // Each case needs a fresh rig, because a mark left by one case would make the next look as if
    // the handler had reacted.
    ClearRig r(c.fMediaSupported);
    // Guards the starting state: if set-up already specified the size, the rows that expect true
    // would prove nothing.
    ASSERT_FALSE(r.EffectiveSizeSpecified());
    r.Set(c.oChanged, c.eValue);
    EXPECT_EQ(r.EffectiveSizeSpecified(), c.fSpecified);
  }
}

// The name that a named-paper copy has just written stays when the copy's
// attributes arrive.
TEST_F(ClearMediaNameIfMediaColAttributeChangedHandlerTest, TheNameOfAContextWhoseAttributesChangedStays) {
  ClearRig r(true);
  const SettingIdentifier koName(DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME);
  r.Set(koName, DM::VAL_MEDIA_PLAIN);
  // Both attributes are to arrive as one batch, as from a copy. They are written on the model
  // directly because the rig's Set notifies after each write.
  r.m_oModel.BeginMassSet();
  r.m_oModel
      .GetOptionFeature(SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR))
      .SetValue(ValueId(DM::VAL_MEDIA_COLOR_BLUE), true, false);
  r.m_oModel
      .GetOptionFeature(SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_GRAIN))
      .SetValue(ValueId(DM::VAL_MEDIA_GRAIN_Y_GRAIN), true, false);
  r.m_oModel.EndMassSet();
  // The two checks belong together: the specified size shows that the handler did react, so the
  // name hasn't stayed merely because nothing was heard.
  EXPECT_EQ(r.m_oModel.GetOptionFeature(koName).GetValue().GetValueEnum(), DM::VAL_MEDIA_PLAIN);
  EXPECT_TRUE(r.EffectiveSizeSpecified());
}

}  // namespace clearmedianame
}  // namespace mediatests
