#pragma once
// The context-based restrictions (CBRs) of one imported document, one
// instance per usable CBR in document order (inactive ones included),
// followed by the job-type instances the saved-job rule adds: restrictions
// of saved jobs ("kvnd-job-type" "save", "save-context" "public" and
// "private") are expressed again as restrictions of the job types
// "personal-saved-print" and "saved-print". Copies share the instances.
#include <cstdint>
#include <ctime>
#include <utility>
#include <vector>

#include "FeatureId.h"
#include "HubmodelExport.h"
#include "OdqSharedPtr.h"

class CbrInstance;
class ProductStringLoader;
class SettingIdentifier;
class Settings;
class SourceDataIntegratorInterfaces;
class ValueId;

class HUBMODEL_API CbrList {
 public:
  typedef std::vector<OdqSharedPtr<CbrInstance>> CbrInstanceVectorType;

  // The interfaces are not owned; they go to every instance made here.
  explicit CbrList(SourceDataIntegratorInterfaces& roSourceDataIntegratorInterfaces);
  CbrList(const CbrList& kroOther);
  CbrList& operator=(const CbrList& kroOther);
  ~CbrList();

  // Replaces the list with the CBRs of "context-based-restrictions" below
  // the root; a CBR without context or restrictions is reported and dropped.
  void PopulateFromSettings(const SettingIdentifier& kroRootId, Settings& roCbrSettings,
                            int32_t* piRoundedDeviceTimeDelta, const ValueId& kroCurrentApplication,
                            const struct tm& krtmCheckTime);

  // ExceptionIndexOutOfBounds past the end.
  const CbrInstance& GetCbrInstance(unsigned int uiWhichOne) const;
  size_t size() const { return m_vshpoCbrList.size(); }
  bool empty() const { return m_vshpoCbrList.empty(); }
  const CbrInstanceVectorType& GetCbrInstances() const { return m_vshpoCbrList; }
  // Appends an own copy of the instance.
  void AddCbrInstance(const CbrInstance& kroInstance);
  // Groups copies of the instances by the display name of their target
  // feature, in the order the names are first met; each group is named by
  // the target feature of its first instance.
  std::vector<std::pair<FeatureId, CbrList>> GroupByTargetFeature(ProductStringLoader& roProductStringLoader) const;
  // Appends the restricted and the excepted applications of every context.
  void CollectApplications(std::vector<ValueId>& rvRestrictedApplications,
                           std::vector<ValueId>& rvUnrestrictedApplications) const;

 private:
  void ApplySavedJobRule();

  SourceDataIntegratorInterfaces* m_poSourceDataIntegratorInterfaces;
  CbrInstanceVectorType m_vshpoCbrList;
};
