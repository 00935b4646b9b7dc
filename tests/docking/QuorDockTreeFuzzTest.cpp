// Random operations on a small dock tree with a fixed seed: insert at random areas and targets, close,
// show, auto-hide and restore, remove, collect, drag splitters, resize the site and hide the central panel.
// After every step the tree must be sound (see CheckDockTree) and collecting must be idempotent.
#include "QuorDockTestFixtures.h"

#include "Docking/QuorDockingDragDropObject.h"
#include "Docking/QuorDockingPanelManager.h"
#include "Docking/QuorDockingPanelSplitter.h"
#include "Platform/QuorServiceDoubles.h"

#include <QBuffer>
#include <QRegularExpression>

#include <memory>
#include <random>

using namespace Quor;
using namespace QuorTest;

namespace {

// A fixed seed; QUOR_DOCK_FUZZ_SEED runs another one by hand.
unsigned Seed() {
    // toUInt sets ok to false when the variable is unset or is not a whole number, so any such
    // value falls back to the fixed seed and an ordinary run replays the same sequence.
    bool ok = false;
    const unsigned seed = qEnvironmentVariable("QUOR_DOCK_FUZZ_SEED").toUInt(&ok);
    return ok ? seed : 18;
}
// Both fuzz tests run this many steps. Each step is checked before the next one, so a failure
// points at the step that broke the tree.
constexpr int Steps = 400;
// The same seven control panels serve the whole run. Every operation picks among them by their
// current state rather than creating new ones.
constexpr int PanelCount = 7;
// Only DockManagerFuzz uses this; its three documents sit in a separate list from the control
// panels.
constexpr int DocumentCount = 3;

class DockTreeFuzz {
public:
    DockTreeFuzz()
        : FRandom(Seed()) {
        // The root is sized before any panel exists, so the first insertions already have room.
        // Other() changes this size later.
        Manager.RootLayout()->resize(900, 700);
        for (int i = 0; i < PanelCount; ++i)
            FPanels.append(new TQuorDockControlPanel(&Manager, QString("P%1").arg(i)));
    }

