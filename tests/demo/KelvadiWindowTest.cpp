// Kelvadi as a real window on a 1920 x 1080 X server: placed on the screen, and pictured at start and in
// each of the five styles (build/test-output/kelvadi_*.png). The dark style must be dark everywhere a user
// looks: the grid's header, its cells, its scroll bar and the settings column.

#include "DemoTestSupport.h"

#include "QuorImageProbe.h"

#include <QAbstractButton>
#include <QScreen>
#include <QStyleFactory>
#include <QTest>

using namespace Quor;
using namespace QuorDemoTest;

namespace {

constexpr QSize ExpectedScreen(1920, 1080);
constexpr int DarkStyleButton = 4;
constexpr int DarkLimit = 90;
const char* const StyleNames[] = {"default", "lightblue", "crimson", "turquoise", "dimgrey", "purple"};

class KelvadiWindow : public TMainFormFixture {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        TMainFormFixture::SetUp();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        // The pictures show a focused cell, as a user sees the grid after clicking into it.
        View()->SetCellFocus(3, 1, 0, {});
        QApplication::processEvents();
    }
    QImage Picture(const QString& name) const {
        QTest::qWait(50);
        const QImage image = Form->grab().toImage();
        QuorTest::SavePicture(image, name);
        return image;
    }
    // A widget's rectangle in the form's grab.
    QRect InForm(const QWidget* widget, const QRect& local) const {
        const qreal scale = Form->devicePixelRatioF();
        const QRect r(widget->mapTo(Form.get(), local.topLeft()), local.size());
        return QRect((r.topLeft() * scale), r.size() * scale);
    }
};

TEST_F(KelvadiWindow, OpensCentredOnTheScreen) {
    const QScreen* screen = Form->screen();
    ASSERT_EQ(screen->geometry().size(), ExpectedScreen);
    const QRect available = screen->availableGeometry();
    EXPECT_GE(Form->width(), available.width() / 2);
    EXPECT_GE(Form->height(), available.height() / 2);
    EXPECT_LE(std::abs(Form->geometry().center().x() - available.center().x()), 1);
    EXPECT_LE(std::abs(Form->geometry().center().y() - available.center().y()), 1);
    Picture(QStringLiteral("kelvadi_start.png"));
}

TEST_F(KelvadiWindow, PicturesOfEveryStyle) {
    for (int button = 1; button < TQuorDemoForm::StyleButtonCount; ++button) {
        Form->StyleButtons[size_t(button)]->click();
        const QImage image = Picture(
            QStringLiteral("kelvadi_style%1_%2.png").arg(button).arg(QLatin1String(StyleNames[button])));
        EXPECT_FALSE(image.isNull());
    }
}

TEST_F(KelvadiWindow, DarkStyleIsDarkEverywhere) {
    Form->StyleButtons[DarkStyleButton]->click();
    const QImage image = Picture(QStringLiteral("kelvadi_dark_check.png"));
    TQuorGridTableViewGraphic* root = View()->GetTableGraphic();
    const qreal scale = Form->devicePixelRatioF();
    const QPoint gridAt = Grid()->mapTo(Form.get(), QPoint(0, 0)) * scale;
    const QRect header = PixelRect(root->GetHeader()).translated(gridAt);
    const QRect rows = PixelRect(root->GetRowsPanel()).translated(gridAt);
    const QRect scrollBar = PixelRect(root->ScrollVerGP()).translated(gridAt);
    const QRect settings = InForm(Form->GetSettingsFrame(), Form->GetSettingsFrame()->rect());
    const struct {
        const char* Name;
        QRect Area;
    } areas[] = {{"header", header},
                 {"cells", rows},
                 {"scroll bar", scrollBar},
                 {"settings", settings},
                 {"window", InForm(Form.get(), Form->rect())}};
    for (const auto& area : areas) {
        const QRgb color = DominantColor(image, area.Area);
        EXPECT_LT(Lightness(color), DarkLimit) << area.Name << " " << std::hex << color;
    }
}

} // namespace

int main(int argc, char** argv) {
    // The program's own choice: Fusion paints every control from the window's palette.
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
