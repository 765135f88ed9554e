#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// File names as the program's texts hold them. A name is listed only when its text names it and
// nothing else: the bytes decode to a text that encodes back to the very same bytes. A name that is
// not valid UTF-8 decodes with U+FFFD in place of the broken bytes, and that text would name another
// item (one that really holds U+FFFD) or none at all, so such names are never offered as rows.
namespace FileNameText {

// True when `name` survives the round trip through its text unchanged.
bool roundTrips(QByteArrayView name);

// The text of `name` when it round-trips; nothing otherwise.
std::optional<QString> decoded(QByteArrayView name);

} // namespace FileNameText
