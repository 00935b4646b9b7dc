/*
 * Pins down the value semantics of Variant and TCurrency through table-driven cases. It covers
 * type codes, exact four-place currency parsing and rounding, conversions between kinds and their
 * failures, and equality that must agree with Hash across numeric kinds. It also covers the
 * ordering rules of CompareValues and CompareForSort, and the round trip through QVariant. Each
 * table row carries the value, the target or partner, and the expected outcome. Failures are
 * reported with DisplayText, so that method must itself never throw.
 */
#include "Platform/QuorVariant.h"

#include "DataTestSupport.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <algorithm>
#include <unordered_set>
#include <vector>

using namespace Quor;

namespace {
// The time parts default to zero, so Date(2024, 2, 29) is midnight of that day.
Variant Date(int y, int m, int d, int h = 0, int min = 0, int s = 0, int ms = 0) {
    return Variant::FromDateTime(DateTimeFromQt(QDateTime(QDate(y, m, d), QTime(h, min, s, ms))));
}
// A parse failure is recorded without stopping the test, and the default TCurrency is still
// returned.
Variant Money(const char* text) {
    TCurrency c;
    EXPECT_TRUE(TCurrency::TryParse(QString::fromLatin1(text), c)) << text;
    return Variant(c);
}
// Cuts CompareValues results down to -1, 0 or 1, because some comparisons return a larger
// magnitude, such as 2.
int SignOf(qint64 v) {
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}
} // namespace

// Empty and Null are distinct states. The numeric codes of varCurrency and varDate are fixed at 6
// and 7, and a boolean does not count as numeric.
TEST(VariantTest, KindsAndTypeCodes) {
    EXPECT_TRUE(Variant().IsEmpty());
    EXPECT_TRUE(Variant::Null().IsNull());
    EXPECT_FALSE(Variant::Null().IsEmpty());
    EXPECT_EQ(Variant(5).VarType(), TVarType::varInteger);
    EXPECT_EQ(Variant(qint64(5)).VarType(), TVarType::varInt64);
    EXPECT_EQ(Variant(QStringLiteral("a")).VarType(), TVarType::varUString);
    EXPECT_EQ(Variant(QByteArray("ab")).VarType(), TVarType::varByteArray);
    EXPECT_EQ(quint16(TVarType::varCurrency), 6);
    EXPECT_EQ(quint16(TVarType::varDate), 7);
    EXPECT_TRUE(Variant::FromWord(3).IsOrdinal());
    EXPECT_TRUE(Money("1.5").IsNumeric());
    EXPECT_FALSE(Variant(true).IsNumeric());
}

// Scaled holds the value times 10000, so "12.5" gives 125000. Digits past the fourth place round
// half to even: "0.00005" gives 0 and "0.00015" gives 2, while "0.000051" is above the half and
// gives 1. Surrounding spaces are trimmed, and printing drops trailing zeros.
TEST(CurrencyTest, ParsesAndPrintsExactly) {
    struct Case {
        const char* Text;
        qint64 Scaled;
        const char* Printed;
    };
    const Case cases[] = {
        {"12.5", 125000, "12.5"},
        {"-0.0001", -1, "-0.0001"},
        {"7", 70000, "7"},
        {"0.00005", 0, "0"},
        {"0.00015", 2, "0.0002"},
        {"0.000051", 1, "0.0001"},
        {"922337203685477.5807", std::numeric_limits<qint64>::max(), "922337203685477.5807"},
        {" 3.10 ", 31000, "3.1"}};
    for (const Case& c : cases) {
        TCurrency value;
        ASSERT_TRUE(TCurrency::TryParse(QString::fromLatin1(c.Text), value)) << c.Text;
        EXPECT_EQ(value.Scaled, c.Scaled) << c.Text;
        EXPECT_EQ(value.ToString(), QString::fromLatin1(c.Printed)) << c.Text;
    }
    // A bare sign, several points, exponent notation and any value beyond the qint64 range of
    // Scaled are all rejected.
    for (const char* bad : {"", "-", "1.2.3", "abc", "1e5", "99999999999999999999"}) {
        TCurrency value;
        EXPECT_FALSE(TCurrency::TryParse(QString::fromLatin1(bad), value)) << bad;
    }
    // 0.1 as a double scales to 1000 despite its inexact binary form.
    EXPECT_EQ(TCurrency::FromDouble(0.1).Scaled, 1000);
    EXPECT_EQ(TCurrency::FromDouble(2.00005).Scaled, 20000); // the double lies just below the half
}

