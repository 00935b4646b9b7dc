#pragma once
// Keys of per-cell values (pending changes) and per-column values (default values, Row -1).

#include "DataGrid/Model/QuorModelAbstract.h"

#include <QHashFunctions>

#include <functional>

namespace Quor {

struct TQuorGridModelValueKey {
    int Column = -1;
    int Row = -1; // -1: every row of the column
    TModelItemDataRole Role = TModelItemDataRole::DisplayRole;

    friend bool operator==(const TQuorGridModelValueKey& a, const TQuorGridModelValueKey& b) = default;
};

struct TModelValueEqualityComparer {
    bool operator()(const TQuorGridModelValueKey& a, const TQuorGridModelValueKey& b) const { return a == b; }
    std::size_t operator()(const TQuorGridModelValueKey& key) const {
        return qHashMulti(0, key.Column, key.Row, quint8(key.Role));
    }
};

// Orders keys by row alone.
struct TQuorGridKeyByRowComparer {
    int Compare(const TQuorGridModelValueKey& left, const TQuorGridModelValueKey& right) const {
        return left.Row - right.Row;
    }
    bool operator()(const TQuorGridModelValueKey& left, const TQuorGridModelValueKey& right) const {
        return Compare(left, right) < 0;
    }
};

} // namespace Quor
