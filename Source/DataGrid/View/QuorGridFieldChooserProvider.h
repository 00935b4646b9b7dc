#pragma once
// What a field chooser lists: a titled set of fields (columns, or bands in the banded view). Views own
// their providers; the column provider comes first.

#include <QString>

#include <vector>

namespace Quor {

class TQuorGridColumnBase;
class TQuorGridViewBase;

class TQuorGridFieldChooserProviderAbstract {
public:
    virtual ~TQuorGridFieldChooserProviderAbstract() = default;
    virtual QString GetTitle() const = 0;
    // Shown when none of the fields is hidden.
    virtual QString GetDescription() const = 0;
    virtual std::vector<TQuorGridColumnBase*> GetFields() const = 0;
    virtual TQuorGridViewBase* GetView() const = 0;
};

} // namespace Quor