TEST(VariantTest, ConvertsBetweenKinds) {
    struct Case {
        Variant Value;
        TVarType Target;
        Variant Expected;
    };
    const Case cases[] = {
        {Variant("12"), TVarType::varInteger, Variant(12)},
        {Variant(" 12 "), TVarType::varInt64, Variant(qint64(12))},
        {Variant("2.5"), TVarType::varInteger, Variant(2)}, // half to even
        {Variant(3.5), TVarType::varInteger, Variant(4)},
        {Money("2.5"), TVarType::varInteger, Variant(2)},
        {Money("-2.5001"), TVarType::varInteger, Variant(-3)},
        {Variant(12), TVarType::varUString, Variant("12")},
        {Variant(0.1), TVarType::varUString, Variant("0.1")},
        {Money("0.1"), TVarType::varUString, Variant("0.1")},
        {Variant(true), TVarType::varUString, Variant("True")},
        {Variant("true"), TVarType::varBoolean, Variant(true)},
        {Variant("0"), TVarType::varBoolean, Variant(false)},
        {Variant(2), TVarType::varBoolean, Variant(true)},
        {Variant("1.2345"), TVarType::varCurrency, Money("1.2345")},
        {Variant(3), TVarType::varCurrency, Money("3")},
        {Variant("2024-02-29"), TVarType::varDate, Date(2024, 2, 29)},
        {Variant("2024-02-29 13:45:10"), TVarType::varDate, Date(2024, 2, 29, 13, 45, 10)},
        {Variant("2024-02-29T13:45:10.250"), TVarType::varDate, Date(2024, 2, 29, 13, 45, 10, 250)},
        {Variant("06:00"), TVarType::varDate, Variant::FromDateTime(0.25)},
        {Date(2024, 2, 29), TVarType::varUString, Variant("2024-02-29")},
        {Date(2024, 2, 29, 8, 5), TVarType::varUString, Variant("2024-02-29 08:05:00")},
        {Variant::FromDateTime(0.5), TVarType::varUString, Variant("12:00:00")},
        {Variant(300), TVarType::varWord, Variant::FromWord(300)},
        {Variant(), TVarType::varInteger, Variant(0)},
        {Variant(), TVarType::varUString, Variant("")},
    };
    // The type code is checked separately from ==, because == alone would accept a numerically
    // equal value of another kind.
    for (const Case& c : cases) {
        const Variant result = c.Value.ConvertTo(c.Target);
        EXPECT_EQ(result.VarType(), c.Target) << c.Value.DisplayText().toStdString();
        EXPECT_TRUE(result == c.Expected)
            << c.Value.DisplayText().toStdString() << " -> " << result.DisplayText().toStdString();
    }
}

// Null does not convert, unlike empty. Out-of-range targets fail as well: 300 into a byte, -1 into
// an unsigned 64-bit value, and 1e300 into int64, currency or single.
TEST(VariantTest, ImpossibleConversionsRaiseTypeCastErrors) {
    struct Case {
        Variant Value;
        TVarType Target;
    };
    const Case cases[] = {
        {Variant("abc"), TVarType::varInteger},  {Variant("abc"), TVarType::varDouble},
        {Variant("abc"), TVarType::varDate},     {Variant("maybe"), TVarType::varBoolean},
        {Variant("1x"), TVarType::varCurrency},  {Variant::Null(), TVarType::varInteger},
        {Variant::Null(), TVarType::varUString}, {Variant(QByteArray("a")), TVarType::varUString},
        {Variant(300), TVarType::varByte},       {Variant(-1), TVarType::varUInt64},
        {Variant(1e300), TVarType::varInt64},    {Variant(1e300), TVarType::varCurrency},
        {Variant(1e300), TVarType::varSingle},   {Variant(true), TVarType::varDate},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(c.Value.ConvertTo(c.Target), EVariantTypeCastError)
            << VarTypeName(c.Target).toStdString();
        Variant out(7);
        EXPECT_FALSE(c.Value.TryConvertTo(c.Target, out));
        EXPECT_TRUE(out == Variant(7)); // untouched on failure
    }
    // The exact message text is pinned, with both type names in parentheses.
    try {
        Variant("abc").ConvertTo(TVarType::varInteger);
        FAIL() << "a text that is no number does not convert";
    } catch (const EVariantTypeCastError& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Could not convert variant of type (String) into type (Integer)"));
    }
}

