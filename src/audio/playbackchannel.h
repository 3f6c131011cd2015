#pragma once

#include "audio/audiosource.h"
#include "audio/framering.h"
#include "audio/lengthmeasurer.h"
#include "audio/tonestage.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace soundtouch {
class SoundTouch;
}

// One loaded dance on its way to the device: a decode thread reads the source
// into a FrameRing; the device callback takes frames from the ring through
// the time-stretcher (tempo with pitch kept), the tone stage and the volume.
//
// Threads: the constructor and destructor run on the engine's loader thread
// (the constructor prepares the stretcher and starts the decode thread, the
// destructor joins it); every setter runs on the UI thread; render() runs on
// the device callback and never allocates, locks, logs or waits. Setters reach
// the callback through atomics and take effect at the next callback. Positions are source frames (frames of the
// recording).
//
// The length: exact from the start, or an estimate that the decode thread
// makes exact in its idle time (with the measurer given) and publishes
// atomically; a decode from the first frame that reaches the end settles it
// too, before the callback plays that end. Once ended, the position reads the
// length, whenever that settles.
class PlaybackChannel {
public:
    enum class State { Unstarted, Playing, Paused, Stopped, Ended };

    // The stretcher's tempo ratio is held to this range; its buffers are sized for it here.
    static constexpr double MinTempoRatio = 0.5;
    static constexpr double MaxTempoRatio = 2.0;
    // The callback works in slices of at most this many frames.
    static constexpr int SliceFrames = 1024;

    // `lengthFrames` may be -1 (unknown): it then becomes the frames decoded at
    // the end. With a measurer it is an estimate until the measurer is done.
    PlaybackChannel(std::unique_ptr<AudioSource> source, qint64 lengthFrames,
                    std::unique_ptr<LengthMeasurer> measurer = nullptr);
    ~PlaybackChannel();
    PlaybackChannel(const PlaybackChannel&) = delete;
    PlaybackChannel& operator=(const PlaybackChannel&) = delete;

    void play();
    void pause();
    void stop();
    State state() const { return m_state.load(std::memory_order_acquire); }
    // True while playing and the last callback found no decoded frames.
    bool stalled() const { return m_stalled.load(std::memory_order_relaxed); }
    // Seeks in every state; a stopped, paused or ended channel stays still (ended becomes stopped).
    void seekFrame(qint64 frame);
    qint64 lengthFrames() const { return m_lengthFrames.load(std::memory_order_acquire); }
    // False while lengthFrames() is an estimate.
    bool lengthSettled() const { return m_lengthSettled.load(std::memory_order_acquire); }
    qint64 positionFrames() const;

    // Waits (up to `timeoutMs`) until the decode thread is half a buffer ahead
    // or has reached the end. Only for outputs that render on the calling
    // thread faster than real time (tests, benchmarks): it drops the blocks
    // decoded before a seek, as the callback does, so it must not run while a
    // device callback may.
    bool waitForDecoder(int timeoutMs);

    void setTempoRatio(double ratio);
    void setVolume(float linear);
    void setBandGainDb(int band, float dB);
    void setReverbWet(float wet);

    // Device callback: writes `frames` interleaved stereo frames (silence when not playing).
    void render(float* out, int frames) noexcept;

private:
    void decodeLoop();
    void measureSome();
    void settleLength(qint64 frames);
    void prewarmStretcher();
    void applySeekIfRequested() noexcept;
    int renderSlice(float* out, int frames) noexcept;
    int takeFromRing(float* out, int frames) noexcept;
    void finish() noexcept;

    std::unique_ptr<AudioSource> m_source;
    std::unique_ptr<LengthMeasurer> m_measurer; // decode thread only
    FrameRing m_ring;
    std::unique_ptr<soundtouch::SoundTouch> m_stretcher;
    std::vector<float> m_zeros; // silence fed to the stretcher after the end

    // Shared between threads.
    std::atomic<State> m_state{State::Unstarted};
    std::atomic<bool> m_stalled{false};
    std::atomic<bool> m_endWritten{false};       // the decode thread wrote the end block of its generation
    std::atomic<quint32> m_decodedGeneration{0}; // the seek generation the decode thread works on
    std::atomic<qint64> m_lengthFrames;
    std::atomic<bool> m_lengthSettled;
    std::atomic<qint64> m_positionFrames{0};
    std::atomic<quint32> m_seekGeneration{0};
    std::atomic<double> m_tempoRatio{1.0};
    std::atomic<float> m_volume{1.0f};

    // Setters' thread and decode thread.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    qint64 m_seekTarget = 0;
    bool m_quit = false;
    std::thread m_decoder;

    // Device callback only.
    quint32 m_renderGeneration = 0;
    int m_blockOffset = 0;     // frames already taken from the ring's front block
    qint64 m_inputFrame = 0;   // source frame of the next frame taken from the ring
    bool m_inputEnded = false; // the ring's end block was reached
    bool m_bypass = true;      // tempo 1.0 since the last start or seek: frames skip the stretcher
    double m_appliedRatio = 1.0;
    double m_expectedOutput = 0;   // output frames owed for the input fed to the stretcher
    qint64 m_emitted = 0;          // output frames taken from the stretcher
    float m_appliedVolume = -1.0f; // none yet: the first block plays at the volume set
    ToneStage m_tone;              // its setters are safe from the UI thread
};
