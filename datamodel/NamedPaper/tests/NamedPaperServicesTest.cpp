// The named paper services on a whole model: the stock-file paths, the
// user stock file they write, and the editing operations on the lists the
// store holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "DataModelVocabulary.h"
#include "DvcfTranslator.h"
#include "NamedPaperModelRig.h"
#include "PeerProgram.h"
#include "SelectedNamedPaperItems.h"
#include "XmllintJudge.h"

using namespace namedpapermodeltests;
using recordedreports::CountReports;
using recordedreports::Str;

namespace {

// Opens the file in binary so the text comes back byte for byte, which the round trip below needs
// when it writes the same bytes out again. A file that cannot be opened yields an empty string
// rather than an error, so a failure message built from it may be blank.
std::string ReadNamedPaperHostFile(const std::string& ksPath) {
  std::ifstream oFile(ksPath, std::ios::binary);
  std::stringstream oText;
  oText << oFile.rdbuf();
  return oText.str();
}

}  // namespace

TEST_F(NamedPaperServicesTest, ThePrinterStockFileIsNamedAfterTheAddressWhenTheAddressCanNameAFile) {
  const struct {
    const char* pszCase;
    std::u16string strAddress;
    std::u16string strPrinterFile;  // empty: no printer stock file
    bool fReported;
  } kaCases[] = {
      {"no address", u"", u"", false},
      {"dotted", u"10.1.2.3", u"OdqPrinterStocks_10_1_2_3.qvc", false},
      {"colons only", u"fe80::1", u"OdqPrinterStocks_fe80__1.qvc", false},
      {"host name", u"printer-7.example", u"OdqPrinterStocks_printer-7_example.qvc", false},
      // Dots and colons: the dots are replaced, the colons stay and cannot
      // be part of a file name.
      {"dots and colons", u"::ffff:10.1.2.3", u"", true},
      {"backslash", u"..\\..\\Startup\\x", u"", true},
      {"slash", u"a/b", u"", true},
      {"drive", u"C:\\x", u"", true},
      {"blank", u"10.1.2.3 ", u"", true},
  };
  // One model serves the whole table, so InitializePaths runs again and again on the same
  // services. The "dots and colons" row follows "host name", and its empty result therefore also
  // shows that a refused address clears the printer path set before it.
  Model();
  const CXString kcsFolder = StockFolder();
  for (const auto& kr : kaCases) {
    SCOPED_TRACE(kr.pszCase);
    // The reports add up across calls. Without this, the count of 1 expected for a refused address
    // would grow from row to row.
    recordedreports::ClearReports();
    SetAddress(kr.strAddress);
    Access::InitializePaths(Paper());
    const std::u16string kstrFolder = Str(kcsFolder);
    // With no printer file the path must be wholly empty. The folder alone would look like a
    // usable path to a caller that tests for emptiness.
    EXPECT_EQ(Str(Paper().GetPrinterStocksPath()), kr.strPrinterFile.empty() ? u"" : kstrFolder + u"\\" + kr.strPrinterFile);
    // The user file is named without the address, so this path must come out the same in every
    // row, the refused addresses included.
    EXPECT_EQ(Str(Paper().GetUserStocksPath()), kstrFolder + u"\\OdqUserStocks.qvc");
    EXPECT_EQ(CountReports(u"cannot be part of a file name"), kr.fReported ? 1u : 0u);
  }
  EXPECT_TRUE(std::filesystem::is_directory(Host(kcsFolder)));
  // The 6 is the length of the expected tail, one backslash and five letters. A folder text
  // shorter than that would wrap the unsigned subtraction and make substr throw instead of failing
  // the comparison.
  EXPECT_EQ(Str(kcsFolder).substr(Str(kcsFolder).size() - 6), u"\\Ordan");
}


namespace {

class NamedPaperStockFileTest : public NamedPaperServicesTest {
 protected:
  // A model showing the user list beta, Alpha, gamma (in store order) beside
  // the printer's Plain, with its stock-file paths.
  NamedPaperServices& UserPapersShown() {
    // The entries go in and the user list is chosen before Paper() is asked for here, because the
    // services build the shown list's object while they are being made. InitializePaths comes
    // last, as it needs the services and works from the address set above.
    Model();
    SetAddress(u"10.1.2.3");
    AddEntries(true, {u"beta", u"Alpha", u"gamma"});
    AddEntries(false, {u"Plain"});
    ShowUserListFromTheStart();
    Access::InitializePaths(Paper());
    return Paper();
  }
  // Turns the model's stock path into one the host's file functions can open. It reads the path
  // anew on each call, so it is of use only after InitializePaths has run on the current model.
  std::string UserFile() { return Host(Paper().GetUserStocksPath()); }
};

}  // namespace

