// Changed media attributes of any context, once media is supported, end
// with the job's effective size option specified; the displayed name stays.
#include "ClearMediaNameIfMediaColAttributeChangedHandler.h"
#include "FeatureRef.h"
#include "ICapabilitiesIntegrator.h"
#include "MediaHandlerFixture.h"
#include "MediaSyncVocabulary.h"

namespace mediatests {
namespace clearmedianame {

namespace SV = MediaSyncVocabulary;
using capabilitiestests::Support;

constexpr DM::tagValueEnum kPlainPaper = static_cast<DM::tagValueEnum>(9132);
constexpr DM::tagValueEnum kBlue = static_cast<DM::tagValueEnum>(6754);
constexpr DM::tagValueEnum kYGrain = static_cast<DM::tagValueEnum>(7050);
const SettingIdentifier kEffectiveSize(SV::kEffectiveCol, SV::kMediaCol, SV::kMediaSizeOption);

// A model started with the handler; "media" supported or not when the
// media type's support arrives. The effective size starts unspecified.
struct ClearRig {
  explicit ClearRig(bool fMediaSupported) {
    Support(m_oModel.Capabilities(), SettingIdentifier(),
            {SV::kMediaCol, SV::kEffectiveCol, SV::kCoverFront, SV::kMediaOrMediaKeyName});
    for (const SettingIdentifier& kro : {SettingIdentifier(), SettingIdentifier(SV::kCoverFront)}) {
      Support(m_oModel.Capabilities(), SettingIdentifier(kro, SV::kMediaCol),
              {SV::kMediaColor, SV::kMediaGrain});
      Support(m_oModel.Capabilities(), SettingIdentifier(kro, SV::kEffectiveCol), {SV::kMediaCol});
    }
    Support(m_oModel.Capabilities(), SettingIdentifier(SV::kEffectiveCol, SV::kMediaCol),
            {SV::kMediaSizeOption, SV::kMediaType});
    Support(m_oModel.Capabilities(), SettingIdentifier(SV::kCoverFront),
            {SV::kMediaCol, SV::kMediaOrMediaKeyName});
    if (fMediaSupported)
      m_oModel.m_oCapabilities.AddSupportedFeatureCapability(SettingIdentifier(), FeatureId(SV::kMedia),
                                                             true);
    m_oHandler.RegisterForIntegrateSourceDataChanges(m_oModel);
    m_oHandler.IntegrateSourceData(m_oIntegrator);
    m_oHandler.UpdateCurrentSettings(m_oModel);
    m_oModel.m_oCapabilities.AddSupportedFeatureCapability(SettingIdentifier(SV::kMediaCol),
                                                           FeatureId(SV::kMediaType), true);
    m_oModel.m_oFeatureChanges.NotifyObservers();
    Set(kEffectiveSize, SV::kNaLetter);
    m_oModel.GetFeature(kEffectiveSize)->SetIsSpecified(false, false);
    m_oModel.m_oFeatureChanges.NotifyObservers();
  }
  void Set(const SettingIdentifier& kro, DM::tagValueEnum e) {
    m_oModel.GetOptionFeature(kro).SetValue(ValueId(e), true, false);
    m_oModel.m_oFeatureChanges.NotifyObservers();
  }
  bool EffectiveSizeSpecified() { return m_oModel.GetFeature(kEffectiveSize)->IsSpecified(); }

  capabilitiestests::CapabilitiesTestModel m_oModel;
  portiontests::PortionTestIntegrator m_oIntegrator{m_oModel};
  ClearMediaNameIfMediaColAttributeChangedHandler m_oHandler;
};

class ClearMediaNameIfMediaColAttributeChangedHandlerTest : public MediaHandlerFixture {};

TEST_F(ClearMediaNameIfMediaColAttributeChangedHandlerTest,
       ACountedAttributeChangeSpecifiesTheEffectiveSize) {
  struct Case {
    const char* pszWhat;
    bool fMediaSupported;
    SettingIdentifier oChanged;
    DM::tagValueEnum eValue;
    bool fSpecified;
  } const kaCases[] = {
      {"job's colour", true, SettingIdentifier(SV::kMediaCol, SV::kMediaColor), kBlue, true},
      {"cover's grain", true, SettingIdentifier(SV::kCoverFront, SV::kMediaCol, SV::kMediaGrain), kYGrain,
       true},
      {"the effective media type", true, SettingIdentifier(SV::kEffectiveCol, SV::kMediaCol, SV::kMediaType),
       SV::kLabels, false},
      {"the name itself", true, SettingIdentifier(SV::kMediaOrMediaKeyName), kPlainPaper, false},
      {"colour without media", false, SettingIdentifier(SV::kMediaCol, SV::kMediaColor), kBlue, false},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    ClearRig r(c.fMediaSupported);
    ASSERT_FALSE(r.EffectiveSizeSpecified());
    r.Set(c.oChanged, c.eValue);
    EXPECT_EQ(r.EffectiveSizeSpecified(), c.fSpecified);
  }
}

// The name that a named-paper copy has just written stays when the copy's
// attributes arrive.
TEST_F(ClearMediaNameIfMediaColAttributeChangedHandlerTest, TheNameOfAContextWhoseAttributesChangedStays) {
  ClearRig r(true);
  const SettingIdentifier koName(SV::kCoverFront, SV::kMediaOrMediaKeyName);
  r.Set(koName, kPlainPaper);
  r.m_oModel.BeginMassSet();
  r.m_oModel.GetOptionFeature(SettingIdentifier(SV::kCoverFront, SV::kMediaCol, SV::kMediaColor))
      .SetValue(ValueId(kBlue), true, false);
  r.m_oModel.GetOptionFeature(SettingIdentifier(SV::kCoverFront, SV::kMediaCol, SV::kMediaGrain))
      .SetValue(ValueId(kYGrain), true, false);
  r.m_oModel.EndMassSet();
  EXPECT_EQ(r.m_oModel.GetOptionFeature(koName).GetValue().GetValueEnum(), kPlainPaper);
  EXPECT_TRUE(r.EffectiveSizeSpecified());
}

}  // namespace clearmedianame
}  // namespace mediatests
