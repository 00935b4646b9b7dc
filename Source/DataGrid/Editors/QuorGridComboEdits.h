#pragma once
// The controls of the picture and drop-down editors: TQuorPictureEdit, an image viewer with zoom and a
// context menu (load, save, copy, paste, zoom, print); TQuorCustomComboEdit, a box that shows an icon and
// drops a TQuorPopupBase down from its arrow; and its two kinds, the picture combo (the viewer in the
// pop-up) and the memo combo (a plain-text editor in the pop-up). A combo snapshots its value whenever the
// editor sets it; changes in the pop-up mark it modified; Cancel (or Esc) restores the snapshot; any other
// closing reports a modified value through OnDataChange.

#include "DataGrid/Editors/QuorGridPopupBase.h"

#include <QImage>
#include <QScrollArea>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPrinter;

namespace Quor {

class TQuorAction;

class TQuorPictureEdit : public QScrollArea {
public:
    static constexpr double ZoomInFactor = 1.25;
    static constexpr double ZoomOutFactor = 0.8;
    static constexpr double MaxZoom = 3;
    static constexpr double MinZoom = 0.333;

    explicit TQuorPictureEdit(QWidget* parent = nullptr);
    ~TQuorPictureEdit() override;

    const QImage& GetBitmap() const { return FBitmap; }
    // Shows the bitmap at the current scale; reports nothing (the editor's own writes are not changes).
    void SetBitmap(const QImage& bitmap);
    double GetBitmapScale() const { return FBitmapScale; }
    void SetBitmapScale(double scale);

    // The context menu's entries, in menu order (a nil entry is a separator). Built without showing, so
    // that it can be looked at; the caller owns it.
    std::unique_ptr<QMenu> CreateContextMenu();
    QAction* GetLoadAction() const;
    QAction* GetSaveAction() const;
    QAction* GetCopyAction() const;
    QAction* GetPasteAction() const;
    QAction* GetZoomInAction() const;
    QAction* GetZoomOutAction() const;
    QAction* GetAdjustSizeAction() const;
    QAction* GetActualSizeAction() const;
    QAction* GetPrintAction() const;

    // Through the dialog service; a picture the file does not hold is ignored.
    void Load();
    void Save();
    bool LoadImage(const QString& fileName);
    bool SaveImage(const QString& fileName) const;
    void Copy() const;
    void Paste();
    void ZoomIn();
    void ZoomOut();
    // The largest scale at which the whole picture fits the visible area.
    void AdjustSize();
    // While on, the picture is fitted again whenever it or the viewer's size changes (a cell's viewer);
    // zooming by hand turns it off.
    void SetFitToView(bool value);
    bool IsFitToView() const { return FFitToView; }
    void ActualSize();
    // Asks for a printer with Qt's print dialog and prints there.
    void Print();
    // The picture on one page, as large as the page allows without distortion; false when nothing was
    // printed (an empty picture, a printer that does not open).
    bool PrintTo(QPrinter& printer) const;

    // The user changed the picture (load, paste).
    std::function<void()> OnDataChange;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void DataChanged();
    void Fit();
    void ShowScaled();
    // Suspends the auto-hiding of an enclosing pop-up while a dialog is up.
    template <typename Work> void WithoutAutoHiding(Work work);

