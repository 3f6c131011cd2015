// The device callback must never allocate: this executable counts every
// operator new made on the rendering thread while a callback runs.
#include "audio/playerengine.h"
#include "audio/virtualoutput.h"
#include "support/audiofixtures.h"
#include "support/fixedaudiohost.h"
#include "support/tempprogramdir.h"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>
#include <soundtouch/SoundTouch.h>
#include <vector>

namespace {
// Thread-local, so allocations made on other threads during a callback are not counted, only those
// of the thread that set the flag.
thread_local bool t_inCallback = false;
std::atomic<int> g_callbackAllocations{0};

// Serves both forms of operator new and counts the request before malloc runs. A size of 0 asks
// for 1 byte, because malloc(0) may return null, which would be thrown here as bad_alloc.
void* allocate(std::size_t size)
{
    if (t_inCallback)
        g_callbackAllocations.fetch_add(1);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size)
{
    return allocate(size);
}
void* operator new[](std::size_t size)
{
    return allocate(size);
}
// Every delete form must use free, since the memory comes from malloc. Releases are not counted.
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

TEST(RealTime, TheCounterSeesAllocationsInsideTheStretcherLibrary)
{
    // The check below is only worth something if allocations made inside
    // libSoundTouch reach our operator new.
    t_inCallback = true;
    auto* stretcher = new soundtouch::SoundTouch();
    // Cleared before the delete and the check, so that nothing gtest allocates is counted.
    t_inCallback = false;
    delete stretcher;
    EXPECT_GE(g_callbackAllocations.load(), 2); // the object and its own parts
    // The counter is shared by the whole executable, and the next test expects it to end at 0.
    g_callbackAllocations = 0;
}

TEST(RealTime, TheCallbackNeverAllocatesThroughTempoToneVolumeSeeksAndTheEnd)
{
    TempProgramDir dir;
    const QString file = dir.filePath("tune.mp3");
    ASSERT_TRUE(AudioFixtures::writeTune(file, 6.0));
    FixedAudioHost host;
    host.tone[3] = 5; // reverb on
    auto out = std::make_unique<VirtualOutput>(1024);
    // The engine takes ownership of the output, so a raw pointer is kept for rendering.
    VirtualOutput* output = out.get();
    PlayerEngine engine(host, std::move(out));
    engine.load(file);
    ASSERT_TRUE(engine.waitForLoad());
    ASSERT_GT(engine.duration(), 5.9);
    engine.play();

    std::vector<float> buffer(1024 * 2);
    auto callback = [&] {
        // Waits while the flag is still off, so only renderInto is measured.
        engine.waitForDecoder();
        t_inCallback = true;
        output->renderInto(buffer.data(), 1024);
        t_inCallback = false;
    };
    const double factors[] = {1.0, 1.2, 0.802, 1.0, 1.13, 0.9};
    int step = 0;
    // The limit of 2000 steps ends the loop if playback never stops; the Stopped check below then
    // fails.
    while (engine.activity() != AudioEngine::Activity::Stopped && step < 2000) {
        if (step % 7 == 0)
            engine.setTempo(factors[(step / 7) % 6]);
        if (step % 11 == 0) {
            // Step 22 sets band 1 to 22 % 21 = 1 and the volume to -814. Only bands 0 to 2 change,
            // so the reverb entry keeps its 5.
            host.tone[step % 3] = step % 21;
            engine.applyTone(static_cast<AudioEngine::ToneBand>(step % 3));
            engine.setVolume(-(step * 37 % 4000));
        }
        if (step == 40)
            engine.seekToFraction(0.1);
        if (step == 80)
            engine.seekToFraction(0.8);
        callback();
        ++step;
    }
    EXPECT_EQ(engine.activity(), AudioEngine::Activity::Stopped) << "played out";
    callback(); // after the end
    EXPECT_EQ(g_callbackAllocations.load(), 0);
}

} // namespace
