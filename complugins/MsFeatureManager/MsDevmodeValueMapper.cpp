/*
 * Carries printer settings between a DEVMODE, reached through the strategy, and a settings model.
 * The strategy's vector of feature rows drives the loops: a row's flags decide whether it takes
 * part, and its value table decides whether it is handled as an option or as an integer. Setup
 * declares the rows' values and defaults; after that one path loads the DEVMODE into the model's
 * current settings, and two others write the model or a saved-settings list back. Tray, duplex,
 * margins, colour and paper are handled outside the row loops, because they need a lookup or a
 * second feature. Reads of a current value ask the bound job settings first, until the feature is
 * written through this object.
 */
#include "MsDevmodeValueMapper.h"

#include <climits>
#include <vector>

#include "ApplicationFeatureServices.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesReader.h"
#include "BooleanFeatureRef.h"
#include "CXString.h"
#include "Condition.h"
#include "ConstrainableFeature.h"
#include "ConstraintMkIIDefinition.h"
#include "ConstraintMkIIOptions.h"
#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "DebugMessageCategories.h"
#include "Devmode.h"
#include "Dimension.h"
#include "ExceptionClasses.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "IConstraintsIntegratorMkII.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "MediaHandler.h"
#include "MsDevmodeBase.h"
#include "MsDevmodePaperSizeMapper.h"
#include "MsDevmodeTables.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "PageSize.h"
#include "ProductData.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "ValueId.h"
#include "XDevmode.h"

namespace DM = DataModelIds;
using DM::tagFeatureEnum;

namespace {

constexpr LONG kMapperDmBinFormSource = 15;  // DMBIN_FORMSOURCE: automatic

// Whether the write-back mode takes the row.
bool MapperModeAdmits(int iMode, const MsFeatureRow& krRow) {
  // The other modes let every row through here. MODE_ALL and MODE_ALL_BUT_PAPER therefore treat
  // rows alike and part only at the paper step that ends the write-back from the model.
  if (iMode == MsDevmodeValueMapper::MODE_PUBLIC_ONLY) return krRow.fPublic;
  if (iMode == MsDevmodeValueMapper::MODE_PRIVATE_ONLY) return !krRow.fPublic;
  return true;
}

// Decides the shape of a row throughout: with at least one table entry it is an option feature,
// with a null or empty table an integer feature.
bool MapperHasValueTable(const MsFeatureRow& krRow) {
  return krRow.pValueTable != nullptr && MsDevmodeTables::CountValueRows(krRow.pValueTable) > 0;
}

// The tray is a member of the media collection, so it is addressed by the pair and not by the tray
// feature alone.
SettingIdentifier MapperInputTray() { return SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY); }

// Tenths of a millimetre, rounded as the paper fields take them.
SHORT MapperTenthsOfMm(const Dimension& kroValue) {
  // The SHORT result holds at most 32767 tenths, about 3.27 m.
  return SHORT(kroValue.GetDoubleValue(Dimension::UNITS_TENTHS_OF_MMS, 0, 0.499999));
}

// The model's media handler: the feature services keep theirs to the
// model's own classes, the model hands it out as its integrator.
MediaHandler& MapperMediaHandler(DataModelFeatureServices& roFeatureServices) {
  // A cast across to a sibling interface: it succeeds only if the object behind the reference
  // implements both interfaces, which the static type cannot show. Hence the run-time test and the
  // exception.
  auto* poIntegrator = dynamic_cast<SourceDataIntegratorInterfaces*>(&roFeatureServices);
  if (poIntegrator == nullptr) {
    X_THROW(ExceptionInvalidArgumentNullPointer, u"The feature services given to MsDevmodeValueMapper have no media handler.");
  }
  return poIntegrator->GetMediaHandler();
}

}  // namespace

// Only stores what it is given and reads nothing yet. The strategy and the XDevmode must outlive
// this object; the services may be null, and the methods here that call them test for that.
MsDevmodeValueMapper::MsDevmodeValueMapper(MsDevmodeBase& roStrategy, XDevmode& roDevmode,
                                           ApplicationFeatureServicesBase* pApplicationFeatureServices)
    : m_roStrategy(roStrategy), m_roDevmode(roDevmode), m_pApplicationFeatureServices(pApplicationFeatureServices) {}

MsDevmodeValueMapper::~MsDevmodeValueMapper() = default;

// Takes the first row that matches and also has a name; a matching row without one lets the search
// go on. Used for messages, so an unknown feature yields a text and not an error.
CXString MsDevmodeValueMapper::FeatureName(tagFeatureEnum eFeature) const {
  for (const MsFeatureRow& krRow : m_roStrategy.GetVectorOfFeatures()) {
    if (krRow.eFeature == eFeature && krRow.pszEnumName != nullptr) return CXString(krRow.pszEnumName);
  }
  return CXString(u"(unrecognized feature)");
}

bool MsDevmodeValueMapper::VectorHolds(tagFeatureEnum eFeature) const {
  for (const MsFeatureRow& krRow : m_roStrategy.GetVectorOfFeatures()) {
    if (krRow.eFeature == eFeature) return true;
  }
  return false;
}

// True means the caller must pass over the row. The format has to take a string and then an
// unsigned number, in that order, because those are the arguments handed to it.
bool MsDevmodeValueMapper::SkipsUnrecognizedRow(const MsFeatureRow& krRow, LPCWSTR pszFormat) const {
  if (!krRow.fUnrecognized) return false;
  X_ASSERT(0, pszFormat, FeatureName(krRow.eFeature).GetLpcwstr(), DWORD(krRow.eFeature));
  return true;
}

LONG MsDevmodeValueMapper::GetMsOptionFeatureDefaultValueAsDmValue(tagFeatureEnum eFeature, bool& rfFound) {
  return m_roStrategy.GetMsOptionFeatureDefaultValue(eFeature, 0, rfFound);
}

LONG MsDevmodeValueMapper::GetMsOptionFeatureDefaultValueAsValueEnum(tagFeatureEnum eFeature, bool& rfFound) {
  return m_roStrategy.GetMsOptionFeatureDefaultValue(eFeature, 1, rfFound);
}

