// TIniFile: a Windows profile file, read and written through the system's
// profile functions. Creating one only keeps the path.
#pragma once

#include <string>

#include "Classes.h"

class TIniFile : public TObject {
 public:
  explicit TIniFile(std::string path) : path_(std::move(path)) {}
  const std::string& FileName() const { return path_; }

  // The value (at most 2047 bytes) or `def` when the key or section is missing.
  std::string ReadString(const std::string& section,
                         const std::string& key,
                         const std::string& def) const;
  // The value read as a string (default empty) and converted by StrToIntDef.
  int ReadInteger(const std::string& section, const std::string& key, int def) const;
  // Replaces the key's value, adding the key and the section when missing and
  // creating the file when there is none. Raises Exception("Unable to write
  // to <path>") when the profile function reports a failure.
  void WriteString(const std::string& section, const std::string& key, const std::string& value);

 private:
  std::string path_;
};

// Leading blanks skipped; then decimal with optional sign (32-bit range), or
// "$", "x", "0x" hexadecimal without sign up to FFFFFFFF taken as signed 32
// bits; the digits run to the end. Anything else gives `def`.
int StrToIntDef(const std::string& text, int def);
