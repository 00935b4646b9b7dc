// The colour buttons: each of StyleButton1..5 installs a style book that gives the grid's header and its
// selection colours of their own (seen in a grab of the grid), the dark book darkens grid and form alike,
// and StyleButton0 brings back exactly the default look.

#include "DemoTestSupport.h"

#include <QAbstractButton>
#include <QSet>

using namespace Quor;
using namespace QuorDemoTest;

namespace {

constexpr int DarkStyleButton = 4;
// Lightness (0..255) below which a colour counts as dark, and above which as light.
constexpr int DarkLimit = 90;
constexpr int LightLimit = 160;

struct TLook {
    QImage Grab;
    QRgb Header = 0;
    QRgb Selection = 0;
    QRgb Cells = 0;
};

class StyleButtons : public TMainFormFixture {
protected:
    TLook Look() const {
        Settle();
        TLook look;
        look.Grab = Grid()->grab().toImage();
        TQuorGridTableViewGraphic* root = View()->GetTableGraphic();
        look.Header = DominantColor(look.Grab, PixelRect(root->GetHeader()));
        // The selection colour the grid paints with, and how much of the grab shows it.
        look.Selection = Grid()->GetThemeManager().Palette().GetColor(TQuorPalette::Highlight);
        look.Cells = DominantColor(look.Grab, PixelRect(root->GetRowsPanel()));
        return look;
    }
    void Click(int button) const {
        Form->StyleButtons[size_t(button)]->click();
        Settle();
    }
};

TEST_F(StyleButtons, EveryStyleGivesItsOwnHeaderAndSelectionColours) {
    const TLook standard = Look();
    ASSERT_NE(standard.Header, standard.Selection);
    QSet<QRgb> headers{standard.Header};
    QSet<QRgb> selections{standard.Selection};
    for (int button = 1; button < TQuorDemoForm::StyleButtonCount; ++button) {
        SCOPED_TRACE(button);
        Click(button);
        EXPECT_EQ(Form->GetStyleIndex(), button - 1);
        const TLook styled = Look();
        EXPECT_FALSE(headers.contains(styled.Header)) << std::hex << styled.Header;
        EXPECT_FALSE(selections.contains(styled.Selection)) << std::hex << styled.Selection;
        headers.insert(styled.Header);
        selections.insert(styled.Selection);
    }
}

TEST_F(StyleButtons, FirstButtonRestoresTheDefaultAfterAnyOther) {
    const TLook standard = Look();
    for (int button = 1; button < TQuorDemoForm::StyleButtonCount; ++button) {
        SCOPED_TRACE(button);
        Click(button);
        ASSERT_NE(Look().Grab, standard.Grab);
        Click(0);
        EXPECT_EQ(Form->GetStyleIndex(), TQuorDemoForm::DefaultStyle);
        const QImage back = Look().Grab;
        EXPECT_EQ(back, standard.Grab);
        EXPECT_EQ(Form->palette(), QApplication::palette());
    }
}

TEST_F(StyleButtons, DarkStyleDarkensTheGridAndTheForm) {
    Click(DarkStyleButton);
    const TLook dark = Look();
    EXPECT_LT(Lightness(dark.Header), DarkLimit) << std::hex << dark.Header;
    EXPECT_LT(Lightness(dark.Cells), DarkLimit) << std::hex << dark.Cells;
    EXPECT_LT(Lightness(Form->palette().color(QPalette::Window).rgb()), DarkLimit);
    EXPECT_GT(Lightness(Form->palette().color(QPalette::WindowText).rgb()), LightLimit);
    EXPECT_GT(Lightness(Grid()->GetThemeManager().Palette().GetColor(TQuorPalette::Text)), LightLimit);
}

TEST_F(StyleButtons, IndexesOutsideTheBooksChangeNothing) {
    Click(2);
    const QImage crimson = Look().Grab;
    for (int index : {-2, Demo::DemoStyleCount, 99}) {
        Form->SelectStyle(index);
        EXPECT_EQ(Form->GetStyleIndex(), 1);
    }
    EXPECT_EQ(Look().Grab, crimson);
}

// Every compiled-in book loads and says something about each element the grid and the form read.
TEST(DemoStyleBooks, EveryBookIsComplete) {
    const char* const names[] = {"backgroundstyle",
                                 "labelstyle.text",
                                 "gridstyle.background",
                                 "gridstyle.linefill",
                                 "gridstyle.AlternatingRowBackground",
                                 "gridstyle.content.selection",
                                 "headeritemstyle.text",
                                 "headeritemstyle.background",
                                 "speedbuttonstyle.text",
                                 "donetoolbutton.text",
                                 "textcellstyle.text",
                                 "calendarlabelstyle.text",
                                 "expanderstyle.button",
                                 "expanderstyle.text"};
    for (int index = 0; index < Demo::DemoStyleCount; ++index) {
        const std::shared_ptr<const TQuorStyleBook> book = Demo::LoadDemoStyleBook(index);
        ASSERT_NE(book, nullptr);
        for (const char* name : names)
            EXPECT_NE(book->FindStyleResource(QLatin1String(name)), nullptr) << index << " " << name;
    }
}

} // namespace
