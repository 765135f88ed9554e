/*
 * Maps a rule to its logo file, loads the logo on demand and works out its average colour. Both
 * lookups go from rule id to asset name and key their caches by that name, so rules sharing an
 * asset would share one entry. The ink colour of a rule is computed from the image that image()
 * returns, so asking for it may load the logo. The caches and the folder are function-local
 * statics without locking.
 */
#include "theme/BrandIcon.h"

#include "rules/RuleIds.h"

#include <QFile>

namespace {

// The writable side of cache(); image() is what adds entries.
QHash<QString, QImage>& mutableCache()
{
    static QHash<QString, QImage> images;
    return images;
}

// Asset name → the ink colour of its loaded logo, worked out once.
QHash<QString, std::optional<QColor>>& inkCache()
{
    static QHash<QString, std::optional<QColor>> inks;
    return inks;
}

QString& mutableFolder()
{
    static QString path = QStringLiteral(":/brand");
    return path;
}

} // namespace

// The ids must match CleanRule::id exactly, and each value is a file name without ".png". A rule
// missing here has no logo, no ink colour and is not monochrome.
const QHash<QString, QString>& BrandIcon::assets()
{
    static const QHash<QString, QString> table = {
        {QStringLiteral("pm.npm"), QStringLiteral("npm")},
        {QStringLiteral("pm.yarn"), QStringLiteral("yarn")},
        {RuleIds::pnpm, QStringLiteral("pnpm")},
        {QStringLiteral("pm.bun"), QStringLiteral("bun")},
        {QStringLiteral("pm.pip"), QStringLiteral("pip")},
        {QStringLiteral("pm.uv"), QStringLiteral("uv")},
        {QStringLiteral("pm.cargo"), QStringLiteral("cargo")},
        {RuleIds::goBuild, QStringLiteral("go-build")},
        {QStringLiteral("pm.gradle"), QStringLiteral("gradle")},
        {QStringLiteral("pm.maven"), QStringLiteral("maven")},
        {RuleIds::homebrew, QStringLiteral("homebrew")},
        {QStringLiteral("pm.cocoapods"), QStringLiteral("cocoapods")},
        {QStringLiteral("pm.swiftpm"), QStringLiteral("swiftpm")},
        {RuleIds::docker, QStringLiteral("docker")},
        {QStringLiteral("tool.electron"), QStringLiteral("electron")},
        {QStringLiteral("tool.playwright"), QStringLiteral("playwright")},
        {QStringLiteral("tool.puppeteer"), QStringLiteral("puppeteer")},
        {RuleIds::ollama, QStringLiteral("ollama")},
        {RuleIds::codexWorktrees, QStringLiteral("git")},
        {RuleIds::claudeSessions, QStringLiteral("claude")},
        {RuleIds::codexSessions, QStringLiteral("codex")},
        {QStringLiteral("rt.chrome-cache"), QStringLiteral("chrome")},
        {QStringLiteral("rt.arc-cache"), QStringLiteral("arc")},
        {QStringLiteral("rt.edge-cache"), QStringLiteral("edge")},
        {QStringLiteral("rt.firefox-cache"), QStringLiteral("firefox")},
    };
    return table;
}

// These names are values of assets(), not rule ids, so a renamed asset has to change in both
// tables.
const QSet<QString>& BrandIcon::monochromeAssets()
{
    static const QSet<QString> names = {
        QStringLiteral("uv"),    QStringLiteral("cargo"),     QStringLiteral("gradle"),
        QStringLiteral("maven"), QStringLiteral("puppeteer"), QStringLiteral("ollama"),
        QStringLiteral("codex"), QStringLiteral("arc"),
    };
    return names;
}

const QHash<QString, QImage>& BrandIcon::cache()
{
    return mutableCache();
}

QString BrandIcon::folder()
{
    return mutableFolder();
}

void BrandIcon::setFolder(const QString& folder)
{
    // No trailing slash is needed, as image() puts one between folder and asset name.
    mutableFolder() = folder;
}

std::optional<QImage> BrandIcon::image(const CleanRule& rule)
{
    const auto asset = assets().constFind(rule.id);
    if (asset == assets().constEnd())
        return std::nullopt;
    if (const auto cached = cache().constFind(*asset); cached != cache().constEnd())
        return *cached;
    const QString path = folder() + QLatin1Char('/') + *asset + QStringLiteral(".png");
    if (!QFile::exists(path))
        return std::nullopt;
    QImage image(path);
    if (image.isNull())
        return std::nullopt;
    // Reached only with a decoded image, so a failed load never occupies a cache entry.
    mutableCache().insert(*asset, image);
    return image;
}

bool BrandIcon::isMonochrome(const CleanRule& rule)
{
    const auto asset = assets().constFind(rule.id);
    // Decided from the two tables alone, without loading the logo.
    return asset != assets().constEnd() && monochromeAssets().contains(*asset);
}

std::optional<QColor> BrandIcon::inkColor(const QImage& image)
{
    // This format holds 32 bits a pixel, which the QRgb cast below relies on, and colours not
    // premultiplied by alpha. Premultiplied ones would be weighted by alpha twice.
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    double red = 0;
    double green = 0;
    double blue = 0;
    double weight = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            const double alpha = qAlpha(line[x]) / 255.0;
            red += qRed(line[x]) * alpha;
            green += qGreen(line[x]) * alpha;
            blue += qBlue(line[x]) * alpha;
            weight += alpha;
        }
    }
    // Covers an empty image as well as a fully transparent one, and keeps the division below from
    // dividing by zero.
    if (weight <= 0)
        return std::nullopt;
    // For an opaque red pixel and a blue one of alpha 51, red sums to 255, blue to 51 and the
    // weight to 1.2, giving about 0.83 red and 0.17 blue.
    return QColor::fromRgbF(float(red / weight / 255), float(green / weight / 255),
                            float(blue / weight / 255));
}

std::optional<QColor> BrandIcon::inkColor(const CleanRule& rule)
{
    const auto asset = assets().constFind(rule.id);
    if (asset == assets().constEnd())
        return std::nullopt;
    if (const auto kept = inkCache().constFind(*asset); kept != inkCache().constEnd())
        return *kept;
    const std::optional<QImage> logo = image(rule);
    if (!logo)
        return std::nullopt;
    const std::optional<QColor> ink = inkColor(*logo);
    // An absent ink is stored too, so a logo without a visible pixel is not scanned again. A logo
    // that failed to load returned earlier and stays uncached.
    inkCache().insert(*asset, ink);
    return ink;
}