// Follows the changed flag through a full cycle: an export with the flag down writes nothing,
// deleting a user paper raises it, the export writes the file and lowers it, and the next export
// is idle again. The written text is then read into a second model to show that it holds exactly
// the remaining user papers.
TEST_F(NamedPaperStockFileTest, TheUserFileIsWrittenAfterAChangeOnlyAndReadsBackAsTheUserList) {
  NamedPaperServices& ro = UserPapersShown();
  // The services hand the list out as const, while FindByName gives back an item that can be
  // passed on for editing. The cast bridges the two without copying the list, so the items found
  // are the services' own.
  NamedPaperItemList& roList = const_cast<NamedPaperItemList&>(ro.GetNamedPaperItemList());
  ASSERT_EQ(ListNames(roList), (std::vector<std::u16string>{u"Alpha", u"beta", u"gamma"}));
  // Clears the ground for the existence checks below. Removing a file that is not there returns
  // false and does not throw, so no test for it is needed first.
  std::filesystem::remove(UserFile());

  ro.ExportUserPaperChanges();
  EXPECT_FALSE(std::filesystem::exists(UserFile()));
  // A paper of the other list is no change of the user list.
  const NamedPaperItem koPrinterPaper(CurrentStore(), 0, false);
  ro.DeleteItem(&koPrinterPaper);
  // The printer's paper is also left in the store. DeleteItem acts on user papers, and a paper of
  // the printer's list passes through it without any effect.
  EXPECT_EQ(StoredNames(false), std::vector<std::u16string>{u"Plain"});
  ro.ExportUserPaperChanges();
  EXPECT_FALSE(std::filesystem::exists(UserFile()));

  // Alpha is second in the store and first in the list, so removing it by its list position would
  // take beta instead. The names read back at the end, beta and gamma, show that the right entry
  // went.
  ro.DeleteItem(FindByName(roList, u"Alpha"));
  EXPECT_TRUE(Access::UserPapersChanged(ro));
  ro.ExportUserPaperChanges();
  EXPECT_FALSE(Access::UserPapersChanged(ro));
  ASSERT_TRUE(std::filesystem::exists(UserFile()));
  if (!ordantest::ProgramExists("/usr/bin/xmllint")) ORDAN_PEER_MISSING("xmllint (libxml2-utils)");
  EXPECT_EQ(ordantest::RunXmllint(UserFile()), 0) << ReadNamedPaperHostFile(UserFile());
  // The text is kept because the file itself is removed below to detect a second write. It is put
  // back from this copy before the other model reads it.
  const std::string ksWritten = ReadNamedPaperHostFile(UserFile());
  EXPECT_EQ(ksWritten.find("Plain"), std::string::npos) << ksWritten;

  // Written once: nothing changed since.
  std::filesystem::remove(UserFile());
  // With the file gone, a repeated write would make it appear again. Its absence is the proof that
  // the successful export lowered the flag.
  ro.ExportUserPaperChanges();
  EXPECT_FALSE(std::filesystem::exists(UserFile()));
  // The stream is a temporary that closes at the end of this statement, so the bytes are flushed
  // before the import opens the file. A named stream would still be open at that point.
  std::ofstream(UserFile(), std::ios::binary) << ksWritten;

  // Another model reads it through its own user-stocks translator.
  Model();
  Access::InitializePaths(Paper());
  Paper().GetUserStocksTranslator()->ImportFile(Paper().GetUserStocksPath(),
                                                 AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                                                 AttributeTranslator::E_ACTION_REPLACE);
  // The second model starts without papers, so these names can come from the file alone. They keep
  // the store order beta, gamma, not an order sorted for display.
  EXPECT_EQ(StoredNames(true), (std::vector<std::u16string>{u"beta", u"gamma"}));
  EXPECT_TRUE(StoredNames(false).empty());
}

