#pragma once

#include <QWidget>

#include <array>

class DanceEditScreen;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QRadioButton;
struct DanceRecord;

// The option frames of the dance maintenance screen: "Type" (in the type
// colours), "Complexity", "Energy", "Style", "Repertoire" and "Mark as
// Preferred". A click goes to the screen's editor; showRecord() sets the
// buttons from a record without counting as an edit. UI thread only; the
// screen outlives the widget.
class DanceAttributes : public QWidget {
    Q_OBJECT
public:
    explicit DanceAttributes(DanceEditScreen& screen, QWidget* parent = nullptr);

    // Captions and colours from the open database (at each opening).
    void applyCaptions();
    void showRecord(const DanceRecord& record);
    // "Show &Wide" hides the Complexity, Energy, Type and Style frames.
    void setWide(bool wide);

    QGroupBox* typeFrame() const { return m_typeFrame; }
    QGroupBox* complexityFrame() const { return m_complexityFrame; }
    QGroupBox* energyFrame() const { return m_energyFrame; }
    QGroupBox* styleFrame() const { return m_styleFrame; }
    QGroupBox* repertoireFrame() const { return m_repertoireFrame; }
    QGroupBox* preferredFrame() const { return m_preferredFrame; }
    QRadioButton* typeButton(int i) const { return m_type[static_cast<std::size_t>(i)]; }
    QCheckBox* repertoireBox(int i) const { return m_repertoire[static_cast<std::size_t>(i)]; }

private:
    QGroupBox* frame(const QString& caption);
    QRadioButton* option(QGroupBox* frame, QButtonGroup* group, const QString& caption, int value);
    static void check(QButtonGroup* group, int value);

    DanceEditScreen& m_screen;
    QGroupBox* m_typeFrame;
    QGroupBox* m_complexityFrame;
    QGroupBox* m_energyFrame;
    QGroupBox* m_styleFrame;
    QGroupBox* m_repertoireFrame;
    QGroupBox* m_preferredFrame;
    QButtonGroup* m_typeGroup;
    QButtonGroup* m_complexityGroup;
    QButtonGroup* m_energyGroup;
    QButtonGroup* m_styleGroup;
    QButtonGroup* m_preferredGroup;
    std::array<QRadioButton*, 8> m_type{};
    std::array<QRadioButton*, 8> m_style{};
    std::array<QCheckBox*, 8> m_repertoire{};
};
