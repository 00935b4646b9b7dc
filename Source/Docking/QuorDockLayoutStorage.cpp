#include "Docking/QuorDockLayoutStorage.h"

#include "Docking/QuorDockAutoHideLayoutPanel.h"
#include "Docking/QuorDockAutoHideWindow.h"
#include "Docking/QuorDockControlPanel.h"
#include "Docking/QuorDockLayoutEngine.h"
#include "Docking/QuorDockSplitLayoutPanel.h"
#include "Docking/QuorDockTabbedLayoutPanel.h"
#include "Docking/QuorDockWindow.h"
#include "Docking/QuorDockingConst.h"
#include "Platform/QuorAssert.h"

#include <QHash>
#include <QLocale>
#include <QScopeGuard>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>
#include <memory>
#include <vector>

QUOR_UNIT("Source/Docking/QuorDockingPanelManager");

namespace Quor {

namespace {

const QString SplitClassName = QStringLiteral("TQuorDockSplitLayoutPanel");
const QString AutoHideClassName = QStringLiteral("TQuorDockAutoHideLayoutPanel");
const QString DocumentTabbedClassName = QStringLiteral("TQuorDockDocumentTabbedLayoutPanel");

// A layout document is a few kilobytes and four levels deep; anything far beyond is not one of ours.
constexpr qint64 MaxDocumentBytes = 16 * 1024 * 1024;
constexpr int MaxDocumentDepth = 32;
// Screen coordinates of a stored window, in pixels either way of the origin.
constexpr int MaxScreenCoordinate = 1000000;
// Pixels of a stored window whose rectangle is upside down and that has no size of its own: the size a
// panel floats in when it has no place of its own.
constexpr QSize DefaultWindowSize(250, 350);

// ---------------------------------------------------------------- a small element tree

struct TElement {
    QString Name;
    QXmlStreamAttributes Attributes;
    std::vector<std::unique_ptr<TElement>> Children;

    bool Has(const QString& name) const { return Attributes.hasAttribute(name); }
    QString Value(const QString& name) const { return Attributes.value(name).toString(); }
    const TElement* Child(const QString& name) const {
        for (const auto& child : Children)
            if (child->Name == name)
                return child.get();
        return nullptr;
    }
    // Only children of that name count; anything else in between is ignored.
    std::vector<const TElement*> ChildrenNamed(const QString& name) const {
        std::vector<const TElement*> result;
        for (const auto& child : Children)
            if (child->Name == name)
                result.push_back(child.get());
        return result;
    }
};

// Element names are taken as written (prefix included): the root is recognised by its qualified name and
// the namespace URI is not checked. A DTD is refused outright, so no entity is ever declared or expanded.
std::unique_ptr<TElement> ParseElements(const QByteArray& text, QString& error) {
    QXmlStreamReader reader(text);
    reader.setNamespaceProcessing(false);
    std::unique_ptr<TElement> root;
    std::vector<TElement*> open;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            error = "a document type declaration is not accepted";
            return nullptr;
        case QXmlStreamReader::EntityReference:
            error = "entity references are not accepted";
            return nullptr;
        case QXmlStreamReader::StartElement: {
            if (int(open.size()) >= MaxDocumentDepth) {
                error = "the document is nested too deeply";
                return nullptr;
            }
            auto element = std::make_unique<TElement>();
            element->Name = reader.qualifiedName().toString();
            element->Attributes = reader.attributes();
            TElement* raw = element.get();
            if (open.empty())
                root = std::move(element);
            else
                open.back()->Children.push_back(std::move(element));
            open.push_back(raw);
            break;
        }
        case QXmlStreamReader::EndElement:
            open.pop_back();
            break;
        default:
            break;
        }
    }
    if (reader.hasError() || !root) {
        error = reader.hasError() ? QString("not well-formed XML: %1").arg(reader.errorString())
                                  : QString("the document is empty");
        return nullptr;
    }
    return root;
}

// ---------------------------------------------------------------- numbers in the C locale

bool ReadNumber(const TElement& element, const QString& name, qreal limit, qreal& value, QString& error) {
    bool ok = false;
    value = QLocale::c().toDouble(element.Value(name), &ok);
    if (!ok || !std::isfinite(value) || std::abs(value) > limit) {
        error = QString("%1=\"%2\" of %3 is not a number within %4")
                    .arg(name, element.Value(name), element.Name)
                    .arg(limit);
        return false;
    }
    return true;
}

