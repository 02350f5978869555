// TfrReport: loads a report template, prepares its pages over a data-set link
// and prints them or shows them in a preview window. The template format is
// described in README.md, "Report templates".
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Classes.h"
#include "Variants.h"

struct PreparedReport;

enum TfrPreviewZoom { pzDefault, pz100, pzPageWidth, pzOnePage, pzTwoPages };
enum TfrPreviewButton { pbZoom = 1, pbPrint = 2, pbExit = 4 };

class TfrReport : public TComponent {
 public:
  TfrReport(TComponent* owner, std::string name);
  ~TfrReport() override;

  TfrPreviewZoom InitialZoom = pzDefault;
  int PreviewButtons = pbZoom | pbPrint | pbExit;
  bool ShowProgress = true;
  bool ModalPreview = true;
  // Asked for every variable of the template; a value left empty is resolved
  // by the component's own rules.
  std::function<void(const std::string& ParName, Variant& ParValue)> OnGetValue;

  // Replaces the template held; raises Exception naming the file (and the
  // line) when the file cannot be read as a template, or when the owner has
  // no data-set link of the name the template gives.
  void LoadFromFile(const std::string& path);
  // Walks the template's data-set link from first record to last, asking
  // OnGetValue for every variable, and lays out the pages for the printer
  // the report prints on, letting window messages through after every 50 ms
  // of work; true when prepared, false when no template is loaded. Raises
  // when there is no printer or the data set fails.
  bool PrepareReport();
  // Prints every prepared page `copies` times before the next (below 1: one),
  // in one print job on the template's printer when it is installed, else on
  // the default printer; no dialog, no progress window; window messages go
  // through after each page. Printer failures raise Exception.
  void PrintPreparedReport(int copies);
  // Prepares the report and shows it in the modal preview window; returns
  // when the user closes it. Failures the window does not report raise.
  void ShowReport();
  // The number of pages prepared, 0 when none.
  int PreparedPageCount() const;
  // The prepared pages (Layout.h), nullptr when none.
  const PreparedReport* Prepared() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
