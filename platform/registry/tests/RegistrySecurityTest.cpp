// The registry checks every open and creation against the descriptor that
// applies to the key (its own, else what it inherits) and the integrity
// label; where none applies, the hive's own rule decides.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Identity.h"
#include "PlatformSecurity.h"
#include "RegistryTestSupport.h"

namespace {

using plat::Identity;
using plat::ObjectSecurity;

class RegistrySecurityTest : public regtest::TempRootTest {
 protected:
  // Gives the key below HKEY_LOCAL_MACHINE a descriptor (made as the local system account).
  static void Describe(const char16_t* path, const ObjectSecurity& security) {
    Identity::ThreadScope asSystem(Identity::LocalSystem());
    HKEY key = regtest::CreateKey(HKEY_LOCAL_MACHINE, path);
    std::u16string name;
    ASSERT_TRUE(plat::KeySecurityObjectName(key, name));
    RegCloseKey(key);
    ASSERT_TRUE(plat::PlatformSecurity::Write(name, security));
  }
  static LONG OpenAs(const Identity& who, const char16_t* path, REGSAM sam, bool create) {
    Identity::ThreadScope scope(who);
    HKEY key = nullptr;
    const LONG status = create ? RegCreateKeyExW(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, sam, nullptr, &key, nullptr)
                               : RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, sam, &key);
    if (status == ERROR_SUCCESS) RegCloseKey(key);
    return status;
  }
};