LONG MsDevmodeValueMapper::GetMsOptionFeatureDefaultValue(tagFeatureEnum eFeature, int iWhich, bool& rfFound) {
  return m_roStrategy.GetMsOptionFeatureDefaultValue(eFeature, iWhich, rfFound);
}

void MsDevmodeValueMapper::AnswerFromJobSettings(const AttributeBytesReader* kpoJob) {
  m_kpoJobSettings = kpoJob;
  // The record of writes belongs to the settings bound before. Kept across a new binding, it would
  // hide values the new settings hold.
  m_setWrittenHere.clear();
}

bool MsDevmodeValueMapper::JobSettingsValue(tagFeatureEnum eFeature, LONG& rlValue) const {
  // Once a feature has been written through this object the DEVMODE has the newer value, so the
  // job settings no longer answer for it.
  if (m_kpoJobSettings == nullptr || m_setWrittenHere.count(eFeature) != 0) return false;
  return HeldValue(*m_kpoJobSettings, eFeature, rlValue);
}

// The first switch is the list of features that may be answered from an export at all;
// FEAT_MS_SCALE, for one, gets false without a look at the bytes. On false the content of rlValue
// means nothing, since the integer branch assigns it before the found flag is known.
bool MsDevmodeValueMapper::HeldValue(const AttributeBytesReader& kroJob, tagFeatureEnum eFeature, LONG& rlValue) {
  // Sides has no platform feature in the model: the model's own stands for it.
  tagFeatureEnum eHeld = eFeature;
  switch (eFeature) {
    case DM::FEAT_MS_INTERNAL_SIDES_IMAGED:
      eHeld = DM::FEAT_SIDES;
      break;
    case DM::FEAT_MS_COPIES:
    case DM::FEAT_MS_COLLATION:
    case DM::FEAT_MS_ORIENTATION:
    case DM::FEAT_MS_COLOR_MODE:
    case DM::FEAT_MS_RESOLUTION: break;
    default: return false;
  }
  const AttributeBytesFeatureId koId(eHeld);
  bool fFound = false;
  // The type stored in the bytes, not the feature, picks the getter. An option can be present and
  // still say unspecified, which counts as not held; an integer has no such marker, so there the
  // found flag alone decides.
  switch (kroJob.GetValueTypeFromAttributeBytes(koId)) {
    case AttributeBytesValue::ABVTE_OPTION: {
      const LONG klValue = kroJob.GetOptionValueFromAttributeBytes(koId, &fFound);
      if (!fFound || klValue == DM::VAL_UNSPECIFIED) return false;
      rlValue = klValue;
      return true;
    }
    case AttributeBytesValue::ABVTE_INTEGER:
      rlValue = kroJob.GetIntegerValueFromAttributeBytes(koId, &fFound);
      return fFound;
    default: return false;
  }
}

bool MsDevmodeValueMapper::PrivatePartValue(tagFeatureEnum eFeature, LONG& rlValue) const {
  // A private part that does not decode (an application may bring one cut
  // short under a good checksum) holds nothing to keep.
  try {
    // HeldValue turns the tray away, and the tray sits one level down in the media collection, so
    // it is read by its own path below.
    if (eFeature != DM::FEAT_INPUT_TRAY) return HeldValue(m_roDevmode, eFeature, rlValue);
    AttributeBytesIndexedList oMedia;
    bool fFound = false;
    if (!m_roDevmode.GetCollectionFromAttributeBytes(AttributeBytesFeatureId(DM::FEAT_MEDIA_COL), oMedia)) return false;
    rlValue = oMedia.GetOptionValue(AttributeBytesFeatureId(DM::FEAT_INPUT_TRAY), &fFound);
    return fFound && rlValue != DM::VAL_UNSPECIFIED;
  } catch (const std::exception& e) {
    X_DEBUG_MSG(DebugMessageCategories::devmode, u"The DEVMODE's private part could not be read (%hs).", e.what());
    (void)e;
    return false;
  }
}

void MsDevmodeValueMapper::WrittenHere(tagFeatureEnum eFeature) {
  // With no job settings bound nothing can hide the DEVMODE's value, so there is nothing to
  // record. Binding settings later starts from an empty record anyway.
  if (m_kpoJobSettings != nullptr) m_setWrittenHere.insert(eFeature);
}

LONG MsDevmodeValueMapper::GetMsOptionFeatureCurrentValue(tagFeatureEnum eFeature) {
  LONG lValue = 0;
  // The true asks the strategy for a value enumerator, the form in which the job settings hold
  // options, so both sources answer in the same terms.
  return JobSettingsValue(eFeature, lValue) ? lValue : m_roStrategy.GetMsFeatureValue(eFeature, true);
}

LONG MsDevmodeValueMapper::GetMsIntegerFeatureCurrentValue(tagFeatureEnum eFeature) {
  LONG lValue = 0;
  return JobSettingsValue(eFeature, lValue) ? lValue : m_roStrategy.GetMsFeatureValue(eFeature, true);
}

LONG MsDevmodeValueMapper::GetMsFeatureCurrentDmValue(tagFeatureEnum eFeature, LONG lWithout) {
  try {
    // Two steps, both inside the try: the current value as an enumerator, from the job settings or
    // the DEVMODE, then its translation to the DEVMODE's number. A failure in either gives
    // lWithout.
    return m_roStrategy.GetMsDmValueFromValueEnum_Helper(eFeature, GetMsOptionFeatureCurrentValue(eFeature));
  } catch (const std::exception& e) {
    X_DEBUG_MSG(DebugMessageCategories::devmode, u"The current %s as a DEVMODE value: %hs",
                FeatureName(eFeature).GetLpcwstr(), e.what());
    (void)e;
    return lWithout;
  }
}

void MsDevmodeValueMapper::SetMsPaperSizeFeaturesCurrentValues(DM::PageSizeTypeEnum eType, SHORT sMsPaperId,
                                                               SHORT sWidth, SHORT sLength, LPCWSTR pszFormName) {
  // The paper mapper is built anew for each call, so services exchanged through
  // SetApplicationFeatureServices or a reinitialised strategy are picked up without any further
  // step.
  MsDevmodePaperSizeMapper(m_roStrategy, m_pApplicationFeatureServices)
      .SetMsPaperSizeFeaturesCurrentValues(eType, sMsPaperId, sWidth, sLength, pszFormName);
}

