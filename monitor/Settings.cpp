// The settings file vorta.ini beside the program, section "Parameters". The
// program never creates it: a missing file means the built-in defaults, and a
// folder chosen in the settings dialog then lasts only for this run.
#include "IniFiles.h"
#include "Main.h"
#include "SysUtils.h"

namespace {

const char* const Section = "Parameters";

std::string SettingsFilePath() {
  return ApplicationFolder() + "vorta.ini";
}

}  // namespace

bool TMainForm::LoadSettings() {
  const std::string path = SettingsFilePath();
  if (!FileExists(path)) {
    return false;
  }
  try {
    const TIniFile ini(path);
    // Taken bit for bit: a negative TimeRange is a very long interval.
    Timer.SetInterval(static_cast<unsigned>(ini.ReadInteger(Section, "TimeRange", 1000)));
    InputPath = ini.ReadString(Section, "Path", "c:");
    InputFile = ini.ReadString(Section, "File", "");
    PrintCopies = ini.ReadInteger(Section, "PrintCopy", 1);
  } catch (...) {
    // No timer left for the new interval, or no memory: what was read so far
    // stays, the rest keeps its value.
    return false;
  }
  return true;
}

bool TMainForm::SaveSettings() {
  const std::string path = SettingsFilePath();
  // The profile function would create a missing file.
  if (!FileExists(path)) {
    return false;
  }
  try {
    TIniFile ini(path);
    ini.WriteString(Section, "Path", InputPath);
  } catch (...) {
    // Read-only or inaccessible file: it keeps its old Path; InputPath keeps
    // the new folder for this run.
    return false;
  }
  return true;
}
