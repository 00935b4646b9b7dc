// Random operations on a small dock tree with a fixed seed: insert at random areas and targets, close,
// show, auto-hide and restore, remove, collect, drag splitters, resize the site and hide the central panel.
// After every step the tree must be sound (see CheckDockTree) and collecting must be idempotent.
#include "QuorDockTestFixtures.h"

#include "Docking/QuorDockingPanelManager.h"
#include "Docking/QuorDockingPanelSplitter.h"
#include "Platform/QuorServiceDoubles.h"

#include <QRegularExpression>

#include <memory>
#include <random>

using namespace Quor;
using namespace QuorTest;

namespace {

// A fixed seed; QUOR_DOCK_FUZZ_SEED runs another one by hand.
unsigned Seed() {
    bool ok = false;
    const unsigned seed = qEnvironmentVariable("QUOR_DOCK_FUZZ_SEED").toUInt(&ok);
    return ok ? seed : 18;
}
constexpr int Steps = 400;
constexpr int PanelCount = 7;

class DockTreeFuzz {
public:
    DockTreeFuzz()
        : FRandom(Seed()) {
        Manager.RootLayout()->resize(900, 700);
        for (int i = 0; i < PanelCount; ++i)
            FPanels.append(new TQuorDockControlPanel(&Manager, QString("P%1").arg(i)));
    }

    QString Step() {
        switch (Pick(10)) {
        case 0:
        case 1:
        case 2:
            return Insert();
        case 3:
            return Apply("close", Any([](auto* p) { return !p->IsClosed(); }),
                         [&](auto* p) { Manager.CloseDockPanel(p); });
        case 4:
            return Apply("show", Any([](auto*) { return true; }),
                         [&](auto* p) { Manager.ShowDockPanel(p, false); });
        case 5:
            if (Pick(2) == 0)
                return Apply("auto-hide", Any([](auto* p) { return p->IsDocked(); }),
                             [&](auto* p) { Manager.SetDockPanelAutoHide(p, true); });
            return Apply("restore", Any([](auto* p) { return p->IsAutoHide(); }),
                         [&](auto* p) { Manager.SetDockPanelAutoHide(p, false); });
        case 6:
            return Apply("remove", Any([](auto* p) { return !p->IsClosed(); }),
                         [&](auto* p) { Manager.RemoveDockPanel(p); });
        case 7:
            Manager.Engine().SetLayoutDirty();
            Manager.RecalcLayout();
            return "collect";
        case 8:
            return DragSplitter();
        default:
            return Other();
        }
    }

    // Collects twice; what the second collection changed, empty when nothing. (The first may still find
    // work: owners change at the start of every batch, but only a changed tree asks for a collection.)
    QString CollectTwice() {
        Manager.Engine().SetLayoutDirty();
        Manager.Engine().DeleteEmptyDockControls();
        const QString before = Snapshot();
        Manager.Engine().SetLayoutDirty();
        Manager.Engine().DeleteEmptyDockControls();
        const QString after = Snapshot();
        return before == after ? QString() : before + "\n  became\n" + after;
    }

    TTestDockManager Manager;

private:
    unsigned Pick(unsigned count) { return FRandom() % count; }

    template <typename F> TQuorDockControlPanel* Any(F predicate) {
        QList<TQuorDockControlPanel*> candidates;
        for (TQuorDockControlPanel* panel : FPanels)
            if (predicate(panel))
                candidates.append(panel);
        return candidates.isEmpty() ? nullptr : candidates[int(Pick(unsigned(candidates.size())))];
    }

    template <typename F> QString Apply(const QString& name, TQuorDockControlPanel* panel, F operation) {
        if (!panel)
            return name + " (nothing to do)";
        operation(panel);
        return name + " " + panel->GetTitle();
    }

