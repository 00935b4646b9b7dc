// Real Qt widgets embedded in the primitive tree: painted in the primitive's layer and clip, fed events
// by the host, invalidating only their own area.
#include "QuorPrimitiveFixtures.h"

#include "Base/QuorScrolling.h"
#include "Platform/QuorServiceDoubles.h"

#include "QuorImageProbe.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>

#include <gtest/gtest.h>

using namespace Quor;
using namespace QuorTest;

namespace {

// Opaque ARGB values, compared directly with pixels read from grabbed images.
constexpr TAlphaColor White = 0xFFFFFFFF;
constexpr TAlphaColor Red = 0xFFFF0000;

// A scrollable probe: records its scroll events.
class TScrollProbe : public TQuorScrollableGraphicPrimitive {
public:
    using TQuorScrollableGraphicPrimitive::TQuorScrollableGraphicPrimitive;
    // Every x passed to ScrollXEvent, in order, so a test can tell that exactly one scroll
    // happened and at which position.
    QList<int> ScrolledX;
    void ScrollXEvent(int x) override {
        ScrolledX.append(x);
        // Forwarding to the base class lets the scroll still take effect after it is recorded.
        TQuorScrollableGraphicPrimitive::ScrollXEvent(x);
    }
};

// Records the keys a widget receives.
class TKeyRecorder : public QObject {
public:
    QList<int> Keys;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress)
            Keys.append(static_cast<QKeyEvent*>(event)->key());
        // Returning false only observes the key, so the widget still handles it.
        return false;
    }
};

// Records where mouse presses land; `Name` tells a widget from its child.
class TPressRecorder : public QWidget {
public:
    TPressRecorder(QString name, QStringList* log, QWidget* parent = nullptr)
        : QWidget(parent)
        , Name(std::move(name))
        , Log(log) {}

protected:
    void mousePressEvent(QMouseEvent* event) override {
        // Positions come from the event relative to the receiving widget in logical units, logged
        // as Name(x,y).
        Log->append(QString("%1(%2,%3)").arg(Name).arg(event->position().x()).arg(event->position().y()));
    }

private:
    QString Name;
    QStringList* Log;
};

// Each test starts with a shown 300x200 window holding a counting host, whose white root probe
// writes its events to Log.
class EmbedTest : public testing::Test {
protected:
    void SetUp() override {
        Window.resize(300, 200);
        Host = new TCountingHost;
        Host->setParent(&Window);
        Host->setGeometry(0, 0, 300, 200);
        // The window is shown and made active so the host can take keyboard focus and receive key
        // events.
        Window.show();
        QApplication::setActiveWindow(&Window);
        // Primitive coordinates are in pixels and Qt coordinates are logical; Scale converts
        // between them, as Click does.
        Scale = Host->devicePixelRatioF();
        auto root = std::make_unique<TProbePrimitive>(Host, "Root", White, &Log);
        Root = root.get();
        // The host takes ownership of the root, and Root keeps only a raw pointer for the tests.
        Host->SetRoot(std::move(root));
    }

    // Builds a scroller that fills Root with a view four times its size in each direction, so a
    // horizontal bar is needed. UpdateScrollBars runs before returning so the bars exist when the
    // test looks them up.
    TScrollProbe* AddScroller() {
        auto* scroller = new TScrollProbe(Root);
        scroller->SetRect(TRect(0, 0, Root->GetWidth(), Root->GetHeight()));
        scroller->SetOverflow(TQuorScrollableGraphicPrimitive::TScrollOverflow::gsoVisible);
        scroller->SetViewSize(TSize(Root->GetWidth() * 4, Root->GetHeight() * 4));
        scroller->UpdateScrollBars();
        return scroller;
    }

    QLineEdit* AddEdit(TQuorEmbedGraphicPrimitive** primitive, TQuorGraphicPrimitive* parent) {
        auto* embed = new TQuorEmbedGraphicPrimitive(parent);
        // Places the edit at (10,10) with a logical size of 150x30, converted to pixels by Scale.
        embed->SetRect(TRect(TPoint(10, 10), int(150 * Scale), int(30 * Scale)));
        auto edit = std::make_unique<QLineEdit>();
        QLineEdit* raw = edit.get();
        // The embed primitive takes over the widget; the raw pointer is kept so the test can still
        // inspect the edit.
        embed->SetWidget(std::move(edit));
        *primitive = embed;
        return raw;
    }