    QString Step() {
        // Each step draws from ten outcomes. Inserting takes three of them (30%). Close, show,
        // auto-hide or restore, remove, collect, drag and Other take one each (10%). Auto-hide and
        // restore split their tenth, so each gets 5%.
        switch (Pick(10)) {
        case 0:
        case 1:
        case 2:
            return Insert();
        case 3:
            // If no panel is open, Any returns nullptr and Apply records "close (nothing to do)"
            // without touching the tree.
            return Apply("close", Any([](auto* p) { return !p->IsClosed(); }),
                         [&](auto* p) { Manager.CloseDockPanel(p); });
        case 4:
            // The candidates include panels that are already showing, so showing a visible panel
            // is exercised too.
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
            // Marking the layout dirty first makes the recalculation do work even after a step
            // that changed nothing. That makes "collect" a real operation every time it is drawn.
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
        // The first collection may still remove something. The snapshot is taken only after it, so
        // only the second pass is held to changing nothing.
        Manager.Engine().SetLayoutDirty();
        Manager.Engine().DeleteEmptyDockControls();
        const QString before = Snapshot();
        Manager.Engine().SetLayoutDirty();
        Manager.Engine().DeleteEmptyDockControls();
        const QString after = Snapshot();
        // Both snapshots are returned joined around "became" so the failure message shows exactly
        // what the second pass altered.
        return before == after ? QString() : before + "\n  became\n" + after;
    }

    // Public so the test body can hand it to CheckDockTree and reach its engine for the auto-hide
    // windows.
    TTestDockManager Manager;

private:
    // Returns a value from 0 to count - 1; for example, Pick(5) yields 0 to 4. Every caller either
    // passes a constant or first checks that its list is not empty.
    unsigned Pick(unsigned count) { return FRandom() % count; }

    // Candidates keep the fixed order of FPanels, so with the same seed the same panel is chosen.
    // When nothing matches, no random number is drawn, which shifts every later draw of the run.
    template <typename F> TQuorDockControlPanel* Any(F predicate) {
        QList<TQuorDockControlPanel*> candidates;
        for (TQuorDockControlPanel* panel : FPanels)
            if (predicate(panel))
                candidates.append(panel);
        return candidates.isEmpty() ? nullptr : candidates[int(Pick(unsigned(candidates.size())))];
    }

    // The returned label is what the history shows. The panel's title identifies which panel the
    // step acted on, and the final expectations search for it.
    template <typename F> QString Apply(const QString& name, TQuorDockControlPanel* panel, F operation) {
        if (!panel)
            return name + " (nothing to do)";
        operation(panel);
        return name + " " + panel->GetTitle();
    }

    QString Insert() {
        // Only closed panels are inserted, so an insert never moves a panel that is already open.
        TQuorDockControlPanel* panel = Any([](auto* p) { return p->IsClosed(); });
        if (!panel)
            return "insert (all open)";
        // Draws one of the first five values of TQuorDockPanelArea by number.
        const auto area = TQuorDockPanelArea(Pick(5));
        // One insert in three goes against the root with a null target. The others target a docked
        // panel, but fall back to the root as well when no panel is docked, because Any then
        // returns nullptr.
        TQuorDockControlPanel* target = Pick(3) == 0 ? nullptr : Any([](auto* p) { return p->IsDocked(); });
        Manager.InsertDockPanel(panel, area, target);
        // The label contains " at ", which the test's final expectation counts as a performed
        // insert. "insert (all open)" does not match.
        return QString("insert %1 at %2 of %3")
            .arg(panel->GetTitle())
            .arg(area)
            .arg(target ? target->GetTitle() : "root");
    }

    QString DragSplitter() {
        QList<TQuorDockPanelSplitter*> splitters;
        // Only visible splitters of split layouts in the engine's layout list are drag candidates.
        // Hidden ones would have no place to press.
        for (TQuorDockPanelBase* layout : Manager.Engine().GetLayoutPanelList())
            if (auto* split = qobject_cast<TQuorDockSplitLayoutPanel*>(layout))
                for (const auto& splitter : split->GetSplitters())
                    if (!splitter->isHidden())
                        splitters.append(splitter.get());
        if (splitters.isEmpty())
            return "drag (no splitter)";
        TQuorDockPanelSplitter* splitter = splitters[int(Pick(unsigned(splitters.size())))];
        // The drag starts at the splitter's centre. Each axis then moves by Pick(201) - 100,
        // between -100 and +100; a draw of 37, for example, gives -63.
        const QPointF start = splitter->GetRelativeRect().center();
        const QPointF delta(int(Pick(201)) - 100, int(Pick(201)) - 100);
        // A full press, one move and release, so the splitter goes through its whole drag handling
        // in a single step.
        splitter->MouseDown(start);
        splitter->MouseMove(start + delta);
        splitter->MouseUp();
        return QString("drag by (%1, %2)").arg(delta.x()).arg(delta.y());
    }

    QString Other() {
        if (Pick(2) == 0) {
            // Widths run from 300 to 999 and heights from 250 to 799, so the site is shrunk as
            // well as grown around the tree.
            const QSize size(300 + int(Pick(700)), 250 + int(Pick(550)));
            Manager.RootLayout()->resize(size);
            return QString("resize to %1x%2").arg(size.width()).arg(size.height());
        }
        // What the manager does when the central panel's visibility changes.
        const TQuorDockManagerBatch batch(&Manager);
        Manager.CentralPanelVisible = !Manager.CentralPanelVisible;
        // Flipping the plain field notifies nobody, so the central panel's parent is told directly
        // that its child changed.
        Manager.Central()->GetParentPanel()->ChildLayoutChanged();
        Manager.Engine().SetLayoutDirty();
        return QString("central %1").arg(Manager.CentralPanelVisible ? "shown" : "hidden");
    }

public:
    // Every tree of the site and the number of layouts.
    QString Snapshot() const {
        // Parts are the root tree, then the panel of each side that has an auto-hide window, then
        // the number of layouts, all joined by " / ".
        QStringList parts{DescribeTree(Manager.Root())};
        for (TQuorDockArea side : DockAreas)
            if (TQuorDockAutoHideWindow* window = Manager.Engine().GetAutoHideWindow(side))
                parts << DescribeTree(window->GetAutoHidePanel());
        // The count catches layouts that a collection removes or keeps without their showing up in
        // any described tree.
        parts << QString::number(Manager.Engine().GetLayoutPanelList().size());
        return parts.join(" / ");
    }

private:
    std::mt19937 FRandom;
    QList<TQuorDockControlPanel*> FPanels;
};

// Each step runs one operation and records it with the snapshot after it. It then checks
// soundness, checks that collecting is idempotent, and ends any slides before the next step.
TEST(DockTreeFuzzTest, RandomOperationsKeepTheTreeSound) {
    TQuorScopedServices services;
    DockTreeFuzz fuzz;
    QStringList history;
    for (int step = 0; step < Steps; ++step) {
        QString operation;
        // Catching here turns a thrown exception into a failure that prints the full history,
        // rather than ending the test without saying which step threw.
        try {
            operation = fuzz.Step();
        } catch (const std::exception& error) {
            FAIL() << "step " << step << " threw " << error.what() << "\n"
                   << history.join('\n').toStdString();
        }
        history << QString("%1: %2  ->  %3").arg(step).arg(operation, fuzz.Snapshot());
        const QStringList problems = CheckDockTree(fuzz.Manager);
        // The assertion stops at the first unsound tree. Only the last twelve history entries are
        // printed, to keep the message readable.
        ASSERT_TRUE(problems.isEmpty())
            << problems.join('\n').toStdString() << "\nafter\n"
            << history.mid(qMax(0, int(history.size()) - 12)).join('\n').toStdString();
        // This runs after the soundness check, so collection is only tried on a tree that already
        // passed it.
        const QString change = fuzz.CollectTwice();
        ASSERT_TRUE(change.isEmpty())
            << "a second collection changed the tree at step " << step << ":\n"
            << change.toStdString() << "\nafter\n"
            << history.mid(qMax(0, int(history.size()) - 6)).join('\n').toStdString();
        // Slides in progress end; they must not disturb the tree either.
        services.Clock().Advance(100);
        // Advancing the test clock by 100 and then firing each auto-hide panel's timeout finishes
        // a slide begun by this step.
        for (TQuorDockArea side : DockAreas)
            if (TQuorDockAutoHideWindow* window = fuzz.Manager.Engine().GetAutoHideWindow(side))
                window->GetAutoHidePanel()->AnimationTimeout();
    }
    // The run reached the states it is meant to mix.
    EXPECT_GT(history.filter(" at ").size(), 50);
    // Only an auto-hide that acted names a panel ("auto-hide P3"); "auto-hide (nothing to do)"
    // does not match.
    EXPECT_GT(history.filter("auto-hide P").size(), 5);
    EXPECT_GT(history.filter("restore P").size(), 3);
    EXPECT_GT(history.filter("drag by").size(), 10);
}

// The same kind of run through the real manager, with floating windows: float, dock back, switch,
// auto-hide, restore, show and close, next to inserting, resizing and hiding the central panel; documents
// floating in document layouts with panels beside them; windows carried and dropped by the drag
// controller; and the arrangement saved, loaded and saved again into the same document.
class DockManagerFuzz {
public:
    // The site is a child of FWindow and FWindow is shown first, so the manager gets a site inside
    // a visible main window before any panel exists.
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
        // Documents are kept apart from FPanels, so the control-panel operations never pick a
        // document.
        for (int i = 0; i < DocumentCount; ++i)
            FDocuments.append(new TQuorDockDocumentPanel(Manager.get(), QString("Doc%1").arg(i)));
    }

