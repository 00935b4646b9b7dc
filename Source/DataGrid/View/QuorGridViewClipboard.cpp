// The view's side of the clipboard: which rows and columns a copy takes, their texts as the cells show
// them, and a paste written cell by cell through the columns' repositories and posted row by row.

#include "DataGrid/Editors/QuorGridEditors.h"
#include "DataGrid/Model/QuorGridModelDataBinding.h"
#include "DataGrid/View/QuorGridClipboard.h"
#include "DataGrid/View/QuorGridColumnBase.h"
#include "DataGrid/View/QuorGridViewBase.h"
#include "DataGrid/View/QuorGridViewPrimitiveBase.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <exception>
#include <limits>

namespace Quor {

namespace {

const QString DataError = QStringLiteral("Data Error.");
// A copy of more rows than this shows the wait cursor while it runs.
constexpr int WaitCursorRows = 10000;

// The wait cursor for as long as a long copy runs.
class TWaitCursor {
public:
    explicit TWaitCursor(bool show)
        : FShown(show) {
        if (FShown)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~TWaitCursor() {
        if (FShown)
            QGuiApplication::restoreOverrideCursor();
    }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;

private:
    bool FShown;
};

// The block a copy takes: grid rows [Top, Bottom] (only the selected ones among them), the columns in
// visual order, and whether single cells are selected (cells outside the selection copy as empty fields).
struct TCopyBlock {
    int Top = 0;
    int Bottom = -1;
    std::vector<TQuorGridColumnBase*> Columns;
    bool Cells = false;
    bool FocusedOnly = false;
};

bool IsRowPolicy(TQuorGridSelectionPolicy policy) {
    return policy == TQuorGridSelectionPolicy::RowSelection ||
           policy == TQuorGridSelectionPolicy::MultiRowSelection;
}

// The span of rows and columns the selection ranges reach.
bool RangesSpan(const TQuorGridModelController& controller, int& top, int& bottom, int& left, int& right) {
    top = left = std::numeric_limits<int>::max();
    bottom = right = -1;
    for (const TQuorGridSelectionRanges* ranges :
         {&controller.GetSelectionRanges(), &controller.GetCurrentSelectionRanges()})
        for (const auto& range : ranges->Items()) {
            if (!range->IsValid())
                continue;
            top = std::min(top, range->GetTop());
            bottom = std::max(bottom, range->GetBottom());
            left = std::min(left, range->GetLeft());
            right = std::max(right, range->GetRight());
        }
    return bottom >= top;
}

TCopyBlock CopyBlockOf(const TQuorGridViewBase& view) {
    TCopyBlock block;
    const std::vector<TQuorGridColumnBase*> visible = view.GetColumnsInVisualOrder();
    const TQuorGridModelController& controller = view.GetModelController();
    int top = 0, bottom = -1, left = 0, right = -1;
    if (!RangesSpan(controller, top, bottom, left, right)) {
        // Nothing selected: the focused cell alone.
        block.FocusedOnly = true;
        block.Top = block.Bottom = view.GetFocusedRowIndex();
        if (TQuorGridColumnBase* column = view.GetColumn(view.GetFocusedColumnIndex());
            column && std::find(visible.begin(), visible.end(), column) != visible.end())
            block.Columns.push_back(column);
        return block;
    }
    block.Top = std::max(top, 0);
    block.Bottom = std::min(bottom, view.GetRowCount() - 1);
    block.Cells = !IsRowPolicy(view.GetOptions().GetSelectionPolicy());
    for (TQuorGridColumnBase* column : visible) {
        const int index = column->GetIndex();
        if (!block.Cells || (index >= left && index <= right))
            block.Columns.push_back(column);
    }
    return block;
}

QStringList CaptionsOf(const std::vector<TQuorGridColumnBase*>& columns) {
    QStringList captions;
    captions.reserve(qsizetype(columns.size()));
    for (const TQuorGridColumnBase* column : columns)
        captions << column->GetCaption();
    return captions;
}

// The rows of a copy in chunks: each column's values of a chunk are read from the model in one call, then
// the chunk's rows are written out, so the texts go straight into the writer's strings.
class TCopyWalker {
public:
    static constexpr int ChunkRows = 4096;

