#pragma once

#include "rules/CleanRule.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QString>

#include <optional>

// The brand logos of the rules: PNG images named after their asset in the application's resources
// (":/brand/NAME.png"), loaded once each and cached. Used on the UI thread only.
namespace BrandIcon {

// Rule id → logo asset name.
const QHash<QString, QString>& assets();
// Asset names whose logo is one single-colour shape (white in the file, tinted in light windows).
const QSet<QString>& monochromeAssets();
// Asset name → loaded image; grows by one entry per logo that loaded.
const QHash<QString, QImage>& cache();

// The folder logos are read from; ":/brand" unless changed.
QString folder();
void setFolder(const QString& folder);

// The rule's logo, from the cache or loaded now; absent without an asset or when the file is
// missing or unreadable (then nothing is cached and the next call tries again).
std::optional<QImage> image(const CleanRule& rule);
// Whether the rule's logo is monochrome; a rule without a logo is not.
bool isMonochrome(const CleanRule& rule);

// The colour a logo shows as a whole: the mean of its pixels' colours weighted by their alpha, opaque;
// absent for an image without a visible pixel.
std::optional<QColor> inkColor(const QImage& image);
// The ink colour of the rule's logo, worked out once per logo; absent without a logo.
std::optional<QColor> inkColor(const CleanRule& rule);

} // namespace BrandIcon
