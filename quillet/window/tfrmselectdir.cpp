/*
 * Builds the dialog in which a file name is picked or typed into Edit1, from a folder tree, a file
 * list and a drive list. The constructor lays out the widgets and then, through FormCreate, opens
 * the working directory. setDirectory is the one path every folder change takes: activating a tree
 * item and choosing a drive both lead to it. It rebuilds the tree and the file list, selects the
 * matching drive and refills Edit1. A click on a file only rewrites Edit1, and Ok and Cancel close
 * the dialog with accept or reject.
 */
#include "window/tfrmselectdir.h"

#include "data/folders.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTreeWidget>

namespace quillet {

TfrmSelectDir::TfrmSelectDir(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSelectDir"));
    setWindowTitle(QStringLiteral("Выбор или ввод имени файла Excel"));
    CreateControls();
    // FormCreate must run after CreateControls: it reads the laid-out size hint and fills widgets
    // that only exist from then on.
    FormCreate();
}

void TfrmSelectDir::CreateControls() {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("Имя файла"), this));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(385);
    nameRow->addWidget(Edit1, 1);
    grid->addLayout(nameRow, 0, 0, 1, 2);

    grid->addWidget(new QLabel(QStringLiteral("Выбор папки"), this), 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Выбор файла"), this), 1, 1);
    DirectoryListBox1 = new QTreeWidget(this);
    DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
    DirectoryListBox1->setHeaderHidden(true);
    DirectoryListBox1->setMinimumSize(200, 150);
    grid->addWidget(DirectoryListBox1, 2, 0);
    FileListBox1 = new QListWidget(this);
    FileListBox1->setObjectName(QStringLiteral("FileListBox1"));
    grid->addWidget(FileListBox1, 2, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Диски:"), this));
    DriveComboBox1 = new QComboBox(this);
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
    // The drive texts are set once here; driveOf later matches folders against exactly these
    // texts.
    DriveComboBox1->addItems(driveRoots());
    bottom->addWidget(DriveComboBox1, 1);
    OkBtn = new QPushButton(QStringLiteral("Ok"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Отмена"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    bottom->addWidget(OkBtn);
    bottom->addWidget(CancelBtn);
    grid->addLayout(bottom, 3, 0, 1, 2);

    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(DirectoryListBox1, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        // Each item holds its full native path under Qt::UserRole, set in setDirectory, so
        // activation rebuilds the tree around that folder.
        setDirectory(item->data(0, Qt::UserRole).toString());
    });
    connect(FileListBox1, &QListWidget::itemClicked, this, &TfrmSelectDir::FileListBox1Click);
    // activated is emitted only for the user's own choice, so the index that setDirectory sets
    // does not lead back here.
    connect(DriveComboBox1, &QComboBox::activated, this, &TfrmSelectDir::DriveComboBox1Change);
}

void TfrmSelectDir::FormCreate() {
    // A fixed border: the dialog keeps its size.
    setFixedSize(qMax(474, sizeHint().width()), qMax(267, sizeHint().height()));
    setDirectory(QDir::currentPath());
}

QString TfrmSelectDir::driveOf(const QString& folder) const {
    // The longest drive root the folder lies under.
    const QString native = withSeparator(folder);
    QString best;
    // When several roots are prefixes, the longest wins; with none, the result is empty, findText
    // gives -1 and the combo shows no drive.
    for (int i = 0; i < DriveComboBox1->count(); ++i) {
        const QString root = withSeparator(DriveComboBox1->itemText(i));
        if (native.startsWith(root) && root.size() > best.size())
            best = DriveComboBox1->itemText(i);
    }
    return best;
}

void TfrmSelectDir::setDirectory(const QString& folder) {
    // A relative folder resolves against the working directory; the stored form is absolute with
    // native separators.
    directory_ = QDir::toNativeSeparators(QDir(folder).absolutePath());
    // The tree: the folders from the root down to the current one, then its own folders.
    DirectoryListBox1->clear();
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    QStringList chain;
    // Climbs with cdUp and prepends, so the chain runs from the root down: /home/u gives "/",
    // "/home", "/home/u".
    for (QDir d(directory_);; d.cdUp()) {
        chain.prepend(d.absolutePath());
        if (d.isRoot())
            break;
    }
    QTreeWidgetItem* parent = nullptr;
    for (const QString& path : chain) {
        // A root's dirName is empty, so the root shows its whole native path instead.
        const QString name =
            QDir(path).isRoot() ? QDir::toNativeSeparators(path) : QDir(path).dirName();
        auto* item = parent ? new QTreeWidgetItem(parent, {name})
                            : new QTreeWidgetItem(DirectoryListBox1, {name});
        item->setIcon(0, open);
        item->setData(0, Qt::UserRole, QDir::toNativeSeparators(path));
        parent = item;
    }
    // After the chain loop parent is the current folder's item, so its subfolders hang under it
    // and it becomes the current item.
    for (const QString& sub : subfolders(directory_)) {
        auto* item = new QTreeWidgetItem(parent, {sub});
        item->setIcon(0, closed);
        item->setData(0, Qt::UserRole,
                      QDir::toNativeSeparators(QDir(directory_).absoluteFilePath(sub)));
    }
    DirectoryListBox1->expandAll();
    DirectoryListBox1->setCurrentItem(parent);

    FileListBox1->clear();
    FileListBox1->addItems(excelFiles(directory_));

    // The blocker keeps the combo silent until the function returns.
    const QSignalBlocker still(DriveComboBox1);
    DriveComboBox1->setCurrentIndex(DriveComboBox1->findText(driveOf(directory_)));
    // Done last, so every folder change overwrites whatever name was typed.
    DirectoryListBox1DblClick();
}

void TfrmSelectDir::DirectoryListBox1DblClick() {
    Edit1->setText(withSeparator(directory_));
}

void TfrmSelectDir::FileListBox1Click(QListWidgetItem* item) {
    if (item)
        Edit1->setText(QDir::toNativeSeparators(QDir(directory_).absoluteFilePath(item->text())));
}

void TfrmSelectDir::DriveComboBox1Change() {
    // The drive's text is used as a folder, so choosing a drive opens its root.
    setDirectory(DriveComboBox1->currentText());
}

} // namespace quillet
