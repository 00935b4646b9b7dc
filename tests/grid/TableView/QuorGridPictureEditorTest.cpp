// The picture, picture combo and memo combo editors on a real SQLite file, driven through the host: a
// picture pasted from the clipboard or loaded through the dialog service reaches the file's BLOB (read back
// through SQLite's C interface), the viewer prints to a PDF, the memo combo's pop-up commits on Ok and gives
// the snapshot back on Esc before Esc may cancel the edit, the picture combo's pop-up shows the cell's
// picture; and pictures of the three open editors to look at.

#include "TableViewTestSupport.h"

#include "Base/QuorBitmapVariant.h"
#include "Base/QuorPainter.h"
#include "DataGrid/Editors/QuorGridComboEdits.h"
#include "DataGrid/Editors/QuorGridPictureEditors.h"
#include "DataGrid/TableView/QuorGridTableColumn.h"
#include "Platform/QuorServiceDoubles.h"
#include "QuorImageProbe.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>

#include <sqlite3.h>

#include <algorithm>

using namespace Quor;
using namespace Quor::Test;

namespace {

// Column indices used through Column(); their order follows the CREATE TABLE column order: id,
// caption, picture.
enum { ColId, ColCaption, ColPicture };

// A picture with four coloured quarters, so a mirrored or cropped copy does not pass for the original.
QImage Quarters(int width, int height, QColor a, QColor b) {
    // The four rectangles cover every pixel even for odd sizes: width 25 splits into 12 and 13.
    // The diagonal quarters share colour a, the other two colour b.
    QImage image(width, height, QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height / 2, a);
    painter.fillRect(width / 2, 0, width - width / 2, height / 2, b);
    painter.fillRect(0, height / 2, width / 2, height - height / 2, b);
    painter.fillRect(width / 2, height / 2, width - width / 2, height - height / 2, a);
    return image;
}

QByteArray Png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // PNG is lossless, so decoding these bytes gives the same pixels back, which SamePixels relies
    // on.
    image.save(&buffer, "PNG");
    return bytes;
}

bool SamePixels(const QImage& a, const QImage& b) {
    // Both images are converted to one format first, so a decoded image in another pixel format
    // still compares equal.
    return a.size() == b.size() &&
           a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

// One value of the file as SQLite itself reads it: the bytes of a BLOB, or the text.
QByteArray FileBytes(const QString& path, const QString& sql) {
    // Opens the file read-only through SQLite itself, apart from the grid's connection, so only
    // what was written to the file is seen.
    sqlite3* db = nullptr;
    QByteArray result;
    // sqlite3_close is called even when the open fails, because SQLite may hand back a handle that
    // must still be closed. Closing a null handle is a no-op.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            // Reads the first column of the first row. For a TEXT value SQLite returns its bytes;
            // for NULL, an empty array results.
            const void* data = sqlite3_column_blob(statement, 0);
            result = QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(statement, 0));
        }
        // sqlite3_finalize on a null statement is a no-op, so a failed prepare needs no special
        // case.
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

const QImage& FirstPicture() {
    // Built once on first use. Its red and blue are the colours the browse test looks for in row
    // 1.
    static const QImage image = Quarters(60, 40, QColor(0xD0, 0x30, 0x30), QColor(0x30, 0x50, 0xD0));
    return image;
}