void MsDevmodeValueMapper::SetMsPaperSizeFeaturesCurrentValues(DM::PageSizeTypeEnum eType, SHORT sMsPaperId,
                                                               SHORT sWidth, SHORT sLength, LPCWSTR pszFormName,
                                                               bool fNormalize) {
  MsDevmodePaperSizeMapper(m_roStrategy, m_pApplicationFeatureServices)
      .SetMsPaperSizeFeaturesCurrentValues(eType, sMsPaperId, sWidth, sLength, pszFormName, fNormalize);
}

bool MsDevmodeValueMapper::NormalizeDevmodePaperSizeSettings() {
  return MsDevmodePaperSizeMapper(m_roStrategy, m_pApplicationFeatureServices).NormalizeDevmodePaperSizeSettings();
}

void MsDevmodeValueMapper::ApplyPaperSettings(ListOfFeaturesRef& roTarget, MediaHandler& roMediaHandler) {
  MsDevmodePaperSizeMapper(m_roStrategy, m_pApplicationFeatureServices).ApplyPaperSettings(roTarget, roMediaHandler);
}

// The colour synchronisation writes to the strategy directly and does not come back through this
// method; otherwise the two colour features would keep setting each other.
void MsDevmodeValueMapper::SetMsOptionFeatureValue(tagFeatureEnum eFeature, LONG lValueEnum) {
  WrittenHere(eFeature);
  m_roStrategy.SetMsFeatureValue(eFeature, lValueEnum, true);
  SynchronizeMsColorModeFeatures(eFeature, lValueEnum);
}

// Takes the same path as an option write. The synchronisation at the end does nothing unless the
// feature is one of the two colour features.
void MsDevmodeValueMapper::SetMsIntegerFeatureValue(tagFeatureEnum eFeature, LONG lValue) {
  WrittenHere(eFeature);
  m_roStrategy.SetMsFeatureValue(eFeature, lValue, true);
  SynchronizeMsColorModeFeatures(eFeature, lValue);
}

void MsDevmodeValueMapper::SetApplicationFeatureServices(ApplicationFeatureServicesBase* pApplicationFeatureServices) {
  m_pApplicationFeatureServices = pApplicationFeatureServices;
}

bool MsDevmodeValueMapper::Reinitialize(DEVMODEW* pPublicDevmode) {
  // Without a DEVMODE nothing moves: the strategy and the XDevmode keep the
  // DEVMODE they have.
  if (pPublicDevmode == nullptr) {
    X_DEBUG_MSG(DebugMessageCategories::devmode, u"XDevmode::Initialize(): pPublicDevmode is NULL.");
    return false;
  }
  m_roStrategy.Reinitialize(pPublicDevmode);
  // The services answer for the new DEVMODE from now on: their own reader
  // at once, a reader borrowed from the XDevmode below once it is bound.
  if (auto* poServices = dynamic_cast<ApplicationFeatureServices*>(m_pApplicationFeatureServices)) {
    // Only the concrete ApplicationFeatureServices is told of the new DEVMODE. A null pointer or
    // another implementation makes the cast null, and this step is left out.
    poServices->SetDevmode(pPublicDevmode);
    poServices->SetDevmodeChanged(true);
  }
  // Ends both names inside the caller's own buffer, so a name filling all 32 characters loses its
  // last one. A DEVMODE that declares a smaller size is not touched, as the form name may lie
  // beyond its end.
  if (pPublicDevmode->dmSize >= sizeof(DEVMODEW)) {
    pPublicDevmode->dmDeviceName[CCHDEVICENAME - 1] = 0;
    pPublicDevmode->dmFormName[CCHFORMNAME - 1] = 0;
  }
  return m_roDevmode.Initialize(pPublicDevmode);
}

void MsDevmodeValueMapper::Dump() {}

bool MsDevmodeValueMapper::NormalizeAndMakeDevmodeInputBinValid() {
  // The false asks for the raw dmDefaultSource number and not a value enumerator; the comparison
  // with 15 and the write further down use the same raw form.
  const LONG lBin = m_roStrategy.GetMsFeatureValue(DM::FEAT_MS_INTERNAL_INPUT_TRAY_DEFSOURCE, false);
  if (lBin == kMapperDmBinFormSource) return true;
  // Without services no bin can be checked, so the one present stays and counts as valid.
  if (m_pApplicationFeatureServices == nullptr ||
      m_pApplicationFeatureServices->IsTraySupported(static_cast<unsigned int>(lBin))) {
    return true;
  }
  // A bin the printer has no tray for takes the private part's (item 1's)
  // tray where the printer has it, else automatic.
  LONG lInstead = kMapperDmBinFormSource;
  LONG lTray = DM::VAL_UNSPECIFIED;
  // An automatic tray needs no lookup, since lInstead already says automatic.
  if (PrivatePartValue(DM::FEAT_INPUT_TRAY, lTray) && lTray != DM::VAL_MEDIA_AUTOMATIC) {
    const unsigned int kuiBin =
        m_pApplicationFeatureServices->GetMsTrayId(ValueId(static_cast<DM::tagValueEnum>(lTray)), false);
    // An id of 0 means that the tray has no bin number. If the private part's tray maps to, say,
    // 260 and the services support 260, that is written; in the other cases 15 stays.
    if (kuiBin != 0 && m_pApplicationFeatureServices->IsTraySupported(kuiBin)) lInstead = LONG(kuiBin);
  }
  X_DEBUG_MSG(DebugMessageCategories::devmode,
              u"++++NormalizeAndMakeDevmodeInputBinValid(): Changed from %u to %u (15, DMBIN_FORMSOURCE, means "
              u"auto-select).",
              DWORD(lBin), DWORD(lInstead));
  m_roStrategy.SetMsFeatureValue(DM::FEAT_MS_INTERNAL_INPUT_TRAY_DEFSOURCE, lInstead, false);
  // False reports that dmDefaultSource was changed, also when a supported tray took the old one's
  // place.
  return false;
}

