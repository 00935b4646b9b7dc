#pragma once
// Number texts by a picture format, as the platform's FormatFloat writes them: "0" a digit always shown,
// "#" a digit shown when significant, "." the decimal separator, "," (anywhere before it) thousands
// grouping, "E+00"/"E-00" scientific notation, '...' and "..." literal texts, and up to three sections
// "positive;negative;zero". Separators come from the locale. Non-finite values read "INF", "-INF" and "NAN".

#include <QLocale>
#include <QString>

namespace Quor {

QString FormatFloat(const QString& format, double value, const QLocale& locale = QLocale());

// The text of a value that is not a finite number ("INF", "-INF", "NAN"); empty for a finite one.
QString NonFiniteText(double value);

} // namespace Quor
