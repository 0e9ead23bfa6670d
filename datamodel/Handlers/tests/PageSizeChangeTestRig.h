#pragma once
// The paper-size synchronisation's model: the job's paper, the front cover's
// and its effective paper, each with an option, sides and a media type, the
// cover's and the job's "just selected" flag, and the sizes the job offers;
// a page-size change handler over it, and a plug-in whose dimension search
// finds nothing.
#include <functional>
#include <string>
#include <vector>

#include "BooleanFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "MediaSizeTestRig.h"
#include "ProcessPageSizeChangeHandler.h"

namespace pagesizechangetests {

using namespace mediasizetests;

// One paper: its option, "media-size" and sides under a context.
struct Paper {
  explicit Paper(const SettingIdentifier& kroContext)
      : oMediaCol(kroContext, DM::FEAT_MEDIA_COL),
        oOption(oMediaCol, DM::FEAT_MEDIA_SIZE_OPTION),
        oMediaSize(oMediaCol, DM::FEAT_MEDIA_SIZE),
        oX(oMediaSize, DM::FEAT_X_DIMENSION),
        oY(oMediaSize, DM::FEAT_Y_DIMENSION),
        oMediaType(oMediaCol, DM::FEAT_MEDIA_TYPE) {}
  SettingIdentifier oMediaCol, oOption, oMediaSize, oX, oY, oMediaType;
};

const Paper kJob{SettingIdentifier()};
const Paper kCoverEffective{SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_EFFECTIVE_COL)};
const Paper kCover{SettingIdentifier(DM::FEAT_COVER_FRONT)};

struct PageSizeRig : MediaSizeRig {
  explicit PageSizeRig(ApplicationFeatureServicesBase* pServices = nullptr)
      : m_oHandler(pServices != nullptr ? pServices : &m_oServices) {
    for (const Paper* kp : {&kJob, &kCoverEffective, &kCover})
      for (const SettingIdentifier* kpSetting : {&kp->oOption, &kp->oX, &kp->oY, &kp->oMediaType})
        SupportPath(*kpSetting);
    SupportPath(SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_PRIV_UI_MEDIA_SELECTED));
    SupportPath(SettingIdentifier(DM::FEAT_PRIV_UI_MEDIA_SELECTED));
    m_oModel.m_oCapabilities.AddOptionsCapability(
        kJob.oOption,
        {ValueId(DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER), ValueId(DM::VAL_MEDIA_SIZE_OPTION_ISO_A4), ValueId(DM::VAL_MEDIA_SIZE_OPTION_ISO_B5_ENVELOPE_B5),
         ValueId(DM::VAL_MEDIA_SIZE_OPTION_ISO_B5), ValueId(DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES)},
        false);
  }
  void StartUp() {
    m_oHandler.RegisterForIntegrateSourceDataChanges(m_oModel);
    m_oHandler.IntegrateSourceData(m_oIntegrator);
    m_oHandler.RegisterForCurrentSettingsChanges(m_oModel);
    m_oHandler.UpdateCurrentSettings(m_oModel);
  }
  // The writes land in one bundle, as the user interface's transaction makes them.
  void Change(const std::function<void()>& krfnWrites) {
    m_oModel.BeginMassSet();
    krfnWrites();
    m_oModel.EndMassSet();
  }
  void SetSides(const Paper& kroPaper, int iX, int iY) {
    SetLength(kroPaper.oX, iX);
    SetLength(kroPaper.oY, iY);
  }
  bool SizeSpecified(const Paper& kroPaper) { return m_oModel.GetListOfFeatures(kroPaper.oMediaSize).IsSpecified(); }
  std::vector<DM::tagValueEnum> SupportedSizes() {
    std::vector<ValueId> v;
    m_oModel.m_oCapabilities.GetSupportedValues(kJob.oOption, v);
    std::vector<DM::tagValueEnum> vNumbers;
    for (const ValueId& kro : v) vNumbers.push_back(kro.GetValueEnum());
    return vNumbers;
  }

  ProcessPageSizeChangeHandler m_oHandler;
};

// A plug-in whose dimension search finds nothing and creates nothing (the
// search is logged).
class FindingNothingServices : public portiontests::ApplicationFeatureServicesDouble {
 public:
  PageSizeVector GetPageSizes(const Dimension& kroWidth, const Dimension& kroLength, bool, bool) override {
    Log("GetPageSizes(" + Text(kroWidth) + ", " + Text(kroLength) + ")");
    return {};
  }
  using ApplicationFeatureServicesDouble::GetPageSizes;
  bool Searched() const {
    for (const std::string& krs : Calls())
      if (krs.rfind("GetPageSizes(", 0) == 0 && krs.find(", ") != std::string::npos &&
          krs.find("dictionary") == std::string::npos)
        return true;
    return false;
  }
};

}  // namespace pagesizechangetests
