/*
 * Declares a main form that owns one root layout and builds it, with its panel manager, in Init.
 * Callers work with panels, windows, streams and bars through the form, which hands each call on
 * to the manager or the layout.
 */
#pragma once
// TQuorDockMainForm: a form with a root layout and a panel manager bound to it, ready for docking. The
// manager's operations and the layout's properties are forwarded.

#include "Docking/QuorDockTypes.h"
#include "Docking/QuorForm.h"
#include "Platform/QuorTypes.h"

#include <QSizeF>

class QIODevice;

namespace Quor {

class TQuorDockControlPanel;
class TQuorDockMainFormLayout;
class TQuorDockPanelBase;
class TQuorDockPanelManager;
class TQuorDockWindow;

class TQuorDockMainForm : public TQuorForm {
    Q_OBJECT

public:
    explicit TQuorDockMainForm(QWidget* owner = nullptr);
    ~TQuorDockMainForm() override;

    // Nil when the layout holds no manager of the full kind.
    TQuorDockPanelManager* DockPanelManager() const;
    TQuorDockMainFormLayout* GetFormLayout() const { return FFormLayout; }

    TQuorDockWindow* AddDockWindow(TQuorDockPanelBase* panel, const TRect& screenRect);
    TQuorDockControlPanel* AddDockPanel(const QString& title, TQuorDockPanelArea area,
                                        TQuorDockPanelBase* target = nullptr);
    // Unlike the overload above, this one takes a default size and has no default for the target.
    TQuorDockControlPanel* AddDockPanel(const QString& title, const QSizeF& defaultSize,
                                        TQuorDockPanelBase* target, TQuorDockPanelArea area);
    void InsertDockPanel(TQuorDockPanelBase* panel, TQuorDockPanelArea area, TQuorDockPanelBase* target);
    void InsertDockPanel(TQuorDockPanelBase* panel, const QSizeF& defaultSize, TQuorDockPanelBase* target,
                         TQuorDockPanelArea area);
    void RemoveDockPanel(TQuorDockPanelBase* panel);
    void ClearDockPanels();
    void SaveToStream(QIODevice& stream);
    bool LoadFromStream(QIODevice& stream);

    QWidget* GetMenuBar() const;
    void SetMenuBar(QWidget* menuBar);
    QWidget* GetStatusBar() const;
    void SetStatusBar(QWidget* statusBar);
    QWidget* GetCentralControl() const;
    void SetCentralControl(QWidget* control);

protected:
    // Called once, by the constructor. It creates the layout and the manager and binds them.
    void Init();

private:
    // Created by Init and deleted by the destructor after the manager.
    TQuorDockMainFormLayout* FFormLayout = nullptr;
};

} // namespace Quor
