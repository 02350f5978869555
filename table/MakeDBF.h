// MakeDBF: writes an empty dBase III table file (header, field descriptors,
// terminator, no records) from a list of field descriptors.
//
//   tCreateDBF table;                // an empty definition
//   table.AddField("S", 'c', 254, 0);
//   table.FileName = folder + "vorta.dat";
//   bool written = table.WriteFile();
//
// Every number in the file is unsigned and little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One field descriptor; its members, in this order and with these widths, are
// the 32 bytes of a dBase III field descriptor.
class tDBFSubRec {
 public:
  // Upper case (a to z only), zero bytes after the name.
  std::uint8_t Name[11] = {};
  // C, N, L or D.
  char FieldType = 0;
  // Offset within a record (byte 0 is the deletion flag); 0 until the layout
  // is computed.
  std::uint32_t Displacement = 0;
  std::uint8_t Length = 0;
  std::uint8_t Decimals = 0;
  std::uint8_t Reserved[14] = {};
};

// A table-file definition. Version through Reserved, in this order and with
// these widths, are the 32 bytes of the file header. Construction makes the
// empty definition; destruction releases it with its descriptors.
class tCreateDBF {
 public:
  // The format's own limits: HeaderLength and RecordLength are 16 bits wide.
  static constexpr std::size_t MaxFields = 2046;
  static constexpr std::size_t MaxTotalFieldLength = 65534;

  tCreateDBF() = default;

  // Full path of the file to write; empty until the caller sets it.
  std::string FileName;
  std::uint8_t Version = 3;
  // Year since 1900, month, day of the last update.
  std::uint8_t Date[3] = {95, 12, 28};
  std::uint32_t RecordCount = 0;
  // 32 * fields + 33 and 1 + the sum of the field lengths once the layout is
  // computed; both stay 0 while the definition is beyond the format's limits.
  std::uint16_t HeaderLength = 0;
  std::uint16_t RecordLength = 0;
  std::uint8_t Reserved[20] = {};
  // In the order the fields were added, which is their order in a record.
  std::vector<tDBFSubRec> Fields;

  // Appends a descriptor. The type is taken in either case; any type but C,
  // N, L and D adds nothing. The name is stored in upper case (a to z only)
  // and cut to 11 bytes. Type D always gets length 8; only N keeps decimals.
  void AddField(const std::string& name,
                char fieldType,
                std::uint8_t length,
                std::uint8_t decimals);
  // Sets HeaderLength, every Displacement and RecordLength from Fields.
  void CalcLayout();
  // Computes the layout and writes the file at FileName, replacing any file
  // there, opened without denying others read or write access. True only when
  // the file was created and every write and the closing succeeded. Raises
  // nothing: after a failed write the remaining ones are still attempted and
  // the file is always closed. An empty FileName or a definition beyond the
  // format's limits gives false without touching any file.
  bool WriteFile() noexcept;
};
