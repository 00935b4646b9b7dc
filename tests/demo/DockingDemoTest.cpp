// The docking example's form on a small generated database: every panel exists at start, the grid shows
// the table, Save and Load bring an arrangement back byte for byte, the last saved arrangement returns at
// the next start, and a corrupt layout file or a missing database leaves the default arrangement. Under
// Xvfb (test_docking_demo_windows) the same start is pictured (build/test-output/docking_demo_start.png).

#include "DemoDatabase.h"
#include "DockingDemoForm.h"
#include "QuorImageProbe.h"

#include "DataGrid/View/QuorDataGrid.h"
#include "DataGrid/View/QuorGridViewBase.h"
#include "Docking/QuorDockingControlPanel.h"
#include "Docking/QuorDockingLayoutPanel.h"
#include "Docking/QuorDockingPanelManager.h"
#include "Docking/QuorDockingWindow.h"
#include "Platform/Data/DataSet.h"
#include "Platform/Data/DataSource.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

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

TEST_F(DockingDemo, PictureAtStart) {
    const auto form = Start();
    if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    QTest::qWait(50);
    QuorTest::SavePicture(form->grab().toImage(),
                          QStringLiteral("docking_demo_start_%1.png").arg(QGuiApplication::platformName()));
}

} // namespace
