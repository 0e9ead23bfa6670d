#include "MessageText.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>

#include "LastError.h"
#include "WideFormat.h"

namespace {

struct SystemMessage {
  DWORD code;
  const char16_t* text;
};

// The English system texts, sorted by code. Win32 HRESULTs (0x8007xxxx) are
// looked up by their error number.
constexpr SystemMessage kSystemMessages[] = {
    {0, u"The operation completed successfully.\r\n"},
    {1, u"Incorrect function.\r\n"},
    {2, u"The system cannot find the file specified.\r\n"},
    {3, u"The system cannot find the path specified.\r\n"},
    {4, u"The system cannot open the file.\r\n"},
    {5, u"Access is denied.\r\n"},
    {6, u"The handle is invalid.\r\n"},
    {8, u"Not enough memory resources are available to process this command.\r\n"},
    {9, u"The storage control block address is invalid.\r\n"},
    {11, u"An attempt was made to load a program with an incorrect format.\r\n"},
    {12, u"The access code is invalid.\r\n"},
    {13, u"The data is invalid.\r\n"},
    {14, u"Not enough memory resources are available to complete this operation.\r\n"},
    {15, u"The system cannot find the drive specified.\r\n"},
    {18, u"There are no more files.\r\n"},
    {19, u"The media is write protected.\r\n"},
    {21, u"The device is not ready.\r\n"},
    {24, u"The program issued a command but the command length is incorrect.\r\n"},
    {31, u"A device attached to the system is not functioning.\r\n"},
    {32, u"The process cannot access the file because it is being used by another process.\r\n"},
    {33, u"The process cannot access the file because another process has locked a portion of the file.\r\n"},
    {38, u"Reached the end of the file.\r\n"},
    {39, u"The disk is full.\r\n"},
    {50, u"The request is not supported.\r\n"},
    {53, u"The network path was not found.\r\n"},
    {80, u"The file exists.\r\n"},
    {86, u"The specified network password is not correct.\r\n"},
    {87, u"The parameter is incorrect.\r\n"},
    {109, u"The pipe has been ended.\r\n"},
    {110, u"The system cannot open the device or file specified.\r\n"},
    {111, u"The file name is too long.\r\n"},
    {112, u"There is not enough space on the disk.\r\n"},
    {120, u"This function is not supported on this system.\r\n"},
    {121, u"The semaphore timeout period has expired.\r\n"},
    {122, u"The data area passed to a system call is too small.\r\n"},
    {123, u"The filename, directory name, or volume label syntax is incorrect.\r\n"},
    {124, u"The system call level is not correct.\r\n"},
    {126, u"The specified module could not be found.\r\n"},
    {127, u"The specified procedure could not be found.\r\n"},
    {131, u"An attempt was made to move the file pointer before the beginning of the file.\r\n"},
    {145, u"The directory is not empty.\r\n"},
    {160, u"One or more arguments are not correct.\r\n"},
    {161, u"The specified path is invalid.\r\n"},
    {167, u"Unable to lock a region of a file.\r\n"},
    {170, u"The requested resource is in use.\r\n"},
    {183, u"Cannot create a file when that file already exists.\r\n"},
    {193, u"%1 is not a valid Win32 application.\r\n"},
    {203, u"The system could not find the environment option that was entered.\r\n"},
    {206, u"The filename or extension is too long.\r\n"},
    {223, u"The file size exceeds the limit allowed and cannot be saved.\r\n"},
    {231, u"All pipe instances are busy.\r\n"},
    {232, u"The pipe is being closed.\r\n"},
    {234, u"More data is available.\r\n"},
    {258, u"The wait operation timed out.\r\n"},
    {259, u"No more data is available.\r\n"},
    {267, u"The directory name is invalid.\r\n"},
    {288, u"Attempt to release mutex not owned by caller.\r\n"},
    {299, u"Only part of a ReadProcessMemory or WriteProcessMemory request was completed.\r\n"},
    {317, u"The system cannot find message text for message number 0x%1 in the message file for %2.\r\n"},
    {487, u"Attempt to access invalid address.\r\n"},
    {534, u"Arithmetic result exceeded 32 bits.\r\n"},
    {740, u"The requested operation requires elevation.\r\n"},
    {995, u"The I/O operation has been aborted because of either a thread exit or an application request.\r\n"},
    {996, u"Overlapped I/O event is not in a signaled state.\r\n"},
    {997, u"Overlapped I/O operation is in progress.\r\n"},
    {998, u"Invalid access to memory location.\r\n"},
    {1003, u"Cannot complete this function.\r\n"},
    {1004, u"Invalid flags.\r\n"},
    {1008, u"An attempt was made to reference a token that does not exist.\r\n"},
    {1009, u"The configuration registry database is corrupt.\r\n"},
    {1010, u"The configuration registry key is invalid.\r\n"},
    {1011, u"The configuration registry key could not be opened.\r\n"},
    {1012, u"The configuration registry key could not be read.\r\n"},
    {1013, u"The configuration registry key could not be written.\r\n"},
    {1018, u"Illegal operation attempted on a registry key that has been marked for deletion.\r\n"},
    {1060, u"The specified service does not exist as an installed service.\r\n"},
    {1062, u"The service has not been started.\r\n"},
    {1113, u"No mapping for the Unicode character exists in the target multi-byte code page.\r\n"},
    {1114, u"A dynamic link library (DLL) initialization routine failed.\r\n"},
    {1167, u"The device is not connected.\r\n"},
    {1168, u"Element not found.\r\n"},
    {1223, u"The operation was canceled by the user.\r\n"},
    {1225, u"The remote computer refused the network connection.\r\n"},
    {1235, u"The request was aborted.\r\n"},
    {1247, u"An attempt was made to perform an initialization operation when initialization has already been "
           u"completed.\r\n"},
    {1300, u"Not all privileges or groups referenced are assigned to the caller.\r\n"},
    {1309, u"An attempt has been made to operate on an impersonation token by a thread that is not currently "
           u"impersonating a client.\r\n"},
    {1312, u"A specified logon session does not exist. It may already have been terminated.\r\n"},
    {1314, u"A required privilege is not held by the client.\r\n"},
    {1332, u"No mapping between account names and security IDs was done.\r\n"},
    {1337, u"The security ID structure is invalid.\r\n"},
    {1346, u"Either a required impersonation level was not provided, or the provided impersonation level is "
           u"invalid.\r\n"},
    {1347, u"Cannot open an anonymous level security token.\r\n"},
    {1349, u"The type of the token is inappropriate for its attempted use.\r\n"},
    {1355, u"The specified domain either does not exist or could not be contacted.\r\n"},
    {1392, u"The file or directory is corrupted and unreadable.\r\n"},
    {1400, u"Invalid window handle.\r\n"},
    {1410, u"Class already exists.\r\n"},
    {1413, u"Invalid index.\r\n"},
    {1450, u"Insufficient system resources exist to complete the requested service.\r\n"},
    {1460, u"This operation returned because the timeout period expired.\r\n"},
    {1722, u"The RPC server is unavailable.\r\n"},
    {1784, u"The supplied user buffer is not valid for the requested operation.\r\n"},
    {1796, u"The specified port is unknown.\r\n"},
    {1797, u"The printer driver is unknown.\r\n"},
    {1798, u"The print processor is unknown.\r\n"},
    {1801, u"The printer name is invalid.\r\n"},
    {1802, u"The printer already exists.\r\n"},
    {1804, u"The specified datatype is invalid.\r\n"},
    {1805, u"The environment specified is invalid.\r\n"},
    {1812, u"The specified image file did not contain a resource section.\r\n"},
    {1813, u"The specified resource type cannot be found in the image file.\r\n"},
    {1814, u"The specified resource name cannot be found in the image file.\r\n"},
    {1815, u"The specified resource language ID cannot be found in the image file.\r\n"},
    {2250, u"This network connection does not exist.\r\n"},
    {3000, u"The specified print monitor is unknown.\r\n"},
    {3001, u"The specified printer driver is currently in use.\r\n"},
    {3008, u"The specified print monitor is currently in use.\r\n"},
    {4312, u"The object identifier does not represent a valid object.\r\n"},
    {5023, u"The group or resource is not in the correct state to perform the requested operation.\r\n"},
    {0x8000000A, u"The data necessary to complete this operation is not yet available.\r\n"},
    {0x8000000B, u"The operation attempted to access data outside the valid range\r\n"},
    {0x80004001, u"Not implemented\r\n"},
    {0x80004002, u"No such interface supported\r\n"},
    {0x80004003, u"Invalid pointer\r\n"},
    {0x80004004, u"Operation aborted\r\n"},
    {0x80004005, u"Unspecified error\r\n"},
    {0x8000FFFF, u"Catastrophic failure\r\n"},
    {0x80010106, u"Cannot change thread mode after it is set.\r\n"},
    {0x80040110, u"Class does not support aggregation (or class object is remote)\r\n"},
    {0x80040111, u"ClassFactory cannot supply requested class\r\n"},
    {0x80040154, u"Class not registered\r\n"},
    {0x800401F0, u"CoInitialize has not been called.\r\n"},
};

constexpr bool IsSortedByCode() {
  for (size_t i = 1; i < std::size(kSystemMessages); ++i)
    if (kSystemMessages[i - 1].code >= kSystemMessages[i].code) return false;
  return true;
}
static_assert(IsSortedByCode(), "the lookup needs the table sorted");

const char16_t* FindSystemMessage(DWORD code) {
  auto find = [](DWORD c) -> const char16_t* {
    const auto it = std::lower_bound(std::begin(kSystemMessages), std::end(kSystemMessages), c,
                                     [](const SystemMessage& m, DWORD v) { return m.code < v; });
    return it != std::end(kSystemMessages) && it->code == c ? it->text : nullptr;
  };
  if (const char16_t* text = find(code)) return text;
  if ((code & 0xFFFF0000u) == 0x80070000u) return find(code & 0xFFFFu);
  return nullptr;
}

bool IsLineBreak(char16_t c) { return c == u'\r' || c == u'\n'; }

// Expands escapes and inserts of a message text. Regular line breaks of the
// text become blanks when a maximum width is set; %n breaks stay.
bool ExpandMessage(const char16_t* text, DWORD dwFlags, const plat::FormatArgList* args, std::u16string& out) {
  const bool ignoreInserts = (dwFlags & FORMAT_MESSAGE_IGNORE_INSERTS) != 0;
  const bool joinLines = (dwFlags & FORMAT_MESSAGE_MAX_WIDTH_MASK) != 0;
  std::u16string insert;
  const char16_t* p = text;
  while (*p != 0) {
    if (*p != u'%') {
      if (joinLines && IsLineBreak(*p)) {
        if (*p == u'\r' && p[1] == u'\n') ++p;
        out.push_back(u' ');
      } else {
        out.push_back(*p);
      }
      ++p;
      continue;
    }
    const char16_t* const start = p++;
    const char16_t c = *p;
    if (c == 0) break;  // a lone '%' at the end adds nothing
    if (c < u'1' || c > u'9') {
      ++p;
      switch (c) {
        case u'0':
          return true;  // ends the message, without a line break
        case u'n':
          out.append(u"\r\n");
          break;
        case u'r':
          out.push_back(u'\r');
          break;
        case u't':
          out.push_back(u'\t');
          break;
        default:
          out.push_back(c);  // %% %. %! and "% " give the character itself
          break;
      }
      continue;
    }
    size_t number = static_cast<size_t>(c - u'0');
    ++p;
    if (*p >= u'0' && *p <= u'9') number = number * 10 + static_cast<size_t>(*p++ - u'0');
    const char16_t* specStart = nullptr;
    const char16_t* specEnd = nullptr;
    if (*p == u'!') {
      specStart = p + 1;
      specEnd = specStart;
      while (*specEnd != 0 && *specEnd != u'!') ++specEnd;
      if (*specEnd == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
      }
      p = specEnd + 1;
    }
    if (ignoreInserts) {
      out.append(start, static_cast<size_t>(p - start));
      continue;
    }
    if (args == nullptr || number > args->count) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return false;
    }
    std::u16string spec(u"%");
    if (specStart != nullptr)
      spec.append(specStart, static_cast<size_t>(specEnd - specStart));
    else
      spec.push_back(u's');
    const plat::FormatArgList rest{args->args + (number - 1), args->count - (number - 1)};
    if (!plat::FormatWide(insert, spec.c_str(), rest)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return false;
    }
    out.append(insert);
  }
  return true;
}

