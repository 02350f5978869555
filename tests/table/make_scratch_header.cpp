// make_scratch_header PATH: writes the scratch table's empty definition (one
// character field S of 254) to PATH; exit 0 when it was written.
#include "MakeDBF.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    return 2;
  }
  tCreateDBF table;
  table.AddField("S", 'c', 254, 0);
  table.FileName = argv[1];
  return table.WriteFile() ? 0 : 1;
}
