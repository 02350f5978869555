// The report component's own variables, answered when the program leaves a
// variable empty: [PAGE] (the page number), [PAGES] (the page count), [DATE]
// and [TIME] (when the report was prepared). Names ignore case; every other
// name prints empty.
#pragma once

#include <string>

struct ReportClock {
  std::string date;  // dd.mm.yyyy
  std::string time;  // hh:nn:ss
};

// DATE and TIME: true and the value; false for every other name.
bool ClockVariable(const std::string& name, const ReportClock& clock, std::string& value);
// PAGE and PAGES, whose values are known only once the pages are laid out.
bool IsPageVariable(const std::string& name);
std::string PageVariable(const std::string& name, int page, int pages);
