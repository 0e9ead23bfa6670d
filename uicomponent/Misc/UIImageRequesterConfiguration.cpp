// The configuration previews: a page picture and a staple picture that
// follow the duplex, colour, stapling and images-per-page settings.
#include "OrdanAssert.h"
#include "UIImageRequester.h"
#include "UIImageRequesterReads.h"

using namespace imagereads;

namespace imageconfiguration {

// The column of an images-per-page value among six page pictures; -1 for none.
int PagesIndex(int iValue) {
  // The column order is that of the pictures, not of the page counts: sixteen-up comes first,
  // before one-up. The caller adds the column to the first id of a run of six, so reordering these
  // cases shifts the previews.
  switch (iValue) {
    case DataModelIds::VAL_CONFIG_IMAGES_PER_PAGE_SIXTEEN_UP: return 0;
    case DataModelIds::VAL_CONFIG_IMAGES_PER_PAGE_ONE_UP: return 1;
    case DataModelIds::VAL_CONFIG_IMAGES_PER_PAGE_TWO_UP: return 2;
    case DataModelIds::VAL_CONFIG_IMAGES_PER_PAGE_FOUR_UP: return 3;
    case DataModelIds::VAL_CONFIG_IMAGES_PER_PAGE_SIX_UP: return 4;
    case DataModelIds::VAL_CONFIG_IMAGES_PER_PAGE_NINE_UP: return 5;
    default: return -1;
  }
}

}  // namespace imageconfiguration

LONGLONG UIImageRequester::getMedConfigImage(DataModelFeatureServices& ro, ListOfFeaturesRef) const {
  const int kiDuplex = Opt(ro, Top({DataModelIds::FEAT_CONFIG_DUPLEX}));
  const int kiColor = Opt(ro, Top({DataModelIds::FEAT_CONFIG_COLOR_OUTPUT}));
  const int kiIndex =
      imageconfiguration::PagesIndex(Opt(ro, Top({DataModelIds::FEAT_CONFIG_IMAGES_PER_PAGE})));
  // An unset or unlisted count ends here, before -1 could be added to a base. The substitute 11707
  // is the colour, one-sided, one-up page: 11706 + 1.
  if (kiIndex < 0) {
    X_UNREACHABLE(u"");
    return 11707;
  }
  const bool kfColor = kiColor == DataModelIds::VAL_CONFIG_COLOR_OUTPUT_COLOR;
  // The bases head runs of six ids, with the run for other output right after the colour run.
  // One-sided colour at four-up gives 11706 + 3 = 11709. Any duplex value not named here, unset
  // included, uses the last pair of runs.
  LONGLONG llBase = 0;
  if (kiDuplex == DataModelIds::VAL_CONFIG_DUPLEX_ONE_SIDED)
    llBase = kfColor ? 11706 : 11712;
  else if (kiDuplex == DataModelIds::VAL_CONFIG_DUPLEX_TWO_SIDED_SHORT)
    llBase = kfColor ? 11724 : 11730;
  else
    llBase = kfColor ? 11742 : 11748;
  return llBase + kiIndex;
}

LONGLONG UIImageRequester::getMedConfigStapleImage(DataModelFeatureServices& ro, ListOfFeaturesRef) const {
  const int kiDuplex = Opt(ro, Top({DataModelIds::FEAT_CONFIG_DUPLEX}));
  const int kiPages = Opt(ro, Top({DataModelIds::FEAT_CONFIG_IMAGES_PER_PAGE}));
  const int kiStapling = Opt(ro, Top({DataModelIds::FEAT_CONFIG_STAPLING}));
  const bool kfTurned = kiPages == DataModelIds::VAL_CONFIG_IMAGES_PER_PAGE_TWO_UP || kiPages == DataModelIds::VAL_CONFIG_IMAGES_PER_PAGE_SIX_UP;
  // This comes before the row choice because 11754 stands outside the staple blocks and ignores
  // duplex and page count.
  if (kiStapling == DataModelIds::VAL_CONFIG_STAPLING_NO_STAPLES) return 11754;
  LONGLONG llRow = 0;
  if (kiStapling == DataModelIds::VAL_CONFIG_STAPLING_ONE_STAPLE || kiStapling == DataModelIds::VAL_CONFIG_STAPLING_ONE_STAPLE_FREE_STAPLE)
    llRow = 0;
  else if (kiStapling == DataModelIds::VAL_CONFIG_STAPLING_TWO_STAPLES || kiStapling == DataModelIds::VAL_CONFIG_STAPLING_TWO_STAPLE_FREE_STAPLES)
    llRow = 2;
  else if (kiStapling == DataModelIds::VAL_CONFIG_STAPLING_FOUR_STAPLES)
    llRow = 4;
  else {
    X_UNREACHABLE(u"");
    return 11754;
  }
  // A block holds six ids: three staple rows of two. The first of a row is for two-up and six-up,
  // the second for other counts. One-sided with two staples is 11700 + 2 = 11702 at two-up and
  // 11703 at one-up.
  const LONGLONG kllBlock = kiDuplex == DataModelIds::VAL_CONFIG_DUPLEX_ONE_SIDED ? 11700 : kiDuplex == DataModelIds::VAL_CONFIG_DUPLEX_TWO_SIDED_SHORT ? 11718 : 11736;
  return kllBlock + llRow + (kfTurned ? 0 : 1);
}
