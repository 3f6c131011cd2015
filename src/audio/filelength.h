#pragma once

#include <QString>

// The length of a music file as the engine reports it once a loaded dance's
// length has settled: the same opener (FFmpeg with every audio demuxer, then
// as a tracker module) and the same exact measurement the decode thread
// makes, all on the calling thread. What a maintenance run stores therefore
// equals what playing the dance stores.
//
// Opens, reads and may decode the whole file: never on the UI thread. Any
// thread; calls on several threads at once are independent.
class FileLength {
public:
    // Seconds, or -1 when the file cannot be opened or holds no playable audio.
    static double measureSeconds(const QString& nativePath);
};
