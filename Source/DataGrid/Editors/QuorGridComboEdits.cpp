/*
 * Shows a picture in a zoomable scroll area, and builds two drop-down cell editors on a shared
 * combo base: one whose pop-up holds that picture viewer, and one whose pop-up holds a plain-text
 * editor. The viewer draws the image as a scaled pixmap in a label. It acts through owned actions
 * that its context menu lists. The combo paints itself as a styled combo box and opens its pop-up
 * from the arrow or the keyboard. It keeps a snapshot of its value: SetModified(false) takes it,
 * Cancel puts it back, and closing reports a modified value. Each derived combo makes its central
 * widget before calling CreatePopup, and drops the pop-up first in its destructor.
 */
#include "DataGrid/Editors/QuorGridComboEdits.h"

#include "Base/QuorBitmapVariant.h"
#include "Base/QuorResources.h"
#include "DataGrid/View/QuorGridViewActions.h"
#include "Platform/QuorServices.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QImageReader>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <cmath>

namespace Quor {

namespace {

// "Images (*.bmp *.png ...)" from what this Qt can read or write.
QString ImageFilter(const QList<QByteArray>& formats) {
    // Example: the formats "png" and "JPG" give "Images (*.png *.jpg);;All files (*)", the file
    // dialog's filter syntax with a separate catch-all entry.
    QStringList patterns;
    for (const QByteArray& format : formats)
        patterns << QStringLiteral("*.") + QString::fromLatin1(format).toLower();
    return QStringLiteral("Images (%1);;All files (*)").arg(patterns.join(' '));
}

// The action gets no QObject parent: the returned pointer owns it. The slot calls run, which the
// lambda holds by move.
std::unique_ptr<TQuorAction> MakeAction(const QString& text, std::function<void()> run) {
    // The viewer's own actions: no view action identifier.
    auto action = std::make_unique<TQuorAction>(TQuorGridActionId(-1), text);
    QObject::connect(action.get(), &QAction::triggered, [run = std::move(run)] { run(); });
    return action;
}

} // namespace

// --- Picture viewer
// ------------------------------------------------------------------------------------------

TQuorPictureEdit::TQuorPictureEdit(QWidget* parent)
    : QScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::NoFrame);
    // Created without a parent; setWidget below hands it to the scroll area.
    FImageLabel = new QLabel();
    FImageLabel->setAlignment(Qt::AlignCenter);
    setWidget(FImageLabel);
    FLoadAction = MakeAction(QStringLiteral("Load"), [this] { Load(); });
    FSaveAction = MakeAction(QStringLiteral("Save"), [this] { Save(); });
    FCopyAction = MakeAction(QStringLiteral("Copy"), [this] { Copy(); });
    FPasteAction = MakeAction(QStringLiteral("Paste"), [this] { Paste(); });
    FZoomInAction = MakeAction(QStringLiteral("Zoom In"), [this] { ZoomIn(); });
    FZoomOutAction = MakeAction(QStringLiteral("Zoom Out"), [this] { ZoomOut(); });
    FAdjustSizeAction = MakeAction(QStringLiteral("Adjust Size"), [this] { AdjustSize(); });
    FActualSizeAction = MakeAction(QStringLiteral("Actual Size"), [this] { ActualSize(); });
    FPrintAction = MakeAction(QStringLiteral("&Print"), [this] { Print(); });
    // Run once with the empty image, so the label starts out filling the viewport.
    ShowScaled();
}

TQuorPictureEdit::~TQuorPictureEdit() = default;

QAction* TQuorPictureEdit::GetLoadAction() const {
    return FLoadAction.get();
}
QAction* TQuorPictureEdit::GetSaveAction() const {
    return FSaveAction.get();
}
QAction* TQuorPictureEdit::GetCopyAction() const {
    return FCopyAction.get();
}
QAction* TQuorPictureEdit::GetPasteAction() const {
    return FPasteAction.get();
}
QAction* TQuorPictureEdit::GetZoomInAction() const {
    return FZoomInAction.get();
}
QAction* TQuorPictureEdit::GetZoomOutAction() const {
    return FZoomOutAction.get();
}
QAction* TQuorPictureEdit::GetAdjustSizeAction() const {
    return FAdjustSizeAction.get();
}
QAction* TQuorPictureEdit::GetActualSizeAction() const {
    return FActualSizeAction.get();
}
QAction* TQuorPictureEdit::GetPrintAction() const {
    return FPrintAction.get();
}

