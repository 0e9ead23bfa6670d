#pragma once
// Answers a molecule's question whether it is to exist for its feature (its
// definition's request number) and a summary line's whether it is written.
// A few features have rules of their own (black-and-white adjustments,
// passcodes a user-id device does not need, the colorant name in overrides,
// the banner sheet); every other request concerns the job-offset features
// and asks whether the device offers "offset-subset". Misuse is reported and
// answered true: a control is rather shown than lost.
#include <map>

#include "PanelkitExport.h"

class DataModelFeatureServices;
class SettingIdentifier;

class PANELKIT_API UINeedsToExistOrObserveRequestProcessor {
 public:
  enum NeedsToObserveOrExistRequest {
    NEEDS_TO_OBSERVE_OR_EXIST_NO_REQUEST = 0,
    NEEDS_TO_OBSERVE_OR_EXIST_IF_OFFSET_SUBSET = 1,
    NEEDS_TO_OBSERVE_OR_EXIST_IF_NO_OFFSET_SUBSET = 2,
  };

  explicit UINeedsToExistOrObserveRequestProcessor(DataModelFeatureServices* pFeatureServices);
  // For molecules: by the leaf feature's own rule or the molecule map.
  bool processRequest(const SettingIdentifier& kroSetting, int iRequest);
  // For summary lines: by the summary map.
  bool processSummaryRequest(const SettingIdentifier& kroSetting, int iRequest);
  bool needsToObserveOrExist(const SettingIdentifier& kroSetting, int iType);

 private:
  static int typeOf(std::map<int, int>& rmap, int iRequest);

  DataModelFeatureServices* m_pFeatureServices;
  std::map<int, int> m_mapMoleculeRequests;
  std::map<int, int> m_mapSummaryRequests;
};
