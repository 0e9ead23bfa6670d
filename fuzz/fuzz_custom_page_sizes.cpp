// Custom paper sizes as the user's registry data gives them: any names and
// any 32-bit sides. Each record is a name length and name, width and length
// in thousandths of a millimetre (little-endian), a units byte and a flag
// that saves the size in the registry instead of adding it directly. Every
// input builds a dictionary, which reads the saved sizes back. Checks: the
// dimension key does not depend on the orientation, a size added is found
// by value and dimensions with its width the lesser side, and the texts of
// any size are made.
//
// After at most eight records, the rest of the input drives the custom-size
// dialog's five events over a model: each step is an event and place byte,
// a byte choosing the size selected before it, a name (length byte, 0xFF for
// the form-id counter's name, then its bytes, a backslash kept), width and
// length, and a units byte. An event may only be refused as the handler
// refuses it (a size not the user's, a name no registry key can have or
// another size's key has, a side the record cannot keep), and a fresh dictionary must read back exactly the sizes the
// successful saves and deletes left, with their sides and units.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "../datamodel/Handlers/tests/ApplicationFeatureServicesDouble.h"
#include "../datamodel/Handlers/tests/PortionTestIntegrator.h"
#include "../datamodel/Handlers/tests/SupportedPaths.h"
#include "CustomSizeEventHandler.h"
#include "DimensionFeatureRef.h"
#include "EventId.h"
#include "EventWithFeatureNotification.h"
#include "ExceptionClasses.h"
#include "OptionFeatureRef.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"

#include "ByteBuffer.h"
#include "CXString.h"
#include "FeatureId.h"
#include "FuzzSupport.h"
#include "PageSizeDictionary.h"
#include "PageSizeDimensionIndex.h"
#include "User.h"
#include "ValueId.h"

namespace {

// Each new name makes a run-time value and the process-wide counter has a
// few thousand: past the cap only names already known are used.
int gnValuesMade = 0;
constexpr int kMaxValuesMade = 3000;

bool MayUse(const CXString& krcsName) {
  const FeatureId oFeature(DataModelIds::FEAT_MEDIA_SIZE_OPTION);
  if (ValueId::DoesValueIdExist(oFeature, PageSizeDictionary::CreateCustomSizeValueString(krcsName))) return true;
  if (gnValuesMade >= kMaxValuesMade) return false;
  ++gnValuesMade;
  return true;
}

int32_t Int32(fuzzsupport::Input& in) {
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= uint32_t(in.Byte()) << (8 * i);
  return static_cast<int32_t>(u);
}

Dimension Thousandths(int32_t i) { return Dimension(static_cast<double>(i), Dimension::UNITS_THOUSANDTHS_OF_MMS); }

namespace DM = DataModelIds;

const char16_t kSizesKey[] = u"Ordan Custom Paper Sizes";
const char16_t kFormIdsKey[] = u"Generated Custom Form Ids";

// The user's custom-size records and form ids go, so that every input starts
// without any.
void ForgetSavedSizes(User& roUser) {
  std::vector<CXString> vNames;
  roUser.EnumUserKeyNames(CXString(kSizesKey), vNames, false);
  for (const CXString& krcs : vNames) roUser.DeleteUserKeyInRegistry(CXString(kSizesKey) + u"\\" + krcs, false);
  roUser.EnumUserValueNames(CXString(kFormIdsKey), vNames, false);
  for (const CXString& krcs : vNames) roUser.DeleteUserDataInRegistry(CXString(kFormIdsKey), krcs, false);
}

// A saved size as its record keeps it.
struct Saved {
  int32_t iShorter, iLonger;
  bool fMetric;
};

// The places whose size option the dialog edits.
SettingIdentifier PlaceOption(uint8_t uiPlace) {
  const SettingIdentifier koSize(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION);
  switch (uiPlace % 4) {
    case 1: return SettingIdentifier(SettingIdentifier(DM::FEAT_COVER_FRONT), koSize);
    case 2: return SettingIdentifier(SettingIdentifier(DM::FEAT_EFFECTIVE_COL), koSize);
    case 3: return SettingIdentifier(SettingIdentifier(DM::FEAT_PAD_PRINTING), koSize);
    default: return koSize;
  }
}
// The parent of the dialog's width, length and units for that place.
SettingIdentifier PlaceDialog(uint8_t uiPlace) {
  switch (uiPlace % 4) {
    case 1: return SettingIdentifier(DM::FEAT_COVER_FRONT);
    case 2: return SettingIdentifier();
    case 3: return SettingIdentifier(DM::FEAT_PAD_PRINTING, DM::FEAT_MEDIA_COL);
    default: return SettingIdentifier(DM::FEAT_MEDIA_COL);
  }
}

struct EventModel {
  EventModel() {
    for (uint8_t uiPlace = 0; uiPlace < 4; ++uiPlace) {
      const SettingIdentifier koOption = PlaceOption(uiPlace);
      const SettingIdentifier koDialog = PlaceDialog(uiPlace);
      for (DM::tagFeatureEnum eMember : {DM::FEAT_MEDIA_SIZE_CUSTOM_WIDTH, DM::FEAT_MEDIA_SIZE_CUSTOM_LENGTH,
                                         DM::FEAT_MEDIA_SIZE_CUSTOM_UNITS})
        mediasizetests::SupportPath(oModel, SettingIdentifier(koDialog, eMember));
      mediasizetests::SupportPath(oModel, koOption);
      mediasizetests::SupportPath(oModel,
                                  SettingIdentifier(koOption.GetContextCopy(), DM::FEAT_MEDIA_SIZE_UNITS));
      const SettingIdentifier koMediaSize(koOption.GetContextCopy(), DM::FEAT_MEDIA_SIZE);
      mediasizetests::SupportPath(oModel, SettingIdentifier(koMediaSize, DM::FEAT_X_DIMENSION));
      mediasizetests::SupportPath(oModel, SettingIdentifier(koMediaSize, DM::FEAT_Y_DIMENSION));
    }
    for (DM::tagFeatureEnum eTop : {DM::FEAT_MEDIA_SIZE_CUSTOM_NAME, DM::FEAT_FIT_TO_NEW_SIZE,
                                    DM::FEAT_SIZES_TO_ROTATE})
      mediasizetests::SupportPath(oModel, SettingIdentifier(eTop));
    oModel.m_oCapabilities.AddOptionsCapability(PlaceOption(0), {ValueId(DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER)}, false);
    oHandler.IntegrateSourceData(oIntegrator);
    oHandler.RegisterForCurrentSettingsChanges(oModel);
    oHandler.UpdateCurrentSettings(oModel);
  }