void TQuorPictureEdit::SetBitmap(const QImage& bitmap) {
    // Only the display follows the new picture; OnDataChange is not called, unlike after Load and
    // Paste.
    FBitmap = bitmap;
    if (FFitToView)
        Fit();
    else
        ShowScaled();
}

// Example: from scale 1, the fifth Zoom In reaches 1.25^5, about 3.05, and SetBitmapScale then
// disables the action against MaxZoom 3.
void TQuorPictureEdit::ZoomIn() {
    FFitToView = false;
    SetBitmapScale(FBitmapScale * ZoomInFactor);
}

// 0.8 is the inverse of 1.25, so Zoom In then Zoom Out returns to the same scale. Five steps from
// 1 reach about 0.328, below MinZoom, and disable Zoom Out.
void TQuorPictureEdit::ZoomOut() {
    FFitToView = false;
    SetBitmapScale(FBitmapScale * ZoomOutFactor);
}

// Any hand zoom leaves fit mode, so a later resize keeps the scale.
void TQuorPictureEdit::ActualSize() {
    FFitToView = false;
    SetBitmapScale(1);
}

void TQuorPictureEdit::SetFitToView(bool value) {
    FFitToView = value;
    // A fitted picture never needs scrolling; without the bars the whole viewer is the visible area.
    const Qt::ScrollBarPolicy bars = value ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
    setHorizontalScrollBarPolicy(bars);
    setVerticalScrollBarPolicy(bars);
    if (value)
        Fit();
}

void TQuorPictureEdit::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    // In fit mode the new viewport size gives a new scale. Otherwise the scale stays, and only the
    // label is sized again so the picture stays centred.
    if (FFitToView)
        Fit();
    else
        ShowScaled();
}

void TQuorPictureEdit::SetBitmapScale(double scale) {
    FBitmapScale = scale;
    // The limits switch only the two actions, checked after each scale change.
    FZoomInAction->setEnabled(FBitmapScale < MaxZoom);
    FZoomOutAction->setEnabled(FBitmapScale > MinZoom);
    ShowScaled();
}

