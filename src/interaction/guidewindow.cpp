#include "interaction/guidewindow.h"

#include "data/error.h"
#include "data/resourcepath.h"
#include "ui/appicon.h"
#include "ui/windowfit.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

GuideWindow::GuideWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , contents_(new QTreeWidget)
    , browser_(new QTextBrowser)
    , find_(new QLineEdit)
    , findStatus_(new QLabel)
{
    setObjectName(QStringLiteral("guiaDeUso"));
    setWindowTitle(tr("Guía de uso — VORAN-ZEV"));
    setWindowIcon(applicationIcon());

    contents_->setObjectName(QStringLiteral("guiaContenido"));
    contents_->setAccessibleName(tr("Contenido de la guía"));
    contents_->setHeaderLabel(tr("Contenido"));
    contents_->setRootIsDecorated(false);
    contents_->setIndentation(14);
    contents_->header()->hide();
    // Moving through the list with the arrows reads each chapter; Enter or a click too.
    connect(contents_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (item && contents_->hasFocus())
            showSection(item->data(0, Qt::UserRole).toString());
    });
    connect(contents_, &QTreeWidget::itemActivated, this,
        [this](QTreeWidgetItem *item) { showSection(item->data(0, Qt::UserRole).toString()); });
    connect(contents_, &QTreeWidget::itemClicked, this,
        [this](QTreeWidgetItem *item) { showSection(item->data(0, Qt::UserRole).toString()); });

    browser_->setObjectName(QStringLiteral("guiaTexto"));
    browser_->setAccessibleName(tr("Texto de la guía"));
    browser_->setOpenLinks(false);
    browser_->setTextInteractionFlags(Qt::TextBrowserInteraction);
    connect(browser_, &QTextBrowser::anchorClicked, this, &GuideWindow::followLink);
    browser_->viewport()->installEventFilter(this);
    browser_->installEventFilter(this);
    connect(browser_->verticalScrollBar(), &QScrollBar::valueChanged, this,
        &GuideWindow::markCurrentSection);
    // Once the reader moves on, the chapter opened no longer holds the view.
    connect(browser_->verticalScrollBar(), &QScrollBar::actionTriggered, this,
        [this] { opened_.clear(); });

    find_->setObjectName(QStringLiteral("guiaBuscar"));
    find_->setPlaceholderText(tr("Buscar en la guía (Ctrl+F)"));
    find_->setAccessibleName(tr("Buscar en la guía"));
    find_->setClearButtonEnabled(true);
    for (QToolButton *clear : find_->findChildren<QToolButton *>())
        clear->setAccessibleName(tr("Borrar la búsqueda en la guía"));
    auto *previous = new QPushButton(tr("Anterior"));
    previous->setObjectName(QStringLiteral("guiaBuscarAnterior"));
    previous->setToolTip(
        QKeySequence(QKeySequence::FindPrevious).toString(QKeySequence::NativeText));
    auto *next = new QPushButton(tr("Siguiente"));
    next->setObjectName(QStringLiteral("guiaBuscarSiguiente"));
    next->setToolTip(QKeySequence(QKeySequence::FindNext).toString(QKeySequence::NativeText));
    findStatus_->setObjectName(QStringLiteral("guiaBuscarEstado"));
    findStatus_->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("M")) * 14);
    connect(find_, &QLineEdit::returnPressed, this, [this] { find(find_->text()); });
    connect(find_, &QLineEdit::textChanged, this, [this] { findStatus_->clear(); });
    connect(next, &QPushButton::clicked, this, [this] { find(find_->text()); });
    connect(previous, &QPushButton::clicked, this, [this] { find(find_->text(), true); });

    auto *findShortcut = new QShortcut(QKeySequence::Find, this);
    connect(findShortcut, &QShortcut::activated, this, [this] {
        find_->setFocus(Qt::ShortcutFocusReason);
        find_->selectAll();
    });
    auto *nextShortcut = new QShortcut(QKeySequence::FindNext, this);
    connect(nextShortcut, &QShortcut::activated, this, [this] { find(find_->text()); });
    auto *previousShortcut = new QShortcut(QKeySequence::FindPrevious, this);
    connect(previousShortcut, &QShortcut::activated, this, [this] { find(find_->text(), true); });
    auto *closeShortcut = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(closeShortcut, &QShortcut::activated, this, [this] {
        if (find_->hasFocus() && !find_->text().isEmpty())
            find_->clear();
        else
            close();
    });

    auto *findRow = new QHBoxLayout;
    findRow->addWidget(find_, 1);
    findRow->addWidget(previous);
    findRow->addWidget(next);
    findRow->addWidget(findStatus_);

    auto *splitter = new QSplitter(Qt::Horizontal);
    splitter->setObjectName(QStringLiteral("guiaDivisor"));
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(contents_);
    splitter->addWidget(browser_);
    // A wider window widens the text, not the contents.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({ 230, 830 });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(findRow);
    setTabOrder(contents_, browser_);
    setTabOrder(browser_, find_);
    setTabOrder(find_, previous);
    setTabOrder(previous, next);

    resize(1060, 720);
}