TEST_F(NamedPaperStockFileTest, AWriteThatFailsIsReportedAndTriedAgainAtTheNextExport) {
  NamedPaperServices& ro = UserPapersShown();
  NamedPaperItemList& roList = const_cast<NamedPaperItemList&>(ro.GetNamedPaperItemList());
  ro.DeleteItem(FindByName(roList, u"gamma"));
  std::filesystem::remove(UserFile());
  // A directory under the file's own name makes the write fail, since a directory cannot be opened
  // as a file for writing. It is empty, so the plain remove further down is enough to clear it
  // again.
  std::filesystem::create_directory(UserFile());
  recordedreports::ClearReports();
  ro.ExportUserPaperChanges();
  EXPECT_EQ(CountReports(u"NamedPaperServices::ExportUserPaperChanges() encountered an exception, likely due to "
                         u"registry access issues.  This will be caught, but the functionality may fail"),
            1u);
  // The flag stays up after a failed write, and that is what makes the next export try again. Were
  // it lowered before the write had succeeded, the deletion of gamma would never reach the file.
  EXPECT_TRUE(Access::UserPapersChanged(ro));
  std::filesystem::remove(UserFile());
  ro.ExportUserPaperChanges();
  EXPECT_FALSE(Access::UserPapersChanged(ro));
  // Asks for a regular file and not for mere existence, because a directory left over from the
  // first half would pass the weaker check.
  ASSERT_TRUE(std::filesystem::is_regular_file(UserFile()));
  if (!ordantest::ProgramExists("/usr/bin/xmllint")) ORDAN_PEER_MISSING("xmllint (libxml2-utils)");
  EXPECT_EQ(ordantest::RunXmllint(UserFile()), 0) << ReadNamedPaperHostFile(UserFile());
}

namespace {

class NamedPaperEditingTest : public NamedPaperServicesTest {
 protected:
  // The user list delta, beta, Alpha, gamma in store order (so that list
  // order and store order differ), shown and read, beside the printer's
  // Plain.
  NamedPaperItemList& UserListShown() {
    Model();
    // The entries are numbered from 0 in this order: delta 0, beta 1, Alpha 2, gamma 3. The shown
    // list sorts them as Alpha, beta, delta, gamma. Tests below name beta as Entry(true, 1) and
    // expect a new paper at entry 4, so a change here must be carried into them.
    AddEntries(true, {u"delta", u"beta", u"Alpha", u"gamma"});
    AddEntries(false, {u"Plain"});
    ShowUserListFromTheStart();
    return const_cast<NamedPaperItemList&>(Paper().GetNamedPaperItemList());
  }
  // Leaves the user list without an object: its two entries are in the store, but nothing has
  // asked for the list. The tests on missing or late-built user lists rest on this. The entries
  // are delta 0 and beta 1 for the user, Plain 0 and Glossy 1 for the printer.
  NamedPaperItemList& PrinterListShown() {
    Model();
    AddEntries(true, {u"delta", u"beta"});
    AddEntries(false, {u"Plain", u"Glossy"});
    return const_cast<NamedPaperItemList&>(Paper().GetNamedPaperItemList());
  }
};

}  // namespace