// Every pair within a group must be equal and hash the same, and no member may equal a member of
// any other group. Hash therefore has to stay consistent with equality across numeric kinds. The
// text "5" and the bytes "5" each stay apart from the number 5.
TEST(VariantTest, EqualityAndHashAgreeAcrossNumericKinds) {
    const std::vector<std::vector<Variant>> equalGroups = {
        {Variant(5), Variant(qint64(5)), Variant(5.0), Money("5"), Variant::FromByte(5),
         Variant::FromSingle(5.0f), Variant::FromUInt64(5)},
        {Variant(0.5), Money("0.5"), Variant::FromSingle(0.5f)},
        // A currency meets a double on the currency scale, as the value comparison converts it.
        {Variant(12.34), Money("12.34")},
        {Money("12.3401")},
        {Variant("5")},
        {Variant(true), Variant(true)},
        {Date(2020, 1, 1)},
        {Variant(QByteArray("5"))},
        {Variant::Null()},
        {Variant()},
    };
    for (size_t g = 0; g < equalGroups.size(); ++g) {
        for (const Variant& a : equalGroups[g]) {
            for (const Variant& b : equalGroups[g]) {
                EXPECT_TRUE(a == b) << g;
                EXPECT_EQ(a.Hash(), b.Hash()) << g;
            }
            for (size_t h = 0; h < equalGroups.size(); ++h)
                if (h != g) {
                    for (const Variant& b : equalGroups[h])
                        EXPECT_FALSE(a == b) << g << " vs " << h;
                }
        }
    }
    // The four values collapse to two: the numeric 5, which covers the integer, double and
    // currency forms, and the text "5".
    std::unordered_set<Variant> set{Variant(5), Variant(5.0), Money("5"), Variant("5")};
    EXPECT_EQ(set.size(), 2u);
    EXPECT_FALSE(Variant(5) == Variant(5.4));
    // The unsigned maximum and -1 share a bit pattern but must not compare equal.
    EXPECT_FALSE(Variant::FromUInt64(std::numeric_limits<quint64>::max()) == Variant(qint64(-1)));
}

// The last argument false selects plain rather than locale-aware text comparison. A Sign of 2
// demands the exact result, as for "abcde" against "abc". A single 1.0 equals the double 1.0 +
// 1e-12 because the pair is compared at single precision, and the text "10" sorts before 9.
TEST(VariantCompareTest, FollowsTheRuleOfTheFirstValue) {
    struct Case {
        Variant A;
        Variant B;
        int Sign;
        bool CaseSensitive = true;
    };
    const QByteArray abc("abc");
    const Case cases[] = {
        {Variant(), Variant(), 0},
        {Variant(), Variant::Null(), -1},
        {Variant::Null(), Variant(), -1}, // asymmetric on purpose
        {Variant::Null(), Variant::Null(), 0},
        {Variant(), Variant(1), -1},
        {Variant::Null(), Variant(1), -1},
        {Variant(1), Variant::Null(), 1},
        {Variant(1), Variant(), 1},
        {Variant(false), Variant(true), -1},
        {Variant(true), Variant(false), 1},
        {Variant(true), Variant("true"), 0},
        {Variant(2), Variant(10), -1},
        {Variant(10), Variant("9"), 1},
        {Variant(5), Variant(5.4), -1},
        {Variant::FromUInt64(std::numeric_limits<quint64>::max()), Variant(qint64(-1)), 1},
        {Variant(1.0), Variant(1.0 + 1e-12), -1},
        {Variant::FromSingle(1.0f), Variant(1.0 + 1e-12), 0}, // single precision difference
        {Money("0.0001"), Money("0.0002"), -1},
        {Money("1.5"), Variant("1.5"), 0},
        {Date(2020, 1, 2), Date(2020, 1, 1, 23, 59), 1},
        {Date(2020, 1, 1, 10), Date(2020, 1, 1, 9, 59, 59, 999), 1},
        {Variant("a"), Variant("B"), 1},
        {Variant("a"), Variant("B"), -1, false},
        {Variant("ABC"), Variant("abc"), 0, false},
        {Variant("10"), Variant(9), -1}, // texts compare as texts
        {Variant(abc), Variant(QByteArray("abcd")), -1},
        {Variant(QByteArray("abcde")), Variant(abc), 2},
        {Variant(abc), Variant(QByteArray("abc")), 0},
        {Variant(abc), Variant(QByteArray("abd")), -1},
        {Variant(QByteArray("abd")), Variant(abc), -1},
        {Variant(abc), Variant("abc"), -1},
        {Variant(1), Variant("abc"), -1}, // not convertible: number before text, never raises
        {Variant(1), Variant(QByteArray("x")), -1},
    };
    for (const Case& c : cases) {
        const qint64 result = CompareValues(c.A, c.B, c.CaseSensitive, false);
        // Rows with Sign 2 compare the raw result; all other rows compare only its sign.
        EXPECT_EQ(c.Sign == 2 ? result : SignOf(result), c.Sign)
            << c.A.DisplayText().toStdString() << " ? " << c.B.DisplayText().toStdString();
    }
}

