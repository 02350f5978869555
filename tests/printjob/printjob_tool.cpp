// printjob_tool FOLDER FILE COPIES TICKS: a main form whose input report file
// is FOLDER\FILE and whose PrintCopy is COPIES runs TICKS poll ticks (the
// print job) one after the other, with vorta.dat, vorta.log and the
// templates beside this program. Exit 0, or 2 with the message of a failure
// that escaped a job.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Main.h"
#include "MainFormAccess.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::puts("usage: printjob_tool FOLDER FILE COPIES TICKS");
    return 3;
  }
  try {
    TMainForm form(nullptr);
    TMainFormTestAccess::PlaceJob(form, argv[1], argv[2]);
    TMainFormTestAccess::SetPrintCopies(form, std::atoi(argv[3]));
    for (int tick = std::atoi(argv[4]); tick > 0; --tick) {
      form.TimerTimer(nullptr);
    }
    std::printf("timer %s\n", form.Timer.Enabled() ? "on" : "off");
    return 0;
  } catch (const std::exception& e) {
    std::printf("escaped: %s\n", e.what());
    return 2;
  }
}