QString GuideWindow::load(const QString &file)
{
    headings_.clear();
    contents_->clear();
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly)) {
        const QString line = tr("no se puede leer la guía de uso \"%1\" (%2)")
                                 .arg(QDir::toNativeSeparators(file), source.errorString());
        browser_->setPlainText(tr("No se encuentra la guía de uso: %1.").arg(line));
        return line;
    }
    const QString markdown = QString::fromUtf8(source.readAll());
    // Pictures are named relative to the guide's folder.
    browser_->setSearchPaths({ QFileInfo(file).absolutePath() });
#if QT_CONFIG(textmarkdownreader)
    browser_->setMarkdown(markdown);
#else
    browser_->setPlainText(markdown);
#endif
    QTextDocument &document = *browser_->document();
    document.setDocumentMargin(16);
    // Commands wrap in a narrow window rather than run under a horizontal scroll bar.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (!block.blockFormat().nonBreakableLines())
            continue;
        QTextBlockFormat format = block.blockFormat();
        format.setNonBreakableLines(false);
        QTextCursor(block).setBlockFormat(format);
    }

    // Each heading becomes an anchor of its own, named as the guide's links name it, and an
    // entry of the contents (chapters, and their sections below them).
    QTreeWidgetItem *chapter = nullptr;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        if (level < 1 || level > 3)
            continue;
        const QString title = block.text().trimmed();
        const QString anchor = guide::anchorOf(title);
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        QTextCharFormat named;
        named.setAnchor(true);
        named.setAnchorNames({ anchor });
        cursor.mergeCharFormat(named);
        // The title stands for the introduction; chapters, and their sections below them.
        QTreeWidgetItem *item
            = level < 3 || !chapter ? new QTreeWidgetItem(contents_) : new QTreeWidgetItem(chapter);
        if (level == 2)
            chapter = item;
        item->setText(0, title);
        item->setData(0, Qt::UserRole, anchor);
        headings_.push_back({ anchor, block.position(), item });
    }
    contents_->expandAll();

    pictures_.clear();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            const QString name = fragment.charFormat().toImageFormat().name();
            const QImage picture = guide::picture(*browser_, name);
            if (!picture.isNull())
                pictures_.push_back({ fragment.position(), picture.size() });
        }
    }
    fitPictures();
    if (!headings_.empty())
        contents_->setCurrentItem(headings_.front().item);
    return QString();
}

void GuideWindow::fitPictures()
{
    // Each picture at its own size where the text has room for it, smaller otherwise: never
    // under a horizontal scroll bar.
    QTextDocument &document = *browser_->document();
    // Room for the block that holds a picture, which takes a little more than the picture.
    const int room
        = std::max(200, browser_->viewport()->width() - 2 * int(document.documentMargin()) - 24);
    for (const Picture &p : pictures_) {
        QTextCursor cursor(&document);
        cursor.setPosition(p.position);
        cursor.setPosition(p.position + 1, QTextCursor::KeepAnchor);
        QTextImageFormat image = cursor.charFormat().toImageFormat();
        if (!image.isValid())
            continue;
        const int width = std::min(room, p.size.width());
        if (qFuzzyCompare(image.width(), double(width)))
            continue;
        image.setWidth(width);
        image.setHeight(double(p.size.height()) * width / p.size.width());
        cursor.setCharFormat(image);
    }
    // The chapter just opened stays at the top of the view while the text and the pictures
    // above it take their width.
    if (!opened_.isEmpty())
        scrollTo(opened_);
}

bool GuideWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A wider window, the contents made narrower, or a scroll bar that came or went: once the
    // layout has settled (fitting the pictures may bring or take a scroll bar again).
    if (watched == browser_ && event->type() == QEvent::KeyPress)
        opened_.clear();
    if (watched == browser_->viewport() && event->type() == QEvent::Resize && !fitPending_) {
        fitPending_ = true;
        QTimer::singleShot(0, this, [this] {
            fitPending_ = false;
            fitPictures();
        });
    }
    return QWidget::eventFilter(watched, event);
}

void GuideWindow::scrollTo(const QString &anchor)
{
    // The text is laid out bit by bit while the window is idle; all of it first, so that the
    // scroll bar reaches a heading far down.
    QTextDocument &document = *browser_->document();
    if (browser_->isVisible())
        document.documentLayout()->blockBoundingRect(document.lastBlock());
    browser_->scrollToAnchor(anchor);
}

bool GuideWindow::showSection(const QString &section)
{
    const auto found = std::find_if(
        headings_.begin(), headings_.end(), [&](const Heading &h) { return h.anchor == section; });
    if (found == headings_.end())
        return false;
    // Find goes on from there; the heading stands at the top of the view (once the window is
    // shown, when it is not yet).
    QTextCursor cursor(browser_->document());
    cursor.setPosition(found->position);
    browser_->setTextCursor(cursor);
    scrollTo(section);
    opened_ = section;
    markCurrentSection();
    return true;
}

