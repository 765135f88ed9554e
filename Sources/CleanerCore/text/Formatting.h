#pragma once

#include <QDateTime>
#include <QString>

// The program's text formatters.
namespace Formatting {

// A byte count in decimal units: "1 byte", "999 bytes", "1 KB", "1.5 MB", "1.23 GB". Zero is the one
// count in words, looked up in the effective language: "零 KB", in English "Zero KB".
QString bytes(qint64 count);

// The relative age of `since` seen from `now` ("今天", "昨天", "3 天前", ...), looked up whole.
QString age(const QDateTime& since, const QDateTime& now);

} // namespace Formatting
