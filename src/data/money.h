#pragma once

#include <compare>
#include <optional>
#include <QLocale>
#include <QMetaType>
#include <QString>
#include <QtGlobal>

class QVariant;

namespace mendora {

// Ends a calculation whose result a Money cannot hold (throws ConversionError).
[[noreturn]] void throwMoneyOverflow();

// An amount of money, exact: a whole number of kopecks (hundredths). The server keeps money
// as DECIMAL(12, 2); sums, products and comparisons are made here or on the server, never in
// binary floating point.
class Money
{
public:
    constexpr Money() = default;
    static constexpr Money fromKopecks(qint64 kopecks) { return Money(kopecks); }
    static constexpr Money fromHryvnias(qint64 hryvnias)
    {
        qint64 kopecks = 0;
        if (__builtin_mul_overflow(hryvnias, qint64(100), &kopecks))
            throwMoneyOverflow();
        return Money(kopecks);
    }

    constexpr qint64 kopecks() const { return m_kopecks; }
    constexpr bool isZero() const { return m_kopecks == 0; }

    // Sums and products that leave the range of a Money throw rather than wrap round.
    constexpr Money operator+(Money other) const
    {
        qint64 sum = 0;
        if (__builtin_add_overflow(m_kopecks, other.m_kopecks, &sum))
            throwMoneyOverflow();
        return Money(sum);
    }
    constexpr Money operator-(Money other) const
    {
        qint64 difference = 0;
        if (__builtin_sub_overflow(m_kopecks, other.m_kopecks, &difference))
            throwMoneyOverflow();
        return Money(difference);
    }
    constexpr Money operator*(qint64 count) const
    {
        qint64 product = 0;
        if (__builtin_mul_overflow(m_kopecks, count, &product))
            throwMoneyOverflow();
        return Money(product);
    }
    constexpr Money& operator+=(Money other) { return *this = *this + other; }
    constexpr auto operator<=>(const Money&) const = default;

private:
    constexpr explicit Money(qint64 kopecks) : m_kopecks(kopecks) {}
    qint64 m_kopecks = 0;
};

// An amount as the server writes it ("1234.50", "-3.1", "7"); empty or not an amount gives
// nullopt. More than two decimals are refused rather than rounded.
std::optional<Money> moneyFromSqlText(QStringView text);
// The amount as the server reads it: "1234.50".
QString moneyToSqlText(Money amount);

// The largest amount a money column (DECIMAL(12, 2)) holds: 9 999 999 999.99.
inline constexpr Money MaxColumnAmount = Money::fromKopecks(999'999'999'999);

// An amount typed by the user: the decimal separator of `locale` (a point is taken too, and a
// comma where the locale's separator is a comma or a point), group separators and blanks
// ignored, at most two decimals, a leading minus allowed, no more than a money column holds.
// Anything else gives nullopt.
std::optional<Money> parseMoneyText(const QString& text, const QLocale& locale = QLocale());
// Why `parseMoneyText` refused `text` when it is an amount a money column cannot hold: the
// translated message naming the largest amount. Empty when that is not the reason.
QString amountTooLargeMessage(const QString& text, const QLocale& locale = QLocale());
// The amount with two decimals and the decimal separator of `locale`, without group
// separators ("1234,50" for Ukrainian).
QString moneyText(Money amount, const QLocale& locale = QLocale());

// A whole number typed by the user (a quantity): blanks and the locale's group separators
// ignored. Anything else gives nullopt.
std::optional<qint64> parseCountText(const QString& text, const QLocale& locale = QLocale());

// The amount a cell or a parameter holds: a Money, a whole number (hryvnias), a floating-point
// number rounded to kopecks, or text as the server writes it ("12.50", a comma taken for the
// point). Null or empty counts as 0. Anything else throws ConversionError.
Money moneyOf(const QVariant& value);

// Lets a QVariant holding a Money convert to double and to QString ("12.50"), so that readers
// of money cells written before cells came as Money go on working. The data layer calls it
// before it hands out a Money; calling it again does nothing.
void registerMoneyType();

} // namespace mendora

Q_DECLARE_METATYPE(mendora::Money)