TEST_F(RegistrySecurityTest, ADescriptorDecidesOverTheHivesRuleAndTheLabelOverBoth) {
  const Identity alice = Identity::Account(u"reg-alice", false);
  const Identity admin = Identity::Account(u"reg-admin", true);
  // The low-integrity key: Users list and make sub-keys, not inherited; the
  // creator owns what it makes; label low.
  ObjectSecurity low;
  low.dacl = {{0, 0x0, 0x20019 | 0x4, u"S-1-5-32-545"},
              {0, 0xA, 0xF003F, u"S-1-3-0"},
              {0, 0x2, 0xF003F, u"S-1-5-32-544"},
              {0, 0x2, 0xF003F, u"S-1-5-18"}};
  low.hasLabel = true;
  low.labelLevel = 0x1000;
  low.labelFlags = 0x2;
  low.labelPolicy = 0x1;
  Describe(u"Software\\Sec\\Low", low);
  ObjectSecurity closed;
  closed.dacl = {{0, 0x2, 0xF003F, u"S-1-5-18"}};
  Describe(u"Software\\Sec\\Closed", closed);
  regtest::CreateKey(HKEY_LOCAL_MACHINE, u"Software\\Sec\\Plain");

  const Identity lowAlice = alice.AtIntegrityLevel(0x1000);
  struct Case {
    const char* what;
    Identity who;
    const char16_t* path;
    REGSAM sam;
    bool create;
    LONG status;
  } cases[] = {
      {"the hive's rule: users read the machine", alice, u"Software\\Sec\\Plain", KEY_READ, false, 0},
      {"and do not write it", alice, u"Software\\Sec\\Plain", KEY_WRITE, false, ERROR_ACCESS_DENIED},
      {"an administrator writes it", admin, u"Software\\Sec\\Plain", KEY_WRITE, false, 0},
      {"low integrity writes no medium key", admin.AtIntegrityLevel(0x1000), u"Software\\Sec\\Plain", KEY_WRITE,
       false, ERROR_ACCESS_DENIED},
      {"a descriptor closes a key to an administrator", admin, u"Software\\Sec\\Closed", KEY_READ, false,
       ERROR_ACCESS_DENIED},
      {"and to the process's own user", Identity::Process(), u"Software\\Sec\\Closed", KEY_READ, false,
       ERROR_ACCESS_DENIED},
      {"and its sub-keys", admin, u"Software\\Sec\\Closed\\Below", KEY_READ, true, ERROR_ACCESS_DENIED},
      {"users make their own key below the low key", lowAlice, u"Software\\Sec\\Low\\alice", KEY_ALL_ACCESS, true,
       0},
      {"and write it at low integrity", lowAlice, u"Software\\Sec\\Low\\alice", KEY_WRITE, false, 0},
      {"another user cannot open it", Identity::Account(u"reg-bob", false), u"Software\\Sec\\Low\\alice", KEY_READ,
       false, ERROR_ACCESS_DENIED},
      {"nor write the low key itself", lowAlice, u"Software\\Sec\\Low", KEY_SET_VALUE, false, ERROR_ACCESS_DENIED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(OpenAs(c.who, c.path, c.sam, c.create), c.status);
  }
  // A refused creation made nothing.
  HKEY key = nullptr;
  {
    Identity::ThreadScope asSystem(Identity::LocalSystem());
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Sec\\Closed\\Below", 0, KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);
  }
  // The new key's descriptor names its creator.
  Identity::ThreadScope asSystem(Identity::LocalSystem());
  key = regtest::CreateKey(HKEY_LOCAL_MACHINE, u"Software\\Sec\\Low\\alice", KEY_READ);
  std::u16string name;
  ASSERT_TRUE(plat::KeySecurityObjectName(key, name));
  RegCloseKey(key);
  ObjectSecurity made;
  ASSERT_TRUE(plat::PlatformSecurity::Read(name, made));
  bool fCreator = false;
  for (const plat::AccessEntry& e : made.dacl) fCreator = fCreator || (e.sid == alice.Sid() && e.mask == 0xF003F);
  EXPECT_TRUE(fCreator);
  EXPECT_TRUE(made.hasLabel);
}

// A descriptor left under the name of a key that no longer exists (the hive
// changed past the stand-in) is a gone key's: the key made there takes what
// its parent passes on, never the stale one.
TEST_F(RegistrySecurityTest, ANewKeyNeverTakesAGoneKeysDescriptor) {
  ObjectSecurity open;
  open.dacl = {{0, 0x2, 0xF003F, u"S-1-5-18"}, {0, 0x2, 0xF003F, u"S-1-5-32-545"}};
  Describe(u"Software\\Stale", open);
  HKEY parent = regtest::CreateKey(HKEY_LOCAL_MACHINE, u"Software\\Stale", KEY_READ);
  std::u16string name;
  ASSERT_TRUE(plat::KeySecurityObjectName(parent, name));
  RegCloseKey(parent);
  ObjectSecurity systemOnly;
  systemOnly.dacl = {{0, 0, 0xF003F, u"S-1-5-18"}};
  ASSERT_TRUE(plat::PlatformSecurity::Write(name + u"\\Mine", systemOnly));
  const Identity alice = Identity::Account(u"reg-alice", false);
  EXPECT_EQ(OpenAs(alice, u"Software\\Stale\\Mine", KEY_READ | KEY_WRITE, true), ERROR_SUCCESS);
  EXPECT_EQ(OpenAs(alice, u"Software\\Stale\\Mine", KEY_READ | KEY_WRITE, false), ERROR_SUCCESS);
}

// A deleted key's descriptor goes with it (and those of the keys below it):
// a key made again under that name has the hive's rule or what it inherits,
// not the old rights.
TEST_F(RegistrySecurityTest, DeletedKeysLeaveNoDescriptorBehind) {
  ObjectSecurity closed;
  closed.dacl = {{0, 0x2, 0xF003F, u"S-1-5-18"}};
  // Users read it and what is made below it.
  ObjectSecurity readable;
  readable.dacl = {{0, 0x2, 0xF003F, u"S-1-5-18"}, {0, 0x2, KEY_READ, u"S-1-5-32-545"}};
  const Identity alice = Identity::Account(u"reg-alice", false);
  struct Case {
    const char* what;
    const char16_t* readable;  // described as readable first, or null
    std::vector<const char16_t*> closed;
    const char16_t* parent;
    const char16_t* deleted;  // null: RegDeleteTreeW empties the parent itself
    bool tree;
    std::vector<const char16_t*> fresh;  // made again: users read them
  } cases[] = {
      {"a deleted key", nullptr, {u"Software\\Del\\One\\Gone"}, u"Software\\Del\\One", u"Gone", false,
       {u"Software\\Del\\One\\Gone"}},
      {"a deleted tree and a key below it", nullptr, {u"Software\\Del\\Two\\Top", u"Software\\Del\\Two\\Top\\Mid\\Low"},
       u"Software\\Del\\Two", u"Top", true, {u"Software\\Del\\Two\\Top", u"Software\\Del\\Two\\Top\\Mid\\Low"}},
      {"an emptied key keeps its own", u"Software\\Del\\Three", {u"Software\\Del\\Three\\Child"},
       u"Software\\Del\\Three", nullptr, true, {u"Software\\Del\\Three\\Child"}},
      {"a key named in another case", nullptr, {u"Software\\Del\\Four\\Gone"}, u"SOFTWARE\\DEL\\FOUR", u"GONE",
       false, {u"Software\\Del\\Four\\Gone"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.readable != nullptr) Describe(c.readable, readable);
    for (const char16_t* path : c.closed) Describe(path, closed);
    {
      Identity::ThreadScope asSystem(Identity::LocalSystem());
      HKEY parent = regtest::CreateKey(HKEY_LOCAL_MACHINE, c.parent);
      LONG status = ERROR_SUCCESS;
      if (c.deleted == nullptr)
        status = RegDeleteTreeW(parent, nullptr);
      else
        status = c.tree ? RegDeleteTreeW(parent, c.deleted) : RegDeleteKeyW(parent, c.deleted);
      EXPECT_EQ(status, ERROR_SUCCESS);
      RegCloseKey(parent);
      for (const char16_t* path : c.fresh) RegCloseKey(regtest::CreateKey(HKEY_LOCAL_MACHINE, path));
    }
    for (const char16_t* path : c.fresh) EXPECT_EQ(OpenAs(alice, path, KEY_READ, false), ERROR_SUCCESS);
    if (c.readable != nullptr) {
      HKEY key = regtest::CreateKey(HKEY_LOCAL_MACHINE, c.readable, KEY_READ);
      std::u16string name;
      ASSERT_TRUE(plat::KeySecurityObjectName(key, name));
      RegCloseKey(key);
      ObjectSecurity kept;
      ASSERT_TRUE(plat::PlatformSecurity::Read(name, kept));
      EXPECT_EQ(kept.dacl.size(), 2u);
    }
  }
}

}  // namespace

namespace {

// Whether the key below HKEY_LOCAL_MACHINE is there, as the local system account sees it.
bool KeyExists(const char16_t* path) {
  Identity::ThreadScope asSystem(Identity::LocalSystem());
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

}  // namespace

// A key goes only for a caller granted DELETE on it, and a tree only when
// that holds for every key in it: the key's descriptor decides (its own or
// what it inherits), else the hive's rule. A refusal deletes nothing.
TEST_F(RegistrySecurityTest, DeletingTakesTheRightToDeleteEveryKeyThatGoes) {
  const Identity alice = Identity::Account(u"reg-alice", false);
  const Identity bob = Identity::Account(u"reg-bob", false);
  const Identity admin = Identity::Account(u"reg-admin", true);
  // Users make their own key below the base and own it; administrators and
  // the local system account have full control.
  ObjectSecurity base;
  base.dacl = {{0, 0x0, 0x2001D, u"S-1-5-32-545"},
               {0, 0xA, 0xF003F, u"S-1-3-0"},
               {0, 0x2, 0xF003F, u"S-1-5-32-544"},
               {0, 0x2, 0xF003F, u"S-1-5-18"}};
  ObjectSecurity closed;
  closed.dacl = {{0, 0x2, 0xF003F, u"S-1-5-18"}};
  struct Case {
    const char* what;
    Identity who;
    const char16_t* parent;
    const char16_t* deleted;
    bool tree;
    LONG status;
  } cases[] = {
      {"a user deletes a key it made", alice, u"Software\\Gone\\Base\\alice", u"Below", false, ERROR_SUCCESS},
      {"and its tree", alice, u"Software\\Gone\\Base", u"alice", true, ERROR_SUCCESS},
      {"another user deletes neither", bob, u"Software\\Gone\\Base", u"alice", true, ERROR_ACCESS_DENIED},
      {"a user does not delete a key of the machine's rule", alice, u"Software\\Gone", u"Plain", false,
       ERROR_ACCESS_DENIED},
      {"a closed key is not an administrator's to delete", admin, u"Software\\Gone", u"Closed", false,
       ERROR_ACCESS_DENIED},
      {"nor a tree holding one", admin, u"Software\\Gone", u"Holder", true, ERROR_ACCESS_DENIED},
      {"nor the sub-keys of the key emptied", admin, u"Software\\Gone\\Holder", nullptr, true, ERROR_ACCESS_DENIED},
      {"the local system account deletes the tree", Identity::LocalSystem(), u"Software\\Gone", u"Holder", true,
       ERROR_SUCCESS},
      {"but not at low integrity", admin.AtIntegrityLevel(0x1000), u"Software\\Gone", u"Plain", false,
       ERROR_ACCESS_DENIED},
      {"an administrator deletes a key of the machine's rule", admin, u"Software\\Gone", u"Plain", false,
       ERROR_SUCCESS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      Identity::ThreadScope asSystem(Identity::LocalSystem());
      RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"Software\\Gone");
    }
    Describe(u"Software\\Gone\\Base", base);
    {
      Identity::ThreadScope asAlice(alice);
      HKEY key = nullptr;
      ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Gone\\Base\\alice\\Below", 0, nullptr, 0,
                                KEY_ALL_ACCESS, nullptr, &key, nullptr),
                ERROR_SUCCESS);
      RegCloseKey(key);
    }
    Describe(u"Software\\Gone\\Closed", closed);
    Describe(u"Software\\Gone\\Holder\\Inner\\Closed", closed);
    RegCloseKey(regtest::CreateKey(HKEY_LOCAL_MACHINE, u"Software\\Gone\\Plain"));
    LONG status = ERROR_SUCCESS;
    {
      Identity::ThreadScope as(c.who);
      HKEY parent = nullptr;
      ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, c.parent, 0, KEY_READ | (c.deleted == nullptr ? KEY_SET_VALUE : 0),
                              &parent),
                ERROR_SUCCESS);
      status = c.deleted == nullptr ? RegDeleteTreeW(parent, nullptr)
               : c.tree             ? RegDeleteTreeW(parent, c.deleted)
                                    : RegDeleteKeyW(parent, c.deleted);
      RegCloseKey(parent);
    }
    EXPECT_EQ(status, c.status);
    const std::u16string kGone = c.deleted == nullptr ? std::u16string(c.parent) + u"\\Inner"
                                                      : std::u16string(c.parent) + u"\\" + c.deleted;
    EXPECT_EQ(KeyExists(kGone.c_str()), c.status != ERROR_SUCCESS);
    if (c.status != ERROR_SUCCESS) {
      EXPECT_TRUE(KeyExists(u"Software\\Gone\\Base\\alice\\Below"));
      EXPECT_TRUE(KeyExists(u"Software\\Gone\\Holder\\Inner\\Closed"));
    }
  }
}

