// Reading and setting a field of the current record as text.
#include "DbfField.h"

#include "DbfCodePage.h"
#include "SysUtils.h"

TDbfField::TDbfField(DbfFieldDef definition, DbfCurrentRecord& record, std::string table_path)
    : definition_(std::move(definition)), record_(record), table_path_(std::move(table_path)) {}

std::string TDbfField::AsString() const {
  if (record_.bytes.size() < definition_.offset + definition_.length) {
    return std::string();
  }
  const std::string stored = record_.bytes.substr(definition_.offset, definition_.length);
  if (definition_.type != 'C') {
    return Trim(stored);
  }
  const size_t last = stored.find_last_not_of(' ');
  return OemToAnsiText(last == std::string::npos ? std::string() : stored.substr(0, last + 1));
}

void TDbfField::SetAsString(const std::string& value) {
  if (!record_.appending) {
    throw EDatabaseError("Table " + table_path_ + " has no record being appended");
  }
  if (definition_.type != 'C') {
    throw EDatabaseError("Field " + definition_.name + " of table " + table_path_ +
                         " is not a character field");
  }
  std::string text = value.substr(0, value.find('\0'));
  if (text.size() > definition_.length) {
    text.resize(definition_.length);
  }
  text = AnsiToOemText(text);
  text.resize(definition_.length, ' ');
  record_.bytes.replace(definition_.offset, definition_.length, text);
}
