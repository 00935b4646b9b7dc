#include "DataGrid/TableView/QuorGridQuickCustomization.h"

#include "DataGrid/TableView/QuorGridTableColumn.h"
#include "DataGrid/TableView/QuorGridTableView.h"

#include <QCheckBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace Quor {

TQuorGridQuickCustomizationPopup::TQuorGridQuickCustomizationPopup(QWidget* parent, TQuorGridTableView* view)
    : QFrame(parent, Qt::Popup)
    , FView(view)
    , FScrollBox(new QScrollArea(this)) {
    setObjectName(QStringLiteral("combopopupstyle"));
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(FScrollBox);
    FScrollBox->setFrameShape(QFrame::NoFrame);
    FScrollBox->setWidgetResizable(true);
    resize(InitialWidth, InitialHeight);
}

void TQuorGridQuickCustomizationPopup::Rebuild() {
    FBoxes.clear();
    delete FScrollBox->takeWidget();
    FInner = new QWidget;
    auto* layout = new QVBoxLayout(FInner);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(0);
    const bool hiding = FView->GetOptions().GetColumnHidingEnabled();
    int width = 0;
    int height = 0;
    for (int i = 0; i < FView->GetColumnCountInOrder(); ++i) {
        auto* column = dynamic_cast<TQuorGridTableColumn*>(FView->GetColumnInOrder(i));
        if (!column || !hiding || !column->GetHidingEnabled())
            continue;
        auto* box = new QCheckBox(column->GetCaption(), FInner);
        box->setObjectName(QStringLiteral("checkboxstyle"));
        box->setChecked(column->IsVisible());
        const int index = column->GetIndex();
        connect(box, &QCheckBox::toggled, this, [this, index](bool checked) {
            if (TQuorGridColumnBase* target = FView->GetColumn(index))
                target->SetVisible(checked);
        });
        layout->addWidget(box);
        FBoxes.push_back(box);
        width = std::max(width, box->sizeHint().width());
        height += box->sizeHint().height();
    }
    layout->addStretch(1);
    FScrollBox->setWidget(FInner);
    // The boxes' size; a drop-down count shows that many and scrolls the rest.
    const int count = FView->GetOptions().GetColumnsQuickCustomizationMaxDropDownCount();
    if (count > 0 && int(FBoxes.size()) > count && !FBoxes.empty()) {
        height = count * FBoxes.front()->sizeHint().height();
        width += FScrollBox->verticalScrollBar()->sizeHint().width();
    }
    resize(std::max(width + 12, 40), std::max(height + 8, 20));
}

void TQuorGridQuickCustomizationPopup::Toggle(const QPoint& screenPos) {
    if (isVisible()) {
        close();
        return;
    }
    Rebuild();
    move(screenPos);
    show();
}

} // namespace Quor
