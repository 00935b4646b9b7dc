// Loading a docking layout into a manager whose panels exist: a chain of 1,000 nested splits (collapsed
// into one by the collection of needless layouts) and a root split holding 10,000 groups side by side. The
// time covers reading, checking, building the tree, collecting and the first layout pass of the site.
// Runs offscreen at scale 1.

#include "Docking/QuorDockingControlPanel.h"
#include "Docking/QuorDockingPanelManager.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QWidget>
#include <QXmlStreamWriter>

#include <memory>

using namespace Quor;

namespace {

const QString SplitClass = QStringLiteral("TQuorDockSplitLayoutPanel");
const QString TabbedClass = QStringLiteral("TQuorDockTabbedLayoutPanel");
const QString CentralID = QStringLiteral("CentralPanel-id");

QString LayoutID(int index) {
    return QStringLiteral("Layout%1").arg(index);
}

QString PanelID(int index) {
    return QStringLiteral("Bench%1").arg(index);
}

// A stored layout written the way the manager writes one.
class TLayoutWriter {
public:
    TLayoutWriter()
        : FWriter(&FText) {
        FWriter.writeStartDocument();
        FWriter.writeStartElement(QStringLiteral("Ostrelo:XMLStorage"));
        FWriter.writeAttribute(QStringLiteral("Type"), QStringLiteral("docking_layout"));
        FWriter.writeAttribute(QStringLiteral("Version"), QStringLiteral("1.0"));
        FWriter.writeAttribute(QStringLiteral("xmlns:Ostrelo"), QStringLiteral("urn:ostrelo:docking"));
    }
    void BeginPanels() { FWriter.writeStartElement(QStringLiteral("Panels")); }
    // A control panel in the group `group`, which is also its owner.
    void Panel(const QString& id, const QString& group) {
        FWriter.writeStartElement(QStringLiteral("Panel"));
        Attributes(id, group);
        FWriter.writeStartElement(QStringLiteral("Info"));
        FWriter.writeAttribute(QStringLiteral("Owner"), group);
        FWriter.writeAttribute(QStringLiteral("Last"), group);
        FWriter.writeEndElement();
        FWriter.writeEndElement();
    }
    void BeginLayouts() {
        FWriter.writeEndElement();
        FWriter.writeStartElement(QStringLiteral("Layouts"));
    }
    void Layout(const QString& id, const QString& parent, const QString& className, bool horizontal,
                const QStringList& children) {
        FWriter.writeStartElement(QStringLiteral("Panel"));
        Attributes(id, parent);
        FWriter.writeAttribute(QStringLiteral("ClassName"), className);
        if (className == SplitClass)
            FWriter.writeAttribute(QStringLiteral("Horizontal"), horizontal ? "True" : "False");
        FWriter.writeStartElement(QStringLiteral("Children"));
        for (const QString& child : children) {
            FWriter.writeStartElement(QStringLiteral("Panel"));
            FWriter.writeAttribute(QStringLiteral("ID"), child);
            FWriter.writeEndElement();
        }
        FWriter.writeEndElement();
        FWriter.writeEndElement();
    }
    QByteArray Finish(const QString& root, const QString& centralParent) {
        FWriter.writeEndElement();
        FWriter.writeEmptyElement(QStringLiteral("Windows"));
        FWriter.writeEmptyElement(QStringLiteral("RootPanel"));
        FWriter.writeAttribute(QStringLiteral("ID"), root);
        FWriter.writeEmptyElement(QStringLiteral("CentralPanel"));
        FWriter.writeAttribute(QStringLiteral("ID"), CentralID);
        FWriter.writeAttribute(QStringLiteral("Parent"), centralParent);
        FWriter.writeEndElement();
        FWriter.writeEndDocument();
        return FText;
    }

private:
    void Attributes(const QString& id, const QString& parent) {
        FWriter.writeAttribute(QStringLiteral("ID"), id);
        FWriter.writeAttribute(QStringLiteral("SizeX"), QStringLiteral("150"));
        FWriter.writeAttribute(QStringLiteral("SizeY"), QStringLiteral("150"));
        if (!parent.isEmpty())
            FWriter.writeAttribute(QStringLiteral("Parent"), parent);
    }

    QByteArray FText;
    QXmlStreamWriter FWriter;
};

// Splits 0 .. depth - 1, each the only child of the one before; the last holds one group and the central
// panel.
QByteArray NestedDocument(int depth) {
    TLayoutWriter writer;
    const QString group = LayoutID(depth);
    writer.BeginPanels();
    writer.Panel(PanelID(0), group);
    writer.BeginLayouts();
    for (int i = 0; i < depth; ++i) {
        const QString parent = i == 0 ? QString() : LayoutID(i - 1);
        const QStringList children =
            i == depth - 1 ? QStringList{group, CentralID} : QStringList{LayoutID(i + 1)};
        writer.Layout(LayoutID(i), parent, SplitClass, i % 2 == 0, children);
    }
    writer.Layout(group, LayoutID(depth - 1), TabbedClass, false, {PanelID(0)});
    return writer.Finish(LayoutID(0), LayoutID(depth - 1));
}

// One root split holding the central panel and `groups` groups of one panel each.
QByteArray SiblingsDocument(int groups) {
    TLayoutWriter writer;
    writer.BeginPanels();
    for (int i = 0; i < groups; ++i)
        writer.Panel(PanelID(i), LayoutID(i + 1));
    writer.BeginLayouts();
    QStringList children{CentralID};
    for (int i = 0; i < groups; ++i)
        children << LayoutID(i + 1);
    writer.Layout(LayoutID(0), QString(), SplitClass, true, children);
    for (int i = 0; i < groups; ++i)
        writer.Layout(LayoutID(i + 1), LayoutID(0), TabbedClass, false, {PanelID(i)});
    return writer.Finish(LayoutID(0), LayoutID(0));
}

// A shown site with a manager and the panels a document names, made before the clock runs.
struct TSite {
    explicit TSite(int panels) {
        Window.resize(1600, 900);
        Window.show();
        Manager = std::make_unique<TQuorDockPanelManager>();
        Manager->SetSiteControl(&Window);
        for (int i = 0; i < panels; ++i) {
            auto* panel = new TQuorDockControlPanel(Manager.get(), PanelID(i));
            panel->SetID(PanelID(i));
        }
    }
    bool Load(const QByteArray& text) {
        QBuffer buffer;
        buffer.setData(text);
        buffer.open(QIODevice::ReadOnly);
        return Manager->LoadFromStream(buffer);
    }

    QWidget Window;
    std::unique_ptr<TQuorDockPanelManager> Manager;
};

// Each iteration loads into a fresh site, as an application does at start-up.
void BM_LoadDockLayout(benchmark::State& state, QByteArray (*document)(int), int size, int panels) {
    const QByteArray text = document(size);
    for (auto _ : state) {
        state.PauseTiming();
        auto site = std::make_unique<TSite>(panels);
        QApplication::processEvents();
        state.ResumeTiming();
        if (!site->Load(text)) {
            state.SkipWithError(site->Manager->GetLastError().toStdString().c_str());
            return;
        }
        state.PauseTiming();
        // The events the load posted are handled first; Qt looks each destroyed widget up among them.
        QApplication::processEvents();
        site.reset();
        state.ResumeTiming();
    }
    state.counters["bytes"] = double(text.size());
}

BENCHMARK_CAPTURE(BM_LoadDockLayout, Nested1000, &NestedDocument, 1000, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_LoadDockLayout, Siblings10000, &SiblingsDocument, 10000, 10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
