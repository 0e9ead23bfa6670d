#include "UIMultiFinishingMolecule.h"

#include "DataModelFeatureServices.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "OptionFeatureRef.h"
#include "SetOfSettingIds.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "UIColumn.h"
#include "UIComboBoxMolecule.h"
#include "UIDescriptors.h"
#include "UIRadioBaseMolecule.h"
#include "ValueId.h"

namespace {

namespace MfDM = DataModelIds;

constexpr int kaiMfRowY[4] = {30, 115, 140, 225};  // staple row, punch combo, punch row, Z-fold (from the top)

}  // namespace

UIMultiFinishingMolecule::UIMultiFinishingMolecule(const _UIMoleculeInitStruct& krInit) : UICompositeMolecule(krInit) {
  UIMultiFinishingMolecule::doConstruction();
}

UIMultiFinishingMolecule::~UIMultiFinishingMolecule() = default;

void UIMultiFinishingMolecule::doConstruction() {
  if (m_vMolecules.empty() && UIMolecule::m_pMoleculeData != nullptr && UIMolecule::m_pMoleculeData->getContainer() == nullptr) {
    UIColumn oStack;
    for (const auto& krapChild : UIMolecule::m_pMoleculeData->getChildren())
      createMolecule(*krapChild, oStack, UIMolecule::m_pDataUpdater);
  }
  m_size = SIZE{0, 245};
  int aiSubsets[4] = {0, 0, 0, 0};
  for (const auto& krap : m_vMolecules) {
    if (auto* pCombo = dynamic_cast<UIComboBoxMolecule*>(krap.get())) {
      const int kiMfure = pCombo->getFeatureId().GetLeafFeatureEnum();
      if (kiMfure == MfDM::FEAT_UI_FINSHING_MULTI_STAPLE)
        m_pStaple = pCombo;
      else if (kiMfure == MfDM::FEAT_UI_FINSHING_MULTI_PUNCH)
        m_pPunch = pCombo;
      else if (kiMfure == MfDM::FEAT_UI_FINSHING_MULTI_Z_FOLD)
        m_pZFold = pCombo;
      continue;
    }
    auto* pRadio = dynamic_cast<UIRadioButtonMolecule*>(krap.get());
    if (pRadio == nullptr) continue;
    const int kiMfure = pRadio->getFeatureId().GetLeafFeatureEnum();
    int iMain = -1, iGroup = -1;
    switch (kiMfure) {
      case MfDM::FEAT_UI_FINSHING_1_STAPLE:
        iMain = R_1_STAPLE;
        iGroup = 0;
        break;
      case MfDM::FEAT_UI_FINSHING_2_STAPLES:
        iMain = R_2_STAPLES;
        break;
      case MfDM::FEAT_UI_FINSHING_4_STAPLES:
        iMain = R_4_STAPLES;
        break;
      case MfDM::FEAT_UI_FINSHING_CENTER_STAPLE:
        iMain = R_CENTER;
        break;
      case MfDM::FEAT_UI_FINSHING_2_HOLE_PUNCH:
        iMain = R_2_HOLE;
        iGroup = 1;
        break;
      case MfDM::FEAT_UI_FINSHING_3_HOLE_PUNCH:
        iMain = R_3_HOLE;
        iGroup = 2;
        break;
      case MfDM::FEAT_UI_FINSHING_4_HOLE_PUNCH:
        iMain = R_4_HOLE;
        iGroup = 3;
        break;
      default: continue;
    }
    if (m_apRadios[iMain] == nullptr) m_apRadios[iMain] = pRadio;
    else if (iGroup >= 0 && aiSubsets[iGroup] < 4) m_aapSubsets[iGroup][aiSubsets[iGroup]++] = pRadio;
  }
}

std::vector<UIMolecule*> UIMultiFinishingMolecule::referenced() const {
  std::vector<UIMolecule*> v{m_pStaple, m_pPunch, m_pZFold};
  v.insert(v.end(), std::begin(m_apRadios), std::end(m_apRadios));
  for (const auto& kra : m_aapSubsets) v.insert(v.end(), std::begin(kra), std::end(kra));
  return v;
}

void UIMultiFinishingMolecule::setLocation(POINT ptLocation) {
  const POINT kptOffset{ptLocation.x - UIMolecule::m_location.x, ptLocation.y - UIMolecule::m_location.y};
  UIMolecule::m_location = ptLocation;
  for (UIMolecule* p : referenced())
    if (p != nullptr) p->setLocation(POINT{p->getLocation().x + kptOffset.x, p->getLocation().y + kptOffset.y});
}