    void Click(const TPoint& site) {
        // Converts a site point in host pixels to logical coordinates. For example, pixel 5 at
        // scale 2 becomes 2.5.
        const QPointF logical(site.X / Scale, site.Y / Scale);
        // The mouse service double is kept in step with the events: the position is set first, and
        // the left button is down only while the press is sent.
        Services.Mouse().SetMousePos(Host->mapToGlobal(logical));
        Services.Mouse().SetLeftButtonDown(true);
        // A move comes before the press so the host sees the pointer at the site before the button
        // goes down.
        SendMouse(Host, QEvent::MouseMove, logical, Qt::NoButton, Qt::NoButton);
        SendMouse(Host, QEvent::MouseButtonPress, logical, Qt::LeftButton, Qt::LeftButton);
        Services.Mouse().SetLeftButtonDown(false);
        SendMouse(Host, QEvent::MouseButtonRelease, logical, Qt::LeftButton, Qt::NoButton);
    }

    void Type(int qtKey, const QString& text = {}) {
        // Only a press is sent, straight to the host; the host routes it to the focused primitive.
        QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
        QApplication::sendEvent(Host, &press);
    }

    TQuorScopedServices Services;
    QStringList Log;
    QWidget Window;
    TCountingHost* Host = nullptr;
    TProbePrimitive* Root = nullptr;
    qreal Scale = 1;
};

} // namespace

TEST_F(EmbedTest, ClickOnTheScrollBarArrowScrollsThePrimitive) {
    TScrollProbe* scroller = AddScroller();
    QScrollBar* bar = scroller->ScrollHor();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(scroller->ScrollHorGP()->GetVisibility());
    // The bar's rectangle in host site pixels, used to aim clicks and read pixels.
    const TRect barRect = scroller->ScrollHorGP()->TranslateToSiteRect(scroller->ScrollHorGP()->GetRect());
    // The add-line arrow sits at the bar's right end in every style this suite runs with.
    Click(TPoint(barRect.Right - 3, barRect.Top + barRect.Height() / 2));
    // One click on the arrow moves the bar by a single step. The scroller and its ScrollXEvent
    // follow with exactly that value.
    EXPECT_EQ(bar->value(), bar->singleStep());
    EXPECT_EQ(scroller->ScrollX(), bar->value());
    EXPECT_EQ(scroller->ScrolledX, QList<int>({bar->value()}));
}

TEST_F(EmbedTest, AHigherPrimitiveOverTheBarWinsThePixelAndTheHit) {
    TScrollProbe* scroller = AddScroller();
    const TRect barRect = scroller->ScrollHorGP()->TranslateToSiteRect(scroller->ScrollHorGP()->GetRect());
    auto* cover = new TProbePrimitive(Root, "Cover", Red, &Log);
    // The cover spans 20 to 40 pixels from the bar's left edge, so x = Left + 30 is under it and x
    // = Left + 60 is not.
    cover->SetRect(TRect(barRect.Left + 20, barRect.Top - 5, barRect.Left + 40, barRect.Bottom));
    cover->SetZIndex(10);
    const QImage image = Host->grab().toImage();
    // The file name carries the scale times ten, for example x20 at scale 2.
    SavePicture(image, QString("embedded-scrollbar-x%1.png").arg(int(Scale * 10)));
    EXPECT_EQ(image.pixel(barRect.Left + 30, barRect.Top + barRect.Height() / 2), Red);
    EXPECT_EQ(Host->HitTestGP(TPoint(barRect.Left + 30, barRect.Top + 2)), cover);
    EXPECT_EQ(Host->HitTestGP(TPoint(barRect.Left + 60, barRect.Top + 2)), scroller->ScrollHorGP());
    // The bar itself is painted: its pixels are not the white background.
    int painted = 0;
    // Samples the middle row between past the cover and 20 pixels short of the right end, away
    // from the cover's red.
    for (int x = barRect.Left + 50; x < barRect.Right - 20; ++x)
        painted += image.pixel(x, barRect.Top + barRect.Height() / 2) != White ? 1 : 0;
    EXPECT_GT(painted, 0);
}

TEST_F(EmbedTest, TypedTextReachesTheEmbeddedEditAndEscapeContinuesToTheParent) {
    // The comma expression requests focus and then checks it, so the test stops if the window
    // cannot take focus.
    ASSERT_TRUE((Host->setFocus(), Host->hasFocus()));
    TQuorEmbedGraphicPrimitive* embed = nullptr;
    QLineEdit* edit = AddEdit(&embed, Root);
    TKeyRecorder recorder;
    edit->installEventFilter(&recorder);
    Host->SetFocusGP(embed, 0);
    Type(Qt::Key_H, "h");
    Type(Qt::Key_I, "i");
    // Both keys went through the host to the edit, which now holds the focus inside the primitive.
    EXPECT_EQ(edit->text(), "hi");
    EXPECT_EQ(embed->GetFocused(), edit);
    Log.clear();
    Type(Qt::Key_Escape);
    // The recorder shows that the edit saw Escape, yet the key still reached Root afterwards.
    EXPECT_TRUE(recorder.Keys.contains(Qt::Key_Escape));
    EXPECT_EQ(Log, QStringList({"Root:Key(27)"}));
    // A key the edit uses does not reach the parent.
    Log.clear();
    // The edit uses Left to move its cursor, so the key stops there and Root logs nothing.
    Type(Qt::Key_Left);
    EXPECT_TRUE(Log.isEmpty());
}

