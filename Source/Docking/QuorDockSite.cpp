#include "Docking/QuorDockSite.h"

#include "Docking/QuorDockPanelManager.h"

namespace Quor {

namespace {
// What a form designer gives a new dock host.
constexpr int PreferredWidth = 400;
constexpr int PreferredHeight = 300;
} // namespace

TQuorDockSite::TQuorDockSite(QWidget* parent)
    : QWidget(parent)
    , FManager(std::make_unique<TQuorDockPanelManager>()) {
    FManager->SetSiteControl(this);
}

// The manager goes first: it takes its root layout out of this widget before the widget's children go.
TQuorDockSite::~TQuorDockSite() {
    FManager.reset();
}

bool TQuorDockSite::centralPanelVisible() const {
    return FManager->IsCentralPanelVisible();
}

void TQuorDockSite::setCentralPanelVisible(bool value) {
    FManager->SetCentralPanelVisible(value);
}

qreal TQuorDockSite::margin() const {
    return FManager->GetMargin();
}

void TQuorDockSite::setMargin(qreal value) {
    FManager->SetMargin(value);
}

bool TQuorDockSite::closeGroupOnButtonClick() const {
    return FManager->IsCloseGroupOnButtonClick();
}

void TQuorDockSite::setCloseGroupOnButtonClick(bool value) {
    FManager->SetCloseGroupOnButtonClick(value);
}

bool TQuorDockSite::hideGroupOnButtonClick() const {
    return FManager->IsHideGroupOnButtonClick();
}

void TQuorDockSite::setHideGroupOnButtonClick(bool value) {
    FManager->SetHideGroupOnButtonClick(value);
}

QSize TQuorDockSite::sizeHint() const {
    return {PreferredWidth, PreferredHeight};
}

} // namespace Quor
