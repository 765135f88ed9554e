#pragma once

#include "app/AppcastItem.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// Update feeds in the RSS "appcast" form: every <item> carries an <enclosure> with the download
// link in "url" and the version in "sparkle:version" (or a <sparkle:version> element of the item),
// optionally "sparkle:shortVersionString".
namespace Appcast {

// The releases of a feed, in feed order; absent when the text is not an RSS feed. Items without a
// version or a link are left out.
std::optional<QList<AppcastItem>> parse(const QByteArray& xml);

// Compares dotted versions number by number ("1.10" > "1.9", "1.2" == "1.2.0"); a part that is not
// a number compares by its text. Negative, zero or positive like a comparator.
int compareVersions(const QString& left, const QString& right);

// The release with the highest version, absent for an empty list.
std::optional<AppcastItem> newest(const QList<AppcastItem>& items);

// Whether the updater may fetch `url` (the feed, a redirect) or hand it to the desktop (a release
// link): https with a host, or plain http to the loopback address only (127.0.0.0/8, ::1 or
// "localhost"), as browsers trust it. Every other address and scheme (file, smb, data, custom
// schemes) is refused.
bool isAcceptedUrl(const QUrl& url);

} // namespace Appcast
