/*
 * Builds the tab's widgets once in the constructor, then redraws them from two cubits. The
 * terminal cubit's state picks one of three stacked pages and refills the rows of the record; the
 * receipt cubit's state fills the logo card. The logo buttons change no widget themselves: they
 * edit or save the receipt form, and the listener on that cubit draws the result. Fixed texts are
 * registered in `texts_`, which applies them at once and again on a language change, while texts
 * that depend on the record are translated as its rows are built.
 */
#include "features/settings/presentation/terminal_tab.h"

#include <QEvent>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/i18n/app_translations.h"
#include "core/ui/labels.h"
#include "core/ui/spinner.h"

namespace kv {
namespace {

using namespace settings_ui;

// One line of the record: a small grey icon, the label and ":", the value (cut off when too long).
QWidget* infoRow(std::string_view icon, const QString& name, const QString& value, bool monospace,
                 QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("infoRow"));
    // Holds the uncut text of the line, which infoRows() reads back; the visible label may be
    // shortened.
    row->setProperty("rowText", name + QStringLiteral(": ") + value);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->setSpacing(8);
    layout->addWidget(ui::iconLabel(icon, 16, color(roles::onSurfaceFaint), row));
    layout->addWidget(
        ui::textLabel(name + QStringLiteral(":"), 12, QFont::DemiBold, color(roles::onSurfaceMuted), row));
    auto* shown = ui::textLabel({}, 13, QFont::Normal, color(roles::onSurface), row);
    // The font has to be set before the text is cut below, because the cut is measured with the
    // label's own font metrics and a fixed-pitch font usually runs wider.
    if (monospace) {
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPixelSize(13);
        shown->setFont(mono);
    }
    shown->setText(shown->fontMetrics().elidedText(value, Qt::ElideRight, 520));
    // The tooltip carries the whole value, since a value wider than 520 pixels is shown with its
    // end replaced by an ellipsis.
    ui::setPlainToolTip(shown, value);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(shown, 1);
    return row;
}

}  // namespace