// A grid on a table of captioned pictures: row 1 holds FirstPicture, row 2 none, row 3 a green one.
class PictureGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FDir.isValid());
        FPath = FDir.filePath("photos.db");
        {
            // TRawDatabase lives only inside the braces, so it is gone before Connection opens the
            // same file.
            TRawDatabase db(FPath);
            db.Exec("CREATE TABLE photos (id INTEGER PRIMARY KEY, caption TEXT, picture BLOB)");
            const QImage third = Quarters(30, 30, QColor(0x20, 0xA0, 0x40), QColor(0xF0, 0xE0, 0x40));
            // Pictures go in as hex BLOB literals of PNG bytes; row 2 gets NULL so one row starts
            // without a picture.
            db.Exec(
                QStringLiteral("INSERT INTO photos VALUES (1, 'Harbour', X'%1'), (2, 'Nothing yet', NULL), "
                               "(3, 'Field', X'%2')")
                    .arg(QString::fromLatin1(Png(FirstPicture()).toHex()),
                         QString::fromLatin1(Png(third).toHex())));
        }
        // The chain runs connection, table, source, then the view's data source, each needing the
        // one before.
        Connection.SetParams({"Database=" + FPath, "DriverID=SQLite"});
        Table.SetConnection(&Connection);
        Table.SetTableName("photos");
        Table.Open();
        Source.SetDataSet(&Table);
        Grid = std::make_unique<TQuorDataGrid>();
        Grid->resize(520, 320);
        Grid->SetViewType(TQuorCustomDataGrid::TQuorGridViewType::TableView);
        // Row auto-height lets picture rows grow to the height the picture asks for, which the
        // browse test measures.
        View()->GetOptions().SetRowAutoHeight(true);
        View()->SetDataSource(&Source);
        Column(ColCaption)->SetWidth(180);
        Column(ColPicture)->SetWidth(130);
        // Showing, activating and focusing the grid lets key clicks sent to its window reach the
        // grid.
        Grid->show();
        Grid->activateWindow();
        Grid->setFocus();
        QApplication::processEvents();
    }
    void TearDown() override {
        // An open pop-up goes with its editor: the view lets go of the data first.
        if (View()->IsEditing())
            View()->HideEditor();
        // The data source is detached while the grid still exists, before the grid is destroyed.
        View()->SetDataSource(nullptr);
        Grid.reset();
    }

    TQuorGridTableView* View() const { return static_cast<TQuorGridTableView*>(Grid->GetRootView()); }
    TQuorGridTableColumn* Column(int index) const {
        return static_cast<TQuorGridTableColumn*>(View()->GetColumn(index));
    }
    TQuorGridTableCellGraphic* Cell(int row, int column) const {
        return View()->GetTableGraphic()->GetRowsLayout().GetCellGraphic(row, column);
    }
    QPoint Logical(const TPoint& pixel) const {
        const float scale = Grid->GetScaleFactor();
        // Converts device pixels to logical ones, rounding to the nearest. For example, pixel 101
        // at scale 2 gives int(101.5 / 2) = 50.
        return QPoint(int((pixel.X + 0.5) / scale), int((pixel.Y + 0.5) / scale));
    }
    // Keys go to the screen, not to a widget: Qt hands them to an open pop-up first, as a user's would be.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(Grid->windowHandle(), Qt::Key(key), modifiers);
        QApplication::processEvents();
    }
    void Type(const QString& text) {
        for (const QChar c : text)
            QTest::keyClick(Grid->windowHandle(), c.toLatin1());
        QApplication::processEvents();
    }
    void Edit(int row, int column) {
        View()->SetCellFocus(row, column, 0, {});
        Key(Qt::Key_Return);
        // An ASSERT in a helper only leaves the helper; the calling test goes on after a failure
        // here.
        ASSERT_TRUE(View()->IsEditing());
    }
    // A click on the drop-down arrow at the right end of the cell, through the host.
    void ClickArrow(int row, int column) {
        TQuorGridTableCellGraphic* cell = Cell(row, column);
        ASSERT_NE(cell, nullptr);
        // 8 scaled pixels in from the cell's right edge at half its height is where the drop-down
        // arrow is clicked.
        const QPoint point = Logical(cell->MapToSite(
            TPoint(cell->GetWidth() - DPI_Scaled(8, Grid->GetScaleFactor()), cell->GetHeight() / 2)));
        // The mouse moves there first, so the press arrives where the pointer already stands.
        QTest::mouseMove(Grid.get(), point);
        QTest::mouseClick(Grid.get(), Qt::LeftButton, Qt::NoModifier, point);
        QApplication::processEvents();
    }
    TQuorPictureEdit* PictureEdit() const {
        // Returns nullptr when the active editor is of another kind, so tests can tell which
        // editor opened.
        auto* editor = dynamic_cast<TQuorGridPictureEditor*>(View()->ActiveEditor());
        return editor ? editor->GetPictureEdit() : nullptr;
    }
    TQuorMemoComboEdit* MemoCombo() const {
        auto* editor = dynamic_cast<TQuorGridComboBoxMemoEditor*>(View()->ActiveEditor());
        return editor ? editor->GetMemoComboBox() : nullptr;
    }
    TQuorPictureComboEdit* PictureCombo() const {
        auto* editor = dynamic_cast<TQuorGridPictureComboBoxEditor*>(View()->ActiveEditor());
        return editor ? editor->GetPictureComboBox() : nullptr;
    }
    static QAction* MenuEntry(QMenu& menu, const QString& text) {
        // Matches the text exactly, ampersands included, and returns nullptr when no entry
        // matches.
        for (QAction* action : menu.actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }
    // Posts, then leaves the row so that the default edit strategy writes it.
    void PostAndLeave() {
        Key(Qt::Key_Return);
        EXPECT_FALSE(View()->IsEditing());
        // Moves down from row 0 and up from any other row, so a neighbouring row always exists in
        // the three-row table.
        Key(View()->GetFocusedRowIndex() == 0 ? Qt::Key_Down : Qt::Key_Up);
    }
    QImage PictureInFile(int id) const {
        // Ids are 1-based while view rows are 0-based. A NULL value or bytes that are no picture
        // give a null image.
        return QImage::fromData(
            FileBytes(FPath, QStringLiteral("SELECT picture FROM photos WHERE id = %1").arg(id)));
    }
    QString CaptionInFile(int id) const {
        return QString::fromUtf8(
            FileBytes(FPath, QStringLiteral("SELECT caption FROM photos WHERE id = %1").arg(id)));
    }
    // The grid with every open pop-up drawn where it stands on the screen.
    QImage Screen() const {
        // Grabs the grid alone; it stands in for the screen when no pop-up is open.
        QImage image = Grid->grab().toImage();
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup)
            return image;
        // Everything is laid on one canvas covering both the grid and the pop-up, in grid
        // coordinates. A grid of 520x320 with a 200x200 pop-up at (0, 300) gives a 520x500 area,
        // grey where neither covers.
        const QPoint offset = popup->mapToGlobal(QPoint()) - Grid->mapToGlobal(QPoint());
        const QRect area = QRect(QPoint(), Grid->size()).united(QRect(offset, popup->size()));
        // The canvas is sized in device pixels and takes the grab's ratio, so both images are
        // drawn at their own resolution.
        QImage screen(area.size() * image.devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
        screen.setDevicePixelRatio(image.devicePixelRatio());
        screen.fill(QColor(0x80, 0x80, 0x80));
        QPainter painter(&screen);
        painter.drawImage(-area.topLeft(), image);
        painter.drawImage(offset - area.topLeft(), popup->grab().toImage());
        return screen;
    }
    static QString PictureName(const char* base) {
        const qreal ratio = qApp->devicePixelRatio();
        // The ratio goes into the name: "picture_browse_x1.png" at 1 and "picture_browse_x1.5.png"
        // at 1.5, so grabs at different ratios do not overwrite each other.
        return QStringLiteral("%1_x%2.png")
            .arg(QLatin1String(base))
            .arg(ratio == 1 ? QStringLiteral("1") : QString::number(ratio));
    }

    TSQLConnection Connection;
    TSQLTable Table;
    TDataSource Source;
    std::unique_ptr<TQuorDataGrid> Grid;
    QTemporaryDir FDir;
    QString FPath;
};