    // The manager goes before its site.
    ~DockManagerFuzz() { Manager.reset(); }

    QString Step() {
        TQuorDockPanelManager& m = *Manager;
        // Out of seventeen outcomes, documents, drags and inserts each take two. Save-load-save
        // takes one, cases 2 to 9 one each, resizing one, and the central toggle the last one
        // (case 11) through default.
        switch (Pick(17)) {
        case 12:
        case 13:
            return DocumentStep();
        case 14:
        case 15:
            return Drag();
        case 16:
            return SaveLoadSave();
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
            // Floating panels are candidates too, so auto-hide is also tried straight from a
            // window.
            return Apply("auto-hide", Any([](auto* p) { return p->IsDocked() || p->IsFloat(); }),
                         [&](auto* p) { m.SetDockPanelAutoHide(p, true); });
        case 5:
            return Apply("restore", Any([](auto* p) { return p->IsAutoHide(); }),
                         [&](auto* p) { m.SetDockPanelAutoHide(p, false); });
        case 6:
            return Apply("float", Any([](auto*) { return true; }),
                         [&](auto* p) { m.SetDockPanelFloat(p, true); });
        case 7:
            // Docking back is tried from both floating and auto-hidden panels.
            return Apply("dock", Any([](auto* p) { return p->IsFloat() || p->IsAutoHide(); }),
                         [&](auto* p) { m.SetDockPanelFloat(p, false); });
        case 8:
            return Apply("switch", Any([](auto* p) { return !p->IsClosed(); }),
                         [&](auto* p) { m.SwitchDockPanel(Pick(2) == 0 ? p : p->GetParentPanel()); });
        case 9:
            return InsertIntoWindow();
        case 10: {
            const QSize size(300 + int(Pick(700)), 250 + int(Pick(550)));
            // Only the site is resized, not FWindow, so the site can become larger than the 900 x
            // 700 window holding it.
            Manager->GetSiteControl()->resize(size);
            return QString("resize to %1x%2").arg(size.width()).arg(size.height());
        }
        default:
            m.SetCentralPanelVisible(!m.IsCentralPanelVisible());
            return QString("central %1").arg(m.IsCentralPanelVisible() ? "shown" : "hidden");
        }
    }

