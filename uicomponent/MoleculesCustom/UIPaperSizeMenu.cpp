/*
 * Builds the pop-up menus of paper sizes. UIPaperSizeMenuBuilder reads the values an option
 * supports, sorts them into lists by kind, orders each list and hands the entries one by one to an
 * IPaperSizeMenuSink. UIPaperSizeMenu is that sink: its addMenuSections makes a builder on itself,
 * and the calls coming back append Win32 menu items. m_hCurrent names the menu being filled, so it
 * must be set before the builder runs; openMore moves it into a submenu. The fit-to and
 * change-document menus use the same sink but have no sections.
 */
#include "UIPaperSizeMenu.h"

#include <algorithm>
#include <iterator>

#include "BooleanFeatureRef.h"
#include "CapabilitiesNode.h"
#include "DataModelFeatureServices.h"
#include "Dimension.h"
#include "FeatureRef.h"
#include "InterpretedState.h"
#include "MediaHandler.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "OptionWithState.h"
#include "OrdanDebugMsg.h"
#include "PageSize.h"
#include "TextResourceLoader.h"
#include "UIControlIdGenerator.h"
#include "UIDataDrivenStringGenerator.h"
#include "UIPaperMoleculeSupport.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

// These match the Win32 bits MF_CHECKED and MF_GRAYED | MF_DISABLED, because the item classes pass
// the state on to the menu as it is.
constexpr unsigned kuChecked = 0x8, kuGrayed = 0x3;
// Widths and lengths are all converted with this one value, so sorting and the wrap-cover test
// work on the same whole numbers.
constexpr double kdRounding = 0.499999;

// Metric sizes that go to the end of their list. Their order here is their order in the menu, so
// moving a line moves the entry.
const int kaiMetricTail[] = {
    DM::VAL_MEDIA_SIZE_OPTION_TAIWAN_16K_194X267, DM::VAL_MEDIA_SIZE_OPTION_PRC_16K_195X270, DM::VAL_MEDIA_SIZE_OPTION_METRIC_210X270,
    DM::VAL_MEDIA_SIZE_OPTION_METRIC_210X330,     DM::VAL_MEDIA_SIZE_OPTION_METRIC_215X275,  DM::VAL_MEDIA_SIZE_OPTION_METRIC_215X315_SPANISH_FOLIO,
    DM::VAL_MEDIA_SIZE_OPTION_ISO_220X330,   DM::VAL_MEDIA_SIZE_OPTION_METRIC_226X310,  DM::VAL_MEDIA_SIZE_OPTION_METRIC_252X358,
    DM::VAL_MEDIA_SIZE_OPTION_METRIC_310X432,     DM::VAL_MEDIA_SIZE_OPTION_METRIC_328X453,  DM::VAL_MEDIA_SIZE_OPTION_TAIWAN_815,
    DM::VAL_MEDIA_SIZE_OPTION_PRC_8K_270X390};

// True when the feature stands anywhere in the path, at whatever depth; SameSetting is the strict
// counterpart that compares the whole setting.
bool SettingIncludes(const SettingIdentifier& kro, int iFeature) {
  for (const auto& kr : kro.GetFeatIndexPairs())
    if (kr.first == iFeature) return true;
  return false;
}

// The collections above the size, media-col left out; the job above the top.
int SettingAncestor(const SettingIdentifier& kro, int iLevel) {
  // Level 1 is the nearest collection. For a path of application collection, media collection and
  // size option the list holds just the application collection: level 1 gives that, and level 2
  // has index 1 - 2 = -1 and so gives the job.
  std::vector<int> v;
  const auto& krPairs = kro.GetFeatIndexPairs();
  // Writing i + 1 < size leaves out the leaf and also copes with an empty path, where size - 1
  // would wrap around.
  for (size_t i = 0; i + 1 < krPairs.size(); ++i)
    if (static_cast<int>(krPairs[i].first) != DM::FEAT_MEDIA_COL)
      v.push_back(static_cast<int>(krPairs[i].first));
  const int kiIndex = static_cast<int>(v.size()) - iLevel;
  return kiIndex >= 0 ? v[static_cast<size_t>(kiIndex)] : DM::FEAT_JOB;
}

bool SameSetting(const SettingIdentifier& kro, std::initializer_list<int> il) {
  return kro == UIPaperMolecules::fromTop(il);
}

int FixedPosition(int iValue, const int* kpaiFixed, size_t c) {
  for (size_t i = 0; i < c; ++i)
    if (kpaiFixed[i] == iValue) return static_cast<int>(i);
  return -1;
}

}  // namespace

PaperSizeMenuData::PaperSizeMenuData(MediaHandler* pMedia, const CXString& krcsText, int iValue, bool fEnabled,
                                     bool fCurrent)
    : m_pMediaHandler(pMedia), m_csText(krcsText), m_iValue(iValue), m_fEnabled(fEnabled), m_fCurrent(fCurrent) {
  // Values below 5000 are not looked up as page sizes, so they keep the initial width and length.
  // isMakerCustomSize uses the same limit; the two should change together.
  if (pMedia != nullptr && iValue >= 5000) {
    const PageSize koSize = pMedia->GetPageSize(ValueId(static_cast<DM::tagValueEnum>(iValue)));
    m_iWidth = koSize.GetWidth().GetValue().GetIntValue(kdRounding);
    m_iLength = koSize.GetLength().GetValue().GetIntValue(kdRounding);
  }
}

PaperSizeMenuData::~PaperSizeMenuData() = default;

bool PaperSizeMenuData::sortsAfter(const PaperSizeMenuData& kro) const { return m_csText.Compare(kro.m_csText) > 0; }

