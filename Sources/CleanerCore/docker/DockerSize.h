#pragma once

#include <QString>

// Docker's size text ("1.5kB", "4.1GB", "0B") as a byte count. The number must fill the text
// before the unit exactly (no spaces, no binary units); anything else gives 0, and so does a
// product that is not finite or lies outside the signed 64-bit range.
qint64 parseDockerSize(const QString& text);