TEST_F(PictureGridTest, BlobColumnsTakeThePictureKindAndTheComboKindsOfferOnlyTheCount) {
    // With no editor type set, the BLOB column gets the picture repository.
    EXPECT_NE(
        dynamic_cast<TQuorGridPictureEditorRepository*>(View()->GetEditorRepository(Column(ColPicture))),
        nullptr);
    const struct {
        int Column;
        TQuorGridEditorType Type;
    } cases[] = {
        {ColPicture, TQuorGridEditorType::PictureEditorType},
        {ColPicture, TQuorGridEditorType::ComboBoxPictureEditorType},
        {ColCaption, TQuorGridEditorType::ComboBoxMemoEditorType},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Type));
        Column(c.Column)->SetEditorType(c.Type);
        // Each of the three editor kinds allows only a count summary on its column.
        EXPECT_EQ(Column(c.Column)->GetDataBinding()->GetSupportedSummaryTypes(),
                  TQuorGridSummaryTypes().Include(TQuorGridSummaryType::SummaryCount));
    }
    // After the loop the caption column uses the memo combo, so its repository must be of that
    // kind.
    EXPECT_NE(
        dynamic_cast<TQuorGridComboBoxMemoEditorRepository*>(View()->GetEditorRepository(Column(ColCaption))),
        nullptr);
}

TEST(PictureEditorKinds, TheComboKindsShowTheirIconCentred) {
    TQuorGridPictureComboBoxEditorRepository picture;
    TQuorGridComboBoxMemoEditorRepository memo;
    for (const TQuorGridEditorRepository* repository : {static_cast<TQuorGridEditorRepository*>(&picture),
                                                        static_cast<TQuorGridEditorRepository*>(&memo)}) {
        // Both combo repositories centre their icon both ways and use a 15x15 icon.
        EXPECT_EQ(repository->GetAlignment(), TAlignment::taCenter);
        EXPECT_EQ(repository->GetVerticalAlignment(), TVerticalAlignment::taVerticalCenter);
        EXPECT_EQ(repository->GetIcon().size(), QSize(15, 15));
    }
    // The two kinds must not share one icon.
    EXPECT_NE(picture.GetIcon(), memo.GetIcon());
}

