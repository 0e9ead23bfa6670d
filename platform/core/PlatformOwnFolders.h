#pragma once
// Folders a process makes outside the root for itself (a browser's profile,
// a page's files, its window-lookup sockets): one account's alone. On the
// host each is 0700 and of this Linux user; in the model it carries the
// account's own descriptor (the account, the local system account and the
// administrators full control, passed on to what is made below), so that
// no other account's process reads, renames, removes or adds to it through
// the file calls. Its name is made at random, never taken if there.
#include <string>

#include "PlatformExport.h"

namespace plat {

// Makes the folder of a mkdtemp template ("...XXXXXX", filled in place)
// for the account `sid`. False (errno set) when it cannot be made or
// given its descriptor: nothing is left then.
PLATCORE_API bool MakeAccountsOwnFolder(std::string& rTemplate, const std::u16string& sid);
// Gives a folder this process has just made (0700) to the account; false
// (errno set) when its descriptor cannot be written.
PLATCORE_API bool GiveFolderToAccount(const std::string& hostFolder, const std::u16string& sid);
// Whether a folder there is the account's own: a folder (not a link) of
// this Linux user, 0700, that carries the account's descriptor as its own.
PLATCORE_API bool IsAccountsOwnFolder(const std::string& hostFolder, const std::u16string& sid);
// After such a folder was removed past the file calls: its descriptor goes.
PLATCORE_API void AccountsOwnFolderRemoved(const std::string& hostFolder);

}  // namespace plat