    QString Insert() {
        TQuorDockControlPanel* panel = Any([](auto* p) { return p->IsClosed(); });
        if (!panel)
            return "insert (all open)";
        const auto area = TQuorDockPanelArea(Pick(5));
        TQuorDockControlPanel* target = Pick(3) == 0 ? nullptr : Any([](auto* p) { return p->IsDocked(); });
        Manager.InsertDockPanel(panel, area, target);
        return QString("insert %1 at %2 of %3")
            .arg(panel->GetTitle())
            .arg(area)
            .arg(target ? target->GetTitle() : "root");
    }

    QString DragSplitter() {
        QList<TQuorDockPanelSplitter*> splitters;
        for (TQuorDockPanelBase* layout : Manager.Engine().GetLayoutPanelList())
            if (auto* split = qobject_cast<TQuorDockSplitLayoutPanel*>(layout))
                for (const auto& splitter : split->GetSplitters())
                    if (!splitter->isHidden())
                        splitters.append(splitter.get());
        if (splitters.isEmpty())
            return "drag (no splitter)";
        TQuorDockPanelSplitter* splitter = splitters[int(Pick(unsigned(splitters.size())))];
        const QPointF start = splitter->GetRelativeRect().center();
        const QPointF delta(int(Pick(201)) - 100, int(Pick(201)) - 100);
        splitter->MouseDown(start);
        splitter->MouseMove(start + delta);
        splitter->MouseUp();
        return QString("drag by (%1, %2)").arg(delta.x()).arg(delta.y());
    }

    QString Other() {
        if (Pick(2) == 0) {
            const QSize size(300 + int(Pick(700)), 250 + int(Pick(550)));
            Manager.RootLayout()->resize(size);
            return QString("resize to %1x%2").arg(size.width()).arg(size.height());
        }
        // What the manager does when the central panel's visibility changes.
        const TQuorDockManagerBatch batch(&Manager);
        Manager.CentralPanelVisible = !Manager.CentralPanelVisible;
        Manager.Central()->GetParentPanel()->ChildLayoutChanged();
        Manager.Engine().SetLayoutDirty();
        return QString("central %1").arg(Manager.CentralPanelVisible ? "shown" : "hidden");
    }

public:
    // Every tree of the site and the number of layouts.
    QString Snapshot() const {
        QStringList parts{DescribeTree(Manager.Root())};
        for (TQuorDockArea side : DockAreas)
            if (TQuorDockAutoHideWindow* window = Manager.Engine().GetAutoHideWindow(side))
                parts << DescribeTree(window->GetAutoHidePanel());
        parts << QString::number(Manager.Engine().GetLayoutPanelList().size());
        return parts.join(" / ");
    }

private:
    std::mt19937 FRandom;
    QList<TQuorDockControlPanel*> FPanels;
};

TEST(DockTreeFuzzTest, RandomOperationsKeepTheTreeSound) {
    TQuorScopedServices services;
    DockTreeFuzz fuzz;
    QStringList history;
    for (int step = 0; step < Steps; ++step) {
        QString operation;
        try {
            operation = fuzz.Step();
        } catch (const std::exception& error) {
            FAIL() << "step " << step << " threw " << error.what() << "\n"
                   << history.join('\n').toStdString();
        }
        history << QString("%1: %2  ->  %3").arg(step).arg(operation, fuzz.Snapshot());
        const QStringList problems = CheckDockTree(fuzz.Manager);
        ASSERT_TRUE(problems.isEmpty())
            << problems.join('\n').toStdString() << "\nafter\n"
            << history.mid(qMax(0, int(history.size()) - 12)).join('\n').toStdString();
        const QString change = fuzz.CollectTwice();
        ASSERT_TRUE(change.isEmpty())
            << "a second collection changed the tree at step " << step << ":\n"
            << change.toStdString() << "\nafter\n"
            << history.mid(qMax(0, int(history.size()) - 6)).join('\n').toStdString();
        // Slides in progress end; they must not disturb the tree either.
        services.Clock().Advance(100);
        for (TQuorDockArea side : DockAreas)
            if (TQuorDockAutoHideWindow* window = fuzz.Manager.Engine().GetAutoHideWindow(side))
                window->GetAutoHidePanel()->AnimationTimeout();
    }
    // The run reached the states it is meant to mix.
    EXPECT_GT(history.filter(" at ").size(), 50);
    EXPECT_GT(history.filter("auto-hide P").size(), 5);
    EXPECT_GT(history.filter("restore P").size(), 3);
    EXPECT_GT(history.filter("drag by").size(), 10);
}

// The same kind of run through the real manager, with floating windows: float, dock back, switch,
// auto-hide, restore, show and close, next to inserting, resizing and hiding the central panel.
class DockManagerFuzz {
public:
    DockManagerFuzz()
        : FRandom(Seed()) {
        FWindow.resize(900, 700);
        auto* site = new QWidget(&FWindow);
        site->resize(900, 700);
        FWindow.show();
        Manager = std::make_unique<TQuorDockPanelManager>();
        Manager->SetSiteControl(site);
        for (int i = 0; i < PanelCount; ++i)
            FPanels.append(new TQuorDockControlPanel(static_cast<TQuorDockPanelManagerBase*>(Manager.get()),
                                                     QString("P%1").arg(i)));
    }