// Letter, Legal and Ledger lead in that order, and the rest go by width, then length. Testing the
// own value first settles each pair: Legal against Letter meets the other's value in the first
// round and sorts after it, while Letter against itself gives false, as a sort needs.
bool PaperSizeMenuUSData::sortsAfter(const PaperSizeMenuData& kro) const {
  for (int iFixed : {DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, DM::VAL_MEDIA_SIZE_OPTION_NA_LEGAL, DM::VAL_MEDIA_SIZE_OPTION_LEDGER}) {
    if (m_iValue == iFixed) return false;
    if (kro.m_iValue == iFixed) return true;
  }
  // Width decides before length: an entry 11 wide follows one 8 wide, however long either is.
  if (m_iWidth != kro.m_iWidth) return m_iWidth > kro.m_iWidth;
  if (m_iLength != kro.m_iLength) return m_iLength > kro.m_iLength;
  return m_csText.Compare(kro.m_csText) < 0;
}

// A4 and A3 come first, then the sizes outside the tail by text, then the tail in its table order.
bool PaperSizeMenuMetricData::sortsAfter(const PaperSizeMenuData& kro) const {
  for (int iFixed : {DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, DM::VAL_MEDIA_SIZE_OPTION_ISO_A3}) {
    if (m_iValue == iFixed) return false;
    if (kro.m_iValue == iFixed) return true;
  }
  const int kiThis = FixedPosition(m_iValue, kaiMetricTail, std::size(kaiMetricTail));
  const int kiOther = FixedPosition(kro.m_iValue, kaiMetricTail, std::size(kaiMetricTail));
  // A position of -1 means not in the tail. Positions 2 and -1 give true, since a tail size
  // follows an ordinary one; -1 and 2 give false; 5 and 2 give true by table order; equal
  // positions give false.
  if (kiThis >= 0 || kiOther >= 0) return kiOther < 0 ? true : kiThis < 0 ? false : kiThis > kiOther;
  return m_csText.Compare(kro.m_csText) > 0;
}

IPaperSizeMenuSink::~IPaperSizeMenuSink() = default;

// The sink is held by reference and the services and strings as plain pointers, so they must
// outlive the builder. The media handler is fetched once here and may be null, which the later
// steps test for.
UIPaperSizeMenuBuilder::UIPaperSizeMenuBuilder(DataModelFeatureServices* pServices, UIDataDrivenStringGenerator* pStrings,
                                               ListOfFeaturesRef oContext, IPaperSizeMenuSink& roSink, int iHideMixedSizes)
    : m_pServices(pServices),
      m_pStrings(pStrings),
      m_pMedia(UIPaperMolecules::mediaHandler(pServices)),
      m_oContext(std::move(oContext)),
      m_roSink(roSink),
      m_iHideMixedSizes(iHideMixedSizes) {}

// Decides which sections of an ordinary menu addMenuSections hands to the builder; the rest take
// the base class's way.
bool UIPaperSizeMenuBuilder::isPaperSizeSetting(const SettingIdentifier& kro) {
  return SettingIncludes(kro, DM::FEAT_MEDIA_SIZE_OPTION) ||
         SettingIncludes(kro, DM::FEAT_SIZES_TO_ROTATE) ||
         SettingIncludes(kro, DM::FEAT_PB_TRIM_SIZE_COL);
}

void UIPaperSizeMenuBuilder::orderEntries(PaperSizeMenuEntryList& rv) {
  // The arguments are swapped because sortsAfter answers the opposite of "less": a comes before b
  // when b sorts after a. The call goes to b's class, so a list must hold one class of entry for a
  // consistent order, as fillLists ensures. Equal entries keep the order of the option's values.
  std::stable_sort(rv.begin(), rv.end(), [](const auto& kra, const auto& krb) { return krb->sortsAfter(*kra); });
}

// Later rules override earlier ones. An application size gives 29, 228, 0, and an envelope warning
// on top adds 319 as the second dialog; the warning alone gives 29, 319, 0. A custom trim size
// gives 27, 286, 0 unless it is an application size, and the media range check replaces whatever
// came before with 77, 232, 0. With no flag set all three stay 0.
void UIPaperSizeMenuBuilder::actionTriple(bool fApplicationSize, bool fEnvelopeWarning, bool fTrimCustom,
                                          bool fMediaRangeCheck, int& riAction, int& riDialog, int& riSecond) {
  riAction = riDialog = riSecond = 0;
  if (fApplicationSize) riAction = 29, riDialog = 228;
  if (fEnvelopeWarning) {
    if (fApplicationSize)
      riAction = 29, riDialog = 228, riSecond = 319;
    else
      riAction = 29, riDialog = 319;
  }
  if (fTrimCustom && !fApplicationSize) riAction = 27, riDialog = 286, riSecond = 0;
  if (fMediaRangeCheck) riAction = 77, riDialog = 232, riSecond = 0;
}

// An opt-out that is unsupported or unreadable reads as false, so the warning then still appears.
bool UIPaperSizeMenuBuilder::envelopeWarningActive() const {
  return UIPaperMolecules::booleanValue(
             m_pServices, UIPaperMolecules::inContext(m_oContext, {DM::FEAT_ENVELOPE_WARNING})) &&
         !UIPaperMolecules::booleanValue(
             m_pServices,
             UIPaperMolecules::inContext(m_oContext, {DM::FEAT_DO_NOT_SHOW_AGAIN_ENVELOPE_WARNING}));
}