// Removing an entry moves the later ones down, so the rows aim at index slips. Taking delta (0)
// first would move gamma from 3 to 2. Deleting entry 2 twice for a doubled Alpha would take gamma
// as well. Using Plain's index 0 on the user list would take delta.
TEST_F(NamedPaperEditingTest, DeletingUserPapersKeepsEveryOtherPaperOnItsOwnEntry) {
  const struct {
    const char* pszCase;
    std::vector<std::u16string> vSelected;  // "Plain": the printer's paper
    std::vector<std::u16string> vStored;
    bool fChanged;
  } kaCases[] = {
      {"one", {u"beta"}, {u"delta", u"Alpha", u"gamma"}, true},
      {"two, out of store order", {u"gamma", u"delta"}, {u"beta", u"Alpha"}, true},
      {"the same twice", {u"Alpha", u"Alpha"}, {u"delta", u"beta", u"gamma"}, true},
      {"with the printer's", {u"Plain", u"beta"}, {u"delta", u"Alpha", u"gamma"}, true},
      {"only the printer's", {u"Plain"}, {u"delta", u"beta", u"Alpha", u"gamma"}, false},
      {"none", {}, {u"delta", u"beta", u"Alpha", u"gamma"}, false},
  };
  for (const auto& kr : kaCases) {
    SCOPED_TRACE(kr.pszCase);
    NamedPaperItemList& roList = UserListShown();
    // The printer's list is not the shown one, so its paper is made straight from the store entry
    // instead of being looked up. One object serves the whole row, and it must outlive the
    // selection that points to it.
    const NamedPaperItem koPrinterPaper(CurrentStore(), 0, false);
    SelectedNamedPaperItems oSelection;
    for (const std::u16string& krstr : kr.vSelected)
      oSelection.AddSelectedItem(krstr == u"Plain" ? const_cast<NamedPaperItem*>(&koPrinterPaper)
                                                   : FindByName(roList, krstr));
    Paper().DeleteItems(oSelection);
    EXPECT_EQ(StoredNames(true), kr.vStored);
    EXPECT_EQ(StoredNames(false), std::vector<std::u16string>{u"Plain"});
    // The list object held from before the deletion must shrink along with the store. It is looked
    // at directly, without going through the services, which could read the list again first and
    // hide a mismatch.
    EXPECT_EQ(roList.GetSize(), kr.vStored.size());
    ExpectItemsOnTheirOwnEntries(roList);
    EXPECT_EQ(Access::UserPapersChanged(Paper()), kr.fChanged);
    // A real deletion also leaves the list due for reading, even though its items were already
    // corrected. A selection without a user paper must raise neither flag.
    EXPECT_EQ(Access::ListStale(Paper()), kr.fChanged);
  }
}

TEST_F(NamedPaperEditingTest, AnAddedOrEditedUserPaperTakesItsPlaceInNameOrderOnItsOwnEntry) {
  {
    SCOPED_TRACE("added");
    NamedPaperItemList& roList = UserListShown();
    Paper().AddNamedPaper(NamedPaperItem::CreateNewItem(CurrentStore(), Name(u"bravo")));
    EXPECT_EQ(ListNames(roList), (std::vector<std::u16string>{u"Alpha", u"beta", u"bravo", u"delta", u"gamma"}));
    ExpectItemsOnTheirOwnEntries(roList);
    EXPECT_TRUE(Access::UserPapersChanged(Paper()));
  }
  {
    SCOPED_TRACE("edited");
    NamedPaperItemList& roList = UserListShown();
    SelectedNamedPaperItems oSelection;
    oSelection.AddSelectedItem(FindByName(roList, u"beta"));
    // This way of editing replaces the paper: beta's entry goes and zulu stands at the end of the
    // store, at entry 3 after Alpha and gamma have moved down. SaveNewEditNamedPaper, tested
    // further below, instead writes into the entry the paper already has.
    Paper().EditAndCreateNamedPaper(oSelection, Name(u"zulu"),
                                    NamedPaperItem::CreateNewItem(CurrentStore(), ValueId(DM::VAL_UNSPECIFIED)));
    EXPECT_EQ(StoredNames(true), (std::vector<std::u16string>{u"delta", u"Alpha", u"gamma", u"zulu"}));
    EXPECT_EQ(ListNames(roList), (std::vector<std::u16string>{u"Alpha", u"delta", u"gamma", u"zulu"}));
    ExpectItemsOnTheirOwnEntries(roList);
    EXPECT_TRUE(Access::UserPapersChanged(Paper()));
  }
}

