// The dBase III table component: open, walk, append and close.
#include "Dbf.h"

#include <vector>

#include "DbfField.h"
#include "DbfFile.h"
#include "DbfHeader.h"
#include "DbfRecords.h"
#include "SysUtils.h"

namespace {

// Opens a table by checking its header and counting records from the file's length, then walks it
// with a cursor and appends through one shared record buffer. Open builds a complete Impl and puts
// it in place last; the fields read and write that Impl's current record, while DbfRecords moves
// records to and from the file. Append blanks the buffer, the fields set text in it and Post hands
// it on. First, Next and a further Append post a pending record before they move on.
const char kLiveRecord = ' ';

}  // namespace

// Close empties this object but keeps it, so a TField reference from FieldByName stays valid,
// reading as empty, until a later Open replaces the Impl or the table is destroyed.
struct TDbf::Impl {
  std::unique_ptr<DbfFile> file;
  DbfLayout layout;
  std::unique_ptr<DbfRecords> records;
  std::vector<std::unique_ptr<TDbfField>> fields;
  DbfCurrentRecord current;
  std::uint32_t cursor = 0;
  bool eof = true;

  std::uint32_t Count() const { return records ? records->Count() : 0; }

  void LoadCurrent() {
    current.appending = false;
    if (Count() == 0) {
      current.bytes.clear();
      return;
    }
    records->Read(cursor, current.bytes);
  }
};

TDbf::TDbf(TComponent* owner, std::string name)
    : TDataSet(owner, std::move(name)), impl_(std::make_unique<Impl>()) {}

TDbf::~TDbf() {
  try {
    Close();
  } catch (...) {
    // A destructor cannot report a failed write; the file is released all
    // the same.
  }
}

std::string TDbf::TablePath() const {
  return file_path_.empty() ? table_name_ : IncludeTrailingBackslash(file_path_) + table_name_;
}

void TDbf::CheckActive() const {
  if (!Active()) {
    throw EDatabaseError("Table " + TablePath() + " is not open");
  }
}

void TDbf::PostPendingRecord() {
  if (impl_->current.appending) {
    Post();
  }
}

void TDbf::Open() {
  if (Active()) {
    return;
  }
  const std::string path = TablePath();
  auto file = std::make_unique<DbfFile>(path);
  DbfLayout layout = ReadDbfLayout(*file);
  // ReadDbfLayout has refused a record length of 0 and a file shorter than its header, so the
  // subtraction cannot wrap. The division drops an incomplete tail: header 97, record length 20
  // and size 158 leave 61 bytes, which makes 3 records.
  const std::uint64_t records = (file->Size() - layout.header_length) / layout.record_length;
  if (records > UINT32_MAX) {
    throw EDatabaseError("Table " + path + " holds more records than its header can count");
  }

  // Built aside so that an exception below leaves the closed impl_ as it was. The fields refer to
  // opened->current; the final move passes on the pointer, so that address holds.
  auto opened = std::make_unique<Impl>();
  opened->file = std::move(file);
  opened->layout = std::move(layout);
  opened->records = std::make_unique<DbfRecords>(*opened->file, opened->layout.header_length,
                                                 opened->layout.record_length,
                                                 static_cast<std::uint32_t>(records));
  opened->cursor = 0;
  opened->eof = records == 0;
  opened->LoadCurrent();
  for (const DbfFieldDef& definition : opened->layout.fields) {
    opened->fields.push_back(std::make_unique<TDbfField>(definition, opened->current, path));
  }
  impl_ = std::move(opened);
}

void TDbf::Close() {
  if (!Active()) {
    return;
  }
  // From here on the table is closed, whatever the writes below do.
  std::unique_ptr<DbfFile> file = std::move(impl_->file);
  // Declared after file and so destroyed before it, because it refers to the file. If Finish
  // raises, the file's destructor still closes the handle.
  std::unique_ptr<DbfRecords> records = std::move(impl_->records);
  impl_->current = DbfCurrentRecord();
  impl_->eof = true;
  records->Finish();
  file->Close();
}

bool TDbf::Active() const {
  return impl_->file != nullptr;
}

void TDbf::First() {
  CheckActive();
  PostPendingRecord();
  impl_->records->ForgetReadAhead();
  impl_->cursor = 0;
  impl_->eof = impl_->Count() == 0;
  impl_->LoadCurrent();
}

void TDbf::Next() {
  CheckActive();
  PostPendingRecord();
  if (impl_->cursor + 1 < impl_->Count()) {
    ++impl_->cursor;
    impl_->eof = false;
    impl_->LoadCurrent();
  } else {
    impl_->eof = true;
  }
}

bool TDbf::Eof() const {
  return !Active() || impl_->eof;
}

int TDbf::RecordCount() const {
  return static_cast<int>(impl_->Count());
}

TField& TDbf::FieldByName(const std::string& name) {
  CheckActive();
  const std::string wanted = UpperCase(name);
  for (const auto& field : impl_->fields) {
    if (UpperCase(field->FieldName()) == wanted) {
      return *field;
    }
  }
  throw EDatabaseError("Field '" + name + "' not found in table " + TablePath());
}

void TDbf::Append() {
  CheckActive();
  PostPendingRecord();
  impl_->current.bytes.assign(impl_->layout.record_length, kLiveRecord);
  impl_->current.appending = true;
}

void TDbf::Post() {
  CheckActive();
  Impl& table = *impl_;
  if (!table.current.appending) {
    throw EDatabaseError("Table " + TablePath() + " has no record being appended");
  }
  if (table.Count() == UINT32_MAX) {
    throw EDatabaseError("Table " + TablePath() + " cannot count another record");
  }
  // This may flush a full buffer and raise; the record then stays pending, because appending is
  // cleared only afterwards.
  table.records->Append(table.current.bytes);
  table.cursor = table.Count() - 1;
  table.current.appending = false;
  table.eof = false;
}

void TDbf::Flush() {
  CheckActive();
  impl_->records->Flush();
}
