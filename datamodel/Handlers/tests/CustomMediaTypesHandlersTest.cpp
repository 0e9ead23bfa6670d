// The custom media types of a configured source reach every media
// collection, the recently chosen ones are kept per printer, and the names
// of user-created media types are recorded once. A source that is not a
// regular file is never opened.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "../../datamodeldll/tests/CapabilitiesTestModel.h"
#include "AdministratorConfiguration.h"
#include "CustomMediaTypesHandler.h"
#include "CustomMediaTypesSourceHandler.h"
#include "DataModelVocabulary.h"
#include "EventWithFeatureNotification.h"
#include "ExceptionClasses.h"
#include "FeatureIdList.h"
#include "FreshPlatformRoot.h"
#include "ICapabilitiesIntegrator.h"
#include "ListOfFeaturesRef.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanUtilities.h"
#include "PlatformPath.h"
#include "PortionTestIntegrator.h"
#include "RecordedReports.h"
#include "RegistryMonitor.h"
#include "StringFeatureRef.h"
#include "TestPrinter.h"
#include "User.h"

namespace {

namespace DM = DataModelIds;
using capabilitiestests::CapabilitiesTestModel;
using recordedreports::Str;

// The registry keys read by the tests are built from this name, so the printer that is added and
// the name given to the models must both use it.
constexpr char16_t kszCustomTypesPrinter[] = u"Media Room";
// The two built-in custom types stand between stationery and envelope, so the expected lists show
// both their removal and the kept order of the rest.
const std::vector<int32_t> kvPrinterMediaTypes = {DM::VAL_MEDIA_TYPE_STATIONERY, DM::VAL_MEDIA_TYPE_CUSTOM1,
                                                  DM::VAL_MEDIA_TYPE_CUSTOM1 + 1, DM::VAL_MEDIA_TYPE_ENVELOPE};

// Writes the low byte of each unit first and adds no byte order mark: u"A" becomes the bytes 0x41
// 0x00.
std::string Utf16LeBytes(const std::u16string& krText) {
  std::string s;
  for (char16_t c : krText) {
    s.push_back(static_cast<char>(c & 0xFF));
    s.push_back(static_cast<char>(c >> 8));
  }
  return s;
}

// Copying char by char into UTF-16 is enough here, because to_string yields just ASCII digits and
// perhaps a minus sign.
std::u16string CustomTypeNumberText(int iNumber) {
  const std::string s = std::to_string(iNumber);
  return std::u16string(s.begin(), s.end());
}

// A source line: number, name, two unread columns, sort order, visible flag.
std::u16string SourceLine(int iNumber, const char16_t* pszName, int iSort, bool fVisible) {
  // SourceLine(5, u"Five", 2, true) gives the columns 5, Five, x, y, 2 and 1, separated by tabs.
  // The order must match the header that WriteSource puts in front.
  return CustomTypeNumberText(iNumber) + u"\t" + pszName + u"\tx\ty\t" + CustomTypeNumberText(iSort) + u"\t" +
         (fVisible ? u"1" : u"0") + u"\n";
}

// The media collections whose media types take the custom ones, and whether
// the built-in custom1 to custom7 leave them.
struct CollectionCase {
  SettingIdentifier oMediaType;
  // False for the covers and the page exception: there custom1 and custom2 stay behind the types
  // added from the source.
  bool fBuiltInCustomRemoved;
};

// Gives each test a new platform root with a configuration folder and a printer. The static
// helpers read the registry directly, so what a handler stored is checked without asking that
// handler.
class CustomMediaTypesTest : public recordedreports::RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    // The root has to be entered first, since the folder path below is taken from it.
    ASSERT_TRUE(m_oRoot.Enter("ordan-custom-types", u"custom-types-user", true));
    m_strFolder = m_oRoot.Root() + "/configuration";
    // The administrator's configuration folder, looked at on every use.
    ASSERT_TRUE(ordantest::MakeAdministratorConfigurationFolder(m_strFolder));
    m_hPrinter = ordantest::AddTestPrinter(kszCustomTypesPrinter);
    ASSERT_NE(m_hPrinter, nullptr);
  }
  void TearDown() override { m_oRoot.Leave(); }

  // Writes a source (a header line, then the lines) and gives its path; a
  // rewrite moves its time on, so that it counts as changed.
  CXString WriteSource(const std::string& krName, const std::u16string& krLines) {
    const std::string strPath = m_strFolder + "/" + krName;
    // Asked before the stream creates the file; afterwards the answer would be true for a first
    // write as well.
    const bool fExisted = std::filesystem::exists(strPath);
    // The stream is a temporary, closed at the end of this statement, so no late flush can
    // overwrite the time set below. With no lines given, the source still holds its header.
    std::ofstream(strPath, std::ios::binary) << Utf16LeBytes(u"Number\tName\tA\tB\tSort\tVisible\n" + krLines);
    if (fExisted)
      std::filesystem::last_write_time(strPath, std::filesystem::last_write_time(strPath) + std::chrono::seconds(10));
    return WindowsPath(krName);
  }
  // Converts the path without needing the file to exist, and so also serves for the pipe, which
  // WriteSource does not create.
  CXString WindowsPath(const std::string& krName) const {
    const std::u16string w = plat::ToWindowsPath(m_strFolder + "/" + krName);
    return CXString(w.data(), static_cast<int>(w.size()));
  }
  // The key belongs to one printer and holds both the entries MRU0 to MRU4 and the path of the
  // source they came from.
  static CXString MruKey() {
    return OrdanUtilities::ConvertPrinterNameToRegistryKey(CXString(kszCustomTypesPrinter), nullptr) +
           CXString(u"\\MRUCustomMediaType");
  }
  // The recently used entries, most recent first, up to the first empty one.
  static std::vector<std::u16string> Recent() {
    // An empty entry ends the walk, so anything stored behind a gap is not returned. A test that
    // must know that all five places are gone has to look at them one by one.
    User oUser(Hkey_Current_User, CXString(u"PrinterDriver"));
    std::vector<std::u16string> v;
    for (int i = 0; i < 5; ++i) {
      CXString csName;
      csName.Format(u"MRU%d", i);
      const CXString csEntry = oUser.GetUserDataStringFromRegistry(MruKey(), csName, CXString(), true);
      if (csEntry.IsEmpty()) break;
      v.push_back(Str(csEntry));
    }
    return v;
  }
  static std::u16string RecordedSource() {
    return Str(User(Hkey_Current_User, CXString(u"PrinterDriver"))
                   .GetUserDataStringFromRegistry(MruKey(), CXString(u"Source"), CXString(), true));
  }

  ordantest::FreshPlatformRoot m_oRoot;
  std::string m_strFolder;
  HANDLE m_hPrinter = nullptr;
};