TEST_F(EmbedTest, DisabledWidgetIsPaintedButGetsNoEvents) {
    ASSERT_TRUE((Host->setFocus(), Host->hasFocus()));
    TQuorEmbedGraphicPrimitive* embed = nullptr;
    QLineEdit* edit = AddEdit(&embed, Root);
    edit->setText("fixed");
    edit->setEnabled(false);
    TKeyRecorder recorder;
    edit->installEventFilter(&recorder);
    Host->SetFocusGP(embed, 0);
    Type(Qt::Key_X, "x");
    Click(TPoint(30, 20));
    // With the edit disabled, neither the key nor the click at (30,20) inside its area changes the
    // text or reaches the recorder.
    EXPECT_EQ(edit->text(), "fixed");
    EXPECT_TRUE(recorder.Keys.isEmpty());
    EXPECT_TRUE(Log.contains("Root:Key(88)")); // the key went on to the parent
    const QImage image = Host->grab().toImage();
    const TRect area = embed->TranslateToSiteRect(embed->GetRect());
    int painted = 0;
    for (int x = area.Left; x < area.Right; ++x)
        painted += image.pixel(x, area.Top + area.Height() / 2) != White ? 1 : 0;
    // Counts non-white pixels along the middle row to show the disabled edit is still painted.
    EXPECT_GT(painted, 5);
    EXPECT_TRUE(embed->IsPainted());
}

