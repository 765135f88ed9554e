#pragma once

#include "text/StringBundle.h"

#include <QString>
#include <QStringList>

// The application's resource bundle: its string tables, one per language.
StringBundle appBundle();

// An application text in the effective language: the Chinese key looked up in the application's
// table, or the key itself when missing.
QString appText(const QString& key);
// A format key ("%lld", "%@") looked up, then filled with `arguments` in order. A key that takes a
// count ("%lld") is looked up in the plural form for the number that fills its first "%lld".
QString appText(const QString& key, const QStringList& arguments);
