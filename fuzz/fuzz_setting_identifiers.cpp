// Setting identifiers built from untrusted bytes, as imported attribute bytes
// and XML will name them: dictionary features (and any number), item indexes
// 0-0xFFFF and capability types go into the constructors, the push and edit
// operations, the derived copies, the matchers, the split and the walks.
// Failures must come as exceptions of the family. Invariants: a copy answers
// the checksum its source cached and a fresh identifier of the same path
// computes the same; < is a strict order agreeing with ==; without wildcards
// the matchers agree with ==; an identifier starts with itself and with its
// context; a split puts the path back together; a walk visits every
// attribute id once and then refuses to go on.
#include <cstdint>
#include <vector>

#include "CoreDllPerThreadStorage.h"
#include "DataModelIds.h"
#include "ExceptionClasses.h"
#include "FeatureId.h"
#include "FuzzSupport.h"
#include "ListOfValuesItemId.h"
#include "OdqSharedPtr.h"
#include "OrdanException.h"
#include "SetOfSettingIds.h"
#include "SettingIdWithContextIndexChanger.h"
#include "SettingIdentifier.h"
#include "SettingIdentifierIterator.h"

namespace DM = DataModelIds;
using fuzzsupport::Input;

namespace {

constexpr size_t kSlots = 4;
constexpr size_t kMaxComponents = 24;

// Real features of every kind: the wildcard and the job level, lists of
// collections and of options, collections, media members, a Qtsy context,
// restrictions and driver-version attributes, a built-in private feature;
// 7 has no entry.
const int32_t kaiFeatures[] = {1,   2,   5,   7,   43,  144, 163, 164, 193, 200,  210,  231,
                               477, 609, 610, 611, 620, 723, 724, 863, 915, 2001, 2341, 1175};

DM::tagFeatureEnum Feature(Input& in) {
  const uint8_t b = in.Byte();
  if (b < 0xF0)
    return static_cast<DM::tagFeatureEnum>(kaiFeatures[b % (sizeof(kaiFeatures) / sizeof(kaiFeatures[0]))]);
  return static_cast<DM::tagFeatureEnum>(in.Word());  // any number
}

unsigned int Index(Input& in) {
  const uint8_t b = in.Byte();
  if (b < 0xC0) return b % 8;
  if (b < 0xF0) return 0xFFFFu;  // no item index
  return in.Word();              // 0-0xFFFF: large ones are refused
}

DM::CapabilityTypeEnum CapType(Input& in) {
  return static_cast<DM::CapabilityTypeEnum>(24001 + in.Byte() % 14);
}

bool Fits(const SettingIdentifier& kro) { return kro.GetNumberOfComponents() < kMaxComponents; }

void CheckPair(const SettingIdentifier& a, const SettingIdentifier& b) {
  const bool fLess = a < b, fGreater = b < a, fEqual = a == b;
  CHECK(!(fLess && fGreater));
  CHECK(fEqual == (!fLess && !fGreater));
  CHECK(!(a.ConceptuallyLessThan(b) && b.ConceptuallyLessThan(a)));
  if (fEqual) CHECK(a.GetSettingIdWithContextChecksum() == b.GetSettingIdWithContextChecksum());
  if (a.IsFeatJob() || b.IsFeatJob() || a.ContainsWildcards() || b.ContainsWildcards()) return;
  CHECK(a.IsEqualWithWildcards(b) == fEqual);
  CHECK(a.IsEqualWithWildcardsOnlyOnRight(b) == fEqual);
}

void CheckOne(const SettingIdentifier& kro) {
  // The cached checksum travels with copies; a fresh identifier of the same
  // path computes the same value.
  const unsigned int uiChecksum = kro.GetSettingIdWithContextChecksum();
  const SettingIdentifier oCopy(kro);
  CHECK(oCopy.IsChecksumCached() && oCopy.GetSettingIdWithContextChecksum() == uiChecksum);
  const SettingIdentifier oFresh(SettingIdentifier(), kro);
  CHECK(oFresh == kro);
  if (!kro.IsFeatJob()) CHECK(oFresh.GetSettingIdWithContextChecksum() == uiChecksum);
  CHECK(kro.StartsWith(kro));
  CHECK(kro.StartsWith(SettingIdentifier()));
  if (!kro.IsFeatJob()) CHECK(kro.StartsWith(kro.GetContextCopy()));
  CHECK(kro.GetCopyWithoutListOfValueItemIds().IsEqualIgnoringListOfValuesItemIds(kro));

  // The walk: every SettingId item, then each item index, then the end.
  size_t cExpected = 0;
  for (const auto& p : kro.GetFeatIndexPairs())
    cExpected += p.second == SettingIdentifier::kNoItemIndex ? 1 : 2;
  SettingIdentifierIterator it = kro.GetIterator();
  size_t cSeen = 0;
  while (!it.IsBeyondTheEnd()) {
    if (it.IsListOfValuesItemId()) it.GetListOfValuesItemIndex();
    try {
      if (it.IsSettingId()) it.GetSettingIdRef();
    } catch (const ExceptionUnknownKeyRequest&) {
    }
    it.IncrementToNextAttributeId();
    CHECK(++cSeen <= cExpected);
  }
  CHECK(cSeen == cExpected);
  bool fThrew = false;
  try {
    it.IncrementToNextAttributeId();
  } catch (const ExceptionIndexOutOfBounds&) {
    fThrew = true;
  }
  CHECK(fThrew && it.IsBeyondTheEnd());

  // Each split puts the path back together.
  try {
    const unsigned int cLists = kro.GetNumberOfListOfValuesOfListOfAttributes();
    for (unsigned int which = 0; which < cLists && which < 4; ++which) {
      SettingIdentifier oContext, oRest;
      OdqUniquePtr<ListOfValuesItemId> apItem;
      kro.SplitAtListOfValuesOfListOfAttributes(which, oContext, oRest, apItem);
      const auto& krvAll = kro.GetFeatIndexPairs();
      const auto& krvContext = oContext.GetFeatIndexPairs();
      const auto& krvRest = oRest.GetFeatIndexPairs();
      // The count looks at a capability's leaf as a feature, the split as the
      // capability: only there may a counted list not be found.
      if (krvContext.empty()) {
        CHECK(kro.IsCapabilityIdentifier() && krvRest.empty());
        continue;
      }
      CHECK(krvContext.size() + krvRest.size() == krvAll.size());
      const auto& krSplit = krvAll[krvContext.size() - 1];
      CHECK(krvContext.back().first == krSplit.first &&
            krvContext.back().second == SettingIdentifier::kNoItemIndex);
      CHECK(static_cast<bool>(apItem) == (krSplit.second != SettingIdentifier::kNoItemIndex));
      for (size_t i = 0; i < krvRest.size(); ++i) CHECK(krvRest[i] == krvAll[krvContext.size() + i]);
    }
  } catch (const ExceptionUnknownKeyRequest&) {
  }
}

// One operation on a slot, chosen by the next byte; answers the slot.
size_t Apply(Input& in, std::vector<SettingIdentifier>& rv, size_t& rcSlot) {
  const uint8_t op = in.Byte();
  rcSlot = in.Byte() % kSlots;
  SettingIdentifier& ro = rv[rcSlot];
  const SettingIdentifier& kroOther = rv[in.Byte() % kSlots];
  switch (op % 20) {
    case 0:
      ro = SettingIdentifier(Feature(in));
      break;
    case 1: {
      const DM::tagFeatureEnum f = Feature(in);
      ro = SettingIdentifier(f, Index(in));
      break;
    }
    case 2: {
      const DM::tagFeatureEnum f = Feature(in), g = Feature(in);
      ro = SettingIdentifier(f, Index(in), g);
      break;
    }
    case 3: {
      const DM::tagFeatureEnum f = Feature(in);
      ro = SettingIdentifier(f, CapType(in));
      break;
    }
    case 4:
      if (Fits(ro)) ro.PushFeature(Feature(in));
      break;
    case 5:
      if (Fits(ro)) {
        const DM::tagFeatureEnum f = Feature(in);
        ro.PushFeature(f, Index(in));
      }
      break;
    case 6:
      ro.PushListOfValuesItemId(Index(in));
      break;
    case 7:
      if (kroOther.IsFeatureIdentifier()) ro = SettingIdentifier(kroOther, CapType(in));
      break;
    case 8:
      if (Fits(kroOther)) {
        const DM::tagFeatureEnum f = Feature(in);
        ro = SettingIdentifier(kroOther, f, CapType(in));
      }
      break;
    case 9:
      if (ro.GetNumberOfComponents() + kroOther.GetNumberOfComponents() < kMaxComponents)
        ro.PushFullContext(SettingIdentifier(kroOther));
      break;
    case 10:
      ro.SetFeatureId(Feature(in));
      break;
    case 11:
      ro = kroOther.GetCopyWithWildcardedListOfValueItemIds();
      if (!Fits(ro)) ro.ClearFullContext();
      break;
    case 12:
      ro = kroOther.GetCopyWithZeroedListOfValueItemIds();
      break;
    case 13:
      ro = kroOther.GetFeatureIdWithContextFromCapability();
      break;
    case 14: {
      bool f = false;
      ro = kroOther.CreateCopyWithNewIndexIfOneExistsAfterThis(ro, Index(in), f);
      break;
    }
    case 15:
      ro.EnsureParentListOfValuesHaveItemIds();
      break;
    case 16: {
      SettingIdentifier oTaken(std::move(ro));
      ro = std::move(oTaken);
      break;
    }
    case 17:
      ro = kroOther.GetWithoutQtsyContextSettings();
      break;
    case 18:
      ro.ChangeLastListOfValuesItemId(ListOfValuesItemId(Index(in)));
      break;
    default: {
      // The index changer over a set of all slots.
      SetOfSettingIds oSet, oChanged;
      for (const SettingIdentifier& kro : rv) oSet.InsertSetting(kro);
      const bool fPrefix = (op & 0x80) != 0;
      const SettingIdWithContextIndexChanger oChanger(
          fPrefix ? OdqSharedPtr<SettingIdentifier>(new SettingIdentifier(kroOther))
                  : OdqSharedPtr<SettingIdentifier>(),
          Index(in), false);
      oSet.ForEach(oChanger, oChanged);
      CHECK(oSet.GetSize() + oChanged.GetSize() >= 1);
      oSet.EnsureParentListOfValuesHaveItemIds();
      break;
    }
  }
  return rcSlot;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in{data, size};
  std::vector<SettingIdentifier> v(kSlots);
  for (int cSteps = 0; !in.Empty() && cSteps < 32; ++cSteps) {
    size_t cSlot = 0;
    try {
      Apply(in, v, cSlot);
    } catch (const OrdanException&) {
      // Unknown features and refused indexes leave the slots as they were.
    }
    // The slot worked on, alone and against every slot.
    CheckOne(v[cSlot]);
    for (size_t j = 0; j < kSlots; ++j) {
      try {
        CheckPair(v[cSlot], v[j]);
        CheckPair(v[j], v[cSlot]);
      } catch (const ExceptionUnknownKeyRequest&) {
      }
    }
  }
  return 0;
}
