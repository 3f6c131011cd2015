// quorva_dbgen: writes a generated dance database into a program directory,
// to try the player (or the loader's limits) on a database of any size.
#include "dancegenerator.h"

#include <QDir>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace {

// Status 2 stands for a refused command line, while a failure to make the folder or write the file
// returns 1, so a script can tell them apart.
int usage()
{
    std::fprintf(stderr, "usage: quorva_dbgen <dir> [count] [international|israeli]\n"
                         "  writes dance_data_int.txt (or dance_data_isr.txt) with `count` dances\n"
                         "  (default 32667) into <dir>; the same count gives the same file.\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 4)
        return usage();
    const QString dir = QString::fromLocal8Bit(argv[1]);
    int count = 32667;
    if (argc >= 3) {
        char* end = nullptr;
        const long value = std::strtol(argv[2], &end, 10);
        // No digits at all leaves end at the start, and a tail as in "12x" leaves it on the x;
        // both are refused. The range is tested on the long, before the cast to int, so a number
        // too big for strtol, which it clamps to the limit of long, is refused too. 0 and 1000000
        // pass.
        if (end == argv[2] || *end != '\0' || value < 0 || value > 1000000)
            return usage();
        count = static_cast<int>(value);
    }
    DatabaseId db = DatabaseId::International;
    if (argc == 4) {
        const QString word = QString::fromLocal8Bit(argv[3]);
        // The word must match exactly, case included, so that fromWord is reached with one of the
        // two known words.
        if (word != DatabaseFiles::word(DatabaseId::International) && word != DatabaseFiles::word(DatabaseId::Israeli))
            return usage();
        db = DatabaseFiles::fromWord(word);
    }
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "quorva_dbgen: cannot create %s\n", argv[1]);
        return 1;
    }

    DanceGenerator generator;
    const std::vector<DanceRecord> records = generator.generate(count);
    QString error;
    if (!DanceGenerator::writeDatabase(dir, records, db, &error)) {
        std::fprintf(stderr, "quorva_dbgen: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("%d dances written to %s\n", count,
                qPrintable(QDir::toNativeSeparators(QDir(dir).filePath(DatabaseFiles::fileName(db)))));
    return 0;
}
