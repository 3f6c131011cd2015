#pragma once

#include "audio/audioengine.h"

#include <memory>

// The engine as the rest of the player holds it: a fixed reference from the
// first moment, while the real engine (which opens the sound device) is only
// put in once start-up has checked that this copy may run. Until then, and if
// it never comes, every member does nothing and reports nothing loaded.
class EngineSlot final : public AudioEngine {
public:
    void put(std::unique_ptr<AudioEngine> engine) { m_engine = std::move(engine); }
    AudioEngine* engine() const { return m_engine.get(); }

    void dance_name(const QString& text) override
    {
        if (m_engine)
            m_engine->dance_name(text);
    }
    double dance_duration() const override { return m_engine ? m_engine->dance_duration() : -1; }
    bool durationSettled() const override { return m_engine ? m_engine->durationSettled() : true; }
    double dance_position() const override { return m_engine ? m_engine->dance_position() : 0; }
    QString get_file_name() const override { return m_engine ? m_engine->get_file_name() : QString(); }
    int is_playing() const override { return m_engine ? m_engine->is_playing() : Stopped; }
    void dance_positionfine(double fraction) override
    {
        if (m_engine)
            m_engine->dance_positionfine(fraction);
    }
    void disk_drive(const QString& drive) override
    {
        if (m_engine)
            m_engine->disk_drive(drive);
    }
    void dance_tempo(double factor) override
    {
        if (m_engine)
            m_engine->dance_tempo(factor);
    }
    void dance_speed(double speed) override
    {
        if (m_engine)
            m_engine->dance_speed(speed);
    }
    double get_dance_speed() const override { return m_engine ? m_engine->get_dance_speed() : 1.0; }
    void dance_volume(int value) override
    {
        if (m_engine)
            m_engine->dance_volume(value);
    }
    void play() override
    {
        if (m_engine)
            m_engine->play();
    }
    void stopdance(int inCountdown) override
    {
        if (m_engine)
            m_engine->stopdance(inCountdown);
    }
    void pause(int paused) override
    {
        if (m_engine)
            m_engine->pause(paused);
    }
    void done() override
    {
        if (m_engine)
            m_engine->done();
    }
    void UpdateFX(int band) override
    {
        if (m_engine)
            m_engine->UpdateFX(band);
    }
    int errorCode() const override { return m_engine ? m_engine->errorCode() : ErrorHandle; }
    int reinitOutput() override { return m_engine ? m_engine->reinitOutput() : ErrorDevice; }

private:
    std::unique_ptr<AudioEngine> m_engine;
};
