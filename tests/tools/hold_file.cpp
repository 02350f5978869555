// hold_file [HOW] PATH [SECONDS]
//
// Holds the existing file PATH open from another Wine process. HOW is one of
//   -writer     (the default) open for writing while letting others only read
//               it (GENERIC_WRITE, FILE_SHARE_READ), the way Kelmar holds a
//               report it is still writing;
//   -reader     open for reading while letting others read and write it, but
//               not delete it, as a viewer does;
//   -mapped     as -reader, with the whole file mapped into memory, as a
//               viewer that maps the file does (the file then cannot be cut
//               to length 0);
//   -exclusive  open for reading while letting nobody else open it.
// Share modes are enforced only between Wine processes, so tests that need a
// file held by "another program" run this tool under Wine.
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
#include <cstring>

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
  int arg = 1;
  const char* how = "-writer";
  if (arg < argc && argv[arg][0] == '-') {
    how = argv[arg++];
  }
  if (argc - arg < 1 || argc - arg > 2) {
    Say("usage: hold_file [-writer|-reader|-mapped|-exclusive] PATH [SECONDS]\n");
    return 2;
  }
  const char* path = argv[arg];
  const DWORD seconds = argc - arg == 2 ? std::strtoul(argv[arg + 1], nullptr, 10) : 120;
  DWORD access = GENERIC_WRITE;
  DWORD share = FILE_SHARE_READ;
  if (std::strcmp(how, "-reader") == 0 || std::strcmp(how, "-mapped") == 0) {
    access = GENERIC_READ;
    share = FILE_SHARE_READ | FILE_SHARE_WRITE;
  } else if (std::strcmp(how, "-exclusive") == 0) {
    access = GENERIC_READ;
    share = 0;
  } else if (std::strcmp(how, "-writer") != 0) {
    Say("hold_file: unknown way of holding the file\n");
    return 2;
  }
  HANDLE file =
      CreateFileA(path, access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    std::printf("hold_file: cannot open %s (error %lu)\n", path, GetLastError());
    std::fflush(stdout);
    return 1;
  }
  if (std::strcmp(how, "-mapped") == 0) {
    HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (!mapping || !MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0)) {
      std::printf("hold_file: cannot map %s (error %lu)\n", path, GetLastError());
      std::fflush(stdout);
      return 1;
    }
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