// Either half of a dock size may be stored alone; the other half is then zero. A window that never had a dock
// size of its own stores the unset size (-1 x -1), so only panels refuse negative sizes.
bool ReadDockSize(const TElement& element, bool panel, std::optional<QSizeF>& size, QString& error) {
    if (!element.Has(DockSizeXAttrXML) && !element.Has(DockSizeYAttrXML))
        return true;
    qreal width = 0;
    qreal height = 0;
    if (element.Has(DockSizeXAttrXML) &&
        !ReadNumber(element, DockSizeXAttrXML, DockPanelMaxSize, width, error))
        return false;
    if (element.Has(DockSizeYAttrXML) &&
        !ReadNumber(element, DockSizeYAttrXML, DockPanelMaxSize, height, error))
        return false;
    if (panel && (width < 0 || height < 0)) {
        error = QString("a negative dock size in %1").arg(element.Name);
        return false;
    }
    size = QSizeF(width, height);
    return true;
}

bool ReadInteger(const TElement& element, const QString& name, int& value, QString& error) {
    bool ok = false;
    value = QLocale::c().toInt(element.Value(name), &ok);
    if (!ok || std::abs(value) > MaxScreenCoordinate) {
        error = QString("%1=\"%2\" of %3 is not an integer within %4")
                    .arg(name, element.Value(name), element.Name)
                    .arg(MaxScreenCoordinate);
        return false;
    }
    return true;
}

