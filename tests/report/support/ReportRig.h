// A report component wired as the main form wires it: an owner holding the
// data-set link frDBDataSet over a data source over a data set, and an
// OnGetValue that answers DATA with the current line.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "FR_Class.h"
#include "FR_DBSet.h"
#include "MemoryDataSet.h"
#include "SysUtils.h"

struct ReportRig {
  explicit ReportRig(std::vector<std::string> rows) : data(&owner, std::move(rows)) {
    source.DataSet = &data;
    link.DataSource = &source;
    report.OnGetValue = [this](const std::string& name, Variant& value) {
      asked.push_back(name);
      if (name == "DATA") {
        value = data.FieldByName("S").AsString();
      }
    };
  }

  // Writes `text` as a template file beside the test program and loads it.
  void Load(const std::string& text, const std::string& file = "rig_template.frf") {
    const std::string path = ApplicationFolder() + file;
    std::ofstream(path, std::ios::binary) << text;
    report.LoadFromFile(path);
  }

  TComponent owner{nullptr, "Owner"};
  MemoryDataSet data;
  TDataSource source{&owner, "DataSource"};
  TfrDBDataSet link{&owner, "frDBDataSet"};
  TfrReport report{&owner, "frReport"};
  std::vector<std::string> asked;
};

// A template of the given page and font sections and one master line.
inline std::string TemplateText(const std::string& page,
                                const std::string& font,
                                const std::string& master_line = "[DATA]",
                                const std::string& extra = "") {
  return "[page]\n" + page + "\n[font]\n" + font +
         "\n[master-data]\ndataset = frDBDataSet\nline = " + master_line + "\n" + extra;
}