DM::tagValueEnum MsDevmodeValueMapper::GetValuEnumFromMsInputBinId(unsigned int uiMsBinId) {
  if (m_pApplicationFeatureServices != nullptr) {
    const DM::tagValueEnum eTray = m_pApplicationFeatureServices->GetTrayValueId(uiMsBinId).GetValueEnum();
    // A value of 0 stands for no tray. It ends in the same exception as having no services, so a
    // caller gets either a real tray value or an exception.
    if (eTray != 0) return eTray;
  }
  X_THROW(ExceptionMicrosoftDevmodeValueMappingFailed, u"GetValuEnumFromMsInputBinId failed for MsBinId %u.",
          DWORD(uiMsBinId));
}

bool MsDevmodeValueMapper::IsMsFeatureAvailable(tagFeatureEnum eFeature) {
  return m_roStrategy.IsMsFeatureAvailable(eFeature);
}

void MsDevmodeValueMapper::AddMsFeaturesAsSupportedAndRequired(ICapabilitiesIntegrator& roCapabilities) {
  FeatureIdList oFeatures;
  for (const MsFeatureRow& krRow : m_roStrategy.GetVectorOfFeatures()) {
    // Only the model flag is asked here, not fUnrecognized. The same list then goes into both
    // capabilities, so a feature declared as supported is also declared as required.
    if (krRow.fInModel) oFeatures.AddFeature(krRow.eFeature);
  }
  roCapabilities.AddListOfFeaturesSupportedCapability(SettingIdentifier(), oFeatures, true);
  roCapabilities.AddListOfFeaturesRequiredCapability(SettingIdentifier(), oFeatures, true);
}

void MsDevmodeValueMapper::AddMsFeatureValueCapabilities(ICapabilitiesIntegrator& roCapabilities) {
  for (const MsFeatureRow& krRow : m_roStrategy.GetVectorOfFeatures()) {
    if (!krRow.fInModel) continue;
    if (SkipsUnrecognizedRow(krRow, u"AddMsFeatureValueCapabilities(): Values for Unknown features are not yet "
                                    u"implemented! Feature: %s, (%u as an int)")) {
      continue;
    }
    // An integer row has no list of choices to declare and is passed over.
    if (!MapperHasValueTable(krRow)) continue;
    std::vector<ValueId> vValues;
    // The table has no stored length: the entry with a null display name ends it, so each table
    // needs that closing entry.
    for (const MsDmValueRow* kp = krRow.pValueTable; kp->pszDisplayName != nullptr; ++kp) {
      vValues.emplace_back(static_cast<DM::tagValueEnum>(kp->lValueEnum));
    }
    roCapabilities.AddOptionsCapability(SettingIdentifier(krRow.eFeature), vValues, true);
  }
}

void MsDevmodeValueMapper::SetMsFeatureDefaults(SourceDataIntegratorInterfaces& roIntegrator) {
  ListOfFeaturesRef oDefaults = roIntegrator.GetDefaultSettings();
  for (const MsFeatureRow& krRow : m_roStrategy.GetVectorOfFeatures()) {
    if (!krRow.fInModel) continue;
    if (SkipsUnrecognizedRow(krRow, u"SetMsFeatureDefaults(): Defaults for Unknown features are not yet "
                                    u"implemented! Feature: %s, (%u as an int)")) {
      continue;
    }
    const FeatureId oFeature(krRow.eFeature);
    if (MapperHasValueTable(krRow)) {
      // The first entry of a value table serves as the feature's default, so reordering a table
      // changes the default.
      oDefaults.GetOptionFeature(oFeature).SetValue(
          ValueId(static_cast<DM::tagValueEnum>(krRow.pValueTable[0].lValueEnum)), true, false);
      continue;
    }
    // Integer features have no table to take a default from: copies start at 1 and scale at 100.
    // Another integer feature in the model needs a case of its own here.
    int iDefault = 1;
    if (krRow.eFeature == DM::FEAT_MS_SCALE) {
      iDefault = 100;
    } else if (krRow.eFeature != DM::FEAT_MS_COPIES) {
      X_UNREACHABLE(u"SetMsFeatureDefaults() needs to have a case statement added for non-option feature, %s, (%u as "
                    u"an int)",
                    FeatureName(krRow.eFeature).GetLpcwstr(), DWORD(krRow.eFeature));
    }
    oDefaults.GetIntegerFeature(oFeature).SetValue(iDefault);
  }
  // The loop has given the colour mode its table's first value. This replaces it with one that
  // fits the device, colour or grayscale, and so has to come after the loop.
  if (VectorHolds(DM::FEAT_MS_COLOR_MODE)) {
    bool fColor = false;
    oDefaults.GetBooleanFeature(FeatureId(DM::FEAT_COLOR_SUPPORTED)).GetValue(fColor, DM::E_UNSUPPORTED_OK);
    oDefaults.GetOptionFeature(FeatureId(DM::FEAT_MS_COLOR_MODE))
        .SetValue(ValueId(fColor ? DM::VAL_MS_COLOR_MODE_COLOR : DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE), true, false);
  }
  ApplyPaperSettings(oDefaults, roIntegrator.GetMediaHandler());
}

void MsDevmodeValueMapper::AddMsFeatureConstraints(SourceDataIntegratorInterfaces& roIntegrator) {
  ICapabilitiesIntegrator& roCapabilities = roIntegrator.GetCapabilitiesIntegrator();
  // Without the negative image feature the rule would have nothing to act on, so none is added.
  if (!roCapabilities.IsSupported(SettingIdentifier(DM::FEAT_MS_PS_NEGATIVE_IMAGE), true, true)) return;
  // Reads as: if booklet is on, negative image must be off. The integrator gets the definition in
  // a shared pointer, so nothing has to be freed here.
  const Condition oIf(ConstrainableFeature(DM::FEAT_BOOKLET), DM::EQUAL_TO, true);
  const Condition oThen(ConstrainableFeature(DM::FEAT_MS_PS_NEGATIVE_IMAGE), DM::EQUAL_TO,
                        DM::VAL_MS_PS_NEGATIVE_IMAGE_OFF);
  roIntegrator.GetConstraintsIntegrator().AddConstraintMkIIDefinition(
      OdqSharedPtr<ConstraintMkIIDefinition>(new ConstraintMkIIDefinition(oIf, oThen, ConstraintMkIIOptions())));
}

