// hold_file PATH [SECONDS]
//
// Holds the existing file PATH open for writing while letting others only
// read it (GENERIC_WRITE, FILE_SHARE_READ), the way Kelmar holds a report it
// is still writing. Share modes are enforced only between Wine processes, so
// tests that need a file held by "another program" run this tool under Wine.
//
// Once the file is held it prints the line "held" on standard output. It lets
// go and exits 0 when its standard input ends or delivers anything (close
// the pipe, or write a line), or after SECONDS (default 120) as a guard
// against a test that never lets go. When the file cannot be opened it prints
// "hold_file: cannot open PATH (error N)" and exits 1.
//
// From a GoogleTest program use HeldFile (HeldFile.h). From a script:
//   coproc wine hold_file.exe 'Z:\tmp\x\report.txt'; read -u ${COPROC[0]} line  # "held"
//   ...; echo >&${COPROC[1]}; wait
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

DWORD WINAPI WaitForInput(LPVOID) {
  char byte;
  DWORD read = 0;
  // Ends on end of input, on an error, or on the first byte: all mean stop.
  ReadFile(GetStdHandle(STD_INPUT_HANDLE), &byte, 1, &read, nullptr);
  return 0;
}

void Say(const char* text) {
  std::fputs(text, stdout);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    Say("usage: hold_file PATH [SECONDS]\n");
    return 2;
  }
  const DWORD seconds = argc == 3 ? std::strtoul(argv[2], nullptr, 10) : 120;
  HANDLE file = CreateFileA(argv[1], GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    std::printf("hold_file: cannot open %s (error %lu)\n", argv[1], GetLastError());
    std::fflush(stdout);
    return 1;
  }
  HANDLE waiter = CreateThread(nullptr, 0, WaitForInput, nullptr, 0, nullptr);
  if (!waiter) {
    Say("hold_file: cannot start waiting for input\n");
    return 1;
  }
  Say("held\n");
  WaitForSingleObject(waiter, seconds * 1000);
  CloseHandle(file);
  // The input thread may still be blocked in its read; ExitProcess ends it.
  ExitProcess(0);
}
