// Printing a prepared report through GDI.
#pragma once

#include <functional>
#include <string>

#include "Layout.h"
#include "Printer.h"

// Prints every page `copies` times before the next page (below 1: once), all
// in one print job titled `title`, without any dialog. `after_page` runs
// after each printed page. A printer failure raises Exception and aborts the
// job.
void PrintOut(const PrinterSetup& printer,
              const PreparedReport& report,
              int copies,
              const std::string& title,
              const std::function<void()>& after_page);