void MsDevmodeValueMapper::SetMsFeatureCurrentSettings(DataModelFeatureServices& roFeatureServices, int iMode) {
  ListOfFeaturesRef oCurrent = roFeatureServices.GetFeatures();
  // Opens a bracket that must be closed on each way out: once in the catch block and once at the
  // end. A return placed inside the try would leave it open.
  roFeatureServices.BeginMassSet();
  try {
    bool fColorModeSet = false;
    for (const MsFeatureRow& krRow : m_roStrategy.GetVectorOfFeatures()) {
      if (!krRow.fInModel) continue;
      // The public mode is a short list of its own here and does not follow the rows' fPublic
      // flag. The other modes all read the same rows. As the colour mode row is not on the list,
      // the public mode does not reach OneColorForTheJob either.
      if (iMode == MODE_PUBLIC_ONLY && krRow.eFeature != DM::FEAT_MS_ORIENTATION &&
          krRow.eFeature != DM::FEAT_MS_SCALE && krRow.eFeature != DM::FEAT_MS_RESOLUTION) {
        continue;
      }
      if (SkipsUnrecognizedRow(krRow, u"SetMsFeatureCurrentSettings(): Current Setting for Unknown features is "
                                      u"not yet implemented! Feature: %s, (%u as an int)")) {
        continue;
      }
      fColorModeSet = fColorModeSet || krRow.eFeature == DM::FEAT_MS_COLOR_MODE;
      const FeatureId oFeature(krRow.eFeature);
      // Asks the strategy directly, past any job settings bound by AnswerFromJobSettings: this
      // step is meant to bring in what the DEVMODE itself says.
      const LONG lValue = m_roStrategy.GetMsFeatureValue(krRow.eFeature, true);
      // A field's value the printer does not offer leaves the private
      // part's (item 1's) where it holds one the printer offers; the
      // refusal is reported either way.
      LONG lHeld = 0;
      const bool kfHeld = PrivatePartValue(krRow.eFeature, lHeld);
      if (MapperHasValueTable(krRow)) {
        OptionFeatureRef oOption = oCurrent.GetOptionFeature(oFeature);
        ValueId oValue(static_cast<DM::tagValueEnum>(lValue));
        // The offered values are read only where the two differ: a value
        // cannot be both offered and not.
        const OdqUniquePtr<const OptionCapability> kapoOffered =
            kfHeld && lHeld != lValue ? oOption.GetOptionCapabilities() : OdqUniquePtr<const OptionCapability>();
        // The private part's value takes over only if the model lists values at all, the DEVMODE's
        // is not among them and the private part's is. Example: dmColor asks for colour, the
        // private part holds grayscale and only grayscale is offered, so grayscale is set. If
        // neither is offered, the DEVMODE's value goes on to SetValue.
        if (kapoOffered && kapoOffered->GetNumberOfValues() > 0 && !kapoOffered->ValueIsSupported(oValue) &&
            kapoOffered->ValueIsSupported(ValueId(static_cast<DM::tagValueEnum>(lHeld)))) {
          X_ASSERT(0, u"SetMsFeatureCurrentSettings(): the DEVMODE's %s is not offered for %s; the private part's %s is "
                      u"kept.",
                   oValue.GetDumpDisplayString(false).GetLpcwstr(), FeatureName(krRow.eFeature).GetLpcwstr(),
                   ValueId(static_cast<DM::tagValueEnum>(lHeld)).GetDumpDisplayString(false).GetLpcwstr());
          oValue = ValueId(static_cast<DM::tagValueEnum>(lHeld));
        }
        oOption.SetValue(oValue, true, false);
      } else {
        // A count the platform's fields allow but the model does not (a
        // copy count below 1, a scale beyond the range) is corrected here.
        const int kiHeld = int(lHeld);
        // Copies carry a lower limit of 1; INT_MIN sets none for the other integers. The held
        // number goes in by pointer so that null can say there is none, which keeps a held 0
        // distinct from a missing one.
        oCurrent.GetIntegerFeature(oFeature).SetValueWithinCapabilities(
            int(lValue), krRow.eFeature == DM::FEAT_MS_COPIES ? 1 : INT_MIN, kfHeld ? &kiHeld : nullptr);
      }
    }
    ApplyPaperSettings(oCurrent, MapperMediaHandler(roFeatureServices));
    if (fColorModeSet) OneColorForTheJob(roFeatureServices);
    if (iMode != MODE_PUBLIC_ONLY) {
      SetInputTrayFromDevmode(roFeatureServices);
      OptionFeatureRef oSides = oCurrent.GetOptionFeature(FeatureId(DM::FEAT_SIDES));
      const DEVMODEW* kpDm = m_roStrategy.GetDevmode();
      // The cast to WORD matters: dmDuplex is a signed short, so a stored 0xFFFF would be widened
      // to -1 and would not equal 65535. With that value, or with sides unspecified in the model,
      // the model's sides stay as they are.
      if (oSides.IsSpecified() && kpDm != nullptr && WORD(kpDm->dmDuplex) != 0xFFFF) {
        oSides.SetValue(ValueId(static_cast<DM::tagValueEnum>(
                            m_roStrategy.GetMsFeatureValue(DM::FEAT_MS_INTERNAL_SIDES_IMAGED, true))),
                        true, false);
      }
    }
  } catch (...) {
    // The mass set is closed whatever failed, so the model's notifications flow again.
    roFeatureServices.EndMassSet();
    throw;
  }
  roFeatureServices.EndMassSet();
}