// A copy reads every key it copies and writes every key it reaches with the
// caller's rights, as the platform's copy opens each: a key the caller may
// not read, or a key there that the caller may not write, refuses the copy
// and nothing is written. The keys the copy makes take what their parent
// passes on, with the caller as their creator.
TEST_F(RegistrySecurityTest, ACopyReadsAndWritesEachKeyWithTheCallersRights) {
  const Identity alice = Identity::Account(u"reg-alice", false);
  const Identity bob = Identity::Account(u"reg-bob", false);
  const Identity admin = Identity::Account(u"reg-admin", true);
  ObjectSecurity closed;
  closed.dacl = {{0, 0x2, 0xF003F, u"S-1-5-18"}};
  // The destination: users make their own keys below it and own them.
  ObjectSecurity base;
  base.dacl = {{0, 0x0, 0x2001D | KEY_SET_VALUE, u"S-1-5-32-545"},
               {0, 0xA, 0xF003F, u"S-1-3-0"},
               {0, 0x2, 0xF003F, u"S-1-5-32-544"},
               {0, 0x2, 0xF003F, u"S-1-5-18"}};
  ObjectSecurity readable;
  readable.dacl = {{0, 0x2, 0xF003F, u"S-1-5-18"}, {0, 0x2, KEY_READ, u"S-1-5-32-545"}};
  const auto setValue = [](const char16_t* path, const char16_t* value) {
    Identity::ThreadScope asSystem(Identity::LocalSystem());
    HKEY key = regtest::CreateKey(HKEY_LOCAL_MACHINE, path);
    const std::u16string text = value;
    regtest::SetValue(key, u"v", REG_SZ,
                      std::vector<BYTE>(reinterpret_cast<const BYTE*>(text.c_str()),
                                        reinterpret_cast<const BYTE*>(text.c_str() + text.size() + 1)));
    RegCloseKey(key);
  };
  const auto valueOf = [](const char16_t* path) {
    Identity::ThreadScope asSystem(Identity::LocalSystem());
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return std::u16string(u"-");
    DWORD type = 0;
    std::vector<BYTE> data;
    const LONG status = regtest::ReadValue(key, u"v", &type, &data);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || data.size() < 2) return std::u16string(u"");
    return std::u16string(reinterpret_cast<const char16_t*>(data.data()));
  };
  struct Case {
    const char* what;
    Identity who;
    const char16_t* source;
    LONG status;
  } cases[] = {
      {"a key closed to the user is not copied", alice, u"Software\\Copy\\WithClosed", ERROR_ACCESS_DENIED},
      {"nor to an administrator", admin, u"Software\\Copy\\WithClosed", ERROR_ACCESS_DENIED},
      {"a key there that the user may not write refuses the copy", alice, u"Software\\Copy\\ToLocked",
       ERROR_ACCESS_DENIED},
      {"the local system account copies both", Identity::LocalSystem(), u"Software\\Copy\\WithClosed", ERROR_SUCCESS},
      {"a user copies what it reads into what it may write", alice, u"Software\\Copy\\Open", ERROR_SUCCESS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      Identity::ThreadScope asSystem(Identity::LocalSystem());
      RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"Software\\Copy");
    }
    setValue(u"Software\\Copy\\WithClosed", u"top");
    setValue(u"Software\\Copy\\WithClosed\\Shut", u"secret");
    Describe(u"Software\\Copy\\WithClosed\\Shut", closed);
    setValue(u"Software\\Copy\\ToLocked", u"top");
    setValue(u"Software\\Copy\\ToLocked\\Locked", u"new");
    setValue(u"Software\\Copy\\Open", u"top");
    setValue(u"Software\\Copy\\Open\\Mine\\Deeper", u"deep");
    Describe(u"Software\\Copy\\Dest", base);
    setValue(u"Software\\Copy\\Dest\\Locked", u"kept");
    Describe(u"Software\\Copy\\Dest\\Locked", readable);
    LONG status = ERROR_SUCCESS;
    {
      Identity::ThreadScope as(c.who);
      HKEY dest = nullptr;
      ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Copy\\Dest", 0, KEY_READ | KEY_WRITE, &dest),
                ERROR_SUCCESS);
      status = SHCopyKeyW(HKEY_LOCAL_MACHINE, c.source, dest, 0);
      RegCloseKey(dest);
    }
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(valueOf(u"Software\\Copy\\Dest"), c.status == ERROR_SUCCESS ? u"top" : u"");
    EXPECT_EQ(valueOf(u"Software\\Copy\\Dest\\Shut"),
              c.status == ERROR_SUCCESS && c.source == std::u16string(u"Software\\Copy\\WithClosed") ? u"secret"
                                                                                                 : u"-");
    EXPECT_EQ(valueOf(u"Software\\Copy\\Dest\\Locked"), u"kept");
  }
  // The user's copied keys are its own: another user does not open them.
  EXPECT_EQ(valueOf(u"Software\\Copy\\Dest\\Mine\\Deeper"), u"deep");
  EXPECT_EQ(OpenAs(alice, u"Software\\Copy\\Dest\\Mine\\Deeper", KEY_WRITE, false), ERROR_SUCCESS);
  EXPECT_EQ(OpenAs(bob, u"Software\\Copy\\Dest\\Mine", KEY_READ, false), ERROR_ACCESS_DENIED);
}

