// A field of an open table, read and set as text on the table's current
// record.
#pragma once

#include <string>

#include "DB.h"
#include "DbfHeader.h"

// The record that a table's fields show: the new record while one is being
// appended, else the record at the cursor; empty when there is none.
struct DbfCurrentRecord {
  std::string bytes;
  bool appending = false;
};

class TDbfField : public TField {
 public:
  TDbfField(DbfFieldDef definition, DbfCurrentRecord& record, std::string table_path);
  const std::string& FieldName() const override { return definition_.name; }
  // Character fields: the stored bytes without trailing blanks, converted
  // from OEM to ANSI. Other fields: the stored text without blanks at either
  // end. No current record reads as empty.
  std::string AsString() const override;
  // Character fields only, while a record is appended: the text up to its
  // first NUL, cut to the field's length, converted from ANSI to OEM and
  // padded with blanks. Raises EDatabaseError otherwise.
  void SetAsString(const std::string& value) override;

 private:
  DbfFieldDef definition_;
  DbfCurrentRecord& record_;
  std::string table_path_;
};