TEST_F(NamedPaperEditingTest, WithoutAUserListObjectTheEditsAreReportedAndChangeNothing) {
  const struct {
    const char* pszCase;
    std::function<void(NamedPaperServices&, NamedPaperItem&)> fnEdit;
    const char16_t* pszReport;
  } kaCases[] = {
      {"delete", [](NamedPaperServices& ro, NamedPaperItem& roPaper) { ro.DeleteItem(&roPaper); },
       u"DeleteItems was called, but the User Papers list hasn't yet been created"},
      {"add", [](NamedPaperServices& ro, NamedPaperItem& roPaper) {
         // The callee takes ownership through the unique pointer, while roPaper is a local of the
         // test. Passing a copy keeps the local from being deleted twice.
         ro.AddNamedPaper(OdqUniquePtr<NamedPaperItem>(new NamedPaperItem(roPaper)));
       },
       u"AddNamedPaper was called, but the User Papers list hasn't yet been created"},
      {"edit",
       [](NamedPaperServices& ro, NamedPaperItem& roPaper) {
         SelectedNamedPaperItems oSelection;
         oSelection.AddSelectedItem(&roPaper);
         ro.EditAndCreateNamedPaper(oSelection, roPaper.GetName(),
                                    OdqUniquePtr<NamedPaperItem>(new NamedPaperItem(roPaper)));
       },
       u"NamedPaperServices::EditAndCreateNamedPaper was called, but the User Papers list hasn't yet been created"},
      {"save new", [](NamedPaperServices& ro, NamedPaperItem&) { ro.SaveNewEditNamedPaper(nullptr); },
       u"SaveNewEditNamedPaper was called, but the User Papers list hasn't yet been created"},
  };
  for (const auto& kr : kaCases) {
    SCOPED_TRACE(kr.pszCase);
    PrinterListShown();
    // Entry 1 is beta, a paper that really exists. An edit that went ahead despite the missing
    // list object would therefore show up in the stored names.
    NamedPaperItem oUserPaper(CurrentStore(), 1, true);
    recordedreports::ClearReports();
    kr.fnEdit(Paper(), oUserPaper);
    EXPECT_EQ(CountReports(kr.pszReport), 1u);
    EXPECT_EQ(StoredNames(true), (std::vector<std::u16string>{u"delta", u"beta"}));
    EXPECT_EQ(StoredNames(false), (std::vector<std::u16string>{u"Plain", u"Glossy"}));
    EXPECT_FALSE(Access::UserPapersChanged(Paper()));
  }
}

TEST_F(NamedPaperEditingTest, DeletingAllEmptiesTheShownList) {
  // The printer's list is the one shown, so it is the one DeleteAllItems empties. The user entries
  // delta and beta must survive, and asking the services for the list again must not bring Plain
  // or Glossy back.
  NamedPaperItemList& roList = PrinterListShown();
  Paper().DeleteAllItems();
  EXPECT_TRUE(roList.IsEmpty());
  EXPECT_TRUE(StoredNames(false).empty());
  EXPECT_EQ(StoredNames(true), (std::vector<std::u16string>{u"delta", u"beta"}));
  EXPECT_TRUE(Access::UserPapersChanged(Paper()));
  EXPECT_TRUE(Paper().GetNamedPaperItemList().IsEmpty());
}

TEST_F(NamedPaperEditingTest, ATemporaryPaperIsANewUnnamedUserEntryNotUsedByName) {
  for (bool fFromSelection : {false, true}) {
    SCOPED_TRACE(fFromSelection ? "copy of the selected" : "empty");
    NamedPaperItemList& roPrinterList = PrinterListShown();
    const SettingIdentifier koType(Entry(false, 1), DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE);
    // Gives Glossy a media type, because the name cannot tell the two rows apart: the temporary
    // paper is unnamed either way. The type is what shows whether the selected paper was copied or
    // an empty one was made.
    SetOption(koType, ValueId(DataModelIds::VAL_MEDIA_TYPE_TRANSPARENCY));
    SelectedNamedPaperItems oSelection;
    if (fFromSelection) oSelection.AddSelectedItem(FindByName(roPrinterList, u"Glossy"));
    const OdqUniquePtr<NamedPaperItem> kapo = Paper().CreateTemporaryNamedPaperItem(oSelection);
    ASSERT_TRUE(kapo);
    // The user list holds entries 0 and 1, so the new paper lands at 2. It goes to the user list
    // even when the paper copied is the printer's.
    EXPECT_EQ(kapo->GetFeatureIdWithContext(), Entry(true, 2));
    EXPECT_EQ(kapo->GetName().GetValueEnum(), DM::VAL_UNSPECIFIED);
    EXPECT_EQ(StoredNames(true), (std::vector<std::u16string>{u"delta", u"beta", u""}));
    // Starts as true so that the false expected below must have come from the store and cannot be
    // the variable's starting value.
    bool fByName = true;
    EXPECT_EQ(CurrentStore().GetBooleanValue(
                  SettingIdentifier(Entry(true, 2), DM::FEAT_USE_MEDIA_BY_NAME), fByName),
              Settings::SSET_SPECIFIED);
    EXPECT_FALSE(fByName);
    ValueId oType;
    CurrentStore().GetOptionValue(SettingIdentifier(Entry(true, 2), DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE),
                                  oType);
    EXPECT_EQ(oType.GetValueEnum(), fFromSelection ? 6801 : DM::VAL_UNSPECIFIED);
    EXPECT_TRUE(Access::ListStale(Paper()));
    // A temporary paper makes the shown list due for reading but is no change of the user papers,
    // so an export at this point would not write the stock file for it.
    EXPECT_FALSE(Access::UserPapersChanged(Paper()));
  }
}