QString FormatNumber(qreal value) {
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// ---------------------------------------------------------------- records

bool ReadPanel(const TElement& element, TQuorDockStoredPanel& panel, QString& error) {
    panel.ID = element.Value(IDAttrXML);
    if (panel.ID.isEmpty()) {
        error = QString("a %1 without %2").arg(element.Name, IDAttrXML);
        return false;
    }
    panel.HasParent = element.Has(ParentPanelXML);
    return ReadDockSize(element, true, panel.DockSize, error);
}

bool ReadControlPanels(const TElement& root, TQuorDockLayoutDocument& document, QString& error) {
    const TElement* panels = root.Child(PanelsTagNameXML);
    if (!panels)
        return true;
    for (const TElement* element : panels->ChildrenNamed(PanelTagNameXML)) {
        TQuorDockStoredPanel panel;
        if (!ReadPanel(*element, panel, error))
            return false;
        if (const TElement* info = element->Child(PanelInfoTagNameXML)) {
            panel.Owner = info->Value(OwnerInfoAttrXML);
            panel.Floating = info->Value(FloatingInfoAttrXML);
            panel.Last = info->Value(LastInfoAttrXML);
        }
        document.Panels.append(panel);
    }
    return true;
}

bool ReadLayouts(const TElement& root, TQuorDockLayoutDocument& document, QString& error) {
    const TElement* layouts = root.Child(LayoutPanelsTagNameXML);
    if (!layouts)
        return true;
    for (const TElement* element : layouts->ChildrenNamed(PanelTagNameXML)) {
        TQuorDockStoredLayout layout;
        if (!ReadPanel(*element, layout.Panel, error))
            return false;
        layout.ClassName = element->Value(ClassNameAttrXML);
        // Any value other than the exact truth value reads as False.
        layout.Horizontal = element->Value(HorizontalValueXML) == TrueValueXML;
        if (element->Has(DockAreaAttrXML)) {
            int area = 0;
            if (!ReadInteger(*element, DockAreaAttrXML, area, error))
                return false;
            layout.DockArea = area;
        }
        if (const TElement* children = element->Child(ChildPanelsTagNameXML)) {
            for (const TElement* child : children->ChildrenNamed(PanelTagNameXML)) {
                if (!child->Has(IDAttrXML)) {
                    error = QString("a child of %1 without %2").arg(layout.Panel.ID, IDAttrXML);
                    return false;
                }
                layout.Children.append(child->Value(IDAttrXML));
            }
        }
        document.Layouts.append(layout);
    }
    return true;
}

bool ReadWindow(const TElement& element, TQuorDockStoredWindow& window, QString& error) {
    window.ClassName = element.Value(ClassNameAttrXML);
    if (!ReadDockSize(element, false, window.DockSize, error))
        return false;
    int rect[4] = {};
    const QString names[4] = {LeftAttrXML, TopAttrXML, RightAttrXML, BottomAttrXML};
    for (int i = 0; i < 4; ++i)
        if (!ReadInteger(element, names[i], rect[i], error))
            return false;
    window.ScreenRect = TRect(rect[0], rect[1], rect[2], rect[3]);
    // An upside-down rectangle (a hand-edited file, a screen set-up that changed) keeps its top-left corner
    // and takes the window's own size, or the default size of a floating window: refusing the whole
    // document would lose the arrangement of every other panel.
    const QSizeF own = window.DockSize.value_or(QSizeF());
    const auto sideOr = [](qreal stored, int fallback) {
        return stored >= 1 ? int(std::lround(std::min<qreal>(stored, MaxScreenCoordinate))) : fallback;
    };
    TRect& r = window.ScreenRect;
    if (r.Right < r.Left)
        r.Right = r.Left + sideOr(own.width(), DefaultWindowSize.width());
    if (r.Bottom < r.Top)
        r.Bottom = r.Top + sideOr(own.height(), DefaultWindowSize.height());
    window.Visible = element.Value(VisibleValueXML) == TrueValueXML;
    const TElement* root = element.Child(RootPanelTagNameXML);
    if (!root || !root->Has(IDAttrXML)) {
        error = "a window without its root panel";
        return false;
    }
    window.RootID = root->Value(IDAttrXML);
    return true;
}

bool ReadWindows(const TElement& root, TQuorDockLayoutDocument& document, QString& error) {
    const TElement* windows = root.Child(WindowsTagNameXML);
    if (!windows)
        return true;
    for (const TElement* element : windows->ChildrenNamed(WindowTagNameXML)) {
        TQuorDockStoredWindow window;
        if (!ReadWindow(*element, window, error))
            return false;
        document.Windows.append(window);
    }
    return true;
}

bool ReadRoots(const TElement& root, TQuorDockLayoutDocument& document, QString& error) {
    if (const TElement* main = root.Child(RootPanelTagNameXML)) {
        if (!main->Has(IDAttrXML)) {
            error = QString("%1 without %2").arg(RootPanelTagNameXML, IDAttrXML);
            return false;
        }
        document.RootID = main->Value(IDAttrXML);
    }
    if (const TElement* central = root.Child(CentralPanelTagNameXML)) {
        TQuorDockStoredPanel panel;
        if (!ReadPanel(*central, panel, error))
            return false;
        document.Central = panel;
    }
    return true;
}

// ---------------------------------------------------------------- checking

enum class TStoredKind { Control, Central, Split, Document, Tabbed, AutoHide };

TStoredKind KindOfClass(const QString& className) {
    if (className == SplitClassName)
        return TStoredKind::Split;
    if (className == DocumentLayoutClassName)
        return TStoredKind::Document;
    if (className == AutoHideClassName)
        return TStoredKind::AutoHide;
    return TStoredKind::Tabbed;
}

bool IsLayoutClassName(const QString& className) {
    return className == SplitClassName || className == TabbedLayoutClassName ||
           className == AutoHideClassName || className == DocumentLayoutClassName ||
           className == DocumentTabbedClassName;
}

// What each kind of layout may hold; the engine's layouts assert the same rules.
bool MayHold(TStoredKind parent, TStoredKind child) {
    switch (parent) {
    case TStoredKind::Split:
        return child == TStoredKind::Split || child == TStoredKind::Tabbed ||
               child == TStoredKind::Document || child == TStoredKind::Central;
    case TStoredKind::Document:
    case TStoredKind::AutoHide:
        return child == TStoredKind::Tabbed;
    case TStoredKind::Tabbed:
        return child == TStoredKind::Control;
    default:
        return false;
    }
}

class TDocumentChecker {
public:
    TDocumentChecker(const TQuorDockLayoutDocument& document, const TQuorDockLayoutEngine& source)
        : FDocument(document)
        , FSource(source)
        , FSourcePanels(source.GetControlPanelsByID()) {}

    bool Check(QString& error) {
        const bool ok = CheckLimits() && CheckPanels() && CheckLayouts() && CheckWindows() &&
                        CheckChildren() && CheckRoots() && CheckOwners() && CheckTrees();
        error = FError;
        return ok;
    }

private:
    bool Fail(const QString& text) {
        FError = text;
        return false;
    }

    bool CheckLimits() {
        if (FDocument.Layouts.size() > MaxDockLayoutPanels)
            return Fail(QString("%1 layouts, more than the limit of %2")
                            .arg(FDocument.Layouts.size())
                            .arg(MaxDockLayoutPanels));
        if (FDocument.Windows.size() > MaxDockWindows)
            return Fail(QString("%1 windows, more than the limit of %2")
                            .arg(FDocument.Windows.size())
                            .arg(MaxDockWindows));
        return true;
    }

    bool Enter(const TQuorDockStoredPanel& panel, TStoredKind kind) {
        if (FKinds.contains(panel.ID))
            return Fail(QString("the ID %1 is used twice").arg(panel.ID));
        FKinds.insert(panel.ID, kind);
        FHasParent.insert(panel.ID, panel.HasParent);
        return true;
    }

    bool CheckPanels() {
        for (const TQuorDockStoredPanel& panel : FDocument.Panels) {
            TQuorDockPanelBase* found = FSourcePanels.value(panel.ID);
            if (!qobject_cast<TQuorDockControlPanel*>(found))
                return Fail(QString("no control panel has the ID %1").arg(panel.ID));
            if (!Enter(panel, TStoredKind::Control))
                return false;
        }
        if (!FDocument.Central)
            return Fail(QString("the document has no %1").arg(CentralPanelTagNameXML));
        const TQuorDockStoredPanel& central = *FDocument.Central;
        if (!FSource.GetCentralPanel() || FSourcePanels.value(central.ID) != FSource.GetCentralPanel())
            return Fail(QString("the central panel is not %1").arg(central.ID));
        return Enter(central, TStoredKind::Central);
    }

    bool CheckLayouts() {
        QSet<int> sides;
        for (const TQuorDockStoredLayout& layout : FDocument.Layouts) {
            if (!IsLayoutClassName(layout.ClassName))
                return Fail(QString("%1 is not a layout class").arg(layout.ClassName));
            const TStoredKind kind = KindOfClass(layout.ClassName);
            if (!Enter(layout.Panel, kind))
                return false;
            if (kind != TStoredKind::AutoHide)
                continue;
            if (!layout.DockArea)
                return Fail(QString("the auto-hide layout %1 has no side").arg(layout.Panel.ID));
            if (*layout.DockArea < 0 || *layout.DockArea >= DockAreaCount)
                return Fail(QString("the auto-hide layout %1 has side %2, not 0 to %3")
                                .arg(layout.Panel.ID)
                                .arg(*layout.DockArea)
                                .arg(DockAreaCount - 1));
            if (sides.contains(*layout.DockArea))
                return Fail(QString("two auto-hide layouts for side %1").arg(*layout.DockArea));
            sides.insert(*layout.DockArea);
            FRoots.insert(layout.Panel.ID);
        }
        return true;
    }

    bool CheckWindows() {
        for (const TQuorDockStoredWindow& window : FDocument.Windows) {
            if (window.ClassName != DockWindowClassName)
                return Fail(QString("%1 is not a window class").arg(window.ClassName));
            const TStoredKind kind = FKinds.value(window.RootID, TStoredKind::Control);
            if (!FKinds.contains(window.RootID) ||
                (kind != TStoredKind::Split && kind != TStoredKind::Document))
                return Fail(
                    QString("the window root %1 is not a split or document layout").arg(window.RootID));
            if (FRoots.contains(window.RootID))
                return Fail(QString("%1 is the root of two windows").arg(window.RootID));
            FRoots.insert(window.RootID);
        }
        return true;
    }

    // Every child is known, of a kind its parent may hold, and listed once; the Parent attribute agrees.
    bool CheckChildren() {
        for (const TQuorDockStoredLayout& layout : FDocument.Layouts) {
            const TStoredKind kind = FKinds.value(layout.Panel.ID);
            for (const QString& child : layout.Children) {
                if (!FKinds.contains(child))
                    return Fail(QString("the child %1 of %2 is unknown").arg(child, layout.Panel.ID));
                if (!MayHold(kind, FKinds.value(child)))
                    return Fail(QString("%1 may not hold %2").arg(layout.Panel.ID, child));
                if (FParents.contains(child))
                    return Fail(QString("%1 is listed under two parents").arg(child));
                FParents.insert(child, layout.Panel.ID);
            }
        }
        for (auto it = FHasParent.cbegin(); it != FHasParent.cend(); ++it)
            if (it.value() != FParents.contains(it.key()))
                return Fail(QString("the Parent of %1 disagrees with the children lists").arg(it.key()));
        return true;
    }

    bool CheckRoots() {
        if (!FDocument.RootID)
            return Fail(QString("the document has no %1").arg(RootPanelTagNameXML));
        const QString& root = *FDocument.RootID;
        if (!FKinds.contains(root) || FKinds.value(root) != TStoredKind::Split)
            return Fail(QString("the root %1 is not a split layout").arg(root));
        if (FRoots.contains(root))
            return Fail(QString("the root %1 is also the root of a window").arg(root));
        FRoots.insert(root);
        for (const QString& id : FRoots)
            if (FParents.contains(id))
                return Fail(QString("the root %1 has a parent").arg(id));
        return true;
    }

    // An owner is a group the panel can be put back into.
    bool CheckOwners() {
        for (const TQuorDockStoredPanel& panel : FDocument.Panels)
            for (const QString& owner : {panel.Owner, panel.Floating, panel.Last})
                if (!owner.isEmpty() && FKinds.value(owner, TStoredKind::Control) != TStoredKind::Tabbed)
                    return Fail(QString("the owner %1 of %2 is not a tabbed layout").arg(owner, panel.ID));
        return true;
    }

    // Where a panel lies: the top of its tree and how many layouts deep (the top layout counting one).
    struct TPlace {
        QString Top;
        int Depth = 0;
    };

    // Places the panel and every panel on its way up that is not placed yet, so each panel is walked over
    // once however deep the trees are. False for a walk that comes back to itself.
    bool Place(const QString& id, QHash<QString, TPlace>& places) {
        QStringList path;
        QSet<QString> onPath;
        QString current = id;
        while (!places.contains(current) && FParents.contains(current)) {
            if (onPath.contains(current))
                return Fail(QString("%1 lies in a cycle of children").arg(id));
            onPath.insert(current);
            path.append(current);
            current = FParents.value(current);
        }
        if (!places.contains(current))
            places.insert(current, {current, IsLayout(current) ? 1 : 0});
        TPlace place = places.value(current);
        for (qsizetype i = path.size() - 1; i >= 0; --i) {
            place.Depth += IsLayout(path[i]) ? 1 : 0;
            if (place.Depth > MaxDockNestingDepth)
                return Fail(
                    QString("the layouts nest more than %1 deep, the limit").arg(MaxDockNestingDepth));
            places.insert(path[i], place);
        }
        return true;
    }

    bool IsLayout(const QString& id) const {
        const TStoredKind kind = FKinds.value(id);
        return kind != TStoredKind::Control && kind != TStoredKind::Central;
    }

    // Walking up from any layout or placed panel ends at a root; only a closed control panel stands alone.
    // (A group a closed panel remembers stays in its tree, empty, so showing the panel puts it back there.)
    // The central panel ends at the main root. No tree nests deeper than the limit. In document order
    // (panels, the central panel, layouts), so that a document with a fault is always refused for the same
    // reason; each walk stops where an earlier one placed the panel, so the check is linear.
    bool CheckTrees() {
        QStringList ids;
        for (const TQuorDockStoredPanel& panel : FDocument.Panels)
            ids << panel.ID;
        if (FDocument.Central)
            ids << FDocument.Central->ID;
        for (const TQuorDockStoredLayout& layout : FDocument.Layouts)
            ids << layout.Panel.ID;
        QHash<QString, TPlace> places;
        places.reserve(FKinds.size());
        for (const QString& id : ids) {
            const TStoredKind kind = FKinds.value(id);
            if (!Place(id, places))
                return false;
            const QString top = places.value(id).Top;
            const bool closed = kind == TStoredKind::Control && top == id;
            if (!closed && !FRoots.contains(top))
                return Fail(QString("%1 lies outside every tree").arg(id));
            if (kind == TStoredKind::Central && top != *FDocument.RootID)
                return Fail("the central panel is not in the main tree");
        }
        return true;
    }

    const TQuorDockLayoutDocument& FDocument;
    const TQuorDockLayoutEngine& FSource;
    const QHash<QString, TQuorDockPanelBase*> FSourcePanels;
    QHash<QString, TStoredKind> FKinds;
    QHash<QString, bool> FHasParent;
    QHash<QString, QString> FParents;
    QSet<QString> FRoots;
    QString FError;
};

// ---------------------------------------------------------------- writing

void WritePanelAttributes(QXmlStreamWriter& writer, const TQuorDockPanelBase* panel) {
    writer.writeAttribute(IDAttrXML, panel->GetID());
    writer.writeAttribute(DockSizeXAttrXML, FormatNumber(panel->GetDockSize().width()));
    writer.writeAttribute(DockSizeYAttrXML, FormatNumber(panel->GetDockSize().height()));
    if (const TQuorDockPanelBase* parent = panel->GetParentPanel())
        writer.writeAttribute(ParentPanelXML, parent->GetID());
}

void WriteOwner(QXmlStreamWriter& writer, const QString& name, const TQuorDockPanelBase* owner) {
    if (owner)
        writer.writeAttribute(name, owner->GetID());
}

void WriteControlPanels(QXmlStreamWriter& writer, const TQuorDockLayoutEngine& engine) {
    writer.writeStartElement(PanelsTagNameXML);
    for (TQuorDockControlPanel* panel : engine.GetControlPanelList()) {
        if (!panel)
            continue;
        writer.writeStartElement(PanelTagNameXML);
        WritePanelAttributes(writer, panel);
        writer.writeStartElement(PanelInfoTagNameXML);
        const PQuorDockControlPanelInfo info = panel->GetInfo();
        WriteOwner(writer, OwnerInfoAttrXML, info->DockingOwner);
        WriteOwner(writer, FloatingInfoAttrXML, info->FloatingOwner);
        WriteOwner(writer, LastInfoAttrXML, info->LastOwner);
        writer.writeEndElement();
        writer.writeEndElement();
    }
    writer.writeEndElement();
}

void WriteLayouts(QXmlStreamWriter& writer, const TQuorDockLayoutEngine& engine) {
    writer.writeStartElement(LayoutPanelsTagNameXML);
    for (TQuorDockPanelBase* panel : engine.GetLayoutPanelList()) {
        auto* layout = qobject_cast<TQuorDockLayoutPanel*>(panel);
        if (!layout)
            continue;
        writer.writeStartElement(PanelTagNameXML);
        WritePanelAttributes(writer, layout);
        writer.writeAttribute(ClassNameAttrXML, layout->GetClassName());
        if (auto* split = qobject_cast<TQuorDockSplitLayoutPanel*>(layout))
            writer.writeAttribute(HorizontalValueXML, split->GetHorizontal() ? TrueValueXML : FalseValueXML);
        else if (auto* autoHide = qobject_cast<TQuorDockAutoHideLayoutPanel*>(layout))
            writer.writeAttribute(DockAreaAttrXML, QString::number(int(autoHide->GetDockArea())));
        writer.writeStartElement(ChildPanelsTagNameXML);
        for (const TQuorDockPanelBase* child : layout->Children()) {
            writer.writeStartElement(PanelTagNameXML);
            writer.writeAttribute(IDAttrXML, child->GetID());
            writer.writeEndElement();
        }
        writer.writeEndElement();
        writer.writeEndElement();
    }
    writer.writeEndElement();
}

void WriteWindows(QXmlStreamWriter& writer, const TQuorDockLayoutEngine& engine) {
    writer.writeStartElement(WindowsTagNameXML);
    for (TQuorDockCustomWindow* custom : engine.GetWindowList()) {
        auto* window = dynamic_cast<TQuorDockWindow*>(custom);
        if (!window || !window->GetLayoutPanel())
            continue;
        writer.writeStartElement(WindowTagNameXML);
        writer.writeAttribute(ClassNameAttrXML, DockWindowClassName);
        writer.writeAttribute(DockSizeXAttrXML, QString::number(Round(window->GetDockSize().width())));
        writer.writeAttribute(DockSizeYAttrXML, QString::number(Round(window->GetDockSize().height())));
        const TRect rect = window->GetScreenGeometry();
        writer.writeAttribute(TopAttrXML, QString::number(rect.Top));
        writer.writeAttribute(BottomAttrXML, QString::number(rect.Bottom));
        writer.writeAttribute(LeftAttrXML, QString::number(rect.Left));
        writer.writeAttribute(RightAttrXML, QString::number(rect.Right));
        writer.writeAttribute(VisibleValueXML, window->IsVisible() ? TrueValueXML : FalseValueXML);
        writer.writeStartElement(RootPanelTagNameXML);
        writer.writeAttribute(IDAttrXML, window->GetLayoutPanel()->GetID());
        writer.writeEndElement();
        writer.writeEndElement();
    }
    writer.writeEndElement();
}

} // namespace

