// dbf_write_tool FOLDER RECORDS THEN: writes the empty scratch table
// FOLDER\vorta.dat, opens it with TDbf, posts RECORDS records ("record 1",
// "record 2", ...), then runs THEN ("flush", "read": First, or "close") and
// closes the table. For the write-failure test, which runs it where writes
// past some size fail.
//
// Output: "<call> raised: <message>" for each call that raises (a Post that
// raises ends the posting), then "posted N" and "active yes" or "active no"
// after the final Close. Exit 0.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Dbf.h"
#include "MakeDBF.h"
#include "SysUtils.h"

namespace {

template <class Call>
void Try(const char* what, Call call) {
  try {
    call();
  } catch (const Exception& e) {
    std::printf("%s raised: %s\n", what, e.what());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::puts("usage: dbf_write_tool FOLDER RECORDS THEN");
    return 3;
  }
  tCreateDBF definition;
  definition.AddField("S", 'c', 254, 0);
  definition.FileName = IncludeTrailingBackslash(argv[1]) + "vorta.dat";
  if (!definition.WriteFile()) {
    std::puts("the empty table was not written");
    return 2;
  }
  TDbf table(nullptr, "DbfTable");
  table.SetFilePath(argv[1]);
  table.SetTableName("vorta.dat");
  table.Open();

  const int records = std::atoi(argv[2]);
  int posted = 0;
  try {
    for (; posted < records; ++posted) {
      table.Append();
      table.FieldByName("S").SetAsString("record " + std::to_string(posted + 1));
      table.Post();
    }
  } catch (const Exception& e) {
    std::printf("post raised: %s\n", e.what());
  }
  const std::string then = argv[3];
  if (then == "flush") {
    Try("flush", [&] { table.Flush(); });
  } else if (then == "read") {
    Try("read", [&] { table.First(); });
  }
  Try("close", [&] { table.Close(); });
  std::printf("posted %d\nactive %s\n", posted, table.Active() ? "yes" : "no");
  return 0;
}
