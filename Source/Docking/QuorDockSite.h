#pragma once
// TQuorDockSite: a widget that owns a panel manager whose dock site it is. Form designers place widgets
// only, so this is the docking host a form holds; its Qt properties are the manager's settings a form
// stores (accessors in Qt's naming, which uic-generated code calls), each with an invokable "stored"
// test, is<Property>Stored, that holds when the value differs from the manager's default.

#include <QWidget>

#include <memory>

namespace Quor {

class TQuorDockPanelManager;

class TQuorDockSite : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool CentralPanelVisible READ centralPanelVisible WRITE setCentralPanelVisible)
    Q_PROPERTY(qreal Margin READ margin WRITE setMargin)
    Q_PROPERTY(bool CloseGroupOnButtonClick READ closeGroupOnButtonClick WRITE setCloseGroupOnButtonClick)
    Q_PROPERTY(bool HideGroupOnButtonClick READ hideGroupOnButtonClick WRITE setHideGroupOnButtonClick)

public:
    static constexpr bool DefaultCentralPanelVisible = true;
    static constexpr qreal DefaultMargin = 0;
    static constexpr bool DefaultCloseGroupOnButtonClick = false;
    static constexpr bool DefaultHideGroupOnButtonClick = true;

    explicit TQuorDockSite(QWidget* parent = nullptr);
    ~TQuorDockSite() override;

    TQuorDockPanelManager* DockPanelManager() const { return FManager.get(); }

    bool centralPanelVisible() const;
    void setCentralPanelVisible(bool value);
    Q_INVOKABLE bool isCentralPanelVisibleStored() const {
        return centralPanelVisible() != DefaultCentralPanelVisible;
    }
    qreal margin() const;
    void setMargin(qreal value);
    Q_INVOKABLE bool isMarginStored() const { return margin() != DefaultMargin; }
    bool closeGroupOnButtonClick() const;
    void setCloseGroupOnButtonClick(bool value);
    Q_INVOKABLE bool isCloseGroupOnButtonClickStored() const {
        return closeGroupOnButtonClick() != DefaultCloseGroupOnButtonClick;
    }
    bool hideGroupOnButtonClick() const;
    void setHideGroupOnButtonClick(bool value);
    Q_INVOKABLE bool isHideGroupOnButtonClickStored() const {
        return hideGroupOnButtonClick() != DefaultHideGroupOnButtonClick;
    }

    QSize sizeHint() const override;

private:
    std::unique_ptr<TQuorDockPanelManager> FManager;
};

} // namespace Quor
