#pragma once

#include <QString>
#include <QUrl>

// One release offered by an update feed: its version and where to download it.
struct AppcastItem
{
    QString version;
    // The version as shown to people; the version itself when the feed gives none.
    QString displayVersion;
    QUrl downloadUrl;

    bool operator==(const AppcastItem&) const = default;
};
