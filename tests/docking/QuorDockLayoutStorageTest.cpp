// Layout storage: the document a manager writes (element and attribute order exact), round trips of a rich
// arrangement, what loading restores (closed panels, hidden windows, owners), saving through a file, and a
// folder of malformed documents that are each refused with the arrangement left exactly as it was.
#include "QuorDockManagerFixtures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace Quor;
using namespace QuorTest;

namespace {

class LayoutStorageTest : public ManagerTest {
protected:
    QByteArray Save() {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        Manager->SaveToStream(buffer);
        return buffer.data();
    }
    bool Load(const QByteArray& text) {
        QBuffer buffer;
        buffer.setData(text);
        buffer.open(QIODevice::ReadOnly);
        return Manager->LoadFromStream(buffer);
    }
    static QString Address(const void* object) { return QString::number(quintptr(object), 16); }

    // The whole arrangement: the main tree, the floating windows, the auto-hide strips and every control
    // panel with its remembered owners. With `identity` the objects' addresses are part of it, so "the
    // same" means the same panels in the same layouts, not look-alikes.
    QString Dump(bool identity) const {
        QStringList lines;
        const auto name = [&](const TQuorDockPanelBase* panel) {
            return panel ? DescribeTree(panel) + (identity ? "@" + Address(panel) : QString()) : QString("-");
        };
        lines << "root " + name(Root());
        for (TQuorDockWindow* window : Windows()) {
            const TRect r = window->GetScreenGeometry();
            lines << QString("window %1 %2,%3,%4,%5 %6")
                         .arg(window->IsVisible() ? "shown" : "hidden")
                         .arg(r.Left)
                         .arg(r.Top)
                         .arg(r.Right)
                         .arg(r.Bottom)
                         .arg(name(window->GetLayoutPanel()));
        }
        for (TQuorDockArea side : DockAreas)
            if (TQuorDockAutoHideWindow* strip = Engine().GetAutoHideWindow(side))
                lines << QString("strip %1 %2").arg(int(side)).arg(name(strip->GetAutoHidePanel()));
        for (TQuorDockControlPanel* panel : Engine().GetControlPanelList()) {
            const PQuorDockControlPanelInfo info = panel->GetInfo();
            lines << QString("%1 in %2 owner %3 floating %4 last %5")
                         .arg(panel->GetTitle(), name(panel->GetParentPanel()), name(info->DockingOwner),
                              name(info->FloatingOwner), name(info->LastOwner));
        }
        return lines.join('\n');
    }
    // The active tab is not stored: after a load the last tab of each group is the active one.
    QString Shape() const { return Dump(false).remove('*'); }
};

// ---------------------------------------------------------------- the written document

TEST_F(LayoutStorageTest, AFreshManagerWithOnePanelAtTheLeftWritesTheGoldenDocument) {
    Manager->AddDockPanel("A", LeftDockPanelArea);
    const QByteArray expected = R"(<?xml version="1.0" encoding="UTF-8"?>
<Ostrelo:XMLStorage Type="docking_layout" Version="1.0" xmlns:Ostrelo="urn:ostrelo:docking">
    <Panels>
        <Panel ID="Panel0" SizeX="150" SizeY="150" Parent="Layout1">
            <Info/>
        </Panel>
    </Panels>
    <Layouts>
        <Panel ID="Layout0" SizeX="150" SizeY="150" ClassName="TQuorDockSplitLayoutPanel" Horizontal="True">
            <Children>
                <Panel ID="Layout1"/>
                <Panel ID="CentralPanel-id"/>
            </Children>
        </Panel>
        <Panel ID="Layout1" SizeX="150" SizeY="150" Parent="Layout0" ClassName="TQuorDockTabbedLayoutPanel">
            <Children>
                <Panel ID="Panel0"/>
            </Children>
        </Panel>
    </Layouts>
    <Windows/>
    <RootPanel ID="Layout0"/>
    <CentralPanel ID="CentralPanel-id" Parent="Layout0"/>
</Ostrelo:XMLStorage>
)";
    EXPECT_EQ(Save().toStdString(), expected.toStdString());
}