TEST(PictureEditorKinds, AComboOpensItsFirstPopupAsWideAsItselfWithinLimits) {
    const struct {
        int Width;
        QSize Popup;
    } cases[] = {{100, {150, 200}}, {300, {300, 200}}, {600, {550, 200}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Width);
        TQuorMemoComboEdit combo;
        combo.resize(c.Width, 22);
        combo.show();
        combo.ShowPopup();
        EXPECT_EQ(combo.GetPopup()->size(), c.Popup);
        combo.ClosePopup();
        // A size the user gave it with the grip stays for the next opening.
        combo.GetPopup()->resize(321, 123);
        combo.ShowPopup();
        EXPECT_EQ(combo.GetPopup()->size(), QSize(321, 123));
        combo.ClosePopup();
    }
}

TEST_F(PictureGridTest, DefaultValuesAreAnEmptyByteArrayForPicturesAndAnEmptyTextForTheMemoCombo) {
    const struct {
        int Column;
        TQuorGridEditorType Type;
        Variant Expected;
    } cases[] = {
        {ColPicture, TQuorGridEditorType::PictureEditorType, EmptyByteArray()},
        {ColPicture, TQuorGridEditorType::ComboBoxPictureEditorType, EmptyByteArray()},
        {ColCaption, TQuorGridEditorType::ComboBoxMemoEditorType, Variant(QString())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Type));
        Column(c.Column)->SetEditorType(c.Type);
        TQuorGridEditorRepositoryAbstract* repository = View()->GetEditorRepository(Column(c.Column));
        for (TModelItemDataRole role : {TModelItemDataRole::DisplayRole, TModelItemDataRole::EditRole}) {
            Variant value;
            ASSERT_TRUE(repository->GetDefaultValue(role, value));
            // Compares the variant type as well as emptiness, so an empty text is not taken for an
            // empty byte array.
            EXPECT_EQ(value.VarType(), c.Expected.VarType());
            EXPECT_TRUE(value.IsArray() ? value.ToBytes().isEmpty() : value.ToString().isEmpty());
        }
    }
}

TEST(PictureEditorKinds, TextAndHeightOfAPicture) {
    TQuorGridPictureEditorRepository repository;
    Variant wide;
    bitmap_to_variant(Quarters(400, 200, Qt::red, Qt::blue), wide);
    // The text gives the picture's own pixel size.
    EXPECT_EQ(repository.ValueToText(wide), "[Picture 400x200]");
    // The height keeps the picture's aspect at the given width: 100 × 200 / 400 = 50 and 130 × 200
    // / 400 = 65.
    EXPECT_EQ(repository.HeightHint(100, wide), 50);
    EXPECT_EQ(repository.HeightHint(130, wide), 65);
    EXPECT_EQ(repository.ValueToText(EmptyByteArray()), "[Picture 0x0]");
    // -1 when there is no picture to measure, whether the bytes are empty or are no image.
    EXPECT_EQ(repository.HeightHint(100, EmptyByteArray()), -1);
    EXPECT_EQ(repository.HeightHint(100, Variant(QByteArray("not a picture"))), -1);
}

TEST(PictureEditorKinds, TheViewerMenuAndItsZoomLimits) {
    TQuorPictureEdit viewer;
    std::unique_ptr<QMenu> menu = viewer.CreateContextMenu();
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    // Separators are listed as "-", so the order of the groups is checked along with the entries.
    EXPECT_EQ(texts, QStringList({"Load", "Save", "-", "Copy", "Paste", "Zoom In", "Zoom Out", "-",
                                  "Adjust Size", "Actual Size", "-", "&Print"}));
    const struct {
        double From;
        bool In;
        double To;
        bool InEnabled;
        bool OutEnabled;
    } zooms[] = {
        {2.5, true, 3.125, false, true},
        {2, true, 2.5, true, true},
        {0.4, false, 0.32, true, false},
        {1, false, 0.8, true, true},
    };
    for (const auto& z : zooms) {
        SCOPED_TRACE(z.From);
        viewer.SetBitmapScale(z.From);
        z.In ? viewer.ZoomIn() : viewer.ZoomOut();
        EXPECT_DOUBLE_EQ(viewer.GetBitmapScale(), z.To);
        EXPECT_EQ(viewer.GetZoomInAction()->isEnabled(), z.InEnabled);
        EXPECT_EQ(viewer.GetZoomOutAction()->isEnabled(), z.OutEnabled);
    }
}