// Leaves the user's opt-out aside. The difference between this and envelopeWarningActive lets
// addPaperSizeGroup note a dialog that is stopped now but can come back.
bool UIPaperSizeMenuBuilder::envelopeWarningOffered() const {
  return UIPaperMolecules::booleanValue(
      m_pServices, UIPaperMolecules::inContext(m_oContext, {DM::FEAT_ENVELOPE_WARNING}));
}

bool UIPaperSizeMenuBuilder::isMakerCustomSize(int iValue) const {
  // The values named here are choices, not sheets with measurements, so they are ruled out before
  // the media handler is asked for a page size.
  if (iValue == DM::VAL_UNSPECIFIED || iValue == DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES || iValue == DM::VAL_MEDIA_SIZE_OPTION_ALL_PAPER_SIZES ||
      iValue == DM::VAL_MEDIA_SIZE_OPTION_SEF_PAPER_ONLY || iValue == DM::VAL_MEDIA_SIZE_OPTION_PB_TRIM_CUSTOM || m_pMedia == nullptr ||
      iValue < 5000)
    return false;
  return m_pMedia->GetPageSize(ValueId(static_cast<DM::tagValueEnum>(iValue))).GetType() ==
         DM::PAGE_SIZE_TYPE_ODQ_CUSTOM;
}

// Puts each supported value into at most one list. The special values are recognised first, by
// number, because they have no page size to classify; the others go by the type of their page
// size. The lists stay empty when the services or the option's capabilities are missing.
void UIPaperSizeMenuBuilder::fillLists(const SettingIdentifier& kroOptions, int iCurrent, bool fWrapCoverFilter,
                                       bool fTrimAsSize, bool fSkipMixed, bool fMixedUsesApplicationText,
                                       Lists& ro) {
  if (m_pServices == nullptr) return;
  OdqUniquePtr<const OptionCapability> apoCaps = m_pServices->GetOptionFeature(kroOptions).GetOptionCapabilities();
  if (!apoCaps) return;
  for (int i = 0; i < apoCaps->GetNumberOfValues(); ++i) {
    const OptionWithState& kro = apoCaps->GetOptionWithState(static_cast<unsigned>(i));
    const int kiValue = static_cast<int>(kro.GetValueId().GetValueEnum());
    // A disabled value stays in the menu and is grayed, unlike the values skipped further down,
    // which do not appear at all.
    const bool kfEnabled = !kro.GetInterpretedState().IsDisabled();
    const bool kfCurrent = kiValue == iCurrent;
    // Captures the variables of this round by reference, so it must not be kept beyond the round.
    auto plain = [&](const CXString& krcs) {
      return std::make_unique<PaperSizeMenuData>(m_pMedia, krcs, kiValue, kfEnabled, kfCurrent);
    };
    if (kiValue == DM::VAL_MEDIA_SIZE_OPTION_ALL_PAPER_SIZES || kiValue == DM::VAL_MEDIA_SIZE_OPTION_SEF_PAPER_ONLY) {
      ro.a[LIST_SPECIAL].push_back(
          plain(TextResourceLoader::LoadStringW(kiValue == DM::VAL_MEDIA_SIZE_OPTION_ALL_PAPER_SIZES ? 4382 : 4389)));
      // Special values and the custom trim value share one list; the marks tell
      // addPaperSizeMenuSection at which place in the menu to put it.
      ro.fAllSizesMark = true;
      continue;
    }
    // With fTrimAsSize set, as buildSubmenu does, the value is not special and goes on to the page
    // size lookup below.
    if (kiValue == DM::VAL_MEDIA_SIZE_OPTION_PB_TRIM_CUSTOM && !fTrimAsSize) {
      ro.a[LIST_SPECIAL].push_back(plain(TextResourceLoader::LoadStringW(830)));
      ro.fTrimMark = true;
      continue;
    }
    if (kiValue == DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES) {
      if (fSkipMixed) continue;
      ro.a[LIST_MIXED].push_back(plain(fMixedUsesApplicationText ? TextResourceLoader::LoadStringW(2698)
                                                                  : kro.GetValueId().GetDisplayString()));
      continue;
    }
    // Without a media handler only the special, trim and mixed entries above can be listed.
    if (m_pMedia == nullptr) continue;
    const PageSize koSize = m_pMedia->GetPageSize(kro.GetValueId());
    if (fWrapCoverFilter) {
      const int kiLength = koSize.GetLength().GetValue().GetIntValue(kdRounding);
      const int kiWidth = koSize.GetWidth().GetValue().GetIntValue(kdRounding);
      if (!fitsWrapCover(kiWidth, kiLength)) continue;
    }
    const CXString kcsText = koSize.GetDisplayString();
    switch (koSize.GetType()) {
      case DM::PAGE_SIZE_TYPE_ODQ_STANDARD:
        // The units a standard size is displayed in, not its measurements, decide between the US
        // and the metric list. Each gets its own entry class and with it its own order.
        if (static_cast<int>(koSize.GetDisplayUnits().GetValueEnum()) == DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES)
          ro.a[LIST_US].push_back(std::make_unique<PaperSizeMenuUSData>(m_pMedia, kcsText, kiValue, kfEnabled, kfCurrent));
        else
          ro.a[LIST_METRIC].push_back(
              std::make_unique<PaperSizeMenuMetricData>(m_pMedia, kcsText, kiValue, kfEnabled, kfCurrent));
        break;
      case DM::PAGE_SIZE_TYPE_ODQ_ENVELOPE:
        ro.a[LIST_ENVELOPE].push_back(plain(kcsText));
        break;
      case DM::PAGE_SIZE_TYPE_ODQ_CUSTOM:
        ro.a[LIST_CUSTOM].push_back(plain(kcsText));
        break;
      case DM::PAGE_SIZE_TYPE_MS_CUSTOM:
        ro.a[LIST_PLATFORM].push_back(plain(kcsText));
        break;
      case DM::PAGE_SIZE_TYPE_TRANSIENT:
        ro.a[LIST_TRANSIENT].push_back(plain(kcsText));
        break;
      default:
        break;  // not listed
    }
  }
}

