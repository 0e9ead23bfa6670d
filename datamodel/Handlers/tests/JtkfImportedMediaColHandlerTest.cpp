// An imported job ticket's named paper wins over its media collection in
// each context, during the import only.
#include "BooleanFeatureRef.h"
#include "EventNotification.h"
#include "FeatureRef.h"
#include "JtkfImportedMediaColHandler.h"
#include "ListOfFeaturesRef.h"
#include "MediaHandlerFixture.h"
#include "MediaNameChangedSettingsHandler.h"
#include "MediaSyncVocabulary.h"

namespace mediatests {
namespace jtkfimportedmediacol {

namespace SV = MediaSyncVocabulary;
using capabilitiestests::Support;

constexpr DM::tagValueEnum kPlainPaper = static_cast<DM::tagValueEnum>(9132);
constexpr DM::tagValueEnum kStationeryPaper = static_cast<DM::tagValueEnum>(9148);

class JtkfImportedMediaColHandlerTest : public MediaHandlerFixture {
 protected:
  void SetUp() override {
    MediaHandlerFixture::SetUp();
    Support(m_oModel.Capabilities(), SettingIdentifier(),
            {SV::kMedia, SV::kMediaCol, SV::kUseMediaByName, SV::kCoverFront, SV::kCoverBack});
    for (DM::tagFeatureEnum e : {SV::kCoverFront, SV::kCoverBack})
      Support(m_oModel.Capabilities(), SettingIdentifier(e),
              {SV::kMedia, SV::kMediaCol, SV::kUseMediaByName});
    m_oHandler.RegisterForIntegrateSourceDataChanges(m_oModel);
    m_oHandler.IntegrateSourceData(m_oIntegrator);
    m_oHandler.RegisterForCurrentSettingsChanges(m_oModel);
    m_oHandler.UpdateCurrentSettings(m_oModel);
  }
  void Event(DM::EventEnum e) { m_oModel.ProcessEvent(EventNotification(EventId(e))); }
  // A ticket's paper of a context: its media collection, and its named paper when given.
  void Import(const SettingIdentifier& kroContext, DM::tagValueEnum eMedia) {
    m_oModel.GetOptionFeature(SettingIdentifier(kroContext, SV::kMediaCol, SV::kMediaKey))
        .SetValue(ValueId(kPlainPaper), true, false);
    m_oModel.GetOptionFeature(SettingIdentifier(kroContext, SV::kMedia))
        .SetValue(ValueId(eMedia), eMedia != DM::VAL_UNSPECIFIED, false);
  }
  bool ByName(const SettingIdentifier& kroContext) {
    bool f = false;
    m_oModel.GetBooleanFeature(SettingIdentifier(kroContext, SV::kUseMediaByName))
        .GetValue(f, DM::E_UNSUPPORTED_OK);
    return f;
  }
  bool MediaColSpecified(const SettingIdentifier& kroContext) {
    return m_oModel.GetFeature(SettingIdentifier(kroContext, SV::kMediaCol))->IsSpecified();
  }

  JtkfImportedMediaColHandler m_oHandler;
};

TEST_F(JtkfImportedMediaColHandlerTest, AnImportedNamedPaperWinsOverItsMediaColInEachContext) {
  struct Case {
    const char* pszWhat;
    SettingIdentifier oContext;
    DM::tagValueEnum eMedia;
    bool fByName;
  } const kaCases[] = {
      {"front cover named", SettingIdentifier(SV::kCoverFront), kPlainPaper, true},
      {"job named", SettingIdentifier(), kPlainPaper, true},
      {"back cover without a name", SettingIdentifier(SV::kCoverBack), DM::VAL_UNSPECIFIED, false},
  };
  Event(DM::EVENT_PRE_IMPORT_Jtkf);
  // One import bundle for all contexts.
  m_oModel.BeginMassSet();
  for (const Case& c : kaCases) Import(c.oContext, c.eMedia);
  m_oModel.EndMassSet();
  Event(DM::EVENT_POST_IMPORT_Jtkf);
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    EXPECT_EQ(ByName(c.oContext), c.fByName);
    EXPECT_EQ(MediaColSpecified(c.oContext), !c.fByName);
  }
}

TEST_F(JtkfImportedMediaColHandlerTest, ANamedPaperOutsideAnImportIsNotSeen) {
  const SettingIdentifier koCover(SV::kCoverFront);
  Import(koCover, kPlainPaper);
  EXPECT_FALSE(ByName(koCover));
  EXPECT_TRUE(MediaColSpecified(koCover));

  // Nor once the import has ended.
  Event(DM::EVENT_PRE_IMPORT_Jtkf);
  Event(DM::EVENT_POST_IMPORT_Jtkf);
  Import(SettingIdentifier(SV::kCoverBack), kPlainPaper);
  EXPECT_FALSE(ByName(SettingIdentifier(SV::kCoverBack)));
}

// With the name synchronisation of ordinary changes beside it, the imported
// name also becomes the context's displayed name.
TEST_F(JtkfImportedMediaColHandlerTest, BesideTheNameSynchronisationTheImportedNameIsShown) {
  const SettingIdentifier koCover(SV::kCoverFront);
  m_oModel.m_oCapabilities.AddSupportedFeatureCapability(koCover, FeatureId(SV::kMediaOrMediaKeyName), true);
  m_oModel.m_oCapabilities.AddSupportedFeatureCapability(SettingIdentifier(),
                                                         FeatureId(SV::kMediaOrMediaKeyName), true);
  MediaNameChangedSettingsHandler oNames;
  oNames.RegisterForIntegrateSourceDataChanges(m_oModel);
  oNames.IntegrateSourceData(m_oIntegrator);
  oNames.RegisterForCurrentSettingsChanges(m_oModel);
  oNames.UpdateCurrentSettings(m_oModel);
  Event(DM::EVENT_PRE_IMPORT_Jtkf);
  m_oModel.BeginMassSet();
  Import(koCover, kStationeryPaper);
  m_oModel.EndMassSet();
  Event(DM::EVENT_POST_IMPORT_Jtkf);
  EXPECT_TRUE(ByName(koCover));
  EXPECT_FALSE(MediaColSpecified(koCover));
  EXPECT_EQ(m_oModel.GetOptionFeature(SettingIdentifier(koCover, SV::kMedia)).GetValue().GetValueEnum(),
            kStationeryPaper);
  EXPECT_EQ(m_oModel.GetOptionFeature(SettingIdentifier(koCover, SV::kMediaOrMediaKeyName))
                .GetValue()
                .GetValueEnum(),
            kStationeryPaper);
}

}  // namespace jtkfimportedmediacol
}  // namespace mediatests
