/*
 * Turns docker's JSON disk usage report into three sorted lists of items. The report text goes
 * from fetch to parse, which hands each list member to a shared routine together with the function
 * that builds one item of that kind. Members are read leniently: a missing or wrongly typed one
 * becomes a default, so one odd field does not cost the whole inventory. No state is kept between
 * calls.
 */
#include "docker/DockerInventoryLister.h"

#include "docker/DockerCLI.h"
#include "docker/DockerSize.h"
#include "text/CoreText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>

#include <algorithm>

namespace {

// In seconds. A report that takes longer leaves fetch without an inventory, not with a partial
// one.
constexpr double reportTimeLimit = 30;
constexpr qsizetype shortIdLength = 12;

// A member that is read as text; any other JSON type counts as missing.
std::optional<QString> textMember(const QJsonObject& object, QLatin1String key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

// The fallback stands in only for a missing or non-text member; an empty string in the report is
// kept as it is.
QString textMember(const QJsonObject& object, QLatin1String key, const QString& fallback)
{
    return textMember(object, key).value_or(fallback);
}

// A decimal integer written as text ("3", "-1"); anything else gives 0.
qint64 wholeNumber(const std::optional<QString>& text)
{
    // The whole text must be digits after an optional sign, so "N/A", "3 " and an empty string
    // give 0.
    static const QRegularExpression pattern(QStringLiteral("\\A[+-]?[0-9]+\\z"));
    if (!text || !pattern.match(*text).hasMatch())
        return 0;
    bool ok = false;
    const qint64 number = text->toLongLong(&ok);
    // The pattern sets no length limit: "99999999999999999999" passes it but does not fit 64 bits,
    // and gives 0 as well.
    return ok ? number : 0;
}

// The elements of a list member whose elements are all objects; anything else gives no elements.
QList<QJsonObject> objectList(const QJsonObject& report, QLatin1String key)
{
    const QJsonValue value = report.value(key);
    if (!value.isArray())
        return {};
    QList<QJsonObject> objects;
    for (const QJsonValue element : value.toArray()) {
        // A single element of another type empties the result, including the objects already
        // collected.
        if (!element.isObject())
            return {};
        objects.append(element.toObject());
    }
    return objects;
}

// Builds an image item. Its ref is computed first because an image without a repository has no
// other name to show.
DockerItem image(const QJsonObject& element)
{
    const QString none = QStringLiteral("<none>");
    const QString repository = textMember(element, QLatin1String("Repository"), none);
    const QString tag = textMember(element, QLatin1String("Tag"), none);
    const QString ref = DockerInventoryLister::shortId(textMember(element, QLatin1String("ID"), QString()));
    const qint64 containers = wholeNumber(textMember(element, QLatin1String("Containers")));

    DockerItem item;
    item.kind = DockerItem::Kind::image;
    item.name = repository != none ? repository + QLatin1Char(':') + tag
                                   : coreText(QStringLiteral("悬空镜像 ") + ref);
    // Zero, negative and unreadable counts all fall to the second wording, since wholeNumber turns
    // unreadable text into 0.
    item.detail =
        containers >= 1
            ? coreText(QStringLiteral("被 ") + QString::number(containers) + QStringLiteral(" 个容器使用"))
            : coreText(QStringLiteral("未被容器使用"));
    item.size = parseDockerSize(textMember(element, QLatin1String("Size"), QString()));
    item.ref = ref;
    return item;
}

// Builds a container item; its detail line joins the image and the status, and a missing one
// leaves no stray separator.
DockerItem container(const QJsonObject& element)
{
    // Docker writes the container's own size, then the virtual size in parentheses.
    const QStringList sizeWords =
        textMember(element, QLatin1String("Size"), QString()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList detailParts;
    if (const std::optional<QString> imageName = textMember(element, QLatin1String("Image")))
        detailParts.append(*imageName);
    if (const std::optional<QString> status = textMember(element, QLatin1String("Status")))
        detailParts.append(*status);

    DockerItem item;
    item.kind = DockerItem::Kind::container;
    item.name = textMember(element, QLatin1String("Names"), QStringLiteral("?"));
    item.detail = detailParts.join(QStringLiteral(" · "));
    // "2B (virtual 133MB)" splits into "2B", "(virtual" and "133MB)", and only "2B" is parsed.
    // Without any word there is no first element to take, hence the "0B".
    item.size = parseDockerSize(sizeWords.isEmpty() ? QStringLiteral("0B") : sizeWords.first());
    item.ref = DockerInventoryLister::shortId(textMember(element, QLatin1String("ID"), QString()));
    return item;
}

DockerItem volume(const QJsonObject& element)
{
    // Read from text only: "2" gives 2, while a JSON number 2 counts as missing and gives 0.
    const qint64 links = wholeNumber(textMember(element, QLatin1String("Links")));

    DockerItem item;
    item.kind = DockerItem::Kind::volume;
    item.name = textMember(element, QLatin1String("Name"), QStringLiteral("?"));
    item.detail =
        links >= 1 ? coreText(QStringLiteral("被 ") + QString::number(links) + QStringLiteral(" 个容器挂载"))
                   : coreText(QStringLiteral("未被容器挂载"));
    item.size = parseDockerSize(textMember(element, QLatin1String("Size"), QString()));
    // The full name, not passed through shortId: docker addresses a volume by its name, and a
    // shortened one would not match.
    item.ref = item.name;
    return item;
}

// Builds one list of the inventory with `make`, which is called once per element. A missing or
// unusable member gives an empty list, not a failure.
QList<DockerItem> items(const QJsonObject& report, QLatin1String key, DockerItem (*make)(const QJsonObject&))
{
    QList<DockerItem> list;
    for (const QJsonObject& element : objectList(report, key))
        list.append(make(element));
    // The sort must be stable to keep equal sizes in the report's order; sizes 5, 9, 5 become 9,
    // then the first 5, then the second.
    std::stable_sort(list.begin(), list.end(),
                     [](const DockerItem& a, const DockerItem& b) { return a.size > b.size; });
    return list;
}

} // namespace

namespace DockerInventoryLister {

std::optional<DockerInventory> fetch()
{
    const std::optional<QString> report =
        DockerCLI::run({QStringLiteral("system"), QStringLiteral("df"), QStringLiteral("-v"),
                        QStringLiteral("--format"), QStringLiteral("{{json .}}")},
                       reportTimeLimit);
    // Absent output ends here; text that did arrive can still give no inventory if parse rejects
    // it.
    if (!report)
        return std::nullopt;
    return parse(*report);
}

std::optional<DockerInventory> parse(const QString& report)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(report.toUtf8(), &error);
    // Valid JSON is not enough: an array at the top level is refused as well. An empty object
    // passes and gives three empty lists.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    return DockerInventory{items(object, QLatin1String("Images"), image),
                           items(object, QLatin1String("Containers"), container),
                           items(object, QLatin1String("Volumes"), volume)};
}

QString shortId(const QString& id)
{
    QString plain = id;
    // Removed before counting, so that the prefix does not use up the 12 characters:
    // "sha256:0123456789abcdef" gives "0123456789ab".
    plain.remove(QStringLiteral("sha256:"));
    // Counted in characters (code points): a character outside the Basic Multilingual Plane takes
    // two UTF-16 units and is kept or left out whole.
    qsizetype end = 0;
    // `end` counts UTF-16 units and `characters` code points. Twelve plain letters leave `end` at
    // 12; with one surrogate pair among the twelve it is 13. An unpaired surrogate counts as one
    // character, and a shorter id is kept whole.
    for (qsizetype characters = 0; end < plain.size() && characters < shortIdLength; ++characters)
        end += plain.at(end).isHighSurrogate() && end + 1 < plain.size() && plain.at(end + 1).isLowSurrogate()
                   ? 2
                   : 1;
    return plain.left(end);
}

} // namespace DockerInventoryLister
