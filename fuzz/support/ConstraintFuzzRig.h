#pragma once
// What the two constraint-import targets share: an integrator that checks
// every definition it is handed, the model's media and tray handlers, and
// the import services over them.
#include <cstddef>
#include <vector>

#include "ConstraintMkIIDefinition.h"
#include "FeatureId.h"
#include "FuzzSupport.h"
#include "IConstraintsIntegratorMkII.h"
#include "MediaSizeRangeConditionHandler.h"
#include "MediaSizeTypeConditionHandler.h"
#include "TrayMediaTypeHandler.h"
#include "XmlConstraintServices.h"

namespace constraintfuzz {

class CheckingIntegrator : public IConstraintsIntegratorMkII {
 public:
  void AddConstraintMkIIDefinition(const OdqSharedPtr<ConstraintMkIIDefinition>& kshpo) override {
    CheckDefinition(kshpo);
    CHECK(kshpo->GetIsXmlConstraint());
    ++m_cDefinitions;
  }
  void AddConstraintMkIIDefinitionToBeRemoved(const OdqSharedPtr<ConstraintMkIIDefinition>& kshpo) override {
    CheckDefinition(kshpo);
    CHECK(!kshpo->GetIsXmlConstraint());
    ++m_cDefinitions;
  }
  void AddConstraintMsgGenerator(const OdqSharedPtr<IConstraintMsgGenerator>&) override {}
  size_t m_cDefinitions = 0;

 private:
  // A trigger and a target, each naming features of the dictionary.
  static void CheckDefinition(const OdqSharedPtr<ConstraintMkIIDefinition>& kshpo) {
    CHECK(kshpo);
    std::vector<FeatureId> vTrigger, vTarget;
    kshpo->GetTriggerCondition().GetParticipatingFeatureIds(vTrigger);
    kshpo->GetTargetCondition().GetParticipatingFeatureIds(vTarget);
    CHECK(!vTrigger.empty());
    CHECK(!vTarget.empty());
    for (const auto* kpv : {&vTrigger, &vTarget})
      for (const FeatureId& kro : *kpv) CHECK(FeatureId::DoesFeatureIdExist(kro.GetFeatureEnum()));
  }
};

struct Handlers {
  MediaSizeRangeConditionHandler oRange;
  MediaSizeTypeConditionHandler oType;
  TrayMediaTypeHandler oTray;
};

class Rig {
 public:
  XmlConstraintServices& Services() { return m_oServices; }
  // No relationship is shorter than 100 bytes: the definitions stay within
  // what the input holds.
  void Check(size_t cInputBytes) const { CHECK(m_oIntegrator.m_cDefinitions * 100 <= cInputBytes); }

 private:
  CheckingIntegrator m_oIntegrator;
  Handlers m_oHandlers;
  XmlConstraintServices m_oServices{m_oIntegrator, m_oHandlers.oRange, m_oHandlers.oType, m_oHandlers.oTray};
};

}  // namespace constraintfuzz