void MsDevmodeValueMapper::OneColorForTheJob(DataModelFeatureServices& roFeatureServices) {
  // A model with the colour adjustment set takes a monochrome mode over in
  // the ticket's colour rules; a monochrome device has no choice to make.
  bool fColor = false;
  roFeatureServices.GetBooleanFeature(SettingIdentifier(DM::FEAT_COLOR_SUPPORTED)).GetValue(fColor, DM::E_UNSUPPORTED_OK);
  const SettingIdentifier koMode(DM::FEAT_MS_COLOR_MODE), koEffects(DM::FEAT_COLOR_EFFECTS_TYPE);
  // Both features must be there to be tied together. Colour support is read first, since on a
  // device without it the rest does not matter.
  if (!fColor || roFeatureServices.IsFeatureSupported(SettingIdentifier(DM::FEAT_DISPLAY_COLOR_CORRECTION), true) ||
      !roFeatureServices.IsFeatureSupported(koEffects, true) || !roFeatureServices.IsFeatureSupported(koMode, true))
    return;
  // Monochrome asked by either is the job's: a DEVMODE kept from before
  // the two were tied holds a grey choice beside dmColor 2.
  OptionFeatureRef oMode = roFeatureServices.GetOptionFeature(koMode);
  OptionFeatureRef oEffects = roFeatureServices.GetOptionFeature(koEffects);
  const bool kfModeGrey = oMode.GetValue().GetValueEnum() == DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE;
  const bool kfEffectsGrey = oEffects.GetValue().GetValueEnum() == DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE;
  // Both grey or neither grey needs no change. Otherwise the one that is not grey becomes grey:
  // colour mode colour with grey effects turns the mode grey, and the reverse turns the effects
  // grey. Neither is moved from grey to colour here.
  if (kfModeGrey == kfEffectsGrey) return;
  const ValueId koGrey(DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE);
  (kfModeGrey ? oEffects : oMode).SetValue(koGrey, true, false);
}

void MsDevmodeValueMapper::SetInputTrayFromDevmode(DataModelFeatureServices& roFeatureServices) {
  const LONG lBin = m_roStrategy.GetMsFeatureValue(DM::FEAT_MS_INTERNAL_INPUT_TRAY_DEFSOURCE, false);
  // The bin number is turned into a tray by the model's own media handler, so this works without
  // application services.
  const ValueId oTray = MapperMediaHandler(roFeatureServices).GetTrayValueId(static_cast<unsigned int>(lBin));
  roFeatureServices.GetOptionFeature(MapperInputTray()).SetValue(oTray, true, false);
}

DWORD MsDevmodeValueMapper::MsTrayIdForTray(DM::tagValueEnum eTray, bool fThroughServices,
                                            MediaHandler* pMediaHandler) {
  // Both values leave the choice to the printer, so no lookup is made and nothing is reported.
  if (eTray == DM::VAL_UNSPECIFIED || eTray == DM::VAL_MEDIA_AUTOMATIC) return kMapperDmBinFormSource;
  unsigned int uiBin = 0;
  // Selects who translates the tray. The saved-settings path has no model and goes through the
  // services; the path from the model hands over its media handler. The source not selected is not
  // consulted.
  if (fThroughServices) {
    if (m_pApplicationFeatureServices != nullptr) uiBin = m_pApplicationFeatureServices->GetMsTrayId(ValueId(eTray), false);
    if (uiBin == 0) {
      X_ASSERT(0,
               u"MsdevmodeValueMapper::GetCurrentSettingsAndWriteToMsDevmode(): MediaHandler returned zero for the "
               u"MsTrayID for input tray, (%u as an int). This typically occurs when the Dvcf contains an input tray "
               u"that is not defined in the GPD file.",
               DWORD(eTray));
    }
  } else {
    if (pMediaHandler != nullptr) uiBin = pMediaHandler->GetMsTrayId(ValueId(eTray), false);
    if (uiBin == 0) {
      X_ASSERT(0,
               u"MsdevmodeValueMapper::GetCurrentSettingsAndWriteToMsDevmode(): MediaHandler returned zero for the "
               u"MsTrayID for input tray, %s (%u as an int).  This typically occurs when the Dvcf contains an input "
               u"tray that is not defined in the GPD file.",
               ValueId(eTray).GetDumpDisplayString(false).GetLpcwstr(), DWORD(eTray));
    }
  }
  // A tray without a bin number has been reported above and is written as automatic, so the caller
  // gets a usable dmDefaultSource in each case.
  return uiBin == 0 ? DWORD(kMapperDmBinFormSource) : DWORD(uiBin);
}

bool MsDevmodeValueMapper::WriteBackTakesRow(const MsFeatureRow& krRow, int iMode) const {
  // The silent tests come first, so an unrecognized row is reported only when the mode would have
  // written it.
  if (!krRow.fInModel || !MapperModeAdmits(iMode, krRow)) return false;
  return !SkipsUnrecognizedRow(krRow, u"GetCurrentSettingsAndWriteToMsDevmode(): Current Setting for Unknown "
                                      u"features is not yet implemented! Feature: %s, (%u as an int)");
}

