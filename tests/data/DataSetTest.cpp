/*
 * Exercises the in-memory data set through a data source and a recording link, then the column
 * store beneath it. The fixture builds four records, "a" to "d", with an auto-increment id, a
 * 20-character name and a currency price, and links them up. The log is cleared once the link is
 * attached, so each test compares only the notifications its own calls cause, each written with
 * the state and record count at that moment. ColumnStoreTest uses TQuorColumn on its own: nulls,
 * typed values, integer widths, text reuse, and long text and byte runs through edits.
 */
#include "Platform/Data/DataLink.h"
#include "Platform/Data/DataSource.h"
#include "Platform/Data/MemDataSet.h"

#include "DataTestSupport.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <limits>
#include <vector>

using namespace Quor;

namespace {

// "?" is returned only for a value outside the five listed states.
const char* StateName(TDataSetState state) {
    switch (state) {
    case TDataSetState::dsInactive:
        return "inactive";
    case TDataSetState::dsBrowse:
        return "browse";
    case TDataSetState::dsEdit:
        return "edit";
    case TDataSetState::dsInsert:
        return "insert";
    case TDataSetState::dsSetKey:
        return "setkey";
    }
    return "?";
}

// Writes every notification down with the data set's state and record count at that moment.
class TRecordingLink : public TDataLink {
public:
    QStringList Log;

protected:
    // A link without a data set logs "inactive" and -1. An inactive data set also gives -1 for the
    // count, which is how "inactive inactive -1" arises after Close.
    void Note(const QString& what) {
        const TDataSet* ds = GetDataSet();
        Log << QStringLiteral("%1 %2 %3")
                   .arg(what, QLatin1String(StateName(ds ? ds->GetState() : TDataSetState::dsInactive)))
                   .arg(ds && ds->IsActive() ? ds->GetRecordCount() : -1);
    }
    void ActiveChanged() override { Note(IsActive() ? "active" : "inactive"); }
    void CheckBrowseMode() override { Note("check"); }
    void DataSetChanged() override { Note("changed"); }
    void DataSetScrolled(int distance) override { Note(QStringLiteral("scrolled(%1)").arg(distance)); }
    void EditingChanged() override { Note(IsEditing() ? "editing" : "not-editing"); }
    void LayoutChanged() override { Note("layout"); }
    // "nil" marks a record change not tied to one field, such as the one Edit sends.
    void RecordChanged(TField* field) override {
        Note(QStringLiteral("record(%1)").arg(field ? field->GetFieldName() : "nil"));
    }
    void UpdateData() override { Note("update-data"); }
};

class DataSetTest : public ::testing::Test {
protected:
    // The null Variant for id leaves numbering to auto-increment, so an appended fifth record gets
    // id 5. First() puts the cursor on "a" before the link is attached.
    void SetUp() override {
        DataSet.GetFieldDefs().Add("id", TFieldType::ftAutoInc);
        DataSet.GetFieldDefs().Add("name", TFieldType::ftWideString, 20);
        DataSet.GetFieldDefs().Add("price", TFieldType::ftCurrency);
        DataSet.CreateDataSet();
        for (const char* name : {"a", "b", "c", "d"})
            DataSet.AppendRecord({Variant(), Variant(name), Variant(1.5)});
        DataSet.First();
        Source.SetDataSet(&DataSet);
        Link.SetDataSource(&Source);
        Link.Log.clear();
    }
    QString Name() const { return DataSet.FieldByName("name")->GetAsString(); }

    TMemDataSet DataSet;
    TDataSource Source;
    TRecordingLink Link;
};

} // namespace

