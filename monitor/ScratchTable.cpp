// Filling the scratch table from the input report file.
#include "Classes.h"
#include "Main.h"
#include "MakeDBF.h"
#include "SysUtils.h"

std::string OemToAnsiString(const std::string& text) {
  std::string result(text.size(), '\0');
  if (!text.empty()) {
    // The buffer form converts every byte, NULs included, and never reads or
    // writes past the two texts.
    OemToCharBuffA(text.data(), &result[0], static_cast<DWORD>(text.size()));
  }
  return result;
}

bool TMainForm::CreateScratchTable() {
  tCreateDBF definition;
  definition.AddField("S", 'c', 254, 0);
  definition.FileName = IncludeTrailingBackslash(ApplicationFolder()) + "vorta.dat";
  return definition.WriteFile();
}

bool TMainForm::FillTable(int& MaxWidth) {
  MaxWidth = 0;
  TStringList lines;
  // Raises before the scratch table is touched when the report is still
  // being written or has gone. The job deletes this file, and no other that
  // may be written to the same path meanwhile.
  FileIdentity read;
  lines.LoadFromFile(InputPath + InputFile, &read);
  ReadIdentity = read;

  DbfTable.Close();
  // A table that was not written anew may still open with an earlier
  // report's records, which would be printed before this one's.
  if (!CreateScratchTable()) {
    return false;
  }
  try {
    DbfTable.Open();
  } catch (const Exception&) {
    // The job reports a table that did not open; the reason goes no further.
  }
  if (!DbfTable.Active()) {
    return false;
  }

  const int count = lines.Count();
  for (int i = 0; i < count; ++i) {
    const std::string line = lines[i];
    if (Pos("\x0C", line) > 0) {
      continue;
    }
    if (static_cast<int>(line.size()) > MaxWidth) {
      MaxWidth = static_cast<int>(line.size());
    }
    if (Trim(line).empty()) {
      continue;
    }
    DbfTable.Append();
    DbfTable.FieldByName("S").SetAsString(OemToAnsiString(line));
    DbfTable.Post();
  }
  // The table writes its records in blocks: a write that fails does so here,
  // while the table is filled.
  DbfTable.Flush();
  return DbfTable.Active();
}