TEST_F(PictureGridTest, APastedPictureIsPostedIntoTheFileAsTheSamePixels) {
    Edit(0, ColPicture);
    TQuorPictureEdit* viewer = PictureEdit();
    ASSERT_NE(viewer, nullptr);
    // Row 0 is id 1, which holds FirstPicture.
    EXPECT_TRUE(SamePixels(viewer->GetBitmap(), FirstPicture()));
    // Fitted to the cell: the whole picture shows, touching two opposite sides.
    const QSize visible = viewer->viewport()->size();
    const double scale = viewer->GetBitmapScale();
    // The scaled picture fits the viewport, and at least one side fills it exactly, so the fit is
    // neither cropped nor loose.
    EXPECT_LE(int(60 * scale), visible.width());
    EXPECT_LE(int(40 * scale), visible.height());
    EXPECT_TRUE(int(60 * scale) == visible.width() || int(40 * scale) == visible.height())
        << scale << " in " << visible.width() << "x" << visible.height();
    const QImage pasted = Quarters(24, 36, QColor(0x10, 0x90, 0x90), QColor(0xF0, 0x80, 0x10));
    QGuiApplication::clipboard()->setImage(pasted);
    std::unique_ptr<QMenu> menu = viewer->CreateContextMenu();
    // Pasting through the viewer's own menu entry, as a user would.
    MenuEntry(*menu, "Paste")->trigger();
    EXPECT_TRUE(SamePixels(viewer->GetBitmap(), pasted));
    // The view counts as modified once the picture changes, before anything is posted.
    EXPECT_TRUE(View()->IsModified());
    PostAndLeave();
    // Read back from the file, so the pixels must have gone through the post and the row write.
    EXPECT_TRUE(SamePixels(PictureInFile(1), pasted));
    // Copy puts the cell's picture back on the clipboard.
    Edit(0, ColPicture);
    // Clearing first means the image checked afterwards can only have come from Copy.
    QGuiApplication::clipboard()->clear();
    PictureEdit()->Copy();
    EXPECT_TRUE(SamePixels(QGuiApplication::clipboard()->image(), pasted));
    View()->HideEditor();
}

TEST_F(PictureGridTest, LoadAsksTheDialogServiceAndAFileThatIsNoPictureChangesNothing) {
    // While the scoped services live, each file dialog takes the next queued name and is recorded.
    TQuorScopedServices services;
    const QImage loaded = Quarters(50, 20, QColor(0x70, 0x20, 0x90), QColor(0xE0, 0xE0, 0xE0));
    const QString picturePath = FDir.filePath("loaded.png");
    ASSERT_TRUE(loaded.save(picturePath));
    // A file with a .png name but text inside, so a name alone must not make a picture load.
    const QString textPath = FDir.filePath("notes.png");
    {
        QFile text(textPath);
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("plain words, not a picture");
    }
    Edit(1, ColPicture); // the row without a picture
    TQuorPictureEdit* viewer = PictureEdit();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->GetBitmap().isNull());

    services.Dialogs().QueueFileName(textPath);
    viewer->GetLoadAction()->trigger();
    EXPECT_TRUE(viewer->GetBitmap().isNull());
    // A file that does not decode leaves the viewer empty and the view unmodified.
    EXPECT_FALSE(View()->IsModified());

    services.Dialogs().QueueFileName(picturePath);
    viewer->GetLoadAction()->trigger();
    // Both Load calls went through the dialog service, so the second record, at index 1, is the
    // one for the picture.
    ASSERT_EQ(services.Dialogs().FileDialogs().size(), 2);
    EXPECT_EQ(services.Dialogs().FileDialogs()[1].Title, "Open File");
    EXPECT_TRUE(services.Dialogs().FileDialogs()[1].Filter.contains("*.png"));
    EXPECT_TRUE(SamePixels(viewer->GetBitmap(), loaded));

    // Save As writes what the viewer shows.
    const QString savedPath = FDir.filePath("saved.png");
    services.Dialogs().QueueFileName(savedPath);
    viewer->GetSaveAction()->trigger();
    EXPECT_EQ(services.Dialogs().FileDialogs().back().Title, "Save As");
    // Read back from disk, so the saved file itself holds the viewer's pixels.
    EXPECT_TRUE(SamePixels(QImage(savedPath), loaded));

    PostAndLeave();
    EXPECT_TRUE(SamePixels(PictureInFile(2), loaded));
    // The other row's picture must come out of the write unchanged.
    EXPECT_TRUE(SamePixels(PictureInFile(1), FirstPicture())); // the other rows keep theirs
}

