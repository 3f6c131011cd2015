#pragma once

#include <QWidget>

class DanceEditScreen;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The value boxes of the dance maintenance screen: "Country  ",
// "Choreographer / Teacher", "Year released", "Last Taught:" with its date
// boxes and "Today", "Speed % Adjustment", "Volume Adjustment", "Duration"
// and "Comment:". Typing and choosing go to the screen's editors; sync()
// shows the screen's boxes, leaving the text of the box being typed in.
// UI thread only; the screen outlives the widget.
class DanceFields : public QWidget {
    Q_OBJECT
public:
    explicit DanceFields(DanceEditScreen& screen, QWidget* parent = nullptr);

    void sync();
    // The speed and volume boxes (the single add and the update mode only).
    void setSpeedVolumeShown(bool shown);
    void setDurationShown(bool shown);

    QComboBox* countryBox() const { return m_country; }
    QComboBox* choreographerBox() const { return m_choreographer; }
    QLineEdit* yearBox() const { return m_year; }
    QComboBox* monthBox() const { return m_month; }
    QComboBox* dayBox() const { return m_day; }
    QComboBox* taughtYearBox() const { return m_taughtYear; }
    QPushButton* todayButton() const { return m_today; }
    QLineEdit* speedBox() const { return m_speed; }
    QLineEdit* volumeBox() const { return m_volume; }
    QLabel* durationLabel() const { return m_duration; }
    QLineEdit* commentBox() const { return m_comment; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox* editableList(const QString& caption);
    QLineEdit* box(const QString& caption);
    void dateEdited();
    static void setItems(QComboBox* box, const QStringList& items);
    static void showText(QComboBox* box, const QString& text);
    static void showText(QLineEdit* box, const QString& text);

    DanceEditScreen& m_screen;
    QComboBox* m_country;
    QComboBox* m_choreographer;
    QLineEdit* m_year;
    QComboBox* m_month;
    QComboBox* m_day;
    QComboBox* m_taughtYear;
    QPushButton* m_today;
    QLineEdit* m_speed;
    QLineEdit* m_volume;
    QLabel* m_duration;
    QLineEdit* m_comment;
    QWidget* m_speedRow = nullptr;
    QWidget* m_durationRow = nullptr;
    bool m_syncing = false;
};