// Orders the list, sends it to the sink and empties it, so a second call with the same list adds
// nothing. Returns the number of entries sent, which the callers use to decide on separators. A
// null section means a menu without a "more" submenu.
int UIPaperSizeMenuBuilder::addPaperSizeGroup(const UIPaperSizeSection* kpSection, PaperSizeMenuEntryList& rv,
                                              const SettingIdentifier& kroSetting, bool fSeparatorBefore,
                                              bool fApplicationSize, bool fMediaRangeCheck, bool fTrimCustom,
                                              bool fEnvelopeWarning, bool fEnvelopeWarningOffered) {
  orderEntries(rv);
  UIPaperSizeMenuEntry oEntry;
  oEntry.oSetting = kroSetting;
  actionTriple(fApplicationSize, fEnvelopeWarning, fTrimCustom, fMediaRangeCheck, oEntry.iAction, oEntry.iDialog,
               oEntry.iSecondDialog);
  if (fEnvelopeWarningOffered && !fEnvelopeWarning) {
    // The user stopped the warning: not shown, but Defaults clear that choice.
    int iAction = 0, iDialog = 0, iSecond = 0;
    actionTriple(fApplicationSize, true, fTrimCustom, fMediaRangeCheck, iAction, iDialog, iSecond);
    // The envelope dialog is 319 in both cases: without an application size it is the first dialog
    // (29, 319, 0), with one the second (29, 228, 319). When the trim or range rule has replaced
    // action 29, the warning cannot be reached and nothing is noted.
    if (iAction == 29) oEntry.iReachableDialog = iSecond != 0 ? iSecond : iDialog;
  }
  int iCount = 0;
  for (auto& rap : rv) {
    if (kpSection != nullptr) {
      ++iCount;
      // The count starts anew for each group, but the submenu is opened once per section. With a
      // limit of 5, the sixth entry of a group opens it, and that entry and the section's later
      // groups all land inside.
      if (kpSection->fOverflow && iCount > kpSection->iLimit && !m_fOverflowOpen) {
        m_roSink.openMore();
        m_fOverflowOpen = true;
      }
    } else {
      ++iCount;
    }
    // Waiting for the first entry keeps an empty group from leaving a stray line.
    if (fSeparatorBefore && iCount == 1) m_roSink.appendSeparator();
    oEntry.iValue = rap->m_iValue;
    oEntry.csText = rap->m_csText;
    oEntry.uState = (rap->m_fCurrent ? kuChecked : 0u) | (rap->m_fEnabled ? 0u : kuGrayed);
    // One entry object is reused for the whole group, so a sink must take what it needs during the
    // call and not keep the reference.
    m_roSink.appendValue(oEntry);
    rap.reset();
  }
  rv.clear();
  return iCount;
}

