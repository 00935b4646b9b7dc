// Palette values, style options, styled controls and the style-change subscription of the host.
#include "QuorPrimitiveFixtures.h"

#include "Base/QuorStyleOptions.h"
#include "Base/QuorStyleResources.h"
#include "Base/QuorStyledControls.h"
#include "Platform/QuorServiceDoubles.h"

#include "QuorImageProbe.h"

#include <gtest/gtest.h>

using namespace Quor;
using namespace QuorTest;

// With no group chosen the palette reads from its default group; Inactive and Disabled have
// different defaults. SetColor with only a role writes every group, so the Disabled read returns
// the new colour, while the form with a group changes only that group.
TEST(PaletteTest, DefaultsGroupsAndEquality) {
    TQuorPalette palette;
    EXPECT_EQ(palette.GetWindow(), 0xFF0F0F0Fu);
    EXPECT_EQ(palette.GetHighlight(), 0xFF3399FFu);
    palette.SetCurrentColorGroup(TQuorPalette::Inactive);
    EXPECT_EQ(palette.GetWindow(), 0xFFF0F0F0u);
    EXPECT_EQ(palette.GetHighlightedText(), 0xFF000000u);
    palette.SetCurrentColorGroup(TQuorPalette::Disabled);
    EXPECT_EQ(palette.GetText(), 0xFF787878u);

    TQuorPalette all;
    all.SetColor(TQuorPalette::Text, 0xFF123456);
    EXPECT_EQ(all.GetColor(TQuorPalette::Disabled, TQuorPalette::Text), 0xFF123456u);
    TQuorPalette one;
    one.SetColor(TQuorPalette::Active, TQuorPalette::Text, 0xFF123456);
    EXPECT_EQ(one.GetColor(TQuorPalette::Disabled, TQuorPalette::Text), 0xFF787878u);
    EXPECT_EQ(one.GetText(), 0xFF123456u);

    TQuorPalette a, b;
    EXPECT_TRUE(a.Equals(b));
    b.SetCurrentColorGroup(TQuorPalette::Inactive);
    EXPECT_FALSE(a.Equals(b)); // same colours, different current group
}

TEST(StyleOptionTest, HeaderOptionDefaultsAndStateBits) {
    const TQuorStyleOptionHeader option(7);
    EXPECT_EQ(option.Section, -1);
    EXPECT_EQ(option.TextVerticalAlignment, TVerticalAlignment::taVerticalCenter);
    EXPECT_EQ(option.IconVerticalAlignment, TVerticalAlignment::taVerticalCenter);
    EXPECT_EQ(option.TextAlignment, TAlignment::taLeftJustify);
    EXPECT_EQ(option.SortIndicator, TQuorStyleSortIndicator::None);
    EXPECT_EQ(option.Position, TQuorStyleSectionPosition::Beginning);
    EXPECT_EQ(option.Icon, nullptr);
    EXPECT_EQ(option.State, TQuorStyleState());
    // The same bits as QStyle::State.
    const TQuorStyleState state = TQuorStyleStateFlag::State_Enabled | TQuorStyleStateFlag::State_Sunken |
                                  TQuorStyleStateFlag::State_MouseOver | TQuorStyleStateFlag::State_Mini;
    // The conversions map the same bits in both directions, so flags pass between the style
    // options and QStyle unchanged.
    EXPECT_EQ(ToQStyleState(state),
              QStyle::State_Enabled | QStyle::State_Sunken | QStyle::State_MouseOver | QStyle::State_Mini);
    EXPECT_EQ(FromQStyleState(QStyle::State_HasFocus | QStyle::State_ReadOnly),
              TQuorStyleStateFlag::State_HasFocus | TQuorStyleStateFlag::State_ReadOnly);
}

