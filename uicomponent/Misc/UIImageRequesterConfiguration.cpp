// The configuration previews: a page picture and a staple picture that
// follow the duplex, colour, stapling and images-per-page settings.
#include "OrdanAssert.h"
#include "UIImageRequester.h"
#include "UIImageRequesterReads.h"

using namespace imagereads;

namespace imageconfiguration {

// The column of an images-per-page value among six page pictures; -1 for none.
int PagesIndex(int iValue) {
  switch (iValue) {
    case 10145: return 0;
    case 10140: return 1;
    case 10141: return 2;
    case 10142: return 3;
    case 10143: return 4;
    case 10144: return 5;
    default: return -1;
  }
}

}  // namespace imageconfiguration

LONGLONG UIImageRequester::getMedConfigImage(DataModelFeatureServices& ro, ListOfFeaturesRef) const {
  const int kiDuplex = Opt(ro, Top({DataModelIds::FEAT_KVND_CONFIG_DUPLEX}));
  const int kiColor = Opt(ro, Top({DataModelIds::FEAT_KVND_CONFIG_COLOR_OUTPUT}));
  const int kiIndex =
      imageconfiguration::PagesIndex(Opt(ro, Top({DataModelIds::FEAT_KVND_CONFIG_IMAGES_PER_PAGE})));
  if (kiIndex < 0) {
    X_UNREACHABLE(u"");
    return 11707;
  }
  const bool kfColor = kiColor == 10110;
  LONGLONG llBase = 0;
  if (kiDuplex == 10105)
    llBase = kfColor ? 11706 : 11712;
  else if (kiDuplex == 10107)
    llBase = kfColor ? 11724 : 11730;
  else
    llBase = kfColor ? 11742 : 11748;
  return llBase + kiIndex;
}

LONGLONG UIImageRequester::getMedConfigStapleImage(DataModelFeatureServices& ro, ListOfFeaturesRef) const {
  const int kiDuplex = Opt(ro, Top({DataModelIds::FEAT_KVND_CONFIG_DUPLEX}));
  const int kiPages = Opt(ro, Top({DataModelIds::FEAT_KVND_CONFIG_IMAGES_PER_PAGE}));
  const int kiStapling = Opt(ro, Top({DataModelIds::FEAT_KVND_CONFIG_STAPLING}));
  const bool kfTurned = kiPages == 10141 || kiPages == 10143;
  if (kiStapling == 10120) return 11754;
  LONGLONG llRow = 0;
  if (kiStapling == 10121 || kiStapling == 11267)
    llRow = 0;
  else if (kiStapling == 10122 || kiStapling == 11268)
    llRow = 2;
  else if (kiStapling == 10123)
    llRow = 4;
  else {
    X_UNREACHABLE(u"");
    return 11754;
  }
  const LONGLONG kllBlock = kiDuplex == 10105 ? 11700 : kiDuplex == 10107 ? 11718 : 11736;
  return kllBlock + llRow + (kfTurned ? 0 : 1);
}