// Fills one section in a fixed order: unspecified, all-sizes choices, the two standard lists,
// custom trim, envelopes, mixed sizes, then the custom sizes with their actions, transient and
// platform sizes. Building can also write to the model, through the custom-size flag below.
void UIPaperSizeMenuBuilder::addPaperSizeMenuSection(const UIPaperSizeSection& krSection) {
  const SettingIdentifier& kroS = krSection.oSetting;
  const int kiCurrent = UIPaperMolecules::optionValue(m_pServices, kroS);
  const int kiLeaf = kroS.GetLeafFeatureEnum();
  if (kiLeaf != DM::FEAT_MEDIA_SIZE_OPTION && kiLeaf != DM::FEAT_ZEVOZE_COVERSHEET_MEDIA_SIZE &&
      kiLeaf != DM::FEAT_SIZES_TO_ROTATE && kiLeaf != DM::FEAT_PB_TRIM_SIZE_CUSTOM)
    X_ASSERT((false), u"Attempting to initialize paper size menu with unexpected feature %d", kiLeaf);
  // Only millimetres put the metric list first; any other answer, an unreadable one included,
  // starts with the US list.
  const bool kfMetricFirst =
      UIPaperMolecules::optionValue(
          m_pServices,
          UIPaperMolecules::inContext(m_oContext, {DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_UNITS})) ==
      DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS;
  // The private custom-size flag follows the current value.
  const SettingIdentifier koFlag = UIPaperMolecules::inContext(
      m_oContext,
      {SettingIncludes(kroS, DM::FEAT_APPLICATION_COL) && kiLeaf == DM::FEAT_MEDIA_SIZE_OPTION
           ? DM::FEAT_PRIV_UI_IS_CUSTOM_APP_SZIE
           : DM::FEAT_PRIV_UI_IS_CUSTOM_EFFECTIVE_SIZE});
  if (m_pServices != nullptr && m_pServices->IsFeatureSupported(koFlag, true)) {
    const OdqUniquePtr<FeatureRef> kapo = m_pServices->GetFeature(koFlag);
    if (kapo && kapo->IsSpecified()) {
      const bool kfCustom = isMakerCustomSize(kiCurrent);
      // Writing only on a difference avoids a model change each time the menu is built. A flag
      // that is unsupported or unspecified is left alone.
      if (UIPaperMolecules::booleanValue(m_pServices, koFlag) != kfCustom)
        m_pServices->GetBooleanFeature(koFlag).SetValue(kfCustom);
    }
  }
  bool fRequired = false;
  if (m_pServices != nullptr) {
    const OdqUniquePtr<const OptionCapability> kapoCaps = m_pServices->GetOptionFeature(kroS).GetOptionCapabilities();
    fRequired = kapoCaps && kapoCaps->IsRequired();
  }
  const int kiParent = SettingAncestor(kroS, 1);
  // The unspecified entry is left out where a size has to be chosen. The effective collection
  // counts only directly under the job: its level 2 ancestor is then FEAT_JOB, while one nested in
  // another collection keeps the entry. This flag also governs whether mixed sizes are offered.
  const bool kfNoUnspecified =
      kiParent == DM::FEAT_APPLICATION_COL ||
      (kiParent == DM::FEAT_EFFECTIVE_COL && SettingAncestor(kroS, 2) == DM::FEAT_JOB) ||
      fRequired || SettingIncludes(kroS, DM::FEAT_WATERMARK_COL) ||
      SettingIncludes(kroS, DM::FEAT_PB_TRIM_SIZE_COL) || SettingIncludes(kroS, DM::FEAT_FAX_OUT_COL) ||
      SettingIncludes(kroS, DM::FEAT_SIZES_TO_ROTATE);
  if (!kfNoUnspecified) {
    UIPaperSizeMenuEntry o;
    o.oSetting = kroS;
    o.iValue = DM::VAL_UNSPECIFIED;
    if (m_pStrings != nullptr) o.csText = m_pStrings->generateUnspecifiedString(m_oContext, false, nullptr);
    o.uState = kiCurrent == DM::VAL_UNSPECIFIED ? kuChecked : 0u;
    m_roSink.appendValue(o);
  }
  // Compares the whole path, so an application size nested in some other collection does not get
  // the application dialogs or the application text for mixed sizes.
  const bool kfApplication =
      SameSetting(kroS, {DM::FEAT_APPLICATION_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION});
  const bool kfSizesToRotateAlone = SameSetting(kroS, {DM::FEAT_SIZES_TO_ROTATE});
  Lists oLists;
  fillLists(kroS, kiCurrent, SettingIncludes(kroS, DM::FEAT_WRAP_COVER_COL), false,
            m_iHideMixedSizes != 0 || kfSizesToRotateAlone, kfApplication, oLists);
  const bool kfEnvelopeOffered = envelopeWarningOffered();
  // Sends one list and adds the separator after it only if something was sent, so empty lists
  // leave no double lines. The warning counts as offered for the envelope list alone.
  auto group = [&](ListEnum e, bool fSeparatorAfter, bool fTrim = false, bool fEnvelope = false, bool fBefore = false) {
    const int kiCount = addPaperSizeGroup(&krSection, oLists.a[e], kroS, fBefore, kfApplication, false, fTrim, fEnvelope,
                                          e == LIST_ENVELOPE && kfEnvelopeOffered);
    if (fSeparatorAfter && kiCount > 0) m_roSink.appendSeparator();
    return kiCount;
  };
  if (oLists.fAllSizesMark) group(LIST_SPECIAL, true);
  group(kfMetricFirst ? LIST_METRIC : LIST_US, true);
  group(kfMetricFirst ? LIST_US : LIST_METRIC, true);
  if (oLists.fTrimMark) group(LIST_SPECIAL, false, true);
  group(LIST_ENVELOPE, true, false, envelopeWarningActive());
  int iMixed = 0;
  if (kfNoUnspecified && m_iHideMixedSizes == 0) iMixed = group(LIST_MIXED, false);
  bool fUserDefined = false;
  if (m_pServices != nullptr) {
    const OdqUniquePtr<const OptionCapability> kapoCaps = m_pServices->GetOptionFeature(kroS).GetOptionCapabilities();
    fUserDefined = kapoCaps && kapoCaps->SupportsUserDefinedValues();
  }
  // Sizes to rotate show the custom lists even if the option takes no values of the user's own,
  // but then without the section's actions. In other settings that take none, the custom,
  // transient and platform lists are not shown.
  if (fUserDefined || SettingIncludes(kroS, DM::FEAT_SIZES_TO_ROTATE)) {
    // The mixed group adds no separator of its own, so that it leaves no line at the end when
    // nothing follows.
    if (iMixed > 0) m_roSink.appendSeparator();
    group(LIST_CUSTOM, false);
    if (fUserDefined) {
      for (const auto& kr : krSection.vActionItems) {
        bool fEnabled = true;
        // An action whose leaf is FEAT_ANY has no feature to ask and stays enabled, as does one
        // without capabilities.
        if (m_pServices != nullptr && kr.second.GetLeafFeatureEnum() != DM::FEAT_ANY) {
          const OdqUniquePtr<FeatureRef> kapo = m_pServices->GetFeature(kr.second);
          const OdqUniquePtr<CapabilitiesNode> kapoCaps = kapo ? kapo->GetCapabilities() : nullptr;
          fEnabled = !kapoCaps || !kapoCaps->GetInterpretedState().IsDisabled();
        }
        m_roSink.appendSectionAction(kr.first, fEnabled ? 0u : kuGrayed);
      }
    }
    if (!oLists.a[LIST_TRANSIENT].empty()) {
      m_roSink.appendSeparator();
      group(LIST_TRANSIENT, false);
    }
    group(LIST_PLATFORM, false, false, false, true);
  }
  // The next section of this builder must be able to open a submenu of its own.
  m_fOverflowOpen = false;
}

