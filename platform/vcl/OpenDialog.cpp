// The open-file dialog over the system's GetOpenFileNameA.
#include <windows.h>
// After windows.h, which it needs.
#include <commdlg.h>

#include <algorithm>
#include <vector>

#include "Dialogs.h"
#include "Forms.h"
#include "TaskWindows.h"

namespace {

// Longer than any path the ANSI file functions reach, so that a long name
// the user types comes back whole instead of failing the dialog.
constexpr size_t kFileNameRoom = 4096;

// The system wants the pairs separated, and the list ended, by NUL bytes.
std::string SystemFilter(const std::string& filter) {
  if (filter.empty()) {
    return filter;
  }
  std::string list = filter;
  std::replace(list.begin(), list.end(), '|', '\0');
  list.append(2, '\0');
  return list;
}

}  // namespace

bool TOpenDialog::Execute() {
  std::vector<char> file(std::max(kFileNameRoom, file_name_.size() + 1), '\0');
  std::copy(file_name_.begin(), file_name_.end(), file.begin());
  const std::string filter = SystemFilter(filter_);

  OPENFILENAMEA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = Application ? Application->Handle() : nullptr;
  dialog.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrInitialDir = initial_dir_.empty() ? nullptr : initial_dir_.c_str();
  dialog.lpstrDefExt = default_ext_.empty() ? nullptr : default_ext_.c_str();
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING;

  HWND active = GetActiveWindow();
  BOOL confirmed;
  {
    vcl::DisabledTaskWindows others(nullptr);
    confirmed = GetOpenFileNameA(&dialog);
  }
  if (active && IsWindow(active)) {
    SetActiveWindow(active);
  }
  if (!confirmed) {
    return false;
  }
  file_name_ = file.data();
  return true;
}