void TQuorPictureEdit::ShowScaled() {
    // A null or zero-sized image shows nothing, and the empty label fills the viewport so that no
    // scroll bar is needed.
    if (FBitmap.isNull() || FBitmap.width() == 0 || FBitmap.height() == 0) {
        FImageLabel->setPixmap(QPixmap());
        FImageLabel->resize(viewport()->size());
        return;
    }
    // Drawn at the screen's pixel density, so a picture at scale 1 shows one image pixel per device pixel
    // worth of logical size and stays sharp at a fractional scale.
    const qreal ratio = devicePixelRatioF();
    // Example: a 400×300 image at scale 0.5, on a screen with ratio 2, gives a logical size of
    // 200×150. The image is scaled to 400×300 device pixels and tagged with ratio 2, so it covers
    // 200×150 logical pixels. std::max keeps each side at least 1 at tiny scales.
    const QSize logical(std::max(1, int(FBitmap.width() * FBitmapScale)),
                        std::max(1, int(FBitmap.height() * FBitmapScale)));
    QPixmap pixmap =
        QPixmap::fromImage(FBitmap.scaled(logical * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(ratio);
    FImageLabel->setPixmap(pixmap);
    // The label is never smaller than the viewport, and its centre alignment then centres a small
    // picture.
    FImageLabel->resize(logical.expandedTo(viewport()->size()));
}

void TQuorPictureEdit::AdjustSize() {
    Fit();
}

void TQuorPictureEdit::Fit() {
    // An empty image has no scale to fit, so it is only shown, blank.
    if (FBitmap.width() == 0 || FBitmap.height() == 0) {
        ShowScaled();
        return;
    }
    // Example: a 300×200 viewport and a 600×200 image give min(0.5, 1.0) = 0.5, so the width
    // decides and the whole picture is visible.
    const QSize visible = viewport()->size();
    SetBitmapScale(
        std::min(double(visible.width()) / FBitmap.width(), double(visible.height()) / FBitmap.height()));
}

std::unique_ptr<QMenu> TQuorPictureEdit::CreateContextMenu() {
    // No parent: the caller owns the menu, which may outlive the viewer (the entries leave it with the
    // viewer).
    auto menu = std::make_unique<QMenu>();
    menu->addAction(FLoadAction.get());
    menu->addAction(FSaveAction.get());
    menu->addSeparator();
    menu->addAction(FCopyAction.get());
    menu->addAction(FPasteAction.get());
    menu->addAction(FZoomInAction.get());
    menu->addAction(FZoomOutAction.get());
    menu->addSeparator();
    menu->addAction(FAdjustSizeAction.get());
    menu->addAction(FActualSizeAction.get());
    menu->addSeparator();
    menu->addAction(FPrintAction.get());
    return menu;
}

void TQuorPictureEdit::contextMenuEvent(QContextMenuEvent* event) {
    // The menu is destroyed once exec returns and this method ends; the actions stay with the
    // viewer.
    std::unique_ptr<QMenu> menu = CreateContextMenu();
    menu->exec(event->globalPos());
    event->accept();
}

template <typename Work> void TQuorPictureEdit::WithoutAutoHiding(Work work) {
    // window() is the top-level widget, which is the enclosing pop-up when the viewer sits in one.
    // Switching its auto-hiding off keeps a modal dialog that takes focus from closing the pop-up
    // under it.
    auto* popup = dynamic_cast<TQuorPopupBase*>(window());
    const bool hiding = popup && popup->GetAutoHiding();
    if (popup)
        popup->SetAutoHiding(false);
    // The setting comes back in a destructor, so the pop-up gets its previous state even if work
    // throws.
    struct TRestore {
        TQuorPopupBase* Popup;
        bool Hiding;
        ~TRestore() {
            if (Popup)
                Popup->SetAutoHiding(Hiding);
        }
    } restore{popup, hiding};
    work();
}

void TQuorPictureEdit::Load() {
    WithoutAutoHiding([this] {
        TQuorFileDialogOptions options;
        options.Title = QStringLiteral("Open File");
        options.Filter = ImageFilter(QImageReader::supportedImageFormats());
        const QString fileName = Services().Dialogs().OpenFileName(options);
        // An empty name means the dialog was cancelled.
        if (!fileName.isEmpty())
            LoadImage(fileName);
    });
}

void TQuorPictureEdit::Save() {
    WithoutAutoHiding([this] {
        TQuorFileDialogOptions options;
        options.Title = QStringLiteral("Save As");
        options.Filter = ImageFilter(QImageWriter::supportedImageFormats());
        options.DefaultExt = QStringLiteral("png");
        const QString fileName = Services().Dialogs().SaveFileName(options);
        if (!fileName.isEmpty())
            SaveImage(fileName);
    });
}

bool TQuorPictureEdit::LoadImage(const QString& fileName) {
    QImage loaded;
    if (!loaded.load(fileName))
        return false; // not a picture this platform reads: the old one stays, nothing is reported
    // SetBitmap shows the picture; DataChanged then reports it, since a load is the user's change.
    SetBitmap(loaded);
    DataChanged();
    return true;
}

bool TQuorPictureEdit::SaveImage(const QString& fileName) const {
    // QImage::save picks the format from the file name's suffix when none is given, and returns
    // false on failure.
    return FBitmap.save(fileName);
}

void TQuorPictureEdit::Copy() const {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard || FBitmap.isNull())
        return;
    clipboard->setImage(FBitmap);
}

void TQuorPictureEdit::Paste() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    const QMimeData* data = clipboard->mimeData();
    if (!data)
        return;
    QImage pasted;
    // A real image on the clipboard is taken first; otherwise raw PNG bytes are decoded. Anything
    // else leaves the picture as it was.
    if (data->hasImage())
        pasted = qvariant_cast<QImage>(data->imageData());
    else if (data->hasFormat(QStringLiteral("image/png")))
        pasted.loadFromData(data->data(QStringLiteral("image/png")), "PNG");
    if (pasted.isNull())
        return;
    SetBitmap(pasted);
    DataChanged();
}

void TQuorPictureEdit::Print() {
    WithoutAutoHiding([this] {
        // HighResolution prints at the printer's own resolution rather than at screen density.
        QPrinter printer(QPrinter::HighResolution);
        QPrintDialog dialog(&printer, this);
        dialog.setWindowTitle(QStringLiteral("Print"));
        if (dialog.exec() == QDialog::Accepted)
            PrintTo(printer);
    });
}

bool TQuorPictureEdit::PrintTo(QPrinter& printer) const {
    if (FBitmap.isNull() || FBitmap.width() == 0 || FBitmap.height() == 0)
        return false;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The page rect is in device pixels, and the painter's origin is its top-left, so the target
    // is centred from (0, 0). Example: a 4800×6600 page and a 1000×500 image give 4800×2400,
    // placed at (0, 2100).
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QSize size = FBitmap.size().scaled(page.size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((page.width() - size.width()) / 2, (page.height() - size.height()) / 2), size);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, FBitmap);
    // end() finishes the page; its result is the method's result.
    return painter.end();
}

