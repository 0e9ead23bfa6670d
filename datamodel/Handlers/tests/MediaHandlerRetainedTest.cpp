// The media handler's retained members do, for the changes handed to them,
// what the dedicated handlers do, with their own differences: the displayed
// name is never written by the name synchronisation but cleared by the
// attribute rule, an unset coating defaults by product alone, a size search
// that finds nothing changes nothing, imported papers keep their attributes,
// and the inserter member writes nothing.
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "../../NamedPaper/tests/NamedPaperTestRig.h"
#include "BooleanFeatureRef.h"
#include "ConfiguredProductCodes.h"
#include "CustomSizeEventHandler.h"
#include "DataModelVocabulary.h"
#include "DimensionValue.h"
#include "FeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "MediaHandlerFixture.h"
#include "MediaSyncTestSupport.h"
#include "MediaSyncVocabulary.h"
#include "OptionValue.h"
#include "PageSizeChangeTestRig.h"
#include "PageSizeDictionary.h"
#include "StringFeatureRef.h"

// The retained members are private: the tests reach them here.
class MediaHandlerRetainedTestAccess {
 public:
  // MediaHandler has to name this class as a friend for these calls to compile, so its name and
  // its place outside the namespaces are part of that agreement.
  typedef MediaHandler::ChangedSettingsSet ChangedSettingsSet;
  // Each entry is a heap copy owned by the set through its shared pointer, so the identifiers
  // passed in may be temporaries.
  static ChangedSettingsSet Set(std::initializer_list<SettingIdentifier> kaSettings) {
    ChangedSettingsSet set;
    for (const SettingIdentifier& kro : kaSettings)
      set.insert(OdqSharedPtr<const SettingIdentifier>(new SettingIdentifier(kro)));
    return set;
  }
  static CXString DefaultName(MediaHandler& ro) { return ro.GetDefaultCustomPaperSizeName(); }
  // Passes addresses, so the three identifiers must live until the call returns. The first is the
  // setting that changed; the other two are the size collection and the size option of the same
  // paper.
  static void PageSize(MediaHandler& ro, const SettingIdentifier& kroChanged, const SettingIdentifier& kroSize,
                       const SettingIdentifier& kroOption) {
    ro.ProcessPageSizeChange(&kroChanged, &kroSize, &kroOption);
  }
  // Takes a vector, not a braced list as its neighbours do, because the name test collects its
  // changes at run time.
  static void NamesOf(MediaHandler& ro, const std::vector<SettingIdentifier>& krv) {
    ChangedSettingsSet set;
    for (const SettingIdentifier& kro : krv) set.insert(OdqSharedPtr<const SettingIdentifier>(new SettingIdentifier(kro)));
    ro.SynchronizeMediaNameFeatures(set);
  }
  static void Coatings(MediaHandler& ro, std::initializer_list<SettingIdentifier> ka) {
    ro.SynchronizeMediaCoatingFeatures(Set(ka));
  }
  static void Inserter(MediaHandler& ro, std::initializer_list<SettingIdentifier> ka) {
    ro.SynchronizeInserterRelatedFeatures(Set(ka));
  }
  static void ClearName(MediaHandler& ro, std::initializer_list<SettingIdentifier> ka) {
    ro.ClearNameIfMediaAttributesChanged(Set(ka));
  }
  static void Streamline(MediaHandler& ro, bool fPrinterPapers) { ro.StreamlineNamedPaperImport(fPrinterPapers); }
  static bool ByNameSupported(MediaHandler& ro, const SettingIdentifier& kroContext) {
    return ro.IsSupportForUseMediaByNameRequired(kroContext);
  }
};

