/*
 * Both functions rest on one test, so a name passes roundTrips exactly when decoded yields a text
 * for it.
 */
#include "text/FileNameText.h"

#include <QFile>

namespace FileNameText {

bool roundTrips(QByteArrayView name)
{
    return decoded(name).has_value();
}

std::optional<QString> decoded(QByteArrayView name)
{
    const QByteArray bytes = name.toByteArray();
    QString text = QFile::decodeName(bytes);
    if (QFile::encodeName(text) != bytes)
        return std::nullopt;
    return text;
}

} // namespace FileNameText