TerminalTab::TerminalTab(TerminalInfoCubit& terminal, ReceiptSettingsCubit& receipt, QWidget* parent)
    : QWidget(parent), terminal_(terminal), receipt_(receipt) {
    // The pages are added in the order loading, no terminal, record. shows() and renderTerminal()
    // rely on their indexes 0, 1 and 2, so a new page goes at the end or all three places change
    // together.
    pages_ = new QStackedWidget(this);

    auto* loading = new QWidget(pages_);
    auto* loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addWidget(new ui::Spinner(36, color(roles::highlight), 3, loading), 0, Qt::AlignCenter);
    pages_->addWidget(loading);

    auto* none = new QWidget(pages_);
    auto* noneColumn = new QVBoxLayout(none);
    noneColumn->addStretch(1);
    noneColumn->addWidget(ui::iconLabel("developer_board", 64, color(roles::onSurfaceDisabled), none), 0,
                          Qt::AlignHCenter);
    noTerminal_ = ui::textLabel({}, 15, QFont::Medium, color(roles::onSurfaceMuted), none);
    noTerminal_->setAlignment(Qt::AlignCenter);
    // The texts live in a member of this tab, so the captured `this` and the child widgets
    // captured further down are there whenever an applier runs on a language change.
    texts_.add([this] { noTerminal_->setText(kv::tr("no_terminal_registered")); });
    noneColumn->addWidget(noTerminal_);
    noneColumn->addStretch(1);
    pages_->addWidget(none);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(16);
    // The two record cards get no title here: renderTerminal() sets it on each draw, before it
    // looks at the state.
    device_ = sectionCard("computer", color(roles::highlight), content);
    column->addWidget(device_);
    connection_ = sectionCard("cloud", color(roles::highlight), content);
    column->addWidget(connection_);

    auto* logoCard = sectionCard("image", color(roles::highlight), content);
    texts_.add([logoCard] { logoCard->setTitle(kv::tr("branch_logo_title")); });
    auto* caption = ui::textLabel({}, 12, QFont::Normal, color(roles::onSurfaceMuted), logoCard);
    caption->setWordWrap(true);
    texts_.add([caption] { caption->setText(kv::tr("receipt_logo_subtitle")); });
    logoCard->body()->addWidget(caption);
    auto* logoRow = new QHBoxLayout;
    logoRow->setSpacing(16);
    logo_ = new LogoBox(84, "business", logoCard);
    logoRow->addWidget(logo_);
    auto* logoButtons = new QVBoxLayout;
    logoButtons->setSpacing(8);
    auto* upload = ui::toneButton(color(roles::highlight), "upload", {}, false, logoCard);
    upload->setObjectName(QStringLiteral("uploadBranchLogo"));
    texts_.add([upload] { upload->setText(kv::tr("label_upload_logo_full")); });
    connect(upload, &QAbstractButton::clicked, this, &TerminalTab::pickLogo);
    logoButtons->addWidget(upload, 0, Qt::AlignLeading);
    auto* remove = ui::toneButton(color(roles::tones::danger.ink), "delete_outline", {}, true, logoCard);
    remove->setObjectName(QStringLiteral("removeBranchLogo"));
    texts_.add([remove] { remove->setText(kv::tr("label_remove_logo")); });
    // Clears the path in the form only; storing the change is left to the save button below. The
    // listener then hides this button and the path box.
    connect(remove, &QAbstractButton::clicked, this,
            [this] { receipt_.edit([](ReceiptForm& f) { f.logoPath.clear(); }); });
    removeLogo_ = remove;
    logoButtons->addWidget(remove, 0, Qt::AlignLeading);
    logoButtons->addStretch(1);
    logoRow->addLayout(logoButtons, 1);
    logoCard->body()->addLayout(logoRow);
    pathBox_ = new RowFrame(QStringLiteral("pathBox"), logoCard, 8);
    auto* pathRow = new QHBoxLayout(pathBox_);
    pathRow->setContentsMargins(10, 6, 10, 6);
    pathRow->setSpacing(8);
    pathRow->addWidget(ui::iconLabel("insert_drive_file", 14, color(roles::onSurfaceFaint), pathBox_));
    path_ = ui::textLabel({}, 11, QFont::Normal, color(roles::onSurfaceMuted), pathBox_);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(11);
    path_->setFont(mono);
    // An explicit minimum width takes the place of the one the label would ask for its text, so
    // the layout may make it narrower than a long path.
    path_->setMinimumWidth(40);
    pathRow->addWidget(path_, 1);
    logoCard->body()->addWidget(pathBox_);
    auto* save = ui::toneButton(color(roles::successStrong), "save", {}, false, logoCard);
    save->setObjectName(QStringLiteral("saveLogo"));
    save->setControlHeight(44);
    texts_.add([save] { save->setText(kv::tr("label_save_logo")); });
    connect(save, &QAbstractButton::clicked, this, [this] { receipt_.save(); });
    saveLogo_ = save;
    logoCard->body()->addWidget(save);
    column->addWidget(logoCard);
    column->addStretch(1);
    pages_->addWidget(ui::scrollColumn(content, pages_));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages_);

    // The listeners bring later changes and the two direct calls draw the states already held.
    // This comes last because the render methods use the pages, cards and buttons created above
    // without testing them for null.
    terminalSubscription_ = terminal_.listen([this](const TerminalInfoState& s) { renderTerminal(s); });
    receiptSubscription_ = receipt_.listen([this](const ReceiptTabState& s) { renderLogo(s); });
    renderTerminal(terminal_.state());
    renderLogo(receipt_.state());
}

TerminalTab::Shows TerminalTab::shows() const {
    switch (pages_->currentIndex()) {
        case 0:
            return Shows::loading;
        case 1:
            return Shows::none;
        default:
            return Shows::record;
    }
}

