/*
 * Reads an RSS update feed, ranks the releases in it and judges which addresses may be used.
 * parse() walks the XML once and builds the items, and newest() picks one of them through
 * compareVersions(). No state is kept between calls. parse() does not apply isAcceptedUrl(), so a
 * caller has to test an item's link itself before using it.
 */
#include "app/Appcast.h"

#include <QHostAddress>
#include <QStringList>
#include <QXmlStreamReader>

namespace {

// Only compared as text with the namespace in the feed; nothing is fetched from it.
constexpr const char* sparkleNamespace = "http://www.andymatuschak.org/xml-namespaces/sparkle";

// An attribute by local name in the sparkle namespace, or by its prefixed name when the feed does
// not declare the namespace.
QString sparkleAttribute(const QXmlStreamAttributes& attributes, const QString& name)
{
    const QString namespaced = attributes.value(QLatin1String(sparkleNamespace), name).toString();
    if (!namespaced.isEmpty())
        return namespaced;
    return attributes.value(QStringLiteral("sparkle:") + name).toString();
}

bool isSparkleElement(const QXmlStreamReader& reader, const QString& name)
{
    return reader.name() == name && (reader.namespaceUri() == QLatin1String(sparkleNamespace) ||
                                     reader.qualifiedName() == QStringLiteral("sparkle:") + name);
}

} // namespace

std::optional<QList<AppcastItem>> Appcast::parse(const QByteArray& xml)
{
    QXmlStreamReader reader(xml);
    QList<AppcastItem> items;
    bool sawRss = false;
    bool inItem = false;
    AppcastItem current;
    // Kept apart from `current` because these elements may stand before or after the enclosure.
    // They are merged at the item's end, where a value from the enclosure wins.
    QString elementVersion;
    QString elementShortVersion;

    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (reader.name() == QLatin1String("rss"))
                sawRss = true;
            else if (reader.name() == QLatin1String("item")) {
                // Everything is reset per item, so a version cannot carry over into a following
                // item that has none.
                inItem = true;
                current = AppcastItem();
                elementVersion.clear();
                elementShortVersion.clear();
            } else if (inItem && reader.name() == QLatin1String("enclosure")) {
                const QXmlStreamAttributes attributes = reader.attributes();
                // With several enclosures in one item, the last one sets all three fields.
                current.downloadUrl = QUrl(attributes.value(QStringLiteral("url")).toString());
                current.version = sparkleAttribute(attributes, QStringLiteral("version"));
                current.displayVersion = sparkleAttribute(attributes, QStringLiteral("shortVersionString"));
            } else if (inItem && isSparkleElement(reader, QStringLiteral("version"))) {
                // readElementText() consumes the text up to the end tag. A child element inside it
                // raises a reader error, which rejects the whole feed.
                elementVersion = reader.readElementText().trimmed();
            } else if (inItem && isSparkleElement(reader, QStringLiteral("shortVersionString"))) {
                elementShortVersion = reader.readElementText().trimmed();
            }
        } else if (reader.isEndElement() && reader.name() == QLatin1String("item") && inItem) {
            inItem = false;
            // The version is settled first because the display version may fall back to it:
            // version "42" without any short version is shown as "42".
            if (current.version.isEmpty())
                current.version = elementVersion;
            if (current.displayVersion.isEmpty())
                current.displayVersion =
                    elementShortVersion.isEmpty() ? current.version : elementShortVersion;
            // A relative link such as "app.zip" is dropped too, as there is no base address here
            // to resolve it against.
            if (!current.version.isEmpty() && current.downloadUrl.isValid() &&
                !current.downloadUrl.isRelative())
                items.append(current);
        }
    }
    // Broken XML discards even the items already collected, while a well-formed feed without items
    // gives an empty list.
    if (reader.hasError() || !sawRss)
        return std::nullopt;
    return items;
}

int Appcast::compareVersions(const QString& left, const QString& right)
{
    const QStringList a = left.trimmed().split(QLatin1Char('.'));
    const QStringList b = right.trimmed().split(QLatin1Char('.'));
    const qsizetype count = std::max(a.size(), b.size());
    for (qsizetype i = 0; i < count; ++i) {
        // The shorter version is padded with "0": for "1.2" and "1.2.0" the third parts are "0"
        // and "0", so the result is 0.
        const QString x = i < a.size() ? a[i] : QStringLiteral("0");
        const QString y = i < b.size() ? b[i] : QStringLiteral("0");
        bool xNumber = false;
        bool yNumber = false;
        // Conversion fails for text, an empty part or a number too large for 64 bits, and the pair
        // is then compared as text: "10" sorts before "9b".
        const qulonglong xValue = x.toULongLong(&xNumber);
        const qulonglong yValue = y.toULongLong(&yNumber);
        if (xNumber && yNumber) {
            if (xValue != yValue)
                return xValue < yValue ? -1 : 1;
        } else if (const int order = QString::compare(x, y); order != 0) {
            return order < 0 ? -1 : 1;
        }
    }
    return 0;
}

std::optional<AppcastItem> Appcast::newest(const QList<AppcastItem>& items)
{
    std::optional<AppcastItem> best;
    for (const AppcastItem& item : items) {
        // Strictly greater, so of several equal versions the first in feed order stays.
        if (!best || compareVersions(item.version, best->version) > 0)
            best = item;
    }
    return best;
}

bool Appcast::isAcceptedUrl(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    // QUrl keeps schemes and host names in lower case.
    if (url.scheme() == QLatin1String("https"))
        return true;
    if (url.scheme() != QLatin1String("http"))
        return false;
    const QString host = url.host();
    if (host == QLatin1String("localhost"))
        return true;
    // setAddress() only parses literal addresses and looks up no names, so a host name other than
    // "localhost" is refused for http even if it resolves to loopback.
    QHostAddress address;
    if (!address.setAddress(host))
        return false;
    if (address.protocol() == QAbstractSocket::IPv4Protocol)
        return (address.toIPv4Address() >> 24) == 127;
    return address == QHostAddress(QHostAddress::LocalHostIPv6);
}
