#pragma once

#include <QString>

struct DanceRecord;

// Where Enter in the search box sends what it queues: the Program (or, while
// the playlist frame "Create a Playlist" is shown, the playlist being made).
// Called on the UI thread; the record is the found list's copy and is only
// valid during the call. An implementation may refuse an entry (full
// Program, name not in the database) with its own messages.
class QueueTarget {
public:
    virtual ~QueueTarget() = default;

    // Enter: the dance is queued exactly as a left press on its Selector row
    // box queues it (the bottom of the visible Program, with its notice).
    virtual void appendDance(const DanceRecord& dance) = 0;
    // Shift+Enter: the dance is inserted at Program row 0.
    virtual void insertDanceAtTop(const DanceRecord& dance) = 0;
    // Enter on a "=" text: `entryText` is "SHOW:" and the message, appended
    // as a new special entry is (AppendToProgram) in the type-2 colour.
    virtual void appendMessage(const QString& entryText) = 0;
    // Shift+Enter on a "=" text: the same entry inserted at Program row 0.
    virtual void insertMessageAtTop(const QString& entryText) = 0;
};