// ---------------------------------------------------------------- public entry points

std::optional<TQuorDockLayoutDocument> ReadDockLayoutDocument(const QByteArray& text, QString& error) {
    if (text.size() > MaxDocumentBytes) {
        error = "the document is too large";
        return std::nullopt;
    }
    const std::unique_ptr<TElement> root = ParseElements(text, error);
    if (!root)
        return std::nullopt;
    if (root->Name != DockLayoutRootElement || root->Value("Type") != DockLayoutType ||
        root->Value("Version") != DockLayoutVersion) {
        error = "not a docking layout of this version";
        return std::nullopt;
    }
    TQuorDockLayoutDocument document;
    if (!ReadControlPanels(*root, document, error) || !ReadLayouts(*root, document, error) ||
        !ReadWindows(*root, document, error) || !ReadRoots(*root, document, error))
        return std::nullopt;
    return document;
}

bool CheckDockLayoutDocument(const TQuorDockLayoutDocument& document, const TQuorDockLayoutEngine& source,
                             QString& error) {
    return TDocumentChecker(document, source).Check(error);
}

void WriteDockLayoutDocument(QXmlStreamWriter& writer, const TQuorDockLayoutEngine& engine) {
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    // The prefix is written as part of the name and declared after Type and Version, so the attributes keep
    // the documented order.
    writer.writeStartElement(DockLayoutRootElement);
    writer.writeAttribute("Type", DockLayoutType);
    writer.writeAttribute("Version", DockLayoutVersion);
    writer.writeAttribute("xmlns:Ostrelo", DockLayoutNamespace);
    engine.SaveLayoutToXML(writer);
    writer.writeEndElement();
    writer.writeEndDocument();
}

