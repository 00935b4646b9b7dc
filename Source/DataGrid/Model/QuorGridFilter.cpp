#include "DataGrid/Model/QuorGridFilter.h"

#include "DataGrid/Model/QuorGridModelController.h"
#include "DataGrid/Model/QuorGridModelDataBinding.h"
#include "Platform/QuorAssert.h"

#include <QHash>

#include <algorithm>

QUOR_UNIT("Source/DataGrid/QuorDataGridModelController");

namespace Quor {

namespace {

using ValueOp = TQuorGridFilterValueOperator;
using GroupOp = TQuorGridFilterGroupOperator;

bool MatchesSomewhere(const QRegularExpression& pattern, QStringView text) {
    if (!pattern.isValid())
        return false;
    const QRegularExpressionMatch first = pattern.match(text);
    if (!first.hasMatch())
        return false;
    if (first.capturedLength() > 0)
        return true;
    // The leftmost match is empty; a later one may not be.
    QRegularExpressionMatchIterator matches = pattern.globalMatch(text);
    while (matches.hasNext())
        if (matches.next().capturedLength() > 0)
            return true; // an empty match does not count
    return false;
}

QString GroupOperatorText(GroupOp op) {
    switch (op) {
    case GroupOp::FilterOr:
        return QStringLiteral(" OR ");
    case GroupOp::FilterAnd:
        return QStringLiteral(" AND ");
    case GroupOp::FilterNot:
        return QStringLiteral(" NOT ");
    default:
        return QString();
    }
}

bool IsPatternOperator(ValueOp op) {
    return op == ValueOp::FilterLike || op == ValueOp::FilterNotLike;
}

// --- Literal text of a pattern -----------------------------------------------------------------------------
// The top level of a pattern is read as a sequence of items. Literal characters not made optional by a
// quantifier form runs of text that every match contains. Anything this reading does not follow (top-level
// alternation, quoting, comments, verbs, extended syntax, escapes with arguments) gives no text at all:
// missing a text only costs speed, claiming a wrong one would change results.

// Whether a pattern holds constructs that can change what the top level means wherever they stand.
bool HasUnfollowedConstruct(const QString& pattern) {
    static const QRegularExpression unfollowed(QStringLiteral("\\\\[QE]|\\(\\*|\\(\\?#|\\(\\?[a-zA-Z^-]*x"));
    return pattern.contains(unfollowed);
}

// Escapes of a letter or digit that stand for no literal character and take no argument.
bool IsPlainEscape(QChar c) {
    return c.isDigit() || QStringView(u"dDwWsShHvVRXbBAZzGKaefnrt").contains(c);
}

// The index after the character class opening at `at`, or -1 when it is not followed (POSIX classes,
// quoting) or not closed.
qsizetype SkipClass(const QString& pattern, qsizetype at) {
    qsizetype i = at + 1;
    if (i < pattern.size() && pattern[i] == u'^')
        ++i;
    if (i < pattern.size() && pattern[i] == u']')
        ++i; // a leading ']' is literal
    for (; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'\\')
            ++i;
        else if (c == u'[' && i + 1 < pattern.size() && QStringView(u":.=").contains(pattern[i + 1]))
            return -1;
        else if (c == u']')
            return i + 1;
    }
    return -1;
}

// The index after the group opening at `at`, or -1 when it is not closed.
qsizetype SkipGroup(const QString& pattern, qsizetype at) {
    int depth = 0;
    for (qsizetype i = at; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'\\') {
            ++i;
        } else if (c == u'[') {
            i = SkipClass(pattern, i);
            if (i < 0)
                return -1;
            --i;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')' && --depth == 0) {
            return i + 1;
        }
    }
    return -1;
}

// The index after a quantifier in braces at `at` ("{n}", "{n,}", "{n,m}", "{,m}"), with its minimum; -1 when
// the braces have another shape.
qsizetype SkipBraces(const QString& pattern, qsizetype at, bool& optional) {
    static const QRegularExpression braces(QStringLiteral("\\{(\\d*)(,\\d*)?\\}"));
    const QRegularExpressionMatch match = braces.match(pattern, at, QRegularExpression::NormalMatch,
                                                       QRegularExpression::AnchorAtOffsetMatchOption);
    if (!match.hasMatch())
        return -1;
    optional = match.capturedView(1).isEmpty() || match.capturedView(1).toInt() == 0;
    return match.capturedEnd();
}

} // namespace

