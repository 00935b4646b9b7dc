/*
 * Builds the corner-button pop-up as a frame holding a scroll area, and on every opening fills it
 * with check boxes for the fields the view offers. Toggle is the entry point: it closes an open
 * pop-up, or calls Rebuild, moves the frame to the given point and shows it. Rebuild asks the view
 * for its quick customization offer and makes one box per field that passes the view's checks. It
 * then sizes the frame to those boxes. Each box's handler acts on the provider's list as it stands
 * when the box is toggled, not as it stood when the box was made.
 */
#include "DataGrid/TableView/QuorGridQuickCustomization.h"

#include "DataGrid/TableView/QuorGridTableColumn.h"
#include "DataGrid/TableView/QuorGridTableView.h"
#include "DataGrid/View/QuorGridFieldChooserProvider.h"

#include <QCheckBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace Quor {

TQuorGridQuickCustomizationPopup::TQuorGridQuickCustomizationPopup(QWidget* parent, TQuorGridTableView* view,
                                                                   bool bands)
    : QFrame(parent, Qt::Popup)
    , FView(view)
    , FBands(bands)
    , FScrollBox(new QScrollArea(this)) {
    setObjectName(QStringLiteral("combopopupstyle"));
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(FScrollBox);
    FScrollBox->setFrameShape(QFrame::NoFrame);
    FScrollBox->setWidgetResizable(true);
    // The pop-up sizes itself to its boxes; the scroll area's own minimum would keep a short list tall.
    FScrollBox->setMinimumSize(1, 1);
    resize(InitialWidth, InitialHeight);
}

void TQuorGridQuickCustomizationPopup::Rebuild() {
    FBoxes.clear();
    // The old content widget is taken out of the scroll area and deleted, and its child boxes go
    // with it; FBoxes is emptied first so it never holds deleted boxes. On the first call
    // takeWidget returns null, which delete accepts.
    delete FScrollBox->takeWidget();
    FInner = new QWidget;
    auto* layout = new QVBoxLayout(FInner);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(0);
    const TQuorGridQuickCustomization offer = FView->GetQuickCustomization(FBands);
    TQuorGridFieldChooserProviderAbstract* provider = offer.Provider;
    const std::vector<TQuorGridColumnBase*> fields = provider->GetFields();
    int width = 0;
    int height = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Fields that are not table columns, are not shown on the view, or may not be hidden get
        // no box.
        auto* field = dynamic_cast<TQuorGridTableColumnBase*>(fields[i]);
        if (!field || !FView->IsColumnShownOnView(field) || !FView->CanHideColumn(field))
            continue;
        auto* box = new QCheckBox(field->GetCaption(), FInner);
        box->setObjectName(QStringLiteral("checkboxstyle"));
        box->setChecked(field->IsVisible());
        // The field is looked up again: the provider's list may change while the pop-up is open.
        connect(box, &QCheckBox::toggled, this, [provider, i, field](bool checked) {
            const std::vector<TQuorGridColumnBase*> now = provider->GetFields();
            // When the list has shrunk or the field has moved to another index, the toggle does
            // nothing rather than act on the wrong field.
            if (i < now.size() && now[i] == static_cast<TQuorGridColumnBase*>(field))
                field->SetVisible(checked);
        });
        layout->addWidget(box);
        FBoxes.push_back(box);
        width = std::max(width, box->sizeHint().width());
        height += box->sizeHint().height();
    }
    layout->addStretch(1);
    FScrollBox->setWidget(FInner);
    // The boxes' size; a drop-down count shows that many and scrolls the rest.
    const int count = offer.MaxDropDownCount;
    // Only a positive count limits the height, and only when there are more boxes than it allows.
    // For example, 25 boxes 20 pixels tall with a count of 10 give a height of 200, widened by the
    // scroll bar's width.
    if (count > 0 && int(FBoxes.size()) > count && !FBoxes.empty()) {
        height = count * FBoxes.front()->sizeHint().height();
        width += FScrollBox->verticalScrollBar()->sizeHint().width();
    }
    // The 12 and 8 cover the frame and layout margins; with no boxes at all the pop-up still opens
    // at 40 by 20.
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
