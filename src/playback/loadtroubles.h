#pragma once

#include <QString>

#include <functional>

class LoadGate;
struct SequencerContext;

// What a start does about a dance that may not load: a record whose length
// is invalid, or a file the engine could not load. The device check (do the
// table's first dances load?) tells a bad file from a lost speaker; the
// programmer is told, and may choose to end the program with the evening
// kept for the next start. The check's loads go through the gate like any
// other. UI thread only.
class LoadTroubles {
public:
    enum class Verdict { CarryOn, Exit };
    using Done = std::function<void(Verdict)>;

    LoadTroubles(SequencerContext& context, LoadGate& gate);

    // The record of `displayName` holds an invalid length: the notice, the
    // question when no dance loads, and a report in db_probs.txt. The dance
    // at `path` is loaded again afterwards.
    void invalidDuration(const QString& path, const QString& displayName, Done done);
    // The engine could not load `path`: an unknown problem of the file when
    // other dances load, else the question about the speaker and a new output.
    void loadFailed(const QString& path, Done done);

private:
    void checkDevice(std::function<void(bool loads)> done);
    void tryForDevice(int index, std::function<void(bool loads)> done);

    SequencerContext& m_c;
    LoadGate& m_gate;
};
