/*
 * Shows the Chooser's current question and passes the answers back, without deciding anything
 * itself. The constructor builds the buttons for both questions once; refresh() then fills in
 * captions and picks which buttons are visible. A click calls the Chooser, whose changed signal
 * leads back to refresh(), and that also shows or hides the window. The Chooser is held by
 * reference and must outlive the window.
 */
#include "ui/settings/chooserwindow.h"

#include "lifecycle/chooser.h"
#include "ui/accessiblename.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A name is shown as typed: a "&" is a character, not a mnemonic.
QString buttonText(const QString& name)
{
    QString text = name;
    // "Rock & Roll" becomes "Rock && Roll", which a button draws with a single "&".
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

QFont sized(const QFont& base, double points, bool bold)
{
    QFont font = base;
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace

ChooserWindow::ChooserWindow(Chooser& chooser, QWidget* parent)
    : QDialog(parent)
    , m_chooser(chooser)
{
    setWindowTitle(QStringLiteral("QuorvaPlayer"));
    setObjectName(QStringLiteral("chooser"));
    Accessible::name(this, windowTitle());
    setModal(false);

    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("chooserHeading"));
    m_heading->setAlignment(Qt::AlignCenter);
    m_heading->setFont(sized(font(), 16, true));
    // A label does not paint its background by default; without this the band colour below would
    // not show.
    m_heading->setAutoFillBackground(true);
    m_heading->setMargin(14);
    QPalette band = m_heading->palette();
    band.setColor(QPalette::Window, QColor(0x1f, 0x3a, 0x5f));
    band.setColor(QPalette::WindowText, QColor(0xf4, 0xf1, 0xe8));
    m_heading->setPalette(band);

    auto* grid = new QGridLayout;
    grid->setSpacing(10);
    const QFont buttonFont = sized(font(), 13, false);
    for (int slot = 0; slot < Chooser::ProgrammerSlots; ++slot) {
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("programmer%1").arg(slot + 1));
        button->setFont(buttonFont);
        button->setFixedSize(180, 52);
        // Push buttons in a dialog are auto-default, so Enter could otherwise choose a programmer
        // by accident.
        button->setAutoDefault(false);
        // The slot is captured by value, because the loop variable is gone by the time of the
        // click.
        connect(button, &QPushButton::clicked, this, [this, slot] { m_chooser.programmerChosen(slot); });
        // Four to a line: slot 5 lands in row 1, column 1, counted from 0.
        grid->addWidget(button, slot / 4, slot % 4);
        m_programmers[static_cast<std::size_t>(slot)] = button;
    }

    auto* databases = new QHBoxLayout;
    databases->setSpacing(24);
    const QFont databaseFont = sized(font(), 22, true);
    // refresh() pairs the buttons with the databases by this same order. Change both arrays
    // together, or a caption will stand on the wrong button.
    const DatabaseId ids[] = {DatabaseId::International, DatabaseId::Israeli};
    for (int i = 0; i < 2; ++i) {
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("database%1").arg(i + 1));
        button->setFont(databaseFont);
        button->setMinimumSize(300, 120);
        button->setAutoDefault(false);
        const DatabaseId db = ids[i];
        connect(button, &QPushButton::clicked, this, [this, db] { m_chooser.databaseChosen(db); });
        databases->addWidget(button);
        m_databases[static_cast<std::size_t>(i)] = button;
    }

    auto* body = new QVBoxLayout;
    body->setContentsMargins(28, 10, 28, 26);
    body->setSpacing(18);
    body->addStretch(1);
    auto* centred = new QHBoxLayout;
    centred->addStretch(1);
    centred->addLayout(grid);
    centred->addStretch(1);
    body->addLayout(centred);
    body->addLayout(databases);
    body->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    // No outer margins, so the heading band reaches the window's edges; the body brings its own.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_heading);
    layout->addLayout(body, 1);

    connect(&m_chooser, &Chooser::changed, this, &ChooserWindow::refresh);
    // Filled before the size is taken, so the hint below reflects the real captions. A hint of 700
    // x 450 would give a window of 820 x 450.
    refresh();
    // The chooser has one size for both questions.
    setFixedSize(sizeHint().expandedTo(QSize(820, 420)));
}

void ChooserWindow::refresh()
{
    // Showing, hiding or asking the Chooser may lead back here; a nested call returns at once
    // instead of starting over.
    if (m_refreshing)
        return;
    m_refreshing = true;
    m_heading->setText(m_chooser.heading());
    Accessible::name(m_heading, m_chooser.heading());
    const bool askingDatabase = m_chooser.askingDatabase();
    for (int slot = 0; slot < Chooser::ProgrammerSlots; ++slot) {
        QPushButton* button = programmerButton(slot);
        const QString caption = m_chooser.programmerCaption(slot);
        button->setText(buttonText(caption));
        Accessible::name(button, buttonText(caption));
        button->setVisible(m_chooser.programmerButtonVisible(slot));
    }
    const DatabaseId ids[] = {DatabaseId::International, DatabaseId::Israeli};
    for (int i = 0; i < 2; ++i) {
        QPushButton* button = databaseButton(i);
        const QString caption = m_chooser.databaseCaption(ids[i]);
        button->setText(buttonText(caption));
        Accessible::name(button, buttonText(caption));
        // Needs both: the database question is being asked and this database has a nickname.
        button->setVisible(askingDatabase && m_chooser.hasNickname(ids[i]));
    }
    // Acts only when the two states differ, so a mere caption change does not raise the window or
    // take the focus again. hide() sends no close event, so the Chooser is not asked about a
    // closing it started itself.
    if (m_chooser.visible() && !isVisible()) {
        show();
        raise();
        activateWindow();
    } else if (!m_chooser.visible() && isVisible()) {
        hide();
    }
    m_refreshing = false;
}

void ChooserWindow::closeEvent(QCloseEvent* event)
{
    // The chooser decides: it may ask, stay, reopen the database or end the program.
    if (m_chooser.visible() && !m_chooser.close()) {
        event->ignore();
        return;
    }
    event->accept();
}

void ChooserWindow::reject()
{
    // Escape arrives here, and the default would hide the dialog without a close event. Going
    // through close() puts the question to the Chooser, as the title bar's button does.
    close();
}
