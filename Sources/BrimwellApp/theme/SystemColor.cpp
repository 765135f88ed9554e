/*
 * Keeps one static table of named colours and answers lookups in both directions. Going from an
 * enumerator to its name or colours is a direct index by numeric value, while going from text to
 * an enumerator is a scan of the rows. The table is built on first use and then shared, so
 * references to its pairs stay valid until static destruction.
 */
#include "theme/SystemColor.h"

#include <array>

namespace {

struct Row
{
    SystemColor color;
    const char* name;
    ColorPair pair;
};

// Row order must equal the enumerator order of SystemColor, because callers index with
// size_t(color): teal has value 4 and so reads the fifth row.
const std::array<Row, 13>& rows()
{
    static const std::array<Row, 13> table = {{
        {SystemColor::blue, "blue", {QColor(0, 122, 255), QColor(10, 132, 255)}},
        {SystemColor::indigo, "indigo", {QColor(88, 86, 214), QColor(94, 92, 230)}},
        {SystemColor::brown, "brown", {QColor(162, 132, 94), QColor(172, 142, 104)}},
        {SystemColor::cyan, "cyan", {QColor(50, 173, 230), QColor(100, 210, 255)}},
        {SystemColor::teal, "teal", {QColor(48, 176, 199), QColor(64, 200, 224)}},
        {SystemColor::green, "green", {QColor(40, 205, 65), QColor(50, 215, 75)}},
        {SystemColor::gray, "gray", {QColor(142, 142, 147), QColor(152, 152, 157)}},
        {SystemColor::orange, "orange", {QColor(255, 149, 0), QColor(255, 159, 10)}},
        {SystemColor::red, "red", {QColor(255, 59, 48), QColor(255, 69, 58)}},
        {SystemColor::yellow, "yellow", {QColor(255, 204, 0), QColor(255, 214, 10)}},
        {SystemColor::pink, "pink", {QColor(255, 45, 85), QColor(255, 55, 95)}},
        {SystemColor::purple, "purple", {QColor(175, 82, 222), QColor(191, 90, 242)}},
        {SystemColor::mint, "mint", {QColor(0, 199, 190), QColor(102, 212, 207)}},
    }};
    return table;
}

} // namespace

QString rawValue(SystemColor color)
{
    return QString::fromLatin1(rows()[size_t(color)].name);
}

std::optional<SystemColor> systemColorFromRawValue(const QString& text)
{
    // The match is exact and case-sensitive: "teal" is found, "Teal" gives nullopt.
    for (const Row& row : rows()) {
        if (text == QLatin1String(row.name))
            return row.color;
    }
    return std::nullopt;
}

const ColorPair& systemColor(SystemColor color)
{
    return rows()[size_t(color)].pair;
}