// Split sizes are fractional after a splitter drag; they come back exactly, whatever the locale.
TEST_F(LayoutStorageTest, NumbersAreWrittenShortestInTheCLocaleAndReadBackExactly) {
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const auto restore = qScopeGuard([&] { QLocale::setDefault(previous); });
    TQuorDockControlPanel* a = Manager->AddDockPanel("A", LeftDockPanelArea);
    a->GetParentPanel()->SetDockSize(QSizeF(123.456, 0.1));
    const QByteArray text = Save();
    EXPECT_TRUE(text.contains(R"(SizeX="123.456" SizeY="0.1")")) << text.toStdString();
    ASSERT_TRUE(Load(text)) << Manager->GetLastError().toStdString();
    EXPECT_EQ(a->GetParentPanel()->GetDockSize(), QSizeF(123.456, 0.1));
}

// ---------------------------------------------------------------- round trips

class RichArrangementTest : public LayoutStorageTest {
protected:
    // Nested splits, a tabbed group, two floating windows (one hidden because its only panel closed), left
    // and bottom auto-hide strips and closed panels that remember their last group.
    void Build() {
        A = Manager->AddDockPanel("A", LeftDockPanelArea);
        B = Manager->AddDockPanel("B", RightDockPanelArea);
        C = Manager->AddDockPanel("C", BottomDockPanelArea, A);
        D = Manager->AddDockPanel("D", InsideDockPanelArea, A);
        E = Manager->AddDockPanel("E", TopDockPanelArea, B);
        F = Manager->AddDockPanel("F", RightDockPanelArea);
        G = Manager->AddDockPanel("G", BottomDockPanelArea);
        H = Manager->AddDockPanel("H", LeftDockPanelArea, C);
        Manager->SetDockPanelFloat(E, true);
        Manager->SetDockPanelFloat(F, true);
        Manager->CloseDockPanel(F);
        Manager->SetDockPanelAutoHide(A, true);
        Manager->SetDockPanelAutoHide(G, true);
        Manager->CloseDockPanel(H);
        ExpectSoundTree();
    }
    TQuorDockControlPanel *A{}, *B{}, *C{}, *D{}, *E{}, *F{}, *G{}, *H{};
};

TEST_F(RichArrangementTest, ARoundTripRestoresTheArrangementAndReSavesByteForByte) {
    Build();
    ASSERT_EQ(Windows().size(), 2);
    const QByteArray first = Save();
    const QString shape = Shape();
    EXPECT_TRUE(first.contains(R"(Visible="False")")) << first.toStdString();
    EXPECT_TRUE(first.contains(R"(DockArea="0")"));
    EXPECT_TRUE(first.contains(R"(DockArea="3")"));

    ASSERT_TRUE(Load(first)) << Manager->GetLastError().toStdString();
    ExpectSoundTree();
    EXPECT_EQ(Shape().toStdString(), shape.toStdString());
    EXPECT_EQ(Save().toStdString(), first.toStdString());
    // The same panels, the application's, are in the new arrangement.
    EXPECT_TRUE(A->IsAutoHide() && G->IsAutoHide() && E->IsFloat() && B->IsDocked() && C->IsDocked());
    EXPECT_TRUE(F->IsClosed() && H->IsClosed());
    for (TQuorDockControlPanel* panel : {A, B, C, D, E, F, G, H})
        EXPECT_EQ(panel->GetLayoutEngine(), &Engine());
}

TEST_F(RichArrangementTest, ClosedPanelsComeBackToTheirLastGroupAndHiddenWindowsStayHidden) {
    Build();
    TQuorDockWindow* hidden = WindowOf(F->GetInfo()->LastOwner);
    ASSERT_TRUE(hidden && !hidden->IsVisible());
    const TRect hiddenRect = hidden->GetScreenGeometry();
    ASSERT_TRUE(Load(Save())) << Manager->GetLastError().toStdString();

    ASSERT_TRUE(F->IsClosed());
    TQuorDockWindow* restored = WindowOf(F->GetInfo()->LastOwner);
    ASSERT_NE(restored, nullptr);
    EXPECT_FALSE(restored->IsVisible());
    EXPECT_EQ(restored->GetScreenGeometry(), hiddenRect);
    Manager->ShowDockPanel(F, false);
    EXPECT_TRUE(F->IsFloat());
    EXPECT_EQ(F->GetParentPanel(), F->GetInfo()->LastOwner.data());
    EXPECT_TRUE(restored->IsVisible());

    TQuorDockPanelBase* lastOfH = H->GetInfo()->LastOwner;
    ASSERT_NE(lastOfH, nullptr);
    Manager->ShowDockPanel(H, false);
    EXPECT_EQ(H->GetParentPanel(), lastOfH);
    EXPECT_TRUE(H->IsDocked());
    ExpectSoundTree();
}