// Breaks lines longer than the width at their last blank, or hard at the
// width when a line has none.
std::u16string WrapLines(const std::u16string& text, size_t width) {
  std::u16string out;
  size_t lineStart = 0;
  size_t lastBlank = std::u16string::npos;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    out.push_back(c);
    if (c == u'\n') {
      lineStart = out.size();
      lastBlank = std::u16string::npos;
      continue;
    }
    if (c == u' ') lastBlank = out.size() - 1;
    if (out.size() - lineStart > width) {
      if (lastBlank != std::u16string::npos) {
        out.replace(lastBlank, 1, u"\r\n");
        lineStart = lastBlank + 2;
      } else {
        out.insert(out.size() - 1, u"\r\n");
        lineStart = out.size() - 1;
      }
      lastBlank = std::u16string::npos;
    }
  }
  return out;
}

// The live local blocks and their sizes. Only an address found here is
// taken for a block, so that a stale or made-up handle is answered as
// invalid without its memory being read.
struct LocalBlocks {
  std::mutex lock;
  std::unordered_map<const void*, SIZE_T> sizes;
};

LocalBlocks& TheLocalBlocks() {
  static auto* s = new LocalBlocks();  // outlives every static user
  return *s;
}

}  // namespace

DWORD FormatMessageW(DWORD dwFlags, LPCVOID lpSource, DWORD dwMessageId, DWORD dwLanguageId, LPWSTR lpBuffer,
                     DWORD nSize, const plat::FormatArgList* Arguments) {
  const char16_t* text = nullptr;
  if ((dwFlags & FORMAT_MESSAGE_FROM_STRING) != 0) {
    text = static_cast<const char16_t*>(lpSource);
  } else if ((dwFlags & FORMAT_MESSAGE_FROM_SYSTEM) != 0) {
    text = FindSystemMessage(dwMessageId);
    if (text == nullptr) {
      SetLastError(ERROR_MR_MID_NOT_FOUND);
      return 0;
    }
  } else if ((dwFlags & FORMAT_MESSAGE_FROM_HMODULE) != 0) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);  // no module carries a message table here
    return 0;
  }
  const bool allocate = (dwFlags & FORMAT_MESSAGE_ALLOCATE_BUFFER) != 0;
  if (text == nullptr || lpBuffer == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (allocate) *reinterpret_cast<LPWSTR*>(lpBuffer) = nullptr;

  std::u16string out;
  if (!ExpandMessage(text, dwFlags, Arguments, out)) return 0;
  const DWORD width = dwFlags & FORMAT_MESSAGE_MAX_WIDTH_MASK;
  if (width != 0 && width != FORMAT_MESSAGE_MAX_WIDTH_MASK) out = WrapLines(out, width);

  const size_t needed = out.size() + 1;
  if (allocate) {
    const size_t chars = std::max<size_t>(needed, nSize);
    auto* block = static_cast<LPWSTR>(LocalAlloc(LMEM_FIXED | LMEM_ZEROINIT, chars * sizeof(WCHAR)));
    if (block == nullptr) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return 0;
    }
    std::memcpy(block, out.c_str(), needed * sizeof(WCHAR));
    *reinterpret_cast<LPWSTR*>(lpBuffer) = block;
  } else {
    if (needed > nSize) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return 0;
    }
    std::memcpy(lpBuffer, out.c_str(), needed * sizeof(WCHAR));
  }
  return static_cast<DWORD>(out.size());
}

