#include "app/enginefactory.h"

#include "audio/audioengine.h"
#include "audio/audiohost.h"

namespace {

// Stands in until the engine on FFmpeg, SoundTouch and SDL2 is wired here:
// nothing loads, so every dance reads as unusable.
class SilentEngine final : public AudioEngine {
public:
    void dance_name(const QString& path) override { m_file = path; }
    double dance_duration() const override { return -1; }
    double dance_position() const override { return 0; }
    QString get_file_name() const override { return m_file; }
    int is_playing() const override { return Stopped; }
    void dance_positionfine(double) override {}
    void disk_drive(const QString&) override {}
    void dance_tempo(double) override {}
    void dance_speed(double) override {}
    double get_dance_speed() const override { return 1.0; }
    void dance_volume(int) override {}
    void play() override {}
    void stopdance(int) override {}
    void pause(int) override {}
    void done() override {}
    void UpdateFX(int) override {}
    int errorCode() const override { return ErrorHandle; }
    int reinitOutput() override { return ErrorNone; }

private:
    QString m_file;
};

} // namespace

namespace EngineFactory {

std::unique_ptr<AudioEngine> create(AudioHost&)
{
    return std::make_unique<SilentEngine>();
}

QString check(const QString&)
{
    return {};
}

} // namespace EngineFactory
