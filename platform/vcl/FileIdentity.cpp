// File identities and the delete of one particular file, over the Win32 and
// native file APIs.
#include "FileIdentity.h"

#include <windows.h>

#include <winternl.h>

#include "FileHandle.h"
#include "SysUtils.h"

namespace {

// Sharing everything: asking for the identity or marking the file for
// deletion must not stand in the way of anybody who has it open.
const DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::uint64_t Join(DWORD high, DWORD low) {
  return (std::uint64_t{high} << 32) | low;
}

HANDLE OpenForIdentity(const std::string& path, DWORD access) {
  return CreateFileA(path.c_str(), access, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                     nullptr);
}

// The native disposition record: the file goes when its last handle closes.
struct DispositionInformation {
  BOOLEAN DeleteFile;
};

bool MarkForDeletion(HANDLE file) {
  DispositionInformation disposition = {TRUE};
  IO_STATUS_BLOCK status;
  return NT_SUCCESS(NtSetInformationFile(file, &status, &disposition, sizeof disposition,
                                         FileDispositionInformation));
}

}  // namespace

bool vcl::FileHandle::Identity(FileIdentity& identity) const {
  BY_HANDLE_FILE_INFORMATION info;
  if (!IsOpen() || !GetFileInformationByHandle(handle_, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return false;
  }
  identity.volume = info.dwVolumeSerialNumber;
  identity.index = Join(info.nFileIndexHigh, info.nFileIndexLow);
  identity.size = Join(info.nFileSizeHigh, info.nFileSizeLow);
  identity.last_write =
      Join(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime);
  return true;
}

bool FileIdentityOf(const std::string& path, FileIdentity& identity) {
  vcl::FileHandle file(OpenForIdentity(path, FILE_READ_ATTRIBUTES));
  return file.Identity(identity);
}

TDeleteResult DeleteFileIfSame(const std::string& path,
                               const FileIdentity* expected,
                               FileIdentity& found) {
  found = expected ? *expected : FileIdentity();
  vcl::FileHandle file(OpenForIdentity(path, DELETE | FILE_READ_ATTRIBUTES));
  if (!file.IsOpen()) {
    if (!FileExists(path)) {
      return TDeleteResult::NoFile;
    }
    // Held by a program that does not let others delete it, or access is
    // denied: which file it is can still be asked.
    FileIdentity there;
    if (!FileIdentityOf(path, there)) {
      return TDeleteResult::Failed;
    }
    found = there;
    return expected && there != *expected ? TDeleteResult::OtherFile : TDeleteResult::Failed;
  }
  FileIdentity there;
  if (!file.Identity(there)) {
    return TDeleteResult::Failed;
  }
  found = there;
  if (expected && there != *expected) {
    return TDeleteResult::OtherFile;
  }
  if (!MarkForDeletion(file.Get())) {
    return TDeleteResult::Failed;
  }
  // The file goes with this close; a close that fails leaves it marked all
  // the same, and the system deletes it once the handle is gone.
  file.Close();
  return FileExists(path) ? TDeleteResult::Failed : TDeleteResult::Deleted;
}
