// The media handler keeps a media collection's effective media type and its
// media attributes in step: the effective type is derived from the
// attributes, or, when the effective type itself was chosen, the attributes
// are written from it.
#include <iterator>
#include <optional>
#include <vector>

#include "CapabilitiesNode.h"
#include "DataModelFeatureServices.h"
#include "DataModelVocabulary.h"
#include "FeatureId.h"
#include "ICapabilitiesIntegrator.h"
#include "IntegerFeatureRef.h"
#include "MediaHandler.h"
#include "MediaHandlerChangedSettings.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "SharedFeatureIdIndexedSets.h"

namespace DM = DataModelIds;

namespace {

// How the attributes are written for an effective media type (the rows of
// MediaTypeWriteRows.tsv).
enum class MediaTypeWriteRow {
  // Each row selects a case of the switch in WriteAttributesFromEffective. This one stores the
  // effective type itself as the media type and sets no attribute beside it.
  PLAIN,
  // Like PLAIN, but an order count is kept, or started when there is none.
  PRE_CUT_TABS,
  // The effective type is split into a base type and a weight.
  WEIGHT,
  // The effective type is split into a base type, a glossy front coating and, unless the value is
  // 0, a weight.
  GLOSSY,
  PRE_PRINTED,
  PRE_PUNCHED,
  RECYCLED,
  ROUGH_SURFACE,
  // The one row that may leave the media type in the collection as it is.
  ORDERED
};

struct MediaTypeWriteRule {
  int32_t iEffective;
  const char16_t* pszKeyword;
  MediaTypeWriteRow eRow;
  int32_t iType;    // the base media type, 0 for none
  int32_t iMember;  // the attribute the row sets
  // The meaning depends on the row: a weight for WEIGHT and GLOSSY, a first order count for
  // PRE_CUT_TABS and ORDERED, and an option value for the rows that set the attribute in iMember.
  int32_t iValue;
};

// The included rows give only the bare name of the row, which the macro completes to the
// enumerator. The macro must stand before the include and is removed after it.
#define ORDAN_MEDIA_TYPE_WRITE_ROW(effective, keyword, row, type, member, value) \
  {effective, keyword, MediaTypeWriteRow::row, type, member, value},
const MediaTypeWriteRule kaoMediaTypeWriteRules[] = {
#include "MediaTypeWriteRows.inc"
};
#undef ORDAN_MEDIA_TYPE_WRITE_ROW

// The first match counts. Null means that the type has no row, which is expected for a user's own
// type; the caller tells the cases apart.
const MediaTypeWriteRule* FindMediaTypeWriteRule(DM::tagValueEnum eEffective) {
  for (const MediaTypeWriteRule& kro : kaoMediaTypeWriteRules)
    if (kro.iEffective == eEffective) return &kro;
  return nullptr;
}

// The attributes that can follow the media type, as bits.
enum MediaAttributeBits : unsigned {
  MAB_HOLE_COUNT = 1,
  MAB_WEIGHT = 2,
  MAB_PRE_PRINTED = 4,
  MAB_RECYCLED = 8,
  MAB_COATING = 16,
  MAB_TOOTH = 32,
  // This must stay the sum of the bits above, 1 + 2 + 4 + 8 + 16 + 32. A further attribute needs
  // its bit here, in MediaDependencies::Bits and in the clearing at the end of
  // WriteAttributesFromEffective.
  MAB_ALL = 63,
};

// The unnamed pointer is never read. Its type alone chooses between the two overloads, which lets
// the MediaMember template ask for the right kind of reference.
OptionFeatureRef MakeMediaMemberRef(DataModelFeatureServices& roServices, const SettingIdentifier& kroSetting,
                                    const OptionFeatureRef*) {
  return roServices.GetOptionFeature(kroSetting);
}

IntegerFeatureRef MakeMediaMemberRef(DataModelFeatureServices& roServices, const SettingIdentifier& kroSetting,
                                     const IntegerFeatureRef*) {
  return roServices.GetIntegerFeature(kroSetting);
}

// A member of the attribute collection: present when the capabilities
// support it. Its reference is made when it is first used: a synchronisation
// reads and writes only some of the members it may need.
template <class RefT>
class MediaMember {
 public:
  // Only addresses are kept, so the services and the identifier must outlive the member and the
  // identifier must not move.
  MediaMember(DataModelFeatureServices& roServices, const SettingIdentifier& kroSetting, bool fSupported)
      : m_poServices(&roServices), m_pkoSetting(&kroSetting), m_fSupported(fSupported) {}
  // Tells whether the member is supported, not whether it has a value; a supported member may well
  // be unspecified.
  explicit operator bool() const { return m_fSupported; }
  bool has_value() const { return m_fSupported; }
  // Access does not check the support, so callers test the member first; otherwise a reference to
  // an unsupported setting would be made.
  RefT& operator*() { return Ref(); }
  RefT* operator->() { return &Ref(); }