// The insert state is entered before the first "changed", while the count is still 4. The field
// change, update-data and a final check all happen in insert. Only on leaving insert does the
// count reach 5. The new row is then record 5 with id 5, numbered at post.
TEST_F(DataSetTest, AppendAndPostNotifyInThePlatformOrder) {
    DataSet.Append();
    EXPECT_EQ(DataSet.GetRecordCount(), 4) << "an unposted append is not counted";
    EXPECT_TRUE(DataSet.IsEof());
    DataSet.FieldByName("name")->SetValue("e");
    DataSet.Post();
    EXPECT_EQ(Link.Log, (QStringList{"check browse 4", "editing insert 4", "changed insert 4",
                                     "record(name) insert 4", "update-data insert 4", "check insert 4",
                                     "not-editing browse 5", "changed browse 5"}));
    EXPECT_EQ(DataSet.GetRecNo(), 5);
    EXPECT_EQ(DataSet.FieldByName("id")->GetAsInteger(), 5) << "auto-increment numbered on post";
}

// Cancelling an append sends check, not-editing and changed but no update-data, and the cursor
// falls back to the last record, "d".
TEST_F(DataSetTest, CancelAfterAppendLeavesTheCountAndReturnsToTheLastRecord) {
    DataSet.Append();
    DataSet.FieldByName("name")->SetValue("x");
    Link.Log.clear();
    DataSet.Cancel();
    EXPECT_EQ(Link.Log, (QStringList{"check insert 4", "not-editing browse 4", "changed browse 4"}));
    EXPECT_EQ(DataSet.GetRecNo(), 4);
    EXPECT_EQ(Name(), "d");
}

TEST_F(DataSetTest, DeleteLeavesTheCursorOnTheFollowingRecord) {
    struct Case {
        int RecNo;
        const char* After;
        int AfterRecNo;
    };
    // The cases run in turn on one data set. Deleting record 2 ("b") of a, b, c, d leaves "c" at
    // 2. Deleting record 3 ("d"), now last of a, c, d, leaves the new last record "c" at 2.
    // Deleting record 2 of a, c leaves "a" at 1. The expected log pairs the count before the
    // delete (+1) with the count after it.
    for (const Case c : {Case{2, "c", 2}, Case{3, "c", 2}, Case{2, "a", 1}}) {
        DataSet.SetRecNo(c.RecNo);
        Link.Log.clear();
        DataSet.Delete();
        EXPECT_EQ(Link.Log, (QStringList{"check browse " + QString::number(DataSet.GetRecordCount() + 1),
                                         "changed browse " + QString::number(DataSet.GetRecordCount())}));
        EXPECT_EQ(Name(), c.After);
        EXPECT_EQ(DataSet.GetRecNo(), c.AfterRecNo);
    }
}

// Edit sends record(nil) once the edit state is entered. The price is set from text and read back
// scaled: 2.25 becomes 22500, a scale of 10000.
TEST_F(DataSetTest, EditAndPostChangeStateBeforeTheDataSetChange) {
    DataSet.SetRecNo(2);
    Link.Log.clear();
    DataSet.Edit();
    DataSet.FieldByName("price")->SetValue("2.25");
    DataSet.Post();
    EXPECT_EQ(Link.Log, (QStringList{"check browse 4", "editing edit 4", "record(nil) edit 4",
                                     "record(price) edit 4", "update-data edit 4", "check edit 4",
                                     "not-editing browse 4", "changed browse 4"}));
    EXPECT_EQ(DataSet.FieldByName("price")->GetAsCurrency().Scaled, 22500);
}

// Moving off a modified record posts it, which is why "A" is found again after First. Moving right
// after an Append that set nothing drops the new row, so the count stays at 4.
TEST_F(DataSetTest, MovingPostsAModifiedRecordAndCancelsAnUntouchedOne) {
    DataSet.Edit();
    DataSet.FieldByName("name")->SetValue("A");
    DataSet.Next();
    EXPECT_EQ(DataSet.GetState(), TDataSetState::dsBrowse);
    DataSet.First();
    EXPECT_EQ(Name(), "A");
    DataSet.Append();
    DataSet.Next();
    EXPECT_EQ(DataSet.GetRecordCount(), 4) << "an untouched append is dropped";
}

