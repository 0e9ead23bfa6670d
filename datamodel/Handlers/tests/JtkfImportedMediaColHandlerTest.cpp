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

using capabilitiestests::Support;

class JtkfImportedMediaColHandlerTest : public MediaHandlerFixture {
 protected:
  void SetUp() override {
    MediaHandlerFixture::SetUp();
    Support(m_oModel.Capabilities(), SettingIdentifier(),
            {DM::FEAT_MEDIA, DM::FEAT_MEDIA_COL, DM::FEAT_USE_MEDIA_BY_NAME, DM::FEAT_COVER_FRONT,
             DM::FEAT_COVER_BACK});
    for (DM::tagFeatureEnum e : {DM::FEAT_COVER_FRONT, DM::FEAT_COVER_BACK})
      Support(m_oModel.Capabilities(), SettingIdentifier(e),
              {DM::FEAT_MEDIA, DM::FEAT_MEDIA_COL, DM::FEAT_USE_MEDIA_BY_NAME});
    m_oHandler.RegisterForIntegrateSourceDataChanges(m_oModel);
    m_oHandler.IntegrateSourceData(m_oIntegrator);
    m_oHandler.RegisterForCurrentSettingsChanges(m_oModel);
    m_oHandler.UpdateCurrentSettings(m_oModel);
  }
  void Event(DM::EventEnum e) { m_oModel.ProcessEvent(EventNotification(EventId(e))); }
  // A ticket's paper of a context: its media collection, and its named paper when given.
  void Import(const SettingIdentifier& kroContext, DM::tagValueEnum eMedia) {
    m_oModel.GetOptionFeature(SettingIdentifier(kroContext, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_KEY))
        .SetValue(ValueId(DM::VAL_MEDIA_PLAIN), true, false);
    m_oModel.GetOptionFeature(SettingIdentifier(kroContext, DM::FEAT_MEDIA))
        .SetValue(ValueId(eMedia), eMedia != DM::VAL_UNSPECIFIED, false);
  }
  bool ByName(const SettingIdentifier& kroContext) {
    bool f = false;
    m_oModel.GetBooleanFeature(SettingIdentifier(kroContext, DM::FEAT_USE_MEDIA_BY_NAME))
        .GetValue(f, DM::E_UNSUPPORTED_OK);
    return f;
  }
  bool MediaColSpecified(const SettingIdentifier& kroContext) {
    return m_oModel.GetFeature(SettingIdentifier(kroContext, DM::FEAT_MEDIA_COL))->IsSpecified();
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
      {"front cover named", SettingIdentifier(DM::FEAT_COVER_FRONT), DM::VAL_MEDIA_PLAIN, true},
      {"job named", SettingIdentifier(), DM::VAL_MEDIA_PLAIN, true},
      {"back cover without a name", SettingIdentifier(DM::FEAT_COVER_BACK), DM::VAL_UNSPECIFIED, false},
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
  const SettingIdentifier koCover(DM::FEAT_COVER_FRONT);
  Import(koCover, DM::VAL_MEDIA_PLAIN);
  EXPECT_FALSE(ByName(koCover));
  EXPECT_TRUE(MediaColSpecified(koCover));

  // Nor once the import has ended.
  Event(DM::EVENT_PRE_IMPORT_Jtkf);
  Event(DM::EVENT_POST_IMPORT_Jtkf);
  Import(SettingIdentifier(DM::FEAT_COVER_BACK), DM::VAL_MEDIA_PLAIN);
  EXPECT_FALSE(ByName(SettingIdentifier(DM::FEAT_COVER_BACK)));
}

// With the name synchronisation of ordinary changes beside it, the imported
// name also becomes the context's displayed name.
TEST_F(JtkfImportedMediaColHandlerTest, BesideTheNameSynchronisationTheImportedNameIsShown) {
  const SettingIdentifier koCover(DM::FEAT_COVER_FRONT);
  m_oModel.m_oCapabilities.AddSupportedFeatureCapability(
      koCover, FeatureId(DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME), true);
  m_oModel.m_oCapabilities.AddSupportedFeatureCapability(
      SettingIdentifier(), FeatureId(DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME), true);
  MediaNameChangedSettingsHandler oNames;
  oNames.RegisterForIntegrateSourceDataChanges(m_oModel);
  oNames.IntegrateSourceData(m_oIntegrator);
  oNames.RegisterForCurrentSettingsChanges(m_oModel);
  oNames.UpdateCurrentSettings(m_oModel);
  Event(DM::EVENT_PRE_IMPORT_Jtkf);
  m_oModel.BeginMassSet();
  Import(koCover, DM::VAL_MEDIA_STATIONERY);
  m_oModel.EndMassSet();
  Event(DM::EVENT_POST_IMPORT_Jtkf);
  EXPECT_TRUE(ByName(koCover));
  EXPECT_FALSE(MediaColSpecified(koCover));
  EXPECT_EQ(m_oModel.GetOptionFeature(SettingIdentifier(koCover, DM::FEAT_MEDIA)).GetValue().GetValueEnum(),
            DM::VAL_MEDIA_STATIONERY);
  EXPECT_EQ(m_oModel.GetOptionFeature(SettingIdentifier(koCover, DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME))
                .GetValue()
                .GetValueEnum(),
            DM::VAL_MEDIA_STATIONERY);
}

}  // namespace jtkfimportedmediacol
}  // namespace mediatests
