// The docking example's form on a small generated database: every panel exists at start, the grid shows
// the table, Save and Load bring an arrangement back byte for byte, the last saved arrangement returns at
// the next start, and a corrupt layout file or a missing database leaves the default arrangement. Under
// Xvfb (test_docking_demo_windows) the same start is pictured (build/test-output/docking_demo_start.png) and
// checked for what it shows; there, panels docked beside a torn-off document stay on screen when it leaves.

#include "DemoDatabase.h"
#include "DockingDemoForm.h"
#include "QuorImageProbe.h"

#include "DataGrid/View/QuorDataGrid.h"
#include "DataGrid/View/QuorGridViewBase.h"
#include "Docking/QuorDockTabBar.h"
#include "Docking/QuorDockingControlPanel.h"
#include "Docking/QuorDockingLayoutPanel.h"
#include "Docking/QuorDockingPanelManager.h"
#include "Docking/QuorDockingTitleBar.h"
#include "Docking/QuorDockingWindow.h"
#include "Platform/Data/DataSet.h"
#include "Platform/Data/DataSource.h"
#include "Platform/QuorServiceDoubles.h"

#include "QuorTimedSteps.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace Quor;

namespace {

constexpr int DemoRows = 120;

const QString& DatabasePath() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("database.sqlite"));
        const Demo::TDemoDatabaseResult made = Demo::CreateDemoDatabase(file, DemoRows);
        EXPECT_TRUE(made.Ok) << made.Error.toStdString();
        return file;
    }();
    return path;
}

class DockingDemo : public testing::Test {
protected:
    std::unique_ptr<TDockingDemoForm> Start(const QString& database = DatabasePath()) {
        auto form = std::make_unique<TDockingDemoForm>(database, LayoutFile());
        form->show();
        QApplication::processEvents();
        QTest::qWait(30);
        return form;
    }
    QString LayoutFile() const { return Dir.filePath(QStringLiteral("layout.xml")); }
    static QByteArray Saved(const TDockingDemoForm& form) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        form.GetManager()->SaveToStream(buffer);
        return buffer.data();
    }
    // The state each panel is in, in the order of the IDs.
    static QString States(const TDockingDemoForm& form) {
        QStringList states;
        for (const QString& id : form.GetPanelIDs()) {
            const TQuorDockControlPanel* panel = form.GetPanel(id);
            states << id + QLatin1Char('=') +
                          (!panel                ? QStringLiteral("missing")
                           : panel->IsFloat()    ? QStringLiteral("float")
                           : panel->IsAutoHide() ? QStringLiteral("autohide")
                           : panel->IsDocked()   ? QStringLiteral("docked")
                                                 : QStringLiteral("closed"));
        }
        return states.join(QLatin1Char(' '));
    }
    // Moves panels away from where the form put them (Items floats with its whole group).
    static void Rearrange(TDockingDemoForm& form) {
        TQuorDockPanelManager* manager = form.GetManager();
        manager->SetDockPanelFloat(form.GetPanel(QStringLiteral("Items")), true);
        manager->SetDockPanelAutoHide(form.GetPanel(QStringLiteral("Properties")), true);
        manager->CloseDockPanel(form.GetPanel(QStringLiteral("Document3")));
        QApplication::processEvents();
    }

    QTemporaryDir Dir;
};

const QString DefaultStates = QStringLiteral("Editor=docked Items=docked Properties=docked Grid=docked "
                                             "Document1=docked Document2=docked Document3=docked");
const QString RearrangedStates = QStringLiteral("Editor=float Items=float Properties=autohide Grid=docked "
                                                "Document1=docked Document2=docked Document3=closed");