QStringList GuideWindow::sections() const
{
    QStringList out;
    for (const Heading &h : headings_)
        out << h.anchor;
    return out;
}

QString GuideWindow::currentSection() const
{
    const QTextCursor top = browser_->cursorForPosition(QPoint(0, 4));
    QString section;
    for (const Heading &h : headings_) {
        if (h.position > top.position())
            break;
        section = h.anchor;
    }
    return section;
}

void GuideWindow::markCurrentSection()
{
    const QString section = currentSection();
    for (const Heading &h : headings_) {
        if (h.anchor == section && contents_->currentItem() != h.item) {
            // Only marked: the list follows the text, the text does not follow the list here.
            const QSignalBlocker quiet(contents_);
            contents_->setCurrentItem(h.item);
            contents_->viewport()->update();
        }
    }
}

bool GuideWindow::find(const QString &text, bool backward)
{
    if (text.trimmed().isEmpty()) {
        findStatus_->clear();
        return false;
    }
    opened_.clear();
    const QTextDocument::FindFlags flags
        = backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    bool found = browser_->find(text, flags);
    if (!found) {
        // Once more from the other end.
        QTextCursor cursor(browser_->document());
        cursor.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
        browser_->setTextCursor(cursor);
        found = browser_->find(text, flags);
    }
    findStatus_->setText(found ? QString() : tr("No se encontró «%1»").arg(text));
    find_->setAccessibleDescription(findStatus_->text());
    markCurrentSection();
    return found;
}

void GuideWindow::followLink(const QUrl &url)
{
    if (url.isRelative() && url.path().isEmpty() && url.hasFragment()) {
        showSection(url.fragment(QUrl::FullyDecoded));
        return;
    }
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("https") || scheme == QLatin1String("http")
        || scheme == QLatin1String("mailto"))
        QDesktopServices::openUrl(url);
}

namespace guide {

QString anchorOf(const QString &heading)
{
    QString anchor;
    for (const QChar c : heading.toLower()) {
        if (c == QLatin1Char(' '))
            anchor += QLatin1Char('-');
        else if (c.isLetterOrNumber() || c.isMark() || c == QLatin1Char('-')
            || c == QLatin1Char('_'))
            anchor += c;
    }
    return anchor;
}

QImage picture(QTextBrowser &browser, const QString &name)
{
    // The browser reads a picture as the bytes of its file.
    const QVariant loaded = browser.loadResource(QTextDocument::ImageResource, QUrl(name));
    return loaded.canConvert<QImage>() && loaded.userType() == qMetaTypeId<QImage>()
        ? loaded.value<QImage>()
        : QImage::fromData(loaded.toByteArray());
}

QString file()
{
    return resource_path(QStringLiteral("guia/guia.md"));
}

namespace {

QPointer<GuideWindow> &theWindow()
{
    static QPointer<GuideWindow> window;
    return window;
}

// Beside the window the user is in, where its screen has room for a guide of a useful width
// (to its right, else to its left); otherwise at the right of that screen, so that the left of
// that window stays in sight. Fitted to the screen either way.
void place(GuideWindow &window)
{
    const QWidget *from = QApplication::activeWindow();
    QScreen *screen = from ? from->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    const QSize size = sizeWithin(window.size(), window.minimumSizeHint(), roomOnScreen(window));
    const int frame = window.frameGeometry().width() - window.width(); // 0 until shown
    constexpr int kUseful = 700;
    if (from && from != &window) {
        const QRect beside = from->frameGeometry();
        const int right = room.right() - beside.right();
        const int left = beside.left() - room.left();
        if (right >= kUseful || left >= kUseful) {
            const int width = std::min(size.width(), std::max(right, left) - frame);
            window.resize(width, size.height());
            window.move(
                right >= kUseful ? beside.right() + 1 : beside.left() - width - frame, room.top());
            return;
        }
    }
    window.resize(size);
    window.move(std::max(room.left(), room.right() - size.width() - frame + 1), room.top());
}

} // namespace

GuideWindow &show(const QString &section)
{
    QPointer<GuideWindow> &window = theWindow();
    if (!window) {
        auto made = std::make_unique<GuideWindow>();
        if (const QString failure = made->load(file()); !failure.isEmpty())
            throw Error(failure);
        window = made.release();
        window->setAttribute(Qt::WA_DeleteOnClose);
        // An open guide does not keep the application running once its main window closes.
        window->setAttribute(Qt::WA_QuitOnClose, false);
        QObject::connect(
            qApp, &QCoreApplication::aboutToQuit, window.data(), &QObject::deleteLater);
        place(*window);
    }
    window->show();
    window->raise();
    window->activateWindow();
    if (!section.isEmpty())
        window->showSection(section);
    return *window;
}

GuideWindow *shown()
{
    return theWindow().data();
}

QString link(const QString &section, const QString &title)
{
    return QStringLiteral("<a href=\"#%1\">%2</a>").arg(section, title.toHtmlEscaped());
}

} // namespace guide