// Serves two submenus. Change document lists the application sizes and sets the application size;
// fit to new size lists the effective sizes but sets FEAT_FIT_TO_NEW_SIZE. That is why koSize, the
// source of the values, and kroTarget, which a pick sets and the check mark follows, are kept
// apart.
void UIPaperSizeMenuBuilder::buildSubmenu(bool fChangeDocument) {
  const SettingIdentifier koSize = UIPaperMolecules::fromTop(
      {fChangeDocument ? DM::FEAT_APPLICATION_COL : DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL,
       DM::FEAT_MEDIA_SIZE_OPTION});
  const SettingIdentifier koApplication = UIPaperMolecules::fromTop(
      {DM::FEAT_APPLICATION_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION});
  const SettingIdentifier koFit = UIPaperMolecules::fromTop({DM::FEAT_FIT_TO_NEW_SIZE});
  const SettingIdentifier& kroTarget = fChangeDocument ? koApplication : koFit;
  const int kiCurrent = UIPaperMolecules::optionValue(m_pServices, kroTarget);
  const bool kfMetricFirst =
      UIPaperMolecules::optionValue(
          m_pServices,
          UIPaperMolecules::inContext(m_oContext, {DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_UNITS})) ==
      DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS;
  if (!fChangeDocument) {
    UIPaperSizeMenuEntry o;
    o.oSetting = koFit;
    o.iValue = DM::VAL_UNSPECIFIED;
    o.csText = TextResourceLoader::LoadStringW(1099);
    o.uState = kiCurrent == DM::VAL_UNSPECIFIED ? kuChecked : 0u;
    m_roSink.appendValue(o);
    m_roSink.appendSeparator();
  }
  Lists oLists;
  // No wrap-cover filter applies here, and the custom trim value is treated as an ordinary size.
  // Mixed sizes are left out of the fit-to menu, which needs one definite size.
  fillLists(koSize, kiCurrent, false, true, !fChangeDocument || m_iHideMixedSizes != 0, fChangeDocument, oLists);
  const bool kfApp = fChangeDocument;
  const bool kfEnvelopeOffered = envelopeWarningOffered();
  auto group = [&](ListEnum e, bool fSeparatorAfter, bool fRange = false, bool fEnvelope = false) {
    const int kiCount = addPaperSizeGroup(nullptr, oLists.a[e], kroTarget, false, kfApp, fRange, false, fEnvelope,
                                          e == LIST_ENVELOPE && kfEnvelopeOffered);
    if (fSeparatorAfter && kiCount > 0) m_roSink.appendSeparator();
    return kiCount;
  };
  if (oLists.fAllSizesMark) group(LIST_SPECIAL, true);
  group(kfMetricFirst ? LIST_METRIC : LIST_US, true);
  group(kfMetricFirst ? LIST_US : LIST_METRIC, true);
  group(LIST_ENVELOPE, true, false, envelopeWarningActive());
  int iMixed = 0;
  if (fChangeDocument && m_iHideMixedSizes == 0) iMixed = group(LIST_MIXED, false);
  bool fUserDefined = false;
  if (m_pServices != nullptr) {
    const OdqUniquePtr<const OptionCapability> kapoCaps = m_pServices->GetOptionFeature(koSize).GetOptionCapabilities();
    fUserDefined = kapoCaps && kapoCaps->SupportsUserDefinedValues();
  }
  if (!fUserDefined) return;
  if (iMixed > 0) m_roSink.appendSeparator();
  // The fit-to menu asks for the range check here, so its custom entries carry action 77 with
  // dialog 232; in the change-document menu they keep 29 with 228. The transient and platform
  // lists below do the same.
  group(LIST_CUSTOM, false, !fChangeDocument);
  // The first action, for a new size, is enabled at all times; the other two work on the current
  // size and are grayed unless it is a custom one.
  const bool kfCustom = isMakerCustomSize(kiCurrent);
  const SettingIdentifier koEdit =
      UIPaperMolecules::fromTop({fChangeDocument ? DM::FEAT_PRIV_UI_CUSTOM_APP_SIZE_EDIT
                                                 : DM::FEAT_PRIV_UI_CUSTOM_EFFECTIVE_SIZE_EDIT});
  const SettingIdentifier koNew = UIPaperMolecules::fromTop({DM::FEAT_PRIV_UI_CUSTOM_SIZE_NEW});
  m_roSink.appendFixedAction(UIPaperSizeFixedAction{3234, koSize, koNew, 27, fChangeDocument ? 60 : 61}, 0u);
  m_roSink.appendFixedAction(UIPaperSizeFixedAction{4346, fChangeDocument ? koApplication : koFit, koEdit, 27,
                                                    fChangeDocument ? 62 : 63},
                             kfCustom ? 0u : kuGrayed);
  m_roSink.appendFixedAction(UIPaperSizeFixedAction{993, koSize, koEdit, 17, 0}, kfCustom ? 0u : kuGrayed);
  for (ListEnum e : {LIST_TRANSIENT, LIST_PLATFORM}) {
    // Tested before the separator, so an empty list leaves no line at the end of the menu.
    if (oLists.a[e].empty()) continue;
    m_roSink.appendSeparator();
    group(e, false, !fChangeDocument);
  }
}

void UIPaperSizeMenuBuilder::buildFitToNewSize() {
  // An unsupported feature leaves the submenu without entries.
  if (m_pServices == nullptr ||
      !m_pServices->IsFeatureSupported(UIPaperMolecules::fromTop({DM::FEAT_FIT_TO_NEW_SIZE}), true))
    return;
  buildSubmenu(false);
}

void UIPaperSizeMenuBuilder::buildChangeDocumentSize() {
  if (m_pServices == nullptr ||
      !m_pServices->IsFeatureSupported(
          UIPaperMolecules::fromTop(
              {DM::FEAT_APPLICATION_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION}),
          true))
    return;
  buildSubmenu(true);
}

