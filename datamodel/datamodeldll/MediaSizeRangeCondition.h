#pragma once
// A condition on the media size option whose values are the supported media
// sizes within a range of process and cross-process dimensions. The set is
// not written by the author: specializing registers the condition with its
// handler, which installs and keeps the set (equal conditions under
// operator< share one). Copies share the base members and the handler.
#include "Dimension.h"
#include "MultiValueCondition.h"

class MediaSizeRangeConditionHandler;

class HUBMODEL_API MediaSizeRangeCondition : public MultiValueCondition {
 public:
  // Starts with an empty value set.
  MediaSizeRangeCondition(const ConstrainableFeature& kroFeature, DataModelIds::tagComparisonEnum eComparison,
                          const Dimension& kroMinProcess, const Dimension& kroMaxProcess,
                          const Dimension& kroMinCrossProcess, const Dimension& kroMaxCrossProcess,
                          MediaSizeRangeConditionHandler& roHandler, const ConditionOptions& kroOptions,
                          DerivedClassEnum eDerivedClass = MEDIA_SIZE_RANGE_CONDITION);
  MediaSizeRangeCondition(const MediaSizeRangeCondition& kroOther);
  ~MediaSizeRangeCondition() override;

  const Dimension& GetMinProcessDimension() const { return m_oMinProcess; }
  const Dimension& GetMaxProcessDimension() const { return m_oMaxProcess; }
  const Dimension& GetMinCrossProcessDimension() const { return m_oMinCrossProcess; }
  const Dimension& GetMaxCrossProcessDimension() const { return m_oMaxCrossProcess; }
  MediaSizeRangeConditionHandler& GetHandler() const { return *m_poHandler; }
  // The specialized setting; unspecialized, a reported media-col /
  // kvnd-media-size-option.
  OdqSharedPtr<SettingIdentifier> GetMediaSizeOptionFeature() const;

  // The base's specialization, then registration with the handler.
  void Specialize(ConstraintMkII* poConstraint, const VecShpFeatInfoType& kvoInfos, uint32_t& ruiIndex,
                  bool fIsTrigger) override;
  OdqSharedPtr<IConditionMkII> Clone() const override;
  OdqSharedPtr<IConditionMkII> CloneToPreSpecializeState() const override;
  bool IsEqual(const IConditionMkII& kroOther) const override;
  void Dump(bool, uint64_t) const override {}

  // Same setting, interpreted treatment of unspecified values and
  // dimensions; the comparison takes no part. A condition not yet
  // specialized orders as the job level.
  bool operator==(const MediaSizeRangeCondition& kroOther) const;
  // Setting, treatment, then the dimensions, each of the first three
  // deciding only when not equivalent at hundredths of a millimetre.
  bool operator<(const MediaSizeRangeCondition& kroOther) const;

 private:
  Dimension m_oMinProcess;
  Dimension m_oMaxProcess;
  Dimension m_oMinCrossProcess;
  Dimension m_oMaxCrossProcess;
  MediaSizeRangeConditionHandler* m_poHandler;
};