// ---------------------------------------------------------------- the engine's side

void TQuorDockLayoutEngine::SaveLayoutToXML(QXmlStreamWriter& writer) const {
    WriteControlPanels(writer, *this);
    WriteLayouts(writer, *this);
    WriteWindows(writer, *this);
    writer.writeStartElement(RootPanelTagNameXML);
    writer.writeAttribute(IDAttrXML, FRootSplitPanel ? FRootSplitPanel->GetID() : QString());
    writer.writeEndElement();
    writer.writeStartElement(CentralPanelTagNameXML);
    if (FCentralPanel) {
        writer.writeAttribute(IDAttrXML, FCentralPanel->GetID());
        if (const TQuorDockPanelBase* parent = FCentralPanel->GetParentPanel())
            writer.writeAttribute(ParentPanelXML, parent->GetID());
    }
    writer.writeEndElement();
}

namespace {

// The layouts the collection would destroy at once: groups that hold nothing and that no panel keeps as its
// docking or floating owner, and the splits inside a tree that they leave empty. They are not built at all: a
// widget made and destroyed before the event loop runs costs Qt a search of its whole event queue.
QSet<QString> NeedlessLayouts(const TQuorDockLayoutDocument& document) {
    QSet<QString> kept;
    for (const TQuorDockStoredPanel& panel : document.Panels) {
        kept.insert(panel.Owner);
        kept.insert(panel.Floating);
    }
    QHash<QString, QString> parents;
    QHash<QString, const TQuorDockStoredLayout*> layouts;
    QHash<QString, qsizetype> remaining;
    QStringList work;
    for (const TQuorDockStoredLayout& layout : document.Layouts) {
        layouts.insert(layout.Panel.ID, &layout);
        remaining.insert(layout.Panel.ID, layout.Children.size());
        for (const QString& child : layout.Children)
            parents.insert(child, layout.Panel.ID);
        const bool group =
            layout.ClassName == TabbedLayoutClassName || layout.ClassName == DocumentTabbedClassName;
        if (group && layout.Children.isEmpty() && !kept.contains(layout.Panel.ID))
            work.append(layout.Panel.ID);
    }
    QSet<QString> needless;
    while (!work.isEmpty()) {
        const QString id = work.takeLast();
        needless.insert(id);
        const QString parent = parents.value(id);
        if (parent.isEmpty() || --remaining[parent] != 0)
            continue;
        if (layouts.value(parent)->ClassName == SplitClassName && parents.contains(parent))
            work.append(parent);
    }
    return needless;
}

// Without a parent the panel leaves its present one: a control panel becomes closed, a layout stays the root
// of the window it was given.
void LoadPanelFromXML(TQuorDockPanelBase* panel, const TQuorDockStoredPanel& stored) {
    if (stored.DockSize)
        panel->SetDockSize(*stored.DockSize);
    if (!stored.HasParent)
        panel->SetParentPanel(nullptr);
}

} // namespace

