// Reading and setting a field of the current record as text.
#include "DbfField.h"

#include <algorithm>
#include <cstring>

#include "DbfCodePage.h"
#include "SysUtils.h"

// Translates between a field's fixed slice of the current record and program text. The field holds
// a reference to the table's record, not a copy, so it follows the cursor and must not outlive
// that record. Reading works on any loaded record, setting only on one being appended.
TDbfField::TDbfField(DbfFieldDef definition, DbfCurrentRecord& record, std::string table_path)
    : definition_(std::move(definition)), record_(record), table_path_(std::move(table_path)) {}

std::string TDbfField::AsString() const {
  if (record_.bytes.size() < definition_.offset + definition_.length) {
    return std::string();
  }
  const char* stored = record_.bytes.data() + definition_.offset;
  if (definition_.type != 'C') {
    return Trim(std::string(stored, definition_.length));
  }
  std::size_t length = definition_.length;
  while (length > 0 && stored[length - 1] == ' ') {
    --length;
  }
  std::string text(stored, length);
  // Conversion keeps the length, so trimming first is enough; an empty text passes length 0 and is
  // left alone.
  OemToAnsiInPlace(&text[0], text.size());
  return text;
}

void TDbfField::SetAsString(const std::string& value) {
  if (!record_.appending) {
    throw EDatabaseError("Table " + table_path_ + " has no record being appended");
  }
  if (definition_.type != 'C') {
    throw EDatabaseError("Field " + definition_.name + " of table " + table_path_ +
                         " is not a character field");
  }
  const std::size_t end = value.find('\0');
  // For a field of 10, "AB", NUL, "C" gives 2 bytes and a text of 14 gives 10.
  const std::size_t length =
      std::min(end == std::string::npos ? value.size() : end, definition_.length);
  char* field = &record_.bytes[definition_.offset];
  std::memcpy(field, value.data(), length);
  std::memset(field + length, ' ', definition_.length - length);
  AnsiToOemInPlace(field, length);
}