  capabilitiestests::CapabilitiesTestModel oModel;
  portiontests::PortionTestIntegrator oIntegrator{oModel};
  ProductData oProduct;
  ProductStringLoader oLoader{oProduct};
  portiontests::ApplicationFeatureServicesDouble oServices{nullptr};
  CustomSizeEventHandler oHandler{oLoader, &oServices};
};

CXString StepName(fuzzsupport::Input& in) {
  const uint8_t kuiLength = in.Byte();
  if (kuiLength == 0xFF) return CXString(u"Next Custom Form Id");
  std::u16string s;
  for (size_t i = 0; i < kuiLength % 40u; ++i) {
    const uint8_t b = in.Byte();
    s.push_back(static_cast<char16_t>(b == 0 ? u'_' : b));
  }
  return CXString(s.c_str(), static_cast<int>(s.size()));
}

// The size the handler takes for the selected value (the generic one for
// none, Mixed_Sizes and any size not the user's).
const PageSizeDictionaryEntry& EditedEntry(PageSizeDictionary& roDictionary, int32_t iEvent, ValueId oValue) {
  const DM::tagValueEnum e = oValue.GetValueEnum();
  if (iEvent == 21029 || e == DM::VAL_UNSPECIFIED || e == DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES)
    oValue = ValueId(DM::VAL_MEDIA_SIZE_OPTION_ORDANCUSTOM);
  const PageSizeDictionaryEntry& kro = roDictionary.GetPageSizeEntryRef(oValue);
  if (kro.GetType() == DM::PAGE_SIZE_TYPE_ODQ_CUSTOM || kro.GetType() == DM::PAGE_SIZE_TYPE_TRANSIENT ||
      oValue.GetValueEnum() == DM::VAL_MEDIA_SIZE_OPTION_ORDANCUSTOM)
    return kro;
  return roDictionary.GetPageSizeEntryRef(ValueId(DM::VAL_MEDIA_SIZE_OPTION_ORDANCUSTOM));
}

void DriveCustomSizeEvents(fuzzsupport::Input& in, User& roUser) {
  ForgetSavedSizes(roUser);
  {
    EventModel m;
    PageSizeDictionary& roDictionary = *m.oServices.GetPageSizeDictionary(true);
    const PageSize koTransient = m.oServices.AddCustomPageSize(Thousandths(123000), Thousandths(234000),
                                                               CXString(u"Passing"), 0, DM::PAGE_SIZE_TYPE_TRANSIENT,
                                                               false);
    std::map<std::u16string, Saved> mapSaved;
    const FeatureId koSizeFeature(DM::FEAT_MEDIA_SIZE_OPTION);
    for (int iStep = 0; iStep < 16 && !in.Empty(); ++iStep) {
      const uint8_t kuiEventAndPlace = in.Byte();
      const int32_t kiEvent = 21029 + kuiEventAndPlace % 5;
      const uint8_t kuiPlace = kuiEventAndPlace / 5;
      const uint8_t kuiSelected = in.Byte();
      const CXString csName = StepName(in);
      const int32_t kiWidth = Int32(in), kiLength = Int32(in);
      const uint8_t kuiUnits = in.Byte();
      const DM::tagValueEnum keUnits = kuiUnits % 3 == 0   ? DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS
                                       : kuiUnits % 3 == 1 ? DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES
                                                           : DM::VAL_FORM_IMAGE_SHIFT_UNITS_SYSTEM_DEFAULT;
      ValueId oSelected;
      switch (kuiSelected % 7) {
        case 0: oSelected = ValueId(DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER); break;
        case 1: oSelected = ValueId(DM::VAL_MEDIA_SIZE_OPTION_ISO_A4); break;
        case 2: oSelected = ValueId(DM::VAL_UNSPECIFIED); break;
        case 3: oSelected = ValueId(DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES); break;
        case 4: oSelected = ValueId(DM::VAL_MEDIA_SIZE_OPTION_ORDANCUSTOM); break;
        case 5: oSelected = koTransient.GetValueId(); break;
        default: {
          if (mapSaved.empty()) {
            oSelected = ValueId(DM::VAL_MEDIA_SIZE_OPTION_ORDANCUSTOM);
            break;
          }
          auto it = mapSaved.begin();
          std::advance(it, (kuiSelected / 7) % mapSaved.size());
          oSelected = ValueId::GetValueIdForStringValue(
              koSizeFeature, PageSizeDictionary::CreateCustomSizeValueString(
                                 CXString(it->first.c_str(), static_cast<int>(it->first.size()))));
        }
      }
      const bool kfSave = kiEvent == 21031 || kiEvent == 21032;
      // A name never seen makes a run-time value: within the process's cap only.
      if (kfSave && CustomSizeEventHandler::IsUsableCustomSizeName(csName) && !MayUse(csName)) continue;

      const SettingIdentifier koOption = PlaceOption(kuiPlace);
      const SettingIdentifier koDialog = PlaceDialog(kuiPlace);
      m.oModel.GetOptionFeature(koOption).SetValue(oSelected, true, false);
      m.oModel.GetStringFeature(SettingIdentifier(DM::FEAT_MEDIA_SIZE_CUSTOM_NAME)).SetValue(csName);
      m.oModel.GetDimensionFeature(SettingIdentifier(koDialog, DM::FEAT_MEDIA_SIZE_CUSTOM_WIDTH))
          .SetValue(Thousandths(kiWidth));
      m.oModel.GetDimensionFeature(SettingIdentifier(koDialog, DM::FEAT_MEDIA_SIZE_CUSTOM_LENGTH))
          .SetValue(Thousandths(kiLength));
      m.oModel.GetOptionFeature(SettingIdentifier(koDialog, DM::FEAT_MEDIA_SIZE_CUSTOM_UNITS))
          .SetValue(ValueId(keUnits), true, false);
      m.oModel.m_oFeatureChanges.NotifyObservers();

      const PageSizeDictionaryEntry koEdited(EditedEntry(roDictionary, kiEvent, oSelected));
      bool fRefused = false;
      try {
        m.oModel.ProcessEvent(EventWithFeatureNotification(EventId(static_cast<DM::EventEnum>(kiEvent)), koOption,
                                                           nullptr));
      } catch (const ExceptionNotAOdqCustomSize&) {
        fRefused = true;
      } catch (const ExceptionInvalidFormName&) {
        CHECK(kfSave && !CustomSizeEventHandler::IsUsableCustomSizeName(csName));
        fRefused = true;
      } catch (const ExceptionCustomSizeByTheSameNameExists&) {
        // Another saved size has the name in other letter case.
        bool fClash = false;
        for (const auto& [krsSaved, kroSaved] : mapSaved) {
          const CXString csSaved(krsSaved.c_str(), static_cast<int>(krsSaved.size()));
          const bool kfRenamedItself =
              kiEvent == 21032 && csSaved.Compare(koEdited.GetOverrideDisplayString().GetLpcwstr()) == 0;
          fClash = fClash || (csSaved.CompareNoCase(csName.GetLpcwstr()) == 0 &&
                              csSaved.Compare(csName.GetLpcwstr()) != 0 && !kfRenamedItself);
        }
        CHECK(kfSave && fClash);
        fRefused = true;
      } catch (const ExceptionInvalidPaperSizeData&) {
        auto Keepable = [](int32_t i) {
          return i >= PageSizeDictionary::kMinimumCustomSide && i <= PageSizeDictionary::kMaximumCustomSide;
        };
        CHECK(kfSave && !(Keepable(kiWidth) && Keepable(kiLength)));
        fRefused = true;
      }
      const std::u16string sOldName(koEdited.GetOverrideDisplayString().GetLpcwstr(),
                                    koEdited.GetOverrideDisplayString().GetLength());
      if (kiEvent == 21033) {
        CHECK(fRefused == (koEdited.GetType() != DM::PAGE_SIZE_TYPE_ODQ_CUSTOM));
        if (!fRefused) mapSaved.erase(sOldName);
      } else if (kfSave && !fRefused) {
        if (kiEvent == 21032) mapSaved.erase(sOldName);
        const int32_t kiW = kiWidth, kiL = kiLength;
        mapSaved[std::u16string(csName.GetLpcwstr(), csName.GetLength())] =
            Saved{std::min(kiW, kiL), std::max(kiW, kiL), keUnits == DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS};
        const ValueId koSaved = m.oModel.GetOptionFeature(koOption).GetValue();
        CHECK(ValueId::DoesValueIdExist(koSizeFeature, PageSizeDictionary::CreateCustomSizeValueString(csName)));
        CHECK(koSaved == ValueId::GetValueIdForStringValue(koSizeFeature,
                                                           PageSizeDictionary::CreateCustomSizeValueString(csName)));
        CHECK(roDictionary.GetPageSizeEntryRef(koSaved).GetType() == DM::PAGE_SIZE_TYPE_ODQ_CUSTOM);
      }
    }

    // A fresh dictionary reads back exactly the sizes left saved.
    PageSizeDictionary oFresh(nullptr, false);
    size_t cCustom = 0;
    for (const PageSizeDictionaryEntry* kpEntry : oFresh.GetPageSizeEntryRefs(DM::PAGE_SIZE_TYPE_ODQ_CUSTOM)) {
      ++cCustom;
      const std::u16string sName(kpEntry->GetOverrideDisplayString().GetLpcwstr(),
                                 kpEntry->GetOverrideDisplayString().GetLength());
      const auto it = mapSaved.find(sName);
      CHECK(it != mapSaved.end());
      if (it == mapSaved.end()) continue;
      CHECK(kpEntry->GetWidth() == Thousandths(it->second.iShorter));
      CHECK(kpEntry->GetLength() == Thousandths(it->second.iLonger));
      CHECK(kpEntry->GetDisplayUnits().GetValueEnum() ==
            (it->second.fMetric ? DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS : DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES));
      CHECK(kpEntry->GetMsId() >= 10000);
    }
    CHECK(cCustom == mapSaved.size());
  }
  ForgetSavedSizes(roUser);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string kRoot = fuzzsupport::MakePlatformRoot("custom-page-sizes", false);
  static const bool kfTexts = TextResourceLoader::InitializeEnglishFromCurrentModulePath();
  (void)kfTexts;
  if (size > 2048) return 0;
  fuzzsupport::Input in{data, size};
  User oUser(CXString(u"PrinterDriver"));
  struct Record {
    CXString csName;
    int32_t iWidth, iLength;
    DataModelIds::tagValueEnum eUnits;
    bool fSave;
    bool fUse;
  };
  Record aRecords[8];
  int cRecords = 0;
  while (!in.Empty() && cRecords < 8) {
    // A zero-length name byte of 0xFE ends the records early.
    if (*in.p == 0xFE) {
      in.Byte();
      break;
    }
    Record& r = aRecords[cRecords++];
    const size_t cName = in.Byte() % 24;
    std::u16string s;
    for (size_t i = 0; i < cName; ++i) {
      const uint8_t b = in.Byte();
      s.push_back(static_cast<char16_t>(b == 0 || b == '\\' ? u'_' : b));
    }
    r.csName = CXString(s.c_str(), static_cast<int>(s.size()));
    r.iWidth = Int32(in);
    r.iLength = Int32(in);
    const uint8_t bFlags = in.Byte();
    r.eUnits = (bFlags & 3) == 0 ? DataModelIds::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS
               : (bFlags & 3) == 1 ? DataModelIds::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES
                                   : static_cast<DataModelIds::tagValueEnum>(7000 + (bFlags >> 2));
    r.fSave = (bFlags & 0x80) != 0;
    r.fUse = MayUse(r.csName);

    const Dimension oWidth = Thousandths(r.iWidth), oLength = Thousandths(r.iLength);
    CHECK(PageSizeDimensionIndex::GetDimensionKey(oWidth, oLength) ==
          PageSizeDimensionIndex::GetDimensionKey(oLength, oWidth));
    CHECK(!PageSizeDictionaryEntry::GetPageSizeStringFromDimensions(oWidth, oLength, ValueId(r.eUnits), false).IsEmpty());
    if (r.fUse && r.fSave && !r.csName.IsEmpty()) {
      const CXString csKey = CXString(u"Ordan Custom Paper Sizes\\") + r.csName;
      oUser.StoreUserDataLongInRegistry(csKey, CXString(u"WidthInThousandthsOfAMillimeter"), false, r.iWidth, false);
      oUser.StoreUserDataLongInRegistry(csKey, CXString(u"LengthInThousandthsOfAMillimeter"), false, r.iLength, false);
      oUser.StoreUserDataBytesInRegistry(csKey, CXString(u"IsMetricUnits"), false,
                                         ByteBuffer::createFromBoolValue((bFlags & 0x40) != 0), false);
    }
  }
  PageSizeDictionary oDictionary(nullptr, false);
  for (int i = 0; i < cRecords; ++i) {
    const Record& r = aRecords[i];
    if (!r.fUse) continue;
    const Dimension oWidth = Thousandths(r.iWidth), oLength = Thousandths(r.iLength);
    oDictionary.AddCustomSize(r.csName, oWidth, oLength, r.eUnits, PageSizeDictionary::GetCustomSizeMsId(r.csName));
    const ValueId oValue = ValueId::GetValueIdForStringValue(
        FeatureId(DataModelIds::FEAT_MEDIA_SIZE_OPTION), PageSizeDictionary::CreateCustomSizeValueString(r.csName));
    CHECK(oDictionary.Exists(oValue));
    const PageSizeDictionaryEntry& kroEntry = oDictionary.GetPageSizeEntryRef(oValue);
    CHECK(kroEntry.GetValueId().GetValueEnum() == oValue.GetValueEnum());
    CHECK(!(kroEntry.GetLength() < kroEntry.GetWidth()));
    CHECK(oDictionary.AnyExist(kroEntry.GetWidth(), kroEntry.GetLength()));
  }
  // The next input starts without this one's saved sizes.
  for (int i = 0; i < cRecords; ++i)
    if (aRecords[i].fUse && aRecords[i].fSave && !aRecords[i].csName.IsEmpty())
      oUser.DeleteUserKeyInRegistry(CXString(u"Ordan Custom Paper Sizes\\") + aRecords[i].csName, false);
  if (!in.Empty()) DriveCustomSizeEvents(in, oUser);
  return 0;
}