 private:
  RefT& Ref() {
    // Made once and then reused, so later reads and writes go through the same reference.
    if (!m_oRef) m_oRef.emplace(MakeMediaMemberRef(*m_poServices, *m_pkoSetting, static_cast<const RefT*>(nullptr)));
    return *m_oRef;
  }

  DataModelFeatureServices* m_poServices;
  const SettingIdentifier* m_pkoSetting;
  bool m_fSupported;
  std::optional<RefT> m_oRef;
};

// The members of the attribute collection; an absent member is left alone.
struct MediaCollectionMembers {
  // SynchronizeMediaType fills these by position from kaeMembers. Since every initialiser has the
  // same form, a different order here would still compile and tie members to the wrong settings.
  MediaMember<OptionFeatureRef> oType;
  MediaMember<IntegerFeatureRef> oOrderCount;
  MediaMember<OptionFeatureRef> oHoleCount;
  MediaMember<IntegerFeatureRef> oWeight;
  MediaMember<OptionFeatureRef> oPrePrinted;
  MediaMember<OptionFeatureRef> oRecycled;
  MediaMember<OptionFeatureRef> oFrontCoating;
  MediaMember<OptionFeatureRef> oTooth;

  // Finds the member that a write rule names by its feature. Null stands for a feature not listed
  // here; the caller then treats it like an unsupported member.
  MediaMember<OptionFeatureRef>* OptionMember(int32_t iFeature) {
    switch (iFeature) {
      case DM::FEAT_MEDIA_HOLE_COUNT:
        return &oHoleCount;
      case DM::FEAT_MEDIA_PRE_PRINTED:
        return &oPrePrinted;
      case DM::FEAT_MEDIA_RECYCLED:
        return &oRecycled;
      case DM::FEAT_MEDIA_TOOTH:
        return &oTooth;
      default:
        return nullptr;
    }
  }
};

// Unspecified is not stored as a value: the setting loses its specified state instead. Callers can
// thus pass on a derived or looked-up value without a case of their own.
void SetOption(OptionFeatureRef& roMember, DM::tagValueEnum eValue) {
  if (eValue == DM::VAL_UNSPECIFIED)
    roMember.SetIsSpecified(false, false);
  else
    roMember.SetValue(ValueId(eValue), true, false);
}

// An absent member, or one that is not to be read, counts as unspecified, and its reference is not
// even made.
DM::tagValueEnum ValueOf(MediaMember<OptionFeatureRef>& roMember, bool fRead) {
  return roMember && fRead ? roMember->GetValue().GetValueEnum() : DM::VAL_UNSPECIFIED;
}

// The effective media type of an attribute collection whose media type is
// specified (the weight in grams per square metre, when one was read).
DM::tagValueEnum DerivedMediaType(DM::tagValueEnum eType, DM::tagValueEnum eHoleCount,
                                  DM::tagValueEnum eTooth, const std::optional<int>& kroWeight, bool fGlossy,
                                  bool fOrderInForce) {
  switch (static_cast<int32_t>(eType)) {
    case DM::VAL_MEDIA_TYPE_STATIONERY:
      // For this type holes come before tooth and tooth before weight: three-hole paper of 200
      // grams is pre-punched, not cardstock.
      if (eHoleCount == DM::VAL_MEDIA_HOLE_COUNT_3) return DM::VAL_MEDIA_TYPE_STATIONERY_PRE_PUNCHED;
      if (eTooth == DM::VAL_MEDIA_TOOTH_COARSE) return DM::VAL_MEDIA_TYPE_STATIONERY_ROUGH_SURFACE;
      // With no weight a glossy coating alone decides. This is the only way to the lightweight
      // glossy type here, since the band of 105 to 176 below ignores the coating.
      if (!kroWeight) return fGlossy ? DM::VAL_MEDIA_TYPE_CARDSTOCK_LIGHTWEIGHT_GLOSSY : DM::VAL_MEDIA_TYPE_STATIONERY;
      // The bands are 90 to 104, 105 to 176, 177 to 220 and 221 to 300, ends included. So 120
      // grams is lightweight cardstock whether glossy or not, 200 grams glossy is glossy
      // cardstock, and 301 grams is plain stationery again.
      if (*kroWeight < 90 || *kroWeight > 300) return DM::VAL_MEDIA_TYPE_STATIONERY;
      if (*kroWeight <= 104) return DM::VAL_MEDIA_TYPE_STATIONERY_HEAVYWEIGHT;
      if (*kroWeight <= 176) return DM::VAL_MEDIA_TYPE_CARDSTOCK_LIGHTWEIGHT;
      if (*kroWeight <= 220) return fGlossy ? DM::VAL_MEDIA_TYPE_CARDSTOCK_GLOSSY : DM::VAL_MEDIA_TYPE_CARDSTOCK;
      return fGlossy ? DM::VAL_MEDIA_TYPE_CARDSTOCK_HEAVYWEIGHT_GLOSSY : DM::VAL_MEDIA_TYPE_CARDSTOCK_HEAVYWEIGHT;
    case DM::VAL_MEDIA_TYPE_STATIONERY2:
      // This type has the same cardstock bands but no heavyweight one, so 95 grams leaves it
      // unchanged; hole count and tooth are not looked at.
      if (!kroWeight)
        return fGlossy ? DM::VAL_MEDIA_TYPE_CARDSTOCK_LIGHTWEIGHT_GLOSSY_RELOADED : DM::VAL_MEDIA_TYPE_STATIONERY2;
      if (*kroWeight <= 104 || *kroWeight > 300) return DM::VAL_MEDIA_TYPE_STATIONERY2;
      if (*kroWeight <= 176) return DM::VAL_MEDIA_TYPE_CARDSTOCK_LIGHTWEIGHT_RELOADED;
      if (*kroWeight <= 220)
        return fGlossy ? DM::VAL_MEDIA_TYPE_CARDSTOCK_GLOSSY_RELOADED : DM::VAL_MEDIA_TYPE_CARDSTOCK_RELOADED;
      return fGlossy ? DM::VAL_MEDIA_TYPE_CARDSTOCK_HEAVYWEIGHT_GLOSSY_RELOADED
                     : DM::VAL_MEDIA_TYPE_CARDSTOCK_HEAVYWEIGHT_RELOADED;
    case DM::VAL_MEDIA_TYPE_LABELS:
      // Labels are told apart by these exact weights, not by bands: 220 grams gives plain labels.
      if (kroWeight && *kroWeight == 219) return DM::VAL_MEDIA_TYPE_LABELS_HEAVYWEIGHT;
      if (kroWeight && *kroWeight == 229) return DM::VAL_MEDIA_TYPE_LABELS_EXTRA_HEAVYWEIGHT;
      return DM::VAL_MEDIA_TYPE_LABELS;
    default:
      // A user's own media type (made at run time) in an order is ordered stock.
      return ValueId(eType).IsDynamicallyGeneratedAttributeId() && fOrderInForce
                 ? DM::VAL_MEDIA_TYPE_ORDERED_STOCK
                 : eType;
  }
}

// The derived types an order count goes with.
bool TakesAnOrderCount(DM::tagValueEnum eType) {
  // Asked of the derived type in DeriveEffectiveFromAttributes: an order count in force is dropped
  // for a type not listed here.
  switch (static_cast<int32_t>(eType)) {
    case DM::VAL_MEDIA_TYPE_PRE_CUT_TABS:
    case DM::VAL_MEDIA_TYPE_ORDERED_STOCK:
    case DM::VAL_MEDIA_TYPE_PRE_CUT_TABS_TEXTURED:
    case DM::VAL_MEDIA_TYPE_ORDERED_TEXTURED:
    case DM::VAL_MEDIA_TYPE_CARDSTOCK_PRE_CUT_TABS:
    case DM::VAL_MEDIA_TYPE_CARDSTOCK_HEAVYWEIGHT_PRE_CUT_TABS:
    case DM::VAL_MEDIA_TYPE_CARDSTOCK_EXTRA_HEAVYWEIGHT_PRE_CUT_TABS:
      return true;
    default:
      return false;
  }
}

// Which attributes follow the media type on this printer.
struct MediaDependencies {
  // Filled by position in SynchronizeMediaType, and this order differs from that of the bits, so
  // both places must change together.
  bool fWeight, fHoleCount, fPrePrinted, fRecycled, fCoating, fTooth;