// Builds the document into this new engine. Nothing is touched unless the whole document passes the checks,
// so a refused document leaves the source engine's arrangement exactly as it was.
bool TQuorDockLayoutEngine::LoadLayoutFromXML(const TQuorDockLayoutDocument& document,
                                              const TQuorDockLayoutEngine& source, QString& error) {
    if (!CheckDockLayoutDocument(document, source, error))
        return false;
    ReleaseData(false);
    // The tree is built without the notifications of each insertion; they go out once it is complete.
    FLoading = true;
    auto loading = qScopeGuard([this] { FLoading = false; });
    QHash<QString, TQuorDockPanelBase*> panels;
    const QHash<QString, TQuorDockPanelBase*> sourcePanels = source.GetControlPanelsByID();
    for (const TQuorDockStoredPanel& stored : document.Panels) {
        auto* panel = qobject_cast<TQuorDockControlPanel*>(sourcePanels.value(stored.ID));
        panels.insert(stored.ID, panel);
        AddLoadedControlPanel(panel);
    }
    FCentralPanel = source.GetCentralPanel();
    FCentralPanel->SetLayoutEngine(this);
    panels.insert(document.Central->ID, FCentralPanel);
    const QSet<QString> needless = NeedlessLayouts(document);
    for (const TQuorDockStoredLayout& stored : document.Layouts) {
        if (needless.contains(stored.Panel.ID))
            continue;
        TQuorDockPanelBase* layout = CreatePanelByClassName(stored.ClassName);
        layout->SetID(stored.Panel.ID);
        panels.insert(stored.Panel.ID, layout);
    }
    std::vector<std::pair<TQuorDockWindow*, const TQuorDockStoredWindow*>> windows;
    for (const TQuorDockStoredWindow& stored : document.Windows) {
        auto* window = new TQuorDockWindow(this);
        window->UpdateStyle();
        if (stored.DockSize)
            window->SetDockSize(*stored.DockSize);
        window->SetLayoutPanel(static_cast<TQuorDockLayoutPanel*>(panels.value(stored.RootID)));
        windows.emplace_back(window, &stored);
    }
    // No owner of the old engine survives: each panel remembers only what the document names.
    for (const TQuorDockStoredPanel& stored : document.Panels) {
        auto* panel = static_cast<TQuorDockControlPanel*>(panels.value(stored.ID));
        LoadPanelFromXML(panel, stored);
        PQuorDockControlPanelInfo info = panel->GetInfo();
        info->Clear();
        info->DockingOwner = panels.value(stored.Owner);
        info->FloatingOwner = panels.value(stored.Floating);
        info->LastOwner = panels.value(stored.Last);
    }
    for (const TQuorDockStoredLayout& stored : document.Layouts) {
        auto* layout = static_cast<TQuorDockLayoutPanel*>(panels.value(stored.Panel.ID));
        if (!layout)
            continue;
        LoadPanelFromXML(layout, stored.Panel);
        if (auto* split = qobject_cast<TQuorDockSplitLayoutPanel*>(layout))
            split->SetHorizontal(stored.Horizontal);
        else if (IsLayoutPanelSupported(layout, TQuorDockLayoutPanel::AutoHide))
            CreateAutoHideWindow(DockAreas[*stored.DockArea], layout);
        for (const QString& child : stored.Children)
            if (TQuorDockPanelBase* panel = panels.value(child))
                panel->SetParentPanel(layout);
        // A group that holds nothing is kept only because a panel remembers it.
        if (auto* tabbed = qobject_cast<TQuorDockTabbedLayoutPanel*>(layout);
            tabbed && tabbed->GetChildCount() == 0)
            tabbed->SetPreserved(true);
    }
    // Needless layouts go while the new trees are still apart from the site and the windows are hidden:
    // nothing that goes was ever shown.
    DeleteEmptyLayouts();
    loading.dismiss();
    FLoading = false;
    NotifyLoadedTrees();
    // Laid out once while still hidden, the tree joins the site with its widgets in place: placing and
    // showing them one by one in a shown window costs Qt a queue of events per widget.
    FRootSplitPanel = static_cast<TQuorDockSplitLayoutPanel*>(panels.value(*document.RootID));
    UpdateGeometry();
    SetRootPanel(FRootSplitPanel);
    LoadPanelFromXML(FCentralPanel, *document.Central);
    for (const auto& [window, stored] : windows) {
        if (stored->Visible)
            window->ShowOnScreen(stored->ScreenRect);
        else
            window->SetScreenGeometry(stored->ScreenRect);
    }
    SetLayoutDirty();
    return true;
}

} // namespace Quor