// Only pairs whose order is the same in any locale are used, so the results do not depend on the
// machine's locale.
TEST(VariantCompareTest, LocaleAwareTextComparisonUsesTheLocale) {
    EXPECT_EQ(SignOf(CompareValues(Variant("b"), Variant("b"), true, true)), 0);
    EXPECT_EQ(SignOf(CompareValues(Variant("a"), Variant("b"), true, true)), -1);
    EXPECT_EQ(SignOf(CompareValues(Variant("A"), Variant("a"), false, true)), 0);
}

// CompareForSort must give 0 for a value against itself, swap sign when its arguments swap, and
// stay transitive over these 14 mixed values, NaN included. The triple loop checks all 2744
// ordered triples.
TEST(VariantSortTest, IsATotalOrderOverMixedValues) {
    std::vector<Variant> values = {Variant("b"),
                                   Variant(3),
                                   Variant::Null(),
                                   Variant(),
                                   Variant(2.5),
                                   Money("2.5"),
                                   Variant(true),
                                   Date(2000, 1, 1),
                                   Variant("a"),
                                   Variant(QByteArray("zz")),
                                   Variant(QByteArray("a")),
                                   Variant(false),
                                   Variant(std::nan("")),
                                   Variant(-1)};
    for (const Variant& a : values) {
        EXPECT_EQ(CompareForSort(a, a), 0);
        for (const Variant& b : values) {
            EXPECT_EQ(CompareForSort(a, b), -CompareForSort(b, a));
            for (const Variant& c : values)
                if (CompareForSort(a, b) < 0 && CompareForSort(b, c) < 0) {
                    EXPECT_LT(CompareForSort(a, c), 0);
                }
        }
    }
    // The expected order puts empty, then null, then false and true first, and the byte array "zz"
    // last.
    std::stable_sort(values.begin(), values.end(), TVariantSortLess{});
    EXPECT_TRUE(values[0].IsEmpty());
    EXPECT_TRUE(values[1].IsNull());
    EXPECT_TRUE(values[2] == Variant(false));
    EXPECT_TRUE(values[3] == Variant(true));
    EXPECT_TRUE(values.back() == Variant(QByteArray("zz")));
}

// An invalid QVariant becomes empty, while a typed but null QVariant becomes null. A 2^40 integer
// keeps its full 64 bits, and a byte array keeps its embedded zero byte.
TEST(VariantTest, CrossesTheQtBoundary) {
    EXPECT_TRUE(Variant::FromQVariant(QVariant()).IsEmpty());
    EXPECT_TRUE(Variant::FromQVariant(QVariant(QMetaType::fromType<int>())).IsNull());
    EXPECT_EQ(Variant::FromQVariant(QVariant(qlonglong(1) << 40)).ToInt64(), qint64(1) << 40);
    EXPECT_TRUE(Variant::FromQVariant(QVariant(QDate(2024, 2, 29))) == Date(2024, 2, 29));
    EXPECT_TRUE(Variant::FromQVariant(QVariant(QByteArray("\0x", 2))) == Variant(QByteArray("\0x", 2)));
    const Variant values[] = {Variant(7),
                              Variant(2.25),
                              Variant("t\"x"),
                              Variant(true),
                              Date(2001, 2, 3, 4, 5, 6),
                              Variant(QByteArray("\x01\x00", 2))};
    for (const Variant& v : values)
        EXPECT_TRUE(Variant::FromQVariant(v.ToQVariant()) == v) << v.DisplayText().toStdString();
    EXPECT_TRUE(Variant::Null().ToQVariant().isNull());
}

// Null and empty both show as an empty string and byte arrays as "(BLOB)", so failure messages can
// print any value.
TEST(VariantTest, DisplayTextNeverRaises) {
    EXPECT_EQ(Variant::Null().DisplayText(), QString());
    EXPECT_EQ(Variant().DisplayText(), QString());
    EXPECT_EQ(Variant(QByteArray("x")).DisplayText(), QStringLiteral("(BLOB)"));
    EXPECT_EQ(Money("-12.3400").DisplayText(), QStringLiteral("-12.34"));
}
