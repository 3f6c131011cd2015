#pragma once

#include <QString>

struct SequencerContext;

// The bookkeeping of a dance taken as played: the evening played list, the
// Played Earlier list and the record's dates and cross-out. UI thread only.
class EveningBook {
public:
    explicit EveningBook(SequencerContext& context);

    // Appends `text` to the evening played list; the same text as the last
    // entry overwrites it, which changes nothing.
    void record(const QString& text);
    void addPlayedEarlier(const QString& text);
    // The dates and the cross-out of record `index` (nothing for an index
    // outside the table); the record may be taken as taught.
    void markPlayed(int index);
    // Something went into Played Earlier through its adding rule since start-up.
    bool addedToPlayedEarlier() const { return m_addedToPlayedEarlier; }

private:
    SequencerContext& m_c;
    bool m_addedToPlayedEarlier = false;
};