TEST_F(EmbedTest, AValueChangeInvalidatesOnlyThePrimitivesArea) {
    TScrollProbe* scroller = AddScroller();
    // Let everything settle: paint, and report the changes of first showing, until nothing is pending.
    for (size_t before = size_t(-1); before != Host->Invalidated.size();) {
        before = Host->Invalidated.size();
        Host->grab();
        QCoreApplication::processEvents();
    }
    Host->Invalidated.clear();
    scroller->ScrollHor()->setValue(scroller->ScrollHor()->value() + 5);
    QCoreApplication::processEvents(); // the scene reports its changes from the event loop
    ASSERT_FALSE(Host->Invalidated.empty());
    const TRect barSite = scroller->ScrollHorGP()->TranslateToSiteRect(scroller->ScrollHorGP()->GetRect());
    const QRectF logical = FromPixelRect(barSite, float(Scale));
    // The bar's area in logical units is widened outward with floor and ceil, plus one unit of
    // width and height. For example, pixel 3 at scale 2 is 1.5, which floors to 1.
    const QRect allowed(int(std::floor(logical.left())), int(std::floor(logical.top())),
                        int(std::ceil(logical.right())) - int(std::floor(logical.left())) + 1,
                        int(std::ceil(logical.bottom())) - int(std::floor(logical.top())) + 1);
    for (const QRect& r : Host->Invalidated)
        EXPECT_TRUE(allowed.contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

TEST_F(EmbedTest, MarginsAndBordersInsetTheWidgetAndGrowTheSizeHint) {
    auto* embed = new TQuorEmbedGraphicPrimitive(Root);
    embed->SetRect(TRect(0, 0, 100, 40));
    auto edit = std::make_unique<QLineEdit>();
    const QSize hint = edit->sizeHint();
    embed->SetWidget(std::move(edit));
    embed->SetBorder(1);
    embed->SetMargins(2, 2, 2, 2);
    // Border 1 plus margin 2 inset the widget by 3 on each side, so 100x40 becomes 94x34 starting
    // at (3,3).
    EXPECT_EQ(embed->WidgetRect(), TRect(3, 3, 97, 37));
    const TSize pixels = ToPixelSize(QSizeF(hint), float(Scale));
    // The expected hint is the edit's own hint converted to pixels, plus 8 in each dimension.
    EXPECT_EQ(embed->SizeHint(), TSize(pixels.cx + 6 + 2, pixels.cy + 6 + 2));
}

TEST_F(EmbedTest, AFocusedEditShowsItsCaret) {
    ASSERT_TRUE((Host->setFocus(), Host->hasFocus()));
    TQuorEmbedGraphicPrimitive* embed = nullptr;
    AddEdit(&embed, Root);
    const TRect area = embed->TranslateToSiteRect(embed->GetRect());
    // Dark pixels in the first few columns of the empty edit: the caret.
    const auto caretPixels = [&] {
        const QImage image = Host->grab().toImage();
        int dark = 0;
        // Scans the middle half of the rows and the first columns, from 2 pixels to 12 logical
        // units, where an empty edit's caret appears.
        for (int y = area.Top + area.Height() / 4; y < area.Bottom - area.Height() / 4; ++y)
            for (int x = area.Left + 2; x < area.Left + int(12 * Scale); ++x)
                dark += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
        return dark;
    };
    EXPECT_EQ(caretPixels(), 0);
    Host->SetFocusGP(embed, 0);
    // Only while the embed primitive holds focus does the caret appear; it is gone again once
    // focus moves back to Root.
    EXPECT_GT(caretPixels(), 0);
    Host->SetFocusGP(Root, 0);
    EXPECT_EQ(caretPixels(), 0);
}

TEST_F(EmbedTest, AnEditorClosedFromItsOwnSignalIsFreedLater) {
    // The owner closes the editor from inside the edit's own signal, while the edit is still handling the
    // Enter key. The edit lives on until the event loop frees it, and says nothing more to the owner.
    using TSignal = void (QLineEdit::*)();
    // Runs once for each signal, with the editor closed from inside that signal.
    for (const TSignal closingSignal : {&QLineEdit::returnPressed, &QLineEdit::editingFinished}) {
        ASSERT_TRUE((Host->setFocus(), Host->hasFocus()));
        TQuorEmbedGraphicPrimitive* embed = nullptr;
        QLineEdit* edit = AddEdit(&embed, Root);
        Host->SetFocusGP(embed, 0);
        int signalsAfterClosing = 0;
        // Counts only the signals that arrive after the embed primitive has been deleted and embed
        // set to null.
        const auto closed = [&] { signalsAfterClosing += embed ? 0 : 1; };
        QObject::connect(edit, &QLineEdit::returnPressed, edit, closed);
        QObject::connect(edit, &QLineEdit::editingFinished, edit, closed);
        QObject::connect(edit, closingSignal, edit, [&] {
            delete embed;
            embed = nullptr;
        });
        // The QPointer turns null once the edit is really destroyed, showing whether deletion was
        // deferred.
        const QPointer<QLineEdit> alive(edit);
        Type(Qt::Key_A, "a");
        Type(Qt::Key_Return);
        ASSERT_EQ(embed, nullptr);
        EXPECT_FALSE(alive.isNull());
        EXPECT_EQ(signalsAfterClosing, 0);
        // Delivers only the pending deferred deletions, which frees the edit.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(alive.isNull());
        EXPECT_EQ(Host->GetFocusedGP(), Root); // the keyboard goes back to the root
    }
}

TEST_F(EmbedTest, HalfwayPositionsRoundHalfToEven) {
    // At a fractional logical position (pixel 5 at scale 2 is 2.5) the widget sees the half-to-even
    // neighbour, as every other conversion of the suite rounds.
    auto* embed = new TQuorEmbedGraphicPrimitive(Root);
    // At scale 2 the widget's screen position is halfway too, between an even and an odd unit.
    const QPoint hostGlobal = Host->mapToGlobal(QPoint(0, 0));
    // Adds 2 when the host's global coordinate is odd, so the origin's global position is always
    // an even number plus one half at scale 2. For example, with host x = 100, pixel 5 is logical
    // 2.5 and global 102.5.
    const auto halfwayFromEven = [](int global) { return 5 + 2 * (global % 2); };
    const TPoint origin(halfwayFromEven(hostGlobal.x()), halfwayFromEven(hostGlobal.y()));
    embed->SetRect(TRect(origin, int(100 * Scale), int(30 * Scale)));
    QStringList presses;
    auto widget = std::make_unique<TPressRecorder>("Widget", &presses);
    constexpr int ChildLeft = 3; // logical
    auto* child = new TPressRecorder("Child", &presses, widget.get());
    child->setGeometry(ChildLeft, 0, 50, 30);
    embed->SetWidget(std::move(widget));

    EXPECT_EQ(embed->GetWidget()->pos(),
              ToQPoint(RoundPoint(Host->mapToGlobal(QPointF(origin.X / Scale, origin.Y / Scale)))));
    for (const int x : {5, 7, 9}) {
        presses.clear();
        Click(TPoint(origin.X + x, origin.Y + 11));
        // At scale 2, with half-to-even rounding, x = 5, 7 and 9 become 2.5, 3.5 and 4.5, giving
        // 2, 4 and 4. So x = 5 lands on the widget as Widget(2,6), and the others land on the
        // child at 4 - 3 = 1. The y of 11 gives 5.5, which becomes 6.
        const int logicalX = int(Round(x / Scale));
        const int logicalY = int(Round(11 / Scale));
        const QString expected = logicalX >= ChildLeft
                                     ? QString("Child(%1,%2)").arg(logicalX - ChildLeft).arg(logicalY)
                                     : QString("Widget(%1,%2)").arg(logicalX).arg(logicalY);
        EXPECT_EQ(presses, QStringList({expected})) << x;
    }
}