// Each open is judged by the rights as they are at that open: a descriptor
// changed since the last open of the key, by this process or another, and
// who asks decide, however often the same key was opened before.
TEST_F(RegistrySecurityTest, EachOpenIsJudgedByTheRightsAsTheyAreThen) {
  const Identity alice = Identity::Account(u"reg-alice", false);
  const Identity bob = Identity::Account(u"reg-bob", false);
  ObjectSecurity aliceReads;
  aliceReads.dacl = {{0, 0x2, 0xF003F, u"S-1-5-18"}, {0, 0x2, KEY_READ, alice.Sid()}};
  ObjectSecurity closed;
  closed.dacl = {{0, 0x2, 0xF003F, u"S-1-5-18"}};
  Describe(u"Software\\Judged\\Key", aliceReads);
  std::u16string name;
  {
    Identity::ThreadScope asSystem(Identity::LocalSystem());
    HKEY key = regtest::CreateKey(HKEY_LOCAL_MACHINE, u"Software\\Judged\\Key", KEY_READ);
    ASSERT_TRUE(plat::KeySecurityObjectName(key, name));
    RegCloseKey(key);
  }
  const auto kWriteInChild = [&](const ObjectSecurity& security) {
    const pid_t child = fork();
    if (child == 0) _exit(plat::PlatformSecurity::Write(name, security) ? 0 : 1);
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  };
  for (int i = 0; i < 2; ++i) EXPECT_EQ(OpenAs(alice, u"Software\\Judged\\Key", KEY_READ, false), ERROR_SUCCESS);
  EXPECT_EQ(OpenAs(bob, u"Software\\Judged\\Key", KEY_READ, false), ERROR_ACCESS_DENIED);
  EXPECT_EQ(OpenAs(alice, u"Software\\Judged\\Key", KEY_WRITE, false), ERROR_ACCESS_DENIED);
  ASSERT_TRUE(plat::PlatformSecurity::Write(name, closed));
  EXPECT_EQ(OpenAs(alice, u"Software\\Judged\\Key", KEY_READ, false), ERROR_ACCESS_DENIED);
  ASSERT_TRUE(kWriteInChild(aliceReads));
  EXPECT_EQ(OpenAs(alice, u"Software\\Judged\\Key", KEY_READ, false), ERROR_SUCCESS);
  ASSERT_TRUE(kWriteInChild(closed));
  EXPECT_EQ(OpenAs(alice, u"Software\\Judged\\Key", KEY_READ, false), ERROR_ACCESS_DENIED);
}
