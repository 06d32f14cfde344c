/*
 * Adapts the core's dates and amounts to the platform and locale. The system clock is turned into
 * a Date, and the locale's separators are passed as UTF-8 to the core's own toDisplay.
 * currencyAmount then places that exact text inside a currency sample formatted by the locale.
 */
#include "platform/Platform.h"

#include <QDate>

namespace drovan::ui {

Date SystemClock::today() const {
    const QDate d = QDate::currentDate();
    return Date{d.year(), d.month(), d.day()};
}

Separators separatorsOf(const QLocale &locale) {
    return Separators{locale.decimalPoint().toStdString(), locale.groupSeparator().toStdString()};
}

QString displayAmount(const CurrencySum &sum, const QLocale &locale) {
    const Separators s = separatorsOf(locale);
    return QString::fromStdString(sum.toDisplay(s.decimal, s.group));
}

QString displayAmount(Currency amount, const QLocale &locale) {
    const Separators s = separatorsOf(locale);
    return QString::fromStdString(amount.toDisplay(s.decimal, s.group));
}

namespace {

// Learns where the locale puts the symbol and the sign from a sample, then puts the exact digits
// of `number` (as displayAmount writes them) in the sample's place.
QString inCurrencyFormat(const QString &number, const QLocale &locale) {
    const bool negative = number.startsWith(QLatin1Char('-'));
    const QString magnitude = negative ? number.mid(1) : number;
    // For a number "-1,234.50", a sample "-$1.00" and a sample number "1.00" found at index 2, the
    // result is "-$1,234.50".
    const QString sampleNumber = displayAmount(Currency::fromWhole(1), locale);
    const QString sample =
        locale.toCurrencyString(negative ? -1.0 : 1.0, locale.currencySymbol(), 2);
    const qsizetype at = sample.indexOf(sampleNumber);
    // When the sample's digits do not appear in the locale's currency text, the plain number is
    // used unchanged.
    if (at < 0)
        return number;
    QString out = sample;
    out.replace(at, sampleNumber.size(), magnitude);
    return out;
}

} // namespace

QString currencyAmount(Currency amount, const QLocale &locale) {
    return inCurrencyFormat(displayAmount(amount, locale), locale);
}

QString currencyAmount(const CurrencySum &sum, const QLocale &locale) {
    return inCurrencyFormat(displayAmount(sum, locale), locale);
}

} // namespace drovan::ui