    TCopyWalker(const TQuorGridViewBase& view, const TCopyBlock& block, TQuorGridClipboardWriter& writer)
        : FView(view)
        , FBlock(block)
        , FWriter(writer)
        , FValues(block.Columns.size()) {
        for (const TQuorGridColumnBase* column : block.Columns) {
            const TQuorGridEditorRepositoryAbstract* repository = view.GetEditorRepository(column);
            FFormatters.push_back(repository ? repository->CreateTextFormatter() : nullptr);
        }
    }

    void Run() {
        for (int from = FBlock.Top; from <= FBlock.Bottom; from += ChunkRows) {
            const int to = std::min(FBlock.Bottom, from + ChunkRows - 1);
            Collect(from, to);
            Read();
            Write();
            if (from == FBlock.Top && to < FBlock.Bottom)
                FWriter.ExpectRows(double(FWriter.GetRowCount()) * (FBlock.Bottom - FBlock.Top + 1) /
                                   (to - from + 1));
        }
    }

private:
    void Collect(int from, int to) {
        FRows.clear();
        FModelRows.clear();
        const TQuorGridModelController& controller = FView.GetModelController();
        for (int index = from; index <= to; ++index) {
            const TQuorGridRow* row = FView.GetRow(index);
            if (!row || (!FBlock.FocusedOnly && !controller.IsRowSelected(row)))
                continue;
            FRows.push_back(row);
            if (row->GetType() != TQuorGridRowType::GroupRow)
                FModelRows.push_back(row->GetModelRowIndex());
        }
    }

    void Read() {
        for (std::size_t c = 0; c < FBlock.Columns.size(); ++c) {
            TQuorGridModelDataBinding* binding = FBlock.Columns[c]->GetDataBinding();
            if (binding)
                binding->GetValues(FModelRows, binding->GetDisplayRole(), FValues[c]);
            else
                FValues[c].assign(FModelRows.size(), Variant());
        }
    }

    void Write() {
        std::size_t data = 0;
        for (const TQuorGridRow* row : FRows) {
            if (row->GetType() == TQuorGridRowType::GroupRow) {
                FWriter.AddCaptionLine(FView.GetGroupRowCaption(*row));
                continue;
            }
            for (std::size_t c = 0; c < FBlock.Columns.size(); ++c)
                FWriter.AddField(Taken(*row, *FBlock.Columns[c]) ? Text(c, FValues[c][data]) : QString());
            FWriter.EndRow();
            ++data;
        }
    }

    bool Taken(const TQuorGridRow& row, const TQuorGridColumnBase& column) const {
        return FBlock.FocusedOnly || !FBlock.Cells ||
               FView.GetModelController().IsCellSelected(TQuorGridCell(&row, column.GetIndex()));
    }

    QString Text(std::size_t column, const Variant& value) const {
        return FFormatters[column] ? FFormatters[column]->Text(value) : value.DisplayText();
    }

