// TfrReport: loads a report template, prepares its pages over a data-set link
// and prints them or shows them in a preview window.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Classes.h"
#include "Variants.h"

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

  // Replaces the template held; raises when the file cannot be read as one.
  void LoadFromFile(const std::string& path);
  // Walks the template's data-set link from first record to last and lays out
  // the pages; true when prepared.
  bool PrepareReport();
  // Prints every prepared page `copies` times before the next (below 1: one).
  void PrintPreparedReport(int copies);
  // Prepares the report and shows it in the modal preview window.
  void ShowReport();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