    // Every window in the list adds a part "W" followed by its tree, with "(hidden)" inserted for
    // hidden ones, so windows kept while empty still show in the history.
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

    // Declared before FWindow, so without the destructor's reset it would be destroyed after the
    // window that holds its site.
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
        // Both picks are drawn even when the first finds nothing, which keeps the number of draws
        // per step the same either way.
        TQuorDockControlPanel* panel = Any([](auto* p) { return p->IsClosed(); });
        TQuorDockControlPanel* target = Any([](auto* p) { return p->IsFloat(); });
        if (!panel || !target)
            return "insert into a window (nothing to do)";
        // Only the first four area values are drawn here, unlike Insert's five.
        const auto area = TQuorDockPanelArea(Pick(4));
        Manager->InsertDockPanel(panel, area, target);
        return QString("insert %1 at %2 of floating %3")
            .arg(panel->GetTitle())
            .arg(area)
            .arg(target->GetTitle());
    }

    // Same selection as Any, but over the three documents.
    template <typename F> TQuorDockControlPanel* AnyDocument(F predicate) {
        QList<TQuorDockControlPanel*> candidates;
        for (TQuorDockControlPanel* panel : FDocuments)
            if (predicate(panel))
                candidates.append(panel);
        return candidates.isEmpty() ? nullptr : candidates[int(Pick(unsigned(candidates.size())))];
    }

