/*
 * Reads one audio track of a CD, or of a disc image, as float frames, with paranoia correcting
 * read errors. open() builds the whole chain of handles and publishes it only when every step has
 * worked. seekFrame() merely records a position; read() turns that position into a sector, fetches
 * it unless it is already buffered, and converts the part that was asked for. A failed open() or a
 * close() leaves the source without a disc, and read() then returns -1.
 */
#include "audio/cdtracksource.h"

#include <QFileInfo>

#include <algorithm>
#include <cdio/cdio.h>
#include <cdio/paranoia/cdda.h>
#include <cdio/paranoia/paranoia.h>
#include <cstring>

namespace {

// A sector that keeps failing is given up after this many tries (and played
// as paranoia's best guess) rather than stalling the dance.
constexpr int MaxRetries = 5;

void ignoreProgress(long, paranoia_cb_mode_t) {}

// Judges by the file name alone; open() checks separately that the file exists.
bool isImage(const QString& drive)
{
    const QString suffix = QFileInfo(drive).suffix().toLower();
    return suffix == QLatin1String("cue") || suffix == QLatin1String("toc") || suffix == QLatin1String("nrg");
}

} // namespace

// Holds the handles in the order they are acquired and releases them in reverse. Paranoia works on
// the drive, so it has to go first.
struct CdTrackSource::Disc {
    CdIo_t* cdio = nullptr;
    cdrom_drive_t* drive = nullptr; // owns cdio once identified
    cdrom_paranoia_t* paranoia = nullptr;
    lsn_t firstSector = 0;
    // Is -1 while the place is unknown, which makes the next read seek.
    lsn_t cursor = -1; // the sector paranoia reads next

    ~Disc()
    {
        if (paranoia)
            cdio_paranoia_free(paranoia);
        if (drive)
            cdio_cddap_close(drive); // also destroys cdio
        else if (cdio)
            cdio_destroy(cdio);
    }
};

QStringList CdTrackSource::drives()
{
    QStringList found;
    char** devices = cdio_get_devices(DRIVER_DEVICE);
    if (!devices)
        return found;
    for (char** device = devices; *device; ++device)
        found.append(QString::fromLocal8Bit(*device));
    cdio_free_device_list(devices);
    return found;
}

CdTrackSource::CdTrackSource() = default;
CdTrackSource::~CdTrackSource() = default;

// close() leaves m_error alone, so the text set here outlives the cleanup.
bool CdTrackSource::fail(const QString& what)
{
    m_error = what;
    close();
    return false;
}

void CdTrackSource::close()
{
    m_disc.reset();
    m_lengthFrames = -1;
    m_position = 0;
    m_buffered = -1;
}

int CdTrackSource::trackCount() const
{
    return m_disc ? int(cdio_cddap_tracks(m_disc->drive)) : 0;
}

