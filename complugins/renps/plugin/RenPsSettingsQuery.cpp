#include "RenPsSettingsQuery.h"

#include <cstring>

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "DataModelIds.h"
#include "Dimension.h"
#include "LayoutFeatureManager.h"
#include "Number.h"
#include "PrintOemPS.h"
#include "ProductData.h"
#include "XDevmode.h"
#include "XOemPdevPs.h"

namespace {

constexpr ULONG kulQueryOk = 1;
constexpr ULONG kulQueryFail = static_cast<ULONG>(E_FAIL);
constexpr ULONG kulQueryNotImpl = static_cast<ULONG>(E_NOTIMPL);

LONG QueryInput(const void* kpvIn, size_t ofs) {
  LONG l = 0;
  std::memcpy(&l, static_cast<const BYTE*>(kpvIn) + ofs, sizeof(l));
  return l;
}

LONG QueryTenths(const Dimension& kro) {
  return kro.GetValue(Dimension::UNITS_TENTHS_OF_MMS).GetIntValue(0.499999);
}

// The media collection of the effective or application collection.
bool QueryMediaCollection(XDevmode& roXdm, LONG lCollection, AttributeBytesIndexedList& roMedia) {
  if (lCollection != DataModelIds::FEAT_EFFECTIVE_COL &&
      lCollection != DataModelIds::FEAT_APPLICATION_COL)
    return false;
  AttributeBytesIndexedList oCollection;
  return roXdm.GetAttributeBytesIndexedListRef().GetCollection(AttributeBytesFeatureId(lCollection),
                                                               oCollection) &&
         oCollection.GetCollection(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), roMedia);
}

// The plug-in PDEV behind the surface's PDEV object, if any.
XOemPdevPs* QueryPdev(_SURFOBJ* pso) {
  if (pso == nullptr || pso->dhpdev == nullptr) return nullptr;
  return static_cast<XOemPdevPs*>(reinterpret_cast<PDEVOBJ>(pso->dhpdev)->pdevOEM);
}

ULONG PackPair(LONG lLow, LONG lHigh) {
  return (static_cast<ULONG>(lHigh) & 0xFFFFu) << 16 | (static_cast<ULONG>(lLow) & 0xFFFFu);
}

}  // namespace

ULONG OemEscapeSettingsQuery(XDevmode& roXdm, _SURFOBJ* pso, ULONG iEsc, ULONG cjIn, const void* pvIn,
                             ULONG cjOut, void* pvOut) {
  if (iEsc < kulRenPsQueryOption || iEsc > kulRenPsQueryImageableOrigin || iEsc == kulRenPsQueryReserved)
    return kulQueryNotImpl;
  const ULONG kcjInNeeded = iEsc == kulRenPsQueryImageableOrigin ? 8 : 4;
  if (pvIn == nullptr || cjIn < kcjInNeeded) return kulQueryFail;
  const LONG klFeature = QueryInput(pvIn, 0);
  const AttributeBytesFeatureId koFeature(klFeature);
  bool fFound = false;
  switch (iEsc) {
    case kulRenPsQueryOption:
    case kulRenPsQueryInteger: {
      if (pvOut == nullptr || cjOut < 4) return kulQueryFail;
      const LONG kl = iEsc == kulRenPsQueryOption
                          ? roXdm.GetOptionValueFromAttributeBytes(koFeature, &fFound)
                          : roXdm.GetIntegerValueFromAttributeBytes(koFeature, &fFound);
      if (!fFound) return kulQueryFail;
      std::memcpy(pvOut, &kl, 4);
      return kulQueryOk;
    }
    case kulRenPsQueryBoolean: {
      if (pvOut == nullptr || cjOut < 1) return kulQueryFail;
      const bool kf = roXdm.GetBooleanValueFromAttributeBytes(koFeature, &fFound);
      if (!fFound) return kulQueryFail;
      *static_cast<BYTE*>(pvOut) = kf ? 1 : 0;
      return kulQueryOk;
    }
    case kulRenPsQueryOptionValue:
      return static_cast<ULONG>(roXdm.GetOptionValueFromAttributeBytes(koFeature));
    case kulRenPsQueryIntegerValue:
      return static_cast<ULONG>(roXdm.GetIntegerValueFromAttributeBytes(koFeature));
    case kulRenPsQueryPaperSize: {
      AttributeBytesIndexedList oMedia;
      if (!QueryMediaCollection(roXdm, klFeature, oMedia)) return kulQueryFail;
      Dimension oWidth;
      Dimension oLength;
      oMedia.GetPaperSizeValues(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_SIZE), oWidth, oLength,
                                &fFound);
      if (!fFound) return kulQueryFail;
      return PackPair(QueryTenths(oWidth), QueryTenths(oLength));
    }
    case kulRenPsQueryBooleanValue: {
      if (klFeature == DataModelIds::FEAT_UNIDRV_CHANGECOLORMODEONDOC) {
        const XOemPdevPs* kpoPdev = QueryPdev(pso);
        if (kpoPdev != nullptr)
          return kpoPdev->m_pProductData != nullptr && kpoPdev->m_pProductData->AllowColorChangeOnDoc() ? 1 : 0;
      }
      const bool kf = roXdm.GetBooleanValueFromAttributeBytes(koFeature, &fFound);
      return fFound && kf ? 1 : 0;
    }
    case kulRenPsQueryMediaSizeOption: {
      AttributeBytesIndexedList oMedia;
      if (!QueryMediaCollection(roXdm, klFeature, oMedia)) return kulQueryFail;
      CXString csNewId;
      const LONG kl = oMedia.GetOptionValueOrNewId(
          AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_SIZE_OPTION), csNewId, &fFound);
      if (!fFound) return kulQueryFail;
      return static_cast<ULONG>(kl);
    }
    case kulRenPsQueryImageableOrigin: {
      // Area, then origin; the adjustment leaves the origin asked with where
      // the model sets none.
      POINTL aptParam[2] = {{0, 0}, {QueryInput(pvIn, 0), QueryInput(pvIn, 4)}};
      XOemPdevPs* poPdev = QueryPdev(pso);
      BOOL fDone = FALSE;
      LayoutFeatureManager::Handle_GetPDEVAdjustment_PDEV_ADJUST_IMAGEABLE_ORIGIN_AREA_TYPE(
          poPdev != nullptr ? poPdev->m_pProductData : nullptr, roXdm, poPdev, aptParam, &fDone, nullptr);
      return PackPair(aptParam[1].x, aptParam[1].y);
    }
    default:
      return kulQueryNotImpl;
  }
}