// Panels the document does not name stay the application's: closed, remembering nothing, in the new engine.
TEST_F(LayoutStorageTest, PanelsMissingFromTheDocumentAreAdoptedClosed) {
    TQuorDockControlPanel* a = Manager->AddDockPanel("A", LeftDockPanelArea);
    const QByteArray text = Save();
    TQuorDockControlPanel* b = Manager->AddDockPanel("B", RightDockPanelArea);
    b->SetID("Later");
    ASSERT_TRUE(Load(text)) << Manager->GetLastError().toStdString();
    EXPECT_TRUE(a->IsDocked());
    EXPECT_TRUE(b->IsClosed());
    EXPECT_EQ(b->GetLayoutEngine(), &Engine());
    EXPECT_TRUE(Engine().GetControlPanelList().contains(b));
    EXPECT_EQ(b->GetInfo()->LastOwner, nullptr);
    EXPECT_EQ(b->GetInfo()->DockingOwner, nullptr);
    ExpectSoundTree();
}

TEST_F(LayoutStorageTest, HorizontalIsTrueOnlyWhenWrittenExactly) {
    Manager->AddDockPanel("A", LeftDockPanelArea);
    QByteArray text = Save();
    text.replace(R"(Horizontal="True")", R"(Horizontal="true")");
    ASSERT_TRUE(Load(text)) << Manager->GetLastError().toStdString();
    EXPECT_FALSE(Root()->GetHorizontal());
}

// ---------------------------------------------------------------- files

TEST_F(LayoutStorageTest, SaveToFileReplacesAWholeFileOrLeavesItAlone) {
    Manager->AddDockPanel("A", LeftDockPanelArea);
    QTemporaryDir dir;
    const QString path = dir.filePath("layout.xml");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(20000, 'x'));
    }
    ASSERT_TRUE(Manager->SaveToFile(path));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), Save());
    ASSERT_TRUE(Manager->LoadFromFile(path)) << Manager->GetLastError().toStdString();

    // A folder in the way and a missing folder: refused, with the reason, and nothing else touched.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.xml"));
    EXPECT_FALSE(Manager->SaveToFile(dir.filePath("folder.xml")));
    EXPECT_FALSE(Manager->GetLastError().isEmpty());
    EXPECT_TRUE(QFileInfo(dir.filePath("folder.xml")).isDir());
    EXPECT_FALSE(Manager->SaveToFile(dir.filePath("missing/layout.xml")));
    EXPECT_FALSE(Manager->LoadFromFile(dir.filePath("missing/layout.xml")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList({"folder.xml", "layout.xml"}));
}

// ---------------------------------------------------------------- malformed documents

// The arrangement the files under layouts/ are written against: Panel0 "A" at the left, Panel1 "B" at the
// right, Panel2 "C" floating, Panel3 "D" closed. Each file is this arrangement's document with one fault.
class MalformedLayoutTest : public LayoutStorageTest {
protected:
    void Build() {
        Manager->AddDockPanel("A", LeftDockPanelArea);
        Manager->AddDockPanel("B", RightDockPanelArea);
        Manager->SetDockPanelFloat(Manager->AddDockPanel("C", BottomDockPanelArea), true);
        Manager->CloseDockPanel(Manager->AddDockPanel("D", TopDockPanelArea));
    }
};

QString LayoutsFolder() {
    return QStringLiteral(QUOR_DOCK_LAYOUTS_DIR);
}

QStringList MalformedFiles() {
    return QDir(LayoutsFolder() + "/malformed").entryList({"*.xml"}, QDir::Files, QDir::Name);
}

// Each file of the folder (without ".xml") with the reason the reader must give for refusing it: the one
// fault the file was written with, not some other fault met first.
struct TMalformedCase {
    const char* File;
    const char* Reason;
};