    // Documents float in document layouts: shown, closed, joined to another document's group, and with
    // control panels docked beside them inside their window.
    QString DocumentStep() {
        TQuorDockPanelManager& m = *Manager;
        switch (Pick(4)) {
        case 0:
            return Apply("show document", AnyDocument([](auto*) { return true; }),
                         [&](auto* p) { m.ShowDockPanel(p, false); });
        case 1:
            return Apply("close document", AnyDocument([](auto* p) { return !p->IsClosed(); }),
                         [&](auto* p) { m.CloseDockPanel(p); });
        case 2: {
            // A closed document is tabified into the group of a floating document, which grows a
            // document layout with several tabs.
            TQuorDockControlPanel* document = AnyDocument([](auto* p) { return p->IsClosed(); });
            TQuorDockControlPanel* target = AnyDocument([](auto* p) { return p->IsFloat(); });
            if (!document || !target)
                return "document to a group (nothing to do)";
            m.TabifyDockPanelInternal(document, target);
            return QString("document %1 to the group of %2").arg(document->GetTitle(), target->GetTitle());
        }
        default: {
            TQuorDockControlPanel* panel = Any([](auto* p) { return p->IsClosed(); });
            TQuorDockControlPanel* document = AnyDocument([](auto* p) { return p->IsFloat(); });
            // When the document's top window is not a TQuorDockWindow, the cast gives nullptr and
            // the step does nothing.
            auto* window = document ? dynamic_cast<TQuorDockWindow*>(document->TopDockWindow()) : nullptr;
            if (!panel || !window)
                return "beside a document (nothing to do)";
            const auto area = TQuorDockPanelArea(Pick(4));
            // The target is the window's whole layout panel, so the control panel docks beside the
            // document layout inside that window.
            m.InsertDockPanel(panel, area, window->GetLayoutPanel());
            return QString("insert %1 at %2 beside document %3")
                .arg(panel->GetTitle())
                .arg(area)
                .arg(document->GetTitle());
        }
        }
    }

    // A visible floating window carried by the drag controller to a point in, on or just outside a panel
    // of the site or of another window, and dropped there (a tab, a side, or floating where it is).
    QString Drag() {
        TQuorDockLayoutEngine& engine = *Manager->LayoutEngine();
        QList<TQuorDockWindow*> windows;
        QList<TQuorDockPanelBase*> targets{engine.GetRootPanel()};
        for (TQuorDockCustomWindow* custom : engine.GetWindowList())
            if (auto* window = dynamic_cast<TQuorDockWindow*>(custom); window && window->IsVisible())
                windows.append(window);
        for (TQuorDockPanelBase* layout : engine.GetLayoutPanelList())
            if (layout->isVisible() && !layout->IsAutoHide() && !layout->ScreenRect().IsEmpty())
                targets.append(layout);
        if (windows.isEmpty())
            return "drag (no window)";
        TQuorDockWindow* dragged = windows[int(Pick(unsigned(windows.size())))];
        // The target list includes layouts of every visible window, so a window may also be
        // dropped onto one of its own panels.
        TQuorDockPanelBase* target = targets[int(Pick(unsigned(targets.size())))];
        // Mostly where drops are taken: the caption band, or within a few pixels of a side.
        const TRect r = target->ScreenRect();
        // x runs from r.Left to r.Left + Width - 1, and y likewise down the height.
        const int x = r.Left + int(Pick(unsigned(r.Width())));
        const int y = r.Top + int(Pick(unsigned(r.Height())));
        // near runs from -8 to +8, so edge points land up to eight pixels inside or outside the
        // rectangle. With r.Left = 100 and near = -3, for example, case 1 presses at x = 97.
        const int near = int(Pick(17)) - 8;
        TPoint point;
        switch (Pick(6)) {
        case 0:
            // The caption band point lies between 2 and 11 pixels below the top edge.
            point = TPoint(x, r.Top + 2 + int(Pick(10)));
            break;
        case 1:
            point = TPoint(r.Left + near, y);
            break;
        case 2:
            point = TPoint(r.Right + near, y);
            break;
        case 3:
            point = TPoint(x, r.Top + near);
            break;
        case 4:
            point = TPoint(x, r.Bottom + near);
            break;
        default:
            point = TPoint(x, y);
            break;
        }
        // Described before the drag, because accepting the drop may change this tree.
        const QString what = DescribeTree(dragged->GetLayoutPanel());
        TQuorDockDragDropObject& drag = *Manager->GetDragDropObject();
        drag.StartDrag();
        // The drag starts from the window's layout panel with a zero offset and the window's
        // current screen geometry.
        drag.InitDrag(dragged->GetLayoutPanel(), TPoint(0, 0), dragged->GetScreenGeometry());
        drag.MoveDrag(point, TShiftState());
        // The target is read after the move but before acceptance. "into" marks an attach and "at"
        // a side, and the area is printed as its number.
        const QString where = drag.GetTargetPanel() ? QString("%1 %2 of %3")
                                                          .arg(drag.IsAttach() ? "into" : "at")
                                                          .arg(int(drag.GetTargetArea()))
                                                          .arg(DescribeTree(drag.GetTargetPanel()))
                                                    : QString("nowhere");
        // The drop is accepted first and the drag ended afterwards.
        drag.AcceptDrag();
        drag.StopDrag();
        return QString("drag %1 %2").arg(what, where);
    }