// ---- the pop-up menus ----

#include "UIMenuItemData.h"
#include "UIPopupMenuItem.h"
#include "UiMenus.h"

namespace {

// A value or action entry with its own item data (its action and dialogs).
class UIPaperSizeMenuOwnItem : public UIPopupMenuValueItem {
 public:
  UIPaperSizeMenuOwnItem(HMENU hMenu, std::unique_ptr<UIDynamicMenuItemData> apoData, HFONT hFont, UINT uState,
                         UIControlIdGenerator* pIdGenerator, int iMenu, DataModelFeatureServices* pFeatureServices,
                         UIDataDrivenStringGenerator* pStringGenerator, ListOfFeaturesRef oPath)
      : UIPopupMenuValueItem(hMenu, nullptr, hFont, uState, pIdGenerator, iMenu, pFeatureServices, pStringGenerator,
                             std::move(oPath), -1),
        m_apoOwnData(std::move(apoData)) {
    // The base was built with null data, so its pointer is set here, before the id is requested,
    // since the id is derived from that data. The path is read from m_oPath because oPath has been
    // moved from.
    m_pData = m_apoOwnData.get();
    if (m_pIdGenerator != nullptr) m_iId = m_pIdGenerator->getMenuItemId(m_iMenu, m_pData, &m_oPath);
  }
  CXString getDisplayString() override { return m_apoOwnData->getDisplayText(); }
  // Answers only for its own id; other ids get null.
  const UIMenuItemBaseData* getMenuItemData(int iId) override { return iId == m_iId ? m_apoOwnData.get() : nullptr; }
  bool appendToMenu() override {
    return appendEntry(m_uState | MF_STRING, m_uState, static_cast<UINT_PTR>(static_cast<UINT>(m_iId)));
  }
  bool isFromMenuData() override { return false; }

 private:
  std::unique_ptr<UIDynamicMenuItemData> m_apoOwnData;
};

// A fixed action's data: it belongs to the size setting its submenu sets
// (a delete names that size, which the paper molecules turn into the custom
// size's delete), and acts on its target.
class UIPaperSizeFixedActionData final : public UIDynamicMenuItemData {
 public:
  explicit UIPaperSizeFixedActionData(const UIPaperSizeFixedAction& kr)
      : UIDynamicMenuItemData(1, 0, TextResourceLoader::LoadStringW(kr.uTextId), kr.oSetting, kr.iAction, kr.iDialog,
                              0, false),
        m_oTarget(kr.oTarget) {}
  // The base data is given oSetting, the setting the entry belongs to; the action itself must work
  // on the target, whatever path is passed in.
  SettingIdentifier getActionFeatureSetting(ListOfFeaturesRef) const override { return m_oTarget; }

 private:
  SettingIdentifier m_oTarget;
};

// A fixed action entry. Actions made in code carry no numbers of their
// own, so the kind's rule would give the three one command id: each takes
// the next counter id of its menu instead, and a pick finds its own data.
class UIPaperSizeFixedActionItem final : public UIPopupMenuActionItem {
 public:
  UIPaperSizeFixedActionItem(HMENU hMenu, const UIPaperSizeFixedAction& kr, HFONT hFont, UINT uState,
                             UIControlIdGenerator* pIdGenerator, int iMenu, DataModelFeatureServices* pFeatureServices,
                             UIDataDrivenStringGenerator* pStringGenerator, const ListOfFeaturesRef& kroPath)
      : UIPopupMenuActionItem(hMenu, nullptr, hFont, uState, pIdGenerator, iMenu, pFeatureServices, pStringGenerator,
                              kroPath, -1),
        m_apoOwnData(std::make_unique<UIPaperSizeFixedActionData>(kr)) {
    m_pData = m_apoOwnData.get();
    if (m_pIdGenerator != nullptr) m_iId = m_pIdGenerator->getMenuItemId(m_iMenu);
  }
  CXString getDisplayString() override { return m_apoOwnData->getDisplayText(); }
  const UIMenuItemBaseData* getMenuItemData(int iId) override { return iId == m_iId ? m_apoOwnData.get() : nullptr; }

 private:
  std::unique_ptr<UIPaperSizeFixedActionData> m_apoOwnData;
};

}  // namespace

UIPaperSizeMenu::UIPaperSizeMenu(HWND hwndOwner, std::vector<const UIMenuSectionData*> vpSections, HFONT hItemFont,
                                 HFONT hHeaderFont, POINT ptAnchor, UIControlIdGenerator* pIdGenerator,
                                 DataModelFeatureServices* pFeatureServices, UIDataDrivenStringGenerator* pStringGenerator,
                                 ListOfFeaturesRef oPath, int iMenuNumber, int iHideMixedSizes)
    : UIPopupMenu(hwndOwner, std::move(vpSections), hItemFont, hHeaderFont, ptAnchor, pIdGenerator, pFeatureServices,
                  pStringGenerator, std::move(oPath), iMenuNumber),
      m_iHideMixedSizes(iHideMixedSizes) {}

UIPaperSizeMenu::~UIPaperSizeMenu() = default;