namespace mediatests {
namespace retained {

using capabilitiestests::Support;
using Access = MediaHandlerRetainedTestAccess;

// The empty path stands for the job. Used as a prefix it adds nothing, so In(kJob, e) is the job's
// own feature and Col(kJob, e) lies directly under the job's media-col.
const SettingIdentifier kJob;
const SettingIdentifier kCover(DM::FEAT_COVER_FRONT);

class MediaHandlerRetainedTest : public MediaHandlerFixture {
 protected:
  // Job and front cover choose their paper by name or by attributes and
  // carry the coatings; the back cover has no "media".
  void SupportPapers() {
    // Initialised straight from the braces, so the array behind the list lives as long as the list
    // itself.
    const std::initializer_list<int32_t> kaContext = {
        DM::FEAT_MEDIA, DM::FEAT_MEDIA_COL, DM::FEAT_EFFECTIVE_COL, DM::FEAT_USE_MEDIA_BY_NAME,
        DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME};
    // The job repeats the context features and adds what exists once: the covers, the product code
    // and the paper database.
    Support(m_oModel.Capabilities(), kJob,
            {DM::FEAT_MEDIA, DM::FEAT_MEDIA_COL, DM::FEAT_EFFECTIVE_COL, DM::FEAT_USE_MEDIA_BY_NAME,
             DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME, DM::FEAT_COVER_FRONT, DM::FEAT_COVER_BACK,
             DM::FEAT_PRINTER_PRODUCT_UID, DM::FEAT_MEDIA_COL_DATABASE});
    Support(m_oModel.Capabilities(), kCover, kaContext);
    // With media-col but without "media", the back cover is the case in which
    // IsSupportForUseMediaByNameRequired() has to answer no.
    Support(m_oModel.Capabilities(), SettingIdentifier(DM::FEAT_COVER_BACK), {DM::FEAT_MEDIA_COL});
    // The paper database gets the same attributes as job and cover, because the import test writes
    // and reads an entry's media-col and effective-col.
    for (const SettingIdentifier& kro : {kJob, kCover, SettingIdentifier(DM::FEAT_MEDIA_COL_DATABASE)}) {
      Support(m_oModel.Capabilities(), SettingIdentifier(kro, DM::FEAT_MEDIA_COL),
              {DM::FEAT_MEDIA_KEY, DM::FEAT_MEDIA_TYPE, DM::FEAT_MEDIA_COLOR,
               DM::FEAT_MEDIA_SIDES_COATED, DM::FEAT_MEDIA_COATING, DM::FEAT_MEDIA_FRONT_COATING,
               DM::FEAT_MEDIA_BACK_COATING, DM::FEAT_MEDIA_PRE_PRINTED, DM::FEAT_MEDIA_RECYCLED});
      Support(m_oModel.Capabilities(), SettingIdentifier(kro, DM::FEAT_EFFECTIVE_COL),
              {DM::FEAT_MEDIA_COL});
      Support(m_oModel.Capabilities(),
              SettingIdentifier(kro, DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL),
              {DM::FEAT_MEDIA_SIZE_OPTION, DM::FEAT_MEDIA_TYPE});
    }
  }
  // The model's start-up as far as the members need it; the handler does
  // not observe, so that only the member under test writes.
  void Start() {
    SupportPapers();
    // Tests with a table call Start() once per case. The handler is then replaced, but the model
    // and its values stay, which is why those tests call Reset() as well.
    m_apoHandler = std::make_unique<MediaHandler>(m_oLoader, m_oModel, m_oModel.m_oFeatureChanges, &m_oServices);
    m_apoHandler->IntegrateSourceData(m_oIntegrator);
    m_apoHandler->UpdateCurrentSettings(m_oModel);
  }
  DM::tagValueEnum Get(const SettingIdentifier& kro) { return m_oModel.GetOptionFeature(kro).GetValue().GetValueEnum(); }
  bool Specified(const SettingIdentifier& kro) { return m_oModel.GetFeature(kro)->IsSpecified(); }
  // Puts the value into the current settings directly, not through a feature's SetValue(). The
  // tests then name the changed setting to the member themselves.
  void Store(const SettingIdentifier& kro, DM::tagValueEnum e) {
    m_oModel.m_oCurrent.SetValue(kro, OdqUniquePtr<AttributeValue>(new OptionValue(ValueId(e))));
  }
  // The context's paper as nobody chose it yet (the cases of a table share the model).
  void Reset(const SettingIdentifier& kroContext) {
    // Clears the specified flags of "media", media-col and the effective media-col, the three by
    // which the tests tell how the paper was chosen.
    for (const SettingIdentifier& kro :
         {In(kroContext, DM::FEAT_MEDIA), In(kroContext, DM::FEAT_MEDIA_COL),
          SettingIdentifier(kroContext, DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL)})
      m_oModel.GetFeature(kro)->SetIsSpecified(false, false);
    // The coatings must start unspecified, for the coating test is about the default an unset
    // coating gets.
    for (DM::tagFeatureEnum e :
         {DM::FEAT_MEDIA_KEY, DM::FEAT_MEDIA_COATING, DM::FEAT_MEDIA_SIDES_COATED,
          DM::FEAT_MEDIA_FRONT_COATING, DM::FEAT_MEDIA_BACK_COATING})
      Store(Col(kroContext, e), DM::VAL_UNSPECIFIED);
    // The name gets a known value and not an unspecified one, so that a cleared name
    // (unspecified), an untouched one (plain) and one set to envelope can be told apart.
    Store(In(kroContext, DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME), DM::VAL_MEDIA_PLAIN);
  }
  static SettingIdentifier In(const SettingIdentifier& kroContext, DM::tagFeatureEnum e) {
    return SettingIdentifier(kroContext, e);
  }
  static SettingIdentifier Col(const SettingIdentifier& kroContext, DM::tagFeatureEnum e) {
    return SettingIdentifier(kroContext, DM::FEAT_MEDIA_COL, e);
  }

