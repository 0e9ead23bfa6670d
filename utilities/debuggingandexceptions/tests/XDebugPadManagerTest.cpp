/*
 * Sends lines through XDebugPadManager to a listener that stands in for the viewer, and checks how
 * they are split, whether they arrive whole and what happens when the viewer is late or quits. The
 * listener has to be open before the pad first sends, because a pad that has once found no viewer
 * stays silent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CXString.h"
#include "DebugConfigTestSupport.h"
#include "DebugMessageManager.h"
#include "OrdanDebugMessage.h"
#include "PlatformDebugPad.h"
#include "XDebugPadManager.h"

namespace {

class XDebugPadManagerTest : public dbgtest::FreshRootTest {};

// The alphabet does not line up with the pieces: the second one starts at index 255, a 'v', so
// lost or swapped pieces show up in the joined text.
std::u16string Letters(size_t n) {
  std::u16string s;
  for (size_t i = 0; i < n; ++i) s += static_cast<char16_t>(u'a' + i % 26);
  return s;
}

// Reads until a Receive fails, so it also catches surplus pieces.
std::vector<std::u16string> Drain(plat::DebugPadListener& listener) {
  std::vector<std::u16string> pieces;
  std::u16string piece;
  while (listener.Receive(piece, 200)) pieces.push_back(piece);
  return pieces;
}

}  // namespace

TEST_F(XDebugPadManagerTest, LongLinesTravelInPiecesOf255) {
  const struct {
    // An empty line still travels as one empty piece, and 600 characters as 255 + 255 + 90.
    size_t length;
    std::vector<size_t> pieces;
  } cases[] = {{0, {0}}, {1, {1}}, {255, {255}}, {256, {255, 1}}, {600, {255, 255, 90}}};
  plat::DebugPadListener listener;
  ASSERT_TRUE(listener.Open());
  XDebugPadManager pad;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    const std::u16string line = Letters(c.length);
    // The result is 1 even for a line of three pieces: it reports success, not a count.
    EXPECT_EQ(pad.AppendDebugMsg(CXString(line.c_str())), 1);
    const std::vector<std::u16string> got = Drain(listener);
    std::vector<size_t> sizes;
    std::u16string joined;
    for (const auto& p : got) {
      sizes.push_back(p.size());
      joined += p;
    }
    EXPECT_EQ(sizes, c.pieces);
    EXPECT_EQ(joined, line);
  }
}

TEST_F(XDebugPadManagerTest, TextBeyondAsciiArrivesIntact) {
  plat::DebugPadListener listener;
  ASSERT_TRUE(listener.Open());
  XDebugPadManager pad;
  const std::u16string line = u"Gr\u00fc\u00dfe \u65e5\u672c \U0001F600 end";
  EXPECT_EQ(pad.AppendDebugMsg(CXString(line.c_str())), 1);
  std::u16string got;
  ASSERT_TRUE(listener.Receive(got, 1000));
  EXPECT_EQ(got, line);
}

TEST_F(XDebugPadManagerTest, ViewerStartedLaterReceivesNothing) {
  XDebugPadManager pad;
  EXPECT_EQ(pad.AppendDebugMsg(CXString(u"before")), 0);
  plat::DebugPadListener listener;
  ASSERT_TRUE(listener.Open());
  // The failed first send has settled the matter, so opening a viewer afterwards changes nothing
  // for this pad.
  EXPECT_EQ(pad.AppendDebugMsg(CXString(u"after")), 0);
  std::u16string got;
  EXPECT_FALSE(listener.Receive(got, 100));
}

TEST_F(XDebugPadManagerTest, ViewerGoneStopsSendingForGood) {
  auto listener = std::make_unique<plat::DebugPadListener>();
  ASSERT_TRUE(listener->Open());
  XDebugPadManager pad;
  EXPECT_EQ(pad.AppendDebugMsg(CXString(u"one")), 1);
  listener.reset();  // the viewer quits
  EXPECT_EQ(pad.AppendDebugMsg(CXString(u"two")), 0);
  // A viewer started again is not looked for.
  plat::DebugPadListener again;
  ASSERT_TRUE(again.Open());
  EXPECT_EQ(pad.AppendDebugMsg(CXString(u"three")), 0);
  std::u16string got;
  EXPECT_FALSE(again.Receive(got, 100));
}

TEST_F(XDebugPadManagerTest, ManagerSendsItsLinesToTheViewer) {
  // Both the setting and the open viewer are in place before the manager is constructed.
  dbgtest::SeedBool(u"UseXDebugPad", true);
  plat::DebugPadListener listener;
  ASSERT_TRUE(listener.Open());
  DebugMessageManager manager;
  manager.AddMessage(false, DebugMessageCategories::utildll, DebugMessageCategories::utildll, false,
                     OrdanDebugMessage(CXString(u"to the pad"), CXString(), 0, CXString()));
  std::u16string got;
  ASSERT_TRUE(listener.Receive(got, 1000));
  // The line break is added by the manager; the pad passes text on unchanged.
  EXPECT_EQ(got, u"to the pad\r\n");
}
