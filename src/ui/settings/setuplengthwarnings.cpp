/*
 * Measures a text in the font of its field and compares the width with that field's limit.
 * warning() looks up the limit and message, and widthTwips() does the measuring, both from the
 * same table.
 */
#include "ui/settings/setuplengthwarnings.h"

#include <QFont>
#include <QFontMetricsF>
#include <QWidget>

namespace SetupLengthWarnings {

namespace {

// Font size in points and the greatest width in twips, 1440 to the inch.
struct Limit {
    const char* family;
    double points;
    double twips;
    const char* message;
};

Limit limitOf(Field field)
{
    switch (field) {
    case Field::ProgrammerName:
        return {"Microsoft Sans Serif", 14, 1920,
                "Programmer name might be too long.  May not fit on selector buttons"};
    case Field::TypeCaption:
        return {"MS Sans Serif", 8, 1012, "Type name might be too long.  May not fit on main program screen"};
    case Field::StyleCaption:
        return {"MS Sans Serif", 8, 1012, "Style name might be too long.  May not fit on main program screen"};
    case Field::RepertoireCaption:
        return {"MS Sans Serif", 8, 1545, "Repertoire name might be too long.  May not fit on main program screen"};
    case Field::Nickname:
        return {"Microsoft Sans Serif", 24, 3750, "Database name might be too long.  May not fit on button"};
    }
    return {"MS Sans Serif", 8, 1012, ""};
}

} // namespace

double widthTwips(Field field, const QString& text, const QWidget* widget)
{
    const Limit limit = limitOf(field);
    QFont font;
    // The named font where it exists, else the closest sans serif.
    font.setFamilies({QString::fromLatin1(limit.family), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(limit.points);
    // Without a widget 96 dpi is assumed, where one pixel is 15 twips.
    const double dpi = widget ? widget->logicalDpiX() : 96.0;
    // Points to pixels at the widget's resolution, pixels back to twips.
    QFont scaled = font;
    // Rounded to whole pixels: 8 points at 96 dpi is 10.67, so 11.
    scaled.setPixelSize(qRound(limit.points * dpi / 72.0));
    const QFontMetricsF metrics(scaled);
    return metrics.horizontalAdvance(text) * 1440.0 / dpi;
}

QString warning(Field field, const QString& text, const QWidget* widget)
{
    const Limit limit = limitOf(field);
    // A width equal to the limit still fits. At 96 dpi, 1012 twips is about 67.5 pixels, so a
    // 68-pixel type caption (1020) is warned about.
    return widthTwips(field, text, widget) > limit.twips ? QString::fromLatin1(limit.message) : QString();
}

} // namespace SetupLengthWarnings
