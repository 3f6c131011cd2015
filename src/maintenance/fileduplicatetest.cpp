/*
 * Tells a group or import run whether a music file is new or already stands for a dance. The index
 * narrows the table to dances of the same file name; for each, the path is compared first and the
 * length after it, and the first dance that settles the matter ends the search.
 */
#include "maintenance/fileduplicatetest.h"

#include "maintenance/danceindex.h"

#include <cmath>

namespace {

constexpr double AlreadyAddedTolerance = 0.0001; // seconds
constexpr double ExactDuplicateTolerance = 0.000001;

// Speed and Volume are compared with fixed values, not with `attributes`, so a dance whose tempo
// was changed since counts as InDatabase instead of AlreadyAdded.
bool sameAsNew(const DanceRecord& dance, const DanceRecord& attributes, double length)
{
    return std::abs(dance.Duration - length) < AlreadyAddedTolerance && dance.LastTaught == attributes.LastTaught &&
           dance.Speed == 1.0 && dance.Volume == -1200 && dance.Choreographer == attributes.Choreographer &&
           dance.Comment == attributes.Comment && dance.Complexity == attributes.Complexity &&
           dance.Country == attributes.Country && dance.Energy == attributes.Energy &&
           dance.Repertoire == attributes.Repertoire && dance.Preferred == attributes.Preferred &&
           dance.Style == attributes.Style && dance.Type == attributes.Type && dance.Year == attributes.Year;
}

} // namespace

FileTestResult testFileDuplicate(const DanceIndex& dances, const FileCandidate& file, const DanceRecord& attributes,
                                 const LengthProbe& probe)
{
    // A dance with the same path has the same file name, so the dances of the
    // file's name are all that can decide, already in table order.
    const std::vector<int>& sameName = dances.withFileName(file.fileName);
    if (sameName.empty())
        return {};
    const QString path = DanceIndex::pathKey(file.folder, file.fileName);
    for (const int number : sameName) {
        const DanceRecord& dance = dances.record(number);
        if (dances.pathKeyOf(number) == path) {
            if (sameAsNew(dance, attributes, file.length))
                return {FileVerdict::AlreadyAdded, number};
            if (!file.retainExactDuplicates)
                return {FileVerdict::InDatabase, number};
        }
        // With the box unticked, a dance of the same path has returned by now, so the lengths
        // below are compared only with dances of another path.
        if (file.retainExactDuplicates)
            continue; // the box lets every file through the name comparison
        double length = dance.Duration;
        // A failed measurement gives -1, which is far from any real length and so never makes a
        // duplicate.
        if (length == 0.0 && !file.dancePlaying && probe)
            length = probe(dance);
        if (std::abs(length - file.length) < ExactDuplicateTolerance)
            return {FileVerdict::ExactDuplicate, number};
    }
    return {};
}