void UIPaperSizeMenu::addMenuSections() {
  bool fFirst = true;
  int iCount = 0;
  for (const UIMenuSectionData* kp : m_vpSections) {
    if (kp == nullptr) continue;
    const SettingIdentifier koSetting =
        kp->getItems().empty() ? SettingIdentifier(DM::FEAT_ANY) : kp->getItems().front()->getFeatureSetting(m_oPath);
    if (!UIPaperSizeMenuBuilder::isPaperSizeSetting(koSetting)) {
      addMenuSection(kp, fFirst, iCount);
      fFirst = false;
      continue;
    }
    // The previous section may have ended inside its "more" submenu. This must come before the
    // separator, which is appended to whatever menu m_hCurrent names.
    m_hCurrent = m_hMenu;
    // Set only while the builder runs, because appendSectionAction looks its item up in this
    // section.
    m_pCurrentSection = kp;
    if (!fFirst) appendSeparator();
    fFirst = false;
    UIPaperSizeSection oSection;
    oSection.oSetting = koSetting;
    oSection.fOverflow = kp->hasMore();
    oSection.iLimit = kp->getMaxVisibleValues();
    const auto& krItems = kp->getItems();
    // Stores the index among all items, not among the actions: with a value at 0 and an action at
    // 1, the pair holds 1. appendSectionAction uses it on the same list.
    for (size_t i = 0; i < krItems.size(); ++i)
      if (krItems[i]->getKind() == 1) oSection.vActionItems.emplace_back(static_cast<int>(i), krItems[i]->getFeatureSetting(m_oPath));
    UIPaperSizeMenuBuilder oBuilder(m_pFeatureServices, m_pStringGenerator, m_oPath, *this, m_iHideMixedSizes);
    oBuilder.addPaperSizeMenuSection(oSection);
    m_pCurrentSection = nullptr;
  }
}

void UIFitToNewSizeMenu::addMenuSections() {
  // No section loop runs here to set the menu being filled, so it has to be done before the
  // builder starts.
  m_hCurrent = m_hMenu;
  UIPaperSizeMenuBuilder oBuilder(m_pFeatureServices, m_pStringGenerator, m_oPath, *this, m_iHideMixedSizes);
  oBuilder.buildFitToNewSize();
}

void UIChangeDocumentSizeMenu::addMenuSections() {
  m_hCurrent = m_hMenu;
  UIPaperSizeMenuBuilder oBuilder(m_pFeatureServices, m_pStringGenerator, m_oPath, *this, m_iHideMixedSizes);
  oBuilder.buildChangeDocumentSize();
}

// Takes ownership of the item, which is stored first so that it is kept even when appending fails.
// Its id is registered only if the entry really is in the menu.
void UIPaperSizeMenu::appendOwnItem(UIPopupMenuItem* pItem) {
  m_vapoItems.emplace_back(pItem);
  if (appendItem(pItem, m_hCurrent)) addMenuId(pItem->getId(), false);
}

void UIPaperSizeMenu::appendSeparator() { AppendMenuW(m_hCurrent, MF_SEPARATOR, 0, nullptr); }

void UIPaperSizeMenu::collectObservedSettings(SetOfSettingIds& roSettings, std::set<int>& rsiDialogs,
                                              std::set<int>& rsiPropertySheets) {
  // The base rebuilds the menu: what its entries reach is gathered afresh.
  m_siReachableDialogs.clear();
  UIPopupMenu::collectObservedSettings(roSettings, rsiDialogs, rsiPropertySheets);
  // This has to follow the base call: appendValue fills the set while the base rebuilds the menu,
  // and before that it is empty.
  rsiDialogs.insert(m_siReachableDialogs.begin(), m_siReachableDialogs.end());
}

void UIPaperSizeMenu::appendValue(const UIPaperSizeMenuEntry& kr) {
  // This dialog is not among the numbers given to the item below, so it is noted here for
  // collectObservedSettings.
  if (kr.iReachableDialog != 0) m_siReachableDialogs.insert(kr.iReachableDialog);
  appendOwnItem(new UIPaperSizeMenuOwnItem(
      m_hCurrent,
      std::make_unique<UIDynamicMenuItemData>(0, kr.iValue, kr.csText, kr.oSetting, kr.iAction, kr.iDialog, kr.iSecondDialog,
                                              true),
      m_hItemFont, kr.uState, m_pIdGenerator, m_iMenuNumber, m_pFeatureServices, m_pStringGenerator, m_oPath));
}

void UIPaperSizeMenu::openMore() {
  auto* pMore = new UIPopupMenuMoreItem(m_hCurrent, m_hItemFont, m_pIdGenerator, m_iMenuNumber, m_pFeatureServices,
                                        m_pStringGenerator, m_oPath);
  appendOwnItem(pMore);
  // From here on entries and separators go into the submenu, until addMenuSections sets the handle
  // back for the next section. The builder calls this at most once per section.
  m_hCurrent = pMore->getSubMenuHandle();
}

void UIPaperSizeMenu::appendSectionAction(int iItem, unsigned uState) {
  // The index comes back through the builder, so it is checked against the section now being
  // built; outside of one, nothing is added.
  if (m_pCurrentSection == nullptr || iItem < 0 || static_cast<size_t>(iItem) >= m_pCurrentSection->getItems().size()) return;
  auto* p = new UIPopupMenuActionItem(m_hCurrent, m_pCurrentSection->getItems()[static_cast<size_t>(iItem)].get(), m_hItemFont,
                                      uState, m_pIdGenerator, m_iMenuNumber, m_pFeatureServices, m_pStringGenerator, m_oPath);
  appendOwnItem(p);
}

void UIPaperSizeMenu::appendFixedAction(const UIPaperSizeFixedAction& kr, unsigned uState) {
  // The builder passes a temporary action, so the item builds its own data from it instead of
  // keeping a reference.
  appendOwnItem(new UIPaperSizeFixedActionItem(m_hCurrent, kr, m_hItemFont, uState, m_pIdGenerator, m_iMenuNumber,
                                               m_pFeatureServices, m_pStringGenerator, m_oPath));
}