  std::unique_ptr<MediaHandler> m_apoHandler;
};

// With " 1" and " 3" taken the first free number is 2, so the gap is filled and the name does not
// continue at 4.
TEST_F(MediaHandlerRetainedTest, TheDefaultCustomSizeNameIsTheCustomSizeEventHandlersFirstFreeName) {
  const CXString kcsBase = m_oLoader.LoadStringW(713);
  SaveCustomSize((kcsBase + u" 1").GetLpcwstr(), 100000, 200000, true);
  SaveCustomSize((kcsBase + u" 3").GetLpcwstr(), 100000, 210000, true);
  Start();
  const CXString kcsName = Access::DefaultName(*m_apoHandler);
  EXPECT_EQ(recordedreports::Str(kcsName), recordedreports::Str(kcsBase + u" 2"));
  // Compared with the other handler's own search as well as with the literal, so the two ways to
  // the name cannot drift apart.
  EXPECT_EQ(recordedreports::Str(kcsName),
            recordedreports::Str(CustomSizeEventHandler::FirstFreeCustomPaperSizeName(
                *m_oServices.GetPageSizeDictionary(true), m_oLoader)));

  // Without services there is no dictionary to search: the result is an empty name and a report,
  // not a name built from the base alone.
  MediaHandler oWithout(m_oLoader, m_oModel, m_oModel.m_oFeatureChanges, nullptr);
  recordedreports::ClearReports();
  EXPECT_TRUE(Access::DefaultName(oWithout).IsEmpty());
  EXPECT_TRUE(Reported(u"m_pApplicationFeatureServicesBase", u"MediaHandler::GetDefaultCustomPaperSizeName"));
}

// Two checks work together: the values before and after must match, and the recorder must have
// seen no change, which would also show a value written and then put back.
TEST_F(MediaHandlerRetainedTest, TheInserterMemberChangesNothing) {
  Start();
  // Col() with effective-col as its context gives the path effective-col, media-col, leaf, so the
  // effective paper is watched beside the chosen one.
  const SettingIdentifier kaWatched[] = {
      In(kJob, DM::FEAT_MEDIA),
      Col(kJob, DM::FEAT_MEDIA_COLOR),
      Col(SettingIdentifier(DM::FEAT_EFFECTIVE_COL), DM::FEAT_MEDIA_SIZE_OPTION),
      Col(SettingIdentifier(DM::FEAT_EFFECTIVE_COL), DM::FEAT_MEDIA_TYPE),
      In(kCover, DM::FEAT_MEDIA),
      Col(kCover, DM::FEAT_MEDIA_COLOR)};
  // Real values are stored so that clearing or resetting them would show in the comparison.
  Store(In(kJob, DM::FEAT_MEDIA), DM::VAL_MEDIA_PLAIN);
  Store(Col(kJob, DM::FEAT_MEDIA_COLOR), DM::VAL_MEDIA_COLOR_YELLOW);
  Store(Col(SettingIdentifier(DM::FEAT_EFFECTIVE_COL), DM::FEAT_MEDIA_TYPE), DM::VAL_MEDIA_TYPE_STATIONERY);
  std::vector<DM::tagValueEnum> vBefore;
  for (const SettingIdentifier& kro : kaWatched) vBefore.push_back(Get(kro));
  mediasynctests::LeafRecorder oRecorder;
  // Registered after the values are stored, so that the preparation is not recorded.
  for (const SettingIdentifier& kro : kaWatched)
    m_oModel.RegisterObserver(oRecorder, SettingsInstanceId(DM::SETTINGS_CURRENT), kro,
                              FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), DM::OBSERVER_PRIORITY_IMMEDIATE_NOTIFICATION);
  // The changes named cover the job, the front cover, its effective paper and the back cover as a
  // whole, so that no kind of context provokes a write.
  Access::Inserter(*m_apoHandler,
                   {In(kJob, DM::FEAT_MEDIA), Col(kJob, DM::FEAT_MEDIA_COLOR), In(kCover, DM::FEAT_MEDIA),
                    Col(SettingIdentifier(kCover, DM::FEAT_EFFECTIVE_COL), DM::FEAT_MEDIA_TYPE),
                    SettingIdentifier(DM::FEAT_COVER_BACK)});
  std::vector<DM::tagValueEnum> vAfter;
  for (const SettingIdentifier& kro : kaWatched) vAfter.push_back(Get(kro));
  EXPECT_EQ(vAfter, vBefore);
  EXPECT_TRUE(oRecorder.vLeaves.empty());
}

TEST_F(MediaHandlerRetainedTest, TheNameSynchronisationNeverWritesTheDisplayedName) {
  // The flags are the state expected after the call. Choosing "media" turns by-name on; choosing
  // media-col marks it and the effective media-col as specified and leaves by-name off; a changed
  // name or a changed key alone moves none of the three.
  const struct Case {
    const char* pszWhat;
    std::vector<std::pair<SettingIdentifier, DM::tagValueEnum>> vChanges;  // media-col: a marker, specified
    bool fByName, fMediaCol, fEffective;  // after
  } kaCases[] = {
      // The media handler's difference: "media" wins although no media-col is specified.
      {"media chosen", {{In(kJob, DM::FEAT_MEDIA), DM::VAL_MEDIA_PLAIN}}, true, false, false},
      {"media-col chosen",
       {{In(kJob, DM::FEAT_MEDIA_COL), DM::VAL_UNSPECIFIED},
        {Col(kJob, DM::FEAT_MEDIA_KEY), DM::VAL_MEDIA_ENVELOPE}},
       false,
       true,
       true},
      {"name changed",
       {{In(kJob, DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME), DM::VAL_MEDIA_ENVELOPE}},
       false,
       false,
       false},
      {"media key changed", {{Col(kJob, DM::FEAT_MEDIA_KEY), DM::VAL_MEDIA_ENVELOPE}}, false, false, false},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    Start();
    Reset(kJob);
    // Starts as false, so the true expected after "media" was chosen can come from the member
    // alone.
    m_oModel.GetBooleanFeature(In(kJob, DM::FEAT_USE_MEDIA_BY_NAME)).SetValue(false);
    std::vector<SettingIdentifier> vChanged;
    for (const auto& kr : c.vChanges) {
      // A collection holds no option value, so it is marked as specified instead and the value
      // paired with it in the table is not used.
      if (kr.first.GetLeafFeatureEnum() == DM::FEAT_MEDIA_COL)
        m_oModel.GetListOfFeatures(kr.first).SetIsSpecified(true, false);
      else
        Store(kr.first, kr.second);
      vChanged.push_back(kr.first);
    }
    // The whole list goes in as one set, so in the media-col case the member sees the collection
    // and its key change together.
    Access::NamesOf(*m_apoHandler, vChanged);
    // Envelope is expected where the test itself stored it as the change; in the other cases the
    // name must still be the plain that Reset() wrote. A changed media key of envelope therefore
    // must not reach the name.
    EXPECT_EQ(Get(In(kJob, DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME)),
              c.vChanges.front().first.GetLeafFeatureEnum() == DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME
                  ? DM::VAL_MEDIA_ENVELOPE
                  : DM::VAL_MEDIA_PLAIN);
    bool fByName = false;
    m_oModel.GetBooleanFeature(In(kJob, DM::FEAT_USE_MEDIA_BY_NAME))
        .GetValue(fByName, DM::E_UNSUPPORTED_OK);
    EXPECT_EQ(fByName, c.fByName);
    EXPECT_EQ(m_oModel.GetListOfFeatures(In(kJob, DM::FEAT_MEDIA_COL)).IsSpecified(), c.fMediaCol);
    EXPECT_EQ(
        m_oModel.GetListOfFeatures(SettingIdentifier(kJob, DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL))
            .IsSpecified(),
        c.fEffective);
  }
}

// S5K0 gets glossy although treated is the sole coating offered, which shows that the product
// decides and the capabilities are not consulted.
TEST_F(MediaHandlerRetainedTest, AnUnsetCoatingDefaultsByProductWhateverIsOffered) {
  // The table keeps a pointer into this string, so the string must outlive the table.
  const CXString kcsTreatedCode = ConfiguredProductCodes::GetCodes(ConfiguredProductCodes::COATING_DEFAULT_TREATED);
  const struct Case {
    const char* pszWhat;
    const char16_t* pszProduct;
    DM::tagValueEnum eCoating;
  } kaCases[] = {
      {"another product", u"S5K0", DM::VAL_MEDIA_FRONT_COATING_GLOSSY},
      {"the configured product", kcsTreatedCode.GetLpcwstr(), DM::VAL_MEDIA_FRONT_COATING_TREATED},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    Start();
    Reset(kJob);
    // Marks the paper as chosen by its attributes, the state in which a coating of that paper
    // counts.
    m_oModel.GetListOfFeatures(In(kJob, DM::FEAT_MEDIA_COL)).SetIsSpecified(true, false);
    // Only treated is offered: the media handler does not look.
    m_oModel.m_oCapabilities.AddOptionsCapability(Col(kJob, DM::FEAT_MEDIA_COATING),
                                                  {ValueId(DM::VAL_MEDIA_FRONT_COATING_TREATED)}, false);
    m_oModel.GetStringFeature(SettingIdentifier(DM::FEAT_PRINTER_PRODUCT_UID))
        .SetValue(CXString(c.pszProduct));
    // Coated sides are set while the coatings are still unspecified from Reset(); this is the gap
    // the default has to fill.
    Store(Col(kJob, DM::FEAT_MEDIA_SIDES_COATED), DM::VAL_MEDIA_SIDES_COATED_TWO_SIDED);
    Access::Coatings(*m_apoHandler, {Col(kJob, DM::FEAT_MEDIA_SIDES_COATED)});
    // Two-sided paper gets the default three times, as the general, the front and the back
    // coating, all with the same value.
    EXPECT_EQ(Get(Col(kJob, DM::FEAT_MEDIA_COATING)), c.eCoating);
    EXPECT_EQ(Get(Col(kJob, DM::FEAT_MEDIA_FRONT_COATING)), c.eCoating);
    EXPECT_EQ(Get(Col(kJob, DM::FEAT_MEDIA_BACK_COATING)), c.eCoating);
  }
}

// Works on the front cover, so the rule is shown for a context other than the job. The name starts
// as plain and either becomes unspecified or is kept.
TEST_F(MediaHandlerRetainedTest, AChangedAttributeClearsANameThatNoLongerFits) {
  const struct Case {
    const char* pszWhat;
    bool fNameChangedToo, fMediaChosen;
    DM::tagValueEnum eNameAfter;
  } kaCases[] = {
      {"colour changed", false, false, DM::VAL_UNSPECIFIED},
      {"name changed with it", true, false, DM::VAL_MEDIA_PLAIN},
      {"paper chosen by media", false, true, DM::VAL_MEDIA_PLAIN},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    Start();
    Reset(kCover);
    // A paper chosen by "media" does not take its name from the attributes, so the yellow colour
    // must leave plain in place.
    if (c.fMediaChosen) Store(In(kCover, DM::FEAT_MEDIA), DM::VAL_MEDIA_PLAIN);
    Store(Col(kCover, DM::FEAT_MEDIA_COLOR), DM::VAL_MEDIA_COLOR_YELLOW);
    // The name's value is not altered here; its presence in the set of changes is enough to
    // protect it from being cleared.
    if (c.fNameChangedToo)
      Access::ClearName(*m_apoHandler, {Col(kCover, DM::FEAT_MEDIA_COLOR),
                                        In(kCover, DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME)});
    else
      Access::ClearName(*m_apoHandler, {Col(kCover, DM::FEAT_MEDIA_COLOR)});
    EXPECT_EQ(Get(In(kCover, DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME)), c.eNameAfter);
  }
}

// The type is written to the entry's media-col and read from its effective media-col, so the test
// follows the import's copy. Pre-printed is set as well, and stationery still has to come through
// unchanged.
TEST_F(MediaHandlerRetainedTest, AStreamlinedImportKeepsThePapersOwnMediaType) {
  Start();
  const SettingIdentifier oEntry = namedpapertests::NamedPaperRig::Entry(false, 0);
  Store(Col(oEntry, DM::FEAT_MEDIA_TYPE), DM::VAL_MEDIA_TYPE_STATIONERY);
  Store(Col(oEntry, DM::FEAT_MEDIA_PRE_PRINTED), DM::VAL_MEDIA_PRE_PRINTED_PRE_PRINTED);
  Access::Streamline(*m_apoHandler, true);
  EXPECT_EQ(Get(SettingIdentifier(SettingIdentifier(oEntry, DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL),
                                  DM::FEAT_MEDIA_TYPE)),
            DM::VAL_MEDIA_TYPE_STATIONERY);
}

// Job and front cover support "media" and give yes; the back cover, which has media-col alone,
// gives no.
TEST_F(MediaHandlerRetainedTest, UseMediaByNameIsRequiredWhereMediaIsSupported) {
  Start();
  EXPECT_TRUE(Access::ByNameSupported(*m_apoHandler, kJob));
  EXPECT_TRUE(Access::ByNameSupported(*m_apoHandler, kCover));
  EXPECT_FALSE(Access::ByNameSupported(*m_apoHandler, SettingIdentifier(DM::FEAT_COVER_BACK)));
}

}  // namespace retained

