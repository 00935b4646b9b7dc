#pragma once
// The inside of a control panel: the title bar along the top (or the left) and the application's content in
// the rest.

#include <QPointer>
#include <QRectF>
#include <QWidget>

namespace Quor {

class TQuorDockTitleBar;

class TQuorDockControlPanelLayout : public QWidget {
    Q_OBJECT

public:
    explicit TQuorDockControlPanelLayout(QWidget* parent);

    TQuorDockTitleBar* GetTitleBar() const { return FTitleBar; }
    // Installs the title bar once.
    void SetTitleBar(TQuorDockTitleBar* titleBar);
    // A document group hides the title bars of its documents; the content then takes the whole panel.
    void SetTitleBarVisible(bool value);
    bool IsTitleBarVisible() const;
    QWidget* GetContent() const { return FContent; }
    // The old content is let go (it belongs to the application); the new one is shown in the content area.
    void SetContent(QWidget* content);
    bool IsVerticalTitleBar() const { return FVerticalTitleBar; }
    void SetVerticalTitleBar(bool value);
    QRectF GetContentRect() const { return FContentRect; }
    void UpdateLayout();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TQuorDockTitleBar* FTitleBar = nullptr;
    QPointer<QWidget> FContent;
    bool FVerticalTitleBar = false;
    QRectF FContentRect;
};

} // namespace Quor