TEST_F(DataSetTest, MoveByReportsTheDistanceMovedAndTheEnds) {
    struct Case {
        int Distance;
        int Moved;
        int RecNo;
        bool Bof;
        bool Eof;
    };
    // From record 1 in turn: +2 lands on 3. +5 can only go 1 further, to 4, and sets Eof. -1 goes
    // back to 3 and clears Eof. -9 stops after 2 at record 1 with Bof. 0 moves nothing and keeps
    // Bof. Every call logs a check, and only non-zero moves log scrolled with the distance
    // actually moved.
    const Case cases[] = {{2, 2, 3, false, false},
                          {5, 1, 4, false, true},
                          {-1, -1, 3, false, false},
                          {-9, -2, 1, true, false},
                          {0, 0, 1, true, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(DataSet.MoveBy(c.Distance), c.Moved) << c.Distance;
        EXPECT_EQ(DataSet.GetRecNo(), c.RecNo);
        EXPECT_EQ(DataSet.IsBof(), c.Bof);
        EXPECT_EQ(DataSet.IsEof(), c.Eof);
    }
    // The link's window is one record: it follows the cursor record by record.
    EXPECT_EQ(Link.Log, (QStringList{"check browse 4", "scrolled(2) browse 4", "check browse 4",
                                     "scrolled(1) browse 4", "check browse 4", "scrolled(-1) browse 4",
                                     "check browse 4", "scrolled(-2) browse 4", "check browse 4"}));
}

// Two disables need two enables. Nothing done while disabled reaches the link piece by piece, and
// the outer enable sends a single "changed". A disable and enable pair with nothing between them
// sends nothing at all.
TEST_F(DataSetTest, DisableControlsNestsAndSendsOneChange) {
    DataSet.DisableControls();
    DataSet.DisableControls();
    DataSet.Next();
    DataSet.Edit();
    DataSet.FieldByName("name")->SetValue("B");
    DataSet.Post();
    DataSet.EnableControls();
    EXPECT_TRUE(Link.Log.isEmpty());
    DataSet.EnableControls();
    EXPECT_EQ(Link.Log, (QStringList{"changed browse 4"}));
    Link.Log.clear();
    DataSet.DisableControls();
    DataSet.EnableControls();
    EXPECT_TRUE(Link.Log.isEmpty()) << "nothing happened, nothing is sent";
}

// Close sends one inactive notice and leaves no fields. Reopening ends with "active browse 0", so
// the reopened set reports no records.
TEST_F(DataSetTest, OpenAndCloseReachTheLinks) {
    DataSet.Close();
    EXPECT_EQ(Link.Log, (QStringList{"inactive inactive -1"}));
    EXPECT_EQ(DataSet.GetFieldCount(), 0);
    DataSet.Open();
    EXPECT_EQ(Link.Log.last(), "active browse 0");
}

// A write outside editing, a currency that cannot be parsed and a write to a read-only field all
// raise EDatabaseError. FieldByName raises for an unknown name, while FindField matches names
// regardless of case.
TEST_F(DataSetTest, FieldsRefuseWritesOutsideEditingAndBadValues) {
    EXPECT_THROW(DataSet.FieldByName("name")->SetValue("x"), EDatabaseError);
    DataSet.Edit();
    EXPECT_THROW(DataSet.FieldByName("price")->SetValue("lots"), EDatabaseError);
    DataSet.FieldByName("id")->SetReadOnly(true);
    EXPECT_THROW(DataSet.FieldByName("id")->SetValue(9), EDatabaseError);
    DataSet.Cancel();
    EXPECT_THROW(DataSet.FieldByName("missing"), EDatabaseError);
    EXPECT_EQ(DataSet.FindField("NAME"), DataSet.FieldByName("name"));
}

// Field 1 is "name", the second definition. First an empty required name and then a BeforePost
// handler that throws each make Post raise, leaving the row in insert and uncounted. Once the
// handler is removed, the same row posts and the count becomes 5.
TEST_F(DataSetTest, RequiredFieldsAndRefusingHandlersKeepTheRecordOpen) {
    DataSet.GetFields().GetField(1)->SetRequired(true);
    DataSet.Append();
    DataSet.FieldByName("price")->SetValue(1);
    EXPECT_THROW(DataSet.Post(), EDatabaseError);
    EXPECT_EQ(DataSet.GetState(), TDataSetState::dsInsert);
    EXPECT_EQ(DataSet.GetRecordCount(), 4);
    DataSet.BeforePost = [](TDataSet&) { throw EDatabaseError("refused"); };
    DataSet.FieldByName("name")->SetValue("z");
    EXPECT_THROW(DataSet.Post(), EDatabaseError);
    EXPECT_EQ(DataSet.GetRecordCount(), 4);
    DataSet.BeforePost = nullptr;
    DataSet.Post();
    EXPECT_EQ(DataSet.GetRecordCount(), 5);
}

// The field type decides alignment (the number right, the text left) and the auto-increment flag.
// Currency counts as float-like; the auto-increment integer does not but has limits. The display
// label defaults to the field name.
TEST_F(DataSetTest, FieldPropertiesFollowTheFieldType) {
    const TField* id = DataSet.FieldByName("id");
    const TField* name = DataSet.FieldByName("name");
    const TField* price = DataSet.FieldByName("price");
    EXPECT_EQ(id->GetAlignment(), TAlignment::taRightJustify);
    EXPECT_EQ(name->GetAlignment(), TAlignment::taLeftJustify);
    EXPECT_EQ(id->GetAutoGenerateValue(), TAutoRefreshFlag::arAutoInc);
    EXPECT_TRUE(price->IsCurrency());
    EXPECT_TRUE(price->IsFloatLikeField());
    EXPECT_FALSE(id->IsFloatLikeField());
    EXPECT_TRUE(id->HasLimits());
    EXPECT_FALSE(name->IsNumericField());
    EXPECT_EQ(name->GetDisplayLabel(), "name");
    EXPECT_EQ(int(price->GetDataType()), 7);
}

TEST(ColumnStoreTest, KeepsEveryKindWithNullsThroughInsertAndErase) {
    struct Case {
        TFieldType Type;
        Variant Value;
    };
    const Case cases[] = {{TFieldType::ftInteger, Variant(-7)},
                          {TFieldType::ftLargeint, Variant(qint64(1) << 40)},
                          {TFieldType::ftFloat, Variant(2.5)},
                          {TFieldType::ftSingle, Variant::FromSingle(0.25f)},
                          {TFieldType::ftCurrency, Variant(TCurrency::FromScaled(123456))},
                          {TFieldType::ftDateTime, Variant::FromDateTime(45000.25)},
                          {TFieldType::ftBoolean, Variant(true)},
                          {TFieldType::ftWideString, Variant(QString::fromUtf16(u"a\0b\"c", 5))},
                          {TFieldType::ftBlob, Variant(QByteArray("\0\1\2", 3))},
                          {TFieldType::ftVariant, Variant("any")}};
    // Insert at 0, then a null at 0, then at 2 gives null, value, value. Erasing row 1 brings the
    // last value down to row 1, and the two Set calls then swap which row is null. The string
    // holds a NUL and a quote and the blob zero bytes, so both must come back at full length. The
    // VarType check makes sure each kind comes back as the Variant type it went in as.
    for (const Case& c : cases) {
        TQuorColumn column(c.Type);
        column.Insert(0, c.Value);
        column.Insert(0, Variant::Null());
        column.Insert(2, c.Value);
        ASSERT_EQ(column.Count(), 3);
        EXPECT_TRUE(column.Get(0).IsNull());
        EXPECT_TRUE(column.Get(1) == c.Value) << int(c.Type);
        EXPECT_EQ(column.Get(1).VarType(), c.Value.VarType()) << int(c.Type);
        column.Erase(1);
        EXPECT_TRUE(column.Get(1) == c.Value);
        column.Set(0, c.Value);
        column.Set(1, Variant::Null());
        EXPECT_TRUE(column.Get(0) == c.Value);
        EXPECT_TRUE(column.IsNull(1));
    }
}

// An empty QStringView appended and an empty string inserted both read as empty text, never as
// null.
TEST(ColumnStoreTest, EmptyTextIsNotNull) {
    TQuorColumn column(TFieldType::ftWideString);
    column.AppendText(QStringView());
    column.Insert(1, Variant(""));
    EXPECT_FALSE(column.IsNull(0));
    EXPECT_TRUE(column.Get(1) == Variant(""));
}

// 2000 replacements of about 5000 characters each write roughly 2000 × 5000 × 2 = 20 MB of UTF-16
// into 100 rows. The bound of 100 × 5000 × 2 × 4 bytes is four times the 1 MB that stays live, so
// text that has been replaced must not pile up.
TEST(ColumnStoreTest, ReplacedTextsDoNotGrowThePoolWithoutBound) {
    TQuorColumn column(TFieldType::ftWideString);
    for (int i = 0; i < 100; ++i)
        column.AppendText(u"start");
    const QString big(5000, QLatin1Char('x'));
    for (int round = 0; round < 2000; ++round)
        column.Set(round % 100, Variant(big + QString::number(round)));
    EXPECT_LT(column.MemoryBytes(), std::size_t(100 * 5000 * 2 * 4));
    EXPECT_TRUE(column.Get(99) == Variant(big + "1999"));
}

// Integer columns take as many bytes as their type needs; a value beyond that width (a 64-bit number written
// to a 32-bit field) is kept aside exactly, wherever rows are inserted or erased around it.
TEST(ColumnStoreTest, IntegersTakeTheirTypesWidthAndKeepLargerValuesAside) {
    struct Case {
        TFieldType Type;
        int Width;
        qint64 Low, High;
    };
    const Case cases[] = {{TFieldType::ftShortint, 1, -128, 127},
                          {TFieldType::ftSmallint, 2, -32768, 32767},
                          {TFieldType::ftInteger, 4, std::numeric_limits<qint32>::min(),
                           std::numeric_limits<qint32>::max()},
                          {TFieldType::ftLargeint, 8, std::numeric_limits<qint64>::min() + 1,
                           std::numeric_limits<qint64>::max()}};
    // The bound allows Width bytes per row plus an eighth of a byte per row and 64 bytes; for
    // ftSmallint that is 4096 × 2 + 512 + 64 = 8768 bytes.
    constexpr int Rows = 4096;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Type));
        TQuorColumn column(c.Type);
        column.Reserve(Rows);
        for (int i = 0; i < Rows; ++i)
            column.AppendInteger(i % 2 ? c.Low : c.High);
        EXPECT_FALSE(column.HasOddValues());
        EXPECT_LE(column.MemoryBytes(), std::size_t(Rows * c.Width + Rows / 8 + 64));
        EXPECT_EQ(column.GetInteger(1), c.Low);
        EXPECT_EQ(column.GetInteger(2), c.High);
        // Largeint has no wider value to set aside, so only the narrower types go through the
        // out-of-range steps.
        if (c.Width == 8)
            continue;
        // For ftShortint, 128 is appended at row 4096 and -129 is set at row 0, both out of range.
        // Inserting 5 at row 1 shifts everything up one; erasing row 2 then removes the former row
        // 1. That leaves the former row 2 (High) at row 2 and the appended value back at index
        // Rows, and writing High there reads back as High.
        const qint64 beyond = c.High + 1;
        column.AppendInteger(beyond);
        column.Set(0, Variant(c.Low - 1));
        column.Insert(1, Variant(qint64(5)));
        column.Erase(2);
        EXPECT_TRUE(column.HasOddValues());
        EXPECT_TRUE(column.Get(0) == Variant(c.Low - 1));
        EXPECT_TRUE(column.Get(1) == Variant(5));
        EXPECT_EQ(column.GetInteger(2), c.High);
        EXPECT_TRUE(column.Get(Rows) == Variant(beyond));
        EXPECT_FALSE(column.IsNull(Rows));
        column.Set(Rows, Variant(c.High));
        EXPECT_EQ(column.GetInteger(Rows), c.High);
    }
    // A boolean column takes an integer 1 as well as Variant booleans, and two rows must stay
    // within 2 bytes plus 64 of overhead.
    TQuorColumn flags(TFieldType::ftBoolean);
    flags.AppendInteger(1);
    flags.Insert(0, Variant(false));
    flags.Set(1, Variant(true));
    EXPECT_TRUE(flags.Get(0) == Variant(false));
    EXPECT_TRUE(flags.Get(1) == Variant(true));
    EXPECT_LE(flags.MemoryBytes(), std::size_t(2 + 64));
}