void MsDevmodeValueMapper::GetCurrentSettingsAndWriteToMsDevmode(DataModelFeatureServices& roFeatureServices,
                                                                 int iMode, bool fUseDefaults) {
  const auto NoteDefaultUsed = [this](tagFeatureEnum eFeature) {
    X_DEBUG_MSG(DebugMessageCategories::devmode,
                u"@@@@MsDevmodeValueMapper::GetCurrentSettingsAndWriteToMsDevmode(): Using default value for %s "
                u"because it is unspecified. (Capabilites Validation should have prevented this!)",
                FeatureName(eFeature).GetLpcwstr());
  };
  for (const MsFeatureRow& krRow : m_roStrategy.GetVectorOfFeatures()) {
    if (!WriteBackTakesRow(krRow, iMode)) continue;
    const SettingIdentifier oSetting(krRow.eFeature);
    if (MapperHasValueTable(krRow)) {
      OptionFeatureRef oRef = roFeatureServices.GetOptionFeature(oSetting);
      ValueId oValue = oRef.GetValue();
      // Defaults step in only when asked for; without fUseDefaults an unspecified value goes on as
      // it is.
      if (oValue.GetValueEnum() == DM::VAL_UNSPECIFIED && fUseDefaults) {
        NoteDefaultUsed(krRow.eFeature);
        oValue = oRef.GetDefaultValue();
      }
      // Orientation has a last resort: if it is still unspecified after the default was tried, or
      // defaults were not wanted, portrait is written.
      if (krRow.eFeature == DM::FEAT_MS_ORIENTATION && oValue.GetValueEnum() == DM::VAL_UNSPECIFIED) {
        oValue = ValueId(DM::VAL_MS_ORIENTATION_PORTRAIT);
      }
      // Support is asked of the model here. The saved-settings path has no model and asks the
      // strategy's IsMsFeatureAvailable instead.
      if (roFeatureServices.IsFeatureSupported(oSetting, true)) SetMsOptionFeatureValue(krRow.eFeature, oValue.GetValueEnum());
    } else {
      IntegerFeatureRef oRef = roFeatureServices.GetIntegerFeature(oSetting);
      int iValue = 0;
      if (oRef.IsSpecified() || !fUseDefaults) {
        oRef.GetValue(iValue, DM::E_UNSUPPORTED_AND_UNSPECIFIED_OK);
      } else {
        NoteDefaultUsed(krRow.eFeature);
        oRef.GetDefaultValue(iValue, DM::E_UNSUPPORTED_AND_UNSPECIFIED_OK);
      }
      SetMsIntegerFeatureValue(krRow.eFeature, iValue);
    }
  }

  MediaHandler& roMedia = MapperMediaHandler(roFeatureServices);
  // A model that supports the PCL paper source collection keeps dmDefaultSource out of this step,
  // and the number already there stays.
  if (iMode != MODE_PRIVATE_ONLY &&
      !roFeatureServices.IsFeatureSupported(SettingIdentifier(DM::FEAT_PCL_PAPER_SOURCE_COL), true)) {
    const ValueId oTray = roFeatureServices.GetOptionFeature(MapperInputTray()).GetValue();
    const DWORD dwBin = MsTrayIdForTray(oTray.GetValueEnum(), false, &roMedia);
    m_roStrategy.SetMsFeatureValue(DM::FEAT_MS_INTERNAL_INPUT_TRAY_DEFSOURCE, LONG(dwBin), false);
    X_DEBUG_MSG(DebugMessageCategories::devmode, u"Setting devmode from DataModel: dmDefaultSource=%u, (ValueEnum='%s')",
                dwBin, oTray.GetDumpDisplayString(false).GetLpcwstr());
  }
  // The vector is asked first because not every strategy needs to have this row. Margins of none
  // turn edge-to-edge on; any other margins value turns it off.
  if (iMode != MODE_PUBLIC_ONLY && VectorHolds(DM::FEAT_MS_INTERNAL_UNI_EDGE_TO_EDGE) &&
      roFeatureServices.IsFeatureSupported(SettingIdentifier(DM::FEAT_MARGINS), true)) {
    const bool fNone = roFeatureServices.GetOptionFeature(SettingIdentifier(DM::FEAT_MARGINS))
                           .GetValue()
                           .GetValueEnum() == DM::VAL_MARGINS_NONE;
    m_roStrategy.SetMsFeatureValue(
        DM::FEAT_MS_INTERNAL_UNI_EDGE_TO_EDGE,
        fNone ? DM::VAL_MS_INTERNAL_UNI_EDGE_TO_EDGE_ON : DM::VAL_MS_INTERNAL_UNI_EDGE_TO_EDGE_OFF, true);
  }
  if (iMode != MODE_PRIVATE_ONLY) {
    OptionFeatureRef oSides = roFeatureServices.GetOptionFeature(SettingIdentifier(DM::FEAT_SIDES));
    // Unspecified sides leave the DEVMODE's duplex setting as it was.
    if (oSides.IsSpecified()) {
      m_roStrategy.SetMsFeatureValue(DM::FEAT_MS_INTERNAL_SIDES_IMAGED, oSides.GetValue().GetValueEnum(), true);
    }
  }
  // MODE_ALL_BUT_PAPER gets its meaning here: together with the private mode it leaves the paper
  // fields alone.
  if (iMode == MODE_ALL || iMode == MODE_PUBLIC_ONLY) {
    const ValueId oSize =
        roFeatureServices
            .GetOptionFeature(SettingIdentifier(DM::FEAT_APPLICATION_COL, DM::FEAT_MEDIA_COL,
                                                DM::FEAT_MEDIA_SIZE_OPTION))
            .GetValue();
    // Neither value names one page size that could be looked up, so the DEVMODE keeps its paper.
    if (oSize.GetValueEnum() != DM::VAL_UNSPECIFIED && oSize.GetValueEnum() != DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES) {
      const PageSize oPageSize = roMedia.GetPageSize(oSize);
      const DEVMODEW* kpDm = m_roStrategy.GetDevmode();
      WCHAR szFormName[CCHFORMNAME] = {};
      if (kpDm != nullptr) {
        // Stops after at most 31 characters. The array starts zeroed, so its last element ends the
        // string even if the DEVMODE's name fills its whole field. Without a DEVMODE the name
        // stays empty.
        for (size_t i = 0; i + 1 < CCHFORMNAME && kpDm->dmFormName[i] != 0; ++i) szFormName[i] = kpDm->dmFormName[i];
      }
      // Passes width and length as tenths of a millimetre: a page of 210 by 297 mm goes in as 2100
      // and 2970. This overload writes with normalisation on.
      SetMsPaperSizeFeaturesCurrentValues(oPageSize.GetType(), SHORT(oPageSize.GetMsId()),
                                          MapperTenthsOfMm(oPageSize.GetWidth()), MapperTenthsOfMm(oPageSize.GetLength()),
                                          szFormName);
    }
  }
}

