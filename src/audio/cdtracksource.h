#pragma once

#include "audio/audiosource.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>

// One audio track of a CD, read with libcdio-paranoia (which re-reads and
// verifies what a scratched disc returns). The "drive" is a device path, an
// empty string for the first CD drive of the system, or a disc image standing
// in for a disc (a CUE sheet with the BIN file of the same base name beside
// it, or a TOC file).
//
// Threads: open() may block for seconds while a drive spins up, and read()
// blocks on the drive: both belong on a worker (the engine's decode thread),
// never on the device callback. One thread at a time.
class CdTrackSource : public AudioSource {
public:
    static constexpr int FramesPerSector = 588; // 2352 bytes of 16-bit stereo

    CdTrackSource();
    // The CD devices of this system, as device paths. May wait on the
    // hardware: call it off the UI thread.
    static QStringList drives();
    ~CdTrackSource() override;
    CdTrackSource(const CdTrackSource&) = delete;
    CdTrackSource& operator=(const CdTrackSource&) = delete;

    // Opens track `trackNumber` (1 = the first track, as a player shows it).
    // False with errorString() when there is no drive, no disc, no such track
    // or a data track; whatever was open before is closed either way.
    bool open(const QString& drive, int trackNumber);
    void close();
    QString errorString() const { return m_error; }
    // Tracks on the open disc (0 when none is open).
    int trackCount() const;

    qint64 lengthFrames() const override; // -1 when nothing is open
    int read(float* out, int maxFrames) override;
    bool seekFrame(qint64 frame) override;

private:
    struct Disc;

    bool fail(const QString& what);

    std::unique_ptr<Disc> m_disc;
    QString m_error;
    qint64 m_lengthFrames = -1;
    qint64 m_position = 0;  // next frame to hand out
    qint64 m_buffered = -1; // track frame of m_sector[0], -1: nothing buffered
    std::array<qint16, FramesPerSector * 2> m_sector{};
};