TEST_F(NamedPaperEditingTest, AUserPaperIsFoundByNameWhileThePrinterListStaysShown) {
  PrinterListShown();
  // Keeps the object's address, so the comparisons at the end prove that the same printer list is
  // still shown and was not built a second time.
  const NamedPaperItemList* kpoPrinterList = Access::PrinterList(Paper());
  const NamedPaperItem* kpoFound = Paper().FindUserDefinedPaper(Name(u"beta"));
  ASSERT_NE(kpoFound, nullptr);
  EXPECT_EQ(kpoFound->GetFeatureIdWithContext(), Entry(true, 1));
  ASSERT_NE(Access::UserList(Paper()), nullptr);
  EXPECT_TRUE(Access::UserList(Paper())->ContainsItem(kpoFound));
  // The search covers the user papers alone. Plain is in the shown list and is still not found.
  EXPECT_EQ(Paper().FindUserDefinedPaper(Name(u"Plain")), nullptr);
  EXPECT_FALSE(Access::UserListActive(Paper()));
  EXPECT_EQ(Access::ActiveListObject(Paper()), kpoPrinterList);
  EXPECT_EQ(&Paper().GetNamedPaperItemList(), kpoPrinterList);
}

TEST_F(NamedPaperEditingTest, APrinterListDueForReadingIsReadAfterTheUserListWasBuiltBesideIt) {
  NamedPaperItemList& roList = PrinterListShown();
  ASSERT_EQ(ListNames(roList), (std::vector<std::u16string>{u"Glossy", u"Plain"}));
  // Bond is written straight to the store, past the services, so the list object does not know of
  // it. It can appear at the end only if the printer list is really read again.
  AddEntries(false, {u"Bond"});
  // Resetting the edit area makes the shown list due for reading.
  Paper().InitializeNewEditNamedPaper(nullptr);
  ASSERT_TRUE(Access::ListStale(Paper()));
  // Builds and reads the user list while the printer list is still due. The services keep a single
  // flag for this, so reading the one list must not use up the reading owed to the other.
  ASSERT_NE(Paper().FindUserDefinedPaper(Name(u"beta")), nullptr);
  EXPECT_EQ(ListNames(Paper().GetNamedPaperItemList()), (std::vector<std::u16string>{u"Bond", u"Glossy", u"Plain"}));
}

TEST_F(NamedPaperEditingTest, TheShownListIsReadAgainOnRequestAndBuiltAnewInANewLoadingPeriod) {
  NamedPaperItemList& roList = UserListShown();
  AddEntries(true, {u"echo"});
  // The entry was added behind the list's back, so the object still has its four items. This fixes
  // the starting point for the reading on request.
  EXPECT_EQ(roList.GetSize(), 4u);
  Paper().ReinitializeFromSettings();
  EXPECT_EQ(ListNames(roList), (std::vector<std::u16string>{u"Alpha", u"beta", u"delta", u"echo", u"gamma"}));
  ExpectItemsOnTheirOwnEntries(roList);

  // Opening a new loading period drops the shown list's pointer, and the next request builds the
  // list again. The choice of the user list outlives this, and the size of 5 is the four first
  // papers plus echo.
  Paper().SetPaperLoadedValue(false);
  EXPECT_EQ(Access::ActiveListObject(Paper()), nullptr);
  const NamedPaperItemList& kroNew = Paper().GetNamedPaperItemList();
  EXPECT_TRUE(kroNew.IsUserPaperList());
  EXPECT_EQ(kroNew.GetSize(), 5u);
}

TEST_F(NamedPaperEditingTest, TheEditAreaIsMadeReadyAndGivenUp) {
  NamedPaperItemList& roList = UserListShown();
  const SettingIdentifier koEditArea(DM::FEAT_NEW_EDIT_NAMED_PAPER_COL);
  Paper().InitializeNewEditNamedPaper(nullptr);
  EXPECT_TRUE(CurrentStore().IsSpecified(koEditArea));
  Paper().SaveNewEditNamedPaper(FindByName(roList, u"beta"));
  EXPECT_FALSE(CurrentStore().IsSpecified(koEditArea));
  EXPECT_TRUE(Access::UserPapersChanged(Paper()));
  EXPECT_TRUE(Access::ListStale(Paper()));
}

