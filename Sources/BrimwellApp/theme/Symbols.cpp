/*
 * Maps symbol names to SVG resource paths through a tab-separated table, which is read on the
 * first lookup and kept.
 */
#include "theme/Symbols.h"

#include <QFile>
#include <QHash>

namespace {

constexpr const char* tablePath = ":/symbols/symbols.tsv";
constexpr const char* assetsPrefix = ":/symbols/";

// Symbol name → file under the icon set's assets folder ("regular/trash.svg").
const QHash<QString, QString>& table()
{
    static const QHash<QString, QString> files = [] {
        QHash<QString, QString> result;
        QFile file(QString::fromLatin1(tablePath));
        // The empty table is kept as well, so every name is then unknown until the program
        // restarts.
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return result;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const QStringList fields = line.split(QLatin1Char('\t'), Qt::SkipEmptyParts);
            // Lines without exactly two fields are skipped, and a repeated name takes its last
            // file.
            if (fields.size() == 2)
                result.insert(fields[0], fields[1]);
        }
        return result;
    }();
    return files;
}

} // namespace

std::optional<QString> Symbols::resourcePath(const QString& name, bool bold)
{
    const auto found = table().constFind(name);
    if (found == table().constEnd())
        return std::nullopt;
    QString file = *found;
    // Drops the 8 characters of "regular/" and the 4 of ".svg": "regular/trash.svg" becomes
    // "bold/trash-bold.svg". Files in other folders stay the same for bold.
    if (bold && file.startsWith(QLatin1String("regular/")))
        file = QStringLiteral("bold/") + file.mid(8).chopped(4) + QStringLiteral("-bold.svg");
    return QString::fromLatin1(assetsPrefix) + file;
}