    // The manager goes before its site.
    ~DockManagerFuzz() { Manager.reset(); }

    QString Step() {
        TQuorDockPanelManager& m = *Manager;
        switch (Pick(12)) {
        case 0:
        case 1:
            return Insert();
        case 2:
            return Apply("close", Any([](auto* p) { return !p->IsClosed(); }),
                         [&](auto* p) { m.CloseDockPanel(p); });
        case 3:
            return Apply("show", Any([](auto*) { return true; }),
                         [&](auto* p) { m.ShowDockPanel(p, false); });
        case 4:
            return Apply("auto-hide", Any([](auto* p) { return p->IsDocked() || p->IsFloat(); }),
                         [&](auto* p) { m.SetDockPanelAutoHide(p, true); });
        case 5:
            return Apply("restore", Any([](auto* p) { return p->IsAutoHide(); }),
                         [&](auto* p) { m.SetDockPanelAutoHide(p, false); });
        case 6:
            return Apply("float", Any([](auto*) { return true; }),
                         [&](auto* p) { m.SetDockPanelFloat(p, true); });
        case 7:
            return Apply("dock", Any([](auto* p) { return p->IsFloat() || p->IsAutoHide(); }),
                         [&](auto* p) { m.SetDockPanelFloat(p, false); });
        case 8:
            return Apply("switch", Any([](auto* p) { return !p->IsClosed(); }),
                         [&](auto* p) { m.SwitchDockPanel(Pick(2) == 0 ? p : p->GetParentPanel()); });
        case 9:
            return InsertIntoWindow();
        case 10: {
            const QSize size(300 + int(Pick(700)), 250 + int(Pick(550)));
            Manager->GetSiteControl()->resize(size);
            return QString("resize to %1x%2").arg(size.width()).arg(size.height());
        }
        default:
            m.SetCentralPanelVisible(!m.IsCentralPanelVisible());
            return QString("central %1").arg(m.IsCentralPanelVisible() ? "shown" : "hidden");
        }
    }

    QString Snapshot() const {
        TQuorDockLayoutEngine& engine = *Manager->LayoutEngine();
        QStringList parts{DescribeTree(engine.GetRootPanel())};
        for (TQuorDockCustomWindow* window : engine.GetWindowList())
            if (window)
                parts << QString("W%1%2").arg(window->IsVisible() ? "" : "(hidden)",
                                              DescribeTree(window->GetLayoutPanel()));
        return parts.join(" / ");
    }

    void FinishSlides(TQuorScopedServices& services) {
        services.Clock().Advance(100);
        for (TQuorDockArea side : DockAreas)
            if (TQuorDockAutoHideWindow* window = Manager->LayoutEngine()->GetAutoHideWindow(side))
                window->GetAutoHidePanel()->AnimationTimeout();
    }

