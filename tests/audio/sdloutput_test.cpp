// End to end: a dance played by the engine through SDL2 into a PulseAudio
// null sink that this test starts, recorded from the sink's monitor.
#include "audio/playerengine.h"
#include "audio/sdloutput.h"
#include "support/audiofixtures.h"
#include "support/fixedaudiohost.h"
#include "support/tempprogramdir.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Frames per second used to turn a frame count into seconds. It has to match the rate given as
// text to the null sink and to parec below.
constexpr int Rate = 44100;

// A private PulseAudio server with one null sink, stopped with the object.
class NullSinkServer {
public:
    // Blocks until the server's socket appears or about 10 s have passed. The loop watches the
    // socket and not the process, so a server that fails to start costs the full wait and leaves
    // up() false.
    explicit NullSinkServer(const QString& dir)
        : m_dir(dir)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", dir);
        env.insert("HOME", dir);
        m_server.setProcessEnvironment(env);
        m_server.setProcessChannelMode(QProcess::MergedChannels);
        // The options keep the server a direct child, so that terminate() reaches it, stop it from
        // exiting while no client is connected, and skip the default startup script. Just the two
        // modules named here are loaded: a socket that needs no cookie, and the sink.
        m_server.start("pulseaudio",
                       {"--daemonize=no", "--exit-idle-time=-1", "-n", "--use-pid-file=no", "--disable-shm=yes",
                        "--load=module-native-protocol-unix socket=" + socket() + " auth-anonymous=1",
                        "--load=module-null-sink sink_name=quorva_test rate=44100"});
        QElapsedTimer waited;
        waited.start();
        while (!QFileInfo::exists(socket()) && waited.elapsed() < 10000)
            QThread::msleep(50);
        m_up = QFileInfo::exists(socket());
    }
    // Asks politely first and kills after 3 s. The last wait lets a killed process be reaped
    // before QProcess is destroyed.
    ~NullSinkServer()
    {
        m_server.terminate();
        if (!m_server.waitForFinished(3000))
            m_server.kill();
        m_server.waitForFinished(3000);
    }
    bool up() const { return m_up; }
    QString socket() const { return m_dir + "/native"; }
    QString server() const { return "unix:" + socket(); }

private:
    QString m_dir;
    QProcess m_server;
    bool m_up = false;
};

TEST(SdlOutputEndToEnd, ADancePlaysThroughSdlIntoAPulseAudioNullSinkAtItsTempo)
{
    if (QStandardPaths::findExecutable("pulseaudio").isEmpty() || QStandardPaths::findExecutable("parec").isEmpty())
        GTEST_SKIP() << "pulseaudio and parec are not installed";
    TempProgramDir dir;
    // Declared after dir, so it is destroyed before it: the server stops while the directory
    // object that holds its socket still exists.
    NullSinkServer pulse(dir.path());
    ASSERT_TRUE(pulse.up()) << "the private PulseAudio server did not start";

    const QString file = dir.filePath("dance.mp3");
    ASSERT_TRUE(AudioFixtures::writeSine(file, 2.0, 440.0));

    QProcess recorder;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Goes into the recorder's own environment; the variables for SDL are set further down in this
    // process, because SDL runs inside it.
    env.insert("PULSE_SERVER", pulse.server());
    recorder.setProcessEnvironment(env);
    const QString recording = dir.filePath("recording.raw");
    recorder.setStandardOutputFile(recording);
    recorder.start("parec", {"-d", "quorva_test.monitor", "--raw", "--format=float32le", "--rate=44100", "--channels=2",
                             "--latency-msec=20"});
    ASSERT_TRUE(recorder.waitForStarted(5000));
    // waitForStarted() says that the process runs, not that it is already recording. The pause
    // gives it time to connect, or the start of the dance could be missing.
    QThread::msleep(300);

    // These must be set before SdlOutput is built, since the driver, server and sink are looked up
    // when the audio device is opened.
    qputenv("PULSE_SERVER", pulse.server().toUtf8());
    qputenv("PULSE_SINK", "quorva_test");
    qputenv("SDL_AUDIODRIVER", "pulseaudio");
    {
        FixedAudioHost host;
        PlayerEngine engine(host, std::make_unique<SdlOutput>(1024));
        ASSERT_TRUE(engine.outputOpen()) << engine.output().errorString().toStdString();
        engine.load(file);
        ASSERT_TRUE(engine.waitForLoad());
        QElapsedTimer measuring; // an MP3's length is measured after the load
        measuring.start();
        while (!engine.durationSettled() && measuring.elapsed() < 10000)
            QThread::msleep(2);
        ASSERT_NEAR(engine.duration(), 2.0, 0.01);
        engine.setTempo(1.2); // 2 s of music in 2 / 1.3 s
        engine.play();
        QElapsedTimer clock;
        clock.start();
        // The 10 s limit turns a dance that never ends into a failed expectation instead of a
        // hanging test.
        while (engine.activity() != AudioEngine::Activity::Stopped && clock.elapsed() < 10000)
            QThread::msleep(10);
        EXPECT_EQ(engine.activity(), AudioEngine::Activity::Stopped);
        EXPECT_DOUBLE_EQ(engine.position(), engine.duration());
        QThread::msleep(400); // the device's buffers drain
        engine.shutDown();
    }
    // The recorder has to end before its file is read, so that what it still holds is written out.
    recorder.terminate();
    recorder.waitForFinished(3000);

    QFile raw(recording);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    std::vector<float> samples(size_t(bytes.size()) / sizeof(float));
    std::memcpy(samples.data(), bytes.constData(), samples.size() * sizeof(float));
    qint64 first = -1;
    qint64 last = -1;
    // Looks at the left sample of each stereo frame. The threshold of 0.05 skips the silence
    // before and after the dance, and first and last become the outermost audible frames.
    for (qint64 i = 0; i < qint64(samples.size()) / 2; ++i) {
        if (std::fabs(samples[size_t(2 * i)]) > 0.05f) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    ASSERT_GE(first, 0) << "the recording is silent (" << samples.size() / 2 << " frames)";
    EXPECT_NEAR(double(last - first) / Rate, 2.0 / 1.3, 0.08);
    // The length is taken from the outer edges alone, so a gap in the middle would show up here,
    // as a lower level.
    EXPECT_GT(AudioFixtures::rms(samples, 2, 0, first, last - first), 0.2);
}

} // namespace