TQuorGridFilterValueCondition::TPatternLiteral
TQuorGridFilterValueCondition::RequiredLiteral(const QRegularExpression& pattern) {
    const QString& text = pattern.pattern();
    if (!pattern.isValid() ||
        pattern.patternOptions().testFlag(QRegularExpression::ExtendedPatternSyntaxOption) ||
        HasUnfollowedConstruct(text))
        return {};
    bool caseless = pattern.patternOptions().testFlag(QRegularExpression::CaseInsensitiveOption);
    TPatternLiteral best;
    TPatternLiteral run;
    const auto endRun = [&] {
        if (run.Text.size() > best.Text.size() ||
            (run.Text.size() == best.Text.size() && best.Caseless && !run.Caseless))
            best = run;
        run = {};
    };
    bool afterLiteral = false; // the last item is the run's last character
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        QChar literal;
        if (c == u'|' || c == u')') {
            return {}; // top-level alternation: no text is common to every match
        } else if (c == u'*' || c == u'?' || c == u'+' || c == u'{') {
            bool optional = c != u'+';
            if (c == u'{') {
                i = SkipBraces(text, i, optional);
                if (i < 0)
                    return {};
            } else {
                ++i;
            }
            if (afterLiteral && optional)
                run.Text.chop(1);
            if (i < text.size() && (text[i] == u'?' || text[i] == u'+'))
                ++i; // lazy or possessive
            endRun();
            afterLiteral = false;
            continue;
        } else if (c == u'(') {
            // "(?flags)" changes the options for the rest of the top level; other groups are skipped whole.
            static const QRegularExpression options(QStringLiteral("\\(\\?([imnsJU^-]*)\\)"));
            const QRegularExpressionMatch match = options.match(
                text, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
            if (match.hasMatch()) {
                bool on = true;
                for (QChar flag : match.capturedView(1)) {
                    if (flag == u'-')
                        on = false;
                    else if (flag == u'^')
                        caseless = false;
                    else if (flag == u'i')
                        caseless = on;
                }
                i = match.capturedEnd();
            } else {
                i = SkipGroup(text, i);
                if (i < 0)
                    return {};
            }
        } else if (c == u'[') {
            i = SkipClass(text, i);
            if (i < 0)
                return {};
        } else if (c == u'\\') {
            if (i + 1 >= text.size())
                return {};
            const QChar next = text[i + 1];
            if (next.unicode() < 128 && next.isLetterOrNumber()) {
                if (!IsPlainEscape(next))
                    return {};
                i += 2;
                while (next.isDigit() && i < text.size() && text[i].isDigit())
                    ++i; // back references and octal codes
            } else if (next.isSurrogate()) {
                i += 2;
            } else {
                literal = next; // an escaped sign stands for itself
                i += 2;
            }
        } else if (c == u'.' || c == u'^' || c == u'$' || c.isSurrogate()) {
            ++i;
        } else {
            literal = c;
            ++i;
        }
        // Caseless runs keep to ASCII, whose case pairs are known; a literal that changes case mode starts a
        // new run.
        const bool usable = !literal.isNull() && (!caseless || literal.unicode() < 128);
        if (!usable || (!run.Text.isEmpty() && run.Caseless != caseless))
            endRun();
        afterLiteral = usable;
        if (usable) {
            run.Text += caseless ? literal.toLower() : literal;
            run.Caseless = caseless;
        }
    }
    endRun();
    return best;
}

namespace {

// Whether a text can hold a match of a pattern whose matches all contain `literal`. Caseless, the ASCII
// letters compare in either case, and a text with any character beyond ASCII is kept (Unicode case rules
// pair some of them with ASCII letters).
bool MayContain(QStringView text, QStringView literal, bool caseless) {
    const qsizetype length = literal.size();
    if (length == 0)
        return true;
    const char16_t* chars = text.utf16();
    const char16_t* pattern = literal.utf16();
    if (!caseless) {
        for (qsizetype i = 0; i + length <= text.size(); ++i)
            if (chars[i] == pattern[0] && std::equal(pattern + 1, pattern + length, chars + i + 1))
                return true;
        return false;
    }
    const auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; };
    for (qsizetype i = 0; i < text.size(); ++i)
        if (chars[i] >= 128)
            return true;
    for (qsizetype i = 0; i + length <= text.size(); ++i) {
        qsizetype k = 0;
        while (k < length && fold(chars[i + k]) == pattern[k])
            ++k;
        if (k == length)
            return true;
    }
    return false;
}

} // namespace

