/*
 * Supplies a complete settings file of 52 lines as a list, and a way to change one line of it. The
 * list position is the meaning: line n of the file is entry n - 1, so an entry added or left out
 * shifts all that follow. The values mix ordinary text with awkward cases such as commas inside
 * quotes, outer blanks, empty fields and accented letters.
 */
#include "support/settingsfixture.h"

namespace SettingsFixture {

QStringList sampleLines()
{
    QStringList lines;
    // The blanks at both ends and the inner quotes are part of the value, so a reader that trims
    // or unquotes this line shows up in a comparison.
    lines << QStringLiteral("  reserved, \"kept\" as it is  ") // 1
          << QStringLiteral("\"Beginner\",\"Intermediate\",\" Spaced \",\"\",\"Unused\",\"Unused\",\"Unused\","
                            "\"Old\",\"Rep 1\",\"Rep 2\",\"Rep 3\",\"Rep 4\",\"Rep 5\",\"Rep 6\",\"Rep 7\","
                            "\"Rep, with comma\"")           // 2
          << QStringLiteral("\"Israeli\",\"International\"") // 3
          << QStringLiteral("\"Line\",\"Circle\",\"Couple\",\"Trio\",\"Style 5\",\"Style 6\",\"Style 7\","
                            "\"Style 8\",\"Hora\",\"Debka\",\"Partner\",\"Style 4\",\"\",\"\",\"\",\"Müller\"") // 4
          << QStringLiteral("#FALSE#,#TRUE#")                                                                   // 5
          << QStringLiteral("INI-version-2")                                                                    // 6
          << QStringLiteral("C:\\Music\\International")                                                         // 7
          << QStringLiteral("D:\\Israeli music\\ ")                                                             // 8
          << QStringLiteral("\"5\",\"12\"")                                                                     // 9
          << QStringLiteral("E:\\Logs\\Israeli")                                                                // 10
          << QStringLiteral("E:\\Logs\\International")                                                          // 11
          << QStringLiteral("e:");                                                                              // 12
    for (int i = 1; i <= 8; ++i) // 13 to 20: Database 2
        lines << QStringLiteral("Israeli type %1").arg(i);
    // Among these captions are one with trailing blanks, an empty one, one with a leading blank
    // and one with a comma, each a whole line without quotes.
    lines << QStringLiteral("Balkan") << QStringLiteral("Café  ") << QStringLiteral("") << QStringLiteral("Scottish")
          << QStringLiteral(" Greek") << QStringLiteral("Misc, other") << QStringLiteral("Caption 7")
          << QStringLiteral("Caption 8") // 21 to 28: Database 1
          << QStringLiteral("1,0")       // 29
          << QStringLiteral("255,33023,65535,65280,16416103,15936951,1858165,8421631,"
                            "0,16777215,-2147483633,128,32768,8388608,12632256,4210752") // 30
          << QStringLiteral("\"Guest\",\"Ann\",\"Bob\",\"\",\"Zoë\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\","
                            "\"Last One\"")                                                                  // 31
          << QStringLiteral("10,7")                                                                          // 32
          << QStringLiteral("-1,1,1950,2024,1900,2030,6,3")                                                  // 33
          << QStringLiteral("1200,-300,2,9000,12000,1,2,0")                                                  // 34
          << QStringLiteral("reserved35,\"12632256\",\"OFF\",#TRUE#,#FALSE#,#TRUE#,\"25\",\"0.45\",#FALSE#") // 35
          << QStringLiteral("\"0\",800,#FALSE#,#TRUE#,#FALSE#,\"Future_use\",Future_use,\"Future_use\"")     // 36
          << QStringLiteral("Balkan: Bulgaria, Macedonia, Serbia") << QString() << QString()
          << QStringLiteral("  Israel  ");
    // Empty lines bring the total to 52.
    for (int n = 41; n <= 52; ++n)
        lines << QString();
    return lines;
}

QStringList withLine(QStringList lines, int n, const QString& text)
{
    // Counts from 1 like the file, so n must be between 1 and the number of lines. The list is
    // passed by value, which leaves the caller's copy unchanged.
    lines[n - 1] = text;
    return lines;
}

} // namespace SettingsFixture