// "kvnd-printer-name" names the printer: a run-time value shown as its name.
void NamePrinter(CapabilitiesTestModel& roModel) {
  // The keyword "the-media-printer" differs from the shown name. The tests look under keys made
  // from the shown name, so a handler that used the keyword would appear to have stored nothing.
  const CXString kcsName(kszCustomTypesPrinter);
  const ValueId koPrinter = roModel.m_oCapabilities.GetOrDefineValue(
      FeatureId(DM::FEAT_KVND_PRINTER_NAME), CXString(u"the-media-printer"), &kcsName);
  roModel.GetOptionFeature(SettingIdentifier(DM::FEAT_KVND_PRINTER_NAME)).SetValue(koPrinter, true, false);
}

// A model whose printer offers media types in the job's, the effective, the
// tray, the cover and the exception-page collections (not in inserts), with
// the source handler started on it.
class CustomTypesRig {
 public:
  // Capabilities, printer name and default source are in place before the handler is started,
  // because its first pass runs inside this constructor. Settings or capabilities changed later
  // reach it through the registrations.
  CustomTypesRig(HANDLE hPrinter, const CXString& krcsDefaultSource) : m_oHandler(hPrinter) {
    ICapabilitiesIntegrator& ro = m_oModel.m_oCapabilities;
    ro.AddListOfFeaturesSupportedCapability(
        SettingIdentifier(),
        FeatureIdList({DM::FEAT_MEDIA_COL, DM::FEAT_EFFECTIVE_COL, DM::FEAT_INPUT_TRAYS_COL,
                       DM::FEAT_COVER_BACK, DM::FEAT_COVER_FRONT, DM::FEAT_PAGE_EXCEPTION,
                       DM::FEAT_KVND_PRINTER_NAME}),
        true);
    for (const CollectionCase& kro : Collections()) {
      // Dropping the last component leads from the media type to its collection:
      // cover-front/media-col/media-type gives cover-front/media-col.
      const SettingIdentifier koMediaCol = kro.oMediaType.GetContextCopy();
      // A nested media-col must first be supported by its parent. The job's own has a single
      // component and was already listed at the root above.
      if (koMediaCol.GetNumberOfComponents() > 1)
        ro.AddListOfFeaturesSupportedCapability(koMediaCol.GetContextCopy(),
                                                FeatureIdList({DM::FEAT_MEDIA_COL}), true);
      ro.AddListOfFeaturesSupportedCapability(koMediaCol, FeatureIdList({DM::FEAT_MEDIA_TYPE}), true);
      ro.AddOptionsCapability(kro.oMediaType, PrinterTypes(), false);
    }
    NamePrinter(m_oModel);
    // An empty path leaves the default setting untouched, which makes a rig without any configured
    // source.
    if (!krcsDefaultSource.IsEmpty())
      m_oIntegrator.GetDefaultSettings()
          .GetStringFeature(FeatureId(DM::FEAT_CUSTOM_MEDIA_TYPES_SOURCE))
          .SetValue(krcsDefaultSource);
    // The handler registers for each kind of change and is then called once directly, so it
    // handles the initial state without waiting for a notification.
    m_oHandler.RegisterForIntegrateSourceDataChanges(m_oModel);
    m_oHandler.IntegrateSourceData(m_oIntegrator);
    m_oHandler.RegisterForCurrentSettingsChanges(m_oModel);
    m_oHandler.UpdateCurrentSettings(m_oModel);
  }
  static std::vector<CollectionCase> Collections() {
    return {{SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE), true},
            {SettingIdentifier(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE), true},
            {SettingIdentifier(DM::FEAT_INPUT_TRAYS_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE), true},
            {SettingIdentifier(DM::FEAT_COVER_BACK, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE), false},
            {SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE), false},
            {SettingIdentifier(DM::FEAT_PAGE_EXCEPTION, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE), false}};
  }
  static std::vector<ValueId> PrinterTypes() {
    std::vector<ValueId> v;
    for (int32_t i : kvPrinterMediaTypes) v.emplace_back(static_cast<DM::tagValueEnum>(i));
    return v;
  }
  // Keeps the order in which the capabilities hold the values, so comparisons with the result also
  // test sorting. For a setting that is not supported the list is expected to be empty.
  std::vector<std::u16string> Offered(const SettingIdentifier& kroSetting) {
    std::vector<ValueId> vValues;
    m_oModel.m_oCapabilities.GetSupportedValues(kroSetting, vValues);
    std::vector<std::u16string> v;
    for (const ValueId& kro : vValues) v.push_back(Str(kro.GetValueName()));
    return v;
  }
  // Changes the current setting of the model, as opposed to the default that the constructor puts
  // into the integrator.
  void SetSource(const CXString& krcsPath) {
    m_oModel.GetStringFeature(SettingIdentifier(DM::FEAT_CUSTOM_MEDIA_TYPES_SOURCE)).SetValue(krcsPath);
  }
  void Choose(int iNumber, const SettingIdentifier& kroMediaType = SettingIdentifier(DM::FEAT_MEDIA_COL,
                                                                                     DM::FEAT_MEDIA_TYPE)) {
    m_oModel.GetOptionFeature(kroMediaType).SetValue(CustomType(iNumber), true, false);
  }
  // Builds the keyword from the number in the first column of the source, so 3 becomes
  // custom-media-type-3. The name column plays no part in it.
  static ValueId CustomType(int iNumber) {
    return ValueId(FeatureId(DM::FEAT_MEDIA_TYPE),
                   CXString((u"custom-media-type-" + CustomTypeNumberText(iNumber)).c_str()));
  }
  // Reads the selected value of the recent list, which can change while the stored order stays as
  // it is.
  DM::tagValueEnum CurrentRecent() {
    return m_oModel.GetOptionFeature(SettingIdentifier(DM::FEAT_PRIV_CUSTOM_MEDIA_TYPE_MRU))
        .GetValue()
        .GetValueEnum();
  }

  // The model must be declared before the integrator, which is constructed from it. The handler
  // comes last and is therefore destroyed first, while the model it registered with still exists.
  CapabilitiesTestModel m_oModel;
  portiontests::PortionTestIntegrator m_oIntegrator{m_oModel};
  CustomMediaTypesSourceHandler m_oHandler;
};

