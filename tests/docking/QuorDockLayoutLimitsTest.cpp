// The limits of a stored layout: a document at each limit loads, one just above it is refused with the limit
// named and the arrangement left as it was. Also the large but sound documents the limits are there for: a
// long chain of splits collapses into one split, many groups side by side all find their place.
#include "QuorDockManagerFixtures.h"

#include "Docking/QuorDockLayoutStorage.h"

#include <QBuffer>
#include <QXmlStreamWriter>

using namespace Quor;
using namespace QuorTest;

namespace {

const QString SplitClass = "TQuorDockSplitLayoutPanel";
const QString TabbedClass = "TQuorDockTabbedLayoutPanel";
const QString CentralID = "CentralPanel-id";

QString LayoutID(int index) {
    return QString("Layout%1").arg(index);
}

// A stored layout with one control panel per group named, written the way the manager writes one.
class TLayoutText {
public:
    struct TLayout {
        QString ID;
        QString Parent;
        QString ClassName;
        QStringList Children;
    };

    QList<TLayout> Layouts;
    // Each window's root split, none of them holding anything.
    int Windows = 0;
    QString CentralParent;

    QByteArray Write() const {
        QByteArray text;
        QXmlStreamWriter writer(&text);
        writer.writeStartDocument();
        writer.writeStartElement("Ostrelo:XMLStorage");
        writer.writeAttribute("Type", "docking_layout");
        writer.writeAttribute("Version", "1.0");
        writer.writeAttribute("xmlns:Ostrelo", "urn:ostrelo:docking");
        writer.writeEmptyElement("Panels");
        writer.writeStartElement("Layouts");
        for (const TLayout& layout : Layouts)
            WriteLayout(writer, layout);
        for (int i = 0; i < Windows; ++i)
            WriteLayout(writer, {WindowRootID(i), QString(), SplitClass, {}});
        writer.writeEndElement();
        writer.writeStartElement("Windows");
        for (int i = 0; i < Windows; ++i) {
            writer.writeStartElement("Window");
            writer.writeAttribute("ClassName", "TQuorDockWindow");
            for (const char* name : {"Left", "Top"})
                writer.writeAttribute(name, "100");
            for (const char* name : {"Right", "Bottom"})
                writer.writeAttribute(name, "300");
            writer.writeAttribute("Visible", "False");
            writer.writeEmptyElement("RootPanel");
            writer.writeAttribute("ID", WindowRootID(i));
            writer.writeEndElement();
        }
        writer.writeEndElement();
        writer.writeEmptyElement("RootPanel");
        writer.writeAttribute("ID", Layouts.first().ID);
        writer.writeEmptyElement("CentralPanel");
        writer.writeAttribute("ID", CentralID);
        writer.writeAttribute("Parent", CentralParent);
        writer.writeEndElement();
        writer.writeEndDocument();
        return text;
    }

private:
    static QString WindowRootID(int index) { return QString("Window%1").arg(index); }
    static void WriteLayout(QXmlStreamWriter& writer, const TLayout& layout) {
        writer.writeStartElement("Panel");
        writer.writeAttribute("ID", layout.ID);
        if (!layout.Parent.isEmpty())
            writer.writeAttribute("Parent", layout.Parent);
        writer.writeAttribute("ClassName", layout.ClassName);
        if (layout.ClassName == SplitClass)
            writer.writeAttribute("Horizontal", "True");
        writer.writeStartElement("Children");
        for (const QString& child : layout.Children) {
            writer.writeEmptyElement("Panel");
            writer.writeAttribute("ID", child);
        }
        writer.writeEndElement();
        writer.writeEndElement();
    }
};

// `depth` splits, each the only child of the one before; the last holds the central panel.
TLayoutText Chain(int depth) {
    TLayoutText text;
    for (int i = 0; i < depth; ++i)
        text.Layouts.append({LayoutID(i),
                             i == 0 ? QString() : LayoutID(i - 1),
                             SplitClass,
                             {i == depth - 1 ? CentralID : LayoutID(i + 1)}});
    text.CentralParent = LayoutID(depth - 1);
    return text;
}

// A root split holding the central panel and `count` - 1 empty groups: `count` layouts in all.
TLayoutText Groups(int count) {
    TLayoutText text;
    text.Layouts.append({LayoutID(0), QString(), SplitClass, {CentralID}});
    for (int i = 1; i < count; ++i) {
        text.Layouts.first().Children.append(LayoutID(i));
        text.Layouts.append({LayoutID(i), LayoutID(0), TabbedClass, {}});
    }
    text.CentralParent = LayoutID(0);
    return text;
}

// The root split with the central panel, and `count` floating windows.
TLayoutText FloatingWindows(int count) {
    TLayoutText text = Groups(1);
    text.Windows = count;
    return text;
}

struct TLimitCase {
    const char* Name;
    TLayoutText (*Document)(int);
    int Size;
    // Empty when the document loads.
    const char* Reason;
};

class LayoutLimitTest : public ManagerTest, public testing::WithParamInterface<TLimitCase> {
protected:
    bool Load(const QByteArray& text) {
        QBuffer buffer;
        buffer.setData(text);
        buffer.open(QIODevice::ReadOnly);
        return Manager->LoadFromStream(buffer);
    }
};

TEST_P(LayoutLimitTest, ADocumentAtALimitLoadsAndOneAboveItIsRefused) {
    TQuorDockControlPanel* a = Manager->AddDockPanel("A", LeftDockPanelArea);
    const QString before = Tree();
    const bool loaded = Load(GetParam().Document(GetParam().Size).Write());
    const QString reason = GetParam().Reason;
    if (reason.isEmpty()) {
        ASSERT_TRUE(loaded) << Manager->GetLastError().toStdString();
        // Nothing of the document holds a panel: the collection leaves the root split with the central
        // panel, and the panel the document does not name is closed.
        EXPECT_EQ(Tree(), "S|(C)");
        EXPECT_TRUE(a->IsClosed());
        EXPECT_TRUE(Windows().isEmpty());
        ExpectSoundTree();
    } else {
        EXPECT_FALSE(loaded);
        EXPECT_EQ(Manager->GetLastError(), reason);
        EXPECT_EQ(Tree(), before);
        EXPECT_EQ(GroupOf(a)->GetParentPanel(), Root());
    }
}

const QByteArray LayoutsReason = QString("%1 layouts, more than the limit of %2")
                                     .arg(MaxDockLayoutPanels + 1)
                                     .arg(MaxDockLayoutPanels)
                                     .toUtf8();
const QByteArray WindowsReason =
    QString("%1 windows, more than the limit of %2").arg(MaxDockWindows + 1).arg(MaxDockWindows).toUtf8();
const QByteArray DepthReason =
    QString("the layouts nest more than %1 deep, the limit").arg(MaxDockNestingDepth).toUtf8();

INSTANTIATE_TEST_SUITE_P(
    Limits, LayoutLimitTest,
    testing::Values(TLimitCase{"LayoutsAtTheLimit", &Groups, MaxDockLayoutPanels, ""},
                    TLimitCase{"LayoutsAbove", &Groups, MaxDockLayoutPanels + 1, LayoutsReason.constData()},
                    TLimitCase{"WindowsAtTheLimit", &FloatingWindows, MaxDockWindows, ""},
                    TLimitCase{"WindowsAbove", &FloatingWindows, MaxDockWindows + 1,
                               WindowsReason.constData()},
                    TLimitCase{"DepthAtTheLimit", &Chain, MaxDockNestingDepth, ""},
                    TLimitCase{"DepthAbove", &Chain, MaxDockNestingDepth + 1, DepthReason.constData()}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