// The three rows take different routes. A described paper puts its name in the media key. A paper
// with nothing but a name is referred to by that name in the media option, and the key left from
// before stays. No paper at all resets the area and makes the list due for reading.
TEST_F(NamedPaperEditingTest, TheEditAreaIsFilledFromAPaperOrPutBackToItsDefault) {
  const SettingIdentifier koEditArea(DM::FEAT_NEW_EDIT_NAMED_PAPER_COL);
  const SettingIdentifier koEditKey(koEditArea, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_KEY);
  const struct {
    const char* pszCase;
    const char16_t* pszPaper;  // null: none
    bool fDescribed;           // the paper has a media type besides its name
    std::u16string strKey, strMedia;
    bool fByName, fStale;
  } kaCases[] = {
      {"a described paper", u"beta", true, u"beta", u"", false, false},
      {"a paper known by its name alone", u"beta", false, u"left over", u"beta", true, false},
      {"no paper", nullptr, false, u"", u"", false, true},
  };
  for (const auto& kr : kaCases) {
    SCOPED_TRACE(kr.pszCase);
    NamedPaperItemList& roList = UserListShown();
    if (kr.fDescribed)
      SetOption(SettingIdentifier(Entry(true, 1), DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE),
                ValueId(DataModelIds::VAL_MEDIA_TYPE_TRANSPARENCY));
    // Writing the type straight to the store has not made the list due, so a raised flag at the
    // end of the row comes from InitializeNewEditNamedPaper.
    ASSERT_FALSE(Access::ListStale(Paper()));
    // What an earlier edit left.
    SetOption(koEditKey, Name(u"left over"));
    Paper().InitializeNewEditNamedPaper(kr.pszPaper != nullptr ? FindByName(roList, kr.pszPaper) : nullptr);
    EXPECT_TRUE(CurrentStore().IsSpecified(koEditArea));
    EXPECT_EQ(StoredName(koEditArea), kr.strKey);
    ValueId oMedia;
    CurrentStore().GetOptionValue(SettingIdentifier(koEditArea, DM::FEAT_MEDIA), oMedia);
    // Where strMedia is empty, both sides are empty text, so the media option is compared in the
    // row that expects a name there and left open in the others.
    EXPECT_EQ(kr.strMedia.empty() ? std::u16string() : Str(oMedia.GetDisplayString()), kr.strMedia);
    bool fByName = false;
    CurrentStore().GetBooleanValue(SettingIdentifier(koEditArea, DM::FEAT_USE_MEDIA_BY_NAME), fByName);
    EXPECT_EQ(fByName, kr.fByName);
    EXPECT_EQ(Access::ListStale(Paper()), kr.fStale);
    EXPECT_EQ(StoredNames(true), (std::vector<std::u16string>{u"delta", u"beta", u"Alpha", u"gamma"}));
  }
}