// Works on a local Disc, so every early return releases whatever was opened so far. An empty drive
// name means the first drive found.
bool CdTrackSource::open(const QString& drive, int trackNumber)
{
    close();
    m_error.clear();
    auto disc = std::make_unique<Disc>();

    QByteArray device = drive.toLocal8Bit();
    if (device.isEmpty()) {
        char** devices = cdio_get_devices(DRIVER_DEVICE);
        if (devices && devices[0])
            device = devices[0];
        if (devices)
            cdio_free_device_list(devices);
        if (device.isEmpty())
            return fail(QStringLiteral("No CD drive was found."));
    }
    const QString name = QString::fromLocal8Bit(device);
    const bool image = isImage(name);
    if (image && !QFileInfo(name).isFile())
        return fail(QStringLiteral("The CD image %1 does not exist.").arg(name));

    disc->cdio = cdio_open(device.constData(), DRIVER_UNKNOWN);
    if (!disc->cdio)
        return fail(QStringLiteral("The CD drive %1 cannot be opened.").arg(name));
    disc->drive = cdio_cddap_identify_cdio(disc->cdio, CDDA_MESSAGE_FORGETIT, nullptr);
    if (!disc->drive)
        return fail(QStringLiteral("There is no audio CD in %1.").arg(name));
    // Audio in a BIN file is little-endian by definition; only a real drive
    // needs paranoia's guess at the byte order.
    if (image)
        disc->drive->bigendianp = 0;
    if (cdio_cddap_open(disc->drive) != 0)
        return fail(QStringLiteral("The CD in %1 cannot be read.").arg(name));

    const int tracks = int(cdio_cddap_tracks(disc->drive));
    if (trackNumber < 1 || trackNumber > tracks)
        return fail(QStringLiteral("The CD in %1 has no track %2 (it has %3).").arg(name).arg(trackNumber).arg(tracks));
    const auto track = track_t(trackNumber);
    if (!cdio_cddap_track_audiop(disc->drive, track))
        return fail(QStringLiteral("Track %1 of the CD in %2 is not an audio track.").arg(trackNumber).arg(name));
    const lsn_t first = cdio_cddap_track_firstsector(disc->drive, track);
    const lsn_t last = cdio_cddap_track_lastsector(disc->drive, track);
    if (first < 0 || last < first)
        return fail(QStringLiteral("Track %1 of the CD in %2 cannot be read.").arg(trackNumber).arg(name));

    disc->paranoia = cdio_paranoia_init(disc->drive);
    if (!disc->paranoia)
        return fail(QStringLiteral("The CD in %1 cannot be read.").arg(name));
    // The exclusive-or takes the never-skip bit out of the full mode. With that bit set, paranoia
    // would not give up on a bad sector and MaxRetries would have no effect.
    cdio_paranoia_modeset(disc->paranoia, PARANOIA_MODE_FULL ^ PARANOIA_MODE_NEVERSKIP);
    disc->firstSector = first;

    m_disc = std::move(disc);
    // The last sector belongs to the track, hence the + 1: sectors 100 to 102 are three sectors.
    m_lengthFrames = qint64(last - first + 1) * FramesPerSector;
    return true;
}

qint64 CdTrackSource::lengthFrames() const
{
    return m_lengthFrames;
}

// Accepts the position just past the last frame, where the next read() returns 0. The disc is not
// touched here, so repeated seeks cost nothing.
bool CdTrackSource::seekFrame(qint64 frame)
{
    if (!m_disc || frame < 0 || frame > m_lengthFrames)
        return false;
    m_position = frame;
    return true;
}

// Copies from the buffered sector piece by piece until the request is filled or the track ends, so
// requests need not match sector boundaries.
int CdTrackSource::read(float* out, int maxFrames)
{
    if (!m_disc)
        return -1;
    int done = 0;
    while (done < maxFrames && m_position < m_lengthFrames) {
        const qint64 sectorStart = m_position - m_position % FramesPerSector;
        if (m_buffered != sectorStart) {
            const auto wanted = lsn_t(m_disc->firstSector + sectorStart / FramesPerSector);
            // Seeks only when paranoia is not already at the sector, so playing straight on never
            // seeks.
            if (m_disc->cursor != wanted) {
                cdio_paranoia_seek(m_disc->paranoia, wanted, SEEK_SET);
                m_disc->cursor = wanted;
            }
            const int16_t* data = cdio_paranoia_read_limited(m_disc->paranoia, ignoreProgress, MaxRetries);
            // Forgets both the cursor and the buffer, so the next call seeks and tries again.
            // Frames already copied are returned first; -1 is returned only when there are none.
            if (!data) {
                m_disc->cursor = -1;
                m_buffered = -1;
                m_error = QStringLiteral("The CD cannot be read at sector %1.").arg(wanted);
                return done > 0 ? done : -1;
            }
            // Keeps a copy, so later calls can take the rest of the sector without reading the
            // disc again.
            std::memcpy(m_sector.data(), data, sizeof m_sector);
            ++m_disc->cursor;
            m_buffered = sectorStart;
        }
        const int offset = int(m_position - sectorStart);
        // The smallest of three limits: the rest of this sector, the rest of the request and the
        // rest of the track.
        const int count =
            int(std::min<qint64>({FramesPerSector - offset, maxFrames - done, m_lengthFrames - m_position}));
        const qint16* source = m_sector.data() + offset * 2;
        float* target = out + done * 2;
        // Two samples per frame, scaled so that -32768 becomes -1.0 and 32767 falls just short of
        // 1.0.
        for (int i = 0; i < count * 2; ++i)
            target[i] = float(source[i]) * (1.0f / 32768.0f);
        done += count;
        m_position += count;
    }
    return done;
}