void MsDevmodeValueMapper::GetCurrentSettingsFromSavedSettingsAttributeBytesAndWriteToMsDevmode(
    AttributeBytesReader& roReader, int iMode) {
  // Works on the list alone, with no model to ask for defaults: a feature the list lacks leaves
  // its DEVMODE field unchanged.
  const AttributeBytesIndexedList& kroList = roReader.GetAttributeBytesIndexedListRef();
  for (const MsFeatureRow& krRow : m_roStrategy.GetVectorOfFeatures()) {
    if (!WriteBackTakesRow(krRow, iMode)) continue;
    const AttributeBytesFeatureId oId(krRow.eFeature);
    bool fFound = false;
    if (MapperHasValueTable(krRow)) {
      const LONG lValue = kroList.GetOptionValue(oId, &fFound);
      if (fFound && lValue != DM::VAL_UNSPECIFIED && m_roStrategy.IsMsFeatureAvailable(krRow.eFeature)) {
        SetMsOptionFeatureValue(krRow.eFeature, lValue);
      }
    } else {
      // A list without the feature has no number for it: writing 0 copies
      // or a scale of 0 would only break the DEVMODE.
      const LONG lValue = kroList.GetIntegerValue(oId, &fFound);
      if (fFound) SetMsIntegerFeatureValue(krRow.eFeature, lValue);
    }
  }

  if (iMode != MODE_PRIVATE_ONLY) {
    bool fPclSourceFound = false;
    AttributeBytesIndexedList oIgnored;
    // Only the presence of the collection counts; its content is read because the call needs
    // somewhere to put it. It plays the part that the model's support test plays in the write-back
    // from a model.
    fPclSourceFound = kroList.GetCollection(AttributeBytesFeatureId(DM::FEAT_PCL_PAPER_SOURCE_COL), oIgnored);
    AttributeBytesIndexedList oMediaCol;
    // Without a media collection dmDefaultSource stays. With one that names no tray, the tray
    // counts as unspecified and 15 is written.
    if (!fPclSourceFound && kroList.GetCollection(AttributeBytesFeatureId(DM::FEAT_MEDIA_COL), oMediaCol)) {
      bool fFound = false;
      LONG lTray = oMediaCol.GetOptionValue(AttributeBytesFeatureId(DM::FEAT_INPUT_TRAY), &fFound);
      if (!fFound) lTray = DM::VAL_UNSPECIFIED;
      const DWORD dwBin = MsTrayIdForTray(static_cast<DM::tagValueEnum>(lTray), true, nullptr);
      m_roStrategy.SetMsFeatureValue(DM::FEAT_MS_INTERNAL_INPUT_TRAY_DEFSOURCE, LONG(dwBin), false);
    }
  }
  if (iMode != MODE_PUBLIC_ONLY && VectorHolds(DM::FEAT_MS_INTERNAL_UNI_EDGE_TO_EDGE) &&
      m_roStrategy.IsMsFeatureAvailable(DM::FEAT_MS_INTERNAL_UNI_EDGE_TO_EDGE)) {
    // No found flag is needed, because only the two values tested below lead to a write. This is
    // narrower than the path from a model, where each margins value other than none turns
    // edge-to-edge off.
    const LONG lMargins = kroList.GetOptionValue(AttributeBytesFeatureId(DM::FEAT_MARGINS));
    if (lMargins == DM::VAL_MARGINS_NONE) {
      m_roStrategy.SetMsFeatureValue(DM::FEAT_MS_INTERNAL_UNI_EDGE_TO_EDGE,
                                     DM::VAL_MS_INTERNAL_UNI_EDGE_TO_EDGE_ON, true);
    } else if (lMargins == DM::VAL_MARGINS_STANDARD) {
      m_roStrategy.SetMsFeatureValue(DM::FEAT_MS_INTERNAL_UNI_EDGE_TO_EDGE,
                                     DM::VAL_MS_INTERNAL_UNI_EDGE_TO_EDGE_OFF, true);
    }
  }
  // What follows belongs to a public field, so the private mode is done.
  if (iMode == MODE_PRIVATE_ONLY) return;
  bool fFound = false;
  const LONG lSides = kroList.GetOptionValue(AttributeBytesFeatureId(DM::FEAT_SIDES), &fFound);
  if (fFound && lSides != DM::VAL_UNSPECIFIED) {
    m_roStrategy.SetMsFeatureValue(DM::FEAT_MS_INTERNAL_SIDES_IMAGED, lSides, true);
  }
}

// Keeps two features that describe the same choice in step. It acts only if the counterpart is in
// the strategy's vector, and it writes to the strategy directly, so a mirrored write does not
// start another one.
void MsDevmodeValueMapper::SynchronizeMsColorModeFeatures(tagFeatureEnum eFeature, LONG lValue) {
  if (eFeature == DM::FEAT_MS_COLOR_MODE && VectorHolds(DM::FEAT_MS_INTERNAL_UNI_COLOR_PRINTING_MODE)) {
    LONG lPrintingMode = lValue;
    ProductData* pProductData =
        m_pApplicationFeatureServices != nullptr ? m_pApplicationFeatureServices->GetProductData() : nullptr;
    // With custom halftoning in the driver and the standard toner saver in the XDevmode, the
    // printing mode takes the custom monochrome value: writing grayscale as the colour mode then
    // gives custom here. The toner saver is read at this moment, so a later change to it has no
    // effect until the colour mode is written again.
    if (pProductData != nullptr && pProductData->DoesDriverSupportPCL5CustomHalftoning() &&
        m_roDevmode.GetAttributeBytesIndexedListRef().GetOptionValue(
            AttributeBytesFeatureId(DM::FEAT_TONER_SAVER)) == DM::VAL_TONER_SAVER_STANDARD) {
      lPrintingMode = DM::VAL_MS_COLOR_MODE_MONOCHROME_CUSTOM;
    }
    m_roStrategy.SetMsFeatureValue(DM::FEAT_MS_INTERNAL_UNI_COLOR_PRINTING_MODE, lPrintingMode, true);
  } else if (eFeature == DM::FEAT_MS_INTERNAL_UNI_COLOR_PRINTING_MODE && VectorHolds(DM::FEAT_MS_COLOR_MODE)) {
    // The way back folds custom monochrome into grayscale; other values are copied unchanged.
    m_roStrategy.SetMsFeatureValue(
        DM::FEAT_MS_COLOR_MODE,
        lValue == DM::VAL_MS_COLOR_MODE_MONOCHROME_CUSTOM ? DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE : lValue, true);
  }
}
