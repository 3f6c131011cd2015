#pragma once

#include <QString>

class QWidget;

// The Setup screen's length warnings: a text wider than its place in the
// named font (measured in the nearest font this system has, in twips at the
// widget's screen resolution) gets a warning. UI thread only.
namespace SetupLengthWarnings {

enum class Field { ProgrammerName, TypeCaption, StyleCaption, RepertoireCaption, Nickname };

// Width of `text` in twips in the field's font.
double widthTwips(Field field, const QString& text, const QWidget* widget);
// The warning for `text`; empty when it fits.
QString warning(Field field, const QString& text, const QWidget* widget);

} // namespace SetupLengthWarnings
