#pragma once

#include "display/displaycontent.h"

#include <QString>

#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class QWidget;

// The child widgets of the Dance Hall Display, created once with their
// designed look. Positions are set by the window's layout; this only makes
// them and paints content into them.
struct DisplayElements {
    QWidget* band = nullptr;
    QLabel* heading = nullptr;
    QLabel* originHeading = nullptr;
    QLabel* bandName = nullptr;
    QLabel* originText = nullptr;
    QLabel* duration = nullptr;
    QLabel* clock = nullptr;
    QLabel* progress = nullptr;
    QLineEdit* customize = nullptr;
    QFrame* topRule = nullptr;
    QFrame* leftDivider = nullptr;
    QFrame* rightDivider = nullptr;

    QLabel* previousTitle = nullptr;
    std::array<QLabel*, 5> previous{};
    std::array<QLabel*, 5> previousCountry{};
    QLabel* upNextTitle = nullptr;
    std::array<QLabel*, 6> upNext{};
    std::array<QLabel*, 6> detail{};
    std::array<QLabel*, 6> banners{};
    std::array<QLabel*, 8> legend{};
    QLabel* picture = nullptr;

    QLabel* customizeNotice = nullptr;
    QLineEdit* fudgeBox = nullptr;
    QLabel* fudgeExplanation = nullptr;
    QFrame* noticeFrame = nullptr;
    QLabel* noticeText = nullptr;
    QPushButton* noticeOk = nullptr;

    // Makes every element as a child of `window` (the band's as children of the band).
    void create(QWidget* window);
    // Every element, for event filters and mouse tracking.
    QList<QWidget*> all() const;
    // The band and the elements in it: pressing one of them drags the band.
    bool isBandElement(const QObject* object) const;

    // Texts and colours of a refresh. `windowBackground` is the display's
    // background (the Selector rows' colour).
    void apply(const DisplayContent& content, int windowBackground);
    // The window background on every line, title and cell; legend text by brightness.
    void applyBackground(int windowBackground, const DisplayContent& content);
};

// The display's colours are RGB integers with red in the low byte.
QString cssColour(int rgb);