TEST_F(CustomMediaTypesTest, VisibleTypesComeFirstInEveryListedCollectionAndTheBuiltInCustomTypesLeave) {
  // The lines are neither in number order nor in sort order. Type 4 is hidden, and 3 with sort
  // order 1 must come before 5 with sort order 2.
  const CXString kcsSource = WriteSource("types.txt", SourceLine(5, u"Five", 2, true) + SourceLine(4, u"Hidden", 1, false) +
                                                         SourceLine(3, u"Three", 1, true));
  CustomTypesRig oRig(m_hPrinter, kcsSource);
  const std::vector<std::u16string> kvAll = {u"custom-media-type-3", u"custom-media-type-5", u"stationery",
                                             u"custom1", u"custom2", u"envelope"};
  const std::vector<std::u16string> kvWithoutBuiltIn = {u"custom-media-type-3", u"custom-media-type-5",
                                                        u"stationery", u"envelope"};
  // The private list keeps the built-in custom types, even though they leave three of the
  // collections.
  EXPECT_EQ(oRig.Offered(SettingIdentifier(DM::FEAT_PRIV_CUSTOM_MEDIA_TYPE)), kvAll);
  for (const CollectionCase& c : CustomTypesRig::Collections()) {
    SCOPED_TRACE(capabilitiestests::FeaturePath(c.oMediaType));
    EXPECT_EQ(oRig.Offered(c.oMediaType), c.fBuiltInCustomRemoved ? kvWithoutBuiltIn : kvAll);
  }
  // Inserts do not support a media type: nothing is offered there.
  EXPECT_TRUE(oRig.Offered(SettingIdentifier(DM::FEAT_PAGE_INSERT, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE))
                  .empty());
  // The text comes from the name column, while the lists above are compared by keyword.
  EXPECT_EQ(Str(CustomTypesRig::CustomType(3).GetDisplayString()), u"Three");
}