TEST_F(DockingDemo, StartsWithEveryPanelDockedAndTheGridOnTheTable) {
    const auto form = Start();
    EXPECT_EQ(States(*form).toStdString(), DefaultStates.toStdString());
    EXPECT_TRUE(form->GetDatabaseError().isEmpty()) << form->GetDatabaseError().toStdString();
    ASSERT_NE(form->GetGrid(), nullptr);
    EXPECT_EQ(form->GetGrid()->GetRootView()->GetDataSource()->GetDataSet()->GetRecordCount(), DemoRows);
    EXPECT_EQ(form->GetPanel(QStringLiteral("Grid"))->GetContent(), form->GetGrid());
    EXPECT_FALSE(form->GetManager()->IsDockingGuidesShown());
    // Documents share one group of tabs.
    EXPECT_EQ(form->GetPanel(QStringLiteral("Document1"))->GetParentPanel(),
              form->GetPanel(QStringLiteral("Document3"))->GetParentPanel());
    EXPECT_FALSE(QFile::exists(LayoutFile()));
}

TEST_F(DockingDemo, SaveAndLoadBringTheArrangementBack) {
    const auto form = Start();
    Rearrange(*form);
    ASSERT_EQ(States(*form).toStdString(), RearrangedStates.toStdString());
    ASSERT_TRUE(form->SaveLayout());
    const QByteArray saved = Saved(*form);
    form->GetManager()->SetDockPanelFloat(form->GetPanel(QStringLiteral("Items")), false);
    form->GetManager()->ShowDockPanel(form->GetPanel(QStringLiteral("Document3")), false);
    ASSERT_NE(States(*form), RearrangedStates);
    ASSERT_TRUE(form->LoadLayout());
    EXPECT_EQ(States(*form).toStdString(), RearrangedStates.toStdString());
    EXPECT_EQ(Saved(*form), saved);
    EXPECT_TRUE(form->GetStatusLabel()->text().startsWith(QStringLiteral("Loaded from")));
}

TEST_F(DockingDemo, TheLastSavedArrangementReturnsAtStart) {
    QByteArray saved;
    {
        const auto first = Start();
        Rearrange(*first);
        ASSERT_TRUE(first->SaveLayout());
        saved = Saved(*first);
    }
    const auto second = Start();
    EXPECT_EQ(States(*second).toStdString(), RearrangedStates.toStdString());
    EXPECT_EQ(Saved(*second), saved);
}

// A file that cannot be used leaves the arrangement the form makes, and says so.
TEST_F(DockingDemo, ClosingTheFormSavesTheArrangementForTheNextStart) {
    {
        const auto first = Start();
        Rearrange(*first);
        ASSERT_FALSE(QFile::exists(LayoutFile()));
        EXPECT_TRUE(first->close());
        EXPECT_TRUE(QFile::exists(LayoutFile()));
    }
    const auto second = Start();
    EXPECT_EQ(States(*second).toStdString(), RearrangedStates.toStdString());
}

// Clicks the Panels button and, in the menu it pops up, the entry of a panel, as a user does.
void ChooseFromPanelsMenu(TDockingDemoForm& form, const QString& id) {
    auto* button = form.findChild<QPushButton*>(QStringLiteral("PanelsButton"));
    ASSERT_NE(button, nullptr);
    bool chosen = false;
    QTimer::singleShot(50, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* entry : menu->actions())
            if (entry->objectName() == id) {
                const QPoint point = menu->actionGeometry(entry).center();
                QTest::mouseMove(menu, point);
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, point);
                chosen = true;
            }
        if (!chosen)
            menu->close();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(chosen) << id.toStdString();
}

TEST_F(DockingDemo, AClosedPanelComesBackFromThePanelsMenuAlsoAfterARestart) {
    {
        const auto first = Start();
        ChooseFromPanelsMenu(*first, QStringLiteral("Properties"));
        ASSERT_TRUE(first->GetPanel(QStringLiteral("Properties"))->IsClosed());
        ASSERT_TRUE(first->close()); // keeps the arrangement
    }
    const auto second = Start();
    ASSERT_TRUE(second->GetPanel(QStringLiteral("Properties"))->IsClosed());
    ChooseFromPanelsMenu(*second, QStringLiteral("Properties"));
    EXPECT_FALSE(second->GetPanel(QStringLiteral("Properties"))->IsClosed());
    EXPECT_EQ(States(*second).toStdString(), DefaultStates.toStdString());
}

