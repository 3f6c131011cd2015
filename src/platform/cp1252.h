#pragma once

#include <QByteArray>
#include <QString>

// The 8-bit Windows Western code page (Windows-1252) of the data files.
// Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D, undefined in the code page, decode to
// the C1 control of the same value so that every byte survives a round trip.
namespace Cp1252 {
QString decode(QByteArrayView bytes);
// Decodes into `out`, reusing its storage (no allocation once it is big enough).
void decodeInto(QByteArrayView bytes, QString& out);
// A character the code page cannot hold is written as "?".
QByteArray encode(QStringView text);
// Appends the encoded text to `out` (no allocation beyond `out`'s growth).
void encodeAppend(QStringView text, QByteArray& out);
} // namespace Cp1252