void TQuorPictureEdit::DataChanged() {
    if (OnDataChange)
        OnDataChange();
}

// --- Combo edit pop-up
// ---------------------------------------------------------------------------------------

TQuorCustomComboEditPopup::TQuorCustomComboEditPopup(TQuorCustomComboEdit* comboEdit)
    : TQuorPopupBase(false, true, true)
    , FComboEdit(comboEdit) {}

void TQuorCustomComboEditPopup::CancelButtonClick() {
    // Restore first, so that SetModified(false) snapshots the restored value and disables Ok
    // before the base closes the pop-up. The close that follows then finds nothing modified to
    // report.
    FComboEdit->RestoreState();
    FComboEdit->SetModified(false);
    TQuorPopupBase::CancelButtonClick();
}

void TQuorCustomComboEditPopup::PopupClosed() {
    // Runs on every close, Ok included; DoDataChange reports only a modified value.
    FComboEdit->DoDataChange();
}

// --- Combo edit
// ----------------------------------------------------------------------------------------------

TQuorCustomComboEdit::TQuorCustomComboEdit(QWidget* parent)
    : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // WA_Hover makes hover changes repaint, so the style can draw the arrow's hover look.
    setAttribute(Qt::WA_Hover);
}

TQuorCustomComboEdit::~TQuorCustomComboEdit() = default;

void TQuorCustomComboEdit::CreatePopup(QWidget* central) {
    FPopup = std::make_unique<TQuorCustomComboEditPopup>(this);
    FPopup->SetCentralWidget(central);
    // A first size only: ShowPopup sets the real one on the first opening.
    FPopup->resize(290, 170);
}

void TQuorCustomComboEdit::SetModified(bool value) {
    FModified = value;
    // Taking the snapshot whenever modified turns false makes the current value the one Cancel
    // returns to.
    if (!value)
        SaveState();
    if (FPopup)
        FPopup->GetOkButton()->setEnabled(FModified);
}

void TQuorCustomComboEdit::ShowPopup() {
    // Without a pop-up, or while it is open, nothing happens, so a second call does not reopen it
    // at a new place.
    if (!FPopup || FPopup->IsOpen())
        return;
    FPopup->GetOkButton()->setEnabled(FModified);
    if (FInitPopupSize) {
        // Only the first opening takes the control's width. A 100-pixel control gives 150 and a
        // 700-pixel one gives 550, each 200 high. Later openings keep the pop-up's size.
        FPopup->resize(std::clamp(width(), MinPopupWidth, MaxPopupWidth), FirstPopupHeight);
        FInitPopupSize = false;
    }
    // Opens just under the control's bottom-left corner, in screen coordinates.
    FPopup->Open(mapToGlobal(QPoint(0, height())), FPopup->size());
}

void TQuorCustomComboEdit::ClosePopup() {
    if (FPopup)
        FPopup->ClosePopup();
}

void TQuorCustomComboEdit::DoDataChange() {
    // An unmodified close stays silent.
    if (FModified && OnDataChange)
        OnDataChange();
}

QRect TQuorCustomComboEdit::ArrowRect() const {
    QStyleOptionComboBox option;
    option.initFrom(this);
    return style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this);
}

void TQuorCustomComboEdit::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = false;
    option.frame = false;
    // State_On draws the control as pressed while its pop-up is open.
    if (IsPopupOpen())
        option.state |= QStyle::State_On;
    style()->drawComplexControl(QStyle::CC_ComboBox, &option, &painter, this);
    // The content part shows the icon at its own size, centred.
    const QRect content =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    if (!FIcon.isNull()) {
        // The image's pixel size is divided by its pixel ratio: a 32×32 icon with ratio 2 is drawn
        // in 16×16 logical pixels, centred in the edit field.
        const QSize size = FIcon.size() / FIcon.devicePixelRatio();
        painter.drawImage(QRect(content.center() - QPoint(size.width() / 2, size.height() / 2), size), FIcon);
    }
}

void TQuorCustomComboEdit::mousePressEvent(QMouseEvent* event) {
    // Only a left press on the arrow is handled here; everything else goes to QWidget.
    if (event->button() != Qt::LeftButton || !ArrowRect().contains(event->position().toPoint())) {
        QWidget::mousePressEvent(event);
        return;
    }
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    // The arrow toggles: a press while the pop-up is open closes it.
    if (IsPopupOpen())
        ClosePopup();
    else
        DropDown();
    event->accept();
}

