// A model built with the device interface as one of its data sources.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BidiTestSupport.h"
#include "DataModelManager.h"
#include "DeviceInterface.h"
#include "DownloadModelTestSupport.h"
#include "FeatureId.h"
#include "OptionFeatureRef.h"
#include "SettingIdentifier.h"
#include "StringFeatureRef.h"

namespace {

class DeviceInterfaceModelTest : public biditest::BidiTest {};

TEST_F(DeviceInterfaceModelTest, WithoutAPortTheModelHasTheProductsFeaturesAndNoConnection) {
  MakeProduct(u"TST", u"PRINTERLANG=pscript;COMPANYNAME=VM;");
  CXString csName(u"Bidi Printer"), csPort;
  DeviceInterface oInterface(csName, csPort, m_hPrinter, DeviceInterface::BIDI_DISABLED, 2, m_apoProduct.get(), nullptr,
                             CXString(), CXString(), false);
  DataModelManager oModel(DataModelIds::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), m_oLoader, nullptr, false, false);
  std::vector<DataSource*> vpo{&m_oSource, &oInterface};
  oModel.PopulateFromSourceData(vpo, false);
  EXPECT_EQ(u"device-connection-none", dlmodel::OptionOf(oModel, dlmodel::Path({u"kvnd-device-connection"})));
  EXPECT_EQ(u"kvnd-printer-company-name-velmont",
            dlmodel::OptionOf(oModel, dlmodel::Path({u"kvnd-printer-company-name"})));
  // Defaulted on, the preview is forced off by the common rule whose trigger
  // holds without kvnd-driver-pdl in the model.
  EXPECT_EQ(u"kvnd-printpreview-off", dlmodel::OptionOf(oModel, dlmodel::Path({u"kvnd-printpreview"})));
  // The decoration every maker's file name carries, prefix then suffix.
  CXString csChars;
  dlmodel::Services(oModel)
      .GetStringFeature(dlmodel::Path({u"kvnd-driver-unique-filename-chars"}))
      .GetValue(csChars, DataModelIds::E_UNSUPPORTED_OK);
  EXPECT_EQ(u"jqxkq5", std::u16string(csChars.GetLpcwstr()));
}

// One device interface serves models in turn, the earlier ones alive or
// gone: each model gets the auto-configuration's option, none is set
// through an earlier model.
TEST_F(DeviceInterfaceModelTest, ADeviceInterfaceServingModelsInTurnConfiguresEachOfThem) {
  MakeProduct(u"TST", u"PRINTERLANG=pscript;COMPANYNAME=VM;AUTO=TST\\auto.txt;");
  WriteProductFile(ProductData::PD_AUTO, "ACF_NONE;installable-duplex-unit-actual;1.1;\ndefault;installed;\nend;\n");
  CXString csName(u"Bidi Printer"), csPort;
  DeviceInterface oInterface(csName, csPort, m_hPrinter, DeviceInterface::BIDI_DISABLED, 2, m_apoProduct.get(), nullptr,
                             CXString(), CXString(), false);
  const SettingIdentifier koDuplex = dlmodel::Path({u"installable-options-actual-col", u"installable-duplex-unit-actual"});
  dlmodel::TableSource oOptions(
      {{{u"installable-options-actual-col"}, {}},
       {{u"installable-options-actual-col", u"installable-duplex-unit-actual"}, {u"not-installed", u"installed"}}});
  auto fnModel = [&] {
    auto apo = std::make_unique<DataModelManager>(DataModelIds::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), m_oLoader,
                                                  nullptr, false, false);
    std::vector<DataSource*> vpo{&m_oSource, &oOptions, &oInterface};
    apo->PopulateFromSourceData(vpo, false);
    return apo;
  };
  auto apoFirst = fnModel();
  EXPECT_EQ(u"installed", dlmodel::OptionOf(*apoFirst, koDuplex));
  dlmodel::Services(*apoFirst)
      .GetFeatures()
      .GetOptionFeatureFromContext(koDuplex)
      .SetValue(dlmodel::V(u"installable-duplex-unit-actual", u"not-installed"), true, false);
  auto apoSecond = fnModel();
  EXPECT_EQ(u"installed", dlmodel::OptionOf(*apoSecond, koDuplex));
  EXPECT_EQ(u"not-installed", dlmodel::OptionOf(*apoFirst, koDuplex));
  // The earlier models gone.
  apoFirst.reset();
  apoSecond.reset();
  auto apoThird = fnModel();
  EXPECT_EQ(u"installed", dlmodel::OptionOf(*apoThird, koDuplex));
}

}  // namespace
