#include "devices/SimulatorDeviceName.h"

#include "system/SafeFileRead.h"

#include <QByteArrayView>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include <plist/plist.h>

namespace {

// Every visit of an object counts; a list whose objects are shared so often that checking its depth
// would take longer than this is refused.
constexpr quint64 binaryVisitLimit = quint64(1) << 20;

struct PlistDeleter
{
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistPointer = std::unique_ptr<void, PlistDeleter>;

// A big-endian unsigned number of `width` bytes (1 to 8) at `at`; nothing when it leaves the data.
std::optional<quint64> bigEndian(const QByteArray& data, quint64 at, unsigned width)
{
    if (width < 1 || width > 8 || at > quint64(data.size()) || quint64(data.size()) - at < width)
        return std::nullopt;
    quint64 value = 0;
    for (unsigned index = 0; index < width; ++index)
        value = (value << 8) | uchar(data.at(qsizetype(at + index)));
    return value;
}

// True when no container of a binary property list lies deeper than `limit` (the top object at depth
// 1), walked with a stack of its own. A table or reference that points outside the data, or a list
// that would need too many visits, counts as too deep.
bool binaryNestingWithin(const QByteArray& data, int limit)
{
    constexpr quint64 headerSize = 8;
    constexpr quint64 trailerSize = 32;
    const quint64 size = quint64(data.size());
    if (size < headerSize + trailerSize)
        return false;
    const quint64 trailer = size - trailerSize;
    const unsigned offsetSize = uchar(data.at(qsizetype(trailer + 6)));
    const unsigned referenceSize = uchar(data.at(qsizetype(trailer + 7)));
    const std::optional<quint64> objectCount = bigEndian(data, trailer + 8, 8);
    const std::optional<quint64> top = bigEndian(data, trailer + 16, 8);
    const std::optional<quint64> tableAt = bigEndian(data, trailer + 24, 8);
    if (offsetSize < 1 || offsetSize > 8 || referenceSize < 1 || referenceSize > 8 || !objectCount || !top ||
        !tableAt || *top >= *objectCount || *tableAt > trailer ||
        *objectCount > (trailer - *tableAt) / offsetSize)
        return false;

    std::vector<std::pair<quint64, int>> work{{*top, 1}};
    quint64 visits = 0;
    while (!work.empty()) {
        const auto [object, depth] = work.back();
        work.pop_back();
        if (++visits > binaryVisitLimit || object >= *objectCount)
            return false;
        const std::optional<quint64> at = bigEndian(data, *tableAt + object * offsetSize, offsetSize);
        if (!at || *at >= *tableAt)
            return false;
        const uchar marker = uchar(data.at(qsizetype(*at)));
        const unsigned kind = marker >> 4;
        // Arrays (0xA), sets (0xC) and dictionaries (0xD) hold references; nothing else does.
        if (kind != 0xA && kind != 0xC && kind != 0xD)
            continue;
        if (depth > limit)
            return false;
        quint64 count = marker & 0x0F;
        quint64 references = *at + 1;
        if (count == 0x0F) {
            // The count follows as an integer object: 0x1n, then 2^n bytes.
            const std::optional<quint64> intMarker = bigEndian(data, references, 1);
            if (!intMarker || (*intMarker >> 4) != 0x1 || (*intMarker & 0x0F) > 3)
                return false;
            const unsigned width = 1u << (*intMarker & 0x0F);
            const std::optional<quint64> value = bigEndian(data, references + 1, width);
            if (!value)
                return false;
            count = *value;
            references += 1 + width;
        }
        if (kind == 0xD) {
            if (count > std::numeric_limits<quint64>::max() / 2)
                return false;
            count *= 2;
        }
        if (references > *tableAt || count > (*tableAt - references) / referenceSize)
            return false;
        for (quint64 index = 0; index < count; ++index) {
            const std::optional<quint64> child =
                bigEndian(data, references + index * referenceSize, referenceSize);
            if (!child)
                return false;
            work.emplace_back(*child, depth + 1);
        }
    }
    return true;
}

// The position after the first occurrence of `token` at or after `from`, or the end of the data.
qsizetype after(const QByteArray& data, qsizetype from, const char* token)
{
    const qsizetype found = data.indexOf(token, from);
    return found < 0 ? data.size() : found + qsizetype(std::strlen(token));
}

// True when no element of an XML text lies deeper than `limit`. Comments, character data, processing
// instructions and declarations are stepped over, quoted attribute values are skipped, and a closing
// tag never takes the depth below 0, so the depth found is never less than the parser's.
bool xmlNestingWithin(const QByteArray& data, int limit)
{
    int depth = 0;
    qsizetype index = 0;
    const qsizetype size = data.size();
    while ((index = data.indexOf('<', index)) >= 0) {
        const QByteArrayView rest = QByteArrayView(data).sliced(index);
        if (rest.startsWith("<!--")) {
            index = after(data, index + 4, "-->");
        } else if (rest.startsWith("<![CDATA[")) {
            index = after(data, index + 9, "]]>");
        } else if (rest.startsWith("<?")) {
            index = after(data, index + 2, "?>");
        } else if (rest.startsWith("<!")) {
            index = after(data, index + 2, ">");
        } else if (rest.startsWith("</")) {
            depth = std::max(depth - 1, 0);
            index = after(data, index + 2, ">");
        } else {
            // An opening tag: to its ">", stepping over quoted values; "/>" closes it at once.
            qsizetype at = index + 1;
            char quote = 0;
            char previous = 0;
            while (at < size) {
                const char character = data.at(at);
                if (quote) {
                    if (character == quote)
                        quote = 0;
                } else if (character == '"' || character == '\'') {
                    quote = character;
                } else if (character == '>') {
                    break;
                }
                previous = character;
                ++at;
            }
            if (previous != '/' && ++depth > limit)
                return false;
            index = at;
        }
        if (index >= size)
            break;
    }
    return true;
}

std::optional<QString> stringValue(plist_t dictionary, const char* key)
{
    plist_t node = plist_dict_get_item(dictionary, key);
    if (!node || plist_get_node_type(node) != PLIST_STRING)
        return std::nullopt;
    char* value = nullptr;
    plist_get_string_val(node, &value);
    if (!value)
        return std::nullopt;
    QString text = QString::fromUtf8(value);
    std::free(value);
    return text;
}

} // namespace

namespace SimulatorDeviceName {

bool appliesTo(const QString& path)
{
    return path.contains(QLatin1String("/CoreSimulator/")) ||
           path.contains(QLatin1String("/XCTestDevices/")) || path.contains(QLatin1String("/Previews/"));
}

std::optional<QString> read(const QString& devicePath)
{
    const std::optional<QByteArray> data =
        SafeFileRead::whole(devicePath + QLatin1String("/device.plist"), plistByteLimit);
    if (!data)
        return std::nullopt;
    return fromPropertyList(*data);
}

std::optional<QString> fromPropertyList(const QByteArray& data)
{
    if (data.isEmpty() || data.size() > plistByteLimit)
        return std::nullopt;
    const auto length = uint32_t(data.size());
    plist_t root = nullptr;
    if (plist_is_binary(data.constData(), length)) {
        if (!binaryNestingWithin(data, nestingLimit))
            return std::nullopt;
        plist_from_bin(data.constData(), length, &root);
    } else {
        if (!xmlNestingWithin(data, nestingLimit))
            return std::nullopt;
        plist_from_xml(data.constData(), length, &root);
    }
    const PlistPointer owner(root);
    if (!root || plist_get_node_type(root) != PLIST_DICT)
        return std::nullopt;

    const std::optional<QString> name = stringValue(root, "name");
    if (!name)
        return std::nullopt;
    const std::optional<QString> runtime = stringValue(root, "runtime");
    if (!runtime)
        return name;

    const QString lastPart = runtime->split(QLatin1Char('.')).constLast();
    const QStringList pieces = lastPart.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    if (pieces.size() < 2)
        return name;
    return *name + QStringLiteral(" · ") + pieces.first() + QLatin1Char(' ') +
           pieces.mid(1).join(QLatin1Char('.'));
}

void attach(QList<ScanEntry>& entries)
{
    for (ScanEntry& entry : entries) {
        if (!entry.label && appliesTo(entry.url))
            entry.deviceName = read(entry.url);
    }
}

} // namespace SimulatorDeviceName