// SetPressed(false) on an unpressed control changes nothing and triggers nothing, while each real
// change counts once. A right-button press is ignored, and the left press and release add two
// more, which makes four.
TEST(StyledControlTest, StatesApplyOnlyWhenTheyChangeAndOnlyTheLeftButtonPresses) {
    TGraphicPrimitiveStyledControl control;
    control.resize(80, 24);
    control.SetPressed(false);
    EXPECT_EQ(control.TriggerCount(), 0);
    control.SetChecked(true);
    control.SetExpanded(true);
    EXPECT_EQ(control.TriggerCount(), 2);
    SendMouse(&control, QEvent::MouseButtonPress, QPointF(5, 5), Qt::RightButton, Qt::RightButton);
    EXPECT_FALSE(control.IsPressed());
    SendMouse(&control, QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(control.IsPressed());
    SendMouse(&control, QEvent::MouseButtonRelease, QPointF(5, 5), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(control.IsPressed());
    EXPECT_EQ(control.TriggerCount(), 4);
}

namespace {
// Counts each ApplyStyleLookup call, so the test can see when a style change reaches the
// primitive.
class TRecordingStyled : public TQuorStyledGraphicPrimitive {
public:
    using TQuorStyledGraphicPrimitive::TQuorStyledGraphicPrimitive;
    int Applied = 0;

protected:
    void ApplyStyleLookup() override { ++Applied; }
};
} // namespace

TEST(StyledControlTest, StyledPrimitivePaintsThroughTheStyleAndFollowsStyleChanges) {
    TQuorScopedServices services;
    QStringList log;
    TQuorGraphicControl host;
    host.resize(200, 60);
    auto root = std::make_unique<TProbePrimitive>(&host, "Root", 0xFFFFFFFF, &log);
    TProbePrimitive* rootGP = root.get();
    host.SetRoot(std::move(root));
    auto* header = new TRecordingStyled(rootGP);
    header->SetRect(TRect(10, 10, 150, 40));
    header->SetCursor(crHandPoint);
    header->SetStyleName("headeritemstyle");
    EXPECT_EQ(header->GetStyleName(), "headeritemstyle");
    // The styled control's object name is expected to be the primitive's class name.
    EXPECT_EQ(header->StyledControl()->objectName(), "TRecordingStyled");
    EXPECT_EQ(header->GetCursor(), crHandPoint);
    EXPECT_EQ(header->Applied, 1);

    const QImage image = host.grab().toImage();
    SavePicture(image, "styled-header.png");
    // The row at y = 25 is scanned from x = 12 to 147, 136 pixels; more than 100 that are not the
    // root's white means the style painted the section.
    int styled = 0;
    for (int x = 12; x < 148; ++x)
        styled += image.pixel(x, 25) != 0xFFFFFFFFu ? 1 : 0;
    EXPECT_GT(styled, 100); // the header section covers its area

    // A new style for the host's window reaches every primitive of the tree.
    auto book = TQuorStyleBook::LoadFromData("<stylebook name='x'/>", {}, nullptr);
    // Setting a book on the host's window and then clearing it each lead to one more lookup.
    TQuorStyleManager::Instance().SetStyleBook(&host, std::move(book));
    EXPECT_EQ(header->Applied, 2);
    TQuorStyleManager::Instance().SetStyleBook(&host, nullptr);
    EXPECT_EQ(header->Applied, 3);
}

// The manager is a process-wide instance, so both windows are reset to no book at the end so that
// other tests start clean. A window with no book, and a null window, both give nullptr.
// StyleForWidget returns the shared book's own object.
TEST(StyleManagerTest, AWindowsOwnBookIsSharedWithWhoAsksForIt) {
    QWidget window, other;
    TQuorStyleManager& styles = TQuorStyleManager::Instance();
    EXPECT_EQ(styles.WindowStyleBook(&window), nullptr);
    std::shared_ptr<const TQuorStyleBook> book =
        TQuorStyleBook::LoadFromData("<stylebook name='own'/>", {}, nullptr);
    styles.SetStyleBook(&window, book);
    EXPECT_EQ(styles.WindowStyleBook(&window), book);
    EXPECT_EQ(styles.WindowStyleBook(&other), nullptr);
    EXPECT_EQ(styles.WindowStyleBook(nullptr), nullptr);
    // Another window given the same book uses it too.
    styles.SetStyleBook(&other, styles.WindowStyleBook(&window));
    EXPECT_EQ(styles.StyleForWidget(&other), book.get());
    styles.SetStyleBook(&window, nullptr);
    styles.SetStyleBook(&other, nullptr);
    EXPECT_EQ(styles.WindowStyleBook(&window), nullptr);
}