TEST_F(DockingDemo, ACorruptLayoutFileLeavesTheDefaultArrangement) {
    const QByteArray contents[] = {"not a layout", "<?xml version=\"1.0\"?><Layout", ""};
    for (const QByteArray& content : contents) {
        SCOPED_TRACE(content.toStdString());
        QFile file(LayoutFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        const auto form = Start();
        EXPECT_EQ(States(*form).toStdString(), DefaultStates.toStdString());
        EXPECT_TRUE(
            form->GetStatusLabel()->text().startsWith(QStringLiteral("The saved layout was not loaded")));
    }
}

TEST_F(DockingDemo, AMissingDatabaseLeavesItsMessageInTheGridPanel) {
    const auto form = Start(Dir.filePath(QStringLiteral("missing.sqlite")));
    EXPECT_EQ(form->GetGrid(), nullptr);
    EXPECT_FALSE(form->GetDatabaseError().isEmpty());
    const auto* label = qobject_cast<QLabel*>(form->GetPanel(QStringLiteral("Grid"))->GetContent());
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->text().contains(form->GetDatabaseError()));
    EXPECT_FALSE(QFile::exists(Dir.filePath(QStringLiteral("missing.sqlite"))));
    EXPECT_EQ(States(*form).toStdString(), DefaultStates.toStdString());
}

// The rectangle of a widget in the form's coordinates.
QRect RectIn(const QWidget* form, const QWidget* widget) {
    return QRect(widget->mapTo(form, QPoint(0, 0)), widget->size());
}