void UIMultiFinishingMolecule::setLocationAndWidth(POINT ptLocation, int iWidth) {
  UIMolecule::m_location = ptLocation;
  UIMolecule::m_width = iWidth;
  // The rows sit below the molecule's own top.
  auto place = [&](UIMolecule* p, int iRow) {
    if (p != nullptr) p->setLocationAndWidth(POINT{ptLocation.x, iRow < 0 ? ptLocation.y : ptLocation.y + kaiMfRowY[iRow]}, iWidth);
  };
  place(m_pStaple, -1);
  for (Radio e : {R_1_STAPLE, R_2_STAPLES, R_4_STAPLES, R_CENTER}) place(m_apRadios[e], 0);
  for (UIRadioButtonMolecule* p : m_aapSubsets[0]) place(p, 0);
  place(m_pPunch, 1);
  for (Radio e : {R_2_HOLE, R_3_HOLE, R_4_HOLE}) place(m_apRadios[e], 2);
  for (int i = 1; i < 4; ++i)
    for (UIRadioButtonMolecule* p : m_aapSubsets[i]) place(p, 2);
  place(m_pZFold, 3);
}

void UIMultiFinishingMolecule::activate() {
  for (UIMolecule* p : referenced())
    if (p != nullptr) p->activate();
  if (UIMolecule::m_pFeatureServices == nullptr) return;
  const SettingsInstanceId koCurrent(MfDM::SETTINGS_CURRENT);
  for (int i : {MfDM::FEAT_UI_FINSHING_MULTI_STAPLE, MfDM::FEAT_UI_FINSHING_MULTI_PUNCH,
                MfDM::FEAT_UI_FINSHING_1_STAPLE, MfDM::FEAT_UI_FINSHING_2_HOLE_PUNCH,
                MfDM::FEAT_UI_FINSHING_3_HOLE_PUNCH, MfDM::FEAT_UI_FINSHING_4_HOLE_PUNCH})
    UIMolecule::m_pFeatureServices->RegisterObserver(*this, koCurrent, inContext({i}), MfDM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  updateFinishingOptions();
}

void UIMultiFinishingMolecule::deactivate() {
  for (UIMolecule* p : referenced())
    if (p != nullptr) p->deactivate();
  if (UIMolecule::m_pFeatureServices == nullptr) return;
  const SettingsInstanceId koCurrent(MfDM::SETTINGS_CURRENT);
  for (int i : {MfDM::FEAT_UI_FINSHING_MULTI_STAPLE, MfDM::FEAT_UI_FINSHING_MULTI_PUNCH,
                MfDM::FEAT_UI_FINSHING_1_STAPLE, MfDM::FEAT_UI_FINSHING_2_HOLE_PUNCH,
                MfDM::FEAT_UI_FINSHING_3_HOLE_PUNCH, MfDM::FEAT_UI_FINSHING_4_HOLE_PUNCH})
    UIMolecule::m_pFeatureServices->UnregisterObserver(*this, koCurrent, inContext({i}), MfDM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
}

void UIMultiFinishingMolecule::collectReachableTargets(SetOfSettingIds& roFeatures) {
  UICompositeMolecule::collectReachableTargets(roFeatures);
  for (int i : {MfDM::FEAT_UI_FINSHING_1_STAPLE, MfDM::FEAT_UI_FINSHING_2_STAPLES,
                MfDM::FEAT_UI_FINSHING_CENTER_STAPLE, MfDM::FEAT_UI_FINSHING_2_HOLE_PUNCH,
                MfDM::FEAT_UI_FINSHING_3_HOLE_PUNCH, MfDM::FEAT_UI_FINSHING_4_HOLE_PUNCH})
    roFeatures.InsertSetting(inContext({i}));
}

void UIMultiFinishingMolecule::ProcessNotification(const INotification& kroNotification, unsigned int) {
  FeatureChangeNotification::ForEachInBundle(kroNotification, [this](const FeatureChangeNotification& kro) {
    if (kro.GetSettingsInstanceId().GetSettingsEnum() == MfDM::SETTINGS_CURRENT) updateFinishingOptions();
    return true;
  });
}

SettingIdentifier UIMultiFinishingMolecule::inContext(std::initializer_list<int> il) const {
  SettingIdentifier o = UIMolecule::m_context.GetFeatureIdWithContextRef();
  for (int i : il) o.PushFeature(FeatureId(static_cast<MfDM::tagFeatureEnum>(i)));
  return o;
}

int UIMultiFinishingMolecule::value(int iFeature) {
  if (UIMolecule::m_pFeatureServices == nullptr) return MfDM::VAL_UNSPECIFIED;
  return static_cast<int>(UIMolecule::m_pFeatureServices->GetOptionFeature(inContext({iFeature})).GetValue().GetValueEnum());
}

void UIMultiFinishingMolecule::setValue(int iFeature, int iValue) {
  if (UIMolecule::m_pFeatureServices == nullptr) return;
  UIMolecule::m_pFeatureServices->GetOptionFeature(inContext({iFeature}))
      .SetValue(ValueId(static_cast<MfDM::tagValueEnum>(iValue)), true, false);
}

int UIMultiFinishingMolecule::keyword(int iFeature, const char16_t* kpszKeyword) const {
  ValueId o;
  if (!ValueId::FindValueId(FeatureId(static_cast<MfDM::tagFeatureEnum>(iFeature)), CXString(kpszKeyword), o)) return -1;
  return static_cast<int>(o.GetValueEnum());
}

void UIMultiFinishingMolecule::keepOrSet(int iFeature, int iCurrent, int iKeep1, int iKeep2) {
  if (iCurrent != iKeep1 && iCurrent != iKeep2) setValue(iFeature, iKeep1);
}

void UIMultiFinishingMolecule::updateFinishingOptions() {
  const int S = value(MfDM::FEAT_UI_FINSHING_MULTI_STAPLE),
            P = value(MfDM::FEAT_UI_FINSHING_MULTI_PUNCH);
  const int kS1 = keyword(MfDM::FEAT_UI_FINSHING_MULTI_STAPLE, u"kvnd-multi-staple-1"),
            kS2 = keyword(MfDM::FEAT_UI_FINSHING_MULTI_STAPLE, u"kvnd-multi-staple-2"),
            kSC = keyword(MfDM::FEAT_UI_FINSHING_MULTI_STAPLE, u"kvnd-multi-staple-center"),
            kS4 = keyword(MfDM::FEAT_UI_FINSHING_MULTI_STAPLE, u"kvnd-multi-staple-4"),
            kSF1 = keyword(MfDM::FEAT_UI_FINSHING_MULTI_STAPLE, u"kvnd-multi-staple-free-staple-1"),
            kSF2 = keyword(MfDM::FEAT_UI_FINSHING_MULTI_STAPLE, u"kvnd-multi-staple-free-staple-2");
  const int kP2 = keyword(MfDM::FEAT_UI_FINSHING_MULTI_PUNCH, u"kvnd-multi-punch-2"),
            kP3 = keyword(MfDM::FEAT_UI_FINSHING_MULTI_PUNCH, u"kvnd-multi-punch-3"),
            kP4 = keyword(MfDM::FEAT_UI_FINSHING_MULTI_PUNCH, u"kvnd-multi-punch-4");
  // 1. Which kind came first.
  if (S == MfDM::VAL_UNSPECIFIED)
    m_iOrder = P != MfDM::VAL_UNSPECIFIED ? 2 : 0;
  else if (P == MfDM::VAL_UNSPECIFIED || m_iOrder == 0)
    m_iOrder = 1;
  const bool kfAnyPunch = P == kP2 || P == kP3 || P == kP4;
  // 2. The main radios.
  bool afShown[R_COUNT] = {};
  afShown[R_1_STAPLE] = m_iOrder == 1 && S == kS1;
  afShown[R_2_STAPLES] = S == kS2 && (m_iOrder == 1 || (m_iOrder == 2 && kfAnyPunch));
  afShown[R_4_STAPLES] = S == kS4 && (m_iOrder == 1 || (m_iOrder == 2 && kfAnyPunch));
  afShown[R_CENTER] = S == kSC && (m_iOrder == 1 || (m_iOrder == 2 && (P == kP2 || P == kP4)));
  afShown[R_2_HOLE] = P == kP2 && (m_iOrder == 2 || (m_iOrder == 1 && (S == kS2 || S == kSC || S == kS4)));
  afShown[R_3_HOLE] = P == kP3 && (m_iOrder == 2 || (m_iOrder == 1 && (S == kS2 || S == kS4)));
  afShown[R_4_HOLE] = P == kP4 && (m_iOrder == 2 || (m_iOrder == 1 && (S == kS2 || S == kSC || S == kS4)));
  // 3. The shown punch radio's position.
  int F = MfDM::VAL_UNSPECIFIED;
  if (afShown[R_2_HOLE])
    F = value(MfDM::FEAT_UI_FINSHING_2_HOLE_PUNCH);
  else if (afShown[R_3_HOLE])
    F = value(MfDM::FEAT_UI_FINSHING_3_HOLE_PUNCH);
  else if (afShown[R_4_HOLE])
    F = value(MfDM::FEAT_UI_FINSHING_4_HOLE_PUNCH);
  const int k20 = keyword(MfDM::FEAT_UI_FINSHING_1_STAPLE, u"kvnd-20"),
            k21 = keyword(MfDM::FEAT_UI_FINSHING_1_STAPLE, u"kvnd-21"),
            k22 = keyword(MfDM::FEAT_UI_FINSHING_1_STAPLE, u"kvnd-22"),
            k23 = keyword(MfDM::FEAT_UI_FINSHING_1_STAPLE, u"kvnd-23");
  const int k93 = keyword(MfDM::FEAT_UI_FINSHING_2_HOLE_PUNCH, u"kvnd-93"),
            k94 = keyword(MfDM::FEAT_UI_FINSHING_2_HOLE_PUNCH, u"kvnd-94"),
            k95 = keyword(MfDM::FEAT_UI_FINSHING_2_HOLE_PUNCH, u"kvnd-95"),
            k96 = keyword(MfDM::FEAT_UI_FINSHING_2_HOLE_PUNCH, u"kvnd-96");
  // 4. Staple defaults.
  if (S == kS1) {
    const int kiStaple = value(MfDM::FEAT_UI_FINSHING_1_STAPLE);
    if (m_iOrder == 1) {
      if (kiStaple == MfDM::VAL_UNSPECIFIED) setValue(MfDM::FEAT_UI_FINSHING_1_STAPLE, k20);
    } else if (m_iOrder == 2) {
      if (F == k93)
        keepOrSet(MfDM::FEAT_UI_FINSHING_1_STAPLE, kiStaple, k20, k21);
      else if (F == k94)
        keepOrSet(MfDM::FEAT_UI_FINSHING_1_STAPLE, kiStaple, k20, k22);
      else if (F == k96)
        keepOrSet(MfDM::FEAT_UI_FINSHING_1_STAPLE, kiStaple, k21, k23);
      else if (F == k95)
        keepOrSet(MfDM::FEAT_UI_FINSHING_1_STAPLE, kiStaple, k22, k23);
    }
  } else {
    const struct {
      int iKind, iFeature;
      const char16_t* pszDefault;
    } kaDefaults[] = {{kS2, MfDM::FEAT_UI_FINSHING_2_STAPLES, u"kvnd-28"},
                      {kSC, MfDM::FEAT_UI_FINSHING_CENTER_STAPLE, u"kvnd-32"},
                      {kS4, MfDM::FEAT_UI_FINSHING_4_STAPLES, u"kvnd-40"},
                      {kSF1, MfDM::FEAT_UI_FINSHING_1_STAPLE_FREE_STAPLE, u"kvnd-259"},
                      {kSF2, MfDM::FEAT_UI_FINSHING_2_STAPLE_FREE_STAPLES, u"kvnd-263"}};
    for (const auto& k : kaDefaults)
      if (S == k.iKind && value(k.iFeature) == MfDM::VAL_UNSPECIFIED)
        setValue(k.iFeature, keyword(k.iFeature, k.pszDefault));
  }
  // 5. Punch defaults.
  const int Q = P == kP2   ? MfDM::FEAT_UI_FINSHING_2_HOLE_PUNCH
                : P == kP3 ? MfDM::FEAT_UI_FINSHING_3_HOLE_PUNCH
                : P == kP4 ? MfDM::FEAT_UI_FINSHING_4_HOLE_PUNCH
                           : 0;
  const int kiQIndexGroup = P == kP2 ? 1 : P == kP3 ? 2 : P == kP4 ? 3 : 0;
  if (Q != 0) {
    const int kiQ = value(Q);
    if (m_iOrder == 2) {
      if (kiQ == MfDM::VAL_UNSPECIFIED) setValue(Q, k93);
    } else if (S == kS1) {
      const int kiStaple = value(MfDM::FEAT_UI_FINSHING_1_STAPLE);
      if (kiStaple == k20) keepOrSet(Q, kiQ, k93, k94);
      else if (kiStaple == k21) keepOrSet(Q, kiQ, k93, k96);
      else if (kiStaple == k22) keepOrSet(Q, kiQ, k94, k95);
      else if (kiStaple == k23) keepOrSet(Q, kiQ, k95, k96);
    }
  }
  // 6. Show the main radios, hide every subset.
  for (int i = 0; i < R_COUNT; ++i)
    if (m_apRadios[i] != nullptr) m_apRadios[i]->setShow(afShown[i]);
  for (auto& ra : m_aapSubsets)
    for (UIRadioButtonMolecule* p : ra)
      if (p != nullptr) p->setShow(false);
  // 7. The subset that fits the first choice.
  auto staplePosition = [&](int v) { return v == k21 ? 2 : v == k22 ? 3 : v == k23 ? 4 : 1; };
  auto punchPosition = [&](int v) { return v == k94 ? 2 : v == k96 ? 3 : v == k95 ? 4 : 1; };
  if (m_iOrder == 1 && S == kS1 && P != MfDM::VAL_UNSPECIFIED && kiQIndexGroup != 0) {
    if (UIRadioButtonMolecule* p =
            m_aapSubsets[kiQIndexGroup][staplePosition(value(MfDM::FEAT_UI_FINSHING_1_STAPLE)) - 1])
      p->setShow(true);
  } else if (m_iOrder == 2 && S == kS1) {
    if (UIRadioButtonMolecule* p =
            m_aapSubsets[0][punchPosition(Q != 0 ? value(Q) : MfDM::VAL_UNSPECIFIED) - 1])
      p->setShow(true);
  }
  // 8. The fold from the Z-fold.
  const bool kfZFold = UIMolecule::m_pFeatureServices != nullptr &&
                       UIMolecule::m_pFeatureServices->IsFeatureSupported(
                           inContext({MfDM::FEAT_UI_FINSHING_MULTI_Z_FOLD}), true);
  if (m_pZFold == nullptr) return;
  m_pZFold->setShow(kfZFold);
  const int Z = kfZFold ? value(MfDM::FEAT_UI_FINSHING_MULTI_Z_FOLD) : MfDM::VAL_UNSPECIFIED;
  if (!kfZFold || Z == MfDM::VAL_UNSPECIFIED ||
      Z == keyword(MfDM::FEAT_UI_FINSHING_MULTI_Z_FOLD, u"kvnd-multi-z-fold-off"))
    return;
  int W = Z == keyword(MfDM::FEAT_UI_FINSHING_MULTI_Z_FOLD, u"kvnd-1008")
              ? keyword(MfDM::FEAT_UI_FINSHING_FOLD, u"kvnd-1008")
              : keyword(MfDM::FEAT_UI_FINSHING_FOLD, u"kvnd-1011");
  const int kiSize =
      static_cast<int>(UIMolecule::m_pFeatureServices
                           ->GetOptionFeature(inContext({MfDM::FEAT_EFFECTIVE_COL, MfDM::FEAT_MEDIA_COL,
                                                         MfDM::FEAT_MEDIA_SIZE_OPTION}))
                           .GetValue()
                           .GetValueEnum());
  if (kiSize == keyword(MfDM::FEAT_MEDIA_SIZE_OPTION, u"ledger") ||
      kiSize == keyword(MfDM::FEAT_MEDIA_SIZE_OPTION, u"iso-a3")) {
    bool fNone = true;
    for (int i : {MfDM::FEAT_UI_FINSHING_1_STAPLE, MfDM::FEAT_UI_FINSHING_CENTER_STAPLE,
                  MfDM::FEAT_UI_FINSHING_2_STAPLES, MfDM::FEAT_UI_FINSHING_2_HOLE_PUNCH,
                  MfDM::FEAT_UI_FINSHING_3_HOLE_PUNCH, MfDM::FEAT_UI_FINSHING_4_HOLE_PUNCH})
      fNone = fNone && value(i) == MfDM::VAL_UNSPECIFIED;
    if (fNone) W = MfDM::VAL_UNSPECIFIED;
  }
  setValue(MfDM::FEAT_UI_FINSHING_FOLD, W);
}
