// The preview window: the prepared pages one under the other (two side by
// side at the two-page zoom), with buttons for zoom, print and close only.
#pragma once

#include <functional>
#include <string>

#include "FR_Class.h"
#include "Layout.h"

// The window's own texts, also for finding it.
extern const char* const kPreviewTitle;
extern const char* const kPreviewClass;

struct PreviewOptions {
  TfrPreviewZoom zoom = pzDefault;
  int buttons = pbZoom | pbPrint | pbExit;
};

// Shows the pages in a modal window and returns when the user has closed it.
// The zoom button steps through page width, whole page, two pages and 100 %.
// `print` runs for the print button; what it raises is shown in a message box
// by the window. Raises Exception when the window cannot be shown, and passes
// on, once the window is closed, any other failure met inside it.
void ShowPreview(const PreparedReport& report,
                 const PreviewOptions& options,
                 const std::function<void()>& print);
