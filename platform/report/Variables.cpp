// The component's own variables.
#include "Variables.h"

namespace {

// `upper` must already be in capitals, because only `name` is folded, and only its letters a to z;
// any other byte has to match exactly.
bool SameName(const std::string& name, const char* upper) {
  size_t i = 0;
  for (; i < name.size() && upper[i]; ++i) {
    char c = name[i];
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
    if (c != upper[i]) {
      return false;
    }
  }
  // Both texts must end together: "page" against "PAGES" leaves the loop at 4 with an S still to
  // come, so PAGE is not taken for PAGES.
  return i == name.size() && !upper[i];
}

}  // namespace

bool ClockVariable(const std::string& name, const ReportClock& clock, std::string& value) {
  if (SameName(name, "DATE")) {
    value = clock.date;
    return true;
  }
  if (SameName(name, "TIME")) {
    value = clock.time;
    return true;
  }
  return false;
}

bool IsPageVariable(const std::string& name) {
  return SameName(name, "PAGE") || SameName(name, "PAGES");
}

std::string PageVariable(const std::string& name, int page, int pages) {
  if (SameName(name, "PAGE")) {
    return std::to_string(page);
  }
  if (SameName(name, "PAGES")) {
    return std::to_string(pages);
  }
  return std::string();
}