// The number of different colours in a rectangle (logical units) of a grab.
int ColoursIn(const QImage& image, const QRect& logical) {
    const qreal ratio = image.devicePixelRatio();
    const QRect pixels(QPoint(int(logical.left() * ratio), int(logical.top() * ratio)),
                       QSize(int(logical.width() * ratio), int(logical.height() * ratio)));
    QSet<QRgb> colours;
    for (int y = pixels.top(); y <= pixels.bottom() && y < image.height(); y += 2)
        for (int x = pixels.left(); x <= pixels.right() && x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

// The start as a person sees it: the documents' tabs across the top, Items (in front of Editor) at the
// left and Properties at the right of the central content, the grid across the bottom, each group with
// its caption, each showing content, not an empty area.
TEST_F(DockingDemo, PictureAtStart) {
    const auto form = Start();
    if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    QTest::qWait(50);
    const QImage picture = form->grab().toImage();
    QuorTest::SavePicture(picture,
                          QStringLiteral("docking_demo_start_%1.png").arg(QGuiApplication::platformName()));

    const auto panel = [&](const char* id) { return form->GetPanel(QString::fromLatin1(id)); };
    const QWidget* site = form->findChild<QWidget*>(QStringLiteral("DockSite"));
    const QWidget* central = form->findChild<QWidget*>(QStringLiteral("CentralContent"));
    ASSERT_TRUE(site && central);
    const QRect siteRect = RectIn(form.get(), site);
    const QRect centre = RectIn(form.get(), central);
    EXPECT_TRUE(central->isVisible());

    // In front, inside the site, with room; the tabs behind them do not show.
    for (const char* id : {"Items", "Properties", "Grid", "Document3"}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(panel(id)->isVisible());
        const QRect r = RectIn(form.get(), panel(id));
        EXPECT_TRUE(siteRect.contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
        EXPECT_GE(r.width(), 100);
        EXPECT_GE(r.height(), 40);
        EXPECT_GT(ColoursIn(picture, RectIn(form.get(), panel(id)->GetContent())), 3) << "a blank panel";
    }
    for (const char* id : {"Editor", "Document1", "Document2"})
        EXPECT_FALSE(panel(id)->isVisible()) << id;

    // Their places around the central content.
    const QRect items = RectIn(form.get(), panel("Items"));
    const QRect properties = RectIn(form.get(), panel("Properties"));
    const QRect grid = RectIn(form.get(), panel("Grid"));
    const QRect documents = RectIn(form.get(), panel("Document3"));
    EXPECT_LE(items.right(), centre.left());
    EXPECT_GE(properties.left(), centre.right());
    EXPECT_GE(grid.top(), centre.bottom());
    EXPECT_GE(grid.top(), items.bottom());
    EXPECT_LE(documents.bottom(), centre.top());
    EXPECT_LE(documents.bottom(), items.top());
    EXPECT_GE(grid.width(), siteRect.width() * 9 / 10);

    // Captions: each group's title bar names its panel; the documents show their names on tabs.
    for (const char* id : {"Items", "Properties", "Grid"}) {
        const TQuorDockTitleBar* title = panel(id)->GetTitleBar();
        ASSERT_NE(title, nullptr) << id;
        EXPECT_TRUE(title->isVisible()) << id;
        EXPECT_EQ(title->GetTitle().toStdString(), std::string(id));
    }
    const auto* group = qobject_cast<TQuorDockTabbedLayoutPanel*>(panel("Document3")->GetParentPanel());
    ASSERT_NE(group, nullptr);
    const QTabBar* tabs = group->GetTabBar()->GetTabControl();
    ASSERT_TRUE(tabs->isVisible());
    QStringList names;
    for (int i = 0; i < tabs->count(); ++i)
        names << tabs->tabText(i);
    EXPECT_EQ(names.join(QLatin1Char(' ')).toStdString(), "Welcome.txt Notes.txt Todo.txt");
    EXPECT_EQ(tabs->currentIndex(), 2);
    EXPECT_GT(ColoursIn(picture, RectIn(form.get(), tabs)), 3);
}

// Drags as a person makes them on the example's real windows: the pointer (the services' mouse, which the
// move loop reads) pressed on a tab or a caption, moved past the threshold and released somewhere.
class DockingDemoDrags : public DockingDemo {
protected:
    void MoveMouse(const QPoint& global) {
        Services.Mouse().SetMousePos(global);
        QWidget* under = QWidget::mouseGrabber() ? QWidget::mouseGrabber() : Form;
        QTest::mouseMove(under, under->mapFromGlobal(global));
    }
    void Release(const QPoint& global) {
        Services.Mouse().SetLeftButtonDown(false);
        QWidget* under = QWidget::mouseGrabber() ? QWidget::mouseGrabber() : Form;
        QTest::mouseRelease(under, Qt::LeftButton, Qt::NoModifier, under->mapFromGlobal(global));
    }
    // Runs `steps` from a timer, 40 ms apart, while the move loop carries a window.
    static void RunSteps(const QList<std::function<void()>>& steps, const std::function<void()>& enterLoop) {
        Quor::Test::RunStepsDuringLoop(steps, enterLoop);
    }
    // Clicks the tab of `panel` (it comes to the front), then carries it off by that tab and drops it at
    // `drop`.
    void DragTab(TQuorDockControlPanel* panel, const QPoint& drop) {
        auto* group = qobject_cast<TQuorDockTabbedLayoutPanel*>(panel->GetParentPanel());
        ASSERT_NE(group, nullptr);
        QTabBar* tabs = group->GetTabBar()->GetTabControl();
        const QPoint press = tabs->mapToGlobal(tabs->tabRect(group->IndexOfChild(panel)).center());
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->mapFromGlobal(press));
        Services.Mouse().SetMousePos(press);
        Services.Mouse().SetLeftButtonDown(true);
        QTest::mousePress(tabs, Qt::LeftButton, Qt::NoModifier, tabs->mapFromGlobal(press));
        MoveMouse(press + QPoint(2, 1));
        RunSteps({[&] { MoveMouse(drop); }, [&] { Release(drop); }}, [&] {
            MoveMouse(press + QPoint(-20, -40));
            QCoreApplication::processEvents();
        });
        Services.Mouse().SetLeftButtonDown(false);
        QTest::qWait(30);
    }
    // Carries the group of `panel` off by its caption and drops it at `drop`.
    void DragCaption(TQuorDockControlPanel* panel, const QPoint& drop) {
        TQuorDockTitleBar* title = panel->GetTitleBar();
        const QPoint press = title->mapToGlobal(QPoint(20, title->height() / 2));
        Services.Mouse().SetMousePos(press);
        Services.Mouse().SetLeftButtonDown(true);
        QTest::mousePress(title, Qt::LeftButton, Qt::NoModifier, title->mapFromGlobal(press));
        MoveMouse(press + QPoint(2, 1));
        RunSteps({[&] { MoveMouse(drop); }, [&] { Release(drop); }},
                 [&] { MoveMouse(press + QPoint(30, 40)); });
        Services.Mouse().SetLeftButtonDown(false);
        QTest::qWait(30);
    }
    // A screen point well away from the form and from every floating window, where a drop floats.
    QPoint OpenPlace() const {
        QList<QRect> taken{Form->frameGeometry()};
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible())
                taken << window->frameGeometry();
        const QRect screen = Form->screen()->geometry();
        for (const QPoint& point : {QPoint(screen.right() - 30, screen.top() + 30),
                                    QPoint(screen.right() - 30, screen.bottom() - 30),
                                    QPoint(screen.left() + 30, screen.bottom() - 30),
                                    QPoint(screen.center().x(), screen.bottom() - 30)}) {
            bool free = true;
            for (const QRect& rect : taken)
                free = free && !rect.adjusted(-60, -60, 60, 60).contains(point);
            if (free)
                return point;
        }
        return QPoint(screen.right() - 5, screen.bottom() - 5);
    }
    static TQuorDockWindow* WindowOf(const TQuorDockPanelBase* panel) {
        return dynamic_cast<TQuorDockWindow*>(panel->TopDockWindow());
    }

    TQuorScopedServices Services;
    QWidget* Form = nullptr;
};

// Document3 torn off by its tab, the Editor group dropped by its caption just right of that window (it
// docks beside the document inside the window), Document3 torn off again: the Editor group stays on the
// screen in its window, and the document shows in a window of its own.
TEST_F(DockingDemoDrags, PanelsDockedBesideATornOffDocumentStayOnScreenWhenItLeaves) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "drags move real windows";
    const auto form = Start();
    Form = form.get();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    TQuorDockControlPanel* document = form->GetPanel(QStringLiteral("Document3"));
    TQuorDockControlPanel* editor = form->GetPanel(QStringLiteral("Editor"));
    TQuorDockControlPanel* items = form->GetPanel(QStringLiteral("Items"));

    DragTab(document, OpenPlace());
    TQuorDockWindow* window = WindowOf(document);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(document->IsFloat() && window->IsVisible());

    const TRect r = window->GetScreenGeometry();
    const float scale = window->GetForm()->GetScaleFactor();
    DragCaption(items, QPoint(int((r.Right + 4) / scale), int((r.Top + r.Height() / 2) / scale)));
    ASSERT_EQ(WindowOf(items), window);
    ASSERT_EQ(WindowOf(editor), window);

    DragTab(document, OpenPlace());
    ASSERT_TRUE(document->IsFloat());
    EXPECT_NE(WindowOf(document), window);
    EXPECT_TRUE(WindowOf(document)->IsVisible());
    EXPECT_TRUE(items->IsFloat());
    EXPECT_EQ(WindowOf(items), window);
    EXPECT_TRUE(window->IsVisible());
    EXPECT_TRUE(window->GetForm()->isVisible());
    EXPECT_TRUE(items->isVisible());
    EXPECT_GT(items->width(), 50);
    EXPECT_GT(items->height(), 50);
}

} // namespace
