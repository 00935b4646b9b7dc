#pragma once
// The grid's data model and controller unit: model indexes and the abstract model, data bindings, the
// controller with its rows, filters, summaries and selection, and the data-source model.

#include "DataGrid/Model/QuorGridDataLink.h"
#include "DataGrid/Model/QuorGridDataSourceModel.h"
#include "DataGrid/Model/QuorGridFilter.h"
#include "DataGrid/Model/QuorGridModelController.h"
#include "DataGrid/Model/QuorGridModelDataBinding.h"
#include "DataGrid/Model/QuorGridModelValueKey.h"
#include "DataGrid/Model/QuorGridRows.h"
#include "DataGrid/Model/QuorGridSelection.h"
#include "DataGrid/Model/QuorGridSortColumnRules.h"
#include "DataGrid/Model/QuorGridSortKeys.h"
#include "DataGrid/Model/QuorGridSummary.h"
#include "DataGrid/Model/QuorGridSummaryTypes.h"
#include "DataGrid/Model/QuorGridViewInterface.h"
#include "DataGrid/Model/QuorModelAbstract.h"
