// TfrDBDataSet: the report component's link to a data set through a data
// source.
#pragma once

#include "DB.h"

class TfrDBDataSet : public TComponent {
 public:
  using TComponent::TComponent;
  TDataSource* DataSource = nullptr;
  // The linked data set, or nullptr when none is linked.
  TDataSet* DataSet() const { return DataSource ? DataSource->DataSet : nullptr; }
};
