#pragma once
// TQuorDockMainFormLayout: the root layout control of the main dock site. It lives in the manager's site
// (or is the main form's client) and lays the dock site out on every resize. The menu bar, status bar and
// central control properties only keep their controls for the application.

#include <QPointer>
#include <QWidget>

namespace Quor {

class TQuorDockPanelManagerBase;

class TQuorDockMainFormLayout : public QWidget {
    Q_OBJECT

public:
    explicit TQuorDockMainFormLayout(QWidget* owner = nullptr);
    ~TQuorDockMainFormLayout() override;

    TQuorDockPanelManagerBase* DockPanelManager() const { return FDockPanelManager; }
    // The previous manager lets go of this layout and moves its dock site out; the new one moves its dock
    // site in.
    void SetDockPanelManager(TQuorDockPanelManagerBase* manager);
    // Only records the manager; the manager calls it when it binds or unbinds the layout itself.
    void BindDockPanelManager(TQuorDockPanelManagerBase* manager) { FDockPanelManager = manager; }
    QWidget* GetMenuBar() const { return FMenuBar; }
    void SetMenuBar(QWidget* menuBar) { FMenuBar = menuBar; }
    QWidget* GetStatusBar() const { return FStatusBar; }
    void SetStatusBar(QWidget* statusBar) { FStatusBar = statusBar; }
    QWidget* GetCentralControl() const { return FCentralControl; }
    void SetCentralControl(QWidget* control) { FCentralControl = control; }
    // Keeps the layout filling its parent's client area.
    void SetClientAligned(bool value);
    void UpdateGeometry();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TQuorDockPanelManagerBase* FDockPanelManager = nullptr;
    QPointer<QWidget> FMenuBar;
    QPointer<QWidget> FStatusBar;
    QPointer<QWidget> FCentralControl;
    bool FClientAligned = false;
};

} // namespace Quor