void TQuorCustomComboEdit::keyPressEvent(QKeyEvent* event) {
    // F4 and Alt+Down open the list of any combo box.
    const bool opens = event->key() == Qt::Key_F4 ||
                       (event->key() == Qt::Key_Down && event->modifiers().testFlag(Qt::AltModifier));
    if (!opens) {
        QWidget::keyPressEvent(event);
        return;
    }
    // DropDown is virtual, so a derived kind can change how the list opens.
    DropDown();
    event->accept();
}

// --- Picture combo
// -------------------------------------------------------------------------------------------

TQuorPictureComboEdit::TQuorPictureComboEdit(QWidget* parent)
    : TQuorCustomComboEdit(parent)
    , FPictureEdit(std::make_unique<TQuorPictureEdit>()) {
    SetIcon(CreateResourceBitmap(QStringLiteral(":/grid"), QStringLiteral("grid_cbimageicon_png")));
    // Every load or paste in the viewer marks the combo modified, which enables Ok.
    FPictureEdit->OnDataChange = [this] { SetModified(true); };
    // The pop-up is made only after the viewer exists and its hook is set.
    CreatePopup(FPictureEdit.get());
}

TQuorPictureComboEdit::~TQuorPictureComboEdit() {
    DestroyPopup();
}

const QImage& TQuorPictureComboEdit::GetBitmap() const {
    return FPictureEdit->GetBitmap();
}

void TQuorPictureComboEdit::SetBitmap(const QImage& bitmap) {
    FPictureEdit->SetBitmap(bitmap);
    // The shown picture becomes the snapshot that Cancel returns to, and Ok is disabled.
    SetModified(false);
}

void TQuorPictureComboEdit::ShowPopup() {
    TQuorCustomComboEdit::ShowPopup();
    // The pop-up has its size now: the whole picture in view.
    FPictureEdit->AdjustSize();
    FPictureEdit->setFocus(Qt::PopupFocusReason);
}

QWidget* TQuorPictureComboEdit::GetPopupWidget() const {
    return FPictureEdit.get();
}

void TQuorPictureComboEdit::RestoreState() {
    FPictureEdit->SetBitmap(FStateBitmap);
    // After a cancel, the restored picture is shown at scale 1, outside fit mode.
    FPictureEdit->ActualSize();
}

void TQuorPictureComboEdit::SaveState() {
    // copy() gives the snapshot its own pixel data, apart from the picture the viewer goes on
    // showing.
    FStateBitmap = FPictureEdit->GetBitmap().copy();
}

// --- Memo combo
// ----------------------------------------------------------------------------------------------

TQuorMemoComboEdit::TQuorMemoComboEdit(QWidget* parent)
    : TQuorCustomComboEdit(parent)
    , FMemo(std::make_unique<QPlainTextEdit>()) {
    SetIcon(CreateResourceBitmap(QStringLiteral(":/grid"), QStringLiteral("grid_cbtexticon_png")));
    FMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // textChanged also fires for text set by code, which is why SetText and RestoreState block the
    // memo's signals.
    QObject::connect(FMemo.get(), &QPlainTextEdit::textChanged, this, [this] { SetModified(true); });
    CreatePopup(FMemo.get());
}

TQuorMemoComboEdit::~TQuorMemoComboEdit() {
    DestroyPopup();
}

QString TQuorMemoComboEdit::GetText() const {
    return FMemo->toPlainText();
}

void TQuorMemoComboEdit::SetText(const QString& text) {
    const QSignalBlocker quiet(FMemo.get()); // the editor's own value is not a change
    FMemo->setPlainText(text);
    // The new text becomes the snapshot, and Ok is disabled.
    SetModified(false);
}

void TQuorMemoComboEdit::ShowPopup() {
    TQuorCustomComboEdit::ShowPopup();
    FMemo->setFocus(Qt::PopupFocusReason);
}

QWidget* TQuorMemoComboEdit::GetPopupWidget() const {
    return FMemo.get();
}

void TQuorMemoComboEdit::RestoreState() {
    const QSignalBlocker quiet(FMemo.get());
    // Blocked so that the restored text does not mark the combo modified; CancelButtonClick clears
    // the flag afterwards.
    FMemo->setPlainText(FStateText);
}

void TQuorMemoComboEdit::SaveState() {
    FStateText = FMemo->toPlainText();
}

} // namespace Quor