    QImage FBitmap;
    double FBitmapScale = 1;
    bool FFitToView = false;
    QLabel* FImageLabel = nullptr; // owned by the scroll area
    std::unique_ptr<TQuorAction> FLoadAction;
    std::unique_ptr<TQuorAction> FSaveAction;
    std::unique_ptr<TQuorAction> FCopyAction;
    std::unique_ptr<TQuorAction> FPasteAction;
    std::unique_ptr<TQuorAction> FZoomInAction;
    std::unique_ptr<TQuorAction> FZoomOutAction;
    std::unique_ptr<TQuorAction> FAdjustSizeAction;
    std::unique_ptr<TQuorAction> FActualSizeAction;
    std::unique_ptr<TQuorAction> FPrintAction;
};

class TQuorCustomComboEdit;

// The pop-up of a combo edit: every closing tells the combo (which reports a modified value); Cancel first
// puts the combo's snapshot back.
class TQuorCustomComboEditPopup : public TQuorPopupBase {
public:
    explicit TQuorCustomComboEditPopup(TQuorCustomComboEdit* comboEdit);

protected:
    void CancelButtonClick() override;
    void PopupClosed() override;

private:
    TQuorCustomComboEdit* FComboEdit; // not owned: the combo owns this pop-up
};

class TQuorCustomComboEdit : public QWidget {
public:
    static constexpr int MinPopupWidth = 150;
    static constexpr int MaxPopupWidth = 550;
    static constexpr int FirstPopupHeight = 200;

    explicit TQuorCustomComboEdit(QWidget* parent = nullptr);
    ~TQuorCustomComboEdit() override;

    const QImage& GetIcon() const { return FIcon; }
    void SetIcon(const QImage& icon) {
        FIcon = icon;
        update();
    }
    bool GetShowClearButton() const { return FShowClearButton; }
    void SetShowClearButton(bool value) { FShowClearButton = value; }
    bool IsModified() const { return FModified; }
    // False takes a new snapshot; Ok is enabled exactly while modified.
    void SetModified(bool value);
    TQuorPopupBase* GetPopup() const { return FPopup.get(); }
    bool IsPopupOpen() const { return FPopup && FPopup->IsOpen(); }

    virtual void ShowPopup();
    virtual void DropDown() { ShowPopup(); }
    void ClosePopup();
    virtual QWidget* GetPopupWidget() const = 0;
    virtual void RestoreState() = 0;
    virtual void SaveState() = 0;
    // Reports a modified value through OnDataChange.
    virtual void DoDataChange();
    // Where the arrow is, in the control's coordinates.
    QRect ArrowRect() const;

    std::function<void()> OnDataChange;

    QSize sizeHint() const override { return QSize(100, 22); }

protected:
    // For the derived kinds' constructors: the pop-up with Ok and Cancel (the close button hidden).
    void CreatePopup(QWidget* central);
    // Derived destructors drop the pop-up first, so that it never calls back into a half-destroyed combo.
    void DestroyPopup() { FPopup.reset(); }
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<TQuorCustomComboEditPopup> FPopup;
    QImage FIcon;
    bool FShowClearButton = false;
    bool FModified = false;
    bool FInitPopupSize = true;
};

class TQuorPictureComboEdit : public TQuorCustomComboEdit {
public:
    explicit TQuorPictureComboEdit(QWidget* parent = nullptr);
    ~TQuorPictureComboEdit() override;

    const QImage& GetBitmap() const;
    // From the editor: shows the picture and snapshots it.
    void SetBitmap(const QImage& bitmap);
    TQuorPictureEdit* GetPictureEdit() const { return FPictureEdit.get(); }

    void ShowPopup() override;
    QWidget* GetPopupWidget() const override;
    void RestoreState() override;
    void SaveState() override;

private:
    std::unique_ptr<TQuorPictureEdit> FPictureEdit;
    QImage FStateBitmap;
};

class TQuorMemoComboEdit : public TQuorCustomComboEdit {
public:
    explicit TQuorMemoComboEdit(QWidget* parent = nullptr);
    ~TQuorMemoComboEdit() override;

    QString GetText() const;
    // From the editor: shows the text and snapshots it.
    void SetText(const QString& text);
    bool IsHTML() const { return FHTML; }
    void SetHTML(bool value) { FHTML = value; }
    QPlainTextEdit* GetMemo() const { return FMemo.get(); }

    void ShowPopup() override;
    QWidget* GetPopupWidget() const override;
    void RestoreState() override;
    void SaveState() override;

private:
    std::unique_ptr<QPlainTextEdit> FMemo;
    bool FHTML = false;
    QString FStateText;
};

} // namespace Quor
