#pragma once

#include <QString>

class QWidget;

namespace Accessible {
// A caption as a screen reader reads it: "&OK" -> "OK", "Fish && Chips" -> "Fish & Chips".
QString fromCaption(const QString& caption);
// Gives `widget` the accessible name of its caption.
void name(QWidget* widget, const QString& caption);
} // namespace Accessible
