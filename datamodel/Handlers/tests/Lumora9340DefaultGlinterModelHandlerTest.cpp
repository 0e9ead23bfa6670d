// The default glinter module the model-specific handler sets once, by the
// model name, when the defaults first name a module.
#include <gtest/gtest.h>

#include "HandlerProductFixture.h"
#include "Lumora9340DefaultGlinterModelHandler.h"
#include "OptionFeatureRef.h"
#include "PortionTestIntegrator.h"
#include "RecordedReports.h"

namespace {

namespace DM = DataModelIds;
using capabilitiestests::CapabilitiesTestModel;

constexpr DM::tagFeatureEnum kOptionsCol = static_cast<DM::tagFeatureEnum>(926);
constexpr DM::tagFeatureEnum kGlinterModule = static_cast<DM::tagFeatureEnum>(269);
constexpr DM::tagFeatureEnum kInstallableInputTrays = static_cast<DM::tagFeatureEnum>(262);
constexpr DM::tagValueEnum kModuleX = static_cast<DM::tagValueEnum>(7883);
constexpr DM::tagValueEnum kModuleXf = static_cast<DM::tagValueEnum>(7884);
constexpr DM::tagValueEnum kModuleC480 = static_cast<DM::tagValueEnum>(10340);
constexpr DM::tagValueEnum kFiveTrays = static_cast<DM::tagValueEnum>(9423);
constexpr DM::tagValueEnum kTraysNotInstalled = static_cast<DM::tagValueEnum>(7781);

using Lumora9340DefaultGlinterModelHandlerTest = portiontests::HandlerProductTest;

TEST_F(Lumora9340DefaultGlinterModelHandlerTest, TheFirstModuleChangeOfTheDefaultsSetsTheModelsModuleOnce) {
  const SettingIdentifier koModule(kOptionsCol, kGlinterModule);
  const SettingIdentifier koTrays(kOptionsCol, kInstallableInputTrays);
  struct Case {
    const char16_t* pszModel;
    DM::tagValueEnum eModule;  // unspecified: the handler leaves the defaults alone
    DM::tagValueEnum eTrays;
  } kaCases[] = {
      {u"Lumora 9340X", kModuleX, kTraysNotInstalled},  // the trays keep their default
      {u"Lumora 9340XF", kModuleXf, kFiveTrays},
      {u"VANTREL C480 series", kModuleC480, kFiveTrays},
      {u"Lumora 9330", DM::VAL_UNSPECIFIED, kTraysNotInstalled},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(recordedreports::Narrow(c.pszModel));
    ProductData oProduct(nullptr, CXString(c.pszModel), ProductData::MT_MODEL_NAME_ONLY, CXString());
    ASSERT_TRUE(oProduct.IsValidated());
    CapabilitiesTestModel oModel;
    portiontests::PortionTestIntegrator oIntegrator(oModel);
    Lumora9340DefaultGlinterModelHandler oHandler(&oProduct);
    oHandler.RegisterForIntegrateSourceDataChanges(oModel);
    oHandler.IntegrateSourceData(oIntegrator);

    const ListOfFeaturesRef oDefaults = oIntegrator.GetDefaultSettings();
    oDefaults.GetOptionFeatureFromContext(koTrays).SetValue(ValueId(kTraysNotInstalled), true, false);
    oDefaults.GetOptionFeatureFromContext(koModule).SetValue(ValueId(kModuleX), true, false);
    oModel.m_oFeatureChanges.NotifyObservers();
    const DM::tagValueEnum eExpectedModule = c.eModule == DM::VAL_UNSPECIFIED ? kModuleX : c.eModule;
    EXPECT_EQ(oDefaults.GetOptionFeatureFromContext(koModule).GetValue().GetValueEnum(), eExpectedModule);
    EXPECT_EQ(oDefaults.GetOptionFeatureFromContext(koTrays).GetValue().GetValueEnum(), c.eTrays);

    // The registration is gone: a later change stays.
    oDefaults.GetOptionFeatureFromContext(koModule).SetValue(ValueId(kModuleXf), true, false);
    oModel.m_oFeatureChanges.NotifyObservers();
    EXPECT_EQ(oDefaults.GetOptionFeatureFromContext(koModule).GetValue().GetValueEnum(), kModuleXf);
  }
}

}  // namespace
