#pragma once
// TQuorForm: the borderless form of the docking library, for floating windows, the main dock form and the
// drop highlight.

#include "Base/QuorForms.h"

namespace Quor {

class TQuorForm : public TQuorCustomForm {
    Q_OBJECT

public:
    explicit TQuorForm(QWidget* owner = nullptr)
        : TQuorCustomForm(owner, true) {}
};

} // namespace Quor