TEST_F(CustomMediaTypesTest, ChosenTypesFormAListOfFiveMostRecentFirst) {
  std::u16string strLines;
  // Type 7 is the one hidden line; the six visible types are one more than the recent list can
  // hold.
  for (int i = 1; i <= 7; ++i) strLines += SourceLine(i, (u"Type " + std::u16string(CustomTypeNumberText(i))).c_str(), i, i != 7);
  const CXString kcsSource = WriteSource("types.txt", strLines);
  CustomTypesRig oRig(m_hPrinter, kcsSource);
  // The recorded path is checked after it has been made the current setting, not just the default.
  oRig.SetSource(kcsSource);
  EXPECT_EQ(RecordedSource(), Str(kcsSource));
  const struct Step {
    int iChosen;
    std::vector<std::u16string> vRecent;
  } kaSteps[] = {
      {1, {u"custom-media-type-1|Type 1"}},
      {2, {u"custom-media-type-2|Type 2", u"custom-media-type-1|Type 1"}},
      {3, {u"custom-media-type-3|Type 3", u"custom-media-type-2|Type 2", u"custom-media-type-1|Type 1"}},
      {4, {u"custom-media-type-4|Type 4", u"custom-media-type-3|Type 3", u"custom-media-type-2|Type 2",
           u"custom-media-type-1|Type 1"}},
      {5, {u"custom-media-type-5|Type 5", u"custom-media-type-4|Type 4", u"custom-media-type-3|Type 3",
           u"custom-media-type-2|Type 2", u"custom-media-type-1|Type 1"}},
      // A sixth drops the oldest.
      {6, {u"custom-media-type-6|Type 6", u"custom-media-type-5|Type 5", u"custom-media-type-4|Type 4",
           u"custom-media-type-3|Type 3", u"custom-media-type-2|Type 2"}},
      // One already listed keeps the order.
      {3, {u"custom-media-type-6|Type 6", u"custom-media-type-5|Type 5", u"custom-media-type-4|Type 4",
           u"custom-media-type-3|Type 3", u"custom-media-type-2|Type 2"}},
  };
  // The steps build on one another, so their order matters. In the last one type 3 becomes the
  // selected value although its place in the list does not change.
  for (const Step& s : kaSteps) {
    SCOPED_TRACE(s.iChosen);
    // The choice is made in the front cover's collection, which shows that the handler follows
    // more than the job's own media type.
    oRig.Choose(s.iChosen, SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE));
    EXPECT_EQ(Recent(), s.vRecent);
    EXPECT_EQ(oRig.CurrentRecent(), CustomTypesRig::CustomType(s.iChosen).GetValueEnum());
  }
  // The offered values are bare keywords; the name after the bar exists in the stored entries
  // alone.
  EXPECT_EQ(
      oRig.Offered(SettingIdentifier(DM::FEAT_PRIV_CUSTOM_MEDIA_TYPE_MRU)),
      (std::vector<std::u16string>{u"custom-media-type-6", u"custom-media-type-5", u"custom-media-type-4",
                                   u"custom-media-type-3", u"custom-media-type-2"}));
  // A built-in media type is not a custom one: the list stays.
  oRig.m_oModel.GetOptionFeature(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE))
      .SetValue(ValueId(DM::VAL_MEDIA_TYPE_ENVELOPE), true, false);
  // Looks at the front entry, where the envelope would have appeared had it been taken for a
  // custom type.
  EXPECT_EQ(Recent().front(), u"custom-media-type-6|Type 6");
}