HLOCAL LocalAlloc(UINT uFlags, SIZE_T uBytes) {
  const size_t cbRaw = uBytes == 0 ? 1 : uBytes;  // every block has an address of its own
  void* block = (uFlags & LMEM_ZEROINIT) != 0 ? std::calloc(1, cbRaw) : std::malloc(cbRaw);
  if (block == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  LocalBlocks& blocks = TheLocalBlocks();
  try {
    std::lock_guard<std::mutex> guard(blocks.lock);
    blocks.sizes.emplace(block, uBytes);
  } catch (const std::bad_alloc&) {
    std::free(block);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return block;
}

HLOCAL LocalFree(HLOCAL hMem) {
  if (hMem == nullptr) return nullptr;
  LocalBlocks& blocks = TheLocalBlocks();
  {
    std::lock_guard<std::mutex> guard(blocks.lock);
    if (blocks.sizes.erase(hMem) == 0) {
      SetLastError(ERROR_INVALID_HANDLE);
      return hMem;
    }
  }
  std::free(hMem);
  return nullptr;
}

LPVOID LocalLock(HLOCAL hMem) { return hMem; }

// Blocks never move, so every unlock leaves the block unlocked.
BOOL LocalUnlock(HLOCAL hMem) {
  SetLastError(NO_ERROR);
  return FALSE;
}

SIZE_T LocalSize(HLOCAL hMem) {
  if (hMem == nullptr) return 0;
  LocalBlocks& blocks = TheLocalBlocks();
  std::lock_guard<std::mutex> guard(blocks.lock);
  auto it = blocks.sizes.find(hMem);
  if (it == blocks.sizes.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return it->second;
}