void TQuorGridFilterCondition::IsTrueRows(const std::vector<int>& rows, std::vector<char>& result) {
    result.resize(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        result[i] = IsTrue(rows[i]);
}

// --- Value condition ---------------------------------------------------------------------------------------

void TQuorGridFilterValueCondition::SetModelColumn(int column) {
    FModelColumn = column;
    FDataBinding = nullptr;
}

void TQuorGridFilterValueCondition::SetDataBinding(TQuorGridModelDataBinding* dataBinding) {
    FDataBinding = dataBinding;
    FModelColumn = dataBinding ? dataBinding->GetColumn() : -1;
}

void TQuorGridFilterValueCondition::AddValue(const Variant& value) {
    QUOR_ASSERT(FValueSet.count(value) == 0);
    FValueSet.insert(value);
    FValues.push_back(value);
    // Compiled once per value, not per row; an invalid pattern stays invalid and matches nothing.
    FPatterns.emplace_back(value.DisplayText());
    FPatternLiterals.push_back(RequiredLiteral(FPatterns.back()));
}

void TQuorGridFilterValueCondition::ClearValues() {
    FValues.clear();
    FValueSet.clear();
    FPatterns.clear();
    FPatternLiterals.clear();
}

QString TQuorGridFilterValueCondition::GetErrorText() const {
    if (!IsPatternOperator(FOp))
        return QString();
    for (const QRegularExpression& pattern : FPatterns)
        if (!pattern.isValid())
            return QStringLiteral("Invalid pattern '%1': %2 at offset %3")
                .arg(pattern.pattern(), pattern.errorString())
                .arg(pattern.patternErrorOffset());
    return QString();
}

Variant TQuorGridFilterValueCondition::ReadValue(int modelRow) const {
    Variant value;
    bool read = false;
    if (FDataBinding)
        read = FDataBinding->GetValue(modelRow, FRole, value);
    else if (TQuorGridModelController* controller = FFilter ? FFilter->GetController() : nullptr)
        read = controller->GetModelValue(FModelColumn, modelRow, value, FRole);
    return read ? value : Variant();
}

void TQuorGridFilterValueCondition::ReadValues(const std::vector<int>& rows,
                                               std::vector<Variant>& values) const {
    TQuorGridModelController* controller = FFilter ? FFilter->GetController() : nullptr;
    Variant def;
    // A default value reshapes even a failed read in the binding, where a single read gives nothing.
    const bool exact =
        controller && (!FDataBinding || !controller->GetDefaultValue(FModelColumn, FRole, def));
    if (!exact) {
        values.resize(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
            values[i] = ReadValue(rows[i]);
    } else if (FDataBinding) {
        FDataBinding->GetValues(rows, FRole, values);
    } else {
        controller->GetModelColumnValues(FModelColumn, rows, FRole, values);
    }
}

bool TQuorGridFilterValueCondition::ReadTexts(const std::vector<int>& rows, std::vector<QStringView>& texts,
                                              std::vector<bool>& present, bool& byValue) const {
    byValue = false;
    if (!FDataBinding) {
        TQuorGridModelController* controller = FFilter ? FFilter->GetController() : nullptr;
        TQuorModelAbstract* model = controller ? controller->GetModel() : nullptr;
        return model &&
               model->GetColumnTexts(FModelColumn, rows, controller->GetParentIndex(), FRole, texts, present);
    }
    if (FDataBinding->GetTexts(rows, FRole, texts, present))
        return true;
    // A text default value (what the editors of text columns set) leaves every text as it is and stands
    // only for rows without one, which are then decided by their values.
    TQuorGridModelController* controller = FDataBinding->GetController();
    TQuorModelAbstract* model = controller ? controller->GetModel() : nullptr;
    const bool foreign = FDataBinding->GetRelationMode() == TQuorGridRelationMode::ForeignKeyRelation &&
                         FRole != FDataBinding->GetForeignKeyMasterRole();
    Variant def;
    if (!model || foreign || !controller->GetDefaultValue(FDataBinding->GetColumn(), FRole, def) ||
        !def.IsString() ||
        !model->GetColumnTexts(FDataBinding->GetColumn(), rows, controller->GetParentIndex(), FRole, texts,
                               present))
        return false;
    byValue = true;
    return true;
}

bool TQuorGridFilterValueCondition::TestAll(const Variant& value) const {
    for (std::size_t i = 0; i < FValues.size(); ++i) {
        const Variant& w = FValues[i];
        bool holds = false;
        switch (FOp) {
        case ValueOp::FilterLess:
            holds = CompareValues(value, w, false, false) < 0;
            break;
        case ValueOp::FilterLessEqual:
            holds = CompareValues(value, w, false, false) <= 0;
            break;
        case ValueOp::FilterGreater:
            holds = CompareValues(value, w, false, false) > 0;
            break;
        case ValueOp::FilterGreaterEqual:
            holds = CompareValues(value, w, false, false) >= 0;
            break;
        case ValueOp::FilterLike: // a Null or missing value never matches a pattern
            holds = !value.IsClear() && MatchesSomewhere(FPatterns[i], value.DisplayText());
            break;
        case ValueOp::FilterNotLike:
            holds = value.IsClear() || !MatchesSomewhere(FPatterns[i], value.DisplayText());
            break;
        default:
            return false;
        }
        if (!holds)
            return false;
    }
    return true;
}

// A null field reads as Null: it counts as blank, so that "Blanks" (an Unassigned value) finds it.
bool TQuorGridFilterValueCondition::IsInSet(const Variant& value) const {
    if (FValueSet.count(value) != 0)
        return true;
    return value.IsClear() && FValueSet.count(Variant()) != 0;
}
bool TQuorGridFilterValueCondition::TestValue(const Variant& value) const {
    switch (FOp) {
    case ValueOp::FilterUndefined:
        return false;
    case ValueOp::FilterEqual:
        return IsInSet(value);
    case ValueOp::FilterNotEqual:
        return !IsInSet(value);
    default:
        return TestAll(value);
    }
}

bool TQuorGridFilterValueCondition::IsTrue(int modelRow) {
    return TestValue(ReadValue(modelRow));
}

namespace {

// Rows are read in blocks that reuse small buffers instead of holding a text or value for every row at once.
constexpr std::size_t BlockRows = 4096;

// Decides rows by their texts, block by block. `read(block, texts, present, byValue)` reads a block's
// texts; a row with a text is decided by `byText(text)`, one without by `absent`, or by `byValue(row)` when
// the read says values decide such rows. False when the first block has no texts (nothing is decided then);
// a later block without texts is decided by values.
template <typename TRead, typename TByText, typename TByValue>
bool DecideByTexts(const std::vector<int>& rows, std::vector<char>& result, TRead read, TByText byText,
                   bool absent, TByValue byValue) {
    std::vector<int> block;
    std::vector<QStringView> texts;
    std::vector<bool> present;
    result.resize(rows.size());
    for (std::size_t start = 0; start < rows.size(); start += BlockRows) {
        const std::size_t end = std::min(rows.size(), start + BlockRows);
        block.assign(rows.begin() + std::ptrdiff_t(start), rows.begin() + std::ptrdiff_t(end));
        bool absentByValue = false;
        if (!read(block, texts, present, absentByValue)) {
            if (start == 0)
                return false;
            for (std::size_t i = start; i < end; ++i)
                result[i] = byValue(rows[i]);
            continue;
        }
        for (std::size_t i = start; i < end; ++i) {
            const std::size_t k = i - start;
            result[i] = present[k] ? byText(texts[k]) : absentByValue ? byValue(rows[i]) : absent;
        }
    }
    return true;
}

// The results of the patterns for texts already seen in one pass, so that a column of few distinct texts runs
// each expression once per text. Given up when texts rarely repeat, where looking them up costs more than
// it saves.
class TPatternResults {
public:
    template <typename TCompute> bool Get(QStringView text, TCompute compute) {
        if (!FActive)
            return compute();
        if (const auto found = FResults.find(text); found != FResults.end()) {
            ++FHits;
            return found->second;
        }
        const bool result = compute();
        FResults.emplace(text, result);
        if (++FMisses >= FNextCheck) {
            // Worth it while at least one lookup in five finds a text seen before.
            FActive = FHits * 4 >= FMisses;
            FNextCheck *= 2;
            if (!FActive)
                FResults = {};
        }
        return result;
    }

private:
    struct THash {
        std::size_t operator()(QStringView text) const { return qHash(text); }
    };
    std::unordered_map<QStringView, bool, THash> FResults; // views of texts that outlive the pass
    bool FActive = true;
    long long FHits = 0;
    long long FMisses = 0;
    long long FNextCheck = 4096;
};

} // namespace

// Texts of a text column against the set, without making a value per row. Only texts equal texts, so the
// set's other values play no part, except that a clear row matches when the set holds Unassigned (or, with
// no Unassigned, would match Null alone: then Null and missing rows differ, and the value path decides).
bool TQuorGridFilterValueCondition::TestTextsInSet(const std::vector<int>& rows,
                                                   std::vector<char>& result) const {
    const bool blanks = FValueSet.count(Variant()) != 0;
    if (!blanks && FValueSet.count(Variant::Null()) != 0)
        return false;
    std::unordered_multimap<std::size_t, QString> set;
    for (const Variant& value : FValues)
        if (value.IsString()) {
            const QString text = value.ToString();
            set.emplace(qHash(QStringView(text)), text);
        }
    const bool equal = FOp == ValueOp::FilterEqual;
    const auto inSet = [&](QStringView text) {
        const auto [first, last] = set.equal_range(qHash(text));
        for (auto it = first; it != last; ++it)
            if (text == it->second)
                return equal;
        return !equal;
    };
    return DecideByTexts(
        rows, result, [this](auto&... args) { return ReadTexts(args...); }, inSet, blanks == equal,
        [this](int row) { return TestValue(ReadValue(row)); });
}

// Each pattern runs only on texts that hold the text all its matches contain, and once per distinct text
// where texts repeat.
bool TQuorGridFilterValueCondition::TestTextsByPattern(const std::vector<int>& rows,
                                                       std::vector<char>& result) const {
    const bool like = FOp == ValueOp::FilterLike;
    const auto matchesAll = [&](QStringView text) {
        for (std::size_t k = 0; k < FPatterns.size(); ++k) {
            const TPatternLiteral& literal = FPatternLiterals[k];
            const bool matches =
                MayContain(text, literal.Text, literal.Caseless) && MatchesSomewhere(FPatterns[k], text);
            if (matches != like)
                return false;
        }
        return true;
    };
    TPatternResults results;
    const auto decide = [&](QStringView text) { return results.Get(text, [&] { return matchesAll(text); }); };
    // A row without a text matches no pattern; with no pattern at all every row holds.
    return DecideByTexts(
        rows, result, [this](auto&... args) { return ReadTexts(args...); }, decide,
        FPatterns.empty() || !like, [this](int row) { return TestValue(ReadValue(row)); });
}

void TQuorGridFilterValueCondition::IsTrueRows(const std::vector<int>& rows, std::vector<char>& result) {
    if ((FOp == ValueOp::FilterEqual || FOp == ValueOp::FilterNotEqual) && TestTextsInSet(rows, result))
        return;
    if (IsPatternOperator(FOp) && TestTextsByPattern(rows, result))
        return;
    result.resize(rows.size());
    std::vector<int> block;
    std::vector<Variant> values;
    for (std::size_t start = 0; start < rows.size(); start += BlockRows) {
        const std::size_t end = std::min(rows.size(), start + BlockRows);
        block.assign(rows.begin() + std::ptrdiff_t(start), rows.begin() + std::ptrdiff_t(end));
        ReadValues(block, values);
        for (std::size_t i = start; i < end; ++i)
            result[i] = TestValue(values[i - start]);
    }
}

std::unique_ptr<TQuorGridFilterCondition> TQuorGridFilterValueCondition::Clone() const {
    auto copy = std::make_unique<TQuorGridFilterValueCondition>(FFilter);
    copy->FModelColumn = FModelColumn;
    copy->FDataBinding = FDataBinding;
    copy->FRole = FRole;
    copy->FOp = FOp;
    for (const Variant& value : FValues)
        copy->AddValue(value);
    return copy;
}

QString TQuorGridFilterValueCondition::ColumnTitle() const {
    TQuorModelAbstract* model = FFilter->GetController()->GetModel();
    Variant title;
    model->GetHeaderData(FModelColumn, 0, title, TModelItemDataRole::TitleRole);
    QString text = title.IsClear() ? QString() : title.DisplayText();
    if (text.isEmpty()) {
        Variant name;
        model->GetHeaderData(FModelColumn, 0, name, TModelItemDataRole::DisplayRole);
        text = name.IsClear() ? QString() : name.DisplayText();
    }
    return text;
}

QString TQuorGridFilterValueCondition::OperatorText(const Variant& value) const {
    switch (FOp) {
    case ValueOp::FilterEqual:
        return value.IsClear() ? QStringLiteral(" is Blank") : QStringLiteral(" = ");
    case ValueOp::FilterNotEqual:
        return value.IsClear() ? QStringLiteral(" is not Blank") : QStringLiteral(" != ");
    case ValueOp::FilterLess:
        return QStringLiteral(" < ");
    case ValueOp::FilterLessEqual:
        return QStringLiteral(" =< ");
    case ValueOp::FilterGreater:
        return QStringLiteral(" > ");
    case ValueOp::FilterGreaterEqual:
        return QStringLiteral(" => ");
    case ValueOp::FilterLike:
        return QStringLiteral(" LIKE ");
    case ValueOp::FilterNotLike:
        return QStringLiteral(" !LIKE ");
    default:
        return QString();
    }
}

void TQuorGridFilterValueCondition::CreatePresentation(QString& text) const {
    text.clear();
    if (FOp == ValueOp::FilterUndefined || !FFilter || !FFilter->GetController() ||
        !FFilter->GetController()->GetModel())
        return;
    const QString title = ColumnTitle();
    const bool bracketed = FValues.size() > 1 && !FFilter->IsWithoutBrackets(this);
    if (bracketed)
        text += QLatin1Char('(');
    for (std::size_t i = 0; i < FValues.size(); ++i) {
        const Variant& value = FValues[i];
        if (i > 0)
            text += QStringLiteral(" OR ");
        text += QLatin1Char('\'') + title + QLatin1Char('\'') + OperatorText(value);
        if (!value.IsClear())
            text += QLatin1Char('\'') + value.DisplayText() + QLatin1Char('\'');
        if (text.size() >= FilterPresentationLimit)
            return; // cut: no closing bracket
    }
    if (bracketed)
        text += QLatin1Char(')');
}

// --- Frozen rows -------------------------------------------------------------------------------------------

bool TQuorGridFilterFrozenValueCondition::GetFrozenPosition(int modelRow) const {
    const auto found = FModelRows.find(modelRow);
    return found != FModelRows.end() && found->second;
}

std::unique_ptr<TQuorGridFilterCondition> TQuorGridFilterFrozenValueCondition::Clone() const {
    auto copy = std::make_unique<TQuorGridFilterFrozenValueCondition>(FFilter);
    copy->FModelRows = FModelRows;
    return copy;
}

void TQuorGridFilterFrozenValueCondition::RowInserted(int modelRow) {
    std::unordered_map<int, bool> renumbered;
    for (const auto& [row, top] : FModelRows)
        renumbered[row >= modelRow ? row + 1 : row] = top;
    FModelRows.swap(renumbered);
}

void TQuorGridFilterFrozenValueCondition::RowsRemoved(int startRow, int endRow) {
    const int count = endRow - startRow + 1;
    std::unordered_map<int, bool> renumbered;
    for (const auto& [row, top] : FModelRows) {
        if (row < startRow)
            renumbered[row] = top;
        else if (row > endRow)
            renumbered[row - count] = top;
    }
    FModelRows.swap(renumbered);
}

// --- Group condition ---------------------------------------------------------------------------------------

bool TQuorGridFilterGroupCondition::IsTrue(int modelRow) {
    bool result = true;
    for (std::size_t i = 0; i < FItems.size(); ++i) {
        const TItem& item = FItems[i];
        QUOR_ASSERT(item.op != GroupOp::FilterGroupUndefined);
        if (i == 0)
            result = item.c->IsTrue(modelRow); // the first item's operator is not applied
        else if (item.op == GroupOp::FilterAnd)
            result = result && item.c->IsTrue(modelRow);
        else if (item.op == GroupOp::FilterOr)
            result = result || item.c->IsTrue(modelRow);
        else
            result = result && !item.c->IsTrue(modelRow); // NOT means AND NOT
    }
    return result;
}

// Left to right as IsTrue, each item asked only for the rows it can still change.
void TQuorGridFilterGroupCondition::IsTrueRows(const std::vector<int>& rows, std::vector<char>& result) {
    result.assign(rows.size(), 1);
    std::vector<std::size_t> open;
    std::vector<int> openRows;
    std::vector<char> itemResult;
    for (std::size_t i = 0; i < FItems.size(); ++i) {
        const TItem& item = FItems[i];
        QUOR_ASSERT(item.op != GroupOp::FilterGroupUndefined);
        if (i == 0) {
            item.c->IsTrueRows(rows, result);
            continue;
        }
        const char undecided = item.op == GroupOp::FilterOr ? 0 : 1;
        open.clear();
        openRows.clear();
        for (std::size_t k = 0; k < rows.size(); ++k)
            if (result[k] == undecided) {
                open.push_back(k);
                openRows.push_back(rows[k]);
            }
        if (open.empty())
            continue;
        item.c->IsTrueRows(openRows, itemResult);
        const bool negate = item.op == GroupOp::FilterNot;
        for (std::size_t k = 0; k < open.size(); ++k)
            result[open[k]] = char(bool(itemResult[k]) != negate);
    }
}

std::unique_ptr<TQuorGridFilterCondition> TQuorGridFilterGroupCondition::Clone() const {
    auto copy = std::make_unique<TQuorGridFilterGroupCondition>(FFilter);
    for (const TItem& item : FItems)
        copy->FItems.push_back(TItem{item.c->Clone(), item.op});
    return copy;
}

void TQuorGridFilterGroupCondition::CreatePresentation(QString& text) const {
    const bool bracketed = !FFilter->IsWithoutBrackets(this);
    text = bracketed ? QStringLiteral("(") : QString();
    for (std::size_t i = 0; i < FItems.size(); ++i) {
        const TItem& item = FItems[i];
        if (i > 0) {
            if (item.op == GroupOp::FilterGroupUndefined) {
                text.clear();
                return;
            }
            text += GroupOperatorText(item.op);
        }
        if (!bracketed && FItems.size() == 1)
            FFilter->AddWithoutBrackets(item.c.get()); // a sole child is not bracketed either
        QString itemText;
        item.c->CreatePresentation(itemText);
        FFilter->RemoveWithoutBrackets(item.c.get());
        text += itemText;
        if (text.size() >= FilterPresentationLimit)
            return; // cut: no closing bracket
    }
    if (bracketed)
        text += QLatin1Char(')');
}

int TQuorGridFilterGroupCondition::GetConditionCount() const {
    int count = int(FItems.size());
    for (const TItem& item : FItems)
        count += item.c->GetConditionCount();
    return count;
}

TQuorGridFilterGroupCondition* TQuorGridFilterGroupCondition::AddGroup(GroupOp op) {
    return static_cast<TQuorGridFilterGroupCondition*>(
        AddCondition(std::make_unique<TQuorGridFilterGroupCondition>(FFilter), op));
}

TQuorGridFilterValueCondition* TQuorGridFilterGroupCondition::AddValue(int column, TModelItemDataRole role,
                                                                       GroupOp groupOperator,
                                                                       ValueOp valueOperator,
                                                                       const Variant& value) {
    auto condition = std::make_unique<TQuorGridFilterValueCondition>(FFilter);
    condition->SetModelColumn(column);
    condition->SetModelRole(role);
    condition->SetValueOperator(valueOperator);
    condition->AddValue(value);
    return AddValue(std::move(condition), groupOperator);
}

TQuorGridFilterValueCondition*
TQuorGridFilterGroupCondition::AddValue(std::unique_ptr<TQuorGridFilterValueCondition> valueCondition,
                                        GroupOp groupOperator) {
    return static_cast<TQuorGridFilterValueCondition*>(
        AddCondition(std::move(valueCondition), groupOperator));
}

TQuorGridFilterCondition*
TQuorGridFilterGroupCondition::AddCondition(std::unique_ptr<TQuorGridFilterCondition> condition,
                                            GroupOp groupOperator) {
    FItems.push_back(TItem{std::move(condition), groupOperator});
    return FItems.back().c.get();
}

void TQuorGridFilterGroupCondition::RemoveCondition(int index) {
    if (index >= 0 && index < GetCount())
        FItems.erase(FItems.begin() + index);
}

TQuorGridFilterCondition* TQuorGridFilterGroupCondition::GetCondition(int index, GroupOp& op) const {
    if (index < 0 || index >= GetCount())
        return nullptr;
    op = FItems[std::size_t(index)].op;
    return FItems[std::size_t(index)].c.get();
}

// --- History -----------------------------------------------------------------------------------------------

namespace {

std::unique_ptr<TQuorGridFilterGroupCondition> CloneGroup(const TQuorGridFilterGroupCondition& group) {
    return std::unique_ptr<TQuorGridFilterGroupCondition>(
        static_cast<TQuorGridFilterGroupCondition*>(group.Clone().release()));
}

} // namespace

TQuorGridFilterGroupCondition* TQuorGridFilterHistory::GetCondition(int index) const {
    return index >= 0 && index < GetCount() ? FConditions[std::size_t(index)].get() : nullptr;
}

void TQuorGridFilterHistory::SetCondition(std::unique_ptr<TQuorGridFilterGroupCondition> condition,
                                          bool update) {
    if (update) {
        QUOR_ASSERT(FCurrentIndex >= 0 && FCurrentIndex < GetCount());
        FConditions[std::size_t(FCurrentIndex)] = std::move(condition);
        return;
    }
    FConditions.erase(FConditions.begin() + (FCurrentIndex + 1), FConditions.end());
    FConditions.push_back(std::move(condition));
    if (GetCount() > FilterHistoryCapacity)
        FConditions.erase(FConditions.begin());
    FCurrentIndex = GetCount() - 1;
    if (OnChange)
        OnChange(this);
}

void TQuorGridFilterHistory::SetCurrentIndex(int index) {
    if (index < 0 || index >= GetCount())
        return;
    FCurrentIndex = index;
    FFilter->SetActive(true);
    FFilter->SetCondition(CloneGroup(*FConditions[std::size_t(index)]), false);
    if (TQuorGridModelController* controller = FFilter->GetController())
        controller->Refresh();
}

// --- Filter ------------------------------------------------------------------------------------------------

TQuorGridFilter::TQuorGridFilter(TQuorGridModelController* controller)
    : FController(controller)
    , FHistory(std::make_unique<TQuorGridFilterHistory>(this)) {}

TQuorGridFilter::~TQuorGridFilter() = default;

void TQuorGridFilter::SetCondition(std::unique_ptr<TQuorGridFilterGroupCondition> groupCondition,
                                   bool addToHistory) {
    FCondition = std::move(groupCondition);
    if (FCondition && addToHistory)
        FHistory->SetCondition(CloneGroup(*FCondition), false);
}

void TQuorGridFilter::validateRows(const std::vector<int>& rows, std::vector<char>& result) {
    if (FCondition)
        FCondition->IsTrueRows(rows, result);
    else
        result.assign(rows.size(), 1);
}

void TQuorGridFilter::SetActive(bool active) {
    if (FActive == active)
        return;
    FActive = active;
    if (!FController || FController->GetViewHost().IsDestroying())
        return;
    if (active)
        FController->GetViewHost().FilterActivated();
    else
        FController->GetViewHost().FilterDeactivated();
}

void TQuorGridFilter::GetPresentation(const TQuorGridFilterCondition* condition, QString& text) {
    if (!condition) {
        text = QStringLiteral("<") + QStringLiteral("Filter is Empty") + QStringLiteral(">");
        return;
    }
    AddWithoutBrackets(condition);
    condition->CreatePresentation(text);
    RemoveWithoutBrackets(condition);
}

QString TQuorGridFilter::GetName() {
    if (FName.isEmpty())
        GetPresentation(FCondition.get(), FName);
    return FName;
}

int TQuorGridFilter::GetConditionCount() const {
    if (!FCondition)
        return 0;
    const int count = FCondition->GetConditionCount();
    return count > 0 ? count - 1 : count;
}

bool TQuorGridFilter::IsWithoutBrackets(const TQuorGridFilterCondition* condition) const {
    return std::find(FBrackets.begin(), FBrackets.end(), condition) != FBrackets.end();
}

void TQuorGridFilter::RemoveWithoutBrackets(const TQuorGridFilterCondition* condition) {
    const auto found = std::find(FBrackets.begin(), FBrackets.end(), condition);
    if (found != FBrackets.end())
        FBrackets.erase(found);
}

} // namespace Quor
