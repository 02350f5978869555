// TOpenDialog: the system's dialog for choosing one existing or new file.
#pragma once

#include <string>

#include "Classes.h"

// The dialog has the system's own title, hides the read-only check box and
// can be resized. Nothing requires the chosen file or its folder to exist:
// whatever name the user confirms is taken, completed to a full path.
class TOpenDialog : public TComponent {
 public:
  using TComponent::TComponent;

  // The file the dialog starts with; after a confirmed Execute, the full path
  // of the chosen file.
  const std::string& FileName() const { return file_name_; }
  void SetFileName(const std::string& name) { file_name_ = name; }
  // Appended, after a dot, to a name the user types without an extension.
  const std::string& DefaultExt() const { return default_ext_; }
  void SetDefaultExt(const std::string& ext) { default_ext_ = ext; }
  // Pairs of description and pattern, all separated by '|':
  // "Text files|*.txt|All files|*.*". The first pair is the one selected.
  const std::string& Filter() const { return filter_; }
  void SetFilter(const std::string& filter) { filter_ = filter; }
  // The folder the dialog shows first; empty leaves the choice to the system.
  const std::string& InitialDir() const { return initial_dir_; }
  void SetInitialDir(const std::string& folder) { initial_dir_ = folder; }

  // Runs the dialog modally, owned by the application window; the
  // application's forms take no input meanwhile, and messages (ticks among
  // them) go on being dispatched. True when the user confirmed a file; false
  // when the user cancelled or the system could not show the dialog, and
  // FileName then stays as it was.
  bool Execute();

 private:
  std::string file_name_;
  std::string default_ext_;
  std::string filter_;
  std::string initial_dir_;
};