TEST_F(CustomMediaTypesTest, ANewSourcePathWipesTheListAndTheSamePathKeepsIt) {
  const CXString kcsFirst = WriteSource("first.txt", SourceLine(1, u"One", 1, true) + SourceLine(2, u"Two", 2, true));
  const CXString kcsSecond = WriteSource("second.txt", SourceLine(1, u"Uno", 1, true));
  CustomTypesRig oRig(m_hPrinter, kcsFirst);
  oRig.SetSource(kcsFirst);
  oRig.Choose(2);
  oRig.Choose(1);
  ASSERT_EQ(Recent().size(), 2u);
  // The same path, set again after a detour through no source.
  oRig.SetSource(CXString(u" "));
  // If the blank path had been recorded as a source of its own, coming back to the first path
  // would count as a change and empty the list.
  oRig.SetSource(kcsFirst);
  EXPECT_EQ(Recent().size(), 2u);
  oRig.SetSource(kcsSecond);
  // Both sources define type 1, yet its entry goes too: a different path decides, not whether the
  // numbers still exist.
  EXPECT_TRUE(Recent().empty());
  EXPECT_EQ(RecordedSource(), Str(kcsSecond));
  // The keyword is the same in both sources, so its display text must be replaced, from "One" to
  // "Uno".
  EXPECT_EQ(Str(CustomTypesRig::CustomType(1).GetDisplayString()), u"Uno");
}

TEST_F(CustomMediaTypesTest, ATypeHiddenInTheSourceLeavesTheListAndARenamedOneIsRenamedThere) {
  const CXString kcsSource = WriteSource(
      "types.txt", SourceLine(1, u"One", 1, true) + SourceLine(2, u"Two", 2, true) + SourceLine(3, u"Three", 3, true));
  {
    // This rig ends before the source is rewritten. What the second rig finds of the list can only
    // come from the registry.
    CustomTypesRig oRig(m_hPrinter, kcsSource);
    oRig.SetSource(kcsSource);
    // Choosing 3, 2 and 1 in turn leaves 1 in front, since the latest choice leads.
    for (int i : {3, 2, 1}) oRig.Choose(i);
    ASSERT_EQ(Recent(), (std::vector<std::u16string>{u"custom-media-type-1|One", u"custom-media-type-2|Two",
                                                     u"custom-media-type-3|Three"}));
  }
  WriteSource("types.txt",
              SourceLine(1, u"One", 1, true) + SourceLine(2, u"Two", 2, false) + SourceLine(3, u"Drei", 3, true));
  // The next model finds the source changed.
  CustomTypesRig oRig(m_hPrinter, kcsSource);
  oRig.SetSource(kcsSource);
  // Type 3 has to move up into the place of type 2, because Recent stops at the first empty entry.
  // It is recognised by its number and takes the new name "Drei".
  EXPECT_EQ(Recent(),
            (std::vector<std::u16string>{u"custom-media-type-1|One", u"custom-media-type-3|Drei"}));
  // A hidden type chosen anyway does not enter the list.
  oRig.Choose(2);
  EXPECT_EQ(Recent().size(), 2u);
}

