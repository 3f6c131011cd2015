// The engine's whole playback chain as fast as it runs: decode, tempo (pitch
// kept), three EQ bands at non-zero gains, reverb on and volume, into a null
// output. Compared as a process with an ffmpeg filter chain doing the same
// work (bench/compare_render_chain.sh).
//
// Usage: render_chain FILE [--tempo FACTOR]
#include "audio/audiohost.h"
#include "audio/playerengine.h"
#include "audio/virtualoutput.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// EQ +5, -3, +4 dB, reverb wet 1.0, volume 0.8: the settings of the ffmpeg chain.
struct BenchHost final : AudioHost {
    int toneSlider(int band) const override
    {
        static const int sliders[4] = {5, 13, 6, 14};
        return sliders[band];
    }
    int volumeSlider() const override { return -800; }
    double tempoFactor() const override { return 1.0; }
    double progressFraction() const override { return 0.0; }
    QString lastStartedPath() const override { return QString(); }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    double tempo = 1.0;
    const int at = static_cast<int>(args.indexOf(QStringLiteral("--tempo")));
    if (at >= 0 && at + 1 < args.size()) {
        tempo = args.at(at + 1).toDouble();
        args.remove(at, 2);
    }
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: render_chain FILE [--tempo FACTOR]\n");
        return 2;
    }
    BenchHost host;
    auto out = std::make_unique<VirtualOutput>(1024);
    VirtualOutput* output = out.get();
    PlayerEngine engine(host, std::move(out));
    engine.load(args.first());
    engine.waitForLoad();
    if (engine.duration() < 0) {
        std::fprintf(stderr, "render_chain: cannot load %s\n", qPrintable(args.first()));
        return 1;
    }
    engine.setTempo(tempo);
    engine.play();
    std::vector<float> buffer(1024 * 2);
    qint64 callbacks = 0;
    while (engine.activity() != AudioEngine::Activity::Stopped) {
        // The ring holds 64 blocks: topping it up every 16 callbacks keeps the
        // chain fed without waking the decoder for every block.
        if (callbacks % 16 == 0)
            engine.waitForDecoder();
        output->renderInto(buffer.data(), 1024);
        ++callbacks;
    }
    std::fprintf(stderr, "render_chain: %.2f s of music, %.2f s of output\n", engine.duration(),
                 static_cast<double>(output->framesRendered()) / 44100.0);
    engine.shutDown();
    return 0;
}
