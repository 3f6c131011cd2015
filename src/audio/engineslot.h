#pragma once

#include "audio/audioengine.h"

#include <memory>

// The engine as the rest of the player holds it: a fixed reference from the
// first moment, while the real engine (which opens the sound device) is only
// put in once start-up has checked that this copy may run. Until then, and if
// it never comes, every member does nothing and reports nothing loaded; a
// load is answered at once as failed.
class EngineSlot final : public AudioEngine {
public:
    void put(std::unique_ptr<AudioEngine> engine) { m_engine = std::move(engine); }
    AudioEngine* engine() const { return m_engine.get(); }

    void load(const QString& text, LoadDone done = {}) override
    {
        if (m_engine) {
            m_engine->load(text, std::move(done));
        } else if (done) {
            LoadResult result;
            result.text = text;
            result.error = Error::Device;
            done(result);
        }
    }
    bool loading() const override { return m_engine && m_engine->loading(); }
    QString fileName() const override { return m_engine ? m_engine->fileName() : QString(); }
    double duration() const override { return m_engine ? m_engine->duration() : -1; }
    bool durationSettled() const override { return m_engine ? m_engine->durationSettled() : true; }
    double position() const override { return m_engine ? m_engine->position() : 0; }
    Activity activity() const override { return m_engine ? m_engine->activity() : Activity::Stopped; }
    void seekToFraction(double fraction) override
    {
        if (m_engine)
            m_engine->seekToFraction(fraction);
    }
    void setCdDrive(const QString& drive) override
    {
        if (m_engine)
            m_engine->setCdDrive(drive);
    }
    void setTempo(double factor) override
    {
        if (m_engine)
            m_engine->setTempo(factor);
    }
    void setSpeed(double speed) override
    {
        if (m_engine)
            m_engine->setSpeed(speed);
    }
    double speed() const override { return m_engine ? m_engine->speed() : 1.0; }
    void setVolume(int value) override
    {
        if (m_engine)
            m_engine->setVolume(value);
    }
    void applyTone(ToneBand band) override
    {
        if (m_engine)
            m_engine->applyTone(band);
    }
    void play() override
    {
        if (m_engine)
            m_engine->play();
    }
    void stop() override
    {
        if (m_engine)
            m_engine->stop();
    }
    void stopAndReloadAtMarker() override
    {
        if (m_engine)
            m_engine->stopAndReloadAtMarker();
    }
    void pauseAndRewindToMarker() override
    {
        if (m_engine)
            m_engine->pauseAndRewindToMarker();
    }
    void releaseFile() override
    {
        if (m_engine)
            m_engine->releaseFile();
    }
    void shutDown() override
    {
        if (m_engine)
            m_engine->shutDown();
    }
    Error lastError() const override { return m_engine ? m_engine->lastError() : Error::Handle; }
    Error reopenOutput() override { return m_engine ? m_engine->reopenOutput() : Error::Device; }

private:
    std::unique_ptr<AudioEngine> m_engine;
};