const TMalformedCase MalformedCases[] = {
    {"auto-hide-side-not-a-number", R"(DockArea="Left" of Panel is not an integer within 1000000)"},
    {"auto-hide-side-out-of-range", R"(the auto-hide layout Layout6 has side 7, not 0 to 3)"},
    {"auto-hide-without-side", R"(the auto-hide layout Layout6 has no side)"},
    {"central-is-a-control-panel", R"(the central panel is not Panel3)"},
    {"central-outside-main-tree", R"(the central panel is not in the main tree)"},
    {"child-without-id", R"(a child of Layout2 without ID)"},
    {"control-panel-in-split", R"(Layout0 may not hold Panel3)"},
    {"cycle-in-children", R"(Layout6 lies in a cycle of children)"},
    {"deeply-nested", R"(the document is nested too deeply)"},
    {"dtd-entity-expansion", R"(a document type declaration is not accepted)"},
    {"dtd-external-entity", R"(a document type declaration is not accepted)"},
    {"duplicate-auto-hide-side", R"(two auto-hide layouts for side 0)"},
    {"duplicate-id", R"(the ID Layout2 is used twice)"},
    {"duplicate-panel", R"(the ID Panel0 is used twice)"},
    {"empty", R"(not well-formed XML: Premature end of document.)"},
    {"group-outside-every-tree", R"(Panel0 lies outside every tree)"},
    {"huge-size", R"(SizeX="1e30" of Panel is not a number within 100000)"},
    {"layout-is-its-own-child", R"(the Parent of Layout4 disagrees with the children lists)"},
    {"missing-central-panel", R"(the document has no CentralPanel)"},
    {"missing-root-panel", R"(the document has no RootPanel)"},
    {"negative-size", R"(a negative dock size in Panel)"},
    {"not-xml", R"(not well-formed XML: Encountered incorrectly encoded content.)"},
    {"orphan-layout", R"(Layout6 lies outside every tree)"},
    {"owner-not-a-group", R"(the owner Layout0 of Panel0 is not a tabbed layout)"},
    {"panel-under-two-parents", R"(Panel0 is listed under two parents)"},
    {"parent-attribute-disagrees", R"(the Parent of Panel3 disagrees with the children lists)"},
    {"root-names-tabbed", R"(the root Layout1 is not a split layout)"},
    {"root-names-unknown", R"(the root Layout42 is not a split layout)"},
    {"size-infinite", R"(SizeX="inf" of Panel is not a number within 100000)"},
    {"size-locale-comma", R"(SizeX="150,5" of Panel is not a number within 100000)"},
    {"size-nan", R"(SizeX="nan" of Panel is not a number within 100000)"},
    {"size-not-a-number", R"(SizeX="wide" of Panel is not a number within 100000)"},
    {"truncated", R"(not well-formed XML: Premature end of document.)"},
    {"undeclared-entity", R"(not well-formed XML: Entity 'panel' not declared.)"},
    {"unknown-class", R"(TQuorDockFancyLayoutPanel is not a layout class)"},
    {"unknown-info-id", R"(the owner Layout99 of Panel0 is not a tabbed layout)"},
    {"unknown-panel", R"(no control panel has the ID Panel9)"},
    {"unknown-window-class", R"(TQuorDockPopupWindow is not a window class)"},
    {"window-coordinate-huge", R"(Left="99999999999" of Window is not an integer within 1000000)"},
    {"window-root-is-main-root", R"(the root Layout0 is also the root of a window)"},
    {"window-root-is-tabbed", R"(the window root Layout5 is not a split or document layout)"},
    {"window-root-unknown", R"(the window root Layout44 is not a split or document layout)"},
    {"window-without-root", R"(a window without its root panel)"},
    {"wrong-root", R"(not a docking layout of this version)"},
    {"wrong-type", R"(not a docking layout of this version)"},
    {"wrong-version", R"(not a docking layout of this version)"},
};

class MalformedFileTest : public MalformedLayoutTest, public testing::WithParamInterface<TMalformedCase> {};

TEST_P(MalformedFileTest, IsRefusedForItsFaultAndChangesNothing) {
    Build();
    const QString before = Dump(true);
    const QByteArray saved = Save();
    ASSERT_EQ(Dump(true), before);
    EXPECT_FALSE(Manager->LoadFromFile(LayoutsFolder() + "/malformed/" + GetParam().File + ".xml"));
    EXPECT_EQ(Manager->GetLastError().toStdString(), std::string(GetParam().Reason));
    EXPECT_EQ(Dump(true).toStdString(), before.toStdString());
    EXPECT_EQ(Save(), saved);
    ExpectSoundTree();
}

INSTANTIATE_TEST_SUITE_P(Files, MalformedFileTest, testing::ValuesIn(MalformedCases),
                         [](const testing::TestParamInfo<TMalformedCase>& info) {
                             return QString(info.param.File).replace('-', '_').toStdString();
                         });

