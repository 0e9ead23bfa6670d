#pragma once
// A condition on the media size option whose values are the supported media
// sizes of some page-size types. Built from one type, a wildcard is expanded
// into the types it stands for; GetPageSizeType gives the wildcard back.
// Specializing registers the condition with its handler, which installs and
// keeps the value set (equal conditions under operator< share one).
#include <vector>

#include "MultiValueCondition.h"

class MediaSizeTypeConditionHandler;

class HUBMODEL_API MediaSizeTypeCondition : public MultiValueCondition {
 public:
  typedef std::vector<DataModelIds::PageSizeTypeEnum> VecPageSizeTypesType;

  // The list is the wildcard's expansion, or the one type.
  MediaSizeTypeCondition(const ConstrainableFeature& kroFeature, DataModelIds::tagComparisonEnum eComparison,
                         DataModelIds::PageSizeTypeEnum ePageSizeType, MediaSizeTypeConditionHandler& roHandler,
                         const ConditionOptions& kroOptions, DerivedClassEnum eDerivedClass = MEDIA_SIZE_TYPE_CONDITION);
  // The list as given, not expanded.
  MediaSizeTypeCondition(const ConstrainableFeature& kroFeature, DataModelIds::tagComparisonEnum eComparison,
                         const VecPageSizeTypesType& krvPageSizeTypes, MediaSizeTypeConditionHandler& roHandler,
                         const ConditionOptions& kroOptions, DerivedClassEnum eDerivedClass = MEDIA_SIZE_TYPE_CONDITION);
  MediaSizeTypeCondition(const MediaSizeTypeCondition& kroOther);
  ~MediaSizeTypeCondition() override;

  // The types a wildcard stands for; any other type alone.
  static VecPageSizeTypesType ExpandPageSizeType(DataModelIds::PageSizeTypeEnum ePageSizeType);

  const VecPageSizeTypesType& GetPageSizeTypes() const { return m_vPageSizeTypes; }
  // The one type or wildcard the list stands for, by presence, not order. A
  // list that is no known combination is reported and gives 25001.
  DataModelIds::PageSizeTypeEnum GetPageSizeType() const;
  MediaSizeTypeConditionHandler& GetHandler() const { return *m_poHandler; }
  // The specialized setting with the item indexes of its parent lists at 0,
  // so that conditions on items of one list name one feature; unspecialized,
  // a reported media-col / kvnd-media-size-option.
  OdqSharedPtr<SettingIdentifier> GetMediaSizeOptionFeature() const;

  void Specialize(ConstraintMkII* poConstraint, const VecShpFeatInfoType& kvoInfos, uint32_t& ruiIndex,
                  bool fIsTrigger) override;
  OdqSharedPtr<IConditionMkII> Clone() const override;
  OdqSharedPtr<IConditionMkII> CloneToPreSpecializeState() const override;
  bool IsEqual(const IConditionMkII& kroOther) const override;
  void Dump(bool, uint64_t) const override {}

  // Same setting, interpreted treatment of unspecified values and list; the
  // comparison takes no part.
  bool operator==(const MediaSizeTypeCondition& kroOther) const;
  // Setting, treatment, then the lists lexicographically.
  bool operator<(const MediaSizeTypeCondition& kroOther) const;

 private:
  VecPageSizeTypesType m_vPageSizeTypes;
  MediaSizeTypeConditionHandler* m_poHandler;
};
