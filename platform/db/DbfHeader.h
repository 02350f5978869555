// The header of a dBase III table file as the table component reads and
// keeps it up to date.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "DbfFile.h"

struct DbfFieldDef {
  std::string name;
  char type;           // C, N, L or D
  std::size_t offset;  // within the record; byte 0 is the deletion flag
  std::size_t length;
};

struct DbfLayout {
  std::size_t header_length;
  std::size_t record_length;
  std::vector<DbfFieldDef> fields;
};

// Reads the header and accepts only a dBase III table without memo or index
// file in the default (OEM) code page whose descriptors are complete and fit
// its records; anything else raises EDatabaseError naming the file and the
// reason.
DbfLayout ReadDbfLayout(const DbfFile& file);

// Writes today's local date and the record count into the header.
void WriteDbfDateAndCount(DbfFile& file, std::uint32_t record_count);