    const TQuorGridViewBase& FView;
    const TCopyBlock& FBlock;
    TQuorGridClipboardWriter& FWriter;
    std::vector<std::unique_ptr<TQuorGridValueTextFormatter>> FFormatters;
    std::vector<const TQuorGridRow*> FRows;
    std::vector<int> FModelRows;
    std::vector<std::vector<Variant>> FValues;
};

} // namespace

std::vector<TQuorGridColumnBase*> TQuorGridViewBase::GetColumnsInVisualOrder() const {
    std::vector<TQuorGridColumnBase*> columns;
    for (const auto& column : FColumnsList)
        if (IsColumnVisible(column.get()))
            columns.push_back(column.get());
    return columns;
}

QString TQuorGridViewBase::GetCellDisplayText(const TQuorGridColumnBase* column, int modelRow) const {
    TQuorGridModelDataBinding* binding = column->GetDataBinding();
    Variant value;
    if (!binding || modelRow < 0 || !binding->GetValue(modelRow, binding->GetDisplayRole(), value))
        return QString();
    const TQuorGridEditorRepositoryAbstract* repository = GetEditorRepository(column);
    return repository ? repository->ValueToText(value) : value.DisplayText();
}

QString TQuorGridViewBase::GetGroupRowCaption(const TQuorGridRow& row) const {
    const TQuorGridColumnBase* column = GetColumnByModelColumn(row.GetGroupColumn());
    Variant value;
    row.GetGroupValue(value);
    // Written as the column's cells write it: by its repository (decimals, date format, check-box words).
    const TQuorGridEditorRepositoryAbstract* repository = column ? GetEditorRepository(column) : nullptr;
    const QString text = repository ? repository->ValueToText(value) : value.DisplayText();
    return (column ? column->GetCaption() : QString()) + QStringLiteral(": ") + text;
}

bool TQuorGridViewBase::CopyToClipboard(bool withHeaders) {
    const TCopyBlock block = CopyBlockOf(*this);
    if (block.Columns.empty() || block.Bottom < block.Top || block.Top < 0)
        return false;
    const TWaitCursor wait(block.Bottom - block.Top >= WaitCursorRows);
    TQuorGridClipboardWriter writer(CaptionsOf(block.Columns), withHeaders);
    TCopyWalker(*this, block, writer).Run();
    writer.Finish();
    if (OnCopy) {
        TQuorGridCopyEventArgs args(writer.Text(), writer.Html(), writer.GetRowCount(), withHeaders);
        OnCopy(this, args);
        if (args.IsHandled())
            return false;
    }
    // The mime data shares the strings (implicitly) rather than copying them.
    auto* data = new QMimeData;
    data->setText(std::move(writer.Text()));
    data->setHtml(std::move(writer.Html()));
    QGuiApplication::clipboard()->setMimeData(data);
    return true;
}

namespace {

class TEditBatch {
public:
    explicit TEditBatch(TQuorGridModelController& controller)
        : FController(controller) {
        FController.BeginEditBatch();
    }
    ~TEditBatch() { FController.EndEditBatch(); }
    TEditBatch(const TEditBatch&) = delete;
    TEditBatch& operator=(const TEditBatch&) = delete;

private:
    TQuorGridModelController& FController;
};

} // namespace

bool TQuorGridViewBase::PasteFromClipboard() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText() && PasteText(data->text());
}

bool TQuorGridViewBase::PasteText(const QString& text) {
    if (IsEditing() || !GetModel())
        return false;
    const std::vector<QStringList> lines = ParseTsv(text);
    const std::vector<TQuorGridColumnBase*> columns = GetColumnsInVisualOrder();
    const auto firstColumn = std::size_t(
        std::find(columns.begin(), columns.end(), GetColumn(GetFocusedColumnIndex())) - columns.begin());
    const TQuorGridRow* focused = GetFocusedRow();
    if (lines.empty() || firstColumn >= columns.size() || !focused)
        return false;
    // The data rows the lines go to, from the focused one down; they keep their records while posts re-sort.
    std::vector<std::unique_ptr<TQuorGridPersistentRow>> targets;
    for (int index = focused->GetRowIndex(); index < GetRowCount() && targets.size() < lines.size(); ++index)
        if (const TQuorGridRow* row = GetRow(index); row && row->GetType() == TQuorGridRowType::DataRow)
            targets.push_back(std::make_unique<TQuorGridPersistentRow>(row));
    if (targets.empty())
        return false;
    const int focusedColumn = GetFocusedColumnIndex();
    {
        // A grouped, sorted view settles once, after the last row; until then each row stays where it was.
        TQuorGridViewUpdate update(*this);
        TEditBatch batch(*FModelController);
        for (std::size_t line = 0; line < targets.size(); ++line) {
            TQuorGridRow* row = targets[line]->IsValid() ? targets[line]->GetRow() : nullptr;
            if (!row)
                return SubmitOrReport(); // the record went while earlier rows were posted
            // Moving the focus onto the row posts the one before, the way a user's move does.
            if (!SetCellFocus(row->GetRowIndex(), focusedColumn, 0, {}))
                return false;
            row = targets[line]->GetRow();
            if (!row || !PasteRow(*row, lines[line], columns, firstColumn))
                return false;
        }
        if (!SubmitOrReport())
            return false;
    }
    if (targets.size() < lines.size() && CanAppendRows())
        return PasteAppendedRows(lines, targets.size(), columns, firstColumn);
    return true;
}

// Each record is added as the new row adds it: shown, filled, posted. A refused value leaves that new row
// open with the values pasted so far, for the user to mend or take back with Esc.
bool TQuorGridViewBase::PasteAppendedRows(const std::vector<QStringList>& lines, std::size_t first,
                                          const std::vector<TQuorGridColumnBase*>& columns,
                                          std::size_t firstColumn) {
    for (std::size_t line = first; line < lines.size(); ++line) {
        if (!ShowNewRowEditor())
            return false;
        TQuorGridRow* row = GetFocusedRow();
        if (!row || !PasteRow(*row, lines[line], columns, firstColumn))
            return false;
        FNewRowModify = true;
        if (!CloseNewRowEditor())
            return false;
    }
    return true;
}

bool TQuorGridViewBase::ValidatePastedValue(TQuorGridColumnBase& column, Variant& value) {
    const TQuorGridEditorRepositoryAbstract* repository = GetEditorRepository(&column);
    if (!OnEditorValidate || !repository || !repository->IsValidationEnabled())
        return true;
    // The handler finds the cell the way it does while a user edits: it is the focused one.
    SetFocusedColumnIndex(column.GetIndex());
    TQuorGridEditorValidationEventArgs args(nullptr, value, value);
    OnEditorValidate(this, args);
    if (!args.IsHandled())
        return true;
    if (!args.IsValueValid()) {
        DoError(DataError, args.GetErrorHint());
        return false;
    }
    value = args.GetEditingValue();
    return true;
}

bool TQuorGridViewBase::PasteRow(TQuorGridRow& row, const QStringList& fields,
                                 const std::vector<TQuorGridColumnBase*>& columns, std::size_t firstColumn) {
    const int modelRow = row.GetModelRowIndex();
    for (qsizetype field = 0; field < fields.size() && firstColumn + std::size_t(field) < columns.size();
         ++field) {
        TQuorGridColumnBase* column = columns[firstColumn + std::size_t(field)];
        const TQuorGridEditorRepositoryAbstract* repository = GetEditorRepository(column);
        TQuorGridModelDataBinding* binding = column->GetDataBinding();
        const TModelIndex index = TQuorGridCell(&row, column->GetIndex()).GetModelIndex();
        // Read-only columns keep their place in the block and are left as they are.
        if (!repository || !repository->GetEditable() || !binding ||
            !GetModel()->GetFlags(index).Contains(TModelItemFlag::ItemIsEditable))
            continue;
        Variant value;
        bool written = repository->TextToValue(fields[field], value);
        if (written && !ValidatePastedValue(*column, value))
            return false; // the handler's own message has been shown
        try {
            written = written && binding->SetValue(modelRow, binding->GetEditRole(), value);
        } catch (const std::exception&) {
            written = false; // a value the model cannot convert is refused like any other
        }
        if (!written) {
            SetFocusedColumnIndex(column->GetIndex());
            DoError(DataError, QStringLiteral("Can't paste \"%1\" into the column \"%2\".")
                                   .arg(fields[field], column->GetCaption()));
            return false;
        }
    }
    if (FViewGraphicPrimitive)
        FViewGraphicPrimitive->RepaintRows();
    return true;
}

} // namespace Quor
