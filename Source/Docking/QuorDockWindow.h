#pragma once
// TQuorDockWindow: a floating window. Its form is a frameless top-level tool window above the main form;
// the form's window layout holds the window's own title bar and, below it, the root split of the window's
// dock tree. A window with one group shows only that group's title bar; with several groups or documents
// it shows its own title bar with the manager's window title.

#include "Docking/QuorDockCustomWindow.h"
#include "Docking/QuorForm.h"

#include <QPointer>
#include <QRectF>
#include <QSizeF>

#include <memory>

namespace Quor {

class TQuorDockControlPanel;
class TQuorDockPanelBase;
class TQuorDockTitleBar;
class TQuorDockWindow;

class TQuorDockWindowForm : public TQuorForm {
    Q_OBJECT

public:
    explicit TQuorDockWindowForm(TQuorDockWindow* dockWindow);

    TQuorDockWindow* GetDockWindow() const { return FDockWindow; }
    // A change of position is reported to the window (a drag follows it).
    void SetBounds(const QRect& frameGeometry) override;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Closed by the window manager (its close button, Alt+F4): the panels close as with the window's own
    // close button, and the window hides only once it has nothing left to show.
    void closeEvent(QCloseEvent* event) override;

private:
    TQuorDockWindow* FDockWindow;
};

// The client of a floating window: the title bar band along the top (or the left) and the root panel in
// the rest.
class TQuorDockWindowLayout : public QWidget {
    Q_OBJECT

public:
    explicit TQuorDockWindowLayout(QWidget* parent);

    QWidget* GetTitleBar() const { return FTitleBar; }
    void SetTitleBar(QWidget* titleBar);
    QWidget* GetCentralControl() const { return FCentralControl; }
    void SetCentralControl(QWidget* control);
    bool IsVerticalTitleBar() const { return FVerticalTitleBar; }
    void SetVerticalTitleBar(bool value);
    QRectF GetTitleRect() const { return FTitleRect; }
    void UpdateGeometry();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QRectF FTitleRect;
    QPointer<QWidget> FTitleBar;
    bool FVerticalTitleBar = false;
    QPointer<QWidget> FCentralControl;
};

class TQuorDockWindow : public TQuorDockCustomWindow {
public:
    // Registers with the engine; the form is created hidden.
    explicit TQuorDockWindow(TQuorDockLayoutEngine* layoutEngine);
    ~TQuorDockWindow() override;

    // Builds the window's tree around a control panel (wrapped in a group), a document (wrapped in a
    // document group inside a document layout) or a tabbed layout (taken as it is).
    void InitWindow(TQuorDockPanelBase* panel);
    void FinitWindow();
    // The tree emptied: the window hides, and lets its root go once the root has no children.
    void CheckToFinalize() override;
    // `screenRect` in screen pixels; an empty one keeps the present geometry.
    void ShowOnScreen(const TRect& screenRect);
    void Show() override;
    void Hide() override;
    void DoRaise() override;
    bool IsVisible() const override;
    void SetTitle(const QString& text);
    QString GetTitle() const;
    TQuorDockWindowForm* GetForm() const { return FForm.get(); }
    TQuorDockWindowLayout* GetWindowLayout() const { return FLayout; }
    TQuorDockTitleBar* GetTitleBar() const { return FTitleBar; }
    TRect GetScreenGeometry() const;
    void SetScreenGeometry(const TRect& screenRect);
    void UpdateGeometry();
    void UpdatePanel(bool activateChanged) override;
    void ChildLayoutChanged() override;
    void UpdatePosition();
    // The window form takes the style book of the form that hosts the main dock site.
    void UpdateStyle();
    void UpdateButtons() {}
    // The active panel of the only group; nil with none or several.
    TQuorDockControlPanel* SelectedPanel() const;
    // Closes every closable control panel of the tree.
    void CloseDockPanel();
    void Move();
    void Activated();
    void Deactivated() {}
    virtual void FocusChanged() {}
    bool IsActive() const { return FActive; }
    void SetLayoutPanel(TQuorDockLayoutPanel* panel) override;

    QRectF GetLoadRect() const { return FLoadRect; }
    void SetLoadRect(const QRectF& rect) { FLoadRect = rect; }
    QSizeF GetDockSize() const { return FDockSize; }
    void SetDockSize(const QSizeF& size) { FDockSize = size; }

private:
    // The window stays above the main form and never takes the focus by being shown. A main form that has
    // no native window yet (a layout restored before it is shown) is watched: the window is tied to it at
    // its first show.
    void AttachToMainForm();
    void MainFormShown();
    // The group layouts of the tree (exact class name) and whether it holds a document layout.
    QList<class TQuorDockTabbedLayoutPanel*> Groups() const;
    bool HasDocumentLayout() const;

    // Declared first so that it goes last: the layout and the title bar are its children.
    std::unique_ptr<TQuorDockWindowForm> FForm;
    TQuorDockTitleBar* FTitleBar = nullptr;
    TQuorDockWindowLayout* FLayout = nullptr;
    QRectF FLoadRect;
    bool FActive = false;
    QSizeF FDockSize;
    std::unique_ptr<QObject> FMainFormWatch; // present while waiting for the main form's first show
};

} // namespace Quor