TEST_F(NamedPaperEditingTest, TheEditAreaIsSavedAsANewPaperAfterTheLastOrIntoThePaperEdited) {
  const SettingIdentifier koEditArea(DM::FEAT_NEW_EDIT_NAMED_PAPER_COL);
  // The three lists differ on purpose: vStored is in store order, vListed is the list object as it
  // stands right after the save, and vReread is the same list once the services have read it
  // again. For the edited row, vListed still says beta where vReread says charlie.
  const struct {
    const char* pszCase;
    const char16_t* pszEdited;  // null: a new paper
    std::vector<std::u16string> vStored, vListed, vReread;
  } kaCases[] = {
      {"new",
       nullptr,
       {u"delta", u"beta", u"Alpha", u"gamma", u"charlie"},
       {u"Alpha", u"beta", u"charlie", u"delta", u"gamma"},
       {u"Alpha", u"beta", u"charlie", u"delta", u"gamma"}},
      {"edited",
       u"beta",
       {u"delta", u"charlie", u"Alpha", u"gamma"},
       {u"Alpha", u"beta", u"delta", u"gamma"},
       {u"Alpha", u"charlie", u"delta", u"gamma"}},
  };
  for (const auto& kr : kaCases) {
    SCOPED_TRACE(kr.pszCase);
    NamedPaperItemList& roList = UserListShown();
    NamedPaperItem* poEdited = kr.pszEdited != nullptr ? FindByName(roList, kr.pszEdited) : nullptr;
    Paper().InitializeNewEditNamedPaper(poEdited);
    // The user names the paper in the edit area.
    SetOption(SettingIdentifier(koEditArea, DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME), Name(u"charlie"));
    // Takes the same pointer the area was filled from, since it decides where the result goes:
    // null appends a paper at entry 4, and beta's item has charlie written into entry 1, with the
    // neighbours unmoved.
    Paper().SaveNewEditNamedPaper(poEdited);
    EXPECT_EQ(StoredNames(true), kr.vStored);
    EXPECT_EQ(StoredNames(false), std::vector<std::u16string>{u"Plain"});
    // The list object holds its items until it is read again.
    EXPECT_EQ(ListNames(roList), kr.vListed);
    if (poEdited == nullptr) {
      const NamedPaperItem* kpoNew = FindByName(roList, u"charlie");
      ASSERT_NE(kpoNew, nullptr);
      EXPECT_EQ(kpoNew->GetFeatureIdWithContext(), Entry(true, 4));
    }
    EXPECT_FALSE(CurrentStore().IsSpecified(koEditArea));
    EXPECT_TRUE(Access::UserPapersChanged(Paper()));
    EXPECT_TRUE(Access::ListStale(Paper()));
    // Must come last in the row. Asking the services for a list that is due reads it again, which
    // would wipe out the difference checked through roList above.
    EXPECT_EQ(ListNames(Paper().GetNamedPaperItemList()), kr.vReread);
  }
}

TEST_F(NamedPaperEditingTest, FindingAUserPaperKeepsTheShownUserListShownWhetherOrNotItWasBuilt) {
  // The services announce the shown list as they are made, which builds its
  // object: a user list shown but never built is staged from the printer
  // list's side, and the user list stays the one handed out.
  const struct {
    const char* pszCase;
    bool fUserListBuilt;
    bool fUserListActiveAfter;
    // The default lets the first two rows leave this column out. The third row sets it to false to
    // keep the printer list shown.
    bool fUserListShown = true;
  } kaCases[] = {
      {"never built", false, true},
      {"built when shown", true, true},
      {"the printer list shown", false, false, false},
  };
  for (const auto& kr : kaCases) {
    SCOPED_TRACE(kr.pszCase);
    Model();
    AddEntries(true, {u"delta", u"beta"});
    AddEntries(false, {u"Plain"});
    // Has to run before Paper() is called, as the services build whichever list is shown while
    // they are made. In the other rows they come up with the printer list, and ShowList then
    // changes the choice and clears the pointer without building anything.
    if (kr.fUserListBuilt) ShowUserListFromTheStart();
    NamedPaperServices& ro = Paper();
    if (!kr.fUserListBuilt) {
      ASSERT_NE(Access::PrinterList(ro), nullptr);
      if (kr.fUserListShown) Access::ShowList(ro, true);
    }
    // Confirms the starting point: in the rows not built, the search below has to make the user
    // list itself, and that is the moment at which the shown list could be switched by mistake.
    ASSERT_EQ(Access::UserList(ro) != nullptr, kr.fUserListBuilt);

    const NamedPaperItem* kpoFound = ro.FindUserDefinedPaper(Name(u"beta"));
    ASSERT_NE(kpoFound, nullptr);
    EXPECT_EQ(kpoFound->GetFeatureIdWithContext(), Entry(true, 1));
    EXPECT_EQ(Access::UserListActive(ro), kr.fUserListActiveAfter);
    const NamedPaperItemList* kpoShown = kr.fUserListActiveAfter ? Access::UserList(ro) : Access::PrinterList(ro);
    EXPECT_EQ(Access::ActiveListObject(ro), kpoShown);
    EXPECT_EQ(&ro.GetNamedPaperItemList(), kpoShown);
    EXPECT_EQ(ListNames(ro.GetNamedPaperItemList()),
              kr.fUserListActiveAfter ? (std::vector<std::u16string>{u"beta", u"delta"})
                                      : (std::vector<std::u16string>{u"Plain"}));
  }
}
