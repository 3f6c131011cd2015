/*
 * Lets the user type a new file name and pick a target folder for one dance, then passes both to
 * RenameOrMove, whose signals open, lock and hide the window. The chosen folder lives in
 * m_directory, written by chooseDirectory and by the tree's current-item signal, and read when the
 * change is requested. The drive list decides the tree's root through driveIndexOf, so it has to
 * be filled before a directory is chosen; showDance does the steps in that order.
 */
#include "ui/maintenance/renameormovewindow.h"

#include "maintenance/renameormove.h"
#include "ui/accessiblename.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Qt tries the families in order, so the base font's own family is used only when none of the
// three before it is installed.
QFont nameFont(const QFont& base)
{
    QFont font = base;
    font.setFamilies({QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("DejaVu Sans"), base.family()});
    font.setPointSizeF(13.5);
    return font;
}

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* framed(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QPushButton* colouredButton(const QString& text, const QColor& colour, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    // The colour's name() fills %1 as hex: QColor(128, 255, 128) becomes #80ff80.
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: black; border: 1px solid #606060; "
                                         "padding: 6px 12px; }"
                                         "QPushButton:focus { border: 2px solid black; }"
                                         "QPushButton:disabled { color: #606060; }")
                              .arg(colour.name()));
    Accessible::name(button, text);
    return button;
}

const QString Note = QStringLiteral(
    "Note:  Be careful if you are using both databases in this program and this dance appears in both of them.  "
    "Updating the dance here will NOT update the other database.  You will have to open the second database, remove "
    "the old name and add it back using its new name and path.");

} // namespace

RenameOrMoveWindow::RenameOrMoveWindow(RenameOrMove& renameOrMove, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_renameOrMove(renameOrMove)
{
    setWindowTitle(QStringLiteral("Rename or move a dance on your computer"));
    setWindowModality(Qt::NonModal);

    m_oldName = framed(this);
    m_oldName->setFont(nameFont(font()));
    Accessible::name(m_oldName, QStringLiteral("OLD file name:"));
    m_newName = new QLineEdit(this);
    m_newName->setFont(nameFont(font()));
    Accessible::name(m_newName, QStringLiteral("NEW file name:"));
    m_oldPath = framed(this);
    m_oldPath->setWordWrap(true);
    Accessible::name(m_oldPath, QStringLiteral("Old Path:"));

    m_drives = new QComboBox(this);
    Accessible::name(m_drives, QStringLiteral("Drive"));

    m_model = new QFileSystemModel(this);
    m_model->setFilter(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    m_model->setReadOnly(true);
    m_directories = new QTreeView(this);
    m_directories->setModel(m_model);
    // Column 0 holds the name; the size, type and date columns after it are hidden.
    for (int column = 1; column < m_model->columnCount(); ++column)
        m_directories->hideColumn(column);
    m_directories->header()->hide();
    m_directories->setMinimumHeight(220);
    Accessible::name(m_directories, QStringLiteral("New Path:"));

    m_make = colouredButton(QStringLiteral("&Make this change"), QColor(128, 255, 128), this);
    m_quit = colouredButton(QStringLiteral("&Quit"), QColor(255, 128, 128), this);

    auto* note = new QLabel(Note, this);
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignCenter);
    QFont bold = note->font();
    bold.setBold(true);
    note->setFont(bold);
    // Dark teal is not bright, so the text on it is white.
    note->setStyleSheet(QStringLiteral("QLabel { background: rgb(0, 96, 96); color: white; padding: 8px; }"));

    auto* grid = new QGridLayout;
    grid->addWidget(caption(QStringLiteral("OLD file name:"), this), 0, 0);
    grid->addWidget(m_oldName, 0, 1);
    grid->addWidget(caption(QStringLiteral("NEW file name:"), this), 1, 0);
    grid->addWidget(m_newName, 1, 1);
    grid->addWidget(caption(QStringLiteral("Old Path:"), this), 2, 0, Qt::AlignTop);
    grid->addWidget(m_oldPath, 2, 1);
    grid->addWidget(caption(QStringLiteral("New Path:"), this), 3, 0, Qt::AlignTop);
    auto* newPath = new QVBoxLayout;
    newPath->addWidget(m_drives);
    newPath->addWidget(m_directories, 1);
    grid->addLayout(newPath, 3, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_make);
    buttons->addStretch(1);
    buttons->addWidget(m_quit);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);
    layout->addWidget(note);
    resize(640, 560);

    // activated is emitted for the user's choice only, so the setCurrentIndex calls in showDance
    // and setDirectory do not re-root the tree through chooseDrive.
    connect(m_drives, &QComboBox::activated, this, &RenameOrMoveWindow::chooseDrive);
    // The selection model exists only after setModel, so this connection has to follow it. An
    // invalid index means the tree has no current item; the last directory is then kept.
    connect(m_directories->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    m_directory = m_model->filePath(current);
            });
    connect(m_make, &QPushButton::clicked, this, [this] { m_renameOrMove.makeChange(m_directory, m_newName->text()); });
    connect(m_quit, &QPushButton::clicked, this, [this] { m_renameOrMove.quit(); });
    connect(&m_renameOrMove, &RenameOrMove::opened, this, &RenameOrMoveWindow::showDance);
    connect(&m_renameOrMove, &RenameOrMove::closed, this, &QWidget::hide);
    // Both buttons are locked together, and closeEvent checks busy() itself because the title
    // bar's close button is not covered by them.
    connect(&m_renameOrMove, &RenameOrMove::busyChanged, this, [this](bool busy) {
        m_make->setEnabled(!busy);
        m_quit->setEnabled(!busy);
    });
}

