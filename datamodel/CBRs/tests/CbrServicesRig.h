#pragma once
// The CBR tests' services over a small model: a capabilities test model, its
// integrator, the attribute filters, a product string loader, the data
// source and the services, with the constraints integrator the test records
// through.
#include "../../../constraintengine/tests/RecordingConstraintsIntegrator.h"
#include "../../Handlers/tests/PortionTestIntegrator.h"
#include "AttributeFilterCreator.h"
#include "CbrDataSource.h"
#include "CbrServices.h"
#include "ProductData.h"
#include "ProductStringLoader.h"

namespace cbrtestdocuments {

template <class ConstraintsIntegrator = RecordingConstraintsIntegrator>
struct CbrServicesRig {
  capabilitiestests::CapabilitiesTestModel m_oModel;
  portiontests::PortionTestIntegrator m_oIntegrator{m_oModel};
  ConstraintsIntegrator m_oConstraints;
  AttributeFilterCreator m_oCreator{m_oModel.m_oCapabilities, DataModelIds::DM_MODE_DOC_AND_DEVICE};
  ProductData m_oProduct;
  ProductStringLoader m_oLoader{m_oProduct};
  CbrDataSource m_oSource;
  CbrServices m_oServices{m_oSource,      m_oIntegrator,
                          m_oConstraints, m_oModel.m_oEvents,
                          m_oCreator,     m_oModel.m_oCapabilities,
                          m_oModel,       m_oModel.m_oUpgradeServices,
                          m_oLoader};
};

}  // namespace cbrtestdocuments
