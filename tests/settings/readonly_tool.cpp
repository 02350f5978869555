// readonly_tool save FOLDER | log MESSAGE: a main form beside this program
// saves FOLDER as its input folder into vorta.ini, or writes MESSAGE to
// vorta.log, and prints "save 1"/"save 0" followed by the form's input folder
// afterwards, or "log 1"/"log 0", for the result.
// readonly_test.py makes those files read-only in ways that hold for root too.
#include <cstdio>
#include <cstring>
#include <string>

#include "Main.h"
#include "MainFormAccess.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::puts("usage: readonly_tool save FOLDER | log MESSAGE");
    return 3;
  }
  try {
    TMainForm form(nullptr);
    if (std::strcmp(argv[1], "save") == 0) {
      TMainFormTestAccess::SetInputPath(form, argv[2]);
      const bool saved = form.SaveSettings();
      std::printf("save %d %s\n", saved ? 1 : 0, form.GetInputPath().c_str());
    } else {
      std::printf("log %d\n", form.WriteLog(argv[2]) ? 1 : 0);
    }
    return 0;
  } catch (const std::exception& e) {
    std::printf("escaped: %s\n", e.what());
    return 2;
  }
}