TEST_F(CustomMediaTypesTest, ASourceWithoutVisibleTypesClearsTheListAndAnEntryOfOtherThanTwoPartsIsSkipped) {
  const std::vector<std::u16string> kvFive = {u"custom-media-type-1|One", u"custom-media-type-2|Two",
                                              u"custom-media-type-3|Three", u"custom-media-type-4|Four",
                                              u"custom-media-type-5|Five"};
  const std::vector<std::u16string> kvPrinterOnly = {u"stationery", u"custom1", u"custom2", u"envelope"};
  const struct {
    const char* pszLabel;
    std::u16string strLines;
    std::vector<std::u16string> vStored;  // MRU0 onwards
    std::vector<std::u16string> vRecentAfter;
    std::vector<std::u16string> vOfferedRecent;  // kvnd-priv-custom-media-type-mru
    std::vector<std::u16string> vJobMediaTypes;  // media-col/media-type
  } kaCases[] = {
      // The capabilities stay as the printer gave them.
      {"only hidden types", SourceLine(1, u"One", 1, false) + SourceLine(2, u"Two", 2, false), kvFive, {}, {},
       kvPrinterOnly},
      {"no types at all", u"", kvFive, {}, {}, kvPrinterOnly},
      // One part, three parts and none are skipped; the entries stay as stored.
      {"entries of one, three and no parts",
       SourceLine(1, u"One", 1, true) + SourceLine(2, u"Two", 2, true) + SourceLine(3, u"Three", 3, true),
       {u"custom-media-type-1", u"custom-media-type-2|Two|again", u"|", u"custom-media-type-3|Three"},
       {u"custom-media-type-1", u"custom-media-type-2|Two|again", u"|", u"custom-media-type-3|Three"},
       {u"custom-media-type-3"},
       {u"custom-media-type-1", u"custom-media-type-2", u"custom-media-type-3", u"stationery", u"envelope"}},
  };
  int iSource = 0;
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszLabel);
    User oUser(Hkey_Current_User, CXString(u"PrinterDriver"));
    // The cases share one printer, so the key is removed to drop entries left by the case before.
    // The recorded source path lies under the same key and goes with them.
    oUser.DeleteUserKeyInRegistry(MruKey(), true);
    // The entries are stored before the rig exists, so that its constructor already meets them.
    for (size_t i = 0; i < c.vStored.size(); ++i) {
      CXString csName;
      csName.Format(u"MRU%d", static_cast<int>(i));
      oUser.StoreUserDataStringInRegistry(MruKey(), csName, false, CXString(c.vStored[i].c_str()), true);
    }
    // A new file name for each case avoids a rewrite, so no case depends on a moved file time.
    const CXString kcsSource = WriteSource("source" + std::to_string(++iSource) + ".txt", c.strLines);
    CustomTypesRig oRig(m_hPrinter, kcsSource);
    EXPECT_EQ(Recent(), c.vRecentAfter);
    // Recent returns nothing as soon as MRU0 is missing, so an expected empty list is checked
    // place by place. The third case expects entries and skips this loop.
    for (int i = 0; i < 5 && c.vRecentAfter.empty(); ++i) {
      CXString csName;
      csName.Format(u"MRU%d", i);
      EXPECT_FALSE(oUser.DoesUserDataExistInRegistry(MruKey(), csName, true, false)) << i;
    }
    // In the third case just MRU3 has two parts, so type 3 is offered alone even though three
    // malformed entries precede it.
    EXPECT_EQ(oRig.Offered(SettingIdentifier(DM::FEAT_PRIV_CUSTOM_MEDIA_TYPE_MRU)), c.vOfferedRecent);
    // The built-in custom types leave once the source has a visible type; with none, the printer's
    // list is unchanged.
    EXPECT_EQ(oRig.Offered(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE)), c.vJobMediaTypes);
  }
}