// Collects the rows from the cards by object name, the device's before the connection's, so what
// it returns follows what the last renderTerminal() built.
QStringList TerminalTab::infoRows() const {
    QStringList rows;
    for (const QWidget* card : {static_cast<QWidget*>(device_), static_cast<QWidget*>(connection_)}) {
        for (const QWidget* row : card->findChildren<QWidget*>(QStringLiteral("infoRow")))
            if (!row->property("rowText").isNull()) rows << row->property("rowText").toString();
    }
    return rows;
}

QString TerminalTab::logoPathText() const {
    // isHidden() tells whether the box itself was hidden, so the answer also holds while the whole
    // tab is off screen, where isVisible() would be false. The path comes from the tooltip because
    // the label's text may be cut.
    return pathBox_->isHidden() ? QString() : path_->toolTip();
}

void TerminalTab::renderTerminal(const TerminalInfoState& s) {
    // Set ahead of the early returns, so that the titles follow the language even while no record
    // is shown.
    device_->setTitle(kv::tr("device_information"));
    connection_->setTitle(kv::tr("connection_information"));
    // Loading goes first: the spinner shows even when the state still holds a terminal.
    if (s.loading) {
        pages_->setCurrentIndex(0);
        return;
    }
    if (!s.terminal) {
        pages_->setCurrentIndex(1);
        return;
    }
    const Terminal& t = *s.terminal;
    // Each draw builds the rows anew, so the old ones have to go first or they would pile up. The
    // spacing is 0 because every row brings its own bottom margin of 10.
    ui::clearLayout(device_->body());
    ui::clearLayout(connection_->body());
    device_->body()->setSpacing(0);
    connection_->body()->setSpacing(0);
    device_->body()->addWidget(infoRow("label", kv::tr("info_device_name"), t.deviceName, false, device_));
    // A record without an id gets no row for it, rather than an empty one.
    if (t.id) device_->body()->addWidget(infoRow("tag", kv::tr("info_terminal_id"), *t.id, false, device_));
    device_->body()->addWidget(infoRow("business_center", kv::tr("info_business_type"),
                                       businessTypeText(t.businessType), false, device_));
    connection_->body()->addWidget(
        infoRow("apartment", kv::tr("info_tenant_id"), t.tenantId, true, connection_));
    connection_->body()->addWidget(
        infoRow("store", kv::tr("info_branch_id"), t.branchId, false, connection_));
    // The record's page is brought up after its rows are in place.
    pages_->setCurrentIndex(2);
}

void TerminalTab::renderLogo(const ReceiptTabState& s) {
    // This tab tests the path as it stands; the receipt tab trims it.
    const QString path = s.form.logoPath;
    logo_->setPath(path, false);
    // A path that is set keeps the button and the box even when its file is gone; the logo box
    // then shows its placeholder icon. A path of one space also counts as set here.
    removeLogo_->setVisible(!path.isEmpty());
    pathBox_->setVisible(!path.isEmpty());
    ui::setPlainToolTip(path_, path);
    path_->setText(path_->fontMetrics().elidedText(path, Qt::ElideRight, 560));
    saveLogo_->setEnabled(s.canSave());
}

void TerminalTab::pickLogo() {
    const QString path =
        QFileDialog::getOpenFileName(this, kv::tr("select_logo_image"), QString(),
                                     kv::tr("image_files_filter").arg(settings_ui::kImagePatterns));
    // A cancelled file dialog returns an empty string; leaving here keeps the current logo instead
    // of clearing it.
    if (path.isEmpty()) return;
    receipt_.edit([path](ReceiptForm& f) { f.logoPath = path; });
}

void TerminalTab::changeEvent(QEvent* event) {
    // The row labels and the business type were translated when the rows were built, so the record
    // is drawn again from the current state. renderLogo() sets no translated text and needs no
    // second run.
    if (event->type() == QEvent::LanguageChange) {
        texts_.apply();
        renderTerminal(terminal_.state());
    }
    QWidget::changeEvent(event);
}

}  // namespace kv
