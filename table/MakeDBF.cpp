// The table-file definition and its header writer.
#include "MakeDBF.h"

#include <windows.h>

#include <algorithm>

#include "FileHandle.h"
#include "SysUtils.h"

namespace {

// Writes each piece in turn and remembers whether all of them went out whole.
// Without an open file every piece counts as failed.
class PieceWriter {
 public:
  explicit PieceWriter(const vcl::FileHandle& file) : file_(file), ok_(file.IsOpen()) {}

  void Bytes(const void* data, DWORD size) {
    DWORD written = 0;
    if (!file_.IsOpen() || !::WriteFile(file_.Get(), data, size, &written, nullptr) ||
        written != size) {
      ok_ = false;
    }
  }
  void Byte(std::uint8_t value) { Bytes(&value, 1); }
  void Word(std::uint16_t value) {
    const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(value),
                                   static_cast<std::uint8_t>(value >> 8)};
    Bytes(bytes, sizeof bytes);
  }
  void DoubleWord(std::uint32_t value) {
    const std::uint8_t bytes[4] = {
        static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
        static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    Bytes(bytes, sizeof bytes);
  }
  bool Ok() const { return ok_; }

 private:
  const vcl::FileHandle& file_;
  bool ok_;
};

// Windows replaces an existing hidden or system file only when it is created
// with those attributes again; with FILE_ATTRIBUTE_NORMAL it refuses, and the
// earlier file would stay.
DWORD AttributesToKeep(const std::string& path) {
  const DWORD existing = GetFileAttributesA(path.c_str());
  if (existing == INVALID_FILE_ATTRIBUTES) {
    return FILE_ATTRIBUTE_NORMAL;
  }
  const DWORD kept = existing & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  return kept ? kept : FILE_ATTRIBUTE_NORMAL;
}

}  // namespace

void tCreateDBF::AddField(const std::string& name,
                          char fieldType,
                          std::uint8_t length,
                          std::uint8_t decimals) {
  const char type = UpperCase(std::string(1, fieldType))[0];
  if (type != 'C' && type != 'N' && type != 'L' && type != 'D') {
    return;
  }
  tDBFSubRec field;
  // No caller passes a longer name; cutting it keeps the descriptor's width.
  const std::string upper = UpperCase(name.substr(0, sizeof field.Name));
  std::copy(upper.begin(), upper.end(), field.Name);
  field.FieldType = type;
  field.Length = type == 'D' ? 8 : length;
  field.Decimals = type == 'N' ? decimals : 0;
  Fields.push_back(field);
}

void tCreateDBF::CalcLayout() {
  std::uint32_t sum = 0;
  for (tDBFSubRec& field : Fields) {
    field.Displacement = sum + 1;
    sum += field.Length;
  }
  // Lengths past 16 bits would wrap into a header that describes another
  // table; 0 marks the layout as not computable.
  if (Fields.size() > MaxFields || sum > MaxTotalFieldLength) {
    HeaderLength = 0;
    RecordLength = 0;
    return;
  }
  HeaderLength = static_cast<std::uint16_t>(32 * Fields.size() + 33);
  RecordLength = static_cast<std::uint16_t>(sum + 1);
}

bool tCreateDBF::WriteFile() noexcept {
  CalcLayout();
  if (FileName.empty() || HeaderLength == 0) {
    return false;
  }
  vcl::FileHandle file(CreateFileA(FileName.c_str(), GENERIC_READ | GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                                   AttributesToKeep(FileName), nullptr));
  PieceWriter out(file);
  out.Byte(Version);
  out.Bytes(Date, sizeof Date);
  out.DoubleWord(RecordCount);
  out.Word(HeaderLength);
  out.Word(RecordLength);
  out.Bytes(Reserved, sizeof Reserved);
  for (const tDBFSubRec& field : Fields) {
    out.Bytes(field.Name, sizeof field.Name);
    out.Byte(static_cast<std::uint8_t>(field.FieldType));
    out.DoubleWord(field.Displacement);
    out.Byte(field.Length);
    out.Byte(field.Decimals);
    out.Bytes(field.Reserved, sizeof field.Reserved);
  }
  out.Byte(0x0D);
  const bool closed = file.Close();
  return out.Ok() && closed;
}
