#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "PlatformUnixSocket.h"
#include "ScratchFolder.h"

namespace {

// The folder below `base` whose socket "<folder>/s.sock" is `cch` bytes
// long, its levels short enough for the file system; empty when `base`
// alone is longer.
std::string FolderFor(const std::string& base, size_t cch) {
  const size_t kcchName = std::string("/s.sock").size();
  if (base.size() + 2 + kcchName > cch) return std::string();
  std::string folder = base;
  size_t left = cch - kcchName - base.size();
  while (left > 0) {
    const size_t level = std::min<size_t>(left, 200);
    folder += "/" + std::string(level - 1, 'p');
    left -= level;
    if (left == 1) {  // no level of no name: the last one gives a byte
      folder.pop_back();
      left = 2;
    }
  }
  return folder;
}

// The number the next descriptor gets: the same after a call that left none open.
int NextDescriptor() {
  const int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
  close(fd);
  return fd;
}

// A socket bound at a path of each length (short, the longest an address
// holds, one byte more, far more) lies at that path and is reached there,
// and neither call leaves a descriptor behind.
TEST(PlatformUnixSocketTest, ASocketIsBoundAndReachedAtAPathOfAnyLength) {
  const ordantest::ScratchFolder scratch("unixsocket");
  ASSERT_TRUE(scratch.Made());
  for (const size_t cch : {40u, 107u, 108u, 109u, 300u, 1000u}) {
    SCOPED_TRACE(cch);
    const std::string folder = FolderFor(scratch.Path(), cch);
    if (folder.empty()) continue;  // a temporary folder deeper than this row
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/s.sock";
    ASSERT_EQ(path.size(), cch);
    const int descriptor = NextDescriptor();
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int client = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    ASSERT_GE(client, 0);
    ASSERT_EQ(plat::BindUnixSocket(listener, path), 0) << strerror(errno);
    struct stat st {};
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    ASSERT_EQ(listen(listener, 1), 0);
    ASSERT_EQ(plat::ConnectUnixSocket(client, path), 0) << strerror(errno);
    const int served = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    ASSERT_GE(served, 0);
    EXPECT_EQ(send(client, "x", 1, MSG_NOSIGNAL), 1);
    char got = 0;
    EXPECT_EQ(recv(served, &got, 1, 0), 1);
    EXPECT_EQ(got, 'x');
    close(served);
    close(client);
    close(listener);
    EXPECT_EQ(NextDescriptor(), descriptor);
  }
}

// The failures say what the plain calls say, at either length: a missing
// folder, a socket nobody listens at (a process that ended), a name too
// long for any address.
TEST(PlatformUnixSocketTest, FailuresKeepTheirErrorAtAnyLength) {
  const ordantest::ScratchFolder scratch("unixsocket");
  ASSERT_TRUE(scratch.Made());
  for (const size_t cch : {60u, 300u}) {
    SCOPED_TRACE(cch);
    const std::string folder = FolderFor(scratch.Path(), cch);
    if (folder.empty()) continue;
    std::filesystem::create_directories(folder);
    const int descriptor = NextDescriptor();
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    const std::string missing = folder + "/none/s.sock";
    errno = 0;
    EXPECT_EQ(plat::BindUnixSocket(fd, missing), -1);
    EXPECT_EQ(errno, ENOENT);
    errno = 0;
    EXPECT_EQ(plat::ConnectUnixSocket(fd, missing), -1);
    EXPECT_EQ(errno, ENOENT);
    const std::string path = folder + "/s.sock";
    const int ended = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(plat::BindUnixSocket(ended, path), 0);
    close(ended);
    errno = 0;
    EXPECT_EQ(plat::ConnectUnixSocket(fd, path), -1);
    EXPECT_EQ(errno, ECONNREFUSED);
    errno = 0;
    EXPECT_EQ(plat::BindUnixSocket(fd, folder + "/" + std::string(120, 'n')), -1);
    EXPECT_EQ(errno, ENAMETOOLONG);
    close(fd);
    EXPECT_EQ(NextDescriptor(), descriptor);
  }
}

}  // namespace