namespace retainedpagesize {

namespace PSC = pagesizechangetests;
using Access = MediaHandlerRetainedTestAccess;

// Builds on the recording base and not on MediaHandlerFixture, because each run brings its own rig
// with model, loader and handler.
class MediaHandlerRetainedPageSizeTest : public recordedreports::RecordingTest {};

// What one synchronisation of a context left.
struct PageSizeOutcome {
  // True if the services were asked to look for a size since their calls were last cleared,
  // whether or not anything was found.
  bool fSearched;
  DM::tagValueEnum eOption;    // of the changed paper
  bool fSizeSpecified;         // of the changed paper
  // Read from the cover's own paper in each case, even when the job's paper is the one that
  // changed, so that side effects on the cover show.
  DM::tagValueEnum eCoverOption;
  bool fCoverSelected;

  // Compares member by member, so one EXPECT_EQ checks the whole outcome.
  bool operator==(const PageSizeOutcome&) const = default;
};

// Lets a failed comparison print both outcomes with named members.
std::ostream& operator<<(std::ostream& ro, const PageSizeOutcome& kr) {
  return ro << "{searched " << kr.fSearched << ", option " << kr.eOption << ", size " << kr.fSizeSpecified
            << ", cover option " << kr.eCoverOption << ", cover selected " << kr.fCoverSelected << "}";
}

// Each case states two outcomes, one for the dedicated page-size handler and one for the media
// handler, so their differences can be read side by side and a change in either is noticed.
TEST_F(MediaHandlerRetainedPageSizeTest, ItSearchesAZeroWidthKeepsWhatASearchMissesAndLeavesTheCoverAlone) {
  const SettingIdentifier koSelected(DM::FEAT_COVER_FRONT, DM::FEAT_PRIV_UI_MEDIA_SELECTED);
  const struct Case {
    const char* pszWhat;
    const PSC::Paper* kpPaper;
    // Brings the rig's model into the state before the change; it runs before either handler is
    // started on that model.
    std::function<void(PSC::PageSizeRig&)> fnBefore;
    bool fOptionChanged;  // else media-size
    PageSizeOutcome oHandler, oRetained;
  } kaCases[] = {
      {"a zero width",
       &PSC::kJob,
       [](PSC::PageSizeRig& r) {
         // With a width of 0 the page-size handler does not search and drops Letter; the media
         // handler searches, finds nothing and keeps Letter and the size.
         r.SetOption(PSC::kJob.oOption, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER);
         r.SetSides(PSC::kJob, 0, 279400);
       },
       false,
       {false, DM::VAL_UNSPECIFIED, false, DM::VAL_UNSPECIFIED, false},
       {true, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, true, DM::VAL_UNSPECIFIED, false}},
      {"a search that finds nothing",
       &PSC::kJob,
       [](PSC::PageSizeRig& r) {
         // Here both handlers search in vain. They differ in what follows: the page-size handler
         // drops option and size, the media handler keeps both.
         r.SetOption(PSC::kJob.oOption, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER);
         r.SetSides(PSC::kJob, 123456, 234567);
       },
       false,
       {true, DM::VAL_UNSPECIFIED, false, DM::VAL_UNSPECIFIED, false},
       {true, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, true, DM::VAL_UNSPECIFIED, false}},
      {"an effective cover paper just selected",
       &PSC::kCoverEffective,
       [&](PSC::PageSizeRig& r) {
         // Cover and effective cover start with different sizes, so a copy would show. The
         // page-size handler carries A4 over to the cover and resets the selected flag; the media
         // handler leaves Letter and the flag.
         r.SetOption(PSC::kCover.oOption, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER);
         r.m_oModel.GetBooleanFeature(koSelected).SetValue(true);
         r.SetOption(PSC::kCoverEffective.oOption, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4);
       },
       true,
       {false, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, true, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, false},
       {false, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, true, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, true}},
      {"an effective cover paper without a size",
       &PSC::kCoverEffective,
       [](PSC::PageSizeRig& r) {
         r.SetOption(PSC::kCover.oOption, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER);
         r.SetSides(PSC::kCoverEffective, 210000, 297000);
         // The sides are present but the option is not specified, and the option is what is named
         // as changed. Both handlers leave the effective paper without a size; the page-size
         // handler also clears the cover's Letter, which the media handler keeps.
         r.m_oModel.GetOptionFeature(PSC::kCoverEffective.oOption).SetIsSpecified(false, false);
       },
       true,
       {false, DM::VAL_UNSPECIFIED, false, DM::VAL_UNSPECIFIED, false},
       {false, DM::VAL_UNSPECIFIED, false, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, false}},
  };
  for (const Case& c : kaCases) {
    for (const bool kfRetained : {false, true}) {
      SCOPED_TRACE(std::string(c.pszWhat) + (kfRetained ? ", media handler" : ", page-size handler"));
      // Declared before the rig, which holds a pointer to it, so that it is destroyed after the
      // rig. Both are new for each run, so neither handler sees what the other wrote.
      PSC::FindingNothingServices oServices;
      PSC::PageSizeRig r(&oServices);
      // An ASSERT leaves the whole test, so the remaining cases do not run if the rig is not
      // ready.
      ASSERT_TRUE(r.RootEntered());
      c.fnBefore(r);
      const SettingIdentifier& kroChanged = c.fOptionChanged ? c.kpPaper->oOption : c.kpPaper->oMediaSize;
      // Discards searches caused by fnBefore. The start-up of the handler below still counts, so
      // an expected false means that neither start-up nor the change searched.
      oServices.ClearCalls();
      if (kfRetained) {
        // Uses the rig's model and the same services, so both handlers face the same state.
        MediaHandler oHandler(r.m_oLoader, r.m_oModel, r.m_oModel.m_oFeatureChanges, &oServices);
        MediaTestIntegrator oIntegrator(r.m_oModel);
        oHandler.IntegrateSourceData(oIntegrator);
        oHandler.UpdateCurrentSettings(r.m_oModel);
        Access::PageSize(oHandler, kroChanged, c.kpPaper->oMediaSize, c.kpPaper->oOption);
      } else {
        r.m_oHandler.IntegrateSourceData(r.m_oIntegrator);
        r.m_oHandler.UpdateCurrentSettings(r.m_oModel);
        r.m_oHandler.ProcessPageSizeChange(&kroChanged, &c.kpPaper->oMediaSize, &c.kpPaper->oOption);
      }
      bool fSelected = false;
      r.m_oModel.GetBooleanFeature(koSelected).GetValue(fSelected, DM::E_UNSUPPORTED_OK);
      const PageSizeOutcome koGot{oServices.Searched(), r.Option(c.kpPaper->oOption), r.SizeSpecified(*c.kpPaper),
                                  r.Option(PSC::kCover.oOption), fSelected};
      EXPECT_EQ(koGot, kfRetained ? c.oRetained : c.oHandler);
    }
  }
}

}  // namespace retainedpagesize
}  // namespace mediatests