  // Gives the flags in the form in which WriteAttributesFromEffective masks them: weight and
  // coating alone give 2 + 16 = 18.
  unsigned Bits() const {
    return (fHoleCount ? MAB_HOLE_COUNT : 0u) | (fWeight ? MAB_WEIGHT : 0u) |
           (fPrePrinted ? MAB_PRE_PRINTED : 0u) | (fRecycled ? MAB_RECYCLED : 0u) |
           (fCoating ? MAB_COATING : 0u) | (fTooth ? MAB_TOOTH : 0u);
  }
};

// The effective media type from the attributes: a read is made only of a
// member that is present and follows the media type.
void DeriveEffectiveFromAttributes(MediaCollectionMembers& roMembers, OptionFeatureRef& roEffective,
                                   const MediaDependencies& kroDependencies) {
  // The media type is read whatever the dependencies say; the attributes below count only when
  // they follow it.
  const DM::tagValueEnum eType = ValueOf(roMembers.oType, true);
  const DM::tagValueEnum eHoleCount = ValueOf(roMembers.oHoleCount, kroDependencies.fHoleCount);
  const DM::tagValueEnum ePrePrinted = ValueOf(roMembers.oPrePrinted, kroDependencies.fPrePrinted);
  const DM::tagValueEnum eRecycled = ValueOf(roMembers.oRecycled, kroDependencies.fRecycled);
  const DM::tagValueEnum eCoating = ValueOf(roMembers.oFrontCoating, kroDependencies.fCoating);
  const DM::tagValueEnum eTooth = ValueOf(roMembers.oTooth, kroDependencies.fTooth);
  std::optional<int> oWeight;
  int iRead = 0;
  // A failed read leaves the weight empty instead of 0. The difference matters: glossy stationery
  // without a weight becomes lightweight glossy cardstock, while a weight of 0 lies below 90 and
  // gives plain stationery.
  if (roMembers.oWeight && kroDependencies.fWeight &&
      roMembers.oWeight->GetValue(iRead, DM::E_UNSUPPORTED_OK))
    oWeight = iRead;
  int iOrderCount = 0;
  // A count of 0 is treated like no order at all.
  const bool kfOrderInForce = roMembers.oOrderCount && roMembers.oOrderCount->IsSpecified() &&
                              roMembers.oOrderCount->GetValue(iOrderCount, DM::E_UNSUPPORTED_OK) &&
                              iOrderCount != 0;

  DM::tagValueEnum eResult = DM::VAL_UNSPECIFIED;
  if (eType == DM::VAL_UNSPECIFIED) {
    // Without a media type only pre-printing and recycling can give an effective type, and
    // pre-printing wins when both are set.
    if (ePrePrinted == DM::VAL_MEDIA_PRE_PRINTED_PRE_PRINTED)
      eResult = DM::VAL_MEDIA_TYPE_STATIONERY_PRE_PRINTED;
    else if (ePrePrinted == DM::VAL_MEDIA_PRE_PRINTED_LETTER_HEAD)
      eResult = DM::VAL_MEDIA_TYPE_STATIONERY_LETTERHEAD;
    else if (eRecycled == DM::VAL_MEDIA_RECYCLED_STANDARD)
      eResult = DM::VAL_MEDIA_TYPE_STATIONERY_RECYCLED;
    // This way out leaves the order count alone and does not consult the offered types, even when
    // the effective type is required.
    SetOption(roEffective, eResult);
    return;
  }
  eResult = DerivedMediaType(eType, eHoleCount, eTooth, oWeight, eCoating == DM::VAL_MEDIA_FRONT_COATING_GLOSSY, kfOrderInForce);
  // Judged by the derived type, before a default may replace it below. An order count of 5 on
  // stationery of 120 grams is dropped, because lightweight cardstock takes none; with a user's
  // own type it stays, as that became ordered stock.
  if (kfOrderInForce && !TakesAnOrderCount(eResult)) roMembers.oOrderCount->SetIsSpecified(false, false);
  // A required effective type takes its default rather than a type the
  // printer does not offer; only then are the offered types looked at.
  if (roEffective.IsRequired()) {
    // When no capabilities are returned the derived type is kept, since nothing shows that it is
    // not offered.
    const OdqUniquePtr<const OptionCapability> apoCapabilities = roEffective.GetOptionCapabilities();
    if (apoCapabilities && (eResult == DM::VAL_UNSPECIFIED || !apoCapabilities->ValueIsSupported(ValueId(eResult))))
      eResult = roEffective.GetDefaultValue().GetValueEnum();
  }
  SetOption(roEffective, eResult);
}

// The attributes from the effective media type. A row sets its values only
// when the collection has a media type (the order count of the pre-cut tabs
// excepted) and then makes the other following attributes unspecified.
void WriteAttributesFromEffective(MediaCollectionMembers& roMembers,
                                  DM::tagValueEnum eMediaTypeEffectiveOption,
                                  const MediaDependencies& kroDependencies) {
  MediaMember<OptionFeatureRef>& roType = roMembers.oType;
  const bool kfHasType = roType.has_value();
  // Starts with every attribute marked for clearing; each row takes out the ones it has charge of.
  unsigned uiUnspecify = MAB_ALL;
  bool fUnspecifyOrderCount = true;
  const MediaTypeWriteRule* kpoRule = FindMediaTypeWriteRule(eMediaTypeEffectiveOption);
  // Nothing is taken out here, so an unspecified effective type clears the media type, the order
  // count and every attribute that follows the type.
  if (eMediaTypeEffectiveOption == DM::VAL_UNSPECIFIED) {
    if (kfHasType) SetOption(*roType, DM::VAL_UNSPECIFIED);
  } else if (kpoRule != nullptr) {
    const DM::tagValueEnum eBase =
        kpoRule->iType != 0 ? static_cast<DM::tagValueEnum>(kpoRule->iType) : DM::VAL_UNSPECIFIED;
    switch (kpoRule->eRow) {
      case MediaTypeWriteRow::PLAIN:
        if (kfHasType) SetOption(*roType, eMediaTypeEffectiveOption);
        break;
      case MediaTypeWriteRow::PRE_CUT_TABS:
        if (kfHasType) SetOption(*roType, eMediaTypeEffectiveOption);
        // A count that is already specified is kept; the value of the rule only starts one.
        if (roMembers.oOrderCount && !roMembers.oOrderCount->IsSpecified())
          roMembers.oOrderCount->SetValue(kpoRule->iValue);
        fUnspecifyOrderCount = false;
        break;
      case MediaTypeWriteRow::WEIGHT:
        // For the two directions to agree, the base type and weight must derive back to the same
        // effective type: a row for VAL_MEDIA_TYPE_CARDSTOCK on a stationery base needs a weight
        // from 177 to 220.
        if (kfHasType && roMembers.oWeight) {
          SetOption(*roType, eBase);
          roMembers.oWeight->SetValue(kpoRule->iValue);
        } else if (kfHasType) {
          // With no weight to tell the types apart, the effective type itself is stored as the
          // media type, so that the choice is not lost.
          SetOption(*roType, eMediaTypeEffectiveOption);
        }
        // The weight is spared even when it was not written above.
        uiUnspecify &= ~MAB_WEIGHT;
        break;
      case MediaTypeWriteRow::GLOSSY:
        // All three members are needed. If one is missing none of the split is written, and the
        // effective type is stored whole.
        if (kfHasType && roMembers.oWeight && roMembers.oFrontCoating) {
          SetOption(*roType, eBase);
          SetOption(*roMembers.oFrontCoating, DM::VAL_MEDIA_FRONT_COATING_GLOSSY);
          // 0 means no weight, so the weight is cleared, not set to 0. Read back, glossy
          // stationery without a weight gives VAL_MEDIA_TYPE_CARDSTOCK_LIGHTWEIGHT_GLOSSY, which a
          // weight of 0 would not.
          if (kpoRule->iValue == 0)
            roMembers.oWeight->SetIsSpecified(false, false);
          else
            roMembers.oWeight->SetValue(kpoRule->iValue);
        } else if (kfHasType) {
          SetOption(*roType, eMediaTypeEffectiveOption);
        }
        uiUnspecify &= ~(MAB_WEIGHT | MAB_COATING);
        break;
      case MediaTypeWriteRow::PRE_PRINTED:
      case MediaTypeWriteRow::PRE_PUNCHED:
      case MediaTypeWriteRow::RECYCLED:
      case MediaTypeWriteRow::ROUGH_SURFACE: {
        // These four rows differ only in the attribute and its value, both taken from the rule.
        MediaMember<OptionFeatureRef>* poAttribute = roMembers.OptionMember(kpoRule->iMember);
        if (kfHasType && poAttribute != nullptr && poAttribute->has_value()) {
          SetOption(*roType, eBase);
          SetOption(**poAttribute, static_cast<DM::tagValueEnum>(kpoRule->iValue));
        } else if (kfHasType) {
          SetOption(*roType, eMediaTypeEffectiveOption);
        }
        // The spared bit is chosen by the row while the attribute was chosen by iMember, so the
        // two must name the same attribute; otherwise the value just set could be cleared again
        // below.
        uiUnspecify &= ~(kpoRule->eRow == MediaTypeWriteRow::PRE_PRINTED   ? MAB_PRE_PRINTED
                         : kpoRule->eRow == MediaTypeWriteRow::PRE_PUNCHED ? MAB_HOLE_COUNT
                         : kpoRule->eRow == MediaTypeWriteRow::RECYCLED    ? MAB_RECYCLED
                                                                           : MAB_TOOTH);
        break;
      }
      case MediaTypeWriteRow::ORDERED:
        // A user's own type or ordered stock already in the collection stays.
        if (kfHasType && roMembers.oOrderCount) {
          // Read before anything is written, since it decides whether the type is replaced.
          // Without a type or an order count in the collection this row writes neither.
          const ValueId koCurrent = roType->GetValue();
          if (koCurrent.GetValueEnum() != DM::VAL_MEDIA_TYPE_ORDERED_STOCK &&
              !koCurrent.IsDynamicallyGeneratedAttributeId())
            SetOption(*roType, eMediaTypeEffectiveOption);
          if (!roMembers.oOrderCount->IsSpecified()) roMembers.oOrderCount->SetValue(kpoRule->iValue);
        }
        // Spared for the type just handled, which would otherwise lose the count set or kept
        // above.
        fUnspecifyOrderCount = false;
        break;
    }
  } else if (ValueId(eMediaTypeEffectiveOption).IsDynamicallyGeneratedAttributeId()) {
    if (kfHasType) SetOption(*roType, eMediaTypeEffectiveOption);
    // The count is kept because DerivedMediaType needs it to turn a user's own type into ordered
    // stock.
    fUnspecifyOrderCount = false;
  } else {
    // The condition is already known to be false in this branch, so reaching it always reports the
    // type that has no row. The type is then stored as in a PLAIN row.
    X_ASSERT(
        ValueId(eMediaTypeEffectiveOption).IsDynamicallyGeneratedAttributeId(),
        u"A new well known media type has been added to the system and a case statement needs to be added in "
        u"MediaHandler::ProcessNotification() to explicitly handle synchronization with media type linked "
        u"features.");
    if (kfHasType) SetOption(*roType, eMediaTypeEffectiveOption);
  }

  // Attributes that do not follow the media type on this printer keep their values. After a WEIGHT
  // row the mask is 63 - 2 = 61; where weight and coating follow the type (18), 61 & 18 leaves 16,
  // so only the coating is cleared.
  const unsigned kuiDependent = uiUnspecify & kroDependencies.Bits();
  if ((kuiDependent & MAB_HOLE_COUNT) != 0 && roMembers.oHoleCount)
    roMembers.oHoleCount->SetIsSpecified(false, false);
  if ((kuiDependent & MAB_WEIGHT) != 0 && roMembers.oWeight) roMembers.oWeight->SetIsSpecified(false, false);
  if ((kuiDependent & MAB_PRE_PRINTED) != 0 && roMembers.oPrePrinted)
    roMembers.oPrePrinted->SetIsSpecified(false, false);
  if ((kuiDependent & MAB_RECYCLED) != 0 && roMembers.oRecycled)
    roMembers.oRecycled->SetIsSpecified(false, false);
  if ((kuiDependent & MAB_COATING) != 0 && roMembers.oFrontCoating)
    roMembers.oFrontCoating->SetIsSpecified(false, false);
  if ((kuiDependent & MAB_TOOTH) != 0 && roMembers.oTooth) roMembers.oTooth->SetIsSpecified(false, false);
  // The order count has no bit: it is cleared whatever follows the media type, unless the branch
  // taken above spared it.
  if (fUnspecifyOrderCount && roMembers.oOrderCount) roMembers.oOrderCount->SetIsSpecified(false, false);
}

}  // namespace

