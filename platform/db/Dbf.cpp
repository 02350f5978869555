// The dBase III table component: open, walk, append and close.
#include "Dbf.h"

#include <vector>

#include "DbfField.h"
#include "DbfFile.h"
#include "DbfHeader.h"
#include "SysUtils.h"

namespace {

const char kEndOfFile = 0x1A;
const char kLiveRecord = ' ';

}  // namespace

struct TDbf::Impl {
  std::unique_ptr<DbfFile> file;
  DbfLayout layout;
  std::vector<std::unique_ptr<TDbfField>> fields;
  DbfCurrentRecord current;
  std::uint32_t record_count = 0;
  std::uint32_t cursor = 0;
  bool eof = true;

  std::uint64_t RecordOffset(std::uint32_t index) const {
    return layout.header_length + std::uint64_t{index} * layout.record_length;
  }

  void LoadCurrent() {
    current.appending = false;
    if (record_count == 0) {
      current.bytes.clear();
      return;
    }
    std::string bytes(layout.record_length, kLiveRecord);
    file->Read(RecordOffset(cursor), &bytes[0], bytes.size());
    current.bytes = std::move(bytes);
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
  const std::uint64_t records = (file->Size() - layout.header_length) / layout.record_length;
  if (records > UINT32_MAX) {
    throw EDatabaseError("Table " + path + " holds more records than its header can count");
  }

  auto opened = std::make_unique<Impl>();
  opened->file = std::move(file);
  opened->layout = std::move(layout);
  opened->record_count = static_cast<std::uint32_t>(records);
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
  impl_->current = DbfCurrentRecord();
  impl_->eof = true;
  WriteDbfDateAndCount(*file, impl_->record_count);
  file->Write(impl_->RecordOffset(impl_->record_count), &kEndOfFile, 1);
  file->Close();
}

bool TDbf::Active() const {
  return impl_->file != nullptr;
}

void TDbf::First() {
  CheckActive();
  PostPendingRecord();
  impl_->cursor = 0;
  impl_->eof = impl_->record_count == 0;
  impl_->LoadCurrent();
}

void TDbf::Next() {
  CheckActive();
  PostPendingRecord();
  if (impl_->cursor + 1 < impl_->record_count) {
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
  return Active() ? static_cast<int>(impl_->record_count) : 0;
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
  if (table.record_count == UINT32_MAX) {
    throw EDatabaseError("Table " + TablePath() + " cannot count another record");
  }
  table.file->Write(table.RecordOffset(table.record_count), table.current.bytes.data(),
                    table.current.bytes.size());
  // The record is in the file now; the header follows it.
  table.cursor = table.record_count++;
  table.current.appending = false;
  table.eof = false;
  WriteDbfDateAndCount(*table.file, table.record_count);
}