    // The saved arrangement loads, and saved again it is the same document.
    QString SaveLoadSave() {
        // Saves, loads those same bytes, and saves again; the two saves must be byte-for-byte
        // equal.
        const QByteArray first = Save();
        QBuffer buffer;
        buffer.setData(first);
        buffer.open(QIODevice::ReadOnly);
        // A refusal is returned as text rather than asserted here. The test fails on any operation
        // string that starts with "save and load: refused" or contains ": differ".
        if (!Manager->LoadFromStream(buffer))
            return "save and load: refused: " + Manager->GetLastError();
        const QByteArray second = Save();
        return first == second ? QString("save, load, save: the same")
                               : QString("save, load, save: differ:\n%1\n%2")
                                     .arg(QString::fromUtf8(first), QString::fromUtf8(second));
    }

    // Writes into a fresh write-only buffer and returns its bytes.
    QByteArray Save() {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        Manager->SaveToStream(buffer);
        return buffer.data();
    }

    std::mt19937 FRandom;
    QWidget FWindow;
    QList<TQuorDockControlPanel*> FPanels;
    QList<TQuorDockControlPanel*> FDocuments;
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
        // Failures from SaveLoadSave reach the test only through the returned operation text, so
        // they are checked here.
        ASSERT_FALSE(operation.startsWith("save and load: refused") || operation.contains(": differ"))
            << operation.toStdString() << "\nafter\n"
            << history.mid(qMax(0, int(history.size()) - 12)).join('\n').toStdString();
        const QStringList problems = CheckDockTree(*fuzz.Manager->LayoutEngine());
        ASSERT_TRUE(problems.isEmpty())
            << problems.join('\n').toStdString() << "\nafter\n"
            << history.mid(qMax(0, int(history.size()) - 12)).join('\n').toStdString();
        // Problems the manager reports through the dialog service rather than by throwing still
        // fail the run at the step that caused them.
        ASSERT_TRUE(services.Dialogs().Exceptions().isEmpty())
            << "reported at step " << step << ":\n"
            << services.Dialogs().Exceptions().join('\n').toStdString() << "\nafter\n"
            << history.mid(qMax(0, int(history.size()) - 12)).join('\n').toStdString();
        fuzz.FinishSlides(services);
    }
    // The patterns are anchored at the step number, so they match only operation labels and never
    // text inside a snapshot.
    EXPECT_GT(history.filter(QRegularExpression("^\\d+: float P")).size(), 10);
    EXPECT_GT(history.filter(QRegularExpression("^\\d+: dock P")).size(), 5);
    EXPECT_GT(history.filter(QRegularExpression("^\\d+: auto-hide P")).size(), 5);
    EXPECT_GT(history.filter("of floating").size(), 3);
    // Parts are joined by " / ", so " W" matches each history line whose snapshot includes at
    // least one window.
    EXPECT_GT(history.filter(" W").size(), 50);
    // Counts drags whose dragged tree is described as starting with S and which found a target;
    // "nowhere" drops do not match.
    EXPECT_GT(history.filter(QRegularExpression("^\\d+: drag S.* (into|at) ")).size(), 5);
    EXPECT_GT(history.filter("save, load, save: the same").size(), 5);
    EXPECT_GT(history.filter(QRegularExpression("^\\d+: show document Doc")).size(), 3);
    EXPECT_GE(history.filter("beside document").size(), 1);
    // Counts history lines whose snapshot shows a document layout, meaning documents spent a share
    // of the run floating.
    EXPECT_GT(history.filter("D(").size(), 20);
}

} // namespace
