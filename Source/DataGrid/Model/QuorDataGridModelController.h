#pragma once
// The grid's data model and controller unit: model indexes and the abstract model, data bindings, the
// controller with its rows, filters, summaries and selection, and the data-source model.

#include "DataGrid/QuorGridDataLink.h"
#include "DataGrid/QuorGridDataSourceModel.h"
#include "DataGrid/QuorGridFilter.h"
#include "DataGrid/QuorGridModelController.h"
#include "DataGrid/QuorGridModelDataBinding.h"
#include "DataGrid/QuorGridModelValueKey.h"
#include "DataGrid/QuorGridRows.h"
#include "DataGrid/QuorGridSelection.h"
#include "DataGrid/QuorGridSortColumnRules.h"
#include "DataGrid/QuorGridSortKeys.h"
#include "DataGrid/QuorGridSummary.h"
#include "DataGrid/QuorGridSummaryTypes.h"
#include "DataGrid/QuorGridViewInterface.h"
#include "DataGrid/QuorModelAbstract.h"
