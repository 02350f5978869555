// TMainFormTestAccess: how tests and test tools set the main form's private
// state (the input report file and the copies) that the program itself
// takes from the settings file. The form reads back through its getters.
#pragma once

#include <string>

#include "Main.h"
#include "SysUtils.h"

class TMainFormTestAccess {
 public:
  static void SetInputPath(TMainForm& form, const std::string& path) { form.InputPath = path; }
  static void SetInputFile(TMainForm& form, const std::string& file) { form.InputFile = file; }
  static void SetInput(TMainForm& form, const std::string& path, const std::string& file) {
    SetInputPath(form, path);
    SetInputFile(form, file);
  }
  static void SetPrintCopies(TMainForm& form, int copies) { form.PrintCopies = copies; }
  // The scratch table beside the program, where the form's creation puts it.
  static void PlaceScratchTable(TMainForm& form) {
    form.DbfTable.SetFilePath(ApplicationFolder());
    form.DbfTable.SetTableName("vorta.dat");
  }
  // A form set up for print jobs on FOLDER\FILE as a tool's command line
  // gives them, with the scratch table beside the tool.
  static void PlaceJob(TMainForm& form, const std::string& folder, const std::string& file) {
    PlaceScratchTable(form);
    SetInput(form, IncludeTrailingBackslash(folder), file);
  }
};
