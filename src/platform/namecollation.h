#pragma once

#include <QByteArray>
#include <QString>

// The one order of dance names, used by the load-time order check, the sort and
// every insertion: case-insensitive, accent-aware, locale-aware (ICU), with
// apostrophes and hyphens ignored as a sorted list box ignores them.
// Thread: the instance is created on first use and only read afterwards; use
// it from the UI thread.
class NameCollation {
public:
    static const NameCollation& instance();

    // A sort key: comparing two keys with memcmp order gives the name order.
    QByteArray key(QStringView name) const;
    // <0, 0 or >0. Names equal but for case compare equal.
    int compare(QStringView a, QStringView b) const;
    bool less(QStringView a, QStringView b) const { return compare(a, b) < 0; }

    ~NameCollation();
    NameCollation(const NameCollation&) = delete;
    NameCollation& operator=(const NameCollation&) = delete;

private:
    NameCollation();
    struct Impl;
    Impl* m_impl;
};
