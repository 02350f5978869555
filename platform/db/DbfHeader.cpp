// Reading and checking a table header, and keeping its date and count.
#include "DbfHeader.h"

#include <windows.h>

#include <algorithm>

#include "SysUtils.h"

namespace {

// Turns the raw header into a DbfLayout, checking each length before it is used to compute a
// position or a read, and later rewrites only the date and count bytes. The order matters: the
// fixed part is read first, its lengths decide how large the whole header is, and the descriptors
// are walked only once the terminator is found where those lengths put it. Any mismatch leaves
// through Refuse.
constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kDescriptorSize = 32;
constexpr unsigned char kTerminator = 0x0D;

// Low byte first: the bytes 0x61 0x01 give 353.
unsigned Word(const unsigned char* bytes) {
  return bytes[0] | (bytes[1] << 8);
}

[[noreturn]] void Refuse(const DbfFile& file, const std::string& reason) {
  throw EDatabaseError(file.Path() + " is not a dBase III table: " + reason);
}

}  // namespace

DbfLayout ReadDbfLayout(const DbfFile& file) {
  const std::uint64_t size = file.Size();
  if (size < kHeaderSize) {
    Refuse(file, "the file is shorter than a header");
  }
  unsigned char head[kHeaderSize];
  file.Read(0, head, sizeof head);
  if (head[0] != 0x03) {
    Refuse(file, "version byte " + std::to_string(head[0]) + " instead of 3");
  }
  if (head[28] != 0) {
    Refuse(file, "it has an index file");
  }
  if (head[29] != 0) {
    Refuse(file, "it names a code page of its own");
  }
  DbfLayout layout;
  layout.header_length = Word(head + 8);
  layout.record_length = Word(head + 10);
  if (layout.header_length == 0 || layout.record_length == 0) {
    Refuse(file, "header or record length 0");
  }
  if (layout.header_length < kHeaderSize + kDescriptorSize) {
    Refuse(file, "no field descriptors");
  }
  const std::size_t count = (layout.header_length - kHeaderSize) / kDescriptorSize;
  // A header of 97 bytes holds 2 descriptors and has its terminator at 96, the last byte. A header
  // of 96 also counts 2 but ends before position 96, so it is refused.
  const std::size_t terminator_at = kHeaderSize + count * kDescriptorSize;
  if (terminator_at >= layout.header_length) {
    Refuse(file, "its header length leaves no room for the terminator");
  }
  if (size < layout.header_length) {
    Refuse(file, "the file ends inside its header");
  }
  std::string header(layout.header_length, '\0');
  file.Read(0, &header[0], header.size());
  if (static_cast<unsigned char>(header[terminator_at]) != kTerminator) {
    Refuse(file, "no terminator after the field descriptors");
  }

  // Descriptors are not asked for positions; each field starts where the one before ended, after
  // the deletion flag in byte 0.
  std::size_t offset = 1;
  for (std::size_t i = 0; i < count; ++i) {
    const char* descriptor = header.data() + kHeaderSize + i * kDescriptorSize;
    DbfFieldDef field;
    field.name.assign(descriptor, 11);
    // Cuts the name at its first NUL. Without one, find gives npos and min keeps all 11
    // characters.
    field.name.resize(std::min(field.name.find('\0'), field.name.size()));
    field.type = descriptor[11];
    field.offset = offset;
    field.length = static_cast<unsigned char>(descriptor[16]);
    const std::string which = "field " + std::to_string(i + 1);
    if (field.name.empty()) {
      Refuse(file, which + " has no name");
    }
    if (field.type != 'C' && field.type != 'N' && field.type != 'L' && field.type != 'D') {
      Refuse(file, which + " has the unknown type " + std::string(1, field.type));
    }
    offset += field.length;
    // offset is now the first byte after the field. Lengths 10 and 5 lead to 11 and then 16, which
    // fits a record of 16 but not one of 15.
    if (offset > layout.record_length) {
      Refuse(file, which + " does not fit in a record");
    }
    layout.fields.push_back(field);
  }
  return layout;
}

void WriteDbfDateAndCount(DbfFile& file, std::uint32_t record_count) {
  SYSTEMTIME today;
  GetLocalTime(&today);
  // These fill bytes 1 to 7, between the version byte and the header length at 8. The year counts
  // from 1900, so 2024 is stored as 124; a count of 1000 is stored low byte first as E8 03 00 00.
  const unsigned char bytes[7] = {static_cast<unsigned char>(today.wYear - 1900),
                                  static_cast<unsigned char>(today.wMonth),
                                  static_cast<unsigned char>(today.wDay),
                                  static_cast<unsigned char>(record_count),
                                  static_cast<unsigned char>(record_count >> 8),
                                  static_cast<unsigned char>(record_count >> 16),
                                  static_cast<unsigned char>(record_count >> 24)};
  file.Write(1, bytes, sizeof bytes);
}
