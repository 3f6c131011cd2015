#pragma once

#include <QObject>
#include <QString>

#include <functional>

// The pause box of the main window: the seconds between dances, 0.001 .. 50.
// Its text is corrected as it is typed (0 or empty becomes ".001", above 50
// becomes "50") and checked after every change and on leaving the box; an
// unusable text (below 0.001, or not ending in a digit such as "5." or "5a")
// becomes "1". Every accepted value is the pause length in use and is stored
// as the open database's pause setting through `storeSetting`.
//
// UI thread only.
class PauseBox : public QObject {
    Q_OBJECT
public:
    static constexpr double MinSeconds = 0.001;
    static constexpr double MaxSeconds = 50;

    explicit PauseBox(std::function<void(const QString&)> storeSetting, QObject* parent = nullptr);

    const QString& text() const { return m_text; }
    // Seconds, as the pause timer and the countdown use them.
    double pauseLength() const { return m_length; }
    // The pause timer's interval.
    int intervalMs() const;

    // The user changed the text.
    void edit(const QString& text);
    // The focus left the box.
    void leave();

    // The program puts a text into the box (a database's pause setting when it
    // opens, ".1" while a SHOW message is on the now-playing line and the
    // kept text afterwards): the same corrections and checks, but the setting
    // is not rewritten, so an exit during a SHOW message keeps the user's pause.
    void set(const QString& text);

    // The correction of one change, as a plain function: the text shown after
    // it, and whether it is usable (when not, the box shows "1").
    static QString corrected(const QString& text);
    static bool usable(const QString& text);

Q_SIGNALS:
    // The box shows another text (the view updates without echoing an edit).
    void textChanged(const QString& text);
    // The pause length in use changed (the pause timer and the playlist
    // editor's total follow).
    void pauseLengthChanged(double seconds);
    void focusSearchBoxRequested();

private:
    void check(bool storeIt);
    void show(const QString& text);
    void setLength(double seconds);

    std::function<void(const QString&)> m_storeSetting;
    QString m_text = QStringLiteral("1");
    double m_length = 1;
};