// Lengths up to 65534 sit beside the handle, longer ones in the pool; runs longer than a pool chunk get one of
// their own. All of them read back whole, through appends, edits, erases and the compaction that follows.
TEST(ColumnStoreTest, LongAndShortRunsReadBackWholeThroughEditsAndCompaction) {
    // The lengths sit on both sides of 65534 and reach well past it with 300000. Each text ends in
    // '#', so a read that is cut short or shifted shows in its last character as well as its size.
    const std::vector<int> lengths = {0, 1, 65534, 65535, 65536, 300000, 7};
    const auto text = [](int length, int salt) {
        // The salt picks the filler letter, so successive rounds write different contents even at
        // the same length.
        QString value(length, QLatin1Char('a' + salt % 26));
        if (length > 0)
            value[length - 1] = QLatin1Char('#');
        return value;
    };
    TQuorColumn texts(TFieldType::ftWideMemo);
    TQuorColumn bytes(TFieldType::ftBlob);
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        const QString value = text(lengths[i], int(i));
        texts.AppendText(value);
        bytes.AppendBytes(value.toLatin1());
    }
    // Replace every row many times over, so that most of each pool dies and is compacted away.
    std::vector<QString> expected(lengths.size());
    // Round r gives row i the length at index (i + r) mod 7, so every row cycles through every
    // length and its letter changes each round.
    for (int round = 0; round < 40; ++round)
        for (std::size_t i = 0; i < lengths.size(); ++i) {
            expected[i] = text(lengths[(i + std::size_t(round)) % lengths.size()], round);
            texts.Set(qsizetype(i), Variant(expected[i]));
            bytes.Set(qsizetype(i), Variant(expected[i].toLatin1()));
        }
    // Erasing row 1 shifts the later rows down, and expected is erased at the same place before
    // comparing.
    texts.Erase(1);
    bytes.Erase(1);
    expected.erase(expected.begin() + 1);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].size());
        EXPECT_EQ(texts.GetText(qsizetype(i)).size(), expected[i].size());
        EXPECT_TRUE(texts.GetText(qsizetype(i)) == expected[i]);
        EXPECT_TRUE(texts.Get(qsizetype(i)) == Variant(expected[i]));
        EXPECT_TRUE(bytes.Get(qsizetype(i)) == Variant(expected[i].toLatin1()));
    }
    std::size_t live = 0;
    for (const QString& value : expected)
        live += std::size_t(value.size());
    // After the last round, erased row 1 held the 300000-character text, leaving 496613 - 300000 =
    // 196613 live characters. The bound is therefore about 2 × 196613 × 2 + 4 MiB ≈ 5 MB, against
    // roughly 40 MB written over the forty rounds.
    EXPECT_LT(texts.MemoryBytes(), 2 * live * sizeof(char16_t) + 4 * (std::size_t(1) << 20));
}