// Fills the window from RenameOrMove before showing it. The drive list and the tree may differ at
// first: the list names the drive of the caller's directory, while chooseDirectory roots the tree
// at the drive that holds the dance's old directory and leaves the list alone.
void RenameOrMoveWindow::showDance()
{
    m_oldName->setText(m_renameOrMove.oldFileName());
    m_newName->setText(m_renameOrMove.oldFileName());
    m_oldPath->setText(m_renameOrMove.oldFolder());
    // The drive roots are read at each opening: the settings may have changed them.
    m_drives->clear();
    for (const QString& root : m_renameOrMove.driveRoots())
        m_drives->addItem(root, root);
    // The drive list starts on the drive of the calling screen's directory list.
    const int drive = driveIndexOf(m_renameOrMove.callerDirectory());
    m_drives->setCurrentIndex(drive);
    chooseDirectory(m_renameOrMove.oldDirectory());
    show();
    raise();
    activateWindow();
    m_newName->setFocus();
}

// Finds the drive root that holds the path, the longest match winning because roots can be nested.
// With "/" and "/mnt/music" in the list, "/mnt/music/waltz" matches both, and length 10 beats 1.
// Returns -1 when no root matches or the list is empty.
int RenameOrMoveWindow::driveIndexOf(const QString& nativeDirectory) const
{
    const QString path = QDir::cleanPath(nativeDirectory);
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < m_drives->count(); ++i) {
        const QString root = m_drives->itemData(i).toString();
        // The slash added to the root keeps "/mnt/musicals" out of "/mnt/music". A root of "/" is
        // tested by itself, since with the slash added it would be "//", which a path such as
        // "/home" does not start with.
        const bool below = root == QLatin1String("/") || path == root || path.startsWith(root + u'/');
        if (below && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    return best;
}

void RenameOrMoveWindow::chooseDrive(int index)
{
    if (index >= 0)
        chooseDirectory(m_drives->itemData(index).toString());
}

// Roots the tree at the drive that holds the directory and selects the directory in it. It does
// not move the drive list; setDirectory does that first.
void RenameOrMoveWindow::chooseDirectory(const QString& nativeDirectory)
{
    const QString path = QDir::cleanPath(nativeDirectory);
    // The list shows the chosen drive's tree; a directory on another drive shows that drive's.
    int drive = m_drives->currentIndex();
    if (drive < 0 || driveIndexOf(path) != drive)
        drive = driveIndexOf(path);
    const QString root = drive >= 0 ? m_drives->itemData(drive).toString() : QStringLiteral("/");
    m_model->setRootPath(root);
    m_directories->setRootIndex(m_model->index(root));
    // Stored before the index is looked up, so a path the model cannot find is still the chosen
    // directory. When it is found, the current-item signal can write m_directory again.
    m_directory = path;
    const QModelIndex index = m_model->index(path);
    if (index.isValid()) {
        m_directories->setCurrentIndex(index);
        m_directories->scrollTo(index);
    }
}

void RenameOrMoveWindow::setDirectory(const QString& nativeDirectory)
{
    const int drive = driveIndexOf(nativeDirectory);
    if (drive >= 0)
        m_drives->setCurrentIndex(drive);
    chooseDirectory(nativeDirectory);
}

void RenameOrMoveWindow::closeEvent(QCloseEvent* event)
{
    // Closing the window is "&Quit"; while a change is on its way the window stays.
    if (m_renameOrMove.busy()) {
        event->ignore();
        return;
    }
    m_renameOrMove.quit();
    event->accept();
}