void MediaHandler::SynchronizeMediaType(ChangedSettings& roChanged, const SettingIdentifier& kroChanged) {
  DataModelFeatureServices* poCurrent = GetCurrentSettings();
  const OdqUniquePtr<SettingIdentifier> apoParent = kroChanged.GetSettingParent();
  if (poCurrent == nullptr || m_pCapabilitiesIntegrator == nullptr || !apoParent) {
    // The change leaves the set although nothing was brought into step, so it counts as dealt
    // with.
    roChanged.setIds.erase(kroChanged);
    return;
  }
  // The attribute collection A and the effective collection E of the
  // collection C that holds both; a change inside E counts only for its type.
  const SettingIdentifier oGrandParent = apoParent->GetContextCopy();
  // For a weight in C/media-col the grandparent is C itself. For the type in
  // C/effective-col/media-col it is the effective-col, and one more step up leads to C.
  const bool kfInEffective =
      !oGrandParent.IsFeatJob() && oGrandParent.GetLeafFeatureEnum() == DM::FEAT_EFFECTIVE_COL;
  if (kfInEffective && kroChanged.GetLeafFeatureEnum() != DM::FEAT_MEDIA_TYPE) {
    roChanged.setIds.erase(kroChanged);
    return;
  }
  const SettingIdentifier oCollection = kfInEffective ? oGrandParent.GetContextCopy() : oGrandParent;
  // Both sides are built anew from C, so the same settings are reached whichever of them changed.
  const SettingIdentifier oAttributes(oCollection, DM::FEAT_MEDIA_COL);
  const SettingIdentifier oEffectiveType(
      SettingIdentifier(SettingIdentifier(oCollection, DM::FEAT_EFFECTIVE_COL), DM::FEAT_MEDIA_COL),
      DM::FEAT_MEDIA_TYPE);
  // The members in the order of MediaCollectionMembers.
  constexpr DM::tagFeatureEnum kaeMembers[] = {DM::FEAT_MEDIA_TYPE,          DM::FEAT_MEDIA_ORDER_COUNT,
                                               DM::FEAT_MEDIA_HOLE_COUNT,    DM::FEAT_MEDIA_WEIGHT_METRIC,
                                               DM::FEAT_MEDIA_PRE_PRINTED,   DM::FEAT_MEDIA_RECYCLED,
                                               DM::FEAT_MEDIA_FRONT_COATING, DM::FEAT_MEDIA_TOOTH};
  constexpr size_t kcMembers = std::size(kaeMembers);
  std::vector<SettingIdentifier> vMembers;
  vMembers.reserve(kcMembers);
  for (const DM::tagFeatureEnum eMember : kaeMembers) vMembers.emplace_back(oAttributes, eMember);
  // These point to the identifiers built here, not to elements of the changed set, so erasing one
  // at the end does not disturb the others.
  std::vector<const SettingIdentifier*> vpkoConsumed;
  if (roChanged.Contains(oEffectiveType)) vpkoConsumed.push_back(&oEffectiveType);
  // Must be taken before the attributes are added below, as a non-empty list would then no longer
  // mean that the effective type changed.
  const bool kfEffectiveChanged = !vpkoConsumed.empty();
  for (const SettingIdentifier& kroMember : vMembers)
    if (roChanged.Contains(kroMember)) vpkoConsumed.push_back(&kroMember);

  OptionFeatureRef oEffective = poCurrent->GetOptionFeature(oEffectiveType);
  // If no set of supported features is returned, every member counts as absent, and none is read
  // or written.
  const OdqSharedPtr<SharedFeatureIdIndexedSets> shpoSupported =
      m_pCapabilitiesIntegrator->GetSupportedFeatures(*apoParent, false);
  bool afSupported[kcMembers];
  for (size_t i = 0; i < kcMembers; ++i)
    afSupported[i] = shpoSupported && shpoSupported->IsFeatureIdInAnySet(FeatureId(kaeMembers[i]));
  // The members keep the addresses of the elements of vMembers, which must therefore not grow or
  // change from here on.
  MediaCollectionMembers oMembers{{*poCurrent, vMembers[0], afSupported[0]}, {*poCurrent, vMembers[1], afSupported[1]},
                                  {*poCurrent, vMembers[2], afSupported[2]}, {*poCurrent, vMembers[3], afSupported[3]},
                                  {*poCurrent, vMembers[4], afSupported[4]}, {*poCurrent, vMembers[5], afSupported[5]},
                                  {*poCurrent, vMembers[6], afSupported[6]}, {*poCurrent, vMembers[7], afSupported[7]}};

  const MediaDependencies koDependencies{m_bWeightDependsOnMediaType,     m_bHoleCountDependsOnMediaType,
                                         m_bPrePrintedDependsOnMediaType, m_bRecycledDependsOnMediaType,
                                         m_bCoatingDependsOnMediaType,    m_bToothDependsOnMediaType};
  // When the effective type and attributes changed in one bundle, the effective type wins and
  // overwrites them, unless m_bMediaTypeFollowsAttributes is set; then the attributes decide and a
  // chosen effective type is replaced by the derived one.
  if (!kfEffectiveChanged || m_bMediaTypeFollowsAttributes)
    DeriveEffectiveFromAttributes(oMembers, oEffective, koDependencies);
  else
    WriteAttributesFromEffective(oMembers, oEffective.GetValue().GetValueEnum(), koDependencies);

  // One pass answers for every changed member of the collection: if type and weight changed
  // together, both leave the set here and the effective type is derived just once.
  for (const SettingIdentifier* kpo : vpkoConsumed) roChanged.setIds.erase(*kpo);
}
