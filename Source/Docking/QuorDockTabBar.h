#pragma once
// Tab strips: TQuorDockTabBar holds a QTabBar whose shape faces the side the tabs run along, indented
// FIndent units from that edge. The panel tab bar (tabs at the bottom of a tabbed layout) and the auto-hide
// tab bar (the strip of collapsed panels) differ only in their items.

#include "Docking/QuorDockTypes.h"

#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class QTabBar;

namespace Quor {

class TQuorDockControlPanel;
class TQuorDockPanelManagerBase;

// The panel a tab stands for.
class TQuorDockPanelTabItem {
public:
    virtual ~TQuorDockPanelTabItem() = default;

    TQuorDockControlPanel* GetPanel() const { return FPanel; }
    void SetPanel(TQuorDockControlPanel* panel) { FPanel = panel; }
    QPointF GetPressedPos() const { return FPressedPos; }
    void SetPressedPos(QPointF pos) { FPressedPos = pos; }
    static QString StyleLookup() { return "tabitemstyle"; }

private:
    QPointer<TQuorDockControlPanel> FPanel;
    QPointF FPressedPos{-100, -100};
};

// A tab of the auto-hide strip.
class TQuorDockPanelAutoHideTabItem : public TQuorDockPanelTabItem {};

class TQuorDockTabBar : public QWidget {
    Q_OBJECT

public:
    explicit TQuorDockTabBar(TQuorDockPanelManagerBase* manager, QWidget* parent = nullptr);
    ~TQuorDockTabBar() override;

    // A new item of the bar's item class, with a tab of its own.
    virtual TQuorDockPanelTabItem* AddItem();
    void AddPanel(TQuorDockControlPanel* panel);
    void Clear();
    TQuorDockControlPanel* GetPanelByIndex(int index) const;
    int GetPanelCount() const { return int(FItems.size()); }
    int GetCurrentIndex() const;
    void SetCurrentIndex(int index);
    TQuorDockTabPosition GetTabPosition() const { return FTabPosition; }
    void SetTabPosition(TQuorDockTabPosition position);
    int GetIndent() const { return FIndent; }
    QTabBar* GetTabControl() const { return FTabControl; }
    // The first tab's size plus the indent across the strip; without tabs, the bare tab control's hint.
    QSizeF GetDefaultSize() const;
    void UpdateGeometry();

signals:
    // The user selected another tab.
    void TabChanged(int index);
    // The user clicked a tab, also the selected one.
    void TabClicked(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    virtual std::unique_ptr<TQuorDockPanelTabItem> CreateItem() const;
    // Whether a panel may be dragged away by its selected tab.
    virtual bool IsTabDragEnabled() const { return false; }

private:
    // The tab control's mouse on its way to Qt's handling; true when a tab drag took the event.
    bool TabMousePress(const class QMouseEvent* event);
    bool TabMouseMove(const class QMouseEvent* event);
    void TabMouseRelease();
    class TQuorDockDragDropObject* DragDropObject() const;

    TQuorDockPanelManagerBase* FManager;
    QTabBar* FTabControl;
    TQuorDockTabPosition FTabPosition = NoneTabPosition;
    int FIndent;
    std::vector<std::unique_ptr<TQuorDockPanelTabItem>> FItems;
};

// A press on the selected tab arms a drag of its panel (when the panel may float); moving the mouse more
// than 4 logical units away tears the panel off and carries it as a caption drag does.
class TQuorDockPanelTabBar : public TQuorDockTabBar {
    Q_OBJECT

public:
    explicit TQuorDockPanelTabBar(TQuorDockPanelManagerBase* manager, QWidget* parent = nullptr);

protected:
    bool IsTabDragEnabled() const override { return true; }
};

// The tab strip of a document group: tabs along the top.
class TQuorDockDocumentTabBar : public TQuorDockPanelTabBar {
    Q_OBJECT

public:
    explicit TQuorDockDocumentTabBar(TQuorDockPanelManagerBase* manager, QWidget* parent = nullptr);
};

class TQuorDockAutoHideTabBar : public TQuorDockTabBar {
    Q_OBJECT

public:
    using TQuorDockTabBar::TQuorDockTabBar;

protected:
    std::unique_ptr<TQuorDockPanelTabItem> CreateItem() const override;
};

} // namespace Quor
