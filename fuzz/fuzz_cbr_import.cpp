// A restrictions document (CBRs) from untrusted bytes, imported as the device
// interface hands it over: into a fresh CbrServices each run, over one model
// per process, with an integrator that records the constraints. Then the
// report for the user interface and the message of every request the
// constraints carry, one at a time and all together. An unreadable document
// must change nothing and no request may point into a freed instance.
#include <cstdint>

#include "../constraintengine/tests/RecordingConstraintsIntegrator.h"
#include "../datamodel/Handlers/tests/PortionTestIntegrator.h"
#include "AttributeFilterCreator.h"
#include "ByteBuffer.h"
#include "CbrDataSource.h"
#include "CbrServices.h"
#include "ConstraintMkIIOptions.h"
#include "FuzzSupport.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "TextResourceLoader.h"

using namespace capabilitiestests;

namespace {

struct Model {
  CapabilitiesTestModel oModel;
  portiontests::PortionTestIntegrator oIntegrator{oModel};
  AttributeFilterCreator oCreator{oModel.m_oCapabilities, DM::DM_MODE_DOC_AND_DEVICE};
  ProductData oProduct;
  ProductStringLoader oLoader{oProduct};
  CbrDataSource oSource;
};

Model& TheModel() {
  static const bool kfTexts = TextResourceLoader::InitializeEnglishFromCurrentModulePath();
  (void)kfTexts;
  static Model* s_poModel = [] {
    Model* po = new Model;
    // The model hands the data source its interfaces before any import, so
    // the current application is looked up rather than reported missing.
    po->oSource.IntegrateSourceData(po->oIntegrator);
    po->oSource.UpdateCurrentSettings(po->oModel);
    return po;
  }();
  return *s_poModel;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Model& ro = TheModel();
  ByteBuffer oDocument;
  oDocument.assign(data, data + size);
  RecordingConstraintsIntegrator oConstraints;
  {
    CbrServices oServices(ro.oSource, ro.oIntegrator, oConstraints, ro.oModel.m_oEvents, ro.oCreator,
                          ro.oModel.m_oCapabilities, ro.oModel, ro.oModel.m_oUpgradeServices, ro.oLoader);
    oServices.ImportCbrXmlData(oDocument);
    // A second import of the same bytes: the first list stays behind its
    // constraints.
    oServices.ImportCbrXmlData(oDocument);
    CbrServices::CbrReportType vReport;
    oServices.GetCbrReportForUi(vReport);
    IConstraintMsgGenerator::VecRequestType vAll;
    for (const OdqSharedPtr<ConstraintMkIIDefinition>& kshpo : oConstraints.vshpoAdded) {
      const OdqSharedPtr<IConstraintMsgRequest>& kshpoRequest = kshpo->GetConstraintOptions()->GetConstraintMsgRequest();
      if (!kshpoRequest) continue;
      vAll.push_back(kshpoRequest);
      oServices.GenerateMessage(IConstraintMsgGenerator::VecRequestType{kshpoRequest});
    }
    if (!vAll.empty()) oServices.GenerateMessage(vAll);
    (void)oServices.IsCBRConfigured();
  }
  return 0;
}
