#include "namecollation.h"

#include <array>
#include <unicode/ucol.h>
#include <vector>

namespace {

// Marks that a sorted list box skips when it orders names.
bool isIgnored(char16_t c)
{
    switch (c) {
    case u'\'':
    case u'`':
    case u'\u2018':
    case u'\u2019':
    case u'-':
    case u'\u2010':
    case u'\u2011':
    case u'\u2013':
    case u'\u2014':
        return true;
    default:
        return false;
    }
}

// A name without its ignored marks. Short names are stripped into a buffer
// on the stack; a name without marks is used in place.
class Stripped {
public:
    explicit Stripped(QStringView name)
    {
        const char16_t* src = name.utf16();
        const qsizetype size = name.size();
        qsizetype first = 0;
        while (first < size && !isIgnored(src[first]))
            ++first;
        if (first == size) {
            m_data = src;
            m_size = size;
            return;
        }
        char16_t* out = m_stack.data();
        if (size > static_cast<qsizetype>(m_stack.size())) {
            m_heap.resize(static_cast<std::size_t>(size));
            out = m_heap.data();
        }
        qsizetype n = 0;
        for (qsizetype i = 0; i < size; ++i) {
            if (!isIgnored(src[i]))
                out[n++] = src[i];
        }
        m_data = out;
        m_size = n;
    }
    Stripped(const Stripped&) = delete;
    Stripped& operator=(const Stripped&) = delete;

    const char16_t* data() const { return m_data; }
    int32_t size() const { return static_cast<int32_t>(m_size); }
    QStringView view() const { return QStringView(m_data, m_size); }

private:
    std::array<char16_t, 128> m_stack;
    std::vector<char16_t> m_heap;
    const char16_t* m_data = nullptr;
    qsizetype m_size = 0;
};

} // namespace

struct NameCollation::Impl {
    UCollator* collator = nullptr;
};

NameCollation::NameCollation()
    : m_impl(new Impl)
{
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open("en_US", &status);
    if (U_FAILURE(status)) {
        if (collator)
            ucol_close(collator);
        return;
    }
    // Secondary strength: letters and accents count, letter case does not.
    ucol_setStrength(collator, UCOL_SECONDARY);
    ucol_setAttribute(collator, UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
    if (U_FAILURE(status)) {
        ucol_close(collator);
        return;
    }
    m_impl->collator = collator;
}

NameCollation::~NameCollation()
{
    if (m_impl->collator)
        ucol_close(m_impl->collator);
    delete m_impl;
}

const NameCollation& NameCollation::instance()
{
    static const NameCollation collation;
    return collation;
}

QByteArray NameCollation::key(QStringView name) const
{
    const Stripped text(name);
    if (!m_impl->collator) {
        // Without ICU: case-folded UTF-16, big-endian so that bytes order as
        // QString::compare(..., Qt::CaseInsensitive) orders the names.
        const QString folded = text.view().toString().toCaseFolded();
        QByteArray key(folded.size() * 2, Qt::Uninitialized);
        for (qsizetype i = 0; i < folded.size(); ++i) {
            const char16_t c = folded[i].unicode();
            key[2 * i] = static_cast<char>(c >> 8);
            key[2 * i + 1] = static_cast<char>(c & 0xFF);
        }
        return key;
    }
    QByteArray key(256, Qt::Uninitialized);
    auto* out = reinterpret_cast<uint8_t*>(key.data());
    int32_t length = ucol_getSortKey(m_impl->collator, text.data(), text.size(), out, 256);
    if (length > 256) {
        key.resize(length);
        out = reinterpret_cast<uint8_t*>(key.data());
        length = ucol_getSortKey(m_impl->collator, text.data(), text.size(), out, length);
    }
    // The key ends with a NUL byte that memcmp on the shorter key needs not.
    key.resize(length > 0 ? length - 1 : 0);
    return key;
}

int NameCollation::compare(QStringView a, QStringView b) const
{
    const Stripped left(a);
    const Stripped right(b);
    if (!m_impl->collator)
        return left.view().compare(right.view(), Qt::CaseInsensitive);
    return ucol_strcoll(m_impl->collator, left.data(), left.size(), right.data(), right.size());
}
