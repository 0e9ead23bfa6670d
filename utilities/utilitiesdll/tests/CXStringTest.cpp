/*
 * Checks how CXString stores its text and how it compares, searches and edits it. A CXStringData
 * header with the reference count lies just before the characters, and Header steps back to it, so
 * tests can tell whether two strings share a block: a count of 1 is a sole owner, more is a shared
 * block, and -1 is a locked block or the static empty one. Many tests keep a copy, change one of
 * the two strings and check that the other still has its text. Tests of refused arguments create a
 * CXStringReports before the call and search the lines recorded after it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "CXString.h"
#include "DebugMessageManager.h"
#include "TestText.h"

namespace {

using ordantest::Str;

// For failure messages: the text with every non-ASCII unit as '?'.
using ordantest::Narrow;

// The header the inline members read: just before the characters.
const CXStringData* Header(const CXString& s) {
  // The pointer is only good while the block lives: a write, an assignment or the end of the
  // string may release it.
  return reinterpret_cast<const CXStringData*>(s.GetLpcwstr()) - 1;
}

// The temporary is gone on return, but its header is the static one of all empty strings, so the
// pointer stays usable.
const CXStringData* SharedEmptyHeader() { return Header(CXString()); }

// Collects the failed-check reports written while it lives.
class CXStringReports {
 public:
  // The recorded lines are shared by the whole process; clearing them here keeps earlier calls out
  // of this object's answers.
  CXStringReports() { GetDebugMessageManager().ClearRecordedLines(); }

  std::u16string Text() const {
    std::u16string text;
    for (const auto& line : GetDebugMessageManager().GetRecordedLines()) text += Str(line.csLine);
    return text;
  }
  // The line end is part of the search, so a condition that only begins with the given text does
  // not match.
  bool Has(const std::u16string& condition) const {
    return Text().find(u"Failed Condition:\t" + condition + u"\r\n") != std::u16string::npos;
  }
  bool Contains(const std::u16string& text) const { return Text().find(text) != std::u16string::npos; }
  bool None() const { return Text().find(u"Failed Condition:") == std::u16string::npos; }
};

}  // namespace

// ---------------------------------------------------------------------------
// Representation and lifetime
// ---------------------------------------------------------------------------

TEST(CXStringRepresentationTest, EmptyFormsShareOneStaticHeader) {
  const CXString a;
  const CXString b(static_cast<LPCWSTR>(nullptr));
  const CXString c(u"");
  // A count of 0 makes the character irrelevant: the result is the shared empty form.
  const CXString d(u'x', 0);
  for (const CXString* s : {&a, &b, &c, &d}) {
    EXPECT_EQ(s->GetLength(), 0);
    EXPECT_EQ(s->GetAllocLength(), 0);
    EXPECT_EQ(s->IsEmpty(), 1);
    EXPECT_EQ(Header(*s), Header(a));
    // The count of -1 also marks locked blocks; in both cases the block is not counted by its
    // users.
    EXPECT_EQ(Header(*s)->nRefs, -1);
    EXPECT_EQ(s->GetLpcwstr()[0], 0);
  }
  // Joining two empty strings gives the static header again instead of a new block.
  EXPECT_EQ(Header(a + b), Header(a));
}

TEST(CXStringRepresentationTest, CapacityClasses) {
  // The lengths sit at the edges of the classes: 6 still fits 6, while 7 moves to 12. Above 512
  // there is no class and the capacity equals the length.
  const struct {
    int length;
    int capacity;
  } cases[] = {{1, 6},   {6, 6},   {7, 12},   {12, 12},   {13, 16},   {17, 20},   {21, 24},   {25, 32},
               {33, 64}, {64, 64}, {65, 128}, {129, 256}, {257, 512}, {512, 512}, {513, 513}, {4000, 4000}};
  for (const auto& c : cases) {
    const std::u16string text(c.length, u'q');
    const CXString s(text.c_str());
    EXPECT_EQ(s.GetLength(), c.length);
    EXPECT_EQ(s.GetAllocLength(), c.capacity) << c.length;
    EXPECT_EQ(s.GetLpcwstr()[c.length], 0);
  }
}

// Every length up to past the largest class: the measured length stops at the
// first 0 whatever its place in a group of four, and each length gets the
// room of its class (the smallest class that holds it; beyond them, its own).
TEST(CXStringRepresentationTest, EveryLengthIsMeasuredAndClassed) {
  // The order must be ascending, because the loop below takes the first class that holds the
  // length.
  const int kaiClasses[] = {6, 12, 16, 20, 24, 32, 64, 128, 256, 512};
  for (int iLength = 1; iLength <= 600; ++iLength) {
    int iExpected = iLength;
    for (int iClass : kaiClasses) {
      if (iLength <= iClass) {
        iExpected = iClass;
        break;
      }
    }
    // For a length of 7 this makes 12 units with the 0 at index 7, so the string must measure 7
    // and get a capacity of 12. Running on to the end of the text would give 12.
    std::u16string text(static_cast<size_t>(iLength) + 5, u'\u00e9');
    text[static_cast<size_t>(iLength)] = 0;  // more text after the terminator
    const CXString s(text.c_str());
    ASSERT_EQ(s.GetLength(), iLength);
    ASSERT_EQ(s.GetAllocLength(), iExpected) << iLength;
    // Appending to an empty string has to stop at the same 0 as construction does.
    CXString appended(u"");
    appended += text.c_str();
    ASSERT_EQ(appended.GetLength(), iLength);
  }
  EXPECT_EQ(CXString(u"").GetLength(), 0);
  EXPECT_EQ(CXString(static_cast<LPCWSTR>(nullptr)).GetLength(), 0);
}

TEST(CXStringRepresentationTest, ConstructorsKeepCountedTextAsItIs) {
  // With a count the text is not measured, so the 0 in the middle is an ordinary character of the
  // three.
  const CXString embedded(u"a\0b", 3);
  EXPECT_EQ(embedded.GetLength(), 3);
  EXPECT_EQ(Str(embedded), std::u16string(u"a\0b", 3));
  EXPECT_EQ(CXString(u"abc", 0).GetLength(), 0);
  EXPECT_EQ(CXString(u"abc", -2).GetLength(), 0);  // negative counts clamp to empty
  EXPECT_EQ(Str(CXString(u'x', 3)), u"xxx");
  EXPECT_EQ(CXString(u'x', -3).GetLength(), 0);
}

TEST(CXStringRepresentationTest, CopiesShareUntilOneWrites) {
  CXString a(u"shared");
  CXString b = a;
  EXPECT_EQ(Header(a), Header(b));
  // One count for each owner: a and b.
  EXPECT_EQ(Header(a)->nRefs, 2);
  CXString c;
  c = a;
  EXPECT_EQ(Header(c), Header(a));
  EXPECT_EQ(Header(a)->nRefs, 3);

  // The write moves b to a block of its own and takes its count off the shared one, which leaves a
  // and c there.
  b += u'!';
  EXPECT_NE(Header(a), Header(b));
  EXPECT_EQ(Str(a), u"shared");
  EXPECT_EQ(Str(b), u"shared!");
  EXPECT_EQ(Header(a)->nRefs, 2);
  EXPECT_EQ(Header(b)->nRefs, 1);

  c.MakeUpper();
  EXPECT_EQ(Str(a), u"shared");
  EXPECT_EQ(Str(c), u"SHARED");
  // With c gone too, a is the sole owner and could be written in place.
  EXPECT_EQ(Header(a)->nRefs, 1);
}

TEST(CXStringRepresentationTest, LockedBuffersAreNeverShared) {
  CXString a(u"abc");
  LPWSTR p = a.LockBuffer();
  // Nobody else owns the block, so locking hands out the buffer already in use.
  EXPECT_EQ(p, a.GetLpcwstr());
  EXPECT_EQ(Header(a)->nRefs, -1);

  // Sharing would let later writes through p change the copy as well, so the copy gets its own
  // block.
  const CXString copy(a);
  EXPECT_NE(Header(copy), Header(a));
  EXPECT_EQ(Str(copy), u"abc");
  CXString assigned;
  assigned = a;
  EXPECT_NE(Header(assigned), Header(a));

  // Assignment into a locked string copies into its block when it fits...
  a = CXString(u"xy");
  // Two characters fit the capacity of 6. Keeping the block keeps p valid, and the lock stays on.
  EXPECT_EQ(a.GetLpcwstr(), p);
  EXPECT_EQ(Header(a)->nRefs, -1);
  EXPECT_EQ(Str(a), u"xy");
  // ...and otherwise continues unlocked in a new block.
  a = u"a much longer text than six";
  EXPECT_EQ(Header(a)->nRefs, 1);

  CXString b(u"lock");
  b.LockBuffer();
  // Unlocking puts the count back to 1, after which copies share the block again.
  b.UnlockBuffer();
  const CXString shared(b);
  EXPECT_EQ(Header(shared), Header(b));
  EXPECT_EQ(Header(b)->nRefs, 2);
  // Unlocking a shared string must not overwrite its count.
  b.UnlockBuffer();
  // A count set back to 1 here would let the first owner to go release a block that the other
  // still uses.
  EXPECT_EQ(Header(b)->nRefs, 2);
}

TEST(CXStringRepresentationTest, CopyOfLockedStopsAtZeroButAssignmentKeepsStoredLength) {
  // The stored length is 5, but the text up to its first 0 is only "ab". The two ways of copying
  // below differ in which of these they follow.
  CXString locked(u"ab\0cd", 5);
  locked.LockBuffer();
  const CXString copied(locked);
  EXPECT_EQ(Str(copied), u"ab");
  CXString assigned(u"zz");
  assigned = locked;
  EXPECT_EQ(Str(assigned), std::u16string(u"ab\0cd", 5));
}

TEST(CXStringRepresentationTest, AssignmentAndEmptyKeepOrDropBuffers) {
  CXString s(u"hello");
  // A sole owner keeps its block when it is assigned empty text: the length becomes 0 and the
  // capacity stays 6.
  s = u"";
  EXPECT_EQ(s.GetLength(), 0);
  EXPECT_EQ(s.GetAllocLength(), 6);
  s = u"hello";
  s = CXString();
  EXPECT_EQ(s.GetAllocLength(), 6);
  s.Empty();  // length 0 already: the private buffer stays
  EXPECT_EQ(s.GetAllocLength(), 6);

  s = u"hello";
  // With text present, Empty gives up the private block and returns to the static one, unlike the
  // assignment of empty text above.
  s.Empty();
  EXPECT_EQ(s.GetAllocLength(), 0);
  EXPECT_EQ(Header(s), SharedEmptyHeader());

  CXString locked(u"hello");
  locked.LockBuffer();
  // A locked string keeps its block even here, so a pointer taken from LockBuffer stays good.
  locked.Empty();
  EXPECT_EQ(locked.GetLength(), 0);
  EXPECT_EQ(locked.GetAllocLength(), 6);

  // A shared string assigned the empty text lets go of the shared block.
  CXString a(u"abc");
  CXString b(a);
  b = u"";
  EXPECT_EQ(Header(b), SharedEmptyHeader());
  EXPECT_EQ(Str(a), u"abc");

  CXString c;
  c = u'z';
  EXPECT_EQ(Str(c), u"z");
  c.swap(a);
  EXPECT_EQ(Str(c), u"abc");
  EXPECT_EQ(Str(a), u"z");
  // A temporary is accepted as well; it takes the old text with it when it ends.
  c.swap(CXString(u"tmp"));
  EXPECT_EQ(Str(c), u"tmp");
}

TEST(CXStringRepresentationTest, BufferAccess) {
  CXString s(u"abc");
  LPWSTR p = s.GetBuffer(100);
  // The 100 units asked for take the class of 128, while the text and its length stay as they
  // were.
  EXPECT_EQ(s.GetAllocLength(), 128);
  EXPECT_EQ(s.GetLength(), 3);
  // Six units are the five letters and the 0. ReleaseBuffer without a length measures up to that
  // 0, so it must be in place before the call.
  std::char_traits<WCHAR>::copy(p, u"hello", 6);
  s.ReleaseBuffer();
  EXPECT_EQ(Str(s), u"hello");

  // GetBuffer separates a shared block.
  CXString t(s);
  LPWSTR q = t.GetBuffer(0);
  // Asking for no extra room still separates the block, because the caller may write through the
  // pointer.
  EXPECT_NE(q, s.GetLpcwstr());
  q[0] = u'j';
  t.ReleaseBuffer();
  EXPECT_EQ(Str(s), u"hello");
  EXPECT_EQ(Str(t), u"jello");

  LPWSTR r = s.GetBufferSetLength(2);
  // Since t moved away, s is the sole owner and is shortened in place.
  EXPECT_EQ(r, s.GetLpcwstr());
  EXPECT_EQ(Str(s), u"he");

  // A length beyond the capacity is cut to it instead of writing past it.
  CXString u(u"abcd");
  u.GetBuffer(0);
  u.ReleaseBuffer(1000);
  EXPECT_EQ(u.GetLength(), u.GetAllocLength());
  EXPECT_EQ(u.GetLpcwstr()[u.GetLength()], 0);

  // The shared empty block is never written through the buffer calls.
  CXString e;
  // Each of these calls would otherwise store a terminator, a length or a count in the static
  // block, and so change every empty string at once.
  e.GetBufferSetLength(0);
  e.ReleaseBuffer(0);
  e.LockBuffer();
  e.UnlockBuffer();
  EXPECT_EQ(Header(e), SharedEmptyHeader());
  EXPECT_EQ(SharedEmptyHeader()->nRefs, -1);
}

TEST(CXStringRepresentationTest, FreeExtra) {
  CXString s(u"hello");
  s.GetBuffer(60);
  EXPECT_EQ(s.GetAllocLength(), 64);
  s.FreeExtra();
  // Five characters go back to the class of 6, not to a block of exactly five.
  EXPECT_EQ(s.GetAllocLength(), 6);
  EXPECT_EQ(Str(s), u"hello");

  CXString shared(u"shared");
  shared.GetBuffer(40);
  const CXString other(shared);
  shared.FreeExtra();
  // Fitting one owner must not shrink the block under the other, which still has its 64.
  EXPECT_EQ(other.GetAllocLength(), 64);
  EXPECT_EQ(Str(other), u"shared");
}

TEST(CXStringRepresentationTest, AppendingToItself) {
  // The lengths cover both paths: "ab" doubled fits its capacity of 6, while the other two outgrow
  // theirs, so the source lies in the block being replaced.
  for (const char16_t* text : {u"ab", u"abcdef", u"abcdefghij"}) {
    CXString s(text);
    const std::u16string expected = std::u16string(text) + text;
    s += s;
    EXPECT_EQ(Str(s), expected);
    CXString t(text);
    // A plain pointer into the own buffer gives the callee no string object to compare with, so
    // this form is tested apart from the one above.
    t += t.GetLpcwstr();
    EXPECT_EQ(Str(t), expected);
  }
  CXString grown(u"abcdef");  // capacity 6: the block has to grow
  const CXStringData* before = Header(grown);
  grown += grown;
  EXPECT_NE(Header(grown), before);
  EXPECT_EQ(grown.GetAllocLength(), 12);
}

TEST(CXStringRepresentationTest, AppendsBeyondTheClassesGrowWithRoomToSpare) {
  // 20,000 appends of five characters: a block fitted to each new length
  // would be replaced 19,900 times; growing with room keeps it to a few dozen.
  CXString text;
  std::u16string expected;
  const CXStringData* pLastBlock = nullptr;
  int iBlocks = 0;
  for (int i = 0; i < 20000; ++i) {
    text += u"piece";
    expected += u"piece";
    // A changed header address means that the text has moved to another block.
    if (Header(text) != pLastBlock) {
      ++iBlocks;
      pLastBlock = Header(text);
    }
    ASSERT_LE(text.GetLength(), text.GetAllocLength());
  }
  EXPECT_EQ(Str(text), expected);
  // The classes account for nine of the blocks, since lengths in steps of five go from 20 to 25
  // and skip the class of 24. That leaves at most thirty for the growth from 512 to 100,000
  // characters.
  EXPECT_LT(iBlocks, 40);

  // Up to 512 characters the classes hold for appends as well.
  CXString small(std::u16string(500, u'a').c_str());
  // 500 + 12 is exactly 512, the last length that still has a class.
  small += std::u16string(12, u'b').c_str();
  EXPECT_EQ(small.GetAllocLength(), 512);
  small += u'c';
  // A string constructed at 513 characters has a capacity of exactly 513; only one that grows by
  // appending gets more.
  EXPECT_GT(small.GetAllocLength(), 513);

  // Appending to itself when the block has to grow.
  CXString twice(std::u16string(700, u'x').c_str());
  twice += twice;
  EXPECT_EQ(Str(twice), std::u16string(1400, u'x'));
}

TEST(CXStringRepresentationTest, StringsAllocatedAtALengthTakeItsClass) {
  CXString grown;
  for (int i = 0; i < 300; ++i) grown += u"piece";  // 1500 characters, room to spare
  // The cases below prove something only if this string really has room to spare, hence the stop
  // here if it has none.
  ASSERT_GT(grown.GetAllocLength(), grown.GetLength());
  const std::u16string text = Str(grown);

  // A shared string that is appended to gets a block of its new length's class.
  CXString shared(text.c_str());
  const CXString other(shared);
  shared += u'!';
  // The append had to leave the shared block, so the new one is fitted to 1500 + 1 characters
  // without spare room.
  EXPECT_EQ(shared.GetAllocLength(), 1501);
  EXPECT_EQ(Str(other), text);

  // Each value comes from the roomy string in a different way, and none may take over its extra
  // capacity.
  const struct {
    const char* what;
    CXString value;
    int length;
  } cases[] = {
      {"construction from the text", CXString(grown.GetLpcwstr()), 1500},
      {"construction from a count", CXString(grown.GetLpcwstr(), grown.GetLength()), 1500},
      {"operator+", grown + u"", 1500},
      {"Left", grown.Left(1499), 1499},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.value.GetAllocLength(), c.length);
    EXPECT_EQ(Str(c.value), text.substr(0, c.length));
  }
  CXString assigned;
  assigned = grown.GetLpcwstr();
  EXPECT_EQ(assigned.GetAllocLength(), 1500);
  CXString buffer(u"abc");
  // A request above the classes is met exactly, as a text of that length would be.
  buffer.GetBuffer(1500);
  EXPECT_EQ(buffer.GetAllocLength(), 1500);

  // A copy made before a write takes its length's class; FreeExtra fits.
  CXString copy(grown);
  // The copy shares the roomy block until this write. The private block made for it is sized by
  // the length of 1500, not by the capacity of the source.
  copy.SetAt(0, u'P');
  EXPECT_EQ(copy.GetAllocLength(), 1500);
  grown.FreeExtra();
  EXPECT_EQ(grown.GetAllocLength(), 1500);
  EXPECT_EQ(Str(grown), text);
}

TEST(CXStringRepresentationTest, Concatenation) {
  const CXString a(u"ab");
  const CXString empty;
  EXPECT_EQ(Str(a + CXString(u"cd")), u"abcd");
  EXPECT_EQ(Str(a + u"cd"), u"abcd");
  EXPECT_EQ(Str(u"cd" + a), u"cdab");
  EXPECT_EQ(Str(a + u'!'), u"ab!");
  EXPECT_EQ(Str(u'!' + a), u"!ab");
  // A single character is counted whatever its value, so the result has length 1 and holds a 0.
  EXPECT_EQ(Str(empty + u'\0'), std::u16string(1, u'\0'));
  EXPECT_EQ(Str(a + static_cast<LPCWSTR>(nullptr)), u"ab");
  // Nothing is joined to nothing, so no block is allocated.
  EXPECT_EQ(Header(empty + u""), SharedEmptyHeader());
  // 2 + 31 = 33 characters, one more than the class of 32 holds.
  EXPECT_EQ((a + u"0123456789012345678901234567890").GetAllocLength(), 64);

  CXString s;
  s += static_cast<LPCWSTR>(nullptr);
  EXPECT_EQ(Header(s), SharedEmptyHeader());
  s += u"x";
  s += u'y';
  s += CXString(u"z");
  EXPECT_EQ(Str(s), u"xyz");
  // Taken at three characters, to show below that an append within the capacity leaves the text in
  // its block.
  const CXStringData* inPlace = Header(s);
  s += u"abc";  // 6 fits capacity 6
  EXPECT_EQ(Header(s), inPlace);
}

TEST(CXStringRepresentationTest, HashValues) {
  // Each step multiplies the hash by 31 and adds the next character: 97, then 97 * 31 + 98 = 3105,
  // then 3105 * 31 + 99 = 96354.
  const struct {
    const char16_t* text;
    ULONGLONG hash;
  } cases[] = {{u"", 0}, {u"a", 97}, {u"ab", 3105}, {u"abc", 96354}};
  for (const auto& c : cases) EXPECT_EQ(CXString(c.text).GetHashValue(), c.hash);
  // The hash stops at the first 0 although the stored length is 5, so it equals the hash of "ab".
  EXPECT_EQ(CXString(u"ab\0zz", 5).GetHashValue(), 3105u);
  // Wraps modulo 2^64 instead of overflowing.
  const std::u16string longText(100, u'\xFFFF');
  EXPECT_NO_FATAL_FAILURE(CXString(longText.c_str()).GetHashValue());
}

TEST(CXStringRepresentationTest, CountsStayRightAcrossThreads) {
  const CXString source(u"shared between threads");
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // Every round adds two counts to the same block and drops them again, on four threads at once.
    // A lost update would leave a wrong count at the end or release the block too early.
    threads.emplace_back([&source] {
      for (int i = 0; i < 20000; ++i) {
        CXString copy(source);
        CXString other;
        other = copy;
      }
    });
  }
  // The count is read only after all threads have ended, when source is the sole owner again.
  for (auto& t : threads) t.join();
  EXPECT_EQ(Header(source)->nRefs, 1);
}

// ---------------------------------------------------------------------------
// Comparison, search and extraction
// ---------------------------------------------------------------------------

TEST(CXStringCompareTest, OrdinalAndCaseless) {
  // The result is the difference of the first units that differ, with the terminator taking part
  // as 0: "ab" against "abc" gives 0 - 99. Units count as unsigned, so 0xFFFF lies above every
  // letter.
  const struct {
    const char16_t* left;
    const char16_t* right;
    int ordinal;
  } cases[] = {{u"abc", u"abd", -1},          {u"b", u"a", 1},      {u"", u"a", -97},
               {u"abc", u"abc", 0},           {u"ab", u"abc", -99}, {u"abc", u"ab", 99},
               {u"\xFFFF", u"a", 0xFFFF - 97}};
  // All five ways to compare must agree, the two equality helpers being true exactly where the
  // difference is 0.
  for (const auto& c : cases) {
    EXPECT_EQ(CXString(c.left).Compare(c.right), c.ordinal) << Narrow(CXString(c.left));
    EXPECT_EQ(CXString(c.left).compare(c.right), c.ordinal);
    EXPECT_EQ(CXString::CompareWideStrings(c.left, c.right), c.ordinal);
    EXPECT_EQ(CXString::CXStringEqualsWideString(CXString(c.left), c.right), c.ordinal == 0);
    EXPECT_EQ(CXString::CXStringEqualsCXString(CXString(c.left), CXString(c.right)), c.ordinal == 0);
  }
  EXPECT_EQ(CXString(u"Hello").CompareNoCase(u"hELLO"), 0);
  // Without folding the result would be the opposite, because 'a' is 97 and 'B' is 66.
  EXPECT_LT(CXString(u"apple").CompareNoCase(u"BANANA"), 0);
  EXPECT_GT(CXString(u"b").CompareNoCase(u"A"), 0);
  // The C runtime's caseless comparison folds A-Z only; the platform's
  // caseless searches fold all of Unicode.
  EXPECT_NE(CXString(u"\x00C9").CompareNoCase(u"\x00E9"), 0);
  EXPECT_EQ(CXString(u"caf\x00C9").FindNoCase(u"\x00E9"), 3);
  EXPECT_EQ(CXString(u"caf\x00C9").FindNoCase(u'\x00E9'), 3);
}

TEST(CXStringSearchTest, FindForms) {
  const CXString s(u"hello");
  EXPECT_EQ(s.Find(u'l'), 2);
  EXPECT_EQ(s.Find(u'z'), -1);
  // Looking for 0 finds the terminator, whose index is the length. The empty string below gives -1
  // instead.
  EXPECT_EQ(s.Find(u'\0'), 5);
  EXPECT_EQ(CXString().Find(u'\0'), -1);
  EXPECT_EQ(s.Find(u'l', 3), 3);
  // The start is the length itself, so no characters are left to search.
  EXPECT_EQ(s.Find(u'o', 5), -1);
  EXPECT_EQ(s.ReverseFind(u'l'), 3);
  EXPECT_EQ(s.ReverseFind(u'\0'), 5);
  EXPECT_EQ(s.ReverseFind(u'z'), -1);
  EXPECT_EQ(s.Find(u"ll"), 2);
  // The result counts from the front of the string, not from the start given.
  EXPECT_EQ(s.Find(u"lo", 2), 3);
  // Empty text is found at any start up to the length; 6 lies beyond it and fails.
  EXPECT_EQ(s.Find(u"", 5), 5);
  EXPECT_EQ(s.Find(u"", 6), -1);
  EXPECT_EQ(s.Find(u"xyz"), -1);
  EXPECT_EQ(s.FindNoCase(u'L'), 2);
  EXPECT_EQ(s.FindNoCase(u'L', 3), 3);
  EXPECT_EQ(s.FindNoCase(u"LLO"), 2);
  EXPECT_EQ(s.FindNoCase(u"HE", 1), -1);
  EXPECT_EQ(CXString(u"ab\0ab", 5).Find(u'b', 2), -1);  // stops at the 0 character
}

TEST(CXStringSearchTest, BadArgumentsAreReportedAndReadNothing) {
  const CXString s(u"hello");
  {
    CXStringReports reports;
    // A null search text counts as not found, and the refusal is recorded as well.
    EXPECT_EQ(s.Find(static_cast<LPCWSTR>(nullptr)), -1);
    EXPECT_TRUE(reports.Has(u"XfcIsValidString(lpszSub)"));
  }
  {
    CXStringReports reports;
    EXPECT_EQ(s.FindNoCase(static_cast<LPCWSTR>(nullptr), 1), -1);
    EXPECT_TRUE(reports.Has(u"XfcIsValidString(lpszSub)"));
  }
  {
    CXStringReports reports;
    EXPECT_EQ(s.Find(u'h', -4), -1);
    EXPECT_EQ(s.Find(u"h", -4), -1);
    // The reports are searched together, so this shows that at least one of the two calls recorded
    // the condition.
    EXPECT_TRUE(reports.Has(u"nStart >= 0"));
  }
  {
    CXStringReports reports;
    EXPECT_EQ(Str(s.SpanIncluding(nullptr)), u"");
    // A null set gives an empty result, while an empty set excludes nothing and gives the whole
    // text.
    EXPECT_EQ(Str(s.SpanExcluding(nullptr)), u"");
    EXPECT_TRUE(reports.Has(u"XfcIsValidString(lpszCharSet)"));
  }
}

TEST(CXStringExtractTest, MidLeftRightAndSpans) {
  const CXString s(u"hello");
  EXPECT_EQ(Str(s.Mid(2)), u"llo");
  // A negative start is moved to 0 and the count stays 2.
  EXPECT_EQ(Str(s.Mid(-3, 2)), u"he");
  // When the result is the whole text the block is shared instead of copied; the count of 99 is
  // cut to the five characters.
  EXPECT_EQ(Header(s.Mid(0, 99)), Header(s));
  EXPECT_EQ(Header(s.Mid(0)), Header(s));
  EXPECT_EQ(Str(s.Mid(1, 3)), u"ell");
  // A start at the length is still in range and gives an empty text.
  EXPECT_EQ(Str(s.Mid(5)), u"");
  {
    CXStringReports reports;
    // 7 + 2 is beyond the length of 5, so the call is reported and gives an empty text.
    EXPECT_EQ(Str(s.Mid(7, 2)), u"");
    EXPECT_TRUE(reports.Has(u"nFirst + nCount <= GetData()->nDataLength"));
    EXPECT_TRUE(reports.Contains(u"CXString::Mid"));
  }
  EXPECT_EQ(Str(s.Left(-1)), u"");
  EXPECT_EQ(Str(s.Left(2)), u"he");
  EXPECT_EQ(Header(s.Left(5)), Header(s));
  const CXString abc(u"abc");
  // A count larger than the text means all of it, so the block is shared here too.
  EXPECT_EQ(Header(abc.Right(10)), Header(abc));
  EXPECT_EQ(Str(abc.Right(2)), u"bc");
  EXPECT_EQ(Str(abc.Right(-2)), u"");
  EXPECT_EQ(Str(CXString(u"123abc").SpanIncluding(u"0123456789")), u"123");
  EXPECT_EQ(Str(CXString(u"key=value").SpanExcluding(u"=;")), u"key");
  EXPECT_EQ(Str(CXString(u"abc").SpanExcluding(u"")), u"abc");
}

// ---------------------------------------------------------------------------
// Editing
// ---------------------------------------------------------------------------

TEST(CXStringEditTest, CaseOrderAndTrimming) {
  CXString s(u"MiXed 1\x00C9");
  s.MakeUpper();
  // Only A-Z and a-z change case, so the accented letter stays the same both ways.
  EXPECT_EQ(Str(s), u"MIXED 1\x00C9");
  s.MakeLower();
  EXPECT_EQ(Str(s), u"mixed 1\x00C9");
  s.MakeReverse();
  // The expected text is written in two pieces because a hex escape takes in every hex digit that
  // follows, and the 1 would become part of it.
  EXPECT_EQ(Str(s),
            u"\x00C9"
            u"1 dexim");

  // Only the named side is trimmed. A set is matched character by character in whatever order:
  // "yxayx" loses its leading y and x.
  const struct {
    const char16_t* text;
    int form;  // 0 whitespace, 1 character '*', 2 set "xy"
    bool left;
    const char16_t* expected;
  } trims[] = {
      {u" a \t", 0, false, u" a"},  {u" \t\r\na b ", 0, true, u"a b "},
      {u"**a**", 1, false, u"**a"}, {u"**a**", 1, true, u"a**"},
      {u"xyaxy", 2, false, u"xya"}, {u"yxayx", 2, true, u"ayx"},
      {u"   ", 0, false, u""},      {u"   ", 0, true, u""},
      {u"", 0, true, u""},
  };
  for (const auto& t : trims) {
    CXString v(t.text);
    if (t.left) {
      if (t.form == 0) v.TrimLeft();
      if (t.form == 1) v.TrimLeft(u'*');
      if (t.form == 2) v.TrimLeft(u"xy");
    } else {
      if (t.form == 0) v.TrimRight();
      if (t.form == 1) v.TrimRight(u'*');
      if (t.form == 2) v.TrimRight(u"xy");
    }
    EXPECT_EQ(Str(v), t.expected) << Narrow(CXString(t.text)) << " form " << t.form;
    // A trimmed text must be terminated at its new, shorter length.
    EXPECT_EQ(v.GetLpcwstr()[v.GetLength()], 0);
  }

  // The set form of TrimLeft leaves a shared block alone for an empty set.
  CXString a(u"xxa");
  CXString b(a);
  b.TrimLeft(u"");
  b.TrimLeft(static_cast<LPCWSTR>(nullptr));
  EXPECT_EQ(Header(a), Header(b));
  // From here on only the text is compared, so these calls are not required to leave the block
  // shared.
  b.TrimLeft(u'\0');
  EXPECT_EQ(Str(b), u"xxa");
  b.TrimRight(static_cast<LPCWSTR>(nullptr));
  EXPECT_EQ(Str(b), u"xxa");
}

TEST(CXStringEditTest, DeleteAndInsert) {
  CXString s(u"hello");
  // Delete returns the length before the deletion: 5 here, although three characters remain.
  // Insert further down returns the new length.
  EXPECT_EQ(s.Delete(1, 2), 5);
  EXPECT_EQ(Str(s), u"hlo");
  // A start beyond the end deletes nothing, so the length is the unchanged 3.
  EXPECT_EQ(s.Delete(9, 1), 3);
  EXPECT_EQ(s.Delete(0, 0), 3);
  EXPECT_EQ(Str(s), u"hlo");
  {
    CXStringReports reports;
    // Two characters follow index 1, so two are deleted. The excess count is still reported.
    EXPECT_EQ(s.Delete(1, 50), 3);  // only the rest of the text goes
    EXPECT_EQ(Str(s), u"h");
    EXPECT_FALSE(reports.None());
  }

  CXString hi(u"hi");
  // A position beyond the end appends, and a negative one inserts at the front.
  EXPECT_EQ(hi.Insert(99, u'!'), 3);
  EXPECT_EQ(Str(hi), u"hi!");
  CXString cd(u"cd");
  EXPECT_EQ(cd.Insert(-5, u"ab"), 4);
  EXPECT_EQ(Str(cd), u"abcd");
  // Null and empty text insert nothing and give the present length.
  EXPECT_EQ(cd.Insert(2, static_cast<LPCWSTR>(nullptr)), 4);
  EXPECT_EQ(cd.Insert(2, u""), 4);
  EXPECT_EQ(cd.Insert(2, u"-"), 5);
  EXPECT_EQ(Str(cd), u"ab-cd");

  // Growing past the capacity moves to a new block; copies keep the old text.
  CXString grow(u"abcdef");
  const CXString keep(grow);
  EXPECT_EQ(grow.Insert(3, u"123"), 9);
  EXPECT_EQ(Str(grow), u"abc123def");
  // 6 + 3 = 9 characters, which take the class of 12.
  EXPECT_EQ(grow.GetAllocLength(), 12);
  EXPECT_EQ(Str(keep), u"abcdef");

  // Inserting a slice of the string's own text.
  CXString self(u"abcdef");
  // The source is "ef" inside the string itself. Making room at the front moves or replaces that
  // text, so it has to be read correctly all the same.
  self.Insert(0, self.GetLpcwstr() + 4);
  EXPECT_EQ(Str(self), u"efabcdef");
}

TEST(CXStringEditTest, ReplaceAndRemove) {
  // The search goes on behind each replacement: "aaaa" holds two matches of "aa", not three, and
  // the new "aa" in "aXa" is not replaced again. A null new text deletes the matches. The last
  // case grows from 20 to 26 characters and needs a larger block.
  const struct {
    const char16_t* text;
    const char16_t* oldText;
    const char16_t* newText;
    bool noCase;
    int count;
    const char16_t* expected;
  } cases[] = {
      {u"aaaa", u"aa", u"b", false, 2, u"bb"},
      {u"aXa", u"a", u"aa", false, 2, u"aaXaa"},
      {u"abc", u"", u"x", false, 0, u"abc"},
      {u"abc", u"z", u"x", false, 0, u"abc"},
      {u"abcabc", u"bc", nullptr, false, 2, u"aa"},
      {u"AbaB", u"ab", u"x", true, 2, u"xx"},
      {u"one two one", u"ONE", u"1", true, 2, u"1 two 1"},
      {u"12345678901234567890", u"0", u"zero", false, 2, u"123456789zero123456789zero"},
  };
  for (const auto& c : cases) {
    CXString s(c.text);
    // This copy shares the block, so it shows whether a replacement wrote into shared text.
    const CXString before(s);
    const int n = c.noCase ? s.ReplaceNoCase(c.oldText, c.newText) : s.Replace(c.oldText, c.newText);
    EXPECT_EQ(n, c.count) << Narrow(before);
    EXPECT_EQ(Str(s), c.expected) << Narrow(before);
    EXPECT_EQ(s.GetLpcwstr()[s.GetLength()], 0);
    EXPECT_EQ(Str(before), c.text);
    // Without a match nothing may be written, so the block has to remain shared.
    if (c.count == 0) {
      EXPECT_EQ(Header(s), Header(before));
    }
  }

  // Text with a 0 character is replaced segment by segment.
  CXString segmented(u"ab\0ab", 5);
  // The matches lie on both sides of the 0. Each adds one character, so the length goes from 5 to
  // 7.
  EXPECT_EQ(segmented.Replace(u"b", u"XY"), 2);
  EXPECT_EQ(Str(segmented), std::u16string(u"aXY\0aXY", 7));
  CXString shrink(u"abab\0abab", 9);
  // Four matches each lose one character, 9 - 4 = 5, and the part behind the 0 has to move forward
  // with its 0.
  EXPECT_EQ(shrink.Replace(u"ab", u"c"), 4);
  EXPECT_EQ(Str(shrink), std::u16string(u"cc\0cc", 5));

  CXString chars(u"a.b.c");
  const CXString copy(chars);
  // Replacing a character by itself counts as no change, although it occurs twice.
  EXPECT_EQ(chars.Replace(u'.', u'.'), 0);
  EXPECT_EQ(Header(chars), Header(copy));
  // Nothing to change: the block stays shared.
  EXPECT_EQ(chars.Replace(u'z', u'/'), 0);
  EXPECT_EQ(Header(chars), Header(copy));
  EXPECT_EQ(chars.Replace(u'.', u'/'), 2);
  EXPECT_EQ(Str(chars), u"a/b/c");
  EXPECT_EQ(Str(copy), u"a.b.c");

  CXString hello(u"hello");
  // Remove returns how many characters went, not the length that is left.
  EXPECT_EQ(hello.Remove(u'l'), 2);
  EXPECT_EQ(Str(hello), u"heo");
  EXPECT_EQ(hello.Remove(u'z'), 0);
  CXString empty;
  EXPECT_EQ(empty.Remove(u'a'), 0);

  // Own text as the replacement.
  CXString self(u"abc");
  // The replacement is the whole text "abc" read from the string being changed: a, then abc, then
  // c.
  EXPECT_EQ(self.Replace(u"b", self.GetLpcwstr()), 1);
  EXPECT_EQ(Str(self), u"aabcc");
}

TEST(CXStringEditTest, FilterAndSetAt) {
  CXString s(u"12-34");
  const CXString before(s);
  // This form deletes the characters of the set and returns the new length.
  EXPECT_EQ(s.Filter(CXString(u"-")), 4);
  EXPECT_EQ(Str(s), u"1234");
  EXPECT_EQ(Str(before), u"12-34");

  CXString t(u"a1_b2");
  // With the two flags the set lists characters to keep: letters pass by the first flag, digits by
  // the second, and the underscore because it is in the set.
  EXPECT_EQ(t.Filter(true, false, CXString(u"_")), 3);
  EXPECT_EQ(Str(t), u"a_b");
  CXString digits(u"a1_b2");
  EXPECT_EQ(digits.Filter(false, true, CXString()), 2);
  EXPECT_EQ(Str(digits), u"12");

  // With a 0 character the text after it stays and the length stays exact.
  CXString z(u"a-b\0c-", 6);
  // Filtering ends at the 0, so the first '-' goes and the one behind the 0 stays: 6 - 1 = 5.
  EXPECT_EQ(z.Filter(CXString(u"-")), 5);
  EXPECT_EQ(Str(z), std::u16string(u"ab\0c-", 5));
  EXPECT_EQ(z.GetLpcwstr()[5], 0);

  CXString self(u"aab");
  // The set is the string itself, so it must not change while its characters are still being
  // looked up.
  EXPECT_EQ(self.Filter(self), 0);
  EXPECT_EQ(Str(self), u"");

  CXString at(u"abc");
  const CXString atCopy(at);
  at.SetAt(1, u'X');
  EXPECT_EQ(Str(at), u"aXc");
  EXPECT_EQ(Str(atCopy), u"abc");
  {
    CXStringReports reports;
    at.SetAt(-1, u'Y');
    EXPECT_TRUE(reports.Has(u"nIndex >= 0"));
  }
  {
    CXStringReports reports;
    // Index 3 is the place of the terminator, one past the last character, and is refused like any
    // other index out of range.
    at.SetAt(3, u'Y');
    EXPECT_TRUE(reports.Has(u"nIndex < GetData()->nDataLength"));
  }
  EXPECT_EQ(Str(at), u"aXc");
  // Had the refused write gone through, the text would have lost its terminator.
  EXPECT_EQ(at.GetLpcwstr()[3], 0);
}

TEST(CXStringEditTest, PredicatesAndSplitting) {
  // Only spaces make a text blank, so a tab does not. The empty text is blank but not numeric.
  const struct {
    const char16_t* text;
    int blank;
    int numeric;
  } predicates[] = {{u"", 1, 0}, {u"   ", 1, 0}, {u" \t", 0, 0}, {u"12a", 0, 0}, {u"0123", 0, 1}};
  for (const auto& p : predicates) {
    EXPECT_EQ(CXString(p.text).IsBlank(), p.blank) << Narrow(CXString(p.text));
    EXPECT_EQ(CXString(p.text).IsContainNumericCharsOnly(), p.numeric) << Narrow(CXString(p.text));
  }

  // Turns the tokens into standard strings, so that whole lists are compared at once and empty
  // tokens count.
  auto tokens = [](const std::vector<CXString>& v) {
    std::vector<std::u16string> out;
    for (const auto& s : v) out.push_back(Str(s));
    return out;
  };
  using V = std::vector<std::u16string>;
  // Every separator splits, so three of them give four tokens, two of them empty.
  EXPECT_EQ(tokens(CXString(u"a,,b,").Tokenize(u',')), (V{u"a", u"", u"b", u""}));
  EXPECT_EQ(tokens(CXString().Tokenize(u',')), (V{u""}));
  // A separator of 0 splits nothing, and the whole text is the one token.
  EXPECT_EQ(tokens(CXString(u"a,b").Tokenize(u'\0')), (V{u"a,b"}));
  // Runs of whitespace count as one separator and those at the ends give no tokens, unlike the
  // character form above.
  EXPECT_EQ(tokens(CXString(u"\tone  two\r\n").TokenizeUsingWhitespace()), (V{u"one", u"two"}));
  EXPECT_EQ(tokens(CXString().TokenizeUsingWhitespace()), (V{u""}));
  // Text without any word still gives one empty token, so the result is not an empty list.
  EXPECT_EQ(tokens(CXString(u" \t ").TokenizeUsingWhitespace()), (V{u""}));
}
