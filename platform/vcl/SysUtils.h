// Exceptions and the small file and string routines of the class library.
// Strings are 8-bit texts in the ANSI code page; positions are 1-based as the
// program's own routines expect.
#pragma once

#include <exception>
#include <string>

struct FileIdentity;

// The base of every failure the class library raises. Its message is the text
// that the application's default handler shows.
class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// A file could not be opened: "Cannot open file <path>".
class EFOpenError : public Exception {
 public:
  using Exception::Exception;
};

// A system resource ran out, such as a Windows timer.
class EOutOfResources : public Exception {
 public:
  using Exception::Exception;
};

// Any failure of the table or report component.
class EDatabaseError : public Exception {
 public:
  using Exception::Exception;
};

// Position (1-based) of the first occurrence of `sub` in `s`; 0 when absent or
// when `sub` is empty.
int Pos(const std::string& sub, const std::string& s);
// `s` without the bytes 0x00 to 0x20 at both ends.
std::string Trim(const std::string& s);
// `s` with a to z in upper case; every other byte unchanged.
std::string UpperCase(const std::string& s);
// `s` with a backslash appended unless it ends with one; "" gives "\".
std::string IncludeTrailingBackslash(const std::string& s);
// The text up to and including the last backslash or colon; "" when none.
std::string ExtractFilePath(const std::string& path);
// The folder part: ExtractFilePath without its final backslash, unless the
// byte before that backslash is a colon or a backslash (C:\Work\a.exe gives
// C:\Work, C:\a.exe gives C:\).
std::string ExtractFileDir(const std::string& path);
// The text after the last backslash, slash or colon: the file's name.
std::string ExtractFileName(const std::string& path);
// The full path of the running executable, as the system reports it.
std::string ApplicationExeName();
// The executable's folder with its trailing backslash.
std::string ApplicationFolder();
// True only for an existing file; a folder or an unreachable path is false.
bool FileExists(const std::string& path);
// The whole file's bytes, read while others may read it but not write it (a
// writer that still holds it makes this fail). Raises
// EFOpenError("Cannot open file <path>") when it cannot be opened and
// Exception("Cannot read file <path>") when reading fails. `identity`, when
// given, receives the identity of the file that was read.
std::string ReadFileBytes(const std::string& path, FileIdentity* identity = nullptr);
