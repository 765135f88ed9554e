#include "text/Formatting.h"

#include "text/CoreText.h"

#include <array>

namespace {

struct Unit
{
    const char* name;
    quint64 divisor;
    int decimals;
};

// Decimal units; KB without decimals, MB with one, GB and above with two.
constexpr std::array<Unit, 6> units{{
    {"KB", 1000ULL, 0},
    {"MB", 1000ULL * 1000, 1},
    {"GB", 1000ULL * 1000 * 1000, 2},
    {"TB", 1000ULL * 1000 * 1000 * 1000, 2},
    {"PB", 1000ULL * 1000 * 1000 * 1000 * 1000, 2},
    {"EB", 1000ULL * 1000 * 1000 * 1000 * 1000 * 1000, 2},
}};

constexpr quint64 powerOfTen(int exponent)
{
    quint64 result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= 10;
    return result;
}

QString magnitudeText(quint64 count)
{
    if (count == 1)
        return QStringLiteral("1 byte");
    if (count < 1000)
        return QString::number(count) + QStringLiteral(" bytes");
    for (std::size_t i = 0; i < units.size(); ++i) {
        const Unit& unit = units[i];
        const quint64 scale = powerOfTen(unit.decimals);
        // The count in steps of the unit's last shown decimal, rounded half up.
        const quint64 step = unit.divisor / scale;
        const quint64 steps = count / step + (count % step >= (step + 1) / 2 ? 1 : 0);
        // A value that rounds up to 1000 is shown in the next unit ("1 MB", not "1000 KB").
        if (steps >= 1000 * scale && i + 1 < units.size())
            continue;
        QString text = QString::number(steps / scale);
        if (unit.decimals > 0) {
            QString fraction = QString::number(steps % scale).rightJustified(unit.decimals, QLatin1Char('0'));
            while (fraction.endsWith(QLatin1Char('0')))
                fraction.chop(1);
            if (!fraction.isEmpty())
                text += QLatin1Char('.') + fraction;
        }
        return text + QLatin1Char(' ') + QLatin1String(unit.name);
    }
    return {};
}

} // namespace

namespace Formatting {

QString bytes(qint64 count)
{
    // The one worded count: the formatter's zero text in the window's language ("Zero KB" in English).
    if (count == 0)
        return coreText(QStringLiteral("零 KB"));
    if (count < 0)
        return QLatin1Char('-') + magnitudeText(quint64(0) - quint64(count));
    return magnitudeText(quint64(count));
}

QString age(const QDateTime& since, const QDateTime& now)
{
    // Whole days, truncated toward zero: less than a day in the future still counts as today.
    const qint64 days = since.msecsTo(now) / (qint64(86400) * 1000);
    QString key;
    if (days < 0)
        key = QStringLiteral("刚刚");
    else if (days == 0)
        key = QStringLiteral("今天");
    else if (days == 1)
        key = QStringLiteral("昨天");
    else if (days < 30)
        key = QString::number(days) + QStringLiteral(" 天前");
    else if (days < 365)
        key = QString::number(days / 30) + QStringLiteral(" 个月前");
    else if (days < 730)
        key = QStringLiteral("1 年多前");
    else
        key = QString::number(days / 365) + QStringLiteral(" 年前");
    return coreText(key);
}

} // namespace Formatting