    std::unique_ptr<TQuorDockPanelManager> Manager;

private:
    unsigned Pick(unsigned count) { return FRandom() % count; }

    template <typename F> TQuorDockControlPanel* Any(F predicate) {
        QList<TQuorDockControlPanel*> candidates;
        for (TQuorDockControlPanel* panel : FPanels)
            if (predicate(panel))
                candidates.append(panel);
        return candidates.isEmpty() ? nullptr : candidates[int(Pick(unsigned(candidates.size())))];
    }

    template <typename F> QString Apply(const QString& name, TQuorDockControlPanel* panel, F operation) {
        if (!panel)
            return name + " (nothing to do)";
        operation(panel);
        return name + " " + panel->GetTitle();
    }

    QString Insert() {
        TQuorDockControlPanel* panel = Any([](auto* p) { return p->IsClosed(); });
        if (!panel)
            return "insert (all open)";
        const auto area = TQuorDockPanelArea(Pick(5));
        TQuorDockControlPanel* target = Pick(3) == 0 ? nullptr : Any([](auto* p) { return p->IsDocked(); });
        Manager->InsertDockPanel(panel, area, target);
        return QString("insert %1 at %2 of %3")
            .arg(panel->GetTitle())
            .arg(area)
            .arg(target ? target->GetTitle() : "root");
    }

    // Next to a floating panel: the window's tree grows.
    QString InsertIntoWindow() {
        TQuorDockControlPanel* panel = Any([](auto* p) { return p->IsClosed(); });
        TQuorDockControlPanel* target = Any([](auto* p) { return p->IsFloat(); });
        if (!panel || !target)
            return "insert into a window (nothing to do)";
        const auto area = TQuorDockPanelArea(Pick(4));
        Manager->InsertDockPanel(panel, area, target);
        return QString("insert %1 at %2 of floating %3")
            .arg(panel->GetTitle())
            .arg(area)
            .arg(target->GetTitle());
    }

    std::mt19937 FRandom;
    QWidget FWindow;
    QList<TQuorDockControlPanel*> FPanels;
};

TEST(DockTreeFuzzTest, RandomManagerOperationsWithFloatingWindowsKeepEveryTreeSound) {
    TQuorScopedServices services;
    DockManagerFuzz fuzz;
    QStringList history;
    for (int step = 0; step < Steps; ++step) {
        QString operation;
        try {
            operation = fuzz.Step();
        } catch (const std::exception& error) {
            FAIL() << "step " << step << " threw " << error.what() << "\n"
                   << history.join('\n').toStdString();
        }
        history << QString("%1: %2  ->  %3").arg(step).arg(operation, fuzz.Snapshot());
        const QStringList problems = CheckDockTree(*fuzz.Manager->LayoutEngine());
        ASSERT_TRUE(problems.isEmpty())
            << problems.join('\n').toStdString() << "\nafter\n"
            << history.mid(qMax(0, int(history.size()) - 12)).join('\n').toStdString();
        ASSERT_TRUE(services.Dialogs().Exceptions().isEmpty())
            << "reported at step " << step << ":\n"
            << services.Dialogs().Exceptions().join('\n').toStdString() << "\nafter\n"
            << history.mid(qMax(0, int(history.size()) - 12)).join('\n').toStdString();
        fuzz.FinishSlides(services);
    }
    EXPECT_GT(history.filter(QRegularExpression("^\\d+: float P")).size(), 10);
    EXPECT_GT(history.filter(QRegularExpression("^\\d+: dock P")).size(), 5);
    EXPECT_GT(history.filter(QRegularExpression("^\\d+: auto-hide P")).size(), 5);
    EXPECT_GT(history.filter("of floating").size(), 3);
    EXPECT_GT(history.filter(" W").size(), 50);
}

} // namespace
