// The filter print ticket's eight settings: which ticket or setting each
// comes from, the defaults when absent, the status convention and the caches.
#include <gtest/gtest.h>

#include <functional>

#include "AttributeBytesBooleanValue.h"
#include "AttributeBytesDimensionValue.h"
#include "AttributeBytesListValue.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesValueId.h"
#include "DataModelVocabulary.h"
#include "Dimension.h"
#include "FilterTicketTestSupport.h"
#include "OrdanComException.h"
#include "RecordedReports.h"
#include "XpsFilterPrintTicket.h"

// A named name space: the unity batch joins this file with others.
namespace xpsfilterprintticketttest {

using filterticket::StateOf;
using filterticket::TicketWithDevmode;
using recordedreports::CountReports;
namespace ps = PrintSchema;

constexpr HRESULT kNotFound = HRESULT_FROM_WIN32(ERROR_NOT_FOUND);

using filterticket::Settings;

// Settings that carry something unrelated, so that "model settings" exist.
Settings Some() { return Settings().Integer(DataModelIds::FEAT_MS_INTERNAL_DITHER_TYPE, 1); }

// Puts the psk prefix on both names. A test that needs an option without a prefix has to write out
// the XML.
std::string Feature(const std::string& name, const std::string& option) {
  return "<psf:Feature name=\"psk:" + name + "\"><psf:Option name=\"psk:" + option + "\"/></psf:Feature>";
}

// A ticket of the features and, unless null, a DEVMODE with the settings.
XmlRef<IXMLDOMDocument2> TicketOf(const std::string& features, const Settings* pSettings) {
  // Null settings give a ticket without a DEVMODE, so the object has no model settings at all.
  // That differs from settings in which one value is absent, and several getters answer the two
  // cases differently.
  if (pSettings == nullptr) return filtkittest::Load(filtkittest::Ticket(features, "vq"));
  return TicketWithDevmode(filterticket::DevmodeWithState(StateOf(pSettings->list)).bytes, features);
}

// A ticket object over one user default ticket.
struct OneTicket {
  // Declared before the ticket so that it is built first and destroyed last: the document outlives
  // the object that was initialized with it.
  XmlRef<IXMLDOMDocument2> dom;
  XpsFilterPrintTicket ticket;
  OneTicket(const std::string& features, const Settings* pSettings, EPrintTicketScope scope = kPTPageScope)
      : dom(TicketOf(features, pSettings)) {
    ticket.Initialize(scope, dom.get(), nullptr, nullptr, nullptr, nullptr, CXString(u"Printer"), nullptr);
  }
};

// Turns a thrown OrdanComException into its result code, with S_OK meaning that nothing was
// thrown. Exceptions of other types pass through and fail the test.
template <class F>
HRESULT ThrownBy(F f) {
  try {
    f();
  } catch (const OrdanComException& e) {
    return e.GetHresult();
  }
  return S_OK;
}

class XpsFilterPrintTicketTest : public recordedreports::RecordingTest {};

// An unrecognised option is not an error: the value becomes OneSided while the flag says found and
// the status is S_OK. Case matters too, so "twoSidedLongEdge" is treated as unknown.
TEST_F(XpsFilterPrintTicketTest, DuplexAndOrientationMatchTheirOptionNamesExactly) {
  const struct {
    const char* option;
    ps::JobDuplexAllDocumentsContiguously::EDuplexOption duplex;
  } duplexCases[] = {
      {"OneSided", ps::JobDuplexAllDocumentsContiguously::OneSided},
      {"TwoSidedLongEdge", ps::JobDuplexAllDocumentsContiguously::TwoSidedLongEdge},
      {"TwoSidedShortEdge", ps::JobDuplexAllDocumentsContiguously::TwoSidedShortEdge},
      {"twoSidedLongEdge", ps::JobDuplexAllDocumentsContiguously::OneSided},
      {"Unknown", ps::JobDuplexAllDocumentsContiguously::OneSided},
  };
  for (const auto& c : duplexCases) {
    SCOPED_TRACE(c.option);
    OneTicket t(Feature("JobDuplexAllDocumentsContiguously", c.option), nullptr);
    bool fFound = false;
    HRESULT hr = E_FAIL;
    EXPECT_EQ(t.ticket.GetDuplex(&fFound, &hr), c.duplex);
    EXPECT_TRUE(fFound);
    EXPECT_EQ(hr, S_OK);
  }
  const char* orientations[] = {"Landscape", "Portrait", "ReverseLandscape", "ReversePortrait"};
  for (int i = 0; i < 4; ++i) {
    OneTicket t(Feature("PageOrientation", orientations[i]), nullptr);
    // The array must keep the order of the enumeration, since the loop index is cast to it: index
    // 1, Portrait, has to be the value 1.
    EXPECT_EQ(t.ticket.GetOrientation(), static_cast<ps::PageOrientation::EOrientationOption>(i));
  }
}

TEST_F(XpsFilterPrintTicketTest, AMissingFeatureGivesTheDefaultAndIsThrownOnlyWithoutPointers) {
  OneTicket t("", nullptr);
  bool fFound = true;
  EXPECT_EQ(t.ticket.GetDuplex(&fFound), ps::JobDuplexAllDocumentsContiguously::OneSided);
  EXPECT_FALSE(fFound);
  HRESULT hr = S_OK;
  fFound = true;
  EXPECT_EQ(t.ticket.GetOrientation(&fFound, &hr), ps::PageOrientation::Portrait);
  EXPECT_FALSE(fFound);
  EXPECT_EQ(hr, S_FALSE);
  // The earlier reads with pointers did not settle the matter: the same object still throws here.
  // GetPageMediaSize behaves differently after a failed read.
  EXPECT_EQ(ThrownBy([&] { t.ticket.GetDuplex(); }), kNotFound);
  EXPECT_EQ(ThrownBy([&] { t.ticket.GetOrientation(); }), kNotFound);
  EXPECT_EQ(CountReports(u"*Throwing* OrdanComException: "), 2u);
  // Another failure is thrown with only the found flag.
  OneTicket broken("<psf:Feature name=\"psk:PageOrientation\"><psf:Option name=\"NoPrefix\"/></psf:Feature>", nullptr);
  // The flag can only express "not found", so a malformed option still throws when no status
  // pointer is given. With the status pointer, as in the next call, the default comes back with
  // E_FAIL.
  EXPECT_EQ(ThrownBy([&] { broken.ticket.GetOrientation(&fFound); }), E_FAIL);
  EXPECT_EQ(broken.ticket.GetOrientation(nullptr, &hr), ps::PageOrientation::Portrait);
  EXPECT_EQ(hr, E_FAIL);
}

TEST_F(XpsFilterPrintTicketTest, OrientationComesFromTheMostSpecificTicketThatHasIt) {
  XmlRef<IXMLDOMDocument2> def = TicketOf(Feature("PageOrientation", "ReversePortrait"), nullptr);
  XmlRef<IXMLDOMDocument2> job = TicketOf(Feature("PageOrientation", "Landscape"), nullptr);
  XmlRef<IXMLDOMDocument2> empty = TicketOf("", nullptr);
  XpsFilterPrintTicket ticket;
  // The document and page tickets are valid but lack the feature, so the search passes them and
  // reaches the job ticket.
  ticket.Initialize(kPTPageScope, def.get(), job.get(), empty.get(), empty.get(), nullptr, CXString(u"P"), nullptr);
  EXPECT_EQ(ticket.GetOrientation(), ps::PageOrientation::Landscape);
  ticket.Initialize(kPTPageScope, def.get(), empty.get(), empty.get(), empty.get(), nullptr, CXString(u"P"), nullptr);
  EXPECT_EQ(ticket.GetOrientation(), ps::PageOrientation::ReversePortrait);
}

TEST_F(XpsFilterPrintTicketTest, WithoutModelSettingsTheSettingsGettersGiveDefaultsAndSFalse) {
  OneTicket t(Feature("PageMediaSize", "ISOA4"), nullptr);
  bool fFound = false;
  HRESULT hr = S_OK;
  const ps::PageMediaSize::PageMediaSizeData& size = t.ticket.GetPageMediaSize(&fFound, &hr);
  EXPECT_EQ(hr, S_FALSE);
  EXPECT_TRUE(fFound);
  EXPECT_EQ(size.MediaSizeWidth, 215900);
  EXPECT_EQ(size.MediaSizeHeight, 279400);
  hr = S_OK;
  const ps::OutputPaperSize::OutputPaperSizeData& output = t.ticket.GetOutputPaperSize(&fFound, &hr);
  EXPECT_EQ(hr, S_FALSE);
  EXPECT_EQ(output.MediaSizeWidth, 215900);
  EXPECT_EQ(output.MediaSizeHeight, 279400);
  hr = S_OK;
  // Without model settings preview counts as on, whereas model settings that merely lack the value
  // give PrintPreviewOther.
  EXPECT_EQ(t.ticket.GetPrintPreview(&fFound, &hr), ps::PrintPreview::PrintPreviewOn);
  EXPECT_EQ(hr, S_FALSE);
  hr = S_OK;
  const ps::PageScaling::PageScalingData& scaling = t.ticket.GetPageScaling(&fFound, &hr);
  EXPECT_EQ(hr, S_FALSE);
  EXPECT_TRUE(fFound);
  EXPECT_EQ(scaling.ScaleWidth, 100);
  EXPECT_EQ(scaling.eScaleOffsetAlignment, 3);
  EXPECT_EQ(scaling.eScalingOption, 5);
  EXPECT_FALSE(scaling.bFitToPage);
}

// Names are looked up without regard to case, unlike the duplex options. Tabloid and 11x17 are the
// same sheet: 11 x 25400 = 279400 by 17 x 25400 = 431800. An unknown name gives the default size
// with S_OK.
TEST_F(XpsFilterPrintTicketTest, PageMediaSizeGoesThroughThePageSizeDictionary) {
  const Settings kSome = Some();
  const struct {
    const char* option;
    int32_t width, height;
  } cases[] = {
      {"ISOA4", 210000, 297000},
      {"northamericatabloid", 279400, 431800},
      {"NorthAmerica11x17", 279400, 431800},
      {"NoSuchSize", 215900, 279400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    OneTicket t(Feature("PageMediaSize", c.option), &kSome);
    HRESULT hr = E_FAIL;
    const ps::PageMediaSize::PageMediaSizeData& size = t.ticket.GetPageMediaSize(nullptr, &hr);
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(size.MediaSizeWidth, c.width);
    EXPECT_EQ(size.MediaSizeHeight, c.height);
  }
  OneTicket none("", &kSome);
  bool fFound = true;
  EXPECT_EQ(none.ticket.GetPageMediaSize(&fFound).MediaSizeWidth, 215900);
  EXPECT_FALSE(fFound);
  EXPECT_EQ(ThrownBy([&] { none.ticket.GetPageMediaSize(); }), S_OK) << "the failed read was cached";
  // A new object is needed to see the exception, because a first read with a pointer has already
  // cached the default in the other one.
  OneTicket again("", &kSome);
  EXPECT_EQ(ThrownBy([&] { again.ticket.GetPageMediaSize(); }), kNotFound);
}

TEST_F(XpsFilterPrintTicketTest, PageScalingReadsFitScaleAnchorRotationAndMirror) {
  const struct {
    const char* name;
    // Each case starts from Some(), so model settings exist. With the anchor unset the alignment
    // is then 7, not the 3 that applies when there are no model settings.
    Settings settings;
    // One number covers width and height, since scaling is uniform: a fit-to value of 80 sets both
    // to 80, and 100 applies when it is absent.
    int32_t scale, alignment;
    // The manual scale option turns fitting on, but honouring the output size can turn it off
    // again: that happens when the effective media size is missing or mixed sizes. With a definite
    // size, as in the last case, fitting stays on.
    bool fit;
    // 5600 and 5190 are the results when the settings are absent. Only the "bottom" case sets
    // both, giving 5601 and 5191.
    LONG rotation, mirror;
  } cases[] = {
      {"anchor unset", Some(), 100, 7, false, 5600, 5190},
      {"centre",
       Some()
           .Option(DataModelIds::FEAT_ANCHOR_POINT, DataModelIds::VAL_ANCHOR_POINT_CENTER)
           .Integer(DataModelIds::FEAT_SCALING_FIT_TO, 80),
       80, 3, false, 5600, 5190},
      {"top right, fit",
       Some()
           .Option(DataModelIds::FEAT_ANCHOR_POINT, DataModelIds::VAL_ANCHOR_POINT_TOP_RIGHT)
           .Option(DataModelIds::FEAT_FIT_FORCE_TO_PAGE, DataModelIds::VAL_FIT_FORCE_TO_PAGE_MANUAL_SCALE),
       100, 8, true, 5600, 5190},
      {"bottom",
       Some()
           .Option(DataModelIds::FEAT_ANCHOR_POINT, DataModelIds::VAL_ANCHOR_POINT_BOTTOM)
           .Option(DataModelIds::FEAT_KVND_PAGE_ROTATION, DataModelIds::VAL_KVND_PAGE_ROTATION_ROTATE_90)
           .Option(DataModelIds::FEAT_XPS_MIRRORED_IMAGE, DataModelIds::VAL_MS_PS_MIRRORED_IMAGE_ON),
       100, 0, false, 5601, 5191},
      {"fit, output size honoured but unspecified",
       Some()
           .Option(DataModelIds::FEAT_FIT_FORCE_TO_PAGE, DataModelIds::VAL_FIT_FORCE_TO_PAGE_MANUAL_SCALE)
           .Option(DataModelIds::FEAT_HONOR_OUTPUT_SIZE, DataModelIds::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_TRUE)
           .Collection(DataModelIds::FEAT_EFFECTIVE_COL, Settings().Collection(210, Settings())),
       100, 7, false, 5600, 5190},
      {"fit, output size honoured as mixed sizes",
       Some()
           .Option(DataModelIds::FEAT_FIT_FORCE_TO_PAGE, DataModelIds::VAL_FIT_FORCE_TO_PAGE_MANUAL_SCALE)
           .Option(DataModelIds::FEAT_HONOR_OUTPUT_SIZE, DataModelIds::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_TRUE)
           .Collection(DataModelIds::FEAT_EFFECTIVE_COL,
                       Settings().Collection(210, Settings().Option(DataModelIds::FEAT_MEDIA_SIZE_OPTION,
                                                                    DataModelIds::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES))),
       100, 7, false, 5600, 5190},
      {"fit, output size honoured as A4",
       Some()
           .Option(DataModelIds::FEAT_FIT_FORCE_TO_PAGE, DataModelIds::VAL_FIT_FORCE_TO_PAGE_MANUAL_SCALE)
           .Option(DataModelIds::FEAT_HONOR_OUTPUT_SIZE, DataModelIds::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_TRUE)
           .Collection(DataModelIds::FEAT_EFFECTIVE_COL,
                       Settings().Collection(210, Settings().Option(DataModelIds::FEAT_MEDIA_SIZE_OPTION,
                                                                    DataModelIds::VAL_MEDIA_SIZE_OPTION_EXECUTIVE))),
       100, 7, true, 5600, 5190},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OneTicket t("", &c.settings);
    bool fFound = false;
    const ps::PageScaling::PageScalingData& s = t.ticket.GetPageScaling(&fFound);
    EXPECT_TRUE(fFound);
    EXPECT_EQ(s.eScalingOption, 5);
    EXPECT_EQ(s.ScaleWidth, c.scale);
    EXPECT_EQ(s.ScaleHeight, c.scale);
    EXPECT_EQ(s.eScaleOffsetAlignment, c.alignment);
    EXPECT_EQ(s.bFitToPage, c.fit);
    EXPECT_EQ(s.ePageRotation, c.rotation);
    EXPECT_EQ(s.eMirrorImage, c.mirror);
  }
}

TEST_F(XpsFilterPrintTicketTest, BookletBindingAndNUp) {
  const struct {
    const char* name;
    Settings settings;
    // Binding is 13 unless the booklet setting is true, so a fold order alone has no effect.
    // Gutter lengths go from micrometres to 1/96 inch, rounded to the nearest: 25400 gives 96, and
    // 133 x 96 / 25400 = 0.503 gives 1. Creep is scaled ten times higher, so 2540 gives 96 as
    // well.
    int32_t binding, gutter, creep, pages;
  } cases[] = {
      {"nothing", Some(), 13, 0, 0, 1},
      {"booklet, no order", Some().Boolean(DataModelIds::FEAT_BOOKLET, true), 2, 0, 0, 1},
      {"booklet, right-hand fold",
       Some()
           .Boolean(DataModelIds::FEAT_BOOKLET, true)
           .Option(DataModelIds::FEAT_BOOKLET_IMAGE_ORDER, DataModelIds::VAL_BOOKLET_IMAGE_ORDER_RIGHT_HAND_FOLD),
       3, 0, 0, 1},
      {"booklet off, right-hand fold",
       Some()
           .Boolean(DataModelIds::FEAT_BOOKLET, false)
           .Option(DataModelIds::FEAT_BOOKLET_IMAGE_ORDER, DataModelIds::VAL_BOOKLET_IMAGE_ORDER_RIGHT_HAND_FOLD),
       13, 0, 0, 1},
      {"an inch of gutter, a tenth of creep",
       Some()
           .Integer(DataModelIds::FEAT_BOOKLET_GUTTER_DIMENSION_X, 25400)
           .Integer(DataModelIds::FEAT_BOOKLET_GUTTER_CREEP_X, 2540),
       13, 96, 96, 1},
      {"over half a unit rounds up", Some().Integer(DataModelIds::FEAT_BOOKLET_GUTTER_DIMENSION_X, 133),
       13, 1, 0, 1},
      {"2-up", Some().Option(DataModelIds::FEAT_PAGE_LAYOUT, DataModelIds::VAL_PAGE_LAYOUT_2_UP), 13, 0, 0, 2},
      {"6-up", Some().Option(DataModelIds::FEAT_PAGE_LAYOUT, DataModelIds::VAL_PAGE_LAYOUT_6_UP), 13, 0, 0, 6},
      {"16-up", Some().Option(DataModelIds::FEAT_PAGE_LAYOUT, DataModelIds::VAL_PAGE_LAYOUT_16_UP), 13, 0, 0, 16},
      {"another layout", Some().Option(DataModelIds::FEAT_PAGE_LAYOUT, 7246), 13, 0, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OneTicket t("", &c.settings);
    HRESULT hr = E_FAIL;
    const ps::Binding::BindingData& b = t.ticket.GetBookletBinding(nullptr, &hr);
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(b.eBindingOption, c.binding);
    EXPECT_EQ(b.GutterWidth, c.gutter);
    EXPECT_EQ(b.Creep, c.creep);
    // Called without pointers, so a failure would throw. An absent or unknown layout, such as
    // 7246, simply means one page per sheet.
    const ps::NUp::NUpData& n = t.ticket.GetNUp();
    EXPECT_EQ(n.PagesPerSheet, c.pages);
    EXPECT_EQ(n.ePageLayoutOutlines, 7611);
    EXPECT_EQ(n.eMargins, 8010);
  }
}

TEST_F(XpsFilterPrintTicketTest, OutputPaperSizeIsTheHonouredOutputSizeOrThePageMediaSize) {
  // The option names A5 while the dimensions are 297 by 420 mm. The mismatch is what the test
  // needs: the expected size proves that the dimensions are used and not the option's name.
  const Settings kA3Output =
      Some()
          .Option(DataModelIds::FEAT_HONOR_OUTPUT_SIZE, DataModelIds::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_TRUE)
          .Collection(
              DataModelIds::FEAT_EFFECTIVE_COL,
              Settings().Collection(
                  210, Settings()
                           .Option(DataModelIds::FEAT_MEDIA_SIZE_OPTION, DataModelIds::VAL_MEDIA_SIZE_OPTION_ISO_A5)
                           .Collection(164, Settings()
                                                .Length(DataModelIds::FEAT_X_DIMENSION, 297000)
                                                .Length(DataModelIds::FEAT_Y_DIMENSION, 420000))));
  const Settings kUnspecified =
      Some()
          .Option(DataModelIds::FEAT_HONOR_OUTPUT_SIZE, DataModelIds::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_TRUE)
          .Collection(DataModelIds::FEAT_EFFECTIVE_COL,
                      Settings().Collection(210, Settings().Option(DataModelIds::FEAT_MEDIA_SIZE_OPTION,
                                                                   DataModelIds::VAL_UNSPECIFIED)));
  // The width of 1 is a tracer: it would appear in the result if the collection were read although
  // the output size is not to be honoured.
  const Settings kNotHonoured =
      Some()
          .Option(DataModelIds::FEAT_HONOR_OUTPUT_SIZE, DataModelIds::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_FALSE)
          .Collection(
              DataModelIds::FEAT_EFFECTIVE_COL,
              Settings().Collection(
                  210, Settings()
                           .Option(DataModelIds::FEAT_MEDIA_SIZE_OPTION, DataModelIds::VAL_MEDIA_SIZE_OPTION_ISO_A5)
                           .Collection(164, Settings().Length(DataModelIds::FEAT_X_DIMENSION, 1))));
  const struct {
    const char* name;
    const Settings* settings;
    int32_t width, height;
    LONG option;
    bool fromOutput;
  } cases[] = {
      {"honoured", &kA3Output, 297000, 420000, 6437, true},
      {"honoured but unspecified", &kUnspecified, 210000, 297000, 5001, false},
      {"not honoured", &kNotHonoured, 210000, 297000, 5001, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The ticket's A4 size, 210000 by 297000, is the fallback whenever the output size is not
    // taken, and bFromOutputSize tells the two sources apart.
    OneTicket t(Feature("PageMediaSize", "ISOA4"), c.settings);
    HRESULT hr = E_FAIL;
    const ps::OutputPaperSize::OutputPaperSizeData& o = t.ticket.GetOutputPaperSize(nullptr, &hr);
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(o.MediaSizeWidth, c.width);
    EXPECT_EQ(o.MediaSizeHeight, c.height);
    EXPECT_EQ(o.eMediaSizeOption, c.option);
    EXPECT_EQ(o.bFromOutputSize, c.fromOutput);
  }
  // The page media size's status passes through: its missing feature as S_FALSE.
  OneTicket noSize("", &kUnspecified);
  HRESULT hr = S_OK;
  // The output size is unspecified and the ticket names no media size, so both sources are
  // missing. The default width is returned with S_FALSE and no exception.
  EXPECT_EQ(noSize.ticket.GetOutputPaperSize(nullptr, &hr).MediaSizeWidth, 215900);
  EXPECT_EQ(hr, S_FALSE);
}

TEST_F(XpsFilterPrintTicketTest, PrintPreviewIsOnOnlyForItsValue) {
  const Settings kOn = Some().Option(DataModelIds::FEAT_PRINTPREVIEW,
                                     DataModelIds::VAL_PRINTPREVIEW_ON),
                 kOff = Some().Option(DataModelIds::FEAT_PRINTPREVIEW,
                                      DataModelIds::VAL_PRINTPREVIEW_OFF),
                 kAbsent = Some();
  OneTicket on("", &kOn), off("", &kOff), absent("", &kAbsent);
  EXPECT_EQ(on.ticket.GetPrintPreview(), ps::PrintPreview::PrintPreviewOn);
  EXPECT_EQ(off.ticket.GetPrintPreview(), ps::PrintPreview::PrintPreviewOther);
  // An absent value is read without pointers and does not throw, so it counts as an ordinary "not
  // on".
  EXPECT_EQ(absent.ticket.GetPrintPreview(), ps::PrintPreview::PrintPreviewOther);
}

TEST_F(XpsFilterPrintTicketTest, CachesHoldUntilInitializeAndAreIndependent) {
  // This ticket has no model settings and the second one has them, so the N-up value must change
  // from 1 to 2 when the object is initialized again.
  XmlRef<IXMLDOMDocument2> first = TicketOf(Feature("PageOrientation", "Landscape"), nullptr);
  const Settings kTwoUp = Some().Option(DataModelIds::FEAT_PAGE_LAYOUT, DataModelIds::VAL_PAGE_LAYOUT_2_UP);
  XmlRef<IXMLDOMDocument2> second = TicketOf(Feature("PageOrientation", "ReverseLandscape"), &kTwoUp);
  XpsFilterPrintTicket ticket;
  auto init = [&](IXMLDOMDocument2* dom) {
    ticket.Initialize(kPTJobScope, dom, nullptr, nullptr, nullptr, nullptr, CXString(u"P"), nullptr);
  };
  init(first.get());
  EXPECT_EQ(ticket.GetOrientation(), ps::PageOrientation::Landscape);
  EXPECT_EQ(ticket.GetNUp().PagesPerSheet, 1);
  // The documents change under the object: cached values stay...
  PrintTicketXmlDocument(first.get()).DeleteProperty(CComBSTR(u"unused"));
  XmlRef<IXMLDOMNode> option;
  // local-name() matches the element whatever its prefix, so no namespaces need to be declared for
  // the query. The first match is the only option in this ticket.
  ASSERT_EQ(S_OK, first->selectSingleNode(u"//*[local-name()='Option']/@name", option));
  // Edits the document that the ticket object was given. The old value that follows therefore
  // comes from the cache, and the new one after Initialize shows that the object reads this same
  // document.
  option->put_text(u"psk:ReversePortrait");
  EXPECT_EQ(ticket.GetOrientation(), ps::PageOrientation::Landscape) << "cached";
  // ...until the next Initialize, even with the same documents.
  init(first.get());
  EXPECT_EQ(ticket.GetOrientation(), ps::PageOrientation::ReversePortrait);
  // Reading one setting marks no other as read.
  init(second.get());
  EXPECT_EQ(ticket.GetNUp().PagesPerSheet, 2);
  // N-up is read first on purpose. With one cache mark for all settings, that read would leave the
  // orientation at the stale ReversePortrait.
  EXPECT_EQ(ticket.GetOrientation(), ps::PageOrientation::ReverseLandscape);
}

// Using a getter too early is reported but does no harm: the caller gets the default value. For
// the orientation the flag is false, and for the preview the status is S_FALSE.
TEST_F(XpsFilterPrintTicketTest, GettersBeforeAnyTicketReportACodingError) {
  XpsFilterPrintTicket ticket;
  bool fFound = true;
  EXPECT_EQ(ticket.GetOrientation(&fFound), ps::PageOrientation::Portrait);
  EXPECT_FALSE(fFound);
  EXPECT_EQ(CountReports(u"Coding error - Attempted to read Orientation before a PrintTicket has been loaded."), 1u);
  HRESULT hr = S_OK;
  EXPECT_EQ(ticket.GetPrintPreview(nullptr, &hr), ps::PrintPreview::PrintPreviewOn);
  EXPECT_EQ(hr, S_FALSE);
  EXPECT_EQ(CountReports(u"Coding error - Attempted to read Print Preview setting before a PrintTicket has been loaded."),
            1u);
  // Called without pointers and still not expected to throw.
  ticket.GetNUp();
  // Each of the three getters called above, orientation, preview and N-up, adds one report of the
  // failed condition.
  EXPECT_EQ(CountReports(u"m_PtChangeCounter.IsInitialized()"), 3u);
}

}  // namespace xpsfilterprintticketttest