// The table and the folder name the same files: a file added without its reason fails here.
TEST(MalformedLayoutFolder, EveryFileHasItsReason) {
    QStringList listed;
    for (const TMalformedCase& c : MalformedCases)
        listed << QString(c.File) + ".xml";
    listed.sort();
    EXPECT_EQ(MalformedFiles().join('\n').toStdString(), listed.join('\n').toStdString());
}

// The folder's fault-free document loads: every refusal above is due to its one fault.
TEST_F(MalformedLayoutTest, TheFoldersReferenceDocumentLoads) {
    Build();
    TQuorDockControlPanel* d = Engine().GetControlPanelList().at(3);
    ASSERT_TRUE(Manager->LoadFromFile(LayoutsFolder() + "/reference.xml"))
        << Manager->GetLastError().toStdString();
    const QList<TQuorDockControlPanel*> panels = Engine().GetControlPanelList();
    ASSERT_EQ(panels.size(), 4);
    EXPECT_TRUE(panels[0]->IsDocked() && panels[1]->IsDocked() && panels[2]->IsFloat());
    EXPECT_TRUE(d->IsClosed());
    ASSERT_EQ(Windows().size(), 1);
    EXPECT_TRUE(Windows()[0]->IsVisible());
    Manager->ShowDockPanel(d, false);
    EXPECT_TRUE(d->IsDocked() || d->IsFloat());
    ExpectSoundTree();
    EXPECT_GE(MalformedFiles().size(), 40);
}

// The reference arrangement with its floating window stored upside down (Left 350 right of Right 100, no
// size of its own): the window keeps its corner and takes the default size; the rest loads with it.
TEST_F(MalformedLayoutTest, AWindowStoredUpsideDownOpensAtItsCornerWithTheDefaultSize) {
    Build();
    ASSERT_TRUE(Manager->LoadFromFile(LayoutsFolder() + "/window-upside-down.xml"))
        << Manager->GetLastError().toStdString();
    const QList<TQuorDockControlPanel*> panels = Engine().GetControlPanelList();
    ASSERT_EQ(panels.size(), 4);
    EXPECT_TRUE(panels[0]->IsDocked() && panels[1]->IsDocked());
    EXPECT_TRUE(panels[2]->IsFloat());
    ASSERT_EQ(Windows().size(), 1);
    EXPECT_TRUE(Windows()[0]->IsVisible());
    const TRect r = Windows()[0]->GetScreenGeometry();
    EXPECT_EQ(r.TopLeft(), TPoint(350, 100));
    EXPECT_EQ(r.Width(), 250);
    EXPECT_EQ(r.Height(), 350);
    EXPECT_TRUE(panels[2]->isVisible());
    ExpectSoundTree();
}

// Panels without IDs of their own, one deleted and another created since the last save: the new one is
// not given the number a remaining panel holds, so the document the manager writes loads again and comes
// back the same.
TEST_F(LayoutStorageTest, ANewPanelTakesAnIDNoPanelHolds) {
    TQuorDockControlPanel* a = Manager->AddDockPanel("A", LeftDockPanelArea);
    TQuorDockControlPanel* b = Manager->AddDockPanel("B", RightDockPanelArea);
    TQuorDockControlPanel* c = Manager->AddDockPanel("C", BottomDockPanelArea);
    Save();
    EXPECT_EQ(QStringList({a->GetID(), b->GetID(), c->GetID()}), QStringList({"Panel0", "Panel1", "Panel2"}));
    Manager->RemoveDockPanel(a);
    delete a;
    TQuorDockControlPanel* d = Manager->AddDockPanel("D", TopDockPanelArea);
    const QByteArray saved = Save();
    EXPECT_EQ(QStringList({b->GetID(), c->GetID(), d->GetID()}), QStringList({"Panel1", "Panel2", "Panel3"}));
    const QString before = Dump(true);
    ASSERT_TRUE(Load(saved)) << Manager->GetLastError().toStdString();
    EXPECT_EQ(Save(), saved);
    EXPECT_TRUE(b->IsDocked() && c->IsDocked() && d->IsDocked());
    EXPECT_EQ(Dump(false).toStdString(),
              QString(before).remove(QRegularExpression("@[0-9a-f]+")).toStdString());
    ExpectSoundTree();
}

} // namespace
