#include "entries/EntryPath.h"

#include <QFile>

namespace EntryPath {

QByteArray systemPath(const QString& path)
{
    QByteArray encoded = QFile::encodeName(path);
    while (encoded.size() > 1 && encoded.endsWith('/'))
        encoded.chop(1);
    return encoded;
}

std::pair<QByteArray, QByteArray> split(const QString& path)
{
    const QByteArray encoded = systemPath(path);
    const qsizetype slash = encoded.lastIndexOf('/');
    QByteArray parent = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : encoded.left(slash);
    QByteArray name = encoded.mid(slash + 1);
    if (name == "." || name == "..")
        name.clear();
    return {parent, name};
}

} // namespace EntryPath