TEST_F(CustomMediaTypesTest, ASourceThatIsNotARegularFileIsNeverOpened) {
  const CXString kcsSource = WriteSource("types.txt", SourceLine(1, u"One", 1, true));
  const std::string strPipe = m_strFolder + "/types.pipe";
  // A pipe has a path like a file, but opening it for reading normally blocks until a writer
  // arrives, so a handler that opened it would hang.
  ASSERT_EQ(mkfifo(strPipe.c_str(), 0600), 0);
  CustomTypesRig oRig(m_hPrinter, kcsSource);
  oRig.SetSource(kcsSource);
  oRig.Choose(1);
  ASSERT_EQ(Recent().size(), 1u);

  // Should the handler open the pipe, this writer lets it go on (to an
  // empty source) rather than leave the test waiting.
  std::atomic<bool> fDone{false};
  // Set by the writer thread and read by the test after the join; it stays false unless something
  // opened the pipe for reading.
  std::atomic<bool> fReaderWaited{false};
  // Nothing between here and the join may leave the test early, as an ASSERT would: destroying a
  // thread that can still be joined ends the whole process.
  std::thread oWriter([&] {
    // The limit ends the thread even if the test never gets as far as setting fDone.
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fDone && std::chrono::steady_clock::now() < tEnd) {
      // A non-blocking open for writing fails while nobody has the pipe open for reading. A valid
      // descriptor therefore proves that a reader is there.
      const int fd = open(strPipe.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) {
        fReaderWaited = true;
        // Closing without writing gives the reader an end of file, which it sees as an empty
        // source.
        close(fd);
        continue;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  oRig.SetSource(WindowsPath("types.pipe"));
  // Another choice is made while the pipe is configured, so that a source opened at that moment
  // would be noticed as well.
  oRig.Choose(1);
  // Must come before the join, which would otherwise last until the writer's time limit.
  fDone = true;
  oWriter.join();
  EXPECT_FALSE(fReaderWaited);
  // The path of the pipe must not replace the recorded one, since doing so would make the return
  // to the regular source look like a new source.
  EXPECT_EQ(RecordedSource(), Str(kcsSource));
}

// The user interface's event for a chosen media type.
void SendCustomTypeUpdate(CapabilitiesTestModel& roModel, const SettingIdentifier& kroMediaType) {
  // The event carries the setting but not the chosen value, so the value has to be set in the
  // model before this is called.
  roModel.ProcessEvent(EventWithFeatureNotification(EventId(DM::EVENT_CUSTOM_MEDIA_TYPE_UPDATE), kroMediaType, nullptr));
}

// A model whose job media type takes user-created values, with the handler
// that records their names started on it.
class NameRecordingRig {
 public:
  // As in the other rig, the capabilities and the printer's name must be there before the handler
  // starts.
  NameRecordingRig() {
    ICapabilitiesIntegrator& ro = m_oModel.m_oCapabilities;
    ro.AddListOfFeaturesSupportedCapability(
        SettingIdentifier(), FeatureIdList({DM::FEAT_MEDIA_COL, DM::FEAT_KVND_PRINTER_NAME}), true);
    ro.AddListOfFeaturesSupportedCapability(SettingIdentifier(DM::FEAT_MEDIA_COL),
                                            FeatureIdList({DM::FEAT_MEDIA_TYPE}), true);
    NamePrinter(m_oModel);
    m_oHandler.IntegrateSourceData(m_oIntegrator);
    m_oHandler.RegisterForCurrentSettingsChanges(m_oModel);
    m_oHandler.UpdateCurrentSettings(m_oModel);
  }
  // The value is defined without a display name, which is then attached separately. That name, not
  // the keyword, is what the tests expect in the registry.
  ValueId UserType(const char16_t* pszKeyword, const char16_t* pszName) {
    const ValueId koValue = m_oModel.m_oCapabilities.GetOrDefineValue(FeatureId(DM::FEAT_MEDIA_TYPE),
                                                                      CXString(pszKeyword), nullptr);
    koValue.ChangeAssociatedDisplayString(CXString(pszName));
    return koValue;
  }
  void Choose(const ValueId& kroValue) { m_oModel.GetOptionFeature(MediaType()).SetValue(kroValue, true, false); }
  static SettingIdentifier MediaType() { return SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE); }
  // Uses the same printer name as MruKey but another subkey, so recorded names and recent choices
  // do not mix.
  static CXString Key() {
    return OrdanUtilities::ConvertPrinterNameToRegistryKey(CXString(kszCustomTypesPrinter), nullptr) +
           CXString(u"\\CustomMediaType");
  }
  static CXString EntryName(LONG l) {
    CXString csName;
    csName.Format(u"Custom%d", l);
    return csName;
  }
  // The recorded names, in their order.
  static std::vector<std::u16string> Names() {
    // A missing count reads as 0 and gives an empty list. Entries are numbered from 1, so a count
    // of 2 means Custom1 and Custom2, unlike the recent list, which begins at MRU0.
    User oUser(CXString(u"PrinterDriver"));
    const LONG lCount = oUser.GetUserDataLongFromRegistry(Key(), CXString(u"count"), 0, true);
    std::vector<std::u16string> vNames;
    for (LONG l = 1; l <= lCount; ++l)
      vNames.push_back(Str(oUser.GetUserDataStringFromRegistry(Key(), EntryName(l), CXString(), true)));
    return vNames;
  }

  // The order matters here too: the integrator needs the model, and the handler has to go before
  // both.
  CapabilitiesTestModel m_oModel;
  portiontests::PortionTestIntegrator m_oIntegrator{m_oModel};
  CustomMediaTypesHandler m_oHandler;
};

TEST_F(CustomMediaTypesTest, AUserCreatedTypesNameIsRecordedOnce) {
  NameRecordingRig oRig;
  const ValueId koGlossy = oRig.UserType(u"user-glossy", u"My Glossy");
  const ValueId koMatte = oRig.UserType(u"user-matte", u"My Matte");
  const struct Step {
    ValueId oChosen;
    std::vector<std::u16string> vNames;
  } kaSteps[] = {
      {ValueId(DM::VAL_MEDIA_TYPE_STATIONERY), {}},
      {koGlossy, {u"My Glossy"}},
      {koGlossy, {u"My Glossy"}},
      {koMatte, {u"My Glossy", u"My Matte"}},
  };
  // The registry carries over from step to step, so the second choice of the glossy type must find
  // the name stored by the first.
  for (const Step& s : kaSteps) {
    SCOPED_TRACE(recordedreports::Narrow(s.oChosen.GetValueName()));
    oRig.Choose(s.oChosen);
    SendCustomTypeUpdate(oRig.m_oModel, NameRecordingRig::MediaType());
    EXPECT_EQ(NameRecordingRig::Names(), s.vNames);
  }
}

// Makes the reading of one value fail, as the registry would, until it goes.
class FailingValueRead {
 public:
  // The watcher is a single global hook, so just one object of this class may exist at a time.
  FailingValueRead(const char16_t* pszValueName, void (*pfnFail)()) : m_strValueName(pszValueName), m_pfnFail(pfnFail) {
    platreg::SetRegistryQueryWatcher(&FailingValueRead::Watch, this);
  }
  // Removing the hook here also covers a scope left by an exception; a hook left behind would call
  // into a destroyed object.
  ~FailingValueRead() { platreg::SetRegistryQueryWatcher(nullptr, nullptr); }
  // The hook holds the address of this object, and the destructor of a copy would remove it while
  // the original still counts on it.
  FailingValueRead(const FailingValueRead&) = delete;
  FailingValueRead& operator=(const FailingValueRead&) = delete;

 private:
  // Static because the hook takes a plain function, with the object handed back through the
  // context pointer. The exception thrown from here passes through the registry read as if that
  // had failed.
  static void Watch(void* pvContext, const platreg::RegistryQueryRecord& krRecord) {
    const FailingValueRead* kpoThis = static_cast<const FailingValueRead*>(pvContext);
    // Other values, the count among them, are read as usual, so the failure hits one entry in the
    // middle of the handler's walk.
    if (krRecord.valueName == kpoThis->m_strValueName) kpoThis->m_pfnFail();
  }
  std::u16string m_strValueName;
  void (*m_pfnFail)();
};

TEST_F(CustomMediaTypesTest, ANameThatCannotBeReadCountsAsEmptyWhileRunningOutOfMemoryReachesTheCaller) {
  const struct {
    const char* pszLabel;
    // The lambdas below capture nothing and so convert to this plain function pointer.
    void (*pfnFail)();
    bool fReachesCaller;
    std::vector<std::u16string> vNames;  // after "My Glossy" and "My Matte" were chosen again
  } kaCases[] = {
      {"the registry's failure",
       [] { X_THROW(ExceptionRegistryRequest, u"RegQueryValueEx(Custom1) failed unexpectedly!"); }, false,
       {u"My Glossy", u"My Matte", u"My Glossy"}},
      {"the user account's failure", [] { X_THROW(ExceptionUserFailure, u"the user's key went away"); }, false,
       {u"My Glossy", u"My Matte", u"My Glossy"}},
      {"no memory", [] { throw std::bad_alloc(); }, true, {u"My Glossy", u"My Matte"}},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszLabel);
    User oUser(CXString(u"PrinterDriver"));
    // Starting from no key makes "My Glossy" the entry Custom1 in every case, which is the one
    // that fails later.
    oUser.DeleteUserKeyInRegistry(NameRecordingRig::Key(), true);
    NameRecordingRig oRig;
    const ValueId koGlossy = oRig.UserType(u"user-glossy", u"My Glossy");
    const ValueId koMatte = oRig.UserType(u"user-matte", u"My Matte");
    for (const ValueId& kro : {koGlossy, koMatte}) {
      oRig.Choose(kro);
      SendCustomTypeUpdate(oRig.m_oModel, NameRecordingRig::MediaType());
    }
    ASSERT_EQ(NameRecordingRig::Names(), (std::vector<std::u16string>{u"My Glossy", u"My Matte"}));

    // With the first name unreadable, "My Glossy" matches nothing and is
    // recorded again; the walk goes on and still finds "My Matte".
    {
      // This scope must end before the names are compared, since Names reads Custom1 itself and
      // would run into the same failure.
      FailingValueRead oFailure(u"Custom1", c.pfnFail);
      for (const ValueId& kro : {koGlossy, koMatte}) {
        oRig.Choose(kro);
        // The event goes straight to the handler instead of through the model, so the test sees
        // what the handler itself lets out.
        const EventWithFeatureNotification koEvent(EventId(DM::EVENT_CUSTOM_MEDIA_TYPE_UPDATE),
                                                   NameRecordingRig::MediaType(), nullptr);
        if (c.fReachesCaller)
          EXPECT_THROW(oRig.m_oHandler.ProcessNotification(koEvent, 0), std::bad_alloc);
        else
          EXPECT_NO_THROW(oRig.m_oHandler.ProcessNotification(koEvent, 0));
      }
    }
    // After a registry failure the glossy name is added as Custom3 and the matte one is found at
    // Custom2, giving three entries. Without memory both notifications end in the exception and
    // the two entries stay.
    EXPECT_EQ(NameRecordingRig::Names(), c.vNames);
  }
}

}  // namespace
