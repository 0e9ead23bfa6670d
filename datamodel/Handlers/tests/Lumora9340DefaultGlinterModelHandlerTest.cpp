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

using Lumora9340DefaultGlinterModelHandlerTest = portiontests::HandlerProductTest;

TEST_F(Lumora9340DefaultGlinterModelHandlerTest, TheFirstModuleChangeOfTheDefaultsSetsTheModelsModuleOnce) {
  const SettingIdentifier koModule(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                                   DM::FEAT_INSTALLABLE_GLINTER_MODULE_ACTUAL);
  const SettingIdentifier koTrays(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                                  DM::FEAT_INSTALLABLE_INPUT_PAPER_TRAYS_ACTUAL);
  struct Case {
    const char16_t* pszModel;
    DM::tagValueEnum eModule;  // unspecified: the handler leaves the defaults alone
    DM::tagValueEnum eTrays;
  } kaCases[] = {
      {u"Lumora 9340X", DM::VAL_INSTALLABLE_GLINTER_MODULE_ACTUAL_X, DM::VAL_INSTALLABLE_INPUT_PAPER_TRAYS_ACTUAL_NOT_INSTALLED},  // the trays keep their default
      {u"Lumora 9340XF", DM::VAL_INSTALLABLE_GLINTER_MODULE_ACTUAL_XF, DM::VAL_INSTALLABLE_INPUT_PAPER_TRAYS_ACTUAL_5_TRAYS_HIGH_CAPACITY},
      {u"VANTREL C480 series", DM::VAL_INSTALLABLE_GLINTER_MODULE_ACTUAL_C480_SERIES, DM::VAL_INSTALLABLE_INPUT_PAPER_TRAYS_ACTUAL_5_TRAYS_HIGH_CAPACITY},
      {u"Lumora 9330", DM::VAL_UNSPECIFIED, DM::VAL_INSTALLABLE_INPUT_PAPER_TRAYS_ACTUAL_NOT_INSTALLED},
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
    oDefaults.GetOptionFeatureFromContext(koTrays).SetValue(ValueId(DM::VAL_INSTALLABLE_INPUT_PAPER_TRAYS_ACTUAL_NOT_INSTALLED), true, false);
    oDefaults.GetOptionFeatureFromContext(koModule).SetValue(ValueId(DM::VAL_INSTALLABLE_GLINTER_MODULE_ACTUAL_X), true, false);
    oModel.m_oFeatureChanges.NotifyObservers();
    const DM::tagValueEnum eExpectedModule = c.eModule == DM::VAL_UNSPECIFIED ? DM::VAL_INSTALLABLE_GLINTER_MODULE_ACTUAL_X : c.eModule;
    EXPECT_EQ(oDefaults.GetOptionFeatureFromContext(koModule).GetValue().GetValueEnum(), eExpectedModule);
    EXPECT_EQ(oDefaults.GetOptionFeatureFromContext(koTrays).GetValue().GetValueEnum(), c.eTrays);

    // The registration is gone: a later change stays.
    oDefaults.GetOptionFeatureFromContext(koModule).SetValue(ValueId(DM::VAL_INSTALLABLE_GLINTER_MODULE_ACTUAL_XF), true, false);
    oModel.m_oFeatureChanges.NotifyObservers();
    EXPECT_EQ(oDefaults.GetOptionFeatureFromContext(koModule).GetValue().GetValueEnum(), DM::VAL_INSTALLABLE_GLINTER_MODULE_ACTUAL_XF);
  }
}

}  // namespace
