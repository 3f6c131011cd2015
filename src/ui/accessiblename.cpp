#include "ui/accessiblename.h"

#include <QWidget>

namespace Accessible {

QString fromCaption(const QString& caption)
{
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            // "&&" is a literal ampersand; a lone "&" only marks the mnemonic.
            if (i + 1 < caption.size() && caption[i + 1] == u'&')
                out += caption[++i];
            continue;
        }
        out += caption[i];
    }
    return out;
}

void name(QWidget* widget, const QString& caption)
{
    widget->setAccessibleName(fromCaption(caption));
}

} // namespace Accessible
