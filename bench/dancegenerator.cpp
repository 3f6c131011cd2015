/*
 * Makes invented dance records for the benchmarks by drawing from fixed word lists with a small
 * random generator. generate() first fills the lists of countries and choreographers, then invents
 * names, builds a record for each and sorts the result by collation key; toTable() and
 * writeDatabase() turn that result into a table or a file. All the choices draw on one shared
 * state, so adding, removing or reordering a draw changes everything generated after it.
 * makeRecord() indexes the two lists that makePeople() fills, so makePeople() has to run first.
 */
#include "dancegenerator.h"

#include "database/dancetable.h"
#include "database/databasewriter.h"
#include "platform/namecollation.h"
#include "platform/textfile.h"

#include <QDir>

#include <algorithm>
#include <numeric>
#include <string>
#include <unordered_set>

namespace {

// Every letter here exists in Windows-1252, so the file holds the names as
// they are and no character turns into "?".
const char* const Syllables[] = {
    "ka", "lo", "mi",  "ra", "ho", "ba", "da", "ne", "si", "tu", "vel", "mar", "ha", "yo",  "de",
    "le", "na", "sa",  "ta", "ri", "po", "za", "ku", "bo", "fe", "ga",  "ju",  "ve", "dor", "lin",
    "ro", "me", "kol", "ar", "el", "is", "an", "ov", "ek", "al", "dé",  "sü",  "ça", "ös",  "šo",
    "ža", "ñi", "ån",  "ør", "æl", "mí", "lá", "hó", "bú", "rê", "tô",  "në",  "ïa", "và",  "lè",
    "sã", "cœ", "ín",  "çe", "gö", "ül", "tš", "dž", "ár", "sî", "þo",  "ðe",  "úr", "ÿa",
};

const char* const DanceWords[] = {
    "Hora",       "Sirba",      "Kolo",         "Horo",   "Syrtos",     "Polka",       "Mazurka", "Csárdás",
    "Hasápiko",   "Rachenitsa", "Tsamiko",      "Debka",  "Zwiefacher", "Schottische", "Ländler", "Bourrée",
    "Çiftetelli", "Halay",      "Kalamatianos", "Pravo",  "Kocek",      "Sârba",       "Mayim",   "Tango",
    "Valse",      "Jig",        "Reel",         "Branle", "Gavotte",    "An Dro",      "Hambo",   "Polska",
};

const char* const RealCountries[] = {
    "Israel",      "Romania",    "Bulgaria",      "Greece",   "Macedonia",
    "Serbia",      "Croatia",    "Armenia",       "Hungary",  "Poland",
    "Russia",      "Ukraine",    "Georgia",       "Albania",  "Scotland",
    "Ireland",     "England",    "France",        "Bretagne", "Türkiye",
    "España",      "Österreich", "Côte d'Ivoire", "Curaçao",  "Bosnia-Herzegovina",
    "Sweden",      "Norway",     "Denmark",       "Finland",  "Mexico",
    "Brasil",      "Perú",       "Québec",        "USA",      "Japan",
    "Philippines", "Moldova",    "Slovenia",      "Bohemia",  "Slovakia",
    "Lithuania",   "Latvia",     "Estonia",       "Italia",   "Portugal",
    "Føroyar",
};

const char* const FirstNames[] = {
    "Yves",      "Ana",      "Moshe", "Dafna",    "István", "Zoë",   "Jaap",  "Bora",   "Sándor", "Maria",
    "Yankø",     "Kyriakos", "Sonia", "Ercüment", "Tineke", "Ahmet", "Mihai", "Dorina", "Ioana",  "René",
    "Françoise", "Shlomo",   "Ruth",  "Bianca",   "Lee",    "Yoav",  "Tamar", "Jørgen", "Ilana",  "Andor",
};

const char* const CommentParts[] = {
    "start with the girls' line",
    "teach the \"basic\" step first",
    "slow intro, 16 counts",
    "don't rush the turns",
    "partners change at the chorus",
    "Rebecca's favourite",
    "in 7/8, count 1-2, 1-2-3",
    "hands in V position",
    "the 5' 30\" version",
    "cut after 3 times",
    "couple dance, open circle",
    "requested often",
    "music \"too fast\"? use 0.95",
    "a \"mixer\": new partner each time",
    "ends with a stamp",
    "beginners' night only",
};

// pick() gives each entry the same chance, so repeating one raises its share: half of the files
// are .mp3.
const char* const Extensions[] = {".mp3", ".mp3", ".mp3", ".mp3", ".wma", ".m4a", ".flac", ".wav"};
// 1.0 is not in the list because makeRecord() chooses the normal speed separately.
const double Speeds[] = {0.85, 0.9, 0.95, 0.97, 0.98, 1.02, 1.03, 1.05, 1.1, 1.15};
// Plain ASCII here and in the suffixes, as both are read as Latin-1; an accented letter would need
// fromUtf8() as in the lists above.
const char* const Prefixes[] = {"Ha'", "Ve'", "D'", "L'", "Sh'"};
const char* const Suffixes[] = {" (Couple)", " (Line)", " (Circle)", " - Medley", " (Set)"};

QString capitalised(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

// A name the way a music file might be called after it.
QString fileNameFor(const QString& name, int duplicateNumber, const char* extension)
{
    QString file;
    file.reserve(name.size() + 10);
    // Drops the characters Windows does not allow in file names, and "#" as well; apostrophes and
    // accented letters stay.
    for (QChar c : name) {
        if (!QStringView(u"\"\\/:*?<>|#").contains(c))
            file += c;
    }
    // The base file counts as the first, so duplicate 1 of "Hora Kalo" becomes "Hora Kalo
    // (2).mp3".
    if (duplicateNumber > 0)
        file += QStringLiteral(" (%1)").arg(duplicateNumber + 1);
    return file + QLatin1String(extension);
}

} // namespace

DanceGenerator::DanceGenerator(std::uint64_t seed)
    : m_state(seed)
{
}

// splitmix64: small, fast and the same everywhere.
std::uint64_t DanceGenerator::next()
{
    // The addition wraps around at 64 bits by design, and the odd step takes the state through
    // every 64-bit value before it repeats. The lines below only mix a copy. Changing any of the
    // constants changes every generated database.
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int DanceGenerator::below(int n)
{
    // For n of 1 or less the result is 0 and no number is drawn, so the state does not move. For
    // the small n used here the remainder's bias towards low values is negligible.
    return n <= 1 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(n));
}

bool DanceGenerator::chance(int percent)
{
    // 0 is never true and 100 always is; a number is drawn either way.
    return below(100) < percent;
}

int DanceGenerator::skewed(int n)
{
    // The smaller of two draws favours low values: for n = 3, the results 0, 1 and 2 have the
    // chances 5/9, 3/9 and 1/9.
    const int a = below(n);
    const int b = below(n);
    return std::min(a, b);
}

QString DanceGenerator::syllables(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QString::fromUtf8(pick(Syllables));
    return text;
}

QString DanceGenerator::word()
{
    // One to three syllables, with only the first letter of the whole word raised.
    return capitalised(syllables(1 + below(3)));
}

QString DanceGenerator::danceName()
{
    QString name;
    // One draw decides the shape, and the limits are running totals: 30% a dance word with an
    // invented one, 33% a single word, 15% two words, 7% a prefix, 8% a hyphen and 7% three parts.
    // Moving a limit changes the shares on both sides of it.
    const int shape = below(100);
    if (shape < 30)
        name = QString::fromUtf8(pick(DanceWords)) + QLatin1Char(' ') + word();
    else if (shape < 63)
        name = word();
    else if (shape < 78)
        name = word() + QLatin1Char(' ') + word();
    else if (shape < 85)
        name = QLatin1String(pick(Prefixes)) + word();
    else if (shape < 93)
        name = word() + QLatin1Char('-') + word();
    else
        name = word() + QLatin1Char(' ') + syllables(1 + below(2)) + QLatin1Char(' ') + word();
    if (chance(4))
        name += QLatin1String(pick(Suffixes));
    return name;
}

QString DanceGenerator::comment(const QString& choreographer)
{
    if (chance(55))
        return {};
    QString text = QString::fromUtf8(pick(CommentParts));
    // Up to two more parts, so a comment that is not empty has one to three.
    const int more = below(3);
    for (int i = 0; i < more; ++i) {
        text += QLatin1String(chance(70) ? ", " : "; ");
        // Without a choreographer this branch falls through to the other two. With one, the shares
        // are 25% taught by, 15% a camp (20% of the remaining 75%) and 60% another stock phrase.
        if (chance(25) && !choreographer.isEmpty())
            text += QLatin1String("taught by ") + choreographer;
        else if (chance(20))
            text += QStringLiteral("from the %1 camp").arg(1975 + below(48));
        else
            text += QString::fromUtf8(pick(CommentParts));
    }
    return text;
}

QDateTime DanceGenerator::date(int percentNever, int percentWithTime)
{
    if (chance(percentNever))
        return DanceRecord::neverDate();
    // From 1 January 2003 to 25 November 2024, 7999 days later.
    const QDate day = QDate(2003, 1, 1).addDays(below(8000));
    // Midnight stands for a date without a time of day; the others fall between 18:00:00 and
    // 23:59:59.
    if (!chance(percentWithTime))
        return QDateTime(day, QTime(0, 0), Qt::UTC);
    return QDateTime(day, QTime(18 + below(6), below(60), below(60)), Qt::UTC);
}

void DanceGenerator::makePeople()
{
    // Cleared first, so that a second call to generate() does not add to the lists of the first.
    m_countries.clear();
    for (const char* country : RealCountries)
        m_countries.push_back(QString::fromUtf8(country));
    // The 46 real countries come first and 154 invented ones follow. As skewed() prefers low
    // indexes, about 41% of the records with a country get a real one. A repeated name is not
    // added, so the loop goes on until there are 200 different ones.
    while (m_countries.size() < 200) {
        QString country = capitalised(syllables(2 + below(2)));
        if (chance(10))
            country += QLatin1String(chance(50) ? "ia" : "stan");
        if (std::find(m_countries.begin(), m_countries.end(), country) == m_countries.end())
            m_countries.push_back(country);
    }
    // Like the countries, these are all different; the few with "O'" or "D'" put apostrophes into
    // the names.
    m_choreographers.clear();
    while (m_choreographers.size() < 500) {
        QString person = QString::fromUtf8(pick(FirstNames)) + QLatin1Char(' ');
        if (chance(8))
            person += QLatin1String(chance(50) ? "O'" : "D'");
        person += word();
        if (chance(10))
            person += QLatin1Char('-') + word();
        if (std::find(m_choreographers.begin(), m_choreographers.end(), person) == m_choreographers.end())
            m_choreographers.push_back(person);
    }
}

DanceRecord DanceGenerator::makeRecord(const QString& name, int duplicateNumber)
{
    DanceRecord r;
    // Only the display name gets the tag; the file name is made from the bare name and numbered in
    // its own way.
    r.DisplayName = duplicateNumber > 0 ? withTag(name, duplicateNumber) : name;
    // The bounds 200 here and 500 below must match the sizes to which makePeople() fills the
    // lists, since the index is not checked.
    r.Country = chance(8) ? QString() : m_countries[static_cast<size_t>(skewed(200))];
    r.Choreographer = chance(25) ? QString() : m_choreographers[static_cast<size_t>(skewed(500))];
    r.Filename = fileNameFor(name, duplicateNumber, pick(Extensions));
    // 70% are filed by country, 20% by first letter and 10% in a camp folder. The country and the
    // display name must be set before this.
    const int folderShape = below(10);
    if (folderShape < 7)
        r.Folder = QLatin1String("C:\\Music\\Folk\\") + (r.Country.isEmpty() ? QLatin1String("Misc") : r.Country);
    else if (folderShape < 9)
        r.Folder = QLatin1String("D:\\Dances\\") + r.DisplayName.left(1).toUpper();
    else
        r.Folder = QStringLiteral("C:\\Users\\Ana\\Music\\Camp %1").arg(1990 + below(34));
    r.Speed = chance(70) ? 1.0 : pick(Speeds);
    // 60% share the one value -1200; the others are multiples of 50 from -4000 to 0.
    r.Volume = static_cast<std::int16_t>(chance(60) ? -1200 : -50 * below(81));
    // 2% get -1; the others run from 60.00 to 419.99 in steps of a hundredth.
    r.Duration = chance(2) ? -1.0 : (6000 + below(36000)) / 100.0;
    r.Complexity = static_cast<std::uint8_t>(below(4));
    r.Type = static_cast<std::uint8_t>(1 + skewed(8));
    r.Energy = static_cast<std::uint8_t>(below(6));
    r.LastPlayed = date(45, 20);
    r.Year = static_cast<std::int16_t>(chance(35) ? 0 : 1920 + below(104));
    r.Style = static_cast<std::uint8_t>(chance(50) ? 0 : 1 + below(8));
    r.LastTaught = date(80, 10);
    r.Repertoire = static_cast<std::uint8_t>(chance(60) ? 0 : below(256));
    r.Preferred = static_cast<std::uint8_t>(chance(10) ? 1 : 0);
    // Comes after the choreographer is set, because the text may name that person.
    r.Comment = comment(r.Choreographer);
    return r;
}

std::vector<DanceRecord> DanceGenerator::generate(int count)
{
    makePeople();
    const NameCollation& collation = NameCollation::instance();
    std::vector<DanceRecord> records;
    std::vector<QByteArray> keys;
    // A negative count would turn into a huge size here; taken as 0, it leads to an empty result.
    records.reserve(static_cast<size_t>(std::max(count, 0)));
    keys.reserve(records.capacity());
    std::unordered_set<std::string> seen;

    // Names distinct under the collation, so that the order of the file is the
    // only order and the loader finds nothing to fix. A duplicate run is the
    // base name followed by #01, #02...: the loader's renumbering (one more
    // than the record before with the same base) leaves such a run as it is,
    // whatever names the collation puts between its members.
    while (static_cast<int>(records.size()) < count) {
        const QString base = danceName();
        QByteArray key = collation.key(base);
        // A name whose key was already used is thrown away and another is drawn, so the loop may
        // run more often than there are records.
        if (!seen.insert(key.toStdString()).second)
            continue;
        // 4% of the names get one to three duplicates, one being the likeliest. The run is cut
        // short when the count is reached.
        const int copies = chance(4) ? 1 + skewed(3) : 0;
        for (int n = 0; n <= copies && static_cast<int>(records.size()) < count; ++n) {
            DanceRecord record = makeRecord(base, n);
            if (n > 0) {
                key = collation.key(record.DisplayName);
                // Tagged names are remembered too, so that no later base name can share a key with
                // one of them.
                seen.insert(key.toStdString());
            }
            keys.push_back(key);
            records.push_back(std::move(record));
        }
    }

    // Sorts indexes instead of records, so each long record is moved only once, at the end.
    // keys[i] must belong to records[i], which is why both are filled together above.
    std::vector<size_t> order(records.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(), [&keys](size_t a, size_t b) { return keys[a] < keys[b]; });
    std::vector<DanceRecord> sorted;
    sorted.reserve(records.size());
    for (size_t index : order)
        sorted.push_back(std::move(records[index]));
    return sorted;
}

DanceTable DanceGenerator::toTable(const std::vector<DanceRecord>& records)
{
    DanceTable table;
    // Leaves room for 100 more records before the table has to grow.
    table.reserve(static_cast<int>(records.size()) + 100);
    for (const DanceRecord& record : records)
        table.append(record);
    return table;
}

// `db` decides only the file's name, so the same records give the same content for either
// database. The whole text is built in memory and handed over in one call.
bool DanceGenerator::writeDatabase(const QString& directory, const std::vector<DanceRecord>& records, DatabaseId db,
                                   QString* error)
{
    const QString path = QDir(directory).filePath(DatabaseFiles::fileName(db));
    return TextFile::writeBytesAtomic(path, DatabaseWriter::serialize(toTable(records)), error);
}