TEST_F(PictureGridTest, PrintingPutsThePictureOnAPdfPage) {
    Edit(0, ColPicture);
    TQuorPictureEdit* viewer = PictureEdit();
    ASSERT_NE(viewer, nullptr);
    const QString pdfPath = FDir.filePath("picture.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    ASSERT_TRUE(viewer->PrintTo(printer));
    QFile pdf(pdfPath);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray content = pdf.readAll();
    EXPECT_TRUE(content.startsWith("%PDF-"));
    // The character after "/Type /Page" is checked so that "/Type /Pages" alone does not match.
    EXPECT_TRUE(content.contains("/Type /Page\n") || content.contains("/Type /Page\r") ||
                content.contains("/Type /Page "));
    EXPECT_TRUE(content.contains("/Image")); // the picture went onto the page
    View()->HideEditor();

    // Nothing to print, no file.
    TQuorPictureEdit empty;
    QPrinter none(QPrinter::HighResolution);
    none.setOutputFormat(QPrinter::PdfFormat);
    none.setOutputFileName(FDir.filePath("empty.pdf"));
    // An empty viewer returns false and creates no PDF file.
    EXPECT_FALSE(empty.PrintTo(none));
    EXPECT_FALSE(QFile::exists(FDir.filePath("empty.pdf")));
}

TEST_F(PictureGridTest, TheMemoComboCommitsOnOkAndEscGivesTheSnapshotBackBeforeItCancelsTheEdit) {
    Column(ColCaption)->SetEditorType(TQuorGridEditorType::ComboBoxMemoEditorType);
    Edit(0, ColCaption);
    TQuorMemoComboEdit* combo = MemoCombo();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetText(), "Harbour");
    ClickArrow(0, ColCaption);
    ASSERT_TRUE(combo->IsPopupOpen());
    // The same clamp, 150 to 550 wide and 200 tall, as the repository test above.
    EXPECT_EQ(combo->GetPopup()->size(), QSize(std::clamp(combo->width(), 150, 550), 200));
    // Ok stays disabled until the text changes, and the pop-up has no close button.
    EXPECT_FALSE(combo->GetPopup()->GetOkButton()->isEnabled());
    EXPECT_FALSE(combo->GetPopup()->GetCloseButton()->isVisible());
    // The pop-up opens under the cell.
    const QPoint cellBottomLeft = Grid->mapToGlobal(
        Logical(Cell(0, ColCaption)->MapToSite(TPoint(0, Cell(0, ColCaption)->GetHeight()))));
    // Within 3 pixels, leaving room for rounding between device and logical pixels.
    EXPECT_LE((combo->GetPopup()->pos() - cellBottomLeft).manhattanLength(), 3);

    // The cursor goes to the end so the typed text is appended.
    combo->GetMemo()->moveCursor(QTextCursor::End);
    Type(" at dusk");
    EXPECT_EQ(combo->GetText(), "Harbour at dusk");
    EXPECT_TRUE(combo->GetPopup()->GetOkButton()->isEnabled());
    // Typing in the pop-up changes only the combo's text, not the view.
    EXPECT_FALSE(View()->IsModified()); // nothing reaches the cell before Ok

    // Esc: the pop-up closes with the snapshot back, and the edit stays open.
    Key(Qt::Key_Escape);
    EXPECT_FALSE(combo->IsPopupOpen());
    // Esc restores the text from when the pop-up opened, and the edit itself stays open.
    EXPECT_EQ(combo->GetText(), "Harbour");
    EXPECT_TRUE(View()->IsEditing());
    EXPECT_FALSE(View()->IsModified());

    // Ok commits what was typed.
    ClickArrow(0, ColCaption);
    ASSERT_TRUE(combo->IsPopupOpen());
    // Selecting everything makes the typing replace the text.
    combo->GetMemo()->selectAll();
    Type("Quay");
    QTest::mouseClick(combo->GetPopup()->GetOkButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(combo->IsPopupOpen());
    EXPECT_TRUE(View()->IsModified());
    PostAndLeave();
    // Row 0 is id 1 in the file.
    EXPECT_EQ(CaptionInFile(1), "Quay");

    // Esc without a pop-up cancels the edit.
    Edit(2, ColCaption);
    Key(Qt::Key_Escape);
    EXPECT_FALSE(View()->IsEditing());
    // Row 2 is id 3, whose caption "Field" stays in the file after the cancelled edit.
    EXPECT_EQ(CaptionInFile(3), "Field");
}

TEST_F(PictureGridTest, APressOutsideClosesTheMemoPopupAndKeepsWhatWasTypedUnlessAutoHidingIsOff) {
    Column(ColCaption)->SetEditorType(TQuorGridEditorType::ComboBoxMemoEditorType);
    Edit(0, ColCaption);
    TQuorMemoComboEdit* combo = MemoCombo();
    ASSERT_NE(combo, nullptr);
    ClickArrow(0, ColCaption);
    ASSERT_TRUE(combo->IsPopupOpen());
    combo->GetMemo()->selectAll();
    Type("Pier");
    // A press far from the pop-up, sent to the screen so that Qt routes it as it routes a user's.
    const QPoint outside = Grid->mapTo(Grid->window(), QPoint(Grid->width() - 5, 5));
    // With auto-hiding off, a press outside leaves the pop-up open.
    combo->GetPopup()->SetAutoHiding(false);
    QTest::mouseClick(Grid->windowHandle(), Qt::LeftButton, Qt::NoModifier, outside);
    QApplication::processEvents();
    EXPECT_TRUE(combo->IsPopupOpen());
    combo->GetPopup()->SetAutoHiding(true);
    QTest::mouseClick(Grid->windowHandle(), Qt::LeftButton, Qt::NoModifier, outside);
    QApplication::processEvents();
    EXPECT_FALSE(combo->IsPopupOpen());
    // Closing by a press outside keeps the typed text and marks the view modified, unlike Esc.
    EXPECT_EQ(combo->GetText(), "Pier");
    EXPECT_TRUE(View()->IsModified());
    PostAndLeave();
    EXPECT_EQ(CaptionInFile(1), "Pier");
}

TEST_F(PictureGridTest, ThePictureComboShowsTheCellsPictureAndCancelPutsItBack) {
    Column(ColPicture)->SetEditorType(TQuorGridEditorType::ComboBoxPictureEditorType);
    Edit(0, ColPicture);
    TQuorPictureComboEdit* combo = PictureCombo();
    ASSERT_NE(combo, nullptr);
    ClickArrow(0, ColPicture);
    ASSERT_TRUE(combo->IsPopupOpen());
    // The pop-up shows the combo's own picture editor, holding the cell's picture.
    EXPECT_EQ(combo->GetPopup()->GetCentralWidget(), combo->GetPictureEdit());
    EXPECT_TRUE(combo->GetPictureEdit()->isVisible());
    EXPECT_TRUE(SamePixels(combo->GetPictureEdit()->GetBitmap(), FirstPicture()));
    // The width follows the same 150 to 550 clamp as the memo pop-up.
    EXPECT_EQ(combo->GetPopup()->width(), std::clamp(combo->width(), 150, 550));

    QGuiApplication::clipboard()->setImage(Quarters(10, 10, Qt::black, Qt::white));
    combo->GetPictureEdit()->Paste();
    // The paste marks the combo modified, while the view itself is not yet.
    EXPECT_TRUE(combo->IsModified());
    QTest::mouseClick(combo->GetPopup()->GetCancelButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(combo->IsPopupOpen());
    // Cancel puts the first picture back and leaves the view unmodified.
    EXPECT_TRUE(SamePixels(combo->GetBitmap(), FirstPicture()));
    EXPECT_FALSE(View()->IsModified());
    // With no pop-up open, Esc cancels the edit.
    Key(Qt::Key_Escape);
    EXPECT_FALSE(View()->IsEditing());
}

TEST_F(PictureGridTest, LoadAndPrintFromInsideThePictureComboPopupKeepItOpenAndOkPostsTheLoadedPicture) {
    TQuorScopedServices services;
    const QImage loaded = Quarters(30, 30, QColor(0x20, 0x60, 0xB0), QColor(0xF0, 0xF0, 0x20));
    const QString picturePath = FDir.filePath("from-popup.png");
    ASSERT_TRUE(loaded.save(picturePath));
    Column(ColPicture)->SetEditorType(TQuorGridEditorType::ComboBoxPictureEditorType);
    Edit(0, ColPicture);
    TQuorPictureComboEdit* combo = PictureCombo();
    ASSERT_NE(combo, nullptr);
    ClickArrow(0, ColPicture);
    ASSERT_TRUE(combo->IsPopupOpen());

    // The viewer's own menu inside the pop-up: the file comes through the dialog service.
    services.Dialogs().QueueFileName(picturePath);
    std::unique_ptr<QMenu> menu = combo->GetPictureEdit()->CreateContextMenu();
    MenuEntry(*menu, "Load")->trigger();
    QApplication::processEvents();
    // Loading a file from inside the pop-up must not close it.
    EXPECT_TRUE(combo->IsPopupOpen()) << "a dialog asked from the pop-up leaves it open";
    EXPECT_TRUE(SamePixels(combo->GetPictureEdit()->GetBitmap(), loaded));

    // Printing what the pop-up shows.
    const QString pdf = FDir.filePath("from-popup.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    ASSERT_TRUE(combo->GetPictureEdit()->PrintTo(printer));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Only the first five bytes are checked, which is enough to see a PDF was written.
    EXPECT_TRUE(file.read(5).startsWith("%PDF"));
    EXPECT_TRUE(combo->IsPopupOpen());

    QTest::mouseClick(combo->GetPopup()->GetOkButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(combo->IsPopupOpen());
    // Ok hands the loaded picture from the pop-up to the combo.
    EXPECT_TRUE(SamePixels(combo->GetBitmap(), loaded));
    PostAndLeave();
    EXPECT_TRUE(SamePixels(PictureInFile(1), loaded));
}

TEST_F(PictureGridTest, BrowseCellsPaintTheirPictureScaledIntoTheCell) {
    // Grabbed before any editor opens, so only browse painting shows.
    const QImage screen = Grid->grab().toImage();
    TQuorGridTableCellGraphic* cell = Cell(0, ColPicture);
    ASSERT_NE(cell, nullptr);
    // The row is as tall as the picture wants at the cell's width; the picture fills the cell's width
    // (less the auto-height margin), its top-left quarter red, its top-right blue.
    const int quarterX = cell->GetWidth() / 5;
    const int quarterY = cell->GetHeight() / 5;
    const TPoint topLeft = cell->MapToSite(TPoint(quarterX, quarterY + 2));
    const TPoint topRight = cell->MapToSite(TPoint(cell->GetWidth() - quarterX, quarterY + 2));
    // Both colours are the ones FirstPicture uses for its top-left and top-right quarters.
    EXPECT_EQ(QColor(QuorTest::PixelAt(screen, topLeft.X, topLeft.Y)), QColor(0xD0, 0x30, 0x30));
    EXPECT_EQ(QColor(QuorTest::PixelAt(screen, topRight.X, topRight.Y)), QColor(0x30, 0x50, 0xD0));
    // A 60x40 picture at the cell's width is two-thirds as tall as it is wide, well above half,
    // which one text line would not reach.
    EXPECT_GT(cell->GetHeight(), cell->GetWidth() / 2); // 60 x 40 at the cell's width, not one text line
    QuorTest::SavePicture(screen, PictureName("picture_browse"));
}

TEST_F(PictureGridTest, PicturesOfTheOpenEditors) {
    Edit(0, ColPicture);
    ASSERT_NE(PictureEdit(), nullptr);
    QuorTest::SavePicture(Screen(), PictureName("picture_editor_open"));
    View()->HideEditor();

    Column(ColPicture)->SetEditorType(TQuorGridEditorType::ComboBoxPictureEditorType);
    // Row 2 is id 3, the green picture.
    Edit(2, ColPicture);
    ClickArrow(2, ColPicture);
    ASSERT_NE(PictureCombo(), nullptr);
    ASSERT_TRUE(PictureCombo()->IsPopupOpen());
    QuorTest::SavePicture(Screen(), PictureName("picture_combo_open"));
    // The pop-up is closed before the editor is hidden.
    PictureCombo()->ClosePopup();
    View()->HideEditor();

    Column(ColCaption)->SetEditorType(TQuorGridEditorType::ComboBoxMemoEditorType);
    Edit(0, ColCaption);
    ClickArrow(0, ColCaption);
    ASSERT_NE(MemoCombo(), nullptr);
    ASSERT_TRUE(MemoCombo()->IsPopupOpen());
    // The memo pop-up is left open; TearDown hides the editor, and the pop-up goes with it.
    QuorTest::SavePicture(Screen(), PictureName("memo_combo_open"));
}

} // namespace
